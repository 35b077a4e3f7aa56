// Putting an output profile on a task, and what is derived from it at that moment: the display time of joined
// pictures, their output size and whether the output carries sound.

#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "profiles/oxprofilemanager.h"

namespace {

bool followsSource(const OxmProfileData &profile)
{
    return profile.paramText(Param::Size) == Param::IgnoreMe;
}

} // namespace

void OxmTaskItem::setProfileData(const OxmProfileData &profile, OxProfileManager *manager)
{
    const OxmTaskItem *source = itemType() == ItemDefines::OutputProfile ? ori_item() : this;
    if (source && source->itemType() == ItemDefines::JointPictures && profile.mediaType().isEmpty()) {
        // A slide show shows each picture as long as the template's picture preset says.
        OxmProfileData preset(profile.url(), profile.group());
        preset.setMediaType(MediaKind::Picture);
        OxProfileManager::instance(nullptr, false)->getPresetData(preset, 0);
        OxmProfileData withDelay = profile;
        withDelay.setParam(Param::TimeDelay, preset.param(Param::TimeDelay));
        m_data->setProfileData(withDelay, manager);
    } else {
        m_data->setProfileData(profile, manager);
    }
    fitJointPicturesSize();
    switchAudioByEffects();
}

// Joined pictures whose size follows the source take it from their first picture.
void OxmTaskItem::fitJointPicturesSize()
{
    if (!followsSource(m_data->profile()))
        return;
    OxmTaskItem *joint = nullptr;
    if (itemType() == ItemDefines::JointPictures)
        joint = this;
    else if (itemType() == ItemDefines::OutputProfile && m_parentItem) {
        OxmTaskItem *source = ori_item();
        if (source && source->itemType() == ItemDefines::JointPictures)
            joint = source;
    }
    if (!joint || joint->childCount() == 0 || !followsSource(joint->m_data->profile()))
        return;

    const OxmTaskItem *picture = joint->firstChild(ItemDefines::Picture);
    const QSize size = picture ? QSize(picture->m_data->propValue(Prop::Width).toInt(),
                                       picture->m_data->propValue(Prop::Height).toInt())
                               : QSize();
    if (size.width() <= 0 || size.height() <= 0) {
        OXM_LOG_POINT();
        return;
    }
    const QSize output = defaultImageOutputSize(size);
    joint->m_data->profile().setParam(Param::Size, QStringLiteral("%1x%2").arg(output.width()).arg(output.height()));
}

// The output is mute unless some sound is in use: the source's own, a file the user added or an effect.
void OxmTaskItem::switchAudioByEffects()
{
    const OxEffectModel *effects = m_data->effectData();
    if (!effects)
        return;
    bool soundInUse = effects->useEmbededAudio() || effects->useCustomAudio() || effects->hasRealEffect(false);
    // A joined video or merged clip root plays its parts' own sound, which no effect entry stands for.
    if ((itemType() == ItemDefines::JointVideo || isClipMegerNode())
        && m_data->propValue(Prop::AutoJointAudio).toBool())
        soundInUse = true;
    m_data->profile().setParam(Param::NoAudio, !soundInUse);
}
