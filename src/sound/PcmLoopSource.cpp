/*
 * Produces the output's sound into a byte ring and hands it out through QIODevice reads. The
 * producer is either the worker thread running run() or, for a clip, readData() itself. Both call
 * produce(), which reads one stream per pass, cuts each pass at its passFrames() and keeps what
 * lies past that point as a tail. On a loop the tail is mixed over the next pass's beginning
 * through m_tail. publish() moves the frames, with marks for where each pass starts, into the ring
 * under m_mutex. readData() copies them out, and the marks turn consumed bytes into a position
 * inside a pass.
 */
#include "sound/PcmLoopSource.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <cstring>

namespace ld {

namespace {
// The producer works in chunks of this many frames, smaller ones while the output has little.
constexpr qint64 kChunkFrames = 4096;
// The smallest chunk the worker makes, used while the ring holds almost nothing.
constexpr qint64 kFirstChunkFrames = 512;
// Samples per frame as a size_t, for indexing the qint16 buffers.
constexpr size_t kSamplesPerFrame = PcmClip::kChannels;
} // namespace

PcmLoopSource::PcmLoopSource(std::shared_ptr<const PcmClip> clip, bool loop, qint64 startFrame, QObject *parent)
    : QIODevice(parent)
    , m_clip(std::move(clip))
{
    init();
    // The start may fall in the tail: with loopFrames 44100, 50000 frames and start 46000, a loop
    // restarts at 0, while a single play sounds only the tail.
    m_startFrame = std::clamp<qint64>(startFrame, 0, m_clip->frames());
    if (loop && m_startFrame >= m_clip->loopFrames)
        m_startFrame = 0;
    m_decision = loop ? Decision::Loop : Decision::Once;
    m_stream = std::make_unique<ClipStream>(m_clip, m_startFrame);
    // No worker opens anything here: the clip counts as opened, so waitUntilOpened() returns true
    // at once.
    m_opened = true;
    m_expected = m_clip->loopFrames;
}

PcmLoopSource::PcmLoopSource(StreamOpener opener, QObject *parent)
    : QIODevice(parent)
    , m_opener(std::move(opener))
    , m_cancel(std::make_shared<std::atomic<bool>>(false))
{
    init();
    // A streamed piece tries to keep its first pass in memory; a clip is already whole.
    m_keeping = true;
    // The thread starts last, once init() has sized the buffers it writes into.
    m_worker = std::thread([this] { run(); });
}

void PcmLoopSource::init()
{
    // Registered once per process, so wholePiece() can carry the shared pointer over queued
    // connections.
    static const int registered = qRegisterMetaType<std::shared_ptr<const ld::PcmClip>>();
    Q_UNUSED(registered);
    // kAheadFrames of bytes: 88200 frames, or 352800 bytes.
    m_ring.resize(size_t(kAheadFrames) * PcmClip::kBytesPerFrame);
    m_scratch.resize(size_t(kChunkFrames) * kSamplesPerFrame);
    m_output.resize(size_t(kChunkFrames) * kSamplesPerFrame);
    // Unbuffered: what has been read is what the output took, so the position is true.
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

PcmLoopSource::~PcmLoopSource()
{
    if (m_worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set under the lock, so the worker cannot check its predicate, miss the flag and then
            // sleep.
            m_stop = true;
        }
        *m_cancel = true;
        m_wake.notify_all();
        m_worker.join();
    }
}

void PcmLoopSource::setLoop(bool loop)
{
    bool wasStarved = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_decision = loop ? Decision::Loop : Decision::Once;
        // Only a clip needs announcing here; the worker announces its own starved reads once it
        // has produced.
        wasStarved = m_starved && !m_worker.joinable();
        if (wasStarved)
            m_starved = false;
    }
    // Wakes a worker parked at the end of a pass while the decision was undecided.
    m_wake.notify_all();
    if (wasStarved)
        announceData();
}

void PcmLoopSource::announceData()
{
    // An output that found nothing to read has stopped asking until it is told: on its own thread.
    QMetaObject::invokeMethod(
        this, [this] { emit readyRead(); }, Qt::QueuedConnection);
}

bool PcmLoopSource::waitUntilOpened(int ms)
{
    const QDeadlineTimer deadline(ms);
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_opened) {
        if (deadline.hasExpired())
            return false;
        // Short waits, so events are let through at least every 10 ms.
        m_wake.wait_for(lock, std::chrono::milliseconds(10));
        if (!m_opened) {
            lock.unlock();
            // The lock is released during event handling, so the worker is never held up by it.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            lock.lock();
        }
    }
    // A clip returns true at once; a stream returns false when the open failed or the deadline
    // passed first.
    return !m_openFailed;
}

void PcmLoopSource::run()
{
    // Opening may block and runs without the lock; m_cancel lets the destructor cut it short.
    std::unique_ptr<PcmStream> first = m_opener(m_cancel);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_opened = true;
        m_openFailed = !first;
        // A failed open also ends the playback, so atEnd() turns true and bytesAvailable() stops
        // promising more.
        m_finished = !first;
        m_expected = first ? first->expectedFrames() : -1;
    }
    m_wake.notify_all();
    if (!first)
        return;
    m_stream = std::move(first);

    std::vector<qint16> chunk(size_t(kChunkFrames) * kSamplesPerFrame);
    for (;;) {
        qint64 room = 0;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Until it is played, a piece opened ahead decodes only what starts it.
            auto freeFrames = [&] {
                const qint64 ahead = m_decision == Decision::Undecided ? kPrimeFrames : kAheadFrames;
                // The output may have read part of a frame: the rest of it still takes its room.
                const qint64 held = (qint64(m_ringFill) + PcmClip::kBytesPerFrame - 1) / PcmClip::kBytesPerFrame;
                // Room is bounded both by how far ahead to decode (22050 frames while undecided,
                // 88200 after) and by the ring itself.
                return std::min(ahead - held, ringFreeFrames());
            };
            // Sleeps until there are at least min(4096, 11025) = 4096 frames of room and the
            // producer is not parked at an undecided end of a pass.
            m_wake.wait(lock, [&] {
                return m_stop
                    || (freeFrames() >= std::min(kChunkFrames, kPrimeFrames / 2)
                        && !(m_waiting && m_decision == Decision::Undecided));
            });
            if (m_stop)
                break;
            // Little at a time while the output has little: the first frames come out soonest.
            const qint64 filled = qint64(m_ringFill) / PcmClip::kBytesPerFrame;
            // Example: an empty ring gives 512 frames, 2000 frames filled give 2000, and 5000 give
            // 4096, so each chunk roughly doubles what is held.
            room = std::min({kChunkFrames, std::max(kFirstChunkFrames, filled), freeFrames()});
        }
        m_waiting = false;
        // produce() runs without the lock, so the output keeps reading while the decoder works.
        const qint64 n = produce(chunk.data(), room);
        const qint64 expected = m_stream ? m_stream->expectedFrames() : -1;
        bool wasStarved = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            publish(chunk.data(), n);
            if (expected >= 0)
                m_expected = expected;
            if (m_done)
                m_finished = true;
            // The output is told only when there is something new to read or the playback has
            // ended.
            wasStarved = m_starved && (n > 0 || m_finished);
            if (wasStarved)
                m_starved = false;
        }
        m_wake.notify_all();
        if (wasStarved)
            announceData();
        // When m_done is set, the final frames have just been published.
        if (m_done)
            break;
    }
    // The decoder is let go here, off the program's thread.
    m_stream.reset();
}

qint64 PcmLoopSource::ringFreeFrames() const
{
    // Whole frames only; a partial frame of free bytes rounds down.
    return qint64(m_ring.size() - m_ringFill) / PcmClip::kBytesPerFrame;
}

void PcmLoopSource::publish(const qint16 *frames, qint64 count)
{
    const auto *bytes = reinterpret_cast<const char *>(frames);
    size_t left = size_t(count) * PcmClip::kBytesPerFrame;
    // Callers keep count within ringFreeFrames(), so writing from the tail never overruns unread
    // bytes.
    size_t tail = (m_ringHead + m_ringFill) % m_ring.size();
    while (left > 0) {
        // At most two copies: up to the end of the buffer, then from its start.
        const size_t n = std::min(left, m_ring.size() - tail);
        std::memcpy(m_ring.data() + tail, bytes, n);
        bytes += n;
        left -= n;
        m_ringFill += n;
        tail = (tail + n) % m_ring.size();
    }
    // Marks are appended before lengths are applied, so a pass that begins and ends within one
    // produce() gets its length.
    for (const PassMark &mark : m_newMarks)
        m_marks.push_back(mark);
    m_newMarks.clear();
    for (const auto &[index, length] : m_newLengths) {
        // Pass indices are shifted by the marks already dropped; lengths of dropped passes are
        // ignored.
        const qint64 at = qint64(index) - m_marksDropped;
        if (at >= 0 && at < qint64(m_marks.size()))
            m_marks[size_t(at)].length = length;
    }
    m_newLengths.clear();
}

bool PcmLoopSource::openNextStream()
{
    // A clip, or a piece kept whole by finishWhole(), supplies later passes from memory from frame
    // 0.
    if (m_clip)
        m_stream = std::make_unique<ClipStream>(m_clip);
    else if (m_opener)
        m_stream = m_opener(m_cancel);
    // A null stream makes produce() end the playback.
    return m_stream != nullptr;
}

void PcmLoopSource::beginPass()
{
    m_passBegun = true;
    m_passEnded = false;
    m_passIndex = m_passCount++;
    // Only the first pass may begin part-way.
    m_inPass = m_passIndex == 0 ? m_startFrame : 0;
    m_newMarks.push_back({m_produced - m_inPass});
    const qint64 known = m_stream->passFrames();
    // An unknown length is recorded later, by endPass().
    if (known >= 0)
        m_newLengths.emplace_back(m_passIndex, known);
}

void PcmLoopSource::endPass()
{
    m_passEnded = true;
    // The length is what the pass actually produced.
    m_newLengths.emplace_back(m_passIndex, m_inPass);
}

void PcmLoopSource::emitFrames(const qint16 *frames, qint64 count, qint16 *out)
{
    std::copy_n(frames, count * qint64(kSamplesPerFrame), out);
    // Only the overlap is mixed: with 3000 tail samples pending and 4096 frames in, the first 3000
    // samples get the tail.
    const size_t ring = std::min(m_tail.size() - m_tailAt, size_t(count) * kSamplesPerFrame);
    for (size_t i = 0; i < ring; ++i)
        out[i] = qint16(std::clamp(int(out[i]) + int(m_tail[m_tailAt + i]), -32768, 32767));
    m_tailAt += ring;
    // Reset once fully played, so addToTail() starts aligned again.
    if (m_tailAt == m_tail.size()) {
        m_tail.clear();
        m_tailAt = 0;
    }
    m_produced += count;
}

void PcmLoopSource::addToTail(const qint16 *frames, qint64 count)
{
    // Tails of several passes may overlap when a piece is shorter than its own release.
    const size_t n = size_t(count) * kSamplesPerFrame;
    // The played part is dropped, so index 0 lines up with the next pass's first frame.
    if (m_tailAt > 0) {
        m_tail.erase(m_tail.begin(), m_tail.begin() + std::ptrdiff_t(m_tailAt));
        m_tailAt = 0;
    }
    // The longer of the old and new tails survives, and the overlap is summed.
    if (m_tail.size() < n)
        m_tail.resize(n, 0);
    for (size_t i = 0; i < n; ++i)
        m_tail[i] = qint16(std::clamp(int(m_tail[i]) + int(frames[i]), -32768, 32767));
}

void PcmLoopSource::keepWhole(const qint16 *frames, qint64 count)
{
    if (!m_keeping)
        return;
    // The limit is 1323000 frames; once passed, keeping stops for the rest of the playback.
    if (qint64(m_whole.size() / kSamplesPerFrame) + count > kWholePieceFrames) {
        m_keeping = false;
        // Swapping with an empty vector frees the memory, not just the size.
        std::vector<qint16>().swap(m_whole);
        return;
    }
    m_whole.insert(m_whole.end(), frames, frames + count * qint64(kSamplesPerFrame));
}

void PcmLoopSource::finishWhole()
{
    if (!m_keeping)
        return;
    m_keeping = false;
    // The stream's pass length splits body from tail; when it is unknown, everything counts as the
    // body.
    const qint64 pass = m_stream ? m_stream->passFrames() : -1;
    auto clip = std::make_shared<PcmClip>();
    // Two bytes per qint16 sample.
    clip->data = QByteArray(reinterpret_cast<const char *>(m_whole.data()), qsizetype(m_whole.size() * 2));
    clip->loopFrames = pass >= 0 ? std::min(pass, clip->frames()) : clip->frames();
    std::vector<qint16>().swap(m_whole);
    if (clip->isEmpty())
        return;
    // From here openNextStream() takes later passes from memory.
    m_clip = clip;
    emit wholePiece(clip);
}

qint64 PcmLoopSource::produce(qint16 *out, qint64 frames)
{
    qint64 done = 0;
    while (done < frames && !m_done) {
        if (!m_stream && !openNextStream()) {
            m_done = true;
            break;
        }
        if (!m_passBegun)
            beginPass();
        qint16 *dst = out + done * qint64(kSamplesPerFrame);
        const qint64 room = std::min(frames - done, kChunkFrames);

        if (!m_passEnded) {
            const qint64 n = m_stream->read(m_scratch.data(), room);
            if (n <= 0) {
                endPass();
                continue;
            }
            keepWhole(m_scratch.data(), n);
            // Frames read past the end of the pass are the beginning of its tail.
            const qint64 end = m_stream->passFrames();
            // Example: with end 10000, 9000 frames in and 4096 read, 1000 frames go out and 3096
            // are stashed.
            const qint64 inPass = end >= 0 ? std::clamp<qint64>(end - m_inPass, 0, n) : n;
            emitFrames(m_scratch.data(), inPass, dst);
            done += inPass;
            m_inPass += inPass;
            m_stash.insert(m_stash.end(), m_scratch.data() + inPass * qint64(kSamplesPerFrame),
                m_scratch.data() + n * qint64(kSamplesPerFrame));
            // A stream that never reports its length ends the pass when its read returns 0.
            if (end >= 0 && m_inPass >= end)
                endPass();
            continue;
        }

        // Read once, because setLoop() may change the atomic during the steps below.
        const Decision decision = m_decision;
        if (decision == Decision::Undecided) {
            // Returns what was made so far; m_waiting keeps the producer from coming back until a
            // decision.
            m_waiting = true;
            break;
        }
        if (decision == Decision::Once) {
            // The tail plays out: first what was read ahead of the decision, then the rest.
            if (!m_stash.empty()) {
                // The stash goes first, to keep the tail in order.
                const qint64 n = std::min<qint64>(room, qint64(m_stash.size() / kSamplesPerFrame));
                emitFrames(m_stash.data(), n, dst);
                m_stash.erase(m_stash.begin(), m_stash.begin() + std::ptrdiff_t(n * qint64(kSamplesPerFrame)));
                done += n;
                continue;
            }
            const qint64 n = m_stream->read(m_scratch.data(), room);
            if (n <= 0) {
                // The whole piece, body and tail, has now been read.
                finishWhole();
                m_done = true;
                break;
            }
            keepWhole(m_scratch.data(), n);
            emitFrames(m_scratch.data(), n, dst);
            done += n;
            continue;
        }

        // A loop: the tail of this pass, what was read of it and the rest, sounds over the next one.
        std::vector<qint16> rest;
        rest.swap(m_stash);
        // The rest of the tail is read in one go, so the next pass starts with all of it ready to
        // mix.
        for (qint64 n; (n = m_stream->read(m_scratch.data(), kChunkFrames)) > 0;) {
            keepWhole(m_scratch.data(), n);
            rest.insert(rest.end(), m_scratch.data(), m_scratch.data() + n * qint64(kSamplesPerFrame));
        }
        addToTail(rest.data(), qint64(rest.size() / kSamplesPerFrame));
        finishWhole();
        // A pass with no frames would loop without end.
        if (m_inPass == 0) {
            // A pass without a single frame would loop forever without playing anything.
            m_done = true;
            break;
        }
        // The next iteration opens a new stream and begins the next pass.
        m_stream.reset();
        m_passBegun = false;
    }
    return done;
}

qint64 PcmLoopSource::readData(char *data, qint64 maxlen)
{
    if (!m_worker.joinable()) {
        // A clip: produced here, just enough for this read.
        std::lock_guard<std::mutex> lock(m_mutex);
        // Rounded up: a request of 10 bytes produces 3 frames, and the surplus stays in the ring.
        const qint64 wanted = (maxlen + PcmClip::kBytesPerFrame - 1) / PcmClip::kBytesPerFrame;
        qint64 have = qint64(m_ringFill) / PcmClip::kBytesPerFrame;
        while (have < wanted && !m_done && !(m_waiting && m_decision == Decision::Undecided)) {
            m_waiting = false;
            // Bounded by the ring's room and by the m_output buffer size.
            const qint64 n = produce(m_output.data(), std::min({wanted - have, ringFreeFrames(), kChunkFrames}));
            publish(m_output.data(), n);
            have += n;
            // Zero frames with nothing pending means the ring is full; the break avoids spinning.
            if (n == 0 && !m_done && !m_waiting)
                break;
        }
        if (m_done)
            m_finished = true;
    }
    qint64 copied = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        while (copied < maxlen && m_ringFill > 0) {
            // Limited by the request, the unread bytes, and the contiguous run before the wrap.
            const size_t n = std::min({size_t(maxlen - copied), m_ringFill, m_ring.size() - m_ringHead});
            std::memcpy(data + copied, m_ring.data() + m_ringHead, n);
            m_ringHead = (m_ringHead + n) % m_ring.size();
            m_ringFill -= n;
            copied += qint64(n);
        }
        m_consumed += copied;
        // Only while more is coming: the producer clears it and sends readyRead() once frames
        // arrive.
        if (copied == 0 && !m_finished)
            m_starved = true;
        // Marks of passes the output has left behind are no longer needed.
        while (m_marks.size() > 1 && m_marks[1].start <= m_consumed / PcmClip::kBytesPerFrame) {
            m_marks.pop_front();
            ++m_marksDropped;
        }
    }
    if (copied > 0)
        m_wake.notify_all();
    return copied;
}

qint64 PcmLoopSource::bytesAvailable() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // More is coming while the playback has not ended.
    const qint64 coming = m_finished ? 0 : PcmClip::kBytesPerFrame;
    return qint64(m_ringFill) + coming + QIODevice::bytesAvailable();
}

bool PcmLoopSource::atEnd() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished && m_ringFill == 0;
}

const PcmLoopSource::PassMark *PcmLoopSource::currentMark() const
{
    const qint64 at = m_consumed / PcmClip::kBytesPerFrame;
    const PassMark *current = nullptr;
    for (const PassMark &mark : m_marks) {
        // Marks are in increasing start order: the result is the last mark starting at or before
        // the consumed frame, or the first mark when none does.
        if (mark.start > at && current)
            break;
        current = &mark;
    }
    return current;
}

qint64 PcmLoopSource::positionFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const PassMark *mark = currentMark();
    if (!mark)
        return m_startFrame;
    // Capped at the pass length: in a final pass whose tail is still sounding, the position stays
    // at the end of the pass.
    const qint64 pos = std::max<qint64>(0, m_consumed / PcmClip::kBytesPerFrame - mark->start);
    return mark->length >= 0 ? std::min(pos, mark->length) : pos;
}

bool PcmLoopSource::atBeginning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_consumed == 0 && m_startFrame == 0;
}

int PcmLoopSource::passes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const qint64 at = m_consumed / PcmClip::kBytesPerFrame;
    // Dropped marks plus the later marks already reached give the index of the pass being played.
    int index = m_marksDropped;
    for (size_t i = 1; i < m_marks.size() && m_marks[i].start <= at; ++i)
        ++index;
    return index;
}

qint64 PcmLoopSource::passFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The newest known length wins.
    for (auto it = m_marks.crbegin(); it != m_marks.crend(); ++it) {
        if (it->length >= 0)
            return it->length;
    }
    // Falls back to the announced length, clamped to 0 when unknown.
    return std::max<qint64>(0, m_expected);
}

} // namespace ld
