// Renaming the selected tasks: by a list of names, by an expression, or in the view's name editor.

#include "controllers/editcontroller.h"

#include "itemdata/oxmtaskitemdata.h"
#include "items/columnmanager.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"
#include "view/oxmtaskitemview.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// A blank name would leave the task's output with nothing before its extension: the task keeps the name it had,
// as in the name editor. Answers the name the task has afterwards.
QString renameTask(OxmTaskItem *task, const QString &name)
{
    OxmTaskItemData *data = task->itemData();
    if (!name.trimmed().isEmpty())
        data->setName(name);
    return data->displayName();
}

} // namespace

void EditController::renameSelected(const QStringList &names)
{
    const QList<OxmTaskItem *> tasks = itemsOf(selectedRows());
    if (tasks.size() != names.size()) {
        OXM_LOG_POINT();
        return;
    }
    for (qsizetype i = 0; i < tasks.size(); ++i)
        renameTask(tasks.at(i), names.at(i));
}

void EditController::renameSelected(const QRegularExpression &expression, const QString &replacement)
{
    const QList<OxmTaskItem *> tasks = itemsOf(selectedRows());
    if (tasks.isEmpty() || !expression.isValid()) {
        OXM_LOG_POINT();
        return;
    }
    QStringList newNames;
    for (OxmTaskItem *task : tasks) {
        QString name = task->itemData()->displayName();
        newNames.append(renameTask(task, name.replace(expression, replacement)));
    }
    const bool common =
        std::all_of(newNames.cbegin(), newNames.cend(), [&](const QString &name) { return name == newNames.first(); });
    emit itemRenamed(common ? newNames.first() : QString());
}

void EditController::editCurrentName()
{
    const QModelIndex current = m_view->currentIndex();
    const int column = ColumnManager::instance(m_model)->keyColumn(QString(ColumnKey::Name));
    if (!current.isValid() || column < 0)
        return;
    m_view->edit(current.siblingAtColumn(column));
}

bool EditController::canRename(const QList<OxmTaskItem *> &items) const
{
    const auto renamable = [](const OxmTaskItem *task) {
        if (!task->isConvertable() || task->itemType() == ItemDefines::OutputProfile)
            return false;
        switch (task->itemType()) {
        case ItemDefines::Title:
            return !task->hasConvertingItem(true);
        case ItemDefines::Clip:
        case ItemDefines::Segment:
            return false;
        default:
            return true;
        }
    };
    return !items.isEmpty() && std::all_of(items.cbegin(), items.cend(), renamable);
}
