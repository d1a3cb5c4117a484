#include "logic/Finders.h"

#include <algorithm>

namespace quadrel::logic {

namespace {

// The cells and houses joined to one cell through houses: a value tried there cannot reach
// beyond them, so on a layout of many boards the search stays on the cell's own.
struct Component
{
    std::vector<int> cells;
    std::vector<int> houses;
};

Component ComponentOf(const LogicGraph& graph, int cell)
{
    Component comp;
    std::vector<char> seenCell(static_cast<std::size_t>(graph.size()), 0);
    std::vector<char> seenHouse(graph.houses.size(), 0);
    comp.cells.push_back(cell);
    seenCell[static_cast<std::size_t>(cell)] = 1;
    for (std::size_t i = 0; i < comp.cells.size(); ++i)
        for (const int h : graph.housesOf[static_cast<std::size_t>(comp.cells[i])]) {
            if (seenHouse[static_cast<std::size_t>(h)] != 0)
                continue;
            seenHouse[static_cast<std::size_t>(h)] = 1;
            comp.houses.push_back(h);
            for (const int c : graph.houses[static_cast<std::size_t>(h)].cells)
                if (seenCell[static_cast<std::size_t>(c)] == 0) {
                    seenCell[static_cast<std::size_t>(c)] = 1;
                    comp.cells.push_back(c);
                }
        }
    return comp;
}

// Fills every naked and hidden single of a component until none is left, looking again only at
// the cells and houses a placement touched: singles reach the same end in any order. False when
// the state contradicts itself on the way. One filler serves a whole search.
class SinglesFiller
{
public:
    explicit SinglesFiller(const LogicGraph& graph)
        : graph_(graph), cellMark_(static_cast<std::size_t>(graph.size()), 0),
          houseMark_(graph.houses.size(), 0)
    {}

    bool Fill(const Component& comp, CandidateState& state)
    {
        ++round_;
        cells_.clear();
        houses_.clear();
        for (const int c : comp.cells)
            QueueCell(c);
        for (const int h : comp.houses)
            QueueHouse(h);
        for (std::size_t nextCell = 0, nextHouse = 0;
             nextCell < cells_.size() || nextHouse < houses_.size();) {
            if (nextCell < cells_.size()) {
                const int c = cells_[nextCell++];
                cellMark_[At(c)] = 0;
                if (!CellHolds(state, c))
                    return false;
            } else {
                const int h = houses_[nextHouse++];
                houseMark_[At(h)] = 0;
                if (!HouseHolds(state, h))
                    return false;
            }
        }
        return true;
    }

private:
    static std::size_t At(int i) { return static_cast<std::size_t>(i); }

    void QueueCell(int c)
    {
        if (cellMark_[At(c)] != round_) {
            cellMark_[At(c)] = round_;
            cells_.push_back(c);
        }
    }
    void QueueHouse(int h)
    {
        if (houseMark_[At(h)] != round_) {
            houseMark_[At(h)] = round_;
            houses_.push_back(h);
        }
    }
    void Place(CandidateState& state, int c, int v)
    {
        state.values[At(c)] = v;
        state.masks[At(c)] = 0;
        for (const int h : graph_.housesOf[At(c)])
            QueueHouse(h);
        for (const int p : graph_.peers[At(c)])
            if ((state.masks[At(p)] & Bit(v)) != 0) {
                state.masks[At(p)] &= ~Bit(v);
                QueueCell(p);
                for (const int h : graph_.housesOf[At(p)])
                    QueueHouse(h);
            }
    }
    // A naked single is placed; an open cell without a value is a contradiction.
    bool CellHolds(CandidateState& state, int c)
    {
        if (state.values[At(c)] != 0)
            return true;
        const Mask m = state.masks[At(c)];
        if (m == 0)
            return false;
        if (CountValues(m) == 1)
            Place(state, c, LowestValue(m));
        return true;
    }
    // Hidden singles are placed; a value twice, or nowhere, is a contradiction.
    bool HouseHolds(CandidateState& state, int h)
    {
        const House& house = graph_.houses[At(h)];
        if (!house.full)
            return true;
        Mask once = 0;
        Mask more = 0;
        Mask placed = 0;
        for (const int c : house.cells) {
            const Mask m = state.masks[At(c)];
            const int v = state.values[At(c)];
            if (v != 0 && (placed & Bit(v)) != 0)
                return false;
            placed |= v != 0 ? Bit(v) : 0;
            more |= once & m;
            once = (once | m) & ~more;
        }
        if ((graph_.AllValues(house.cells.front()) & ~placed & ~(once | more)) != 0)
            return false;
        for (const int c : house.cells)
            if (const Mask m = state.masks[At(c)] & once & ~placed; m != 0) {
                if (CountValues(m) > 1)
                    return false; // one cell is the only place for two values
                Place(state, c, LowestValue(m));
                placed |= m;
            }
        return true;
    }

    const LogicGraph& graph_;
    std::vector<unsigned> cellMark_; // round_ while queued
    std::vector<unsigned> houseMark_;
    unsigned round_ = 0;
    std::vector<int> cells_;
    std::vector<int> houses_;
};

enum class Outcome
{
    Solution,
    None,
    Unknown, // the budget ran out
};

// Whether the state has a solution, by singles and then guesses in the cell with the fewest
// candidates; at most budget guesses.
Outcome Search(const LogicGraph& graph, const Component& comp, CandidateState state, long& budget,
               SinglesFiller& singles)
{
    if (!singles.Fill(comp, state))
        return Outcome::None;
    int best = -1;
    for (const int c : comp.cells)
        if (state.values[static_cast<std::size_t>(c)] == 0 &&
            (best < 0 || CountValues(state.masks[static_cast<std::size_t>(c)]) <
                             CountValues(state.masks[static_cast<std::size_t>(best)])))
            best = c;
    if (best < 0)
        return Outcome::Solution;
    bool unknown = false;
    for (Mask m = state.masks[static_cast<std::size_t>(best)]; m != 0; m &= m - 1) {
        if (--budget < 0)
            return Outcome::Unknown;
        CandidateState next = state;
        Place(graph, next, best, LowestValue(m));
        const Outcome outcome = Search(graph, comp, std::move(next), budget, singles);
        if (outcome == Outcome::Solution)
            return outcome;
        unknown = unknown || outcome == Outcome::Unknown;
    }
    return unknown ? Outcome::Unknown : Outcome::None;
}

// Open cells, those with the fewest candidates first: a wrong value there fails soonest.
std::vector<int> TrialOrder(const LogicGraph& graph, const CandidateState& state)
{
    std::vector<int> cells;
    for (int c = 0; c < graph.size(); ++c)
        if (state.values[static_cast<std::size_t>(c)] == 0)
            cells.push_back(c);
    std::stable_sort(cells.begin(), cells.end(), [&](int a, int b) {
        return CountValues(state.masks[static_cast<std::size_t>(a)]) <
               CountValues(state.masks[static_cast<std::size_t>(b)]);
    });
    return cells;
}

LogicStep TrialStep(const LogicGraph& graph, int cell, int value, const char* why)
{
    LogicStep step{"Trial", {}, {cell}, {}, {}, {{cell, value}}, {}};
    step.text = "Trial: with " + std::to_string(value) + " at " + CellName(graph, cell) + ", " + why +
                ", so remove " + std::to_string(value) + " from " + CellName(graph, cell) + ".";
    return step;
}

constexpr long SearchBudget = 200000; // guesses per tried value

} // namespace

// First a value whose singles alone end in a contradiction; then one that leaves no solution
// at all, found by a bounded search.
Found FindTrial(const LogicGraph& graph, const CandidateState& state)
{
    const std::vector<int> order = TrialOrder(graph, state);
    std::vector<int> componentOf(static_cast<std::size_t>(graph.size()), -1);
    std::vector<Component> components;
    for (const int c : order)
        if (componentOf[static_cast<std::size_t>(c)] < 0) {
            components.push_back(ComponentOf(graph, c));
            for (const int d : components.back().cells)
                componentOf[static_cast<std::size_t>(d)] = static_cast<int>(components.size()) - 1;
        }
    const auto comp = [&](int c) -> const Component& {
        return components[static_cast<std::size_t>(componentOf[static_cast<std::size_t>(c)])];
    };
    SinglesFiller singles(graph);
    CandidateState tried = state;
    for (const int c : order)
        for (Mask m = state.masks[static_cast<std::size_t>(c)]; m != 0; m &= m - 1) {
            tried.values = state.values;
            tried.masks = state.masks;
            Place(graph, tried, c, LowestValue(m));
            if (!singles.Fill(comp(c), tried))
                return TrialStep(graph, c, LowestValue(m), "the singles that follow lead to a contradiction");
        }
    for (const int c : order)
        for (Mask m = state.masks[static_cast<std::size_t>(c)]; m != 0; m &= m - 1) {
            tried.values = state.values;
            tried.masks = state.masks;
            Place(graph, tried, c, LowestValue(m));
            long budget = SearchBudget;
            if (Search(graph, comp(c), tried, budget, singles) == Outcome::None)
                return TrialStep(graph, c, LowestValue(m), "every way on leads to a contradiction");
        }
    return std::nullopt;
}

} // namespace quadrel::logic
