// Moving task rows among their siblings: the host's steps up and down and the view's drag move.
//
// After a header sort the view's neighbours are not the model's, so before anything moves the model's rows are
// brought into the order the view shows; the sorting proxy then shows the model's order, and every move lands
// where the person asked.

#include "controllers/editcontroller.h"
#include "controllers/editrules.h"
#include "controllers/viewrows.h"

#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "items/writelog.h"
#include "view/oxmtaskitemview.h"

#include <QHash>
#include <QSignalBlocker>

#include <algorithm>

namespace {

bool isProfileFolder(const OxmTaskItem *item)
{
    return item && item->itemType() == ItemDefines::ProfileFolder;
}

// The proxy's row-order switch is set as given for as long as this lives, then takes back what it was; a null
// proxy is left alone.
class RowOrder
{
public:
    RowOrder(OxmTaskItemProxyModel *proxy, bool byRow) : m_proxy(proxy)
    {
        if (m_proxy) {
            m_previous = m_proxy->sortByRow();
            m_proxy->setSortByRow(byRow);
        }
    }
    ~RowOrder()
    {
        if (m_proxy)
            m_proxy->setSortByRow(m_previous);
    }
    RowOrder(const RowOrder &) = delete;
    RowOrder &operator=(const RowOrder &) = delete;

private:
    OxmTaskItemProxyModel *m_proxy;
    bool m_previous = false;
};

// The shown order of each of the parents whose rows the proxy shows otherwise than the model holds them.
QHash<OxmTaskItem *, QList<OxmTaskItem *>> shownOrders(const OxmTaskItemModel &model, const QAbstractItemView &view,
                                                       OxmTaskItemProxyModel &proxy,
                                                       const QList<OxmTaskItem *> &parents)
{
    // A parent the proxy has not mapped since a reset is sorted as it is read: by the header, as the view would
    // show it, not by the row-order switch of a move under way.
    const RowOrder byHeader(&proxy, false);
    QHash<OxmTaskItem *, QList<OxmTaskItem *>> orders;
    for (OxmTaskItem *parent : parents) {
        const QModelIndex shownParent =
            parent == model.rootItem() ? QModelIndex() : ViewRows::toView(view, model.indexOf(parent));
        const int rows = proxy.rowCount(shownParent);
        if (rows != parent->childCount())
            continue;
        QList<OxmTaskItem *> shown;
        shown.reserve(rows);
        bool reordered = false;
        for (int row = 0; row < rows; ++row) {
            OxmTaskItem *item = model.getItem(proxy.index(row, 0, shownParent));
            reordered = reordered || item->childNumber() != row;
            shown.append(item);
        }
        if (reordered)
            orders.insert(parent, shown);
    }
    return orders;
}

// Through the proxy the view opens the moved rows that were open on the model's notice of their children; shown
// directly it takes that notice for its own rows and does nothing, so those rows are opened here.
void reopenWhenShownDirectly(OxmTaskItemView &view, const OxmTaskItemModel &model, const QList<OxmTaskItem *> &items,
                             const QList<bool> &expanded)
{
    if (view.model() != &model)
        return;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (expanded.value(i) && model.contains(items.at(i)) && items.at(i)->childCount() > 0)
            view.expand(model.indexOf(items.at(i)));
    }
}

} // namespace

// --- The rule ---

bool EditRules::atMoveEdge(MoveEdge edge, int row, int childCount, bool belowProfileFolder, bool isProfileFolder)
{
    // The profile folder keeps row 0, where its task's code looks for it.
    if (isProfileFolder)
        return true;
    if (edge == MoveEdge::Top)
        return row <= 0 || belowProfileFolder;
    return row < 0 || row >= childCount - 1;
}

// --- Bringing the model into the shown order ---

void EditController::arrangeInShownOrder()
{
    OxmTaskItemProxyModel *proxy = proxyModel();
    if (!proxy || proxy->sortColumn() < 0)
        return;

    QList<OxmTaskItem *> parents{m_model->rootItem()};
    forEachTask([&parents](OxmTaskItem *task) {
        if (task->childCount() > 0)
            parents.append(task);
        return true;
    });
    const QHash<OxmTaskItem *, QList<OxmTaskItem *>> orders = shownOrders(*m_model, *m_view, *proxy, parents);
    if (orders.isEmpty())
        return;

    // Any layout change makes the proxy map every parent afresh; by the model's rows, which now are the shown
    // ones, it keeps showing what it showed. Mapping each parent while the switch is on keeps that for folded rows.
    const RowOrder byRow(proxy, true);
    if (!m_model->arrangeChildren(orders))
        return;
    for (const OxmTaskItem *parent : std::as_const(parents)) {
        if (m_model->contains(parent->child(0)))
            proxy->mapFromSource(m_model->indexOf(parent->child(0)));
    }
}

// --- Steps up and down ---

void EditController::moveUpSelected(int steps)
{
    moveSelected(steps, MoveDirection::Up);
}

void EditController::moveDownSelected(int steps)
{
    moveSelected(steps, MoveDirection::Down);
}

void EditController::moveSelected(int steps, MoveDirection direction)
{
    for (int pass = 0; pass < steps; ++pass) {
        if (!moveSelectionOneStep(direction))
            return;
    }
}

bool EditController::moveSelectionOneStep(MoveDirection direction)
{
    const QModelIndexList rows = sortedSelection();
    if (rows.isEmpty())
        return false;
    // Items, not indexes: a move frees the proxy's mapping of what lies below the moved row.
    QList<OxmTaskItem *> items = itemsOf(rows);
    const RowOrder byRow(rows.first().parent().isValid() ? nullptr : proxyModel(), true);
    arrangeInShownOrder();

    const bool up = direction == MoveDirection::Up;
    if (!up)
        std::reverse(items.begin(), items.end());
    for (OxmTaskItem *item : std::as_const(items)) {
        OxmTaskItem *parent = item->parent();
        if (!parent || !m_model->contains(item)) {
            OXM_LOG_POINT();
            continue;
        }
        const int row = item->childNumber();
        const bool belowFolder = row > 0 && isProfileFolder(parent->child(row - 1));
        if (EditRules::atMoveEdge(up ? EditRules::MoveEdge::Top : EditRules::MoveEdge::Bottom, row,
                                  parent->childCount(), belowFolder, isProfileFolder(item)))
            return false;
        const OxmTaskItem *neighbour = parent->child(up ? row - 1 : row + 1);
        const bool expanded = m_view->isExpanded(ViewRows::toView(*m_view, m_model->indexOf(item)));
        {
            const QSignalBlocker quiet(m_view);
            m_model->moveItems({item}, {expanded}, m_model->indexOf(parent), m_model->indexOf(neighbour));
        }
        reopenWhenShownDirectly(*m_view, *m_model, {item}, {expanded});
    }

    // Exactly the moved rows, each one place further, are selected, in one go.
    QModelIndexList shown;
    for (const OxmTaskItem *item : std::as_const(items)) {
        const QModelIndex row = ViewRows::toView(*m_view, m_model->indexOf(item));
        if (row.isValid())
            shown.append(row);
    }
    std::sort(shown.begin(), shown.end());
    m_view->selectionModel()->select(ViewRows::wholeRows(*m_view->model(), shown), QItemSelectionModel::ClearAndSelect);
    return true;
}

// --- The drag move ---

void EditController::slotMoveItems(QModelIndex target, QModelIndexList list, int &position)
{
    OxmTaskItem *parent = m_model->getItem(target.parent());
    const OxmTaskItem *targetItem = m_model->getItem(target);
    QList<OxmTaskItem *> items;
    QList<bool> expanded;
    for (const QModelIndex &row : std::as_const(list)) {
        items.append(m_model->getItem(row));
        expanded.append(m_view->isExpanded(row));
    }
    arrangeInShownOrder();
    {
        const QSignalBlocker quiet(m_view);
        position = m_model->moveItems(items, expanded, m_model->indexOf(parent), m_model->indexOf(targetItem));
    }
    reopenWhenShownDirectly(*m_view, *m_model, items, expanded);

    if (parent->itemType() == ItemDefines::Clip)
        emit setWindowRefreshTag(true);
    if (parent->isJointRootNode()) {
        adjustTtransition({parent});
        parent->computeJointLyrics();
        parent->setJointMetadata();
    }
}
