#include "TestSupport.h"
#include "draw/PresetWinners.h"
#include "photos/CandidateIndex.h"
#include "photos/Candidates.h"
#include "platform/AppDir.h"
#include "platform/TextCodec.h"

#include <QtTest>

using namespace ld;
using namespace ld::test;

namespace {

// Ends in a separator, as a stored photo folder does; one row checks a folder without it.
const QString kFolder = QStringLiteral("D:\\photos\\");

QStringList candidates()
{
    return {kFolder + QStringLiteral("王总.JPG"), kFolder + QStringLiteral("财务部.jpg"),
        kFolder + QStringLiteral("小猫.jpg"), kFolder + QStringLiteral("Baby.gif"),
        QStringLiteral("E:\\other\\李工.bmp"), kFolder + QStringLiteral("赵经理.PNG")};
}

// check takes both the candidate list and a CandidateIndex built from that same list.
PresetWinners::Result checkLines(const QStringList &lines, const QString &folder = kFolder)
{
    const QStringList c = candidates();
    return PresetWinners::check(lines, folder, c, CandidateIndex(c));
}

} // namespace

class TestPresetWinners : public QObject
{
    Q_OBJECT

private slots:
    void findsTheFileInOrder_data();
    void findsTheFileInOrder();
    void resolvesLines_data();
    void resolvesLines();
    void badLinesGiveOneMessageEachBottomFirst();
    void blankLinesAndSections();
    void utf8AndGbkReadAlike();
    void relativePhotoFolderMatchesItsCandidates();
};

void TestPresetWinners::findsTheFileInOrder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("activity");
    QTest::addColumn<QString>("found");

    // The numbered file comes before the shared bingo.txt, and each name is also tried with a
    // doubled .txt extension.
    const QStringList all = {"bingo2.txt", "bingo2.txt.txt", "bingo.txt", "bingo.txt.txt"};
    QTest::newRow("numbered file first") << all << 2 << "bingo2.txt";
    QTest::newRow("other activities share bingo.txt") << all << 1 << "bingo.txt";
    QTest::newRow("doubled extension of the numbered file")
        << QStringList({"bingo2.txt.txt", "bingo.txt"}) << 2 << "bingo2.txt.txt";
    QTest::newRow("doubled extension of the shared file") << QStringList({"bingo.txt.txt"}) << 3 << "bingo.txt.txt";
    QTest::newRow("letter case of the name does not matter") << QStringList({"BINGO4.TXT"}) << 4 << "BINGO4.TXT";
    // Activity 6 finds nothing: bingo5.txt belongs only to activity 5, and there is no shared
    // file.
    QTest::newRow("none") << QStringList({"bingo5.txt"}) << 6 << "";
}

void TestPresetWinners::findsTheFileInOrder()
{
    QFETCH(QStringList, files);
    QFETCH(int, activity);
    QFETCH(QString, found);
    TempAppDir dir(false);
    for (const QString &f : files)
        QVERIFY(writeAll(dir.file(f), "[一等奖]\r\n"));
    // findFile returns the file's full path in the folder TempAppDir provides, or an empty string
    // when nothing matches.
    QCOMPARE(PresetWinners::findFile(activity), found.isEmpty() ? QString() : dir.file(found));
}

void TestPresetWinners::resolvesLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("entry"); // empty: refused

    // A bare name takes the matching candidate's extension, whatever its case; an extension that
    // is given must match one ignoring case, so .png is refused where the candidate is .JPG.
    QTest::newRow("name only matches the capital extension") << "王总" << kFolder << kFolder + "王总.JPG";
    QTest::newRow("letter case of the extension") << "财务部.JPG" << kFolder << kFolder + "财务部.jpg";
    QTest::newRow("full path") << "D:\\photos\\小猫.jpg" << kFolder << kFolder + "小猫.jpg";
    QTest::newRow("full path with slashes and no extension") << "D:/photos/小猫" << kFolder << kFolder + "小猫.jpg";
    QTest::newRow("gif completed") << "baby" << kFolder << kFolder + "Baby.gif";
    QTest::newRow("png completed, as the folder lists PNG photos") << "赵经理" << kFolder << kFolder + "赵经理.PNG";
    QTest::newRow("path outside the photo folder") << "E:\\other\\李工" << kFolder << "E:\\other\\李工.bmp";
    // Blanks are never trimmed: a blank inside the name or at its end makes the line fail.
    QTest::newRow("a blank inside the name") << "王 总" << kFolder << "";
    QTest::newRow("trailing blank") << "王总 " << kFolder << "";
    QTest::newRow("other picture type") << "王总.png" << kFolder << "";
    // A folder with no final separator still matches, because a separator is added before the
    // name.
    QTest::newRow("photo folder missing a separator") << "王总"
                                                      << "D:\\photos" << kFolder + "王总.JPG";
}

void TestPresetWinners::resolvesLines()
{
    QFETCH(QString, line);
    QFETCH(QString, folder);
    QFETCH(QString, entry);
    // A header comes before each line so the result can show that headers are kept.
    const PresetWinners::Result r = checkLines({QStringLiteral("[一等奖]"), line}, folder);
    // An empty entry means the line is refused: it is dropped from lines and gives exactly one
    // message.
    if (entry.isEmpty()) {
        QCOMPARE(r.lines, QStringList({"[一等奖]"}));
        QCOMPARE(r.messages.size(), 1);
    } else {
        QCOMPARE(r.lines, QStringList({"[一等奖]", entry}));
        QVERIFY(r.messages.isEmpty());
    }
}

void TestPresetWinners::badLinesGiveOneMessageEachBottomFirst()
{
    // Three lines fail here: a name with no candidate, one with a blank inside and one with an
    // extension no candidate has. The messages come in reverse line order, each naming the line
    // joined to the folder.
    const PresetWinners::Result r = checkLines({"[三等奖]", "张三", "王总", "[一等奖]", "李 四", "财务部", "赵六.jpg"});
    QCOMPARE(r.lines, QStringList({"[三等奖]", kFolder + "王总.JPG", "[一等奖]", kFolder + "财务部.jpg"}));
    const QString tail = QStringLiteral(
        "\"与抽奖名单不匹配，请检查两者文字是否完全相同！\r(提醒：多一个空格或大小写也会使文字不匹配)");
    QCOMPARE(r.messages,
        QStringList({"bingo内的\"" + kFolder + "赵六.jpg" + tail, "bingo内的\"" + kFolder + "李 四" + tail,
            "bingo内的\"" + kFolder + "张三" + tail}));

    // Without a photo folder the sample folder stands in front of a bare name.
    TempAppDir dir(false);
    const PresetWinners::Result r2 = checkLines({"王总"}, QString());
    // dir.path() ends in a separator, so the expected path adds "testimg/" straight after it.
    QCOMPARE(r2.messages, QStringList({"bingo内的\"" + dir.path() + "testimg/王总" + tail}));
}

void TestPresetWinners::blankLinesAndSections()
{
    // Lines of only blanks vanish, a name before any header is kept, and headers are kept even for
    // a prize with no entries.
    const PresetWinners::Result r = checkLines(
        {"王总", "   ", "[一等奖]", "", "小猫", "[无此奖项]", "Baby", "[三等奖]", "  ", "[一等奖]", "财务部"});
    QVERIFY(r.messages.isEmpty());
    const QStringList lines = {kFolder + "王总.JPG", "[一等奖]", kFolder + "小猫.jpg", "[无此奖项]",
        kFolder + "Baby.gif", "[三等奖]", "[一等奖]", kFolder + "财务部.jpg"};
    QCOMPARE(r.lines, lines);

    // A section runs to the next header; the first header of a name counts; names ignore case.
    QCOMPARE(PresetWinners::classPresets(lines, "一等奖"), QStringList({kFolder + "小猫.jpg"}));
    // An empty section gives an empty list, the same as a prize that has no header at all.
    QCOMPARE(PresetWinners::classPresets(lines, "三等奖"), QStringList());
    QCOMPARE(PresetWinners::classPresets(lines, "二等奖"), QStringList());
    QCOMPARE(PresetWinners::classPresets({"[Top]", "a", "b"}, "top"), QStringList({"a", "b"}));

    // Only blank lines: no preset winners at all.
    QVERIFY(checkLines({"  ", "", " "}).lines.isEmpty());
}

void TestPresetWinners::utf8AndGbkReadAlike()
{
    TempAppDir dir(false);
    const QStringList lines = {"[一等奖]", "王总", "", "[三等奖]", "财务部.jpg", "D:\\photos\\小猫.jpg"};
    const QString text = lines.join(QStringLiteral("\r\n"));

    // A UTF-8 file with a BOM and CRLF breaks and a GBK file with LF breaks must give the same
    // resolved lines.
    QVERIFY(writeAll(dir.file("bingo1.txt"), "\xEF\xBB\xBF" + text.toUtf8()));
    const PresetWinners::Result utf8 = PresetWinners::load(1, kFolder, candidates());
    QVERIFY(writeAll(dir.file("bingo1.txt"), TextCodec::toGbk(lines.join(QStringLiteral("\n")))));
    const PresetWinners::Result gbk = PresetWinners::load(1, kFolder, candidates());

    const QStringList expected
        = {"[一等奖]", kFolder + "王总.JPG", "[三等奖]", kFolder + "财务部.jpg", kFolder + "小猫.jpg"};
    QCOMPARE(utf8.lines, expected);
    QCOMPARE(gbk.lines, expected);
    QCOMPARE(gbk.file, dir.file("bingo1.txt"));
    // Activity 2 has neither its own file nor the shared one, so the result's file is empty.
    QVERIFY(PresetWinners::load(2, kFolder, candidates()).file.isEmpty());
}

void TestPresetWinners::relativePhotoFolderMatchesItsCandidates()
{
    // A folder stored relative to the program, as the sample activity of a fresh installation has it.
    TempAppDir dir(false);
    QVERIFY(QDir().mkpath(dir.file("testimg")));
    for (const char *name : {"王总.jpg", "小猫.jpg"})
        QVERIFY(writeAll(dir.file(QStringLiteral("testimg/") + QString::fromUtf8(name)), "x"));
    const QString folder = QStringLiteral("testimg\\");
    QStringList list;
    // ListImageFiles resolves the relative folder against the program folder and returns the
    // count; the indexOf lookup shows that the listed paths use native separators.
    QCOMPARE(ListImageFiles(folder, list), 2);

    const int boss = int(list.indexOf(QDir::toNativeSeparators(dir.file("testimg/王总.jpg"))));
    QVERIFY(boss >= 0);

    // check is given the relative folder but absolute candidate paths, and must still match them.
    const PresetWinners::Result r = PresetWinners::check({"[二等奖]", "王总"}, folder, list, CandidateIndex(list));
    QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join(QLatin1Char('\n'))));
    QCOMPARE(r.lines, QStringList({"[二等奖]", list.at(boss)}));
}

QTEST_GUILESS_MAIN(TestPresetWinners)
#include "tst_presetwinners.moc"
