// The playing time of a game. It reads no clock of its own: every call passes the time
// now, in milliseconds from any fixed start, so a window passes a monotonic clock and a
// test any numbers it likes.
#pragma once

#include <cstdint>
#include <string>

namespace quadrel {

using Millis = std::int64_t;

class GameClock
{
public:
    // Stopped, showing elapsed.
    void Reset(Millis elapsed = 0);
    void Start(Millis now);
    void Stop(Millis now);
    bool Running() const { return m_running; }
    Millis Elapsed(Millis now) const;

private:
    Millis m_banked = 0; // time of the runs that ended
    Millis m_since = 0;  // when the current run began
    bool m_running = false;
};

// "12:34", or "1:02:03" from an hour on; whole seconds, rounded down.
std::string FormatDuration(Millis elapsed);

} // namespace quadrel
