/*
 * Tests the data store against a temporary application folder: opening the working database from
 * the template or upgrading an older one, running statements through RunSql and reading results
 * from qry(), rolling back failed transactions, and logging failed statements to a per-second file
 * under ERRSQL. It also tests spotting Access-format working files and moving them aside. Tests
 * that touch files build a TempAppDir, and a MockClock where the log name matters, before
 * constructing the Store. Results are read from qry() straight after the RunSql that made them,
 * because the next RunSql replaces them.
 */
#include "TestSupport.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "store/SqlLog.h"
#include "store/Store.h"

#include <QDir>
#include <QSqlRecord>
#include <QtTest>

using namespace ld;
using namespace ld::test;

namespace {

QStringList columnsOf(Store &store, const QString &table)
{
    QStringList cols;
    QSqlQuery q(store.database());
    q.exec(QStringLiteral("pragma table_info(") + table + QLatin1Char(')'));
    while (q.next())
        cols << q.value(1).toString().toLower();
    return cols;
}

// Names of the log files written so far; an ERRSQL folder that does not exist yet gives an empty
// list.
QStringList logFiles(const TempAppDir &dir)
{
    return QDir(dir.file(QStringLiteral("ERRSQL"))).entryList(QDir::Files);
}

} // namespace

class TestStore : public QObject
{
    Q_OBJECT

private slots:
    void firstStartCopiesTemplate_data();
    void firstStartCopiesTemplate();
    void currentFileRunsNoUpgrade();
    void olderFileIsUpgraded();
    void absentColumnAloneIsAdded();
    void failedUpgradeStatementIsSkipped();
    void transactionIsAllOrNothing();
    void unusableFileFails_data();
    void unusableFileFails();
    void failedStatementIsLogged();
    void successfulStatementWritesNothing();
    void nowText();
    void accessFileRecognised_data();
    void accessFileRecognised();
    void accessFileSetAside();
};

void TestStore::firstStartCopiesTemplate_data()
{
    QTest::addColumn<bool>("emptyWorkingFile");
    QTest::newRow("no working file") << false;
    // A copy that broke off on a full disk leaves an empty file: it holds nothing to keep.
    QTest::newRow("empty working file") << true;
}

// Opening with no usable working file must build one from the template and leave the template
// itself byte for byte as it was.
void TestStore::firstStartCopiesTemplate()
{
    QFETCH(bool, emptyWorkingFile);
    TempAppDir dir;
    if (emptyWorkingFile)
        QVERIFY(writeAll(dir.file(QStringLiteral("win.mdb")), QByteArray()));
    // The template must exist and be non-empty, or the later comparison would prove nothing.
    const QByteArray templateBefore = readAll(dir.file(QStringLiteral("ini.mdb")));
    QVERIFY(!templateBefore.isEmpty());

    Store store;
    QVERIFY(store.OpenDatabase());
    QVERIFY(QFile::exists(dir.file(QStringLiteral("win.mdb"))));
    QCOMPARE(readAll(dir.file(QStringLiteral("ini.mdb"))), templateBefore);

    // Membership is checked here so the column order of w_bingo is free, while the other tables
    // below are compared in exact order.
    const QStringList bingo = columnsOf(store, QStringLiteral("w_bingo"));
    for (const char *c : {"id", "title", "subtitle", "speed", "maskfrom", "maskto", "bkimg", "music1", "music2",
             "movie", "personlist", "titlefont", "subtitlefont", "listfont", "listwidth", "photosize", "photowidth",
             "photoheight", "hidebtn", "hidetitle", "hideclass", "hideclassname", "hidebingolist", "rebingo", "runid"})
        QVERIFY2(bingo.contains(QLatin1String(c)), c);
    QCOMPARE(columnsOf(store, QStringLiteral("w_bingoclass")),
        QStringList({"id", "mid", "classid", "classname", "prize", "pic", "memoprize", "totalnum", "screennum", "cols",
            "classfont", "classnamefont", "showpicname"}));
    QCOMPARE(
        columnsOf(store, QStringLiteral("w_run")), QStringList({"id", "bingoid", "btime", "curclass", "curbingonum"}));
    QCOMPARE(columnsOf(store, QStringLiteral("w_rundetail")),
        QStringList({"id", "runid", "classid", "classname", "bingoperson", "personline", "absent"}));

    // A select passes false; on success qry() sits on the first row, so the loop reads until it
    // runs off the end.
    QVERIFY(store.RunSql(QStringLiteral("select id, runid from w_bingo order by id"), false));
    QList<int> ids;
    for (QSqlQuery &q = store.qry(); q.isValid(); q.next()) {
        ids << q.value(0).toInt();
        // A runid of -1 means no run is attached to that activity yet.
        QCOMPARE(q.value(1).toInt(), -1);
    }
    QCOMPARE(ids, QList<int>({1, 2, 3, 4, 5, 6}));
    // Opening a current template runs no statement that fails, so nothing is logged.
    QVERIFY(logFiles(dir).isEmpty());
}

void TestStore::currentFileRunsNoUpgrade()
{
    TempAppDir dir;
    {
        Store first;
        QVERIFY(first.OpenDatabase());
        // A change the upgrade statements would overwrite.
        QVERIFY(first.RunSql(QStringLiteral("update w_bingoclass set totalnum=7"), true));
        QVERIFY(first.RunSql(QStringLiteral("update w_bingo set listwidth=99,speed=33"), true));
    }
    Store store;
    QVERIFY(store.OpenDatabase());
    // Min and max both 7 shows every class row kept the value, so no upgrade statement ran over
    // it.
    QVERIFY(store.RunSql(QStringLiteral("select min(totalnum), max(totalnum) from w_bingoclass"), false));
    QCOMPARE(store.qry().value(0).toInt(), 7);
    QCOMPARE(store.qry().value(1).toInt(), 7);
    QVERIFY(store.RunSql(QStringLiteral("select count(*) from w_bingo where listwidth=99 and speed=33"), false));
    QCOMPARE(store.qry().value(0).toInt(), 6);
    // Not even the ERRSQL folder exists, so no probe statement ran and failed.
    QVERIFY(!QDir(dir.file(QStringLiteral("ERRSQL"))).exists());
}

void TestStore::olderFileIsUpgraded()
{
    // No template in the folder: the upgrade has to work on the older working file alone.
    TempAppDir dir(false);
    MockClock clock;
    QString old = QString::fromUtf8(readAll(testDataDir() + QStringLiteral("/win-before-listwidth.sql")));
    QVERIFY(!old.isEmpty());
    // The leading semicolon ends the dump's last statement. The run and its two winners are
    // recorded before the absent column existed, so the upgrade must fill it for existing rows.
    old += QStringLiteral(";\nINSERT INTO w_run VALUES (1,1,'2020-01-01 20:00:00',-1,0);\n"
                          "INSERT INTO w_rundetail VALUES (1,1,0,'一等奖','D:\\p\\a.jpg',0);\n"
                          "INSERT INTO w_rundetail VALUES (2,1,0,'一等奖','D:\\p\\b.jpg',1);\n");
    QVERIFY(makeDatabase(dir.file(QStringLiteral("win.mdb")), old));

    Store store;
    QVERIFY(store.OpenDatabase());

    QVERIFY(store.RunSql(QStringLiteral("select count(*) from w_bingoclass"), false));
    const int classes = store.qry().value(0).toInt();
    QVERIFY(classes >= 3);
    QVERIFY(store.RunSql(QStringLiteral("select count(*) from w_bingoclass where mid<>1"), false));
    // At least one class belongs to another activity, so the check at 143 shows the upgrade's
    // update reached classes of every activity.
    QVERIFY(store.qry().value(0).toInt() >= 1);
    QVERIFY(store.RunSql(QStringLiteral("select count(*) from w_bingoclass where TotalNum=2 and "
                                        "ClassNameFont='134,幼圆,16777215,14,1,0,0,0'"),
        false));
    QCOMPARE(store.qry().value(0).toInt(), classes);
    QVERIFY(store.RunSql(QStringLiteral("select count(*) from w_bingo where listwidth=136 and "
                                        "listFont='134,幼圆,16777215,14,1,0,0,0'"),
        false));
    QCOMPARE(store.qry().value(0).toInt(), 6);
    // Earlier columns kept their values.
    QVERIFY(store.RunSql(QStringLiteral("select speed, music1 from w_bingo where id=1"), false));
    // These values come from the dump, so the upgrade added columns without rewriting the rows.
    QCOMPARE(store.qry().value(0).toInt(), 250);
    QCOMPARE(store.qry().value(1).toString(), QStringLiteral("my.wav"));
    // Winners recorded before there were absent winners were all there.
    QVERIFY(store.RunSql(QStringLiteral("select count(*) from w_rundetail where absent=0"), false));
    QCOMPARE(store.qry().value(0).toInt(), 2);

    // The failed probes fell in the same second: one file, holding the last one.
    const QStringList logs = logFiles(dir);
    QCOMPARE(logs, QStringList(QStringLiteral("20270105090703.txt")));
    // The log holds only the statement text and a CRLF, with no time or error message.
    QCOMPARE(readAll(dir.file(QStringLiteral("ERRSQL/20270105090703.txt"))),
        QByteArray("Select absent from w_rundetail\r\n"));
}

void TestStore::absentColumnAloneIsAdded()
{
    TempAppDir dir;
    MockClock clock;
    {
        Store first;
        QVERIFY(first.OpenDatabase());
        QVERIFY(first.RunSql(QStringLiteral("insert into w_run(bingoid,btime,curclass,curbingonum) "
                                            "values(1,'2027-01-05 09:00:00',0,1)"),
            true));
        // Dropping the column makes the file look exactly one upgrade step old; everything else is
        // current.
        QVERIFY(first.RunSql(QStringLiteral("alter table w_rundetail drop column absent"), true));
        QVERIFY(first.RunSql(QStringLiteral("insert into w_rundetail(runid,classid,classname,bingoperson,personline) "
                                            "values(1,0,'一等奖','a',0)"),
            true));
    }
    Store store;
    QVERIFY(store.OpenDatabase());
    QVERIFY(columnsOf(store, QStringLiteral("w_rundetail")).contains(QStringLiteral("absent")));
    // The winner recorded before and one recorded as the draw records them are both not absent.
    QVERIFY(store.RunSql(QStringLiteral("insert into w_Rundetail(runid,classid,classname,bingoperson,personline) "
                                        "values(1,0,'一等奖','b','1')"),
        true));
    QVERIFY(store.RunSql(QStringLiteral("select count(*), sum(absent) from w_rundetail"), false));
    QCOMPARE(store.qry().value(0).toInt(), 2);
    // Two rows with a sum of 0: the older row was set to 0 and the new row took 0 by default.
    QCOMPARE(store.qry().value(1).toInt(), 0);
    // Only this step ran; its probe is logged like the others.
    QCOMPARE(logFiles(dir), QStringList(QStringLiteral("20270105090703.txt")));
    QCOMPARE(readAll(dir.file(QStringLiteral("ERRSQL/20270105090703.txt"))),
        QByteArray("Select absent from w_rundetail\r\n"));
}

void TestStore::failedUpgradeStatementIsSkipped()
{
    // A file that has the list font already but not the list width: the step's first statement
    // fails and is logged; the rest of the step still runs.
    TempAppDir dir(false);
    QString old = QString::fromUtf8(readAll(testDataDir() + QStringLiteral("/win-before-listwidth.sql")));
    // The step's listFont column already exists, so the statement adding it fails, while the later
    // ones in the step must still run.
    old += QStringLiteral(";\nALTER TABLE w_bingo add COLUMN listFont text(255);\n");
    QVERIFY(makeDatabase(dir.file(QStringLiteral("win.mdb")), old));

    Store store;
    QVERIFY(store.OpenDatabase());
    QVERIFY(store.RunSql(QStringLiteral("select count(*) from w_bingo where listwidth=136 and "
                                        "listFont='134,幼圆,16777215,14,1,0,0,0'"),
        false));
    QCOMPARE(store.qry().value(0).toInt(), 6);
    QVERIFY(store.RunSql(QStringLiteral("select count(*) from w_bingoclass where TotalNum<>2"), false));
    // No class is left with a different TotalNum, so the step went on past the failed statement.
    QCOMPARE(store.qry().value(0).toInt(), 0);
}

void TestStore::transactionIsAllOrNothing()
{
    TempAppDir dir;
    Store store;
    QVERIFY(store.OpenDatabase());
    // The RunSql result is ignored here; the read relies on qry() being on the single matching
    // row.
    const auto titleOf1 = [&store] {
        store.RunSql(QStringLiteral("select title from w_bingo where id=1"), false);
        return store.qry().value(0).toString();
    };
    const QString before = titleOf1();

    // Work that fails half way: what it wrote before the failure is gone, and the reason is told.
    QString error;
    // The work returns false when the second update fails, and inTransaction then rolls back the
    // first update too and reports false.
    QVERIFY(!store.inTransaction(
        [&store] {
            return store.RunSql(QStringLiteral("update w_bingo set title='半途' where id=1"), true)
                && store.RunSql(QStringLiteral("update w_nosuchtable set x=1"), true);
        },
        &error));
    // The error text carries the database's message, which names the missing table.
    QVERIFY2(error.contains(QStringLiteral("w_nosuchtable")), qPrintable(error));
    QCOMPARE(titleOf1(), before);

    // Work that succeeds is kept.
    QVERIFY(store.inTransaction(
        [&store] { return store.RunSql(QStringLiteral("update w_bingo set title='完成' where id=1"), true); }));
    QCOMPARE(titleOf1(), QStringLiteral("完成"));

    // Without a connection nothing runs.
    store.close();
    bool ran = false;
    // The assignment yields true, so the lambda would report success if it ran; after close
    // inTransaction returns false without calling it.
    QVERIFY(!store.inTransaction([&ran] { return ran = true; }, &error));
    QVERIFY(!ran);
}

void TestStore::unusableFileFails_data()
{
    QTest::addColumn<QByteArray>("workingBytes"); // empty: no working file at all
    QTest::addColumn<bool>("withTemplate");
    QTest::newRow("neither file") << QByteArray() << false;
    // A fixed-seed linear congruential sequence fills the buffer, so the noise is the same on
    // every run; each byte is the top byte of the state.
    QByteArray noise(64 * 1024, '\0');
    quint32 x = 12345;
    for (char &c : noise) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    QTest::newRow("random bytes") << noise << true;
    // Only the 16-byte header string, with nothing after it.
    QTest::newRow("truncated header") << QByteArray("SQLite format 3\0", 16) << true;
    // Its first pages read fine: only a look at every page shows what is missing.
    const QByteArray whole = recordedWorkingFile(2000);
    QVERIFY(whole.size() > 64 * 1024);
    QTest::newRow("cut in the middle") << whole.left(whole.size() / 2) << true;
    // A disk error in the pages of the winners: the first pages and the size are as they should be.
    QByteArray garbled = whole;
    // 8192 bytes in the middle are overwritten in place, so the size stays the same and only the
    // damaged pages differ.
    garbled.replace(garbled.size() / 2, 8192, QByteArray(8192, 'Z'));
    QTest::newRow("pages garbled") << garbled << true;
}

void TestStore::unusableFileFails()
{
    QFETCH(QByteArray, workingBytes);
    QFETCH(bool, withTemplate);
    // The template is left out only for the row with neither file, so opening cannot fall back to
    // a copy there.
    TempAppDir dir(withTemplate);
    MockClock clock;
    if (!workingBytes.isEmpty())
        QVERIFY(writeAll(dir.file(QStringLiteral("win.mdb")), workingBytes));

    Store store;
    // Opening must fail and leave the Store closed instead of half open.
    QVERIFY(!store.OpenDatabase());
    QVERIFY(!store.isOpen());
    // A failed open neither creates a working file nor changes the bytes of an existing one.
    if (workingBytes.isEmpty())
        QVERIFY(!QFile::exists(dir.file(QStringLiteral("win.mdb"))));
    else
        QCOMPARE(readAll(dir.file(QStringLiteral("win.mdb"))), workingBytes);
    // Every probe failed; within one second they leave the last statement of the upgrade.
    QCOMPARE(logFiles(dir), QStringList(QStringLiteral("20270105090703.txt")));
    // The last upgrade statement is the one left, so every step was attempted against the unusable
    // file.
    QCOMPARE(readAll(dir.file(QStringLiteral("ERRSQL/20270105090703.txt"))),
        QByteArray("update w_rundetail set absent=0\r\n"));
}

void TestStore::failedStatementIsLogged()
{
    TempAppDir dir;
    // An explicit time, so the log name can be read off it: the digits of the clock to the second.
    MockClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 7, 3)));
    Store store;
    QVERIFY(store.OpenDatabase());
    QVERIFY(!QDir(dir.file(QStringLiteral("ERRSQL"))).exists());

    const QString sql = QStringLiteral("select 奖项 from w_nothing");
    // The column name is non-ASCII, to check how the log writes such text.
    QVERIFY(!store.RunSql(sql, false));
    QVERIFY(!store.qry().isValid());
    QCOMPARE(logFiles(dir), QStringList(QStringLiteral("20260105090703.txt")));
    // The log bytes are compared exactly, so this pins the encoding the log writes in.
    QCOMPARE(readAll(dir.file(QStringLiteral("ERRSQL/20260105090703.txt"))),
        QByteArray("select \xBD\xB1\xCF\xEE from w_nothing\r\n"));

    // A later failure in the same second replaces it; one in the next second adds a file.
    QVERIFY(!store.RunSql(QStringLiteral("update w_nothing set a=1"), true));
    QCOMPARE(
        readAll(dir.file(QStringLiteral("ERRSQL/20260105090703.txt"))), QByteArray("update w_nothing set a=1\r\n"));
    // One second later a new file is added and the first is kept.
    clock.advanceMs(1000);
    QVERIFY(!store.RunSql(QStringLiteral("delete from w_nothing"), true));
    QCOMPARE(logFiles(dir), QStringList({"20260105090703.txt", "20260105090704.txt"}));
}

void TestStore::successfulStatementWritesNothing()
{
    TempAppDir dir;
    Store store;
    QVERIFY(store.OpenDatabase());
    QVERIFY(store.RunSql(QStringLiteral("update w_bingo set speed=20 where id=1"), true));
    QVERIFY(store.RunSql(QStringLiteral("select speed from w_bingo where id=1"), false));
    QVERIFY(store.qry().isValid());
    // The field is looked up by a name in another case; QSqlRecord matches field names without
    // regard to case.
    QCOMPARE(store.qry().value(QStringLiteral("SPEED")).toInt(), 20);
    // A select that finds no row still succeeds and logs nothing; only qry() becomes invalid.
    QVERIFY(store.RunSql(QStringLiteral("select speed from w_bingo where id=99"), false));
    QVERIFY(!store.qry().isValid());
    QVERIFY(!QDir(dir.file(QStringLiteral("ERRSQL"))).exists());
}

void TestStore::nowText()
{
    MockClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 7, 3)));
    // The zero-padded month, day and time fields show NowText pads every field to two digits.
    QCOMPARE(NowText(), QStringLiteral("2026-01-05 09:07:03"));
    clock.set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    QCOMPARE(NowText(), QStringLiteral("2026-12-31 23:59:59"));
}

void TestStore::accessFileRecognised_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("access");
    // The same four-byte lead-in for every row; only the words that follow it decide the result.
    const QByteArray magic("\x00\x01\x00\x00", 4);
    // The Jet and ACE words both count as Access; 2000 filler bytes make the file longer than the
    // header.
    QTest::newRow("Access 97 to 2003") << magic + QByteArray("Standard Jet DB\x00", 16) + QByteArray(2000, '\x5a')
                                       << true;
    QTest::newRow("Access 2007 on") << magic + QByteArray("Standard ACE DB\x00", 16) + QByteArray(2000, '\x5a') << true;
    QTest::newRow("SQLite") << recordedWorkingFile(1) << false;
    // Same lead-in and length of words, but unknown words are rejected.
    QTest::newRow("other words") << magic + QByteArray("Standard XYZ DB\x00", 16) << false;
    // A header cut off before its words ends is not Access.
    QTest::newRow("cut short") << magic + QByteArray("Standard Jet", 12) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestStore::accessFileRecognised()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, access);
    // No template is needed; only the bytes written as the working file are examined.
    TempAppDir dir(false);
    QVERIFY(writeAll(dir.file(QStringLiteral("win.mdb")), bytes));
    QCOMPARE(Store::isAccessFile(Store::workingFile()), access);
}

void TestStore::accessFileSetAside()
{
    TempAppDir dir;
    // An Access-looking header followed by 4096 filler bytes.
    const QByteArray old = QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4096, '\x01');
    QVERIFY(writeAll(dir.file(QStringLiteral("win.mdb")), old));
    // An earlier set-aside file already takes the plain name, so the next one gets the number 2.
    QVERIFY(writeAll(dir.file(QStringLiteral("win-旧版.mdb")), "set aside before"));
    QString error;
    const QString moved = Store::setAsideWorkingFile(&error);
    QCOMPARE(moved, dir.file(QStringLiteral("win-旧版2.mdb")));
    QVERIFY(error.isEmpty());
    // Kept whole, and the earlier one untouched; the next opening starts from the template.
    QCOMPARE(readAll(moved), old);
    QCOMPARE(readAll(dir.file(QStringLiteral("win-旧版.mdb"))), QByteArray("set aside before"));
    // After the move there is no working file, so the next OpenDatabase starts again from the
    // template.
    QVERIFY(!QFileInfo::exists(Store::workingFile()));
    Store store;
    QVERIFY(store.OpenDatabase());

    // Nothing to move: said, and nothing else changes.
    store.close();
    QVERIFY(QFile::remove(Store::workingFile()));
    // An empty result means nothing was moved; the error names the missing working file.
    QVERIFY(Store::setAsideWorkingFile(&error).isEmpty());
    QVERIFY(error.contains(QStringLiteral("win.mdb")));
}

// Runs with a core application and no GUI.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
