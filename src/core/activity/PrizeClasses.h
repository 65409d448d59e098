#pragma once

#include "activity/Activity.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ld {

/// Rules of the prize class list of an activity.
namespace PrizeClasses {

/// The name of a class being added: "新奖项", else "新奖项1", "新奖项2" … the first that no
/// name in `taken` equals exactly; after "新奖项1000" the search gives up and takes that name.
QString NewClassName(const QStringList &taken);

/// The class name written downwards: every character followed by a CR, the last one too.
QString VerticalCaption(const QString &name);

/// The row to select after deleting row `deleted` from a list that now has `remaining` rows:
/// the row that followed, else the one before, else -1 (none).
int RowAfterDelete(int deleted, int remaining);

/// The number of winners of all classes together.
qint64 TotalWinners(const QList<PrizeClass> &classes);

/// True when the list may not change its structure (add, delete, move) or the photo folder may
/// not change: a run has a class in progress.
inline bool StructureLocked(const RunState &run)
{
    return run.curClass >= 0;
}

/// The warning shown when the list's structure is to change during a run.
QString RunOpenWarning();
/// The five lines of the tips, joined by CR.
QString Tips();

} // namespace PrizeClasses

} // namespace ld
