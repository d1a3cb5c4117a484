#include "gamerules/BoardGroups.h"

#include <algorithm>

namespace quadrel {

namespace {

// A copy's value joins its physical cell's: -1 once two copies disagree.
void JoinValue(int& cell, int value)
{
    if (value != 0 && cell != value && cell >= 0)
        cell = cell == 0 ? value : -1;
}

} // namespace

BoardGroups GroupBoards(const Layout& layout)
{
    BoardGroups groups;
    groups.groups = JoinedBoards(layout);
    groups.groupOf.resize(layout.Boards.size());
    for (std::size_t g = 0; g < groups.groups.size(); ++g)
        for (const int b : groups.groups[g].boards)
            groups.groupOf[static_cast<std::size_t>(b)] = static_cast<int>(g);
    return groups;
}

GroupSolutions::GroupSolutions(const Layout& layout, const BoardGroup& group, bool givensFromLocks)
    : boards_(group.boards),
      alone_(group.boards.size() == layout.Boards.size() ? std::nullopt
                                                         : std::optional<Layout>(BoardsAlone(layout, group))),
      boardsLayout_(alone_ ? *alone_ : layout), cells_(puzzles::MapPuzzleCells(boardsLayout_)),
      refused_(!puzzles::Solver::Refusal(cells_).empty())
{
    shown_.assign(static_cast<std::size_t>(cells_.size()), 0);
    givens_ = shown_;
    for (std::size_t b = 0; b < boardsLayout_.Boards.size(); ++b) {
        const Board& board = boardsLayout_.Boards[b];
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                const auto c = static_cast<std::size_t>(cells_.CellAt(static_cast<int>(b), x, y));
                const int v = board.Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                JoinValue(shown_[c], v);
                if (!givensFromLocks ||
                    board.Locked[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] != 0)
                    JoinValue(givens_[c], v);
            }
    }
}

int GroupSolutions::ShownCount()
{
    if (!shownCount_)
        shownCount_ = givens_ == shown_ ? GivensCount() : Count(shown_, nullptr);
    return *shownCount_;
}

bool GroupSolutions::Filled() const
{
    return std::none_of(shown_.begin(), shown_.end(), [](int v) { return v <= 0; });
}

bool GroupSolutions::Empty() const
{
    return std::all_of(shown_.begin(), shown_.end(), [](int v) { return v == 0; });
}

int GroupSolutions::SolutionAt(const CellRef& cell) const
{
    const auto at = std::lower_bound(boards_.begin(), boards_.end(), cell.board);
    const int c = cells_.CellAt(static_cast<int>(at - boards_.begin()), cell.x, cell.y);
    return solution_[static_cast<std::size_t>(c)];
}

int GroupSolutions::GivensCount()
{
    if (!givensCount_)
        givensCount_ = Count(givens_, &solution_);
    return *givensCount_;
}

int GroupSolutions::Count(const std::vector<int>& values, std::vector<int>* solution)
{
    if (refused_)
        return -1;
    if (std::find(values.begin(), values.end(), -1) != values.end() ||
        !puzzles::FindConflict(cells_, values).empty())
        return 0;
    if (!solver_)
        solver_.emplace(cells_);
    // A hint must come at once: what the search cannot settle quickly stays unknown.
    puzzles::SearchLimits limits;
    limits.maxGuesses = 20000;
    const int count = solver_->Count(values, 2, solution, &limits);
    return limits.Stopped() ? -1 : count;
}

} // namespace quadrel
