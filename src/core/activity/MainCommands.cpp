/*
 * Judges whether the draw of an activity may start, discards an activity's open run in the
 * database, and manages the preset-winners text files in the application folder. CheckStart tests
 * the prize classes, the photo folder and the picture count against the winner total in a fixed
 * order and stops at the first refusal. ClearRun reads the run number first and then changes the
 * activity row and the run rows inside one transaction. The file commands match names in any
 * letter case through entriesNoCase, so every case variant of a name is removed or found.
 */
#include "activity/MainCommands.h"

#include "activity/ActivityStore.h"
#include "activity/PrizeClasses.h"
#include "photos/Candidates.h"
#include "platform/AppDir.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace ld::MainCommands {

namespace {

// Every entry of the application folder named `name` in any letter case: on this file system
// "bingo1.txt" and "Bingo1.TXT" may both exist, and the draw would take either.
QStringList entriesNoCase(const QString &name)
{
    QStringList out;
    const QStringList entries = QDir(AppDir::path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            out << AppDir::path() + e;
    }
    return out;
}

void removeNoCase(const QString &name)
{
    for (const QString &path : entriesNoCase(name))
        QFile::remove(path);
}

void activate(const QString &prepared, const QString &preset)
{
    // When no prepared file exists the function returns before removing anything, so an existing
    // preset file stays as it is; with several case variants the first listed is the one copied.
    const QStringList source = entriesNoCase(prepared);
    if (source.isEmpty())
        return;
    // Every case variant of the target is removed before copying, because QFile::copy does not
    // overwrite an existing file and would otherwise leave the old preset in place.
    removeNoCase(preset);
    QFile::copy(source.first(), AppDir::path() + preset);
}

} // namespace

StartCheck CheckStart(const Activity &a)
{
    StartCheck check;
    if (a.classes.isEmpty()) {
        check.refusal = QStringLiteral("没有设置任何奖项，请先添加奖项");
        return check;
    }
    if (ActivityStore::storedFolder(a.personlist).isEmpty()) {
        check.refusal = QStringLiteral("没有设置抽奖照片");
        return check;
    }
    // The census call fills check.candidates, and the picture count below is taken from that list
    // rather than from the census.
    const PhotoFolderCensus census = CensusPhotoFolder(a.personlist, check.candidates);
    const int count = int(check.candidates.size());
    check.census = CensusText(census);
    const QString held = QStringLiteral("照片文件夹中：") + check.census;
    const qint64 total = PrizeClasses::TotalWinners(a.classes);
    // A folder with fewer than two pictures is refused before the winner total is compared. For
    // example, classes with 10 winners and 8 pictures are refused when rebingo is 0 and allowed
    // otherwise. The note is set only when no refusal was made.
    if (count < 2) {
        check.refusal = QStringLiteral("没有抽奖名单，请先设置抽奖名单！") + QLatin1Char('\r') + held;
    } else if (count < total && a.rebingo == 0) {
        check.refusal = QStringLiteral("所有奖项的中奖人数合计%1人，多于抽奖照片数%2张！\r"
                                       "请减少奖项的中奖人数，或将中奖方式改为\"允许重复中奖\"。")
                            .arg(total)
                            .arg(count)
            + QLatin1Char('\r') + held;
    } else if (census.others > 0) {
        check.note = held + QStringLiteral("，它们不参加抽奖。");
    }
    return check;
}

QString StartRefusal(const Activity &a)
{
    return CheckStart(a).refusal;
}

void ClearRun(Store &store, int n)
{
    const QString num = QString::number(n);
    store.RunSql(QStringLiteral("Select runid from w_bingo where id=") + num, false);
    // The run number goes back into SQL text, so it is read as an integer first.
    bool ok = false;
    // When the activity has no row, or its runid is not a number, ok stays false and the
    // transaction below only resets runid without deleting any run rows.
    const qint64 runId = store.qry().isValid() ? store.qry().value(0).toLongLong(&ok) : 0;
    store.qry().finish();
    // The activity lets go of its run together with the run's rows: never a run half cleared.
    store.inTransaction([&] {
        // runid is reset to -1 even when no run was found, so the activity always ends without a
        // run. The && chain stops at the first failing statement and the lambda then returns
        // false.
        if (!store.RunSql(QStringLiteral("update w_bingo set runid=-1 where id=") + num, true))
            return false;
        if (!ok)
            return true;
        const QString r = QString::number(runId);
        return store.RunSql(QStringLiteral("delete from w_rundetail where runid=") + r, true)
            && store.RunSql(QStringLiteral("delete from w_run where id=") + r, true);
    });
}

QStringList PresetFileNames(int n)
{
    const QString num = QString::number(n);
    // The list holds four names for any activity and eight for activity 1, including the doubled
    // ".txt.txt" forms.
    QStringList names = {QStringLiteral("bingo") + num + QStringLiteral(".txt"),
        QStringLiteral("bingo") + num + QStringLiteral(".txt.txt"),
        QStringLiteral("tmp") + num + QStringLiteral(".txt"), QStringLiteral("tmp") + num + QStringLiteral(".txt.txt")};
    if (n == 1)
        names << QStringLiteral("bingo.txt") << QStringLiteral("bingo.txt.txt") << QStringLiteral("tmp.txt")
              << QStringLiteral("tmp.txt.txt");
    return names;
}

void DeletePresetFiles(int n)
{
    for (const QString &name : PresetFileNames(n))
        removeNoCase(name);
}

void ActivatePresetFile(int n)
{
    const QString num = QString::number(n);
    activate(
        QStringLiteral("tmp") + num + QStringLiteral(".txt"), QStringLiteral("bingo") + num + QStringLiteral(".txt"));
    if (n == 1)
        activate(QStringLiteral("tmp.txt"), QStringLiteral("bingo.txt"));
}

} // namespace ld::MainCommands
