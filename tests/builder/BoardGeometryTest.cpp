/*
 * Tests the builder's board geometry, mostly on 9x9 boards that are 180 pixels a side, 20 a cell,
 * placed at chosen pixel positions. BoardsAt places the boards and runs ComputeBoardLinks, so each
 * such test starts from linked boards. The link tests read those links back in order, and later
 * tests rely on them to find twin cells, copy cells and keep region slots single. Other cases
 * cover grid snapping, the shown-surface map, the spot for a new board, deleting a board and file
 * mapping against the shared Samurai fixture.
 */
#include "builder/BoardGeometry.h"

#include "model/LayoutFile.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace quadrel::builder {
namespace {

struct Link
{
    int board; // 1-based
    // The first corner of the shared area on each of the two boards, counted from 1 as the tables
    // show.
    SharedArea area;
};

bool operator==(const SharedArea& a, const SharedArea& b)
{
    return a.FirstX == b.FirstX && a.FirstY == b.FirstY && a.OtherFirstX == b.OtherFirstX &&
           a.OtherFirstY == b.OtherFirstY;
}

BuilderLayout BoardsAt(const std::vector<PixelPos>& positions, int size = 9)
{
    BuilderLayout layout;
    for (const PixelPos& p : positions) {
        layout.Boards.push_back(MakeBoard(size, size, size, size == 9 ? 1 : 2, 1, 1, 0));
        layout.Boards.back().PosX = p.left;
        layout.Boards.back().PosY = p.top;
    }
    ComputeBoardLinks(layout);
    return layout;
}

// board is a 0-based index, while the links it returns name boards counted from 1.
std::vector<Link> LinksOf(const BuilderLayout& layout, int board)
{
    std::vector<Link> links;
    const auto& g = layout.Links.at(static_cast<std::size_t>(board));
    for (std::size_t k = 0; k < g.LinkedBoards.size(); ++k)
        links.push_back({g.LinkedBoards[k], g.LinkAreas[k]});
    return links;
}

void ExpectLinks(const std::vector<Link>& actual, const std::vector<Link>& expected, const std::string& where)
{
    // A fatal assertion leaves only this helper, so on a count mismatch the caller still goes on
    // to the next board. Links are compared in stored order.
    ASSERT_EQ(actual.size(), expected.size()) << where;
    for (std::size_t k = 0; k < actual.size(); ++k) {
        EXPECT_EQ(actual[k].board, expected[k].board) << where << " link " << k;
        EXPECT_TRUE(actual[k].area == expected[k].area) << where << " link " << k;
    }
}

struct LinkCase
{
    const char* name;
    std::vector<PixelPos> positions;
    std::vector<std::vector<Link>> links; // per board
};

// clang-format off
const LinkCase LinkCases[] = {
    {"same spot",         {{0, 0}, {0, 0}},     {{{2, {1, 1, 1, 1}}}, {{1, {1, 1, 1, 1}}}}},
    {"touching at 180",   {{0, 0}, {180, 0}},   {{}, {}}},
    {"160 apart",         {{0, 0}, {160, 0}},   {{{2, {9, 1, 1, 1}}}, {{1, {1, 1, 9, 1}}}}},
    {"160 apart, above",  {{0, 160}, {0, 0}},   {{{2, {1, 1, 1, 9}}}, {{1, {1, 9, 1, 1}}}}},
    {"six cells diagonal",{{0, 0}, {120, 120}}, {{{2, {7, 7, 1, 1}}}, {{1, {1, 1, 7, 7}}}}},
    {"only columns shared",{{0, 0}, {60, 180}}, {{}, {}}},
    {"at the int32 ends", {{INT32_MAX - 5, INT32_MIN}, {INT32_MIN, INT32_MAX}}, {{}, {}}},
};
// clang-format on

TEST(ComputeBoardLinksTest, TableOfArrangements)
{
    // Positions are in pixels at 20 a cell. At 160 apart, board 1's ninth column is board 2's
    // first. At 120 diagonally, the boards share the box that starts at board 1's (7, 7). At 180
    // apart in either direction the boards only touch, and no link is made.
    for (const LinkCase& c : LinkCases) {
        const BuilderLayout layout = BoardsAt(c.positions);
        for (std::size_t b = 0; b < c.links.size(); ++b)
            ExpectLinks(LinksOf(layout, static_cast<int>(b)), c.links[b],
                        std::string(c.name) + ", board " + std::to_string(b + 1));
    }
}

TEST(ComputeBoardLinksTest, FiveBoardsLinkTheCentreToEachCornerOnly)
{
    const BuilderLayout layout = BoardsAt({{0, 0}, {240, 0}, {120, 120}, {0, 240}, {240, 240}});
    // The corners lie at 240 pixels (12 cells) and the centre at 120 (6 cells). So the centre's
    // first columns and rows are corner 1's seventh on, giving {1, 1, 7, 7}, and the centre's
    // seventh column is corner 2's first.
    ExpectLinks(LinksOf(layout, 2),
                {{1, {1, 1, 7, 7}}, {2, {7, 1, 1, 7}}, {4, {1, 7, 7, 1}}, {5, {7, 7, 1, 1}}}, "centre");
    // Each corner shares one box with the centre and nothing with another corner; the
    // shared fixture holds the links as the player expects them.
    const Layout samurai = testing::MakeSamurai();
    // Indexes 0, 1, 3 and 4 skip the centre at index 2. Each corner's one link names it as board
    // 3.
    for (int corner : {0, 1, 3, 4}) {
        const auto links = LinksOf(layout, corner);
        ASSERT_EQ(links.size(), 1u);
        EXPECT_EQ(links[0].board, 3);
        EXPECT_TRUE(links[0].area == samurai.Links[static_cast<std::size_t>(corner)].LinkAreas[0]);
    }
}

TEST(ComputeBoardLinksTest, BoardsOfDifferentSizesAreNotLinked)
{
    BuilderLayout layout = BoardsAt({{0, 0}});
    // Added without a position, and the links are recomputed. Neither board gets a link.
    layout.Boards.push_back(MakeBoard(6, 6, 6, KindOriginal6x6, 1, 1, 0));
    ComputeBoardLinks(layout);
    EXPECT_TRUE(layout.Links[0].LinkedBoards.empty());
    EXPECT_TRUE(layout.Links[1].LinkedBoards.empty());
}

TEST(SnapToGridTest, TakesTheNearestLineOnTheSurface)
{
    struct Case
    {
        // visible and expected are screen points, and h and v are the scroll amounts. The surface
        // point (visible plus scroll) goes to the nearest multiple of 20, and the scroll is taken
        // off again: (47, 95) scrolled by (30, 50) is (77, 145), which snaps to (80, 140) and
        // shows at (50, 90).
        PixelPos visible;
        int h, v;
        PixelPos expected;
    };
    // clang-format off
    const Case cases[] = {
        {{47, 95},  0,  0,  {40, 100}},
        {{58, 78},  0,  0,  {60, 80}},  // two pixels short of the line
        {{49, 50},  0,  0,  {40, 60}},  // halfway rounds up
        {{47, 95},  30, 50, {50, 90}},  // surface (77, 145) -> (80, 140)
        {{40, 80},  0,  0,  {40, 80}},
        {{9, 11},   0,  0,  {0, 20}},
        {{0, 0},    13, 7,  {7, -7}},   // surface (13, 7) -> (20, 0)
        {{-11, -9}, 0,  0,  {-20, 0}},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(SnapToGrid(c.visible, c.h, c.v), c.expected)
            << c.visible.left << "," << c.visible.top << " scrolled " << c.h << "," << c.v;
}

TEST(SurfaceMapTest, EveryBoardIsShownFromTheOriginOnWithLongStretchesShortened)
{
    struct Case
    {
        std::vector<std::int32_t> stored;
        std::vector<int> shown;
    };
    constexpr int Far = 2000 + 180; // a board, then a stretch shortened to 2000 pixels
    // clang-format off
    const Case cases[] = {
        {{0, 400, 120},                   {0, 400, 120}},  // as stored
        {{-37, 200},                      {0, 237}},       // left of the origin: all shift
        {{-5000, 0},                      {0, Far}},
        {{0, 2'000'000'000},              {0, Far}},
        {{0, 2180},                       {0, 2180}},      // a 2000-pixel stretch is kept
        {{0, 2200},                       {0, 2180}},
        {{3000},                          {2000}},         // the stretch from the origin too
        {{INT32_MIN, INT32_MAX},          {0, Far + 2000}},
        {{1'000'000'000, 1'000'000'100},  {2000, 2100}},   // near boards keep their distance
    };
    // clang-format on
    for (const Case& c : cases) {
        // The same along both axes: x as given, y as given.
        std::vector<PixelPos> at;
        for (std::int32_t v : c.stored)
            at.push_back({v, v});
        // Stretches longer than 2000 pixels shrink to 2000, and the stored origin counts as a
        // point of its own. With boards at INT32_MIN and INT32_MAX, the stretch from the first
        // board's far edge to 0 and the stretch from 0 to the second board each become 2000, so
        // the second board shows at 180 + 2000 + 2000.
        const BuilderLayout layout = BoardsAt(at);
        const SurfaceMap map = FitSurfaceMap(layout);
        for (std::size_t i = 0; i < c.stored.size(); ++i) {
            const PixelPos shown = map.Shown(layout.Boards[i]);
            EXPECT_EQ(shown, (PixelPos{c.shown[i], c.shown[i]})) << c.stored[i];
            EXPECT_EQ(map.Stored(shown), at[i]) << c.stored[i];
        }
        // The length ends at the last board's far edge, 180 past its shown position.
        EXPECT_EQ(map.x.Length(), *std::max_element(c.shown.begin(), c.shown.end()) + 180);
    }
}

TEST(SurfaceMapTest, ADropIsMeasuredFromTheBoardsBeforeIt)
{
    // The first board covers 0, so the one long stretch runs from its far edge at stored 80 to
    // 1'000'000'000 and becomes 2000. The far board therefore shows at 180 + 2000.
    const SurfaceMap map = FitSurfaceMap(BoardsAt({{-100, 0}, {1'000'000'000, 0}}));
    EXPECT_EQ(map.x.Shown(1'000'000'000), 2180);
    // Shown 0 is the first board's corner, and near it Stored shifts by that board's offset: 1000
    // gives 900, and -50, left of the surface, gives -150.
    EXPECT_EQ(map.x.Stored(0), -100);
    EXPECT_EQ(map.x.Stored(1000), 900);           // in the shortened stretch: beside the first
    EXPECT_EQ(map.x.Stored(2200), 1'000'000'020); // on the far board's side
    EXPECT_EQ(map.x.Stored(-50), -150);
}

TEST(SurfaceMapTest, ThousandsOfFarBoardsStayInOrderOnABoundedSurface)
{
    BuilderLayout layout;
    // Ten thousand boards, far apart on both axes. Both lengths must still stay within
    // MaxShownLength.
    for (int i = -5000; i < 5000; ++i) {
        layout.Boards.push_back(MakeBoard(9, 9, 9, KindOriginal9x9, 1, 1, 0));
        layout.Boards.back().PosX = i * 400'000;
        layout.Boards.back().PosY = (i % 7) * 300'000'000;
    }
    const SurfaceMap map = FitSurfaceMap(layout);
    EXPECT_LE(map.x.Length(), MaxShownLength);
    EXPECT_LE(map.y.Length(), MaxShownLength);
    for (std::size_t i = 0; i + 1 < layout.Boards.size(); ++i) {
        const PixelPos a = map.Shown(layout.Boards[i]);
        const PixelPos b = map.Shown(layout.Boards[i + 1]);
        ASSERT_GE(a.left, 0);
        ASSERT_GE(a.top, 0);
        ASSERT_GT(b.left, a.left + 180) << i; // apart in the file, apart on the surface
        ASSERT_EQ(map.Stored(a), (PixelPos{layout.Boards[i].PosX, layout.Boards[i].PosY}));
    }
}

TEST(FreeSpotTest, NewBoardsGoBesideTheLastWithoutCoveringAnother)
{
    struct Case
    {
        std::vector<PixelPos> boards;
        PixelPos expected;
    };
    // clang-format off
    const Case cases[] = {
        {{},                                  {0, 0}},
        {{{0, 0}},                            {200, 0}},   // right of the last, one cell apart
        {{{0, 0}, {400, 0}},                  {600, 0}},
        {{{200, 0}, {0, 0}},                  {0, 200}},   // right of the last is taken: below it
        {{{200, 0}, {0, 200}, {0, 0}},        {400, 0}},   // both taken: the first free place
        {{{0, 0}, {0, 0}},                    {200, 0}},
        {{{30, 50}},                          {230, 50}},  // off the grid stays in step with it
    };
    // clang-format on
    for (const Case& c : cases) {
        const BuilderLayout layout = BoardsAt(c.boards);
        // The new board is 180 x 180 and goes 200 pixels (a board plus one cell) from the last
        // board. At (30, 50) it lands at (230, 50) rather than snapping to the grid.
        EXPECT_EQ(FreeSpotForNewBoard(layout, 180, 180), c.expected) << c.boards.size() << " boards";
    }
    // Thirty adds in a row never stack two boards.
    BuilderLayout many;
    // Each spot is checked against every earlier corner before a board is added there, so the
    // search also has to step past boards it placed itself.
    for (int i = 0; i < 30; ++i) {
        const PixelPos at = FreeSpotForNewBoard(many, 180, 180);
        for (const PlacedBoard& b : many.Boards)
            ASSERT_FALSE(b.PosX == at.left && b.PosY == at.top) << i;
        many.Boards.push_back(MakeBoard(9, 9, 9, KindOriginal9x9, 1, 1, 0));
        many.Boards.back().PosX = at.left;
        many.Boards.back().PosY = at.top;
    }
}

TEST(TwinCellTest, FindsTheSameSpotAndPrefersTheLastLink)
{
    const BuilderLayout pair = BoardsAt({{0, 0}, {120, 120}});
    // The boards lie six cells apart diagonally, so 0-based cells 6 to 8 of board 0 are 0 to 2 of
    // board 1. Cell (8, 8) has a twin, but x 5 or y 5 lies outside the shared box.
    EXPECT_EQ(FindTwinCell(pair, 0, 8, 8), (CellRef{1, 2, 2}));
    EXPECT_EQ(FindTwinCell(pair, 1, 0, 0), (CellRef{0, 6, 6}));
    EXPECT_FALSE(FindTwinCell(pair, 0, 5, 8));
    EXPECT_FALSE(FindTwinCell(pair, 0, 8, 5));

    // Three boards on one spot: board 1 links to 2 and 3; the last match wins.
    const BuilderLayout stack = BoardsAt({{0, 0}, {0, 0}, {0, 0}});
    // Board 0 links to boards 2 and 3 counted from 1, so its twin is on index 2. From index 2, the
    // later of its links is index 1.
    EXPECT_EQ(FindTwinCell(stack, 0, 4, 3), (CellRef{2, 4, 3}));
    EXPECT_EQ(FindTwinCell(stack, 2, 4, 3), (CellRef{1, 4, 3}));
}

TEST(TwinCellTest, CopyReachesEveryCopyWithColourAndBorders)
{
    // A pile of 40 is linked one to the next: its last board reaches the first over the
    // boards between them, and the board beside the pile through the first.
    std::vector<PixelPos> spots(40, PixelPos{0, 0});
    spots.push_back({400, 0});
    // Index 40, at 400, touches nothing. Index 41 lies three cells right of the pile, so pile x 4
    // is its x 1, with the first index of CellColors being x.
    spots.push_back({60, 0});
    BuilderLayout stack = BoardsAt(spots);
    // The last pile board links only to index 38, so the copy has to walk down the pile.
    ASSERT_EQ(stack.Links[39].LinkedBoards, (std::vector<std::int32_t>{39}));
    stack.Boards[39].CellColors[4][3] = 0x123456;
    stack.Boards[39].Borders[4][3] = {1, 0, 0, 1};
    std::vector<int> changed = CopyToTwinCells(stack, 39, 4, 3);
    std::sort(changed.begin(), changed.end());
    // Every copy but the source changes: the 39 other pile boards and index 41, named by 0-based
    // index. Index 40 keeps White.
    ASSERT_EQ(changed.size(), 40u);
    EXPECT_EQ(changed.back(), 41);
    EXPECT_EQ(stack.Boards[41].CellColors[1][3], 0x123456);
    for (int b : {0, 1}) {
        EXPECT_EQ(stack.Boards[static_cast<std::size_t>(b)].CellColors[4][3], 0x123456);
        EXPECT_EQ(stack.Boards[static_cast<std::size_t>(b)].Borders[4][3], (std::array<Byte, 4>{1, 0, 0, 1}));
    }
    EXPECT_EQ(stack.Boards[40].CellColors[4][3], White);
}

TEST(RegionTest, ColoursByNumber)
{
    // clang-format off
    const std::pair<int, std::int32_t> cases[] = {
        {1, 0x0000FF}, {2, 0x008000}, {3, 0xFF0000}, {4, 0x00FF00}, {5, 0xFFFF00},
        {6, 0x00FFFF}, {7, 0x800080}, {8, 0x008080}, {9, 0x808000}, {10, 0xFF00FF},
        {11, 0x0000FF}, {-1, 0xFFFFFF},
    };
    // clang-format on
    for (const auto& [n, color] : cases)
        EXPECT_EQ(RegionColor(n).color, color) << n;
    EXPECT_STREQ(RegionColor(2).name, "Green");
}

TEST(RegionTest, FillsNineSlotsThenRefusesAndTogglesMembersOut)
{
    BuilderLayout layout = BoardsAt({{0, 0}});
    BuilderLayout empty;
    EXPECT_FALSE(AddRegion(empty));
    ASSERT_TRUE(AddRegion(layout));
    ASSERT_EQ(layout.Regions[0].size(), 9u);
    EXPECT_EQ(FirstIncompleteRegion(layout), 0);
    // The arguments are region, board, x and y, so this fills row 0 of board 0.
    for (int x = 0; x < 9; ++x)
        RegionCellClick(layout, 0, 0, x, 0);
    EXPECT_EQ(FirstIncompleteRegion(layout), -1);
    const Region full = layout.Regions[0];
    EXPECT_EQ(FilledSlots(full), 9);
    EXPECT_EQ(RegionCellClick(layout, 0, 0, 0, 5), RegionClick::Full);
    EXPECT_EQ(layout.Regions[0].size(), 9u);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(layout.Regions[0][i].Y, full[i].Y);
    // Taking a member out empties its slot in place. Slot 4 keeps its cell and RegionColor(1)'s
    // colour, so no later slot shifts.
    EXPECT_EQ(RegionCellClick(layout, 0, 0, 3, 0), RegionClick::Removed);
    EXPECT_TRUE(IsEmptySlot(layout.Regions[0][3]));
    EXPECT_EQ(FilledSlots(layout.Regions[0]), 8);
    EXPECT_EQ(FirstIncompleteRegion(layout), 0);
    EXPECT_EQ(layout.Regions[0][4].Color, 0x0000FF);
}

TEST(RegionTest, SixSlotRegionRefusesCellsOfANineByNineBoard)
{
    // A 6x6 first board gives new regions six slots; the reader refuses such a region on a 9x9 board.
    BuilderLayout layout;
    layout.Boards.push_back(MakeBoard(6, 6, 6, KindOriginal6x6, 1, 1, 0));
    layout.Boards.push_back(MakeBoard(9, 9, 9, KindOriginal9x9, 1, 1, 0));
    layout.Boards[1].PosX = 400;
    ComputeBoardLinks(layout);
    ASSERT_TRUE(AddRegion(layout));
    ASSERT_EQ(layout.Regions[0].size(), 6u);
    // A 9x9 board's cell is refused, and nothing is filled, while the 6x6 board's cell is taken.
    EXPECT_EQ(RegionCellClick(layout, 0, 1, 0, 0), RegionClick::DoesNotFit);
    EXPECT_EQ(FilledSlots(layout.Regions[0]), 0);
    EXPECT_EQ(RegionCellClick(layout, 0, 0, 0, 0), RegionClick::Added);
}

TEST(RegionTest, DeletingRenumbersAndRecolours)
{
    BuilderLayout layout = BoardsAt({{0, 0}});
    for (int r = 0; r < 3; ++r) {
        AddRegion(layout);
        RegionCellClick(layout, r, 0, r, r);
    }
    DeleteRegion(layout, 1);
    ASSERT_EQ(layout.Regions.size(), 2u);
    // The last region moves to index 1 and takes RegionColor(2)'s colour, while region 0 keeps its
    // own.
    EXPECT_EQ(layout.Regions[1][0].X, 2);
    EXPECT_EQ(layout.Regions[1][0].Color, 0x008000);
    EXPECT_EQ(layout.Regions[0][0].Color, 0x0000FF);
}

TEST(RegionTest, SharedCellHeldUnderItsTwinIsToggledNotAddedTwice)
{
    BuilderLayout layout = BoardsAt({{0, 0}, {120, 120}});
    AddRegion(layout);
    // Cell (7, 7) of board 0 is cell (1, 1) of board 1, six cells over.
    RegionCellClick(layout, 0, 0, 7, 7);
    RegionCellClick(layout, 0, 1, 1, 1); // the same physical cell on board 2
    // The second click finds the cell already held under its twin and removes it rather than
    // adding a copy.
    for (const RegionCell& slot : layout.Regions[0])
        EXPECT_TRUE(IsEmptySlot(slot));

    // Another region holding the twin does not redirect this region's click.
    AddRegion(layout);
    // Region 1 now holds the cell under board 1. Region 0's click on board 0 is still added under
    // board 0, and clicking again removes it.
    RegionCellClick(layout, 1, 1, 1, 1);
    RegionCellClick(layout, 0, 0, 7, 7);
    EXPECT_EQ(layout.Regions[0][0].Board, 0);
    RegionCellClick(layout, 0, 0, 7, 7);
    EXPECT_TRUE(IsEmptySlot(layout.Regions[0][0]));

    // On a pile of 40 the copy the region holds is many links away.
    BuilderLayout pile = BoardsAt(std::vector<PixelPos>(40, PixelPos{0, 0}));
    AddRegion(pile);
    // Board 39 holds the cell. Board 0 reaches it only across the pile's chain of links, and its
    // click still removes it.
    RegionCellClick(pile, 0, 39, 4, 4);
    EXPECT_EQ(RegionCellClick(pile, 0, 0, 4, 4), RegionClick::Removed);
}

TEST(DeleteBoardTest, RegionSlotsFollowTheBoards)
{
    BuilderLayout layout = BoardsAt({{0, 0}, {200, 0}, {400, 0}});
    AddRegion(layout);
    RegionCellClick(layout, 0, 0, 0, 0);
    RegionCellClick(layout, 0, 1, 1, 1);
    RegionCellClick(layout, 0, 2, 2, 2);
    // Removing index 1 moves the board at 400 to index 1. The slot on the deleted board is emptied
    // with Board -1, and the slot that named old index 2 now names 1.
    DeleteBoard(layout, 1);
    ASSERT_EQ(layout.Boards.size(), 2u);
    EXPECT_EQ(layout.Boards[1].PosX, 400);
    const Region& r = layout.Regions[0];
    EXPECT_EQ(r[0].Board, 0);
    EXPECT_TRUE(IsEmptySlot(r[1]));
    EXPECT_EQ(r[1].Board, -1);
    EXPECT_EQ(r[2].Board, 1);
    EXPECT_EQ(r[2].X, 2);
}

TEST(FileMappingTest, FiveBoardsEncodeAsTheSharedSamuraiFile)
{
    BuilderLayout layout = BoardsAt({{0, 0}, {240, 0}, {120, 120}, {0, 240}, {240, 240}});
    // Five boards in the Samurai arrangement, with an empty info block, must encode byte for byte
    // as the fixture does.
    const std::string bytes = EncodeLayoutFile(ToFileLayout(layout, {}));
    EXPECT_EQ(bytes.size(), 4008u);
    EXPECT_EQ(bytes, EncodeLayoutFile(testing::MakeSamurai()));
}

TEST(FileMappingTest, GameComesBackAsItsBareLayout)
{
    Layout game = testing::MakeSamurai();
    game.Boards[0].Values[0][0] = 5;
    game.Boards[2].Locked[4][4] = 1;
    game.Boards[1].UseSymbols = 1;
    game.Boards[1].Symbols = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'};
    game.Boards[3].UseCellColors = 1;
    game.Boards[3].CellColors[2][3] = 0x00ABCDEF;
    game.InfoPanelIncluded = 1;
    game.InfoTitle = "Caf\xE9";
    game.InfoLeft = 17;

    const BuilderLayout layout = FromFileLayout(game);
    EXPECT_EQ(layout.Links[2].LinkedBoards, (std::vector<std::int32_t>{1, 2, 4, 5}));
    // The stored title is Windows-1252, and InfoFromFile gives UTF-8: byte E9 becomes C3 A9.
    const InfoBlock info = InfoFromFile(game);
    EXPECT_EQ(info.Title, "Caf\xC3\xA9");

    // Only values and locks are zeroed here, so the matching encodings show that symbols, cell
    // colours and the info panel survive the round trip.
    Layout bare = game;
    for (auto& b : bare.Boards) {
        b.Values = MakeGrid<std::int32_t>(9, 9, 0);
        b.Locked = MakeGrid<Byte>(9, 9, 0);
    }
    EXPECT_EQ(EncodeLayoutFile(ToFileLayout(layout, info)), EncodeLayoutFile(bare));
}

} // namespace
} // namespace quadrel::builder
