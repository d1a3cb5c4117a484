#include "puzzles/Generator.h"

#include "puzzles/Solver.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace quadrel::puzzles {

namespace {

constexpr long MaxGuessesPerSolution = 200000;

std::uint64_t Mix(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t z = a + 0x9E3779B97F4A7C15u * (b + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

void ParallelFor(int count, int jobs, const std::function<void(int)>& work)
{
    const int threads = std::min(jobs, count);
    if (threads <= 1) {
        for (int i = 0; i < count; ++i)
            work(i);
        return;
    }
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (int i = next++; i < count; i = next++)
                work(i);
        });
    for (std::thread& thread : pool)
        thread.join();
}

// The boards of one component as a layout of their own, for the engine's rating: links
// and regions are renumbered, everything else is copied.
Layout SubLayout(const Layout& layout, const std::vector<int>& boards)
{
    std::vector<int> newIndex(layout.Boards.size(), -1);
    for (std::size_t i = 0; i < boards.size(); ++i)
        newIndex[static_cast<std::size_t>(boards[i])] = static_cast<int>(i);
    Layout sub;
    sub.HasCustomRegions = layout.HasCustomRegions;
    sub.NoStandardBoxes = layout.NoStandardBoxes;
    for (const int b : boards) {
        sub.Boards.push_back(layout.Boards[static_cast<std::size_t>(b)]);
        sub.BoardPositions.push_back(layout.BoardPositions[static_cast<std::size_t>(b)]);
        BoardLinks links;
        if (static_cast<std::size_t>(b) < layout.Links.size()) {
            const BoardLinks& old = layout.Links[static_cast<std::size_t>(b)];
            for (std::size_t k = 0; k < old.LinkedBoards.size() && k < old.LinkAreas.size(); ++k) {
                const int o = old.LinkedBoards[k] - 1;
                if (o >= 0 && static_cast<std::size_t>(o) < newIndex.size() &&
                    newIndex[static_cast<std::size_t>(o)] >= 0) {
                    links.LinkedBoards.push_back(newIndex[static_cast<std::size_t>(o)] + 1);
                    links.LinkAreas.push_back(old.LinkAreas[k]);
                }
            }
        }
        sub.Links.push_back(links);
    }
    for (const Region& region : layout.Regions) {
        Region kept;
        for (const RegionCell& c : region)
            if (c.Board >= 0 && static_cast<std::size_t>(c.Board) < newIndex.size() &&
                newIndex[static_cast<std::size_t>(c.Board)] >= 0)
                kept.push_back({newIndex[static_cast<std::size_t>(c.Board)], c.X, c.Y, c.Color});
        if (!kept.empty())
            sub.Regions.push_back(kept);
    }
    return sub;
}

// Cells removed together: one cell, or a cell and its partner under the symmetry.
std::vector<std::vector<int>> RemovalUnits(const Layout& layout, const PuzzleCells& cells,
                                           const Solver::Component& component, Symmetry symmetry,
                                           bool& symmetric)
{
    const std::size_t n = component.cells.size();
    std::vector<int> partner(n, -1);
    if (symmetry != Symmetry::None) {
        // Cell centres in layout units, every copy of every cell. A board may sit anywhere an
        // int32 reaches, so centres and their mirror images need 64 bits.
        using Coord = std::int64_t;
        std::map<std::pair<Coord, Coord>, int> at;
        Coord minX = std::numeric_limits<Coord>::max(), maxX = std::numeric_limits<Coord>::min();
        Coord minY = minX, maxY = maxX;
        std::map<int, int> localOf;
        for (std::size_t i = 0; i < n; ++i)
            localOf[component.cells[i]] = static_cast<int>(i);
        for (std::size_t b = 0; b < layout.Boards.size(); ++b) {
            const Board& board = layout.Boards[b];
            const BoardPosition& pos = layout.BoardPositions[b];
            for (int x = 0; x < board.CellsX; ++x)
                for (int y = 0; y < board.CellsY; ++y) {
                    const auto local = localOf.find(cells.CellAt(static_cast<int>(b), x, y));
                    if (local == localOf.end())
                        continue;
                    constexpr Coord Unit = LayoutUnitsPerCell;
                    const Coord cx = pos.PosX + Unit * x + Unit / 2, cy = pos.PosY + Unit * y + Unit / 2;
                    at.emplace(std::make_pair(cx, cy), local->second);
                    minX = std::min(minX, cx), maxX = std::max(maxX, cx);
                    minY = std::min(minY, cy), maxY = std::max(maxY, cy);
                }
        }
        for (const auto& [centre, local] : at) {
            const Coord px = minX + maxX - centre.first;
            const Coord py = symmetry == Symmetry::Rotational ? minY + maxY - centre.second : centre.second;
            const auto other = at.find({px, py});
            if (other != at.end())
                partner[static_cast<std::size_t>(local)] = other->second;
        }
    }
    std::vector<std::vector<int>> units;
    for (std::size_t i = 0; i < n; ++i) {
        const int p = partner[i];
        if (symmetry != Symmetry::None && p < 0)
            symmetric = false;
        if (p < 0 || p == static_cast<int>(i))
            units.push_back({static_cast<int>(i)});
        else if (p > static_cast<int>(i))
            units.push_back({static_cast<int>(i), p});
    }
    return units;
}

struct Outcome
{
    bool ok = false;
    std::vector<int> puzzle; // local values
    Difficulty level = Difficulty::Invalid;
};

// One component's share of the work: its own layout for the engine, and its cells there.
class ComponentGenerator
{
public:
    ComponentGenerator(const Layout& layout, const PuzzleCells& cells, const Solver& solver, int k,
                       const GenerateOptions& options, SearchLimits& limits)
        : solver_(solver), k_(k), options_(options), limits_(limits)
    {
        const Solver::Component& component = solver.component(k);
        std::vector<int> boards;
        for (std::size_t b = 0; b < layout.Boards.size(); ++b)
            if (!cells.cellIndex[b].empty() &&
                std::binary_search(component.cells.begin(), component.cells.end(),
                                   cells.cellIndex[b].front()))
                boards.push_back(static_cast<int>(b));
        sub_ = SubLayout(layout, boards);
        subCells_ = MapPuzzleCells(sub_);
        subOf_.assign(component.cells.size(), 0);
        for (std::size_t i = 0; i < boards.size(); ++i) {
            const Board& board = sub_.Boards[i];
            for (int x = 0; x < board.CellsX; ++x)
                for (int y = 0; y < board.CellsY; ++y) {
                    const int global = cells.CellAt(boards[i], x, y);
                    const auto local =
                        std::lower_bound(component.cells.begin(), component.cells.end(), global);
                    subOf_[static_cast<std::size_t>(local - component.cells.begin())] =
                        subCells_.CellAt(static_cast<int>(i), x, y);
                }
        }
        units_ = RemovalUnits(layout, cells, component, options.symmetry, symmetric_);
        singlesOnly_ = solver.AllGroupsFull(k);
    }

    bool symmetric() const { return symmetric_; }

    Outcome Attempt(int attempt) const
    {
        Outcome outcome;
        const std::uint64_t seed =
            Mix(Mix(options_.seed, static_cast<std::uint64_t>(k_)), static_cast<std::uint64_t>(attempt));
        std::vector<int> solution;
        if (limits_.Spend(0) || !solver_.RandomSolution(k_, seed, MaxGuessesPerSolution, solution, &limits_))
            return outcome;
        std::mt19937_64 rng(Mix(seed, 0));
        std::vector<std::vector<int>> order = units_;
        for (std::size_t i = order.size(); i > 1; --i)
            std::swap(order[i - 1], order[static_cast<std::size_t>(rng() % i)]);
        Rater rater(sub_, subCells_, ToSub(solution));
        std::vector<int> puzzle = solution;
        for (const std::vector<int>& unit : order) {
            if (limits_.Spend(0))
                return outcome;
            for (const int c : unit)
                puzzle[static_cast<std::size_t>(c)] = 0;
            if (solver_.CountLocal(k_, puzzle, 2, nullptr, &limits_) != 1 ||
                (options_.difficulty && !Within(puzzle, rater)))
                for (const int c : unit)
                    puzzle[static_cast<std::size_t>(c)] = solution[static_cast<std::size_t>(c)];
        }
        outcome.ok = true;
        outcome.level = singlesOnly_ && solver_.SolvesBySingles(k_, puzzle) ? Difficulty::Easy
                                                                            : rater.Rate(ToSub(puzzle));
        outcome.puzzle = std::move(puzzle);
        return outcome;
    }

private:
    std::vector<int> ToSub(const std::vector<int>& local) const
    {
        std::vector<int> values(static_cast<std::size_t>(subCells_.size()), 0);
        for (std::size_t i = 0; i < local.size(); ++i)
            values[static_cast<std::size_t>(subOf_[i])] = local[i];
        return values;
    }

    // Whether the puzzle stays within the difficulty asked for. Where every group holds
    // each of its values, the singles of the chain and the solver's agree, and the solver's
    // are far quicker.
    bool Within(const std::vector<int>& puzzle, Rater& rater) const
    {
        if (*options_.difficulty == Difficulty::Easy && singlesOnly_)
            return solver_.SolvesBySingles(k_, puzzle);
        return rater.Solves(ToSub(puzzle), TechniquesOf(*options_.difficulty));
    }

    const Solver& solver_;
    const int k_;
    const GenerateOptions& options_;
    SearchLimits& limits_;
    Layout sub_;
    PuzzleCells subCells_;
    std::vector<int> subOf_; // local cell -> physical cell of sub_
    std::vector<std::vector<int>> units_;
    bool singlesOnly_ = false;
    bool symmetric_ = true;
};

// Keeps the first outcome that reaches the level asked for, else the hardest one seen first.
bool Better(const Outcome& candidate, const Outcome& best)
{
    return candidate.ok && (!best.ok || static_cast<int>(candidate.level) > static_cast<int>(best.level));
}

} // namespace

std::optional<Symmetry> ParseSymmetry(const std::string& word)
{
    if (word == "none")
        return Symmetry::None;
    if (word == "rotational")
        return Symmetry::Rotational;
    if (word == "mirror")
        return Symmetry::Mirror;
    return std::nullopt;
}

GenerateResult GeneratePuzzle(const Layout& layout, const GenerateOptions& options)
{
    GenerateResult result;
    if (layout.Boards.empty()) {
        result.message = "the layout has no boards";
        return result;
    }
    const PuzzleCells cells = MapPuzzleCells(layout);
    result.message = Solver::Refusal(cells);
    if (!result.message.empty())
        return result;
    const Solver solver(cells);
    SearchLimits limits;
    limits.cancel = options.cancel;
    limits.deadline = options.deadline;
    const int components = solver.componentCount();
    for (int k = 0; k < components; ++k)
        if (solver.component(k).impossible) {
            result.message =
                "the layout has no solution: a row, column, box or region has more cells than values, "
                "or its links make one cell of it appear twice";
            return result;
        }
    const int budget = options.attempts > 0 ? options.attempts : options.difficulty ? 50 : 5;
    const int jobs = std::max(1, options.jobs);

    std::mutex progressLock;
    int done = 0;
    auto report = [&](int total) {
        std::lock_guard<std::mutex> lock(progressLock);
        ++done;
        if (options.progress)
            options.progress(done, total);
    };
    auto reached = [&](const Outcome& o) {
        return o.ok && (!options.difficulty || o.level == *options.difficulty);
    };

    std::vector<Outcome> outcomes(static_cast<std::size_t>(components));
    std::vector<char> symmetric(static_cast<std::size_t>(components), 1);
    if (components > 1) {
        ParallelFor(components, jobs, [&](int k) {
            const ComponentGenerator generator(layout, cells, solver, k, options, limits);
            symmetric[static_cast<std::size_t>(k)] = generator.symmetric() ? 1 : 0;
            Outcome& best = outcomes[static_cast<std::size_t>(k)];
            for (int a = 0; a < budget && !reached(best) && !limits.Stopped(); ++a) {
                Outcome outcome = generator.Attempt(a);
                if (Better(outcome, best))
                    best = std::move(outcome);
            }
            report(components);
        });
    } else {
        // One component: attempts run side by side in rounds of jobs, and the first one in
        // attempt order wins, as it would with one thread.
        const ComponentGenerator generator(layout, cells, solver, 0, options, limits);
        symmetric[0] = generator.symmetric() ? 1 : 0;
        Outcome& best = outcomes[0];
        for (int first = 0; first < budget && !reached(best) && !limits.Stopped(); first += jobs) {
            const int round = std::min(jobs, budget - first);
            std::vector<Outcome> tried(static_cast<std::size_t>(round));
            ParallelFor(round, jobs, [&](int i) {
                tried[static_cast<std::size_t>(i)] = generator.Attempt(first + i);
                report(budget);
            });
            for (Outcome& outcome : tried)
                if (!reached(best) && Better(outcome, best))
                    best = std::move(outcome);
        }
    }

    if (limits.Stopped()) {
        result.stopped = true;
        result.message = limits.TimedOut() ? "gave up: the time ran out" : "cancelled";
        return result;
    }
    std::vector<int> values(cells.places.size(), 0);
    result.reached = Difficulty::Easy;
    for (int k = 0; k < components; ++k) {
        const Outcome& outcome = outcomes[static_cast<std::size_t>(k)];
        if (!outcome.ok) {
            result.message = "found no way to fill the layout with values; it may have no solution";
            return result;
        }
        const std::vector<int>& local = solver.component(k).cells;
        for (std::size_t i = 0; i < local.size(); ++i)
            values[static_cast<std::size_t>(local[i])] = outcome.puzzle[i];
        result.reached = std::max(result.reached, outcome.level);
    }
    result.symmetric = std::all_of(symmetric.begin(), symmetric.end(), [](char s) { return s != 0; });
    result.layout = layout;
    result.layout.UnitTable.clear();
    WriteValues(cells, values, true, result.layout);
    result.givens =
        static_cast<int>(std::count_if(values.begin(), values.end(), [](int v) { return v != 0; }));
    result.ok = true;
    return result;
}

} // namespace quadrel::puzzles
