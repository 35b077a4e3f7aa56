// Spreading the profile shown in the panel over every other task of the list: the profile is copied over each
// task's own, keeping what belongs to the task, and the task's extra audio tracks are rebuilt for it.

#include "controllers/editcontroller.h"
#include "controllers/editrules.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxmessagebox.h"
#include "framework/tagkeys.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"
#include "view/oxmtaskitemview.h"

#include <QDir>

#include <algorithm>
#include <array>

namespace {

constexpr auto TaskOwnParams = [] {
    constexpr std::array Others{Param::FileName, Tag::Lyrics, Tag::Cover, Param::TimeDelay};
    std::array<QLatin1StringView, Tag::All.size() + Others.size()> keys{};
    std::copy(Others.cbegin(), Others.cend(), std::copy(Tag::All.cbegin(), Tag::All.cend(), keys.begin()));
    return keys;
}();

// A bit rate and the entry of its chosen quality level.
struct RateAndLevel
{
    QLatin1StringView rate;
    QLatin1StringView level;
};

constexpr std::array<RateAndLevel, 2> RatesWithLevels{{
    {Param::VideoBitrate, Param::VideoQuality},
    {Param::AudioBitrate, Param::AudioQuality},
}};

// Running and paused tasks keep their profile; the engine already has it.
bool isRunningOrPaused(const OxmTaskItem *item)
{
    const int status = item->status(Oxm::StatusStatusRole).toInt();
    return status == Oxm::Working || status == Oxm::Paused;
}

// Disc roots hold no output of their own; their titles and tracks take the profile instead.
bool isDiscRoot(const OxmTaskItem *item)
{
    return item->isDVDRootNode() || item->isAudioCD();
}

// The panel fills only a profile of the template it shows. Asked for another (it shows a task that took another
// profile than the first selected one, or what new tasks were to get), the settings are the selected task's own, as
// the panel would give them, or the template's for the tasks to come.
void fillUnshownProfile(OxmProfileData &profile, const QList<OxmTaskItem *> &convertible,
                        const OxProfileManager *manager)
{
    if (!convertible.isEmpty() && convertible.first()->itemData()->profile().url() == profile.url()) {
        OxmProfileData own = convertible.first()->itemData()->profile();
        own.m_group = profile.m_group;
        own.m_mediaType = profile.m_mediaType;
        own.m_extAu = profile.m_extAu;
        profile = std::move(own);
    } else if (manager) {
        manager->getPresetData(profile, 0);
    }
}

} // namespace

std::span<const QLatin1StringView> EditRules::taskOwnProfileParams()
{
    return TaskOwnParams;
}

void EditController::applyCurrentProfileToAllItem()
{
    const auto answer =
        OxMessageBox::question(tr("Are you sure you want to apply the current profile settings to all items?"),
                               QString(), QDialogButtonBox::Yes | QDialogButtonBox::No,
                               OxmConvertTaskUtils::msgBoxParent(m_view), QDialogButtonBox::No, true);
    if (answer != QDialogButtonBox::Yes)
        return;
    emit applyToAllBegin();

    QList<OxmTaskItem *> convertible = itemsOf(selectedRows());
    convertible.removeIf([](const OxmTaskItem *item) { return !item->isConvertable(); });
    const QSet<OxmTaskItem *> selected(convertible.cbegin(), convertible.cend());

    OxmProfileData profile;
    if (!convertible.isEmpty()) {
        const OxmProfileData &first = convertible.first()->itemData()->profile();
        profile = OxmProfileData(first.url(), first.group());
    }
    if (profile.url().isEmpty()) {
        QString url, group;
        m_model->getCurrentProfile(url, group);
        profile = OxmProfileData(url, group);
    }
    const OxmProfileData asked = profile;
    emit getProfileData(profile, true);
    if (profile == asked)
        fillUnshownProfile(profile, convertible, m_model->profileManager());

    // A profile without a name or without settings has nothing to give: copying it would wipe every task's profile.
    if (!profile.url().isEmpty() && profile != asked) {
        QList<OxmTaskItem *> changed;
        forEachTask([&](OxmTaskItem *item) {
            if (!isRunningOrPaused(item) && !selected.contains(item) && !isDiscRoot(item)
                && item->profileIsEffective(profile)) {
                applyProfileData(profile, item->itemData()->profile());
                refreshAudioExtendForApplyAll(item, profile.url());
                changed.append(item);
            }
            return true;
        });
        // A size measured or estimated under the old settings no longer tells what the new ones will write.
        refreshOutputCells(changed, true);
    }
    emit applyToAllEnd();
}

void EditController::applyProfileData(const OxmProfileData &source, OxmProfileData &destination) const
{
    const bool takesQualityLevels = destination.changeQualityDatasWithApplyToAll();
    const QString videoLevels = destination.m_videoQuality;
    const QString audioLevels = destination.m_audioQuality;
    const QString mediaKind = destination.mediaType();
    QMap<QString, QVariant> own;
    for (QLatin1StringView key : EditRules::taskOwnProfileParams()) {
        if (destination.hasParam(key))
            own.insert(key, destination.param(key));
    }

    destination = source;
    if (!takesQualityLevels) {
        destination.m_videoQuality = videoLevels;
        destination.m_audioQuality = audioLevels;
    }
    destination.setMediaType(mediaKind);
    for (QLatin1StringView key : EditRules::taskOwnProfileParams())
        destination.m_params.remove(key);
    destination.m_params.insert(own);

    // A rate that none of the destination's levels names becomes its custom level.
    for (const RateAndLevel &pair : RatesWithLevels) {
        const QString rate = source.paramText(pair.rate);
        const int level = destination.getQualityDataIndex(pair.level, rate);
        if (level == int(Ox::QualityLevel::Custom))
            destination.setQualityData(pair.level, level, rate);
        destination.setParam(pair.rate, rate);
        destination.setParam(pair.level, level);
    }
}

// The applied profile's extra tracks name another task's audio: they all go, and the task's own added tracks come
// back when the profile carries several tracks.
void EditController::refreshAudioExtendForApplyAll(OxmTaskItem *item, const QString &profileUrl) const
{
    const QString fileName = profileUrl.section(QDir::separator(), -1);
    const bool mayCarryTracks = item->canAddExtendAudioParams();
    const bool carriesTracks = OxProfileManager::instance(nullptr, false)->bSupportMultiAudio(fileName);

    OxmExtAuProfileData &tracks = item->itemData()->profile().m_extAu;
    OxEffectModel *effects = item->itemData()->effectData();
    // The chosen entries: the main track first, then the added ones.
    OxEffectItemData *audio = effects ? effects->getSelectItem(EffectCategory::Audio) : nullptr;

    for (int count = tracks.extAuCounts(); count > 0; --count) {
        const QString url = tracks.getExtAuUrl(0);
        if (!carriesTracks && audio) {
            for (int entry = 1; entry < audio->childCount(); ++entry)
                audio->child(entry)->setCheckState(Qt::Unchecked);
        }
        tracks.removeExtAu(url);
    }

    if (carriesTracks && mayCarryTracks && audio && audio->childCount() > 0) {
        tracks.addStandardAuUrl(audio->child(0)->data(EffectKey::AudioUrl).toString());
        for (int entry = 1; entry < audio->childCount(); ++entry)
            tracks.addExtAu(audio->child(entry)->data(EffectKey::AudioUrl).toString());
    }
    item->setEffectSupportMultiAudio();
}
