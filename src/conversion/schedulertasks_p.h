#pragma once

// What the scheduler's operations read of a task, for the files that define them.

#include "conversion/oxconsoleprocess.h"
#include "items/oxmtaskitem.h"

namespace SchedulerTasks {

inline Oxm::TaskStatus statusOf(const OxmTaskItem *task)
{
    return Oxm::TaskStatus(task->status(Oxm::StatusStatusRole).toInt());
}

inline int resultOf(const OxmTaskItem *task)
{
    return task->status(Oxm::StatusResultRole).toInt();
}

// Partly checked is not checked.
inline bool isChecked(const OxmTaskItem *task)
{
    return task->checkState() == Qt::Checked;
}

// The task's engine has been started and has not yet reported that it runs.
inline bool hasStartingEngine(OxmTaskItem *task)
{
    return task->getTp() && task->getTp()->state() == QProcess::Starting;
}

} // namespace SchedulerTasks
