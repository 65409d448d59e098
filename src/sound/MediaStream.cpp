// GStreamer's headers come before Qt's: GLib names struct members "signals", which Qt defines away.
#include <gst/app/gstappsink.h>
#include <gst/audio/audio.h>
#include <gst/gst.h>

#include "sound/MediaStream.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace ld {

namespace {

// A decoder that has given nothing for this long has stalled; the piece ends there.
constexpr qint64 kStallMs = 15000;
constexpr GstClockTime kPullSlice = 50 * GST_MSECOND;
// Buffers decoded ahead of the reader: a fraction of a second, whatever the piece.
constexpr guint kBuffersAhead = 4;

bool initGstreamer()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = gst_init_check(nullptr, nullptr, nullptr); });
    return ok;
}

enum class Codec { Other, Wma, Mp3, Aac };

} // namespace

/// The GStreamer pipeline: file → decodebin → audioconvert → audioresample → appsink. What the
/// decoder learns about the codec is written by the framework's threads and read by the reader.
struct MediaStream::Pipeline
{
    GstElement *pipeline = nullptr;
    GstElement *convert = nullptr;
    GstAppSink *sink = nullptr;
    GstBus *bus = nullptr;

    std::atomic<Codec> codec{Codec::Other};
    std::atomic<int> codecRate{0};
    std::atomic<bool> stated{false};

    ~Pipeline()
    {
        if (pipeline) {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        }
        if (bus)
            gst_object_unref(bus);
    }

    static void padAdded(GstElement *, GstPad *pad, gpointer self);
    static void elementAdded(GstBin *, GstBin *, GstElement *element, gpointer self);
    static GstPadProbeReturn decoderInput(GstPad *, GstPadProbeInfo *info, gpointer self);
};

void MediaStream::Pipeline::padAdded(GstElement *, GstPad *pad, gpointer self)
{
    auto *p = static_cast<Pipeline *>(self);
    GstCaps *caps = gst_pad_get_current_caps(pad);
    if (!caps)
        caps = gst_pad_query_caps(pad, nullptr);
    const bool audio = caps && gst_caps_get_size(caps) > 0
        && g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), "audio/");
    if (caps)
        gst_caps_unref(caps);
    if (!audio)
        return;
    // The first audio stream of the file plays; any other is left unlinked.
    GstPad *sinkPad = gst_element_get_static_pad(p->convert, "sink");
    if (!gst_pad_is_linked(sinkPad))
        gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
}

void MediaStream::Pipeline::elementAdded(GstBin *, GstBin *, GstElement *element, gpointer self)
{
    GstElementFactory *factory = gst_element_get_factory(element);
    const char *klass = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
    if (!klass || !strstr(klass, "Decoder") || !strstr(klass, "Audio"))
        return;
    // What reaches the decoder tells the codec and whether the file states its delay.
    GstPad *pad = gst_element_get_static_pad(element, "sink");
    if (!pad)
        return;
    gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
        decoderInput, self, nullptr);
    gst_object_unref(pad);
}

GstPadProbeReturn MediaStream::Pipeline::decoderInput(GstPad *, GstPadProbeInfo *info, gpointer self)
{
    auto *p = static_cast<Pipeline *>(self);
    if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
        // A parser that read the encoder's delay from the file (the LAME tag of an MP3) marks it on
        // the buffers, and the decoder trims by it.
        if (gst_buffer_get_audio_clipping_meta(GST_PAD_PROBE_INFO_BUFFER(info)))
            p->stated = true;
        return GST_PAD_PROBE_OK;
    }
    GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
        GstCaps *caps = nullptr;
        gst_event_parse_caps(event, &caps);
        const GstStructure *s = caps && gst_caps_get_size(caps) ? gst_caps_get_structure(caps, 0) : nullptr;
        if (!s)
            return GST_PAD_PROBE_OK;
        int rate = 0, version = 0, layer = 0;
        gst_structure_get_int(s, "rate", &rate);
        Codec codec = Codec::Other;
        if (gst_structure_has_name(s, "audio/x-wma") && gst_structure_get_int(s, "wmaversion", &version)
            && (version == 1 || version == 2))
            codec = Codec::Wma;
        else if (gst_structure_has_name(s, "audio/mpeg") && gst_structure_get_int(s, "mpegversion", &version)) {
            if (version == 1 && gst_structure_get_int(s, "layer", &layer) && layer == 3)
                codec = Codec::Mp3;
            else if (version == 2 || version == 4)
                codec = Codec::Aac;
        }
        p->codecRate = rate;
        p->codec = codec;
    } else if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
        const GstSegment *segment = nullptr;
        gst_event_parse_segment(event, &segment);
        // An MP4 edit list that skips the encoder's lead-in starts the segment after it.
        if (segment->format == GST_FORMAT_TIME && segment->start > 0)
            p->stated = true;
        if (p->codec == Codec::Wma && GST_CLOCK_TIME_IS_VALID(segment->stop)) {
            // An ASF file gives its length in whole milliseconds, and muxers disagree about what it
            // counts: cutting the decoder's output there may cut the music. The decoder's own frames
            // are taken instead, and the padding is found at their end.
            GstSegment open;
            gst_segment_copy_into(segment, &open);
            open.stop = GST_CLOCK_TIME_NONE;
            open.duration = GST_CLOCK_TIME_NONE;
            gst_event_unref(event);
            GST_PAD_PROBE_INFO_DATA(info) = gst_event_new_segment(&open);
        }
    }
    return GST_PAD_PROBE_OK;
}

MediaStream::MediaStream() = default;
MediaStream::~MediaStream() = default;

std::unique_ptr<MediaStream> MediaStream::open(const QString &path, const CancelFlag &cancel)
{
    if (!initGstreamer() || !QFileInfo(path).isFile())
        return nullptr;
    std::unique_ptr<MediaStream> s(new MediaStream);
    s->m_cancel = cancel;
    s->m_p = std::make_unique<Pipeline>();
    Pipeline &p = *s->m_p;

    p.pipeline = gst_pipeline_new(nullptr);
    GstElement *file = gst_element_factory_make("filesrc", nullptr);
    GstElement *decode = gst_element_factory_make("decodebin", nullptr);
    p.convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement *resample = gst_element_factory_make("audioresample", nullptr);
    GstElement *sink = gst_element_factory_make("appsink", nullptr);
    if (!p.pipeline || !file || !decode || !p.convert || !resample || !sink) {
        for (GstElement *e : {file, decode, p.convert, resample, sink}) {
            if (e)
                gst_object_unref(gst_object_ref_sink(e));
        }
        p.convert = nullptr;
        return nullptr;
    }
    gst_bin_add_many(GST_BIN(p.pipeline), file, decode, p.convert, resample, sink, nullptr);
    p.sink = GST_APP_SINK(sink);
    p.bus = gst_element_get_bus(p.pipeline);

    // The name goes to the file source as a property, never through a pipeline description.
#ifdef Q_OS_WIN
    const QByteArray location = path.toUtf8();
#else
    const QByteArray location = QFile::encodeName(path);
#endif
    g_object_set(file, "location", location.constData(), nullptr);
    GstCaps *caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, GST_AUDIO_NE(S16), "layout",
        G_TYPE_STRING, "interleaved", "rate", G_TYPE_INT, PcmClip::kSampleRate, "channels", G_TYPE_INT,
        PcmClip::kChannels, nullptr);
    g_object_set(sink, "caps", caps, "sync", FALSE, "max-buffers", kBuffersAhead, "drop", FALSE, "enable-last-sample",
        FALSE, nullptr);
    gst_caps_unref(caps);
    if (!gst_element_link(file, decode) || !gst_element_link_many(p.convert, resample, sink, nullptr))
        return nullptr;
    g_signal_connect(decode, "pad-added", G_CALLBACK(&Pipeline::padAdded), &p);
    g_signal_connect(decode, "deep-element-added", G_CALLBACK(&Pipeline::elementAdded), &p);

    if (gst_element_set_state(p.pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return nullptr;
    if (!s->pull())
        return nullptr;
    return s;
}

qint64 MediaStream::expectedFrames() const
{
    // Some files tell their length only once a few frames have been parsed (an MP3 without a
    // header that states it): asked again until known.
    if (m_expected < 0 && m_p) {
        gint64 duration = -1;
        if (gst_element_query_duration(m_p->pipeline, GST_FORMAT_TIME, &duration) && duration > 0)
            m_expected = std::max<qint64>(0,
                qint64(gst_util_uint64_scale(guint64(duration), PcmClip::kSampleRate, GST_SECOND)) - m_trim.leadFrames);
    }
    return m_ended ? m_total : m_expected;
}

void MediaStream::decideTrim()
{
    m_trimDecided = true;
    const Codec codec = m_p->codec;
    const int rate = m_p->codecRate;
    if (codec == Codec::Other || rate <= 0 || m_p->stated)
        return;
    // The lead-in each codec starts with when nothing says otherwise, and the frame length that
    // bounds its end padding, in the codec's samples.
    qint64 lead = 0, frame = 0;
    switch (codec) {
    case Codec::Wma:
        // The decoder's first frame only primes the transform: one frame of the codec.
        frame = rate <= 16000 ? 512 : rate <= 22050 ? 1024 : 2048;
        lead = frame;
        break;
    case Codec::Mp3:
        // LAME's encoder delay and the decoder's own delay.
        frame = 1152;
        lead = 576 + 529;
        break;
    case Codec::Aac:
        frame = 1024;
        lead = 1024;
        break;
    case Codec::Other:
        return;
    }
    m_trim.leadFrames = lead * PcmClip::kSampleRate / rate;
    m_trim.paddingLimit = 2 * frame * PcmClip::kSampleRate / rate;
    m_leadLeft = m_trim.leadFrames;
}

bool MediaStream::pull()
{
    if (m_ended)
        return false;
    QElapsedTimer quiet;
    quiet.start();
    for (;;) {
        if (m_cancel && *m_cancel)
            return false;
        if (GstSample *sample = gst_app_sink_try_pull_sample(m_p->sink, kPullSlice)) {
            if (!m_trimDecided) {
                m_trim.statedByFile = m_p->stated;
                decideTrim();
            }
            GstBuffer *buffer = gst_sample_get_buffer(sample);
            GstMapInfo map;
            if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                qint64 frames = qint64(map.size) / PcmClip::kBytesPerFrame;
                const auto *data = reinterpret_cast<const qint16 *>(map.data);
                const qint64 skip = std::min(frames, m_leadLeft);
                m_leadLeft -= skip;
                frames -= skip;
                data += skip * PcmClip::kChannels;
                if (m_pendingAt > 0 && m_pendingAt * 2 >= m_pending.size()) {
                    m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(m_pendingAt));
                    m_pendingAt = 0;
                }
                m_pending.insert(m_pending.end(), data, data + frames * PcmClip::kChannels);
                gst_buffer_unmap(buffer, &map);
            }
            gst_sample_unref(sample);
            return true;
        }
        if (gst_app_sink_is_eos(m_p->sink))
            return false;
        if (GstMessage *error = gst_bus_pop_filtered(m_p->bus, GST_MESSAGE_ERROR)) {
            gst_message_unref(error);
            return false;
        }
        if (quiet.elapsed() > kStallMs)
            return false;
    }
}

qint64 MediaStream::read(qint16 *out, qint64 maxFrames)
{
    qint64 done = 0;
    while (done < maxFrames) {
        const qint64 pending = qint64(m_pending.size() - m_pendingAt) / PcmClip::kChannels;
        // The last frames are held back until it is known whether they are the end padding.
        const qint64 ready = m_ended ? pending : pending - m_trim.paddingLimit;
        if (ready <= 0) {
            if (m_ended)
                break;
            if (!pull()) {
                m_ended = true;
                // Near-silence after the last sound, within the padding a codec adds, is cut.
                qint64 keep = pending;
                const qint64 floor = std::max<qint64>(0, pending - m_trim.paddingLimit);
                while (keep > floor) {
                    const qint16 *f = m_pending.data() + m_pendingAt + (keep - 1) * PcmClip::kChannels;
                    if (std::abs(int(f[0])) > kPaddingLevel || std::abs(int(f[1])) > kPaddingLevel)
                        break;
                    --keep;
                }
                m_pending.resize(m_pendingAt + size_t(keep) * PcmClip::kChannels);
                m_total = m_delivered + keep;
            }
            continue;
        }
        const qint64 n = std::min(maxFrames - done, ready);
        std::copy_n(m_pending.data() + m_pendingAt, n * PcmClip::kChannels, out + done * PcmClip::kChannels);
        m_pendingAt += size_t(n * PcmClip::kChannels);
        m_delivered += n;
        done += n;
    }
    return done;
}

} // namespace ld
