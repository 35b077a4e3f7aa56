#include "media/discoptions.h"

#include <cmath>
#include <iterator>

namespace Media::DiscOption {
namespace {

// "deinterlace_ifo": how the interlaced picture of a DVD is made whole, keeping the frame size.
constexpr const char *deinterlaceFilters[] = {
    "",                                       // 0: as it is
    "field=type=top,scale=iw:ih*2",           // 1: the odd field
    "field=type=bottom,scale=iw:ih*2",        // 2: the even field
    "yadif=mode=send_frame:deint=interlaced", // 3: interpolate frames marked interlaced
};

// Film on an NTSC disc: 24 pictures a second spread over 30 by repeated fields. "force_24hz" takes every title
// for film and restores its 4 frames of 5; "detect_24hz" restores them only where fields repeat.
constexpr const char *forced24HzFilter = "fieldmatch,decimate";
constexpr const char *detected24HzFilter = "pullup";
constexpr double ntscFrameRate = 30000.0 / 1001.0;

// "av_synch": the sound follows the pictures' clock, stretched, squeezed or padded where the disc's stamps jump.
constexpr const char *audioVideoSyncFilter = "aresample=async=1000";
// "dolby": surround sound folded into two channels that a surround decoder can unfold again.
constexpr const char *dolbyDownmixFilter = "aresample=matrix_encoding=dolby,aformat=channel_layouts=stereo";

QString valueOf(const Options &options, const char *key)
{
    const QLatin1StringView name(key);
    for (auto option = options.cbegin(); option != options.cend(); ++option) {
        if (option.key().compare(name, Qt::CaseInsensitive) == 0)
            return option.value();
    }
    return {};
}

bool isOn(const Options &options, const char *key)
{
    return valueOf(options, key) == QLatin1String("1");
}

std::optional<int> number(const Options &options, const char *key)
{
    bool ok = false;
    const int value = valueOf(options, key).toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

const char *filmFilter(const Options &options, double frameRate)
{
    if (std::abs(frameRate - ntscFrameRate) >= 0.05)
        return nullptr;
    if (isOn(options, Force24Hz))
        return forced24HzFilter;
    if (isOn(options, Detect24Hz))
        return detected24HzFilter;
    return nullptr;
}

} // namespace

int title(const Options &options)
{
    return std::max(1, number(options, Title).value_or(1));
}

int angle(const Options &options)
{
    return std::max(1, number(options, Angle).value_or(1));
}

std::optional<int> audioTrack(const Options &options)
{
    return number(options, AudioTrack);
}

std::optional<int> subtitle(const Options &options)
{
    return number(options, Subtitle);
}

SubtitleStyle subtitleStyle(const Options &options)
{
    SubtitleStyle style;
    style.fontColour = number(options, SubtitleFontColour).value_or(discColour);
    style.borderColour = number(options, SubtitleBorderColour).value_or(discColour);
    style.transparency = number(options, SubtitleTransparency).value_or(0);
    return style;
}

QStringList pictureFilters(const Options &options, double frameRate)
{
    QStringList filters;
    if (const char *film = filmFilter(options, frameRate))
        filters << QString::fromLatin1(film);
    const int deinterlace = number(options, Deinterlace).value_or(0);
    if (deinterlace > 0 && deinterlace < int(std::size(deinterlaceFilters)))
        filters << QString::fromLatin1(deinterlaceFilters[deinterlace]);
    return filters;
}

bool restoresFilm(const Options &options, double frameRate)
{
    return filmFilter(options, frameRate) != nullptr;
}

QStringList soundFilters(const Options &options, int sourceChannels, int outputChannels)
{
    QStringList filters;
    if (isOn(options, AudioVideoSync))
        filters << QString::fromLatin1(audioVideoSyncFilter);
    if (isOn(options, Dolby) && sourceChannels > 2 && outputChannels == 2)
        filters << QString::fromLatin1(dolbyDownmixFilter);
    const QString gain = valueOf(options, Volume);
    if (!gain.isEmpty() && gain.toDouble() != unchangedVolume)
        filters << QStringLiteral("volume=%1,alimiter=limit=1:level=false").arg(gain.toDouble() / unchangedVolume);
    return filters;
}

std::optional<int> sampleRate(const Options &options)
{
    const QString down = valueOf(options, Downsampling);
    if (down == QLatin1String("0") || down == QLatin1String("1"))
        return downsampledRate;
    return std::nullopt;
}

} // namespace Media::DiscOption
