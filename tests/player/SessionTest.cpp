/*
 * Tests the game session of the player window: the clock while minimised or paused, completion
 * messages and best times with their statistics, notes on shared cells and their undo, and keys
 * after the palette closes. It also covers the session alone without a window, what a save keeps,
 * a damaged saved block, and undo to the last correct entry. Elapsed times follow the fixture's
 * now, which the tests set, so every time is exact. The fixture's Load clears the Modified flag
 * and the undo stack before opening, so no save question comes between, and it checks that the
 * open dialog was the only prompt.
 */
#include "gamerules/Notes.h"
#include "model/PlayerState.h"
#include "player/GameStatistics.h"
#include "player/HintPanel.h"
#include "tests/player/PlayerHarness.h"

#include <QContextMenuEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QUndoStack>
#include <QWindow>

#include <fstream>

namespace quadrel::testing {
namespace {

class Session : public PlayerTest
{
protected:
    // Without clearing these, opening over an unsaved game would show a save question, and the
    // prompt check would fail.
    void Load(const std::string& path)
    {
        form->game().Modified = 0;
        form->undoStack()->clear();
        Open(path);
        ASSERT_EQ(prompts.take(), QStringList{QStringLiteral("open:Load Quadrel File (*.qd2)")});
    }

    QAction* Action(const char* name) { return Child<QAction>(form.get(), QLatin1String(name)); }
    QString Clock() { return Child<QLabel>(form.get(), QStringLiteral("StatusClock"))->text(); }
    Millis Elapsed() { return form->session()->elapsed(); }
    bool Note(int board, int x, int y, int value) { return HasNote(model().Boards[board], x, y, value); }
};

TEST_F(Session, TheClockStopsWhileMinimisedOrPausedAndPausingHidesTheBoards)
{
    Load(Write(SolvedBoardWithout({{0, 0}, {1, 1}}), "game.qd2"));
    now = 61000;
    // now is 61000 right after the load, so the clock counts from 0.
    EXPECT_EQ(Elapsed(), 61000);

    form->showMinimized();
    now += 10000;
    form->showNormal();
    form->activateWindow();
    // The window must be active again before the elapsed time is read. The 10 seconds spent
    // minimised must not count.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(Elapsed(), 61000) << "minimised";
    now += 1000;
    EXPECT_EQ(Elapsed(), 62000);

    MoveTo(0, 0, 0);
    Key(Qt::Key_Space);
    EXPECT_TRUE(form->session()->paused());
    EXPECT_FALSE(surface().canvas()->isVisible());
    // 62000 ms is shown as 1:02.
    EXPECT_EQ(Clock(), QStringLiteral("1:02 (paused)"));
    now += 30000;
    // Sent while paused, this entry must not reach the board.
    Key(Digit(PatternValue(model(), 0, 0, 0)));
    EXPECT_EQ(model().Boards[0].Values[0][0], 0) << "no entries while paused";
    Key(Qt::Key_Pause);
    EXPECT_FALSE(form->session()->paused());
    EXPECT_TRUE(surface().canvas()->isVisible());
    now += 3000;
    // The 30 seconds of the pause do not count: 62000 + 3000 = 65000.
    EXPECT_EQ(Elapsed(), 65000);
}

TEST_F(Session, CompletionTellsTheTimeAndTheBestTimes)
{
    const std::string path = Write(SolvedBoardWithout({{8, 8}}), "almost.qd2");
    // Each play loads the file afresh, lets took pass, and enters the last missing value to
    // complete the board. It returns the single prompt, or all prompts joined if there were more
    // than one.
    const auto play = [&](Millis took) {
        Load(path);
        now += took;
        MoveTo(0, 0, 0); // a move to where the mouse already is would be dropped
        MoveTo(0, 8, 8);
        Key(Digit(PatternValue(model(), 0, 8, 8)));
        const QStringList shown = prompts.take();
        return shown.size() == 1 ? shown.front() : shown.join(QStringLiteral(" | "));
    };
    const QString head = QStringLiteral("information:All Sudoku Boards Successfully Completed.\n\n");
    EXPECT_EQ(play(75000), head + QStringLiteral("Solved in 1:15.\nFirst time finished for this puzzle.\n"
                                                 "First time finished for almost, easy.\nNo hints taken."));
    now += 10000;
    // The clock stopped at completion, so the 10 seconds after it are not counted.
    EXPECT_EQ(Elapsed(), 75000) << "stopped at completion";

    // A hint taken after completion belongs to the finished game; the next play still reports no
    // hints.
    form->hintPanel()->hintAction()->trigger();
    EXPECT_EQ(play(60000), head + QStringLiteral("Solved in 1:00.\nNew best for this puzzle (it was 1:15).\n"
                                                 "New best for almost, easy (it was 1:15).\nNo hints taken."))
        << "the hint was taken in the game before";

    Load(path);
    form->hintPanel()->hintAction()->trigger();
    form->hintPanel()->hintAction()->trigger();
    // now was not advanced, so the time is 0:00, and Set Numbers keeps it from counting as a best.
    MenuItem("SetNumbers1")->trigger();
    EXPECT_EQ(prompts.take(),
              QStringList{head + QStringLiteral("Solved in 0:00.\nBest for this puzzle: 1:00.\n"
                                                "Best for almost, easy: 1:00.\nHelp mode or Set "
                                                "Numbers was used, so this time sets no best.\n"
                                                "2 hints taken.")});

    const QVector<StatisticsRow> rows = StatisticsRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].finished, 3);
    EXPECT_EQ(rows[0].timed, 2);
    EXPECT_EQ(rows[0].best, 60000);
    // The total is 75000 + 60000 = 135000; the game that sets no best adds no time.
    EXPECT_EQ(rows[0].total, 135000);
    EXPECT_EQ(rows[0].hints, 2);

    Action("StatisticsAction")->trigger();
    auto* table = Child<QTableWidget>(form->statisticsDialog(), QStringLiteral("StatisticsTable"));
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("1:00"));
    // 135000 / 2 = 67500 ms is shown as 1:07, with the half second dropped.
    EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("1:07"));
    // The reset asks for confirmation, which is answered Yes.
    prompts.confirmAnswers = {true};
    QTest::mouseClick(Child<QPushButton>(form->statisticsDialog(), QStringLiteral("ResetStatisticsButton")),
                      Qt::LeftButton);
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_TRUE(StatisticsRows().isEmpty());
}

// Cell (7, 7) of board 1 is cell (1, 1) of the centre board.
TEST_F(Session, NotesOnASharedCellAreUndoneAndLeaveThePeersOfAnEntry)
{
    Load(Write(MakeSamurai(), "samurai.qd2"));
    // N switches notes mode on, so the digit below writes a note instead of a value.
    Key(Qt::Key_N);
    ASSERT_TRUE(model().NotesMode);
    MoveTo(0, 7, 7);
    Key(Qt::Key_4);
    EXPECT_EQ(model().Boards[0].Values[7][7], 0);
    EXPECT_TRUE(Note(0, 7, 7, 4));
    // The note shows on both boards because the cell is shared.
    EXPECT_TRUE(Note(2, 1, 1, 4));
    EXPECT_EQ(Picture(2)->image(), RedrawBoard(model(), 2));
    form->undoStack()->undo();
    EXPECT_FALSE(Note(0, 7, 7, 4));
    EXPECT_FALSE(Note(2, 1, 1, 4));
    EXPECT_EQ(Picture(2)->image(), RedrawBoard(model(), 2));
    Key(Qt::Key_N);
    ASSERT_FALSE(model().NotesMode);

    // Any mode: Shift+digit, and a right click in the palette.
    MoveTo(2, 1, 5);
    // Shift plus a digit writes a note outside notes mode as well.
    Key(Qt::Key_4, Qt::ShiftModifier);
    EXPECT_TRUE(Note(2, 1, 5, 4));
    MoveTo(0, 7, 0);
    QTest::mouseClick(Picture(0), Qt::LeftButton, Qt::NoModifier, QPoint(7 * 30 + 15, 15));
    ASSERT_TRUE(form->palette9x9()->isVisible());
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5), Qt::NoModifier);
    // A right click on number 4 writes note 4 and closes the palette.
    QApplication::sendEvent(form->palette9x9()->numberButton(4), &rightClick);
    EXPECT_FALSE(form->palette9x9()->isVisible());
    EXPECT_TRUE(Note(0, 7, 0, 4));
    EXPECT_EQ(model().Boards[0].Values[7][0], 0);

    // The entry and the notes it clears are one step.
    const int steps = form->undoStack()->count();
    MoveTo(0, 7, 7);
    // Note 4 is cleared from (1, 5) of the centre board, in the column of its (1, 1), and from (7,
    // 0) of board 0, in the column of its (7, 7). All of this is one undo step.
    Key(Qt::Key_4);
    EXPECT_EQ(model().Boards[2].Values[1][1], 4);
    EXPECT_FALSE(Note(2, 1, 5, 4));
    EXPECT_FALSE(Note(0, 7, 0, 4));
    EXPECT_EQ(form->undoStack()->count(), steps + 1);
    form->undoStack()->undo();
    EXPECT_TRUE(Note(2, 1, 5, 4));
    EXPECT_TRUE(Note(0, 7, 0, 4));

    Child<QAction>(form.get(), QStringLiteral("ClearNotesAction"))->trigger(); // off
    // With note clearing switched off, the same entry leaves the peer notes in place.
    Key(Qt::Key_4);
    EXPECT_TRUE(Note(2, 1, 5, 4));
}

// The session on its own, with no window: an entry is one undo step that finds its
// conflicts, undo puts the cell back with its labels, and completion is said once.
TEST(GameSessionAlone, EntriesUndoAndCompletionWithoutAWindow)
{
    Layout game = SolvedBoardWithout({{0, 0}, {1, 0}});
    PrepareLoadedLayout(game);
    QUndoStack undo;
    GameSession session(game);
    session.setUndoStack(&undo);
    // The time source always answers 0, so the clock plays no part in this test.
    session.setTimeSource([] { return Millis{0}; });
    session.startGame({});
    std::vector<std::vector<int>> drawn;
    int firstCompletions = 0;
    QObject::connect(&session, &GameSession::boardsChanged,
                     [&](const std::vector<int>& boards) { drawn.push_back(boards); });
    // Adds 1 for each completion signal that reports a first completion.
    QObject::connect(&session, &GameSession::completed, [&](bool first) { firstCompletions += first; });

    const int a = PatternValue(game, 0, 0, 0), b = PatternValue(game, 0, 1, 0);
    session.enterValue({0, 0, 0}, b); // b is lower down the first column already
    EXPECT_EQ(undo.count(), 1);
    EXPECT_EQ(drawn, (std::vector<std::vector<int>>{{0}}));
    // Two conflicts, the entered cell first and then the cell it clashes with.
    ASSERT_EQ(session.conflicts().size(), 2u);
    EXPECT_EQ(session.conflicts().front(), (CellRef{0, 0, 0}));
    // Flags are indexed by value minus 1. Label b of (1, 0) is struck because (0, 0) in the same
    // row now holds b.
    EXPECT_EQ(game.Boards[0].Candidates[1][0].Flags[static_cast<std::size_t>(b - 1)], 0);

    undo.undo();
    EXPECT_EQ(game.Boards[0].Values[0][0], 0);
    EXPECT_TRUE(session.conflicts().empty());
    EXPECT_EQ(game.Boards[0].Candidates[1][0].Flags[static_cast<std::size_t>(b - 1)], 1)
        << "labels derived again";

    session.enterValue({0, 0, 0}, a);
    session.enterValue({0, 1, 0}, b);
    EXPECT_EQ(firstCompletions, 1);
    EXPECT_TRUE(session.solved());
    undo.undo();
    undo.redo();
    // Redoing the last entry completes the board again but is not counted as a first completion.
    EXPECT_EQ(firstCompletions, 1);
}

// Keys as the keyboard sends them: to the window that has the focus, which the palette
// was a moment ago.
TEST_F(Session, KeysRightAfterThePaletteClosedWithEscapeWriteNotes)
{
    // Sends the key to whichever window has the focus, as the keyboard would. A failing ASSERT
    // returns only from this lambda.
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWindow* focus = QGuiApplication::focusWindow();
        ASSERT_NE(focus, nullptr) << "a key pressed now goes nowhere";
        QTest::keyClick(focus, key, modifiers);
    };
    Load(Write(MakeSamurai(), "samurai.qd2"));
    for (const bool notesMode : {true, false}) {
        if (model().NotesMode != notesMode)
            Key(Qt::Key_N);
        // The second round uses another cell, so the notes left by the first round cannot satisfy
        // its checks.
        const int x = notesMode ? 3 : 5;
        MoveTo(0, x, 3);
        QTest::mouseClick(Picture(0), Qt::LeftButton, Qt::NoModifier, QPoint(x * 30 + 15, 3 * 30 + 15));
        ASSERT_TRUE(form->palette9x9()->isVisible());
        // As the window manager does for a modal dialog.
        form->palette9x9()->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QGuiApplication::focusWindow() == form->palette9x9()->windowHandle(); }));
        press(Qt::Key_Escape);
        ASSERT_FALSE(form->palette9x9()->isVisible());
        // Shift+7 writes a note in both modes. Plain 4 is pressed only in notes mode, so note 4
        // exists exactly when notesMode is true.
        press(Qt::Key_7, Qt::ShiftModifier);
        if (notesMode)
            press(Qt::Key_4);
        EXPECT_TRUE(Note(0, x, 3, 7)) << "notes mode " << notesMode;
        EXPECT_EQ(Note(0, x, 3, 4), notesMode);
        EXPECT_EQ(model().Boards[0].Values[x][3], 0);
    }
}

TEST_F(Session, StruckOutLabelsNotesAndTheClockAreKeptInTheFile)
{
    const std::string path = Write(MakeSamurai(), "samurai.qd2");
    Load(path);
    Action("SaveAction")->trigger();
    // Nothing has been played yet, so the save writes only the encoded layout, with no saved
    // progress appended.
    EXPECT_EQ(ReadFileBytes(path), EncodeLayoutFile(MakeSamurai())) << "nothing to keep yet";

    MoveTo(0, 0, 0);
    Key(Qt::Key_F3);
    MoveTo(0, 7, 7);
    Key(Qt::Key_5, Qt::ShiftModifier);
    // Counts a hint, which the file must keep so that hintsUsed reads 1 after reloading.
    form->session()->noteHint();
    now = 42000;
    Action("SaveAction")->trigger();
    EXPECT_TRUE(prompts.warnings.isEmpty());

    // Another file is opened in between, so the second Load reads everything back from disk.
    Load(Write(MakeLayout({{KindOriginal9x9, 0, 0, 1}}), "other.qd2"));
    Load(path);
    EXPECT_EQ(model().Boards[0].RemovedMarks[0][0].Flags[2], 1);
    EXPECT_TRUE(Note(2, 1, 1, 5));
    EXPECT_EQ(Elapsed(), 42000);
    EXPECT_EQ(form->session()->hintsUsed(), 1);
    EXPECT_FALSE(form->isWindowModified());
    // The damaged-progress message mentions "progress", so its absence shows the saved block was
    // read back whole.
    EXPECT_FALSE(form->statusBar()->currentMessage().contains(QStringLiteral("progress")));
}

TEST_F(Session, ADamagedBlockIsLeftOutWithANote)
{
    const std::string path = dir + "/damaged.qd2";
    PlayerState state{5000, 0, 0, 0};
    Layout game = MakeSamurai();
    game.Boards[0].Notes[0][0] = 1;
    std::string block = EncodePlayerState(game, state);
    // Flips one bit of byte 20 of the encoded block; the layout before it stays intact.
    block[20] = static_cast<char>(block[20] ^ 1);
    std::ofstream(path, std::ios::binary) << EncodeLayoutFile(game) + block;
    Load(path);
    EXPECT_EQ(surface().pictureCount(), 5);
    EXPECT_FALSE(Note(0, 0, 0, 1));
    // None of the block's state is used: the note is gone and the clock starts at 0.
    EXPECT_EQ(Elapsed(), 0);
    EXPECT_EQ(form->statusBar()->currentMessage(),
              QStringLiteral("The game's saved progress is damaged. The game was opened without it."));
}

TEST_F(Session, UndoToLastCorrectGoesBackToJustBeforeTheFirstWrongEntry)
{
    Layout puzzle = SolvedBoardWithout({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    LockNumbers(puzzle);
    Load(Write(puzzle, "puzzle.qd2"));
    const auto enter = [&](int x, int y, int value) {
        MoveTo(0, x, y);
        Key(Digit(value));
    };
    enter(0, 0, PatternValue(model(), 0, 0, 0));
    Action("UndoToLastCorrectAction")->trigger();
    EXPECT_EQ(prompts.take(),
              (QStringList{QStringLiteral("progress:Counting the solutions..."),
                           QStringLiteral("information:Every entry so far agrees with the solution.")}));

    // A wrong value, made with %9+1, comes between correct ones.
    enter(1, 1, PatternValue(model(), 0, 1, 1) % 9 + 1); // wrong
    enter(2, 2, PatternValue(model(), 0, 2, 2));
    enter(3, 3, PatternValue(model(), 0, 3, 3));
    prompts.take();
    Action("UndoToLastCorrectAction")->trigger();
    EXPECT_EQ(model().Boards[0].Values[0][0], PatternValue(model(), 0, 0, 0));
    EXPECT_EQ(model().Boards[0].Values[1][1], 0);
    EXPECT_EQ(model().Boards[0].Values[2][2], 0);
    EXPECT_EQ(model().Boards[0].Values[3][3], 0);
    // Only the first entry remains. The correct entries after the wrong one are undone too, and
    // stay available to redo.
    EXPECT_EQ(form->undoStack()->index(), 1);
    EXPECT_TRUE(form->undoStack()->canRedo());
}

} // namespace
} // namespace quadrel::testing
