// A task whose effects are only audio effects plays through a one-source script with the task's effect model.

#include "output/oxmavsscriptmaker.h"

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/transitionparser.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "output/scriptsources_p.h"

std::optional<MediaInfo> OxmAvsScriptMaker::audioEffectSource(const OxmTaskItem *item, const OxmTaskItem *outputItem)
{
    // Output profiles under a profile folder each need a script of their own.
    if (!item || item->firstChild(ItemDefines::ProfileFolder)) {
        OXM_LOG_POINT();
        return std::nullopt;
    }
    const OxmTaskItem *recordItem = outputItem ? outputItem : item;
    const OxmTaskItemData *data = recordItem->itemData();
    const bool directShow = data->decodeFormat() == ScriptSource::DirectShowDecoder;
    QString path = OxmConvertTaskUtils::decodeUrl(data->url());
    const int seekMode = ScriptSource::seekMode(path, directShow);
    if (directShow)
        path.prepend(ScriptSource::DirectShowPrefix);

    MediaInfo record;
    record.keys.insert(ScriptKey::Start, recordItem->getItemStartTime() / 1000.0);
    record.keys.insert(ScriptKey::Length, recordItem->duration() / 1000.0);
    record.keys.insert(ScriptKey::Url, path);
    record.keys.insert(ScriptKey::SeekMode, seekMode);
    // A sound file read as a film would be refused for the picture it lacks.
    if (!item->isVideoSource())
        record.keys.insert(ScriptKey::Type, StreamType::Audio);
    return record;
}

bool OxmAvsScriptMaker::makeAVSScriptForAudioEffect(const QString &scriptPath, const OxmTaskItem *item,
                                                    const OxmTaskItem *outputItem)
{
    auto record = audioEffectSource(item, outputItem);
    if (!record)
        return false;
    const OxmTaskItem *recordItem = outputItem ? outputItem : item;
    OxmAVSScriptGenerator generator(&g_transParser);
    return generator.generateScript(*record, recordItem->itemData()->effectData(), scriptPath,
                                    OxmASFfmSIndexListener::instance()->indexFileDir());
}
