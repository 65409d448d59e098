/*
 * Reads one run's report from the store: first its start time, then its winners grouped into
 * classes, ordered from the highest prize down. winnerCount totals the winners over all classes.
 */
#include "results/RunReport.h"

#include "draw/DrawLayout.h"
#include "draw/DrawTexts.h"
#include "store/Store.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace ld {

int RunReportData::winnerCount() const
{
    int n = 0;
    for (const ReportClass &c : classes)
        n += int(c.winners.size());
    return n;
}

namespace RunReport {

QString absentMark()
{
    return DrawTexts::absentMark();
}

RunReportData read(Store &store, int runId)
{
    RunReportData report;
    const QString run = QString::number(runId);
    QSqlQuery &q = store.qry();
    // The start time is taken only when the statement succeeded and the query sits on a row.
    // finish() releases the shared query before it is reused.
    if (store.RunSql(QStringLiteral("Select btime from w_run where id=") + run, false) && q.isValid())
        report.startTime = q.value(0).toString();
    q.finish();

    if (!store.RunSql(QStringLiteral("Select classid,classname,bingoperson,absent from w_rundetail where runid=") + run
                + QStringLiteral(" order by id"),
            false))
        return report;
    // The loop reads the current row first and moves on with next(). Rows come in id order, so
    // each class keeps its winners in the order they were drawn. A class is matched by both id and
    // name, so one id recorded under two names gives two classes.
    for (bool more = q.isValid(); more; more = q.next()) {
        const int classId = q.value(0).toInt();
        const QString className = q.value(1).toString();
        auto it = std::find_if(report.classes.begin(), report.classes.end(),
            [&](const ReportClass &c) { return c.classId == classId && c.name == className; });
        if (it == report.classes.end()) {
            report.classes.append({classId, className, {}});
            it = report.classes.end() - 1;
        }
        const QString person = q.value(2).toString();
        // The shown name comes from the recorded photo path, and any nonzero absent value marks
        // the winner absent.
        it->winners.append({person, DrawLayout::baseName(person), q.value(3).toInt() != 0});
    }
    q.finish();
    // The first class of the list is the highest prize; classes of one position keep the order
    // in which they were first drawn.
    std::stable_sort(report.classes.begin(), report.classes.end(),
        [](const ReportClass &a, const ReportClass &b) { return a.classId < b.classId; });
    return report;
}

} // namespace RunReport

} // namespace ld
