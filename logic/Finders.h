// The finders of the ladder's techniques, one family a file; Ladder.cpp orders them.
#pragma once

#include "logic/CandidateState.h"
#include "logic/LogicGraph.h"
#include "logic/LogicStep.h"

#include <memory>
#include <optional>
#include <vector>

namespace quadrel::logic {

using Found = std::optional<LogicStep>;

// Calls visit with every choice of size items of pool, in order, until it returns a step.
template <class Visit> Found ForEachChoice(const std::vector<int>& pool, int size, Visit&& visit)
{
    const int n = static_cast<int>(pool.size());
    if (size > n)
        return std::nullopt;
    std::vector<int> pick(static_cast<std::size_t>(size));
    std::vector<int> at(static_cast<std::size_t>(size));
    for (int k = 0; k < size; ++k)
        at[static_cast<std::size_t>(k)] = k;
    while (size <= n) {
        for (int k = 0; k < size; ++k)
            pick[static_cast<std::size_t>(k)] =
                pool[static_cast<std::size_t>(at[static_cast<std::size_t>(k)])];
        if (Found step = visit(pick))
            return step;
        int k = size - 1;
        while (k >= 0 && at[static_cast<std::size_t>(k)] == n - size + k)
            --k;
        if (k < 0)
            break;
        ++at[static_cast<std::size_t>(k)];
        for (int j = k + 1; j < size; ++j)
            at[static_cast<std::size_t>(j)] = at[static_cast<std::size_t>(j - 1)] + 1;
    }
    return std::nullopt;
}

struct AlsIndex; // Sets.cpp
struct AlsIndexFree
{
    void operator()(AlsIndex* index) const;
};

// Built on first use while one walk down the ladder looks at one state, so that finders of the
// same state do not repeat it. Nothing in it depends on whether the state has one solution.
struct SharedWork
{
    std::unique_ptr<AlsIndex, AlsIndexFree> sets;
    // Per fish size from 2: the first sashimi fish met while looking for a finned one, once a
    // look found no finned fish (so it went through every choice the sashimi look would).
    std::optional<Found> sashimi[3];
};

// Singles.cpp
Found FindNakedSingle(const LogicGraph& graph, const CandidateState& state);
Found FindHiddenSingle(const LogicGraph& graph, const CandidateState& state);

// Intersections.cpp: one value confined to where two houses cross.
Found FindPointing(const LogicGraph& graph, const CandidateState& state);
Found FindClaiming(const LogicGraph& graph, const CandidateState& state);
Found FindRegionIntersection(const LogicGraph& graph, const CandidateState& state);

// Subsets.cpp: size is 2, 3 or 4.
Found FindNakedSubset(const LogicGraph& graph, const CandidateState& state, int size);
Found FindHiddenSubset(const LogicGraph& graph, const CandidateState& state, int size);

// Fish.cpp: rows against columns of one board; size 2 X-Wing, 3 Swordfish, 4 Jellyfish.
enum class FishForm
{
    Basic,
    Finned,
    Sashimi,
};
Found FindFish(const LogicGraph& graph, const CandidateState& state, int size, FishForm form);
// Finned and sashimi fish of one size come from one look: the finned look keeps the sashimi.
Found FindFinnedFish(const LogicGraph& graph, const CandidateState& state, int size, SharedWork& shared);
Found FindSashimiFish(const LogicGraph& graph, const CandidateState& state, int size, SharedWork& shared);

// SingleDigit.cpp: two conjugate pairs of one value joined by a weak link.
Found FindSkyscraper(const LogicGraph& graph, const CandidateState& state);
Found FindTwoStringKite(const LogicGraph& graph, const CandidateState& state);
Found FindTurbotFish(const LogicGraph& graph, const CandidateState& state);
Found FindEmptyRectangle(const LogicGraph& graph, const CandidateState& state);

// Wings.cpp
Found FindXYWing(const LogicGraph& graph, const CandidateState& state);
Found FindXYZWing(const LogicGraph& graph, const CandidateState& state);
Found FindWWing(const LogicGraph& graph, const CandidateState& state);

// Colouring.cpp
Found FindSimpleColouring(const LogicGraph& graph, const CandidateState& state);
Found FindMultiColouring(const LogicGraph& graph, const CandidateState& state);

// Sets.cpp: almost locked sets, and cells locked where two houses cross.
Found FindAlsXz(const LogicGraph& graph, const CandidateState& state);
Found FindAlsXyWing(const LogicGraph& graph, const CandidateState& state);
Found FindAlsXz(const LogicGraph& graph, const CandidateState& state, SharedWork& shared);
Found FindAlsXyWing(const LogicGraph& graph, const CandidateState& state, SharedWork& shared);
Found FindSueDeCoq(const LogicGraph& graph, const CandidateState& state);

// Uniqueness.cpp: only when the state says the puzzle has exactly one solution.
Found FindUniqueRectangle(const LogicGraph& graph, const CandidateState& state);
Found FindBugPlusOne(const LogicGraph& graph, const CandidateState& state);

// Chains.cpp: alternating inference chains, from the narrowest kind to any nodes and groups.
Found FindRemotePair(const LogicGraph& graph, const CandidateState& state);
Found FindXChain(const LogicGraph& graph, const CandidateState& state);
Found FindXYChain(const LogicGraph& graph, const CandidateState& state);
Found FindAic(const LogicGraph& graph, const CandidateState& state);

// Forcing.cpp: a premise followed by single links (chain) or by everything it builds up (net).
Found FindForcingChain(const LogicGraph& graph, const CandidateState& state);
Found FindForcingNet(const LogicGraph& graph, const CandidateState& state);

// Trial.cpp
Found FindTrial(const LogicGraph& graph, const CandidateState& state);

} // namespace quadrel::logic
