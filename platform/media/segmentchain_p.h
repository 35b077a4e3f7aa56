#pragma once

// Inside the frame server only: this header sees FFmpeg's types.

#include "media/serversource_p.h"

extern "C" {
#include <libavfilter/avfilter.h>
}

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include <deque>
#include <memory>
#include <utility>

namespace Media {

// A picture the server hands out: shared, because a still repeats one frame for as long as it plays.
using SharedFrame = std::shared_ptr<const AVFrame>;
SharedFrame share(Av::Frame frame);

// What the segment chains make: the output's frame and sound, in the formats the server was opened with.
struct ChainFormat
{
    int width = 0;
    int height = 0;
    double frameRate = 25.0;
    double displayAspect = 0.0; // of the frame; 0 for square pixels
    AVPixelFormat pixels = AV_PIX_FMT_YUV420P;
    int sampleRate = 48000;
    int channels = 2;
    AVSampleFormat samples = AV_SAMPLE_FMT_S16;
    bool video = true;
    bool audio = true;
    int bytesPerSample() const { return av_get_bytes_per_sample(samples) * channels; }
};

// A libavfilter graph with named inputs ("[in0]" ...) and one output ("[out]"), made from filter text.
class FilterGraph
{
public:
    struct FreeGraph
    {
        void operator()(AVFilterGraph *graph) const { avfilter_graph_free(&graph); }
    };

    // The buffer source of a picture input, stamped in microseconds.
    static QByteArray pictureInput(int width, int height, int format, AVRational sampleAspect);
    // The buffer source of a sound input, stamped in its own samples.
    static QByteArray soundInput(const AVCodecContext &decoder);

    // Null, with the reason, when the text does not make a graph over the inputs.
    static std::unique_ptr<FilterGraph> make(bool picture, const QList<QByteArray> &inputs, const QString &text,
                                             QString *error);

    // Gives input n a frame; null ends that input.
    bool push(int input, AVFrame *frame);
    // The next output frame: 0, AVERROR(EAGAIN) when it needs input, AVERROR_EOF at its end.
    int pull(AVFrame *frame);
    // The input that the graph has asked for most often since its last frame.
    int hungriest() const;
    AVRational outputTimeBase() const;

private:
    FilterGraph() = default;
    std::unique_ptr<AVFilterGraph, FreeGraph> m_graph;
    QList<AVFilterContext *> m_inputs;
    AVFilterContext *m_output = nullptr;
};

// The filtered pictures not yet shown and the one shown now: the latest at or before the time asked for. A picture
// a quarter of an output picture early counts as on time, as stamps are rounded.
class ShownPictures
{
public:
    explicit ShownPictures(double frameRate) : m_early(0.25 / frameRate) {}
    void add(double seconds, SharedFrame frame) { m_waiting.emplace_back(seconds, std::move(frame)); }
    // Moves on to the picture shown at the second; true when a later one is known, which makes the choice final.
    bool advance(double seconds);
    const SharedFrame &shown() const { return m_shown; }

private:
    double m_early;
    SharedFrame m_shown;
    std::deque<std::pair<double, SharedFrame>> m_waiting;
};

// How fast sound with these steps plays: the product of their speed steps, 1 for none.
double speedOf(const QList<SoundStep> &steps);
// How fast a segment plays, both its streams.
double speedOf(const Segment &segment);
// Seconds that the segment lasts on the timeline: its length in the source, changed by its speed.
double timelineLength(const Segment &segment);

// A picture graph that applies the source's own filters (a DVD title's deinterlacing), then the steps, in their
// order, to pictures like the first one, then fits the result into the output frame by the zoom. Pictures that the
// steps lay over the frame enter as inputs after the first and are given to the graph here. Null, with the reason,
// when the steps do not make a graph.
std::unique_ptr<FilterGraph> pictureGraph(const AVFrame &first, AVRational sampleAspect,
                                          const QStringList &sourceFilters, const QList<PictureStep> &steps, Zoom zoom,
                                          const QString &sourcePath, const ChainFormat &format, QString *error);

// Turns one decoded picture stream into output pictures through a graph that the picture steps and the fit to the
// frame make. Stamps are seconds of the segment on the timeline, from its start.
class PictureChain
{
public:
    PictureChain(ServerSource &source, const Segment &segment, const ChainFormat &format);
    // The output picture shown at the segment's second, which must not go back; null on a failure.
    SharedFrame at(double seconds, QString *error);

private:
    bool pullOne(QString *error);
    bool makeGraph(const AVFrame &first, QString *error);

    ServerSource &m_source;
    const Segment &m_segment;
    ChainFormat m_format;
    std::unique_ptr<FilterGraph> m_graph;
    ShownPictures m_pictures;
    bool m_inputDone = false; // the graph has had every picture of the segment
    bool m_ended = false;
};

// What a sound chain plays from its source: where the segment starts in it, how fast, for how long on the timeline,
// with which steps, and whether the source starts again at its end.
struct SoundPlan
{
    double start = 0.0;
    double speed = 1.0;
    double length = 0.0; // 0: to the source's end
    QList<SoundStep> steps;
    bool loop = false;
    QMap<QString, QString> discOptions; // of a DVD title, whose sync, fold-down and volume come first
    static SoundPlan of(const Segment &segment);
};

// Turns one decoded sound stream into output samples placed by their stamps: a gap before or between them is
// silence, an overlap is cut, and after the stream's end comes silence.
class SoundChain
{
public:
    SoundChain(ServerSource &source, SoundPlan plan, const ChainFormat &format, qint64 firstSample);
    // Writes count samples of the segment from its sample at, which must not go back; false on a failure.
    bool read(qint64 at, int count, uchar *out, QString *error);

private:
    bool fill(qint64 until, QString *error);
    bool feed(QString *error);
    void place(const AVFrame &frame);

    ServerSource &m_source;
    SoundPlan m_plan;
    ChainFormat m_format;
    std::unique_ptr<FilterGraph> m_graph;
    QByteArray m_waiting;      // samples from m_waitingAt on
    qint64 m_waitingAt = 0;    // of the segment, in output samples
    double m_loopOffset = 0.0; // source seconds of the loops played before this one
    double m_playedEnd = 0.0;  // source seconds, loops included, where the last decoded sound ends
    bool m_inputDone = false;
    bool m_ended = false;
};

// A sound file played in place of other sound, from its start, with the steps of what it replaces. Its source is
// not one of the timeline's and is not counted among them.
class AddedSound
{
public:
    static std::unique_ptr<AddedSound> open(const AddedAudio &added, SoundPlan plan, const ChainFormat &format,
                                            double from, QString *error);
    bool read(qint64 at, int count, uchar *out, QString *error) { return m_chain->read(at, count, out, error); }

private:
    AddedSound() = default;
    ServerCounters m_counters;
    std::unique_ptr<ServerSource> m_source;
    std::unique_ptr<SoundChain> m_chain;
};

// The sound steps of the whole output over the sound the segments give: blocks go in as the timeline gives them and
// as many samples come out, later where a step looks ahead.
class OutputSound
{
public:
    static std::unique_ptr<OutputSound> make(const QList<SoundStep> &steps, double length, const ChainFormat &format,
                                             QString *error);
    bool push(const uchar *data, int count, qint64 at, QString *error);
    // No more sound comes: what the steps still hold comes out.
    bool finish(QString *error);
    qint64 ready() const { return m_ready.size() / m_format.bytesPerSample(); }
    // Takes up to count samples of what is ready; the number taken.
    int take(uchar *out, int count);

private:
    OutputSound() = default;
    void drain();

    ChainFormat m_format;
    std::unique_ptr<FilterGraph> m_graph;
    QByteArray m_ready;
};

// One segment while it plays: its open source and the chains of the streams the output takes.
class SegmentChain
{
public:
    // Opens the source and goes to the segment's second from; null, with the reason, on a failure.
    static std::unique_ptr<SegmentChain> open(const Segment &segment, const ChainFormat &format, double from,
                                              ServerCounters &counters, QString *error);

    // Black when the segment has no picture.
    SharedFrame picture(double seconds, QString *error);
    // Silence when it has no sound.
    bool sound(qint64 at, int count, uchar *out, QString *error);

private:
    SegmentChain() = default;
    Segment m_segment;
    ChainFormat m_format;
    std::unique_ptr<ServerSource> m_source;
    std::unique_ptr<PictureChain> m_picture;
    std::unique_ptr<SoundChain> m_sound;
    std::unique_ptr<AddedSound> m_added;
    SharedFrame m_black;
};

// A picture of the output's size and format that shows nothing.
SharedFrame blackFrame(const ChainFormat &format);

// ---- The whole timeline's sound, settled before anything plays

// A speed of the whole output is a speed of each of its parts, so that both streams and the transitions keep step:
// its speed steps move from the whole output's sound to the end of every segment's, and the transitions shorten by
// the same factor. The steps moved, for a sound that plays in place of the whole output's.
QList<SoundStep> spreadOutputSpeed(Timeline &timeline);

// Gives every normalize step the peak of the sound that reaches it: a segment's over its stretch, the whole output's
// over the whole, each through the steps before it and in the output's rate and channels. Each is a scan of that
// sound. False, with the reason and the failing segment (-1 for the whole output), when the sound cannot be read.
bool measurePeaks(Timeline &timeline, const ChainFormat &format, const QString &indexFolder, QString *error,
                  int *failed);

} // namespace Media

namespace Media {

// A stereoscopic graph played as one filter graph over its sources, which all play from their starts in step. Its
// sound is that of the first source.
class GraphChain
{
public:
    // The size of the graph's output picture, from its operations and the sizes of its sources; empty on a failure,
    // with the failing node's line.
    static QSize outputSize(const Timeline &timeline, ServerCounters &counters, QString *error, int *line);
    static std::unique_ptr<GraphChain> open(const Timeline &timeline, const ChainFormat &format, double from,
                                            ServerCounters &counters, QString *error);

    SharedFrame picture(double seconds, QString *error);
    bool sound(qint64 at, int count, uchar *out, QString *error);

private:
    GraphChain() = default;
    bool feed(QString *error);
    QString text(const QList<QSize> &sourceSizes) const;

    Timeline m_timeline;
    ChainFormat m_format;
    QList<int> m_sources; // the segments the graph reads, in the order of its inputs
    std::vector<std::unique_ptr<ServerSource>> m_open;
    std::vector<bool> m_inputEnded;
    std::unique_ptr<FilterGraph> m_graph;
    std::unique_ptr<SoundChain> m_sound;
    std::unique_ptr<ShownPictures> m_pictures;
    bool m_ended = false;
};

} // namespace Media
