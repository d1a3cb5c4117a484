/*
 * Drives a shown player window with mouse moves, clicks, keys and Game menu entries, then checks
 * the game model, the cell marks, the board pictures against a fresh render, and the prompts that
 * ScriptedPrompts recorded. The Play fixture adds palette clicks and a load that discards its
 * open-dialog prompt. Most tests write a layout into the test folder, load it, act on it, and then
 * use prompts.take to read and empty the messages. Confirmations are answered from confirmAnswers.
 */
#include "tests/player/PlayerHarness.h"
#include "tests/support/BruteForce.h"

#include <QScreen>

#include <random>

namespace quadrel::testing {
namespace {

// The check's message alone: a completion message goes on with the times.
QStringList FirstLines(const QStringList& shown)
{
    QStringList first;
    for (const QString& text : shown)
        first << text.section(QLatin1Char('\n'), 0, 0);
    return first;
}

class Play : public PlayerTest
{
protected:
    // Clicks the cell under the mouse and returns the palette that opened.
    SelectionPalette* ClickCell(int board, int x, int y)
    {
        MoveTo(board, x, y);
        // The click point uses 30 pixels per cell and aims at the centre, so cell (8, 0) is
        // clicked at (255, 15).
        QTest::mouseClick(Picture(board), Qt::LeftButton, Qt::NoModifier, QPoint(x * 30 + 15, y * 30 + 15));
        // The 9x9 palette is the one checked, so this helper only reports palettes for 9x9 boards.
        SelectionPalette* palette = form->palette9x9();
        // A null return lets a test assert that the click opened nothing, as it does for a locked
        // cell.
        return palette->isVisible() ? palette : nullptr;
    }

    std::vector<bool> EnabledNumbers(SelectionPalette* palette, int count)
    {
        std::vector<bool> enabled;
        // Index v - 1 holds the state of button v, so index 1 is the button for 2.
        for (int v = 1; v <= count; ++v)
            enabled.push_back(palette->numberButton(v)->isEnabled());
        return enabled;
    }

    void Toggle(const char* item) { MenuItem(item)->trigger(); }

    // Opens a game and forgets the open dialog.
    void Load(const std::string& path)
    {
        Open(path);
        // take returns and empties the recorded prompts, so later checks start from none.
        ASSERT_EQ(prompts.take(), QStringList{QStringLiteral("open:Load Quadrel File (*.qd2)")});
    }
};

TEST_F(Play, PaletteButtonsFollowLabelsAndHelpAndIgnoreRemovalMarks)
{
    // Row 0 holds everything but 2 and 5, so cell (0, 0) may take 2 or 5 only.
    Layout game = MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    // Cells 1 to 7 of row 0 receive 1, 3, 4, 6, 7, 8 and 9. Cells (0, 0) and (8, 0) stay empty,
    // which leaves 2 and 5 as the only values cell (0, 0) can take.
    const int row[] = {0, 1, 3, 4, 6, 7, 8, 9, 0};
    for (int x = 1; x < 8; ++x)
        game.Boards[0].Values[x][0] = row[x];
    Load(Write(game, "two.qd2"));

    SelectionPalette* palette = ClickCell(0, 0, 0);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->windowTitle(), QStringLiteral("Selections"));
    // With labels off, every number is offered, even values the row already holds.
    EXPECT_EQ(EnabledNumbers(palette, 9), std::vector<bool>(9, true)) << "labels and help off";
    ExpectBesideCell(palette, 0, 0, 0);
    palette->hide();
    ASSERT_NE(ClickCell(0, 1, 0), nullptr);
    EXPECT_EQ(EnabledNumbers(palette, 9), std::vector<bool>(9, true)) << "a filled cell too";
    palette->hide();

    Toggle("ShowLabels1");
    // With labels shown, only the cell's candidates are offered: indexes 1 and 4, which are the
    // values 2 and 5.
    ClickCell(0, 0, 0);
    std::vector<bool> twoAndFive(9, false);
    twoAndFive[1] = twoAndFive[4] = true;
    EXPECT_EQ(EnabledNumbers(palette, 9), twoAndFive);
    EXPECT_TRUE(palette->clearButton()->isEnabled());
    palette->hide();
    ClickCell(0, 1, 0);
    EXPECT_EQ(EnabledNumbers(palette, 9), std::vector<bool>(9, false)) << "a filled cell offers only Clear";
    EXPECT_TRUE(palette->clearButton()->isEnabled());
    palette->hide();

    // Struck out by hand: the key is refused, the button is not.
    MoveTo(0, 0, 0);
    // F5 strikes out 5 on the hot cell. The main-row 5 that follows is refused, so the cell stays
    // empty.
    Key(Qt::Key_F5);
    Key(Qt::Key_5);
    EXPECT_EQ(model().Boards[0].Values[0][0], 0);
    ClickCell(0, 0, 0);
    // The palette still offers the struck-out 5, and clicking it enters 5, hides the palette and
    // marks the game modified.
    EXPECT_TRUE(palette->numberButton(5)->isEnabled());
    QTest::mouseClick(palette->numberButton(5), Qt::LeftButton);
    EXPECT_FALSE(palette->isVisible());
    EXPECT_EQ(model().Boards[0].Values[0][0], 5);
    EXPECT_TRUE(model().Modified);
}

TEST_F(Play, PaletteStaysOnTheScreenNearItsRightEdge)
{
    Load(Write(MakeLayout({{KindOriginal9x9, 0, 0, 1}}), "one.qd2"));
    const QRect screen = form->screen()->availableGeometry();
    // The window is placed 300 pixels short of the usable right edge, so the last column of board
    // 0 has no room beside it on the right.
    form->move(screen.right() - 300, screen.top());
    QApplication::processEvents();
    SelectionPalette* palette = ClickCell(0, 8, 0);
    ASSERT_NE(palette, nullptr);
    ExpectBesideCell(palette, 0, 8, 0); // left of the cell, as there is no room right of it
    // The palette's top must stay within 10 pixels of the picture's top, so keeping it on the
    // screen did not push it downward.
    EXPECT_LT(palette->frameGeometry().top() - Picture(0)->mapToGlobal(QPoint(0, 0)).y(), 10)
        << "not moved down";
}

TEST_F(Play, PaletteCaptionsComeFromTheLastBoardOfEachKind)
{
    // There are two 9x9 boards and one 6x6 board. Board 1 is the later 9x9 board and uses letters,
    // so the 9x9 palette shows "C" for 3. The 6x6 palette has no button for 7.
    Layout game =
        MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal9x9, 400, 0, 1}, {KindOriginal6x6, 0, 400, 0}});
    game.Boards[1].UseSymbols = 1;
    game.Boards[1].Symbols = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'};
    Load(Write(game, "letters.qd2"));
    EXPECT_EQ(form->palette9x9()->numberButton(3)->text(), QStringLiteral("C"));
    EXPECT_EQ(form->palette6x6()->numberButton(3)->text(), QStringLiteral("3"));
    EXPECT_EQ(form->palette6x6()->numberButton(7), nullptr);

    // A 6x6 board opens its own palette.
    MoveTo(2, 1, 1);
    // (45, 45) is the centre of cell (1, 1) at 30 pixels a cell.
    QTest::mouseClick(Picture(2), Qt::LeftButton, Qt::NoModifier, QPoint(45, 45));
    EXPECT_TRUE(form->palette6x6()->isVisible());
    EXPECT_FALSE(form->palette9x9()->isVisible());
    QTest::mouseClick(form->palette6x6()->numberButton(6), Qt::LeftButton);
    EXPECT_EQ(model().Boards[2].Values[1][1], 6);
}

TEST_F(Play, ClearEmptiesTheCellAndItsSharedCopies)
{
    Load(Write(MakeSamurai(), "samurai.qd2"));
    // Board 2's cell (0, 0) is the same physical cell as board 0's (6, 6), which the assertion
    // after the entry confirms.
    MoveTo(2, 0, 0);
    Key(Qt::Key_7);
    ASSERT_EQ(model().Boards[0].Values[6][6], 7);
    SelectionPalette* palette = ClickCell(2, 0, 0);
    ASSERT_NE(palette, nullptr);
    QTest::mouseClick(palette->clearButton(), Qt::LeftButton);
    EXPECT_EQ(model().Boards[2].Values[0][0], 0);
    EXPECT_EQ(model().Boards[0].Values[6][6], 0);
    // The picture of board 0 must equal a fresh render, so clearing the cell through board 2 also
    // redrew the copy on board 0.
    EXPECT_EQ(Picture(0)->image(), RedrawBoard(model(), 0));
}

// An entry searches again only the units it can reach; the marks must stay those of a
// search over the whole game. Shared cells with a region across both boards, and a region
// joining two boards that share no cell; entries, clears and undos mixed.
TEST_F(Play, ConflictMarksAfterEachEntryAreThoseOfAWholeSearch)
{
    // The two boards share no cell. The custom region takes five cells from board 0 and four from
    // board 1, so one unit spans both boards.
    Layout joined = MakeSeparateBoards(2);
    Region region;
    for (int i = 0; i < 5; ++i)
        region.push_back({0, i, 4, 0});
    for (int i = 0; i < 4; ++i)
        region.push_back({1, 8, i, 0});
    joined.Regions = {region};
    joined.HasCustomRegions = 1;
    for (const std::string& path :
         {std::string(QUADREL_SOURCE_DIR "/examples/corner-region.qd2"), Write(joined, "joined.qd2")}) {
        Open(path);
        // The fixed seed makes every run play the same 150 steps.
        std::mt19937 random(3);
        for (int step = 0; step < 150; ++step) {
            const int board = static_cast<int>(random() % 2);
            const int x = static_cast<int>(random() % 9), y = static_cast<int>(random() % 9);
            // Every eighth step (7, 15, 23 and so on) undoes the last change instead of entering a
            // value.
            if (step % 8 == 7) {
                form->undoStack()->undo();
            } else if (!model().Boards[board].Locked[x][y]) {
                MoveTo(board, x, y);
                // Values 0 to 9 are drawn. Key 0 empties the cell, so clears are mixed in with
                // entries.
                Key(Digit(static_cast<int>(random() % 10)));
            }
            // After each step, the marks from incremental searching must equal the cells and
            // copies a full FindConflicts run reports.
            ASSERT_EQ(surface().cellMarks(CellMark::Conflict),
                      CellsAndCopies(model(), FindConflicts(model())))
                << path << ", step " << step;
        }
        EXPECT_FALSE(surface().cellMarks(CellMark::Conflict).empty()) << "the entries made repeats";
        // Clearing Modified and the undo stack lets the next Open and the teardown go ahead
        // without a save question.
        model().Modified = 0;
        form->undoStack()->clear();
    }
    // Discards the open-dialog and warning prompts the loop gathered.
    prompts.take();
}

TEST_F(Play, FunctionKeysMarkSharedCellsInBothPictures)
{
    Load(Write(MakeSamurai(), "samurai.qd2"));
    Toggle("ShowLabels1");
    const QImage before0 = Picture(0)->image(), before2 = Picture(2)->image();

    // Board 2 starts six cells into board 0, so board 2's (1, 1) is board 0's (7, 7).
    MoveTo(2, 1, 1); // board 1's (7, 7)
    Key(Qt::Key_F3);
    // F3 sets flag index 2 on both copies, and both pictures change.
    EXPECT_EQ(model().Boards[2].RemovedMarks[1][1].Flags[2], 1);
    EXPECT_EQ(model().Boards[0].RemovedMarks[7][7].Flags[2], 1);
    EXPECT_NE(Picture(0)->image(), before0);
    EXPECT_NE(Picture(2)->image(), before2);
    // A second F3 on the same cell removes the mark, and both pictures return to their first
    // state.
    Key(Qt::Key_F3);
    EXPECT_EQ(Picture(0)->image(), before0);
    EXPECT_EQ(Picture(2)->image(), before2);

    Key(Qt::Key_F3);
    Key(Qt::Key_F8);
    // Moving over board 0 first raises it, so the move to (7, 7) lands on board 0's copy rather
    // than board 2's. The assertion below checks that.
    MoveTo(0, 0, 0); // raise board 1, then back onto its copy of the cell
    MoveTo(0, 7, 7);
    ASSERT_EQ(surface().hot().board, 0);
    // F10 on board 0's copy removes the marks set from board 2, returning both pictures. The game
    // stays unmodified because marks are not part of it.
    Key(Qt::Key_F10);
    EXPECT_EQ(Picture(0)->image(), before0);
    EXPECT_EQ(Picture(2)->image(), before2);
    EXPECT_FALSE(model().Modified) << "marks do not change the game";
}

TEST_F(Play, F11ClearsEveryMarkButOnLockedCellsWithTheMouseAnywhere)
{
    Layout game = MakeSamurai();
    game.Boards[4].Values[0][0] = 3;
    game.Boards[4].Locked[0][0] = 1;
    Load(Write(game, "samurai.qd2"));
    // The mark is set straight in the model because keys on a locked cell are refused.
    model().Boards[4].RemovedMarks[0][0].Flags[1] = 1; // only a file could have put it there
    MoveTo(1, 8, 8);
    Key(Qt::Key_F1);
    MoveTo(3, 0, 0);
    Key(Qt::Key_F2);
    // F11 is pressed with the mouse off any cell. It clears the marks on boards 1 and 3 and keeps
    // the one on the locked cell.
    MoveOnSurface(QPoint(320, 100));
    Key(Qt::Key_F11);
    EXPECT_EQ(model().Boards[1].RemovedMarks[8][8].Flags[0], 0);
    EXPECT_EQ(model().Boards[3].RemovedMarks[0][0].Flags[1], 0);
    EXPECT_EQ(model().Boards[4].RemovedMarks[0][0].Flags[1], 1);
}

TEST_F(Play, KeypadAndMainDigitsEnterTheSameAndKeysFollowTheLastHotCell)
{
    Load(Write(SolvedBoardWithout({{0, 0}, {1, 1}}), "board.qd2"));
    MoveTo(0, 0, 0);
    // The keypad 1 and the main-row 1 enter the same value, and the keypad 0 empties the cell like
    // Delete.
    Key(Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(model().Boards[0].Values[0][0], 1);
    Key(Qt::Key_Delete);
    EXPECT_EQ(model().Boards[0].Values[0][0], 0);
    Key(Qt::Key_1);
    EXPECT_EQ(model().Boards[0].Values[0][0], 1);
    Key(Qt::Key_0, Qt::KeypadModifier);
    EXPECT_EQ(model().Boards[0].Values[0][0], 0);

    // Straight from the picture onto the tool bar: the cell stays hot.
    MoveTo(0, 1, 1);
    // The mouse goes straight from the picture to a tool button and crosses no other cell, so
    // board 0's (1, 1) stays hot and takes the keypad 5.
    QTest::mouseMove(Child<QToolButton>(form.get(), QStringLiteral("ToolButton1")));
    Key(Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(model().Boards[0].Values[1][1], 5);

    // Over the bare surface there is no hot cell.
    MoveOnSurface(QPoint(600, 100));
    Key(Qt::Key_0);
    EXPECT_EQ(model().Boards[0].Values[1][1], 5);
}

TEST_F(Play, LockedCellsRefusePaletteAndKeys)
{
    Layout game = MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    game.Boards[0].Values[2][2] = 4;
    game.Boards[0].Locked[2][2] = 1;
    Load(Write(game, "locked.qd2"));
    // A null palette means the click on the locked cell opened nothing.
    EXPECT_EQ(ClickCell(0, 2, 2), nullptr);
    for (Qt::Key key : {Qt::Key_0, Qt::Key_7, Qt::Key_Delete, Qt::Key_F4})
        Key(key);
    EXPECT_EQ(model().Boards[0].Values[2][2], 4);
    // Flag index 3 is the one F4 would set, and it stays clear.
    EXPECT_EQ(model().Boards[0].RemovedMarks[2][2].Flags[3], 0);
    EXPECT_TRUE(prompts.take().isEmpty());
}

TEST_F(Play, LockNumbersMakesGivensThatRestartKeeps)
{
    Layout game = MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    // This cell is locked but empty. LockNumbers unlocks it because only filled cells become
    // givens.
    game.Boards[0].Locked[5][5] = 1; // locked but empty, as a file may say
    Load(Write(game, "lock.qd2"));
    MoveTo(0, 0, 0);
    Key(Qt::Key_3);
    model().Modified = 0;
    MenuItem("LockNumbers1")->trigger();
    EXPECT_TRUE(model().Boards[0].Locked[0][0]);
    EXPECT_FALSE(model().Boards[0].Locked[5][5]);
    // Locking leaves the game unmodified, and the picture is redrawn in the locked shade.
    EXPECT_FALSE(model().Modified);
    EXPECT_EQ(Picture(0)->image(), RedrawBoard(model(), 0)) << "drawn with the locked shade";
    // ToolButton3 restarts the game, and the locked 3 survives as a given.
    Click("ToolButton3");
    EXPECT_EQ(model().Boards[0].Values[0][0], 3);

    MenuItem("UnlockNumbers1")->trigger();
    EXPECT_FALSE(model().Boards[0].Locked[0][0]);
    // Once the cell is unlocked, a restart answered yes empties it.
    prompts.confirmAnswers = {true};
    Click("ToolButton3");
    EXPECT_EQ(model().Boards[0].Values[0][0], 0);
}

TEST_F(Play, GameMenuEnablesAndCaptionsFollowTheState)
{
    EXPECT_FALSE(MenuItem("LockNumbers1")->isEnabled());
    EXPECT_FALSE(MenuItem("UnlockNumbers1")->isEnabled());
    EXPECT_FALSE(MenuItem("SetNumbers1")->isEnabled());
    EXPECT_EQ(MenuItem("ShowLabels1")->text(), QStringLiteral("Show Labels"));
    EXPECT_EQ(MenuItem("HelpmeSolveit1")->text(), QStringLiteral("Help me Solve it"));
    Toggle("ShowLabels1");
    // With no boards loaded, the help toggle only flips the flag and its caption.
    Toggle("HelpmeSolveit1"); // no boards: only the flag changes
    EXPECT_EQ(MenuItem("ShowLabels1")->text(), QStringLiteral("Hide Labels"));
    EXPECT_EQ(MenuItem("HelpmeSolveit1")->text(), QStringLiteral("Don't Help me Solve it"));
    EXPECT_FALSE(model().Modified);

    Load(Write(MakeSamurai(), "samurai.qd2"));
    EXPECT_TRUE(MenuItem("SetNumbers1")->isEnabled());
    // Flags set before the load stay on after it.
    EXPECT_TRUE(model().ShowLabels && model().HelpMode) << "the flags survive a load";
    Toggle("HelpmeSolveit1");
    EXPECT_EQ(MenuItem("HelpmeSolveit1")->text(), QStringLiteral("Help me Solve it"));
    EXPECT_FALSE(model().Modified) << "the help toggle recomputes the labels, which no file keeps";
    auto* restart = Child<QToolButton>(form.get(), QStringLiteral("ToolButton3"));
    // The restart button carries the Game menu behind its arrow.
    EXPECT_EQ(restart->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(restart->menu(), form->gameMenu());
}

TEST_F(Play, SetNumbersFillsOnlyTheSinglesPresentBeforeItRan)
{
    // (0, 0) holds 1 and could be 1 or 5 while the three 5s around it are missing; each of
    // those is a single.
    Layout game = SolvedBoardWithout({{0, 0}, {4, 0}, {0, 4}, {1, 1}});
    ASSERT_EQ(PatternValue(game, 0, 4, 0), 5);
    ASSERT_EQ(PatternValue(game, 0, 0, 4), 5);
    ASSERT_EQ(PatternValue(game, 0, 1, 1), 5);
    Load(Write(game, "singles.qd2"));
    ASSERT_EQ(model().Boards[0].Candidates[0][0].Count, 2);

    // The first run fills only the three singles present before it started. Cell (0, 0) becomes a
    // single only afterwards, so it waits for the next run.
    MenuItem("SetNumbers1")->trigger();
    EXPECT_EQ(model().Boards[0].Values[4][0], 5);
    EXPECT_EQ(model().Boards[0].Values[0][4], 5);
    EXPECT_EQ(model().Boards[0].Values[1][1], 5);
    EXPECT_EQ(model().Boards[0].Values[0][0], 0);
    EXPECT_TRUE(prompts.take().isEmpty()) << "still incomplete";
    EXPECT_EQ(Picture(0)->image(), RedrawBoard(model(), 0));

    // The second run fills the 1 and completes the board, which brings the completion message.
    MenuItem("SetNumbers1")->trigger();
    EXPECT_EQ(model().Boards[0].Values[0][0], 1);
    EXPECT_EQ(FirstLines(prompts.take()),
              QStringList{QStringLiteral("information:All Sudoku Boards Successfully Completed.")});

    model().Modified = 0;
    // A third run has nothing to set, so it neither modifies the game nor shows a message.
    MenuItem("SetNumbers1")->trigger(); // nothing left to set: no recompute, no message
    EXPECT_FALSE(model().Modified);
    EXPECT_TRUE(prompts.take().isEmpty());
}

TEST_F(Play, SetNumbersWritesSharedCellsIntoEveryBoard)
{
    // The box with x and y from 6 to 8 on board 0 is the same box as 0 to 2 on board 2. Both
    // copies get (y - 6) * 3 + (x - 6) + 1, from 1 at (6, 6) to 8 at (7, 8). That leaves 9 as the
    // single for (8, 8).
    Layout game = MakeSamurai();
    // Board 1's shared corner box holds everything but its last cell's value.
    for (int x = 6; x < 9; ++x)
        for (int y = 6; y < 9; ++y)
            if (x != 8 || y != 8)
                game.Boards[0].Values[x][y] = game.Boards[2].Values[x - 6][y - 6] = (y - 6) * 3 + (x - 6) + 1;
    Load(Write(game, "corner.qd2"));
    MenuItem("SetNumbers1")->trigger();
    EXPECT_EQ(model().Boards[0].Values[8][8], 9);
    EXPECT_EQ(model().Boards[2].Values[2][2], 9);
}

TEST_F(Play, TurningHelpOffBringsBackWhatOnlyTheTechniquesRemoved)
{
    Load(Write(SamuraiPuzzle(), "puzzle.qd2"));
    // The lambda collects every candidate flag byte of every board in order, so two snapshots can
    // be compared whole.
    auto flags = [this] {
        std::vector<Byte> all;
        for (const auto& b : model().Boards)
            for (const auto& column : b.Candidates)
                for (const auto& cell : column)
                    all.insert(all.end(), cell.Flags.begin(), cell.Flags.end());
        return all;
    };
    const auto plain = flags();
    Toggle("HelpmeSolveit1");
    // Help on must remove something here; otherwise the round trip would prove nothing.
    ASSERT_NE(flags(), plain) << "the techniques remove something in this puzzle";
    Toggle("HelpmeSolveit1");
    EXPECT_EQ(flags(), plain);
}

TEST_F(Play, SamuraiExamplePlayedToTheEndIsCompletedExactlyOnceAtTheLastEntry)
{
    Load(QUADREL_SOURCE_DIR "/examples/samurai.qd2");
    ASSERT_EQ(surface().pictureCount(), 5);
    Toggle("ShowLabels1");
    const reference::CellGraph graph = reference::MakeCellGraph(model());
    std::vector<int> solution;
    // The example must have exactly one solution. The search writes it into solution, indexed like
    // graph.places.
    ASSERT_EQ(reference::CountSolutions(graph, reference::ReadValues(graph, model()), 1, &solution), 1);

    int entries = 0;
    QStringList messages;
    for (std::size_t cell = 0; cell < graph.places.size(); ++cell) {
        const auto& place = graph.places[cell];
        // Givens are skipped, as are cells already holding a value, which covers copies already
        // filled through another board.
        if (model().Boards[place.board].Values[place.x][place.y] != 0)
            continue;
        // Where boards overlap the picture on top takes the mouse; it is the same physical
        // cell either way.
        MoveTo(place.board, place.x, place.y);
        Key(Digit(solution[cell]));
        ASSERT_EQ(model().Boards[place.board].Values[place.x][place.y], solution[cell]);
        ++entries;
        // Prompts are taken after each entry and tagged with the entry count. Exactly one
        // completion at the last entry is expected.
        for (const QString& shown : FirstLines(prompts.take()))
            messages << QStringLiteral("%1 after entry %2").arg(shown).arg(entries);
    }
    // More than 100 entries makes sure the loop actually played the game.
    EXPECT_GT(entries, 100);
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("information:All Sudoku Boards Successfully Completed. after "
                                         "entry %1")
                              .arg(entries)});
}

TEST_F(Play, DuplicateEntryIsReported)
{
    Load(Write(SolvedBoardWithout({{8, 8}}), "almost.qd2"));
    MoveTo(0, 8, 8);
    // value % 9 + 1 always differs from value within 1 to 9: 9 gives 1 and 5 gives 6.
    const int wrong = PatternValue(model(), 0, 8, 8) % 9 + 1;
    Key(Digit(wrong));
    EXPECT_EQ(prompts.take(), QStringList{QStringLiteral("warning:Duplicate Entries have been Found.")});
    Key(Digit(PatternValue(model(), 0, 8, 8)));
    EXPECT_EQ(FirstLines(prompts.take()),
              QStringList{QStringLiteral("information:All Sudoku Boards Successfully Completed.")});
    Key(Digit(PatternValue(model(), 0, 8, 8)));
    // Entering the same correct value again runs the check again and shows another message.
    EXPECT_EQ(prompts.take().size(), 1) << "the same value again checks again";
}

TEST_F(Play, ArrowKeysGoOnFromTheCursorAfterTheMouseLeftTheBoards)
{
    Load(Write(SamuraiPuzzle(), "samurai.qd2"));
    auto* status = Child<QLabel>(form.get(), QStringLiteral("StatusPanel1"));
    MoveTo(0, 4, 3);
    EXPECT_EQ(status->text(), QStringLiteral("Board 1, row 4, column 5"));
    // (315, 75) lies on the surface between the two top boards, so no cell is hot and the status
    // is empty.
    MoveOnSurface(QPoint(10 * 30 + 15, 2 * 30 + 15)); // between the two top boards
    ASSERT_EQ(surface().hot().x, -1);
    EXPECT_EQ(status->text(), QString());
    // Right moves on from the cursor at (4, 3) to (5, 3). The status shows rows and columns
    // counted from 1, row taken from y.
    Key(Qt::Key_Right);
    EXPECT_EQ(status->text(), QStringLiteral("Board 1, row 4, column 6"));
    EXPECT_EQ(std::tuple(surface().hot().board, surface().hot().x, surface().hot().y), std::tuple(0, 5, 3));
    // The cursor frame is in picture pixels: column 5 and row 3 at 30 pixels a cell.
    EXPECT_EQ(Picture(0)->cursorFrame(), QRect(5 * 30, 3 * 30, 30, 30));
}

TEST_F(Play, HelpAndSetNumbersAskOnceAGameAndMarkItAssisted)
{
    // The harness turns the question off, so this test turns it back on.
    QSettings().setValue(QLatin1String(AskAssistSetting), true);
    const std::string path = Write(SamuraiPuzzle(), "samurai.qd2");
    Load(path);
    const std::string start = EncodeLayoutFile(model());
    const QString question = QStringLiteral("confirm:") + QLatin1String(AssistQuestion);

    // Declined, both leave the game alone and ask again next time.
    Toggle("HelpmeSolveit1");
    MenuItem("SetNumbers1")->trigger();
    // With no scripted answers, both questions are declined, and the game stays exactly as loaded.
    EXPECT_EQ(prompts.take(), (QStringList{question, question}));
    EXPECT_FALSE(model().HelpMode);
    EXPECT_EQ(EncodeLayoutFile(model()), start);
    EXPECT_FALSE(form->isAssisted());

    // Accepted once, neither asks again in this game.
    prompts.confirmAnswers = {true};
    MenuItem("SetNumbers1")->trigger();
    EXPECT_TRUE(form->isAssisted());
    Toggle("HelpmeSolveit1");
    Toggle("HelpmeSolveit1");
    Toggle("HelpmeSolveit1");
    // The three toggles after the accepted question ask nothing more, leaving a single question
    // among the prompts.
    EXPECT_EQ(prompts.take().count(question), 1);
    EXPECT_TRUE(model().HelpMode);

    // Another game asks again, and ticking the box stops the question for good.
    Toggle("HelpmeSolveit1");
    // Clearing Modified and the undo stack lets the reload go ahead without a save question.
    model().Modified = 0; // nothing to save
    form->undoStack()->clear();
    Load(path);
    EXPECT_FALSE(form->isAssisted());
    // The box is ticked while the question is declined, so help stays off but the setting stops
    // further questions.
    prompts.tickStopAsking = true;
    Toggle("HelpmeSolveit1");
    EXPECT_FALSE(model().HelpMode) << "declined, though no longer asked";
    Toggle("HelpmeSolveit1");
    // The second toggle asks nothing and turns help on, marking the new game assisted.
    EXPECT_EQ(prompts.take(), QStringList{question});
    EXPECT_TRUE(model().HelpMode && form->isAssisted());
}

} // namespace
} // namespace quadrel::testing
