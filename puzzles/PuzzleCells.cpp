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
    cells.cellIndex = NumberPhysicalCells(layout);
    cells.cellsY.reserve(boards);
    std::size_t copies = 0, groups = layout.HasCustomRegions != 0 ? layout.Regions.size() : 0;
    for (const Board& board : layout.Boards) {
        cells.cellsY.push_back(board.CellsY);
        copies += static_cast<std::size_t>(board.CellsX) * static_cast<std::size_t>(board.CellsY);
        groups += static_cast<std::size_t>(board.CellsX) * (layout.NoStandardBoxes != 0 ? 2 : 3);
    }
    // Sized once: on a layout of many boards, growing these by doubling touches twice the memory.
    cells.places.reserve(copies);
    cells.symbols.reserve(copies);
    for (std::size_t b = 0; b < boards; ++b) {
        const Board& board = layout.Boards[b];
        const std::vector<int>& index = cells.cellIndex[b];
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                const int id = index[static_cast<std::size_t>(x * board.CellsY + y)];
                if (id == cells.size()) {
                    cells.places.push_back({static_cast<int>(b), x, y});
                    cells.symbols.push_back(board.SymbolCount);
                }
                int& symbols = cells.symbols[static_cast<std::size_t>(id)];
                symbols = std::min(symbols, board.SymbolCount);
            }
    }

    cells.groups.reserve(groups);
    cells.groupCells.reserve(copies * (layout.NoStandardBoxes != 0 ? 2 : 3));
    // The members were appended to groupCells from first on.
    auto addGroup = [&](std::int32_t kind, int board, int index, std::size_t first) {
        const auto begin = cells.groupCells.begin() + static_cast<std::ptrdiff_t>(first);
        const std::size_t places = cells.groupCells.size() - first;
        // Without shared cells the members come in ascending order already.
        if (std::adjacent_find(begin, cells.groupCells.end(), std::greater_equal<int>()) !=
            cells.groupCells.end()) {
            std::sort(begin, cells.groupCells.end());
            cells.groupCells.erase(std::unique(begin, cells.groupCells.end()), cells.groupCells.end());
        }
        const int size = static_cast<int>(cells.groupCells.size() - first);
        cells.groups.push_back(
            {kind, board, index, static_cast<int>(first), size, static_cast<std::size_t>(size) < places});
    };
    for (std::size_t bi = 0; bi < boards; ++bi) {
        const int b = static_cast<int>(bi);
        const Board& board = layout.Boards[bi];
        const std::vector<int>& index = cells.cellIndex[bi];
        const int cellsY = board.CellsY;
        for (int i = 0; i < board.CellsX; ++i) {
            std::size_t first = cells.groupCells.size();
            for (int j = 0; j < board.CellsX; ++j)
                cells.groupCells.push_back(index[static_cast<std::size_t>(j * cellsY + i)]);
            addGroup(UnitRow, b, i, first);
            first = cells.groupCells.size();
            for (int j = 0; j < board.CellsX; ++j)
                cells.groupCells.push_back(index[static_cast<std::size_t>(i * cellsY + j)]);
            addGroup(UnitColumn, b, i, first);
        }
        if (layout.NoStandardBoxes != 0)
            continue;
        const int w = board.BoxWidthMinus1 + 1;
        const int h = board.BoxHeightMinus1 + 1;
        int boxIndex = 0;
        for (int bx = 0; bx < board.CellsX; bx += w)
            for (int by = 0; by < board.CellsY; by += h) {
                const std::size_t first = cells.groupCells.size();
                for (int x = bx; x < bx + w; ++x)
                    for (int y = by; y < by + h; ++y)
                        cells.groupCells.push_back(index[static_cast<std::size_t>(x * cellsY + y)]);
                addGroup(UnitBox, b, boxIndex++, first);
            }
    }
    if (layout.HasCustomRegions != 0)
        for (std::size_t r = 0; r < layout.Regions.size(); ++r) {
            const std::size_t first = cells.groupCells.size();
            for (const RegionCell& c : layout.Regions[r])
                if (Inside(layout, c.Board, c.X, c.Y))
                    cells.groupCells.push_back(cells.CellAt(c.Board, c.X, c.Y));
            addGroup(UnitRegion, static_cast<int>(r), 0, first);
        }

    // Components by union-find; then each root's entry becomes -1 - (its component's number),
    // numbered in the order of the components' first cells, so no second table is needed.
    const std::size_t n = cells.places.size();
    std::vector<int> component(n);
    std::iota(component.begin(), component.end(), 0);
    for (const CellGroup& group : cells.groups)
        for (const int c : cells.Cells(group))
            Join(component, c, cells.groupCells[static_cast<std::size_t>(group.first)]);
    for (std::size_t c = 0; c < n; ++c)
        component[c] = Find(component, static_cast<int>(c));
    std::vector<int> sizes;
    for (std::size_t c = 0; c < n; ++c) {
        int& root = component[static_cast<std::size_t>(component[c] < 0 ? c : component[c])];
        if (root >= 0) {
            root = -1 - static_cast<int>(sizes.size());
            sizes.push_back(0);
        }
        ++sizes[static_cast<std::size_t>(-1 - root)];
    }
    cells.components.resize(sizes.size());
    for (std::size_t k = 0; k < sizes.size(); ++k)
        cells.components[k].reserve(static_cast<std::size_t>(sizes[k]));
    for (std::size_t c = 0; c < n; ++c) {
        const int root = component[static_cast<std::size_t>(component[c] < 0 ? c : component[c])];
        cells.components[static_cast<std::size_t>(-1 - root)].push_back(static_cast<int>(c));
    }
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
        std::uint64_t seen = 0; // bit v: v is in the group
        for (const int c : cells.Cells(group)) {
            const int v = values[static_cast<std::size_t>(c)];
            if (v == 0)
                continue;
            if ((seen >> v & 1) != 0)
                return GroupName(group) + " holds " + std::to_string(v) + " twice";
            seen |= std::uint64_t{1} << v;
        }
    }
    return {};
}

Givens ReadGivens(const PuzzleCells& cells, const Layout& layout)
{
    Givens givens;
    for (const Board& board : layout.Boards)
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y)
                givens.fromLocks = givens.fromLocks || (board.Locked[x][y] != 0 && board.Values[x][y] != 0);
    givens.values.assign(cells.places.size(), 0);
    for (std::size_t b = 0; b < layout.Boards.size(); ++b) {
        const Board& board = layout.Boards[b];
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                const int v = !givens.fromLocks || board.Locked[x][y] != 0 ? board.Values[x][y] : 0;
                const int c = cells.CellAt(static_cast<int>(b), x, y);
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
