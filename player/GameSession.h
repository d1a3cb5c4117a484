// What follows a change of the open game, apart from any widget: the check after an entry,
// completion (once a game, as a signal), the hints and help taken, and the clock, which
// runs while the program is in front, the window is not minimised and the player has not
// paused. The time comes from a source the tests replace.
#pragma once

#include "engine/Engine.h"
#include "gamerules/GameClock.h"
#include "model/LayoutModel.h"
#include "model/PlayerState.h"

#include <QObject>

#include <functional>

class QTimer;

namespace quadrel {

class GameSession : public QObject
{
    Q_OBJECT

public:
    using TimeSource = std::function<Millis()>;

    explicit GameSession(Layout& layout, QObject* parent = nullptr);

    // A monotonic clock by default.
    void setTimeSource(TimeSource now);

    // A game took the place of the last one; state is what its file kept.
    void startGame(const PlayerState& state);
    // No game is open.
    void endGame();
    bool hasGame() const { return m_hasGame; }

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
    // Once a second while the clock runs, and whenever it starts or stops.
    void clockChanged();
    void pausedChanged(bool paused);
    void duplicateFound();
    // Every check that finds the game complete; first is true the first time in this game.
    void completed(bool first);

private:
    CheckOutcome report(CheckOutcome outcome);
    void updateClock();

    Layout& m_layout;
    TimeSource m_now;
    GameClock m_clock;
    PlayerState m_state;
    QTimer* m_tick = nullptr;
    std::size_t m_openUnit = 0;
    bool m_hasGame = false;
    bool m_paused = false;
    bool m_active = true;
};

} // namespace quadrel
