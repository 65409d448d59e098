#pragma once

#include <QList>
#include <QString>

namespace ld {

class Store;

/// One recorded run of an activity as the run chooser lists it.
struct RunEntry
{
    int id = -1;  ///< w_run.id
    QString text; ///< "开奖时间:" followed by the run's start time
};

/// One winner as the results grid shows it and the exports write it.
struct ResultRow
{
    /// " " + the class name on the first row of each stretch of one class, else empty.
    QString classCell;
    /// The winner as recorded: the full path of the winner's photo.
    QString person;
    /// The winner was not in the hall and gave up the prize; the replacement has a row of its own.
    bool absent = false;
    /// The winner as the grid and the exports show it: `person`, marked when absent.
    QString personText() const;
    bool operator==(const ResultRow &o) const
    {
        return classCell == o.classCell && person == o.person && absent == o.absent;
    }
};

/// The recorded runs of an activity and their winners, read and deleted through the store's
/// shared query. Failed statements are logged by the store; readers then give what they got.
namespace RunResults {

/// The runs of `activityNo`, newest first.
QList<RunEntry> listRuns(Store &store, int activityNo);

/// The winners of run `runId`, newest first, with the class name on the first row of each
/// stretch of consecutive rows of the same class (a class drawn twice apart shows twice).
QList<ResultRow> winnerRows(Store &store, int runId);

struct DeleteResult
{
    bool ok = false;           ///< false: nothing was deleted (the failure is in the SQL log)
    bool endedOpenRun = false; ///< the run was the activity's open run; its runid is now -1
};

/// Deletes run `runId` of `activityNo` and its winners, all or nothing. When it is the
/// activity's open run, the activity's runid is set to -1 as well, so that the next draw starts
/// a new run instead of taking a finished one for the open one.
DeleteResult deleteRun(Store &store, int activityNo, int runId);

} // namespace RunResults

} // namespace ld
