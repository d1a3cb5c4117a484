#include "puzzles/Rating.h"

#include "puzzles/Examine.h"
#include "puzzles/Solver.h"

#include <algorithm>
#include <bit>

namespace quadrel::puzzles {

namespace {

constexpr const char* Names[] = {"", "easy", "medium", "hard", "expert", "beyond", "invalid"};

} // namespace

const char* DifficultyName(Difficulty level)
{
    return Names[static_cast<int>(level)];
}

std::optional<Difficulty> ParseDifficulty(const std::string& word)
{
    for (int i = 1; i <= TechniqueLevelCount; ++i)
        if (word == Names[i])
            return static_cast<Difficulty>(i);
    return std::nullopt;
}

TechniqueLevel TechniquesOf(Difficulty level)
{
    return static_cast<TechniqueLevel>(std::min(static_cast<int>(level), TechniqueLevelCount));
}

Rater::Rater(const Layout& layout, const PuzzleCells& cells, std::vector<int> solution)
    : work_(layout), cells_(cells), solution_(std::move(solution))
{
    work_.HelpMode = 0;
}

bool Rater::Solves(const std::vector<int>& givens, TechniqueLevel level,
                   std::array<StepCounts, TechniqueLevelCount>* counts)
{
    std::vector<int> values = givens;
    const int last = static_cast<int>(level);
    const std::size_t n = values.size();
    // Per part of the chain (0: plain elimination), the labels of each open cell; with
    // counting, also every label each part took away beyond the parts before it.
    std::vector<std::vector<Mask>> labels(counts != nullptr ? static_cast<std::size_t>(last) + 1 : 1,
                                          std::vector<Mask>(n, 0));
    std::vector<std::vector<Mask>> removed(counts != nullptr ? static_cast<std::size_t>(last) : 0,
                                           std::vector<Mask>(n, 0));
    auto readLabels = [&](std::vector<Mask>& into) {
        for (std::size_t c = 0; c < n; ++c) {
            const CellRef& p = cells_.places[c];
            Mask mask = 0;
            if (values[c] == 0)
                for (const std::int32_t v :
                     work_.Boards[static_cast<std::size_t>(p.board)]
                         .Candidates[static_cast<std::size_t>(p.x)][static_cast<std::size_t>(p.y)]
                         .List)
                    mask |= Mask{1} << (v - 1);
            into[c] = mask;
        }
    };
    auto single = [](Mask m) { return m != 0 && (m & (m - 1)) == 0; };
    for (;;) {
        WriteValues(cells_, values, false, work_);
        if (counts != nullptr) {
            Recompute(work_);
            readLabels(labels[0]);
            for (int k = 1; k < last; ++k) {
                RecomputeWithTechniques(work_, static_cast<TechniqueLevel>(k));
                readLabels(labels[static_cast<std::size_t>(k)]);
            }
        }
        RecomputeWithTechniques(work_, level);
        readLabels(labels.back());
        bool placed = false;
        for (std::size_t c = 0; c < n; ++c) {
            for (std::size_t k = 0; k < removed.size(); ++k)
                removed[k][c] |= labels[k][c] & ~labels[k + 1][c];
            if (!single(labels.back()[c]))
                continue;
            if (counts != nullptr) {
                std::size_t first = 0;
                while (!single(labels[first][c]))
                    ++first;
                ++(*counts)[std::max<std::size_t>(first, 1) - 1].placed;
            }
            const int v = std::countr_zero(labels.back()[c]) + 1;
            // Hidden singles in a region smaller than the symbol set may guess wrong.
            if (v != solution_[c])
                return false;
            values[c] = v;
            placed = true;
        }
        if (!placed) {
            for (std::size_t k = 0; k < removed.size(); ++k)
                for (const Mask m : removed[k])
                    (*counts)[k].removed += std::popcount(m);
            return values == solution_;
        }
    }
}

Difficulty Rater::Rate(const std::vector<int>& givens, std::array<StepCounts, TechniqueLevelCount>* counts)
{
    for (int level = 1; level <= TechniqueLevelCount; ++level)
        if (Solves(givens, static_cast<TechniqueLevel>(level))) {
            if (counts != nullptr)
                Solves(givens, static_cast<TechniqueLevel>(level), counts);
            return static_cast<Difficulty>(level);
        }
    if (counts != nullptr)
        Solves(givens, TechniqueLevel::Fish, counts);
    return Difficulty::Beyond;
}

Rating RatePuzzle(const Layout& layout, bool countSteps, SearchLimits* limits)
{
    Rating rating;
    if (layout.Boards.empty()) {
        rating.reason = "the layout has no boards";
        return rating;
    }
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
    Rater rater(layout, exam.cells, exam.solution);
    rating.level = rater.Rate(exam.givens.values, countSteps ? &rating.steps : nullptr);
    return rating;
}

} // namespace quadrel::puzzles
