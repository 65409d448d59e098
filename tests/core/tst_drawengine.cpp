/*
 * Tests DrawEngine, which runs an activity's prize draw. It opens or resumes a run and turns Start
 * and Stop presses into rolling screens and recorded winners. It moves through the prize classes
 * from the last in the list up to the first, skipping classes with no winners, and redraws a
 * winner marked absent. The Draw helper drives it on a real store with a seeded 64-bit Mersenne
 * Twister and a mock clock. It copies each result's run state into `run`, as the main window keeps
 * it, so the next open() resumes from there. The direct engine calls show the order needed:
 * press(), start() or stop(), then finishStop() or finishRedraw() before presses count again.
 */
#include "EngineDriver.h"
#include "RunRows.h"
#include "TestSupport.h"
#include "draw/DrawEngine.h"
#include "draw/DrawTexts.h"
#include "draw/RandomSource.h"
#include "platform/Clock.h"
#include "store/Store.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

using namespace ld;
using namespace ld::test;

namespace {

QString photo(int p)
{
    // Candidate p's path, zero-padded to three digits: photo(7) is C:\photos\p007.jpg. The folder
    // matches Draw's photo folder, so preset files can name a candidate either by full path or by
    // its short name p007.
    return QStringLiteral("C:\\photos\\p%1.jpg").arg(p, 3, 10, QLatin1Char('0'));
}

// Entry p of the list is photo(p), so a winner's person line number is also its index here, and
// tests can check stored paths with photo().
QStringList photos(int n)
{
    QStringList list;
    for (int p = 0; p < n; ++p)
        list << photo(p);
    return list;
}

QSet<int> setOf(const QVector<int> &v)
{
    return QSet<int>(v.begin(), v.end());
}

/// One activity's draw on a real store, driven the way the window drives it: presses with the
/// 1000 ms gap on a test clock, the run state mirrored as the main window holds it.
struct Draw
{
    // The store opens without a check on the result. The photo folder is set before the engine is
    // made, and the engine is given the store and the seeded random source.
    explicit Draw(quint64 seed = 1)
        : random(seed)
    {
        store.OpenDatabase();
        settings.photoFolder = QStringLiteral("C:\\photos\\");
        engine = std::make_unique<DrawEngine>(store, random);
    }

    /// Opens the draw window again: the same engine, as the window keeps it.
    SetupResult open()
    {
        // The engine gets the run state that the last result left in `run`, as the window passes
        // its own.
        SetupResult r = engine->open(settings, candidates, run);
        run = r.runState;
        return r;
    }

    StartResult start()
    {
        // pressStart returns no result when the press does not lead to a start. A default
        // StartResult comes back then, and `run` is left as it was.
        const std::optional<StartResult> r = pressStart(*engine, clock);
        if (!r)
            return StartResult();
        run = r->runState;
        return *r;
    }

    /// Rolls `ticks` ticks after a Start, then stops; `lastTick` gets the screen at the stop.
    StopResult stop(QVector<int> *lastTick = nullptr, int ticks = 3)
    {
        const std::optional<StopResult> r = pressStop(*engine, clock, ticks, lastTick);
        if (!r)
            return StopResult();
        run = r->runState;
        return *r;
    }

    StopResult startAndStop(QVector<int> *lastTick = nullptr)
    {
        // Nothing is stopped when the Start did not roll, for example at the end of the run or
        // with nobody left.
        if (!start().rolling)
            return StopResult();
        return stop(lastTick);
    }

    CloseResult close()
    {
        CloseResult r = engine->close();
        run = r.runState;
        return r;
    }

    // A failing query gives an empty list, so a compare against expected rows fails instead of
    // reading rows that are not there.
    QList<QVariantList> rows(const QString &sql)
    {
        QList<QVariantList> out;
        QSqlQuery q(store.database());
        if (!q.exec(sql))
            return out;
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            out << row;
        }
        return out;
    }
    QVariant value(const QString &sql) { return scalar(store.database(), sql); }
    bool exec(const QString &sql) { return ld::test::exec(store.database(), sql); }
    QVector<int> winnersOfRun(int runId)
    {
        return intColumn(store.database(),
            QStringLiteral("select personline from w_rundetail where runid=%1 order by id").arg(runId));
    }

    QVector<int> absentOfRun(int runId)
    {
        return intColumn(store.database(),
            QStringLiteral("select personline from w_rundetail where runid=%1 and absent=1 order by id").arg(runId));
    }
    /// Rows of the run as "classid|personline|absent", in order.
    QStringList detail(int runId)
    {
        QStringList out;
        for (const QVariantList &r :
            rows(QStringLiteral("select classid,personline,absent from w_rundetail where runid=%1 order by id")
                     .arg(runId)))
            out << QStringLiteral("%1|%2|%3").arg(r.at(0).toInt()).arg(r.at(1).toInt()).arg(r.at(2).toInt());
        return out;
    }

    // Members are built in this order, so the temporary folder exists before the store. The
    // engine, which uses the store and the random source, is destroyed before both.
    TempAppDir dir;
    MockClock clock;
    Store store;
    Mt64Random random;
    std::unique_ptr<DrawEngine> engine;
    DrawSettings settings;
    QStringList candidates;
    RunState run;
};

} // namespace

class TestDrawEngine : public QObject
{
    Q_OBJECT

private slots:
    void newRunIsRecorded();
    void stopsOfAClass_data();
    void stopsOfAClass();
    void exactWinnersForASeed();
    void classProgressionAndEndOfRun();
    void runStateBeyondTheClassList();
    void closingAtOnceDeletesTheRun_data();
    void closingAtOnceDeletesTheRun();
    void resumeAfterClosingMidClass();
    void repairGoesBackToARaisedClass_data();
    void repairGoesBackToARaisedClass();
    void pressGapBusyAndEscape();
    void presetWinnersFirst_data();
    void presetWinnersFirst();
    void presetsOfOtherClassesNeverDrawnAtRandom();
    void repeatWinners_data();
    void repeatWinners();
    void shortOfCandidates();
    void failedRecordingWritesNothing_data();
    void failedRecordingWritesNothing();
    void redrawAbsentWinner_data();
    void redrawAbsentWinner();
    void redrawTakesClassPresetsFirst();
    void redrawRefusedWhenNobodyIsLeft();
    void redrawOfferKeepsTheDrawBusy();
    void redrawRefusals();
    void failedRedrawStoresNothing();
    void resumeAfterRedraw();
    void repairCountsTheSlotOnce();
};

void TestDrawEngine::newRunIsRecorded()
{
    Draw d;
    d.candidates = photos(10);
    d.settings.classes = {prizeClass("一等奖", 1, 1), prizeClass("二等奖", 2, 2), prizeClass("三等奖", 3, 3)};
    const SetupResult r = d.open();
    QVERIFY(r.error.isEmpty());
    // The first class drawn is the last in the list: index 2 of three.
    QCOMPARE(r.runState.curClass, 2);
    QCOMPARE(r.runState.curBingoNum, 0);
    QVERIFY(r.listLines.isEmpty());
    QCOMPARE(r.classView.kind, ClassView::Shown);
    QCOMPARE(r.classView.name, QStringLiteral("三等奖"));
    QVERIFY(!r.classView.addHeading);
    QCOMPARE(r.classView.screenCount, 3);
    QCOMPARE(d.engine->pressState(), PressState::Idle);

    const int runId = d.engine->currentRunId();
    // btime is the mock clock's time, so the run's time comes from the injected clock. The run
    // belongs to activity 1 and starts at class 2 with none drawn.
    QCOMPARE(d.rows(QStringLiteral("select bingoid,btime,curclass,curbingonum from w_run where id=%1").arg(runId)),
        QList<QVariantList>({{1, QStringLiteral("2027-01-05 09:07:03"), 2, 0}}));
    // The activity's row points at the new run.
    QCOMPARE(d.value(QStringLiteral("select runid from w_bingo where id=1")).toInt(), runId);
}

void TestDrawEngine::stopsOfAClass_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("perStop");
    QTest::addColumn<QList<int>>("stops");
    // Twelve winners at five per stop take three stops: 5, 5, and the 2 left.
    QTest::newRow("12 at 5 per stop") << 12 << 5 << QList<int>({5, 5, 2});
    QTest::newRow("3 at 5 per stop") << 3 << 5 << QList<int>({3});
    QTest::newRow("4 at 2 per stop") << 4 << 2 << QList<int>({2, 2});
    QTest::newRow("1 at 1 per stop") << 1 << 1 << QList<int>({1});
}

void TestDrawEngine::stopsOfAClass()
{
    QFETCH(int, total);
    QFETCH(int, perStop);
    QFETCH(QList<int>, stops);
    Draw d;
    d.candidates = photos(30);
    d.settings.classes = {prizeClass("二等奖", total, perStop)};
    d.open();
    const int runId = d.engine->currentRunId();

    int drawn = 0;
    for (int size : stops) {
        const StartResult s = d.start();
        QVERIFY(s.rolling);
        QCOMPARE(s.screenCount, size);
        QVector<int> screen;
        const StopResult r = d.stop(&screen);
        QVERIFY(r.recorded);
        QVERIFY(!r.redrawn);
        QVERIFY(r.message.isEmpty());
        // Without preset winners the winners are the cells as the rolling left them, in cell order.
        QCOMPARE(screen.size(), size);
        QCOMPARE(r.winners, screen);
        drawn += size;
        // Reads the last `size` detail rows newest first, so row i belongs to screen cell
        // size-1-i. With size 2, row 0 is cell 1. classid is 0, the only class.
        const QList<QVariantList> last = d.rows(QStringLiteral("select classid,classname,bingoperson,personline from "
                                                               "w_rundetail where runid=%1 order by id desc limit %2")
                                                    .arg(runId)
                                                    .arg(size));
        for (int i = 0; i < size; ++i) {
            const int p = screen.at(size - 1 - i);
            QCOMPARE(last.at(i), QVariantList({0, QStringLiteral("二等奖"), photo(p), p}));
        }
        // The count grows by each stop's size in the result, in the state line and in the stored
        // run.
        QCOMPARE(r.runState.curBingoNum, drawn);
        QCOMPARE(r.stateLine, DrawTexts::stateRunning(QStringLiteral("二等奖"), drawn));
        QCOMPARE(d.value(QStringLiteral("select curbingonum from w_run where id=%1").arg(runId)).toInt(), drawn);
    }
    // The class is done: the next Start ends the run of this single class.
    const StartResult end = d.start();
    QVERIFY(!end.rolling);
    QCOMPARE(end.classView.kind, ClassView::Ended);
    // Every winner of the class is a different candidate.
    QCOMPARE(setOf(d.winnersOfRun(runId)).size(), total);
}

void TestDrawEngine::exactWinnersForASeed()
{
    QVector<int> first;
    for (int round = 0; round < 2; ++round) {
        // A fresh Draw is made each round, so only the seed ties the two results together.
        Draw d(20270105);
        d.candidates = photos(50);
        d.settings.classes = {prizeClass("一等奖", 4, 4)};
        d.open();
        const StopResult r = d.startAndStop();
        QVERIFY(r.recorded);
        QCOMPARE(d.winnersOfRun(d.engine->currentRunId()), r.winners);
        if (round == 0)
            first = r.winners;
        else
            QCOMPARE(r.winners, first);
    }
    // The 64-bit Mersenne Twister is the same on every platform, and so are the winners of a seed.
    QCOMPARE(first, QVector<int>({33, 26, 49, 4}));
}

void TestDrawEngine::classProgressionAndEndOfRun()
{
    Draw d;
    d.candidates = photos(10);
    // Two classes have no winners. The run starts below the list at 3, and each Start passes over
    // the empty classes.
    d.settings.classes
        = {prizeClass("特等奖", 1, 1), prizeClass("加奖", 0, 1), prizeClass("一等奖", 2, 2), prizeClass("预留", 0, 1)};
    const SetupResult setup = d.open();
    // A class without winners at the bottom is passed over: the next class is shown at once,
    // and the first Start moves to it.
    QCOMPARE(setup.runState.curClass, 3);
    QCOMPARE(setup.classView.name, QStringLiteral("一等奖"));

    StartResult s = d.start();
    QVERIFY(s.rolling);
    // The first Start moves the run to class 2 and adds its heading to the list.
    QCOMPARE(s.classView.index, 2);
    QVERIFY(s.classView.addHeading);
    QCOMPARE(s.classView.stateLine, DrawTexts::stateRunning(QStringLiteral("一等奖"), 0));
    QVERIFY(d.stop().recorded);

    // After 一等奖's two winners, the Start skips 加奖 with none and goes to class 0.
    s = d.start();
    QVERIFY(s.rolling);
    QCOMPARE(s.classView.index, 0);
    QCOMPARE(s.classView.name, QStringLiteral("特等奖"));
    QCOMPARE(d.run.curClass, 0);
    QCOMPARE(d.run.curBingoNum, 0);
    QVERIFY(d.stop().recorded);

    const int runId = d.engine->currentRunId();
    // With the top class done, the next Start ends the run: the state becomes -1/0 in memory and
    // in w_run, and the activity no longer points at the run.
    s = d.start();
    QVERIFY(!s.rolling);
    QCOMPARE(s.classView.kind, ClassView::Ended);
    QCOMPARE(s.classView.stateLine, DrawTexts::stateEnded());
    QCOMPARE(s.classView.mainStartCaption, DrawTexts::mainStartCaption());
    QCOMPARE(d.run.curClass, -1);
    QCOMPARE(d.run.curBingoNum, 0);
    QCOMPARE(d.engine->pressState(), PressState::Idle);
    QCOMPARE(d.rows(QStringLiteral("select curclass,curbingonum from w_run where id=%1").arg(runId)),
        QList<QVariantList>({{-1, 0}}));
    QCOMPARE(d.value(QStringLiteral("select runid from w_bingo where id=1")).toInt(), -1);
    // The detail rows keep the draw order and each winner's class.
    QCOMPARE(d.rows(QStringLiteral("select classid,classname from w_rundetail where runid=%1 order by id").arg(runId)),
        QList<QVariantList>(
            {{2, QStringLiteral("一等奖")}, {2, QStringLiteral("一等奖")}, {0, QStringLiteral("特等奖")}}));

    // After the end a press only keeps the timer off; closing keeps the finished run.
    d.clock.advanceMs(1500);
    QCOMPARE(d.engine->press(), PressAction::RunOver);
    const CloseResult c = d.close();
    QVERIFY(c.closed);
    QVERIFY(!c.runDeleted);
    QCOMPARE(d.value(QStringLiteral("select count(*) from w_run where id=%1").arg(runId)).toInt(), 1);
}

void TestDrawEngine::runStateBeyondTheClassList()
{
    Draw d;
    d.candidates = photos(10);
    d.settings.classes = {prizeClass("一等奖", 1, 1)};
    // A stored run stands at class 4 while the activity has only one class.
    QVERIFY(d.exec(
        QStringLiteral("insert into w_run(bingoid,btime,curclass,curbingonum) values(1,'2026-12-31 20:00:00',4,0)")));
    d.run = RunState{4, 0};
    const SetupResult r = d.open();
    // Open leaves the class view alone, and a Start refuses without writing any winner.
    QCOMPARE(r.classView.kind, ClassView::Unchanged);
    QVERIFY(!d.start().rolling);
    QCOMPARE(d.engine->pressState(), PressState::Idle);
    QCOMPARE(d.value(QStringLiteral("select count(*) from w_rundetail")).toInt(), 0);
}

void TestDrawEngine::closingAtOnceDeletesTheRun_data()
{
    QTest::addColumn<int>("lowestTotal");
    QTest::newRow("lowest class has winners") << 3;
    QTest::newRow("lowest class has none") << 0;
}

void TestDrawEngine::closingAtOnceDeletesTheRun()
{
    QFETCH(int, lowestTotal);
    Draw d;
    d.candidates = photos(10);
    // Whether the lowest class has winners or none, closing before any stop removes the run.
    d.settings.classes = {prizeClass("一等奖", 1, 1), prizeClass("二等奖", lowestTotal, 1)};
    d.open();
    const int runId = d.engine->currentRunId();
    QVERIFY(runId > 0);

    const CloseResult c = d.close();
    QVERIFY(c.closed);
    QVERIFY(c.runDeleted);
    // The state line after the close says no draw has started.
    QCOMPARE(c.stateLine, QStringLiteral("当前尚未开始抽奖"));
    QCOMPARE(d.run.curClass, -1);
    QCOMPARE(d.run.curBingoNum, 0);
    QCOMPARE(d.value(QStringLiteral("select count(*) from w_run where id=%1").arg(runId)).toInt(), 0);
    QCOMPARE(d.value(QStringLiteral("select runid from w_bingo where id=1")).toInt(), -1);
}

void TestDrawEngine::resumeAfterClosingMidClass()
{
    Draw d;
    d.candidates = photos(16);
    // Sixteen candidates cover the 2 + 12 winners with none left over for repeats.
    d.settings.classes = {prizeClass("一等奖", 2, 2), prizeClass("二等奖", 12, 5)};
    d.open();
    const int runId = d.engine->currentRunId();
    const StopResult first = d.startAndStop();
    QVERIFY(first.recorded);
    const CloseResult c = d.close();
    QVERIFY(c.closed && !c.runDeleted);
    QCOMPARE(c.classView.kind, ClassView::Unchanged); // the class is under way
    QCOMPARE(d.run.curClass, 1);
    // Five of the twelve have been drawn when the window closes.
    QCOMPARE(d.run.curBingoNum, 5);

    // Reopening resumes the same run rather than starting a new one.
    const SetupResult again = d.open();
    QCOMPARE(d.engine->currentRunId(), runId);
    QCOMPARE(again.runState.curClass, 1);
    QCOMPARE(again.runState.curBingoNum, 5);
    QCOMPARE(again.classView.name, QStringLiteral("二等奖"));
    QCOMPARE(again.classView.curBingoNum, 5);
    // The list shows the class heading, then the paths of the winners drawn so far.
    QStringList list = {QStringLiteral("二等奖")};
    for (int p : first.winners)
        list << photo(p);
    QCOMPARE(again.listLines, list);

    // The class goes on with its count; nobody wins twice.
    QCOMPARE(d.startAndStop().winners.size(), 5);
    // Of the twelve, 5 + 5 are drawn, and the last stop takes the 2 left.
    QCOMPARE(d.startAndStop().winners.size(), 2);
    const CloseResult done = d.close(); // the finished class gives way to the next one
    QCOMPARE(done.classView.name, QStringLiteral("一等奖"));
    QCOMPARE(d.run.curClass, 0);

    const SetupResult third = d.open();
    // Thirteen lines: the heading and twelve winners.
    QCOMPARE(third.listLines.size(), 13); // the heading and twelve winners
    QCOMPARE(third.classView.name, QStringLiteral("一等奖"));
    QCOMPARE(d.startAndStop().winners.size(), 2);
    const QVector<int> all = d.winnersOfRun(runId);
    // 12 + 2 winners, all different.
    QCOMPARE(all.size(), 14);
    QCOMPARE(setOf(all).size(), 14);
}

void TestDrawEngine::repairGoesBackToARaisedClass_data()
{
    QTest::addColumn<int>("raisedTo");
    QTest::addColumn<int>("curClass");
    QTest::addColumn<int>("curBingoNum");
    // Raised from 2 to 3: the run goes back to class 1 with its 2 counted. Left at 2: the run
    // stays at class 0 with 0.
    QTest::newRow("raised: back to it with its count") << 3 << 1 << 2;
    QTest::newRow("unchanged: stays") << 2 << 0 << 0;
}

void TestDrawEngine::repairGoesBackToARaisedClass()
{
    QFETCH(int, raisedTo);
    Draw d;
    // A finished run of the activity, which must keep its counters.
    QVERIFY(d.exec(
        QStringLiteral("insert into w_run(bingoid,btime,curclass,curbingonum) values(1,'2026-12-31 20:00:00',-1,0)")));
    const int finished = d.value(QStringLiteral("select max(id) from w_run")).toInt();

    d.candidates = photos(10);
    d.settings.classes = {prizeClass("一等奖", 1, 1), prizeClass("二等奖", 2, 2)};
    d.open();
    const int runId = d.engine->currentRunId();
    QVERIFY(d.startAndStop().recorded);
    d.close(); // closing moves on to the next class
    QCOMPARE(d.run.curClass, 0);
    QCOMPARE(d.run.curBingoNum, 0);

    // The class total is raised after the class has finished; open() repairs the run state from
    // the stored winners.
    d.settings.classes[1].rec.TotalNum = raisedTo;
    const SetupResult r = d.open();
    QTEST(r.runState.curClass, "curClass");
    QTEST(r.runState.curBingoNum, "curBingoNum");
    QCOMPARE(d.rows(QStringLiteral("select curclass,curbingonum from w_run where id=%1").arg(runId)),
        QList<QVariantList>({{r.runState.curClass, r.runState.curBingoNum}}));
    // The finished run of the same activity keeps -1/0.
    QCOMPARE(d.rows(QStringLiteral("select curclass,curbingonum from w_run where id=%1").arg(finished)),
        QList<QVariantList>({{-1, 0}}));
    if (raisedTo == 3) {
        QCOMPARE(r.classView.name, QStringLiteral("二等奖"));
        const StartResult s = d.start();
        // One cell for the one winner still due: 3 - 2.
        QCOMPARE(s.screenCount, 1);
        QVERIFY(d.stop().recorded);
        // Class 1 ends with three winners, the two before plus the new one.
        QCOMPARE(
            d.value(QStringLiteral("select count(*) from w_rundetail where runid=%1 and classid=1").arg(runId)).toInt(),
            3);
    }
}

void TestDrawEngine::pressGapBusyAndEscape()
{
    Draw d;
    d.candidates = photos(10);
    d.settings.classes = {prizeClass("一等奖", 4, 2)};
    d.open();
    DrawEngine &e = *d.engine;

    // The first press counts at once.
    QCOMPARE(e.press(), PressAction::Start);
    QVERIFY(e.start().rolling);
    QVERIFY(e.tick().rolling);
    // Closing while rolling is refused with the message to stop first.
    QCOMPARE(e.close().refusal, QStringLiteral("抽奖进行中，请先停止抽奖"));

    // 600 + 400 ms is exactly 1000 ms and is ignored; only 1001 ms counts. The gap must be more
    // than 1000 ms after the last counted press.
    d.clock.advanceMs(600);
    QCOMPARE(e.press(), PressAction::Ignored);
    d.clock.advanceMs(400); // exactly 1000 ms after the counted press: still too soon
    QCOMPARE(e.press(), PressAction::Ignored);
    d.clock.advanceMs(1);
    QCOMPARE(e.press(), PressAction::Stop);
    const StopResult r = e.stop();
    QVERIFY(r.recorded);

    // Announcing: presses and ESC are turned away until the stop is over.
    QCOMPARE(e.pressState(), PressState::Busy);
    QVERIFY(!e.tick().rolling);
    d.clock.advanceMs(1500);
    QCOMPARE(e.press(), PressAction::Ignored);
    QVERIFY(!e.close().closed);
    // Ends the announcement, after which a press counts again once the gap has passed.
    e.finishStop();
    QCOMPARE(e.pressState(), PressState::Idle);
    d.clock.advanceMs(1500);
    QCOMPARE(e.press(), PressAction::Start);
    QVERIFY(e.close().closed);
}

void TestDrawEngine::presetWinnersFirst_data()
{
    QTest::addColumn<int>("perStop");
    QTest::newRow("5 per stop: all three and two by chance") << 5;
    QTest::newRow("2 per stop: two of three, then the third") << 2;
}

void TestDrawEngine::presetWinnersFirst()
{
    QFETCH(int, perStop);
    // The seed is perStop, so each row draws its own fixed sequence.
    Draw d(perStop);
    d.candidates = photos(20);
    // At five per stop there are three presets and two by chance, in one stop. At two per stop,
    // four winners take two stops.
    d.settings.classes = {prizeClass("一等奖", 1, 1), prizeClass("二等奖", perStop == 5 ? 5 : 4, perStop)};
    // The preset file lists winners by class section, naming each by short name or full path. p015
    // belongs to 一等奖.
    QVERIFY(
        writeAll(d.dir.file("bingo1.txt"), "[二等奖]\r\np003\r\nC:\\photos\\p007.jpg\r\np011\r\n[一等奖]\r\np015\r\n"));
    const SetupResult setup = d.open();
    QVERIFY(setup.presetMessages.isEmpty());
    // Only the current class's presets, as full paths, in file order.
    QCOMPARE(d.engine->classPresets(), QStringList({photo(3), photo(7), photo(11)}));

    const QSet<int> presets = {3, 7, 11};
    QSet<int> won;
    const StopResult first = d.startAndStop();
    QVERIFY(first.recorded);
    // A stop that uses presets reports the screen as redrawn.
    QVERIFY(first.redrawn);
    QCOMPARE(first.winners.size(), perStop);
    QCOMPARE(d.winnersOfRun(d.engine->currentRunId()), first.winners);
    const QSet<int> firstSet = setOf(first.winners);
    won = firstSet;
    if (perStop == 5) {
        // One stop of five takes all three presets.
        QVERIFY(firstSet.contains(presets));
    } else {
        QCOMPARE((firstSet & presets).size(), 2);
        // Reopening between the stops: the presets drawn already are no longer reserved for the class.
        d.close();
        d.open();
        // Reopened, the class is left with only the preset not drawn yet.
        QCOMPARE(d.engine->classPresets().size(), 1);
        const StopResult second = d.startAndStop();
        QVERIFY(second.recorded);
        const QSet<int> secondSet = setOf(second.winners);
        QVERIFY(secondSet.contains(presets - firstSet));
        won += secondSet;
    }
    QVERIFY(won.contains(presets));
    QVERIFY(!won.contains(15)); // another class's preset winner is never drawn by chance
    QCOMPARE(won.size(), perStop == 5 ? 5 : 4);

    // The top class then takes its own preset, 15.
    QVERIFY(d.start().rolling);
    const StopResult top = d.stop();
    QCOMPARE(top.winners, QVector<int>({15}));
    QCOMPARE(top.winnerPaths, QStringList({photo(15)}));
}

void TestDrawEngine::presetsOfOtherClassesNeverDrawnAtRandom()
{
    Draw d(3);
    d.candidates = photos(10);
    d.settings.classes = {prizeClass("一等奖", 2, 2), prizeClass("二等奖", 8, 4)};
    // The presets p000 and p001 belong to 一等奖, so 二等奖, drawn first, has none of its own.
    QVERIFY(writeAll(d.dir.file("bingo.txt"), "[一等奖]\r\np000\r\np001\r\n"));
    d.open();
    QVERIFY(d.engine->classPresets().isEmpty());

    QSet<int> second;
    for (int stop = 0; stop < 2; ++stop) {
        QVector<int> screen;
        QVERIFY(d.start().rolling);
        const StopResult r = d.stop(&screen);
        QVERIFY(r.recorded);
        QVERIFY(r.redrawn); // the screen is drawn anew even without presets of the class
        second += setOf(r.winners);
    }
    // Ten candidates minus the two reserved leave exactly the eight 二等奖 needs.
    QCOMPARE(second, QSet<int>({2, 3, 4, 5, 6, 7, 8, 9}));
    // The top class then gets its two presets.
    QCOMPARE(setOf(d.startAndStop().winners), QSet<int>({0, 1}));
}

void TestDrawEngine::repeatWinners_data()
{
    QTest::addColumn<bool>("allowRepeat");
    QTest::newRow("repeats not allowed") << false;
    QTest::newRow("repeats allowed") << true;
}

void TestDrawEngine::repeatWinners()
{
    QFETCH(bool, allowRepeat);
    Draw d(11);
    // Repeats off: 9 candidates for 3 + 6 winners, so all are used once. Repeats on: 4 candidates
    // for 3 + 14 = 17 winners, so some win twice.
    d.candidates = photos(allowRepeat ? 4 : 9);
    d.settings.allowRepeat = allowRepeat;
    d.settings.classes = {prizeClass("一等奖", 3, 3), prizeClass("二等奖", allowRepeat ? 14 : 6, 3)};
    d.open();
    QVector<int> all;
    for (;;) {
        const StartResult s = d.start();
        if (!s.rolling)
            break;
        // Whoever has won does not even roll by when repeats are off.
        for (int t = 0; t < 20; ++t) {
            const QVector<int> picks = d.engine->tick().picks;
            // Within one screen no candidate shows twice.
            QCOMPARE(setOf(picks).size(), picks.size());
            for (int p : picks)
                QVERIFY(allowRepeat || !all.contains(p));
        }
        const StopResult r = d.stop();
        QVERIFY(r.recorded);
        QCOMPARE(setOf(r.winners).size(), r.winners.size()); // never twice in one stop
        all += r.winners;
    }
    QCOMPARE(all.size(), allowRepeat ? 17 : 9);
    if (allowRepeat)
        QVERIFY(setOf(all).size() < all.size());
    else
        QCOMPARE(setOf(all).size(), 9);
}

void TestDrawEngine::shortOfCandidates()
{
    // More cells than candidates while repeats are allowed: the candidates there are.
    {
        Draw d;
        // Three candidates for five cells: the screen has three cells.
        d.candidates = photos(3);
        d.settings.allowRepeat = true;
        d.settings.classes = {prizeClass("一等奖", 5, 5)};
        d.open();
        QVERIFY(d.start().rolling);
        QVector<int> screen;
        const StopResult r = d.stop(&screen);
        QCOMPARE(screen.size(), 3);
        QVERIFY(r.recorded);
        QCOMPARE(setOf(r.winners), QSet<int>({0, 1, 2}));
        QCOMPARE(r.message, DrawTexts::shortOfCandidates(3, 5));
        // The class counts 3 of its 5 and stays open.
        QCOMPARE(r.runState.curBingoNum, 3);
    }
    // Everyone has won: a stop finds fewer winners and says so; then the start is refused.
    {
        Draw d;
        // Five candidates for 3 + 3 winners: the second stop finds only 2.
        d.candidates = photos(5);
        d.settings.classes = {prizeClass("一等奖", 3, 3), prizeClass("二等奖", 3, 3)};
        d.open();
        QCOMPARE(d.startAndStop().winners.size(), 3);
        const StopResult few = d.startAndStop();
        QCOMPARE(few.winners.size(), 2);
        QCOMPARE(few.message, DrawTexts::shortOfCandidates(2, 3));
        // Later starts are refused each time, and the run stays at class 0 with 2.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const StartResult refused = d.start();
            QVERIFY(!refused.rolling);
            QCOMPARE(refused.refusal, DrawTexts::nobodyLeft());
            QCOMPARE(d.engine->pressState(), PressState::Idle);
        }
        QCOMPARE(d.value(QStringLiteral("select count(*) from w_rundetail")).toInt(), 5);
        QCOMPARE(d.run.curClass, 0);
        QCOMPARE(d.run.curBingoNum, 2);
    }
    // The one left is the preset winner of a higher class: nobody is left for this one.
    {
        Draw d;
        QVERIFY(writeAll(d.dir.file(QStringLiteral("bingo1.txt")), "[一等奖]\r\np000\r\n"));
        // Three candidates, with p000 reserved for 一等奖: 二等奖 gets 1 and 2, and its Start finds only
        // the reserved one left.
        d.candidates = photos(3);
        d.settings.classes = {prizeClass("一等奖", 1, 1), prizeClass("二等奖", 3, 3)};
        d.open();
        QCOMPARE(setOf(d.startAndStop().winners), QSet<int>({1, 2}));
        const StartResult refused = d.start();
        QVERIFY(!refused.rolling);
        QCOMPARE(refused.refusal, DrawTexts::nobodyLeft());
        QVERIFY(!refused.classView.addHeading);
    }
}

void TestDrawEngine::failedRecordingWritesNothing_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("recoverable");
    // The trigger refuses the fourth detail row. The first stop writes two rows and the second
    // stop's first winner a third, so its second winner is refused.
    QTest::newRow("second winner refused")
        << "create trigger t before insert on w_rundetail when (select count(*) from w_rundetail) >= 3 "
           "begin select raise(abort, 'refused'); end"
        << true;
    // The first stop sets the count to 2; the second would set 4 and is refused.
    QTest::newRow("run counters refused")
        << "create trigger t before update on w_run when new.curbingonum > 2 begin select raise(abort, 'refused'); end"
        << true;
    // With the table dropped, nothing can be read back, so that row stops after the state checks.
    QTest::newRow("winners table gone") << "drop table w_rundetail" << false;
}

void TestDrawEngine::failedRecordingWritesNothing()
{
    QFETCH(QString, failure);
    QFETCH(bool, recoverable);
    Draw d(8);
    d.candidates = photos(10);
    d.settings.classes = {prizeClass("一等奖", 6, 2)};
    // Three presets for six winners at two per stop: the first stop takes two and leaves one.
    QVERIFY(writeAll(d.dir.file("bingo1.txt"), "[一等奖]\r\np005\r\np006\r\np007\r\n"));
    d.open();
    const int runId = d.engine->currentRunId();
    const StopResult ok = d.startAndStop();
    QVERIFY(ok.recorded);
    const QStringList presetsLeft = d.engine->classPresets();
    QCOMPARE(presetsLeft.size(), 1);

    QVERIFY(d.exec(failure));
    QVERIFY(d.start().rolling);
    const StopResult failed = d.stop();
    QVERIFY(!failed.recorded);
    QVERIFY(failed.error.startsWith(DrawTexts::recordFailed(QString())));
    QCOMPARE(d.engine->pressState(), PressState::Idle);
    // A failed stop counts nothing: the result, the engine, the stored run and the remaining
    // presets stay as after the first stop.
    QCOMPARE(failed.runState.curBingoNum, 2);
    QCOMPARE(d.engine->runState().curBingoNum, 2);
    QCOMPARE(d.engine->classPresets(), presetsLeft);
    QCOMPARE(d.value(QStringLiteral("select curbingonum from w_run where id=%1").arg(runId)).toInt(), 2);
    if (!recoverable)
        return;
    // The first stop's rows are the only rows, so the part of the failed stop that was written is
    // gone.
    QCOMPARE(d.winnersOfRun(runId), ok.winners);
    // Candidates of the failed stop are not kept as winners unless they won before.
    for (int p : failed.winners)
        QVERIFY(!d.engine->hasWon(p) || ok.winners.contains(p));

    // Once the database takes writes again the draw goes on where it was.
    QVERIFY(d.exec(QStringLiteral("drop trigger t")));
    const StopResult retry = d.startAndStop();
    QVERIFY(retry.recorded);
    // The retry records two more, reaching 4, and the third preset is among them.
    QCOMPARE(retry.runState.curBingoNum, 4);
    QVERIFY(setOf(ok.winners + retry.winners).contains({5, 6, 7}));
    QCOMPARE(d.winnersOfRun(runId), ok.winners + retry.winners);
}

void TestDrawEngine::redrawAbsentWinner_data()
{
    QTest::addColumn<bool>("allowRepeat");
    QTest::addColumn<int>("photoCount");
    // The lower class takes three winners, the higher one two; the second of those is absent.
    // With repeats off one candidate is left who has not won; with them on, only the three
    // winners of the lower class are off the screen.
    QTest::newRow("repeats off: the one who has not won") << false << 6;
    QTest::newRow("repeats on: a winner of the lower class") << true << 5;
}

void TestDrawEngine::redrawAbsentWinner()
{
    QFETCH(bool, allowRepeat);
    QFETCH(int, photoCount);
    Draw d(21);
    d.candidates = photos(photoCount);
    d.settings.allowRepeat = allowRepeat;
    d.settings.classes = {prizeClass("一等奖", 2, 2), prizeClass("二等奖", 3, 3)};
    d.open();
    const int runId = d.engine->currentRunId();
    const StopResult lower = d.startAndStop();
    QCOMPARE(lower.winners.size(), 3);
    QVERIFY(d.start().rolling);
    const StopResult higher = d.stop();
    QCOMPARE(higher.winners.size(), 2);
    if (!allowRepeat)
        QVERIFY(!setOf(higher.winners).intersects(setOf(lower.winners)));
    const QStringList rowsBefore = d.detail(runId);

    QSet<int> expected;
    for (int p = 0; p < photoCount; ++p) {
        if (!higher.winners.contains(p) && (allowRepeat || !lower.winners.contains(p)))
            expected << p;
    }
    // Repeats off: 6 - 3 - 2 = 1 candidate left. Repeats on: the 3 candidates not on the higher
    // class's screen.
    QCOMPARE(expected.size(), allowRepeat ? 3 : 1);

    const RedrawResult r = d.engine->redrawAbsent(1);
    QVERIFY2(r.redrawn, qPrintable(r.message));
    QCOMPARE(r.cell, 1);
    QCOMPARE(r.absentLine, higher.winners.at(1));
    QCOMPARE(r.absentPath, photo(r.absentLine));
    QVERIFY(expected.contains(r.replacement));
    QCOMPARE(r.replacementPath, photo(r.replacement));
    // The rolling for the redraw uses only candidates that may take the slot: not the absent
    // winner and not the other winner on screen.
    QVERIFY(r.rolled.contains(r.replacement));
    QVERIFY(!r.rolled.contains(r.absentLine));
    QVERIFY(!r.rolled.contains(higher.winners.at(0)));

    // The winner's row stays, marked; the replacement's row follows; the counters stay.
    QCOMPARE(d.detail(runId),
        QStringList(rowsBefore.mid(0, 4))
            << QStringLiteral("0|%1|1").arg(r.absentLine) << QStringLiteral("0|%1|0").arg(r.replacement));
    QCOMPARE(r.runState.curClass, 0);
    QCOMPARE(r.runState.curBingoNum, 2);
    QCOMPARE(d.rows(QStringLiteral("select curclass,curbingonum from w_run where id=%1").arg(runId)),
        QList<QVariantList>({{0, 2}}));
    QCOMPARE(d.engine->screenPicks(), QVector<int>({higher.winners.at(0), r.replacement}));
    QVERIFY(d.engine->isAbsent(r.absentLine));
    QVERIFY(d.engine->hasWon(r.replacement));

    // The announcement runs; then the draw goes on, and its end counts the slot once.
    QCOMPARE(d.engine->pressState(), PressState::Busy);
    d.engine->finishRedraw();
    QCOMPARE(d.engine->pressState(), PressState::Idle);
    // The class counted 2 and not 3, so the next Start ends the run.
    QCOMPARE(d.start().classView.kind, ClassView::Ended);
}

void TestDrawEngine::redrawTakesClassPresetsFirst()
{
    Draw d(5);
    d.candidates = photos(20);
    d.settings.classes = {prizeClass("一等奖", 1, 1), prizeClass("二等奖", 4, 2)};
    QVERIFY(writeAll(d.dir.file("bingo1.txt"), "[二等奖]\r\np003\r\np007\r\np011\r\n[一等奖]\r\np015\r\n"));
    d.open();
    const StopResult stop = d.startAndStop();
    QCOMPARE(stop.winners.size(), 2);
    const QSet<int> presets = {3, 7, 11};
    QVERIFY(presets.contains(setOf(stop.winners)));
    // The one preset not drawn by the stop.
    const int third = *(presets - setOf(stop.winners)).cbegin();

    // The class's preset winner not drawn yet takes the slot, as at a stop.
    const RedrawResult first = d.engine->redrawAbsent(0);
    QVERIFY(first.redrawn);
    QCOMPARE(first.replacement, third);
    // The replacement used up the class's last preset.
    QVERIFY(d.engine->classPresets().isEmpty());
    d.engine->finishRedraw();

    // No preset winner of the class is left: chance decides, never for another class's.
    const RedrawResult second = d.engine->redrawAbsent(1);
    QVERIFY(second.redrawn);
    QVERIFY(!presets.contains(second.replacement));
    QVERIFY(second.replacement != 15);
    d.engine->finishRedraw();
    // Both winners of the stop are now marked absent, in their row order.
    QCOMPARE(d.absentOfRun(d.engine->currentRunId()), stop.winners);
}

void TestDrawEngine::redrawRefusedWhenNobodyIsLeft()
{
    Draw d;
    d.candidates = photos(4);
    d.settings.classes = {prizeClass("一等奖", 3, 3)};
    d.open();
    const int runId = d.engine->currentRunId();
    const StopResult stop = d.startAndStop();
    const RedrawResult last = d.engine->redrawAbsent(2);
    QVERIFY(last.redrawn);
    // Four candidates: three winners and the replacement use them all.
    QCOMPARE(setOf(stop.winners + QVector<int>{last.replacement}), QSet<int>({0, 1, 2, 3}));
    d.engine->finishRedraw();
    const QStringList rowsBefore = d.detail(runId);

    // The last candidate has been drawn: nobody can take another slot, and nothing changes.
    const RedrawResult none = d.engine->redrawAbsent(0);
    QVERIFY(!none.redrawn);
    QCOMPARE(
        none.message, DrawTexts::redrawNobodyLeft(QStringLiteral("p%1").arg(stop.winners.at(0), 3, 10, QChar(u'0'))));
    QCOMPARE(none.messageCaption, DrawTexts::hintCaption());
    QCOMPARE(d.detail(runId), rowsBefore);
    QCOMPARE(d.engine->pressState(), PressState::Idle);
    QVERIFY(!d.engine->isAbsent(stop.winners.at(0)));
    // Nothing changed: the winner is not marked and stays on screen.
    QCOMPARE(d.engine->screenPicks().at(0), stop.winners.at(0));
}

void TestDrawEngine::redrawOfferKeepsTheDrawBusy()
{
    Draw d;
    d.candidates = photos(10);
    d.settings.classes = {prizeClass("一等奖", 4, 2)};
    d.open();
    const int runId = d.engine->currentRunId();
    const StopResult stop = d.startAndStop();

    // The offer names the winner in cell 1 and asks whether to redraw it.
    const RedrawOffer offer = d.engine->offerRedraw(1);
    QVERIFY(offer.offered);
    const QString name = QStringLiteral("p%1").arg(stop.winners.at(1), 3, 10, QChar(u'0'));
    QCOMPARE(offer.name, name);
    QCOMPARE(offer.question, DrawTexts::redrawQuestion(name));
    // While the operator answers, the draw keys, ticks, ESC and other cells do nothing.
    d.clock.advanceMs(1500);
    QCOMPARE(d.engine->press(), PressAction::Ignored);
    QVERIFY(!d.engine->tick().rolling);
    QVERIFY(!d.engine->close().closed);
    // While one offer is open, neither another offer nor a redraw goes through.
    QVERIFY(!d.engine->offerRedraw(0).offered);
    QVERIFY(!d.engine->redrawAbsent(0).redrawn);

    // No: nothing has changed and the draw goes on.
    d.engine->declineRedraw();
    // Declining returns to Idle and leaves the rows and the screen as they were.
    QCOMPARE(d.engine->pressState(), PressState::Idle);
    QCOMPARE(d.absentOfRun(runId), QVector<int>());
    QCOMPARE(d.winnersOfRun(runId), stop.winners);
    QCOMPARE(d.engine->screenPicks(), stop.winners);

    // Yes after the offer redraws the offered cell.
    QVERIFY(d.engine->offerRedraw(1).offered);
    const RedrawResult r = d.engine->redrawAbsent(1);
    QVERIFY(r.redrawn);
    QCOMPARE(d.absentOfRun(runId), QVector<int>({stop.winners.at(1)}));
    d.engine->finishRedraw();
    d.clock.advanceMs(1500);
    QCOMPARE(d.engine->press(), PressAction::Start);
}

void TestDrawEngine::redrawRefusals()
{
    Draw d;
    d.candidates = photos(10);
    d.settings.classes = {prizeClass("一等奖", 4, 2)};
    d.open();
    // Nothing drawn in this opening yet.
    QCOMPARE(d.engine->offerRedraw(0).refusal, DrawTexts::redrawNotAWinner());
    QVERIFY(d.start().rolling);
    d.engine->tick();
    // While rolling, an offer is refused with the same text as ESC.
    QCOMPARE(d.engine->offerRedraw(0).refusal, DrawTexts::escapeRefused());
    const RedrawResult rolling = d.engine->redrawAbsent(0);
    QVERIFY(!rolling.redrawn);
    QCOMPARE(rolling.message, DrawTexts::escapeRefused());
    QCOMPARE(d.engine->pressState(), PressState::Rolling);
    QVERIFY(d.stop().recorded);
    // Only cells 0 and 1 hold winners at two per stop; -1 and 2 are refused.
    for (int cell : {-1, 2})
        QCOMPARE(d.engine->offerRedraw(cell).refusal, DrawTexts::redrawNotAWinner());
    // The next Start: the winners of the last stop are no longer on screen.
    QVERIFY(d.start().rolling);
    QVERIFY(d.stop().recorded);
    d.close();
    d.open();
    // After the reopen, the screen is empty again, so cell 0 is not a winner.
    QCOMPARE(d.engine->offerRedraw(0).refusal, DrawTexts::redrawNotAWinner());
    QCOMPARE(d.absentOfRun(d.engine->currentRunId()), QVector<int>());
}

void TestDrawEngine::failedRedrawStoresNothing()
{
    Draw d(8);
    d.candidates = photos(10);
    d.settings.classes = {prizeClass("一等奖", 6, 2)};
    // Three presets for 一等奖: the stop takes two and leaves one for the redraw.
    QVERIFY(writeAll(d.dir.file("bingo1.txt"), "[一等奖]\r\np005\r\np006\r\np007\r\n"));
    d.open();
    const int runId = d.engine->currentRunId();
    const StopResult stop = d.startAndStop();
    const QStringList presetsLeft = d.engine->classPresets();
    QCOMPARE(presetsLeft.size(), 1);
    const QStringList rowsBefore = d.detail(runId);

    // The mark goes in, the replacement's row is refused: the mark must go again.
    QVERIFY(d.exec(QStringLiteral("create trigger t before insert on w_rundetail begin select raise(abort, 'disk "
                                  "full'); end")));
    const RedrawResult failed = d.engine->redrawAbsent(0);
    QVERIFY(!failed.redrawn);
    QCOMPARE(failed.messageCaption, DrawTexts::errorCaption());
    QVERIFY(failed.message.startsWith(DrawTexts::redrawFailed(QString())));
    QVERIFY(failed.message.contains(QStringLiteral("disk full")));
    // The detail rows are back as before the redraw, and the engine's presets, screen and absent
    // marks are unchanged.
    QCOMPARE(d.detail(runId), rowsBefore);
    QCOMPARE(d.engine->pressState(), PressState::Idle);
    QCOMPARE(d.engine->classPresets(), presetsLeft);
    QCOMPARE(d.engine->screenPicks(), stop.winners);
    QVERIFY(!d.engine->isAbsent(stop.winners.at(0)));

    // Once the database takes writes again the same redraw goes through.
    QVERIFY(d.exec(QStringLiteral("drop trigger t")));
    const RedrawResult retry = d.engine->redrawAbsent(0);
    QVERIFY(retry.redrawn);
    QCOMPARE(d.engine->classPresets(), QStringList());
    // The retry takes the preset left, as a stop would.
    QCOMPARE(retry.replacementPath, presetsLeft.first());
    QCOMPARE(d.absentOfRun(runId), QVector<int>({stop.winners.at(0)}));
}

void TestDrawEngine::resumeAfterRedraw()
{
    Draw d(13);
    d.candidates = photos(8);
    d.settings.allowRepeat = true; // an absent winner is never drawn again, repeats or not
    d.settings.classes = {prizeClass("一等奖", 1, 1), prizeClass("二等奖", 3, 2)};
    d.open();
    const int runId = d.engine->currentRunId();
    const StopResult stop = d.startAndStop();
    const RedrawResult r = d.engine->redrawAbsent(0);
    QVERIFY(r.redrawn);
    d.engine->finishRedraw();
    QVERIFY(d.close().closed);
    QCOMPARE(d.run.curClass, 1);
    // The redraw leaves the count at 2 of 3.
    QCOMPARE(d.run.curBingoNum, 2);

    const SetupResult again = d.open();
    QCOMPARE(d.engine->currentRunId(), runId);
    QCOMPARE(again.runState.curClass, 1);
    QCOMPARE(again.runState.curBingoNum, 2);
    QCOMPARE(again.listLines,
        QStringList(
            {QStringLiteral("二等奖"), photo(stop.winners.at(0)), photo(stop.winners.at(1)), photo(r.replacement)}));
    QCOMPARE(again.absentLines, QVector<int>({1}));
    QVERIFY(d.engine->isAbsent(r.absentLine));

    // The class goes on with the one winner still due; the absent winner never rolls by again.
    const StartResult s = d.start();
    // One winner is still due: 3 - 2.
    QCOMPARE(s.screenCount, 1);
    for (int t = 0; t < 30; ++t)
        QVERIFY(!d.engine->tick().picks.contains(r.absentLine));
    QVERIFY(!d.stop().winners.contains(r.absentLine));
    QVERIFY(d.start().rolling);
    QCOMPARE(d.run.curClass, 0);
    for (int t = 0; t < 30; ++t)
        QVERIFY(!d.engine->tick().picks.contains(r.absentLine));
    QVERIFY(d.stop().recorded);
    QCOMPARE(d.start().classView.kind, ClassView::Ended);
    // Rows not marked absent: one for class 0, and for class 1 the two stop winners that are still
    // present, the replacement and the one drawn after the reopen.
    QCOMPARE(d.rows(QStringLiteral("select classid,count(*) from w_rundetail where runid=%1 and absent=0 group by "
                                   "classid order by classid")
                        .arg(runId)),
        QList<QVariantList>({{0, 1}, {1, 3}}));
}

void TestDrawEngine::repairCountsTheSlotOnce()
{
    Draw d;
    d.candidates = photos(10);
    d.settings.classes = {prizeClass("一等奖", 1, 1), prizeClass("二等奖", 2, 2)};
    d.open();
    QVERIFY(d.startAndStop().recorded);
    QVERIFY(d.engine->redrawAbsent(0).redrawn);
    d.engine->finishRedraw();
    d.close(); // the finished class gives way to the next
    QCOMPARE(d.run.curClass, 0);

    // The class finished with two winners, one of them a replacement, is given a third: the
    // draw goes back to it with two drawn, not three.
    d.settings.classes[1].rec.TotalNum = 3;
    const SetupResult r = d.open();
    QCOMPARE(r.runState.curClass, 1);
    QCOMPARE(r.runState.curBingoNum, 2);
    // The single cell is the one winner still due: 3 - 2.
    QCOMPARE(d.start().screenCount, 1);
}

QTEST_GUILESS_MAIN(TestDrawEngine)
#include "tst_drawengine.moc"
