/*
 * Tests how an activity's settings and prize classes are loaded from and saved to a real store.
 * init() builds a fresh temporary program folder and store for every test slot, and cleanup()
 * drops both, so no test sees another's writes. Each test starts from an activity read with
 * ActivityStore::load, changes it, and writes it with ActivityStore::save. It then reads w_bingo,
 * w_bingoclass, w_run and w_rundetail directly. This checks which file paths are kept, how run
 * state and its state line are derived, which runs are deleted on load, and that a refused save
 * leaves the earlier rows in place.
 */
#include "OperatorTexts.h"
#include "RunRows.h"
#include "TestSupport.h"
#include "activity/ActivityStore.h"
#include "draw/DrawTexts.h"
#include "photos/Candidates.h"
#include "platform/AppDir.h"
#include "store/Store.h"

#include <QDir>
#include <QSqlQuery>
#include <QtTest>

using namespace ld;
using namespace ld::test;

namespace {

// Returns the class names of activity `mid` in table order. Along the way it checks that classid
// counts 0, 1, 2… down the rows. At the first gap it returns a one-element list describing the
// gap, so that a QCOMPARE against the expected names fails with a readable message. For example,
// rows with classid 0 then 2 give {"classid 2 at position 1"}.
QStringList storedClassNames(Store &store, int mid)
{
    QStringList names;
    QSqlQuery q(store.database());
    q.exec(QStringLiteral("select classid, classname from w_bingoclass where mid=%1 order by id").arg(mid));
    // expectedId advances with each row read, so it is the row's position in the id order.
    for (int expectedId = 0; q.next(); ++expectedId) {
        if (q.value(0).toInt() != expectedId)
            return {QStringLiteral("classid %1 at position %2").arg(q.value(0).toInt()).arg(expectedId)};
        names << q.value(1).toString();
    }
    return names;
}

} // namespace

// Every private slot runs between init() and cleanup(), so each starts from the unchanged template
// database.
class TestActivityStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saveAndLoadBack();
    void pathRules_data();
    void pathRules();
    void photoSizeTwoReadsAsZero();
    void missingRowLoadsEmpty();
    void runStateAndStateLine();
    void runsWithoutWinnersDeletedOnLoad();
    void failingSaveKeepsPreviousContent();

private:
    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<Store> m_store;
};

void TestActivityStore::init()
{
    // The program folder is made before the store, and OpenDatabase must succeed; otherwise every
    // test fails in init.
    m_dir = std::make_unique<TempAppDir>();
    m_store = std::make_unique<Store>();
    QVERIFY(m_store->OpenDatabase());
}

void TestActivityStore::cleanup()
{
    // Released in the reverse of the order init() made them: the store first, then the temporary
    // folder.
    m_store.reset();
    m_dir.reset();
}

void TestActivityStore::saveAndLoadBack()
{
    Store &store = *m_store;
    // Activity 2 of the template is the starting point. The title check pins down which row is
    // being edited before anything is changed.
    LoadedActivity loaded = ActivityStore::load(store, 2);
    Activity a = loaded.activity;
    QCOMPARE(a.id, 2);
    QCOMPARE(a.title, QStringLiteral("新春团拜会抽奖"));
    // A title holding both a single and a double quote must come back unchanged, whatever way
    // save() puts it into the database.
    a.title = QStringLiteral("标题 'x\"");
    a.subtitle = QStringLiteral("副标题");
    a.speed = 35;
    a.rebingo = 1;
    a.maskFrom = QStringLiteral("3");
    a.maskTo = QStringLiteral("5");
    // Font settings are comma-separated text with quoted family names and non-Latin names; they
    // are compared as whole strings after the round trip.
    a.titleFont = QStringLiteral("0,\"Times New Roman\",0,12,0,0,0,0");
    // An empty font must read back as a null QString, not as some default font text.
    a.subtitleFont = QString();
    a.listFont = QStringLiteral("134,幼圆,255,14,1,0,0,0");
    a.listWidth = 200;
    a.photoSize = 1;
    a.photoWidth = 320;
    a.photoHeight = 240;
    a.hideBtn = true;
    a.hideClass = true;
    // The classes are given out of prize order. The save must keep list order and number them
    // classid 0, 1, 2, as storedClassNames checks.
    a.classes = {prizeClass(QStringLiteral("三等奖"), 5), prizeClass(QStringLiteral("一等奖"), 1),
        prizeClass(QStringLiteral("二等奖"), 3)};
    // Class fields are set on one class only, including a memo with CR LF, so the class comparison
    // below also checks per-class fields and line breaks.
    a.classes[1].rec.MemoPrize = QStringLiteral("两行\r\n说明");
    a.classes[1].rec.Cols = 4;
    a.classes[1].rec.ShowPicName = 0;
    QVERIFY(ActivityStore::save(store, a));

    QCOMPARE(storedClassNames(store, 2), QStringList({"三等奖", "一等奖", "二等奖"}));
    // Other activities keep their classes.
    QCOMPARE(storedClassNames(store, 1).size(), 4);

    const LoadedActivity back = ActivityStore::load(store, 2);
    a.bkimg.clear(); // the template's bkimg.jpg does not exist in the test folder
    a.music1.clear();
    a.music2.clear();
    // Fields are compared one by one. The file-path fields are left out because the path rules
    // decide what comes back for them.
    QCOMPARE(back.activity.title, a.title);
    QCOMPARE(back.activity.subtitle, a.subtitle);
    QCOMPARE(back.activity.speed, 35);
    QCOMPARE(back.activity.rebingo, 1);
    QCOMPARE(back.activity.maskFrom, QStringLiteral("3"));
    QCOMPARE(back.activity.maskTo, QStringLiteral("5"));
    QCOMPARE(back.activity.titleFont, a.titleFont);
    QCOMPARE(back.activity.subtitleFont, QString());
    QCOMPARE(back.activity.listFont, a.listFont);
    QCOMPARE(back.activity.listWidth, 200);
    QCOMPARE(back.activity.photoSize, 1);
    QCOMPARE(back.activity.photoWidth, 320);
    QCOMPARE(back.activity.photoHeight, 240);
    QVERIFY(back.activity.hideBtn && back.activity.hideClass);
    // Flags the test never set keep their false values through the save.
    QVERIFY(!back.activity.hideBingoList && !back.activity.hideClassName);
    // The whole class list is compared, so every class record field set above must survive, in the
    // saved order.
    QCOMPARE(back.activity.classes, a.classes);
}

void TestActivityStore::pathRules_data()
{
    // A file setting is stored only when the file exists (as written or in the program folder);
    // the activity keeps its text either way.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stored");
    // A relative path with '/' or '\' is found under the program folder.
    QTest::newRow("relative picture") << "bkimg"
                                      << "pics/bk.jpg" << true;
    QTest::newRow("relative picture, backslash") << "bkimg"
                                                 << "pics\\bk.jpg" << true;
    // '@' is replaced with the temporary program folder in pathRules, which turns this row into an
    // absolute path.
    QTest::newRow("absolute music") << "music1"
                                    << "@/sound/a.wav" << true;
    QTest::newRow("missing music") << "music2"
                                   << "sound/none.wav" << false;
    // A folder whose name is given where a file is expected does not count as an existing file.
    QTest::newRow("folder instead of file") << "music2"
                                            << "sound" << false;
    // The animation is named without extension and is found as magic/从天而降.SWF, so the extension
    // match ignores letter case.
    QTest::newRow("animation, extension in capitals") << "movie"
                                                      << "从天而降" << true;
    QTest::newRow("missing animation") << "movie"
                                       << "没有" << false;
    // Written with its extension, the animation is not stored even though magic/从天而降.SWF exists.
    QTest::newRow("animation given as its file") << "movie"
                                                 << "从天而降.swf" << false;
    // The photo list setting is a folder and counts when the folder exists; pathRules also expects
    // a folder separator appended to it.
    QTest::newRow("photo folder") << "personlist"
                                  << "photos" << true;
    QTest::newRow("missing photo folder") << "personlist"
                                          << "nophotos" << false;
    // The prize picture sits on a class, not on the activity, and follows the same rule as the
    // activity's pictures.
    QTest::newRow("prize picture") << "Pic"
                                   << "pics/bk.jpg" << true;
    QTest::newRow("missing prize picture") << "Pic"
                                           << "pics/none.jpg" << false;
}

void TestActivityStore::pathRules()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, stored);
    const TempAppDir &dir = *m_dir;
    // Creates the entries the rows look for: pics/bk.jpg, sound/a.wav and magic/从天而降.SWF as files,
    // and photos and sound as folders.
    QVERIFY(QDir().mkpath(dir.file("pics")) && QDir().mkpath(dir.file("sound")) && QDir().mkpath(dir.file("photos")));
    QVERIFY(QDir().mkpath(dir.file("magic")));
    QVERIFY(writeAll(dir.file("pics/bk.jpg"), "x"));
    QVERIFY(writeAll(dir.file("sound/a.wav"), "x"));
    QVERIFY(writeAll(dir.file("magic/从天而降.SWF"), "x"));
    text.replace('@', dir.path());

    Activity a = ActivityStore::load(*m_store, 3).activity;
    // Picks the Activity field named by the row. "Pic" has no such field, so target stays null and
    // a single class carries the text instead.
    QString *target = field == "bkimg" ? &a.bkimg
        : field == "music1"            ? &a.music1
        : field == "music2"            ? &a.music2
        : field == "movie"             ? &a.movie
        : field == "personlist"        ? &a.personlist
                                       : nullptr;
    if (target) {
        *target = text;
    } else {
        a.classes = {prizeClass("a", 1)};
        a.classes[0].rec.Pic = text;
    }
    // The save succeeds whether or not the path ends up stored; only the stored column differs.
    QVERIFY(ActivityStore::save(*m_store, a));

    // The photo folder text gains a folder separator in the activity. For example, "photos" is
    // expected back as "photos" followed by FolderSeparator(), stored or not.
    QString expectedText = text;
    if (field == "personlist")
        expectedText += FolderSeparator();
    const QString inActivity = target ? *target : a.classes[0].rec.Pic;
    QCOMPARE(inActivity, expectedText);

    // "Pic" is read from the class table by activity id, and every other field from the w_bingo
    // column of the same name.
    const QString column = field == "Pic" ? QStringLiteral("select Pic from w_bingoclass where mid=3")
                                          : QStringLiteral("select %1 from w_bingo where id=3").arg(field);
    // A path that does not exist is stored as empty, while the activity in memory keeps the text,
    // as the comparison above shows.
    QCOMPARE(scalar(m_store->database(), column).toString(), stored ? expectedText : QString());
}

void TestActivityStore::photoSizeTwoReadsAsZero()
{
    // The value 2 is written past ActivityStore. Loading reads it as 0, and saving that activity
    // writes 0 back over the 2.
    QVERIFY(exec(m_store->database(), "update w_bingo set photosize=2 where id=4"));
    Activity a = ActivityStore::load(*m_store, 4).activity;
    QCOMPARE(a.photoSize, 0);
    QVERIFY(ActivityStore::save(*m_store, a));
    QCOMPARE(scalar(m_store->database(), "select photosize from w_bingo where id=4").toInt(), 0);
}

void TestActivityStore::missingRowLoadsEmpty()
{
    // Activity 7 has no row in the template, which holds six activities, as the count below shows.
    const LoadedActivity l = ActivityStore::load(*m_store, 7);
    QCOMPARE(l.activity.title, QString());
    QCOMPARE(l.activity.speed, 0);
    QCOMPARE(l.activity.listWidth, 0);
    QCOMPARE(l.activity.photoWidth, 0);
    QVERIFY(l.activity.classes.isEmpty());
    // No run is shown as class -1 with 0 winners counted.
    QCOMPARE(l.run.curClass, -1);
    QCOMPARE(l.run.curBingoNum, 0);
    Activity a = l.activity;
    // Saving the empty activity succeeds without adding a row: the count stays at six.
    QVERIFY(ActivityStore::save(*m_store, a));
    QCOMPARE(scalar(m_store->database(), "select count(*) from w_bingo").toInt(), 6);
}

void TestActivityStore::runStateAndStateLine()
{
    Store &s = *m_store;
    // Another activity's class at the same position comes first in the table.
    QVERIFY(exec(s.database(), "delete from w_bingoclass"));
    // A class of activity 2 at classid 2 comes first. The name must come from activity 1's own
    // row, not from the first row with that classid.
    QVERIFY(exec(s.database(), "insert into w_bingoclass(mid,classid,classname) values(2,2,'别的奖')"));
    // Run 7 belongs to activity 1 at its third class with 3 winners counted. Its one detail row
    // keeps it from being deleted on load, as runsWithoutWinnersDeletedOnLoad shows for a run
    // without one.
    for (const char *sql : {"insert into w_bingoclass(mid,classid,classname) values(1,0,'一等奖')",
             "insert into w_bingoclass(mid,classid,classname) values(1,1,'二等奖')",
             "insert into w_bingoclass(mid,classid,classname) values(1,2,'三等奖')",
             "insert into w_run(id,bingoid,btime,curclass,curbingonum) values(7,1,'',2,3)",
             "insert into w_rundetail(runid,classid,classname,bingoperson,personline) values(7,2,'三等奖','a',0)",
             "update w_bingo set runid=7 where id=1"})
        QVERIFY2(exec(s.database(), QString::fromUtf8(sql)), sql);

    const LoadedActivity l = ActivityStore::load(s, 1);
    QCOMPARE(l.run.curClass, 2);
    QCOMPARE(l.run.curBingoNum, 3);
    QCOMPARE(l.curClassName, QStringLiteral("三等奖"));
    const StateLine open = ActivityStore::stateLineFor(l.run, l.curClassName);
    // With a run open, the state line names the class and the count, and the start button offers
    // to continue.
    QCOMPARE(open.state, DrawTexts::stateRunning(QStringLiteral("三等奖"), 3));
    QCOMPARE(open.startCaption, OperatorTexts::continueCaption());

    // Position -1 with winners counted is still an open run for the state line.
    QCOMPARE(ActivityStore::stateLineFor({-1, 2}, QString()).startCaption, OperatorTexts::continueCaption());
    // A default RunState is no run: the state line says so and the start button keeps the main
    // caption.
    const StateLine none = ActivityStore::stateLineFor(RunState(), QString());
    QCOMPARE(none.state, OperatorTexts::stateNoRun());
    QCOMPARE(none.startCaption, DrawTexts::mainStartCaption());

    // Activity 2 is not linked to run 7 and loads with no run.
    const LoadedActivity other = ActivityStore::load(s, 2);
    QCOMPARE(other.run.curClass, -1);
    QCOMPARE(other.run.curBingoNum, 0);
}

void TestActivityStore::runsWithoutWinnersDeletedOnLoad()
{
    Store &s = *m_store;
    // Run 1 belongs to activity 1 and has a detail row. Run 2 belongs to activity 3 and has none,
    // and activity 3's w_bingo row points at it.
    for (const char *sql : {"insert into w_run(id,bingoid,btime,curclass,curbingonum) values(1,1,'',3,1)",
             "insert into w_rundetail(runid,classid,classname,bingoperson,personline) values(1,3,'x','a',0)",
             "insert into w_run(id,bingoid,btime,curclass,curbingonum) values(2,3,'',2,0)",
             "update w_bingo set runid=2 where id=3"})
        QVERIFY2(exec(s.database(), QString::fromUtf8(sql)), sql);
    // Loading activity 5, which owns neither run, still deletes run 2 and keeps run 1, so the
    // clean-up on load covers every activity's runs.
    ActivityStore::load(s, 5);
    QCOMPARE(scalar(s.database(), "select count(*) from w_run where id=1").toInt(), 1);
    QCOMPARE(scalar(s.database(), "select count(*) from w_run where id=2").toInt(), 0);
    // With its run gone, activity 3 loads as no run, and its state line says no run has started.
    const LoadedActivity three = ActivityStore::load(s, 3);
    QCOMPARE(three.run.curClass, -1);
    QCOMPARE(ActivityStore::stateLineFor(three.run, three.curClassName).state, OperatorTexts::stateNoRun());
}

void TestActivityStore::failingSaveKeepsPreviousContent()
{
    Store &s = *m_store;
    // The trigger aborts any insert of a class named '坏'.
    QVERIFY(exec(s.database(),
        "create trigger refuse before insert on w_bingoclass when new.classname='坏' "
        "begin select raise(abort, 'refused'); end"));
    const QStringList before = storedClassNames(s, 1);
    QCOMPARE(before.size(), 4);
    Activity a = ActivityStore::load(s, 1).activity;
    a.title = QStringLiteral("改过的标题");
    // The first class inserts and the second is refused. save() returns false, and the check below
    // shows that neither the classes nor the title changed.
    a.classes = {prizeClass("好", 1), prizeClass("坏", 1)};
    QVERIFY(!ActivityStore::save(s, a));
    QCOMPARE(storedClassNames(s, 1), before);
    QCOMPARE(
        scalar(s.database(), "select title from w_bingo where id=1").toString(), QStringLiteral("年度盛典幸运大抽奖"));

    // The store stays usable: the next save goes through.
    a.classes = {prizeClass("好", 1)};
    // The same Activity, with only the refused class taken out, now saves title and classes
    // together.
    QVERIFY(ActivityStore::save(s, a));
    QCOMPARE(storedClassNames(s, 1), QStringList{"好"});
    QCOMPARE(scalar(s.database(), "select title from w_bingo where id=1").toString(), QStringLiteral("改过的标题"));
}

QTEST_GUILESS_MAIN(TestActivityStore)
#include "tst_activitystore.moc"
