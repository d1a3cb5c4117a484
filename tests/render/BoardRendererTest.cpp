/*
 * Checks the board renderer through its pixels. Each test builds a small layout with MakeLayout,
 * renders a board with RedrawBoard, or the whole surface with ComposeSurface, or via PaintBoard on
 * a QPainter. It then crops 30-pixel cells and classifies pixels with colour tests for dark ink,
 * entry ink, label blue and region ink. Parameterised suites cover cell backgrounds and line
 * widths, and other tests cover labels, symbols, borders, zoom, region outlines, surface
 * composition, stored colours and panel placement. The last suite checks that PaintBoard
 * reproduces the screen's picture.
 */
#include "render/BoardRenderer.h"
#include "render/FreeSpot.h"
#include "render/StoredColor.h"
#include "tests/support/Fixtures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace quadrel {
namespace {

using testing::MakeLayout;

Layout OneBoard(std::int32_t kind = KindOriginal9x9, Byte orientation = 1)
{
    // One board at the origin. Orientation 1 by default; on 6x6 boards it selects wide boxes.
    return MakeLayout({{kind, 0, 0, orientation}});
}

Board& Board0(Layout& layout)
{
    // Returns a reference, so setup code writes into the layout that is rendered afterwards.
    return layout.Boards[0];
}

void SetCandidates(Board& b, int x, int y, std::initializer_list<int> values)
{
    // Flags, List and Count are rebuilt together so the three views agree. Values are 1-based and
    // set Flags[v - 1]. An empty list is a cell with no candidates.
    auto& record = b.Candidates[x][y];
    std::fill(record.Flags.begin(), record.Flags.end(), Byte{0});
    record.List.clear();
    for (int v : values) {
        record.Flags[v - 1] = 1;
        record.List.push_back(v);
    }
    record.Count = static_cast<std::int32_t>(record.List.size());
}

QImage CellOf(const QImage& board, int x, int y)
{
    // Crops cell (x, y) at the default cell size, so it only suits pictures drawn at CellPixels.
    return board.copy(x * CellPixels, y * CellPixels, CellPixels, CellPixels);
}

bool IsDark(QRgb p)
{
    // All three channels below 80, so black text and lines count, but coloured inks and greys do
    // not.
    return qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80;
}

// The core of a value written in the entry ink, apart from the edges blended into the cell.
bool IsEntryInk(QRgb p)
{
    // Each channel must be within 29 of EntryInk, which excludes antialiased edges blended with
    // the background.
    return std::abs(qRed(p) - EntryInk.red()) < 30 && std::abs(qGreen(p) - EntryInk.green()) < 30 &&
           std::abs(qBlue(p) - EntryInk.blue()) < 30;
}

bool IsLabelBlue(QRgb p)
{
    // Blue must exceed both red and green by more than 60.
    return qBlue(p) > qRed(p) + 60 && qBlue(p) > qGreen(p) + 60;
}

int CountPixels(const QImage& image, const std::function<bool(QRgb)>& test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// --- Cell backgrounds ---------------------------------------------------------------

struct BackgroundCase
{
    const char* name;
    std::function<void(Layout&, Board&)> setup;
    // Sampled away from lines and text, so only the background shows there.
    QRgb expected;  // background of cell (1, 1), away from lines and text
    bool hasNumber; // the cell shows a value in the number font
};

// clang-format off
const BackgroundCase BackgroundCases[] = {
    {"EmptyCellIsWhite", [](Layout&, Board&) {}, qRgb(255, 255, 255), false},
    {"CellColour", [](Layout&, Board& b) {
         // Stored colours keep red in the low byte: 0x00C86414 is red 0x14, green 0x64, blue 0xC8.
         b.UseCellColors = 1; b.CellColors[1][1] = 0x00C86414; }, qRgb(0x14, 0x64, 0xC8), false},
    {"UnlockedValueOnWhite", [](Layout&, Board& b) { b.Values[1][1] = 5; },
     qRgb(255, 255, 255), true},
    {"LockedValueOnE6E6E6", [](Layout&, Board& b) {
         b.Values[1][1] = 5; b.Locked[1][1] = 1; }, qRgb(0xE6, 0xE6, 0xE6), true},
    {"LockedShadeKeepsLowChannel", [](Layout&, Board& b) {
         // The lock shade lowers green and blue by 0x19 each, from 0x64 to 0x4B and from 0xC8 to
         // 0xAF, while the low red 0x14 stays.
         b.UseCellColors = 1; b.CellColors[1][1] = 0x00C86414; b.Values[1][1] = 5; b.Locked[1][1] = 1; },
     qRgb(0x14, 0x4B, 0xAF), true},
    {"SystemColourInItsLook", [](Layout&, Board& b) {
         // A value with high byte FF is not a plain RGB colour; this one paints as F0F0F0.
         b.UseCellColors = 1; b.CellColors[1][1] = static_cast<std::int32_t>(0xFF00000Fu); },
     qRgb(0xF0, 0xF0, 0xF0), false},
    {"LockedSystemColourShadesItsLook", [](Layout&, Board& b) {
         b.UseCellColors = 1; b.CellColors[1][1] = static_cast<std::int32_t>(0xFF000005u); b.Values[1][1] = 5;
         b.Locked[1][1] = 1; }, qRgb(0xE6, 0xE6, 0xE6), true},
    {"LockedEmptyCellIsNotShaded", [](Layout&, Board& b) { b.Locked[1][1] = 1; },
     qRgb(255, 255, 255), false},
    {"HelpNoCandidateIsRedOverColour", [](Layout& l, Board& b) {
         // In help mode an empty candidate list paints the cell pure red, even over a cell colour.
         l.HelpMode = 1; b.UseCellColors = 1; b.CellColors[1][1] = 0x00C86414; SetCandidates(b, 1, 1, {}); },
     qRgb(255, 0, 0), false},
    {"HelpOneCandidateIsSilver", [](Layout& l, Board& b) {
         l.HelpMode = 1; SetCandidates(b, 1, 1, {4}); }, qRgb(0xC0, 0xC0, 0xC0), false},
    {"HelpTwoCandidatesUnchanged", [](Layout& l, Board& b) {
         l.HelpMode = 1; SetCandidates(b, 1, 1, {4, 7}); }, qRgb(255, 255, 255), false},
    {"NoCandidateWithoutHelpIsWhite", [](Layout&, Board& b) { SetCandidates(b, 1, 1, {}); },
     qRgb(255, 255, 255), false},
    {"HelpIgnoresFilledCells", [](Layout& l, Board& b) {
         // A filled cell gets no help colouring, even with an empty candidate list.
         l.HelpMode = 1; b.Values[1][1] = 2; SetCandidates(b, 1, 1, {}); }, qRgb(255, 255, 255), true},
};
// clang-format on

void PrintTo(const BackgroundCase& row, std::ostream* os)
{
    *os << row.name;
}

class Background : public ::testing::TestWithParam<BackgroundCase>
{};

TEST_P(Background, CellIsPaintedAsExpected)
{
    Layout layout = OneBoard();
    GetParam().setup(layout, Board0(layout));
    const QImage cell = CellOf(RedrawBoard(layout, 0), 1, 1);
    // Bottom-left corner area: inside the cell, below the text's baseline, off the lines.
    EXPECT_EQ(cell.pixel(4, 26), GetParam().expected);
    // The top-right area is checked too, so the colour is not confined to one corner.
    EXPECT_EQ(cell.pixel(26, 4), GetParam().expected);
    // More than 20 dark or entry-ink pixels in the inner 24x24 square counts as a drawn digit.
    EXPECT_EQ(CountPixels(cell.copy(3, 3, 24, 24), [](QRgb p) { return IsDark(p) || IsEntryInk(p); }) > 20,
              GetParam().hasNumber)
        << "the digit is drawn";
}

INSTANTIATE_TEST_SUITE_P(Renderer, Background, ::testing::ValuesIn(BackgroundCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoredColor, PickedColoursKeepTheirBytesAndStoredOnesComeBack)
{
    // Alpha is dropped and red goes to the low byte.
    EXPECT_EQ(ToStoredColor(QColor(0x14, 0x64, 0xC8, 90)), 0x00C86414);
    EXPECT_EQ(ToQColor(0x00C86414), QColor(0x14, 0x64, 0xC8));
    // A stored value with high byte FF maps to black here, as the trailing comment says.
    EXPECT_EQ(ToQColor(static_cast<std::int32_t>(0xFF000008u)), QColor(Qt::black)); // window text
}

TEST(Renderer, EntriesAreDrawnInTheirOwnInkAndGivensInBlack)
{
    Layout layout = OneBoard();
    Board0(layout).Values[0][0] = 5;
    Board0(layout).Locked[0][0] = 1;
    Board0(layout).Values[1][0] = 5;
    const QImage board = RedrawBoard(layout, 0);
    const QImage given = CellOf(board, 0, 0).copy(3, 3, 24, 24);
    const QImage entry = CellOf(board, 1, 0).copy(3, 3, 24, 24);
    // The locked given is dark and has no entry ink. The unlocked entry is all entry ink and has
    // no dark pixel, so the two inks are told apart.
    EXPECT_GT(CountPixels(given, IsDark), 20);
    EXPECT_EQ(CountPixels(given, IsEntryInk), 0);
    EXPECT_GT(CountPixels(entry, IsEntryInk), 20);
    EXPECT_EQ(CountPixels(entry, IsDark), 0);

    // Black ink gives the old look.
    const QImage plain = CellOf(RedrawBoard(layout, 0, CellPixels, Qt::black), 1, 0).copy(3, 3, 24, 24);
    EXPECT_EQ(CountPixels(plain, IsEntryInk), 0);
    EXPECT_GT(CountPixels(plain, IsDark), 20);
}

// --- Labels ---------------------------------------------------------------------------

TEST(Renderer, LabelsShowOnlyWhenSwitchedOnAndOnlyInEmptyCells)
{
    Layout layout = OneBoard();
    Board0(layout).Values[2][2] = 7;
    // With ShowLabels off, the empty cell shows no label blue. Switched on, it shows more than 30
    // blue pixels.
    const QImage hidden = RedrawBoard(layout, 0);
    EXPECT_EQ(CountPixels(CellOf(hidden, 1, 1), IsLabelBlue), 0);
    layout.ShowLabels = 1;
    const QImage board = RedrawBoard(layout, 0);
    EXPECT_GT(CountPixels(CellOf(board, 1, 1), IsLabelBlue), 30);
    EXPECT_EQ(CellOf(board, 2, 2), CellOf(hidden, 2, 2)) << "the filled cell shows its value alone";
}

TEST(Renderer, RedCellShowsNoLabelText)
{
    Layout layout = OneBoard();
    layout.ShowLabels = 1;
    layout.HelpMode = 1;
    SetCandidates(Board0(layout), 1, 1, {});
    // A red help-mode cell shows no labels, even with ShowLabels on.
    EXPECT_EQ(CountPixels(CellOf(RedrawBoard(layout, 0), 1, 1), IsLabelBlue), 0);
}

TEST(Renderer, RemovalMarkHidesLabelAsIfTheCandidateWereGone)
{
    Layout layout = OneBoard();
    layout.ShowLabels = 1;
    const QImage all = CellOf(RedrawBoard(layout, 0), 1, 1);

    // Flag index 2 marks candidate 3 as removed. The picture must equal one where 3 is simply
    // absent from the candidate list, and differ from the full one.
    Board0(layout).RemovedMarks[1][1].Flags[2] = 1;
    const QImage marked = CellOf(RedrawBoard(layout, 0), 1, 1);

    Board0(layout).RemovedMarks[1][1].Flags[2] = 0;
    SetCandidates(Board0(layout), 1, 1, {1, 2, 4, 5, 6, 7, 8, 9});
    const QImage withoutThree = CellOf(RedrawBoard(layout, 0), 1, 1);

    EXPECT_NE(marked, all);
    EXPECT_EQ(marked, withoutThree);
}

TEST(Renderer, LabelLinesSitAtTopMiddleAndBottomOf9x9AndAroundTheMiddleOf6x6)
{
    // One flag per pixel row of the cell, true where any label-blue pixel lies.
    auto rowsWithLabels = [](const QImage& cell) {
        std::vector<bool> rows;
        for (int y = 0; y < cell.height(); ++y) {
            bool any = false;
            for (int x = 0; x < cell.width(); ++x)
                any = any || IsLabelBlue(cell.pixel(x, y));
            rows.push_back(any);
        }
        return rows;
    };
    Layout nine = OneBoard();
    nine.ShowLabels = 1;
    SetCandidates(Board0(nine), 1, 1, {7});
    auto rows = rowsWithLabels(CellOf(RedrawBoard(nine, 0), 1, 1));
    // On a 9x9 board candidate 7 lies low in the cell (nothing in rows 0..14) and candidate 1 high
    // (nothing from row 12).
    EXPECT_FALSE(std::any_of(rows.begin(), rows.begin() + 15, [](bool b) { return b; }));
    EXPECT_TRUE(std::any_of(rows.begin() + 20, rows.end(), [](bool b) { return b; }));

    SetCandidates(Board0(nine), 1, 1, {1});
    rows = rowsWithLabels(CellOf(RedrawBoard(nine, 0), 1, 1));
    EXPECT_TRUE(std::any_of(rows.begin(), rows.begin() + 10, [](bool b) { return b; }));
    EXPECT_FALSE(std::any_of(rows.begin() + 12, rows.end(), [](bool b) { return b; }));

    Layout six = OneBoard(KindOriginal6x6);
    six.ShowLabels = 1;
    SetCandidates(Board0(six), 1, 1, {1});
    rows = rowsWithLabels(CellOf(RedrawBoard(six, 0), 1, 1));
    // On a 6x6 board candidate 1 sits in rows 5..14 and candidate 5 in rows 15..25. The two label
    // lines thus lie around the middle.
    EXPECT_TRUE(std::any_of(rows.begin() + 5, rows.begin() + 15, [](bool b) { return b; }));
    EXPECT_FALSE(std::any_of(rows.begin() + 15, rows.end(), [](bool b) { return b; }));
    SetCandidates(Board0(six), 1, 1, {5});
    rows = rowsWithLabels(CellOf(RedrawBoard(six, 0), 1, 1));
    EXPECT_FALSE(std::any_of(rows.begin(), rows.begin() + 15, [](bool b) { return b; }));
    EXPECT_TRUE(std::any_of(rows.begin() + 15, rows.begin() + 26, [](bool b) { return b; }));
}

// --- Symbols --------------------------------------------------------------------------

void UseSymbols(Board& b, const char* symbols)
{
    b.UseSymbols = 1;
    // Copies SymbolCount characters, so symbols must be at least that long.
    b.Symbols.assign(symbols, symbols + b.SymbolCount);
}

TEST(Renderer, SymbolsReplaceDigitsOnValuesAndLabels)
{
    // Value 3 with the letters A..I looks like value 1 of a board whose first symbol is C.
    Layout letters = OneBoard();
    UseSymbols(Board0(letters), "ABCDEFGHI");
    Board0(letters).Values[0][0] = 3;
    Layout firstIsC = OneBoard();
    // The first symbol is C, so value 1 here should draw exactly like value 3 with A..I.
    UseSymbols(Board0(firstIsC), "CBCDEFGHI");
    Board0(firstIsC).Values[0][0] = 1;
    Layout digits = OneBoard();
    Board0(digits).Values[0][0] = 3;
    EXPECT_EQ(CellOf(RedrawBoard(letters, 0), 0, 0), CellOf(RedrawBoard(firstIsC, 0), 0, 0));
    EXPECT_NE(CellOf(RedrawBoard(letters, 0), 0, 0), CellOf(RedrawBoard(digits, 0), 0, 0));

    // Labels 1 and 2 read "A B": the absent 3 leaves a space, whatever its symbol.
    Layout labels = OneBoard();
    labels.ShowLabels = 1;
    UseSymbols(Board0(labels), "ABCDEFGHI");
    SetCandidates(Board0(labels), 1, 1, {1, 2});
    Layout otherThird = OneBoard();
    otherThird.ShowLabels = 1;
    // Only the third symbol differs. Since candidate 3 is absent, the label pictures must match.
    UseSymbols(Board0(otherThird), "ABXDEFGHI");
    SetCandidates(Board0(otherThird), 1, 1, {1, 2});
    Layout digitLabels = OneBoard();
    digitLabels.ShowLabels = 1;
    SetCandidates(Board0(digitLabels), 1, 1, {1, 2});
    EXPECT_EQ(CellOf(RedrawBoard(labels, 0), 1, 1), CellOf(RedrawBoard(otherThird, 0), 1, 1));
    EXPECT_NE(CellOf(RedrawBoard(labels, 0), 1, 1), CellOf(RedrawBoard(digitLabels, 0), 1, 1));
}

// --- Lines ----------------------------------------------------------------------------

// Black pixels across the line at grid position c, measured halfway along a cell so that
// no crossing line interferes.
int LineWidth(const QImage& image, int c, bool horizontal)
{
    int n = 0;
    for (int d = -4; d <= 4; ++d) {
        // Nine pixels centred on the grid line, read at 1.5 cells along (45 pixels at 30-pixel
        // cells). Positions outside the width are skipped, and the width bounds the height too
        // because boards are square.
        const int across = c * CellPixels + d;
        const int along = CellPixels + CellPixels / 2;
        if (across < 0 || across >= image.width())
            continue;
        n += IsDark(horizontal ? image.pixel(along, across) : image.pixel(across, along)) ? 1 : 0;
    }
    return n;
}

struct LineCase
{
    const char* name;
    std::int32_t kind;
    Byte orientation;
    Byte boxLines;
    // One expected width per grid line from 0 to the board's size, for example 10 entries on a 9x9
    // board.
    std::vector<int> horizontal; // width at c = 0 .. size
    std::vector<int> vertical;
};

// Edges: a 4-pixel line at 0 shows half of itself; the 2-pixel frame covers the same two
// pixels; without either only the thin line at 0 is inside the picture.
// clang-format off
const LineCase LineCases[] = {
    {"Box9x9",        1, 1, 1, {2, 1, 1, 4, 1, 1, 4, 1, 1, 2}, {2, 1, 1, 4, 1, 1, 4, 1, 1, 2}},
    {"Thin9x9",       1, 1, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
    {"Box6x6Wide",    2, 1, 1, {2, 1, 4, 1, 4, 1, 2},          {2, 1, 1, 4, 1, 1, 2}},
    {"Box6x6Tall",    2, 0, 1, {2, 1, 1, 4, 1, 1, 2},          {2, 1, 4, 1, 4, 1, 2}},
    {"Thin6x6Framed", 2, 1, 0, {2, 1, 1, 1, 1, 1, 2},          {2, 1, 1, 1, 1, 1, 2}},
};
// clang-format on

void PrintTo(const LineCase& row, std::ostream* os)
{
    *os << row.name;
}

class Lines : public ::testing::TestWithParam<LineCase>
{};

TEST_P(Lines, ThickAndThinWhereTheBoxesAre)
{
    const LineCase& row = GetParam();
    Layout layout = OneBoard(row.kind, row.orientation);
    Board0(layout).DrawBoxLines = row.boxLines;
    const QImage image = RedrawBoard(layout, 0);
    // The width check makes the positions up to SymbolCount fall on the picture's last line.
    ASSERT_EQ(image.width(), Board0(layout).SymbolCount * CellPixels);
    for (std::size_t c = 0; c < row.horizontal.size(); ++c) {
        EXPECT_EQ(LineWidth(image, static_cast<int>(c), true), row.horizontal[c]) << "horizontal " << c;
        EXPECT_EQ(LineWidth(image, static_cast<int>(c), false), row.vertical[c]) << "vertical " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Renderer, Lines, ::testing::ValuesIn(LineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Renderer, CustomBordersOutlineTheCellOnTopOfTheGrid)
{
    Layout layout = OneBoard();
    Board0(layout).Values[1][1] = 0;
    // All four border flags outline (1, 1) with 4-pixel lines. On (4, 4) the second flag alone
    // draws only its bottom edge.
    Board0(layout).Borders[1][1] = {1, 1, 1, 1};
    Board0(layout).Borders[4][4] = {0, 1, 0, 0};
    const QImage image = RedrawBoard(layout, 0);
    EXPECT_EQ(LineWidth(image, 1, true), 4);  // top of (1, 1), measured at x = 45
    EXPECT_EQ(LineWidth(image, 2, true), 4);  // bottom
    EXPECT_EQ(LineWidth(image, 1, false), 4); // left, measured at y = 45
    EXPECT_EQ(LineWidth(image, 2, false), 4); // right
    // The bottom edge of (4, 4) only, not its neighbours'.
    auto widthAt = [&](int alongX, int c) {
        int n = 0;
        for (int d = -4; d <= 4; ++d)
            n += IsDark(image.pixel(alongX, c * CellPixels + d)) ? 1 : 0;
        return n;
    };
    // The bottom of (4, 4) is 4 pixels wide, while the same line under (5, 4) and the top of (4,
    // 4) stay 1 pixel.
    EXPECT_EQ(widthAt(4 * CellPixels + 15, 5), 4);
    EXPECT_EQ(widthAt(5 * CellPixels + 15, 5), 1);
    EXPECT_EQ(widthAt(4 * CellPixels + 15, 4), 1);
}

TEST(Renderer, ZoomedBoardsAreDrawnAnewAtTheirCellSize)
{
    Layout layout = OneBoard();
    Board0(layout).Values[4][4] = 8;
    // The thick box line at c = 3, measured across, through a cell's middle.
    auto thickLine = [](const QImage& image, int cell) {
        int n = 0;
        // The window is a quarter cell either side of the line at column 3.
        for (int d = -cell / 4; d <= cell / 4; ++d)
            n += IsDark(image.pixel(3 * cell + d, cell / 2)) ? 1 : 0;
        return n;
    };
    // Dark pixels of the value 8 in its cell, which grow with the square of the size.
    auto ink = [](const QImage& image, int cell) {
        int n = 0;
        // A fifth of the cell is cut off each side to keep grid lines out of the count.
        for (int x = 4 * cell + cell / 5; x < 5 * cell - cell / 5; ++x)
            for (int y = 4 * cell + cell / 5; y < 5 * cell - cell / 5; ++y)
                n += IsDark(image.pixel(x, y)) ? 1 : 0;
        return n;
    };
    const QImage actual = RedrawBoard(layout, 0);
    // Passing CellPixels explicitly gives the default picture.
    EXPECT_EQ(RedrawBoard(layout, 0, CellPixels), actual);
    const int actualInk = ink(actual, CellPixels);
    struct Row
    {
        int asked, cell, thick;
    };
    // Requests are clamped: 1000 draws 120-pixel cells and 3 draws 15-pixel cells. Thick lines
    // grow with the cell, 2 pixels at 15 and 16 at 120.
    const Row rows[] = {{15, 15, 2}, {60, 60, 8}, {75, 75, 10}, {120, 120, 16}, {1000, 120, 16}, {3, 15, 2}};
    for (const Row& row : rows) {
        const QImage image = RedrawBoard(layout, 0, row.asked);
        ASSERT_EQ(image.size(), QSize(9 * row.cell, 9 * row.cell)) << row.asked;
        EXPECT_EQ(thickLine(image, row.cell), row.thick) << row.asked;
        const double scale = double(row.cell) / CellPixels;
        // The ink may differ from the area-scaled count by up to 35 per cent.
        EXPECT_NEAR(ink(image, row.cell), actualInk * scale * scale, actualInk * scale * scale * 0.35)
            << row.asked;
        // Not a blown-up bitmap: edges stay sharp, so few grey pixels appear at twice the size.
        if (row.cell == 60) {
            const QImage blown =
                actual.scaled(actual.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            EXPECT_NE(image, blown);
        }
    }
    // Board positions are cell counts times the cell size plus one pixel: 6 cells at 60 pixels
    // give 361.
    EXPECT_EQ(BoardPixelPosition(testing::MakeSamurai(), 2, 60), QPoint(6 * 60 + 1, 6 * 60 + 1));
}

// --- Custom regions -----------------------------------------------------------------------

bool IsRegionInk(QRgb p)
{
    // Strong red, little green and mid blue, a range that black lines, white and the cell colours
    // used here fall outside.
    return qRed(p) > 120 && qGreen(p) < 60 && qBlue(p) > 60 && qBlue(p) < 170;
}

// Whether the region's outline crosses a short line through (x, y), across the direction
// the outline would run there.
bool InkAcross(const QImage& image, int x, int y, bool horizontalOutline, int reach = 7)
{
    // Scans up to reach pixels either side of (x, y), across the outline's direction. Points off
    // the picture are skipped.
    for (int d = -reach; d <= reach; ++d) {
        const QPoint at = horizontalOutline ? QPoint(x, y + d) : QPoint(x + d, y);
        if (image.rect().contains(at) && IsRegionInk(image.pixel(at)))
            return true;
    }
    return false;
}

Layout WithRegion(Layout layout, std::initializer_list<RegionCell> cells)
{
    // Taken by value, so the caller's layout stays unchanged. HasCustomRegions is needed for the
    // region to be drawn.
    layout.HasCustomRegions = 1;
    layout.Regions.push_back(Region(cells));
    return layout;
}

TEST(Renderer, RegionOutlineFollowsTheRegionsEdgeInsideItsCells)
{
    // An L of three cells: (3, 3), (4, 3) and (3, 4), with an inner corner at (4, 4).
    const Layout layout = WithRegion(OneBoard(), {{0, 3, 3, 0}, {0, 4, 3, 0}, {0, 3, 4, 0}});
    const QImage image = RedrawBoard(layout, 0);
    const int c = CellPixels, mid = CellPixels / 2;
    struct Probe
    {
        const char* where;
        QPoint at;
        bool horizontal;
        bool ink;
    };
    const Probe probes[] = {
        {"top of (3, 3), on the box line", {3 * c + mid, 3 * c}, true, true},
        {"top of (4, 3)", {4 * c + mid, 3 * c}, true, true},
        {"left of (3, 4)", {3 * c, 4 * c + mid}, false, true},
        {"bottom of (4, 3), beside the inner corner", {4 * c + mid, 4 * c}, true, true},
        {"right of (3, 4), beside the inner corner", {4 * c, 4 * c + mid}, false, true},
        {"between (3, 3) and (4, 3), both in the region", {4 * c, 3 * c + mid}, false, false},
        {"between (3, 3) and (3, 4), both in the region", {3 * c + mid, 4 * c}, true, false},
        {"inside (4, 4), outside the region", {4 * c + mid, 4 * c + mid}, true, false},
        {"a cell far away", {7 * c + mid, 7 * c}, true, false},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(InkAcross(image, probe.at.x(), probe.at.y(), probe.horizontal), probe.ink) << probe.where;
    // The two lines at the inner corner meet: no gap where they turn.
    const int inset = 4;
    // The outline runs about 4 pixels inside the region's edge, so its inset lines along both
    // inner-corner edges cross at this pixel.
    EXPECT_TRUE(IsRegionInk(image.pixel(4 * c - inset, 4 * c - inset)));
    // The outline keeps clear of the box line it runs along.
    EXPECT_FALSE(IsRegionInk(image.pixel(3 * c + mid, 3 * c)));
}

TEST(Renderer, RegionOutlineStaysReadableOnDarkCellsAndGoesWithShowRegions)
{
    Layout layout = WithRegion(OneBoard(), {{0, 1, 1, 0}});
    Board0(layout).UseCellColors = 1;
    // Low byte 0 red and third byte 0x20 blue give a dark blue.
    Board0(layout).CellColors[1][1] = 0x00200000; // dark blue
    const QImage shown = RedrawBoard(layout, 0);
    EXPECT_TRUE(InkAcross(shown, CellPixels + 15, CellPixels, true));
    // A light halo separates the outline from the dark colour.
    const auto light = [](QRgb p) { return qGray(p) > 200; };
    // More than 10 pixels lighter than grey 200 inside the dark cell can only come from the halo.
    EXPECT_GT(CountPixels(CellOf(shown, 1, 1), light), 10);

    const std::uint64_t before = RenderSignature(layout, 0);
    layout.ShowRegions = 0;
    // The signature must change with ShowRegions, and then no region ink may appear anywhere.
    EXPECT_NE(RenderSignature(layout, 0), before);
    EXPECT_EQ(CountPixels(RedrawBoard(layout, 0), IsRegionInk), 0);
}

TEST(Renderer, RegionAcrossLinkedBoardsIsOutlinedOnEach)
{
    // Board 1 lies on board 0's bottom-right box; the region names the shared cell (7, 7) on
    // board 0 only, which is (1, 1) on board 1, and one cell of board 1 outside the overlap.
    const Layout layout =
        WithRegion(testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal9x9, 120, 120, 1}}),
                   {{0, 7, 7, 0}, {1, 5, 5, 0}});
    const QImage under = RedrawBoard(layout, 0);
    const QImage over = RedrawBoard(layout, 1);
    // The shared cell is outlined on both boards, though the region names it on board 0 only.
    EXPECT_TRUE(InkAcross(under, 7 * CellPixels + 15, 7 * CellPixels, true));
    EXPECT_TRUE(InkAcross(over, CellPixels + 15, CellPixels, true));
    EXPECT_TRUE(InkAcross(over, 5 * CellPixels + 15, 5 * CellPixels, true));
    EXPECT_EQ(CountPixels(CellOf(under, 5, 5), IsRegionInk), 0) << "board 0's own (5, 5) is not in it";
}

// --- Boards and surface -----------------------------------------------------------------

TEST(Renderer, UnknownKindDrawsNothing)
{
    Layout layout = OneBoard();
    Board0(layout).Kind = 3;
    // An unknown kind and a missing board index both give a null image. A 6x6 board draws 6 x 30 =
    // 180 pixels square.
    EXPECT_TRUE(RedrawBoard(layout, 0).isNull());
    EXPECT_TRUE(RedrawBoard(layout, 1).isNull());
    EXPECT_EQ(RedrawBoard(OneBoard(KindOriginal6x6), 0).size(), QSize(180, 180));
}

TEST(Renderer, GridToPixelTruncatesAndNeverOverflows)
{
    EXPECT_EQ(GridToPixel(0), 0);
    // 20 layout units make a 30-pixel cell, and the division truncates toward zero. 120 and 139
    // both give 180, and -30 stays -30.
    EXPECT_EQ(GridToPixel(120), 180);
    EXPECT_EQ(GridToPixel(139), 180);
    EXPECT_EQ(GridToPixel(-30), -30);
    // The extremes keep their sign, so the conversion does not wrap.
    EXPECT_GT(GridToPixel(INT32_MAX), 0);
    EXPECT_LT(GridToPixel(INT32_MIN), 0);
}

TEST(Renderer, SurfacePutsLaterBoardsOnTopAtTheirPixelPositions)
{
    Layout layout = testing::MakeSamurai();
    layout.Boards[0].Values[6][6] = 1; // under the centre board, which is drawn later
    layout.Boards[2].UseCellColors = 1;
    layout.Boards[2].CellColors[0][0] = 0x00C86414;
    const QImage surface = ComposeSurface(layout);
    // The centre board starts 6 cells in, at 181, and the surface adds a one-pixel margin: 361 +
    // 270 + 1 = 632.
    EXPECT_EQ(surface.size(), QSize(361 + 270 + 1, 361 + 270 + 1));
    // Pixels outside every board show the surface colour 0, 0x80, 0x80.
    EXPECT_EQ(surface.pixel(0, 0), qRgb(0, 0x80, 0x80));
    EXPECT_EQ(surface.pixel(300, 100), qRgb(0, 0x80, 0x80)); // between the top boards
    // Cell (0, 0) of the centre board is at 181 + 0..29 and hides board 1's value.
    const QImage shared = surface.copy(181, 181, CellPixels, CellPixels);
    // The centre board's colour shows and no dark digit does, because the later board covers the
    // earlier one's value.
    EXPECT_EQ(shared.pixel(4, 26), qRgb(0x14, 0x64, 0xC8));
    EXPECT_EQ(CountPixels(shared.copy(3, 3, 24, 24), IsDark), 0);
    // The pictures line up cell for cell: the last column of board 2 meets board 5's first.
    EXPECT_EQ(BoardPixelPosition(layout, 4), QPoint(361, 361));
    // An empty layout still gives a 1x1 surface.
    EXPECT_EQ(ComposeSurface(Layout{}).size(), QSize(1, 1));
}

TEST(Renderer, SurfaceStaysBoundedForFarAwayBoards)
{
    Layout layout = testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal9x9, 2000000000, 40, 1}});
    const QImage surface = ComposeSurface(layout);
    EXPECT_EQ(surface.width(), MaxSurfacePixels);
    // The width is capped at MaxSurfacePixels. The height follows PosY 40, two cells or 60 pixels
    // plus one, then 270 plus one.
    EXPECT_EQ(surface.height(), 61 + 270 + 1);
}

TEST(Renderer, LabelsAndValuesShareOneFontFamily)
{
    EXPECT_EQ(LabelFont().family(), NumberFont().family());
}

TEST(Renderer, APanelOverBoardsMovesToTheNearestFreeSpot)
{
    // Two boards side by side, 270 pixels square, and a 200 x 60 panel.
    const std::vector<QRect> boards = {QRect(0, 0, 270, 270), QRect(270, 0, 270, 270)};
    const QSize panel(200, 60);
    struct Case
    {
        const char* name;
        QPoint wanted;
        QPoint expected;
    };
    const Case cases[] = {
        {"already free below the boards", {10, 300}, {10, 300}},
        {"over the first board's top rows: below it is nearer than beside", {0, 0}, {0, 275}},
        {"over the bottom edge: just below", {100, 240}, {100, 275}},
        {"over the right board's right edge: beside it", {500, 100}, {545, 100}},
        {"never above or left of the surface", {10, 20}, {10, 275}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestFreeSpot(QRect(c.wanted, panel), boards, 5), c.expected) << c.name;
    // Boards all around: it goes right of them all.
    std::vector<QRect> grid;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            grid.emplace_back(x * 100, y * 100, 100, 100);
    const QPoint spot = NearestFreeSpot(QRect(QPoint(120, 120), QSize(50, 50)), grid, 5);
    // The spot found must overlap none of the nine boards.
    for (const QRect& b : grid)
        EXPECT_FALSE(b.intersects(QRect(spot, QSize(50, 50))));
}

} // namespace
} // namespace quadrel

namespace quadrel {
namespace {

// A board that shows every kind of text and background the screen draws: givens, entries,
// symbols, labels in full and partial lines, help-mode red and silver, cell colours and a
// region across a box line.
Layout EverythingOnOneBoard(std::int32_t kind, Byte orientation)
{
    Layout layout = WithRegion(OneBoard(kind, orientation), {{0, 1, 1, 0}, {0, 2, 1, 0}, {0, 2, 2, 0}});
    layout.ShowLabels = 1;
    layout.HelpMode = 1;
    layout.ShowRegions = 1;
    Board& b = Board0(layout);
    const int n = b.SymbolCount;
    b.UseCellColors = 1;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            // Cells with (x + y) divisible by 3 get a pale colour and the rest white.
            b.CellColors[x][y] = (x + y) % 3 == 0 ? 0x00E0FFFF : 0x00FFFFFF;
            // Cells with (7x + 3y) divisible by 4 hold a value, locked on odd columns. Cell (0, 0)
            // holds 1, unlocked.
            if ((x * 7 + y * 3) % 4 == 0) {
                b.Values[x][y] = 1 + (x + 2 * y) % n;
                b.Locked[x][y] = static_cast<Byte>(x % 2);
                continue;
            }
            std::vector<int> values;
            // A value is a candidate when v + xy is divisible by 1 + (x + y) % 4. For cell (1, 2)
            // the divisor is 4, giving candidates 2 and 6 on a 9x9 board.
            for (int v = 1; v <= n; ++v)
                if ((v + x * y) % (1 + (x + y) % 4) == 0)
                    values.push_back(v);
            auto& record = b.Candidates[x][y];
            std::fill(record.Flags.begin(), record.Flags.end(), Byte{0});
            record.List.clear();
            for (int v : values) {
                record.Flags[static_cast<std::size_t>(v - 1)] = 1;
                record.List.push_back(v);
            }
            record.Count = static_cast<std::int32_t>(values.size());
        }
    return layout;
}

QImage Painted(const Layout& layout, int cell, const PaintStyle& style)
{
    // The image is always 9 cells square, then cropped to the board's size, so 6x6 boards compare
    // against 6-cell pictures.
    QImage image(9 * cell, 9 * cell, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    PaintBoard(p, layout, 0, cell, style);
    p.end();
    return image.copy(0, 0, layout.Boards[0].SymbolCount * cell, layout.Boards[0].SymbolCount * cell);
}

// The largest difference of one colour channel between two pictures of the same size.
int LargestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    // The loop follows a's size, so b must be at least as large.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// Text drawn as text lands on the very pixels of the screen's glyph images, at every cell
// size the zoom and Fit to window reach. Glyphs of 64 pixels and more (cells from 96) are
// filled as outlines and may differ by a shade along their edges, so there the painter
// keeps to the glyph images on an image.
TEST(PaintBoard, EqualsTheScreensPicturePixelForPixel)
{
    Layout symbols = EverythingOnOneBoard(KindOriginal9x9, 1);
    Board0(symbols).UseSymbols = 1;
    Board0(symbols).Symbols = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0xC4};
    const Layout layouts[] = {EverythingOnOneBoard(KindOriginal9x9, 1),
                              EverythingOnOneBoard(KindOriginal6x6, 0),
                              EverythingOnOneBoard(KindOriginal6x6, 1), symbols};
    for (const Layout& layout : layouts)
        for (int cell : {MinCellPixels, 16, 19, 22, 23, 27, CellPixels, 37, 45, 52, 60, 75, 90, 95, 96, 105,
                         MaxCellPixels}) {
            const QImage screen = RedrawBoard(layout, 0, cell);
            const QImage text = Painted(layout, cell, PaintStyle{false, 1, true});
            if (cell < 96)
                ASSERT_EQ(text, screen) << "kind " << layout.Boards[0].Kind << ", cell " << cell;
            else
                ASSERT_LE(LargestDifference(text, screen), 16) << "cell " << cell;
            // The default PaintStyle must match the screen exactly at every size.
            ASSERT_EQ(Painted(layout, cell, PaintStyle{}), screen) << "cell " << cell;
        }
}

TEST(PaintBoard, BlackAndWhiteDropsColoursAndLabelsTurnBlack)
{
    const Layout layout = EverythingOnOneBoard(KindOriginal9x9, 1);
    const QImage image = Painted(layout, 60, PaintStyle{true, 2, false});
    // Any pixel with unequal channels is coloured. None may remain, while dark ink still shows.
    const auto coloured = [](QRgb c) { return qRed(c) != qGreen(c) || qGreen(c) != qBlue(c); };
    EXPECT_EQ(CountPixels(image, coloured), 0);
    EXPECT_GT(CountPixels(image, IsDark), 0);
}

} // namespace
} // namespace quadrel
