#include "controllers/editcontroller.h"
#include "controllers/viewrows.h"

#include "conversion/convertcontroller.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"
#include "view/oxmtaskitemview.h"

#include <QHash>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace {

// The selection recount waits for the event loop, so that the view has settled after the removal.
constexpr int RecountDelayMs = 10;

bool isProfileFolder(const OxmTaskItem *item)
{
    return item->itemType() == ItemDefines::ProfileFolder;
}

bool holdsOutputProfiles(const OxmTaskItem *item)
{
    return item->typeMark().testFlag(OxmTaskItem::HasOutputProfiles);
}

// Joined items and clips go with their last part.
bool goesWithItsParts(const OxmTaskItem *item)
{
    return item->isJointRootNode() || item->itemType() == ItemDefines::Clip;
}

void addWithDescendants(QSet<OxmTaskItem *> &set, OxmTaskItem *item)
{
    set.insert(item);
    item->forEachDescendant([&](OxmTaskItem *below) {
        set.insert(below);
        return true;
    });
}

bool allChildrenIn(const OxmTaskItem *parent, const QSet<OxmTaskItem *> &set)
{
    for (int row = 0; row < parent->childCount(); ++row) {
        if (!set.contains(parent->child(row)))
            return false;
    }
    return true;
}

// Items grouped by parent, the parents in the order they were first met.
struct ParentGroups
{
    void add(OxmTaskItem *item)
    {
        QList<OxmTaskItem *> &group = byParent[item->parent()];
        if (group.isEmpty())
            parents.append(item->parent());
        group.append(item);
    }

    QList<OxmTaskItem *> parents;
    QHash<OxmTaskItem *, QList<OxmTaskItem *>> byParent;
};

} // namespace

QSet<OxmTaskItem *> EditController::getAllRemovedItem() const
{
    return removalSetOf(itemsOf(sortedSelection()));
}

QSet<OxmTaskItem *> EditController::removalSetOf(const QList<OxmTaskItem *> &selectedItems) const
{
    const OxmTaskItem *root = m_model->rootItem();
    QSet<OxmTaskItem *> removed;
    ParentGroups pending;
    for (OxmTaskItem *item : selectedItems) {
        if (item == root)
            continue;
        const bool alreadyBelowSelected = removed.contains(item);
        addWithDescendants(removed, item);
        if (!alreadyBelowSelected && item->parent() && item->parent() != root)
            pending.add(item);
    }

    QSet<OxmTaskItem *> noted;
    auto join = [&](OxmTaskItem *parent) {
        addWithDescendants(removed, parent);
        noted.insert(parent->parent());
    };
    for (OxmTaskItem *parent : std::as_const(pending.parents)) {
        const QList<OxmTaskItem *> &group = pending.byParent[parent];
        const int count = int(group.size());
        if (parent->childCount() == count) {
            // A profile folder goes with all its profiles, whatever flags it inherited.
            if (isProfileFolder(parent) || (!holdsOutputProfiles(parent) && parent->itemType() != ItemDefines::Title)
                || (holdsOutputProfiles(parent) && goesWithItsParts(parent)))
                join(parent);
        } else if (parent->childCount() == count + 1) {
            // One left behind: a single output profile or a lone profile folder does not stay.
            OxmTaskItem *folder = parent->firstChild(ItemDefines::ProfileFolder);
            if (isProfileFolder(parent) || (folder && !group.contains(folder))) {
                join(parent);
            } else if (!folder && group.first()->itemType() == ItemDefines::OutputProfile
                       && holdsOutputProfiles(parent)) {
                parent->forEachDescendant([&](OxmTaskItem *below) {
                    removed.insert(below);
                    return true;
                });
            }
        }
    }

    // Deepest first, so that a joined item inside a clip is counted as gone when the clip is.
    QList<OxmTaskItem *> parents(noted.cbegin(), noted.cend());
    parents.removeAll(nullptr);
    parents.removeAll(m_model->rootItem());
    std::stable_sort(parents.begin(), parents.end(),
                     [](const OxmTaskItem *a, const OxmTaskItem *b) { return a->depth() > b->depth(); });
    for (OxmTaskItem *parent : std::as_const(parents)) {
        if (!allChildrenIn(parent, removed))
            continue;
        if (goesWithItsParts(parent))
            addWithDescendants(removed, parent);
        else
            OXM_LOG_POINT();
    }
    return removed;
}

bool EditController::selectedItemsCanRemoved(const QList<OxmTaskItem *> &items) const
{
    if (items.isEmpty())
        return false;
    ParentGroups outputs;
    ParentGroups chapters;
    for (OxmTaskItem *item : items) {
        if (!item) {
            OXM_LOG_POINT();
            continue;
        }
        if (item->itemType() == ItemDefines::OutputProfile) {
            if (item->isConverting(false))
                return false;
            outputs.add(item);
            continue;
        }
        if (item->itemType() == ItemDefines::Chapter)
            chapters.add(item);
        const OxmTaskItem *parent = item->parent();
        const OxmTaskItem *tested = parent && (parent->isClipMegerNode() || parent->isJointRootNode()) ? parent : item;
        if (tested->hasConvertingItem(false))
            return false;
    }
    for (OxmTaskItem *parent : std::as_const(outputs.parents)) {
        const QList<OxmTaskItem *> &group = outputs.byParent[parent];
        if (!parent || parent->childCount() != group.size() + 1)
            continue;
        for (int row = 0; row < parent->childCount(); ++row) {
            if (const OxmTaskItem *left = parent->child(row); !group.contains(left)) {
                if (left->isConverting(false))
                    return false;
                break;
            }
        }
    }
    // Without its chapters a title is reset or removed with its profile folder: it must not run.
    for (OxmTaskItem *title : std::as_const(chapters.parents)) {
        if (!title)
            continue;
        int chapterCount = 0;
        for (int row = 0; row < title->childCount(); ++row)
            chapterCount += title->child(row)->itemType() == ItemDefines::Chapter ? 1 : 0;
        if (chapters.byParent[title].size() >= chapterCount && title->hasConvertingItem(false))
            return false;
    }
    return true;
}

void EditController::removeSelected()
{
    const QModelIndexList rows = sortedSelection();
    if (!rows.isEmpty()) {
        // The selection is read once: on a long, scattered selection each reading is the costly part.
        const QList<OxmTaskItem *> selectedItems = itemsOf(rows);
        const QSet<OxmTaskItem *> removed = removalSetOf(selectedItems);
        const QSet<const OxmTaskItem *> selected(selectedItems.cbegin(), selectedItems.cend());

        // The nearest ancestor of the first selected row that stays, and the shown row of the topmost removed row
        // under it on that path: where the current row will be.
        OxmTaskItem *ancestor = selectedItems.first()->parent();
        int shownRow = rows.first().row();
        while (ancestor && ancestor != m_model->rootItem() && removed.contains(ancestor)) {
            shownRow = ViewRows::toView(*m_view, m_model->indexOf(ancestor)).row();
            ancestor = ancestor->parent();
        }

        QList<OxmTaskItem *> keptParents;
        {
            const QSignalBlocker blocker(m_view);
            // Every row goes at once: the selection is let go first, so that it is not recounted per removed row.
            if (QItemSelectionModel *selection = m_view->selectionModel())
                selection->clear();
            keptParents = removeTopmostRuns(removed, selected);
        }
        // The view speaks again before the new current row is set, so that the host hears of it (or of the empty
        // list).
        placeCurrentAfterRemoval(ancestor, shownRow);
        // A joined item that lost parts takes its lyrics and tags from the parts that stay.
        for (OxmTaskItem *parent : keptParents) {
            parent->computeJointLyrics();
            parent->setJointMetadata();
        }
    }
    QTimer::singleShot(RecountDelayMs, ConvertController::instance(), &ConvertController::refreshSelectedItemCount);
}

QList<OxmTaskItem *> EditController::removeTopmostRuns(const QSet<OxmTaskItem *> &removed,
                                                       const QSet<const OxmTaskItem *> &selected)
{
    ParentGroups topmost;
    for (OxmTaskItem *item : removed) {
        if (item->parent() && !removed.contains(item->parent()))
            topmost.add(item);
    }
    QList<OxmTaskItem *> keptParents;
    for (OxmTaskItem *parent : std::as_const(topmost.parents)) {
        QList<OxmTaskItem *> &group = topmost.byParent[parent];
        if (parent != m_model->rootItem()) {
            keptParents.append(parent);
            keepParentSettings(parent, group, removed, selected);
        }
        std::sort(group.begin(), group.end(),
                  [](const OxmTaskItem *a, const OxmTaskItem *b) { return a->childNumber() < b->childNumber(); });
        // Bottom-up, so that the rows of the runs still to come keep their numbers.
        const QModelIndex parentIndex = m_model->indexOf(parent);
        for (qsizetype last = group.size() - 1; last >= 0;) {
            qsizetype first = last;
            while (first > 0 && group[first - 1]->childNumber() == group[first]->childNumber() - 1)
                --first;
            m_model->removeRows(group[first]->childNumber(), int(last - first + 1), parentIndex);
            last = first - 1;
        }
    }
    return keptParents;
}

void EditController::keepParentSettings(OxmTaskItem *parent, const QList<OxmTaskItem *> &leaving,
                                        const QSet<OxmTaskItem *> &removed, const QSet<const OxmTaskItem *> &selected)
{
    // The parent takes over the output profile that was left unselected, or gets a fresh one.
    auto firstUnselected = [&](const OxmTaskItem *under) -> const OxmTaskItem * {
        const QModelIndex shownParent = ViewRows::toView(*m_view, m_model->indexOf(under));
        const QAbstractItemModel *shown = m_view->model();
        for (int row = 0; row < shown->rowCount(shownParent); ++row) {
            const OxmTaskItem *child = m_model->getItem(shown->index(row, 0, shownParent));
            if (!selected.contains(child))
                return child;
        }
        return nullptr;
    };
    const QModelIndex parentIndex = m_model->indexOf(parent);
    if (allChildrenIn(parent, removed)) {
        const OxmTaskItem *kept = firstUnselected(parent);
        if (kept && isProfileFolder(kept))
            kept = firstUnselected(kept);
        m_model->processProfileAndEffectDataTransfer(parentIndex, m_model->indexOf(kept));
        return;
    }
    for (const OxmTaskItem *folder : leaving) {
        if (!isProfileFolder(folder))
            continue;
        const OxmTaskItem *kept = selected.contains(folder) ? nullptr : firstUnselected(folder);
        m_model->processProfileAndEffectDataTransfer(parentIndex, m_model->indexOf(kept));
    }
}

void EditController::placeCurrentAfterRemoval(OxmTaskItem *ancestor, int shownRow)
{
    const bool top = !ancestor || ancestor == m_model->rootItem();
    const QModelIndex shownAncestor = top ? QModelIndex() : ViewRows::toView(*m_view, m_model->indexOf(ancestor));
    const int count = m_view->model()->rowCount(shownAncestor);
    if (count > 0)
        m_view->setCurrentIndex(m_view->model()->index(std::min(shownRow, count - 1), 0, shownAncestor));
    else if (shownAncestor.isValid())
        m_view->setCurrentIndex(shownAncestor);
    else
        m_view->notfifySelection();
}

void EditController::removeItem(OxmTaskItem *item)
{
    if (const QModelIndex index = findIndexByItem(item, {}); index.isValid())
        m_model->removeRows(index.row(), 1, index.parent());
}

void EditController::clear(const QModelIndex &index)
{
    {
        const QSignalBlocker blocker(m_view);
        if (!index.isValid()) {
            m_model->removeRows(0, m_model->rowCount());
            ConvertController::instance()->resetState();
        } else if (const QModelIndex row = m_model->sourceIndex(index); row.isValid()) {
            m_model->removeRows(row.row(), 1, row.parent());
        }
    }
    ConvertController::instance()->refreshSelectedItemCount();
}
