#include "magicwindows/PlayMagic.h"

#include "magic/MagicLibrary.h"
#include "magicwindows/TfrmMagic.h"

#include <QPointer>

namespace ld::gui {

namespace {
// Set from the creation of the one player window until it is gone: a second request meanwhile
// (from a handler running inside the window's modal loop) is dropped, not queued.
bool g_playing = false;
} // namespace

void PlayMagic(const QString &name, QWidget *parent)
{
    if (g_playing)
        return;
    if (GetMagicFile(name).isEmpty())
        return;
    g_playing = true;
    // Guarded: the window goes with its parent should the parent be destroyed while it plays.
    QPointer<TfrmMagic> player = new TfrmMagic(parent);
    player->setMagicName(name);
    player->exec();
    delete player.data();
    g_playing = false;
}

bool isMagicPlaying()
{
    return g_playing;
}

} // namespace ld::gui
