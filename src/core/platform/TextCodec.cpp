/*
 * Converts between bytes and text for operator files. Writing uses GBK, falling back to the local
 * 8-bit encoding when no GBK codec is available. Reading accepts UTF-8 with or without a BOM and
 * otherwise falls back to GBK. Lines are split on any break and written with CR LF, and whole-file
 * writes go through QSaveFile.
 */
#include "platform/TextCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace ld::TextCodec {

QByteArray toGbk(const QString &text)
{
    QStringEncoder enc("GBK");
    if (!enc.isValid())
        return text.toLocal8Bit();
    return enc.encode(text);
}

QString fromGbk(const QByteArray &bytes)
{
    QStringDecoder dec("GBK");
    if (!dec.isValid())
        return QString::fromLocal8Bit(bytes);
    return dec.decode(bytes);
}

QString decodeOperatorText(const QByteArray &bytes)
{
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(b.constData() + 3, b.size() - 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = utf8.decode(b);
    // Any invalid UTF-8 sequence sends the whole text to GBK; plain ASCII passes as UTF-8.
    if (!utf8.hasError())
        return s;
    return fromGbk(b);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    QString current;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            current += c;
        }
    }
    // CR, LF and CR LF each end one line, and a final break adds no empty line: "a\r\nb\n" gives a
    // and b, "a\n\nb" gives a, an empty line and b.
    if (!current.isEmpty())
        lines << current;
    return lines;
}

bool writeGbkLines(QIODevice &device, const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines) {
        out += toGbk(l);
        out += "\r\n";
    }
    return device.write(out) == out.size();
}

bool writeGbkFile(const QString &path, const QStringList &lines)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (!writeGbkLines(f, lines)) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QString readOperatorFile(const QString &path, bool *ok)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return QString();
    }
    const QByteArray bytes = f.readAll();
    // Text read before a read error is still decoded and returned.
    if (ok)
        *ok = f.error() == QFile::NoError;
    return decodeOperatorText(bytes);
}

} // namespace ld::TextCodec
