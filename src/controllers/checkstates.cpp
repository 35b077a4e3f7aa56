#include "controllers/editcontroller.h"

#include "items/columnmanager.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"

void EditController::slotCheckAllChanged(int checkAll)
{
    // A partly checked header box checks everything.
    const Qt::CheckState state = checkAll == Qt::Unchecked ? Qt::Unchecked : Qt::Checked;
    setCheckStates([state](const OxmTaskItem *) { return state; });
}

void EditController::on_checkInvert()
{
    setCheckStates(
        [](const OxmTaskItem *item) { return item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked; });
}

void EditController::setCheckStates(const std::function<Qt::CheckState(const OxmTaskItem *)> &stateOf)
{
    // Each task is reported as it changes, in the order of the walk: the queue reaction to one task decides whether
    // a session is still running for the next.
    const int column = ColumnManager::instance(m_model)->keyColumn(ColumnKey::Checkbox);
    forEachTask([&](OxmTaskItem *item) {
        if (!item->isConvertable())
            return true;
        if (const Qt::CheckState state = stateOf(item); item->checkState() != state) {
            item->setCheckState(state);
            m_model->emitDataChanged(m_model->indexOf(item, column));
        }
        return true;
    });
}
