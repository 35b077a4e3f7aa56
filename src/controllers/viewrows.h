#pragma once

#include <QItemSelection>
#include <QModelIndex>
#include <QModelIndexList>

class QAbstractItemModel;
class QAbstractItemView;

// Rows of the task model as the task view shows them, through the sorting proxy when there is one: what every
// controller selects after it changed the tree. Defined in controllers/viewrows.cpp.
namespace ViewRows {

// The index as the view's model shows it; the index itself without a proxy, invalid when the proxy lacks it.
QModelIndex toView(const QAbstractItemView &view, const QModelIndex &modelIndex);
// Whole rows of the shown model, every column, adjacent rows under one parent merged into one range.
QItemSelection wholeRows(const QAbstractItemModel &shown, const QModelIndexList &shownRows);

} // namespace ViewRows
