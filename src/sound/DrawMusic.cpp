/*
 * Drives one SoundPlayer for the draw's two pieces and uses m_tag to mark music the draw itself
 * started. checkPaths stores the checked paths and prepares them. PlayBgMusic and PlayWinMusic
 * each stop earlier music, then open and play one piece, and set the tag only when play succeeds.
 * The player's finished signal reaches mpNotify queued, and it restarts a piece only when
 * autoRewind is set, so only the background music loops.
 */
#include "sound/DrawMusic.h"

#include "activity/MusicFile.h"

namespace ld {

DrawMusic::DrawMusic(SoundPlayer *player, QObject *parent)
    : QObject(parent)
    , m_player(player)
{
    // Queued like a window message: by the time it is handled the draw may have moved on, which
    // the tag and the player's mode tell.
    connect(m_player, &SoundPlayer::finished, this, &DrawMusic::mpNotify, Qt::QueuedConnection);
}

QString DrawMusic::checkedPath(const QString &setting)
{
    return MusicFile::checkedPath(setting);
}

void DrawMusic::checkPaths(const QString &bgSetting, const QString &winSetting)
{
    m_bgMusic = checkedPath(bgSetting);
    m_winMusic = checkedPath(winSetting);
    for (const QString &path : {m_bgMusic, m_winMusic}) {
        if (!path.isEmpty())
            m_player->prepare(path);
    }
}

void DrawMusic::StopMusic()
{
    // Music the draw did not start, or whose start failed, is left alone.
    if (m_tag != 1)
        return;
    m_tag = 0;
    m_player->stop();
    m_player->close();
}

bool DrawMusic::startPiece(const QString &path, bool autoRewind)
{
    m_fileName = path;
    m_autoRewind = autoRewind;
    if (!m_player->open(path))
        return false;
    if (autoRewind)
        m_player->rewind();
    // The loop flag equals autoRewind, so the background music asks the player to loop.
    return m_player->play(autoRewind);
}

void DrawMusic::PlayBgMusic()
{
    StopMusic();
    if (m_bgMusic.isEmpty())
        return;
    m_tag = startPiece(m_bgMusic, true) ? 1 : 0;
}

void DrawMusic::PlayWinMusic()
{
    StopMusic();
    if (m_winMusic.isEmpty())
        return;
    m_tag = startPiece(m_winMusic, false) ? 1 : 0;
}

void DrawMusic::mpNotify()
{
    if (m_tag == 0)
        return;
    const SoundPlayer::Mode mode = m_player->mode();
    const bool atEnd
        = mode == SoundPlayer::Mode::Playing && m_player->length() > 0 && m_player->position() == m_player->length();
    if (mode != SoundPlayer::Mode::Stopped && !atEnd)
        return;
    // The winning music has played its one time.
    if (!m_autoRewind)
        return;
    m_player->rewind();
    if (m_player->open(m_fileName))
        m_player->play(true);
}

} // namespace ld
