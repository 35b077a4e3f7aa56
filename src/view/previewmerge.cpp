// The preview of a joined video or a merged clip root: one script of all its parts in output preview, the first
// part's picture and a handover to the host in source preview.

#include "view/oxmplayermgr.h"

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "output/oxmavsscriptmaker.h"
#include "player/oxmediapreviewwidget.h"

void OxmPlayerMgr::addUrlForMerge(OxMediaPreviewWidget *w, const OxmTaskItem *item, bool modeOff, bool forEditor,
                                  bool output)
{
    if (!w || !item)
        return;
    const int position = w->posPoint();
    w->setTitle(item->fullDisplayName());
    w->setDefaultAudioLog();
    if (item->itemType() != ItemDefines::JointVideo && item->itemType() != ItemDefines::Clip) {
        OXM_LOG_POINT();
        return;
    }
    const bool needsScript = OxmTaskItem::m_useAVSlimitless || forEditor || item->mustUseAVS(true);
    const bool wasPlaying = w->isPlaying();

    if (!needsScript || !output) {
        if (const OxmTaskItem *first = firstPart(item); first && first->itemData())
            w->setProperty(Prop::FirstFrameImage.data(),
                           first->itemData()->propValue(Prop::FirstFrameImage).toString());
        emit handover(item);
    } else {
        const QString path = getAVSFileName(qint64(reinterpret_cast<quintptr>(w)));
        OxmAvsScriptMaker maker;
        if (maker.makeAVSScriptForPreview(path, item, item, !forEditor, false)) {
            PreviewCellInfo cell;
            cell.fileName = path;
            cell.endTime = -1;
            cell.duration = item->duration();
            cell.modeFlag = !modeOff;
            openPreviewScript(w, cell, previewParts(item), forEditor ? OxmASFfmSIndex::High : OxmASFfmSIndex::Low);
        } else {
            OXM_LOG_POINT();
        }
    }
    w->setPos(position);
    if (wasPlaying)
        w->play();
}
