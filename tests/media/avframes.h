#pragma once

// Pictures and sounds as FFmpeg frames for tests of filter chains: made by lavfi sources, run through a chain, and
// read back as images or samples.

#include "media/filtergraph_p.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <QImage>
#include <QTest>

#include <vector>

namespace Test {

// The first frame of a source graph such as "color=red:s=64x48,format=yuv420p".
inline Media::Av::Frame frameOf(const QByteArray &source, bool audio = false)
{
    QString error;
    auto graph = Media::Av::FilterGraph::make(source, {}, audio, &error);
    if (!graph)
        qFatal("%s: %s", source.constData(), qPrintable(error));
    return graph->pull();
}

// All that the chain gives for the frames, flushed at their end.
inline std::vector<Media::Av::Frame> filtered(const QByteArray &chain, const std::vector<const AVFrame *> &frames,
                                              QString *error)
{
    const AVFrame *first = frames.front();
    const bool audio = first->nb_samples > 0;
    const QByteArray input =
        audio ? Media::Av::FilterGraph::soundInput(first->sample_rate, first->ch_layout.nb_channels,
                                                   AVSampleFormat(first->format))
              : Media::Av::FilterGraph::pictureInput(first->width, first->height, AVPixelFormat(first->format));
    auto graph = Media::Av::FilterGraph::make(chain, {{"in", input}}, audio, error);
    std::vector<Media::Av::Frame> out;
    if (!graph)
        return out;
    const auto drain = [&] {
        while (auto frame = graph->pull())
            out.push_back(std::move(frame));
    };
    for (const AVFrame *frame : frames) {
        graph->push(0, frame);
        drain();
    }
    graph->push(0, nullptr);
    drain();
    return out;
}

inline QImage imageOf(const AVFrame *frame)
{
    QString error;
    const auto rgb = filtered("format=rgb24", {frame}, &error);
    if (rgb.empty())
        qFatal("No picture: %s", qPrintable(error));
    const AVFrame *picture = rgb.front().get();
    QImage image(picture->width, picture->height, QImage::Format_RGB888);
    for (int row = 0; row < picture->height; ++row)
        memcpy(image.scanLine(row), picture->data[0] + qsizetype(picture->linesize[0]) * row,
               size_t(picture->width) * 3);
    return image;
}

inline bool near(const QColor &found, const QColor &wanted, int tolerance = 60)
{
    return qAbs(found.red() - wanted.red()) + qAbs(found.green() - wanted.green()) + qAbs(found.blue() - wanted.blue())
           < tolerance;
}

} // namespace Test
