#pragma once

// Writes recorded runs and winners straight into a database, the way the draw records them.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace ld::test {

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

inline int queryInt(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -999;
}

} // namespace ld::test
