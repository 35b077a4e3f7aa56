// Clips: a clip root with one segment per piece cut from a task's source, made next to the task or brought in line
// with the pieces again; the clip editor's records; the host's preconditions.

#include "controllers/editcontroller.h"
#include "controllers/editrecords.h"
#include "conversion/convertcontroller.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"

#include <QSet>
#include <QTimer>

#include <algorithm>

using namespace ItemDefines;

namespace {

constexpr qint64 MsPerSecond = 1000;

// A segment cut from a chapter plays from the chapter's start within its title.
void markChapterStart(const OxmTaskItem &chapter, OxmTaskItem &root)
{
    const QVariant start = chapter.itemData()->propValue(Prop::Start);
    for (int row = 0; row < root.childCount(); ++row) {
        if (OxmTaskItem *child = root.child(row); child->itemType() == Segment)
            child->itemData()->setPropValue(Prop::SourceStart, start);
    }
}

// The tasks whose conversion a change of the clip root's pieces touches: the outputs in its profile folder, the
// merged root itself, or each segment (its outputs when it has them).
QList<OxmTaskItem *> clipTasks(const OxmTaskItem &root)
{
    QList<OxmTaskItem *> tasks;
    if (const OxmTaskItem *folder = root.firstChild(ProfileFolder)) {
        for (int row = 0; row < folder->childCount(); ++row)
            tasks.append(folder->child(row));
    } else if (root.isClipMegerNode()) {
        tasks.append(const_cast<OxmTaskItem *>(&root));
    } else {
        for (int row = 0; row < root.childCount(); ++row) {
            OxmTaskItem *segment = root.child(row);
            if (segment->childCount() == 0)
                tasks.append(segment);
            for (int output = 0; output < segment->childCount(); ++output)
                tasks.append(segment->child(output));
        }
    }
    return tasks;
}

// Segment ids are unique for the life of the process, so that a new piece never takes over a segment that was
// dropped from the same clip.
qint64 newClipId(qint64 above)
{
    static qint64 lastIssued = 0;
    lastIssued = std::max(lastIssued, above) + 1;
    return lastIssued;
}

} // namespace

OxmTaskItem *EditController::createClip(QList<QMap<QString, QVariant>> &clips, OxmTaskItem *task, bool merge,
                                        int clipIndex)
{
    if (!task || !findIndexByItem(task, QModelIndex()).isValid()) {
        OXM_LOG_POINT();
        return nullptr;
    }
    task->itemData()->setPropValue(Key::ChapterCount, 0);

    const bool sorting = suspendSorting();
    const QModelIndex rootIndex = addClipItems(task->itemData(), clips, merge, task->itemType());
    resumeSorting(sorting);
    OxmTaskItem *root = m_model->getItem(rootIndex);
    if (root == m_model->rootItem()) {
        OXM_LOG_POINT();
        return nullptr;
    }

    const ITEM_TYPE kind = task->itemType();
    if (kind == Title || kind == Chapter) {
        QString name = task->itemData()->propValue(Prop::OriginalFullName).toString();
        if (name.isEmpty())
            name = task->fullDisplayName();
        root->itemData()->setPropValue(Prop::Name, name);
        m_model->updateColumn(ColumnKey::Name, rootIndex);
    }
    selectOnly(rootIndex);

    root->itemData()->setPropValue(Prop::ClippedTask, qulonglong(task->identity()));
    root->itemData()->setPropValue(Prop::ClipIndex, clipIndex);
    if (kind == Chapter)
        markChapterStart(*task, *root);
    return root;
}

QModelIndex EditController::addClipItems(OxmTaskItemData *data, const QList<QMap<QString, QVariant>> &clips, bool merge,
                                         ITEM_TYPE kind)
{
    if (!data) {
        OXM_LOG_POINT();
        return {};
    }
    int row = 0;
    OxmTaskItem *root = m_model->appendItem(Clip, row);
    if (!root) {
        OXM_LOG_POINT();
        return {};
    }
    const QModelIndex rootIndex = m_model->index(row, 0);
    root->setUrl(data->url());
    root->itemData()->setPropValue(Prop::Name, data->displayName());
    // Merged now or later, a clip of a video keeps its sound.
    root->itemData()->setPropValue(Prop::AutoJointAudio, true);
    if (merge) {
        root->setTypeMark(root->typeMark() | OxmTaskItem::ClipsMerged);
        root->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
        root->setStatus(int(Oxm::InfoRead), Oxm::StatusResultRole);
        if (ConvertController::instance()->hasSomeWorking())
            root->setCheckState(Qt::Unchecked);
    } else {
        root->itemData()->profile().setUrl(QString());
        root->itemData()->profile().setGroup(QString());
    }

    m_model->addClipChildrenItems(rootIndex, data, clips, merge, kind);
    if (merge) {
        m_model->fillProfileData(root, true, OxmTaskItemModel::AskTheTask);
        root->initVideoQualityData();
    }
    return rootIndex;
}

bool EditController::setClip(QList<QMap<QString, QVariant>> &clips, OxmTaskItem *task, OxmTaskItem *clipRoot,
                             bool merge, bool stopConverting)
{
    const QModelIndex rootIndex = findIndexByItem(clipRoot, QModelIndex());
    if (!task || !rootIndex.isValid() || !findIndexByItem(task, QModelIndex()).isValid()) {
        OXM_LOG_POINT();
        return false;
    }
    task->itemData()->setPropValue(Key::ChapterCount, 0);

    const QList<OxmTaskItem *> touched = clipTasks(*clipRoot);
    const bool converting =
        std::any_of(touched.cbegin(), touched.cend(), [](const OxmTaskItem *item) { return item->isConverting(true); });
    if (converting && !stopConverting)
        return false;
    if (converting) {
        for (OxmTaskItem *item : touched) {
            if (item->isConverting(true))
                item->quitTp(false);
        }
    }

    const bool wasConvertable = clipRoot->isConvertable();
    // The segments stay pieces of the task's kind: audio stays sound only, video keeps what it has.
    m_model->updateClipChildrenItems(rootIndex, task->itemData(), clips, merge, task->itemType());
    // The selection's counts change with the mode; recounted once control is back in the event loop.
    if (wasConvertable != merge)
        QTimer::singleShot(0, ConvertController::instance(), &ConvertController::refreshSelectedItemCount);
    if (task->itemType() == Chapter)
        markChapterStart(*task, *clipRoot);
    return true;
}

bool EditController::clipIsConverting(qulonglong handle) const
{
    if (handle == 0) {
        OXM_LOG_POINT();
        return false;
    }
    // The handle may outlive its task: it is followed only once the tree is known to hold it.
    const auto *item = reinterpret_cast<const OxmTaskItem *>(quintptr(handle)); // NOLINT(performance-no-int-to-ptr)
    if (!m_model->contains(item)) {
        OXM_LOG_POINT();
        return false;
    }
    if (item->itemType() != Clip)
        return false;
    if (item->parent() != m_model->rootItem()) {
        OXM_LOG_POINT();
        return false;
    }
    return item->hasConvertingItem(true);
}

bool EditController::selectedItemsCanClip(const QList<OxmTaskItem *> &items) const
{
    if (items.size() != 1 || !items.constFirst())
        return false;
    const OxmTaskItem *item = items.constFirst();
    return item->isEditClipable() && !item->itemData()->propValue(Prop::Effect3DFlag).toBool();
}

// --- The clip editor's records ---

ClipEdit ClipEdit::fromClip(const OxmTaskItem &clipRoot)
{
    ClipEdit edit;
    edit.merge = clipRoot.isClipMegerNode();
    for (int row = 0; row < clipRoot.childCount(); ++row) {
        const OxmTaskItem *segment = clipRoot.child(row);
        if (segment->itemType() != Segment)
            continue;
        const OxmTaskItemData &store = *segment->itemData();
        const qint64 unit = store.propValue(Prop::IsMs).toBool() ? 1 : MsPerSecond;
        edit.pieces.append({store.propValue(Prop::RealStart).toLongLong() * unit,
                            store.propValue(Prop::RealEnd).toLongLong() * unit,
                            store.propValue(Prop::ClipId).toLongLong()});
    }
    return edit;
}

OxmTaskItem *ClipEdit::clippedTask(const OxmTaskItem &clipRoot, const EditController &edits)
{
    const qulonglong identity = clipRoot.itemData()->propValue(Prop::ClippedTask).toULongLong();
    if (identity == 0)
        return nullptr;
    return edits.sourceModel()->rootItem()->findDescendant(
        [identity](const OxmTaskItem *item) { return item->identity() == identity; });
}

bool ClipEdit::isClipOf(const OxmTaskItem &clipRoot, const OxmTaskItem &task)
{
    return clipRoot.itemType() == Clip
           && clipRoot.itemData()->propValue(Prop::ClippedTask).toULongLong() == task.identity();
}

QList<QMap<QString, QVariant>> ClipEdit::records(const OxmTaskItem &source) const
{
    qint64 highestKept = 0;
    for (const ClipPiece &piece : pieces)
        highestKept = std::max(highestKept, piece.id);

    const bool audioOnly = !source.isVideoSource();
    const qint64 length = source.duration();
    QList<QMap<QString, QVariant>> records;
    // A piece split in the editor carries its segment's id twice; only the first keeps it, or the model would match
    // both to one segment.
    QSet<qint64> used;
    for (const ClipPiece &piece : pieces) {
        const qint64 id = piece.id != 0 && !used.contains(piece.id) ? piece.id : newClipId(highestKept);
        used.insert(id);
        records.append({
            {Prop::Start, piece.startMs},
            {Prop::End, piece.endMs},
            {Prop::Min, 0},
            {Prop::Max, length},
            {Prop::IsMs, true},
            {Prop::SegmentIndex, int(records.size()) + 1},
            {Prop::ClipId, id},
            {Prop::UniqueId, id},
            {Prop::IsAudioSegment, audioOnly},
        });
    }
    return records;
}
