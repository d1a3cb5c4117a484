// The groups of boards that share cells or regions (JoinedBoards), and what the exact solver
// says of each: a hint on one group never waits for the others, and a group is solved only
// when a hint first needs it.
#pragma once

#include "model/LayoutModel.h"
#include "model/PhysicalCells.h"
#include "puzzles/PuzzleCells.h"
#include "puzzles/Solver.h"

#include <optional>
#include <vector>

namespace quadrel {

struct BoardGroups
{
    std::vector<BoardGroup> groups; // JoinedBoards
    std::vector<int> groupOf;       // per board
};

BoardGroups GroupBoards(const Layout& layout);

// The solutions of one group, counted up to two and only when first asked: from the values
// the screen shows (can the position still go more than one way?) and from the puzzle's
// givens (has the puzzle exactly one solution, and which is it?).
class GroupSolutions
{
public:
    GroupSolutions(const Layout& layout, const BoardGroup& group, bool givensFromLocks);

    // 0, 1 or 2 (for two or more) solutions of the values shown; -1 when the search could not
    // settle it quickly.
    int ShownCount();
    // Every cell of the group shows a value; none does.
    bool Filled() const;
    bool Empty() const;
    // The givens have exactly one solution.
    bool Unique() { return GivensCount() == 1; }
    // The value of a cell of the group in that one solution (after Unique()).
    int SolutionAt(const CellRef& cell) const;

private:
    int GivensCount();
    int Count(const std::vector<int>& values, std::vector<int>* solution);

    const std::vector<int>& boards_;
    std::optional<Layout> alone_; // the group's boards alone, numbered from 0, unless that is every board
    const Layout& boardsLayout_;  // alone_ or the whole layout
    puzzles::PuzzleCells cells_;
    bool refused_ = false;
    std::optional<puzzles::Solver> solver_;
    std::vector<int> shown_;  // per physical cell of the group
    std::vector<int> givens_; // the same, givens only
    std::vector<int> solution_;
    std::optional<int> shownCount_;
    std::optional<int> givensCount_;
};

} // namespace quadrel
