#include "logic/Ladder.h"

#include "logic/Finders.h"

#include <algorithm>
#include <string_view>

namespace quadrel::logic {

namespace {

template <int Size> Found NakedSubset(const LogicGraph& g, const CandidateState& s)
{
    return FindNakedSubset(g, s, Size);
}

template <int Size> Found HiddenSubset(const LogicGraph& g, const CandidateState& s)
{
    return FindHiddenSubset(g, s, Size);
}

template <int Size, FishForm Form> Found Fish(const LogicGraph& g, const CandidateState& s)
{
    return FindFish(g, s, Size, Form);
}

template <int Size> Found FinnedFish(const LogicGraph& g, const CandidateState& s, SharedWork& shared)
{
    return FindFinnedFish(g, s, Size, shared);
}

template <int Size> Found SashimiFish(const LogicGraph& g, const CandidateState& s, SharedWork& shared)
{
    return FindSashimiFish(g, s, Size, shared);
}

// Simplest first. The weights follow the rating's scale: singles 1-4, intersections 5,
// subsets 10-30, fish 30-60, single-digit patterns and wings 40-60, colouring 60, ... "Trial" 500.
constexpr TechniqueRow Rows[] = {
    {"Naked single", "singles", Level::Easy, 1, FindNakedSingle},
    {"Hidden single", "singles", Level::Easy, 2, FindHiddenSingle},
    {"Pointing", "intersections", Level::Medium, 5, FindPointing},
    {"Claiming", "intersections", Level::Medium, 5, FindClaiming},
    {"Region intersection", "intersections", Level::Medium, 5, FindRegionIntersection},
    {"Naked pair", "subsets", Level::Medium, 10, NakedSubset<2>},
    {"Hidden pair", "subsets", Level::Medium, 15, HiddenSubset<2>},
    {"Naked triple", "subsets", Level::Medium, 20, NakedSubset<3>},
    {"Hidden triple", "subsets", Level::Medium, 25, HiddenSubset<3>},
    {"Naked quad", "subsets", Level::Medium, 30, NakedSubset<4>},
    {"Hidden quad", "subsets", Level::Medium, 30, HiddenSubset<4>},
    {"X-Wing", "fish", Level::Hard, 30, Fish<2, FishForm::Basic>},
    {"Finned X-Wing", "fish", Level::Hard, 35, Fish<2, FishForm::Finned>, FinnedFish<2>},
    {"Sashimi X-Wing", "fish", Level::Hard, 35, Fish<2, FishForm::Sashimi>, SashimiFish<2>},
    {"Swordfish", "fish", Level::Hard, 40, Fish<3, FishForm::Basic>},
    {"Finned Swordfish", "fish", Level::Hard, 45, Fish<3, FishForm::Finned>, FinnedFish<3>},
    {"Sashimi Swordfish", "fish", Level::Hard, 45, Fish<3, FishForm::Sashimi>, SashimiFish<3>},
    {"Jellyfish", "fish", Level::Hard, 50, Fish<4, FishForm::Basic>},
    {"Finned Jellyfish", "fish", Level::Hard, 60, Fish<4, FishForm::Finned>, FinnedFish<4>},
    {"Sashimi Jellyfish", "fish", Level::Hard, 60, Fish<4, FishForm::Sashimi>, SashimiFish<4>},
    {"Skyscraper", "single-digit patterns", Level::Hard, 40, FindSkyscraper},
    {"Two-string kite", "single-digit patterns", Level::Hard, 40, FindTwoStringKite},
    {"Turbot fish", "single-digit patterns", Level::Hard, 45, FindTurbotFish},
    {"Empty rectangle", "single-digit patterns", Level::Hard, 45, FindEmptyRectangle},
    {"XY-Wing", "wings", Level::Hard, 50, FindXYWing},
    {"XYZ-Wing", "wings", Level::Hard, 55, FindXYZWing},
    {"W-Wing", "wings", Level::Hard, 55, FindWWing},
    {"Simple colouring", "colouring", Level::Hard, 60, FindSimpleColouring},
    {"Multi-colouring", "colouring", Level::Hard, 60, FindMultiColouring},
    {"Remote pair", "chains", Level::Expert, 70, FindRemotePair},
    {"X-Chain", "chains", Level::Expert, 75, FindXChain},
    {"XY-Chain", "chains", Level::Expert, 80, FindXYChain},
    {"AIC", "chains", Level::Expert, 100, FindAic},
    {"ALS-XZ", "sets", Level::Expert, 90, FindAlsXz, FindAlsXz},
    {"ALS-XY-Wing", "sets", Level::Expert, 90, FindAlsXyWing, FindAlsXyWing},
    {"Sue de Coq", "sets", Level::Expert, 90, FindSueDeCoq},
    {"Unique rectangle", "uniqueness", Level::Expert, 90, FindUniqueRectangle},
    {"BUG+1", "uniqueness", Level::Expert, 90, FindBugPlusOne},
    {"Forcing chain", "forcing", Level::Extreme, 150, FindForcingChain},
    {"Forcing net", "forcing", Level::Extreme, 150, FindForcingNet},
    {"Trial", "trial", Level::Beyond, 500, FindTrial},
};

} // namespace

const char* LevelName(Level level)
{
    static constexpr const char* names[] = {"easy", "medium", "hard", "expert", "extreme", "beyond"};
    return names[static_cast<int>(level)];
}

std::span<const TechniqueRow> Ladder()
{
    return Rows;
}

const TechniqueRow* FindTechnique(const std::string& name)
{
    for (const TechniqueRow& row : Rows)
        if (name == row.name)
            return &row;
    return nullptr;
}

std::optional<LogicStep> FindSimplestStep(const LogicGraph& graph, const CandidateState& state)
{
    return FindSimplestStep(graph, state, [] { return false; });
}

std::optional<LogicStep> FindSimplestStep(const LogicGraph& graph, const CandidateState& state,
                                          const std::function<bool()>& proveUnique)
{
    if (!graph.ok() || state.Solved() || !FindContradiction(graph, state).empty())
        return std::nullopt;
    const CandidateState* current = &state;
    std::optional<CandidateState> proved;
    bool asked = state.uniqueSolution;
    // Nothing shared depends on whether the solution is proved unique.
    SharedWork shared;
    for (const TechniqueRow& row : Rows) {
        if (std::string_view(row.family) == "uniqueness" && !current->uniqueSolution) {
            if (asked)
                continue; // without exactly one solution these find nothing
            asked = true;
            if (!proveUnique())
                continue;
            proved = state;
            proved->uniqueSolution = true;
            current = &*proved;
        }
        if (std::optional<LogicStep> step =
                row.findSharing ? row.findSharing(graph, *current, shared) : row.find(graph, *current))
            return step;
    }
    return std::nullopt;
}

std::optional<LogicStep> FindStepOf(const LogicGraph& graph, const CandidateState& state,
                                    const std::string& name)
{
    const TechniqueRow* row = FindTechnique(name);
    if (!row || !graph.ok() || state.Solved() || !FindContradiction(graph, state).empty())
        return std::nullopt;
    return row->find(graph, state);
}

void ApplyStep(const LogicGraph& graph, CandidateState& state, const LogicStep& step)
{
    for (const Candidate& p : step.placed)
        Place(graph, state, p.cell, p.value);
    for (const Candidate& r : step.removed)
        state.masks[static_cast<std::size_t>(r.cell)] &= ~Bit(r.value);
}

SolvedPath SolvePath(const LogicGraph& graph, CandidateState state)
{
    SolvedPath path;
    if (!graph.ok()) {
        path.end = PathEnd::Contradiction;
        path.contradiction = graph.cannot;
        return path;
    }
    for (;;) {
        if (path.contradiction = FindContradiction(graph, state); !path.contradiction.empty()) {
            path.end = PathEnd::Contradiction;
            return path;
        }
        if (state.Solved()) {
            path.end = PathEnd::Solved;
            return path;
        }
        std::optional<LogicStep> step = FindSimplestStep(graph, state);
        if (!step) {
            path.end = PathEnd::Stuck;
            return path;
        }
        ApplyStep(graph, state, *step);
        path.steps.push_back(std::move(*step));
    }
}

} // namespace quadrel::logic
