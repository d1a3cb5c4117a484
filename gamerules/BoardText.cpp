#include "gamerules/BoardText.h"

#include "model/Windows1252.h"

#include <algorithm>

namespace quadrel {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A symbol that would read back as something else (a space, the empty mark) is written
// as its digit instead.
bool UsableSymbol(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u > ' ' && u != 0x7F && c != '.';
}

char CellChar(const Board& board, int value)
{
    if (value <= 0 || value > board.SymbolCount)
        return '.';
    const auto index = static_cast<std::size_t>(value - 1);
    if (board.UseSymbols && index < board.Symbols.size() &&
        UsableSymbol(static_cast<char>(board.Symbols[index])))
        return static_cast<char>(board.Symbols[index]);
    return value <= 9 ? static_cast<char>('0' + value) : '?';
}

// The value c stands for on the board: 0 for an empty cell, -1 for a character the board
// does not use. The board's own symbols come before digits, as Copy writes them.
int CellValue(const Board& board, char c)
{
    if (c == '.')
        return 0;
    if (board.UseSymbols)
        for (int v = 1; v <= board.SymbolCount && static_cast<std::size_t>(v) <= board.Symbols.size(); ++v)
            if (static_cast<char>(board.Symbols[static_cast<std::size_t>(v - 1)]) == c)
                return v;
    if (c == '0' || c == '-')
        return 0;
    if (c >= '1' && c <= '9' && c - '0' <= board.SymbolCount)
        return c - '0';
    return -1;
}

std::string Quoted(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u < ' ' || u == 0x7F)
        return "the control character " + std::to_string(u);
    return "'" + Windows1252ToUtf8(std::string(1, c)) + "'";
}

std::string Where(int board, int x, int y)
{
    return "row " + std::to_string(y + 1) + ", column " + std::to_string(x + 1) + " of board " +
           std::to_string(board + 1);
}

CellState StateOf(const Board& b, int x, int y)
{
    const auto cx = static_cast<std::size_t>(x), cy = static_cast<std::size_t>(y);
    return {b.Values[cx][cy], b.Locked[cx][cy], b.RemovedMarks[cx][cy].Flags};
}

bool HoldsEntries(const Board& b)
{
    for (int x = 0; x < b.CellsX; ++x)
        for (int y = 0; y < b.CellsY; ++y)
            if (b.Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] != 0 &&
                !b.Locked[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)])
                return true;
    return false;
}

bool Complete(const Board& b)
{
    const auto columns = static_cast<std::size_t>(b.CellsX);
    const auto fits = [&](const auto& grid) {
        return grid.size() >= columns &&
               std::all_of(grid.begin(), grid.begin() + b.CellsX,
                           [&](const auto& c) { return c.size() >= static_cast<std::size_t>(b.CellsY); });
    };
    return b.CellsX > 0 && b.CellsY > 0 && fits(b.Values) && fits(b.Locked) && fits(b.RemovedMarks);
}

} // namespace

std::string BoardLine(const Board& board)
{
    std::string line;
    if (!Complete(board))
        return line;
    for (int y = 0; y < board.CellsY; ++y)
        for (int x = 0; x < board.CellsX; ++x)
            line += CellChar(board, board.Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]);
    return line;
}

std::string LayoutText(const Layout& layout)
{
    std::string text;
    for (const Board& board : layout.Boards)
        text += BoardLine(board) + '\n';
    return text;
}

BoardPaste PasteBoardLine(const Layout& layout, int board, std::string_view text)
{
    BoardPaste paste;
    if (board < 0 || static_cast<std::size_t>(board) >= layout.Boards.size() ||
        !Complete(layout.Boards[static_cast<std::size_t>(board)])) {
        paste.error = "There is no board to paste into.";
        return paste;
    }
    const Board& b = layout.Boards[static_cast<std::size_t>(board)];
    const int cells = b.CellsX * b.CellsY;

    std::vector<int> values;
    values.reserve(static_cast<std::size_t>(cells));
    for (char c : text) {
        if (IsSpace(c))
            continue;
        const int at = static_cast<int>(values.size());
        const int value = CellValue(b, c);
        if (value < 0 && at < cells) {
            paste.error = "The text has " + Quoted(c) + " for " + Where(board, at % b.CellsX, at / b.CellsX) +
                          ", which is no value of that board.";
            return paste;
        }
        values.push_back(value);
    }
    if (static_cast<int>(values.size()) != cells) {
        paste.error = "The text holds " + std::to_string(values.size()) + " cells, but board " +
                      std::to_string(board + 1) + " has " + std::to_string(cells) + ": one line of " +
                      std::to_string(cells) + " characters, '.' for an empty cell.";
        return paste;
    }

    paste.asGivens = !HoldsEntries(b);
    for (int y = 0; y < b.CellsY; ++y)
        for (int x = 0; x < b.CellsX; ++x) {
            const int value = values[static_cast<std::size_t>(y * b.CellsX + x)];
            const CellState now = StateOf(b, x, y);
            const std::vector<CellRef> copies = CellAndCopies(layout, board, x, y);
            // What another board already holds in this physical cell is kept; so is a given
            // among the player's entries.
            const bool kept = paste.asGivens ? copies.size() > 1 && now.Value != 0 : now.Locked != 0;
            if (kept) {
                if (value == 0 || value == now.Value)
                    continue;
                if (paste.asGivens)
                    paste.error = Where(board, x, y) + " is shared with board " +
                                  std::to_string(copies[1].board + 1) + " and holds " +
                                  std::string(1, CellChar(b, now.Value)) + " there; the text has " +
                                  std::string(1, CellChar(b, value)) + ".";
                else if (now.Value == 0)
                    paste.error = Where(board, x, y) + " is locked empty; the text has " +
                                  std::string(1, CellChar(b, value)) + ".";
                else
                    paste.error = Where(board, x, y) + " holds the given " +
                                  std::string(1, CellChar(b, now.Value)) + "; the text has " +
                                  std::string(1, CellChar(b, value)) + ".";
                paste.changes.clear();
                return paste;
            }
            CellState after = now;
            after.Value = value;
            after.Locked = paste.asGivens && value != 0 ? 1 : 0;
            if (after == now)
                continue;
            for (const CellRef& copy : copies) {
                const Board& other = layout.Boards[static_cast<std::size_t>(copy.board)];
                if (!Complete(other))
                    continue;
                CellState before = StateOf(other, copy.x, copy.y);
                CellState changed = before;
                changed.Value = after.Value;
                changed.Locked = after.Locked;
                if (!(changed == before))
                    paste.changes.push_back(
                        {copy.board, copy.x, copy.y, std::move(before), std::move(changed)});
            }
        }
    return paste;
}

} // namespace quadrel
