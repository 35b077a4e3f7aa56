// The display and sort value of every cell of a task row, chosen by the column's key. Both run on every paint and
// every comparison of the task list: they read the task and its store only, never a file, and write no log.

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/mediatext_p.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxtaskcolumn.h"
#include "profiles/profilekeys.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

using namespace ItemDefines;

namespace {

// Not a column of the table, but asked for like one.
inline constexpr QLatin1StringView StartTimeKey{"start_time"};

// What every rule of a cell looks at: the task, its store and the property of the cell's key.
struct Cell
{
    // Both references are borrowed for the length of one cellValue call, so a rule must not keep a
    // Cell. The item is const but the store is not, because the name rules write the output's file
    // name into its profile.
    const OxmTaskItem &item;
    OxmTaskItemData &store;
    QVariant v;

    int kind() const { return item.itemType(); }
    bool flag(OxmTaskItem::ITEM_TYPE_MARK_TAG mark) const { return item.typeMark().testFlag(mark); }
    // Callers take a negative result to mean that the task has no stream of this type.
    int firstStream(QLatin1StringView type) const { return store.streamIndex(QString(type)); }
};

using CellRule = std::function<QVariant(const Cell &)>;

const QString EmptyText = QLatin1StringView("");

// A number of a property or stream value; 0 for a text that is none, and for infinities and "nan".
double numberOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return MediaText::numberOf(value.toString());
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0.0;
}

// ok may be null. A value that is no whole number gives 0, so a caller that must tell this from a
// real 0 has to pass ok, as the file size rule does.
qint64 integerOf(const QVariant &value, bool *ok = nullptr)
{
    return value.toLongLong(ok);
}

// The rules pass "B" with one decimal for file sizes and "b" with none for bit rates.
QString sizeText(qint64 size, const char *unit, int decimals)
{
    return OxmTaskItemData::dataSizeString(size, QLatin1StringView(unit), decimals);
}

// Three decimals in every case, so 25 becomes "25.000". The keys of the table in aspectText are
// written in this form and must stay so to be found.
QString fixed3(double value)
{
    return QStringLiteral("%1").arg(value, 0, 'f', 3);
}

// The size the task list shows for a task's output. The measured size is kept on the item, but only the item
// knows whether its files still stand for it: a deleted output is estimated again.
qint64 shownOutputSize(const OxmTaskItem &item)
{
    return item.outputSize(0);
}

// durationParams fills both values through its arguments; the start is not needed here.
qint64 outputLength(const OxmTaskItem &item)
{
    qint64 start = 0;
    qint64 length = 0;
    item.durationParams(start, length);
    return length;
}

// An invalid value leaves the cell blank instead of showing a 0.
QVariant countOrNothing(int count)
{
    return count > 0 ? QVariant(count) : QVariant();
}

// What a counting column counts: stream records, or for sound and subtitles the effect model's entries.
int streamsOf(const Cell &cell, QLatin1StringView key)
{
    // The key decides what is counted, and any key other than the three tested here falls through
    // to the subtitles. A new counting column therefore needs its own test.
    if (key == ColumnKey::StreamCount)
        return cell.store.streamCount();
    if (key == ColumnKey::VideoCount)
        return cell.store.streamCount(QString(StreamType::Video));
    if (key == ColumnKey::AudioCount)
        return cell.store.streamCount(QString(StreamType::Audio));
    return cell.store.streamCount(QString(StreamType::Subtitle));
}

// A DVD root, a profile folder and a clip root show no stream counts: their streams are their children's.
CellRule shownStreamCount(QLatin1StringView key)
{
    // The key is captured by value because the rule lives on in a static table after this function
    // has returned. The view inside it refers to a ColumnKey literal, which lasts as long as the
    // program.
    return [key](const Cell &c) -> QVariant {
        if (c.item.isDVDRootNode() || c.kind() == ProfileFolder || c.kind() == Clip)
            return {};
        return streamsOf(c, key);
    };
}

// Unlike the shown count, this one makes no exception for DVD roots, profile folders or clip
// roots: they sort by the count their own store gives, and a count of 0 gives an invalid value.
CellRule sortedStreamCount(QLatin1StringView key)
{
    return [key](const Cell &c) -> QVariant { return countOrNothing(streamsOf(c, key)); };
}

// The bit rate of a cell: its property, else the first stream's of that type while the property is null.
qint64 streamBitrate(const Cell &cell, QLatin1StringView type)
{
    // The property wins whenever it is not null, even if it is 0. The stream is asked only for a
    // null property, and without such a stream the number read from the property stands.
    qint64 rate = integerOf(cell.v);
    const int stream = cell.firstStream(type);
    if (OxmTaskItemData::isNullValue(cell.v) && stream >= 0)
        rate = cell.store.bitrate(stream);
    return rate;
}

// Same order as streamBitrate: a property that is not null, then the first audio stream. The
// number is unformatted, so the display and the sort rule share it.
int sampleRateOf(const Cell &cell)
{
    int rate = cell.v.toInt();
    const int stream = cell.firstStream(StreamType::Audio);
    if (OxmTaskItemData::isNullValue(cell.v) && stream >= 0)
        rate = cell.store.sampleRate(stream);
    return rate;
}

// Returns the property with its type unchanged, since the same rule serves both tables.
QVariant channelsOf(const Cell &cell)
{
    const int stream = cell.firstStream(StreamType::Audio);
    if (OxmTaskItemData::isNullValue(cell.v) && stream >= 0)
        return cell.store.channels(stream);
    return cell.v;
}

// The aspect of a cell before it is written: the property, else the first video stream's value.
double aspectOf(const Cell &cell, bool fromSize)
{
    // A property that is not null ends the search, and so does a task without video. Only then is
    // the stream's own aspect read.
    double aspect = numberOf(cell.v);
    const int stream = cell.firstStream(StreamType::Video);
    if (!OxmTaskItemData::isNullValue(cell.v) || stream < 0)
        return aspect;
    aspect = numberOf(cell.store.streamProp(stream, QString(Key::AspectRatio)));
    const int width = cell.store.width(stream);
    const int height = cell.store.height(stream);
    // Values up to 0.001 count as no aspect, which includes the 0 that numberOf gives for a text
    // that is no number. A stream of 1920 by 1080 then gives 1.777... from its size. Only the
    // display asks for this; the sort value passes fromSize as false.
    if (fromSize && !(aspect > 0.001) && width > 0 && height > 0)
        aspect = double(width) / double(height);
    return aspect;
}

QVariant aspectText(const Cell &cell)
{
    const double aspect = aspectOf(cell, true);
    if (!(aspect > 0.001))
        return {};
    static const QHash<QString, QString> named{
        {QStringLiteral("1.778"), QStringLiteral("16:9")},
        {QStringLiteral("1.333"), QStringLiteral("4:3")},
        {QStringLiteral("1.500"), QStringLiteral("3:2")},
    };
    // The lookup goes by the rounded text, so that inexact quotients still match: 1920 / 1080
    // becomes "1.778" and is shown as "16:9". A ratio without a name is shown as its number, so
    // 1920 by 800 gives "2.400".
    const QString text = fixed3(aspect);
    return named.value(text, text);
}

QVariant frameRateText(const Cell &cell)
{
    // Three outcomes: a null property gives the first video stream's text as it stands, a property
    // above 0.001 is written with three decimals, and any other property is shown unchanged.
    const double rate = numberOf(cell.v);
    if (OxmTaskItemData::isNullValue(cell.v)) {
        const int stream = cell.firstStream(StreamType::Video);
        if (stream < 0)
            return {};
        return cell.store.streamProp(stream, QString(Key::FrameRate)).toString();
    }
    return rate > 0.001 ? QVariant(fixed3(rate)) : cell.v;
}

// The number behind frameRateText, taken from the same two sources, so that rates compare by value
// and not as text.
double frameRateValue(const Cell &cell)
{
    const int stream = cell.firstStream(StreamType::Video);
    if (OxmTaskItemData::isNullValue(cell.v) && stream >= 0)
        return cell.store.framerate(stream);
    return numberOf(cell.v);
}

// Width and height as the "video_size" cell has them: the properties, else both from the first video stream.
std::pair<QString, QString> videoSides(const Cell &cell)
{
    QString width = cell.store.propValue(QString(Key::Width)).toString();
    QString height = cell.store.propValue(QString(Key::Height)).toString();
    const int stream = cell.firstStream(StreamType::Video);
    // If either side is missing, both are taken from the stream, so a width from the properties is
    // never paired with a height from the stream.
    if ((width.isEmpty() || height.isEmpty()) && stream >= 0) {
        width = QString::number(cell.store.width(stream));
        height = QString::number(cell.store.height(stream));
    }
    return {width, height};
}

// A time text without its fraction: up to the first "." (pictures) or the last (start times).
QVariant withoutFraction(const QVariant &value, bool atFirstDot)
{
    // Both ways turn "00:01:02.500" into "00:01:02". A value with nothing to cut is returned as it
    // came, with its own type; for pictures that includes a text that begins with the dot.
    const QString text = value.toString();
    const qsizetype dot = atFirstDot ? text.indexOf(u'.') : text.lastIndexOf(u'.');
    if (dot < 0 || (atFirstDot && dot == 0))
        return value;
    return text.left(dot);
}

// Both tables use this rule, so start times are sorted by the same text that is shown.
QVariant startTimeText(const Cell &cell)
{
    return cell.item.isConvertable() ? withoutFraction(cell.v, false) : QVariant(EmptyText);
}

// Tasks that can be converted and the two component kinds show the length of their output, taken
// from durationParams and not from the property. A picture shows its stored text without the
// fraction, and every other kind shows an empty text.
QVariant durationText(const Cell &cell)
{
    if (cell.item.isConvertable() || cell.kind() == VideoComponent || cell.kind() == AudioComponent)
        return OxmConvertTaskUtils::timeString(outputLength(cell.item), true);
    if (cell.kind() == Picture)
        return withoutFraction(cell.v, true);
    return EmptyText;
}

// Brings the output's file name in line with the name shown, without making the store dirty.
void followName(OxmTaskItemData &store, const QString &name)
{
    // The comparison comes first because this runs each time a name cell is asked for: the profile
    // is written only when the name has changed.
    if (store.profile().paramText(Param::FileName) != name)
        store.profile().setParam(Param::FileName, name);
}

// With three children and no translation loaded this gives "Clip(3 Segment)". The number follows
// the child count, so the name changes as segments come and go.
QString clipRootSortName(const OxmTaskItem &item)
{
    return QCoreApplication::translate("OxmTaskItem", "Clip") + u'(' + QString::number(item.childCount()) + u' '
           + QCoreApplication::translate("OxmTaskItem", "Segment") + u')';
}

// The table is built on the first call and shared by all items, so a rule may depend only on the
// Cell it is given. A column without an entry, such as the genre, shows its property unchanged
// through cellValue.
const QHash<QString, CellRule> &displayRules()
{
    using Mark = OxmTaskItem::ITEM_TYPE_MARK_TAG;
    static const QHash<QString, CellRule> rules{
        {ColumnKey::Name,
         [](const Cell &c) -> QVariant {
             // Asking for this cell also writes: the name shown becomes the file name of the
             // output.
             const QString name = c.item.name();
             followName(c.store, name);
             return name;
         }},
        {ColumnKey::Status,
         [](const Cell &c) -> QVariant {
             // A task with several outputs below it and a profile folder have no status text of
             // their own to show.
             if (c.flag(Mark::HasOutputProfiles) || c.kind() == ProfileFolder)
                 return EmptyText;
             return c.item.status(Oxm::StatusTextRole);
         }},
        {ColumnKey::LeftTime, [](const Cell &c) -> QVariant { return c.item.leftTime(); }},
        {ColumnKey::FileSize,
         [](const Cell &c) -> QVariant {
             if (c.flag(Mark::HasOutputProfiles) || c.kind() == ProfileFolder || !c.v.isValid())
                 return {};
             // The property may be a number or a text. A number is written as a size, and a text
             // that does not convert is shown as it is.
             bool ok = false;
             const qint64 size = integerOf(c.v, &ok);
             return ok ? sizeText(size, "B", 1) : c.v.toString();
         }},
        {ColumnKey::Format,
         [](const Cell &c) -> QVariant {
             if (c.flag(Mark::HasOutputProfiles) || c.kind() == ProfileFolder || c.item.isAudioCD())
                 return EmptyText;
             return c.v;
         }},
        {ColumnKey::Url,
         [](const Cell &c) -> QVariant {
             if (c.item.isJointRootNode() || c.kind() == ProfileFolder || c.item.isAudioCD())
                 return {};
             return OxmConvertTaskUtils::decodeUrl(c.v.toString());
         }},
        {ColumnKey::OutSize,
         [](const Cell &c) -> QVariant {
             return c.item.isConvertable() ? QVariant(sizeText(shownOutputSize(c.item), "B", 1)) : QVariant();
         }},
        {ColumnKey::Bitrate,
         [](const Cell &c) -> QVariant {
             // The property alone decides here; unlike the video and audio bit rates, this column
             // does not fall back to a stream.
             if (c.kind() == ProfileFolder || c.kind() == OutputProfile || !c.v.isValid())
                 return {};
             return sizeText(integerOf(c.v), "b", 0);
         }},
        {ColumnKey::Duration, durationText},
        {StartTimeKey, startTimeText},
        {ColumnKey::ChapterCount,
         [](const Cell &c) -> QVariant {
             if (c.kind() == Clip || c.kind() == ProfileFolder)
                 return EmptyText;
             return countOrNothing(c.store.chapterCount());
         }},
        {ColumnKey::StreamCount, shownStreamCount(ColumnKey::StreamCount)},
        {ColumnKey::VideoCount, shownStreamCount(ColumnKey::VideoCount)},
        {ColumnKey::AudioCount, shownStreamCount(ColumnKey::AudioCount)},
        {ColumnKey::SubtitleCount, shownStreamCount(ColumnKey::SubtitleCount)},
        {ColumnKey::VideoBitrate,
         [](const Cell &c) -> QVariant {
             const qint64 rate = streamBitrate(c, StreamType::Video);
             return rate > 0 ? QVariant(sizeText(rate, "b", 0)) : QVariant();
         }},
        {ColumnKey::AudioBitrate,
         [](const Cell &c) -> QVariant {
             const qint64 rate = streamBitrate(c, StreamType::Audio);
             return rate > 0 ? QVariant(sizeText(rate, "b", 0)) : QVariant();
         }},
        {ColumnKey::FrameRate, frameRateText},
        {ColumnKey::AspectRatio, aspectText},
        {ColumnKey::SampleRate,
         [](const Cell &c) -> QVariant {
             const int rate = sampleRateOf(c);
             return rate < 1 ? QVariant() : QVariant(QString::number(rate));
         }},
        {ColumnKey::Channels, channelsOf},
        {ColumnKey::VideoSize,
         [](const Cell &c) -> QVariant {
             // Gives "1920 x 1080", or nothing while one side is still empty after the stream has
             // been tried.
             const auto [width, height] = videoSides(c);
             if (width.isEmpty() || height.isEmpty())
                 return {};
             return width + QLatin1StringView(" x ") + height;
         }},
    };
    return rules;
}

// The counterpart of displayRules for comparisons. Sizes, rates and counts stay numbers here,
// since as text "1000" would come before "900". A column without an entry is compared by its raw
// property.
const QHash<QString, CellRule> &sortRules()
{
    using Mark = OxmTaskItem::ITEM_TYPE_MARK_TAG;
    // Makes columns compare as text whatever type the property has. It captures nothing, so the
    // static table can hold copies of it.
    const auto asText = [](const Cell &c) -> QVariant { return c.v.toString(); };
    static const QHash<QString, CellRule> rules{
        {ColumnKey::Name,
         [](const Cell &c) -> QVariant {
             // A clip root sorts by its generated name with the segment count and, as in the
             // display rule, passes that name on to the profile. Other kinds use the store's
             // display name and write nothing.
             if (c.kind() != Clip)
                 return c.store.displayName();
             const QString name = clipRootSortName(c.item);
             followName(c.store, name);
             return name;
         }},
        {ColumnKey::Target,
         [](const Cell &c) -> QVariant {
             if (c.flag(Mark::ClipsMerged) || c.flag(Mark::HasOutputProfiles))
                 return QStringLiteral("-");
             return c.item.profileName();
         }},
        {ColumnKey::Status, [](const Cell &c) -> QVariant { return c.item.status(Oxm::StatusStatusRole); }},
        {ColumnKey::FileSize,
         [](const Cell &c) -> QVariant {
             if (c.flag(Mark::ClipsMerged) || c.flag(Mark::HasOutputProfiles) || !c.v.isValid())
                 return {};
             return qlonglong(integerOf(c.v));
         }},
        {ColumnKey::OutSize, [](const Cell &c) -> QVariant { return qlonglong(shownOutputSize(c.item)); }},
        {ColumnKey::Bitrate,
         [](const Cell &c) -> QVariant { return c.v.isValid() ? QVariant(qlonglong(integerOf(c.v))) : QVariant(); }},
        {ColumnKey::Duration,
         [](const Cell &c) -> QVariant {
             // Tasks that cannot be converted all compare as 0 and so stay together.
             return c.item.isConvertable() ? QVariant(qlonglong(c.item.duration())) : QVariant(0);
         }},
        {StartTimeKey, startTimeText},
        {ColumnKey::LeftTime, [](const Cell &c) -> QVariant { return c.item.leftTime(); }},
        {ColumnKey::ChapterCount,
         [](const Cell &c) -> QVariant {
             if (c.kind() == ProfileFolder)
                 return QStringLiteral("-");
             return countOrNothing(c.store.chapterCount());
         }},
        {ColumnKey::StreamCount, sortedStreamCount(ColumnKey::StreamCount)},
        {ColumnKey::VideoCount, sortedStreamCount(ColumnKey::VideoCount)},
        {ColumnKey::AudioCount, sortedStreamCount(ColumnKey::AudioCount)},
        {ColumnKey::SubtitleCount, [](const Cell &c) -> QVariant { return streamsOf(c, ColumnKey::SubtitleCount); }},
        {ColumnKey::VideoBitrate,
         [](const Cell &c) -> QVariant {
             // Without a positive rate the raw property is the sort value, so an unset property
             // stays unset and does not become 0.
             const qint64 rate = streamBitrate(c, StreamType::Video);
             return rate > 0 ? QVariant(qlonglong(rate)) : c.v;
         }},
        {ColumnKey::AudioBitrate,
         [](const Cell &c) -> QVariant { return qlonglong(streamBitrate(c, StreamType::Audio)); }},
        {ColumnKey::FrameRate, [](const Cell &c) -> QVariant { return frameRateValue(c); }},
        {ColumnKey::AspectRatio, [](const Cell &c) -> QVariant { return aspectOf(c, false); }},
        {ColumnKey::SampleRate, [](const Cell &c) -> QVariant { return sampleRateOf(c); }},
        {ColumnKey::Channels, channelsOf},
        {ColumnKey::VideoSize,
         [](const Cell &c) -> QVariant {
             const auto [width, height] = videoSides(c);
             // Sizes sort by their area: 1920 by 1080 gives 2073600. The product is made in 64
             // bits and then limited to the range of int, so 65536 by 65536 gives INT_MAX instead
             // of overflowing. A side that is empty or no number counts as 0.
             const qint64 pixels = qint64(width.toInt()) * qint64(height.toInt());
             return int(std::clamp<qint64>(pixels, INT_MIN, INT_MAX));
         }},
        {ColumnKey::Track,
         [](const Cell &c) -> QVariant {
             // "3/12" sorts as 3, so track 10 comes after track 9. Without a number before the
             // slash the whole value is converted, which gives 0 for "/12".
             const QString track = c.v.toString();
             const qsizetype slash = track.indexOf(u'/');
             return slash > 0 ? track.left(slash).toInt() : c.v.toInt();
         }},
        {ColumnKey::Artist, asText},
        {ColumnKey::Album, asText},
        {ColumnKey::Genre, asText},
        {ColumnKey::Studio, asText},
        {ColumnKey::Director, asText},
        {ColumnKey::Actors, asText},
        {ColumnKey::Year, [](const Cell &c) -> QVariant { return c.v.toDate(); }},
    };
    return rules;
}

// The one path for both tables: it reads the property of the key, then lets the key's rule turn it
// into the cell's value. The property is read even when the rule ignores it, and it is itself the
// answer when the key has no rule.
QVariant cellValue(const OxmTaskItem &item, const QString &key, const QHash<QString, CellRule> &rules)
{
    // Tested before the Cell is built, because the Cell holds the store by reference. An item
    // without a store gives an invalid value for every key.
    OxmTaskItemData *store = item.itemData();
    if (!store)
        return {};
    const Cell cell{item, *store, store->propValue(key)};
    const auto rule = rules.constFind(key);
    return rule == rules.cend() ? cell.v : (*rule)(cell);
}

} // namespace

// The value to show. The static reference binds once, so later calls go straight to the lookup.
QVariant OxmTaskItem::data(const QString &key) const
{
    static const auto &rules = displayRules();
    return cellValue(*this, key, rules);
}

// The value to compare by, found in the same way as data but through the sort table. For one key
// the two may differ in type: a file size is a formatted text there and a number here.
QVariant OxmTaskItem::data_rude(const QString &key) const
{
    static const auto &rules = sortRules();
    return cellValue(*this, key, rules);
}
