/*
 * Writes a failed statement to ERRSQL under the current second's name. A second failure in the
 * same second replaces the first, because the file is truncated on opening.
 */
#include "store/SqlLog.h"

#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>

namespace ld::SqlLog {

QString currentFilePath()
{
    const QString stamp = Clock::instance().now().toString(QStringLiteral("yyyyMMddHHmmss"));
    return AppDir::path() + QStringLiteral("ERRSQL/") + stamp + QStringLiteral(".txt");
}

bool write(const QString &sql)
{
    const QString folder = AppDir::path() + QStringLiteral("ERRSQL");
    // mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(folder))
        return false;
    QFile f(currentFilePath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return TextCodec::writeGbkLines(f, {sql});
}

} // namespace ld::SqlLog
