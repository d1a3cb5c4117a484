// Small hand-made candidate positions, at least one per technique of the ladder: an open board
// from which candidates were taken away by hand until the pattern is left. The technique tests
// check what each step does; the manual's pictures draw the first position of each technique.
#pragma once

#include "logic/CandidateState.h"
#include "logic/LogicGraph.h"
#include "logic/LogicStep.h"
#include "model/LayoutModel.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quadrel::testing {

// A layout with every value open in every cell, and the candidates its position keeps.
struct CandidatePosition
{
    Layout layout;
    logic::LogicGraph graph;
    logic::CandidateState state;

    explicit CandidatePosition(Layout l);
    int Cell(int x, int y, int board = 0) const { return graph.CellAt(board, x, y); } // 0-based
    // In row y (1-based, on board), value v stays only in the columns listed (1-based).
    void KeepInRow(int v, int y, const std::vector<int>& columns, int board = 0);
    void KeepInColumn(int v, int x, const std::vector<int>& rows, int board = 0);
    // The cell at column x, row y (1-based) of board 1 holds only these values.
    void Only(int x, int y, logic::Mask values);
    void Remove(int x, int y, int v) { Only(x, y, Held(x, y) & ~logic::Bit(v)); }
    logic::Mask Held(int x, int y) const;
};

Layout ClassicLayout();
// A classic board with its main diagonal as a region.
Layout DiagonalLayout();

struct TechniquePosition
{
    const char* technique;
    Layout (*layout)();
    void (*setUp)(CandidatePosition&);
    // The ladder's simplest step is the technique's; otherwise, where a simpler technique
    // covers the pattern too or sees a part of it first, the step is looked up by name.
    bool simplest = true;
    bool uniqueSolution = false; // the uniqueness techniques need the puzzle proved unique
};

// In the ladder's order; a technique with more than one position lists them together.
std::span<const TechniquePosition> TechniquePositions();
// The nth position of a technique; throws for one that has none.
const TechniquePosition& TechniquePositionOf(const std::string& technique, int nth = 0);

CandidatePosition MakePosition(const TechniquePosition& position);
// The step the position shows: the simplest, or the first of its technique.
std::optional<logic::LogicStep> FindPositionStep(const TechniquePosition& position,
                                                 const CandidatePosition& p);

} // namespace quadrel::testing
