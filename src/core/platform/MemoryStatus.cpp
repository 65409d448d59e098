/*
 * Reports free physical memory as a percentage, from GlobalMemoryStatusEx on Windows and from
 * /proc/meminfo elsewhere, returning -1 when either source fails.
 */
#include "platform/MemoryStatus.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QFile>
#include <QRegularExpression>
#endif

namespace ld::MemoryStatus {

int freePercent()
{
#ifdef Q_OS_WIN
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return -1;
    // dwMemoryLoad is the percentage in use, so a load of 73 reports 27.
    return 100 - int(status.dwMemoryLoad);
#else
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(f.readAll());
    auto kb = [&text](const QString &key) {
        const QRegularExpression re(
            QStringLiteral("^") + key + QStringLiteral(":\\s*(\\d+)"), QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = re.match(text);
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    };
    const qint64 total = kb(QStringLiteral("MemTotal"));
    const qint64 available = kb(QStringLiteral("MemAvailable"));
    if (total <= 0 || available < 0)
        return -1;
    // Both figures are in kB: MemTotal 8000000 and MemAvailable 2000000 give 25; a meminfo without
    // MemAvailable gives -1.
    return int(qBound(qint64(0), available * 100 / total, qint64(100)));
#endif
}

} // namespace ld::MemoryStatus
