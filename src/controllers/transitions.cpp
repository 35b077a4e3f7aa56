/*
 * Fits the transitions of joined pictures to the pictures' current durations, then announces
 * changed duration and size cells to the model's views. The controller hands each joint root to a
 * helper, which walks the members in row order and stores a length on the earlier one of each
 * pair. Two stored properties carry state between calls: the length in use and the length to
 * return to when there is room.
 */
#include "controllers/editcontroller.h"
#include "controllers/editrules.h"

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/columnmanager.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"

#include <algorithm>

namespace {

// A transition takes at most a third of the shorter picture it joins.
constexpr qint64 TransitionShare = 3;
constexpr int CheckedTransition = Qt::Checked;

bool hasEnabledTransition(const OxmTaskItemData &member)
{
    return !member.propValue(Prop::TransPattern).toString().isEmpty()
           && member.propValue(Prop::TransEnable).toInt() == CheckedTransition;
}

bool isMember(const OxmTaskItem *child)
{
    return child->itemType() != ItemDefines::UnknownFile;
}

// The next member after the row, or null for the last one.
const OxmTaskItem *nextMember(const OxmTaskItem &root, int row)
{
    for (int next = row + 1; next < root.childCount(); ++next) {
        if (isMember(root.child(next)))
            return root.child(next);
    }
    return nullptr;
}

void fitMemberTransitions(const OxmTaskItem &root)
{
    // The profile folder, when there is one, is taken to sit at row 0.
    const int firstMember = root.firstChild(ItemDefines::ProfileFolder) ? 1 : 0;
    for (int row = firstMember; row < root.childCount(); ++row) {
        OxmTaskItem *member = root.child(row);
        OxmTaskItemData *data = member->itemData();
        if (!isMember(member) || !data || !hasEnabledTransition(*data))
            continue;
        const qint64 length = data->propValue(Prop::TransLength).toLongLong();
        qint64 remembered = data->propValue(Prop::TransLengthByUser).toLongLong();
        // Zero means nothing is remembered yet. This must be stored before the first cut, or the
        // cut length would later pass for the full one.
        if (remembered == 0) {
            remembered = length;
            data->setPropValue(Prop::TransLengthByUser, remembered);
        }
        const OxmTaskItem *next = nextMember(root, row);
        // The last member has nothing to blend into, so its length stays as it is.
        if (!next)
            continue;
        const qint64 shorter = std::min(member->duration(), next->duration());
        data->setPropValue(Prop::TransLength, EditRules::fittedTransitionLength(shorter, length, remembered));
    }
}

} // namespace

// With 2000 remembered and in use, a shorter picture of 4500 gives 1500. Growing to 5000 keeps
// 1500, since the length returns only in full, from 6000 on.
qint64 EditRules::fittedTransitionLength(qint64 shorterMs, qint64 lengthMs, qint64 rememberedMs)
{
    if (shorterMs >= TransitionShare * rememberedMs)
        return rememberedMs;
    // The two spare milliseconds keep a length that was cut to a third from being cut again by rounding.
    if (shorterMs < TransitionShare * lengthMs + 2)
        return shorterMs / TransitionShare;
    return lengthMs;
}

void EditController::adjustTtransition(const QSet<OxmTaskItem *> &roots)
{
    const ColumnManager *columns = ColumnManager::instance(m_model);
    const int durationColumn = columns->keyColumn(ColumnKey::Duration);
    const int sizeColumn = columns->keyColumn(ColumnKey::OutSize);
    for (OxmTaskItem *root : roots) {
        if (!root) {
            OXM_LOG_POINT();
            continue;
        }
        if (root->itemType() != ItemDefines::JointPictures)
            continue;
        fitMemberTransitions(*root);

        // The joined length shows on the output rows when there are any, else on the root's own.
        QList<OxmTaskItem *> shown{root};
        // An empty folder leaves no rows to announce, not even the root's.
        if (const OxmTaskItem *folder = root->firstChild(ItemDefines::ProfileFolder)) {
            shown.clear();
            for (int row = 0; row < folder->childCount(); ++row)
                shown.append(folder->child(row));
        }
        for (OxmTaskItem *item : std::as_const(shown)) {
            // The found index serves only to prove the item is in the model and to supply the
            // parent for both cells.
            const QModelIndex index = findIndexByItem(item, {});
            if (!index.isValid()) {
                OXM_LOG_POINT();
                continue;
            }
            m_model->emitDataChanged(item->modelIndex(durationColumn, index.parent()));
            m_model->emitDataChanged(item->modelIndex(sizeColumn, index.parent()));
        }
    }
}
