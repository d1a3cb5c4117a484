// Which copies on which boards are one physical cell: copies joined through BoardLinks share
// a number. Numbers count from 0 in the order the first copy of each cell appears (boards in
// order, then column, then row), so a caller walking the boards in that order meets each new
// cell as the next number.
#pragma once

#include "model/LayoutModel.h"

#include <vector>

namespace quadrel {

// Per board, x * CellsY + y -> physical cell.
std::vector<std::vector<int>> NumberPhysicalCells(const Layout& layout);

// The cell (x, y) of board, first, and every cell of other boards that links make the same
// physical cell, following links from board to board: a pile may be linked one board to the
// next. Empty for a cell outside the layout.
std::vector<CellRef> CellAndCopies(const Layout& layout, int board, int x, int y);

// The board and every board holding a copy of one of its cells: all that an entry or a mark
// on one of its cells can change.
std::vector<int> BoardsSharingCellsWith(const Layout& layout, int board);

// The same numbering over some boards only (ascending; all copies of their cells among them,
// as with one group of JoinedBoards): per listed board, x * CellsY + y -> cell, counted from 0
// in the same order, so each cell keeps its place relative to the others.
std::vector<std::vector<int>> NumberPhysicalCells(const Layout& layout, const std::vector<int>& boards);

// The boards that links or a region spanning boards join, directly or through others: no
// cell of one group shares a row, column, box or region with a cell of another, so each can
// be solved alone.
struct BoardGroup
{
    std::vector<int> boards;  // ascending
    std::vector<int> regions; // the regions with a cell on them, ascending
};
// The groups in the order of their first board.
std::vector<BoardGroup> JoinedBoards(const Layout& layout);

// The boards of a group as a layout of their own, numbered from 0 in the same order: the
// boards whole, the links among them and their regions. Its derived tables are not built.
Layout BoardsAlone(const Layout& layout, const BoardGroup& group);

} // namespace quadrel
