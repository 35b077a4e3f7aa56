#pragma once

#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"

class OxEffectModel;

// The task's effect model; null for a null task, a task without a property store or one without a model.
inline OxEffectModel *effectsOf(const OxmTaskItem *task)
{
    return task && task->itemData() ? task->itemData()->effectData() : nullptr;
}
