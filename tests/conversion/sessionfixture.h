#pragma once

// Whole conversion sessions through the scheduler, set up as the host sets it up: a task tree that a tree view shows
// through the sorting proxy. What the session tests watch of it: the order in which tasks are handed their runs, the
// engines at work at any moment, the ends of sessions and the engines' processes; and a random sequence of what a
// user does while tasks run.

#include "conversion/convertcontroller.h"
#include "conversion/oxconsoleprocess.h"
#include "conversion/tasklogger.h"
#include "framework/oxmessagebox.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitemproxymodel.h"
#include "items/oxtaskcolumn.h"
#include "items/taskfixture.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QTreeView>

#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <unistd.h>

namespace Session {

// Long enough for stopped engines to end and for the last tasks of a session to convert.
constexpr int RestTimeoutMs = 60000;
// Long enough for a second, wrong end of a session to show.
constexpr int SettleMs = 300;

inline ConvertController *scheduler()
{
    return ConvertController::instance();
}

inline int statusOf(const OxmTaskItem *task)
{
    return task->status(Oxm::StatusStatusRole).toInt();
}

inline int resultOf(const OxmTaskItem *task)
{
    return task->status(Oxm::StatusResultRole).toInt();
}

inline QString nameOf(const OxmTaskItem *task)
{
    return task->itemData()->name();
}

// Queued, running or paused: what holds a session open. A transfer to a device does not.
inline bool holdsSession(const OxmTaskItem *task)
{
    switch (statusOf(task)) {
    case Oxm::Waiting:
    case Oxm::Pending:
    case Oxm::Working:
    case Oxm::Paused:
        return true;
    default:
        return false;
    }
}

inline bool hasLiveEngine(OxmTaskItem *task)
{
    return task->getTp() && task->getTp()->state() != QProcess::NotRunning;
}

// An engine leads a process group of its own.
inline bool processGroupIsGone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(-pid), 0) == -1 && errno == ESRCH;
}

// The processes whose parent is this one, read from /proc.
inline QList<qint64> childProcesses()
{
    QList<qint64> children;
    const qint64 self = ::getpid();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isProcess = false;
        const qint64 pid = entry.toLongLong(&isProcess);
        if (!isProcess)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == self)
            children.append(pid);
    }
    return children;
}

// The seeds of random sequences: fresh ones, as many as OXM_SESSION_SEEDS asks or the default, or the one that
// OXM_SESSION_SEED replays.
inline QList<quint32> seedsToRun(int defaultCount)
{
    bool replay = false;
    if (const quint32 seed = qEnvironmentVariable("OXM_SESSION_SEED").toUInt(&replay); replay)
        return {seed};
    bool given = false;
    const int asked = qEnvironmentVariableIntValue("OXM_SESSION_SEEDS", &given);
    QList<quint32> seeds;
    for (int i = 0; i < qMax(1, given ? asked : defaultCount); ++i)
        seeds.append(QRandomGenerator::global()->generate());
    return seeds;
}

// The task tree, the sorting proxy and the view, bound to the scheduler.
class Rig
{
public:
    Rig()
    {
        tester = bindSortingProxy(proxy, tree.model, view);
        view.setModel(&proxy);
        scheduler()->init(&tree.model, &view);
    }

    // Sorts as a click on the column's header does.
    void sortBy(QLatin1StringView key, Qt::SortOrder order)
    {
        view.header()->setSortIndicator(tree.column(key), order);
        proxy.sort(tree.column(key), order);
    }

    QList<OxmTaskItem *> tasks() const
    {
        QList<OxmTaskItem *> all;
        tree.model.rootItem()->forEachDescendant([&](OxmTaskItem *task) {
            all.append(task);
            return true;
        });
        return all;
    }

    // The names of the top-level rows as the view shows them.
    QStringList shownNames() const
    {
        QStringList names;
        for (int row = 0; row < proxy.rowCount(); ++row)
            names.append(nameOf(tree.model.getItem(proxy.index(row, 0))));
        return names;
    }

    void select(const QList<OxmTaskItem *> &chosen)
    {
        view.selectionModel()->clearSelection();
        for (const OxmTaskItem *task : chosen) {
            view.selectionModel()->select(proxy.mapFromSource(tree.model.indexOf(task)),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // Engines that have started or are starting, are not paused and were not asked to quit: what takes a slot. A
    // paused engine that is stopped runs again to quit.
    int workingEngines() const
    {
        int working = 0;
        for (OxmTaskItem *task : tasks()) {
            working += hasLiveEngine(task) && !task->getTp()->isPaused()
                       && !task->getTp()->property(RunProp::QuitByUser).toBool();
        }
        return working;
    }

    bool anyTaskBusy() const
    {
        const QList<OxmTaskItem *> all = tasks();
        return std::any_of(all.cbegin(), all.cend(),
                           [](OxmTaskItem *task) { return holdsSession(task) || hasLiveEngine(task); });
    }

    TaskTree tree;
    OxmTaskItemProxyModel proxy{nullptr};
    QTreeView view;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// What the scheduler and the tasks report during sessions, with the faults that show at once noted as they happen.
class Watch
{
public:
    Watch(Rig &rig, int limit) : m_rig(rig), m_limit(limit)
    {
        ConvertController *s = scheduler();
        QObject::connect(s, &ConvertController::tpStarted, &m_context, [this](OxmTaskItem *) { m_activity = true; });
        QObject::connect(s, &ConvertController::tpResumed, &m_context, [this](OxmTaskItem *) { m_activity = true; });
        QObject::connect(s, qOverload<OxmTaskItem *>(&ConvertController::tpFinished), &m_context,
                         [this](OxmTaskItem *task) {
                             m_activity = true;
                             finished.append(nameOf(task));
                         });
        QObject::connect(s, qOverload<bool>(&ConvertController::tpFinished), &m_context,
                         [this](bool succeeded) { sessionEnded(succeeded); });
        QObject::connect(s, &ConvertController::transferFinished, &m_context,
                         [this](OxmTaskItem *task) { transferred.append(nameOf(task)); });
    }

    // Follows a task's runs: when it is handed one, which opens a session if none is open, and each engine it starts.
    void follow(OxmTaskItem *task)
    {
        QObject::connect(task, &OxmTaskItem::beforeTpStart, &m_context, [this](OxmTaskItem *t) {
            m_activity = true;
            handedOver.append(nameOf(t));
        });
        QObject::connect(task, &OxmTaskItem::tpItemStarted, &m_context, [this](OxmTaskItem *t) {
            enginePids.append(t->getTp()->processId());
            checkLimit(QStringLiteral("an engine of %1 started").arg(nameOf(t)));
        });
    }

    void checkLimit(const QString &when)
    {
        const int working = m_rig.workingEngines();
        mostWorking = qMax(mostWorking, working);
        if (working > m_limit)
            faults.append(QStringLiteral("%1 engines at work when %2 (%3)").arg(working).arg(when, phase));
    }

    // Once nothing is busy, the session that ran has been told to have ended.
    void checkQuiet(const QString &when)
    {
        if (m_activity && !m_rig.anyTaskBusy())
            faults.append(QStringLiteral("nothing is busy but the session did not end, %1 (%2)").arg(when, phase));
    }

    // What is going on, for the faults' messages.
    QString phase;

    QStringList handedOver;
    QStringList finished;
    QStringList transferred;
    QList<bool> sessionEnds;
    QList<qint64> enginePids;
    int mostWorking = 0;
    QStringList faults;

private:
    void sessionEnded(bool succeeded)
    {
        sessionEnds.append(succeeded);
        if (!m_activity)
            faults.append(QStringLiteral("a session ended twice (%1)").arg(phase));
        m_activity = false;
        for (OxmTaskItem *task : m_rig.tasks()) {
            if (holdsSession(task) || hasLiveEngine(task))
                faults.append(QStringLiteral("the session ended while %1 was busy (%2)").arg(nameOf(task), phase));
        }
    }

    Rig &m_rig;
    int m_limit;
    bool m_activity = false;
    QObject m_context;
};

// Answers every question: Yes, and the stop question's "delete unfinished files" as last chosen.
class Answers
{
public:
    Answers()
    {
        OxMessageBox::setAnswerHook([this](const OxMessageBox &box) {
            if (auto *checkBox = box.findChild<QCheckBox *>())
                checkBox->setChecked(deleteUnfinished);
            return QDialogButtonBox::Yes;
        });
    }
    ~Answers() { OxMessageBox::setAnswerHook({}); }

    bool deleteUnfinished = false;
};

// A random sequence of what a user does while tasks run: start, pause, resume by starting again, stop, remove a task,
// and engines that fail, the source deleted before a start or the engine killed. Each step is written to the trace,
// so that a failure tells what led to it.
class RandomSequence
{
public:
    RandomSequence(Rig &rig, Watch &watch, quint32 seed) : m_rig(rig), m_watch(watch), m_random(seed) {}

    // Each step is followed by this much time, at most, in which the engines and the scheduler's timers work.
    int longestPauseMs = 150;
    // Tasks are removed while more than this many remain.
    int fewestTasks = 2;

    void run(int steps)
    {
        for (int step = 0; step < steps; ++step) {
            m_watch.phase = QStringLiteral("step %1").arg(step);
            m_trace.append(QString::number(step) + u' ' + act());
            // Now and then the next step follows at once, as when the host does two things in one go.
            const QString after = QStringLiteral("after step %1").arg(step);
            if (m_random.bounded(NoPauseOneIn) != 0) {
                QTest::qWait(int(m_random.bounded(longestPauseMs + 1)));
                m_watch.checkQuiet(after);
            }
            m_watch.checkLimit(after);
        }
    }

    QString trace() const { return m_trace.join(QStringLiteral("; ")); }

private:
    // One step: it acts and tells what it did.
    using Step = QString (RandomSequence::*)();

    QString act()
    {
        struct Weighted
        {
            int weight;
            Step step;
        };
        static constexpr Weighted Steps[] = {
            {6, &RandomSequence::start},      {3, &RandomSequence::startSome}, {3, &RandomSequence::pause},
            {2, &RandomSequence::pauseSome},  {1, &RandomSequence::stopAll},   {1, &RandomSequence::stopChecked},
            {1, &RandomSequence::stopSome},   {3, &RandomSequence::removeOne}, {1, &RandomSequence::deleteSource},
            {2, &RandomSequence::killEngine},
        };
        int total = 0;
        for (const Weighted &w : Steps)
            total += w.weight;
        int draw = int(m_random.bounded(total));
        for (const Weighted &w : Steps) {
            if (draw < w.weight)
                return (this->*w.step)();
            draw -= w.weight;
        }
        return {};
    }

    QString start()
    {
        scheduler()->startTp();
        return QStringLiteral("start");
    }

    QString startSome()
    {
        return onSome(QStringLiteral("start"), [] { scheduler()->startSelectedTasks(); });
    }

    QString pause()
    {
        scheduler()->pauseTp();
        return QStringLiteral("pause");
    }

    QString pauseSome()
    {
        return onSome(QStringLiteral("pause"), [] { scheduler()->pauseSelectedTasks(); });
    }

    QString stopAll()
    {
        const QString how = chooseStop();
        scheduler()->stopAllTask(true, true, m_waitForStop, StopWaitMs);
        return QStringLiteral("stop all") + how;
    }

    QString stopChecked()
    {
        const QString how = chooseStop();
        scheduler()->stopCheckedTask(true, true, m_waitForStop, StopWaitMs);
        return QStringLiteral("stop checked") + how;
    }

    QString stopSome()
    {
        const QString how = chooseStop();
        return onSome(QStringLiteral("stop"), [] { scheduler()->stopSelectedTasks(true); }) + how;
    }

    QString removeOne()
    {
        if (m_rig.tree.model.rowCount() <= fewestTasks)
            return QStringLiteral("nothing to remove");
        // Mostly one that holds a run, if any does.
        OxmTaskItem *task = m_random.bounded(3) != 0 ? anyTask(holdsSession) : nullptr;
        if (!task)
            task = anyTask();
        const QString done = QStringLiteral("remove %1 (status %2)").arg(nameOf(task)).arg(statusOf(task));
        m_rig.tree.model.removeRows(m_rig.tree.model.indexOf(task).row(), 1);
        return done;
    }

    QString deleteSource()
    {
        OxmTaskItem *task = anyTask([](OxmTaskItem *t) { return !hasLiveEngine(t) && QFile::exists(t->url()); });
        if (!task)
            return QStringLiteral("no source to delete");
        QFile::remove(task->url());
        return QStringLiteral("delete the source of %1").arg(nameOf(task));
    }

    QString killEngine()
    {
        OxmTaskItem *task = anyTask([](OxmTaskItem *t) { return t->getTp() && t->getTp()->isRunning(); });
        if (!task)
            return QStringLiteral("no engine to kill");
        ::kill(pid_t(task->getTp()->processId()), SIGKILL);
        return QStringLiteral("kill the engine of %1").arg(nameOf(task));
    }

    // The stop question's answer keeps or deletes the unfinished files, and the stop may wait for the engines.
    QString chooseStop()
    {
        m_answers.deleteUnfinished = m_random.bounded(2) == 0;
        m_waitForStop = m_random.bounded(2) == 0;
        return QStringLiteral("%1%2").arg(m_answers.deleteUnfinished ? " deleting" : " keeping",
                                          m_waitForStop ? " waiting" : "");
    }

    // Selects some of the tasks and has the scheduler act on the selection.
    QString onSome(const QString &what, const std::function<void()> &operation)
    {
        QList<OxmTaskItem *> chosen;
        QStringList names;
        for (OxmTaskItem *task : m_rig.tasks()) {
            if (m_random.bounded(2) == 0) {
                chosen.append(task);
                names.append(nameOf(task));
            }
        }
        m_rig.select(chosen);
        operation();
        return what + u' ' + names.join(u',');
    }

    OxmTaskItem *anyTask(const std::function<bool(OxmTaskItem *)> &fits = {})
    {
        QList<OxmTaskItem *> candidates;
        for (OxmTaskItem *task : m_rig.tasks()) {
            if (!fits || fits(task))
                candidates.append(task);
        }
        return candidates.isEmpty() ? nullptr : candidates.at(m_random.bounded(int(candidates.size())));
    }

    static constexpr int StopWaitMs = 3000;
    static constexpr int NoPauseOneIn = 5;

    Rig &m_rig;
    Watch &m_watch;
    QRandomGenerator m_random;
    Answers m_answers;
    bool m_waitForStop = false;
    QStringList m_trace;
};

// Stops whatever still runs and waits until nothing is busy. Then no fault may have shown, no session may be left
// open, no progress counted and no engine process left.
inline void expectAtRest(Rig &rig, Watch &watch, const QString &trace)
{
    watch.phase = QStringLiteral("coming to rest");
    scheduler()->stopAllTask(false, false, true, RestTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.anyTaskBusy(), RestTimeoutMs);
    QTest::qWait(SettleMs);
    watch.checkQuiet(QStringLiteral("at rest"));
    QVERIFY2(watch.faults.isEmpty(), qPrintable(watch.faults.join(QStringLiteral("; ")) + "\nafter: " + trace));
    QCOMPARE(scheduler()->tpProgress(), 0.0);
    QCOMPARE(scheduler()->tpRemainTime(), 0);
    QCOMPARE(scheduler()->sessionItemCount(), 0);
    QVERIFY(!scheduler()->isWorking());
    for (const qint64 pid : std::as_const(watch.enginePids))
        QTRY_VERIFY2(processGroupIsGone(pid), qPrintable(QStringLiteral("engine %1 is left").arg(pid)));
    QTRY_COMPARE(childProcesses(), QList<qint64>());
}

// The counts of running, starting and paused tasks are the scheduler's own. Once every task has gone, they show
// through what follows: as many new tasks as the limit are all handed their runs at once only while no slot is held,
// and they make a session that ends only while no task counts as paused.
inline void probeFreeSlots(Rig &rig, Watch &watch, int limit,
                           const std::function<OxmTaskItem *(const QString &)> &makeTask)
{
    if (const int rows = rig.tree.model.rowCount(); rows > 0)
        rig.tree.model.removeRows(0, rows);
    QList<QPointer<OxmTaskItem>> probes;
    for (int i = 0; i < limit; ++i)
        probes << makeTask(QStringLiteral("probe %1").arg(i));
    const qsizetype handed = watch.handedOver.size();
    const qsizetype ends = watch.sessionEnds.size();
    QVERIFY(scheduler()->startTp());
    QCOMPARE(watch.handedOver.size() - handed, qsizetype(limit));
    QTRY_COMPARE_WITH_TIMEOUT(watch.sessionEnds.size(), ends + 1, RestTimeoutMs);
    QTest::qWait(SettleMs);
    QCOMPARE(watch.sessionEnds.size(), ends + 1);
    QStringList results;
    for (const QPointer<OxmTaskItem> &probe : std::as_const(probes)) {
        results << (probe ? QString::number(probe->status(Oxm::StatusResultRole).toInt()) + u' '
                                + probe->logger()->log().join(u'|')
                          : QStringLiteral("gone"));
    }
    QVERIFY2(watch.sessionEnds.constLast(),
             qPrintable(QStringLiteral("probe results: ") + results.join(QStringLiteral("; "))));
}

} // namespace Session
