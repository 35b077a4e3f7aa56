#include "conversion/oxconsoleprocess.h"

#include "../items/logpoints.h"
#include "support/processstate.h"
#include "support/sandbox.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int StartMs = 5000;

QString childProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/consolechild");
}

void startChild(OxConsoleProcess &process, const QString &mode)
{
    process.clearArguments();
    process.addArgument(childProgram());
    process.addArgument(mode);
    process.start();
}

// The fields of /proc/<pid>/stat after the command name: [0] is the state, [16] the nice value. Empty for a process
// that is gone.
QList<QByteArray> statusOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

// The state letter, 0 for a process that is gone.
char stateOf(qint64 pid)
{
    const char state = Test::processState(pid);
    return state == '?' ? 0 : state;
}

int niceOf(qint64 pid)
{
    return statusOf(pid).value(16).toInt();
}

bool isGone(qint64 pid)
{
    const char state = stateOf(pid);
    return state == 0 || state == 'Z';
}

// The grandchild that a "family" child prints.
qint64 grandchildOf(OxConsoleProcess &process)
{
    if (!process.canReadLine() && !process.waitForReadyRead(StartMs))
        return 0;
    return process.readLine().trimmed().toLongLong();
}

// Ends a child and everything in its group, whatever the test left.
void killFamily(OxConsoleProcess &process, qint64 grandchild = 0)
{
    if (process.processId() > 0)
        ::kill(-pid_t(process.processId()), SIGKILL);
    process.waitForFinished(StartMs);
    if (grandchild > 0)
        ::kill(pid_t(grandchild), SIGKILL);
}

} // namespace

class TestConsoleProcess : public QObject
{
    Q_OBJECT

private slots:
    void collectsProgramAndArguments();
    void refusesControlWithoutAChild();
    void failedStartIsReported();
    void pauseAndResumeReachTheWholeGroup();
    void pauseRefusesAChildThatHasEndedUnseen();
    void stopAsksOnceWithQ();
    void stopKillsTheGroupThatIgnoresIt();
    void deletingKillsTheGroupSilently();
    void aNewRunStartsClean();
    void priorityReachesTheGroup();
    void childDiesWithUs();
    void lineModeSplitsEachChannel();
};

void TestConsoleProcess::collectsProgramAndArguments()
{
    const LogPoints points(QStringLiteral("oxconsoleprocess.cpp"));
    OxConsoleProcess process;

    process.addArguments({});
    QCOMPARE(points.count(), 1);
    QCOMPARE(process.arguments(), QStringList{QString()});

    process.addArgument(QStringLiteral("A"));
    process.addArgument(QStringLiteral("B"));
    process.addArguments({});
    process.addArguments({QStringLiteral("-1"), QString()});
    QCOMPARE(process.arguments(), (QStringList{"A", "B", "-1", ""}));
    QCOMPARE(points.count(), 1);

    // Without a program the first entry becomes it, and the rest are its arguments.
    process.clearArguments();
    process.addArguments({QStringLiteral("enc"), QStringLiteral("-i"), QStringLiteral("in.mp4")});
    QCOMPARE(process.arguments(), (QStringList{"enc", "-i", "in.mp4"}));
}

void TestConsoleProcess::refusesControlWithoutAChild()
{
    const LogPoints points(QStringLiteral("oxconsoleprocess.cpp"));
    const int ownNice = ::getpriority(PRIO_PROCESS, 0);
    OxConsoleProcess process;
    QSignalSpy pauses(&process, &OxConsoleProcess::paused);
    QSignalSpy resumes(&process, &OxConsoleProcess::resumed);

    // A process id of 0 would reach our own group: none of these may signal anything.
    QVERIFY(!process.pause());
    QVERIFY(!process.resume());
    process.stop();
    QVERIFY(!process.setPriority(19));

    QCOMPARE(points.count(), 3);
    QCOMPARE(pauses.count() + resumes.count(), 0);
    QVERIFY(!process.isPaused());
    QCOMPARE(::getpriority(PRIO_PROCESS, 0), ownNice);
}

void TestConsoleProcess::failedStartIsReported()
{
    OxConsoleProcess process;
    QSignalSpy errors(&process, &QProcess::errorOccurred);
    QSignalSpy finishes(&process, &QProcess::finished);
    process.addArgument(Test::makeFolder() + QStringLiteral("/missing-program"));
    process.start();

    QVERIFY(!process.isRunning());
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, StartMs);
    QCOMPARE(errors[0][0].value<QProcess::ProcessError>(), QProcess::FailedToStart);
    QTest::qWait(100);
    QCOMPARE(finishes.count(), 0);
    QVERIFY(!process.isRunning());
    QVERIFY(!process.pause());
}

void TestConsoleProcess::pauseAndResumeReachTheWholeGroup()
{
    const LogPoints points(QStringLiteral("oxconsoleprocess.cpp"));
    OxConsoleProcess process;
    QSignalSpy pauses(&process, &OxConsoleProcess::paused);
    QSignalSpy resumes(&process, &OxConsoleProcess::resumed);
    startChild(process, QStringLiteral("family"));
    QVERIFY(!process.isRunning()); // still starting
    QVERIFY(process.waitForStarted(StartMs));
    QVERIFY(process.isRunning());
    const qint64 child = process.processId();
    const qint64 grandchild = grandchildOf(process);
    QVERIFY(grandchild > 0);

    QVERIFY(process.pause());
    QVERIFY(process.isPaused());
    QTRY_COMPARE(stateOf(child), 'T');
    QTRY_COMPARE(stateOf(grandchild), 'T');
    QVERIFY(!process.pause());

    // A second start neither replaces the child nor forgets that it is paused.
    process.start();
    QCOMPARE(process.processId(), child);
    QVERIFY(process.isPaused());

    QVERIFY(process.resume());
    QVERIFY(!process.isPaused());
    QTRY_VERIFY(stateOf(child) != 'T');
    QTRY_VERIFY(stateOf(grandchild) != 'T');
    QVERIFY(!process.resume());

    QCOMPARE(pauses.count(), 1);
    QCOMPARE(resumes.count(), 1);
    QCOMPARE(points.count(), 3);
    killFamily(process, grandchild);
}

// A child that has ended while no event was handled still counts as running: the pause must not pass for one, and
// what it left in its group goes on.
void TestConsoleProcess::pauseRefusesAChildThatHasEndedUnseen()
{
    OxConsoleProcess process;
    QSignalSpy pauses(&process, &OxConsoleProcess::paused);
    startChild(process, QStringLiteral("family"));
    QVERIFY(process.waitForStarted(StartMs));
    const qint64 child = process.processId();
    const qint64 grandchild = grandchildOf(process);
    QVERIFY(grandchild > 0);

    ::kill(pid_t(child), SIGKILL);
    QVERIFY(Test::waitUntilEndedUnhandled(child, StartMs));
    QVERIFY(process.isRunning());

    QVERIFY(!process.pause());
    QVERIFY(!process.isPaused());
    QCOMPARE(pauses.count(), 0);
    QTRY_VERIFY(stateOf(grandchild) != 'T');
    killFamily(process, grandchild);
}

void TestConsoleProcess::stopAsksOnceWithQ()
{
    OxConsoleProcess process;
    QSignalSpy resumes(&process, &OxConsoleProcess::resumed);
    QSignalSpy lines(&process, &OxConsoleProcess::outLineAvailable);
    startChild(process, QStringLiteral("echo-input"));
    QVERIFY(process.waitForStarted(StartMs));
    QVERIFY(process.pause());

    // A paused child is let go on first, or it could not read the request.
    process.stop();
    QCOMPARE(resumes.count(), 1);
    QVERIFY(process.waitForFinished(StartMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);

    // With line mode off the output stays for the owner to read.
    QCOMPARE(process.readAllStandardOutput(), QByteArray("q"));
    QCOMPARE(lines.count(), 0);
}

void TestConsoleProcess::stopKillsTheGroupThatIgnoresIt()
{
    OxConsoleProcess process;
    QSignalSpy finishes(&process, &QProcess::finished);
    startChild(process, QStringLiteral("family"));
    QVERIFY(process.waitForStarted(StartMs));
    const qint64 grandchild = grandchildOf(process);
    QVERIFY(grandchild > 0);

    QElapsedTimer clock;
    clock.start();
    process.stop();
    // Asking again does not put off the kill.
    constexpr int RepeatAfterMs = 1500;
    QTest::qWait(RepeatAfterMs);
    process.stop();
    QVERIFY(finishes.wait(OxConsoleProcess::QuitGraceMs + StartMs));
    const QByteArray elapsed = QByteArray::number(clock.elapsed());
    QVERIFY2(clock.elapsed() >= OxConsoleProcess::QuitGraceMs - 50, elapsed);
    QVERIFY2(clock.elapsed() < OxConsoleProcess::QuitGraceMs + RepeatAfterMs - 500, elapsed);
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QTRY_VERIFY(isGone(grandchild));
    killFamily(process, grandchild);
}

void TestConsoleProcess::deletingKillsTheGroupSilently()
{
    auto *process = new OxConsoleProcess;
    startChild(*process, QStringLiteral("family"));
    QVERIFY(process->waitForStarted(StartMs));
    const qint64 child = process->processId();
    const qint64 grandchild = grandchildOf(*process);
    QVERIFY(grandchild > 0);

    // An owner that deletes its wrapper may be half destroyed itself: nothing may call back into it.
    QObject owner;
    int reports = 0;
    const auto report = [&reports] { ++reports; };
    connect(process, &QProcess::finished, &owner, report);
    connect(process, &QProcess::stateChanged, &owner, report);
    connect(process, &QProcess::errorOccurred, &owner, report);
    delete process;

    QCOMPARE(reports, 0);
    QTRY_VERIFY(isGone(child));
    QTRY_VERIFY(isGone(grandchild));
}

void TestConsoleProcess::aNewRunStartsClean()
{
    OxConsoleProcess process;
    startChild(process, QStringLiteral("idle"));
    QVERIFY(process.waitForStarted(StartMs));
    process.stop();
    QVERIFY(process.pause());
    process.kill();
    QVERIFY(process.waitForFinished(StartMs));
    QVERIFY(process.isPaused()); // the mark belongs to the run that ended

    startChild(process, QStringLiteral("idle"));
    QVERIFY(!process.isPaused());
    QVERIFY(process.waitForStarted(StartMs));

    // The first run's delayed kill must not reach this one.
    QTest::qWait(OxConsoleProcess::QuitGraceMs + 500);
    QVERIFY(process.isRunning());
    killFamily(process);
}

void TestConsoleProcess::priorityReachesTheGroup()
{
    OxConsoleProcess process;
    startChild(process, QStringLiteral("family"));
    QVERIFY(process.waitForStarted(StartMs));
    const qint64 child = process.processId();
    const qint64 grandchild = grandchildOf(process);
    QVERIFY(grandchild > 0);
    const int ownNice = ::getpriority(PRIO_PROCESS, 0);

    QVERIFY(process.setPriority(10));
    QCOMPARE(niceOf(child), 10);
    QCOMPARE(niceOf(grandchild), 10);
    QVERIFY(process.setPriority(19));
    QCOMPARE(niceOf(grandchild), 19);

    // Going back needs privilege: a refusal leaves the level as it was.
    const bool privileged = ::geteuid() == 0;
    QCOMPARE(process.setPriority(0), privileged);
    QCOMPARE(niceOf(grandchild), privileged ? 0 : 19);
    QCOMPARE(::getpriority(PRIO_PROCESS, 0), ownNice);
    killFamily(process, grandchild);
}

void TestConsoleProcess::childDiesWithUs()
{
    QProcess launcher;
    launcher.start(childProgram(), {QStringLiteral("launch"), childProgram(), QStringLiteral("idle")});
    QVERIFY(launcher.waitForStarted(StartMs));
    QVERIFY(launcher.waitForReadyRead(StartMs));
    const qint64 child = launcher.readLine().trimmed().toLongLong();
    QVERIFY(child > 0);
    QVERIFY(!isGone(child));

    launcher.kill();
    QVERIFY(launcher.waitForFinished(StartMs));
    QTRY_VERIFY(isGone(child));
}

// Drives the protected splitter with chunks of its own choosing.
class LineSplitter : public OxConsoleProcess
{
public:
    using OxConsoleProcess::genericRead;
};

QList<QByteArray> linesOf(const QSignalSpy &spy)
{
    QList<QByteArray> lines;
    for (const QList<QVariant> &signal : spy)
        lines << signal[0].toByteArray();
    return lines;
}

void TestConsoleProcess::lineModeSplitsEachChannel()
{
    LineSplitter splitter;
    QSignalSpy out(&splitter, &OxConsoleProcess::outLineAvailable);
    QSignalSpy err(&splitter, &OxConsoleProcess::errLineAvailable);

    // Every carriage return and line feed ends a line; each channel keeps its own unfinished rest.
    splitter.genericRead("ab", QProcess::StandardOutput);
    splitter.genericRead("frame=1\rframe=2\rpart", QProcess::StandardError);
    splitter.genericRead("c\r\nd\n", QProcess::StandardOutput);
    QCOMPARE(linesOf(out), (QList<QByteArray>{"abc", "", "d"}));
    QCOMPARE(linesOf(err), (QList<QByteArray>{"frame=1", "frame=2"}));

    QCOMPARE(OxConsoleProcess::canReadLine("ab\ncd\r", 0), 2);
    QCOMPARE(OxConsoleProcess::canReadLine("ab\ncd\r", 3), 5);
    QCOMPARE(OxConsoleProcess::canReadLine("ab\ncd\r", 6), -1);
}

OXM_TEST_MAIN(TestConsoleProcess)
#include "tst_consoleprocess.moc"
