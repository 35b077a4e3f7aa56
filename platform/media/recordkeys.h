#pragma once

#include <QString>

// The keys of the media records that the loader reports and oxminfo writes, each spelled once. A record holds only
// what is known: a key is left out rather than stored as 0 or "".
namespace Key {

// Of a medium, a title or a disc.
inline constexpr QLatin1StringView Url{"url"};
inline constexpr QLatin1StringView Name{"name"};
inline constexpr QLatin1StringView Duration{"duration"}; // "hh:mm:ss.zzz"
inline constexpr QLatin1StringView Format{"format"};
inline constexpr QLatin1StringView LongName{"long_name"};
inline constexpr QLatin1StringView FileSize{"file_size"};
inline constexpr QLatin1StringView Bitrate{"bitrate"}; // bit/s
inline constexpr QLatin1StringView MediaType{"media_type"};
inline constexpr QLatin1StringView DiscName{"disc_name"};
inline constexpr QLatin1StringView ParseName{"parse_name"};
inline constexpr QLatin1StringView OriginalName{"original_name"};
inline constexpr QLatin1StringView TitleNumber{"titleNum"};
inline constexpr QLatin1StringView Angles{"angles"};
inline constexpr QLatin1StringView ChapterCount{"chapter_count"};
inline constexpr QLatin1StringView Start{"start"}; // only of DVD chapters
inline constexpr QLatin1StringView FileName{"filename"};
inline constexpr QLatin1StringView Track{"track"};
// true when the file's length is only guessed from its bit rate, so that a start near that end may still hold data
inline constexpr QLatin1StringView DurationEstimated{"duration_estimated"};

// Of a stream.
inline constexpr QLatin1StringView Type{"type"};
inline constexpr QLatin1StringView Index{"index"};
inline constexpr QLatin1StringView CodecName{"codec_name"};
inline constexpr QLatin1StringView Language{"language"};
inline constexpr QLatin1StringView Width{"width"};
inline constexpr QLatin1StringView Height{"height"};
inline constexpr QLatin1StringView AspectRatio{"aspect_ratio"};
inline constexpr QLatin1StringView FrameRate{"frame_rate"};
inline constexpr QLatin1StringView Rotation{"rotation"};
inline constexpr QLatin1StringView Channels{"channels"};
inline constexpr QLatin1StringView SampleRate{"sample_rate"};
inline constexpr QLatin1StringView AudioTrack{"audio_track"};
inline constexpr QLatin1StringView AudioFormat{"audio_format"};
inline constexpr QLatin1StringView Title{"title"};
// The stream's own number in its container, as FFmpeg's "-map 0:i:N" takes it: the sub-stream number of a DVD's
// private streams (0x80 the first AC-3 track, 0x21 the second subtitle), 0x100 plus the stream id of other program
// stream packets (0x1c0 the first MPEG audio track), the PID in a transport stream.
inline constexpr QLatin1StringView StreamId{"stream_id"};

} // namespace Key

// The values of Key::Type.
namespace StreamType {
inline constexpr QLatin1StringView Video{"video"};
inline constexpr QLatin1StringView Audio{"audio"};
inline constexpr QLatin1StringView Subtitle{"subtitle"};
} // namespace StreamType
