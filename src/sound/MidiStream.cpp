/*
 * Renders a MIDI file through the synthesizer one block at a time, only as `read` asks for frames.
 * Each float block passes through the PeakLimiter into 16-bit frames queued in `m_ready`, which
 * `read` drains. `open` builds settings, synth and player in that order, then renders ahead to
 * reject files that end at once. `renderBlock` first finds where the music ends from the player's
 * ticks, then watches the tail in windows until it is quiet or long enough. `durationFrames`
 * parses the file itself to give the expected length before any rendering.
 */
#include "sound/MidiStream.h"

#include "platform/AppDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

namespace ld {

namespace {

// Notes ringing on after the last event are rendered until they fall below this level, at most
// for this long.
constexpr qint64 kMaxTailFrames = PcmClip::kSampleRate * 2;
constexpr float kQuietPeak = 64.0f / 32768.0f;
constexpr qint64 kTailCheckFrames = 1024;
// Small blocks put the end of a pass within 1.5 ms of where the music ends, so a loop keeps time.
constexpr int kBlockFrames = PeakLimiter::kBlockFrames;

// `call_once` silences the log levels a single time per process, even when several streams open at
// once from different threads.
void quietLogs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The synthesizer reports every odd preset and controller on stderr; the program has no use for it.
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

/// Reads the numbers of a standard MIDI file, never past its end.
class SmfReader
{
public:
    explicit SmfReader(const QByteArray &bytes)
        : m_b(bytes)
    { }
    qint64 size() const { return m_b.size(); }
    // Reads zero when fewer than two bytes remain, so a truncated header gives zero counts rather
    // than reading past the end; u32 inherits this through its two u16 calls.
    quint32 u16(qint64 at) const { return at + 2 <= size() ? (byte(at) << 8) | byte(at + 1) : 0; }
    quint32 u32(qint64 at) const { return at + 4 <= size() ? (u16(at) << 16) | u16(at + 2) : 0; }
    quint32 byte(qint64 at) const { return at < size() ? quint8(m_b[at]) : 0; }
    /// A variable-length number at `at`, which moves past it; -1 when it runs past `end`.
    qint64 vlq(qint64 &at, qint64 end) const
    {
        qint64 v = 0;
        // Seven bits per byte, high bit meaning more follows; 0x81 0x00 gives 1, then (1 << 7) | 0
        // = 128. A fifth continuation byte is refused, as is a number cut off at `end`.
        for (int i = 0; i < 4; ++i) {
            if (at >= end)
                return -1;
            const quint32 b = byte(at++);
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return v;
        }
        return -1;
    }

private:
    // Holds a reference only, so the byte array must outlive the reader; in `durationFrames` it is
    // the caller's argument.
    const QByteArray &m_b;
};

} // namespace

// Owns the three synthesizer handles. The destructor frees the player before the synth it was made
// from, and the synth before its settings, skipping null members so a half-built Synth from a
// failed `open` is still released.
struct MidiStream::Synth
{
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    fluid_player_t *player = nullptr;
    ~Synth()
    {
        if (player)
            delete_fluid_player(player);
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
};

bool MidiStream::looksLikeMidi(const QByteArray &head)
{
    return head.startsWith("MThd");
}

QString MidiStream::soundFontPath()
{
    const QStringList own = QDir(AppDir::path())
                                .entryList({QStringLiteral("*.sf2"), QStringLiteral("*.sf3")},
                                    QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    if (!own.isEmpty())
        return AppDir::path() + own.first();

    QStringList candidates;
    {
        quietLogs();
        // Used only so the settings are deleted when this block closes, whatever the lookup
        // returns.
        Synth s;
        s.settings = new_fluid_settings();
        char *def = nullptr;
        if (s.settings && fluid_settings_getstr_default(s.settings, "synth.default-soundfont", &def) == FLUID_OK && def)
            candidates << QString::fromLocal8Bit(def);
    }
    candidates << QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2")
               << QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2")
               << QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2")
               << QStringLiteral("/usr/share/soundfonts/default.sf2");
    for (const QString &c : std::as_const(candidates)) {
        if (QFileInfo(c).isFile())
            return c;
    }
    return QString();
}

qint64 MidiStream::durationFrames(const QByteArray &midiFile)
{
    const SmfReader f(midiFile);
    // Bytes 4..7 are the header length; under 6 leaves no room for the track count and division
    // read next.
    if (!looksLikeMidi(midiFile) || f.u32(4) < 6)
        return -1;
    const quint32 tracks = f.u16(10);
    const quint32 division = f.u16(12);
    std::vector<std::pair<qint64, quint32>> tempos; // (tick, microseconds a beat)
    qint64 endTick = 0;
    // Chunks begin after the 8-byte header tag and length plus the stated header length, so a
    // longer header is skipped whole.
    qint64 pos = 8 + qint64(f.u32(4));
    for (quint32 t = 0; t < tracks && pos + 8 <= f.size(); ++t) {
        const bool isTrack = midiFile.mid(pos, 4) == "MTrk";
        const qint64 start = pos + 8;
        // The parse bound is clamped to the file, but `pos` advances by the stated length so the
        // next chunk is sought where the file says it is.
        const qint64 end = std::min<qint64>(start + f.u32(pos + 4), f.size());
        pos = start + f.u32(pos + 4);
        if (!isTrack)
            continue;
        qint64 tick = 0;
        quint32 running = 0;
        for (qint64 p = start; p < end;) {
            const qint64 delta = f.vlq(p, end);
            if (delta < 0 || p >= end)
                break;
            tick += delta;
            quint32 status = f.byte(p);
            // A data byte in status position reuses the last channel status (running status); with
            // none yet the track cannot be read further and its ticks so far count.
            if (status & 0x80)
                ++p;
            else if (running)
                status = running;
            else
                break;
            if (status == 0xFF) {
                const quint32 type = f.byte(p++);
                const qint64 len = f.vlq(p, end);
                if (len < 0)
                    break;
                // Set Tempo carries three bytes of microseconds per beat; tempos from every track
                // go into one map with their ticks.
                if (type == 0x51 && len == 3)
                    tempos.emplace_back(tick, (f.byte(p) << 16) | (f.byte(p + 1) << 8) | f.byte(p + 2));
                p += len;
                // End of Track: the tick reached here is the track's length.
                if (type == 0x2F)
                    break;
            } else if (status == 0xF0 || status == 0xF7) {
                const qint64 len = f.vlq(p, end);
                if (len < 0)
                    break;
                p += len;
            } else if (status > 0xF0) {
                break; // no system messages belong in a file
            } else {
                running = status;
                // Program change and channel pressure carry one data byte, every other channel
                // message two. Only channel messages set the running status.
                p += ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 1 : 2;
            }
        }
        endTick = std::max(endTick, tick);
    }

    double seconds = 0;
    if (division & 0x8000) {
        // SMPTE timing: the high byte is negative frames per second, so 0xE728 gives 25 frames of
        // 40 ticks, 1000 ticks a second.
        const int framesPerSecond = -qint8(division >> 8);
        const int ticksPerFrame = int(division & 0xFF);
        if (framesPerSecond <= 0 || ticksPerFrame == 0)
            return -1;
        seconds = double(endTick) / (framesPerSecond * ticksPerFrame);
    } else {
        if (division == 0)
            return -1;
        // A stable sort keeps file order among tempos on the same tick, so the last of them
        // governs the span after it.
        std::stable_sort(tempos.begin(), tempos.end(), [](auto &a, auto &b) { return a.first < b.first; });
        // 0.5 s a beat (120 beats a minute) holds until the first tempo event. With division 480,
        // endTick 960 and no tempos: 960 / 480 * 0.5 = 1 second.
        double beatSeconds = 0.5;
        qint64 lastTick = 0;
        for (const auto &[tick, tempo] : tempos) {
            // Tempo changes at or after the last tick cannot lengthen the music.
            if (tick >= endTick)
                break;
            seconds += double(tick - lastTick) / division * beatSeconds;
            lastTick = tick;
            beatSeconds = tempo / 1e6;
        }
        seconds += double(endTick - lastTick) / division * beatSeconds;
    }
    return qint64(std::llround(seconds * PcmClip::kSampleRate));
}

MidiStream::MidiStream() = default;
MidiStream::~MidiStream() = default;

std::unique_ptr<MidiStream> MidiStream::open(const QByteArray &midiFile, const QString &soundFont)
{
    if (!looksLikeMidi(midiFile) || soundFont.isEmpty())
        return nullptr;
    quietLogs();
    // `s` owns the Synth from here, so each early null return frees whatever handles were already
    // made.
    std::unique_ptr<MidiStream> s(new MidiStream);
    s->m_synth = std::make_unique<Synth>();
    Synth &fl = *s->m_synth;
    fl.settings = new_fluid_settings();
    if (!fl.settings)
        return nullptr;
    fluid_settings_setnum(fl.settings, "synth.sample-rate", PcmClip::kSampleRate);
    fluid_settings_setnum(fl.settings, "synth.gain", kSynthGain);
    // Rendering, not playing: the file's clock is the frames written, not the wall clock.
    fluid_settings_setstr(fl.settings, "player.timing-source", "sample");
    fluid_settings_setint(fl.settings, "synth.lock-memory", 0);
    fl.synth = new_fluid_synth(fl.settings);
    if (!fl.synth || fluid_synth_sfload(fl.synth, QFile::encodeName(soundFont).constData(), 1) == FLUID_FAILED)
        return nullptr;
    fl.player = new_fluid_player(fl.synth);
    if (!fl.player || fluid_player_add_mem(fl.player, midiFile.constData(), size_t(midiFile.size())) != FLUID_OK
        || fluid_player_play(fl.player) != FLUID_OK)
        return nullptr;

    s->m_expected = durationFrames(midiFile);
    // One block of interleaved stereo floats: the write below puts left at even and right at odd
    // indices of the same buffer.
    s->m_block.resize(kBlockFrames * PcmClip::kChannels);
    // A file that ends as soon as it starts (no events, or unreadable) is no music.
    while (s->m_rendered <= 4 * kBlockFrames && s->renderBlock()) { }
    // An end found this early rejects the file; a music end still unknown means the piece runs
    // longer and is accepted.
    if (s->m_musicEnd >= 0 && s->m_musicEnd <= 4 * kBlockFrames)
        return nullptr;
    return s;
}

bool MidiStream::renderBlock()
{
    if (m_done)
        return false;
    fluid_synth_write_float(m_synth->synth, kBlockFrames, m_block.data(), 0, 2, m_block.data(), 1, 2);
    m_rendered += kBlockFrames;
    if (m_musicEnd < 0) {
        // The file is read on the first block, so its length is known only from then on. The
        // music ends with its last event; the player then lingers while the last notes ring out.
        const int lastTick = fluid_player_get_total_ticks(m_synth->player);
        const bool atLastEvent = lastTick > 0 && fluid_player_get_current_tick(m_synth->player) >= lastTick;
        // A player that stops before its tick reaches the total also marks the end, so the tail
        // check always starts.
        if (atLastEvent || fluid_player_get_status(m_synth->player) != FLUID_PLAYER_PLAYING) {
            m_musicEnd = m_rendered;
            m_tailCheckedTo = m_rendered;
        }
    } else {
        // Only blocks after the music end feed the tail peak; the block that found the end is not
        // counted.
        for (float v : m_block)
            m_tailPeak = std::max(m_tailPeak, std::abs(v));
        if (m_rendered - m_tailCheckedTo >= kTailCheckFrames) {
            // Every window of at least kTailCheckFrames ends the stream once its peak is quiet, or
            // once the tail reaches two seconds.
            m_done = m_tailPeak < kQuietPeak || m_rendered - m_musicEnd >= kMaxTailFrames;
            m_tailCheckedTo = m_rendered;
            m_tailPeak = 0;
        }
    }
    // The queue is reset only when fully read; otherwise the push appends, so frames rendered
    // ahead in `open` are kept.
    if (m_readyAt == m_ready.size()) {
        m_ready.clear();
        m_readyAt = 0;
    }
    m_limiter.push(m_block.data(), kBlockFrames, m_ready);
    if (m_done)
        m_limiter.flush(m_ready);
    return true;
}

qint64 MidiStream::read(qint16 *out, qint64 maxFrames)
{
    qint64 done = 0;
    while (done < maxFrames) {
        // Renders only when the queue is empty, and stops short of `maxFrames` once `renderBlock`
        // reports nothing left.
        if (m_readyAt == m_ready.size() && !renderBlock())
            break;
        const qint64 n = std::min<qint64>(maxFrames - done, qint64(m_ready.size() - m_readyAt) / PcmClip::kChannels);
        std::copy_n(m_ready.data() + m_readyAt, n * PcmClip::kChannels, out + done * PcmClip::kChannels);
        m_readyAt += size_t(n * PcmClip::kChannels);
        done += n;
    }
    return done;
}

} // namespace ld
