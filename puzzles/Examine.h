// The first look every program takes at a puzzle before it solves, rates or judges it:
// whether the search takes the layout on, whether the givens agree with each other, and
// how many solutions they allow.
#pragma once

#include "model/LayoutModel.h"
#include "puzzles/PuzzleCells.h"
#include "puzzles/Solver.h"

#include <string>
#include <vector>

namespace quadrel::puzzles {

struct Examination
{
    enum class Outcome
    {
        Counted,
        Refused,       // too large for the search; reason says why
        Contradiction, // the givens break a rule already; reason names it
        Stopped,       // the limits stopped the count; count means nothing
    };
    Outcome outcome = Outcome::Counted;
    std::string reason;
    PuzzleCells cells;
    Givens givens;
    std::vector<int> solution; // one value per physical cell: the first solution found, if any
    int count = 0;             // solutions of the givens, counted no further than the limit
};

// Reads the givens (the locked values, else every filled one) and counts their solutions up
// to limit, under limits when given.
Examination ExaminePuzzle(const Layout& layout, int limit, SearchLimits* limits = nullptr);

} // namespace quadrel::puzzles
