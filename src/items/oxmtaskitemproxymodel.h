#pragma once

#include <QHash>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QVariant>

#include <optional>

class OxmTaskItem;
class QTreeView;

// The sorting proxy between the task model and the task list view: top-level tasks and the direct children of disc
// roots sort by the clicked column, the status column by a fixed rank; everything else keeps the model's order.
// It does not sort dynamically, so rows stay put under the scheduler's walk.
class OxmTaskItemProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit OxmTaskItemProxyModel(QObject *parent);
    ~OxmTaskItemProxyModel() override;

    // The view whose header gives the direction of a sort.
    void setView(const QTreeView *view);
    // While set, every comparison answers false: new rows stay where the model put them.
    void setSkipSort(bool skip) { m_skipSort = skip; }
    bool skipSort() const { return m_skipSort; }
    // While set, rows show in the model's order, in either direction of the header.
    void setSortByRow(bool byRow) { m_sortByRow = byRow; }
    bool sortByRow() const { return m_sortByRow; }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // What a row compares by in the sorted column: the cell's value, or for the status column the ranks of the
    // status and of the last result.
    struct SortKey
    {
        QVariant value;
        int rank = 0;
        int resultRank = 0;
    };
    // The keys read during one sort, by task.
    struct SortCache
    {
        QHash<const OxmTaskItem *, SortKey> keys;
        bool unsortableNoted = false;
    };

    SortKey sortKey(const OxmTaskItem *item, const QString &key) const;
    static SortKey readSortKey(const OxmTaskItem *item, const QString &key);
    bool valueLessThan(const QVariant &left, const QVariant &right) const;
    void noteUnsortable() const;
    bool descending() const;
    // The model's order, whichever way the header points.
    bool inShownOrder(const QModelIndex &left, const QModelIndex &right) const;

    QPointer<const QTreeView> m_view;
    bool m_skipSort = false;
    bool m_sortByRow = false;
    mutable std::optional<SortCache> m_sortKeys;
};
