// Pausing and stopping tasks: the checked, the selected or all of them, the stop question with its choice to delete
// unfinished files, and the bounded wait for stopped engines.
//
// A pause is resumed by starting again: the start operations mark a paused task pending and the slot filler
// resumes it. The operations here only ask the tasks to pause or quit; the run events move the session's counts.

#include "conversion/convertcontroller.h"

#include "conversion/schedulertasks_p.h"
#include "conversion/todevicemanger.h"
#include "framework/oxmessagebox.h"
#include "framework/oxpref.h"
#include "itemdata/propkeys.h"
#include "items/converttaskproductinfo.h"
#include "items/oxmconverttaskutils.h"
#include "items/writelog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// How long a pause waits for an engine that is still starting, so that it is paused rather than left running.
constexpr int EngineStartWaitMs = 5000;

// The wait for stopped engines looks at them in slices: a thirtieth of the wait, or this much from LongWaitMs on.
constexpr int LongWaitMs = 9000;
constexpr int LongWaitSliceMs = 300;
constexpr int WaitSlices = 30;

// Where the stop question's form takes a widget of the caller: between the text and the buttons.
constexpr int QuestionExtraRow = 1;
constexpr QSize LiftedMaximumSize{10000, 10000};

using TaskList = QList<QPointer<OxmTaskItem>>;

using SchedulerTasks::hasStartingEngine;
using SchedulerTasks::isChecked;
using SchedulerTasks::statusOf;

// A counter of the selection that is about to drop below 0 was already out of step; the recount that follows
// mends it.
void lowerSelectionCount(int &count)
{
    if (count <= 0) {
        count = 0;
        OXM_LOG_POINT();
        return;
    }
    --count;
}

// An engine still starting is waited for, or it would run on unpaused.
void pauseEngineOf(OxmTaskItem *item)
{
    if (hasStartingEngine(item))
        item->getTp()->waitForStarted(EngineStartWaitMs);
    item->pauseTp();
}

enum class PauseStep {
    PauseEngine, // working, or its engine is starting: pause it after the walk
    LeftQueue,   // waiting: made idle
    HeldPaused,  // pending: paused without being resumed
    Nothing,
};

// The part of a pause that changes the status at once.
PauseStep takeForPause(OxmTaskItem *item)
{
    switch (statusOf(item)) {
    case Oxm::Working:
        return PauseStep::PauseEngine;
    case Oxm::Waiting:
        // Its engine is starting: it is as good as working.
        if (hasStartingEngine(item))
            return PauseStep::PauseEngine;
        item->quitDecodeDetermine();
        item->setStatus(Oxm::Idle, Oxm::StatusStatusRole);
        return PauseStep::LeftQueue;
    case Oxm::Pending:
        item->setStatus(Oxm::Paused, Oxm::StatusStatusRole);
        return PauseStep::HeldPaused;
    default:
        return PauseStep::Nothing;
    }
}

void pauseAll(const TaskList &tasks)
{
    for (const QPointer<OxmTaskItem> &item : tasks) {
        if (item)
            pauseEngineOf(item);
    }
}

int waitSliceMs(int ms)
{
    return ms < LongWaitMs ? qMax(1, ms / WaitSlices) : LongWaitSliceMs;
}

QString stopQuestionText(bool withDelete, bool transferring)
{
    QString text;
    if (transferring)
        text = ConvertController::tr("Are you sure you want to cancel all the tasks?");
    else if (ConvertTaskProductInfo::instance()->isDVDRipper())
        text = ConvertController::tr("Are you sure you want to stop ripping?");
    else
        text = ConvertController::tr("Are you sure you want to stop converting?");
    if (withDelete)
        text += u'\n' + ConvertController::tr("Some of the unfinished files cannot be played properly.");
    return text;
}

// Puts the check box between the question's text and its buttons; false when the form has no place for it.
bool addToQuestion(OxMessageBox &box, QCheckBox *checkBox)
{
    auto *layout = box.findChild<QVBoxLayout *>(QStringLiteral("verticalLayout"));
    if (!layout)
        return false;
    layout->insertWidget(QuestionExtraRow, checkBox);
    if (box.minimumSize() == box.maximumSize()) {
        box.setMaximumSize(LiftedMaximumSize);
        box.adjustSize();
        box.setFixedSize(box.size());
    } else {
        box.adjustSize();
    }
    return true;
}

} // namespace

void ConvertController::pauseTp()
{
    TaskList engines;
    forEachTask([&](OxmTaskItem *item) {
        if (isChecked(item) && takeForPause(item) == PauseStep::PauseEngine)
            engines.append(item);
        return true;
    });
    // After the walk, so that the slots the pauses free are not refilled with the tasks the walk took out.
    pauseAll(engines);
    scheduleSelectionRecount();
}

void ConvertController::pauseSelectedTasks()
{
    TaskList engines;
    for (OxmTaskItem *item : selectedTasks()) {
        switch (takeForPause(item)) {
        case PauseStep::PauseEngine:
            engines.append(item);
            break;
        case PauseStep::LeftQueue:
            lowerSelectionCount(m_waitingInSelection);
            break;
        case PauseStep::HeldPaused:
            lowerSelectionCount(m_pendingInSelection);
            ++m_pausedInSelection;
            break;
        case PauseStep::Nothing:
            break;
        }
    }
    pauseAll(engines);
    refreshSelectedItemCount();
}

void ConvertController::stopSelectedTasks(bool withDelete)
{
    if (!showStopQuestion(withDelete, hasTransferingItem()))
        return;
    // Resolved after the question: its event loop may have changed the selection and the tasks.
    TaskList tasks;
    for (OxmTaskItem *item : selectedTasks())
        tasks.append(item);
    for (const QPointer<OxmTaskItem> &item : std::as_const(tasks)) {
        if (!item)
            continue;
        if (statusOf(item) == Oxm::Waiting)
            lowerSelectionCount(m_waitingInSelection);
        if (item->isConverting(true))
            item->quitTp(!m_deleteUnfinished);
    }
    ToDeviceManger::instance()->quitTransfering();
    refreshSelectedItemCount();
}

bool ConvertController::stopAllTask(bool ask, bool withDelete, bool wait, int ms)
{
    return stopTasks(false, ask, withDelete, wait, ms);
}

bool ConvertController::stopCheckedTask(bool ask, bool withDelete, bool wait, int ms)
{
    return stopTasks(true, ask, withDelete, wait, ms);
}

bool ConvertController::stopTasks(bool checkedOnly, bool ask, bool withDelete, bool wait, int ms)
{
    // Stopping all stops also a run whose task was unchecked on the way: left alone, its engine would die with the
    // program and leave a broken file.
    const bool busy = checkedOnly ? isCheckedItemWorking() : hasWorkingItem();
    if (!busy)
        return true;
    if (ask) {
        const bool transferring = checkedOnly ? hasCheckedTransferingItem() : hasTransferingItem();
        if (!showStopQuestion(withDelete, transferring))
            return false;
    } else {
        m_deleteUnfinished = true;
    }

    // Gathered first: a quit can end a run at once, and the run events it sends may start or change other tasks.
    TaskList tasks;
    forEachTask([&](OxmTaskItem *item) {
        if ((!checkedOnly || isChecked(item)) && item->isConverting(true))
            tasks.append(item);
        return true;
    });
    QList<OxmTaskItem *> engines;
    for (const QPointer<OxmTaskItem> &item : std::as_const(tasks)) {
        if (!item || !item->isConverting(true))
            continue;
        // A waiting task has no engine to wait for, unless its engine is starting.
        if (wait && (statusOf(item) != Oxm::Waiting || hasStartingEngine(item)))
            engines.append(item);
        item->quitTp(!m_deleteUnfinished);
    }
    ToDeviceManger::instance()->quitTransfering();
    if (wait)
        waitForFinish(engines, ms);
    return true;
}

bool ConvertController::showStopQuestion(bool withDelete, bool transferring)
{
    OxMessageBox box(OxMessageBox::Question, stopQuestionText(withDelete, transferring), QString(),
                     OxMessageBox::StandardButtons(QDialogButtonBox::Yes | QDialogButtonBox::No),
                     OxmConvertTaskUtils::msgBoxParent(m_view), QDialogButtonBox::No, true);
    // The box owns the check box once it is in the form; left out, it only carries the remembered state.
    std::unique_ptr<QCheckBox> leftOut;
    QCheckBox *deleteBox = nullptr;
    if (withDelete) {
        auto checkBox = std::make_unique<QCheckBox>(tr("Delete unfinished file(s)"));
        checkBox->setChecked(OxPref::value(PrefKey::ConvertCheckboxState, int(Qt::Checked)).toInt() != 0);
        if (addToQuestion(box, checkBox.get())) {
            deleteBox = checkBox.release();
        } else {
            deleteBox = checkBox.get();
            OXM_LOG_POINT("the question has no place for the check box");
            leftOut = std::move(checkBox);
        }
    }
    box.exec();

    if (deleteBox)
        OxPref::setValue(PrefKey::ConvertCheckboxState, int(deleteBox->checkState()), false);
    if (box.clickedButton() != QDialogButtonBox::Yes)
        return false;
    m_deleteUnfinished = deleteBox ? deleteBox->isChecked() : true;
    return true;
}

void ConvertController::waitForFinish(QList<OxmTaskItem *> &items, int ms)
{
    TaskList running;
    for (OxmTaskItem *item : std::as_const(items))
        running.append(item);
    const auto dropEnded = [&running] {
        running.removeIf([](const QPointer<OxmTaskItem> &item) { return !item || !item->getTp(); });
        return running.isEmpty();
    };

    if (ms > 0) {
        QElapsedTimer clock;
        clock.start();
        // One round of the events already there, so that engines that have already ended are seen to at once.
        QCoreApplication::processEvents(QEventLoop::AllEvents, waitSliceMs(ms));
        // Events are handled here rather than in an event loop of our own, which would return at once once the
        // application has been told to quit: the stop before quitting is the one that must wait. The slice timer
        // wakes the wait when no other event comes.
        QTimer slice;
        slice.setTimerType(Qt::PreciseTimer);
        slice.start(waitSliceMs(ms));
        while (!dropEnded() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    dropEnded();
    items.clear();
    for (const QPointer<OxmTaskItem> &item : std::as_const(running))
        items.append(item);
}
