#include "gamerules/Notes.h"

#include "gamerules/GameRules.h"

#include <algorithm>

namespace quadrel {

namespace {

std::uint16_t* NoteCell(Layout& layout, const CellRef& cell)
{
    if (cell.board < 0 || static_cast<std::size_t>(cell.board) >= layout.Boards.size() || cell.x < 0 ||
        cell.y < 0)
        return nullptr;
    Board& b = layout.Boards[static_cast<std::size_t>(cell.board)];
    const auto x = static_cast<std::size_t>(cell.x), y = static_cast<std::size_t>(cell.y);
    return x < b.Notes.size() && y < b.Notes[x].size() ? &b.Notes[x][y] : nullptr;
}

std::uint16_t Bit(int value)
{
    return static_cast<std::uint16_t>(1u << (value - 1));
}

void Ascending(std::vector<int>& boards)
{
    std::sort(boards.begin(), boards.end());
    boards.erase(std::unique(boards.begin(), boards.end()), boards.end());
}

} // namespace

bool HasNote(const Board& board, int x, int y, int value)
{
    if (x < 0 || y < 0 || value < 1 || value > 16)
        return false;
    const auto cx = static_cast<std::size_t>(x), cy = static_cast<std::size_t>(y);
    return cx < board.Notes.size() && cy < board.Notes[cx].size() && (board.Notes[cx][cy] & Bit(value)) != 0;
}

std::vector<int> ToggleNote(Layout& layout, const CellRef& cell, int value)
{
    if (!HasHotCell(layout, cell) || HotCellLocked(layout, cell))
        return {};
    const Board& b = layout.Boards[static_cast<std::size_t>(cell.board)];
    if (value < 1 || value > b.SymbolCount ||
        b.Values[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)] != 0 ||
        !NoteCell(layout, cell))
        return {};
    std::vector<int> changed;
    for (const CellRef& copy : CellAndCopies(layout, cell.board, cell.x, cell.y))
        if (std::uint16_t* notes = NoteCell(layout, copy)) {
            *notes ^= Bit(value);
            changed.push_back(copy.board);
        }
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

std::vector<int> ClearNoteFromPeers(Layout& layout, const CellRef& cell, int value)
{
    if (value < 1 || value > 16)
        return {};
    const std::vector<CellRef> copies = CellAndCopies(layout, cell.board, cell.x, cell.y);
    const auto isCopy = [&copies](const UnitCell& c) {
        return std::any_of(copies.begin(), copies.end(),
                           [&c](const CellRef& r) { return r.board == c.Board && r.x == c.X && r.y == c.Y; });
    };
    std::vector<int> changed;
    for (const Unit& unit : layout.UnitTable) {
        if (std::none_of(unit.begin(), unit.end(), isCopy))
            continue;
        for (const UnitCell& peer : unit) {
            std::uint16_t* notes = NoteCell(layout, {peer.Board, peer.X, peer.Y});
            if (!notes || (*notes & Bit(value)) == 0)
                continue;
            // A peer's copies on boards outside this unit lose the note as well.
            for (const CellRef& copy : CellAndCopies(layout, peer.Board, peer.X, peer.Y))
                if (std::uint16_t* same = NoteCell(layout, copy)) {
                    *same = static_cast<std::uint16_t>(*same & ~Bit(value));
                    changed.push_back(copy.board);
                }
        }
    }
    Ascending(changed);
    return changed;
}

} // namespace quadrel
