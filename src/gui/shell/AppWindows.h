#pragma once

namespace ld::gui {

class TfrmWin;
class TfrmRun;
class Tfrmview;
class TfrmAbout;
class TfrmImp;
class TfrmPhotoList;
class TfrmPhoto;
class TfrmMagicset;

/// The windows that live from start-up to exit, each created once and reused. Creating them also
/// wires them: which window opens which, and the signals by which they tell each other of changes.
/// Windows never look each other up here; the accessors serve the program's start and the tests.
namespace AppWindows {
/// Creates them in their fixed order, the main window first. Returns false when the main
/// window could not be created (its database failed); then no other window exists.
bool createAll();
/// Destroys them in reverse order.
void destroyAll();

TfrmWin *main();
TfrmRun *run();
Tfrmview *view();
TfrmAbout *about();
TfrmImp *imp();
TfrmPhotoList *photoList();
TfrmPhoto *photo();
TfrmMagicset *magicSet();
} // namespace AppWindows

} // namespace ld::gui
