// The recompute form of SetCellValue, help mode off and on, on layouts of growing size.
#include "BruteForce.h"
#include "Engine.h"
#include "Fixtures.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quadrel;

// A game in progress: about a third of every board's cells hold their solution value.
Layout InPlay(Layout layout)
{
    puzzles::PlaceSomeOfASolution(puzzles::MakeCellGraph(layout), 7, layout);
    PrepareLoadedLayout(layout);
    return layout;
}

// Built on first use, so a filtered run sets up only what it measures.
Layout Shape(int index)
{
    switch (index) {
    case 0:
        return InPlay(testing::MakeLayout({{}}));
    case 1:
        return InPlay(testing::MakeSamurai());
    case 2:
        return InPlay(testing::MakeSeparateBoards(100));
    default:
        return InPlay(testing::MakeChain(40));
    }
}

void BM_Recompute(benchmark::State& state)
{
    Layout layout = Shape(static_cast<int>(state.range(0)));
    layout.HelpMode = static_cast<Byte>(state.range(1));
    for (auto _ : state) {
        Recompute(layout);
        benchmark::DoNotOptimize(layout.Boards[0].Candidates[0][0].Count);
    }
}

// Layouts: 0 one board, 1 Samurai, 2 a hundred separate boards, 3 a chain of forty.
BENCHMARK(BM_Recompute)
    ->ArgNames({"layout", "help"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
