// Pointing and claiming: a value confined to where a unit meets a box, a line or a region.
#include "engine/Chain.h"
#include "engine/StepWords.h"

#include <algorithm>

namespace quadrel::detail {

void Chain::Candidates(int u, Mask* cand) const
{
    const int m = SizeOf(u);
    const int* members = MembersOf(u);
    for (int v = 0; v < m; ++v)
        cand[v] = 0;
    for (int i = 0; i < m; ++i) {
        const int c = members[i];
        if (IsEmpty(c))
            for (Mask r = Word(c) & Low(m); r != 0; r &= r - 1)
                cand[Lowest(r)] |= Mask{1} << i;
    }
}

// Whether one of the unit's cells at the positions in cells lies at (x, y) of its board.
bool Chain::Holds(int u, Mask cells, int x, int y) const
{
    const int* members = MembersOf(u);
    for (; cells != 0; cells &= cells - 1) {
        const int c = members[Lowest(cells)];
        if (x_[c] == x && y_[c] == y)
            return true;
    }
    return false;
}

void Chain::Intersections(const ChainStep&, int u)
{
    PointingInBox(u);
    ClaimingBox(u);
    PointingInRegion(u);
    ClaimingRegion(u);
}

// A value whose candidate cells in the unit share a row leaves the rest of that row of the
// board; likewise for a shared column. The unit lies on one board.
void Chain::PointFrom(int u)
{
    const int* members = MembersOf(u);
    const int b = board_[members[0]];
    const int s = size_[static_cast<std::size_t>(b)];
    auto any = [](int, int) { return true; };
    Claim(u, any, [&](int v, Mask cells, int first) {
        bool sameX = true;
        bool sameY = true;
        Mask xs = 0; // the columns and rows of the candidate cells
        Mask ys = 0;
        for (Mask r = cells; r != 0; r &= r - 1) {
            const int c = members[Lowest(r)];
            sameX = sameX && x_[c] == x_[first];
            sameY = sameY && y_[c] == y_[first];
            xs |= Mask{1} << x_[c];
            ys |= Mask{1} << y_[c];
        }
        const Mask bit = Mask{1} << v;
        if (Recording())
            Found(PointsInBox(u) ? Technique::Pointing : Technique::RegionIntersection, u, bit, cells);
        if (sameY)
            for (int x = 0; x < s; ++x)
                if ((xs >> x & 1u) == 0)
                    Clear(Cell(b, x, y_[first]), bit);
        if (sameX)
            for (int y = 0; y < s; ++y)
                if ((ys >> y & 1u) == 0)
                    Clear(Cell(b, x_[first], y), bit);
    });
}

// For every value whose candidate cells in the unit all lie in the group of the first one
// (together(c, first)), calls clear(v, cells, first).
template <class Together, class ClearRest> void Chain::Claim(int u, Together together, ClearRest clear)
{
    const int m = SizeOf(u);
    const int* members = MembersOf(u);
    Mask cand[MaxSymbols];
    Candidates(u, cand);
    for (int v = 0; v < m; ++v) {
        const Mask cells = cand[v];
        if (cells == 0)
            continue;
        const int first = members[Lowest(cells)];
        bool one = true;
        for (Mask r = cells; r != 0 && one; r &= r - 1)
            one = together(members[Lowest(r)], first);
        if (one)
            clear(v, cells, first);
    }
}

// A value whose candidate cells in the unit lie in one box leaves the rest of that box.
void Chain::ClaimBox(int u)
{
    // The first cell of a box, numbered across all boards, names the box.
    auto together = [this](int c, int first) { return boxOrigin_[c] == boxOrigin_[first]; };
    const int* members = MembersOf(u);
    Claim(u, together, [&](int v, Mask cells, int first) {
        if (Recording())
            Found(Technique::Claiming, u, Mask{1} << v, cells);
        // The candidate cells lie on the box's board, so they are the box cells to keep.
        ++mark_;
        for (Mask r = cells; r != 0; r &= r - 1)
            marks_[static_cast<std::size_t>(members[Lowest(r)])] = mark_;
        const int b = board_[first];
        const int s = size_[static_cast<std::size_t>(b)];
        const int origin = boxOrigin_[first];
        for (int x = x_[origin]; x < x_[origin] + boxWidth_[b] && x < s; ++x)
            for (int y = y_[origin]; y < y_[origin] + boxHeight_[b] && y < s; ++y) {
                const int c = Cell(b, x, y);
                if (marks_[static_cast<std::size_t>(c)] != mark_)
                    Clear(c, Mask{1} << v);
            }
    });
}

// A value whose candidate cells in a line lie in one custom region leaves the rest of it.
// A cell outside every region (0) is together with none.
void Chain::ClaimRegion(int u)
{
    auto together = [this](int c, int first) {
        return board_[c] == board_[first] && firstRegion_[c] == firstRegion_[first] && firstRegion_[c] != 0;
    };
    Claim(u, together, [this, u](int v, Mask cells, int first) {
        const int r = firstRegion_[first];
        if (r < 1 || static_cast<std::size_t>(r) >= regionStart_.size())
            return;
        if (Recording())
            Found(Technique::RegionIntersection, u, Mask{1} << v, cells);
        for (int k = regionStart_[static_cast<std::size_t>(r - 1)];
             k < regionStart_[static_cast<std::size_t>(r)]; ++k) {
            const int c = regionCells_[static_cast<std::size_t>(k)];
            if (!Holds(u, cells, x_[c], y_[c]))
                Clear(c, Mask{1} << v);
        }
    });
}

void FindIntersectionsIn(Chain& chain, const ChainStep& step, int unit)
{
    chain.Intersections(step, unit);
}

// A line's value confined to a box (claiming) or region, or a box's or region's value
// confined to a line.
std::string IntersectionSentence(const StepWords& w)
{
    const CellRef& first = w.step.Cells.front();
    std::string group;
    if (w.unit.front().UnitKind == UnitRow || w.unit.front().UnitKind == UnitColumn) {
        group = GroupOf(w.layout, first, w.step.Kind == Technique::Claiming ? UnitBox : UnitRegion);
    } else {
        const bool oneRow = std::all_of(w.step.Cells.begin(), w.step.Cells.end(),
                                        [&](const CellRef& c) { return c.y == first.y; });
        group = oneRow ? "row " + std::to_string(first.y + 1) : "column " + std::to_string(first.x + 1);
    }
    return w.head + "in " + w.where + ", " + w.values + " lies only in " + group + ", so " + w.values +
           " leaves the rest of " + group + ".";
}

} // namespace quadrel::detail
