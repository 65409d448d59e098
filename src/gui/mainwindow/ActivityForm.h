#pragma once

#include "activity/Activity.h"

namespace Ui {
class TfrmWin;
}

namespace ld::gui {

/// The binding of an activity's settings to the controls of the main window, where the
/// current activity lives while it is on screen. Prize classes and the run state have their
/// own holders (ClassEditor, the hidden run labels).
namespace ActivityForm {

/// Puts the settings of `activity` into the controls, in the order the load has always filled
/// them (the hidden mask box reacts to the mask values it follows).
void show(Ui::TfrmWin &ui, const Activity &activity);

/// The settings as the controls hold them now, for activity `id`; texts and paths exactly as
/// in the edits.
Activity read(const Ui::TfrmWin &ui, int id);

} // namespace ActivityForm

} // namespace ld::gui
