// Helpers shared by the engine's translation units; not part of its interface.
//
// Layouts come from files and from code, so every access that follows an index taken
// from the data (a region cell, a link, a value used as a flag index) is checked here
// against the array it indexes instead of being trusted.
#pragma once

#include "Engine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quadrel::detail {

inline bool HasBoard(const Layout& layout, int board)
{
    return board >= 0 && static_cast<std::size_t>(board) < layout.Boards.size();
}

inline bool HasCell(const Layout& layout, int board, int x, int y)
{
    if (!HasBoard(layout, board))
        return false;
    const Board& b = layout.Boards[static_cast<std::size_t>(board)];
    return x >= 0 && y >= 0 && x < b.CellsX && y < b.CellsY;
}

inline CandidateSet& CandidateAt(Layout& layout, int board, int x, int y)
{
    return layout.Boards[static_cast<std::size_t>(board)]
        .Candidates[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

inline std::int32_t ValueAt(const Layout& layout, int board, int x, int y)
{
    return layout.Boards[static_cast<std::size_t>(board)]
        .Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

inline bool IsEmpty(const Layout& layout, const UnitCell& cell)
{
    return ValueAt(layout, cell.Board, cell.X, cell.Y) == 0;
}

// Flags[index] when the array has that entry, else false.
inline bool FlagSet(const CandidateSet& cell, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < cell.Flags.size() && cell.Flags[index] == 1;
}

// Clears Flags[index] when the array has that entry.
inline void ClearFlag(CandidateSet& cell, int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < cell.Flags.size())
        cell.Flags[static_cast<std::size_t>(index)] = 0;
}

// Clears the first count flags (as far as the array reaches).
inline void ClearFlags(CandidateSet& cell, int count)
{
    const std::size_t n = count < 0 ? 0 : static_cast<std::size_t>(count);
    for (std::size_t k = 0; k < n && k < cell.Flags.size(); ++k)
        cell.Flags[k] = 0;
}

void RebuildList(CandidateSet& cell);

// The region numbers of a cell, or nullptr when CellRegions does not cover it.
const std::vector<std::int32_t>* RegionNumbersOf(const Layout& layout, int board, int x, int y);

// The unit table and region membership as the boards stand now: rebuilt when missing or
// when a member no longer points at its own candidate record (a copied or reshaped
// layout), so no member ever dereferences a stale record.
void EnsureDerivedTables(Layout& layout);

// Bits set in a mask; the builds do not assume a CPU with a population-count instruction.
inline int Bits(std::uint32_t m)
{
    m = m - ((m >> 1) & 0x55555555u);
    m = (m & 0x33333333u) + ((m >> 2) & 0x33333333u);
    return static_cast<int>((((m + (m >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

// Flags equal to 1 (set), eight at a time: the chain counts them very often.
inline int CountSet(const std::vector<Byte>& flags)
{
    static_assert(sizeof(Byte) == 1);
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Fu;
    const Byte* p = flags.data();
    const std::size_t n = flags.size();
    int count = 0;
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + k, 8);
        const std::uint64_t t = w ^ ones; // zero exactly in the bytes equal to 1
        const std::uint64_t zero = ~(((t & low7) + low7) | t | low7);
        count += static_cast<int>(((zero >> 7) * ones) >> 56);
    }
    for (; k < n; ++k)
        count += p[k] == 1 ? 1 : 0;
    return count;
}

// Box number of a cell on its board.
inline int BoxIndex(const Board& board, int x, int y)
{
    return x / (board.BoxWidthMinus1 + 1) + (y / (board.BoxHeightMinus1 + 1)) * (board.BoxesAcrossMinus1 + 1);
}

inline int UnitKindOf(const Unit& unit)
{
    return unit.empty() ? 0 : unit.front().UnitKind;
}

bool SpansBoards(const Unit& unit);

// The candidate cells of one value in one base line: bit i of positions for member i,
// bit c of cross for cross index c (when every index is below 32).
struct LineCandidates
{
    std::uint32_t positions = 0;
    std::uint32_t cross = 0;
    int count = 0;
    bool crossKnown = true;
};

// What the fish searches keep while they walk the table.
struct FishContext
{
    // For each unit of kind 1 or 2, the next unit of the table with the same kind on the
    // same board (-1 at the end): the searches walk these chains, not the whole table.
    std::vector<int> chains;
    // The candidates of value v (up to stride) in line u at lines[u * stride + v - 1], valid while
    // stamps[...] equals generation, which every change of a flag advances.
    std::vector<LineCandidates> lines;
    std::size_t stride = 0; // the largest line size, at most 32
    std::vector<std::uint32_t> stamps;
    std::uint32_t generation = 1;
    // The unit of row or column index i of a board, at lineAt[(board * 2 + kind - 1) * 32 + i],
    // when the table holds every line exactly once with member i at index i along it (as
    // BuildUnits makes it); then a changed cell touches just its two lines' entries.
    std::vector<int> lineAt;
    bool linesIndexed = false;
    // Per line, the total of its cells' Count: set by RefreshFishLines, kept by Changed
    // while the lines are indexed.
    std::vector<int> lineTotals;

    std::uint32_t changes = 0;   // advances with every change of a flag the searches saw
    std::uint32_t refreshes = 0; // advances whenever RefreshFishLines forgets a line

    // What the searches of one value on one board can see: the candidate masks of the
    // board's rows. Kept per (board, value) with a version that advances when they change,
    // and checked again only when changes or refreshes moved since.
    std::vector<std::uint32_t> boardMasks;    // [(board * stride + v - 1) * 32 + row]
    std::vector<std::uint32_t> boardVersions; // [board * stride + v - 1], 0 = never taken
    std::vector<std::uint32_t> checkedChanges;
    std::vector<std::uint32_t> checkedRefreshes;
    std::uint32_t nextVersion = 1;
    // Per (unit, value, lines - 2): the board version at which the search of that value
    // from that unit last ran and removed nothing, 0 for none.
    std::vector<std::uint32_t> quietAt;
    // Per (board, value, kind, lines - 2): the base lines (bit = line index) that start
    // some set of lines able to remove anything, as of the board version in reachAt.
    std::vector<std::uint32_t> reach; // [((board * stride + v - 1) * 2 + kind - 1) * 3 + lines - 2]
    std::vector<std::uint32_t> reachAt;

    void Invalidate()
    {
        ++generation;
        ++changes;
    }

    int LineAt(int board, int kind, int index) const
    {
        if (!linesIndexed || index < 0 || index >= 32)
            return -1;
        return lineAt[static_cast<std::size_t>((board * 2 + kind - 1) * 32 + index)];
    }

    // A flag of value v changed in cell (x, y) of board.
    void Changed(int board, int x, int y, int v)
    {
        ++changes;
        const int row = LineAt(board, UnitRow, y);
        const int column = LineAt(board, UnitColumn, x);
        if (row < 0 || column < 0 || v < 1 || static_cast<std::size_t>(v) > stride) {
            Invalidate();
            return;
        }
        stamps[static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(v - 1)] = 0;
        stamps[static_cast<std::size_t>(column) * stride + static_cast<std::size_t>(v - 1)] = 0;
        --lineTotals[static_cast<std::size_t>(row)]; // the cell's Count fell by one
        --lineTotals[static_cast<std::size_t>(column)];
    }
};

FishContext MakeFishContext(const Layout& layout);

// Forgets the cached candidates of every line whose flags changed since the last call.
void RefreshFishLines(const Layout& layout, FishContext& context);

// SyncAndRebuild for the chain once every list is current and flags only fall: a cell
// whose set flags still number its Count keeps its list.
void SyncAndRefresh(Layout& layout);
// The same after a step that rebuilt the list of every cell it changed: only the cells
// that the link sync changes can need a rebuild.
void SyncAndRefreshLinks(Layout& layout);

// The technique chain of RunTechniques in its two forms, on a table that
// EnsureDerivedTables has checked. Both give the same labels; the mask form is the fast
// one and refuses (returning false, changing nothing) layouts it cannot hold. With
// syncLinks it also makes SetCellValue's closing SyncLinkedCandidates, and as it leaves
// every list current, nothing of the recompute remains.
bool RunTechniquesOnMasks(Layout& layout, bool syncLinks = false,
                          TechniqueLevel level = TechniqueLevel::Fish);
void RunTechniquesOnFlags(Layout& layout);

// Technique bodies on a table that EnsureDerivedTables has checked.
void FindSinglesIn(Layout& layout, int unit);

// The values each cell has already removed from its peers during one run of the chain.
// Flags only fall there and only the removing cell takes its own flag back, so a second
// removal of the same value from the same peers would change nothing.
class PeerMemo
{
public:
    explicit PeerMemo(const Layout& layout)
    {
        std::size_t total = 0;
        for (const Board& board : layout.Boards) {
            starts_.push_back(total);
            heights_.push_back(std::max(board.CellsY, 0));
            total += static_cast<std::size_t>(std::max(board.CellsX, 0)) *
                     static_cast<std::size_t>(std::max(board.CellsY, 0));
        }
        done_.assign(total, 0);
    }

    // True when cell (x, y) of board removed value from its peers before; marks it now.
    bool Repeat(int board, int x, int y, int value)
    {
        if (value < 1 || value > 64)
            return false;
        const std::size_t b = static_cast<std::size_t>(board);
        std::uint64_t& done =
            done_[starts_[b] + static_cast<std::size_t>(x) * heights_[b] + static_cast<std::size_t>(y)];
        const std::uint64_t bit = std::uint64_t{1} << (value - 1);
        const bool before = (done & bit) != 0;
        done |= bit;
        return before;
    }

private:
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> heights_;
    std::vector<std::uint64_t> done_;
};

// FindSinglesIn inside the chain, skipping removals that memo says were made already.
void FindSinglesIn(Layout& layout, int unit, PeerMemo& memo);
void FindNakedSubsetsIn(Layout& layout, int unit);
// n is 2 to 4 and every position lies in the unit.
void ApplyNakedSubsetIn(Layout& layout, int unit, const int* positions, int n);
void FindHiddenSubsetsIn(Layout& layout, int unit);
void PointingInBoxIn(Layout& layout, int unit);
void ClaimingBoxIn(Layout& layout, int unit);
void PointingInRegionIn(Layout& layout, int unit);
void ClaimingRegionIn(Layout& layout, int unit);
void FindFishIn(Layout& layout, FishContext& context, int unit, int lines);
void ClearImpossibleUnitsIn(Layout& layout);

} // namespace quadrel::detail
