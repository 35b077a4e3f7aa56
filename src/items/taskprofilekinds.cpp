// What a task's output profile is: its family by the template's identifier, its type, its fit for the task; with
// the task's DVD origin and its effect state. Every answer asks the store and the profile manager afresh.

#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"

#include <QStringList>

using namespace ItemDefines;

namespace {

// Template identifiers by family; they compare as exact text, case included.
const QStringList &mpegIds()
{
    // Built once, on the first call, and handed out by reference, so callers share one list that
    // must not change.
    static const QStringList ids{"mpeg2_hd", "mpeg2_ts", "mpeg1", "mpeg2", "dvd", "vcd"};
    return ids;
}

const QStringList &appleIds()
{
    // Each device variant has an entry of its own; there is no prefix matching, so a new
    // identifier counts as Apple only once it is listed here.
    static const QStringList ids{"ipodtouch_h264",  "ipodtouch_h264_tv", "ipodtouch_mpeg4", "ipodtouch_mpeg4_tv",
                                 "ipod_h264",       "ipod_h264_tv",      "ipod_mpeg4",      "ipod_mpeg4_tv",
                                 "iphone4_h264",    "iphone_h264",       "iphone_mp4_high", "ipad2_mp4_hd",
                                 "ipad_h264",       "ipad_mp4_hd",       "ipad_mpeg4",      "ipodtouch4_h264",
                                 "new_ipad_mp4_hd", "ipadmini_h264",     "ipad4_h264_hd",   "iphone4s_h264",
                                 "iphone5_h264",    "ipodtouch5_h264"};
    return ids;
}

const QStringList &aviIds()
{
    static const QStringList ids{"avi", "avi_hd"};
    return ids;
}

const QStringList &mkvIds()
{
    static const QStringList ids{"mkv", "mkv_hd"};
    return ids;
}

const QStringList &coverIds()
{
    static const QStringList ids{"mp3", "m4a", "aiff", "alac"};
    return ids;
}

OxProfileManager *profiles()
{
    // The callers use the result without a null check, so a profile manager must be available
    // before any of these questions is asked.
    return OxProfileManager::instance(nullptr, false);
}

bool isOfKind(const QString &templateUrl, Ox::ProfileKind kind)
{
    return profiles()->profileType(templateUrl) == int(kind);
}

bool comesFromDvdLocation(const OxmTaskItem &item)
{
    const QString url = item.itemData() ? item.itemData()->propValue(Prop::Url).toString() : QString();
    // This is a substring test that respects case: a scheme such as "dvdnav" counts just as "dvd"
    // does.
    return OxmConvertTaskUtils::urlScheme(url).contains(QLatin1StringView("dvd"));
}

bool templateIdIn(const OxmTaskItem &item, const QStringList &ids)
{
    // Families are matched by the template's identifier, not by its URL, so the manager has to
    // look the URL up first.
    return ids.contains(profiles()->templateUniqueID(item.templateUrl()), Qt::CaseSensitive);
}

} // namespace

bool OxmTaskItem::isPs3Profile() const
{
    return isSpecailProfile(QStringLiteral("PS3"));
}

// successorOf() relies on this answer: after the last pass, a PSP profile of video kind leads to
// the thumbnail stage, and other profiles end the run.
bool OxmTaskItem::isPspProfile() const
{
    return isSpecailProfile(QStringLiteral("PSP"));
}

bool OxmTaskItem::isMpegProfile() const
{
    return templateIdIn(*this, mpegIds());
}

bool OxmTaskItem::isAppleProfile() const
{
    return templateIdIn(*this, appleIds());
}

bool OxmTaskItem::isAviProfile() const
{
    return templateIdIn(*this, aviIds());
}

bool OxmTaskItem::isMkvProfile() const
{
    return templateIdIn(*this, mkvIds());
}

bool OxmTaskItem::profileHasCover() const
{
    return templateIdIn(*this, coverIds());
}

bool OxmTaskItem::isAudioProfile()
{
    return isOfKind(templateUrl(), Ox::ProfileKind::Audio);
}

bool OxmTaskItem::outputIsAudio() const
{
    // An item that cannot be converted itself answers for its direct parent; the search goes no
    // higher.
    const OxmTaskItem *producer = isConvertable() ? this : m_parentItem;
    if (!producer || !producer->isConvertable())
        return false;
    const QString url = producer->templateUrl();
    // A producer without a template counts as not audio, and the manager is not asked.
    return !url.isEmpty() && isOfKind(url, Ox::ProfileKind::Audio);
}

bool OxmTaskItem::profileIsEffective(OxmProfileData &profile)
{
    // Joined audio and merged audio clips make sound only, though no source of theirs is an audio file.
    if (sourceIsAudio() || isAudioNode())
        return !isOfKind(profile.url(), Ox::ProfileKind::Video);
    if (itemType() == JointPictures)
        return !isOfKind(profile.url(), Ox::ProfileKind::Audio);
    return true;
}

QString OxmTaskItem::profileName() const
{
    return profiles()->templateName(templateUrl());
}

bool OxmTaskItem::isDVDSource(ItemDefines::ITEM_TYPE &kind) const
{
    // The kind is written even when the answer is false, so callers must go by the return value
    // and not by a changed kind.
    kind = itemType();
    switch (kind) {
    case Title:
    case Chapter:
        return true;
    case Segment:
    case VideoComponent:
        // These kinds do not prove a DVD origin by themselves, so the location of the source
        // decides.
        return comesFromDvdLocation(*this);
    case OutputProfile: {
        const OxmTaskItem *source = ori_item();
        if (!source)
            return false;
        // From here the caller gets the source's kind, not OutputProfile: a profile of a chapter
        // returns true with Chapter. A source of another kind, even Video, counts if its location
        // is a DVD one.
        kind = source->itemType();
        return kind == Title || kind == Chapter || comesFromDvdLocation(*source);
    }
    default:
        return false;
    }
}

bool OxmTaskItem::has3D() const
{
    return m_data && m_data->propValue(Prop::Effect3DFlag).toBool();
}

bool OxmTaskItem::effectEditByUser() const
{
    const OxEffectModel *effects = m_data ? m_data->effectData() : nullptr;
    // Effect data alone is not enough; the user must have edited it.
    return effects && effects->editByUser();
}

bool OxmTaskItem::hasEffects() const
{
    // The order matters: effectEditByUser() is true only if the store and its effect data exist,
    // so the right side can use both without checks.
    return effectEditByUser() && m_data->effectData()->hasRealEffect(false);
}

bool OxmTaskItem::hasSelEffects() const
{
    return effectEditByUser() && m_data->effectData()->hasRealEffect(true);
}

void OxmTaskItem::setEffectSupportMultiAudio()
{
    OxEffectModel *effects = m_data ? m_data->effectData() : nullptr;
    if (!effects)
        return;
    // The effect model keeps this answer, which depends on the template of the moment, so it has
    // to be set again after the template changes.
    effects->setSupportMultiAudio(canAddExtendAudioParams() && profiles()->bSupportMultiAudio(templateUrl()));
}
