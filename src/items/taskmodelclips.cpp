// Clip children: the segments of a clip root, one per clip record, made anew or rebuilt after the clips were edited.
// A clip root is separate (each segment an output with its own profile) or merged (one output of the root, whose
// profiles stand in a folder in row 0).

#include "conversion/convertcontroller.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"

#include <QTime>

namespace {

// What a segment's store shows in place of a file size.
constexpr QLatin1StringView NoFileSize{"--"};

using Marks = OxmTaskItem::ItemTypeMarks;

// A segment of a merged clip root has no profile of its own.
void dropProfile(OxmTaskItem *segment)
{
    segment->itemData()->profile().setGroup(QString());
    segment->itemData()->profile().setUrl(QString());
}

int clipId(const OxmTaskItem *segment)
{
    return segment->itemData()->propValue(Prop::ClipId).toInt();
}

// Sums the segments' lengths, the profile folder not counted.
qint64 clipsLength(const OxmTaskItem *root)
{
    qint64 total = 0;
    for (int row = 0; row < root->childCount(); ++row) {
        const OxmTaskItem *child = root->child(row);
        if (child->itemType() != ItemDefines::ProfileFolder)
            total += child->itemData()->duration();
    }
    return total;
}

// The clip root at the index, in column 0 of the model; null, and logged, for the top level or without a source.
OxmTaskItem *clipRootAt(const OxmTaskItemModel &model, const QModelIndex &parent, const OxmTaskItemData *source,
                        QModelIndex &rootIndex)
{
    rootIndex = model.sourceIndex(parent).siblingAtColumn(0);
    OxmTaskItem *root = model.getItem(rootIndex);
    if (!source || root == model.rootItem()) {
        OXM_LOG_POINT();
        return nullptr;
    }
    return root;
}

// The clip ids the records still name; a record without one is logged and left out.
QSet<int> wantedClipIds(const QList<QMap<QString, QVariant>> &clips)
{
    QSet<int> wanted;
    for (const QMap<QString, QVariant> &clip : clips) {
        if (clip.contains(Prop::ClipId))
            wanted.insert(clip.value(Prop::ClipId).toInt());
        else
            OXM_LOG_POINT();
    }
    return wanted;
}

} // namespace

OxmTaskItem *OxmTaskItemModel::appendSegment(const QModelIndex &rootIndex, const OxmTaskItemData &source,
                                             const QMap<QString, QVariant> &clip, bool merge,
                                             ItemDefines::ITEM_TYPE kind, bool sessionWorks)
{
    OxmTaskItem *segment = appendItem(ItemDefines::Segment, rootIndex);
    if (!segment) {
        OXM_LOG_POINT();
        return nullptr;
    }
    OxmTaskItemData *store = segment->itemData();
    store->assign(&source);
    const QString standardAudio = store->profile().m_extAu.getStandardAuUrl();
    segment->setMediaType(source.mediaType());
    segment->setUrl(source.url());
    segment->setClipType(kind);
    if (merge) {
        dropProfile(segment);
    } else {
        fillProfileData(segment, true, AskTheTask);
        store->profile().m_extAu.addStandardAuUrl(standardAudio);
        if (sessionWorks)
            segment->setCheckState(Qt::Unchecked);
    }
    for (auto it = clip.cbegin(); it != clip.cend(); ++it)
        store->setPropValue(it.key(), it.value());
    store->setPropValue(Prop::Merge, merge);
    store->SetClipInfoFromMap(clip, false);
    store->setPropValue(Prop::FileSize, NoFileSize);
    segment->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
    segment->setStatus(int(Oxm::InfoRead), Oxm::StatusResultRole);
    if (!merge)
        segment->initVideoQualityData();
    return segment;
}

void OxmTaskItemModel::addClipChildrenItems(const QModelIndex &parent, OxmTaskItemData *data,
                                            const QList<QMap<QString, QVariant>> &clips, bool merge,
                                            ItemDefines::ITEM_TYPE kind)
{
    QModelIndex rootIndex;
    OxmTaskItem *root = clipRootAt(*this, parent, data, rootIndex);
    if (!root)
        return;
    const bool sessionWorks = ConvertController::instance()->hasSomeWorking();
    for (const QMap<QString, QVariant> &clip : clips)
        appendSegment(rootIndex, *data, clip, merge, kind, sessionWorks);
    if (merge)
        updateMergeItemInfo(root);
    emit childrenChanged(parent);
}

void OxmTaskItemModel::updateMergeItemInfo(OxmTaskItem *item)
{
    if (!item) {
        OXM_LOG_POINT();
        return;
    }
    const qint64 total = clipsLength(item);
    const qint64 seconds = total / 1000;
    // A time of day: from 24 hours on it is no valid one, and the text is empty.
    const QTime length(int(total / 3'600'000), int((seconds % 3600) / 60), int(seconds % 60), 0);
    item->itemData()->setPropValue(Prop::Duration, length.toString(Qt::TextDate));
}

void OxmTaskItemModel::updateClipChildrenItems(const QModelIndex &parent, OxmTaskItemData *data,
                                               const QList<QMap<QString, QVariant>> &clips, bool merge,
                                               ItemDefines::ITEM_TYPE kind)
{
    QModelIndex rootIndex;
    OxmTaskItem *root = clipRootAt(*this, parent, data, rootIndex);
    if (!root)
        return;
    const bool sessionWorks = ConvertController::instance()->hasSomeWorking();

    // Every child comes out; the segments still wanted go back in the records' order.
    auto [folder, kept, dropped] = takeClipChildren(root, rootIndex, wantedClipIds(clips));

    const Marks oldMarks = root->typeMark();
    const bool wasMerged = oldMarks.testFlag(OxmTaskItem::ClipsMerged);
    if (merge && folder) {
        insertItems(0, {std::exchange(folder, nullptr)}, rootIndex);
        emit childrenChanged(index(0, 0, rootIndex));
    }

    for (const QMap<QString, QVariant> &clip : clips) {
        if (!clip.contains(Prop::ClipId)) {
            OXM_LOG_POINT();
            continue;
        }
        const int id = clip.value(Prop::ClipId).toInt();
        const auto found =
            std::find_if(kept.begin(), kept.end(), [id](const OxmTaskItem *segment) { return clipId(segment) == id; });
        if (found == kept.end()) {
            appendSegment(rootIndex, *data, clip, merge, kind, sessionWorks);
            if (merge)
                updateMergeItemInfo(root);
            continue;
        }
        OxmTaskItem *segment = *found;
        kept.erase(found);
        keepSegment(rootIndex, segment, clip, merge, wasMerged ? folder : nullptr, oldMarks.toInt(), sessionWorks);
    }
    // Out of the tree already: nothing to announce. A second segment of one clip goes too.
    qDeleteAll(dropped);
    qDeleteAll(kept);

    if (wasMerged != merge)
        switchClipMode(root, merge, sessionWorks);
    if (!merge && folder)
        spreadMergedProfile(root, std::unique_ptr<OxmTaskItem>(folder));
    // The root's outputs stand only in a folder that stayed; outputs it held directly went with the rows above.
    if (!root->firstChild(ItemDefines::ProfileFolder))
        root->setTypeMark(root->typeMark() & ~Marks(OxmTaskItem::HasOutputProfiles));
    emit childrenChanged(parent);
}

OxmTaskItemModel::ClipChildren OxmTaskItemModel::takeClipChildren(OxmTaskItem *root, const QModelIndex &rootIndex,
                                                                  const QSet<int> &wanted)
{
    ClipChildren taken;
    while (root->childCount() > 0) {
        OxmTaskItem *child = takeRow(root->childCount() - 1, rootIndex);
        if (child->itemType() == ItemDefines::ProfileFolder)
            taken.folder = child;
        else if (wanted.contains(clipId(child)))
            taken.kept.prepend(child);
        else
            taken.dropped.prepend(child);
    }
    return taken;
}

// The merged output's profile becomes the profile of each clip; the folder that held it goes.
void OxmTaskItemModel::spreadMergedProfile(OxmTaskItem *root, std::unique_ptr<OxmTaskItem> folder)
{
    root->setTypeMark(root->typeMark() & ~Marks(OxmTaskItem::ClipsMerged));
    for (int row = 0; row < root->childCount(); ++row) {
        if (const OxmTaskItem *first = folder->child(0))
            copyProfileDataFrom(first, root->child(row));
        else
            fillProfileData(root->child(row), true, AskTheTask);
    }
}

// A segment whose clip is still wanted takes the clip's new times and goes back as the last row, its outputs with it.
void OxmTaskItemModel::keepSegment(const QModelIndex &rootIndex, OxmTaskItem *segment,
                                   const QMap<QString, QVariant> &clip, bool merge, const OxmTaskItem *mergedFolder,
                                   int rootMarkBits, bool sessionWorks)
{
    const Marks rootMarks = Marks::fromInt(rootMarkBits);
    const OxmTaskItem *root = getItem(rootIndex);
    if (merge) {
        dropProfile(segment);
    } else {
        if (rootMarks.testFlag(OxmTaskItem::ClipsMerged)) {
            const OxmTaskItem *profileSource = mergedFolder ? mergedFolder->child(0) : root;
            if (profileSource && !profileSource->templateUrl().isEmpty())
                copyProfileDataFrom(profileSource, segment);
            else
                fillProfileData(segment, true, AskTheTask);
        }
        if (sessionWorks)
            segment->setCheckState(Qt::Unchecked);
    }
    segment->itemData()->SetClipInfoFromMap(clip, false);

    if (segment->childCount() > 0) {
        if (merge) {
            // A merged clip has no outputs of its own. The segment is out of the tree: nobody is told.
            segment->setTypeMark(rootMarks & ~Marks(OxmTaskItem::HasOutputProfiles));
            segment->removeChildren(0, segment->childCount());
        } else {
            segment->setTypeMark(rootMarks | OxmTaskItem::HasOutputProfiles);
            for (int row = 0; row < segment->childCount(); ++row) {
                OxmTaskItem *output = segment->child(row);
                output->itemData()->SetClipInfoFromMap(clip, output->itemType() == ItemDefines::OutputProfile);
                if (sessionWorks)
                    output->setCheckState(Qt::Unchecked);
            }
        }
    }
    insertItems(root->childCount(), {segment}, rootIndex);
    emit childrenChanged(indexOf(segment));
}

void OxmTaskItemModel::switchClipMode(OxmTaskItem *root, bool merge, bool sessionWorks)
{
    if (!merge) {
        root->setTypeMark(root->typeMark() & ~Marks(OxmTaskItem::ClipsMerged));
        return;
    }
    root->setTypeMark(root->typeMark() | OxmTaskItem::ClipsMerged);
    fillProfileData(root, true, AskTheTask);
    // A fresh status without a word to anyone: the root has not run as a merged output yet.
    Oxm::TaskItemStatus fresh;
    fresh.m_result = Oxm::InfoRead;
    root->itemData()->status() = fresh;
    if (sessionWorks)
        root->setCheckState(Qt::Unchecked);
}
