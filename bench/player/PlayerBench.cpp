// What the user waits for in the player, on the window the player really uses (offscreen
// platform): opening a layout until its first paint, one entry with its redraw, and the
// next hint.
#include "engine/Engine.h"
#include "model/LayoutStore.h"
#include "player/BoardSurface.h"
#include "player/HintPanel.h"
#include "player/PlayerWindow.h"
#include "qtsupport/Prompts.h"
#include "render/BoardRenderer.h"
#include "tests/support/BruteForce.h"
#include "tests/support/Fixtures.h"

#include <QApplication>
#include <QUrl>

#include <benchmark/benchmark.h>

namespace quadrel {
namespace {

// The benchmark never shows a prompt; this one only keeps the window's interface whole.
class SilentPrompts : public Prompts
{
public:
    bool confirm(QWidget*, const QString&) override { return false; }
    bool confirmOrStopAsking(QWidget*, const QString&, bool&) override { return false; }
    SaveChoice askToSave(QWidget*, const QString&) override { return SaveChoice::Discard; }
    void warning(QWidget*, const QString&) override {}
    void information(QWidget*, const QString&) override {}
    void plain(QWidget*, const QString&) override {}
    QString openFileName(QWidget*, const FileDialogSettings&) override { return {}; }
    QString saveFileName(QWidget*, const FileDialogSettings&) override { return {}; }
    void showModal(QDialog&) override {}
    bool askDialog(QDialog&) override { return false; }
    bool runWithProgress(QWidget*, const QString&, const ProgressWork&) override { return false; }
    void openWebAddress(const QUrl&) override {}
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return {}; }
    bool choosePrinter(QWidget*, QPrinter&) override { return false; }
    void previewPrint(QWidget*, QPrinter&, const std::function<void(QPrinter*)>&) override {}
};

// A game in progress: the cell's solution value, and about a third of the cells given.
struct Game
{
    Layout layout;
    std::vector<std::vector<int>> solution; // per board, x * 9 + y
};

// Separate boards share no cell, so each gets the same solved grid with its own givens.
Game SeparateInPlay(int boards)
{
    Game game{testing::MakeSeparateBoards(boards), {}};
    for (int b = 0; b < boards; ++b) {
        std::vector<int>& solution = game.solution.emplace_back();
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                solution.push_back((3 * (y % 3) + y / 3 + x) % 9 + 1);
                if ((x * 7 + y * 5 + b) % 3 == 0) {
                    game.layout.Boards[b].Values[x][y] = solution.back();
                    game.layout.Boards[b].Locked[x][y] = 1;
                }
            }
    }
    return game;
}

Game LinkedInPlay(Layout layout)
{
    const reference::CellGraph graph = reference::MakeCellGraph(layout);
    const std::vector<int> cells = reference::PlaceSomeOfASolution(graph, 7, layout);
    Game game{std::move(layout), {}};
    for (std::size_t b = 0; b < game.layout.Boards.size(); ++b) {
        std::vector<int>& solution = game.solution.emplace_back();
        for (int i = 0; i < 81; ++i)
            solution.push_back(
                cells[static_cast<std::size_t>(graph.cellIndex[b][static_cast<std::size_t>(i)])]);
    }
    return game;
}

// 0 the Samurai, 1 a chain of forty boards, 2 a thousand separate boards.
Game Shape(std::int64_t index)
{
    switch (index) {
    case 0:
        return LinkedInPlay(testing::MakeSamurai());
    case 1:
        return LinkedInPlay(testing::MakeChain(40));
    default:
        return SeparateInPlay(1000);
    }
}

// The player's window at a common size, labels and help on, with the game written to a file.
struct Player
{
    Player(Layout layout, const std::string& name) : path(testing::MakeTempDir("bench-player") + "/" + name)
    {
        WriteLayoutFile(path, layout);
        window.resize(1200, 800);
        window.show();
        window.game().ShowLabels = 1;
        window.game().HelpMode = 1;
        QCoreApplication::processEvents();
    }
    // Read, labels, pictures, and the window painted once.
    void Open()
    {
        window.openFile(QString::fromStdString(path));
        window.repaint();
    }

    std::string path;
    SilentPrompts prompts;
    PlayerWindow window{prompts};
};

void OpenLayout(benchmark::State& state)
{
    Player player(Shape(state.range(0)).layout, "open.qd2");
    for (auto _ : state)
        player.Open();
    state.counters["boards"] = static_cast<double>(player.window.game().Boards.size());
}
BENCHMARK(OpenLayout)
    ->ArgName("layout")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One key entry on the first empty cell of the first board in view, as the player takes
// it: the engine, the redraw of the boards it names, the check and the paint. Alternately
// the solution's value and clearing it.
void EntryWithRedraw(benchmark::State& state)
{
    const Game game = Shape(state.range(0));
    Player player(game.layout, "entry.qd2");
    player.Open();
    const Board& first = player.window.game().Boards[0];
    int x = 0, y = 0;
    while (first.Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] != 0) {
        y = (y + 1) % 9;
        x += y == 0 ? 1 : 0;
    }
    const int answer = game.solution[0][static_cast<std::size_t>(x * 9 + y)];
    BoardSurface& surface = *player.window.surface();
    surface.trackMouseOverBoard(0, x * CellPixels + CellPixels / 2, y * CellPixels + CellPixels / 2);
    int value = answer;
    for (auto _ : state) {
        surface.enterValue(value);
        value = value == answer ? 0 : answer;
    }
    if (player.window.game().Boards[0].Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] !=
        (value == answer ? 0 : answer))
        state.SkipWithError("the entry was refused");
}
BENCHMARK(EntryWithRedraw)
    ->ArgName("layout")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The next hint from the key (Ctrl+H) on a game the hints have not seen yet, as after an
// entry: finding the step, its words, its marks on the boards and the paint.
void NextHint(benchmark::State& state)
{
    Player player(Shape(state.range(0)).layout, "hint.qd2");
    player.Open();
    auto* hints = player.window.findChild<HintPanel*>();
    for (auto _ : state) {
        hints->forget();
        hints->hintAction()->trigger();
        player.window.repaint();
    }
    if (hints->current() == nullptr)
        state.SkipWithError("no hint was shown");
}
BENCHMARK(NextHint)
    ->ArgName("layout")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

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
    // Settings of their own: the benchmark neither reads nor changes the player's.
    QApplication::setOrganizationName(QStringLiteral("QuadrelBench"));
    QApplication::setApplicationName(QStringLiteral("PlayerBench"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
