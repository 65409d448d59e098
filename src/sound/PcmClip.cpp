/*
 * Builds the Qt audio format every clip uses: signed 16-bit stereo at kSampleRate.
 */
#include "sound/PcmClip.h"

namespace ld {

QAudioFormat PcmClip::format()
{
    QAudioFormat f;
    f.setSampleRate(kSampleRate);
    f.setChannelCount(kChannels);
    f.setSampleFormat(QAudioFormat::Int16);
    f.setChannelConfig(QAudioFormat::ChannelConfigStereo);
    return f;
}

} // namespace ld
