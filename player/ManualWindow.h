// Help > Quadrel Manual: the player's manual, the same HTML that is installed beside the
// other documentation, in a window of its own beside the game.
#pragma once

#include <QStringList>
#include <QWidget>

class QTextBrowser;

namespace quadrel {

class ManualWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ManualWindow(QWidget* parent = nullptr);

    // Where the manual is looked for: beside the program (the build tree), then the
    // installed documentation folder.
    static QStringList manualFolders();

    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser = nullptr;
};

} // namespace quadrel
