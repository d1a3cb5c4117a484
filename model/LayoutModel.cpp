/*
 * Holds the table of board kinds and the model operations built on it: box geometry, making and
 * adding boards, and finding which boards share cells. BoxShape and IsBoxLine both look a kind up
 * through FindBoardKind, and NewBoard copies BoxShape's fields into each board so BoxOrigin and
 * BoxCell work from the board alone. OverlapLinks turns board frames into 1-based links with
 * shared areas, LinkOverlappingBoards feeds it from the layout, and MapLinkedCell uses one such
 * area to carry a cell across to the other board.
 */
#include "model/LayoutModel.h"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <unordered_map>

namespace quadrel {

namespace {

// Fields run Kind, Size, Boxes, TurnedBoxes, LabelRows, EdgesAreBoxLines, with box fields as
// across, down, width and height, each minus one. For kind 2, Boxes {2,1,1,2} is 3 boxes across
// and 2 down, each 2 wide and 3 tall.
const BoardKind BoardKinds[] = {
    {KindOriginal9x9, 9, {2, 2, 2, 2}, {2, 2, 2, 2}, 3, true},
    {KindOriginal6x6, 6, {2, 1, 1, 2}, {1, 2, 2, 1}, 2, false},
};

} // namespace

const BoardKind* FindBoardKind(std::int32_t kind)
{
    for (const BoardKind& row : BoardKinds)
        if (row.Kind == kind)
            return &row;
    return nullptr;
}

BoxFields BoxShape(std::int32_t kind, Byte orientation)
{
    const BoardKind* row = FindBoardKind(kind);
    if (!row)
        return {};
    return orientation != 0 ? row->TurnedBoxes : row->Boxes;
}

bool IsBoxLine(std::int32_t kind, Byte orientation, int k, bool horizontal)
{
    const BoardKind* row = FindBoardKind(kind);
    if (!row || k < 0 || k > row->Size)
        return false;
    if ((k == 0 || k == row->Size) && !row->EdgesAreBoxLines)
        return false;
    const BoxFields boxes = orientation != 0 ? row->TurnedBoxes : row->Boxes;
    return k % ((horizontal ? boxes.BoxHeightMinus1 : boxes.BoxWidthMinus1) + 1) == 0;
}

CellPos BoxOrigin(const Board& board, std::int32_t x, std::int32_t y)
{
    const std::int32_t w = board.BoxWidthMinus1 + 1;
    const std::int32_t h = board.BoxHeightMinus1 + 1;
    // Integer division rounds each coordinate down to the box's first cell: on a 9x9 board, (5, 7)
    // gives (3, 6). With all box fields 0, each cell is its own box.
    return {(x / w) * w, (y / h) * h};
}

CellPos BoxCell(const Board& board, std::int32_t boxCol, std::int32_t boxRow)
{
    // With boxes 2 wide and 3 tall, box column 2, row 1 starts at cell (4, 3).
    return {boxCol * (board.BoxWidthMinus1 + 1), boxRow * (board.BoxHeightMinus1 + 1)};
}

Board NewBoard(std::int32_t kind, std::int32_t cellsX, std::int32_t cellsY, std::int32_t symbolCount,
               Byte orientation, bool labelGrids)
{
    Board b;
    b.Kind = kind;
    b.CellsX = cellsX;
    b.CellsY = cellsY;
    b.SymbolCount = symbolCount;
    b.Orientation = orientation;
    const auto symbols = static_cast<std::size_t>(symbolCount);
    b.Symbols.assign(symbols, 0);
    b.Values = MakeGrid<std::int32_t>(cellsX, cellsY, 0);
    b.Locked = MakeGrid<Byte>(cellsX, cellsY, 0);
    if (labelGrids) {
        CandidateSet candidates;
        candidates.Flags.assign(symbols, 1);
        candidates.Count = cellsX;
        b.Candidates = MakeGrid(cellsX, cellsY, candidates);
        CandidateSet marks;
        marks.Flags.assign(symbols, 0);
        b.RemovedMarks = MakeGrid(cellsX, cellsY, marks);
        b.Notes = MakeGrid<std::uint16_t>(cellsX, cellsY, 0);
    }
    b.Borders = MakeGrid<std::array<Byte, 4>>(cellsX, cellsY, {0, 0, 0, 0});
    b.CellColors = MakeGrid<std::int32_t>(cellsX, cellsY, White);
    b.DrawBoxLines = 1;
    b.UseCellColors = 0;
    b.UseSymbols = 0;
    const BoxFields box = BoxShape(kind, orientation);
    b.BoxesAcrossMinus1 = box.BoxesAcrossMinus1;
    b.BoxesDownMinus1 = box.BoxesDownMinus1;
    b.BoxWidthMinus1 = box.BoxWidthMinus1;
    b.BoxHeightMinus1 = box.BoxHeightMinus1;
    return b;
}

int AddBoard(Layout& layout, std::int32_t kind, std::int32_t cellsX, std::int32_t cellsY,
             std::int32_t symbolCount, Byte orientation)
{
    // The unit table and the engine's kept state describe the old set of boards, so they are
    // dropped before the new board is appended.
    layout.UnitTable.clear();
    layout.Derived.reset();
    layout.Boards.push_back(NewBoard(kind, cellsX, cellsY, symbolCount, orientation));
    return static_cast<int>(layout.Boards.size()) - 1;
}

void ClearBoards(Layout& layout)
{
    layout.UnitTable.clear();
    layout.CellRegions.clear();
    layout.Derived.reset();
    layout.Boards.clear();
    layout.BoardPositions.clear();
}

namespace {

// Whether the spans starting at b (this board, ending at endOfThis) and a (the other board,
// ending at endOfOther) share cells, and from which 1-based cell on each side. Positions
// come from files too, so the arithmetic is done wide enough not to overflow.
bool SharedSpan(std::int64_t b, std::int64_t a, std::int64_t endOfThis, std::int64_t endOfOther,
                std::int32_t& first, std::int32_t& otherFirst)
{
    if (a == b) {
        first = 1;
        otherFirst = 1;
        return true;
    }
    // The other board starts inside this one, so it shares from its own first cell, and this board
    // shares from the cell holding that start: with b = 0 and a = 60, first is 1 + 60/20 = 4.
    // Because of the -1, a board starting exactly at this one's end only touches it and shares
    // nothing.
    if (a > b && a < endOfThis - 1) {
        first = static_cast<std::int32_t>(1 + (a - b) / LayoutUnitsPerCell);
        otherFirst = 1;
        return true;
    }
    if (a < b && b < endOfOther - 1) {
        first = 1;
        otherFirst = static_cast<std::int32_t>(1 + (b - a) / LayoutUnitsPerCell);
        return true;
    }
    return false;
}

std::int64_t SpanEnd(std::int32_t start, std::int32_t cells)
{
    // The value is widened to 64 bits before the multiply, so a start near the int32 limit cannot
    // overflow. For example, start 100 with 9 cells ends at 280.
    return std::int64_t{start} + std::int64_t{cells} * LayoutUnitsPerCell;
}

// The most boards on one spot that are linked every pair; see OverlapLinks.
constexpr std::size_t PairedPileLimit = 32;

} // namespace

std::vector<BoardLinks> OverlapLinks(const std::vector<BoardFrame>& boards)
{
    std::vector<BoardLinks> links(boards.size());
    std::vector<std::vector<std::pair<std::int32_t, SharedArea>>> byBoard(boards.size());
    const auto link = [&](std::size_t i, std::size_t j, const SharedArea& area) {
        byBoard[i].emplace_back(static_cast<std::int32_t>(j + 1), area);
    };

    // Boards on one spot (same corner, size and symbols) make a pile. A pile of more than
    // PairedPileLimit boards is linked one to the next, and only its first board to the
    // boards around: every pair of a pile of thousands would be more links than a file can
    // hold. Every copy of a cell is still joined to every other through the others.
    const auto spot = [&](std::size_t i) {
        const BoardFrame& b = boards[i];
        return std::tuple(b.At.PosX, b.At.PosY, b.CellsX, b.CellsY, b.SymbolCount);
    };
    // Indexes are sorted by spot, then by index, so each pile is one contiguous run and
    // order[start] is its lowest-numbered board.
    std::vector<std::size_t> order(boards.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return std::pair(spot(a), a) < std::pair(spot(b), b); });
    std::vector<std::size_t> firsts; // and every board of a small pile
    const SharedArea whole{1, 1, 1, 1};
    for (std::size_t start = 0, end = 0; start < order.size(); start = end) {
        while (end < order.size() && spot(order[end]) == spot(order[start]))
            ++end;
        // Small piles go into the neighbour search whole. Each pair in them is found there from
        // both sides, and their equal corners give the area {1,1,1,1}.
        if (end - start <= PairedPileLimit) {
            firsts.insert(firsts.end(), order.begin() + static_cast<std::ptrdiff_t>(start),
                          order.begin() + static_cast<std::ptrdiff_t>(end));
            continue;
        }
        firsts.push_back(order[start]);
        // Each board of a big pile is linked both ways to its neighbours in the run. Only the
        // first enters the search, so the rest get no other links.
        for (std::size_t k = start + 1; k < end; ++k) {
            link(order[k - 1], order[k], whole);
            link(order[k], order[k - 1], whole);
        }
    }

    // Boards that overlap lie within one board's extent of each other: a grid of that step
    // finds them in neighbouring squares, without trying every pair.
    std::int64_t step = 1;
    // The step is the largest extent in layout units of any searched board, at least 1; for 9x9
    // boards it is 9 × 20 = 180.
    for (const std::size_t i : firsts)
        step = std::max({step, std::int64_t{boards[i].CellsX} * LayoutUnitsPerCell,
                         std::int64_t{boards[i].CellsY} * LayoutUnitsPerCell});
    // This is floor division, so negative positions fall into their own squares: with step 180, -1
    // goes to square -1, not 0.
    const auto square = [step](std::int64_t v) { return v >= 0 ? v / step : -((-v + step - 1) / step); };
    const auto key = [](std::int64_t column, std::int64_t row) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32 |
               static_cast<std::uint32_t>(row);
    };
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> grid;
    for (const std::size_t i : firsts)
        grid[key(square(boards[i].At.PosX), square(boards[i].At.PosY))].push_back(i);
    const auto overlap = [&](std::size_t i, std::size_t j, SharedArea& area) {
        const BoardFrame& bi = boards[i];
        const BoardFrame& bj = boards[j];
        return bi.SymbolCount == bj.SymbolCount &&
               SharedSpan(bi.At.PosX, bj.At.PosX, SpanEnd(bi.At.PosX, bi.CellsX),
                          SpanEnd(bj.At.PosX, bj.CellsX), area.FirstX, area.OtherFirstX) &&
               SharedSpan(bi.At.PosY, bj.At.PosY, SpanEnd(bi.At.PosY, bi.CellsY),
                          SpanEnd(bj.At.PosY, bj.CellsY), area.FirstY, area.OtherFirstY);
    };
    for (const std::size_t i : firsts) {
        const std::int64_t column = square(boards[i].At.PosX), row = square(boards[i].At.PosY);
        // Overlapping boards have corners less than one step apart on each axis, so their squares
        // differ by at most one and the 3 × 3 neighbourhood reaches every partner.
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto near = grid.find(key(column + dx, row + dy));
                if (near == grid.end())
                    continue;
                for (const std::size_t j : near->second) {
                    SharedArea area;
                    // Each pair is met once with each board as i, so every link is recorded in
                    // both directions.
                    if (j != i && overlap(i, j, area))
                        link(i, j, area);
                }
            }
    }

    for (std::size_t i = 0; i < boards.size(); ++i) {
        std::sort(byBoard[i].begin(), byBoard[i].end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [other, area] : byBoard[i]) {
            links[i].LinkedBoards.push_back(other);
            links[i].LinkAreas.push_back(area);
        }
    }
    return links;
}

void LinkOverlappingBoards(Layout& layout)
{
    std::vector<BoardFrame> frames;
    frames.reserve(layout.Boards.size());
    for (std::size_t b = 0; b < layout.Boards.size(); ++b) {
        const Board& board = layout.Boards[b];
        // A board without a stored position is taken to stand at (0, 0).
        const BoardPosition at =
            b < layout.BoardPositions.size() ? layout.BoardPositions[b] : BoardPosition{};
        frames.push_back({at, board.CellsX, board.CellsY, board.SymbolCount});
    }
    layout.Links = OverlapLinks(frames);
}

bool MapLinkedCell(const SharedArea& area, std::int32_t symbolCount, std::int32_t x, std::int32_t y,
                   CellPos& other)
{
    // Here x and y are 0-based while the area is 1-based, and symbolCount stands for the other
    // board's side too. For example, with FirstX 4 and OtherFirstX 1 on 9 cells, x runs from 3 to
    // 8 and maps to 0 to 5.
    if (x < area.FirstX - 1 || y < area.FirstY - 1 || x > symbolCount - area.OtherFirstX ||
        y > symbolCount - area.OtherFirstY)
        return false;
    other = {x - area.FirstX + area.OtherFirstX, y - area.FirstY + area.OtherFirstY};
    return true;
}

} // namespace quadrel
