// The sorting proxy's comparison: which rows sort at all, the status ranks and the order of column values.

#include "items/oxmtaskitemproxymodel.h"

#include "items/columnmanager.h"
#include "items/oxmglobal.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"

#include <QHeaderView>
#include <QTreeView>

#include <array>
#include <utility>

namespace {

// The rank of a status, or of a last result among idle tasks: paused and "information read" first, idle and no
// result last. A value outside the table ranks before all others.
struct Rank
{
    int value;
    int rank;
};
constexpr std::array<Rank, 8> statusRanks{{
    {Oxm::Paused, 10},       // result: information read
    {Oxm::Hidden, 11},       // result: disc information read
    {Oxm::Done, 12},         // no status has this value
    {Oxm::Waiting, 13},      // result: aborted
    {Oxm::Working, 14},      // result: failed to read information
    {Oxm::Transferring, 15}, // result: failed to read disc information
    {Oxm::Pending, 16},      // result: failed
    {Oxm::Idle, 17},         // result: none
}};
constexpr int UnrankedValue = 0;

constexpr int rankOf(int value)
{
    for (const Rank &entry : statusRanks)
        if (entry.value == value)
            return entry.rank;
    return UnrankedValue;
}
static_assert(int(Oxm::InfoRead) == int(Oxm::Paused) && int(Oxm::Failed) == int(Oxm::Pending)
                  && int(Oxm::NoResult) == int(Oxm::Idle),
              "statuses and results share the rank table by value");

// The roots whose direct children sort with the top-level tasks.
bool sortsItsChildren(ItemDefines::ITEM_TYPE kind)
{
    return ItemDefines::isDvdRoot(kind) || kind == ItemDefines::AudioCdRoot || kind == ItemDefines::CueSheetRoot;
}

// The number that a text begins with, or nothing when it begins with no digit.
QVariant leadingNumber(const QString &text)
{
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits).isDigit())
        ++digits;
    bool ok = false;
    const qlonglong number = text.left(digits).toLongLong(&ok);
    return ok ? QVariant(number) : QVariant();
}

} // namespace

OxmTaskItemProxyModel::OxmTaskItemProxyModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
    // Rows move only when the user sorts: never under an insertion, an edit or the scheduler's walk.
    setDynamicSortFilter(false);
}

OxmTaskItemProxyModel::~OxmTaskItemProxyModel() = default;

void OxmTaskItemProxyModel::setView(const QTreeView *view)
{
    m_view = view;
}

void OxmTaskItemProxyModel::sort(int column, Qt::SortOrder order)
{
    // Each row's key is read once per sort, not once per comparison.
    m_sortKeys.emplace(SortCache{});
    QSortFilterProxyModel::sort(column, order);
    m_sortKeys.reset();
}

OxmTaskItemProxyModel::SortKey OxmTaskItemProxyModel::sortKey(const OxmTaskItem *item, const QString &key) const
{
    if (!m_sortKeys)
        return readSortKey(item, key);
    if (const auto known = m_sortKeys->keys.constFind(item); known != m_sortKeys->keys.cend())
        return *known;
    return *m_sortKeys->keys.insert(item, readSortKey(item, key));
}

OxmTaskItemProxyModel::SortKey OxmTaskItemProxyModel::readSortKey(const OxmTaskItem *item, const QString &key)
{
    if (key == ColumnKey::Status)
        return {QVariant(), rankOf(item->data_rude(key).toInt()), rankOf(item->status(Oxm::StatusResultRole).toInt())};
    // A year is stored as a date or as free text; it sorts by the year its text begins with.
    if (key == ColumnKey::Year)
        return {leadingNumber(item->data(key).toString()), 0, 0};
    return {item->data_rude(key), 0, 0};
}

bool OxmTaskItemProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (m_skipSort || left.column() < 0)
        return false;
    // Rows that were just moved show in the model's order, whichever way the header points.
    if (m_sortByRow)
        return descending() ? left.row() > right.row() : left.row() < right.row();

    const QModelIndex leftParent = left.parent();
    if (leftParent != right.parent())
        return inShownOrder(left, right);
    const auto *tasks = qobject_cast<const OxmTaskItemModel *>(sourceModel());
    if (!tasks)
        return false;
    if (leftParent.isValid() && !sortsItsChildren(tasks->getItem(leftParent)->itemType()))
        return inShownOrder(left, right);

    const OxmTaskItem *leftItem = tasks->getItem(left);
    const OxmTaskItem *rightItem = tasks->getItem(right);
    if (!leftItem || !rightItem)
        return false;
    const QString key = ColumnManager::instance(tasks)->columnKey(left.column());
    const SortKey leftKey = sortKey(leftItem, key);
    const SortKey rightKey = sortKey(rightItem, key);
    if (key == ColumnKey::Status) {
        if (leftKey.rank != rightKey.rank)
            return leftKey.rank < rightKey.rank;
        return leftKey.resultRank < rightKey.resultRank;
    }
    return valueLessThan(leftKey.value, rightKey.value);
}

bool OxmTaskItemProxyModel::valueLessThan(const QVariant &left, const QVariant &right) const
{
    // A blank cell sorts before every filled one.
    if (!left.isValid() || !right.isValid())
        return !left.isValid() && right.isValid();
    switch (left.typeId()) {
    case QMetaType::Int:
        return left.toInt() < right.toInt();
    case QMetaType::LongLong:
        return left.toLongLong() < right.toLongLong();
    case QMetaType::Double:
        // False either way when one is not a number.
        return left.toDouble() < right.toDouble();
    case QMetaType::QString:
        return QString::localeAwareCompare(left.toString(), right.toString()) < 0;
    case QMetaType::QIcon:
    case QMetaType::QImage:
        return false;
    default:
        noteUnsortable();
        return false;
    }
}

void OxmTaskItemProxyModel::noteUnsortable() const
{
    // Within one sort the column's type is logged once: every comparison would tell the same.
    if (m_sortKeys) {
        if (m_sortKeys->unsortableNoted)
            return;
        m_sortKeys->unsortableNoted = true;
    }
    OXM_LOG_POINT();
}

bool OxmTaskItemProxyModel::descending() const
{
    return m_view && m_view->header()->sortIndicatorOrder() == Qt::DescendingOrder;
}

bool OxmTaskItemProxyModel::inShownOrder(const QModelIndex &left, const QModelIndex &right) const
{
    // The base reverses the answer for a descending sort; answering against the header's direction keeps the model's
    // order either way.
    if (!m_view) {
        OXM_LOG_POINT();
        return true;
    }
    return descending() ? left.row() > right.row() : left.row() < right.row();
}
