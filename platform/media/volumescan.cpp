/*
 * Decodes one audio track of a disc title from a start position and works out which volumes would
 * bring its peak, and the level just under its loudest samples, to full scale. Packets are read in
 * one pass: those of the chosen track go through the decoder into a histogram of magnitudes, those
 * of the video stream are merely counted. Progress goes to the callback about once per second of
 * decoded sound, and once more at the end.
 */
#include "media/volumescan.h"

#include "media/discinput.h"

#include <QList>

#include <array>
#include <cmath>

namespace Media {
namespace {

// Sample magnitudes in steps of 1/LevelSteps of full scale.
constexpr int LevelSteps = 1024;
constexpr qint64 ReportEveryMs = 1000;

// Peak and distribution of the magnitudes of every sample seen.
class LevelMeter
{
public:
    void add(double sample)
    {
        const double magnitude = std::fabs(sample);
        // An infinite sample would fix the peak for good, and NaN has no valid step to be cast to.
        if (!std::isfinite(magnitude))
            return;
        m_peak = std::max(m_peak, magnitude);
        // Float samples may exceed full scale: 1.3 gives 1331, which is held to the last step,
        // 1023, while the peak keeps 1.3.
        ++m_counts[size_t(std::min<double>(magnitude * LevelSteps, LevelSteps - 1))];
        ++m_total;
    }

    void add(const AVFrame &frame)
    {
        const auto format = AVSampleFormat(frame.format);
        const int channels = frame.ch_layout.nb_channels;
        // Planar sound has one plane per channel, packed sound a single plane with the channels
        // interleaved. Either way every channel's samples enter the same histogram.
        const bool planar = av_sample_fmt_is_planar(format);
        const int planes = planar ? channels : 1;
        const int perPlane = planar ? frame.nb_samples : frame.nb_samples * channels;
        for (int plane = 0; plane < planes; ++plane) {
            const uint8_t *data = frame.extended_data[plane];
            for (int i = 0; i < perPlane; ++i)
                add(sampleAt(av_get_packed_sample_fmt(format), data, i));
        }
    }

    double peak() const { return m_peak; }

    // The level that all but the loudest hundredth of the samples stay below.
    double level99() const
    {
        // Counts down from the loudest step until more than a hundredth is covered. Of 1000
        // samples, the 11th loudest decides: if it lies in step 512, the result is that step's
        // upper edge, 513/1024. With no samples the result is 0.
        qint64 above = 0;
        for (int step = LevelSteps - 1; step >= 0; --step) {
            above += m_counts[size_t(step)];
            if (above * 100 > m_total)
                return double(step + 1) / LevelSteps;
        }
        return 0.0;
    }

private:
    static double sampleAt(AVSampleFormat format, const uint8_t *data, int i)
    {
        switch (format) {
        case AV_SAMPLE_FMT_U8:
            // Unsigned bytes have their silence at 128, so 0 becomes -1.0 and 128 becomes 0.0.
            return (data[i] - 128) / 128.0;
        case AV_SAMPLE_FMT_S16:
            return reinterpret_cast<const int16_t *>(data)[i] / 32768.0;
        case AV_SAMPLE_FMT_S32:
            return reinterpret_cast<const int32_t *>(data)[i] / 2147483648.0;
        case AV_SAMPLE_FMT_S64:
            return double(reinterpret_cast<const int64_t *>(data)[i]) / 9223372036854775808.0;
        case AV_SAMPLE_FMT_FLT:
            return reinterpret_cast<const float *>(data)[i];
        case AV_SAMPLE_FMT_DBL:
            return reinterpret_cast<const double *>(data)[i];
        default:
            return 0.0;
        }
    }

    double m_peak = 0.0;
    std::array<qint64, LevelSteps> m_counts{};
    qint64 m_total = 0;
};

// The title's audio tracks are numbered by their stream ids on the disc, whatever order the data brings them in.
AVStream *audioTrack(AVFormatContext *context, int track)
{
    QList<AVStream *> tracks;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            tracks.append(context->streams[i]);
    }
    // With ids 130, 128, 129 in order of arrival, track 1 is the stream with id 129. A track
    // outside the list gives null.
    std::sort(tracks.begin(), tracks.end(), [](const AVStream *a, const AVStream *b) { return a->id < b->id; });
    return track >= 0 && track < tracks.size() ? tracks[track] : nullptr;
}

class Scan
{
public:
    Scan(qint64 startMs, const std::function<void(const VolumeLevel &)> &progress)
        : m_startMs(startMs), m_progress(progress)
    {}

    // Takes every frame the decoder has ready.
    void drain(AVCodecContext *decoder, AVFrame *frame)
    {
        while (avcodec_receive_frame(decoder, frame) >= 0) {
            m_meter.add(*frame);
            if (frame->sample_rate > 0)
                m_sampleMs += frame->nb_samples * 1000.0 / frame->sample_rate;
            av_frame_unref(frame);
            // At most one report per decoded frame; the threshold moves in fixed steps, so the
            // pace does not drift with frame lengths.
            if (m_sampleMs >= m_nextReportMs) {
                report();
                m_nextReportMs += ReportEveryMs;
            }
        }
    }
    void countFrame() { ++m_frames; }
    bool heardAnything() const { return m_sampleMs > 0.0; }

    void report() const
    {
        m_progress({m_startMs + qint64(m_sampleMs), m_frames, volumeForLevel(m_meter.peak()),
                    volumeForLevel(m_meter.level99())});
    }

private:
    qint64 m_startMs;
    // Held by reference, so the callback must outlive the scan.
    const std::function<void(const VolumeLevel &)> &m_progress;
    LevelMeter m_meter;
    // Kept fractional: 1024 samples at 48000 Hz last 21.33 ms, and rounding each frame would add
    // up.
    double m_sampleMs = 0.0;
    double m_nextReportMs = ReportEveryMs;
    qint64 m_frames = 0;
};

} // namespace

double volumeGain(double volume)
{
    return volume / UnchangedVolume;
}

double volumeForLevel(double level)
{
    // Written as a negation so that NaN is caught along with zero and negative levels.
    if (!(level > 0.0))
        return MaximumVolume;
    // A level of 0.5 asks for twice the unchanged volume, if the maximum allows it; a level above
    // 1 asks for less than the unchanged one.
    return std::min(UnchangedVolume / level, MaximumVolume);
}

bool scanVolume(const Location &location, const VolumeScanOptions &options,
                const std::function<void(const VolumeLevel &)> &progress, QString *error)
{
    auto reader = DiscReader::open(location, {options.startMs, options.angle}, error);
    if (!reader)
        return false;
    // Read before the reader is moved into the input below.
    const qint64 startMs = reader->startMs();
    const auto input = Av::DiscInput::open(std::move(reader), error);
    if (!input)
        return false;
    AVFormatContext *context = input->context();
    const AVStream *sound = audioTrack(context, options.audioTrack);
    if (!sound) {
        if (error)
            *error = QStringLiteral("The title has no audio track %1").arg(options.audioTrack + 1);
        return false;
    }
    const Av::Codec decoder = Av::openDecoder(sound);
    if (!decoder) {
        if (error)
            *error = QStringLiteral("No decoder for the sound %1").arg(avcodec_get_name(sound->codecpar->codec_id));
        return false;
    }
    // Negative when there is no video stream; no packet matches then and the frame count stays 0.
    const int video = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);

    Scan scan(startMs, progress);
    const Av::Packet packet(av_packet_alloc());
    const Av::Frame frame(av_frame_alloc());
    int code = 0;
    while ((code = av_read_frame(context, packet.get())) >= 0) {
        // A packet the decoder refuses is skipped and the scan goes on. Draining after each
        // accepted one leaves the decoder room for the next.
        if (packet->stream_index == sound->index && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            scan.drain(decoder.get(), frame.get());
        else if (packet->stream_index == video)
            scan.countFrame();
        av_packet_unref(packet.get());
    }
    // The null packet marks the end of the stream and makes the decoder hand out the frames it
    // still holds.
    avcodec_send_packet(decoder.get(), nullptr);
    scan.drain(decoder.get(), frame.get());
    scan.report();

    const QString readerError = input->reader().errorString();
    // A reader error always fails the scan. Any other read error is tolerated once some sound has
    // been decoded.
    if (!readerError.isEmpty() || (code != AVERROR_EOF && !scan.heardAnything())) {
        if (error)
            *error = readerError.isEmpty() ? Av::errorText(code) : readerError;
        return false;
    }
    if (!scan.heardAnything()) {
        if (error)
            *error = QStringLiteral("No sound could be decoded");
        return false;
    }
    return true;
}

} // namespace Media
