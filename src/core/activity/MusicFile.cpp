/*
 * Holds the single list of music extensions the draw plays and builds from it the picker filter
 * and the note text, so the three always agree. checkedPath turns a setting into a path to play:
 * the extension is checked first, then the file is looked for as given and then under the
 * application folder. looksLikeSound judges a file by its first bytes, independently of its
 * extension.
 */
#include "activity/MusicFile.h"

#include "platform/AppDir.h"

#include <QFileInfo>

#include <algorithm>

namespace ld::MusicFile {

namespace {

QString extensionOf(const QString &path)
{
    // The extension belongs to the last name of the path only: "a.b\music" has none.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype sep = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // For "C:\a.b\music" the dot is at 4 and the last separator at 5, so the result is empty. For
    // "song.mp3" it is ".mp3". With neither a dot nor a separator both indexes are -1, so the
    // result is empty.
    return dot > sep ? path.mid(dot) : QString();
}

} // namespace

const QStringList &extensions()
{
    static const QStringList list{QStringLiteral(".WAV"), QStringLiteral(".MID"), QStringLiteral(".WMA"),
        QStringLiteral(".MP3"), QStringLiteral(".OGG"), QStringLiteral(".FLAC"), QStringLiteral(".M4A")};
    return list;
}

bool hasMusicExtension(const QString &setting)
{
    // The extension is upper-cased before lookup, so ".Mp3" matches ".MP3". A name without an
    // extension yields an empty string, which is never in the list.
    return extensions().contains(extensionOf(setting).toUpper());
}

QString pickerFilter()
{
    QStringList names, lower, upper;
    for (const QString &ext : extensions()) {
        names << ext.mid(1).toLower();
        lower << QLatin1Char('*') + ext.toLower();
        upper << QLatin1Char('*') + ext;
    }
    // The lower-case patterns are listed before the upper-case ones, for example "*.wav … *.m4a
    // *.WAV … *.M4A".
    return names.join(QLatin1Char(',')) + QStringLiteral("文件 (") + (lower + upper).join(QLatin1Char(' '))
        + QLatin1Char(')');
}

QString formatsNote()
{
    QStringList names;
    for (const QString &ext : extensions())
        names << ext.mid(1).toLower();
    return QStringLiteral("(支持") + names.join(QStringLiteral("、")) + QLatin1Char(')');
}

QString checkedPath(const QString &setting)
{
    if (!hasMusicExtension(setting))
        return QString();
    const QString asGiven = AppDir::toNative(setting);
    if (QFileInfo(asGiven).isFile())
        return asGiven;
    const QString underAppDir = AppDir::path() + asGiven;
    if (QFileInfo(underAppDir).isFile())
        return underAppDir;
    return QString();
}

bool looksLikeSound(const QByteArray &head)
{
    const auto at = [&head](int offset, const char *magic) {
        // QByteArray::mid returns a shorter array when head is too short, so the comparison fails
        // instead of reading past the end.
        return head.mid(offset, qsizetype(qstrlen(magic))) == QByteArray(magic);
    };
    if (at(0, "RIFF") && (at(8, "WAVE") || at(8, "RMID")))
        return true;
    if (at(0, "RF64") || at(0, "MThd") || at(0, "ID3") || at(0, "OggS") || at(0, "fLaC"))
        return true;
    if (at(0, "FORM") && (at(8, "AIFF") || at(8, "AIFC")))
        return true;
    // The box type "ftyp" at offset 4 marks the MP4 family of containers, whatever the first four
    // bytes hold.
    if (at(4, "ftyp"))
        return true;
    // The header object of every Windows Media file.
    static const QByteArray asf("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
    if (head.startsWith(asf))
        return true;
    // An MP3 without tags starts with a frame: eleven bits set.
    return head.size() >= 2 && uchar(head.at(0)) == 0xFF && (uchar(head.at(1)) & 0xE0) == 0xE0;
}

} // namespace ld::MusicFile
