// What follows a change of the open game, apart from any widget: every change made as one
// undo step, the labels derived again, the conflicts found, the check after an entry,
// completion (once a game, as a signal), the hints and help taken, and the clock, which
// runs while the program is in front, the window is not minimised and the player has not
// paused. The time comes from a source the tests replace. Windows forward the player's
// actions here and draw what the signals name.
#pragma once

#include "engine/Engine.h"
#include "gamerules/GameClock.h"
#include "gamerules/GameRules.h"
#include "model/LayoutModel.h"
#include "model/PlayerState.h"

#include <QObject>

#include <functional>
#include <vector>

class QTimer;
class QUndoStack;

namespace quadrel {

class GameSession : public QObject
{
    Q_OBJECT

public:
    using TimeSource = std::function<Millis()>;

    explicit GameSession(Layout& layout, QObject* parent = nullptr);

    // A monotonic clock by default.
    void setTimeSource(TimeSource now);
    // Every change of the game goes onto this stack as one step.
    void setUndoStack(QUndoStack* stack);
    // An entered value leaves the notes of the cells that see it.
    void setClearNotesOnEntry(bool on) { m_clearNotes = on; }

    // A game took the place of the last one, its labels derived already; state is what its
    // file kept.
    void startGame(const PlayerState& state);
    // No game is open.
    void endGame();
    bool hasGame() const { return m_hasGame; }

    // --- Changes -------------------------------------------------------------------------
    // Each is one undo step named for it; the boards it changed are reported before an
    // entry's check runs. A cell outside the layout or locked changes nothing.
    void enterValue(const CellRef& cell, int value);
    void toggleNote(const CellRef& cell, int value);
    // Flips a struck-out label, or restores every label of the cell when wholeCell.
    void markCandidate(const CellRef& cell, int value, bool wholeCell);
    void clearAllMarks();
    void lockNumbers();
    void unlockNumbers();
    // Empties every unlocked cell.
    void restart();
    // Set Numbers: one pass over the single candidates, then the check of every board;
    // false when no cell was set.
    bool setSingles();
    // A hint's step: its values entered (and checked as an entry is), its removed labels
    // struck out.
    void applyStep(const ExplainedStep& step);
    // Changes made elsewhere (a paste), then checked as an entry is.
    void applyChanges(const QString& text, const std::vector<CellChange>& changes);
    // Undo and redo put the cells back: before or after the change.
    void replay(const std::vector<CellChange>& changes, bool after);
    // The labels derived again after a switch that changes them (help mode); no undo step.
    void recompute();

    // Every cell whose value repeats in one of its units, as FindConflicts gives them.
    const std::vector<CellRef>& conflicts() const { return m_conflicts; }

    // --- Clock, help and checks ----------------------------------------------------------
    // The state to keep with the game, with the time as it stands.
    PlayerState state() const;
    Millis elapsed() const;
    bool running() const { return m_clock.Running(); }
    bool solved() const { return m_state.Solved != 0; }
    bool assisted() const { return m_state.Assisted != 0; }
    int hintsUsed() const { return m_state.HintsUsed; }

    // Game > Pause; a solved game has nothing to pause.
    void setPaused(bool paused);
    bool paused() const { return m_paused; }
    // The program is in front and its window not minimised.
    void setWindowActive(bool active);

    void noteHint();
    void noteAssisted();

    // The check after an entry (from the unit the last check left open) or of every board;
    // a duplicate and a completed game are reported by signal too.
    CheckOutcome checkUnits();
    CheckOutcome checkBoards();

signals:
    // The cells of these boards changed: their pictures are out of date.
    void boardsChanged(const std::vector<int>& boards);
    // Any cell may have changed: an undo, a redo, a new game, a recompute.
    void everyBoardChanged();
    // The game changed through an action, an undo or a redo; the conflicts are up to date.
    void gameChanged();
    // The cells in conflict were found again.
    void conflictsChanged();
    // Once a second while the clock runs, and whenever it starts or stops.
    void clockChanged();
    void pausedChanged(bool paused);
    void duplicateFound();
    // Every check that finds the game complete; first is true the first time in this game.
    void completed(bool first);

private:
    // Runs action and records what it changed as one undo step named text; boards, when
    // given, lists every board whose cells the action can change.
    template <class Action>
    void record(const QString& text, Action action, const std::vector<int>* boards = nullptr);
    // After an entry: the board drawn first, then the check.
    void checkAfterEntry();
    void findConflicts(const std::vector<int>* changing);
    void indexUnits();
    // The units that hold a cell of any of the boards, ascending.
    std::vector<int> unitsOf(const std::vector<int>& boards) const;
    // The boards, every board that shares a unit with one of them and the boards linked to
    // those, ascending: all that a change of their notes can reach.
    std::vector<int> boardsSharingUnits(const std::vector<int>& boards) const;
    CheckOutcome report(CheckOutcome outcome);
    void updateClock();

    Layout& m_layout;
    TimeSource m_now;
    GameClock m_clock;
    PlayerState m_state;
    QTimer* m_tick = nullptr;
    QUndoStack* m_undo = nullptr;
    std::size_t m_openUnit = 0; // where the last check met an empty cell; it starts there
    bool m_hasGame = false;
    bool m_paused = false;
    bool m_active = true;
    bool m_clearNotes = true;
    bool m_recording = false;         // an undo step is being pushed; its change is reported already
    std::vector<CellRef> m_conflicts; // as FindConflicts gives them
    std::vector<std::vector<int>> m_unitsOfBoard; // the units holding a cell of each board
};

} // namespace quadrel
