// The desktop side of the player: menus and short cuts, undo, the cursor, zoom, files,
// settings and the prompts that protect unsaved work.
#include "tests/player/PlayerHarness.h"

#include "gamerules/GameRules.h"
#include "player/PlayerAboutDialog.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>

namespace quadrel::testing {
namespace {

using Desktop = PlayerTest;

// A game with every cell of the pattern filled in but a few, which are then single
// candidates; the Samurai puzzle's givens stay locked. Shared cells agree, as the holes
// are chosen by their place on the surface.
Layout AlmostSolved()
{
    Layout game = SamuraiPuzzle();
    for (int b = 0; b < 5; ++b)
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                // column and row are cells on the whole surface, so a shared cell gets the same
                // pair from both boards. (column + 2 * row) % 5 == 0 leaves one cell in five of
                // each row empty; for example, column 3 with row 1 gives 5, a hole.
                const int column = game.BoardPositions[b].PosX / LayoutUnitsPerCell + x;
                const int row = game.BoardPositions[b].PosY / LayoutUnitsPerCell + y;
                if (!game.Boards[b].Locked[x][y] && (column + 2 * row) % 5 != 0)
                    game.Boards[b].Values[x][y] = PatternValue(game, b, x, y);
            }
    return game;
}

// The first cell of a board that takes entries.
QPoint FreeCell(const Layout& game, int board)
{
    // The scan goes row by row (y outer), so the first free cell is the top-most, then the
    // left-most. It returns (-1, -1) when every cell is locked.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if (!game.Boards[board].Locked[x][y])
                return {x, y};
    return {-1, -1};
}

QMenu* Menu(PlayerWindow& form, const char* name)
{
    // The menu is found by its object name among the menu bar's children.
    return Child<QMenu>(form.menuBar(), QLatin1String(name));
}

TEST_F(Desktop, MenusHoldTheCommandsAndTheShortCutsTriggerThem)
{
    Open(Write(SamuraiPuzzle(), "samurai.qd2"));
    // Drains the prompts raised while opening, so later checks see only their own.
    prompts.take();
    struct Row
    {
        const char* menu;
        const char* action;
        QString caption;
        QKeySequence key; // empty: no short cut
    };
    const Row rows[] = {
        {"FileMenu", "OpenAction", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"FileMenu", "SaveAction", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"FileMenu", "SaveAsAction", QStringLiteral("Save &As..."),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"FileMenu", "QuitAction", QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"EditMenu", "UndoAction", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"EditMenu", "RedoAction", QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {"EditMenu", "UndoToLastCorrectAction", QStringLiteral("Undo to &Last Correct Position"), {}},
        {"ViewMenu", "ZoomInAction", QStringLiteral("Zoom &In"), QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {"ViewMenu", "ZoomOutAction", QStringLiteral("Zoom &Out"), QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {"ViewMenu", "ActualSizeAction", QStringLiteral("&Actual Size"), QKeySequence(Qt::CTRL | Qt::Key_0)},
        {"ViewMenu", "FitAction", QStringLiteral("&Fit to Window"), QKeySequence(Qt::CTRL | Qt::Key_9)},
        {"ViewMenu", "HighlightAction", QStringLiteral("&Highlight Same Value"), {}},
        {"HelpMenu", "KeysAction", QStringLiteral("&Keys and Mouse"), {}},
        {"HelpMenu", "AboutAction", QStringLiteral("&About"), {}},
    };
    // Something to undo and redo.
    MoveTo(2, 4, 4);
    Key(Qt::Key_5);
    for (const Row& row : rows) {
        QMenu* menu = Menu(*form, row.menu);
        ASSERT_NE(menu, nullptr);
        auto* action = Child<QAction>(form.get(), QLatin1String(row.action));
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(menu->actions().contains(action)) << row.action;
        EXPECT_TRUE(action->text().startsWith(row.caption)) << action->text().toStdString(); // "Undo Enter 5"
        // Rows without a short cut are checked only for menu and caption. Ctrl+Q is skipped here
        // because quitting would close the window the later rows need; it is pressed at the end
        // instead.
        if (row.key.isEmpty() || row.key == QKeySequence(Qt::CTRL | Qt::Key_Q))
            continue;
        QSignalSpy triggered(action, &QAction::triggered);
        // Only the first chord of the key sequence is sent, and each short cut here consists of
        // that single chord.
        const QKeyCombination combination = row.key[0];
        Key(combination.key(), combination.keyboardModifiers());
        EXPECT_EQ(triggered.count(), 1) << row.action;
        // Drains whatever the triggered command raised, such as the open dialog, before the next
        // row.
        prompts.take();
    }
    // The tool bar and the menus share their actions; the Game menu is the Restart arrow's.
    EXPECT_EQ(Child<QToolButton>(form.get(), QStringLiteral("ToolButton2"))->defaultAction(),
              Child<QAction>(form.get(), QStringLiteral("OpenAction")));
    EXPECT_EQ(Child<QToolButton>(form.get(), QStringLiteral("ToolButton3"))->menu(), form->gameMenu());
    EXPECT_TRUE(form->menuBar()->actions().contains(form->gameMenu()->menuAction()));
    // The titles are compared as an ordered list, so the menu bar's left-to-right order is part of
    // the check.
    const QStringList titles = [&] {
        QStringList t;
        for (QAction* a : form->menuBar()->actions())
            t << a->text();
        return t;
    }();
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&Game"),
                           QStringLiteral("&Puzzle"), QStringLiteral("&View"), QStringLiteral("&Help")}));

    // Keys and Mouse explains; Quit closes (asking, as the game is modified).
    Child<QAction>(form.get(), QStringLiteral("KeysAction"))->trigger();
    // The help text arrives through the prompt recorder as exactly one message.
    const QStringList keys = prompts.take();
    ASSERT_EQ(keys.size(), 1);
    EXPECT_TRUE(keys[0].contains(QStringLiteral("Arrow keys"))) << keys[0].toStdString();
    // The queued Discard answers the unsaved-changes question that Quit raises, so the window
    // closes without saving.
    prompts.saveAnswers = {SaveChoice::Discard};
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible()) << prompts.take().join(QLatin1Char('|')).toStdString();
}

// Values, locks, marks and the labels derived from them, of every board.
std::string GameState(const Layout& game)
{
    // Each board's RenderSignature is appended after the encoded file, separated by ';', so a
    // change to what is drawn is caught along with the file contents.
    std::string state = EncodeLayoutFile(game);
    for (int b = 0; b < static_cast<int>(game.Boards.size()); ++b)
        state += std::to_string(RenderSignature(game, b)) + ";";
    return state;
}

TEST_F(Desktop, EveryKindOfChangeUndoesAndRedoesExactly)
{
    Open(Write(AlmostSolved(), "almost.qd2"));
    MenuItem("ShowLabels1")->trigger(); // the labels show in the state compared
    const std::string opened = GameState(model());
    // The centre's (0, 0) is board 1's (6, 6): entries there change two boards.
    const auto emptyShared = [this] {
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y)
                if (!model().Boards[2].Locked[x][y] && model().Boards[2].Values[x][y] == 0)
                    return QPoint(x, y);
        return QPoint(-1, -1);
    }();
    ASSERT_NE(emptyShared.x(), -1);
    // This is the value the pattern wants there, so entering it is an accepted move.
    const int single = PatternValue(model(), 2, emptyShared.x(), emptyShared.y());
    struct Step
    {
        const char* what;
        std::function<void()> run;
    };
    // Each step runs on the state that the previous step's undo and redo left behind, so Delete
    // removes the first step's entry and the palette steps re-enter and then clear the same cell.
    const Step steps[] = {
        {"key entry in a shared cell",
         [&] {
             MoveTo(2, emptyShared.x(), emptyShared.y());
             Key(static_cast<Qt::Key>(Qt::Key_0 + single));
         }},
        {"Delete", [&] { Key(Qt::Key_Delete); }},
        {"palette entry",
         [&] {
             // Clicks the middle of the cell in the 30-pixel grid, so cell (1, 2) is clicked at
             // (45, 75).
             QTest::mouseClick(Picture(2), Qt::LeftButton, Qt::NoModifier,
                               QPoint(emptyShared.x() * 30 + 15, emptyShared.y() * 30 + 15));
             QTest::mouseClick(form->palette9x9()->numberButton(single), Qt::LeftButton);
         }},
        {"clear with the palette",
         [&] {
             QTest::mouseClick(Picture(2), Qt::LeftButton, Qt::NoModifier,
                               QPoint(emptyShared.x() * 30 + 15, emptyShared.y() * 30 + 15));
             QTest::mouseClick(Child<QToolButton>(form->palette9x9(), QStringLiteral("ClearButton")),
                               Qt::LeftButton);
         }},
        {"F3 on a shared cell", [&] { Key(Qt::Key_F3); }},
        {"F4 too", [&] { Key(Qt::Key_F4); }},
        {"F10", [&] { Key(Qt::Key_F10); }},
        {"F5 before F11", [&] { Key(Qt::Key_F5); }},
        {"F11", [&] { Key(Qt::Key_F11); }},
        {"Set Numbers", [&] { MenuItem("SetNumbers1")->trigger(); }},
        {"Unlock Numbers", [&] { MenuItem("UnlockNumbers1")->trigger(); }},
        {"Lock Numbers", [&] { MenuItem("LockNumbers1")->trigger(); }},
        {"Restart after unlocking",
         [&] {
             MenuItem("UnlockNumbers1")->trigger();
             // Restart asks for confirmation first; the queued true answers yes.
             prompts.confirmAnswers = {true};
             Click("ToolButton3");
         }},
    };
    std::vector<std::string> states{opened};
    for (const Step& step : steps) {
        const std::string before = GameState(model());
        // The index before the step shows whether the step pushed one command or two.
        const int index = form->undoStack()->index();
        step.run();
        prompts.take();
        const std::string after = GameState(model());
        // A step that changes nothing would make the undo and redo checks below prove nothing.
        ASSERT_NE(after, before) << step.what;
        Key(Qt::Key_Z, Qt::ControlModifier);
        if (form->undoStack()->index() > index) // Unlock before Restart is a step of its own
            Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(GameState(model()), before) << step.what;
        // Redoes one or two steps, whatever undo took back, and expects the state right after the
        // step.
        while (form->undoStack()->canRedo())
            Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(GameState(model()), after) << step.what;
        // After undo and redo, every picture must match a fresh render of the model, so no stale
        // image is left on screen.
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(Picture(b)->image(), RedrawBoard(model(), b)) << step.what << ", board " << b;
        states.push_back(after);
    }
    // All the way back: the game as opened, and no longer modified.
    while (form->undoStack()->canUndo())
        Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(GameState(model()), opened);
    // Undoing back to the opened state clears both the model's flag and the window's modified
    // mark.
    EXPECT_FALSE(model().Modified);
    EXPECT_FALSE(form->isWindowModified());
    // A new file starts a new history.
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    prompts.saveAnswers = {SaveChoice::Discard};
    Open(Write(MakeSamurai(), "other.qd2"));
    prompts.take();
    // Opening another file leaves nothing to undo or redo.
    EXPECT_FALSE(form->undoStack()->canUndo());
    EXPECT_FALSE(form->undoStack()->canRedo());
}

TEST_F(Desktop, CursorIsDrawnOverThePicturesAndArrowsMoveIt)
{
    Open(Write(SamuraiPuzzle(), "samurai.qd2"));
    MoveTo(0, 7, 5);
    // Cells are 30 pixels at the default zoom, so board 0's cell (7, 5) is framed at (210, 150).
    EXPECT_EQ(Picture(0)->cursorFrame(), QRect(7 * 30, 5 * 30, 30, 30));
    Key(Qt::Key_Right);
    Key(Qt::Key_Down); // still board 1, in its shared corner
    EXPECT_EQ(Picture(0)->cursorFrame(), QRect(8 * 30, 6 * 30, 30, 30));
    Key(Qt::Key_Right); // across into the centre board
    EXPECT_EQ(surface().hot().board, 2);
    // Moving right from board 0's (8, 6) lands on the centre board's (3, 0), because the centre's
    // origin lies six cells right and six down.
    EXPECT_EQ(Picture(2)->cursorFrame(), QRect(3 * 30, 0, 30, 30));
    EXPECT_TRUE(Picture(0)->cursorFrame().isEmpty()) << "one cursor only";
    Key(Qt::Key_Down);
    EXPECT_EQ(surface().hot().y, 1);
    // Keys act on the cursor cell, and the pictures stay the renderer's own.
    const int x = surface().hot().x, y = surface().hot().y;
    // Only a free cell accepts the key, so the entry is checked only in that case.
    if (!model().Boards[2].Locked[x][y]) {
        Key(Qt::Key_7);
        EXPECT_EQ(model().Boards[2].Values[x][y], 7);
    }
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ(Picture(b)->image(), RedrawBoard(model(), b));
    // The pointer over the bare surface takes the cursor away.
    MoveOnSurface(QPoint(320, 100));
    EXPECT_TRUE(Picture(2)->cursorFrame().isEmpty());

    // Highlight Same Value tints nothing in the pictures themselves either.
    Child<QAction>(form.get(), QStringLiteral("HighlightAction"))->trigger();
    MoveTo(2, 0, 0);
    // The picture must still match the plain render, so any highlight is not painted into the
    // image.
    EXPECT_EQ(Picture(2)->image(), RedrawBoard(model(), 2));
}

TEST_F(Desktop, ZoomDrawsAtTheZoomedSizeAndTheMouseAndPaletteFollow)
{
    Layout game = SamuraiPuzzle();
    game.InfoPanelIncluded = 1;
    game.InfoLeft = 700;
    game.InfoTop = 20;
    Open(Write(game, "samurai.qd2"));
    auto* panel = Child<QWidget>(form.get(), QStringLiteral("info_Panel"));
    for (int percent : {50, 100, 250}) {
        form->setZoom(percent);
        // The cell size scales in whole pixels: 30 * 50 / 100 = 15 at 50 percent, and 75 at 250
        // percent.
        const int cell = 30 * percent / 100;
        ASSERT_EQ(surface().cellSize(), cell);
        // The centre board starts six cells in plus one pixel; at 50 percent that is (91, 91).
        EXPECT_EQ(Picture(2)->pos(), QPoint(6 * cell + 1, 6 * cell + 1)) << percent;
        EXPECT_EQ(Picture(2)->size(), QSize(9 * cell, 9 * cell));
        EXPECT_EQ(Picture(2)->image(), RedrawBoard(model(), 2, cell));
        // The info panel's layout coordinates scale the same way: 700 at 250 percent becomes 1750.
        EXPECT_EQ(panel->pos(), QPoint(700 * percent / 100, 20 * percent / 100));

        // The last pixel of a cell and the first of the next.
        surface().ensureVisible(Picture(4)->x() + 3 * cell, Picture(4)->y() + 5 * cell, 2 * cell, 2 * cell);
        // 3 * cell - 1 is the last pixel of cell 2 and 3 * cell the first pixel of cell 3; at 50
        // percent these are 44 and 45.
        QTest::mouseMove(Picture(4), QPoint(3 * cell - 1, 5 * cell));
        EXPECT_EQ(std::tuple(surface().hot().board, surface().hot().x, surface().hot().y),
                  std::tuple(4, 2, 5))
            << percent;
        QTest::mouseMove(Picture(4), QPoint(3 * cell, 5 * cell));
        EXPECT_EQ(surface().hot().x, 3) << percent;

        // The palette opens beside the cell under the mouse.
        surface().ensureWidgetVisible(Picture(0));
        int x = 0, y = 0;
        // Steps right along row 0 to its first unlocked cell.
        while (model().Boards[0].Locked[x][y])
            ++x;
        QTest::mouseMove(Picture(0), QPoint(x * cell + cell / 2, y * cell + cell / 2));
        QTest::mouseClick(Picture(0), Qt::LeftButton, Qt::NoModifier,
                          QPoint(x * cell + cell / 2, y * cell + cell / 2));
        SelectionPalette* palette = form->palette9x9();
        ASSERT_TRUE(palette->isVisible()) << percent;
        // The palette must open beside the clicked cell at every zoom, not at its unzoomed place.
        ExpectBesideCell(palette, 0, x, y);
        palette->hide();
        prompts.take();
    }
    // Steps, limits, fit and the setting kept for the next run.
    form->setZoom(400);
    // From 400 percent, Ctrl++ stays at 400, which is the top limit. Ctrl+- steps down to 300, and
    // Ctrl+0 returns to 100.
    Key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(form->zoom(), 400);
    Key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(form->zoom(), 300);
    Key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(form->zoom(), 100);
    // The resize events are processed first so that fitting measures the new viewport.
    form->resize(900, 700);
    QApplication::processEvents();
    Key(Qt::Key_9, Qt::ControlModifier);
    const QSize view = surface().viewport()->size();
    const QRect last = Picture(4)->geometry();
    EXPECT_LE(last.right(), view.width());
    EXPECT_LE(last.bottom(), view.height());
    // As large as fits, give or take a pixel a cell on the tighter side.
    EXPECT_TRUE(last.right() + 23 > view.width() || last.bottom() + 23 > view.height())
        << last.right() << " x " << last.bottom() << " in " << view.width() << " x " << view.height();
    // A new window reads the stored setting, so the fitted zoom must come back.
    const int fitted = form->zoom();
    form.reset();
    form = std::make_unique<PlayerWindow>(prompts);
    EXPECT_EQ(form->zoom(), fitted);
}

TEST_F(Desktop, TitleShowsTheFileAndUnsavedChangesAndSaveConfirms)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quadrel (V2.2)"));
    const std::string path = Write(SamuraiPuzzle(), "samurai.qd2");
    Open(path);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("samurai.qd2[*] - Quadrel (V2.2)"));
    EXPECT_FALSE(form->isWindowModified());
    const QPoint free = FreeCell(model(), 2);
    MoveTo(2, free.x(), free.y());
    Key(Qt::Key_F2); // a mark alone is unsaved work too
    // The model stays unmodified while the window is marked modified, so unsaved work covers more
    // than the model's Modified flag.
    EXPECT_FALSE(model().Modified);
    EXPECT_TRUE(form->isWindowModified());
    prompts.take();
    Key(Qt::Key_S, Qt::ControlModifier);
    // Saving a file that was opened from a writable folder writes without any prompt.
    EXPECT_TRUE(prompts.take().isEmpty());
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_EQ(form->statusBar()->currentMessage(), QStringLiteral("Saved samurai.qd2"));
    // Undo past the save is a change again.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(form->isWindowModified());
    // Redo returns to the saved state, so the window is clean again.
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(form->isWindowModified());
}

TEST_F(Desktop, DialogsStartInTheGamesFolderTheLastFolderOrDocuments)
{
    // A Documents folder that does not exist would reach the dialog as a file name.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    Click("ToolButton2");
    // With nothing opened, the open dialog starts in Documents if that is a folder, and otherwise
    // in the home folder.
    EXPECT_EQ(prompts.lastFolder, QFileInfo(documents).isDir() ? documents : QDir::homePath());

    const QString sub = QString::fromStdString(dir) + QStringLiteral("/games");
    ASSERT_TRUE(QDir().mkpath(sub));
    const std::string path = Write(SamuraiPuzzle(), "games/samurai.qd2");
    Open(path);
    Click("ToolButton2");
    // Once a file is open, the dialog starts in that file's folder.
    EXPECT_EQ(prompts.lastFolder, sub);
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(prompts.lastFolder, sub + QStringLiteral("/samurai.qd2")) << "Save As proposes the name";

    // The next run remembers the folder and the file.
    form.reset();
    form = std::make_unique<PlayerWindow>(prompts);
    Click("ToolButton2");
    EXPECT_EQ(prompts.lastFolder, sub);
    // The recent list keeps the absolute path of the file opened in the earlier window.
    EXPECT_EQ(form->recentFiles(), QStringList{QFileInfo(QString::fromStdString(path)).absoluteFilePath()});
}

TEST_F(Desktop, ReadOnlyFoldersAndExamplesAreSavedThroughSaveAs)
{
    const QString locked = QString::fromStdString(dir) + QStringLiteral("/locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    const std::string path = Write(SamuraiPuzzle(), "locked/samurai.qd2");
    // Owner read and execute only, so the folder cannot take new files.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool writable = QFileInfo(locked).isWritable(); // root writes anywhere
    Open(path);
    prompts.take();
    Key(Qt::Key_S, Qt::ControlModifier);
    // When the folder really is read-only, Ctrl+S falls back to the Save As dialog, recorded with
    // its kind and filter.
    if (!writable) {
        EXPECT_EQ(prompts.take(), QStringList{QStringLiteral("save:Save to Quadrel File (*.qd2)")});
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The examples are found beside the program, and open from the File menu.
    QMenu* examples = Child<QMenu>(form.get(), QStringLiteral("ExampleMenu"));
    // The menu's actions are read after emitting aboutToShow, the signal a user opening the menu
    // would raise.
    emit examples->aboutToShow();
    QAction* samurai = nullptr;
    for (QAction* item : examples->actions())
        if (item->text() == QStringLiteral("Samurai"))
            samurai = item;
    ASSERT_NE(samurai, nullptr) << "in "
                                << PlayerWindow::exampleFolders().join(QStringLiteral(", ")).toStdString();
    samurai->trigger();
    EXPECT_EQ(surface().pictureCount(), 5);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("samurai.qd2[*] - Quadrel (V2.2)"));
    prompts.take();
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(prompts.take(), QStringList{QStringLiteral("save:Save to Quadrel File (*.qd2)")})
        << "the bundled file stays as it is";
    // Save As proposes the example's file name in Documents, not in the folder it came from.
    EXPECT_EQ(prompts.lastFolder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                                      QStringLiteral("/samurai.qd2"));
}

TEST_F(Desktop, OpenRecentKeepsTheLastTenFiles)
{
    std::vector<std::string> paths;
    // Twelve files are opened in turn, with one to three separate boards each. The list keeps the
    // ten newest, newest first, so paths[11] leads it and paths[2] ends it.
    for (int i = 0; i < 12; ++i) {
        paths.push_back(Write(MakeSeparateBoards(1 + i % 3), "game" + std::to_string(i) + ".qd2"));
        Open(paths.back());
    }
    const QStringList recent = form->recentFiles();
    ASSERT_EQ(recent.size(), 10);
    EXPECT_EQ(recent.front(), QString::fromStdString(paths[11]));
    EXPECT_EQ(recent.back(), QString::fromStdString(paths[2]));

    QMenu* menu = Child<QMenu>(form.get(), QStringLiteral("RecentMenu"));
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 10);
    // Entries are numbered from 1 with an accelerator, so the second entry reads "&2 game10.qd2".
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("&2 game10.qd2"));
    menu->actions()[1]->trigger();
    EXPECT_EQ(form->currentFile(), QString::fromStdString(paths[10]));
    // Reopening a file moves it to the front of the list.
    EXPECT_EQ(form->recentFiles().front(), QString::fromStdString(paths[10]));

    // A file that is gone leaves the list once it fails to open.
    QFile::remove(QString::fromStdString(paths[9]));
    emit menu->aboutToShow();
    // After paths[10] moved to the front, paths[9] is third in the list, at index 2.
    menu->actions()[2]->trigger();
    // The failed open raises exactly one warning, and the missing path leaves the list.
    EXPECT_EQ(prompts.warnings.size(), 1);
    EXPECT_FALSE(form->recentFiles().contains(QString::fromStdString(paths[9])));
}

TEST_F(Desktop, TheCommandLineOpensAFileAndAnswersHelpAndVersion)
{
    const std::string path = Write(SamuraiPuzzle(), "argument.qd2");
    QCommandLineParser parser;
    PlayerWindow::configureCommandLine(parser);
    ASSERT_TRUE(parser.parse({QStringLiteral("quadrel"), QString::fromStdString(path)}));
    // The argument is parsed with the window's own command-line options and then handed to
    // openArguments.
    form->openArguments(parser.positionalArguments());
    EXPECT_EQ(surface().pictureCount(), 5);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("argument.qd2[*] - Quadrel (V2.2)"));

    // The program itself, beside this test, with no window system at all.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/quadrel");
    ASSERT_TRUE(QFileInfo::exists(program));
    for (const char* option : {"--version", "--help"}) {
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without the platform and display variables, there is no window system; exit code 0 and
        // the expected output show that both options are answered anyway.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QLatin1String(name));
        run.setProcessEnvironment(environment);
        run.start(program, {QLatin1String(option)});
        // Waits up to 20 seconds, so a hang fails the assertion instead of blocking the test run.
        ASSERT_TRUE(run.waitForFinished(20000)) << option;
        const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
        EXPECT_EQ(run.exitCode(), 0) << option;
        // --help must mention the [FILE] argument, and --version the version number.
        EXPECT_TRUE(out.contains(QLatin1String(option) == QLatin1String("--help") ? QStringLiteral("[FILE]")
                                                                                  : QStringLiteral("2.2")))
            << out.toStdString();
    }
}

TEST_F(Desktop, SmallFaultsStayFixed)
{
    // The About box shows every line whole.
    for (QLabel* label : form->aboutDialog()->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            // A label narrower than its size hint would clip its text.
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
    }

    // The information panel's link starts after "Website: ".
    Layout game = SamuraiPuzzle();
    game.InfoPanelIncluded = 1;
    game.InfoWebsite = "www.a-rather-long-address.example.org/sudoku";
    Open(Write(game, "panel.qd2"));
    auto* caption = Child<QLabel>(form.get(), QStringLiteral("Label2"));
    auto* link = Child<QLabel>(form.get(), QStringLiteral("Label3"));
    // colon is the x where the caption's "Website:" text ends. The link must start right of it and
    // end inside the panel.
    const int colon = caption->x() + caption->fontMetrics().horizontalAdvance(QStringLiteral("Website:"));
    EXPECT_GT(link->x(), colon);
    EXPECT_LE(link->geometry().right(), Child<QWidget>(form.get(), QStringLiteral("info_Panel"))->width());

    // The palettes are wide enough for their caption.
    for (SelectionPalette* palette : {form->palette9x9(), form->palette6x6()})
        EXPECT_GT(palette->width(), QFontMetrics(QApplication::font("QWorkspaceTitleBar"))
                                        .horizontalAdvance(QStringLiteral("Selections")));

    // The Restart button is not left hovered after the Game menu closes elsewhere.
    auto* restart = Child<QToolButton>(form.get(), QStringLiteral("ToolButton3"));
    // The pointer hovers Restart, the Game menu shows, the pointer moves to the canvas and the
    // menu hides. After a short wait, the button must be neither under the mouse nor pressed.
    QTest::mouseMove(restart);
    QApplication::processEvents();
    emit form->gameMenu()->aboutToShow();
    QTest::mouseMove(surface().canvas(), QPoint(5, 5));
    emit form->gameMenu()->aboutToHide();
    QTest::qWait(20);
    EXPECT_FALSE(restart->testAttribute(Qt::WA_UnderMouse));
    EXPECT_FALSE(restart->isDown());
}

} // namespace
} // namespace quadrel::testing
