/*
 * Keeps playing time as the banked total of finished runs plus the current run, measured from the
 * time passed to Start, and turns a duration into minutes and seconds, or hours, minutes and
 * seconds.
 */
#include "gamerules/GameClock.h"

#include <algorithm>
#include <cstdio>

namespace quadrel {

void GameClock::Reset(Millis elapsed)
{
    m_banked = std::max<Millis>(0, elapsed);
    m_running = false;
}

void GameClock::Start(Millis now)
{
    if (m_running)
        return;
    m_since = now;
    m_running = true;
}

void GameClock::Stop(Millis now)
{
    if (!m_running)
        return;
    m_banked = Elapsed(now);
    m_running = false;
}

Millis GameClock::Elapsed(Millis now) const
{
    // A clock source that steps back must not make time run backwards.
    return m_running ? m_banked + std::max<Millis>(0, now - m_since) : m_banked;
}

std::string FormatDuration(Millis elapsed)
{
    // Negative durations count as zero; 3725000 ms gives 3725 seconds, shown as "1:02:05".
    const long long seconds = std::max<Millis>(0, elapsed) / 1000;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

} // namespace quadrel
