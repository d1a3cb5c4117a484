// Edit > Copy, Copy All Boards and Paste: boards as lines of text on the clipboard, one line
// per board, so puzzles travel to and from other programs and web pages.
#pragma once

#include "model/LayoutModel.h"

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace quadrel {

class BoardSurface;
class ActionFactory;
class Prompts;

class ClipboardActions : public QObject
{
    Q_OBJECT

public:
    ClipboardActions(Layout& layout, BoardSurface& surface, Prompts& prompts, ActionFactory& actions,
                     QWidget& window);

    // Adds the actions to the menu; their shortcuts work wherever the window has the focus.
    void addTo(QMenu& menu);

    // The board under the cursor as one line.
    void copyBoard();
    // Every board, one line each, in board order.
    void copyAllBoards();
    // The clipboard's line into the board under the cursor, as one undo step; a line that
    // does not fit gets a message and changes nothing.
    void paste();

private:
    int cursorBoard() const;

    Layout& m_layout;
    BoardSurface& m_surface;
    Prompts& m_prompts;
    ActionFactory& m_actions;
    QWidget& m_window;
    QAction* m_copy = nullptr;
    QAction* m_copyAll = nullptr;
    QAction* m_paste = nullptr;
};

} // namespace quadrel
