#include "gamerules/BoardText.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quadrel {
namespace {

// A line of size * size cells, all empty but for the given ones.
std::string Line(int size, const std::vector<std::pair<int, char>>& cells)
{
    std::string line(static_cast<std::size_t>(size * size), '.');
    for (const auto& [at, c] : cells)
        line[static_cast<std::size_t>(at)] = c;
    return line;
}

Layout Classic()
{
    return testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}});
}

// A 6x6 board that shows letters in place of digits.
Layout Letters()
{
    Layout layout = testing::MakeLayout({{KindOriginal6x6, 0, 0, 1}});
    layout.Boards[0].UseSymbols = 1;
    layout.Boards[0].Symbols = {'A', 'B', 'C', 'D', 'E', 'F'};
    return layout;
}

// The Samurai with a given 5 in board 1's corner cell that the centre board shares.
Layout SamuraiWithSharedGiven()
{
    Layout layout = testing::MakeSamurai();
    for (const CellRef& cell : CellAndCopies(layout, 0, 6, 6)) {
        layout.Boards[static_cast<std::size_t>(cell.board)].Values[cell.x][cell.y] = 5;
        layout.Boards[static_cast<std::size_t>(cell.board)].Locked[cell.x][cell.y] = 1;
    }
    return layout;
}

// A classic board with the given 4 in its first cell and the entry 2 beside it.
Layout ClassicInPlay()
{
    Layout layout = Classic();
    layout.Boards[0].Values[0][0] = 4;
    layout.Boards[0].Locked[0][0] = 1;
    layout.Boards[0].Values[1][0] = 2;
    return layout;
}

TEST(BoardText, PastedLinesAreReadOrRefusedWithTheReason)
{
    struct Row
    {
        const char* name;
        std::function<Layout()> layout;
        int board;
        std::string text;
        std::string error; // a part of the message; empty when the line fits
        bool asGivens;     // when it fits
        std::string after; // the board's line afterwards, when it fits
    };
    const std::string nineByNine = "5..3.....\n6..195...\n.98....6.\n8...6...3\n4..8.3..1\n"
                                   "7...2...6\n.6....28.\n...419..5\n....8..79\n";
    std::string plain = nineByNine;
    std::erase(plain, '\n');
    // clang-format off
    const Row rows[] = {
        {"nine lines of nine, as givens", Classic, 0, nineByNine, "", true, plain},
        {"spaces and other empty marks", Classic, 0, "1 0 - " + Line(9, {}).substr(3), "", true,
         "1" + Line(9, {}).substr(1)},
        {"short by one", Classic, 0, Line(9, {}).substr(1), "holds 80 cells, but board 1 has 81", false, ""},
        {"one too many", Classic, 0, Line(9, {}) + "1", "holds 82 cells", false, ""},
        {"a letter on a digit board", Classic, 0, Line(9, {{5, 'x'}}), "'x' for row 1, column 6", false, ""},
        {"7 on a 6x6 board", Letters, 0, Line(6, {{7, '7'}}), "'7' for row 2, column 2", false, ""},
        {"symbols and digits on a symbol board", Letters, 0, Line(6, {{0, 'C'}, {1, '6'}}), "", true,
         Line(6, {{0, 'C'}, {1, 'F'}})},
        {"agreeing with a shared given", SamuraiWithSharedGiven, 2, Line(9, {{0, '5'}, {1, '7'}}), "", true,
         Line(9, {{0, '5'}, {1, '7'}})},
        {"leaving a shared given out keeps it", SamuraiWithSharedGiven, 2, Line(9, {{1, '7'}}), "", true,
         Line(9, {{0, '5'}, {1, '7'}})},
        {"contradicting a shared cell", SamuraiWithSharedGiven, 2, Line(9, {{0, '3'}}),
         "row 1, column 1 of board 3 is shared with board 1 and holds 5", false, ""},
        {"entries among givens", ClassicInPlay, 0, Line(9, {{0, '4'}, {2, '9'}}), "", false,
         Line(9, {{0, '4'}, {2, '9'}})},
        {"contradicting a given", ClassicInPlay, 0, Line(9, {{0, '3'}}), "holds the given 4; the text has 3",
         false, ""},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Layout layout = row.layout();
        const std::string before = LayoutText(layout);
        const BoardPaste paste = PasteBoardLine(layout, row.board, row.text);
        if (!row.error.empty()) {
            EXPECT_NE(paste.error.find(row.error), std::string::npos) << paste.error;
            EXPECT_TRUE(paste.changes.empty());
            continue;
        }
        ASSERT_EQ(paste.error, "");
        EXPECT_EQ(paste.asGivens, row.asGivens);
        ApplyChanges(layout, paste.changes, true);
        EXPECT_EQ(BoardLine(layout.Boards[static_cast<std::size_t>(row.board)]), row.after);
        ApplyChanges(layout, paste.changes, false);
        EXPECT_EQ(LayoutText(layout), before) << "undo restores every board";
    }
}

TEST(BoardText, PastedValuesReachSharedCopiesAndLockOnlyAsGivens)
{
    Layout samurai = testing::MakeSamurai();
    // Board 1's cell in row 7, column 7 is the centre board's first.
    const BoardPaste givens = PasteBoardLine(samurai, 0, Line(9, {{6 * 9 + 6, '6'}}));
    ASSERT_EQ(givens.error, "");
    ApplyChanges(samurai, givens.changes, true);
    EXPECT_EQ(samurai.Boards[2].Values[0][0], 6);
    EXPECT_EQ(samurai.Boards[2].Locked[0][0], 1);

    Layout classic = ClassicInPlay();
    const BoardPaste entries = PasteBoardLine(classic, 0, Line(9, {{3, '8'}}));
    ASSERT_EQ(entries.error, "");
    ApplyChanges(classic, entries.changes, true);
    EXPECT_EQ(classic.Boards[0].Values[3][0], 8);
    EXPECT_EQ(classic.Boards[0].Locked[3][0], 0);
    EXPECT_EQ(classic.Boards[0].Values[0][0], 4) << "the given stays";
    EXPECT_EQ(classic.Boards[0].Values[1][0], 0) << "the old entry goes";
}

TEST(BoardText, LayoutTextIsOneLinePerBoardInReadingOrder)
{
    Layout layout = testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal6x6, 400, 0, 0}});
    layout.Boards[0].Values[1][0] = 3; // column 2 of row 1
    layout.Boards[0].Values[0][1] = 7; // column 1 of row 2
    layout.Boards[1].Values[5][5] = 6;
    EXPECT_EQ(LayoutText(layout), Line(9, {{1, '3'}, {9, '7'}}) + "\n" + Line(6, {{35, '6'}}) + "\n");
}

} // namespace
} // namespace quadrel
