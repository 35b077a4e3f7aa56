// The model's current profile, and how a new or refreshed task gets its profile from it: adapted to the task's
// media, so that a silent video never gets a sound-only profile and a sound never a video one.

#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"
#include "profiles/oxprofilemanager.h"

namespace {

// A task that a host marks with this dynamic property is not redrawn when its import ends.
constexpr char HostDestroying[] = "destroy";

bool isJointPictures(const OxmTaskItem *item)
{
    return item && item->itemType() == ItemDefines::JointPictures;
}

bool madeFromJointPictures(OxmTaskItem *item)
{
    return isJointPictures(item)
           || (item->itemType() == ItemDefines::OutputProfile && item->parent() && isJointPictures(item->ori_item()));
}

// The first template that writes an extension of the kind, in the catalogue's order.
OxmProfileData firstTemplateOf(const OxProfileManager &manager, QLatin1StringView kind)
{
    const QStringList extensions = manager.getExtsByFileType(kind);
    for (const QString &extension : extensions) {
        const QString url = manager.templateUrl(extension, QString());
        if (!url.isEmpty())
            return OxmProfileData(url, manager.templateCatalogName(url));
    }
    return {};
}

bool videoQualityFollowsSource(const OxmTaskItem *item)
{
    const int kind = item->itemType();
    ItemDefines::ITEM_TYPE dvdKind = ItemDefines::UnknownFile;
    return kind == ItemDefines::Video || kind == ItemDefines::Segment || kind == ItemDefines::OutputProfile
           || item->isDVDSource(dvdKind);
}

} // namespace

// The template that a task gets from the current profile: the current one, unless the task's media cannot use it.
OxmProfileData OxmTaskItemModel::templateForMedia(OxmTaskItem *item, int audioMode) const
{
    const OxmProfileData current(m_currentProfile, m_currentProfileGroup);
    // Without the handler's manager the questions about templates still have an answer.
    const OxProfileManager &manager = m_profileManager ? *m_profileManager : *OxProfileManager::instance(nullptr);
    const bool topLevel = !item->parent() || item->parent() == m_rootItem;
    const OxmTaskItem *source = topLevel ? item : item->ori_item();
    const QString currentType = manager.getProfileType(m_currentProfile);

    QString media = item->mediaType();
    if (media == MediaKind::Audio)
        media = MediaKind::Video;
    // At import the media kind is not known yet; a source known to be silent is a video.
    if (media.isEmpty() && audioMode == NoAudioKnown)
        media = MediaKind::Video;
    if ((source && source->isAudioNode()) || item->isAudioNode())
        media = MediaKind::Audio;
    else if (isJointPictures(source))
        media = MediaKind::Picture;

    const bool audioMayStay = (media != MediaKind::Picture && media != MediaKind::Video)
                              || (media == MediaKind::Video && audioMode != NoAudioKnown && audioMode != AskTheTask)
                              || (audioMode == AskTheTask && item->hasAudioStream());

    OxmProfileData chosen;
    if (media == MediaKind::Audio && currentType != MediaKind::Audio)
        chosen = firstTemplateOf(manager, MediaKind::Audio);
    else if (!audioMayStay && currentType == MediaKind::Audio)
        chosen = firstTemplateOf(manager, MediaKind::Video);
    return chosen.isEmpty() ? current : chosen;
}

void OxmTaskItemModel::fillProfileData(OxmTaskItem *item, bool fromCurrent, int audioMode)
{
    if (!item) {
        OXM_LOG_POINT();
        return;
    }
    OxmProfileData profile =
        fromCurrent ? templateForMedia(item, audioMode) : OxmProfileData(item->templateUrl(), item->templateGroupUrl());
    if (madeFromJointPictures(item))
        profile.setMediaType(MediaKind::Picture);
    if (profile.url().isEmpty()) {
        OXM_LOG_POINT();
        return;
    }
    if (m_profileManager)
        m_profileManager->getPresetData(profile, 0);
    item->setProfileData(profile, m_profileManager);
    if (videoQualityFollowsSource(item))
        item->initVideoQualityData();
}

void OxmTaskItemModel::copyProfileDataFrom(const OxmTaskItem *source, OxmTaskItem *target)
{
    if (!source || !target) {
        OXM_LOG_POINT();
        return;
    }
    const OxmProfileData profile = source->itemData()->profile();
    target->setProfileData(profile, m_profileManager);
}

void OxmTaskItemModel::getCurrentProfile(QString &url, QString &group) const
{
    url = m_currentProfile;
    group = m_currentProfileGroup;
}

void OxmTaskItemModel::setCurrentProfile(const QString &url, const QString &group)
{
    m_currentProfile = url;
    m_currentProfileGroup = group;
}

void OxmTaskItemModel::on_ipFinished(OxmTaskItem *ti)
{
    // The sender may have outlived its task; only an item of the tree is touched.
    if (!contains(ti)) {
        OXM_LOG_POINT();
        return;
    }
    if (ti->property(HostDestroying).toBool())
        return;
    const QModelIndex first = ti->modelIndex(0);
    const QModelIndex last = first.siblingAtColumn(columnCount() - 1);
    if (!last.isValid()) {
        OXM_LOG_POINT();
        return;
    }
    emit dataChanged(first, last);
}
