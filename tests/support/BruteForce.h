// A small brute-force reference solver for making and proving example puzzles.
//
// It sees a layout as its physical cells (see PuzzleCells.h): a cell that overlapping
// boards share is one cell here, whatever number of boards hold a copy of it. It shares no
// code with the engine, so it can check the engine's deductions.
#pragma once

#include "model/LayoutModel.h"
#include "puzzles/PuzzleCells.h"

#include <cstdint>
#include <vector>

namespace quadrel::reference {

struct CellGraph
{
    std::vector<CellRef> places;             // one per physical cell: its first copy in board order
    std::vector<std::vector<int>> cellIndex; // per board, x * CellsY + y -> physical cell
    std::vector<int> symbols;                // per physical cell: it may hold 1..symbols
    std::vector<std::vector<int>> units;     // physical cells that must hold distinct values
    std::vector<std::vector<int>> unitsOf;   // per physical cell, the units holding it
};

// Rows, columns, boxes (unless NoStandardBoxes) and custom regions (when HasCustomRegions)
// of the layout, with the copies of shared cells joined through BoardLinks.
CellGraph MakeCellGraph(const Layout& layout);

// Values per physical cell (0 = empty), read from each cell's first copy.
std::vector<int> ReadValues(const CellGraph& graph, const Layout& layout);

// Stores values into every copy of every cell; nonzero values become locked givens.
void WriteGivens(const CellGraph& graph, const std::vector<int>& values, Layout& layout);

// A game in progress for benchmarks: a solution drawn from seed, of which about one cell in
// three is written into the layout as a locked given. Returns the whole solution.
std::vector<int> PlaceSomeOfASolution(const CellGraph& graph, std::uint32_t seed, Layout& layout);

// Number of solutions that extend values, counting no further than limit. The first one
// found goes to solution when given. Givens that already conflict have no solution.
int CountSolutions(const CellGraph& graph, const std::vector<int>& values, int limit,
                   std::vector<int>* solution = nullptr);

// A complete solution, values tried in an order drawn from seed; empty when the layout
// has none or the search gives up after maxSteps placements.
std::vector<int> RandomSolution(const CellGraph& graph, std::uint32_t seed, long maxSteps = 2000000);

// Takes givens away from a solution, cells in an order drawn from seed, keeping each
// removal only while the solution provably stays the only one: a removal whose check
// needs more than maxSteps placements is undone, which keeps generation quick.
std::vector<int> MinimalPuzzle(const CellGraph& graph, const std::vector<int>& solution, std::uint32_t seed,
                               long maxSteps = 400);

// A shuffle that gives the same order on every platform and library.
template <class T, class Rng> void StableShuffle(std::vector<T>& items, Rng& rng)
{
    for (std::size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[static_cast<std::size_t>(rng() % i)]);
}

} // namespace quadrel::reference
