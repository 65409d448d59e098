#pragma once

#include <QString>

namespace ld {

/// The record of animations that could not be shown to the audience: "magic.log" in the
/// application folder, one line per event (local time, animation name, what went wrong and the
/// movie's path), GBK with CR LF like the program's other files. Nothing is ever shown for these:
/// the draw goes on without its animation, and the operator reads the log after a rehearsal.
namespace MagicLog {

/// Beyond this size the log starts afresh, so it never fills the disk at a long event.
inline constexpr qint64 MaxBytes = 1024 * 1024;

QString path();
/// Appends one line. Returns false when the file could not be written.
bool write(const QString &name, const QString &what, const QString &moviePath = QString());

} // namespace MagicLog

} // namespace ld
