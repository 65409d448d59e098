#pragma once

// Presses on the draw engine as the draw window passes them on: each one after the press gap on
// the test clock, a recorded stop finished as the window finishes it after the announcement.

#include "TestSupport.h"
#include "draw/DrawEngine.h"

#include <QVector>

#include <optional>

namespace ld::test {

/// Enough time between two presses for the second one to count.
inline constexpr qint64 kPressAfterMs = 1500;

/// A Start press; nothing when the engine does not take the press as a Start.
inline std::optional<StartResult> pressStart(DrawEngine &engine, MockClock &clock)
{
    clock.advanceMs(kPressAfterMs);
    if (engine.press() != PressAction::Start)
        return std::nullopt;
    return engine.start();
}

/// Rolls `ticks` ticks, then a Stop press; nothing when the engine does not take the press as a
/// Stop. `lastTick` gets the screen of the last tick.
inline std::optional<StopResult> pressStop(
    DrawEngine &engine, MockClock &clock, int ticks = 1, QVector<int> *lastTick = nullptr)
{
    TickResult t;
    for (int i = 0; i < ticks; ++i)
        t = engine.tick();
    if (lastTick)
        *lastTick = t.picks;
    clock.advanceMs(kPressAfterMs);
    if (engine.press() != PressAction::Stop)
        return std::nullopt;
    StopResult r = engine.stop();
    if (r.recorded)
        engine.finishStop();
    return r;
}

} // namespace ld::test
