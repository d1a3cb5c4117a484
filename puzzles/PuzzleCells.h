// A layout seen as a puzzle: its physical cells and the groups of cells that must hold
// distinct values.
//
// A cell that overlapping boards share is one cell here, whatever number of boards hold a
// copy of it (the copies are joined through BoardLinks). The groups are the rows, columns
// and boxes (unless NoStandardBoxes) of every board, then every custom region (when
// HasCustomRegions), in that order. Cells that no group joins, directly or through other
// cells, fall into separate components, which a solver can treat one at a time.
#pragma once

#include "model/LayoutModel.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quadrel::puzzles {

struct CellGroup
{
    std::int32_t kind = UnitRow; // UnitRow, UnitColumn, UnitBox or UnitRegion
    int board = 0;               // for a region: its index in Layout::Regions
    int index = 0;               // row, column or box number on the board, 0-based
    int first = 0;               // its cells: PuzzleCells::groupCells[first, first + size)
    int size = 0;
    // Two of its places are one physical cell (links that join two cells of one row, say):
    // that cell would have to differ from itself, so the group has no solution.
    bool repeatsCell = false;
};

struct PuzzleCells
{
    std::vector<CellRef> places;             // per physical cell: its first copy in board order
    std::vector<std::vector<int>> cellIndex; // per board, x * CellsY + y -> physical cell
    std::vector<int> cellsY;                 // per board
    std::vector<int> symbols;                // per physical cell: it may hold 1..symbols
    std::vector<CellGroup> groups;
    // The groups' physical cells, each group's ascending and each cell once, one group after
    // another: a layout of many boards holds one list, not one per group.
    std::vector<int> groupCells;
    // The physical cells that groups join, directly or through other cells, each component's
    // ascending, one component after another: component k is
    // componentCells[componentStart[k], componentStart[k + 1]).
    std::vector<int> componentCells;
    std::vector<int> componentStart{0};

    int size() const { return static_cast<int>(places.size()); }
    int CellAt(int board, int x, int y) const;
    std::span<const int> Cells(const CellGroup& group) const
    {
        return {groupCells.data() + group.first, static_cast<std::size_t>(group.size)};
    }
    int ComponentCount() const { return static_cast<int>(componentStart.size()) - 1; }
    std::span<const int> Component(int k) const
    {
        const std::size_t first = static_cast<std::size_t>(componentStart[static_cast<std::size_t>(k)]);
        return {componentCells.data() + first,
                static_cast<std::size_t>(componentStart[static_cast<std::size_t>(k) + 1]) - first};
    }
};

PuzzleCells MapPuzzleCells(const Layout& layout);

// The givens of a layout, one value per physical cell (0 = open): the locked values when
// the layout has any, otherwise every filled value. conflict names, in plain words, the
// first contradiction among them (copies of a shared cell that disagree, a value too large
// for its cell, a value twice in one row, column, box or region); empty when there is none.
struct Givens
{
    std::vector<int> values; // -1 where the copies of a shared cell disagree
    bool fromLocks = false;
    std::string conflict;
};
Givens ReadGivens(const PuzzleCells& cells, const Layout& layout);

// Whether the givens are the locked values: true when some cell holds a locked value.
bool GivensFromLocks(const Layout& layout);

// The first contradiction among values (one per physical cell), in plain words, or empty.
std::string FindConflict(const PuzzleCells& cells, const std::vector<int>& values);

// Stores values (one per physical cell) into every copy of every cell. With lockGivens every
// nonzero value becomes a locked given and every other cell an open, unlocked one; without
// it the locks stay as they are.
void WriteValues(const PuzzleCells& cells, const std::vector<int>& values, bool lockGivens, Layout& layout);

} // namespace quadrel::puzzles
