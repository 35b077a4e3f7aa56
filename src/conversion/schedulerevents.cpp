// The run events of the tasks and of the device worker, turned into the session's bookkeeping: the counts that
// decide the free slots, the completed and failed tasks, the session map and clock, the begin and end of a session,
// and the hand-off of finished outputs to portable players. Also the tasks that leave or hand on their runs.

#include "conversion/convertcontroller.h"
#include "conversion/schedulertasks_p.h"

#include "conversion/oxmdesterrordialog.h"
#include "conversion/todevicemanger.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"

#include <QAbstractItemView>
#include <QFile>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTimer>

using namespace SchedulerTasks;

void ConvertController::on_statusChanged(OxmTaskItem *ti, Oxm::TaskStatus newStatus, Oxm::TaskStatus oldStatus)
{
    if (newStatus == oldStatus)
        return; // a repaint of the same status
    noteSessionStatus(ti, newStatus);
    if (newStatus == Oxm::Transferring)
        m_transferringItems.insert(ti);
    else
        m_transferringItems.remove(ti);

    if (newStatus == Oxm::Waiting) {
        if (m_tpTimeInfos.isEmpty())
            setProperty(SessionProp::BeginTpSession, true);
        TpTimeInfo record = sessionRecord(ti);
        record.position = 0;
        record.duration = ti->taskDuration(true);
        setSessionRecord(ti, record);
    } else if (newStatus == Oxm::Idle && oldStatus == Oxm::Waiting) {
        removeSessionRecord(ti);
    } else if (newStatus == Oxm::Idle && oldStatus == Oxm::Working) {
        if (resultOf(ti) == Oxm::Done) {
            TpTimeInfo record = sessionRecord(ti);
            record.position = record.duration;
            setSessionRecord(ti, record);
        } else {
            removeSessionRecord(ti);
        }
    } else {
        return;
    }
    emit tpInfoChanged(tpProgress());
}

void ConvertController::on_tpStarted(OxmTaskItem *ti)
{
    if (property(SessionProp::BeginTpSession).toBool()) {
        setProperty(SessionProp::BeginTpSession, false);
        m_completedTpCount = 0;
        m_failedTpCount = 0;
        m_bankedElapsed = 0;
        m_sessionTime.start();
        emit tpInfoChanged(tpProgress());
    }
    ++m_runningTpCount;
    m_runningItems.insert(ti);
    restartSessionClockIfStopped();
    if (m_startingItems.remove(ti))
        lowerCount(m_startingTpCount);
    else
        OXM_LOG_POINT("an engine started that was not counted as starting");
    scheduleSelectionRecount();
    emit tpStarted(ti);
}

void ConvertController::on_tpItemStarted(OxmTaskItem *ti)
{
    // Each engine of a run starts at the normal level; one that is still starting ignores a new one.
    setTaskItemPriority(ti);
}

void ConvertController::on_tpPaused(OxmTaskItem *ti)
{
    m_runningItems.remove(ti);
    if (!lowerCount(m_runningTpCount))
        OXM_LOG_POINT("no task was running");
    ++m_pausedTpCount;
    m_pausedItems.insert(ti);
    emit tpPaused(ti);
    startTpM(QModelIndex());
    if (m_runningTpCount + m_startingTpCount == 0)
        bankSessionClock();
    scheduleSelectionRecount();
}

void ConvertController::on_tpResumed(OxmTaskItem *ti)
{
    ++m_runningTpCount;
    m_runningItems.insert(ti);
    m_pausedItems.remove(ti);
    if (!lowerCount(m_pausedTpCount))
        OXM_LOG_POINT("no task was paused");
    emit tpResumed(ti);
    restartSessionClockIfStopped();
    scheduleSelectionRecount();
}

void ConvertController::on_tpFinished(OxmTaskItem *ti)
{
    m_endedResult = closeRun(ti);
    // Inside a walk of the filler this only asks for a further fill; the walk's end tests for the session end.
    startTpM(QModelIndex());
}

int ConvertController::closeRun(OxmTaskItem *ti)
{
    if (resultOf(ti) == Oxm::Done) {
        ++m_completedTpCount;
        if (OxmTaskItem::isOutputToDevice(ti->targetUrl())) {
            ToDeviceManger::instance()->addItem(ti);
            ti->setStatus(int(Oxm::Transferring), Oxm::StatusStatusRole);
        }
    } else {
        ++m_failedTpCount;
    }

    // An engine that never reported its start gives its slot back, whatever became of the task meanwhile.
    const bool wasStarting = m_startingItems.remove(ti);
    if (wasStarting)
        lowerCount(m_startingTpCount);
    m_runningItems.remove(ti);
    m_pausedItems.remove(ti);
    switch (statusOf(ti)) {
    case Oxm::Waiting:
        break;
    case Oxm::Working:
        if (ti->stage() == OxmTaskItem::DecodeCheck) {
            ti->setStage(OxmTaskItem::NoRun);
            if (!wasStarting && !lowerCount(m_startingTpCount))
                OXM_LOG_POINT("no task was starting");
        } else if (!lowerCount(m_runningTpCount)) {
            OXM_LOG_POINT("no task was running");
        }
        break;
    case Oxm::Paused:
        if (!lowerCount(m_pausedTpCount))
            OXM_LOG_POINT("no task was paused");
        break;
    case Oxm::Transferring:
        lowerCount(m_runningTpCount);
        break;
    case Oxm::Pending:
        dropPendingRun(ti);
        break;
    default:
        if (!wasStarting)
            OXM_LOG_POINT("a task ended that was not running");
        break;
    }

    if (statusOf(ti) != Oxm::Transferring)
        ti->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
    const int result = resultOf(ti);
    ti->itemData()->setPropValue(Prop::CustomizedParams, false);
    if (result == Oxm::Done)
        ti->itemData()->setDataDirty(false);
    emit tpFinished(ti);
    return result;
}

void ConvertController::dropPendingRun(OxmTaskItem *ti)
{
    if (!lowerCount(m_pausedTpCount))
        OXM_LOG_POINT("no task was paused");
    if (removeSessionRecord(ti))
        emit tpInfoChanged(tpProgress());
    // The partial output stays; the suspended engine must not linger.
    ti->killEngineSilently();
}

void ConvertController::testSessionEnd()
{
    const std::optional<int> ended = std::exchange(m_endedResult, std::nullopt);
    if (!ended)
        return;
    if (m_runningTpCount == 0 && m_pausedTpCount == 0 && m_startingTpCount == 0)
        endSession(*ended == Oxm::Done);
    else if (m_runningTpCount + m_startingTpCount == 0)
        bankSessionClock(); // only paused tasks are left
}

void ConvertController::endSession(bool succeeded)
{
    // A removal still waiting for the event loop was part of this session: its end is told now, once.
    m_removalFreedSlot = false;
    m_bankedElapsed = 0;
    clearSessionRecords();
    emit tpInfoChanged(tpProgress());
    emit tpFinished(succeeded);
    m_jointQueue = NoDecision;
}

void ConvertController::slotTpFinished(OxmTaskItem *ti)
{
    if (m_unCheckOnTpFinished && resultOf(ti) == Oxm::Done && m_model) {
        const QModelIndex index = ti->modelIndex(0);
        m_model->setData(index, int(Qt::Unchecked), Qt::CheckStateRole);
        m_model->updateColumn(ColumnKey::Checkbox, index);
        ti->itemData()->setDataDirty(false);
    }
    if (ti->property(SessionProp::FinishDestError).toBool() && m_view && m_view->selectionModel()) {
        QModelIndex shown = ti->modelIndex(0);
        if (OxmTaskItemProxyModel *proxy = proxyModel())
            shown = proxy->mapFromSource(shown);
        if (shown.isValid() && m_view->selectionModel()->isRowSelected(shown.row(), shown.parent()))
            ti->setProperty(SessionProp::FinishDestError, false);
    }
    scheduleSelectionRecount();
}

void ConvertController::on_abortWaitingItem(OxmTaskItem *)
{
    scheduleSelectionRecount();
}

void ConvertController::slottpDecodeDetermineAbort(OxmTaskItem *ti)
{
    if (m_startingItems.remove(ti))
        lowerCount(m_startingTpCount);
    else
        OXM_LOG_POINT("no task was starting");
    if (m_runningTpCount == 0 && m_pausedTpCount == 0 && m_startingTpCount == 0) {
        m_bankedElapsed = 0;
        clearSessionRecords();
        emit tpInfoChanged(tpProgress());
        m_jointQueue = NoDecision;
    }
}

void ConvertController::on_transferFinished(OxmTaskItem *theItem, int transferingStauts)
{
    // A task queued again, or a profile choice, has taken it out of the transfer: the report is stale.
    if (!m_model || !m_model->contains(theItem) || statusOf(theItem) != Oxm::Transferring)
        return;
    switch (transferingStauts) {
    case ToDeviceManger::Cancelled:
        theItem->setStatus(int(Oxm::Aborted), Oxm::StatusResultRole);
        break;
    case ToDeviceManger::Transferred:
        m_model->setData(theItem->modelIndex(0), int(Qt::Unchecked), Qt::CheckStateRole);
        break;
    default:
        // The device holds no copy: the converted file is the only one, and the task is to be converted again.
        theItem->setStatus(int(Oxm::Failed), Oxm::StatusResultRole);
        theItem->itemData()->setDataDirty(true);
        theItem->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
        return;
    }
    theItem->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
    if (transferingStauts == ToDeviceManger::Transferred)
        emit transferFinished(theItem);
    theItem->removeOutputFile();
    const QString thumbnail = theItem->itemData()->propValue(Prop::TargetThumbnails).toString();
    if (!thumbnail.isEmpty())
        QFile::remove(thumbnail);
}

// --- Tasks that leave or hand on their runs ---

void ConvertController::forgetItem(OxmTaskItem *item)
{
    // The task gives back what it was counted for, whatever its status or the session map say: a copy made outside
    // the tree may carry a run's status without holding a run, and a run may hold a slot without a record.
    bool freed = false;
    if (m_startingItems.remove(item))
        freed = lowerCount(m_startingTpCount);
    if (m_runningItems.remove(item))
        freed = lowerCount(m_runningTpCount) || freed;
    if (m_pausedItems.remove(item))
        freed = lowerCount(m_pausedTpCount) || freed;
    m_transferringItems.remove(item);
    // A removed run counts as stopped.
    if (freed)
        ++m_failedTpCount;
    const bool recordDropped = removeSessionRecord(item);
    noteSessionStatus(item, Oxm::Idle);
    ToDeviceManger::instance()->forgetItem(item);
    if (m_destErrorDialog)
        m_destErrorDialog->removeItem(item);

    if (!freed && !recordDropped)
        return;
    m_removalFreedSlot = m_removalFreedSlot || freed;
    if (!std::exchange(m_removalPending, true))
        QTimer::singleShot(0, this, &ConvertController::afterRemoval);
}

void ConvertController::afterRemoval()
{
    m_removalPending = false;
    emit tpInfoChanged(tpProgress());
    if (!std::exchange(m_removalFreedSlot, false))
        return;
    if (!m_endedResult)
        m_endedResult = int(Oxm::Aborted);
    startTpM(QModelIndex());
}

void ConvertController::runTakenOver(OxmTaskItem *from, OxmTaskItem *to)
{
    for (QSet<OxmTaskItem *> *holders : {&m_startingItems, &m_runningItems, &m_pausedItems}) {
        if (holders->remove(from))
            holders->insert(to);
    }
    if (const auto found = m_tpTimeInfos.constFind(from); found != m_tpTimeInfos.cend()) {
        const TpTimeInfo record = *found;
        removeSessionRecord(from);
        setSessionRecord(to, record);
    }
    const Oxm::TaskStatus status = statusOf(from);
    noteSessionStatus(to, status);
    noteSessionStatus(from, Oxm::Idle);
    if (m_transferringItems.remove(from)) {
        m_transferringItems.insert(to);
        ToDeviceManger::instance()->itemTakenOver(from, to);
    }
    // The counts stay as they are, now held by the other task; the one left behind holds no run, and its removal
    // must not give them back. Silently: the scheduler has already moved what the change would touch.
    const QSignalBlocker blocker(from);
    from->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
}
