// Drag and drop on the task list: files from outside become an import, and rows dragged inside are moved among their
// siblings or joined into a joined item. The view decides what a drop means and announces it; the receivers of its
// signals change the model, and the view then selects what moved.

#include "view/oxmtaskitemview.h"

#include "items/oxmglobal.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "items/writelog.h"

#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QItemSelection>
#include <QMimeData>

#include <algorithm>
#include <array>

namespace {

// The kinds of rows that may be dragged together, as the bits of the drag's kind mask. Rows of two kinds never go
// together.
enum DragKindBit : int {
    NoKindBit = 0,
    VideoBit = 1,
    AudioBit = 2,
    PictureBit = 4,
    OutputProfileBit = 8,
};

DragKindBit dragKindBit(const OxmTaskItem *item)
{
    if (item->isImageNode())
        return PictureBit;
    if (item->isVideoNode())
        return VideoBit;
    if (item->isAudioNode())
        return AudioBit;
    if (item->itemType() == ItemDefines::OutputProfile)
        return OutputProfileBit;
    return NoKindBit;
}

bool isSingleKind(int mask)
{
    return mask == VideoBit || mask == AudioBit || mask == PictureBit || mask == OutputProfileBit;
}

// Which rows a joined item takes in.
struct JoinedKind
{
    ItemDefines::ITEM_TYPE root;
    DragKindBit rows;
};
constexpr std::array<JoinedKind, 3> JoinedKinds{{
    {ItemDefines::JointVideo, VideoBit},
    {ItemDefines::JointPictures, PictureBit},
    {ItemDefines::JointAudio, AudioBit},
}};

bool joinsRowsOf(const OxmTaskItem *joined, int mask)
{
    return std::any_of(JoinedKinds.cbegin(), JoinedKinds.cend(),
                       [&](const JoinedKind &entry) { return entry.root == joined->itemType() && entry.rows == mask; });
}

bool isBusy(const OxmTaskItem *item)
{
    return item && item->hasConvertingItem(true);
}

// Files from outside are always copied: a proposed move would tell the source to delete what is being imported.
bool acceptAsCopy(QDropEvent *event)
{
    if (!(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

} // namespace

bool OxmTaskItemView::isInternalDrag(const QDropEvent *event) const
{
    return event->source() == this;
}

void OxmTaskItemView::startDrag(Qt::DropActions supportedActions)
{
    if (!model() || !selectionModel() || !selectionModel()->hasSelection())
        return;
    // The model's row format without its bytes: the drop indicator shows, and no one outside can read the rows.
    auto *payload = new QMimeData;
    if (const QStringList formats = model()->mimeTypes(); !formats.isEmpty())
        payload->setData(formats.first(), QByteArray());

    auto *drag = new QDrag(this);
    drag->setMimeData(payload);
    QModelIndex shown = currentIndex();
    if (!selectionModel()->isRowSelected(shown.row(), shown.parent()))
        shown = selectionModel()->selectedRows(0).value(0);
    if (shown.isValid()) {
        const QRect cell = visualRect(shown);
        const QRect row(0, cell.top(), viewport()->width(), cell.height());
        drag->setPixmap(viewport()->grab(row));
        drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - row.topLeft());
    }
    drag->exec(supportedActions, Qt::MoveAction);
    // A drag cancelled or dropped elsewhere never reaches dropEvent; its rows need not be tracked any longer.
    endInternalDrag();
}

// --- While the drag passes over the rows ---

void OxmTaskItemView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!isInternalDrag(event)) {
        if (event->mimeData() && event->mimeData()->hasUrls())
            acceptAsCopy(event);
        else
            event->ignore();
        return;
    }
    classifyDraggedRows();
    if (m_dragRows.isEmpty()) {
        event->ignore();
        return;
    }
    // Accepted even when refused, so that every move is answered with a forbidden drop.
    event->accept();
    setState(QAbstractItemView::DraggingState);
}

void OxmTaskItemView::classifyDraggedRows()
{
    m_dragRows.clear();
    m_dragItems.clear();
    m_dragAncestors.clear();
    m_dropKindTarget = QPersistentModelIndex();
    const OxmTaskItemModel *tasks = sourceModel();
    const QModelIndexList rows = tasks ? getSortSelectionIndexList() : QModelIndexList();
    if (rows.isEmpty())
        return;

    int mask = NoKindBit;
    bool allowed = true;
    for (const QModelIndex &row : rows) {
        m_dragRows.append(row);
        const OxmTaskItem *item = tasks->getItem(row);
        if (!item || item == tasks->rootItem()) {
            OXM_LOG_POINT();
            continue;
        }
        m_dragItems.insert(item);
        for (const OxmTaskItem *up = item->parent(); up && !m_dragAncestors.contains(up); up = up->parent())
            m_dragAncestors.insert(up);
        if (!allowed)
            continue;
        if (!item->isDragable()) {
            allowed = false;
            continue;
        }
        mask |= dragKindBit(item);
        allowed = isSingleKind(mask);
    }
    if (!allowed) {
        setProperty(DragFileTypeProperty, NoKindBit);
        return;
    }
    const QModelIndex firstParent = rows.first().parent();
    const bool sameParent =
        std::all_of(rows.cbegin(), rows.cend(), [&](const QModelIndex &row) { return row.parent() == firstParent; });
    // Output profiles are only reordered among their siblings.
    if (mask == OutputProfileBit && !sameParent) {
        setProperty(DragFileTypeProperty, NoKindBit);
        return;
    }
    setProperty(DragFileTypeProperty, mask);
    setProperty(SameParentProperty, sameParent);
}

QModelIndexList OxmTaskItemView::draggedRows() const
{
    QModelIndexList rows;
    rows.reserve(m_dragRows.size());
    for (const QPersistentModelIndex &row : m_dragRows) {
        if (row.isValid())
            rows.append(row);
    }
    return rows;
}

void OxmTaskItemView::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeView::dragMoveEvent(event);
    if (!isInternalDrag(event)) {
        acceptAsCopy(event);
        return;
    }
    QModelIndex target = indexAt(event->position().toPoint());
    if (target.column() != 0)
        target = target.siblingAtColumn(0);
    if (selectionModel() && selectionModel()->currentIndex() != target)
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);

    switch (cachedDropKindAt(target)) {
    case MoveDrop:
        m_dropKind = MoveDrop;
        event->setDropAction(Qt::MoveAction);
        event->accept();
        break;
    case JoinDrop:
        m_dropKind = JoinDrop;
        event->setDropAction(Qt::CopyAction);
        event->accept();
        break;
    case NoDrop:
        event->ignore();
        break;
    }
}

OxmTaskItemView::DropKind OxmTaskItemView::cachedDropKindAt(const QModelIndex &target)
{
    // The answer walks the target's family for converting tasks; over one row it is asked at every mouse move.
    if (!target.isValid() || m_dropKindTarget != target) {
        m_dropKindTarget = target;
        m_dropKindOfTarget = dropKindAt(target);
    }
    return m_dropKindOfTarget;
}

OxmTaskItemView::DropKind OxmTaskItemView::dropKindAt(const QModelIndex &target) const
{
    const OxmTaskItemModel *tasks = sourceModel();
    const int mask = property(DragFileTypeProperty).toInt();
    if (!tasks || mask == NoKindBit || m_dragRows.isEmpty())
        return NoDrop;
    const OxmTaskItem *item = tasks->getItem(target);
    if (!item)
        return NoDrop;
    // Not onto a dragged row, its ancestors (the empty area is the root's) or its descendants.
    if (m_dragItems.contains(item) || m_dragAncestors.contains(item))
        return NoDrop;
    for (const OxmTaskItem *up = item->parent(); up; up = up->parent()) {
        if (m_dragItems.contains(up))
            return NoDrop;
    }
    if (item->itemType() == ItemDefines::ProfileFolder)
        return NoDrop;

    const OxmTaskItem *parent = item->parent();
    const bool sameParent = property(SameParentProperty).toBool();
    const bool siblingsOfTarget = m_dragRows.first().parent() == target.parent();
    if (sameParent && siblingsOfTarget && !item->isJointRootNode()) {
        const bool runsAsWhole = parent && (parent->isJointRootNode() || parent->isClipMegerNode());
        return runsAsWhole && isBusy(parent) ? NoDrop : MoveDrop;
    }

    const OxmTaskItem *joined = item->isJointRootNode() ? item : parent;
    if (!joined || !joined->isJointRootNode())
        return NoDrop;
    if (isBusy(item) || isBusy(parent))
        return NoDrop;
    const bool kindsMatch = joinsRowsOf(joined, mask);
    // Top-level rows dragged onto a joined item of another kind are reordered among the top-level rows.
    if (sameParent && !target.parent().isValid() && siblingsOfTarget && !kindsMatch)
        return MoveDrop;
    return kindsMatch ? JoinDrop : NoDrop;
}

// --- The drop ---

void OxmTaskItemView::dropEvent(QDropEvent *event)
{
    if (!isInternalDrag(event)) {
        dropFromOutside(event);
        stopAutoScroll();
        setState(QAbstractItemView::NoState);
        return;
    }
    event->ignore();
    emit on_dropEventInternal(event, m_dropKind);
    const bool takenOver = event->isAccepted();
    // With no drop action the drag's source removes nothing: every change comes from the signals' receivers.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    QModelIndex target = indexAt(event->position().toPoint());
    if (!takenOver && target.isValid()) {
        target = target.siblingAtColumn(0);
        // Tasks may have started converting while the drag rested over the row.
        if (dropKindAt(target) == m_dropKind) {
            if (m_dropKind == MoveDrop)
                dropMovedRows(target);
            else if (m_dropKind == JoinDrop)
                dropJoinedRows(target);
        }
    }
    endInternalDrag();
}

void OxmTaskItemView::dropFromOutside(QDropEvent *event)
{
    event->ignore();
    emit on_dropEvent(event);
    if (event->isAccepted() || !event->mimeData() || !acceptAsCopy(event))
        return;
    // A remote address gives an empty entry, which the import passes over.
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls())
        files.append(url.isLocalFile() ? url.toLocalFile() : QString());
    emit dropFiles(files, true);
    emit dragImportFiles(int(files.size()));
}

void OxmTaskItemView::endInternalDrag()
{
    m_dropKind = NoDrop;
    m_dragRows.clear();
    m_dragItems.clear();
    m_dragAncestors.clear();
    m_dropKindTarget = QPersistentModelIndex();
    // The base drop is not called, and it would have ended these.
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    viewport()->update();
}

void OxmTaskItemView::dropMovedRows(const QModelIndex &target)
{
    const QModelIndexList rows = draggedRows();
    OxmTaskItemModel *tasks = sourceModel();
    if (rows.isEmpty() || !tasks || !selectionModel())
        return;
    if (std::any_of(rows.cbegin(), rows.cend(),
                    [&](const QModelIndex &row) { return row.parent() != target.parent(); }))
        return;

    // Top-level rows show in the model's order while they move, whatever the header's sort.
    auto *proxy = qobject_cast<OxmTaskItemProxyModel *>(model());
    const bool byRow = proxy && !rows.first().parent().isValid();
    if (byRow)
        proxy->setSortByRow(true);
    // The receivers move rows, so the target and the dragged indexes go stale; the parent stays.
    const QPersistentModelIndex parent(target.parent());
    int position = 0;
    emit dragMoveItems(target, rows, position);

    // The receiver answers in the task model's rows, which need not be the rows shown.
    const QModelIndex sourceParent = tasks->sourceIndex(parent);
    std::vector<int> shownRows;
    QModelIndex first;
    for (int row = position - int(rows.size()); row < position; ++row) {
        const QModelIndex moved = tasks->index(row, 0, sourceParent);
        const QModelIndex shown = proxy ? proxy->mapFromSource(moved) : moved;
        if (!shown.isValid())
            continue;
        shownRows.push_back(shown.row());
        if (!first.isValid())
            first = shown;
    }
    if (!shownRows.empty()) {
        std::sort(shownRows.begin(), shownRows.end());
        QItemSelection selection;
        const int lastColumn = model()->columnCount(parent) - 1;
        for (std::size_t begin = 0; begin < shownRows.size();) {
            std::size_t end = begin + 1;
            while (end < shownRows.size() && shownRows[end] == shownRows[end - 1] + 1)
                ++end;
            selection.select(model()->index(shownRows[begin], 0, parent),
                             model()->index(shownRows[end - 1], lastColumn, parent));
            begin = end;
        }
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    }
    if (tasks->rowCount(sourceParent) > 0)
        expand(parent);
    if (byRow)
        proxy->setSortByRow(false);
}

void OxmTaskItemView::dropJoinedRows(const QModelIndex &target)
{
    const QPersistentModelIndex parent(target.parent());
    const int row = target.row();
    emit dragAddJointItems(target, draggedRows());

    // The row the target had before the join, which now shows the first row taken in when the target was a part.
    const QModelIndex first = model()->index(row, 0, parent);
    if (!first.isValid() || !selectionModel())
        return;
    const QModelIndex last = model()->index(row, model()->columnCount(parent) - 1, parent);
    selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
}

// --- Expanding on the model's request ---

void OxmTaskItemView::slotExpandTheIndex(QModelIndex index)
{
    QModelIndex shown = index;
    if (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model()))
        shown = proxy->mapFromSource(index);
    else
        OXM_LOG_POINT();
    if (!shown.isValid()) {
        OXM_LOG_POINT();
        return;
    }
    if (shown.parent().isValid() && !isExpanded(shown.parent()))
        expand(shown.parent());
    expand(shown);
}
