// The ladder's whole solution path of a hard 9x9 and of the Samurai example, and the next
// step on a layout of 1,000 boards. Run with --benchmark_repetitions=N
// --benchmark_report_aggregates_only=true for medians.
#include "logic/Ladder.h"
#include "model/LayoutStore.h"
#include "puzzles/Generator.h"
#include "tests/support/Fixtures.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quadrel;
using namespace quadrel::logic;

std::vector<int> Givens(const Layout& layout, const LogicGraph& graph)
{
    std::vector<int> values(static_cast<std::size_t>(graph.size()), 0);
    for (int c = 0; c < graph.size(); ++c) {
        const CellRef& r = graph.copies[static_cast<std::size_t>(c)].front();
        values[static_cast<std::size_t>(c)] =
            layout.Boards[static_cast<std::size_t>(r.board)].Values[r.x][r.y];
    }
    return values;
}

Layout Hard9x9()
{
    // Singles, subsets, intersections and fish cannot finish it.
    const std::string digits =
        "100000002090400050006000700050903000000070000000850040700000600030009080002000001";
    Layout layout = testing::MakeLayout({{}});
    for (int i = 0; i < 81; ++i)
        layout.Boards[0].Values[i % 9][i / 9] = digits[static_cast<std::size_t>(i)] - '0';
    return layout;
}

void Path(benchmark::State& s, const Layout& layout)
{
    for (auto _ : s) {
        const LogicGraph graph = BuildGraph(layout);
        const SolvedPath path = SolvePath(graph, StateFromValues(graph, Givens(layout, graph)));
        if (path.end != PathEnd::Solved)
            s.SkipWithError("the ladder did not finish");
        benchmark::DoNotOptimize(path.steps.size());
    }
}

void BM_HardClassicPath(benchmark::State& s)
{
    Path(s, Hard9x9());
}
BENCHMARK(BM_HardClassicPath)->Unit(benchmark::kMillisecond);

// Expert puzzles from a peer generator, each needing chains or forcing chains on the way,
// and two that need "Trial": one path each per iteration, so the time is per puzzle times 8.
void BM_HardClassicSetPath(benchmark::State& s)
{
    static const char* puzzles[] = {
        "....7.1........4.9.5...6...1.54.7...7...9.....84.3....5.3....9...9....7.47..8.5.3",
        ".8....9635.....2...7...6.....85..........8.1963.9.2..8.6.....2....3....7..9..75..",
        ".7524.........73......89....67...8.2.4.....6....3.87..5..7.......2..4.76...8....4",
        "7.......35..9....1.24.6..7....4.2.......35...4.317....3...4..........9.21.72.3.5.",
        "..4..8...1...........4...7..8.....124...7.6.......1..774.9..2..6.178...99.2.1..3.",
        "..6...7....9.....143......85..17...3.743.....1........35.4...8...7.68.1.6...1..4.",
        "8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..",
        "1.......2.9.4...5...6...7...5.9.3.......7.......85..4.7.....6...3...9.8...2.....1",
    };
    std::vector<Layout> layouts;
    for (const char* digits : puzzles) {
        Layout layout = testing::MakeLayout({{}});
        for (int i = 0; i < 81; ++i)
            layout.Boards[0].Values[i % 9][i / 9] = digits[i] == '.' ? 0 : digits[i] - '0';
        layouts.push_back(std::move(layout));
    }
    for (auto _ : s)
        for (const Layout& layout : layouts) {
            const LogicGraph graph = BuildGraph(layout);
            const SolvedPath path = SolvePath(graph, StateFromValues(graph, Givens(layout, graph)));
            if (path.end != PathEnd::Solved)
                s.SkipWithError("the ladder did not finish");
        }
}
BENCHMARK(BM_HardClassicSetPath)->Unit(benchmark::kMillisecond);

// A Samurai as the generator makes it, from a fixed seed.
void BM_MinimalSamuraiPath(benchmark::State& s)
{
    static const Layout made = [] {
        puzzles::GenerateOptions options;
        options.seed = 7;
        return puzzles::GeneratePuzzle(testing::MakeSamurai(), options).layout;
    }();
    Path(s, made);
}
BENCHMARK(BM_MinimalSamuraiPath)->Unit(benchmark::kMillisecond);

void BM_SamuraiExamplePath(benchmark::State& s)
{
    Layout layout;
    ReadLayoutFile(QUADREL_BENCH_SOURCE_DIR "/examples/samurai.qd2", layout);
    Path(s, layout);
}
BENCHMARK(BM_SamuraiExamplePath)->Unit(benchmark::kMillisecond);

// The graph and the next step on 1,000 boards, each holding the hard puzzle's solution with
// every other cell open, so that singles find the step. (Where only "Trial" applies it still
// searches the whole layout rather than the cell's own boards.)
void BM_NextStepOnThousandBoards(benchmark::State& s)
{
    const Layout hard = Hard9x9();
    const LogicGraph one = BuildGraph(hard);
    const SolvedPath solved = SolvePath(one, StateFromValues(one, Givens(hard, one)));
    CandidateState filled = StateFromValues(one, Givens(hard, one));
    for (const LogicStep& step : solved.steps)
        ApplyStep(one, filled, step);
    Layout layout = testing::MakeSeparateBoards(1000);
    for (Board& board : layout.Boards)
        for (int c = 0; c < one.size(); c += 2) {
            const CellRef& r = one.copies[static_cast<std::size_t>(c)].front();
            board.Values[r.x][r.y] = filled.values[static_cast<std::size_t>(c)];
        }
    for (auto _ : s) {
        const LogicGraph graph = BuildGraph(layout);
        benchmark::DoNotOptimize(FindSimplestStep(graph, StateFromValues(graph, Givens(layout, graph))));
    }
}
BENCHMARK(BM_NextStepOnThousandBoards)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
