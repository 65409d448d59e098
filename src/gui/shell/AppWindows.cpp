/*
 * Keeps one process-wide set of the application's windows, built by createAll, torn down by
 * destroyAll, and read through plain accessors. createAll builds the main window first and stops
 * if its FormCreate fails. Every later window is constructed with the main window as parent, and
 * destroyAll deletes only the main window. The accessors return null before createAll, after a
 * failed createAll and after destroyAll.
 */
#include "shell/AppWindows.h"

#include "drawwindow/TfrmPhoto.h"
#include "drawwindow/TfrmRun.h"
#include "magicwindows/TfrmImp.h"
#include "magicwindows/TfrmMagicset.h"
#include "mainwindow/TfrmPhotoList.h"
#include "mainwindow/TfrmWin.h"
#include "resultswindow/Tfrmview.h"
#include "shell/TfrmAbout.h"

namespace ld::gui::AppWindows {

namespace {
struct Set
{
    TfrmWin *main = nullptr;
    TfrmRun *run = nullptr;
    Tfrmview *view = nullptr;
    TfrmAbout *about = nullptr;
    TfrmImp *imp = nullptr;
    TfrmPhotoList *photoList = nullptr;
    TfrmPhoto *photo = nullptr;
    TfrmMagicset *magicSet = nullptr;
};
// The only storage of the windows; every accessor reads it.
Set g;
} // namespace

bool createAll()
{
    g.main = new TfrmWin;
    // On failure the main window is deleted and its pointer cleared, so main() returns null and no
    // other window is created.
    if (!g.main->FormCreate()) {
        delete g.main;
        g.main = nullptr;
        return false;
    }
    g.run = new TfrmRun(g.main);
    g.view = new Tfrmview(g.main);
    g.about = new TfrmAbout(g.main);
    g.imp = new TfrmImp(g.main);
    g.photoList = new TfrmPhotoList(g.main);
    g.photo = new TfrmPhoto(g.main);
    g.magicSet = new TfrmMagicset(g.main);

    // Who opens whom, and who tells whom: the whole wiring of the windows is here.
    g.main->setDialogs({g.run, g.view, g.about, g.photoList, g.magicSet});
    g.magicSet->setImportDialog(g.imp);
    TfrmPhoto *photo = g.photo;
    // The lambda captures the photo window pointer by value, so the run window calls
    // writeSamplePhotos without going through g.
    g.run->setSamplePhotoWriter([photo] { photo->writeSamplePhotos(); });
    QObject::connect(g.run, &TfrmRun::runStateChanged, g.main, &TfrmWin::showRunState);
    QObject::connect(g.view, &Tfrmview::openRunDeleted, g.main, &TfrmWin::showNoOpenRun);
    return true;
}

void destroyAll()
{
    // The others are children of the main window.
    delete g.main;
    // Resetting to a default Set clears every pointer, so the accessors return null instead of
    // pointers to deleted windows.
    g = Set();
}

TfrmWin *main()
{
    return g.main;
}
TfrmRun *run()
{
    return g.run;
}
Tfrmview *view()
{
    return g.view;
}
TfrmAbout *about()
{
    return g.about;
}
TfrmImp *imp()
{
    return g.imp;
}
TfrmPhotoList *photoList()
{
    return g.photoList;
}
TfrmPhoto *photo()
{
    return g.photo;
}
TfrmMagicset *magicSet()
{
    return g.magicSet;
}

} // namespace ld::gui::AppWindows
