#pragma once

#include <QObject>
#include <QString>

namespace ld {

/// What the draw needs of a media player. Preparing is separate from playing, so a piece can be
/// opened while the draw window opens and start at once on the press. A piece that cannot be
/// decoded, or a system without sound output, makes the calls fail quietly: nothing is shown.
class SoundPlayer : public QObject
{
    Q_OBJECT

public:
    enum class Mode {
        Closed,  ///< no piece open
        Stopped, ///< a piece is open and silent
        Playing,
    };
    Q_ENUM(Mode)

    using QObject::QObject;
    ~SoundPlayer() override = default;

    /// Opens `path` in the background and decodes its beginning, so that a later open() and play()
    /// of it are immediate.
    virtual void prepare(const QString &path) = 0;
    /// Makes `path` the current piece, closing the one before; opens it now unless prepared.
    /// Returns false when the file cannot be decoded (no piece is open then).
    virtual bool open(const QString &path) = 0;
    /// Back to the beginning of the current piece.
    virtual void rewind() = 0;
    /// Plays the current piece from its position; with `loop` the end wraps to the beginning with
    /// no gap, forever. Returns false when no piece is open or the sound output cannot start.
    virtual bool play(bool loop) = 0;
    /// Silences the piece; it stays open where it was.
    virtual void stop() = 0;
    virtual void close() = 0;

    virtual Mode mode() const = 0;
    /// Milliseconds into the current pass of the piece; equal to length() when a piece played once
    /// has come to its end.
    virtual qint64 position() const = 0;
    /// Milliseconds of the current piece, 0 when none is open.
    virtual qint64 length() const = 0;

signals:
    /// A playback ended by itself: a piece played once reached its end, or the sound output broke
    /// off. Not sent for stop() or close().
    void finished();
};

} // namespace ld
