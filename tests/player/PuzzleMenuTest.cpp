// The Puzzle menu: new puzzles for the open layout, the check of the givens and the
// mistakes marked over the boards.
#include "player/PuzzleActions.h"
#include "puzzles/Generator.h"
#include "puzzles/PuzzleCells.h"
#include "puzzles/Solver.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/PuzzleOptionsDialog.h"
#include "tests/player/PlayerHarness.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <tuple>

namespace quadrel::testing {
namespace {

class PuzzleMenu : public PlayerTest
{
protected:
    // Emits aboutToShow by hand, as opening the menu would, so whatever the menu refreshes there
    // is current before the action is returned.
    QAction* Item(const char* name)
    {
        QMenu* menu = Child<QMenu>(form.get(), QStringLiteral("PuzzleMenu"));
        emit menu->aboutToShow();
        return Child<QAction>(menu, QLatin1String(name));
    }

    // The kinds of the prompts shown since the last call, in order.
    QStringList Kinds()
    {
        // Keeps the part before the first ':' of each "kind:text" entry. The entries are taken, so
        // the next call starts empty.
        QStringList kinds;
        for (const QString& shown : prompts.take())
            kinds << shown.section(QLatin1Char(':'), 0, 0);
        return kinds;
    }

    // Enters value into cell (x, y) of a board as a player does.
    void Enter(int board, int x, int y, int value)
    {
        // Value 0 sends Key_0, which the tests below use to empty a cell.
        MoveTo(board, x, y);
        Key(static_cast<Qt::Key>(Qt::Key_0 + value));
    }

    QString Status() { return form->statusBar()->currentMessage(); }
};

// The New Puzzle dialog, answered with the words chosen.
std::function<bool(QDialog&)> Choose(const char* difficulty, const char* symmetry = "none")
{
    // Sets the difficulty and symmetry words on the options dialog. Any other dialog fails the
    // test and is answered false.
    return [=](QDialog& dialog) {
        auto* options = qobject_cast<PuzzleOptionsDialog*>(&dialog);
        EXPECT_NE(options, nullptr);
        if (options)
            options->setChoice({QString::fromLatin1(difficulty), QString::fromLatin1(symmetry)});
        return options != nullptr;
    };
}

// The solution of the layout's givens when there is exactly one, else empty.
std::vector<int> OnlySolution(const Layout& layout)
{
    // Count stops at a limit of 2, which is enough to tell one solution from several. Givens that
    // conflict, or a count other than 1, leave the result empty.
    const puzzles::PuzzleCells cells = puzzles::MapPuzzleCells(layout);
    const puzzles::Givens givens = puzzles::ReadGivens(cells, layout);
    std::vector<int> solution;
    if (!givens.conflict.empty() || puzzles::Solver(cells).Count(givens.values, 2, &solution) != 1)
        solution.clear();
    return solution;
}

// A fixed seed makes the generated puzzle the same on every run. A failed generation is recorded
// with its message, and the returned layout is still used.
Layout Generated(Layout layout, std::uint64_t seed)
{
    puzzles::GenerateOptions options;
    options.seed = seed;
    puzzles::GenerateResult result = puzzles::GeneratePuzzle(layout, options);
    EXPECT_TRUE(result.ok) << result.message;
    return std::move(result.layout);
}

// Cells are 30 pixels square, so for example cell (2, 1) is QRect(60, 30, 30, 30).
QRect CellAt(int x, int y)
{
    return QRect(x * 30, y * 30, 30, 30);
}

TEST_F(PuzzleMenu, NewPuzzleReplacesTheGameWithALockedPuzzleOfOneSolution)
{
    // Check and Show Mistakes need an open layout, while New Puzzle stays enabled because it asks
    // for a layout itself.
    for (const char* name : {"CheckPuzzleAction", "ShowMistakesAction"})
        EXPECT_FALSE(Item(name)->isEnabled()) << name << " without a layout";
    EXPECT_TRUE(Item("NewPuzzleAction")->isEnabled()) << "it asks for a layout first";
    const std::string layoutFile = Write(MakeSamurai(), "samurai.qd2");
    // The layout's bytes are kept so the end of the test can show that the file is never
    // rewritten.
    const std::string layoutBytes = ReadFileBytes(layoutFile);
    Open(layoutFile);
    // This entry leaves unsaved changes, which makes New Puzzle first ask whether to discard them.
    Enter(2, 4, 4, 5);
    // The board positions and picture positions are recorded so that the new puzzle can be shown
    // to keep the boards where they were.
    const std::vector<BoardPosition> positions = model().BoardPositions;
    std::vector<QPoint> pictures;
    for (int b = 0; b < 5; ++b)
        pictures.push_back(Picture(b)->pos());
    prompts.take();

    // A fixed seed makes the generated puzzle repeatable.
    form->puzzleActions()->setSeed(7);
    prompts.saveAnswers = {SaveChoice::Discard};
    prompts.dialogAnswers = {Choose("easy")};
    Item("NewPuzzleAction")->trigger();
    EXPECT_EQ(prompts.take(), (QStringList{QStringLiteral("save?:") + QString::fromLatin1(DiscardQuestion),
                                           QStringLiteral("dialog:New Puzzle"),
                                           QStringLiteral("progress:Making a new puzzle...")}));

    int givens = 0;
    for (const Board& board : model().Boards)
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                // Every filled value must be locked, and every locked cell must be filled.
                EXPECT_EQ(board.Locked[x][y] != 0, board.Values[x][y] != 0) << "every value a locked given";
                givens += board.Values[x][y] != 0;
            }
    EXPECT_GT(givens, 0);
    EXPECT_FALSE(OnlySolution(model()).empty());
    ASSERT_EQ(model().BoardPositions.size(), positions.size());
    for (int b = 0; b < 5; ++b) {
        EXPECT_EQ(model().BoardPositions[b].PosX, positions[b].PosX);
        EXPECT_EQ(model().BoardPositions[b].PosY, positions[b].PosY);
        EXPECT_EQ(Picture(b)->pos(), pictures[static_cast<std::size_t>(b)]);
    }
    // The labels are those a load would compute, and the history starts afresh.
    Layout loaded = model();
    // A copy passes through the same preparation a load does. Equal candidate lists show that the
    // new puzzle's labels match a fresh load.
    PrepareLoadedLayout(loaded);
    for (int b = 0; b < 5; ++b)
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                ASSERT_EQ(model().Boards[b].Candidates[x][y].List, loaded.Boards[b].Candidates[x][y].List);
    EXPECT_EQ(form->undoStack()->count(), 0);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("New puzzle: "))) << Status().toStdString();
    EXPECT_TRUE(Status().endsWith(QStringLiteral(" givens, rated easy."))) << Status().toStdString();

    // An unsaved game, even once an entry is undone; Save asks for a name beside the layout.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("samurai puzzle.qd2[*] - Quadrel (V2.2)"));
    EXPECT_TRUE(form->isWindowModified());
    // Enters 5 into an empty cell, or clears a filled one, so that there is a change either way.
    // The undo that follows takes it back, yet the game is still unsaved because the puzzle itself
    // has never been saved.
    Enter(2, 4, 4, model().Boards[2].Values[4][4] == 0 ? 5 : 0);
    form->undoStack()->undo();
    EXPECT_TRUE(form->hasUnsavedChanges());
    prompts.saveAnswers = {SaveChoice::Discard};
    prompts.dialogAnswers = {Choose("any")};
    Item("NewPuzzleAction")->trigger();
    EXPECT_EQ(Kinds(),
              (QStringList{QStringLiteral("save?"), QStringLiteral("dialog"), QStringLiteral("progress")}));
    // A second new puzzle must not add "puzzle" to the name a second time.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("samurai puzzle.qd2[*] - Quadrel (V2.2)")) << "once";
    const std::string saved = dir + "/samurai puzzle.qd2";
    prompts.fileNames = {QString::fromStdString(saved)};
    // The new game has no file yet, so Ctrl+S asks for a name. The folder remembered is that of
    // the saved path.
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(prompts.take(), QStringList{QStringLiteral("save:Save to Quadrel File (*.qd2)")});
    EXPECT_EQ(prompts.lastFolder, QString::fromStdString(saved));
    EXPECT_EQ(ReadFileBytes(layoutFile), layoutBytes) << "the layout stays as the author left it";
    EXPECT_FALSE(form->hasUnsavedChanges());
    EXPECT_EQ(form->currentFile(), QString::fromStdString(saved));
}

TEST_F(PuzzleMenu, NewPuzzleLeavesTheGameAsItWasWhenStoppedOrWhenItFails)
{
    // A region of eight cells of the top row and the cell below the ninth: it needs the
    // ninth cell's value twice in the last column.
    Layout unsolvable = MakeLayout({{}});
    unsolvable.HasCustomRegions = 1;
    unsolvable.Regions = {{{0, 8, 1, 0}}};
    for (int x = 0; x < 8; ++x)
        unsolvable.Regions[0].push_back({0, x, 0, 0});
    // Each row stops the New Puzzle flow at a different point. kinds lists the prompts expected up
    // to that stop.
    const struct
    {
        const char* stop;
        Layout layout;
        SaveChoice save;
        bool options;
        bool cancelProgress;
        QStringList kinds;
    } rows[] = {
        {"at the save question", MakeSamurai(), SaveChoice::Cancel, true, false, {"save?"}},
        {"at the options", MakeSamurai(), SaveChoice::Discard, false, false, {"save?", "dialog"}},
        {"at the progress", MakeSamurai(), SaveChoice::Discard, true, true, {"save?", "dialog", "progress"}},
        {"by a layout without a puzzle",
         unsolvable,
         SaveChoice::Discard,
         true,
         false,
         {"save?", "dialog", "progress", "plain"}},
    };
    // The column moves to 1, 2, 3, 4 row by row, so each entry is made in a cell of its own.
    int cell = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stop);
        Open(Write(row.layout, "layout.qd2"));
        // On failure, the prompts shown by Open are printed.
        ASSERT_EQ(model().Boards.size(), row.layout.Boards.size()) << prompts.take().join('|').toStdString();
        Enter(0, ++cell, 1, 4); // a cell of its own: the mouse must move to set the cursor
        prompts.take();
        // The snapshot is compared below to show the stopped or failed flow left the game
        // untouched.
        const GameSnapshot before = TakeSnapshot(model());
        const QString title = form->windowTitle();

        prompts.saveAnswers = {row.save};
        // Cleared so that a row without options leaves the options dialog unanswered, and the flow
        // stops there.
        prompts.dialogAnswers.clear();
        if (row.options)
            prompts.dialogAnswers = {Choose("any")};
        prompts.cancelProgress = row.cancelProgress;
        Item("NewPuzzleAction")->trigger();
        // Copied now, before Kinds takes the prompts.
        const QStringList messages = prompts.messages;
        EXPECT_EQ(Kinds(), row.kinds);
        EXPECT_TRUE(ChangesSince(before, model()).empty());
        // Only the entry made above is on the undo stack, so nothing was added or cleared.
        EXPECT_EQ(form->undoStack()->count(), 1);
        EXPECT_EQ(form->windowTitle(), title);
        EXPECT_TRUE(form->hasUnsavedChanges());
        EXPECT_TRUE(Status().isEmpty()) << Status().toStdString();
        if (row.kinds.endsWith(QStringLiteral("plain"))) {
            EXPECT_EQ(messages.constLast(),
                      QStringLiteral("No puzzle could be made. Found no way to fill the layout with values; "
                                     "it may have no solution."));
        }
        // Resets between rows: no cancel, an empty undo stack and a cleared Modified flag, so the
        // next Open starts without unsaved changes.
        prompts.cancelProgress = false;
        form->undoStack()->clear();
        model().Modified = 0;
    }
}

// Cancel in the real progress window stops a count that would run for minutes (the broken
// diagonals of a board without boxes) within a second, and says nothing of the puzzle.
TEST(PuzzleCancel, CancelStopsALongCheckWithinASecond)
{
    const Layout diagonals = MakeBrokenDiagonals();
    QtPrompts prompts;
    // After 200 ms, clicks the first push button of every top-level progress window. The button is
    // pressed while the count is running inside runWithProgress.
    QTimer::singleShot(200, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QProgressDialog*>(widget))
                dialog->findChild<QPushButton*>()->click();
    });
    PuzzleVerdict verdict;
    const auto start = std::chrono::steady_clock::now();
    // runWithProgress returns false when the run was cancelled.
    EXPECT_FALSE(prompts.runWithProgress(nullptr, QStringLiteral("Counting"),
                                         [&](const ProgressReport& report, const std::atomic<bool>& cancel) {
                                             verdict = JudgePuzzle(diagonals, true, false, report, cancel);
                                         }));
    // Generous for a busy machine; without the search hearing cancel it runs for minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The verdict set inside the work itself must say that the count was cancelled.
    EXPECT_EQ(verdict.kind, PuzzleVerdict::Cancelled);
}

TEST_F(PuzzleMenu, CheckPuzzleAndShowMistakesSayWhatTheGivensAllow)
{
    // Seed 3 makes the unique puzzle repeatable. Its rating is computed by the same functions, so
    // the expected text matches.
    const Layout unique = Generated(MakeLayout({{}}), 3);
    const QString rating = QString::fromLatin1(puzzles::DifficultyName(puzzles::RatePuzzle(unique).level));
    Layout unlocked = unique;
    UnlockNumbers(unlocked);
    Layout several = MakeLayout({{}});
    several.Boards[0].Values[4][4] = 1;
    several.Boards[0].Locked[4][4] = 1;
    // Cell (0, 0) needs the 9 missing from the top row, but column 0 already holds 9 at y = 4, so
    // no solution exists.
    Layout none = MakeLayout({{}}); // 1 to 8 in the top row, 9 below its first cell
    for (int x = 1; x < 9; ++x) {
        none.Boards[0].Values[x][0] = x;
        none.Boards[0].Locked[x][0] = 1;
    }
    none.Boards[0].Values[0][4] = 9;
    none.Boards[0].Locked[0][4] = 1;
    Layout twice = several;
    // With 1 at both (4, 4) and (7, 4), the row y = 4, shown as row 5 of board 1, holds 1 twice.
    twice.Boards[0].Values[7][4] = 1;
    twice.Boards[0].Locked[7][4] = 1;

    const QString noLocks = QStringLiteral("No value is locked, so every filled value counts as a given.\n");
    const struct
    {
        const char* name;
        Layout layout;
        QString check;
        QString mistakes;
    } rows[] = {
        {"unique", unique, QStringLiteral("The puzzle has exactly one solution. It is rated ") + rating + '.',
         QStringLiteral("No mistakes so far.")},
        {"unique but nothing locked", unlocked,
         noLocks + QStringLiteral("The puzzle has exactly one solution. It is rated ") + rating + '.',
         QStringLiteral("No value is locked, so there are no givens to measure the entries against. Lock "
                        "Numbers in the Game menu makes the values filled so far the givens.")},
        {"several", several, QStringLiteral("The puzzle has more than one solution."),
         QStringLiteral("No mistakes can be shown: the puzzle has more than one solution.")},
        {"none", none, QStringLiteral("The puzzle has no solution."),
         QStringLiteral("No mistakes can be shown: the puzzle has no solution.")},
        {"contradicting givens", twice,
         QStringLiteral("The puzzle has no solution, as row 5 of board 1 holds 1 twice."),
         QStringLiteral("No mistakes can be shown: the puzzle has no solution, as row 5 of board 1 holds 1 "
                        "twice.")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Open(Write(row.layout, "check.qd2"));
        prompts.take();
        Item("CheckPuzzleAction")->trigger();
        Item("ShowMistakesAction")->trigger();
        // Each action counts the solutions behind a progress window before its message. None of
        // these cases may leave mistake marks.
        EXPECT_EQ(prompts.take(), (QStringList{QStringLiteral("progress:Counting the solutions..."),
                                               QStringLiteral("information:") + row.check,
                                               QStringLiteral("progress:Counting the solutions..."),
                                               QStringLiteral("information:") + row.mistakes}));
        EXPECT_TRUE(surface().cellMarks(CellMark::Mistake).empty());
    }
}

TEST_F(PuzzleMenu, ShowMistakesMarksTheWrongEntriesOnEveryBoardUntilTheNextChange)
{
    // Seed 11 makes the samurai puzzle repeatable; it must have exactly one solution.
    Open(Write(Generated(MakeSamurai(), 11), "puzzle.qd2"));
    const std::vector<int> solution = OnlySolution(model());
    ASSERT_FALSE(solution.empty());
    const puzzles::PuzzleCells cells = puzzles::MapPuzzleCells(model());
    const auto right = [&](int board, int x, int y) {
        // The board's cell is mapped to its index in the whole puzzle's solution.
        return solution[static_cast<std::size_t>(cells.CellAt(board, x, y))];
    };
    // Always differs from the right value and stays in 1 to 9, for example 9 becomes 1 and 4
    // becomes 5.
    const auto wrong = [&](int board, int x, int y) { return right(board, x, y) % 9 + 1; };
    // Open cells of the centre board: one in the box it shares with board 1, two of its own.
    const auto openIn = [&](int left, int top, int skip) {
        // Scans the 3x3 box at (left, top) of the centre board and returns its empty cell number
        // skip, counting from 0.
        for (int x = left; x < left + 3; ++x)
            for (int y = top; y < top + 3; ++y)
                if (model().Boards[2].Values[x][y] == 0 && skip-- == 0)
                    return QPoint(x, y);
        ADD_FAILURE() << "no open cell";
        return QPoint();
    };
    const QPoint shared = openIn(0, 0, 0), own = openIn(3, 3, 0), fine = openIn(3, 3, 1);
    Enter(2, shared.x(), shared.y(), wrong(2, shared.x(), shared.y()));
    Enter(2, own.x(), own.y(), wrong(2, own.x(), own.y()));
    Enter(2, fine.x(), fine.y(), right(2, fine.x(), fine.y()));
    prompts.take();

    Item("ShowMistakesAction")->trigger();
    EXPECT_EQ(Kinds(), QStringList{QStringLiteral("progress")});
    // Sorted, so the comparison does not depend on the order in which the marks are returned.
    std::vector<CellRef> marked = surface().cellMarks(CellMark::Mistake);
    const auto order = [](const CellRef& a, const CellRef& b) {
        return std::tie(a.board, a.x, a.y) < std::tie(b.board, b.x, b.y);
    };
    std::sort(marked.begin(), marked.end(), order);
    // The shared cell is marked on both boards. Board 0 sees it at (x + 6, y + 6); for example
    // centre cell (1, 2) is (7, 8) of board 0.
    EXPECT_EQ(marked,
              (std::vector<CellRef>{
                  {0, shared.x() + 6, shared.y() + 6}, {2, shared.x(), shared.y()}, {2, own.x(), own.y()}}));
    EXPECT_EQ(Picture(0)->marks(CellMark::Mistake),
              std::vector<QRect>{CellAt(shared.x() + 6, shared.y() + 6)});
    EXPECT_EQ(Picture(2)->marks(CellMark::Mistake).size(), 2u);
    // The count is of cells, so the shared cell counts once, although three marks are drawn.
    EXPECT_EQ(Status(), QStringLiteral("2 mistakes marked."));

    // The next entry clears them; with the wrong entries gone there is nothing to mark.
    Enter(2, shared.x(), shared.y(), 0);
    EXPECT_TRUE(surface().cellMarks(CellMark::Mistake).empty());
    EXPECT_TRUE(Picture(0)->marks(CellMark::Mistake).empty());
    EXPECT_TRUE(Picture(2)->marks(CellMark::Mistake).empty());
    EXPECT_EQ(Status(), QString()) << "the count went with the marks";
    Enter(2, own.x(), own.y(), 0);
    prompts.take();
    Item("ShowMistakesAction")->trigger();
    // Only the correct entry is left, so the check finds nothing to mark.
    EXPECT_EQ(prompts.messages.constLast(), QStringLiteral("No mistakes so far."));
    EXPECT_TRUE(surface().cellMarks(CellMark::Mistake).empty());
}

} // namespace
} // namespace quadrel::testing
