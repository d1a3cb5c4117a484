#include "gamerules/GameRules.h"
#include "model/LayoutFile.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <tuple>

namespace quadrel {
namespace {

TEST(GameRules, KeepOnScreenMovesLeftOrUpOnly)
{
    struct Row
    {
        ScreenPoint at, expected;
    };
    // A 116 x 105 palette on a 1600 x 1000 screen.
    // clang-format off
    const Row rows[] = {
        {{100, 100},   {100, 100}},  // fits
        {{1550, 100},  {1484, 100}}, // flush with the right edge
        {{100, 950},   {100, 895}},  // flush with the bottom
        {{1590, 990},  {1484, 895}},
        {{-50, -20},   {-50, -20}},  // never moved right or down
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(KeepOnScreen(row.at, 116, 105, 1600, 1000), row.expected) << row.at.x << "," << row.at.y;
}

TEST(GameRules, ValuesAndMarksBeyondTheBoardAreIgnored)
{
    Layout layout = testing::MakeLayout({{KindOriginal6x6, 0, 0, 1}});
    layout.ShowLabels = 1;
    CellRef hot = NoHotCell;
    TrackPictureMouse(hot, 0, 45, 75);
    EXPECT_EQ(hot.x, 1);
    EXPECT_EQ(hot.y, 2);
    EXPECT_FALSE(AcceptsKeyEntry(layout, hot, 7));
    EXPECT_TRUE(AcceptsKeyEntry(layout, hot, 6));
    EXPECT_TRUE(MarkCandidate(layout, hot, 7, false).empty()) << "F7 on a 6x6 board";
    EXPECT_EQ(MarkCandidate(layout, hot, 6, false), std::vector<int>{0});

    // A stale hot cell on a board that is gone acts on nothing.
    hot.board = 3;
    EXPECT_FALSE(HasHotCell(layout, hot));
    EXPECT_TRUE(MarkCandidate(layout, hot, 1, true).empty());
}

TEST(GameRules, MarksFollowEveryLinkOfTheCell)
{
    Layout samurai = testing::MakeSamurai();
    CellRef hot = NoHotCell;
    TrackPictureMouse(hot, 2, 15, 15); // the centre's (0, 0) is board 1's (6, 6)
    EXPECT_EQ(MarkCandidate(samurai, hot, 4, false), (std::vector<int>{2, 0}));
    EXPECT_EQ(samurai.Boards[0].RemovedMarks[6][6].Flags[3], 1);
    TrackPictureMouse(hot, 2, 4 * 30, 4 * 30); // the centre's middle is shared with nobody
    EXPECT_EQ(MarkCandidate(samurai, hot, 4, false), std::vector<int>{2});
}

TEST(GameRules, CopiesAreEveryBoardsViewOfTheCell)
{
    const Layout samurai = testing::MakeSamurai();
    EXPECT_EQ(CellAndCopies(samurai, 2, 0, 0), (std::vector<CellRef>{{2, 0, 0}, {0, 6, 6}}));
    EXPECT_EQ(CellAndCopies(samurai, 0, 6, 6), (std::vector<CellRef>{{0, 6, 6}, {2, 0, 0}}));
    EXPECT_EQ(CellAndCopies(samurai, 2, 4, 4), (std::vector<CellRef>{{2, 4, 4}}));
    EXPECT_TRUE(CellAndCopies(samurai, 2, 9, 0).empty());
    EXPECT_TRUE(CellAndCopies(samurai, 5, 0, 0).empty());
    EXPECT_EQ(CellsAndCopies(samurai, {{2, 0, 0}, {0, 6, 6}, {2, 4, 4}}),
              (std::vector<CellRef>{{2, 0, 0}, {0, 6, 6}, {2, 4, 4}}));
}

// A pile linked one board to the next: every board holds a copy of the cell.
TEST(GameRules, CopiesFollowLinksFromBoardToBoard)
{
    Layout pile = testing::MakeLayout(std::vector<testing::BoardPlan>(40, testing::BoardPlan{}));
    ASSERT_EQ(pile.Links[0].LinkedBoards.size(), 1u);
    EXPECT_EQ(CellAndCopies(pile, 20, 2, 3).size(), 40u);
    EXPECT_EQ(BoardsSharingCellsWith(pile, 0).size(), 40u);
    EXPECT_EQ(MarkSharedCells(pile, 0, 2, 3, 5, false).size(), 39u);
    EXPECT_EQ(pile.Boards[39].RemovedMarks[2][3].Flags[4], 1);
}

TEST(GameRules, ArrowsWalkTheGridAcrossSharedCells)
{
    const Layout samurai = testing::MakeSamurai(); // boards 0, 1 above, 2 centre, 3, 4 below
    struct Row
    {
        CellRef from;
        int dx, dy;
        CellRef to;
        bool moved;
    };
    // clang-format off
    const Row rows[] = {
        {{0, 4, 4}, 1, 0, {0, 5, 4}, true},    // inside a board
        {{0, 0, 0}, -1, 0, {0, 0, 0}, false},  // the surface ends
        {{0, 8, 7}, 1, 0, {2, 3, 1}, true},    // from board 1's shared corner into the centre
        {{2, 0, 0}, 0, -1, {0, 6, 5}, true},   // up out of the centre into board 1
        {{0, 7, 7}, 1, 0, {0, 8, 7}, true},    // a move inside a shared area keeps the board
        {{2, 8, 4}, 1, 0, {2, 8, 4}, false},   // the centre's right middle has nothing beyond
        {{1, -1, -1}, 1, 0, {1, 0, 0}, true},  // no hot cell: the board's first cell
    };
    // clang-format on
    for (const Row& row : rows) {
        CellRef hot = row.from;
        EXPECT_EQ(MoveHotCell(samurai, hot, row.dx, row.dy), row.moved)
            << row.from.board << ":" << row.from.x << "," << row.from.y;
        EXPECT_EQ(std::tuple(hot.board, hot.x, hot.y), std::tuple(row.to.board, row.to.x, row.to.y))
            << row.from.board << ":" << row.from.x << "," << row.from.y;
    }
}

TEST(GameRules, ChangesGoBackAndForthExactly)
{
    Layout game = testing::MakeSamurai();
    game.Boards[0].Values[1][1] = 5;
    game.Boards[0].Locked[1][1] = 1;
    EXPECT_FALSE(HasEntries(game)) << "a locked given is no entry";
    const Layout start = game;
    const GameSnapshot before = TakeSnapshot(game);
    game.Boards[2].Values[0][0] = 9; // the shared corner, as the engine copies it
    game.Boards[0].Values[6][6] = 9;
    game.Boards[4].RemovedMarks[3][3].Flags[2] = 1;
    UnlockNumbers(game);
    EXPECT_TRUE(HasEntries(game));
    const Layout after = game;
    const std::vector<CellChange> changes = ChangesSince(before, game);
    EXPECT_EQ(changes.size(), 4u);

    ApplyChanges(game, changes, false);
    EXPECT_EQ(EncodeLayoutFile(game), EncodeLayoutFile(start));
    ApplyChanges(game, changes, true);
    EXPECT_EQ(EncodeLayoutFile(game), EncodeLayoutFile(after));

    // Taken of some boards only, a snapshot sees the changes on those boards alone.
    const std::vector<int> some = {4, 0, 4};
    const GameSnapshot part = TakeSnapshot(start, &some);
    const std::vector<CellChange> seen = ChangesSince(part, after, &some);
    std::vector<std::tuple<int, int, int>> cells;
    for (const CellChange& change : seen)
        cells.emplace_back(change.board, change.x, change.y);
    EXPECT_EQ(cells, (std::vector<std::tuple<int, int, int>>{{0, 1, 1}, {0, 6, 6}, {4, 3, 3}}));

    // A snapshot of other boards than the game's now describes no change at all.
    game.Boards.pop_back();
    EXPECT_TRUE(ChangesSince(before, game).empty());
}

} // namespace
} // namespace quadrel
