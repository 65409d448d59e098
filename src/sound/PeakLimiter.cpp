#include "sound/PeakLimiter.h"

#include "sound/PcmClip.h"

#include <algorithm>
#include <cmath>

namespace ld {

namespace {
// After a peak the gain comes back by 40 dB a second, a block at a time.
const float kRecovery = float(std::pow(10.0, 40.0 / 20.0 * PeakLimiter::kBlockFrames / PcmClip::kSampleRate));

float peakOf(const float *samples, int count)
{
    float peak = 0;
    for (int i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}
} // namespace

PeakLimiter::PeakLimiter()
{
    m_held.reserve(kBlockFrames * PcmClip::kChannels);
}

void PeakLimiter::push(const float *block, int frames, std::vector<qint16> &out)
{
    const int samples = frames * PcmClip::kChannels;
    const float peak = peakOf(block, samples);
    // The very first block has no block before it to bring the gain down in time.
    if (m_held.empty() && peak > kCeiling)
        m_gain = std::min(m_gain, kCeiling / peak);
    emitHeld(peak, out);
    m_held.assign(block, block + samples);
    m_heldPeak = peak;
}

void PeakLimiter::flush(std::vector<qint16> &out)
{
    emitHeld(0, out);
    m_held.clear();
    m_heldPeak = 0;
}

void PeakLimiter::emitHeld(float nextPeak, std::vector<qint16> &out)
{
    if (m_held.empty())
        return;
    // The gain at the end of the held block keeps both it and the next block under the ceiling;
    // the gain at its start did the same for it when it was the next block. A straight ramp between
    // two gains that both keep the held block under the ceiling keeps every sample of it there.
    const float loudest = std::max(m_heldPeak, nextPeak);
    const float allowed = loudest > kCeiling ? kCeiling / loudest : 1.0f;
    const float target = std::min({allowed, m_gain * kRecovery, 1.0f});
    const int frames = int(m_held.size()) / PcmClip::kChannels;
    for (int f = 0; f < frames; ++f) {
        const float g = m_gain + (target - m_gain) * float(f + 1) / float(frames);
        for (int c = 0; c < PcmClip::kChannels; ++c) {
            const float v = std::clamp(m_held[size_t(f * PcmClip::kChannels + c)] * g, -1.0f, 1.0f);
            out.push_back(qint16(std::lround(v * 32767.0f)));
        }
    }
    m_gain = target;
}

} // namespace ld
