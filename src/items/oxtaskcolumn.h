#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The keys of the task-list columns. Every part of the system names a column by its key; its number is asked of the
// model's column manager.
namespace ColumnKey {

inline constexpr QLatin1StringView Name{"name"};
inline constexpr QLatin1StringView Checkbox{"_checkbox"};
inline constexpr QLatin1StringView Effect{"effect"};
inline constexpr QLatin1StringView Format{"format"};
inline constexpr QLatin1StringView Duration{"duration"};
inline constexpr QLatin1StringView FileSize{"file_size"};
inline constexpr QLatin1StringView ChapterCount{"chapter_count"};
inline constexpr QLatin1StringView StreamCount{"stream_count"};
inline constexpr QLatin1StringView VideoCount{"video_count"};
inline constexpr QLatin1StringView AudioCount{"audio_count"};
inline constexpr QLatin1StringView SubtitleCount{"subtitle_count"};
inline constexpr QLatin1StringView Video{"video"};
inline constexpr QLatin1StringView Audio{"audio"};
inline constexpr QLatin1StringView Subtitle{"subtitle"};
inline constexpr QLatin1StringView Bitrate{"bitrate"};
inline constexpr QLatin1StringView VideoBitrate{"video_bitrate"};
inline constexpr QLatin1StringView VideoSize{"video_size"};
inline constexpr QLatin1StringView AspectRatio{"aspect_ratio"};
inline constexpr QLatin1StringView FrameRate{"frame_rate"};
inline constexpr QLatin1StringView AudioBitrate{"audio_bitrate"};
inline constexpr QLatin1StringView SampleRate{"sample_rate"};
inline constexpr QLatin1StringView Channels{"channels"};
inline constexpr QLatin1StringView Track{"track"};
inline constexpr QLatin1StringView Artist{"artist"};
inline constexpr QLatin1StringView Album{"album"};
inline constexpr QLatin1StringView Genre{"genre"};
inline constexpr QLatin1StringView Year{"year"};
inline constexpr QLatin1StringView Studio{"studio"};
inline constexpr QLatin1StringView ReleaseDate{"release_date"};
inline constexpr QLatin1StringView Director{"director"};
inline constexpr QLatin1StringView LeadPerformer{"lead_performer"};
inline constexpr QLatin1StringView Actors{"actors"};
inline constexpr QLatin1StringView MpaaRating{"mpaa_rating"};
inline constexpr QLatin1StringView ProviderRating{"provider_rating"};
inline constexpr QLatin1StringView CommunityRating{"community_rating"};
inline constexpr QLatin1StringView Url{"url"};
inline constexpr QLatin1StringView Target{"target"};
inline constexpr QLatin1StringView OutSize{"outsize"};
inline constexpr QLatin1StringView Status{"status"};
inline constexpr QLatin1StringView LeftTime{"left_time"};

} // namespace ColumnKey

// One column of the task list. The texts are untranslated; titles and tool tips are translated in the context of the
// item model when they are shown.
struct OxTaskColumn
{
    int index = -1; // the column's number in a model; -1 in the table
    const char *key = nullptr;
    const char *toolTip = nullptr;
    const char *title = nullptr;
    bool fixed = false;   // the user cannot hide or move it
    bool visible = false; // shown by default
    int alignment = 0;    // Qt::Alignment of the cells

    static int allColumnCount();

    // The translated title of a key; empty for an unknown key and for the check-box column.
    static QString name(const QString &key);

    // The columns of each kind of view, from which the header menu's groups are made. Each list begins with the
    // check box and the name.
    static QStringList allKeys();
    static QStringList detailedKeys();
    static QStringList videoKeys();
    static QStringList audioKeys();
    static QStringList musicKeys();
    static QStringList CDKeys();
    static QStringList DVDVideoKeys();
    static QStringList movieKeys();
    static QStringList simplifiedKeys();
    static QStringList drSimplifiedKeys();
};

// Every column the task list knows, in default order.
extern const std::array<OxTaskColumn, 40> g_allColumns;
