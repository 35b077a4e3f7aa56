/*
 * Builds a libavfilter graph from a text description, then feeds it and drains it frame by frame.
 * The argument texts of pictureInput and soundInput go into the input list that make takes, and
 * make hands out a graph once it is parsed and configured, so push, pull and command meet a
 * finished one. The filter contexts belong to the graph; the object keeps plain pointers to them
 * that end with m_graph.
 */
#include "media/filtergraph_p.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
}

namespace Media::Av {
namespace {

struct InOutFreer
{
    void operator()(AVFilterInOut *list) const { avfilter_inout_free(&list); }
};
using InOut = std::unique_ptr<AVFilterInOut, InOutFreer>;

bool failed(int code, QString *error)
{
    if (code >= 0)
        return false;
    if (error)
        *error = errorText(code);
    return true;
}

} // namespace

QByteArray FilterGraph::pictureInput(int width, int height, AVPixelFormat format, int timeBase)
{
    return QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=1/%4:pixel_aspect=1/1")
        .arg(width)
        .arg(height)
        .arg(int(format))
        .arg(timeBase)
        .toLatin1();
}

QByteArray FilterGraph::soundInput(int sampleRate, int channels, AVSampleFormat format)
{
    // The buffer wants the layout by name: 2 channels at 48000 give
    // "channel_layout=stereo:time_base=1/48000". With that time base a frame's pts counts samples.
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    char name[64] = {};
    av_channel_layout_describe(&layout, name, sizeof name);
    av_channel_layout_uninit(&layout);
    return QStringLiteral("sample_rate=%1:sample_fmt=%2:channel_layout=%3:time_base=1/%1")
        .arg(sampleRate)
        .arg(QLatin1String(av_get_sample_fmt_name(format)))
        .arg(QLatin1String(name))
        .toLatin1();
}

std::unique_ptr<FilterGraph> FilterGraph::make(const QByteArray &description, const QList<Input> &inputs, bool audio,
                                               QString *error)
{
    std::unique_ptr<FilterGraph> graph(new FilterGraph);
    graph->m_graph.reset(avfilter_graph_alloc());
    if (!graph->m_graph) {
        failed(AVERROR(ENOMEM), error);
        return nullptr;
    }
    // One thread per graph: the server runs a few graphs at once and the engine encodes beside them.
    graph->m_graph->nb_threads = 1;
    AVFilterInOut *outputs = nullptr;
    // Runs backwards because each link goes in front of the list and each buffer in front of
    // m_inputs. Both end up in the caller's order, so push(0, ...) reaches inputs[0].
    for (qsizetype at = inputs.size() - 1; at >= 0; --at) {
        const Input &input = inputs.at(at);
        AVFilterContext *buffer = nullptr;
        const char *kind = audio ? "abuffer" : "buffer";
        if (failed(avfilter_graph_create_filter(&buffer, avfilter_get_by_name(kind), input.label.constData(),
                                                input.arguments.constData(), nullptr, graph->m_graph.get()),
                   error)) {
            // No InOut owns the list yet, so the links made so far are freed by hand.
            avfilter_inout_free(&outputs);
            return nullptr;
        }
        graph->m_inputs.prepend(buffer);
        AVFilterInOut *link = avfilter_inout_alloc();
        *link = {av_strdup(input.label.constData()), buffer, 0, outputs};
        outputs = link;
    }
    InOut openOutputs(outputs);
    const char *sinkKind = audio ? "abuffersink" : "buffersink";
    if (failed(avfilter_graph_create_filter(&graph->m_output, avfilter_get_by_name(sinkKind), "out", nullptr, nullptr,
                                            graph->m_graph.get()),
               error))
        return nullptr;
    InOut openInputs(avfilter_inout_alloc());
    *openInputs = {av_strdup("out"), graph->m_output, 0, nullptr};
    // The parser takes over both lists and leaves in the pointers whatever stayed unlinked. They
    // are therefore released from their owners first, and the rest is freed afterwards, whether
    // parsing worked or not.
    AVFilterInOut *in = openInputs.release();
    AVFilterInOut *out = openOutputs.release();
    const int parsed = avfilter_graph_parse_ptr(graph->m_graph.get(), description.constData(), &in, &out, nullptr);
    avfilter_inout_free(&in);
    avfilter_inout_free(&out);
    if (failed(parsed, error) || failed(avfilter_graph_config(graph->m_graph.get(), nullptr), error))
        return nullptr;
    return graph;
}

bool FilterGraph::push(int input, const AVFrame *frame)
{
    if (input < 0 || input >= m_inputs.size())
        return false;
    return av_buffersrc_write_frame(m_inputs.at(input), frame) >= 0;
}

Frame FilterGraph::pull()
{
    Frame frame(av_frame_alloc());
    // Any negative code gives null, so the end of the stream looks the same as a graph that wants
    // more input.
    return av_buffersink_get_frame(m_output, frame.get()) >= 0 ? std::move(frame) : nullptr;
}

bool FilterGraph::command(const char *target, const char *name, const QByteArray &value)
{
    return avfilter_graph_send_command(m_graph.get(), target, name, value.constData(), nullptr, 0, 0) >= 0;
}

} // namespace Media::Av
