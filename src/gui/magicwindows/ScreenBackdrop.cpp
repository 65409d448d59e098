/*
 * Tells whether see-through windows show the desktop, and copies what a screen shows. On builds
 * with xcb, translucencyWorks() asks the X server whether the compositing manager's selection has
 * an owner. Everywhere else it answers true. A value set with setTranslucencyOverride() takes
 * precedence over both.
 */
#include "magicwindows/ScreenBackdrop.h"

#include <QGuiApplication>
#include <QScreen>

#if defined(LUCKYDRAW_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define LUCKYDRAW_X11_COMPOSITING
#endif
#endif

#include <cstdlib>

namespace ld::gui::ScreenBackdrop {

namespace {

// Empty until setTranslucencyOverride() sets it; while it holds a value, translucencyWorks()
// returns that value without asking the system.
std::optional<bool> g_override;

#if defined(LUCKYDRAW_X11_COMPOSITING)
// The screen number of the display the program talks to: ":0.1" is screen 1, ":0" screen 0.
int x11ScreenNumber()
{
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    // The dot is searched only after the last colon, so a dot in a host name is skipped:
    // "host.lan:0" has none after the colon and gives screen 0.
    const int dot = display.indexOf('.', colon + 1);
    if (colon < 0 || dot < 0)
        return 0;
    bool ok = false;
    const int n = display.mid(dot + 1).toInt(&ok);
    return ok && n >= 0 ? n : 0;
}

bool x11CompositorRuns(xcb_connection_t *c)
{
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(x11ScreenNumber());
    xcb_intern_atom_reply_t *atom
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(name.size()), name.constData()), nullptr);
    if (!atom)
        return true; // cannot tell: assume the usual desktop
    xcb_get_selection_owner_reply_t *owner
        = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
    // A failed owner query counts as running, as a failed atom lookup does; only an owner of
    // XCB_NONE means no compositor.
    const bool runs = !owner || owner->owner != XCB_NONE;
    // xcb allocates its replies with malloc, so they are freed with free; a null reply is freed
    // harmlessly.
    std::free(owner);
    std::free(atom);
    return runs;
}
#endif

} // namespace

bool translucencyWorks()
{
    if (g_override)
        return *g_override;
#if defined(LUCKYDRAW_X11_COMPOSITING)
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection())
        return x11CompositorRuns(x11->connection());
#endif
    return true;
}

void setTranslucencyOverride(std::optional<bool> works)
{
    g_override = works;
}

QPixmap grab(QScreen *screen, const QRect &rect)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QPixmap();
    // Turns global coordinates into screen-local ones: a rect at (2000, 100) on a screen whose top
    // left is (1920, 0) is grabbed at (80, 100).
    const QRect local = rect.translated(-screen->geometry().topLeft());
    return screen->grabWindow(0, local.x(), local.y(), local.width(), local.height());
}

} // namespace ld::gui::ScreenBackdrop
