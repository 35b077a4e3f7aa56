// The scheduler's state and wiring: its creation with the device transfer worker, its binding to the model and view,
// the run signals of every task, and the small settings.

#include "conversion/convertcontroller.h"

#include "conversion/oxmdesterrordialog.h"
#include "conversion/todevicemanger.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"

#include <QAbstractItemView>
#include <QTimer>

namespace {

// The selection is recounted this long after the first run event that may change it.
constexpr int SelectionRecountDelayMs = 10;

} // namespace

ConvertController *ConvertController::instance()
{
    // On the heap and never destroyed: the device worker it started may still run when statics go.
    static ConvertController *const controller = new ConvertController;
    return controller;
}

ConvertController::ConvertController() : QObject(nullptr), m_selectionRecount(new QTimer(this))
{
    m_selectionRecount->setSingleShot(true);
    m_selectionRecount->setInterval(SelectionRecountDelayMs);
    connect(m_selectionRecount, &QTimer::timeout, this, &ConvertController::refreshSelectedItemCount);

    ToDeviceManger *worker = ToDeviceManger::instance();
    // The worker posts its reports to this thread; each arrives after the event loop has run.
    connect(worker, &ToDeviceManger::transferFinished, this, &ConvertController::on_transferFinished);
    worker->start(QThread::InheritPriority);
}

ConvertController::~ConvertController()
{
    ToDeviceManger::instance()->requestStop();
    delete m_destErrorDialog.data();
}

void ConvertController::init(OxmTaskItemModel *model, QAbstractItemView *view)
{
    // The error dialog lists the tasks of one model.
    if (m_destErrorDialog && model != m_model.data()) {
        m_destErrorDialog->deleteLater();
        m_destErrorDialog = nullptr;
    }
    m_model = model;
    m_view = view;
    connect(this, qOverload<OxmTaskItem *>(&ConvertController::tpFinished), this, &ConvertController::slotTpFinished,
            Qt::UniqueConnection);
}

void ConvertController::connectTpSignals(OxmTaskItem *item)
{
    connect(item, &OxmTaskItem::beforeTpStart, this, &ConvertController::on_beforeTpStart);
    connect(item, &OxmTaskItem::tpStarted, this, &ConvertController::on_tpStarted);
    connect(item, &OxmTaskItem::tpFinished, this, &ConvertController::on_tpFinished);
    connect(item, &OxmTaskItem::tpPaused, this, &ConvertController::on_tpPaused);
    connect(item, &OxmTaskItem::tpResumed, this, &ConvertController::on_tpResumed);
    connect(item, &OxmTaskItem::tpInfoChanged, this, &ConvertController::on_tpInfoChanged);
    connect(item, &OxmTaskItem::abortWaiting, this, &ConvertController::on_abortWaitingItem);
    connect(item, &OxmTaskItem::statusChanged, this, &ConvertController::on_statusChanged);
    connect(item, &OxmTaskItem::tpDecodeDetermineAbort, this, &ConvertController::slottpDecodeDetermineAbort);
    connect(item, &OxmTaskItem::statusTextReady, this, &ConvertController::statusTextReady);
    // The host edits the item's own list: the chain must stay a chain of direct calls.
    connect(item, &OxmTaskItem::paramsVerification, this, &ConvertController::tpParamsVerification,
            Qt::DirectConnection);
    connect(item, &OxmTaskItem::tpGPUAcceleratorFailed, this, &ConvertController::tpGPUAcclectorFailed);
    connect(item, &OxmTaskItem::tpItemStarted, this, &ConvertController::on_tpItemStarted);
}

OxmTaskItemProxyModel *ConvertController::proxyModel() const
{
    return m_view ? qobject_cast<OxmTaskItemProxyModel *>(m_view->model()) : nullptr;
}

void ConvertController::resetState()
{
    m_runningTpCount = 0;
    m_startingTpCount = 0;
    m_pausedTpCount = 0;
    m_startingItems.clear();
    m_runningItems.clear();
    m_pausedItems.clear();
    clearSessionRecords();
}

void ConvertController::slotUpdateMaxTpCount(int maxWorkingTpCount)
{
    const int oldLimit = std::exchange(m_maxWorkingTpCount, maxWorkingTpCount);
    // A lower limit stops nothing: it holds back later starts.
    if (maxWorkingTpCount > oldLimit && m_model && m_model->rowCount(QModelIndex()) != 0)
        startTpM(QModelIndex());
}

void ConvertController::on_loadingFinished()
{
    if (isWorking())
        startTpM(QModelIndex());
}

int ConvertController::freeSlots() const
{
    return qMax(0, m_maxWorkingTpCount - m_runningTpCount - m_startingTpCount);
}

void ConvertController::scheduleSelectionRecount()
{
    if (!m_selectionRecount->isActive())
        m_selectionRecount->start();
}

bool ConvertController::lowerCount(int &count)
{
    if (count <= 0) {
        count = 0;
        return false;
    }
    --count;
    return true;
}
