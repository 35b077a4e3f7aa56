#pragma once

// Inside the frame server only: this header sees FFmpeg's types.

#include "media/avhandles.h"
#include "media/location.h"
#include "media/timeline.h"

#include <QString>

#include <deque>
#include <memory>
#include <optional>

namespace Media {

namespace Av {
class DiscInput;
}
class DiscSubtitles;

// Counts that the server keeps over all its sources, for the promises of its contract.
struct ServerCounters
{
    int openSources = 0;
    int pictureDecodes = 0;
};

// One open source of a segment: a file, a still picture or a DVD title, with the decoders of the streams that the
// segment plays. Times are seconds on the source's own clock, from its beginning, whatever the container stamps.
class ServerSource
{
public:
    enum class Stream { Video, Audio };

    // Opens the segment's location for the streams asked for; a stream that the source lacks is simply absent.
    // Null, with the reason, when the location cannot be read.
    static std::unique_ptr<ServerSource> open(const Segment &segment, bool video, bool audio, ServerCounters &counters,
                                              QString *error);
    ~ServerSource();
    ServerSource(const ServerSource &) = delete;
    ServerSource &operator=(const ServerSource &) = delete;

    // Seconds of the whole source; 0 when unknown.
    double duration() const { return m_duration; }
    const AVStream *stream(Stream which) const;
    const AVCodecContext *decoder(Stream which) const;

    // Goes on from the key frame at or before seconds; frames before it come first and the caller skips them.
    bool seek(double seconds);
    // The next decoded frame of the stream, null at its end or on a failure (error() then says which).
    Av::Frame next(Stream which);
    // The frame's time on the source's clock.
    double seconds(const AVFrame *frame, Stream which) const;
    const QString &error() const { return m_error; }

private:
    struct Decoding
    {
        int index = -1;
        Av::Codec codec;
        std::deque<Av::Frame> ready;
        bool ended = false;
    };

    explicit ServerSource(ServerCounters &counters);
    bool openFile(const QString &path, bool picture, QString *error);
    bool readDvdStreams(QString *error);
    std::optional<int> subtitleShift(QString *error) const;
    bool openDisc(double seconds, QString *error);
    bool chooseStreams(const Segment &segment, bool video, bool audio, QString *error);
    bool readPacket();
    void receive(Decoding &decoding);
    Decoding &decoding(Stream which) { return which == Stream::Video ? m_video : m_audio; }
    const Decoding &decoding(Stream which) const { return which == Stream::Video ? m_video : m_audio; }
    AVFormatContext *context() const;

    ServerCounters &m_counters;
    static constexpr int NoStreamId = -1;

    Segment m_segment;
    Location m_location;
    // A DVD title's sound track and subtitle chosen by its reader options, by the numbers the disc gives them.
    std::optional<int> m_audioId; // none: the segment's track; NoStreamId: no sound
    int m_subtitleId = NoStreamId;
    Av::Format m_file;
    std::unique_ptr<Av::DiscInput> m_disc;
    std::unique_ptr<DiscSubtitles> m_subtitles; // the title's chosen subtitle, drawn into its pictures
    double m_readSeconds = 0.0;                 // the latest picture time read from the data, for the subtitle
    double m_discStart = 0.0;                   // seconds of the title where the disc data begins
    double m_clockStart = 0.0;                  // stamp seconds of the source's beginning
    double m_duration = 0.0;
    bool m_picture = false;
    Decoding m_video;
    Decoding m_audio;
    QString m_error;
};

} // namespace Media
