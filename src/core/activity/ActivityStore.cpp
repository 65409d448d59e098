/*
 * Reads one activity's settings, its open run and its prize classes, and writes them back inside a
 * transaction. load and save both work through the single query object that store.qry() returns,
 * so each RunSql replaces the previous result, and Row reads whatever row that query stands on.
 * save rewrites the w_bingo row, then replaces every class row of the activity and numbers classid
 * by list position. The stored helpers blank a file, movie or folder name that does not exist. The
 * remaining helpers derive whether the number mask is on, and the state texts for an open or
 * absent run.
 */
#include "activity/ActivityStore.h"

#include "photos/Candidates.h"
#include "platform/AppDir.h"
#include "store/Store.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace ld::ActivityStore {

namespace {

// Reads columns of the query's current row by name, without regard to case; a missing row or
// column, or a value that is not a number, reads as empty text or 0.
class Row
{
public:
    // The record is taken only when the query stands on a row; otherwise it is empty, so indexOf
    // finds no column.
    explicit Row(const QSqlQuery &q)
        : m_q(q)
        , m_rec(q.isValid() ? q.record() : QSqlRecord())
    { }
    QVariant value(const char *name) const
    {
        // The query is held by reference, so this check is made again on each read in case the
        // query has moved since construction.
        if (!m_q.isValid())
            return QVariant();
        const int i = m_rec.indexOf(QLatin1String(name));
        return i < 0 ? QVariant() : m_q.value(i);
    }
    QString text(const char *name) const
    {
        const QVariant v = value(name);
        return v.isNull() ? QString() : v.toString();
    }
    // Any value that does not convert reads as 0: "12" gives 12, while "" or NULL gives 0, the
    // same as a stored 0.
    int integer(const char *name) const
    {
        bool ok = false;
        const int v = value(name).toInt(&ok);
        return ok ? v : 0;
    }

private:
    // Row must not outlive the query it refers to; load builds a fresh Row for each result row.
    const QSqlQuery &m_q;
    QSqlRecord m_rec;
};

// Only the id is appended as text after "where id="; every other value is bound.
const char kUpdateActivity[] = "update w_bingo set "
                               "title=:title,subtitle=:subtitle,speed=:speed,maskfrom=:maskfrom,"
                               "maskto=:maskto,bkimg=:bkimg,music1=:music1,music2=:music2,movie=:movie,"
                               "personlist=:personlist,titlefont=:titlefont,listfont=:listfont,listwidth=:listwidth,"
                               "subtitlefont=:subtitlefont,photosize=:photosize,photoheight=:photoheight,"
                               "photoWidth=:photoWidth,Hidebtn=:hidebtn,hidebingolist=:hidebingolist,"
                               "hideclass=:hideclass,hideclassname=:hideclassname "
                               ",Rebingo=:Rebingo"
                               " where id=";

// Prepared once in save, then bound and executed once per class.
const char kInsertClass[]
    = "insert into w_bingoclass(mid,classid,classname,Prize,Pic,MemoPrize,TotalNum,ScreenNum,Cols,ClassFont,"
      "classNamefont,showPicName) values(:mid,:classid,:classname,:Prize,:Pic,:MemoPrize,:TotalNum,:ScreenNum,:Cols,"
      ":ClassFont,:classNamefont,:showPicName)";

} // namespace

LoadedActivity load(Store &store, int n)
{
    LoadedActivity out;
    Activity &a = out.activity;
    a.id = n;
    const QString num = QString::number(n);
    QSqlQuery &q = store.qry();

    // Runs without any detail row are deleted first, so a run opened with no winner drawn is found
    // missing below and counts as no open run.
    store.RunSql(QStringLiteral("delete from w_run where id not in(select distinct runid from w_rundetail)"), true);

    store.RunSql(QStringLiteral("select * From w_bingo where id=") + num, false);
    {
        const Row r(q);
        a.title = r.text("title");
        a.subtitle = r.text("subtitle");
        a.speed = r.integer("speed");
        a.rebingo = r.integer("rebingo");
        // The mask is stored as numbers but kept as text; a missing value becomes "0".
        a.maskFrom = QString::number(r.integer("maskfrom"));
        a.maskTo = QString::number(r.integer("maskto"));
        a.bkimg = r.text("bkimg");
        a.music1 = r.text("music1");
        a.music2 = r.text("music2");
        a.movie = r.text("movie");
        a.personlist = r.text("personlist");
        a.runId = r.integer("runid");
        a.titleFont = r.text("titlefont");
        a.subtitleFont = r.text("subtitlefont");
        a.listFont = r.text("listfont");
        a.listWidth = r.integer("listwidth");
        const int photoSize = r.integer("photosize");
        // The value 2 belonged to a size choice this edition no longer offers.
        a.photoSize = photoSize == 2 ? 0 : photoSize;
        a.photoHeight = r.integer("photoheight");
        a.photoWidth = r.integer("photowidth");
        // Only exactly 1 sets a flag; 0, 2 or a missing column all read as false.
        a.hideBtn = r.integer("Hidebtn") == 1;
        a.hideBingoList = r.integer("Hidebingolist") == 1;
        a.hideClass = r.integer("HideClass") == 1;
        a.hideClassName = r.integer("HideClassName") == 1;
    }

    store.RunSql(QStringLiteral("select * From w_run where id=") + QString::number(a.runId), false);
    // No w_run row for runId, including a missing runid read as 0, leaves the run closed.
    if (q.isValid()) {
        const Row r(q);
        out.run.curClass = r.integer("CurClass");
        out.run.curBingoNum = r.integer("CurBingoNum");
    } else {
        out.run = RunState();
    }

    // The class name is looked up by curClass as classid; if no class has that number, the name
    // reads as empty.
    if (out.run.isOpen()) {
        store.RunSql(QStringLiteral("select ClassName From w_bingoclass where classid=")
                + QString::number(out.run.curClass) + QStringLiteral(" and mid=") + num,
            false);
        out.curClassName = Row(q).text("ClassName");
    }

    store.RunSql(
        QStringLiteral("select * From w_bingoclass where mid=") + num + QStringLiteral(" order by id asc"), false);
    // The loop starts on the row the query stands on after RunSql and stops once next() moves past
    // the last row; an activity with no class rows gets an empty list.
    for (; q.isValid(); q.next()) {
        const Row r(q);
        PrizeClass c;
        c.name = r.text("ClassName");
        c.rec.Prize = r.text("Prize");
        c.rec.Pic = r.text("Pic");
        c.rec.MemoPrize = r.text("MemoPrize");
        c.rec.TotalNum = r.integer("TotalNum");
        c.rec.ScreenNum = r.integer("ScreenNum");
        c.rec.Cols = r.integer("Cols");
        c.rec.ClassFont = r.text("ClassFont");
        c.rec.ClassNameFont = r.text("ClassNameFont");
        c.rec.ShowPicName = r.integer("ShowPicName");
        a.classes << c;
    }
    // Releases the result so that the shared query is free for the next statement.
    q.finish();
    return out;
}

bool save(Store &store, Activity &a)
{
    // Changes the caller's activity: personlist gains a trailing separator before it is checked
    // and stored.
    a.personlist = withTrailingSeparator(a.personlist);
    const QString num = QString::number(a.id);
    QSqlQuery &q = store.qry();

    // Without a transaction a failing insert would leave the activity without its classes:
    // then nothing is written at all.
    return store.inTransaction([&] {
        q.prepare(QLatin1String(kUpdateActivity) + num);
        q.bindValue(QStringLiteral(":title"), a.title);
        q.bindValue(QStringLiteral(":subtitle"), a.subtitle);
        q.bindValue(QStringLiteral(":speed"), a.speed);
        q.bindValue(QStringLiteral(":maskfrom"), a.maskFrom);
        q.bindValue(QStringLiteral(":maskto"), a.maskTo);
        // Names of files that no longer exist are written as empty text rather than as the stale
        // name.
        q.bindValue(QStringLiteral(":bkimg"), storedFile(a.bkimg));
        q.bindValue(QStringLiteral(":music1"), storedFile(a.music1));
        q.bindValue(QStringLiteral(":music2"), storedFile(a.music2));
        q.bindValue(QStringLiteral(":movie"), storedMovie(a.movie));
        q.bindValue(QStringLiteral(":personlist"), storedFolder(a.personlist));
        q.bindValue(QStringLiteral(":titlefont"), a.titleFont);
        q.bindValue(QStringLiteral(":listfont"), a.listFont);
        q.bindValue(QStringLiteral(":listwidth"), a.listWidth);
        q.bindValue(QStringLiteral(":subtitlefont"), a.subtitleFont);
        q.bindValue(QStringLiteral(":photosize"), a.photoSize);
        q.bindValue(QStringLiteral(":photoheight"), a.photoHeight);
        q.bindValue(QStringLiteral(":photoWidth"), a.photoWidth);
        q.bindValue(QStringLiteral(":hidebtn"), a.hideBtn ? 1 : 0);
        q.bindValue(QStringLiteral(":hidebingolist"), a.hideBingoList ? 1 : 0);
        q.bindValue(QStringLiteral(":hideclass"), a.hideClass ? 1 : 0);
        q.bindValue(QStringLiteral(":hideclassname"), a.hideClassName ? 1 : 0);
        q.bindValue(QStringLiteral(":Rebingo"), a.rebingo);
        if (!q.exec())
            return false;

        // Every old class row is removed, so a class dropped from the list disappears; the list is
        // then written again in full.
        if (!store.RunSql(QStringLiteral("delete from w_bingoclass where mid=") + num, true))
            return false;

        q.prepare(QLatin1String(kInsertClass));
        for (int p = 0; p < a.classes.size(); ++p) {
            const PrizeClass &c = a.classes.at(p);
            q.bindValue(QStringLiteral(":mid"), a.id);
            // classid is the list position, so the third class gets 2, the number load later
            // matches against curClass.
            q.bindValue(QStringLiteral(":classid"), p);
            q.bindValue(QStringLiteral(":classname"), c.name);
            q.bindValue(QStringLiteral(":Prize"), c.rec.Prize);
            q.bindValue(QStringLiteral(":Pic"), storedFile(c.rec.Pic));
            q.bindValue(QStringLiteral(":MemoPrize"), c.rec.MemoPrize);
            q.bindValue(QStringLiteral(":TotalNum"), c.rec.TotalNum);
            q.bindValue(QStringLiteral(":ScreenNum"), c.rec.ScreenNum);
            q.bindValue(QStringLiteral(":Cols"), c.rec.Cols);
            q.bindValue(QStringLiteral(":ClassFont"), c.rec.ClassFont);
            q.bindValue(QStringLiteral(":classNamefont"), c.rec.ClassNameFont);
            q.bindValue(QStringLiteral(":showPicName"), c.rec.ShowPicName);
            if (!q.exec())
                return false;
        }
        return true;
    });
}

QString storedFile(const QString &text)
{
    // Keeps the name only when AppDir::fileExists accepts it; otherwise it is stored as empty.
    return AppDir::fileExists(text) ? text : QString();
}

QString storedMovie(const QString &text)
{
    // Finds the Magic folder and then text + ".swf" inside it without regard to case; "fire" is
    // kept only if a file such as magic/FIRE.swf exists, and is returned without its extension.
    const QString magic = AppDir::findEntryNoCase(AppDir::path(), QStringLiteral("Magic"));
    if (magic.isEmpty())
        return QString();
    const QString folder = AppDir::path() + magic;
    const QString file = AppDir::findEntryNoCase(folder, text + QStringLiteral(".swf"));
    // A directory carrying the movie's name is refused as well.
    if (file.isEmpty() || !QFileInfo(folder + QLatin1Char('/') + file).isFile())
        return QString();
    return text;
}

QString storedFolder(const QString &text)
{
    if (text.isEmpty())
        return QString();
    // Kept only when the path that AppDir::resolve gives is an existing folder.
    return QFileInfo(AppDir::resolve(text)).isDir() ? text : QString();
}

QString withTrailingSeparator(const QString &folder)
{
    // Empty stays empty so an unset list stays unset, and a folder already ending in a separator
    // gets no second one.
    if (folder.isEmpty() || EndsInSeparator(folder))
        return folder;
    return folder + FolderSeparator();
}

bool maskChecked(const Activity &a)
{
    // The product is positive only when both numbers are nonzero with the same sign: 1 and 500 is
    // on, 0 and 500 is off, and -3 and -5 is on. The 64-bit product keeps large values from
    // overflowing, and text that is not a number reads as 0.
    return qint64(a.maskFrom.toInt()) * qint64(a.maskTo.toInt()) > 0;
}

StateLine stateLineFor(const RunState &run, const QString &className)
{
    // For an open run, the first text carries the class name and the winner count: curBingoNum 3
    // ends it with 已抽出3人. Without a run, both texts are fixed.
    if (run.isOpen())
        return {QStringLiteral("抽奖中...,当前奖项:\"") + className + QStringLiteral("\",已抽出")
                + QString::number(run.curBingoNum) + QStringLiteral("人"),
            QStringLiteral("继续当前抽奖")};
    return {QStringLiteral("当前尚未开始新抽奖"), QStringLiteral("开始当前抽奖")};
}

} // namespace ld::ActivityStore
