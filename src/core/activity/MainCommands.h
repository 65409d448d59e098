#pragma once

#include "activity/Activity.h"

#include <QString>
#include <QStringList>

namespace ld {

class Store;

/// The commands of the main window that work on the current activity.
namespace MainCommands {

/// What the start command finds about `activity`.
struct StartCheck
{
    /// Why the draw cannot start (the text of the error box), or empty when it can: it needs a
    /// prize class, an existing photo folder, at least two pictures in it and, unless winners may
    /// win again, at least as many pictures as the classes have winners. A refusal for the number
    /// of pictures tells in a line of its own what the folder holds.
    QString refusal;
    /// When the draw can start but the folder holds files that are no usable photos: a line
    /// for the operator saying how many photos and other files it holds; else empty.
    QString note;
    /// What the folder holds, in CensusText's words; empty when there is no folder to look at.
    QString census;
    /// The candidates the folder lists, as ListImageFiles lists them (for the check before the show).
    QStringList candidates;
};
StartCheck CheckStart(const Activity &activity);
/// The refusal of CheckStart() alone.
QString StartRefusal(const Activity &activity);

/// Discards the open run of activity `n`: the activity forgets its run, and the run and its
/// winners are deleted. Failed statements are logged by the store.
void ClearRun(Store &store, int n);

/// The preset-winners files of activity `n` in the application folder, and the prepared files
/// that become them: numbered, and for activity 1 also the un-numbered variants.
QStringList PresetFileNames(int n);
/// Deletes the preset-winners files and prepared files of activity `n` (any letter case).
void DeletePresetFiles(int n);
/// Turns the prepared file "tmp<n>.txt" (and "tmp.txt" for activity 1) into the preset-winners
/// file "bingo<n>.txt" ("bingo.txt"). The prepared file stays; missing files change nothing.
void ActivatePresetFile(int n);

} // namespace MainCommands

} // namespace ld
