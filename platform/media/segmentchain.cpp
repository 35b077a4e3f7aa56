#include "media/segmentchain_p.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <cmath>
#include <cstring>

namespace Media {
namespace {

constexpr AVRational Microseconds{1, 1'000'000};

int even(double value)
{
    return std::max(2, int(std::lround(value / 2.0)) * 2);
}

QByteArray layoutName(const AVChannelLayout &layout)
{
    char name[128] = {};
    av_channel_layout_describe(&layout, name, sizeof name);
    return name;
}

// Frames of unknown channel order get the usual order for their count, so that the graph can mix them.
void settleLayout(AVFrame &frame)
{
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        const int channels = frame.ch_layout.nb_channels;
        av_channel_layout_uninit(&frame.ch_layout);
        av_channel_layout_default(&frame.ch_layout, channels);
    }
}

} // namespace

SharedFrame share(Av::Frame frame)
{
    return SharedFrame(frame.release(), [](const AVFrame *done) {
        auto *owned = const_cast<AVFrame *>(done);
        av_frame_free(&owned);
    });
}

SharedFrame blackFrame(const ChainFormat &format)
{
    Av::Frame frame(av_frame_alloc());
    frame->width = format.width;
    frame->height = format.height;
    frame->format = format.pixels;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    const ptrdiff_t lines[4] = {frame->linesize[0], frame->linesize[1], frame->linesize[2], frame->linesize[3]};
    av_image_fill_black(frame->data, lines, format.pixels, AVCOL_RANGE_MPEG, format.width, format.height);
    if (format.pixels == AV_PIX_FMT_BGRA) {
        for (int row = 0; row < format.height; ++row) {
            auto *pixel = reinterpret_cast<quint32 *>(frame->data[0] + row * frame->linesize[0]);
            std::fill(pixel, pixel + format.width, 0xFF000000u);
        }
    }
    return share(std::move(frame));
}

QString fitText(Zoom zoom, int width, int height, double displayRatio, const ChainFormat &format)
{
    const double frameAspect = format.displayAspect > 0.0 ? format.displayAspect : double(format.width) / format.height;
    const double pixelAspect = frameAspect / (double(format.width) / format.height);
    const double ratio = displayRatio > 0.0 ? displayRatio : double(width) / height;
    // The picture's size in output pixels when it fills the frame's height, and when it fills its width.
    const double heightWidth = format.height * ratio / pixelAspect;
    const double widthHeight = format.width * pixelAspect / ratio;
    const bool wider = heightWidth > format.width;
    double scaledWidth = format.width;
    double scaledHeight = format.height;
    switch (zoom) {
    case Zoom::Letterbox:
        (wider ? scaledHeight : scaledWidth) = wider ? widthHeight : heightWidth;
        break;
    case Zoom::CropFill:
        (wider ? scaledWidth : scaledHeight) = wider ? heightWidth : widthHeight;
        break;
    case Zoom::HalfCrop: // halfway between the two above, in either shape
        scaledWidth = (format.width + heightWidth) / 2.0;
        scaledHeight = (format.height + widthHeight) / 2.0;
        break;
    case Zoom::FillFrame:
        break;
    }
    const AVRational sar = av_d2q(pixelAspect, 1000);
    return QStringLiteral("scale=%1:%2,crop=min(iw\\,%3):min(ih\\,%4),pad=%3:%4:(ow-iw)/2:(oh-ih)/2,setsar=%5/%6")
        .arg(even(scaledWidth))
        .arg(even(scaledHeight))
        .arg(format.width)
        .arg(format.height)
        .arg(sar.num)
        .arg(sar.den);
}

// ---- FilterGraph

QByteArray FilterGraph::pictureInput(int width, int height, int format, AVRational sampleAspect)
{
    if (sampleAspect.num <= 0 || sampleAspect.den <= 0)
        sampleAspect = {1, 1};
    return QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=%4/%5:pixel_aspect=%6/%7")
        .arg(width)
        .arg(height)
        .arg(format)
        .arg(Microseconds.num)
        .arg(Microseconds.den)
        .arg(sampleAspect.num)
        .arg(sampleAspect.den)
        .toLatin1();
}

QByteArray FilterGraph::soundInput(const AVCodecContext &decoder)
{
    AVChannelLayout layout{};
    if (decoder.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&layout, decoder.ch_layout.nb_channels);
    else
        av_channel_layout_copy(&layout, &decoder.ch_layout);
    const QByteArray text = "time_base=1/" + QByteArray::number(decoder.sample_rate)
                            + ":sample_rate=" + QByteArray::number(decoder.sample_rate) + ":sample_fmt="
                            + av_get_sample_fmt_name(decoder.sample_fmt) + ":channel_layout=" + layoutName(layout);
    av_channel_layout_uninit(&layout);
    return text;
}

std::unique_ptr<FilterGraph> FilterGraph::make(bool picture, const QList<QByteArray> &inputs, const QString &text,
                                               QString *error)
{
    std::unique_ptr<FilterGraph> made(new FilterGraph);
    made->m_graph.reset(avfilter_graph_alloc());
    AVFilterGraph *graph = made->m_graph.get();
    graph->nb_threads = 1;
    const AVFilter *source = avfilter_get_by_name(picture ? "buffer" : "abuffer");
    const AVFilter *sink = avfilter_get_by_name(picture ? "buffersink" : "abuffersink");
    AVFilterInOut *outputs = nullptr;
    for (qsizetype at = inputs.size() - 1; at >= 0; --at) {
        AVFilterContext *input = nullptr;
        const QByteArray name = "in" + QByteArray::number(at);
        if (avfilter_graph_create_filter(&input, source, name.constData(), inputs[at].constData(), nullptr, graph)
            < 0) {
            avfilter_inout_free(&outputs);
            if (error)
                *error = QStringLiteral("the source's format cannot be filtered");
            return nullptr;
        }
        made->m_inputs.prepend(input);
        AVFilterInOut *link = avfilter_inout_alloc();
        link->name = av_strdup(name.constData());
        link->filter_ctx = input;
        link->next = outputs;
        outputs = link;
    }
    AVFilterInOut *output = nullptr;
    if (avfilter_graph_create_filter(&made->m_output, sink, "out", nullptr, nullptr, graph) >= 0) {
        output = avfilter_inout_alloc();
        output->name = av_strdup("out");
        output->filter_ctx = made->m_output;
    }
    const QByteArray description = text.toUtf8();
    const int code =
        output ? avfilter_graph_parse_ptr(graph, description.constData(), &output, &outputs, nullptr) : AVERROR(ENOMEM);
    avfilter_inout_free(&outputs);
    avfilter_inout_free(&output);
    if (code < 0 || avfilter_graph_config(graph, nullptr) < 0) {
        if (error)
            *error = QStringLiteral("filters that do not fit together: %1").arg(text);
        return nullptr;
    }
    return made;
}

bool FilterGraph::push(int input, AVFrame *frame)
{
    return av_buffersrc_add_frame_flags(m_inputs.at(input), frame, AV_BUFFERSRC_FLAG_KEEP_REF) >= 0;
}

int FilterGraph::pull(AVFrame *frame)
{
    return av_buffersink_get_frame(m_output, frame);
}

int FilterGraph::hungriest() const
{
    int chosen = 0;
    for (qsizetype at = 1; at < m_inputs.size(); ++at) {
        if (av_buffersrc_get_nb_failed_requests(m_inputs[at]) > av_buffersrc_get_nb_failed_requests(m_inputs[chosen]))
            chosen = int(at);
    }
    return chosen;
}

AVRational FilterGraph::outputTimeBase() const
{
    return av_buffersink_get_time_base(m_output);
}

// ---- PictureChain

bool ShownPictures::advance(double seconds)
{
    while (!m_waiting.empty() && (!m_shown || m_waiting.front().first <= seconds + m_early)) {
        m_shown = std::move(m_waiting.front().second);
        m_waiting.pop_front();
    }
    return !m_waiting.empty();
}

PictureChain::PictureChain(ServerSource &source, const Segment &segment, const ChainFormat &format)
    : m_source(source), m_segment(segment), m_format(format), m_pictures(format.frameRate)
{}

bool PictureChain::makeGraph(const AVFrame &first, QString *error)
{
    AVRational sampleAspect = first.sample_aspect_ratio;
    if (m_segment.displayRatio > 0.0)
        sampleAspect = av_d2q(m_segment.displayRatio * first.height / first.width, 10000);
    const double ratio = sampleAspect.num > 0 && sampleAspect.den > 0
                             ? double(first.width) * av_q2d(sampleAspect) / first.height
                             : double(first.width) / first.height;
    const QString text = QStringLiteral("[in0]%1,format=%2[out]")
                             .arg(fitText(m_segment.zoom, first.width, first.height, ratio, m_format),
                                  QString::fromLatin1(av_get_pix_fmt_name(m_format.pixels)));
    m_graph = FilterGraph::make(
        true, {FilterGraph::pictureInput(first.width, first.height, first.format, sampleAspect)}, text, error);
    return m_graph != nullptr;
}

// Decodes one frame and takes what the graph then gives. False on a failure; at the end m_ended is set.
bool PictureChain::pullOne(QString *error)
{
    Av::Frame decoded = m_source.next(ServerSource::Stream::Video);
    if (!decoded && !m_source.error().isEmpty()) {
        *error = m_source.error();
        return false;
    }
    if (decoded) {
        const double seconds = m_source.seconds(decoded.get(), ServerSource::Stream::Video) - m_segment.start;
        decoded->pts = std::llround(seconds * Microseconds.den);
        if (!m_graph && !makeGraph(*decoded, error))
            return false;
    }
    if (!m_graph) {
        m_ended = true;
        return true;
    }
    if (!m_graph->push(0, decoded.get())) {
        *error = QStringLiteral("the picture cannot be filtered");
        return false;
    }
    for (;;) {
        Av::Frame filtered(av_frame_alloc());
        const int code = m_graph->pull(filtered.get());
        if (code == AVERROR_EOF) {
            m_ended = true;
            return true;
        }
        if (code < 0)
            return true;
        const double at = double(filtered->pts) * av_q2d(m_graph->outputTimeBase());
        m_pictures.add(at, share(std::move(filtered)));
    }
}

SharedFrame PictureChain::at(double seconds, QString *error)
{
    while (!m_pictures.advance(seconds) && !m_ended) {
        if (!pullOne(error))
            return nullptr;
    }
    return m_pictures.shown();
}

// ---- SoundChain

SoundChain::SoundChain(ServerSource &source, const Segment &segment, const ChainFormat &format, qint64 firstSample)
    : m_source(source), m_segment(segment), m_format(format), m_waitingAt(firstSample)
{}

void SoundChain::place(const AVFrame &frame)
{
    const int size = m_format.bytesPerSample();
    // Stamps jitter by a few samples after resampling; only a real gap or overlap moves the sound.
    const qint64 slack = m_format.sampleRate / 200;
    const qint64 expected = m_waitingAt + m_waiting.size() / size;
    qint64 skip = 0;
    if (frame.pts > expected + slack)
        m_waiting.append(QByteArray((frame.pts - expected) * size, '\0'));
    else if (frame.pts < expected - slack)
        skip = std::min<qint64>(expected - frame.pts, frame.nb_samples);
    const auto *data = reinterpret_cast<const char *>(frame.data[0]);
    m_waiting.append(data + skip * size, (frame.nb_samples - skip) * size);
}

bool SoundChain::fill(qint64 until, QString *error)
{
    const int size = m_format.bytesPerSample();
    while (!m_ended && m_waitingAt + m_waiting.size() / size < until) {
        if (m_graph) {
            Av::Frame filtered(av_frame_alloc());
            const int code = m_graph->pull(filtered.get());
            if (code >= 0) {
                place(*filtered);
                continue;
            }
            if (code == AVERROR_EOF) {
                m_ended = true;
                break;
            }
        }
        Av::Frame decoded = m_source.next(ServerSource::Stream::Audio);
        if (!decoded) {
            if (!m_source.error().isEmpty()) {
                *error = m_source.error();
                return false;
            }
            if (!m_graph)
                m_ended = true;
            else
                m_graph->push(0, nullptr);
            continue;
        }
        settleLayout(*decoded);
        const double seconds = m_source.seconds(decoded.get(), ServerSource::Stream::Audio) - m_segment.start;
        decoded->pts = std::llround(seconds * decoded->sample_rate);
        if (!m_graph) {
            AVChannelLayout layout{};
            av_channel_layout_default(&layout, m_format.channels);
            const QString text = QStringLiteral("[in0]aresample=%1,aformat=sample_fmts=%2:channel_layouts=%3[out]")
                                     .arg(m_format.sampleRate)
                                     .arg(QString::fromLatin1(av_get_sample_fmt_name(m_format.samples)),
                                          QString::fromLatin1(layoutName(layout)));
            av_channel_layout_uninit(&layout);
            m_graph = FilterGraph::make(
                false, {FilterGraph::soundInput(*m_source.decoder(ServerSource::Stream::Audio))}, text, error);
            if (!m_graph)
                return false;
        }
        if (!m_graph->push(0, decoded.get())) {
            *error = QStringLiteral("the sound cannot be filtered");
            return false;
        }
    }
    return true;
}

bool SoundChain::read(qint64 at, int count, uchar *out, QString *error)
{
    if (!fill(at + count, error))
        return false;
    const int size = m_format.bytesPerSample();
    const qint64 skip = std::min<qint64>(std::max<qint64>(at - m_waitingAt, 0), m_waiting.size() / size);
    m_waiting.remove(0, skip * size);
    m_waitingAt += skip;
    const qint64 lead = std::clamp<qint64>(m_waitingAt - at, 0, count); // silence before the first sound
    const qint64 have = std::clamp<qint64>(m_waiting.size() / size, 0, count - lead);
    std::memset(out, 0, size_t(count) * size);
    std::memcpy(out + lead * size, m_waiting.constData(), size_t(have) * size);
    m_waiting.remove(0, have * size);
    m_waitingAt += have;
    if (m_waitingAt < at + count && m_waiting.isEmpty())
        m_waitingAt = at + count; // what the stream lacked was silence
    return true;
}

// ---- SegmentChain

std::unique_ptr<SegmentChain> SegmentChain::open(const Segment &segment, const ChainFormat &format, double from,
                                                 ServerCounters &counters, QString *error)
{
    std::unique_ptr<SegmentChain> chain(new SegmentChain);
    chain->m_segment = segment;
    chain->m_format = format;
    chain->m_source = ServerSource::open(chain->m_segment, format.video, format.audio, counters, error);
    if (!chain->m_source)
        return nullptr;
    if (segment.kind != Segment::Kind::Picture && segment.start + from > 0.0)
        chain->m_source->seek(segment.start + from);
    if (format.video && chain->m_source->stream(ServerSource::Stream::Video))
        chain->m_picture = std::make_unique<PictureChain>(*chain->m_source, chain->m_segment, format);
    if (format.audio && chain->m_source->stream(ServerSource::Stream::Audio))
        chain->m_sound = std::make_unique<SoundChain>(*chain->m_source, chain->m_segment, format,
                                                      std::llround(from * format.sampleRate));
    return chain;
}

SharedFrame SegmentChain::picture(double seconds, QString *error)
{
    if (m_picture) {
        if (SharedFrame shown = m_picture->at(seconds, error))
            return shown;
        if (!error->isEmpty())
            return nullptr;
    }
    if (!m_black)
        m_black = blackFrame(m_format);
    return m_black;
}

bool SegmentChain::sound(qint64 at, int count, uchar *out, QString *error)
{
    if (m_sound)
        return m_sound->read(at, count, out, error);
    std::memset(out, 0, size_t(count) * m_format.bytesPerSample());
    return true;
}

} // namespace Media
