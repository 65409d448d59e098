#pragma once

// What the benchmarks of the draw's photos share: the cells of a full-HD draw screen, the peak
// memory of this process, and waiting until the photo cache has made what it was asked for.

#include "draw/DrawLayout.h"
#include "photos/PhotoCache.h"

#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QSize>
#include <QString>

namespace ld::bench {

/// The draw screen the benchmarks show their photos on.
inline const QSize kScreen(1920, 1080);

/// The grid of `cells` cells in the class panel of a full-HD draw screen with default options.
inline DrawLayout::Grid screenGrid(int cells, int columns)
{
    DrawLayout::ScreenInput in;
    in.window = kScreen;
    in.title = QSize(600, 60);
    in.subtitle = QSize(400, 36);
    const DrawLayout::ScreenLayout screen = DrawLayout::arrangeScreen(in);
    DrawLayout::GridInput g;
    g.cells = cells;
    g.columnCount = columns;
    g.panel = screen.classPanel.size();
    g.classNameHeight = 48;
    g.captionHeight = 24;
    return DrawLayout::arrangeGrid(g);
}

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
