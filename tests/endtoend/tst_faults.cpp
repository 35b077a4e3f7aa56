// The converter under faults, as a person meets them through oxmconvert --run: outputs that cannot be written, sources
// that change after the import, engines that are missing, die or will not quit, a host that is killed, outputs that
// would take the place of another file, and names that mean something to a shell, a format string or a path. Each case
// ends with the task failed or stopped and its reason given, the other tasks done, no process of the run left, and
// every file that stood before the run unchanged.

#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <functional>
#include <optional>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Every run converts a few seconds of small pictures; one that takes longer has hung.
constexpr int RunTimeoutMs = 180'000;
// What a run started has this long to be gone once the host has ended.
constexpr int LeftoverWaitMs = 5'000;
// The scheduler kills an engine this long after asking it to quit.
constexpr int QuitGraceMs = 4'000;
// Beyond that grace, the time a stopped host may take to report and end.
constexpr int StopMarginMs = 4'000;
constexpr int PollMs = 10;
constexpr double LengthToleranceSeconds = 0.3;
// A sanitizer's report ends the host with this code, so that it never passes for the 1 of a failed task.
constexpr int SanitizerExitCode = 86;

QString program(const QString &name)
{
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

// --- The process tree ---

struct ProcessEntry
{
    pid_t pid = 0;
    pid_t parent = 0;
    bool zombie = false;
    QStringList command;
};

std::optional<ProcessEntry> readProcess(pid_t pid)
{
    const QString folder = QStringLiteral("/proc/%1").arg(pid);
    const QByteArray stat = Test::readFile(folder + "/stat");
    // The name between the parentheses may hold blanks and parentheses of its own.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
    if (fields.size() < 2)
        return std::nullopt;
    ProcessEntry entry;
    entry.pid = pid;
    entry.zombie = fields.at(0) == "Z";
    entry.parent = pid_t(fields.at(1).toInt());
    for (const QByteArray &argument : Test::readFile(folder + "/cmdline").split('\0')) {
        if (!argument.isEmpty())
            entry.command.append(QString::fromLocal8Bit(argument));
    }
    return entry;
}

// The living processes below the given one, found by their parents.
QList<ProcessEntry> descendantsOf(pid_t root)
{
    QList<ProcessEntry> all;
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isNumber = false;
        const pid_t pid = pid_t(name.toInt(&isNumber));
        if (isNumber) {
            if (const std::optional<ProcessEntry> entry = readProcess(pid))
                all.append(*entry);
        }
    }
    QList<ProcessEntry> found;
    QList<pid_t> parents{root};
    while (!parents.isEmpty()) {
        const pid_t parent = parents.takeFirst();
        for (const ProcessEntry &entry : std::as_const(all)) {
            if (entry.parent == parent && !entry.zombie) {
                found.append(entry);
                parents.append(entry.pid);
            }
        }
    }
    return found;
}

// The tool is the program, or the script that an interpreter runs.
bool runs(const ProcessEntry &entry, const QString &tool, const QString &argumentPart)
{
    const auto isTool = [&](const QString &argument) { return QFileInfo(argument).fileName() == tool; };
    return std::any_of(entry.command.cbegin(), entry.command.cbegin() + qMin(entry.command.size(), qsizetype(2)),
                       isTool)
           && std::any_of(entry.command.cbegin(), entry.command.cend(),
                          [&](const QString &argument) { return argument.contains(argumentPart); });
}

QString describe(const QList<ProcessEntry> &entries)
{
    QStringList lines;
    for (const ProcessEntry &entry : entries)
        lines.append(QStringLiteral("%1: %2").arg(entry.pid).arg(entry.command.join(u' ')));
    return lines.join(u'\n');
}

// Waits for every process that the test's runs left to end; kills what remains and answers what that was. The test
// adopts the orphans of its runs (initTestCase), so they stay below it in the tree.
QString leftovers()
{
    QElapsedTimer clock;
    clock.start();
    QList<ProcessEntry> left = descendantsOf(::getpid());
    while (!left.isEmpty() && clock.elapsed() < LeftoverWaitMs) {
        QThread::msleep(PollMs);
        left = descendantsOf(::getpid());
    }
    for (const ProcessEntry &entry : std::as_const(left))
        ::kill(entry.pid, SIGKILL);
    return describe(left);
}

// --- The user's files ---

using Fingerprints = QMap<QString, QByteArray>;

Fingerprints fingerprints(const QStringList &folders)
{
    Fingerprints prints;
    for (const QString &folder : folders) {
        for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            prints.insert(path, QCryptographicHash::hash(Test::readFile(path), QCryptographicHash::Sha256));
        }
    }
    return prints;
}

// The files of the earlier prints that are gone or changed.
QStringList changedFiles(const Fingerprints &before)
{
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!QFileInfo::exists(it.key())
            || QCryptographicHash::hash(Test::readFile(it.key()), QCryptographicHash::Sha256) != it.value())
            changed.append(it.key());
    }
    return changed;
}

// The files below a folder, relative to it, sorted.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QString titleTag(const QString &path)
{
    const QJsonObject format = Test::probeReport(path).value(QLatin1String("format")).toObject();
    return format.value(QLatin1String("tags")).toObject().value(QLatin1String("title")).toString();
}

// --- Runs ---

// A field of a task's line as the host escapes it.
QString unescaped(const QString &field)
{
    QString text;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field.at(i) != u'\\' || i + 1 == field.size()) {
            text += field.at(i);
            continue;
        }
        const QChar sign = field.at(++i);
        text += sign == u'n' ? QChar(u'\n') : sign == u'r' ? QChar(u'\r') : sign == u't' ? QChar(u'\t') : sign;
    }
    return text;
}

struct Outcome
{
    int exitCode = -1; // -1 when the host crashed or was killed
    QStringList lines; // standard output, one a task: result, output, source
    QString errors;

    QString resultOf(const QString &source) const { return fieldOf(source, 0); }
    QString outputOf(const QString &source) const { return fieldOf(source, 1); }

private:
    QString fieldOf(const QString &source, int field) const
    {
        for (const QString &line : lines) {
            const QStringList fields = line.split(u'\t');
            if (fields.size() == 3 && unescaped(fields.at(2)) == source)
                return unescaped(fields.at(field));
        }
        return {};
    }
};

// One run of the host, watched while it works.
class HostRun
{
public:
    // The command is the host's, or a wrapper that ends with the host's. The preparation runs in the child before the
    // command starts.
    explicit HostRun(const QStringList &command, const std::function<void()> &preparation = {})
    {
        if (preparation)
            m_process.setChildProcessModifier(preparation);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &options : {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("UBSAN_OPTIONS")}) {
            const QString given = environment.value(options);
            environment.insert(options, (given.isEmpty() ? given : given + u':')
                                            + QStringLiteral("exitcode=%1").arg(SanitizerExitCode));
        }
        m_process.setProcessEnvironment(environment);
        m_process.start(command.first(), command.mid(1));
        m_clock.start();
        if (!m_process.waitForStarted())
            qFatal("Cannot start %s", qPrintable(command.first()));
        m_process.closeWriteChannel();
    }

    ~HostRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    pid_t pid() const { return pid_t(m_process.processId()); }

    // The first process of the run that runs the tool with an argument holding the text; none when the run ended
    // first.
    std::optional<ProcessEntry> waitForTool(const QString &tool, const QString &argumentPart)
    {
        const pid_t host = pid();
        while (m_process.state() == QProcess::Running && m_clock.elapsed() < RunTimeoutMs) {
            for (const ProcessEntry &entry : descendantsOf(host)) {
                if (runs(entry, tool, argumentPart))
                    return entry;
            }
            m_process.waitForFinished(PollMs);
        }
        return std::nullopt;
    }

    bool runsTool(const QString &tool, const QString &argumentPart) const
    {
        const QList<ProcessEntry> entries = descendantsOf(pid());
        return std::any_of(entries.cbegin(), entries.cend(),
                           [&](const ProcessEntry &entry) { return runs(entry, tool, argumentPart); });
    }

    void signal(int number) { ::kill(pid(), number); }

    Outcome finish()
    {
        Outcome outcome;
        const bool ended = m_process.waitForFinished(int(qMax<qint64>(0, RunTimeoutMs - m_clock.elapsed())));
        if (!ended) {
            m_process.kill();
            m_process.waitForFinished();
        }
        if (ended && m_process.exitStatus() == QProcess::NormalExit)
            outcome.exitCode = m_process.exitCode();
        outcome.lines = QString::fromUtf8(m_process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        outcome.errors = QString::fromUtf8(m_process.readAllStandardError());
        return outcome;
    }

private:
    QProcess m_process;
    QElapsedTimer m_clock;
};

QStringList hostCommand(const QString &host, const QString &outputFolder, const QStringList &sources,
                        const QString &profile = QStringLiteral("mp4"), int jobs = 1)
{
    return QStringList{host, "--run", "--profile", profile, "--jobs", QString::number(jobs), "--output", outputFolder}
           + sources;
}

// The host in a mount namespace of its own, with a new file system on the output folder: "ro" for one that nobody may
// write, "size=..." for a small disk. Afterwards the files on it are copied to the given folder, where the test reads
// them. Empty when this system gives no such namespace.
QStringList inPrivateMount(const QString &mountOptions, const QString &outputFolder, const QString &copyFolder,
                           const QStringList &hostCommand)
{
    static const bool available =
        QProcess::execute(QStringLiteral("unshare"), {"-r", "-m", "mount", "-t", "tmpfs", "none", "/mnt"}) == 0;
    if (!available)
        return {};
    const QString script = QStringLiteral(R"(mount -t tmpfs -o "$1" oxmtest "$2" || exit 97
out=$2 copy=$3
shift 3
"$@"
code=$?
cp -a "$out/." "$copy/"
exit $code)");
    return QStringList{"unshare", "-r", "-m", "sh", "-c", script, "sh", mountOptions, outputFolder, copyFolder}
           + hostCommand;
}

// A copy of the host beside its tools and data, whose engine is the given script, or missing when it is empty: the
// host runs the engine that lies beside it.
QString hostWithEngine(const QByteArray &engineScript)
{
    const QString root = Test::makeFolder();
    const QString bin = root + "/bin";
    QDir().mkpath(bin);
    if (!QFile::copy(program("oxmconvert"), bin + "/oxmconvert"))
        qFatal("Cannot copy the host");
    for (const char *tool : {"oxminfo", "oxmdevice"})
        QFile::link(program(QLatin1StringView(tool)), bin + u'/' + QLatin1StringView(tool));
    for (const char *data : {"share", "lib"})
        QFile::link(QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../" + data), root + u'/' + data);
    if (!engineScript.isEmpty()) {
        Test::writeFile(bin + "/enc", engineScript);
        QFile::setPermissions(bin + "/enc", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return bin + "/oxmconvert";
}

// An engine that takes no notice of the quit request, nor of the polite signals: only a kill ends it. It waits in
// the shell itself, so that it stays the one process of its run until its input closes.
constexpr char StubbornEngine[] = "#!/bin/bash\ntrap '' INT TERM HUP QUIT\n"
                                  "while :; do read -r -t 1 line || [ $? -gt 128 ] || sleep 1; done\n";

enum class SourceFault { Truncated, Damaged, Deleted, EngineKilled, FFmpegKilled };
enum class OutputPlace { UnderAFile, ReadOnly, SmallDisk };

} // namespace

Q_DECLARE_METATYPE(SourceFault)
Q_DECLARE_METATYPE(OutputPlace)

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aSourceFaultFailsOnlyItsTask_data();
    void aSourceFaultFailsOnlyItsTask();
    void anOutputThatCannotBeWrittenFailsWithItsReason_data();
    void anOutputThatCannotBeWrittenFailsWithItsReason();
    void aMissingEngineFailsEveryTaskWithItsReason();
    void aSignalStopsEveryRun_data();
    void aSignalStopsEveryRun();
    void aHangUpIgnoredFromTheStartLeavesTheRunGoing();
    void aKilledHostLeavesNoEngine_data();
    void aKilledHostLeavesNoEngine();
    void noOutputTakesThePlaceOfAnotherFile_data();
    void noOutputTakesThePlaceOfAnotherFile();
    void oddNamesConvertInsideTheOutputFolder_data();
    void oddNamesConvertInsideTheOutputFolder();

private:
    // A new folder with copies of the long clip and of the victim, in that order.
    QStringList twoSources(const QString &folder) const;
    void verifyNothingLeft(const Fingerprints &before, const QStringList &exceptions = {});

    QString m_media;
    QString m_longClip;  // takes the engine long enough to act while it runs
    QString m_shortSong; // converts at once
    QString m_noise;     // compresses badly
    QString m_victim;    // long enough that a cut is seen
};

void TestFaults::initTestCase()
{
    // The orphans of a host come to us, so that an engine that outlives its host is still found below us.
    QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);

    m_media = Test::makeFolder();
    Test::ClipRecipe longClip;
    longClip.seconds = 20.0;
    longClip.size = {640, 480};
    longClip.pattern = "testsrc2";
    m_longClip = Test::makeClip(m_media + "/long.mkv", longClip);

    Test::ClipRecipe song;
    song.seconds = 1.0;
    song.size = {};
    m_shortSong = Test::makeClip(m_media + "/short.m4a", song);
    m_noise = m_media + "/noise.m4a";
    Test::runTool("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "anoisesrc=d=20:c=white:a=0.5:r=44100", "-ac", "2",
                             "-c:a", "aac", "-b:a", "96k", m_noise});

    Test::ClipRecipe victim;
    victim.seconds = 5.0;
    victim.size = {320, 240};
    m_victim = Test::makeClip(m_media + "/victim.mkv", victim);
}

void TestFaults::init()
{
    QVERIFY2(descendantsOf(::getpid()).isEmpty(), "a process of an earlier case still runs");
}

void TestFaults::cleanup()
{
    leftovers();
}

QStringList TestFaults::twoSources(const QString &folder) const
{
    const QString first = folder + "/first.mkv";
    const QString victim = folder + "/victim.mkv";
    QFile::copy(m_longClip, first);
    QFile::copy(m_victim, victim);
    return {first, victim};
}

void TestFaults::verifyNothingLeft(const Fingerprints &before, const QStringList &exceptions)
{
    const QString left = leftovers();
    QVERIFY2(left.isEmpty(), qPrintable("Still running after the host ended:\n" + left));
    QStringList changed = changedFiles(before);
    for (const QString &exception : exceptions)
        changed.removeAll(exception);
    QVERIFY2(changed.isEmpty(), qPrintable("Changed by the run: " + changed.join(u", ")));
}

// The first task converts for a while; meanwhile the second one's source, imported well, goes bad, or the engine or
// its FFmpeg dies under the second one.
void TestFaults::aSourceFaultFailsOnlyItsTask_data()
{
    QTest::addColumn<SourceFault>("fault");
    QTest::addColumn<QString>("reason");

    QTest::newRow("the source is cut short") << SourceFault::Truncated << "the source ended early";
    QTest::newRow("the source's head is overwritten") << SourceFault::Damaged << "victim: enc: cannot read the source";
    QTest::newRow("the source is deleted") << SourceFault::Deleted << "victim: the source is missing";
    QTest::newRow("the engine is killed") << SourceFault::EngineKilled << "victim: The engine ended unexpectedly";
    QTest::newRow("FFmpeg is killed") << SourceFault::FFmpegKilled << "victim: enc: FFmpeg crashed";
}

void TestFaults::aSourceFaultFailsOnlyItsTask()
{
    QFETCH(SourceFault, fault);
    QFETCH(QString, reason);

    const QString folder = Test::makeFolder();
    const QStringList sources = twoSources(folder);
    const QString &first = sources.first();
    const QString &victim = sources.last();
    const QString out = folder + "/out";
    const Fingerprints before = fingerprints({folder});

    HostRun run(hostCommand(program("oxmconvert"), out, sources));
    const bool killsATool = fault == SourceFault::EngineKilled || fault == SourceFault::FFmpegKilled;
    if (killsATool) {
        const QString tool = fault == SourceFault::EngineKilled ? "enc" : "ffmpeg";
        const std::optional<ProcessEntry> engine = run.waitForTool(tool, victim);
        QVERIFY2(engine, "the second task's engine was never seen");
        ::kill(engine->pid, SIGKILL);
    } else {
        QVERIFY2(run.waitForTool("enc", first), "the first task's engine was never seen");
        QVERIFY2(!run.runsTool("enc", victim), "the second task started before its source could be changed");
        QFile file(victim);
        switch (fault) {
        case SourceFault::Truncated:
            QVERIFY(file.resize(file.size() / 4));
            break;
        case SourceFault::Damaged:
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.write(QByteArray(64 * 1024, '\x5a')) > 0);
            file.close();
            break;
        case SourceFault::Deleted:
            QVERIFY(file.remove());
            break;
        default:
            break;
        }
    }
    const Outcome outcome = run.finish();

    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(outcome.lines.size(), 2);
    QCOMPARE(outcome.resultOf(first), "done");
    QCOMPARE(outcome.resultOf(victim), "failed");
    // A failed run keeps what it wrote; a line names no output that is not there.
    const QString victimOutput = outcome.outputOf(victim);
    QVERIFY2(victimOutput.isEmpty() || QFileInfo::exists(victimOutput), qPrintable(victimOutput));
    QVERIFY2(outcome.errors.contains(reason), qPrintable(outcome.errors));
    QVERIFY(qAbs(Test::mediaFacts(outcome.outputOf(first)).seconds - 20.0) < LengthToleranceSeconds);
    verifyNothingLeft(before, killsATool ? QStringList() : QStringList{victim});
}

void TestFaults::anOutputThatCannotBeWrittenFailsWithItsReason_data()
{
    QTest::addColumn<OutputPlace>("place");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("reason");

    QTest::newRow("the output folder's parent is a file")
        << OutputPlace::UnderAFile << QStringList{"failed", "failed"} << "short: the output folder cannot be made";
    QTest::newRow("the output folder is read-only")
        << OutputPlace::ReadOnly << QStringList{"failed", "failed"} << "Read-only file system";
    QTest::newRow("the disk fills during the second task")
        << OutputPlace::SmallDisk << QStringList{"done", "failed"} << "the disk is full";
}

// A short song converts first, then a long one of noise, whose lossless output is many times larger than its source's
// bit rate, by which the start check judges the room, promises.
void TestFaults::anOutputThatCannotBeWrittenFailsWithItsReason()
{
    QFETCH(OutputPlace, place);
    QFETCH(QStringList, results);
    QFETCH(QString, reason);

    const QString folder = Test::makeFolder();
    const QStringList sources{folder + "/short.m4a", folder + "/noise.m4a"};
    QFile::copy(m_shortSong, sources.at(0));
    QFile::copy(m_noise, sources.at(1));
    QString out = folder + "/out";
    QString written = out;
    QStringList command;
    if (place == OutputPlace::UnderAFile) {
        out = Test::writeFile(folder + "/a file") + "/out";
        command = hostCommand(program("oxmconvert"), out, sources, "flac");
    } else {
        QDir().mkpath(out);
        written = Test::makeFolder();
        // The noise's output is about twice this size, the short song's a small part of it.
        const QString options = place == OutputPlace::ReadOnly ? "ro" : "size=1m";
        command = inPrivateMount(options, out, written, hostCommand(program("oxmconvert"), out, sources, "flac"));
        if (command.isEmpty())
            QSKIP("This system gives no private mount namespace for a file system of the test's own");
    }
    const Fingerprints before = fingerprints({folder});

    const Outcome outcome = HostRun(command).finish();
    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(outcome.lines.size(), 2);
    QCOMPARE(outcome.resultOf(sources.at(0)), results.at(0));
    QCOMPARE(outcome.resultOf(sources.at(1)), results.at(1));
    QVERIFY2(outcome.errors.contains(reason), qPrintable(outcome.errors));
    if (results.at(0) == "done") {
        const QString output = QDir(written).filePath(QFileInfo(outcome.outputOf(sources.at(0))).fileName());
        QVERIFY(qAbs(Test::mediaFacts(output).seconds - 1.0) < LengthToleranceSeconds);
    }
    verifyNothingLeft(before);
}

void TestFaults::aMissingEngineFailsEveryTaskWithItsReason()
{
    const QString folder = Test::makeFolder();
    const QStringList sources = twoSources(folder);
    const Fingerprints before = fingerprints({folder});

    const Outcome outcome = HostRun(hostCommand(hostWithEngine({}), folder + "/out", sources, "mp4", 2)).finish();
    QVERIFY2(outcome.exitCode == 1, qPrintable(outcome.errors));
    QCOMPARE(outcome.lines.size(), 2);
    for (const QString &source : sources)
        QCOMPARE(outcome.resultOf(source), "failed");
    QVERIFY2(outcome.errors.contains("first: execvp: No such file or directory"), qPrintable(outcome.errors));
    verifyNothingLeft(before);
}

// A stop asks the engine to quit and kills it when it does not: the host ends within that grace, the stopped task
// and the one still waiting are reported, and the unfinished file is gone.
void TestFaults::aSignalStopsEveryRun_data()
{
    QTest::addColumn<QByteArray>("engine");
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("the engine quits as asked, on an interrupt") << QByteArray() << SIGINT;
    QTest::newRow("the engine takes no notice, on a termination") << QByteArray(StubbornEngine) << SIGTERM;
}

void TestFaults::aSignalStopsEveryRun()
{
    QFETCH(QByteArray, engine);
    QFETCH(int, signalNumber);

    const QString folder = Test::makeFolder();
    const QStringList sources = twoSources(folder);
    const QString out = folder + "/out";
    const Fingerprints before = fingerprints({folder});

    const QString host = engine.isEmpty() ? program("oxmconvert") : hostWithEngine(engine);
    HostRun run(hostCommand(host, out, sources));
    QVERIFY2(run.waitForTool(engine.isEmpty() ? "ffmpeg" : "enc", sources.first()), "the engine was never seen");
    QElapsedTimer stop;
    stop.start();
    run.signal(signalNumber);
    const Outcome outcome = run.finish();
    const qint64 stopMs = stop.elapsed();

    QCOMPARE(outcome.exitCode, 1);
    QVERIFY2(stopMs < QuitGraceMs + StopMarginMs, qPrintable(QString::number(stopMs)));
    QCOMPARE(outcome.resultOf(sources.first()), "aborted");
    QCOMPARE(outcome.outputOf(sources.first()), QString());
    QCOMPARE(outcome.resultOf(sources.last()), "not-converted");
    QVERIFY2(outcome.errors.contains("Stopped"), qPrintable(outcome.errors));
    // The kill that ends a stop is no crash of the engine.
    QVERIFY2(!outcome.errors.contains("ended unexpectedly"), qPrintable(outcome.errors));
    QCOMPARE(filesBelow(out), QStringList());
    verifyNothingLeft(before);
}

// As under nohup: the terminal that goes away does not end the run.
void TestFaults::aHangUpIgnoredFromTheStartLeavesTheRunGoing()
{
    const QString folder = Test::makeFolder();
    const QStringList sources = twoSources(folder);
    const Fingerprints before = fingerprints({folder});

    HostRun run(hostCommand(program("oxmconvert"), folder + "/out", sources), [] { std::signal(SIGHUP, SIG_IGN); });
    QVERIFY2(run.waitForTool("ffmpeg", sources.first()), "the engine was never seen");
    run.signal(SIGHUP);
    const Outcome outcome = run.finish();

    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.errors));
    for (const QString &source : sources)
        QCOMPARE(outcome.resultOf(source), "done");
    verifyNothingLeft(before);
}

void TestFaults::aKilledHostLeavesNoEngine_data()
{
    QTest::addColumn<QByteArray>("engine");
    QTest::newRow("the engine and its FFmpeg") << QByteArray();
    QTest::newRow("an engine that takes no notice of polite signals") << QByteArray(StubbornEngine);
}

void TestFaults::aKilledHostLeavesNoEngine()
{
    QFETCH(QByteArray, engine);

    const QString folder = Test::makeFolder();
    const QStringList sources = twoSources(folder);
    const Fingerprints before = fingerprints({folder});

    const QString host = engine.isEmpty() ? program("oxmconvert") : hostWithEngine(engine);
    HostRun run(hostCommand(host, folder + "/out", sources, "mp4", 2));
    QVERIFY2(run.waitForTool(engine.isEmpty() ? "ffmpeg" : "enc", sources.first()), "the engine was never seen");
    run.signal(SIGKILL);
    QCOMPARE(run.finish().exitCode, -1);
    verifyNothingLeft(before);
}

// Each row's sources lie in a folder of its own, the output folder "out" within it; files named in the last column
// stand in the output folder before the run.
void TestFaults::noOutputTakesThePlaceOfAnotherFile_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("jobs");
    QTest::addColumn<QStringList>("existing");

    QTest::newRow("the source in the output folder, in its own format")
        << QStringList{"out/film.mkv"} << "mkv" << 1 << QStringList{};
    QTest::newRow("a file of the output's name") << QStringList{"film.mkv"} << "mp4" << 1 << QStringList{"film.mp4"};
    QTest::newRow("two tasks of one name at once")
        << QStringList{"a/film.mkv", "b/film.mkv"} << "mp4" << 2 << QStringList{};
    QTest::newRow("two tasks of one name beside a file of that name")
        << QStringList{"a/film.mkv", "b/film.mkv"} << "mp4" << 2 << QStringList{"film.mp4", "film(1).mp4"};
}

void TestFaults::noOutputTakesThePlaceOfAnotherFile()
{
    QFETCH(QStringList, sources);
    QFETCH(QString, profile);
    QFETCH(int, jobs);
    QFETCH(QStringList, existing);

    const QString folder = Test::makeFolder();
    const QString out = folder + "/out";
    QStringList paths;
    QList<double> lengths;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        // Lengths of their own tell the outputs apart.
        Test::ClipRecipe clip;
        clip.seconds = 1.0 + double(i);
        clip.size = {64, 48};
        paths.append(Test::makeClip(folder + u'/' + sources.at(i), clip));
        lengths.append(clip.seconds);
    }
    for (const QString &name : existing)
        Test::writeFile(out + u'/' + name, "a file of the user's, not a medium: " + name.toUtf8());
    const Fingerprints before = fingerprints({folder});

    const Outcome outcome = HostRun(hostCommand(program("oxmconvert"), out, paths, profile, jobs)).finish();
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.errors));
    QCOMPARE(outcome.lines.size(), paths.size());
    QSet<QString> outputs;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QCOMPARE(outcome.resultOf(paths.at(i)), "done");
        const QString output = outcome.outputOf(paths.at(i));
        QVERIFY2(!before.contains(output), qPrintable(output));
        QCOMPARE(QFileInfo(output).path(), out);
        const double seconds = Test::mediaFacts(output).seconds;
        QVERIFY2(qAbs(seconds - lengths.at(i)) < LengthToleranceSeconds,
                 qPrintable(QStringLiteral("%1 lasts %2 s").arg(output).arg(seconds)));
        outputs.insert(output);
    }
    QCOMPARE(outputs.size(), paths.size());
    QCOMPARE(filesBelow(out).size(), existing.size() + paths.size() + (sources.first().startsWith("out/") ? 1 : 0));
    verifyNothingLeft(before);
}

// The name is the source's file name, without its suffix, and its title tag.
void TestFaults::oddNamesConvertInsideTheOutputFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");

    QTest::newRow("blanks and quotes") << R"(it's a "quoted" name)"
                                       << R"(it's a "quoted" name)";
    QTest::newRow("format markers") << "100%1 %2F %03d %s"
                                    << "%1%2%3 %2F %03d %n";
    QTest::newRow("signs of shells and drives") << "what? a|b c:d *"
                                                << "what? a|b c:d; $(true) `x`";
    QTest::newRow("markup") << "<b>bold<i>"
                            << "<b>bold</b>";
    QTest::newRow("dots") << ".."
                          << "../../up";
    QTest::newRow("a leading dash") << "-y -i film"
                                    << "-y";
    QTest::newRow("line ends") << "first\nsecond\rthird"
                               << "first\nsecond";
    QTest::newRow("non-Latin letters") << "Фильм 映画 ταινία"
                                       << "Фильм 映画 ταινία";
}

void TestFaults::oddNamesConvertInsideTheOutputFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, title);

    const QString folder = Test::makeFolder();
    const QString out = folder + "/out";
    Test::ClipRecipe clip;
    clip.seconds = 1.0;
    clip.size = {64, 48};
    clip.tags.insert("title", title);
    const QString source = Test::makeClip(folder + u'/' + name + ".mkv", clip);
    const Fingerprints before = fingerprints({folder});

    const Outcome outcome = HostRun(hostCommand(program("oxmconvert"), out, {source})).finish();
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.errors));
    QCOMPARE(outcome.lines.size(), 1);
    QCOMPARE(outcome.resultOf(source), "done");
    const QString output = outcome.outputOf(source);
    QCOMPARE(QFileInfo(output).path(), out);
    QCOMPARE(filesBelow(out), QStringList{QFileInfo(output).fileName()});
    QStringList besideTheOutput = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    besideTheOutput.removeOne(QFileInfo(source).fileName());
    QCOMPARE(besideTheOutput, QStringList{"out"});
    QCOMPARE(titleTag(output), title);
    QVERIFY(qAbs(Test::mediaFacts(output).seconds - 1.0) < LengthToleranceSeconds);
    verifyNothingLeft(before);
}

OXM_TEST_MAIN(TestFaults)
#include "tst_faults.moc"
