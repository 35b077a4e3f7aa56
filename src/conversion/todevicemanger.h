#pragma once

#include "conversion/devicetransfer.h"

#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <memory>

class OxConsoleProcess;
class OxmTaskItem;

Q_MOC_INCLUDE("items/oxmtaskitem.h")

// The process-wide worker that hands finished outputs to portable players: every 2 seconds it takes the queued
// tasks a target at a time and runs the device tool once for each group, on its own thread.
//
// The GUI thread queues a copy of what a transfer needs; the worker never reads a task, and uses its pointer only
// as the key that its report carries back.
class ToDeviceManger : public QThread
{
    Q_OBJECT

public:
    // What transferFinished reports for each task of a group.
    enum TransferStatus : int {
        Cancelled = 0,   // quitTransfering killed the tool
        Transferred = 1, // the tool ended normally with exit code 0
        ToolFailed = 2,  // the tool failed, crashed or never started; the output stays
    };

    // The one worker, made by the first call, on the GUI thread; that caller starts it. When the application object
    // goes, it is stopped, joined and deleted there: a tool run under way ends first.
    static ToDeviceManger *instance();
    ~ToDeviceManger() override;

    // GUI thread: queues the finished task, copying its target, output path, split and audio flags and cover.
    void addItem(OxmTaskItem *item);
    // GUI thread: the task is going away; its queue entries and any report not yet delivered are dropped.
    void forgetItem(OxmTaskItem *item);
    // GUI thread: another task carries on this one's run; its queue entries and reports now name that task.
    void itemTakenOver(OxmTaskItem *from, OxmTaskItem *to);
    // GUI thread: cancels the tool run under way, whichever tasks it serves; the queue stays.
    void quitTransfering();
    // Ends the loop before its next pass and interrupts its sleep; the caller may then wait().
    void requestStop();
    void pause();

    // GUI thread: the programs that transfers queued from now on run. By default the device tool and the
    // media-info tool beside the application.
    void setToolPrograms(const QString &deviceTool, const QString &infoTool);

    // Apple players take a cover picture with every file.
    static bool needCover(const QString &url);

signals:
    // Delivered on the GUI thread, once for each task of an ended tool run, in the order of its group.
    void transferFinished(OxmTaskItem *theItem, int status);

protected:
    void run() override;

protected slots:
    // The tool's process reports here; a transfer needs nothing of its output or its exit.
    void on_tpStdoutReady();
    void on_tpStderrReady();
    void on_tpStarted();
    void on_tpPaused();
    void on_tpResumed();
    void on_tpError(QProcess::ProcessError error);
    void on_tpFinished(int exitCode, QProcess::ExitStatus exitStatus);

private:
    // What m_status holds: the run being prepared, its tool started, or the tool to be killed.
    enum RunState : int { Preparing = -1, CancelRequested = 0, ToolStarted = 1 };

    ToDeviceManger();

    // Worker thread.
    bool stopRequested();
    void sleepBetweenPasses();
    void transferPass();
    QList<DeviceTransfer> groupFor(const QString &url);
    void removeItems(const QList<DeviceTransfer> &group);
    void startOutputToDeviceTp(const QList<DeviceTransfer> &group);
    void initOxmdeviceProcess();
    TransferStatus runDeviceTool(const QString &program, const QStringList &arguments);
    void report(const QList<DeviceTransfer> &group, TransferStatus status);

    // GUI thread.
    void deliver(quint64 ticket, const QList<quint64> &runTickets, int status);

    // Shared: the queue, in the order tasks were added, under its mutex, which no tool run holds.
    QList<DeviceTransfer> m_items;
    QMutex m_itemsMutex;
    // The one shared run state, written by the worker and by quitTransfering.
    std::atomic<int> m_status{Preparing};
    // The stop request, and the wait condition that cuts the sleep between passes short.
    bool m_stop = false;
    QMutex m_stopMutex;
    QWaitCondition m_wake;

    // Worker thread only: the device tool's process, made by the first run and kept for the next.
    std::unique_ptr<OxConsoleProcess> m_process;

    // GUI thread only: the reports still to be delivered, by ticket, and what new entries get.
    QHash<quint64, OxmTaskItem *> m_expected;
    quint64 m_nextTicket = 1;
    QString m_deviceTool;
    QString m_infoTool;
};
