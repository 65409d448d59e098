// The draw window on the displays of an event: a 1920 x 1080 display with the main window and a
// projector of 1280 x 1024 to its right (the offscreen platform is given both). The fixed parts of
// the draw screen grow with the display it is on, the operator's own fonts keep their sizes; the
// draw opens on the display chosen in the main window, its boxes and animation with it.

#include "DrawDriver.h"
#include "TestMovies.h"
#include "TestSupport.h"
#include "Widgets.h"
#include "activity/FontDescriptor.h"
#include "dialogs/MessageBox.h"
#include "dialogs/StageBox.h"
#include "draw/DrawDisplay.h"
#include "draw/DrawLayout.h"
#include "draw/DrawTexts.h"
#include "draw/RandomSource.h"
#include "drawwindow/TfrmRun.h"
#include "magicwindows/MagicView.h"
#include "mainwindow/ScreenBadge.h"
#include "mainwindow/TfrmWin.h"
#include "platform/IniFile.h"
#include "shell/AppWindows.h"
#include "startup/Startup.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace ld;
using namespace ld::gui;
using namespace ld::test;

namespace {

QRect g_animationWindow; ///< where the last animation window stood when its movie was loaded

// An animation view that plays nothing. Its widget is a plain QWidget under the given parent, and
// load records where that widget's top-level window stands, so a test can tell which display the
// animation opened on.
class StandInView : public MagicView
{
public:
    explicit StandInView(QWidget *parent)
        : m_widget(new QWidget(parent))
    { }
    QWidget *widget() override { return m_widget; }
    void load(const QString &) override { g_animationWindow = m_widget->window()->geometry(); }
    // Nothing is played, so there is nothing to reload.
    void reload() override { }

private:
    QWidget *m_widget;
};

// QList::value gives nullptr for an index with no display instead of failing.
QScreen *screenAt(int i)
{
    return QGuiApplication::screens().value(i);
}

} // namespace

class TestDrawScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fixedPartsGrowWithTheDisplay();
    void drawOnTheChosenDisplay_data();
    void drawOnTheChosenDisplay();
    void chooserListsTheDisplays();
    void identifyShowsEachNumber();
};

// main configures exactly two displays, and every draw built afterwards uses StandInView.
void TestDrawScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    MagicViews::setFactory([](QWidget *parent) { return new StandInView(parent); });
}

// On the 1920 x 1080 display the fixed parts use a scale of 1.40625. The prize panel's width of
// 373 is the base width 265 times 1.40625 (372.66), rounded, which is the same
// DrawLayout::scaled(265, scale) check drawOnTheChosenDisplay makes.
void TestDrawScreen::fixedPartsGrowWithTheDisplay()
{
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
    const double scale = 1.40625;
    MessageBox::setTestMode(true);
    TempAppDir dir;
    QVERIFY(AppWindows::createAll());
    TfrmWin *win = AppWindows::main();
    TfrmRun *run = AppWindows::run();
    Mt64Random random(3);
    DrawSession session = seededSession(win, random);
    QVERIFY(openDraw(run, session));
    // The draw fills the primary display.
    QCOMPARE(run->geometry(), QRect(0, 0, 1920, 1080));

    const auto part = [run](const char *name) { return child<QWidget>(run, name); };
    QWidget *prize = part("pnlPrize");
    QCOMPARE(prize->width(), 373);
    // The prize panel's right edge stands 28 px inside the display's right edge.
    QCOMPARE(prize->geometry().right() + 1, 1920 - 28);
    QCOMPARE(part("pnlList")->x(), 15);
    QCOMPARE(part("btnStart")->size(), QSize(353, 73));
    QCOMPARE(part("btnStart")->geometry().bottom() + 1, 1080 - 49);
    QCOMPARE(part("btnStart")->font().pixelSize(), 49);
    for (const char *name : {"RzLabel1", "lblClassName2", "lblPrize", "lblMemoPrize"})
        QCOMPARE(part(name)->font().pixelSize(), 21);
    // Prize rows are placed by the same layout function with the same scale.
    QCOMPARE(part("RzLabel3")->pos(), DrawLayout::prizeRowPos(2, 0, scale));
    QCOMPARE(part("lblCurbingonum")->pos(), DrawLayout::prizeRowPos(2, 1, scale));
    QCOMPARE(part("lblClassName")->y(), 17);

    // The operator's fonts are those of the activity, unscaled.
    const Activity a = session.activity;
    QCOMPARE(part("lbltitle")->font(), TextToFont(a.titleFont).toFont());
    QCOMPARE(part("lblBingo")->font(), TextToFont(a.listFont).toFont());
    QCOMPARE(part("lblClassName")->font(), TextToFont(a.classes.last().rec.ClassNameFont).toFont());

    // The end of the run: its text at the display's size, within the class panel.
    QVERIFY(closeWithEscape(run));
    // With no prizes left in any class, reopening the draw shows its end message instead of a
    // class.
    for (PrizeClass &c : session.activity.classes)
        c.rec.TotalNum = 0;
    QVERIFY(openDraw(run, session));
    QWidget *end = part("lblClassName");
    QCOMPARE(qobject_cast<QLabel *>(end)->text(), DrawTexts::endMessage());
    QCOMPARE(end->font().pixelSize(), 39);
    // The end text, drawn at its display size, must fit inside the class panel.
    QVERIFY(QRect(QPoint(0, 0), part("pnlClass")->size()).contains(end->geometry()));

    // Calling QDialog::done directly skips any override of done in TfrmRun.
    run->QDialog::done(0);
    AppWindows::destroyAll();
}

// Screen counts displays from 1, so 2 is the projector at index 1 and 1 is the first display. A
// value of 0, no setting, or a number with no display such as 7 all fall back to the main window's
// display, which here is index 0.
void TestDrawScreen::drawOnTheChosenDisplay_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<int>("display");
    QTest::newRow("Screen=2: the projector") << QByteArray("2") << 1;
    QTest::newRow("Screen=7: gone, the main window's") << QByteArray("7") << 0;
    QTest::newRow("Screen=0: the main window's") << QByteArray("0") << 0;
    QTest::newRow("Screen=1: the first") << QByteArray("1") << 0;
    QTest::newRow("no setting") << QByteArray() << 0;
}

void TestDrawScreen::drawOnTheChosenDisplay()
{
    QFETCH(QByteArray, setting);
    QFETCH(int, display);
    MessageBox::setTestMode(true);
    MessageBox::clearHistory();
    TempAppDir dir;
    MockClock clock;
    // The no-setting row writes no settings file at all.
    if (!setting.isEmpty())
        QVERIFY(writeAll(Startup::settingsFile(), "[draw]\r\nScreen=" + setting + "\r\n"));
    // The sample activity with its photos and a short animation.
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("testimg"))));
    // The built sample photos are copied into the throw-away application folder.
    const QDir built(builtAppDir() + QStringLiteral("/testimg"));
    for (const QString &name : built.entryList(QDir::Files))
        QVERIFY(QFile::copy(built.filePath(name), dir.file(QStringLiteral("testimg/")) + name));
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("Magic"))));
    QVERIFY(writeAll(dir.file(QStringLiteral("Magic/从天而降.swf")), testMovie()));
    QVERIFY(writeAll(
        dir.file(QStringLiteral("Magic/movetime.ini")), QStringLiteral("[movie]\r\n从天而降=20\r\n").toUtf8()));
    QVERIFY(AppWindows::createAll());
    // Closes a still-open draw and destroys the windows even when a check returns early.
    auto leave = qScopeGuard([] {
        if (AppWindows::run() && AppWindows::run()->isVisible())
            AppWindows::run()->QDialog::done(0);
        AppWindows::destroyAll();
    });
    TfrmWin *win = AppWindows::main();
    TfrmRun *run = AppWindows::run();
    // The main window is placed and exposed on the first display before the draw opens, so the
    // fallback rows have a known display.
    win->move(100, 80);
    win->show();
    QVERIFY(QTest::qWaitForWindowExposed(win));
    const QRect mainPlace = win->geometry();
    QScreen *const target = screenAt(display);

    // The help box at opening, shown for real: it stands in the middle of the draw's display.
    MessageBox::setTestMode(false);
    // Restores test mode if the test returns early while real boxes are on.
    auto restore = qScopeGuard([] { MessageBox::setTestMode(true); });
    QRect box;
    QTimer poll;
    // The help box is shown for real and is modal, so every 10 ms the poll looks for it, records
    // where it stood and closes it, letting openDraw go on.
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto *stage = qobject_cast<StageBox *>(QApplication::activeModalWidget())) {
            box = stage->geometry();
            stage->done(0);
        }
    });
    poll.start(10);
    Mt64Random random(5);
    QVERIFY(openDraw(run, seededSession(win, random)));
    QTRY_VERIFY(box.isValid());
    poll.stop();
    MessageBox::setTestMode(true);

    QCOMPARE(run->geometry(), target->geometry());
    QCOMPARE(run->screen(), target);
    QVERIFY(target->geometry().contains(box));
    // The box may sit up to 2 px from the exact centre.
    QVERIFY((box.center() - target->geometry().center()).manhattanLength() <= 2);
    // The fixed parts are those of the draw's display.
    const double scale = DrawLayout::screenScale(target->geometry().size());
    QCOMPARE(child<QWidget>(run, "pnlPrize")->width(), DrawLayout::scaled(265, scale));
    // The main window has not moved.
    QCOMPARE(win->geometry(), mainPlace);
    QCOMPARE(win->screen(), screenAt(0));

    // A stop: the animation plays on the draw's display.
    g_animationWindow = QRect();
    // g_animationWindow is cleared just above, so only a load caused by these two presses, timed
    // by the mock clock, counts.
    for (int press = 0; press < 2; ++press)
        pressKey(run, clock, Qt::Key_Space);
    QVERIFY(g_animationWindow.isValid());
    // On failure, the window's top-left corner is printed.
    QVERIFY2(target->geometry().contains(g_animationWindow.center()),
        qPrintable(QStringLiteral("%1,%2").arg(g_animationWindow.x()).arg(g_animationWindow.y())));
    QVERIFY(closeWithEscape(run));
    QCOMPARE(win->geometry(), mainPlace);
}

// The settings name display 5, which does not exist.
void TestDrawScreen::chooserListsTheDisplays()
{
    MessageBox::setTestMode(true);
    TempAppDir dir;
    QVERIFY(writeAll(Startup::settingsFile(), "[kestra]\r\nignoreupdate=0\r\n[draw]\r\nScreen=5\r\n"));
    QVERIFY(AppWindows::createAll());
    auto leave = qScopeGuard([] { AppWindows::destroyAll(); });
    TfrmWin *win = AppWindows::main();
    auto *list = child<QComboBox>(win, "cbDrawScreen");
    QVERIFY(list);
    const auto shown = [list] {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    };
    QScreen *hall = screenAt(0);
    QScreen *projector = screenAt(1);
    // The fifth display is not there now: it stays chosen, and the draw takes the main window's.
    QCOMPARE(shown(),
        QStringList({DrawDisplay::mainWindowLabel(), DrawDisplay::label(1, hall->name(), QSize(1920, 1080)),
            DrawDisplay::label(2, projector->name(), QSize(1280, 1024)), DrawDisplay::goneLabel(5)}));
    // Index 3 is the entry for the missing fifth display, which stays selected.
    QCOMPARE(list->currentIndex(), 3);
    // A null screen means the draw uses the main window's display.
    QCOMPARE(win->drawSession().screen, nullptr);

    // Choosing the projector is kept at once, beside the other settings.
    list->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the test emits it as a user's choice would.
    emit list->activated(2);
    QCOMPARE(
        IniFile(Startup::settingsFile()).value(QStringLiteral("draw"), QStringLiteral("Screen")), QStringLiteral("2"));
    // Saving the display leaves the [kestra] keys as they were.
    QCOMPARE(IniFile(Startup::settingsFile()).value(QStringLiteral("kestra"), QStringLiteral("ignoreupdate")),
        QStringLiteral("0"));
    // Once another display is chosen, the entry for the missing one is dropped.
    QCOMPARE(list->count(), 3);
    QCOMPARE(win->drawSession().screen, projector);
    list->setCurrentIndex(0);
    emit list->activated(0);
    // Choosing the main window's display stores 0.
    QCOMPARE(DrawDisplay::setting(IniFile(Startup::settingsFile())), 0);
    QCOMPARE(win->drawSession().screen, nullptr);
}

// One badge per display, numbered from 1, centred on its display within 2 px.
void TestDrawScreen::identifyShowsEachNumber()
{
    MessageBox::setTestMode(true);
    TempAppDir dir;
    QVERIFY(AppWindows::createAll());
    auto leave = qScopeGuard([] { AppWindows::destroyAll(); });
    child<QPushButton>(AppWindows::main(), "btnIdentifyScreens")->click();
    // QPointer turns null when a badge deletes itself, which the final wait relies on.
    QList<QPointer<ScreenBadge>> badges;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *badge = qobject_cast<ScreenBadge *>(w))
            badges << badge;
    }
    QCOMPARE(badges.size(), 2);
    for (const QPointer<ScreenBadge> &badge : badges) {
        QScreen *screen = screenAt(badge->number() - 1);
        QVERIFY(badge->isVisible());
        QCOMPARE(badge->screen(), screen);
        QVERIFY((badge->geometry().center() - screen->geometry().center()).manhattanLength() <= 2);
    }
    // They go by themselves after a few seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!badges[0] && !badges[1], ScreenBadge::kShowMs + 2000);
}

// The platform is chosen through QT_QPA_PLATFORM, so the two-display config file is written and
// named before the QApplication is constructed.
int main(int argc, char *argv[])
{
    // The hall's display and the projector, side by side, for the offscreen platform.
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("screens.json"));
    QFile json(file);
    // The test cannot run without its displays, so it exits with 1.
    if (!json.open(QIODevice::WriteOnly))
        return 1;
    json.write(R"({"screens": [{"name": "hall", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
               R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},)"
               R"( {"name": "projector", "x": 1920, "y": 0, "width": 1280, "height": 1024,)"
               R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    json.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file));
    registerMagicScheme();
    QApplication app(argc, argv);
    // A fixed 96 DPI keeps the compared pixel sizes and geometries independent of the host.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestDrawScreen tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_drawscreen.moc"
