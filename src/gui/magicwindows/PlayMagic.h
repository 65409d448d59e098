#pragma once

#include <QString>

class QWidget;

namespace ld::gui {

/// Plays the winning animation named `name` (a file of the animation folder) in a player window,
/// modally: the call returns when the window has closed (its play time, counted from the movie's
/// first frame, is over, or the operator closed it). Nothing happens, and nothing is shown, when
/// there is no such animation or when an animation is playing already (the request is dropped).
/// A file that is no Flash movie is not played either; a line in "magic.log" tells why.
///
/// The window is the one kept ready for `parent` by warmUpMagicPlayer(), else a new one that
/// goes when it has closed.
void PlayMagic(const QString &name, QWidget *parent = nullptr);

/// True while a player window is shown.
bool isMagicPlaying();

/// Keeps a player window ready for `owner` from now on, its browser and Flash player started
/// and invisible, so that PlayMagic(…, owner) only has the movie to load. The draw window does
/// this when it opens, for the animation `name` of its activity; nothing is kept when that
/// animation would not play. A player kept for another window is let go.
void warmUpMagicPlayer(QWidget *owner, const QString &name);
/// Lets go of the player window kept for `owner` (the draw window, as it closes); the browser's
/// memory returns to the system.
void releaseMagicPlayer(QWidget *owner);
/// Loads the animation `name` into the player window kept for `owner`, held at its start, so that
/// the PlayMagic(name, owner) that follows only starts it. The draw window does this as a stop
/// begins, before its music and its short pause. Nothing happens without a kept player, or when
/// `name` would not play.
void prepareMagic(const QString &name, QWidget *owner);

/// True while a player window is kept for `owner`.
bool isMagicPlayerWarm(QWidget *owner);
/// True once the player window kept for `owner` has started its browser and Flash player.
bool isMagicPlayerReady(QWidget *owner);

} // namespace ld::gui
