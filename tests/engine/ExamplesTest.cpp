#include "tests/support/Examples.h"
#include "engine/Engine.h"
#include "model/LayoutStore.h"
#include "tests/support/BruteForce.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace quadrel {
namespace {

using namespace quadrel::puzzles;
using namespace quadrel::reference;

const std::string examplesDir = std::string(QUADREL_SOURCE_DIR) + "/examples/";

// The files in examples/ are what the generator writes today, and the reader takes them.
TEST(Examples, CommittedFilesAreWhatTheGeneratorWrites)
{
    const std::vector<Example> examples = MakeExamples();
    ASSERT_EQ(examples.size(), 8u);
    for (const Example& example : examples) {
        SCOPED_TRACE(example.fileName);
        EXPECT_EQ(testing::ReadFileBytes(examplesDir + example.fileName), EncodeLayoutFile(example.layout))
            << "regenerate with the examples target";
        Layout read;
        const ReadResult result = ReadLayoutFile(examplesDir + example.fileName, read);
        EXPECT_TRUE(result.ok()) << result.message;
    }
}

TEST(Examples, EveryPuzzleHasExactlyOneSolutionFromLockedGivens)
{
    for (const Example& example : MakeExamples()) {
        SCOPED_TRACE(example.fileName);
        Layout layout;
        ASSERT_TRUE(ReadLayoutFile(examplesDir + example.fileName, layout).ok());
        const CellGraph graph = MakeCellGraph(layout);
        std::vector<int> solution;
        EXPECT_EQ(CountSolutions(graph, ReadValues(graph, layout), 2, &solution), 1);
        int givens = 0;
        for (const auto& board : layout.Boards)
            for (int x = 0; x < board.CellsX; ++x)
                for (int y = 0; y < board.CellsY; ++y) {
                    EXPECT_EQ(board.Locked[x][y] != 0, board.Values[x][y] != 0) << x << ", " << y;
                    givens += board.Values[x][y] != 0;
                }
        EXPECT_GT(givens, 0);
        // The engine agrees: every empty cell keeps its solution value as a label.
        layout.HelpMode = 1;
        PrepareLoadedLayout(layout);
        for (std::size_t c = 0; c < graph.places.size(); ++c) {
            const CellRef& p = graph.places[c];
            const auto& cell = layout.Boards[p.board].Candidates[p.x][p.y];
            if (layout.Boards[p.board].Values[p.x][p.y] == 0) {
                EXPECT_EQ(cell.Flags[solution[c] - 1], 1) << p.board << ": " << p.x << ", " << p.y;
            }
        }
    }
}

TEST(BruteForce, CountsSolutionsAndRejectsConflicts)
{
    Layout layout = testing::MakeLayout({{KindOriginal6x6, 0, 0, 1}});
    const CellGraph graph = MakeCellGraph(layout);
    std::vector<int> values(graph.places.size(), 0);
    EXPECT_EQ(CountSolutions(graph, values, 5), 5);
    values[0] = values[1] = 3; // (0, 0) and (0, 1) share a column
    EXPECT_EQ(CountSolutions(graph, values, 5), 0);

    // The Samurai's shared cells are one cell each: 5 x 81 - 4 x 9.
    EXPECT_EQ(MakeCellGraph(testing::MakeSamurai()).places.size(), 369u);
}

} // namespace
} // namespace quadrel
