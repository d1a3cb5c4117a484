// Layouts, solutions and value states for the cross-check of the engine against the
// reference recompute. Everything is derived from fixed seeds, so a failure repeats.
#pragma once

#include "model/LayoutModel.h"
#include "tests/support/BruteForce.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace quadrel::reference {

struct Scenario
{
    std::string name;
    Layout layout; // values as the states start from (empty, or the file's givens)
    reference::CellGraph graph;
    // Per physical cell of graph, every cell that holds it: linked boards each hold a copy.
    std::vector<std::vector<CellRef>> copies;
    std::vector<int> solution; // per physical cell; empty when none was found
};

// Built-in layouts: single boards of both sizes, Samurai, a chain, jigsaws, layouts with
// regions across boards, with and without standard boxes.
std::vector<Scenario> BuiltInScenarios();

// Layouts of a hundred boards and more: a chain, separate jigsaw boards, and a chain with
// regions joining neighbouring boards.
std::vector<Scenario> LargeScenarios();

// The layouts in a folder of .qd2 files, each with a solution of its givens. Files that
// cannot be read are returned by name in failures.
std::vector<Scenario> FileScenarios(const std::string& folder, std::vector<std::string>& failures);

// Writes value into every copy of a physical cell.
void SetPhysical(Layout& layout, const Scenario& scenario, int cell, int value);

// A value state: starting from the scenario's values, each open cell is filled with
// probability density, with the solution's value or, with probability wrongRate, any
// value (so duplicates and dead ends occur).
void FillRandomly(Layout& layout, const Scenario& scenario, std::mt19937& rng, double density,
                  double wrongRate);

// Every board's values as text, one line per row, for failure messages.
std::string DescribeValues(const Layout& layout);

} // namespace quadrel::reference
