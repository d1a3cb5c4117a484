// Forcing chains and nets: assume a candidate true and follow what it forces.
//
// A forcing chain follows single links only: a true candidate makes its cell's other values
// and its peers' copies false; a false one makes true the other value of a bivalue cell or
// the other place of a value in a house where it had two. A forcing net also uses what the
// branch has built up: a cell left with one value, a house left with one place. Either way a
// premise that makes one candidate both true and false (or empties a cell or a house) is
// false; and what every value of a cell, or every place of a value in a house, forces is true.
#include "logic/Finders.h"
#include "logic/StrongLinks.h"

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

// The state a branch works on: the base state with what the branch has forced so far. One is
// shared by every branch of a search and set back after each, over the cells it touched.
struct Scratch
{
    std::vector<Mask> masks;
    std::vector<int> values;
    std::vector<Mask> knownOn; // per cell: the values the branch has made true
    std::vector<Mask> knownOff;
    std::vector<int> touched;
    // Where a bit per possible fact takes little room, each branch keeps its facts as bits too,
    // so that premises that force nothing in common are told apart at once.
    std::size_t factStride = 0;
    std::size_t factWords = 0;

    // For a chain, per full house and value (house * stride + value - 1): the two cells that
    // hold the value in the base state when it has exactly two, else -1.
    std::vector<std::pair<int, int>> pairs;
    int stride = 0;

    Scratch(const LogicGraph& graph, const CandidateState& base, bool net)
        : masks(base.masks), values(base.values), knownOn(base.masks.size(), 0),
          knownOff(base.masks.size(), 0)
    {
        factStride =
            graph.values.empty()
                ? 0
                : static_cast<std::size_t>(*std::max_element(graph.values.begin(), graph.values.end()));
        if (const std::size_t bits = base.masks.size() * factStride * 2; bits <= 8192)
            factWords = (bits + 63) / 64;
        if (net)
            return;
        const std::vector<StrongLinks> byValue = FindStrongLinks(graph, base);
        stride = static_cast<int>(byValue.size());
        pairs.assign(graph.houses.size() * byValue.size(), {-1, -1});
        for (std::size_t v = 1; v < byValue.size(); ++v)
            for (const StrongLink& link : byValue[v].links)
                pairs[static_cast<std::size_t>(link.house) * byValue.size() + v - 1] = {link.a, link.b};
    }
    // The other place of value in a full house that has exactly two, c being one; -1 otherwise.
    int OtherOfPair(int house, int value, int c) const
    {
        const std::pair<int, int>& pair =
            pairs[static_cast<std::size_t>(house) * static_cast<std::size_t>(stride) +
                  static_cast<std::size_t>(value - 1)];
        return pair.first == c ? pair.second : pair.second == c ? pair.first : -1;
    }
    void Reset(const CandidateState& base)
    {
        for (const int c : touched) {
            const auto at = static_cast<std::size_t>(c);
            masks[at] = base.masks[at];
            values[at] = base.values[at];
            knownOn[at] = knownOff[at] = 0;
        }
        touched.clear();
    }
};

// What one premise forces, over the base state.
class Branch
{
public:
    Branch(const LogicGraph& graph, const CandidateState& base, bool net)
        : graph_(graph), base_(base), net_(net)
    {}

    void Run(Key premise, Scratch& scratch)
    {
        scratch_ = &scratch;
        // A premise usually reaches a good part of the candidates: room for them at once.
        facts_.reserve(scratch.masks.size() * 2);
        from_.reserve(scratch.masks.size() * 2);
        Add(premise, -1);
        for (std::size_t q = 0; q < facts_.size() && conflict_.empty(); ++q)
            Process(q);
        scratch.Reset(base_);
        scratch_ = nullptr;
        if (scratch.factWords == 0)
            return;
        bits_.assign(scratch.factWords, 0);
        for (const Key k : facts_) {
            const std::size_t bit = (static_cast<std::size_t>(CellOf(k)) * scratch.factStride +
                                     static_cast<std::size_t>(ValueOf(k) - 1)) *
                                        2 +
                                    (On(k) ? 1 : 0);
            bits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }

    // Every fact, one bit each, on graphs small enough; empty otherwise.
    const std::vector<std::uint64_t>& Bits() const { return bits_; }

    const std::vector<Key>& Facts() const { return facts_; } // of a branch without a clash
    // The facts that clash, each shown by its path from the premise; empty when none.
    const std::vector<Key>& Conflict() const { return conflict_; }
    std::string Why() const { return why_; }

    std::vector<StepLink> PathTo(Key k) const
    {
        std::vector<StepLink> path;
        for (int i = IndexOf(k); i >= 0; i = from_[static_cast<std::size_t>(i)]) {
            const Key fact = facts_[static_cast<std::size_t>(i)];
            path.push_back({CellOf(fact), ValueOf(fact), On(fact) ? LinkKind::Weak : LinkKind::Strong});
        }
        std::reverse(path.begin(), path.end());
        return path;
    }

private:
    int IndexOf(Key k) const
    {
        const auto it = std::find(facts_.begin(), facts_.end(), k);
        return it == facts_.end() ? -1 : static_cast<int>(it - facts_.begin());
    }
    Mask& KnownSet(Key k) const
    {
        return (On(k) ? scratch_->knownOn : scratch_->knownOff)[static_cast<std::size_t>(CellOf(k))];
    }
    void Touch(int c) const { scratch_->touched.push_back(c); }

    void Add(Key k, int from)
    {
        if (!conflict_.empty() || (KnownSet(k) & Bit(ValueOf(k))) != 0)
            return;
        KnownSet(k) |= Bit(ValueOf(k));
        Touch(CellOf(k));
        facts_.push_back(k);
        from_.push_back(from);
        if ((KnownSet(k ^ 1) & Bit(ValueOf(k))) != 0) {
            conflict_ = {k, k ^ 1};
            why_ = std::to_string(ValueOf(k)) + " at " + CellName(graph_, CellOf(k)) +
                   " would be both true and false";
        }
    }

    void Process(std::size_t q)
    {
        const Key k = facts_[q];
        const int from = static_cast<int>(q);
        const int c = CellOf(k);
        const int v = ValueOf(k);
        std::vector<Mask>& masks = scratch_->masks;
        std::vector<int>& values = scratch_->values;
        const auto at = static_cast<std::size_t>(c);
        if (On(k)) {
            for (Mask m = masks[at] & ~Bit(v); m != 0; m &= m - 1)
                Add(FactKey(c, LowestValue(m), false), from);
            for (const int p : graph_.peers[at])
                if ((masks[static_cast<std::size_t>(p)] & Bit(v)) != 0)
                    Add(FactKey(p, v, false), from);
            values[at] = v;
            masks[at] = 0;
            return;
        }
        const Mask before = base_.masks[at];
        const Mask now = masks[at] &= ~Bit(v);
        if (values[at] != 0)
            return;
        if (net_ && now == 0) {
            conflict_ = {k};
            why_ = "no value would be left for " + CellName(graph_, c);
            return;
        }
        if (net_ ? CountValues(now) == 1 : CountValues(before) == 2)
            Add(FactKey(c, LowestValue(net_ ? now : before & ~Bit(v)), true), from);
        if (!net_) {
            // A chain's false candidate was a candidate of the base state, so where its house
            // had exactly two places for it the other one is true. A value the branch placed in
            // the house is that other place, or the house had more than two.
            for (const int h : graph_.housesOf[at])
                if (const int other = scratch_->OtherOfPair(h, v, c); other >= 0)
                    Add(FactKey(other, v, true), from);
            return;
        }
        for (const int h : graph_.housesOf[at]) {
            const House& house = graph_.houses[static_cast<std::size_t>(h)];
            if (!house.full)
                continue;
            int places = 0;
            int other = -1;
            bool placed = false;
            for (const int d : house.cells) {
                const auto dat = static_cast<std::size_t>(d);
                placed = placed || values[dat] == v;
                if (d != c && (masks[dat] & Bit(v)) != 0) {
                    ++places;
                    other = d;
                }
            }
            if (placed)
                continue;
            if (places == 0) {
                conflict_ = {k};
                why_ = "no cell of " + HouseName(graph_, h) + " could hold " + std::to_string(v);
                return;
            }
            if (places == 1)
                Add(FactKey(other, v, true), from);
        }
    }

    const LogicGraph& graph_;
    const CandidateState& base_;
    bool net_;
    Scratch* scratch_ = nullptr;
    std::vector<Key> facts_; // in the order they were found (a clashing one last)
    std::vector<int> from_;  // per fact: the one it follows from, -1 for the premise
    std::vector<Key> conflict_;
    std::string why_;
    std::vector<std::uint64_t> bits_;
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
        : graph_(graph), state_(state), net_(net), scratch_(graph, state, net)
    {}
    // The facts of the first branch that every other branch knows too, in the first one's order.
    std::vector<Key> Shared(const std::vector<const Branch*>& branches)
    {
        if (const std::vector<std::uint64_t>& bits = branches.front()->Bits(); !bits.empty()) {
            bool any = false;
            for (std::size_t w = 0; w < bits.size() && !any; ++w) {
                std::uint64_t both = bits[w];
                for (std::size_t b = 1; b < branches.size(); ++b)
                    both &= branches[b]->Bits()[w];
                any = both != 0;
            }
            if (!any)
                return {};
        }
        const auto bit = [](Key k) { return Bit(ValueOf(k)); };
        const auto at = [](Key k) { return static_cast<std::size_t>(CellOf(k)); };
        const auto known = [&](std::vector<Mask>& on, std::vector<Mask>& off, Key k) -> Mask& {
            return (On(k) ? on : off)[at(k)];
        };
        const std::vector<Key>& first = branches.front()->Facts();
        for (const Key k : first)
            known(sharedOn_, sharedOff_, k) |= bit(k);
        std::size_t left = first.size();
        for (std::size_t b = 1; b < branches.size() && left > 0; ++b) {
            for (const Key k : branches[b]->Facts())
                known(nextOn_, nextOff_, k) |= bit(k);
            for (const Key k : first)
                if ((known(nextOn_, nextOff_, k) & bit(k)) == 0 &&
                    (known(sharedOn_, sharedOff_, k) & bit(k)) != 0) {
                    known(sharedOn_, sharedOff_, k) &= ~bit(k);
                    --left;
                }
            for (const Key k : branches[b]->Facts())
                known(nextOn_, nextOff_, k) = 0;
        }
        std::vector<Key> shared;
        for (const Key k : first)
            if ((known(sharedOn_, sharedOff_, k) & bit(k)) != 0)
                shared.push_back(k);
        for (const Key k : first)
            known(sharedOn_, sharedOff_, k) = 0;
        return shared;
    }

    const Branch& Of(Key premise)
    {
        auto it = branches_.find(premise);
        if (it == branches_.end()) {
            it = branches_.emplace(premise, Branch(graph_, state_, net_)).first;
            it->second.Run(premise, scratch_);
        }
        return it->second;
    }

private:
    const LogicGraph& graph_;
    const CandidateState& state_;
    bool net_;
    Scratch scratch_;
    std::unordered_map<Key, Branch> branches_;
    // Per cell, for Shared: the values known true or false by every branch so far, and by the next.
    std::vector<Mask> sharedOn_ = std::vector<Mask>(state_.masks.size(), 0);
    std::vector<Mask> sharedOff_ = sharedOn_;
    std::vector<Mask> nextOn_ = sharedOn_;
    std::vector<Mask> nextOff_ = sharedOn_;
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
// house: the house of the premises, or -1 for a cell's. branches is room for the premises' branches.
template <class Words>
Found Common(const LogicGraph& graph, Branches& all, const char* technique, const std::vector<Key>& premises,
             const Words& premiseWords, int house, std::vector<const Branch*>& branches)
{
    branches.clear();
    for (const Key p : premises) {
        branches.push_back(&all.Of(p));
        if (!branches.back()->Conflict().empty())
            return std::nullopt;
    }
    std::vector<Key> placed;
    std::vector<Key> removed;
    for (const Key k : all.Shared(branches))
        if (std::find(premises.begin(), premises.end(), k) == premises.end())
            (On(k) ? placed : removed).push_back(k);
    const std::vector<Key>& shown = placed.empty() ? removed : placed;
    if (shown.empty())
        return std::nullopt;
    std::vector<StepLink> links;
    for (const Branch* b : branches)
        AppendBranch(links, b->PathTo(shown.front()));
    std::vector<int> cells;
    for (const Key p : premises)
        cells.push_back(CellOf(p));
    LogicStep step = Finish(technique, house < 0 ? std::vector<int>{} : std::vector<int>{house},
                            std::move(cells), std::move(links));
    std::vector<std::string> words;
    for (const Key k : shown) {
        (On(k) ? step.placed : step.removed).push_back({CellOf(k), ValueOf(k)});
        words.push_back(FactWords(graph, k));
    }
    step.text =
        std::string(technique) + ": " + premiseWords() + ", " + ListWords(words) +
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
    std::vector<Key> premises;
    std::vector<const Branch*> branches;
    for (int c = 0; c < graph.size(); ++c) {
        const Mask m = state.masks[static_cast<std::size_t>(c)];
        if (CountValues(m) < 2)
            continue;
        premises.clear();
        for (Mask r = m; r != 0; r &= r - 1)
            premises.push_back(FactKey(c, LowestValue(r), true));
        const auto words = [&] { return "whichever of " + ValueList(m) + " goes at " + CellName(graph, c); };
        if (Found step = Common(graph, all, technique, premises, words, -1, branches))
            return step;
    }
    for (std::size_t h = 0; h < graph.houses.size(); ++h) {
        const House& house = graph.houses[h];
        if (!house.full)
            continue;
        for (int v = 1; v <= graph.values[static_cast<std::size_t>(house.cells.front())]; ++v) {
            premises.clear();
            for (const int c : house.cells)
                if (state.Has(c, v))
                    premises.push_back(FactKey(c, v, true));
            if (premises.size() < 2)
                continue;
            const auto words = [&] {
                return "wherever " + std::to_string(v) + " goes in " + HouseName(graph, static_cast<int>(h));
            };
            if (Found step = Common(graph, all, technique, premises, words, static_cast<int>(h), branches))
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
