/*
 * Holds the groundwork the other editing operations share: reading the selection, finding an
 * item's index, walking the tasks, selecting a row and holding back the proxy's sorting. The model
 * and the view are plain pointers, so the checks here catch a null one but not one already
 * destroyed.
 */
#include "controllers/editcontroller.h"

#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "view/oxmtaskitemview.h"

#include "controllers/viewrows.h"

#include <QItemSelectionModel>

EditController::EditController(OxmTaskItemModel *model, OxmTaskItemView *view)
    : QObject(view), m_model(model), m_view(view)
{}

EditController::~EditController() = default;

OxmTaskItemProxyModel *EditController::proxyModel() const
{
    return m_view ? qobject_cast<OxmTaskItemProxyModel *>(m_view->model()) : nullptr;
}

QModelIndex EditController::findIndexByItem(const OxmTaskItem *item, const QModelIndex &parent) const
{
    // The live set answers without following the pointer, which callers may hold across a removal; the index then
    // comes from the item's own row, so the search costs the same for every row of a long list.
    if (!item || !m_model || !m_model->contains(item))
        return {};
    // A valid parent narrows the search to the items below it; one that resolves to the root item
    // gives no result instead of standing for the whole tree.
    if (parent.isValid()) {
        const OxmTaskItem *below = m_model->getItem(parent);
        if (below == m_model->rootItem() || !below->isAncestorOf(item))
            return {};
    }
    return m_model->indexOf(item);
}

QModelIndexList EditController::selectedRows() const
{
    const QItemSelectionModel *selection = m_view ? m_view->selectionModel() : nullptr;
    return selection ? selection->selectedRows(0) : QModelIndexList();
}

QModelIndexList EditController::sortedSelection() const
{
    return m_view ? m_view->getSortSelectionIndexList() : QModelIndexList();
}

// Needs a model, which it does not check, unlike forEachTask().
QList<OxmTaskItem *> EditController::itemsOf(const QModelIndexList &rows) const
{
    return m_model->getItems(rows);
}

void EditController::forEachTask(const std::function<bool(OxmTaskItem *)> &visit) const
{
    if (m_model)
        m_model->rootItem()->forEachDescendantByLevel(visit);
}

void EditController::selectOnly(const QModelIndex &modelIndex)
{
    QItemSelectionModel *selection = m_view ? m_view->selectionModel() : nullptr;
    if (!selection)
        return;
    const QModelIndex shown = ViewRows::toView(*m_view, modelIndex);
    // NoUpdate moves the current row without touching the selection, which the next call then
    // replaces as a whole in one step.
    selection->setCurrentIndex(shown, QItemSelectionModel::NoUpdate);
    selection->select(ViewRows::wholeRows(*m_view->model(), {shown}), QItemSelectionModel::ClearAndSelect);
}

// Answers the earlier state, which the caller must pass to resumeSorting(). Nested calls then
// work: the inner one gets true and puts true back, so sorting stays off until the outer one
// restores its false.
bool EditController::suspendSorting()
{
    OxmTaskItemProxyModel *proxy = proxyModel();
    if (!proxy)
        return false;
    const bool previous = proxy->skipSort();
    proxy->setSkipSort(true);
    return previous;
}

void EditController::resumeSorting(bool previous)
{
    // Without a proxy nothing was suspended, and the false from suspendSorting() is ignored here.
    if (OxmTaskItemProxyModel *proxy = proxyModel())
        proxy->setSkipSort(previous);
}
