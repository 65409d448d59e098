#pragma once

namespace ld::gui {

/// The lock keys the status bar of the main window shows.
namespace KeyLocks {

struct State
{
    bool known = false; ///< false where the platform cannot tell (then all show off)
    bool capsLock = false;
    bool numLock = false;
};

/// The current state of Caps Lock and Num Lock, asked from the window system.
State query();

/// Whether the keyboard's Insert toggle is on, where the window system keeps one; otherwise
/// `tracked` (the program's own toggle, flipped by each press of Insert) is returned.
bool insertOn(bool tracked);

} // namespace KeyLocks

} // namespace ld::gui
