// Plays a shipped animation in the real player window: the browser, the Flash player and the
// movie's closing command, end to end.

#include "TestSupport.h"
#include "magicwindows/MagicView.h"
#include "magicwindows/TfrmMagic.h"
#include "platform/AppDir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QWebEngineView>
#include <QtTest>

using namespace ld;
using namespace ld::gui;
using namespace ld::test;

class TestMagicPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void playsAnimationUntilItsClosingCommand();
    void damagedMovieStillCloses_data();
    void damagedMovieStillCloses();

private:
    QVariant evaluate(QWebEngineView *view, const QString &script);
};

void TestMagicPlayer::initTestCase()
{
    QVERIFY2(QFile::exists(builtAppDir() + QStringLiteral("/ruffle/ruffle.js")),
        "the Flash player is missing from the ready-to-run folder (tools/setup.sh installs it)");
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
    TempAppDir dir(false);
    QVERIFY(QFile::link(builtAppDir() + QStringLiteral("/ruffle"), dir.file(QStringLiteral("ruffle"))));
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("Magic"))));
    const QString name = QStringLiteral("从天而降");
    QVERIFY(QFile::copy(builtAppDir() + QStringLiteral("/Magic/") + name + QStringLiteral(".swf"),
        dir.file(QStringLiteral("Magic/")) + name + QStringLiteral(".swf")));
    // No closing timer: the window stays after the movie has gone.
    QVERIFY(writeAll(dir.file(QStringLiteral("Magic/movetime.ini")), "[movie]\r\n" + name.toUtf8() + "=0\r\n"));

    TfrmMagic w;
    w.setMagicName(name);
    w.show();
    auto *view = w.findChild<QWebEngineView *>(QStringLiteral("WebBrowser1"));
    QVERIFY(view);
    // The Flash player took the page's object over ...
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(view, QStringLiteral("!!document.querySelector('#V1 ruffle-object')")).toBool(), 20000);
    // ... and draws the movie, with nothing around its drawing.
    int opaque = 0, clear = 0;
    auto count = [&] {
        const QImage img = w.grab().toImage();
        opaque = clear = 0;
        for (int y = 0; y < img.height(); y += 2) {
            for (int x = 0; x < img.width(); x += 2)
                ++(qAlpha(img.pixel(x, y)) > 0 ? opaque : clear);
        }
        return opaque;
    };
    QTRY_VERIFY_WITH_TIMEOUT(count() > 200, 20000);
    QVERIFY2(clear > opaque, "the surroundings of the drawing must be see-through");
    // A right click on the movie opens the window's own menu, not the browser's.
    QWidget *inner = view->focusProxy();
    QVERIFY(inner);
    auto *menu = w.findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    QTest::mousePress(inner, Qt::RightButton, {}, QPoint(200, 200));
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
    // The movie's last frame sends "window" / "closeResult   close": the page removes the movie,
    // and the window stays until its timer or its menu closes it.
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(view, QStringLiteral("document.getElementById('V1').innerHTML")).toString(), QString(), 20000);
    QVERIFY(w.isVisible());
    w.findChild<QAction *>(QStringLiteral("N81"))->trigger();
    QVERIFY(!w.isVisible());
}

void TestMagicPlayer::damagedMovieStillCloses_data()
{
    QTest::addColumn<int>("keep"); // bytes of the shipped movie kept, -1: none at all
    QTest::newRow("cut short") << 300;
    QTest::newRow("empty file") << 0;
}

void TestMagicPlayer::damagedMovieStillCloses()
{
    QFETCH(int, keep);
    TempAppDir dir(false);
    QVERIFY(QFile::link(builtAppDir() + QStringLiteral("/ruffle"), dir.file(QStringLiteral("ruffle"))));
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("Magic"))));
    const QByteArray movie = readAll(builtAppDir() + QStringLiteral("/Magic/从天而降.swf"));
    QVERIFY(movie.size() > keep);
    QVERIFY(writeAll(dir.file(QStringLiteral("Magic/broken.swf")), movie.left(keep)));
    QVERIFY(writeAll(dir.file(QStringLiteral("Magic/movetime.ini")), "[movie]\r\nbroken=1500\r\n"));

    // The Flash player cannot play it; the window still closes by its timer and the draw goes on.
    TfrmMagic w;
    w.setMagicName(QStringLiteral("broken"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 20000);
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
