// Fish patterns of one value across the rows or the columns of one board.
//
// When the candidate cells of a value in n base lines of one kind lie together in
// exactly n cross lines, the value must sit in those cross lines within the base lines,
// so it leaves every other empty cell of the cross lines. Lines of different boards,
// boxes and custom regions never take part.
#include "EngineInternal.h"

namespace quadrel {

using detail::FlagSet;
using detail::IsEmpty;

namespace {

constexpr int MaxLines = 4;

// The candidate cells of one value in one base line. Holds at most MaxLines cells; a
// longer line is only counted, as no search accepts it.
struct FishLine
{
    const UnitCell* cells[MaxLines];
    int count = 0;
};

void Gather(const Layout& layout, const Unit& unit, int v, int most, FishLine& line)
{
    line.count = 0;
    for (const UnitCell& member : unit)
        if (IsEmpty(layout, member) && FlagSet(*member.Cell, v - 1)) {
            if (line.count == most) {
                ++line.count;
                return;
            }
            line.cells[line.count++] = &member;
        }
}

int CrossIndex(const UnitCell& cell, int kind)
{
    return kind == UnitRow ? cell.X : cell.Y;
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

// Swordfish and Jellyfish: the lines' cells meet exactly n distinct cross lines.
bool Covered(const FishLine* const* lines, int n, int kind)
{
    int cover[MaxLines * MaxLines];
    int count = 0;
    for (int l = 0; l < n; ++l)
        for (int i = 0; i < lines[l]->count; ++i) {
            const int index = CrossIndex(*lines[l]->cells[i], kind);
            bool known = false;
            for (int k = 0; k < count; ++k)
                known = known || cover[k] == index;
            if (!known)
                cover[count++] = index;
        }
    return count == n;
}

bool InBaseLine(const FishLine* const* lines, int n, int kind, int index)
{
    for (int l = 0; l < n; ++l)
        for (int i = 0; i < lines[l]->count; ++i) {
            const UnitCell& cell = *lines[l]->cells[i];
            if ((kind == UnitRow ? cell.Y : cell.X) == index)
                return true;
        }
    return false;
}

void Eliminate(Layout& layout, const FishLine* const* lines, int n, int kind, int v)
{
    for (int l = 0; l < n; ++l)
        for (int i = 0; i < lines[l]->count; ++i) {
            const UnitCell& e = *lines[l]->cells[i];
            Sudoku_Boards_FrameWork& board = layout.Boards[static_cast<std::size_t>(e.Board)];
            const int length = kind == UnitRow ? board.CellsY : board.CellsX;
            for (int k = 0; k < length; ++k) {
                if (InBaseLine(lines, n, kind, k))
                    continue;
                const int x = kind == UnitRow ? e.X : k;
                const int y = kind == UnitRow ? k : e.Y;
                if (board.Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] != 0)
                    continue;
                Tracking_Array_FrameWork& cell =
                    board.Candidates[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                detail::ClearFlag(cell, v - 1);
                detail::RebuildList(cell);
            }
        }
}

bool PrepareLine(Layout& layout, int unit)
{
    detail::EnsureDerivedTables(layout);
    return unit >= 0 && static_cast<std::size_t>(unit) < layout.UnitTable.size();
}

} // namespace

void FindXWing(Layout& layout, int unit)
{
    if (PrepareLine(layout, unit))
        detail::FindFishIn(layout, detail::BuildLineChains(layout), unit, 2);
}

void FindSwordfish(Layout& layout, int unit)
{
    if (PrepareLine(layout, unit))
        detail::FindFishIn(layout, detail::BuildLineChains(layout), unit, 3);
}

void FindJellyfish(Layout& layout, int unit)
{
    if (PrepareLine(layout, unit))
        detail::FindFishIn(layout, detail::BuildLineChains(layout), unit, 4);
}

namespace detail {

void FindFishIn(Layout& layout, const std::vector<int>& chains, int u, int n)
{
    const Unit& first = layout.UnitTable[static_cast<std::size_t>(u)];
    const int kind = UnitKindOf(first);
    if ((kind != UnitRow && kind != UnitColumn) || n < 2 || n > MaxLines)
        return;
    // An X-Wing needs exactly two cells per line; the larger fish take one to n.
    const int fewest = n == 2 ? 2 : 1;
    auto allowed = [&](const FishLine& line) { return line.count >= fewest && line.count <= n; };
    auto lineAt = [&](int index) -> const Unit& { return layout.UnitTable[static_cast<std::size_t>(index)]; };
    FishLine l1, l2, l3, l4;
    const FishLine* lines[MaxLines] = {&l1, &l2, &l3, &l4};
    for (int v = 1; v <= first.front().UnitSize; ++v) {
        Gather(layout, first, v, n, l1);
        if (!allowed(l1))
            continue;
        for (int u2 = chains[static_cast<std::size_t>(u)]; u2 >= 0;
             u2 = chains[static_cast<std::size_t>(u2)]) {
            Gather(layout, lineAt(u2), v, n, l2);
            if (!allowed(l2))
                continue;
            if (n == 2) {
                if (Aligned(l1, l2, kind))
                    Eliminate(layout, lines, 2, kind, v);
                continue;
            }
            for (int u3 = chains[static_cast<std::size_t>(u2)]; u3 >= 0;
                 u3 = chains[static_cast<std::size_t>(u3)]) {
                Gather(layout, lineAt(u3), v, n, l3);
                if (!allowed(l3))
                    continue;
                if (n == 3) {
                    if (Covered(lines, 3, kind))
                        Eliminate(layout, lines, 3, kind, v);
                    continue;
                }
                for (int u4 = chains[static_cast<std::size_t>(u3)]; u4 >= 0;
                     u4 = chains[static_cast<std::size_t>(u4)]) {
                    Gather(layout, lineAt(u4), v, n, l4);
                    if (allowed(l4) && Covered(lines, 4, kind))
                        Eliminate(layout, lines, 4, kind, v);
                }
            }
        }
    }
}

} // namespace detail
} // namespace quadrel
