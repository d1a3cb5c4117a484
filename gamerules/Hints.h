// Hints: the steps of the technique chain that the player does not see yet and, where the
// chain has nothing, the next step of the logic ladder; and a step performed as the player
// would perform it by hand.
#pragma once

#include "engine/Engine.h"
#include "model/LayoutModel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quadrel {

namespace logic {
struct LogicGraph;
struct LogicStep;
} // namespace logic

// One node of a chain the hint shows: a candidate on one copy of its cell (a shared cell has
// a node on every board that shows it) and whether the link to the next node is strong.
struct HintLink
{
    CellRef cell;
    int value = 0;
    bool strong = false;
    int node = 0;   // the chain's node this copy belongs to: copies and a grouped node's cells share it
    int branch = 0; // a forcing step's branch: links join nodes of one branch only
    friend bool operator==(const HintLink&, const HintLink&) = default;
};

struct Hint
{
    ExplainedStep step;          // what the Hint panel shows and Apply Hint performs
    std::string technique;       // "Naked single", "X-Wing", "Trial", ...
    std::vector<HintLink> links; // a chain's nodes in order; empty for other techniques
};

// What is wrong first: a value twice in one unit ("Conflict"), then an entry that differs
// from the one solution of its boards' givens ("Wrong entry", applied by clearing it), where
// those boards have exactly one. Otherwise, group by group of joined boards (JoinedBoards):
// the chain's steps on the group, in its order, that the screen does not show (a value to
// place, a contradiction and, while labels or help are shown, the removal of a label the
// screen still shows: left by help mode and not struck out by the player); where there is
// none, the ladder's simplest step on the state the screen shows (none on a group nobody has
// begun, no value and no struck label, that allows more than one solution). With limit, at most that many:
// only the groups they need are explained and solved, each only as far as they need.
std::vector<Hint> FindHints(const Layout& layout, std::size_t limit = SIZE_MAX);

// FindHints and, when it finds none, NoHintMessage, from one search.
struct HintSearch
{
    std::vector<Hint> hints;
    std::string noHint; // when hints is empty
};
HintSearch SearchHints(const Layout& layout, std::size_t limit = SIZE_MAX);
std::vector<ExplainedStep> HintSteps(const Layout& layout,
                                     std::size_t limit = SIZE_MAX); // the steps of FindHints

// Why there is no hint, in plain words: the boards are filled, the state contradicts itself,
// or the puzzle has more than one solution from here.
std::string NoHintMessage(const Layout& layout);

// The chain's steps from the values (as ExplainSteps) and then the ladder's until the boards
// are filled or nothing is found.
std::vector<Hint> AllHints(const Layout& layout);

// The first step of the ladder's technique name on the state the screen shows, if it has one
// now; none for a name the ladder does not know.
std::vector<Hint> HintsOfTechnique(const Layout& layout, const std::string& technique);

// The cells a hint shows as its reason: the cells that prove the step and, for a hidden
// single or a contradiction, which are about a whole unit, every cell of that unit.
std::vector<CellRef> ReasonCells(const Layout& layout, const ExplainedStep& step);

// The cells a hint changes: a single's cell or where labels go; a conflict's two cells.
std::vector<CellRef> ChangedCells(const ExplainedStep& step);

// A step of the ladder as the hints show it, on a state the caller built.
Hint LadderHint(const logic::LogicGraph& graph, const logic::LogicStep& step);

// Performs a step as the player would: a single's value entered, or else the removed labels
// struck out on the cell and on every shared copy. True when the game changed.
bool ApplyStep(Layout& layout, const ExplainedStep& step);

} // namespace quadrel
