// The preview manager's reactions to edits of the shown task and to the player's source-or-output switch.

#include "view/oxmplayermgr.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "player/oxmediaplayer.h"
#include "profiles/profilekeys.h"
#include "view/oxmtaskitemview.h"
#include "view/previewrules.h"

namespace {

// 1 shows a 3D task's 3D output in the player; any other value its source before the 3D conversion.
constexpr QLatin1StringView DisplaySwitchPref{"last_output_preview_displayswitch"};
constexpr int ShowsThreeDOutput = 1;

// A task of several sources, previewed through one script of all its parts.
bool isMergedRoot(const OxmTaskItem *item)
{
    // Null answers false, so the result of ori_item() or sourceOf() can be passed in unchecked.
    return item && (item->isJointRootNode() || item->isClipMegerNode());
}

// An output-profile item stands for its source item.
const OxmTaskItem *sourceOf(const OxmTaskItem *item)
{
    // The item must not be null, but the answer may be, for an output profile whose ori_item() is
    // null.
    return item->itemType() == ItemDefines::OutputProfile ? item->ori_item() : item;
}

bool isThreeD(const OxmTaskItem *item)
{
    return item->itemData()->propValue(Prop::Effect3DFlag).toBool();
}

// A DVD title's reader draws the subtitle in the output's colours and transparency only in output preview: where
// the title's subtitle has a style of its own, the switch reads the title again.
bool readsDiscAnewOnSwitch(const OxmTaskItem &p)
{
    ItemDefines::ITEM_TYPE kind = ItemDefines::UnknownFile;
    // The reader parameters are built with the first flag on and off; if both come out equal, the
    // switch has nothing to read again.
    return p.isDVDSource(kind) && p.dvdInputParams(true, false, false) != p.dvdInputParams(false, false, false);
}

} // namespace

OxmTaskItem *OxmPlayerMgr::previewableSelection() const
{
    // A non-null answer also proves that the player exists, which lets the callers below use
    // m_player without a check of their own.
    if (!m_view || !m_player)
        return nullptr;
    OxmTaskItem *task = selectedTask();
    return task && task->canPreview() ? task : nullptr;
}

bool OxmPlayerMgr::inOutputPreview() const
{
    return m_player && previewType(m_player) == OxMediaPreviewWidget::OutputPreview;
}

void OxmPlayerMgr::reloadPlayer(Keep keep)
{
    if (!m_player)
        return;
    // Both are read before clearPlayers(), which takes away the clip they describe.
    const bool wasPlaying = m_player->isPlaying();
    const int position = m_player->posPoint();
    clearPlayers();
    fillPersistentPlayer();
    // The player queues both until the new clip is open, and drops them when it cannot be read.
    if (keep.playing && wasPlaying)
        m_player->play();
    // With keep.position unset the new clip is not moved to the old place. A player that was not
    // playing is not started here, whatever keep.playing says.
    if (keep.position)
        m_player->setPos(position);
}

void OxmPlayerMgr::slotpreviewTypeChanged(int type)
{
    applyPreviewType(type, true);
}

void OxmPlayerMgr::applyPreviewType(int type, bool mayReload)
{
    // With mayReload false none of the paths from here calls reloadPlayer(), so a caller that has
    // just filled the player can apply the mode without filling it a second time.
    const OxmTaskItem *task = previewableSelection();
    const OxmTaskItem *p = task ? task->getPreviewItem() : nullptr;
    if (!p)
        return;
    const OxmTaskItem *s = sourceOf(p);
    if (!s || s->isImageNode())
        return;
    // The kind is judged by the source, since an output profile of a joined task is not itself a
    // joined root; the settings still come from p.
    if (isMergedRoot(s))
        applyPreviewTypeToMerged(type, p, s);
    else
        applyPreviewTypeToSingle(type, p, mayReload);
}

void OxmPlayerMgr::applyPreviewTypeToSingle(int type, const OxmTaskItem *p, bool mayReload)
{
    if (p->canPreviewOutPut()) {
        // The order of these cases matters. A task needing a script is reloaded or, without
        // mayReload, left alone, and does not reach the settings below. A disc that may not be
        // reloaded does fall through to them.
        if (outPreviewNeedAVSSript(p)) {
            if (mayReload)
                reloadPlayer({.playing = true});
        } else if (mayReload && readsDiscAnewOnSwitch(*p)) {
            reloadPlayer({.playing = true, .position = true});
        } else if (type == OxMediaPreviewWidget::SourcePreview) {
            showSourceSettings(p);
        } else if (type == OxMediaPreviewWidget::OutputPreview) {
            showOutputSettings(p, mayReload);
        }
    }
    // Also a task without an output of its own to show shows its 3D picture.
    if (isThreeD(p))
        change3DVideo(p);
}

void OxmPlayerMgr::showSourceSettings(const OxmTaskItem *p)
{
    const OxEffectModel *em = p->itemData()->effectData();
    // The size and the volume undo what setPlayerParamFromProfile() set for the output.
    m_player->setDestSize(QSize(0, 0));
    m_player->setDataVolume(PreviewRules::UnityVolume);
    if (p->sourceIsAudio())
        showSourceCover(*m_player, *p);
    // Called for video as well, so that a logo left from the output preview of an audio profile
    // goes away.
    m_player->slotShowAudioLogo(p->sourceIsAudio());
    if (em && em->realUseEmbededSubtitle())
        m_player->setSubtitleOriginalShow(1);
    // Null goes out here where showOutputSettings() may send the effect model, so receivers have
    // to accept both.
    emit itemEffectChanged(nullptr);
}

void OxmPlayerMgr::showOutputSettings(const OxmTaskItem *p, bool mayReload)
{
    OxEffectModel *em = p->itemData()->effectData();
    showProfileCover(*m_player, *p);
    m_player->slotShowAudioLogo(p->outputIsAudio());
    // The player crops only what it opens: a crop needs the clip opened again, unless it has just been.
    const bool crops = em && !p->outputIsAudio() && em->isCroped(em->baseSize().width(), em->baseSize().height());
    if (crops && mayReload) {
        reloadPlayer({.playing = true});
    } else {
        // An item that is not convertible takes its settings from its parent. A null parent is
        // harmless, as the callee returns at once.
        setPlayerParamFromProfile(p->isConvertable() ? p : p->parent());
        emit itemEffectChanged(em);
    }
    // This comes after the possible reload, so that it reaches the clip opened last. It is the
    // reverse of the 1 set in showSourceSettings().
    if (em && em->realUseEmbededSubtitle())
        m_player->setSubtitleOriginalShow(0);
}

void OxmPlayerMgr::applyPreviewTypeToMerged(int type, const OxmTaskItem *p, const OxmTaskItem *s)
{
    // Covers and logo matter just for an audio output; with a video output the step at the end is
    // all that is left.
    if (p->outputIsAudio()) {
        if (type == OxMediaPreviewWidget::OutputPreview) {
            if (p->profileHasCover())
                showProfileCover(*m_player, *p);
            m_player->slotShowAudioLogo(true);
        } else if (p->itemType() == ItemDefines::JointAudio) {
            showSourceCover(*m_player, *p, MissingCover::KeepsShown);
            m_player->slotShowAudioLogo(true);
        } else {
            // The logo goes off first and comes back if the first part of a clip is audio. Other
            // kinds skip the part lookup and stay without it.
            m_player->slotShowAudioLogo(false);
            const OxmTaskItem *first = p->itemType() == ItemDefines::Clip ? firstPart(p) : nullptr;
            if (first && first->sourceIsAudio()) {
                showSourceCover(*m_player, *p, MissingCover::KeepsShown);
                m_player->slotShowAudioLogo(true);
            }
        }
    }
    // Joined audio is left out: its switch ends with the cover and logo above. For the other two,
    // the script is made again with the chosen mode as its last argument.
    const bool mergesParts = s->itemType() == ItemDefines::JointVideo || s->itemType() == ItemDefines::Clip;
    if (mergesParts && outPreviewNeedAVSSript(p))
        addUrlForMerge(m_player, s, true, false, type == OxMediaPreviewWidget::OutputPreview);
}

void OxmPlayerMgr::setPlayerParamFromProfile(const OxmTaskItem *item)
{
    if (!m_player || !item)
        return;
    if (item->outputIsAudio()) {
        m_player->slotShowAudioLogo(true);
    } else {
        m_player->slotShowAudioLogo(false);
        // Missing item data is logged and costs just the zoom; the size and the volume are still
        // set.
        if (!item->itemData()) {
            OXM_LOG_POINT();
        } else if (const int zoom = item->itemData()->profile().param(Param::Zoom).toInt(); zoom != m_player->zoom()) {
            m_player->setZoom(zoom);
        }
        // Zoom and size are sent when they differ from the player's: a size of 640 x 480 already
        // set is not sent again.
        if (const QSize size = item->videoOutputSize(nullptr); size != m_player->destSize())
            m_player->setDestSize(size);
    }
    // The mode is asked here, so a call during source preview sets unity volume whatever the
    // profile holds.
    m_player->setDataVolume(inOutputPreview() ? getDataVolumeFactor(item) : PreviewRules::UnityVolume);
}

void OxmPlayerMgr::change3DVideo(const OxmTaskItem *item)
{
    if (!m_player || !item || !item->itemData())
        return;
    const OxmTaskItemData &data = *item->itemData();
    const OxEffectModel *em = data.effectData();
    const QVariant stored = em ? em->data(EffectKey::AvsInfo, EffectCategory::Effect) : QVariant();
    const QString originalUrl = data.propValue(Prop::Effect3DOriginalUrl).toString();
    // Both the stored clip and the original address are needed; without either the player keeps
    // what it shows.
    if (!stored.canConvert<PreviewCellInfo>() || originalUrl.isEmpty())
        return;

    // This is a copy, so the changes below do not reach the clip stored in the effect model.
    PreviewCellInfo clip = qvariant_cast<PreviewCellInfo>(stored);
    // A preference that was never saved counts as 1, the 3D output.
    const bool showsOutput = OxPref::value(DisplaySwitchPref, ShowsThreeDOutput).toInt() == ShowsThreeDOutput;
    const bool threeD = isThreeD(item);
    if (!showsOutput) {
        // The name and scheme are replaced together, for they describe one source; times and
        // tracks stay those of the stored clip.
        clip.fileName = OxmConvertTaskUtils::decodeUrl(originalUrl);
        clip.scheme = OxmConvertTaskUtils::urlScheme(originalUrl);
    } else if (threeD) {
        // The 3D script is a script like any other: its sources are the task's, indexed with it.
        clip.fileName = data.propValue(Prop::Effect3DScript).toString();
        clip.scheme.clear();
        const std::optional<double> aspect = PreviewRules::threeDAspect(
            data.propValue(Prop::Effect3DWidth).toInt(), data.propValue(Prop::Effect3DHeight).toInt(),
            data.propValue(Prop::Effect3DOutputType).toInt());
        // Without a computed aspect the clip keeps its stored one.
        if (aspect)
            clip.aspectRatio = *aspect;
    }

    const bool wasPlaying = m_player->isPlaying();
    // Taken before openCell() replaces the clip. A paused or merely opened player also gets its
    // position back, but just a playing one is started again.
    const bool keepsPosition = wasPlaying || m_player->isPaused() || m_player->isOpened();
    const int position = m_player->posPoint();
    m_player->openCell(clip);
    if (showsOutput) {
        m_player->slotShowAudioLogo(item->outputIsAudio());
        // Here the stored clip was opened unchanged, as neither branch above applied.
        if (!threeD)
            m_player->switchPreviewType(true);
    } else {
        m_player->slotShowAudioLogo(item->sourceIsAudio());
    }
    if (wasPlaying)
        m_player->play();
    if (keepsPosition)
        m_player->setPos(position);
}

void OxmPlayerMgr::changeOutParam()
{
    OxmTaskItem *task = previewableSelection();
    const OxmTaskItem *p = task ? task->getPreviewItem() : nullptr;
    if (!p)
        return;
    // An output profile counts as merged when its source is, though it is no root itself.
    const bool merged = isMergedRoot(p) || (p->itemType() == ItemDefines::OutputProfile && isMergedRoot(p->ori_item()));
    if (merged)
        reloadPlayer({.playing = true});

    if (!merged && inOutputPreview()) {
        // When the player can apply the profile to the open clip itself, no reload is needed and
        // playback goes on undisturbed.
        if (!outPreviewNeedAVSSript(p) && useEmbedAudioAndSubtitle(p) && !isThreeD(p)) {
            setPlayerParamFromProfile(p);
            return;
        }
        // The script is made before the reload, so that the player opens one that fits the new
        // size.
        OxmTaskItem::makeShellScriptByOutputSize(task);
        reloadPlayer({.playing = true});
        // The reload fills the player the ordinary way; the 3D clip has to be opened after it or
        // it would be replaced.
        if (isThreeD(p))
            change3DVideo(p);
    } else if (isThreeD(p)) {
        // In source preview the script is brought up to date but the player is left alone.
        OxmTaskItem::makeShellScriptByOutputSize(task);
    }
}

void OxmPlayerMgr::changeID3Cover()
{
    const OxmTaskItem *task = previewableSelection();
    const OxmTaskItem *p = task ? task->getPreviewItem() : nullptr;
    // The profile's cover belongs to the output, so source preview is left as it is.
    if (!p || !inOutputPreview())
        return;
    showProfileCover(*m_player, *p);
    m_player->slotShowAudioLogo(p->outputIsAudio());
}

void OxmPlayerMgr::slotEffectChanged(const OxmTaskItem *mi)
{
    // Edits to a task other than the shown one are ignored; the pointers are compared, not the
    // contents.
    if (!m_player || !mi || m_player->m_shownItem != mi)
        return;
    // An edit can leave the shown task without a preview, and then the player is emptied.
    if (!mi->canPreview()) {
        clearPlayers();
        return;
    }
    // Source preview of a single task does not show its effects. A merged one plays through a
    // script in both modes, so it is reloaded in either.
    if (!inOutputPreview() && !isMergedRoot(sourceOf(mi)))
        return;
    reloadPlayer({.playing = true, .position = true});
}

void OxmPlayerMgr::changeName(const OxmTaskItem *mi)
{
    OxMediaPlayer *second = secondPlayer();
    if (second && m_player && mi && m_player->m_shownItem == mi)
        second->setTitle(mi->fullDisplayName());
}

void OxmPlayerMgr::changeDVDAngle()
{
    // The selection is asked for just when both view and player exist. The position is not kept on
    // this reload, unlike in changeAudioAndSubtitle().
    const OxmTaskItem *task = m_view && m_player ? selectedTask() : nullptr;
    ItemDefines::ITEM_TYPE kind = ItemDefines::UnknownFile;
    if (task && task->isDVDSource(kind))
        reloadPlayer({.playing = true});
}

void OxmPlayerMgr::changeAudioAndSubtitle()
{
    if (m_view && m_player && selectedTask())
        reloadPlayer({.playing = true, .position = true});
}

void OxmPlayerMgr::fillPlayerForClip(OxMediaPreviewWidget *w, OxmTaskItem *item)
{
    addUrl(w, item, true, true);
}

void OxmPlayerMgr::fillPlayerForEffectEdit(OxMediaPreviewWidget *w, OxmTaskItem *item)
{
    addUrl(w, item, true, true);
}
