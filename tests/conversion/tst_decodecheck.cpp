// The decode check: the choice of a decoder by table against a scripted engine, then the check thread with real
// trial runs of the engine on a generated clip.

#include "conversion/gpuacceleratordetector.h"
#include "conversion/oxmdecodedeterminethread.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/logpoints.h"
#include "items/oxmtaskitem.h"
#include "items/taskfixture.h"
#include "profiles/profilekeys.h"
#include "support/mediamaker.h"
#include "support/sandbox.h"

#include <QSignalSpy>

namespace {

// An upper bound for a check or a conversion with the real engine. The waits end as soon as the
// signal arrives, so the value costs time only when a test fails.
constexpr int CheckTimeoutMs = 60'000;
// Appended to a decoder's name in the trial keys, so that a retry without the level can be told
// from the first attempt.
const QString WithoutLevel = QStringLiteral(" without level");

// A plan whose probes name their decoder, so that a scripted trial can tell them apart.
DecodeCheck::Plan scriptedPlan(const QStringList &decoders, bool mpegLevel)
{
    // The decoder sits at index 1 of each probe, where trialKey() reads it. The last candidate
    // gets an empty probe, the form in which a plan says that it is taken without a trial: "qt",
    // "DS" gives one probe for "qt" and none for "DS".
    DecodeCheck::Plan plan;
    for (qsizetype at = 0; at < decoders.size(); ++at) {
        QStringList probe{"-i", decoders.at(at)};
        // A codec with a level is what makes a second attempt possible, since withoutLevel() then
        // has something to remove.
        if (mpegLevel)
            probe << "-vcodec"
                  << "mpeg2video"
                  << "-level"
                  << "8";
        // The last one is found by position and not by name, so a list that holds "dvr-ms" twice
        // still gets a probe for its first entry.
        plan.candidates.append(
            {decoders.at(at), at + 1 == decoders.size() ? QStringList() : probe + QStringList{"out"}});
    }
    return plan;
}

QString trialKey(const QStringList &probe)
{
    // scriptedPlan() adds the codec and the level together, so a probe with the codec alone has to
    // be a retry. For "-i qt -vcodec mpeg2video out" the key is "qt without level".
    const bool levelDropped = probe.contains("mpeg2video") && !probe.contains("-level");
    return probe.at(1) + (levelDropped ? WithoutLevel : QString());
}

} // namespace

// The first tests call the DecodeCheck functions directly with lists and a scripted trial, so they
// need neither a thread nor an engine. The later ones run OxmDecodeDetermineThread on tasks of the
// tree, either alone through runCheck() or tied to the task's own stages through holdInCheck().
class TestDecodeCheck : public QObject
{
    Q_OBJECT

private:
    // One tree serves the whole class and tasks are not removed between tests, so each test adds
    // its own and looks at those alone.
    TaskTree m_tree;
    QString m_folder;
    QString m_clip;

    // The format property steers the choice of candidates while the path decides whether trials
    // can succeed, and the two are independent. A test that wants failing trials passes a path
    // where no file exists; without a path the task gets the generated clip.
    OxmTaskItem *addSource(ItemDefines::ITEM_TYPE kind, const QString &format, OxmTaskItem *parent = nullptr,
                           const QString &path = {})
    {
        OxmTaskItem *task = m_tree.add(kind, parent, {{Prop::Format, format}});
        task->setUrl(path.isEmpty() ? m_clip : path);
        task->setTargetUrl(m_folder);
        task->itemData()->profile().setParam(Param::ExtName, "mkv");
        return task;
    }

    static OxmDecodeDetermineThread *makeCheck(OxmTaskItem *task)
    {
        auto *thread = new OxmDecodeDetermineThread(task);
        thread->setObjectName("DecodeDetermineThread");
        return thread;
    }

    // Holds the task in its decode-check stage, as a host that wants the check does, and lets it go on afterwards.
    // No engine process exists yet: the task makes it when the check has ended.
    static OxmDecodeDetermineThread *holdInCheck(OxmTaskItem *task)
    {
        // The stage is entered before the thread exists, and the thread is returned unstarted so
        // that a test can attach its spies first. The connection to decodeDetermined() is what
        // carries the task on into its conversion.
        task->startDetermineDecodeFormat();
        OxmDecodeDetermineThread *thread = makeCheck(task);
        connect(thread, &QThread::finished, task, &OxmTaskItem::decodeDetermined);
        return thread;
    }

    // Runs a check to its end; atFinish looks at the tasks as the first receiver connected after construction does.
    bool runCheck(OxmTaskItem *task, bool quitFirst = false, const std::function<void()> &atFinish = {})
    {
        OxmDecodeDetermineThread *thread = makeCheck(task);
        bool finished = false;
        // With this object as context the handler runs in the test's thread, while the wait below
        // handles events. It can therefore read the tasks and write the local flag without a lock.
        connect(thread, &QThread::finished, this, [&] {
            // Runs before the flag is set, so the wait cannot end until the look at the tasks is
            // over.
            if (atFinish)
                atFinish();
            finished = true;
        });
        // The request comes before the start on purpose: it has to hold although no run has begun
        // yet.
        if (quitFirst)
            thread->requestQuit();
        thread->start();
        const bool ended = QTest::qWaitFor([&] { return finished; }, CheckTimeoutMs);
        delete thread;
        return ended;
    }

private slots:
    void initTestCase()
    {
        m_folder = Test::makeFolder();
        Test::ClipRecipe recipe;
        // One second at a small size keeps each real trial short.
        recipe.seconds = 1.0;
        recipe.size = {160, 120};
        m_clip = Test::makeClip(m_folder + "/clip.mp4", recipe);
    }

    // The rows pin down which input wins. A script removes "qt" from the MOV, mp4 and QuickTime
    // lists and shortens dvr-ms to one entry. The DirectShow preference moves "DS" to the front
    // for "avi" but leaves the order for "3g2" as it is. Capitals make no difference, as "MOV" and
    // "QT" show.
    void candidatesFollowTheFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("script");
        QTest::addColumn<bool>("directShow");
        QTest::addColumn<QStringList>("candidates");
        QTest::newRow("flash: nothing") << "swf" << false << false << QStringList{};
        QTest::newRow("MOV in capitals") << "MOV" << false << false << QStringList{"", "qt", "DS"};
        QTest::newRow("mp4 through a script") << "mp4" << true << false << QStringList{"", "DS"};
        QTest::newRow("3g2") << "3g2" << false << true << QStringList{"", "qt", "DS"};
        QTest::newRow("QuickTime") << "qt" << false << false << QStringList{"qt", "", "DS"};
        QTest::newRow("QuickTime through a script") << "QT" << true << false << QStringList{"", "DS"};
        QTest::newRow("dvr-ms twice") << "dvr-ms" << false << false << QStringList{"dvr-ms", "dvr-ms"};
        QTest::newRow("dvr-ms through a script") << "dvr-ms" << true << false << QStringList{"dvr-ms"};
        QTest::newRow("other") << "matroska" << false << false << QStringList{"", "DS"};
        QTest::newRow("other, DirectShow preferred") << "avi" << true << true << QStringList{"DS", ""};
        QTest::newRow("unknown format") << "" << false << false << QStringList{"", "DS"};
    }

    void candidatesFollowTheFormat()
    {
        QFETCH(QString, format);
        QFETCH(bool, script);
        QFETCH(bool, directShow);
        QFETCH(QStringList, candidates);
        // Compares the order as well as the content, since choose() tries from the front and takes
        // the last entry without a trial.
        QCOMPARE(DecodeCheck::candidates(format, script, directShow), candidates);
    }

    // The level goes together with its value, wherever it stands, but only beside an MPEG-1 or
    // MPEG-2 codec. The incomplete lists cover the end of the arguments: a codec option without a
    // value matches no codec, and a level option without a value is removed alone.
    void levelIsDroppedOnlyForMpegVideo_data()
    {
        QTest::addColumn<QStringList>("probe");
        QTest::addColumn<QStringList>("trimmed"); // empty: nothing to retry
        const QStringList tail{"-y", "out.mpg"};
        QTest::newRow("MPEG-2") << QStringList{"-vcodec", "mpeg2video", "-level", "4"} + tail
                                << QStringList{"-vcodec", "mpeg2video"} + tail;
        QTest::newRow("MPEG-1, level first") << QStringList{"-level", "4", "-vcodec", "mpeg1video"} + tail
                                             << QStringList{"-vcodec", "mpeg1video"} + tail;
        QTest::newRow("H.264") << QStringList{"-vcodec", "h264", "-level", "4"} + tail << QStringList{};
        QTest::newRow("no level") << QStringList{"-vcodec", "mpeg2video"} + tail << QStringList{};
        QTest::newRow("codec without a value") << QStringList{"-level", "4", "-vcodec"} << QStringList{};
        QTest::newRow("level without a value")
            << QStringList{"-vcodec", "mpeg2video", "-level"} << QStringList{"-vcodec", "mpeg2video"};
    }

    void levelIsDroppedOnlyForMpegVideo()
    {
        QFETCH(QStringList, probe);
        QFETCH(QStringList, trimmed);
        const auto retry = DecodeCheck::withoutLevel(probe);
        // The table has no way to write a missing result, so an empty list stands for it. No row
        // may therefore expect a real retry with zero arguments.
        QCOMPARE(retry.has_value(), !trimmed.isEmpty());
        if (retry)
            QCOMPARE(*retry, trimmed);
    }

    void choiceTriesInOrder_data()
    {
        QTest::addColumn<QStringList>("decoders");
        QTest::addColumn<bool>("mpegLevel");
        QTest::addColumn<QStringList>("accepted"); // trial keys the engine accepts
        QTest::addColumn<bool>("aborted");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("ignoreLevel");
        QTest::addColumn<QStringList>("trials");
        const QStringList mov{"", "qt", "DS"};
        QTest::newRow("the first works") << mov << false << QStringList{""} << false << "" << false << QStringList{""};
        // Two trials fail and "DS" is chosen although it does not appear among the trials.
        QTest::newRow("the last without a trial")
            << mov << false << QStringList{} << false << "DS" << false << QStringList{"", "qt"};
        // Each decoder is tried with the level and then without it before the next one gets its
        // turn. The fourth trial is the first to succeed, which gives "qt" with ignoreLevel set.
        QTest::newRow("read once the level is off")
            << mov << true << QStringList{"qt" + WithoutLevel} << false << "qt" << true
            << QStringList{"", "" + WithoutLevel, "qt", "qt" + WithoutLevel};
        QTest::newRow("dvr-ms, first trial fails") << QStringList{"dvr-ms", "dvr-ms"} << false << QStringList{} << false
                                                   << "dvr-ms" << false << QStringList{"dvr-ms"};
        // The only candidate is also the last one, so it has no probe and the level setting never
        // comes into play.
        QTest::newRow("a single candidate needs no trial")
            << QStringList{"dvr-ms"} << true << QStringList{} << false << "dvr-ms" << false << QStringList{};
        QTest::newRow("aborted task") << mov << false << QStringList{""} << true << "" << false << QStringList{};
        QTest::newRow("no candidates") << QStringList{} << false << QStringList{} << false << "" << false
                                       << QStringList{};
    }

    void choiceTriesInOrder()
    {
        QFETCH(QStringList, decoders);
        QFETCH(bool, mpegLevel);
        QFETCH(QStringList, accepted);
        QFETCH(bool, aborted);
        QFETCH(QString, chosen);
        QFETCH(bool, ignoreLevel);
        QFETCH(QStringList, trials);

        DecodeCheck::Plan plan = scriptedPlan(decoders, mpegLevel);
        plan.aborted = aborted;
        QStringList tried;
        const std::atomic<bool> quit{false};
        const DecodeCheck::Choice choice = DecodeCheck::choose(
            plan,
            [&](const QStringList &probe) {
                // Noted before the answer is given, so the list holds the failed trials too and
                // shows their exact order.
                tried << trialKey(probe);
                return accepted.contains(trialKey(probe));
            },
            quit);
        QCOMPARE(tried, trials);
        QCOMPARE(choice.decoder, chosen);
        QCOMPARE(choice.ignoreLevel, ignoreLevel);
        // This flag tells that a choice was made, not that a trial ran: it is set for a single
        // candidate, where the list of trials stays empty, and unset for an aborted plan or an
        // empty one.
        QCOMPARE(choice.tried, !aborted && !decoders.isEmpty());
    }

    void aQuitDuringATrialStartsNoOther()
    {
        std::atomic<bool> quit{false};
        int trials = 0;
        const DecodeCheck::Choice choice = DecodeCheck::choose(
            scriptedPlan({"", "qt", "DS"}, true),
            [&](const QStringList &) {
                ++trials;
                quit = true;
                return false;
            },
            quit);
        QCOMPARE(trials, 1);
        // The fallback must not apply either. Without the quit, failed trials would end with "DS".
        QVERIFY(choice.decoder.isEmpty());
    }

    // --- The thread, with the engine's real trials ---

    void aSourceTheEngineReadsKeepsTheFirstDecoder()
    {
        OxmTaskItem *task = addSource(ItemDefines::Video, "mp4");
        // Set beforehand to the opposite of the expected value, so the false read at the end has
        // to come from the check.
        task->itemData()->setPropValue(Prop::IgnoreLevelParam, true);
        bool chosenAtFinish = false;
        QVERIFY(runCheck(task, false, [&] { chosenAtFinish = task->itemData()->isDecodeFormatDetermined(); }));
        // Receivers of finished() may act on the result at once, so it has to be stored by then
        // and not some time after.
        QVERIFY(chosenAtFinish);
        QCOMPARE(task->itemData()->decodeFormat(), QString());
        QCOMPARE(task->itemData()->propValue(Prop::IgnoreLevelParam).toBool(), false);
    }

    // With no file behind the path the trials of the MOV list fail one after another, and its last
    // entry is stored untested. The task still counts as determined.
    void anUnreadableQuickTimeSourceEndsWithTheLastDecoder()
    {
        OxmTaskItem *task = addSource(ItemDefines::Video, "MOV", nullptr, m_folder + "/missing.mov");
        QVERIFY(runCheck(task));
        QVERIFY(task->itemData()->isDecodeFormatDetermined());
        QCOMPARE(task->itemData()->decodeFormat(), "DS");
    }

    void theSourceOfAnOutputProfileTakesTheChoiceForBoth()
    {
        OxmTaskItem *source = addSource(ItemDefines::Video, "matroska");
        OxmTaskItem *output = addSource(ItemDefines::OutputProfile, "matroska", source);
        // A leftover value that the check has to replace: if only the source were written, the
        // output would still say "qt".
        output->itemData()->setDecodeFormat("qt");
        QVERIFY(runCheck(output));
        for (OxmTaskItem *task : {source, output}) {
            QVERIFY(task->itemData()->isDecodeFormatDetermined());
            QCOMPARE(task->itemData()->decodeFormat(), QString());
        }
    }

    // The format "swf" has no candidates and the file is missing, so "DS" can only have come from
    // the source. The output receives the decoder but not the determined mark.
    void anOutputProfileCopiesADecoderAlreadyChosen()
    {
        OxmTaskItem *source = addSource(ItemDefines::Video, "swf", nullptr, m_folder + "/missing.swf");
        source->itemData()->setDecodeFormatDetermined(true);
        source->itemData()->setDecodeFormat("DS");
        OxmTaskItem *output = addSource(ItemDefines::OutputProfile, "swf", source);
        QVERIFY(runCheck(output));
        QCOMPARE(output->itemData()->decodeFormat(), "DS");
        QVERIFY(!output->itemData()->isDecodeFormatDetermined());
    }

    // The profile folder is the first child, so the walk has to step over it to reach the members.
    // The two members get different results, the readable clip its first decoder and the missing
    // file "DS", which shows that neither takes over the other's.
    void membersOfAJoinAfterItsProfileFolderAreCheckedEach()
    {
        OxmTaskItem *root = addSource(ItemDefines::JointVideo, "");
        OxmTaskItem *folder = m_tree.add(ItemDefines::ProfileFolder, root);
        OxmTaskItem *first = addSource(ItemDefines::VideoComponent, "mp4", root);
        OxmTaskItem *second = addSource(ItemDefines::VideoComponent, "flv", root, m_folder + "/missing.flv");
        QVERIFY(runCheck(root));
        QVERIFY(!folder->itemData()->isDecodeFormatDetermined());
        QVERIFY(first->itemData()->isDecodeFormatDetermined());
        QCOMPARE(first->itemData()->decodeFormat(), QString());
        QVERIFY(second->itemData()->isDecodeFormatDetermined());
        QCOMPARE(second->itemData()->decodeFormat(), "DS");
    }

    // Unlike the members of a join, the segments take one result together. The first one, a
    // missing MOV file, leads to "DS", and the readable second one gets it as well.
    void theSegmentsOfAClipShareOneCheck()
    {
        // The second segment, checked on its own, would keep the first decoder.
        OxmTaskItem *clip = addSource(ItemDefines::Clip, "mp4");
        const QList<OxmTaskItem *> segments{addSource(ItemDefines::Segment, "MOV", clip, m_folder + "/missing.mov"),
                                            addSource(ItemDefines::Segment, "mp4", clip)};
        QVERIFY(runCheck(clip));
        for (OxmTaskItem *segment : segments) {
            QVERIFY(segment->itemData()->isDecodeFormatDetermined());
            QCOMPARE(segment->itemData()->decodeFormat(), "DS");
        }
    }

    // The item kind travels through the table as an int and is cast back in the test. A profile
    // folder does not count as a member, so a root with nothing else below it is handled like one
    // without children.
    void aRootWithoutMembersIsLoggedAndLeftAlone_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("folderOnly");
        QTest::newRow("joined video, no children") << int(ItemDefines::JointVideo) << false;
        QTest::newRow("joined audio, only its profile folder") << int(ItemDefines::JointAudio) << true;
        QTest::newRow("clip, only its profile folder") << int(ItemDefines::Clip) << true;
    }

    void aRootWithoutMembersIsLoggedAndLeftAlone()
    {
        QFETCH(int, kind);
        QFETCH(bool, folderOnly);
        OxmTaskItem *root = addSource(ItemDefines::ITEM_TYPE(kind), "mp4");
        if (folderOnly)
            m_tree.add(ItemDefines::ProfileFolder, root);
        const LogPoints points("oxmdecodedeterminethread.cpp");
        // The thread still has to finish in the normal way, or whoever waits for its finished()
        // signal would hang.
        QVERIFY(runCheck(root));
        QCOMPARE(points.count(), 1);
        QVERIFY(!root->itemData()->isDecodeFormatDetermined());
    }

    // A quit requested before start() must survive into the run. The decoder set earlier stays and
    // the task is not marked, so a later check can still decide.
    void anAbortBeforeTheThreadRunsHolds()
    {
        OxmTaskItem *task = addSource(ItemDefines::Video, "swf");
        task->itemData()->setDecodeFormat("qt");
        QVERIFY(runCheck(task, true));
        QVERIFY(!task->itemData()->isDecodeFormatDetermined());
        QCOMPARE(task->itemData()->decodeFormat(), "qt");
    }

    void aTaskHeldInTheCheckConvertsAfterIt()
    {
        OxmTaskItem *task = addSource(ItemDefines::Video, "mp4");
        OxmDecodeDetermineThread *thread = holdInCheck(task);
        // Attached before the start, so the signal cannot be missed however short the check is.
        QSignalSpy finished(task, &OxmTaskItem::tpFinished);
        thread->start();
        QVERIFY(finished.wait(CheckTimeoutMs));
        QVERIFY(task->itemData()->isDecodeFormatDetermined());
        QCOMPARE(task->status(Oxm::StatusResultRole).toInt(), int(Oxm::Done));
        QVERIFY(QFile::exists(task->itemData()->targetPath()));
        // The tests share one target folder, so the converted file is taken away again.
        QFile::remove(task->itemData()->targetPath());
    }

    void aStoppedCheckStoresNothing()
    {
        OxmTaskItem *task = addSource(ItemDefines::Video, "MOV", nullptr, m_folder + "/missing.mov");
        OxmDecodeDetermineThread *thread = holdInCheck(task);
        QSignalSpy aborted(task, &OxmTaskItem::tpDecodeDetermineAbort);
        QSignalSpy finished(task, &OxmTaskItem::tpFinished);
        thread->start();
        // Called right after the start, while the thread may be anywhere in its work. The call has
        // to wait for the thread, as the test finds it finished as soon as quitTp() returns.
        task->quitTp(false);
        QCOMPARE(aborted.count(), 1);
        QVERIFY(thread->isFinished());
        QCOMPARE(task->stage(), int(OxmTaskItem::NoRun));
        // The thread's finished() signal may still be queued for the task. Delivering it now shows
        // that a late arrival neither stores a decoder nor sends the stopped task on into a
        // conversion, which would report through tpFinished.
        QCoreApplication::processEvents();
        QVERIFY(!task->itemData()->isDecodeFormatDetermined());
        QCOMPARE(finished.count(), 0);
    }

    // Its slot in the scheduler comes back only with tpFinished.
    void aTaskThatCannotBePreparedAfterTheCheckEndsAsFailed()
    {
        OxmTaskItem *task = addSource(ItemDefines::Video, "swf");
        // Without a target the preparation after the check fails. The format "swf" offers no
        // candidates, so the check itself passes without a trial and the failure comes from the
        // step behind it.
        task->setTargetUrl(QString());
        OxmDecodeDetermineThread *thread = holdInCheck(task);
        QSignalSpy finished(task, &OxmTaskItem::tpFinished);
        thread->start();
        QVERIFY(finished.wait(CheckTimeoutMs));
        QCOMPARE(task->status(Oxm::StatusResultRole).toInt(), int(Oxm::Failed));
        QCOMPARE(task->stage(), int(OxmTaskItem::NoRun));
        // A failed preparation must leave no process object behind on the task.
        QCOMPARE(task->getTp(), nullptr);
    }

    void theGpuDetectorEndsAtOnce()
    {
        GPUAcceleratorDetector detector(this);
        detector.setTestMaterial({m_clip});
        QCOMPARE(detector.testMaterial(), QStringList{m_clip});
        // Both spies exist before startTest(). The thread has to end by itself within the limit,
        // and it does so without reporting a detection result.
        QSignalSpy finished(&detector, &QThread::finished);
        QSignalSpy reported(&detector, &GPUAcceleratorDetector::detectGPUACceleratorFinished);
        detector.startTest();
        QVERIFY(finished.wait(5000));
        QCOMPARE(reported.count(), 0);
    }
};

OXM_TEST_MAIN(TestDecodeCheck)
#include "tst_decodecheck.moc"
