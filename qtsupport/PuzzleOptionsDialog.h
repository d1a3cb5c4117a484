// Asks what kind of puzzle to make: how hard, or which technique it must need at its
// hardest, how its givens are placed, and what an author of many boards asks for. The
// answers are the lower-case words and names the puzzle library and quadrel-tool read.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;

namespace quadrel {

struct PuzzleChoice
{
    QString difficulty = QStringLiteral("medium"); // any, easy, medium, hard, expert, extreme
    QString symmetry = QStringLiteral("none");     // none, rotational, mirror, whole
    QString technique;                             // the hardest step; empty: any
    bool emptyOverlaps = false;
    bool boardsNeedEachOther = false;
    bool minimal = false;
};

class PuzzleOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    // techniques: the names a puzzle's hardest step may have, simplest first.
    PuzzleOptionsDialog(const QString& title, const QStringList& techniques, QWidget* parent = nullptr);

    PuzzleChoice choice() const;
    void setChoice(const PuzzleChoice& choice);

private:
    void updateControls();

    QComboBox* m_difficulty = nullptr;
    QComboBox* m_technique = nullptr;
    QComboBox* m_symmetry = nullptr;
    QCheckBox* m_emptyOverlaps = nullptr;
    QCheckBox* m_boardsNeedEachOther = nullptr;
    QCheckBox* m_minimal = nullptr;
};

} // namespace quadrel
