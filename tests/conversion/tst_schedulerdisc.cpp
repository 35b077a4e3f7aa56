// One run per optical disc and the engines' priority level: which tasks hold a disc, how roots are compared, and the
// nice values the engines end up with.

#include "conversion/convertcontroller.h"
#include "conversion/oxconsoleprocess.h"
#include "framework/oxdisc.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/taskfixture.h"
#include "profiles/profilekeys.h"
#include "support/mediamaker.h"
#include "support/sandbox.h"

#include <QDir>
#include <QSignalSpy>
#include <QTreeView>

#include <sys/resource.h>

#include <cerrno>

namespace {

// An upper limit for waiting on real conversions; the waits end as soon as the signal comes.
constexpr int RunTimeoutMs = 60000;

// Needs an item whose engine has a process: without one processId() is 0, which getpriority()
// takes for the calling process. The -100 for a failure lies outside the range of -20 to 19, so it
// cannot match an expected value.
int niceOf(OxmTaskItem *item)
{
    // A nice value of -1 is valid, so the return value alone does not tell a failure; errno has to
    // be cleared first and looked at afterwards.
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, id_t(item->getTp()->processId()));
    return errno == 0 ? nice : -100;
}

} // namespace

// The scheduler, the model and the view are joined once in initTestCase(), and cleanup() empties
// the model so that no task holds a disc in the next test. The discs are plain folders announced
// as mounted, so no drive is needed. Most tests set a status by hand or use a sleeping process as
// engine; the last two convert short clips for real. The priority level is kept in the shared
// scheduler, so tests that change it put it back to 0.
class TestSchedulerDisc : public QObject
{
    Q_OBJECT

    TaskTree m_tree;
    QTreeView m_view;
    QString m_cd;     // a mounted disc
    QString m_cdrom2; // another one, whose name begins with the first one's
    QString m_dvd;    // a third one
    QString m_local;  // no disc

    static ConvertController *scheduler() { return ConvertController::instance(); }

    // The source is not created or checked, so a path under a disc folder is enough. The status is
    // set directly, without a run behind it.
    OxmTaskItem *addTask(const QString &source, Oxm::TaskStatus status)
    {
        OxmTaskItem *item = m_tree.add(ItemDefines::Video);
        item->setUrl(source);
        item->setStatus(status, Oxm::StatusStatusRole);
        return item;
    }

    // An engine that runs until it is killed; started, or left starting.
    static bool giveEngine(OxmTaskItem *item, bool started = true)
    {
        auto *engine = new OxConsoleProcess;
        engine->addArgument("sleep");
        // Far longer than the checks take, yet the process ends by itself if a test stops early.
        engine->addArgument("30");
        item->setTp(engine);
        engine->start();
        // Without waiting the engine is still in the Starting state on return, because no events
        // were handled since start().
        return !started || engine->waitForStarted();
    }

private slots:
    void initTestCase()
    {
        OxPref::setValue("show_info", false);
        m_view.setModel(&m_tree.model);
        scheduler()->init(&m_tree.model, &m_view);
        const QString media = Test::makeFolder();
        m_cd = media + "/cd";
        m_cdrom2 = media + "/cdrom2";
        m_dvd = media + "/dvd";
        m_local = Test::makeFolder();
        QVERIFY(QDir().mkpath(m_cd) && QDir().mkpath(m_cdrom2) && QDir().mkpath(m_dvd));
        // The device names are only labels here; the folders made above serve as the roots.
        Ox::setOpticalDiscsForTesting(
            QList<Ox::OpticalDisc>{{"/dev/sr7", m_cd}, {"/dev/sr8", m_cdrom2}, {"/dev/sr9", m_dvd}});
    }

    void cleanupTestCase() { Ox::setOpticalDiscsForTesting(std::nullopt); }

    void cleanup() { m_tree.model.removeRows(0, m_tree.model.rowCount()); }

    void aBusyTaskHoldsItsDisc_data()
    {
        QTest::addColumn<QString>("holderSource");
        QTest::addColumn<int>("holderStatus");
        QTest::addColumn<bool>("decodeChecked");
        QTest::addColumn<QString>("askerSource");
        QTest::addColumn<bool>("held");
        // The marks in angle brackets are replaced by the real folders in the test.
        const QString cd = "<cd>/VIDEO_TS/VTS_01_1.VOB";
        QTest::newRow("working") << cd << int(Oxm::Working) << false << "<cd>/VIDEO_TS/VTS_02_1.VOB" << true;
        QTest::newRow("the same title") << cd << int(Oxm::Working) << false << cd << true;
        // A paused task gives its disc free, as do the waiting, pending and transferring ones
        // below.
        QTest::newRow("paused") << cd << int(Oxm::Paused) << false << cd << false;
        QTest::newRow("waiting") << cd << int(Oxm::Waiting) << false << cd << false;
        QTest::newRow("pending") << cd << int(Oxm::Pending) << false << cd << false;
        QTest::newRow("transferring") << cd << int(Oxm::Transferring) << false << cd << false;
        // The status is Idle, so it is the decode mark alone that holds the disc.
        QTest::newRow("sent through the decode check") << cd << int(Oxm::Idle) << true << cd << true;
        QTest::newRow("another disc") << "<dvd>/a.vob" << int(Oxm::Working) << false << cd << false;
        QTest::newRow("letter case does not count")
            << "<CD>/VIDEO_TS/VTS_01_1.VOB" << int(Oxm::Working) << false << cd << true;
        QTest::newRow("a local file is never held")
            << "<local>/a.mp4" << int(Oxm::Working) << false << "<local>/a.mp4" << false;
        QTest::newRow("the busy local file holds no disc")
            << "<local>/a.mp4" << int(Oxm::Working) << false << cd << false;
    }

    void aBusyTaskHoldsItsDisc()
    {
        QFETCH(QString, holderSource);
        QFETCH(int, holderStatus);
        QFETCH(bool, decodeChecked);
        QFETCH(QString, askerSource);
        // replace() minds the letter case, so the two spellings of the mark stay apart: the
        // capital one becomes the root in capitals. The path is taken by value because replace()
        // changes it in place.
        const auto place = [this](QString path) {
            return path.replace("<cd>", m_cd)
                .replace("<CD>", m_cd.toUpper())
                .replace("<dvd>", m_dvd)
                .replace("<local>", m_local);
        };
        OxmTaskItem *holder = addTask(place(holderSource), Oxm::TaskStatus(holderStatus));
        holder->setDecodeDetermined(decodeChecked);
        // Waiting, so the asker holds no disc itself.
        OxmTaskItem *asker = addTask(place(askerSource), Oxm::Waiting);
        QTEST(scheduler()->hasConvertingItemInDisc(asker), "held");
        // The overload for a path must agree with the one for a task. Outside a disc it has to say
        // no whatever the holder does.
        if (QString root; Ox::isInDisc(place(askerSource), root))
            QTEST(scheduler()->hasConvertingItemInDisc(place(askerSource)), "held");
        else
            QVERIFY(!scheduler()->hasConvertingItemInDisc(place(askerSource)));
    }

    void theRootIsATextPrefix()
    {
        // The root of the first disc is the start of the second disc's paths as well.
        addTask(m_cdrom2 + "/a.vob", Oxm::Working);
        OxmTaskItem *asker = addTask(m_cd + "/b.vob", Oxm::Waiting);
        // The holder's path ends in /cdrom2/a.vob and the asker's root in /cd. The first begins
        // with the second, so the asker is held although the discs differ.
        QVERIFY(scheduler()->hasConvertingItemInDisc(asker));
    }

    void aStartingEngineHoldsForTheFillerOnly()
    {
        // The status is Waiting, so only the engine's state can make this task a holder.
        OxmTaskItem *holder = addTask(m_cd + "/a.vob", Oxm::Waiting);
        QVERIFY(giveEngine(holder, false));
        QCOMPARE(holder->getTp()->state(), QProcess::Starting);
        OxmTaskItem *asker = addTask(m_cd + "/b.vob", Oxm::Waiting);
        QVERIFY(scheduler()->hasConvertingItemInDisc(asker));
        // The overload for a path leaves out an engine that is still starting.
        QVERIFY(!scheduler()->hasConvertingItemInDisc(m_cd + "/b.vob"));
        holder->killEngineSilently();
        // The disc is free as soon as the kill returns, without any events being handled.
        QVERIFY(!scheduler()->hasConvertingItemInDisc(asker));
    }

    void prioritiesReachTheEngines()
    {
        OxmTaskItem *first = addTask(m_local + "/a.mp4", Oxm::Working);
        OxmTaskItem *idle = addTask(m_local + "/b.mp4", Oxm::Idle);
        QVERIFY(giveEngine(first));
        scheduler()->setProcessPriority(1);
        // Level 1 means a nice value of 10, level 2 further down means 19.
        QCOMPARE(niceOf(first), 10);
        // A task without an engine is passed over and gets none.
        QCOMPARE(idle->getTp(), nullptr);

        // The level already stored changes no engine.
        QCOMPARE(::setpriority(PRIO_PROCESS, id_t(first->getTp()->processId()), 15), 0);
        // Had this call reached the engine, the 15 set by hand would be back at 10.
        scheduler()->setProcessPriority(1);
        QCOMPARE(niceOf(first), 15);
        scheduler()->setProcessPriority(2);
        QCOMPARE(niceOf(first), 19);

        // A single task takes the stored level; a starting engine cannot take it yet.
        OxmTaskItem *later = addTask(m_local + "/c.mp4", Oxm::Working);
        QVERIFY(giveEngine(later, false));
        scheduler()->setTaskItemPriority(later);
        // The value it inherited from the test, which must therefore run at nice 0 itself.
        QCOMPARE(niceOf(later), 0);
        QVERIFY(later->getTp()->waitForStarted());
        scheduler()->setTaskItemPriority(later);
        QCOMPARE(niceOf(later), 19);
        // This task has no engine, so the call has nothing to do and must simply return.
        scheduler()->setTaskItemPriority(idle);

        // Level 0 is given to the engines there are, never to a single task.
        scheduler()->setProcessPriority(0);
        // Going from 19 to 0 lowers the nice value, which Linux grants only with the privilege or
        // a fitting RLIMIT_NICE, so this check depends on the account the test runs under.
        QCOMPARE(niceOf(first), 0);
        // A mark set by hand: if level 0 were applied to the single task below, the 5 would become
        // 0.
        QCOMPARE(::setpriority(PRIO_PROCESS, id_t(later->getTp()->processId()), 5), 0);
        scheduler()->setTaskItemPriority(later);
        QCOMPARE(niceOf(later), 5);
        first->killEngineSilently();
        later->killEngineSilently();
    }

    // The filler starts an engine that is still starting; the level reaches it once it runs.
    void aStartedEngineTakesTheStoredLevel()
    {
        Test::ClipRecipe recipe;
        recipe.seconds = 2.0;
        OxmTaskItem *item = m_tree.add(ItemDefines::Video);
        item->setUrl(Test::makeClip(m_local + "/level.mkv", recipe));
        item->setTargetUrl(Test::makeFolder());
        item->itemData()->profile().setParam(Param::ExtName, "mp4");
        // Stored before any engine exists, so the new engine can only get it on its start.
        scheduler()->setProcessPriority(2);
        scheduler()->slotUpdateMaxTpCount(2);
        QSignalSpy started(scheduler(), &ConvertController::tpStarted);
        QVERIFY(scheduler()->startTp());
        // wait() counts only signals that arrive during the wait, so tpStarted has to come from
        // the event loop and not from within startTp().
        QVERIFY(started.wait(RunTimeoutMs));
        QCOMPARE(niceOf(item), 19);
        QVERIFY(scheduler()->stopAllTask(false, false, true, RunTimeoutMs));
        QCOMPARE(item->getTp(), nullptr);
        // The scheduler is shared, so later engines would otherwise run at 19 too.
        scheduler()->setProcessPriority(0);
    }

    void oneRunPerDiscImage()
    {
        // Two titles read from one mounted image, and free slots for both.
        Test::ClipRecipe recipe;
        recipe.seconds = 2.0;
        const QString source = Test::makeClip(m_cd + "/title.mkv", recipe);
        const QString output = Test::makeFolder();
        QList<OxmTaskItem *> tasks;
        for (int i = 0; i < 2; ++i) {
            OxmTaskItem *item = m_tree.add(ItemDefines::Video);
            item->setUrl(source);
            item->setTargetUrl(output);
            item->itemData()->profile().setParam(Param::ExtName, "mp4");
            item->itemData()->setName(QString("title %1").arg(i));
            tasks.append(item);
        }
        // Counts the tasks that are Working at the moment, and the highest count seen.
        int working = 0;
        int mostWorking = 0;
        for (OxmTaskItem *item : tasks) {
            connect(item, &OxmTaskItem::statusChanged, this,
                    [&](OxmTaskItem *, Oxm::TaskStatus now, Oxm::TaskStatus before) {
                        // Entering Working adds 1, leaving it subtracts 1, and other changes add
                        // 0. Two overlapping runs would lift the highest count to 2.
                        working += (now == Oxm::Working) - (before == Oxm::Working);
                        mostWorking = qMax(mostWorking, working);
                    });
        }
        // tpFinished is overloaded; the bool variant is the one that marks the end of the session.
        QSignalSpy sessionEnd(scheduler(), qOverload<bool>(&ConvertController::tpFinished));
        // With two free slots, only the shared disc can keep the tasks apart.
        scheduler()->slotUpdateMaxTpCount(2);
        QVERIFY(scheduler()->startTp());
        QVERIFY(sessionEnd.wait(RunTimeoutMs));
        // Exactly 1: a count of 0 would mean that no run was seen.
        QCOMPARE(mostWorking, 1);
        for (OxmTaskItem *item : tasks) {
            // Both must be done, so the task that was held back got its turn later and was not
            // dropped.
            QCOMPARE(item->status(Oxm::StatusResultRole).toInt(), int(Oxm::Done));
            QFile::remove(item->itemData()->targetPath());
        }
    }
};

OXM_TEST_MAIN(TestSchedulerDisc)
#include "tst_schedulerdisc.moc"
