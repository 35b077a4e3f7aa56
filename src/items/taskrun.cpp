// The run of a task: its stages, the engine process that carries them, and the end of every engine run.

#include "items/oxmtaskitem.h"

#include "conversion/oxconsoleprocess.h"
#include "conversion/tasklogger.h"
#include "framework/oxpopwidget.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/writelog.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

// A failing GPU encoder is tried again after this pause while it has made at most MaxGpuAttempts attempts and its
// first output is still smaller than GpuOutputLimit bytes: an encoder that fails that early never got going.
constexpr int GpuRetryDelayMs = 200;
constexpr int MaxGpuAttempts = 2;
constexpr qint64 GpuOutputLimit = 5120;

constexpr int NoticeMs = 5000;
// How long a silent kill waits for the engine to be gone.
constexpr int SilentKillWaitMs = 3000;

bool isConversionStage(int stage)
{
    return stage == OxmTaskItem::SinglePass || stage == OxmTaskItem::FirstPass || stage == OxmTaskItem::SecondPass;
}

int passOfStage(int stage)
{
    switch (stage) {
    case OxmTaskItem::FirstPass:
        return 1;
    case OxmTaskItem::SecondPass:
        return 2;
    default:
        return 0;
    }
}

} // namespace

void OxmTaskItem::startTp()
{
    switch (m_stage) {
    case NoRun:
        if (!isConvertable()) {
            OXM_LOG_POINT("the task cannot be converted");
            return;
        }
        if (!initCovertProcess())
            return;
        // The decode check is passed at once unless a host holds the task there (startDetermineDecodeFormat).
        m_stage = DecodeCheck;
        m_stage = nextStage();
        startTp();
        return;
    case DecodeCheck:
        OXM_LOG_POINT("waiting for the decode check");
        return;
    case SinglePass:
    case FirstPass:
    case SecondPass:
        startMainTp();
        return;
    case Thumbnails:
        if (isSplitOut())
            startPSPThumbnailsTpSplit();
        else
            startPSPThumbnailsTpNoSplit();
        return;
    case QueuedRuns:
        startExtAudioisCreating();
        return;
    default:
        OXM_LOG_POINT("unknown stage");
        return;
    }
}

int OxmTaskItem::successorOf(int stage) const
{
    switch (stage) {
    case DecodeCheck:
        return m_data->is2PassMode() ? FirstPass : SinglePass;
    case SinglePass:
    case SecondPass: {
        const bool videoProfile =
            OxProfileManager::instance(nullptr, false)->profileType(templateUrl()) == int(Ox::ProfileKind::Video);
        return isPspProfile() && videoProfile ? Thumbnails : NoRun;
    }
    case FirstPass:
        return SecondPass;
    case Thumbnails:
        return NoRun;
    default:
        OXM_LOG_POINT("no stage follows");
        return NoRun;
    }
}

int OxmTaskItem::nextStage()
{
    if (m_stage != QueuedRuns)
        return successorOf(m_stage);
    ++m_extAudioIndex;
    if (m_extAudioIndex <= m_extAudioCount)
        return QueuedRuns;
    // The conversion's own list ran last: go on as the stage that queued the runs would have.
    return m_stageAfterQueue == NoRun ? int(NoRun) : successorOf(m_stageAfterQueue);
}

bool OxmTaskItem::initCovertProcess()
{
    emit beforeTpStart(this);
    if (m_targetUrl.isEmpty()) {
        OXM_LOG_POINT("the task has no output folder");
        return false;
    }
    if (m_tp) {
        // A process kept from a print-only run: nothing of that run may reach this one.
        m_tp->clearArguments();
        m_tp->setProperty(RunProp::CannotGpuAccelerator, false);
        m_tp->setProperty(RunProp::GpuAcceleratorTryTimes, 0);
        m_tp->setProperty(RunProp::QuitByUser, false);
        m_data->setPropValue(Prop::IgnoreLevelParam, false);
    } else {
        m_tp = new OxConsoleProcess(nullptr, QProcess::SeparateChannels);
        connectProcess(m_tp);
    }
    m_data->setTargetPath(createTargetFileName());
    // The queued runs of stage 6 and both passes count as one working time.
    m_workingTime = 0;
    m_runClock.restart();
    return true;
}

void OxmTaskItem::setTp(OxConsoleProcess *tp)
{
    m_tp = tp;
    if (tp)
        connectProcess(tp);
}

void OxmTaskItem::connectProcess(OxConsoleProcess *tp)
{
    connect(tp, &QProcess::readyReadStandardOutput, this, &OxmTaskItem::on_tpStdoutReady);
    connect(tp, &QProcess::readyReadStandardError, this, &OxmTaskItem::on_tpStderrReady);
    connect(tp, &QProcess::started, this, &OxmTaskItem::on_tpStarted);
    connect(tp, &OxConsoleProcess::paused, this, &OxmTaskItem::on_tpPaused);
    connect(tp, &OxConsoleProcess::resumed, this, &OxmTaskItem::on_tpResumed);
    connect(tp, &QProcess::finished, this, &OxmTaskItem::on_tpFinished);
    connect(tp, &QProcess::errorOccurred, this, &OxmTaskItem::on_tpError);
}

void OxmTaskItem::loadEngine(const QStringList &args)
{
    const QString engine = OxmConvertTaskUtils::s_encCmd();
    m_tp->clearArguments();
    m_tp->addArgument(engine);
    m_tp->setWorkingDirectory(QFileInfo(engine).absolutePath());
    m_tp->addArguments(args);
}

void OxmTaskItem::startMainTp()
{
    m_extAudioCount = 0;
    if (!m_tp || m_tp->state() != QProcess::NotRunning) {
        OXM_LOG_POINT();
        return;
    }
    m_tp->setProperty(RunProp::ReserveOut, true);
    if (m_stage == FirstPass) {
        m_data->setPropValue(Prop::PassLogFile,
                             QDir::tempPath() + u'/' + QUuid::createUuid().toString(QUuid::WithBraces));
    }
    m_extAudioParams.clear();
    m_extAudioIndex = 0;

    QStringList args;
    if (!buildStageArguments(passOfStage(m_stage), args))
        return;
    if (m_extAudioCount == 0) {
        loadEngine(args);
    } else {
        // The extra-audio files are made first; the conversion's own list runs last.
        m_extAudioParams.append(args);
        loadEngine(m_extAudioParams.constFirst());
        m_stageAfterQueue = m_stage;
        m_stage = QueuedRuns;
    }
    m_tp->start();
    if (m_stage == SinglePass || m_stage == FirstPass) {
        m_workingTime = 0;
        m_runClock.restart();
    }
}

void OxmTaskItem::startExtAudioisCreating()
{
    if (!m_tp || m_extAudioIndex < 0 || m_extAudioIndex >= m_extAudioParams.size()) {
        OXM_LOG_POINT("no queued run to start");
        return;
    }
    loadEngine(m_extAudioParams.at(m_extAudioIndex));
    m_tp->start();
}

void OxmTaskItem::addRunTemporaryFile(const QString &path)
{
    if (!path.isEmpty() && !m_runTemporaryFiles.contains(path))
        m_runTemporaryFiles.append(path);
}

void OxmTaskItem::removeRunTemporaryFiles()
{
    for (const QString &path : std::as_const(m_runTemporaryFiles))
        QFile::remove(path);
    m_runTemporaryFiles.clear();
}

void OxmTaskItem::killEngineSilently()
{
    m_gpuRetryTimer.stop();
    if (m_tp) {
        OxConsoleProcess *tp = m_tp;
        tp->disconnect(this);
        m_tp = nullptr;
        if (tp->state() != QProcess::NotRunning) {
            tp->kill();
            tp->waitForFinished(SilentKillWaitMs);
        }
        // Perhaps inside one of its own signals; its destructor takes whatever the engine started with it.
        tp->deleteLater();
    }
    m_stage = NoRun;
    m_pos = 0.0;
    removeRunTemporaryFiles();
}

// --- The process's reports ---

void OxmTaskItem::on_tpStarted()
{
    emit tpItemStarted(this);
    m_statusText.clear();
    const int current = status(Oxm::StatusStatusRole).toInt();
    if (current == Oxm::Working)
        return; // a later stage of the same run
    if (Oxm::isPausedStatus(current)) {
        // A pause took the engine before this one as it was ending: the run stays paused, and so does its new
        // engine, until the task is resumed.
        m_tp->pause();
        return;
    }
    setStatus(Oxm::Working, Oxm::StatusStatusRole);
    emit tpStarted(this);
}

void OxmTaskItem::on_tpStdoutReady()
{
    if (m_tp)
        processStdoutTpLog(m_tp->readAllStandardOutput());
}

void OxmTaskItem::on_tpStderrReady()
{
    if (m_tp)
        m_logger->processStderrTpLog(m_tp->readAllStandardError());
}

void OxmTaskItem::on_tpPaused()
{
    // The held engine of a later stage: the run was paused, and counted so, already.
    if (Oxm::isPausedStatus(status(Oxm::StatusStatusRole).toInt()))
        return;
    setStatus(Oxm::Paused, Oxm::StatusStatusRole);
    emit tpPaused(this);
}

void OxmTaskItem::on_tpResumed()
{
    setStatus(Oxm::Working, Oxm::StatusStatusRole);
    emit tpResumed(this);
}

void OxmTaskItem::on_tpError(QProcess::ProcessError error)
{
    if (error == QProcess::FailedToStart && m_tp) {
        // No finished() follows: the run ends here, or its slot in the scheduler would be lost. A stop asked for
        // before the failure came decides the result and the fate of the output, as it does for a running engine.
        m_logger->appendLog(m_tp->errorString().toHtmlEscaped());
        if (m_tp->property(RunProp::QuitByUser).toBool()) {
            endRun(Oxm::Aborted);
            return;
        }
        m_tp->setProperty(RunProp::ReserveOut, true);
        endRun(Oxm::Failed);
        return;
    }
    // A crash is reported here before finished(), which then ends the run in stage 0 as failed. An engine killed
    // from outside says nothing of it itself; the kill that ends a stop is no fault.
    if (error == QProcess::Crashed && m_tp && !m_tp->property(RunProp::QuitByUser).toBool())
        m_logger->appendLog(tr("The engine ended unexpectedly: %1").arg(m_tp->errorString()).toHtmlEscaped());
    setStatus(Oxm::Aborted, Oxm::StatusResultRole);
    m_stage = NoRun;
    m_pos = 0.0;
}

void OxmTaskItem::on_tpFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    const bool byUser = m_tp && m_tp->property(RunProp::QuitByUser).toBool();
    const bool succeeded = exitCode == 0 && exitStatus == QProcess::NormalExit;
    bool runOver = true;
    if (m_tp && !byUser && succeeded) {
        m_stage = nextStage();
        if (m_stage == NoRun || m_stage == Thumbnails)
            closeWorkingTime();
        switch (m_stage) {
        case SecondPass:
            emit statusChanged(this, Oxm::Working, Oxm::Working);
            [[fallthrough]];
        case Thumbnails:
        case QueuedRuns:
            startTp();
            runOver = false;
            break;
        case NoRun:
            break;
        default:
            OXM_LOG_POINT("a finished engine run left an unexpected stage");
            break;
        }
    } else if (m_tp && !byUser && retriesGpuEncoder()) {
        retryGpuEncoder();
        runOver = false;
    }
    if (runOver) {
        Oxm::TaskResult result = Oxm::Done;
        if (byUser)
            result = Oxm::Aborted;
        else if (!m_tp || !succeeded)
            result = Oxm::Failed;
        endRun(result);
    }
    if (byUser)
        emit tpItemFinishedByUser(this);
    else
        emit tpItemFinished(this);
}

void OxmTaskItem::closeWorkingTime()
{
    m_workingTime += runClockElapsed();
    m_logger->appendTimeElapsed(m_workingTime);
    m_workingTime = 0;
}

// --- GPU encoder retries ---

bool OxmTaskItem::retriesGpuEncoder() const
{
    // Once the GPU encoder has been given up, a further failure ends the run, or it would restart without end.
    return isConversionStage(m_stage) && m_tp->property(RunProp::UseGpuAccelerator).toBool()
           && !m_tp->property(RunProp::CannotGpuAccelerator).toBool();
}

void OxmTaskItem::retryGpuEncoder()
{
    bool counted = false;
    int attempts = m_tp->property(RunProp::GpuAcceleratorTryTimes).toInt(&counted);
    if (!counted)
        attempts = 1;
    const qint64 outputBytes = QFileInfo(getFirstOutPutFile()).size();
    if (attempts <= MaxGpuAttempts && outputBytes < GpuOutputLimit)
        m_tp->setProperty(RunProp::GpuAcceleratorTryTimes, attempts + 1);
    else
        m_tp->setProperty(RunProp::CannotGpuAccelerator, true);
    emit statusChanged(this, Oxm::Working, Oxm::Working);

    if (m_tp->property(RunProp::CannotGpuAccelerator).toBool()) {
        startTp();
        emit tpGPUAcceleratorFailed(this);
        return;
    }
    m_gpuRetryTimer.setSingleShot(true);
    connect(&m_gpuRetryTimer, &QTimer::timeout, this, &OxmTaskItem::retryForGPUAccelerator, Qt::UniqueConnection);
    m_gpuRetryTimer.start(GpuRetryDelayMs);
}

void OxmTaskItem::retryForGPUAccelerator()
{
    if (!m_tp) {
        OXM_LOG_POINT("the run ended before its retry");
        return;
    }
    startTp();
}

// --- The end of a run ---

void OxmTaskItem::endRun(Oxm::TaskResult result)
{
    m_gpuRetryTimer.stop();
    m_stage = NoRun;
    if (result == Oxm::Done)
        setStatus(Oxm::FullProgress, Oxm::StatusProgressRole);
    setStatus(result, Oxm::StatusResultRole);
    if (result == Oxm::Done)
        showCompletionNotice();

    const bool keepOutput = m_tp && m_tp->property(RunProp::ReserveOut).toBool();
    if (m_tp && status(Oxm::StatusResultRole).toInt() != Oxm::Done && !keepOutput)
        removeOutputFile();
    releaseProcess();
    removeRunTemporaryFiles();

    emit statusTextReady(m_statusText, this);
    emit tpInfoChanged(this);
    emit tpFinished(this);
}

void OxmTaskItem::releaseProcess()
{
    if (m_tp) {
        m_tp->disconnect(this);
        // Perhaps inside its own finished(): it goes when control is back in the event loop.
        m_tp->deleteLater();
        m_tp = nullptr;
    }
    m_pos = 0.0;
}

void OxmTaskItem::showCompletionNotice()
{
    if (!OxPref::value(PrefKey::ShowInfo, true).toBool())
        return;
    const auto translate = [](const char *text) { return QCoreApplication::translate("OxmTaskItem", text); };
    QString taskName;
    if (m_data->nameEditByUser()) {
        taskName = m_data->displayName();
    } else {
        taskName = name();
        const ItemDefines::ITEM_TYPE kind = itemType();
        if (kind == ItemDefines::JointVideo || kind == ItemDefines::JointAudio)
            taskName.replace(QStringLiteral("Joint Item"), translate("Joint Item"));
        else if (kind == ItemDefines::JointPictures)
            taskName.replace(QStringLiteral("Picture Joint Items"), translate("Picture Joint Items"));
    }
    OxPopWidget::s_delayCloseMs = NoticeMs;
    OxPopWidget::showText(OxPref::product_name(), translate("Conversion finished:") + u'\n' + taskName, true,
                          Qt::AlignLeft | Qt::AlignVCenter);
}
