#include "itemdata/oxmtaskitemdata.h"

#include "effects/effectkeys.h"
#include "framework/oxskin.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"

namespace {

constexpr qint64 MsPerSecond = 1000;

// A segment time in the record's unit as clock text: milliseconds keep three digits. A negative time has no text.
QString segmentTimeText(qint64 value, bool isMs)
{
    if (value < 0)
        return {};
    return isMs ? OxmConvertTaskUtils::timeString(value, false) : OxmConvertTaskUtils::timeString(value * MsPerSecond);
}

// The picture that stands for a segment without pictures; empty when the skin has none.
QString audioSegmentPicture()
{
    const QFileInfo picture = OxSkinManager::instance()->currentSkin()->fileInfo(QStringLiteral("large_mitaudio.png"));
    return picture.exists() ? picture.absoluteFilePath() : QString();
}

} // namespace

// The name keeps the base name recorded at the first label, so that labels never pile up. The times are stored
// twice: as clock text for readers of milliseconds, and raw with their unit for those that compute with them.
int OxmTaskItemData::SetClipInfoFromMap(const QMap<QString, QVariant> &segment, bool isProfileItem)
{
    if (segment.isEmpty())
        return 0;
    const int start = segment.value(Prop::Start).toInt();
    const int end = segment.value(Prop::End).toInt();
    const int max = segment.value(Prop::Max).toInt();
    const bool ms = segment.value(Prop::IsMs).toBool();
    const QString startText = segmentTimeText(start, ms);
    const QString endText = segmentTimeText(end, ms);

    if (!nameEditByUser() && !isProfileItem) {
        QString baseName = propValue(Prop::SegmentOriginalName).toString();
        if (baseName.isEmpty()) {
            baseName = name();
            setPropValue(Prop::SegmentOriginalName, baseName);
        }
        const QString label = QStringLiteral("Segment") + QString::number(segment.value(Prop::SegmentIndex).toInt())
                              + u'(' + startText + u'-' + endText + u')';
        setPropValue(Prop::Name, baseName + QStringLiteral(" - ") + label);
    }

    setPropValue(Prop::Duration, segmentTimeText(qint64(end) - start, ms));
    setPropValue(Prop::Start, startText);
    setPropValue(Prop::End, endText);
    setPropValue(Prop::Max, segmentTimeText(max, ms));
    setPropValue(Prop::IsMs, ms);
    setPropValue(Prop::UniqueId, segment.value(Prop::UniqueId).toInt());
    const bool audioOnly = segment.value(Prop::IsAudioSegment).toBool();
    setPropValue(Prop::IsAudioSegment, audioOnly);

    const QString thumbnail = segment.value(Prop::ThumbPath).toString();
    setPropValue(Prop::ThumbPath, audioOnly ? audioSegmentPicture() : thumbnail);
    setPropValue(Prop::FirstFrameImage, audioOnly ? QString() : thumbnail);
    setPropValue(Prop::RealStart, start);
    setPropValue(Prop::RealEnd, end);
    return 0;
}

void OxmTaskItemData::clipInfo(SegmentInfo &info) const
{
    const auto time = [this](QLatin1StringView key) {
        return qint32(OxmConvertTaskUtils::timeValue(propValue(key).toString()));
    };
    info.index = propValue(Prop::SegmentIndex).toInt();
    info.nID = propValue(Prop::ClipId).toInt();
    info.start = time(Prop::Start);
    info.end = time(Prop::End);
    info.max = time(Prop::Max);
    info.min = time(Prop::Min);
    info.mask = propValue(Prop::Mask).toInt();
    info.thumbPath = propValue(Prop::ThumbPath).toString();
    info.uniqueID = propValue(Prop::UniqueId).toInt();
    info.isMs = propValue(Prop::IsMs).toBool();
    info.isAudioSegment = propValue(Prop::IsAudioSegment).toBool();
}

qint64 OxmTaskItemData::sourceDuration() const
{
    return OxmConvertTaskUtils::timeValue(propValue(Prop::Duration).toString());
}

qint64 OxmTaskItemData::startTime() const
{
    return OxmConvertTaskUtils::timeValue(propValue(Prop::Start).toString());
}

// A segment plays from its raw start to its raw end, which a record in seconds leaves in seconds; anything else plays
// its whole length.
qint64 OxmTaskItemData::duration() const
{
    const QVariant realStart = propValue(Prop::RealStart);
    if (!realStart.isValid())
        return sourceDuration();
    const qint64 length = propValue(Prop::RealEnd).toLongLong() - realStart.toLongLong();
    const QVariant isMs = propValue(Prop::IsMs);
    return isMs.isValid() && !isMs.toBool() ? length * MsPerSecond : length;
}

// The part of the playing length that the profile's start and end leave.
qint64 OxmTaskItemData::taskDuration()
{
    const qint64 length = duration();
    qint64 start = std::max<qint64>(m_profile.startTime(), 0);
    if (start >= length)
        start = length;
    qint64 end = m_profile.endTime();
    if (end == 0 || end > length)
        end = length;
    return end - start;
}

QMap<QString, QVariant> OxmTaskItemData::transitionData() const
{
    if (!m_props.contains(Prop::TransPattern))
        return {};
    constexpr int Enabled = Qt::Checked;
    const int enable = propValue(Prop::TransEnable).toInt();
    return {
        {Prop::TransLength, propValue(Prop::TransLength).toInt()},
        {Prop::TransPattern, propValue(Prop::TransPattern)},
        {Prop::TransEnable, enable},
        {EffectKey::CheckState, enable == Enabled},
    };
}
