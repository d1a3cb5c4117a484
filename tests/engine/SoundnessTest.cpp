// The labels never lose a value that a solution needs: on puzzles with a known solution
// and only correct values placed, help mode keeps every empty cell's solution value.
#include "engine/Engine.h"
#include "tests/support/BruteForce.h"
#include "tests/support/Examples.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace quadrel {
namespace {

using namespace quadrel::puzzles;
using namespace quadrel::reference;

struct Shape
{
    const char* name;
    Layout (*make)();
    const char* example = nullptr; // solutions of this example's puzzle, not random ones
};

const Layout& ExampleLayout(const char* fileName)
{
    static const std::vector<Example> examples = MakeExamples();
    for (const Example& example : examples)
        if (example.fileName == fileName)
            return example.layout;
    static const Layout none;
    return none;
}

// The shape of an example (its boards, links and regions) without its givens.
Layout FromExample(const char* fileName)
{
    Layout layout = ExampleLayout(fileName);
    for (auto& board : layout.Boards)
        for (auto& column : board.Values)
            std::fill(column.begin(), column.end(), 0);
    return layout;
}

// clang-format off
const Shape shapes[] = {
    {"Classic",      [] { return testing::MakeLayout({{}}); }},
    {"Samurai",      testing::MakeSamurai},
    {"SixWide",      [] { return testing::MakeLayout({{KindOriginal6x6, 0, 0, 1}}); }},
    {"SixTall",      [] { return testing::MakeLayout({{KindOriginal6x6, 0, 0, 0}}); }},
    // Random fills of these shapes can search long: their puzzles' solutions serve instead.
    {"Jigsaw",       [] { return FromExample("jigsaw.qd2"); },        "jigsaw.qd2"},
    {"CornerRegion", [] { return FromExample("corner-region.qd2"); }, "corner-region.qd2"},
};
// clang-format on

class Soundness : public ::testing::TestWithParam<Shape>
{};

// Every empty cell still has its solution value, and so no unit was emptied.
void ExpectSolutionKept(const Layout& layout, const CellGraph& graph, const std::vector<int>& solution)
{
    for (std::size_t b = 0; b < layout.Boards.size(); ++b) {
        const auto& board = layout.Boards[b];
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                const int want = solution[graph.cellIndex[b][x * board.CellsY + y]];
                ASSERT_TRUE(board.Values[x][y] == 0 || board.Values[x][y] == want);
                if (board.Values[x][y] == 0) {
                    ASSERT_EQ(board.Candidates[x][y].Flags[want - 1], 1)
                        << "board " << b << " cell (" << x << ", " << y << ") lost " << want;
                }
            }
    }
}

TEST_P(Soundness, HelpModeKeepsEverySolutionValue)
{
    Layout layout = GetParam().make();
    const CellGraph graph = MakeCellGraph(layout);
    std::vector<int> known;
    if (GetParam().example != nullptr)
        CountSolutions(graph, ReadValues(graph, ExampleLayout(GetParam().example)), 1, &known);
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        const std::vector<int> solution = known.empty() ? RandomSolution(graph, seed) : known;
        ASSERT_FALSE(solution.empty());
        std::mt19937 rng(seed);
        // From sparse to half full: sparse states give the techniques the most to do.
        const unsigned percent = 15 + 7 * seed;
        std::vector<int> givens(solution.size(), 0);
        for (std::size_t c = 0; c < solution.size(); ++c)
            if (rng() % 100 < percent)
                givens[c] = solution[c];
        WriteGivens(graph, givens, layout);
        layout.HelpMode = 1;
        PrepareLoadedLayout(layout);
        ExpectSolutionKept(layout, graph, solution);
        // Then a few more correct entries, each through the engine.
        for (int entry = 0; entry < 3; ++entry) {
            const std::size_t c = rng() % solution.size();
            const CellRef& p = graph.places[c];
            SetCellValue(layout, p.board, p.x, p.y, solution[c]);
            ExpectSolutionKept(layout, graph, solution);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, Soundness, ::testing::ValuesIn(shapes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quadrel
