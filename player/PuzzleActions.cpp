/*
 * Runs the Puzzle menu. It makes a new puzzle for the open layout or a chosen one, counts and
 * rates the game's solutions, marks entries that differ from a unique solution, and undoes back to
 * the last position without such entries. Long searches run on a copy of the game through the
 * prompts' progress runner, with a cancel flag that reaches into the search. A counter bumped on
 * the session's gameChanged signal lets a verdict that arrives after the game changed be dropped.
 * The chosen puzzle options are kept in QSettings between runs.
 */
#include "player/PuzzleActions.h"

#include "gamerules/GameRules.h"
#include "player/BoardSurface.h"
#include "player/GameSession.h"
#include "puzzles/Examine.h"
#include "puzzles/Generator.h"
#include "puzzles/PuzzleCells.h"
#include "puzzles/Rating.h"
#include "puzzles/Solver.h"
#include "qtsupport/ActionFactory.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/PuzzleOptionsDialog.h"
#include "qtsupport/WaitCursor.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QUndoStack>

#include <algorithm>
#include <chrono>
#include <thread>

namespace quadrel {

namespace {

// Before the ladder rated puzzles, the level was kept under puzzle/difficulty in words
// that meant other techniques; it is read once, mapped, when puzzle/level is not there.
const QString OldDifficultyKey = QStringLiteral("puzzle/difficulty");
const QString LevelKey = QStringLiteral("puzzle/level");
const QString SymmetryKey = QStringLiteral("puzzle/symmetry");
const QString TechniqueKey = QStringLiteral("puzzle/technique");
const QString EmptyOverlapsKey = QStringLiteral("puzzle/emptyOverlaps");
const QString BoardsNeedEachOtherKey = QStringLiteral("puzzle/boardsNeedEachOther");
const QString MinimalKey = QStringLiteral("puzzle/minimal");
// How long a message from tell stays in the status bar: 10 seconds.
constexpr int StatusMillis = 10000;

// Upper-cases the first letter and adds a full stop, so "the puzzle has no solution" becomes "The
// puzzle has no solution."; an empty clause gives just ".".
QString Sentence(const QString& clause)
{
    return clause.left(1).toUpper() + clause.mid(1) + QLatin1Char('.');
}

// The new level key wins; only without it is the old difficulty word parsed and mapped to its
// name, falling back to "any" when it cannot be parsed. Without either key the difficulty keeps
// PuzzleChoice's default, as does an unset symmetry; the technique defaults to an empty string and
// the three flags to false.
PuzzleChoice StoredPuzzleChoice()
{
    QSettings settings;
    PuzzleChoice choice;
    if (settings.contains(LevelKey)) {
        choice.difficulty = settings.value(LevelKey).toString();
    } else if (settings.contains(OldDifficultyKey)) {
        const std::optional<puzzles::Difficulty> level =
            puzzles::ParseStoredDifficulty(settings.value(OldDifficultyKey).toString().toStdString());
        choice.difficulty =
            level ? QString::fromLatin1(puzzles::DifficultyName(*level)) : QStringLiteral("any");
    }
    choice.symmetry = settings.value(SymmetryKey, choice.symmetry).toString();
    choice.technique = settings.value(TechniqueKey).toString();
    choice.emptyOverlaps = settings.value(EmptyOverlapsKey, false).toBool();
    choice.boardsNeedEachOther = settings.value(BoardsNeedEachOtherKey, false).toBool();
    choice.minimal = settings.value(MinimalKey, false).toBool();
    return choice;
}

// Writes only the new keys, so once this has run the level key exists and the old difficulty key
// is never read again.
void StorePuzzleChoice(const PuzzleChoice& choice)
{
    QSettings settings;
    settings.setValue(LevelKey, choice.difficulty);
    settings.setValue(SymmetryKey, choice.symmetry);
    settings.setValue(TechniqueKey, choice.technique);
    settings.setValue(EmptyOverlapsKey, choice.emptyOverlaps);
    settings.setValue(BoardsNeedEachOtherKey, choice.boardsNeedEachOther);
    settings.setValue(MinimalKey, choice.minimal);
}

} // namespace

// Only the Counted outcome goes on: a count of zero gives None, more than one gives Several, and
// exactly one gives Unique. Mistakes and the rating are worked out only for a unique solution. The
// same limits, carrying the cancel flag and the progress callback, serve both the count and the
// rating walk. fromLocks is set before any early return, so every verdict says whether the givens
// came from locks.
PuzzleVerdict JudgePuzzle(const Layout& layout, bool rate, bool findMistakes,
                          const std::function<void(int done, int total)>& report,
                          const std::atomic<bool>& cancel)
{
    PuzzleVerdict verdict;
    // Cancel reaches the search itself, so that a long count stops at once.
    puzzles::SearchLimits limits;
    limits.cancel = &cancel;
    limits.componentDone = report;
    puzzles::Examination exam = puzzles::ExaminePuzzle(layout, 2, &limits);
    verdict.fromLocks = exam.givens.fromLocks;
    switch (exam.outcome) {
    case puzzles::Examination::Outcome::Refused:
        verdict.kind = PuzzleVerdict::TooLarge;
        verdict.reason = QString::fromStdString(exam.reason);
        return verdict;
    case puzzles::Examination::Outcome::Contradiction:
        verdict.kind = PuzzleVerdict::Contradiction;
        verdict.reason =
            QStringLiteral("the puzzle has no solution, as ") + QString::fromStdString(exam.reason);
        return verdict;
    case puzzles::Examination::Outcome::Stopped:
        verdict.kind = PuzzleVerdict::Cancelled;
        return verdict;
    case puzzles::Examination::Outcome::Counted:
        break;
    }
    if (exam.count == 0) {
        verdict.kind = PuzzleVerdict::None;
        verdict.reason = QStringLiteral("the puzzle has no solution");
        return verdict;
    }
    if (exam.count > 1) {
        verdict.kind = PuzzleVerdict::Several;
        verdict.reason = QStringLiteral("the puzzle has more than one solution");
        return verdict;
    }
    verdict.kind = PuzzleVerdict::Unique;
    verdict.reason = QStringLiteral("the puzzle has exactly one solution");
    if (findMistakes)
        verdict.mistakes = FindMistakes(layout, exam.solution);
    // A stop seen after the rating walk throws the rating away and turns the verdict into
    // Cancelled.
    if (rate) {
        const puzzles::Rater rater(layout);
        const puzzles::Rater::Walk walk =
            rater.Run(exam.givens.values, puzzles::LastRowOf(puzzles::Difficulty::Beyond), false, &limits);
        if (limits.Stopped()) {
            verdict.kind = PuzzleVerdict::Cancelled;
            return verdict;
        }
        verdict.rating = QString::fromLatin1(puzzles::DifficultyName(walk.level()));
    }
    // Moved in last, so only a Unique verdict carries a solution; undoToLastCorrect depends on
    // that.
    verdict.solution = std::move(exam.solution);
    return verdict;
}

// Lists each filled, unlocked cell whose value differs from the solution at its puzzle-cell index,
// visiting boards in order, then x, then y. listed keeps a puzzle cell that more than one board
// position maps to from being reported twice. A cell map whose size differs from the solution
// gives an empty list, which callers show as no mistakes.
std::vector<CellRef> FindMistakes(const Layout& layout, const std::vector<int>& solution)
{
    const puzzles::PuzzleCells cells = puzzles::MapPuzzleCells(layout);
    std::vector<CellRef> mistakes;
    if (static_cast<std::size_t>(cells.size()) != solution.size())
        return mistakes;
    std::vector<char> listed(solution.size(), 0);
    for (std::size_t b = 0; b < layout.Boards.size(); ++b) {
        const Board& board = layout.Boards[b];
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                const int value = board.Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                const auto c = static_cast<std::size_t>(cells.CellAt(static_cast<int>(b), x, y));
                if (value == 0 || board.Locked[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] ||
                    value == solution[c] || listed[c])
                    continue;
                listed[c] = 1;
                mistakes.push_back({static_cast<int>(b), x, y});
            }
    }
    return mistakes;
}

// Parented to the window, which owns it. Each game change raises m_changes, so examine can drop
// verdicts made for an older game. It also clears the status message only while the message from
// tell is still the one shown.
PuzzleActions::PuzzleActions(Layout& layout, BoardSurface& surface, Prompts& prompts, ActionFactory& actions,
                             QMainWindow& window, std::function<bool()> maybeSave,
                             std::function<void(Layout&&)> replaceGame)
    : QObject(&window), m_layout(layout), m_surface(surface), m_prompts(prompts), m_actions(actions),
      m_window(window), m_maybeSave(std::move(maybeSave)), m_replaceGame(std::move(replaceGame))
{
    m_menu = new QMenu(QStringLiteral("&Puzzle"), &window);
    m_menu->setObjectName(QStringLiteral("PuzzleMenu"));
    addAction("NewPuzzleAction", &PuzzleActions::newPuzzle);
    m_menu->addSeparator();
    addAction("CheckPuzzleAction", &PuzzleActions::checkPuzzle);
    addAction("ShowMistakesAction", &PuzzleActions::showMistakes);
    // Enabled states are refreshed each time the menu opens, not on each game change.
    connect(m_menu, &QMenu::aboutToShow, this, &PuzzleActions::updateActions);
    connect(&m_surface.session(), &GameSession::gameChanged, this, [this] {
        ++m_changes;
        // What was told (the mistakes marked, say) no longer holds once the game changed.
        if (!m_told.isEmpty() && m_window.statusBar()->currentMessage() == m_told)
            m_window.statusBar()->clearMessage();
        m_told.clear();
    });
    updateActions();
}

QAction* PuzzleActions::addAction(const char* name, void (PuzzleActions::*handler)())
{
    QAction* action = m_actions.action(name, m_menu);
    m_menu->addAction(action);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

// New Puzzle needs either boards in the game or a way to choose a start layout.
void PuzzleActions::updateActions()
{
    m_actions.updateEnabled();
    m_actions.action("NewPuzzleAction")->setEnabled(!m_layout.Boards.empty() || m_chooseLayout);
}

// Remembers the text so the gameChanged handler can tell its own message from others before
// clearing it.
void PuzzleActions::tell(const QString& text)
{
    m_told = text;
    m_window.statusBar()->showMessage(text, StatusMillis);
}

// Returns nothing when there are no boards, when the run or the search was cancelled, or when the
// game changed during the run. The worker judges its own copy because the game may be edited
// meanwhile. For example, a change count of 5 saved before the run and 6 found after means the
// verdict belongs to the old position.
std::optional<PuzzleVerdict> PuzzleActions::examine(bool rate, bool findMistakes)
{
    if (m_layout.Boards.empty())
        return std::nullopt;
    const Layout game = m_layout; // the worker's own copy
    const std::uint64_t changes = m_changes;
    PuzzleVerdict verdict;
    const bool finished =
        m_prompts.runWithProgress(&m_window, QStringLiteral("Counting the solutions..."),
                                  [&](const ProgressReport& report, const std::atomic<bool>& cancel) {
                                      verdict = JudgePuzzle(game, rate, findMistakes, report, cancel);
                                  });
    // Input may reach the window before the progress window shows.
    if (!finished || verdict.kind == PuzzleVerdict::Cancelled || changes != m_changes)
        return std::nullopt;
    return verdict;
}

// Unsaved changes are dealt with first, and a start layout is asked for only when there are no
// boards. The accepted choice is stored before generating, so it is kept even if generation fails
// or is cancelled. The seed is m_seed when set, else the clock count. jobs is the hardware thread
// count, or 1 when that count is reported as 0 (unknown).
void PuzzleActions::newPuzzle()
{
    if (m_layout.Boards.empty() && !m_chooseLayout)
        return;
    if (!m_maybeSave())
        return;
    std::optional<Layout> chosen;
    if (m_layout.Boards.empty()) {
        chosen = m_chooseLayout();
        if (!chosen)
            return;
    }
    QStringList techniques;
    for (const std::string& name : puzzles::MadeToOrderTechniques())
        techniques << QString::fromStdString(name);
    PuzzleOptionsDialog dialog(QStringLiteral("New Puzzle"), techniques, &m_window);
    dialog.setChoice(StoredPuzzleChoice());
    if (!m_prompts.askDialog(dialog))
        return;
    const PuzzleChoice choice = dialog.choice();
    StorePuzzleChoice(choice);

    puzzles::GenerateOptions options = puzzles::OptionsFromWords(
        choice.difficulty.toStdString(), choice.symmetry.toStdString(), choice.technique.toStdString());
    options.emptyOverlaps = choice.emptyOverlaps;
    options.boardsNeedEachOther = choice.boardsNeedEachOther;
    options.minimal = choice.minimal;
    options.seed = m_seed.value_or(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    options.jobs = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));

    // Only the shape counts: the entries, locks and struck-out labels of the game go.
    Layout source = chosen ? std::move(*chosen) : m_layout;
    UnlockNumbers(source);
    ClearAllMarks(source);
    puzzles::GenerateResult result;
    const bool finished =
        m_prompts.runWithProgress(&m_window, QStringLiteral("Making a new puzzle..."),
                                  [&](const ProgressReport& report, const std::atomic<bool>& cancel) {
                                      options.progress = report;
                                      options.cancel = &cancel;
                                      result = puzzles::GeneratePuzzle(source, options);
                                  });
    if (!finished)
        return;
    // The generator's message becomes a sentence after a fixed lead-in.
    if (!result.ok) {
        m_prompts.plain(&m_window, QStringLiteral("No puzzle could be made. ") +
                                       Sentence(QString::fromStdString(result.message)));
        return;
    }

    // Told after the replacement, so a gameChanged raised by replacing the game cannot clear the
    // new status.
    m_replaceGame(std::move(result.layout));
    const QString reached = QString::fromLatin1(puzzles::DifficultyName(result.reached));
    QString status = QStringLiteral("New puzzle: %1 givens, rated %2.").arg(result.givens).arg(reached);
    if (!result.symmetric)
        status += QStringLiteral(" Some givens have no symmetric partner.");
    tell(status);
    // Shown only when the options ask for a specific difficulty and the level reached differs from
    // it.
    if (options.difficulty && result.reached != *options.difficulty)
        m_prompts.plain(&m_window,
                        QStringLiteral("No %1 puzzle was found for this layout; this one is rated %2.")
                            .arg(choice.difficulty, reached));
}

// Counts and rates without looking for mistakes; when nothing is locked, the note that filled
// values count as givens goes first.
void PuzzleActions::checkPuzzle()
{
    const std::optional<PuzzleVerdict> verdict = examine(true, false);
    if (!verdict)
        return;
    QString text = Sentence(verdict->reason);
    if (!verdict->rating.isEmpty())
        text += QStringLiteral(" It is rated %1.").arg(verdict->rating);
    if (!verdict->fromLocks)
        text = QStringLiteral("No value is locked, so every filled value counts as a given.\n") + text;
    m_prompts.information(&m_window, text);
}

// Locks are checked before the verdict kind, because without givens no entry can be measured.
// Marks go to the surface only for a unique solution with at least one mistake; for example, 3
// mistakes are told as "3 mistakes marked.".
void PuzzleActions::showMistakes()
{
    const std::optional<PuzzleVerdict> verdict = examine(false, true);
    if (!verdict)
        return;
    if (!verdict->fromLocks) {
        m_prompts.information(
            &m_window, QStringLiteral("No value is locked, so there are no givens to measure the entries "
                                      "against. Lock Numbers in the Game menu makes the values filled "
                                      "so far the givens."));
        return;
    }
    if (verdict->kind != PuzzleVerdict::Unique) {
        m_prompts.information(&m_window,
                              QStringLiteral("No mistakes can be shown: %1.").arg(verdict->reason));
        return;
    }
    if (verdict->mistakes.empty()) {
        m_prompts.information(&m_window, QStringLiteral("No mistakes so far."));
        return;
    }
    m_surface.setCellMarks(CellMark::Mistake, verdict->mistakes);
    const auto count = static_cast<int>(verdict->mistakes.size());
    tell(count == 1 ? QStringLiteral("1 mistake marked.") : QStringLiteral("%1 mistakes marked.").arg(count));
}

// Undoes one step at a time until the game has no mistakes against the solution, or the undo
// history runs out. If the history runs out first, some mistakes may remain.
void PuzzleActions::undoToLastCorrect(QUndoStack& undo)
{
    const std::optional<PuzzleVerdict> verdict = examine(false, true);
    if (!verdict)
        return;
    if (verdict->kind != PuzzleVerdict::Unique) {
        m_prompts.information(
            &m_window,
            QStringLiteral("There is no correct position to go back to: %1.").arg(verdict->reason));
        return;
    }
    if (verdict->mistakes.empty()) {
        m_prompts.information(&m_window, QStringLiteral("Every entry so far agrees with the solution."));
        return;
    }
    // A wrong entry stays in every later position until it is changed, so the last correct
    // position lies just before the first wrong entry. The solution is counted once; each
    // step back only compares.
    WaitCursor wait;
    int steps = 0;
    while (undo.canUndo() && !FindMistakes(m_layout, verdict->solution).empty()) {
        undo.undo();
        ++steps;
    }
    // When nothing could be undone, steps stays 0 and the message reads "0 steps undone.".
    tell(steps == 1 ? QStringLiteral("1 step undone.") : QStringLiteral("%1 steps undone.").arg(steps));
}

} // namespace quadrel
