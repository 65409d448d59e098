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
/// The longest play time: a larger value plays this long, so a stop never waits for hours.
inline constexpr int MaxPlayTimeMs = 60000;
/// The shortest play time the import accepts.
inline constexpr int MinImportPlayTimeMs = 10;

/// The animation folder, ending in '/': the entry of the application folder named "Magic" in
/// any letter case, or "Magic" when there is none.
QString folderPath();
/// The durations file of the folder.
QString durationsPath();

/// How long the player window stays open for `name`, in milliseconds, counted from the movie's
/// first frame; 0 means until closed by hand. A missing file or key gives the default; so does a
/// value that is not a plain whole number ("4000ms", "0x10", "-300"). Values beyond
/// MaxPlayTimeMs play MaxPlayTimeMs.
int playTime(const QString &name);
/// The play time a durations file's value stands for, by the rules of playTime().
int parsePlayTime(const QString &value);

/// The names of the animations in the folder, in the order the file system lists them
/// (folders, hidden and system entries skipped).
QStringList names();

/// The number the import reads from a typed play time: a whole decimal number, else 0.
int wholeNumber(const QString &text);

/// Why `name` cannot name an animation, in words for the operator; empty when it can. A name
/// must be a key the durations file can hold and read back (no blanks at its ends, no "=", not
/// starting with ";" or "[", no line breaks or other control characters), a file name in the
/// folder (no "\\" or "/"), and text the file's code page (GBK) can hold.
QString nameProblem(const QString &name);

enum class ImportCheck { Ok, NoFile, BadPlayTime, BadName, NotAMovie };
struct ImportVerdict
{
    ImportCheck check = ImportCheck::Ok;
    QString message; ///< what the import dialog tells the operator; empty for Ok
};
/// Whether the import dialog may close with OK for these contents of its boxes: a file is chosen,
/// the play time is a whole number from MinImportPlayTimeMs to MaxPlayTimeMs, the file's name
/// makes a usable animation name, and the file is a Flash movie (MovieCheck).
ImportVerdict checkImport(const QString &file, const QString &playTimeText);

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

/// A font file with Chinese characters for the texts that movies draw with the player's own
/// fonts: the first ".ttf", ".otf" or ".ttc" of the folder "fonts" beside the program, else a
/// Chinese font of the system (Microsoft YaHei or SimSun on Windows, Noto Sans CJK, WenQuanYi or
/// Droid Sans Fallback elsewhere). Empty when there is none.
QString deviceFontPath();

} // namespace MagicLibrary

} // namespace ld
