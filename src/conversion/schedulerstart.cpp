// Starting tasks: the two start operations with their re-convert question, and the slot filler that starts waiting
// tasks and resumes pending ones in the view's order, within the limit of parallel runs and one run per disc.

#include "conversion/convertcontroller.h"
#include "conversion/schedulertasks_p.h"

#include "conversion/oxconsoleprocess.h"
#include "conversion/oxmdesterrordialog.h"
#include "framework/oxmessagebox.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/converttaskproductinfo.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "items/writelog.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <algorithm>

using namespace SchedulerTasks;

namespace {

// A checked task that the start of the checked tasks queues, or leaves queued. A transfer under way would report on a
// new run and delete its output, so its task is left alone.
bool isQueueable(const OxmTaskItem *task)
{
    return task->isConvertable() && isChecked(task) && statusOf(task) != Oxm::Transferring;
}

// Converted, and not changed since.
bool isConverted(const OxmTaskItem *task)
{
    return task->itemData() && !task->itemData()->isDataDirty();
}

void makeWaiting(OxmTaskItem *task)
{
    task->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
    task->setStatus(int(Oxm::InfoRead), Oxm::StatusResultRole);
}

// Whether the user wants converted tasks converted again.
bool confirmReconvert(QAbstractItemView *view)
{
    const QString text =
        ConvertTaskProductInfo::instance()->isDVDRipper()
            ? ConvertController::tr("Some items have been ripped successfully. Do you want to re-rip them?")
            : ConvertController::tr("Some items are already converted. Do you want to re-convert them?");
    const auto answer = OxMessageBox::question(text, QString(), QDialogButtonBox::Yes | QDialogButtonBox::No,
                                               OxmConvertTaskUtils::msgBoxParent(view), QDialogButtonBox::No, true);
    return answer == QDialogButtonBox::Yes;
}

} // namespace

bool ConvertController::startTp()
{
    if (!m_model)
        return false;
    const OxmTaskItem *root = m_model->rootItem();
    const bool asks = !root->forEachDescendantByLevel(
        [](const OxmTaskItem *task) { return !(isQueueable(task) && isConverted(task)); });
    if (asks && !confirmReconvert(m_view))
        return false;

    root->forEachDescendantByLevel([](OxmTaskItem *task) {
        if (!isQueueable(task))
            return true;
        task->itemData()->setDataDirty(true);
        switch (statusOf(task)) {
        case Oxm::Paused:
            task->setStatus(int(Oxm::Pending), Oxm::StatusStatusRole);
            break;
        case Oxm::Pending:
        case Oxm::Working:
            break;
        default:
            makeWaiting(task);
            break;
        }
        return true;
    });
    if (m_destErrorDialog)
        m_destErrorDialog->clearItems();
    refreshSelectedItemCount();
    startTpM(QModelIndex());
    return true;
}

bool ConvertController::startSelectedTasks()
{
    if (!m_model || !m_view || !m_view->selectionModel())
        return false;
    const QList<OxmTaskItem *> selected = selectedTasks();
    if (std::any_of(selected.cbegin(), selected.cend(), isConverted) && !confirmReconvert(m_view))
        return false;

    bool queued = false;
    for (OxmTaskItem *task : std::as_const(selected)) {
        if (!task->isConvertable())
            continue;
        if (task->checkState() == Qt::Unchecked)
            task->setCheckState(Qt::Checked);
        switch (statusOf(task)) {
        case Oxm::Paused:
            task->setStatus(int(Oxm::Pending), Oxm::StatusStatusRole);
            queued = true;
            break;
        case Oxm::Idle:
            makeWaiting(task);
            queued = true;
            break;
        default:
            break;
        }
    }
    if (queued) {
        refreshSelectedItemCount();
        startTpM(QModelIndex());
    }
    return queued;
}

void ConvertController::startTpM(const QModelIndex &parent)
{
    // A run that ends inside the walk (a failed start check) asks for a fill: the walk under way goes on with the
    // slots as they are then, and walks once more from the top when it is done.
    if (m_filling) {
        m_refillRequested = true;
        return;
    }
    m_filling = true;
    QModelIndex from = parent;
    do {
        m_refillRequested = false;
        if (freeSlots() == 0 || !m_model)
            break;
        OxmTaskItemProxyModel *proxy = proxyModel();
        const QAbstractItemModel *walked = proxy ? static_cast<const QAbstractItemModel *>(proxy) : m_model.data();
        if (proxy && from.isValid() && from.model() != proxy)
            from = proxy->mapFromSource(from);
        beginDiscFill();
        fillRows(walked, from);
        endDiscFill();
        from = QModelIndex();
    } while (m_refillRequested);
    m_filling = false;
    testSessionEnd();
}

bool ConvertController::fillRows(const QAbstractItemModel *walked, const QModelIndex &parent)
{
    int free = freeSlots();
    for (int row = 0; free > 0 && row < walked->rowCount(parent); ++row) {
        const QModelIndex index = walked->index(row, 0, parent);
        OxmTaskItem *task = m_model->getItem(index);
        const Oxm::TaskStatus status = statusOf(task);
        const bool candidate =
            (status == Oxm::Waiting || status == Oxm::Pending) && task->stage() != OxmTaskItem::DecodeCheck;
        const bool engineBusy = task->getTp() && task->getTp()->state() != QProcess::NotRunning;
        if (candidate && !(task->dataInDisk() && hasConvertingItemInDisc(task))
            && (status == Oxm::Pending || !engineBusy)) {
            int reason = 0;
            QString tip;
            const bool ok = task->canBeginConvert(reason, tip);
            if (reason != 0) {
                slotShowError(task, reason, tip);
                task->setStatus(int(Oxm::Failed), Oxm::StatusResultRole);
                task->setProperty(SessionProp::FinishDestError, true);
                on_tpFinished(task);
                free = freeSlots();
            } else if (ok && startCandidate(task)) {
                --free;
            }
        }
        if (free > 0 && task->childCount() > 0 && walked->index(0, 0, index).isValid()) {
            if (!fillRows(walked, index))
                return false;
            free = freeSlots();
        }
    }
    return free > 0;
}

bool ConvertController::startCandidate(OxmTaskItem *task)
{
    switch (statusOf(task)) {
    case Oxm::Waiting:
        task->startTp();
        if (task->stage() == OxmTaskItem::NoRun)
            return false; // not prepared; the task logged why
        noteDiscTaskStarted(task);
        // Every engine that is still starting holds a slot until it reports, whatever stage it runs.
        if (task->stage() == OxmTaskItem::DecodeCheck) {
            task->setDecodeDetermined(true);
        } else if (!hasStartingEngine(task)) {
            return true;
        }
        m_startingItems.insert(task);
        ++m_startingTpCount;
        return true;
    case Oxm::Pending:
        // The resume reaches on_tpResumed before it returns, which counts the task as running.
        if (!task->resumeTp()) {
            OXM_LOG_POINT("a pending task could not be resumed");
            return false;
        }
        noteDiscTaskStarted(task);
        setTaskItemPriority(task);
        return true;
    default:
        OXM_LOG_POINT("the candidate's status changed");
        return false;
    }
}

void ConvertController::slotShowError(OxmTaskItem *ti, int reason, const QString &tip)
{
    if (!m_destErrorDialog)
        m_destErrorDialog = new OxmDestErrorDialog(m_model, nullptr);
    m_destErrorDialog->addItem(ti, reason, tip);
    m_destErrorDialog->show();
}
