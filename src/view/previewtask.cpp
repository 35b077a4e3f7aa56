// The preview of one task: what a player widget gets for a file, a clip, a disc title, a picture, a joined task or
// a merged clip root, in source or in output preview.

#include "view/oxmplayermgr.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "output/oxmavsscriptmaker.h"
#include "player/oxmediapreviewwidget.h"
#include "view/previewrules.h"

#include <QFont>

extern const QString s_EffectEdit_ByUser;

using namespace ItemDefines;

namespace {

void registerPreviewRecords()
{
    static const bool registered = [] {
        qRegisterMetaType<PreviewCellInfo>("PreviewCellInfo");
        qRegisterMetaType<PreviewCellSubtitleInfo>("PreviewCellSubtitleInfo");
        return true;
    }();
    Q_UNUSED(registered);
}

// The task whose profile an output-profile child follows: the child itself when it converts, else its parent.
const OxmTaskItem *convertingItem(const OxmTaskItem *item)
{
    return item->isConvertable() || !item->parent() ? item : item->parent();
}

// The style of the chosen subtitle entry, fitted to a picture of that height (0: unknown).
PreviewCellSubtitleInfo subtitleStyleOf(const OxEffectItemData &entry, int streamId, int height, bool sourcePreview)
{
    using namespace EffectKey;
    PreviewCellSubtitleInfo style;
    style.streamId = streamId;
    style.fontName = entry.data(SubFontName).value<QFont>().family();
    style.fontColor = PreviewRules::packedColour(entry.data(SubFontColor));
    style.frameColor = PreviewRules::packedColour(entry.data(SubFrameColor));
    style.fontSize = entry.data(SubFontSize).toInt();
    style.frameSize = entry.data(SubFrameSize).toInt();
    style.vPosition = entry.data(SubVPosition).toInt();
    if (height != 0) {
        if (!entry.data(SubPosEditedByUser).toBool())
            style.vPosition = PreviewRules::scaledToHeight(height, entry.data(SubVPosFactor).toDouble());
        if (!entry.data(SubFontSizeEditedByUser).toBool())
            style.fontSize = PreviewRules::scaledToHeight(height, entry.data(SubFontSizeFactor).toDouble());
    }
    style.transparency = entry.data(SubTransparency).toInt();
    style.lineMargin = entry.data(SubLineMargin).toInt();
    const std::optional<int> fontStyle = PreviewRules::fontStyle(entry.data(SubFontStyle).toString());
    if (!fontStyle)
        OXM_LOG_POINT();
    style.fontStyle = fontStyle.value_or(PreviewCellSubtitleInfo::Regular);
    style.useCustomStyle = entry.data(SubUseCustomStyle).toInt();
    style.sourcePreview = sourcePreview ? 1 : 0;
    return style;
}

} // namespace

void OxmPlayerMgr::addUrl(OxMediaPreviewWidget *w, OxmTaskItem *item, bool modeOff, bool forEditor)
{
    if (!w || !item)
        return;
    registerPreviewRecords();
    w->setTitle(item->fullDisplayName());
    OxmTaskItem *root = item->itemType() == OutputProfile ? item->Convertabledata_root() : item;
    if (!root || !root->itemData()) {
        OXM_LOG_POINT();
        return;
    }
    w->setDefaultAudioLog();
    const TaskPreview preview{w, item, root, modeOff, forEditor};
    if (root->isJointRootNode() || root->isClipMegerNode())
        addJoinedTask(preview);
    else
        addSingleTask(preview);
}

bool OxmPlayerMgr::TaskPreview::isOutput(const OxmPlayerMgr &manager) const
{
    return manager.previewType(w) == OxMediaPreviewWidget::OutputPreview;
}

void OxmPlayerMgr::addSingleTask(const TaskPreview &preview)
{
    const OxmTaskItem *item = preview.item;
    const OxmTaskItemData *data = preview.root->itemData();
    const int rootKind = preview.root->itemType();
    if (rootKind == AudioCdRoot || rootKind == CueSheetRoot)
        return;
    if (data->streamCount() == 0) {
        if (item->itemType() == Picture) {
            // The task keeps its turn as a rotate_flip mode; the player takes the photo's EXIF orientation.
            const QVariant orientation(PreviewRules::exifOrientation(data->imageOrientation()));
            preview.w->openSource(OxmConvertTaskUtils::decodeUrl(item->url()), QStringLiteral("picture"), 0, -1,
                                  data->duration(), !preview.modeOff, orientation, -1, -1, -1, 0, 0, 0);
            // A sound shown before leaves its note up, which would stand in front of the photo.
            preview.w->slotShowAudioLogo(false);
        }
        return;
    }
    const OxEffectModel *model = item->itemData() ? item->itemData()->effectData() : nullptr;
    const bool output = preview.isOutput(*this) && !preview.forEditor && item->canPreviewOutPut();
    const bool script =
        output && (!item->outputIsAudio() || (model && model->isForAudioEffect())) && outPreviewNeedAVSSript(item);
    if (script)
        openTaskScript(preview);
    else
        openTaskDirect(preview);
}

void OxmPlayerMgr::openTaskScript(const TaskPreview &preview)
{
    const OxmTaskItem *item = preview.item;
    const QString path = scriptPathFor(preview.w);
    OxmAvsScriptMaker maker;
    if (!maker.makeAVSScriptForPreview(path, item, item, !preview.forEditor, false))
        return;
    ItemDefines::ITEM_TYPE kind{};
    const QStringList parts =
        item->isDVDSource(kind) ? QStringList() : QStringList{OxmConvertTaskUtils::decodeUrl(item->url())};
    openPreviewScript(preview.w, PreviewRules::scriptCell(path, item->duration(), !preview.modeOff), parts,
                      OxmASFfmSIndex::Low);
    const OxEffectModel *model = item->itemData() ? item->itemData()->effectData() : nullptr;
    if (model && model->isForAudioEffect())
        preview.w->slotShowAudioLogo(true);
}

PreviewCellInfo OxmPlayerMgr::directCell(const TaskPreview &preview, std::optional<PreviewCellSubtitleInfo> &style)
{
    const OxmTaskItem *item = preview.item;
    const OxmTaskItemData *data = preview.root->itemData();
    OxEffectModel *model = item->itemData() ? item->itemData()->effectData() : nullptr;
    const QString scheme = OxmConvertTaskUtils::urlScheme(data->url());

    PreviewCellInfo cell;
    cell.fileName = OxmConvertTaskUtils::decodeUrl(item->url());
    cell.scheme = scheme;
    cell.startTime = item->getItemStartTime();
    cell.endTime = cell.startTime + item->duration();
    cell.duration = data->duration();
    cell.modeFlag = !preview.modeOff;
    cell.aspectRatio = item->videoSourceAspect();
    cell.audioEditOff = model && !model->geAudioEditCheckState() ? 1 : 0;

    if (PreviewRules::isDvdScheme(scheme)) {
        const bool outputOptions = isPersistent(preview.w) && preview.isOutput(*this);
        setDiscOptions(*preview.w, scheme, item->dvdInputParams(outputOptions, false, false), true, cell.fileName);
    } else if (model) {
        // Without an embedded track chosen, an added audio file plays as the default sound.
        constexpr int DefaultSound = -1;
        const int track = model->getEmbededAudioIDNoCareCheck();
        cell.audioStreamId = track <= 0 && model->useCustomAudio() ? DefaultSound : PreviewRules::clipAudioTrack(track);
        const int subtitle = model->getEmbededSutitleStreamID(preview.forEditor);
        PreviewCellSubtitleInfo fresh;
        fresh.streamId = -1;
        fresh.sourcePreview = 0;
        style = fresh;
        if (subtitle >= 0) {
            cell.subtitleStreamId = subtitle;
            if (const OxEffectItemData *entry = model->getSelectItem(EffectCategory::Subtitle)) {
                const bool sourcePreview = isPersistent(preview.w) && !preview.isOutput(*this);
                style = subtitleStyleOf(*entry, subtitle, data->videoSize().height(), sourcePreview);
            }
        }
    }
    return cell;
}

void OxmPlayerMgr::openTaskDirect(const TaskPreview &preview)
{
    OxMediaPreviewWidget *w = preview.w;
    OxmTaskItem *item = preview.item;
    const OxmTaskItem *root = preview.root;
    std::optional<PreviewCellSubtitleInfo> style;
    const PreviewCellInfo cell = directCell(preview, style);

    w->setProperty(OxMediaPreviewWidget::FirstFrameImageProperty,
                   root->itemData()->propValue(Prop::FirstFrameImage).toString());
    w->setProperty(s_EffectEdit_ByUser.toUtf8(), root->effectEditByUser());
    if (style)
        w->setSubtitleInfo(*style);
    else
        w->clearSubtitleInfo(nullptr);
    w->openCell(cell);

    const bool persistent = isPersistent(w);
    const bool output = preview.isOutput(*this);
    OxmTaskItemData *itemData = item->itemData();
    // From here the switch only sets the player up: it must not load the task a second time.
    if (itemData && itemData->propValue(Prop::Effect3DFlag).toBool() && output)
        applyPreviewType(OxMediaPreviewWidget::OutputPreview, false);
    if (itemData) {
        if (!itemData->effectData())
            itemData->setEffectData(new OxEffectModel);
        itemData->effectData()->setData(EffectKey::AvsInfo, QVariant::fromValue(cell), EffectCategory::Effect);
        w->setModel(itemData->effectData());
    }
    if (persistent && output && item->canPreviewOutPut())
        setPlayerParamFromProfile(convertingItem(item));
    const bool audio = showsSound(preview);
    if (audio) {
        if (persistent && output)
            showProfileCover(*w, *item);
        else if (item->sourceIsAudio())
            showSourceCover(*w, *item);
    }
    w->slotShowAudioLogo(audio);
    if (persistent && output && !audio && item->canPreviewOutPut() && item->hasEffects())
        emit itemEffectChanged(itemData ? itemData->effectData() : nullptr);
}

bool OxmPlayerMgr::showsSound(const TaskPreview &preview) const
{
    const OxmTaskItem *item = preview.item;
    if (!isPersistent(preview.w))
        return item->sourceIsAudio();
    if (preview.isOutput(*this))
        return item->canPreviewOutPut() ? convertingItem(item)->outputIsAudio() : item->sourceIsAudio();
    const int rootKind = preview.root->itemType();
    return item->sourceIsAudio() || rootKind == CdTrack || rootKind == CueTrack;
}

void OxmPlayerMgr::addJoinedTask(const TaskPreview &preview)
{
    OxMediaPreviewWidget *w = preview.w;
    const OxmTaskItem *root = preview.root;
    const int kind = root->itemType();
    const bool need = OxmTaskItem::m_useAVSlimitless || preview.forEditor || root->mustUseAVS(true);
    // The persistent player shows the parts of a joined video or merged clips from their sources: the host plays
    // them one after another.
    const bool sourceOfParts = (kind == JointVideo || kind == Clip) && isPersistent(w) && !preview.isOutput(*this);
    if (need && !sourceOfParts) {
        const QString path = scriptPathFor(w);
        OxmAvsScriptMaker maker;
        if (!maker.makeAVSScriptForPreview(path, root, preview.item, !preview.forEditor, false)) {
            OXM_LOG_POINT();
            return;
        }
        openPreviewScript(w, PreviewRules::scriptCell(path, root->duration(), !preview.modeOff), previewParts(root),
                          preview.forEditor ? OxmASFfmSIndex::High : OxmASFfmSIndex::Low);
        // The note of a sound shown before must not stand in front of a slide show's pictures.
        w->slotShowAudioLogo(kind == JointAudio || root->sourceIsAudio());
        return;
    }
    if (kind == Clip || kind == JointAudio) {
        if (isPersistent(w) && preview.isOutput(*this))
            showProfileCover(*w, *root);
        else
            showSourceCover(*w, *root);
    }
    if (kind == Clip || kind == JointVideo)
        showFirstPartPicture(*w, *root);
    emit handover(preview.item);
}
