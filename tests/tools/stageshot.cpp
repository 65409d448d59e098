// Takes a screenshot of a stop as the audience sees it: the program's windows on a copy of the
// ready-to-run folder, the draw of the first activity opened, started and stopped, and the whole
// screen taken while the winning animation plays; with ROLLING.png, also one while the photos roll.
// For looking at the stage by eye, on a real X server (Xvfb with or without a compositing
// manager); not a test.
//
//   stageshot APP_FOLDER_COPY OUTPUT.png [ROLLING.png]
//
// The screen is taken from the X server's root window, which holds what the screen shows, a
// compositing manager's drawing included.

#include "dialogs/MessageBox.h"
#include "drawwindow/TfrmRun.h"
#include "magicwindows/MagicView.h"
#include "mainwindow/TfrmWin.h"
#include "platform/AppDir.h"
#include "shell/AppWindows.h"
#include "shell/Fonts.h"
#include "startup/QtTranslations.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace ld;
using namespace ld::gui;

int main(int argc, char **argv)
{
    registerMagicScheme();
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: stageshot APP_FOLDER_COPY OUTPUT.png [ROLLING.png]\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    const QString rolling = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    AppDir::set(QString::fromLocal8Bit(argv[1]));
    QtTranslations::install();
    Fonts::install();
    MessageBox::setTestMode(true); // the boxes would cover the stage
    if (!AppWindows::createAll())
        return 1;
    TfrmWin *main = AppWindows::main();
    TfrmRun *run = AppWindows::run();
    main->show();
    run->setSession(main->drawSession());
    run->show();

    int rc = 1;
    QTimer::singleShot(5000, [&] {
        QTest::keyClick(run, Qt::Key_Space); // start
        QTest::qWait(3000);
        if (!rolling.isEmpty() && !QGuiApplication::primaryScreen()->grabWindow(0).save(rolling))
            std::fprintf(stderr, "could not write %s\n", qPrintable(rolling));
        QTimer::singleShot(1500, [&] { rc = QGuiApplication::primaryScreen()->grabWindow(0).save(output) ? 0 : 1; });
        QTest::keyClick(run, Qt::Key_Space); // stop: returns when the animation has closed
        QTest::qWait(1100);
        QTest::keyClick(run, Qt::Key_Escape);
        QApplication::quit();
    });
    QApplication::exec();
    AppWindows::destroyAll();
    return rc;
}
