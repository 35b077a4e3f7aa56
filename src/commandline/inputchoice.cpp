// The input part of a conversion stage: a frame-serving script that plays the task's edits, or the sources directly.

#include "commandline/stageargs.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxfolders.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "output/oxmavsscriptmaker.h"

#include <QDir>
#include <QUuid>

using namespace StageArgs;

namespace {

constexpr QLatin1StringView AssCodec{"ass"};
constexpr QLatin1StringView ScriptSuffix{".avs"};

// The model's real effects without the chosen subtitle file.
bool hasRealEffectBesidesSubtitleFile(const OxEffectModel &model)
{
    OxEffectModel rest(model, nullptr);
    // No entry holds a fresh id, so every subtitle entry is unchecked.
    rest.selectItemByKey(EffectCategory::Subtitle, EffectKey::SubUrl, QUuid::createUuid().toString());
    return rest.hasRealEffect(false);
}

} // namespace

QStringList OxmTaskItem::inputParams(bool &usesScript)
{
    usesScript = choosesScriptInput();
    if (usesScript)
        return scriptInputParams();
    const QStringList params = getInputParamsForUnuseAVSSCript();
    if (params.isEmpty())
        OXM_LOG_POINT();
    return params;
}

bool OxmTaskItem::choosesScriptInput()
{
    const OxEffectModel *model = m_data->effectData();
    const bool extraTracks = m_data->profile().m_extAu.extAuCounts() != 0;
    const OxEffectItemData *subtitleFile = model ? model->getFileSutitleStreamData() : nullptr;
    const bool mustUseScript = mustUseAVS(false);

    bool script = m_useAVSlimitless ? useAVSScript() : mustUseScript;
    // A subtitle file that goes into the output as a stream is no edit that a script must play.
    const OxmTaskItem *source = itemType() == ItemDefines::OutputProfile ? ori_item() : this;
    if (script && !mustUseScript && model && subtitleFile && isSaveSubToStream(subtitleFile) && source
        && !joinsParts(source->itemType()) && !hasRealEffectBesidesSubtitleFile(*model))
        script = false;
    if (model && model->editByUser() && model->isForAudioEffect())
        script = !extraTracks && model->hasRealEffect(false);
    if (extraTracks) {
        script = false;
    } else if (!script && subtitleFile && subtitleFile->data(EffectKey::SubCodecName).toString() == AssCodec
               && !subtitleFile->data(EffectKey::SubUseCustomStyle).toBool()) {
        const bool asStream = subtitleFile->data(EffectKey::SubSaveAsStream).toBool();
        script = !(asStream && (isAppleProfile() || isMkvProfile()));
    }
    // A task that cannot be converted without a script gets one; its extra tracks are left out then.
    return script || mustUseScript;
}

QStringList OxmTaskItem::scriptInputParams()
{
    QString path = m_data->propValue(Prop::AvsScriptFile).toString();
    if (path.isEmpty())
        path = Ox::tempPath() + QDir::separator() + QUuid::createUuid().toString(QUuid::WithBraces) + ScriptSuffix;

    const OxmTaskItem *item = this;
    const OxmTaskItem *outputItem = nullptr;
    if (itemType() == ItemDefines::OutputProfile) {
        outputItem = this;
        item = isConvertable() && parent() ? ori_item() : nullptr;
    }
    OxmAvsScriptMaker maker;
    if (!maker.makeAVSScriptForConvert(path, item, outputItem)) {
        OXM_LOG_POINT();
        return {};
    }
    m_data->setPropValue(Prop::AvsScriptFile, path);

    // The task's start within its sources is in the script; only the profile's own start stays in front of it.
    QStringList times = durationParams();
    keepProfileStart(times, m_data->profile().param(Param::Start));
    if (itemType() == ItemDefines::JointPictures)
        emit paramsVerification(times);
    QStringList params = times;
    if (m_data->decodeFormat() == DvrMsDecoder)
        params << Format << AsfFormat;
    params << Input << QDir::toNativeSeparators(path);
    return params;
}
