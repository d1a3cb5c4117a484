// The solving engine: unit table, candidates (labels), checks and help-mode techniques.
//
// Plain logic on the layout model; it draws nothing and shows no message. Every change
// of a cell goes through SetCellValue. Labels are what a recompute from scratch gives:
// placed values eliminate from their peers, help mode then runs the technique chain, and
// finally the copies of shared cells are reconciled. The engine keeps its tables and the
// course of the last run in the layout (Layout::Derived), so an entry recomputes only the
// boards it can reach and gives exactly the labels of the full recompute.
//
// Units are the groups of cells that must hold distinct values: for each board its rows,
// its columns and (unless NoStandardBoxes) its boxes, then every custom region. Their
// order matters: the techniques walk the table from first to last.
//
// The chain holds one word of candidates per cell: boards of 1 to 32 symbols with square
// grids, and units whose cells are distinct and as many as their boards' symbols. A layout
// with other boards keeps its labels as they are; one with other units (never read from a
// file) gets the labels of its placed values only, help mode or not.
#pragma once

#include "model/LayoutModel.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quadrel {

// --- Derived tables, built after a load -------------------------------------------
// Region cells that name no cell of the layout belong to no list and no unit. Both
// functions drop the engine's kept state; it is built again on the next call.
void BuildRegionMembership(Layout& layout);
void BuildUnits(Layout& layout);

// What a call changed: the boards whose values and the boards whose labels (any flag of
// any cell) differ from before it, each ascending.
struct BoardChanges
{
    std::vector<int> Values;
    std::vector<int> Labels;
};

// --- Candidate engine ---------------------------------------------------------------
// Stores value (0 empties the cell) in board's cell (x, y) and its linked copies, sets
// Modified and brings the labels up to date. A value above the board's SymbolCount, a
// negative one or a cell outside the layout does nothing. A linked board too small for
// the value does not receive the copy. Values changed by other means need a Recompute.
BoardChanges SetCellValue(Layout& layout, int board, int x, int y, int value);
void CopyToLinkedCells(Layout& layout, int board, int x, int y, int value);
void RebuildCellList(Layout& layout, int board, int x, int y);

// The recompute form of SetCellValue (board 0, cell (0, 0) with its own value), which
// recomputes every board from scratch. Does nothing without boards. Unlike an entry it
// leaves Modified alone: deriving the labels again changes nothing a file keeps.
BoardChanges Recompute(Layout& layout);

// The techniques of the chain in its order; a level enables itself and every level before
// it, so Fish is the whole chain. The contradiction step always runs.
enum class TechniqueLevel
{
    Singles = 1,       // naked and hidden singles
    Subsets = 2,       // + naked and hidden pairs, triples and quads
    Intersections = 3, // + pointing and claiming in boxes and regions
    Fish = 4,          // + X-Wing, Swordfish, Jellyfish
};

// The number of levels, Fish being the last.
inline constexpr int TechniqueLevelCount = static_cast<int>(TechniqueLevel::Fish);

// Recompute with help mode on but only the techniques up to level, as the difficulty
// rating needs; HelpMode itself is left as it is.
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

// With open given, the scan starts at that unit and, when a unit met an empty cell, leaves
// its index there: after an entry the unit that was open is usually open still, so a
// caller that keeps the index between entries seldom scans more than one unit.
CheckOutcome CheckUnits(const Layout& layout, std::size_t* open = nullptr);
CheckOutcome CheckBoards(const Layout& layout);

// --- Help-mode techniques one at a time -----------------------------------------------
// Each runs the chain's step on one unit of the table, from the labels as they stand (not
// from the values), and writes the labels back; a layout the chain cannot hold is left
// alone. The fish searches take the unit as their first base line.
void FindSingles(Layout& layout, int unit);
void FindNakedSubsets(Layout& layout, int unit);
void FindHiddenSubsets(Layout& layout, int unit);
void PointingInBox(Layout& layout, int unit);
void ClaimingBox(Layout& layout, int unit);
void PointingInRegion(Layout& layout, int unit);
void ClaimingRegion(Layout& layout, int unit);
void FindXWing(Layout& layout, int unit);
void FindSwordfish(Layout& layout, int unit);
void FindJellyfish(Layout& layout, int unit);

// --- Explained steps ------------------------------------------------------------------
// The techniques as a player names them; the order is the chain's.
enum class Technique
{
    NakedSingle,
    HiddenSingle,
    NakedPair,
    NakedTriple,
    NakedQuad,
    HiddenPair,
    HiddenTriple,
    HiddenQuad,
    Pointing,
    Claiming,
    RegionIntersection,
    XWing,
    Swordfish,
    Jellyfish,
    Contradiction, // a unit lost every place for a value: all labels of its cells go
};

// Lower-case words, as "hidden single" or "X-Wing".
const char* TechniqueName(Technique technique);

// A value placed on, or a label removed from, one cell.
struct StepValue
{
    CellRef cell;
    int value = 0;
    friend bool operator==(const StepValue&, const StepValue&) = default;
};

// One step of the chain that places a value (a single) or removes labels.
struct ExplainedStep
{
    Technique Kind = Technique::NakedSingle;
    int Unit = 0;                  // where it was found: an index of the unit table
    std::vector<int> Values;       // the values of the pattern, ascending
    std::vector<CellRef> Cells;    // the cells that prove it
    std::vector<StepValue> Placed; // a single's cell and value
    std::vector<StepValue> Removed;
    std::string Text; // one sentence; boards, rows and columns counted from 1
};

// --- Conflicts --------------------------------------------------------------------------
// Every cell whose value another cell of one of its units (row, column, box, region) also
// holds, each once, ordered by board, column and row. Copies of a shared cell on other
// boards are listed only where their own units repeat. With units given (indices of the
// unit table), only those units are searched.
std::vector<CellRef> FindConflicts(const Layout& layout, const std::vector<int>* units = nullptr);

enum class ExplainFrom
{
    Values, // the labels that the placed values leave, as with help mode off
    Labels, // the labels as they stand
};

// Runs the chain one step at a time on a copy of the layout: each round takes the first
// step, in chain order (technique, then unit), that places a value not placed before or
// removes a label, applies it (removals reach the linked copies of shared cells) and
// starts again, until nothing is found or a unit has lost every place for a value (the
// last step then). Placed values stay labels: the chain never fills a cell. A layout the
// chain cannot hold gives no steps.
std::vector<ExplainedStep> ExplainSteps(const Layout& layout, ExplainFrom from = ExplainFrom::Values);

// The steps of ExplainSteps up to the first for which enough returns true (every step when
// none does); the rest of the chain is not explained, so the first few steps of a large
// layout cost about what one recompute does.
using StepFilter = std::function<bool(const ExplainedStep&)>;
std::vector<ExplainedStep> ExplainStepsUntil(const Layout& layout, const StepFilter& enough,
                                             ExplainFrom from = ExplainFrom::Values);

} // namespace quadrel
