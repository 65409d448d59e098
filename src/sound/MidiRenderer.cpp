#include "sound/MidiRenderer.h"

#include "platform/AppDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fluidsynth.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace ld::MidiRenderer {

namespace {

// Longer files are cut here; a background piece of this length is already unusual.
constexpr qint64 kMaxFrames = qint64(PcmClip::kSampleRate) * 60 * 10;
// Notes ringing on after the last event are rendered until they fall below this level.
constexpr qint64 kMaxTailFrames = PcmClip::kSampleRate * 2;
constexpr int kQuietPeak = 64;
// Small blocks put the end of a pass within 1.5 ms of where the music ends, so a loop keeps time.
constexpr int kBlockFrames = 64;
constexpr int kTailCheckFrames = 1024;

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

struct SettingsDeleter
{
    void operator()(fluid_settings_t *p) const { delete_fluid_settings(p); }
};
struct SynthDeleter
{
    void operator()(fluid_synth_t *p) const { delete_fluid_synth(p); }
};
struct PlayerDeleter
{
    void operator()(fluid_player_t *p) const { delete_fluid_player(p); }
};

int peakOf(const qint16 *samples, qint64 count)
{
    int peak = 0;
    for (qint64 i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

} // namespace

bool looksLikeMidi(const QByteArray &head)
{
    return head.startsWith("MThd");
}

QString soundFontPath()
{
    const QStringList own = QDir(AppDir::path())
                                .entryList({QStringLiteral("*.sf2"), QStringLiteral("*.sf3")},
                                    QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    if (!own.isEmpty())
        return AppDir::path() + own.first();

    QStringList candidates;
    {
        quietLogs();
        std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
        char *def = nullptr;
        if (settings && fluid_settings_getstr_default(settings.get(), "synth.default-soundfont", &def) == FLUID_OK
            && def)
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

PcmClip render(const QByteArray &midiFile, const QString &soundFont)
{
    PcmClip clip;
    if (!looksLikeMidi(midiFile) || soundFont.isEmpty())
        return clip;
    quietLogs();

    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    if (!settings)
        return clip;
    fluid_settings_setnum(settings.get(), "synth.sample-rate", PcmClip::kSampleRate);
    fluid_settings_setnum(settings.get(), "synth.gain", 0.4);
    // Rendering, not playing: the file's clock is the samples written, not the wall clock.
    fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
    fluid_settings_setint(settings.get(), "synth.lock-memory", 0);

    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth || fluid_synth_sfload(synth.get(), QFile::encodeName(soundFont).constData(), 1) == FLUID_FAILED)
        return clip;
    std::unique_ptr<fluid_player_t, PlayerDeleter> player(new_fluid_player(synth.get()));
    if (!player || fluid_player_add_mem(player.get(), midiFile.constData(), size_t(midiFile.size())) != FLUID_OK
        || fluid_player_play(player.get()) != FLUID_OK)
        return clip;

    qint64 frames = 0;
    auto renderFrames = [&](int count) -> const qint16 * {
        const qint64 needed = (frames + count) * PcmClip::kBytesPerFrame;
        if (clip.data.capacity() < needed)
            clip.data.reserve(std::max(needed, clip.data.capacity() * 2));
        clip.data.resize(needed);
        auto *out = reinterpret_cast<qint16 *>(clip.data.data()) + frames * PcmClip::kChannels;
        fluid_synth_write_s16(synth.get(), count, out, 0, 2, out, 1, 2);
        frames += count;
        return out;
    };
    clip.data.reserve(PcmClip::kSampleRate * PcmClip::kBytesPerFrame * 30);
    // The music ends with the file's last event; the player then lingers while the last notes
    // ring out, which makes the tail. Rendering stops once that has fallen quiet.
    qint64 musicEnd = -1;
    qint64 quietCheckedTo = 0;
    while (fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING && frames < kMaxFrames) {
        renderFrames(kBlockFrames);
        // The file is read on the first block, so its length is known only from then on.
        const int lastTick = fluid_player_get_total_ticks(player.get());
        if (musicEnd < 0 && lastTick > 0 && fluid_player_get_current_tick(player.get()) >= lastTick) {
            musicEnd = frames;
            quietCheckedTo = frames;
        }
        if (musicEnd >= 0 && frames - quietCheckedTo >= kTailCheckFrames) {
            const auto *window
                = reinterpret_cast<const qint16 *>(clip.data.constData()) + quietCheckedTo * PcmClip::kChannels;
            if (peakOf(window, (frames - quietCheckedTo) * PcmClip::kChannels) < kQuietPeak
                || frames - musicEnd >= kMaxTailFrames)
                break;
            quietCheckedTo = frames;
        }
    }
    if (musicEnd < 0)
        musicEnd = frames;
    // A file that ends as soon as it starts (no events, or unreadable) is no music.
    clip.loopFrames = musicEnd > 4 * kBlockFrames ? musicEnd : 0;
    if (clip.loopFrames == 0) {
        clip.data.clear();
        return clip;
    }
    clip.data.resize(frames * PcmClip::kBytesPerFrame);
    return clip;
}

} // namespace ld::MidiRenderer
