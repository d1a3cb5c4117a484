// Forcing chains and nets: assume a candidate true and follow what it forces.
//
// A forcing chain follows single links only: a true candidate makes its cell's other values
// and its peers' copies false; a false one makes true the other value of a bivalue cell or
// the other place of a value in a house where it had two. A forcing net also uses what the
// branch has built up: a cell left with one value, a house left with one place. Either way a
// premise that makes one candidate both true and false (or empties a cell or a house) is
// false; and what every value of a cell, or every place of a value in a house, forces is true.
#include "logic/Finders.h"

#include <algorithm>
#include <unordered_map>

namespace quadrel::logic {

namespace {

using Key = long long; // a fact: (cell * MaxValues + value - 1) * 2 + (1 when true)

Key FactKey(int cell, int value, bool on)
{
    return (static_cast<Key>(cell) * MaxValues + value - 1) * 2 + (on ? 1 : 0);
}
int CellOf(Key k)
{
    return static_cast<int>(k / 2 / MaxValues);
}
int ValueOf(Key k)
{
    return static_cast<int>(k / 2 % MaxValues) + 1;
}
bool On(Key k)
{
    return k % 2 == 1;
}

// What one premise forces, over the base state; only the cells it touches are copied.
class Branch
{
public:
    Branch(const LogicGraph& graph, const CandidateState& base, bool net)
        : graph_(graph), base_(base), net_(net)
    {}

    void Run(Key premise)
    {
        Add(premise, -1);
        for (std::size_t q = 0; q < queue_.size() && conflict_.empty(); ++q)
            Process(queue_[q]);
    }

    bool Knows(Key k) const { return parent_.contains(k); }
    const std::vector<Key>& Facts() const { return queue_; }
    // The facts that clash, each shown by its path from the premise; empty when none.
    const std::vector<Key>& Conflict() const { return conflict_; }
    std::string Why() const { return why_; }

    std::vector<StepLink> PathTo(Key k) const
    {
        std::vector<StepLink> path;
        for (; k >= 0; k = parent_.at(k))
            path.push_back({CellOf(k), ValueOf(k), On(k) ? LinkKind::Weak : LinkKind::Strong});
        std::reverse(path.begin(), path.end());
        return path;
    }

private:
    Mask MaskOf(int c) const
    {
        const auto it = masks_.find(c);
        return it != masks_.end() ? it->second : base_.masks[static_cast<std::size_t>(c)];
    }
    int ValueAt(int c) const
    {
        const auto it = values_.find(c);
        return it != values_.end() ? it->second : base_.values[static_cast<std::size_t>(c)];
    }

    void Add(Key k, Key from)
    {
        if (!conflict_.empty() || parent_.contains(k))
            return;
        parent_[k] = from;
        if (parent_.contains(k ^ 1)) {
            conflict_ = {k, k ^ 1};
            why_ = std::to_string(ValueOf(k)) + " at " + CellName(graph_, CellOf(k)) +
                   " would be both true and false";
            return;
        }
        queue_.push_back(k);
    }

    void Process(Key k)
    {
        const int c = CellOf(k);
        const int v = ValueOf(k);
        if (On(k)) {
            for (Mask m = MaskOf(c) & ~Bit(v); m != 0; m &= m - 1)
                Add(FactKey(c, LowestValue(m), false), k);
            for (const int p : graph_.peers[static_cast<std::size_t>(c)])
                if ((MaskOf(p) & Bit(v)) != 0)
                    Add(FactKey(p, v, false), k);
            values_[c] = v;
            masks_[c] = 0;
            return;
        }
        const Mask before = base_.masks[static_cast<std::size_t>(c)];
        const Mask now = masks_[c] = MaskOf(c) & ~Bit(v);
        if (ValueAt(c) != 0)
            return;
        if (net_ && now == 0) {
            conflict_ = {k};
            why_ = "no value would be left for " + CellName(graph_, c);
            return;
        }
        if (net_ ? CountValues(now) == 1 : CountValues(before) == 2)
            Add(FactKey(c, LowestValue(net_ ? now : before & ~Bit(v)), true), k);
        for (const int h : graph_.housesOf[static_cast<std::size_t>(c)]) {
            const House& house = graph_.houses[static_cast<std::size_t>(h)];
            if (!house.full)
                continue;
            int places = 0;
            int other = -1;
            bool placed = false;
            for (const int d : house.cells) {
                placed = placed || ValueAt(d) == v;
                if (d != c && ((net_ ? MaskOf(d) : base_.masks[static_cast<std::size_t>(d)]) & Bit(v)) != 0) {
                    ++places;
                    other = d;
                }
            }
            if (placed)
                continue;
            if (net_ && places == 0) {
                conflict_ = {k};
                why_ = "no cell of " + HouseName(graph_, h) + " could hold " + std::to_string(v);
                return;
            }
            if (places == 1)
                Add(FactKey(other, v, true), k);
        }
    }

    const LogicGraph& graph_;
    const CandidateState& base_;
    bool net_;
    std::unordered_map<int, Mask> masks_;
    std::unordered_map<int, int> values_;
    std::unordered_map<Key, Key> parent_;
    std::vector<Key> queue_;
    std::vector<Key> conflict_;
    std::string why_;
};

std::string FactWords(const LogicGraph& graph, Key k)
{
    return std::to_string(ValueOf(k)) + " at " + CellName(graph, CellOf(k));
}

// Adds a branch's path as the next branch of the links.
void AppendBranch(std::vector<StepLink>& links, std::vector<StepLink> path)
{
    const int branch = links.empty() ? 0 : links.back().branch + 1;
    for (StepLink& l : path)
        l.branch = branch;
    links.insert(links.end(), path.begin(), path.end());
}

LogicStep Finish(const char* technique, std::vector<int> houses, std::vector<int> cells,
                 std::vector<StepLink> links)
{
    LogicStep step{technique, std::move(houses), {}, std::move(links), {}, {}, {}};
    for (const StepLink& l : step.links)
        cells.push_back(l.cell);
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    step.cells = std::move(cells);
    return step;
}

// Every premise's branch, followed once per search.
class Branches
{
public:
    Branches(const LogicGraph& graph, const CandidateState& state, bool net)
        : graph_(graph), state_(state), net_(net)
    {}
    const Branch& Of(Key premise)
    {
        auto it = branches_.find(premise);
        if (it == branches_.end()) {
            it = branches_.emplace(premise, Branch(graph_, state_, net_)).first;
            it->second.Run(premise);
        }
        return it->second;
    }

private:
    const LogicGraph& graph_;
    const CandidateState& state_;
    bool net_;
    std::unordered_map<Key, Branch> branches_;
};

// A premise that clashes with itself is false.
Found Contradiction(const LogicGraph& graph, const CandidateState& state, Branches& all,
                    const char* technique)
{
    for (int c = 0; c < graph.size(); ++c)
        for (Mask m = state.masks[static_cast<std::size_t>(c)]; m != 0; m &= m - 1) {
            const int v = LowestValue(m);
            const Branch& branch = all.Of(FactKey(c, v, true));
            if (branch.Conflict().empty())
                continue;
            std::vector<StepLink> links;
            for (const Key k : branch.Conflict())
                AppendBranch(links, branch.PathTo(k));
            LogicStep step = Finish(technique, {}, {c}, std::move(links));
            step.removed = {{c, v}};
            step.text = std::string(technique) + ": if " + std::to_string(v) + " were at " +
                        CellName(graph, c) + ", " + branch.Why() + ", so remove " + std::to_string(v) +
                        " from " + CellName(graph, c) + ".";
            return step;
        }
    return std::nullopt;
}

// What every premise of a set forces; premises that clash are left to Contradiction.
Found Common(const LogicGraph& graph, Branches& all, const char* technique, const std::vector<Key>& premises,
             const std::string& premiseWords, std::vector<int> houses)
{
    std::vector<const Branch*> branches;
    for (const Key p : premises) {
        branches.push_back(&all.Of(p));
        if (!branches.back()->Conflict().empty())
            return std::nullopt;
    }
    std::vector<Key> placed;
    std::vector<Key> removed;
    for (const Key k : branches.front()->Facts()) {
        if (std::find(premises.begin(), premises.end(), k) != premises.end() ||
            !std::all_of(branches.begin() + 1, branches.end(), [&](const Branch* b) { return b->Knows(k); }))
            continue;
        (On(k) ? placed : removed).push_back(k);
    }
    const std::vector<Key>& shown = placed.empty() ? removed : placed;
    if (shown.empty())
        return std::nullopt;
    std::vector<StepLink> links;
    for (const Branch* b : branches)
        AppendBranch(links, b->PathTo(shown.front()));
    std::vector<int> cells;
    for (const Key p : premises)
        cells.push_back(CellOf(p));
    LogicStep step = Finish(technique, std::move(houses), std::move(cells), std::move(links));
    std::vector<std::string> words;
    for (const Key k : shown) {
        (On(k) ? step.placed : step.removed).push_back({CellOf(k), ValueOf(k)});
        words.push_back(FactWords(graph, k));
    }
    step.text =
        std::string(technique) + ": " + premiseWords + ", " + ListWords(words) +
        (placed.empty() ? " is false" : " is true") + (words.size() > 1 ? " each" : "") + ", so " +
        (placed.empty() ? "remove " + RemovalWords(graph, step.removed) : "place " + ListWords(words)) + ".";
    return step;
}

Found Forcing(const LogicGraph& graph, const CandidateState& state, bool net)
{
    const char* technique = net ? "Forcing net" : "Forcing chain";
    Branches all(graph, state, net);
    if (Found step = Contradiction(graph, state, all, technique))
        return step;
    for (int c = 0; c < graph.size(); ++c) {
        const Mask m = state.masks[static_cast<std::size_t>(c)];
        if (CountValues(m) < 2)
            continue;
        std::vector<Key> premises;
        for (Mask r = m; r != 0; r &= r - 1)
            premises.push_back(FactKey(c, LowestValue(r), true));
        const std::string words = "whichever of " + ValueList(m) + " goes at " + CellName(graph, c);
        if (Found step = Common(graph, all, technique, premises, words, {}))
            return step;
    }
    for (std::size_t h = 0; h < graph.houses.size(); ++h) {
        const House& house = graph.houses[h];
        if (!house.full)
            continue;
        for (int v = 1; v <= graph.values[static_cast<std::size_t>(house.cells.front())]; ++v) {
            std::vector<Key> premises;
            for (const int c : house.cells)
                if (state.Has(c, v))
                    premises.push_back(FactKey(c, v, true));
            if (premises.size() < 2)
                continue;
            const std::string words =
                "wherever " + std::to_string(v) + " goes in " + HouseName(graph, static_cast<int>(h));
            if (Found step = Common(graph, all, technique, premises, words, {static_cast<int>(h)}))
                return step;
        }
    }
    return std::nullopt;
}

} // namespace

Found FindForcingChain(const LogicGraph& graph, const CandidateState& state)
{
    return Forcing(graph, state, false);
}

Found FindForcingNet(const LogicGraph& graph, const CandidateState& state)
{
    return Forcing(graph, state, true);
}

} // namespace quadrel::logic
