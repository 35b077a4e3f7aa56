/*
 * Turns a timeline's graph of nodes into one libavfilter graph and pulls pictures from it on
 * demand. open() opens the sources and builds the sound and the filter text; after that picture()
 * pulls, and calls feed() when the graph has no picture ready. m_sources, m_open and m_inputEnded
 * run in parallel, so one index names the same source in all three and in the filter text's "inN"
 * labels. Sound does not pass through the graph: it comes from the first source, or is silence.
 */
#include "media/segmentchain_p.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <QMap>

#include <cmath>
#include <cstring>

namespace Media {
namespace {

// Seconds in one tick of the timestamps that feed() gives to decoded pictures.
constexpr double Microsecond = 1e-6;

// The number is the node's position in graph.nodes, which keeps the labels in the filter text
// unique.
QString label(int node)
{
    return QStringLiteral("n%1").arg(node);
}

// The segments that the graph's sources read, each once, in the order of the nodes.
QList<int> sourceSegments(const Graph &graph)
{
    // This order fixes each source's input number: source nodes that read segments 4, 2 and 4 give
    // [4, 2], so segment 2 is input 1.
    QList<int> segments;
    for (const GraphNode &node : graph.nodes) {
        if (node.op == GraphNode::Op::Source && !segments.contains(node.segment))
            segments << node.segment;
    }
    return segments;
}

// Each node's output size, from the sizes of the sources; empty for a node that cannot be sized.
QList<QSize> nodeSizes(const Graph &graph, const QList<int> &sources, const QList<QSize> &sourceSizes)
{
    QList<QSize> sizes;
    // One pass is enough only because a node reads nodes that come before it; an input that is not
    // sized yet counts as empty.
    for (const GraphNode &node : graph.nodes) {
        QSize size;
        const auto input = [&](int at) {
            return at < node.inputs.size() && node.inputs[at] < sizes.size() ? sizes[node.inputs[at]] : QSize();
        };
        switch (node.op) {
        case GraphNode::Op::Source:
            // A segment that is not in sources has index -1, for which value() gives an invalid
            // size rather than failing.
            size = sourceSizes.value(sources.indexOf(node.segment));
            break;
        case GraphNode::Op::Rate:
        case GraphNode::Op::Letterbox:
            size = input(0);
            break;
        case GraphNode::Op::Resize:
            size = QSize(node.width, node.height);
            break;
        case GraphNode::Op::Crop:
            size = node.area.size();
            break;
        case GraphNode::Op::StackHorizontal:
        case GraphNode::Op::StackVertical:
            for (int at = 0; at < node.inputs.size(); ++at) {
                const QSize each = input(at);
                size = node.op == GraphNode::Op::StackHorizontal
                           ? QSize(size.width() + each.width(), std::max(size.height(), each.height()))
                           : QSize(std::max(size.width(), each.width()), size.height() + each.height());
            }
            break;
        }
        // Exactly one entry is added per node, even for a bad one, so that an index into sizes
        // stays a node number.
        sizes << (size.width() > 0 && size.height() > 0 ? size : QSize());
    }
    return sizes;
}

// How many nodes read each node's output; the graph's output counts as one more reader.
QMap<int, int> readerCounts(const Graph &graph)
{
    QMap<int, int> readers;
    for (const GraphNode &node : graph.nodes) {
        for (const int input : node.inputs)
            ++readers[input];
    }
    // Without this, an output node that no other node reads would end in nullsink, and the last
    // chain would have no label to read.
    ++readers[graph.output];
    return readers;
}

// The filter of one node, whose output has that size.
QString nodeFilter(const GraphNode &node, QSize size)
{
    switch (node.op) {
    case GraphNode::Op::Source:
        return QStringLiteral("setsar=1");
    case GraphNode::Op::Rate:
        return QStringLiteral("fps=%1").arg(node.rate);
    case GraphNode::Op::Resize:
        return QStringLiteral("scale=%1:%2:flags=%3")
            .arg(node.width)
            .arg(node.height)
            .arg(node.sharp ? "lanczos" : "bicubic");
    case GraphNode::Op::Letterbox:
        // The picture is scaled into the room between the borders and then padded back to its full
        // size: 640x480 with 60 at top and bottom gives scale=640:360,pad=640:480:0:60. The floor
        // of 2 keeps out 0 and negative values, which have meanings of their own in the scale
        // filter.
        return QStringLiteral("scale=%1:%2,pad=%3:%4:%5:%6")
            .arg(std::max(2, size.width() - node.left - node.right))
            .arg(std::max(2, size.height() - node.top - node.bottom))
            .arg(size.width())
            .arg(size.height())
            .arg(node.left)
            .arg(node.top);
    case GraphNode::Op::Crop:
        return QStringLiteral("crop=%1:%2:%3:%4")
            .arg(node.area.width())
            .arg(node.area.height())
            .arg(node.area.x())
            .arg(node.area.y());
    case GraphNode::Op::StackHorizontal:
    case GraphNode::Op::StackVertical:
        // hstack and vstack take no fewer than two inputs, so a single one is passed through
        // unchanged.
        if (node.inputs.size() == 1)
            return QStringLiteral("null");
        return QStringLiteral("%1=inputs=%2")
            .arg(node.op == GraphNode::Op::StackHorizontal ? "hstack" : "vstack")
            .arg(node.inputs.size());
    }
    return {};
}

// What follows a node's filter for its readers: its label, a split into one labelled copy for each, or a sink.
QString nodeOutputs(int node, int readers)
{
    // libavfilter refuses a graph with an unconnected output, so a node that nothing reads is
    // drained here.
    if (readers == 0)
        return QStringLiteral(",nullsink");
    if (readers == 1)
        return QStringLiteral("[%1]").arg(label(node));
    // A label can be read only once, hence one copy per reader: node 3 with two readers ends in
    // ",split=2[n3_0][n3_1]".
    QString outputs = QStringLiteral(",split=%1").arg(readers);
    for (int each = 0; each < readers; ++each)
        outputs += QStringLiteral("[%1_%2]").arg(label(node)).arg(each);
    return outputs;
}

} // namespace

// Opens each source in turn for its picture alone and takes the size from the stream. Returns an
// empty size with *error set on failure; *line is written only when a particular segment or node
// is to blame, so the caller should give it a value beforehand.
QSize GraphChain::outputSize(const Timeline &timeline, ServerCounters &counters, QString *error, int *line)
{
    const Graph &graph = *timeline.graph;
    const QList<int> sources = sourceSegments(graph);
    QList<QSize> sourceSizes;
    for (const int segment : sources) {
        if (segment < 0 || segment >= timeline.segments.size()) {
            *error = QStringLiteral("reads a source that the script does not define");
            return {};
        }
        const auto source = ServerSource::open(timeline.segments.at(segment), true, false, counters, error);
        const AVStream *stream = source ? source->stream(ServerSource::Stream::Video) : nullptr;
        if (!stream) {
            *line = timeline.segments.at(segment).line;
            // When the open itself failed, its own message is kept.
            if (source)
                *error = QStringLiteral("holds no picture");
            return {};
        }
        sourceSizes << QSize(stream->codecpar->width, stream->codecpar->height);
    }
    const QList<QSize> sizes = nodeSizes(graph, sources, sourceSizes);
    // Every node is checked, also one that does not lead to the output, because text() writes a
    // filter for each of them. The first empty size is reported, as that is where the trouble
    // starts.
    for (qsizetype node = 0; node < sizes.size(); ++node) {
        if (sizes[node].isEmpty()) {
            *error = QStringLiteral("gives a picture of no size");
            *line = graph.nodes[node].line;
            return {};
        }
    }
    if (graph.output < 0 || graph.output >= sizes.size()) {
        *error = QStringLiteral("has no output clip");
        return {};
    }
    return sizes[graph.output];
}

// The graph's filter text: each node's output labelled by its number, split where more than one node reads it.
QString GraphChain::text(const QList<QSize> &sourceSizes) const
{
    // With a source as node 0, a crop of it as node 1 and a horizontal stack of both as node 2,
    // the text runs
    // "[in0]setsar=1,split=2[n0_0][n0_1];[n0_0]crop=...[n1];[n0_1][n1]hstack=inputs=2[n2];[n2]setsar=1,format=...[out]".
    const Graph &graph = *m_timeline.graph;
    const QList<QSize> sizes = nodeSizes(graph, m_sources, sourceSizes);
    const QMap<int, int> readers = readerCounts(graph);
    QMap<int, int> taken;
    // Each call uses up one copy of a split output, so it must run exactly once for each reader
    // that readerCounts() counted: once per node input and once for the graph's output.
    const auto read = [&](int node) {
        return readers.value(node) > 1 ? QStringLiteral("[%1_%2]").arg(label(node)).arg(taken[node]++)
                                       : QStringLiteral("[%1]").arg(label(node));
    };
    QStringList chains;
    for (qsizetype at = 0; at < graph.nodes.size(); ++at) {
        const GraphNode &node = graph.nodes[at];
        QString inputs;
        for (const int input : node.inputs)
            inputs += read(input);
        if (node.op == GraphNode::Op::Source)
            inputs = QStringLiteral("[in%1]").arg(m_sources.indexOf(node.segment));
        chains << inputs + nodeFilter(node, sizes.value(at)) + nodeOutputs(int(at), readers.value(int(at)));
    }
    // The scale filter changes the sample aspect to keep the shape of the display, so the pixels
    // are declared square once more at the end.
    chains << read(graph.output) + QStringLiteral("setsar=1,format=%1[out]").arg(av_get_pix_fmt_name(m_format.pixels));
    return chains.join(u';');
}

// Here from is in seconds after each segment's own start. Segment numbers and the output node are
// not checked again, so the graph must already be valid.
std::unique_ptr<GraphChain> GraphChain::open(const Timeline &timeline, const ChainFormat &format, double from,
                                             ServerCounters &counters, QString *error)
{
    std::unique_ptr<GraphChain> chain(new GraphChain);
    chain->m_timeline = timeline;
    chain->m_format = format;
    chain->m_pictures = std::make_unique<ShownPictures>(format.frameRate);
    chain->m_sources = sourceSegments(*timeline.graph);
    QList<QByteArray> inputs;
    QList<QSize> sizes;
    for (qsizetype at = 0; at < chain->m_sources.size(); ++at) {
        const Segment &segment = chain->m_timeline.segments.at(chain->m_sources[at]);
        // Only the first source is asked for sound; the others are opened for their pictures.
        auto source = ServerSource::open(segment, format.video, format.audio && at == 0, counters, error);
        if (!source)
            return nullptr;
        // A segment that starts at 10 s, opened with from at 2, is read from 12 s of its file.
        if (segment.start + from > 0.0)
            source->seek(segment.start + from);
        if (const AVStream *stream = source->stream(ServerSource::Stream::Video)) {
            const AVCodecParameters &picture = *stream->codecpar;
            inputs << FilterGraph::pictureInput(picture.width, picture.height, picture.format,
                                                picture.sample_aspect_ratio);
            sizes << QSize(picture.width, picture.height);
        }
        // Has to come before the move below, which leaves source empty. The position is in
        // samples: 2 s at 48000 per second is sample 96000.
        if (at == 0 && source->stream(ServerSource::Stream::Audio))
            chain->m_sound = std::make_unique<SoundChain>(*source, SoundPlan::of(segment), format,
                                                          std::llround(from * format.sampleRate));
        chain->m_open.push_back(std::move(source));
    }
    chain->m_inputEnded.assign(chain->m_open.size(), false);
    // A chain for sound only has no graph, so picture() must not be called on it.
    if (format.video) {
        chain->m_graph = FilterGraph::make(true, inputs, chain->text(sizes), error);
        if (!chain->m_graph)
            return nullptr;
    }
    return chain;
}

// Gives the input that the graph waits for its next frame.
bool GraphChain::feed(QString *error)
{
    // The graph may still ask for an input that has ended; the first one still running is fed
    // instead. At least one must be running, which picture() makes sure of before it calls.
    int input = m_graph->hungriest();
    if (m_inputEnded[input])
        input = int(std::find(m_inputEnded.begin(), m_inputEnded.end(), false) - m_inputEnded.begin());
    ServerSource &source = *m_open.at(input);
    const Segment &segment = m_timeline.segments.at(m_sources.at(input));
    Av::Frame decoded = source.next(ServerSource::Stream::Video);
    // No frame means either the end or a failure, and only the source's error tells them apart.
    if (!decoded && !source.error().isEmpty()) {
        *error = source.error();
        return false;
    }
    // Times count from the segment's start, which puts all sources on one clock for stacking: a
    // picture at 12.5 s of a segment that starts at 10 s gets 2500000.
    if (decoded)
        decoded->pts =
            std::llround((source.seconds(decoded.get(), ServerSource::Stream::Video) - segment.start) / Microsecond);
    // At the end the null frame is still pushed, and the mark keeps this input from being chosen
    // again.
    m_inputEnded[input] = !decoded;
    if (!m_graph->push(input, decoded.get())) {
        *error = QStringLiteral("the picture cannot be filtered");
        return false;
    }
    return true;
}

// Returns null only with *error set when feeding fails; otherwise whatever m_pictures shows for
// that time, also after the graph has ended.
SharedFrame GraphChain::picture(double seconds, QString *error)
{
    // advance() comes first in the condition so that it also runs for times asked after the end.
    while (!m_pictures->advance(seconds) && !m_ended) {
        Av::Frame filtered(av_frame_alloc());
        const int code = m_graph->pull(filtered.get());
        if (code >= 0) {
            // The graph's output has its own time base, which need not be microseconds: pts 50 at
            // 1/25 is 2.0 s.
            const double at = double(filtered->pts) * av_q2d(m_graph->outputTimeBase());
            m_pictures->add(at, share(std::move(filtered)));
        } else if (code == AVERROR_EOF
                   || std::all_of(m_inputEnded.begin(), m_inputEnded.end(), [](bool ended) { return ended; })) {
            // With every input ended feed() would have none to choose, so the stream ends here
            // even without an end code from the graph.
            m_ended = true;
        } else if (!feed(error)) {
            return nullptr;
        }
    }
    return m_pictures->shown();
}

bool GraphChain::sound(qint64 at, int count, uchar *out, QString *error)
{
    if (m_sound)
        return m_sound->read(at, count, out, error);
    // Zero bytes are silence in both sample formats.
    std::memset(out, 0, size_t(count) * m_format.bytesPerSample());
    return true;
}

} // namespace Media
