/*
 * Checks how finished outputs are handed to a device: first the tool's argument list, built by
 * plain functions, then the worker thread that collects queued tasks, runs a tool for them and
 * reports through transferFinished. The worker is a single shared object, so its loop and the tool
 * programs set on it carry over from one test to the next. Many tests keep the worker busy with a
 * sleeping shell script, queue more tasks behind it, and then call quitTransfering to let them
 * run. Results are read from the recorded signals, from the log the script writes and from the
 * files that arrive in a folder playing the device. The tests run in the order of their
 * declaration, and the one that stops the loop must stay last.
 */
#include "conversion/devicetransfer.h"
#include "conversion/todevicemanger.h"
#include "framework/oxfolders.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/taskfixture.h"
#include "profiles/oxprofilemanager.h"
#include "support/mediamaker.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>

using Kind = ItemDefines::ITEM_TYPE;
using Status = ToDeviceManger::TransferStatus;

namespace {

// Half the minute that a holding tool sleeps. A wait begun soon after the tool started therefore
// runs out before the tool could end by itself, so a cancel that does nothing fails the test.
constexpr int ReportTimeoutMs = 30'000;
// Matched against a whole line of the log, so no argument handed to the script may be equal to it.
constexpr QLatin1StringView RunSeparator{"=== run"};

// One transferFinished signal. The task is compared by address and never dereferenced, so a list
// of reports can be compared whatever has become of the tasks.
struct Report
{
    OxmTaskItem *item;
    int status;
    bool operator==(const Report &) const = default;
};

// Keeps the order in which the signals came, which the tests compare too: the first argument is
// the task, the second its status as a number.
QList<Report> reports(const QSignalSpy &spy)
{
    QList<Report> list;
    for (const QList<QVariant> &signal : spy)
        list.append({signal.at(0).value<OxmTaskItem *>(), signal.at(1).toInt()});
    return list;
}

// A stand-in device tool: it notes its arguments and folder, one run after another, then idles for the given seconds.
QString writeTool(const QString &folder, int idleSeconds)
{
    const QString path = folder + QStringLiteral("/tool");
    // Quoting "$@" keeps an argument with spaces on one line, and an empty argument becomes an
    // empty line. The exec turns the shell itself into the sleep, so killing the started process
    // ends the idling and leaves no child behind. The first arg call fills %1 and %2 together, the
    // second fills %3; the %s is no place marker for QString and reaches printf unchanged.
    const QString script = QStringLiteral("#!/bin/sh\n{ echo '%1'; pwd; printf '%s\\n' \"$@\"; } >> '%2/log'\n"
                                          "exec sleep %3\n")
                               .arg(RunSeparator, folder)
                               .arg(idleSeconds);
    Test::writeFile(path, script.toUtf8());
    // The script is started as a program, so its owner needs the right to execute it.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

// The argument lists that the stand-in tool was given, one a run.
QList<QStringList> toolRuns(const QString &folder)
{
    // A log of "=== run", "/tmp/x", "-importfiles" gives one run holding "/tmp/x" and
    // "-importfiles"; the first entry is the working folder from pwd, ahead of the arguments. The
    // script writes its log in several steps, so a run can be counted before its arguments are
    // complete: a size of 1 says only that the tool has started.
    QList<QStringList> runs;
    const QStringList lines = QString::fromUtf8(Test::readFile(folder + QStringLiteral("/log"))).split(u'\n');
    for (const QString &line : lines) {
        if (line == RunSeparator)
            runs.append(QStringList());
        else if (!runs.isEmpty())
            runs.last() << line;
    }
    // The log ends with a newline, so the split leaves an empty string behind the last argument.
    // Only that end is cut; an empty argument in the middle of a run stays, as the empty address
    // after -dest requires.
    for (QStringList &run : runs) {
        if (!run.isEmpty() && run.last().isEmpty())
            run.removeLast();
    }
    return runs;
}

// File names without the folder, so that a list taken before a transfer can be subtracted from one
// taken after it.
QStringList bitmapsIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.bmp")}, QDir::Files);
}

} // namespace

class TestToDeviceManger : public QObject
{
    Q_OBJECT

    ToDeviceManger *worker() const { return ToDeviceManger::instance(); }

    // The worker's loop, started by the first test that needs it.
    void run() const
    {
        if (!worker()->isRunning())
            worker()->start();
    }

    // For tests that have put a script in place: the worker keeps its programs until they are set
    // again, so a script left there would also serve the tests that follow.
    void useRealTools() const
    {
        worker()->setToolPrograms(OxmConvertTaskUtils::s_oxmdeviceCmd(), OxmConvertTaskUtils::s_oxminfoCmd());
    }

    // The output is only a path and need not exist. Tests that run the script can use an invented
    // name, while those that expect a copy write the file first.
    OxmTaskItem *addTask(TaskTree &tree, const QString &url, const QString &output, bool audio = false)
    {
        OxmTaskItem *item = tree.add(audio ? Kind::Audio : Kind::Video);
        item->setTargetUrl(url);
        item->itemData()->setTargetPath(output);
        if (audio) {
            item->itemData()->profile().setUrl(OxProfileManager::instance(nullptr, false)->profileFolder()
                                               + QStringLiteral("/mp3.format.xml"));
        }
        return item;
    }

    // Holds the worker in a tool run that idles for a minute, so that whatever is queued meanwhile waits for the
    // next pass together, run by the given tool; quitTransfering ends the hold, and the held task is reported as
    // cancelled.
    OxmTaskItem *holdWorker(TaskTree &tree, const QString &nextTool)
    {
        // A folder of its own keeps the holding run out of the log that the test reads for the
        // next tool.
        const QString folder = Test::makeFolder();
        run();
        worker()->setToolPrograms(writeTool(folder, 60), OxmConvertTaskUtils::s_oxminfoCmd());
        OxmTaskItem *held = addTask(tree, QStringLiteral("psp://") + folder, folder + "/held.mp4");
        worker()->addItem(held);
        // Waits until the script has really started. From then on the worker is inside a run, and
        // what is queued now has to wait for the next pass.
        const bool holding = QTest::qWaitFor([&folder] { return toolRuns(folder).size() == 1; }, ReportTimeoutMs);
        // Set after the held task was queued, so it counts for the tasks that the test adds from
        // here on.
        worker()->setToolPrograms(nextTool, OxmConvertTaskUtils::s_oxminfoCmd());
        // Null tells the caller that the tool never started; the tests check it before they go on.
        return holding ? held : nullptr;
    }

    // A task whose tool runs a minute, under way, and a second one queued behind it whose transfer is real: a copy
    // of b.mp4 from the folder to the device. Both tasks belong to a tree that a test can delete; the tasks that stay
    // go into another, and the worker's reports are heard from the start.
    struct TwoTransfers
    {
        // Tests take this struct apart by position, so the order of the members must match the
        // names listed there. Swapping the two folders or the two tasks would still compile and
        // would quietly exchange their roles.
        QString folder = Test::makeFolder();
        QString device = Test::makeFolder();
        // On the heap so that a test can delete this tree with reset() while the other tree and
        // the recorded signals live on.
        std::unique_ptr<TaskTree> leaving = std::make_unique<TaskTree>();
        TaskTree staying;
        QSignalSpy spy{ToDeviceManger::instance(), &ToDeviceManger::transferFinished};
        OxmTaskItem *running = nullptr;
        OxmTaskItem *queued = nullptr;
    };

    // False when the first tool did not start in time.
    bool runOneQueueAnother(TwoTransfers &transfers)
    {
        const QString &folder = transfers.folder;
        run();
        worker()->setToolPrograms(writeTool(folder, 60), OxmConvertTaskUtils::s_oxminfoCmd());
        transfers.running = addTask(*transfers.leaving, QStringLiteral("psp://") + folder, folder + "/a.mp4");
        worker()->addItem(transfers.running);
        if (!QTest::qWaitFor([&folder] { return toolRuns(folder).size() == 1; }, ReportTimeoutMs))
            return false;
        // The first task was queued with the sleeping script and keeps it; the second is queued
        // after the change and so is really copied.
        useRealTools();
        transfers.queued = addTask(*transfers.leaving, QStringLiteral("psp://") + transfers.device,
                                   Test::writeFile(folder + "/b.mp4"));
        worker()->addItem(transfers.queued);
        return true;
    }

private slots:
    void commandLine_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("covers");
        QTest::addColumn<QStringList>("arguments");

        const QStringList two{"/out/a.mp4", "/out/b.mp4"};
        // Covers are matched to files by position: a.mp4 gets a.bmp, and "@N/A" holds the place of
        // b.mp4, which has none.
        const QStringList covers{"/tmp/a.bmp", "@N/A"};
        QTest::newRow("apple player with settings and covers")
            << "ipod:///media/player" << false << "/data/devicesurport.ini" << two << covers
            << QStringList{"-inifile",
                           "/data/devicesurport.ini",
                           "-importfiles",
                           "-devinfo",
                           "ipod:///media/player",
                           "-src",
                           "/out/a.mp4",
                           "/out/b.mp4",
                           "-cover",
                           "/tmp/a.bmp",
                           "@N/A",
                           "-dest",
                           "hash.example",
                           "-port",
                           "8080"};
        // With no files the -src switch still stands, followed by nothing, while -cover is left
        // out. The empty settings path likewise leaves out -inifile.
        QTest::newRow("apple player without files has no covers")
            << "iphone://1" << false << QString() << QStringList() << QStringList()
            << QStringList{"-importfiles", "-devinfo", "iphone://1", "-src", "-dest", "hash.example", "-port", "8080"};
        QTest::newRow("media library") << "itunes://" << true << QString() << two.mid(0, 1) << QStringList()
                                       << QStringList{"-importfiles", "-devinfo",  "itunes://", "-src",
                                                      "/out/a.mp4",   "-toitunes", "1"};
        // Compare with the next row: the same player and file, but only audio is sent to the Music
        // folder.
        QTest::newRow("music on a player with folders")
            << "psp:///media/psp" << true << QString() << two.mid(1) << QStringList()
            << QStringList{"-importfiles", "-devinfo", "psp:///media/psp", "-src", "/out/b.mp4", "-dest", "Music"};
        QTest::newRow("video on a player with folders")
            << "psp:///media/psp" << false << QString() << two.mid(1) << QStringList()
            << QStringList{"-importfiles", "-devinfo", "psp:///media/psp", "-src", "/out/b.mp4"};
        // Audio again, yet without "-dest Music": "PSP" in capitals is not recognised as the
        // scheme "psp", and only the general arguments remain.
        QTest::newRow("schemes are told apart by case")
            << "PSP:///media/psp" << true << QString() << two.mid(1) << QStringList()
            << QStringList{"-importfiles", "-devinfo", "PSP:///media/psp", "-src", "/out/b.mp4"};
    }

    void commandLine()
    {
        QFETCH(QString, url);
        QFETCH(bool, audio);
        QFETCH(QString, settings);
        QFETCH(QStringList, files);
        QFETCH(QStringList, covers);
        QFETCH(QStringList, arguments);
        // The hash service is filled in for each row, so the rows for the library and for players
        // with folders also show that it stays out of their arguments.
        DeviceTransfer first;
        first.targetUrl = url;
        first.audioProfile = audio;
        first.hashService = QStringLiteral("hash.example");
        first.hashServicePort = 8080;
        QCOMPARE(DeviceTransferArgs::toolArguments(settings, first, files, covers), arguments);
    }

    void coversGoToApplePlayersOnly_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("covers");
        QTest::newRow("ipod") << "ipod:///p" << true;
        QTest::newRow("iphone") << "iphone://1" << true;
        QTest::newRow("ipad") << "ipad://1" << true;
        QTest::newRow("media library") << "itunes://" << false;
        QTest::newRow("psp") << "psp:///p" << false;
        // The scheme is compared by case here as well, so capitals get no cover.
        QTest::newRow("capitals") << "IPOD:///p" << false;
    }

    void coversGoToApplePlayersOnly()
    {
        QFETCH(QString, url);
        QFETCH(bool, covers);
        QCOMPARE(ToDeviceManger::needCover(url), covers);
    }

    void splitOutputsHandOverTheirParts()
    {
        const QString folder = Test::makeFolder();
        DeviceTransfer split;
        split.outputPath = folder + QStringLiteral("/movie.mp4");
        split.splitOut = true;
        // No part exists yet, so a split output hands over nothing, not even its unsplit name.
        QVERIFY(DeviceTransferArgs::filesOf(split).isEmpty());

        Test::writeFile(folder + QStringLiteral("/movie-00.mp4"));
        Test::writeFile(folder + QStringLiteral("/movie-01.mp4"));
        Test::writeFile(folder + QStringLiteral("/movie-03.mp4"));
        // Parts are counted up from 00 until one is missing: 00 and 01 are found, 02 is not, and
        // so 03 is left out although it exists.
        QCOMPARE(DeviceTransferArgs::filesOf(split),
                 QStringList({folder + QStringLiteral("/movie-00.mp4"), folder + QStringLiteral("/movie-01.mp4")}));

        DeviceTransfer whole;
        whole.outputPath = folder + QStringLiteral("/missing.mp4");
        // An output that is not split is passed on without a look at the disk, so even a missing
        // file is named.
        QCOMPARE(DeviceTransferArgs::filesOf(whole), QStringList{whole.outputPath});
    }

    void groupsRunByTargetAudioFirst()
    {
        TaskTree tree;
        QSignalSpy spy(worker(), &ToDeviceManger::transferFinished);
        const QString folder = Test::makeFolder();
        // The next tool idles for 0 seconds: it only records its arguments and ends.
        OxmTaskItem *held = holdWorker(tree, writeTool(folder, 0));
        QVERIFY(held);
        const QString player = QStringLiteral("psp://") + folder;
        const QString library = QStringLiteral("itunes://");
        OxmTaskItem *video = addTask(tree, player, folder + "/video.mp4");
        OxmTaskItem *twice = addTask(tree, library, folder + "/twice.mp3", true);
        OxmTaskItem *song = addTask(tree, player, folder + "/song.mp3", true);
        OxmTaskItem *clip = addTask(tree, player, folder + "/clip.mp4");
        // The queue is mixed on purpose: video (player), twice (library), song (player), clip
        // (player), twice again. The player comes first because its video was queued first, and
        // within it the audio run precedes the video run, so song overtakes video. Video and clip
        // then share one run, and the library comes last.
        for (OxmTaskItem *item : {video, twice, song, clip, twice})
            worker()->addItem(item);
        worker()->quitTransfering();

        // Six reports: the held task and the five queued ones, as the task queued twice is also
        // reported twice.
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 6, ReportTimeoutMs);
        QCOMPARE(reports(spy), (QList<Report>{{held, Status::Cancelled},
                                              {song, Status::Transferred},
                                              {video, Status::Transferred},
                                              {clip, Status::Transferred},
                                              {twice, Status::Transferred},
                                              {twice, Status::Transferred}}));
        // The start common to the three runs, with the working folder noted by pwd in front of the
        // real arguments.
        const QStringList start{folder, "-importfiles", "-devinfo"};
        QCOMPARE(
            toolRuns(folder),
            (QList<QStringList>{
                start + QStringList{player, "-src", folder + "/song.mp3", "-dest", "Music"},
                start + QStringList{player, "-src", folder + "/video.mp4", folder + "/clip.mp4"},
                start + QStringList{library, "-src", folder + "/twice.mp3", folder + "/twice.mp3", "-toitunes", "1"}}));
        useRealTools();
    }

    void finishedFilesReachAFolderDevice()
    {
        const QString outputs = Test::makeFolder();
        const QString device = Test::makeFolder();
        Test::ClipRecipe recipe;
        recipe.seconds = 1;
        recipe.size = {160, 120};
        const QString clip = Test::makeClip(outputs + "/clip.mp4", recipe);
        const QString song = Test::makeSongWithCover(outputs + "/song.mp3");
        const QString picture = Test::makePicture(outputs + "/front.png", {32, 32}, Qt::red);
        TaskTree tree;
        OxmTaskItem *video = addTask(tree, QStringLiteral("ipod://") + device, clip);
        OxmTaskItem *audio = addTask(tree, QStringLiteral("ipod://") + device, song, true);
        audio->itemData()->profile().setParam(Tag::Cover, picture);
        // The temporary folder may already hold bitmaps, so only the difference after the transfer
        // tells which were drawn by this test.
        const QStringList bitmapsBefore = bitmapsIn(Ox::tempPath());

        run();
        // Nothing runs yet, so this cancels nothing.
        worker()->quitTransfering();
        // Starts recording after the quitTransfering above and before the first task is queued, so
        // only these two transfers are counted.
        QSignalSpy spy(worker(), &ToDeviceManger::transferFinished);
        worker()->addItem(video);
        worker()->addItem(audio);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, ReportTimeoutMs);
        QCOMPARE(reports(spy), (QList<Report>{{video, Status::Transferred}, {audio, Status::Transferred}}));

        // A transfer copies and does not move: the file on the device has the same bytes, and the
        // output is still in its place.
        for (const QString &output : {clip, song}) {
            const QString copy = device + u'/' + QFileInfo(output).fileName();
            QVERIFY2(QFileInfo::exists(copy), qPrintable(copy));
            QCOMPARE(Test::readFile(copy), Test::readFile(output));
            QVERIFY(QFileInfo::exists(output));
        }
        // The video's cover was drawn for the player and is left to it; the song's came from its profile.
        QStringList drawn = bitmapsIn(Ox::tempPath());
        // What was there before is taken off by name. The one bitmap left must be the video's,
        // because the song's cover should leave none behind.
        for (const QString &old : bitmapsBefore)
            drawn.removeOne(old);
        QCOMPARE(drawn.size(), 1);
        const QString cover = Ox::tempPath() + u'/' + drawn.first();
        QVERIFY(!QImage(cover).isNull());
        QFile::remove(cover);
    }

    // Each file's cover sits at the file's place: a picture drawn from a video, none for a song whose profile names
    // none. The hash service was never set, so the tool is given an empty address and the default port.
    void applePlayersGetACoverForEveryFile()
    {
        TaskTree tree;
        QSignalSpy spy(worker(), &ToDeviceManger::transferFinished);
        const QString folder = Test::makeFolder();
        OxmTaskItem *held = holdWorker(tree, writeTool(folder, 0));
        QVERIFY(held);
        Test::ClipRecipe recipe;
        recipe.seconds = 1;
        recipe.size = {160, 120};
        const QString clip = Test::makeClip(folder + "/clip.mp4", recipe);
        const QString song = Test::makeSongWithCover(folder + "/song.mp3");
        const QString url = QStringLiteral("ipod://") + folder;
        worker()->addItem(addTask(tree, url, clip));
        worker()->addItem(addTask(tree, url, song, true));
        worker()->quitTransfering();
        // The held task's report counts too, so the two files make three.
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 3, ReportTimeoutMs);
        useRealTools();

        const QList<QStringList> runs = toolRuns(folder);
        QCOMPARE(runs.size(), 1);
        const QStringList &arguments = runs.first();
        // The position of -cover splits the arguments. Up to it stand the working folder, the url
        // and both files in one run; after it come the two covers in the order of the files, then
        // the hash service.
        const qsizetype covers = arguments.indexOf(QStringLiteral("-cover"));
        QCOMPARE(arguments.mid(0, covers), (QStringList{folder, "-importfiles", "-devinfo", url, "-src", clip, song}));
        const QString drawn = arguments.value(covers + 1);
        QVERIFY2(drawn.startsWith(Ox::tempPath()) && drawn.endsWith(QStringLiteral(".bmp")), qPrintable(drawn));
        QVERIFY(!QImage(drawn).isNull());
        // The script does not touch the picture, so the test removes it from the temporary folder.
        QFile::remove(drawn);
        QCOMPARE(arguments.mid(covers + 2), (QStringList{"@N/A", "-dest", "", "-port", "80"}));
    }

    void failedTransfersKeepTheOutput_data()
    {
        QTest::addColumn<bool>("toolStarts");
        QTest::newRow("a player that is not mounted") << true;
        QTest::newRow("a tool that does not start") << false;
    }

    void failedTransfersKeepTheOutput()
    {
        QFETCH(bool, toolStarts);
        const QString folder = Test::makeFolder();
        const QString output = Test::writeFile(folder + "/clip.mp4", "data");
        run();
        // Without this line the real tool stays in place and fails for another reason: the folder
        // "unplugged" was never made.
        if (!toolStarts)
            worker()->setToolPrograms(folder + "/no-such-tool", OxmConvertTaskUtils::s_oxminfoCmd());
        TaskTree tree;
        OxmTaskItem *item = addTask(tree, QStringLiteral("psp://") + folder + "/unplugged", output);
        QSignalSpy spy(worker(), &ToDeviceManger::transferFinished);
        worker()->addItem(item);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, ReportTimeoutMs);
        QCOMPARE(reports(spy), QList<Report>({{item, Status::ToolFailed}}));
        // The content is compared and not just the existence, so an output emptied by a failed
        // transfer would be noticed.
        QCOMPARE(Test::readFile(output), QByteArray("data"));
        useRealTools();
    }

    void cancelKillsTheRunningToolOnly()
    {
        const QString folder = Test::makeFolder();
        TaskTree tree;
        run();
        worker()->setToolPrograms(writeTool(folder, 60), OxmConvertTaskUtils::s_oxminfoCmd());
        OxmTaskItem *first = addTask(tree, QStringLiteral("psp://") + folder, folder + "/a.mp4");
        OxmTaskItem *second = addTask(tree, QStringLiteral("psp://") + folder, folder + "/b.mp4");
        QSignalSpy spy(worker(), &ToDeviceManger::transferFinished);
        worker()->addItem(first);
        worker()->addItem(second);
        // The cancel must hit a tool that is already running, so the test first waits for the
        // script's log entry.
        QTRY_COMPARE_WITH_TIMEOUT(toolRuns(folder).size(), 1, ReportTimeoutMs);

        // What is queued meanwhile runs afterwards, with the real tool.
        const QString device = Test::makeFolder();
        const QString output = Test::writeFile(folder + "/c.mp4", "third");
        useRealTools();
        OxmTaskItem *third = addTask(tree, QStringLiteral("psp://") + device, output);
        worker()->addItem(third);

        // Only the two cancelled tasks are timed, and the third is waited for separately. Ten
        // seconds is far below the minute the script sleeps, so the limit holds only if the tool
        // is really ended early.
        QElapsedTimer cancelling;
        cancelling.start();
        worker()->quitTransfering();
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, ReportTimeoutMs);
        QVERIFY(cancelling.elapsed() < 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 3, ReportTimeoutMs);
        QCOMPARE(
            reports(spy),
            (QList<Report>{{first, Status::Cancelled}, {second, Status::Cancelled}, {third, Status::Transferred}}));
        // The third task was already queued when the cancel came, and its file arrives all the
        // same: a cancel does not reach what was queued behind the running tool.
        QCOMPARE(Test::readFile(device + "/c.mp4"), QByteArray("third"));
    }

    void aRemovedTaskIsNeverReported()
    {
        TwoTransfers transfers;
        QVERIFY(runOneQueueAnother(transfers));
        auto &[folder, device, leaving, staying, spy, running, queued] = transfers;
        // Queued behind the task that goes away and for the same device. Its report is the signal
        // that the next pass is over, and it shows that the rest of the queue survives the
        // deletion.
        OxmTaskItem *kept = addTask(staying, QStringLiteral("psp://") + device, Test::writeFile(folder + "/c.mp4"));
        worker()->addItem(kept);
        // Deleting the tasks is all it takes: the running task's report comes after it went, and the queued one
        // never runs.
        leaving.reset();
        // Called only after the deletion, so the running tool ends when its task no longer exists.
        worker()->quitTransfering();

        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, ReportTimeoutMs);
        // The cancelled run ends before the kept transfer, so a wrong report for it would already
        // be in the list by now.
        QCOMPARE(reports(spy), QList<Report>({{kept, Status::Transferred}}));
        QVERIFY(!QFileInfo::exists(device + "/b.mp4"));
        QVERIFY(QFileInfo::exists(device + "/c.mp4"));
    }

    // A task that carries on a transferring task's run (a parent taking over its last output) is reported in its
    // place, for the run under way and for the one still queued, and the task left behind is not.
    void aTakenOverTransferIsReportedForItsNewTask()
    {
        TwoTransfers transfers;
        QVERIFY(runOneQueueAnother(transfers));
        auto &[folder, device, leaving, staying, spy, running, queued] = transfers;
        // The heirs have the same target and output as the tasks they replace, but they are never
        // queued themselves. Only the takeover can lead to a report for them.
        OxmTaskItem *runningHeir = addTask(staying, QStringLiteral("psp://") + folder, folder + "/a.mp4");
        OxmTaskItem *queuedHeir = addTask(staying, QStringLiteral("psp://") + device, folder + "/b.mp4");
        // Both takeovers come before the old tree is deleted, while the old tasks can still be
        // named by valid pointers.
        worker()->itemTakenOver(running, runningHeir);
        worker()->itemTakenOver(queued, queuedHeir);
        leaving.reset();
        worker()->quitTransfering();

        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, ReportTimeoutMs);
        // An heir gets the result of the run it took over: the running one was cancelled with its
        // tool, and the queued one is really copied afterwards.
        QCOMPARE(reports(spy), QList<Report>({{runningHeir, Status::Cancelled}, {queuedHeir, Status::Transferred}}));
        QVERIFY(QFileInfo::exists(device + "/b.mp4"));
    }

    // A transfer given up while its tool still ran (a profile choice resets the task), and the task converted and
    // queued again: the old run's report would end the new transfer and delete the file it is to copy.
    void aTaskQueuedAgainIsSettledByItsNewTransfer()
    {
        const QString folder = Test::makeFolder();
        const QString device = Test::makeFolder();
        TaskTree tree;
        run();
        worker()->setToolPrograms(writeTool(folder, 60), OxmConvertTaskUtils::s_oxminfoCmd());
        OxmTaskItem *item =
            addTask(tree, QStringLiteral("psp://") + device, Test::writeFile(folder + "/again.mp4", "again"));
        QSignalSpy spy(worker(), &ToDeviceManger::transferFinished);
        worker()->addItem(item);
        QTRY_COMPARE_WITH_TIMEOUT(toolRuns(folder).size(), 1, ReportTimeoutMs);

        useRealTools();
        // The same task is queued a second time while its first tool still sleeps. The cancel then
        // ends that first run, whose Cancelled report must not come through: one report is
        // expected, Transferred, from the second run.
        worker()->addItem(item);
        worker()->quitTransfering();
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, ReportTimeoutMs);
        QCOMPARE(reports(spy), QList<Report>({{item, Status::Transferred}}));
        QCOMPARE(Test::readFile(device + "/again.mp4"), QByteArray("again"));
    }

    // Last: it ends the worker's loop for good.
    void aStopLetsThePassUnderWayEnd()
    {
        TaskTree tree;
        QSignalSpy spy(worker(), &ToDeviceManger::transferFinished);
        const QString folder = Test::makeFolder();
        // This tool idles for one second, which keeps the next pass open long enough to queue a
        // late task and ask for the stop while it is under way.
        OxmTaskItem *held = holdWorker(tree, writeTool(folder, 1));
        QVERIFY(held);
        const QString device = Test::makeFolder();
        OxmTaskItem *slow = addTask(tree, QStringLiteral("psp://") + folder, folder + "/slow.mp4");
        worker()->addItem(slow);
        // A task keeps the programs that were set when it was queued. The script still runs slow,
        // as its log entry shows, while next goes to the real tool in the same pass and is copied.
        useRealTools();
        OxmTaskItem *next =
            addTask(tree, QStringLiteral("psp://") + device, Test::writeFile(folder + "/next.mp4", "next"));
        worker()->addItem(next);
        worker()->quitTransfering();
        // The log entry proves that the pass has begun and has taken its targets. Queued any
        // earlier, the late task could still have joined that pass.
        QTRY_COMPARE_WITH_TIMEOUT(toolRuns(folder).size(), 1, ReportTimeoutMs);

        // Queued after the pass took its targets, so it waits for a pass that never begins.
        const QString never = Test::makeFolder();
        OxmTaskItem *late = addTask(tree, QStringLiteral("psp://") + never, Test::writeFile(folder + "/late.mp4"));
        worker()->addItem(late);
        worker()->requestStop();
        // Returns when the thread has ended, which is after the rest of the pass: next comes
        // behind slow and is still transferred despite the stop.
        QVERIFY(worker()->wait(ReportTimeoutMs));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 3, ReportTimeoutMs);
        // Gives a stray report for the late task time to arrive before the list is compared.
        QTest::qWait(50);
        QCOMPARE(reports(spy),
                 (QList<Report>{{held, Status::Cancelled}, {slow, Status::Transferred}, {next, Status::Transferred}}));
        QCOMPARE(Test::readFile(device + "/next.mp4"), QByteArray("next"));
        QVERIFY(QDir(never).isEmpty());
    }
};

OXM_TEST_MAIN(TestToDeviceManger)
#include "tst_todevicemanger.moc"
