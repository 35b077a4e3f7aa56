/*
 * Offers a fixed number of flat rows whose text comes from a task pointer carried in the index
 * itself. The index method stores the pointer, or null for a row beyond the list, and data reads
 * it back without consulting the list, so an index must not outlive its task.
 */
#include "handler/oxmcomboproxymodel.h"

#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"

namespace {

// What every role but the shown text reads, and the shown text too without a source.
const QString PlaceholderValue = QStringLiteral("qt");

} // namespace

OxmComboModel::OxmComboModel(QObject *parent) : QAbstractProxyModel(parent) {}

OxmComboModel::~OxmComboModel() = default;

QModelIndex OxmComboModel::index(int row, int column, const QModelIndex &) const
{
    OxmTaskItem *item = row >= 0 && row < m_items.size() ? m_items.at(row) : nullptr;
    return createIndex(row, column, item);
}

QModelIndex OxmComboModel::parent(const QModelIndex &) const
{
    return {};
}

int OxmComboModel::rowCount(const QModelIndex &) const
{
    return FixedRowCount;
}

int OxmComboModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant OxmComboModel::data(const QModelIndex &index, int role) const
{
    if (!sourceModel() || !index.isValid() || role != Qt::DisplayRole)
        return PlaceholderValue;
    const auto *item = static_cast<const OxmTaskItem *>(index.internalPointer());
    return item ? QVariant(item->url()) : QVariant();
}

QModelIndex OxmComboModel::mapToSource(const QModelIndex &proxyIndex) const
{
    return proxyIndex;
}

QModelIndex OxmComboModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    // The check only logs: the index is handed back in either case, also without a source, for
    // which the cast gives null.
    if (!qobject_cast<OxmTaskItemModel *>(sourceModel()))
        OXM_LOG_POINT();
    return sourceIndex;
}
