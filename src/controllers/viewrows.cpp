#include "controllers/viewrows.h"

#include "items/writelog.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>

#include <algorithm>
#include <map>

namespace ViewRows {

QModelIndex toView(const QAbstractItemView &view, const QModelIndex &modelIndex)
{
    if (!modelIndex.isValid() || view.model() == modelIndex.model())
        return modelIndex;
    if (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(view.model());
        proxy && proxy->sourceModel() == modelIndex.model())
        return proxy->mapFromSource(modelIndex);
    OXM_LOG_POINT();
    return {};
}

QItemSelection wholeRows(const QAbstractItemModel &shown, const QModelIndexList &shownRows)
{
    // Rows of one block of the task model are scattered in a sorted proxy: the rows of each parent are sorted, then
    // merged into as few ranges as they allow.
    std::map<QModelIndex, QList<int>> rowsByParent;
    for (const QModelIndex &row : shownRows) {
        if (row.isValid() && row.model() == &shown)
            rowsByParent[row.parent()].append(row.row());
    }
    QItemSelection selection;
    for (auto &[parent, numbers] : rowsByParent) {
        std::sort(numbers.begin(), numbers.end());
        const int lastColumn = shown.columnCount(parent) - 1;
        for (qsizetype first = 0; first < numbers.size();) {
            qsizetype last = first;
            while (last + 1 < numbers.size() && numbers[last + 1] <= numbers[last] + 1)
                ++last;
            selection.append(QItemSelectionRange(shown.index(numbers[first], 0, parent),
                                                 shown.index(numbers[last], lastColumn, parent)));
            first = last + 1;
        }
    }
    return selection;
}

} // namespace ViewRows
