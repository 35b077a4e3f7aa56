// The header's check-all box, and what the view does when the task model reports a check box or a row's children
// changed: an unchecked task leaves the conversion queue, a re-checked one rejoins the running session, and a row
// whose children changed opens and is drawn again.

#include "view/oxmtaskitemview.h"

#include "conversion/convertcontroller.h"
#include "items/columnmanager.h"
#include "items/oxmglobal.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"

#include <QAbstractProxyModel>
#include <QCheckBox>
#include <QHeaderView>
#include <QTimer>

namespace {

// The box sits this far into its section, and out of sight while the section is hidden.
constexpr int CheckAllBoxInset = 2;
constexpr QPoint CheckAllBoxHidden{-100, 0};

int checkBoxColumn(const OxmTaskItemModel *tasks)
{
    const ColumnManager *columns = ColumnManager::instance(tasks);
    return columns ? columns->keyColumn(ColumnKey::Checkbox) : -1;
}

} // namespace

// --- The check-all box ---

Qt::CheckState OxmTaskItemView::checkState() const
{
    if (const QCheckBox *box = checkAllBox())
        return box->checkState();
    OXM_LOG_POINT();
    return Qt::Unchecked;
}

void OxmTaskItemView::setHeaderCheckState(Qt::CheckState state)
{
    const OxmTaskItemModel *tasks = sourceModel();
    if (!tasks || !tasks->showCheckBoxes())
        return;
    QCheckBox *box = checkAllBox();
    if (!box) {
        OXM_LOG_POINT();
        return;
    }
    const QSignalBlocker blocker(box);
    // A host that keeps the box in step calls this on every change: at most one click waits to leave the partial state.
    disconnect(box, &QAbstractButton::clicked, box, nullptr);
    box->setTristate(state == Qt::PartiallyChecked);
    box->setCheckState(state);
    // The partial state is only shown: a click of the user checks, and later clicks toggle between the two states.
    if (state == Qt::PartiallyChecked)
        connect(
            box, &QAbstractButton::clicked, box, [box] { box->setTristate(false); }, Qt::SingleShotConnection);
}

void OxmTaskItemView::refreshCheckBoxOnHeader()
{
    // A hidden view's header has no settled height to centre in.
    if (!isVisible())
        return;
    const OxmTaskItemModel *tasks = sourceModel();
    if (tasks && !tasks->showCheckBoxes())
        return;
    QCheckBox *box = checkAllBox();
    if (!box) {
        OXM_LOG_POINT();
        return;
    }
    const QHeaderView *head = header();
    const int column = checkBoxColumn(tasks);
    if (column < 0 || head->isSectionHidden(column)) {
        box->move(CheckAllBoxHidden);
        return;
    }
    box->move(head->sectionViewportPosition(column) + CheckAllBoxInset, (head->height() - box->height()) / 2);
}

void OxmTaskItemView::slotSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
    Q_UNUSED(logicalIndex)
    if (oldVisualIndex == 0 || newVisualIndex == 0)
        refreshCheckBoxOnHeader();
}

// --- Check states and the conversion queue ---

void OxmTaskItemView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    QTreeView::dataChanged(topLeft, bottomRight, roles);
    // A click on a row's check box and check-all report that one cell; wider changes are redraws.
    if (topLeft != bottomRight || !topLeft.isValid() || !m_stopWaitingAndPendingWhenUnchecked)
        return;
    OxmTaskItemModel *tasks = sourceModel();
    if (!tasks || topLeft.column() != checkBoxColumn(tasks))
        return;
    OxmTaskItem *item = tasks->getItem(topLeft);
    if (!item || item == tasks->rootItem())
        return;

    const int status = item->status(Oxm::StatusStatusRole).toInt();
    const int result = item->status(Oxm::StatusResultRole).toInt();
    if (item->checkState() == Qt::Unchecked) {
        if (status == Oxm::Pending) {
            item->quitTp(false);
            return;
        }
        if (status != Oxm::Waiting)
            return;
        item->setStatus(Oxm::Idle, Oxm::StatusStatusRole);
        if (result != Oxm::InfoFailed)
            item->setStatus(Oxm::InfoRead, Oxm::StatusResultRole);
    } else {
        // The task itself is checked and idle now, so ask whether any task of the session still runs.
        if (status != Oxm::Idle || result != Oxm::InfoRead || !ConvertController::instance()->hasSomeWorking())
            return;
        item->setStatus(Oxm::Waiting, Oxm::StatusStatusRole);
    }
    queueSelectedItemCount();
    emit statusChanged(item);
}

void OxmTaskItemView::queueSelectedItemCount()
{
    // Check-all reports every task on its own; the selection is counted once they all are handled.
    if (m_selectedItemCountQueued)
        return;
    m_selectedItemCountQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_selectedItemCountQueued = false;
        refreshSelectedItemCount();
    });
}

// --- Rows whose children changed ---

void OxmTaskItemView::slotChildrenChanged(const QModelIndex &parent)
{
    // Without a proxy the task model's index is the view's own, and the model's row signals have done the work.
    if (!parent.isValid() || parent.model() == model())
        return;
    QModelIndex source = parent;
    if (const auto *given = qobject_cast<const QAbstractProxyModel *>(parent.model()))
        source = given->mapToSource(parent);
    QModelIndex shown = source;
    if (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model()))
        shown = proxy->mapFromSource(source);
    if (!shown.isValid() || shown.model() != model())
        return;

    expand(shown);
    OxmTaskItemModel *tasks = sourceModel();
    if (!tasks || source.model() != tasks || model()->rowCount(shown) == 0)
        return;
    const int rows = tasks->rowCount(source);
    const int columns = tasks->columnCount(source);
    if (rows > 0 && columns > 0)
        tasks->emitDataChanged(tasks->index(0, 0, source), tasks->index(rows - 1, columns - 1, source));
}
