// The candidate engine: values in, labels brought up to date.
#include "engine/EngineInternal.h"
#include "model/PhysicalCells.h"

#include <algorithm>

namespace quadrel {

using detail::HasCell;

namespace {

// TechniqueLevel as the chain counts it, 0 for none.
int LevelOf(const Layout& layout)
{
    return layout.HelpMode != 0 ? static_cast<int>(TechniqueLevel::Fish) : 0;
}

// Writes value into the cell at (x, y) of board b, noting b in changed when it differs.
void Store(Layout& layout, int b, int x, int y, int value, std::vector<int>& changed)
{
    std::int32_t& slot = layout.Boards[static_cast<std::size_t>(b)]
                             .Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    if (slot != value)
        changed.push_back(b);
    slot = value;
}

void CopyToLinks(Layout& layout, int board, int x, int y, int value, std::vector<int>& changed)
{
    const std::vector<CellRef> copies = CellAndCopies(layout, board, x, y);
    for (std::size_t k = 1; k < copies.size(); ++k)
        // A board never holds a value beyond its own symbols: such a copy would make the
        // saved game unreadable.
        if (value <= layout.Boards[static_cast<std::size_t>(copies[k].board)].SymbolCount)
            Store(layout, copies[k].board, copies[k].x, copies[k].y, value, changed);
}

// Stores value in the cell and its linked copies; returns the boards whose values changed.
std::vector<int> StoreValue(Layout& layout, int board, int x, int y, int value)
{
    std::vector<int> changed;
    Store(layout, board, x, y, value, changed);
    CopyToLinks(layout, board, x, y, value, changed);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

} // namespace

BoardChanges SetCellValue(Layout& layout, int board, int x, int y, int value)
{
    if (!HasCell(layout, board, x, y) || value < 0 ||
        value > layout.Boards[static_cast<std::size_t>(board)].SymbolCount)
        return {};
    layout.Modified = 1;
    std::vector<int> changed = StoreValue(layout, board, x, y, value);
    BoardChanges changes = detail::Relabel(layout, LevelOf(layout), &changed);
    changes.Values = std::move(changed);
    return changes;
}

BoardChanges Recompute(Layout& layout)
{
    if (!HasCell(layout, 0, 0, 0))
        return {};
    const int value = detail::ValueAt(layout, 0, 0, 0);
    if (value < 0 || value > layout.Boards[0].SymbolCount)
        return {};
    std::vector<int> changed = StoreValue(layout, 0, 0, 0, value);
    BoardChanges changes = detail::Relabel(layout, LevelOf(layout), nullptr);
    changes.Values = std::move(changed);
    return changes;
}

void RecomputeWithTechniques(Layout& layout, TechniqueLevel level)
{
    if (HasCell(layout, 0, 0, 0))
        detail::Relabel(layout, static_cast<int>(level), nullptr);
}

void CopyToLinkedCells(Layout& layout, int board, int x, int y, int value)
{
    std::vector<int> changed;
    if (HasCell(layout, board, x, y))
        CopyToLinks(layout, board, x, y, value, changed);
}

void RebuildCellList(Layout& layout, int board, int x, int y)
{
    if (!HasCell(layout, board, x, y))
        return;
    CandidateSet& cell = layout.Boards[static_cast<std::size_t>(board)]
                             .Candidates[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    cell.List.clear();
    for (std::size_t k = 0; k < cell.Flags.size(); ++k)
        if (cell.Flags[k] == 1)
            cell.List.push_back(static_cast<std::int32_t>(k + 1));
    cell.Count = static_cast<std::int32_t>(cell.List.size());
}

} // namespace quadrel
