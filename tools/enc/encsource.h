#pragma once

#include <QList>
#include <QString>

#include <optional>

// What FFmpeg reports of a source before it converts it: streams, picture size, rate and length.
namespace Enc {

struct Stream
{
    enum class Type { Video, Audio, Subtitle, Other };
    int index = 0; // in the container
    Type type = Type::Other;
    bool coverArt = false;
    friend bool operator==(const Stream &, const Stream &) = default;
};

struct SourceFacts
{
    double duration = 0.0; // seconds; 0 when unknown
    bool durationEstimated = false;
    int width = 0; // of the first video stream that is no cover art
    int height = 0;
    double frameRate = 0.0;
    int sampleRate = 0;
    QList<Stream> streams;

    bool hasVideo() const;
    bool hasAudio() const;
    // The container index of the first stream of that type, cover art left out; -1 when there is none.
    int first(Stream::Type type) const;
    const Stream *stream(int index) const;
};

// Reads FFmpeg's report of one input, the lines of its "Input #0" section.
SourceFacts readInputReport(const QString &report);

// The seconds of an "hh:mm:ss.ff" time, or -1 when the text is none.
double clockSeconds(const QString &text);

// Asks FFmpeg about a local file. Null, with FFmpeg's reason in error, when it cannot read it.
std::optional<SourceFacts> probe(const QString &path, const QString &format, QString *error);

} // namespace Enc
