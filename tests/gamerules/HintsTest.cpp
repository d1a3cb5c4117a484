#include "gamerules/Hints.h"
#include "model/LayoutStore.h"
#include "puzzles/PuzzleCells.h"
#include "puzzles/Solver.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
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

    // A value that breaks no unit yet differs from the solution.
    int wrong = 0;
    for (int v = 1; v <= 9 && wrong == 0; ++v) {
        SetCellValue(game, 0, 1, 0, v);
        if (v != solution[static_cast<std::size_t>(cells.CellAt(0, 1, 0))] && FindConflicts(game).empty())
            wrong = v;
    }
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
}

} // namespace
} // namespace quadrel
