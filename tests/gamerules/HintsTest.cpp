#include "gamerules/Hints.h"
#include "model/LayoutStore.h"
#include "puzzles/PuzzleCells.h"
#include "puzzles/Solver.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace quadrel {
namespace {

bool SameStep(const ExplainedStep& a, const ExplainedStep& b)
{
    return a.Kind == b.Kind && a.Placed == b.Placed && a.Removed == b.Removed;
}

bool Places(const ExplainedStep& step)
{
    return !step.Placed.empty() || step.Kind == Technique::Contradiction;
}

// On an example with a region across two boards: with labels off a hint places a value; with labels on it may
// remove labels, which Apply strikes out on every copy so the hint moves on; with help
// mode on the removals are on the screen already.
TEST(Hints, AHintIsWhatTheScreenLacksAndApplyingItMovesOn)
{
    Layout game;
    ASSERT_TRUE(ReadLayoutFile(QUADREL_SOURCE_DIR "/examples/corner-region.qd2", game).ok());
    game.ShowLabels = 0;
    game.HelpMode = 0;
    PrepareLoadedLayout(game);

    const std::vector<ExplainedStep> all = ExplainSteps(game);
    std::vector<ExplainedStep> hints = HintSteps(game);
    ASSERT_FALSE(hints.empty());
    EXPECT_TRUE(std::all_of(hints.begin(), hints.end(), Places));
    EXPECT_TRUE(SameStep(hints.front(), *std::find_if(all.begin(), all.end(), Places)));
    // A hidden single is about its whole row, column, box or region.
    ASSERT_EQ(hints.front().Kind, Technique::HiddenSingle);
    const std::vector<CellRef> reason = ReasonCells(game, hints.front());
    EXPECT_EQ(reason.size(), game.UnitTable[hints.front().Unit].size());
    EXPECT_NE(std::find(reason.begin(), reason.end(), hints.front().Cells.front()), reason.end());

    const StepValue placed = hints.front().Placed.front();
    EXPECT_TRUE(ApplyStep(game, hints.front()));
    EXPECT_EQ(game.Boards[placed.cell.board].Values[placed.cell.x][placed.cell.y], placed.value);
    for (const ExplainedStep& step : HintSteps(game))
        for (const StepValue& p : step.Placed)
            EXPECT_FALSE(p.cell.board == placed.cell.board && p.cell.x == placed.cell.x &&
                         p.cell.y == placed.cell.y);

    game.ShowLabels = 1;
    hints = HintSteps(game);
    const auto removal =
        std::find_if(hints.begin(), hints.end(), [](const ExplainedStep& s) { return !Places(s); });
    ASSERT_NE(removal, hints.end());
    const ExplainedStep struck = *removal;
    EXPECT_TRUE(ApplyStep(game, struck));
    for (const StepValue& r : struck.Removed)
        EXPECT_EQ(game.Boards[r.cell.board].RemovedMarks[r.cell.x][r.cell.y].Flags[r.value - 1], 1);
    hints = HintSteps(game);
    EXPECT_TRUE(std::none_of(hints.begin(), hints.end(),
                             [&](const ExplainedStep& s) { return SameStep(s, struck); }));
    EXPECT_FALSE(ApplyStep(game, struck)) << "nothing left to strike out";

    game.HelpMode = 1;
    Recompute(game);
    hints = HintSteps(game);
    ASSERT_FALSE(hints.empty());
    EXPECT_TRUE(std::all_of(hints.begin(), hints.end(), Places));
}

Layout FromDigits(const std::string& digits)
{
    Layout layout = testing::MakeLayout({{}});
    for (int i = 0; i < 81; ++i)
        layout.Boards[0].Values[i % 9][i / 9] = digits[static_cast<std::size_t>(i)] - '0';
    PrepareLoadedLayout(layout);
    return layout;
}

// Where the help chain stalls the ladder goes on: applying hint after hint fills a puzzle
// that singles, subsets, intersections and fish cannot finish, labels shown or not.
TEST(Hints, NeverStallOnAPuzzleWithOneSolution)
{
    for (const Byte labels : {Byte{0}, Byte{1}}) {
        Layout game =
            FromDigits("100000002090400050006000700050903000000070000000850040700000600030009080002000001");
        game.ShowLabels = labels;
        std::set<std::string> ladder;
        int applied = 0;
        for (; applied < 400 && CheckUnits(game) != CheckOutcome::Complete; ++applied) {
            const std::vector<Hint> hints = FindHints(game);
            ASSERT_FALSE(hints.empty()) << NoHintMessage(game);
            if (hints.front().step.Text.rfind(hints.front().technique + ":", 0) == 0)
                ladder.insert(hints.front().technique);
            ASSERT_TRUE(ApplyStep(game, hints.front().step)) << hints.front().step.Text;
        }
        EXPECT_EQ(CheckUnits(game), CheckOutcome::Complete);
        EXPECT_TRUE(ladder.count("Trial"));
        EXPECT_EQ(NoHintMessage(game), "Every cell is filled: there is no further step.");
    }
}

// A Samurai late in the game, with help on: the next hint is a loop of bivalue cells from
// board 1 through the box it shares with the centre board and on into the centre board.
TEST(Hints, AChainOnASamuraiRunsAcrossTwoBoards)
{
    Layout game;
    ASSERT_TRUE(
        ReadLayoutFile(QUADREL_SOURCE_DIR "/tests/gamerules/samurai-chain-across-boards.qd2", game).ok());
    game.HelpMode = 1;
    PrepareLoadedLayout(game);
    const std::vector<Hint> hints = FindHints(game, 1);
    ASSERT_EQ(hints.size(), 1u);
    const Hint& hint = hints.front();
    EXPECT_EQ(hint.technique, "XY-Chain") << hint.step.Text;
    EXPECT_EQ(hint.step.Removed, (std::vector<StepValue>{{{0, 7, 1}, 5}, {{0, 7, 2}, 1}, {{0, 7, 2}, 5}}));
    // Nodes that only one board shows: some on board 1, some on the centre board.
    std::map<int, std::set<int>> boardsOfNode;
    for (const HintLink& link : hint.links)
        boardsOfNode[link.node].insert(link.cell.board);
    std::set<int> alone;
    for (const auto& [node, boards] : boardsOfNode)
        if (boards.size() == 1)
            alone.insert(*boards.begin());
    EXPECT_EQ(alone, (std::set<int>{0, 2}));
}

// Enters at cell a value that breaks no unit yet differs from right; 0 when there is none.
int EnterAWrongValue(Layout& game, const CellRef& cell, int right)
{
    for (int v = 1; v <= 9; ++v) {
        SetCellValue(game, cell.board, cell.x, cell.y, v);
        if (v != right && FindConflicts(game).empty())
            return v;
    }
    return 0;
}

// What is wrong comes before any technique: first a value twice in a unit, then, once the
// givens are locked and have one solution, an entry that is not part of it.
TEST(Hints, AConflictAndThenAWrongEntryComeFirst)
{
    const std::string digits =
        "100000002090400050006000700050903000000070000000850040700000600030009080002000001";
    Layout game = FromDigits(digits);
    for (int i = 0; i < 81; ++i)
        game.Boards[0].Locked[i % 9][i / 9] = digits[static_cast<std::size_t>(i)] != '0';
    std::vector<int> solution;
    const puzzles::PuzzleCells cells = puzzles::MapPuzzleCells(game);
    ASSERT_EQ(puzzles::Solver(cells).Count(puzzles::ReadGivens(cells, game).values, 2, &solution), 1);

    SetCellValue(game, 0, 1, 0, 2); // row 1 holds its 2 at column 9 already
    std::vector<Hint> hints = FindHints(game);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].technique, "Conflict");
    EXPECT_EQ(hints[0].step.Text, "The two 2s in row 1 of board 1 cannot both stay.");
    EXPECT_EQ(hints[0].step.Cells, (std::vector<CellRef>{{0, 1, 0}, {0, 8, 0}}));

    const int wrong =
        EnterAWrongValue(game, {0, 1, 0}, solution[static_cast<std::size_t>(cells.CellAt(0, 1, 0))]);
    ASSERT_NE(wrong, 0);
    hints = FindHints(game);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].technique, "Wrong entry");
    EXPECT_EQ(hints[0].step.Text,
              "The " + std::to_string(wrong) + " at board 1, row 1, column 2 is not part of the solution.");
    EXPECT_TRUE(ApplyStep(game, hints[0].step));
    EXPECT_EQ(game.Boards[0].Values[1][0], 0);
    EXPECT_NE(FindHints(game).front().technique, "Wrong entry");
}

// The game with an empty board of its own in front: its boards count from 2.
Layout AfterAnEmptyBoard(Layout game)
{
    const Layout empty = testing::MakeLayout({{KindOriginal9x9, 4000, 0, 1}});
    game.Boards.insert(game.Boards.begin(), empty.Boards[0]);
    game.BoardPositions.insert(game.BoardPositions.begin(), empty.BoardPositions[0]);
    game.Links.insert(game.Links.begin(), BoardLinks{});
    for (BoardLinks& links : game.Links)
        for (std::int32_t& other : links.LinkedBoards)
            ++other;
    for (Region& region : game.Regions)
        for (RegionCell& cell : region)
            ++cell.Board;
    PrepareLoadedLayout(game);
    return game;
}

// The ladder walks the groups of joined boards in order: an empty board, whose values allow
// many solutions, is passed over, and the step names the boards as the whole layout does.
TEST(Hints, TheLadderTakesTheFirstGroupOfBoardsWithAStep)
{
    Layout samurai;
    ASSERT_TRUE(
        ReadLayoutFile(QUADREL_SOURCE_DIR "/tests/gamerules/samurai-chain-across-boards.qd2", samurai).ok());
    samurai.HelpMode = 1;
    const std::vector<Hint> hints = FindHints(AfterAnEmptyBoard(samurai), 1);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].technique, "XY-Chain") << hints[0].step.Text;
    EXPECT_EQ(hints[0].step.Removed,
              (std::vector<StepValue>{{{1, 7, 1}, 5}, {{1, 7, 2}, 1}, {{1, 7, 2}, 5}}));
    EXPECT_NE(hints[0].step.Text.find("board 2, row 2, column 8"), std::string::npos) << hints[0].step.Text;
}

// An entry is judged against the one solution of its own boards' givens, even beside a board
// whose givens allow many.
TEST(Hints, AWrongEntryIsJudgedOnItsOwnBoards)
{
    const std::string digits =
        "100000002090400050006000700050903000000070000000850040700000600030009080002000001";
    Layout game = testing::MakeSeparateBoards(2);
    for (int i = 0; i < 81; ++i) {
        game.Boards[1].Values[i % 9][i / 9] = digits[static_cast<std::size_t>(i)] - '0';
        game.Boards[1].Locked[i % 9][i / 9] = digits[static_cast<std::size_t>(i)] != '0';
    }
    game.Boards[0].Values[4][4] = 5; // board 1: one given, and below an entry no solution judges
    game.Boards[0].Locked[4][4] = 1;
    PrepareLoadedLayout(game);
    SetCellValue(game, 0, 0, 0, 3);
    const Layout alone = FromDigits(digits);
    const puzzles::PuzzleCells cells = puzzles::MapPuzzleCells(alone);
    std::vector<int> solution;
    ASSERT_EQ(puzzles::Solver(cells).Count(puzzles::ReadGivens(cells, alone).values, 2, &solution), 1);
    const int wrong =
        EnterAWrongValue(game, {1, 1, 0}, solution[static_cast<std::size_t>(cells.CellAt(0, 1, 0))]);
    ASSERT_NE(wrong, 0);
    const std::vector<Hint> hints = FindHints(game);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].step.Text,
              "The " + std::to_string(wrong) + " at board 2, row 1, column 2 is not part of the solution.");
}

TEST(Hints, NoHintSaysWhy)
{
    Layout open = FromDigits(std::string(81, '0'));
    EXPECT_TRUE(FindHints(open).empty());
    EXPECT_EQ(NoHintMessage(open),
              "The techniques are exhausted here: the puzzle has more than one solution from this position.");
    // The player struck out every label of one cell.
    Layout struck = FromDigits(std::string(81, '0'));
    for (Byte& flag : struck.Boards[0].RemovedMarks[2][3].Flags)
        flag = 1;
    EXPECT_EQ(NoHintMessage(struck), "The techniques are exhausted here: the position contradicts itself. "
                                     "No value is left for board 1, row 4, column 3.");
    // On many boards, the first that contradicts itself is named; boards that can still go
    // many ways do not hide it.
    Layout two = AfterAnEmptyBoard(struck);
    EXPECT_EQ(NoHintMessage(two), "The techniques are exhausted here: the position contradicts itself. "
                                  "No value is left for board 2, row 4, column 3.");
    const HintSearch search = SearchHints(two);
    EXPECT_TRUE(search.hints.empty());
    EXPECT_EQ(search.noHint, NoHintMessage(two));
}

} // namespace
} // namespace quadrel
