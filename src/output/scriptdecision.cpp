// Whether a task reaches the engine and the preview through a frame-serving script: the broad decision, which takes
// a script whenever the task's edits or structure call for one, and the strict one, which takes it only where the
// direct way cannot do the job.

#include "items/oxmtaskitem.h"

#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/converttaskproductinfo.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"

using namespace ItemDefines;

namespace {

// The user edited the effects, and an edit changes the output.
bool counts(const OxEffectModel *model)
{
    return model && model->editByUser() && model->hasRealEffect(false);
}

bool changesOutput(const OxEffectModel *model)
{
    return model && model->hasRealEffect(false);
}

const OxEffectModel *effectsOf(const OxmTaskItem *item)
{
    return item && item->itemData() ? item->itemData()->effectData() : nullptr;
}

bool transitionShown(const OxmTaskItem &part)
{
    const QMap<QString, QVariant> transition = part.itemData()->transitionData();
    constexpr int Enabled = Qt::Checked;
    return !transition.isEmpty() && !transition.value(Prop::TransPattern).toString().isEmpty()
           && transition.value(Prop::TransEnable).toInt() == Enabled
           && transition.value(Prop::TransLength).toUInt() != 0;
}

// The parts of a clip or joined root, without the profile folder that stands first when there is one.
template <typename Test>
bool anyPart(const OxmTaskItem &root, Test &&test)
{
    bool hasFolder = false;
    for (int row = 0; row < root.childCount() && !hasFolder; ++row)
        hasFolder = root.child(row)->itemType() == ProfileFolder;
    for (int row = hasFolder ? 1 : 0; row < root.childCount(); ++row) {
        if (test(*root.child(row)))
            return true;
    }
    return false;
}

// The chosen sound needs a script: an added file, unless extra tracks are made and the source's own track stays.
bool audioChoiceNeedsScript(const OxEffectModel &model, int extraTracks)
{
    const bool custom = model.useCustomAudio();
    if (extraTracks == 0)
        return custom;
    return custom && !model.useEmbededAudio();
}

int extraTracksOf(const OxmTaskItem &item)
{
    return item.itemData()->profile().m_extAu.extAuCounts();
}

} // namespace

bool OxmTaskItem::useAVSScript() const
{
    if (counts(effectsOf(this)))
        return true;
    const OxmTaskItem *subject = itemType() == OutputProfile ? ori_item() : this;
    if (!subject)
        return false;
    if (subject->itemType() == Clip || subject->isJointRootNode())
        return true;
    // A portable player's video needs both streams; a script makes up the missing one.
    const OxmTaskItemData *data = subject->itemData();
    return subject->isPspProfile()
           && OxProfileManager::instance(nullptr, false)->profileType(subject->templateUrl())
                  == int(Ox::ProfileKind::Video)
           && (data->streamIndex(QStringLiteral("video")) == -1 || data->streamIndex(QStringLiteral("audio")) == -1);
}

bool OxmTaskItem::mustUseAVS(bool ownAudioCounts) const
{
    const OxmTaskItem *root = nullptr;
    const OxmTaskItem *converted = this;
    if (itemType() == OutputProfile) {
        if (m_parentItem && m_parentItem->itemType() == ProfileFolder)
            root = ori_item();
    } else if (isJointRootNode() || (itemType() == Clip && isClipMegerNode())) {
        root = this;
    }
    if (root) {
        switch (root->itemType()) {
        case JointAudio:
            // Joined sound is mixed without a script; an output profile below its folder still asks the parts.
            return converted != root && root->jointMustUseAVS(converted);
        case JointPictures:
            return true;
        case Clip:
            return root->clipMustUseAVS(converted);
        default:
            return root->jointMustUseAVS(converted);
        }
    }
    if (ConvertTaskProductInfo::instance()->isBDRipper() || !ownAudioCounts)
        return false;
    const OxEffectModel *model = effectsOf(this);
    if (!model || !model->editByUser())
        return false;
    return audioChoiceNeedsScript(*model, extraTracksOf(*this));
}

bool OxmTaskItem::clipMustUseAVS(const OxmTaskItem *item) const
{
    if (counts(effectsOf(item)) || counts(effectsOf(this)))
        return true;
    return anyPart(*this, [](const OxmTaskItem &part) { return changesOutput(effectsOf(&part)); });
}

bool OxmTaskItem::jointMustUseAVS(const OxmTaskItem *item) const
{
    if (counts(effectsOf(item)) || counts(effectsOf(this)))
        return true;
    return anyPart(*this,
                   [](const OxmTaskItem &part) { return changesOutput(effectsOf(&part)) || transitionShown(part); });
}

bool OxmTaskItem::effectMustUseAVS(OxEffectModel *model, bool ownAudioCounts) const
{
    if (!model || !model->editByUser())
        return false;
    const int extraTracks = extraTracksOf(*this);
    if (!ownAudioCounts)
        return extraTracks == 0;
    return audioChoiceNeedsScript(*model, extraTracks);
}

bool OxmTaskItem::isSpecailProfile(const QString &name) const
{
    const QStringList devices =
        OxProfileManager::instance(nullptr, false)->templateAdvancedProperties(TemplateList::Device, templateUrl());
    return devices.contains(name, Qt::CaseInsensitive);
}
