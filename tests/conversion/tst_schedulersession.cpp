// Whole sessions of real conversions through the scheduler, set up as the host sets it up: tasks start within the
// limit and in the order the view shows them and convert to playable files; a finished file reaches a folder player,
// or stays when the player has gone; the progress text counts what the session did; and a random sequence of what a
// user does comes to rest with nothing left.
//
// The random sequence draws a fresh seed, shown in the name of its row; OXM_SESSION_SEEDS asks for more of them,
// OXM_SESSION_SEED replays one.

#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "profiles/profilekeys.h"
#include "sessionfixture.h"
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Session;

namespace {

constexpr int Limit = 2;
constexpr int ClipCount = 5;
constexpr double ShortSeconds = 2.0;
constexpr double LongSeconds = 8.0;
// How far a converted file's length may lie from its source's.
constexpr double LengthTolerance = 0.2;

const QString ShortLength = QStringLiteral("00:00:02");
const QString LongLength = QStringLiteral("00:00:08");

// What the progress text must count, read off the tasks: queued, running and paused tasks remain; one that is
// transferring to a player, or that ended Done, is completed; one that ended otherwise has failed.
struct Counts
{
    int remaining = 0;
    int completed = 0;
    int failed = 0;
    int transferring = 0;
};

Counts countsOf(const QList<OxmTaskItem *> &tasks)
{
    Counts counts;
    for (const OxmTaskItem *task : tasks) {
        if (holdsSession(task)) {
            ++counts.remaining;
        } else if (statusOf(task) == Oxm::Transferring) {
            ++counts.completed;
            ++counts.transferring;
        } else if (resultOf(task) == Oxm::Done) {
            ++counts.completed;
        } else if (resultOf(task) == Oxm::Failed || resultOf(task) == Oxm::Aborted) {
            ++counts.failed;
        }
    }
    return counts;
}

// The session as the host reads it whenever the scheduler announces a change.
struct Sample
{
    double progress = 0.0;
    QString text;
    qint64 left = 0;
    qint64 clockMs = 0;
    int inSession = 0;
    Counts counts;
};

const QRegularExpression TextPattern(
    QStringLiteral(R"(^Completed: <b>(?<percent>[0-9.]+)%</b> \| Time Remaining: <b>(?<left>\d\d:\d\d:\d\d)</b>\n)"
                   R"(Elapsed time: (?<elapsed>\d\d:\d\d:\d\d) \n)"
                   R"(Total tasks: (?<total>\d+) ,Completed: <b>(?<completed>\d+)</b>, Failed: (?<failed>\d+), )"
                   R"(Remaining: (?<remaining>\d+)$)"));

qint64 secondsOf(const QString &clock)
{
    const QStringList parts = clock.split(u':');
    return parts.at(0).toLongLong() * 3600 + parts.at(1).toLongLong() * 60 + parts.at(2).toLongLong();
}

void expectPlayable(const QString &path, double seconds)
{
    const Test::MediaFacts facts = Test::mediaFacts(path);
    QCOMPARE(facts.streams, (QStringList{"video", "audio"}));
    QVERIFY2(qAbs(facts.seconds - seconds) < LengthTolerance,
             qPrintable(QStringLiteral("%1 lasts %2 s").arg(path).arg(facts.seconds)));
}

} // namespace

class TestSchedulerSession : public QObject
{
    Q_OBJECT

    QStringList m_clips; // short ones
    QString m_longClip;

    // A checked task that converts the source to MP4 into the target folder or onto the player.
    static OxmTaskItem *addTask(Rig &rig, Watch &watch, const QString &name, const QString &source,
                                const QString &target, const QString &length = ShortLength)
    {
        OxmTaskItem *task = rig.tree.WatchedModel::add(ItemDefines::Video, name);
        task->setUrl(source);
        task->setTargetUrl(target);
        task->itemData()->profile().setParam(Param::ExtName, "mp4");
        task->itemData()->setPropValue(Prop::Duration, length);
        task->setCheckState(Qt::Checked);
        watch.follow(task);
        return task;
    }

    // Checks one announcement of the session against the tasks; shownElapsed is the last elapsed time shown.
    static void checkSample(const Sample &sample, qint64 &shownElapsed)
    {
        const bool shown = (sample.progress >= 0.01 && sample.inSession > 0) || sample.progress >= 99.99;
        QCOMPARE(!sample.text.isEmpty(), shown);
        if (!shown)
            return;
        const QRegularExpressionMatch match = TextPattern.match(sample.text);
        QVERIFY2(match.hasMatch(), qPrintable(sample.text));
        QCOMPARE(match.captured(u"percent"), QString::number(qMin(sample.progress, 99.99), 'f', 1));
        const qint64 left = secondsOf(match.captured(u"left"));
        if (sample.progress > 99.99)
            QCOMPARE(left, 0);
        else
            QVERIFY2(qAbs(left - sample.left / 1000) <= 1, qPrintable(sample.text));
        const qint64 elapsed = secondsOf(match.captured(u"elapsed"));
        QVERIFY2(elapsed >= shownElapsed && elapsed <= sample.clockMs / 1000 + 1, qPrintable(sample.text));
        shownElapsed = elapsed;

        QCOMPARE(match.captured(u"remaining").toInt(), sample.counts.remaining);
        QCOMPARE(match.captured(u"completed").toInt(), sample.counts.completed);
        QCOMPARE(match.captured(u"failed").toInt(), sample.counts.failed);
        QCOMPARE(match.captured(u"total").toInt(),
                 sample.counts.remaining + sample.counts.completed + sample.counts.failed);
    }

private slots:
    void initTestCase()
    {
        OxPref::setValue("show_info", false);
        QVERIFY(QFileInfo(OxmConvertTaskUtils::s_encCmd()).isExecutable());
        const QString folder = Test::makeFolder();
        Test::ClipRecipe recipe;
        recipe.seconds = ShortSeconds;
        for (int i = 1; i <= ClipCount; ++i)
            m_clips.append(Test::makeClip(QStringLiteral("%1/clip %2.mkv").arg(folder).arg(i), recipe));
        // Long enough that the engine needs a few seconds for it.
        recipe.seconds = LongSeconds;
        recipe.size = {1280, 720};
        recipe.pattern = "testsrc2";
        m_longClip = Test::makeClip(folder + "/long.mkv", recipe);
    }

    void init() { scheduler()->slotUpdateMaxTpCount(-1); }

    void tasksRunWithinTheLimitInTheViewsOrder()
    {
        Rig rig;
        Watch watch(rig, Limit);
        const QString outputs = Test::makeFolder();
        QList<OxmTaskItem *> tasks;
        for (int i = 0; i < ClipCount; ++i)
            tasks.append(addTask(rig, watch, QStringLiteral("clip %1").arg(i + 1), m_clips.at(i), outputs));
        rig.sortBy(ColumnKey::Name, Qt::DescendingOrder);
        QCOMPARE(rig.shownNames(), QStringList({"clip 5", "clip 4", "clip 3", "clip 2", "clip 1"}));
        scheduler()->slotUpdateMaxTpCount(Limit);

        QVERIFY(scheduler()->startTp());
        QTRY_COMPARE_WITH_TIMEOUT(watch.sessionEnds.size(), 1, RestTimeoutMs);
        QTest::qWait(SettleMs);
        QCOMPARE(watch.sessionEnds, QList<bool>{true});
        QVERIFY2(watch.faults.isEmpty(), qPrintable(watch.faults.join(u'\n')));
        QCOMPARE(watch.handedOver, rig.shownNames());
        QCOMPARE(watch.mostWorking, Limit);
        for (const OxmTaskItem *task : std::as_const(tasks)) {
            QCOMPARE(resultOf(task), int(Oxm::Done));
            expectPlayable(task->itemData()->targetPath(), ShortSeconds);
        }
        expectAtRest(rig, watch, {});
        probeFreeSlots(rig, watch, Limit,
                       [&](const QString &name) { return addTask(rig, watch, name, m_clips.constFirst(), outputs); });
    }

    void aFinishedFileReachesAFolderPlayer_data()
    {
        QTest::addColumn<bool>("unplugged");
        QTest::newRow("a mounted player") << false;
        QTest::newRow("a player unplugged during the run") << true;
    }

    void aFinishedFileReachesAFolderPlayer()
    {
        QFETCH(bool, unplugged);
        Rig rig;
        Watch watch(rig, 1);
        QObject context;
        const QString player = Test::makeFolder();
        OxmTaskItem *task = addTask(rig, watch, "for the player", m_clips.constFirst(), "psp://" + player);
        QList<int> statuses;
        connect(task, &OxmTaskItem::statusChanged, &context,
                [&](OxmTaskItem *, Oxm::TaskStatus now, Oxm::TaskStatus before) {
                    if (now != before)
                        statuses.append(now);
                });
        if (unplugged)
            connect(scheduler(), &ConvertController::tpStarted, &context, [&] { QDir(player).removeRecursively(); });
        scheduler()->slotUpdateMaxTpCount(1);

        QVERIFY(scheduler()->startTp());
        QTRY_VERIFY_WITH_TIMEOUT(statuses.contains(Oxm::Transferring) && statusOf(task) == Oxm::Idle, RestTimeoutMs);
        QTest::qWait(SettleMs);
        QCOMPARE(statuses, (QList<int>{Oxm::Waiting, Oxm::Working, Oxm::Transferring, Oxm::Idle}));
        QCOMPARE(watch.sessionEnds, QList<bool>{true});
        const QString output = task->itemData()->targetPath();
        if (unplugged) {
            QVERIFY(watch.transferred.isEmpty());
            QCOMPARE(resultOf(task), int(Oxm::Failed));
            QVERIFY(task->itemData()->isDataDirty());
            expectPlayable(output, ShortSeconds);
            QFile::remove(output);
        } else {
            QCOMPARE(watch.transferred, QStringList{"for the player"});
            QCOMPARE(resultOf(task), int(Oxm::Done));
            expectPlayable(player + u'/' + QFileInfo(output).fileName(), ShortSeconds);
            // The player holds the only copy now.
            QVERIFY(!QFile::exists(output));
        }
        expectAtRest(rig, watch, {});
    }

    void theProgressTextCountsTheSession_data()
    {
        QTest::addColumn<bool>("toPlayer");
        QTest::addColumn<bool>("killFirst");
        // The first task is counted as completed while it is still in a session status.
        QTest::newRow("a transfer beside a run") << true << false;
        // The failed task has left the session statuses.
        QTest::newRow("a failure beside a run") << false << true;
    }

    void theProgressTextCountsTheSession()
    {
        QFETCH(bool, toPlayer);
        QFETCH(bool, killFirst);
        Rig rig;
        Watch watch(rig, Limit);
        QObject context;
        const QString outputs = Test::makeFolder();
        const QString player = Test::makeFolder();
        OxmTaskItem *first = toPlayer ? addTask(rig, watch, "first", m_clips.constFirst(), "psp://" + player)
                                      : addTask(rig, watch, "first", m_longClip, outputs, LongLength);
        OxmTaskItem *second = addTask(rig, watch, "second", m_longClip, outputs, LongLength);
        const QList<OxmTaskItem *> tasks{first, second};
        scheduler()->slotUpdateMaxTpCount(Limit);

        QList<Sample> samples;
        QElapsedTimer clock;
        bool killed = false;
        const auto sample = [&] {
            samples.append({scheduler()->tpProgress(), scheduler()->tpProgressText(false), scheduler()->tpRemainTime(),
                            clock.elapsed(), scheduler()->sessionItemCount(), countsOf(tasks)});
        };
        // The host reads the session when a task ends, too: so the first task's end is always seen beside the
        // second's run.
        connect(scheduler(), qOverload<OxmTaskItem *>(&ConvertController::tpFinished), &context, sample);
        bool announcedAsRead = true;
        connect(scheduler(), &ConvertController::tpInfoChanged, &context, [&](double progress) {
            sample();
            announcedAsRead = announcedAsRead && progress == samples.constLast().progress;
            // Both have shown progress: the first one's engine dies.
            if (killFirst && !killed && first->getTp() && first->getTp()->isRunning() && first->taskPos() > 0
                && second->taskPos() > 0) {
                killed = true;
                ::kill(pid_t(first->getTp()->processId()), SIGKILL);
            }
        });
        clock.start();
        QVERIFY(scheduler()->startTp());
        QTRY_COMPARE_WITH_TIMEOUT(watch.sessionEnds.size(), 1, RestTimeoutMs);
        if (toPlayer)
            QTRY_COMPARE_WITH_TIMEOUT(watch.transferred.size(), 1, RestTimeoutMs);
        QCOMPARE(killed, killFirst);
        QVERIFY(announcedAsRead);
        QCOMPARE(resultOf(first), int(killFirst ? Oxm::Failed : Oxm::Done));
        QCOMPARE(resultOf(second), int(Oxm::Done));

        qint64 shownElapsed = 0;
        bool besideARun = false;
        for (const Sample &sample : std::as_const(samples)) {
            checkSample(sample, shownElapsed);
            if (QTest::currentTestFailed())
                return;
            const int aside = toPlayer ? sample.counts.transferring : sample.counts.failed;
            besideARun = besideARun || (!sample.text.isEmpty() && aside > 0 && sample.counts.remaining > 0);
        }
        QVERIFY(besideARun);
        // The session's end clears the text.
        QCOMPARE(samples.constLast().progress, 0.0);
        QVERIFY(samples.constLast().text.isEmpty());
        QVERIFY(scheduler()->tpProgressText(false).isEmpty());
        for (const OxmTaskItem *task : tasks)
            QFile::remove(task->itemData()->targetPath());
        expectAtRest(rig, watch, {});
    }

    void aRandomSequenceComesToRest_data()
    {
        QTest::addColumn<quint32>("seed");
        for (const quint32 seed : seedsToRun(1))
            QTest::addRow("seed %u", seed) << seed;
    }

    void aRandomSequenceComesToRest()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        const QString sources = Test::makeFolder();
        const QString outputs = Test::makeFolder();
        Rig rig;
        Watch watch(rig, Limit);
        // Each task has a source of its own, which the sequence may delete.
        const auto makeTask = [&](const QString &name) {
            const QString source = sources + u'/' + name + ".mkv";
            QFile::copy(m_clips.at(random.bounded(ClipCount)), source);
            return addTask(rig, watch, name, source, outputs);
        };
        const int taskCount = 4 + int(random.bounded(3));
        for (int i = 0; i < taskCount; ++i)
            makeTask(QStringLiteral("task %1").arg(i));
        scheduler()->slotUpdateMaxTpCount(Limit);

        RandomSequence sequence(rig, watch, random.generate());
        sequence.longestPauseMs = 500;
        sequence.run(20);
        expectAtRest(rig, watch, sequence.trace());
        if (QTest::currentTestFailed())
            return;
        probeFreeSlots(rig, watch, Limit, makeTask);
        if (QTest::currentTestFailed())
            return;
        expectAtRest(rig, watch, sequence.trace());
    }
};

OXM_TEST_MAIN(TestSchedulerSession)
#include "tst_schedulersession.moc"
