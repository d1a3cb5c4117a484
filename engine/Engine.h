// The solving engine: unit table, candidates (labels), checks and help-mode techniques.
//
// Plain logic on the layout model; it draws nothing and shows no message. Every change
// of a cell goes through SetCellValue, which recomputes every label of every board from
// scratch: placed values eliminate from their peers, help mode then runs the technique
// chain, and finally the copies of shared cells are reconciled.
//
// Units are the groups of cells that must hold distinct values: for each board its rows,
// its columns and (unless NoStandardBoxes) its boxes, then every custom region. Their
// order matters: the techniques walk the table from first to last.
#pragma once

#include "LayoutModel.h"

namespace quadrel {

// --- Derived tables, built after a load -------------------------------------------
// Region cells that name no cell of the layout belong to no list and no unit. The engine
// rebuilds both tables itself when they no longer match the boards (missing, or pointing
// at another layout's records after a copy), so a stale table is never followed.
void BuildRegionMembership(Layout& layout);
void BuildUnits(Layout& layout);

// --- Candidate engine ---------------------------------------------------------------
// Stores value (0 empties the cell) in board's cell (x, y) and its linked copies, sets
// Modified and recomputes all labels. A value above the board's SymbolCount, a negative
// one or a cell outside the layout does nothing. A linked board too small for the value
// does not receive the copy.
void SetCellValue(Layout& layout, int board, int x, int y, int value);
void CopyToLinkedCells(Layout& layout, int board, int x, int y, int value);
void ResetCandidates(Layout& layout);
void ApplyPlacedValues(Layout& layout);
void EliminateFromPeers(Layout& layout, int board, int x, int y, int value);
void SyncLinkedCandidates(Layout& layout);
void SyncLinkArea(Layout& layout, int board, int link);
void RebuildCellList(Layout& layout, int board, int x, int y);
void RebuildBoardLists(Layout& layout, int board);
void SyncAndRebuild(Layout& layout);

// The recompute form: SetCellValue of board 0, cell (0, 0) with its own value. Does
// nothing without boards.
void Recompute(Layout& layout);

// The techniques of the chain in its order; a level enables itself and every level before
// it, so Fish is the whole chain. The contradiction step always runs.
enum class TechniqueLevel
{
    Singles = 1,       // naked and hidden singles
    Subsets = 2,       // + naked and hidden pairs, triples and quads
    Intersections = 3, // + pointing and claiming in boxes and regions
    Fish = 4,          // + X-Wing, Swordfish, Jellyfish
};

// Recompute with help mode on but only the techniques up to level, as the difficulty
// rating needs; HelpMode itself is left as it is. Layouts the word chain cannot hold get
// the whole chain.
void RecomputeWithTechniques(Layout& layout, TechniqueLevel level);

// The steps after a file has been read: BuildRegionMembership when the layout has custom
// regions, BuildUnits, then Recompute when there is a board.
void PrepareLoadedLayout(Layout& layout);

// --- Duplicate and completion checks ------------------------------------------------
enum class CheckOutcome
{
    None,      // some line met an empty cell: no message
    Duplicate, // "Duplicate Entries have been Found." (warning)
    Complete,  // "All Sudoku Boards Successfully Completed." (information)
};

inline constexpr const char* DuplicateMessage = "Duplicate Entries have been Found.";
inline constexpr const char* CompleteMessage = "All Sudoku Boards Successfully Completed.";

// The message text of an outcome, empty for None.
const char* CheckMessage(CheckOutcome outcome);

CheckOutcome CheckUnits(const Layout& layout);
CheckOutcome CheckBoards(const Layout& layout);

// --- Help-mode techniques -----------------------------------------------------------
// RunTechniques is the chain SetCellValue runs. The single techniques take a unit index
// and expect the lists current (as after SyncAndRebuild), as they are inside the chain;
// ApplyNakedSubset takes 2 to 4 positions of the unit.
void RunTechniques(Layout& layout);
void FindSingles(Layout& layout, int unit);
void FindNakedSubsets(Layout& layout, int unit);
void ApplyNakedSubset(Layout& layout, int unit, const int* positions, int n);
void FindHiddenSubsets(Layout& layout, int unit);
void PointingInBox(Layout& layout, int unit);
void ClaimingBox(Layout& layout, int unit);
void PointingInRegion(Layout& layout, int unit);
void ClaimingRegion(Layout& layout, int unit);
void FindXWing(Layout& layout, int unit);
void FindSwordfish(Layout& layout, int unit);
void FindJellyfish(Layout& layout, int unit);
void ClearImpossibleUnits(Layout& layout);

} // namespace quadrel
