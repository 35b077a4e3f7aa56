#pragma once

#include "enc/encjob.h"

#include "media/location.h"
#include "media/record.h"
#include "media/timeline.h"

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// What is known of a source before it is converted: streams, picture size, rate and length, and where its data
// comes from.
namespace Enc {

struct Stream
{
    enum class Type { Video, Audio, Subtitle, Other };
    // The loader's number: a file's container index; on a DVD the picture is 0 and the audio tracks and the
    // subtitles each count from 1, whatever order the demultiplexer finds them in.
    int index = 0;
    Type type = Type::Other;
    QString specifier = {}; // how FFmpeg picks it out of its input, such as "i:0x80"; empty: by the index
    int channels = 0;       // of a sound stream, 0 when unknown
    int id = -1;            // the number a disc's data gives it, such as 0x20; -1 when none
    QString language = {};  // ISO 639-2, such as "eng"; empty when unknown
    friend bool operator==(const Stream &, const Stream &) = default;
};

struct SourceFacts
{
    double duration = 0.0;          // seconds; 0 when unknown
    bool durationEstimated = false; // guessed from the bit rate, so a source may end well before it
    int width = 0;                  // of the first video stream
    int height = 0;
    double frameRate = 0.0;
    int rotation = 0; // clockwise degrees that the container's mark turns the stored picture by
    int sampleRate = 0;
    QList<Stream> streams;
    // A disc title or track, whose data enc reads and feeds to FFmpeg through a pipe.
    std::optional<Media::Location> disc;
    QString feedFormat; // FFmpeg's demultiplexer for the fed data
    // Where the pictures of the DVD subtitle to burn in stand in the source picture, read only when "-sub_pos" asks
    // for another place; empty when they show nothing in the stretch converted.
    std::optional<QRect> subtitleArea;
    // A frame-serving script, whose timeline the runner serves to FFmpeg through a pipe.
    std::optional<Media::Timeline> script;
    // The display aspect that the script's output takes, when its timeline sets one; 0: square pixels.
    double displayAspect = 0.0;

    bool hasVideo() const;
    bool hasAudio() const;
    // The container index of the first stream of that type; -1 when there is none.
    int first(Stream::Type type) const;
    const Stream *stream(int index, Stream::Type type) const;
    // The one stream that "-map 0:N" picks. A disc numbers its subtitles apart from its picture and sound, so the
    // picture or a sound track goes before a subtitle of the same number.
    const Stream *mapped(int index) const;
    // The stream as an FFmpeg stream specifier of that input, such as "0:3" or "0:i:0x80".
    static QString selector(const Stream &stream, int input = 0);
};

// The facts of a loader's record: a file's, or a disc title's when disc is set, whose streams are found by the
// numbers the disc gives them.
SourceFacts sourceFacts(const Media::Record &record, bool disc = false);

// The DVD subtitle that "-subtitle" chooses, counted from 0 in the loader's order; null for none.
const Stream *chosenSubtitle(const Input &input, const SourceFacts &facts);

// Whether the input is a frame-serving script: by its suffix alone (".avs", any case).
bool isScript(const Input &input);

// Reads what the plan needs of one input of the job. A plain file takes its facts from its index in indexFolder when
// that is current, and is probed otherwise; a script's sources played to their end take their lengths from their
// indexes before they are probed. Anything but an indexed file is read by the media reader (encmedia.h), which this
// loads. Null, with the reason in error, when the input cannot be read.
std::optional<SourceFacts> readSource(const Input &input, const Job &job, const QString &indexFolder, QString *error);

// The seconds of an "hh:mm:ss.ff" time, or -1 when the text is none.
double clockSeconds(const QString &text);

} // namespace Enc
