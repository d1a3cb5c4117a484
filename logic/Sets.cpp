// Almost locked sets: n open cells of one house that hold n + 1 values between them. Take any
// one value away and the rest are locked in the set. Works in any house, full or not. And Sue de
// Coq, which locks the cells where two houses cross together with cells of each house.
#include "logic/Finders.h"

#include <algorithm>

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
};

struct AlsIndex
{
    std::vector<Als> sets;
    std::vector<std::vector<int>> setsOf; // per cell: the sets holding it
};

AlsIndex FindSets(const LogicGraph& graph, const CandidateState& state)
{
    AlsIndex index;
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
    index.setsOf.resize(static_cast<std::size_t>(graph.size()));
    for (std::size_t i = 0; i < index.sets.size(); ++i)
        for (const int c : index.sets[i].cells)
            index.setsOf[At(c)].push_back(static_cast<int>(i));
    return index;
}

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

std::vector<int> CellsWith(const CandidateState& state, const Als& set, int value)
{
    std::vector<int> cells;
    for (const int c : set.cells)
        if (state.Has(c, value))
            cells.push_back(c);
    return cells;
}

// The values both sets hold whose every place in one sees every place in the other: at most
// one of the two sets can hold such a value.
Mask RestrictedCommon(const LogicGraph& graph, const CandidateState& state, const Als& a, const Als& b)
{
    Mask restricted = 0;
    for (Mask m = a.values & b.values; m != 0; m &= m - 1) {
        const int v = LowestValue(m);
        const auto seesAllOfB = [&](int c) {
            return !state.Has(c, v) || std::all_of(b.cells.begin(), b.cells.end(), [&](int d) {
                return !state.Has(d, v) || graph.Sees(c, d);
            });
        };
        if (std::all_of(a.cells.begin(), a.cells.end(), seesAllOfB))
            restricted |= Bit(v);
    }
    return restricted;
}

// The sets near a set: those holding a cell that sees one of its cells, each once. stamp has
// one entry per set and is marked with the set's number.
std::vector<int> Neighbours(const LogicGraph& graph, const AlsIndex& index, int set, std::vector<int>& stamp)
{
    std::vector<int> near;
    stamp[At(set)] = set;
    for (const int c : index.sets[At(set)].cells)
        for (const int p : graph.peers[At(c)])
            for (const int j : index.setsOf[At(p)])
                if (stamp[At(j)] != set) {
                    stamp[At(j)] = set;
                    near.push_back(j);
                }
    std::sort(near.begin(), near.end());
    return near;
}

// Each value of values that must lie in a or b leaves every other cell that sees all its
// places in both.
std::vector<Candidate> SeeingBoth(const LogicGraph& graph, const CandidateState& state, const Als& a,
                                  const Als& b, Mask values)
{
    std::vector<Candidate> removed;
    for (Mask m = values; m != 0; m &= m - 1) {
        const int z = LowestValue(m);
        std::vector<int> places = CellsWith(state, a, z);
        const std::vector<int> inB = CellsWith(state, b, z);
        places.insert(places.end(), inB.begin(), inB.end());
        for (const int p : graph.peers[At(places.front())])
            if (state.Has(p, z) &&
                std::all_of(places.begin(), places.end(), [&](int c) { return graph.Sees(c, p); }))
                removed.push_back({p, z});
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
    std::vector<int> cells;
    Mask values = 0;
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
            Mask values = 0;
            for (const int c : cells)
                values |= state.masks[At(c)];
            sides.push_back({cells, values});
            return std::nullopt;
        });
    return sides;
}

// A side can take part when it shares a value with the crossing and brings no more new values
// than it has cells: otherwise the whole cannot come out as many values as cells.
bool Fits(const Side& side, Mask crossing)
{
    return (side.values & crossing) != 0 &&
           CountValues(side.values & ~crossing) <= static_cast<int>(side.cells.size());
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
            if (in(center, c) || in(a.cells, c) || in(b.cells, c))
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
    for (const Side& a : sidesA) {
        if (!Fits(a, values))
            continue;
        for (const Side& b : sidesB) {
            const Mask all = values | a.values | b.values;
            const int cells = size + static_cast<int>(a.cells.size() + b.cells.size());
            if (!Fits(b, values) || (a.values & b.values) != 0 || CountValues(all) != cells)
                continue;
            std::vector<Candidate> removed = LockedRemovals(graph, state, crossing, center, a, b, all);
            if (removed.empty())
                continue;
            LogicStep step{"Sue de Coq", {crossing.a, crossing.b}, center, {}, {}, std::move(removed), {}};
            step.cells.insert(step.cells.end(), a.cells.begin(), a.cells.end());
            step.cells.insert(step.cells.end(), b.cells.begin(), b.cells.end());
            std::sort(step.cells.begin(), step.cells.end());
            std::sort(step.houses.begin(), step.houses.end());
            step.text = "Sue de Coq: " + CellList(graph, center) + ", where " + HouseName(graph, crossing.a) +
                        " crosses " + HouseName(graph, crossing.b) + ", hold only " + ValueList(values) +
                        "; with " + CellList(graph, a.cells) + " in " + HouseName(graph, crossing.a) +
                        " holding only " + ValueList(a.values) + " and " + CellList(graph, b.cells) + " in " +
                        HouseName(graph, crossing.b) + " holding only " + ValueList(b.values) + ", these " +
                        std::to_string(cells) + " cells hold " + std::to_string(cells) +
                        " values, each once; remove " + RemovalWords(graph, step.removed) + ".";
            return step;
        }
    }
    return std::nullopt;
}

} // namespace

// Two sets that cannot both hold x: one of them is locked without it, so a value z both hold
// lies in one of them.
Found FindAlsXz(const LogicGraph& graph, const CandidateState& state)
{
    const AlsIndex index = FindSets(graph, state);
    std::vector<int> stamp(index.sets.size(), -1);
    for (std::size_t i = 0; i < index.sets.size(); ++i) {
        const Als& a = index.sets[i];
        for (const int j : Neighbours(graph, index, static_cast<int>(i), stamp)) {
            const Als& b = index.sets[At(j)];
            if (j < static_cast<int>(i) || !Disjoint(a, b))
                continue;
            for (Mask r = RestrictedCommon(graph, state, a, b); r != 0; r &= r - 1) {
                const int x = LowestValue(r);
                const Mask others = a.values & b.values & ~Bit(x);
                std::vector<Candidate> removed = SeeingBoth(graph, state, a, b, others);
                if (removed.empty())
                    continue;
                return MakeStep("ALS-XZ", graph, {&a, &b}, std::move(removed),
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
Found FindAlsXyWing(const LogicGraph& graph, const CandidateState& state)
{
    const AlsIndex index = FindSets(graph, state);
    std::vector<int> stamp(index.sets.size(), -1);
    for (std::size_t p = 0; p < index.sets.size(); ++p) {
        const Als& pivot = index.sets[p];
        std::vector<std::pair<int, Mask>> wings;
        for (const int j : Neighbours(graph, index, static_cast<int>(p), stamp))
            if (Disjoint(pivot, index.sets[At(j)]))
                if (const Mask r = RestrictedCommon(graph, state, pivot, index.sets[At(j)]); r != 0)
                    wings.emplace_back(j, r);
        for (std::size_t i = 0; i < wings.size(); ++i)
            for (std::size_t k = i + 1; k < wings.size(); ++k) {
                const Als& a = index.sets[At(wings[i].first)];
                const Als& b = index.sets[At(wings[k].first)];
                if (!Disjoint(a, b))
                    continue;
                for (Mask mx = wings[i].second; mx != 0; mx &= mx - 1)
                    for (Mask my = wings[k].second; my != 0; my &= my - 1) {
                        const int x = LowestValue(mx);
                        const int y = LowestValue(my);
                        const Mask others = a.values & b.values & ~Bit(x) & ~Bit(y);
                        if (x == y || others == 0)
                            continue;
                        std::vector<Candidate> removed = SeeingBoth(graph, state, a, b, others);
                        if (removed.empty())
                            continue;
                        return MakeStep("ALS-XY-Wing", graph, {&pivot, &a, &b}, std::move(removed),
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
        const House& first = graph.houses[At(crossing.a)];
        const House& second = graph.houses[At(crossing.b)];
        const std::vector<Side> sidesA = Sides(state, first, second);
        const std::vector<Side> sidesB = Sides(state, second, first);
        if (open.size() < 2 || sidesA.empty() || sidesB.empty())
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
