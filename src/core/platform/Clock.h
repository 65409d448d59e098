#pragma once

#include <QDateTime>

namespace ld {

/// The program's source of time. Tests install their own clock to get fixed timestamps,
/// log file names and press gaps.
class Clock
{
public:
    virtual ~Clock() = default;
    /// Local wall-clock time.
    virtual QDateTime now() const;
    /// Milliseconds from an arbitrary start, never going backwards.
    virtual qint64 monotonicMs() const;

    static const Clock &instance();
    /// Installs `clock` (not owned); nullptr restores the system clock.
    static void setInstance(const Clock *clock);
};

/// "YYYY-MM-DD HH:MM:SS" of the current local time: the start time stored with a run.
QString NowText();

} // namespace ld
