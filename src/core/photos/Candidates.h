#pragma once

#include <QString>
#include <QStringList>

namespace ld {

/// The separator the program appends to a folder it stores or joins names to: a backslash on
/// Windows, a slash elsewhere. Both count as separators when a stored name is read.
QChar FolderSeparator();
/// True when `folder` ends in either separator.
bool EndsInSeparator(const QString &folder);

/// Appends to `list` the entries of `folder` whose names match `pattern` ("*" and "?", without
/// regard to case), in name order with letters compared upper-cased. Each entry is added as
/// folder + name; a matching plain subfolder is listed too and then searched the same way with
/// the same pattern (as folder + name + separator) before the next entry. `folder` is joined
/// as it is, so it must end in a separator; a relative folder is taken from the application
/// folder. A folder that cannot be read adds nothing.
void FindFilesRecursive(const QString &folder, const QString &pattern, QStringList &list);

/// The candidates of a photo folder: its ".jpg" pictures, then ".jpeg", ".bmp" and ".gif",
/// appended to `list`. Returns the number of entries of `list` afterwards. Listing an unchanged
/// folder always gives the same order, which a resumed draw relies on.
int ListImageFiles(const QString &folder, QStringList &list);

} // namespace ld
