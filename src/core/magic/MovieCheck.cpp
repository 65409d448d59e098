/*
 * Judges a movie stream in stages. check() reads the 8-byte header: signature, version byte and
 * little-endian total length. It rejects a bad signature, version or length, then hands the rest
 * of the device to the reader for that signature: a plain copy, zlib inflate, or the ".lzma"
 * decoder given a rebuilt header. Each reader feeds its output into a Body, which keeps the first
 * 16 unpacked bytes, counts all of them, and stops the reader once the count reaches the header
 * length less 8. Only an Ok stream then has its first body byte checked, which must describe a
 * frame rectangle that fits with the four bytes of rate and count.
 */
#include "magic/MovieCheck.h"

#include <QBuffer>
#include <QFile>

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace ld::MovieCheck {

namespace {

constexpr int HeaderSize = 8;
// Read and output buffer size for every reader.
constexpr qint64 Chunk = 64 * 1024;

// Little-endian: the bytes 10 27 00 00 (hex) give 0x2710 = 10000.
quint32 u32(const char *p)
{
    return quint32(uchar(p[0])) | quint32(uchar(p[1])) << 8 | quint32(uchar(p[2])) << 16 | quint32(uchar(p[3])) << 24;
}

// What the unpacked body must hold: the frame rectangle, then the frame rate and count.
bool bodyStartFits(const QByteArray &start, quint32 bodyLength)
{
    if (start.isEmpty())
        return false;
    // The top five bits give the bit width of each of the rectangle's four fields. With a first
    // byte of 0x78, bits = 15, giving 5 + 60 = 65 bits, rounded up to 9 bytes. The body must then
    // be at least 13 bytes.
    const int bits = uchar(start.at(0)) >> 3;
    const quint32 rectBytes = quint32(5 + 4 * bits + 7) / 8;
    return rectBytes + 4 <= bodyLength;
}

// Collects the first bytes of the unpacked body and counts the rest.
struct Body
{
    explicit Body(quint32 length)
        : wanted(length)
    { }
    void take(const char *data, qint64 n)
    {
        // At most 16 bytes are kept, though only the first is used later. `got` counts every byte
        // handed in, including bytes past `wanted`.
        const qint64 keep = std::min<qint64>(n, qint64(16) - start.size());
        if (keep > 0)
            start.append(data, keep);
        got += quint64(n);
    }
    // Bytes beyond the declared length are not looked at: a longer body still completes.
    bool complete() const { return got >= wanted; }

    quint64 wanted;
    quint64 got = 0;
    QByteArray start;
};

Verdict readPlain(QIODevice &device, Body &body)
{
    QByteArray buf(Chunk, Qt::Uninitialized);
    while (!body.complete()) {
        const qint64 n = device.read(buf.data(), Chunk);
        if (n < 0)
            return Verdict::Unreadable;
        // The device ended before the declared length was reached.
        if (n == 0)
            return Verdict::BadLength; // cut short
        body.take(buf.constData(), n);
    }
    return Verdict::Ok;
}

Verdict inflateZlib(QIODevice &device, Body &body)
{
    z_stream z;
    // Zeroed fields leave zalloc, zfree and opaque null, so zlib uses its default allocator.
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK)
        return Verdict::Damaged;
    QByteArray in(Chunk, Qt::Uninitialized);
    QByteArray out(Chunk, Qt::Uninitialized);
    // Any loop exit other than a read error or reaching the length ends as Damaged.
    Verdict verdict = Verdict::Damaged;
    bool inputEnded = false;
    while (!body.complete()) {
        // Input is read only once zlib has used all of the previous block. After the end, inflate
        // keeps running on what it still buffers.
        if (z.avail_in == 0 && !inputEnded) {
            const qint64 n = device.read(in.data(), Chunk);
            if (n < 0) {
                verdict = Verdict::Unreadable;
                break;
            }
            inputEnded = n == 0;
            z.next_in = reinterpret_cast<Bytef *>(in.data());
            z.avail_in = uInt(n);
        }
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(Chunk);
        const int rc = inflate(&z, Z_NO_FLUSH);
        // Whatever this call produced is counted before the end conditions are tested, so a stream
        // that ends exactly at the length is Ok.
        body.take(out.constData(), Chunk - z.avail_out);
        if (body.complete()) {
            verdict = Verdict::Ok;
            break;
        }
        // The stream ended or broke before the length was reached, or no more input comes.
        if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR) || (rc == Z_BUF_ERROR && inputEnded))
            break;
    }
    // Reached on every path after a successful inflateInit.
    inflateEnd(&z);
    return verdict;
}

Verdict inflateLzma(QIODevice &device, Body &body)
{
    // After the header: the packed length (4 bytes) and the LZMA properties (5 bytes). The
    // decoder of the ".lzma" format reads the same properties followed by the unpacked length.
    char head[9];
    // Fewer than nine bytes means the file was cut short inside the LZMA header.
    if (device.read(head, 9) != 9)
        return Verdict::BadLength;
    // Builds the 13-byte ".lzma" header: the 5 property bytes, then the unpacked size as 8
    // little-endian bytes. A wanted length of 1000 gives e8 03 00 00 00 00 00 00.
    uchar alone[13];
    std::memcpy(alone, head + 4, 5);
    quint64 size = body.wanted;
    for (int i = 0; i < 8; ++i) {
        alone[5 + i] = uchar(size & 0xff);
        size >>= 8;
    }
    lzma_stream z = LZMA_STREAM_INIT;
    // The decoder's memory limit. Properties needing more make lzma_code fail, and the verdict
    // stays Damaged.
    if (lzma_alone_decoder(&z, 256u * 1024 * 1024) != LZMA_OK)
        return Verdict::Damaged;
    QByteArray in(Chunk, Qt::Uninitialized);
    QByteArray out(Chunk, Qt::Uninitialized);
    Verdict verdict = Verdict::Damaged;
    // The rebuilt header goes to the decoder before any file input.
    z.next_in = alone;
    z.avail_in = sizeof alone;
    bool inputEnded = false;
    while (!body.complete()) {
        if (z.avail_in == 0 && !inputEnded) {
            const qint64 n = device.read(in.data(), Chunk);
            if (n < 0) {
                verdict = Verdict::Unreadable;
                break;
            }
            inputEnded = n == 0;
            z.next_in = reinterpret_cast<const uint8_t *>(in.constData());
            z.avail_in = size_t(n);
        }
        z.next_out = reinterpret_cast<uint8_t *>(out.data());
        z.avail_out = size_t(Chunk);
        // LZMA_FINISH once the device is exhausted, so the decoder reports a truncated stream
        // instead of waiting for input.
        const lzma_ret rc = lzma_code(&z, inputEnded ? LZMA_FINISH : LZMA_RUN);
        body.take(out.constData(), Chunk - qint64(z.avail_out));
        if (body.complete()) {
            verdict = Verdict::Ok;
            break;
        }
        // Any status other than LZMA_OK with the length not yet reached ends the loop. That
        // includes LZMA_STREAM_END arriving early, a corrupt stream and the memory limit.
        if (rc != LZMA_OK)
            break;
    }
    lzma_end(&z);
    return verdict;
}

} // namespace

Result check(QIODevice &device)
{
    Result r;
    char header[HeaderSize];
    const qint64 n = device.read(header, HeaderSize);
    // A failing read keeps Result's default verdict, Unreadable.
    if (n < 0)
        return r; // Unreadable
    if (n == 0) {
        r.verdict = Verdict::Empty;
        return r;
    }
    // The signature is compared only over the bytes actually read. A file holding just "FW" passes
    // here, with sigBytes 2 comparing only 'W', and is then BadLength rather than NotAMovie.
    const int sigBytes = int(std::min<qint64>(n, 3));
    const char first = header[0];
    if ((first != 'F' && first != 'C' && first != 'Z') || std::memcmp(header + 1, "WS", size_t(sigBytes - 1)) != 0) {
        r.verdict = Verdict::NotAMovie;
        return r;
    }
    if (n < HeaderSize) {
        r.verdict = Verdict::BadLength;
        return r;
    }
    r.signature = first;
    r.version = uchar(header[3]);
    r.length = u32(header + 4);
    // Version 0 and anything above MaxVersion are refused before any body is read.
    if (r.version < 1 || r.version > MaxVersion) {
        r.verdict = Verdict::BadVersion;
        return r;
    }
    // The frame rectangle takes at least one byte, the frame rate and count four.
    if (r.length < HeaderSize + 5 || r.length > MaxLength) {
        r.verdict = Verdict::BadLength;
        return r;
    }
    // The header's length includes the 8 header bytes themselves.
    Body body(r.length - HeaderSize);
    switch (first) {
    case 'F':
        r.verdict = readPlain(device, body);
        break;
    case 'C':
        r.verdict = inflateZlib(device, body);
        break;
    // Only 'Z' reaches here, since the signature test admitted nothing else.
    default:
        r.verdict = inflateLzma(device, body);
        break;
    }
    // The rectangle needs the unpacked first byte, so it is checked only after a reader succeeded.
    if (r.verdict == Verdict::Ok && !bodyStartFits(body.start, r.length - HeaderSize))
        r.verdict = Verdict::BadLength;
    return r;
}

Result checkBytes(const QByteArray &bytes)
{
    // QBuffer needs a non-const array, so a const input is read through a copy.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return check(buffer);
}

Result checkFile(const QString &path)
{
    QFile f(path);
    // An unopenable file gives the default Result, whose verdict is Unreadable.
    if (!f.open(QIODevice::ReadOnly))
        return Result();
    return check(f);
}

QString reason(const Result &result)
{
    switch (result.verdict) {
    case Verdict::Ok:
        return QString();
    case Verdict::Unreadable:
        return QStringLiteral("文件无法读取");
    case Verdict::Empty:
        return QStringLiteral("文件是空的");
    case Verdict::NotAMovie:
        return QStringLiteral("不是 Flash 动画文件");
    case Verdict::BadVersion:
        return QStringLiteral("Flash动画的版本号（%1）不对").arg(result.version);
    case Verdict::BadLength:
        return QStringLiteral("文件长度不对，或者文件不完整");
    case Verdict::Damaged:
        return QStringLiteral("压缩的动画数据已损坏，无法解压");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

} // namespace ld::MovieCheck
