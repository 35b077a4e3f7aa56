// The rows that the input panel offers for one task: its audio tracks, subtitles and DVD angles, read from the task's
// effect entries and properties. Nothing here writes to the task.

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "handler/oxmconverttaskhandler.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"

namespace {

// Calls visit with each entry of the category, in order; nothing without a model or an entry of that category.
template <typename Visit>
void forEachEntry(const OxmTaskItemData &task, QLatin1StringView category, Visit &&visit)
{
    const OxEffectModel *effects = task.effectData();
    const OxEffectItemData *head = effects ? effects->getDataItem(category, -1) : nullptr;
    const int count = head ? head->childCount() : 0;
    for (int index = 0; index < count; ++index) {
        if (const OxEffectItemData *entry = head->child(index))
            visit(*entry);
    }
}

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

} // namespace

bool OxmConvertTaskHandler::getAudioAndSubtitleInfo(OxmTaskItem *item, InputRowList &audios,
                                                    InputRowList &subtitles) const
{
    if (!item) {
        OXM_LOG_POINT();
        return false;
    }
    const OxmTaskItemData *task = item->itemData();
    if (!task)
        return false;

    audios.clear();
    subtitles.clear();
    forEachEntry(*task, EffectCategory::Audio, [&](const OxEffectItemData &track) {
        audios.append({{InputRow::DisplayName, text(track, EffectKey::AudioDisplayName)},
                       {InputRow::Url, text(track, EffectKey::AudioUrl)},
                       {InputRow::Tips, audioTip(&track, *task, AudioTipStyle::PanelRows)}});
    });
    forEachEntry(*task, EffectCategory::Subtitle, [&](const OxEffectItemData &subtitle) {
        subtitles.append(
            {{InputRow::DisplayName, markedName(subtitle, EffectKey::SubDisplayName, EffectKey::SubFromFile)},
             {InputRow::Url, text(subtitle, EffectKey::SubUrl)}});
    });
    return true;
}

bool OxmConvertTaskHandler::getAngleInfo(OxmTaskItem *item, InputRowList &angles) const
{
    if (!item) {
        OXM_LOG_POINT();
        return false;
    }
    if (!item->itemData())
        return false;

    angles.clear();
    for (int angle = 1; angle <= item->itemData()->angles(); ++angle) {
        const QString number = QString::number(angle);
        angles.append({{InputRow::DisplayName, number}, {InputRow::Url, number}});
    }
    return true;
}

bool OxmConvertTaskHandler::getDVDInfo(OxmTaskItem *item, QStringList &audios, QStringList &subtitles,
                                       QStringList &angles) const
{
    if (!item) {
        OXM_LOG_POINT();
        return true;
    }
    const OxmTaskItemData *task = item->itemData();
    if (!task)
        return true;

    forEachEntry(*task, EffectCategory::Audio, [&](const OxEffectItemData &track) {
        audios << markedName(track, EffectKey::AudioDisplayName, EffectKey::AudioIsFile)
               << text(track, EffectKey::AudioUrl) << audioTip(&track, *task, AudioTipStyle::DvdInfo);
    });
    forEachEntry(*task, EffectCategory::Subtitle, [&](const OxEffectItemData &subtitle) {
        subtitles << markedName(subtitle, EffectKey::SubDisplayName, EffectKey::SubFromFile)
                  << text(subtitle, EffectKey::SubUrl);
    });
    for (int angle = 1; angle <= task->angles(); ++angle)
        angles << QString::number(angle);
    return true;
}
