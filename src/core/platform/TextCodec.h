#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

namespace ld {

/// Texts that leave or enter the program as bytes.
///
/// Files the program writes itself use the Chinese 8-bit code page (GBK) with CR LF line ends,
/// as the Windows installations expect. Files operators bring are read as UTF-8 when their bytes
/// are valid UTF-8 (a BOM is dropped), otherwise as GBK.
namespace TextCodec {
QByteArray toGbk(const QString &text);
QString fromGbk(const QByteArray &bytes);
/// UTF-8 when the bytes are valid UTF-8, else GBK.
QString decodeOperatorText(const QByteArray &bytes);
/// Splits at CR LF, CR or LF; a line break at the very end adds no empty line.
QStringList splitLines(const QString &text);

/// Writes each line followed by CR LF, in GBK. Returns false when the device refused a byte.
bool writeGbkLines(QIODevice &device, const QStringList &lines);
/// Writes `lines` to `path` in GBK with CR LF, all or nothing.
bool writeGbkFile(const QString &path, const QStringList &lines);
/// Reads an operator's text file; `ok` (optional) tells whether it could be read.
QString readOperatorFile(const QString &path, bool *ok = nullptr);
} // namespace TextCodec

} // namespace ld
