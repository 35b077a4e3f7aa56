#pragma once

#include <QPointer>
#include <QSortFilterProxyModel>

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

    void setView(const QTreeView *view);
    void setSkipSort(bool skip) { m_skipSort = skip; }
    void setSortByRow(bool byRow) { m_sortByRow = byRow; }

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QPointer<const QTreeView> m_view;
    bool m_skipSort = false;
    bool m_sortByRow = false;
};
