// Effects beyond one task: clearing the selection's effects, one effect copied into every task that can take
// effects, the host's questions about effects and 3D; and the effect editor's edits.

#include "controllers/editcontroller.h"
#include "controllers/editrecords.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"

using namespace ItemDefines;

namespace {

// The test of the pointer matters to the callers, which dereference the first entry as soon as
// this is true; a list holding one null is therefore false, like an empty one.
bool isSingleItem(const QList<OxmTaskItem *> &items)
{
    return items.size() == 1 && items.constFirst();
}

// The effect model of a task that can take effects, made empty when it has none; null, and logged, without a store.
OxEffectModel *effectModelFor(OxmTaskItem &item)
{
    OxmTaskItemData *store = item.itemData();
    if (!store) {
        OXM_LOG_POINT();
        return nullptr;
    }
    return &store->ensureEffectData();
}

} // namespace

// Each item takes one branch at most. While 3D is on, only the 3D state is switched off and the
// other effects stay; otherwise effects edited by the user are reset. An item with neither is
// still marked changed, but no signal goes out for it.
void EditController::clearEffect()
{
    for (OxmTaskItem *item : itemsOf(sortedSelection())) {
        if (item == m_model->rootItem())
            continue;
        OxmTaskItemData &store = *item->itemData();
        if (item->has3D()) {
            store.setPropValue(Prop::Effect3DFlag, false);
            // The 3D flag is kept twice, in the task's properties and in its effect model, so both
            // are switched off together. A task without an effect model gets none made just for
            // this.
            if (OxEffectModel *model = store.effectData())
                model->setData(EffectKey::ThreeDFlag, false, EffectCategory::Effect, -1);
            store.setPropValue(Prop::Effect3DRemoved, true);
            emit effectChanged(item);
        } else if (item->effectEditByUser()) {
            store.effectData()->resetAllEffect();
            m_model->updateColumn(ColumnKey::Effect, findIndexByItem(item, QModelIndex()));
            emit effectChanged(item);
        }
        store.setDataDirty(true);
    }
}

void EditController::applyEffectPropsToAll(const QMap<QString, QVariant> &values, const QString &category)
{
    // Returning true moves the walk on to the next task, so one that cannot take effects, or has
    // no store, does not keep the rest from getting the values.
    forEachTask([&](OxmTaskItem *item) {
        if (!item->isEditEffectable())
            return true;
        if (OxEffectModel *model = effectModelFor(*item)) {
            item->itemData()->setDataDirty(true);
            model->replaceItemDataProperty(category, values);
            emit effectChanged(item);
        }
        return true;
    });
}

void EditController::applyEffectToAll(const OxEffectItemData *entry, const QString &category, int index)
{
    if (!entry) {
        OXM_LOG_POINT();
        return;
    }
    forEachTask([&](OxmTaskItem *item) {
        if (!item->isEditEffectable())
            return true;
        if (OxEffectModel *model = effectModelFor(*item)) {
            // As with every other effect change, a task converted before counts as changed.
            item->itemData()->setDataDirty(true);
            model->setEditByUser(true);
            model->replaceData(category, index, entry);
            emit effectChanged(item);
        }
        return true;
    });
}

// All edits of a task are written before it is shown, so effectChanged goes out once per task:
// three edits for two tasks make six calls of applyTo but two signals. The tasks must not be null.
void EditController::applyEffectEdits(const QList<EffectEdit> &edits, const QList<OxmTaskItem *> &tasks)
{
    for (OxmTaskItem *task : tasks) {
        for (const EffectEdit &edit : edits)
            edit.applyTo(*task);
        showEffectEdited(task);
    }
}

void EditController::showEffectEdited(OxmTaskItem *task)
{
    m_model->updateColumn(ColumnKey::Effect, findIndexByItem(task, QModelIndex()));
    emit effectChanged(task);
}

bool EditController::hasEffects(const QList<OxmTaskItem *> &items) const
{
    // Null entries are passed over and an empty list gives false. 3D counts as an effect here even
    // when the user edited nothing else.
    return std::any_of(items.cbegin(), items.cend(),
                       [](const OxmTaskItem *item) { return item && (item->effectEditByUser() || item->has3D()); });
}

bool EditController::selectedItemsCanAddEffects(const QList<OxmTaskItem *> &items) const
{
    return isSingleItem(items) && items.constFirst()->isEditEffectable();
}

bool EditController::selectedItemsCan3D(const QList<OxmTaskItem *> &items) const
{
    if (!isSingleItem(items))
        return false;
    const OxmTaskItem *item = items.constFirst();
    // A segment is judged by its clip type instead of its item type: one with clip type Video
    // passes, one with Audio does not.
    const bool videoKind = item->itemType() == Video || (item->itemType() == Segment && item->itemCipType() == Video);
    return videoKind && item->isEdit3Dable();
}

// --- The effect editor's record ---

void EffectEdit::applyTo(OxmTaskItem &task) const
{
    // The task must have a data store, as it is used unchecked. Nothing is signalled from here;
    // applyEffectEdits refreshes the view afterwards through showEffectEdited.
    OxmTaskItemData &store = *task.itemData();
    OxEffectModel &model = store.ensureEffectData();
    model.replaceItemDataProperty(category, values);
    model.setEditByUser(true);
    if (!task.isVideoSource())
        model.setForAudioEffect(true);
    store.setDataDirty(true);
}
