// Moving a task's settings to another task: its embedded tracks, a whole copy of it or of its subtree, an edited
// effect model, a running engine, and the single output that a task gets back when its output profiles go.

#include "conversion/convertcontroller.h"
#include "conversion/oxconsoleprocess.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"

#include <QSignalBlocker>

namespace {

using Values = OxEffectModel::Values;

// A host may remember, in this dynamic property of a task, the status it had before it got output profiles.
constexpr char HostOldStatus[] = "oldstatus";

// The effect model of the task, made empty when it has none; making it is no edit of the task.
OxEffectModel *ensureEffectModel(OxmTaskItemData *data)
{
    if (!data->effectData()) {
        const bool dirty = data->isDataDirty();
        data->setEffectData(new OxEffectModel);
        data->setDataDirty(dirty);
    }
    return data->effectData();
}

// Appends the entry to the target's category without a word from the model.
void appendEntry(OxmTaskItemData *target, const QString &category, const Values &values)
{
    OxEffectModel *model = ensureEffectModel(target);
    const QSignalBlocker quiet(model);
    model->addDataItem(category, values);
}

Values embeddedAudio(const OxEffectItemData &entry, const QVariant &duration)
{
    Values values;
    values.insert(EffectKey::AudioIsFile, false);
    values.insert(EffectKey::CheckState, entry.checkState() == Qt::Checked);
    for (const QLatin1StringView key : {EffectKey::AudioDisplayName, EffectKey::AudioUrl, EffectKey::Channels,
                                        EffectKey::SampleRate, EffectKey::BitRate, EffectKey::CodecName})
        values.insert(key, entry.data(key));
    values.insert(EffectKey::Duration, duration);
    values.insert(EffectKey::TrackId, entry.data(EffectKey::TrackId));
    return values;
}

Values embeddedSubtitle(const OxEffectItemData &entry)
{
    Values values;
    values.insert(EffectKey::SubFromFile, false);
    values.insert(EffectKey::CheckState, false);
    for (const QLatin1StringView key : {EffectKey::SubDisplayName, EffectKey::SubUrl, EffectKey::SubIndex})
        values.insert(key, entry.data(key));
    return values;
}

// A new task of the other's kind, with the three kinds it was cut, added or copied from.
OxmTaskItem *newTaskLike(const OxmTaskItem *other)
{
    OxmTaskItem *item = OxmTaskItemAssist::createTaskItem(const_cast<OxmTaskItem *>(other));
    if (item) {
        item->setClipType(other->itemCipType());
        item->setProfileType(other->itemProfileType());
        item->setDVDType(other->itemDVDType());
    }
    return item;
}

} // namespace

void OxmTaskItem::copyEffectDataTo(OxmTaskItem *target)
{
    const OxEffectModel *effects = m_data->effectData();
    if (!effects || !target)
        return;
    const QVariant duration = target->m_data->propValue(Prop::Duration);

    // Only what the source itself offers travels; files that the user added stay with this task.
    if (const OxEffectItemData *audio = effects->getDataItem(EffectCategory::Audio)) {
        for (int i = 0; i < audio->childCount(); ++i) {
            const OxEffectItemData &entry = *audio->child(i);
            if (!entry.data(EffectKey::AudioIsFile).toBool())
                appendEntry(target->m_data, EffectCategory::Audio, embeddedAudio(entry, duration));
        }
    }
    if (const OxEffectItemData *subtitles = effects->getDataItem(EffectCategory::Subtitle)) {
        for (int i = 0; i < subtitles->childCount(); ++i) {
            const OxEffectItemData &entry = *subtitles->child(i);
            if (!entry.data(EffectKey::SubFromFile).toBool())
                appendEntry(target->m_data, EffectCategory::Subtitle, embeddedSubtitle(entry));
        }
    }
}

void OxmTaskItem::assign(const OxmTaskItem *other)
{
    if (!other) {
        OXM_LOG_POINT();
        return;
    }
    if (other == this)
        return;
    if (!m_model)
        m_model = other->m_model;
    m_columnValues = other->m_columnValues;
    m_checkState = other->m_checkState;
    m_typeMark = other->m_typeMark;
    m_data->assign(other->m_data);
    // The script belongs to the other task's run; this one writes its own.
    m_data->setPropValue(Prop::AvsScriptFile, QStringLiteral(""));
    m_url = other->m_url;
    m_pos = other->m_pos;
    m_statusText = other->m_statusText;
    m_targetUrl = other->m_targetUrl;
    m_printArgsOnly = other->m_printArgsOnly;
}

void OxmTaskItem::assignEx(const OxmTaskItem *other)
{
    if (!other) {
        OXM_LOG_POINT();
        return;
    }
    if (other == this)
        return;
    assign(other);
    for (int i = 0; i < other->childCount(); ++i) {
        const OxmTaskItem *child = other->child(i);
        OxmTaskItem *copy = newTaskLike(child);
        if (!copy) {
            OXM_LOG_POINT();
            continue;
        }
        if (child->childCount() > 0)
            copy->assignEx(child);
        else
            copy->assign(child);
        if (!insertChild(i, copy)) {
            delete copy;
            continue;
        }
    }
}

void OxmTaskItem::on_applyEffect(OxEffectModel *model)
{
    if (!model)
        return;
    if (OxEffectModel *own = m_data->effectData()) {
        *own = *model;
    } else {
        const bool dirty = m_data->isDataDirty();
        m_data->setEffectData(new OxEffectModel(*model, nullptr));
        m_data->setDataDirty(dirty);
    }
    emit effectChanged(this);
}

void OxmTaskItem::takeEffectsFrom(const OxmTaskItem *other)
{
    const OxEffectModel *effects = other ? other->m_data->effectData() : nullptr;
    if (!effects)
        return;
    if (!m_data->effectData())
        m_data->setEffectData(new OxEffectModel);
    m_data->setEffectData(*effects);
}

void OxmTaskItem::takeOverRun(OxmTaskItem *other)
{
    if (!other || other == this)
        return;
    ConvertController::instance()->runTakenOver(other, this);
    OxConsoleProcess *process = std::exchange(other->m_tp, nullptr);
    if (process)
        process->disconnect(other);
    setTp(process);
    m_stage = std::exchange(other->m_stage, NoRun);
    m_stageAfterQueue = std::exchange(other->m_stageAfterQueue, NoRun);
    m_progressClock = other->m_progressClock;
    m_runClock = other->m_runClock;
    m_workingTime = std::exchange(other->m_workingTime, 0);
    m_pos = other->m_pos;
    m_statusText = other->m_statusText;
    m_decodeDetermined = other->m_decodeDetermined;
    m_extAudioParams = std::exchange(other->m_extAudioParams, {});
    m_extAudioCount = std::exchange(other->m_extAudioCount, 0);
    m_extAudioIndex = std::exchange(other->m_extAudioIndex, 0);
    // The files now belong to this run: the other task's end must not delete them.
    m_runTemporaryFiles = std::exchange(other->m_runTemporaryFiles, {});
    m_data->setTargetPath(other->m_data->targetPath());
    // A failed GPU-encoded run waiting for its restart restarts here; the other task's end would cancel it.
    if (other->m_gpuRetryTimer.isActive()) {
        m_gpuRetryTimer.start(qMax(0, other->m_gpuRetryTimer.remainingTime()));
        other->m_gpuRetryTimer.stop();
    }
}

void OxmTaskItemModel::processProfileAndEffectDataTransfer(const QModelIndex &parentIndex,
                                                           const QModelIndex &childIndex)
{
    if (!parentIndex.isValid() || getItem(parentIndex) == m_rootItem) {
        OXM_LOG_POINT();
        return;
    }
    OxmTaskItem *parent = getItem(parentIndex);
    parent->setTypeMark(parent->typeMark().setFlag(OxmTaskItem::HasOutputProfiles, false));

    if (!childIndex.isValid()) {
        fillProfileData(parent, true, 2);
        if (OxEffectModel *effects = parent->itemData()->effectData())
            effects->resetAllEffect();
        parent->setCheckState(Qt::Checked);
        parent->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
        parent->setStatus(int(Oxm::InfoRead), Oxm::StatusResultRole);
        return;
    }

    OxmTaskItem *child = getItem(childIndex);
    if (child == m_rootItem || child->itemType() != ItemDefines::OutputProfile) {
        OXM_LOG_POINT();
        return;
    }
    copyProfileDataFrom(child, parent);
    if (child->itemData()->effectData())
        parent->takeEffectsFrom(child);
    else if (OxEffectModel *own = parent->itemData()->effectData())
        own->resetAllEffect();
    parent->setCheckState(child->checkState());
    if (child->property(HostOldStatus).isValid())
        parent->setStatus(parent->property(HostOldStatus).toInt(), Oxm::StatusStatusRole);
    else
        parent->setStatus(child->status(Oxm::StatusStatusRole), Oxm::StatusStatusRole);
    parent->setStatus(child->status(Oxm::StatusResultRole), Oxm::StatusResultRole);
}
