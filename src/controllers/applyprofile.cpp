/*
 * Gives a chosen profile to the selected task rows, or makes it the one for new tasks when no row
 * is selected. setCurrentProfile() has the choice checked first and then either restores the old
 * profile or goes through the rows one by one. A row whose output goes to a device that does not
 * suit the profile may get one chosen for that device instead. Signals then tell the panels what
 * changed; a flag of the controller and a mark on the in-place combo keep those signals from
 * starting another change.
 */
#include "controllers/editcontroller.h"
#include "controllers/profilecontroller.h"
#include "controllers/profilerules.h"

#include "conversion/convertcontroller.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectitemdata.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"
#include "profiles/oxmprofiledata.h"
#include "profiles/oxprofilecombobox.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/oxprofilemodel.h"
#include "view/oxmtaskitemview.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QScopedValueRollback>

namespace {

// The profile kind of the manager's list that stands for sound.
constexpr int AudioProfileKind = int(Ox::ProfileKind::Audio);
constexpr QLatin1StringView AudioGroup{"audio"};
constexpr QLatin1StringView AudioMedia{"audio"};
constexpr QLatin1StringView DefaultAudioTemplate{"mp3.format.xml"};
// Marks a change that the in-place combo started, while it is being applied.
constexpr const char *ChangedInternal = "changedInternal";

// The profile family words whose default template follows the device family; the others have a recommended one.
constexpr QLatin1StringView AppleFamilyWords[] = {
    QLatin1StringView("iPad & Apple TV"),
    QLatin1StringView("IPOD"),
    QLatin1StringView("IPHONE"),
};

// The family words of device schemes whose word is not the scheme itself.
struct SchemeWord
{
    // Kept in upper case, because deviceWord() compares it with an upper-cased scheme.
    QLatin1StringView scheme;
    QLatin1StringView word;
};
constexpr SchemeWord SchemeWords[] = {
    {QLatin1StringView("ITUNES"), QLatin1StringView("IPOD")},
    {QLatin1StringView("PSP"), QLatin1StringView("PlayStation")},
    {QLatin1StringView("IPAD"), QLatin1StringView("iPad & Apple TV")},
};

QString defaultAudioProfile(const OxProfileManager &manager)
{
    return manager.profileFolder() + QDir::separator() + DefaultAudioTemplate;
}

} // namespace

QString ProfileRules::deviceWord(const QString &targetUrl)
{
    const QString scheme = targetUrl.section(QStringLiteral("://"), 0, 0).toUpper();
    for (const SchemeWord &entry : SchemeWords) {
        if (scheme == entry.scheme)
            return entry.word;
    }
    return scheme;
}

void ProfileController::setCurrentProfile(const QString &url, const QString &group)
{
    // Set while announceCurrentProfile() emits, so a widget that answers the announcement by
    // calling back in here changes nothing.
    if (m_ignoreProfileChange)
        return;
    bool internal = false;
    if (m_profileCombo) {
        // The echo of the combo's own change, which is still being applied. Asked first: a direct call made while
        // the combo's signal is delivered still sees the combo as its sender.
        if (m_profileCombo->property(ChangedInternal).toBool()) {
            // The echo applies nothing, but listeners of this signal are still told.
            emit playerProfileShouldChanged();
            return;
        }
        if (sender() == m_profileCombo) {
            m_profileCombo->hide();
            // The mark must be set before the profile is applied, since the echo it guards against
            // arrives during that work.
            m_profileCombo->setProperty(ChangedInternal, true);
            internal = true;
        }
    }

    const ProfileChangeSolution answer = validateDeviceProfile(url);
    if (answer == CancelChange) {
        restorePreviousProfile();
    } else if (!m_profileManager) {
        // Without the manager the chosen profile has no values to give.
        OXM_LOG_POINT();
    } else {
        applyChosenProfile(url, group, answer);
    }

    // Only the call that set the mark clears it; an echo returns above and leaves it in place.
    if (internal && m_profileCombo)
        m_profileCombo->setProperty(ChangedInternal, false);
    // Sent after a refused change too, not only after an applied one.
    emit playerProfileShouldChanged();
}

void ProfileController::restorePreviousProfile()
{
    QString url;
    QString group;
    // On a refused change the model has not been given the new profile yet, so it still knows the
    // previous one. Announcing that takes the listeners back to it.
    m_model->getCurrentProfile(url, group);
    announceCurrentProfile(url, group);
    m_model->setCurrentProfile(url, group);
}

void ProfileController::announceCurrentProfile(const QString &url, const QString &group)
{
    // The rollback restores the earlier value when the function ends, so a nested announcement
    // does not switch the guard off too soon. It covers slots that run during the emit, not queued
    // ones.
    const QScopedValueRollback ignore(m_ignoreProfileChange, true);
    emit currentProfileChanged(url, group);
}

void ProfileController::applyChosenProfile(const QString &url, const QString &group, ProfileChangeSolution answer)
{
    OxmProfileData chosen(url, group);
    m_profileManager->getPresetData(chosen, 0);
    // Holds pointers to profiles inside the tasks, or to the local chosen profile when no row is
    // selected. Receivers of profileChanged() must therefore not keep them beyond the signal.
    QList<OxmProfileData *> changed;
    QString commonUrl;
    QString commonGroup;

    const QModelIndexList rows = m_view->selectionModel()->selectedRows(0);
    // Without rows the choice itself becomes the current profile. Only the answer
    // ChangeToSupported lets the last used device replace it.
    if (rows.isEmpty()) {
        commonUrl = url;
        commonGroup = group;
        if (answer == ChangeToSupported)
            chooseForLastDevice(url, commonUrl, commonGroup);
    }
    const QString profileKind = OxProfileManager::instance(nullptr, false)->getProfileType(url);
    // Asked once before the loop, so all rows are treated alike.
    const bool sessionWorks = ConvertController::instance()->isWorking();
    bool commonSet = false;
    for (const QModelIndex &row : rows) {
        OxmTaskItem *item = m_model->getItem(row);
        OxmTaskItemData *data = item->itemData();
        if (!data) {
            OXM_LOG_POINT();
            continue;
        }
        const bool applied = applyToRow(row, item, chosen, profileKind, answer, sessionWorks, changed);

        // The rows share a profile only while each has the first one's.
        if (!commonSet) {
            commonUrl = data->profile().url();
            commonGroup = data->profile().group();
            commonSet = true;
        } else if (data->profile().url() != commonUrl) {
            // Once cleared, the shared profile stays empty: for rows with A, B and A, the third is
            // compared with an empty text and differs again.
            commonUrl.clear();
            commonGroup.clear();
        }

        if (applied) {
            // The name is read after the profile went in, so the task data gets the name the row
            // has now.
            if (item->itemType() == ItemDefines::OutputProfile)
                data->setName(item->data(ColumnKey::Name).toString());
            data->setDataDirty(true);
            data->copyMetadataFromSource(OxProfileManager::instance(nullptr, false));
            m_model->emitDataChanged(row.siblingAtColumn(0), row.siblingAtColumn(m_model->columnCount() - 1));
            changed.append(&data->profile());
        }
        // Done for rows that refused the profile as well.
        refreshAudioExtend(item);
        emit currentItemChanged(row, row);
    }

    // Rows with different profiles leave the model's current profile as it was, while the
    // announcement at the end carries an empty one.
    if (!commonUrl.isEmpty())
        m_model->setCurrentProfile(commonUrl, commonGroup);
    // Rows that all refused the profile keep their own, which the panel goes on showing; without rows the profile is
    // the one new tasks will get.
    if (changed.isEmpty() && rows.isEmpty())
        changed.append(&chosen);
    // Reached when rows are selected but none reported a profile, for instance when none of them
    // can take it. The panel then gets the profiles they keep.
    if (changed.isEmpty()) {
        for (const QModelIndex &row : rows) {
            if (OxmTaskItemData *data = m_model->getItem(row)->itemData())
                changed.append(&data->profile());
        }
    }
    emit profileChanged(changed, 1);
    announceCurrentProfile(commonUrl, commonGroup);
}

bool ProfileController::takesProfile(const OxmTaskItem &item, const QString &profileKind)
{
    if (!item.isConvertable())
        return false;
    // Joined sound and merged sound clips say so through their kind, not through their media.
    const bool audioOnly = item.itemData()->mediaType() == AudioMedia || item.isAudioNode();
    // A task of sound alone takes only sound profiles; joined pictures are the exception. Tasks
    // with video take sound profiles as well.
    return !audioOnly || profileKind == AudioMedia || item.itemType() == ItemDefines::JointPictures;
}

// Returns whether the row got new settings. A row that keeps its profile because a run uses it, or
// because no device profile was found, is added to changed here; an applied row is added by the
// caller, so no row is listed twice.
bool ProfileController::applyToRow(const QModelIndex &row, OxmTaskItem *item, const OxmProfileData &chosen,
                                   const QString &profileKind, ProfileChangeSolution answer, bool sessionWorks,
                                   QList<OxmProfileData *> &changed)
{
    if (!takesProfile(*item, profileKind))
        return false;
    // A run that waits, works or is paused goes on with the settings it was given: a profile shown on its row would
    // not be the one its output is written with. The panel shows the settings it keeps.
    if (EditController::settingsInUse(*item)) {
        changed.append(&item->itemData()->profile());
        return false;
    }
    bool applied = true;
    const QString target = item->targetUrl();
    const QString family = item->getTargetDeviceFamily();
    // The chosen profile goes in unchanged in three cases: the output is not on a device, the
    // answer was to keep the choice, or the device takes it. Otherwise a profile that suits the
    // device is looked for.
    if (!OxmTaskItem::isOutputToDevice(target) || answer == KeepChosen
        || profileSuitsDevice(chosen.url(), target, item->isAudioNode(), family)) {
        item->setProfileData(chosen, m_profileManager);
    } else {
        QString url;
        QString group;
        applied = autoSelectDeviceProfile(item, target, chosen.url(), url, group, family);
        if (!applied)
            changed.append(&item->itemData()->profile());
    }

    // Resetting the status would hide the state of a converting task, so only other rows go back
    // to idle.
    if (!item->isConverting(true)) {
        item->initVideoQualityData();
        // A row is ticked for conversion only while no session works. During one, the tick is left
        // as it is.
        if (item->checkState() != Qt::Checked && !sessionWorks)
            m_model->setData(row, Qt::Checked, Qt::CheckStateRole);
        item->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
        item->setStatus(int(Oxm::InfoRead), Oxm::StatusResultRole);
    }
    item->setEffectSupportMultiAudio();
    return applied;
}

// There is no task to ask, so the target and device family come from the last saved output
// settings. When that target is no device, already suits the profile, or has no profile of its
// own, url and group keep the caller's values.
void ProfileController::chooseForLastDevice(const QString &profileUrl, QString &url, QString &group) const
{
    const QString target = OxPref::value(LastOutputDirKey, QString()).toString();
    const QString family = OxPref::value(LastDeviceFamilyKey, QString()).toString();
    if (!OxmTaskItem::isOutputToDevice(target) || profileSuitsDevice(profileUrl, target, false, family))
        return;
    const QList<int> kinds = m_profileManager->profileKinds();
    // Only the first kind of the manager's list is looked at here, whereas
    // autoSelectDeviceProfile() wants sound to be the only kind.
    const bool audioOnly = !kinds.isEmpty() && kinds.constFirst() == AudioProfileKind;
    QString deviceUrl;
    QString deviceGroup;
    if (deviceProfileFor(target, audioOnly, family, deviceUrl, deviceGroup)) {
        url = deviceUrl;
        group = deviceGroup;
    }
}

bool ProfileController::profileSuitsDevice(const QString &profileUrl, const QString &targetUrl, bool audioTask,
                                           const QString &family)
{
    return OxmTaskItemAssist::isProfileValid(profileUrl, {targetUrl}, audioTask, {family});
}

// Writes url and group only when it returns true, so a caller may pass values it wants to keep on
// failure.
bool ProfileController::deviceProfileFor(const QString &targetUrl, bool audioOnly, const QString &family, QString &url,
                                         QString &group) const
{
    if (audioOnly) {
        url = defaultAudioProfile(*m_profileManager);
        group = AudioGroup;
        return true;
    }
    const QString word = ProfileRules::deviceWord(targetUrl);
    QString deviceUrl;
    // The word is compared after its translation, so an "IPAD" target lands here as "iPad & Apple
    // TV". The device family picks the template for these words; other words use the recommended
    // profile, if there is a profile model.
    if (std::find(std::cbegin(AppleFamilyWords), std::cend(AppleFamilyWords), word) != std::cend(AppleFamilyWords)) {
        deviceUrl = m_profileManager->replaceProfileUrl(OxmTaskItemAssist::getDefaultFormtFromFamilyID(family));
    } else if (m_profileModel) {
        deviceUrl = m_profileModel->getRecommendProfile(word);
    }
    // A task keeps its own profile rather than take none.
    if (deviceUrl.isEmpty()) {
        OXM_LOG_POINT();
        return false;
    }
    url = deviceUrl;
    // The group follows the template found: the default sound template belongs to "audio", any
    // other to the device word, as in "PLAYSTATION" for "PlayStation".
    group = url == defaultAudioProfile(*m_profileManager) ? QString(AudioGroup) : word.toUpper();
    return true;
}

// True means that the item's profile was replaced. False covers missing data, a profile that
// already suits the device and a device without a profile; the item is unchanged in all three.
bool ProfileController::autoSelectDeviceProfile(OxmTaskItem *item, const QString &targetUrl, const QString &profileUrl,
                                                QString &url, QString &group, const QString &family)
{
    if (!item || !item->itemData() || !m_profileManager) {
        OXM_LOG_POINT();
        return false;
    }
    const bool audioTask = item->isAudioNode();
    if (profileSuitsDevice(profileUrl, targetUrl, audioTask, family))
        return false;
    const bool audioOnly = audioTask || m_profileManager->profileKinds() == QList<int>{AudioProfileKind};
    if (!deviceProfileFor(targetUrl, audioOnly, family, url, group))
        return false;

    OxmProfileData &profile = item->itemData()->profile();
    // The address and group go in before fillProfileData(), which is handed only the item and so
    // has to find them there.
    profile.setUrl(url);
    profile.setGroup(group);
    m_model->fillProfileData(item, false, OxmTaskItemModel::AskTheTask);
    refreshAudioExtend(item);
    // Sent for this item alone; applyChosenProfile() sends the signal again later for the whole
    // selection.
    emit profileChanged({&item->itemData()->profile()}, 1);
    return true;
}

// Rebuilds the profile's list of extra sound tracks from the entries under the selected audio
// item. It must run again after a profile change, because the new profile may allow a different
// number of tracks.
void ProfileController::refreshAudioExtend(OxmTaskItem *item)
{
    if (!item || !item->itemData()) {
        OXM_LOG_POINT();
        return;
    }
    OxmTaskItemData *data = item->itemData();
    const QString fileName = item->templateUrl().split(QDir::separator()).constLast();
    if (!item->canAddExtendAudioParams() || !data->effectData())
        return;
    OxEffectItemData *audio = data->effectData()->getSelectItem(EffectCategory::Audio);
    if (!audio)
        return;

    OxmExtAuProfileData &tracks = data->profile().m_extAu;
    QStringList extraTracks;
    // The addresses are collected first, because removing tracks while counting through them would
    // shift the indexes and skip some.
    for (int track = 0; track < tracks.extAuCounts(); ++track)
        extraTracks.append(tracks.getExtAuUrl(track));
    for (const QString &track : std::as_const(extraTracks))
        tracks.removeExtAu(track);

    // One track only: the first chosen entry stays chosen.
    if (!OxProfileManager::instance(nullptr, false)->bSupportMultiAudio(fileName)) {
        // The extra tracks are already gone at this point, so only the ticks of the later entries
        // are left to clear.
        for (int entry = 1; entry < audio->childCount(); ++entry)
            audio->child(entry)->setCheckState(Qt::Unchecked);
        return;
    }
    for (int entry = 0; entry < audio->childCount(); ++entry) {
        const QString track = audio->child(entry)->data(EffectKey::AudioUrl).toString();
        // The first entry is the standard track and the rest are extra ones: three entries give
        // one standard and two extra tracks.
        if (entry == 0)
            tracks.addStandardAuUrl(track);
        else
            tracks.addExtAu(track);
    }
}
