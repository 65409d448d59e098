#include "photos/Candidates.h"

#include "platform/AppDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace ld {

QChar FolderSeparator()
{
#ifdef Q_OS_WIN
    return QLatin1Char('\\');
#else
    return QLatin1Char('/');
#endif
}

bool EndsInSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'));
}

namespace {

void findIn(const QString &folder, const QRegularExpression &match, QStringList &list)
{
    const QString native = AppDir::resolve(folder);
    if (folder.isEmpty() || !QFileInfo(native).isDir())
        return;
    struct Entry
    {
        QString key;
        QString name;
        bool searchable;
    };
    std::vector<Entry> found;
    // Only the names that match are looked at further: a photo folder may hold thousands of files.
    QDirIterator it(native, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (!match.match(name).hasMatch())
            continue;
        const QFileInfo fi = it.fileInfo();
        found.push_back({name.toUpper(), name, fi.isDir() && !fi.isSymLink()});
    }
    // Upper-cased names in code unit order, as Windows file systems list a folder; names that
    // differ only in case (possible here) keep a fixed order too.
    std::sort(found.begin(), found.end(), [](const Entry &a, const Entry &b) {
        const int c = QString::compare(a.key, b.key, Qt::CaseSensitive);
        return c != 0 ? c < 0 : QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    for (const Entry &e : found) {
        list << folder + e.name;
        // Symbolic links are listed but not followed, so a link to a parent cannot loop.
        if (e.searchable)
            findIn(folder + e.name + FolderSeparator(), match, list);
    }
}

} // namespace

void FindFilesRecursive(const QString &folder, const QString &pattern, QStringList &list)
{
    const QRegularExpression match(
        QRegularExpression::wildcardToRegularExpression(pattern), QRegularExpression::CaseInsensitiveOption);
    // Candidates are full paths: a folder stored relative to the program (the sample folder of a
    // fresh installation) lists with the program's folder in front.
    const QString base = folder.isEmpty() || AppDir::isAbsolute(folder)
        ? folder
        : QDir::toNativeSeparators(AppDir::path() + AppDir::toNative(folder));
    findIn(base, match, list);
}

int ListImageFiles(const QString &folder, QStringList &list)
{
    for (const char *pattern : {"*.jpg", "*.jpeg", "*.bmp", "*.gif"})
        FindFilesRecursive(folder, QLatin1String(pattern), list);
    return int(list.size());
}

} // namespace ld
