#pragma once

#include <QPixmap>
#include <QRect>

#include <optional>

class QScreen;

namespace ld::gui {

/// What lies under a window on screen, for windows that are meant to be see-through.
///
/// A window's transparent pixels show the desktop only where a compositor blends windows: always
/// on Windows, macOS and Wayland, but not on an X11 desktop without a compositing manager, where
/// they come out black. There a window paints what was on screen under it instead.
namespace ScreenBackdrop {

/// Whether see-through windows work here. On X11 a compositing manager owns the selection
/// "_NET_WM_CM_S<screen number>" while it runs; it is asked afresh at each call.
bool translucencyWorks();
/// Test seam: fixes the answer of translucencyWorks(); std::nullopt asks the system again.
void setTranslucencyOverride(std::optional<bool> works);

/// What `screen` shows in `rect` (global, device-independent coordinates) at this moment.
QPixmap grab(QScreen *screen, const QRect &rect);

} // namespace ScreenBackdrop

} // namespace ld::gui
