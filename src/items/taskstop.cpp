// Steering a run from outside: stop, pause and resume, the engine's priority and the decode check.

#include "items/oxmtaskitem.h"

#include "conversion/oxconsoleprocess.h"
#include "conversion/oxmdecodedeterminethread.h"
#include "itemdata/propkeys.h"
#include "items/writelog.h"

#include <QCoreApplication>

#include <array>

namespace {

// Nice values of the priority levels 0, 1 and 2.
constexpr std::array<OXPROCESS_PRIORITY, 3> NiceOfLevel{0, 10, 19};

// A stopped decode check is given this many rounds of this many milliseconds to end.
constexpr int DecodeCheckRounds = 30;
constexpr int DecodeCheckRoundMs = 200;

const QString DecodeThreadName = QStringLiteral("DecodeDetermineThread");

} // namespace

void OxmTaskItem::quitTp(bool reserveOut)
{
    quitDecodeDetermine();
    setStatus(Oxm::Aborted, Oxm::StatusResultRole);
    const int current = status(Oxm::StatusStatusRole).toInt();
    const bool wasWaiting = current == Oxm::Waiting;
    if (wasWaiting) {
        setStatus(Oxm::InfoRead, Oxm::StatusResultRole);
        setStatus(Oxm::Idle, Oxm::StatusStatusRole);
    } else if (current != Oxm::Pending && current != Oxm::Working && current != Oxm::Paused) {
        OXM_LOG_POINT("stopping a task that does not run");
    }

    if (m_tp) {
        m_tp->setProperty(RunProp::QuitByUser, true);
        m_tp->setProperty(RunProp::ReserveOut, reserveOut);
        if (m_gpuRetryTimer.isActive()) {
            // Between two GPU attempts no engine runs that could report its end: the run ends here.
            endRun(Oxm::Aborted);
        } else if (m_stage >= SinglePass) {
            m_tp->stop();
        }
    }

    if (wasWaiting)
        emit abortWaiting(this);
    else if (m_stage == DecodeCheck)
        emit tpFinished(this);
    // Left in stage 1, waiting or not, the task would never be started again; the scheduler reads the stage during
    // the signals.
    if (m_stage == DecodeCheck)
        m_stage = NoRun;
}

void OxmTaskItem::pauseTp()
{
    if (!m_tp || m_tp->state() == QProcess::NotRunning)
        return;
    // An engine that has ended, its end not handled yet, cannot be paused: the task goes on to its next stage or
    // ends, as it would have a moment later.
    if (m_tp->pause())
        m_workingTime += runClockElapsed();
}

bool OxmTaskItem::resumeTp()
{
    if (!m_tp) {
        OXM_LOG_POINT("no engine to resume");
        return false;
    }
    if (m_tp->state() == QProcess::Starting && Oxm::isPausedStatus(status(Oxm::StatusStatusRole).toInt())) {
        // Paused as one engine ended, the run has the next one on its way: not holding it when it starts is the
        // resume.
        setStatus(Oxm::Working, Oxm::StatusStatusRole);
        emit tpResumed(this);
        m_runClock.restart();
        return true;
    }
    const bool resumed = m_tp->resume();
    m_runClock.restart();
    return resumed;
}

bool OxmTaskItem::togglePauseTp()
{
    if (!m_tp) {
        OXM_LOG_POINT("no engine to pause or resume");
        return false;
    }
    return m_tp->isPaused() ? m_tp->resume() : m_tp->pause();
}

void OxmTaskItem::setReferProcessPriority(int level)
{
    if (!m_tp)
        return;
    if (!m_tp->isPaused() && !m_tp->isRunning()) {
        OXM_LOG_POINT("the engine neither runs nor is paused");
        return;
    }
    OXPROCESS_PRIORITY nice = NiceOfLevel[0];
    if (level >= 0 && level < int(NiceOfLevel.size()))
        nice = NiceOfLevel[size_t(level)];
    else
        OXM_LOG_POINT("unknown priority level");
    // A refusal (lowering the value needs privilege) leaves the engine as it was.
    m_tp->setPriority(nice);
}

bool OxmTaskItem::isUsingGPUAccelerator() const
{
    return m_tp && m_tp->state() != QProcess::NotRunning && m_tp->property(RunProp::UseGpuAccelerator).toBool();
}

bool OxmTaskItem::startDetermineDecodeFormat()
{
    m_stage = DecodeCheck;
    return false;
}

void OxmTaskItem::quitDecodeDetermine()
{
    if (m_stage != DecodeCheck)
        return;
    auto *thread = findChild<OxmDecodeDetermineThread *>(DecodeThreadName, Qt::FindDirectChildrenOnly);
    if (!thread) {
        OXM_LOG_POINT("no decode check to stop");
        return;
    }
    disconnect(thread, &QThread::finished, this, &OxmTaskItem::decodeDetermined);
    emit tpDecodeDetermineAbort(this);
    thread->requestQuit();
    for (int round = 0; round < DecodeCheckRounds && thread->isRunning(); ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, DecodeCheckRoundMs);
        thread->wait(DecodeCheckRoundMs);
    }
    m_stage = NoRun;
}

void OxmTaskItem::decodeDetermined()
{
    if (m_stage != DecodeCheck) {
        OXM_LOG_POINT("a decode check answered outside its stage");
        return;
    }
    // The check ran before any process was made: make it now, or the conversion would never start. A task that
    // cannot be prepared ends its run, so that the slot the scheduler gave it comes back.
    if (!m_tp && !initCovertProcess()) {
        endRun(Oxm::Failed);
        return;
    }
    m_stage = nextStage();
    if (m_stage == SinglePass || m_stage == FirstPass)
        startTp();
}

void OxmTaskItem::updateRunningStatus()
{
    const int progress = status(Oxm::StatusProgressRole).toInt();
    setStatus(progress == int(Oxm::NoProgress) ? 0.0 : Oxm::NoProgress, Oxm::StatusProgressRole);
}
