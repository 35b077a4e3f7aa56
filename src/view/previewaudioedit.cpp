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
constexpr QLatin1StringView DvdImageScheme{"dvdiso"};
constexpr QLatin1StringView DvdImagePrefix{"DVDISO://"};

// The item whose source plays: an output-profile item plays its task's.
OxmTaskItem *playedSource(OxmTaskItem *item)
{
    return item->itemType() == ItemDefines::OutputProfile ? item->Convertabledata_root() : item;
}

qint64 requesterNumber(const OxMediaPreviewWidget *w)
{
    return qint64(reinterpret_cast<quintptr>(w));
}

bool isDvdSource(const OxmTaskItem *item)
{
    ItemDefines::ITEM_TYPE kind = ItemDefines::UnknownFile;
    return item->isDVDSource(kind);
}

} // namespace

void OxmPlayerMgr::fillPlayerForAudioEffectEdit(OxMediaPreviewWidget *w, OxmTaskItem *item)
{
    if (!w || !item || !item->canPreview())
        return;
    w->savePosPoint();
    const int position = w->getPosPoint();
    w->clearUrls(false);
    // An output profile of a joined task plays its parts like the task itself.
    const OxmTaskItem *source = playedSource(item);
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
    if (data.streamCount() == 0) {
        // The task keeps its turn as a rotate_flip mode; the player takes the photo's EXIF orientation.
        if (src->itemType() == ItemDefines::Picture)
            w->openSource(OxmConvertTaskUtils::decodeUrl(src->url()), PictureKind, 0, -1, data.duration(), false,
                          QVariant(PreviewRules::exifOrientation(data.imageOrientation())), -1, -1, -1, 0, 0, 0);
        return;
    }
    const OxEffectModel *sourceEffects = data.effectData();
    if (sourceEffects && sourceEffects->selectedCustomAudio())
        playAudioEffectScript(w, src, item, position);
    else
        playAudioEffectClip(w, src, item, position);
}

void OxmPlayerMgr::playAudioEffectScript(OxMediaPreviewWidget *w, const OxmTaskItem *src, const OxmTaskItem *item,
                                         int position)
{
    const QString path = getAVSFileName(requesterNumber(w));
    OxmAvsScriptMaker maker;
    if (!maker.makeAVSScriptForPreview(path, src, item, false, true))
        return;
    PreviewCellInfo cell;
    cell.fileName = path;
    cell.endTime = -1;
    cell.duration = src->duration();
    cell.audioEditOff = src->itemData()->effectData()->geAudioEditCheckState() ? 0 : 1;
    const QStringList parts =
        isDvdSource(src) ? QStringList() : QStringList{OxmConvertTaskUtils::decodeUrl(src->url())};
    openPreviewScript(w, cell, parts, OxmASFfmSIndex::Low);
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
    cell.endTime = cell.startTime + src->duration();
    cell.duration = data.duration();
    cell.aspectRatio = src->videoSourceAspect();

    if (cell.scheme.contains(QLatin1StringView("dvd"))) {
        if (cell.scheme.compare(DvdImageScheme, Qt::CaseInsensitive) == 0)
            cell.fileName.prepend(DvdImagePrefix);
        // The title's reader options go with the clip; its tracks are chosen among them.
        const QString options = PreviewRules::dvdOptionsText(src->dvdInputParams(false, false, true), false);
        if (const std::optional<qsizetype> pgc = PreviewRules::pgcPosition(cell.fileName)) {
            w->setDVDParams(options);
            cell.fileName.truncate(*pgc);
        } else {
            OXM_LOG_POINT();
        }
    } else if (const OxEffectModel *em = item->itemData()->effectData()) {
        cell.audioStreamId = PreviewRules::clipAudioTrack(em->getEmbededSelectedAudioID());
        cell.subtitleStreamId = std::max(-1, em->getEmbededSutitleStreamID(true));
    }
    w->openCell(cell);
    w->setPos(position);
}

void OxmPlayerMgr::fillPlayerForAudioEffectEdit_joint(OxMediaPreviewWidget *w, OxmTaskItem *item)
{
    const OxmTaskItem *root = playedSource(item);
    if (!root)
        return;
    const QString path = getAVSFileName(requesterNumber(w));
    OxmAvsScriptMaker maker;
    maker.setAudioJointFlag(true);
    if (!maker.makeAVSScriptForPreview(path, root, item, true, true)) {
        OXM_LOG_POINT();
        return;
    }
    PreviewCellInfo cell;
    cell.fileName = path;
    cell.endTime = -1;
    cell.duration = root->duration();
    openPreviewScript(w, cell, previewParts(root), OxmASFfmSIndex::High);
}
