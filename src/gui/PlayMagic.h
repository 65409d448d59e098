#pragma once

#include <QString>

class QWidget;

namespace ld::gui {

/// Plays the winning animation named `name` (a file of the animation folder) in the player
/// window, modally; nothing happens when there is no such animation.
void PlayMagic(const QString &name, QWidget *parent = nullptr);

} // namespace ld::gui
