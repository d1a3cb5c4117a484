// X-Wing, swordfish and jellyfish.
#include "engine/Chain.h"
#include "engine/StepWords.h"

namespace quadrel::detail {

// X-Wing, Swordfish and Jellyfish from base line u over the later lines of its kind on its
// board: n lines whose candidate cells of a value meet exactly n cross lines.
void Chain::Fish(const ChainStep& step, int u)
{
    if (!IsLine(u))
        return;
    const int n = step.size;
    const int kind = kind_[static_cast<std::size_t>(u)];
    const int m = SizeOf(u);
    const int b = board_[MembersOf(u)[0]];
    const int i0 = lineIndex_[static_cast<std::size_t>(u)];
    const Mask later = present_[static_cast<std::size_t>(b * 2 + kind - 1)] & ~Low(i0 + 1);
    const int fewest = n == 2 ? 2 : 1;
    for (int v = 0; v < m; ++v) {
        const Mask* lines = &Line(b, kind, v, 0);
        const Mask p0 = lines[i0];
        const int count0 = Count(p0);
        if (count0 < fewest || count0 > n)
            continue;
        // The search reads only the candidates of v on its board: while they stay as they
        // were after a search that removed nothing, it would remove nothing again.
        const std::uint32_t& version = ValueVersion(b, v);
        const std::uint32_t before = version;
        std::uint32_t& quiet = quietFish_[(static_cast<std::size_t>(u) * stride_ + v) * FishRows +
                                          static_cast<std::size_t>(FishSlot(step))];
        if (quiet == before)
            continue;
        // The later lines that may take part, taken again after every removal; a line is
        // read when the walk reaches it, as removals change the lines outside the pattern.
        Mask allowed = 0;
        std::uint32_t takenAt = 0;
        auto after = [&](int i) {
            if (takenAt != version) {
                allowed = 0;
                for (Mask r = later; r != 0; r &= r - 1) {
                    const int count = Count(lines[Lowest(r)]);
                    if (count >= fewest && count <= n)
                        allowed |= Mask{1} << Lowest(r);
                }
                takenAt = version;
            }
            const Mask rest = allowed & ~Low(i + 1);
            return rest == 0 ? -1 : Lowest(rest);
        };
        auto eliminate = [&](Mask bases, Mask cross) {
            bases |= Mask{1} << i0;
            if (Recording()) {
                Found(step.kinds[0], u, Mask{1} << v, 0);
                for (Mask r = bases; r != 0; r &= r - 1)
                    for (Mask k = lines[Lowest(r)]; k != 0; k &= k - 1)
                        NoteCell(kind == UnitRow ? Cell(b, Lowest(k), Lowest(r))
                                                 : Cell(b, Lowest(r), Lowest(k)));
            }
            FishEliminate(b, kind, v, bases, cross);
        };
        for (int i2 = after(i0); i2 >= 0; i2 = after(i2)) {
            const Mask p1 = lines[i2];
            if (n == 2) {
                if (p0 == p1)
                    eliminate(Mask{1} << i2, p0);
                continue;
            }
            const Mask w1 = p0 | p1;
            if (Count(w1) > n)
                continue;
            for (int i3 = after(i2); i3 >= 0; i3 = after(i3)) {
                const Mask w2 = w1 | lines[i3];
                if (n == 3) {
                    if (Count(w2) == 3)
                        eliminate(Mask{1} << i2 | Mask{1} << i3, w2);
                    continue;
                }
                if (Count(w2) > n)
                    continue;
                for (int i4 = after(i3); i4 >= 0; i4 = after(i4))
                    if (Count(w2 | lines[i4]) == 4)
                        eliminate(Mask{1} << i2 | Mask{1} << i3 | Mask{1} << i4, w2 | lines[i4]);
            }
        }
        quiet = version == before ? before : 0;
    }
}

// Removes value index v from the empty cells of the cross lines outside the base lines.
void Chain::FishEliminate(int board, int kind, int v, Mask bases, Mask cross)
{
    const int crossKind = kind == UnitRow ? UnitColumn : UnitRow;
    for (; cross != 0; cross &= cross - 1) {
        const int line = Lowest(cross);
        for (Mask targets = Line(board, crossKind, v, line) & ~bases; targets != 0; targets &= targets - 1) {
            const int k = Lowest(targets);
            Clear(kind == UnitRow ? Cell(board, line, k) : Cell(board, k, line), Mask{1} << v);
        }
    }
}

void FindFishIn(Chain& chain, const ChainStep& step, int unit)
{
    chain.Fish(step, unit);
}

std::string FishSentence(const StepWords& w)
{
    const bool rows = w.unit.front().UnitKind == UnitRow;
    std::set<int> bases;
    std::set<int> cross;
    for (const CellRef& cell : w.step.Cells) {
        bases.insert((rows ? cell.y : cell.x) + 1);
        cross.insert((rows ? cell.x : cell.y) + 1);
    }
    const std::string crossWords = Numbers(cross, rows ? "column" : "row");
    return w.head + w.values + " sits in " + Numbers(bases, rows ? "row" : "column") + " only in " +
           crossWords + ", so " + w.values + " leaves the other cells of " + crossWords + ".";
}

} // namespace quadrel::detail
