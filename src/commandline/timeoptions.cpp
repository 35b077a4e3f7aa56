// Where a task's conversion lies within its source: its start, and the "-ss" and "-t" options of the engine.

#include "commandline/timeoptions.h"

#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "profiles/profilekeys.h"

#include <algorithm>
#include <cmath>

using namespace ItemDefines;

namespace TimeOptions {
bool asksForLength(const QString &lengthText)
{
    return !lengthText.isEmpty() && lengthText.compare(u"full", Qt::CaseInsensitive) != 0;
}

// With duration 60000, ownStart 10000, cutStart 5000, profileStart 20000 and profileLength 50000
// the range is 15000 to 75000. The start becomes 35000, and as 35000 + 50000 passes the end, the
// length shrinks to 40000.
Window optionWindow(qint64 duration, qint64 ownStart, qint64 cutStart, qint64 profileStart, qint64 profileLength)
{
    const qint64 begin = ownStart + cutStart;
    const qint64 end = begin + duration;
    Window window;
    window.length = profileLength != 0 ? std::min(duration, profileLength) : duration;
    // A profile start beyond the range stops at its end, which leaves a length of 0. A negative
    // one is ignored.
    window.start = std::min(profileStart > 0 ? begin + profileStart : begin, end);
    if (window.start + window.length > end)
        window.length = end - window.start;
    return window;
}

// Works within the duration and adds ownStart last. Duration 60000, ownStart 10000, profileStart
// 20000 and a length of 50000 leave 40000 after the start; 50000 does not fit, so the length stays
// 40000 and the start becomes 30000.
Window measuredWindow(qint64 duration, qint64 ownStart, qint64 profileStart, bool asksLength, qint64 profileLength)
{
    Window window;
    // The inner max keeps the upper bound from falling below 0, since clamp() needs its bounds in
    // order. A negative duration therefore gives start 0, and its length is raised to 0 below.
    window.start = std::clamp<qint64>(profileStart, 0, std::max<qint64>(duration, 0));
    window.length = duration - window.start;
    if (asksLength && window.start + profileLength <= duration)
        window.length = profileLength;
    window.length = std::max<qint64>(window.length, 0);
    window.start += ownStart;
    return window;
}

QString startText(qint64 ms)
{
    return ms % 1000 == 0 ? QString::number(ms / 1000) : QString::number(double(ms) / 1000.0, 'f', 3);
}

QString lengthText(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'f', 3);
}

} // namespace TimeOptions

namespace {

// An output-profile item takes its source times from the item it belongs to. That can be null, so
// callers check the result.
const OxmTaskItem *sourceItemOf(const OxmTaskItem &item)
{
    return item.itemType() == OutputProfile ? item.ori_item() : &item;
}

qint64 clockMs(const OxmTaskItemData &store, QLatin1StringView key)
{
    return OxmConvertTaskUtils::timeValue(store.propValue(key).toString());
}

// The profile's start, 0 without one.
qint64 profileStartMs(const OxmProfileData &profile)
{
    return profile.hasParam(Param::Start) ? Ox::profileTimeMs(profile.paramText(Param::Start)) : 0;
}

bool profileAsksForLength(const OxmProfileData &profile)
{
    return profile.hasParam(Param::Length) && TimeOptions::asksForLength(profile.paramText(Param::Length));
}

// A task without effect data counts as one without chosen tracks.
bool usesChosenTracks(const OxmTaskItemData &store)
{
    const OxEffectModel *effects = store.effectData();
    return effects && (effects->useCustomAudio() || effects->useCustomSubtitle());
}

// Takes a null item as not coming from a DVD, so durationParams() can pass its source unchecked.
// The kind is only there for the call and is not used afterwards.
bool comesFromDvd(const OxmTaskItem *item)
{
    ItemDefines::ITEM_TYPE kind = UnknownFile;
    return item && item->isDVDSource(kind);
}

} // namespace

qint64 OxmTaskItem::getItemStartTime() const
{
    const OxmTaskItem *source = sourceItemOf(*this);
    if (!source)
        return 0;
    const OxmTaskItemData &store = *source->itemData();
    qint64 start = 0;
    // An empty Start also switches RealStart off; only the source start can then count.
    if (!store.propValue(Prop::Start).toString().isEmpty()) {
        const QVariant realStart = store.propValue(Prop::RealStart);
        // RealStart wins over the Start text and is in seconds unless IsMs is set. A RealStart of
        // 12 without IsMs gives 12000, and a SourceStart of five seconds makes that 17000.
        if (!realStart.toString().isEmpty())
            start = realStart.toLongLong() * (store.propValue(Prop::IsMs).toBool() ? 1 : 1000);
        else
            start = clockMs(store, Prop::Start);
    }
    if (!store.propValue(Prop::SourceStart).toString().isEmpty())
        start += clockMs(store, Prop::SourceStart);
    return start;
}

QStringList OxmTaskItem::durationParams() const
{
    if (!isConvertable())
        return {};
    const OxmTaskItem *source = sourceItemOf(*this);
    const OxmProfileData &profile = m_data->profile();
    const qint64 duration = this->duration();
    const qint64 profileLength =
        profileAsksForLength(profile) ? Ox::profileTimeMs(profile.paramText(Param::Length)) : 0;
    // The item's own start is read from this task, but the cut start from the source item, which
    // differs for an output profile. Without a source the cut start is 0.
    const TimeOptions::Window window = TimeOptions::optionWindow(
        duration, clockMs(*m_data, Prop::Start), source ? clockMs(*source->itemData(), Prop::SourceStart) : 0,
        profileStartMs(profile), profileLength);

    // A segment is a cut, so its length is always given; so is a profile's length.
    const bool cutsLength = profileLength != 0 || itemType() == Segment
                            || (itemType() == OutputProfile && source && source->itemType() == Segment);
    QStringList args;
    // A start of 0 gets no "-ss", so the list may be empty when no length is needed either.
    if (window.start > 0)
        args << QStringLiteral("-ss") << TimeOptions::startText(window.start);
    // Chosen audio or subtitle tracks and DVD sources also get an explicit length, even when it is
    // the whole duration.
    if (cutsLength || usesChosenTracks(*m_data) || comesFromDvd(this) || comesFromDvd(source))
        args << QStringLiteral("-t") << TimeOptions::lengthText(window.length);
    return args;
}

// This overload delivers its result through start and length; the returned list is empty on both
// paths. Unlike the options, the start leaves out the source's cut start.
QStringList OxmTaskItem::durationParams(qint64 &start, qint64 &length) const
{
    const qint64 ownStart = clockMs(*m_data, Prop::Start);
    const qint64 duration = this->duration();
    // A task that cannot be converted reports its own start and full duration, with the profile's
    // times left out.
    if (!isConvertable()) {
        start = ownStart;
        length = std::max<qint64>(duration, 0);
        return {};
    }
    const OxmProfileData &profile = m_data->profile();
    const bool asksLength = profileAsksForLength(profile);
    const TimeOptions::Window window =
        TimeOptions::measuredWindow(duration, ownStart, profileStartMs(profile), asksLength,
                                    asksLength ? Ox::profileTimeMs(profile.paramText(Param::Length)) : 0);
    start = window.start;
    length = window.length;
    return {};
}
