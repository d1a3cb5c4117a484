#include "Engine.h"
#include "Fixtures.h"

#include <gtest/gtest.h>

namespace quadrel {
namespace {

using testing::MakeLayout;
using testing::MakeSamurai;

TEST(BuildUnits, CountsBoardsRowsColumnsAndBoxes)
{
    Layout samurai = MakeSamurai();
    BuildUnits(samurai);
    EXPECT_EQ(samurai.UnitTable.size(), 135u);
    for (const Unit& unit : samurai.UnitTable) {
        ASSERT_EQ(unit.size(), 9u);
        EXPECT_EQ(unit.front().UnitSize, 9);
    }
    samurai.NoStandardBoxes = 1;
    BuildUnits(samurai);
    EXPECT_EQ(samurai.UnitTable.size(), 90u);
}

TEST(BuildUnits, SixBySixBoxOrder)
{
    Layout layout = MakeLayout({{KindOriginal6x6, 0, 0, 1}});
    BuildUnits(layout);
    ASSERT_EQ(layout.UnitTable.size(), 18u);
    const Unit& box = layout.UnitTable[12];
    const std::vector<CellPos> expected{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    ASSERT_EQ(box.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((CellPos{box[i].X, box[i].Y}), expected[i]) << i;
        EXPECT_EQ(box[i].UnitKind, UnitBox);
        EXPECT_EQ(box[i].Cell, &layout.Boards[0].Candidates[box[i].X][box[i].Y]);
    }
}

} // namespace
} // namespace quadrel
