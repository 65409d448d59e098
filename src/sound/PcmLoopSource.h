#pragma once

#include "sound/PcmClip.h"

#include <QIODevice>

#include <memory>

namespace ld {

/// Feeds a clip to the sound output, once or in a loop. A loop wraps inside the data, so the
/// first frame of a pass follows the last frame of the one before with no gap and no silence.
class PcmLoopSource : public QIODevice
{
    Q_OBJECT

public:
    PcmLoopSource(std::shared_ptr<const PcmClip> clip, bool loop, qint64 startFrame = 0, QObject *parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

    /// Frames handed out in the current pass, at most the clip's loopFrames.
    qint64 positionFrames() const;
    /// Passes completed by wrapping.
    int passes() const { return m_pass; }

protected:
    qint64 readData(char *data, qint64 maxlen) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const char *passBytes() const;
    qint64 passSize() const;

    std::shared_ptr<const PcmClip> m_clip;
    bool m_loop;
    qint64 m_pos = 0; ///< bytes into the current pass
    int m_pass = 0;
    /// A pass after the first: the clip's body with its release tail sounding over its beginning.
    QByteArray m_laterPass;
};

} // namespace ld
