#pragma once

#include <QtGlobal>

#include <vector>

namespace ld {

/// Keeps synthesised music below full scale. Many loud voices at once add up beyond what 16 bits
/// hold; instead of clipping those peaks, the gain is lowered just before them (looking one block
/// ahead) and recovers smoothly afterwards. Below the ceiling nothing changes.
class PeakLimiter
{
public:
    static constexpr int kBlockFrames = 64;
    /// The highest output level, as a fraction of full scale.
    static constexpr float kCeiling = 0.95f;

    PeakLimiter();

    /// Takes the next block (interleaved stereo floats, full scale ±1, at most kBlockFrames frames)
    /// and appends the block before it, limited, to `out` as 16-bit samples. The output lags the
    /// input by one block.
    void push(const float *block, int frames, std::vector<qint16> &out);
    /// Appends the last block held back.
    void flush(std::vector<qint16> &out);

private:
    void emitHeld(float nextPeak, std::vector<qint16> &out);

    std::vector<float> m_held;
    float m_heldPeak = 0;
    float m_gain = 1;
};

} // namespace ld
