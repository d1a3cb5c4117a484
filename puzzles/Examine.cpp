/*
 * Runs three checks in order and stops at the first that fails: the solver's refusal of the
 * layout, givens that conflict, then a count of the solutions up to limit, which the search limits
 * may cut short.
 */
#include "puzzles/Examine.h"

namespace quadrel::puzzles {

Examination ExaminePuzzle(const Layout& layout, int limit, SearchLimits* limits)
{
    Examination e;
    e.cells = MapPuzzleCells(layout);
    e.reason = Solver::Refusal(e.cells);
    if (!e.reason.empty()) {
        e.outcome = Examination::Outcome::Refused;
        return e;
    }
    e.givens = ReadGivens(e.cells, layout);
    if (!e.givens.conflict.empty()) {
        e.outcome = Examination::Outcome::Contradiction;
        e.reason = e.givens.conflict;
        return e;
    }
    e.count = Solver(e.cells).Count(e.givens.values, limit, &e.solution, limits);
    if (limits != nullptr && limits->Stopped())
        e.outcome = Examination::Outcome::Stopped;
    return e;
}

} // namespace quadrel::puzzles
