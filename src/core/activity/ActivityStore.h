#pragma once

#include "activity/Activity.h"

#include <QString>

namespace ld {

class Store;

/// An activity as a load finds it in the database.
struct LoadedActivity
{
    Activity activity;    ///< settings as stored (a missing row gives empty texts and zeros)
    RunState run;         ///< from the run the activity names; -1 and 0 when there is none
    QString curClassName; ///< name of the class being drawn, looked up only for an open run
};

/// The state line of the main window and the caption of its start button.
struct StateLine
{
    QString state;
    QString startCaption;
};

/// Reading and writing the current activity: its w_bingo row and its w_bingoclass rows.
namespace ActivityStore {

/// Loads activity `n` (1 to 6). First deletes every run of every activity that has no winner
/// yet, then reads the activity row, its run and its classes in stored order. Failed
/// statements are logged by the store and read as no row.
LoadedActivity load(Store &store, int n);

/// Saves `activity` (its id names the row): the row and all its classes in one transaction.
/// The photo folder gets its trailing separator first, in `activity` itself, so the caller can
/// show it. Paths of missing files or folders are stored empty; the activity keeps its texts.
/// Classes are stored with classid 0, 1, 2 … in list order. On any failure nothing is changed
/// in the database and false is returned.
bool save(Store &store, Activity &activity);

/// The value the save stores for a file setting (background picture, music, prize picture):
/// the text when the file exists as written or in the application folder, else empty.
QString storedFile(const QString &text);
/// The value stored for the winning animation: the text when the folder "Magic" of the
/// application folder holds text + ".swf" (names compared without regard to case), else empty.
QString storedMovie(const QString &text);
/// The value stored for the photo folder: the text when that folder exists, else empty.
QString storedFolder(const QString &text);
/// `folder` with a trailing separator, unless it is empty or already ends in one.
QString withTrailingSeparator(const QString &folder);

/// Whether the (hidden) number-mask box is checked for a loaded activity: its two mask values
/// multiply to more than 0.
bool maskChecked(const Activity &activity);

/// What the state line says for `run`; `className` is the class being drawn.
StateLine stateLineFor(const RunState &run, const QString &className);

} // namespace ActivityStore

} // namespace ld
