// Random sequences of starts, pauses, resumes, stops, removals and failing engines over a few tasks, on a scripted
// engine that lies beside the test where the tasks look for the engine: whatever happens, the scheduler comes to rest
// with nothing counted, no engine left and one end for every session.
//
// Each run draws fresh seeds, shown in the names of the rows. OXM_SESSION_SEEDS sets how many (5 by default);
// OXM_SESSION_SEED replays one. A seed takes about 3 s: many of them need more than Qt Test's 300 s for one test
// function, through QTEST_FUNCTION_TIMEOUT.

#include "framework/oxpref.h"
#include "items/oxmconverttaskutils.h"
#include "items/scriptedengine.h"
#include "sessionfixture.h"
#include "support/sandbox.h"

#include <QFileInfo>

using namespace Session;

namespace {

constexpr int Limit = 2;
constexpr int Steps = 30;
constexpr int DefaultSeedCount = 5;

// What the engine does at each start, drawn with the sequence: mostly it works until it is stopped.
QByteArray enginePlan(QRandomGenerator &random)
{
    static const char *const Acts[] = {"hang", "hang", "hang", "hang", "ok", "ok", "fail", "crash"};
    QByteArray plan;
    for (int start = 0; start < 4 * Steps; ++start)
        plan += QByteArray(Acts[random.bounded(int(std::size(Acts)))]) + '\n';
    return plan;
}

} // namespace

class TestSchedulerSequence : public QObject
{
    Q_OBJECT

    ScriptedEngine m_engine;

    void plan(const QByteArray &acts) { m_engine.plan(acts); }

    // Makes followed tasks, each with a source of its own in the folder and its own output folder.
    static auto taskMaker(Rig &rig, Watch &watch, const QString &sources, Qt::CheckState checkState)
    {
        return [&rig, &watch, sources, checkState](const QString &name) {
            OxmTaskItem *task = rig.tree.WatchedModel::add(ItemDefines::Video, name);
            task->setUrl(Test::writeFile(sources + u'/' + name + ".mp4", "source"));
            task->setTargetUrl(Test::makeFolder());
            task->setCheckState(checkState);
            watch.follow(task);
            return task;
        };
    }

private slots:
    void initTestCase() { QVERIFY(m_engine.setUp()); }

    // Found by a sequence: the end that a removal leaves for the event loop came again after the session had ended.
    void aRemovalAndAnEndInOneGoEndOneSession()
    {
        plan("hang\n");
        Rig rig;
        Watch watch(rig, 1);
        const auto makeTask = taskMaker(rig, watch, Test::makeFolder(), Qt::Unchecked);
        makeTask("running")->setCheckState(Qt::Checked);
        OxmTaskItem *failing = makeTask("failing");
        QFile::remove(failing->url());
        scheduler()->slotUpdateMaxTpCount(1);
        QVERIFY(scheduler()->startTp());
        QTRY_COMPARE_WITH_TIMEOUT(watch.handedOver, QStringList{"running"}, RestTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(rig.workingEngines() == 1, RestTimeoutMs);

        // The running task goes, and before the event loop has run, a start fails its check.
        rig.tree.model.removeRows(0, 1);
        failing->setCheckState(Qt::Checked);
        QVERIFY(scheduler()->startTp());
        QCOMPARE(watch.sessionEnds, QList<bool>{false});
        QTest::qWait(SettleMs);
        QCOMPARE(watch.sessionEnds, QList<bool>{false});
        expectAtRest(rig, watch, {});
    }

    void randomSequencesComeToRest_data()
    {
        QTest::addColumn<quint32>("seed");
        for (const quint32 seed : seedsToRun(DefaultSeedCount))
            QTest::addRow("seed %u", seed) << seed;
    }

    void randomSequencesComeToRest()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        plan(enginePlan(random));
        Rig rig;
        Watch watch(rig, Limit);
        const auto makeTask = taskMaker(rig, watch, Test::makeFolder(), Qt::Checked);
        scheduler()->slotUpdateMaxTpCount(-1);
        const int taskCount = 4 + int(random.bounded(3));
        for (int i = 0; i < taskCount; ++i)
            makeTask(QStringLiteral("task %1").arg(i));
        scheduler()->slotUpdateMaxTpCount(Limit);

        RandomSequence sequence(rig, watch, random.generate());
        sequence.run(Steps);
        expectAtRest(rig, watch, sequence.trace());
        if (QTest::currentTestFailed())
            return;
        plan("ok\n");
        probeFreeSlots(rig, watch, Limit, makeTask);
        if (QTest::currentTestFailed())
            return;
        expectAtRest(rig, watch, sequence.trace());
    }
};

OXM_TEST_MAIN(TestSchedulerSequence)
#include "tst_schedulersequence.moc"
