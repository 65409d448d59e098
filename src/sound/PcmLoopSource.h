#pragma once

#include "sound/PcmClip.h"
#include "sound/PcmStream.h"

#include <QIODevice>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ld {

/// Feeds a piece to the sound output, once or in a loop. Each pass through the piece comes from a
/// stream of its own; a loop goes on from the last frame of one pass to the first of the next with
/// no gap and no silence, and a release tail (notes that ring on after a synthesised piece ends)
/// sounds over the beginning of the next pass.
///
/// A clip in memory is read on the caller's thread. A piece decoded as it plays is read by a worker
/// thread, which keeps a bounded stretch decoded ahead of the output: the output only copies, and
/// memory does not grow with the length of the piece. A piece short enough to keep in memory is
/// kept during its first pass; later passes come from that copy, and wholePiece() offers it for the
/// next plays.
class PcmLoopSource : public QIODevice
{
    Q_OBJECT

public:
    /// What the worker keeps decoded ahead of the output.
    static constexpr qint64 kAheadFrames = 2 * PcmClip::kSampleRate;
    /// What it decodes of a piece opened ahead, before it is played.
    static constexpr qint64 kPrimeFrames = PcmClip::kSampleRate / 2;
    /// The longest piece kept whole in memory.
    static constexpr qint64 kWholePieceFrames = 30 * PcmClip::kSampleRate;

    /// A clip in memory, from `startFrame` of its first pass on.
    PcmLoopSource(std::shared_ptr<const PcmClip> clip, bool loop, qint64 startFrame = 0, QObject *parent = nullptr);
    /// A piece decoded as it plays, from its beginning: `opener` makes the stream of each pass; the
    /// first is opened at once on the worker. Until setLoop() decides, the first pass is decoded
    /// ahead as far as its end and no further.
    explicit PcmLoopSource(StreamOpener opener, QObject *parent = nullptr);
    ~PcmLoopSource() override;

    /// Once or in a loop; it counts at every end of a pass not yet reached by the decoding.
    void setLoop(bool loop);
    /// Waits until the first stream has opened, at most `ms`, letting events other than user input
    /// through. False when the piece cannot be decoded (or the wait ran out).
    bool waitUntilOpened(int ms);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

    /// Frames handed out in the current pass, at most the length of that pass.
    qint64 positionFrames() const;
    /// Nothing has been read yet, and the first pass starts at its beginning.
    bool atBeginning() const;
    /// Passes completed by wrapping.
    int passes() const;
    /// Frames of one pass: known once the decoding has come to an end of a pass, else what the file
    /// announces; 0 when neither is known.
    qint64 passFrames() const;

signals:
    /// The piece is short and now entirely in memory: later plays can start from `clip`. Sent from
    /// the worker thread.
    void wholePiece(std::shared_ptr<const ld::PcmClip> clip);

protected:
    qint64 readData(char *data, qint64 maxlen) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    enum class Decision { Undecided, Once, Loop };
    struct PassMark
    {
        qint64 start;       ///< output frame at which frame 0 of the pass would be
        qint64 length = -1; ///< frames of the pass, once known
    };

    void init();
    void run();
    /// Makes up to `frames` next frames of the output; fewer (or 0) at the end of the playback or
    /// when the end of a pass has come before the loop was decided.
    qint64 produce(qint16 *out, qint64 frames);
    bool openNextStream();
    void beginPass();
    void endPass();
    /// Hands frames on with the ringing tail of the pass before added.
    void emitFrames(const qint16 *frames, qint64 count, qint16 *out);
    void addToTail(const qint16 *frames, qint64 count);
    void keepWhole(const qint16 *frames, qint64 count);
    void finishWhole();
    /// Under the lock: the produced frames and what happened to the passes meanwhile.
    void publish(const qint16 *frames, qint64 count);
    qint64 ringFreeFrames() const;
    void announceData();
    const PassMark *currentMark() const;

    // What the output and the producer share, under m_mutex.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<char> m_ring;
    size_t m_ringHead = 0; ///< where the oldest unread byte is
    size_t m_ringFill = 0;
    qint64 m_consumed = 0; ///< bytes handed to the output
    std::deque<PassMark> m_marks;
    int m_marksDropped = 0;
    qint64 m_expected = -1;
    bool m_opened = false;
    bool m_openFailed = false;
    bool m_finished = false;
    bool m_starved = false; ///< a read found nothing: the output waits for readyRead()
    bool m_stop = false;
    std::atomic<Decision> m_decision{Decision::Undecided};

    // The producer's own state: the worker's, or the caller's for a clip.
    StreamOpener m_opener;
    CancelFlag m_cancel;
    std::shared_ptr<const PcmClip> m_clip; ///< the whole piece, when known
    std::unique_ptr<PcmStream> m_stream;
    qint64 m_startFrame = 0;
    bool m_passBegun = false;
    int m_passCount = 0;
    qint64 m_inPass = 0;         ///< frames of the current pass produced
    bool m_passEnded = false;    ///< the current stream has come to the end of its pass
    std::vector<qint16> m_stash; ///< tail frames read before the loop was decided
    std::vector<qint16> m_tail;  ///< the tail of the pass before, still to sound
    size_t m_tailAt = 0;
    std::vector<qint16> m_whole; ///< the first pass, while it may be kept whole
    bool m_keeping = false;
    qint64 m_produced = 0;                            ///< output frames made so far
    std::vector<PassMark> m_newMarks;                 ///< pass starts and ends not yet published
    std::vector<std::pair<int, qint64>> m_newLengths; ///< (pass index, length)
    int m_passIndex = 0;
    bool m_waiting = false;
    bool m_done = false;
    std::vector<qint16> m_scratch; ///< what a stream read gives
    std::vector<qint16> m_output;  ///< what a read of a clip produces

    std::thread m_worker;
};

} // namespace ld

Q_DECLARE_METATYPE(std::shared_ptr<const ld::PcmClip>)
