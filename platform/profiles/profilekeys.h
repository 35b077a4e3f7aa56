#pragma once

#include "framework/tagkeys.h"

#include <QString>

#include <algorithm>

// The names that profiles, templates and their readers share. A parameter key without "/" is an option of the
// engine (its name without the dash); a key that holds "/" is the profile's own setting and never reaches it.
namespace Param {

// Container and streams
inline constexpr QLatin1StringView VideoCodec{"vcodec"};
inline constexpr QLatin1StringView AudioCodec{"acodec"};
inline constexpr QLatin1StringView PictureCodec{"pcodec"};
inline constexpr QLatin1StringView NoAudio{"an"};
inline constexpr QLatin1StringView NoVideo{"flag_vn"};

// Picture
inline constexpr QLatin1StringView Size{"s"};
inline constexpr QLatin1StringView FrameRate{"r"};
inline constexpr QLatin1StringView Aspect{"aspect"};
inline constexpr QLatin1StringView Zoom{"zoom"};
inline constexpr QLatin1StringView VideoBitrate{"b"};
inline constexpr QLatin1StringView X264Preset{"x264_preset"};
inline constexpr QLatin1StringView X264Profile{"x264_profile"};
inline constexpr QLatin1StringView Level{"level"};
inline constexpr QLatin1StringView TwoPass{"pass"};
inline constexpr QLatin1StringView Target{"target"};

// Sound
inline constexpr QLatin1StringView AudioBitrate{"ab"};
inline constexpr QLatin1StringView SampleRate{"ar"};
inline constexpr QLatin1StringView Channels{"ac"};
inline constexpr QLatin1StringView Volume{"vol"};
inline constexpr QLatin1StringView VbrQuality{"vbrquality"};

// Time and splitting
inline constexpr QLatin1StringView Start{"ss"};
inline constexpr QLatin1StringView Length{"t"};
inline constexpr QLatin1StringView SplitSize{"vs"};
inline constexpr QLatin1StringView TimeDelay{"timedelay"};

// The profile's own settings
inline constexpr QLatin1StringView ExtName{"/ext_name"};
inline constexpr QLatin1StringView FileName{"/filename"};
inline constexpr QLatin1StringView AudioRateMode{"/cbrorvbr"};
inline constexpr QLatin1StringView VideoRateMode{"/video_cbrorvbr"};
inline constexpr QLatin1StringView PanelVideoCodec{"/vcodec"};

// Quality-level entries: the chosen level of "b" and of "ab".
inline constexpr QLatin1StringView VideoQuality{"b/"};
inline constexpr QLatin1StringView AudioQuality{"ab/"};

// Values that leave the setting to the source or to the engine.
inline constexpr QLatin1StringView IgnoreMe{"ignore_me"};
inline constexpr QLatin1StringView Auto{"Auto"};
inline constexpr QLatin1StringView Default{"default"};

// Volume that leaves the sound unchanged.
inline constexpr int UnchangedVolume = 256;

// How long a picture of a slide show is shown when nothing says otherwise, in milliseconds.
inline constexpr int DefaultTimeDelayMs = 3000;

// What belongs to one task rather than to the settings: its output name and what it copied from its source (tags,
// lyrics, cover). Such values never pass from one task's profile to another's, nor into a saved profile.
inline bool isTaskOwn(QStringView key)
{
    return key == FileName || key == Tag::Lyrics || key == Tag::Cover
           || std::any_of(Tag::All.cbegin(), Tag::All.cend(), [&](QLatin1StringView tag) { return key == tag; });
}

} // namespace Param

// Tags of a template: texts that describe its output format.
namespace TemplateTag {

// The muxer; becomes the engine's "-f" where it differs from the extension.
inline constexpr QLatin1StringView Format{"format"};
inline constexpr QLatin1StringView ExtFormat{"ext_format"};
// "true" when the container carries title, artist and the other tags.
inline constexpr QLatin1StringView Metadata{"metadata"};
// The device words (as the host names device families) for which this template is the recommended one.
inline constexpr QLatin1StringView RecommendFor{"recommend_for"};
// On a template that encodes on the graphics card: the file name of the template it stands in for.
inline constexpr QLatin1StringView AcceleratedFor{"accelerated_for"};

} // namespace TemplateTag

// Lists of texts that a template carries besides its parameters.
namespace TemplateList {

// The player kinds the template is made for: "PSP", "IPOD", "IPHONE", "IPAD", "AppleTV", "PS3".
inline constexpr QLatin1StringView Device{"device"};

} // namespace TemplateList

// The media kind of a profile or of what it is offered for.
namespace MediaKind {

inline constexpr QLatin1StringView Video{"video"};
inline constexpr QLatin1StringView Audio{"audio"};
inline constexpr QLatin1StringView Picture{"picture"};
// The kind that a picture group's profile carries.
inline constexpr QLatin1StringView Pictures{"pictures"};

} // namespace MediaKind

namespace Ox {

// What a profile makes, as the profile manager answers it.
enum class ProfileKind { Unknown = 0, Video = 1, Audio = 2, Picture = 3 };

// The levels of a bit rate's quality data.
enum class QualityLevel { High = 0, Normal = 1, Low = 2, Custom = 3 };

inline constexpr QLatin1StringView TemplateSuffix{".format.xml"};

} // namespace Ox
