// Fish patterns of one value across the rows or the columns of one board.
//
// When the candidate cells of a value in n base lines of one kind lie together in
// exactly n cross lines, the value must sit in those cross lines within the base lines,
// so it leaves every other empty cell of the cross lines. Lines of different boards,
// boxes and custom regions never take part.
#include "EngineInternal.h"

#include <algorithm>
#include <bit>

namespace quadrel {

using detail::FlagSet;
using detail::IsEmpty;

namespace {

constexpr int MaxLines = 4;

int CrossIndex(const UnitCell& cell, int kind)
{
    return kind == UnitRow ? cell.X : cell.Y;
}

detail::LineCandidates Scan(const Layout& layout, const Unit& unit, int v, int kind)
{
    detail::LineCandidates line;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        if (!IsEmpty(layout, unit[i]) || !FlagSet(*unit[i].Cell, v - 1))
            continue;
        ++line.count;
        if (i < 32)
            line.positions |= 1u << i;
        const int cross = CrossIndex(unit[i], kind);
        if (cross >= 0 && cross < 32)
            line.cross |= 1u << cross;
        else
            line.crossKnown = false;
    }
    return line;
}

// The candidate cells of value v in line u, kept in the context until a flag changes.
inline detail::LineCandidates Lookup(const Layout& layout, detail::FishContext& context, int u, int v,
                                     int kind)
{
    // The searches ask for the same lines over and over: a current entry answers first.
    // Only lines of at most 32 cells are ever stamped with the generation.
    if (v >= 1 && static_cast<std::size_t>(v) <= context.stride) {
        const std::size_t slot =
            static_cast<std::size_t>(u) * context.stride + static_cast<std::size_t>(v - 1);
        if (context.stamps[slot] == context.generation)
            return context.lines[slot];
    }
    const Unit& unit = layout.UnitTable[static_cast<std::size_t>(u)];
    if (unit.size() > 32 || v < 1 || static_cast<std::size_t>(v) > context.stride)
        return Scan(layout, unit, v, kind);
    const std::size_t slot = static_cast<std::size_t>(u) * context.stride + static_cast<std::size_t>(v - 1);
    if (context.stamps[slot] != context.generation) {
        context.lines[slot] = Scan(layout, unit, v, kind);
        context.stamps[slot] = context.generation;
    }
    return context.lines[slot];
}

// The version of what the searches of value v can see on board (the candidates of v in
// its rows, which also make up its columns), or 0 when the lines are not indexed.
std::uint32_t BoardVersion(const Layout& layout, detail::FishContext& context, int board, int v)
{
    if (!context.linesIndexed || v < 1 || static_cast<std::size_t>(v) > context.stride)
        return 0;
    const std::size_t slot =
        static_cast<std::size_t>(board) * context.stride + static_cast<std::size_t>(v - 1);
    std::uint32_t& version = context.boardVersions[slot];
    if (version != 0 && context.checkedChanges[slot] == context.changes &&
        context.checkedRefreshes[slot] == context.refreshes)
        return version;
    const int rows = layout.Boards[static_cast<std::size_t>(board)].CellsY;
    if (rows > 32)
        return 0;
    std::uint32_t* masks = &context.boardMasks[slot * 32];
    bool same = version != 0;
    for (int y = 0; y < rows; ++y) {
        const int line = context.LineAt(board, UnitRow, y);
        if (line < 0)
            return 0;
        const std::uint32_t positions = Lookup(layout, context, line, v, UnitRow).positions;
        same = same && masks[y] == positions;
        masks[y] = positions;
    }
    if (!same)
        version = context.nextVersion++;
    context.checkedChanges[slot] = context.changes;
    context.checkedRefreshes[slot] = context.refreshes;
    return version;
}

// The bit of the line of set (bit i for line index i) that comes first in the unit table:
// a walk takes its later lines after its first one.
std::uint32_t FirstInTable(const detail::FishContext& context, int board, int kind, std::uint32_t set)
{
    std::uint32_t first = 0;
    int firstUnit = -1;
    for (std::uint32_t m = set; m != 0; m &= m - 1) {
        const int i = std::countr_zero(m);
        const int unit = context.LineAt(board, kind, i);
        if (firstUnit < 0 || unit < firstUnit) {
            firstUnit = unit;
            first = 1u << i;
        }
    }
    return first;
}

// The base lines of board (rows for kind 1, columns for kind 2) that come first in the
// table among some set of n allowed lines whose candidates of v meet exactly n cross
// lines while a cross line holds a candidate outside the set: only a walk from such a
// line can remove anything, as every walk tests only sets that it starts. Taken from the
// row masks of BoardVersion, which must have returned version just before.
std::uint32_t Reach(const Layout& layout, detail::FishContext& context, int board, int kind, int v, int n,
                    std::uint32_t version)
{
    const std::size_t slot =
        ((static_cast<std::size_t>(board) * context.stride + static_cast<std::size_t>(v - 1)) * 2 +
         static_cast<std::size_t>(kind - 1)) *
            3 +
        static_cast<std::size_t>(n - 2);
    if (context.reachAt[slot] == version)
        return context.reach[slot];
    const int size = layout.Boards[static_cast<std::size_t>(board)].CellsY;
    if (size > 16)
        return ~0u; // too many sets to try: every line may take part
    const std::uint32_t* rows = &context.boardMasks[(static_cast<std::size_t>(board) * context.stride +
                                                     static_cast<std::size_t>(v - 1)) *
                                                    32];
    std::uint32_t columns[32] = {};
    for (int y = 0; y < size; ++y)
        for (std::uint32_t m = rows[y]; m != 0; m &= m - 1)
            columns[std::countr_zero(m)] |= 1u << y;
    const std::uint32_t* base = kind == UnitRow ? rows : columns;
    const std::uint32_t* cross = kind == UnitRow ? columns : rows;
    const int fewest = n == 2 ? 2 : 1;
    std::uint32_t allowed = 0;
    for (int i = 0; i < size; ++i) {
        const int count = detail::Bits(base[i]);
        if (count >= fewest && count <= n)
            allowed |= 1u << i;
    }
    std::uint32_t reach = 0;
    // Depth-first over sets of allowed lines in ascending order; a union wider than n
    // cannot narrow again.
    // The last line of a set is tested in place: most of the walk happens there.
    auto walk = [&](auto& self, std::uint32_t from, int depth, std::uint32_t set,
                    std::uint32_t meet) -> void {
        for (std::uint32_t m = from; m != 0; m &= m - 1) {
            const int i = std::countr_zero(m);
            const std::uint32_t wider = meet | base[i];
            const int bits = detail::Bits(wider);
            if (bits > n)
                continue;
            const std::uint32_t lines = set | 1u << i;
            if (depth + 1 < n) {
                self(self, m & (m - 1), depth + 1, lines, wider);
                continue;
            }
            // A set inside reach already adds nothing: its first line is one of its own.
            if (bits != n || (lines & ~reach) == 0)
                continue;
            for (std::uint32_t c = wider; c != 0; c &= c - 1)
                if ((cross[std::countr_zero(c)] & ~lines) != 0) {
                    reach |= FirstInTable(context, board, kind, lines);
                    break;
                }
        }
    };
    walk(walk, allowed, 0, 0, 0);
    context.reach[slot] = reach;
    context.reachAt[slot] = version;
    return reach;
}

// The candidate cells of one base line, in unit order (at most MaxLines of them).
struct FishLine
{
    const UnitCell* cells[MaxLines];
    int count = 0;
};

void CellsOf(const Layout& layout, const Unit& unit, const detail::LineCandidates& line, int v, FishLine& out)
{
    out.count = 0;
    if (unit.size() <= 32) {
        for (std::uint32_t mask = line.positions; mask != 0 && out.count < MaxLines; mask &= mask - 1)
            out.cells[out.count++] = &unit[static_cast<std::size_t>(std::countr_zero(mask))];
        return;
    }
    for (const UnitCell& member : unit)
        if (out.count < MaxLines && IsEmpty(layout, member) && FlagSet(*member.Cell, v - 1))
            out.cells[out.count++] = &member;
}

// X-Wing: the i-th candidate cells of the two lines share board and cross line.
bool Aligned(const FishLine& a, const FishLine& b, int kind)
{
    for (int i = 0; i < 2; ++i)
        if (a.cells[i]->Board != b.cells[i]->Board ||
            CrossIndex(*a.cells[i], kind) != CrossIndex(*b.cells[i], kind))
            return false;
    return true;
}

// The number of distinct cross lines that the lines' cells meet.
int Cover(const FishLine* const* lines, int n, int kind)
{
    int cover[MaxLines * MaxLines];
    int count = 0;
    for (int l = 0; l < n; ++l)
        for (int i = 0; i < lines[l]->count; ++i) {
            const int index = CrossIndex(*lines[l]->cells[i], kind);
            if (std::find(cover, cover + count, index) == cover + count)
                cover[count++] = index;
        }
    return count;
}

// The same from the cross masks, or -1 when some cross index does not fit in a mask.
int CoverOfMasks(const detail::LineCandidates* const* lines, int n)
{
    std::uint32_t cross = 0;
    for (int l = 0; l < n; ++l) {
        if (!lines[l]->crossKnown)
            return -1;
        cross |= lines[l]->cross;
    }
    return detail::Bits(cross);
}

// Removes v from the empty cells of the pattern's cross lines outside its base lines.
// Each cross line is visited once: further visits would clear nothing more.
void Eliminate(Layout& layout, detail::FishContext& context, const FishLine* const* lines, int n, int kind,
               int v)
{
    const UnitCell* crossCells[MaxLines * MaxLines];
    int crossCount = 0;
    int bases[MaxLines * MaxLines];
    int baseCount = 0;
    for (int l = 0; l < n; ++l)
        for (int i = 0; i < lines[l]->count; ++i) {
            const UnitCell& e = *lines[l]->cells[i];
            const int base = kind == UnitRow ? e.Y : e.X;
            if (std::find(bases, bases + baseCount, base) == bases + baseCount)
                bases[baseCount++] = base;
            bool seen = false;
            for (int k = 0; k < crossCount && !seen; ++k)
                seen = crossCells[k]->Board == e.Board &&
                       CrossIndex(*crossCells[k], kind) == CrossIndex(e, kind);
            if (!seen)
                crossCells[crossCount++] = &e;
        }
    std::uint32_t baseMask = 0;
    bool baseKnown = true;
    for (int b = 0; b < baseCount; ++b) {
        baseKnown = baseKnown && bases[b] >= 0 && bases[b] < 32;
        baseMask |= baseKnown ? 1u << bases[b] : 0u;
    }
    const int crossKind = kind == UnitRow ? UnitColumn : UnitRow;
    for (int c = 0; c < crossCount; ++c) {
        const UnitCell& e = *crossCells[c];
        // Most patterns leave nothing to remove: the cross line's candidates say so.
        const int crossLine = context.LineAt(e.Board, crossKind, CrossIndex(e, kind));
        if (baseKnown && crossLine >= 0 &&
            (Lookup(layout, context, crossLine, v, crossKind).positions & ~baseMask) == 0)
            continue;
        Board& board = layout.Boards[static_cast<std::size_t>(e.Board)];
        const int length = kind == UnitRow ? board.CellsY : board.CellsX;
        for (int k = 0; k < length; ++k) {
            if (std::find(bases, bases + baseCount, k) != bases + baseCount)
                continue;
            const int x = kind == UnitRow ? e.X : k;
            const int y = kind == UnitRow ? k : e.Y;
            if (board.Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] != 0)
                continue;
            CandidateSet& cell = board.Candidates[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            if (!FlagSet(cell, v - 1))
                continue; // lists are current here: nothing to rebuild
            detail::ClearFlag(cell, v - 1);
            detail::RebuildList(cell);
            context.Changed(e.Board, x, y, v);
        }
    }
}

void FindFishOnce(Layout& layout, int unit, int lines)
{
    detail::FishContext context = detail::MakeFishContext(layout);
    detail::FindFishIn(layout, context, unit, lines);
}

bool PrepareLine(Layout& layout, int unit)
{
    detail::EnsureDerivedTables(layout);
    return unit >= 0 && static_cast<std::size_t>(unit) < layout.UnitTable.size();
}

// True when the cross lines of a pattern hold no candidate of v outside its base lines,
// as the cached candidates of the cross lines tell; false also when they cannot tell.
bool NothingToRemove(const Layout& layout, detail::FishContext& context, const int* base,
                     const detail::LineCandidates* const* masks, int n, int kind, int v)
{
    if (!context.linesIndexed)
        return false;
    std::uint32_t bases = 0;
    std::uint32_t cross = 0;
    for (int l = 0; l < n; ++l) {
        const UnitCell& head = layout.UnitTable[static_cast<std::size_t>(base[l])].front();
        const int index = kind == UnitRow ? head.Y : head.X;
        if (!masks[l]->crossKnown || index < 0 || index >= 32)
            return false;
        bases |= 1u << index;
        cross |= masks[l]->cross;
    }
    const int board = layout.UnitTable[static_cast<std::size_t>(base[0])].front().Board;
    const int crossKind = kind == UnitRow ? UnitColumn : UnitRow;
    for (; cross != 0; cross &= cross - 1) {
        const int line = context.LineAt(board, crossKind, std::countr_zero(cross));
        if (line < 0 || (Lookup(layout, context, line, v, crossKind).positions & ~bases) != 0)
            return false;
    }
    return true;
}

} // namespace

void FindXWing(Layout& layout, int unit)
{
    if (PrepareLine(layout, unit))
        FindFishOnce(layout, unit, 2);
}

void FindSwordfish(Layout& layout, int unit)
{
    if (PrepareLine(layout, unit))
        FindFishOnce(layout, unit, 3);
}

void FindJellyfish(Layout& layout, int unit)
{
    if (PrepareLine(layout, unit))
        FindFishOnce(layout, unit, 4);
}

namespace detail {

void FindFishIn(Layout& layout, FishContext& context, int u, int n)
{
    const Unit& first = layout.UnitTable[static_cast<std::size_t>(u)];
    const int kind = UnitKindOf(first);
    if ((kind != UnitRow && kind != UnitColumn) || n < 2 || n > MaxLines)
        return;
    // An X-Wing needs exactly two cells per line; the larger fish take one to n.
    const int fewest = n == 2 ? 2 : 1;
    auto allowed = [&](const LineCandidates& line) { return line.count >= fewest && line.count <= n; };
    const std::vector<int>& next = context.chains;
    int base[MaxLines] = {u, 0, 0, 0};
    LineCandidates found[MaxLines];
    const LineCandidates* masks[MaxLines] = {&found[0], &found[1], &found[2], &found[3]};
    FishLine cells[MaxLines];
    const FishLine* lines[MaxLines] = {&cells[0], &cells[1], &cells[2], &cells[3]};

    // Accepts the pattern of the n lines when their cells meet exactly n cross lines.
    auto tryPattern = [&](int v) {
        int cover = CoverOfMasks(masks, n);
        if (cover >= 0 && (cover != n || NothingToRemove(layout, context, base, masks, n, kind, v)))
            return;
        for (int l = 0; l < n; ++l)
            CellsOf(layout, layout.UnitTable[static_cast<std::size_t>(base[l])], found[l], v, cells[l]);
        if (cover < 0)
            cover = Cover(lines, n, kind);
        if (cover == n)
            Eliminate(layout, context, lines, n, kind, v);
    };
    // More than n cross lines already: no further line can make the pattern fit.
    auto tooWide = [&](int count) {
        const int cover = CoverOfMasks(masks, count);
        return cover > n;
    };

    // The later lines of the chain, with their candidates of the current value gathered
    // once and gathered again only after a flag changed.
    thread_local std::vector<int> later;
    thread_local std::vector<LineCandidates> entries;
    thread_local std::vector<std::uint32_t> gatheredAt;
    thread_local std::vector<char> gathered;
    later.clear();
    for (int line = next[static_cast<std::size_t>(u)]; line >= 0; line = next[static_cast<std::size_t>(line)])
        later.push_back(line);
    const int count = static_cast<int>(later.size());
    entries.resize(later.size());
    gatheredAt.resize(later.size());
    int v = 0;
    auto candidatesOf = [&](int i) -> const LineCandidates& {
        const auto k = static_cast<std::size_t>(i);
        if (gathered[k] == 0 || gatheredAt[k] != context.changes) {
            entries[k] = Lookup(layout, context, later[k], v, kind);
            gatheredAt[k] = context.changes;
            gathered[k] = 1;
        }
        return entries[k];
    };

    // A search that removed nothing removes nothing again while the board's candidates of
    // its value stay as they were.
    const int board = first.front().Board;
    auto quiet = [&](int value) -> std::uint32_t* {
        if (context.quietAt.empty() || value < 1 || static_cast<std::size_t>(value) > context.stride)
            return nullptr;
        return &context.quietAt[(static_cast<std::size_t>(u) * context.stride +
                                 static_cast<std::size_t>(value - 1)) *
                                    3 +
                                static_cast<std::size_t>(n - 2)];
    };
    std::uint32_t* quietSlot = nullptr;
    std::uint32_t versionBefore = 0;
    std::uint32_t changesBefore = 0;
    // Records the search of the previous value as quiet when it removed nothing.
    auto settle = [&] {
        if (quietSlot != nullptr)
            *quietSlot = versionBefore != 0 && context.changes == changesBefore ? versionBefore : 0;
        quietSlot = nullptr;
    };

    for (v = 1; v <= first.front().UnitSize; ++v) {
        settle();
        quietSlot = quiet(v);
        if (quietSlot != nullptr) {
            versionBefore = BoardVersion(layout, context, board, v);
            if (versionBefore != 0 && *quietSlot == versionBefore) {
                quietSlot = nullptr;
                continue;
            }
            changesBefore = context.changes;
            const int index = kind == UnitRow ? first.front().Y : first.front().X;
            if (versionBefore != 0 && index >= 0 && index < 32 &&
                (Reach(layout, context, board, kind, v, n, versionBefore) & 1u << index) == 0)
                continue; // no set of lines it starts can remove anything
        }
        found[0] = Lookup(layout, context, u, v, kind);
        if (!allowed(found[0]))
            continue;
        gathered.assign(later.size(), 0);
        for (int i2 = 0; i2 < count; ++i2) {
            found[1] = candidatesOf(i2);
            if (!allowed(found[1]))
                continue;
            const int u2 = later[static_cast<std::size_t>(i2)];
            base[1] = u2;
            if (n == 2) {
                if (found[0].crossKnown && found[1].crossKnown && found[0].cross != found[1].cross)
                    continue; // aligned lines meet the same cross lines
                if (NothingToRemove(layout, context, base, masks, 2, kind, v))
                    continue;
                CellsOf(layout, first, found[0], v, cells[0]);
                CellsOf(layout, layout.UnitTable[static_cast<std::size_t>(u2)], found[1], v, cells[1]);
                if (Aligned(cells[0], cells[1], kind))
                    Eliminate(layout, context, lines, 2, kind, v);
                continue;
            }
            if (tooWide(2))
                continue;
            for (int i3 = i2 + 1; i3 < count; ++i3) {
                found[2] = candidatesOf(i3);
                if (!allowed(found[2]))
                    continue;
                base[2] = later[static_cast<std::size_t>(i3)];
                if (n == 3) {
                    tryPattern(v);
                    continue;
                }
                if (tooWide(3))
                    continue;
                for (int i4 = i3 + 1; i4 < count; ++i4) {
                    found[3] = candidatesOf(i4);
                    base[3] = later[static_cast<std::size_t>(i4)];
                    if (allowed(found[3]))
                        tryPattern(v);
                }
            }
        }
    }
    settle();
}

} // namespace detail
} // namespace quadrel
