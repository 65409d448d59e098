#pragma once

// The draw window driven as the operator drives it, for the window tests: opened on the main
// window's session with a seeded random source, presses after the gap on the test clock, the
// winners list read back, ESC to leave.

#include "TestSupport.h"
#include "draw/RandomSource.h"
#include "drawwindow/DrawSession.h"

#include <QStringList>

#include <functional>

class QObject;
class QWidget;

namespace ld::gui {
class TfrmRun;
class TfrmWin;
} // namespace ld::gui

namespace ld::test {

/// Enough time on the test clock between two presses of the draw window for the second to count.
inline constexpr qint64 kKeyPressAfterMs = 1100;

/// The session the main window hands the draw, with `random` in place of its own random source:
/// the same draw every run.
gui::DrawSession seededSession(gui::TfrmWin *win, RandomSource &random);
/// Opens the draw window on `session` as the main window does; false when it is not set up in time.
bool openDraw(gui::TfrmRun *run, const gui::DrawSession &session);
/// A key press after the gap since the last one.
void pressKey(gui::TfrmRun *run, MockClock &clock, int key);
/// The state of the Start/Stop button: 1 while the photos roll, 0 otherwise.
int pressState(const gui::TfrmRun *run);
/// The lines of the winners list, as the window holds them.
QStringList winnersListLines(const gui::TfrmRun *run);
/// ESC; true when the draw window closed.
bool closeWithEscape(gui::TfrmRun *run);
/// Runs `steps` inside the draw window's own modal loop, as the main window's Start opens it (its
/// button is clicked here); the draw is closed after the steps when they leave it open.
void driveFromMainWindow(gui::TfrmWin *win, gui::TfrmRun *run, const std::function<void()> &steps);
/// At the next turn of the event loop, closes the modal window shown then (the draw window that the
/// main window's Start opens) and tells it in `shown`; nullptr when none was shown.
void closeModalWhenShown(QObject *context, QWidget *&shown);

} // namespace ld::test
