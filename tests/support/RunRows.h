#pragma once

// Rows of the store written and read straight, the way the program writes them: prize classes,
// recorded runs and winners; and the small readers tests check the store with.

#include "activity/Activity.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace ld::test {

/// A prize class as a new one is made, with `total` winners, `screen` of them at each stop, in
/// `cols` columns (0: the program's choice).
inline PrizeClass prizeClass(const QString &name, int total, int screen = 1, int cols = 0)
{
    PrizeClass c{name, ClassRec::newClass()};
    c.rec.TotalNum = total;
    c.rec.ScreenNum = screen;
    c.rec.Cols = cols;
    return c;
}

/// Runs `sql` with `values` bound in order; true when it ran.
inline bool exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

/// The first value of the first row of `sql`; invalid when there is none or the query failed.
inline QVariant scalar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

/// The first value of the first row of `sql` as a number; -999 when there is none.
inline int queryInt(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -999;
}

/// The first column of every row of `sql`, as numbers.
inline QVector<int> intColumn(const QSqlDatabase &db, const QString &sql)
{
    QVector<int> values;
    QSqlQuery q(db);
    q.exec(sql);
    while (q.next())
        values << q.value(0).toInt();
    return values;
}

/// Every row of `sql`, its values as text joined by `separator`.
inline QStringList joinedRows(const QSqlDatabase &db, const QString &sql, QChar separator = QLatin1Char('|'))
{
    QStringList rows;
    QSqlQuery q(db);
    q.exec(sql);
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i).toString();
        rows << values.join(separator);
    }
    return rows;
}

/// Class `classId` of activity `activity`, every field of it, as the activity's save writes it.
inline bool insertClass(const QSqlDatabase &db, int activity, int classId, const PrizeClass &c)
{
    return exec(db,
        QStringLiteral("insert into w_bingoclass(mid,classid,classname,Prize,Pic,MemoPrize,TotalNum,ScreenNum,Cols,"
                       "ClassFont,ClassNamefont,showpicname) values(?,?,?,?,?,?,?,?,?,?,?,?)"),
        {activity, classId, c.name, c.rec.Prize, c.rec.Pic, c.rec.MemoPrize, c.rec.TotalNum, c.rec.ScreenNum,
            c.rec.Cols, c.rec.ClassFont, c.rec.ClassNameFont, c.rec.ShowPicName});
}

inline int insertRun(const QSqlDatabase &db, int activity, const QString &btime, int curclass = -1, int curbingonum = 0)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into w_run(bingoid,btime,curclass,curbingonum) values(?,?,?,?)"));
    q.addBindValue(activity);
    q.addBindValue(btime);
    q.addBindValue(curclass);
    q.addBindValue(curbingonum);
    return q.exec() ? q.lastInsertId().toInt() : -1;
}

inline bool insertWinner(
    const QSqlDatabase &db, int runId, int classId, const QString &className, const QString &person, int personLine = 0)
{
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("insert into w_Rundetail(runid,classid,classname,bingoperson,personline) values(?,?,?,?,?)"));
    q.addBindValue(runId);
    q.addBindValue(classId);
    q.addBindValue(className);
    q.addBindValue(person);
    q.addBindValue(QString::number(personLine));
    return q.exec();
}

} // namespace ld::test
