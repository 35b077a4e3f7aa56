#include "media/servedstream_p.h"

#include "media/avhandles.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <cerrno>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace Media {

namespace {

constexpr int ioBufferBytes = 64 * 1024;
// Picture rates are kept exact to this denominator: 29.97 becomes 30000/1001.
constexpr int rateDenominatorLimit = 1001000;
constexpr int audioBlockSamples = 1024;
// A time this close below a picture's, in pictures, is taken for that picture's: the frame server's own rounding.
constexpr double pictureTolerance = 1e-6;

// Where the muxer's bytes go: the descriptor, whose reader may go away at any time.
struct Sink
{
    int descriptor = -1;
    bool readerGone = false;
    int failure = 0; // errno of a failed write other than a gone reader
};

int writeToSink(void *opaque, uint8_t *data, int size)
{
    auto *sink = static_cast<Sink *>(opaque);
    int left = size;
    while (left > 0) {
        const ssize_t written = ::write(sink->descriptor, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (errno == EPIPE)
                sink->readerGone = true;
            else
                sink->failure = errno;
            return AVERROR(EPIPE);
        }
        data += written;
        left -= int(written);
    }
    return size;
}

struct IoFreer
{
    void operator()(AVIOContext *io) const
    {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct OutputFreer
{
    void operator()(AVFormatContext *context) const { avformat_free_context(context); }
};

// One NUT muxer writing into a sink, with a picture and a sound stream as the server gives them.
class NutWriter
{
public:
    NutWriter(const ServedSource &server, Sink &sink)
    {
        const OutputFormat &format = server.format();
        AVFormatContext *context = nullptr;
        if (avformat_alloc_output_context2(&context, nullptr, "nut", nullptr) < 0)
            return;
        m_context.reset(context);
        auto *buffer = static_cast<unsigned char *>(av_malloc(ioBufferBytes));
        m_io.reset(avio_alloc_context(buffer, ioBufferBytes, 1, &sink, nullptr, writeToSink, nullptr));
        m_context->pb = m_io.get();
        if (server.hasVideo()) {
            const AVRational rate = av_d2q(format.frameRate, rateDenominatorLimit);
            m_videoBase = av_inv_q(rate);
            m_video = avformat_new_stream(context, nullptr);
            m_video->time_base = m_videoBase;
            m_video->avg_frame_rate = rate;
            AVCodecParameters *picture = m_video->codecpar;
            picture->codec_type = AVMEDIA_TYPE_VIDEO;
            picture->codec_id = AV_CODEC_ID_RAWVIDEO;
            picture->codec_tag = avcodec_pix_fmt_to_codec_tag(AV_PIX_FMT_YUV420P);
            picture->format = AV_PIX_FMT_YUV420P;
            picture->width = format.width;
            picture->height = format.height;
        }
        if (server.hasAudio()) {
            m_audioBase = AVRational{1, format.sampleRate};
            m_audio = avformat_new_stream(context, nullptr);
            m_audio->time_base = m_audioBase;
            AVCodecParameters *sound = m_audio->codecpar;
            sound->codec_type = AVMEDIA_TYPE_AUDIO;
            sound->codec_id = AV_CODEC_ID_PCM_S16LE;
            sound->format = AV_SAMPLE_FMT_S16;
            sound->sample_rate = format.sampleRate;
            av_channel_layout_default(&sound->ch_layout, format.channels);
            sound->bits_per_coded_sample = 16;
            sound->block_align = 2 * format.channels;
        }
    }

    // Negative with FFmpeg's code on a failure.
    int start() { return m_context ? avformat_write_header(m_context.get(), nullptr) : AVERROR(ENOMEM); }
    int finish()
    {
        const int result = av_write_trailer(m_context.get());
        avio_flush(m_io.get());
        return result;
    }

    int writePicture(const VideoFrame &frame, qint64 stamp)
    {
        const int size = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, frame.width, frame.height, 1);
        Av::Packet packet(av_packet_alloc());
        if (size < 0 || av_new_packet(packet.get(), size) < 0)
            return AVERROR(ENOMEM);
        av_image_copy_to_buffer(packet->data, size, frame.planes.data(), frame.strides.data(), AV_PIX_FMT_YUV420P,
                                frame.width, frame.height, 1);
        packet->flags |= AV_PKT_FLAG_KEY;
        return write(packet.get(), m_video, m_videoBase, stamp, 1);
    }

    int writeSound(const AudioBlock &block, int samples, qint64 stamp)
    {
        const int size = samples * block.channels * int(sizeof(qint16));
        Av::Packet packet(av_packet_alloc());
        if (av_new_packet(packet.get(), size) < 0)
            return AVERROR(ENOMEM);
        std::memcpy(packet->data, block.data.constData(), size_t(size));
        packet->flags |= AV_PKT_FLAG_KEY;
        return write(packet.get(), m_audio, m_audioBase, stamp, samples);
    }

private:
    int write(AVPacket *packet, AVStream *stream, AVRational base, qint64 stamp, qint64 duration)
    {
        packet->stream_index = stream->index;
        packet->pts = packet->dts = stamp;
        packet->duration = duration;
        av_packet_rescale_ts(packet, base, stream->time_base);
        return av_interleaved_write_frame(m_context.get(), packet);
    }

    std::unique_ptr<AVFormatContext, OutputFreer> m_context;
    std::unique_ptr<AVIOContext, IoFreer> m_io;
    AVStream *m_video = nullptr;
    AVStream *m_audio = nullptr;
    AVRational m_videoBase{1, 25};
    AVRational m_audioBase{1, 48000};
};

// Where a stretch that is asked to start at the given time starts: at the first picture at or after it, so that
// picture and sound stamps count from one instant and an event of both lands on the same stamp. The sound before
// that picture is left out. Sound alone starts at the time itself.
double stretchStart(const ServedSource &server, double start)
{
    if (start <= 0.0 || !server.hasVideo())
        return std::max(0.0, start);
    const double rate = server.format().frameRate;
    return std::ceil(start * rate - pictureTolerance) / rate;
}

// Pulls both streams of the server over a range that starts on a picture, the one that is behind first, so that the
// muxer's queue stays short.
class RangeServer
{
public:
    RangeServer(ServedSource &server, const ServedRange &range, NutWriter &writer)
        : m_server(server), m_range(range), m_writer(writer), m_videoDone(!server.hasVideo()),
          m_audioDone(!server.hasAudio())
    {
        const OutputFormat &format = server.format();
        m_rate = format.frameRate;
        m_sampleRate = format.sampleRate;
        m_firstFrame = std::llround(range.start * m_rate);
        m_firstSample = std::llround(range.start * m_sampleRate);
        if (range.length > 0.0)
            m_sampleLimit = std::llround(range.length * m_sampleRate);
    }

    bool done() const { return m_videoDone && m_audioDone; }

    // One packet of the stream that is behind. FFmpeg's code on a failure of the muxer; 1 when the server failed.
    int step()
    {
        const bool videoNext = !m_videoDone && (m_audioDone || m_videoSeconds <= m_audioSeconds);
        return videoNext ? stepVideo() : stepAudio();
    }

private:
    static constexpr int serverFailed = 1;

    int stepVideo()
    {
        VideoFrame frame;
        if (!m_server.readVideo(frame)) {
            m_videoDone = true;
            return m_server.error().isEmpty() ? 0 : serverFailed;
        }
        const double offset = frame.seconds - m_range.start;
        if (m_range.length > 0.0 && offset >= m_range.length - 0.5 / m_rate) {
            m_videoDone = true;
            return 0;
        }
        m_videoSeconds = offset;
        return m_writer.writePicture(frame, frame.index - m_firstFrame);
    }

    int stepAudio()
    {
        AudioBlock block;
        if (!m_server.readAudio(block, audioBlockSamples)) {
            m_audioDone = true;
            return m_server.error().isEmpty() ? 0 : serverFailed;
        }
        const qint64 stamp = block.firstSample - m_firstSample;
        qint64 samples = block.samples;
        if (m_sampleLimit >= 0)
            samples = std::min(samples, m_sampleLimit - stamp);
        if (samples <= 0) {
            m_audioDone = true;
            return 0;
        }
        m_audioSeconds = double(stamp + samples) / m_sampleRate;
        if (m_sampleLimit >= 0 && stamp + samples >= m_sampleLimit)
            m_audioDone = true;
        return m_writer.writeSound(block, int(samples), stamp);
    }

    ServedSource &m_server;
    ServedRange m_range;
    NutWriter &m_writer;
    bool m_videoDone;
    bool m_audioDone;
    double m_rate = 25.0;
    int m_sampleRate = 48000;
    qint64 m_firstFrame = 0; // both streams' stamps count from the range's start
    qint64 m_firstSample = 0;
    qint64 m_sampleLimit = -1; // no limit
    double m_videoSeconds = 0.0;
    double m_audioSeconds = 0.0;
};

} // namespace

bool serveNutFrom(ServedSource &server, int descriptor, const ServedRange &range, const std::atomic_bool &stop,
                  ServerError *error)
{
    const auto fail = [&](const QString &message) {
        if (error) {
            *error = {};
            error->message = message;
        }
        return false;
    };
    if (!server.hasVideo() && !server.hasAudio())
        return fail(QStringLiteral("the timeline gives neither pictures nor sound"));
    const ServedRange stretch{stretchStart(server, range.start), range.length};
    if (stretch.start > 0.0 && !server.seek(stretch.start)) {
        if (error)
            *error = server.error();
        return false;
    }
    Sink sink{descriptor};
    NutWriter writer(server, sink);
    const auto muxerFailed = [&](int code) {
        if (sink.readerGone)
            return true; // the reader had what it wanted
        return fail(sink.failure ? QStringLiteral("cannot write the served stream: %1")
                                       .arg(QString::fromLocal8Bit(std::strerror(sink.failure)))
                                 : QStringLiteral("cannot write the served stream: %1").arg(Av::errorText(code)));
    };
    if (const int code = writer.start(); code < 0)
        return muxerFailed(code);
    RangeServer pulling(server, stretch, writer);
    while (!pulling.done()) {
        if (stop)
            return true;
        const int code = pulling.step();
        if (code > 0) {
            if (error)
                *error = server.error();
            return false;
        }
        if (code < 0)
            return muxerFailed(code);
    }
    if (const int code = writer.finish(); code < 0)
        return muxerFailed(code);
    return true;
}

namespace {

// The frame server as the writer pulls from it.
class ServerAsSource : public ServedSource
{
public:
    explicit ServerAsSource(FrameServer &server) : m_server(server) {}
    const OutputFormat &format() const override { return m_server.format(); }
    bool hasVideo() const override { return m_server.hasVideo(); }
    bool hasAudio() const override { return m_server.hasAudio(); }
    bool readVideo(VideoFrame &frame) override { return m_server.readVideo(frame); }
    bool readAudio(AudioBlock &block, int maxSamples) override { return m_server.readAudio(block, maxSamples); }
    bool seek(double seconds) override { return m_server.seek(seconds); }
    ServerError error() const override { return m_server.error(); }

private:
    FrameServer &m_server;
};

} // namespace

bool serveNut(FrameServer &server, int descriptor, const ServedRange &range, const std::atomic_bool &stop,
              ServerError *error)
{
    ServerAsSource source(server);
    return serveNutFrom(source, descriptor, range, stop, error);
}

} // namespace Media
