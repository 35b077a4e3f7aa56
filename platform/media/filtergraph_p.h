#pragma once

// Inside this folder only: a libavfilter graph with named buffer inputs and one buffer sink, for chains that are
// made once and fed frame by frame.

#include "media/avhandles.h"

extern "C" {
#include <libavfilter/avfilter.h>
}

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace Media::Av {

struct GraphFreer
{
    void operator()(AVFilterGraph *graph) const { avfilter_graph_free(&graph); }
};

class FilterGraph
{
public:
    // One input of the graph: its label in the description and the buffer's arguments ("video_size=...").
    struct Input
    {
        QByteArray label;
        QByteArray arguments;
    };

    // Buffer arguments of a picture or a sound of that format, in the time base 1/timeBase.
    static QByteArray pictureInput(int width, int height, AVPixelFormat format, int timeBase = 25);
    static QByteArray soundInput(int sampleRate, int channels, AVSampleFormat format);

    // The description's open outputs are named by the inputs' labels and its one open input is "out". Sound when
    // audio is set, else pictures. Null, with FFmpeg's reason, when the description does not build.
    static std::unique_ptr<FilterGraph> make(const QByteArray &description, const QList<Input> &inputs, bool audio,
                                             QString *error);

    // Hands a frame to an input (by its place in the inputs); the graph takes its own reference.
    bool push(int input, const AVFrame *frame);
    // The next frame that the graph gives, or null when it wants more input.
    Frame pull();
    // Sets a value of the filter named "name@instance" (or of every filter of that name) at once.
    bool command(const char *target, const char *name, const QByteArray &value);

private:
    FilterGraph() = default;
    std::unique_ptr<AVFilterGraph, GraphFreer> m_graph;
    QList<AVFilterContext *> m_inputs;
    AVFilterContext *m_output = nullptr;
};

} // namespace Media::Av
