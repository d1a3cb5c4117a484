// The player's rules on the layout model, apart from any window: the hot cell, which
// entries and palette buttons are allowed, removal marks, locking, restart and the one
// pass of "Set Numbers". The windows call these and then redraw the boards they name.
#pragma once

#include "engine/Engine.h"
#include "model/LayoutModel.h"
#include "model/PhysicalCells.h"

#include <vector>

namespace quadrel {

// The hot cell is the cell under the mouse, on which the palette and the keys act. Its
// board survives a move over the bare surface; x and y are -1 together when there is none.
inline constexpr CellRef NoHotCell{0, -1, -1};

// Mouse at (x, y) inside the picture of board tag: that cell becomes hot. True when the
// board changed, which is when its picture must come to the front.
// Cells are cellPixels wide on the picture (30 at actual size).
bool TrackPictureMouse(CellRef& hot, int tag, int x, int y, int cellPixels = 30);

// Moves the hot cell one cell by (dx, dy) on the surface's grid: within its board, or onto
// the board that holds the cell beyond the edge (through a shared area into the next
// board). Without a hot cell the hot board's first cell becomes hot. False when it stays.
bool MoveHotCell(const Layout& layout, CellRef& hot, int dx, int dy);

// The mouse is over the bare surface: no hot cell, the board stays.
void ClearHotCell(CellRef& hot);

// There is a hot cell and it lies on a board of the layout.
bool HasHotCell(const Layout& layout, const CellRef& hot);
bool HotCellLocked(const Layout& layout, const CellRef& hot);

// Restart without the recompute: every unlocked cell loses its value, its candidates all
// come back and its removal marks and notes go.
void ResetUnlockedCells(Layout& layout);

// Whether Restart would remove anything: an unlocked cell with a value or a removal mark.
bool HasEntries(const Layout& layout);

// Whether a key entering value (0 empties) acts on the hot cell: there must be an
// unlocked hot cell, and while labels or help are shown a value must be a live candidate
// that the player has not struck out.
bool AcceptsKeyEntry(const Layout& layout, const CellRef& hot, int value);

// Whether the palette button for value (1-based) is enabled on cell (x, y): while labels
// or help are shown only live candidates of an empty cell, otherwise every value. Removal
// marks do not count here.
bool PaletteButtonEnabled(const Layout& layout, int board, int x, int y, int value);

// Flips the removal mark of value on the hot cell, or clears all its marks when
// wholeCell, and does the same on every shared copy. Returns the boards to redraw, the hot
// board first; empty when nothing was done (no hot cell, locked, value out of range).
std::vector<int> MarkCandidate(Layout& layout, const CellRef& hot, int value, bool wholeCell);

// The same change on every cell of another board that shares cell (x, y) of board.
// Returns the boards changed, in link order.
std::vector<int> MarkSharedCells(Layout& layout, int board, int x, int y, int value, bool wholeCell);

// The same as CellAndCopies (model/PhysicalCells.h) for many cells, each physical cell once.
std::vector<CellRef> CellsAndCopies(const Layout& layout, const std::vector<CellRef>& cells);

// Clears every removal mark of every unlocked cell.
void ClearAllMarks(Layout& layout);

// Locked := the cell holds a value, on every cell of every board.
void LockNumbers(Layout& layout);
// Locked := false everywhere.
void UnlockNumbers(Layout& layout);

// Fills every empty cell that has exactly one candidate left, and its shared copies, from
// the candidates as they stand; nothing is recomputed in between. True when a cell was set.
bool SetSingleCandidates(Layout& layout);

// What one cell holds apart from its labels, which the engine derives from these.
struct CellState
{
    std::int32_t Value = 0;
    Byte Locked = 0;
    std::vector<Byte> Marks;
    std::uint16_t Notes = 0;
    bool operator==(const CellState&) const = default;
};

struct CellChange
{
    int board = 0;
    int x = 0;
    int y = 0;
    CellState before;
    CellState after;
};

// The cell states of every board, board by board, column by column. With boards given,
// only those boards' cells are taken (the others stay empty): enough for an action that
// can change no other board, and far cheaper on a large layout.
using GameSnapshot = std::vector<std::vector<CellState>>;
GameSnapshot TakeSnapshot(const Layout& layout, const std::vector<int>* boards = nullptr);

// The cells whose state differs between before and now, on the boards given as to
// TakeSnapshot; empty when the layout's boards no longer have the snapshot's shapes.
std::vector<CellChange> ChangesSince(const GameSnapshot& before, const Layout& now,
                                     const std::vector<int>* boards = nullptr);

// Puts the after (or before) state of every change back into its cell; the caller
// recomputes the labels.
void ApplyChanges(Layout& layout, const std::vector<CellChange>& changes, bool after);

// Keeps a window of the given size on the screen area: moved left or up where it would
// stick out to the right or below, never right or down.
struct ScreenPoint
{
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};
ScreenPoint KeepOnScreen(ScreenPoint topLeft, int width, int height, int screenRight, int screenBottom);

} // namespace quadrel
