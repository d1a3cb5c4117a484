// What the user waits for after a key: the engine's recompute plus the redraw of the
// pictures that changed, on the surface the player really uses (offscreen platform).
#include "BoardRenderer.h"
#include "BoardSurface.h"
#include "BruteForce.h"
#include "Engine.h"
#include "Fixtures.h"
#include "Prompts.h"

#include <QApplication>
#include <QUrl>

#include <benchmark/benchmark.h>

namespace quadrel {
namespace {

// The benchmark never shows a prompt; this one only keeps the surface's interface whole.
class SilentPrompts : public Prompts
{
public:
    bool Confirm(QWidget*, const QString&) override { return false; }
    SaveChoice AskToSave(QWidget*, const QString&) override { return SaveChoice::Cancel; }
    void Warning(QWidget*, const QString&) override {}
    void Information(QWidget*, const QString&) override {}
    void Plain(QWidget*, const QString&) override {}
    QString OpenFileName(QWidget*, const FileDialogSettings&) override { return {}; }
    QString SaveFileName(QWidget*, const FileDialogSettings&) override { return {}; }
    void ShowModal(QDialog&) override {}
    bool AskDialog(QDialog&) override { return false; }
    bool RunWithProgress(QWidget*, const QString&, const ProgressWork&) override { return false; }
    void OpenWebAddress(const QUrl&) override {}
    std::optional<QColor> ChooseColor(QWidget*, const QColor&) override { return {}; }
};

struct Surface
{
    explicit Surface(Layout start) : layout(std::move(start)), frame(layout, prompts)
    {
        PrepareLoadedLayout(layout);
        frame.ShowLoadedLayout();
        frame.RedrawAllBoards();
    }
    Layout layout;
    SilentPrompts prompts;
    BoardSurface frame;
};

// One entry on the 40-board chain with labels and help on, in a game in progress (a third
// of the cells given): alternately the solution value and empty in an empty cell of the
// middle board, each followed by the redraw of every board that changed.
void EntryOnChain(benchmark::State& state)
{
    Layout chain = testing::MakeChain(40);
    const puzzles::CellGraph graph = puzzles::MakeCellGraph(chain);
    const std::vector<int> solution = puzzles::PlaceSomeOfASolution(graph, 7, chain);
    chain.ShowLabels = 1;
    chain.HelpMode = 1;
    constexpr int board = 20;
    int x = 0, y = 0;
    while (chain.Boards[board].Values[x][y] != 0) {
        y = (y + 1) % 9;
        x += y == 0 ? 1 : 0;
    }
    const int answer = solution[static_cast<std::size_t>(graph.cellIndex[board][x * 9 + y])];
    Surface s(std::move(chain));
    int value = answer;
    for (auto _ : state) {
        SetCellValue(s.layout, board, x, y, value);
        s.frame.RedrawAllBoards();
        value = value == answer ? 0 : answer;
    }
}
BENCHMARK(EntryOnChain)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Redrawing every board of a 100-board layout from scratch, labels on.
void RedrawHundredBoards(benchmark::State& state)
{
    Layout boards = testing::MakeSeparateBoards(100);
    boards.ShowLabels = 1;
    PrepareLoadedLayout(boards);
    for (auto _ : state)
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize(RedrawBoard(boards, i));
}
BENCHMARK(RedrawHundredBoards)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quadrel

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
