/*
 * Builds, in one byte array, a compound file whose root storage holds a single stream. build pads
 * the data to at least 4096 bytes, then grows the allocation table until it can describe every
 * sector, its own included. It then lays out the header, the stream, one directory sector, the FAT
 * sectors and any DIFAT sectors, in that order. The helpers write little-endian values into an
 * array that is already sized, and make the 128-byte directory records.
 */
#include "results/CompoundFile.h"

#include <QtEndian>

#include <cstring>

namespace ld::CompoundFile {

namespace {

constexpr int kSectorSize = 512;
constexpr int kEntriesPerSector = kSectorSize / 4;
constexpr int kHeaderFatSlots = 109;
constexpr int kMiniStreamCutoff = 4096;
constexpr int kDirEntrySize = 128;

constexpr quint32 kFreeSect = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSect = 0xFFFFFFFD;
constexpr quint32 kDifSect = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;

// Spreadsheet programs recognise the workbook by this class id on the root storage.
constexpr quint8 kWorkbookClsid[16]
    = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Writes v little-endian at byte offset at. Nothing grows b, so it must already reach past the
// written bytes.
void put16(QByteArray &b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}

void put32(QByteArray &b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// Rounds up to whole 512-byte sectors: 4096 bytes give 8 sectors, 4097 give 9.
int sectorsFor(qint64 bytes)
{
    return int((bytes + kSectorSize - 1) / kSectorSize);
}

// Holds one directory record. The name is stored in UTF-16, cut to 31 characters. Its length field
// is in bytes and counts a terminating null, so "Root Entry" gives 22. The record has the given
// type, no left or right sibling, the given child, start sector and size. When clsid is set it
// also carries the workbook class id.
QByteArray dirEntry(const QString &name, quint8 type, quint32 child, quint32 start, quint32 size, bool clsid)
{
    QByteArray e(kDirEntrySize, '\0');
    const QString n = name.left(31);
    for (int i = 0; i < n.size(); ++i)
        put16(e, i * 2, n.at(i).unicode());
    put16(e, 64, quint16((n.size() + 1) * 2));
    e[66] = char(type);
    e[67] = 1; // black: a tree of one node per level is a valid red-black tree
    put32(e, 68, kNoStream);
    put32(e, 72, kNoStream);
    put32(e, 76, child);
    if (clsid)
        memcpy(e.data() + 80, kWorkbookClsid, sizeof kWorkbookClsid);
    put32(e, 116, start);
    put32(e, 120, size);
    return e;
}

// An empty slot: all three links are set to none and everything else is zero.
QByteArray unusedEntry()
{
    QByteArray e(kDirEntrySize, '\0');
    put32(e, 68, kNoStream);
    put32(e, 72, kNoStream);
    put32(e, 76, kNoStream);
    return e;
}

} // namespace

QByteArray build(const QString &streamName, const QByteArray &data)
{
    QByteArray stream = data;
    if (stream.size() < kMiniStreamCutoff)
        stream.append(QByteArray(kMiniStreamCutoff - stream.size(), '\0'));

    // Sectors in file order: the stream, one directory sector, the allocation table (FAT), then
    // the sectors that list FAT sectors beyond the 109 the header holds (DIFAT).
    const int streamSectors = sectorsFor(stream.size());
    // The stream's sectors plus the single directory sector.
    const int dataSectors = streamSectors + 1;
    int fatSectors = 1;
    int difatSectors = 0;
    // Each FAT sector maps 128 sectors, and the table must also map the FAT and DIFAT sectors
    // themselves. So the count grows until needed fits. Example: 4096 bytes give 8 stream sectors
    // and 9 data sectors, and one FAT sector is enough for all 10. The DIFAT count is the number
    // of FAT sectors beyond 109, divided by 127 and rounded up.
    for (;;) {
        difatSectors = fatSectors > kHeaderFatSlots
            ? (fatSectors - kHeaderFatSlots + kEntriesPerSector - 2) / (kEntriesPerSector - 1)
            : 0;
        const qint64 needed = qint64(dataSectors) + fatSectors + difatSectors;
        if (needed <= qint64(fatSectors) * kEntriesPerSector)
            break;
        ++fatSectors;
    }
    const quint32 dirSector = quint32(streamSectors);
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + quint32(fatSectors);
    const int totalSectors = dataSectors + fatSectors + difatSectors;

    // One sector more than the total, because the 512-byte header comes before sector 0.
    QByteArray out(qsizetype(kSectorSize) * (1 + totalSectors), '\0');

    // Header.
    static const quint8 signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    memcpy(out.data(), signature, sizeof signature);
    put16(out, 0x18, 0x003E);
    put16(out, 0x1A, 0x0003);
    put16(out, 0x1C, 0xFFFE);
    put16(out, 0x1E, 9); // 512-byte sectors
    put16(out, 0x20, 6); // 64-byte mini sectors
    put32(out, 0x2C, quint32(fatSectors));
    put32(out, 0x30, dirSector);
    put32(out, 0x38, kMiniStreamCutoff);
    // No mini allocation table is needed, because the padding keeps every stream out of the mini
    // stream.
    put32(out, 0x3C, kEndOfChain);
    put32(out, 0x40, 0);
    put32(out, 0x44, difatSectors ? firstDifat : kEndOfChain);
    put32(out, 0x48, quint32(difatSectors));
    for (int i = 0; i < kHeaderFatSlots; ++i)
        put32(out, 0x4C + i * 4, i < fatSectors ? firstFat + quint32(i) : kFreeSect);

    // Sector n starts after the header, at (n + 1) * 512 bytes.
    auto sectorOffset = [](quint32 sector) { return int(kSectorSize * (qint64(sector) + 1)); };

    // The stream.
    memcpy(out.data() + sectorOffset(0), stream.constData(), size_t(stream.size()));

    // Directory: the root storage, the stream, and two unused entries to fill the sector.
    QByteArray dir = dirEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0, true)
        + dirEntry(streamName, 2, kNoStream, 0, quint32(stream.size()), false) + unusedEntry() + unusedEntry();
    memcpy(out.data() + sectorOffset(dirSector), dir.constData(), size_t(dir.size()));

    // Allocation table.
    const int fatBase = sectorOffset(firstFat);
    // The stream's sectors chain each to the next. The stream's last sector and the directory
    // sector end a chain. FAT and DIFAT sectors are marked as such. Every other slot is free,
    // including the slots past the last sector.
    for (int i = 0; i < fatSectors * kEntriesPerSector; ++i) {
        quint32 v = kFreeSect;
        if (i < streamSectors - 1)
            v = quint32(i + 1);
        else if (i == streamSectors - 1 || quint32(i) == dirSector)
            v = kEndOfChain;
        else if (quint32(i) >= firstFat && quint32(i) < firstDifat)
            v = kFatSect;
        else if (quint32(i) >= firstDifat && i < totalSectors)
            v = kDifSect;
        put32(out, fatBase + i * 4, v);
    }

    // The FAT sectors that the header has no room for, 127 per sector plus the next one's number.
    for (int d = 0; d < difatSectors; ++d) {
        const int base = sectorOffset(firstDifat + quint32(d));
        for (int k = 0; k < kEntriesPerSector - 1; ++k) {
            const int fat = kHeaderFatSlots + d * (kEntriesPerSector - 1) + k;
            put32(out, base + k * 4, fat < fatSectors ? firstFat + quint32(fat) : kFreeSect);
        }
        put32(
            out, base + (kEntriesPerSector - 1) * 4, d + 1 < difatSectors ? firstDifat + quint32(d) + 1 : kEndOfChain);
    }
    return out;
}

} // namespace ld::CompoundFile
