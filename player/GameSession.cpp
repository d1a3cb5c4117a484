#include "player/GameSession.h"

#include "gamerules/Hints.h"
#include "gamerules/Notes.h"
#include "model/PhysicalCells.h"
#include "player/GameCommand.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <memory>
#include <tuple>

namespace quadrel {

namespace {

void Ascending(std::vector<int>& values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

} // namespace

GameSession::GameSession(Layout& layout, QObject* parent) : QObject(parent), m_layout(layout)
{
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    m_now = [started] { return static_cast<Millis>(started->elapsed()); };
    m_tick = new QTimer(this);
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, &GameSession::clockChanged);
}

void GameSession::setTimeSource(TimeSource now)
{
    const Millis shown = elapsed();
    const bool wasRunning = m_clock.Running();
    m_now = std::move(now);
    m_clock.Reset(shown);
    if (wasRunning)
        m_clock.Start(m_now());
}

void GameSession::setUndoStack(QUndoStack* stack)
{
    m_undo = stack;
    connect(stack, &QUndoStack::indexChanged, this, [this] {
        if (m_recording)
            return; // record reports its own step
        findConflicts(nullptr);
        emit everyBoardChanged();
        emit gameChanged();
    });
}

void GameSession::startGame(const PlayerState& state)
{
    indexUnits();
    findConflicts(nullptr);
    m_state = state;
    m_clock.Reset(state.ElapsedMs);
    m_openUnit = 0;
    m_hasGame = true;
    const bool wasPaused = m_paused;
    m_paused = false;
    if (wasPaused)
        emit pausedChanged(false);
    updateClock();
}

void GameSession::endGame()
{
    m_hasGame = false;
    m_state = {};
    m_unitsOfBoard.clear();
    m_conflicts.clear();
    emit conflictsChanged();
    m_clock.Reset();
    updateClock();
}

PlayerState GameSession::state() const
{
    PlayerState now = m_state;
    now.ElapsedMs = elapsed();
    return now;
}

Millis GameSession::elapsed() const
{
    return m_clock.Elapsed(m_now());
}

void GameSession::setPaused(bool paused)
{
    if (paused && (!m_hasGame || solved()))
        paused = false;
    if (paused == m_paused)
        return;
    m_paused = paused;
    updateClock();
    emit pausedChanged(paused);
}

void GameSession::setWindowActive(bool active)
{
    m_active = active;
    updateClock();
}

void GameSession::noteHint()
{
    ++m_state.HintsUsed;
}

void GameSession::noteAssisted()
{
    m_state.Assisted = 1;
}

// --- Changes ---------------------------------------------------------------------------------

template <class Action>
void GameSession::record(const QString& text, Action action, const std::vector<int>* boards)
{
    const GameSnapshot before = TakeSnapshot(m_layout, boards);
    action();
    std::vector<CellChange> changes = ChangesSince(before, m_layout, boards);
    if (!changes.empty() && m_undo) {
        m_recording = true;
        m_undo->push(
            new GameChange([this](const std::vector<CellChange>& cells, bool after) { replay(cells, after); },
                           std::move(changes), text));
        m_recording = false;
    }
    findConflicts(boards);
    emit gameChanged();
}

void GameSession::enterValue(const CellRef& cell, int value)
{
    if (!HasHotCell(m_layout, cell))
        return;
    BoardChanges changed;
    std::vector<int> notesChanged;
    const bool clearNotes = m_clearNotes && value != 0;
    std::vector<int> reached = BoardsSharingCellsWith(m_layout, cell.board);
    // Clearing notes from the peers reaches every board that shares a unit with these.
    if (clearNotes)
        reached = boardsSharingUnits(reached);
    record(
        value ? QStringLiteral("Enter %1").arg(value) : QStringLiteral("Clear"),
        [&] {
            changed = SetCellValue(m_layout, cell.board, cell.x, cell.y, value);
            if (clearNotes)
                notesChanged = ClearNoteFromPeers(m_layout, cell, value);
        },
        &reached);
    std::vector<int> boards = changed.Values;
    boards.insert(boards.end(), changed.Labels.begin(), changed.Labels.end());
    boards.insert(boards.end(), notesChanged.begin(), notesChanged.end());
    Ascending(boards);
    emit boardsChanged(boards);
    checkAfterEntry();
}

void GameSession::toggleNote(const CellRef& cell, int value)
{
    std::vector<int> boards;
    const std::vector<int> reached = BoardsSharingCellsWith(m_layout, cell.board);
    record(
        QStringLiteral("Note %1").arg(value), [&] { boards = ToggleNote(m_layout, cell, value); }, &reached);
    emit boardsChanged(boards);
}

void GameSession::markCandidate(const CellRef& cell, int value, bool wholeCell)
{
    std::vector<int> boards;
    const std::vector<int> reached = BoardsSharingCellsWith(m_layout, cell.board);
    record(
        wholeCell ? QStringLiteral("Restore Labels") : QStringLiteral("Strike Out %1").arg(value),
        [&] { boards = MarkCandidate(m_layout, cell, value, wholeCell); }, &reached);
    emit boardsChanged(boards);
}

void GameSession::clearAllMarks()
{
    record(QStringLiteral("Clear All"), [this] { ClearAllMarks(m_layout); });
    emit everyBoardChanged();
}

void GameSession::lockNumbers()
{
    record(QStringLiteral("Lock Numbers"), [this] { LockNumbers(m_layout); });
    emit everyBoardChanged();
}

void GameSession::unlockNumbers()
{
    record(QStringLiteral("Unlock Numbers"), [this] { UnlockNumbers(m_layout); });
    emit everyBoardChanged();
}

void GameSession::restart()
{
    record(QStringLiteral("Restart"), [this] {
        ResetUnlockedCells(m_layout);
        Recompute(m_layout);
    });
    emit everyBoardChanged();
}

bool GameSession::setSingles()
{
    bool set = false;
    record(QStringLiteral("Set Numbers"), [this, &set] {
        set = SetSingleCandidates(m_layout);
        if (set)
            Recompute(m_layout);
    });
    if (!set)
        return false;
    emit everyBoardChanged();
    // Singles that appear through this pass wait for the next one.
    QCoreApplication::processEvents();
    checkBoards();
    return true;
}

void GameSession::applyStep(const ExplainedStep& step)
{
    record(QStringLiteral("Apply Hint"), [this, &step] { ApplyStep(m_layout, step); });
    emit everyBoardChanged();
    if (!step.Placed.empty())
        checkAfterEntry();
}

void GameSession::applyChanges(const QString& text, const std::vector<CellChange>& changes)
{
    record(text, [this, &changes] {
        ApplyChanges(m_layout, changes, true);
        Recompute(m_layout);
    });
    emit everyBoardChanged();
    checkAfterEntry();
}

// The labels are not stored: the engine derives them again from values, locks and marks.
// The undo stack reports the step once it has moved.
void GameSession::replay(const std::vector<CellChange>& changes, bool after)
{
    ApplyChanges(m_layout, changes, after);
    Recompute(m_layout);
}

void GameSession::recompute()
{
    Recompute(m_layout);
    emit everyBoardChanged();
}

void GameSession::checkAfterEntry()
{
    // The changed boards are drawn before a message can cover them.
    QCoreApplication::processEvents();
    checkUnits();
}

// --- Conflicts -------------------------------------------------------------------------------

void GameSession::indexUnits()
{
    m_unitsOfBoard.assign(m_layout.Boards.size(), {});
    for (std::size_t u = 0; u < m_layout.UnitTable.size(); ++u)
        for (const UnitCell& cell : m_layout.UnitTable[u]) {
            if (cell.Board < 0 || static_cast<std::size_t>(cell.Board) >= m_unitsOfBoard.size())
                continue;
            std::vector<int>& units = m_unitsOfBoard[static_cast<std::size_t>(cell.Board)];
            if (units.empty() || units.back() != static_cast<int>(u))
                units.push_back(static_cast<int>(u));
        }
}

std::vector<int> GameSession::unitsOf(const std::vector<int>& boards) const
{
    std::vector<int> units;
    for (int b : boards)
        if (b >= 0 && static_cast<std::size_t>(b) < m_unitsOfBoard.size())
            units.insert(units.end(), m_unitsOfBoard[static_cast<std::size_t>(b)].begin(),
                         m_unitsOfBoard[static_cast<std::size_t>(b)].end());
    Ascending(units);
    return units;
}

std::vector<int> GameSession::boardsSharingUnits(const std::vector<int>& boards) const
{
    std::vector<int> sharing = boards;
    for (int u : unitsOf(boards))
        for (const UnitCell& cell : m_layout.UnitTable[static_cast<std::size_t>(u)])
            sharing.push_back(cell.Board);
    Ascending(sharing);
    // A cell of those boards has its copies on the boards linked to them.
    std::vector<int> linked;
    for (int board : sharing) {
        const std::vector<int> reached = BoardsSharingCellsWith(m_layout, board);
        linked.insert(linked.end(), reached.begin(), reached.end());
    }
    Ascending(linked);
    return linked;
}

// After an action that can change only some boards, only the units that can see the change
// are searched again. A cell's mark depends on every unit it lies in, so those are the
// units of every board that shares a unit with a changed board.
void GameSession::findConflicts(const std::vector<int>* changing)
{
    const auto order = [](const CellRef& a, const CellRef& b) {
        return std::tie(a.board, a.x, a.y) < std::tie(b.board, b.x, b.y);
    };
    if (changing == nullptr || m_unitsOfBoard.size() != m_layout.Boards.size()) {
        m_conflicts = FindConflicts(m_layout);
    } else {
        std::vector<CellRef> changedCells;
        std::vector<int> boards;
        for (int u : unitsOf(*changing))
            for (const UnitCell& cell : m_layout.UnitTable[static_cast<std::size_t>(u)]) {
                changedCells.push_back({cell.Board, cell.X, cell.Y});
                boards.push_back(cell.Board);
            }
        std::sort(changedCells.begin(), changedCells.end(), order);
        std::erase_if(m_conflicts, [&](const CellRef& cell) {
            return std::binary_search(changedCells.begin(), changedCells.end(), cell, order);
        });
        const std::vector<int> searched = unitsOf(boards);
        const std::vector<CellRef> found = FindConflicts(m_layout, &searched);
        m_conflicts.insert(m_conflicts.end(), found.begin(), found.end());
        std::sort(m_conflicts.begin(), m_conflicts.end(), order);
        m_conflicts.erase(std::unique(m_conflicts.begin(), m_conflicts.end()), m_conflicts.end());
    }
    emit conflictsChanged();
}

// --- Checks ----------------------------------------------------------------------------------

CheckOutcome GameSession::checkUnits()
{
    return report(CheckUnits(m_layout, &m_openUnit));
}

CheckOutcome GameSession::checkBoards()
{
    return report(CheckBoards(m_layout));
}

CheckOutcome GameSession::report(CheckOutcome outcome)
{
    if (outcome == CheckOutcome::Duplicate)
        emit duplicateFound();
    if (outcome == CheckOutcome::Complete) {
        const bool first = !solved();
        if (first) {
            m_clock.Stop(m_now());
            m_state.Solved = 1;
            updateClock();
        }
        emit completed(first);
    }
    return outcome;
}

void GameSession::updateClock()
{
    const bool run = m_hasGame && m_active && !m_paused && !solved();
    if (run == m_clock.Running())
        return;
    if (run) {
        m_clock.Start(m_now());
        m_tick->start();
    } else {
        m_clock.Stop(m_now());
        m_tick->stop();
    }
    emit clockChanged();
}

} // namespace quadrel
