// The ladder as a whole: every step of every path keeps the solution, and on a puzzle with
// exactly one solution the path never stalls.
#include "logic/Ladder.h"
#include "logic/Finders.h"
#include "model/LayoutStore.h"
#include "puzzles/Generator.h"
#include "puzzles/PuzzleCells.h"
#include "puzzles/Solver.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TechniquePositions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>

namespace quadrel::logic {
namespace {

// The solver's solution, one value per physical cell of the graph.
std::vector<int> SolutionOf(const Layout& layout, const LogicGraph& graph)
{
    const puzzles::PuzzleCells cells = puzzles::MapPuzzleCells(layout);
    const puzzles::Solver solver(cells);
    std::vector<int> solution;
    EXPECT_EQ(solver.Count(puzzles::ReadGivens(cells, layout).values, 2, &solution), 1);
    std::vector<int> mine(static_cast<std::size_t>(graph.size()), 0);
    for (int c = 0; c < graph.size() && !solution.empty(); ++c) {
        const CellRef& r = graph.copies[static_cast<std::size_t>(c)].front();
        mine[static_cast<std::size_t>(c)] =
            solution[static_cast<std::size_t>(cells.CellAt(r.board, r.x, r.y))];
    }
    return mine;
}

std::vector<int> GivensOf(const Layout& layout, const LogicGraph& graph)
{
    std::vector<int> givens(static_cast<std::size_t>(graph.size()), 0);
    for (int c = 0; c < graph.size(); ++c) {
        const CellRef& r = graph.copies[static_cast<std::size_t>(c)].front();
        givens[static_cast<std::size_t>(c)] =
            layout.Boards[static_cast<std::size_t>(r.board)].Values[r.x][r.y];
    }
    return givens;
}

// Solves the layout's givens by the ladder, checking each step against the solution; returns
// how many steps each technique took.
std::map<std::string, int> SolveSoundly(const Layout& layout)
{
    const LogicGraph graph = BuildGraph(layout);
    EXPECT_TRUE(graph.ok()) << graph.cannot;
    const std::vector<int> solution = SolutionOf(layout, graph);
    CandidateState start = StateFromValues(graph, GivensOf(layout, graph));
    start.uniqueSolution = !solution.empty();
    const SolvedPath path = SolvePath(graph, start);
    EXPECT_EQ(path.end, PathEnd::Solved) << path.contradiction;
    std::map<std::string, int> used;
    for (const LogicStep& step : path.steps) {
        ++used[step.technique];
        for (const Candidate& p : step.placed)
            EXPECT_EQ(solution[static_cast<std::size_t>(p.cell)], p.value) << step.text;
        for (const Candidate& r : step.removed)
            EXPECT_NE(solution[static_cast<std::size_t>(r.cell)], r.value) << step.text;
        EXPECT_FALSE(step.text.empty());
    }
    return used;
}

Layout FromDigits(const std::string& digits)
{
    Layout layout = testing::MakeLayout({{}});
    for (int i = 0; i < 81; ++i)
        layout.Boards[0].Values[i % 9][i / 9] =
            digits[static_cast<std::size_t>(i)] == '.' ? 0 : digits[static_cast<std::size_t>(i)] - '0';
    return layout;
}

TEST(Ladder, EveryStepOfGeneratedPuzzlesKeepsTheSolution)
{
    for (const Layout& shape : {testing::MakeLayout({{}}), testing::MakeSamurai(),
                                testing::MakeLayout({{KindOriginal6x6, 0, 0, 0}})}) {
        // Samurai puzzles take longest to make: one of them is enough.
        const std::uint64_t seeds = shape.Boards.size() > 1 ? 1 : 3;
        for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
            puzzles::GenerateOptions options;
            options.seed = seed;
            const puzzles::GenerateResult made = puzzles::GeneratePuzzle(shape, options);
            ASSERT_TRUE(made.ok) << made.message;
            SolveSoundly(made.layout);
        }
    }
}

// Puzzles that singles, subsets, intersections and fish cannot finish: the ladder still does.
TEST(Ladder, NeverStallsOnHardPuzzles)
{
    const char* hard[] = {
        "8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..",
        "1.......2.9.4...5...6...7...5.9.3.......7.......85..4.7.....6...3...9.8...2.....1",
    };
    for (const char* digits : hard) {
        const std::map<std::string, int> used = SolveSoundly(FromDigits(digits));
        EXPECT_TRUE(used.count("Trial")) << digits;
    }
    Layout samurai;
    ASSERT_TRUE(ReadLayoutFile(QUADREL_SOURCE_DIR "/examples/samurai.qd2", samurai).ok());
    SolveSoundly(samurai);
}

// Puzzles whose paths need chains and forcing: every state on the way is asked for each of
// those techniques by name, so each finder is checked even where a simpler one comes first.
// A forcing step's branches are numbered from 0 in order, and each leads to what the step
// proves: the same candidate at every branch's end.
void ExpectBranchesMeet(const LogicStep& step)
{
    ASSERT_FALSE(step.links.empty());
    EXPECT_EQ(step.links.front().branch, 0);
    for (std::size_t i = 1; i < step.links.size(); ++i) {
        const int from = step.links[i - 1].branch;
        const int to = step.links[i].branch;
        EXPECT_TRUE(to == from || to == from + 1) << step.text;
        if (to != from) {
            EXPECT_EQ(step.links[i - 1].cell, step.links.back().cell) << step.text;
            EXPECT_EQ(step.links[i - 1].value, step.links.back().value) << step.text;
        }
    }
}

TEST(Ladder, ChainsAndForcingKeepTheSolution)
{
    const char* puzzles[] = {
        ".8....9635.....2...7...6.....85..........8.1963.9.2..8.6.....2....3....7..9..75..",
        "..4..8...1...........4...7..8.....124...7.6.......1..774.9..2..6.178...99.2.1..3.",
    };
    const char* names[] = {"Remote pair", "X-Chain", "XY-Chain", "AIC", "Forcing chain", "Forcing net"};
    std::map<std::string, int> found;
    for (const char* digits : puzzles) {
        const Layout layout = FromDigits(digits);
        const std::map<std::string, int> used = SolveSoundly(layout);
        EXPECT_FALSE(used.count("Trial")) << digits;
        const LogicGraph graph = BuildGraph(layout);
        const std::vector<int> solution = SolutionOf(layout, graph);
        std::vector<int> givens(solution.size(), 0);
        for (std::size_t i = 0; i < 81; ++i)
            givens[static_cast<std::size_t>(
                graph.CellAt(0, static_cast<int>(i % 9), static_cast<int>(i / 9)))] =
                digits[i] == '.' ? 0 : digits[i] - '0';
        CandidateState state = StateFromValues(graph, givens);
        while (std::optional<LogicStep> next = FindSimplestStep(graph, state)) {
            for (const char* name : names)
                if (const std::optional<LogicStep> step = FindStepOf(graph, state, name)) {
                    ++found[name];
                    EXPECT_FALSE(step->links.empty()) << step->text;
                    if (step->technique.starts_with("Forcing"))
                        ExpectBranchesMeet(*step);
                    for (const Candidate& p : step->placed)
                        EXPECT_EQ(solution[static_cast<std::size_t>(p.cell)], p.value) << step->text;
                    for (const Candidate& r : step->removed)
                        EXPECT_NE(solution[static_cast<std::size_t>(r.cell)], r.value) << step->text;
                }
            ApplyStep(graph, state, *next);
        }
    }
    for (const char* name : names)
        EXPECT_GT(found[name], 0) << name;
}

TEST(Ladder, ContradictionsAndFilledBoardsEndThePath)
{
    const LogicGraph graph = BuildGraph(testing::MakeLayout({{}}));
    std::vector<int> values(81, 0);
    values[static_cast<std::size_t>(graph.CellAt(0, 0, 0))] =
        values[static_cast<std::size_t>(graph.CellAt(0, 1, 0))] = 1;
    const SolvedPath broken = SolvePath(graph, StateFromValues(graph, values));
    EXPECT_EQ(broken.end, PathEnd::Contradiction);
    EXPECT_EQ(broken.contradiction, "row 1 of board 1 holds 1 twice.");
    EXPECT_TRUE(broken.steps.empty());
    // An empty board has many solutions; the ladder fills it and so ends solved or stuck, never broken.
    const SolvedPath open = SolvePath(graph, StateFromValues(graph, std::vector<int>(81, 0)));
    EXPECT_NE(open.end, PathEnd::Contradiction);
}

// Counting the solutions only when the walk reaches a technique that needs them finds what
// counting first finds; the count is asked at most once, and never for a simpler step.
TEST(Ladder, ALateCountFindsWhatAnEarlyOneFinds)
{
    const std::span<const TechniqueRow> rows = Ladder();
    const auto firstNeedingOne = std::find_if(rows.begin(), rows.end(), [](const TechniqueRow& row) {
        return row.name == std::string("Unique rectangle");
    });
    for (const testing::TechniquePosition& position : testing::TechniquePositions()) {
        testing::CandidatePosition p = testing::MakePosition(position);
        for (const bool unique : {false, true}) {
            p.state.uniqueSolution = unique;
            const std::optional<LogicStep> early = FindSimplestStep(p.graph, p.state);
            p.state.uniqueSolution = false;
            int asked = 0;
            const std::optional<LogicStep> late = FindSimplestStep(p.graph, p.state, [&] {
                ++asked;
                return unique;
            });
            ASSERT_EQ(early.has_value(), late.has_value()) << position.technique;
            if (!early)
                continue;
            EXPECT_EQ(late->text, early->text) << position.technique;
            const TechniqueRow* row = FindTechnique(early->technique);
            EXPECT_EQ(asked, row < &*firstNeedingOne ? 0 : 1) << early->text;
        }
    }
}

// The graph of one group of boards is the whole layout's graph of those boards: the same
// cells and houses in the same order, named on their own boards, and no cell on the others.
TEST(Ladder, AGroupsGraphIsPartOfTheWhole)
{
    // A board of its own, then two that share a box.
    const Layout layout = testing::MakeLayout(
        {{KindOriginal9x9, 2000, 0, 1}, {KindOriginal9x9, 0, 0, 1}, {KindOriginal9x9, 120, 120, 1}});
    const LogicGraph whole = BuildGraph(layout);
    const LogicGraph group = BuildGraph(layout, {1, 2});
    ASSERT_TRUE(group.ok()) << group.cannot;
    ASSERT_EQ(group.size(), whole.size() - 81);
    for (int c = 0; c < group.size(); ++c)
        EXPECT_EQ(group.copies[static_cast<std::size_t>(c)], whole.copies[static_cast<std::size_t>(c + 81)]);
    ASSERT_EQ(group.houses.size(), whole.houses.size() - 27);
    for (std::size_t h = 0; h < group.houses.size(); ++h) {
        const House& mine = group.houses[h];
        const House& theirs = whole.houses[h + 27];
        EXPECT_EQ(HouseName(group, static_cast<int>(h)), HouseName(whole, static_cast<int>(h + 27)));
        EXPECT_EQ(mine.full, theirs.full);
        for (std::size_t i = 0; i < mine.cells.size(); ++i)
            EXPECT_EQ(mine.cells[i] + 81, theirs.cells[i]);
    }
    EXPECT_EQ(group.crossings.size() + BuildGraph(layout, {0}).crossings.size(), whole.crossings.size());
    EXPECT_EQ(group.CellAt(0, 4, 4), -1);
    EXPECT_EQ(group.CellAt(2, 4, 4), whole.CellAt(2, 4, 4) - 81);
    EXPECT_EQ(CellName(group, 0), "board 2, row 1, column 1");
}

// Finders that reuse what earlier rows worked out on a state (the sets of ALS-XZ for ALS-XY-Wing,
// the sashimi fish a finned look met) give what they give alone, all along some hard paths.
TEST(Ladder, SharedWorkChangesNoStep)
{
    const char* puzzles[] = {
        "8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..",
        ".8....9635.....2...7...6.....85..........8.1963.9.2..8.6.....2....3....7..9..75..",
        "..4..8...1...........4...7..8.....124...7.6.......1..774.9..2..6.178...99.2.1..3.",
    };
    std::map<std::string, int> found;
    for (const char* digits : puzzles) {
        const Layout layout = FromDigits(digits);
        const LogicGraph graph = BuildGraph(layout);
        CandidateState state = StateFromValues(graph, GivensOf(layout, graph));
        while (std::optional<LogicStep> next = FindSimplestStep(graph, state)) {
            SharedWork shared;
            for (const TechniqueRow& row : Ladder()) {
                if (!row.findSharing)
                    continue;
                const std::optional<LogicStep> alone = row.find(graph, state);
                const std::optional<LogicStep> sharing = row.findSharing(graph, state, shared);
                ASSERT_EQ(alone.has_value(), sharing.has_value()) << row.name << " in " << digits;
                if (alone) {
                    ++found[row.name];
                    EXPECT_EQ(alone->text, sharing->text);
                    EXPECT_EQ(alone->removed, sharing->removed);
                }
            }
            ApplyStep(graph, state, *next);
        }
    }
    for (const char* name : {"Finned X-Wing", "Sashimi X-Wing", "ALS-XZ", "ALS-XY-Wing"})
        EXPECT_GT(found[name], 0) << name;
}

} // namespace
} // namespace quadrel::logic
