#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace ld {

/// Tells a Flash movie from anything else before the player sees it: the file must start with a
/// movie signature ("FWS" plain, "CWS" zlib, "ZWS" LZMA), name a plausible version and length,
/// and its compressed body must unpack to the length the header gives, frame size and rate
/// included. Only the header and the packing are checked; the movie's tags are the player's.
namespace MovieCheck {

enum class Verdict {
    Ok,
    Unreadable, ///< the file cannot be opened or read
    Empty,      ///< no bytes at all
    NotAMovie,  ///< no movie signature: a picture, a web page, a renamed file
    BadVersion, ///< a version no player knows
    BadLength,  ///< the length in the header cannot be right, or the file is cut short
    Damaged,    ///< the packed body does not unpack
};

struct Result
{
    Verdict verdict = Verdict::Unreadable;
    char signature = 0; ///< 'F', 'C' or 'Z' once the signature is known
    int version = 0;    ///< the header's version byte
    quint32 length = 0; ///< the unpacked length the header gives
    bool ok() const { return verdict == Verdict::Ok; }
};

/// The largest movie length accepted; beyond it the header is taken as damaged.
inline constexpr quint32 MaxLength = 512u * 1024 * 1024;
/// Versions up to this are accepted (the last Flash players wrote versions in the forties).
inline constexpr int MaxVersion = 99;

/// Checks the movie read from `device` (from its current position to its end).
Result check(QIODevice &device);
Result checkBytes(const QByteArray &bytes);
Result checkFile(const QString &path);

/// Why the movie is refused, in words for the operator; empty for Ok.
QString reason(const Result &result);

} // namespace MovieCheck

} // namespace ld
