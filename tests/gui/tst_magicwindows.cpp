// The animation player window, PlayMagic, the chooser and the import dialog, with a stand-in for
// the browser (the real one is played in tst_magicplayer).

#include "GuiTestMain.h"
#include "OperatorTexts.h"
#include "TestMovies.h"
#include "TestSupport.h"
#include "Widgets.h"
#include "dialogs/FileDialog.h"
#include "dialogs/MessageBox.h"
#include "magic/MagicLog.h"
#include "magicwindows/MagicView.h"
#include "magicwindows/PlayMagic.h"
#include "magicwindows/ScreenBackdrop.h"
#include "magicwindows/TfrmImp.h"
#include "magicwindows/TfrmMagic.h"
#include "magicwindows/TfrmMagicset.h"
#include "platform/AppDir.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace ld;
using namespace ld::gui;
using namespace ld::test;

namespace {

// What the stand-in browsers saw.
struct ViewLog
{
    // Counts FakeView constructions, that is, browsers made for player windows; tests compare it
    // to tell whether PlayMagic opened or kept a window at all.
    int created = 0;
    int loads = 0;
    int reloads = 0;
    int clears = 0;
    int preloads = 0;
    int starts = 0;
    // Started in the load() frame callback just before firstFrame(), so its elapsed time at the
    // end shows how long the window stayed after its first frame.
    QElapsedTimer sinceFirstFrame; ///< started when a view reported its first frame
    // The bytes of the page file as they were at load() or preload() time, read then because the
    // same page file is rewritten for the next animation.
    QByteArray pageAtLoad;
    // Filled only by FakeBrowser::mousePressEvent, so it lists exactly the presses the player
    // window let through to the browser.
    QList<Qt::MouseButton> pressesReceived;
};
// Shared by every FakeView, which the factory creates out of the tests' reach; init() resets it
// before each test.
ViewLog g_log;

// How the stand-in browsers behave: like a browser that tells when the movie's first frame is
// drawn (`framesAfterMs` after a load; -1: a view that tells nothing), or that the player failed.
struct ViewBehaviour
{
    // The default -1 makes reportsFrames() false: load() then arms no frame callback and clear()
    // reports nothing.
    int framesAfterMs = -1;
    // When non-empty, the frame callback calls failed() with this text instead of firstFrame().
    QString failure;
};
// Read live by FakeView, so a test sets it before PlayMagic; init() puts back the defaults.
ViewBehaviour g_behaviour;

class FakeBrowser : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Leaves the event accepted and does not call the base handler, so the press stays in this
    // widget and does not travel on to its parent; a press that the window takes for itself never
    // shows up here.
    void mousePressEvent(QMouseEvent *e) override { g_log.pressesReceived << e->button(); }
};

// The factory set in initTestCase() installs this view in every player window. Each instance
// counts what it is asked to do in g_log, and it answers with firstFrame(), failed() or cleared()
// from timers, as g_behaviour sets.
class FakeView : public MagicView
{
public:
    // The browser widget is a child of `parent`, so the parent's lifetime governs it, not the
    // view's.
    explicit FakeView(QWidget *parent)
        : m_widget(new FakeBrowser(parent))
    {
        ++g_log.created;
    }
    QWidget *widget() override { return m_widget; }
    bool reportsFrames() const override { return g_behaviour.framesAfterMs >= 0; }
    void load(const QString &pageFile) override
    {
        ++g_log.loads;
        g_log.pageAtLoad = readAll(pageFile);
        if (!reportsFrames())
            return;
        // Captures the load count so a pending callback goes quiet once a newer load exists. For
        // example, if loads goes from 1 to 2 before the timer fires, the first callback sees 1 !=
        // 2 and returns.
        const int load = g_log.loads;
        // The callback runs with m_widget as its context, so it is dropped if the widget is
        // destroyed first.
        QTimer::singleShot(g_behaviour.framesAfterMs, m_widget, [this, load] {
            if (load != g_log.loads || m_cleared)
                return;
            if (!g_behaviour.failure.isEmpty()) {
                failed(g_behaviour.failure);
            } else {
                g_log.sinceFirstFrame.start();
                firstFrame();
            }
        });
        // Reset after arming; the callback only runs later from the event loop, so it sees false
        // unless clear() comes in between.
        m_cleared = false;
    }
    // Records the page like load(), but draws nothing until start(). It always reports success, so
    // callers take the held path.
    bool preload(const QString &pageFile) override
    {
        ++g_log.preloads;
        g_log.pageAtLoad = readAll(pageFile);
        m_held = true;
        m_cleared = false;
        return true;
    }
    // Does nothing unless a preload() is pending, so `starts` counts only held movies that were
    // actually started. Unlike load(), it ignores the load count and never reports failure; only
    // clear() silences it.
    void start() override
    {
        if (!m_held)
            return;
        m_held = false;
        ++g_log.starts;
        QTimer::singleShot(g_behaviour.framesAfterMs, m_widget, [this] {
            if (!m_cleared)
                firstFrame();
        });
    }
    // Only counted; a reload schedules no new first frame.
    void reload() override { ++g_log.reloads; }
    // Marks the view cleared so pending frame callbacks do nothing. It reports cleared()
    // asynchronously, and only for views that report frames, like a browser that tells nothing.
    void clear() override
    {
        ++g_log.clears;
        m_cleared = true;
        if (reportsFrames())
            QTimer::singleShot(0, m_widget, [this] { cleared(); });
    }

private:
    // Owned by the parent passed to the constructor.
    QWidget *m_widget;
    bool m_cleared = false;
    bool m_held = false;
};

// The first pass takes the first visible top-level widget with this object name and casts it to W.
// The second pass searches the descendants of every top-level widget, since findChildren is
// recursive. Returns null when neither pass finds a visible match.
template <typename W>
W *shownWindow(const QString &objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == objectName && w->isVisible())
            return qobject_cast<W *>(w);
    }
    // Dialogs with a parent are top-level windows too, but check their children as well.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        for (W *c : w->findChildren<W *>(objectName)) {
            if (c->isVisible())
                return c;
        }
    }
    return nullptr;
}

// Null once the player has closed, which the tests use to check that no window stays behind.
TfrmMagic *player()
{
    return shownWindow<TfrmMagic>(QStringLiteral("frmMagic"));
}

// Writes movetime.ini with a [movie] header and CRLF line ends. The entries are appended as given,
// so the caller chooses their encoding, for example GBK for Chinese names.
void writeTimes(const TempAppDir &dir, const QByteArray &entries)
{
    QVERIFY(writeAll(dir.file(QStringLiteral("Magic/movetime.ini")), "[movie]\r\n" + entries));
}

// Creates the Magic folder if needed and writes `name`.swf. The default content is testMovie();
// the tests pass other bytes to get files that cannot play.
void addMovie(const TempAppDir &dir, const QString &name, const QByteArray &bytes = testMovie())
{
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("Magic"))));
    QVERIFY(writeAll(dir.file(QStringLiteral("Magic/")) + name + QStringLiteral(".swf"), bytes));
}

// A missing or empty log gives an empty list. Otherwise the log is decoded from GBK and split on
// CRLF, dropping empty lines.
QStringList logLines()
{
    const QByteArray bytes = readAll(MagicLog::path());
    return bytes.isEmpty() ? QStringList()
                           : TextCodec::fromGbk(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Finds the button by object name and clicks it synchronously, so a button that opens a modal
// dialog blocks here until the dialog closes.
void click(QWidget *parent, const char *name)
{
    child<QAbstractButton>(parent, name)->click();
}

} // namespace

class TestMagicWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowSettings();
    void mouseOnTheMovie();
    void playMagicIgnoresUnknownNames_data();
    void playMagicIgnoresUnknownNames();
    void closesByItselfEvenAfterReplay();
    void playTimeArmsTheTimer_data();
    void playTimeArmsTheTimer();
    void oneWindowAtATime();
    void pageWrittenAfreshForEachAnimation();
    void pageWriteFailureStillCloses();
    void playTimeCountsFromTheFirstFrame();
    void movieThePlayerCannotShowClosesAtOnce();
    void noMovieNeverOpensAWindow_data();
    void noMovieNeverOpensAWindow();
    void playerKeptReadyForTheDraw();
    void backdropWhereWindowsCannotBeSeeThrough();

    void chooserWithoutSelection();
    void chooserListsPreviewsAndReturnsSelection();
    void doubleClickBesideTheItems();
    void importDialogValidation_data();
    void importDialogValidation();
    void importRefusesWhatCannotPlay_data();
    void importRefusesWhatCannotPlay();
    void importThroughTheChooser();
    void importWithoutFolder();

private:
    // Runs `action` once the window named `objectName` shows (inside its modal loop).
    void whenShown(const QString &objectName, std::function<void(QWidget *)> action);

    // Watchdog and polling timers. They have no parent, so cleanup() deletes them; QPointer turns
    // a timer already gone into a null delete.
    QList<QPointer<QTimer>> m_timers;
    // Set only by the watchdog; cleanup() turns it into a test failure.
    bool m_watchdogFired = false;
};

// Done once for the whole run: every player window gets a FakeView, and message and file dialogs
// run in test mode, whose history() and setNextFileName() the tests use.
void TestMagicWindows::initTestCase()
{
    MagicViews::setFactory([](QWidget *parent) { return new FakeView(parent); });
    MessageBox::setTestMode(true);
    FileDialog::setTestMode(true);
}

void TestMagicWindows::init()
{
    // Each test starts with zero counts and a view that reports no frames.
    g_log = ViewLog();
    g_behaviour = ViewBehaviour();
    // By default the player behaves as if windows can be see-through; only the backdrop test turns
    // this off.
    ScreenBackdrop::setTranslucencyOverride(true);
    MessageBox::clearHistory();
    FileDialog::clearHistory();
    m_watchdogFired = false;
    // Nothing here plays longer than this; a window still open then is a fault, not a wait.
    auto *watchdog = new QTimer;
    watchdog->setSingleShot(true);
    // Rejecting every visible dialog ends any modal loop, so a stuck PlayMagic or chooser call
    // returns and cleanup() reports the fault instead of the run hanging.
    connect(watchdog, &QTimer::timeout, this, [this] {
        m_watchdogFired = true;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        }
    });
    // 20 s is above every play time the tests write (at most 15000 ms), so only a window that
    // never closes trips it.
    watchdog->start(20000);
    m_timers << watchdog;
}

// Deletes the timers first so a leftover poll cannot fire during the next test. Then it fails the
// test if the watchdog fired or a PlayMagic call is still in progress.
void TestMagicWindows::cleanup()
{
    for (const QPointer<QTimer> &t : qAsConst(m_timers))
        delete t.data();
    m_timers.clear();
    QVERIFY2(!m_watchdogFired, "a window did not close");
    QVERIFY(!isMagicPlaying());
}

// PlayMagic and the buttons block in a modal loop, so the test cannot act after they return. A 5
// ms poll runs inside that loop instead, and it stops before calling `action` so the action runs
// once even when it spins the event loop itself.
void TestMagicWindows::whenShown(const QString &objectName, std::function<void(QWidget *)> action)
{
    auto *poll = new QTimer;
    m_timers << poll;
    // `poll` is captured raw; m_timers owns it and cleanup() deletes it.
    connect(poll, &QTimer::timeout, this, [poll, objectName, action] {
        if (QWidget *w = shownWindow<QWidget>(objectName)) {
            poll->stop();
            action(w);
        }
    });
    poll->start(5);
}

void TestMagicWindows::windowSettings()
{
    // Checks a player window that is built but never shown.
    TempAppDir dir(false);
    TfrmMagic w;
    QCOMPARE(w.objectName(), QStringLiteral("frmMagic"));
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(w.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(w.size(), QSize(400, 400));
    // The browser starts 5 px above and left of the window at the window's full size, so it covers
    // x from -5 to 394. The window's own strip from 395 to 399 is left uncovered, which the
    // backdrop test samples at (398, 398).
    QCOMPARE(child<QWidget>(&w, "WebBrowser1")->geometry(), QRect(-5, -5, 400, 400));
    QCOMPARE(w.geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    auto *menu = child<QMenu>(&w, "PopupMenu1");
    const QList<QAction *> items = menu->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0)->objectName(), QStringLiteral("N82"));
    QCOMPARE(items.at(0)->text(), QStringLiteral("重新播放动画"));
    QCOMPARE(items.at(1)->objectName(), QStringLiteral("N81"));
    QCOMPARE(items.at(1)->text(), QStringLiteral("关闭动画"));
    auto *timer = child<QTimer>(&w, "Timer1");
    // The closing timer waits until the window shows.
    QVERIFY(!timer->isActive()); // inactive until shown
}

void TestMagicWindows::mouseOnTheMovie()
{
    TempAppDir dir(false);
    TfrmMagic w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget *browser = child<QWidget>(&w, "WebBrowser1");
    auto *menu = child<QMenu>(&w, "PopupMenu1");

    // The right button opens the window's own menu; the browser never sees it.
    QTest::mousePress(browser, Qt::RightButton, {}, QPoint(100, 100));
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!g_log.pressesReceived.contains(Qt::RightButton));
    menu->hide();

    // So does a double click, also on an inner widget the browser makes later.
    auto *inner = new FakeBrowser(browser);
    // A child added after the window was built, covering the whole browser; the window must still
    // catch its events.
    inner->setGeometry(0, 0, 400, 400);
    inner->show();
    QTest::mouseDClick(inner, Qt::LeftButton, {}, QPoint(50, 50));
    QTRY_VERIFY(menu->isVisible());
    menu->hide();

    // Dragging with the left button moves the window; the press itself still reaches the movie.
    g_log.pressesReceived.clear();
    const QPoint start = w.pos();
    QTest::mousePress(inner, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(g_log.pressesReceived, QList<Qt::MouseButton>{Qt::LeftButton});
    // The move is sent by hand with LeftButton held, so the window sees it as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(110, 90), inner->mapToGlobal(QPointF(110, 90)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(inner, &move);
    QTest::mouseRelease(inner, Qt::LeftButton, {}, QPoint(110, 90));
    // Pressed at (50, 50) and moved to (110, 90): the window moves by that offset, (60, 40).
    QCOMPARE(w.pos() - start, QPoint(60, 40));
    QVERIFY(!menu->isVisible());
}

// Names that must not start anything: empty, a name with no file, and a name whose .swf is a
// folder.
void TestMagicWindows::playMagicIgnoresUnknownNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("no file") << QStringLiteral("missing");
    QTest::newRow("folder only") << QStringLiteral("sub");
}

void TestMagicWindows::playMagicIgnoresUnknownNames()
{
    QFETCH(QString, name);
    TempAppDir dir(false);
    addMovie(dir, QStringLiteral("party"));
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("Magic/sub.swf"))));
    // A file named only ".swf" exists, so the empty name is refused even though a file would match
    // a bare join.
    QVERIFY(writeAll(dir.file(QStringLiteral("Magic/.swf")), "FWS"));
    PlayMagic(name);
    // No browser, no message and no page written.
    QCOMPARE(g_log.created, 0);
    QVERIFY(MessageBox::history().isEmpty());
    QVERIFY(!QFile::exists(dir.file(QStringLiteral("tmp.htm"))));
}

void TestMagicWindows::closesByItselfEvenAfterReplay()
{
    TempAppDir dir(false);
    addMovie(dir, QStringLiteral("从天而降"));
    // The durations file is encoded in GBK for a Chinese key.
    writeTimes(dir, TextCodec::toGbk(QStringLiteral("从天而降=300\r\n")));
    int intervalSeen = 0;
    bool deadlineKept = false;
    whenShown(QStringLiteral("frmMagic"), [&](QWidget *w) {
        auto *timer = child<QTimer>(w, "Timer1");
        intervalSeen = timer->interval();
        // Waits 50 ms so the remaining time falls below 300. If the replay restarted the timer,
        // the remaining time would climb back toward 300 and `deadlineKept` would be false.
        QTest::qWait(50);
        const int remaining = timer->remainingTime();
        child<QAction>(w, "N82")->trigger();
        deadlineKept = timer->remainingTime() <= remaining;
    });
    // Blocks until the window has closed, through the 300 ms timer here.
    PlayMagic(QStringLiteral("从天而降"));
    // It returned: the window closed by itself, after the replay, and is gone.
    QCOMPARE(intervalSeen, 300);
    QVERIFY2(deadlineKept, "the replay must not restart the closing timer");
    QCOMPARE(g_log.created, 1);
    // One load and one reload: the replay item (N82) reloads the page instead of loading it again.
    QCOMPARE(g_log.loads, 1);
    QCOMPARE(g_log.reloads, 1);
    QVERIFY(!player());
    // The page named the movie's full path, in GBK.
    QVERIFY(g_log.pageAtLoad.contains(TextCodec::toGbk(dir.file(QStringLiteral("Magic/从天而降.swf")))));
}

void TestMagicWindows::playTimeArmsTheTimer_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<int>("interval");
    // No key for `party`: the timer runs for the default 2000 ms.
    QTest::newRow("no entry: the default") << QByteArray("other=100\r\n") << true << 2000;
    QTest::newRow("value") << QByteArray("party=4000\r\n") << true << 4000;
    // A zero time leaves the timer off, so N81 must close the window; the interval is not checked.
    QTest::newRow("zero: until closed by hand") << QByteArray("party=0\r\n") << false << 0;
    // A durations file spoilt by another program: every animation plays its default time.
    QByteArray noise(8192, '\0');
    // A linear congruential generator seeded with 7 keeps the high byte of each step, so the same
    // noise is produced on every run.
    quint32 x = 7;
    for (char &c : noise) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    // Any "party" in the noise is overwritten so the noise cannot happen to give that key a value.
    QTest::newRow("random bytes: the default") << noise.replace("party", "xxxxx") << true << 2000;
}

void TestMagicWindows::playTimeArmsTheTimer()
{
    QFETCH(QByteArray, entries);
    QFETCH(bool, armed);
    QFETCH(int, interval);
    TempAppDir dir(false);
    addMovie(dir, QStringLiteral("party"));
    writeTimes(dir, entries);
    bool active = false;
    int seen = -1;
    whenShown(QStringLiteral("frmMagic"), [&](QWidget *w) {
        auto *timer = child<QTimer>(w, "Timer1");
        // The page is loaded once the window shows; look then.
        QTRY_COMPARE(g_log.loads, 1);
        active = timer->isActive();
        seen = timer->interval();
        // Closes by hand, so rows whose timer is off or long still return.
        child<QAction>(w, "N81")->trigger();
    });
    PlayMagic(QStringLiteral("party"));
    QCOMPARE(active, armed);
    if (armed)
        QCOMPARE(seen, interval);
}

void TestMagicWindows::oneWindowAtATime()
{
    TempAppDir dir(false);
    addMovie(dir, QStringLiteral("a"));
    addMovie(dir, QStringLiteral("b"));
    writeTimes(dir, "a=0\r\nb=0\r\n");
    bool returnedAtOnce = false;
    whenShown(QStringLiteral("frmMagic"), [&](QWidget *w) {
        QVERIFY(isMagicPlaying());
        // A second request made while the first window plays returns at once and creates no
        // browser.
        PlayMagic(QStringLiteral("b")); // from a handler inside the first window's loop
        returnedAtOnce = true;
        QCOMPARE(g_log.created, 1);
        child<QAction>(w, "N81")->trigger();
    });
    PlayMagic(QStringLiteral("a"));
    QVERIFY(returnedAtOnce);
    QCOMPARE(g_log.created, 1);

    // Once it has closed, the next request plays.
    QString second;
    whenShown(QStringLiteral("frmMagic"), [&](QWidget *w) {
        // magicName() shows which animation the kept-open window plays.
        second = static_cast<TfrmMagic *>(w)->magicName();
        child<QAction>(w, "N81")->trigger();
    });
    PlayMagic(QStringLiteral("b"));
    QCOMPARE(g_log.created, 2);
    QCOMPARE(second, QStringLiteral("b"));
}

void TestMagicWindows::pageWrittenAfreshForEachAnimation()
{
    TempAppDir dir(false);
    addMovie(dir, QStringLiteral("a"));
    addMovie(dir, QStringLiteral("b"));
    // 50 ms times let each PlayMagic close by itself and return.
    writeTimes(dir, "a=50\r\nb=50\r\n");
    PlayMagic(QStringLiteral("a"));
    QVERIFY(g_log.pageAtLoad.contains(dir.file(QStringLiteral("Magic/a.swf")).toUtf8()));
    PlayMagic(QStringLiteral("b"));
    QVERIFY(g_log.pageAtLoad.contains(dir.file(QStringLiteral("Magic/b.swf")).toUtf8()));
    // The second page keeps nothing of the first.
    QVERIFY(!g_log.pageAtLoad.contains("a.swf"));
    // The page loaded is the tmp.htm file in the app directory, as it is on disk.
    QCOMPARE(readAll(dir.file(QStringLiteral("tmp.htm"))), g_log.pageAtLoad);
}

void TestMagicWindows::pageWriteFailureStillCloses()
{
    TempAppDir dir(false);
    addMovie(dir, QStringLiteral("party"));
    writeTimes(dir, "party=100\r\n");
    // A folder named tmp.htm makes writing the page fail.
    QVERIFY(QDir().mkdir(dir.file(QStringLiteral("tmp.htm"))));
    PlayMagic(QStringLiteral("party"));
    // The error is told, nothing is loaded, and the timer still closed the window.
    QCOMPARE(MessageBox::history().size(), 1);
    QCOMPARE(MessageBox::history().first().icon, MessageBox::Critical);
    QVERIFY(MessageBox::history().first().text.contains(QStringLiteral("tmp.htm")));
    // No load happened, yet PlayMagic returned, so the closing timer still ran.
    QCOMPARE(g_log.loads, 0);
}

void TestMagicWindows::playTimeCountsFromTheFirstFrame()
{
    TempAppDir dir(false);
    addMovie(dir, QStringLiteral("party"));
    writeTimes(dir, "party=300\r\n");
    // The first frame comes 500 ms after the load.
    g_behaviour.framesAfterMs = 500; // the player takes its time to draw
    QElapsedTimer clock;
    bool armedBeforeTheFrame = true;
    whenShown(QStringLiteral("frmMagic"), [&](QWidget *w) {
        auto *timer = child<QTimer>(w, "Timer1");
        QTRY_COMPARE(g_log.loads, 1);
        // Sampled right after the load, before the first frame, when the timer must still be off.
        armedBeforeTheFrame = timer->isActive();
        QTRY_VERIFY_WITH_TIMEOUT(timer->isActive(), 5000);
        QCOMPARE(timer->interval(), 300);
    });
    clock.start();
    PlayMagic(QStringLiteral("party"));
    QVERIFY2(!armedBeforeTheFrame, "the play time must not run before the first frame");
    // 500 ms until the first frame plus 300 ms of play time gives at least 800 ms.
    QVERIFY(clock.elapsed() >= 800);
    // The whole play time after the first frame, not after the window showed.
    const qint64 shownFor = g_log.sinceFirstFrame.elapsed();
    QVERIFY2(shownFor >= 300, qPrintable(QStringLiteral("closed %1 ms after the first frame").arg(shownFor)));
    // One clear when the window closes, and a normal play writes nothing to the log.
    QCOMPARE(g_log.clears, 1);
    QVERIFY(logLines().isEmpty());
}

void TestMagicWindows::movieThePlayerCannotShowClosesAtOnce()
{
    TempAppDir dir(false);
    addMovie(dir, QStringLiteral("party"));
    // The long play time shows the window closed because of the failure, not the timer.
    writeTimes(dir, "party=15000\r\n");
    g_behaviour.framesAfterMs = 50;
    g_behaviour.failure = QStringLiteral("panic");
    QElapsedTimer clock;
    clock.start();
    PlayMagic(QStringLiteral("party"));
    // Closed on the failure, well before the 15 s play time.
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(MessageBox::history().isEmpty());
    const QStringList lines = logLines();
    // The failure goes to the log with the animation name and the player's text; no message box is
    // shown.
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().contains(QStringLiteral("party")));
    QVERIFY(lines.first().contains(QStringLiteral("panic")));
}

// Contents that are not a playable movie, checked before any window opens.
void TestMagicWindows::noMovieNeverOpensAWindow_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("renamed picture") << QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11);
    QTest::newRow("web page") << QByteArray("<html><body>not found</body></html>");
    QTest::newRow("damaged header") << QByteArray("CWS\x0a\xff\xff\xff\x7f") + QByteArray(64, 'x');
}

void TestMagicWindows::noMovieNeverOpensAWindow()
{
    QFETCH(QByteArray, bytes);
    TempAppDir dir(false);
    addMovie(dir, QStringLiteral("party"), bytes);
    writeTimes(dir, "party=3000\r\n");
    QWidget owner;
    warmUpMagicPlayer(&owner, QStringLiteral("party"));
    // Warming up on such a file leaves the player cold.
    QVERIFY(!isMagicPlayerWarm(&owner));
    PlayMagic(QStringLiteral("party"), &owner);
    // Nothing reached the audience; the log tells the operator why.
    QCOMPARE(g_log.created, 0);
    QVERIFY(MessageBox::history().isEmpty());
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().contains(QStringLiteral("party")));
    // The log line names the file with native separators.
    QVERIFY(lines.first().contains(QDir::toNativeSeparators(dir.file(QStringLiteral("Magic/party.swf")))));
}

void TestMagicWindows::playerKeptReadyForTheDraw()
{
    TempAppDir dir(false);
    addMovie(dir, QStringLiteral("party"));
    writeTimes(dir, "party=50\r\n");
    // Frames are reported at once, so the warm-up play finishes quickly.
    g_behaviour.framesAfterMs = 0;
    QWidget owner;
    QWidget other;
    // An unknown name leaves the player cold; a real one warms it and creates the owner's single
    // browser.
    warmUpMagicPlayer(&owner, QStringLiteral("missing"));
    QVERIFY(!isMagicPlayerWarm(&owner));
    warmUpMagicPlayer(&owner, QStringLiteral("party"));
    QVERIFY(isMagicPlayerWarm(&owner));
    QCOMPARE(g_log.created, 1);
    QTRY_VERIFY(isMagicPlayerReady(&owner));
    // Out of sight, the kept player has played the animation once, and emptied its page again.
    QTRY_COMPARE(g_log.clears, 1);
    QCOMPARE(g_log.loads, 1);
    QVERIFY(!player());

    // Every stop plays in the same window. The stop loads its movie held, before the window
    // shows; the window only starts it. Unprepared, the window loads it itself.
    for (int stop = 0; stop < 3; ++stop) {
        prepareMagic(QStringLiteral("party"), &owner);
        QCOMPARE(g_log.preloads, stop + 1);
        QVERIFY(!player());
        PlayMagic(QStringLiteral("party"), &owner);
        QVERIFY(!isMagicPlaying());
    }
    QCOMPARE(g_log.starts, 3);
    // Without prepareMagic the kept window loads the page itself: the second load, and still one
    // browser.
    PlayMagic(QStringLiteral("party"), &owner);
    QCOMPARE(g_log.created, 1);
    QCOMPARE(g_log.loads, 2);
    QVERIFY(g_log.pageAtLoad.contains(dir.file(QStringLiteral("Magic/party.swf")).toUtf8()));
    // Another window gets a window of its own, which goes when it has closed.
    PlayMagic(QStringLiteral("party"), &other);
    QCOMPARE(g_log.created, 2);
    QVERIFY(isMagicPlayerWarm(&owner));

    releaseMagicPlayer(&owner);
    QVERIFY(!isMagicPlayerWarm(&owner));
    QVERIFY(owner.findChildren<TfrmMagic *>().isEmpty());
    // After release, the owner's next play gets a fresh window that is not kept as a child.
    PlayMagic(QStringLiteral("party"), &owner);
    QCOMPARE(g_log.created, 3);
    QVERIFY(owner.findChildren<TfrmMagic *>().isEmpty());
}

void TestMagicWindows::backdropWhereWindowsCannotBeSeeThrough()
{
    TempAppDir dir(false);
    // A window under the player: red on the left half of the screen, blue on the right.
    QWidget below;
    // `below` fills the primary screen in blue, with a red child over its left half.
    below.setGeometry(QGuiApplication::primaryScreen()->geometry());
    below.setAutoFillBackground(true);
    QPalette pal = below.palette();
    pal.setColor(QPalette::Window, Qt::blue);
    below.setPalette(pal);
    auto *left = new QWidget(&below);
    left->setAutoFillBackground(true);
    pal.setColor(QPalette::Window, Qt::red);
    left->setPalette(pal);
    left->setGeometry(0, 0, below.width() / 2, below.height());
    below.show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));

    // Behaves as if windows cannot be see-through, so the player paints the screen beneath it as
    // its backdrop.
    ScreenBackdrop::setTranslucencyOverride(false);
    TfrmMagic w(&below);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Centred: half over red, half over blue, and the window paints just that.
    QImage shown = w.grab().toImage();
    // The window is centred on the screen, so its x = 20 lies over the red left half and x = 380
    // over the blue right half.
    QCOMPARE(QColor(shown.pixel(20, 200)), QColor(Qt::red));
    QCOMPARE(QColor(shown.pixel(380, 200)), QColor(Qt::blue));
    QCOMPARE(QColor(shown.pixel(398, 398)), QColor(Qt::blue)); // the strip beside the browser
    // Dragged onto the blue half, it paints blue.
    w.move(below.width() - w.width(), 10);
    QTRY_COMPARE(QColor(w.grab().toImage().pixel(20, 200)), QColor(Qt::blue));
    w.close();

    // Where windows can be see-through, it paints nothing of its own.
    ScreenBackdrop::setTranslucencyOverride(true);
    w.show();
    // With translucency, no backdrop is kept and the pixels stay fully transparent.
    QVERIFY(w.backdrop().isNull());
    QCOMPARE(qAlpha(w.grab().toImage().pixel(20, 200)), 0);
    w.close();
}

void TestMagicWindows::chooserWithoutSelection()
{
    TempAppDir dir(false);
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("Magic"))));
    TfrmMagicset chooser;
    QCOMPARE(chooser.objectName(), QStringLiteral("frmMagicset"));
    QCOMPARE(chooser.windowTitle(), QStringLiteral("选择中奖动画"));
    chooser.show();
    auto *list = child<QListWidget>(&chooser, "ListView1");
    QCOMPARE(list->count(), 0);
    // Preview and OK without a selection both show the same hint; the chooser stays open and no
    // player is made.
    click(&chooser, "RzBitBtn1"); // 预览
    click(&chooser, "RzBitBtn2"); // 确定
    const QList<MessageBox::Shown> shown = MessageBox::history();
    QCOMPARE(shown.size(), 2);
    for (const MessageBox::Shown &s : shown) {
        QCOMPARE(s.text, OperatorTexts::chooseAnimation());
        QCOMPARE(s.caption, OperatorTexts::hintCaption());
        QCOMPARE(s.icon, MessageBox::Information);
    }
    QVERIFY(chooser.isVisible());
    QCOMPARE(g_log.created, 0);
    QCOMPARE(chooser.selectedCaption(), QString());
}

void TestMagicWindows::chooserListsPreviewsAndReturnsSelection()
{
    TempAppDir dir(false);
    addMovie(dir, QStringLiteral("从天而降"));
    addMovie(dir, QStringLiteral("party"));
    writeTimes(dir, "party=0\r\n");
    // Only .swf files are listed, without their extension; readme.txt is left out.
    QVERIFY(writeAll(dir.file(QStringLiteral("Magic/readme.txt")), "x"));
    TfrmMagicset chooser;
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    auto *list = child<QListWidget>(&chooser, "ListView1");
    QStringList captions;
    for (int i = 0; i < list->count(); ++i) {
        captions << list->item(i)->text();
        QVERIFY(!list->item(i)->icon().isNull());
    }
    // Sorted before comparing because the list order is not checked.
    captions.sort();
    QCOMPARE(captions, (QStringList{QStringLiteral("party"), QStringLiteral("从天而降")}));
    QVERIFY(list->selectedItems().isEmpty());

    // Preview plays the selected animation; the selection survives it.
    QListWidgetItem *party = list->findItems(QStringLiteral("party"), Qt::MatchExactly).first();
    party->setSelected(true);
    QString played;
    whenShown(QStringLiteral("frmMagic"), [&](QWidget *w) {
        played = static_cast<TfrmMagic *>(w)->magicName();
        child<QAction>(w, "N81")->trigger();
    });
    // Blocks until the preview closes; `party` has time 0, so the poll closes it by hand.
    click(&chooser, "RzBitBtn1");
    QCOMPARE(played, QStringLiteral("party"));
    QCOMPARE(chooser.selectedCaption(), QStringLiteral("party"));

    // A double click on an item previews it too.
    QListWidgetItem *other = list->findItems(QStringLiteral("从天而降"), Qt::MatchExactly).first();
    whenShown(QStringLiteral("frmMagic"), [&](QWidget *w) {
        played = static_cast<TfrmMagic *>(w)->magicName();
        child<QAction>(w, "N81")->trigger();
    });
    const QPoint at = list->visualItemRect(other).center();
    // The click selects the item, then the double click previews it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(played, QStringLiteral("从天而降"));
    QCOMPARE(g_log.created, 2);

    // OK accepts with the most recent selection.
    click(&chooser, "RzBitBtn2");
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    QCOMPARE(chooser.selectedCaption(), QStringLiteral("从天而降"));

    // Shown again, the list is read anew.
    addMovie(dir, QStringLiteral("new"));
    chooser.show();
    QCOMPARE(list->count(), 3);
}

void TestMagicWindows::doubleClickBesideTheItems()
{
    TempAppDir dir(false);
    addMovie(dir, QStringLiteral("party"));
    TfrmMagicset chooser;
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    auto *list = child<QListWidget>(&chooser, "ListView1");
    QCOMPARE(list->count(), 1);
    list->item(0)->setSelected(true);
    // A point 5 px in from the viewport's lower-right corner, confirmed empty by itemAt().
    const QPoint empty(list->viewport()->width() - 5, list->viewport()->height() - 5);
    QVERIFY(!list->itemAt(empty));
    // Even with an item selected, a double click on empty space gives the hint and plays nothing.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, empty);
    QCOMPARE(MessageBox::history().size(), 1);
    QCOMPARE(MessageBox::history().first().text, OperatorTexts::chooseAnimation());
    QCOMPARE(MessageBox::history().first().caption, OperatorTexts::hintCaption());
    QCOMPARE(g_log.created, 0);
}

void TestMagicWindows::importRefusesWhatCannotPlay_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    // Each row's `told` is a fragment the refusal message must contain.
    QTest::addColumn<QString>("told"); ///< a part of the message
    QTest::newRow("equals sign") << "a+b=c.swf" << testMovie() << "“=”";
    QTest::newRow("comment") << ";comment.swf" << testMovie() << "“;”";
    QTest::newRow("section") << "[www.site.com]烟花.swf" << testMovie() << "“[”";
    QTest::newRow("leading blank") << " party.swf" << testMovie() << "空格";
    QTest::newRow("backslash") << "a\\b.swf" << testMovie() << "“\\”";
    QTest::newRow("beyond gbk") << "烟花🎉.swf" << testMovie() << "GBK";
    QTest::newRow("empty file") << "party.swf" << QByteArray() << OperatorTexts::emptyFile();
    QTest::newRow("renamed picture") << "party.swf" << QByteArray("\x89PNG\r\n\x1a\n", 8) << "不是 Flash 动画文件";
}

void TestMagicWindows::importRefusesWhatCannotPlay()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, told);
    TempAppDir dir(false);
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("Magic"))));
    // A known durations file, compared byte for byte afterwards.
    QVERIFY(writeAll(dir.file(QStringLiteral("Magic/movetime.ini")), "[movie]\r\nold=3000\r\n"));
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("in"))));
    QVERIFY(writeAll(dir.file(QStringLiteral("in/")) + fileName, bytes));
    TfrmImp dialog;
    dialog.show();
    // The next file dialog returns this path; RzRapidFireButton1 browses and RzBitBtn2 confirms.
    FileDialog::setNextFileName(dir.file(QStringLiteral("in/")) + fileName);
    click(&dialog, "RzRapidFireButton1");
    click(&dialog, "RzBitBtn2");
    // The dialog stays, says why, and nothing reaches the folder or the durations file.
    QVERIFY(dialog.isVisible());
    QCOMPARE(MessageBox::history().size(), 1);
    QCOMPARE(MessageBox::history().first().caption, OperatorTexts::hintCaption());
    QVERIFY2(MessageBox::history().first().text.contains(told), qPrintable(MessageBox::history().first().text));
    QCOMPARE(readAll(dir.file(QStringLiteral("Magic/movetime.ini"))), QByteArray("[movie]\r\nold=3000\r\n"));
}

void TestMagicWindows::importDialogValidation_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("playTime");
    QTest::addColumn<QString>("message");
    // A null play time keeps the proposed 4000; 9 is refused and 10 accepted, as is the proposal
    // itself.
    QTest::newRow("no file") << QString() << "4000"
                             << "请选择Flash文件";
    QTest::newRow("9 refused") << "party.swf"
                               << "9"
                               << "请输入正确的动画时长";
    QTest::newRow("text refused") << "party.swf"
                                  << "abc"
                                  << "请输入正确的动画时长";
    QTest::newRow("beyond a minute refused") << "party.swf"
                                             << "60001"
                                             << "请输入正确的动画时长";
    QTest::newRow("10 accepted") << "party.swf"
                                 << "10" << QString();
    QTest::newRow("proposal accepted") << "party.swf" << QString() << QString();
}

void TestMagicWindows::importDialogValidation()
{
    QFETCH(QString, file);
    QFETCH(QString, playTime);
    QFETCH(QString, message);
    TempAppDir dir(false);
    // A relative name becomes a file in the temp app directory, holding a test movie.
    if (!file.isEmpty()) {
        file = dir.file(file);
        QVERIFY(writeAll(file, testMovie()));
    }
    TfrmImp dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("frmImp"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("导入开奖动画"));
    auto *edit1 = child<QLineEdit>(&dialog, "Edit1");
    auto *edit2 = child<QLineEdit>(&dialog, "Edit2");
    // Edit1 can only be filled by browsing; Edit2 proposes 4000.
    QVERIFY(edit1->isReadOnly());
    QCOMPARE(edit2->text(), QStringLiteral("4000"));
    dialog.show();
    if (!file.isEmpty()) {
        FileDialog::setNextFileName(file);
        click(&dialog, "RzRapidFireButton1");
        QCOMPARE(FileDialog::history().last().filter, OperatorTexts::flashFilter());
    }
    QCOMPARE(edit1->text(), file);
    // isNull, not isEmpty: a null value leaves the proposal in place.
    if (!playTime.isNull())
        edit2->setText(playTime);
    click(&dialog, "RzBitBtn2");
    // An empty expected message means the dialog accepts and closes silently.
    if (message.isEmpty()) {
        QVERIFY(MessageBox::history().isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        return;
    }
    QCOMPARE(MessageBox::history().size(), 1);
    QCOMPARE(MessageBox::history().first().text, message);
    QCOMPARE(MessageBox::history().first().caption, OperatorTexts::hintCaption());
    QCOMPARE(MessageBox::history().first().icon, MessageBox::Information);
    QVERIFY(dialog.isVisible());
    // After a refused time, focus moves to Edit2.
    if (!file.isEmpty())
        QCOMPARE(dialog.focusWidget(), edit2);
}

void TestMagicWindows::importThroughTheChooser()
{
    TempAppDir dir(false);
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("Magic"))));
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("in"))));
    const QString source = dir.file(QStringLiteral("in/party.swf"));
    const QByteArray movie = testMovie();
    QVERIFY(writeAll(source, movie));
    TfrmMagicset chooser;
    chooser.show();
    auto *list = child<QListWidget>(&chooser, "ListView1");

    // The same source is imported three times, with these play times.
    const char *times[] = {"4000", "5000", "10"};
    for (int round = 0; round < 3; ++round) {
        whenShown(QStringLiteral("frmImp"), [&, round](QWidget *imp) {
            auto *edit1 = child<QLineEdit>(imp, "Edit1");
            auto *edit2 = child<QLineEdit>(imp, "Edit2");
            // The reused dialog still holds the previous import.
            QCOMPARE(edit1->text(), round == 0 ? QString() : source);
            QCOMPARE(edit2->text(), QString::fromLatin1(round == 0 ? "4000" : times[round - 1]));
            FileDialog::setNextFileName(source);
            click(imp, "RzRapidFireButton1");
            edit2->setText(QString::fromLatin1(times[round]));
            click(imp, "RzBitBtn2");
        });
        // RzBitBtn4 opens the import dialog and blocks until it closes.
        click(&chooser, "RzBitBtn4");
    }
    // Cancelled: nothing changes.
    whenShown(QStringLiteral("frmImp"), [&](QWidget *imp) { click(imp, "RzBitBtn3"); });
    click(&chooser, "RzBitBtn4");

    QStringList captions;
    for (int i = 0; i < list->count(); ++i)
        captions << list->item(i)->text();
    captions.sort();
    // Each clashing import gets the next free name: party, party1, party2.
    QCOMPARE(captions, (QStringList{QStringLiteral("party"), QStringLiteral("party1"), QStringLiteral("party2")}));
    QVERIFY(list->selectedItems().isEmpty());
    const IniFile ini(dir.file(QStringLiteral("Magic/movetime.ini")));
    QCOMPARE(ini.value(QStringLiteral("movie"), QStringLiteral("party")), QStringLiteral("4000"));
    QCOMPARE(ini.value(QStringLiteral("movie"), QStringLiteral("party1")), QStringLiteral("5000"));
    QCOMPARE(ini.value(QStringLiteral("movie"), QStringLiteral("party2")), QStringLiteral("10"));
    // The third copy holds exactly the source bytes.
    QCOMPARE(readAll(dir.file(QStringLiteral("Magic/party2.swf"))), movie);
    QVERIFY(MessageBox::history().isEmpty());
}

void TestMagicWindows::importWithoutFolder()
{
    // No Magic folder is made here, so the durations file cannot be written.
    TempAppDir dir(false);
    const QString source = dir.file(QStringLiteral("party.swf"));
    QVERIFY(writeAll(source, testMovie()));
    TfrmMagicset chooser;
    chooser.show();
    whenShown(QStringLiteral("frmImp"), [&](QWidget *imp) {
        FileDialog::setNextFileName(source);
        click(imp, "RzRapidFireButton1");
        click(imp, "RzBitBtn2");
    });
    click(&chooser, "RzBitBtn4");
    // The durations file cannot be written: the error ends the import.
    QCOMPARE(MessageBox::history().size(), 1);
    QCOMPARE(MessageBox::history().first().icon, MessageBox::Critical);
    QVERIFY(MessageBox::history().first().text.contains(QStringLiteral("movetime.ini")));
    // After the error the list stays empty.
    QCOMPARE(child<QListWidget>(&chooser, "ListView1")->count(), 0);
}

LUCKYDRAW_GUI_TEST_MAIN(TestMagicWindows)
#include "tst_magicwindows.moc"
