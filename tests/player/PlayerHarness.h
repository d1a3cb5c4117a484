// A player main window on the offscreen platform with scripted prompts, and the helpers
// the GUI tests share: writing game files, finding controls by name, mouse and keys.
#pragma once

#include "model/LayoutStore.h"
#include "player/BoardSurface.h"
#include "player/GameSession.h"
#include "player/PlayerWindow.h"
#include "player/SelectionPalette.h"
#include "qtsupport/ScriptedPrompts.h"
#include "render/BoardRenderer.h"
#include "tests/support/Fixtures.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

// Readable failures for Qt strings.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quadrel::testing {

// The control named name under root; fails the test with the names it saw otherwise.
template <class T> T* Child(QObject* root, const QString& name)
{
    if (T* found = root->findChild<T*>(name))
        return found;
    QStringList seen;
    for (QObject* child : root->findChildren<QObject*>())
        if (!child->objectName().isEmpty())
            seen << child->objectName();
    ADD_FAILURE() << "no " << name.toStdString() << " among "
                  << seen.join(QStringLiteral(", ")).toStdString();
    return nullptr;
}

// A solved value for every cell of boards whose positions are multiples of three cells:
// one Latin pattern over the whole surface, so overlapping boards agree cell for cell.
inline int PatternValue(const Layout& layout, int board, int x, int y)
{
    const int column = layout.BoardPositions[static_cast<std::size_t>(board)].PosX / LayoutUnitsPerCell + x;
    const int row = layout.BoardPositions[static_cast<std::size_t>(board)].PosY / LayoutUnitsPerCell + y;
    return (3 * (row % 3) + (row / 3) % 3 + column) % 9 + 1;
}

// One 9x9 board holding the solved pattern except for the given cells.
inline Layout SolvedBoardWithout(std::initializer_list<CellPos> empty)
{
    Layout game = MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            game.Boards[0].Values[x][y] = PatternValue(game, 0, x, y);
    for (CellPos c : empty)
        game.Boards[0].Values[c.x][c.y] = 0;
    return game;
}

inline Qt::Key Digit(int v)
{
    return static_cast<Qt::Key>(Qt::Key_0 + v);
}

// The Samurai with every third cell given and locked.
inline Layout SamuraiPuzzle()
{
    Layout game = MakeSamurai();
    for (int b = 0; b < 5; ++b)
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if ((x * 7 + y * 5 + b) % 3 == 0) {
                    game.Boards[b].Values[x][y] = PatternValue(game, b, x, y);
                    game.Boards[b].Locked[x][y] = 1;
                }
    // Shared cells are one cell: the centre board's copy decides.
    LinkOverlappingBoards(game);
    for (int b : {0, 1, 3, 4})
        for (std::size_t k = 0; k < game.Links[b].LinkedBoards.size(); ++k) {
            for (int x = 0; x < 9; ++x)
                for (int y = 0; y < 9; ++y) {
                    CellPos c;
                    if (MapLinkedCell(game.Links[b].LinkAreas[k], 9, x, y, c)) {
                        game.Boards[b].Values[x][y] = game.Boards[2].Values[c.x][c.y];
                        game.Boards[b].Locked[x][y] = game.Boards[2].Locked[c.x][c.y];
                    }
                }
        }
    return game;
}

class PlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        QSettings().clear(); // no zoom, recent files or folder from an earlier test
        // Help mode and Set Numbers run at once; the tests of their question turn it on.
        QSettings().setValue(QLatin1String(AskAssistSetting), false);
        form = std::make_unique<PlayerWindow>(prompts);
        // The clock stands still unless a test moves it, so saved games hold no time.
        form->session()->setTimeSource([this] { return now; });
        form->resize(1000, 800);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Keys reach the actions of the active window only. Without a window manager (a
        // bare X server for screenshots) activation may not come; those runs press no keys.
        form->activateWindow();
        const bool active = QTest::qWaitForWindowActive(form.get(), 2000);
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            ASSERT_TRUE(active);
        }
        // A move to where the mouse already is gets dropped; start every test from a corner
        // no test moves to, so its first move always arrives.
        QTest::mouseMove(form.get(), QPoint(form->width() - 2, form->height() - 2));
    }

    void TearDown() override
    {
        if (form) {
            form->game().Modified = 0; // closing asks nothing
            form->undoStack()->clear();
        }
        form.reset();
    }

    // Writes layout as a game file in the test's folder and returns its path.
    std::string Write(Layout layout, const std::string& name)
    {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(WriteLayoutFile(path, layout).ok);
        return path;
    }

    // Open from the tool bar, choosing path in the open dialog.
    void Open(const std::string& path)
    {
        prompts.fileNames.push_back(QString::fromStdString(path));
        Click("ToolButton2");
    }

    void Click(const char* button)
    {
        QTest::mouseClick(Child<QToolButton>(form.get(), QLatin1String(button)), Qt::LeftButton);
    }

    BoardSurface& surface() { return *form->surface(); }
    Layout& model() { return form->game(); }
    BoardPicture* Picture(int board) { return surface().picture(board); }

    // The mouse over cell (x, y) of a board's picture, as it lies on the surface.
    void MoveTo(int board, int x, int y)
    {
        const int cell = surface().cellSize();
        const QPoint at = Picture(board)->pos() + QPoint(x * cell + cell / 2, y * cell + cell / 2);
        QTest::mouseMove(surface().canvas(), at);
    }
    void MoveOnSurface(QPoint at) { QTest::mouseMove(surface().canvas(), at); }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form.get(), key, modifiers);
    }

    // The palette is a frameless pop-up beside the cell, never over it, inside the screen.
    void ExpectBesideCell(const QWidget* palette, int board, int x, int y)
    {
        const int cell = surface().cellSize();
        const QRect at(Picture(board)->mapToGlobal(QPoint(x * cell, y * cell)), QSize(cell, cell));
        const QRect shown = palette->frameGeometry();
        EXPECT_TRUE(palette->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_FALSE(shown.intersects(at)) << "cell (" << x << ", " << y << ") at " << cell;
        EXPECT_LE(std::min(std::abs(shown.left() - at.right()), std::abs(at.left() - shown.right())), 8);
        EXPECT_TRUE(palette->screen()->availableGeometry().contains(shown));
    }

    QString StatusText() { return Child<QLabel>(form.get(), QStringLiteral("StatusPanel0"))->text(); }

    // Opens the Game menu as its arrow would and triggers an entry.
    QAction* MenuItem(const char* name)
    {
        form->updateGameMenu();
        return Child<QAction>(form->gameMenu(), QLatin1String(name));
    }

    std::string dir;
    Millis now = 0; // the game clock's time
    ScriptedPrompts prompts;
    std::unique_ptr<PlayerWindow> form;
};

} // namespace quadrel::testing
