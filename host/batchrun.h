#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

class HostSession;
class OxmTaskItem;
class QSocketNotifier;

// What a run without a display needs before the application object exists: the offscreen platform, and preferences
// of its own that go with it, so that nothing the user stored changes what it converts.
class BatchEnvironment
{
public:
    static bool isRequested(int argc, char *argv[]);
    BatchEnvironment();
    // Writes out what the run left pending, so that nothing brings the removed folder back.
    ~BatchEnvironment();

private:
    QTemporaryDir m_preferences;
};

// Imports the paths, converts every checked task and reports each on standard output, one line a task: its result,
// its output file (empty when a task that did not end done left none) and its source, separated by tabs. A backslash,
// line end or tab in a path is written as "\\", "\n", "\r" or "\t". Reasons go to standard error. Never waits on a
// dialog.
//
// An interrupt, hang-up or termination stops the run as the window's Stop does: every engine is asked to quit and
// killed if it has not within the scheduler's grace, unfinished files are deleted, and the tasks are reported. A signal
// that was ignored when the run began, as nohup ignores the hang-up, stays ignored.
class BatchRun : public QObject
{
    Q_OBJECT

public:
    enum ExitCode : int {
        AllDone = 0,
        SomethingFailed = 1, // a path gave no task, or a task did not end Done
    };

    BatchRun(HostSession &session, const QStringList &paths);
    ~BatchRun() override;

    // Runs the event loop until the import and every conversion ended.
    int exec();

signals:
    void finished();

private:
    // The signals that stop the run arrive through a pipe, so that the stop runs in the event loop.
    void watchStopSignals();
    void onStopSignal();
    void onImportEnd();
    void startConversion();
    // Ends the run once no task is queued, running or paused.
    void finishWhenSettled();
    void finish();

    // Paths that gave no valid task, each named on standard error.
    int reportUnread();
    // One line a task; answers how many did not end Done.
    int reportTasks();
    void explainFailure(OxmTaskItem *task);

    HostSession &m_session;
    QStringList m_paths;
    QList<QPointer<OxmTaskItem>> m_tasks;
    QSet<QString> m_playerFilesBefore; // on the target player as the conversions start, to tell its new copies
    QSocketNotifier *m_stopNotifier = nullptr;
    bool m_stopping = false;
    bool m_finished = false;
    int m_unread = 0;
    int m_exitCode = AllDone;
};
