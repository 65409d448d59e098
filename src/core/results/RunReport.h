#pragma once

#include <QList>
#include <QString>

namespace ld {

class Store;

/// One winner as the printed report shows them: a thumbnail of the photo and the name under it.
struct ReportWinner
{
    QString photo;       ///< the winner as recorded: the full path of the winner's photo
    QString name;        ///< the photo's file name without folder and extension
    bool absent = false; ///< the winner gave up the prize: the name is followed by the absent mark
};

/// The winners of one prize class, in the order they were drawn.
struct ReportClass
{
    int classId = 0; ///< position in the activity's class list: 0 is the highest prize
    QString name;
    QList<ReportWinner> winners;
};

/// Everything the results report of one run shows.
struct RunReportData
{
    QString title;     ///< the activity's title
    QString subtitle;  ///< the activity's subtitle (no line when empty)
    QString startTime; ///< the run's start time as stored
    /// From the highest prize down; a class recorded under two names is shown once per name.
    QList<ReportClass> classes;

    int winnerCount() const;
};

namespace RunReport {

/// "（弃奖）", printed after the name of a winner who gave up the prize.
QString absentMark();

/// Reads the start time and the winners of run `runId` through the store's shared query.
/// Title and subtitle are the caller's: the activity as the operator has it now. Winners carry
/// their absent flag. Failed statements are logged by the store; the report then holds what was
/// read.
RunReportData read(Store &store, int runId);

} // namespace RunReport

} // namespace ld
