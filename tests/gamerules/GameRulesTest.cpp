#include "GameRules.h"
#include "Fixtures.h"

#include <gtest/gtest.h>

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
    HotCell hot;
    TrackPictureMouse(hot, 0, 45, 75);
    EXPECT_EQ(hot.HotCellX, 1);
    EXPECT_EQ(hot.HotCellY, 2);
    EXPECT_FALSE(AcceptsKeyEntry(layout, hot, 7));
    EXPECT_TRUE(AcceptsKeyEntry(layout, hot, 6));
    EXPECT_TRUE(MarkCandidate(layout, hot, 7, false).empty()) << "F7 on a 6x6 board";
    EXPECT_EQ(MarkCandidate(layout, hot, 6, false), std::vector<int>{0});

    // A stale hot cell on a board that is gone acts on nothing.
    hot.HotBoard = 3;
    EXPECT_FALSE(HasHotCell(layout, hot));
    EXPECT_TRUE(MarkCandidate(layout, hot, 1, true).empty());
}

TEST(GameRules, MarksFollowEveryLinkOfTheCell)
{
    Layout samurai = testing::MakeSamurai();
    HotCell hot;
    TrackPictureMouse(hot, 2, 15, 15); // the centre's (0, 0) is board 1's (6, 6)
    EXPECT_EQ(MarkCandidate(samurai, hot, 4, false), (std::vector<int>{2, 0}));
    EXPECT_EQ(samurai.Boards[0].RemovedMarks[6][6].Flags[3], 1);
    TrackPictureMouse(hot, 2, 4 * 30, 4 * 30); // the centre's middle is shared with nobody
    EXPECT_EQ(MarkCandidate(samurai, hot, 4, false), std::vector<int>{2});
}

} // namespace
} // namespace quadrel
