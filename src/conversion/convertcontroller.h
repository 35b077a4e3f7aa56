#pragma once

#include "items/oxmglobal.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

class OxmDestErrorDialog;
class OxmProfileData;
class OxmTaskItem;
class OxmTaskItemModel;
class OxmTaskItemProxyModel;
class QAbstractItemModel;
class QAbstractItemView;
class QTimer;

Q_MOC_INCLUDE("profiles/oxmprofiledata.h")
Q_MOC_INCLUDE("items/oxmtaskitem.h")

// The process-wide scheduler of conversion sessions: it starts checked tasks within the limit of parallel runs and
// one per disc, follows their runs and keeps the session's totals, pauses and stops tasks, and hands finished
// outputs for portable players to the device transfer worker.
//
// Everything runs on the GUI thread; the task items' run signals reach it as direct calls, so its slots run inside
// the items' own operations. The operations are defined by concern: state, wiring and settings in
// conversion/convertcontroller.cpp, starting and the slot filler in conversion/schedulerstart.cpp, run events and
// session accounting in conversion/schedulerevents.cpp, progress and texts in conversion/schedulerprogress.cpp,
// queries and selection counts in conversion/schedulerqueries.cpp, pausing and stopping in
// conversion/schedulerstop.cpp, the disc rule and priorities in conversion/schedulerdisc.cpp, the engine profile
// log in conversion/profilelog.cpp and the argument test modes in conversion/argumenttests.cpp.
class ConvertController : public QObject
{
    Q_OBJECT

public:
    // The decision for tasks added while a session works.
    enum JointQueue : int {
        NoDecision = 0,
        JoinRunningQueue = 1, // new tasks wait
        KeepOutOfQueue = 2,   // new tasks stay unchecked
    };

    // One task's share of the session, in milliseconds.
    struct TpTimeInfo
    {
        qint64 position = 0;
        qint64 duration = 0;
        qint64 timeLeft = 0;
    };

    static ConvertController *instance();
    ~ConvertController() override;

    // --- State, wiring and settings ---
    // The view is the task list view; the scheduler walks its model (the sorting proxy or the task model) and reads
    // its selection. Neither is owned; both may go away first.
    void init(OxmTaskItemModel *model, QAbstractItemView *view);
    // Wires one task's run signals to the scheduler; every task made with a model calls it from its constructor.
    void connectTpSignals(OxmTaskItem *item);
    OxmTaskItemProxyModel *proxyModel() const;
    void setUnCheckOnTpFinished(bool uncheck) { m_unCheckOnTpFinished = uncheck; }
    void setLogFileEnabled(bool enabled) { m_logFileEnabled = enabled; }
    bool isLogFileEnabled() const { return m_logFileEnabled; }
    void setNeedAddConverttingQueue(JointQueue decision) { m_jointQueue = decision; }
    JointQueue needAddConverttingQueue() const { return m_jointQueue; }
    void resetState();

    // --- A task leaves or hands on its run (conversion/schedulerevents.cpp) ---
    // A task is about to be destroyed: its run is accounted as aborted, its record, count, transfer and error row
    // go, and no signal carries it; the slots are filled again later, from the event loop.
    void forgetItem(OxmTaskItem *item);
    // One task carries on another's run (a task that takes the place of its last output profile): its slot,
    // counts and record move with it.
    void runTakenOver(OxmTaskItem *from, OxmTaskItem *to);

    // --- Starting (conversion/schedulerstart.cpp) ---
    bool startTp();
    bool startSelectedTasks();
    // Starts what the free slots allow among the rows under parent, in the order the view shows them.
    void startTpM(const QModelIndex &parent);

    // --- Progress (conversion/schedulerprogress.cpp) ---
    double tpProgress() const;
    qint64 tpRemainTime() const;
    QString tpProgressText(bool firstLineOnly) const;

    // --- Queries and selection counts (conversion/schedulerqueries.cpp) ---
    OxmTaskItemModel *sourceModel() const;
    int waitingTaskCountInSelection() const { return m_waitingInSelection; }
    int runningTaskCountInSelection() const { return m_runningInSelection; }
    int pausedTaskCountInSelection() const { return m_pausedInSelection; }
    int pendingTaskCountInSelection() const { return m_pendingInSelection; }
    int taskCountInSelection() const { return m_taskCountInSelection; }
    bool hasUsingGPUItem() const;
    bool hasCheckedTransferingItem() const;
    bool hasTransferingItem() const;
    bool isCheckedItemWorking() const;
    bool hasWorkingItem() const;
    int sessionItemCount() const;
    // Some checked, convertable task is in a session status, and none is outside them.
    bool isWorking() const;
    // Some checked, convertable task is in a session status (waiting, pending, working, paused, transferring).
    bool hasSomeWorking() const;
    // The states of the checked, convertable tasks; Pending sets none of the flags.
    void checkedStatus(bool &hasIdle, bool &hasWorking, bool &hasPaused, bool &hasWaiting, bool &hasTransfering) const;

    // --- Pausing and stopping (conversion/schedulerstop.cpp) ---
    void pauseTp();
    void pauseSelectedTasks();
    void stopSelectedTasks(bool withDelete);
    bool stopAllTask(bool ask, bool withDelete, bool wait, int ms);
    bool stopCheckedTask(bool ask, bool withDelete, bool wait, int ms);
    bool showStopQuestion(bool withDelete, bool transferring);
    // Handles events until every listed task has lost its engine or ms of real time have passed; drops the tasks
    // that are done with, and those deleted meanwhile.
    void waitForFinish(QList<OxmTaskItem *> &items, int ms);

    // --- One run per disc and priorities (conversion/schedulerdisc.cpp) ---
    bool hasConvertingItemInDisc(const OxmTaskItem *item);
    bool hasConvertingItemInDisc(const QString &path);
    void setProcessPriority(int level);
    void setTaskItemPriority(OxmTaskItem *item);

    // --- Engine profile log (conversion/profilelog.cpp) ---
    void beforeTpStart(OxmTaskItem *item);

    // --- Argument test modes (conversion/argumenttests.cpp) ---
    void testTpDefaultArgs();

public slots:
    void slotUpdateMaxTpCount(int maxWorkingTpCount);
    void on_loadingFinished();
    void refreshSelectedItemCount();
    void on_testMultiProfile();
    void on_testTpUseAVS();
    void on_testTpCreateAVS();

signals:
    void getProfileData(OxmProfileData &profile, bool forsave = false);
    void currentProfileChanged(const QString &url, const QString &group) const;
    void tpStarted(OxmTaskItem *item);
    void tpInfoChanged(double progress);
    void tpFinished(OxmTaskItem *item);
    void tpPaused(OxmTaskItem *item);
    void tpResumed(OxmTaskItem *item);
    // The session ended; true when the task that ended it finished Done.
    void tpFinished(bool succeeded);
    void transferFinished(OxmTaskItem *theItem);
    void statusTextReady(const QString &text, OxmTaskItem *mi);
    void tpParamsVerification(QStringList &args);
    void tpGPUAcclectorFailed(OxmTaskItem *item);

private slots:
    void slotShowError(OxmTaskItem *ti, int reason, const QString &tip);
    void on_tpStarted(OxmTaskItem *ti);
    void on_tpFinished(OxmTaskItem *ti);
    void on_tpPaused(OxmTaskItem *ti);
    void on_tpResumed(OxmTaskItem *ti);
    void on_abortWaitingItem(OxmTaskItem *ti);
    void slottpDecodeDetermineAbort(OxmTaskItem *ti);
    void on_statusChanged(OxmTaskItem *ti, Oxm::TaskStatus newStatus, Oxm::TaskStatus oldStatus);
    void slotTpFinished(OxmTaskItem *ti);
    // status: ToDeviceManger::TransferStatus.
    void on_transferFinished(OxmTaskItem *theItem, int transferingStauts);
    void on_tpInfoChanged(OxmTaskItem *ti);
    // Any engine of the task has started, first or later stage: the stored priority applies to it.
    void on_tpItemStarted(OxmTaskItem *ti);
    void on_beforeTpStart(OxmTaskItem *ti);
    void slotBeforeTpStart(OxmTaskItem *ti);

private:
    ConvertController();

    // Free slots: the limit less the running and starting tasks, never below 0.
    int freeSlots() const;
    // Schedules one recount of the selection; a recount already pending is not restarted.
    void scheduleSelectionRecount();

    // The filler's walk over the rows under parent of the walked model; false once no slot is left.
    bool fillRows(const QAbstractItemModel *walked, const QModelIndex &parent);
    // Starts or resumes one candidate that passed its checks; true when it took a slot.
    bool startCandidate(OxmTaskItem *task);
    // The first half of a run's end: counts, status, properties and tpFinished(item); answers the result.
    int closeRun(OxmTaskItem *ti);
    // A Pending task's run ended: it leaves the paused tasks, its record and its suspended engine.
    void dropPendingRun(OxmTaskItem *ti);
    // After the filler: ends the session when nothing runs, starts or pauses, or banks the clock when only paused
    // tasks are left; only when a run ended since the last test.
    void testSessionEnd();
    void endSession(bool succeeded);
    void bankSessionClock();
    void restartSessionClockIfStopped();
    // A removal gave back a slot or a record: the host hears of it and the slots are filled, from the event loop.
    void afterRemoval();

    // Session map edits, which keep the running sums.
    TpTimeInfo &sessionRecord(OxmTaskItem *item);
    void setSessionRecord(OxmTaskItem *item, const TpTimeInfo &record);
    bool removeSessionRecord(OxmTaskItem *item);
    void clearSessionRecords();
    qint64 elapsedSessionTime() const;
    // Lowers a count; false, and no change, when it is already 0 (the caller logs the point).
    static bool lowerCount(int &count);

    // The queries' set of tasks in a session status, kept by the status slot and the removal
    // (conversion/schedulerqueries.cpp).
    void noteSessionStatus(OxmTaskItem *item, Oxm::TaskStatus status);
    // Visits every task of the task model, level by level and each level in row order; stops when visit answers
    // false, and answers whether the walk went through. Without a model nothing is visited.
    bool forEachTask(const std::function<bool(OxmTaskItem *)> &visit) const;
    bool anyTask(const std::function<bool(const OxmTaskItem *)> &match) const;
    // The tasks of the view's selected rows, in the selection model's order.
    QList<OxmTaskItem *> selectedTasks() const;

    // The stop of every task, or of the checked ones only (conversion/schedulerstop.cpp).
    bool stopTasks(bool checkedOnly, bool ask, bool withDelete, bool wait, int ms);

    // The source paths of the tasks that hold their disc; a starting engine holds it only when asked to
    // (conversion/schedulerdisc.cpp).
    QSet<QString> busyDiscPaths(bool startingEngineHolds) const;

    // The disc rule's busy paths, collected once per fill of the slots (conversion/schedulerdisc.cpp): the filler
    // calls the first before its walk, the second for every task it starts or resumes, the third after the walk.
    void beginDiscFill();
    void noteDiscTaskStarted(const OxmTaskItem *item);
    void endDiscFill();

    // --- State (the slots and the queries read it on the GUI thread only) ---
    QPointer<OxmTaskItemModel> m_model;
    QPointer<QAbstractItemView> m_view;
    int m_runningInSelection = 0;
    int m_pausedInSelection = 0;
    int m_waitingInSelection = 0;
    int m_pendingInSelection = 0;
    int m_taskCountInSelection = 0;
    QPointer<OxmDestErrorDialog> m_destErrorDialog;
    bool m_unCheckOnTpFinished = true;
    bool m_logFileEnabled = false;
    int m_maxWorkingTpCount = -1;
    int m_runningTpCount = 0;
    int m_startingTpCount = 0;
    int m_pausedTpCount = 0;
    int m_completedTpCount = 0;
    int m_failedTpCount = 0;
    // Invalid while stopped.
    QElapsedTimer m_sessionTime;
    qint64 m_bankedElapsed = 0;
    QMap<OxmTaskItem *, TpTimeInfo> m_tpTimeInfos;
    int m_processPriority = 0;
    JointQueue m_jointQueue = NoDecision;
    bool m_deleteUnfinished = false;

    // Running sums of the session map's positions and durations.
    qint64 m_sumPosition = 0;
    qint64 m_sumDuration = 0;
    // The tasks counted in m_startingTpCount, m_runningTpCount and m_pausedTpCount, so that a task that goes gives
    // back exactly what it holds.
    QSet<OxmTaskItem *> m_startingItems;
    QSet<OxmTaskItem *> m_runningItems;
    QSet<OxmTaskItem *> m_pausedItems;
    // The tasks in a session status.
    QSet<OxmTaskItem *> m_sessionItems;
    // The filler's walk in progress, and a further fill asked for meanwhile.
    bool m_filling = false;
    bool m_refillRequested = false;
    // Source paths of busy tasks while a fill of the slots is under way.
    std::optional<QSet<QString>> m_busyDiscPaths;
    QTimer *m_selectionRecount = nullptr;
    // The result of the task that ended last, until the session-end test has seen it.
    std::optional<int> m_endedResult;
    // Tasks in the Transferring status, which the progress text counts apart.
    QSet<OxmTaskItem *> m_transferringItems;
    // A removal is waiting for the event loop, and whether it gave back a count.
    bool m_removalPending = false;
    bool m_removalFreedSlot = false;
};
