// Boards as the text players pass puzzles around in: one line per board, its cells in
// reading order (row by row, each from the left), '.' for an empty cell and a digit, or the
// board's own symbol, for a value. The player's Copy and Paste and quadrel-tool's import and
// export share it. Text is 8-bit like the files' symbols; messages are UTF-8.
#pragma once

#include "gamerules/GameRules.h"
#include "model/LayoutModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace quadrel {

// The board's cells as one line, without a line break.
std::string BoardLine(const Board& board);

// Every board's line in board order, each ending in a line break.
std::string LayoutText(const Layout& layout);

// What reading a line into a board would change.
struct BoardPaste
{
    std::vector<CellChange> changes; // every cell changed, with its copies on other boards
    bool asGivens = false;           // the values become locked givens
    std::string error;               // why nothing may change; empty when the line fits
};

// Reads text into board: digits or the board's symbols, '.', '0' and '-' for an empty cell;
// spaces and line breaks count for nothing. A board without entries of the player takes the
// values as givens (a puzzle typed in or pasted over an old one); otherwise they are the
// player's entries and the givens stay. A value a shared cell already holds from another
// board, or a given, may not be contradicted. Nothing is changed here: ApplyChanges makes the
// changes, and the caller recomputes.
BoardPaste PasteBoardLine(const Layout& layout, int board, std::string_view text);

} // namespace quadrel
