// The preview of a joined video or a merged clip root: one script of all its parts in output preview, the first
// part's picture and a handover to the host in source preview.

#include "view/oxmplayermgr.h"

#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "output/oxmavsscriptmaker.h"
#include "player/oxmediapreviewwidget.h"
#include "view/previewrules.h"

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
        showFirstPartPicture(*w, *item);
        emit handover(item);
    } else {
        const QString path = scriptPathFor(w);
        OxmAvsScriptMaker maker;
        if (maker.makeAVSScriptForPreview(path, item, item, !forEditor, false)) {
            openPreviewScript(w, PreviewRules::scriptCell(path, item->duration(), !modeOff), previewParts(item),
                              forEditor ? OxmASFfmSIndex::High : OxmASFfmSIndex::Low);
        } else {
            OXM_LOG_POINT();
        }
    }
    w->setPos(position);
    if (wasPlaying)
        w->play();
}
