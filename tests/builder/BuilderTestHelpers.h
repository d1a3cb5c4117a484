// A layout manager window driven like a user would: buttons by name, mouse events sent
// straight to the board panels, prompts answered from a script.
#pragma once

#include "builder/ColorToolWindow.h"
#include "builder/LayoutEditorWindow.h"
#include "builder/LayoutSurface.h"
#include "builder/RegionToolWindow.h"
#include "model/LayoutStore.h"
#include "qtsupport/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

namespace quadrel::builder::testing {

using quadrel::testing::ScriptedPrompts;

class BuilderWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().clear();
        form = std::make_unique<LayoutEditorWindow>(prompts);
        form->resize(1000, 800);
        form->show();
    }
    void TearDown() override
    {
        // Close without questions, whatever the test left behind.
        form->surface()->Layout.Modified = false;
        form->close();
        form.reset();
    }

    template <class T = QWidget> T* child(const char* name) const
    {
        for (QWidget* top : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(form->colorWindow()),
                             static_cast<QWidget*>(form->regionWindow())}) {
            if (top->objectName() == name)
                if (auto* self = qobject_cast<T*>(top))
                    return self;
            if (T* found = top->findChild<T*>(name))
                return found;
        }
        ADD_FAILURE() << "no child named " << name;
        return nullptr;
    }
    void click(const char* button) { child<QAbstractButton>(button)->click(); }
    void trigger(const char* action)
    {
        auto* found = form->findChild<QAction*>(action);
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }
    QString status(int panel) const
    {
        const QByteArray name = "StatusPanel" + QByteArray::number(panel);
        return form->findChild<QLabel*>(name.constData())->text();
    }

    LayoutSurface& surface() const { return *form->surface(); }
    BuilderLayout& layout() const { return form->surface()->Layout; }
    PlacedBoard& board(int i) const { return layout().Boards.at(static_cast<std::size_t>(i)); }

    static void send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
                     Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }

    // Drags board's panel so its top-left corner would land on `to` (surface pixels).
    void drag(int board, QPoint to, QPoint grip = {10, 10})
    {
        BoardPanel* panel = surface().panel(board);
        ASSERT_NE(panel, nullptr);
        dragWidget(panel, to, grip);
    }
    void dragWidget(QWidget* panel, QPoint to, QPoint grip = {10, 10})
    {
        send(panel, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
        const QPoint start = panel->pos();
        send(panel, QEvent::MouseMove, grip + (start + to) / 2 - start, Qt::NoButton, Qt::LeftButton);
        send(panel, QEvent::MouseMove, grip + to - panel->pos(), Qt::NoButton, Qt::LeftButton);
        send(panel, QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);
    }
    void hover(int board, QPoint at = {30, 30})
    {
        send(surface().panel(board), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    }
    // A click on cell (x, y) (0-based) of board.
    void clickCell(int board, int x, int y)
    {
        BoardPanel* panel = surface().panel(board);
        const QPoint at(x * BuilderCellPixels + 10, y * BuilderCellPixels + 10);
        send(panel, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        send(panel, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(panel, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    // The bytes the layout would be saved as now.
    std::string fileBytes() const
    {
        BuilderLayout copy = layout();
        ComputeBoardLinks(copy);
        return EncodeLayoutFile(ToFileLayout(copy, surface().infoFromControls()));
    }
    void addBoards(int n)
    {
        for (int i = 0; i < n; ++i)
            click("ToolButton1");
    }
    // Boards placed by dragging, in order.
    void placeBoards(const std::vector<QPoint>& at)
    {
        addBoards(static_cast<int>(at.size()));
        for (int i = static_cast<int>(at.size()) - 1; i >= 0; --i)
            drag(i, at[static_cast<std::size_t>(i)]);
    }

    ScriptedPrompts prompts;
    std::unique_ptr<LayoutEditorWindow> form;
};

} // namespace quadrel::builder::testing
