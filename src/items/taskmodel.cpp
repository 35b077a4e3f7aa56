// The task model's indexes, cells, header, flags, drops and notifications.

#include "itemdata/oxmtaskitemdata.h"
#include "items/columnmanager.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"

#include <QColor>
#include <QCoreApplication>
#include <QDataStream>
#include <QMimeData>
#include <QSize>

#include <utility>

namespace {

// The MIME type of a dropped list of texts, one new task each.
const QString TextListMimeType = QStringLiteral("application/vnd.text.list");

// The header's size hints, width by height.
struct HeaderSize
{
    QLatin1StringView key;
    QSize size;
};

// Each entry of the table below shares this height, so the header stays level when a column's
// width is changed.
constexpr int HeaderHeight = 22;

// headerSizeHint() searches this by key. A column without an entry gets no hint, except the effect
// column, which is measured from its icon.
const HeaderSize headerSizes[] = {
    {ColumnKey::Checkbox, {24, HeaderHeight}},     {ColumnKey::Name, {150, HeaderHeight}},
    {ColumnKey::Format, {50, HeaderHeight}},       {ColumnKey::Duration, {70, HeaderHeight}},
    {ColumnKey::Target, {130, HeaderHeight}},      {ColumnKey::OutSize, {70, HeaderHeight}},
    {ColumnKey::Status, {60, HeaderHeight}},       {ColumnKey::LeftTime, {70, HeaderHeight}},
    {ColumnKey::ChapterCount, {60, HeaderHeight}},
};

// The "effect" header is as wide as its picture, at least this wide.
constexpr int EffectHeaderMinWidth = 32;
// Stands in when the effect icon is null and there is nothing to measure.
constexpr QSize EffectHeaderFallback{32, 16};

// The name cell of these kinds is never edited in place.
bool hasFixedName(ItemDefines::ITEM_TYPE kind)
{
    // Kinds not listed are not editable yet: flags() also asks whether the task is convertable and
    // whether it, or one below it, is converting.
    switch (kind) {
    case ItemDefines::Clip:
    case ItemDefines::Segment:
    case ItemDefines::OutputProfile:
    case ItemDefines::VideoComponent:
    case ItemDefines::AudioComponent:
        return true;
    default:
        return false;
    }
}

// Foreground of a task that reports itself invalid.
constexpr int InvalidItemAlpha = 90;

} // namespace

OxmTaskItemModel::OxmTaskItemModel(QObject *parent) : QAbstractItemModel(parent)
{
    // Made last: the root reads the model's target values and connects to the model.
    m_rootItem = new OxmTaskItem(QString(), this, nullptr);
}

OxmTaskItemModel::~OxmTaskItemModel()
{
    // Emptied before the root is deleted, so contains() denies every item while the tree is being
    // torn down.
    m_items.clear();
    delete m_rootItem;
}

// --- Indexes and items ---

QModelIndex OxmTaskItemModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return {};
    // An invalid parent resolves to the root, so top-level rows are the root's children. The
    // item's address travels in the index, and getItem() reads it back from there.
    OxmTaskItem *item = getItem(parent)->child(row);
    return item && column >= 0 ? createIndex(row, column, item) : QModelIndex();
}

QModelIndex OxmTaskItemModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    // The root has no index of its own: an item directly below it reports an invalid parent, which
    // is how Qt marks the top level. Other parents are given in column 0, the column that index()
    // accepts as a parent.
    OxmTaskItem *parentItem = getItem(index)->parent();
    if (!parentItem || parentItem == m_rootItem)
        return {};
    return createIndex(parentItem->childNumber(), 0, parentItem);
}

int OxmTaskItemModel::rowCount(const QModelIndex &parent) const
{
    // Only the first column has children, as index() answers.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return getItem(parent)->childCount();
}

int OxmTaskItemModel::columnCount(const QModelIndex &) const
{
    // The parent is ignored, because one column table serves every level of the tree.
    return ColumnManager::instance(this)->columnCount();
}

// Turns an index of this model or of a proxy over it into its task. An invalid or foreign index
// gives the root, not null, so a caller that must not touch the root has to compare with it, as
// getItems() does.
OxmTaskItem *OxmTaskItemModel::getItem(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_rootItem;
    // Mapped before the cast below: the internal pointer of a proxy's index belongs to the proxy
    // and does not point to a task.
    const QModelIndex source = sourceIndex(index);
    if (!source.isValid() || !source.internalPointer()) {
        OXM_LOG_POINT();
        return m_rootItem;
    }
    return static_cast<OxmTaskItem *>(source.internalPointer());
}

QList<OxmTaskItem *> OxmTaskItemModel::getItems(const QModelIndexList &indexes) const
{
    QList<OxmTaskItem *> items;
    items.reserve(indexes.size());
    for (const QModelIndex &index : indexes) {
        // The root stands for an index that led to no task, so it is left out. Duplicates stay: a
        // row selected across three columns puts its task in the list three times.
        if (OxmTaskItem *item = getItem(index); item != m_rootItem)
            items.append(item);
    }
    return items;
}

QModelIndex OxmTaskItemModel::sourceIndex(const QModelIndex &index) const
{
    // An invalid index passes through unlogged, since it is the normal way to name the top level.
    if (!index.isValid() || index.model() == this)
        return index;
    if (m_proxyModel && index.model() == m_proxyModel)
        return m_proxyModel->mapToSource(index);
    // Some other proxy is unwrapped by one layer only. If it sits on a second proxy, the mapped
    // index still belongs to that one, fails the model check and ends as an invalid index with a
    // log entry.
    if (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(index.model())) {
        const QModelIndex source = proxy->mapToSource(index);
        if (source.model() == this)
            return source;
    }
    OXM_LOG_POINT();
    return {};
}

QModelIndex OxmTaskItemModel::findMediaItem(OxmTaskItem *item, const QModelIndex &parent) const
{
    // The order matters: contains() compares the address alone, so a pointer to a task that has
    // already left the tree is turned away before parent() would read through it.
    if (!contains(item) || item->parent() != getItem(parent))
        return {};
    return indexOf(item);
}

bool OxmTaskItemModel::contains(const OxmTaskItem *item) const
{
    // Does not read through the pointer, so it may be asked about a task that may be gone. The
    // answer holds as long as itemEntered() and itemLeft() are called for whatever joins or leaves
    // the tree.
    return item && m_items.contains(item);
}

QModelIndex OxmTaskItemModel::indexOf(const OxmTaskItem *item, int column) const
{
    if (!contains(item) || column < 0)
        return {};
    // The row is looked up at the time of the call, so the index is good until rows are next
    // inserted, removed or moved.
    return createIndex(item->childNumber(), column, const_cast<OxmTaskItem *>(item));
}

void OxmTaskItemModel::itemEntered(OxmTaskItem *item)
{
    // A task can arrive with children already below it, as a clip segment does when it is put back
    // with its outputs. Without registering them too, indexOf() would give no index for those
    // children.
    m_items.insert(item);
    item->forEachDescendant([this](OxmTaskItem *below) {
        m_items.insert(below);
        return true;
    });
}

void OxmTaskItemModel::itemLeft(OxmTaskItem *item)
{
    // Must run while the task is alive and still holds its children, because they are found by
    // walking down from it.
    m_items.remove(item);
    item->forEachDescendant([this](OxmTaskItem *below) {
        m_items.remove(below);
        return true;
    });
}

// --- Cells, header and flags ---

QVariant OxmTaskItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    OxmTaskItem *item = getItem(index);
    // Cells are chosen by key, not by number, because the column table decides which column stands
    // where.
    const QString key = ColumnManager::instance(this)->columnKey(index.column());

    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // These two columns carry no text. The check box is answered under CheckStateRole, the
        // effect picture under DecorationRole.
        if (key == ColumnKey::Checkbox || key == ColumnKey::Effect)
            return {};
        if (key == ColumnKey::Target)
            return item->isConvertable() ? QVariant(item->profileName()) : QVariant();
        // A joint video shows how many children it has now, in place of a stored chapter count.
        if (key == ColumnKey::ChapterCount && item->itemType() == ItemDefines::JointVideo)
            return item->childCount();
        return item->data(index.column());
    case Qt::DecorationRole:
        return decoration(item, key);
    case Qt::ToolTipRole:
        return item->toolTip(index.column());
    case Qt::TextAlignmentRole:
        if (const OxTaskColumn *column = ColumnManager::instance(this)->columnData(key))
            return column->alignment;
        return {};
    case Qt::ForegroundRole:
        return item->isValid() ? QColor(Qt::black) : QColor(0, 0, 0, InvalidItemAlpha);
    case Qt::CheckStateRole:
        // An empty value, unlike Unchecked, makes Qt's delegates draw no box at all, which is what
        // a row that cannot be converted needs.
        if (key == ColumnKey::Checkbox && m_showCheckBoxes && item->isConvertable())
            return item->checkState();
        return {};
    case Oxm::StatusRole: {
        // A copy, so that Hidden reaches the view alone and the status in the task's store stays
        // as it was.
        Oxm::TaskItemStatus status = item->itemData()->status();
        if (!item->isConvertable())
            status.m_status = Oxm::Hidden;
        return QVariant(status);
    }
    case Oxm::LastVisibleColumnRole:
        return ColumnManager::instance(this)->isLastColumn(index.column());
    default:
        return {};
    }
}

bool OxmTaskItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    bool accepted = false;
    // A tooltip value is written to the same cell by the same call as an edit.
    if (role == Qt::EditRole || role == Qt::ToolTipRole) {
        accepted = getItem(index)->setData(index.column(), value);
    } else if (role == Qt::CheckStateRole) {
        getItem(index)->setCheckState(value.toInt());
        accepted = true;
    }
    // With an invalid index the value went to the root, which has no cell to announce. The signal
    // goes through emitDataChanged() so that a row fill in progress can hold it back.
    if (accepted && index.isValid())
        emitDataChanged(index, index);
    return accepted;
}

QVariant OxmTaskItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        OXM_LOG_POINT();
        return {};
    }
    const ColumnManager *columns = ColumnManager::instance(this);
    const QString key = columns->columnKey(section);
    if (key.isEmpty())
        return {};

    switch (role) {
    case Qt::DisplayRole:
        return key == ColumnKey::Effect ? QVariant() : QVariant(OxTaskColumn::name(key));
    case Qt::DecorationRole:
        return key == ColumnKey::Effect ? QVariant(taskIcon(EffectHeaderIcon)) : QVariant();
    case Qt::ToolTipRole:
        // Translated on each request, so the text follows the translator installed at that moment.
        if (const OxTaskColumn *column = columns->columnData(key))
            return QCoreApplication::translate("OxmTaskItemModel", column->toolTip);
        return {};
    case Qt::TextAlignmentRole:
        // Headings are left-aligned whatever the column's own alignment, which data() applies to
        // the cells.
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::SizeHintRole:
        return headerSizeHint(key);
    case Oxm::DefaultVisibleRole:
        if (const OxTaskColumn *column = columns->columnData(key))
            return column->visible;
        return {};
    default:
        return {};
    }
}

QVariant OxmTaskItemModel::headerSizeHint(const QString &key) const
{
    for (const HeaderSize &entry : headerSizes) {
        if (entry.key == key)
            return entry.size;
    }
    if (key != ColumnKey::Effect)
        return {};
    const QIcon &icon = taskIcon(EffectOnIcon);
    if (icon.isNull())
        return EffectHeaderFallback;
    const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
    if (sizes.isEmpty()) {
        OXM_LOG_POINT();
        return {};
    }
    // Only the width has a lower limit: a picture of 24 by 20 gives 32 by 20, while one of 48 by
    // 20 keeps its size.
    return QSize(qMax(sizes.first().width(), EffectHeaderMinWidth), sizes.first().height());
}

bool OxmTaskItemModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::EditRole)
        return false;
    // Header values are kept in the root item, with the section as the column, so the root serves
    // as the header's row.
    const bool accepted = m_rootItem->setData(section, value);
    if (accepted)
        emit headerDataChanged(orientation, section, section);
    return accepted;
}

Qt::ItemFlags OxmTaskItemModel::flags(const QModelIndex &index) const
{
    // The empty area of a view has no index, and this lets a drop land there.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    constexpr Qt::ItemFlags movable =
        Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    const QString key = ColumnManager::instance(this)->columnKey(index.column());
    if (key == ColumnKey::Checkbox)
        return movable | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate;
    if (key != ColumnKey::Name)
        return movable;
    const OxmTaskItem *item = getItem(index);
    // A name stays locked while the task or one below it is converting, and for tasks that cannot
    // be converted.
    const bool editable = !hasFixedName(item->itemType()) && item->isConvertable() && !item->isConverting(true)
                          && !item->hasConvertingItem(true);
    return editable ? movable | Qt::ItemIsEditable : movable;
}

// --- Columns ---

bool OxmTaskItemModel::insertColumns(int position, int columns, const QModelIndex &)
{
    // The column table decides the columns; the row values below follow it without any column appearing.
    return m_rootItem->insertColumns(position, columns);
}

bool OxmTaskItemModel::removeColumns(int position, int columns, const QModelIndex &)
{
    const bool removed = m_rootItem->removeColumns(position, columns);
    // Once the last column is gone, no cell is left to show a row, so the top-level rows are
    // removed as well.
    if (m_rootItem->columnCount() == 0 && rowCount() > 0)
        removeRows(0, rowCount());
    return removed;
}

void OxmTaskItemModel::initColumns(bool withGroups, const QStringList &keys)
{
    ColumnManager::instance(this)->initColumns(withGroups, keys);
    // Runs after the columns are built, because it writes to a section and announces that section
    // to the views.
    setHeaderData(1, Qt::Horizontal, 2, Qt::EditRole);
}

bool OxmTaskItemModel::addColumn(const OxTaskColumn *column)
{
    return ColumnManager::instance(this)->addColumn(column);
}

// --- Drag and drop of text lists ---

Qt::DropActions OxmTaskItemModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

bool OxmTaskItemModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                    const QModelIndex &parent)
{
    // Reported as handled although nothing is inserted, as Qt expects for an ignored drop.
    if (action == Qt::IgnoreAction)
        return true;
    if (!data || !data->hasFormat(TextListMimeType) || column != 0)
        return false;
    // Rows go in at the top level. A row of -1 means no gap was named: the parent's row is taken,
    // or the end of the list without a parent. The bound then keeps it insertable: 9 with 4 rows
    // becomes 4.
    int first = row;
    if (first == -1)
        first = parent.isValid() ? parent.row() : rowCount();
    first = qBound(0, first, rowCount());

    QByteArray encoded = data->data(TextListMimeType);
    QDataStream stream(&encoded, QIODevice::ReadOnly);
    QStringList texts;
    while (!stream.atEnd()) {
        QString text;
        stream >> text;
        // A damaged text ends the reading, but the texts read before it are still inserted.
        if (stream.status() != QDataStream::Ok)
            break;
        texts.append(text);
    }
    if (texts.isEmpty())
        return true;
    if (!insertRows(first, int(texts.size())))
        return false;
    // The rows exist by now and are filled in order: three texts dropped at row 2 go to rows 2, 3
    // and 4.
    for (int i = 0; i < texts.size(); ++i)
        setData(index(first + i, 0), texts.at(i), Qt::EditRole);
    return true;
}

// --- Notifications to views ---

void OxmTaskItemModel::emitDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    const QModelIndex first = topLeft.model() == this ? topLeft : sourceIndex(topLeft);
    const QModelIndex last = bottomRight.model() == this ? bottomRight : sourceIndex(bottomRight);
    // Both corners must lie in the task being filled; a range reaching into another row goes out
    // at once. holdsChangeOf() comes last because it also records the change.
    if (m_filledItem && first.internalPointer() == m_filledItem && last.internalPointer() == m_filledItem
        && holdsChangeOf(m_filledItem))
        return;
    // A view must never hear of a cell that does not exist.
    if (first.isValid() && last.isValid() && first.parent() == last.parent())
        emit dataChanged(first, last);
}

void OxmTaskItemModel::emitDataChanged(const QModelIndex &index)
{
    emitDataChanged(index, index);
}

// Opens a fill of one row: until endRowFill(), changes within it are noted, not sent, and then go
// out as one signal. Only one task is tracked, so fills must not be nested: a second call replaces
// the first and clears its noted change.
void OxmTaskItemModel::beginRowFill(const OxmTaskItem *item)
{
    m_filledItem = item;
    m_filledItemChanged = false;
}

void OxmTaskItemModel::endRowFill()
{
    // Cleared before the signal below, since emitDataChanged() would otherwise hold that one back
    // too. The contains() check covers a task that left the tree during the fill.
    const OxmTaskItem *item = std::exchange(m_filledItem, nullptr);
    if (!item || !m_filledItemChanged || !contains(item))
        return;
    const QModelIndex first = indexOf(item);
    // Covers the whole row, as the cells that changed were not recorded: with nine columns it runs
    // from column 0 to 8.
    emitDataChanged(first, first.siblingAtColumn(columnCount(first.parent()) - 1));
}

// Not a plain question: true means the change has been noted for endRowFill(), and the caller must
// then send no signal of its own.
bool OxmTaskItemModel::holdsChangeOf(const OxmTaskItem *item)
{
    if (!item || item != m_filledItem)
        return false;
    m_filledItemChanged = true;
    return true;
}

void OxmTaskItemModel::updateColumn(const QString &key, const QModelIndex &index)
{
    const QModelIndex source = sourceIndex(index);
    const int column = ColumnManager::instance(this)->keyColumn(key);
    // A column that is not in the table has no cell to refresh, so callers need not check whether
    // it is shown.
    if (!source.isValid() || column < 0)
        return;
    emitDataChanged(this->index(source.row(), column, source.parent()));
}

void OxmTaskItemModel::emitChildrenChanged(const QModelIndex &index)
{
    // The view follows only indexes of this model; one of its proxy would change nothing.
    emit childrenChanged(sourceIndex(index));
}

void OxmTaskItemModel::setExpanded(QModelIndex index)
{
    // Passed on exactly as given, without the mapping to this model that emitChildrenChanged()
    // does.
    emit expandTheIndex(index);
}

void OxmTaskItemModel::emitImportMessage(int minor, const QString &msg)
{
    emit importMessage(0, minor, msg);
}

void OxmTaskItemModel::connectItemSignals(OxmTaskItem *item)
{
    // Each signal is relayed by one of the model's own, so a view connects to the model and not to
    // every task. Call this once per task: Qt keeps repeated connections, and each signal would
    // then arrive twice.
    connect(item, &OxmTaskItem::chapterShown, this, &OxmTaskItemModel::expandTheIndex);
    connect(item, &OxmTaskItem::effectChanged, this, &OxmTaskItemModel::effectChanged);
    connect(item, &OxmTaskItem::isDeviceConnected, this, &OxmTaskItemModel::isDeviceConnected);
}

QString OxmTaskItemModel::getTargetDeviceFamily() const
{
    return QString::number(m_targetDeviceFamily);
}
