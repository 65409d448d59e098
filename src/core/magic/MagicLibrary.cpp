#include "magic/MagicLibrary.h"

#include "platform/AppDir.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ld {

namespace {
const QString Section = QStringLiteral("movie");
const QString Extension = QStringLiteral(".swf");

// The file `fileName` of the folder in any letter case, or an empty text.
QString findFile(const QString &fileName)
{
    const QString folder = MagicLibrary::folderPath();
    const QString entry = AppDir::findEntryNoCase(folder, fileName);
    if (entry.isEmpty() || !QFileInfo(folder + entry).isFile())
        return QString();
    return folder + entry;
}
} // namespace

QString GetMagicFile(const QString &name)
{
    // An empty name would stand for a file called just ".swf", which is no animation.
    if (name.isEmpty())
        return QString();
    return findFile(name + Extension);
}

namespace MagicLibrary {

QString folderPath()
{
    const QString app = AppDir::path();
    QString entry = AppDir::findEntryNoCase(app, QStringLiteral("Magic"));
    if (entry.isEmpty())
        entry = QStringLiteral("Magic");
    return app + entry + QLatin1Char('/');
}

QString durationsPath()
{
    const QString folder = folderPath();
    QString entry = AppDir::findEntryNoCase(folder, QStringLiteral("movetime.ini"));
    if (entry.isEmpty())
        entry = QStringLiteral("movetime.ini");
    return folder + entry;
}

int playTime(const QString &name)
{
    const int ms = IniFile(durationsPath()).intValue(Section, name, DefaultPlayTimeMs);
    return ms < 0 ? DefaultPlayTimeMs : ms;
}

QStringList names()
{
    QDir dir(folderPath());
    dir.setNameFilters({QStringLiteral("*") + Extension});
    dir.setFilter(QDir::Files); // neither hidden nor system entries
    dir.setSorting(QDir::Unsorted);
    QStringList result;
    const QStringList files = dir.entryList();
    for (const QString &f : files)
        result << f.left(f.size() - 4);
    return result;
}

int wholeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    return ok ? n : 0;
}

ImportCheck checkImport(const QString &file, const QString &playTimeText)
{
    if (file.isEmpty())
        return ImportCheck::NoFile;
    if (wholeNumber(playTimeText) < MinImportPlayTimeMs)
        return ImportCheck::BadPlayTime;
    return ImportCheck::Ok;
}

QString importBaseName(const QString &chosenPath)
{
    const QString fileName = QFileInfo(AppDir::toNative(chosenPath)).fileName();
    return fileName.left(qMax(0, fileName.size() - 4));
}

QString importTargetName(const QString &base)
{
    QString target = base;
    for (int n = 1; !AppDir::findEntryNoCase(folderPath(), target + Extension).isEmpty(); ++n)
        target = base + QString::number(n);
    return target;
}

ImportResult importFile(const QString &chosenPath, const QString &playTimeText)
{
    ImportResult r;
    r.name = importTargetName(importBaseName(chosenPath));
    // QFile::copy never replaces an existing file.
    r.copied = QFile::copy(AppDir::toNative(chosenPath), folderPath() + r.name + Extension);
    IniFile ini(durationsPath());
    r.recorded = ini.setValue(Section, r.name, playTimeText);
    return r;
}

} // namespace MagicLibrary

} // namespace ld
