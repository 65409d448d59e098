#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ld {

/// The twelve sample photos that ship with the program. The draw window writes them into the sample
/// folder "testimg" of the application folder at every accepted press, so that folder can always be
/// chosen for a rehearsal.
namespace SamplePhotos {
/// How many there are.
constexpr int Count = 12;
/// Their file names, in the order of the holder's pictures (the first belongs to `Image1`).
const QStringList &fileNames();
/// The sample folder: AppDir + "testimg/".
QString folder();
/// Writes `jpegData` (the encoded photos, in the order of fileNames()) into folder(), replacing files of
/// the same names; a name that exists in another letter case is replaced too rather than doubled. The
/// folder is made when it is missing. Every file that can be written is written; false when the data
/// does not hold exactly Count photos, one of them is empty (its file is left alone) or a file could
/// not be written.
bool write(const QList<QByteArray> &jpegData);
} // namespace SamplePhotos

} // namespace ld
