#pragma once

#include "sound/SoundPlayer.h"

#include <QObject>
#include <QString>

namespace ld {

/// The music of the draw: background music that repeats while the candidates roll and winning
/// music played once at each stop, one piece at a time, through the main window's media player.
/// Files that cannot play leave the draw silent, never interrupted by a message.
class DrawMusic : public QObject
{
    Q_OBJECT

public:
    /// `player` is not owned and must outlive this object; its end notifications reach mpNotify().
    explicit DrawMusic(SoundPlayer *player, QObject *parent = nullptr);

    /// The path to play for a music setting, or empty when it names no usable music: the extension
    /// must be one of MusicFile::extensions() in any letter case, and the file must exist as given or
    /// under the application folder.
    static QString checkedPath(const QString &setting);

    /// Setup of the draw window: checks the settings of the background music (edtmusic1) and the
    /// winning music (edtmusic2) and has the player open the usable ones ahead, so that the presses
    /// play at once.
    void checkPaths(const QString &bgSetting, const QString &winSetting);
    QString bgMusic() const { return m_bgMusic; }
    QString winMusic() const { return m_winMusic; }

    /// At every start: the background music from its beginning, repeating until stopped.
    void PlayBgMusic();
    /// At every stop: ends the background music and plays the winning music once.
    void PlayWinMusic();
    /// Ends music that the draw started; does nothing otherwise.
    void StopMusic();

    /// 1 while music started by the draw is playing, 0 otherwise (the player's "Tag").
    int tag() const { return m_tag; }
    /// On for the background music, off for the winning music: tells the two pieces apart.
    bool autoRewind() const { return m_autoRewind; }

public slots:
    /// The player's notification that a playback ended: the background music starts over.
    void mpNotify();

private:
    bool startPiece(const QString &path, bool autoRewind);

    SoundPlayer *m_player;
    QString m_bgMusic;
    QString m_winMusic;
    QString m_fileName; ///< the piece last given to the player
    bool m_autoRewind = false;
    int m_tag = 0;
};

} // namespace ld
