// Editing a joined item: the members of a joined root rebuilt from the join editor's edited copy, after asking
// before running conversions stop, or a new joined root made from the copy; the editor's records.

#include "controllers/editcontroller.h"
#include "controllers/editrecords.h"
#include "framework/oxmessagebox.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"
#include "profiles/profilekeys.h"
#include "view/oxmtaskitemview.h"

#include <QDialog>

#include <algorithm>

using namespace ItemDefines;

namespace {

// The tasks that convert for a joined root: the outputs in its profile folder, or the root itself.
QList<OxmTaskItem *> jointTasks(OxmTaskItem &joint)
{
    // A root without output profiles converts as itself. One that is marked as having them but has
    // no profile folder gives an empty list, so that nothing counts as running.
    if (!joint.typeMark().testFlag(OxmTaskItem::HasOutputProfiles))
        return {&joint};
    QList<OxmTaskItem *> tasks;
    if (const OxmTaskItem *folder = joint.firstChild(ProfileFolder)) {
        for (int row = 0; row < folder->childCount(); ++row) {
            OxmTaskItem *output = folder->child(row);
            if (output->itemType() == OutputProfile)
                tasks.append(output);
            else
                OXM_LOG_POINT();
        }
    }
    return tasks;
}

bool isJointKind(ITEM_TYPE kind)
{
    return kind == JointVideo || kind == JointPictures || kind == JointAudio;
}

// The switch of a transition is stored as a check state, and Qt::Checked is 2. A stored 1, which
// is Qt::PartiallyChecked, therefore reads as off.
constexpr int TransitionOn = Qt::Checked;

} // namespace

// A joined root found in the list is edited in place; one outside it leads to a new root made from
// the edited copy. The result is false when the user refuses to stop running conversions or a
// needed argument is null.
bool EditController::applyJointEdit(OxmTaskItem *edited, OxmTaskItem *joint, QDialog *dialog)
{
    if (!joint) {
        OXM_LOG_POINT();
        return false;
    }
    // Asked before the edit, because afterwards a root that was removed could not be told from one
    // that was not in the list to begin with.
    const bool inList = findIndexByItem(joint, QModelIndex()).isValid();
    bool answer = false;
    if (inList) {
        answer = editJointFrom(edited, joint, dialog);
    } else if (edited) {
        addJointFrom(edited);
        answer = true;
    } else {
        OXM_LOG_POINT();
    }

    // The edit may have removed the joined root from the list.
    if (!inList || m_model->contains(joint)) {
        joint->computeJointLyrics();
        joint->setJointMetadata();
        joint->itemData()->setDataDirty(true);
    }
    m_view->notfifySelection();
    return answer;
}

// The order is ask, stop, rebuild: refusing at the first question returns false before any member
// has changed. Once the members are rebuilt the result is true, even if the emptied root is then
// removed.
bool EditController::editJointFrom(OxmTaskItem *edited, OxmTaskItem *joint, QDialog *dialog)
{
    const QModelIndex index = findIndexByItem(joint, QModelIndex());
    if (!edited || !index.isValid()) {
        OXM_LOG_POINT();
        return false;
    }
    QWidget *parent = dialog ? static_cast<QWidget *>(dialog) : OxmConvertTaskUtils::msgBoxParent(m_view);

    if (!JointEdit::mediaRowsOf(*joint).isEmpty()) {
        QList<OxmTaskItem *> running = jointTasks(*joint);
        // Only tasks that are converting remain, so the user is not asked when there is nothing to
        // stop.
        running.removeIf([](const OxmTaskItem *task) { return !task->isConverting(true); });
        if (!running.isEmpty()) {
            const auto answer = OxMessageBox::question(
                tr("The task has already begun. Applying changes will stop the conversion. Do you want to continue?"),
                QString(), QDialogButtonBox::Yes | QDialogButtonBox::No, parent, QDialogButtonBox::No, true);
            if (answer != QDialogButtonBox::Yes)
                return false;
            // The conversions are ended before updateJointItems changes the members they work
            // from.
            for (OxmTaskItem *task : std::as_const(running))
                task->quitTp(false);
        }
    }

    updateJointItems(index, edited);
    emit effectChanged(joint);

    if (edited->childCount() == 0) {
        const auto answer = OxMessageBox::question(
            tr("This joint item doesn't contain any media files. Do you want to save it?"), QString(),
            QDialogButtonBox::Yes | QDialogButtonBox::No, parent, QDialogButtonBox::No, true);
        if (answer == QDialogButtonBox::No) {
            // The index is looked up afresh, since rows may have moved while members were replaced
            // and the question was open. After the removal joint must not be used until the model
            // has been asked for it, as applyJointEdit does.
            if (const QModelIndex still = findIndexByItem(joint, QModelIndex()); still.isValid())
                m_model->removeRows(still.row(), 1, still.parent());
        }
    }
    return true;
}

// The name and the kind of the new root come from the edited copy. A copy without media rows adds
// nothing, and applyJointEdit still answers true.
void EditController::addJointFrom(OxmTaskItem *edited)
{
    const QList<OxmTaskItem *> members = JointEdit::mediaRowsOf(*edited);
    if (members.isEmpty())
        return;
    if (!isJointKind(edited->itemType())) {
        OXM_LOG_POINT();
        return;
    }
    const bool sorting = suspendSorting();
    m_model->addJointRootWithItems(edited->itemData()->displayName(), members, edited->itemType());
    resumeSorting(sorting);
}

// Existing rows are reused as far as they go, so their items stay the same objects, and only the
// difference is added or removed. From 2 members to 5, two are overwritten and three added; from 4
// to 2, two are overwritten and the last two removed.
void EditController::updateJointItems(const QModelIndex &index, OxmTaskItem *edited)
{
    OxmTaskItem *root = m_model->getItem(index);
    const QList<OxmTaskItem *> old = JointEdit::mediaRowsOf(*root);
    const QList<OxmTaskItem *> fresh = JointEdit::mediaRowsOf(*edited);
    for (OxmTaskItem *member : fresh) {
        if (member->itemType() == Picture) {
            // The display time stands as text in Prop::Duration, where editedCopy writes it, and
            // the profile needs it as a number. This is done on the edited copy first, so that
            // overwritten and added rows both receive it.
            const qint64 shown =
                OxmConvertTaskUtils::timeValue(member->itemData()->propValue(Prop::Duration).toString());
            member->itemData()->profile().setParam(Param::TimeDelay, int(shown));
        }
    }

    const qsizetype common = std::min(old.size(), fresh.size());
    for (qsizetype i = 0; i < common; ++i) {
        old[i]->assign(fresh[i]);
        // The picture a member shows follows the disc kind it was cut from, which a plain copy leaves out.
        old[i]->setDVDType(fresh[i]->itemDVDType());
    }
    if (common > 0) {
        // The first media row is 1 when a profile folder stands above it. With 3 overwritten
        // members the changed rows are then 1 to 3.
        const int firstRow = old.constFirst()->childNumber();
        m_model->emitDataChanged(m_model->index(firstRow, 0, index),
                                 m_model->index(firstRow + int(common) - 1, m_model->columnCount() - 1, index));
    }

    if (fresh.size() > common) {
        const QList<OxmTaskItem *> added = fresh.mid(common);
        // The root in the list decides how members are added, not the kind of the edited copy.
        switch (root->itemType()) {
        case JointPictures:
            m_model->addJointImages(index, added, -1);
            break;
        case JointVideo:
            m_model->addJointVideos(index, added, -1);
            break;
        case JointAudio:
            m_model->addJointAudios(index, added, -1);
            break;
        default:
            break;
        }
    } else if (old.size() > common) {
        // The sizes count media rows only, while removeRows counts the folder above them too. With
        // a folder, 5 old members and 2 fresh ones, removal starts at row 3 and takes 3 rows,
        // which leaves the folder and the first two members.
        const int folderRows = root->firstChild(ProfileFolder) ? 1 : 0;
        m_model->removeRows(int(fresh.size()) + folderRows, int(old.size() - fresh.size()), index);
    }
    m_model->emitChildrenChanged(index);
}

// --- The join editor's records ---

QList<OxmTaskItem *> JointEdit::mediaRowsOf(const OxmTaskItem &group)
{
    // The pointers are borrowed: the items remain children of the group, and the list goes stale
    // once its rows change.
    QList<OxmTaskItem *> rows;
    for (int row = 0; row < group.childCount(); ++row) {
        if (OxmTaskItem *child = group.child(row); child->itemType() != ProfileFolder)
            rows.append(child);
    }
    return rows;
}

JointEdit JointEdit::fromRoot(const OxmTaskItem &root)
{
    JointEdit edit;
    edit.kind = root.itemType();
    edit.name = root.itemData()->displayName();
    // The display time is filled from the duration for members of each kind, but editedCopy uses
    // it for pictures only.
    for (OxmTaskItem *member : JointEdit::mediaRowsOf(root)) {
        const OxmTaskItemData &store = *member->itemData();
        edit.members.append({member, store.propValue(Prop::TransPattern).toString(),
                             store.propValue(Prop::TransEnable).toInt() == TransitionOn,
                             store.propValue(Prop::TransLength).toLongLong(), member->duration()});
    }
    return edit;
}

// The caller owns the copy. Its parts are new items filled from the members, so that changes to it
// leave the list untouched until updateJointItems or addJointFrom takes them over.
std::unique_ptr<OxmTaskItem> JointEdit::editedCopy() const
{
    std::unique_ptr<OxmTaskItem> copy(OxmTaskItemAssist::createTaskItem(kind, nullptr, nullptr));
    copy->itemData()->setName(name);
    for (const JointMember &member : members) {
        if (!member.item)
            continue;
        const OxmTaskItem &item = *member.item;
        OxmTaskItem *part = OxmTaskItemAssist::createTaskItem(item.itemType(), nullptr, nullptr);
        part->assign(&item);
        part->setClipType(item.itemCipType());
        part->setDVDType(item.itemDVDType());

        // A member that never had a transition keeps none, so that a picture added later still draws its own.
        OxmTaskItemData &store = *part->itemData();
        if (store.props().contains(Prop::TransPattern) || !member.transition.isEmpty()) {
            // The comparison must come before the new length is written below; afterwards the two
            // would be equal and the remembered length would survive a change by the user.
            if (store.propValue(Prop::TransLength).toLongLong() != member.transitionMs)
                store.setPropValue(Prop::TransLengthByUser, 0);
            store.setPropValue(Prop::TransPattern, member.transition);
            store.setPropValue(Prop::TransEnable, member.transitionOn ? TransitionOn : int(Qt::Unchecked));
            store.setPropValue(Prop::TransLength, member.transitionMs);
        }
        // With 0 the part keeps the duration it was copied with. The second argument tells whether
        // the time is in whole seconds: true for 3000, false for 2500.
        if (item.itemType() == Picture && member.displayMs > 0)
            store.setPropValue(Prop::Duration,
                               OxmConvertTaskUtils::timeString(member.displayMs, member.displayMs % 1000 == 0));
        copy->insertChild(copy->childCount(), part);
    }
    return copy;
}
