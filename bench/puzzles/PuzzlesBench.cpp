// Counting to two on generated puzzles, and generating puzzles, for one board and the
// Samurai. Run with --benchmark_repetitions=N --benchmark_report_aggregates_only=true for
// medians.
#include "puzzles/Generator.h"
#include "puzzles/Solver.h"
#include "tests/support/Fixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

namespace {

using namespace quadrel;
using namespace quadrel::puzzles;

Layout Shape(int index)
{
    return index == 0 ? testing::MakeLayout({{}}) : testing::MakeSamurai();
}

// Sixteen generated puzzles counted in turn; difficulty 0 is any, else Easy.
void BM_CountToTwo(benchmark::State& state)
{
    const Layout layout = Shape(static_cast<int>(state.range(0)));
    const PuzzleCells cells = MapPuzzleCells(layout);
    const Solver solver(cells);
    std::vector<std::vector<int>> puzzles;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        GenerateOptions options;
        options.seed = seed;
        if (state.range(1) != 0)
            options.difficulty = static_cast<Difficulty>(state.range(1));
        const GenerateResult result = GeneratePuzzle(layout, options);
        puzzles.push_back(ReadGivens(cells, result.layout).values);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(solver.Count(puzzles[i], 2));
        i = (i + 1) % puzzles.size();
    }
}

// One board, the same sixteen minimal puzzles, by the plain-board search (0) and by the
// general one (1).
void BM_CountPlainBoard(benchmark::State& state)
{
    const Layout layout = Shape(0);
    const PuzzleCells cells = MapPuzzleCells(layout);
    const Solver solver(cells, state.range(0) == 0);
    std::vector<std::vector<int>> puzzles;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        GenerateOptions options;
        options.seed = seed;
        options.minimal = true;
        puzzles.push_back(ReadGivens(cells, GeneratePuzzle(layout, options).layout).values);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(solver.Count(puzzles[i], 2));
        i = (i + 1) % puzzles.size();
    }
}

// One request per iteration on two threads, each from a seed of its own, also across
// repetitions, so that bench/puzzles/generate-figures.sh can run one request a repetition and
// take per-request medians. "reached" is the share of requests whose puzzle has the level asked
// for (difficulty 0: any, never beyond). Process CPU time is measured too: on a busy machine it
// says more than the real time.
void BM_Generate(benchmark::State& state)
{
    static std::map<std::pair<std::int64_t, std::int64_t>, std::uint64_t> nextSeed;
    const Layout layout = Shape(static_cast<int>(state.range(0)));
    GenerateOptions options;
    options.jobs = 2;
    if (state.range(1) != 0)
        options.difficulty = static_cast<Difficulty>(state.range(1));
    std::uint64_t& seed = nextSeed[{state.range(0), state.range(1)}];
    int reached = 0, requests = 0;
    for (auto _ : state) {
        options.seed = ++seed;
        const GenerateResult result = GeneratePuzzle(layout, options);
        ++requests;
        reached += result.ok && (!options.difficulty ? result.reached <= Difficulty::Extreme
                                                     : result.reached == *options.difficulty);
    }
    state.counters["reached"] = static_cast<double>(reached) / std::max(1, requests);
}

// Layouts: 0 one board, 1 Samurai.
BENCHMARK(BM_CountToTwo)
    ->ArgNames({"layout", "difficulty"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountPlainBoard)->ArgName("general")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Generate)
    ->ArgNames({"layout", "difficulty"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
