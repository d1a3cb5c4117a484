// A program's menu and tool bar commands as one table. Each row gives a command's
// objectName, text, keys, icon and when it may run; the factory makes one QAction per row,
// and every menu, tool bar and panel that offers the command shares that QAction.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QStyle>

#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace quadrel {

enum class ActionRule
{
    Always,     // enabled unless its owner says otherwise
    WithBoards, // enabled while the open layout has boards
};

struct ActionRow
{
    const char* name; // the objectName tests find it by
    const char* text; // menu text with its & key
    QList<QKeySequence> keys = {};
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase; // SP_CustomBase: no icon
    const char* iconText = nullptr;                      // a tool bar's words, where not the text
    const char* toolTip = nullptr;
    bool checkable = false;
    ActionRule rule = ActionRule::Always;
};

class ActionFactory : public QObject
{
public:
    // The actions belong to window, which takes their keys too, so they work while no menu
    // shows them.
    ActionFactory(QWidget& window, std::vector<ActionRow> table, std::function<bool()> hasBoards);

    // The action of the row named so, made the first time it is asked for (a child of owner,
    // or of the window); a name that is not in the table throws std::logic_error.
    QAction* action(const char* name, QObject* owner = nullptr);
    // Gives an action made elsewhere (an undo stack's) its row's name, text and keys.
    QAction* adopt(QAction* made, const char* name);
    // Applies the rules of the actions made so far.
    void updateEnabled() const;

private:
    const ActionRow& row(const char* name) const;

    QWidget& m_window;
    std::vector<ActionRow> m_table;
    std::function<bool()> m_hasBoards;
    std::vector<std::pair<const ActionRow*, QAction*>> m_made;
};

} // namespace quadrel
