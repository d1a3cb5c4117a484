#include "puzzles/Generator.h"
#include "model/LayoutStore.h"
#include "puzzles/Solver.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quadrel {
namespace {

using namespace quadrel::puzzles;

// The layout's bytes with every value and lock cleared: all that generating may not change.
std::string Shape(Layout layout)
{
    for (Board& board : layout.Boards)
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y)
                board.Values[x][y] = board.Locked[x][y] = 0;
    return EncodeLayoutFile(layout);
}

void ExpectSoundPuzzle(const Layout& input, const GenerateResult& result)
{
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(Shape(result.layout), Shape(input));
    const PuzzleCells cells = MapPuzzleCells(result.layout);
    const Givens givens = ReadGivens(cells, result.layout);
    EXPECT_EQ(givens.conflict, "");
    EXPECT_EQ(Solver(cells).Count(givens.values, 2), 1);
    // Every filled cell is a locked given and every other cell is open.
    int locked = 0;
    for (const Board& board : result.layout.Boards)
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                EXPECT_EQ(board.Values[x][y] != 0, board.Locked[x][y] != 0);
                locked += board.Locked[x][y];
            }
    EXPECT_GE(locked, result.givens);
    EXPECT_EQ(RatePuzzle(result.layout).level, result.reached);
}

TEST(Generator, MakesAUniqueEasyPuzzleForEveryExample)
{
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(QUADREL_SOURCE_DIR) + "/examples")) {
        SCOPED_TRACE(entry.path().filename().string());
        Layout layout;
        ASSERT_TRUE(ReadLayoutFile(entry.path().string(), layout).ok());
        GenerateOptions options;
        options.difficulty = Difficulty::Easy;
        options.seed = 3;
        const GenerateResult result = GeneratePuzzle(layout, options);
        ExpectSoundPuzzle(layout, result);
        EXPECT_EQ(result.reached, Difficulty::Easy);
    }
}

TEST(Generator, ReachesTheLevelAskedForOrSaysWhichItReached)
{
    const Layout classic = testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    for (const Difficulty level : {Difficulty::Medium, Difficulty::Hard}) {
        GenerateOptions options;
        options.difficulty = level;
        options.seed = 21;
        const GenerateResult result = GeneratePuzzle(classic, options);
        ExpectSoundPuzzle(classic, result);
        EXPECT_LE(static_cast<int>(result.reached), static_cast<int>(level));
    }
}

TEST(Generator, SameSeedSamePuzzleWhateverTheJobs)
{
    // One component (attempts side by side) and separate boards (boards side by side).
    for (const Layout& layout : {testing::MakeSamurai(), testing::MakeSeparateBoards(4)}) {
        GenerateOptions options;
        options.seed = 99;
        const GenerateResult one = GeneratePuzzle(layout, options);
        options.jobs = 3;
        const GenerateResult three = GeneratePuzzle(layout, options);
        ExpectSoundPuzzle(layout, one);
        EXPECT_EQ(EncodeLayoutFile(one.layout), EncodeLayoutFile(three.layout));
        options.seed = 100;
        EXPECT_NE(EncodeLayoutFile(GeneratePuzzle(layout, options).layout), EncodeLayoutFile(one.layout));
    }
}

TEST(Generator, KeepsTheGivensSymmetricWhenAsked)
{
    struct Case
    {
        Symmetry symmetry;
        int dx, dy; // 1: the partner mirrors that coordinate
    };
    for (const Case c : {Case{Symmetry::Rotational, 1, 1}, Case{Symmetry::Mirror, 1, 0}}) {
        const Layout layout = testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}});
        GenerateOptions options;
        options.symmetry = c.symmetry;
        const GenerateResult result = GeneratePuzzle(layout, options);
        ExpectSoundPuzzle(layout, result);
        EXPECT_TRUE(result.symmetric);
        const Board& board = result.layout.Boards[0];
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                EXPECT_EQ(board.Locked[x][y], board.Locked[c.dx ? 8 - x : x][c.dy ? 8 - y : y])
                    << x << "," << y;
    }
    // Two boards side by side, one higher: no cell of one has a partner in the other.
    GenerateOptions mirror;
    mirror.symmetry = Symmetry::Mirror;
    const GenerateResult lopsided = GeneratePuzzle(
        testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal9x9, 120, 60, 1}}), mirror);
    ASSERT_TRUE(lopsided.ok);
    EXPECT_FALSE(lopsided.symmetric);
}

TEST(Generator, RefusesLayoutsWithoutPuzzles)
{
    EXPECT_EQ(GeneratePuzzle(Layout{}, {}).message, "the layout has no boards");
    Layout crowded = testing::MakeLayout({{KindOriginal6x6, 0, 0, 1}});
    crowded.HasCustomRegions = 1;
    crowded.Regions = {
        {{0, 0, 0, 0}, {0, 1, 1, 0}, {0, 2, 2, 0}, {0, 3, 3, 0}, {0, 4, 4, 0}, {0, 5, 5, 0}, {0, 0, 5, 0}}};
    const GenerateResult result = GeneratePuzzle(crowded, {});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("no solution"), std::string::npos);
}

} // namespace
} // namespace quadrel
