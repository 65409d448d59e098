/*
 * Clock::instance() returns the installed clock or a built-in system one, and NowText() formats
 * its now(), so an installed test clock also fixes those timestamps.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>

namespace ld {

namespace {
const Clock *g_clock = nullptr;
} // namespace

QDateTime Clock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 Clock::monotonicMs() const
{
    // Started on the first call, so monotonic time counts from then.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

const Clock &Clock::instance()
{
    static const Clock systemClock;
    return g_clock ? *g_clock : systemClock;
}

void Clock::setInstance(const Clock *clock)
{
    g_clock = clock;
}

QString NowText()
{
    return Clock::instance().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace ld
