#include "puzzles/BookPuzzles.h"
#include "puzzles/Templates.h"

#include <gtest/gtest.h>

namespace quadrel {
namespace {

using namespace quadrel::puzzles;

TEST(BookPuzzles, EachPageHoldsTheGivensAloneAndTheSolutionAgreesWithThem)
{
    const Layout classic = *MakeTemplate("classic");
    BookRun run;
    run.count = 3;
    run.difficulty = Difficulty::Easy;
    run.seed = 5;
    std::vector<BookPuzzle> book;
    std::string why;
    ASSERT_TRUE(MakeBookPuzzles(classic, "Classic", run, book, why)) << why;
    ASSERT_EQ(book.size(), 3u);
    for (const BookPuzzle& entry : book) {
        EXPECT_EQ(entry.name, "Classic");
        EXPECT_EQ(entry.level, "easy");
        EXPECT_GT(entry.score, 0);
        const Board& puzzle = entry.puzzle.Boards[0];
        const Board& solution = entry.solution.Boards[0];
        int givens = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                EXPECT_NE(solution.Values[x][y], 0);
                if (puzzle.Values[x][y] != 0) {
                    ++givens;
                    EXPECT_EQ(puzzle.Values[x][y], solution.Values[x][y]);
                }
            }
        EXPECT_GT(givens, 16);
        EXPECT_LT(givens, 81);
    }
    EXPECT_NE(book[0].puzzle.Boards[0].Values, book[1].puzzle.Boards[0].Values) << "each from its own seed";
}

TEST(BookPuzzles, ACancelStopsBetweenPuzzlesAndAPuzzleWithoutOneSolutionSaysWhy)
{
    const Layout classic = *MakeTemplate("classic");
    std::atomic<bool> cancel = false;
    BookRun run;
    run.count = 4;
    run.cancel = &cancel;
    run.progress = [&](int done) { cancel = done == 1; };
    std::vector<BookPuzzle> book;
    std::string why = "stale";
    EXPECT_FALSE(MakeBookPuzzles(classic, "Classic", run, book, why));
    EXPECT_EQ(why, "");
    EXPECT_EQ(book.size(), 1u);

    BookPuzzle entry;
    EXPECT_FALSE(PrepareBookPuzzle(classic, "Classic", entry, why));
    EXPECT_NE(why, "");
}

} // namespace
} // namespace quadrel
