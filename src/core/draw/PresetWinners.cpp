#include "draw/PresetWinners.h"

#include "photos/CandidateIndex.h"
#include "photos/Candidates.h"
#include "platform/AppDir.h"
#include "platform/TextCodec.h"

#include <QFileInfo>

#include <algorithm>

namespace ld::PresetWinners {

namespace {

bool isBlank(const QString &line)
{
    for (QChar c : line) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

QString folderPrefix(const QString &photoFolder)
{
    // The same folder text the candidates start with, so a completed line can equal one of them.
    QString folder = photoFolder.isEmpty() ? AppDir::path() + QStringLiteral("testimg/") : ListingFolder(photoFolder);
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

QString findFile(int activityNo)
{
    const QString n = QString::number(activityNo);
    const QString names[] = {QStringLiteral("bingo") + n + QStringLiteral(".txt"),
        QStringLiteral("bingo") + n + QStringLiteral(".txt.txt"), QStringLiteral("bingo.txt"),
        QStringLiteral("bingo.txt.txt")};
    const QString dir = AppDir::path();
    for (const QString &name : names) {
        const QString entry = AppDir::findEntryNoCase(dir, name);
        if (!entry.isEmpty() && QFileInfo(dir + entry).isFile())
            return dir + entry;
    }
    return QString();
}

bool isHeader(const QString &line)
{
    return line.size() >= 2 && line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'));
}

bool hasNoFolderPart(const QString &line)
{
    if (line.contains(QLatin1Char('\\')) || line.contains(QLatin1Char('/')))
        return false;
    const bool drive = line.size() >= 2 && line.at(1) == QLatin1Char(':') && line.at(0).isLetter();
    return !drive;
}

QString mismatchMessage(const QString &line)
{
    // A line of a file that is no text at all can be megabytes long: the box shows its beginning.
    const QString shown
        = line.size() > kMaxShownLineLength ? line.left(kMaxShownLineLength) + QStringLiteral("…") : line;
    return QStringLiteral("bingo内的\"") + shown
        + QStringLiteral(
            "\"与抽奖名单不匹配，请检查两者文字是否完全相同！\r(提醒：多一个空格或大小写也会使文字不匹配)");
}

QString moreMismatchesMessage(int count)
{
    return QStringLiteral("bingo内另有") + QString::number(count)
        + QStringLiteral("行与抽奖名单不匹配，均已略去。请检查该文件是否就是中奖名单！");
}

Result check(
    const QStringList &rawLines, const QString &photoFolder, const QStringList &candidates, const CandidateIndex &index)
{
    Result result;
    QStringList kept;
    int dropped = 0;
    const QString prefix = folderPrefix(photoFolder);
    // From the bottom up, as the messages come; kept lines are gathered backwards and turned round.
    for (qsizetype i = rawLines.size() - 1; i >= 0; --i) {
        const QString &raw = rawLines.at(i);
        if (isBlank(raw))
            continue;
        if (isHeader(raw)) {
            kept << raw;
            continue;
        }
        QString line = raw;
        if (hasNoFolderPart(line))
            line = prefix + line;
        if (!HasPictureExtension(line)) {
            // Each photo kind in the order the folder lists them ("*.jpg" gives ".jpg").
            for (const QString &pattern : PhotoPatterns()) {
                const QString completed = line + QStringView(pattern).mid(1);
                if (index.contains(completed)) {
                    line = completed;
                    break;
                }
            }
        }
        const int p = index.indexOf(line);
        if (p >= 0) {
            // The candidate's own entry is kept, so a winner is recorded as the folder lists it.
            kept << candidates.at(p);
        } else {
            // A file that is not a winners list at all would otherwise hold the draw up with a box
            // for each of its thousands of lines.
            if (dropped < kMaxMismatchMessages)
                result.messages << mismatchMessage(line);
            ++dropped;
            result.unmatched.prepend(raw);
        }
    }
    if (dropped > kMaxMismatchMessages)
        result.messages << moreMismatchesMessage(dropped - kMaxMismatchMessages);
    std::reverse(kept.begin(), kept.end());
    result.lines = kept;
    return result;
}

Result load(int activityNo, const QString &photoFolder, const QStringList &candidates)
{
    const QString file = findFile(activityNo);
    if (file.isEmpty())
        return Result();
    bool ok = false;
    const QString text = TextCodec::readOperatorFile(file, &ok);
    Result result = check(TextCodec::splitLines(text), photoFolder, candidates, CandidateIndex(candidates));
    result.file = file;
    return result;
}

QStringList classPresets(const QStringList &presetLines, const QString &className)
{
    QStringList presets;
    const QString header = QLatin1Char('[') + className + QLatin1Char(']');
    qsizetype i = 0;
    while (i < presetLines.size() && presetLines.at(i).compare(header, Qt::CaseInsensitive) != 0)
        ++i;
    for (++i; i < presetLines.size() && !isHeader(presetLines.at(i)); ++i)
        presets << presetLines.at(i);
    return presets;
}

} // namespace ld::PresetWinners
