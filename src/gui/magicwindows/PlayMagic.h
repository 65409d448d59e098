#pragma once

#include <QString>

class QWidget;

namespace ld::gui {

/// Plays the winning animation named `name` (a file of the animation folder) in a new player
/// window, modally: the call returns when the window has closed (its play time is over, or the
/// operator closed it) and the window is gone. Nothing happens, and nothing is shown, when there
/// is no such animation or when an animation is playing already (the request is dropped).
void PlayMagic(const QString &name, QWidget *parent = nullptr);

/// True while a player window exists.
bool isMagicPlaying();

} // namespace ld::gui
