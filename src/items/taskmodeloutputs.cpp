// Output-profile children: more outputs of one source, each with its own profile. They stand directly under the
// task, or, when it has children of another sort, in a profile folder in row 0 that counts them.

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"

#include <QCoreApplication>
#include <QThread>

namespace {

void copyProp(OxmTaskItem *to, QLatin1StringView key, const QString &value)
{
    to->itemData()->setPropValue(key, value);
}

QString textOf(const OxmTaskItem *item, QLatin1StringView key)
{
    return item->itemData()->propValue(key).toString();
}

// What an output records as its profile kind, and the pictures that stand for it, by the kind its target stands for:
// a folder stands for its task's kind, an ordinary task for none. taskKind serves every other kind.
void recordProfileKind(OxmTaskItem *output, const OxmTaskItem *target, ItemDefines::ITEM_TYPE taskKind)
{
    switch (target->itemProfileType()) {
    case ItemDefines::JointVideo:
        output->setProfileType(ItemDefines::JointVideo);
        copyProp(output, Prop::ThumbPath, textOf(target, Prop::ThumbPath));
        copyProp(output, Prop::FirstImage, textOf(target, Prop::FirstImage));
        break;
    case ItemDefines::Clip:
        output->setProfileType(ItemDefines::OutputProfile);
        copyProp(output, Prop::ThumbPath, textOf(target, Prop::ThumbPath));
        copyProp(output, Prop::FirstImage, textOf(target, Prop::ThumbPath));
        break;
    case ItemDefines::JointAudio:
        output->setProfileType(ItemDefines::JointAudio);
        break;
    case ItemDefines::JointPictures:
        output->setProfileType(ItemDefines::JointPictures);
        copyProp(output, Prop::ThumbPath, target->url());
        break;
    default:
        output->setProfileType(taskKind);
        break;
    }
}

bool isComponent(int kind)
{
    return kind == ItemDefines::VideoComponent || kind == ItemDefines::AudioComponent || kind == ItemDefines::Picture;
}

} // namespace

void OxmTaskItemModel::addProfile(QModelIndex index)
{
    QModelIndex itemIndex = sourceIndex(index);
    if (!itemIndex.isValid()) {
        OXM_LOG_POINT();
        return;
    }
    itemIndex = itemIndex.siblingAtColumn(0);
    OxmTaskItem *item = getItem(itemIndex);
    const ItemDefines::ITEM_TYPE kind = item->itemType();
    const OxmTaskItem *first = item->child(0);
    const int firstKind = first ? first->itemType() : -1;

    if (!first)
        makeOutputs(itemIndex, item, kind, 2);
    else if (firstKind == ItemDefines::ProfileFolder)
        makeOutputs(this->index(0, 0, itemIndex), item->child(0), kind, 1);
    else if (firstKind == ItemDefines::Chapter || item->isClipMegerNode() || isComponent(firstKind))
        makeProfileFolder(itemIndex, item, kind);
    else if (firstKind == ItemDefines::OutputProfile)
        makeOutputs(itemIndex, item, kind, 1);
    else {
        // The segments of separate clips, the titles of a disc, the tracks of a CD: each is an output already. The
        // task keeps its mark, since nothing was made.
        OXM_LOG_POINT();
        OXM_LOG_POINT();
        emit childrenChanged(itemIndex);
    }
}

// Count new outputs after the target's children. The first output a task ever gets is the task itself as it was;
// every later one starts from the current profile.
void OxmTaskItemModel::makeOutputs(const QModelIndex &index, OxmTaskItem *target, ItemDefines::ITEM_TYPE taskKind,
                                   int count)
{
    const bool inFolder = target->itemType() == ItemDefines::ProfileFolder;
    const OxmTaskItem *task = inFolder ? target->parent() : target;
    const int firstRow = target->childCount();
    for (int i = 0; i < count; ++i) {
        OxmTaskItem *output = insertItem(ItemDefines::OutputProfile, firstRow + i, index);
        if (!output) {
            OXM_LOG_POINT();
            break;
        }
        if (QThread *gui = QCoreApplication::instance()->thread(); output->thread() != gui)
            output->moveToThread(gui);
        output->assign(task);
        output->setTypeMark({});
        recordProfileKind(output, target, taskKind);
        if (i == 0 && firstRow == 0)
            continue;
        fillProfileData(output, true, target->hasAudioStream() ? AudioKnown : NoAudioKnown);
        output->setCheckState(output->ori_item()->checkState());
        output->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
        output->setStatus(int(Oxm::InfoRead), Oxm::StatusResultRole);
    }
    if (inFolder)
        target->itemData()->setProfileFolderChildCount(target->childCount());
    else
        target->setTypeMark(target->typeMark() | OxmTaskItem::HasOutputProfiles);
    emit childrenChanged(index);
}

// A task with children of another sort gathers its outputs in a folder in row 0, which starts with two.
void OxmTaskItemModel::makeProfileFolder(const QModelIndex &index, OxmTaskItem *task, ItemDefines::ITEM_TYPE taskKind)
{
    const QString thumbnail = textOf(task->child(0), Prop::ThumbPath);
    const QString firstImage = textOf(task->child(0), Prop::FirstImage);
    OxmTaskItem *folder = insertItem(ItemDefines::ProfileFolder, 0, index);
    if (!folder) {
        OXM_LOG_POINT();
        return;
    }
    folder->assign(task);
    folder->setProfileType(taskKind);
    if (taskKind == ItemDefines::Clip || taskKind == ItemDefines::JointVideo) {
        copyProp(folder, Prop::ThumbPath, thumbnail);
        copyProp(folder, Prop::FirstImage, firstImage);
    } else if (taskKind == ItemDefines::JointPictures) {
        if (const OxmTaskItem *picture = task->child(1))
            folder->setUrl(picture->url());
    }
    makeOutputs(this->index(0, 0, index), folder, ItemDefines::ProfileFolder, 2);
    task->setTypeMark(task->typeMark() | OxmTaskItem::HasOutputProfiles);
    emit childrenChanged(index);
    emit childrenChanged(index.parent());
}

bool OxmTaskItemModel::moveChildRows(const QModelIndex &sourceParent, int first, int count,
                                     const QModelIndex &destinationParent, int destinationRow)
{
    const QModelIndex from = sourceIndex(sourceParent);
    const QModelIndex to = sourceIndex(destinationParent);
    OxmTaskItem *fromItem = getItem(from);
    OxmTaskItem *toItem = getItem(to);
    const bool badRange = first < 0 || count <= 0 || first + count > fromItem->childCount() || destinationRow < 0
                          || destinationRow > toItem->childCount();
    if (badRange || fromItem == toItem || (from.isValid() && from.column() != 0)
        || (to.isValid() && to.column() != 0)) {
        OXM_LOG_POINT();
        return false;
    }
    QList<OxmTaskItem *> moving;
    for (int row = first; row < first + count; ++row) {
        OxmTaskItem *item = fromItem->child(row);
        if (item == toItem || item->isAncestorOf(toItem)) {
            OXM_LOG_POINT();
            return false;
        }
        moving.append(item);
    }
    if (!beginMoveRows(from, first, first + count - 1, to, destinationRow)) {
        OXM_LOG_POINT();
        return false;
    }
    for (OxmTaskItem *item : std::as_const(moving))
        fromItem->takeAt(item);
    for (int i = 0; i < moving.size(); ++i)
        toItem->insertChild(destinationRow + i, moving.at(i));
    endMoveRows();
    return true;
}
