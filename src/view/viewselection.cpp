// The task list's selection: its queries, the settled-selection report, the current row, renames, inversion and the
// mouse signals of the profile column.

#include "view/oxmtaskitemview.h"

#include "conversion/convertcontroller.h"
#include "items/columnmanager.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"

#include <QHash>
#include <QHeaderView>
#include <QItemSelection>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSet>
#include <QTimerEvent>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The selection counts as settled this long after its last change; the poll looks this often.
constexpr int SettleMs = 300;
constexpr int SettlePollMs = 30;

// The profile column's signals carry a rectangle at least this wide, for the profile choice to fit.
constexpr int MinTargetRectWidth = 60;

// Whether the first name-column fit after an import has happened, in any view of the process.
bool s_nameColumnFitted = false;

// The rows from the top of the tree down to the index: a parent's path is a prefix of its children's, so ordering
// paths reads the tree from top to bottom.
std::vector<int> rowPath(QModelIndex index)
{
    std::vector<int> path;
    for (; index.isValid(); index = index.parent())
        path.push_back(index.row());
    std::reverse(path.begin(), path.end());
    return path;
}

// Sorted rows of one parent as ranges of neighbours, each from column 0 to the last column.
void appendRowRanges(QItemSelection &selection, const QAbstractItemModel *model, const QModelIndex &parent,
                     std::vector<int> rows, int lastColumn)
{
    std::sort(rows.begin(), rows.end());
    for (std::size_t first = 0; first < rows.size();) {
        std::size_t last = first;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1)
            ++last;
        selection.select(model->index(rows[first], 0, parent), model->index(rows[last], lastColumn, parent));
        first = last + 1;
    }
}

} // namespace

// --- Queries ---

int OxmTaskItemView::selectedItemCount() const
{
    return selectionModel() ? int(selectionModel()->selectedRows(0).size()) : 0;
}

void OxmTaskItemView::emitSelectionChanged()
{
    emit selectionItemChanged(selectedItemCount());
}

int OxmTaskItemView::selectedItems(QList<OxmTaskItem *> &items) const
{
    const OxmTaskItemModel *tasks = sourceModel();
    if (!tasks || !selectionModel())
        return 0;
    const QModelIndexList rows = selectionModel()->selectedRows(0);
    items.append(tasks->getItems(rows));
    return int(rows.size());
}

QModelIndexList OxmTaskItemView::getSortSelectionIndexList() const
{
    if (!selectionModel()) {
        OXM_LOG_POINT();
        return {};
    }
    std::vector<std::pair<std::vector<int>, QModelIndex>> keyed;
    for (const QModelIndex &row : selectionModel()->selectedRows(0))
        keyed.emplace_back(rowPath(row), row);
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QModelIndexList sorted;
    sorted.reserve(qsizetype(keyed.size()));
    for (const auto &entry : keyed)
        sorted.append(entry.second);
    return sorted;
}

void OxmTaskItemView::notfifySelection()
{
    reportSettledSelection();
}

void OxmTaskItemView::reportSettledSelection()
{
    if (!signalsBlocked())
        emit selectionNotified();
}

void OxmTaskItemView::emitMouseMoveOutTargetColumn()
{
    emit mouseMoveOutTargetColumn();
}

void OxmTaskItemView::refreshSelectedItemCount()
{
    ConvertController::instance()->refreshSelectedItemCount();
}

void OxmTaskItemView::slotIpFinished(OxmTaskItem *ti)
{
    Q_UNUSED(ti)
    if (s_nameColumnFitted)
        return;
    adjustNameColumnWidth(header()->width());
    s_nameColumnFitted = true;
}

// --- Changes and their settling ---

void OxmTaskItemView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    const bool dragSelecting = state() == QAbstractItemView::DragSelectingState;
    setProperty(SelectionDelayedProperty, dragSelecting);
    refreshSelectedItemCount();
    QTreeView::selectionChanged(selected, deselected);
    // A drag-select is reported once, at the release of the button.
    if (!dragSelecting) {
        if (!m_settleTimer.isActive())
            m_settleTimer.start(SettlePollMs, this);
        m_settleClock.start();
    }
    emit notfifySelectionChangedForUI();
}

void OxmTaskItemView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_settleTimer.timerId() && m_settleClock.isValid() && m_settleClock.elapsed() >= SettleMs) {
        m_settleTimer.stop();
        reportSettledSelection();
    }
    QTreeView::timerEvent(event);
}

void OxmTaskItemView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    if (property(SelectionDelayedProperty).toBool()) {
        setProperty(SelectionDelayedProperty, false);
        reportSettledSelection();
    }
}

// --- Current row and renames ---

void OxmTaskItemView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    const OxmTaskItemModel *tasks = sourceModel();
    if (!tasks)
        return;
    const OxmTaskItem *item = tasks->getItem(current);
    emit currentLoggerChanged(item ? item->logger() : nullptr);
    if (item && item->itemData())
        emit currentItemChanged(*item->itemData());
    emit currentItemChanged(tasks->sourceIndex(current), tasks->sourceIndex(previous));
}

void OxmTaskItemView::commitData(QWidget *editor)
{
    QTreeView::commitData(editor);
    if (const auto *line = qobject_cast<QLineEdit *>(editor)) {
        const QModelIndex renamed = currentIndex();
        emit currentItemChanged(renamed, renamed);
        emit itemRenamed(line->text());
    }
}

// --- Inverting ---

void OxmTaskItemView::on_selectInvert()
{
    const OxmTaskItemModel *tasks = sourceModel();
    QItemSelectionModel *selection = selectionModel();
    if (!tasks || !selection)
        return;
    const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model());
    const auto shownIndex = [&](const OxmTaskItem *item) {
        const QModelIndex index = tasks->indexOf(item, 0);
        return proxy ? proxy->mapFromSource(index) : index;
    };

    QSet<const OxmTaskItem *> selected;
    for (const QModelIndex &row : selection->selectedRows(0))
        selected.insert(tasks->getItem(row));

    // The rows to select, by parent; and the first of them as the tree is read level by level in shown order.
    QHash<const OxmTaskItem *, std::vector<int>> rowsByParent;
    QModelIndex first;
    std::vector<int> firstPath;
    int firstDepth = -1;
    tasks->rootItem()->forEachDescendantByLevel([&](OxmTaskItem *item) {
        if (selected.contains(item))
            return true;
        const QModelIndex index = shownIndex(item);
        if (!index.isValid())
            return true;
        rowsByParent[item->parent()].push_back(index.row());
        // Levels come in order, so the first row lies on the first level that has any.
        if (!first.isValid() || item->depth() == firstDepth) {
            std::vector<int> path = rowPath(index);
            if (!first.isValid() || path < firstPath) {
                first = index;
                firstPath = std::move(path);
                firstDepth = item->depth();
            }
        }
        return true;
    });

    QItemSelection inverted;
    const int lastColumn = model()->columnCount() - 1;
    for (auto it = rowsByParent.begin(); it != rowsByParent.end(); ++it) {
        const QModelIndex parent = it.key() == tasks->rootItem() ? QModelIndex() : shownIndex(it.key());
        appendRowRanges(inverted, model(), parent, std::move(it.value()), lastColumn);
    }
    selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selection->select(inverted, QItemSelectionModel::ClearAndSelect);
}

// --- The mouse over the profile column ---

int OxmTaskItemView::targetColumn() const
{
    const OxmTaskItemModel *tasks = sourceModel();
    return tasks ? ColumnManager::instance(tasks)->keyColumn(ColumnKey::Target) : -1;
}

QRect OxmTaskItemView::targetRect(const QModelIndex &index) const
{
    QRect rect = visualRect(index).translated(0, header()->height());
    if (rect.width() < MinTargetRectWidth)
        rect.setRight(rect.left() + MinTargetRectWidth - 1);
    const int rightmost = width() - 1;
    if (rect.right() > rightmost)
        rect.translate(rightmost - rect.right(), 0);
    return rect;
}

void OxmTaskItemView::mouseMoveEvent(QMouseEvent *event)
{
    QTreeView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.column() == targetColumn())
        emit mouseMoveInTargetColumn(targetRect(index), index);
    else
        emit mouseMoveOutTargetColumn();
}

void OxmTaskItemView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (!index.isValid()) {
            clearSelection();
            clearFocus();
        } else if (index.column() == targetColumn()) {
            emit clickTargetColumn(targetRect(index), index);
        } else {
            emit clickOtherColumn(index);
        }
    }
    QTreeView::mousePressEvent(event);
}
