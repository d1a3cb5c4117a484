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

} // namespace quadrel
