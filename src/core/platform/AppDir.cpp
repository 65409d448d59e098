/*
 * Keeps the program folder in one function-local string that path() fills lazily and set()
 * overrides, always with forward slashes and a trailing '/'. resolve() and fileExists() build on
 * toNative() and isAbsolute(), so a stored name such as "photos\a.jpg" becomes "photos/a.jpg" and
 * is then placed under path().
 */
#include "platform/AppDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ld::AppDir {

namespace {
QString &stored()
{
    static QString dir;
    return dir;
}

QString withSlash(QString folder)
{
    folder = toNative(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

QString path()
{
    QString &dir = stored();
    // Stays empty until a QCoreApplication exists, so a call before that returns an empty string
    // and the next call tries again.
    if (dir.isEmpty() && QCoreApplication::instance())
        dir = withSlash(QCoreApplication::applicationDirPath());
    return dir;
}

void set(const QString &folder)
{
    stored() = withSlash(QDir::cleanPath(folder));
}

QString toNative(const QString &storedName)
{
    QString s = storedName;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}

bool isAbsolute(const QString &storedName)
{
    const QString n = toNative(storedName);
    // "C:\..." or "\\server\share" count as absolute even on this system.
    if (n.size() >= 2 && n.at(1) == QLatin1Char(':') && n.at(0).isLetter())
        return true;
    return QDir::isAbsolutePath(n);
}

QString resolve(const QString &name)
{
    const QString n = toNative(name);
    if (isAbsolute(n))
        return n;
    return path() + n;
}

bool fileExists(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QString n = toNative(name);
    // A relative name is first tried against the working directory, then against the program
    // folder.
    QFileInfo asWritten(n);
    if (asWritten.isFile())
        return true;
    if (isAbsolute(n))
        return false;
    return QFileInfo(path() + n).isFile();
}

QString findEntryNoCase(const QString &folder, const QString &name)
{
    QDir dir(toNative(folder));
    if (dir.exists(name))
        return name;
    // Hidden and system entries are listed too; the first case-insensitive match in listing order
    // wins.
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    return QString();
}

} // namespace ld::AppDir
