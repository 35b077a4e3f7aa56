// Editing the shape of the task tree: creating, removing, sweeping, moving, reordering, tidying after a deletion and
// copying.
// Every change of rows goes through insertItems, takeRow or deleteRows, which check their range first and announce
// only real, non-empty changes.

#include "conversion/convertcontroller.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace {

bool isProfileFolder(const OxmTaskItem *item)
{
    return item && item->itemType() == ItemDefines::ProfileFolder;
}

bool isSingleTask(ItemDefines::ITEM_TYPE kind)
{
    switch (kind) {
    case ItemDefines::Title:
    case ItemDefines::Chapter:
    case ItemDefines::CdTrack:
    case ItemDefines::CueTrack:
    case ItemDefines::Audio:
    case ItemDefines::Video:
    case ItemDefines::Segment:
        return true;
    default:
        return false;
    }
}

bool isJoinedRoot(ItemDefines::ITEM_TYPE kind)
{
    return kind == ItemDefines::JointVideo || kind == ItemDefines::JointPictures || kind == ItemDefines::JointAudio;
}

void dropOutputProfilesMark(OxmTaskItem *item)
{
    item->setTypeMark(item->typeMark().setFlag(OxmTaskItem::HasOutputProfiles, false));
}

void resetEffects(OxmTaskItem *item)
{
    if (OxEffectModel *effects = item->itemData()->effectData())
        effects->resetAllEffect();
}

// The name of a segment that the user never renamed, after its row among the clip root's children.
QString segmentName(const OxmTaskItem *segment, int row)
{
    const OxmTaskItemData *data = segment->itemData();
    return QCoreApplication::translate("OxmTaskItemModel", "Segment") + QString::number(row + 1) + u'('
           + data->propValue(Prop::Start).toString() + u'-' + data->propValue(Prop::End).toString() + u')';
}

// Appends copies of the source's children, with their subtrees, under the parent of the target model.
void cloneChildren(const OxmTaskItem *source, const QModelIndex &parent, OxmTaskItemModel *target)
{
    for (int row = 0; row < source->childCount(); ++row) {
        const OxmTaskItem *child = source->child(row);
        if (const OxmTaskItem *copy = target->appendCopy(child, parent))
            cloneChildren(child, target->indexOf(copy), target);
    }
}

} // namespace

// --- The bracketed row changes ---

bool OxmTaskItemModel::insertItems(int position, const QList<OxmTaskItem *> &items, const QModelIndex &parent)
{
    const QModelIndex source = sourceIndex(parent);
    OxmTaskItem *parentItem = getItem(source);
    if (position < 0 || position > parentItem->childCount() || (source.isValid() && source.column() != 0)) {
        OXM_LOG_POINT();
        return false;
    }
    if (items.isEmpty())
        return true;
    beginInsertRows(source, position, position + int(items.size()) - 1);
    for (int i = 0; i < items.size(); ++i)
        parentItem->insertChild(position + i, items.at(i));
    endInsertRows();
    return true;
}

OxmTaskItem *OxmTaskItemModel::takeRow(int row, const QModelIndex &parent)
{
    const QModelIndex source = sourceIndex(parent);
    OxmTaskItem *parentItem = getItem(source);
    OxmTaskItem *item = parentItem->child(row);
    if (!item)
        return nullptr;
    beginRemoveRows(source, row, row);
    parentItem->takeAt(item);
    endRemoveRows();
    return item;
}

bool OxmTaskItemModel::deleteRows(int position, int count, const QModelIndex &parent)
{
    const QModelIndex source = sourceIndex(parent);
    OxmTaskItem *parentItem = getItem(source);
    if (position < 0 || count <= 0 || position + count > parentItem->childCount()) {
        OXM_LOG_POINT();
        return false;
    }
    beginRemoveRows(source, position, position + count - 1);
    const bool removed = parentItem->removeChildren(position, count);
    endRemoveRows();
    return removed;
}

// --- Creating items ---

bool OxmTaskItemModel::insertRows(int position, int rows, const QModelIndex &parent)
{
    OxmTaskItem *parentItem = getItem(parent);
    if (position < 0 || position > parentItem->childCount() || rows <= 0
        || (parent.isValid() && parent.column() != 0)) {
        OXM_LOG_POINT();
        return false;
    }
    // Made before anything is announced, so that a refusing factory leaves the views untouched. The last one made
    // stands first, as the tree inserts each at the same place.
    QList<OxmTaskItem *> items;
    for (int i = 0; i < rows; ++i) {
        OxmTaskItem *item = OxmTaskItemAssist::createTaskItem(m_currentInsertType, this, parentItem);
        if (!item) {
            OXM_LOG_POINT();
            qDeleteAll(items);
            return false;
        }
        items.prepend(item);
    }
    return insertItems(position, items, parent);
}

OxmTaskItem *OxmTaskItemModel::appendItem(ItemDefines::ITEM_TYPE kind, const QModelIndex &parent)
{
    return insertItem(kind, -1, parent);
}

OxmTaskItem *OxmTaskItemModel::appendItem(ItemDefines::ITEM_TYPE kind, int &row)
{
    row = rowCount();
    return insertItem(kind, row, QModelIndex());
}

OxmTaskItem *OxmTaskItemModel::insertItem(ItemDefines::ITEM_TYPE kind, int row, const QModelIndex &parent)
{
    m_currentInsertType = kind;
    const int place = row == -1 ? getItem(parent)->childCount() : row;
    if (!insertRows(place, 1, parent))
        return nullptr;
    return getItem(parent)->child(place);
}

// --- Removing rows ---

bool OxmTaskItemModel::removeRows(int position, int rows, const QModelIndex &parent)
{
    if (rows == 0) {
        OXM_LOG_POINT();
        return false;
    }
    const bool removed = deleteRows(position, rows, parent);
    if (removed && parent.isValid())
        emitChildrenChanged(parent);
    return removed;
}

void OxmTaskItemModel::removeInvalidItems(const QModelIndex &parent)
{
    const OxmTaskItem *parentItem = getItem(parent);
    // Children are swept before their parent is judged, since an item may be invalid for lack of them.
    for (int row = 0; row < parentItem->childCount(); ++row) {
        if (parentItem->child(row)->childCount() > 0)
            removeInvalidItems(indexOf(parentItem->child(row)));
    }
    // Runs of invalid rows go together, from the bottom, so that the rows above keep their numbers.
    int row = parentItem->childCount();
    while (row > 0) {
        if (parentItem->child(--row)->isValid())
            continue;
        const int last = row;
        while (row > 0 && !parentItem->child(row - 1)->isValid())
            --row;
        removeRows(row, last - row + 1, parent);
    }
}

// --- Moving items ---

int OxmTaskItemModel::moveItems(const QList<OxmTaskItem *> &items, const QList<bool> &expanded,
                                const QModelIndex &parent, const QModelIndex &destination)
{
    OxmTaskItem *parentItem = getItem(parent);
    OxmTaskItem *destinationItem = getItem(destination);
    const QModelIndex sourceParent = sourceIndex(parent);

    // The callers hold pointers from a drag that may have gone stale: check every one before anything moves. A
    // profile folder stays in row 0, where the sources of its task are sought after it.
    QSet<const OxmTaskItem *> moving;
    for (const OxmTaskItem *item : items) {
        if (!contains(item) || item->parent() != parentItem || isProfileFolder(item) || moving.contains(item)) {
            OXM_LOG_POINT();
            return -1;
        }
        moving.insert(item);
    }
    if (moving.isEmpty() || !contains(destinationItem) || destinationItem->parent() != parentItem
        || moving.contains(destinationItem)) {
        OXM_LOG_POINT();
        return -1;
    }

    const int firstRow = items.first()->childNumber();
    for (OxmTaskItem *item : items)
        takeRow(item->childNumber(), sourceParent);

    const int destinationRow = destinationItem->childNumber();
    int blockRow = destinationRow == firstRow ? destinationRow + 1 : destinationRow;
    if (blockRow == 0 && isProfileFolder(parentItem->child(0)))
        blockRow = 1;
    insertItems(blockRow, items, sourceParent);

    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i)->childCount() > 0 && expanded.value(i))
            emit childrenChanged(indexOf(items.at(i)));
    }

    if (parentItem->itemType() == ItemDefines::Clip) {
        for (int row = parentItem->firstChild(ItemDefines::ProfileFolder) ? 1 : 0; row < parentItem->childCount();
             ++row) {
            OxmTaskItem *segment = parentItem->child(row);
            if (!segment->itemData()->nameEditByUser())
                segment->itemData()->setName(segmentName(segment, row));
        }
    }

    emitDataChanged(sourceParent);
    if (parentItem->childCount() > 0 && columnCount() > 0)
        emitDataChanged(index(0, 0, sourceParent),
                        index(parentItem->childCount() - 1, columnCount() - 1, sourceParent));
    return blockRow + int(items.size());
}

// --- Reordering children in place ---

bool OxmTaskItemModel::arrangeChildren(const QHash<OxmTaskItem *, QList<OxmTaskItem *>> &orders)
{
    for (auto order = orders.cbegin(); order != orders.cend(); ++order) {
        const OxmTaskItem *parentItem = order.key();
        if ((parentItem != m_rootItem && !contains(parentItem)) || order->size() != parentItem->childCount()) {
            OXM_LOG_POINT();
            return false;
        }
        QSet<const OxmTaskItem *> named;
        for (const OxmTaskItem *item : *order) {
            if (!contains(item) || item->parent() != parentItem || named.contains(item)) {
                OXM_LOG_POINT();
                return false;
            }
            named.insert(item);
        }
    }
    if (orders.isEmpty())
        return true;

    QList<QPersistentModelIndex> parents;
    for (auto order = orders.cbegin(); order != orders.cend(); ++order)
        parents.append(QPersistentModelIndex(indexOf(order.key())));
    emit layoutAboutToBeChanged(parents, QAbstractItemModel::VerticalSortHint);

    // Persistent indexes are noted by item, since the rows are what changes.
    const QModelIndexList before = persistentIndexList();
    QList<const OxmTaskItem *> owners;
    owners.reserve(before.size());
    for (const QModelIndex &index : before)
        owners.append(getItem(index));

    for (auto order = orders.cbegin(); order != orders.cend(); ++order) {
        OxmTaskItem *parentItem = order.key();
        for (int row = 0; row < order->size(); ++row) {
            const int current = order->at(row)->childNumber();
            if (current != row)
                parentItem->swapChild(row, current);
        }
    }

    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(indexOf(owners.at(i), before.at(i).column()));
    changePersistentIndexList(before, after);
    emit layoutChanged(parents, QAbstractItemModel::VerticalSortHint);
    return true;
}

// --- Tidying after a deletion ---

void OxmTaskItemModel::refreshChildrenAfterDelete(const QModelIndex &given)
{
    // The view follows childrenChanged only for indexes of this model.
    const QModelIndex index = sourceIndex(given);
    OxmTaskItem *item = getItem(index);
    if (item == m_rootItem)
        return;
    const int children = item->childCount();
    OxmTaskItem *first = item->child(0);
    const auto announceRow = [this, item, &index] {
        emit childrenChanged(index);
        if (columnCount() > 0)
            emitDataChanged(indexOf(item, 0), indexOf(item, columnCount() - 1));
    };

    if (children == 0) {
        if (isSingleTask(item->itemType())) {
            dropOutputProfilesMark(item);
            fillProfileData(item, true, 2);
            resetEffects(item);
        }
        emit childrenChanged(index);
    } else if (children == 1 && isProfileFolder(first)) {
        // The outputs themselves move up out of the folder: a running one carries on, a finished one keeps its
        // result. Copies would be idle, and deleting the folder would kill what runs in it.
        QList<OxmTaskItem *> outputs;
        const QModelIndex folder = indexOf(first);
        while (first->childCount() > 0)
            outputs.append(takeRow(0, folder));
        deleteRows(0, 1, index);
        insertItems(0, outputs, index);
        emit childrenChanged(index);
    } else if (children == 1 && first->itemType() == ItemDefines::OutputProfile && !isProfileFolder(item)) {
        item->setProfileData(first->itemData()->profile(), m_profileManager);
        item->itemData()->status() = first->itemData()->status();
        item->takeOverRun(first);
        dropOutputProfilesMark(item);
        item->takeEffectsFrom(first);
        deleteRows(0, 1, index);
        announceRow();
    } else if (children >= 2 && isProfileFolder(first)) {
        if (first->childCount() != 1)
            return;
        copyProfileDataFrom(first->child(0), item);
        item->takeEffectsFrom(first->child(0));
        dropOutputProfilesMark(item);
        deleteRows(0, 1, index);
        announceRow();
    } else if (children >= 2 && !item->firstChild(ItemDefines::ProfileFolder)) {
        const OxmTaskItem::ItemTypeMarks marks = item->typeMark();
        const bool mergedClips = item->itemType() == ItemDefines::Clip && marks.testFlag(OxmTaskItem::ClipsMerged)
                                 && marks.testFlag(OxmTaskItem::HasOutputProfiles);
        const bool joined = isJoinedRoot(item->itemType()) && marks.testFlag(OxmTaskItem::HasOutputProfiles);
        if (mergedClips || joined) {
            dropOutputProfilesMark(item);
            fillProfileData(item, true, 2);
            resetEffects(item);
        }
    }
}

// --- Copying ---

OxmTaskItem *OxmTaskItemModel::appendCopy(const OxmTaskItem *source, const QModelIndex &parent)
{
    OxmTaskItem *copy = appendItem(source->itemType(), parent);
    if (!copy)
        return nullptr;
    copy->assign(source);
    // A copy keeps what it was cut, added or copied from: a cloned audio segment stays sound-only.
    copy->setClipType(source->itemCipType());
    copy->setProfileType(source->itemProfileType());
    copy->setDVDType(source->itemDVDType());
    copy->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
    copy->setStatus(int(Oxm::InfoRead), Oxm::StatusResultRole);
    return copy;
}

void OxmTaskItemModel::clone(OxmTaskItem *source, QModelIndex parent, OxmTaskItemModel *target)
{
    if (!source || !target) {
        OXM_LOG_POINT();
        return;
    }
    cloneChildren(source, parent, target);
    // Views read the copied tree afresh, once, after every row is in.
    beginResetModel();
    endResetModel();
}

void OxmTaskItemModel::cloneSubtrees(const QList<std::pair<const OxmTaskItem *, OxmTaskItem *>> &copies)
{
    bool copied = false;
    for (const auto &[source, copy] : copies) {
        if (!source || !contains(copy)) {
            OXM_LOG_POINT();
            continue;
        }
        cloneChildren(source, indexOf(copy), this);
        copied = true;
    }
    if (!copied)
        return;
    beginResetModel();
    endResetModel();
}
