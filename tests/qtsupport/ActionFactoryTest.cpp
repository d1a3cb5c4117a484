#include "qtsupport/ActionFactory.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

#include <stdexcept>

namespace quadrel {
namespace {

TEST(ActionFactory, OneActionPerRowSharedByMenuAndToolBarFollowingItsRule)
{
    QMainWindow window;
    bool boards = false;
    ActionFactory actions(window,
                          {{.name = "SaveAction", .text = "&Save", .keys = {QKeySequence::Save}},
                           {.name = "PrintAction", .text = "&Print...", .rule = ActionRule::WithBoards},
                           {.name = "ModeAction", .text = "&Mode", .iconText = "Mode!", .checkable = true}},
                          [&] { return boards; });
    QAction* save = actions.action("SaveAction");
    EXPECT_EQ(save->objectName(), QStringLiteral("SaveAction"));
    EXPECT_EQ(save->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_TRUE(window.actions().contains(save)) << "its keys work with no menu open";
    QMenu menu;
    menu.addAction(actions.action("SaveAction"));
    window.addToolBar(QStringLiteral("bar"))->addAction(actions.action("SaveAction"));
    EXPECT_EQ(menu.actions().value(0), save);

    QAction* mode = actions.action("ModeAction", &menu);
    EXPECT_EQ(mode->parent(), &menu);
    EXPECT_TRUE(mode->isCheckable());
    EXPECT_EQ(mode->iconText(), QStringLiteral("Mode!"));

    QAction* print = actions.action("PrintAction");
    actions.updateEnabled();
    EXPECT_FALSE(print->isEnabled());
    EXPECT_TRUE(save->isEnabled());
    boards = true;
    actions.updateEnabled();
    EXPECT_TRUE(print->isEnabled());

    EXPECT_THROW(actions.action("NoSuchAction"), std::logic_error);
}

} // namespace
} // namespace quadrel
