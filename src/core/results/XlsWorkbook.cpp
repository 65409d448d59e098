#include "results/XlsWorkbook.h"

#include "results/CompoundFile.h"

#include <QHash>
#include <QtEndian>

namespace ld::XlsWorkbook {

namespace {

// Record types.
enum : quint16 {
    rtEof = 0x000A,
    rtCalcPrecision = 0x000E,
    rtProtect = 0x0012,
    rtPassword = 0x0013,
    rtWindowProtect = 0x0019,
    rtDate1904 = 0x0022,
    rtFont = 0x0031,
    rtWindow1 = 0x003D,
    rtBackup = 0x0040,
    rtCodePage = 0x0042,
    rtContinue = 0x003C,
    rtBoundSheet = 0x0085,
    rtHideObj = 0x008D,
    rtMms = 0x00C1,
    rtBookBool = 0x00DA,
    rtXf = 0x00E0,
    rtInterfaceHdr = 0x00E1,
    rtInterfaceEnd = 0x00E2,
    rtSst = 0x00FC,
    rtLabelSst = 0x00FD,
    rtExtSst = 0x00FF,
    rtTabId = 0x013D,
    rtUsesElfs = 0x0160,
    rtDsf = 0x0161,
    rtProt4Rev = 0x01AF,
    rtRefreshAll = 0x01B7,
    rtProt4RevPass = 0x01BC,
    rtDimensions = 0x0200,
    rtWindow2 = 0x023E,
    rtStyle = 0x0293,
    rtBof = 0x0809,
};

constexpr int kMaxRecordData = 8224;
constexpr quint16 kCellXf = 15; // the first cell format, after the 15 style formats
constexpr quint16 kUtf16CodePage = 1200;

/// Little-endian byte builder.
class Bytes
{
public:
    Bytes &u8(quint8 v)
    {
        m_b.append(char(v));
        return *this;
    }
    Bytes &u16(quint16 v)
    {
        char c[2];
        qToLittleEndian(v, c);
        m_b.append(c, 2);
        return *this;
    }
    Bytes &u32(quint32 v)
    {
        char c[4];
        qToLittleEndian(v, c);
        m_b.append(c, 4);
        return *this;
    }
    Bytes &raw(const QByteArray &b)
    {
        m_b.append(b);
        return *this;
    }
    const QByteArray &data() const { return m_b; }

private:
    QByteArray m_b;
};

bool needsHighBytes(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() > 0xFF)
            return true;
    return false;
}

/// Characters in the stored form: one byte each when every character fits, else UTF-16LE.
QByteArray characters(QStringView s, bool high)
{
    QByteArray b;
    b.reserve(s.size() * (high ? 2 : 1));
    for (QChar c : s) {
        if (high) {
            b.append(char(c.unicode() & 0xFF));
            b.append(char(c.unicode() >> 8));
        } else {
            b.append(char(c.unicode()));
        }
    }
    return b;
}

/// A string with a one-byte length (sheet and font names).
QByteArray shortString(const QString &s)
{
    const QString t = s.left(255);
    const bool high = needsHighBytes(t);
    return Bytes().u8(quint8(t.size())).u8(high ? 1 : 0).raw(characters(t, high)).data();
}

/// The records of the workbook stream, each a type, a length and its data.
class Stream
{
public:
    void record(quint16 type, const QByteArray &data)
    {
        m_bytes.append(Bytes().u16(type).u16(quint16(data.size())).data());
        m_bytes.append(data);
    }
    void record(quint16 type, const Bytes &data) { record(type, data.data()); }
    int pos() const { return int(m_bytes.size()); }
    void patch32(int at, quint32 v) { qToLittleEndian(v, m_bytes.data() + at); }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

void bof(Stream &s, quint16 substreamType)
{
    s.record(rtBof, Bytes().u16(0x0600).u16(substreamType).u16(0x0DBB).u16(0x07CC).u32(0).u32(6));
}

QByteArray xf(quint16 font, bool style, quint8 usedAttributes)
{
    Bytes b;
    b.u16(font).u16(0);                        // font, number format "General"
    b.u16(style ? 0xFFF5 : 0x0001);            // locked; a style has no parent, a cell has style 0
    b.u8(0x20).u8(0).u8(0).u8(usedAttributes); // bottom-aligned, no rotation or indent
    b.u32(0).u32(0);                           // no borders
    b.u16(0x20C0);                             // automatic pattern colours
    return b.data();
}

/// The shared string table: SST, as many CONTINUE records as it needs, and its EXTSST index.
/// A string's header never splits; its characters may, and each continuation of characters
/// starts with the byte telling their width. Characters of two bytes never split.
void writeStrings(Stream &s, const QStringList &strings, quint32 totalRefs)
{
    const int perBucket = qMax(8, int((strings.size() + 127) / 128));
    Bytes index;
    index.u16(quint16(perBucket));

    quint16 recordType = rtSst;
    QByteArray current = Bytes().u32(totalRefs).u32(quint32(strings.size())).data();
    auto flush = [&] {
        s.record(recordType, current);
        recordType = rtContinue;
        current.clear();
    };

    for (int i = 0; i < strings.size(); ++i) {
        const QString &str = strings.at(i);
        const bool high = needsHighBytes(str);
        const int charSize = high ? 2 : 1;
        if (current.size() + 3 + (str.isEmpty() ? 0 : charSize) > kMaxRecordData)
            flush();
        if (i % perBucket == 0) {
            const int offsetInRecord = 4 + int(current.size());
            index.u32(quint32(s.pos() + offsetInRecord)).u16(quint16(offsetInRecord)).u16(0);
        }
        current.append(Bytes().u16(quint16(str.size())).u8(high ? 1 : 0).data());
        QStringView rest(str);
        for (;;) {
            const int room = int((kMaxRecordData - current.size()) / charSize);
            const int n = int(qMin<qsizetype>(room, rest.size()));
            current.append(characters(rest.left(n), high));
            rest = rest.mid(n);
            if (rest.isEmpty())
                break;
            flush();
            current.append(char(high ? 1 : 0));
        }
    }
    flush();
    s.record(rtExtSst, index);
}

} // namespace

QByteArray workbookStream(const QString &sheetName, const QList<QStringList> &rows)
{
    int columns = 0;
    for (const QStringList &r : rows)
        columns = qMax(columns, int(r.size()));
    if (rows.size() > MaxRows || columns > MaxColumns)
        return QByteArray();

    // Shared strings in order of first use. An empty text leaves its cell empty, as a
    // spreadsheet program does when it is given one; readers see an empty cell either way.
    struct Cell
    {
        quint16 row;
        quint16 col;
        quint32 string;
    };
    QList<Cell> cells;
    QStringList strings;
    QHash<QString, quint32> stringIndex;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        for (int c = 0; c < row.size(); ++c) {
            const QString text = row.at(c).left(MaxCellChars);
            if (text.isEmpty())
                continue;
            auto it = stringIndex.constFind(text);
            if (it == stringIndex.constEnd()) {
                it = stringIndex.insert(text, quint32(strings.size()));
                strings.append(text);
            }
            cells.append({quint16(r), quint16(c), it.value()});
        }
    }
    // The used range: rows and columns that hold a cell.
    quint32 firstRow = 0, lastRow = 0;
    quint16 firstCol = 0, lastCol = 0;
    if (!cells.isEmpty()) {
        firstRow = cells.first().row;
        lastRow = cells.last().row + 1u;
        firstCol = cells.first().col;
        for (const Cell &cell : cells) {
            firstCol = qMin(firstCol, cell.col);
            lastCol = qMax<quint16>(lastCol, cell.col + 1);
        }
    }

    Stream s;
    // Workbook globals.
    bof(s, 0x0005);
    s.record(rtInterfaceHdr, Bytes().u16(kUtf16CodePage));
    s.record(rtMms, Bytes().u16(0));
    s.record(rtInterfaceEnd, QByteArray());
    s.record(rtCodePage, Bytes().u16(kUtf16CodePage));
    s.record(rtDsf, Bytes().u16(0));
    s.record(rtTabId, Bytes().u16(1));
    s.record(rtWindowProtect, Bytes().u16(0));
    s.record(rtProtect, Bytes().u16(0));
    s.record(rtPassword, Bytes().u16(0));
    s.record(rtProt4Rev, Bytes().u16(0));
    s.record(rtProt4RevPass, Bytes().u16(0));
    s.record(rtWindow1, Bytes().u16(0).u16(0).u16(0x3A5C).u16(0x23BE).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258));
    s.record(rtBackup, Bytes().u16(0));
    s.record(rtHideObj, Bytes().u16(0));
    s.record(rtDate1904, Bytes().u16(0));
    s.record(rtCalcPrecision, Bytes().u16(1));
    s.record(rtRefreshAll, Bytes().u16(0));
    s.record(rtBookBool, Bytes().u16(0));
    // The default font of a Chinese installation, four times: the built-in styles refer to
    // fonts 0 to 3.
    Bytes font;
    font.u16(220).u16(0).u16(0x7FFF).u16(400); // 11 points, plain, automatic colour, normal weight
    font.u16(0).u8(0).u8(0).u8(134).u8(0);     // no super- or subscript, no underline, GB2312
    font.raw(shortString(QStringLiteral("宋体")));
    for (int i = 0; i < 4; ++i)
        s.record(rtFont, font);
    // Fifteen style formats (the Normal style and the built-in ones), then the cell format.
    s.record(rtXf, xf(0, true, 0x00));
    for (quint16 i = 1; i < 15; ++i)
        s.record(rtXf, xf(i <= 2 ? 1 : i <= 4 ? 2 : 0, true, 0xF4));
    s.record(rtXf, xf(0, false, 0x00));
    s.record(rtStyle, Bytes().u16(0x8000).u8(0).u8(0xFF));
    s.record(rtUsesElfs, Bytes().u16(0));
    const int sheetPosAt = s.pos() + 4;
    s.record(rtBoundSheet, Bytes().u32(0).u8(0).u8(0).raw(shortString(sheetName)));
    writeStrings(s, strings, quint32(cells.size()));
    s.record(rtEof, QByteArray());

    // The worksheet.
    s.patch32(sheetPosAt, quint32(s.pos()));
    bof(s, 0x0010);
    s.record(rtDimensions, Bytes().u32(firstRow).u32(lastRow).u16(firstCol).u16(lastCol).u16(0));
    for (const Cell &cell : cells)
        s.record(rtLabelSst, Bytes().u16(cell.row).u16(cell.col).u16(kCellXf).u32(cell.string));
    s.record(rtWindow2, Bytes().u16(0x06B6).u16(0).u16(0).u16(0x40).u16(0).u16(0).u16(0).u32(0));
    s.record(rtEof, QByteArray());
    return s.bytes();
}

QByteArray build(const QString &sheetName, const QList<QStringList> &rows)
{
    const QByteArray stream = workbookStream(sheetName, rows);
    if (stream.isEmpty())
        return QByteArray();
    return CompoundFile::build(QStringLiteral("Workbook"), stream);
}

} // namespace ld::XlsWorkbook
