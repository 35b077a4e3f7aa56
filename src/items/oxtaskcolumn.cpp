/*
 * Holds the fixed table of task list columns and hands out named selections of them as lists of
 * keys. A table row gives a column's key, title, tool tip, first visibility and cell alignment,
 * and the key ties a selection to its row. The selections are written out by hand in their own
 * order, apart from two that are derived from a longer one by leaving a key out. Titles stay
 * untranslated in the table and are translated when asked for. Nothing here changes after
 * start-up, so the functions can be called in any order.
 */
#include "items/oxtaskcolumn.h"

#include <QCoreApplication>

#include <algorithm>
#include <initializer_list>

namespace {

// Has to be the context under which the titles are filed in the translation catalogues; with any
// other, the lookup finds nothing and the English source text comes back.
constexpr const char *TranslationContext = "OxmTaskItemModel";

// Cell alignments: always centred vertically.
constexpr int Left = (Qt::AlignLeft | Qt::AlignVCenter).toInt();
constexpr int Right = (Qt::AlignRight | Qt::AlignVCenter).toInt();
// Qt::AlignCenter already includes the vertical centring, so no second flag is joined to it.
constexpr int Centre = Qt::AlignCenter;

// Names for the visibility argument, so that a table row doesn't end in a bare true or false.
constexpr bool Shown = true;
constexpr bool Hidden = false;

constexpr OxTaskColumn column(QLatin1StringView key, const char *title, const char *toolTip, bool visible,
                              int alignment)
{
    // The struct takes the tool tip before the title, the reverse of this function's parameters.
    // Both are plain character pointers, so a swap would compile and show each text in the other's
    // place. Only the key's pointer is kept, not its length, so a key must end in a null
    // character.
    return {-1, key.data(), toolTip, title, false, visible, alignment};
}

// A column without a title: the empty string makes name() return an empty text for it, and it
// starts out shown.
constexpr OxTaskColumn fixedColumn(QLatin1StringView key, const char *toolTip, int alignment)
{
    return {-1, key.data(), toolTip, "", true, Shown, alignment};
}

} // namespace

using namespace ColumnKey;

/* TRANSLATOR OxmTaskItemModel */

// The chapter count's visibility is decided per model by its column manager.
const std::array<OxTaskColumn, 40> g_allColumns{{
    column(Name, QT_TR_NOOP("Name"), QT_TR_NOOP("Task name"), Shown, Left),
    fixedColumn(Checkbox, QT_TR_NOOP("Check/Uncheck all items"), Centre),
    column(Effect, QT_TR_NOOP("Effect"), QT_TR_NOOP("Items applied with effects or not"), Shown, Left),
    column(Format, QT_TR_NOOP("Format"), QT_TR_NOOP("Source format"), Hidden, Left),
    column(Duration, QT_TR_NOOP("Duration"), QT_TR_NOOP("Source Duration"), Shown, Right),
    column(FileSize, QT_TR_NOOP("Size"), QT_TR_NOOP("Source Size"), Hidden, Right),
    column(ChapterCount, QT_TR_NOOP("Chapters"), QT_TR_NOOP("Number of chapters or clips"), Hidden, Centre),
    column(StreamCount, QT_TR_NOOP("Streams"), QT_TR_NOOP("Total number of audio and video streams"), Hidden, Centre),
    column(VideoCount, QT_TR_NOOP("Video Streaming"), QT_TR_NOOP("Video Stream Number"), Hidden, Centre),
    column(AudioCount, QT_TR_NOOP("Audio Streaming"), QT_TR_NOOP("Audio Stream Number"), Hidden, Centre),
    column(SubtitleCount, QT_TR_NOOP("Subtitle Streaming"), QT_TR_NOOP("Subtitle Stream Number"), Hidden, Centre),
    column(Video, QT_TR_NOOP("Video"), QT_TR_NOOP("Video Stream"), Hidden, Centre),
    column(Audio, QT_TR_NOOP("Audio"), QT_TR_NOOP("Audio Stream"), Hidden, Centre),
    column(Subtitle, QT_TR_NOOP("Subtitle"), QT_TR_NOOP("Subtitle Stream"), Hidden, Centre),
    column(Bitrate, QT_TR_NOOP("Bit Rate"), QT_TR_NOOP("Source Bitrate"), Hidden, Left),
    column(VideoBitrate, QT_TR_NOOP("Video Bitrate"), QT_TR_NOOP("Video Bitrate"), Hidden, Left),
    column(VideoSize, QT_TR_NOOP("Resolution"), QT_TR_NOOP("Resolution"), Hidden, Centre),
    column(AspectRatio, QT_TR_NOOP("Aspect Ratio"), QT_TR_NOOP("Aspect Ratio"), Hidden, Centre),
    column(FrameRate, QT_TR_NOOP("Frame Rate"), QT_TR_NOOP("Frame Rate"), Hidden, Right),
    column(AudioBitrate, QT_TR_NOOP("Audio Bitrate"), QT_TR_NOOP("Audio Bitrate"), Hidden, Right),
    column(SampleRate, QT_TR_NOOP("Sample Rate"), QT_TR_NOOP("Sample Rate"), Hidden, Right),
    column(Channels, QT_TR_NOOP("Channels"), QT_TR_NOOP("Channels"), Hidden, Centre),
    column(Track, QT_TR_NOOP("Audio Track"), QT_TR_NOOP("Track Number"), Hidden, Centre),
    column(Artist, QT_TR_NOOP("Artist"), QT_TR_NOOP("Artist"), Hidden, Left),
    column(Album, QT_TR_NOOP("Album"), QT_TR_NOOP("Album"), Hidden, Left),
    column(Genre, QT_TR_NOOP("Genre"), QT_TR_NOOP("Genre"), Hidden, Left),
    column(Year, QT_TR_NOOP("Year"), QT_TR_NOOP("Year of the Song or Album"), Hidden, Centre),
    column(Studio, QT_TR_NOOP("Studio"), QT_TR_NOOP("Film Studio"), Hidden, Left),
    column(ReleaseDate, QT_TR_NOOP("Release Date"), QT_TR_NOOP("Release Date"), Hidden, Centre),
    column(Director, QT_TR_NOOP("Director"), QT_TR_NOOP("Director"), Hidden, Left),
    column(LeadPerformer, QT_TR_NOOP("Starring"), QT_TR_NOOP("Movie Starring"), Hidden, Left),
    column(Actors, QT_TR_NOOP("Actors/Actresses"), QT_TR_NOOP("Actors/Actresses"), Hidden, Left),
    column(MpaaRating, QT_TR_NOOP("MPAA Rating"), QT_TR_NOOP("Rate by MPAA"), Hidden, Centre),
    column(ProviderRating, QT_TR_NOOP("Provider Rating"), QT_TR_NOOP("Rate by Provider"), Hidden, Centre),
    column(CommunityRating, QT_TR_NOOP("Community Rating"), QT_TR_NOOP("Rate by Community"), Hidden, Centre),
    column(Url, QT_TR_NOOP("Path"), QT_TR_NOOP("Source File Path"), Hidden, Left),
    column(Target, QT_TR_NOOP("Profile"), QT_TR_NOOP("Target Format"), Shown, Left),
    column(OutSize, QT_TR_NOOP("Output Size"), QT_TR_NOOP("Target File Size"), Shown, Right),
    column(Status, QT_TR_NOOP("Status"), QT_TR_NOOP("Working Status"), Shown, Centre),
    column(LeftTime, QT_TR_NOOP("Remaining Time"), QT_TR_NOOP("Remaining Time"), Hidden, Centre),
}};

namespace {

QStringList keyList(std::initializer_list<QLatin1StringView> keys)
{
    QStringList list;
    // The cast turns the unsigned size of the initializer list into Qt's signed size type.
    list.reserve(qsizetype(keys.size()));
    for (const QLatin1StringView key : keys)
        list.append(key);
    return list;
}

// Works on its own copy of the list and keeps the order of the remaining keys; a key that isn't in
// the list changes nothing.
QStringList without(QStringList keys, QLatin1StringView key)
{
    keys.removeAll(key);
    return keys;
}

} // namespace

// Counts the table's 40 rows, not the 27 keys of allKeys().
int OxTaskColumn::allColumnCount()
{
    return int(g_allColumns.size());
}

QString OxTaskColumn::name(const QString &key)
{
    // Compares the text of the keys, case included, and measures the stored key up to its null
    // character. A key without a row ends the search at end() and yields an empty name.
    const auto row = std::find_if(g_allColumns.begin(), g_allColumns.end(),
                                  [&key](const OxTaskColumn &column) { return key == QLatin1StringView(column.key); });
    // An empty title is no text to translate.
    if (row == g_allColumns.end() || !*row->title)
        return {};
    // Looked up anew on each call, so a translator installed later takes effect the next time a
    // name is asked for.
    return QCoreApplication::translate(TranslationContext, row->title);
}

// Not the whole table: 13 of the 40 columns are left out, namely the five music tags found in
// musicKeys() and the eight film details found in movieKeys(). A key added here also turns up in
// detailedKeys() and videoKeys().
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

// Two steps away from allKeys(): the path went in detailedKeys(), the file size goes here, which
// leaves 25 of 27 keys.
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

// Has no profile or output size column, unlike musicKeys(), and no album either.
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

// The same seven columns that the table marks as shown from the start; a change to one doesn't
// carry over to the other.
QStringList OxTaskColumn::simplifiedKeys()
{
    return keyList({Checkbox, Name, Effect, Duration, Target, OutSize, Status});
}

QStringList OxTaskColumn::drSimplifiedKeys()
{
    // The simplified selection with the chapter count put in after the name, written out in full,
    // so changes to simplifiedKeys() have to be repeated here.
    return keyList({Checkbox, Name, ChapterCount, Effect, Duration, Target, OutSize, Status});
}
