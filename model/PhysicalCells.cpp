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
    std::vector<int> all(layout.Boards.size());
    std::iota(all.begin(), all.end(), 0);
    return NumberPhysicalCells(layout, all);
}

std::vector<std::vector<int>> NumberPhysicalCells(const Layout& layout, const std::vector<int>& boards)
{
    const std::size_t count = boards.size();
    const auto boardAt = [&](std::size_t i) -> const Board& {
        return layout.Boards[static_cast<std::size_t>(boards[i])];
    };
    std::vector<int> first(count + 1, 0); // offset of each listed board's copies in one numbering
    for (std::size_t i = 0; i < count; ++i)
        first[i + 1] = first[i] + boardAt(i).CellsX * boardAt(i).CellsY;
    const auto raw = [&](std::size_t i, int x, int y) { return first[i] + x * boardAt(i).CellsY + y; };
    // The place of a board in the list, or -1 when it is not listed.
    const auto listed = [&](int b) {
        const auto at = std::lower_bound(boards.begin(), boards.end(), b);
        return at != boards.end() && *at == b ? static_cast<int>(at - boards.begin()) : -1;
    };
    const auto linked = [&](int b) {
        return static_cast<std::size_t>(b) < layout.Links.size() &&
               !layout.Links[static_cast<std::size_t>(b)].LinkedBoards.empty();
    };

    std::vector<std::vector<int>> numbers(count);
    // Boards without links share no cell: each copy is a cell of its own, numbered in order,
    // and the tables below (per copy, on a layout of many boards) are not needed.
    if (std::none_of(boards.begin(), boards.end(), linked)) {
        for (std::size_t i = 0; i < count; ++i) {
            numbers[i].resize(static_cast<std::size_t>(first[i + 1] - first[i]));
            std::iota(numbers[i].begin(), numbers[i].end(), first[i]);
        }
        return numbers;
    }

    std::vector<int> parent(static_cast<std::size_t>(first[count]));
    std::iota(parent.begin(), parent.end(), 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (!linked(boards[i]))
            continue;
        const Board& board = boardAt(i);
        const BoardLinks& links = layout.Links[static_cast<std::size_t>(boards[i])];
        for (std::size_t k = 0; k < links.LinkedBoards.size() && k < links.LinkAreas.size(); ++k) {
            const int o = listed(links.LinkedBoards[k] - 1);
            if (o < 0)
                continue;
            const Board& other = boardAt(static_cast<std::size_t>(o));
            for (int x = 0; x < board.CellsX; ++x)
                for (int y = 0; y < board.CellsY; ++y) {
                    CellPos at;
                    if (MapLinkedCell(links.LinkAreas[k], board.SymbolCount, x, y, at) && at.x >= 0 &&
                        at.y >= 0 && at.x < other.CellsX && at.y < other.CellsY)
                        parent[static_cast<std::size_t>(Root(parent, raw(i, x, y)))] =
                            Root(parent, raw(static_cast<std::size_t>(o), at.x, at.y));
                }
        }
    }

    std::vector<int> numberOfRoot(parent.size(), -1);
    int next = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Board& board = boardAt(i);
        numbers[i].reserve(static_cast<std::size_t>(board.CellsX * board.CellsY));
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                int& number = numberOfRoot[static_cast<std::size_t>(Root(parent, raw(i, x, y)))];
                if (number < 0)
                    number = next++;
                numbers[i].push_back(number);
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
    // Of its cells only those a link maps have copies; this runs on every entry, so only they
    // are walked.
    const auto linked = [&](int x, int y) {
        CellPos at;
        for (std::size_t i = 0; i < links.LinkAreas.size(); ++i)
            if (MapLinkedCell(links.LinkAreas[i], b.SymbolCount, x, y, at))
                return true;
        return false;
    };
    for (int x = 0; x < b.CellsX; ++x)
        for (int y = 0; y < b.CellsY; ++y) {
            if (!linked(x, y))
                continue;
            const std::vector<CellRef> copies = CellAndCopies(layout, board, x, y);
            for (std::size_t k = 1; k < copies.size(); ++k)
                boards.push_back(copies[k].board);
        }
    std::sort(boards.begin(), boards.end());
    boards.erase(std::unique(boards.begin(), boards.end()), boards.end());
    return boards;
}

std::vector<BoardGroup> JoinedBoards(const Layout& layout)
{
    const int boards = static_cast<int>(layout.Boards.size());
    std::vector<int> parent(static_cast<std::size_t>(boards));
    std::iota(parent.begin(), parent.end(), 0);
    const auto valid = [&](int b) { return b >= 0 && b < boards; };
    for (int b = 0; b < boards && static_cast<std::size_t>(b) < layout.Links.size(); ++b)
        for (const std::int32_t other : layout.Links[static_cast<std::size_t>(b)].LinkedBoards)
            if (valid(other - 1))
                parent[static_cast<std::size_t>(Root(parent, b))] = Root(parent, other - 1);
    const auto regions = layout.HasCustomRegions != 0 ? layout.Regions.size() : 0;
    std::vector<int> regionBoard(regions, -1); // a board the region has a cell on
    for (std::size_t r = 0; r < regions; ++r)
        for (const RegionCell& c : layout.Regions[r])
            if (valid(c.Board)) {
                int& first = regionBoard[r];
                first = first < 0 ? c.Board : first;
                parent[static_cast<std::size_t>(Root(parent, c.Board))] = Root(parent, first);
            }
    std::vector<BoardGroup> groups;
    std::vector<int> groupOfRoot(static_cast<std::size_t>(boards), -1);
    const auto groupOf = [&](int b) -> BoardGroup& {
        int& group = groupOfRoot[static_cast<std::size_t>(Root(parent, b))];
        if (group < 0) {
            group = static_cast<int>(groups.size());
            groups.emplace_back();
        }
        return groups[static_cast<std::size_t>(group)];
    };
    for (int b = 0; b < boards; ++b)
        groupOf(b).boards.push_back(b);
    for (std::size_t r = 0; r < regions; ++r)
        if (regionBoard[r] >= 0)
            groupOf(regionBoard[r]).regions.push_back(static_cast<int>(r));
    return groups;
}

Layout BoardsAlone(const Layout& layout, const BoardGroup& group)
{
    const std::vector<int>& boards = group.boards;
    const auto local = [&](int b) {
        const auto at = std::lower_bound(boards.begin(), boards.end(), b);
        return at != boards.end() && *at == b ? static_cast<int>(at - boards.begin()) : -1;
    };
    Layout alone;
    alone.HasCustomRegions = layout.HasCustomRegions;
    alone.NoStandardBoxes = layout.NoStandardBoxes;
    alone.ShowLabels = layout.ShowLabels;
    alone.HelpMode = layout.HelpMode;
    for (const int b : boards) {
        const auto at = static_cast<std::size_t>(b);
        alone.Boards.push_back(layout.Boards[at]);
        alone.BoardPositions.push_back(at < layout.BoardPositions.size() ? layout.BoardPositions[at]
                                                                         : BoardPosition{});
        BoardLinks& links = alone.Links.emplace_back();
        if (at >= layout.Links.size())
            continue;
        const BoardLinks& from = layout.Links[at];
        for (std::size_t k = 0; k < from.LinkedBoards.size() && k < from.LinkAreas.size(); ++k)
            if (const int other = local(from.LinkedBoards[k] - 1); other >= 0) {
                links.LinkedBoards.push_back(other + 1);
                links.LinkAreas.push_back(from.LinkAreas[k]);
            }
    }
    for (const int r : group.regions) {
        Region& region = alone.Regions.emplace_back();
        for (const RegionCell& c : layout.Regions[static_cast<std::size_t>(r)])
            if (const int b = local(c.Board); b >= 0)
                region.push_back({b, c.X, c.Y, c.Color});
    }
    return alone;
}

} // namespace quadrel
