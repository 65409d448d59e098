#pragma once

#include <QString>

namespace ld {

/// The folder of the program file, against which every relative name of the program resolves.
/// Stored names may use backslashes (they come from Windows installations); both separators count.
namespace AppDir {
/// The folder, always ending in '/'.
QString path();
/// Set once at start-up from the program's own path (tests point it at a temporary folder).
void set(const QString &folder);
/// Turns a stored name into a path of this system: backslashes become '/'.
QString toNative(const QString &storedName);
/// True for a full path: a drive ("C:\\…"), a network share or a root, on any system.
bool isAbsolute(const QString &storedName);
/// AppDir + name for a relative name; an absolute name is returned as it is (separators normalised).
QString resolve(const QString &name);
/// True when the file exists as written or as AppDir + name (the rule for stored file settings).
bool fileExists(const QString &name);
/// The entry of `folder` whose name equals `name` without regard to case, or an empty string.
QString findEntryNoCase(const QString &folder, const QString &name);
} // namespace AppDir

} // namespace ld
