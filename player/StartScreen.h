// What the player's window shows while no game is open: a short list to begin with (New
// Puzzle, Open, the files opened last and the bundled examples by their titles).
#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;
class QListWidgetItem;

namespace quadrel {

class StartScreen : public QWidget
{
    Q_OBJECT

public:
    explicit StartScreen(QWidget* parent = nullptr);

    // Fills the two lists anew: recent holds full paths, newest first.
    void setFiles(const QStringList& recent, const QStringList& examples);

signals:
    void newPuzzleRequested();
    void openRequested();
    void fileChosen(const QString& path, bool example);

private:
    QListWidget* m_recent = nullptr;
    QListWidget* m_examples = nullptr;
};

} // namespace quadrel
