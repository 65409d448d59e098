/*
 * Tests the checks and helpers behind the main window's commands by calling each one directly and
 * comparing its result with the expected value. Most cases are table-driven: a `_data` slot adds
 * named columns and rows, and its twin fetches one row at a time and calls the helper. Cases that
 * touch files or the database first build them in a temporary application folder. Those cases
 * cover the start check against a photo folder, run clearing in a fresh store, and deleting or
 * activating preset text files. The remaining cases pass plain values in and compare what comes
 * back.
 */
#include "OperatorTexts.h"
#include "RunRows.h"
#include "TestSupport.h"
#include "activity/ActivityStore.h"
#include "activity/MainCommands.h"
#include "activity/PrizeClasses.h"
#include "activity/TypingLimit.h"
#include "platform/AppDir.h"
#include "store/Store.h"

#include <QDir>
#include <QSqlQuery>
#include <QtTest>

using namespace ld;
using namespace ld::test;

// QtTest runs each private slot in turn; for a slot with a `_data` twin, it runs the slot once per
// row, and QFETCH reads the columns by the names given to addColumn.
class TestMainCommands : public QObject
{
    Q_OBJECT

private slots:
    void startRefusal_data();
    void startRefusal();
    void clearRun();
    void presetFiles_data();
    void presetFiles();
    void newClassName_data();
    void newClassName();
    void verticalCaption_data();
    void verticalCaption();
    void rowAfterDelete_data();
    void rowAfterDelete();
    void maskChecked_data();
    void maskChecked();
    void typingLimit_data();
    void typingLimit();
};

void TestMainCommands::startRefusal_data()
{
    QTest::addColumn<QList<int>>("totals"); // winners of each class
    QTest::addColumn<QString>("folder");    // "photos/" holds `pictures` pictures
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("rebingo");
    QTest::addColumn<QString>("refusal"); // "*" for the wording of too many winners
    QTest::addColumn<bool>("noted");      // the draw starts with a word on the files that are no photos
    const QString noClass = OperatorTexts::noClassesRefusal();
    const QString noFolder = OperatorTexts::noPhotoFolderRefusal();
    // This is the full expected text for a single picture. The refusal comes first, then a line
    // counting the folder: 1 picture, plus the 1 .txt file that every row writes.
    const QString noList = QStringLiteral("没有抽奖名单，请先设置抽奖名单！\r照片文件夹中：照片 1 张；另有 1 "
                                          "个文件不是可用的照片（.txt）");
    QTest::newRow("no class") << QList<int>{} << "photos/" << 5 << 0 << noClass << false;
    QTest::newRow("no folder") << QList<int>{1} << "" << 5 << 0 << noFolder << false;
    QTest::newRow("missing folder") << QList<int>{1} << "gone/" << 5 << 0 << noFolder << false;
    QTest::newRow("one picture") << QList<int>{1} << "photos/" << 1 << 1 << noList << false;
    QTest::newRow("two pictures, two winners") << QList<int>{1, 1} << "photos/" << 2 << 0 << "" << true;
    // Five plus six gives 11 winners for 10 pictures, so the start is refused while rebingo is 0.
    // The next row allows repeat winners and starts.
    QTest::newRow("11 winners of 10, once each") << QList<int>{5, 6} << "photos/" << 10 << 0 << "*" << false;
    QTest::newRow("11 winners of 10, again allowed") << QList<int>{5, 6} << "photos/" << 10 << 1 << "" << true;
    // Classes that want no winners need no pictures, so two pictures are enough.
    QTest::newRow("classes of 0 winners") << QList<int>{0, 0} << "photos/" << 2 << 0 << "" << true;
    // A folder given without a trailing separator must still find the pictures.
    QTest::newRow("folder without separator") << QList<int>{2} << "photos" << 3 << 0 << "" << true;
}

void TestMainCommands::startRefusal()
{
    QFETCH(QList<int>, totals);
    QFETCH(QString, folder);
    QFETCH(int, pictures);
    QFETCH(int, rebingo);
    QFETCH(QString, refusal);
    QFETCH(bool, noted);
    TempAppDir dir(false);
    // The pictures always go into "photos", so the rows naming "" or "gone/" point at a folder
    // that is empty or does not exist.
    QVERIFY(QDir().mkpath(dir.file("photos")));
    for (int i = 0; i < pictures; ++i)
        QVERIFY(writeAll(dir.file(QStringLiteral("photos/p%1.%2").arg(i).arg(i % 2 ? "png" : "jpg")), "x"));
    QVERIFY(writeAll(dir.file("photos/not-a-picture.txt"), "x"));

    Activity a;
    a.personlist = folder;
    a.rebingo = rebingo;
    for (int t : totals) {
        a.classes << prizeClass(QStringLiteral("奖"), t);
    }
    const MainCommands::StartCheck check = MainCommands::CheckStart(a);
    const QString got = check.refusal;
    // StartRefusal must give the same text as the refusal field of CheckStart.
    QCOMPARE(MainCommands::StartRefusal(a), got);
    // For "*" rows the whole wording is not pinned. It must name both counts and the allow-repeat
    // phrase, and it must end with the folder summary.
    if (refusal == "*") {
        QVERIFY(got.contains("11") && got.contains("10") && got.contains("允许重复中奖"));
        QVERIFY(got.endsWith(QStringLiteral("\r照片文件夹中：照片 10 张；另有 1 个文件不是可用的照片（.txt）")));
    } else {
        QCOMPARE(got, refusal);
    }
    // A note is expected only when the draw starts; a refused start carries none, even though the
    // .txt file is there.
    QCOMPARE(!check.note.isEmpty(), noted);
    if (noted)
        QCOMPARE(check.note,
            QStringLiteral("照片文件夹中：照片 %1 张；另有 1 个文件不是可用的照片（.txt），它们不参加抽奖。")
                .arg(pictures));
}

void TestMainCommands::clearRun()
{
    TempAppDir dir;
    Store s;
    QVERIFY(s.OpenDatabase());
    QSqlQuery q(s.database());
    // Seeds runs 4 and 5, each with one detail row, and links them to activities 1 and 2 through
    // w_bingo.runid.
    for (const char *sql : {"insert into w_run(id,bingoid,btime,curclass,curbingonum) values(4,1,'',2,1)",
             "insert into w_run(id,bingoid,btime,curclass,curbingonum) values(5,2,'',0,1)",
             "insert into w_rundetail(runid,classid,classname,bingoperson,personline) values(4,2,'x','a',0)",
             "insert into w_rundetail(runid,classid,classname,bingoperson,personline) values(5,0,'x','b',1)",
             "update w_bingo set runid=4 where id=1", "update w_bingo set runid=5 where id=2"})
        QVERIFY2(q.exec(QString::fromUtf8(sql)), sql);

    // Clearing activity 1 must drop run 4 and its details and set its runid to -1. Run 5 and
    // activity 2 must stay as they were.
    MainCommands::ClearRun(s, 1);
    QCOMPARE(queryInt(s.database(), "select runid from w_bingo where id=1"), -1);
    QCOMPARE(queryInt(s.database(), "select count(*) from w_run where id=4"), 0);
    QCOMPARE(queryInt(s.database(), "select count(*) from w_rundetail where runid=4"), 0);
    QCOMPARE(queryInt(s.database(), "select runid from w_bingo where id=2"), 5);
    QCOMPARE(queryInt(s.database(), "select count(*) from w_rundetail where runid=5"), 1);

    // An activity whose run number is not a number only forgets it; nothing else is touched.
    QVERIFY(q.exec("update w_bingo set runid='5 or 1=1' where id=3"));
    // Only run 5 is left afterwards, so the runid text was not used to pick rows to delete.
    MainCommands::ClearRun(s, 3);
    QCOMPARE(queryInt(s.database(), "select runid from w_bingo where id=3"), -1);
    QCOMPARE(queryInt(s.database(), "select count(*) from w_run"), 1);

    // A clearing that fails half way leaves the run as it was, still open.
    QVERIFY(q.exec("create trigger refuse before delete on w_run begin select raise(abort, 'refused'); end"));
    MainCommands::ClearRun(s, 2);
    // All three checks must hold, so any change ClearRun made before the abort is undone.
    QCOMPARE(queryInt(s.database(), "select runid from w_bingo where id=2"), 5);
    QCOMPARE(queryInt(s.database(), "select count(*) from w_rundetail where runid=5"), 1);
    QCOMPARE(queryInt(s.database(), "select count(*) from w_run where id=5"), 1);
}

void TestMainCommands::presetFiles_data()
{
    QTest::addColumn<int>("activity");
    QTest::addColumn<bool>("f6");            // F6 instead of F3
    QTest::addColumn<QStringList>("before"); // name=content
    QTest::addColumn<QStringList>("after");
    // These are the numbered-1 and un-numbered bingo and tmp files, including doubled ".txt.txt"
    // names. bingo2.txt belongs to another activity and must survive.
    const QStringList all1{"bingo1.txt=b1", "bingo1.txt.txt=b1b", "tmp1.txt=t1", "tmp1.txt.txt=t1b", "bingo.txt=b",
        "bingo.txt.txt=bb", "tmp.txt=t", "tmp.txt.txt=tb", "bingo2.txt=b2"};
    QTest::newRow("F3 on 1 removes numbered and un-numbered")
        << 1 << false << (all1 + QStringList{"BINGO1.TXT=B"}) << QStringList{"bingo2.txt=b2"};
    // The numbered-3 files go whatever their letter case, including "Tmp3.Txt.txt". Only activity
    // 1 also touches the un-numbered files.
    QTest::newRow("F3 on 3 keeps the un-numbered")
        << 3 << false << QStringList{"bingo3.txt=b3", "tmp3.txt=t3", "Tmp3.Txt.txt=x", "bingo.txt=b", "tmp.txt=t"}
        << QStringList{"bingo.txt=b", "tmp.txt=t"};
    QTest::newRow("F6 on 3 without tmp3.txt")
        << 3 << true << QStringList{"bingo3.txt=old", "tmp.txt=t"} << QStringList{"bingo3.txt=old", "tmp.txt=t"};
    // F6 copies the content of tmp3.txt into bingo3.txt and keeps tmp3.txt.
    QTest::newRow("F6 on 3 with tmp3.txt") << 3 << true << QStringList{"bingo3.txt=old", "tmp3.txt=new", "tmp.txt=t"}
                                           << QStringList{"bingo3.txt=new", "tmp.txt=t", "tmp3.txt=new"};
    // The old name in upper case is gone, and the copy is written as lower-case bingo3.txt.
    QTest::newRow("F6 on 3 replaces any letter case")
        << 3 << true << QStringList{"BINGO3.TXT=old", "TMP3.TXT=new"} << QStringList{"TMP3.TXT=new", "bingo3.txt=new"};
    QTest::newRow("F6 on 1 also the un-numbered")
        << 1 << true << QStringList{"tmp1.txt=n1", "tmp.txt=n", "bingo.txt=o"}
        << QStringList{"bingo.txt=n", "bingo1.txt=n1", "tmp.txt=n", "tmp1.txt=n1"};
}

void TestMainCommands::presetFiles()
{
    QFETCH(int, activity);
    QFETCH(bool, f6);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    TempAppDir dir(false);
    for (const QString &e : before) {
        // Contents are split at '=', so neither a name nor its content may contain one.
        const QStringList kv = e.split('=');
        QVERIFY(writeAll(dir.file(kv[0]), kv[1].toUtf8()));
    }
    if (f6)
        MainCommands::ActivatePresetFile(activity);
    else
        MainCommands::DeletePresetFiles(activity);
    QStringList found;
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files, QDir::Name))
        found << name + '=' + QString::fromUtf8(readAll(dir.file(name)));
    // The expected list is sorted so the rows may be written in any order.
    after.sort();
    QCOMPARE(found, after);
}

void TestMainCommands::newClassName_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("name");
    // This holds the bare name plus its 1000 numbered forms, 1001 names in all.
    QStringList all{"新奖项"};
    for (int i = 1; i <= 1000; ++i)
        all << QStringLiteral("新奖项%1").arg(i);
    QTest::newRow("empty list") << QStringList{} << "新奖项";
    QTest::newRow("first two taken") << QStringList{"新奖项", "新奖项1"} << "新奖项2";
    // The bare name wins whenever it is free, even if a numbered form is taken.
    QTest::newRow("only 新奖项2") << QStringList{"新奖项2"} << "新奖项";
    QTest::newRow("gap is filled") << QStringList{"新奖项", "新奖项2"} << "新奖项1";
    // Only exact matches count: a trailing space or a leading zero makes another name.
    QTest::newRow("similar names do not count") << QStringList{"新奖项 ", "新奖项01"} << "新奖项";
    // Even with every candidate taken, the search ends at 1000 and returns that name.
    QTest::newRow("all 1001 taken") << all << "新奖项1000";
    QTest::newRow("all but the last taken") << all.mid(0, 1000) << "新奖项1000";
}

void TestMainCommands::newClassName()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, name);
    QCOMPARE(PrizeClasses::NewClassName(taken), name);
}

void TestMainCommands::verticalCaption_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("empty") << ""
                           << "";
    // Each character is followed by "\r"; an empty name stays empty.
    QTest::newRow("three characters") << "三等奖"
                                      << "三\r等\r奖\r";
    QTest::newRow("mixed") << "A1奖"
                           << "A\r1\r奖\r";
    // This character takes two UTF-16 code units. It must stay whole, with a single "\r" after the
    // pair.
    QTest::newRow("outside the basic plane")
        << QString::fromUtf8("\xF0\xA0\x80\x80奖") << QString::fromUtf8("\xF0\xA0\x80\x80\r奖\r");
}

void TestMainCommands::verticalCaption()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QCOMPARE(PrizeClasses::VerticalCaption(name), caption);
}

void TestMainCommands::rowAfterDelete_data()
{
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<int>("selected");
    // Deleting row 4 of five leaves rows 0 to 3, so the selection moves back to 3. Otherwise it
    // keeps the deleted index, and with no rows left it is -1.
    QTest::newRow("last of five") << 4 << 4 << 3;
    QTest::newRow("first of five") << 0 << 4 << 0;
    QTest::newRow("middle") << 2 << 4 << 2;
    QTest::newRow("only row") << 0 << 0 << -1;
}

void TestMainCommands::rowAfterDelete()
{
    QFETCH(int, deleted);
    QFETCH(int, remaining);
    QFETCH(int, selected);
    QCOMPARE(PrizeClasses::RowAfterDelete(deleted, remaining), selected);
}

void TestMainCommands::maskChecked_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("checked");
    QTest::newRow("3 to 5") << "3"
                            << "5" << true;
    QTest::newRow("3 to 0") << "3"
                            << "0" << false;
    QTest::newRow("both negative") << "-2"
                                   << "-3" << true;
    QTest::newRow("large values do not overflow") << "100000"
                                                  << "100000" << true;
}

void TestMainCommands::maskChecked()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, checked);
    Activity a;
    a.maskFrom = from;
    a.maskTo = to;
    QCOMPARE(ActivityStore::maskChecked(a), checked);
}

void TestMainCommands::typingLimit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after"); // what the edit made of it
    QTest::addColumn<int>("cursorAfter");
    QTest::addColumn<bool>("lineBreaksTwice");
    QTest::addColumn<QString>("text"); // what it becomes under a limit of 5
    QTest::addColumn<int>("cursor");
    // Every row is run with a limit of 5 characters. cursorAfter is the cursor position after the
    // edit.
    QTest::newRow("within") << "abc"
                            << "abXc" << 3 << false << "abXc" << 3;
    QTest::newRow("up to the limit") << "abc"
                                     << "abXYc" << 4 << false << "abXYc" << 4;
    // Adding one character to five is refused: the text reverts, and the cursor goes back by the
    // one inserted character, from 3 to 2.
    QTest::newRow("key at the limit, middle") << "abcde"
                                              << "abXcde" << 3 << false << "abcde" << 2;
    QTest::newRow("key at the limit, end") << "abcde"
                                           << "abcdeX" << 6 << false << "abcde" << 5;
    // Pasting 7 characters into 2 leaves room for 3, so only "PQR" is kept. The cursor lands after
    // them: 1 + 3 = 4.
    QTest::newRow("paste cut") << "ab"
                               << "aPQRSTUVb" << 8 << false << "aPQRb" << 4;
    QTest::newRow("replacing a selection") << "abcde"
                                           << "aXYZe" << 4 << false << "aXYZe" << 4;
    // Replacing "bcd" leaves 2 characters, so 3 of the 5 new ones fit, and the cursor ends at 4.
    QTest::newRow("replacing, longer") << "abcde"
                                       << "aXYZWVe" << 6 << false << "aXYZe" << 4;
    // With equal characters the text alone cannot show where the key went. The cursor, 2, places
    // the insert at 1, so the cursor returns there.
    QTest::newRow("run of equal characters") << "aaaaa"
                                             << "aaaaaa" << 2 << false << "aaaaa" << 1;
    // Text already over the limit cannot grow. It may shrink or keep its length, as the next two
    // rows show.
    QTest::newRow("set longer: no growth") << "abcdefgh"
                                           << "abcXdefgh" << 4 << false << "abcdefgh" << 3;
    QTest::newRow("set longer: shrinks") << "abcdefgh"
                                         << "abcefgh" << 3 << false << "abcefgh" << 3;
    QTest::newRow("set longer: replace within") << "abcdefgh"
                                                << "aXYdefgh" << 3 << false << "aXYdefgh" << 3;
    // With lineBreaksTwice, "ab\nc" counts as 5, so the X after the break is cut, leaving the
    // cursor at 3.
    QTest::newRow("line break counts twice") << "abc"
                                             << "ab\nXc" << 4 << true << "ab\nc" << 3;
    QTest::newRow("line break does not fit") << "abcd"
                                             << "ab\ncd" << 3 << true << "abcd" << 2;
    QTest::newRow("line breaks kept as one otherwise") << "abc"
                                                       << "ab\nXc" << 4 << false << "ab\nXc" << 4;
    const QString pair = QString::fromUtf8("\xF0\x9F\x8E\x81"); // one character, two code units
    // The pair needs 2 units but only 1 is free, so nothing is inserted rather than half a
    // character.
    QTest::newRow("no half character") << "abcd" << QStringLiteral("abcd") + pair << 6 << false << "abcd" << 4;
}

void TestMainCommands::typingLimit()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);
    QFETCH(bool, lineBreaksTwice);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    const TypingLimit::Typed typed = TypingLimit::limitTyped(before, after, cursorAfter, 5, lineBreaksTwice);
    QCOMPARE(typed.text, text);
    QCOMPARE(typed.cursor, cursor);
    // cut must be true exactly when the result differs from the edited text.
    QCOMPARE(typed.cut, text != after);
}

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestMainCommands)
#include "tst_maincommands.moc"
