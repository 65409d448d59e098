#pragma once

#include "activity/Activity.h"

class QScreen;

namespace ld {
class DrawMusic;
class RandomSource;
class Store;
} // namespace ld

namespace ld::gui {

/// What the draw window works with during one opening, handed over by the window that opens it
/// (the main window): the store, the current activity as its controls hold it (settings, the photo
/// folder as typed, the prize classes in list order), the activity's run state, the music, the
/// random source of the draw and the display it is shown on. The draw window tells changes of the run state back by a
/// signal.
struct DrawSession
{
    Store *store = nullptr;
    Activity activity; ///< `id` is the activity's number, 1 to 6
    RunState runState;
    DrawMusic *music = nullptr; ///< none: the draw is silent
    RandomSource *random = nullptr;
    QScreen *screen = nullptr; ///< the display the draw is shown on; none: the main window's

    bool isValid() const { return store && random; }
};

} // namespace ld::gui
