/*
 * Reads an activity's recorded runs and one run's winners, and deletes a run with its winners.
 * Each reader sends one statement through the store's shared query, walks the rows from the first
 * one, and finishes the query so the next statement starts clean. Deleting runs in one store
 * transaction.
 */
#include "results/RunResults.h"

#include "draw/DrawTexts.h"
#include "store/Store.h"

#include <QSqlQuery>
#include <QVariant>

namespace ld {

QString ResultRow::personText() const
{
    return absent ? person + DrawTexts::absentMark() : person;
}

namespace RunResults {

QList<RunEntry> listRuns(Store &store, int activityNo)
{
    QList<RunEntry> runs;
    if (!store.RunSql(QStringLiteral("Select id,btime from w_run where bingoid=") + QString::number(activityNo)
                + QStringLiteral(" order by id desc"),
            false))
        return runs;
    QSqlQuery &q = store.qry();
    // RunSql with execute false has already moved to the first row, so on an empty result
    // isValid() is false and nothing is added.
    for (bool more = q.isValid(); more; more = q.next())
        runs.append({q.value(0).toInt(), QStringLiteral("开奖时间:") + q.value(1).toString()});
    q.finish();
    return runs;
}

QList<ResultRow> winnerRows(Store &store, int runId)
{
    QList<ResultRow> rows;
    if (!store.RunSql(QStringLiteral("Select classid,classname,bingoperson,absent from w_rundetail where runid=")
                + QString::number(runId) + QStringLiteral(" order by id desc"),
            false))
        return rows;
    QSqlQuery &q = store.qry();
    int previousClass = -1;
    for (bool more = q.isValid(); more; more = q.next()) {
        ResultRow row;
        const int classId = q.value(0).toInt();
        // Rows come newest first; the class name goes only on a change of class, e.g. classes
        // 3,3,5,3 put it on rows 1, 3 and 4.
        if (classId != previousClass) {
            previousClass = classId;
            row.classCell = QLatin1Char(' ') + q.value(1).toString();
        }
        row.person = q.value(2).toString();
        row.absent = q.value(3).toInt() != 0;
        rows.append(row);
    }
    q.finish();
    return rows;
}

DeleteResult deleteRun(Store &store, int activityNo, int runId)
{
    DeleteResult result;
    const QString activity = QString::number(activityNo);
    const QString run = QString::number(runId);
    bool isOpenRun = false;
    // The lambda returning false makes inTransaction roll back, so a failed delete leaves both
    // tables as they were.
    result.ok = store.inTransaction([&] {
        // The open run is the one the activity's runid names; read as an integer, never as SQL text.
        if (store.RunSql(QStringLiteral("Select runid from w_bingo where id=") + activity, false)
            && store.qry().isValid())
            isOpenRun = store.qry().value(0).toInt() == runId;
        store.qry().finish();

        // && stops at the first failing statement.
        return store.RunSql(QStringLiteral("delete from w_rundetail where runid=") + run, true)
            && store.RunSql(QStringLiteral("delete from w_run where id=") + run, true)
            && (!isOpenRun || store.RunSql(QStringLiteral("update w_bingo set runid=-1 where id=") + activity, true));
    });
    result.endedOpenRun = result.ok && isOpenRun;
    return result;
}

} // namespace RunResults

} // namespace ld
