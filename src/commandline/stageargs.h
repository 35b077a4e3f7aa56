#pragma once

#include "items/oxmglobal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rules of a conversion stage's argument list, over plain values: thread counts, the log copy of a list, the
// 3-D substitutions, the GPU encoder names and the start and length of joined parts.
namespace StageArgs {

inline constexpr QLatin1StringView NoAudio{"-an"};
inline constexpr QLatin1StringView Input{"-i"};
inline constexpr QLatin1StringView SequenceInput{"-ifo"};
inline constexpr QLatin1StringView Map{"-map"};
inline constexpr QLatin1StringView VideoCodec{"-vcodec"};
inline constexpr QLatin1StringView Level{"-level"};
inline constexpr QLatin1StringView Start{"-ss"};
inline constexpr QLatin1StringView Length{"-t"};
inline constexpr QLatin1StringView Format{"-f"};
inline constexpr QLatin1StringView FrameRate{"-r"};
inline constexpr QLatin1StringView PassLogFile{"-passlogfile"};
inline constexpr QLatin1StringView Threads{"-threads"};
inline constexpr QLatin1StringView Overwrite{"-y"};
inline constexpr QLatin1StringView Quiet{"-@"};
inline constexpr QLatin1StringView NoVideo{"-vn"};
inline constexpr QLatin1StringView FadeIn{"-fadein"};
inline constexpr QLatin1StringView FadeOut{"-fadeout"};
inline constexpr QLatin1StringView VideoHook{"-vhook"};

inline constexpr QLatin1StringView SoftwareH264{"h264"};
inline constexpr QLatin1StringView CudaH264{"cuh264"};
inline constexpr QLatin1StringView AtiH264{"atih264"};

// Decoders that change the input options.
inline constexpr QLatin1StringView QuickTimeDecoder{"qt"};
inline constexpr QLatin1StringView DvrMsDecoder{"dvr-ms"};
inline constexpr QLatin1StringView DirectShowDecoder{"DS"};
inline constexpr QLatin1StringView QuickTimeFormat{"qt"};
inline constexpr QLatin1StringView AsfFormat{"asf"};
// Put in front of a source path read through the "DS" decoder: D, S, a colon and two backslashes.
inline constexpr QLatin1StringView DirectShowPrefix{"DS:\\\\"};

// Kinds whose children the engine plays one after another: joined videos, joined audio and clip roots.
constexpr bool joinsParts(int kind)
{
    return kind == ItemDefines::JointVideo || kind == ItemDefines::JointAudio || kind == ItemDefines::Clip;
}

// The engine's decode thread count for the host's budget: half of it, at least 1.
int decodeThreads(int budget);

// Puts the software H.264 encoder after every "-vcodec" that names a GPU encoder, plain or quoted.
void useSoftwareEncoder(QStringList &args);

// The copy of a list for the task log: every element that begins neither with "-" nor with a double quote is
// quoted (an empty one too); for a 3-D run the 3-D script stands after every "-i" and the "-map" pairs are gone.
QStringList logCopy(const QStringList &args, bool threeD, const QString &script);

// The command line as the log shows it: the quoted engine path, then the log copy, separated by blanks.
QString commandLine(const QString &engine, const QStringList &logArgs);

// The 3-D run's own list: the 3-D script after every "-i", no "-map" pairs, and never a GPU encoder.
void substitute3D(QStringList &args, const QString &script);

// Seconds with two decimals, or a whole number when the milliseconds make whole seconds: the start before a script.
QString scriptStartText(qint64 ms);

// The start and length options in front of a script, which plays the task's own start itself: "-ss" carries the
// profile's start (in seconds or as a clock time; an invalid value when the profile has none) and goes when that
// start is 0; "-t" stays.
void keepProfileStart(QStringList &times, const QVariant &profileStart);

// The frame rate that the ATI encoder takes nearest to the rate, the lower one at a tie.
double atiFrameRate(double rate);

// One part of a joined input: where it starts in its source and how long it plays, in milliseconds. part is the
// caller's index of the part.
struct Segment
{
    int part = 0;
    qint64 start = 0;
    qint64 length = 0;
    bool operator==(const Segment &) const = default;
};

// Skips the offset from the front of the parts, then cuts them to the limit (0: no limit); parts left with nothing
// to play go.
void cutSegments(QList<Segment> &segments, qint64 offset, qint64 limit);

// Seconds with three decimals, the times of joined parts.
QString partSeconds(qint64 ms);

} // namespace StageArgs
