#include "puzzles/PuzzleCells.h"

#include "model/PhysicalCells.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace quadrel::puzzles {

namespace {

int Find(std::vector<int>& parent, int i)
{
    while (parent[static_cast<std::size_t>(i)] != i)
        i = parent[static_cast<std::size_t>(i)] =
            parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
    return i;
}

void Join(std::vector<int>& parent, int a, int b)
{
    parent[static_cast<std::size_t>(Find(parent, a))] = Find(parent, b);
}

bool Inside(const Layout& layout, int b, int x, int y)
{
    return b >= 0 && static_cast<std::size_t>(b) < layout.Boards.size() && x >= 0 && y >= 0 &&
           x < layout.Boards[static_cast<std::size_t>(b)].CellsX &&
           y < layout.Boards[static_cast<std::size_t>(b)].CellsY;
}

std::string GroupName(const CellGroup& group)
{
    static constexpr const char* kinds[] = {"", "row", "column", "box", "region"};
    if (group.kind == UnitRegion)
        return "region " + std::to_string(group.board + 1);
    return std::string(kinds[group.kind]) + " " + std::to_string(group.index + 1) + " of board " +
           std::to_string(group.board + 1);
}

std::string CellName(const CellRef& p)
{
    return "column " + std::to_string(p.x + 1) + ", row " + std::to_string(p.y + 1) + " of board " +
           std::to_string(p.board + 1);
}

// The rows, columns and boxes of one board shape, on the board's own cell numbers
// (x * CellsY + y), each group's cells ascending: the boards of a layout mostly share one.
struct BoardGroups
{
    struct Group
    {
        std::int32_t kind = UnitRow;
        int index = 0;
        int size = 0;
    };
    std::int32_t cellsX = -1, cellsY = -1, boxWidth = -1, boxHeight = -1;
    bool boxes = false;
    std::vector<Group> groups;
    std::vector<int> cells; // the groups' cells, one group after another

    // Makes the groups of board's shape, unless they are already.
    void Fit(const Board& board, bool withBoxes)
    {
        const int w = std::max(1, board.BoxWidthMinus1 + 1);
        const int h = std::max(1, board.BoxHeightMinus1 + 1);
        if (board.CellsX == cellsX && board.CellsY == cellsY && w == boxWidth && h == boxHeight &&
            withBoxes == boxes)
            return;
        cellsX = board.CellsX;
        cellsY = board.CellsY;
        boxWidth = w;
        boxHeight = h;
        boxes = withBoxes;
        groups.clear();
        cells.clear();
        for (int i = 0; i < cellsX; ++i) {
            for (int j = 0; j < cellsX; ++j)
                cells.push_back(j * cellsY + i);
            groups.push_back({UnitRow, i, cellsX});
            for (int j = 0; j < cellsX; ++j)
                cells.push_back(i * cellsY + j);
            groups.push_back({UnitColumn, i, cellsX});
        }
        if (!boxes)
            return;
        int boxIndex = 0;
        for (int bx = 0; bx < cellsX; bx += w)
            for (int by = 0; by < cellsY; by += h) {
                const std::size_t first = cells.size();
                for (int x = bx; x < std::min(bx + w, cellsX); ++x)
                    for (int y = by; y < std::min(by + h, cellsY); ++y)
                        cells.push_back(x * cellsY + y);
                groups.push_back({UnitBox, boxIndex++, static_cast<int>(cells.size() - first)});
            }
    }
};

// Sorts the places [first, end) of a group and drops repeated ones; returns the new end.
std::size_t SortPlaces(std::vector<int>& places, std::size_t first, std::size_t end)
{
    const auto begin = places.begin() + static_cast<std::ptrdiff_t>(first);
    const auto last = places.begin() + static_cast<std::ptrdiff_t>(end);
    if (std::adjacent_find(begin, last, std::greater_equal<int>()) == last)
        return end;
    std::sort(begin, last);
    return static_cast<std::size_t>(std::unique(begin, last) - places.begin());
}

} // namespace

int PuzzleCells::CellAt(int board, int x, int y) const
{
    const std::size_t b = static_cast<std::size_t>(board);
    return cellIndex[b][static_cast<std::size_t>(x * cellsY[b] + y)];
}

PuzzleCells MapPuzzleCells(const Layout& layout)
{
    PuzzleCells cells;
    const std::size_t boards = layout.Boards.size();
    const bool linked = !std::all_of(layout.Links.begin(), layout.Links.end(),
                                     [](const BoardLinks& links) { return links.LinkedBoards.empty(); });
    const bool boxes = layout.NoStandardBoxes == 0;
    cells.cellIndex = NumberPhysicalCells(layout);
    cells.cellsY.reserve(boards);
    BoardGroups shape;
    std::size_t copies = 0, groups = 0, groupCells = 0;
    for (const Board& board : layout.Boards) {
        cells.cellsY.push_back(board.CellsY);
        copies += static_cast<std::size_t>(board.CellsX) * static_cast<std::size_t>(board.CellsY);
        shape.Fit(board, boxes);
        groups += shape.groups.size();
        groupCells += shape.cells.size();
    }
    if (layout.HasCustomRegions != 0)
        for (const Region& region : layout.Regions) {
            ++groups;
            groupCells += region.size();
        }

    // Every array is sized once: on a layout of many boards, growing them by doubling touches
    // twice the memory. The first copy of each cell comes in order (NumberPhysicalCells).
    cells.places.resize(copies);
    cells.symbols.resize(copies);
    int count = 0;
    for (std::size_t b = 0; b < boards; ++b) {
        const Board& board = layout.Boards[b];
        const int* index = cells.cellIndex[b].data();
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                const int id = *index++;
                if (id == count) {
                    cells.places[static_cast<std::size_t>(count++)] = {static_cast<int>(b), x, y};
                    cells.symbols[static_cast<std::size_t>(id)] = board.SymbolCount;
                }
                int& symbols = cells.symbols[static_cast<std::size_t>(id)];
                symbols = std::min(symbols, board.SymbolCount);
            }
    }
    cells.places.resize(static_cast<std::size_t>(count));
    cells.symbols.resize(static_cast<std::size_t>(count));

    cells.groups.reserve(groups);
    cells.groupCells.resize(groupCells);
    std::size_t end = 0; // groupCells in use
    // The group's places are groupCells[first, end). Shared cells may put them out of order or
    // twice; without any they come ascending and once.
    const auto addGroup = [&](std::int32_t kind, int board, int index, std::size_t first, bool shared) {
        const std::size_t places = end - first;
        if (shared)
            end = SortPlaces(cells.groupCells, first, end);
        const int size = static_cast<int>(end - first);
        cells.groups.push_back(
            {kind, board, index, static_cast<int>(first), size, static_cast<std::size_t>(size) < places});
    };
    for (std::size_t b = 0; b < boards; ++b) {
        shape.Fit(layout.Boards[b], boxes);
        const int* index = cells.cellIndex[b].data();
        const int* local = shape.cells.data();
        for (const BoardGroups::Group& group : shape.groups) {
            const std::size_t first = end;
            const int size = group.size;
            int* out = cells.groupCells.data() + first;
            for (int k = 0; k < size; ++k)
                out[k] = index[local[k]];
            local += size;
            end += static_cast<std::size_t>(size);
            addGroup(group.kind, static_cast<int>(b), group.index, first, linked);
        }
    }
    if (layout.HasCustomRegions != 0)
        for (std::size_t r = 0; r < layout.Regions.size(); ++r) {
            const std::size_t first = end;
            for (const RegionCell& c : layout.Regions[r])
                if (Inside(layout, c.Board, c.X, c.Y))
                    cells.groupCells[end++] = cells.CellAt(c.Board, c.X, c.Y);
            addGroup(UnitRegion, static_cast<int>(r), 0, first, true);
        }
    cells.groupCells.resize(end);

    // Components. A board's rows and columns reach all its cells, so a component is a set of
    // whole boards, joined where they share a cell or a region reaches over several of them:
    // the union-find runs over the boards, and each cell follows the board of its first copy.
    std::vector<int> root(boards);
    std::iota(root.begin(), root.end(), 0);
    if (linked)
        for (std::size_t b = 0; b < boards; ++b)
            for (const int c : cells.cellIndex[b])
                if (const int first = cells.places[static_cast<std::size_t>(c)].board;
                    first != static_cast<int>(b))
                    Join(root, static_cast<int>(b), first);
    for (const CellGroup& group : cells.groups)
        if (group.kind == UnitRegion)
            for (const int c : cells.Cells(group))
                Join(root, cells.places[static_cast<std::size_t>(c)].board,
                     cells
                         .places[static_cast<std::size_t>(
                             cells.groupCells[static_cast<std::size_t>(group.first)])]
                         .board);
    for (std::size_t b = 0; b < boards; ++b)
        root[b] = Find(root, static_cast<int>(b));
    // Numbered in the order of their first cells; then each cell goes to its component's
    // place in one list.
    std::vector<int> number(boards, -1);
    std::vector<int>& start = cells.componentStart;
    const auto componentOf = [&](std::size_t c) -> int& {
        return number[static_cast<std::size_t>(root[static_cast<std::size_t>(cells.places[c].board)])];
    };
    for (std::size_t c = 0; c < cells.places.size(); ++c) {
        int& k = componentOf(c);
        if (k < 0) {
            k = static_cast<int>(start.size()) - 1;
            start.push_back(0);
        }
        ++start[static_cast<std::size_t>(k) + 1];
    }
    for (std::size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    std::vector<int> next(start.begin(), start.end() - 1);
    cells.componentCells.resize(cells.places.size());
    for (std::size_t c = 0; c < cells.places.size(); ++c)
        cells.componentCells[static_cast<std::size_t>(next[static_cast<std::size_t>(componentOf(c))]++)] =
            static_cast<int>(c);
    return cells;
}

std::string FindConflict(const PuzzleCells& cells, const std::vector<int>& values)
{
    for (int c = 0; c < cells.size(); ++c) {
        const int v = values[static_cast<std::size_t>(c)];
        if (v < 0 || v > cells.symbols[static_cast<std::size_t>(c)])
            return CellName(cells.places[static_cast<std::size_t>(c)]) + " holds " + std::to_string(v) +
                   ", which the cell cannot take";
    }
    for (const CellGroup& group : cells.groups) {
        // Without a branch per cell: open cells and givens come in no order a processor
        // could guess, and a layout of many boards has many groups.
        std::uint64_t seen = 0, twice = 0; // bit v: v is in the group, more than once
        for (const int c : cells.Cells(group)) {
            // Values run from 0 to the cell's symbols (checked above), far below 64.
            const std::uint64_t bit = std::uint64_t{1} << (values[static_cast<std::size_t>(c)] & 63);
            twice |= seen & bit;
            seen |= bit;
        }
        if ((twice & ~std::uint64_t{1}) == 0)
            continue;
        // The value whose second copy comes first.
        seen = 0;
        for (const int c : cells.Cells(group)) {
            const int v = values[static_cast<std::size_t>(c)];
            if (v <= 0 || v >= 64)
                continue;
            if ((seen >> v & 1) != 0)
                return GroupName(group) + " holds " + std::to_string(v) + " twice";
            seen |= std::uint64_t{1} << v;
        }
    }
    return {};
}

bool GivensFromLocks(const Layout& layout)
{
    return std::any_of(layout.Boards.begin(), layout.Boards.end(), [](const Board& board) {
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y)
                if (board.Locked[x][y] != 0 && board.Values[x][y] != 0)
                    return true;
        return false;
    });
}

Givens ReadGivens(const PuzzleCells& cells, const Layout& layout)
{
    Givens givens;
    givens.fromLocks = GivensFromLocks(layout);
    givens.values.assign(cells.places.size(), 0);
    for (std::size_t b = 0; b < layout.Boards.size(); ++b) {
        const Board& board = layout.Boards[b];
        const int* index = cells.cellIndex[b].data();
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                const int v = !givens.fromLocks || board.Locked[x][y] != 0 ? board.Values[x][y] : 0;
                const int c = index[x * board.CellsY + y];
                int& value = givens.values[static_cast<std::size_t>(c)];
                if (v == 0 || v == value || value < 0)
                    continue;
                if (value != 0) {
                    if (givens.conflict.empty())
                        givens.conflict = CellName({static_cast<int>(b), x, y}) + " holds " +
                                          std::to_string(v) + " but its shared copy at " +
                                          CellName(cells.places[static_cast<std::size_t>(c)]) + " holds " +
                                          std::to_string(value);
                    value = -1;
                } else {
                    value = v;
                }
            }
    }
    if (givens.conflict.empty())
        givens.conflict = FindConflict(cells, givens.values);
    return givens;
}

void WriteValues(const PuzzleCells& cells, const std::vector<int>& values, bool lockGivens, Layout& layout)
{
    for (std::size_t b = 0; b < layout.Boards.size(); ++b) {
        Board& board = layout.Boards[b];
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                const int v = values[static_cast<std::size_t>(cells.CellAt(static_cast<int>(b), x, y))];
                board.Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = v;
                if (lockGivens)
                    board.Locked[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = v != 0 ? 1 : 0;
            }
    }
}

} // namespace quadrel::puzzles
