// Naked and hidden pairs, triples and quads.
#include "engine/Chain.h"
#include "engine/StepWords.h"

namespace quadrel::detail {

// Cells with two to n labels, n at a time: the walk jumps between fitting cells, stops a
// branch once its labels number more than n, and takes the cells again after a change.
void Chain::NakedSubsets(const ChainStep& step, int u)
{
    const int m = SizeOf(u);
    const int* members = MembersOf(u);
    Mask empty = 0;
    for (int i = 0; i < m; ++i)
        if (IsEmpty(members[i]))
            empty |= Mask{1} << i;
    for (int n = 2; n <= LargestSubset; ++n) {
        Mask fit = 0;
        Mask labels[MaxSymbols];
        auto take = [&] {
            fit = 0;
            for (Mask rest = empty; rest != 0; rest &= rest - 1) {
                const int i = Lowest(rest);
                const Mask mask = Word(members[i]);
                const int count = Count(mask);
                if (count < 2 || count > n)
                    continue;
                fit |= Mask{1} << i;
                labels[i] = mask;
            }
        };
        take();
        int chosen[LargestSubset];
        auto extend = [&](auto& self, int depth, int from, Mask seen) -> void {
            for (int i = from; i < m; ++i) {
                const Mask rest = fit >> i;
                if (Count(rest) < n - depth)
                    return;
                i += Lowest(rest);
                const Mask all = seen | labels[i];
                if (Count(all) > n)
                    continue;
                chosen[depth] = i;
                if (depth + 1 == n) {
                    if (ApplyNaked(step, u, chosen, n))
                        take();
                } else {
                    self(self, depth + 1, i + 1, all);
                }
            }
        };
        extend(extend, 0, 0, Mask{0});
    }
}

bool Chain::ApplyNaked(const ChainStep& step, int u, const int* chosen, int n)
{
    const int m = SizeOf(u);
    const int* members = MembersOf(u);
    Mask values = 0;
    Mask inSubset = 0;
    for (int i = 0; i < n; ++i) {
        values |= Word(members[chosen[i]]);
        inSubset |= Mask{1} << chosen[i];
    }
    if (Count(values) != n)
        return false;
    if (Recording())
        Found(step.KindOfSize(n), u, values, inSubset);
    bool any = false;
    for (int p = 0; p < m; ++p) {
        const int c = members[p];
        if ((inSubset >> p & 1u) != 0 || (Word(c) & values) == 0)
            continue;
        Clear(c, values);
        any = true;
    }
    return any;
}

// Values whose cells number two to n, n at a time, from the cells the values had when the
// search began; a subset's cells keep only its values.
void Chain::HiddenSubsets(const ChainStep& step, int u)
{
    const int m = SizeOf(u);
    const int* members = MembersOf(u);
    const Mask low = Low(m);
    Mask positions[MaxSymbols];
    Candidates(u, positions);
    int fitting[MaxSymbols];
    for (int n = 2; n <= LargestSubset; ++n) {
        int k = 0;
        for (int v = 0; v < m; ++v) {
            const int count = Count(positions[v]);
            if (count >= 2 && count <= n)
                fitting[k++] = v;
        }
        if (k < n)
            continue;
        auto extend = [&](auto& self, int depth, int from, Mask seen, Mask values) -> void {
            for (int f = from; f < k; ++f) {
                const Mask all = seen | positions[fitting[f]];
                const int together = Count(all);
                if (together > n)
                    continue;
                const Mask with = values | Mask{1} << fitting[f];
                if (depth + 1 < n) {
                    self(self, depth + 1, f + 1, all, with);
                    continue;
                }
                if (together != n)
                    continue;
                if (Recording())
                    Found(step.KindOfSize(n), u, with, all);
                for (Mask cells = all; cells != 0; cells &= cells - 1) {
                    const int c = members[Lowest(cells)];
                    if (IsEmpty(c))
                        Clear(c, low & ~with);
                }
            }
        };
        // Every fitting value starts a subset; its positions never exceed n on their own.
        for (int f = 0; f + n <= k; ++f)
            extend(extend, 1, f + 1, positions[fitting[f]], Mask{1} << fitting[f]);
    }
}

void FindNakedSubsetsIn(Chain& chain, const ChainStep& step, int unit)
{
    chain.NakedSubsets(step, unit);
}

void FindHiddenSubsetsIn(Chain& chain, const ChainStep& step, int unit)
{
    chain.HiddenSubsets(step, unit);
}

std::string NakedSubsetSentence(const StepWords& w)
{
    const bool many = w.step.Values.size() > 1;
    return w.head + "in " + w.where + ", " + w.places + " hold only " + w.values + ", so " + w.values +
           (many ? " leave" : " leaves") + " the other cells of " + w.where + ".";
}

std::string HiddenSubsetSentence(const StepWords& w)
{
    return w.head + "in " + w.where + ", " + w.values + " fit only in " + w.places + ", so " +
           (w.step.Cells.size() > 1 ? "those cells keep" : "that cell keeps") + " only " + w.values + ".";
}

} // namespace quadrel::detail
