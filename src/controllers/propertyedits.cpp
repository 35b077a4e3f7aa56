// A parameter changed in the profile panel: its value goes into the profile of every selected task that no run
// holds, and the name of the parameter decides what follows (renames, refreshed cells, 3D scripts, display times of
// pictures, effects refitted to a new picture size, notices to the player and the information window).

#include "controllers/editcontroller.h"
#include "controllers/editrules.h"

#include "effects/oxeffectmodel.h"
#include "framework/tagkeys.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"
#include "profiles/oxprofileproperty.h"
#include "profiles/profilekeys.h"

#include <algorithm>
#include <array>

namespace {

// What a changed parameter brings about beyond its stored value.
enum class FollowUp {
    None,
    Rename,         // the tasks take the text as their name
    OutputIfSingle, // the player shows the one selected task's output again
    CoverIfSingle,  // the player shows the one selected task's cover again
    DisplayTime,    // pictures take the display time
    FrameRate,      // a shutter-3D task rewrites its script for the new rate
};

struct PropertyRule
{
    QLatin1StringView name;
    FollowUp followUp;
    // The output-size cell (and for times the duration cell) shows a fresh estimate.
    bool refreshesCells;
};

constexpr auto PropertyRules = std::to_array<PropertyRule>({
    {Param::FileName, FollowUp::Rename, false},
    {Param::Size, FollowUp::OutputIfSingle, true},
    {Param::Zoom, FollowUp::OutputIfSingle, true},
    {Tag::Cover, FollowUp::CoverIfSingle, false},
    {Param::TimeDelay, FollowUp::DisplayTime, false},
    {Param::VideoBitrate, FollowUp::None, true},
    {Param::AudioBitrate, FollowUp::None, true},
    {Param::Start, FollowUp::None, true},
    {Param::Length, FollowUp::None, true},
    {Param::VideoQuality, FollowUp::None, true},
    {Param::AudioQuality, FollowUp::None, true},
    {Param::SampleRate, FollowUp::None, true},
    {Param::Volume, FollowUp::OutputIfSingle, false},
    {Param::FrameRate, FollowUp::FrameRate, true},
});

constexpr PropertyRule OtherParameter{{}, FollowUp::None, false};

// The parameters that the information window shows.
constexpr auto InfoWindowParams = std::to_array<QLatin1StringView>({
    Param::Length,
    Param::VideoBitrate,
    Param::VideoCodec,
    Param::Size,
    Param::FrameRate,
    Param::AudioCodec,
    Param::AudioBitrate,
    Param::Channels,
    Param::SampleRate,
    Param::Aspect,
    Param::FileName,
    Param::Start,
    Param::NoAudio,
});

const PropertyRule &ruleFor(const QString &name)
{
    const auto rule = std::find_if(PropertyRules.cbegin(), PropertyRules.cend(),
                                   [&](const PropertyRule &candidate) { return candidate.name == name; });
    return rule != PropertyRules.cend() ? *rule : OtherParameter;
}

bool showsInInfoWindow(const QString &name)
{
    return std::find(InfoWindowParams.cbegin(), InfoWindowParams.cend(), name) != InfoWindowParams.cend();
}

// A setting of an extra audio track is named "<key>_<track>"; the track keeps it under the key.
void storeValue(OxmTaskItem &item, const OxProperty &property, const QString &name, const QVariant &value)
{
    OxmTaskItemData *data = item.itemData();
    data->setDataDirty(true);
    OxmProfileData &profile = data->profile();
    const int track = profile.m_extAu.extAuIndex(&property);
    if (track == -1)
        profile.setParam(name, value);
    else
        profile.m_extAu.setExtAuValue(name.section(QLatin1Char('_'), 0, 0), value.toString(), track);
    data->setPropValue(Prop::CustomizedParams, true);
}

} // namespace

bool EditController::settingsInUse(const OxmTaskItem &item)
{
    if (item.hasConvertingItem(true))
        return true;
    for (const OxmTaskItem *above = item.parent(); above; above = above->parent()) {
        if (above->isConverting(true))
            return true;
    }
    return false;
}

void EditController::slotPropertyValueChanged(OxProperty *prop)
{
    const QString name = prop->propertyName();
    QVariant value = OxProfilePropertyManager::propertyValue(prop);
    // A value of a type of our own is the panel's bookkeeping, no setting.
    if (value.typeId() >= QMetaType::User)
        return;
    if (name == Param::TimeDelay)
        value = EditRules::storedTimeDelay(value);

    QModelIndexList rows = sortedSelection();
    rows.removeIf([this](const QModelIndex &row) { return settingsInUse(*m_model->getItem(row)); });
    if (rows.isEmpty())
        return;
    const QList<OxmTaskItem *> items = itemsOf(rows);
    const bool single = items.size() == 1;
    for (OxmTaskItem *item : items)
        storeValue(*item, *prop, name, value);

    const PropertyRule &rule = ruleFor(name);
    switch (rule.followUp) {
    case FollowUp::None:
        break;
    case FollowUp::Rename:
        renameFromPanel(items, value.toString());
        break;
    case FollowUp::OutputIfSingle:
        if (single)
            emit outParamChanged();
        break;
    case FollowUp::CoverIfSingle:
        if (single)
            emit id3CoverChanged();
        break;
    case FollowUp::DisplayTime:
        setTimeDelay(prop);
        break;
    case FollowUp::FrameRate:
        if (single && items.first()->itemData() && items.first()->itemData()->isShutter3D())
            items.first()->change3DEffectAvsUrlForFramerate(value.toDouble());
        break;
    }
    if (rule.refreshesCells)
        refreshOutputCells(items, name == Param::Start || name == Param::Length);

    if (name == Param::Size || name == Param::PanelVideoCodec) {
        outSizeOrCodecChanged();
        if (single) {
            const OxmTaskItem *item = items.first();
            if (!m_model->contains(item))
                OXM_LOG_POINT();
            else if (item->itemData()->profile().paramText(Param::VideoCodec) == QLatin1StringView("h263"))
                emit outParamChanged();
        }
    }
    if (single && showsInInfoWindow(name))
        emit updateInfoWindow(rows.first());
}

// A blank name leaves every task as it was named; the parameter itself is stored all the same.
void EditController::renameFromPanel(const QList<OxmTaskItem *> &items, const QString &name)
{
    if (name.isEmpty())
        return;
    for (OxmTaskItem *item : items) {
        item->itemData()->setPropValue(Prop::Name, name);
        m_model->updateColumn(ColumnKey::Name, m_model->indexOf(item));
        emit nameChanged(item);
    }
}

// The tasks' output sizes are estimated again from their new settings.
void EditController::refreshOutputCells(const QList<OxmTaskItem *> &items, bool timesChanged)
{
    for (OxmTaskItem *item : items) {
        item->setProperty(Prop::RealOutputSize.data(), -1);
        const QModelIndex index = m_model->indexOf(item);
        m_model->updateColumn(ColumnKey::OutSize, index);
        if (timesChanged)
            m_model->updateColumn(ColumnKey::Duration, index);
        if (item->itemData()->propValue(Prop::Effect3DFlag).toBool())
            OxmTaskItem::makeShellScriptByOutputSize(item);
    }
}

// The effects the user placed on a joined item were placed on the joint's picture; a new output size or codec
// can change that picture's size.
void EditController::outSizeOrCodecChanged()
{
    for (OxmTaskItem *item : itemsOf(selectedRows())) {
        const bool isOutput = item->itemType() == ItemDefines::OutputProfile;
        if (!isOutput && !item->isJointRootNode())
            continue;
        const OxmTaskItem *joint = isOutput ? item->Convertabledata_root() : item;
        if (!joint) {
            OXM_LOG_POINT();
            continue;
        }
        if (!joint->isJointRootNode())
            continue;

        const QSize picture = joint->videoSize(isOutput ? item : nullptr);
        const QSize shown =
            OxmConvertTaskUtils::videoRealSize(picture.width(), picture.height(), item->videoSourceAspect());
        OxEffectModel *effects = item->itemData() ? item->itemData()->effectData() : nullptr;
        if (effects && effects->editByUser() && effects->baseSize() != shown)
            effects->adjustEffectInfo(shown.width(), shown.height());
    }
}
