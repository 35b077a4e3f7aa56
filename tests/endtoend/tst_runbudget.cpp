// How the host spreads conversions over the machine: the default number of runs for its cores and memory, and what
// the engines that oxmconvert --run starts are told, seen through a stand-in for ffmpeg that records every call.

#include "runbudget.h"

#include "support/mediamaker.h"
#include "support/sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace {

constexpr qint64 MiB = 1LL << 20;
constexpr int RunTimeoutMs = 180'000;
// How long a recorded call waits for the others that should run beside it.
constexpr int GatherSeconds = 30;
// The most decoding threads FFmpeg chooses by itself, and recommends.
constexpr int FFmpegMostDecodeThreads = 16;

struct Recording
{
    int exitCode = -1;
    QList<QStringList> calls; // ffmpeg's arguments, one list per conversion
    int gathered = 0;         // the calls that saw all the others start while they waited
};

// Runs oxmconvert --run with a stand-in ffmpeg first on the search path. Every call that writes into the output
// folder records its arguments, then holds on until `together` such calls have begun (or a while has passed) and
// hands over to the real program.
Recording convertRecorded(const QStringList &sources, const QStringList &options, int together)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString output = Test::makeFolder() + QStringLiteral("/out");
    const QString calls = Test::makeFolder();
    const QString marks = Test::makeFolder();
    const QString bin = Test::makeFolder();
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "case \"$*\" in *'%1'*) ;; *) exec '%2' \"$@\" ;; esac\n"
                                          "printf '%s\\0' \"$@\" > '%3'/$$\n"
                                          "i=0\n"
                                          "while [ $(ls '%3' | wc -l) -lt %4 ] && [ $i -lt %5 ]; do\n"
                                          "    sleep 0.1; i=$((i + 1))\n"
                                          "done\n"
                                          "[ $(ls '%3' | wc -l) -ge %4 ] && touch '%6'/$$\n"
                                          "exec '%2' \"$@\"\n")
                               .arg(output, ffmpeg, calls)
                               .arg(together)
                               .arg(GatherSeconds * 10)
                               .arg(marks);
    const QString stand = Test::writeFile(bin + QStringLiteral("/ffmpeg"), script.toUtf8());
    QFile::setPermissions(stand, QFile::permissions(stand) | QFile::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), bin + u':' + environment.value(QStringLiteral("PATH")));
    QProcess host;
    host.setProcessEnvironment(environment);
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.setStandardOutputFile(QProcess::nullDevice());
    host.start(QCoreApplication::applicationDirPath() + QStringLiteral("/oxmconvert"),
               QStringList{"--run", "--profile", "mp4", "--output", output} + options + sources);
    Recording recording;
    if (!host.waitForFinished(RunTimeoutMs) || host.exitStatus() != QProcess::NormalExit)
        return recording;
    recording.exitCode = host.exitCode();
    for (const QFileInfo &file : QDir(calls).entryInfoList(QDir::Files)) {
        QStringList arguments = QString::fromUtf8(Test::readFile(file.filePath())).split(QChar(0));
        arguments.removeLast();
        recording.calls.append(arguments);
    }
    recording.gathered = int(QDir(marks).entryList(QDir::Files).size());
    return recording;
}

// The values of every thread option, in the order of the call: decoding before the input, encoding after it.
QStringList threadOptions(const QStringList &call)
{
    QStringList values;
    for (qsizetype at = call.indexOf(QStringLiteral("-threads")); at >= 0 && at + 1 < call.size();
         at = call.indexOf(QStringLiteral("-threads"), at + 1))
        values.append(call.at(at + 1));
    return values;
}

int cores()
{
    return qMax(1, QThread::idealThreadCount());
}

} // namespace

class TestRunBudget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void defaultJobsFollowCoresAndMemory_data();
    void defaultJobsFollowCoresAndMemory();
    void defaultJobsFollowTheLargestPicture_data();
    void defaultJobsFollowTheLargestPicture();
    void runMemoryCoversMeasuredPeaks_data();
    void runMemoryCoversMeasuredPeaks();
    void aBigMachineRunsSmallPicturesOnEveryCore_data();
    void aBigMachineRunsSmallPicturesOnEveryCore();
    void controlGroupsBoundTheMemory_data();
    void controlGroupsBoundTheMemory();
    void decodeBudgetGivesAThreadPerCore_data();
    void decodeBudgetGivesAThreadPerCore();
    void everyEngineLeavesItsThreadsToTheEncoder_data();
    void everyEngineLeavesItsThreadsToTheEncoder();

private:
    QStringList m_sources;
};

void TestRunBudget::initTestCase()
{
    Test::ClipRecipe clip;
    clip.seconds = 1;
    clip.size = {160, 120};
    const QString folder = Test::makeFolder();
    for (const char *name : {"one.mkv", "two.mkv", "three.mkv"})
        m_sources.append(Test::makeClip(folder + u'/' + QLatin1String(name), clip));
}

void TestRunBudget::defaultJobsFollowCoresAndMemory_data()
{
    using RunBudget::HostReserveBytes;
    using RunBudget::runMemoryBytes;
    QTest::addColumn<int>("cores");
    QTest::addColumn<qint64>("available");
    QTest::addColumn<int>("jobs");
    QTest::newRow("memory to spare: one run per core") << 15 << 64'000 * MiB << 15;
    QTest::newRow("memory unknown: one run per core") << 8 << qint64(-1) << 8;
    QTest::newRow("memory for five runs of sixteen cores") << 16 << HostReserveBytes + 5 * runMemoryBytes(16) << 5;
    QTest::newRow("the window's share is kept") << 16 << 5 * runMemoryBytes(16) << 4;
    QTest::newRow("too little memory still runs one") << 4 << 100 * MiB << 1;
    QTest::newRow("no cores reported") << 0 << 64'000 * MiB << 1;
}

// A run of a larger picture takes more memory: a list holding one has fewer runs at once.
void TestRunBudget::defaultJobsFollowTheLargestPicture_data()
{
    constexpr qint64 Uhd = 3840LL * 2160;
    QTest::addColumn<qint64>("pixels");
    QTest::addColumn<int>("jobs");
    QTest::newRow("no picture") << 0LL << 15;
    QTest::newRow("smaller than 1080p") << 320LL * 240 << 15;
    QTest::newRow("1080p") << 1920LL * 1080 << 15;
    QTest::newRow("2160p takes four times the memory") << Uhd << 5;
}

void TestRunBudget::defaultJobsFollowTheLargestPicture()
{
    QFETCH(qint64, pixels);
    QFETCH(int, jobs);
    // Room for twenty runs of 1080p on fifteen cores.
    const qint64 available = RunBudget::HostReserveBytes + 20 * RunBudget::runMemoryBytes(15);
    QCOMPARE(RunBudget::defaultJobs(15, available, pixels), jobs);
}

// Peaks of ffmpeg's libx264 at "veryfast" with its own threads on 15 cores, 2 s of 4:2:0 video and stereo sound.
void TestRunBudget::runMemoryCoversMeasuredPeaks_data()
{
    QTest::addColumn<qint64>("pixels");
    QTest::addColumn<qint64>("peakKilobytes");
    QTest::newRow("320x240") << 320LL * 240 << 101'548LL;
    QTest::newRow("640x480") << 640LL * 480 << 169'828LL;
    QTest::newRow("1280x720") << 1280LL * 720 << 418'528LL;
    QTest::newRow("1920x1080") << 1920LL * 1080 << 802'792LL;
}

void TestRunBudget::runMemoryCoversMeasuredPeaks()
{
    QFETCH(qint64, pixels);
    QFETCH(qint64, peakKilobytes);
    QCOMPARE_GE(RunBudget::runMemoryBytes(15, pixels), peakKilobytes * 1024);
}

// 64 cores and 15 GiB free: a run of 1080p on so many cores takes enough to bound the runs, one of small pictures not.
void TestRunBudget::aBigMachineRunsSmallPicturesOnEveryCore_data()
{
    QTest::addColumn<qint64>("pixels");
    QTest::addColumn<int>("jobs");
    QTest::newRow("320x240") << 320LL * 240 << 64;
    QTest::newRow("1080p") << 1920LL * 1080 << 6;
}

void TestRunBudget::aBigMachineRunsSmallPicturesOnEveryCore()
{
    QFETCH(qint64, pixels);
    QFETCH(int, jobs);
    QCOMPARE(RunBudget::defaultJobs(64, 15 * 1024 * MiB, pixels), jobs);
}

// A container or a session limited to less than the machine has: its group's files, in either version's names.
void TestRunBudget::controlGroupsBoundTheMemory_data()
{
    QTest::addColumn<QStringList>("files"); // name, content, name, content...
    QTest::addColumn<qint64>("available");
    const QString stat2 = QStringLiteral("anon 1\ninactive_file 536870912\nactive_file 9\n");
    QTest::newRow("limit less usage, dropping the inactive cache")
        << QStringList{"memory.max", "4294967296\n", "memory.current", "1610612736\n", "memory.stat", stat2}
        << 3LL * 1024 * MiB;
    QTest::newRow("no cache to drop") << QStringList{"memory.max", "4294967296", "memory.current", "1073741824"}
                                      << 3LL * 1024 * MiB;
    QTest::newRow("no limit") << QStringList{"memory.max", "max\n", "memory.current", "1073741824"} << -1LL;
    QTest::newRow("version 1") << QStringList{"memory.limit_in_bytes",
                                              "2147483648\n",
                                              "memory.usage_in_bytes",
                                              "1073741824\n",
                                              "memory.stat",
                                              "cache 2\ninactive_file 1\ntotal_inactive_file 268435456\n"}
                               << 1280LL * MiB;
    QTest::newRow("version 1 without a limit")
        << QStringList{"memory.limit_in_bytes", "9223372036854771712\n", "memory.usage_in_bytes", "1073741824\n"}
        << -1LL;
    QTest::newRow("over the limit") << QStringList{"memory.max", "1073741824", "memory.current", "1073745920"} << 0LL;
    QTest::newRow("no memory controller") << QStringList{"cgroup.procs", "1\n"} << -1LL;
}

void TestRunBudget::controlGroupsBoundTheMemory()
{
    QFETCH(QStringList, files);
    QFETCH(qint64, available);
    const QString folder = Test::makeFolder();
    for (qsizetype at = 0; at + 1 < files.size(); at += 2)
        Test::writeFile(folder + u'/' + files.at(at), files.at(at + 1).toUtf8());
    QCOMPARE(RunBudget::groupAvailableBytes(folder), available);
}

void TestRunBudget::defaultJobsFollowCoresAndMemory()
{
    QFETCH(int, cores);
    QFETCH(qint64, available);
    QFETCH(int, jobs);
    QCOMPARE(RunBudget::defaultJobs(cores, available), jobs);
}

// The budget is halved into the engine's decoding threads.
void TestRunBudget::decodeBudgetGivesAThreadPerCore_data()
{
    QTest::addColumn<int>("cores");
    QTest::addColumn<int>("budget");
    QTest::newRow("no cores reported") << 0 << 2;
    QTest::newRow("one core") << 1 << 2;
    QTest::newRow("fifteen cores") << 15 << 30;
    QTest::newRow("as many as FFmpeg's own choice") << 16 << 32;
    QTest::newRow("more cores than FFmpeg would decode with") << 64 << 32;
}

void TestRunBudget::decodeBudgetGivesAThreadPerCore()
{
    QFETCH(int, cores);
    QFETCH(int, budget);
    QCOMPARE(RunBudget::decodeBudget(cores), budget);
}

// A lone conversion takes the whole machine, as plain ffmpeg does; a batch runs one conversion per core at once by
// default, and each of its engines, or those of a batch held back by --jobs, still chooses its own encoding threads.
void TestRunBudget::everyEngineLeavesItsThreadsToTheEncoder_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("together");
    QTest::newRow("a lone conversion") << 1 << QStringList() << 1;
    QTest::newRow("a batch by default") << 3 << QStringList() << 3;
    QTest::newRow("a batch of two at a time") << 3 << QStringList{"--jobs", "2"} << 2;
}

void TestRunBudget::everyEngineLeavesItsThreadsToTheEncoder()
{
    QFETCH(int, files);
    QFETCH(QStringList, options);
    QFETCH(int, together);
    if (together > RunBudget::defaultJobs(cores(), RunBudget::availableMemoryBytes()))
        QSKIP("This machine has too few cores or too little memory for the runs at once.");

    const Recording recording = convertRecorded(m_sources.first(files), options, together);
    QCOMPARE(recording.exitCode, 0);
    QCOMPARE(recording.calls.size(), files);
    // The first runs at once waited for each other; those of a later round found them all begun.
    QCOMPARE(recording.gathered, files);
    const QStringList threads{QString::number(std::min(cores(), FFmpegMostDecodeThreads)),
                              QString::number(RunBudget::EngineChoosesThreads)};
    for (const QStringList &call : recording.calls)
        QCOMPARE(threadOptions(call), threads);
}

OXM_TEST_MAIN(TestRunBudget)

#include "tst_runbudget.moc"
