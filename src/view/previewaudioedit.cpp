// The previews of the host's audio-effect editor: a task as its audio edits will make it sound.

#include "view/oxmplayermgr.h"

#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "output/oxmavsscriptmaker.h"
#include "player/oxmediapreviewwidget.h"
#include "view/previewrules.h"

namespace {

constexpr QLatin1StringView PictureKind{"picture"};

// The item whose source plays: an output-profile item plays its task's.
OxmTaskItem *playedSource(OxmTaskItem *item)
{
    // The item is dereferenced without a check, so callers pass a non-null one. The answer can be
    // null for an output profile, and each caller tests it before use.
    return item->itemType() == ItemDefines::OutputProfile ? item->Convertabledata_root() : item;
}

bool isDvdSource(const OxmTaskItem *item)
{
    // The call needs a variable to take the kind of disc; just its yes or no is used here.
    ItemDefines::ITEM_TYPE kind = ItemDefines::UnknownFile;
    return item->isDVDSource(kind);
}

} // namespace

void OxmPlayerMgr::fillPlayerForAudioEffectEdit(OxMediaPreviewWidget *w, OxmTaskItem *item)
{
    if (!w || !item || !item->canPreview())
        return;
    // The position is saved and read before the clips are cleared, because the cleared player no
    // longer holds the clip it belongs to.
    w->savePosPoint();
    const int position = w->getPosPoint();
    w->clearUrls(false);
    // An output profile of a joined task plays its parts like the task itself.
    const OxmTaskItem *source = playedSource(item);
    // A null source falls to the second branch, whose own check ends it with the player already
    // cleared. The joint branch is not given the position, so a joined task is opened without
    // going back to it.
    if (source && (source->isJointRootNode() || source->isClipMegerNode()))
        fillPlayerForAudioEffectEdit_joint(w, item);
    else
        fillPlayerForAudioEffectEdit_notjoint(w, item, position);
}

void OxmPlayerMgr::fillPlayerForAudioEffectEdit_notjoint(OxMediaPreviewWidget *w, OxmTaskItem *item, int position)
{
    OxmTaskItem *src = playedSource(item);
    if (!src)
        return;
    const OxmTaskItemData &data = *src->itemData();
    // Without streams there is nothing to build a script or a clip from: a picture is opened as a
    // still, and anything else leaves the player empty.
    if (data.streamCount() == 0) {
        // The task keeps its turn as a rotate_flip mode; the player takes the photo's EXIF orientation.
        if (src->itemType() == ItemDefines::Picture)
            w->openSource(OxmConvertTaskUtils::decodeUrl(src->url()), PictureKind, 0, -1, data.duration(), false,
                          QVariant(PreviewRules::exifOrientation(data.imageOrientation())), -1, -1, -1, 0, 0, 0);
        return;
    }
    // The source's effects decide, not those of the output profile. Custom audio needs a script,
    // since the cell of the other path names just the source file.
    const OxEffectModel *sourceEffects = data.effectData();
    if (sourceEffects && sourceEffects->selectedCustomAudio())
        playAudioEffectScript(w, src, item, position);
    else
        playAudioEffectClip(w, src, item, position);
}

void OxmPlayerMgr::playAudioEffectScript(OxMediaPreviewWidget *w, const OxmTaskItem *src, const OxmTaskItem *item,
                                         int position)
{
    const QString path = scriptPathFor(w);
    OxmAvsScriptMaker maker;
    // On failure nothing is opened, and the player stays cleared.
    if (!maker.makeAVSScriptForPreview(path, src, item, false, true))
        return;
    // The effect data is used unchecked: the caller comes here after finding it non-null. The flag
    // is the check state reversed, so checked edits give 0 and unchecked ones 1.
    const int audioEditOff = src->itemData()->effectData()->geAudioEditCheckState() ? 0 : 1;
    const QStringList parts =
        isDvdSource(src) ? QStringList() : QStringList{OxmConvertTaskUtils::decodeUrl(src->url())};
    openPreviewScript(w, PreviewRules::scriptCell(path, src->duration(), false, audioEditOff), parts,
                      OxmASFfmSIndex::Low);
    w->setPos(position);
}

void OxmPlayerMgr::playAudioEffectClip(OxMediaPreviewWidget *w, const OxmTaskItem *src, const OxmTaskItem *item,
                                       int position)
{
    const OxmTaskItemData &data = *src->itemData();
    PreviewCellInfo cell;
    cell.fileName = OxmConvertTaskUtils::decodeUrl(src->url());
    cell.scheme = OxmConvertTaskUtils::urlScheme(data.url());
    cell.startTime = src->getItemStartTime();
    // With a start of 10 and a task duration of 20 the cell ends at 30, while its duration field
    // takes that of the item data.
    cell.endTime = cell.startTime + src->duration();
    cell.duration = data.duration();
    cell.aspectRatio = src->videoSourceAspect();

    if (PreviewRules::isDvdScheme(cell.scheme)) {
        // The title's reader options go with the clip; its tracks are chosen among them.
        setDiscOptions(*w, cell.scheme, src->dvdInputParams(false, false, true), false, cell.fileName);
    } else if (const OxEffectModel *em = item->itemData()->effectData()) {
        // The tracks come from the previewed item, so an output profile's own choice counts even
        // though the file is its source's.
        cell.audioStreamId = PreviewRules::clipAudioTrack(em->getEmbededSelectedAudioID());
        // Any negative answer becomes -1: -3 gives -1, and 2 stays 2.
        cell.subtitleStreamId = std::max(-1, em->getEmbededSutitleStreamID(true));
    }
    w->openCell(cell);
    // The move follows the opening, so that it applies to the new clip.
    w->setPos(position);
}

void OxmPlayerMgr::fillPlayerForAudioEffectEdit_joint(OxMediaPreviewWidget *w, OxmTaskItem *item)
{
    const OxmTaskItem *root = playedSource(item);
    if (!root)
        return;
    const QString path = scriptPathFor(w);
    OxmAvsScriptMaker maker;
    // The maker has to know it is joining before it writes the script.
    maker.setAudioJointFlag(true);
    if (!maker.makeAVSScriptForPreview(path, root, item, true, true)) {
        OXM_LOG_POINT();
        return;
    }
    openPreviewScript(w, PreviewRules::scriptCell(path, root->duration(), false), previewParts(root),
                      OxmASFfmSIndex::High);
}
