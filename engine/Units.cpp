// The derived tables: region membership per cell and the unit table.
#include "EngineInternal.h"

#include <algorithm>
#include <map>
#include <utility>

namespace quadrel {

using detail::HasCell;

void BuildRegionMembership(Layout& layout)
{
    layout.CellRegions.clear();
    for (const Board& board : layout.Boards)
        layout.CellRegions.push_back(MakeGrid<CellRegionNumbers>(board.CellsX, board.CellsY, {}));
    std::int32_t number = 0;
    for (const Region& region : layout.Regions) {
        ++number;
        for (const RegionCell& cell : region) {
            // Unassigned or damaged entries name no cell: they belong to no list.
            if (!HasCell(layout, cell.Board, cell.X, cell.Y))
                continue;
            layout
                .CellRegions[static_cast<std::size_t>(cell.Board)][static_cast<std::size_t>(cell.X)]
                            [static_cast<std::size_t>(cell.Y)]
                .RegionNumbers.push_back(number);
        }
    }
}

namespace {

UnitCell MakeUnitCell(Layout& layout, int board, int x, int y, std::int32_t size, std::int32_t kind)
{
    return {board, x, y, &detail::CandidateAt(layout, board, x, y), size, kind};
}

} // namespace

void BuildUnits(Layout& layout)
{
    layout.UnitTable.clear();
    for (int b = 0; b < static_cast<int>(layout.Boards.size()); ++b) {
        const Board& board = layout.Boards[static_cast<std::size_t>(b)];
        const std::int32_t n = board.SymbolCount;
        // Boards are square (CellsX = CellsY = SymbolCount); the grid bounds only guard
        // boards built otherwise in code.
        for (int y = 0; y < n && y < board.CellsY; ++y) {
            Unit unit;
            for (int x = 0; x < n && x < board.CellsX; ++x)
                unit.push_back(MakeUnitCell(layout, b, x, y, n, UnitRow));
            layout.UnitTable.push_back(std::move(unit));
        }
        for (int x = 0; x < n && x < board.CellsX; ++x) {
            Unit unit;
            for (int y = 0; y < n && y < board.CellsY; ++y)
                unit.push_back(MakeUnitCell(layout, b, x, y, n, UnitColumn));
            layout.UnitTable.push_back(std::move(unit));
        }
        if (layout.NoStandardBoxes != 0)
            continue;
        for (int c = 0; c <= board.BoxesAcrossMinus1; ++c)
            for (int r = 0; r <= board.BoxesDownMinus1; ++r) {
                const CellPos first = BoxCell(board, c, r);
                Unit unit;
                for (int x = first.x; x <= first.x + board.BoxWidthMinus1; ++x)
                    for (int y = first.y; y <= first.y + board.BoxHeightMinus1; ++y)
                        if (HasCell(layout, b, x, y))
                            unit.push_back(MakeUnitCell(layout, b, x, y, n, UnitBox));
                if (!unit.empty())
                    layout.UnitTable.push_back(std::move(unit));
            }
    }
    if (layout.HasCustomRegions == 0)
        return;
    for (const Region& region : layout.Regions) {
        Unit unit;
        for (const RegionCell& cell : region)
            if (HasCell(layout, cell.Board, cell.X, cell.Y))
                unit.push_back(MakeUnitCell(layout, cell.Board, cell.X, cell.Y, 0, UnitRegion));
        // UnitSize is the number of members, so every per-unit table matches the unit.
        for (UnitCell& member : unit)
            member.UnitSize = static_cast<std::int32_t>(unit.size());
        if (!unit.empty())
            layout.UnitTable.push_back(std::move(unit));
    }
}

void PrepareLoadedLayout(Layout& layout)
{
    if (layout.HasCustomRegions != 0)
        BuildRegionMembership(layout);
    BuildUnits(layout);
    if (!layout.Boards.empty())
        Recompute(layout);
}

namespace detail {

const std::vector<std::int32_t>* RegionNumbersOf(const Layout& layout, int board, int x, int y)
{
    if (board < 0 || static_cast<std::size_t>(board) >= layout.CellRegions.size() || x < 0 || y < 0)
        return nullptr;
    const auto& grid = layout.CellRegions[static_cast<std::size_t>(board)];
    if (static_cast<std::size_t>(x) >= grid.size() || static_cast<std::size_t>(y) >= grid[x].size())
        return nullptr;
    return &grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].RegionNumbers;
}

namespace {

bool UnitTableCurrent(Layout& layout)
{
    if (layout.UnitTable.empty())
        return layout.Boards.empty();
    for (const Unit& unit : layout.UnitTable)
        for (const UnitCell& cell : unit)
            if (!HasCell(layout, cell.Board, cell.X, cell.Y) ||
                cell.Cell != &CandidateAt(layout, cell.Board, cell.X, cell.Y))
                return false;
    return true;
}

bool RegionMembershipCurrent(const Layout& layout)
{
    if (layout.CellRegions.size() != layout.Boards.size())
        return false;
    for (std::size_t b = 0; b < layout.Boards.size(); ++b) {
        const auto& grid = layout.CellRegions[b];
        if (grid.size() != static_cast<std::size_t>(layout.Boards[b].CellsX))
            return false;
        for (const auto& column : grid)
            if (column.size() != static_cast<std::size_t>(layout.Boards[b].CellsY))
                return false;
    }
    return true;
}

} // namespace

void EnsureDerivedTables(Layout& layout)
{
    if (layout.HasCustomRegions != 0 && !RegionMembershipCurrent(layout))
        BuildRegionMembership(layout);
    if (!UnitTableCurrent(layout))
        BuildUnits(layout);
}

bool SpansBoards(const Unit& unit)
{
    for (const UnitCell& cell : unit)
        if (cell.Board != unit.front().Board)
            return true;
    return false;
}

namespace {

void IndexLines(const Layout& layout, FishContext& context)
{
    context.lineAt.assign(layout.Boards.size() * 64, -1);
    context.linesIndexed = false;
    for (std::size_t u = 0; u < layout.UnitTable.size(); ++u) {
        const Unit& unit = layout.UnitTable[u];
        const int kind = UnitKindOf(unit);
        if (kind != UnitRow && kind != UnitColumn)
            continue;
        const int board = unit.front().Board;
        const int index = kind == UnitRow ? unit.front().Y : unit.front().X;
        if (unit.size() != static_cast<std::size_t>(layout.Boards[static_cast<std::size_t>(board)].CellsX) ||
            unit.size() > 32 || index >= 32)
            return;
        for (std::size_t i = 0; i < unit.size(); ++i) {
            const UnitCell& cell = unit[i];
            const int along = kind == UnitRow ? cell.X : cell.Y;
            const int across = kind == UnitRow ? cell.Y : cell.X;
            if (cell.Board != board || along != static_cast<int>(i) || across != index)
                return;
        }
        int& slot = context.lineAt[static_cast<std::size_t>((board * 2 + kind - 1) * 32 + index)];
        if (slot >= 0)
            return; // the same line twice
        slot = static_cast<int>(u);
    }
    for (std::size_t b = 0; b < layout.Boards.size(); ++b)
        for (int kind = UnitRow; kind <= UnitColumn; ++kind)
            for (int i = 0; i < layout.Boards[b].CellsX; ++i)
                if (context.lineAt[(b * 2 + static_cast<std::size_t>(kind) - 1) * 32 +
                                   static_cast<std::size_t>(i)] < 0)
                    return; // a line missing from the table
    context.linesIndexed = true;
}

} // namespace

FishContext MakeFishContext(const Layout& layout)
{
    const int count = static_cast<int>(layout.UnitTable.size());
    FishContext context;
    for (const Unit& unit : layout.UnitTable) {
        const int kind = UnitKindOf(unit);
        if ((kind == UnitRow || kind == UnitColumn) && unit.size() <= 32)
            context.stride = std::max(context.stride, unit.size());
    }
    context.lines.assign(static_cast<std::size_t>(count) * context.stride, {});
    context.stamps.assign(static_cast<std::size_t>(count) * context.stride, 0);
    std::vector<int>& next = context.chains;
    next.assign(static_cast<std::size_t>(count), -1);
    std::map<std::pair<int, int>, int> following; // (board, kind) -> nearest later unit
    for (int u = count - 1; u >= 0; --u) {
        const Unit& unit = layout.UnitTable[static_cast<std::size_t>(u)];
        const int kind = UnitKindOf(unit);
        if (kind != UnitRow && kind != UnitColumn)
            continue;
        // A line lies on one board, so the board of its first cell is the board of
        // every candidate cell the search takes from it.
        const std::pair<int, int> key{unit.front().Board, kind};
        auto it = following.find(key);
        if (it != following.end())
            next[static_cast<std::size_t>(u)] = it->second;
        following[key] = u;
    }
    IndexLines(layout, context);
    if (context.linesIndexed) {
        const std::size_t slots = layout.Boards.size() * context.stride;
        context.boardMasks.assign(slots * 32, 0);
        context.boardVersions.assign(slots, 0);
        context.checkedChanges.assign(slots, 0);
        context.checkedRefreshes.assign(slots, 0);
        context.quietAt.assign(static_cast<std::size_t>(count) * context.stride * 3, 0);
        context.reach.assign(slots * 6, 0);
        context.reachAt.assign(slots * 6, 0);
    }
    context.lineTotals.assign(static_cast<std::size_t>(count), -1);
    return context;
}

void RefreshFishLines(const Layout& layout, FishContext& context)
{
    for (std::size_t u = 0; u < layout.UnitTable.size(); ++u) {
        const Unit& unit = layout.UnitTable[u];
        const int kind = UnitKindOf(unit);
        if (kind != UnitRow && kind != UnitColumn)
            continue;
        int total = 0;
        for (const UnitCell& member : unit)
            total += member.Cell->Count;
        if (total == context.lineTotals[u])
            continue;
        context.lineTotals[u] = total;
        ++context.refreshes;
        std::fill(context.stamps.begin() + static_cast<std::ptrdiff_t>(u * context.stride),
                  context.stamps.begin() + static_cast<std::ptrdiff_t>((u + 1) * context.stride), 0u);
    }
}

} // namespace detail
} // namespace quadrel
