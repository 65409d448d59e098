// The draw window driven as the operator drives it: keys through the event loop, a test clock for
// the press gap, a media player that plays nothing and a stand-in for the animation's browser.

#include "DrawDriver.h"
#include "FakeSoundPlayer.h"
#include "GuiTestMain.h"
#include "RunRows.h"
#include "SoundFiles.h"
#include "TestMovies.h"
#include "TestSupport.h"
#include "Widgets.h"
#include "dialogs/MessageBox.h"
#include "dialogs/StageBox.h"
#include "draw/DrawTexts.h"
#include "draw/RandomSource.h"
#include "drawwindow/PictureBox.h"
#include "drawwindow/RaisedLabel.h"
#include "drawwindow/TfrmRun.h"
#include "drawwindow/WinnersList.h"
#include "magicwindows/MagicView.h"
#include "magicwindows/PlayMagic.h"
#include "mainwindow/TfrmWin.h"
#include "photos/PhotoCache.h"
#include "platform/AppDir.h"
#include "shell/AppWindows.h"
#include "sound/AudioPlayer.h"
#include "sound/DrawMusic.h"
#include "store/Store.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlQuery>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace ld;
using namespace ld::gui;
using namespace ld::test;

namespace {

// Reset to zero in init before every test; tests compare it with the number of recorded stops, so
// a redraw, a refused start or a failed record must leave it unchanged.
int g_animations = 0; ///< animations shown (each loads its page into a stand-in view)

// A MagicView installed by initTestCase through MagicViews::setFactory: it only counts page loads
// in g_animations and shows a bare widget, so the animation never renders anything.
class StandInView : public MagicView
{
public:
    // The widget is created as a child of the given parent, so the Qt parent deletes it; the view
    // keeps only the pointer.
    explicit StandInView(QWidget *parent)
        : m_widget(new QWidget(parent))
    { }
    QWidget *widget() override { return m_widget; }
    // The page argument is ignored; each load counts as one animation shown, while reload does not
    // count, so only fresh loads reach g_animations.
    void load(const QString &) override { ++g_animations; }
    void reload() override { }

private:
    QWidget *m_widget;
};

// Default caption font for every ClassRow; captionsTakeTheNewClassFontWhole passes strings of the
// same comma-separated form that differ from this one only in the fourth field.
const QString kClassFont = QStringLiteral("134,幼圆,16777215,18,0,0,0,0");
// Written by prepareActivity as the class-name font of every class; no test varies it.
const QString kClassNameFont = QStringLiteral("134,微软雅黑,65535,30,1,0,0,0");

// One prize class as prepareActivity writes it, its position in the list becoming the class index.
// As fullSmallDraw traces, total is how many winners the class takes and screen how many cells one
// stop fills: total 3 with screen 2 gives a stop of two cells, then a stop of one.
struct ClassRow
{
    ClassRow(const QString &name, int total, int screen, int cols, const QString &font = kClassFont)
        : name(name)
        , total(total)
        , screen(screen)
        , cols(cols)
        , font(font)
    { }
    QString name;
    int total = 1;
    int screen = 1;
    int cols = 0;
    QString font; ///< the captions of the cells
    // Left empty unless a test sets it; prizePictureFitsThePanel names a file in the program's
    // folder here.
    QString pic;  ///< the prize picture
};

// Drawing options that prepareActivity writes into the w_bingo row of activity 2, each bool as 0
// or 1.
struct Options
{
    // Both titles default to non-empty text; screenLayoutHolds clears both to check that empty
    // titles are hidden.
    QString title = QStringLiteral("年会幸运抽奖");
    QString subtitle = QStringLiteral("好运连连");
    bool hideButton = false;
    bool hideList = false;
    // Written to the HideClass column, which hides the prize panel, not the class name.
    bool hidePrize = false;
    bool hideClassName = false;
    // Written to the rebingo column; redrawAbsentWinner turns it on to let an earlier winner of
    // another class be drawn again.
    bool allowRepeat = false;
    // Written to the photosize column; filledCellsCropPhotos sets 1 to have cells filled by
    // cropping rather than fitted.
    int photoSize = 0;
};

// A single-colour image lets the tests read a cell's centre pixel and tell which source file it
// came from.
QImage filled(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

// Needed so Options can be a QTest data column in screenLayoutHolds_data and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Options)

class TestDrawWindow : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase runs once for the whole run, while init and cleanup wrap every test so each
    // gets a new clock, program folder and set of windows.
    void initTestCase();
    void init();
    void cleanup();

    void fullSmallDraw();
    void resumeAfterClosingMidClass();
    void pressGap_data();
    void pressGap();
    void escapeRefusedWhileRolling();
    void keysWorkWithButtonHidden_data();
    void keysWorkWithButtonHidden();
    void screenLayoutHolds_data();
    void screenLayoutHolds();
    void fewerCandidatesThanCells();
    void failedRecordReturnsToIdle();
    void setupRunsOncePerOpening();
    void undecodablePhotoShowsErrorPicture();
    void redrawAbsentWinner_data();
    void redrawAbsentWinner();
    void redrawKeysOnlyAnswerTheBox();
    void redrawRefused();
    void photoKindsDrawnCompletely_data();
    void photoKindsDrawnCompletely();
    void filledCellsCropPhotos();
    void drawWithTheMusicPeopleHave();
    void presetWinnerOfTheSampleActivity();
    void runFoundOverAtSetupEndsInTheMainWindow();
    void classNamesWithSeparatorsListedAsWritten_data();
    void classNamesWithSeparatorsListedAsWritten();
    void captionsTakeTheNewClassFontWhole();
    void startRefusedWithNobodyLeft_data();
    void startRefusedWithNobodyLeft();
    void prizePictureFitsThePanel_data();
    void prizePictureFitsThePanel();
    void operatorTextShownAsWritten();
    void winnersListKeepsTheNewestInSight();

private:
    // Looks up a child of the draw window by object name, with the lookup rules of the child
    // helper.
    template <typename T>
    T *w(const char *name) const
    {
        return child<T>(m_run, name);
    }
    // The main window's store, which is where the draw window records winners, so every query here
    // sees what the draw wrote.
    QSqlDatabase db() const { return m_win->store().database(); }
    /// Winners recorded, in order, as "classid|classname|bingoperson|personline".
    QStringList winnerRows() const
    {
        return joinedRows(
            db(), QStringLiteral("select classid,classname,bingoperson,personline from w_rundetail order by id"));
    }
    // Builds the expected winnerRows entry for one winner, the person being the photo path; for
    // example row(1, "二等奖", 4) gives "1|二等奖|<photo folder>p4.jpg|4".
    QString row(int classId, const QString &className, int line) const
    {
        return QStringLiteral("%1|%2|%3|%4").arg(classId).arg(className, photo(line)).arg(line);
    }
    // Depends on m_photoFolder, so makePhotos (or a test setting the folder itself) must run
    // first.
    QString photo(int line) const { return m_photoFolder + QStringLiteral("p%1.jpg").arg(line); }
    QStringList listLines() const { return winnersListLines(m_run); }
    // Reads 1 while the cells are rolling and 0 when idle, as startAndStop asserts after each
    // press.
    int pressState() const { return ld::test::pressState(m_run); }
    // Counts boxes whose text matches exactly, over everything recorded since the last
    // clearHistory, which init and some tests call.
    int boxesWith(const QString &text) const
    {
        int n = 0;
        for (const MessageBox::Shown &box : MessageBox::history())
            n += box.text == text ? 1 : 0;
        return n;
    }
    // Null when the main window holds another player type; init verifies it is set, and
    // drawWithTheMusicPeopleHave, which installs the real player, uses m_win->mp() directly
    // instead.
    FakeSoundPlayer *player() const { return qobject_cast<FakeSoundPlayer *>(m_win->mp()); }
    // The caption and list text of a person: the photo's base name, for example "p3" for p3.jpg.
    QString name(int line) const { return QStringLiteral("p%1").arg(line); }
    /// A click on the photo of cell i.
    void clickCell(int i) { QTest::mouseClick(m_run->CellImages().at(i), Qt::LeftButton); }
    // The person lines marked absent by a redraw, in the order they were recorded.
    QVector<int> absentLines() const
    {
        return intColumn(db(), QStringLiteral("select personline from w_rundetail where absent=1 order by id"));
    }

    /// A photo folder of `count` JPEGs "p0.jpg" … of distinct colours (person line = number).
    void makePhotos(int count);
    /// Activity 2 with these classes (the first is the highest) and options, on screen.
    void prepareActivity(const QList<ClassRow> &classes, const Options &options = Options());
    /// Opens the draw as the main window does; `edit` changes what the main window hands over.
    void openDraw(const std::function<void(DrawSession &)> &edit = {});
    /// A press after the gap has passed.
    void press(int key);
    // Two gap-respecting presses: the first must leave the draw rolling and the second idle, so
    // each call is one complete stop of the current class.
    void startAndStop(int startKey = Qt::Key_Space, int stopKey = Qt::Key_Space);

    // Created anew in init; press passes it to pressKey so the gap between presses is measured on
    // it, and pressGap advances it by hand.
    std::unique_ptr<MockClock> m_clock;
    std::unique_ptr<TempAppDir> m_dir;
    // A fixed seed makes the drawn winners repeat between runs; it lives in the test object and
    // init does not reset it, so each test continues the sequence where the previous one left it.
    Mt64Random m_random{20270105};
    // Written to the personlist column by prepareActivity and used by photo(); cleanup does not
    // clear it, so each test sets it before use.
    QString m_photoFolder;
    // Both windows belong to AppWindows; cleanup nulls these after destroyAll so no later test
    // touches deleted windows.
    TfrmWin *m_win = nullptr;
    TfrmRun *m_run = nullptr;
};

// Set once for the run: in test mode boxes are recorded in MessageBox::history and answered
// through setNextAnswer; two tests switch it off to see real boxes and turn it back on with a
// scope guard.
void TestDrawWindow::initTestCase()
{
    MessageBox::setTestMode(true);
    MagicViews::setFactory([](QWidget *parent) { return new StandInView(parent); });
    TfrmWin::setPlayerFactory([](QObject *parent) { return new FakeSoundPlayer(parent); });
}

// Each test starts from a new temporary program folder and new windows, so no database rows, files
// or window state carry over from the test before.
void TestDrawWindow::init()
{
    m_clock = std::make_unique<MockClock>();
    m_dir = std::make_unique<TempAppDir>();
    MessageBox::clearHistory();
    g_animations = 0;

    // A short animation, the music files and the pictures beside the program.
    QVERIFY(QDir().mkpath(m_dir->file(QStringLiteral("Magic"))));
    QVERIFY(writeAll(m_dir->file(QStringLiteral("Magic/cheer.swf")), testMovie()));
    // The activity's movie column is set to 'cheer' by prepareActivity, so this entry matches the
    // animation file written just above.
    QVERIFY(writeAll(m_dir->file(QStringLiteral("Magic/movetime.ini")), "[movie]\r\ncheer=20\r\n"));
    // Music files begin as WAV files do, so the check before the draw passes them.
    const QByteArray wav("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
    QVERIFY(writeAll(m_dir->file(QStringLiteral("bk.wav")), wav));
    QVERIFY(writeAll(m_dir->file(QStringLiteral("ok.wav")), wav));
    // bkimg.jpg matches the bkimg column set by prepareActivity; errimg.jpg is plain green so
    // undecodablePhotoShowsErrorPicture can recognise it by its centre pixel.
    QVERIFY(filled(QSize(64, 36), QColor(160, 0, 0)).save(m_dir->file(QStringLiteral("bkimg.jpg"))));
    QVERIFY(filled(QSize(40, 30), QColor(0, 255, 0)).save(m_dir->file(QStringLiteral("errimg.jpg"))));

    // The windows are created after the files exist, and m_run is the dialog every test drives.
    QVERIFY(AppWindows::createAll());
    m_win = AppWindows::main();
    m_run = AppWindows::run();
    QVERIFY(player());
}

// Calls QDialog::done directly because TfrmRun's own close is refused while rolling, as
// escapeRefusedWhileRolling shows; a test failing mid-roll would otherwise leave the window open.
// The folder goes last, after the windows that used it.
void TestDrawWindow::cleanup()
{
    if (m_run && m_run->isVisible())
        m_run->QDialog::done(0);
    AppWindows::destroyAll();
    m_win = nullptr;
    m_run = nullptr;
    m_dir.reset();
    m_clock.reset();
}

// Hues are spread evenly over the circle, for example count 6 gives hues 0, 60, 120, 180, 240 and
// 300; qMax keeps a count of zero from dividing by zero.
void TestDrawWindow::makePhotos(int count)
{
    m_photoFolder = m_dir->file(QStringLiteral("photos/"));
    QVERIFY(QDir().mkpath(m_photoFolder));
    for (int i = 0; i < count; ++i)
        QVERIFY(filled(QSize(90, 120), QColor::fromHsv(i * 360 / qMax(1, count), 200, 230)).save(photo(i)));
}

// Replaces every class of activity 2, then rewrites the activity row; runid=-1 makes each
// preparation start with no run in progress.
void TestDrawWindow::prepareActivity(const QList<ClassRow> &classes, const Options &o)
{
    QVERIFY(exec(db(), QStringLiteral("delete from w_bingoclass where mid=2")));
    for (int i = 0; i < classes.size(); ++i) {
        const ClassRow &c = classes.at(i);
        // The index i becomes the class id, so the first class listed is class 0; fullSmallDraw
        // shows the draw begins with the last one (class 1) and ends with class 0.
        PrizeClass row = prizeClass(c.name, c.total, c.screen, c.cols);
        row.rec.Pic = c.pic;
        row.rec.ClassFont = c.font;
        row.rec.ClassNameFont = kClassNameFont;
        QVERIFY(insertClass(db(), 2, i, row));
    }
    // The bound values follow the placeholders in order: title, subtitle, personlist, rebingo,
    // photosize, Hidebtn, Hidebingolist, HideClass, HideClassName.
    QVERIFY(exec(db(),
        QStringLiteral("update w_bingo set title=?,subtitle=?,personlist=?,movie='cheer',music1='bk.wav',"
                       "music2='ok.wav',bkimg='bkimg.jpg',speed=20,rebingo=?,photosize=?,listwidth=150,"
                       "Hidebtn=?,Hidebingolist=?,HideClass=?,HideClassName=?,runid=-1 where id=2"),
        {o.title, o.subtitle, m_photoFolder, int(o.allowRepeat), o.photoSize, int(o.hideButton), int(o.hideList),
            int(o.hidePrize), int(o.hideClassName)}));
    // Tab index 1 selects activity 2, which the next line confirms; without it the main window
    // would stay on activity 1.
    child<QTabBar>(m_win, "tc")->setCurrentIndex(1);
    QCOMPARE(m_win->activityNo(), 2);
}

// The session is built from the main window with the shared seeded generator; edit runs before
// opening, which is how runFoundOverAtSetupEndsInTheMainWindow changes a class total behind the
// store's back.
void TestDrawWindow::openDraw(const std::function<void(DrawSession &)> &edit)
{
    DrawSession session = seededSession(m_win, m_random);
    if (edit)
        edit(session);
    QVERIFY(ld::test::openDraw(m_run, session));
}

// Unlike a bare QTest::keyClick, this goes through pressKey with the test clock, which pressGap
// relies on when it sends the raw keys itself.
void TestDrawWindow::press(int key)
{
    pressKey(m_run, *m_clock, key);
}

void TestDrawWindow::startAndStop(int startKey, int stopKey)
{
    press(startKey);
    QCOMPARE(pressState(), 1);
    press(stopKey);
    QCOMPARE(pressState(), 0);
}

void TestDrawWindow::fullSmallDraw()
{
    makePhotos(6);
    // Two classes: class 1 takes three winners two cells at a time, class 0 one winner, giving
    // three stops in all among six photos.
    prepareActivity({{QStringLiteral("一等奖"), 1, 1, 0}, {QStringLiteral("二等奖"), 3, 2, 1}});

    // Driven inside the window's own modal loop, as the main window's start command opens it.
    QList<QVector<int>> shownAtStop;
    bool driven = false;
    // The closure runs inside the draw window's modal loop, so every check of the draw itself
    // happens there and the loop ends only when closeWithEscape succeeds.
    driveFromMainWindow(m_win, m_run, [&] {
        QTRY_VERIFY(m_run->isSetUp());
        // The animation player is kept ready from the opening on.
        QVERIFY(isMagicPlayerWarm(m_run));
        // Taken in pairs, start then stop: Space/Return, PageDown/PageUp and Space/Enter, so each
        // accepted key works both to start and to stop.
        const int keys[]
            = {Qt::Key_Space, Qt::Key_Return, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Space, Qt::Key_Enter};
        // Three start/stop pairs: two cells for class 1, the one still due for class 1, then one
        // for class 0.
        for (int i = 0; i < 6; i += 2) {
            press(keys[i]);
            shownAtStop << m_run->shownLines();
            press(keys[i + 1]);
            // Without preset winners the stop takes exactly what was on screen.
            QCOMPARE(m_run->shownLines(), shownAtStop.last());
        }
        // With every class complete, this start ends the run instead of rolling.
        press(Qt::Key_Space); // finds no class left: the run ends
        QCOMPARE(w<QLabel>("lblClassName")->text(), DrawTexts::endMessage());
        // Closing from inside the loop is what lets driveFromMainWindow return.
        driven = closeWithEscape(m_run);
    });
    QVERIFY(driven);
    QVERIFY(!isMagicPlayerWarm(m_run)); // and let go at the closing

    // Two cells, then the one still due, then the next class with its one cell.
    QCOMPARE(shownAtStop.size(), 3);
    QCOMPARE(shownAtStop.at(0).size(), 2);
    QCOMPARE(shownAtStop.at(1).size(), 1);
    QCOMPARE(shownAtStop.at(2).size(), 1);
    const QVector<int> winners = shownAtStop.at(0) + shownAtStop.at(1) + shownAtStop.at(2);
    // Four winners, all distinct, out of six photos.
    QCOMPARE(QSet<int>(winners.begin(), winners.end()).size(), 4);
    const QString second = QStringLiteral("二等奖"), first = QStringLiteral("一等奖");
    QCOMPARE(winnerRows(),
        QStringList({row(1, second, winners[0]), row(1, second, winners[1]), row(1, second, winners[2]),
            row(0, first, winners[3])}));
    QCOMPARE(listLines(),
        QStringList({second, QStringLiteral("p%1").arg(winners[0]), QStringLiteral("p%1").arg(winners[1]),
            QStringLiteral("p%1").arg(winners[2]), first, QStringLiteral("p%1").arg(winners[3])}));

    // The end of the run, in the database and in the main window.
    QCOMPARE(queryInt(db(), QStringLiteral("select count(*) from w_run")), 1);
    // After the end, curclass -1 and curbingonum 0 in the single run row, with the activity's
    // runid cleared, mark the run finished.
    QCOMPARE(queryInt(db(), QStringLiteral("select curclass from w_run")), -1);
    QCOMPARE(queryInt(db(), QStringLiteral("select curbingonum from w_run")), 0);
    QCOMPARE(queryInt(db(), QStringLiteral("select runid from w_bingo where id=2")), -1);
    QCOMPARE(m_win->runState().curClass, -1);
    QCOMPARE(child<QLabel>(m_win, "lblState")->text(), DrawTexts::stateEnded());
    QCOMPARE(child<QPushButton>(m_win, "btnStart")->text(), DrawTexts::mainStartCaption());
    // One end box, and one help box shown at the single opening.
    QCOMPARE(boxesWith(DrawTexts::endMessage()), 1);
    QCOMPARE(boxesWith(DrawTexts::helpText()), 1);
    // Every box of the draw is one of the show's boxes on the projector.
    for (const MessageBox::Shown &box : MessageBox::history())
        QVERIFY2(box.stage, qPrintable(box.text));

    // Every stop was announced: winning music after the rolling music, and the animation.
    QCOMPARE(player()->log.count(QStringLiteral("play loop")), 3);
    QCOMPARE(player()->log.count(QStringLiteral("play once")), 3);
    QCOMPARE(player()->log.count(QStringLiteral("open ok.wav")), 3);
    QCOMPARE(g_animations, 3);
    // The sample photos are written at every accepted press.
    QVERIFY(QFileInfo::exists(m_dir->file(QStringLiteral("testimg/王总.jpg"))));
}

// One class of four winners, two per stop: closing after the first stop must keep the class open
// with two winners counted.
void TestDrawWindow::resumeAfterClosingMidClass()
{
    makePhotos(8);
    prepareActivity({{QStringLiteral("一等奖"), 4, 2, 1}});
    openDraw();
    startAndStop();
    const QVector<int> firstStop = m_run->shownLines();
    const int runId = queryInt(db(), QStringLiteral("select runid from w_bingo where id=2"));
    QVERIFY(closeWithEscape(m_run));
    QCOMPARE(m_win->runState().curClass, 0);
    QCOMPARE(m_win->runState().curBingoNum, 2);

    // Reopening continues the same run: the runid is unchanged and the list is rebuilt from the
    // store with the two earlier winners.
    openDraw();
    QCOMPARE(queryInt(db(), QStringLiteral("select runid from w_bingo where id=2")), runId);
    QCOMPARE(listLines(),
        QStringList({QStringLiteral("一等奖"), QStringLiteral("p%1").arg(firstStop[0]),
            QStringLiteral("p%1").arg(firstStop[1])}));
    QCOMPARE(w<QLabel>("lblCurbingonum")->text(), QStringLiteral("2"));
    startAndStop();
    const QVector<int> secondStop = m_run->shownLines();
    QCOMPARE(secondStop.size(), 2);
    // Nobody wins twice in the run.
    for (int p : secondStop)
        QVERIFY(!firstStop.contains(p));
    // Two winners from each stop give four rows and a curbingonum of 4 in the same run.
    QCOMPARE(queryInt(db(), QStringLiteral("select count(*) from w_rundetail where runid=%1").arg(runId)), 4);
    QCOMPARE(queryInt(db(), QStringLiteral("select curbingonum from w_run where id=%1").arg(runId)), 4);
}

// The boundary rows: a gap must be more than 1000 ms to count, so exactly 1000 ms is ignored and
// 1001 ms accepted.
void TestDrawWindow::pressGap_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("counted");
    QTest::newRow("600 ms") << 600 << false;
    QTest::newRow("exactly 1000 ms") << 1000 << false;
    QTest::newRow("1001 ms") << 1001 << true;
}

// The first press goes through press(); the second is a raw key so the gap is exactly gapMs on the
// test clock.
void TestDrawWindow::pressGap()
{
    QFETCH(int, gapMs);
    QFETCH(bool, counted);
    makePhotos(4);
    prepareActivity({{QStringLiteral("一等奖"), 2, 1, 0}});
    openDraw();
    press(Qt::Key_Space);
    QCOMPARE(pressState(), 1);
    m_clock->advanceMs(gapMs);
    QTest::keyClick(m_run, Qt::Key_Space);
    QCOMPARE(pressState(), counted ? 0 : 1);
    QCOMPARE(queryInt(db(), QStringLiteral("select count(*) from w_rundetail")), counted ? 1 : 0);
    // The gap runs from the last accepted press: for the 600 ms row, 600 + 401 = 1001 ms after the
    // start, so the next raw press counts; for the 1000 ms row it is 1000 + 1.
    if (!counted) {
        // An ignored press does not restart the gap: the next one a little later counts.
        m_clock->advanceMs(1001 - gapMs);
        QTest::keyClick(m_run, Qt::Key_Space);
        QCOMPARE(pressState(), 0);
    }
}

// While rolling, both Escape and close() must leave the window open; only after the stop does
// Escape close it, with the two winners of the full screen recorded.
void TestDrawWindow::escapeRefusedWhileRolling()
{
    makePhotos(4);
    prepareActivity({{QStringLiteral("一等奖"), 2, 2, 1}});
    openDraw();
    press(Qt::Key_Space);
    QTest::keyClick(m_run, Qt::Key_Escape);
    QVERIFY(m_run->isVisible());
    QCOMPARE(pressState(), 1);
    QCOMPARE(MessageBox::history().last().text, DrawTexts::escapeRefused());
    QCOMPARE(MessageBox::history().last().caption, DrawTexts::hintCaption());
    // Closing by other means is refused as well.
    m_run->close();
    QVERIFY(m_run->isVisible());

    press(Qt::Key_Space);
    QVERIFY(closeWithEscape(m_run));
    QCOMPARE(queryInt(db(), QStringLiteral("select count(*) from w_rundetail")), 2);
}

// Every key the draw accepts, each used as both start and stop.
void TestDrawWindow::keysWorkWithButtonHidden_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Page Up") << int(Qt::Key_PageUp);
    QTest::newRow("Page Down") << int(Qt::Key_PageDown);
}

// One class of three winners with three cells, so one stop completes it, all in class 0.
void TestDrawWindow::keysWorkWithButtonHidden()
{
    QFETCH(int, key);
    makePhotos(5);
    Options o;
    o.hideButton = true;
    prepareActivity({{QStringLiteral("一等奖"), 3, 3, 2}}, o);
    openDraw();
    QVERIFY(!w<QWidget>("btnStart")->isVisible());
    startAndStop(key, key);
    const QVector<int> shown = m_run->shownLines();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(winnerRows(),
        QStringList({row(0, QStringLiteral("一等奖"), shown[0]), row(0, QStringLiteral("一等奖"), shown[1]),
            row(0, QStringLiteral("一等奖"), shown[2])}));
    // Other keys do nothing.
    press(Qt::Key_A);
    QCOMPARE(pressState(), 0);
}

// Each row differs from the defaults in one option, or in both titles for the last row.
void TestDrawWindow::screenLayoutHolds_data()
{
    QTest::addColumn<Options>("options");
    Options o;
    QTest::newRow("everything shown") << o;
    o.hideButton = true;
    QTest::newRow("button hidden") << o;
    o = Options();
    o.hideList = true;
    QTest::newRow("list hidden") << o;
    o = Options();
    o.hidePrize = true;
    QTest::newRow("prize panel hidden") << o;
    o = Options();
    o.hideClassName = true;
    QTest::newRow("class name hidden") << o;
    o = Options();
    o.title.clear();
    o.subtitle.clear();
    QTest::newRow("no titles") << o;
}

// The layout is checked while rolling, with seven cells of one class on screen.
void TestDrawWindow::screenLayoutHolds()
{
    QFETCH(Options, options);
    makePhotos(7);
    prepareActivity({{QStringLiteral("一等奖"), 7, 7, 3}}, options);
    openDraw();
    press(Qt::Key_Space);

    // Borderless over the whole screen, the background stretched over all of it.
    QVERIFY(m_run->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(m_run->geometry(), m_run->screen()->geometry());
    const QRect window = m_run->rect();
    QCOMPARE(w<QWidget>("bkimg")->geometry(), window);
    QVERIFY(w<PictureBox>("bkimg")->hasImage());

    const int H = window.height();
    QWidget *list = w<QWidget>("pnlList"), *cls = w<QWidget>("pnlClass"), *prize = w<QWidget>("pnlPrize");
    QWidget *button = w<QWidget>("btnStart"), *title = w<QWidget>("lbltitle"), *subtitle = w<QWidget>("lblSubtitle");
    QCOMPARE(list->isVisible(), !options.hideList);
    QCOMPARE(prize->isVisible(), !options.hidePrize);
    QCOMPARE(button->isVisible(), !options.hideButton);
    QCOMPARE(title->isVisible(), !options.title.isEmpty());
    QCOMPARE(subtitle->isVisible(), !options.subtitle.isEmpty());

    // The three panels share one band, side by side, between the titles and the button.
    const int panelBottom = options.hideButton ? H - 20 : button->y() - 20;
    for (QWidget *panel : {list, cls, prize}) {
        if (!panel->isVisible())
            continue;
        QVERIFY(window.contains(panel->geometry()));
        QCOMPARE(panel->y(), cls->y());
        QCOMPARE(panel->y() + panel->height(), panelBottom);
        for (QWidget *label : {title, subtitle})
            QVERIFY(!label->isVisible() || label->geometry().bottom() < panel->y());
    }
    // Horizontal chain: the class panel starts at x 14 without the list or 4 px right of it, ends
    // 3 px before the prize panel or 23 px from the right edge, and the prize panel ends 20 px
    // from the edge; on a 1920 px wide screen the prize panel's right is x 1899.
    QCOMPARE(cls->x(), options.hideList ? 14 : list->geometry().right() + 4);
    QCOMPARE(cls->geometry().right() + 1, options.hidePrize ? window.width() - 23 : prize->x() - 3);
    if (!options.hidePrize)
        QCOMPARE(prize->geometry().right() + 1, window.width() - 20);
    if (!options.hideButton)
        QCOMPARE(button->geometry().bottom() + 1, H - 35);

    // Seven cells in rows of four, each inside the class panel, below the class name, none on another.
    const QList<PictureBox *> &cells = m_run->CellImages();
    const QList<RaisedLabel *> &captions = m_run->CellCaptions();
    QCOMPARE(cells.size(), 7);
    QWidget *className = w<QWidget>("lblClassName");
    // A hidden class name is moved above the window's top edge, so its geometry cannot overlap the
    // cells.
    if (options.hideClassName)
        QVERIFY(className->geometry().bottom() < 0);
    for (int i = 0; i < cells.size(); ++i) {
        const QRect r = cells[i]->geometry();
        QVERIFY2(cls->rect().contains(r), qPrintable(QStringLiteral("cell %1").arg(i)));
        QVERIFY(!r.intersects(className->geometry()));
        const QRect caption = captions[i]->geometry();
        QVERIFY(captions[i]->isVisible());
        // Each caption sits 3 px under its photo and must stay clear of every earlier cell.
        QCOMPARE(caption.top(), r.bottom() + 3);
        QVERIFY(cls->rect().contains(caption));
        for (int j = 0; j < i; ++j) {
            QVERIFY(!r.intersects(cells[j]->geometry()));
            QVERIFY(!caption.intersects(cells[j]->geometry()));
        }
    }
    // Seven cells in rows of four: cells 0 to 3 share a row, and cell 4 starts the next row
    // directly under cell 0.
    QCOMPARE(cells[3]->y(), cells[0]->y());
    QVERIFY(cells[4]->y() > cells[0]->geometry().bottom());
    QCOMPARE(cells[4]->geometry().center().x(), cells[0]->geometry().center().x());
}

// Three photos against a class of five with five cells: only three cells are made, the stop
// records three and reports the shortfall, and the next start is refused.
void TestDrawWindow::fewerCandidatesThanCells()
{
    makePhotos(3);
    prepareActivity({{QStringLiteral("一等奖"), 5, 5, 4}});
    openDraw();
    press(Qt::Key_Space);
    QCOMPARE(m_run->CellImages().size(), 3);
    press(Qt::Key_Space);
    QCOMPARE(pressState(), 0);
    QCOMPARE(queryInt(db(), QStringLiteral("select count(*) from w_rundetail")), 3);
    QCOMPARE(MessageBox::history().last().text, DrawTexts::shortOfCandidates(3, 5));
    QCOMPARE(w<QLabel>("lblCurbingonum")->text(), QStringLiteral("3"));
    // Nobody is left: the next start is refused and never hangs.
    press(Qt::Key_Space);
    QCOMPARE(pressState(), 0);
    QCOMPARE(MessageBox::history().last().text, DrawTexts::nobodyLeft());
    QCOMPARE(m_run->CellImages().size(), 3);
    QCOMPARE(queryInt(db(), QStringLiteral("select count(*) from w_rundetail")), 3);
}

// The trigger makes every insert into w_rundetail fail, so the stop cannot record; the error text
// from the database must reach the error box.
void TestDrawWindow::failedRecordReturnsToIdle()
{
    makePhotos(4);
    prepareActivity({{QStringLiteral("一等奖"), 2, 1, 0}});
    openDraw();
    QVERIFY(exec(db(),
        QStringLiteral("create trigger refuse before insert on w_rundetail "
                       "begin select raise(abort, 'disk full'); end")));
    startAndStop();
    const MessageBox::Shown box = MessageBox::history().last();
    QCOMPARE(box.caption, DrawTexts::errorCaption());
    QVERIFY(box.text.contains(QStringLiteral("disk full")));
    QCOMPARE(queryInt(db(), QStringLiteral("select count(*) from w_rundetail")), 0);
    QCOMPARE(queryInt(db(), QStringLiteral("select curbingonum from w_run")), 0);
    QCOMPARE(g_animations, 0); // nothing is announced that was not recorded
    QCOMPARE(listLines(), QStringList({QStringLiteral("一等奖")}));
    // The rolling music ends with the stop, recorded or not, and stays off after closing.
    QCOMPARE(player()->log.count(QStringLiteral("play once")), 0);
    QVERIFY(player()->mode() != SoundPlayer::Mode::Playing);
    QCOMPARE(m_win->music()->tag(), 0);

    // The operator can go on once the database takes writes again.
    QVERIFY(exec(db(), QStringLiteral("drop trigger refuse")));
    startAndStop();
    QCOMPARE(queryInt(db(), QStringLiteral("select count(*) from w_rundetail")), 1);
    QCOMPARE(m_win->runState().curBingoNum, 1);
}

// Activation is repeated both as an event and as a direct FormActivate call, after a box while
// rolling and after the animation's window; the help box count, the shown cells and the list must
// not change, so setup runs once per opening.
void TestDrawWindow::setupRunsOncePerOpening()
{
    makePhotos(4);
    prepareActivity({{QStringLiteral("一等奖"), 4, 2, 1}});
    openDraw();
    press(Qt::Key_Space);
    QTest::keyClick(m_run, Qt::Key_Escape); // a message box while rolling
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(m_run, &activate);
    m_run->FormActivate();
    QCOMPARE(pressState(), 1);
    const QVector<int> shown = m_run->shownLines();
    press(Qt::Key_Space); // the stop plays the animation in a modal window of its own
    QCOMPARE(g_animations, 1);
    // Waits until the animation's modal window has closed before activating the draw window again.
    QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
    QApplication::sendEvent(m_run, &activate);
    m_run->FormActivate();
    QTest::qWait(20);

    QCOMPARE(boxesWith(DrawTexts::helpText()), 1);
    QCOMPARE(m_run->shownLines(), shown);
    QCOMPARE(listLines(),
        QStringList(
            {QStringLiteral("一等奖"), QStringLiteral("p%1").arg(shown[0]), QStringLiteral("p%1").arg(shown[1])}));
    QCOMPARE(winnerRows(),
        QStringList({row(0, QStringLiteral("一等奖"), shown[0]), row(0, QStringLiteral("一等奖"), shown[1])}));

    // The next opening sets up anew.
    QTest::keyClick(m_run, Qt::Key_Escape);
    openDraw();
    QCOMPARE(boxesWith(DrawTexts::helpText()), 2);
}

// Two good photos plus a file that cannot be decoded, three candidates in all, all shown in one
// stop of three cells.
void TestDrawWindow::undecodablePhotoShowsErrorPicture()
{
    makePhotos(2);
    QVERIFY(writeAll(m_photoFolder + QStringLiteral("broken.jpg"), "this is no picture"));
    prepareActivity({{QStringLiteral("一等奖"), 3, 3, 2}});
    openDraw();
    // The photos are being decoded for the class's cells from the moment the window opened.
    QCOMPARE(m_run->photoCache().total(), 3);
    QVERIFY(!m_run->photoCache().cellSize().isEmpty());
    // "broken.jpg" is listed first; every screen shows all three.
    press(Qt::Key_Space);
    const QVector<int> shown = m_run->shownLines();
    const int cell = int(shown.indexOf(0));
    QVERIFY(cell >= 0);
    QCOMPARE(m_run->CellCaptions().at(cell)->text(), QStringLiteral("broken"));
    // The error picture is plain green; the photos are not. The pictures follow the picks.
    const auto showsErrorPicture = [this](int i) {
        const QImage image = m_run->CellImages().at(i)->image();
        const QColor c = image.isNull() ? QColor() : image.pixelColor(image.rect().center());
        return c.green() > 200 && c.red() < 60 && c.blue() < 60;
    };
    QTRY_VERIFY(showsErrorPicture(cell));
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(showsErrorPicture(i), i == cell);
}

// In each row the lower class draws one winner and the higher class two; clicking the second of
// those leaves exactly one candidate: with repeats off, 4 photos minus 2 on screen minus the lower
// winner; with repeats on, 3 minus 2; with presets, the one of p1, p2, p3 not on screen.
void TestDrawWindow::redrawAbsentWinner_data()
{
    QTest::addColumn<int>("photos");
    QTest::addColumn<bool>("allowRepeat");
    QTest::addColumn<QByteArray>("presets");
    QTest::addColumn<bool>("yes");
    // The lower class takes one winner, the higher two; the operator clicks the second of those.
    QTest::newRow("repeats off: the one who has not won") << 4 << false << QByteArray() << true;
    QTest::newRow("repeats on: the one not on screen") << 3 << true << QByteArray() << true;
    QTest::newRow("preset class: its third preset winner")
        << 8 << false << QByteArray("[一等奖]\r\np1\r\np2\r\np3\r\n") << true;
    QTest::newRow("No answered: nothing changes") << 4 << false << QByteArray() << false;
}

void TestDrawWindow::redrawAbsentWinner()
{
    QFETCH(int, photos);
    QFETCH(bool, allowRepeat);
    QFETCH(QByteArray, presets);
    QFETCH(bool, yes);
    makePhotos(photos);
    if (!presets.isEmpty())
        QVERIFY(writeAll(m_dir->file(QStringLiteral("bingo2.txt")), presets));
    Options o;
    o.allowRepeat = allowRepeat;
    prepareActivity({{QStringLiteral("一等奖"), 2, 2, 1}, {QStringLiteral("二等奖"), 1, 1, 0}}, o);
    openDraw();
    startAndStop();
    const int lower = m_run->shownLines().at(0);
    // The second stop fills the higher class's two cells.
    startAndStop();
    const QVector<int> stop = m_run->shownLines();
    QCOMPARE(stop.size(), 2);
    const QStringList rowsBefore = winnerRows();
    const QStringList listBefore = listLines();

    QSet<int> expected;
    for (int p = 0; p < photos; ++p) {
        if (!stop.contains(p) && (allowRepeat || p != lower))
            expected << p;
    }
    // With presets the replacement must come from the preset names, so the expected set is the
    // presets not already on screen.
    if (!presets.isEmpty())
        expected = QSet<int>({1, 2, 3}) - QSet<int>(stop.begin(), stop.end());
    QCOMPARE(expected.size(), 1);

    MessageBox::clearHistory();
    MessageBox::setNextAnswer(yes ? MessageBox::Yes : MessageBox::No);
    // Cell 1 holds stop[1], so the question names that person.
    clickCell(1);
    QCOMPARE(MessageBox::history().size(), 1);
    const MessageBox::Shown box = MessageBox::history().first();
    QCOMPARE(box.caption, DrawTexts::redrawCaption());
    QCOMPARE(box.text, DrawTexts::redrawQuestion(name(stop[1])));
    QCOMPARE(box.buttons, MessageBox::Yes | MessageBox::No);
    QCOMPARE(box.defaultButton, MessageBox::Yes);
    QVERIFY(box.stage);
    // Answering the box neither starts a roll nor changes the count: the replacement fills the
    // same slot, leaving curBingoNum at 2.
    QCOMPARE(pressState(), 0);
    QCOMPARE(m_win->runState().curBingoNum, 2);
    QCOMPARE(queryInt(db(), QStringLiteral("select curbingonum from w_run")), 2);
    QCOMPARE(g_animations, 2); // a redraw plays the winning music, not the animation

    // Answering No leaves the cells, rows, absent marks, list and music exactly as they were.
    if (!yes) {
        QCOMPARE(m_run->shownLines(), stop);
        QCOMPARE(winnerRows(), rowsBefore);
        QVERIFY(absentLines().isEmpty());
        QCOMPARE(listLines(), listBefore);
        QCOMPARE(player()->log.count(QStringLiteral("play once")), 2);
        return;
    }
    const int replacement = m_run->shownLines().at(1);
    QVERIFY(expected.contains(replacement));
    QCOMPARE(m_run->shownLines().at(0), stop[0]);
    QCOMPARE(m_run->CellCaptions().at(1)->text(), name(replacement));
    // The replacement is a new row in class 0 after the existing ones, and the absent person stays
    // listed with the absent mark followed by the replacement.
    QCOMPARE(winnerRows(), QStringList(rowsBefore) << row(0, QStringLiteral("一等奖"), replacement));
    QCOMPARE(absentLines(), QVector<int>({stop[1]}));
    QCOMPARE(listLines(),
        QStringList({QStringLiteral("二等奖"), name(lower), QStringLiteral("一等奖"), name(stop[0]),
            name(stop[1]) + DrawTexts::absentMark(), name(replacement)}));
    QCOMPARE(player()->log.count(QStringLiteral("play once")), 3);
    QCOMPARE(w<QLabel>("lblCurbingonum")->text(), QStringLiteral("2"));

    // Reopened, the list is the same; the class is complete, so the next Start ends the run.
    QVERIFY(closeWithEscape(m_run));
    QCOMPARE(m_win->runState().curClass, -1);
}

// One class of four, two per stop, so the first stop leaves room for a redraw.
void TestDrawWindow::redrawKeysOnlyAnswerTheBox()
{
    makePhotos(6);
    prepareActivity({{QStringLiteral("一等奖"), 4, 2, 1}});
    openDraw();
    startAndStop();
    const QVector<int> stop = m_run->shownLines();

    // The real box: a presentation pointer's key does nothing in it, Enter takes the default, Yes.
    MessageBox::setTestMode(false);
    auto restore = qScopeGuard([] { MessageBox::setTestMode(true); });
    QString defaultButton;
    int keysSent = 0;
    // clickCell blocks in the real box's modal loop; this timer fires inside that loop, finds the
    // box, and sends keys to it once, as keysSent guards.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        // A box in the show's look, not a system box, over the draw.
        auto *box = qobject_cast<StageBox *>(QApplication::activeModalWidget());
        if (!box || keysSent > 0)
            return;
        keysSent = 1;
        for (const QPushButton *b : box->findChildren<QPushButton *>()) {
            if (b->isDefault())
                defaultButton = b->objectName();
        }
        // The clock is moved past the gap before each key, so the gap is never the reason a key is
        // ignored.
        m_clock->advanceMs(1100);
        QTest::keyClick(box, Qt::Key_PageDown);
        // Should a key or a click reach the draw window behind the box, it does nothing either.
        press(Qt::Key_Space);
        clickCell(1);
        m_clock->advanceMs(1100);
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start(10);
    // Returns only after Return has answered the box.
    clickCell(0);
    poll.stop();
    QCOMPARE(keysSent, 1);
    QCOMPARE(defaultButton, QStringLiteral("btnYes"));

    // The redraw was made, and nothing else: no Start, no rolling.
    QCOMPARE(pressState(), 0);
    QCOMPARE(absentLines(), QVector<int>({stop[0]}));
    QCOMPARE(queryInt(db(), QStringLiteral("select count(*) from w_rundetail")), 3);
    QVERIFY(!child<QTimer>(m_run, "Timer1")->isActive());
    QCOMPARE(w<QAbstractButton>("btnStart")->text(), DrawTexts::startCaption());
    QCOMPARE(player()->log.count(QStringLiteral("play loop")), 1);
}

void TestDrawWindow::redrawRefused()
{
    makePhotos(2);
    prepareActivity({{QStringLiteral("一等奖"), 2, 2, 1}});
    openDraw();
    // While rolling: the operator is told, the draw goes on.
    press(Qt::Key_Space);
    clickCell(0);
    QCOMPARE(MessageBox::history().last().text, DrawTexts::escapeRefused());
    QCOMPARE(pressState(), 1);
    press(Qt::Key_Space);
    QCOMPARE(pressState(), 0);
    const QStringList rows = winnerRows();
    const QStringList list = listLines();

    // Both photos have won: nobody is left to take the slot.
    MessageBox::clearHistory();
    MessageBox::setNextAnswer(MessageBox::Yes);
    clickCell(1);
    QCOMPARE(MessageBox::history().size(), 2);
    QCOMPARE(MessageBox::history().last().text, DrawTexts::redrawNobodyLeft(name(m_run->shownLines().at(1))));
    QCOMPARE(MessageBox::history().last().caption, DrawTexts::hintCaption());
    QCOMPARE(winnerRows(), rows);
    QVERIFY(absentLines().isEmpty());
    QCOMPARE(listLines(), list);
    QCOMPARE(pressState(), 0);

    // Opened again (the run has ended, a new one begins): the photos left in the cells are no
    // winners of this draw.
    QTest::keyClick(m_run, Qt::Key_Escape);
    openDraw();
    QCOMPARE(m_run->CellImages().size(), 2);
    MessageBox::clearHistory();
    clickCell(0);
    QCOMPARE(MessageBox::history().size(), 1);
    QCOMPARE(MessageBox::history().first().text, DrawTexts::redrawNotAWinner());
    QCOMPARE(winnerRows(), rows);
}

// A plain file named photocache blocks the cache folder from being made.
void TestDrawWindow::photoKindsDrawnCompletely_data()
{
    QTest::addColumn<bool>("cacheWritable");
    QTest::newRow("photos kept on disk") << true;
    QTest::newRow("no disk cache: its folder cannot be made") << false;
}

// Eight photos of six kinds with mixed-case names and extensions, one hue each, 45 degrees apart.
void TestDrawWindow::photoKindsDrawnCompletely()
{
    QFETCH(bool, cacheWritable);
    if (!cacheWritable)
        QVERIFY(writeAll(m_dir->file(QStringLiteral("photocache")), "in the way"));
    m_photoFolder = m_dir->file(QStringLiteral("photos/"));
    QVERIFY(QDir().mkpath(m_photoFolder));
    // Every kind of photo the folder lists, one colour each.
    const QStringList names{"g.WEBP", "B.png", "a.jpg", "e.gif", "h.png", "c.webp", "f.bmp", "d.jpeg"};
    QHash<QString, QColor> colours;
    for (int i = 0; i < names.size(); ++i) {
        const QString path = m_photoFolder + names.at(i);
        const QColor colour = QColor::fromHsv(i * 45, 220, 230);
        colours.insert(path, colour);
        // Large enough for the disk cache to keep them.
        if (path.endsWith(QStringLiteral(".gif")))
            QVERIFY(writeAll(path, solidGif(QSize(900, 1200), colour.rgb())));
        else
            QVERIFY2(filled(QSize(900, 1200), colour).save(path, nullptr, 100), qPrintable(names.at(i)));
    }
    prepareActivity({{QStringLiteral("一等奖"), 8, 3, 2}});
    openDraw();
    // Listed kind by kind, in name order within each kind.
    const QStringList order{"a.jpg", "d.jpeg", "f.bmp", "e.gif", "B.png", "h.png", "c.webp", "g.WEBP"};
    QStringList listed;
    for (const QString &c : m_run->engine()->candidates())
        listed << QFileInfo(c).fileName();
    QCOMPARE(listed, order);

    // Each cell's centre pixel must be within 24 per channel of its photo's colour, to allow for
    // small shifts from lossy formats.
    const auto cellsShowTheirPhotos = [&] {
        const QVector<int> shown = m_run->shownLines();
        for (int i = 0; i < shown.size(); ++i) {
            const QImage image = m_run->CellImages().at(i)->image();
            const QColor want = colours.value(m_run->engine()->candidates().at(shown.at(i)));
            const QColor got = image.isNull() ? QColor() : image.pixelColor(image.rect().center());
            if (qAbs(got.red() - want.red()) > 24 || qAbs(got.green() - want.green()) > 24
                || qAbs(got.blue() - want.blue()) > 24)
                return false;
        }
        return !shown.isEmpty();
    };
    QSet<QString> winners;
    // A class of eight shown three at a time: stops of three, three and two.
    for (int stop = 0; stop < 3; ++stop) {
        startAndStop();
        QTRY_VERIFY(cellsShowTheirPhotos());
    }
    const QStringList rows = winnerRows();
    QCOMPARE(rows.size(), 8);
    for (const QString &r : rows)
        winners.insert(r.section(QLatin1Char('|'), 2, 2));
    // Every photo has won, once.
    QCOMPARE(winners, QSet<QString>(colours.keyBegin(), colours.keyEnd()));
    // The cache folder exists exactly when it could be made.
    QCOMPARE(QFileInfo(m_dir->file(QStringLiteral("photocache"))).isDir(), cacheWritable);
}

void TestDrawWindow::filledCellsCropPhotos()
{
    m_photoFolder = m_dir->file(QStringLiteral("photos/"));
    QVERIFY(QDir().mkpath(m_photoFolder));
    // Wide photos: red at both ends, green in the middle.
    for (int i = 0; i < 4; ++i) {
        QImage image = filled(QSize(600, 150), QColor(0, 200, 0));
        QPainter p(&image);
        p.fillRect(0, 0, 150, 150, Qt::red);
        p.fillRect(450, 0, 150, 150, Qt::red);
        p.end();
        QVERIFY(image.save(photo(i)));
    }
    Options o;
    o.photoSize = 1;
    prepareActivity({{QStringLiteral("一等奖"), 4, 2, 1}}, o);
    openDraw();
    // One class of four with two cells; the cells are checked after the start.
    press(Qt::Key_Space);
    // Each cell is filled with the middle of its photo: no red, nothing stretched.
    const auto filledWithMiddle = [this] {
        for (PictureBox *cell : m_run->CellImages()) {
            const QImage image = cell->image();
            if (image.size() != cell->size())
                return false;
            for (const QPoint &at :
                {QPoint(1, 1), image.rect().center(), QPoint(image.width() - 2, image.height() - 2)}) {
                const QColor c = image.pixelColor(at);
                if (c.red() > 60 || c.green() < 150)
                    return false;
            }
        }
        return m_run->CellImages().size() == 2;
    };
    QTRY_VERIFY(filledWithMiddle());
    const QRect cell = m_run->CellImages().at(0)->geometry();
    // The photos are 4:1, so a cell taller than a quarter of its width plus 10 px proves cropping
    // was needed; a 200 px wide cell must be over 60 px tall.
    QVERIFY(cell.height() > cell.width() / 4 + 10); // a cell not in the photo's proportions
}

// Runs only when sound can be heard and both files can be encoded; why carries the encoder's
// reason into the skip message.
void TestDrawWindow::drawWithTheMusicPeopleHave()
{
    // An MP3 rolls and an Ogg Vorbis fanfare announces, made here and played by the real player
    // into the sound output (the null sink that tools/test.sh starts).
    if (!AudioPlayer::hasOutput())
        QSKIP("No sound output here; tools/test.sh provides one with a PulseAudio null sink");
    QString why;
    if (!encodeSound(tonePcm(1200, 440), QStringLiteral("mp3"), m_dir->file(QStringLiteral("rolling.mp3")), &why)
        || !encodeSound(tonePcm(600, 660), QStringLiteral("ogg"), m_dir->file(QStringLiteral("Fanfare.OGG")), &why))
        QSKIP(qPrintable(why));

    // Recreates the windows with the real player; the scope guard puts back the FakeSoundPlayer
    // factory for later tests, and cleanup destroys these windows as usual.
    AppWindows::destroyAll();
    TfrmWin::setPlayerFactory(nullptr);
    auto fakeAgain = qScopeGuard([] { TfrmWin::setPlayerFactory([](QObject *p) { return new FakeSoundPlayer(p); }); });
    QVERIFY(AppWindows::createAll());
    m_win = AppWindows::main();
    m_run = AppWindows::run();
    SoundPlayer *mp = m_win->mp();
    QVERIFY(qobject_cast<AudioPlayer *>(mp));

    makePhotos(4);
    prepareActivity({{QStringLiteral("一等奖"), 2, 1, 0}});
    // These fields override the bk.wav and ok.wav written by prepareActivity; the music object
    // reports them as full paths in the program folder.
    child<QLineEdit>(m_win, "edtmusic1")->setText(QStringLiteral("rolling.mp3"));
    child<QLineEdit>(m_win, "edtmusic2")->setText(QStringLiteral("Fanfare.OGG"));

    bool driven = false;
    driveFromMainWindow(m_win, m_run, [&] {
        QTRY_VERIFY(m_run->isSetUp());
        QCOMPARE(m_win->music()->bgMusic(), m_dir->file(QStringLiteral("rolling.mp3")));
        QCOMPARE(m_win->music()->winMusic(), m_dir->file(QStringLiteral("Fanfare.OGG")));

        // Start: the background music plays and goes round, with no end in between.
        press(Qt::Key_Space);
        QCOMPARE(mp->mode(), SoundPlayer::Mode::Playing);
        QVERIFY(m_win->music()->autoRewind());
        qint64 last = 0;
        bool wrapped = false;
        // A position lower than the one before means playback went back to the start, which is how
        // the loop is detected within 20 s.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            const qint64 now = mp->position();
            wrapped = wrapped || now < last;
            last = now;
            return wrapped;
        }()),
            20000);
        QCOMPARE(mp->mode(), SoundPlayer::Mode::Playing);

        // Stop: the fanfare plays once and ends; the background does not come back.
        press(Qt::Key_Space);
        // The fanfare must play to its end, stay stopped, and last about the 600 passed to
        // tonePcm, within 30.
        QVERIFY(!m_win->music()->autoRewind());
        QTRY_COMPARE_WITH_TIMEOUT(mp->mode(), SoundPlayer::Mode::Stopped, 20000);
        QTest::qWait(200);
        QCOMPARE(mp->mode(), SoundPlayer::Mode::Stopped);
        QCOMPARE(mp->position(), mp->length());
        QVERIFY(std::abs(mp->length() - 600) <= 30);

        // The next start plays the background from its beginning.
        press(Qt::Key_Space);
        QCOMPARE(mp->mode(), SoundPlayer::Mode::Playing);
        QVERIFY(m_win->music()->autoRewind());
        // A position that is positive but under 1000 shows the background started again from the
        // beginning.
        QTRY_VERIFY(mp->position() > 0);
        QVERIFY(mp->position() < 1000);
        press(Qt::Key_Space);
        driven = closeWithEscape(m_run);
    });
    QVERIFY(driven);
    QCOMPARE(winnerRows().size(), 2);
}

// Uses activity 1 as the store sets it up, with a relative photo folder and a preset winner file
// for its third-class prize.
void TestDrawWindow::presetWinnerOfTheSampleActivity()
{
    // Activity 1 as a fresh installation has it: the sample photos in a folder relative to the program.
    const QString samples = m_dir->file(QStringLiteral("testimg/"));
    QVERIFY(QDir().mkpath(samples));
    const QDir built(builtAppDir() + QStringLiteral("/testimg"));
    for (const QString &name : built.entryList(QDir::Files)) {
        // Any old copy is removed first because QFile::copy fails when the destination exists.
        QFile::remove(samples + name);
        QVERIFY(QFile::copy(built.filePath(name), samples + name));
    }
    QCOMPARE(m_win->activityNo(), 1);
    QCOMPARE(m_win->personListFolder(), QStringLiteral("testimg\\"));
    QVERIFY(writeAll(m_dir->file(QStringLiteral("bingo1.txt")), QStringLiteral("[三等奖]\r\n王总\r\n").toUtf8()));

    openDraw();
    // The preset name is found among the photos, so no box with the preset caption appears.
    for (const MessageBox::Shown &box : MessageBox::history())
        QVERIFY2(box.caption != DrawTexts::presetCaption(), qPrintable(box.text));
    startAndStop();
    const QStringList rows = winnerRows();
    QCOMPARE(rows.size(), 4);
    // Stored paths use native separators, so the expected path is converted before matching.
    const QString boss = QDir::toNativeSeparators(samples + QStringLiteral("王总.jpg"));
    QVERIFY2(rows.filter(QStringLiteral("|三等奖|") + boss + QLatin1Char('|')).size() == 1, qPrintable(rows.join(' ')));
    QVERIFY(listLines().contains(QStringLiteral("王总")));
}

// One class of three, two per stop: after one stop and Escape the run is still open at class 0
// with two winners.
void TestDrawWindow::runFoundOverAtSetupEndsInTheMainWindow()
{
    makePhotos(6);
    prepareActivity({{QStringLiteral("一等奖"), 3, 2, 1}});
    openDraw();
    startAndStop();
    QTest::keyClick(m_run, Qt::Key_Escape);
    QCOMPARE(m_win->runState().curClass, 0);
    QLabel *state = child<QLabel>(m_win, "lblState");
    QPushButton *start = child<QPushButton>(m_win, "btnStart");
    QVERIFY(state->text() != DrawTexts::stateEnded());

    // The operator lowered the class to the two winners it has: the opening finds the run over.
    openDraw([](DrawSession &s) { s.activity.classes[0].rec.TotalNum = 2; });
    QCOMPARE(w<QLabel>("lblClassName")->text(), DrawTexts::endMessage());
    QCOMPARE(boxesWith(DrawTexts::endMessage()), 1);
    QCOMPARE(m_win->runState().curClass, -1);
    QCOMPARE(state->text(), DrawTexts::stateEnded());
    QCOMPARE(start->text(), DrawTexts::mainStartCaption());
    QCOMPARE(queryInt(db(), QStringLiteral("select runid from w_bingo where id=2")), -1);

    // Closing keeps the finished run and the main window's end state.
    QVERIFY(closeWithEscape(m_run));
    QCOMPARE(queryInt(db(), QStringLiteral("select count(*) from w_run")), 1);
    QCOMPARE(state->text(), DrawTexts::stateEnded());
    QCOMPARE(start->text(), DrawTexts::mainStartCaption());
}

// Class names containing separators, a drive-like path and a folder name beside the program.
void TestDrawWindow::classNamesWithSeparatorsListedAsWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("slash") << QStringLiteral("现金/红包");
    QTest::newRow("backslash") << QStringLiteral("现金\\红包");
    QTest::newRow("looks like a full path") << QStringLiteral("D:\\奖品\\红包");
    QTest::newRow("names a folder beside the program") << QStringLiteral("Magic/");
}

// The name is listed exactly as written, both right after the stop and when rebuilt from the store
// on reopening.
void TestDrawWindow::classNamesWithSeparatorsListedAsWritten()
{
    QFETCH(QString, name);
    makePhotos(3);
    prepareActivity({{name, 2, 1, 0}});
    openDraw();
    startAndStop();
    const int winner = m_run->shownLines().value(0, -1);
    QCOMPARE(listLines(), QStringList({name, QStringLiteral("p%1").arg(winner)}));

    // Listed again from the store at the next opening, the same.
    QTest::keyClick(m_run, Qt::Key_Escape);
    openDraw();
    QCOMPARE(listLines(), QStringList({name, QStringLiteral("p%1").arg(winner)}));
}

// The lower class (二等奖, drawn first) has the smaller caption font; the higher one a larger one.
void TestDrawWindow::captionsTakeTheNewClassFontWhole()
{
    makePhotos(6);
    prepareActivity({{QStringLiteral("一等奖"), 2, 2, 1, QStringLiteral("134,幼圆,16777215,40,0,0,0,0")},
        {QStringLiteral("二等奖"), 2, 2, 1, QStringLiteral("134,幼圆,16777215,9,0,0,0,0")}});
    openDraw();
    startAndStop();
    // The reference list of captions is kept, so the same widgets can be checked after the class
    // changes.
    const QList<RaisedLabel *> &captions = m_run->CellCaptions();
    QCOMPARE(captions.size(), 2);
    const int smallHeight = captions.at(0)->height();

    // Closing moves on to the next class; the cells kept show their names in its larger font.
    QTest::keyClick(m_run, Qt::Key_Escape);
    QCOMPARE(captions.size(), 2);
    for (RaisedLabel *caption : captions) {
        QCOMPARE(caption->font().pixelSize(), w<QLabel>("lblClass")->font().pixelSize());
        QCOMPARE(caption->size(), caption->sizeHint());
        QVERIFY(caption->height() > smallHeight);
    }
}

// Without presets all three photos are drawn; with p0 kept for the higher class's preset, only two
// are.
void TestDrawWindow::startRefusedWithNobodyLeft_data()
{
    QTest::addColumn<QString>("presets");
    QTest::addColumn<int>("drawnBefore");
    QTest::newRow("every photo has won") << QString() << 3;
    // The photo left is kept for the preset winner of the higher class.
    QTest::newRow("the rest is kept for another class") << QStringLiteral("[一等奖]\r\np0\r\n") << 2;
}

// The lower class wants five winners with five cells, more than the photos available, so its one
// stop is short.
void TestDrawWindow::startRefusedWithNobodyLeft()
{
    QFETCH(QString, presets);
    QFETCH(int, drawnBefore);
    makePhotos(3);
    if (!presets.isEmpty())
        QVERIFY(writeAll(m_dir->file(QStringLiteral("bingo2.txt")), presets.toUtf8()));
    prepareActivity({{QStringLiteral("一等奖"), 1, 1, 0}, {QStringLiteral("二等奖"), 5, 5, 4}});
    openDraw();
    startAndStop();
    QCOMPARE(queryInt(db(), QStringLiteral("select count(*) from w_rundetail")), drawnBefore);
    QCOMPARE(MessageBox::history().last().text, DrawTexts::shortOfCandidates(drawnBefore, 5));
    const QVector<int> winners = m_run->shownLines();
    const QStringList log = player()->log;

    // Nobody can be drawn for the class any more: the start is refused, with nothing announced.
    for (int attempt = 0; attempt < 2; ++attempt) {
        press(Qt::Key_Space);
        QCOMPARE(pressState(), 0);
        QCOMPARE(MessageBox::history().last().text, DrawTexts::nobodyLeft());
        QCOMPARE(MessageBox::history().last().caption, DrawTexts::hintCaption());
        QCOMPARE(w<QWidget>("btnStart")->property("text").toString(), DrawTexts::startCaption());
    }
    QCOMPARE(m_run->shownLines(), winners);
    QCOMPARE(player()->log, log);
    QCOMPARE(g_animations, 1);
    QCOMPARE(queryInt(db(), QStringLiteral("select count(*) from w_rundetail")), drawnBefore);
    // The class header appears once in the list, so the refused starts added nothing.
    QCOMPARE(listLines().count(QStringLiteral("二等奖")), 1);
    // The operator can still leave.
    QVERIFY(closeWithEscape(m_run));
}

void TestDrawWindow::prizePictureFitsThePanel_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("shrunk");
    QTest::newRow("wide and large") << QSize(2400, 1200) << true;
    QTest::newRow("tall and large") << QSize(600, 2000) << true;
    QTest::newRow("small: its own size") << QSize(90, 60) << false;
}

// One class with a prize picture of the given size, saved beside the program.
void TestDrawWindow::prizePictureFitsThePanel()
{
    QFETCH(QSize, picture);
    QFETCH(bool, shrunk);
    QVERIFY(filled(picture, QColor(0, 90, 200)).save(m_dir->file(QStringLiteral("prize.jpg"))));
    makePhotos(3);
    ClassRow c{QStringLiteral("一等奖"), 1, 1, 0};
    c.pic = QStringLiteral("prize.jpg");
    prepareActivity({c});
    openDraw();

    QWidget *panel = w<QWidget>("pnlPrize");
    QWidget *pic = w<QWidget>("imgpic");
    const QRect r = pic->geometry();
    QVERIFY(pic->isVisible());
    QVERIFY2(panel->rect().contains(r),
        qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height())
                       .arg(panel->width())
                       .arg(panel->height())));
    // The picture must sit under the prize memo and be centred in the panel to within 1 px.
    QVERIFY(r.top() > w<QWidget>("lblMemoPrize")->geometry().bottom());
    QVERIFY(qAbs(r.center().x() - panel->rect().center().x()) <= 1);
    if (shrunk) {
        QVERIFY(r.width() < picture.width() && r.height() < picture.height());
        // Proportions kept, to the pixel.
        QVERIFY(qAbs(r.width() * picture.height() - r.height() * picture.width())
            <= qMax(picture.width(), picture.height()));
    } else {
        QCOMPARE(r.size(), picture);
    }
}

void TestDrawWindow::operatorTextShownAsWritten()
{
    // Lines of a preset-winners file reach the operator exactly as written, never as markup.
    makePhotos(3);
    // Neither line names a photo in the folder, so both reach the operator in boxes at the
    // opening.
    const QStringList lines = {QStringLiteral("<b>王总</b>"), QStringLiteral("<img src=x>")};
    QVERIFY(writeAll(m_dir->file(QStringLiteral("bingo2.txt")),
        (QStringLiteral("[一等奖]\r\n") + lines.join(QStringLiteral("\r\n"))).toUtf8()));
    prepareActivity({{QStringLiteral("一等奖"), 1, 1, 0}});

    // The boxes are really shown here; each is read and closed as it comes.
    MessageBox::setTestMode(false);
    auto restore = qScopeGuard([] { MessageBox::setTestMode(true); });
    QStringList seen;
    QTimer closer;
    // Reads and closes every modal dialog except the draw window, noting each preset line found
    // and whether its label is plain text.
    connect(&closer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box || box == m_run)
            return;
        for (QLabel *label : box->findChildren<QLabel *>()) {
            for (const QString &line : lines) {
                if (label->text().contains(line))
                    seen << line + (label->textFormat() == Qt::PlainText ? QStringLiteral(" plain") : QString());
            }
        }
        box->done(0);
    });
    closer.start(10);
    // Returns only after every box of the opening has been closed by the timer.
    openDraw();
    closer.stop();
    // Sorted because the order in which the boxes appear is not checked.
    seen.sort();
    QCOMPARE(seen, QStringList({lines.at(0) + QStringLiteral(" plain"), lines.at(1) + QStringLiteral(" plain")}));
}

void TestDrawWindow::winnersListKeepsTheNewestInSight()
{
    makePhotos(3);
    prepareActivity({{QStringLiteral("一等奖"), 1, 1, 0}});
    openDraw();
    auto *list = w<WinnersList>("lblBingo");
    // The list fills its panel exactly, so its bottom edge is the panel's.
    QCOMPARE(list->geometry(), w<QWidget>("pnlList")->rect());
    for (int i = 0; i < 100; ++i)
        m_run->AddListLine(QStringLiteral("员工%1").arg(i));
    QCOMPARE(list->lines().size(), 100);
    QCOMPARE(list->lines().last(), QStringLiteral("员工99"));
    // The newest line stands at the panel's bottom edge, the oldest above it out of sight.
    QCOMPARE(list->lineRect(99).bottom(), list->height() - 1);
    QVERIFY(list->lineRect(0).bottom() < 0);
}

LUCKYDRAW_GUI_TEST_MAIN(TestDrawWindow)
#include "tst_drawwindow.moc"
