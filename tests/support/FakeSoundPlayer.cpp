/*
 * A sound player for tests that logs each call and keeps only a mode and a position. open moves it
 * from Closed to Stopped, play to Playing, stop back to Stopped and close to Closed; playToEnd
 * imitates a piece ending by itself.
 */
#include "FakeSoundPlayer.h"

#include <QFileInfo>

namespace ld::test {

static QString nameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

void FakeSoundPlayer::prepare(const QString &path)
{
    log << QStringLiteral("prepare ") + nameOf(path);
}

bool FakeSoundPlayer::open(const QString &path)
{
    log << QStringLiteral("open ") + nameOf(path);
    // Reset before the check, so a refused file leaves the player Closed at 0.
    m_mode = Mode::Closed;
    m_position = 0;
    if (undecodable.contains(nameOf(path)))
        return false;
    m_mode = Mode::Stopped;
    return true;
}

void FakeSoundPlayer::rewind()
{
    log << QStringLiteral("rewind");
    m_position = 0;
}

bool FakeSoundPlayer::play(bool loop)
{
    log << (loop ? QStringLiteral("play loop") : QStringLiteral("play once"));
    // Logged even when it fails, so tests see the attempt.
    if (m_mode == Mode::Closed || noOutput)
        return false;
    m_loop = loop;
    m_mode = Mode::Playing;
    return true;
}

void FakeSoundPlayer::stop()
{
    log << QStringLiteral("stop");
    // stop on a Closed player leaves it Closed.
    if (m_mode == Mode::Playing)
        m_mode = Mode::Stopped;
}

void FakeSoundPlayer::close()
{
    log << QStringLiteral("close");
    m_mode = Mode::Closed;
    m_position = 0;
}

void FakeSoundPlayer::playToEnd()
{
    m_position = pieceLength;
    m_mode = Mode::Stopped;
    // Emitted after the state change, so handlers see the player stopped at its end.
    emit finished();
}

} // namespace ld::test
