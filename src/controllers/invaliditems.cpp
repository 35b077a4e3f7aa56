/*
 * Finds, removes and hides invalid items. Hiding touches the view alone: the items stay in the
 * model, and only their rows change state. The last choice made for the whole list is kept in
 * m_hideInvalid, by which rehideInvalidItems repeats the hiding and slotIpFinished hides a single
 * item that turns out invalid later.
 */
#include "controllers/editcontroller.h"
#include "controllers/viewrows.h"

#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "view/oxmtaskitemview.h"

#include <QSignalBlocker>

bool EditController::hasInvalidItem() const
{
    bool found = false;
    forEachTask([&](const OxmTaskItem *item) {
        found = item->itemType() == ItemDefines::UnknownFile;
        return !found;
    });
    return found;
}

void EditController::removeInvalidItems(const QModelIndex &parent)
{
    // Keeps the view's own signals silent until the function returns, after the rows are gone.
    const QSignalBlocker blocker(m_view);
    m_model->removeInvalidItems(parent);
}

void EditController::hideInvalidItem(const QModelIndex &parent, bool hide)
{
    // Rows below an invalid row are visited too, so that showing again reaches every depth.
    m_model->getItem(parent)->forEachDescendant([&](const OxmTaskItem *item) {
        if (!item->isValid())
            setRowHidden(item, hide);
        return true;
    });
    // A call for one branch leaves the remembered choice alone.
    if (!parent.isValid())
        m_hideInvalid = hide;
}

void EditController::rehideInvalidItems()
{
    if (m_hideInvalid)
        hideInvalidItem({}, true);
}

void EditController::slotIpFinished(OxmTaskItem *ti)
{
    // Membership is tested before isValid(), so only an item the model holds is asked.
    if (!m_hideInvalid || !ti || !m_model->contains(ti) || ti->isValid())
        return;
    setRowHidden(ti, true);
}

void EditController::setRowHidden(const OxmTaskItem *item, bool hide)
{
    if (const QModelIndex shown = ViewRows::toView(*m_view, m_model->indexOf(item)); shown.isValid())
        m_view->setRowHidden(shown.row(), shown.parent(), hide);
}
