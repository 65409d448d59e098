#include "magicwindows/PlayMagic.h"

#include "magic/MagicLibrary.h"
#include "magic/MagicLog.h"
#include "magic/MovieCheck.h"
#include "magicwindows/TfrmMagic.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>

namespace ld::gui {

namespace {
// Set while a player window is shown: a second request meanwhile (from a handler running
// inside the window's modal loop) is dropped, not queued.
bool g_playing = false;
// The player window kept ready for one window (the draw window), and that window.
QPointer<TfrmMagic> g_warm;
QPointer<QWidget> g_warmOwner;

// The last movie found good, so a stop does not unpack the same movie again.
struct CheckedMovie
{
    QString path;
    qint64 size = -1;
    QDateTime modified;
};
CheckedMovie g_lastGood;

MovieCheck::Result checkMovie(const QString &path)
{
    const QFileInfo info(path);
    if (info.size() == g_lastGood.size && info.lastModified() == g_lastGood.modified && path == g_lastGood.path) {
        MovieCheck::Result ok;
        ok.verdict = MovieCheck::Verdict::Ok;
        return ok;
    }
    const MovieCheck::Result r = MovieCheck::checkFile(path);
    if (r.ok())
        g_lastGood = {path, info.size(), info.lastModified()};
    return r;
}
} // namespace

void PlayMagic(const QString &name, QWidget *parent)
{
    if (g_playing)
        return;
    const QString movie = GetMagicFile(name);
    if (movie.isEmpty())
        return;
    const MovieCheck::Result check = checkMovie(movie);
    if (!check.ok()) {
        MagicLog::write(name, QStringLiteral("没有播放：") + MovieCheck::reason(check), movie);
        return;
    }
    g_playing = true;
    // Guarded: the window goes with its parent should the parent be destroyed while it plays.
    const bool warm = g_warm && g_warmOwner && g_warmOwner == parent;
    QPointer<TfrmMagic> player = warm ? g_warm.data() : new TfrmMagic(parent);
    player->setMagicName(name);
    player->exec();
    // A window kept ready stays for the next stop, unless it was let go meanwhile.
    if (player && player != g_warm)
        delete player.data();
    g_playing = false;
}

bool isMagicPlaying()
{
    return g_playing;
}

void warmUpMagicPlayer(QWidget *owner, const QString &name)
{
    if (!owner || isMagicPlayerWarm(owner))
        return;
    const QString movie = GetMagicFile(name);
    if (movie.isEmpty() || !checkMovie(movie).ok())
        return;
    releaseMagicPlayer(g_warmOwner);
    g_warmOwner = owner;
    g_warm = new TfrmMagic(owner);
    g_warm->setMagicName(name);
    g_warm->warmUp();
}

void releaseMagicPlayer(QWidget *owner)
{
    if (!g_warm || g_warmOwner != owner)
        return;
    TfrmMagic *player = g_warm;
    g_warm = nullptr;
    g_warmOwner = nullptr;
    // A window still playing goes when its PlayMagic returns.
    if (!g_playing)
        delete player;
}

void prepareMagic(const QString &name, QWidget *owner)
{
    if (g_playing || !isMagicPlayerWarm(owner))
        return;
    const QString movie = GetMagicFile(name);
    if (movie.isEmpty() || !checkMovie(movie).ok())
        return;
    g_warm->prepare(name);
}

bool isMagicPlayerWarm(QWidget *owner)
{
    return g_warm && g_warmOwner && g_warmOwner == owner;
}

bool isMagicPlayerReady(QWidget *owner)
{
    return isMagicPlayerWarm(owner) && g_warm->isReady();
}

} // namespace ld::gui
