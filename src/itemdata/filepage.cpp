// The information page of a media file task.

#include "itemdata/infopage.h"

#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "media/recordkeys.h"
#include "profiles/profilekeys.h"

#include <QCoreApplication>
#include <QFileInfo>

// Looked up by position through FileRow, so both must change together. normalInfo walks the
// entries up to the frame rate and addAudioSection draws the audio ones; the subtitle entries and
// the closing one with its null label lie beyond both ranges.
const InfoLabel arrProptyFILE[FilePageRowCount + 1] = {
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "File Name:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "File Format:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Duration:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Bit Rate:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "File Size:")},
    {InfoRowKind::TableBreak, ""},
    {InfoRowKind::Section, QT_TRANSLATE_NOOP("OxmTaskItem", "Video Stream")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Video Codec:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Video Bitrate:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Video Size:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Aspect Ratio:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Frame Rate:")},
    {InfoRowKind::Section, QT_TRANSLATE_NOOP("OxmTaskItem", "Audio Stream")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Audio Codec:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Audio Bitrate:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Channels:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Sample Rate:")},
    {InfoRowKind::Section, QT_TRANSLATE_NOOP("OxmTaskItem", "Subtitle Stream")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Subtitle Codec:")},
    {InfoRowKind::Value, nullptr},
};

namespace {

using Kind = ItemDefines::ITEM_TYPE;

// The rows of the table by their place in it.
enum FileRow : int {
    FileNameRow = 0,
    FileFormatRow = 1,
    DurationRow = 2,
    BitRateRow = 3,
    FileSizeRow = 4,
    // The numbers jump from 4 to 7 because entries 5 and 6 are the table break and the video
    // heading, which normalInfo handles by their kind without asking for a value.
    VideoCodecRow = 7,
    VideoBitrateRow = 8,
    VideoSizeRow = 9,
    AspectRatioRow = 10,
    FrameRateRow = 11,
    AudioSectionRow = 12,
    AudioCodecRow = 13,
    AudioBitrateRow = 14,
    ChannelsRow = 15,
    SampleRateRow = 16,
};

// Values the host puts into the profile for its own page kind 1.
const QLatin1StringView HostHasItem{"/host_hasitem"};
const QLatin1StringView HostFileName{"/host_filename"};
const QLatin1StringView HostDuration{"/host_duration"};
const QLatin1StringView HostFileSize{"/host_filesize"};

// Stands in for an output rate that should follow the source when the source rate is unknown.
const QLatin1StringView DefaultFrameRate{"29.97fps"};

bool isOneOf(Kind kind, std::initializer_list<Kind> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// A size, empty where it would read "0B".
QString knownSize(qint64 bytes)
{
    const QString size = InfoFormat::size(bytes);
    return size == QLatin1String("0B") ? QString() : size;
}

// "1200k" and "128k" as numbers of kilobits; no number counts 0.
qint64 kilobits(const QString &text)
{
    // Works on a copy, because remove() changes the string it is called on. What is left must be a
    // whole number: "auto" or an empty text counts 0, so it adds nothing to a sum.
    return QString(text).remove(QLatin1Char('k')).toLongLong();
}

// Everything the cell functions need for one page. It borrows the item, data and profile, and is
// valid only while normalInfo runs.
struct FilePage
{
    OxmTaskItem *item;
    const OxmTaskItemData *data;
    const OxmProfileData &profile;
    Kind kind;
    int pageKind;
    bool converted;
    // Hides the source side of the page, in the general rows and the audio sections alike; the
    // output cells are still filled.
    bool masked;
    // A copy of the video stream's record. Empty means that there is no video stream, which
    // sourceValue tests before reading any video row.
    QMap<QString, QVariant> video;

    QString param(QLatin1StringView key) const { return profile.paramText(key); }

    // The cut is made at the last "|", so one that belongs to the path survives: "/a|b/disc.cue|3"
    // becomes "/a|b/disc.cue". Without it, the track number would end up in the file format shown
    // for a CUE track.
    QString sourcePath() const
    {
        QString path = OxmConvertTaskUtils::decodeUrl(data->url());
        // A CUE track is the sheet's path, "|" and the track number.
        if (OxmTaskItemAssist::isCUETrackSource(path))
            path.truncate(path.lastIndexOf(QLatin1Char('|')));
        return path;
    }

    // An empty setting stays empty and is shown as missing. "25" becomes "25fps", and a setting
    // that follows the source takes its text; if that is empty or the missing mark, the default
    // rate is shown instead.
    QString outputFrameRate(const QString &source) const
    {
        const QString rate = param(Param::FrameRate);
        if (rate.isEmpty())
            return {};
        QString shown = rate;
        if (rate == Param::IgnoreMe || rate == Param::Auto)
            shown = source;
        else if (!rate.contains(QLatin1String("fps")))
            shown += QLatin1String("fps");
        return shown.isEmpty() || shown == InfoPage::Missing ? QString(DefaultFrameRate) : shown;
    }

    QString sourceValue(int row) const;
    QString outputValue(int row) const;
};

// Split in two on purpose of order: the first switch answers the general rows, which need no
// stream, and returns from each of its cases. Only the video rows get as far as the test for a
// video record.
QString FilePage::sourceValue(int row) const
{
    switch (row) {
    case FileNameRow: {
        if (kind == ItemDefines::CdTrack)
            return data->originalName();
        // These kinds are shown under the item's own name instead of one derived from a file path.
        if (isOneOf(kind, {ItemDefines::CueTrack, ItemDefines::Clip, ItemDefines::ProfileFolder,
                           ItemDefines::JointVideo, ItemDefines::JointAudio}))
            return item->name();
        // Only the last suffix is dropped: "show.s01.mkv" gives "show.s01". A name such as ".mkv"
        // leaves nothing, and then the item's name is used.
        const QString base = QFileInfo(sourcePath()).completeBaseName();
        return base.isEmpty() ? item->name() : base;
    }
    case FileFormatRow:
        // No format is shown for these kinds. For the others it is the last suffix in lower case,
        // so "Film.MKV" reads "mkv".
        if (isOneOf(kind, {ItemDefines::Clip, ItemDefines::ProfileFolder, ItemDefines::JointVideo,
                           ItemDefines::JointPictures, ItemDefines::JointAudio}))
            return {};
        return QFileInfo(sourcePath()).suffix().toLower();
    case DurationRow: {
        const qint64 length = item->duration();
        return length > 0 ? InfoFormat::duration(length) : QString();
    }
    case BitRateRow:
        return InfoFormat::knownBitRate(data->bitrate());
    case FileSizeRow:
        return knownSize(data->fileSize());
    }
    if (video.isEmpty())
        return {};
    switch (row) {
    case VideoCodecRow:
        return video.value(Key::CodecName).toString();
    case VideoBitrateRow:
        return InfoFormat::bitRate(video.value(Key::Bitrate).toLongLong());
    case VideoSizeRow:
        return InfoFormat::sourceDimensions(video.value(Key::Width).toString(), video.value(Key::Height).toString());
    case AspectRatioRow:
        return InfoFormat::sourceAspect(video.value(Key::AspectRatio).toString(), video.value(Key::Width).toLongLong(),
                                        video.value(Key::Height).toLongLong());
    case FrameRateRow:
        return video.value(Key::FrameRate).toString();
    }
    return {};
}

// The host's values come from the profile and do not depend on whether the item is converted, so
// the rows that can use them are settled before the general test for conversion. Moving that test
// to the top would empty them for an item that is not converted.
QString FilePage::outputValue(int row) const
{
    const bool hostValues = pageKind == HostOutput;
    switch (row) {
    case FileNameRow:
        return hostValues ? param(HostFileName) : converted ? item->name() : QString();
    case DurationRow: {
        if (hostValues)
            return param(HostDuration);
        if (!converted)
            return {};
        qint64 start = 0, length = 0;
        // Fills both variables, of which only the length is shown. Unlike the source duration, a
        // length of 0 is formatted and not treated as unknown.
        item->durationParams(start, length);
        return InfoFormat::duration(length);
    }
    case FileSizeRow:
        if (hostValues)
            return param(HostFileSize);
        // The item's own output size is asked for on this page kind alone; on other pages without
        // host values the cell is missing.
        if (pageKind == OwnOutput && converted)
            return knownSize(item->outputSize(0));
        return {};
    }
    if (!converted)
        return {};
    switch (row) {
    case FileFormatRow:
        return param(Param::ExtName);
    case BitRateRow: {
        // The total is the sum of the two profile settings: "1200k" and "128k" give "1328k". If
        // neither holds a number the sum is 0, and the cell is shown as missing.
        const qint64 total = kilobits(param(Param::VideoBitrate)) + kilobits(param(Param::AudioBitrate));
        return total != 0 ? QString::number(total) + QLatin1Char('k') : QString();
    }
    case VideoCodecRow:
        return param(Param::VideoCodec);
    case VideoBitrateRow:
        return param(Param::VideoBitrate);
    case VideoSizeRow:
        // The profile's size text only decides whether there is a size to show. The figures come
        // from the item's computed output size, so a setting that is not a pair of numbers still
        // gives real dimensions.
        return param(Param::Size).isEmpty() ? QString() : InfoFormat::dimensions(item->videoOutputSize(nullptr));
    case AspectRatioRow:
        return InfoFormat::outputAspect(param(Param::Aspect), item->videoOutputSize(nullptr));
    case FrameRateRow:
        // Asks sourceValue directly, so a rate that follows the source is still known on a page
        // whose source column is hidden.
        return outputFrameRate(sourceValue(FrameRateRow));
    }
    return {};
}

struct AudioCells
{
    QString source;
    QString output;
};

// One row of an audio section; a track without a record (the joined audio of joined items) shows no source.
AudioCells audioCells(const FilePage &page, int row, const QMap<QString, QVariant> *track)
{
    // Yields an empty text without a track record, which is replaced by the missing mark further
    // down.
    const auto fromTrack = [&]() -> QString {
        if (!track)
            return {};
        switch (row) {
        case AudioCodecRow:
            // An audio CD track gets a fixed codec name, whatever its record says.
            return page.kind == ItemDefines::CdTrack ? QStringLiteral("cda_audio")
                                                     : track->value(Key::CodecName).toString();
        case AudioBitrateRow:
            return InfoFormat::knownBitRate(track->value(Key::Bitrate).toLongLong());
        case ChannelsRow:
            return track->value(Key::Channels).toString();
        case SampleRateRow:
            return QString::number(track->value(Key::SampleRate).toLongLong());
        }
        return {};
    };
    // In the order of the rows from AudioCodecRow to SampleRateRow, because the row's distance
    // from AudioCodecRow is the index: ChannelsRow is 15 - 13 = 2, the channels setting. A row
    // outside that range would read past the array.
    static const QLatin1StringView outputKeys[] = {Param::AudioCodec, Param::AudioBitrate, Param::Channels,
                                                   Param::SampleRate};
    AudioCells cells{fromTrack(), {}};
    if (page.converted)
        cells.output = page.param(outputKeys[row - AudioCodecRow]);
    if (cells.source.isEmpty() || page.masked)
        cells.source = InfoPage::Missing;
    // Comes after the profile value is set, so that an output without sound shows the missing mark
    // in place of settings that would have no effect.
    if (page.profile.param(Param::NoAudio).toInt() != 0)
        cells.output = InfoPage::Missing;
    return cells;
}

// Appends to the table that the caller has already opened and will close. A null track is allowed
// and leaves the source cells marked as missing.
void addAudioSection(InfoPage &html, const FilePage &page, int number, const QMap<QString, QVariant> *track)
{
    html.add(INFO_SECTION_ROW, {InfoPage::label(arrProptyFILE[AudioSectionRow]), QString::number(number)});
    for (int row = AudioCodecRow; row <= SampleRateRow; ++row) {
        const AudioCells cells = audioCells(page, row, track);
        const InfoPage::Markup label = InfoPage::label(arrProptyFILE[row]);
        if (page.pageKind == SourceOnly)
            html.add(INFO_ROW_TWO, {label, cells.source});
        else
            html.add(INFO_ROW_THREE, {label, cells.source, cells.output});
    }
}

} // namespace

// Adds the column headings, the general and video rows, then the audio sections. Each table must
// be closed before the next one starts, and the final INFO_TABLE_END closes the one that holds the
// video and audio rows.
QString normalInfo(OxmTaskItem *item, int pageKind, const QString &outputHeading, const QString &sourceHeading)
{
    OxmTaskItemData *data = item->itemData();
    const int videoIndex = data->streamIndex(StreamType::Video);
    FilePage page{item,
                  data,
                  data->profile(),
                  item->itemType(),
                  pageKind,
                  item->isConvertable(),
                  false,
                  videoIndex >= 0 ? data->streams().at(videoIndex) : QMap<QString, QVariant>()};
    // Set after construction since it depends on the profile as well: the source is hidden only on
    // the host's page, and only if the profile carries the host's flag.
    page.masked = pageKind == HostOutput && data->profile().param(HostHasItem).toBool();

    InfoPage html;
    // The headings form a small table of their own, ended before the rows begin. A source-only
    // page has a single value column and goes without them.
    if (pageKind != SourceOnly) {
        html.add(INFO_TABLE_BEGIN).add(INFO_HEAD_ROW_BEGIN);
        html.add(INFO_HEAD_ROW_CELLS, {InfoPage::Markup{sourceHeading}, InfoPage::Markup{outputHeading}});
        html.add(INFO_TABLE_BREAK);
    }
    html.add(INFO_TABLE_BEGIN);
    // Stops before the audio entries, which are drawn once for each track and so cannot be part of
    // a single pass over the table.
    for (int row = FileNameRow; row <= FrameRateRow; ++row) {
        const InfoLabel &entry = arrProptyFILE[row];
        const InfoPage::Markup label = InfoPage::label(entry);
        if (entry.kind == InfoRowKind::TableBreak) {
            html.add(INFO_TABLE_BREAK).add(INFO_TABLE_BEGIN);
        } else if (entry.kind == InfoRowKind::Section) {
            html.add(INFO_FIRST_SECTION_ROW, {label, QString(), QString()});
        } else {
            const QString source = page.masked ? QString() : page.sourceValue(row);
            const QString output = page.outputValue(row);
            if (pageKind == SourceOnly)
                html.add(INFO_ROW_TWO_WIDE, {label, InfoPage::orMissing(source)});
            else
                html.add(INFO_ROW_THREE, {label, InfoPage::orMissing(source), InfoPage::orMissing(output)});
        }
    }

    // The list must stay alive through the loop, because addAudioSection is handed pointers to its
    // elements.
    const QList<QMap<QString, QVariant>> tracks = data->streams(StreamType::Audio);
    for (qsizetype n = 0; n < tracks.size(); ++n)
        addAudioSection(html, page, int(n + 1), &tracks.at(n));
    // A joined item also gets a section for its combined audio, numbered 1. There is no record to
    // pass for it, so just the output cells can carry values.
    if (page.kind == ItemDefines::JointVideo || page.kind == ItemDefines::JointAudio)
        addAudioSection(html, page, 1, nullptr);
    html.add(INFO_TABLE_END);
    return html.html();
}
