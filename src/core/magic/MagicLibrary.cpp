/*
 * Manages the animation library folder: resolving movie files and play times from the durations
 * INI, listing movies, and validating and importing new ones. Every lookup goes through
 * AppDir::findEntryNoCase, and paths fall back to their canonical spelling when the entry is
 * absent. An import runs checkImport for the dialog, then importFile, which derives the same base
 * name, picks a free name and writes the typed play time. deviceFontPath is independent of the
 * library.
 */
#include "magic/MagicLibrary.h"

#include "magic/MovieCheck.h"
#include "platform/AppDir.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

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
    // A folder that happens to carry the file's name does not count.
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
    // This lets callers get a path even where the folder does not exist yet.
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

int parsePlayTime(const QString &value)
{
    const QString t = value.trimmed();
    if (t.isEmpty())
        return DefaultPlayTimeMs;
    qint64 ms = 0;
    for (const QChar c : t) {
        // A sign, an inner space or a letter makes the whole value fall back to the default, with
        // no partial parse.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return DefaultPlayTimeMs;
        ms = qMin<qint64>(ms * 10 + (c.unicode() - '0'), MaxPlayTimeMs + 1);
    }
    return int(qMin<qint64>(ms, MaxPlayTimeMs));
}

int playTime(const QString &name)
{
    const IniFile ini(durationsPath());
    // A missing key and an empty value both end up as the default.
    if (!ini.contains(Section, name))
        return DefaultPlayTimeMs;
    return parsePlayTime(ini.value(Section, name));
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
    // Text that does not parse gives 0, which checkImport then rejects as below the minimum.
    return ok ? n : 0;
}

QString nameProblem(const QString &name)
{
    // The rules are checked in this order, and only the first one that fails is reported.
    if (name.isEmpty())
        return QStringLiteral("名称是空的");
    if (name.trimmed() != name)
        return QStringLiteral("名称的开头和结尾不能有空格");
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return QStringLiteral("名称中不能有换行符等控制字符");
    }
    if (name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')))
        return QStringLiteral("名称中不能有“\\”或“/”");
    if (name.contains(QLatin1Char('=')))
        return QStringLiteral("名称中不能有“=”");
    if (name.startsWith(QLatin1Char(';')) || name.startsWith(QLatin1Char('[')))
        return QStringLiteral("名称不能以“;”或“[”开头");
    // Encoding to GBK and back alters any character the code page cannot hold, so a differing
    // round trip means the name would not survive.
    if (TextCodec::fromGbk(TextCodec::toGbk(name)) != name)
        return QStringLiteral("名称中有简体中文编码（GBK）无法保存的字符");
    return QString();
}

ImportVerdict checkImport(const QString &file, const QString &playTimeText)
{
    if (file.isEmpty())
        return {ImportCheck::NoFile, QStringLiteral("请选择Flash文件")};
    const int ms = wholeNumber(playTimeText);
    if (ms < MinImportPlayTimeMs || ms > MaxPlayTimeMs)
        return {ImportCheck::BadPlayTime, QStringLiteral("请输入正确的动画时长")};
    // A backslash inside a real file name (possible outside Windows) would read as a folder.
    const QString ownName = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    const bool backslashInName = ownName.contains(QLatin1Char('\\')) && QFileInfo(file).isFile();
    // For such a real file, the whole own name is shown and checked, so nameProblem reports the
    // backslash instead of it being split off as a folder.
    const QString fileName = backslashInName ? ownName : QFileInfo(AppDir::toNative(file)).fileName();
    const QString problem
        = backslashInName ? nameProblem(ownName.left(ownName.size() - 4)) : nameProblem(importBaseName(file));
    if (!problem.isEmpty()) {
        return {ImportCheck::BadName,
            QStringLiteral("文件名“%1”不能用作动画名称：%2。\n请先给文件改名，再导入。").arg(fileName, problem)};
    }
    // Runs only after the name and play time pass.
    const MovieCheck::Result movie = MovieCheck::checkFile(AppDir::toNative(file));
    if (!movie.ok()) {
        return {ImportCheck::NotAMovie,
            QStringLiteral("“%1”不是可以播放的Flash动画：%2。")
                .arg(QDir::toNativeSeparators(AppDir::toNative(file)), MovieCheck::reason(movie))};
    }
    return {};
}

QString importBaseName(const QString &chosenPath)
{
    const QString fileName = QFileInfo(AppDir::toNative(chosenPath)).fileName();
    // qMax turns a name shorter than four characters into an empty base name; a negative count
    // would make left() return the whole name.
    return fileName.left(qMax(0, fileName.size() - 4));
}

QString importTargetName(const QString &base)
{
    QString target = base;
    // Suffixes go on the original base, not on the previous try: with "gift.swf" and "gift1.swf"
    // present the result is "gift2". Each try rescans the folder.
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
    // The play time is written whether or not the copy succeeded.
    r.recorded = ini.setValue(Section, r.name, playTimeText);
    return r;
}

QString deviceFontPath()
{
    const QString app = AppDir::path();
    const QString fontsEntry = AppDir::findEntryNoCase(app, QStringLiteral("fonts"));
    if (!fontsEntry.isEmpty()) {
        QDir dir(app + fontsEntry);
        dir.setNameFilters({QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc")});
        dir.setFilter(QDir::Files);
        // Sorting by name, ignoring case, makes the same font the first choice on every platform.
        dir.setSorting(QDir::Name | QDir::IgnoreCase);
        const QStringList files = dir.entryList();
        if (!files.isEmpty())
            return dir.filePath(files.first());
    }
#if defined(Q_OS_WIN)
    // WINDIR is used when it is set, otherwise the default Windows folder.
    const QString windows = qEnvironmentVariable("WINDIR", QStringLiteral("C:\\Windows")) + QStringLiteral("/Fonts/");
    const QStringList known = {windows + QStringLiteral("msyh.ttc"), windows + QStringLiteral("msyh.ttf"),
        windows + QStringLiteral("simhei.ttf"), windows + QStringLiteral("simsun.ttc")};
#else
    const QStringList known = {
        QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"),
        QStringLiteral("/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc"),
        QStringLiteral("/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc"),
        QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"),
        QStringLiteral("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"),
        QStringLiteral("/System/Library/Fonts/PingFang.ttc"),
    };
#endif
    // The first existing file in list order wins; if none exists, the result is an empty path.
    for (const QString &f : known) {
        if (QFileInfo(f).isFile())
            return f;
    }
    return QString();
}

} // namespace MagicLibrary

} // namespace ld
