// The session's progress in the status bar, and the commands that the tasks' states allow.

#include "hostsession.h"
#include "mainwindow.h"

#include "controllers/loadcontroller.h"
#include "conversion/convertcontroller.h"
#include "items/oxmglobal.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

namespace {

// The bar counts tenths of a percent, so that long runs still move it.
constexpr int ProgressSteps = 1000;
// A run changes the model several times a second; the states are looked at once per pause of this length.
constexpr int StateDelayMs = 100;

int progressSteps(double percent)
{
    return qRound(qBound(0.0, percent, 100.0) * ProgressSteps / 100.0);
}

} // namespace

void MainWindow::createStatusBar()
{
    m_progressText = new QLabel(this);
    m_progressText->setTextFormat(Qt::RichText);
    m_progressText->setText(tr("Ready"));
    m_progressBar = new QProgressBar(this);
    m_progressBar->setRange(0, ProgressSteps);
    m_progressBar->setValue(0);
    m_progressBar->setMaximumWidth(260);
    m_progressBar->setMinimumWidth(180);
    statusBar()->addWidget(m_progressText, 1);
    statusBar()->addPermanentWidget(m_progressBar);
}

void MainWindow::connectScheduler()
{
    ConvertController *scheduler = ConvertController::instance();
    // The text of the progress reads every task of the session: read once per pass of the event loop, not once per
    // task that a start or a stop of the whole list changes.
    m_progressTimer.setSingleShot(true);
    m_progressTimer.setInterval(0);
    connect(&m_progressTimer, &QTimer::timeout, this, &MainWindow::showProgress);
    connect(scheduler, &ConvertController::tpInfoChanged, this, &MainWindow::scheduleProgress);
    connect(scheduler, qOverload<OxmTaskItem *>(&ConvertController::tpFinished), this, &MainWindow::noteTaskFinished);
    connect(scheduler, qOverload<bool>(&ConvertController::tpFinished), this, &MainWindow::showSessionEnd);
    connect(scheduler, &ConvertController::tpStarted, this, &MainWindow::showSessionQueued);
    connect(scheduler, &ConvertController::tpPaused, this, &MainWindow::scheduleStateUpdate);
    connect(scheduler, &ConvertController::tpResumed, this, &MainWindow::scheduleStateUpdate);

    // Checking, adding and removing tasks change what can be started.
    OxmTaskItemModel *model = m_session.model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &MainWindow::scheduleStateUpdate);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &MainWindow::scheduleStateUpdate);
    connect(model, &QAbstractItemModel::modelReset, this, &MainWindow::scheduleStateUpdate);
    connect(model, &QAbstractItemModel::dataChanged, this, &MainWindow::scheduleStateUpdate);
    connect(m_session.loadController(), &LoadController::loadingFinished, this, &MainWindow::scheduleStateUpdate);

    m_stateTimer.setSingleShot(true);
    m_stateTimer.setInterval(StateDelayMs);
    connect(&m_stateTimer, &QTimer::timeout, this, &MainWindow::updateCommandStates);
}

void MainWindow::scheduleProgress()
{
    if (!m_progressTimer.isActive())
        m_progressTimer.start();
}

void MainWindow::showProgress()
{
    const ConvertController *scheduler = ConvertController::instance();
    const QString text = scheduler->tpProgressText(true).trimmed();
    if (!text.isEmpty()) {
        m_progressText->setText(text);
        m_progressText->setToolTip(scheduler->tpProgressText(false).replace(u'\n', QStringLiteral("<br>")));
    } else if (m_sessionOpen) {
        m_progressText->setText(tr("Converting..."));
    }
    m_progressBar->setValue(progressSteps(scheduler->tpProgress()));
    scheduleStateUpdate();
}

void MainWindow::noteTaskFinished(OxmTaskItem *task)
{
    if (task->status(Oxm::StatusResultRole).toInt() == Oxm::Done)
        ++m_sessionDone;
    else
        ++m_sessionFailed;
}

// The scheduler clears its session when it ends; the bar then shows the share of the session's tasks that were done,
// so that a stopped or failed task never reads as converted.
void MainWindow::showSessionEnd()
{
    // A progress still to be shown belongs to the session that ended.
    m_progressTimer.stop();
    const int finished = m_sessionDone + m_sessionFailed;
    m_progressBar->setValue(finished == 0 ? 0 : progressSteps(100.0 * m_sessionDone / finished));
    m_progressText->setText(
        m_sessionFailed == 0 ? tr("Finished. Done: %1").arg(m_sessionDone)
                             : tr("Finished. Done: %1, failed or stopped: %2").arg(m_sessionDone).arg(m_sessionFailed));
    m_progressText->setToolTip({});
    m_sessionOpen = false;
    m_sessionDone = 0;
    m_sessionFailed = 0;
    scheduleStateUpdate();
}

// Tasks wait for their engines: the end of an earlier session no longer stands in the status bar.
void MainWindow::showSessionQueued()
{
    if (!m_sessionOpen)
        m_progressText->setText(tr("Converting..."));
    m_sessionOpen = true;
    scheduleStateUpdate();
}

void MainWindow::scheduleStateUpdate()
{
    if (!m_stateTimer.isActive())
        m_stateTimer.start();
}

// Start needs a checked task outside the run or a paused one; pause a checked one under way; stop anything queued,
// running, paused or transferring.
void MainWindow::updateCommandStates()
{
    const ConvertController *scheduler = ConvertController::instance();
    bool idle = false;
    bool working = false;
    bool paused = false;
    bool waiting = false;
    bool transferring = false;
    scheduler->checkedStatus(idle, working, paused, waiting, transferring);
    m_actions[Start]->setEnabled(idle || paused);
    m_actions[Pause]->setEnabled(working || waiting);
    // Any run, also of a task unchecked while it converts: stopping all stops it too.
    m_actions[Stop]->setEnabled(scheduler->hasWorkingItem());
}
