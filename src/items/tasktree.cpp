// The task tree node: construction and destruction, the child list and its walks, the cells of the task row, the
// kind fields and the plain accessors of source and target.

#include "conversion/convertcontroller.h"
#include "conversion/oxmdecodedeterminethread.h"
#include "conversion/tasklogger.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/columnmanager.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"

#include <atomic>

bool OxmTaskItem::m_useAVSlimitless = true;
int OxmTaskItem::m_maxEncodeThreadCount = 1;
int OxmTaskItem::m_maxDecodeThreadCount = 1;
int OxmTaskItem::m_DVDIdct = 1;
bool OxmTaskItem::m_showCmdParam = false;
bool OxmTaskItem::m_needAutoLoadSubtitle = true;
bool OxmTaskItem::m_needCreateIndex = true;
bool OxmTaskItem::m_needNamePrefixByParentItem = false;
QString OxmTaskItem::m_swscaleFlags;

const QString OxmTaskItem::script_OutputWidth = QStringLiteral("OutputWidth=");
const QString OxmTaskItem::script_OutputHeight = QStringLiteral("OutputHeight=");
const QString OxmTaskItem::script_2D_3D_half_swscale = QStringLiteral("VideoStacked=VideoStacked.swscale");
const QString OxmTaskItem::script_3D_lanczosresize = QStringLiteral("VideoStacked = VideoStacked.lanczosresize");
const QString OxmTaskItem::script_return = QStringLiteral("\n");

namespace {

// How long a dying item waits for its decode-check thread before it gives up on it.
constexpr unsigned long DecodeThreadWaitMs = 3000;

// The model whose tree holds the item, which must hear of items entering or leaving below it; null for a loose
// tree. The item's own model does not say: a copy made outside the tree has one.
OxmTaskItemModel *treeModel(const OxmTaskItem *item)
{
    while (item->parent())
        item = item->parent();
    OxmTaskItemModel *model = item->model();
    return model && model->rootItem() == item ? model : nullptr;
}

// Atomic, so that an item made away from the GUI thread still gets a number of its own.
quint64 nextIdentity()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

OxmTaskItem::OxmTaskItem(const QString &url, OxmTaskItemModel *model, OxmTaskItem *parent)
    : QObject(nullptr), m_url(url), m_parentItem(parent), m_model(model), m_data(new OxmTaskItemData),
      m_identity(nextIdentity())
{
    if (m_model) {
        m_targetUrl = m_model->targetUrl();
        m_targetDeviceName = m_model->targetDeviceName();
        m_targetDeviceFamily = m_model->targetDeviceFamily();
        m_model->connectItemSignals(this);
        ConvertController::instance()->connectTpSignals(this);
    }
    m_progressClock.start();
    m_runClock.start();
    m_logger = new TaskLogger(this);
    // Connected once, so that a pending retry can pass to the task that takes the run over.
    m_gpuRetryTimer.setSingleShot(true);
    connect(&m_gpuRetryTimer, &QTimer::timeout, this, &OxmTaskItem::retryForGPUAccelerator);
}

OxmTaskItem::~OxmTaskItem()
{
    // The scheduler hears of the death while the item is still whole, so that it can drop it from its queue and give
    // back a running task's slot; tpFinished would start the next task from inside this destructor.
    if (m_model)
        ConvertController::instance()->forgetItem(this);
    // Also when no engine runs: it stops a pending GPU retry and deletes the run's temporary files.
    killEngineSilently();

    // A running decode check is asked to stop, then stopped by force; either way it has ended before the item goes,
    // and it is destroyed with the item as its Qt child.
    if (auto *thread =
            findChild<OxmDecodeDetermineThread *>(QStringLiteral("DecodeDetermineThread"), Qt::FindDirectChildrenOnly);
        thread && thread->isRunning()) {
        thread->requestQuit();
        if (!thread->wait(DecodeThreadWaitMs)) {
            thread->terminate();
            thread->wait();
            OXM_LOG_POINT();
        }
    }

    delete m_data;
    m_data = nullptr;
    qDeleteAll(m_childItems);
    m_childItems.clear();
}

// --- Virtual queries with the answers of a plain task ---

ItemDefines::ITEM_TYPE OxmTaskItem::itemType() const
{
    return m_itemType;
}

ItemDefines::ITEM_TYPE OxmTaskItem::itemCipType() const
{
    return m_clipType;
}

ItemDefines::ITEM_TYPE OxmTaskItem::itemProfileType() const
{
    return m_profileType;
}

ItemDefines::ITEM_TYPE OxmTaskItem::itemDVDType() const
{
    return m_DVDType;
}

bool OxmTaskItem::isValid() const
{
    return true;
}

QString OxmTaskItem::infoEx(QString &cover, int pageKind)
{
    return OxmTaskItemData::infoEx(this, cover, pageKind);
}

QSize OxmTaskItem::getItemSize() const
{
    return videoSize(nullptr);
}

bool OxmTaskItem::isDVDRootNode() const
{
    return false;
}

bool OxmTaskItem::isAudioCD() const
{
    return false;
}

bool OxmTaskItem::isAudioCUE() const
{
    return false;
}

bool OxmTaskItem::dbInfoRetrieved()
{
    return false;
}

bool OxmTaskItem::isImageNode() const
{
    return false;
}

bool OxmTaskItem::isJointRootNode() const
{
    return m_itemType == ItemDefines::JointVideo || m_itemType == ItemDefines::JointAudio;
}

// --- The tree ---

OxmTaskItem *OxmTaskItem::child(int row) const
{
    return row >= 0 && row < m_childItems.size() ? m_childItems.at(row) : nullptr;
}

int OxmTaskItem::childNumber() const
{
    if (!m_parentItem)
        return 0;
    const QList<OxmTaskItem *> &siblings = m_parentItem->m_childItems;
    if (m_rowHint >= 0 && m_rowHint < siblings.size() && siblings.at(m_rowHint) == this)
        return m_rowHint;
    // The hint is stale: the rows above changed. Renumber every sibling once, so that the next questions are cheap.
    int row = -1;
    for (int i = 0; i < siblings.size(); ++i) {
        siblings.at(i)->m_rowHint = i;
        if (siblings.at(i) == this)
            row = i;
    }
    return row;
}

bool OxmTaskItem::insertChild(int position, OxmTaskItem *item)
{
    if (!item || position < 0 || position > childCount()) {
        OXM_LOG_POINT();
        return false;
    }
    m_childItems.insert(position, item);
    item->m_parentItem = this;
    item->m_rowHint = position;
    if (OxmTaskItemModel *model = treeModel(this))
        model->itemEntered(item);
    m_data->setDataDirty(true);
    return true;
}

bool OxmTaskItem::insertChildren(int position, int count, int, ItemDefines::ITEM_TYPE kind)
{
    if (position < 0 || position > childCount()) {
        OXM_LOG_POINT();
        return false;
    }
    for (int i = 0; i < count; ++i) {
        OxmTaskItem *item = OxmTaskItemAssist::createTaskItem(kind, m_model, this);
        if (!item) {
            OXM_LOG_POINT();
            return false;
        }
        insertChild(position, item);
    }
    m_data->setDataDirty(true);
    return true;
}

bool OxmTaskItem::removeChildren(int position, int count)
{
    if (position < 0 || count < 0 || position + count > childCount()) {
        OXM_LOG_POINT();
        return false;
    }
    OxmTaskItemModel *model = treeModel(this);
    for (int i = 0; i < count; ++i) {
        OxmTaskItem *item = m_childItems.takeAt(position);
        if (model)
            model->itemLeft(item);
        delete item;
    }
    m_data->setDataDirty(true);
    return true;
}

bool OxmTaskItem::takeAt(OxmTaskItem *item)
{
    const qsizetype row = m_childItems.indexOf(item);
    if (row < 0)
        return false;
    m_childItems.removeAt(row);
    if (OxmTaskItemModel *model = treeModel(this))
        model->itemLeft(item);
    return true;
}

void OxmTaskItem::swapChild(int first, int second)
{
    m_childItems.swapItemsAt(first, second);
    m_childItems.at(first)->m_rowHint = first;
    m_childItems.at(second)->m_rowHint = second;
}

QList<OxmTaskItem *> OxmTaskItem::getAllChildren() const
{
    QList<OxmTaskItem *> all;
    forEachDescendant([&all](OxmTaskItem *item) {
        all.append(item);
        return true;
    });
    return all;
}

OxmTaskItem *OxmTaskItem::firstChild(ItemDefines::ITEM_TYPE kind) const
{
    for (OxmTaskItem *item : m_childItems) {
        if (item->itemType() == kind)
            return item;
    }
    return nullptr;
}

OxmTaskItem *OxmTaskItem::ancestor(ItemDefines::ITEM_TYPE kind) const
{
    for (OxmTaskItem *item = m_parentItem; item; item = item->m_parentItem) {
        if (item->itemType() == kind)
            return item;
    }
    return nullptr;
}

OxmTaskItem *OxmTaskItem::dvdRoot() const
{
    for (const OxmTaskItem *item = this; item; item = item->m_parentItem) {
        if (item->itemType() == ItemDefines::Title)
            return item->m_parentItem;
    }
    return nullptr;
}

OxmTaskItem *OxmTaskItem::Convertabledata_root() const
{
    if (!isConvertable())
        return nullptr;
    if (itemType() != ItemDefines::OutputProfile)
        return const_cast<OxmTaskItem *>(this);
    if (m_parentItem && m_parentItem->itemType() == ItemDefines::ProfileFolder)
        return m_parentItem->m_parentItem;
    return m_parentItem;
}

int OxmTaskItem::depth() const
{
    int levels = 0;
    for (const OxmTaskItem *up = m_parentItem; up; up = up->m_parentItem)
        ++levels;
    return levels;
}

bool OxmTaskItem::isAncestorOf(const OxmTaskItem *other) const
{
    if (!other || other == this)
        return false;
    for (const OxmTaskItem *item = other->m_parentItem; item; item = item->m_parentItem) {
        if (item == this)
            return true;
    }
    return false;
}

bool OxmTaskItem::isRelationalWith(const OxmTaskItem *other) const
{
    return other && other != this && (isAncestorOf(other) || other->isAncestorOf(this));
}

void OxmTaskItem::setModel(OxmTaskItemModel *model)
{
    m_model = model;
}

QModelIndex OxmTaskItem::modelIndex(int column, const QModelIndex &parent) const
{
    if (!m_model || !m_model->contains(this) || m_model->getItem(parent) != m_parentItem)
        return {};
    return m_model->indexOf(this, column);
}

QModelIndex OxmTaskItem::modelIndex(int column) const
{
    return m_model ? m_model->indexOf(this, column) : QModelIndex();
}

// --- Cells of the task row ---

int OxmTaskItem::columnCount() const
{
    const ColumnManager *columns = m_model ? ColumnManager::instance(m_model) : nullptr;
    return columns ? columns->columnCount() : 0;
}

QVariant OxmTaskItem::data(int column) const
{
    if (!m_model)
        return {};
    return data(ColumnManager::instance(m_model)->columnKey(column));
}

bool OxmTaskItem::setData(int column, const QVariant &value)
{
    if (column < 0 || column >= columnCount()) {
        OXM_LOG_POINT();
        return false;
    }
    const QString key = ColumnManager::instance(m_model)->columnKey(column);
    if (key == ColumnKey::Name) {
        if (!value.toString().trimmed().isEmpty())
            m_data->setName(value.toString());
    } else if (key == ColumnKey::Status) {
        if (value.typeId() == QMetaType::QString)
            m_data->status().m_text = value.toString();
        else
            setStatus(QVariant(value.toInt()), Oxm::StatusStatusRole);
    } else if (key != ColumnKey::LeftTime) {
        return false;
    }
    m_data->setDataDirty(true);
    return true;
}

bool OxmTaskItem::insertColumns(int position, int columns)
{
    if (position < 0 || position >= columnCount()) {
        OXM_LOG_POINT();
        return false;
    }
    // Nothing reads the values; a position beyond the list pads it rather than writing out of bounds.
    if (position > m_columnValues.size())
        m_columnValues.resize(position);
    m_columnValues.insert(position, qMax(columns, 0), QVariant());
    for (OxmTaskItem *item : std::as_const(m_childItems))
        item->insertColumns(position, columns);
    m_data->setDataDirty(true);
    return true;
}

bool OxmTaskItem::removeColumns(int position, int columns)
{
    if (position < 0 || position + columns > m_columnValues.size()) {
        OXM_LOG_POINT();
        return false;
    }
    if (columns > 0)
        m_columnValues.remove(position, columns);
    for (OxmTaskItem *item : std::as_const(m_childItems))
        item->removeColumns(position, columns);
    m_data->setDataDirty(true);
    return true;
}

// --- Kinds, flags, source and target ---

bool OxmTaskItem::isClipMegerNode() const
{
    return itemType() == ItemDefines::Clip && m_typeMark.testFlag(ClipsMerged);
}

QString OxmTaskItem::templateUrl() const
{
    return m_data->profile().url();
}

QString OxmTaskItem::templateGroupUrl() const
{
    return m_data->profile().group();
}
