#pragma once

#include <QString>
#include <QStringList>

namespace ld {

/// The separator the program appends to a folder it stores or joins names to: a backslash on
/// Windows, a slash elsewhere. Both count as separators when a stored name is read.
QChar FolderSeparator();
/// True when `folder` ends in either separator.
bool EndsInSeparator(const QString &folder);

/// The text that starts every entry listed from `folder`: the folder itself when it is a full
/// path, else the application folder joined with it in the system's separators. Candidates are
/// full paths, so a photo folder stored relative to the program lists as one.
QString ListingFolder(const QString &folder);

/// True when a file name ends in the extension of a photo kind (PhotoPatterns()), in any letter case.
bool HasPictureExtension(const QString &name);

/// Appends to `list` the entries of `folder` whose names match `pattern` ("*" and "?", without
/// regard to case), in name order with letters compared upper-cased. Each entry is added as
/// folder + name; a matching plain subfolder is listed too and then searched the same way with
/// the same pattern (as folder + name + separator) before the next entry. `folder` is joined
/// as it is, so it must end in a separator; a relative folder is taken from the application
/// folder. A folder that cannot be read adds nothing.
void FindFilesRecursive(const QString &folder, const QString &pattern, QStringList &list);

/// The name patterns of photo files, in the order a photo folder lists them.
const QStringList &PhotoPatterns();

/// The candidates of a photo folder: its ".jpg" pictures, then ".jpeg", ".bmp", ".gif", ".png"
/// and ".webp", each kind as FindFilesRecursive lists it, appended to `list`. Returns the number
/// of entries of `list` afterwards. Listing an unchanged folder always gives the same order,
/// which a resumed draw relies on.
int ListImageFiles(const QString &folder, QStringList &list);

/// What a photo folder holds, for the operator.
struct PhotoFolderCensus
{
    int photos = 0;         ///< candidates, as ListImageFiles counts them
    int others = 0;         ///< files directly in the folder that are no photos (hidden files aside)
    QStringList otherKinds; ///< their extensions (".heic", "" for none), the most frequent first
};

/// Lists the candidates of `folder` into `list` as ListImageFiles does, and counts the rest.
PhotoFolderCensus CensusPhotoFolder(const QString &folder, QStringList &list);
/// "照片 120 张；另有 3 个文件不是可用的照片（.heic、.txt）", or without the second part when
/// every file is a photo.
QString CensusText(const PhotoFolderCensus &census);

} // namespace ld
