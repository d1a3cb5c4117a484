#include "player/GameSession.h"

#include <QElapsedTimer>
#include <QTimer>

#include <memory>

namespace quadrel {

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

void GameSession::startGame(const PlayerState& state)
{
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
