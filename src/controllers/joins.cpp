// Joining tasks: a new joined root holding copies of the chosen media, and rows dropped onto a joined root as more
// members. The tasks themselves stay where they are.

#include "controllers/editcontroller.h"
#include "controllers/editrecords.h"
#include "controllers/editrules.h"
#include "framework/oxmessagebox.h"
#include "itemdata/itemjointimages.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"
#include "view/oxmtaskitemview.h"

#include <QItemSelectionModel>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

using namespace ItemDefines;

namespace {

// The joined root that a first member of each kind makes. A segment decides by its source (joinedRootKind).
constexpr std::array<std::pair<ITEM_TYPE, ITEM_TYPE>, 9> RootKindOfMember{{
    {Picture, JointPictures},
    {Title, JointVideo},
    {Chapter, JointVideo},
    {Video, JointVideo},
    {VideoComponent, JointVideo},
    {CdTrack, JointAudio},
    {CueTrack, JointAudio},
    {Audio, JointAudio},
    {AudioComponent, JointAudio},
}};

// What the members of one join must share.
enum class MergeCategory { Video, Picture, Audio, NotCounted, Unfit };

// The order of the tests counts: the image test stands before the second switch, so a Clip or
// Segment that is an image node is a Picture and its source is not looked at. UnknownFile is
// NotCounted, which neither blocks a merge nor helps to reach the two members it needs; kinds
// named nowhere are Unfit.
MergeCategory mergeCategory(const OxmTaskItem &item)
{
    switch (item.itemType()) {
    case Title:
    case Chapter:
    case Video:
    case JointVideo:
    case VideoComponent:
        return MergeCategory::Video;
    default:
        break;
    }
    if (item.isImageNode())
        return MergeCategory::Picture;
    switch (item.itemType()) {
    case Clip:
    case Segment:
        if (item.isVideoSource())
            return MergeCategory::Video;
        return item.isAudioNode() ? MergeCategory::Audio : MergeCategory::Unfit;
    case CdTrack:
    case CueTrack:
    case Audio:
    case JointAudio:
    case AudioComponent:
        return MergeCategory::Audio;
    case UnknownFile:
        return MergeCategory::NotCounted;
    default:
        return MergeCategory::Unfit;
    }
}

bool has3DEffect(const OxmTaskItem &item)
{
    return item.itemData()->propValue(Prop::Effect3DFlag).toBool();
}

// Such an item is a group, and a join takes the media rows under it in its place.
bool contributesChildren(const OxmTaskItem &item)
{
    return item.itemType() == Clip || item.isJointRootNode();
}

} // namespace

// The second argument matters for a Segment only: with true it gives JointVideo, with false
// JointAudio. CdTrack gives JointAudio either way, and Clip, which has no entry in the table,
// gives UnknownFile.
ITEM_TYPE EditRules::joinedRootKind(ITEM_TYPE firstMemberKind, bool firstMemberIsVideo)
{
    if (firstMemberKind == Segment)
        return firstMemberIsVideo ? JointVideo : JointAudio;
    const auto *found = std::find_if(RootKindOfMember.begin(), RootKindOfMember.end(),
                                     [firstMemberKind](const auto &entry) { return entry.first == firstMemberKind; });
    return found == RootKindOfMember.end() ? UnknownFile : found->second;
}

// Clip and the joined kinds are left out on purpose of join(), which replaces them by their
// children.
bool EditController::isJoinableKind(ITEM_TYPE kind)
{
    static constexpr std::array validJoinType{Title, Chapter, CdTrack,        CueTrack,       Audio,
                                              Video, Segment, VideoComponent, AudioComponent, Picture};
    return std::find(validJoinType.begin(), validJoinType.end(), kind) != validJoinType.end();
}

// Members are gathered in the order of the indexes, with groups opened in place, and the first one
// alone decides the kind of the root. Items that are neither joinable nor a group are passed over.
void EditController::join(const QList<QModelIndex> &indexes)
{
    QList<OxmTaskItem *> members;
    for (const QModelIndex &index : indexes) {
        OxmTaskItem *item = m_model->getItem(index);
        if (item == m_model->rootItem())
            continue;
        if (isJoinableKind(item->itemType()))
            members.append(item);
        else if (contributesChildren(*item))
            members += JointEdit::mediaRowsOf(*item);
    }
    if (members.isEmpty())
        return;

    // All sources are checked before the root is made, so one missing file leaves the list as it
    // was.
    for (OxmTaskItem *member : std::as_const(members)) {
        QString missing;
        if (!member->isSourceFileExist(missing)) {
            OxMessageBox::info(tr("Target file does not exist.") + QLatin1Char('\n') + missing, QString(),
                               OxmConvertTaskUtils::msgBoxParent(m_view), true);
            return;
        }
    }

    // Shared by joined video and joined audio of every list, for the life of the process.
    static int jointnum = 0;
    const OxmTaskItem *first = members.constFirst();
    const ITEM_TYPE kind = EditRules::joinedRootKind(first->itemType(), first->isVideoNode());
    QModelIndex rootIndex;
    // Sorting is held off while the root is inserted. The returned state must reach resumeSorting
    // on each path, also when no root is made.
    const bool sorting = suspendSorting();
    if (kind == JointPictures) {
        // Joined pictures are numbered by a counter in the model, raised after use. Video and
        // audio share the static counter, raised before use: a joined video and then a joined
        // audio become "Joint Item1" and "Joint Item2".
        const int number = m_model->pictureJointItemsIndex();
        rootIndex = m_model->addJointRootWithItems(ItemJointImages::defaultName(number), members, kind);
        m_model->setpictureJointItemsIndex(number + 1);
    } else if (kind != UnknownFile) {
        rootIndex =
            m_model->addJointRootWithItems(QStringLiteral("Joint Item") + QString::number(++jointnum), members, kind);
    } else {
        OXM_LOG_POINT();
    }
    resumeSorting(sorting);

    // The new root becomes the whole selection; when none was made, the selection is emptied.
    if (rootIndex.isValid())
        selectOnly(rootIndex);
    else if (QItemSelectionModel *selection = m_view->selectionModel())
        selection->clear();
}

// One item passes when it is a joined root that is neither converting nor in 3D. Several pass when
// the counted ones share a category, number two or more, and none has 3D. Two videos and an
// unknown file pass with a count of 2; one video and an unknown file fail with 1; a video and an
// audio file fail at the second item.
bool EditController::selectedItemsCanMerge(const QList<OxmTaskItem *> &items) const
{
    if (items.size() == 1) {
        const OxmTaskItem *item = items.constFirst();
        if (!item) {
            OXM_LOG_POINT();
            return false;
        }
        return item->isJointRootNode() && !item->isConverting(true) && !has3DEffect(*item);
    }
    if (items.isEmpty())
        return false;

    std::optional<MergeCategory> shared;
    bool fit = true;
    int counted = 0;
    for (const OxmTaskItem *item : items) {
        if (!item) {
            OXM_LOG_POINT();
            return false;
        }
        const MergeCategory category = mergeCategory(*item);
        if (category == MergeCategory::Unfit)
            return false;
        if (category != MergeCategory::NotCounted) {
            if (shared && *shared != category)
                return false;
            shared = category;
            ++counted;
        }
        if (has3DEffect(*item))
            fit = false;
    }
    return fit && counted >= 2;
}

// The drop may land on the joined root or on one of its children, whose parent is then the root;
// anywhere else it is ignored. Dragged groups are opened into their media rows as in join().
void EditController::slotDragAddJointItems(QModelIndex index, QModelIndexList list)
{
    OxmTaskItem *target = m_model->getItem(index);
    if (target == m_model->rootItem())
        return;
    OxmTaskItem *root = target->isJointRootNode() ? target : target->parent();
    if (!root || !root->isJointRootNode())
        return;

    QList<OxmTaskItem *> members;
    for (const QModelIndex &dragged : std::as_const(list)) {
        OxmTaskItem *item = m_model->getItem(dragged);
        if (item == m_model->rootItem()) {
            OXM_LOG_POINT();
            continue;
        }
        if (contributesChildren(*item))
            members += JointEdit::mediaRowsOf(*item);
        else
            members.append(item);
    }
    const QModelIndex rootIndex = findIndexByItem(root, QModelIndex());
    if (members.isEmpty() || !rootIndex.isValid())
        return;

    // Dropped onto a member, the new ones come before it; onto the root, after its last child.
    const int row = target == root ? root->childCount() : target->childNumber();
    // The first member picks the insertion for the whole drop, so the others go the same way
    // whatever their kind.
    const OxmTaskItem *first = members.constFirst();
    if (first->itemType() == Picture)
        m_model->addJointImages(rootIndex, members, row);
    else if (first->isAudioNode())
        m_model->addJointAudios(rootIndex, members, row);
    else
        m_model->addJointVideos(rootIndex, members, row);

    // These work on the root's new set of members, so they must come after the insertion.
    adjustTtransition({root});
    root->computeJointLyrics();
    root->setJointMetadata();
}
