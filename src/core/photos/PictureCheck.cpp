#include "photos/PictureCheck.h"

#include <cstring>

namespace ld::PictureCheck {

namespace {

// Walks the marker segments to the end marker. Inside image data a 0xFF byte is followed by 0x00
// (a stuffed byte), a restart marker or fill bytes; anything else is the next marker.
bool jpegIsWhole(const uchar *b, qsizetype n)
{
    qsizetype i = 2;
    for (;;) {
        // Bytes between segments are tolerated by the decoder: look for the next marker.
        const void *ff = i < n ? std::memchr(b + i, 0xFF, size_t(n - i)) : nullptr;
        if (!ff)
            return false;
        i = static_cast<const uchar *>(ff) - b;
        while (i < n && b[i] == 0xFF)
            ++i;
        if (i >= n)
            return false;
        const uchar marker = b[i];
        const qsizetype start = i - 1;
        if (marker == 0xD9)
            return true;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            ++i; // no length follows
            continue;
        }
        if (start + 4 > n)
            return false;
        const qsizetype length = (qsizetype(b[start + 2]) << 8) | b[start + 3];
        const qsizetype end = start + 2 + length;
        if (length < 2 || end > n)
            return false;
        i = end;
        if (marker != 0xDA)
            continue;
        // Image data follows the scan header.
        for (;;) {
            const void *next = i < n ? std::memchr(b + i, 0xFF, size_t(n - i)) : nullptr;
            if (!next)
                return false;
            i = static_cast<const uchar *>(next) - b;
            if (i + 1 >= n)
                return false;
            const uchar after = b[i + 1];
            if (after == 0x00 || (after >= 0xD0 && after <= 0xD7)) {
                i += 2;
                continue;
            }
            if (after == 0xFF) {
                ++i;
                continue;
            }
            break; // a marker: the walk goes on from it
        }
    }
}

// Skips a chain of data sub-blocks; false when the data ends before its terminator.
bool skipSubBlocks(const uchar *b, qsizetype n, qsizetype &i)
{
    for (;;) {
        if (i >= n)
            return false;
        const qsizetype size = b[i];
        i += 1 + size;
        if (size == 0)
            return true;
    }
}

// The first image must be there in full; later frames of an animation are not looked at.
bool gifIsWhole(const uchar *b, qsizetype n)
{
    if (n < 13)
        return false;
    qsizetype i = 13;
    if (b[10] & 0x80)
        i += 3 * (qsizetype(2) << (b[10] & 7));
    for (;;) {
        if (i >= n)
            return false;
        switch (b[i]) {
        case 0x21: // extension: label and sub-blocks
            i += 2;
            if (!skipSubBlocks(b, n, i))
                return false;
            break;
        case 0x2C: { // image descriptor, local colours, code size and the image data
            if (i + 10 > n)
                return false;
            const uchar flags = b[i + 9];
            i += 10;
            if (flags & 0x80)
                i += 3 * (qsizetype(2) << (flags & 7));
            i += 1;
            return skipSubBlocks(b, n, i) && i <= n;
        }
        default: // the trailer before any image, or something else: the decoder judges
            return true;
        }
    }
}

} // namespace

bool isWhole(const QByteArray &bytes)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xD8)
        return jpegIsWhole(b, n);
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return gifIsWhole(b, n);
    return true;
}

} // namespace ld::PictureCheck
