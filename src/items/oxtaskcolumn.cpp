#include "items/oxtaskcolumn.h"

#include <QCoreApplication>

#include <algorithm>
#include <initializer_list>

namespace {

constexpr const char *TranslationContext = "OxmTaskItemModel";

// Cell alignments: always centred vertically.
constexpr int Left = (Qt::AlignLeft | Qt::AlignVCenter).toInt();
constexpr int Right = (Qt::AlignRight | Qt::AlignVCenter).toInt();
constexpr int Centre = Qt::AlignCenter;

constexpr bool Shown = true;
constexpr bool Hidden = false;

constexpr OxTaskColumn column(QLatin1StringView key, const char *title, const char *toolTip, bool visible,
                              int alignment)
{
    return {-1, key.data(), toolTip, title, false, visible, alignment};
}

constexpr OxTaskColumn fixedColumn(QLatin1StringView key, const char *toolTip, int alignment)
{
    return {-1, key.data(), toolTip, "", true, Shown, alignment};
}

#define OXM_TR(text) QT_TRANSLATE_NOOP("OxmTaskItemModel", text)

} // namespace

using namespace ColumnKey;

// The chapter count's visibility is decided per model by its column manager.
const std::array<OxTaskColumn, 40> g_allColumns{{
    column(Name, OXM_TR("Name"), OXM_TR("Task name"), Shown, Left),
    fixedColumn(Checkbox, OXM_TR("Check/Uncheck all items"), Centre),
    column(Effect, OXM_TR("Effect"), OXM_TR("Items applied with effects or not"), Shown, Left),
    column(Format, OXM_TR("Format"), OXM_TR("Source format"), Hidden, Left),
    column(Duration, OXM_TR("Duration"), OXM_TR("Source Duration"), Shown, Right),
    column(FileSize, OXM_TR("Size"), OXM_TR("Source Size"), Hidden, Right),
    column(ChapterCount, OXM_TR("Chapters"), OXM_TR("Number of chapters or clips"), Hidden, Centre),
    column(StreamCount, OXM_TR("Streams"), OXM_TR("Total number of audio and video streams"), Hidden, Centre),
    column(VideoCount, OXM_TR("Video Streaming"), OXM_TR("Video Stream Number"), Hidden, Centre),
    column(AudioCount, OXM_TR("Audio Streaming"), OXM_TR("Audio Stream Number"), Hidden, Centre),
    column(SubtitleCount, OXM_TR("Subtitle Streaming"), OXM_TR("Subtitle Stream Number"), Hidden, Centre),
    column(Video, OXM_TR("Video"), OXM_TR("Video Stream"), Hidden, Centre),
    column(Audio, OXM_TR("Audio"), OXM_TR("Audio Stream"), Hidden, Centre),
    column(Subtitle, OXM_TR("Subtitle"), OXM_TR("Subtitle Stream"), Hidden, Centre),
    column(Bitrate, OXM_TR("Bit Rate"), OXM_TR("Source Bitrate"), Hidden, Left),
    column(VideoBitrate, OXM_TR("Video Bitrate"), OXM_TR("Video Bitrate"), Hidden, Left),
    column(VideoSize, OXM_TR("Resolution"), OXM_TR("Resolution"), Hidden, Centre),
    column(AspectRatio, OXM_TR("Aspect Ratio"), OXM_TR("Aspect Ratio"), Hidden, Centre),
    column(FrameRate, OXM_TR("Frame Rate"), OXM_TR("Frame Rate"), Hidden, Right),
    column(AudioBitrate, OXM_TR("Audio Bitrate"), OXM_TR("Audio Bitrate"), Hidden, Right),
    column(SampleRate, OXM_TR("Sample Rate"), OXM_TR("Sample Rate"), Hidden, Right),
    column(Channels, OXM_TR("Channels"), OXM_TR("Channels"), Hidden, Centre),
    column(Track, OXM_TR("Audio Track"), OXM_TR("Track Number"), Hidden, Centre),
    column(Artist, OXM_TR("Artist"), OXM_TR("Artist"), Hidden, Left),
    column(Album, OXM_TR("Album"), OXM_TR("Album"), Hidden, Left),
    column(Genre, OXM_TR("Genre"), OXM_TR("Genre"), Hidden, Left),
    column(Year, OXM_TR("Year"), OXM_TR("Year of the Song or Album"), Hidden, Centre),
    column(Studio, OXM_TR("Studio"), OXM_TR("Film Studio"), Hidden, Left),
    column(ReleaseDate, OXM_TR("Release Date"), OXM_TR("Release Date"), Hidden, Centre),
    column(Director, OXM_TR("Director"), OXM_TR("Director"), Hidden, Left),
    column(LeadPerformer, OXM_TR("Starring"), OXM_TR("Movie Starring"), Hidden, Left),
    column(Actors, OXM_TR("Actors/Actresses"), OXM_TR("Actors/Actresses"), Hidden, Left),
    column(MpaaRating, OXM_TR("MPAA Rating"), OXM_TR("Rate by MPAA"), Hidden, Centre),
    column(ProviderRating, OXM_TR("Provider Rating"), OXM_TR("Rate by Provider"), Hidden, Centre),
    column(CommunityRating, OXM_TR("Community Rating"), OXM_TR("Rate by Community"), Hidden, Centre),
    column(Url, OXM_TR("Path"), OXM_TR("Source File Path"), Hidden, Left),
    column(Target, OXM_TR("Profile"), OXM_TR("Target Format"), Shown, Left),
    column(OutSize, OXM_TR("Output Size"), OXM_TR("Target File Size"), Shown, Right),
    column(Status, OXM_TR("Status"), OXM_TR("Working Status"), Shown, Centre),
    column(LeftTime, OXM_TR("Remaining Time"), OXM_TR("Remaining Time"), Hidden, Centre),
}};

#undef OXM_TR

namespace {

QStringList keyList(std::initializer_list<QLatin1StringView> keys)
{
    QStringList list;
    list.reserve(qsizetype(keys.size()));
    for (const QLatin1StringView key : keys)
        list.append(key);
    return list;
}

QStringList without(QStringList keys, QLatin1StringView key)
{
    keys.removeAll(key);
    return keys;
}

} // namespace

int OxTaskColumn::allColumnCount()
{
    return int(g_allColumns.size());
}

QString OxTaskColumn::name(const QString &key)
{
    const auto row = std::find_if(g_allColumns.begin(), g_allColumns.end(),
                                  [&key](const OxTaskColumn &column) { return key == QLatin1StringView(column.key); });
    // An empty title is no text to translate.
    if (row == g_allColumns.end() || !*row->title)
        return {};
    return QCoreApplication::translate(TranslationContext, row->title);
}

QStringList OxTaskColumn::allKeys()
{
    return keyList({Checkbox,    Name,         Effect,     Format,        Duration,  FileSize,     ChapterCount,
                    StreamCount, VideoCount,   AudioCount, SubtitleCount, Video,     Audio,        Subtitle,
                    Bitrate,     VideoBitrate, VideoSize,  AspectRatio,   FrameRate, AudioBitrate, SampleRate,
                    Channels,    Url,          Target,     OutSize,       Status,    LeftTime});
}

QStringList OxTaskColumn::detailedKeys()
{
    return without(allKeys(), Url);
}

QStringList OxTaskColumn::videoKeys()
{
    return without(detailedKeys(), FileSize);
}

QStringList OxTaskColumn::audioKeys()
{
    return keyList({Checkbox, Name, Effect, Format, Duration, ChapterCount, AudioCount, Audio, AudioBitrate, SampleRate,
                    Channels, Target, OutSize, Status, LeftTime});
}

QStringList OxTaskColumn::musicKeys()
{
    return keyList({Checkbox, Name, Format, Duration, AudioBitrate, Track, Artist, Album, Genre, Year, Target, OutSize,
                    Status, LeftTime});
}

QStringList OxTaskColumn::CDKeys()
{
    return keyList({Checkbox, Name, Duration, Track, Artist, Genre, Year, Status, LeftTime});
}

QStringList OxTaskColumn::DVDVideoKeys()
{
    return keyList({Checkbox, Name, Effect, Duration, ChapterCount, StreamCount, VideoCount, AudioCount, SubtitleCount,
                    Video, Audio, Subtitle, Target, OutSize, Status, LeftTime});
}

QStringList OxTaskColumn::movieKeys()
{
    return keyList({Checkbox, Name, Duration, Studio, Director, LeadPerformer, Actors, MpaaRating, ProviderRating,
                    CommunityRating, ReleaseDate, Status, LeftTime});
}

QStringList OxTaskColumn::simplifiedKeys()
{
    return keyList({Checkbox, Name, Effect, Duration, Target, OutSize, Status});
}

QStringList OxTaskColumn::drSimplifiedKeys()
{
    return keyList({Checkbox, Name, ChapterCount, Effect, Duration, Target, OutSize, Status});
}
