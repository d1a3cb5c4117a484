// Naked and hidden singles.
#include "engine/Chain.h"
#include "engine/StepWords.h"

namespace quadrel::detail {

// Naked and hidden singles, in member order: a naked single leaves its peers before the
// next member is counted.
void Chain::Singles(const ChainStep& step, int u)
{
    const int m = SizeOf(u);
    const int* members = MembersOf(u);
    const Mask low = Low(m);
    Mask once = 0; // values counted in at least one cell, and in at least two
    Mask twice = 0;
    for (int i = 0; i < m; ++i) {
        const int c = members[i];
        if (!IsEmpty(c))
            continue;
        const Mask flags = Word(c) & low;
        twice |= once & flags;
        once |= flags;
        if (flags != 0 && (flags & (flags - 1)) == 0) {
            if (Recording())
                Found(step.kinds[0], u, flags, Mask{1} << i, c);
            Eliminate(c, Lowest(flags));
        }
    }
    for (Mask single = once & ~twice; single != 0; single &= single - 1) {
        const int j = Lowest(single);
        const Mask bit = Mask{1} << j;
        for (int i = 0; i < m; ++i) {
            const int c = members[i];
            if (IsEmpty(c) && (Word(c) & bit) != 0) {
                if (Recording())
                    Found(step.kinds[1], u, bit, Mask{1} << i, c);
                Eliminate(c, j);
                Clear(c, low & ~bit);
            }
        }
    }
}

void FindSinglesIn(Chain& chain, const ChainStep& step, int unit)
{
    chain.Singles(step, unit);
}

std::string SinglesSentence(const StepWords& w)
{
    if (w.step.Kind == Technique::NakedSingle)
        return w.head + "the cell at " + CellWords(w.step.Cells.front(), Spans(w.unit)) + " can only hold " +
               w.values + ".";
    return w.head + "in " + w.where + ", only " + w.places + " can hold " + w.values + ".";
}

std::string ContradictionSentence(const StepWords& w)
{
    return w.head + "no cell of " + w.where + " can hold " + w.values + ".";
}

} // namespace quadrel::detail
