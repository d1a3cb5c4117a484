// The player's own notes (pencil marks): values a player writes into an empty cell, apart
// from the labels the engine computes. A note belongs to the physical cell, so every copy
// of a shared cell holds the same notes.
#pragma once

#include "model/LayoutModel.h"

#include <vector>

namespace quadrel {

bool HasNote(const Board& board, int x, int y, int value);

// Flips note value on an empty, unlocked cell and on its copies. Returns the boards changed,
// the cell's own first; empty when nothing was done.
std::vector<int> ToggleNote(Layout& layout, const CellRef& cell, int value);

// After value went into cell: the note value leaves every cell that shares a row, column,
// box or region with it (or with one of its copies). Needs the unit table. Returns the
// boards changed, ascending.
std::vector<int> ClearNoteFromPeers(Layout& layout, const CellRef& cell, int value);

} // namespace quadrel
