// What the scheduler tells about the task list: which tasks are busy, transferring or on the GPU, and the counts of
// the rows selected in the view.

#include "conversion/convertcontroller.h"

#include "conversion/schedulertasks_p.h"
#include "items/oxmtaskitemmodel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace {

using SchedulerTasks::isChecked;
using SchedulerTasks::statusOf;

// This list has to agree with takesPartInSession: it decides what noteSessionStatus keeps in
// m_sessionItems, and isWorking combines that set with the tasks' own answers.
bool isSessionStatus(int status)
{
    switch (status) {
    case Oxm::Waiting:
    case Oxm::Pending:
    case Oxm::Working:
    case Oxm::Paused:
    case Oxm::Transferring:
        return true;
    default:
        return false;
    }
}

// Converting (waiting counts) or transferring: exactly the session statuses.
bool takesPartInSession(const OxmTaskItem *item)
{
    return item->isConverting(true) || item->isTransferingToDevice();
}

bool isCheckedConvertable(const OxmTaskItem *item)
{
    return isChecked(item) && item->isConvertable();
}

} // namespace

// A visitor that returns false ends the walk and makes the result false. Without a model nothing
// is visited and the result is true, so anyTask then finds no match.
bool ConvertController::forEachTask(const std::function<bool(OxmTaskItem *)> &visit) const
{
    if (!m_model)
        return true;
    return m_model->rootItem()->forEachDescendantByLevel(visit);
}

// The visitor is the negated match, so the first matching task stops the walk, and the false that
// comes back is turned into true.
bool ConvertController::anyTask(const std::function<bool(const OxmTaskItem *)> &match) const
{
    return !forEachTask([&](const OxmTaskItem *item) { return !match(item); });
}

QList<OxmTaskItem *> ConvertController::selectedTasks() const
{
    if (!m_model || !m_view || !m_view->selectionModel())
        return {};
    return m_model->getItems(m_view->selectionModel()->selectedRows(0));
}

OxmTaskItemModel *ConvertController::sourceModel() const
{
    return m_model;
}

bool ConvertController::hasUsingGPUItem() const
{
    return anyTask([](const OxmTaskItem *item) { return item->isUsingGPUAccelerator(); });
}

bool ConvertController::hasCheckedTransferingItem() const
{
    return anyTask([](const OxmTaskItem *item) { return isChecked(item) && item->isTransferingToDevice(); });
}

bool ConvertController::hasTransferingItem() const
{
    return anyTask([](const OxmTaskItem *item) { return item->isTransferingToDevice(); });
}

// Unlike hasSomeWorking, this walks the whole tree and does not ask whether the checked task is
// convertable.
bool ConvertController::isCheckedItemWorking() const
{
    return anyTask([](const OxmTaskItem *item) { return isChecked(item) && takesPartInSession(item); });
}

bool ConvertController::hasWorkingItem() const
{
    return sessionItemCount() > 0;
}

int ConvertController::sessionItemCount() const
{
    int count = 0;
    for (const OxmTaskItem *item : m_sessionItems) {
        // The test of m_model comes first because with no model bound, a task that has no model
        // either would compare equal and be counted.
        if (m_model && item->model() == m_model)
            ++count;
    }
    return count;
}

bool ConvertController::hasSomeWorking() const
{
    return std::any_of(m_sessionItems.cbegin(), m_sessionItems.cend(), [this](const OxmTaskItem *item) {
        return m_model && item->model() == m_model && isCheckedConvertable(item);
    });
}

bool ConvertController::isWorking() const
{
    // Without this test, a list with no checked convertable task would pass the search below and
    // be reported as working.
    if (!hasSomeWorking())
        return false;
    // A checked task left out of the session (a failed one, say) means the checked tasks are not one session.
    return !anyTask([](const OxmTaskItem *item) { return isCheckedConvertable(item) && !takesPartInSession(item); });
}

// Several flags can be set at once, since the walk goes on to the end: a checked Working task and
// a checked failed one give hasWorking and hasIdle.
void ConvertController::checkedStatus(bool &hasIdle, bool &hasWorking, bool &hasPaused, bool &hasWaiting,
                                      bool &hasTransfering) const
{
    hasIdle = hasWorking = hasPaused = hasWaiting = hasTransfering = false;
    forEachTask([&](const OxmTaskItem *item) {
        if (!isCheckedConvertable(item))
            return true;
        if (!takesPartInSession(item)) {
            hasIdle = true;
            return true;
        }
        switch (statusOf(item)) {
        case Oxm::Working:
            hasWorking = true;
            break;
        case Oxm::Paused:
            hasPaused = true;
            break;
        case Oxm::Waiting:
            hasWaiting = true;
            break;
        case Oxm::Transferring:
            hasTransfering = true;
            break;
        // A Pending task ends here: it belongs to the session, so it is not idle, but it raises no
        // flag of its own.
        default:
            break;
        }
        return true;
    });
}

void ConvertController::refreshSelectedItemCount()
{
    int running = 0;
    int paused = 0;
    int waiting = 0;
    int pending = 0;
    int convertable = 0;
    for (const OxmTaskItem *item : selectedTasks()) {
        // Counted apart from the status: one Working and one Idle task, both convertable, give
        // running 1 and convertable 2.
        if (item->isConvertable())
            ++convertable;
        switch (statusOf(item)) {
        case Oxm::Working:
            ++running;
            break;
        case Oxm::Paused:
            ++paused;
            break;
        case Oxm::Waiting:
            ++waiting;
            break;
        case Oxm::Pending:
            ++pending;
            break;
        default:
            break;
        }
    }
    // Written on every call, so an empty selection or a missing view sets all five counts to zero.
    m_runningInSelection = running;
    m_pausedInSelection = paused;
    m_waitingInSelection = waiting;
    m_pendingInSelection = pending;
    m_taskCountInSelection = convertable;
}

// Repeated calls with the same status change nothing. The set holds plain pointers that
// sessionItemCount dereferences, so a task that goes away must first be passed here with Idle, as
// forgetItem does.
void ConvertController::noteSessionStatus(OxmTaskItem *item, Oxm::TaskStatus status)
{
    if (isSessionStatus(status))
        m_sessionItems.insert(item);
    else
        m_sessionItems.remove(item);
}
