#include "model/LayoutModel.h"

namespace quadrel {

namespace {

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
    return {(x / w) * w, (y / h) * h};
}

CellPos BoxCell(const Board& board, std::int32_t boxCol, std::int32_t boxRow)
{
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
    return std::int64_t{start} + std::int64_t{cells} * LayoutUnitsPerCell;
}

} // namespace

std::vector<BoardLinks> OverlapLinks(const std::vector<BoardFrame>& boards)
{
    std::vector<BoardLinks> links(boards.size());
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const BoardFrame& bi = boards[i];
        for (std::size_t j = 0; j < boards.size(); ++j) {
            const BoardFrame& bj = boards[j];
            if (j == i || bi.SymbolCount != bj.SymbolCount)
                continue;
            SharedArea area;
            if (!SharedSpan(bi.At.PosX, bj.At.PosX, SpanEnd(bi.At.PosX, bi.CellsX),
                            SpanEnd(bj.At.PosX, bj.CellsX), area.FirstX, area.OtherFirstX))
                continue;
            if (!SharedSpan(bi.At.PosY, bj.At.PosY, SpanEnd(bi.At.PosY, bi.CellsY),
                            SpanEnd(bj.At.PosY, bj.CellsY), area.FirstY, area.OtherFirstY))
                continue;
            links[i].LinkedBoards.push_back(static_cast<std::int32_t>(j + 1));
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
        const BoardPosition at =
            b < layout.BoardPositions.size() ? layout.BoardPositions[b] : BoardPosition{};
        frames.push_back({at, board.CellsX, board.CellsY, board.SymbolCount});
    }
    layout.Links = OverlapLinks(frames);
}

bool MapLinkedCell(const SharedArea& area, std::int32_t symbolCount, std::int32_t x, std::int32_t y,
                   CellPos& other)
{
    if (x < area.FirstX - 1 || y < area.FirstY - 1 || x > symbolCount - area.OtherFirstX ||
        y > symbolCount - area.OtherFirstY)
        return false;
    other = {x - area.FirstX + area.OtherFirstX, y - area.FirstY + area.OtherFirstY};
    return true;
}

} // namespace quadrel
