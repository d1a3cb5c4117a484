/*
 * Implements the player's rules on the layout's boards: tracking and moving the hot cell, deciding
 * which keys and palette buttons act, flipping removal marks on a cell and its shared copies,
 * locking and resetting cells, and filling single candidates. Cells are indexed column first, as
 * Values[x][y], and several helpers check the real grid sizes before indexing, so a short or
 * ragged board reads as empty. TakeSnapshot, ChangesSince and ApplyChanges work together: snapshot
 * before an action, diff against the layout after it, then put either the after or the before
 * states back.
 */
#include "gamerules/GameRules.h"

#include "engine/Engine.h"

#include <algorithm>

namespace quadrel {

namespace {

// A cell counts only when it lies inside the declared size and Values really holds it; Locked and
// the mark grids are not checked here.
bool InBoard(const Board& b, int x, int y)
{
    return x >= 0 && y >= 0 && x < b.CellsX && y < b.CellsY &&
           static_cast<std::size_t>(x) < b.Values.size() &&
           static_cast<std::size_t>(y) < b.Values[static_cast<std::size_t>(x)].size();
}

// Values are 1-based: value 3 reads Flags[2]. Any value outside 1 to Flags.size() reads as 0
// instead of indexing.
Byte FlagAt(const CandidateSet& record, int value)
{
    const auto index = static_cast<std::size_t>(value - 1);
    return value >= 1 && index < record.Flags.size() ? record.Flags[index] : Byte{0};
}

bool LabelsOrHelp(const Layout& layout)
{
    return layout.ShowLabels || layout.HelpMode;
}

// A mark on a value the board does not have would write past its flags.
bool ChangeMarks(CandidateSet& marks, int value, bool wholeCell)
{
    // Clearing the whole cell reports success even when no mark was set.
    if (wholeCell) {
        std::fill(marks.Flags.begin(), marks.Flags.end(), Byte{0});
        return true;
    }
    const auto index = static_cast<std::size_t>(value - 1);
    if (value < 1 || index >= marks.Flags.size())
        return false;
    // Toggles: any nonzero flag becomes 0 and a 0 becomes 1.
    marks.Flags[index] = marks.Flags[index] ? 0 : 1;
    return true;
}

// Values, locks and marks all reach (x, y); a damaged board may have ragged grids.
bool CellComplete(const Board& b, std::size_t x, std::size_t y)
{
    return x < b.Values.size() && y < b.Values[x].size() && x < b.Locked.size() && y < b.Locked[x].size() &&
           x < b.RemovedMarks.size() && y < b.RemovedMarks[x].size();
}

// A board made without label grids has no notes either.
std::uint16_t NoteAt(const Board& b, std::size_t x, std::size_t y)
{
    return x < b.Notes.size() && y < b.Notes[x].size() ? b.Notes[x][y] : 0;
}

// Walks the declared CellsX by CellsY of every board. The callers' lambdas index Values, Locked
// and the marks directly, so they rely on every grid matching that size.
template <class Visit> void ForEveryCell(Layout& layout, Visit visit)
{
    for (Board& b : layout.Boards)
        for (int x = 0; x < b.CellsX; ++x)
            for (int y = 0; y < b.CellsY; ++y)
                visit(b, static_cast<std::size_t>(x), static_cast<std::size_t>(y));
}

} // namespace

// Pixel to cell is plain integer division: at 30 pixels, x = 95 gives column 3. A cellPixels of
// zero or less counts as 1 so nothing divides by zero. The cell is not checked against the board
// here; HasHotCell does that.
bool TrackPictureMouse(CellRef& hot, int tag, int x, int y, int cellPixels)
{
    // Compared before hot.board is overwritten, so the result tells whether the board changed.
    const bool changed = tag != hot.board;
    const int cell = std::max(1, cellPixels);
    hot.board = tag;
    hot.x = x / cell;
    hot.y = y / cell;
    return changed;
}

// Works on the surface's grid: a board's origin is its layout position divided by
// LayoutUnitsPerCell. The target is origin plus hot cell plus step, and the first board in the
// search order that contains that surface cell gets the hot cell, in its own coordinates.
bool MoveHotCell(const Layout& layout, CellRef& hot, int dx, int dy)
{
    // A board beyond BoardPositions gets a default-constructed position.
    const auto origin = [&layout](std::size_t board) {
        const BoardPosition pos =
            board < layout.BoardPositions.size() ? layout.BoardPositions[board] : BoardPosition{};
        return CellPos{pos.PosX / LayoutUnitsPerCell, pos.PosY / LayoutUnitsPerCell};
    };
    if (hot.board < 0 || static_cast<std::size_t>(hot.board) >= layout.Boards.size())
        return false;
    // With no valid hot cell, the board's cell (0, 0) is tried instead; false when even that lies
    // outside the board.
    if (!HasHotCell(layout, hot)) {
        hot.x = 0;
        hot.y = 0;
        return HasHotCell(layout, hot);
    }
    const CellPos from = origin(static_cast<std::size_t>(hot.board));
    // Summed as long long so the origin plus the step cannot overflow an int; values outside a
    // board are skipped before being cast back.
    const long long gx = static_cast<long long>(from.x) + hot.x + dx;
    const long long gy = static_cast<long long>(from.y) + hot.y + dy;
    // The hot board first, so a move inside a shared area stays on the board it started on.
    std::vector<std::size_t> order{static_cast<std::size_t>(hot.board)};
    for (std::size_t i = 0; i < layout.Boards.size(); ++i)
        if (i != order[0])
            order.push_back(i);
    for (std::size_t i : order) {
        const CellPos at = origin(i);
        // Example: origin (0, 0), hot cell (8, 4), dx = 1 gives surface cell (9, 4); a board whose
        // origin is (6, 0) and which has at least 4 columns takes it as cell (3, 4).
        const long long x = gx - at.x, y = gy - at.y;
        if (x < 0 || y < 0 || x >= layout.Boards[i].CellsX || y >= layout.Boards[i].CellsY ||
            !InBoard(layout.Boards[i], static_cast<int>(x), static_cast<int>(y)))
            continue;
        hot.board = static_cast<int>(i);
        hot.x = static_cast<int>(x);
        hot.y = static_cast<int>(y);
        return true;
    }
    // No board holds the target cell, so hot is left as it was.
    return false;
}

void ClearHotCell(CellRef& hot)
{
    // The board stays, so a later move or palette still knows which board was last hot.
    hot.x = -1;
    hot.y = -1;
}

bool HasHotCell(const Layout& layout, const CellRef& hot)
{
    // x == -1 is the marker for no hot cell; a negative y is rejected by InBoard.
    return hot.x != -1 && hot.board >= 0 && static_cast<std::size_t>(hot.board) < layout.Boards.size() &&
           InBoard(layout.Boards[static_cast<std::size_t>(hot.board)], hot.x, hot.y);
}

bool HotCellLocked(const Layout& layout, const CellRef& hot)
{
    return HasHotCell(layout, hot) &&
           layout.Boards[static_cast<std::size_t>(hot.board)]
               .Locked[static_cast<std::size_t>(hot.x)][static_cast<std::size_t>(hot.y)];
}

void ResetUnlockedCells(Layout& layout)
{
    // Locked cells keep everything. For the others, every candidate flag is set back to 1, and
    // notes are cleared only where the board has a notes grid.
    ForEveryCell(layout, [](Board& b, std::size_t x, std::size_t y) {
        if (b.Locked[x][y])
            return;
        b.Values[x][y] = 0;
        std::fill(b.Candidates[x][y].Flags.begin(), b.Candidates[x][y].Flags.end(), Byte{1});
        std::fill(b.RemovedMarks[x][y].Flags.begin(), b.RemovedMarks[x][y].Flags.end(), Byte{0});
        if (x < b.Notes.size() && y < b.Notes[x].size())
            b.Notes[x][y] = 0;
    });
}

bool HasEntries(const Layout& layout)
{
    for (const Board& b : layout.Boards)
        for (int x = 0; x < b.CellsX; ++x)
            for (int y = 0; y < b.CellsY; ++y) {
                const auto cx = static_cast<std::size_t>(x), cy = static_cast<std::size_t>(y);
                // Incomplete and locked cells are skipped; an entry is a nonzero value or any
                // removal flag equal to 1.
                if (!CellComplete(b, cx, cy) || b.Locked[cx][cy])
                    continue;
                const auto& marks = b.RemovedMarks[cx][cy].Flags;
                if (b.Values[cx][cy] != 0 || std::find(marks.begin(), marks.end(), Byte{1}) != marks.end())
                    return true;
            }
    return false;
}

bool AcceptsKeyEntry(const Layout& layout, const CellRef& hot, int value)
{
    if (!HasHotCell(layout, hot) || HotCellLocked(layout, hot))
        return false;
    // Emptying a cell (value 0) is always accepted on an unlocked hot cell.
    if (LabelsOrHelp(layout) && value != 0) {
        const Board& b = layout.Boards[static_cast<std::size_t>(hot.board)];
        const auto x = static_cast<std::size_t>(hot.x), y = static_cast<std::size_t>(hot.y);
        return FlagAt(b.Candidates[x][y], value) == 1 && FlagAt(b.RemovedMarks[x][y], value) == 0;
    }
    return true;
}

bool PaletteButtonEnabled(const Layout& layout, int board, int x, int y, int value)
{
    // Without labels or help, every button is enabled and board and cell are not even checked.
    if (!LabelsOrHelp(layout))
        return true;
    if (board < 0 || static_cast<std::size_t>(board) >= layout.Boards.size())
        return false;
    const Board& b = layout.Boards[static_cast<std::size_t>(board)];
    if (!InBoard(b, x, y))
        return false;
    const auto cx = static_cast<std::size_t>(x), cy = static_cast<std::size_t>(y);
    // Removal marks are ignored here, unlike in AcceptsKeyEntry.
    return b.Values[cx][cy] == 0 && FlagAt(b.Candidates[cx][cy], value) == 1;
}

std::vector<int> MarkCandidate(Layout& layout, const CellRef& hot, int value, bool wholeCell)
{
    if (!HasHotCell(layout, hot) || HotCellLocked(layout, hot))
        return {};
    Board& b = layout.Boards[static_cast<std::size_t>(hot.board)];
    // When the hot cell's own mark cannot change (value out of range), no copy is touched either.
    if (!ChangeMarks(b.RemovedMarks[static_cast<std::size_t>(hot.x)][static_cast<std::size_t>(hot.y)], value,
                     wholeCell))
        return {};
    std::vector<int> changed{hot.board};
    for (int other : MarkSharedCells(layout, hot.board, hot.x, hot.y, value, wholeCell))
        changed.push_back(other);
    return changed;
}

std::vector<int> MarkSharedCells(Layout& layout, int board, int x, int y, int value, bool wholeCell)
{
    std::vector<int> changed;
    const std::vector<CellRef> copies = CellAndCopies(layout, board, x, y);
    // Starts at the second entry of CellAndCopies; only later entries are changed and reported.
    for (std::size_t k = 1; k < copies.size(); ++k) {
        const CellRef& copy = copies[k];
        Board& ob = layout.Boards[static_cast<std::size_t>(copy.board)];
        if (ChangeMarks(ob.RemovedMarks[static_cast<std::size_t>(copy.x)][static_cast<std::size_t>(copy.y)],
                        value, wholeCell))
            changed.push_back(copy.board);
    }
    return changed;
}

std::vector<CellRef> CellsAndCopies(const Layout& layout, const std::vector<CellRef>& cells)
{
    std::vector<CellRef> all;
    // Keeps the order in which each physical cell first appears, found by a linear search.
    for (const CellRef& cell : cells)
        for (const CellRef& copy : CellAndCopies(layout, cell.board, cell.x, cell.y))
            if (std::find(all.begin(), all.end(), copy) == all.end())
                all.push_back(copy);
    return all;
}

void ClearAllMarks(Layout& layout)
{
    ForEveryCell(layout, [](Board& b, std::size_t x, std::size_t y) {
        // Locked cells keep their marks.
        if (!b.Locked[x][y])
            std::fill(b.RemovedMarks[x][y].Flags.begin(), b.RemovedMarks[x][y].Flags.end(), Byte{0});
    });
}

void LockNumbers(Layout& layout)
{
    ForEveryCell(
        layout, [](Board& b, std::size_t x, std::size_t y) { b.Locked[x][y] = b.Values[x][y] != 0 ? 1 : 0; });
}

void UnlockNumbers(Layout& layout)
{
    ForEveryCell(layout, [](Board& b, std::size_t x, std::size_t y) { b.Locked[x][y] = 0; });
}

bool SetSingleCandidates(Layout& layout)
{
    bool set = false;
    for (std::size_t i = 0; i < layout.Boards.size(); ++i) {
        // Only the square min(CellsX, CellsY) by min(CellsX, CellsY) of each board is scanned.
        const int size = std::min(layout.Boards[i].CellsX, layout.Boards[i].CellsY);
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y) {
                Board& b = layout.Boards[i];
                const auto cx = static_cast<std::size_t>(x), cy = static_cast<std::size_t>(y);
                const CandidateSet& labels = b.Candidates[cx][cy];
                // A copy already filled by CopyToLinkedCells earlier in the pass has a value and
                // is skipped; candidates are not recomputed, so a cell reads the candidate counts
                // as they stood before the pass.
                if (b.Values[cx][cy] != 0 || labels.Count != 1 || labels.List.empty())
                    continue;
                const int value = labels.List[0];
                b.Values[cx][cy] = value;
                CopyToLinkedCells(layout, static_cast<int>(i), x, y, value);
                set = true;
            }
    }
    return set;
}

namespace {

// The boards a snapshot holds: the listed ones, ascending and within the layout, or all.
std::vector<std::size_t> SnapshotBoards(const Layout& layout, const std::vector<int>* boards)
{
    std::vector<std::size_t> chosen;
    // Example of the filter below: {3, 1, 3, -1} on a layout of four boards gives {1, 3}.
    if (boards == nullptr) {
        for (std::size_t i = 0; i < layout.Boards.size(); ++i)
            chosen.push_back(i);
        return chosen;
    }
    for (int b : *boards)
        if (b >= 0 && static_cast<std::size_t>(b) < layout.Boards.size())
            chosen.push_back(static_cast<std::size_t>(b));
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    return chosen;
}

} // namespace

GameSnapshot TakeSnapshot(const Layout& layout, const std::vector<int>* boards)
{
    // Sized to every board so index i is board i; boards not chosen stay empty.
    GameSnapshot snapshot(layout.Boards.size());
    for (std::size_t i : SnapshotBoards(layout, boards)) {
        const Board& b = layout.Boards[i];
        // Follows the actual Values grid; an incomplete cell is stored as a default CellState so
        // later positions still line up.
        for (std::size_t x = 0; x < b.Values.size(); ++x)
            for (std::size_t y = 0; y < b.Values[x].size(); ++y)
                snapshot[i].push_back(CellComplete(b, x, y)
                                          ? CellState{b.Values[x][y], b.Locked[x][y],
                                                      b.RemovedMarks[x][y].Flags, NoteAt(b, x, y)}
                                          : CellState{});
    }
    return snapshot;
}

std::vector<CellChange> ChangesSince(const GameSnapshot& before, const Layout& now,
                                     const std::vector<int>* boards)
{
    // Filtered the same way as before, so both snapshots hold the same boards when the caller
    // passes the same list.
    const GameSnapshot after = TakeSnapshot(now, boards);
    std::vector<CellChange> changes;
    if (after.size() != before.size())
        return changes;
    for (std::size_t i : SnapshotBoards(now, boards)) {
        // A board whose cell count changed discards every change found so far.
        if (after[i].size() != before[i].size())
            return {};
        const Board& b = now.Boards[i];
        std::size_t k = 0;
        // k walks the cells in TakeSnapshot's order, so before[i][k] and after[i][k] describe the
        // same cell.
        for (std::size_t x = 0; x < b.Values.size(); ++x)
            for (std::size_t y = 0; y < b.Values[x].size(); ++y, ++k)
                if (!(before[i][k] == after[i][k]))
                    changes.push_back({static_cast<int>(i), static_cast<int>(x), static_cast<int>(y),
                                       before[i][k], after[i][k]});
    }
    return changes;
}

void ApplyChanges(Layout& layout, const std::vector<CellChange>& changes, bool after)
{
    for (const CellChange& change : changes) {
        if (change.board < 0 || static_cast<std::size_t>(change.board) >= layout.Boards.size())
            continue;
        Board& b = layout.Boards[static_cast<std::size_t>(change.board)];
        const auto x = static_cast<std::size_t>(change.x), y = static_cast<std::size_t>(change.y);
        // Out-of-range boards and incomplete cells are skipped silently. Changes are applied in
        // list order, so a later change to the same cell wins; candidates are left to the caller.
        if (change.x < 0 || change.y < 0 || !CellComplete(b, x, y))
            continue;
        const CellState& state = after ? change.after : change.before;
        b.Values[x][y] = state.Value;
        b.Locked[x][y] = state.Locked;
        b.RemovedMarks[x][y].Flags = state.Marks;
        if (x < b.Notes.size() && y < b.Notes[x].size())
            b.Notes[x][y] = state.Notes;
    }
}

ScreenPoint KeepOnScreen(ScreenPoint topLeft, int width, int height, int screenRight, int screenBottom)
{
    // Example: x = 900, width = 200, screenRight = 1024 moves x to 824. A window larger than the
    // area ends with a negative coordinate.
    if (topLeft.x + width > screenRight)
        topLeft.x = screenRight - width;
    if (topLeft.y + height > screenBottom)
        topLeft.y = screenBottom - height;
    return topLeft;
}

} // namespace quadrel
