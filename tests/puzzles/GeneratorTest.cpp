#include "puzzles/Generator.h"
#include "model/LayoutStore.h"
#include "puzzles/Solver.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <utility>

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

Layout Example(const std::string& name)
{
    Layout layout;
    EXPECT_TRUE(ReadLayoutFile(std::string(QUADREL_SOURCE_DIR) + "/examples/" + name, layout).ok()) << name;
    return layout;
}

TEST(Generator, ReachesEveryLevelOnThreeShapes)
{
    for (const char* name : {"classic.qd2", "jigsaw.qd2", "corner-region.qd2"}) {
        const Layout layout = Example(name);
        for (const Difficulty level : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard,
                                       Difficulty::Expert, Difficulty::Extreme}) {
            SCOPED_TRACE(std::string(name) + " " + DifficultyName(level));
            GenerateOptions options;
            options.difficulty = level;
            options.seed = 5;
            options.jobs = 2;
            const GenerateResult result = GeneratePuzzle(layout, options);
            ExpectSoundPuzzle(layout, result);
            EXPECT_EQ(result.reached, level);
        }
    }
}

TEST(Generator, AnyLevelIsNeverBeyond)
{
    const Layout classic = Example("classic.qd2");
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        GenerateOptions options;
        options.seed = seed;
        const GenerateResult result = GeneratePuzzle(classic, options);
        ExpectSoundPuzzle(classic, result);
        EXPECT_LE(result.reached, Difficulty::Extreme);
    }
}

// The solutions of one board's givens alone, up to two.
int CountAlone(const Layout& layout, int board)
{
    Layout alone = testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    alone.Boards[0].Values = layout.Boards[static_cast<std::size_t>(board)].Values;
    const PuzzleCells cells = MapPuzzleCells(alone);
    return Solver(cells).Count(ReadGivens(cells, alone).values, 2);
}

TEST(Generator, MadeToOrder)
{
    const Layout samurai = testing::MakeSamurai();
    const PuzzleCells cells = MapPuzzleCells(samurai);
    {
        SCOPED_TRACE("empty overlaps and boards that need each other");
        GenerateOptions options;
        options.difficulty = Difficulty::Medium;
        options.emptyOverlaps = true;
        options.boardsNeedEachOther = true;
        options.seed = 2;
        options.jobs = 2;
        const GenerateResult result = GeneratePuzzle(samurai, options);
        ExpectSoundPuzzle(samurai, result);
        std::vector<int> copies(cells.places.size(), 0);
        for (const std::vector<int>& board : cells.cellIndex)
            for (const int c : board)
                ++copies[static_cast<std::size_t>(c)];
        const std::vector<int> givens = ReadGivens(cells, result.layout).values;
        for (std::size_t c = 0; c < givens.size(); ++c)
            if (copies[c] > 1) {
                EXPECT_EQ(givens[c], 0) << "shared cell " << c;
            }
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(CountAlone(result.layout, b), 2) << "board " << b + 1;
    }
    {
        SCOPED_TRACE("minimal");
        const Layout classic = Example("classic.qd2");
        GenerateOptions options;
        options.minimal = true;
        options.difficulty = Difficulty::Hard;
        options.seed = 4;
        const GenerateResult result = GeneratePuzzle(classic, options);
        ExpectSoundPuzzle(classic, result);
        EXPECT_EQ(result.reached, Difficulty::Hard);
        const PuzzleCells one = MapPuzzleCells(classic);
        std::vector<int> givens = ReadGivens(one, result.layout).values;
        for (int& v : givens) {
            const int kept = std::exchange(v, 0);
            if (kept != 0) {
                EXPECT_EQ(Solver(one).Count(givens, 2), 2);
            }
            v = kept;
        }
    }
    {
        SCOPED_TRACE("technique");
        const Layout classic = Example("classic.qd2");
        GenerateOptions options;
        options.technique = "X-Wing";
        options.seed = 1;
        options.jobs = 2;
        const GenerateResult result = GeneratePuzzle(classic, options);
        ExpectSoundPuzzle(classic, result);
        EXPECT_EQ(result.hardest, "X-Wing");
        EXPECT_EQ(RatePuzzle(result.layout).hardest, "X-Wing");
    }
}

TEST(Generator, RequestsThatCannotBeMetSayWhy)
{
    const Layout classic = Example("classic.qd2");
    struct Case
    {
        const char* what;
        Layout layout;
        GenerateOptions options;
        const char* message;
    };
    auto with = [](auto set) {
        GenerateOptions options;
        set(options);
        return options;
    };
    const Case cases[] = {
        {"unknown technique", classic, with([](GenerateOptions& o) { o.technique = "Magic"; }),
         "there is no technique called 'Magic'"},
        {"guessing", classic, with([](GenerateOptions& o) { o.technique = "Trial"; }),
         "a puzzle that needs guessing is not made on purpose"},
        {"technique of another level", classic, with([](GenerateOptions& o) {
             o.technique = "X-Wing";
             o.difficulty = Difficulty::Easy;
         }),
         "X-Wing is a technique of the level hard, not easy"},
        {"no overlaps", classic, with([](GenerateOptions& o) { o.emptyOverlaps = true; }),
         "no boards overlap, so there are no shared cells to keep empty"},
        {"a board on its own", testing::MakeSeparateBoards(2),
         with([](GenerateOptions& o) { o.boardsNeedEachOther = true; }),
         "board 1 shares no cell with another board, so it is solved on its own"},
        // A quad's hardest step on a small budget: the attempts run out.
        {"budget", classic, with([](GenerateOptions& o) {
             o.technique = "Hidden quad";
             o.attempts = 2;
         }),
         "no puzzle whose hardest step is Hidden quad was found in 2 attempts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GenerateResult result = GeneratePuzzle(c.layout, c.options);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, c.message);
    }
}

TEST(Generator, SameSeedSamePuzzleWhateverTheJobs)
{
    // One component (attempts side by side) and separate boards (boards side by side).
    for (const Layout& layout : {testing::MakeSamurai(), testing::MakeSeparateBoards(4)}) {
        GenerateOptions options;
        options.difficulty = Difficulty::Medium; // quick to reach: the test is about the seed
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
        std::int32_t posX = 0, posY = 0;
    };
    constexpr std::int32_t Far = std::numeric_limits<std::int32_t>::max() - 9 * LayoutUnitsPerCell;
    // clang-format off
    const Case cases[] = {
        {Symmetry::Rotational, 1, 1},
        {Symmetry::Mirror,     1, 0},
        {Symmetry::Rotational, 1, 1, Far,  -Far - 1}, // near the ends of the file's coordinates
        {Symmetry::Mirror,     1, 0, -Far, Far},
    };
    // clang-format on
    for (const Case c : cases) {
        const Layout layout = testing::MakeLayout({{KindOriginal9x9, c.posX, c.posY, 1}});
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
    // Whole: two boards that share no cell turn into each other.
    const Layout pair = testing::MakeSeparateBoards(2);
    GenerateOptions whole;
    whole.symmetry = Symmetry::Whole;
    const GenerateResult turned = GeneratePuzzle(pair, whole);
    ExpectSoundPuzzle(pair, turned);
    EXPECT_TRUE(turned.symmetric);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            EXPECT_EQ(turned.layout.Boards[0].Locked[x][y], turned.layout.Boards[1].Locked[8 - x][8 - y])
                << x << "," << y;
    // Two boards side by side, one higher: no cell of one has a partner in the other.
    GenerateOptions mirror;
    mirror.symmetry = Symmetry::Mirror;
    const GenerateResult lopsided = GeneratePuzzle(
        testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal9x9, 120, 60, 1}}), mirror);
    ASSERT_TRUE(lopsided.ok);
    EXPECT_FALSE(lopsided.symmetric);
}

TEST(Generator, MinimalUnderSymmetryLeavesNoPairThatCouldGo)
{
    // Minimal as the option promises: taking away any given together with its partner (a
    // centre cell is its own) leaves more than one solution.
    const Layout classic = Example("classic.qd2");
    const PuzzleCells cells = MapPuzzleCells(classic);
    const Solver solver(cells);
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        GenerateOptions options;
        options.minimal = true;
        options.symmetry = Symmetry::Rotational;
        options.seed = seed;
        const GenerateResult result = GeneratePuzzle(classic, options);
        ExpectSoundPuzzle(classic, result);
        EXPECT_TRUE(result.symmetric);
        const std::vector<int> givens = ReadGivens(cells, result.layout).values;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                const int cell = cells.CellAt(0, x, y);
                const int partner = cells.CellAt(0, 8 - x, 8 - y);
                ASSERT_EQ(givens[static_cast<std::size_t>(cell)] != 0,
                          givens[static_cast<std::size_t>(partner)] != 0);
                if (givens[static_cast<std::size_t>(cell)] == 0)
                    continue;
                std::vector<int> fewer = givens;
                fewer[static_cast<std::size_t>(cell)] = fewer[static_cast<std::size_t>(partner)] = 0;
                EXPECT_EQ(solver.Count(fewer, 2), 2) << x << "," << y;
            }
    }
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
