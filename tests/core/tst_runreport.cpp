/*
 * Tests RunReport, which reads one draw run from the store into classes of winners, and
 * ReportRenderer, which writes such a report as a PDF. readRun fills a temporary database with
 * winners of two runs and compares the report, flattened to one string, for one run. The PDF test
 * builds a report by hand with real, missing and broken photos, then inspects the file with the
 * poppler tools pdftotext, pdfimages and pdffonts, and skips if any of them is missing. The last
 * test checks that a stopped or failed write keeps the earlier file and leaves no other PDF.
 */
#include "RunRows.h"
#include "TestSupport.h"
#include "results/ReportRenderer.h"
#include "results/RunReport.h"
#include "store/Store.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace ld;
using namespace ld::test;

namespace {

// Gives "id name:winner,winner;id name:..." in report order, with "!" after each absent winner, so
// order, grouping and absence are all checked in one comparison.
QString flatten(const RunReportData &report)
{
    QStringList classes;
    for (const ReportClass &c : report.classes) {
        QStringList winners;
        for (const ReportWinner &w : c.winners)
            winners << w.name + (w.absent ? QStringLiteral("!") : QString());
        classes << QString::number(c.classId) + QLatin1Char(' ') + c.name + QLatin1Char(':')
                + winners.join(QLatin1Char(','));
    }
    return classes.join(QLatin1Char(';'));
}

/// Runs a poppler tool; empty output when it is not installed or fails.
QString runTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    // Any failure to start, a crash, a nonzero exit or a one-minute timeout gives an empty string,
    // which callers check for.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

void writeJpeg(const QString &path, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // A failed QVERIFY returns only from this helper, so the calling test carries on.
    QVERIFY(image.save(path, "JPG"));
}

} // namespace

class TestRunReport : public QObject
{
    Q_OBJECT

private slots:
    void readRun_data();
    void readRun();
    void pdfOfThirtyWinners();
    void failedOrStoppedWriteKeepsEarlierFile();
};

void TestRunReport::readRun_data()
{
    QTest::addColumn<bool>("withAbsent");
    QTest::newRow("no absent winners") << false;
    QTest::newRow("two absent winners") << true;
}

void TestRunReport::readRun()
{
    QFETCH(bool, withAbsent);
    TempAppDir dir;
    Store store;
    QVERIFY(store.OpenDatabase());
    const QSqlDatabase db = store.database();
    // Another run whose winner must not appear in this run's report.
    const int other = insertRun(db, 1, QStringLiteral("2027-01-05 09:00:00"));
    const int run = insertRun(db, 1, QStringLiteral("2027-01-05 19:30:00"));
    // Drawn from the lowest class up; the second class was taken up again after the first.
    insertWinner(db, run, 2, QStringLiteral("三等奖"), QStringLiteral("D:\\照片\\赵一.jpg"));
    insertWinner(db, run, 1, QStringLiteral("二等奖"), QStringLiteral("D:\\照片\\钱二.JPG"));
    insertWinner(db, other, 0, QStringLiteral("一等奖"), QStringLiteral("D:\\照片\\别人.jpg"));
    // Only the last extension is dropped from the shown name, so a name with a dot keeps its first
    // part, and either path separator is handled.
    insertWinner(db, run, 0, QStringLiteral("一等奖"), QStringLiteral("/home/p/孙三.v2.bmp"));
    insertWinner(db, run, 1, QStringLiteral("二等奖"), QStringLiteral("D:\\照片\\李四.gif"));
    // Same class id as the second class but another name: it stays a separate class, after the
    // second one.
    insertWinner(db, run, 1, QStringLiteral("特别奖"), QStringLiteral("周五.jpg"));
    if (withAbsent)
        QVERIFY(exec(db,
            QStringLiteral(
                "update w_rundetail set absent=1 where bingoperson like '%钱二%' or bingoperson like '%周五%'")));

    const RunReportData report = RunReport::read(store, run);
    QCOMPARE(report.startTime, QStringLiteral("2027-01-05 19:30:00"));
    // Five winners: the other run's winner is left out.
    QCOMPARE(report.winnerCount(), 5);
    const QString absent = withAbsent ? QStringLiteral("!") : QString();
    QCOMPARE(flatten(report),
        QStringLiteral("0 一等奖:孙三.v2;1 二等奖:钱二%1,李四;1 特别奖:周五%1;2 三等奖:赵一").arg(absent));
    // The photo keeps the full stored path, while the name is only the file name without
    // extension.
    QCOMPARE(report.classes.at(0).winners.at(0).photo, QStringLiteral("/home/p/孙三.v2.bmp"));
    // Reading never needs a statement that fails.
    QVERIFY(!QDir(dir.file(QStringLiteral("ERRSQL"))).exists());
}

void TestRunReport::pdfOfThirtyWinners()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    if (pdftotext.isEmpty() || pdfimages.isEmpty() || pdffonts.isEmpty())
        QSKIP("poppler-utils (pdftotext, pdfimages, pdffonts) is not installed");
    TempAppDir dir;

    // Three classes of 3, 7 and 20 winners; photos landscape and portrait, one moved away since
    // the draw and one that is no picture; one winner gave up the prize.
    const QStringList names = QStringLiteral(
        "张伟 王芳 李娜 刘洋 陈静 杨帆 黄磊 赵敏 吴昊 周婷 徐鹏 孙悦 马超 朱琳 胡军 郭蕾 何平 高翔 林峰 罗兰 "
        "郑爽 梁晨 谢娟 宋涛 唐瑶 韩雪 冯刚 邓琪 曹颖 彭亮")
                                  .split(QLatin1Char(' '));
    QCOMPARE(names.size(), 30);
    RunReportData report;
    report.title = QStringLiteral("2027年度年会抽奖");
    report.subtitle = QStringLiteral("一起向未来");
    report.startTime = QStringLiteral("2027-01-05 19:30:00");
    const int sizes[] = {3, 7, 20};
    const QString classNames[] = {QStringLiteral("一等奖"), QStringLiteral("二等奖"), QStringLiteral("三等奖")};
    QList<QSize> expectedImages;
    int n = 0;
    for (int c = 0; c < 3; ++c) {
        ReportClass cls{c, classNames[c], {}};
        for (int i = 0; i < sizes[c]; ++i, ++n) {
            const QString photo = dir.file(names.at(n) + QStringLiteral(".jpg"));
            // No file is written for this winner, so the report must fall back to its 320x240
            // error picture.
            if (n == 4) {
                // moved away: the error picture
                expectedImages << QSize(320, 240);
            } else if (n == 11) {
                // A file that exists but is no image gets the same error picture.
                QVERIFY(writeAll(photo, "no picture at all"));
                expectedImages << QSize(320, 240);
            } else {
                // Pictures are fitted into 320x320: 600x400 becomes 320x213 and 300x400 becomes
                // 240x320, by integer arithmetic.
                const QSize size = n % 3 ? QSize(600, 400) : QSize(300, 400);
                writeJpeg(photo, size, QColor::fromHsv(n * 12, 160, 200));
                expectedImages << size.scaled(320, 320, Qt::KeepAspectRatio);
            }
            // The path is written with native separators; winner 17 is the one who gave up the
            // prize.
            cls.winners.append({QDir::toNativeSeparators(photo), names.at(n), n == 17});
        }
        report.classes.append(cls);
    }
    const QString pdf = dir.file(QStringLiteral("报告.pdf"));
    int told = 0;
    QVERIFY(ReportRenderer::writePdf(
        pdf, report, QStringLiteral("2027-01-06 08:15:00"), nullptr, [&told](int done, int total) {
            told = done;
            return total == 30;
        }));
    QCOMPARE(told, 30);

    // Text as a reader copies it out of the file; the gaps between words are the reader's guess.
    const QString text = runTool(pdftotext, {pdf, QStringLiteral("-")}).remove(QLatin1Char(' '));
    QVERIFY(!text.isEmpty());
    for (const QString &expected : {report.title, report.subtitle, QStringLiteral("开奖时间：2027-01-0519:30:00"),
             QStringLiteral("打印时间：2027-01-0608:15:00"), QStringLiteral("第1页/共"), classNames[0], classNames[1],
             classNames[2]})
        QVERIFY2(text.contains(expected), qPrintable(expected));
    for (int i = 0; i < names.size(); ++i)
        QVERIFY2(text.count(names.at(i)) == 1, qPrintable(names.at(i)));
    QCOMPARE(text.count(RunReport::absentMark()), 1);
    // The absent mark follows the absent winner's name directly.
    QVERIFY(text.contains(names.at(17) + RunReport::absentMark()));
    // The highest prize comes first.
    QVERIFY(text.indexOf(classNames[0]) < text.indexOf(classNames[1]));
    QVERIFY(text.indexOf(classNames[1]) < text.indexOf(classNames[2]));

    // One picture per winner, in drawing order, each with its photo's proportions.
    const QStringList listed
        = runTool(pdfimages, {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QCOMPARE(listed.size(), 30);
    for (int i = 0; i < listed.size(); ++i) {
        const QStringList f = listed.at(i).simplified().split(QLatin1Char(' '));
        QCOMPARE(f.at(2), QStringLiteral("image"));
        QCOMPARE(QSize(f.at(3).toInt(), f.at(4).toInt()), expectedImages.at(i));
    }
    // The page of the last picture is the report's page count, since the pictures come in drawing
    // order.
    const int pages = listed.last().simplified().split(QLatin1Char(' ')).at(0).toInt();
    QVERIFY(pages >= 2);
    // The footer on the last page names that page and the total.
    QVERIFY(text.contains(QStringLiteral("第%1页/共%1页").arg(pages)));

    // Every font is in the file.
    const QStringList fonts = runTool(pdffonts, {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString &line : fonts)
        QVERIFY2(line.contains(QRegularExpression(QStringLiteral("\\syes\\s"))), qPrintable(line));
}

void TestRunReport::failedOrStoppedWriteKeepsEarlierFile()
{
    TempAppDir dir;
    RunReportData report;
    report.title = QStringLiteral("年会");
    report.classes.append({0, QStringLiteral("一等奖"), {}});
    for (int i = 0; i < 12; ++i)
        report.classes[0].winners.append({dir.file(QStringLiteral("p%1.jpg").arg(i)), QStringLiteral("p%1").arg(i)});
    const QString pdf = dir.file(QStringLiteral("报告.pdf"));
    QVERIFY(writeAll(pdf, "earlier report"));

    QString error = QStringLiteral("untouched");
    // The callback stops the write once five winners are done; writePdf returns false.
    QVERIFY(!ReportRenderer::writePdf(pdf, report, QString(), &error, [](int done, int) { return done < 5; }));
    // A stop counts as no error: the message is cleared rather than left as it was.
    QVERIFY(error.isEmpty());
    QCOMPARE(readAll(pdf), QByteArray("earlier report"));

    // A missing folder fails the write, and the message names the path.
    QVERIFY(!ReportRenderer::writePdf(dir.file(QStringLiteral("missing/报告.pdf")), report, QString(), &error));
    QVERIFY(error.contains(QStringLiteral("missing")));
    // Neither the stopped write nor the failed one left another PDF in the folder.
    QCOMPARE(
        QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList(QStringLiteral("报告.pdf")));
}

QTEST_MAIN(TestRunReport)
#include "tst_runreport.moc"
