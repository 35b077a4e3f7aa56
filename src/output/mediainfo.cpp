// The source records of video and audio items: which file to open and how, which stretch of it to play, how its
// picture is shaped and turned, whether its own sound plays and which effects apply.

#include "output/oxmavsscriptmaker.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "output/scriptsources_p.h"

namespace {

constexpr QLatin1StringView ProgramChainMark{"?pgc="};
constexpr QLatin1StringView DvdImageScheme{"dvdiso"};
constexpr QLatin1StringView DvdImagePrefix{"DVDISO://"};
constexpr int Mirrored = 180; // the crop's mirror values: turned half over that axis
constexpr float FullTurn = 360.0f;
constexpr double LeastDisplayRatio = 0.1;

QVariant cropValue(const OxEffectModel &effects, QLatin1StringView key)
{
    return effects.data(key, EffectCategory::Crop, -1);
}

// Which effect model the record carries and whether the source's own sound plays.
struct EffectChoice
{
    OxEffectModel *effects = nullptr;
    bool useAudio = false;
};

// Previews without all effects follow the editor's selected audio; conversions follow the output's choice, and a
// custom audio file of the output silences every part.
EffectChoice chooseEffects(const OxmTaskItem *source, bool useAllEffects, bool outputHasCustomAudio, int sourceCount)
{
    OxEffectModel *model = source->itemData()->effectData();
    const bool counted = useAllEffects ? source->hasEffects() : source->hasSelEffects();
    if (counted && !useAllEffects) {
        const bool ownAudio = model->selectedEmbededAudio();
        model->changeSelectAudioToCheck();
        return {model, ownAudio};
    }
    if (counted)
        return {model, !outputHasCustomAudio && model->useEmbededAudio()};
    if (useAllEffects || sourceCount > 1)
        return {nullptr, model && model->useEmbededAudio() && !outputHasCustomAudio};
    return {nullptr, model && model->selectedEmbededAudio()};
}

// The turns and mirrors: the file's own turn when automatic rotation is on, the user's from the crop effect.
void addOrientation(MediaInfo &record, const OxmTaskItem *source)
{
    const OxEffectModel *effects = record.effects;
    const bool autoRotation = OxPref::value(PrefKey::CheckAutoRotation, QVariant()).toBool()
                              || (effects && cropValue(*effects, EffectKey::AutoRotation).toBool());
    if (autoRotation) {
        const float rotation = source->itemData()->streamVideoProp(Key::Rotation).toFloat();
        if (rotation > 0.0f && rotation < FullTurn)
            record.keys.insert(ScriptKey::AutoRotationAngle, rotation);
    }
    if (!effects)
        return;
    if (cropValue(*effects, EffectKey::CropRotationNowX).toInt() == Mirrored)
        record.keys.insert(ScriptKey::FlipHorizontal, true);
    if (cropValue(*effects, EffectKey::CropRotationNowY).toInt() == Mirrored)
        record.keys.insert(ScriptKey::FlipVertical, true);
    record.keys.insert(ScriptKey::RotationAngle, cropValue(*effects, EffectKey::CropRotationNow).toInt());
}

// A DVD source opens its disc without the program chain, which travels with the reader options.
void addDvdLocation(MediaInfo &record, const OxmTaskItem *source, QString path)
{
    const QString url = source->itemData()->url();
    if (const qsizetype chain = path.indexOf(ProgramChainMark); chain > 0) {
        path.truncate(chain);
        if (OxmConvertTaskUtils::urlScheme(url).compare(DvdImageScheme, Qt::CaseInsensitive) == 0)
            path.prepend(DvdImagePrefix);
    } else {
        OXM_LOG_POINT();
    }
    const QStringList options = source->dvdInputParams(true, true, false);
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (!options.at(i).isEmpty())
            record.dvdOptions.insert(options.at(i).mid(1), options.at(i + 1));
    }
    record.keys.insert(ScriptKey::Url, path);
    record.keys.insert(ScriptKey::SeekMode, SeekMode::Timestamp);
}

} // namespace

OxEffectModel *OxmAvsScriptMaker::newTransitionModel(const OxmTaskItem *part)
{
    constexpr int Enabled = Qt::Checked;
    const QMap<QString, QVariant> transition = part->itemData()->transitionData();
    if (transition.isEmpty() || transition.value(EffectKey::TransPattern).toString().isEmpty()
        || transition.value(EffectKey::TransEnable).toInt() != Enabled)
        return nullptr;
    return new OxEffectModel(EffectCategory::Transition, transition, nullptr);
}

void OxmAvsScriptMaker::getMediaInfo(const OxmTaskItem *mediaItem, int zoom,
                                     const QVector<const OxmTaskItem *> &sources, QVector<MediaInfo> &records,
                                     QVector<OxEffectModel *> &transitions)
{
    const OxEffectModel *outputEffects = mediaItem->itemData()->effectData();
    const bool outputHasCustomAudio =
        outputEffects && (m_audioJoint ? outputEffects->selectedCustomAudio() : outputEffects->useCustomAudio());
    const qsizetype count = sources.size();

    for (const OxmTaskItem *source : sources) {
        const OxmTaskItemData *data = source->itemData();
        MediaInfo record;
        const EffectChoice choice = chooseEffects(source, m_useAllEffect, outputHasCustomAudio, int(count));
        record.effects = choice.effects;
        record.keys.insert(ScriptKey::UseAudio, choice.useAudio);
        addOrientation(record, source);

        record.keys.insert(ScriptKey::Type, source->isVideoSource() ? StreamType::Video : StreamType::Audio);
        const QSize size = source->getItemSize();
        const QString path = OxmConvertTaskUtils::decodeUrl(data->url());
        if (const double ratio = source->videoSourceAspect(); ratio > LeastDisplayRatio)
            record.keys.insert(ScriptKey::DisplayRatio, ratio);
        record.keys.insert(ScriptKey::StoredWidth, size.width());
        record.keys.insert(ScriptKey::StoredHeight, size.height());

        ItemDefines::ITEM_TYPE dvdKind;
        if (source->isDVDSource(dvdKind)) {
            addDvdLocation(record, source, path);
        } else {
            record.keys.insert(ScriptKey::Url, path);
            record.keys.insert(ScriptKey::SeekMode,
                               ScriptSource::seekMode(path, data->decodeFormat() == ScriptSource::DirectShowDecoder));
        }
        record.keys.insert(ScriptKey::Start, source->getItemStartTime() / 1000.0);
        record.keys.insert(ScriptKey::Length, source->duration() / 1000.0);
        record.keys.insert(ScriptKey::Zoom, zoom);
        records.append(record);

        if (count > 1)
            transitions.append(newTransitionModel(source));
    }
}
