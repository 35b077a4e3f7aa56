#include "media/discsubtitles_p.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>

namespace Media {
namespace {

// A subtitle whose decoder gives no end shows until the next, but not for ever.
constexpr double LongestOpenEnded = 10.0;
// Pictures decoded long ago cannot show again before a seek, which forgets them anyway.
constexpr size_t KeptSubtitles = 16;

quint8 clamped(double value)
{
    return quint8(std::clamp(int(value + 0.5), 0, 255));
}

// The colour that a style paints a disc colour with, as the engine burns it in: the bright pixels, the letters, take
// the font colour and the dark ones, their border, the border colour; a side left as on the disc is painted in the
// pixel's own lightness.
void restyle(double &red, double &green, double &blue, const DiscSubtitles::Style &style)
{
    if (style.fontColour == DiscOption::discColour && style.borderColour == DiscOption::discColour)
        return;
    const double grey = std::clamp(0.3 * red + 0.59 * green + 0.11 * blue, 0.0, 255.0);
    const int colour = grey >= 128.0 ? style.fontColour : style.borderColour;
    const auto channel = [&](int shift) {
        return colour == DiscOption::discColour ? grey : double((colour >> shift) & 0xFF);
    };
    red = channel(0);
    green = channel(8);
    blue = channel(16);
}

} // namespace

void DiscSubtitles::take(const AVStream *stream, const AVPacket *packet, double seconds)
{
    if (stream->id != m_streamId || stream->codecpar->codec_id != AV_CODEC_ID_DVD_SUBTITLE)
        return;
    // The program stream names its streams as it meets them: the decoder opens with the first packet.
    if (!m_decoder) {
        m_decoder = Av::openDecoder(stream);
        if (!m_decoder) {
            m_streamId = -1; // nothing to show; the stream is ignored from now on
            return;
        }
    }
    Av::DecodedSubtitle decoded;
    int got = 0;
    auto *writable = const_cast<AVPacket *>(packet);
    if (avcodec_decode_subtitle2(m_decoder.get(), decoded.get(), &got, writable) < 0 || !got)
        return;
    const AVSubtitle &subtitle = *decoded.get();
    Shown shown;
    shown.start = seconds + subtitle.start_display_time / 1000.0;
    shown.end = subtitle.end_display_time > subtitle.start_display_time && subtitle.end_display_time != UINT32_MAX
                    ? seconds + subtitle.end_display_time / 1000.0
                    : shown.start;
    for (unsigned at = 0; at < subtitle.num_rects; ++at) {
        const AVSubtitleRect &rect = *subtitle.rects[at];
        if (rect.type != SUBTITLE_BITMAP || rect.w <= 0 || rect.h <= 0 || !rect.data[0] || !rect.data[1])
            continue;
        Area area;
        area.rect = QRect(rect.x, rect.y + m_shift, rect.w, rect.h);
        const size_t pixels = size_t(rect.w) * size_t(rect.h);
        for (std::vector<quint8> *plane : {&area.y, &area.u, &area.v, &area.alpha})
            plane->resize(pixels);
        const auto *palette = reinterpret_cast<const uint32_t *>(rect.data[1]);
        const double opacity = (100 - std::clamp(m_style.transparency, 0, 100)) / 100.0;
        for (int row = 0; row < rect.h; ++row) {
            for (int column = 0; column < rect.w; ++column) {
                const int index = rect.data[0][row * rect.linesize[0] + column];
                const uint32_t argb = index < rect.nb_colors ? palette[index] : 0;
                double red = (argb >> 16) & 0xFF, green = (argb >> 8) & 0xFF, blue = argb & 0xFF;
                restyle(red, green, blue, m_style);
                const size_t at = size_t(row) * size_t(rect.w) + size_t(column);
                // The studio range of standard-definition video.
                area.y[at] = clamped(16.0 + 0.257 * red + 0.504 * green + 0.098 * blue);
                area.u[at] = clamped(128.0 - 0.148 * red - 0.291 * green + 0.439 * blue);
                area.v[at] = clamped(128.0 + 0.439 * red - 0.368 * green - 0.071 * blue);
                area.alpha[at] = clamped((argb >> 24) * opacity);
            }
        }
        shown.areas.push_back(std::move(area));
    }
    // A picture without areas clears the one before it.
    if (!m_shown.empty() && m_shown.back().end == m_shown.back().start && shown.start > m_shown.back().start)
        m_shown.back().end = std::min(shown.start, m_shown.back().start + LongestOpenEnded);
    if (shown.areas.empty())
        return;
    m_shown.push_back(std::move(shown));
    std::stable_sort(m_shown.begin(), m_shown.end(),
                     [](const Shown &one, const Shown &other) { return one.start < other.start; });
    if (m_shown.size() > KeptSubtitles)
        m_shown.erase(m_shown.begin());
}

const DiscSubtitles::Shown *DiscSubtitles::shownAt(double seconds) const
{
    for (auto shown = m_shown.crbegin(); shown != m_shown.crend(); ++shown) {
        const double end = shown->end > shown->start ? shown->end : shown->start + LongestOpenEnded;
        if (shown->start <= seconds && seconds < end)
            return &*shown;
    }
    return nullptr;
}

void DiscSubtitles::draw(AVFrame *frame, double seconds) const
{
    const Shown *shown = shownAt(seconds);
    if (!shown)
        return;
    const AVPixFmtDescriptor *format = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
    if (!format || format->nb_components < 3 || !(format->flags & AV_PIX_FMT_FLAG_PLANAR)
        || (format->flags & AV_PIX_FMT_FLAG_RGB) || format->comp[0].depth != 8 || format->log2_chroma_w != 1
        || format->log2_chroma_h != 1)
        return;
    if (av_frame_make_writable(frame) < 0)
        return;
    const QRect picture(0, 0, frame->width, frame->height);
    const auto blend = [](quint8 &pixel, quint8 colour, int alpha) {
        pixel = quint8((pixel * (255 - alpha) + colour * alpha + 127) / 255);
    };
    for (const Area &area : shown->areas) {
        const QRect drawn = area.rect & picture;
        for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
            for (int x = drawn.left(); x <= drawn.right(); ++x) {
                const size_t at =
                    size_t(y - area.rect.top()) * size_t(area.rect.width()) + size_t(x - area.rect.left());
                const int alpha = area.alpha[at];
                if (alpha == 0)
                    continue;
                blend(frame->data[0][y * frame->linesize[0] + x], area.y[at], alpha);
                // Each colour sample covers two by two pixels: its top left one speaks for it.
                if ((x & 1) == 0 && (y & 1) == 0) {
                    blend(frame->data[1][(y / 2) * frame->linesize[1] + x / 2], area.u[at], alpha);
                    blend(frame->data[2][(y / 2) * frame->linesize[2] + x / 2], area.v[at], alpha);
                }
            }
        }
    }
}

void DiscSubtitles::reset()
{
    m_shown.clear();
    if (m_decoder)
        avcodec_flush_buffers(m_decoder.get());
}

} // namespace Media
