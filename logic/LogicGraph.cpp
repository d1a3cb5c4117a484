#include "logic/LogicGraph.h"

#include "model/PhysicalCells.h"

#include <algorithm>
#include <numeric>

namespace quadrel::logic {

namespace {

bool Inside(const Layout& layout, int b, int x, int y)
{
    return b >= 0 && static_cast<std::size_t>(b) < layout.Boards.size() && x >= 0 && y >= 0 &&
           x < layout.Boards[static_cast<std::size_t>(b)].CellsX &&
           y < layout.Boards[static_cast<std::size_t>(b)].CellsY;
}

const char* KindWord(HouseKind kind)
{
    switch (kind) {
    case HouseKind::Row:
        return "row";
    case HouseKind::Column:
        return "column";
    case HouseKind::Box:
        return "box";
    case HouseKind::Region:
        return "region";
    }
    return "";
}

// Numbers the physical cells of the boards and lists each one's copies. Boards that are not
// listed keep an empty index, so that a cell there is outside the graph.
void NumberCells(const Layout& layout, const std::vector<int>& boards, LogicGraph& graph)
{
    std::vector<std::vector<int>> numbers = NumberPhysicalCells(layout, boards);
    const std::size_t span = boards.empty() ? 0 : static_cast<std::size_t>(boards.back()) + 1;
    graph.cellIndex.resize(span);
    graph.cellsY.assign(span, 1);
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const auto b = static_cast<std::size_t>(boards[i]);
        const Board& board = layout.Boards[b];
        graph.cellsY[b] = board.CellsY;
        graph.cellIndex[b] = std::move(numbers[i]);
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                const int cell = graph.cellIndex[b][static_cast<std::size_t>(x * board.CellsY + y)];
                if (cell == graph.size()) {
                    graph.copies.emplace_back();
                    graph.values.push_back(board.SymbolCount);
                }
                graph.copies[static_cast<std::size_t>(cell)].push_back({static_cast<int>(b), x, y});
                int& values = graph.values[static_cast<std::size_t>(cell)];
                values = std::min(values, static_cast<int>(board.SymbolCount));
            }
    }
}

void AddHouse(LogicGraph& graph, HouseKind kind, int board, int index, std::vector<int> cells)
{
    std::sort(cells.begin(), cells.end());
    if (graph.ok() && std::adjacent_find(cells.begin(), cells.end()) != cells.end() &&
        kind != HouseKind::Region) {
        const CellRef& c =
            graph.copies[static_cast<std::size_t>(*std::adjacent_find(cells.begin(), cells.end()))][0];
        graph.cannot = std::string("The links join two cells of ") + KindWord(kind) + " " +
                       std::to_string(index + 1) + " of board " + std::to_string(board + 1) +
                       " into one (board " + std::to_string(c.board + 1) + ", row " +
                       std::to_string(c.y + 1) + ", column " + std::to_string(c.x + 1) +
                       "), so that board cannot be solved.";
    }
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    House house{kind, board, index, std::move(cells), false};
    const int n = static_cast<int>(house.cells.size());
    house.full = n > 0 && std::all_of(house.cells.begin(), house.cells.end(),
                                      [&](int c) { return graph.values[static_cast<std::size_t>(c)] == n; });
    graph.houses.push_back(std::move(house));
}

void AddHouses(const Layout& layout, const std::vector<int>& boards, LogicGraph& graph)
{
    for (const int b : boards) {
        const Board& board = layout.Boards[static_cast<std::size_t>(b)];
        for (int i = 0; i < board.CellsY; ++i) {
            std::vector<int> row;
            for (int x = 0; x < board.CellsX; ++x)
                row.push_back(graph.CellAt(b, x, i));
            AddHouse(graph, HouseKind::Row, b, i, std::move(row));
        }
        for (int i = 0; i < board.CellsX; ++i) {
            std::vector<int> column;
            for (int y = 0; y < board.CellsY; ++y)
                column.push_back(graph.CellAt(b, i, y));
            AddHouse(graph, HouseKind::Column, b, i, std::move(column));
        }
        if (layout.NoStandardBoxes != 0)
            continue;
        const int w = board.BoxWidthMinus1 + 1;
        const int h = board.BoxHeightMinus1 + 1;
        if (w < 1 || h < 1)
            continue;
        int index = 0;
        for (int by = 0; by < board.CellsY; by += h)
            for (int bx = 0; bx < board.CellsX; bx += w) {
                std::vector<int> box;
                for (int y = by; y < std::min(by + h, board.CellsY); ++y)
                    for (int x = bx; x < std::min(bx + w, board.CellsX); ++x)
                        box.push_back(graph.CellAt(b, x, y));
                AddHouse(graph, HouseKind::Box, b, index++, std::move(box));
            }
    }
    if (layout.HasCustomRegions == 0)
        return;
    for (std::size_t r = 0; r < layout.Regions.size(); ++r) {
        std::vector<int> cells;
        int board = -1;
        for (const RegionCell& c : layout.Regions[r])
            if (Inside(layout, c.Board, c.X, c.Y) && graph.CellAt(c.Board, c.X, c.Y) >= 0) {
                cells.push_back(graph.CellAt(c.Board, c.X, c.Y));
                board = board < 0 ? c.Board : board;
            }
        if (cells.size() >= 2)
            AddHouse(graph, HouseKind::Region, board, static_cast<int>(r), std::move(cells));
    }
}

void LinkHouses(LogicGraph& graph)
{
    graph.housesOf.assign(graph.copies.size(), {});
    for (std::size_t h = 0; h < graph.houses.size(); ++h)
        for (const int c : graph.houses[h].cells)
            graph.housesOf[static_cast<std::size_t>(c)].push_back(static_cast<int>(h));
    graph.peers.assign(graph.copies.size(), {});
    for (std::size_t c = 0; c < graph.copies.size(); ++c) {
        std::vector<int>& peers = graph.peers[c];
        for (const int h : graph.housesOf[c])
            peers.insert(peers.end(), graph.houses[static_cast<std::size_t>(h)].cells.begin(),
                         graph.houses[static_cast<std::size_t>(h)].cells.end());
        std::sort(peers.begin(), peers.end());
        peers.erase(std::unique(peers.begin(), peers.end()), peers.end());
        std::erase(peers, static_cast<int>(c));
    }
    // 2,048 cells take half a megabyte; a larger layout asks its peer lists.
    if (graph.copies.size() <= 2048) {
        graph.seesWords = (graph.copies.size() + 63) / 64;
        graph.seesBits.assign(graph.copies.size() * graph.seesWords, 0);
        for (std::size_t c = 0; c < graph.copies.size(); ++c)
            for (const int p : graph.peers[c])
                graph.seesBits[c * graph.seesWords + static_cast<std::size_t>(p) / 64] |=
                    std::uint64_t{1} << (static_cast<std::size_t>(p) % 64);
    }
    // Each pair of houses once, found through the cells they share.
    for (std::size_t a = 0; a < graph.houses.size(); ++a) {
        std::vector<int> others;
        for (const int c : graph.houses[a].cells)
            for (const int h : graph.housesOf[static_cast<std::size_t>(c)])
                if (static_cast<std::size_t>(h) > a)
                    others.push_back(h);
        std::sort(others.begin(), others.end());
        for (std::size_t i = 0; i < others.size();) {
            std::size_t j = i;
            while (j < others.size() && others[j] == others[i])
                ++j;
            if (j - i >= 2) {
                Crossing crossing{static_cast<int>(a), others[i], {}};
                std::set_intersection(graph.houses[a].cells.begin(), graph.houses[a].cells.end(),
                                      graph.houses[static_cast<std::size_t>(others[i])].cells.begin(),
                                      graph.houses[static_cast<std::size_t>(others[i])].cells.end(),
                                      std::back_inserter(crossing.cells));
                graph.crossings.push_back(std::move(crossing));
            }
            i = j;
        }
    }
}

} // namespace

int LogicGraph::CellAt(int board, int x, int y) const
{
    if (board < 0 || static_cast<std::size_t>(board) >= cellIndex.size() || x < 0 || y < 0)
        return -1;
    const std::size_t b = static_cast<std::size_t>(board);
    const std::size_t at =
        static_cast<std::size_t>(x) * static_cast<std::size_t>(cellsY[b]) + static_cast<std::size_t>(y);
    return y < cellsY[b] && at < cellIndex[b].size() ? cellIndex[b][at] : -1;
}

bool LogicGraph::SeesByPeers(int a, int b) const
{
    const std::vector<int>& p = peers[static_cast<std::size_t>(a)];
    return std::binary_search(p.begin(), p.end(), b);
}

Mask LogicGraph::AllValues(int cell) const
{
    const int n = values[static_cast<std::size_t>(cell)];
    return n >= MaxValues ? ~Mask{0} : n <= 0 ? 0 : Bit(n + 1) - 1;
}

LogicGraph BuildGraph(const Layout& layout)
{
    std::vector<int> all(layout.Boards.size());
    std::iota(all.begin(), all.end(), 0);
    return BuildGraph(layout, all);
}

LogicGraph BuildGraph(const Layout& layout, const std::vector<int>& boards)
{
    LogicGraph graph;
    for (const int b : boards) {
        const Board& board = layout.Boards[static_cast<std::size_t>(b)];
        if (board.SymbolCount < 1 || board.SymbolCount > MaxValues || board.CellsX < 1 || board.CellsY < 1) {
            graph.cannot = "A board holds " + std::to_string(board.SymbolCount) +
                           " values; the techniques take 1 to " + std::to_string(MaxValues) + ".";
            return graph;
        }
    }
    NumberCells(layout, boards, graph);
    AddHouses(layout, boards, graph);
    if (!graph.ok())
        return graph;
    LinkHouses(graph);
    return graph;
}

} // namespace quadrel::logic
