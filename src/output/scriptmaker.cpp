/*
 * Turns a task into a plan of sources, transitions, effects and output format, and has the script
 * generator write that plan to a file. The convert and preview entries first send a task with an
 * audio-effect model to its own script; otherwise they set the member flags that planScript()
 * reads and go on through makeAVSScript(). planScript() settles the output format first, then
 * collects the items to play and lets the media-info builders fill in the records. The plan lives
 * in makeAVSScript() until the generator has returned, and it owns the transitions it holds.
 */
#include "output/oxmavsscriptmaker.h"

#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/transitionparser.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "profiles/profilekeys.h"

namespace {

// What an audio-only output still needs of a picture, so that the generator has a frame to give.
constexpr QSize AudioOnlyFrame(320, 240);
constexpr double AudioOnlyFrameRate = 29.97;
// Replaces whatever rate the task would have when the script is for the preview.
constexpr double PreviewFrameRate = 21.0;
constexpr int OutputBitsPerSample = 16;

// A task whose parts are played one after another: their records are the script's sources.
bool playsItsParts(const OxmTaskItem *item)
{
    return item->isJointRootNode() || item->isClipMegerNode();
}

// A setting that is missing or no number gives 0.
int profileZoom(const OxmTaskItem *item)
{
    return item->itemData()->profile().param(Param::Zoom).toInt();
}

// The source's own picture size as a person sees it; a root of parts has no aspect of its own to stretch by.
QSize displaySize(const OxmTaskItem *item, const OxmTaskItem *outputItem)
{
    const QSize stored = item->videoSize(outputItem);
    if (playsItsParts(item))
        return stored;
    // The stored size is corrected by the source's aspect, so pixels that are not square do not
    // distort the picture.
    return OxmConvertTaskUtils::videoRealSize(stored.width(), stored.height(), item->videoSourceAspect());
}

} // namespace

// The plan owns its transitions through plain pointers, so a copy of it would delete them twice.
// The whole-output effects are only borrowed from an item's data and are left alone.
ScriptPlan::~ScriptPlan()
{
    qDeleteAll(transitions);
}

bool OxmAvsScriptMaker::setAudioJointFlag(bool on)
{
    m_audioJoint = on;
    return true;
}

// A root of parts keeps its parts and cuts even with an audio-effect model: the model then applies to the whole
// output of the many-source script.
bool OxmAvsScriptMaker::takesAudioEffectScript(const OxmTaskItem *item)
{
    const OxEffectModel *effects = item ? item->itemData()->effectData() : nullptr;
    return effects && effects->isForAudioEffect() && !playsItsParts(item);
}

bool OxmAvsScriptMaker::makeAVSScriptForConvert(const QString &scriptPath, const OxmTaskItem *item,
                                                const OxmTaskItem *outputItem)
{
    // Decided before the flags are set, so the audio-effect script leaves them untouched.
    if (takesAudioEffectScript(item))
        return makeAVSScriptForAudioEffect(scriptPath, item, outputItem);
    // A conversion applies the effects in full; only the preview lets its caller choose.
    m_useAllEffect = true;
    return makeAVSScript(item, scriptPath, false, outputItem);
}

bool OxmAvsScriptMaker::makeAVSScriptForPreview(const QString &scriptPath, const OxmTaskItem *item,
                                                const OxmTaskItem *outputItem, bool useAllEffects, bool sourceSize)
{
    // On this way the caller's wishes for effects and source size have no influence.
    if (takesAudioEffectScript(item))
        return makeAVSScriptForAudioEffect(scriptPath, item, outputItem);
    m_forPreview = true;
    m_useAllEffect = useAllEffects;
    return makeAVSScript(item, scriptPath, sourceSize, outputItem);
}

bool OxmAvsScriptMaker::makeAVSScript(const OxmTaskItem *item, const QString &scriptPath, bool sourceSize,
                                      const OxmTaskItem *outputItem)
{
    // A null item passes the audio-effect test as "no" and is caught here.
    if (!item) {
        OXM_LOG_POINT();
        return false;
    }
    ScriptPlan plan;
    planScript(plan, item, sourceSize, outputItem);
    // A root whose children are all unknown files or profile folders, for example, yields no
    // source; no script is written then and the caller gets false.
    if (plan.sources.isEmpty())
        return false;
    OxmAVSScriptGenerator generator(&g_transParser);
    return generator.generateScript(plan.sources, plan.transitions, plan.wholeOutputEffects, plan.output,
                                    OxmAVSScriptGenerator::Convert, scriptPath,
                                    OxmASFfmSIndexListener::instance()->indexFileDir());
}

void OxmAvsScriptMaker::planScript(ScriptPlan &plan, const OxmTaskItem *item, bool sourceSize,
                                   const OxmTaskItem *outputItem)
{
    if (!item)
        return;
    getOutInfo(plan.output, item, outputItem, m_forPreview, sourceSize);
    // Zoom comes from the same item as the output format, so both describe one profile.
    int zoom = profileZoom(outputItem ? outputItem : item);
    // An item that cannot be converted by itself takes its output from the parent that can.
    if (outputItem == item && !item->isConvertable() && item->parent() && item->parent()->isConvertable()) {
        // Writes the parent's size and frame rate over those just set, which is why it has to
        // follow the first call.
        getOutInfo(plan.output, item, item->parent(), m_forPreview, sourceSize);
        zoom = profileZoom(item->parent());
    }

    QVector<const OxmTaskItem *> sources;
    // The order of the children is the order of playing. Unknown files and the profile folder are
    // left out, as they hold nothing to play.
    if (playsItsParts(item)) {
        for (int row = 0; row < item->childCount(); ++row) {
            const OxmTaskItem *part = item->child(row);
            if (part->itemType() != ItemDefines::UnknownFile && part->itemType() != ItemDefines::ProfileFolder)
                sources.append(part);
        }
    } else {
        // A single source is represented by its output profile when there is one, so the records
        // are built from that item.
        sources.append(outputItem ? outputItem : item);
    }

    const OxmTaskItem *mediaItem = outputItem ? outputItem : item;
    if (item->itemType() == ItemDefines::JointPictures)
        getImagesMediaInfo(zoom, sources, plan.sources, plan.transitions);
    else
        getMediaInfo(mediaItem, zoom, sources, plan.sources, plan.transitions);

    // Only a root of parts gets effects over the whole output, and only when all effects are
    // wanted. The model stays the item's property, so the item must outlive the generator's run.
    if (m_useAllEffect && playsItsParts(item) && mediaItem->hasEffects())
        plan.wholeOutputEffects = mediaItem->itemData()->effectData();
}

// Fills the picture side from the task or the audio-only constants, then the sound side from the
// profile, and last applies the preview's rate.
void OxmAvsScriptMaker::getOutInfo(VideoAudioInfo &output, const OxmTaskItem *item, const OxmTaskItem *outputItem,
                                   bool forPreview, bool sourceSize)
{
    const OxmTaskItem *profileItem = outputItem ? outputItem : item;
    if (profileItem->outType() == int(Ox::ProfileKind::Audio)) {
        output.width = AudioOnlyFrame.width();
        output.height = AudioOnlyFrame.height();
        output.frameRate = AudioOnlyFrameRate;
        output.audioOnly = true;
    } else {
        QSize size = sourceSize ? displaySize(item, outputItem) : item->videoOutputSize(outputItem);
        // An empty size is one with a side of 0 or less, so 720x0 counts too. The choice then
        // falls to the display size and after that to 320x240, so the generator gets a real frame
        // in every case.
        if (size.isEmpty())
            size = displaySize(item, outputItem);
        if (size.isEmpty())
            size = AudioOnlyFrame;
        output.width = size.width();
        output.height = size.height();
        output.frameRate = item->videoOutputFramerate(outputItem);
    }

    const OxmProfileData &profile = profileItem->itemData()->profile();
    bool channelsKnown = false;
    const int channels = profile.param(Param::Channels).toInt(&channelsKnown);
    // A readable channel count decides for all three sound fields. With a word or nothing there,
    // they keep the values the record came with, and the profile's sample rate is not looked at.
    if (channelsKnown) {
        output.bitsPerSample = OutputBitsPerSample;
        output.channels = channels;
        output.sampleRate = profile.param(Param::SampleRate).toInt();
    }
    // Has to stay last, as it overrides both the task's rate and the audio-only one.
    if (forPreview)
        output.frameRate = PreviewFrameRate;
}

// True when no effect edited by the user changes the output; a null item or one without a model
// counts as that as well.
bool OxmAvsScriptMaker::DVDItemOnlyChangeEmbededParam(const OxmTaskItem *item)
{
    const OxEffectModel *effects = item ? item->itemData()->effectData() : nullptr;
    if (!effects || !effects->editByUser())
        return true;
    return !effects->hasRealEffect(false);
}
