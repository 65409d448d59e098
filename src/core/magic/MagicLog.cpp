/*
 * Builds one log line per animation failure from the current time text, the animation's name, the
 * message and, when given, the movie path in native separators, and adds it to the log file in the
 * application folder. Once the file has grown past MaxBytes, the next write truncates it and
 * starts over.
 */
#include "magic/MagicLog.h"

#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ld::MagicLog {

QString path()
{
    return AppDir::path() + QStringLiteral("magic.log");
}

bool write(const QString &name, const QString &what, const QString &moviePath)
{
    QString line = NowText() + QStringLiteral("  动画“") + name + QStringLiteral("”：") + what;
    if (!moviePath.isEmpty())
        line += QStringLiteral("（") + QDir::toNativeSeparators(moviePath) + QStringLiteral("）");
    // One line stays one line, whatever the name holds.
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QFile f(path());
    // The size is read before opening. A missing file reads as size 0, so Append creates it. The
    // file can end up one line larger than MaxBytes before a write starts it afresh.
    const bool fresh = QFileInfo(f.fileName()).size() > MaxBytes;
    if (!f.open(QIODevice::WriteOnly | (fresh ? QIODevice::Truncate : QIODevice::Append)))
        return false;
    return TextCodec::writeGbkLines(f, {line});
}

} // namespace ld::MagicLog
