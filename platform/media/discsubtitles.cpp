#include "media/discsubtitles_p.h"

#include "media/discinput.h"
#include "media/discreader.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Media {
namespace {

// A subtitle is read this far ahead of the picture it may go on.
constexpr double ReadAheadSeconds = 1.0;
// A subtitle without an end of its own shows this long at most.
constexpr double LongestShownSeconds = 10.0;

struct SubtitleFreer
{
    void operator()(AVSubtitle *subtitle) const
    {
        avsubtitle_free(subtitle);
        delete subtitle;
    }
};

// The bitmap rectangles of a decoded subtitle drawn on a transparent picture of the title's size; empty when the
// subtitle draws nothing.
std::vector<uint32_t> drawn(const AVSubtitle &subtitle, int width, int height)
{
    std::vector<uint32_t> picture(size_t(width) * size_t(height), 0);
    bool any = false;
    for (unsigned at = 0; at < subtitle.num_rects; ++at) {
        const AVSubtitleRect &rect = *subtitle.rects[at];
        if (rect.type != SUBTITLE_BITMAP || !rect.data[0] || !rect.data[1])
            continue;
        const auto *palette = reinterpret_cast<const uint32_t *>(rect.data[1]);
        for (int y = 0; y < rect.h; ++y) {
            const int row = rect.y + y;
            for (int x = 0; row >= 0 && row < height && x < rect.w; ++x) {
                const int column = rect.x + x;
                if (column >= 0 && column < width)
                    picture[size_t(row) * width + column] = palette[rect.data[0][y * rect.linesize[0] + x]];
            }
        }
        any = true;
    }
    return any ? picture : std::vector<uint32_t>();
}

} // namespace

std::unique_ptr<DiscSubtitles> DiscSubtitles::open(const Location &title, int angle, int streamId, double fromSeconds,
                                                   QString *error)
{
    DiscReader::Options options;
    options.startMs = qint64(std::floor(std::max(0.0, fromSeconds) * 1000.0));
    options.angle = angle;
    auto reader = DiscReader::open(title, options, error);
    if (!reader)
        return nullptr;
    std::unique_ptr<DiscSubtitles> subtitles(new DiscSubtitles);
    subtitles->m_streamId = streamId;
    subtitles->m_discStart = double(reader->startMs()) / 1000.0;
    const std::optional<qint64> ticks = reader->startTicks();
    subtitles->m_input = Av::DiscInput::open(std::move(reader), error);
    if (!subtitles->m_input)
        return nullptr;
    const qint64 start = subtitles->m_input->context()->start_time;
    subtitles->m_clockStart = ticks                     ? double(*ticks) / 90000.0
                              : start == AV_NOPTS_VALUE ? 0.0
                                                        : double(start) / AV_TIME_BASE;
    return subtitles;
}

DiscSubtitles::~DiscSubtitles() = default;

void DiscSubtitles::decode(const AVPacket &packet, const AVStream &stream)
{
    if (!m_decoder)
        m_decoder = Av::openDecoder(&stream);
    if (!m_decoder || packet.pts == AV_NOPTS_VALUE)
        return;
    std::unique_ptr<AVSubtitle, SubtitleFreer> subtitle(new AVSubtitle{});
    int got = 0;
    if (avcodec_decode_subtitle2(m_decoder.get(), subtitle.get(), &got, const_cast<AVPacket *>(&packet)) < 0 || !got)
        return;
    const double stamp = double(packet.pts) * av_q2d(stream.time_base) - m_clockStart + m_discStart;
    Shown shown;
    shown.start = stamp + subtitle->start_display_time / 1000.0;
    shown.end = subtitle->end_display_time > subtitle->start_display_time ? stamp + subtitle->end_display_time / 1000.0
                                                                          : shown.start + LongestShownSeconds;
    shown.width = m_decoder->width > 0 ? m_decoder->width : 720;
    shown.height = m_decoder->height > 0 ? m_decoder->height : 576;
    shown.pixels = drawn(*subtitle, shown.width, shown.height);
    if (!m_shown.empty() && m_shown.back().end > shown.start)
        m_shown.back().end = shown.start; // a later subtitle takes the place of the one before
    m_shown.push_back(std::move(shown));
}

bool DiscSubtitles::readPast(double seconds)
{
    while (!m_ended && (m_shown.empty() || m_shown.back().start <= seconds + ReadAheadSeconds)) {
        const Av::Packet packet(av_packet_alloc());
        const int code = av_read_frame(m_input->context(), packet.get());
        if (code == AVERROR_EOF) {
            m_ended = true;
            break;
        }
        if (code < 0) {
            m_error = Av::errorText(code);
            return false;
        }
        const AVStream &stream = *m_input->context()->streams[packet->stream_index];
        if (stream.id == m_streamId && stream.codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE)
            decode(*packet, stream);
    }
    return true;
}

Av::Frame DiscSubtitles::frameOf(const Shown *shown, int width, int height)
{
    Av::Frame frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_RGB32; // ARGB in native order
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        uint8_t *line = frame->data[0] + y * frame->linesize[0];
        std::fill(line, line + size_t(width) * 4, uint8_t(0));
        if (shown && y < shown->height)
            std::memcpy(line, shown->pixels.data() + size_t(y) * shown->width,
                        size_t(std::min(width, shown->width)) * 4);
    }
    return frame;
}

Av::Frame DiscSubtitles::canvasAt(double seconds, int width, int height, qint64 pts)
{
    if (!readPast(seconds))
        return nullptr;
    while (!m_shown.empty() && m_shown.front().end <= seconds)
        m_shown.pop_front();
    const Shown *showing = !m_shown.empty() && m_shown.front().start <= seconds && !m_shown.front().pixels.empty()
                               ? &m_shown.front()
                               : nullptr;
    const std::optional<double> wanted = showing ? std::optional(showing->start) : std::nullopt;
    if (!m_canvas || m_drawn != wanted || m_canvas->width != width || m_canvas->height != height) {
        m_canvas = frameOf(showing, width, height);
        m_drawn = wanted;
        if (!m_canvas) {
            m_error = QStringLiteral("the subtitle cannot be drawn");
            return nullptr;
        }
    }
    Av::Frame frame(av_frame_clone(m_canvas.get()));
    if (frame)
        frame->pts = pts;
    return frame;
}

} // namespace Media
