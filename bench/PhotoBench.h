#pragma once

// What the benchmarks of the draw's photos share: the peak memory of this process, and waiting
// until the photo cache has made what it was asked for.

#include "photos/PhotoCache.h"

#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QString>

namespace ld::bench {

/// The peak resident memory of this process since it started or since resetPeak(), in KB.
inline qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

/// Starts the peak of peakResidentKb() afresh from what the process holds now.
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

/// Returns when the cache has filled (or had nothing to fill) and its threads are idle.
inline void waitFilled(PhotoCache &cache)
{
    QEventLoop loop;
    QObject::connect(&cache, &PhotoCache::filled, &loop, &QEventLoop::quit);
    if (cache.isFilling())
        loop.exec();
    cache.waitForDone();
}

} // namespace ld::bench
