/*
 * Tests the results export, which writes winners as encoded text lines or as an xls workbook,
 * derives both file names from one chosen path, and on refused or failed saves leaves existing
 * files as they were. Each workbook is saved to disk and read back by two independent readers:
 * FreeXL in-process and xlrd through a python3 subprocess. Both readings are compared with the
 * cells the rows produce, with empty trailing rows dropped. recordTypes walks the raw record
 * stream that XlsWorkbook::workbookStream builds, to check whether long string tables spill into
 * continuation records.
 */
#include "TestSupport.h"
#include "results/ResultsExport.h"
#include "results/XlsWorkbook.h"

#include <freexl.h>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtEndian>
#include <QtTest>

using namespace ld;
using namespace ld::test;

namespace {

/// What an independent reader found in a workbook file.
struct ReadBack
{
    // Empty means the reader succeeded; a failed open, an unreadable cell or a failed subprocess
    // puts its message here.
    QString error;
    QStringList sheets;
    QList<QStringList> cells;
    // Stays true only while every cell read is text or empty, so a cell stored as a number clears
    // it even if its shown value matches.
    bool allText = true;
};

ReadBack readWithFreexl(const QString &path)
{
    ReadBack rb;
    const void *handle = nullptr;
    const int rc = freexl_open(path.toLocal8Bit().constData(), &handle);
    if (rc != FREEXL_OK) {
        rb.error = QStringLiteral("freexl_open: %1").arg(rc);
        // The handle is closed even after a failed open, with whatever freexl_open left in it.
        freexl_close(handle);
        return rb;
    }
    unsigned int count = 0;
    // The return code is not checked; if the call fails, count stays 0 and the result has no
    // sheets and no cells.
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
    for (unsigned short i = 0; i < count; ++i) {
        const char *name = nullptr;
        freexl_get_worksheet_name(handle, i, &name);
        rb.sheets << QString::fromUtf8(name);
    }
    unsigned int rows = 0;
    unsigned short cols = 0;
    // Only the first sheet is read, and only if it can be selected and measured; otherwise cells
    // stay empty and no error is set.
    if (count > 0 && freexl_select_active_worksheet(handle, 0) == FREEXL_OK
        && freexl_worksheet_dimensions(handle, &rows, &cols) == FREEXL_OK) {
        for (unsigned int r = 0; r < rows; ++r) {
            QStringList row;
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                // The break leaves only the inner loop, so the short row is still appended and
                // later rows are still read after the error is set.
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
                    rb.error = QStringLiteral("cell %1,%2 unreadable").arg(r).arg(c);
                    break;
                }
                rb.allText = rb.allText && (v.type == FREEXL_CELL_SST_TEXT || v.type == FREEXL_CELL_NULL);
                // Cells that are not text become empty strings here; the allText flag above is
                // what reveals them.
                row << (v.type == FREEXL_CELL_SST_TEXT ? QString::fromUtf8(v.value.text_value) : QString());
            }
            rb.cells << row;
        }
    }
    freexl_close(handle);
    return rb;
}

ReadBack readWithXlrd(const QString &path)
{
    // xlrd's log goes to stderr so that stdout holds nothing but the JSON; each cell is a pair of
    // xlrd cell type and value.
    static const char script[] = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], logfile=sys.stderr)
sheet = book.sheet_by_index(0)
cells = [[[sheet.cell_type(r, c), sheet.cell_value(r, c)] for c in range(sheet.ncols)] for r in range(sheet.nrows)]
print(json.dumps({"sheets": book.sheet_names(), "cells": cells}))
)";
    ReadBack rb;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // Two minutes leaves room for the 3000-winner workbook; on a timeout or a nonzero exit, stderr
    // becomes the error.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        rb.error = QString::fromUtf8(p.readAllStandardError());
        return rb;
    }
    // Output that is not a JSON object gives an empty object, so sheets and cells stay empty and
    // the later comparison fails instead.
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (const QJsonValue &s : o.value(QStringLiteral("sheets")).toArray())
        rb.sheets << s.toString();
    for (const QJsonValue &r : o.value(QStringLiteral("cells")).toArray()) {
        QStringList row;
        for (const QJsonValue &c : r.toArray()) {
            const int type = c.toArray().at(0).toInt();
            rb.allText = rb.allText && (type == 1 || type == 0); // XL_CELL_TEXT, XL_CELL_EMPTY
            // toString yields an empty string for a non-string value, so a numeric cell reads as
            // empty here and is caught by the type check above.
            row << c.toArray().at(1).toString();
        }
        rb.cells << row;
    }
    return rb;
}

// Each row becomes two cells, the class cell then personText(), in the same layout the workbook
// stream is built from below.
QList<QStringList> cellsOf(const QList<ResultRow> &rows)
{
    QList<QStringList> cells;
    for (const ResultRow &r : rows)
        cells << QStringList{r.classCell, r.personText()};
    return cells;
}

/// The cells as a reader sees them: empty texts are empty cells, so rows of nothing but empty
/// cells at the end are not there.
QList<QStringList> usedCells(const QList<ResultRow> &rows)
{
    QList<QStringList> cells = cellsOf(rows);
    // A joined row is empty only when both of its cells are empty; for rows {class,""}, {"","b"},
    // {} only the third is dropped, and the first keeps its empty second cell.
    while (!cells.isEmpty() && cells.last().join(QString()).isEmpty())
        cells.removeLast();
    return cells;
}

/// The records of a workbook stream as their types, in order.
QList<quint16> recordTypes(const QByteArray &stream)
{
    QList<quint16> types;
    // Each record is a 4-byte little-endian header of type and payload size followed by the
    // payload; a header cut short at the end stops the walk.
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = qFromLittleEndian<quint16>(stream.constData() + at);
        const quint16 size = qFromLittleEndian<quint16>(stream.constData() + at + 2);
        types << type;
        at += 4 + size;
    }
    return types;
}

QList<ResultRow> exampleRows()
{
    // The second row has no class cell, so in the text export it is listed under the class of the
    // row above.
    return {{QStringLiteral(" 一等奖"), QStringLiteral("D:\\photos\\0007.jpg")},
        {QString(), QStringLiteral("D:\\photos\\0012.jpg")},
        {QStringLiteral(" 二等奖"), QStringLiteral("D:\\photos\\0003.jpg")}};
}

/// A run as large events have it: three classes, photo paths partly Chinese, partly not.
QList<ResultRow> bigRun(int winners)
{
    static const QString classes[] = {QStringLiteral(" 特等奖"), QStringLiteral(" 一等奖"), QStringLiteral(" 纪念奖")};
    QList<ResultRow> rows;
    for (int i = 0; i < winners; ++i) {
        ResultRow r;
        // The class cell is set on every (winners/3+1)th row; for 3000 winners the step is 1001,
        // so classes start at rows 0, 1001 and 2002, and i/1001 gives indexes 0, 1 and 2.
        if (i % (winners / 3 + 1) == 0)
            r.classCell = classes[i / (winners / 3 + 1)];
        // Odd rows get a path with Chinese folder and file names, even rows an ASCII one; the
        // number is zero-padded to five digits, so i=7 gives a file name ending in 00007.jpg.
        r.person = i % 2 ? QStringLiteral("D:\\年会照片\\员工%1.jpg").arg(i, 5, 10, QLatin1Char('0'))
                         : QStringLiteral("D:\\photos\\staff%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        rows << r;
    }
    return rows;
}

} // namespace

class TestResultsExport : public QObject
{
    Q_OBJECT

private slots:
    void textExampleInGbk();
    void fileNames_data();
    void fileNames();
    void refusingDeviceFails();
    void failedSaveLeavesFormerFile();
    void overwritesWhereNoNewFileMayBeMade();
    void workbookReadBack_data();
    void workbookReadBack();
    void workbookBeyondHeaderAllocationTable();
};

void TestResultsExport::textExampleInGbk()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(ResultsExport::writeText(buffer, exampleRows()));
    // Each line ends in CRLF, and the classless second row sits under the first class line.
    const QByteArray expected = "====== \xD2\xBB\xB5\xC8\xBD\xB1 ======\r\n"
                                "D:\\photos\\0007.jpg\r\n"
                                "D:\\photos\\0012.jpg\r\n"
                                "====== \xB6\xFE\xB5\xC8\xBD\xB1 ======\r\n"
                                "D:\\photos\\0003.jpg\r\n";
    QCOMPARE(buffer.data(), expected);

    // Three classes of two winners: three class lines, each before its two winners.
    QList<ResultRow> six;
    for (int i = 0; i < 6; ++i)
        six << ResultRow{i % 2 ? QString() : QStringLiteral(" 奖%1").arg(i), QStringLiteral("w%1").arg(i)};
    QCOMPARE(ResultsExport::textLines(six),
        (QStringList{
            "====== 奖0 ======", "w0", "w1", "====== 奖2 ======", "w2", "w3", "====== 奖4 ======", "w4", "w5"}));

    // A winner who gave up the prize is marked after the entry; the replacement is a line of its own.
    QList<ResultRow> withAbsent = exampleRows();
    // The absent flag is set before the insert, so the replacement takes index 1 and the absent
    // entry moves to index 2, after its replacement.
    withAbsent[1].absent = true;
    withAbsent.insert(1, ResultRow{QString(), QStringLiteral("D:\\photos\\0020.jpg")});
    QBuffer absentBuffer;
    absentBuffer.open(QIODevice::WriteOnly);
    QVERIFY(ResultsExport::writeText(absentBuffer, withAbsent));
    // The absent mark is appended directly to the path with no space, on the same line.
    QCOMPARE(absentBuffer.data(),
        QByteArray("====== \xD2\xBB\xB5\xC8\xBD\xB1 ======\r\n"
                   "D:\\photos\\0007.jpg\r\n"
                   "D:\\photos\\0020.jpg\r\n"
                   "D:\\photos\\0012.jpg\xA3\xA8\xC6\xFA\xBD\xB1\xA3\xA9\r\n"
                   "====== \xB6\xFE\xB5\xC8\xBD\xB1 ======\r\n"
                   "D:\\photos\\0003.jpg\r\n"));
}

void TestResultsExport::fileNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("workbook");
    // A .txt or .xls suffix in any letter case is kept for its own file and extended for the
    // other; any other suffix is kept and extended; a dot in a folder name, with either separator,
    // is not a suffix.
    QTest::newRow("no extension") << "/tmp/开奖"
                                  << "/tmp/开奖.txt"
                                  << "/tmp/开奖.xls";
    QTest::newRow(".txt") << "/tmp/r.txt"
                          << "/tmp/r.txt"
                          << "/tmp/r.txt.xls";
    QTest::newRow(".Txt") << "/tmp/r.Txt"
                          << "/tmp/r.Txt"
                          << "/tmp/r.Txt.xls";
    QTest::newRow(".TXT") << "/tmp/r.TXT"
                          << "/tmp/r.TXT"
                          << "/tmp/r.TXT.xls";
    QTest::newRow(".doc") << "/tmp/r.doc"
                          << "/tmp/r.doc.txt"
                          << "/tmp/r.doc.xls";
    QTest::newRow(".Xls") << "/tmp/r.Xls"
                          << "/tmp/r.Xls.txt"
                          << "/tmp/r.Xls";
    QTest::newRow("dot in a folder only") << "/tmp/v1.2/r"
                                          << "/tmp/v1.2/r.txt"
                                          << "/tmp/v1.2/r.xls";
    QTest::newRow("windows folder with dot") << "C:\\a.txt\\r"
                                             << "C:\\a.txt\\r.txt"
                                             << "C:\\a.txt\\r.xls";
}

void TestResultsExport::fileNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, text);
    QFETCH(QString, workbook);
    QCOMPARE(ResultsExport::textFileName(chosen), text);
    QCOMPARE(ResultsExport::xlsFileName(chosen), workbook);
}

void TestResultsExport::refusingDeviceFails()
{
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    // Qt warns when a read-only device is written to; each writer is expected to trigger that
    // warning once and to report failure.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ReadOnly device")));
    QVERIFY(!ResultsExport::writeText(readOnly, exampleRows()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ReadOnly device")));
    QVERIFY(!ResultsExport::writeXls(readOnly, exampleRows()));
}

void TestResultsExport::failedSaveLeavesFormerFile()
{
    TempAppDir dir(false);
    const QString former = dir.file(QStringLiteral("结果.xls"));
    QVERIFY(writeAll(former, "former content"));

    // More winners than a worksheet has rows: refused with a message, the former file intact.
    QList<ResultRow> tooMany(XlsWorkbook::MaxRows + 1, ResultRow{QString(), QStringLiteral("x")});
    QString error;
    QVERIFY(!ResultsExport::saveXls(former, tooMany, &error));
    // The message must name the row limit.
    QVERIFY2(error.contains(QStringLiteral("65536")), qPrintable(error));
    QCOMPARE(readAll(former), QByteArray("former content"));
    // Only the former file is in the folder, so a refused save leaves no temporary or partial file
    // behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("结果.xls")});

    error.clear();
    // The parent folder does not exist, so the save fails and no file appears.
    const QString nowhere = dir.file(QStringLiteral("missing/结果.txt"));
    QVERIFY(!ResultsExport::saveText(nowhere, exampleRows(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(nowhere));

    QVERIFY(ResultsExport::saveText(dir.file(QStringLiteral("结果.txt")), exampleRows(), &error));
    // Five CRLF endings: two class lines and three winner lines.
    QCOMPARE(readAll(dir.file(QStringLiteral("结果.txt"))).count("\r\n"), 5);
}

void TestResultsExport::overwritesWhereNoNewFileMayBeMade()
{
    // A shared folder that lets the operator's existing files be written but no new file be made.
    TempAppDir dir(false);
    const QString folder = dir.file(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(folder));
    const QString text = folder + QStringLiteral("/结果.txt");
    const QString sheet = folder + QStringLiteral("/结果.xls");
    QVERIFY(writeAll(text, "former content"));
    QVERIFY(writeAll(sheet, "former content"));
    // With read and execute only, the existing files can still be opened for writing but no entry
    // can be added to the folder.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    struct Restore
    {
        QString folder;
        // Write permission is given back on every exit, including a skip or a failed check, so the
        // temporary folder can be removed.
        ~Restore() { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
    } restore{folder};
    FilePermissionsApply permissions;
    if (!permissions.applies())
        QSKIP("file permissions cannot be made to apply here");
    // Confirms that the folder really refuses new files before the exports are tried.
    QVERIFY(!writeAll(folder + QStringLiteral("/new.txt"), "x"));

    QString error;
    // This must succeed by writing the existing file in place, since no new file can be made next
    // to it.
    QVERIFY2(ResultsExport::saveText(text, exampleRows(), &error), qPrintable(error));
    QCOMPARE(readAll(text).count("\r\n"), 5);
    QVERIFY2(ResultsExport::saveXls(sheet, exampleRows(), &error), qPrintable(error));
    // The former text is gone and the file starts with the bytes the saved workbook begins with.
    QVERIFY(readAll(sheet).startsWith("\xD0\xCF\x11\xE0"));
    // An export refused before writing leaves the file as it was, also here.
    QList<ResultRow> tooMany(XlsWorkbook::MaxRows + 1, ResultRow{QString(), QStringLiteral("x")});
    const QByteArray written = readAll(sheet);
    QVERIFY(!ResultsExport::saveXls(sheet, tooMany, &error));
    QCOMPARE(readAll(sheet), written);
    // A new file still cannot be made there, and that is said.
    error.clear();
    QVERIFY(!ResultsExport::saveText(folder + QStringLiteral("/新.txt"), exampleRows(), &error));
    // Saving to a new name in the same folder fails, and the message says the file could not be
    // created.
    QVERIFY(error.contains(QStringLiteral("无法创建文件")));
}

void TestResultsExport::workbookReadBack_data()
{
    QTest::addColumn<QList<ResultRow>>("rows");
    // continued says whether the workbook stream must contain a CONTINUE record; withXlrd adds the
    // xlrd reader, which the no-winners case skips.
    QTest::addColumn<bool>("continued");
    QTest::addColumn<bool>("withXlrd");

    QTest::newRow("example") << exampleRows() << false << true;
    QTest::newRow("no winners") << QList<ResultRow>() << false << false;
    QList<ResultRow> withAbsent = exampleRows();
    withAbsent[2].absent = true;
    withAbsent << ResultRow{QString(), QStringLiteral("D:\\photos\\0021.jpg")};
    QTest::newRow("an absent winner") << withAbsent << false << true;
    QTest::newRow("empty cells, also in the last row") << QList<ResultRow>{{QStringLiteral(" 一等奖"), QString()},
        {QString(), QStringLiteral("b")}, {}} << false << true;
    // 3000 rows of paths make a string table larger than one record, so CONTINUE records are
    // expected.
    QTest::newRow("3000 winners") << bigRun(3000) << true << true;
    // Texts longer than a record: their characters continue in the next records, in both widths.
    QTest::newRow("texts longer than a record")
        << QList<ResultRow>{{QStringLiteral(" 奖") + QString(5000, QChar(0x5956)), QString(9000, QLatin1Char('a'))},
               {QString(), QStringLiteral("短")},
               {QStringLiteral(" x"), QString(4200, QChar(0x4E2D)) + QStringLiteral("end")}}
        << true << true;
}

void TestResultsExport::workbookReadBack()
{
    QFETCH(QList<ResultRow>, rows);
    QFETCH(bool, continued);
    QFETCH(bool, withXlrd);
    TempAppDir dir;
    const QString path = dir.file(QStringLiteral("开奖.xls"));
    QString error;
    // The file is saved through the public entry point, the same way the application saves it.
    QVERIFY2(ResultsExport::saveXls(path, rows, &error), qPrintable(error));

    // Record types are checked on the stream rebuilt in memory from the same sheet name and cells,
    // not on the saved file.
    const QList<quint16> types = recordTypes(XlsWorkbook::workbookStream(ResultsExport::sheetName(), cellsOf(rows)));
    QCOMPARE(types.contains(0x003C), continued); // CONTINUE after the string table

    QList<ReadBack> readers{readWithFreexl(path)};
    if (withXlrd)
        readers << readWithXlrd(path);
    for (const ReadBack &rb : readers) {
        QVERIFY2(rb.error.isEmpty(), qPrintable(rb.error));
        QCOMPARE(rb.sheets, QStringList{QStringLiteral("开奖结果")});
        // Both readers must see exactly the non-empty cells, with empty texts as empty cells.
        QCOMPARE(rb.cells, usedCells(rows));
        QVERIFY(rb.allText);
    }
}

void TestResultsExport::workbookBeyondHeaderAllocationTable()
{
    // A full worksheet of long Chinese paths makes a file of about 10 MB: more allocation table
    // sectors than the file header can list.
    QList<ResultRow> rows;
    // MaxRows rows, each a long path with fifty Chinese characters; every hundredth row starts a
    // class.
    for (int i = 0; i < XlsWorkbook::MaxRows; ++i)
        rows << ResultRow{i % 100 ? QString() : QStringLiteral(" 第%1组").arg(i / 100),
            QStringLiteral("\\\\服务器\\共享照片\\%1\\").arg(i) + QString(50, QChar(0x7167)) + QStringLiteral(".jpg")};
    TempAppDir dir;
    const QString path = dir.file(QStringLiteral("full.xls"));
    // Only FreeXL reads this file back; the xlrd reader is not used here.
    QVERIFY(ResultsExport::saveXls(path, rows));
    const QByteArray file = readAll(path);
    QVERIFY(qFromLittleEndian<quint32>(file.constData() + 0x48) > 0); // extra table sectors in use

    const ReadBack rb = readWithFreexl(path);
    QVERIFY2(rb.error.isEmpty(), qPrintable(rb.error));
    QCOMPARE(rb.sheets, QStringList{QStringLiteral("开奖结果")});
    QCOMPARE(rb.cells, usedCells(rows));
}

QTEST_GUILESS_MAIN(TestResultsExport)
#include "tst_resultsexport.moc"
