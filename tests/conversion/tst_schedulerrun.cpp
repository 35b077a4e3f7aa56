// The scheduler over a real task model and view, with a scripted engine beside the test where the tasks look for
// the engine: starts within the limit and in view order, the session's accounting through failures, pauses,
// removals and transfers, and one end-of-session signal per session.

#include "conversion/convertcontroller.h"
#include "conversion/oxconsoleprocess.h"
#include "conversion/todevicemanger.h"
#include "framework/oxmessagebox.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/scriptedengine.h"
#include "items/taskmodelfixture.h"
#include "profiles/profilekeys.h"
#include "support/processstate.h"
#include "support/sandbox.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTreeView>

#include <memory>

#include <sys/resource.h>

namespace {

constexpr int RunTimeoutMs = 15000;
// Long enough for a second, wrong end of a session to show.
constexpr int SettleMs = 300;
// Longer than a second, so that a session clock that runs shows in a text of whole seconds.
constexpr int ClockTickMs = 1200;

int statusOf(const OxmTaskItem *task)
{
    return task->status(Oxm::StatusStatusRole).toInt();
}

int resultOf(const OxmTaskItem *task)
{
    return task->status(Oxm::StatusResultRole).toInt();
}

// Every question is answered Yes.
QDialogButtonBox::StandardButton answerYes(const OxMessageBox &)
{
    return QDialogButtonBox::Yes;
}

} // namespace

class TestSchedulerRun : public QObject
{
    Q_OBJECT

private:
    ConvertController *scheduler() { return ConvertController::instance(); }

    void plan(const QStringList &acts) { m_engine.plan(acts); }

    // A checked task of a source that exists, with a folder of its own for its output.
    OxmTaskItem *addTask(const QString &name, OxmTaskItem *parent = nullptr)
    {
        OxmTaskItem *task = m_tree->add(ItemDefines::Video, name, parent);
        task->setUrl(Test::writeFile(m_sources + u'/' + name + ".mp4", "source"));
        task->setTargetUrl(Test::makeFolder());
        task->setCheckState(Qt::Checked);
        return task;
    }

    // Waits until the engine has read its plan for this many starts: a start reported earlier may not have.
    void waitForEngineRuns(int count) { QTRY_COMPARE_WITH_TIMEOUT(int(m_engine.runs().size()), count, RunTimeoutMs); }

    QString nameOf(const OxmTaskItem *task) const { return task->itemData()->name(); }

    // The tasks of the tree, parents first.
    QList<OxmTaskItem *> allTasks() const
    {
        QList<OxmTaskItem *> tasks;
        m_tree->model.rootItem()->forEachDescendant([&](OxmTaskItem *task) {
            tasks.append(task);
            return true;
        });
        return tasks;
    }

    QList<OxmTaskItem *> tasksIn(std::initializer_list<Oxm::TaskStatus> statuses) const
    {
        QList<OxmTaskItem *> found;
        for (OxmTaskItem *task : allTasks()) {
            if (std::find(statuses.begin(), statuses.end(), statusOf(task)) != statuses.end())
                found.append(task);
        }
        return found;
    }

    // Names the tasks that the scheduler reports started and finished, and the most that ran at once.
    void watch()
    {
        m_started.clear();
        m_finished.clear();
        m_mostAtOnce = 0;
        m_atOnce = 0;
        connect(scheduler(), &ConvertController::tpStarted, &m_watch, [this](OxmTaskItem *task) {
            m_started.append(nameOf(task));
            m_mostAtOnce = qMax(m_mostAtOnce, ++m_atOnce);
        });
        connect(scheduler(), qOverload<OxmTaskItem *>(&ConvertController::tpFinished), &m_watch,
                [this](OxmTaskItem *task) {
                    m_finished.append(nameOf(task));
                    if (m_startedTasks.remove(task))
                        --m_atOnce;
                });
        connect(scheduler(), &ConvertController::tpStarted, &m_watch,
                [this](OxmTaskItem *task) { m_startedTasks.insert(task); });
    }

    // Waits for the session's end, then a while longer for a second, wrong one.
    static void waitForSessionEnd(QSignalSpy &ends)
    {
        QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, RunTimeoutMs);
        QTest::qWait(SettleMs);
        QCOMPARE(ends.count(), 1);
    }

    ScriptedEngine m_engine;
    QString m_sources;
    std::unique_ptr<WatchedModel> m_tree;
    std::unique_ptr<QTreeView> m_view;
    QObject m_watch;
    QStringList m_started;
    QStringList m_finished;
    QSet<OxmTaskItem *> m_startedTasks;
    int m_atOnce = 0;
    int m_mostAtOnce = 0;

private slots:
    void initTestCase()
    {
        m_sources = Test::makeFolder();
        QVERIFY(m_engine.setUp());
        OxMessageBox::setAnswerHook(answerYes);
    }

    void init()
    {
        m_tree = std::make_unique<WatchedModel>();
        m_view = std::make_unique<QTreeView>();
        m_view->setModel(&m_tree->model);
        scheduler()->init(&m_tree->model, m_view.get());
        scheduler()->slotUpdateMaxTpCount(-1);
        plan({"ok"});
        watch();
    }

    void cleanup()
    {
        QObject::disconnect(scheduler(), nullptr, &m_watch, nullptr);
        m_startedTasks.clear();
        // Whatever a failed test left running goes with its task.
        m_view.reset();
        m_tree.reset();
        QCoreApplication::processEvents();
        scheduler()->resetState();
    }

    void tasksRunWithinTheLimitInViewOrder_data()
    {
        QTest::addColumn<int>("limit");
        QTest::newRow("one at a time") << 1;
        QTest::newRow("two at a time") << 2;
        QTest::newRow("more slots than tasks") << 8;
    }

    void tasksRunWithinTheLimitInViewOrder()
    {
        QFETCH(int, limit);
        OxmTaskItem *a = addTask("A");
        addTask("B1", a);
        OxmTaskItem *b = addTask("B");
        addTask("C");
        QSignalSpy ends(scheduler(), qOverload<bool>(&ConvertController::tpFinished));

        // Without a limit tasks wait and none starts.
        QVERIFY(scheduler()->startTp());
        QCOMPARE(statusOf(b), int(Oxm::Waiting));
        QTest::qWait(SettleMs);
        QVERIFY(m_started.isEmpty());

        scheduler()->slotUpdateMaxTpCount(limit);
        waitForSessionEnd(ends);
        QCOMPARE(ends.constFirst().constFirst().toBool(), true);
        QCOMPARE(m_started, QStringList({"A", "B1", "B", "C"}));
        QCOMPARE(m_mostAtOnce, qMin(limit, 4));
        for (const OxmTaskItem *task : allTasks()) {
            QCOMPARE(statusOf(task), int(Oxm::Idle));
            QCOMPARE(resultOf(task), int(Oxm::Done));
            QCOMPARE(task->checkState(), int(Qt::Unchecked));
            QVERIFY(!task->itemData()->isDataDirty());
        }
        QCOMPARE(scheduler()->tpProgress(), 0.0);
    }

    void failedStartChecksEndOneSession_data()
    {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("started");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("the last one starts") << QStringList{"A", "B"} << QStringList{"C"} << true;
        // The session's end carries the result of the task that ended last.
        QTest::newRow("the first one starts") << QStringList{"B", "C"} << QStringList{"A"} << false;
        QTest::newRow("none starts") << QStringList{"A", "B", "C"} << QStringList{} << false;
    }

    void failedStartChecksEndOneSession()
    {
        QFETCH(QStringList, missing);
        QFETCH(QStringList, started);
        QFETCH(bool, succeeded);
        QMap<QString, OxmTaskItem *> tasks;
        for (const char *name : {"A", "B", "C"})
            tasks.insert(name, addTask(name));
        for (const QString &name : missing)
            QFile::remove(tasks[name]->url());
        scheduler()->slotUpdateMaxTpCount(1);
        QSignalSpy ends(scheduler(), qOverload<bool>(&ConvertController::tpFinished));

        QVERIFY(scheduler()->startTp());
        waitForSessionEnd(ends);
        QCOMPARE(ends.constFirst().constFirst().toBool(), succeeded);
        QCOMPARE(m_started, started);
        QCOMPARE(m_finished.size(), 3);
        for (const QString &name : missing) {
            QCOMPARE(resultOf(tasks[name]), int(Oxm::Failed));
            QCOMPARE(statusOf(tasks[name]), int(Oxm::Idle));
            QVERIFY(tasks[name]->property(SessionProp::FinishDestError).toBool()); // not selected
        }
    }

    void anEngineThatNeverStartsGivesItsSlotBack()
    {
        const QString engine = OxmConvertTaskUtils::s_encCmd();
        QVERIFY(QFile::rename(engine, engine + ".away"));
        const auto restore = qScopeGuard([&] { QFile::rename(engine + ".away", engine); });
        OxmTaskItem *a = addTask("A");
        OxmTaskItem *b = addTask("B");
        scheduler()->slotUpdateMaxTpCount(1);
        QSignalSpy ends(scheduler(), qOverload<bool>(&ConvertController::tpFinished));

        QVERIFY(scheduler()->startTp());
        waitForSessionEnd(ends);
        QCOMPARE(ends.constFirst().constFirst().toBool(), false);
        QCOMPARE(m_finished, QStringList({"A", "B"}));
        QCOMPARE(resultOf(a), int(Oxm::Failed));
        QCOMPARE(resultOf(b), int(Oxm::Failed));
    }

    void aPausedTaskKeepsTheSessionOpen()
    {
        plan({"hang", "ok"});
        OxmTaskItem *a = addTask("A");
        addTask("B");
        scheduler()->slotUpdateMaxTpCount(1);
        QSignalSpy ends(scheduler(), qOverload<bool>(&ConvertController::tpFinished));
        QVERIFY(scheduler()->startTp());
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(a), int(Oxm::Working), RunTimeoutMs);
        waitForEngineRuns(1);
        // The paused task's slot goes to the next one at once.
        a->pauseTp();
        QCOMPARE(statusOf(a), int(Oxm::Paused));
        QCOMPARE(m_started, QStringList({"A"}));
        QTRY_COMPARE_WITH_TIMEOUT(m_started, QStringList({"A", "B"}), RunTimeoutMs);

        QTRY_COMPARE_WITH_TIMEOUT(m_finished, QStringList{"B"}, RunTimeoutMs);
        QTest::qWait(SettleMs);
        QCOMPARE(ends.count(), 0);

        // Queued again, the paused task is resumed, not restarted.
        QVERIFY(scheduler()->startTp());
        QCOMPARE(statusOf(a), int(Oxm::Working));
        QCOMPARE(m_started, QStringList({"A", "B"}));
        a->quitTp(false);
        waitForSessionEnd(ends);
        QCOMPARE(ends.constFirst().constFirst().toBool(), false);
        QCOMPARE(resultOf(a), int(Oxm::Aborted));
    }

    // A pause that lands after the first pass's engine has ended, before its end is handled, stops nothing: the
    // task stays working and goes on to its second pass, which a later pause does stop. The task shows paused
    // exactly while its engine is stopped, at a limit of one the next task runs only beside a stopped engine, and
    // the session ends.
    void aPauseBetweenTwoPassesPausesOnlyAStoppedEngine()
    {
        plan({"slow", "hang", "ok"});
        OxmTaskItem *a = addTask("A");
        a->itemData()->profile().setParam(Param::TwoPass, true);
        OxmTaskItem *b = addTask("B");
        scheduler()->slotUpdateMaxTpCount(1);
        QSignalSpy ends(scheduler(), qOverload<bool>(&ConvertController::tpFinished));
        QSignalSpy pauses(scheduler(), &ConvertController::tpPaused);
        qint64 engine = 0;
        char engineStateAtB = '?';
        connect(scheduler(), &ConvertController::tpStarted, &m_watch, [&](OxmTaskItem *task) {
            if (task == b)
                engineStateAtB = Test::processState(engine);
        });
        QVERIFY(scheduler()->startTp());
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(a), int(Oxm::Working), RunTimeoutMs);
        waitForEngineRuns(1);
        QCOMPARE(a->stage(), int(OxmTaskItem::FirstPass));
        engine = a->getTp()->processId();

        // The task's own pause, which the scheduler's pauses call: those would also take B out of the queue.
        QVERIFY(Test::waitUntilEndedUnhandled(engine, RunTimeoutMs));
        a->pauseTp();
        QCOMPARE(statusOf(a), int(Oxm::Working));
        QCOMPARE(pauses.count(), 0);

        // The second pass runs in A's slot; B waits.
        waitForEngineRuns(2);
        QTRY_COMPARE_WITH_TIMEOUT(a->stage(), int(OxmTaskItem::SecondPass), RunTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(a->getTp()->isRunning(), RunTimeoutMs);
        engine = a->getTp()->processId();
        QTest::qWait(SettleMs);
        QCOMPARE(statusOf(a), int(Oxm::Working));
        QCOMPARE(m_started, QStringList{"A"});
        QVERIFY(Test::processState(engine) != 'T');

        a->pauseTp();
        QCOMPARE(statusOf(a), int(Oxm::Paused));
        QCOMPARE(Test::processState(engine), 'T');
        QTRY_COMPARE_WITH_TIMEOUT(m_finished, QStringList{"B"}, RunTimeoutMs);
        QCOMPARE(engineStateAtB, 'T');
        QTest::qWait(SettleMs);
        QCOMPARE(ends.count(), 0);

        QVERIFY(scheduler()->startTp());
        QCOMPARE(statusOf(a), int(Oxm::Working));
        QVERIFY(Test::processState(engine) != 'T');
        a->quitTp(false);
        waitForSessionEnd(ends);
        QCOMPARE(m_finished, QStringList({"B", "A"}));
    }

    // A task that took a slot outside the scheduler's queue holds no record of the session until its first progress
    // line; removed before it, the task still gives the slot back.
    void aRemovedRunWithoutARecordGivesItsSlotBack()
    {
        plan({"mute", "ok"});
        OxmTaskItem *a = addTask("A");
        addTask("B")->setCheckState(Qt::Unchecked);
        scheduler()->slotUpdateMaxTpCount(1);
        a->startTp();
        QTRY_COMPARE_WITH_TIMEOUT(m_started, QStringList{"A"}, RunTimeoutMs);
        waitForEngineRuns(1);
        QVERIFY(m_tree->model.removeRows(0, 1));
        QTest::qWait(SettleMs);

        m_tree->model.rootItem()->child(0)->setCheckState(Qt::Checked);
        QSignalSpy ends(scheduler(), qOverload<bool>(&ConvertController::tpFinished));
        QVERIFY(scheduler()->startTp());
        waitForSessionEnd(ends);
        QCOMPARE(m_started, QStringList({"A", "B"}));
        QCOMPARE(ends.constFirst().constFirst().toBool(), true);
    }

    void aPendingTaskThatEndsLeavesNothingBehind()
    {
        plan({"hang"});
        OxmTaskItem *a = addTask("A");
        scheduler()->slotUpdateMaxTpCount(1);
        QSignalSpy ends(scheduler(), qOverload<bool>(&ConvertController::tpFinished));
        QVERIFY(scheduler()->startTp());
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(a), int(Oxm::Working), RunTimeoutMs);
        waitForEngineRuns(1);
        const qint64 engine = a->getTp()->processId();
        a->pauseTp();

        // Its source is gone when it is queued to resume.
        QFile::remove(a->url());
        QVERIFY(scheduler()->startTp());
        waitForSessionEnd(ends);
        QCOMPARE(ends.constFirst().constFirst().toBool(), false);
        QCOMPARE(statusOf(a), int(Oxm::Idle));
        QCOMPARE(resultOf(a), int(Oxm::Failed));
        QVERIFY(!a->getTp());
        QCOMPARE(m_finished, QStringList{"A"});
        QTRY_VERIFY(!QFile::exists(QStringLiteral("/proc/%1").arg(engine)));
        QCOMPARE(scheduler()->tpProgress(), 0.0);
    }

    void aRemovedRunGivesItsSlotToTheNextTask()
    {
        plan({"hang", "ok"});
        addTask("A");
        addTask("B");
        scheduler()->slotUpdateMaxTpCount(1);
        QSignalSpy ends(scheduler(), qOverload<bool>(&ConvertController::tpFinished));
        QVERIFY(scheduler()->startTp());
        QTRY_COMPARE_WITH_TIMEOUT(m_started, QStringList{"A"}, RunTimeoutMs);
        waitForEngineRuns(1);

        QVERIFY(m_tree->model.removeRows(0, 1));
        waitForSessionEnd(ends);
        QCOMPARE(m_started, QStringList({"A", "B"}));
        QCOMPARE(m_finished, QStringList{"B"}); // the removed task is handed to no signal
        QCOMPARE(ends.constFirst().constFirst().toBool(), true);
    }

    void theLastRemovedRunEndsTheSession()
    {
        plan({"hang"});
        addTask("A");
        OxmTaskItem *waiting = addTask("B");
        scheduler()->slotUpdateMaxTpCount(1);
        QSignalSpy ends(scheduler(), qOverload<bool>(&ConvertController::tpFinished));
        QSignalSpy progress(scheduler(), &ConvertController::tpInfoChanged);
        QVERIFY(scheduler()->startTp());
        QTRY_COMPARE_WITH_TIMEOUT(m_started, QStringList{"A"}, RunTimeoutMs);

        // The waiting task leaves its record, the running one its slot.
        QVERIFY(m_tree->model.removeRows(1, 1));
        Q_UNUSED(waiting);
        QVERIFY(m_tree->model.removeRows(0, 1));
        waitForSessionEnd(ends);
        QCOMPARE(ends.constFirst().constFirst().toBool(), false);
        QVERIFY(m_finished.isEmpty());
        QCOMPARE(progress.constLast().constFirst().toDouble(), 0.0);
    }

    void aRunTakenOverKeepsItsSlot()
    {
        plan({"hang", "ok"});
        OxmTaskItem *first = addTask("A");
        OxmTaskItem *heir = addTask("B");
        heir->setCheckState(Qt::Unchecked);
        addTask("C");
        scheduler()->slotUpdateMaxTpCount(1);
        QSignalSpy ends(scheduler(), qOverload<bool>(&ConvertController::tpFinished));
        QVERIFY(scheduler()->startTp());
        QTRY_COMPARE_WITH_TIMEOUT(m_started, QStringList{"A"}, RunTimeoutMs);
        waitForEngineRuns(1);

        heir->itemData()->status() = first->itemData()->status();
        heir->takeOverRun(first);
        QVERIFY(m_tree->model.removeRows(0, 1));
        QTest::qWait(SettleMs);
        QCOMPARE(m_started, QStringList{"A"}); // the slot is still taken

        heir->quitTp(false);
        waitForSessionEnd(ends);
        QCOMPARE(m_finished, QStringList({"B", "C"}));
        QCOMPARE(m_started, QStringList({"A", "C"}));
    }

    // A removal is told from the event loop; a session that another task's end closes first is not ended again.
    void aRemovalOvertakenBySessionEndEndsNothingMore()
    {
        plan({"hang"});
        addTask("A");
        OxmTaskItem *failing = addTask("B");
        QFile::remove(failing->url());
        scheduler()->slotUpdateMaxTpCount(1);
        QSignalSpy ends(scheduler(), qOverload<bool>(&ConvertController::tpFinished));
        QVERIFY(scheduler()->startTp());
        QTRY_COMPARE_WITH_TIMEOUT(m_started, QStringList{"A"}, RunTimeoutMs);

        QVERIFY(m_tree->model.removeRows(0, 1));
        // Before the removal's turn, the freed slot goes to a task whose start check fails: the session is over.
        scheduler()->slotUpdateMaxTpCount(2);
        QCOMPARE(ends.count(), 1);
        waitForSessionEnd(ends);
        QCOMPARE(ends.constFirst().constFirst().toBool(), false);
    }

    void aStartedEngineTakesTheStoredPriority()
    {
        plan({"hang"});
        OxmTaskItem *task = addTask("A");
        scheduler()->setProcessPriority(2);
        const auto restore = qScopeGuard([this] { scheduler()->setProcessPriority(0); });
        scheduler()->slotUpdateMaxTpCount(1);
        QSignalSpy ends(scheduler(), qOverload<bool>(&ConvertController::tpFinished));
        QVERIFY(scheduler()->startTp());
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(task), int(Oxm::Working), RunTimeoutMs);
        QCOMPARE(::getpriority(PRIO_PROCESS, id_t(task->getTp()->processId())), 19);
        task->quitTp(false);
        waitForSessionEnd(ends);
    }

    // Failed tasks have left the session's statuses and a transferring one is completed already; while only paused
    // tasks are left the session clock stands still.
    void theProgressTextCountsTheSession()
    {
        plan({"hang", "ok"});
        OxmTaskItem *paused = addTask("A");
        for (const char *name : {"B1", "B2"})
            QFile::remove(addTask(name)->url());
        OxmTaskItem *done = addTask("C");
        for (OxmTaskItem *task : {paused, done})
            task->itemData()->setPropValue(Prop::Duration, "00:00:04");
        // The task takes at most one progress line in this time, counted from its making.
        QTest::qWait(500);
        QCOMPARE(scheduler()->tpProgressText(false), QString());
        scheduler()->slotUpdateMaxTpCount(1);
        QSignalSpy ends(scheduler(), qOverload<bool>(&ConvertController::tpFinished));
        QVERIFY(scheduler()->startTp());

        // One second into the first task's four, of eight in all.
        QTRY_COMPARE_WITH_TIMEOUT(scheduler()->tpProgress(), 12.5, RunTimeoutMs);
        const QRegularExpression firstLine(
            QStringLiteral(R"(^Completed: <b>12\.5%</b> \| Time Remaining: <b>\d\d:\d\d:\d\d</b>\n$)"));
        QVERIFY2(firstLine.match(scheduler()->tpProgressText(true)).hasMatch(),
                 qPrintable(scheduler()->tpProgressText(true)));
        waitForEngineRuns(1);

        paused->pauseTp();
        QTRY_COMPARE_WITH_TIMEOUT(m_finished, QStringList({"B1", "B2", "C"}), RunTimeoutMs);
        const QRegularExpression wholeText(
            QStringLiteral(R"(^Completed: <b>62\.5%</b> \| Time Remaining: <b>\d\d:\d\d:\d\d</b>\n)"
                           R"(Elapsed time: \d\d:\d\d:\d\d \n)"
                           R"(Total tasks: 4 ,Completed: <b>1</b>, Failed: 2, Remaining: 1$)"));
        const QString whilePaused = scheduler()->tpProgressText(false);
        QVERIFY2(wholeText.match(whilePaused).hasMatch(), qPrintable(whilePaused));
        QTest::qWait(ClockTickMs);
        QCOMPARE(scheduler()->tpProgressText(false), whilePaused);

        done->setStatus(int(Oxm::Transferring), Oxm::StatusStatusRole);
        QVERIFY2(
            scheduler()->tpProgressText(false).endsWith("Total tasks: 4 ,Completed: <b>1</b>, Failed: 2, Remaining: 1"),
            qPrintable(scheduler()->tpProgressText(false)));
        done->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);

        paused->quitTp(false);
        waitForSessionEnd(ends);
        QCOMPARE(scheduler()->tpProgressText(false), QString());
    }

    void aSeededSessionAlwaysSettles_data()
    {
        QTest::addColumn<quint32>("seed");
        for (const quint32 seed : {1u, 20240611u, 424242u})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }

    // Starts, pauses, resumes, stops, removals and engines that fail or crash, in an order that the seed repeats:
    // a session ends only when nothing runs, once, and afterwards every slot is free and nothing is paused.
    void aSeededSessionAlwaysSettles()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        const QStringList acts{"hang", "hang", "ok", "fail", "crash"};
        QStringList engines;
        for (int start = 0; start < 64; ++start)
            engines.append(acts.at(random.bounded(int(acts.size()))));
        plan(engines);
        constexpr int Limit = 2;
        scheduler()->slotUpdateMaxTpCount(Limit);
        int made = 0;
        const auto addOne = [&] { addTask(QStringLiteral("T%1").arg(made++)); };
        for (int i = 0; i < 4; ++i)
            addOne();

        QStringList faults;
        int ends = 0;
        bool startedSinceEnd = false;
        connect(scheduler(), &ConvertController::tpStarted, &m_watch, [&] { startedSinceEnd = true; });
        connect(scheduler(), qOverload<bool>(&ConvertController::tpFinished), &m_watch, [&](bool) {
            ++ends;
            if (!std::exchange(startedSinceEnd, false))
                faults.append(QStringLiteral("a session ended twice"));
            if (!tasksIn({Oxm::Working, Oxm::Paused, Oxm::Pending}).isEmpty())
                faults.append(QStringLiteral("a session ended while a task ran"));
        });
        const auto pick = [&](const QList<OxmTaskItem *> &tasks) {
            return tasks.isEmpty() ? nullptr : tasks.at(random.bounded(int(tasks.size())));
        };

        for (int step = 0; step < 24; ++step) {
            switch (random.bounded(6)) {
            case 0: // start, or resume what is paused
                scheduler()->startTp();
                break;
            case 1:
                if (OxmTaskItem *task = pick(tasksIn({Oxm::Working})))
                    task->pauseTp();
                break;
            case 2:
                if (OxmTaskItem *task = pick(tasksIn({Oxm::Waiting, Oxm::Working, Oxm::Paused, Oxm::Pending})))
                    task->quitTp(false);
                break;
            case 3:
                if (const int rows = m_tree->model.rowCount(); rows > 0)
                    QVERIFY(m_tree->model.removeRows(random.bounded(rows), 1));
                break;
            case 4:
                addOne();
                break;
            default:
                break; // the engines have their turn
            }
            QTest::qWait(random.bounded(150));
        }
        for (OxmTaskItem *task : tasksIn({Oxm::Waiting, Oxm::Working, Oxm::Paused, Oxm::Pending}))
            task->quitTp(false);
        QTRY_VERIFY_WITH_TIMEOUT(tasksIn({Oxm::Waiting, Oxm::Working, Oxm::Paused, Oxm::Pending}).isEmpty(),
                                 RunTimeoutMs);
        QTest::qWait(SettleMs);
        QCOMPARE(faults, QStringList());
        QCOMPARE(ends > 0, !m_started.isEmpty());
        QCOMPARE(scheduler()->tpProgress(), 0.0);

        // Every slot is free: as many new tasks run at once as the limit allows, and their end ends a session.
        QVERIFY(m_tree->model.removeRows(0, m_tree->model.rowCount()));
        plan({"hang"});
        const QList<OxmTaskItem *> probes{addTask("P1"), addTask("P2")};
        QVERIFY(scheduler()->startTp());
        QTRY_COMPARE_WITH_TIMEOUT(tasksIn({Oxm::Working}).size(), Limit, RunTimeoutMs);
        const int endsBefore = ends;
        for (OxmTaskItem *probe : probes)
            probe->quitTp(false);
        QTRY_COMPARE_WITH_TIMEOUT(ends, endsBefore + 1, RunTimeoutMs);
        QTest::qWait(SettleMs);
        QCOMPARE(ends, endsBefore + 1);
        QCOMPARE(faults, QStringList());
    }

    void theSessionProgressSumsTheRecords()
    {
        plan({"hang"});
        OxmTaskItem *running = addTask("A");
        addTask("B");
        for (int row = 0; row < 2; ++row)
            m_tree->model.rootItem()->child(row)->itemData()->setPropValue(Prop::Duration, "00:00:04");
        // The task takes at most one progress line in this time, counted from its making.
        QTest::qWait(500);
        scheduler()->slotUpdateMaxTpCount(1);
        QSignalSpy ends(scheduler(), qOverload<bool>(&ConvertController::tpFinished));
        QVERIFY(scheduler()->startTp());
        QCOMPARE(scheduler()->tpProgress(), 0.0);

        // The engine is one second into the first task's four.
        QTRY_COMPARE_WITH_TIMEOUT(scheduler()->tpProgress(), 12.5, RunTimeoutMs);
        QVERIFY(scheduler()->tpRemainTime() >= 0);
        QVERIFY(m_tree->model.removeRows(1, 1));
        QTRY_COMPARE(scheduler()->tpProgress(), 25.0);

        running->quitTp(false);
        waitForSessionEnd(ends);
        QCOMPARE(scheduler()->tpProgress(), 0.0);
        QCOMPARE(scheduler()->tpRemainTime(), 0);
    }

    void aTransferReportEndsTheTransfer_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("checkState");
        QTest::addColumn<bool>("outputKept");
        QTest::addColumn<int>("announced");
        QTest::newRow("transferred") << int(ToDeviceManger::Transferred) << int(Oxm::Done) << int(Qt::Unchecked)
                                     << false << 1;
        QTest::newRow("cancelled") << int(ToDeviceManger::Cancelled) << int(Oxm::Aborted) << int(Qt::Checked) << false
                                   << 0;
        QTest::newRow("the tool failed") << int(ToDeviceManger::ToolFailed) << int(Oxm::Failed) << int(Qt::Checked)
                                         << true << 0;
    }

    void aTransferReportEndsTheTransfer()
    {
        QFETCH(int, report);
        QFETCH(int, result);
        QFETCH(int, checkState);
        QFETCH(bool, outputKept);
        QFETCH(int, announced);
        OxmTaskItem *task = addTask("A");
        const QString output = Test::writeFile(task->targetUrl() + "/A.mp4", "converted");
        const QString thumbnail = Test::writeFile(task->targetUrl() + "/A.jpg", "thumbnail");
        task->itemData()->setTargetPath(output);
        task->itemData()->setPropValue(Prop::TargetThumbnails, thumbnail);
        task->setStatus(int(Oxm::Done), Oxm::StatusResultRole);
        task->setStatus(int(Oxm::Transferring), Oxm::StatusStatusRole);
        task->itemData()->setDataDirty(false);
        QSignalSpy transferred(scheduler(), &ConvertController::transferFinished);

        const auto deliver = [&] {
            QVERIFY(QMetaObject::invokeMethod(scheduler(), "on_transferFinished", Q_ARG(OxmTaskItem *, task),
                                              Q_ARG(int, report)));
        };
        deliver();
        QCOMPARE(statusOf(task), int(Oxm::Idle));
        QCOMPARE(resultOf(task), result);
        QCOMPARE(task->checkState(), checkState);
        QCOMPARE(QFile::exists(output), outputKept);
        QCOMPARE(QFile::exists(thumbnail), outputKept);
        QCOMPARE(task->itemData()->isDataDirty(), report == ToDeviceManger::ToolFailed);
        QCOMPARE(transferred.count(), announced);

        // A late second report finds the task no longer transferring.
        task->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
        deliver();
        QCOMPARE(statusOf(task), int(Oxm::Waiting));
        QCOMPARE(transferred.count(), announced);
    }

    void aTransferringTaskIsNotQueuedAgain()
    {
        OxmTaskItem *task = addTask("A");
        task->setStatus(int(Oxm::Transferring), Oxm::StatusStatusRole);
        task->itemData()->setDataDirty(false);
        int questions = 0;
        OxMessageBox::setAnswerHook([&](const OxMessageBox &) {
            ++questions;
            return QDialogButtonBox::Yes;
        });
        const auto restore = qScopeGuard([] { OxMessageBox::setAnswerHook(answerYes); });
        QVERIFY(scheduler()->startTp());
        QCOMPARE(statusOf(task), int(Oxm::Transferring));
        // It stays converted, and nobody is asked about converting it again.
        QVERIFY(!task->itemData()->isDataDirty());
        QCOMPARE(questions, 0);
        task->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
    }
};

OXM_TEST_MAIN(TestSchedulerRun)
#include "tst_schedulerrun.moc"
