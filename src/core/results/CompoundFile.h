#pragma once

#include <QByteArray>
#include <QString>

namespace ld {

/// Writes a structured storage file ("compound file", version 3, 512-byte sectors) holding one
/// stream in its root storage: the container of legacy Office documents such as ".xls".
namespace CompoundFile {

/// The whole file for a stream named `streamName` (at most 31 characters) with `data`.
/// Streams under 4096 bytes would belong in the mini stream; they are padded with zero bytes to
/// 4096 instead, so every stream lives in regular sectors. Files above about 7 MB get the extra
/// sector allocation tables that the header cannot list itself.
QByteArray build(const QString &streamName, const QByteArray &data);

} // namespace CompoundFile

} // namespace ld
