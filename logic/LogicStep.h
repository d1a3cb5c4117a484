// One step of the ladder: what it found, what proves it, what it changes, and one sentence.
//
// Cells are the graph's physical cells; CellName turns one into "board 1, row 2, column 3"
// (its first copy), and every sentence names cells, lists and houses through the helpers
// below so that all techniques speak alike.
#pragma once

#include "logic/LogicGraph.h"

#include <string>
#include <vector>

namespace quadrel::logic {

struct Candidate
{
    int cell = 0;
    int value = 0;
    friend bool operator==(const Candidate&, const Candidate&) = default;
};

enum class LinkKind
{
    Strong, // if one end is false the other is true
    Weak,   // if one end is true the other is false
};

// One node of a chain as a step shows it: a candidate and the kind of link from it to the
// next node (the last node's kind is unused). A grouped node shows as one entry per cell.
struct StepLink
{
    int cell = 0;
    int value = 0;
    LinkKind next = LinkKind::Strong;
    int node = -1; // entries with one node number are the cells of one grouped node; -1: its own node
    // A forcing step follows several branches, each from its premise: a link joins two nodes of
    // one branch only, never the end of one branch to the start of the next.
    int branch = 0;
    friend bool operator==(const StepLink&, const StepLink&) = default;
};

struct LogicStep
{
    std::string technique;          // "Naked single", "X-Wing", ... as the ladder names it
    std::vector<int> houses;        // the houses that prove it (indices into LogicGraph::houses)
    std::vector<int> cells;         // the cells that prove it, ascending
    std::vector<StepLink> links;    // a chain's nodes in order; empty for other techniques
    std::vector<Candidate> placed;  // values it places
    std::vector<Candidate> removed; // candidates it removes
    std::string text;               // one plain sentence; boards, rows and columns from 1
};

// "board 1, row 2, column 3"
std::string CellName(const LogicGraph& graph, int cell);
// "row 2 of board 1", "box 5 of board 3", "region 4"
std::string HouseName(const LogicGraph& graph, int house);
// "a", "a and b", "a, b and c"
std::string ListWords(const std::vector<std::string>& words);
std::string CellList(const LogicGraph& graph, const std::vector<int>& cells);
// "3", "3 and 7", "1, 4 and 9"
std::string ValueList(Mask values);
// What the step removes, grouped by value: "5 from board 1, row 2, column 3 and ...; 7 from ..."
std::string RemovalWords(const LogicGraph& graph, const std::vector<Candidate>& removed);

} // namespace quadrel::logic
