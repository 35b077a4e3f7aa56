// What a task is and what may be done with it: the one place where kinds, flags and children decide.

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/converttaskproductinfo.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "profiles/oxprofilemanager.h"

#include <QRandomGenerator>

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>

using namespace ItemDefines;

namespace {

// setAutoRotation() and isAutoRotation() share this key, so a change here reaches both the writer
// and the reader.
constexpr const char *AutoRotationProperty = "auto_rotation";

bool isOneOf(int kind, std::initializer_list<int> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Kinds left out, such as Segment, CdTrack and OutputProfile, are refused by isCloneable(). The
// list is built once, on the first call.
const QList<int> &canCloneTypes()
{
    static const QList<int> kinds{Title,         DvdDisc, DvdFolder, DvdImage,    DvdIfoFile,   Clip,   JointVideo,
                                  JointPictures, Video,   Audio,     AudioCdRoot, CueSheetRoot, Chapter};
    return kinds;
}

bool hasChildOfKind(const OxmTaskItem *item, ItemDefines::ITEM_TYPE kind)
{
    return item->firstChild(kind) != nullptr;
}

// A child of a joined video that carries media: its outputs' folder and unknown rows carry none.
bool isMediaPart(const OxmTaskItem *child)
{
    return !isOneOf(child->itemType(), {ProfileFolder, UnknownFile});
}

} // namespace

// Climbs from an output to its source, which is the parent or, when the output lies in a profile
// folder, the folder's parent. The item's own kind is not checked, so any other item simply gets
// its parent. The result can be null and callers must test it.
OxmTaskItem *OxmTaskItem::ori_item() const
{
    if (!m_parentItem) {
        OXM_LOG_POINT();
        return nullptr;
    }
    if (m_parentItem->itemType() == ProfileFolder)
        return m_parentItem->parent();
    return m_parentItem;
}

bool OxmTaskItem::isConvertable() const
{
    // This test precedes the kinds because a task with output profiles is converted through those
    // outputs, not by itself.
    if (m_typeMark.testFlag(HasOutputProfiles))
        return false;
    switch (itemType()) {
    case Title:
    case Chapter:
    case CdTrack:
    case CueTrack:
    case Audio:
    case Video:
        return true;
    // Clip and segments exclude each other: a merged clip converts as one task, while an unmerged
    // clip leaves the work to its segments. Letting both pass would convert the same material
    // twice.
    case Clip:
        return m_typeMark.testFlag(ClipsMerged);
    case Segment:
        return m_parentItem && !m_parentItem->typeMark().testFlag(ClipsMerged);
    case ProfileFolder:
    case VideoComponent:
    case AudioComponent:
        return false;
    case OutputProfile: {
        const OxmTaskItem *source = ori_item();
        if (!source)
            return false;
        // The folder holding the outputs counts as a child of the joined source. A count of 1 is
        // thus the folder alone with nothing to convert, and 2 means the folder and one part.
        return !source->isJointRootNode() || source->childCount() > 1;
    }
    case JointVideo:
    case JointAudio:
        return childCount() > 0;
    default:
        OXM_LOG_POINT();
        return false;
    }
}

bool OxmTaskItem::canPreview() const
{
    if (!m_data)
        return false;
    const int kind = itemType();
    if (kind == UnknownFile || kind == ProfileFolder || isDVDRootNode() || isAudioCD() || isAudioCUE())
        return false;
    if (kind == Clip && !m_typeMark.testFlag(ClipsMerged))
        return false;
    // An output has no parts of its own, so the part count below is taken from its source.
    const OxmTaskItem *shown = kind == OutputProfile ? ori_item() : this;
    if (!shown)
        return false;
    if (!shown->isJointRootNode() && shown->itemType() != Clip)
        return true;
    // A joined item or a merged clip must have parts to play; a profile folder is no part.
    if (hasChildOfKind(shown, ProfileFolder))
        return shown->childCount() > 1;
    // Without a folder one part is enough. With a folder and no part the count is 1, which the
    // test above refuses.
    return shown->childCount() > 0;
}

OxmTaskItem *OxmTaskItem::getPreviewItem() const
{
    // Outputs directly below the task are tried before those in a folder. The result is null when
    // the flag is set but neither place holds an output.
    if (m_typeMark.testFlag(HasOutputProfiles)) {
        if (OxmTaskItem *output = firstChild(OutputProfile))
            return output;
        const OxmTaskItem *folder = firstChild(ProfileFolder);
        return folder ? folder->firstChild(OutputProfile) : nullptr;
    }
    if (itemType() == ProfileFolder)
        return firstChild(OutputProfile);
    return const_cast<OxmTaskItem *>(this);
}

bool OxmTaskItem::canPreviewOutPut() const
{
    if (!canPreview())
        return false;
    const OxmTaskItem *shown = getPreviewItem();
    if (!shown)
        return false;
    // The parent counts too, because a segment of a merged clip is not convertible itself while
    // its clip is.
    return shown->isConvertable() || (shown->parent() && shown->parent()->isConvertable());
}

bool OxmTaskItem::isCloneable() const
{
    return canCloneTypes().contains(itemType());
}

bool OxmTaskItem::isDragable() const
{
    return !(isAudioCD() || isAudioCUE() || isDVDRootNode() || itemType() == ProfileFolder);
}

bool OxmTaskItem::isVideoSource() const
{
    switch (itemType()) {
    case Title:
    case Chapter:
    case Video:
    case JointPictures:
        return true;
    // The first segment answers for the whole clip, and a clip without segments counts as video.
    // isAudioNode() relies on this answer and negates it.
    case Clip: {
        const OxmTaskItem *segment = firstChild(Segment);
        return !segment || segment->isVideoSource();
    }
    // These kinds can be cut from or hold either sound or pictures, so the streams decide. Without
    // data the answer is no.
    case Segment:
    case VideoComponent:
        return m_data && m_data->streamCount(QString(StreamType::Video)) > 0;
    case OutputProfile: {
        const OxmTaskItem *source = ori_item();
        return source && source->isVideoSource();
    }
    case JointVideo:
        return std::any_of(m_childItems.cbegin(), m_childItems.cend(),
                           [](const OxmTaskItem *part) { return isMediaPart(part) && part->isVideoSource(); });
    default:
        return false;
    }
}

// Narrower than isVideoSource(): joined pictures and outputs are video sources but not video
// nodes.
bool OxmTaskItem::isVideoNode() const
{
    const int kind = itemType();
    if (kind == Clip || kind == Segment)
        return isVideoSource();
    return isOneOf(kind, {Title, Chapter, Video, JointVideo, VideoComponent});
}

bool OxmTaskItem::isAudioNode() const
{
    const OxmTaskItem *item = this;
    // An output answers for its source, through however many outputs lie between.
    while (item && item->itemType() == OutputProfile)
        item = item->ori_item();
    // An output whose chain of parents ends before a source is reached is no audio node.
    if (!item)
        return false;
    const int kind = item->itemType();
    if (kind == Clip || kind == Segment)
        return !item->isVideoSource();
    return isOneOf(kind, {CdTrack, CueTrack, Audio, JointAudio, AudioComponent});
}

bool OxmTaskItem::hasAudioStream() const
{
    const int kind = itemType();
    const auto storeHasAudio = [this] { return m_data && m_data->streamIndex(QString(StreamType::Audio)) >= 0; };
    switch (kind) {
    case Video:
    case VideoComponent:
        return storeHasAudio();
    case Segment:
        // A segment cut from a video may be silent, so its streams are looked up. One cut from any
        // other kind is taken to have sound.
        return itemCipType() == Video ? storeHasAudio() : true;
    case JointVideo:
        return std::any_of(m_childItems.cbegin(), m_childItems.cend(),
                           [](const OxmTaskItem *part) { return isMediaPart(part) && part->hasAudioStream(); });
    case JointPictures:
    case Picture:
        return false;
    default:
        // Every other kind, below 12 or above 20 and the clip root, folder and output, carries sound.
        return true;
    }
}

bool OxmTaskItem::sourceIsAudio() const
{
    switch (itemType()) {
    case CdTrack:
    case CueTrack:
    case Audio:
    case AudioComponent:
        return true;
    // Judges by the kind the segment was cut from, whereas isAudioNode() looks for a video stream.
    case Segment:
        return isOneOf(itemCipType(), {CdTrack, CueTrack, Audio});
    case OutputProfile: {
        const OxmTaskItem *root = Convertabledata_root();
        // Comparing with this item stops endless recursion when the root found is the output
        // itself.
        return root && root != this && root->sourceIsAudio();
    }
    default:
        return false;
    }
}

bool OxmTaskItem::canHasSubtitleAndAduio() const
{
    switch (itemType()) {
    case Title:
    case Chapter:
    case Video:
    case JointVideo:
    case VideoComponent:
    case JointPictures:
    case Picture:
        return true;
    // Follows the split in isConvertable(): the merged clip or the unmerged segment takes the
    // tracks, never both.
    case Clip:
        return m_typeMark.testFlag(ClipsMerged) && isVideoSource();
    case Segment:
        return m_parentItem && !m_parentItem->typeMark().testFlag(ClipsMerged) && isVideoSource();
    case OutputProfile: {
        const OxmTaskItem *source = ori_item();
        return source && source->isVideoSource();
    }
    default:
        return false;
    }
}

// Works in three steps: kind and children decide whether effects are offered, the product may
// withdraw the offer, and a running conversion blocks what is left.
bool OxmTaskItem::isEditEffectable() const
{
    const int kind = itemType();
    const bool mergedSegment = kind == Segment && m_parentItem && m_parentItem->typeMark().testFlag(ClipsMerged);
    bool offered = false;
    switch (kind) {
    case Title:
    case Chapter:
    case Video:
        offered = !hasChildOfKind(this, OutputProfile);
        break;
    case Clip:
        if (m_typeMark.testFlag(ClipsMerged)) {
            const OxmTaskItem *segment = firstChild(Segment);
            offered = !segment || segment->isVideoSource();
        }
        break;
    case Segment:
        // No flag at all may be set on the segment, not just the one for output profiles.
        offered = !m_typeMark && isVideoSource();
        break;
    case OutputProfile: {
        const OxmTaskItem *source = ori_item();
        offered = isVideoSource() || (source && source->itemType() == JointPictures);
        // Same count as in isConvertable(): a joined source with one child has its folder but no
        // part.
        if (offered && source && source->isJointRootNode())
            offered = source->childCount() > 1;
        break;
    }
    case JointVideo:
        offered = !hasChildOfKind(this, ProfileFolder) && isVideoSource() && childCount() > 0;
        break;
    case VideoComponent:
        offered = isVideoSource();
        break;
    case JointPictures:
        offered = !hasChildOfKind(this, ProfileFolder) && childCount() > 0;
        break;
    default:
        break;
    }
    // Outputs of a clip keep their offer here, since their own kind is OutputProfile.
    if (offered && ConvertTaskProductInfo::instance()->isBDRipper()
        && (kind == Segment || (kind == Clip && m_typeMark.testFlag(ClipsMerged))))
        offered = false;
    if (!offered)
        return false;
    // Nothing may convert at or below the task that owns the work.
    const OxmTaskItem *owner = (kind == VideoComponent || mergedSegment) && m_parentItem ? m_parentItem : this;
    // For a component or a merged segment the parent is asked, so a converting sibling blocks the
    // edit as well.
    return !owner->hasConvertingItem(true);
}

bool OxmTaskItem::isEdit3Dable() const
{
    if (itemType() == Audio || hasConvertingItem(true))
        return false;
    return isConvertable();
}

bool OxmTaskItem::isEditClipable() const
{
    switch (itemType()) {
    case Clip:
        return !hasConvertingItem(true);
    // Segments share their clip, so a conversion anywhere in the clip blocks cutting each of them.
    case Segment:
        return m_parentItem && !m_parentItem->hasConvertingItem(true);
    case Title:
    case Chapter:
    case CdTrack:
    case CueTrack:
    case Audio:
    case Video:
        break;
    default:
        return false;
    }
    // An item of no length leaves nothing to cut. Clips and segments have returned above and are
    // not held to this.
    if (duration() == 0)
        return false;
    if (const OxmTaskItem *folder = firstChild(ProfileFolder))
        return !folder->hasConvertingItem(true);
    // Outputs directly below the task do the converting here, so their state is asked instead of
    // the task's own.
    if (m_typeMark.testFlag(HasOutputProfiles)) {
        return std::none_of(m_childItems.cbegin(), m_childItems.cend(), [](const OxmTaskItem *child) {
            return child->itemType() == OutputProfile && child->isConverting(true);
        });
    }
    return !isConverting(true);
}

int OxmTaskItem::outType() const
{
    // A task that cannot convert itself, such as a component of a joined video, takes the template
    // of its parent. The result is 0 both without a parent and without a template.
    const OxmTaskItem *producer = isConvertable() ? this : m_parentItem;
    if (!producer) {
        OXM_LOG_POINT();
        return 0;
    }
    const QString url = producer->templateUrl();
    if (url.isEmpty())
        return 0;
    return OxProfileManager::instance(nullptr, false)->profileType(url);
}

QString OxmTaskItem::mediaType() const
{
    return m_data ? m_data->propValue(Prop::MediaType).toString() : QString();
}

void OxmTaskItem::setMediaType(const QString &kind)
{
    if (!m_data)
        return;
    m_data->setPropValue(Prop::MediaType, kind);
    // The profile keeps its own copy of the media type, while mediaType() reads the property. Both
    // must be written together or they drift apart.
    m_data->profile().setMediaType(kind);
}

void OxmTaskItem::setUrl(const QString &url)
{
    // The member is set even without data; with data, the property must hold the same address.
    m_url = url;
    if (m_data)
        m_data->setPropValue(Prop::Url, url);
}

QString OxmTaskItem::getTargetDeviceFamily() const
{
    return QString::number(m_targetDeviceFamily);
}

qint64 OxmTaskItem::taskPos()
{
    // The position is in seconds: 12.3456 becomes 12345.6 and is cut to 12345 ms. Infinity and NaN
    // give 0, because converting them to an integer is undefined.
    const double ms = m_pos * 1000.0;
    return std::isfinite(ms) ? qint64(std::trunc(ms)) : 0;
}

void OxmTaskItem::setAutoRotation(bool on)
{
    setProperty(AutoRotationProperty, on);
}

bool OxmTaskItem::isAutoRotation() const
{
    // A property that was never set reads as false.
    return property(AutoRotationProperty).toBool();
}

void OxmTaskItem::addRandomTransition()
{
    if (!m_data)
        return;
    // The random number runs from 0 to INT_MAX - 1, so it fits an int and is not negative.
    // Properties that the chosen transition does not name keep their values.
    const QMap<QString, QVariant> transition =
        OxmTaskItemData::getRandTransition(int(QRandomGenerator::global()->bounded(INT_MAX)));
    // The new values win, as a united map would answer them.
    for (auto it = transition.cbegin(); it != transition.cend(); ++it)
        m_data->setPropValue(it.key(), it.value());
}
