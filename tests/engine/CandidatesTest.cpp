#include "model/LayoutFile.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace quadrel {
namespace {

using namespace quadrel::testing;

// List and Count agree with Flags in every cell, and no board holds a value it cannot.
void ExpectListsCurrent(const Layout& layout)
{
    for (std::size_t b = 0; b < layout.Boards.size(); ++b) {
        const auto& board = layout.Boards[b];
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                const auto& cell = board.Candidates[x][y];
                std::vector<std::int32_t> expected;
                for (std::size_t k = 0; k < cell.Flags.size(); ++k)
                    if (cell.Flags[k] == 1)
                        expected.push_back(static_cast<std::int32_t>(k + 1));
                ASSERT_EQ(cell.List, expected) << b << ": " << x << ", " << y;
                ASSERT_EQ(cell.Count, static_cast<std::int32_t>(expected.size()));
                ASSERT_GE(board.Values[x][y], 0);
                ASSERT_LE(board.Values[x][y], board.SymbolCount);
            }
    }
}

TEST(SetCellValue, IgnoresValuesTheBoardCannotHold)
{
    Layout layout = MakeLayout({{KindOriginal6x6, 0, 0, 1}});
    PrepareLoadedLayout(layout);
    layout.Modified = 0;
    SetCellValue(layout, 0, 0, 0, 7);
    SetCellValue(layout, 0, 0, 0, -1);
    SetCellValue(layout, 0, 6, 0, 1);
    SetCellValue(layout, 1, 0, 0, 1);
    EXPECT_EQ(layout.Boards[0].Values[0][0], 0);
    EXPECT_EQ(layout.Modified, 0);

    SetCellValue(layout, 0, 0, 0, 6);
    EXPECT_EQ(layout.Boards[0].Values[0][0], 6);
    EXPECT_EQ(layout.Modified, 1);
}

TEST(SetCellValue, RecomputeFormKeepsValuesAndLeavesModifiedAlone)
{
    Layout layout = MakeSamurai();
    layout.Boards[2].Values[4][4] = 3;
    PrepareLoadedLayout(layout);
    layout.Modified = 0;
    const auto values = layout.Boards[2].Values;
    Recompute(layout);
    EXPECT_EQ(layout.Boards[2].Values, values);
    EXPECT_EQ(layout.Modified, 0);
    EXPECT_FALSE(Has(layout, 2, 4, 0, 3));
}

// The two copies of every shared cell hold the same value and the same labels after every
// entry, whatever is entered, in help mode and out of it.
TEST(SetCellValue, SharedCellsStayEqualAfterEveryEntry)
{
    Layout layout = MakeSamurai();
    PrepareLoadedLayout(layout);
    std::mt19937 rng(11);
    for (int entry = 0; entry < 40; ++entry) {
        layout.HelpMode = static_cast<Byte>(entry % 2);
        // Mostly shared cells: the corners of the centre board.
        const int board = static_cast<int>(rng() % 5);
        const int x = static_cast<int>(rng() % 3) + (rng() % 2 == 0 ? 0 : 6);
        const int y = static_cast<int>(rng() % 3) + (rng() % 2 == 0 ? 0 : 6);
        SetCellValue(layout, board, x, y, static_cast<int>(rng() % 10));
        ExpectListsCurrent(layout);
        for (std::size_t b = 0; b < 5; ++b)
            for (std::size_t k = 0; k < layout.Links[b].LinkedBoards.size(); ++k)
                for (int cx = 0; cx < 9; ++cx)
                    for (int cy = 0; cy < 9; ++cy) {
                        CellPos other;
                        if (!MapLinkedCell(layout.Links[b].LinkAreas[k], 9, cx, cy, other))
                            continue;
                        const auto& mine = layout.Boards[b];
                        const auto& theirs = layout.Boards[layout.Links[b].LinkedBoards[k] - 1];
                        ASSERT_EQ(mine.Values[cx][cy], theirs.Values[other.x][other.y]);
                        ASSERT_EQ(mine.Candidates[cx][cy].Flags, theirs.Candidates[other.x][other.y].Flags);
                        ASSERT_EQ(mine.Candidates[cx][cy].List, theirs.Candidates[other.x][other.y].List);
                    }
    }
}

// A pile too high to link every pair is linked one board to the next: an entry on any board
// of it still reaches every board, and so does clearing it.
TEST(SetCellValue, AnEntryReachesEveryBoardOfAPileLinkedOneToTheNext)
{
    Layout pile = MakeLayout(std::vector<BoardPlan>(40, BoardPlan{}));
    ASSERT_EQ(pile.Links[0].LinkedBoards.size(), 1u);
    PrepareLoadedLayout(pile);
    const auto holding = [&pile](int value) {
        int boards = 0;
        for (const Board& b : pile.Boards)
            boards += b.Values[4][4] == value;
        return boards;
    };
    SetCellValue(pile, 0, 4, 4, 7);
    EXPECT_EQ(holding(7), 40);
    SetCellValue(pile, 39, 4, 4, 0);
    EXPECT_EQ(holding(0), 40);
}

TEST(SetCellValue, ClearingACellBringsBackWhatOnlyItRemoved)
{
    Layout layout = MakeSamurai();
    PrepareLoadedLayout(layout);
    const std::vector<Byte> before = AllFlags(layout);
    SetCellValue(layout, 0, 7, 7, 4); // (1, 1) of the centre board
    EXPECT_FALSE(Has(layout, 2, 5, 1, 4));
    EXPECT_FALSE(Has(layout, 0, 7, 0, 4));
    SetCellValue(layout, 2, 1, 1, 0);
    EXPECT_EQ(layout.Boards[0].Values[7][7], 0);
    EXPECT_EQ(AllFlags(layout), before);
}

// An entry names the boards whose values or labels it changed, so that a caller redraws
// only those: its own board on separate boards; on the Samurai, a cell of a corner box of
// the centre board also changes the two corner boards that share the centre's row and
// column there.
TEST(SetCellValue, NamesTheBoardsItChanged)
{
    Layout separate = MakeSeparateBoards(3);
    PrepareLoadedLayout(separate);
    BoardChanges changes = SetCellValue(separate, 1, 4, 4, 7);
    EXPECT_EQ(changes.Values, std::vector<int>{1});
    EXPECT_EQ(changes.Labels, std::vector<int>{1});
    changes = SetCellValue(separate, 1, 4, 4, 7);
    EXPECT_TRUE(changes.Values.empty() && changes.Labels.empty()) << "nothing changed";

    Layout samurai = MakeSamurai();
    PrepareLoadedLayout(samurai);
    changes = SetCellValue(samurai, 0, 8, 8, 3); // (2, 2) of the centre board
    EXPECT_EQ(changes.Values, (std::vector<int>{0, 2}));
    EXPECT_EQ(changes.Labels, (std::vector<int>{0, 1, 2, 3}));
}

// A region reaching into the second board takes the value from its cells there, but not
// from the rows and columns of that board.
TEST(SetCellValue, RegionsReachAcrossBoardsAndOnlyThere)
{
    Layout layout = MakeSeparateBoards(2);
    Region region;
    for (int i = 0; i < 5; ++i)
        region.push_back({0, i, 0, 0});
    for (int i = 0; i < 4; ++i)
        region.push_back({1, i, 0, 0});
    layout.Regions = {region};
    layout.HasCustomRegions = 1;
    PrepareLoadedLayout(layout);
    SetCellValue(layout, 0, 0, 0, 7);
    EXPECT_FALSE(Has(layout, 1, 2, 0, 7));
    EXPECT_TRUE(Has(layout, 1, 5, 0, 7));
    EXPECT_TRUE(Has(layout, 1, 2, 1, 7));
    EXPECT_TRUE(Has(layout, 1, 0, 5, 7));
}

TEST(SetCellValue, WithoutStandardBoxesAValueLeavesItsBoxAlone)
{
    for (Byte noBoxes : {Byte{0}, Byte{1}}) {
        Layout layout = MakeLayout({{}});
        layout.NoStandardBoxes = noBoxes;
        PrepareLoadedLayout(layout);
        SetCellValue(layout, 0, 0, 0, 5);
        SetCellValue(layout, 0, 2, 2, 5);
        EXPECT_EQ(Has(layout, 0, 1, 1, 5), noBoxes == 1);
        EXPECT_FALSE(Has(layout, 0, 0, 4, 5));
        EXPECT_FALSE(Has(layout, 0, 4, 2, 5));
    }
}

// Layouts made in code need not keep the rules a file must: regions whose size differs
// from their boards', regions and links joining boards of different sizes, cells that
// name no board. Nothing reads or writes outside a cell's flags or a board's grids, and a
// board never receives a value above its own symbols.
TEST(SetCellValue, OddLayoutsStayInBounds)
{
    Layout layout = MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal6x6, 400, 0, 1}});
    Region mixed; // twelve cells on a 9x9 and a 6x6 board
    for (int i = 0; i < 6; ++i) {
        mixed.push_back({0, i, 8, 0});
        mixed.push_back({1, i, 5, 0});
    }
    Region stray{{-1, -1, -1, 0}, {0, 9, 0, 0}, {3, 0, 0, 0}, {0, 0, 0, 0}};
    layout.Regions = {mixed, stray};
    layout.HasCustomRegions = 1;
    // The top-left 3x3 of the 6x6 board is the same cells as the 9x9 board's corner.
    layout.Links[0].LinkedBoards.push_back(2);
    layout.Links[0].LinkAreas.push_back({7, 7, 1, 1});
    layout.Links[1].LinkedBoards.push_back(1);
    layout.Links[1].LinkAreas.push_back({1, 1, 7, 7});
    layout.HelpMode = 1;
    PrepareLoadedLayout(layout);
    const int entries[][4] = {{0, 8, 8, 9}, {0, 0, 8, 8}, {1, 5, 5, 6},
                              {0, 6, 6, 7}, {0, 7, 7, 3}, {1, 0, 5, 2}};
    for (const auto& e : entries) {
        SetCellValue(layout, e[0], e[1], e[2], e[3]);
        ExpectListsCurrent(layout);
        CheckUnits(layout);
        CheckBoards(layout);
    }
    EXPECT_EQ(layout.Boards[1].Values[2][2], 0) << "9 does not fit the 6x6 board";
    EXPECT_EQ(layout.Boards[1].Values[1][1], 3);
}

// The file reader refuses a region whose size differs from its boards'; a region across
// two boards is read and takes effect.
TEST(ReadLayoutFile, RefusesMismatchedRegionsAndKeepsRegionsAcrossBoards)
{
    Layout layout = MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal9x9, 120, 120, 1}});
    Region region;
    for (int i = 0; i < 6; ++i)
        region.push_back({0, i, i, 0x0000FF});
    for (int i = 6; i < 9; ++i)
        region.push_back({1, i, i, 0x0000FF});
    layout.Regions = {region};
    layout.HasCustomRegions = 1;

    Layout read;
    ASSERT_TRUE(ReadLayoutFileBytes(EncodeLayoutFile(layout), read).ok());
    PrepareLoadedLayout(read);
    SetCellValue(read, 0, 0, 0, 8);
    EXPECT_FALSE(Has(read, 1, 8, 8, 8));
    EXPECT_TRUE(Has(read, 1, 8, 7, 8));

    layout.Regions[0].pop_back();
    Layout refused;
    EXPECT_EQ(ReadLayoutFileBytes(EncodeLayoutFile(layout), refused).status, ReadStatus::Failed);
    EXPECT_TRUE(refused.Boards.empty());
}

} // namespace
} // namespace quadrel
