// The help-mode technique chain: singles, subsets, intersections, the contradiction step.
//
// Every technique only clears flags. The steps read Flags or List/Count as the chain keeps
// them current: singles and intersections read Flags, the subset searches List and Count,
// which every group of the chain finds rebuilt and which they rebuild for each cell they
// change.
#include "EngineInternal.h"

#include <algorithm>
#include <array>
#include <bit>

namespace quadrel {

using detail::ClearFlag;
using detail::ClearFlags;
using detail::FlagSet;
using detail::HasCell;
using detail::IsEmpty;
using detail::RebuildList;

namespace {

// Work tables of the techniques, kept between calls so that the chain does not allocate
// them again for every unit. Each technique call uses them only while it runs.
struct WorkTables
{
    std::vector<int> cells;
    std::vector<int> counts;
    std::vector<std::vector<int>> valuePositions;
};

WorkTables& Scratch()
{
    thread_local WorkTables tables;
    return tables;
}

// Checks the derived tables and the unit index before a technique runs on its own.
bool PrepareUnit(Layout& layout, int unit)
{
    detail::EnsureDerivedTables(layout);
    return unit >= 0 && static_cast<std::size_t>(unit) < layout.UnitTable.size() &&
           !layout.UnitTable[static_cast<std::size_t>(unit)].empty();
}

// A technique called on its own, for one unit.
void RunOnUnit(Layout& layout, int unit, void (*technique)(Layout&, int))
{
    if (PrepareUnit(layout, unit))
        technique(layout, unit);
}

Unit& UnitAt(Layout& layout, int unit)
{
    return layout.UnitTable[static_cast<std::size_t>(unit)];
}

// The candidate cells (empty, flag set) of every value in one unit, gathered in one pass.
// The intersections clear only the current value, and only in cells that are not its
// candidates in the unit, so the other values' cells stay as gathered.
class UnitCandidates
{
public:
    UnitCandidates(const Layout& layout, const Unit& unit) : layout_(layout), unit_(unit)
    {
        if (unit.size() > 32)
            return;
        masked_ = true;
        for (std::size_t i = 0; i < unit.size(); ++i) {
            if (!IsEmpty(layout, unit[i]))
                continue;
            const std::vector<Byte>& flags = unit[i].Cell->Flags;
            for (std::size_t k = 0; k < flags.size() && k < masks_.size(); ++k)
                if (flags[k] == 1)
                    masks_[k] |= 1u << i;
        }
    }

    // Positions of the candidate cells of value v, in unit order.
    void Cells(int v, std::vector<int>& positions) const
    {
        positions.clear();
        if (masked_ && v >= 1 && v <= static_cast<int>(masks_.size())) {
            for (std::uint32_t mask = masks_[static_cast<std::size_t>(v - 1)]; mask != 0; mask &= mask - 1)
                positions.push_back(std::countr_zero(mask));
            return;
        }
        for (std::size_t i = 0; i < unit_.size(); ++i)
            if (IsEmpty(layout_, unit_[i]) && FlagSet(*unit_[i].Cell, v - 1))
                positions.push_back(static_cast<int>(i));
    }

private:
    const Layout& layout_;
    const Unit& unit_;
    bool masked_ = false;
    std::array<std::uint32_t, 32> masks_{};
};

bool HoldsCell(const Unit& unit, const std::vector<int>& positions, int x, int y)
{
    for (const int p : positions)
        if (unit[static_cast<std::size_t>(p)].X == x && unit[static_cast<std::size_t>(p)].Y == y)
            return true;
    return false;
}

// Clears one flag and rebuilds the cell's list. Lists are current whenever a technique
// runs (each group of the chain starts after SyncAndRebuild and every change rebuilds its
// cell), so a flag that is already clear leaves nothing to rebuild.
void ClearAndRebuild(Layout& layout, int board, int x, int y, int v)
{
    CandidateSet& cell = detail::CandidateAt(layout, board, x, y);
    if (!FlagSet(cell, v - 1))
        return;
    ClearFlag(cell, v - 1);
    RebuildList(cell);
}

// A value whose candidate cells in a box (or a one-board region) share a row must be in
// that row there, so it leaves the rest of the row; likewise for a shared column.
void PointAlongLines(Layout& layout, const Unit& unit, const std::vector<int>& cells, int v)
{
    const int board = unit.front().Board;
    const Board& b = layout.Boards[static_cast<std::size_t>(board)];
    const UnitCell& first = unit[static_cast<std::size_t>(cells.front())];
    bool sameY = true;
    bool sameX = true;
    for (const int p : cells) {
        sameY = sameY && unit[static_cast<std::size_t>(p)].Y == first.Y;
        sameX = sameX && unit[static_cast<std::size_t>(p)].X == first.X;
    }
    if (sameY)
        for (int x = 0; x < b.CellsX; ++x)
            if (!HoldsCell(unit, cells, x, first.Y))
                ClearAndRebuild(layout, board, x, first.Y, v);
    if (sameX)
        for (int y = 0; y < b.CellsY; ++y)
            if (!HoldsCell(unit, cells, first.X, y))
                ClearAndRebuild(layout, board, first.X, y, v);
}

// Every two consecutive candidate cells lie on the same board and in the same group;
// a group equal to none never matches.
template <class GroupOf>
bool OneGroup(const Unit& unit, const std::vector<int>& cells, GroupOf groupOf, int none = -1)
{
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const UnitCell& a = unit[static_cast<std::size_t>(cells[i - 1])];
        const UnitCell& b = unit[static_cast<std::size_t>(cells[i])];
        const int group = groupOf(a);
        if (a.Board != b.Board || group == none || group != groupOf(b))
            return false;
    }
    return true;
}

// Pointing: for every value with candidate cells in the unit, PointAlongLines.
void PointFromUnit(Layout& layout, const Unit& unit)
{
    std::vector<int>& cells = Scratch().cells;
    const UnitCandidates candidates(layout, unit);
    for (int v = 1; v <= unit.front().UnitSize; ++v) {
        candidates.Cells(v, cells);
        if (!cells.empty())
            PointAlongLines(layout, unit, cells, v);
    }
}

// Calls apply for every n-combination of the indexes 0 .. m-1 whose members all fit, in
// ascending lexicographic order (first index outer). Each index is tested when its loop
// reaches it; applying a combination never changes its own members, so that equals
// testing every combination as it is reached.
template <class Fits, class Apply> void ForEachCombination(int m, int n, Fits fits, Apply apply)
{
    int chosen[4];
    if (n < 1 || n > 4)
        return;
    auto extend = [&](auto& self, int depth, int from) -> void {
        if (depth >= n || depth >= 4)
            return;
        for (int i = from; i < m; ++i) {
            if (!fits(i))
                continue;
            chosen[depth] = i;
            if (depth + 1 == n)
                apply(static_cast<const int*>(chosen));
            else
                self(self, depth + 1, i + 1);
        }
    };
    extend(extend, 0, 0);
}

// The first region of a cell, 0 for none.
int FirstRegion(const Layout& layout, const UnitCell& cell)
{
    const std::vector<std::int32_t>* regions = detail::RegionNumbersOf(layout, cell.Board, cell.X, cell.Y);
    return regions == nullptr || regions->empty() ? 0 : regions->front();
}

// Gathers the distinct entries of n lists into out (room for n), in order of first
// appearance; true when there are exactly n of them.
template <class ListOf> bool DistinctExactly(int n, ListOf listOf, std::int32_t* out)
{
    int count = 0;
    for (int i = 0; i < n; ++i)
        for (const std::int32_t entry : listOf(i)) {
            if (std::find(out, out + count, entry) != out + count)
                continue;
            if (count == n)
                return false;
            out[count++] = entry;
        }
    return count == n;
}

// Applies a hidden subset: values are value indexes, positions lists per value index.
void ApplyHiddenSubset(Layout& layout, Unit& unit, const std::vector<std::vector<int>>& valuePositions,
                       const int* values, int n)
{
    int found[4];
    auto positionsOf = [&](int i) -> const std::vector<int>& {
        return valuePositions[static_cast<std::size_t>(values[i])];
    };
    if (!DistinctExactly(n, positionsOf, found))
        return;
    for (int k = 0; k < n; ++k) {
        UnitCell& member = unit[static_cast<std::size_t>(found[k] - 1)];
        if (!IsEmpty(layout, member))
            continue;
        CandidateSet& cell = *member.Cell;
        bool keep[4];
        int kept = 0;
        for (int i = 0; i < n; ++i) {
            keep[i] = FlagSet(cell, values[i]);
            kept += keep[i] ? 1 : 0;
        }
        int before = 0;
        for (int l = 0; l < member.UnitSize; ++l)
            before += FlagSet(cell, l) ? 1 : 0;
        if (before == kept)
            continue; // only subset values left: no change
        ClearFlags(cell, member.UnitSize);
        for (int i = 0; i < n; ++i)
            if (keep[i])
                cell.Flags[static_cast<std::size_t>(values[i])] = 1;
        RebuildList(cell);
    }
}

} // namespace

namespace {

void FindSinglesWith(Layout& layout, int u, detail::PeerMemo* memo);
// ApplyNakedSubsetIn, telling whether it changed any cell.
bool ApplyNakedSubsetChanged(Layout& layout, int u, const int* positions, int n);

// The subset walks call this in their innermost loops: one word at a time, inlined.
inline __attribute__((always_inline)) int Bits64(std::uint64_t m)
{
    m = m - ((m >> 1) & 0x5555555555555555u);
    m = (m & 0x3333333333333333u) + ((m >> 2) & 0x3333333333333333u);
    return static_cast<int>((((m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Fu) * 0x0101010101010101u) >> 56);
}

// Set flags of the unit's cells. Within one run of the chain flags are only ever cleared,
// so this total falls with every change to the unit and equal totals mean equal flags.
int FlagTotal(const Unit& unit)
{
    int total = 0;
    for (const UnitCell& member : unit)
        total += detail::CountSet(member.Cell->Flags);
    return total;
}

// The same total where the lists are current (every step after the singles).
int CountTotal(const Unit& unit)
{
    int total = 0;
    for (const UnitCell& member : unit)
        total += member.Cell->Count;
    return total;
}

// Skips a technique on a unit whose flags are as they were after its last run there, when
// that run changed nothing in the unit: the technique reads only those flags (and values,
// which the chain never changes), so it would make the same eliminations again, all of
// them already made.
class RepeatGuard
{
public:
    explicit RepeatGuard(std::size_t units) : seen_(units, -1) {}

    template <class Total, class Technique> void Run(int unit, Total total, Technique technique)
    {
        int& last = seen_[static_cast<std::size_t>(unit)];
        const int before = total();
        if (before == last)
            return;
        technique();
        const int after = total();
        last = after == before ? after : -1;
    }

private:
    std::vector<int> seen_;
};

} // namespace

void RunTechniques(Layout& layout)
{
    detail::EnsureDerivedTables(layout);
    if (!detail::RunTechniquesOnMasks(layout))
        detail::RunTechniquesOnFlags(layout);
}

void detail::RunTechniquesOnFlags(Layout& layout)
{
    detail::EnsureDerivedTables(layout);
    detail::FishContext fish = detail::MakeFishContext(layout);
    const int units = static_cast<int>(layout.UnitTable.size());
    auto flagTotal = [&layout](int u) { return [&layout, u] { return FlagTotal(UnitAt(layout, u)); }; };
    auto countTotal = [&layout](int u) { return [&layout, u] { return CountTotal(UnitAt(layout, u)); }; };
    // A fish starting at line u reads u and the later lines of its chain.
    auto chainTotal = [&layout, &fish](int u) {
        return [&layout, &fish, u] {
            int total = 0;
            for (int line = u; line >= 0; line = fish.chains[static_cast<std::size_t>(line)])
                total += fish.linesIndexed ? fish.lineTotals[static_cast<std::size_t>(line)]
                                           : CountTotal(UnitAt(layout, line));
            return total;
        };
    };
    detail::PeerMemo peers(layout);
    RepeatGuard singles(units), naked(units), hidden(units), intersections(units);
    RepeatGuard fishes[3] = {RepeatGuard(units), RepeatGuard(units), RepeatGuard(units)};
    for (int pass = 0; pass < 4; ++pass) {
        for (int u = 0; u < units; ++u)
            singles.Run(u, flagTotal(u), [&] { detail::FindSinglesIn(layout, u, peers); });
        // The first rebuild follows the reset of every flag; from then on flags only fall
        // and every list is current, so later rebuilds may skip cells that kept theirs.
        if (pass == 0)
            SyncAndRebuild(layout);
        else
            detail::SyncAndRefresh(layout);
        for (int u = 0; u < units; ++u)
            naked.Run(u, countTotal(u), [&] { detail::FindNakedSubsetsIn(layout, u); });
        detail::SyncAndRefreshLinks(layout);
        for (int u = 0; u < units; ++u)
            hidden.Run(u, countTotal(u), [&] { detail::FindHiddenSubsetsIn(layout, u); });
        detail::SyncAndRefreshLinks(layout);
        for (int u = 0; u < units; ++u)
            intersections.Run(u, countTotal(u), [&] {
                detail::PointingInBoxIn(layout, u);
                detail::ClaimingBoxIn(layout, u);
                detail::PointingInRegionIn(layout, u);
                detail::ClaimingRegionIn(layout, u);
            });
        detail::SyncAndRefreshLinks(layout);
        for (int lines = 2; lines <= 4; ++lines) {
            detail::RefreshFishLines(layout, fish); // the steps before changed flags
            for (int u = 0; u < units; ++u) {
                const int kind = detail::UnitKindOf(UnitAt(layout, u));
                if (kind == UnitRow || kind == UnitColumn)
                    fishes[lines - 2].Run(u, chainTotal(u),
                                          [&] { detail::FindFishIn(layout, fish, u, lines); });
            }
            detail::SyncAndRefreshLinks(layout);
        }
    }
    detail::ClearImpossibleUnitsIn(layout);
}

void FindSingles(Layout& layout, int unit)
{
    RunOnUnit(layout, unit, detail::FindSinglesIn);
}

void FindNakedSubsets(Layout& layout, int unit)
{
    RunOnUnit(layout, unit, detail::FindNakedSubsetsIn);
}

void ApplyNakedSubset(Layout& layout, int unit, const int* positions, int n)
{
    if (!PrepareUnit(layout, unit) || positions == nullptr || n < 1 || n > 4)
        return;
    const Unit& members = UnitAt(layout, unit);
    for (int i = 0; i < n; ++i)
        if (positions[i] < 0 || static_cast<std::size_t>(positions[i]) >= members.size())
            return;
    detail::ApplyNakedSubsetIn(layout, unit, positions, n);
}

void FindHiddenSubsets(Layout& layout, int unit)
{
    RunOnUnit(layout, unit, detail::FindHiddenSubsetsIn);
}

void PointingInBox(Layout& layout, int unit)
{
    RunOnUnit(layout, unit, detail::PointingInBoxIn);
}

void ClaimingBox(Layout& layout, int unit)
{
    RunOnUnit(layout, unit, detail::ClaimingBoxIn);
}

void PointingInRegion(Layout& layout, int unit)
{
    RunOnUnit(layout, unit, detail::PointingInRegionIn);
}

void ClaimingRegion(Layout& layout, int unit)
{
    RunOnUnit(layout, unit, detail::ClaimingRegionIn);
}

void ClearImpossibleUnits(Layout& layout)
{
    detail::EnsureDerivedTables(layout);
    detail::ClearImpossibleUnitsIn(layout);
}

namespace detail {

void ApplyNakedSubsetIn(Layout& layout, int u, const int* positions, int n)
{
    ApplyNakedSubsetChanged(layout, u, positions, n);
}

} // namespace detail

namespace {

bool ApplyNakedSubsetChanged(Layout& layout, int u, const int* positions, int n)
{
    Unit& unit = UnitAt(layout, u);
    std::int32_t values[4];
    auto labelsOf = [&](int i) -> const std::vector<std::int32_t>& {
        return unit[static_cast<std::size_t>(positions[i])].Cell->List;
    };
    if (!DistinctExactly(n, labelsOf, values))
        return false;
    bool any = false;
    for (std::size_t p = 0; p < unit.size(); ++p) {
        bool inSubset = false;
        for (int i = 0; i < n; ++i)
            inSubset = inSubset || static_cast<std::size_t>(positions[i]) == p;
        if (inSubset)
            continue;
        bool changed = false;
        for (int k = 0; k < n; ++k)
            if (FlagSet(*unit[p].Cell, values[k] - 1)) {
                ClearFlag(*unit[p].Cell, values[k] - 1);
                changed = true;
            }
        if (changed)
            RebuildList(*unit[p].Cell);
        any = any || changed;
    }
    return any;
}

// FindNakedSubsetsIn for units of at most 64 cells: which cells fit is kept in a mask,
// taken again only after a subset changed some cell, and the walk jumps from one fitting
// cell to the next. A branch ends when fewer cells fit than it still needs, since only a
// whole combination can change a cell.
void FindNakedSubsetsMasked(Layout& layout, int u)
{
    Unit& unit = UnitAt(layout, u);
    const int m = static_cast<int>(unit.size());
    std::uint64_t empty = 0;
    for (int i = 0; i < m; ++i)
        if (IsEmpty(layout, unit[static_cast<std::size_t>(i)]))
            empty |= std::uint64_t{1} << i;
    for (int n = 2; n <= 4; ++n) {
        std::uint64_t fit = 0;
        // The labels of each fitting cell as a mask; a combination whose labels already
        // number more than n can change nothing, nor can any that extends it.
        std::uint64_t labels[64];
        bool masked = true;
        auto take = [&] {
            fit = 0;
            for (std::uint64_t rest = empty; rest != 0; rest &= rest - 1) {
                const int i = std::countr_zero(rest);
                const CandidateSet& cell = *unit[static_cast<std::size_t>(i)].Cell;
                if (cell.Count < 2 || cell.Count > n)
                    continue;
                fit |= std::uint64_t{1} << i;
                std::uint64_t mask = 0;
                for (const std::int32_t v : cell.List) {
                    if (v < 1 || v > 64)
                        masked = false;
                    else
                        mask |= std::uint64_t{1} << (v - 1);
                }
                labels[i] = mask;
            }
        };
        take();
        int chosen[4];
        auto extend = [&](auto& self, int depth, int from, std::uint64_t seen) -> void {
            if (depth >= 4)
                return;
            for (int i = from; i < m; ++i) {
                const std::uint64_t rest = fit >> i;
                if (Bits64(rest) < n - depth)
                    return;
                i += std::countr_zero(rest);
                const std::uint64_t all = seen | labels[i];
                if (masked && Bits64(all) > n)
                    continue;
                chosen[depth] = i;
                if (depth + 1 == n) {
                    if (ApplyNakedSubsetChanged(layout, u, chosen, n))
                        take();
                } else {
                    self(self, depth + 1, i + 1, all);
                }
            }
        };
        extend(extend, 0, 0, std::uint64_t{0});
    }
}

} // namespace

namespace detail {

void FindSinglesIn(Layout& layout, int u)
{
    FindSinglesWith(layout, u, nullptr);
}

void FindSinglesIn(Layout& layout, int u, PeerMemo& memo)
{
    FindSinglesWith(layout, u, &memo);
}

} // namespace detail

namespace {

void FindSinglesWith(Layout& layout, int u, detail::PeerMemo* memo)
{
    auto eliminate = [&](const UnitCell& member, int value) {
        if (memo == nullptr || !memo->Repeat(member.Board, member.X, member.Y, value))
            EliminateFromPeers(layout, member.Board, member.X, member.Y, value);
    };
    Unit& unit = UnitAt(layout, u);
    const std::size_t m = unit.size();
    std::vector<int>& counts = Scratch().counts;
    counts.assign(m, 0);
    for (UnitCell& member : unit) {
        if (!IsEmpty(layout, member))
            continue;
        int k = 0;
        int last = 0;
        const std::vector<Byte>& flags = member.Cell->Flags;
        for (std::size_t l = 0; l < static_cast<std::size_t>(member.UnitSize) && l < flags.size(); ++l)
            if (flags[l] == 1) {
                if (l < m)
                    ++counts[l];
                ++k;
                last = static_cast<int>(l) + 1;
            }
        if (k == 1) {
            eliminate(member, last);
            member.Cell->Flags[static_cast<std::size_t>(last - 1)] = 1;
        }
    }
    for (std::size_t j = 0; j < m; ++j) {
        if (counts[j] != 1)
            continue;
        for (UnitCell& member : unit)
            if (IsEmpty(layout, member) && FlagSet(*member.Cell, static_cast<int>(j))) {
                eliminate(member, static_cast<int>(j) + 1);
                ClearFlags(*member.Cell, member.UnitSize);
                member.Cell->Flags[j] = 1;
            }
    }
}

} // namespace

namespace detail {

void FindNakedSubsetsIn(Layout& layout, int u)
{
    Unit& unit = UnitAt(layout, u);
    if (unit.size() <= 64) {
        FindNakedSubsetsMasked(layout, u);
        return;
    }
    for (int n = 2; n <= 4; ++n) {
        auto fits = [&](int i) {
            const UnitCell& member = unit[static_cast<std::size_t>(i)];
            return IsEmpty(layout, member) && member.Cell->Count >= 2 && member.Cell->Count <= n;
        };
        // Nothing changes before the first whole combination, so fewer than n cells that
        // fit now means no combination at all.
        int fitNow = 0;
        for (int i = 0; i < static_cast<int>(unit.size()) && fitNow < n; ++i)
            fitNow += fits(i) ? 1 : 0;
        if (fitNow < n)
            continue;
        ForEachCombination(static_cast<int>(unit.size()), n, fits,
                           [&](const int* positions) { ApplyNakedSubsetIn(layout, u, positions, n); });
    }
}

void FindHiddenSubsetsIn(Layout& layout, int u)
{
    Unit& unit = UnitAt(layout, u);
    const int m = static_cast<int>(unit.size());
    // Built once for the unit: the searches below do not see their own changes.
    std::vector<std::vector<int>>& valuePositions = Scratch().valuePositions;
    if (valuePositions.size() < static_cast<std::size_t>(m))
        valuePositions.resize(static_cast<std::size_t>(m));
    for (int v = 0; v < m; ++v)
        valuePositions[static_cast<std::size_t>(v)].clear();
    for (int i = 0; i < m; ++i) {
        const UnitCell& member = unit[static_cast<std::size_t>(i)];
        if (!IsEmpty(layout, member))
            continue;
        for (const std::int32_t v : member.Cell->List)
            if (v >= 1 && v <= m)
                valuePositions[static_cast<std::size_t>(v - 1)].push_back(i + 1);
    }
    // The positions do not change while the searches run, so the values that fit are
    // known in advance and only their combinations need to be walked.
    int fitting[64];
    for (int n = 2; n <= 4; ++n) {
        int k = 0;
        for (int v = 0; v < m && k < 64; ++v) {
            const std::size_t count = valuePositions[static_cast<std::size_t>(v)].size();
            if (count >= 2 && count <= static_cast<std::size_t>(n))
                fitting[k++] = v;
        }
        if (k < n)
            continue;
        if (k == 64) { // more values than the table holds: test every one as it comes
            auto fits = [&](int v) {
                const std::size_t count = valuePositions[static_cast<std::size_t>(v)].size();
                return count >= 2 && count <= static_cast<std::size_t>(n);
            };
            ForEachCombination(m, n, fits, [&](const int* values) {
                ApplyHiddenSubset(layout, unit, valuePositions, values, n);
            });
            continue;
        }
        if (m > 64) {
            ForEachCombination(
                k, n, [](int) { return true; },
                [&](const int* chosen) {
                    int values[4];
                    for (int i = 0; i < n; ++i)
                        values[i] = fitting[chosen[i]];
                    ApplyHiddenSubset(layout, unit, valuePositions, values, n);
                });
            continue;
        }
        // The same walk over position masks: values whose cells already number more than
        // n make no subset, nor does anything that extends them.
        std::uint64_t cells[64];
        for (int f = 0; f < k; ++f) {
            std::uint64_t mask = 0;
            for (const int p : valuePositions[static_cast<std::size_t>(fitting[f])])
                mask |= std::uint64_t{1} << (p - 1);
            cells[f] = mask;
        }
        int values[4];
        auto extend = [&](auto& self, int depth, int from, std::uint64_t seen) -> void {
            if (depth >= 4)
                return;
            for (int f = from; f < k; ++f) {
                const std::uint64_t all = seen | cells[f];
                const int together = Bits64(all);
                if (together > n)
                    continue;
                values[depth] = fitting[f];
                if (depth + 1 < n)
                    self(self, depth + 1, f + 1, all);
                else if (together == n)
                    ApplyHiddenSubset(layout, unit, valuePositions, values, n);
            }
        };
        extend(extend, 0, 0, std::uint64_t{0});
    }
}

void PointingInBoxIn(Layout& layout, int u)
{
    const Unit& unit = UnitAt(layout, u);
    if (UnitKindOf(unit) == UnitBox)
        PointFromUnit(layout, unit);
}

void ClaimingBoxIn(Layout& layout, int u)
{
    const Unit& unit = UnitAt(layout, u);
    const int kind = UnitKindOf(unit);
    if (layout.NoStandardBoxes != 0 || (kind != UnitRow && kind != UnitColumn && kind != UnitRegion))
        return;
    std::vector<int>& cells = Scratch().cells;
    const UnitCandidates candidates(layout, unit);
    for (int v = 1; v <= unit.front().UnitSize; ++v) {
        candidates.Cells(v, cells);
        if (cells.empty())
            continue;
        auto box = [&layout](const UnitCell& c) {
            return BoxIndex(layout.Boards[static_cast<std::size_t>(c.Board)], c.X, c.Y);
        };
        if (!OneGroup(unit, cells, box))
            continue;
        const UnitCell& first = unit[static_cast<std::size_t>(cells.front())];
        const Board& board = layout.Boards[static_cast<std::size_t>(first.Board)];
        const CellPos origin = BoxOrigin(board, first.X, first.Y);
        for (int x = origin.x; x <= origin.x + board.BoxWidthMinus1 && x < board.CellsX; ++x)
            for (int y = origin.y; y <= origin.y + board.BoxHeightMinus1 && y < board.CellsY; ++y)
                if (!HoldsCell(unit, cells, x, y))
                    ClearAndRebuild(layout, first.Board, x, y, v);
    }
}

void PointingInRegionIn(Layout& layout, int u)
{
    const Unit& unit = UnitAt(layout, u);
    if (UnitKindOf(unit) == UnitRegion && layout.NoStandardBoxes != 0 && !SpansBoards(unit))
        PointFromUnit(layout, unit);
}

void ClaimingRegionIn(Layout& layout, int u)
{
    const Unit& unit = UnitAt(layout, u);
    const int kind = UnitKindOf(unit);
    if ((kind != UnitRow && kind != UnitColumn) || layout.NoStandardBoxes == 0 ||
        layout.HasCustomRegions == 0 || SpansBoards(unit))
        return;
    std::vector<int>& cells = Scratch().cells;
    const UnitCandidates candidates(layout, unit);
    for (int v = 1; v <= unit.front().UnitSize; ++v) {
        candidates.Cells(v, cells);
        if (cells.empty())
            continue;
        // A cell without a region (0) matches no other cell.
        auto region = [&layout](const UnitCell& c) { return FirstRegion(layout, c); };
        const int r = region(unit[static_cast<std::size_t>(cells.front())]);
        if (!OneGroup(unit, cells, region, 0) || r < 1 || static_cast<std::size_t>(r) > layout.Regions.size())
            continue;
        // Region cells are matched to the candidate cells by position only, as the
        // candidate cells all lie on the line's own board.
        for (const RegionCell& c : layout.Regions[static_cast<std::size_t>(r - 1)])
            if (!HoldsCell(unit, cells, c.X, c.Y) && HasCell(layout, c.Board, c.X, c.Y))
                ClearAndRebuild(layout, c.Board, c.X, c.Y, v);
    }
}

void ClearImpossibleUnitsIn(Layout& layout)
{
    std::vector<int> tally;
    for (Unit& unit : layout.UnitTable) {
        int size = 0;
        for (const UnitCell& member : unit)
            size = std::max(size, static_cast<int>(member.UnitSize));
        tally.assign(static_cast<std::size_t>(size), 0);
        for (const UnitCell& member : unit) {
            const std::int32_t w = ValueAt(layout, member.Board, member.X, member.Y);
            if (w != 0) {
                if (w >= 1 && w <= size)
                    ++tally[static_cast<std::size_t>(w - 1)];
                continue;
            }
            for (int l = 0; l < size; ++l)
                if (FlagSet(*member.Cell, l))
                    ++tally[static_cast<std::size_t>(l)];
        }
        bool impossible = false;
        for (const int t : tally)
            impossible = impossible || t == 0;
        if (impossible)
            for (UnitCell& member : unit)
                ClearFlags(*member.Cell, member.UnitSize);
    }
}

} // namespace detail
} // namespace quadrel
