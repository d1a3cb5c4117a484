#include "puzzles/Generator.h"

#include "puzzles/Solver.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace quadrel::puzzles {

namespace {

constexpr long MaxGuessesPerSolution = 200000;
// Forcing steps one attempt's rating may take before the puzzle counts as too hard and the
// next attempt starts: each searches the whole layout, and puzzles that need many of them
// (or guessing at the end) cost many times what the rest of the attempts do.
constexpr int ForcingStepsPerAttempt = 50;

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

// Every physical cell's partner under the symmetry (-1: none), over the cells of component
// k, or of the whole layout when k is negative. Copies of a shared cell all count.
std::vector<int> Partners(const Layout& layout, const PuzzleCells& cells, const Solver& solver, int k,
                          Symmetry symmetry)
{
    std::vector<int> partner(cells.places.size(), -1);
    if (symmetry == Symmetry::None)
        return partner;
    // Cell centres in layout units. A board may sit anywhere an int32 reaches, so centres and
    // their mirror images need 64 bits.
    using Coord = std::int64_t;
    std::map<std::pair<Coord, Coord>, int> at;
    Coord minX = std::numeric_limits<Coord>::max(), maxX = std::numeric_limits<Coord>::min();
    Coord minY = minX, maxY = maxX;
    std::vector<char> inside(cells.places.size(), k < 0 ? 1 : 0);
    if (k >= 0)
        for (const int c : solver.component(k).cells)
            inside[static_cast<std::size_t>(c)] = 1;
    for (std::size_t b = 0; b < layout.Boards.size(); ++b) {
        const Board& board = layout.Boards[b];
        const BoardPosition& pos = layout.BoardPositions[b];
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                const int c = cells.CellAt(static_cast<int>(b), x, y);
                if (c < 0 || inside[static_cast<std::size_t>(c)] == 0)
                    continue;
                constexpr Coord Unit = LayoutUnitsPerCell;
                const Coord cx = pos.PosX + Unit * x + Unit / 2, cy = pos.PosY + Unit * y + Unit / 2;
                at.emplace(std::make_pair(cx, cy), c);
                minX = std::min(minX, cx), maxX = std::max(maxX, cx);
                minY = std::min(minY, cy), maxY = std::max(maxY, cy);
            }
    }
    for (const auto& [centre, c] : at) {
        const Coord px = minX + maxX - centre.first;
        const Coord py = symmetry == Symmetry::Mirror ? centre.second : minY + maxY - centre.second;
        const auto other = at.find({px, py});
        if (other != at.end())
            partner[static_cast<std::size_t>(c)] = other->second;
    }
    return partner;
}

// Cells removed together: one cell, or a cell and its partner under the symmetry (local
// indices). A cell whose partner lies in another component goes alone here; the partners
// are matched once every component has its puzzle.
std::vector<std::vector<int>> RemovalUnits(const Layout& layout, const PuzzleCells& cells,
                                           const Solver& solver, int k, Symmetry symmetry, bool& symmetric)
{
    const Solver::Component& component = solver.component(k);
    const std::size_t n = component.cells.size();
    const std::vector<int> partner =
        Partners(layout, cells, solver, symmetry == Symmetry::Whole ? -1 : k, symmetry);
    auto local = [&](int c) {
        const auto it = std::lower_bound(component.cells.begin(), component.cells.end(), c);
        return it != component.cells.end() && *it == c ? static_cast<int>(it - component.cells.begin()) : -1;
    };
    std::vector<std::vector<int>> units;
    for (std::size_t i = 0; i < n; ++i) {
        const int global = partner[static_cast<std::size_t>(component.cells[i])];
        if (symmetry != Symmetry::None && global < 0)
            symmetric = false;
        const int p = global < 0 ? -1 : local(global);
        if (p < 0 || p == static_cast<int>(i))
            units.push_back({static_cast<int>(i)});
        else if (p > static_cast<int>(i))
            units.push_back({static_cast<int>(i), p});
    }
    return units;
}

Difficulty Below(Difficulty level)
{
    return static_cast<Difficulty>(static_cast<int>(level) - 1);
}

// What an attempt fell short of, worst first: an attempt that misses an author's option is
// no puzzle at all; one that misses the level or technique may still be the closest found.
enum class Miss
{
    None,
    Level,
    Technique,
    Option,
};

struct Outcome
{
    bool ok = false;
    std::vector<int> puzzle;   // local values
    std::vector<int> solution; // local values
    Difficulty level = Difficulty::Invalid;
    int hardestRow = -1;
    Miss miss = Miss::Option;
    std::string failed; // the option missed, in words: "empty overlaps", ...
};

// One component's share of the work: its own layout for the ladder, and its cells there.
class ComponentGenerator
{
public:
    ComponentGenerator(const Layout& layout, const PuzzleCells& cells, const Solver& solver, int k,
                       const GenerateOptions& options)
        : solver_(solver), k_(k), options_(options)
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
        std::vector<int> copies(component.cells.size(), 0);
        for (std::size_t i = 0; i < boards.size(); ++i) {
            const Board& board = sub_.Boards[i];
            for (int x = 0; x < board.CellsX; ++x)
                for (int y = 0; y < board.CellsY; ++y) {
                    const int global = cells.CellAt(boards[i], x, y);
                    const auto local = static_cast<std::size_t>(
                        std::lower_bound(component.cells.begin(), component.cells.end(), global) -
                        component.cells.begin());
                    subOf_[local] = subCells_.CellAt(static_cast<int>(i), x, y);
                    ++copies[local];
                }
        }
        units_ = RemovalUnits(layout, cells, solver, k, options.symmetry, symmetric_);
        if (options.emptyOverlaps) {
            // Shared cells and their partners leave first, all at once.
            auto shared = [&](const std::vector<int>& unit) {
                return std::any_of(unit.begin(), unit.end(),
                                   [&](int c) { return copies[static_cast<std::size_t>(c)] > 1; });
            };
            std::stable_partition(units_.begin(), units_.end(), shared);
            forced_ = static_cast<std::size_t>(std::count_if(units_.begin(), units_.end(), shared));
        }
        singlesOnly_ = solver.AllGroupsFull(k);
        rater_.emplace(sub_);
        if (!options.technique.empty()) {
            const std::span<const logic::TechniqueRow> rows = logic::Ladder();
            for (std::size_t r = 0; r < rows.size(); ++r)
                if (options.technique == rows[r].name)
                    techniqueRow_ = static_cast<int>(r);
            lastRow_ = techniqueRow_;
            target_ = DifficultyOf(rows[static_cast<std::size_t>(techniqueRow_)].level);
        } else {
            // Any level digs within hard: the quickest way to a puzzle on every shape, as
            // minimal puzzles of many boards mostly need guessing and are thrown away.
            target_ = options.difficulty.value_or(Difficulty::Hard);
            anyLevel_ = !options.difficulty;
            lastRow_ = LastRowOf(anyLevel_ && options.minimal ? Difficulty::Extreme : target_);
        }
        // Puzzles that need chains or more are rare enough that checking the level at every
        // removal costs more (each failed check runs the hardest finders) than digging to
        // a minimal puzzle and rating it once.
        digFree_ = options.minimal || target_ >= Difficulty::Expert;
        if (lastRow_ > LastRowOf(Difficulty::Expert))
            forcingBudget_ = ForcingStepsPerAttempt;
        screen_ = digFree_ && !anyLevel_ && target_ >= Difficulty::Extreme;
        if (options.boardsNeedEachOther)
            for (std::size_t i = 0; i < boards.size(); ++i)
                alone_.push_back(BoardAlone(static_cast<int>(i)));
    }

    bool symmetric() const { return symmetric_; }

    // One try from the attempt's own solution; limits may stop it (outcome not ok).
    Outcome Attempt(int attempt, SearchLimits& limits) const
    {
        Outcome outcome;
        const std::uint64_t seed =
            Mix(Mix(options_.seed, static_cast<std::uint64_t>(k_)), static_cast<std::uint64_t>(attempt));
        std::vector<int> solution;
        if (limits.Spend(0) || !solver_.RandomSolution(k_, seed, MaxGuessesPerSolution, solution, &limits))
            return outcome;
        std::mt19937_64 rng(Mix(seed, 0));
        std::vector<std::vector<int>> order = units_;
        for (std::size_t i = order.size(); i > forced_ + 1; --i)
            std::swap(order[i - 1], order[forced_ + static_cast<std::size_t>(rng() % (i - forced_))]);
        std::vector<int> puzzle = solution;
        auto unique = [&] { return solver_.CountLocal(k_, puzzle, 2, nullptr, &limits) == 1; };
        for (std::size_t u = 0; u < forced_; ++u)
            for (const int c : order[u])
                puzzle[static_cast<std::size_t>(c)] = 0;
        if (forced_ > 0 && (!unique() || !Within(puzzle, limits))) {
            outcome.ok = !limits.Stopped();
            outcome.failed = "empty overlaps";
            return outcome;
        }
        for (std::size_t u = forced_; u < order.size(); ++u) {
            if (limits.Spend(0))
                return outcome;
            const std::vector<int>& unit = order[u];
            for (const int c : unit)
                puzzle[static_cast<std::size_t>(c)] = 0;
            // Digging to a minimal puzzle leaves the level to the end.
            if (!unique() || (!digFree_ && !Within(puzzle, limits)))
                for (const int c : unit)
                    puzzle[static_cast<std::size_t>(c)] = solution[static_cast<std::size_t>(c)];
        }
        if (limits.Stopped())
            return outcome;
        outcome.ok = true;
        outcome.solution = solution;
        outcome.puzzle = puzzle;
        // Dug freely, the puzzle is minimal as options.minimal means it: a unit that had to stay
        // when it was its turn is needed all the more with fewer givens around it. Under
        // symmetry a unit is a pair of partners (or a cell that is its own), so no pair can go,
        // though one given of a pair alone might.
        if (options_.boardsNeedEachOther && !BoardsNeedEachOther(puzzle, limits)) {
            outcome.failed = "boards that need each other";
            return outcome;
        }
        if (screen_) {
            // Most attempts are easier than asked, and the screen tells so in a fraction of
            // the time a rating takes; only the puzzles that pass it are rated.
            logic::CandidateState state = rater_->Start(ToSub(puzzle));
            int budget = forcingBudget_;
            const bool easier = rater_->Finishes(state, LastRowOf(Below(target_)), &limits, budget);
            if (limits.Stopped()) {
                outcome.ok = false;
                return outcome;
            }
            if (easier) {
                outcome.miss = Miss::Level;
                outcome.level = Below(target_);
                return outcome;
            }
        }
        const Rater::Walk walk = rater_->Run(ToSub(puzzle), lastRow_, false, &limits, forcingBudget_);
        if (limits.Stopped()) {
            outcome.ok = false;
            return outcome;
        }
        if (!walk.solved) { // only when dug freely: harder than asked, or too costly to tell
            outcome.miss = Miss::Level;
            outcome.level = Difficulty::Beyond;
            return outcome;
        }
        outcome.level = walk.level();
        outcome.hardestRow = walk.hardestRow;
        outcome.miss = outcome.level != target_ && !anyLevel_                   ? Miss::Level
                       : techniqueRow_ >= 0 && walk.hardestRow != techniqueRow_ ? Miss::Technique
                                                                                : Miss::None;
        return outcome;
    }

    // Where the result stands among outcomes: the first that meets everything, else the one
    // closest to the level asked for.
    bool Better(const Outcome& candidate, const Outcome& best) const
    {
        if (!candidate.ok)
            return false;
        if (!best.ok || candidate.miss < best.miss)
            return true;
        if (candidate.miss != best.miss || candidate.miss == Miss::None || candidate.miss == Miss::Option)
            return false;
        return Distance(candidate) < Distance(best);
    }

    std::vector<int> ToSub(const std::vector<int>& local) const
    {
        std::vector<int> values(static_cast<std::size_t>(subCells_.size()), 0);
        for (std::size_t i = 0; i < local.size(); ++i)
            values[static_cast<std::size_t>(subOf_[i])] = local[i];
        return values;
    }

    const Rater& rater() const { return *rater_; }

private:
    int Distance(const Outcome& o) const
    {
        return std::abs(static_cast<int>(o.level) - static_cast<int>(target_)) * 1000 +
               (techniqueRow_ >= 0 ? std::abs(o.hardestRow - techniqueRow_) : 0);
    }

    // Whether the ladder still finishes the puzzle within the level asked for. Where every
    // group holds each of its values, the solver's singles agree with the ladder's and are
    // far quicker.
    bool Within(const std::vector<int>& puzzle, SearchLimits& limits) const
    {
        if (singlesOnly_ && solver_.SolvesBySingles(k_, puzzle))
            return true;
        return rater_->Run(ToSub(puzzle), lastRow_, false, &limits, forcingBudget_).solved;
    }

    // One board of the component as a layout of its own, to count its solutions alone.
    struct Alone
    {
        PuzzleCells cells;
        std::vector<int> fromSub; // the board's cell -> physical cell of sub_
        std::optional<Solver> solver;
    };

    Alone BoardAlone(int board) const
    {
        Alone alone;
        const Layout one = SubLayout(sub_, {board});
        alone.cells = MapPuzzleCells(one);
        alone.fromSub.assign(alone.cells.places.size(), 0);
        const Board& b = sub_.Boards[static_cast<std::size_t>(board)];
        for (int x = 0; x < b.CellsX; ++x)
            for (int y = 0; y < b.CellsY; ++y)
                alone.fromSub[static_cast<std::size_t>(alone.cells.CellAt(0, x, y))] =
                    subCells_.CellAt(board, x, y);
        alone.solver.emplace(alone.cells);
        return alone;
    }

    bool BoardsNeedEachOther(const std::vector<int>& puzzle, SearchLimits& limits) const
    {
        const std::vector<int> sub = ToSub(puzzle);
        for (const Alone& alone : alone_) {
            std::vector<int> values(alone.fromSub.size());
            for (std::size_t c = 0; c < values.size(); ++c)
                values[c] = sub[static_cast<std::size_t>(alone.fromSub[c])];
            if (alone.solver->Count(values, 2, nullptr, &limits) < 2)
                return false;
        }
        return true;
    }

    const Solver& solver_;
    const int k_;
    const GenerateOptions& options_;
    Layout sub_;
    PuzzleCells subCells_;
    std::vector<int> subOf_; // local cell -> physical cell of sub_
    std::vector<std::vector<int>> units_;
    std::size_t forced_ = 0; // the first units, which must all go (the shared cells)
    std::optional<Rater> rater_;
    std::vector<Alone> alone_;
    Difficulty target_ = Difficulty::Extreme;
    int lastRow_ = 0;
    int techniqueRow_ = -1;
    int forcingBudget_ = -1; // forcing steps a rating may take; none when lastRow_ is below them
    bool anyLevel_ = false;
    bool screen_ = false; // screen attempts before rating them
    bool digFree_ = false;
    bool singlesOnly_ = false;
    bool symmetric_ = true;
};

} // namespace

std::optional<Symmetry> ParseSymmetry(const std::string& word)
{
    if (word == "none")
        return Symmetry::None;
    if (word == "rotational")
        return Symmetry::Rotational;
    if (word == "mirror")
        return Symmetry::Mirror;
    if (word == "whole")
        return Symmetry::Whole;
    return std::nullopt;
}

std::vector<std::string> MadeToOrderTechniques()
{
    std::vector<std::string> names;
    for (const logic::TechniqueRow& row : logic::Ladder())
        if (row.level != logic::Level::Beyond)
            names.emplace_back(row.name);
    return names;
}

GenerateOptions OptionsFromWords(const std::string& difficulty, const std::string& symmetry,
                                 const std::string& technique)
{
    GenerateOptions options;
    options.technique = technique;
    if (technique.empty())
        options.difficulty = ParseDifficulty(difficulty);
    options.symmetry = ParseSymmetry(symmetry).value_or(Symmetry::None);
    return options;
}

std::string CheckOptions(const Layout& layout, const GenerateOptions& options)
{
    if (!options.technique.empty()) {
        const logic::TechniqueRow* row = logic::FindTechnique(options.technique);
        if (row == nullptr)
            return "there is no technique called '" + options.technique + "'";
        if (row->level == logic::Level::Beyond)
            return "a puzzle that needs guessing is not made on purpose";
        if (options.difficulty && LevelOf(*options.difficulty) != row->level)
            return options.technique + " is a technique of the level " + LevelName(row->level) + ", not " +
                   DifficultyName(*options.difficulty);
    }
    if (options.emptyOverlaps || options.boardsNeedEachOther) {
        const PuzzleCells cells = MapPuzzleCells(layout);
        std::vector<int> copies(cells.places.size(), 0);
        for (const std::vector<int>& board : cells.cellIndex)
            for (const int c : board)
                ++copies[static_cast<std::size_t>(c)];
        if (options.emptyOverlaps && std::none_of(copies.begin(), copies.end(), [](int n) { return n > 1; }))
            return "no boards overlap, so there are no shared cells to keep empty";
        if (options.boardsNeedEachOther)
            for (std::size_t b = 0; b < cells.cellIndex.size(); ++b)
                if (std::none_of(cells.cellIndex[b].begin(), cells.cellIndex[b].end(),
                                 [&](int c) { return copies[static_cast<std::size_t>(c)] > 1; }))
                    return "board " + std::to_string(b + 1) +
                           " shares no cell with another board, so it is solved on its own";
    }
    return {};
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
    result.message = CheckOptions(layout, options);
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
    // The rarer the request, the more attempts it may take.
    int budget = 20;
    if (!options.technique.empty())
        budget = 400;
    else if (options.difficulty)
        budget = *options.difficulty >= Difficulty::Expert ? 400
                 : *options.difficulty == Difficulty::Hard ? 100
                                                           : 50;
    if (options.emptyOverlaps || options.boardsNeedEachOther || options.minimal)
        budget *= 2;
    if (options.attempts > 0)
        budget = options.attempts;
    const int jobs = std::max(1, options.jobs);

    std::mutex progressLock;
    int done = 0;
    auto report = [&](int total) {
        std::lock_guard<std::mutex> lock(progressLock);
        ++done;
        if (options.progress)
            options.progress(done, total);
    };
    auto reached = [&](const Outcome& o) { return o.ok && o.miss == Miss::None; };

    std::vector<Outcome> outcomes(static_cast<std::size_t>(components));
    std::vector<char> symmetric(static_cast<std::size_t>(components), 1);
    std::vector<std::optional<ComponentGenerator>> generators(static_cast<std::size_t>(components));
    if (components > 1) {
        ParallelFor(components, jobs, [&](int k) {
            const ComponentGenerator& generator =
                generators[static_cast<std::size_t>(k)].emplace(layout, cells, solver, k, options);
            symmetric[static_cast<std::size_t>(k)] = generator.symmetric() ? 1 : 0;
            Outcome& best = outcomes[static_cast<std::size_t>(k)];
            for (int a = 0; a < budget && !reached(best) && !limits.Stopped(); ++a) {
                Outcome outcome = generator.Attempt(a, limits);
                if (generator.Better(outcome, best))
                    best = std::move(outcome);
            }
            report(components);
        });
    } else {
        // One component: the threads take attempts in order, and the first one in that order
        // that meets the request wins, as it would with one thread. Attempts after a winner are
        // dropped, even halfway.
        const ComponentGenerator& generator = generators[0].emplace(layout, cells, solver, 0, options);
        symmetric[0] = generator.symmetric() ? 1 : 0;
        std::vector<Outcome> tried(static_cast<std::size_t>(budget));
        std::vector<std::atomic<bool>> dropped(static_cast<std::size_t>(budget));
        std::atomic<int> next{0};
        std::atomic<int> winner{budget};
        ParallelFor(jobs, jobs, [&](int) {
            for (int a = next++; a < budget && a < winner && !limits.Stopped(); a = next++) {
                SearchLimits own;
                own.cancel = options.cancel;
                own.deadline = options.deadline;
                own.abandon = &dropped[static_cast<std::size_t>(a)];
                Outcome outcome = generator.Attempt(a, own);
                if (own.Stopped()) {
                    if (!dropped[static_cast<std::size_t>(a)])
                        limits.Spend(0); // cancelled or out of time: the limits see it too
                } else if (reached(outcome)) {
                    for (int w = winner; a < w && !winner.compare_exchange_weak(w, a);) {
                    }
                    for (int later = a + 1; later < budget; ++later)
                        dropped[static_cast<std::size_t>(later)] = true;
                }
                tried[static_cast<std::size_t>(a)] = std::move(outcome);
                report(budget);
            }
        });
        Outcome& best = outcomes[0];
        for (int a = 0; a < budget && !reached(best); ++a)
            if (generator.Better(tried[static_cast<std::size_t>(a)], best))
                best = std::move(tried[static_cast<std::size_t>(a)]);
    }

    if (limits.Stopped()) {
        result.stopped = true;
        result.message = limits.TimedOut() ? "gave up: the time ran out" : "cancelled";
        return result;
    }
    std::vector<int> values(cells.places.size(), 0);
    std::vector<int> full(cells.places.size(), 0);
    for (int k = 0; k < components; ++k) {
        const Outcome& outcome = outcomes[static_cast<std::size_t>(k)];
        if (!outcome.ok) {
            result.message = "found no way to fill the layout with values; it may have no solution";
            return result;
        }
        if (outcome.miss == Miss::Option) {
            result.message =
                "no puzzle with " + outcome.failed + " was found in " + std::to_string(budget) + " attempts";
            return result;
        }
        if (outcome.miss == Miss::Technique || (outcome.miss == Miss::Level && !options.technique.empty())) {
            result.message = "no puzzle whose hardest step is " + options.technique + " was found in " +
                             std::to_string(budget) + " attempts";
            return result;
        }
        const std::span<const int> local = solver.component(k).cells;
        for (std::size_t i = 0; i < local.size(); ++i) {
            values[static_cast<std::size_t>(local[i])] = outcome.puzzle[i];
            full[static_cast<std::size_t>(local[i])] = outcome.solution[i];
        }
    }
    if (options.symmetry == Symmetry::Whole && components > 1) {
        // Partners in separate parts: a given on one side brings its partner back. More
        // givens keep the one solution and can only make the puzzle easier.
        const std::vector<int> partner = Partners(layout, cells, solver, -1, options.symmetry);
        for (std::size_t c = 0; c < values.size(); ++c) {
            const int p = partner[c];
            if (p >= 0 && values[c] != 0 && values[static_cast<std::size_t>(p)] == 0)
                values[static_cast<std::size_t>(p)] = full[static_cast<std::size_t>(p)];
        }
    }
    result.reached = Difficulty::Easy;
    int hardestRow = -1;
    for (int k = 0; k < components; ++k) {
        const std::span<const int> cellsOfK = solver.component(k).cells;
        std::vector<int> local(cellsOfK.size());
        for (std::size_t i = 0; i < local.size(); ++i)
            local[i] = values[static_cast<std::size_t>(cellsOfK[i])];
        const Outcome& outcome = outcomes[static_cast<std::size_t>(k)];
        Difficulty level = outcome.level;
        int row = outcome.hardestRow;
        // Rated again only where partners came back or the walk stopped short of the end.
        if (local != outcome.puzzle || (row < 0 && level != Difficulty::Easy)) {
            const ComponentGenerator& generator = *generators[static_cast<std::size_t>(k)];
            const Rater::Walk walk =
                generator.rater().Run(generator.ToSub(local), LastRowOf(Difficulty::Beyond));
            level = walk.level();
            row = walk.hardestRow;
        }
        result.reached = std::max(result.reached, level);
        hardestRow = std::max(hardestRow, row);
    }
    if (hardestRow >= 0)
        result.hardest = logic::Ladder()[static_cast<std::size_t>(hardestRow)].name;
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
