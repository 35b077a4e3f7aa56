// The information page of a DVD title or chapter, and of the outputs, segments and parts made from one.

#include "itemdata/infopage.h"

#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "media/recordkeys.h"
#include "profiles/profilekeys.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Looked up by position through DvdRow, so an entry added, removed or moved here needs the same
// change in the enum. The kind decides how DVDSubNodeInfo draws an entry, while the "Audio Stream"
// entry and those after it are drawn by addAudioTrackRows.
const InfoLabel arrDVDInfo[] = {
    {InfoRowKind::OpeningSection, QT_TRANSLATE_NOOP("OxmTaskItem", "Basic Info")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "DVD Title:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Title Name:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Duration:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Chapters:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Bit Rate:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Stream Number:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Video Stream:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Audio Stream:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Subtitle Stream:")},
    {InfoRowKind::Section, QT_TRANSLATE_NOOP("OxmTaskItem", "Video Stream")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Video Codec:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Video Bitrate:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Video Size:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Aspect Ratio:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Frame Rate:")},
    {InfoRowKind::TrackSection, QT_TRANSLATE_NOOP("OxmTaskItem", "Audio Stream")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Audio Codec:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Audio Bitrate:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Channels:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Sample Rate:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Language:")},
};

// Indexes into arrDVDInfo that also serve as loop bounds and in comparisons: DVDSubNodeInfo runs
// from BasicInfoRow to FrameRateRow, rows from VideoCodecRow on get a marked output cell, and
// addAudioTrackRows runs from AudioCodecRow to LanguageRow. A new row must therefore land in the
// right range as well as at the right number.
enum DvdRow : int {
    BasicInfoRow = 0,
    DvdTitleRow = 1,
    TitleNameRow = 2,
    DurationRow = 3,
    ChaptersRow = 4,
    BitRateRow = 5,
    StreamNumberRow = 6,
    VideoStreamCountRow = 7,
    AudioStreamCountRow = 8,
    SubtitleStreamCountRow = 9,
    VideoSectionRow = 10,
    VideoCodecRow = 11,
    VideoBitrateRow = 12,
    VideoSizeRow = 13,
    AspectRatioRow = 14,
    FrameRateRow = 15,
    AudioSectionRow = 16,
    AudioCodecRow = 17,
    AudioBitrateRow = 18,
    ChannelsRow = 19,
    SampleRateRow = 20,
    LanguageRow = 21,
};

// Shown as the source codec whenever there is a video stream; the stream's record is not asked for
// its codec.
const QLatin1StringView DvdVideoCodec{"mpeg2"};

// Zero becomes an empty string, so a title without such streams shows the missing mark and not
// "0".
QString countOf(const RecordList &streams, QLatin1StringView type)
{
    const auto count = std::count_if(streams.cbegin(), streams.cend(),
                                     [&](const auto &stream) { return stream.value(Key::Type).toString() == type; });
    return count > 0 ? QString::number(count) : QString();
}

// "eng ac3": the language, then the codec.
QString nameWord(const QMap<QString, QVariant> &track, int word)
{
    // Skipping empty parts keeps the word numbers stable when blanks are doubled. A word past the
    // end gives an empty string: for "eng" alone, word 0 is "eng" and word 1 is empty.
    return track.value(Key::Name).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts).value(word);
}

// What the cell functions need to know about one page. It borrows the item, its data and the
// profile, so it must not outlive the DVDSubNodeInfo call that fills it.
struct DvdPage
{
    OxmTaskItem *item;
    OxmTaskItemData *data;
    const OxmProfileData &profile;
    // The item itself when it is a title, otherwise its ancestor of that type. It can be null, so
    // discName and the title name row test it first.
    OxmTaskItem *title;
    bool converted;

    QString prop(QLatin1StringView key) const { return data->propValue(key).toString(); }
    QString param(QLatin1StringView key) const { return profile.paramText(key); }
    bool hasVideo() const { return data->streamIndex(StreamType::Video) >= 0; }

    // Five significant digits drop the noise of a computed rate: 29.97003 reads "29.97fps" and
    // 25.0 reads "25fps". Without a video stream the text is empty, and the stream list must not
    // be indexed, because the index is negative.
    QString sourceFrameRate() const
    {
        const int video = data->streamIndex(StreamType::Video);
        if (video < 0)
            return {};
        double rate = 0;
        InfoFormat::readNumber(data->streams().at(video).value(Key::FrameRate).toString(), rate);
        return QString::number(rate, 'g', 5) + QLatin1String("fps");
    }

    // The disc is the direct parent of the title, accepted only if it is a DVD root. A page
    // without a title gives an empty name quietly, whereas a title under some other parent, or
    // under none, is logged as well.
    QString discName() const
    {
        if (!title)
            return {};
        OxmTaskItem *root = title->parent();
        if (root && root->isDVDRootNode())
            return root->name();
        OXM_LOG_POINT();
        return {};
    }

    QString sourceValue(int row) const;
    QString outputValue(int row, const QString &source) const;
};

// An empty result means unknown, and the caller turns it into the missing mark. The video bit rate
// has no case here, so its source cell takes that path through the final return.
QString DvdPage::sourceValue(int row) const
{
    switch (row) {
    case DvdTitleRow:
        return discName();
    case TitleNameRow:
        return title ? title->name() : QString();
    case DurationRow:
        return prop(Key::Duration);
    // The chapter and stream totals are printed as plain numbers, so zero reads "0" here, unlike
    // the counts that come from countOf.
    case ChaptersRow:
        return QString::number(data->chapterCount());
    case StreamNumberRow:
        return QString::number(data->streamCount());
    // Taken from the angles property and not counted from the stream records, as the audio and
    // subtitle rows are.
    case VideoStreamCountRow:
        return prop(Key::Angles);
    case AudioStreamCountRow:
        return countOf(data->streams(), StreamType::Audio);
    case SubtitleStreamCountRow:
        return countOf(data->streams(), StreamType::Subtitle);
    case VideoCodecRow:
        return hasVideo() ? QString(DvdVideoCodec) : QString();
    case VideoSizeRow:
        return InfoFormat::sourceDimensions(prop(Key::Width), prop(Key::Height));
    case AspectRatioRow:
        return InfoFormat::sourceAspect(prop(Key::AspectRatio), data->propValue(Key::Width).toLongLong(),
                                        data->propValue(Key::Height).toLongLong());
    case FrameRateRow:
        return sourceFrameRate();
    }
    return {};
}

// The output side comes from the profile and stays empty for an item that is not converted. The
// source text is passed in so that settings meaning "as the source" can repeat exactly what the
// neighbouring cell shows.
QString DvdPage::outputValue(int row, const QString &source) const
{
    if (!converted)
        return {};
    switch (row) {
    case VideoCodecRow:
        return param(Param::VideoCodec);
    case VideoBitrateRow:
        return param(Param::VideoBitrate);
    case VideoSizeRow: {
        if (!profile.hasParam(Param::Size))
            return {};
        const QString size = param(Param::Size);
        // The condition groups as (auto or ignore) before the question mark. "Auto" matches in any
        // letter case, the ignore value only exactly; both repeat the source size, while a text
        // such as "720x480" is shown as it stands.
        return size.compare(Param::Auto, Qt::CaseInsensitive) == 0 || size == Param::IgnoreMe ? source : size;
    }
    case AspectRatioRow:
        return InfoFormat::outputAspect(param(Param::Aspect), item->videoOutputSize(nullptr));
    case FrameRateRow: {
        const QString rate = param(Param::FrameRate);
        if (rate.isEmpty())
            return {};
        // "Auto" follows the source as "ignore_me" does; a rate that names its unit keeps it.
        if (rate == Param::IgnoreMe || rate == Param::Auto)
            return source;
        // A bare "25" becomes "25fps", while "25fps" and "50hz" are left alone. The search for the
        // unit is case-sensitive.
        return rate.contains(QLatin1String("fps")) || rate.contains(QLatin1String("hz")) ? rate
                                                                                         : rate + QLatin1String("fps");
    }
    }
    return {};
}

// Codec and language are words of the track's name, and the bit rate comes from the track's
// record. The sample rate is a property of the whole item, so it reads the same in every track's
// section.
QString trackSource(const DvdPage &page, int row, const QMap<QString, QVariant> &track)
{
    switch (row) {
    case AudioCodecRow:
        return nameWord(track, 1);
    case AudioBitrateRow:
        return InfoFormat::knownBitRate(track.value(Key::Bitrate).toLongLong());
    case SampleRateRow:
        return page.prop(Key::SampleRate);
    case LanguageRow:
        return nameWord(track, 0);
    }
    return {};
}

// Profile settings apply to the whole output, so these cells do not differ between tracks.
// Language is the exception: it repeats the source text.
QString trackOutput(const DvdPage &page, int row, const QString &source)
{
    if (!page.converted)
        return {};
    switch (row) {
    case AudioCodecRow:
        return page.param(Param::AudioCodec);
    case AudioBitrateRow:
        return page.param(Param::AudioBitrate);
    case SampleRateRow:
        return page.param(Param::SampleRate);
    case LanguageRow:
        return source;
    }
    return {};
}

// Besides a chapter itself, this covers an item made from one, recognised by its ori_item. That
// link is followed only when the item has a parent; an item without one counts as a chapter page
// by its own type alone.
bool isChapterPage(const OxmTaskItem *item)
{
    if (item->itemType() == ItemDefines::Chapter)
        return true;
    const OxmTaskItem *source = item->parent() ? item->ori_item() : nullptr;
    return source && source->itemType() == ItemDefines::Chapter;
}

// A section for each audio track of the title: its codec, bit rate, sample rate and language, the output beside
// each unless the page has two columns. An output without sound shows every output cell as missing.
void addAudioTrackRows(InfoPage &html, const DvdPage &page, bool twoColumns)
{
    // A profile without this parameter yields 0, which means sound is on.
    const bool audioOff = page.profile.param(Param::NoAudio).toInt() != 0;
    const QList<QMap<QString, QVariant>> tracks = page.data->streams(StreamType::Audio);
    for (qsizetype n = 0; n < tracks.size(); ++n) {
        const InfoPage::Markup section = InfoPage::label(arrDVDInfo[AudioSectionRow]);
        html.add(twoColumns ? DVD_AUDIO_SECTION_ROW_TWO : INFO_SECTION_ROW, {section, QString::number(n + 1)});
        // Relies on the audio rows being consecutive in DvdRow. The channels row lies inside the
        // range but has no case in trackSource or trackOutput, so it is passed over.
        for (int row = AudioCodecRow; row <= LanguageRow; ++row) {
            if (row == ChannelsRow)
                continue;
            const InfoPage::Markup label = InfoPage::label(arrDVDInfo[row]);
            const QString source = trackSource(page, row, tracks.at(n));
            const QString output = trackOutput(page, row, source);
            if (twoColumns)
                html.add(INFO_ROW_TWO_WIDE, {label, InfoPage::orMissing(source)});
            else
                html.add(INFO_ROW_THREE, {label, InfoPage::orMissing(source),
                                          audioOff ? QString(InfoPage::Missing) : InfoPage::orMissing(output)});
        }
    }
}

} // namespace

// Builds the page from top to bottom: the name, the basic rows, the video section, then a section
// per audio track. The audio rows are appended to whichever table is still open, so
// addAudioTrackRows must run after the loop and before the closing INFO_TABLE_END.
QString DVDSubNodeInfo(OxmTaskItem *item, int pageKind, const QString &outputHeading, const QString &sourceHeading)
{
    OxmTaskItemData *data = item->itemData();
    OxmTaskItem *title = item->itemType() == ItemDefines::Title ? item : item->ancestor(ItemDefines::Title);
    const DvdPage page{item, data, data->profile(), title, item->isConvertable()};
    // A source-only page has a label and a source column; any other page kind adds the output
    // column.
    const bool twoColumns = pageKind == SourceOnly;
    const bool chapterPage = isChapterPage(item);

    InfoPage html;
    html.add(QLatin1StringView("<b>")).addText(item->name()).add(QLatin1StringView("</b><hr/>"));
    for (int row = BasicInfoRow; row <= FrameRateRow; ++row) {
        const InfoLabel &entry = arrDVDInfo[row];
        // The general bit rate row stays in the table to hold its index but is not drawn. The
        // chapter count is left out on pages that describe a chapter.
        if (row == BitRateRow || (row == ChaptersRow && chapterPage))
            continue;
        const InfoPage::Markup label = InfoPage::label(entry);
        if (entry.kind == InfoRowKind::OpeningSection) {
            html.add(DVD_TABLE_BEGIN);
            if (twoColumns)
                html.add(DVD_SECTION_ROW_TWO, {label, QString()});
            else
                html.add(DVD_SECTION_ROW_THREE, {label, QString(), QString()});
        } else if (entry.kind == InfoRowKind::Section) {
            // Video is drawn as one section, so its number is fixed: "Video Stream#1". Audio
            // sections get theirs as a separate argument.
            const InfoPage::Markup section{label.text + QLatin1String("#1")};
            if (twoColumns) {
                html.add(DVD_SECTION_ROW_TWO, {section, QString()});
            } else {
                // With an output column, the stream sections start a table of their own under the
                // source and output headings. A two-column page has no such headings and carries
                // on in the table opened at "Basic Info".
                html.add(DVD_TABLE_BREAK).add(DVD_TABLE_BEGIN);
                html.add(DVD_COLUMN_HEAD_ROW, {InfoPage::Markup{sourceHeading}, InfoPage::Markup{outputHeading}});
                html.add(DVD_SECTION_ROW_THREE, {section, QString(), QString()});
            }
        } else {
            const QString source = page.sourceValue(row);
            QString output = page.outputValue(row, source);
            // Only the stream rows compare source and output; the basic rows leave the output cell empty.
            if (row >= VideoCodecRow)
                output = InfoPage::orMissing(output);
            if (twoColumns)
                html.add(DVD_ROW_TWO, {label, InfoPage::orMissing(source)});
            else
                html.add(DVD_ROW_THREE, {label, InfoPage::orMissing(source), output});
        }
    }

    addAudioTrackRows(html, page, twoColumns);
    html.add(INFO_TABLE_END);
    return html.html();
}
