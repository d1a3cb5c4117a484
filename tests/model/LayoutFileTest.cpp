/*
 * Tests the layout file format, and the loading and saving by path that are built on it. Byte
 * strings from EncodeLayoutFile are read or patched at fixed offsets with the little-endian
 * helpers below. They are then read back through a string stream into a Layout that already holds
 * another game, and the test checks the status, the message and, on failure, that the model was
 * left as it was. The path tests run ReadLayoutFile and WriteLayoutFile against real files, pipes,
 * sockets, symlinks, locks and a lowered file-size limit, each inside a fresh temporary folder.
 * The tests share nothing except these helpers and the BadFile table.
 */
#include "model/LayoutStore.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quadrel;
using quadrel::testing::MakeLayout;
using quadrel::testing::MakeSamurai;

namespace {

// Builds the value from four bytes, low byte first. Casting through Byte keeps a char above 0x7F
// from sign-extending into the upper bits, so FF FF FF FF reads as -1. The caller must make sure
// the string reaches at+4.
std::int32_t get32(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<Byte>(bytes[at + i])) << (8 * i);
    return static_cast<std::int32_t>(v);
}

// Overwrites four bytes that already exist, low byte first, as the inverse of get32. Nothing is
// appended, so the string must already reach at+4.
void put32(std::string& bytes, std::size_t at, std::int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
}

// Copies the bit pattern of the double and stores it low byte first. For example, 1.0 becomes 00
// 00 00 00 00 00 F0 3F, which is what the first test expects at offset 0.
void putDouble(std::string& bytes, std::size_t at, double d)
{
    std::uint64_t u = 0;
    std::memcpy(&u, &d, 8);
    for (int i = 0; i < 8; ++i)
        bytes[at + i] = static_cast<char>(u >> (8 * i));
}

// A baseline with one 9x9 board and one nonzero value, so the first entry of the cell grid can be
// seen in the encoding at offset 43.
Layout OneBoardGame()
{
    Layout layout = MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    layout.Boards[0].Values[0][0] = 5;
    return layout;
}

// A layout that uses every optional part of the format.
Layout RichLayout()
{
    // Two 9x9 boards and two 6x6 boards. The two 6x6 boards differ only in the last MakeLayout
    // value, and after the round trip they show BoxWidthMinus1 of 1 and 2.
    Layout layout = MakeLayout({{KindOriginal9x9, 0, 0, 1},
                                {KindOriginal9x9, 120, 120, 1},
                                {KindOriginal6x6, 400, 0, 0},
                                {KindOriginal6x6, 400, 200, 1}});
    layout.InfoPanelIncluded = 1;
    layout.InfoLeft = 500;
    layout.InfoTop = -7;
    layout.InfoTitle = "Samurai (Easy)";
    layout.InfoWebsite = "www.example.org";
    auto& b0 = layout.Boards[0];
    b0.UseSymbols = 1;
    b0.Symbols = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'};
    b0.Values[3][4] = 7;
    b0.Locked[3][4] = 1;
    b0.Borders[2][2] = {1, 0, 1, 1};
    auto& b2 = layout.Boards[2];
    b2.UseCellColors = 1;
    b2.CellColors[1][5] = 0x00C86414;
    b2.DrawBoxLines = 0;
    layout.HasCustomRegions = 1;
    Region region;
    for (int i = 0; i < 9; ++i)
        region.push_back({i < 5 ? 0 : 1, i, i < 5 ? 0 : 8, 0x008000});
    layout.Regions = {region};
    return layout;
}

// Feeds an in-memory byte string to the stream overload. The layout is taken by reference so the
// tests can inspect what a failed read left in it.
ReadResult Read(const std::string& bytes, Layout& layout)
{
    std::istringstream in(bytes);
    return ReadLayoutFile(in, layout);
}

} // namespace

TEST(LayoutFile, OneBoardGameHasTheDocumentedBytes)
{
    const std::string bytes = EncodeLayoutFile(OneBoardGame());
    // 780 is 13 header bytes (an 8-byte version, the panel flag byte and a 4-byte board count)
    // plus one 767-byte board block that has no links, symbols, colors or regions.
    ASSERT_EQ(bytes.size(), 780u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\0\0\0\0\0\0\xF0\x3F", 8));
    EXPECT_EQ(bytes[8], 0);
    // Within the block, 13 is the kind, 25 is SymbolCount and 39 is the link count. With zero
    // links the cell values start at 43, four bytes each, so 43 holds Values[0][0] = 5 and 47
    // holds the next cell.
    EXPECT_EQ(get32(bytes, 9), 1);
    EXPECT_EQ(get32(bytes, 13), 1);
    EXPECT_EQ(get32(bytes, 25), 9);
    EXPECT_EQ(bytes[29], 1);
    EXPECT_EQ(get32(bytes, 39), 0);
    EXPECT_EQ(get32(bytes, 43), 5);
    EXPECT_EQ(get32(bytes, 47), 0);
    EXPECT_EQ(bytes[448], 1); // DrawBoxLines
    EXPECT_EQ(bytes[449], 0); // UseCellColors
    // The last four bytes of a block are its region count, which is zero here.
    EXPECT_EQ(get32(bytes, 776), 0);

    Layout back;
    ASSERT_TRUE(Read(bytes, back).ok());
    ASSERT_EQ(back.Boards.size(), 1u);
    EXPECT_EQ(back.Boards[0].Values[0][0], 5);
    EXPECT_EQ(back.Boards[0].Values[1][0], 0);
    // Re-encoding what was read must reproduce every byte, so any field the reader drops or
    // replaces with a default makes this fail.
    EXPECT_EQ(EncodeLayoutFile(back), bytes);
}

TEST(LayoutFile, SamuraiLayoutHas4008BytesAndItsLinks)
{
    const std::string bytes = EncodeLayoutFile(MakeSamurai());
    // 4008 = 13 + 5 * 767 + 8 * 20. Each outer board has one 20-byte link to the centre board, and
    // board 3 has four links, one to each outer board.
    ASSERT_EQ(bytes.size(), 4008u);
    Layout back;
    ASSERT_TRUE(Read(bytes, back).ok());
    // Each link flattens to five int32s: the linked board (numbered from 1), then FirstX, FirstY,
    // OtherFirstX and OtherFirstY. For example, board 1's area from (7,7) matches board 3's area
    // from (1,1).
    const std::vector<std::vector<std::int32_t>> expected = {
        {3, 7, 7, 1, 1},
        {3, 1, 7, 7, 1},
        {1, 1, 1, 7, 7, 2, 7, 1, 1, 7, 4, 1, 7, 7, 1, 5, 7, 7, 1, 1},
        {3, 7, 1, 1, 7},
        {3, 1, 1, 7, 7}};
    const std::vector<BoardPosition> positions = {{0, 0}, {240, 0}, {120, 120}, {0, 240}, {240, 240}};
    for (std::size_t b = 0; b < 5; ++b) {
        std::vector<std::int32_t> flat;
        const auto& links = back.Links[b];
        for (std::size_t k = 0; k < links.LinkedBoards.size(); ++k) {
            const SharedArea& a = links.LinkAreas[k];
            flat.insert(flat.end(),
                        {links.LinkedBoards[k], a.FirstX, a.FirstY, a.OtherFirstX, a.OtherFirstY});
        }
        EXPECT_EQ(flat, expected[b]) << "board " << b + 1;
        EXPECT_EQ(back.BoardPositions[b].PosX, positions[b].PosX);
        EXPECT_EQ(back.BoardPositions[b].PosY, positions[b].PosY);
    }
    EXPECT_EQ(EncodeLayoutFile(back), bytes);
}

TEST(LayoutFile, EveryOptionalPartRoundTrips)
{
    const Layout rich = RichLayout();
    const std::string bytes = EncodeLayoutFile(rich);
    // BoardCount follows the 315-byte panel block.
    EXPECT_EQ(get32(bytes, 324), 4);
    // The title is stored as a length byte at 17 with its characters from 18 on. The unused rest
    // of the field is written as zeros.
    EXPECT_EQ(bytes[17], 14); // title length
    EXPECT_EQ(bytes.substr(18, 14), "Samurai (Easy)");
    EXPECT_EQ(bytes[18 + 14], 0); // zeroed tail

    Layout back;
    ASSERT_TRUE(Read(bytes, back).ok());
    EXPECT_EQ(back.InfoPanelIncluded, 1);
    EXPECT_EQ(back.InfoLeft, 500);
    EXPECT_EQ(back.InfoTop, -7);
    EXPECT_EQ(back.InfoTitle, "Samurai (Easy)");
    EXPECT_EQ(back.InfoWebsite, "www.example.org");
    EXPECT_EQ(back.Boards[0].Symbols, rich.Boards[0].Symbols);
    EXPECT_EQ(back.Boards[0].Locked[3][4], 1);
    EXPECT_EQ(back.Boards[0].Borders[2][2], (std::array<Byte, 4>{1, 0, 1, 1}));
    EXPECT_EQ(back.Boards[2].CellColors[1][5], 0x00C86414);
    // Once UseCellColors is on, a cell that was never given a color reads back as 0xFFFFFF.
    EXPECT_EQ(back.Boards[2].CellColors[0][0], 0xFFFFFF);
    EXPECT_EQ(back.Boards[2].DrawBoxLines, 0);
    EXPECT_EQ(back.Boards[2].Orientation, 0);
    EXPECT_EQ(back.Boards[2].BoxWidthMinus1, 1);
    EXPECT_EQ(back.Boards[3].BoxWidthMinus1, 2);
    ASSERT_EQ(back.Regions.size(), 1u);
    EXPECT_EQ(back.Regions[0][6].Board, 1);
    EXPECT_EQ(back.Regions[0][6].Y, 8);
    EXPECT_EQ(back.HasCustomRegions, 1);
    EXPECT_EQ(EncodeLayoutFile(back), bytes);
}

TEST(LayoutFile, OptionalPartsChangeTheBlockSize)
{
    // Each option adds a fixed number of bytes. Symbols add 9 (one per symbol of a 9x9 board),
    // cell colors add 324 (81 cells * 4 bytes), and the panel adds 315 whatever the title length.
    const std::size_t plain = EncodeLayoutFile(OneBoardGame()).size();
    Layout layout = OneBoardGame();
    layout.Boards[0].UseSymbols = 1;
    EXPECT_EQ(EncodeLayoutFile(layout).size(), plain + 9);
    layout.Boards[0].UseCellColors = 1;
    EXPECT_EQ(EncodeLayoutFile(layout).size(), plain + 9 + 324);
    layout.InfoPanelIncluded = 1;
    layout.InfoTitle = std::string(50, 'T');
    const std::string bytes = EncodeLayoutFile(layout);
    EXPECT_EQ(bytes.size(), plain + 9 + 324 + 315);
    // 50 characters is the longest title the field holds. The TitleTooLong case below shows that
    // 51 is refused.
    EXPECT_EQ(static_cast<Byte>(bytes[17]), 50);
    EXPECT_EQ(bytes.substr(18, 50), std::string(50, 'T'));
}

TEST(LayoutFile, PanelFieldsKeepTheirValuesWhenTheFileHasNoPanel)
{
    Layout layout;
    layout.InfoPanelIncluded = 1;
    layout.InfoTitle = "Old";
    layout.InfoLeft = 3;
    // Reading a file without a panel sets InfoPanelIncluded to 0 but leaves the other panel fields
    // as they were. InfoTitle is therefore only meaningful while the flag is 1.
    ASSERT_TRUE(Read(EncodeLayoutFile(OneBoardGame()), layout).ok());
    EXPECT_EQ(layout.InfoPanelIncluded, 0);
    EXPECT_EQ(layout.InfoTitle, "Old");
    EXPECT_EQ(layout.InfoLeft, 3);
}

TEST(LayoutFile, TheLastBlocksCopyOfTheLayoutWideItemsWins)
{
    // Boards at 0,0 and 400,0 get no links, so each block is 767 bytes and block 1 ends at 13 +
    // 767.
    Layout two = MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal9x9, 400, 0, 1}});
    std::string bytes = EncodeLayoutFile(two);
    // Block 1 says "regions on, boxes off"; block 2 (the last) says both off.
    const std::size_t block1Flags = 13 + 767 - 6;
    bytes[block1Flags] = 1;
    bytes[block1Flags + 1] = 1;
    Layout back;
    ASSERT_TRUE(Read(bytes, back).ok());
    EXPECT_EQ(back.HasCustomRegions, 0);
    EXPECT_EQ(back.NoStandardBoxes, 0);

    bytes = EncodeLayoutFile(two);
    // size - 6 is the HasCustomRegions byte of the last block. Setting that byte alone turns the
    // flag on.
    bytes[bytes.size() - 6] = 1;
    ASSERT_TRUE(Read(bytes, back).ok());
    EXPECT_EQ(back.HasCustomRegions, 1);
}

TEST(LayoutFile, VersionsBelowOneAreRefusedWithoutTouchingTheModel)
{
    const std::string good = EncodeLayoutFile(OneBoardGame());
    struct Case
    {
        double version;
        bool accepted;
    };
    // Versions of 1.0 and above are read. A version below 1, a negative version and NaN are
    // refused with VersionRefused.
    const Case cases[] = {{1.0, true},
                          {2.0, true},
                          {0.5, false},
                          {-1.0, false},
                          {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const Case& c : cases) {
        std::string bytes = good;
        putDouble(bytes, 0, c.version);
        // The target starts as a modified five-board Samurai, so a refused read can be shown to
        // change neither the boards nor Modified.
        Layout layout = MakeSamurai();
        layout.Modified = 1;
        const ReadResult result = Read(bytes, layout);
        if (c.accepted) {
            EXPECT_TRUE(result.ok()) << c.version;
            EXPECT_EQ(layout.Boards.size(), 1u);
        } else {
            EXPECT_EQ(result.status, ReadStatus::VersionRefused) << c.version;
            // NaN never compares equal to itself, so for that case only isnan confirms the
            // reported version.
            EXPECT_TRUE(result.version == c.version || std::isnan(c.version));
            EXPECT_EQ(result.message, "A new version of Quadrel seems to be available.");
            EXPECT_EQ(layout.Boards.size(), 5u);
            EXPECT_EQ(layout.Modified, 1);
        }
    }
}

TEST(LayoutFile, AHigherVersionIsReadAsFarAsItGoesAndNamedWhenItFails)
{
    std::string bytes = EncodeLayoutFile(OneBoardGame());
    // A version above the known ones is not refused by itself, and a 1.0 body after it still
    // reads.
    putDouble(bytes, 0, 3.0);
    Layout layout;
    EXPECT_TRUE(Read(bytes, layout).ok());

    // The version and then nothing that reads as a layout.
    std::string rest(8, '\0');
    putDouble(rest, 0, 3.0);
    // Byte 8 = 1 announces a panel, but only seven bytes follow where 315 are needed. The failure
    // message then names version 3, and the layout keeps the single board from the previous read.
    rest += "\x01garbage";
    const ReadResult result = Read(rest, layout);
    EXPECT_EQ(result.status, ReadStatus::Failed);
    EXPECT_NE(result.message.find("format version 3, which this Quadrel does not know"), std::string::npos)
        << result.message;
    EXPECT_EQ(layout.Boards.size(), 1u);
}

TEST(LayoutFile, ZeroBoardsClearsTheLayoutWideItems)
{
    Layout layout = RichLayout();
    std::string bytes(13, '\0');
    // Thirteen bytes: version 1.0, no panel and a board count of 0. This is an accepted empty
    // file, and it empties the rich layout's boards, links and regions and clears
    // HasCustomRegions.
    putDouble(bytes, 0, 1.0);
    ASSERT_TRUE(Read(bytes, layout).ok());
    EXPECT_TRUE(layout.Boards.empty());
    EXPECT_TRUE(layout.Links.empty());
    EXPECT_TRUE(layout.Regions.empty());
    EXPECT_EQ(layout.HasCustomRegions, 0);
}

TEST(LayoutFile, EveryTruncationIsRefusedAndLeavesTheModelAlone)
{
    const std::string bytes = EncodeLayoutFile(RichLayout());
    const std::string before = EncodeLayoutFile(MakeSamurai());
    // Every proper prefix, from empty up to one byte short, must fail. The message must name
    // either an early end or a count larger than the remaining bytes, and must give a byte offset.
    // Comparing the target's encoding with the Samurai's shows that nothing from a partial read
    // reached the model.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        Layout layout = MakeSamurai();
        const ReadResult result = Read(bytes.substr(0, length), layout);
        ASSERT_EQ(result.status, ReadStatus::Failed) << "length " << length;
        const bool named = result.message.find("ends early") != std::string::npos ||
                           result.message.find("more than the rest of the file") != std::string::npos;
        ASSERT_TRUE(named) << result.message;
        ASSERT_NE(result.message.find("byte offset"), std::string::npos) << result.message;
        ASSERT_EQ(EncodeLayoutFile(layout), before);
    }
}

// One damaged-file case: a name for the test, a function that corrupts a good encoding in place,
// and a substring the message must contain.
struct BadFile
{
    const char* name;
    std::function<void(std::string&)> damage;
    const char* expected; // part of the message
};

// Offsets in a two-board file without panel: block 1 starts at 13, its first link at 43.
class LayoutFileRefuses : public ::testing::TestWithParam<BadFile>
{};

TEST_P(LayoutFileRefuses, WithAMessageAndNoChange)
{
    // The two 9x9 boards are 120 apart and overlap, so each block carries one 20-byte link. With
    // custom regions each block also ends in a 148-byte region list, so 2 * (767 + 20 + 148) =
    // 1870 bytes follow the header, as the HugeBoardCount message says.
    Layout base = MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal9x9, 120, 0, 1}});
    Region region;
    for (int i = 0; i < 9; ++i)
        region.push_back({0, i, 0, 0xFF});
    base.Regions = {region};
    base.HasCustomRegions = 1;
    std::string bytes = EncodeLayoutFile(base);
    GetParam().damage(bytes);
    Layout layout = MakeSamurai();
    const ReadResult result = Read(bytes, layout);
    EXPECT_EQ(result.status, ReadStatus::Failed);
    EXPECT_NE(result.message.find(GetParam().expected), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("byte offset"), std::string::npos) << result.message;
    // After every refusal the five Samurai boards are still there.
    EXPECT_EQ(layout.Boards.size(), 5u);
}

namespace {
// Offset of the last block's region list in the base file above.
std::size_t lastRegionCount(const std::string& bytes)
{
    // From the region count the layout is: +4 the cell count, +8 the first cell's board, +12 its
    // X, +16 its Y, and each later cell 16 bytes further on (Board, X, Y, color).
    return bytes.size() - (4 + 4 + 9 * 16);
}
} // namespace

// clang-format off
INSTANTIATE_TEST_SUITE_P(BadFiles, LayoutFileRefuses, ::testing::Values(
    BadFile{"NegativeBoardCount",  [](std::string& b) { put32(b, 9, -1); },          "negative number of boards (-1)"},
    BadFile{"HugeBoardCount",      [](std::string& b) { put32(b, 9, 0x7FFFFFFF); },  "holds 2,147,483,647 boards, more than the rest of the file (1,870 bytes)"},
    BadFile{"UnknownKind",         [](std::string& b) { put32(b, 13, 3); },          "unknown board kind 3"},
    BadFile{"SymbolCountZero",     [](std::string& b) { put32(b, 25, 0); },          "SymbolCount is 0"},
    BadFile{"SymbolCountOfKind",   [](std::string& b) { put32(b, 25, 6); },          "SymbolCount is 6"},
    BadFile{"CellsXDiffers",       [](std::string& b) { put32(b, 17, 8); },          "the board is 8x9"},
    BadFile{"CellsYDiffers",       [](std::string& b) { put32(b, 21, 10); },         "the board is 9x10"},
    BadFile{"NegativeLinkCount",   [](std::string& b) { put32(b, 39, -5); },         "Board 1 gives a negative number of links"},
    BadFile{"HugeLinkCount",       [](std::string& b) { put32(b, 39, 100000000); },  "more than the rest of the file"},
    BadFile{"LinkToBoardZero",     [](std::string& b) { put32(b, 43, 0); },          "names board 0"},
    BadFile{"LinkPastTheEnd",      [](std::string& b) { put32(b, 43, 3); },          "names board 3"},
    BadFile{"LinkAreaOutside",     [](std::string& b) { put32(b, 47, 10); },         "shared area outside"},
    BadFile{"LinkAreaNegative",    [](std::string& b) { put32(b, 59, -2); },         "shared area outside"},
    BadFile{"ValueTooLarge",       [](std::string& b) { put32(b, 63 + 40, 10); },    "Board 1: cell (1, 1) holds 10, outside 0..9 (byte offset 103)"},
    BadFile{"ValueNegative",       [](std::string& b) { put32(b, 63, -1); },         "Board 1: cell (0, 0) holds -1, outside 0..9 (byte offset 63)"},
    BadFile{"NegativeRegionCount", [](std::string& b) { put32(b, lastRegionCount(b), -1); }, "negative number of regions"},
    BadFile{"HugeRegionCount",     [](std::string& b) { put32(b, lastRegionCount(b), 1 << 30); }, "more than the rest of the file"},
    BadFile{"HugeCellCount",       [](std::string& b) { put32(b, lastRegionCount(b) + 4, 1 << 28); }, "Board 2's copy of region 1 says it holds 268,435,456 cells"},
    BadFile{"RegionOnMissingBoard",[](std::string& b) { put32(b, lastRegionCount(b) + 8, 2); }, "board index 2"},
    BadFile{"RegionCellOutside",   [](std::string& b) { put32(b, lastRegionCount(b) + 12, 9); }, "lies outside Board 1"},
    BadFile{"RegionCellNegative",  [](std::string& b) { put32(b, lastRegionCount(b) + 16, -1); }, "lies outside Board 1"},
    BadFile{"RegionCellTwice",     [](std::string& b) { put32(b, lastRegionCount(b) + 8 + 16 + 4, 0); },
            "Region 1 names the cell (0, 0) of Board 1 twice"},
    // Cell (8, 0) of the first board is cell (2, 0) of the second, which overlaps it.
    BadFile{"RegionSharedCellTwice", [](std::string& b) {
        // Region cells use board indices counted from 0, while messages count from 1. So index 1
        // here is printed as Board 2.
        put32(b, lastRegionCount(b) + 8, 1);
        put32(b, lastRegionCount(b) + 8 + 4, 2);
    }, "Region 1 names the cell (2, 0) of Board 2 and its shared copy, the cell (8, 0) of Board 1"},
    BadFile{"TitleTooLong",        [](std::string& b) {
        // Inserts a 315-byte panel in front of the board count, made of left and top (4 + 4), a
        // 51-byte title field and 256 further bytes. b[8] announces the panel, and b[17] sets a
        // title length one past the 50 characters the field holds.
        b.insert(9, std::string(4 + 4 + 51 + 256, '\0'));
        b[8] = 1;
        b[17] = 51;
    }, "InfoTitle has length 51"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });
// clang-format on

TEST(LayoutFile, RegionsMustFitTheBoardsTheyLieOn)
{
    // A six-cell region on a 9x9 board, and a nine-cell region reaching a 6x6 board: the
    // engine gives a region one candidate per cell, so neither could be played.
    Layout layout = MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal6x6, 400, 0, 1}});
    layout.HasCustomRegions = 1;
    Region shortRegion;
    for (int i = 0; i < 6; ++i)
        shortRegion.push_back({0, i, 0, 0});
    Region mixed;
    for (int i = 0; i < 9; ++i)
        mixed.push_back({i < 5 ? 0 : 1, i % 6, 1, 0});
    // The empty region is refused too. Each read goes into a fresh Layout, which must stay without
    // boards.
    for (const Region& region : {shortRegion, mixed, Region{}}) {
        layout.Regions = {region};
        Layout back;
        const ReadResult result = Read(EncodeLayoutFile(layout), back);
        EXPECT_EQ(result.status, ReadStatus::Failed);
        EXPECT_TRUE(back.Boards.empty());
    }
}

TEST(LayoutFile, LinksMustMapInsideTheLinkedBoard)
{
    Layout layout = MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal6x6, 400, 0, 1}});
    layout.Links[0].LinkedBoards = {2};
    // The area starts at (1,1) on both boards, and the reader refuses it because the area it
    // implies runs past the edge of the 6x6 board.
    layout.Links[0].LinkAreas = {{1, 1, 1, 1}};
    Layout back;
    const ReadResult result = Read(EncodeLayoutFile(layout), back);
    EXPECT_EQ(result.status, ReadStatus::Failed);
    EXPECT_NE(result.message.find("reaches outside board 2"), std::string::npos) << result.message;
}

TEST(LayoutFile, TinyFileWithHugeCountsAllocatesNothingLarge)
{
    // 13 bytes announcing two billion boards: refused from the count alone.
    std::string bytes(13, '\0');
    putDouble(bytes, 0, 1.0);
    // 2,000,000,000 boards set against zero bytes after the header.
    put32(bytes, 9, 2000000000);
    Layout layout;
    EXPECT_EQ(Read(bytes, layout).status, ReadStatus::Failed);
}

TEST(LayoutFile, BoardsUpToTheLimitAreRead)
{
    const std::string one = EncodeLayoutFile(OneBoardGame());
    // The 767-byte board block is repeated behind a header whose count is patched to exactly
    // MaxBoards (10,000, per the message) and then to one more. Reserving first avoids repeated
    // regrowth of a string of about 7.7 MB.
    const std::string block = one.substr(13);
    for (const std::size_t count : {MaxBoards, MaxBoards + 1}) {
        std::string bytes = one.substr(0, 13);
        put32(bytes, 9, static_cast<std::int32_t>(count));
        bytes.reserve(13 + block.size() * count);
        for (std::size_t i = 0; i < count; ++i)
            bytes += block;
        Layout layout;
        const ReadResult result = Read(bytes, layout);
        if (count == MaxBoards) {
            EXPECT_TRUE(result.ok()) << result.message;
            EXPECT_EQ(layout.Boards.size(), MaxBoards);
        } else {
            EXPECT_NE(result.message.find("The file holds 10,001 boards; Quadrel opens at most 10,000"),
                      std::string::npos)
                << result.message;
        }
    }
}

TEST(LayoutFilePath, WhatCannotBeReadIsRefusedWithTheFileAndTheReason)
{
    namespace fs = std::filesystem;
    const std::string dir = quadrel::testing::MakeTempDir("unreadable");
    const std::string pipe = dir + "/pipe.qd2";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string socketPath = dir + "/socket.qd2";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The zero-initialised sun_path keeps its last byte as the terminator, because strncpy copies
    // at most size - 1 bytes.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Sparse files just past the size limit, one with a version that is refused first.
    const std::string large = dir + "/large.qd2";
    const std::string newer = dir + "/newer.qd2";
    std::string header = EncodeLayoutFile(OneBoardGame());
    ASSERT_TRUE(WriteFileAtomically(large, header).ok);
    // Both files start as a full valid one-board file. The second is changed to version 0.5, which
    // is refused.
    putDouble(header, 0, 0.5);
    ASSERT_TRUE(WriteFileAtomically(newer, header).ok);
    // MaxFileBytes + 1 is 134,217,729, the size named in the expected message. resize_file extends
    // the file with a hole, not with written data.
    fs::resize_file(large, MaxFileBytes + 1);
    fs::resize_file(newer, MaxFileBytes + 1);

    struct Case
    {
        std::string path;
        ReadStatus status;
        std::string phrase;
    };
    // Each case gives a phrase its message must contain. Only Failed messages are checked for the
    // quoted path, and the VersionRefused case is checked for NewVersionMessage.
    const Case cases[] = {
        {"/nonexistent/folder/game.qd2", ReadStatus::Failed,
         "The folder \"/nonexistent/folder\" does not exist (" + std::string(std::strerror(ENOENT))},
        {dir + "/missing.qd2", ReadStatus::Failed, std::strerror(ENOENT)},
        {dir, ReadStatus::Failed, "It is a folder, not a layout file."},
        {"/dev/null", ReadStatus::Failed, "It is a device"},
        {pipe, ReadStatus::Failed, "It is a named pipe"},
        {socketPath, ReadStatus::Failed, "It is a socket"},
        // A regular file whose read fails as a failing disk's does: offset 0 of the own
        // memory is never mapped, so the read ends in EIO.
        {"/proc/self/mem", ReadStatus::Failed, std::strerror(EIO)},
        {large, ReadStatus::Failed, "134,217,729 bytes; Quadrel reads at most 134,217,728 bytes"},
        {newer, ReadStatus::VersionRefused, NewVersionMessage},
    };
    for (const Case& c : cases) {
        Layout layout = MakeSamurai();
        const ReadResult result = ReadLayoutFile(c.path, layout);
        EXPECT_EQ(result.status, c.status) << c.path << ": " << result.message;
        EXPECT_NE(result.message.find(c.phrase), std::string::npos) << result.message;
        if (c.status == ReadStatus::Failed) {
            EXPECT_NE(result.message.find("\"" + c.path + "\""), std::string::npos) << result.message;
        }
        EXPECT_EQ(layout.Boards.size(), 5u);
    }
    ::close(sock);
}

TEST(LayoutFilePath, TruncatedFileNamesTheFile)
{
    const std::string dir = quadrel::testing::MakeTempDir("truncated");
    const std::string path = dir + "/short.qd2";
    // The first 100 of the 780 bytes. The path-level reader must add the path to the stream
    // reader's "ends early" message.
    ASSERT_TRUE(WriteFileAtomically(path, EncodeLayoutFile(OneBoardGame()).substr(0, 100)).ok);
    Layout layout;
    const ReadResult result = ReadLayoutFile(path, layout);
    EXPECT_EQ(result.status, ReadStatus::Failed);
    EXPECT_NE(result.message.find(path), std::string::npos);
    EXPECT_NE(result.message.find("ends early"), std::string::npos);
}

TEST(LayoutFilePath, SaveThenOpenGivesTheSameGameAndClearsModified)
{
    const std::string dir = quadrel::testing::MakeTempDir("roundtrip");
    const std::string path = dir + "/game.qd2";
    Layout layout = RichLayout();
    layout.Modified = 1;
    ASSERT_TRUE(WriteLayoutFile(path, layout).ok);
    // A successful save clears Modified, and the folder then holds only game.qd2, so no temporary
    // file survived.
    EXPECT_EQ(layout.Modified, 0);
    Layout back;
    ASSERT_TRUE(ReadLayoutFile(path, back).ok());
    EXPECT_EQ(EncodeLayoutFile(back), EncodeLayoutFile(layout));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    // With the default ReadOptions, Candidates gets nine entries for the 9x9 board.
    EXPECT_EQ(back.Boards[0].Candidates.size(), 9u);

    // Without the label grids, everything the file holds is read all the same.
    ReadOptions lean;
    lean.labelGrids = false;
    Layout shapeOnly;
    ASSERT_TRUE(ReadLayoutFile(path, shapeOnly, lean).ok());
    EXPECT_EQ(EncodeLayoutFile(shapeOnly), EncodeLayoutFile(layout));
    EXPECT_TRUE(shapeOnly.Boards[0].Candidates.empty());
    EXPECT_TRUE(shapeOnly.Boards[0].RemovedMarks.empty());
}

TEST(LayoutFilePath, FailedSaveKeepsTheOldFileAndModified)
{
    const std::string dir = quadrel::testing::MakeTempDir("failedsave");
    const std::string path = dir + "/game.qd2";
    Layout small = OneBoardGame();
    ASSERT_TRUE(WriteLayoutFile(path, small).ok);
    const std::string before = quadrel::testing::ReadFileBytes(path);

    // A file-size limit below the new file's size makes the write fail as a full disk would.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    Layout big = MakeSamurai();
    big.Modified = 1;
    const WriteResult result = WriteLayoutFile(path, big);
    // The limit and the handler are restored right after the save, before any check runs.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find(path), std::string::npos) << result.message;
    EXPECT_EQ(big.Modified, 1);
    // The old bytes survive and the folder holds a single entry, so the partial temporary was
    // removed.
    EXPECT_EQ(quadrel::testing::ReadFileBytes(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST(LayoutFilePath, SaveIntoAMissingFolderSaysTheFolderIsMissing)
{
    Layout layout = OneBoardGame();
    layout.Modified = 1;
    // When the parent folder is missing, the message names that folder, and Modified stays 1.
    const WriteResult result = WriteLayoutFile("/nonexistent/folder/game.qd2", layout);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("/nonexistent/folder/game.qd2"), std::string::npos);
    EXPECT_NE(result.message.find("The folder \"/nonexistent/folder\" does not exist"), std::string::npos)
        << result.message;
    EXPECT_EQ(layout.Modified, 1);
}

TEST(LayoutFilePath, SaveThroughLinksReplacesTheFileTheyNameAndKeepsItsPermissions)
{
    namespace fs = std::filesystem;
    const std::string dir = quadrel::testing::MakeTempDir("links");
    fs::create_directory(dir + "/games");
    const std::string real = dir + "/games/game.qd2";
    Layout small = OneBoardGame();
    ASSERT_TRUE(WriteLayoutFile(real, small).ok);
    // The target is set to 0640, which the replaced file must keep.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("games/game.qd2", dir + "/inner.qd2");   // relative
    fs::create_symlink(dir + "/inner.qd2", dir + "/outer.qd2"); // a chain
    fs::create_symlink("games/new.qd2", dir + "/dangling.qd2"); // names a file to create

    Layout samurai = MakeSamurai();
    // The save through outer follows outer, then inner, then games/game.qd2, and the relative
    // target is resolved against the link's folder. The save through dangling creates
    // games/new.qd2.
    ASSERT_TRUE(WriteLayoutFile(dir + "/outer.qd2", samurai).ok);
    ASSERT_TRUE(WriteLayoutFile(dir + "/dangling.qd2", small).ok);

    EXPECT_TRUE(fs::is_symlink(dir + "/outer.qd2"));
    EXPECT_TRUE(fs::is_symlink(dir + "/inner.qd2"));
    EXPECT_TRUE(fs::is_symlink(dir + "/dangling.qd2"));
    EXPECT_EQ(quadrel::testing::ReadFileBytes(real), EncodeLayoutFile(samurai));
    EXPECT_EQ(quadrel::testing::ReadFileBytes(dir + "/games/new.qd2"), EncodeLayoutFile(small));
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // games must hold exactly game.qd2 and new.qd2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/games"), {}), 2); // no temporary left
}

TEST(LayoutFilePath, AFileMarkedReadOnlyIsReplacedOnlyWhenTheCallerSaysSo)
{
    namespace fs = std::filesystem;
    const std::string dir = quadrel::testing::MakeTempDir("readonly");
    const std::string path = dir + "/game.qd2";
    Layout small = OneBoardGame();
    ASSERT_TRUE(WriteLayoutFile(path, small).ok);
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // 0444. Without the option the save is refused with readOnly set, which sets this refusal
    // apart from other failures. WriteOptions{true} replaces the file, and the new file is still
    // 0444.
    fs::permissions(path, readOnly);

    Layout samurai = MakeSamurai();
    samurai.Modified = 1;
    const WriteResult refused = WriteLayoutFile(path, samurai);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.readOnly);
    EXPECT_NE(refused.message.find(path), std::string::npos);
    EXPECT_NE(refused.message.find("marked read-only"), std::string::npos) << refused.message;
    EXPECT_EQ(samurai.Modified, 1);
    EXPECT_EQ(quadrel::testing::ReadFileBytes(path), EncodeLayoutFile(small));

    const WriteResult allowed = WriteLayoutFile(path, samurai, WriteOptions{true});
    EXPECT_TRUE(allowed.ok) << allowed.message;
    EXPECT_EQ(quadrel::testing::ReadFileBytes(path), EncodeLayoutFile(samurai));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, readOnly);
}

TEST(LayoutFilePath, OnlyAFileIsReplacedByASave)
{
    const std::string dir = quadrel::testing::MakeTempDir("notafile");
    Layout layout = OneBoardGame();
    // A folder and a device are both refused, with the same phrase.
    for (const std::string& path : {dir, std::string("/dev/null")}) {
        const WriteResult result = WriteLayoutFile(path, layout);
        EXPECT_FALSE(result.ok) << path;
        EXPECT_NE(result.message.find("only a file can be replaced"), std::string::npos) << result.message;
    }
}

TEST(LayoutFilePath, ASaveRemovesWhatKilledSavesOfTheSameFileLeft)
{
    namespace fs = std::filesystem;
    const std::string dir = quadrel::testing::MakeTempDir("leftovers");
    const std::string path = dir + "/game.qd2";
    // Writes a small file under the given name and returns its path.
    const auto make = [&](const std::string& name) {
        std::ofstream(dir + "/" + name) << "part of a save";
        return dir + "/" + name;
    };
    // This is the name a save of game.qd2 removes: a leading dot, the file name, a dot and eight
    // lowercase hex digits, provided no process holds a lock on it.
    const std::string dead = make(".game.qd2.0badf00d");
    const std::string live = make(".game.qd2.1234abcd"); // a save in progress holds its lock
    const int held = ::open(live.c_str(), O_RDONLY);
    // An exclusive flock on live stands for a save still running, and the save must leave that
    // file alone.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // None of these may be removed: one belongs to another base name, one has no leading dot, one
    // uses uppercase hex, and one has seven digits.
    const std::vector<std::string> others = {
        make(".other.qd2.0badf00d"), // another file's
        make("game.qd2.0badf00d"),   // not hidden: the user's own
        make(".game.qd2.0BADF00D"),  // not the form a save makes
        make(".game.qd2.0badf00"),
    };

    Layout layout = OneBoardGame();
    ASSERT_TRUE(WriteLayoutFile(path, layout).ok);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    for (const std::string& other : others)
        EXPECT_TRUE(fs::exists(other)) << other;
    ::close(held);
    ASSERT_TRUE(WriteLayoutFile(path, layout).ok);
    // Once close has released the lock, the next save removes the file.
    EXPECT_FALSE(fs::exists(live)) << "its writer is gone";
}

TEST(LayoutFilePath, NamesAsLongAsTheFolderTakesAreSavedAndRead)
{
    namespace fs = std::filesystem;
    const std::string dir = quadrel::testing::MakeTempDir("longnames");
    const std::string euro = "\xe2\x82\xac"; // cut nowhere inside a character
    // The names are 246, 254 and 255 bytes long. With a dot in front and a dot plus eight hex
    // digits behind, even the 246-byte name would need 256 bytes, past the usual 255-byte limit on
    // a file name. The 255-byte euro name ends in multibyte characters, and the last name is not
    // valid UTF-8.
    for (const std::string& name :
         {std::string(246, 'a'), std::string(250, 'b') + ".qd2", std::string(255, 'c'),
          std::string(240, 'd') + euro + euro + euro + euro + euro, std::string("caf\xe9 \xff.qd2")}) {
        const std::string path = dir + "/" + name;
        Layout layout = OneBoardGame();
        const WriteResult written = WriteLayoutFile(path, layout);
        ASSERT_TRUE(written.ok) << name.size() << ": " << written.message;
        // The second save replaces a file that already exists, which differs from creating it.
        ASSERT_TRUE(WriteLayoutFile(path, layout).ok) << "replacing it too";
        Layout back;
        ASSERT_TRUE(ReadLayoutFile(path, back).ok()) << name.size();
        EXPECT_EQ(EncodeLayoutFile(back), EncodeLayoutFile(layout));
        fs::remove(path);
        // An empty folder after removing the file shows that neither save left a temporary behind.
        EXPECT_TRUE(fs::is_empty(dir)) << "no temporary left beside " << name.size() << " bytes";
    }
}
