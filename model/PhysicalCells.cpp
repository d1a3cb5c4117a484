#include "model/PhysicalCells.h"

#include <algorithm>
#include <numeric>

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

} // namespace quadrel
