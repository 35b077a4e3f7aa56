// The rows that the input panel offers for one task: its audio tracks, subtitles and DVD angles, read from the task's
// effect entries and properties. Nothing here writes to the task.

#include "effects/effectkeys.h"
#include "effects/oxeffectitemdata.h"
#include "handler/oxmconverttaskhandler.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"

namespace {

QString text(const OxEffectItemData &entry, QLatin1StringView key)
{
    return entry.data(key).toString();
}

// An added file is marked before its name where the host lists it.
QString markedName(const OxEffectItemData &entry, QLatin1StringView nameKey, QLatin1StringView addedKey)
{
    const QString name = text(entry, nameKey);
    return entry.data(addedKey).toBool() ? QStringLiteral("* ") + name : name;
}

// The store of the task the panel asks about; null, and a null task logged, when there is nothing to read.
const OxmTaskItemData *taskDataOf(const OxmTaskItem *item)
{
    if (!item) {
        OXM_LOG_POINT();
        return nullptr;
    }
    return item->itemData();
}

} // namespace

bool OxmConvertTaskHandler::getAudioAndSubtitleInfo(OxmTaskItem *item, InputRowList &audios,
                                                    InputRowList &subtitles) const
{
    const OxmTaskItemData *task = taskDataOf(item);
    if (!task)
        return false;

    audios.clear();
    subtitles.clear();
    for (const OxEffectItemData *track : effectEntries(*task, EffectCategory::Audio)) {
        audios.append({{InputRow::DisplayName, text(*track, EffectKey::AudioDisplayName)},
                       {InputRow::Url, text(*track, EffectKey::AudioUrl)},
                       {InputRow::Tips, audioTip(track, *task, AudioTipStyle::PanelRows)}});
    }
    for (const OxEffectItemData *subtitle : effectEntries(*task, EffectCategory::Subtitle)) {
        subtitles.append(
            {{InputRow::DisplayName, markedName(*subtitle, EffectKey::SubDisplayName, EffectKey::SubFromFile)},
             {InputRow::Url, text(*subtitle, EffectKey::SubUrl)}});
    }
    return true;
}

bool OxmConvertTaskHandler::getAngleInfo(OxmTaskItem *item, InputRowList &angles) const
{
    const OxmTaskItemData *task = taskDataOf(item);
    if (!task)
        return false;

    angles.clear();
    for (int angle = 1; angle <= task->angles(); ++angle) {
        const QString number = QString::number(angle);
        angles.append({{InputRow::DisplayName, number}, {InputRow::Url, number}});
    }
    return true;
}

bool OxmConvertTaskHandler::getDVDInfo(OxmTaskItem *item, QStringList &audios, QStringList &subtitles,
                                       QStringList &angles) const
{
    // Nothing to list is no failure here: the dialog simply stays empty.
    const OxmTaskItemData *task = taskDataOf(item);
    if (!task)
        return true;

    for (const OxEffectItemData *track : effectEntries(*task, EffectCategory::Audio)) {
        audios << markedName(*track, EffectKey::AudioDisplayName, EffectKey::AudioIsFile)
               << text(*track, EffectKey::AudioUrl) << audioTip(track, *task, AudioTipStyle::DvdInfo);
    }
    for (const OxEffectItemData *subtitle : effectEntries(*task, EffectCategory::Subtitle)) {
        subtitles << markedName(*subtitle, EffectKey::SubDisplayName, EffectKey::SubFromFile)
                  << text(*subtitle, EffectKey::SubUrl);
    }
    for (int angle = 1; angle <= task->angles(); ++angle)
        angles << QString::number(angle);
    return true;
}
