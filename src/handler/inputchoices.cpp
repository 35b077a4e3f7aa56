// Applying the input panel's choices to the selected tasks: a track, several checked tracks, a subtitle or an angle,
// and then the preview.

#include "controllers/profilecontroller.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "handler/handlerkeys.h"
#include "handler/oxmcheckcombobox.h"
#include "handler/oxmconverttaskhandler.h"
#include "handler/oxminputframe.h"
#include "handler/taskeffects.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/converttaskproductinfo.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "profiles/oxmprofiledata.h"
#include "profiles/profilekeys.h"
#include "view/oxmplayermgr.h"
#include "view/oxmtaskitemview.h"

#include <optional>

namespace {

// A joined video or a clip of a video source plays its parts' own sound unless its joined-audio mark is cleared.
bool joinsVideoParts(const OxmTaskItem &task)
{
    const ItemDefines::ITEM_TYPE kind = task.itemType();
    return kind == ItemDefines::JointVideo || (kind == ItemDefines::Clip && task.isVideoSource());
}

// The subtitle option: -1 for none; of a source subtitle its stream "index", which a DVD reader counts from 0.
void applySubtitlePick(OxmTaskItem *task, const QString &rowKey)
{
    OxEffectModel *effects = effectsOf(task);
    if (!effects)
        return;
    OxmTaskItemData *data = task->itemData();
    effects->selectItemByKey(EffectCategory::Subtitle, EffectKey::SubUrl, rowKey);
    if (!effects->useEmbededSubtitle()) {
        data->setPropValue(Prop::Subtitle, -1);
        return;
    }
    const OxEffectItemData *entry = effects->getDataItem(EffectCategory::Subtitle, effects->getEmbededSutitleID());
    if (!entry) {
        OXM_LOG_POINT();
        return;
    }
    const QVariant index = entry->data(EffectKey::SubIndex);
    if (ConvertTaskProductInfo::instance()->isDVDRipper()) {
        const int stream = index.toInt() - 1;
        if (stream < 0)
            OXM_LOG_POINT();
        data->setPropValue(Prop::Subtitle, stream);
    } else {
        data->setPropValue(Prop::Subtitle, index.toString());
    }
}

// The preview follows a track, subtitle or angle choice; it reloads only for exactly one selected row.
void reloadPreview(const OxmTaskItemView *view, OxmPlayerMgr *preview, const QString &name)
{
    const bool stream = name == InputRow::AudioTrackChoice || name == InputRow::SubtitleChoice;
    if (!stream && name != InputRow::AngleChoice)
        return;
    if (!view || !preview) {
        OXM_LOG_POINT();
        return;
    }
    if (!stream) {
        preview->changeDVDAngle();
        return;
    }
    preview->setProperty(HandlerKey::StreamType, name);
    preview->changeAudioAndSubtitle();
    preview->setProperty(HandlerKey::StreamType, 0);
}

} // namespace

void OxmConvertTaskHandler::dvdInputParamChanged(const QString &name, int row)
{
    const QList<OxmTaskItem *> tasks = selectedTasks();
    const bool subtitle = name == InputRow::SubtitleChoice;
    if (subtitle || name == InputRow::AudioTrackChoice) {
        const std::optional<QString> rowKey = m_inputFrame ? m_inputFrame->pickedRowKey(name, row) : std::nullopt;
        if (!rowKey) {
            OXM_LOG_POINT();
            return;
        }
        if (*rowKey == InputRow::FromFile) {
            subtitle ? addSubtitleForSelection() : addAudioForSelection();
            if (m_taskView)
                m_taskView->update();
        } else if (!InputRow::isFixedRow(*rowKey)) {
            if (subtitle) {
                for (OxmTaskItem *task : tasks)
                    applySubtitlePick(task, *rowKey);
            } else {
                QVariant last;
                for (OxmTaskItem *task : tasks) {
                    if (const QVariant audioOff = applyAudioPick(task, *rowKey); audioOff.isValid())
                        last = audioOff;
                }
                profileDataChanged(Param::NoAudio, last);
            }
        }
    } else {
        // The angle combo: rows count angles from 1.
        for (OxmTaskItem *task : tasks) {
            if (task && task->itemData())
                task->itemData()->setPropValue(name, row + 1);
        }
    }
    reloadPreview(m_taskView, m_playerMgr.get(), name);
}

void OxmConvertTaskHandler::dvdInputParamCheckStateChanged(const QString &name, const QStringList &items)
{
    if (name == InputRow::AudioTrackChoice) {
        QVariant last;
        for (OxmTaskItem *task : selectedTasks()) {
            OxEffectModel *effects = effectsOf(task);
            if (!effects)
                continue;
            effects->selectItemByKeyEx(EffectCategory::Audio, EffectKey::AudioDisplayName, items);
            last = settleAudio(task, false);
        }
        profileDataChanged(Param::NoAudio, last);
    }
    if (m_taskView && m_playerMgr)
        m_playerMgr->changeAudioAndSubtitle();
}

QVariant OxmConvertTaskHandler::applyAudioPick(OxmTaskItem *task, const QString &rowKey)
{
    if (!task || !task->itemData())
        return {};
    // A joined video may have no effect model: its mark alone decides whether it keeps its parts' sound.
    if (joinsVideoParts(*task))
        task->itemData()->setPropValue(Prop::AutoJointAudio, rowKey != InputRow::None);
    OxEffectModel *effects = effectsOf(task);
    if (!effects)
        return {};
    effects->selectItemByKey(EffectCategory::Audio, EffectKey::AudioUrl, rowKey);
    return settleAudio(task, true);
}

QVariant OxmConvertTaskHandler::settleAudio(OxmTaskItem *task, bool joinedAudioCounts)
{
    OxmTaskItemData *data = task->itemData();
    const OxEffectModel *effects = data->effectData();
    const bool joinedAudio =
        joinedAudioCounts && joinsVideoParts(*task) && data->propValue(Prop::AutoJointAudio).toBool();
    const bool keepsAudio =
        joinedAudio || effects->useEmbededAudio() || effects->useCustomAudio() || effects->hasRealEffect(false);
    data->profile().setParam(Param::NoAudio, !keepsAudio);
    rebuildExtraAudio(task);
    return !keepsAudio;
}

void OxmConvertTaskHandler::rebuildExtraAudio(OxmTaskItem *task)
{
    if (!task || !task->itemData())
        return;
    // The profile controller keeps the old list when no entry is chosen: nothing of it may outlive the choice.
    OxmExtAuProfileData &tracks = task->itemData()->profile().m_extAu;
    while (tracks.extAuCounts() > 0)
        tracks.removeExtAu(tracks.getExtAuUrl(0));
    if (m_profileController)
        m_profileController->refreshAudioExtend(task);
}
