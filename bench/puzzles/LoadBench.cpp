// What a command pays per board before any search: reading a layout of separate 9x9 boards,
// mapping its cells and groups, reading the givens and preparing the solver. Reported per
// board (items); run with --benchmark_repetitions=N --benchmark_report_aggregates_only=true
// for medians.
#include "model/LayoutStore.h"
#include "puzzles/PuzzleCells.h"
#include "puzzles/Solver.h"
#include "tests/support/Fixtures.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace quadrel;
using namespace quadrel::puzzles;

// A file of n boards, each with a few givens so that the givens are read as they would be.
std::string WriteBoards(int n)
{
    Layout layout = testing::MakeSeparateBoards(n);
    for (Board& board : layout.Boards)
        for (int i = 0; i < 9; ++i) {
            board.Values[static_cast<std::size_t>(i)][static_cast<std::size_t>(i * 4 % 9)] = i + 1;
            board.Locked[static_cast<std::size_t>(i)][static_cast<std::size_t>(i * 4 % 9)] = 1;
        }
    const std::string path =
        (std::filesystem::temp_directory_path() / ("quadrel-load-" + std::to_string(n) + ".qd2")).string();
    WriteLayoutFile(path, layout);
    return path;
}

void BM_LoadBoards(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string path = WriteBoards(n);
    ReadOptions options;
    options.labelGrids = false;
    for (auto _ : state) {
        Layout layout;
        ReadLayoutFile(path, layout, options);
        const PuzzleCells cells = MapPuzzleCells(layout);
        const Givens givens = ReadGivens(cells, layout);
        const Solver solver(cells);
        benchmark::DoNotOptimize(solver.componentCount() + static_cast<int>(givens.values.size()));
    }
    state.SetItemsProcessed(state.iterations() * n);
    std::filesystem::remove(path);
}

// The stages alone, on 1,000 boards: 0 reading, 1 mapping cells, 2 givens, 3 the solver's tables.
void BM_LoadStage(benchmark::State& state)
{
    const int n = 1000;
    const std::string path = WriteBoards(n);
    ReadOptions options;
    options.labelGrids = false;
    Layout layout;
    ReadLayoutFile(path, layout, options);
    const PuzzleCells cells = MapPuzzleCells(layout);
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: {
            Layout again;
            benchmark::DoNotOptimize(ReadLayoutFile(path, again, options).ok());
            break;
        }
        case 1:
            benchmark::DoNotOptimize(MapPuzzleCells(layout).size());
            break;
        case 2:
            benchmark::DoNotOptimize(ReadGivens(cells, layout).values.size());
            break;
        default:
            benchmark::DoNotOptimize(Solver(cells).componentCount());
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    std::filesystem::remove(path);
}

BENCHMARK(BM_LoadBoards)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStage)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
