#include "model/PhysicalCells.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <unordered_set>

namespace quadrel {

namespace {

int Root(std::vector<int>& parent, int i)
{
    while (parent[static_cast<std::size_t>(i)] != i)
        i = parent[static_cast<std::size_t>(i)] =
            parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
    return i;
}

} // namespace

std::vector<std::vector<int>> NumberPhysicalCells(const Layout& layout)
{
    const std::size_t boards = layout.Boards.size();
    std::vector<int> first(boards + 1, 0); // offset of each board's copies in one numbering
    for (std::size_t b = 0; b < boards; ++b)
        first[b + 1] = first[b] + layout.Boards[b].CellsX * layout.Boards[b].CellsY;
    const auto raw = [&](int b, int x, int y) {
        return first[static_cast<std::size_t>(b)] + x * layout.Boards[static_cast<std::size_t>(b)].CellsY + y;
    };
    const auto inside = [&](int b, int x, int y) {
        return b >= 0 && static_cast<std::size_t>(b) < boards && x >= 0 && y >= 0 &&
               x < layout.Boards[static_cast<std::size_t>(b)].CellsX &&
               y < layout.Boards[static_cast<std::size_t>(b)].CellsY;
    };

    std::vector<std::vector<int>> numbers(boards);
    // Boards without links share no cell: each copy is a cell of its own, numbered in order,
    // and the tables below (per copy, on a layout of many boards) are not needed.
    if (std::all_of(layout.Links.begin(), layout.Links.end(),
                    [](const BoardLinks& links) { return links.LinkedBoards.empty(); })) {
        for (std::size_t b = 0; b < boards; ++b) {
            numbers[b].resize(static_cast<std::size_t>(first[b + 1] - first[b]));
            std::iota(numbers[b].begin(), numbers[b].end(), first[b]);
        }
        return numbers;
    }

    std::vector<int> parent(static_cast<std::size_t>(first[boards]));
    std::iota(parent.begin(), parent.end(), 0);
    for (std::size_t b = 0; b < boards && b < layout.Links.size(); ++b) {
        const Board& board = layout.Boards[b];
        const BoardLinks& links = layout.Links[b];
        for (std::size_t k = 0; k < links.LinkedBoards.size() && k < links.LinkAreas.size(); ++k)
            for (int x = 0; x < board.CellsX; ++x)
                for (int y = 0; y < board.CellsY; ++y) {
                    CellPos other;
                    const int o = links.LinkedBoards[k] - 1;
                    if (MapLinkedCell(links.LinkAreas[k], board.SymbolCount, x, y, other) &&
                        inside(o, other.x, other.y))
                        parent[static_cast<std::size_t>(Root(parent, raw(static_cast<int>(b), x, y)))] =
                            Root(parent, raw(o, other.x, other.y));
                }
    }

    std::vector<int> numberOfRoot(parent.size(), -1);
    int next = 0;
    for (std::size_t b = 0; b < boards; ++b) {
        const Board& board = layout.Boards[b];
        numbers[b].reserve(static_cast<std::size_t>(board.CellsX * board.CellsY));
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                int& number =
                    numberOfRoot[static_cast<std::size_t>(Root(parent, raw(static_cast<int>(b), x, y)))];
                if (number < 0)
                    number = next++;
                numbers[b].push_back(number);
            }
    }
    return numbers;
}

std::vector<CellRef> CellAndCopies(const Layout& layout, int board, int x, int y)
{
    std::vector<CellRef> cells;
    const auto inside = [&layout](int b, int cx, int cy) {
        if (b < 0 || static_cast<std::size_t>(b) >= layout.Boards.size())
            return false;
        const Board& on = layout.Boards[static_cast<std::size_t>(b)];
        return cx >= 0 && cy >= 0 && cx < on.CellsX && cy < on.CellsY &&
               static_cast<std::size_t>(cx) < on.Values.size() &&
               static_cast<std::size_t>(cy) < on.Values[static_cast<std::size_t>(cx)].size();
    };
    if (!inside(board, x, y))
        return cells;
    // A pile of many boards on one spot gives one cell thousands of copies: a set keeps the
    // walk linear there.
    std::unordered_set<std::uint64_t> seen;
    const auto firstVisit = [&seen](const CellRef& c) {
        return seen
            .insert(static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.board)) << 32 |
                    static_cast<std::uint64_t>(static_cast<std::uint16_t>(c.x)) << 16 |
                    static_cast<std::uint16_t>(c.y))
            .second;
    };
    cells.push_back({board, x, y});
    firstVisit(cells.front());
    for (std::size_t next = 0; next < cells.size(); ++next) {
        const CellRef cell = cells[next];
        if (static_cast<std::size_t>(cell.board) >= layout.Links.size())
            continue;
        const std::int32_t size = layout.Boards[static_cast<std::size_t>(cell.board)].SymbolCount;
        const BoardLinks& links = layout.Links[static_cast<std::size_t>(cell.board)];
        for (std::size_t i = 0; i < links.LinkedBoards.size() && i < links.LinkAreas.size(); ++i) {
            CellPos at;
            const int other = links.LinkedBoards[i] - 1;
            if (!MapLinkedCell(links.LinkAreas[i], size, cell.x, cell.y, at) || !inside(other, at.x, at.y))
                continue;
            const CellRef copy{other, at.x, at.y};
            if (firstVisit(copy))
                cells.push_back(copy);
        }
    }
    return cells;
}

std::vector<int> BoardsSharingCellsWith(const Layout& layout, int board)
{
    std::vector<int> boards{board};
    if (board < 0 || static_cast<std::size_t>(board) >= layout.Links.size() ||
        static_cast<std::size_t>(board) >= layout.Boards.size())
        return boards;
    // Only a linked board's cells have copies; most boards have none.
    const BoardLinks& links = layout.Links[static_cast<std::size_t>(board)];
    if (links.LinkedBoards.empty())
        return boards;
    const Board& b = layout.Boards[static_cast<std::size_t>(board)];
    for (int x = 0; x < b.CellsX; ++x)
        for (int y = 0; y < b.CellsY; ++y) {
            const std::vector<CellRef> copies = CellAndCopies(layout, board, x, y);
            for (std::size_t k = 1; k < copies.size(); ++k)
                boards.push_back(copies[k].board);
        }
    std::sort(boards.begin(), boards.end());
    boards.erase(std::unique(boards.begin(), boards.end()), boards.end());
    return boards;
}

} // namespace quadrel
