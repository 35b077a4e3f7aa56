#pragma once

#include "media/timeline.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>

// Turns a timeline into pictures and sound, in order, with libavfilter. It serves the engine (through a pipe) and
// the player alike.
//
// Contract:
// - Pictures come at the output rate, each exactly 1 / rate after the last; sound comes as blocks of interleaved
//   samples in the output format. Both streams cover the same length: every segment's sound is cut or padded with
//   silence to its picture's length, so that sound stays in step over any number of unlike parts.
// - A segment without a picture gives black (in a picture output); one without sound, or with its sound switched
//   off, gives silence, unless an added audio file plays.
// - At most two sources are open at once: the playing one and, during a transition, the next. A still picture is
//   decoded and fitted to the frame once and then repeated without copying.
// - Everything is pulled: nothing is decoded ahead of the caller but what one filter graph holds. No filter graph
//   spans more than the two segments of a transition, so memory does not grow with the number of segments.
// - One caller thread at a time; the two read functions may be called alternately from that thread in any order.
namespace Media {

class ServerEngine;

// Why serving failed, naming what failed: the script line that made the segment, its source file, or both.
struct ServerError
{
    QString message;
    QString file;        // the source that failed, or the script for a timeline that is wrong as a whole
    int line = 0;        // the script line of the segment or node that failed; 0 when none
    QString script = {}; // the script the timeline was read from, when it names a line of it
    bool isEmpty() const { return message.isEmpty(); }
    // "script.avs:12: /films/a.mkv: cannot be opened" and its shorter forms.
    QString text() const;
};

enum class PixelFormat { Yuv420p, Rgb32 }; // the engine's pipe, the player's widget
enum class SampleFormat { S16, Float };    // interleaved either way

// One picture. It shares its buffer with the server (a repeated still shares it with the pictures before it); keep
// it as long as needed, but do not write to it.
struct VideoFrame
{
    qint64 index = 0;     // from 0 at the timeline's start, also after a seek
    double seconds = 0.0; // index / rate
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Yuv420p;
    std::array<const uchar *, 4> planes{};
    std::array<int, 4> strides{};
    std::shared_ptr<const void> buffer; // keeps the planes alive
};

struct AudioBlock
{
    qint64 firstSample = 0; // counted from the timeline's start
    int samples = 0;        // per channel
    int channels = 0;
    SampleFormat format = SampleFormat::S16;
    QByteArray data; // samples * channels values
};

class FrameServer
{
public:
    struct Options
    {
        PixelFormat pixels = PixelFormat::Yuv420p;
        SampleFormat samples = SampleFormat::S16;
        bool video = true; // false: no pictures are made at all (a sound-only consumer)
        bool audio = true;
        // Where the sources' indexes are (Media::SourceIndex): a source played to its end takes its length from its
        // index when it has one, and is probed otherwise. Empty: every such source is probed.
        QString indexFolder;
    };

    // Resolves what the timeline leaves open (lengths of sources played to their end, a format of 0, transitions
    // longer than what is left), opening each source only as far as its length and format need, through its index
    // when there is one. Null, with the error, when a source is missing or unreadable or the timeline is wrong.
    static std::unique_ptr<FrameServer> open(const Timeline &timeline, const Options &options, ServerError *error);
    ~FrameServer();
    FrameServer(const FrameServer &) = delete;
    FrameServer &operator=(const FrameServer &) = delete;

    // The format with every 0 resolved; audioOnly set when there is no picture to give.
    const OutputFormat &format() const;
    // Pictures come unless the output is sound only; sound comes whenever the options ask for it, silent where no
    // part sounds, so that an output that needs both streams has them.
    bool hasVideo() const;
    bool hasAudio() const;
    // Seconds of the whole, transitions taken off.
    double duration() const;
    // Where each segment starts on the timeline, in seconds: for the player's position and for tests.
    QList<double> segmentStarts() const;

    // The next picture; false at the end, or on a failure that error() then names.
    bool readVideo(VideoFrame &frame);
    // The next block of at most maxSamples per channel; false at the end or on a failure.
    bool readAudio(AudioBlock &block, int maxSamples = 1024);
    // Both streams go on from the first picture at or after seconds, and from the sample at seconds. Seeking closes
    // and opens sources as needed; it is exact to the picture.
    bool seek(double seconds);

    const ServerError &error() const;

    // How many sources are open now; never more than two. For tests of that promise.
    int openSourceCount() const;
    // How many times a picture source has been decoded since the server opened. For tests of the promise that a
    // still is decoded once however long it plays.
    int pictureDecodeCount() const;

private:
    explicit FrameServer(std::unique_ptr<ServerEngine> engine);
    std::unique_ptr<ServerEngine> m_engine;
};

} // namespace Media
