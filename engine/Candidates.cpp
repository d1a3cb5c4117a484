// The candidate engine: values in, labels recomputed from scratch.
#include "EngineInternal.h"

#include <algorithm>

namespace quadrel {

using detail::CandidateAt;
using detail::ClearFlag;
using detail::HasBoard;
using detail::HasCell;

void SetCellValue(Layout& layout, int board, int x, int y, int value)
{
    if (!HasCell(layout, board, x, y))
        return;
    Board& b = layout.Boards[static_cast<std::size_t>(board)];
    if (value > b.SymbolCount || value < 0)
        return;
    layout.Modified = 1;
    detail::EnsureDerivedTables(layout);
    b.Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = value;
    CopyToLinkedCells(layout, board, x, y, value);
    ResetCandidates(layout);
    ApplyPlacedValues(layout);
    if (layout.HelpMode != 0) {
        if (detail::RunTechniquesOnMasks(layout, true))
            return;
        detail::RunTechniquesOnFlags(layout);
    }
    SyncLinkedCandidates(layout);
    for (int i = 0; i < static_cast<int>(layout.Boards.size()); ++i)
        RebuildBoardLists(layout, i);
}

void RecomputeWithTechniques(Layout& layout, TechniqueLevel level)
{
    if (layout.Boards.empty() || !HasCell(layout, 0, 0, 0))
        return;
    detail::EnsureDerivedTables(layout);
    ResetCandidates(layout);
    ApplyPlacedValues(layout);
    if (!detail::RunTechniquesOnMasks(layout, true, level)) {
        detail::RunTechniquesOnFlags(layout);
        SyncLinkedCandidates(layout);
        for (int i = 0; i < static_cast<int>(layout.Boards.size()); ++i)
            RebuildBoardLists(layout, i);
    }
}

void Recompute(Layout& layout)
{
    if (layout.Boards.empty() || !HasCell(layout, 0, 0, 0))
        return;
    SetCellValue(layout, 0, 0, 0, detail::ValueAt(layout, 0, 0, 0));
}

void CopyToLinkedCells(Layout& layout, int board, int x, int y, int value)
{
    if (!HasCell(layout, board, x, y))
        return;
    const std::int32_t n = layout.Boards[static_cast<std::size_t>(board)].SymbolCount;
    const BoardLinks* links =
        static_cast<std::size_t>(board) < layout.Links.size() ? &layout.Links[board] : nullptr;
    if (links == nullptr)
        return;
    for (std::size_t k = 0; k < links->LinkedBoards.size() && k < links->LinkAreas.size(); ++k) {
        CellPos other;
        if (!MapLinkedCell(links->LinkAreas[k], n, x, y, other))
            continue;
        const int o = links->LinkedBoards[k] - 1;
        if (!HasCell(layout, o, other.x, other.y))
            continue;
        Board& linked = layout.Boards[static_cast<std::size_t>(o)];
        // A board never holds a value beyond its own symbols: such a copy would make the
        // saved game unreadable.
        if (value > linked.SymbolCount)
            continue;
        linked.Values[static_cast<std::size_t>(other.x)][static_cast<std::size_t>(other.y)] = value;
    }
}

void ResetCandidates(Layout& layout)
{
    for (Board& board : layout.Boards) {
        const auto symbols = static_cast<std::size_t>(std::max(board.SymbolCount, 0));
        for (auto& column : board.Candidates)
            for (CandidateSet& cell : column)
                std::fill_n(cell.Flags.begin(), std::min(symbols, cell.Flags.size()), Byte{1});
    }
}

void ApplyPlacedValues(Layout& layout)
{
    for (int b = 0; b < static_cast<int>(layout.Boards.size()); ++b) {
        const Board& board = layout.Boards[static_cast<std::size_t>(b)];
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                const std::int32_t v = board.Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                if (v != 0)
                    EliminateFromPeers(layout, b, x, y, v);
            }
    }
}

void EliminateFromPeers(Layout& layout, int board, int x, int y, int value)
{
    if (!HasCell(layout, board, x, y) || value < 1)
        return;
    Board& b = layout.Boards[static_cast<std::size_t>(board)];
    const int index = value - 1;
    for (int i = 0; i < b.CellsX; ++i)
        ClearFlag(b.Candidates[static_cast<std::size_t>(i)][static_cast<std::size_t>(y)], index);
    for (int i = 0; i < b.CellsY; ++i)
        ClearFlag(b.Candidates[static_cast<std::size_t>(x)][static_cast<std::size_t>(i)], index);
    if (layout.NoStandardBoxes == 0) {
        const CellPos origin = BoxOrigin(b, x, y);
        for (int bx = origin.x; bx <= origin.x + b.BoxWidthMinus1 && bx < b.CellsX; ++bx)
            for (int by = origin.y; by <= origin.y + b.BoxHeightMinus1 && by < b.CellsY; ++by)
                ClearFlag(b.Candidates[static_cast<std::size_t>(bx)][static_cast<std::size_t>(by)], index);
    }
    if (layout.HasCustomRegions == 0)
        return;
    const std::vector<std::int32_t>* regions = detail::RegionNumbersOf(layout, board, x, y);
    if (regions == nullptr)
        return;
    for (const std::int32_t r : *regions) {
        if (r < 1 || static_cast<std::size_t>(r) > layout.Regions.size())
            continue;
        for (const RegionCell& cell : layout.Regions[static_cast<std::size_t>(r - 1)])
            if (HasCell(layout, cell.Board, cell.X, cell.Y))
                ClearFlag(CandidateAt(layout, cell.Board, cell.X, cell.Y), index);
    }
}

void SyncLinkedCandidates(Layout& layout)
{
    for (int b = 0; b < static_cast<int>(layout.Boards.size()) && b < static_cast<int>(layout.Links.size());
         ++b)
        for (int k = 0; k < static_cast<int>(layout.Links[static_cast<std::size_t>(b)].LinkedBoards.size());
             ++k)
            SyncLinkArea(layout, b, k);
}

namespace {

// A cell whose flags a link sync changed, for the refresh that follows.
struct TouchedCell
{
    int board;
    int x;
    int y;
};

// SyncLinkArea; when touched is given, it also receives both copies of every cell whose
// flags changed.
void SyncLinkAreaTracked(Layout& layout, int board, int link, std::vector<TouchedCell>* touched)
{
    if (!HasBoard(layout, board) || static_cast<std::size_t>(board) >= layout.Links.size() || link < 0)
        return;
    const BoardLinks& links = layout.Links[static_cast<std::size_t>(board)];
    if (static_cast<std::size_t>(link) >= links.LinkedBoards.size() ||
        static_cast<std::size_t>(link) >= links.LinkAreas.size())
        return;
    const int o = links.LinkedBoards[static_cast<std::size_t>(link)] - 1;
    if (!HasBoard(layout, o))
        return;
    const SharedArea& area = links.LinkAreas[static_cast<std::size_t>(link)];
    const std::int32_t n = layout.Boards[static_cast<std::size_t>(board)].SymbolCount;
    const std::int32_t m = layout.Boards[static_cast<std::size_t>(o)].SymbolCount;
    for (int x = area.FirstX - 1; x <= n - area.OtherFirstX; ++x)
        for (int y = area.FirstY - 1; y <= n - area.OtherFirstY; ++y) {
            const int x2 = x - area.FirstX + area.OtherFirstX;
            const int y2 = y - area.FirstY + area.OtherFirstY;
            if (!HasCell(layout, board, x, y) || !HasCell(layout, o, x2, y2))
                continue;
            std::vector<Byte>& mine = CandidateAt(layout, board, x, y).Flags;
            std::vector<Byte>& theirs = CandidateAt(layout, o, x2, y2).Flags;
            if (n == m && mine == theirs)
                continue; // already equal: the rule below would change nothing
            bool changed = false;
            for (int v = 1; v <= n && static_cast<std::size_t>(v) <= mine.size(); ++v) {
                const std::size_t i = static_cast<std::size_t>(v - 1);
                if (v > m || i >= theirs.size()) {
                    changed = changed || mine[i] != 0;
                    mine[i] = 0; // the other board cannot hold v
                    continue;
                }
                if (theirs[i] == 0 && mine[i] != 0) {
                    mine[i] = 0;
                    changed = true;
                }
                if (mine[i] == 0 && theirs[i] != 0) {
                    theirs[i] = 0;
                    changed = true;
                }
            }
            if (changed && touched != nullptr) {
                touched->push_back({board, x, y});
                touched->push_back({o, x2, y2});
            }
        }
}

} // namespace

void SyncLinkArea(Layout& layout, int board, int link)
{
    SyncLinkAreaTracked(layout, board, link, nullptr);
}

void RebuildCellList(Layout& layout, int board, int x, int y)
{
    if (HasCell(layout, board, x, y))
        detail::RebuildList(CandidateAt(layout, board, x, y));
}

void RebuildBoardLists(Layout& layout, int board)
{
    if (!HasBoard(layout, board))
        return;
    Board& b = layout.Boards[static_cast<std::size_t>(board)];
    for (int x = 0; x < b.SymbolCount && x < b.CellsX; ++x)
        for (int y = 0; y < b.SymbolCount && y < b.CellsY; ++y)
            detail::RebuildList(b.Candidates[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]);
}

void SyncAndRebuild(Layout& layout)
{
    SyncLinkedCandidates(layout);
    for (int b = 0; b < static_cast<int>(layout.Boards.size()); ++b)
        RebuildBoardLists(layout, b);
}

namespace detail {

void SyncAndRefresh(Layout& layout)
{
    SyncLinkedCandidates(layout);
    for (Board& board : layout.Boards)
        for (int x = 0; x < board.SymbolCount && x < board.CellsX; ++x)
            for (int y = 0; y < board.SymbolCount && y < board.CellsY; ++y) {
                CandidateSet& cell =
                    board.Candidates[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                if (CountSet(cell.Flags) != cell.Count)
                    RebuildList(cell);
            }
}

void SyncAndRefreshLinks(Layout& layout)
{
    thread_local std::vector<TouchedCell> touched;
    touched.clear();
    for (int b = 0; b < static_cast<int>(layout.Boards.size()) && b < static_cast<int>(layout.Links.size());
         ++b)
        for (int k = 0; k < static_cast<int>(layout.Links[static_cast<std::size_t>(b)].LinkedBoards.size());
             ++k)
            SyncLinkAreaTracked(layout, b, k, &touched);
    // Every other list is current, so only these can differ from their flags; the test
    // and the range are those of SyncAndRefresh.
    for (const TouchedCell& t : touched) {
        const Board& board = layout.Boards[static_cast<std::size_t>(t.board)];
        if (t.x >= board.SymbolCount || t.y >= board.SymbolCount)
            continue;
        CandidateSet& cell = CandidateAt(layout, t.board, t.x, t.y);
        if (CountSet(cell.Flags) != cell.Count)
            RebuildList(cell);
    }
}

void RebuildList(CandidateSet& cell)
{
    // Runs for every cell many times per recompute: collect on the stack, then copy into
    // the list's existing storage.
    const std::size_t n = cell.Flags.size();
    if (n > 64) {
        cell.List.clear();
        for (std::size_t k = 0; k < n; ++k)
            if (cell.Flags[k] == 1)
                cell.List.push_back(static_cast<std::int32_t>(k + 1));
    } else {
        std::int32_t values[64];
        std::size_t count = 0;
        for (std::size_t k = 0; k < n; ++k)
            if (cell.Flags[k] == 1)
                values[count++] = static_cast<std::int32_t>(k + 1);
        cell.List.assign(values, values + count);
    }
    cell.Count = static_cast<std::int32_t>(cell.List.size());
}

} // namespace detail
} // namespace quadrel
