/*
 * Turns a segment of a timeline into pictures and sound of one output format. SegmentChain opens
 * and seeks the source, then serves requests from a PictureChain and from either a SoundChain or
 * an AddedSound. These chains work on demand: they decode a frame, push it through a FilterGraph
 * that is built when the first frame arrives, and keep the results until the wanted time is
 * covered. What has been passed is dropped, so requests must move forward in time. Two clocks meet
 * here: source seconds, and timeline seconds, which are (source - start) / speed. OutputSound runs
 * steps over blocks of finished sound instead.
 */
#include "media/segmentchain_p.h"

#include "media/discoptions.h"
#include "media/effectfilters.h"
#include "media/location.h"
#include "media/subtitlearea.h"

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
        // The count must be saved first, because av_channel_layout_uninit clears the whole layout.
        // soundInput makes the same choice for the graph's input, so frames and graph agree.
        const int channels = frame.ch_layout.nb_channels;
        av_channel_layout_uninit(&frame.ch_layout);
        av_channel_layout_default(&frame.ch_layout, channels);
    }
}

} // namespace

SharedFrame share(Av::Frame frame)
{
    // The frame is shared as const, but av_frame_free needs a pointer it can change and null,
    // hence the cast and the local copy.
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
    // Size and format must be set before this call, which works out the planes from them. Without
    // memory the result is null.
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    const ptrdiff_t lines[4] = {frame->linesize[0], frame->linesize[1], frame->linesize[2], frame->linesize[3]};
    av_image_fill_black(frame->data, lines, format.pixels, AVCOL_RANGE_MPEG, format.width, format.height);
    if (format.pixels == AV_PIX_FMT_BGRA) {
        for (int row = 0; row < format.height; ++row) {
            auto *pixel = reinterpret_cast<quint32 *>(frame->data[0] + row * frame->linesize[0]);
            // Opaque black: on a little-endian machine the bytes lie as 0, 0, 0, 255, which is
            // BGRA with full alpha. Rows are found through linesize, as they may be padded beyond
            // the width.
            std::fill(pixel, pixel + format.width, 0xFF000000u);
        }
    }
    return share(std::move(frame));
}

// ---- FilterGraph

QByteArray FilterGraph::pictureInput(int width, int height, int format, AVRational sampleAspect)
{
    // An unknown pixel shape counts as square. The time base is microseconds for every picture
    // input, so callers must stamp frames in that unit.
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

// Describes decoded sound to the graph with a time base of one sample at the decoder's rate, the
// unit in which feed() stamps its frames.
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

// Builds a graph whose sources are named in0, in1 and so on and whose sink is named out; text must
// use these labels. Null means failure, and the half-built graph is freed with the object.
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
    // Runs backwards because each link is put at the head of the list. List and m_inputs both end
    // up in ascending order, so that index N in push() is the source named inN.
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
    // The names are seen from the sources: their open outputs feed the text, and the sink's open
    // input takes its result. Parsing moves both pointers to whatever stayed unlinked, which is
    // why both are freed afterwards on success and failure alike.
    const int code =
        output ? avfilter_graph_parse_ptr(graph, description.constData(), &output, &outputs, nullptr) : AVERROR(ENOMEM);
    avfilter_inout_free(&outputs);
    avfilter_inout_free(&output);
    // Configuring settles the formats and sizes between the filters; frames can pass only after it
    // has succeeded.
    if (code < 0 || avfilter_graph_config(graph, nullptr) < 0) {
        if (error)
            *error = QStringLiteral("filters that do not fit together: %1").arg(text);
        return nullptr;
    }
    return made;
}

bool FilterGraph::push(int input, AVFrame *frame)
{
    // With KEEP_REF the graph takes a reference of its own and the caller still owns the frame. A
    // null frame ends that input.
    return av_buffersrc_add_frame_flags(m_inputs.at(input), frame, AV_BUFFERSRC_FLAG_KEEP_REF) >= 0;
}

int FilterGraph::pull(AVFrame *frame)
{
    // Hands on FFmpeg's code: 0 or more for a frame, AVERROR(EAGAIN) when the graph needs more
    // input, AVERROR_EOF when it has given out everything.
    return av_buffersink_get_frame(m_output, frame);
}

int FilterGraph::hungriest() const
{
    // Picks the input that the graph has asked for in vain most often. A tie goes to the lower
    // index: counts of 2, 5 and 5 choose input 1.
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
    // Takes the latest picture that is due, dropping those it overtakes. The very first is shown
    // even before its time, so that a segment whose pictures start late has no hole at its
    // beginning. Pictures must have been added in ascending order.
    while (!m_waiting.empty() && (!m_shown || m_waiting.front().first <= seconds + m_early)) {
        m_shown = std::move(m_waiting.front().second);
        m_waiting.pop_front();
    }
    // True only when a later picture is waiting, which proves that the shown one still holds at
    // this time. On false the caller has to decode further, as the next picture might be due too.
    return !m_waiting.empty();
}

double speedOf(const QList<SoundStep> &steps)
{
    double speed = 1.0;
    for (const SoundStep &step : steps) {
        // Factors are percentages and multiply: 200 and 150 give 3.0. Zero and negative ones are
        // passed over, so the result can be divided by.
        if (const auto *faster = std::get_if<Speed>(&step); faster && faster->factor > 0)
            speed *= faster->factor / 100.0;
    }
    return speed;
}

double speedOf(const Segment &segment)
{
    return speedOf(segment.sound);
}

double timelineLength(const Segment &segment)
{
    // Sixty seconds of source at speed 2 take up thirty on the timeline.
    return segment.length / speedOf(segment);
}

namespace {

// The first picture of a still file, decoded outside the timeline's count of sources.
Av::Frame loadPicture(const QString &file, QString *error)
{
    Segment picture;
    picture.location = file;
    picture.kind = Segment::Kind::Picture;
    ServerCounters uncounted;
    const auto source = ServerSource::open(picture, true, false, uncounted, error);
    Av::Frame frame = source ? source->next(ServerSource::Stream::Video) : nullptr;
    // The source opened and yet gave no frame; this message then replaces whatever error it had
    // left.
    if (source && !frame && error)
        *error = QStringLiteral("%1: holds no picture").arg(file);
    return frame;
}

// The picture's size and shape as the steps before have left it.
struct PictureShape
{
    int width = 0;
    int height = 0;
    double ratio = 0.0; // display width over height
    // Width over height of a single pixel: 720x576 shown at 16:9 gives 1.778 * 576 / 720 = 1.422.
    // The width must not be zero.
    double pixelAspect() const { return ratio * height / width; }
};

// One step's filter text, and the shape it leaves.
QString stepText(const PictureStep &step, PictureShape &shape, const QString &sourcePath, const QString &label)
{
    return std::visit(
        [&](const auto &value) -> QString {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Crop>) {
                // Read before the shape changes, because cropping leaves the pixels as they are.
                // Those 720x576 at 16:9 cut to 720x432 keep 1.422 per pixel and so become 720 *
                // 1.422 / 432 = 2.37 wide.
                const double pixelAspect = shape.pixelAspect();
                const QRect kept = Filters::cropArea(value, shape.width, shape.height, shape.ratio);
                const QString text = Filters::crop(value, shape.width, shape.height, shape.ratio);
                shape = {kept.width(), kept.height(), kept.width() * pixelAspect / kept.height()};
                return text;
            } else if constexpr (std::is_same_v<T, Turn>) {
                // The text is made from the shape before the turn. Only a transposing turn swaps
                // the sides: 1920x1080 at 1.778 becomes 1080x1920 at 0.5625.
                const QString text = Filters::turn(value, shape.width, shape.height);
                if (text.startsWith(QLatin1String("transpose")))
                    shape = {shape.height, shape.width, 1.0 / shape.ratio};
                return text;
            } else if constexpr (std::is_same_v<T, Mirror>) {
                return Filters::mirror(value);
            } else if constexpr (std::is_same_v<T, Colour>) {
                return Filters::colour(value);
            } else if constexpr (std::is_same_v<T, Special>) {
                return Filters::special(value);
            } else if constexpr (std::is_same_v<T, Watermark>) {
                return Filters::watermark(label, shape.width, shape.height);
            } else {
                // Every alternative not named above lands here, so a new kind of step needs its
                // own branch before this one.
                return Filters::subtitle(value, sourcePath, shape.width, shape.height);
            }
        },
        step);
}

} // namespace

std::unique_ptr<FilterGraph> pictureGraph(const AVFrame &first, AVRational sampleAspect,
                                          const QStringList &sourceFilters, const QList<PictureStep> &steps, Zoom zoom,
                                          const QString &sourcePath, const ChainFormat &format, QString *error)
{
    if (sampleAspect.num <= 0 || sampleAspect.den <= 0)
        sampleAspect = {1, 1};
    // Follows the picture through the steps, since each filter text depends on the size that the
    // one before leaves. The source filters are not followed, so they must not alter size or
    // shape.
    PictureShape shape{first.width, first.height, double(first.width) * av_q2d(sampleAspect) / first.height};
    QList<QByteArray> inputs{FilterGraph::pictureInput(first.width, first.height, first.format, sampleAspect)};
    std::vector<Av::Frame> overlays;
    QStringList filters = sourceFilters;
    for (const PictureStep &step : steps) {
        // The label is taken before the watermark's input is added, so the size of the list is
        // exactly the index it will get: in1 for the first.
        const QString label = QStringLiteral("in%1").arg(inputs.size());
        if (const auto *mark = std::get_if<Watermark>(&step)) {
            Av::Frame picture = loadPicture(mark->picture, error);
            if (!picture)
                return nullptr;
            inputs << FilterGraph::pictureInput(picture->width, picture->height, picture->format, {1, 1});
            overlays.push_back(std::move(picture));
        }
        filters << stepText(step, shape, sourcePath, label);
    }
    filters << Filters::fit(zoom, shape.width, shape.height, shape.ratio, format.width, format.height,
                            format.displayAspect)
            << QStringLiteral("format=") + QString::fromLatin1(av_get_pix_fmt_name(format.pixels));
    // Steps that change nothing yield empty texts, which would leave stray commas in the
    // description.
    filters.removeAll(QString());
    auto graph = FilterGraph::make(true, inputs, QStringLiteral("[in0]%1[out]").arg(filters.join(u',')), error);
    // Each laid-over picture is one frame, which the graph repeats to the end.
    for (size_t at = 0; graph && at < overlays.size(); ++at) {
        // Input 0 is the picture itself, so overlay N belongs to input N + 1. The null frame
        // pushed after it tells the graph that no further one will come.
        overlays[at]->pts = 0;
        if (!graph->push(int(at) + 1, overlays[at].get()) || !graph->push(int(at) + 1, nullptr)) {
            if (error)
                *error = QStringLiteral("the picture laid over the frame cannot be filtered");
            return nullptr;
        }
    }
    return graph;
}

PictureChain::PictureChain(ServerSource &source, const Segment &segment, const ChainFormat &format)
    : m_source(source), m_segment(segment), m_format(format), m_pictures(format.frameRate)
{}

bool PictureChain::makeGraph(const AVFrame &first, QString *error)
{
    AVRational sampleAspect = first.sample_aspect_ratio;
    // A display ratio set on the segment overrules the stream's own: 4:3 for 720x576 gives pixels
    // of 1.3333 * 576 / 720 = 1.0667, or 16:15.
    if (m_segment.displayRatio > 0.0)
        sampleAspect = av_d2q(m_segment.displayRatio * first.height / first.width, 10000);
    const AVStream *stream = m_source.stream(ServerSource::Stream::Video);
    const double rate = stream && stream->avg_frame_rate.num > 0 ? av_q2d(stream->avg_frame_rate) : 0.0;
    m_graph =
        pictureGraph(first, sampleAspect, DiscOption::pictureFilters(m_segment.discOptions, rate), m_segment.picture,
                     m_segment.zoom, Location::parse(m_segment.location).path, m_format, error);
    return m_graph != nullptr;
}

// Feeds one decoded picture to the graph and collects everything that comes out of it. Success
// does not mean that a picture was gained: filters may hold some back, and at() calls again until
// it has enough or m_ended is set. The error pointer must not be null.
bool PictureChain::pullOne(QString *error)
{
    Av::Frame decoded = m_inputDone ? nullptr : m_source.next(ServerSource::Stream::Video);
    if (!decoded && !m_source.error().isEmpty()) {
        *error = m_source.error();
        return false;
    }
    double seconds = 0.0;
    if (decoded) {
        const double sourceSeconds = m_source.seconds(decoded.get(), ServerSource::Stream::Video);
        seconds = (sourceSeconds - m_segment.start) / speedOf(m_segment);
        // Stamped in source time, so filters see the source's clock; the results are brought to
        // timeline seconds only when they leave the graph.
        decoded->pts = std::llround(sourceSeconds * Microseconds.den);
        if (!m_graph && !makeGraph(*decoded, error))
            return false;
    }
    // The source ended before its first picture. That is no error: at() then returns null with an
    // empty message, and SegmentChain shows black.
    if (!m_graph) {
        m_ended = true;
        return true;
    }
    if (!m_inputDone) {
        // The first picture at or past the segment's end is still pushed, then the input is
        // closed. Still pictures are exempt, and only the end of their source closes theirs.
        const bool last =
            !decoded || (m_segment.kind != Segment::Kind::Picture && seconds >= timelineLength(m_segment));
        if ((decoded && !m_graph->push(0, decoded.get())) || (last && !m_graph->push(0, nullptr))) {
            *error = QStringLiteral("the picture cannot be filtered");
            return false;
        }
        m_inputDone = last;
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
        // Filters may change the time base, so the graph is asked for it. With a start of 10 and
        // speed 2, a picture at source second 14 is stored for timeline second 2.
        const double sourceSeconds = double(filtered->pts) * av_q2d(m_graph->outputTimeBase());
        m_pictures.add((sourceSeconds - m_segment.start) / speedOf(m_segment), share(std::move(filtered)));
    }
}

SharedFrame PictureChain::at(double seconds, QString *error)
{
    // Goes on decoding until a later picture confirms the current one, or until nothing more can
    // come; after the end the last picture stays.
    while (!m_pictures.advance(seconds) && !m_ended) {
        if (!pullOne(error))
            return nullptr;
    }
    return m_pictures.shown();
}

// ---- SoundChain

SoundPlan SoundPlan::of(const Segment &segment)
{
    SoundPlan plan;
    // The start remains in source seconds, while the length below is in timeline seconds; feed()
    // relies on this difference.
    plan.start = segment.start;
    plan.speed = speedOf(segment);
    plan.length = timelineLength(segment);
    plan.steps = segment.sound;
    plan.discOptions = segment.discOptions;
    return plan;
}

SoundChain::SoundChain(ServerSource &source, SoundPlan plan, const ChainFormat &format, qint64 firstSample)
    : m_source(source), m_plan(std::move(plan)), m_format(format), m_waitingAt(firstSample)
{}

// Appends a filtered frame so that m_waiting stays one unbroken run of samples beginning at
// m_waitingAt. Only the first data plane is read, so the output format must be interleaved.
void SoundChain::place(const AVFrame &frame)
{
    const int size = m_format.bytesPerSample();
    // Stamps jitter by a few samples after resampling; only a real gap or overlap moves the sound.
    const qint64 slack = m_format.sampleRate / 200;
    // The sample number that should come next. At 48000 Hz the slack is 240 samples: a frame 1000
    // late gets 1000 samples of silence before it, one 1000 early loses its first 1000, and one
    // 100 off is just appended. This also cuts what a seek delivered ahead of the wanted start.
    const qint64 expected = m_waitingAt + m_waiting.size() / size;
    qint64 skip = 0;
    if (frame.pts > expected + slack)
        m_waiting.append(QByteArray((frame.pts - expected) * size, '\0'));
    else if (frame.pts < expected - slack)
        skip = std::min<qint64>(expected - frame.pts, frame.nb_samples);
    const auto *data = reinterpret_cast<const char *>(frame.data[0]);
    m_waiting.append(data + skip * size, (frame.nb_samples - skip) * size);
}

// The graph brings the sound to the output's format first, so that the steps count in output samples, then applies
// the steps, which may change the sample format.
static QString soundText(const SoundPlan &plan, const ChainFormat &format, int sourceChannels)
{
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, format.channels);
    const QString output =
        QStringLiteral("aformat=sample_fmts=%1:channel_layouts=%2")
            .arg(QString::fromLatin1(av_get_sample_fmt_name(format.samples)), QString::fromLatin1(layoutName(layout)));
    av_channel_layout_uninit(&layout);
    QStringList filters = DiscOption::soundFilters(plan.discOptions, sourceChannels, format.channels);
    // Counts the filters up to and including the two added next. If the list ends up longer, a
    // step has contributed one, and the output format is restored at the end because place()
    // copies raw bytes.
    const qsizetype converted = filters.size() + 2;
    filters << QStringLiteral("aresample=%1").arg(format.sampleRate) << output;
    for (const SoundStep &step : plan.steps)
        filters << Filters::sound(step, plan.length);
    filters.removeAll(QString());
    if (filters.size() > converted)
        filters << output;
    return QStringLiteral("[in0]%1[out]").arg(filters.join(u','));
}

// Gives the graph the next decoded frame, stamped in seconds of the timeline from the segment's start; past the
// segment's end, or at the source's end without a loop, ends the graph's input so that steps that look ahead give
// out what they hold.
bool SoundChain::feed(QString *error)
{
    Av::Frame decoded = m_source.next(ServerSource::Stream::Audio);
    if (!decoded && !m_source.error().isEmpty()) {
        *error = m_source.error();
        return false;
    }
    // Another round starts only if the last one played more than 10 ms; otherwise a file without
    // sound would be rewound forever. The offset lets the stamps run on: after 100 s of file, its
    // second 0 counts as second 100. If seeking fails, the sound ends here.
    if (!decoded && m_plan.loop && m_playedEnd > m_loopOffset + 0.01) {
        m_loopOffset = m_playedEnd;
        if (m_source.seek(0.0))
            return true;
    }
    if (!decoded) {
        // Without a graph no sound was ever decoded, so the chain is over at once. Otherwise
        // fill() still has to fetch what the filters hold.
        m_inputDone = true;
        if (!m_graph)
            m_ended = true;
        else
            m_graph->push(0, nullptr);
        return true;
    }
    settleLayout(*decoded);
    const double sourceSeconds = m_source.seconds(decoded.get(), ServerSource::Stream::Audio) + m_loopOffset;
    m_playedEnd = std::max(m_playedEnd, sourceSeconds + double(decoded->nb_samples) / decoded->sample_rate);
    const double seconds = (sourceSeconds - m_plan.start) / m_plan.speed;
    // With a start of 10 and speed 2, a frame at source second 14 belongs to timeline second 2,
    // which is sample 96000 at 48000 Hz.
    decoded->pts = std::llround(seconds * decoded->sample_rate);
    if (!m_graph) {
        const AVCodecContext &decoder = *m_source.decoder(ServerSource::Stream::Audio);
        m_graph = FilterGraph::make(false, {FilterGraph::soundInput(decoder)},
                                    soundText(m_plan, m_format, decoder.ch_layout.nb_channels), error);
        if (!m_graph)
            return false;
    }
    if (!m_graph->push(0, decoded.get())) {
        *error = QStringLiteral("the sound cannot be filtered");
        return false;
    }
    // A length of zero or less sets no limit, and the sound runs to the end of its source.
    if (m_plan.length > 0.0 && (m_playedEnd - m_plan.start) / m_plan.speed >= m_plan.length) {
        m_inputDone = true;
        m_graph->push(0, nullptr);
    }
    return true;
}

bool SoundChain::fill(qint64 until, QString *error)
{
    const int size = m_format.bytesPerSample();
    // Always tries to pull before it feeds, so that no more is decoded than the request needs. The
    // chain has ended when the graph reports its end, or has nothing to give after its input was
    // closed.
    while (!m_ended && m_waitingAt + m_waiting.size() / size < until) {
        if (m_graph) {
            Av::Frame filtered(av_frame_alloc());
            const int code = m_graph->pull(filtered.get());
            if (code >= 0) {
                place(*filtered);
                continue;
            }
            if (code == AVERROR_EOF || m_inputDone) {
                m_ended = true;
                break;
            }
        }
        if (!feed(error))
            return false;
    }
    return true;
}

bool SoundChain::read(qint64 at, int count, uchar *out, QString *error)
{
    if (!fill(at + count, error))
        return false;
    const int size = m_format.bytesPerSample();
    // Drops samples that lie before the request; they cannot be asked for again.
    const qint64 skip = std::min<qint64>(std::max<qint64>(at - m_waitingAt, 0), m_waiting.size() / size);
    m_waiting.remove(0, skip * size);
    m_waitingAt += skip;
    const qint64 lead = std::clamp<qint64>(m_waitingAt - at, 0, count); // silence before the first sound
    // Example: 1024 samples are wanted from 1000 on and the first waiting one is 1100. The lead is
    // then 100 and at most 924 are copied behind it; the cleared buffer supplies the silence.
    const qint64 have = std::clamp<qint64>(m_waiting.size() / size, 0, count - lead);
    std::memset(out, 0, size_t(count) * size);
    std::memcpy(out + lead * size, m_waiting.constData(), size_t(have) * size);
    m_waiting.remove(0, have * size);
    m_waitingAt += have;
    // Moves the position on past the gap, so that sound arriving later is measured against what
    // has already been given out.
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
    // Added audio replaces the segment's own sound, so the source is then opened without it.
    const bool ownSound = format.audio && !segment.addedAudio;
    chain->m_source = ServerSource::open(chain->m_segment, format.video, ownSound, counters, error);
    if (!chain->m_source)
        return nullptr;
    const double speed = speedOf(segment);
    // The offset counts timeline seconds and has to be multiplied by the speed to reach the
    // source's. Still pictures are not seeked.
    if (segment.kind != Segment::Kind::Picture && segment.start + from > 0.0)
        chain->m_source->seek(segment.start + from * speed);
    if (format.video && chain->m_source->stream(ServerSource::Stream::Video))
        chain->m_picture = std::make_unique<PictureChain>(*chain->m_source, chain->m_segment, format);
    if (format.audio && segment.addedAudio) {
        SoundPlan plan = SoundPlan::of(segment);
        // The added file plays from its own beginning, not from the segment's start, while speed,
        // length and steps still apply.
        plan.start = 0.0;
        chain->m_added = AddedSound::open(*segment.addedAudio, plan, format, from * speed, error);
        if (!chain->m_added)
            return nullptr;
    } else if (ownSound && chain->m_source->stream(ServerSource::Stream::Audio)) {
        chain->m_sound = std::make_unique<SoundChain>(*chain->m_source, SoundPlan::of(segment), format,
                                                      std::llround(from * format.sampleRate));
    }
    // A stream that the source lacks leaves its chain unset, which is no error: picture() and
    // sound() fill in black and silence.
    return chain;
}

SharedFrame SegmentChain::picture(double seconds, QString *error)
{
    if (m_picture) {
        if (SharedFrame shown = m_picture->at(seconds, error))
            return shown;
        // Null with a message is a failure, null without one means that there is no picture. The
        // message must therefore be empty when the call is made.
        if (!error->isEmpty())
            return nullptr;
    }
    if (!m_black)
        m_black = blackFrame(m_format);
    return m_black;
}

bool SegmentChain::sound(qint64 at, int count, uchar *out, QString *error)
{
    if (m_added)
        return m_added->read(at, count, out, error);
    if (m_sound)
        return m_sound->read(at, count, out, error);
    std::memset(out, 0, size_t(count) * m_format.bytesPerSample());
    return true;
}

} // namespace Media

namespace Media {

// ---- AddedSound

std::unique_ptr<AddedSound> AddedSound::open(const AddedAudio &added, SoundPlan plan, const ChainFormat &format,
                                             double from, QString *error)
{
    std::unique_ptr<AddedSound> sound(new AddedSound);
    Segment file;
    file.location = added.file;
    file.kind = Segment::Kind::Audio;
    // Opened with counters of its own, which live as long as the sound does.
    sound->m_source = ServerSource::open(file, false, true, sound->m_counters, error);
    if (!sound->m_source) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(added.file, *error);
        return nullptr;
    }
    plan.loop = added.loop;
    // A loop goes on from the same place in the file, counted from where the file started first.
    const double fileLength = sound->m_source->duration();
    double into = from;
    if (added.loop && fileLength > 0.0)
        into = std::fmod(from, fileLength);
    // Shifts the start back by the rounds already played. From second 250 of a looped 100 s file,
    // reading starts at 50 and the start becomes -200, so feed() gets 50 + 200 = 250.
    plan.start -= from - into;
    if (into > 0.0)
        sound->m_source->seek(into);
    // The position is in seconds of the file; divided by the speed it is timeline time again, from
    // which the first sample is counted.
    sound->m_chain = std::make_unique<SoundChain>(*sound->m_source, plan, format,
                                                  std::llround(from / plan.speed * format.sampleRate));
    return sound;
}

// ---- OutputSound

std::unique_ptr<OutputSound> OutputSound::make(const QList<SoundStep> &steps, double length, const ChainFormat &format,
                                               QString *error)
{
    QStringList filters;
    for (const SoundStep &step : steps)
        filters << Filters::sound(step, length);
    filters.removeAll(QString());
    // Null without an error means that no step has anything to do and the sound can be used
    // unchanged; a real failure sets the message.
    if (filters.isEmpty())
        return nullptr;
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, format.channels);
    const QString input =
        QStringLiteral("time_base=1/%1:sample_rate=%1:sample_fmt=%2:channel_layout=%3")
            .arg(format.sampleRate)
            .arg(QString::fromLatin1(av_get_sample_fmt_name(format.samples)), QString::fromLatin1(layoutName(layout)));
    filters << QStringLiteral("aformat=sample_fmts=%1:channel_layouts=%2")
                   .arg(QString::fromLatin1(av_get_sample_fmt_name(format.samples)),
                        QString::fromLatin1(layoutName(layout)));
    av_channel_layout_uninit(&layout);
    std::unique_ptr<OutputSound> sound(new OutputSound);
    sound->m_format = format;
    sound->m_graph =
        FilterGraph::make(false, {input.toLatin1()}, QStringLiteral("[in0]%1[out]").arg(filters.join(u',')), error);
    return sound->m_graph ? std::move(sound) : nullptr;
}

void OutputSound::drain()
{
    for (;;) {
        Av::Frame filtered(av_frame_alloc());
        // Stops at any negative code, be it a wish for more input or the end. What was gathered
        // waits in m_ready for take().
        if (m_graph->pull(filtered.get()) < 0)
            return;
        m_ready.append(reinterpret_cast<const char *>(filtered->data[0]),
                       qsizetype(filtered->nb_samples) * m_format.bytesPerSample());
    }
}

bool OutputSound::push(const uchar *data, int count, qint64 at, QString *error)
{
    Av::Frame frame(av_frame_alloc());
    frame->nb_samples = count;
    frame->format = m_format.samples;
    frame->sample_rate = m_format.sampleRate;
    av_channel_layout_default(&frame->ch_layout, m_format.channels);
    // Counted in samples, because the graph's input was declared with a time base of one sample.
    frame->pts = at;
    if (av_frame_get_buffer(frame.get(), 0) < 0) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    std::memcpy(frame->data[0], data, size_t(count) * m_format.bytesPerSample());
    if (!m_graph->push(0, frame.get())) {
        *error = QStringLiteral("the sound cannot be filtered");
        return false;
    }
    drain();
    return true;
}

// To be called after the last push: it closes the input, so that filters which look ahead release
// their remaining samples.
bool OutputSound::finish(QString *error)
{
    if (!m_graph->push(0, nullptr)) {
        *error = QStringLiteral("the sound cannot be filtered");
        return false;
    }
    drain();
    return true;
}

int OutputSound::take(uchar *out, int count)
{
    const int size = m_format.bytesPerSample();
    // May be less than asked for, even 0, while filters hold sound back; the rest of the buffer is
    // left untouched.
    const int taken = int(std::min<qint64>(count, ready()));
    std::memcpy(out, m_ready.constData(), size_t(taken) * size);
    m_ready.remove(0, qsizetype(taken) * size);
    return taken;
}

} // namespace Media
