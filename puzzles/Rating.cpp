/*
 * Rates a puzzle by how far up the technique ladder its solving path must climb. RatePuzzle first
 * has ExaminePuzzle count solutions up to two, so only puzzles with exactly one solution are
 * rated. A Rater then maps physical cells to the ladder graph's cells, and Run takes the first row
 * that finds a step, again and again, adding weights and keeping the hardest row. Describe turns
 * that walk into a Rating. Finishes walks the same rows in searchOrder_ instead: the rows up to
 * Medium, then AIC, then the rest.
 */
#include "puzzles/Rating.h"

#include "puzzles/Examine.h"

#include <algorithm>

namespace quadrel::puzzles {

namespace {

// Indexed by the Difficulty's integer value, which starts at Easy = 1, so slot 0 is an unused
// empty name and Invalid (7) reads "invalid".
constexpr const char* Names[] = {"", "easy", "medium", "hard", "expert", "extreme", "beyond", "invalid"};

} // namespace

const char* DifficultyName(Difficulty level)
{
    return Names[static_cast<int>(level)];
}

std::optional<Difficulty> ParseDifficulty(const std::string& word)
{
    // Only Easy..Extreme are accepted: "beyond" and "invalid" have names but parse to nothing.
    for (int i = static_cast<int>(Difficulty::Easy); i <= static_cast<int>(Difficulty::Extreme); ++i)
        if (word == Names[i])
            return static_cast<Difficulty>(i);
    return std::nullopt;
}

// A stored "hard" becomes Medium and "expert" becomes Hard. "easy" and "medium" pass through
// unchanged, while "any" and unknown words give nullopt.
std::optional<Difficulty> ParseStoredDifficulty(const std::string& word)
{
    // The old levels were parts of the help chain: singles, + subsets, + intersections, + fish.
    if (word == "hard")
        return Difficulty::Medium;
    if (word == "expert")
        return Difficulty::Hard;
    return ParseDifficulty(word);
}

Difficulty DifficultyOf(logic::Level level)
{
    // A Level whose integer value is n becomes the Difficulty with value n + 1.
    return static_cast<Difficulty>(static_cast<int>(level) + 1);
}

logic::Level LevelOf(Difficulty level)
{
    // Invalid is clamped to Beyond before the one is taken off, so both map to the same ladder
    // level.
    return static_cast<logic::Level>(std::min(static_cast<int>(level), static_cast<int>(Difficulty::Beyond)) -
                                     1);
}

int LastRowOf(Difficulty level)
{
    const std::span<const logic::TechniqueRow> rows = logic::Ladder();
    int last = -1;
    // Keeps the highest index whose level is within the bound. It stays -1 when no row qualifies.
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].level <= LevelOf(level))
            last = static_cast<int>(r);
    return last;
}

Difficulty Rater::Walk::level() const
{
    // A walk that needed no step, because the givens already filled the layout, rates as Easy.
    if (hardestRow < 0)
        return Difficulty::Easy;
    return DifficultyOf(logic::Ladder()[static_cast<std::size_t>(hardestRow)].level);
}

Rater::Rater(const Layout& layout) : graph_(logic::BuildGraph(layout))
{
    const PuzzleCells cells = MapPuzzleCells(layout);
    // Start skips cells whose graph index is negative, so such cells give the graph no value.
    graphCell_.resize(cells.places.size(), 0);
    for (std::size_t c = 0; c < cells.places.size(); ++c) {
        const CellRef& p = cells.places[c];
        graphCell_[c] = graph_.CellAt(p.board, p.x, p.y);
    }
    boards_ = static_cast<int>(layout.Boards.size());
    // Expert's last row, which Run uses as the cap once the forcing budget is spent.
    belowForcing_ = LastRowOf(Difficulty::Expert);
    // Chains (AIC) right after the subsets: one chain search costs less than the fish,
    // patterns and wings that would fail before it, and finds most of their steps.
    const std::span<const logic::TechniqueRow> rows = logic::Ladder();
    // When the ladder has no AIC row, chains is null and the order below is plain ladder order.
    // Otherwise the pointer difference is its row index.
    const logic::TechniqueRow* chains = logic::FindTechnique("AIC");
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].level <= logic::Level::Medium)
            searchOrder_.push_back(static_cast<int>(r));
    if (chains != nullptr)
        searchOrder_.push_back(static_cast<int>(chains - rows.data()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].level > logic::Level::Medium && &rows[r] != chains)
            searchOrder_.push_back(static_cast<int>(r));
}

logic::CandidateState Rater::Start(const std::vector<int>& values) const
{
    std::vector<int> start(static_cast<std::size_t>(graph_.size()), 0);
    for (std::size_t c = 0; c < values.size() && c < graphCell_.size(); ++c)
        if (graphCell_[c] >= 0)
            start[static_cast<std::size_t>(graphCell_[c])] = values[c];
    logic::CandidateState state = logic::StateFromValues(graph_, start);
    // Run and Finishes are only meant for puzzles whose single solution has already been
    // established.
    state.uniqueSolution = true;
    return state;
}

bool Rater::Finishes(logic::CandidateState& state, int lastRow, SearchLimits* limits,
                     int& forcingBudget) const
{
    if (!graph_.ok())
        return false;
    const std::span<const logic::TechniqueRow> rows = logic::Ladder();
    while (!state.Solved()) {
        // Spend(0) checks the deadline and cancel flags without counting any guesses.
        if (limits != nullptr && limits->Spend(0))
            return false;
        std::optional<logic::LogicStep> step;
        for (const int r : searchOrder_) {
            const logic::TechniqueRow& row = rows[static_cast<std::size_t>(r)];
            // A negative budget is never decremented, so it never reaches 0 and Extreme rows stay
            // open. With a budget of 2, two Extreme steps are taken and then those rows are
            // skipped.
            if (r > lastRow || (row.level == logic::Level::Extreme && forcingBudget == 0))
                continue;
            step = row.find(graph_, state);
            if (step) {
                if (row.level == logic::Level::Extreme && forcingBudget > 0)
                    --forcingBudget;
                break;
            }
        }
        if (!step)
            return false;
        logic::ApplyStep(graph_, state, *step);
    }
    return true;
}

Rater::Walk Rater::Run(const std::vector<int>& values, int lastRow, bool detail, SearchLimits* limits,
                       int forcingBudget) const
{
    Walk walk;
    if (!graph_.ok())
        return walk;
    logic::CandidateState state = Start(values);
    const std::span<const logic::TechniqueRow> rows = logic::Ladder();
    const int last = std::min(lastRow, static_cast<int>(rows.size()) - 1);
    if (detail) {
        walk.uses.assign(rows.size(), 0);
        walk.boards.assign(static_cast<std::size_t>(boards_), logic::Level::Easy);
        walk.boardTouched.assign(static_cast<std::size_t>(boards_), 0);
    }
    while (!state.Solved()) {
        if (limits != nullptr && limits->Spend(0))
            return walk;
        // With the budget spent, the forcing rows (and what follows them) are not searched.
        const int searched = forcingBudget == 0 ? std::min(last, belowForcing_) : last;
        std::optional<logic::LogicStep> step;
        int r = 0;
        // The loop's ++r runs once more after a successful find, which is why r is stepped back
        // afterwards.
        for (; r <= searched && !step; ++r)
            step = rows[static_cast<std::size_t>(r)].find(graph_, state);
        if (!step) {
            // Set only when rows were held back by the budget, so a stop here is laid to the
            // budget rather than to the ladder.
            walk.overBudget = searched < last;
            return walk;
        }
        --r;
        const logic::TechniqueRow& row = rows[static_cast<std::size_t>(r)];
        if (row.level == logic::Level::Extreme && forcingBudget > 0)
            --forcingBudget;
        walk.score += row.weight;
        walk.hardestRow = std::max(walk.hardestRow, r);
        if (detail) {
            ++walk.uses[static_cast<std::size_t>(r)];
            // A changed cell counts for every board that holds a copy of it.
            auto touch = [&](int cell) {
                for (const CellRef& copy : graph_.copies[static_cast<std::size_t>(cell)]) {
                    const auto b = static_cast<std::size_t>(copy.board);
                    walk.boards[b] = std::max(walk.boards[b], row.level);
                    walk.boardTouched[b] = 1;
                }
            };
            for (const logic::Candidate& p : step->placed)
                touch(p.cell);
            for (const logic::Candidate& p : step->removed)
                touch(p.cell);
        }
        logic::ApplyStep(graph_, state, *step);
    }
    walk.solved = true;
    return walk;
}

void Rater::Describe(const Walk& walk, Rating& rating) const
{
    const std::span<const logic::TechniqueRow> rows = logic::Ladder();
    rating.level = walk.level();
    rating.score = walk.score;
    rating.hardest = walk.hardestRow >= 0 ? rows[static_cast<std::size_t>(walk.hardestRow)].name : "";
    rating.steps.clear();
    for (std::size_t r = 0; r < walk.uses.size(); ++r)
        if (walk.uses[r] > 0)
            rating.steps.emplace_back(rows[r].name, walk.uses[r]);
    rating.boards.clear();
    for (std::size_t b = 0; b < walk.boards.size(); ++b)
        rating.boards.push_back(DifficultyOf(walk.boards[b]));
}

Rating RatePuzzle(const Layout& layout, SearchLimits* limits)
{
    Rating rating;
    if (layout.Boards.empty()) {
        rating.reason = "the layout has no boards";
        return rating;
    }
    // A limit of two is enough to tell "one" from "more than one".
    const Examination exam = ExaminePuzzle(layout, 2, limits);
    switch (exam.outcome) {
    case Examination::Outcome::Refused:
        rating.reason = exam.reason;
        return rating;
    case Examination::Outcome::Contradiction:
        rating.reason = "the givens contradict each other: " + exam.reason;
        return rating;
    case Examination::Outcome::Stopped:
        rating.stopped = true;
        rating.reason = "the search was stopped";
        return rating;
    case Examination::Outcome::Counted:
        break;
    }
    if (exam.count != 1) {
        rating.reason =
            exam.count == 0 ? "the puzzle has no solution" : "the puzzle has more than one solution";
        return rating;
    }
    const Rater rater(layout);
    const Rater::Walk walk = rater.Run(exam.givens.values, LastRowOf(Difficulty::Beyond), true, limits);
    // A stopped Run returns unsolved, so Stopped must be checked first to tell a cancel apart from
    // a real dead end.
    if (limits != nullptr && limits->Stopped()) {
        rating.stopped = true;
        rating.reason = "the search was stopped";
        return rating;
    }
    if (!walk.solved) {
        // "Trial" finishes every puzzle with one solution; only links the ladder cannot
        // follow end here.
        rating.reason = "the techniques cannot work on this layout";
        return rating;
    }
    rater.Describe(walk, rating);
    return rating;
}

} // namespace quadrel::puzzles
