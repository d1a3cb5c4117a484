/*
 * Connects the copy, copy-all and paste actions to handlers that move boards between the layout
 * and the clipboard as text. The model's text is Windows-1252, so it is converted to UTF-8 on the
 * way out and back on the way in. A paste is checked by PasteBoardLine first, and the session
 * applies its changes under one named step.
 */
#include "player/ClipboardActions.h"

#include "gamerules/BoardText.h"
#include "model/Windows1252.h"
#include "player/BoardSurface.h"
#include "player/GameSession.h"
#include "qtsupport/ActionFactory.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/WaitCursor.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>

namespace quadrel {

ClipboardActions::ClipboardActions(Layout& layout, BoardSurface& surface, Prompts& prompts,
                                   ActionFactory& actions, QWidget& window)
    : QObject(&window), m_layout(layout), m_surface(surface), m_prompts(prompts), m_actions(actions),
      m_window(window)
{
    // Looks up the named action, connects it to the member handler and returns it so addTo can put
    // it in a menu.
    const auto make = [this](const char* name, void (ClipboardActions::*handler)()) {
        QAction* action = m_actions.action(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    m_copy = make("CopyAction", &ClipboardActions::copyBoard);
    m_copyAll = make("CopyAllAction", &ClipboardActions::copyAllBoards);
    m_paste = make("PasteAction", &ClipboardActions::paste);
}

void ClipboardActions::addTo(QMenu& menu)
{
    menu.addActions({m_copy, m_copyAll, m_paste});
    // Each time the menu opens, the actions' enabled state is refreshed.
    connect(&menu, &QMenu::aboutToShow, this, [this] { m_actions.updateEnabled(); });
}

// The cursor's board stays when the mouse leaves the boards for the menu.
int ClipboardActions::cursorBoard() const
{
    const int board = m_surface.hot().board;
    // A missing or stale hot board yields -1, and callers then do nothing. For example, with 3
    // boards, a hot board of 5 gives -1.
    return board >= 0 && static_cast<std::size_t>(board) < m_layout.Boards.size() ? board : -1;
}

void ClipboardActions::copyBoard()
{
    const int board = cursorBoard();
    if (board < 0)
        return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(
        Windows1252ToUtf8(BoardLine(m_layout.Boards[static_cast<std::size_t>(board)]))));
}

void ClipboardActions::copyAllBoards()
{
    if (!m_layout.Boards.empty())
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(Windows1252ToUtf8(LayoutText(m_layout))));
}

void ClipboardActions::paste()
{
    const int board = cursorBoard();
    if (board < 0)
        return;
    const QString text = QGuiApplication::clipboard()->text();
    if (text.trimmed().isEmpty()) {
        m_prompts.warning(&m_window, QStringLiteral("The clipboard holds no text to paste."));
        return;
    }
    // A non-empty error means no changes come back, so nothing reaches the session.
    const BoardPaste result = PasteBoardLine(m_layout, board, Utf8ToWindows1252(text.toStdString()));
    if (!result.error.empty()) {
        m_prompts.warning(&m_window,
                          QStringLiteral("Nothing was pasted.\n") + QString::fromStdString(result.error));
        return;
    }
    // The step's name tells whether the line was pasted as givens or as entries.
    WaitCursor wait;
    m_surface.session().applyChanges(
        result.asGivens ? QStringLiteral("Paste Givens") : QStringLiteral("Paste"), result.changes);
}

} // namespace quadrel
