/*
 * Helpers that drive the draw window like an operator: a session copied from the main window with
 * a test random source, key presses spaced on the mock clock, and reads of the Start/Stop button's
 * Tag and the winners list. driveFromMainWindow and closeModalWhenShown queue their work on a zero
 * timer before the modal window opens, so it runs inside that window's own event loop.
 */
#include "DrawDriver.h"

#include "Widgets.h"
#include "drawwindow/TfrmRun.h"
#include "drawwindow/WinnersList.h"
#include "mainwindow/TfrmWin.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

namespace ld::test {

gui::DrawSession seededSession(gui::TfrmWin *win, RandomSource &random)
{
    gui::DrawSession session = win->drawSession();
    // Only the random source of the copied session is replaced; `random` must outlive the session.
    session.random = &random;
    return session;
}

bool openDraw(gui::TfrmRun *run, const gui::DrawSession &session)
{
    run->setSession(session);
    run->show();
    return QTest::qWaitFor([run] { return run->isSetUp(); });
}

void pressKey(gui::TfrmRun *run, MockClock &clock, int key)
{
    // The clock moves first, so the press lands after the gap the window needs between presses.
    clock.advanceMs(kKeyPressAfterMs);
    QTest::keyClick(run, Qt::Key(key));
}

int pressState(const gui::TfrmRun *run)
{
    return child<QWidget>(run, "btnStart")->property("Tag").toInt();
}

QStringList winnersListLines(const gui::TfrmRun *run)
{
    return child<gui::WinnersList>(run, "lblBingo")->lines();
}

bool closeWithEscape(gui::TfrmRun *run)
{
    QTest::keyClick(run, Qt::Key_Escape);
    return !run->isVisible();
}

void driveFromMainWindow(gui::TfrmWin *win, gui::TfrmRun *run, const std::function<void()> &steps)
{
    QTimer::singleShot(0, win, [run, steps] {
        // The guard closes the draw window even when steps return early on a failed check, so the
        // click below returns instead of waiting.
        auto leave = qScopeGuard([run] {
            if (run->isVisible())
                run->QDialog::done(0);
        });
        steps();
    });
    child<QPushButton>(win, "btnStart")->click();
}

void closeModalWhenShown(QObject *context, QWidget *&shown)
{
    shown = nullptr;
    // `shown` is captured by reference, so the caller's pointer must live until the timer fires.
    QTimer::singleShot(0, context, [&shown] {
        shown = QApplication::activeModalWidget();
        if (shown)
            shown->close();
    });
}

} // namespace ld::test
