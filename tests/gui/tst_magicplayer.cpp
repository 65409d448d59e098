// Plays animations in the real player window: the browser, the Flash player, the movie's
// closing command, the play time counted from the first frame, Chinese text in the player's own
// fonts, movies the player cannot show, and the look where windows cannot be see-through.

#include "TestMovies.h"
#include "TestSupport.h"
#include "Widgets.h"
#include "magic/MagicLog.h"
#include "magicwindows/MagicView.h"
#include "magicwindows/PlayMagic.h"
#include "magicwindows/ScreenBackdrop.h"
#include "magicwindows/TfrmMagic.h"
#include "platform/AppDir.h"
#include "platform/TextCodec.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineView>
#include <QtTest>

#include <functional>

using namespace ld;
using namespace ld::gui;
using namespace ld::test;

namespace {

// An application folder with the Flash player, its font and the movie `name`.
struct Folder
{
    explicit Folder(const QString &name, const QByteArray &movie, int playTimeMs)
    {
        QFile::link(builtAppDir() + QStringLiteral("/ruffle"), dir.file(QStringLiteral("ruffle")));
        if (QFileInfo::exists(builtAppDir() + QStringLiteral("/fonts")))
            QFile::link(builtAppDir() + QStringLiteral("/fonts"), dir.file(QStringLiteral("fonts")));
        QDir().mkpath(dir.file(QStringLiteral("Magic")));
        writeAll(dir.file(QStringLiteral("Magic/")) + name + QStringLiteral(".swf"), movie);
        writeAll(dir.file(QStringLiteral("Magic/movetime.ini")),
            TextCodec::toGbk(QStringLiteral("[movie]\r\n%1=%2\r\n").arg(name).arg(playTimeMs)));
    }
    TempAppDir dir{false};
};

QTimer *closingTimer(QWidget *w)
{
    return child<QTimer>(w, "Timer1");
}

// Pixels of `image` that are drawn (not see-through), and of those, the ones close to `colour`.
struct Count
{
    int opaque = 0;
    int like = 0;
};
Count count(const QImage &image, QColor colour = QColor())
{
    Count c;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 200)
                continue;
            ++c.opaque;
            if (colour.isValid() && qAbs(qRed(p) - colour.red()) < 60 && qAbs(qGreen(p) - colour.green()) < 60
                && qAbs(qBlue(p) - colour.blue()) < 60)
                ++c.like;
        }
    }
    return c;
}

// Runs `action` once a player window shows, inside its modal loop.
void whenShown(std::function<void(TfrmMagic *)> action)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *player = qobject_cast<TfrmMagic *>(w); player && player->isVisible()) {
                poll->stop();
                poll->deleteLater();
                action(player);
                return;
            }
        }
    });
    poll->start(5);
}

} // namespace

class TestMagicPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void playsAnimationUntilItsClosingCommand();
    void playTimeCountsFromTheFirstFrame();
    void chineseTextInThePlayersFont();
    void movieThePlayerCannotShowNeverShows_data();
    void movieThePlayerCannotShowNeverShows();
    void playerKeptReadyPlaysEveryStop();
    void backdropWhereWindowsCannotBeSeeThrough();
    void compositorFound();

private:
    QVariant evaluate(QWebEngineView *view, const QString &script);
};

void TestMagicPlayer::initTestCase()
{
    QVERIFY2(QFile::exists(builtAppDir() + QStringLiteral("/ruffle/ruffle.js")),
        "the Flash player is missing from the ready-to-run folder (tools/setup.sh installs it)");
}

void TestMagicPlayer::init()
{
    // The grabs below tell the movie from its surroundings by transparency.
    ScreenBackdrop::setTranslucencyOverride(true);
}

QVariant TestMagicPlayer::evaluate(QWebEngineView *view, const QString &script)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    QDeadlineTimer deadline(5000);
    while (!done && !deadline.hasExpired())
        QTest::qWait(10);
    return result;
}

void TestMagicPlayer::playsAnimationUntilItsClosingCommand()
{
    Folder folder(QStringLiteral("从天而降"), readAll(builtAppDir() + QStringLiteral("/Magic/从天而降.swf")), 0);
    // No closing timer: the window stays after the movie has gone.
    TfrmMagic w;
    w.setMagicName(QStringLiteral("从天而降"));
    w.show();
    auto *view = child<QWebEngineView>(&w, "WebBrowser1");
    // The Flash player took the page's object over ...
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(view, QStringLiteral("!!document.querySelector('#V1 ruffle-object')")).toBool(), 20000);
    // ... and draws the movie, with nothing around its drawing.
    Count c;
    QTRY_VERIFY_WITH_TIMEOUT((c = count(w.grab().toImage())).opaque > 800, 20000);
    QVERIFY2(c.opaque < 400 * 400 / 2, "the surroundings of the drawing must be see-through");
    // A right click on the movie opens the window's own menu, not the browser's.
    QWidget *inner = view->focusProxy();
    QVERIFY(inner);
    auto *menu = child<QMenu>(&w, "PopupMenu1");
    QTest::mousePress(inner, Qt::RightButton, {}, QPoint(200, 200));
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
    // The movie's last frame sends "window" / "closeResult   close": the page removes the movie,
    // and the window stays until its timer or its menu closes it.
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(view, QStringLiteral("document.getElementById('V1').innerHTML")).toString(), QString(), 20000);
    QVERIFY(w.isVisible());
    // "重新播放动画" brings it back from its beginning.
    child<QAction>(&w, "N82")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(view, QStringLiteral("!!document.querySelector('#V1 ruffle-object')")).toBool(), 20000);
    child<QAction>(&w, "N81")->trigger();
    QTRY_VERIFY(!w.isVisible());
}

void TestMagicPlayer::playTimeCountsFromTheFirstFrame()
{
    Folder folder(QStringLiteral("party"), testMovie(240, swf::Packing::Zlib, false), 1500);
    TfrmMagic w;
    w.setMagicName(QStringLiteral("party"));
    QElapsedTimer clock;
    clock.start();
    w.show();
    // The closing timer waits for the movie's first frame, which is on screen when it starts.
    qint64 frameAt = -1;
    while (frameAt < 0 && clock.elapsed() < 20000) {
        QTest::qWait(2);
        if (closingTimer(&w)->isActive())
            frameAt = clock.elapsed();
    }
    QVERIFY2(frameAt >= 0, "the first frame never came");
    QTRY_VERIFY_WITH_TIMEOUT(count(w.grab().toImage(), QColor(200, 30, 30)).like > 1000, 500);
    QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 10000);
    const qint64 shownFor = clock.elapsed() - frameAt;
    QVERIFY2(shownFor >= 1450, qPrintable(QStringLiteral("closed %1 ms after the first frame").arg(shownFor)));
}

void TestMagicPlayer::chineseTextInThePlayersFont()
{
    Folder folder(
        QStringLiteral("恭喜"), deviceTextMovie(QStringLiteral("恭喜发财"), QStringLiteral("_sans"), 80), 20000);
    TfrmMagic w;
    w.setMagicName(QStringLiteral("恭喜"));
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(closingTimer(&w)->isActive(), 20000);
    // Four characters of 80 pixels in dark red: thousands of pixels, where a missing font draws none.
    Count c;
    QTRY_VERIFY_WITH_TIMEOUT((c = count(w.grab().toImage(), QColor(160, 0, 0))).like > 3000, 10000);
    if (qEnvironmentVariableIsSet("LUCKYDRAW_TEST_SHOTS"))
        w.grab().save(qEnvironmentVariable("LUCKYDRAW_TEST_SHOTS") + QStringLiteral("/device-text.png"));
    child<QAction>(&w, "N81")->trigger();
    QTRY_VERIFY(!w.isVisible());
}

void TestMagicPlayer::movieThePlayerCannotShowNeverShows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray movie = testMovie(48, swf::Packing::Zlib);
    QTest::newRow("damaged body") << movie.left(8) + QByteArray(2000, '\x5A');
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("renamed picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + QByteArray(200, 'p');
    QTest::newRow("web page") << QByteArray("<html><body><h1>404 Not Found</h1></body></html>");
}

void TestMagicPlayer::movieThePlayerCannotShowNeverShows()
{
    QFETCH(QByteArray, bytes);
    Folder folder(QStringLiteral("broken"), bytes, 20000);
    // Played without the check PlayMagic makes first, so the Flash player itself meets the file.
    TfrmMagic w;
    w.setMagicName(QStringLiteral("broken"));
    QElapsedTimer clock;
    clock.start();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    int mostDrawn = 0;
    while (w.isVisible() && clock.elapsed() < TfrmMagic::StartLimitMs + 5000) {
        mostDrawn = qMax(mostDrawn, count(w.grab().toImage()).opaque);
        QTest::qWait(20);
    }
    // Closed long before its play time, without a panel of the player ever showing; logged.
    QVERIFY(!w.isVisible());
    QVERIFY2(mostDrawn < 100, qPrintable(QStringLiteral("%1 pixels were drawn").arg(mostDrawn)));
    QVERIFY(clock.elapsed() < 20000);
    const QString log = TextCodec::fromGbk(readAll(MagicLog::path()));
    QVERIFY2(log.contains(QStringLiteral("broken")), qPrintable(log));

    // PlayMagic does not even open the window for it.
    QVERIFY(QFile::remove(MagicLog::path()));
    PlayMagic(QStringLiteral("broken"));
    QVERIFY(TextCodec::fromGbk(readAll(MagicLog::path())).contains(QStringLiteral("broken")));
}

void TestMagicPlayer::playerKeptReadyPlaysEveryStop()
{
    // A play time long enough for a loaded machine to bring the reported first frame on screen.
    Folder folder(QStringLiteral("party"), testMovie(240, swf::Packing::Zlib, false), 1500);
    QWidget drawWindow;
    drawWindow.resize(800, 600);
    drawWindow.show();
    warmUpMagicPlayer(&drawWindow, QStringLiteral("party"));
    QTRY_VERIFY_WITH_TIMEOUT(isMagicPlayerReady(&drawWindow), 20000);
    for (int stop = 0; stop < 2; ++stop) {
        prepareMagic(QStringLiteral("party"), &drawWindow);
        int drawn = 0;
        bool closedByItsTimer = false;
        whenShown([&](TfrmMagic *w) {
            QTRY_VERIFY_WITH_TIMEOUT(closingTimer(w)->isActive(), 10000);
            // The player has told of its first frame; the browser shows it a moment later.
            QTRY_VERIFY_WITH_TIMEOUT((drawn = count(w->grab().toImage(), QColor(200, 30, 30)).like) > 1000, 1200);
            closedByItsTimer = true;
        });
        PlayMagic(QStringLiteral("party"), &drawWindow);
        QVERIFY(closedByItsTimer);
        QVERIFY2(drawn > 1000, qPrintable(QStringLiteral("stop %1: %2 pixels of the movie").arg(stop).arg(drawn)));
    }
    QCOMPARE(drawWindow.findChildren<TfrmMagic *>().size(), 1);
    releaseMagicPlayer(&drawWindow);
    QVERIFY(drawWindow.findChildren<TfrmMagic *>().isEmpty());
}

void TestMagicPlayer::backdropWhereWindowsCannotBeSeeThrough()
{
    Folder folder(QStringLiteral("party"), testMovie(240, swf::Packing::Zlib, false), 20000);
    // The draw window under the player, in one green.
    QWidget drawWindow;
    drawWindow.setGeometry(QGuiApplication::primaryScreen()->geometry());
    drawWindow.setAutoFillBackground(true);
    QPalette pal = drawWindow.palette();
    pal.setColor(QPalette::Window, QColor(0, 160, 0));
    drawWindow.setPalette(pal);
    drawWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&drawWindow));
    QTest::qWait(200);

    ScreenBackdrop::setTranslucencyOverride(false);
    TfrmMagic w(&drawWindow);
    w.setMagicName(QStringLiteral("party"));
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(closingTimer(&w)->isActive(), 20000);
    QTest::qWait(200);
    // The movie's disc over the green of the window below; nothing black, nothing see-through.
    const QImage shown = w.grab().toImage();
    const Count green = count(shown, QColor(0, 160, 0));
    const Count red = count(shown, QColor(200, 30, 30));
    QCOMPARE(green.opaque, 400 * 400);
    QVERIFY(red.like > 1000);
    QVERIFY(green.like + red.like > 400 * 400 * 95 / 100);
    child<QAction>(&w, "N81")->trigger();
    QTRY_VERIFY(!w.isVisible());
}

void TestMagicPlayer::compositorFound()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server");
    if (QStandardPaths::findExecutable(QStringLiteral("xcompmgr")).isEmpty())
        QSKIP("xcompmgr is not installed (tools/setup.sh installs it)");
    ScreenBackdrop::setTranslucencyOverride(std::nullopt);
    QVERIFY2(!ScreenBackdrop::translucencyWorks(), "the test's X server runs no compositing manager");
    QProcess compositor;
    compositor.start(QStringLiteral("xcompmgr"), {});
    QVERIFY(compositor.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(ScreenBackdrop::translucencyWorks(), 10000);
    // A player shown now paints nothing of its own under the movie; without the compositor, it
    // paints what was on screen.
    Folder folder(QStringLiteral("party"), testMovie(), 20000);
    TfrmMagic w;
    w.setMagicName(QStringLiteral("party"));
    w.show();
    QVERIFY(w.backdrop().isNull());
    w.close();
    QTRY_VERIFY(!w.isVisible());
    compositor.terminate();
    QVERIFY(compositor.waitForFinished());
    QTRY_VERIFY_WITH_TIMEOUT(!ScreenBackdrop::translucencyWorks(), 10000);
    w.show();
    QVERIFY(!w.backdrop().isNull());
    w.close();
    QTRY_VERIFY(!w.isVisible());
}

int main(int argc, char **argv)
{
    // A real X server where the test command offers one; the offscreen platform serves too.
    const QByteArray display = qgetenv("LUCKYDRAW_TEST_DISPLAY");
    if (!display.isEmpty()) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    registerMagicScheme();
    QApplication app(argc, argv);
    TestMagicPlayer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_magicplayer.moc"
