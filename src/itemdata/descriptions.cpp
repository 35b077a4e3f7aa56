// The short HTML descriptions that items give of themselves: the tool tip of the name cell.

#include "itemdata/infopage.h"
#include "itemdata/itemdvdroot.h"
#include "itemdata/itemimage.h"
#include "itemdata/itemunknown.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/writelog.h"

namespace {

// What may follow the name row, in the order in which the rows appear.
enum class Row { Size, Duration, PreciseDuration, JointDuration, BitRate, StartTime, EndTime, Url };

struct KindRows
{
    QList<Row> rows;
    bool logWithoutUrl = false; // a kind that should always know its source
};

KindRows rowsOfKind(ItemDefines::ITEM_TYPE kind)
{
    using namespace ItemDefines;
    switch (kind) {
    case Audio:
    case Video:
        return {{Row::Size, Row::Duration, Row::BitRate, Row::Url}, true};
    case Title:
    case Chapter:
        return {{Row::Duration, Row::Url}, true};
    case Segment:
        return {{Row::StartTime, Row::EndTime, Row::PreciseDuration, Row::BitRate, Row::Url}, true};
    case Clip:
    case OutputProfile:
        return {{Row::Url}, true};
    case CdTrack:
    case CueTrack:
        return {{Row::Duration, Row::BitRate, Row::Url}, true};
    case JointVideo:
    case JointAudio:
        return {{Row::JointDuration}, false};
    case VideoComponent:
    case AudioComponent:
        return {{Row::Duration, Row::BitRate, Row::Url}, false};
    default:
        return {};
    }
}

constexpr QLatin1StringView DescriptionRow{"%1&nbsp;&nbsp;<b>%2</b><br />"};
constexpr QLatin1StringView UrlRow{"URL:&nbsp;&nbsp;<b>%1</b><br />"};

// the translated label, two blanks, the value in bold
QString row(const char *label, const QString &value)
{
    return InfoPage().add(DescriptionRow, {InfoPage::label(label), value}).html();
}

QString longTime(qint64 ms)
{
    return OxmConvertTaskUtils::timeString(ms, false);
}

QString shortTime(qint64 ms)
{
    return OxmConvertTaskUtils::timeString(ms, true);
}

bool hasUrl(const OxmTaskItemData &data)
{
    return data.props().contains(Prop::Url);
}

// The one row that is not translated; empty when the store holds no location.
QString urlRow(const OxmTaskItemData &data)
{
    if (!hasUrl(data))
        return {};
    return InfoPage().add(UrlRow, {OxmConvertTaskUtils::decodeUrl(data.url())}).html();
}

QString nameRow(const QString &name)
{
    return row(QT_TRANSLATE_NOOP("OxmTaskItem", "Name:"), name);
}

// The codec, bit rate, size and rate of the first video and audio streams of a component.
QString streamDetails(OxmTaskItemData &data, bool audioComponent)
{
    QString text;
    if (const QMap<QString, QVariant> *video = data.stream(data.streamIndex(StreamType::Video))) {
        const auto textOf = [video](QLatin1StringView key) { return video->value(key).toString(); };
        text += row(QT_TRANSLATE_NOOP("OxmTaskItem", "Video Codec:"), textOf(Key::CodecName));
        text += row(QT_TRANSLATE_NOOP("OxmTaskItem", "Video Bitrate:"),
                    InfoFormat::bitRate(video->value(Key::Bitrate).toLongLong()));
        text += row(QT_TRANSLATE_NOOP("OxmTaskItem", "Dimensions:"),
                    textOf(Key::Width) + QLatin1String(" X ") + textOf(Key::Height));
        text += row(QT_TRANSLATE_NOOP("OxmTaskItem", "Frame Rate:"), textOf(Key::FrameRate));
    }
    if (const QMap<QString, QVariant> *audio = data.stream(data.streamIndex(StreamType::Audio))) {
        QString codec = audio->value(Key::CodecName).toString();
        if (codec.isEmpty() && audioComponent)
            codec = QStringLiteral("cda_audio");
        text += row(QT_TRANSLATE_NOOP("OxmTaskItem", "Audio Codec:"), codec);
        text += row(QT_TRANSLATE_NOOP("OxmTaskItem", "Audio Bitrate:"),
                    InfoFormat::bitRate(audio->value(Key::Bitrate).toLongLong()));
    }
    return text;
}

} // namespace

QString OxmTaskItem::paramDescription(bool detailed)
{
    const ItemDefines::ITEM_TYPE kind = itemType();
    QString text = nameRow(name());
    OxmTaskItemData &data = *m_data;
    const bool component = kind == ItemDefines::VideoComponent || kind == ItemDefines::AudioComponent;
    if (component && detailed) {
        text += row(QT_TRANSLATE_NOOP("OxmTaskItem", "Duration:"), longTime(data.duration()));
        text += row(QT_TRANSLATE_NOOP("OxmTaskItem", "Bit Rate:"), InfoFormat::bitRate(data.bitrate()));
        text += streamDetails(data, kind == ItemDefines::AudioComponent);
        return text + urlRow(data);
    }

    const KindRows kindRows = rowsOfKind(kind);
    for (const Row part : kindRows.rows) {
        switch (part) {
        case Row::Size:
            text += row(QT_TRANSLATE_NOOP("OxmTaskItem", "Size:"), InfoFormat::size(data.fileSize()));
            break;
        case Row::Duration:
            text += row(QT_TRANSLATE_NOOP("OxmTaskItem", "Duration:"), shortTime(data.duration()));
            break;
        case Row::PreciseDuration:
            text += row(QT_TRANSLATE_NOOP("OxmTaskItem", "Duration:"), longTime(data.duration()));
            break;
        case Row::JointDuration:
            text += row(QT_TRANSLATE_NOOP("OxmTaskItem", "Duration:"), InfoFormat::duration(duration()));
            break;
        case Row::BitRate:
            text += row(QT_TRANSLATE_NOOP("OxmTaskItem", "Bit Rate:"), InfoFormat::bitRate(data.bitrate()));
            break;
        case Row::StartTime:
            text += row(QT_TRANSLATE_NOOP("OxmTaskItem", "Start Time:"), shortTime(data.startTime()));
            break;
        case Row::EndTime:
            text += row(QT_TRANSLATE_NOOP("OxmTaskItem", "End Time:"), shortTime(data.startTime() + data.duration()));
            break;
        case Row::Url:
            if (!hasUrl(data) && kindRows.logWithoutUrl)
                OXM_LOG_POINT();
            text += urlRow(data);
            break;
        }
    }
    return text;
}

QString ItemUnknown::paramDescription(bool)
{
    return nameRow(name());
}

QString ItemDVDRoot::paramDescription(bool)
{
    return nameRow(name());
}

QString ItemImage::paramDescription(bool)
{
    const QString width = m_data->propValue(Prop::Width).toString();
    const QString height = m_data->propValue(Prop::Height).toString();
    const QString displayName = m_data->displayName();
    return nameRow(name()) + row(QT_TRANSLATE_NOOP("OxmTaskItem", "Duration:"), longTime(m_data->duration()))
           + row(QT_TRANSLATE_NOOP("OxmTaskItem", "Dimensions:"), width + QLatin1String(" X ") + height)
           + row(QT_TRANSLATE_NOOP("OxmTaskItem", "Image Format:"),
                 displayName.mid(displayName.lastIndexOf(u'.') + 1).toUpper())
           + urlRow(*m_data);
}
