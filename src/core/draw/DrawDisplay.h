#pragma once

#include <QSize>
#include <QString>

namespace ld {

class IniFile;

/// The display the draw is shown on, for events where the operator's computer drives a projector
/// as a second display. The choice is kept in the settings file "win.ini", section `draw`, key
/// `Screen`: 0 (the default) is the display of the main window, N the N-th display in the
/// system's order. A display that is gone counts as 0, without a message.
namespace DrawDisplay {

inline constexpr int kMaxSetting = 99;

/// The setting in `settings`: a plain whole number from 0 to kMaxSetting, anything else is 0.
int setting(const IniFile &settings);
/// Writes `n` (0 to kMaxSetting) into `settings`; false when the file could not be written.
bool save(IniFile &settings, int n);

/// The display the draw opens on among `count` displays, as an index into the system's list
/// (0 for the first), or -1 for the display of the main window.
int chosen(int setting, int count);

/// The chooser's line of display `number` (from 1), e.g. "2: HDMI-1  1920×1080".
QString label(int number, const QString &name, QSize size);
/// The chooser's line of setting 0.
QString mainWindowLabel();
/// The chooser's line of a chosen display that is not connected now.
QString goneLabel(int number);

} // namespace DrawDisplay

} // namespace ld
