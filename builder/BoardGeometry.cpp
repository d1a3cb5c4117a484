#include "BoardGeometry.h"

#include "LayoutFile.h"
#include "Windows1252.h"

#include <algorithm>
#include <limits>

namespace quadrel::builder {

PlacedBoard MakeBoard(std::int32_t cellsX, std::int32_t cellsY, std::int32_t symbolCount,
                                 std::int32_t kind, Byte orientation, Byte drawBoxLines, Byte useCellColors)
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

PixelPos SnapToGrid(PixelPos visible, int h, int v)
{
    // Integer division truncates toward zero, as the grid rule wants.
    return {((h + visible.left) / CellPixels) * CellPixels - h,
            ((v + visible.top) / CellPixels) * CellPixels - v};
}

namespace {

// Whether the spans starting at b (this board, ending at rightOfThis) and a (the other
// board, ending at rightOfOther) share cells, and from which 1-based cell on each side.
// Positions come from files too, so the arithmetic is done wide enough not to overflow.
bool SharedSpan(std::int64_t b, std::int64_t a, std::int64_t rightOfThis, std::int64_t rightOfOther,
                std::int32_t& first, std::int32_t& otherFirst)
{
    if (a == b) {
        first = 1;
        otherFirst = 1;
        return true;
    }
    if (a > b && a < rightOfThis - 1) {
        first = static_cast<std::int32_t>(1 + (a - b) / CellPixels);
        otherFirst = 1;
        return true;
    }
    if (a < b && b < rightOfOther - 1) {
        first = 1;
        otherFirst = static_cast<std::int32_t>(1 + (b - a) / CellPixels);
        return true;
    }
    return false;
}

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
    const std::size_t count = layout.Boards.size();
    layout.Links.assign(count, {});
    for (std::size_t i = 0; i < count; ++i) {
        const PlacedBoard& b = layout.Boards[i];
        BoardLinks& g = layout.Links[i];
        g.PictureLeft = b.PosX;
        g.PictureTop = b.PosY;
        g.PictureRight = Saturated(std::int64_t{b.PosX} + b.pixelWidth());
        g.PictureBottom = Saturated(std::int64_t{b.PosY} + b.pixelHeight());
    }
    for (std::size_t i = 0; i < count; ++i) {
        const PlacedBoard& bi = layout.Boards[i];
        BoardLinks& gi = layout.Links[i];
        for (std::size_t j = 0; j < count; ++j) {
            const PlacedBoard& bj = layout.Boards[j];
            if (j == i || bi.SymbolCount != bj.SymbolCount)
                continue;
            SharedArea area;
            if (!SharedSpan(bi.PosX, bj.PosX, std::int64_t{bi.PosX} + bi.pixelWidth(),
                            std::int64_t{bj.PosX} + bj.pixelWidth(), area.FirstX, area.OtherFirstX))
                continue;
            if (!SharedSpan(bi.PosY, bj.PosY, std::int64_t{bi.PosY} + bi.pixelHeight(),
                            std::int64_t{bj.PosY} + bj.pixelHeight(), area.FirstY, area.OtherFirstY))
                continue;
            gi.LinkedBoards.push_back(static_cast<std::int32_t>(j + 1));
            gi.LinkAreas.push_back(area);
        }
    }
}

namespace {

// Calls f(otherBoard, x', y') for every link of board whose shared area holds (x, y).
template <class F> void ForEachTwin(const BuilderLayout& layout, int board, int x, int y, F f)
{
    if (board < 0 || static_cast<std::size_t>(board) >= layout.Links.size() ||
        static_cast<std::size_t>(board) >= layout.Boards.size())
        return;
    const BoardLinks& g = layout.Links[static_cast<std::size_t>(board)];
    const std::int32_t n = layout.Boards[static_cast<std::size_t>(board)].SymbolCount;
    for (std::size_t k = 0; k < g.LinkedBoards.size(); ++k) {
        CellPos other;
        if (!MapLinkedCell(g.LinkAreas[k], n, x, y, other))
            continue;
        const int ob = g.LinkedBoards[k] - 1;
        // Links are a cache of the positions; a stale one must not reach past the boards.
        if (ob < 0 || static_cast<std::size_t>(ob) >= layout.Boards.size() ||
            !InBoard(layout.Boards[static_cast<std::size_t>(ob)], other.x, other.y))
            continue;
        f(ob, other.x, other.y);
    }
}

} // namespace

std::optional<TwinCell> FindTwinCell(const BuilderLayout& layout, int board, int x, int y)
{
    std::optional<TwinCell> found;
    ForEachTwin(layout, board, x, y, [&](int b, int tx, int ty) { found = TwinCell{b, tx, ty}; });
    return found;
}

std::vector<int> CopyToTwinCells(BuilderLayout& layout, int board, int x, int y)
{
    std::vector<int> changed;
    if (board < 0 || static_cast<std::size_t>(board) >= layout.Boards.size() ||
        !InBoard(layout.Boards[static_cast<std::size_t>(board)], x, y))
        return changed;
    const auto& source = layout.Boards[static_cast<std::size_t>(board)];
    const std::int32_t color = source.CellColors[x][y];
    const std::array<Byte, 4> borders = source.Borders[x][y];
    ForEachTwin(layout, board, x, y, [&](int b, int tx, int ty) {
        auto& target = layout.Boards[static_cast<std::size_t>(b)];
        target.CellColors[tx][ty] = color;
        target.Borders[tx][ty] = borders;
        changed.push_back(b);
    });
    return changed;
}

void DeleteBoard(BuilderLayout& layout, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= layout.Boards.size())
        return;
    layout.Boards.erase(layout.Boards.begin() + index);
    // The links name boards by number; they are rebuilt before their next use.
    layout.Links.clear();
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

NamedColor RegionColor(int n)
{
    static constexpr NamedColor table[10] = {
        {"Fuchsia", 0xFF00FF}, {"Red", 0x0000FF},  {"Green", 0x008000},  {"Blue", 0xFF0000},
        {"Lime", 0x00FF00},    {"Aqua", 0xFFFF00}, {"Yellow", 0x00FFFF}, {"Purple", 0x800080},
        {"Olive", 0x008080},   {"Teal", 0x808000},
    };
    const int m = n % 10; // takes the sign of n
    if (m < 0)
        return {"White", 0xFFFFFF};
    return table[m];
}

bool AddRegion(BuilderLayout& layout)
{
    if (layout.Boards.empty())
        return false;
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

void RegionCellClick(BuilderLayout& layout, int region, int board, int x, int y)
{
    if (region < 0 || static_cast<std::size_t>(region) >= layout.Regions.size())
        return;
    if (board < 0 || static_cast<std::size_t>(board) >= layout.Boards.size() ||
        !InBoard(layout.Boards[static_cast<std::size_t>(board)], x, y))
        return;
    Region& slots = layout.Regions[static_cast<std::size_t>(region)];

    // A shared cell that this region holds under its twin's coordinates is that entry.
    if (const auto twin = FindTwinCell(layout, board, x, y)) {
        for (const RegionCell& slot : slots)
            if (SlotIs(slot, twin->board, twin->x, twin->y)) {
                board = twin->board;
                x = twin->x;
                y = twin->y;
                break;
            }
    }

    RegionCell* free = nullptr;
    bool emptied = false;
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
    if (!emptied && free != nullptr)
        *free = RegionCell{board, x, y, RegionColor(region + 1).color};
}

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
    file.InfoTitle = Utf8ToWindows1252(info.Title).substr(0, TitleMaxLength);
    file.InfoWebsite = Utf8ToWindows1252(info.Website).substr(0, WebsiteMaxLength);
    for (std::size_t i = 0; i < layout.Boards.size(); ++i) {
        const PlacedBoard& b = layout.Boards[i];
        AddBoard(file, b.Kind, b.CellsX, b.CellsY, b.SymbolCount, b.Orientation);
        Board& f = file.Boards.back();
        f.UseSymbols = b.UseSymbols;
        f.Symbols = b.Symbols;
        f.Symbols.resize(static_cast<std::size_t>(b.SymbolCount), static_cast<Byte>(SpaceSymbol));
        f.DrawBoxLines = b.DrawBoxLines;
        f.UseCellColors = b.UseCellColors;
        f.Borders = b.Borders;
        f.CellColors = b.CellColors;
        file.BoardPositions.push_back({b.PosX, b.PosY});
        BoardLinks links;
        if (i < layout.Links.size()) {
            links.LinkedBoards = layout.Links[i].LinkedBoards;
            links.LinkAreas = layout.Links[i].LinkAreas;
        }
        file.Links.push_back(std::move(links));
    }
    file.Regions = layout.Regions;
    file.HasCustomRegions = layout.Regions.empty() ? 0 : 1;
    file.NoStandardBoxes = layout.NoStandardBoxes;
    return file;
}

BuilderLayout FromFileLayout(const Layout& file)
{
    BuilderLayout layout;
    for (std::size_t i = 0; i < file.Boards.size(); ++i) {
        const Board& f = file.Boards[i];
        PlacedBoard b = MakeBoard(f.CellsX, f.CellsY, f.SymbolCount, f.Kind, f.Orientation,
                                             f.DrawBoxLines, f.UseCellColors);
        b.UseSymbols = f.UseSymbols;
        b.Symbols = f.Symbols;
        b.Borders = f.Borders;
        b.CellColors = f.CellColors;
        if (i < file.BoardPositions.size()) {
            b.PosX = file.BoardPositions[i].PosX;
            b.PosY = file.BoardPositions[i].PosY;
        }
        layout.Boards.push_back(std::move(b));
    }
    layout.Regions = file.Regions;
    layout.HasCustomRegions = file.HasCustomRegions;
    layout.NoStandardBoxes = file.NoStandardBoxes;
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
