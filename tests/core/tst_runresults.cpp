/*
 * Tests how runs of an activity are listed, how a run's winners become result rows, and how a run
 * is deleted, each against a fresh database opened inside a temporary app folder. Every test
 * builds its own runs with insertRun and records winners through the record helper in drawing
 * order. It then calls RunResults and checks either the returned rows, flattened to "class|person"
 * strings, or the tables themselves. The deletion tests look at w_run, w_rundetail and the runid
 * of w_bingo row 1, which marks the open run.
 */
#include "RunRows.h"
#include "TestSupport.h"
#include "draw/DrawTexts.h"
#include "results/RunResults.h"
#include "store/Store.h"

#include <QDir>
#include <QtTest>

using namespace ld;
using namespace ld::test;

namespace {

// "classid|classname|person" in drawing order, "|absent" after a winner who gave up the prize.
void record(Store &store, int runId, const QStringList &winners)
{
    for (const QString &w : winners) {
        // "0||" splits into three fields, "0", "" and "", so an empty class name and an empty
        // person are recorded as they are.
        const QStringList f = w.split(QLatin1Char('|'));
        QVERIFY(insertWinner(store.database(), runId, f.at(0).toInt(), f.at(1), f.at(2)));
        // A fourth field marks the row just inserted, taken as the one with the highest id, so
        // winners must be recorded one at a time in this order.
        if (f.size() > 3)
            QVERIFY(exec(store.database(),
                QStringLiteral("update w_rundetail set absent=1 where id=%1")
                    .arg(queryInt(store.database(), QStringLiteral("select max(id) from w_rundetail")))));
    }
}

// Each row becomes its class cell, a '|', then the person text; the expected lists show the class
// cell as a space plus the name on the first row of a stretch and empty on the rest.
QStringList flatten(const QList<ResultRow> &rows)
{
    QStringList out;
    for (const ResultRow &r : rows)
        out << r.classCell + QLatin1Char('|') + r.personText();
    return out;
}

} // namespace

class TestRunResults : public QObject
{
    Q_OBJECT

private slots:
    void runsOfActivityNewestFirst();
    void winnerRows_data();
    void winnerRows();
    void deleteRun_data();
    void deleteRun();
    void failedDeleteKeepsEverything();
};

void TestRunResults::runsOfActivityNewestFirst()
{
    TempAppDir dir;
    Store store;
    QVERIFY(store.OpenDatabase());
    const int a = insertRun(store.database(), 1, QStringLiteral("2027-01-05 09:07:03"));
    insertRun(store.database(), 2, QStringLiteral("2027-01-05 10:00:00"));
    const int b = insertRun(store.database(), 1, QStringLiteral("2027-01-06 20:15:41"), 1, 3);

    // Only the two runs of activity 1 come back, the later drawing time first, each labelled with
    // its time.
    const QList<RunEntry> runs = RunResults::listRuns(store, 1);
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs.at(0).id, b);
    QCOMPARE(runs.at(0).text, QStringLiteral("开奖时间:2027-01-06 20:15:41"));
    QCOMPARE(runs.at(1).id, a);
    QCOMPARE(runs.at(1).text, QStringLiteral("开奖时间:2027-01-05 09:07:03"));
    // An activity without runs gives an empty list.
    QVERIFY(RunResults::listRuns(store, 3).isEmpty());
}

void TestRunResults::winnerRows_data()
{
    QTest::addColumn<QStringList>("drawn");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no winners") << QStringList() << QStringList();
    // Rows come out in reverse drawing order: c2 was drawn last and is first, a1 was drawn first
    // and is last.
    QTest::newRow("three classes of two, lowest class first")
        << QStringList{"2|三等奖|D:\\p\\a1.jpg", "2|三等奖|D:\\p\\a2.jpg", "1|二等奖|D:\\p\\b1.jpg",
               "1|二等奖|D:\\p\\b2.jpg", "0|一等奖|D:\\p\\c1.jpg", "0|一等奖|D:\\p\\c2.jpg"}
        << QStringList{" 一等奖|D:\\p\\c2.jpg", "|D:\\p\\c1.jpg", " 二等奖|D:\\p\\b2.jpg", "|D:\\p\\b1.jpg",
               " 三等奖|D:\\p\\a2.jpg", "|D:\\p\\a1.jpg"};
    // A class taken up again after another one (its count was raised) is a stretch of its own.
    QTest::newRow("two stretches of one class") << QStringList{"1|二等奖|x1", "1|二等奖|x2", "0|一等奖|y1",
        "1|二等奖|x3"} << QStringList{" 二等奖|x3", " 一等奖|y1", " 二等奖|x2", "|x1"};
    // An absent winner keeps the place and is marked; the replacement follows in drawing order.
    QTest::newRow("an absent winner and the replacement")
        << QStringList{"1|二等奖|D:\\p\\b1.jpg", "1|二等奖|D:\\p\\b2.jpg|absent", "1|二等奖|D:\\p\\b3.jpg",
               "0|一等奖|D:\\p\\c1.jpg|absent", "0|一等奖|D:\\p\\c2.jpg"}
        << QStringList{" 一等奖|D:\\p\\c2.jpg", "|D:\\p\\c1.jpg" + DrawTexts::absentMark(), " 二等奖|D:\\p\\b3.jpg",
               "|D:\\p\\b2.jpg" + DrawTexts::absentMark(), "|D:\\p\\b1.jpg"};
    // An empty class name still starts its stretch with the space, and an empty person gives an
    // empty text.
    QTest::newRow("empty winner and class name kept as recorded")
        << QStringList{"0||", "0||z"} << QStringList{" |z", "|"};
}

void TestRunResults::winnerRows()
{
    QFETCH(QStringList, drawn);
    QFETCH(QStringList, expected);
    TempAppDir dir;
    Store store;
    QVERIFY(store.OpenDatabase());
    // Winners of another run are recorded before and after this run's, so winnerRows must pick
    // rows by run id and not by neighbouring ids.
    const int other = insertRun(store.database(), 1, QStringLiteral("2027-01-05 09:00:00"));
    const int run = insertRun(store.database(), 1, QStringLiteral("2027-01-05 10:00:00"));
    record(store, other, {QStringLiteral("0|一等奖|someone else")});
    record(store, run, drawn);
    record(store, other, {QStringLiteral("0|一等奖|someone else again")});

    QCOMPARE(flatten(RunResults::winnerRows(store, run)), expected);
}

void TestRunResults::deleteRun_data()
{
    QTest::addColumn<bool>("deleteOpenRun");
    QTest::newRow("the open run") << true;
    QTest::newRow("a finished run") << false;
}

void TestRunResults::deleteRun()
{
    QFETCH(bool, deleteOpenRun);
    TempAppDir dir;
    Store store;
    QVERIFY(store.OpenDatabase());
    const QSqlDatabase db = store.database();
    const int finished = insertRun(db, 1, QStringLiteral("2027-01-05 09:00:00"));
    const int open = insertRun(db, 1, QStringLiteral("2027-01-05 10:00:00"), 1, 1);
    record(store, finished, {QStringLiteral("1|二等奖|f1"), QStringLiteral("0|一等奖|f2")});
    record(store, open, {QStringLiteral("2|三等奖|o1"), QStringLiteral("1|二等奖|o2")});
    // Pointing w_bingo row 1 at this run is what makes it the open run.
    QVERIFY(exec(db, QStringLiteral("update w_bingo set runid=%1 where id=1").arg(open)));

    const int victim = deleteOpenRun ? open : finished;
    const int kept = deleteOpenRun ? finished : open;
    const RunResults::DeleteResult result = RunResults::deleteRun(store, 1, victim);

    QVERIFY(result.ok);
    QCOMPARE(result.endedOpenRun, deleteOpenRun);
    // Deleting the open run sets the pointer to -1; deleting the finished run leaves it on the
    // open one.
    QCOMPARE(queryInt(db, QStringLiteral("select runid from w_bingo where id=1")), deleteOpenRun ? -1 : open);
    QCOMPARE(queryInt(db, QStringLiteral("select count(*) from w_run where id=%1").arg(victim)), 0);
    QCOMPARE(queryInt(db, QStringLiteral("select count(*) from w_rundetail where runid=%1").arg(victim)), 0);
    // The kept run and both of its winners stay.
    QCOMPARE(queryInt(db, QStringLiteral("select count(*) from w_run where id=%1").arg(kept)), 1);
    QCOMPARE(queryInt(db, QStringLiteral("select count(*) from w_rundetail where runid=%1").arg(kept)), 2);
}

void TestRunResults::failedDeleteKeepsEverything()
{
    TempAppDir dir;
    Store store;
    QVERIFY(store.OpenDatabase());
    const QSqlDatabase db = store.database();
    const int run = insertRun(db, 1, QStringLiteral("2027-01-05 10:00:00"), 0, 1);
    record(store, run, {QStringLiteral("0|一等奖|w1"), QStringLiteral("0|一等奖|w2")});
    QVERIFY(exec(db, QStringLiteral("update w_bingo set runid=%1 where id=1").arg(run)));
    // The winners can go, the run row cannot: nothing at all may go then.
    QVERIFY(exec(db, QStringLiteral("alter table w_run rename to w_run_locked")));

    const RunResults::DeleteResult result = RunResults::deleteRun(store, 1, run);

    QVERIFY(!result.ok);
    QVERIFY(!result.endedOpenRun);
    // Both winners are still there and w_bingo still points to the run, so the deletion is all or
    // nothing.
    QCOMPARE(queryInt(db, QStringLiteral("select count(*) from w_rundetail where runid=%1").arg(run)), 2);
    QCOMPARE(queryInt(db, QStringLiteral("select runid from w_bingo where id=1")), run);
    // The failed statement leaves at least one file in the ERRSQL folder of the app directory.
    QVERIFY(!QDir(dir.file(QStringLiteral("ERRSQL"))).entryList(QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(TestRunResults)
#include "tst_runresults.moc"
