// The run of a task against a scripted engine that lies where the task looks for the engine: every ending of a run
// is reported exactly once.

#include "conversion/oxconsoleprocess.h"
#include "conversion/oxmdecodedeterminethread.h"
#include "conversion/tasklogger.h"
#include "framework/oxpopwidget.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "profiles/profilekeys.h"
#include "scriptedengine.h"
#include "support/processstate.h"
#include "support/sandbox.h"
#include "taskmodelfixture.h"

#include <QFile>
#include <QSignalSpy>

#include <sys/resource.h>

#include <memory>

namespace {

// An upper bound and not a delay: the waits end as soon as their condition holds.
constexpr int RunTimeoutMs = 10000;
// Long enough for a second, wrong end of a run to show.
constexpr int SettleMs = 300;

// A task whose queue of stage 6 the test fills, as the command line would.
class QueuedTask : public OxmTaskItem
{
public:
    using OxmTaskItem::OxmTaskItem;

    // The last list is the conversion itself, so the count of extra runs is one less than the
    // number of lists: three lists give 2. The stage is set to the queue here, and the stage given
    // by the caller is kept for when the queue has run out.
    void queue(const QList<QStringList> &lists, int stageAfterQueue)
    {
        m_extAudioParams = lists;
        m_extAudioCount = int(lists.size()) - 1;
        m_extAudioIndex = 0;
        m_stageAfterQueue = stageAfterQueue;
        m_stage = QueuedRuns;
    }
};

// The signals that tell how a run went.
struct RunSignals
{
    // The spies record from the moment they are built, so this object has to exist before the run
    // is started; a signal sent earlier would be missing from the counts.
    explicit RunSignals(OxmTaskItem *task)
        : finished(task, &OxmTaskItem::tpFinished), itemFinished(task, &OxmTaskItem::tpItemFinished),
          finishedByUser(task, &OxmTaskItem::tpItemFinishedByUser), started(task, &OxmTaskItem::tpStarted),
          itemStarted(task, &OxmTaskItem::tpItemStarted), gpuFailed(task, &OxmTaskItem::tpGPUAcceleratorFailed),
          statusChanged(task, &OxmTaskItem::statusChanged)
    {}

    QSignalSpy finished;
    QSignalSpy itemFinished;
    QSignalSpy finishedByUser;
    QSignalSpy started;
    QSignalSpy itemStarted;
    QSignalSpy gpuFailed;
    QSignalSpy statusChanged;
};

} // namespace

// The slots share one scripted engine. A slot that lets it run first plans its acts, then builds
// the task and its spies, starts the run and waits in the event loop; what the engine noted of its
// runs is compared at the end.
class TestTaskRun : public QObject
{
    Q_OBJECT

private:
    ScriptedEngine m_engine;

    // One act for each run of the engine, in order. The last act serves all later runs as well, so
    // a plan of just "ok" covers both passes and a plan of just "fail" covers every retry.
    void plan(const QStringList &acts) { m_engine.plan(acts); }
    QStringList runs() const { return m_engine.runs(); }

    // Gives a waiting task with a source path and an output folder of its own. The source is just
    // a name, and no file is written for it. A template, so that a test can ask for QueuedTask and
    // still own it by the right type.
    template <typename Task = OxmTaskItem>
    std::unique_ptr<Task> makeTask()
    {
        auto task = std::make_unique<Task>(Test::makeFolder() + "/source.mp4", nullptr, nullptr);
        task->setTargetUrl(Test::makeFolder());
        task->setStatus(Oxm::Waiting, Oxm::StatusStatusRole);
        return task;
    }

    // Starts the run in a stage past the decode check, as startTp does after it.
    static void startAt(OxmTaskItem *task, int stage)
    {
        // This gives the task its process, which is why callers may set properties on getTp() as
        // soon as the helper returns. The stage follows before startTp, since stage 0 would send
        // the task through the preparation of a new run.
        QVERIFY(task->initCovertProcess());
        task->setStage(stage);
        task->startTp();
    }

    // The first comparison stops waiting at one end and would not notice another. The second,
    // after a pause in which events are still handled, catches an end that is reported twice.
    static void waitForEnd(const RunSignals &spies)
    {
        QTRY_COMPARE_WITH_TIMEOUT(spies.finished.count(), 1, RunTimeoutMs);
        QTest::qWait(SettleMs);
        QCOMPARE(spies.finished.count(), 1);
    }

    static int result(const OxmTaskItem *task) { return task->status(Oxm::StatusResultRole).toInt(); }

private slots:
    // If the engine cannot be put in place, Qt Test skips the other slots, so no test runs against
    // something else.
    void initTestCase() { QVERIFY(m_engine.setUp()); }

    void stagesFollowTheTable_data()
    {
        // nextStage answers from a fixed table: 1 leads to 2, 3 leads to 4, and stages without a
        // follower lead to 0, which ends the run. An unknown number such as 42 is treated like an
        // ending stage.
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("next");
        QTest::newRow("decode check, one pass") << 1 << 2;
        QTest::newRow("single pass ends") << 2 << 0;
        QTest::newRow("first pass") << 3 << 4;
        QTest::newRow("second pass ends") << 4 << 0;
        QTest::newRow("thumbnails end") << 5 << 0;
        QTest::newRow("no run") << 0 << 0;
        QTest::newRow("unknown stage") << 42 << 0;
    }

    void stagesFollowTheTable()
    {
        QFETCH(int, stage);
        QFETCH(int, next);
        OxmTaskItem task(QString(), nullptr, nullptr);
        task.setStage(stage);
        QCOMPARE(task.nextStage(), next);
        // Outside the queue, asking for the next stage does not move the task; the caller has to
        // set it.
        QCOMPARE(task.stage(), stage);
    }

    void queuedRunsHandBackToTheStageThatQueuedThem_data()
    {
        QTest::addColumn<int>("after");
        QTest::addColumn<QList<int>>("stages");
        // Three lists are queued and the first is under way. Two calls stay in stage 6 for the
        // second and third list. The third call leaves the queue as if stage 3 had just ended,
        // because the last list was that first pass, and so gives 4. For stage 2 the same step
        // gives 0.
        QTest::newRow("first pass goes on with the second") << 3 << QList<int>{6, 6, 4};
        QTest::newRow("single pass ends") << 2 << QList<int>{6, 6, 0};
    }

    void queuedRunsHandBackToTheStageThatQueuedThem()
    {
        QFETCH(int, after);
        QFETCH(QList<int>, stages);
        QueuedTask task(QString(), nullptr, nullptr);
        task.queue({{"a"}, {"b"}, {"conversion"}}, after);
        for (int i = 0; i < stages.size(); ++i) {
            QCOMPARE(task.nextStage(), stages.at(i));
            // In the queue nextStage does change the task: each call moves the index on by one, so
            // it must be called once for each finished run.
            QCOMPARE(task.extAudioIndex(), i + 1);
        }
    }

    // The plain course of a run, from the start to a task that could be started again: stage 0, no
    // process left, progress at 100 and one signal for each step.
    void onePassEndsDoneInTheEnginesFolder()
    {
        plan({"ok"});
        auto task = makeTask();
        const RunSignals spies(task.get());
        startAt(task.get(), OxmTaskItem::SinglePass);
        waitForEnd(spies);
        QCOMPARE(result(task.get()), int(Oxm::Done));
        QCOMPARE(task->status(Oxm::StatusProgressRole).toDouble(), 100.0);
        QCOMPARE(task->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Working)); // the scheduler sets it
        QCOMPARE(task->stage(), int(OxmTaskItem::NoRun));
        QVERIFY(!task->getTp());
        QCOMPARE(spies.started.count(), 1);
        QCOMPARE(spies.itemFinished.count(), 1);
        QCOMPARE(runs().size(), 1);
        // A noted run is a line with tabs between its fields. The first field is the folder the
        // engine ran in, which has to be its own, and the arguments follow.
        QCOMPARE(runs().constFirst().section(u'\t', 0, 0), QFileInfo(OxmConvertTaskUtils::s_encCmd()).absolutePath());
        QVERIFY(task->logger()->log().join(u'\n').contains("Stream mapping done"));
    }

    void twoPassesRunInOneStartedRun()
    {
        plan({"ok"});
        auto task = makeTask();
        const RunSignals spies(task.get());
        startAt(task.get(), OxmTaskItem::FirstPass);
        // Read while the first pass is still under way and compared again at the end: both passes
        // must name the same log file, as the second reads what the first has written.
        const QString passLog = task->itemData()->propValue(Prop::PassLogFile).toString();
        QVERIFY(passLog.startsWith(QDir::tempPath() + "/{"));
        waitForEnd(spies);
        QCOMPARE(runs().size(), 2);
        QCOMPARE(result(task.get()), int(Oxm::Done));
        // Two engine runs make one run of the task: it is told as started once, while the start
        // and the end of a single engine run are told twice.
        QCOMPARE(spies.started.count(), 1);
        QCOMPARE(spies.itemStarted.count(), 2);
        QCOMPARE(spies.itemFinished.count(), 2);
        // The second pass is announced as work going on.
        const auto between = std::find_if(spies.statusChanged.cbegin(), spies.statusChanged.cend(),
                                          [](const QList<QVariant> &args) { return args.at(2).toInt() == 2; });
        QVERIFY(between != spies.statusChanged.cend());
        QCOMPARE(task->itemData()->propValue(Prop::PassLogFile).toString(), passLog);
    }

    // A pause can be reported for an engine that was already on its way out, too late to stop it: the run stays
    // paused, its next pass is held as soon as it starts, and a resume lets it go, with no second start told.
    void aRunPausedAsAPassEndsHoldsTheNextPass()
    {
        // The first pass ends by itself, a little late, and the second stays until it is stopped,
        // so there is time to look at it while it is held.
        plan({"slow", "hang"});
        auto task = makeTask();
        const RunSignals spies(task.get());
        QSignalSpy pauses(task.get(), &OxmTaskItem::tpPaused);
        QSignalSpy resumes(task.get(), &OxmTaskItem::tpResumed);
        startAt(task.get(), OxmTaskItem::FirstPass);
        QTRY_COMPARE_WITH_TIMEOUT(spies.started.count(), 1, RunTimeoutMs);
        // Waits for the engine to be gone without the task having handled its end. That is the
        // narrow moment this test is about; an ordinary wait in the event loop would let the task
        // go on to the next pass first.
        QVERIFY(Test::waitUntilEndedUnhandled(task->getTp()->processId(), RunTimeoutMs));
        // The status is written directly and pauseTp is not called, so tpPaused stays at 0 below.
        task->setStatus(Oxm::Paused, Oxm::StatusStatusRole);

        // Held as it starts, the engine has not come to note its run yet.
        QTRY_VERIFY_WITH_TIMEOUT(task->getTp() && task->getTp()->isPaused(), RunTimeoutMs);
        const qint64 second = task->getTp()->processId();
        // T is the letter by which the system lists a stopped process, so this looks at the real
        // engine and not just at what the task believes.
        QTRY_COMPARE_WITH_TIMEOUT(Test::processState(second), 'T', RunTimeoutMs);
        QCOMPARE(task->stage(), int(OxmTaskItem::SecondPass));
        QCOMPARE(task->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Paused));
        QCOMPARE(spies.started.count(), 1);
        QCOMPARE(pauses.count(), 0);

        // Resuming has to act on the second engine, though the pause was reported during the
        // first. Once let go, it gets as far as noting its run, which brings the count to 2.
        QVERIFY(task->resumeTp());
        QCOMPARE(task->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Working));
        QCOMPARE(resumes.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(Test::processState(second) != 'T', RunTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(runs().size(), 2, RunTimeoutMs);
        // The engine would not end by itself, so the test stops it, and the run ends as aborted.
        task->quitTp(false);
        waitForEnd(spies);
        QCOMPARE(result(task.get()), int(Oxm::Aborted));
        QCOMPARE(spies.started.count(), 1);
    }

    void queuedRunsComeBeforeTheConversionAndTheSecondPass()
    {
        plan({"ok"});
        auto task = makeTask<QueuedTask>();
        const RunSignals spies(task.get());
        QVERIFY(task->initCovertProcess());
        // The process has to exist first, and queue() sets the stage, so this takes the place of
        // startAt. startTp then begins with the first list.
        task->queue({{"first-audio"}, {"second-audio"}, {"first-pass"}}, OxmTaskItem::FirstPass);
        task->startTp();
        waitForEnd(spies);
        const QStringList made = runs();
        // Three runs come from the lists. The fourth is the second pass, which follows because the
        // queue hands back to the first pass; the task builds its arguments itself, so they are
        // not compared here.
        QCOMPARE(made.size(), 4);
        QCOMPARE(made.at(0).section(u'\t', 1), "first-audio");
        QCOMPARE(made.at(1).section(u'\t', 1), "second-audio");
        QCOMPARE(made.at(2).section(u'\t', 1), "first-pass");
        QCOMPARE(result(task.get()), int(Oxm::Done));
        QCOMPARE(spies.itemFinished.count(), 4);
        // One working time for all four runs, closed once at the end.
        QCOMPARE(task->logger()->log().filter("total time elapsed").size(), 1);
    }

    void failuresEndTheRunOnce_data()
    {
        QTest::addColumn<QString>("act");
        QTest::addColumn<bool>("gpu");
        // The engine ends by itself with an error code in this row and is killed by a signal in
        // the next. Qt reports the two in different ways, yet both must come out as one failed
        // end.
        QTest::newRow("exit code") << "fail" << false;
        QTest::newRow("crash") << "crash" << false;
        // A crash is reported before its end, which then comes in stage 0: no GPU retry.
        QTest::newRow("crash of a GPU encoder") << "crash" << true;
    }

    void failuresEndTheRunOnce()
    {
        QFETCH(QString, act);
        QFETCH(bool, gpu);
        plan({act});
        auto task = makeTask();
        const RunSignals spies(task.get());
        startAt(task.get(), OxmTaskItem::SinglePass);
        // Set after the start, because the process is made there. It is still early enough: the
        // end of the engine is handled in the event loop, which has not run since.
        task->getTp()->setProperty(RunProp::UseGpuAccelerator, gpu);
        const QString output = Test::writeFile(task->targetUrl() + "/partial.mp4", "partial");
        task->itemData()->setTargetPath(output);
        waitForEnd(spies);
        QCOMPARE(result(task.get()), int(Oxm::Failed));
        QCOMPARE(runs().size(), 1);
        QVERIFY(QFileInfo::exists(output)); // a conversion run keeps its partial output
        QVERIFY(!task->getTp());
        QCOMPARE(spies.gpuFailed.count(), 0);
    }

    void anEngineThatCannotStartEndsTheRun_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("outputKept");
        QTest::newRow("as failed") << false << int(Oxm::Failed) << true;
        // Stopped while it was still starting, and told to take its output with it.
        QTest::newRow("as stopped") << true << int(Oxm::Aborted) << false;
    }

    void anEngineThatCannotStartEndsTheRun()
    {
        QFETCH(bool, stopped);
        QFETCH(int, result);
        QFETCH(bool, outputKept);
        plan({"ok"});
        const QString engine = OxmConvertTaskUtils::s_encCmd();
        const QFile::Permissions permissions = QFile::permissions(engine);
        // Without the right to execute, the file is still found where the task looks for it but
        // cannot be started, which is the error wanted here.
        QVERIFY(QFile::setPermissions(engine, QFile::ReadOwner | QFile::WriteOwner));
        auto task = makeTask();
        const RunSignals spies(task.get());
        startAt(task.get(), OxmTaskItem::SecondPass);
        const QString output = Test::writeFile(task->targetUrl() + "/first-pass.mp4", "partial");
        task->itemData()->setTargetPath(output);
        // The stop comes before the event loop has reported that the start failed. The run must
        // then count as aborted and not as failed, and still end once.
        if (stopped)
            task->quitTp(false);
        QTRY_COMPARE_WITH_TIMEOUT(spies.finished.count(), 1, RunTimeoutMs);
        // Put back before the remaining checks: a failed check leaves the slot at once, and the
        // tests that follow use the same engine file.
        QVERIFY(QFile::setPermissions(engine, permissions));
        QTest::qWait(SettleMs);
        QCOMPARE(spies.finished.count(), 1);
        // The class name is needed because the local variable from the table hides the function of
        // the same name.
        QCOMPARE(TestTaskRun::result(task.get()), result);
        QCOMPARE(QFileInfo::exists(output), outputKept);
        QCOMPARE(task->stage(), int(OxmTaskItem::NoRun));
        QVERIFY(!task->getTp());
        QVERIFY(runs().isEmpty());
        // The engine noted no run, so the task's own log is the one place where a user can learn
        // why nothing happened.
        QVERIFY(!task->logger()->log().isEmpty());
    }

    void aFailingGpuEncoderIsRetriedThenGivenUp_data()
    {
        // Counting the engine runs: the first attempt, two delayed retries and the restart without
        // the GPU encoder make 4. On a reused process there are three delayed retries, which makes
        // 5. The restart is the last chance, so a failure there ends the run.
        QTest::addColumn<QStringList>("acts");
        QTest::addColumn<bool>("reused");
        QTest::addColumn<int>("engineRuns");
        QTest::addColumn<int>("result");
        // Two delayed retries, then one immediate restart with the encoder given up; nothing after that.
        QTest::newRow("works without it") << QStringList{"fail", "fail", "fail", "ok"} << false << 4 << int(Oxm::Done);
        QTest::newRow("fails without it too") << QStringList{"fail"} << false << 4 << int(Oxm::Failed);
        // A reused process starts counting at 0, one attempt lower: three delayed retries.
        QTest::newRow("on a reused process") << QStringList{"fail"} << true << 5 << int(Oxm::Failed);
    }

    void aFailingGpuEncoderIsRetriedThenGivenUp()
    {
        QFETCH(QStringList, acts);
        QFETCH(bool, reused);
        QFETCH(int, engineRuns);
        QFETCH(int, result);
        plan(acts);
        auto task = makeTask();
        // Given before the start, so that initCovertProcess finds a process and keeps it instead
        // of making one.
        if (reused)
            task->setTp(new OxConsoleProcess);
        // The profile asks for the GPU encoder; the stage list marks the run for it, and for the software encoder
        // once the GPU encoder has been given up.
        task->itemData()->profile().setParam(Param::VideoCodec, QStringLiteral("cuh264"));
        const RunSignals spies(task.get());
        startAt(task.get(), OxmTaskItem::SinglePass);
        QTRY_COMPARE_WITH_TIMEOUT(spies.finished.count(), 1, RunTimeoutMs);
        QTest::qWait(SettleMs);
        QCOMPARE(runs().size(), engineRuns);
        QCOMPARE(spies.finished.count(), 1);
        // Told once, when the encoder is given up, and not for each failed attempt.
        QCOMPARE(spies.gpuFailed.count(), 1);
        QCOMPARE(TestTaskRun::result(task.get()), result);
    }

    // A process may serve several runs, and its properties would carry over. An old mark of a user
    // stop would make the next run look stopped, and an old count of attempts would use up its
    // retries, so the preparation has to reset them.
    void aReusedProcessForgetsTheLastRun()
    {
        auto task = makeTask();
        auto *kept = new OxConsoleProcess;
        kept->setProperty(RunProp::QuitByUser, true);
        kept->setProperty(RunProp::CannotGpuAccelerator, true);
        kept->setProperty(RunProp::GpuAcceleratorTryTimes, 3);
        // The task must go on with this very object; the check after the preparation compares the
        // pointers.
        task->setTp(kept);
        task->itemData()->setPropValue(Prop::IgnoreLevelParam, true);
        QVERIFY(task->initCovertProcess());
        QCOMPARE(task->getTp(), kept);
        QCOMPARE(kept->property(RunProp::QuitByUser).toBool(), false);
        QCOMPARE(kept->property(RunProp::CannotGpuAccelerator).toBool(), false);
        QCOMPARE(kept->property(RunProp::GpuAcceleratorTryTimes).toInt(), 0);
        QCOMPARE(task->itemData()->propValue(Prop::IgnoreLevelParam).toBool(), false);
        // Nothing was started, so no end will come to clear the process away. This call drops it
        // without reporting an end.
        task->killEngineSilently();
        QVERIFY(!task->getTp());
    }

    void aStopAbortsTheRun_data()
    {
        QTest::addColumn<bool>("keepOutput");
        QTest::newRow("output removed") << false;
        QTest::newRow("output kept") << true;
    }

    void aStopAbortsTheRun()
    {
        QFETCH(bool, keepOutput);
        // The engine has to be alive when the stop arrives, so it is one that does not end by
        // itself.
        plan({"hang"});
        auto task = makeTask();
        const RunSignals spies(task.get());
        startAt(task.get(), OxmTaskItem::FirstPass);
        QTRY_COMPARE_WITH_TIMEOUT(spies.started.count(), 1, RunTimeoutMs);
        const QString output = Test::writeFile(task->targetUrl() + "/partial.mp4", "partial");
        task->itemData()->setTargetPath(output);
        // The argument says whether the partial output stays, and it is the only difference
        // between the two rows.
        task->quitTp(keepOutput);
        waitForEnd(spies);
        QCOMPARE(result(task.get()), int(Oxm::Aborted));
        QCOMPARE(QFileInfo::exists(output), keepOutput);
        QCOMPARE(spies.finishedByUser.count(), 1);
        // A stopped engine run is told by the signal for a stop by the user in place of the
        // ordinary one, so a receiver that counts finished runs does not count it.
        QCOMPARE(spies.itemFinished.count(), 0);
        QCOMPARE(runs().size(), 1); // no second pass
    }

    void aStopBetweenGpuAttemptsEndsTheRunAtOnce()
    {
        plan({"fail"});
        auto task = makeTask();
        const RunSignals spies(task.get());
        startAt(task.get(), OxmTaskItem::SinglePass);
        task->getTp()->setProperty(RunProp::UseGpuAccelerator, true);
        // The failed attempt has been told, but the end of the whole run has not, because another
        // attempt is due after a delay. The stop has to hit this gap, in which no engine is
        // running.
        QTRY_COMPARE_WITH_TIMEOUT(spies.itemFinished.count(), 1, RunTimeoutMs);
        QCOMPARE(spies.finished.count(), 0); // waiting for the retry
        task->quitTp(false);
        // Compared without a return to the event loop: the end must be sent inside quitTp, as
        // there is no engine whose exit could bring it later.
        QCOMPARE(spies.finished.count(), 1);
        // Longer than the usual pause, so that a retry still scheduled would have time to show as
        // a second engine run.
        QTest::qWait(SettleMs + 200);
        QCOMPARE(runs().size(), 1);
        QCOMPARE(spies.finished.count(), 1);
        QCOMPARE(result(task.get()), int(Oxm::Aborted));
    }

    // A task left with one output takes over its run; a GPU restart that the output was waiting for happens in the
    // task, which ends the run exactly once.
    void aRunTakenOverBetweenGpuAttemptsCarriesOn()
    {
        plan({"fail", "ok"});
        WatchedModel watched;
        OxmTaskItem *task = watched.model.appendItem(ItemDefines::Video, QModelIndex());
        // Marks the task as one that has outputs, the state in which the model may fold a single
        // remaining output back into it.
        task->setTypeMark(OxmTaskItem::HasOutputProfiles);
        OxmTaskItem *output = watched.model.appendItem(ItemDefines::OutputProfile, watched.model.indexOf(task));
        output->setUrl(Test::makeFolder() + "/source.mp4");
        output->setTargetUrl(Test::makeFolder());
        output->setStatus(Oxm::Waiting, Oxm::StatusStatusRole);
        const RunSignals outputSpies(output);
        const RunSignals spies(task);
        // The run starts in the output and has to be ended by the task above it, which is why each
        // of the two has its own set of spies.
        startAt(output, OxmTaskItem::SinglePass);
        output->getTp()->setProperty(RunProp::UseGpuAccelerator, true);
        QTRY_COMPARE_WITH_TIMEOUT(outputSpies.itemFinished.count(), 1, RunTimeoutMs);
        QCOMPARE(outputSpies.finished.count(), 0); // waiting for the retry

        // With one output left, the model takes it out and lets the task carry on with its work.
        // The planned retry has to move along; if it stayed with the output, the task would wait
        // for an end that never comes.
        watched.model.refreshChildrenAfterDelete(watched.model.indexOf(task));
        QCOMPARE(task->childCount(), 0);
        // It is the task's signals that are waited for here: one end, after the second engine run
        // succeeded.
        waitForEnd(spies);
        QCOMPARE(runs().size(), 2);
        QCOMPARE(result(task), int(Oxm::Done));
    }

    // Nothing has started, so there is no end to tell. The task goes back to idle with the result
    // it has after its file was read, and abortWaiting tells the scheduler to drop it from the
    // queue.
    void aWaitingTaskStopsWithoutARun()
    {
        auto task = makeTask();
        QSignalSpy abort(task.get(), &OxmTaskItem::abortWaiting);
        QSignalSpy finished(task.get(), &OxmTaskItem::tpFinished);
        task->quitTp(false);
        QCOMPARE(task->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Idle));
        QCOMPARE(result(task.get()), int(Oxm::InfoRead));
        QCOMPARE(abort.count(), 1);
        QCOMPARE(finished.count(), 0);
        QVERIFY(!task->getTp());
    }

    void pauseAndResumeReachTheEngine()
    {
        plan({"hang"});
        auto task = makeTask();
        const RunSignals spies(task.get());
        startAt(task.get(), OxmTaskItem::SinglePass);
        // Pausing makes sense only once the engine is really running, so the test waits until the
        // start was told.
        QTRY_COMPARE_WITH_TIMEOUT(spies.started.count(), 1, RunTimeoutMs);
        QSignalSpy paused(task.get(), &OxmTaskItem::tpPaused);
        QSignalSpy resumed(task.get(), &OxmTaskItem::tpResumed);
        task->pauseTp();
        QCOMPARE(paused.count(), 1);
        QCOMPARE(task->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Paused));
        // The status alone would not prove that the engine was reached, so the process is asked as
        // well.
        QVERIFY(task->getTp()->isPaused());
        QVERIFY(task->resumeTp());
        QCOMPARE(resumed.count(), 1);
        QCOMPARE(task->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Working));
        QVERIFY(!task->resumeTp()); // not paused
        task->quitTp(true);
        waitForEnd(spies);
        QCOMPARE(result(task.get()), int(Oxm::Aborted));
        QVERIFY(!task->resumeTp()); // no process
    }

    void thePriorityReachesTheEnginesGroup()
    {
        plan({"hang"});
        auto task = makeTask();
        task->setReferProcessPriority(1); // no process: nothing
        const RunSignals spies(task.get());
        startAt(task.get(), OxmTaskItem::SinglePass);
        QTRY_COMPARE_WITH_TIMEOUT(spies.started.count(), 1, RunTimeoutMs);
        task->setReferProcessPriority(1);
        // The engine leads a process group of its own, so its process id is also the id of the
        // group and the priority reaches any helpers it starts.
        const auto group = id_t(task->getTp()->processId());
        errno = 0;
        // For a group the system answers with the lowest nice value among its members. The 10 that
        // belongs to priority 1 therefore means that no process of the group was left at a higher
        // priority.
        QCOMPARE(getpriority(PRIO_PGRP, group), 10);
        task->quitTp(true);
        waitForEnd(spies);
    }

    void theDecodeCheckHoldsTheTask()
    {
        plan({"ok"});
        auto task = makeTask();
        const RunSignals spies(task.get());
        // False means that the conversion cannot start yet. The task stays in the stage of the
        // decode check, and in that stage startTp does nothing until decodeDetermined is called.
        QCOMPARE(task->startDetermineDecodeFormat(), false);
        QCOMPARE(task->stage(), int(OxmTaskItem::DecodeCheck));
        task->startTp(); // held
        QVERIFY(!task->getTp());
        // The answer comes before any process was made: the run starts anyway.
        task->decodeDetermined();
        waitForEnd(spies);
        QCOMPARE(result(task.get()), int(Oxm::Done));
        QCOMPARE(runs().size(), 1);
    }

    void aStopEndsAHeldDecodeCheck_data()
    {
        QTest::addColumn<bool>("withThread");
        QTest::addColumn<bool>("waiting");
        // A stop is told by exactly one signal in each row: tpFinished for a working task,
        // tpDecodeDetermineAbort when the thread is there, and abortWaiting when the task was
        // still waiting.
        QTest::newRow("without its thread") << false << false;
        QTest::newRow("with its thread") << true << false;
        QTest::newRow("waiting, without its thread") << false << true;
    }

    void aStopEndsAHeldDecodeCheck()
    {
        QFETCH(bool, withThread);
        QFETCH(bool, waiting);
        auto task = makeTask();
        if (!waiting)
            task->setStatus(Oxm::Working, Oxm::StatusStatusRole);
        QSignalSpy finished(task.get(), &OxmTaskItem::tpFinished);
        QSignalSpy aborted(task.get(), &OxmTaskItem::tpDecodeDetermineAbort);
        QSignalSpy abortWaiting(task.get(), &OxmTaskItem::abortWaiting);
        QList<int> stageDuringSignals;
        // Notes the stage at the moment of the signal, because after quitTp has returned it is
        // already 0. Both signals get a note, since the row decides which of them comes.
        const auto noteStage = [&] { stageDuringSignals << task->stage(); };
        connect(task.get(), &OxmTaskItem::tpFinished, this, noteStage);
        connect(task.get(), &OxmTaskItem::abortWaiting, this, noteStage);
        task->startDetermineDecodeFormat();
        if (withThread) {
            // The thread hangs on the task as a named child, and with it present the stop is told
            // as a broken-off check instead of a finished run. Its end leads to decodeDetermined,
            // as in a normal check.
            auto *thread = new OxmDecodeDetermineThread(task.get());
            thread->setParent(task.get());
            thread->setObjectName("DecodeDetermineThread");
            connect(thread, &QThread::finished, task.get(), &OxmTaskItem::decodeDetermined);
            thread->start();
        }
        task->quitTp(false);
        // Stage 0 afterwards, or the scheduler would never start the task again.
        QCOMPARE(task->stage(), int(OxmTaskItem::NoRun));
        QCOMPARE(aborted.count(), withThread ? 1 : 0);
        QCOMPARE(finished.count(), withThread || waiting ? 0 : 1);
        QCOMPARE(abortWaiting.count(), waiting ? 1 : 0);
        // The scheduler tells a stopped decode check by its stage.
        if (!withThread)
            QCOMPARE(stageDuringSignals, QList<int>{OxmTaskItem::DecodeCheck});
        // The end of the thread can still arrive during this wait and call decodeDetermined on the
        // stopped task. That must not start a run, so there is still no process afterwards.
        QTest::qWait(SettleMs);
        QVERIFY(!task->getTp());
    }

    void aStopRightAfterTheStartEndsTheRunOnce()
    {
        plan({"hang"});
        auto task = makeTask();
        const RunSignals spies(task.get());
        startAt(task.get(), OxmTaskItem::SecondPass);
        // No events were handled since the start, so the engine has not been reported as running.
        // The stop has to work in this state too and must not wait for a start signal before it
        // takes effect.
        QCOMPARE(task->getTp()->state(), QProcess::Starting);
        const QString output = Test::writeFile(task->targetUrl() + "/partial.mp4", "partial");
        task->itemData()->setTargetPath(output);
        task->quitTp(false);
        waitForEnd(spies);
        QCOMPARE(result(task.get()), int(Oxm::Aborted));
        QVERIFY(!QFileInfo::exists(output)); // as the stop asked
        QVERIFY(!task->getTp());
    }

    // The way into a run from stage 0, which the scheduler takes.
    void aRunBeginsInStageZero_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withFolder");
        QTest::addColumn<int>("prepared");
        QTest::addColumn<int>("engineRuns");
        // The rows follow the order of the checks. An unsuitable kind is turned away before
        // beforeTpStart is sent. A missing output folder is noticed after it, so that signal does
        // not promise that a run follows.
        QTest::newRow("not convertable") << int(ItemDefines::UnknownFile) << true << 0 << 0;
        QTest::newRow("no output folder") << int(ItemDefines::Video) << false << 1 << 0;
        QTest::newRow("a video") << int(ItemDefines::Video) << true << 1 << 1;
    }

    void aRunBeginsInStageZero()
    {
        QFETCH(int, kind);
        QFETCH(bool, withFolder);
        QFETCH(int, prepared);
        QFETCH(int, engineRuns);
        plan({"ok"});
        auto task = makeTask();
        task->setItemType(ItemDefines::ITEM_TYPE(kind));
        if (!withFolder)
            task->setTargetUrl(QString());
        const RunSignals spies(task.get());
        QSignalSpy preparing(task.get(), &OxmTaskItem::beforeTpStart);
        // Called without initCovertProcess and without a stage, unlike startAt, so the task has to
        // go through the whole way in by itself.
        task->startTp();
        QCOMPARE(preparing.count(), prepared);
        if (engineRuns == 0) {
            QCOMPARE(task->stage(), int(OxmTaskItem::NoRun));
            QVERIFY(!task->getTp());
            QTest::qWait(SettleMs);
            // A run that never began must not be told as finished, or a receiver would count an
            // end without a start.
            QCOMPARE(spies.finished.count(), 0);
        } else {
            // The decode check is passed at once.
            QCOMPARE(task->stage(), int(OxmTaskItem::SinglePass));
            waitForEnd(spies);
            QCOMPARE(result(task.get()), int(Oxm::Done));
        }
        QCOMPARE(runs().size(), engineRuns);
    }

    void aDoneRunShowsItsNotice()
    {
        plan({"ok"});
        // Off again right after the run and before the checks, so that a failed check cannot leave
        // the setting on for later tests.
        OxPref::setValue("show_info", true);
        auto task = makeTask();
        const RunSignals spies(task.get());
        startAt(task.get(), OxmTaskItem::SinglePass);
        waitForEnd(spies);
        OxPref::setValue("show_info", false);
        OxPopWidget *notice = nullptr;
        // The task does not hand out its notice, so it is looked for among the application's
        // top-level windows.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *pop = qobject_cast<OxPopWidget *>(widget))
                notice = pop;
        }
        QVERIFY(notice);
        QVERIFY(notice->text().startsWith("Conversion finished:\n"));
        QCOMPARE(OxPopWidget::s_delayCloseMs, 5000);
        // The notice would stay on the screen for its five seconds otherwise and could be found by
        // tests that come later.
        delete notice;
    }

    void theRunsTemporaryFilesGoWithIt()
    {
        plan({"ok"});
        auto task = makeTask();
        const RunSignals spies(task.get());
        startAt(task.get(), OxmTaskItem::SinglePass);
        const QString audio = Test::writeFile(task->targetUrl() + "/full-length.wav", "audio");
        // A file added while the run is under way belongs to that run and is removed when it ends,
        // even though the run was successful.
        task->addRunTemporaryFile(audio);
        waitForEnd(spies);
        QVERIFY(!QFileInfo::exists(audio));

        const QString kept = Test::writeFile(task->targetUrl() + "/another.wav", "audio");
        task->addRunTemporaryFile(kept);
        // The other way to lose such a file: the task is cleared without a run and without an end
        // being told, and the file must go all the same.
        task->killEngineSilently();
        QVERIFY(!QFileInfo::exists(kept));
    }
};

OXM_TEST_MAIN(TestTaskRun)
#include "tst_taskrun.moc"
