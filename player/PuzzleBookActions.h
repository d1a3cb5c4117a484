// File > Make Puzzle Book...: asks what book to make, then makes its puzzles and writes the
// PDF off the window thread behind a progress window that cancels at any moment. The
// puzzles and pages come from the same code as quadrel-tool book.
#pragma once

#include "model/LayoutModel.h"
#include "player/PuzzleBookDialog.h"

#include <QObject>

#include <functional>
#include <string>

class QAction;
class QMainWindow;

namespace quadrel {

class Prompts;

// The open game's layout and the name its puzzles go by; no boards when nothing is open.
struct OpenLayout
{
    Layout layout;
    std::string name; // 8-bit, as the file's title
};

class PuzzleBookActions : public QObject
{
    Q_OBJECT

public:
    PuzzleBookActions(std::function<OpenLayout()> openLayout, Prompts& prompts, QMainWindow& window);

    QAction* action() const { return m_action; }

    void makeBook();

private:
    std::function<OpenLayout()> m_openLayout;
    Prompts& m_prompts;
    QMainWindow& m_window;
    QAction* m_action = nullptr;
    BookChoice m_choice; // the last answers, offered again
};

} // namespace quadrel
