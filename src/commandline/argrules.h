#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Rules over the engine's argument lists, as values. An option is an element beginning with "-" and its value is the
// element after it; options are found by comparing whole elements, with case. No rule reads or writes past the end
// of a list: an option that ends the list has the empty text for its value.
namespace ArgRules {

// The value after the first such option; nothing when the list lacks the option.
std::optional<QString> valueOf(const QStringList &args, QStringView option);
// Removes the first such option and the element after it, when there is one. False when the list lacks the option.
bool removeOption(QStringList &args, QStringView option);
inline bool removeOption(QStringList &args, QLatin1StringView option)
{
    return removeOption(args, QStringView(QString(option)));
}
// Gives the first such option this value (appended when the option ends the list), or appends the pair.
void setOption(QStringList &args, QStringView option, const QString &value);

// --- Numbers as the engine reads them ---
// The shortest decimal form with at most six significant digits: 25, 29.97, 23.976.
QString rateText(double value);
// A frame rate's text read as a number: only what stands before a first "f" counts ("25fps"); 0 when unreadable.
double leadingNumber(const QString &text);
// The "-aq" value of variable-rate audio of quality level 0 to 9 for a codec; nothing for another codec or level.
std::optional<QString> audioQualityValue(const QString &codec, int level);
// The "-bt" of a still-picture output at a frame rate: 200 / rate kilobits, two decimals ("8.00k").
QString pictureBitrate(double framesPerSecond);

// --- x264 profile ---
// Takes the "-x264_profile" pair out and brings "-coder", "-bf" and "-flags2" into line with the named profile
// ("baseline", "main" or "high"); any other name only loses the pair, a list without it stays as it is.
void applyX264Profile(QStringList &args);
void applyX264Baseline(QStringList &args);
void applyX264Main(QStringList &args);
void applyX264High(QStringList &args);

// --- Final order of a stage's list ---
struct FrameRateFacts
{
    std::function<double()> outputRate; // the task's output frame rate, asked only for MPEG-1 and MPEG-2
    bool shutter3D = false;             // shutter 3D output shows twice the frames
    std::optional<QString> sourceRate;  // the "frame_rate" of the first video stream; none without one
};
// Gives a "-vcodec" without any "-r" a frame rate right after the codec name: the output rate for MPEG-1 and
// MPEG-2 (at least 20, doubled for shutter output), 25 for another codec whose source rate is outside 10 to 100.
void addCodecFrameRate(QStringList &args, const FrameRateFacts &facts);
// With "-an" in the list, removes the first of each audio option, with its value unless another option follows.
void dropAudioOptions(QStringList &args);
// Moves "-target" and the "-r" pair just after the value of the last "-i" (or else of the last "-ifo").
void moveTargetAfterInput(QStringList &args);

} // namespace ArgRules
