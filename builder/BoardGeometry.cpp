/*
 * Keeps the builder's layout model. It snaps dropped boards to the cell grid and maps stored
 * positions onto a compact shown surface. It also follows the links between overlapping boards, so
 * that a cell's copies share colour, borders and region membership. ComputeBoardLinks derives
 * Links from the boards' positions, and every twin lookup reads those links, so it must run again
 * after boards move, are added or are deleted; DeleteBoard clears them, and until then a cell has
 * no copies. Regions name boards by 0-based index, so deleting boards or regions renumbers them in
 * place. Conversion to and from the file's Layout recomputes links on load.
 */
#include "builder/BoardGeometry.h"

#include "model/LayoutFile.h"
#include "model/Windows1252.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace quadrel::builder {

// Every cell starts white with no borders, and every symbol is a space; UseSymbols is 0 whatever
// the arguments.
PlacedBoard MakeBoard(std::int32_t cellsX, std::int32_t cellsY, std::int32_t symbolCount, std::int32_t kind,
                      Byte orientation, Byte drawBoxLines, Byte useCellColors)
{
    PlacedBoard b;
    b.Kind = kind;
    b.CellsX = cellsX;
    b.CellsY = cellsY;
    b.SymbolCount = symbolCount;
    b.Orientation = orientation;
    b.UseSymbols = 0;
    b.Symbols.assign(static_cast<std::size_t>(symbolCount), static_cast<Byte>(SpaceSymbol));
    b.DrawBoxLines = drawBoxLines;
    b.Borders = MakeGrid<std::array<Byte, 4>>(cellsX, cellsY, {0, 0, 0, 0});
    b.UseCellColors = useCellColors;
    b.CellColors = MakeGrid<std::int32_t>(cellsX, cellsY, White);
    return b;
}

namespace {

// Rounds to the nearest multiple of BuilderCellPixels by adding half a cell and flooring. With
// 20-pixel cells, 29 becomes 39 and then 20, 30 becomes 40 and then 40, and -11 becomes -1 and
// then -20, where truncating would give 0. The result is clamped to int.
int NearestGridLine(std::int64_t v)
{
    const std::int64_t shifted = v + BuilderCellPixels / 2;
    // Floor division, so positions left of the origin round the same way as the others.
    const std::int64_t cells = shifted >= 0 ? shifted / BuilderCellPixels
                                            : -((-shifted + BuilderCellPixels - 1) / BuilderCellPixels);
    return static_cast<int>(std::clamp<std::int64_t>(
        cells * BuilderCellPixels, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// Adds the scroll offset to get a surface position, snaps that, and subtracts the offset again, so
// the result is still in visible coordinates; the sums are taken in 64 bits so a large scroll
// cannot overflow.
PixelPos SnapToGrid(PixelPos visible, int h, int v)
{
    return {NearestGridLine(std::int64_t{h} + visible.left) - h,
            NearestGridLine(std::int64_t{v} + visible.top) - v};
}

// Each piece maps a stored start to a shown start, and within a piece shown grows one for one with
// stored. A span starting more than gap past the furthest end so far begins a new piece, shown
// exactly gap after that end. With spans {0, 180} and {10000, 180} and gap 2000, the pieces are
// {0, 0} and {10000, 2180}, and the length is 10180 - 10000 + 2180 = 2360.
SurfaceAxis SurfaceAxis::Fit(std::vector<Span> spans)
{
    spans.push_back({}); // the origin stays on the surface
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    // Long stretches are shortened to MaxShownGap; when even that makes the surface too long
    // (thousands of boards far apart), they are shortened further.
    for (const std::int64_t gap : {MaxShownGap, 1000, 400, 200, 100, 40, 20, 0}) {
        SurfaceAxis axis;
        // The earliest start is shown at 0, so a board stored at -500 puts the origin at shown
        // 500.
        axis.m_pieces = {Piece{spans.front().start, 0}};
        std::int64_t storedEnd = spans.front().start;
        auto shownOf = [&](std::int64_t stored) {
            return stored - axis.m_pieces.back().stored + axis.m_pieces.back().shown;
        };
        for (const Span& span : spans) {
            if (span.start - storedEnd > gap)
                axis.m_pieces.push_back(Piece{span.start, shownOf(storedEnd) + gap});
            // storedEnd keeps the furthest end so far, so a span nested inside a longer earlier
            // one does not pull it back.
            storedEnd = std::max(storedEnd, span.start + span.length);
        }
        const std::int64_t length = shownOf(storedEnd);
        // Gap 0 is the last try and always returns, with the length clamped to MaxShownLength.
        if (length <= MaxShownLength || gap == 0) {
            axis.m_length = static_cast<int>(std::min(length, MaxShownLength));
            return axis;
        }
    }
    return {};
}

namespace {

int ClampedInt(std::int64_t v)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// Uses the last piece whose stored start is at or before the value; a value before the first piece
// uses the first one and comes out negative. In the example map, stored 10090 is shown at 2270,
// and stored 5000, inside the shortened stretch, is shown at 5000.
int SurfaceAxis::Shown(std::int32_t stored) const
{
    auto piece = std::upper_bound(m_pieces.begin(), m_pieces.end(), std::int64_t{stored},
                                  [](std::int64_t v, const Piece& p) { return v < p.stored; });
    if (piece != m_pieces.begin())
        --piece;
    return ClampedInt(stored - piece->stored + piece->shown);
}

// Inverse of Shown, searched by shown start: shown 2270 gives stored 10090, and shown 1000 lies in
// the first piece and stays 1000.
std::int32_t SurfaceAxis::Stored(int shown) const
{
    auto piece = std::upper_bound(m_pieces.begin(), m_pieces.end(), std::int64_t{shown},
                                  [](std::int64_t v, const Piece& p) { return v < p.shown; });
    if (piece != m_pieces.begin())
        --piece;
    return ClampedInt(shown - piece->shown + piece->stored);
}

SurfaceMap FitSurfaceMap(const BuilderLayout& layout, PixelPos keep)
{
    // The keep point enters each axis as a zero-length span, next to one span per board of its
    // picture's size.
    std::vector<SurfaceAxis::Span> across{{keep.left, 0}};
    std::vector<SurfaceAxis::Span> down{{keep.top, 0}};
    across.reserve(layout.Boards.size() + 1);
    down.reserve(layout.Boards.size() + 1);
    for (const PlacedBoard& b : layout.Boards) {
        across.push_back({b.PosX, b.pixelWidth()});
        down.push_back({b.PosY, b.pixelHeight()});
    }
    return {SurfaceAxis::Fit(std::move(across)), SurfaceAxis::Fit(std::move(down))};
}

namespace {

// Strict comparisons, so boards that only touch along an edge do not overlap; far edges are summed
// in 64 bits.
bool Overlaps(const PlacedBoard& b, std::int64_t left, std::int64_t top, int width, int height)
{
    return left < std::int64_t{b.PosX} + b.pixelWidth() && std::int64_t{b.PosX} < left + width &&
           top < std::int64_t{b.PosY} + b.pixelHeight() && std::int64_t{b.PosY} < top + height;
}

// Places left of or above the origin, or whose far edge would pass the int range, are never
// offered.
bool IsFree(const BuilderLayout& layout, std::int64_t left, std::int64_t top, int width, int height)
{
    if (left < 0 || top < 0 || left > std::numeric_limits<int>::max() - width ||
        top > std::numeric_limits<int>::max() - height)
        return false;
    return std::none_of(layout.Boards.begin(), layout.Boards.end(),
                        [&](const PlacedBoard& b) { return Overlaps(b, left, top, width, height); });
}

} // namespace

PixelPos FreeSpotForNewBoard(const BuilderLayout& layout, int width, int height)
{
    if (layout.Boards.empty())
        return {0, 0};
    // One empty cell between neighbours, so a new board is not linked to the last one.
    const PlacedBoard& last = layout.Boards.back();
    // Kept in 64 bits; IsFree rejects any value that would not fit an int before the casts below.
    const std::int64_t right = std::int64_t{last.PosX} + last.pixelWidth() + BuilderCellPixels;
    const std::int64_t below = std::int64_t{last.PosY} + last.pixelHeight() + BuilderCellPixels;
    if (IsFree(layout, right, last.PosY, width, height))
        return {static_cast<int>(right), last.PosY};
    if (IsFree(layout, last.PosX, below, width, height))
        return {last.PosX, static_cast<int>(below)};
    // Rows of five boards; there is always a free place within boards + 1 places.
    const int stepX = width + BuilderCellPixels;
    const int stepY = height + BuilderCellPixels;
    // Place k lies in column k % 5 and row k / 5, so k = 7 is at (2 * stepX, stepY).
    for (std::size_t k = 0; k <= layout.Boards.size(); ++k) {
        const auto left = static_cast<std::int64_t>(k % 5) * stepX;
        const auto top = static_cast<std::int64_t>(k / 5) * stepY;
        if (IsFree(layout, left, top, width, height))
            return {static_cast<int>(left), static_cast<int>(top)};
    }
    return {0, 0};
}

bool SameLayout(const BuilderLayout& a, const BuilderLayout& b)
{
    // Region cells are compared on board, column, row and colour; std::equal over both ranges
    // makes regions of different lengths differ.
    auto sameCell = [](const RegionCell& x, const RegionCell& y) {
        return x.Board == y.Board && x.X == y.X && x.Y == y.Y && x.Color == y.Color;
    };
    auto sameRegion = [&](const Region& x, const Region& y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), sameCell);
    };
    return a.Boards == b.Boards && a.HasCustomRegions == b.HasCustomRegions &&
           a.NoStandardBoxes == b.NoStandardBoxes &&
           std::equal(a.Regions.begin(), a.Regions.end(), b.Regions.begin(), b.Regions.end(), sameRegion);
}

namespace {

bool InBoard(const PlacedBoard& b, int x, int y)
{
    return x >= 0 && y >= 0 && x < b.CellsX && y < b.CellsY;
}

std::int32_t Saturated(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void ComputeBoardLinks(BuilderLayout& layout)
{
    std::vector<BoardFrame> frames;
    frames.reserve(layout.Boards.size());
    for (const PlacedBoard& b : layout.Boards)
        frames.push_back({{b.PosX, b.PosY}, b.CellsX, b.CellsY, b.SymbolCount});
    // The loop below indexes Links by board, so it needs OverlapLinks to give one entry per frame,
    // in the boards' order.
    layout.Links = OverlapLinks(frames);
    for (std::size_t i = 0; i < layout.Boards.size(); ++i) {
        const PlacedBoard& b = layout.Boards[i];
        BoardLinks& g = layout.Links[i];
        g.PictureLeft = b.PosX;
        g.PictureTop = b.PosY;
        // Picture edges saturate at the int32 range instead of wrapping.
        g.PictureRight = Saturated(std::int64_t{b.PosX} + b.pixelWidth());
        g.PictureBottom = Saturated(std::int64_t{b.PosY} + b.pixelHeight());
    }
}

namespace {

// Calls f(otherBoard, x', y') for every link of board whose shared area holds (x, y).
template <class F> void ForEachTwin(const BuilderLayout& layout, int board, int x, int y, F f)
{
    // Without current links, as between DeleteBoard and the next ComputeBoardLinks, the board has
    // no entry and nothing is reported.
    if (board < 0 || static_cast<std::size_t>(board) >= layout.Links.size() ||
        static_cast<std::size_t>(board) >= layout.Boards.size())
        return;
    const BoardLinks& g = layout.Links[static_cast<std::size_t>(board)];
    const std::int32_t n = layout.Boards[static_cast<std::size_t>(board)].SymbolCount;
    for (std::size_t k = 0; k < g.LinkedBoards.size(); ++k) {
        CellPos other;
        // MapLinkedCell turns (x, y) into the other board's coordinates through the shared area,
        // with n the board's symbol count, and fails for a cell outside that area.
        if (!MapLinkedCell(g.LinkAreas[k], n, x, y, other))
            continue;
        // LinkedBoards holds 1-based board numbers.
        const int ob = g.LinkedBoards[k] - 1;
        // Links are a cache of the positions; a stale one must not reach past the boards.
        if (ob < 0 || static_cast<std::size_t>(ob) >= layout.Boards.size() ||
            !InBoard(layout.Boards[static_cast<std::size_t>(ob)], other.x, other.y))
            continue;
        f(ob, other.x, other.y);
    }
}

} // namespace

std::optional<CellRef> FindTwinCell(const BuilderLayout& layout, int board, int x, int y)
{
    std::optional<CellRef> found;
    // Each match overwrites found, so the last matching link wins.
    ForEachTwin(layout, board, x, y, [&](int b, int tx, int ty) { found = CellRef{b, tx, ty}; });
    return found;
}

std::vector<CellRef> CellCopies(const BuilderLayout& layout, int board, int x, int y)
{
    std::vector<CellRef> cells;
    if (board < 0 || static_cast<std::size_t>(board) >= layout.Boards.size() ||
        !InBoard(layout.Boards[static_cast<std::size_t>(board)], x, y))
        return cells;
    // Packs board, column and row into one key, shifted by 40 and 20 bits. Only in-board,
    // non-negative coordinates reach it, because the start cell is checked here and ForEachTwin
    // checks every copy.
    const auto key = [](const CellRef& c) {
        return static_cast<std::uint64_t>(c.board) << 40 | static_cast<std::uint64_t>(c.x) << 20 |
               static_cast<std::uint64_t>(c.y);
    };
    std::unordered_set<std::uint64_t> seen;
    cells.push_back({board, x, y});
    seen.insert(key(cells.front()));
    // Breadth-first over the links: cells grows while it is walked, and seen keeps each cell once,
    // so cyclic links still end. With boards A, B and C piled so that A links to B and B links to
    // C, a cell of A yields A's, B's and C's. The start cell is always first.
    for (std::size_t next = 0; next < cells.size(); ++next) {
        const CellRef cell = cells[next];
        ForEachTwin(layout, cell.board, cell.x, cell.y, [&](int b, int tx, int ty) {
            const CellRef copy{b, tx, ty};
            if (seen.insert(key(copy)).second)
                cells.push_back(copy);
        });
    }
    return cells;
}

std::vector<int> CopyToTwinCells(BuilderLayout& layout, int board, int x, int y)
{
    std::vector<int> changed;
    const std::vector<CellRef> copies = CellCopies(layout, board, x, y);
    if (copies.empty())
        return changed;
    const auto& source = layout.Boards[static_cast<std::size_t>(board)];
    const std::int32_t color = source.CellColors[x][y];
    const std::array<Byte, 4> borders = source.Borders[x][y];
    // k starts at 1 to skip the source itself; a board holding several copies appears in changed
    // once for each copy.
    for (std::size_t k = 1; k < copies.size(); ++k) {
        auto& target = layout.Boards[static_cast<std::size_t>(copies[k].board)];
        target.CellColors[copies[k].x][copies[k].y] = color;
        target.Borders[copies[k].x][copies[k].y] = borders;
        changed.push_back(copies[k].board);
    }
    return changed;
}

void DeleteBoard(BuilderLayout& layout, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= layout.Boards.size())
        return;
    layout.Boards.erase(layout.Boards.begin() + index);
    // The links name boards by number; they are rebuilt before their next use.
    layout.Links.clear();
    // Slots on the deleted board are emptied, and slots on later boards drop by one: after
    // deleting board 1 of 3, a slot on board 2 names board 1.
    for (Region& region : layout.Regions)
        for (RegionCell& slot : region) {
            if (slot.Board == index) {
                slot.Board = -1;
                slot.X = -1;
                slot.Y = -1;
            } else if (slot.Board > index) {
                --slot.Board;
            }
        }
}

BoardLosses DeletionLosses(const BuilderLayout& layout, int board)
{
    BoardLosses losses;
    if (board < 0 || static_cast<std::size_t>(board) >= layout.Boards.size())
        return losses;
    const PlacedBoard& b = layout.Boards[static_cast<std::size_t>(board)];
    // colours checks every cell even when UseCellColors is off, and borders checks all four flags
    // of every cell.
    for (const auto& column : b.CellColors)
        for (std::int32_t c : column)
            losses.colours = losses.colours || c != White;
    for (const auto& column : b.Borders)
        for (const auto& edges : column)
            for (Byte e : edges)
                losses.borders = losses.borders || e != 0;
    // r runs upward, so the 1-based region numbers come out ascending; empty slots never count.
    for (std::size_t r = 0; r < layout.Regions.size(); ++r) {
        const Region& region = layout.Regions[r];
        if (std::any_of(region.begin(), region.end(),
                        [&](const RegionCell& c) { return !IsEmptySlot(c) && c.Board == board; }))
            losses.regions.push_back(static_cast<int>(r) + 1);
    }
    return losses;
}

NamedColor RegionColor(int n)
{
    static constexpr NamedColor table[10] = {
        {"Fuchsia", 0xFF00FF}, {"Red", 0x0000FF},  {"Green", 0x008000},  {"Blue", 0xFF0000},
        {"Lime", 0x00FF00},    {"Aqua", 0xFFFF00}, {"Yellow", 0x00FFFF}, {"Purple", 0x800080},
        {"Olive", 0x008080},   {"Teal", 0x808000},
    };
    const int m = n % 10; // takes the sign of n
    // So n = 13 gives entry 3, and n = -1 gives white.
    if (m < 0)
        return {"White", 0xFFFFFF};
    return table[m];
}

int FilledSlots(const Region& region)
{
    return static_cast<int>(
        std::count_if(region.begin(), region.end(), [](const RegionCell& c) { return !IsEmptySlot(c); }));
}

bool FitsRegion(const BuilderLayout& layout, int region, int board)
{
    // An out-of-range region or board gives false.
    if (region < 0 || static_cast<std::size_t>(region) >= layout.Regions.size() || board < 0 ||
        static_cast<std::size_t>(board) >= layout.Boards.size())
        return false;
    return static_cast<std::int32_t>(layout.Regions[static_cast<std::size_t>(region)].size()) ==
           layout.Boards[static_cast<std::size_t>(board)].SymbolCount;
}

bool AddRegion(BuilderLayout& layout)
{
    if (layout.Boards.empty())
        return false;
    // The size follows board 1; each slot starts empty and white, and takes its region's colour
    // when a cell fills it.
    const std::int32_t slots = layout.Boards.front().SymbolCount;
    layout.Regions.emplace_back(static_cast<std::size_t>(slots),
                                RegionCell{-1, -1, -1, RegionColor(-1).color});
    return true;
}

void DeleteRegion(BuilderLayout& layout, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= layout.Regions.size())
        return;
    layout.Regions.erase(layout.Regions.begin() + index);
    // Regions from index on now hold a number one lower, so each of their slots, empty or not,
    // takes that number's colour; the cells they hold stay.
    for (std::size_t r = static_cast<std::size_t>(index); r < layout.Regions.size(); ++r)
        for (RegionCell& slot : layout.Regions[r])
            slot.Color = RegionColor(static_cast<int>(r) + 1).color;
}

namespace {

bool SlotIs(const RegionCell& slot, int board, int x, int y)
{
    return slot.Board == board && slot.X == x && slot.Y == y;
}

} // namespace

RegionClick RegionCellClick(BuilderLayout& layout, int region, int board, int x, int y)
{
    if (region < 0 || static_cast<std::size_t>(region) >= layout.Regions.size())
        return RegionClick::Nothing;
    if (board < 0 || static_cast<std::size_t>(board) >= layout.Boards.size() ||
        !InBoard(layout.Boards[static_cast<std::size_t>(board)], x, y))
        return RegionClick::Nothing;
    Region& slots = layout.Regions[static_cast<std::size_t>(region)];

    // A shared cell that this region holds under a copy's coordinates is that entry.
    const std::vector<CellRef> copies = CellCopies(layout, board, x, y);
    // copies[0] is the clicked cell itself; the first copy the region holds replaces the
    // coordinates, so clicking a shared cell removes the held entry instead of adding it a second
    // time.
    for (std::size_t k = 1; k < copies.size(); ++k)
        if (std::any_of(slots.begin(), slots.end(), [&](const RegionCell& slot) {
                return SlotIs(slot, copies[k].board, copies[k].x, copies[k].y);
            })) {
            board = copies[k].board;
            x = copies[k].x;
            y = copies[k].y;
            break;
        }

    RegionCell* free = nullptr;
    bool emptied = false;
    // One pass remembers the first empty slot and empties every slot holding the cell, so removal
    // wins over a full region or a size mismatch.
    for (RegionCell& slot : slots) {
        if (IsEmptySlot(slot)) {
            if (free == nullptr)
                free = &slot;
        } else if (SlotIs(slot, board, x, y)) {
            slot.Board = -1;
            slot.X = -1;
            slot.Y = -1;
            emptied = true;
        }
    }
    if (emptied)
        return RegionClick::Removed;
    if (free == nullptr)
        return RegionClick::Full;
    // Checked only when adding: a cell can be removed from a region whatever its board's size.
    if (!FitsRegion(layout, region, board))
        return RegionClick::DoesNotFit;
    *free = RegionCell{board, x, y, RegionColor(region + 1).color};
    return RegionClick::Added;
}

// Gives a 0-based index; with no regions the result is -1.
int FirstIncompleteRegion(const BuilderLayout& layout)
{
    for (std::size_t r = 0; r < layout.Regions.size(); ++r)
        for (const RegionCell& slot : layout.Regions[r])
            if (IsEmptySlot(slot))
                return static_cast<int>(r);
    return -1;
}

Layout ToFileLayout(const BuilderLayout& layout, const InfoBlock& info)
{
    Layout file;
    file.InfoPanelIncluded = info.Included ? 1 : 0;
    file.InfoLeft = info.Left;
    file.InfoTop = info.Top;
    // Text is converted to Windows-1252 first and then cut to the file's maximum lengths, counted
    // in bytes after conversion.
    file.InfoTitle = Utf8ToWindows1252(info.Title).substr(0, TitleMaxLength);
    file.InfoWebsite = Utf8ToWindows1252(info.Website).substr(0, WebsiteMaxLength);
    for (std::size_t i = 0; i < layout.Boards.size(); ++i) {
        const PlacedBoard& b = layout.Boards[i];
        AddBoard(file, b.Kind, b.CellsX, b.CellsY, b.SymbolCount, b.Orientation);
        Board& f = file.Boards.back();
        // AddBoard creates the file board, assigning the BoardFace part then copies the builder's
        // face over it, and Symbols is padded with spaces or cut to SymbolCount.
        static_cast<BoardFace&>(f) = b;
        f.Symbols.resize(static_cast<std::size_t>(b.SymbolCount), static_cast<Byte>(SpaceSymbol));
        file.BoardPositions.push_back(b);
        BoardLinks links;
        // Only the linked boards and areas are written; a board without a current link entry, as
        // after DeleteBoard, is written with none.
        if (i < layout.Links.size()) {
            links.LinkedBoards = layout.Links[i].LinkedBoards;
            links.LinkAreas = layout.Links[i].LinkAreas;
        }
        file.Links.push_back(std::move(links));
    }
    file.Regions = layout.Regions;
    // Set from whether any region exists, not from layout.HasCustomRegions.
    file.HasCustomRegions = layout.Regions.empty() ? 0 : 1;
    file.NoStandardBoxes = layout.NoStandardBoxes;
    return file;
}

BuilderLayout FromFileLayout(const Layout& file)
{
    BuilderLayout layout;
    for (std::size_t i = 0; i < file.Boards.size(); ++i) {
        const Board& f = file.Boards[i];
        PlacedBoard b;
        static_cast<BoardFace&>(b) = f;
        // A board beyond the file's positions keeps the default position.
        if (i < file.BoardPositions.size())
            static_cast<BoardPosition&>(b) = file.BoardPositions[i];
        layout.Boards.push_back(std::move(b));
    }
    layout.Regions = file.Regions;
    layout.HasCustomRegions = file.HasCustomRegions;
    layout.NoStandardBoxes = file.NoStandardBoxes;
    // Links are recomputed from the positions, not taken from the file.
    ComputeBoardLinks(layout);
    return layout;
}

InfoBlock InfoFromFile(const Layout& file)
{
    InfoBlock info;
    info.Included = file.InfoPanelIncluded != 0;
    info.Left = file.InfoLeft;
    info.Top = file.InfoTop;
    info.Title = Windows1252ToUtf8(file.InfoTitle);
    info.Website = Windows1252ToUtf8(file.InfoWebsite);
    return info;
}

} // namespace quadrel::builder
