#pragma once

#include "sound/SoundPlayer.h"

#include <QSet>
#include <QStringList>

namespace ld::test {

/// A media player that plays nothing and writes down what it was asked to do. Pieces are named
/// in the log by their file name only: "prepare bk.wav", "open bk.wav", "rewind", "play loop",
/// "play once", "stop", "close".
class FakeSoundPlayer : public SoundPlayer
{
    Q_OBJECT

public:
    using SoundPlayer::SoundPlayer;

    QStringList log;
    /// File names that open() refuses, as an undecodable file would be.
    QSet<QString> undecodable;
    /// play() fails, as on a system without sound output.
    bool noOutput = false;
    /// Length of every piece in milliseconds.
    qint64 pieceLength = 1000;

    void prepare(const QString &path) override;
    bool open(const QString &path) override;
    void rewind() override;
    bool play(bool loop) override;
    void stop() override;
    void close() override;
    Mode mode() const override { return m_mode; }
    qint64 position() const override { return m_position; }
    qint64 length() const override { return m_mode == Mode::Closed ? 0 : pieceLength; }

    bool looping() const { return m_loop; }
    void setMode(Mode mode) { m_mode = mode; }
    void setPosition(qint64 ms) { m_position = ms; }
    /// The piece plays out by itself, as a piece played once does: stopped at its end, and notified.
    void playToEnd();

private:
    Mode m_mode = Mode::Closed;
    qint64 m_position = 0;
    bool m_loop = false;
};

} // namespace ld::test
