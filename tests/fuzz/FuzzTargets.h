#pragma once

// The readers of text and bytes that come from outside the program, each fed one input and
// checked for what must hold whatever the input. Shared by the libFuzzer programs (clang only)
// and by the seeded random-input test that always runs.

#include "activity/FontDescriptor.h"
#include "draw/PresetWinners.h"
#include "magic/MovieCheck.h"
#include "photos/CandidateIndex.h"
#include "photos/PictureCheck.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "startup/UpdateCheck.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace ld::fuzz {

inline void check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

/// A font descriptor as the database may hold it: read, drawn with, written and read again.
inline int fontDescriptor(const uint8_t *data, size_t size)
{
    const QString text = TextCodec::decodeOperatorText(bytesOf(data, size));
    const FontSpec spec = TextToFont(text);
    check(spec.charset >= 0 && spec.charset <= 255, "character set out of range");
    const QFont font = spec.toFont();
    check(font.pointSize() > 0 || font.pixelSize() > 0, "a font without a size");
    check(TextToFont(FontToText(spec)) == spec, "a descriptor does not survive writing and reading");
    const QStringList fields = SplitCommaText(text);
    check(SplitCommaText(JoinCommaText(fields)) == fields || fields.size() == 1,
        "comma fields do not survive joining and splitting");
    return 0;
}

/// A preset-winners file: whatever it holds, the draw keeps only headers and candidates and tells
/// the operator in a few boxes of readable size.
inline int presetWinners(const uint8_t *data, size_t size)
{
    static const QStringList candidates = [] {
        QStringList list;
        for (const char *name : {"王总", "李工", "财务部", "a", "A b", "[x]", "1", "员工01"})
            for (const char *ext : {".jpg", ".JPEG", ".bmp", ".gif"})
                list << QStringLiteral("D:\\photos\\") + QString::fromUtf8(name) + QLatin1String(ext);
        return list;
    }();
    static const CandidateIndex index(candidates);
    const QStringList lines = TextCodec::splitLines(TextCodec::decodeOperatorText(bytesOf(data, size)));
    const PresetWinners::Result r = PresetWinners::check(lines, QStringLiteral("D:\\photos\\"), candidates, index);
    for (const QString &line : r.lines)
        check(PresetWinners::isHeader(line) || candidates.contains(line), "a kept line is no candidate");
    check(r.messages.size() <= PresetWinners::kMaxMismatchMessages + 1, "too many message boxes");
    for (const QString &m : r.messages)
        check(m.size() < 400, "a message box too long to read");
    for (const QString &line : r.lines)
        if (PresetWinners::isHeader(line))
            (void)PresetWinners::classPresets(r.lines, line.mid(1, line.size() - 2));
    return 0;
}

/// A settings file ("win.ini", "movetime.ini"): read, a key set and read back.
inline int iniFile(const uint8_t *data, size_t size)
{
    IniFile ini;
    ini.setContent(bytesOf(data, size));
    const QString section = QStringLiteral("kestra");
    (void)ini.value(section, QStringLiteral("Liveupdate"), QStringLiteral("liveupdate1.exe"));
    const int ms = ini.intValue(QStringLiteral("movie"), QStringLiteral("从天而降"), 2000);
    (void)ms;
    (void)IniFile::parseProfileInt(TextCodec::decodeOperatorText(bytesOf(data, size)), 7);
    // Without a path nothing is written, but the settings in memory change.
    ini.setValue(section, QStringLiteral("ignoreupdate"), QStringLiteral("1"));
    check(ini.value(section, QStringLiteral("ignoreupdate")) == QLatin1String("1"), "a key set does not read back");
    ini.deleteKey(section, QStringLiteral("ignoreupdate"));
    return 0;
}

/// The update server's answer: at most one line, taken as it is.
inline int versionAnswer(const uint8_t *data, size_t size)
{
    const QString version = UpdateCheck::versionFromBody(bytesOf(data, size));
    check(!version.contains(QLatin1Char('\r')) && !version.contains(QLatin1Char('\n')), "a version of two lines");
    return 0;
}

/// A photo file: telling a whole one from one cut short reads nothing beyond its end, and what
/// follows a whole picture does not make it less whole.
inline int pictureCheck(const uint8_t *data, size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    if (PictureCheck::isWhole(bytes))
        check(PictureCheck::isWhole(bytes + QByteArray("\xFF\x00trailing", 10)), "data after a whole picture");
    return 0;
}

/// A movie file from anywhere: the check reads nothing beyond its end, says the same of the same
/// bytes, and what follows a good movie does not make it less good.
inline int movieCheck(const uint8_t *data, size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    const MovieCheck::Result r = MovieCheck::checkBytes(bytes);
    check(MovieCheck::checkBytes(bytes).verdict == r.verdict, "two verdicts on the same bytes");
    check(r.ok() == MovieCheck::reason(r).isEmpty(), "a refusal without a reason");
    if (r.ok()) {
        check(r.length <= MovieCheck::MaxLength, "a movie longer than the bound");
        check(MovieCheck::checkBytes(bytes + QByteArray(16, '\x5A')).ok(), "bytes after a good movie");
    }
    return 0;
}

} // namespace ld::fuzz
