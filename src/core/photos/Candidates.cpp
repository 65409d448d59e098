#include "photos/Candidates.h"

#include "platform/AppDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <utility>
#include <vector>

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

struct Entry
{
    QString key;
    QString name;
    bool searchable;
};

void sortByName(std::vector<Entry> &found)
{
    // Upper-cased names in code unit order, as Windows file systems list a folder; names that
    // differ only in case (possible here) keep a fixed order too.
    std::sort(found.begin(), found.end(), [](const Entry &a, const Entry &b) {
        const int c = QString::compare(a.key, b.key, Qt::CaseSensitive);
        return c != 0 ? c < 0 : QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
}

QRegularExpression patternExpression(const QString &pattern)
{
    return QRegularExpression(
        QRegularExpression::wildcardToRegularExpression(pattern), QRegularExpression::CaseInsensitiveOption);
}

void findIn(const QString &folder, const QRegularExpression &match, QStringList &list);

void listEntries(const QString &folder, std::vector<Entry> &found, const QRegularExpression &match, QStringList &list)
{
    sortByName(found);
    for (const Entry &e : found) {
        list << folder + e.name;
        // Symbolic links are listed but not followed, so a link to a parent cannot loop.
        if (e.searchable)
            findIn(folder + e.name + FolderSeparator(), match, list);
    }
}

void findIn(const QString &folder, const QRegularExpression &match, QStringList &list)
{
    const QString native = AppDir::resolve(folder);
    if (folder.isEmpty() || !QFileInfo(native).isDir())
        return;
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
    listEntries(folder, found, match, list);
}

/// A folder text as the listing joins names to it: one stored relative to the program (the
/// sample folder of a fresh installation) gets the program's folder in front, so that candidates
/// are full paths.
QString listingBase(const QString &folder)
{
    return folder.isEmpty() || AppDir::isAbsolute(folder)
        ? folder
        : QDir::toNativeSeparators(AppDir::path() + AppDir::toNative(folder));
}

/// The photo kind of a name (its index in PhotoPatterns()), or -1.
int kindOf(const QString &name)
{
    const QStringList &patterns = PhotoPatterns();
    for (int k = 0; k < patterns.size(); ++k) {
        // Every pattern is "*" and an extension.
        if (name.endsWith(QStringView(patterns.at(k)).mid(1), Qt::CaseInsensitive))
            return k;
    }
    return -1;
}

} // namespace

QString ListingFolder(const QString &folder)
{
    return listingBase(folder);
}

bool HasPictureExtension(const QString &name)
{
    return kindOf(name) >= 0;
}

void FindFilesRecursive(const QString &folder, const QString &pattern, QStringList &list)
{
    findIn(listingBase(folder), patternExpression(pattern), list);
}

const QStringList &PhotoPatterns()
{
    static const QStringList patterns{QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.bmp"),
        QStringLiteral("*.gif"), QStringLiteral("*.png"), QStringLiteral("*.webp")};
    return patterns;
}

PhotoFolderCensus CensusPhotoFolder(const QString &folder, QStringList &list)
{
    PhotoFolderCensus census;
    const QString base = listingBase(folder);
    const QString native = AppDir::resolve(base);
    if (base.isEmpty() || !QFileInfo(native).isDir())
        return census;

    // One pass over the folder serves every kind: the same entries, in the same order, as one
    // listing per kind would give.
    const QStringList &patterns = PhotoPatterns();
    std::vector<std::vector<Entry>> kinds(size_t(patterns.size()));
    QHash<QString, int> others;
    QDirIterator it(native, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        const QFileInfo fi = it.fileInfo();
        const int kind = kindOf(name);
        if (kind >= 0) {
            kinds[size_t(kind)].push_back({name.toUpper(), name, fi.isDir() && !fi.isSymLink()});
        } else if (fi.isFile() && !fi.isHidden()) {
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            ++others[dot <= 0 ? QString() : name.mid(dot).toLower()];
            ++census.others;
        }
    }
    const qsizetype before = list.size();
    for (int k = 0; k < patterns.size(); ++k)
        listEntries(base, kinds[size_t(k)], patternExpression(patterns.at(k)), list);
    census.photos = int(list.size() - before);

    std::vector<std::pair<QString, int>> byCount;
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        byCount.emplace_back(it.key(), it.value());
    std::sort(byCount.begin(), byCount.end(), [](const auto &a, const auto &b) {
        // The most frequent first; among equals, files without an extension last.
        if (a.second != b.second)
            return a.second > b.second;
        if (a.first.isEmpty() != b.first.isEmpty())
            return b.first.isEmpty();
        return a.first < b.first;
    });
    for (const auto &kind : byCount)
        census.otherKinds << kind.first;
    return census;
}

int ListImageFiles(const QString &folder, QStringList &list)
{
    CensusPhotoFolder(folder, list);
    return int(list.size());
}

QString CensusText(const PhotoFolderCensus &census)
{
    QString text = QStringLiteral("照片 %1 张").arg(census.photos);
    if (census.others == 0)
        return text;
    QStringList kinds;
    for (const QString &kind : census.otherKinds.mid(0, 3))
        kinds << (kind.isEmpty() ? QStringLiteral("无扩展名") : kind);
    if (census.otherKinds.size() > 3)
        kinds.last() += QStringLiteral("等");
    return text
        + QStringLiteral("；另有 %1 个文件不是可用的照片（%2）")
              .arg(census.others)
              .arg(kinds.join(QStringLiteral("、")));
}

} // namespace ld
