#include "mainwindow/KeyLocks.h"

#include <QGuiApplication>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(LUCKYDRAW_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define LUCKYDRAW_X11_LOCKS
#endif
#endif

#include <cstdlib>

namespace ld::gui::KeyLocks {

State query()
{
    State s;
#if defined(Q_OS_WIN)
    s.known = true;
    s.capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
    s.numLock = (GetKeyState(VK_NUMLOCK) & 1) != 0;
#elif defined(LUCKYDRAW_X11_LOCKS)
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (c) {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        if (screen) {
            xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr);
            if (reply) {
                // Caps Lock is the lock modifier; Num Lock is bound to Mod2 on common keymaps.
                s.known = true;
                s.capsLock = (reply->mask & XCB_MOD_MASK_LOCK) != 0;
                s.numLock = (reply->mask & XCB_MOD_MASK_2) != 0;
                std::free(reply);
            }
        }
    }
#endif
    return s;
}

bool insertOn(bool tracked)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(tracked);
    // The toggle bit of Insert is set while the keyboard is in overwrite mode.
    return (GetKeyState(VK_INSERT) & 1) == 0;
#else
    return tracked;
#endif
}

} // namespace ld::gui::KeyLocks
