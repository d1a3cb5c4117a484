/*
 * Unit tests for the board and layout model. Boards come from NewBoard, and their box geometry is
 * checked through BoxShape, IsBoxLine, BoxOrigin and BoxCell. Linked boards must map each shared
 * cell there and back again. OverlapLinks, run on bare board frames, must join exactly the copies
 * of each square, as counted by NumberPhysicalCells. ClearBoards and the Windows-1252/UTF-8
 * conversion are tested last. Each test builds its own data, either directly or from the
 * MakeSamurai fixture, so no state passes between tests.
 */
#include "model/LayoutModel.h"
#include "model/PhysicalCells.h"
#include "model/Windows1252.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <tuple>

using namespace quadrel;

TEST(NewBoard, HasEveryDefault)
{
    // Every one of the 81 cells is checked: no value or lock, all nine candidate flags on with a
    // count of 9 and an empty list, no removed marks and no borders.
    const Board b = NewBoard(KindOriginal9x9, 9, 9, 9, 1);
    ASSERT_EQ(b.Values.size(), 9u);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            EXPECT_EQ(b.Values[x][y], 0);
            EXPECT_EQ(b.Locked[x][y], 0);
            EXPECT_EQ(b.Candidates[x][y].Flags, std::vector<Byte>(9, 1));
            EXPECT_TRUE(b.Candidates[x][y].List.empty());
            EXPECT_EQ(b.Candidates[x][y].Count, 9);
            EXPECT_EQ(b.RemovedMarks[x][y].Flags, std::vector<Byte>(9, 0));
            EXPECT_EQ(b.CellColors[x][y], 0xFFFFFF);
            EXPECT_EQ(b.Borders[x][y], (std::array<Byte, 4>{0, 0, 0, 0}));
        }
    EXPECT_EQ(b.DrawBoxLines, 1);
    EXPECT_EQ(b.UseCellColors, 0);
    EXPECT_EQ(b.UseSymbols, 0);
    EXPECT_EQ(b.Symbols, std::vector<Byte>(9, 0));
    EXPECT_TRUE(b.Image.empty());
}

// One expected BoxShape result, with box holding the four minus-1 fields in the order across,
// down, width, height.
struct ShapeCase
{
    std::int32_t kind;
    Byte orientation;
    BoxFields box;
};

TEST(BoxShape, FollowsKindAndOrientation)
{
    // Kind 1 gives 2 in all four fields for either orientation. Kind 2 with orientation 1 gives 2
    // boxes across and 3 down, each 3 wide and 2 tall. Orientation 0 swaps that, and orientation 7
    // gives the same as 1. Kind 3 gives all zeros.
    const ShapeCase cases[] = {
        {1, 1, {2, 2, 2, 2}}, {1, 0, {2, 2, 2, 2}}, {2, 1, {1, 2, 2, 1}},
        {2, 7, {1, 2, 2, 1}}, {2, 0, {2, 1, 1, 2}}, {3, 1, {0, 0, 0, 0}},
    };
    for (const ShapeCase& c : cases) {
        const BoxFields b = BoxShape(c.kind, c.orientation);
        EXPECT_EQ(b.BoxesAcrossMinus1, c.box.BoxesAcrossMinus1) << c.kind << "/" << int(c.orientation);
        EXPECT_EQ(b.BoxesDownMinus1, c.box.BoxesDownMinus1);
        EXPECT_EQ(b.BoxWidthMinus1, c.box.BoxWidthMinus1);
        EXPECT_EQ(b.BoxHeightMinus1, c.box.BoxHeightMinus1);
    }
}

TEST(IsBoxLine, BoxEdgesOnlyAndTheOuterEdgesOnlyWhereTheKindThickensThem)
{
    struct LineCase
    {
        std::int32_t kind;
        Byte orientation;
        bool horizontal;
        std::vector<int> lines; // the box lines among 0 .. size
    };
    const LineCase cases[] = {
        {KindOriginal9x9, 0, true, {0, 3, 6, 9}}, {KindOriginal9x9, 1, false, {0, 3, 6, 9}},
        {KindOriginal6x6, 1, true, {2, 4}}, // boxes 3 wide, 2 tall
        {KindOriginal6x6, 1, false, {3}},         {KindOriginal6x6, 0, true, {3}},
        {KindOriginal6x6, 0, false, {2, 4}},      {3, 0, true, {}},
    };
    for (const LineCase& c : cases) {
        std::vector<int> lines;
        // Scanning from -1 to 10 catches a box line reported outside the board.
        for (int k = -1; k <= 10; ++k)
            if (IsBoxLine(c.kind, c.orientation, k, c.horizontal))
                lines.push_back(k);
        EXPECT_EQ(lines, c.lines) << c.kind << "/" << int(c.orientation)
                                  << (c.horizontal ? " across" : " down");
    }
}

TEST(BoxArithmetic, OriginsAndCellsCoverEveryBoardOnce)
{
    // With orientation 1 the boxes are 3 wide and 2 tall, so cell (4, 3) lies in the box starting
    // at (3, 2). With orientation 0 they are 2 wide and 3 tall, so (4, 3) is itself a box's first
    // cell.
    EXPECT_EQ(BoxOrigin(NewBoard(2, 6, 6, 6, 1), 4, 3), (CellPos{3, 2}));
    EXPECT_EQ(BoxOrigin(NewBoard(2, 6, 6, 6, 0), 4, 3), (CellPos{4, 3}));

    for (const auto& board : {NewBoard(1, 9, 9, 9, 1), NewBoard(2, 6, 6, 6, 1), NewBoard(2, 6, 6, 6, 0)}) {
        const int w = board.BoxWidthMinus1 + 1, h = board.BoxHeightMinus1 + 1;
        std::set<std::pair<int, int>> seen;
        for (int c = 0; c <= board.BoxesAcrossMinus1; ++c)
            for (int r = 0; r <= board.BoxesDownMinus1; ++r) {
                // Each box's first cell comes from BoxCell. The insert check proves no cell lies
                // in two boxes, and the size check below proves none is left out.
                const CellPos first = BoxCell(board, c, r);
                for (int x = first.x; x < first.x + w; ++x)
                    for (int y = first.y; y < first.y + h; ++y) {
                        EXPECT_TRUE(seen.insert({x, y}).second);
                        EXPECT_EQ(BoxOrigin(board, x, y), first);
                    }
            }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(board.SymbolCount * board.SymbolCount));
    }
}

TEST(SharedArea, PairsMapEachSharedCellAndBack)
{
    const Layout layout = quadrel::testing::MakeSamurai();
    // The top-left board lists the centre board with (7, 7, 1, 1): its (6, 6) is the centre's (0, 0).
    ASSERT_EQ(layout.Links[0].LinkedBoards, std::vector<std::int32_t>{3});
    CellPos other;
    // The shared area of the top-left board starts at (6, 6), so (5, 6) is outside it and the
    // mapping fails.
    ASSERT_TRUE(MapLinkedCell(layout.Links[0].LinkAreas[0], 9, 6, 6, other));
    EXPECT_EQ(other, (CellPos{0, 0}));
    EXPECT_FALSE(MapLinkedCell(layout.Links[0].LinkAreas[0], 9, 5, 6, other));

    for (std::size_t a = 0; a < layout.Boards.size(); ++a)
        for (std::size_t j = 0; j < layout.Links[a].LinkedBoards.size(); ++j) {
            // LinkedBoards holds 1-based board numbers, hence the minus 1. The loop below expects
            // the linked board to list this one in return.
            const auto b = static_cast<std::size_t>(layout.Links[a].LinkedBoards[j] - 1);
            const auto& back = layout.Links[b];
            std::size_t k = 0;
            while (back.LinkedBoards[k] != static_cast<std::int32_t>(a + 1))
                ++k;
            int shared = 0;
            for (int x = 0; x < 9; ++x)
                for (int y = 0; y < 9; ++y) {
                    CellPos there, again;
                    if (!MapLinkedCell(layout.Links[a].LinkAreas[j], 9, x, y, there))
                        continue;
                    ++shared;
                    // Mapping a shared cell to the other board and back must give the starting
                    // cell. Every linked pair must share exactly nine cells.
                    ASSERT_TRUE(MapLinkedCell(back.LinkAreas[k], 9, there.x, there.y, again));
                    EXPECT_EQ(again, (CellPos{x, y}));
                }
            EXPECT_EQ(shared, 9);
        }
}

// Boards on the 20-unit grid, some piled on the spot of an earlier one (now and then 40 of
// them), some 6x6: two copies are one cell exactly when they cover the same square and
// their boards have the same symbols. The links must join exactly those, piles or not.
TEST(OverlapLinks, JoinTheCopiesOfEachSquareAndNoOthers)
{
    // The fixed seed makes every run draw the same 40 layouts.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        std::vector<BoardFrame> frames;
        // Between 2 and 15 draws per round. A pile draw adds 1 or 40 frames, so a round can hold
        // many more boards.
        const int boards = 2 + static_cast<int>(random() % 14);
        for (int b = 0; b < boards; ++b) {
            if (b > 0 && random() % 3 == 0) {
                // Now and then a pile too high to link every pair.
                const BoardFrame spot = frames[random() % frames.size()];
                frames.insert(frames.end(), random() % 8 == 0 ? 40 : 1, spot);
                continue;
            }
            const std::int32_t size = random() % 5 == 0 ? 6 : 9;
            const auto at = [&] {
                // Each coordinate is one of 24 whole-cell steps, shifted by -100 units, so boards
                // can start at negative positions.
                return static_cast<std::int32_t>(random() % 24) * LayoutUnitsPerCell - 100;
            };
            frames.push_back({{at(), at()}, size, size, size});
        }
        Layout layout;
        for (const BoardFrame& f : frames) {
            AddBoard(layout, f.SymbolCount == 9 ? KindOriginal9x9 : KindOriginal6x6, f.CellsX, f.CellsY,
                     f.SymbolCount, 1);
            layout.BoardPositions.push_back(f.At);
        }
        // The links come from the frames alone. Boards and positions are added above because
        // NumberPhysicalCells reads the whole layout.
        layout.Links = OverlapLinks(frames);

        // A square is keyed by symbol count and absolute cell, so a 6x6 and a 9x9 board on the
        // same spot never share cells. New keys get the next number in first-seen order, walking
        // boards, then x, then y, and two identical 9x9 boards therefore both get numbers 0 to 80.
        std::map<std::tuple<int, int, int>, int> numberOfSquare;
        std::vector<std::vector<int>> expected(frames.size());
        for (std::size_t b = 0; b < frames.size(); ++b)
            for (int x = 0; x < frames[b].CellsX; ++x)
                for (int y = 0; y < frames[b].CellsY; ++y) {
                    const auto square =
                        std::tuple(frames[b].SymbolCount, frames[b].At.PosX / LayoutUnitsPerCell + x,
                                   frames[b].At.PosY / LayoutUnitsPerCell + y);
                    const auto [it, added] =
                        numberOfSquare.emplace(square, static_cast<int>(numberOfSquare.size()));
                    expected[b].push_back(it->second);
                }
        EXPECT_EQ(NumberPhysicalCells(layout), expected) << "round " << round;
    }
}

TEST(OverlapLinks, APileOfTenThousandBoardsIsLinkedOneToTheNext)
{
    // The 10000 frames lie on one spot and are linked as a chain, each to the one before and after
    // it. That gives 9999 pairs, counted once from each side.
    std::vector<BoardFrame> pile(10000, BoardFrame{{40, 60}, 9, 9, 9});
    // Adding this board's link to board 1 and board 1's link back gives the 2 extra links in the
    // total.
    pile.push_back({{100, 60}, 9, 9, 9}); // beside it, linked to its first board only
    const std::vector<BoardLinks> links = OverlapLinks(pile);
    std::size_t total = 0;
    for (const BoardLinks& board : links)
        total += board.LinkedBoards.size();
    EXPECT_EQ(total, 2u * 9999 + 2);
    EXPECT_EQ(links[0].LinkedBoards, (std::vector<std::int32_t>{2, 10001}));
    // Index 5 is board 6, linked to its neighbours 5 and 7 in the chain.
    EXPECT_EQ(links[5].LinkedBoards, (std::vector<std::int32_t>{5, 7}));
    EXPECT_EQ(links[10000].LinkedBoards, (std::vector<std::int32_t>{1}));
}

TEST(ClearBoards, KeepsLayoutWideItemsAndDropsDerivedTables)
{
    Layout layout = quadrel::testing::MakeSamurai();
    layout.Regions = {{{0, 0, 0, 0}}};
    layout.HasCustomRegions = 1;
    layout.UnitTable.push_back({UnitCell{}});
    // The fixture's links, the regions and the custom-region flag must survive, while boards,
    // positions and the unit table are emptied.
    ClearBoards(layout);
    EXPECT_TRUE(layout.Boards.empty());
    EXPECT_TRUE(layout.BoardPositions.empty());
    EXPECT_TRUE(layout.UnitTable.empty());
    EXPECT_EQ(layout.Links.size(), 5u);
    EXPECT_EQ(layout.Regions.size(), 1u);
    EXPECT_EQ(layout.HasCustomRegions, 1);
}

TEST(Windows1252, EveryByteSurvivesTheTripThroughUtf8)
{
    std::string all;
    // Byte 0 is left out, and every other byte value is round-tripped.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = Windows1252ToUtf8(all);
    EXPECT_EQ(Utf8ToWindows1252(utf8), all);
    // A fixed sample pins down the exact UTF-8 output, not just the round trip.
    EXPECT_EQ(Windows1252ToUtf8("\x80 caf\xE9"), "\xE2\x82\xAC caf\xC3\xA9");
    // A UTF-8 character with no Windows-1252 byte comes back as a question mark.
    EXPECT_EQ(Utf8ToWindows1252("\xE4\xB8\xAD!"), "?!"); // outside the code page
}
