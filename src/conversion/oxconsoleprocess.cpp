#include "conversion/oxconsoleprocess.h"

#include "items/writelog.h"

#include <QElapsedTimer>

#include <cerrno>
#include <csignal>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int KillWaitMs = 1000;
// A child that is neither stopped nor ended this long after a stop signal has not been scheduled yet; the signal
// still stops it when it is.
constexpr int StopSettleMs = 500;
constexpr useconds_t StopPollUs = 200;

enum class AfterStop { Stopped, Ended, Unsettled };

// Where the child stands after a stop signal. The base hears of a child's end only from its event loop, so until
// then a child that has ended still counts as running there, and the signal stops nothing. Nothing is reaped: the
// base collects the child as usual.
AfterStop settleAfterStop(pid_t child)
{
    QElapsedTimer clock;
    clock.start();
    do {
        siginfo_t info{};
        if (::waitid(P_PID, id_t(child), &info, WEXITED | WSTOPPED | WNOHANG | WNOWAIT) != 0) {
            if (errno == EINTR)
                continue;
            return AfterStop::Ended; // collected already
        }
        if (info.si_pid == child)
            return info.si_code == CLD_STOPPED ? AfterStop::Stopped : AfterStop::Ended;
        ::usleep(StopPollUs);
    } while (clock.elapsed() < StopSettleMs);
    return AfterStop::Unsettled;
}

// Runs in the child between fork and exec, so it may call only async-signal-safe functions.
void leadGroupThatDiesWithParent(pid_t parent)
{
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before the death signal was armed.
    if (::getppid() != parent)
        ::_exit(127);
}

} // namespace

OxConsoleProcess::OxConsoleProcess(QObject *parent, QProcess::ProcessChannelMode mode) : QProcess(parent)
{
    setProcessChannelMode(mode);
    setChildProcessModifier([parentPid = ::getpid()] { leadGroupThatDiesWithParent(parentPid); });

    m_killTimer.setSingleShot(true);
    m_killTimer.setTimerType(Qt::PreciseTimer);
    m_killTimer.setInterval(QuitGraceMs);
    connect(&m_killTimer, &QTimer::timeout, this, &OxConsoleProcess::checkToKill);

    // Made here, these run before any slot that an owner connects to the same signals.
    if (mode != ForwardedChannels)
        connect(this, &QProcess::readyReadStandardOutput, this, &OxConsoleProcess::readStdOut);
    if (mode == SeparateChannels)
        connect(this, &QProcess::readyReadStandardError, this, &OxConsoleProcess::readStdErr);
    connect(this, &QProcess::finished, this, &OxConsoleProcess::procFinished);
}

OxConsoleProcess::~OxConsoleProcess()
{
    if (state() == NotRunning)
        return;
    // The wait below would report the end to owners that may be half destroyed themselves.
    blockSignals(true);
    killGroup();
    waitForFinished(KillWaitMs);
}

void OxConsoleProcess::addArgument(const QString &arg)
{
    if (m_program.isEmpty())
        m_program = arg;
    else
        m_arguments << arg;
}

void OxConsoleProcess::addArguments(const QStringList &args)
{
    if (!m_program.isEmpty()) {
        m_arguments << args;
        return;
    }
    if (args.isEmpty()) {
        OXM_LOG_POINT();
        return;
    }
    m_program = args.first();
    m_arguments << args.mid(1);
}

void OxConsoleProcess::clearArguments()
{
    m_program.clear();
    m_arguments.clear();
}

QStringList OxConsoleProcess::arguments() const
{
    return QStringList{m_program} + m_arguments;
}

void OxConsoleProcess::start()
{
    // The base refuses a second child; the one running keeps its pause mark and its pending kill.
    if (state() != NotRunning) {
        OXM_LOG_POINT();
        return;
    }
    // Nothing of a previous run may reach this one.
    m_killTimer.stop();
    m_paused = false;
    m_outPartial.clear();
    m_errPartial.clear();
    QProcess::start(m_program, m_arguments, QIODevice::ReadWrite);
}

bool OxConsoleProcess::isRunning() const
{
    return state() == Running;
}

bool OxConsoleProcess::isPaused() const
{
    return m_paused;
}

bool OxConsoleProcess::pause()
{
    if (!isRunning() || m_paused) {
        OXM_LOG_POINT();
        return false;
    }
    if (!signalGroup(SIGSTOP)) {
        OXM_LOG_POINT();
        return false;
    }
    if (settleAfterStop(pid_t(processId())) == AfterStop::Ended) {
        // Whatever the child left running in its group goes on; the end is reported by finished() as usual.
        signalGroup(SIGCONT);
        OXM_LOG_POINT("the child had ended before it could be paused");
        return false;
    }
    m_paused = true;
    emit paused();
    return true;
}

bool OxConsoleProcess::resume()
{
    if (!isRunning() || !m_paused) {
        OXM_LOG_POINT();
        return false;
    }
    if (!signalGroup(SIGCONT)) {
        OXM_LOG_POINT();
        return false;
    }
    m_paused = false;
    emit resumed();
    return true;
}

void OxConsoleProcess::stop()
{
    if (m_paused)
        resume();
    if (isRunning()) {
        write("q", 1);
        // A repeated request does not put off the kill that the first one arranged.
        if (!m_killTimer.isActive())
            m_killTimer.start();
        return;
    }
    killGroup();
    OXM_LOG_POINT();
}

void OxConsoleProcess::checkToKill()
{
    if (m_paused || isRunning())
        killGroup();
}

bool OxConsoleProcess::setPriority(OXPROCESS_PRIORITY value)
{
    const qint64 pid = processId();
    return pid > 0 && ::setpriority(PRIO_PGRP, id_t(pid), value) == 0;
}

void OxConsoleProcess::enableReadLine(bool on)
{
    m_readLine = on;
}

bool OxConsoleProcess::readLineEnabled() const
{
    return m_readLine;
}

int OxConsoleProcess::canReadLine(const QByteArray &data, int from)
{
    for (qsizetype at = qMax(from, 0); at < data.size(); ++at) {
        if (data[at] == '\n' || data[at] == '\r')
            return int(at);
    }
    return -1;
}

void OxConsoleProcess::readStdOut()
{
    if (m_readLine)
        genericRead(readAllStandardOutput(), StandardOutput);
}

void OxConsoleProcess::readStdErr()
{
    if (m_readLine)
        genericRead(readAllStandardError(), StandardError);
}

void OxConsoleProcess::procFinished()
{
    m_killTimer.stop();
    if (processChannelMode() != ForwardedChannels)
        readStdOut();
    if (processChannelMode() == SeparateChannels)
        readStdErr();
}

void OxConsoleProcess::genericRead(const QByteArray &data, QProcess::ProcessChannel channel)
{
    QByteArray &partial = channel == StandardOutput ? m_outPartial : m_errPartial;
    const QByteArray buffer = partial + data;
    int start = 0;
    for (int end = canReadLine(buffer, start); end >= 0; end = canReadLine(buffer, start)) {
        const QByteArray line = buffer.mid(start, end - start);
        start = end + 1;
        if (channel == StandardOutput)
            emit outLineAvailable(line);
        else
            emit errLineAvailable(line);
    }
    partial = buffer.mid(start);
}

// The child leads its group, so the group's id is its process id. Without a child that id is 0, which would
// signal our own group.
bool OxConsoleProcess::signalGroup(int signalNumber) const
{
    const qint64 pid = processId();
    return pid > 0 && ::kill(-pid_t(pid), signalNumber) == 0;
}

void OxConsoleProcess::killGroup()
{
    // While the child is still starting it may not lead its group yet: the base then reaches it by its own id.
    signalGroup(SIGKILL);
    kill();
}
