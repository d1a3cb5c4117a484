#include "tests/support/BruteForce.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <random>

namespace quadrel::reference {

namespace {

// Depth-first search over the empty cells, fewest options first, with one bitmask of
// used values per unit.
class Search
{
public:
    Search(const CellGraph& graph, std::vector<int> values) : graph_(graph), values_(std::move(values))
    {
        used_.assign(graph.units.size(), 0);
        for (std::size_t c = 0; c < values_.size(); ++c)
            if (values_[c] != 0 && !Place(static_cast<int>(c), values_[c]))
                consistent_ = false;
    }

    bool consistent() const { return consistent_; }

    // Runs until limit solutions were seen, or maxSteps placements were tried.
    int Run(int limit, std::vector<int>* first, std::mt19937* rng, long maxSteps)
    {
        limit_ = limit;
        first_ = first;
        rng_ = rng;
        stepsLeft_ = maxSteps;
        if (consistent_)
            Solve();
        return found_;
    }

    bool gaveUp() const { return stepsLeft_ < 0; }

private:
    std::uint32_t Options(int cell) const
    {
        std::uint32_t mask = ((1u << graph_.symbols[static_cast<std::size_t>(cell)]) - 1u) << 1;
        for (const int u : graph_.unitsOf[static_cast<std::size_t>(cell)])
            mask &= ~used_[static_cast<std::size_t>(u)];
        return mask;
    }

    bool Place(int cell, int v)
    {
        const std::uint32_t bit = 1u << v;
        bool fits = v >= 1 && v <= graph_.symbols[static_cast<std::size_t>(cell)];
        for (const int u : graph_.unitsOf[static_cast<std::size_t>(cell)]) {
            fits = fits && (used_[static_cast<std::size_t>(u)] & bit) == 0;
            used_[static_cast<std::size_t>(u)] |= bit;
        }
        values_[static_cast<std::size_t>(cell)] = v;
        return fits;
    }

    void Unplace(int cell, int v)
    {
        for (const int u : graph_.unitsOf[static_cast<std::size_t>(cell)])
            used_[static_cast<std::size_t>(u)] &= ~(1u << v);
        values_[static_cast<std::size_t>(cell)] = 0;
    }

    // True when the search should stop.
    bool Solve()
    {
        int best = -1;
        int bestCount = 99;
        std::uint32_t bestMask = 0;
        for (std::size_t c = 0; c < values_.size() && bestCount > 1; ++c) {
            if (values_[c] != 0)
                continue;
            const std::uint32_t mask = Options(static_cast<int>(c));
            const int count = std::popcount(mask);
            if (count < bestCount) {
                best = static_cast<int>(c);
                bestCount = count;
                bestMask = mask;
            }
            if (count == 0)
                return false;
        }
        if (best < 0) {
            if (++found_ == 1 && first_ != nullptr)
                *first_ = values_;
            return found_ >= limit_;
        }
        std::vector<int> order;
        for (int v = 1; v < 32; ++v)
            if ((bestMask & (1u << v)) != 0)
                order.push_back(v);
        if (rng_ != nullptr)
            StableShuffle(order, *rng_);
        for (const int v : order) {
            if (--stepsLeft_ < 0)
                return true;
            Place(best, v);
            const bool stop = Solve();
            Unplace(best, v);
            if (stop)
                return true;
        }
        return false;
    }

    const CellGraph& graph_;
    std::vector<int> values_;
    std::vector<std::uint32_t> used_;
    bool consistent_ = true;
    int limit_ = 1;
    int found_ = 0;
    std::vector<int>* first_ = nullptr;
    std::mt19937* rng_ = nullptr;
    long stepsLeft_ = 0;
};

} // namespace

CellGraph MakeCellGraph(const Layout& layout)
{
    puzzles::PuzzleCells cells = puzzles::MapPuzzleCells(layout);
    CellGraph graph;
    graph.places = std::move(cells.places);
    graph.cellIndex = std::move(cells.cellIndex);
    graph.symbols = std::move(cells.symbols);
    for (const puzzles::CellGroup& group : cells.groups) {
        const std::span<const int> members = cells.Cells(group);
        graph.units.emplace_back(members.begin(), members.end());
    }
    graph.unitsOf.resize(graph.places.size());
    for (std::size_t u = 0; u < graph.units.size(); ++u)
        for (const int c : graph.units[u])
            graph.unitsOf[static_cast<std::size_t>(c)].push_back(static_cast<int>(u));
    return graph;
}

std::vector<int> ReadValues(const CellGraph& graph, const Layout& layout)
{
    std::vector<int> values;
    for (const CellRef& p : graph.places)
        values.push_back(layout.Boards[static_cast<std::size_t>(p.board)]
                             .Values[static_cast<std::size_t>(p.x)][static_cast<std::size_t>(p.y)]);
    return values;
}

void WriteGivens(const CellGraph& graph, const std::vector<int>& values, Layout& layout)
{
    for (std::size_t b = 0; b < layout.Boards.size(); ++b) {
        Board& board = layout.Boards[b];
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                const int v = values[static_cast<std::size_t>(
                    graph.cellIndex[b][static_cast<std::size_t>(x * board.CellsY + y)])];
                board.Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = v;
                board.Locked[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = v != 0 ? 1 : 0;
            }
    }
}

std::vector<int> PlaceSomeOfASolution(const CellGraph& graph, std::uint32_t seed, Layout& layout)
{
    const std::vector<int> solution = RandomSolution(graph, seed);
    std::mt19937 rng(seed);
    std::vector<int> givens(solution.size(), 0);
    for (std::size_t c = 0; c < solution.size(); ++c)
        if (rng() % 3 == 0)
            givens[c] = solution[c];
    WriteGivens(graph, givens, layout);
    return solution;
}

int CountSolutions(const CellGraph& graph, const std::vector<int>& values, int limit,
                   std::vector<int>* solution)
{
    Search search(graph, values);
    return search.Run(limit, solution, nullptr, 1L << 40);
}

std::vector<int> RandomSolution(const CellGraph& graph, std::uint32_t seed, long maxSteps)
{
    std::mt19937 rng(seed);
    Search search(graph, std::vector<int>(graph.places.size(), 0));
    std::vector<int> solution;
    if (search.Run(1, &solution, &rng, maxSteps) != 1)
        solution.clear();
    return solution;
}

std::vector<int> MinimalPuzzle(const CellGraph& graph, const std::vector<int>& solution, std::uint32_t seed,
                               long maxSteps)
{
    std::mt19937 rng(seed);
    std::vector<int> order(solution.size());
    std::iota(order.begin(), order.end(), 0);
    StableShuffle(order, rng);
    std::vector<int> puzzle = solution;
    for (const int c : order) {
        const int kept = puzzle[static_cast<std::size_t>(c)];
        puzzle[static_cast<std::size_t>(c)] = 0;
        // A search that runs long keeps the given: uniqueness must be proved in full.
        Search search(graph, puzzle);
        if (search.Run(2, nullptr, nullptr, maxSteps) != 1 || search.gaveUp())
            puzzle[static_cast<std::size_t>(c)] = kept;
    }
    return puzzle;
}

} // namespace quadrel::reference
