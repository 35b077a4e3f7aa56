#include "media/discoptions.h"

#include <algorithm>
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

// "sub_font_color" and "sub_border_color" (0xBBGGRR, -1 as on the disc) paint the subtitle's bright pixels, its
// letters, and its dark ones, their border; a colour left as on the disc keeps its lightness. Empty when both stay
// as the disc has them.
QString subtitleColours(const Options &options)
{
    const SubtitleStyle style = subtitleStyle(options);
    const int font = style.fontColour;
    const int border = style.borderColour;
    if (font == discColour && border == discColour)
        return {};
    const auto component = [](int colour, int shift) {
        return colour == discColour ? QStringLiteral("val") : QString::number((colour >> shift) & 0xff);
    };
    QStringList channels;
    for (const auto &[name, shift] : {std::pair{"r", 0}, std::pair{"g", 8}, std::pair{"b", 16}})
        channels << QStringLiteral("%1='if(gte(val,128),%2,%3)'")
                        .arg(QLatin1String(name), component(font, shift), component(border, shift));
    return QStringLiteral(",colorchannelmixer=.3:.59:.11:0:.3:.59:.11:0:.3:.59:.11:0,lutrgb=") + channels.join(u':');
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

bool movesSubtitle(const Options &options)
{
    return number(options, SubtitlePosition).value_or(discPosition) >= 0;
}

std::optional<int> subtitleShift(const Options &options, const std::optional<QRect> &area, int height)
{
    const int asked = number(options, SubtitlePosition).value_or(discPosition);
    if (asked < 0 || !area || area->isEmpty())
        return std::nullopt;
    const int lowest = height > 0 ? std::max(area->height() - 1, std::min(asked, height - 1)) : asked;
    return lowest - area->bottom();
}

QString subtitleOverlay(const Options &options, const QString &subtitleInput, std::optional<int> shift)
{
    // 0 is opaque, 100 invisible.
    const int transparency = std::clamp(subtitleStyle(options).transparency, 0, 100);
    return QStringLiteral("[base];[%1]format=rgba%2,colorchannelmixer=aa=%3[subtitle];"
                          "[base][subtitle]overlay=eof_action=pass:format=auto%4")
        .arg(subtitleInput, subtitleColours(options))
        .arg((100 - transparency) / 100.0)
        .arg(shift ? QStringLiteral(":y=%1").arg(*shift) : QString());
}

} // namespace Media::DiscOption
