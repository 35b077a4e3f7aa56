/*
 * Decodes the sound file behind one track of a CUE sheet and cuts it to the track at exact
 * samples, as WAV. openCueTrack reads the sheet, opens the file and decoder, works out the range
 * in milliseconds and seeks near its start. The reader turns that range into samples and announces
 * their size in the header, which goes out before any sound. fill() then takes decoded frames,
 * feeds the decoder when it runs dry, and lets append() keep the part inside the track; silence
 * replaces what an early end leaves missing.
 */
#include "media/discreaders.h"

#include "media/avhandles.h"
#include "media/bufferedreader.h"
#include "media/cuesheet.h"
#include "media/wavheader.h"

extern "C" {
#include <libavutil/samplefmt.h>
}

namespace Media {
namespace {

// How a decoded sample is written into the WAV data.
struct SampleLayout
{
    AVSampleFormat packed;
    int bits;
    bool floatingPoint;
};

// Planar and packed forms of a sample type share one layout, since append() interleaves the planar
// ones. A type without a case here, such as 64-bit integers, gives no value and the track is
// refused.
std::optional<SampleLayout> layoutOf(AVSampleFormat format)
{
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
        return SampleLayout{AV_SAMPLE_FMT_U8, 8, false};
    case AV_SAMPLE_FMT_S16:
        return SampleLayout{AV_SAMPLE_FMT_S16, 16, false};
    case AV_SAMPLE_FMT_S32:
        return SampleLayout{AV_SAMPLE_FMT_S32, 32, false};
    case AV_SAMPLE_FMT_FLT:
        return SampleLayout{AV_SAMPLE_FMT_FLT, 32, true};
    case AV_SAMPLE_FMT_DBL:
        return SampleLayout{AV_SAMPLE_FMT_DBL, 64, true};
    default:
        return std::nullopt;
    }
}

// The sound of one track of a CUE sheet, decoded from its file and cut to the track, as WAV.
class CueTrackReader : public BufferedReader
{
public:
    CueTrackReader(Av::Format format, Av::Codec codec, int stream, SampleLayout layout, qint64 fromMs, qint64 trackMs,
                   qint64 startMs)
        : m_format(std::move(format)), m_codec(std::move(codec)), m_stream(stream), m_layout(layout),
          m_trackMs(trackMs), m_startMs(startMs), m_packet(av_packet_alloc()), m_frame(av_frame_alloc())
    {
        // The parameter codec has been moved from by now, so the rate and channels must come from
        // m_codec.
        const int rate = m_codec->sample_rate;
        // Counted from the start of the file, not of the track: 60,133 ms at 44,100 Hz is sample
        // 2,651,865.
        m_firstSample = fromMs * rate / 1000;
        m_samplesLeft = (trackMs - startMs) * rate / 1000;
        m_frameBytes = m_codec->ch_layout.nb_channels * layout.bits / 8;
        // The header fixes the size in advance, so fill() has to deliver exactly m_samplesLeft
        // samples, whatever the file holds.
        setLeadingData(wavHeader({m_codec->ch_layout.nb_channels, rate, layout.bits, layout.floatingPoint},
                                 m_samplesLeft * m_frameBytes));
    }

    QString format() const override { return QStringLiteral("wav"); }
    qint64 durationMs() const override { return m_trackMs; }
    qint64 startMs() const override { return m_startMs; }

protected:
    bool fill(QByteArray &buffer) override
    {
        // A frame that lies wholly before the track adds nothing, and the loop goes on: an empty
        // buffer would tell read() that the data has ended.
        while (m_samplesLeft > 0 && buffer.isEmpty()) {
            const int received = avcodec_receive_frame(m_codec.get(), m_frame.get());
            if (received == 0) {
                append(buffer);
                continue;
            }
            // Frames still held in the decoder at the end of the file come out through the branch
            // above, so silence starts only after the last of them.
            if (received == AVERROR_EOF || m_ended) {
                // A file that ends early is made up to the track's length with silence.
                const qint64 silent = std::min<qint64>(m_samplesLeft, 48'000);
                // Unsigned 8-bit sound rests at 0x80; in the signed and floating-point forms
                // silence is zero.
                const char fill = m_layout.packed == AV_SAMPLE_FMT_U8 ? char(0x80) : char(0);
                // Silence comes in pieces of at most 48,000 samples, so a long gap needs no large
                // buffer: 100,000 missing samples become 48,000, 48,000 and 4,000.
                buffer.fill(fill, silent * m_frameBytes);
                m_samplesLeft -= silent;
                return true;
            }
            // EAGAIN is no failure; the decoder wants another packet before it can give a frame.
            if (received != AVERROR(EAGAIN))
                return fail(QStringLiteral("The sound cannot be decoded: %1").arg(Av::errorText(received)));
            if (!sendPacket())
                return false;
        }
        return true;
    }

private:
    // Feeds the decoder the next packet of the sound; a damaged packet is left out.
    bool sendPacket()
    {
        while (true) {
            if (av_read_frame(m_format.get(), m_packet.get()) < 0) {
                m_ended = true;
                // The null packet puts the decoder into draining, which releases the frames it has
                // held back.
                avcodec_send_packet(m_codec.get(), nullptr);
                return true;
            }
            const bool ours = m_packet->stream_index == m_stream;
            // fill() calls this only after the decoder has reported EAGAIN, so there is room for
            // the packet.
            const int sent = ours ? avcodec_send_packet(m_codec.get(), m_packet.get()) : 0;
            // Released before the result is looked at, so that each way out leaves the packet free
            // for the next read.
            av_packet_unref(m_packet.get());
            if (sent < 0 && sent != AVERROR_INVALIDDATA)
                return fail(QStringLiteral("The sound cannot be decoded: %1").arg(Av::errorText(sent)));
            if (ours && sent == 0)
                return true;
        }
    }

    // Appends the part of the decoded frame that lies in the track, interleaved.
    void append(QByteArray &buffer)
    {
        const AVStream *stream = m_format->streams[m_stream];
        const int rate = m_codec->sample_rate;
        // Without a time stamp the frame is taken to follow the previous one directly.
        qint64 frameStart = m_nextSample;
        if (m_frame->pts != AV_NOPTS_VALUE)
            frameStart = av_rescale_q(m_frame->pts, stream->time_base, AVRational{1, rate});
        m_nextSample = frameStart + m_frame->nb_samples;
        // With the first wanted sample at 1000 and a frame of 1152 samples starting at 576, 424
        // are skipped and 728 kept. A frame that ends before the wanted sample is skipped whole,
        // which makes the count 0.
        const qint64 skip = std::clamp<qint64>(m_firstSample - frameStart, 0, m_frame->nb_samples);
        const qint64 count = std::min<qint64>(m_frame->nb_samples - skip, m_samplesLeft);
        if (count <= 0)
            return;
        const int channels = m_codec->ch_layout.nb_channels;
        const int sampleBytes = m_layout.bits / 8;
        const qsizetype at = buffer.size();
        buffer.resize(at + count * m_frameBytes);
        char *out = buffer.data() + at;
        const bool planar = av_sample_fmt_is_planar(AVSampleFormat(m_frame->format));
        for (qint64 sample = skip; sample < skip + count; ++sample) {
            for (int channel = 0; channel < channels; ++channel) {
                // Planar frames hold each channel in a plane of its own; packed ones hold all
                // channels in plane 0, where the channel is part of the offset.
                const uint8_t *in = planar ? m_frame->extended_data[channel] + sample * sampleBytes
                                           : m_frame->extended_data[0] + (sample * channels + channel) * sampleBytes;
                memcpy(out, in, size_t(sampleBytes));
                out += sampleBytes;
            }
        }
        // Moves past what was written, so that a later frame overlapping it does not repeat those
        // samples.
        m_firstSample = std::max(m_firstSample, frameStart + skip + count);
        m_samplesLeft -= count;
    }

    Av::Format m_format;
    Av::Codec m_codec;
    int m_stream;
    SampleLayout m_layout;
    qint64 m_trackMs;
    qint64 m_startMs;
    Av::Packet m_packet;
    Av::Frame m_frame;
    // The next sample wanted, counted from the start of the file.
    qint64 m_firstSample = 0;
    // Where a frame without a time stamp is assumed to start.
    qint64 m_nextSample = 0;
    // Samples still owed to the size in the header, silence included.
    qint64 m_samplesLeft = 0;
    int m_frameBytes = 0;
    bool m_ended = false;
};

} // namespace

std::unique_ptr<DiscReader> openCueTrack(const Location &location, const DiscReader::Options &options, QString *error)
{
    const std::optional<CueSheet> sheet = readCueSheet(location.path, error);
    if (!sheet)
        return nullptr;
    if (location.number < 1 || location.number > sheet->tracks.size()) {
        *error = QStringLiteral("%1 has no track %2").arg(location.path).arg(location.number);
        return nullptr;
    }
    const CueTrack &track = sheet->tracks[location.number - 1];
    if (track.file.isEmpty()) {
        *error = QStringLiteral("The sound file of track %1 is missing").arg(track.number);
        return nullptr;
    }
    Av::Format format = Av::openLocal(track.file, nullptr, error);
    if (!format)
        return nullptr;
    if (avformat_find_stream_info(format.get(), nullptr) < 0) {
        *error = QStringLiteral("%1 cannot be read").arg(track.file);
        return nullptr;
    }
    const AVCodec *decoder = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    Av::Codec codec(decoder ? avcodec_alloc_context3(decoder) : nullptr);
    // The stream number is tested first because it is negative when no sound was found and is then
    // used as an index.
    if (stream < 0 || !codec || avcodec_parameters_to_context(codec.get(), format->streams[stream]->codecpar) < 0
        || avcodec_open2(codec.get(), decoder, nullptr) < 0) {
        *error = QStringLiteral("%1 holds no sound that can be decoded").arg(track.file);
        return nullptr;
    }
    // Asked after avcodec_open2, since a decoder may settle its sample format only when it is
    // opened.
    const std::optional<SampleLayout> layout = layoutOf(codec->sample_fmt);
    if (!layout || codec->sample_rate <= 0 || codec->ch_layout.nb_channels <= 0) {
        *error = QStringLiteral("The sound of %1 has a form that cannot be written as WAV").arg(track.file);
        return nullptr;
    }
    const qint64 fileMs = format->duration > 0 ? format->duration / 1000 : track.startMs;
    const qint64 trackMs = track.lengthMs.value_or(std::max<qint64>(fileMs - track.startMs, 0));
    // A start beyond the track is moved to its end, which gives a WAV with a header and no sound.
    const qint64 startMs = std::clamp<qint64>(options.startMs, 0, trackMs);
    const qint64 fromMs = track.startMs + startMs;
    if (fromMs > 0)
        av_seek_frame(format.get(), -1, fromMs * 1000, AVSEEK_FLAG_BACKWARD);
    return std::make_unique<CueTrackReader>(std::move(format), std::move(codec), stream, *layout, fromMs, trackMs,
                                            startMs);
}

} // namespace Media
