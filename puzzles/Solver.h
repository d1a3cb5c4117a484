// An exact solver for every layout: counts the solutions of a set of givens up to a limit
// and finds one, or draws a random complete solution.
//
// Each physical cell keeps a bit mask of the values it may still take. Placing a value
// takes it from every peer (naked singles follow at once), and a value that only one cell
// of a full group can take goes there (hidden singles); a value that a full group can only
// hold where it crosses another group leaves the rest of the other group. Only groups whose
// cells changed are looked at again. When that stalls, the search guesses in the open cell
// with the fewest values left, among those the one with the most open peers, in ascending
// value order. Open cells that no group joins any more (the corners of a Samurai once the
// shared boxes are filled) are counted apart and their counts multiplied, as are the
// components of the layout. Everything is deterministic: the same input gives the same
// answer and solution. A Solver is immutable after construction, so threads may share one.
#pragma once

#include "puzzles/PuzzleCells.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace quadrel::puzzles {

using Mask = std::uint32_t; // bit v - 1 for value v

// Bounds a long search and follows it: another thread may cancel it, it may stop at a time
// or after a number of guesses, and progress hears now and then how many guesses it made.
// Searches on several threads may share one.
class SearchLimits
{
public:
    using Clock = std::chrono::steady_clock;

    const std::atomic<bool>* cancel = nullptr;
    const std::atomic<bool>* abandon = nullptr; // a second flag: the answer is no longer wanted
    Clock::time_point deadline = Clock::time_point::max();
    long maxGuesses = std::numeric_limits<long>::max();
    std::function<void(long guesses)> progress; // from the searching thread, about twice a second
    // After each component a count has finished: how many of how many.
    std::function<void(int done, int total)> componentDone;

    // Called by a search after guesses more guesses; true once it must stop.
    bool Spend(long guesses);
    // Whether a search stopped early: its answer means nothing.
    bool Stopped() const { return stopped_.load(); }
    // Whether it stopped because the deadline passed.
    bool TimedOut() const { return timedOut_.load(); }
    long Guesses() const { return guesses_.load(); }

private:
    std::atomic<long> guesses_{0};
    std::atomic<bool> stopped_{false};
    std::atomic<bool> timedOut_{false};
    std::atomic<Clock::rep> lastReport_{0};
};

class Solver
{
public:
    // plainBoards false sends plain 9x9 boards through the general search too (for comparing
    // the two).
    explicit Solver(const PuzzleCells& cells, bool plainBoards = true);
    // The components look into the solver's own list of cells, which a move keeps.
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;
    Solver(Solver&&) noexcept = default;
    Solver& operator=(Solver&&) noexcept = default;

    int size() const { return cellCount_; }
    int componentCount() const { return static_cast<int>(components_.size()); }

    // Number of solutions that extend givens (one value per physical cell, 0 open), counting
    // no further than limit (at least 1). The first solution found goes to solution when
    // given and there is one. Givens that contradict each other have no solution.
    // With limits, the search may stop early (limits->Stopped()), and then answers 0.
    int Count(const std::vector<int>& givens, int limit, std::vector<int>* solution = nullptr,
              SearchLimits* limits = nullptr) const;

    // The same for one component alone, on local values: one per cell of the component,
    // in the order of Component::cells.
    int CountLocal(int component, const std::vector<int>& givens, int limit,
                   std::vector<int>* solution = nullptr, SearchLimits* limits = nullptr) const;

    // A random complete solution of one component (local values), values tried in an order
    // drawn from seed; false when the component has none, the search made more than
    // maxGuesses guesses or limits stopped it.
    bool RandomSolution(int component, std::uint64_t seed, long maxGuesses, std::vector<int>& solution,
                        SearchLimits* limits = nullptr) const;

    // Why the solver's tables for cells would not fit in the memory it allows itself, in
    // plain words; empty when they fit. Asked before constructing a Solver, which allocates
    // them.
    static std::string Refusal(const PuzzleCells& cells);

    // Whether placing naked and hidden singles alone fills the component from givens (local).
    bool SolvesBySingles(int component, const std::vector<int>& givens) const;

    // What the search needs to know of a component's groups, on local cells (indices into
    // Component::cells). Components with the same groups (the many boards of one layout,
    // say) share one.
    // Every list here grows with the cells and the groups' cells, never with their square,
    // so that a component of many boards fits.
    struct Tables
    {
        std::vector<Mask> allowed;       // per local cell
        std::vector<int> groupStart;     // groups of at least two cells, into groupCells
        std::vector<int> groupCells;     // local cells
        std::vector<Mask> groupFull;     // values the group's cells may take together
        std::vector<std::uint8_t> full;  // 1: the group has as many cells as values, so holds each
        std::vector<int> cellGroupStart; // per local cell, into cellGroups; one more entry at the end
        std::vector<int> cellGroups;     // the groups holding each cell
        struct GroupBits
        {
            int word = 0; // groups 64 * word .. 64 * word + 63
            std::uint64_t bits = 0;
        };
        // Per local cell its groups as bits, when each cell's groups fit in one word (a
        // single board, say); empty otherwise.
        std::vector<GroupBits> cellWords;
        // Per group the groups it crosses: they share two cells or more but not all of
        // either, and one of them is full. Left empty when finding them would take longer
        // than the search saves (many regions over the same cells).
        std::vector<int> groupCrossingStart; // per group, into groupCrossings; one more entry at the end
        std::vector<int> groupCrossings;
        bool impossible = false; // some group has more cells than values, or one cell twice
        bool allFull = true;     // every group holds each of its values
        bool plainBoard = false; // one 9x9 board alone: counted by CountPlainBoard
    };

    struct Component
    {
        std::span<const int> cells; // physical cells, ascending
        int tables = 0;             // index of its tables
        bool impossible = false;    // some group has more cells than values, or one cell twice
    };

    const Component& component(int k) const { return components_[static_cast<std::size_t>(k)]; }
    const Tables& tables(int k) const { return tables_[static_cast<std::size_t>(component(k).tables)]; }
    // Whether every group of the component holds each of its values (no smaller regions).
    bool AllGroupsFull(int k) const;

private:
    std::vector<int> cells_; // the components' cells, one after another
    std::vector<Component> components_;
    std::vector<Tables> tables_;
    int cellCount_ = 0; // physical cells
};

// Fills every cell of layout with its solution, from the givens (the locked values, or every
// value when none is locked); false with why in plain words when there is not exactly one.
bool SolveLayout(Layout& layout, std::string& why);

} // namespace quadrel::puzzles
