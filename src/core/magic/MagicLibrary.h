#pragma once

#include <QString>
#include <QStringList>

namespace ld {

/// The full path of the winning animation `name` (the file `name` + ".swf" in the animation
/// folder), or an empty text when there is no such file.
QString GetMagicFile(const QString &name);

/// The animation library: the folder "Magic" beside the program, one ".swf" movie per animation
/// (its name is the file name without the extension) and the play times in "movetime.ini",
/// section "movie", keyed by name, in milliseconds.
///
/// The folder and the files in it are found without regard to letter case, so the library works
/// the same on file systems that tell case apart.
namespace MagicLibrary {

inline constexpr int DefaultPlayTimeMs = 2000;
/// The shortest play time the import accepts.
inline constexpr int MinImportPlayTimeMs = 10;

/// The animation folder, ending in '/': the entry of the application folder named "Magic" in
/// any letter case, or "Magic" when there is none.
QString folderPath();
/// The durations file of the folder.
QString durationsPath();

/// How long the player window stays open for `name`, in milliseconds; 0 means until closed by
/// hand. A missing file, key or number gives the default; so does a negative value.
int playTime(const QString &name);

/// The names of the animations in the folder, in the order the file system lists them
/// (folders, hidden and system entries skipped).
QStringList names();

/// The number the import reads from a typed play time: a whole decimal number, else 0.
int wholeNumber(const QString &text);

enum class ImportCheck { Ok, NoFile, BadPlayTime };
/// Whether the import dialog may close with OK for these contents of its boxes.
ImportCheck checkImport(const QString &file, const QString &playTimeText);

/// The base name of an imported file: its file name without its last four characters.
QString importBaseName(const QString &chosenPath);
/// The first of base, base1, base2, … that names no animation file in the folder yet.
QString importTargetName(const QString &base);

struct ImportResult
{
    QString name;          ///< the name the animation got
    bool copied = false;   ///< the movie was copied into the folder
    bool recorded = false; ///< its play time was written
};
/// Copies `chosenPath` into the folder under a new name (never over an existing file) and writes
/// `playTimeText`, as typed, as its play time. A failed copy is not an error here; a failed
/// write of the durations file is (`recorded` false).
ImportResult importFile(const QString &chosenPath, const QString &playTimeText);

} // namespace MagicLibrary

} // namespace ld
