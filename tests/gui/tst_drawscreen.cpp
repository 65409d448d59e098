// The draw window on a 1920 x 1080 display: the fixed parts of the screen grow with it, the
// operator's own fonts keep their sizes. The offscreen platform is given that display.

#include "TestSupport.h"
#include "activity/FontDescriptor.h"
#include "dialogs/MessageBox.h"
#include "draw/DrawLayout.h"
#include "draw/DrawTexts.h"
#include "draw/RandomSource.h"
#include "drawwindow/TfrmRun.h"
#include "magicwindows/MagicView.h"
#include "mainwindow/TfrmWin.h"
#include "shell/AppWindows.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace ld;
using namespace ld::gui;
using namespace ld::test;

class TestDrawScreen : public QObject
{
    Q_OBJECT

private slots:
    void fixedPartsGrowWithTheDisplay();
};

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
    DrawSession session = win->drawSession();
    session.random = &random;
    run->setSession(session);
    run->show();
    QTRY_VERIFY(run->isSetUp());
    QCOMPARE(run->geometry(), QRect(0, 0, 1920, 1080));

    const auto child = [run](const char *name) { return run->findChild<QWidget *>(QLatin1String(name)); };
    QWidget *prize = child("pnlPrize");
    QCOMPARE(prize->width(), 373);
    QCOMPARE(prize->geometry().right() + 1, 1920 - 28);
    QCOMPARE(child("pnlList")->x(), 15);
    QCOMPARE(child("btnStart")->size(), QSize(353, 73));
    QCOMPARE(child("btnStart")->geometry().bottom() + 1, 1080 - 49);
    QCOMPARE(child("btnStart")->font().pixelSize(), 49);
    for (const char *name : {"RzLabel1", "lblClassName2", "lblPrize", "lblMemoPrize"})
        QCOMPARE(child(name)->font().pixelSize(), 21);
    QCOMPARE(child("RzLabel3")->pos(), DrawLayout::prizeRowPos(2, 0, scale));
    QCOMPARE(child("lblCurbingonum")->pos(), DrawLayout::prizeRowPos(2, 1, scale));
    QCOMPARE(child("lblClassName")->y(), 17);

    // The operator's fonts are those of the activity, unscaled.
    const Activity a = session.activity;
    QCOMPARE(child("lbltitle")->font(), TextToFont(a.titleFont).toFont());
    QCOMPARE(child("lblBingo")->font(), TextToFont(a.listFont).toFont());
    QCOMPARE(child("lblClassName")->font(), TextToFont(a.classes.last().rec.ClassNameFont).toFont());

    // The end of the run: its text at the display's size, within the class panel.
    QTest::keyClick(run, Qt::Key_Escape);
    QVERIFY(!run->isVisible());
    for (PrizeClass &c : session.activity.classes)
        c.rec.TotalNum = 0;
    run->setSession(session);
    run->show();
    QTRY_VERIFY(run->isSetUp());
    QWidget *end = child("lblClassName");
    QCOMPARE(qobject_cast<QLabel *>(end)->text(), DrawTexts::endMessage());
    QCOMPARE(end->font().pixelSize(), 39);
    QVERIFY(QRect(QPoint(0, 0), child("pnlClass")->size()).contains(end->geometry()));

    run->QDialog::done(0);
    AppWindows::destroyAll();
}

int main(int argc, char *argv[])
{
    // One display of 1920 x 1080 for the offscreen platform.
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("screens.json"));
    QFile json(file);
    if (!json.open(QIODevice::WriteOnly))
        return 1;
    json.write(R"({"screens": [{"name": "hall", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
               R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    json.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file));
    registerMagicScheme();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestDrawScreen tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_drawscreen.moc"
