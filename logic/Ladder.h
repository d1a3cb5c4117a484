// The ladder of human techniques, simplest first, as one ordered table.
//
// Each row names a technique (the name every step, the JSON output and the tests use), its
// family, its level and its weight in a puzzle's score, and its finder: a function that looks
// at a graph and a candidate state and returns the first step of that technique, or nothing.
// FindSimplestStep walks the table from the top and returns the first step any row finds;
// SolvePath applies steps one after another until the puzzle is solved or nothing is found.
//
// To add a technique: write its finder in its family's file (Singles.cpp, Intersections.cpp,
// Subsets.cpp, Fish.cpp, Trial.cpp, and for the families to come SingleDigit.cpp, Wings.cpp,
// Colouring.cpp, Chains.cpp, Sets.cpp, Uniqueness.cpp, Forcing.cpp), declare it in
// logic/Finders.h, and add one row to the table in Ladder.cpp where its difficulty puts it.
// "Trial" stays last: it always finds a step on a puzzle with exactly one solution. A finder
// must be sound: given a state that keeps the solution, its step keeps it too. Chains share
// the nodes and links of logic/ChainNodes.h.
#pragma once

#include "logic/CandidateState.h"
#include "logic/LogicGraph.h"
#include "logic/LogicStep.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quadrel::logic {

enum class Level
{
    Easy,    // singles
    Medium,  // intersections, subsets
    Hard,    // fish, single-digit patterns, wings, colouring
    Expert,  // chains, sets, uniqueness
    Extreme, // forcing chains and nets
    Beyond,  // needs "Trial"
};

const char* LevelName(Level level); // "easy" ... "beyond"

using Finder = std::optional<LogicStep> (*)(const LogicGraph& graph, const CandidateState& state);

// What finders work out about one candidate state and share (logic/Finders.h).
struct SharedWork;
using SharingFinder = std::optional<LogicStep> (*)(const LogicGraph& graph, const CandidateState& state,
                                                   SharedWork& shared);

struct TechniqueRow
{
    const char* name;
    const char* family;
    Level level;
    int weight; // added to a puzzle's score for each step
    Finder find;
    // The same finder reusing what earlier rows worked out on the same state; FindSimplestStep
    // prefers it.
    SharingFinder findSharing = nullptr;
};

std::span<const TechniqueRow> Ladder();
// The row of a technique name, or null.
const TechniqueRow* FindTechnique(const std::string& name);

// The first step of the simplest technique that finds one; nothing when the state is solved,
// contradicts itself or no technique applies.
std::optional<LogicStep> FindSimplestStep(const LogicGraph& graph, const CandidateState& state);

// The same where the caller has not counted the solutions yet: when the walk reaches the
// first technique that needs exactly one solution and the state does not say so, it asks
// proveUnique once, and those techniques run only when it answers true. A step of a simpler
// technique never waits on the count.
std::optional<LogicStep> FindSimplestStep(const LogicGraph& graph, const CandidateState& state,
                                          const std::function<bool()>& proveUnique);

// The first step of one technique, or nothing (also for an unknown name).
std::optional<LogicStep> FindStepOf(const LogicGraph& graph, const CandidateState& state,
                                    const std::string& name);

// Places the step's values and removes its candidates.
void ApplyStep(const LogicGraph& graph, CandidateState& state, const LogicStep& step);

enum class PathEnd
{
    Solved,
    Stuck,         // no technique applies (only without exactly one solution)
    Contradiction, // the state contradicts itself
};

struct SolvedPath
{
    std::vector<LogicStep> steps;
    PathEnd end = PathEnd::Stuck;
    std::string contradiction; // in plain words, when end is Contradiction
};

// Every step in order from state until it is solved, stuck or contradicts itself.
SolvedPath SolvePath(const LogicGraph& graph, CandidateState state);

} // namespace quadrel::logic
