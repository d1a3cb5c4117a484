// The engine in a game in progress: a full recompute, help mode off and on, and one entry
// with help mode on, on layouts of growing size. Figures are medians of five runs.
#include "engine/Engine.h"
#include "tests/support/BruteForce.h"
#include "tests/support/Fixtures.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace quadrel;

// A game in progress: about a third of every cell holds its solution value.
struct Game
{
    Layout layout;
    reference::CellGraph graph;
    std::vector<int> solution; // per physical cell
};

Game InPlay(Layout layout)
{
    Game game;
    game.graph = reference::MakeCellGraph(layout);
    game.solution = reference::PlaceSomeOfASolution(game.graph, 7, layout);
    layout.HelpMode = 1;
    PrepareLoadedLayout(layout);
    game.layout = std::move(layout);
    return game;
}

// Separate boards, each with a solution of its own: one search over a thousand boards
// would give up long before it finds one.
Game SeparateInPlay(int boards)
{
    Game game;
    game.layout = testing::MakeSeparateBoards(boards);
    game.graph = reference::MakeCellGraph(game.layout);
    game.solution.assign(game.graph.places.size(), 0);
    for (int b = 0; b < boards; ++b) {
        Layout one = testing::MakeLayout({{}});
        const reference::CellGraph graph = reference::MakeCellGraph(one);
        const std::vector<int> solution =
            reference::PlaceSomeOfASolution(graph, static_cast<std::uint32_t>(b), one);
        game.layout.Boards[b].Values = one.Boards[0].Values;
        game.layout.Boards[b].Locked = one.Boards[0].Locked;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                game.solution[game.graph.cellIndex[b][x * 9 + y]] = solution[graph.cellIndex[0][x * 9 + y]];
    }
    game.layout.HelpMode = 1;
    PrepareLoadedLayout(game.layout);
    return game;
}

// Built on first use, so a filtered run sets up only what it measures.
Game Shape(int index)
{
    switch (index) {
    case 0:
        return InPlay(testing::MakeLayout({{}}));
    case 1:
        return InPlay(testing::MakeSamurai());
    case 2:
        return SeparateInPlay(1000);
    default:
        return InPlay(testing::MakeChain(40));
    }
}

void BM_Recompute(benchmark::State& state)
{
    Game game = Shape(static_cast<int>(state.range(0)));
    Layout& layout = game.layout;
    layout.HelpMode = static_cast<Byte>(state.range(1));
    for (auto _ : state) {
        Recompute(layout);
        benchmark::DoNotOptimize(layout.Boards[0].Candidates[0][0].Count);
    }
    state.counters["boards"] = static_cast<double>(layout.Boards.size());
    state.counters["per_board"] =
        benchmark::Counter(static_cast<double>(state.iterations() * layout.Boards.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One entry as a player makes it: the solution's value into an empty cell, or clearing it
// again, on empty cells drawn at random across the layout.
void BM_Entry(benchmark::State& state)
{
    Game game = Shape(static_cast<int>(state.range(0)));
    Layout& layout = game.layout;
    std::vector<int> open;
    for (int c = 0; c < static_cast<int>(game.graph.places.size()); ++c) {
        const auto& place = game.graph.places[static_cast<std::size_t>(c)];
        if (layout.Boards[place.board].Values[place.x][place.y] == 0)
            open.push_back(c);
    }
    std::mt19937 rng(5);
    std::shuffle(open.begin(), open.end(), rng);
    std::size_t next = 0;
    bool filled = false;
    for (auto _ : state) {
        const int c = open[next];
        const auto& place = game.graph.places[static_cast<std::size_t>(c)];
        const int value = filled ? 0 : game.solution[static_cast<std::size_t>(c)];
        benchmark::DoNotOptimize(SetCellValue(layout, place.board, place.x, place.y, value));
        if (filled)
            next = (next + 1) % open.size();
        filled = !filled;
    }
}

// Layouts: 0 one board, 1 Samurai, 2 a thousand separate boards, 3 a chain of forty.
BENCHMARK(BM_Recompute)
    ->ArgNames({"layout", "help"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_Entry)
    ->ArgName("layout")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
