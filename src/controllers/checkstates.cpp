#include "controllers/editcontroller.h"

#include "items/columnmanager.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"

void EditController::slotCheckAllChanged(int checkAll)
{
    // A partly checked header box checks everything.
    const Qt::CheckState state = checkAll == Qt::Unchecked ? Qt::Unchecked : Qt::Checked;
    QList<OxmTaskItem *> changed;
    forEachTask([&](OxmTaskItem *item) {
        if (item->isConvertable() && item->checkState() != state)
            changed.append(item);
        return true;
    });
    setCheckStates(changed, state);
}

void EditController::on_checkInvert()
{
    QList<OxmTaskItem *> checked;
    QList<OxmTaskItem *> unchecked;
    forEachTask([&](OxmTaskItem *item) {
        if (item->isConvertable())
            (item->checkState() == Qt::Checked ? checked : unchecked).append(item);
        return true;
    });
    setCheckStates(checked, Qt::Unchecked);
    setCheckStates(unchecked, Qt::Checked);
}

void EditController::setCheckStates(const QList<OxmTaskItem *> &items, Qt::CheckState state)
{
    const int column = ColumnManager::instance(m_model)->keyColumn(ColumnKey::Checkbox);
    for (OxmTaskItem *item : items) {
        item->setCheckState(state);
        m_model->emitDataChanged(m_model->indexOf(item, column));
    }
}
