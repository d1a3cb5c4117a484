// Almost locked sets: n open cells of one house that hold n + 1 values between them. Take any
// one value away and the rest are locked in the set. Works in any house, full or not. And Sue de
// Coq, which locks the cells where two houses cross together with cells of each house.
#include "logic/Finders.h"

#include <algorithm>
#include <array>
#include <bit>

namespace quadrel::logic {

namespace {

std::size_t At(int cell)
{
    return static_cast<std::size_t>(cell);
}

// Larger sets rarely give a step the smaller ones miss and multiply the pairs to look at.
constexpr int LargestSet = 5;

struct Als
{
    std::vector<int> cells; // ascending
    Mask values = 0;
    int house = 0;
    Mask clears = 0;     // the values some cell outside sees in every place of in the set
    int firstPlaces = 0; // into SetIndex::places: this set's entry for its lowest value
};

// One value of one set: its places in the set and the open cells outside that hold it and see
// every one of them, both ascending, one after the other in SetIndex::cells.
struct ValuePlaces
{
    int begin = 0;
    int seenBegin = 0;
    int seenEnd = 0;
};

struct Span
{
    const int* first;
    const int* last;
    const int* begin() const { return first; }
    const int* end() const { return last; }
    bool empty() const { return first == last; }
};

struct SetIndex
{
    std::vector<Als> sets;
    std::vector<ValuePlaces> places; // per set, per value in ascending order
    std::vector<int> cells;
    // Per set: the sets without a cell in common with it that share a restricted common value
    // (every place of it in one sees every place of it in the other), ascending, with those
    // values. At most one of two such sets can hold a restricted common value.
    std::vector<std::vector<std::pair<int, Mask>>> partners;

    const ValuePlaces& Of(int set, int value) const
    {
        const Als& a = sets[At(set)];
        return places[At(a.firstPlaces + CountValues(a.values & (Bit(value) - 1)))];
    }
    Span Places(int set, int value) const
    {
        const ValuePlaces& p = Of(set, value);
        return {cells.data() + p.begin, cells.data() + p.seenBegin};
    }
    Span Seen(int set, int value) const
    {
        const ValuePlaces& p = Of(set, value);
        return {cells.data() + p.seenBegin, cells.data() + p.seenEnd};
    }
};

bool Disjoint(const Als& a, const Als& b)
{
    // Both ascending: one walk through the two.
    for (auto i = a.cells.begin(), j = b.cells.begin(); i != a.cells.end() && j != b.cells.end();) {
        if (*i == *j)
            return false;
        if (*i < *j)
            ++i;
        else
            ++j;
    }
    return true;
}

// Every set's places and seen cells per value.
void IndexPlaces(const LogicGraph& graph, const CandidateState& state, SetIndex& index)
{
    // With a row of bits per cell for whom it sees, the cells that see every place are the rows
    // of the places and'ed with the cells holding the value.
    const std::size_t words = graph.seesWords;
    std::vector<std::uint64_t> holding; // per value from 1: the cells holding it
    if (!graph.seesBits.empty()) {
        const int most = *std::max_element(graph.values.begin(), graph.values.end());
        holding.assign(static_cast<std::size_t>(most + 1) * words, 0);
        for (int c = 0; c < graph.size(); ++c)
            for (Mask m = state.masks[At(c)]; m != 0; m &= m - 1)
                holding[At(LowestValue(m)) * words + At(c) / 64] |= std::uint64_t{1} << (At(c) % 64);
    }
    std::vector<std::uint64_t> seen(words);
    for (Als& set : index.sets) {
        set.firstPlaces = static_cast<int>(index.places.size());
        for (Mask m = set.values; m != 0; m &= m - 1) {
            const int v = LowestValue(m);
            ValuePlaces p;
            p.begin = static_cast<int>(index.cells.size());
            for (const int c : set.cells)
                if (state.Has(c, v))
                    index.cells.push_back(c);
            p.seenBegin = static_cast<int>(index.cells.size());
            const int first = index.cells[At(p.begin)];
            const std::size_t count = static_cast<std::size_t>(p.seenBegin - p.begin);
            if (!holding.empty()) {
                std::copy_n(holding.begin() + static_cast<std::ptrdiff_t>(At(v) * words), words,
                            seen.begin());
                for (std::size_t k = 0; k < count; ++k) {
                    const std::uint64_t* row =
                        graph.seesBits.data() + At(index.cells[At(p.begin) + k]) * words;
                    for (std::size_t w = 0; w < words; ++w)
                        seen[w] &= row[w];
                }
                for (std::size_t w = 0; w < words; ++w)
                    for (std::uint64_t bits = seen[w]; bits != 0; bits &= bits - 1)
                        index.cells.push_back(
                            static_cast<int>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
            } else {
                for (const int q : graph.peers[At(first)]) {
                    if (!state.Has(q, v) || std::binary_search(set.cells.begin(), set.cells.end(), q))
                        continue;
                    bool all = true;
                    for (std::size_t k = 1; k < count && all; ++k)
                        all = graph.Sees(index.cells[At(p.begin) + k], q);
                    if (all)
                        index.cells.push_back(q);
                }
            }
            p.seenEnd = static_cast<int>(index.cells.size());
            if (p.seenEnd > p.seenBegin)
                set.clears |= Bit(v);
            index.places.push_back(p);
        }
    }
}

// The partners of every set. A restricted common value v of sets a and b puts b's first place
// of v among a's seen cells of v, so each set looks only at the sets whose first place of one
// of its values it sees in every place.
void FindPartners(const LogicGraph& graph, SetIndex& index)
{
    const int most = graph.values.empty() ? 0 : *std::max_element(graph.values.begin(), graph.values.end());
    const auto key = [&](int cell, int v) { return At(cell) * At(most) + At(v - 1); };
    // Per (cell, value): the sets whose first place of the value is that cell.
    std::vector<int> start(At(graph.size()) * At(most) + 1, 0);
    for (std::size_t s = 0; s < index.sets.size(); ++s)
        for (Mask m = index.sets[s].values; m != 0; m &= m - 1)
            ++start[key(*index.Places(static_cast<int>(s), LowestValue(m)).begin(), LowestValue(m)) + 1];
    for (std::size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    std::vector<int> firstAt(At(start.back()));
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (std::size_t s = 0; s < index.sets.size(); ++s)
        for (Mask m = index.sets[s].values; m != 0; m &= m - 1)
            firstAt[At(
                fill[key(*index.Places(static_cast<int>(s), LowestValue(m)).begin(), LowestValue(m))]++)] =
                static_cast<int>(s);
    index.partners.assign(index.sets.size(), {});
    std::vector<Mask> restricted(index.sets.size(), 0);
    std::vector<int> met;
    for (std::size_t a = 0; a < index.sets.size(); ++a) {
        const int i = static_cast<int>(a);
        for (Mask m = index.sets[a].values; m != 0; m &= m - 1) {
            const int v = LowestValue(m);
            const Span seen = index.Seen(i, v);
            for (const int c : seen)
                for (int k = start[key(c, v)]; k < start[key(c, v) + 1]; ++k) {
                    const int b = firstAt[At(k)];
                    if (b <= i)
                        continue;
                    const Span places = index.Places(b, v);
                    if (!std::includes(seen.begin(), seen.end(), places.begin(), places.end()))
                        continue;
                    if (restricted[At(b)] == 0)
                        met.push_back(b);
                    restricted[At(b)] |= Bit(v);
                }
        }
        for (const int b : met) {
            if (Disjoint(index.sets[a], index.sets[At(b)])) {
                index.partners[a].emplace_back(b, restricted[At(b)]);
                index.partners[At(b)].emplace_back(i, restricted[At(b)]);
            }
            restricted[At(b)] = 0;
        }
        met.clear();
    }
    for (auto& partners : index.partners)
        std::sort(partners.begin(), partners.end());
}

SetIndex FindSets(const LogicGraph& graph, const CandidateState& state)
{
    SetIndex index;
    for (int size = 1; size <= LargestSet; ++size)
        for (std::size_t h = 0; h < graph.houses.size(); ++h) {
            std::vector<int> pool;
            for (const int c : graph.houses[h].cells)
                if (state.masks[At(c)] != 0 && CountValues(state.masks[At(c)]) <= size + 1)
                    pool.push_back(c);
            ForEachChoice(pool, size, [&](const std::vector<int>& cells) -> Found {
                Mask values = 0;
                for (const int c : cells)
                    values |= state.masks[At(c)];
                if (CountValues(values) == size + 1)
                    index.sets.push_back({cells, values, static_cast<int>(h)});
                return std::nullopt;
            });
        }
    // A set of cells that two houses share is the same set.
    std::stable_sort(index.sets.begin(), index.sets.end(), [](const Als& l, const Als& r) {
        return l.cells.size() != r.cells.size() ? l.cells.size() < r.cells.size() : l.cells < r.cells;
    });
    index.sets.erase(std::unique(index.sets.begin(), index.sets.end(),
                                 [](const Als& l, const Als& r) { return l.cells == r.cells; }),
                     index.sets.end());
    IndexPlaces(graph, state, index);
    FindPartners(graph, index);
    return index;
}

// The values of values that two sets can clear: some cell outside sees every place of it in both.
Mask Clearable(const SetIndex& index, int a, int b, Mask values)
{
    Mask found = 0;
    for (Mask m = values & index.sets[At(a)].clears & index.sets[At(b)].clears; m != 0; m &= m - 1) {
        const Span one = index.Seen(a, LowestValue(m));
        const Span two = index.Seen(b, LowestValue(m));
        for (auto i = one.begin(), j = two.begin(); i != one.end() && j != two.end();) {
            if (*i == *j) {
                found |= m & -m;
                break;
            }
            if (*i < *j)
                ++i;
            else
                ++j;
        }
    }
    return found;
}

// Each value of values that must lie in a or b leaves every other cell that sees all its
// places in both.
std::vector<Candidate> SeeingBoth(const SetIndex& index, int a, int b, Mask values)
{
    std::vector<Candidate> removed;
    for (Mask m = values; m != 0; m &= m - 1) {
        const int z = LowestValue(m);
        const Span one = index.Seen(a, z);
        const Span two = index.Seen(b, z);
        std::vector<int> both;
        std::set_intersection(one.begin(), one.end(), two.begin(), two.end(), std::back_inserter(both));
        for (const int c : both)
            removed.push_back({c, z});
    }
    std::sort(removed.begin(), removed.end(), [](const Candidate& l, const Candidate& r) {
        return l.cell != r.cell ? l.cell < r.cell : l.value < r.value;
    });
    return removed;
}

std::string SetWords(const LogicGraph& graph, const Als& set)
{
    if (set.cells.size() == 1)
        return CellName(graph, set.cells[0]) + " holds only " + ValueList(set.values);
    return CellList(graph, set.cells) + " in " + HouseName(graph, set.house) + " hold only " +
           ValueList(set.values);
}

LogicStep MakeStep(const char* technique, const LogicGraph& graph, const std::vector<const Als*>& sets,
                   std::vector<Candidate> removed, const std::string& text)
{
    LogicStep step{technique, {}, {}, {}, {}, std::move(removed), text};
    for (const Als* set : sets) {
        step.houses.push_back(set->house);
        step.cells.insert(step.cells.end(), set->cells.begin(), set->cells.end());
    }
    std::sort(step.houses.begin(), step.houses.end());
    step.houses.erase(std::unique(step.houses.begin(), step.houses.end()), step.houses.end());
    std::sort(step.cells.begin(), step.cells.end());
    step.cells.erase(std::unique(step.cells.begin(), step.cells.end()), step.cells.end());
    step.text += "; remove " + RemovalWords(graph, step.removed) + ".";
    return step;
}

// The choices of up to LargestSide open cells of a house outside another, with their values.
constexpr int LargestSide = 3;

struct Side
{
    std::array<int, LargestSide> at{}; // the first count are its cells
    int count = 0;
    Mask values = 0;

    std::vector<int> Cells() const { return {at.begin(), at.begin() + count}; }
    bool Holds(int c) const { return std::find(at.begin(), at.begin() + count, c) != at.begin() + count; }
};

std::vector<Side> Sides(const CandidateState& state, const House& house, const House& other)
{
    std::vector<int> pool;
    for (const int c : house.cells)
        if (state.masks[At(c)] != 0 && !std::binary_search(other.cells.begin(), other.cells.end(), c))
            pool.push_back(c);
    std::vector<Side> sides;
    for (int size = 1; size <= std::min(LargestSide, static_cast<int>(pool.size())); ++size)
        ForEachChoice(pool, size, [&](const std::vector<int>& cells) -> Found {
            Side side;
            for (const int c : cells) {
                side.at[At(side.count++)] = c;
                side.values |= state.masks[At(c)];
            }
            sides.push_back(side);
            return std::nullopt;
        });
    return sides;
}

// A side can take part when it shares a value with the crossing and brings no more new values
// than it has cells: otherwise the whole cannot come out as many values as cells.
bool Fits(const Side& side, Mask crossing)
{
    return (side.values & crossing) != 0 && CountValues(side.values & ~crossing) <= side.count;
}

// The removals when the cells of center, a (in house a only) and b (in house b only) hold as
// many values as they are cells, a's and b's values apart: every value lies once in them, a's in
// house a, b's in house b, and the crossing's others in both.
std::vector<Candidate> LockedRemovals(const LogicGraph& graph, const CandidateState& state,
                                      const Crossing& crossing, const std::vector<int>& center, const Side& a,
                                      const Side& b, Mask all)
{
    std::vector<Candidate> removed;
    const auto in = [](const std::vector<int>& cells, int c) {
        return std::find(cells.begin(), cells.end(), c) != cells.end();
    };
    for (const auto& [house, keep] : {std::pair{crossing.a, &b}, std::pair{crossing.b, &a}})
        for (const int c : graph.houses[At(house)].cells) {
            if (in(center, c) || a.Holds(c) || b.Holds(c))
                continue;
            for (Mask m = state.masks[At(c)] & all & ~keep->values; m != 0; m &= m - 1)
                removed.push_back({c, LowestValue(m)});
        }
    std::sort(removed.begin(), removed.end(), [](const Candidate& l, const Candidate& r) {
        return l.cell != r.cell ? l.cell < r.cell : l.value < r.value;
    });
    removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
    return removed;
}

Found SueDeCoqAt(const LogicGraph& graph, const CandidateState& state, const Crossing& crossing,
                 const std::vector<int>& center, const std::vector<Side>& sidesA,
                 const std::vector<Side>& sidesB)
{
    Mask values = 0;
    for (const int c : center)
        values |= state.masks[At(c)];
    const int size = static_cast<int>(center.size());
    if (CountValues(values) < size + 2)
        return std::nullopt;
    std::vector<const Side*> fitting; // of sidesB
    for (const Side& b : sidesB)
        if (Fits(b, values))
            fitting.push_back(&b);
    for (const Side& a : sidesA) {
        if (!Fits(a, values))
            continue;
        for (const Side* fit : fitting) {
            const Side& b = *fit;
            const Mask all = values | a.values | b.values;
            const int cells = size + a.count + b.count;
            if ((a.values & b.values) != 0 || CountValues(all) != cells)
                continue;
            std::vector<Candidate> removed = LockedRemovals(graph, state, crossing, center, a, b, all);
            if (removed.empty())
                continue;
            LogicStep step{"Sue de Coq", {crossing.a, crossing.b}, center, {}, {}, std::move(removed), {}};
            step.cells.insert(step.cells.end(), a.at.begin(), a.at.begin() + a.count);
            step.cells.insert(step.cells.end(), b.at.begin(), b.at.begin() + b.count);
            std::sort(step.cells.begin(), step.cells.end());
            std::sort(step.houses.begin(), step.houses.end());
            step.text = "Sue de Coq: " + CellList(graph, center) + ", where " + HouseName(graph, crossing.a) +
                        " crosses " + HouseName(graph, crossing.b) + ", hold only " + ValueList(values) +
                        "; with " + CellList(graph, a.Cells()) + " in " + HouseName(graph, crossing.a) +
                        " holding only " + ValueList(a.values) + " and " + CellList(graph, b.Cells()) +
                        " in " + HouseName(graph, crossing.b) + " holding only " + ValueList(b.values) +
                        ", these " + std::to_string(cells) + " cells hold " + std::to_string(cells) +
                        " values, each once; remove " + RemovalWords(graph, step.removed) + ".";
            return step;
        }
    }
    return std::nullopt;
}

} // namespace

struct AlsIndex
{
    SetIndex sets;
};

void AlsIndexFree::operator()(AlsIndex* index) const
{
    delete index;
}

namespace {

const SetIndex& SharedSets(const LogicGraph& graph, const CandidateState& state, SharedWork& shared)
{
    if (!shared.sets)
        shared.sets.reset(new AlsIndex{FindSets(graph, state)});
    return shared.sets->sets;
}

} // namespace

Found FindAlsXz(const LogicGraph& graph, const CandidateState& state)
{
    SharedWork shared;
    return FindAlsXz(graph, state, shared);
}

Found FindAlsXyWing(const LogicGraph& graph, const CandidateState& state)
{
    SharedWork shared;
    return FindAlsXyWing(graph, state, shared);
}

// Two sets that cannot both hold x: one of them is locked without it, so a value z both hold
// lies in one of them.
Found FindAlsXz(const LogicGraph& graph, const CandidateState& state, SharedWork& shared)
{
    const SetIndex& index = SharedSets(graph, state, shared);
    for (std::size_t i = 0; i < index.sets.size(); ++i) {
        const Als& a = index.sets[i];
        for (const auto& [j, restricted] : index.partners[i]) {
            const Als& b = index.sets[At(j)];
            if (j < static_cast<int>(i))
                continue;
            const Mask clearable = Clearable(index, static_cast<int>(i), j, a.values & b.values);
            for (Mask r = restricted; r != 0; r &= r - 1) {
                const int x = LowestValue(r);
                const Mask others = a.values & b.values & ~Bit(x);
                if ((others & clearable) == 0)
                    continue;
                return MakeStep("ALS-XZ", graph, {&a, &b},
                                SeeingBoth(index, static_cast<int>(i), j, others & clearable),
                                "ALS-XZ: " + SetWords(graph, a) + " and " + SetWords(graph, b) +
                                    "; they cannot both hold " + std::to_string(x) +
                                    ", so one of them holds all its other values and " + ValueList(others) +
                                    " must go in one of them");
            }
        }
    }
    return std::nullopt;
}

// A pivot set that cannot share x with one wing nor y with the other: were z in neither wing,
// both wings would be locked with x and y and leave the pivot one value short.
Found FindAlsXyWing(const LogicGraph& graph, const CandidateState& state, SharedWork& shared)
{
    const SetIndex& index = SharedSets(graph, state, shared);
    for (std::size_t p = 0; p < index.sets.size(); ++p) {
        const Als& pivot = index.sets[p];
        const std::vector<std::pair<int, Mask>>& wings = index.partners[p];
        for (std::size_t i = 0; i < wings.size(); ++i)
            for (std::size_t k = i + 1; k < wings.size(); ++k) {
                const Als& a = index.sets[At(wings[i].first)];
                const Als& b = index.sets[At(wings[k].first)];
                // A value neither x nor y that a cell outside sees in all its places in both.
                const Mask common = a.values & b.values & a.clears & b.clears;
                if (common == 0 || !Disjoint(a, b))
                    continue;
                const Mask clearable = Clearable(index, wings[i].first, wings[k].first, common);
                if (clearable == 0)
                    continue;
                for (Mask mx = wings[i].second; mx != 0; mx &= mx - 1)
                    for (Mask my = wings[k].second; my != 0; my &= my - 1) {
                        const int x = LowestValue(mx);
                        const int y = LowestValue(my);
                        const Mask others = a.values & b.values & ~Bit(x) & ~Bit(y);
                        if (x == y || (others & clearable) == 0)
                            continue;
                        return MakeStep("ALS-XY-Wing", graph, {&pivot, &a, &b},
                                        SeeingBoth(index, wings[i].first, wings[k].first, others & clearable),
                                        "ALS-XY-Wing: " + SetWords(graph, pivot) + "; it cannot share " +
                                            std::to_string(x) + " with " + SetWords(graph, a) + ", nor " +
                                            std::to_string(y) + " with " + SetWords(graph, b) +
                                            ", so the wings cannot both be locked and " + ValueList(others) +
                                            " must go in one of them");
                    }
            }
    }
    return std::nullopt;
}

// Open cells where two houses cross that hold at least two values more than they are cells,
// and cells of each house outside the crossing, whose values the two sides do not share: when
// all of them hold as many values as they are cells, each value goes in them exactly once.
Found FindSueDeCoq(const LogicGraph& graph, const CandidateState& state)
{
    for (const Crossing& crossing : graph.crossings) {
        std::vector<int> open;
        for (const int c : crossing.cells)
            if (state.masks[At(c)] != 0)
                open.push_back(c);
        if (open.size() < 2)
            continue;
        const House& first = graph.houses[At(crossing.a)];
        const House& second = graph.houses[At(crossing.b)];
        const std::vector<Side> sidesA = Sides(state, first, second);
        const std::vector<Side> sidesB = Sides(state, second, first);
        if (sidesA.empty() || sidesB.empty())
            continue;
        for (int size = 2; size <= std::min(4, static_cast<int>(open.size())); ++size)
            if (Found step = ForEachChoice(open, size, [&](const std::vector<int>& center) {
                    return SueDeCoqAt(graph, state, crossing, center, sidesA, sidesB);
                }))
                return step;
    }
    return std::nullopt;
}

} // namespace quadrel::logic
