// The whole program at work: oxmconvert --run on one long conversion, and on 200 short files with --jobs 8, against
// FFmpeg given the very arguments that our engine gave it (read from a first run through a recording stand-in),
// alone for the long one and under xargs -P8 for the short ones. The two take turns, and each figure comes with the
// processor time spent, which tells our own cost apart from the machine's load.

#include "benchreport.h"

#include "support/mediamaker.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <limits>

namespace {

constexpr int LongRounds = 2;
constexpr int LongSeconds = 180;
constexpr int ShortRounds = 3;
constexpr int ShortFiles = 200;
constexpr int ShortJobs = 8;
constexpr double GoalLong = 1.05;
constexpr double GoalShort = 1.25;
constexpr int TimeoutMs = 900'000;

// A stand-in for ffmpeg, first on the search path, that writes its arguments (each ended by a NUL) to a file of its
// own and hands over to the real program.
QString writeRecorder(const QString &folder, const QString &ffmpeg, const QString &calls)
{
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "printf '%s\\0' \"$@\" > \"%1/call.$(date +%s%N).$$\"\n"
                                          "exec \"%2\" \"$@\"\n")
                               .arg(calls, ffmpeg);
    const QString path = Test::writeFile(folder + QStringLiteral("/ffmpeg"), script.toUtf8());
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

// The recorded calls that wrote into the output folder, oldest first.
QList<QStringList> recordedCalls(const QString &calls, const QString &outputFolder)
{
    QList<QStringList> found;
    for (const QFileInfo &file : QDir(calls).entryInfoList(QDir::Files, QDir::Name)) {
        QStringList arguments = QString::fromUtf8(Test::readFile(file.filePath())).split(QChar(0));
        arguments.removeLast();
        if (arguments.join(u' ').contains(outputFolder))
            found.append(arguments);
    }
    return found;
}

// The wall time of a run, and the processor time that it and its children took: the first grows with the machine's
// load, the second hardly.
struct Cost
{
    qint64 wallMs = std::numeric_limits<qint64>::max();
    qint64 cpuMs = std::numeric_limits<qint64>::max();
    void keepBest(const Cost &other)
    {
        wallMs = std::min(wallMs, other.wallMs);
        cpuMs = std::min(cpuMs, other.cpuMs);
    }
};

qint64 childrenCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &time) { return qint64(time.tv_sec) * 1000 + time.tv_usec / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

Cost run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    const qint64 cpuBefore = childrenCpuMs();
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(TimeoutMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s %s failed", qPrintable(program), qPrintable(arguments.join(u' ')));
    return {clock.elapsed(), childrenCpuMs() - cpuBefore};
}

// The figure of a row of the summary: both wall times, their ratio and both processor times.
QString comparedFigure(const Cost &ours, const Cost &direct, const QString &directName)
{
    return QStringLiteral("%1 ms, %2 %3 ms, ratio %4 (processor %5 ms against %6 ms)")
        .arg(ours.wallMs)
        .arg(directName)
        .arg(direct.wallMs)
        .arg(double(ours.wallMs) / double(direct.wallMs), 0, 'f', 3)
        .arg(ours.cpuMs)
        .arg(direct.cpuMs);
}

void emptyFolder(const QString &folder)
{
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files))
        dir.remove(name);
}

class BatchBench
{
public:
    BatchBench() : m_oxmconvert(QCoreApplication::applicationDirPath() + QStringLiteral("/oxmconvert"))
    {
        m_ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (m_ffmpeg.isEmpty())
            qFatal("ffmpeg is not installed");
        m_calls = Test::makeFolder();
        const QString recorderFolder = Test::makeFolder();
        writeRecorder(recorderFolder, m_ffmpeg, m_calls);
        m_recording = QProcessEnvironment::systemEnvironment();
        m_recording.insert(QStringLiteral("PATH"), recorderFolder + u':' + m_recording.value(QStringLiteral("PATH")));
    }

    // oxmconvert --run over the sources, recorded through the stand-in; answers FFmpeg's calls.
    QList<QStringList> record(const QStringList &sources, int jobs, const QString &output)
    {
        run(m_oxmconvert, arguments(sources, jobs, output), m_recording);
        const QList<QStringList> calls = recordedCalls(m_calls, output);
        if (calls.size() != sources.size())
            qFatal("The engine ran ffmpeg %lld times for %lld sources", qlonglong(calls.size()),
                   qlonglong(sources.size()));
        return calls;
    }

    // Our run and the direct one take turns, so that both meet the same changes in the machine's load.
    std::pair<Cost, Cost> compare(const QStringList &sources, int jobs, int rounds, const QString &output,
                                  const std::function<Cost()> &direct)
    {
        Cost ours;
        Cost theirs;
        for (int round = 0; round < rounds; ++round) {
            emptyFolder(output);
            ours.keepBest(run(m_oxmconvert, arguments(sources, jobs, output)));
            emptyFolder(output);
            theirs.keepBest(direct());
        }
        return {ours, theirs};
    }

    const QString &ffmpeg() const { return m_ffmpeg; }

private:
    static QStringList arguments(const QStringList &sources, int jobs, const QString &output)
    {
        return QStringList{"--run", "--profile", "mp4", "--jobs", QString::number(jobs), "--output", output} + sources;
    }

    const QString m_oxmconvert;
    QString m_ffmpeg;
    QString m_calls;
    QProcessEnvironment m_recording;
};

void longConversion(BatchBench &bench)
{
    // Long and large enough for 20 s of the engine's work even on many cores; made quickly.
    Test::ClipRecipe recipe = Bench::longClipRecipe();
    recipe.seconds = LongSeconds;
    recipe.size = {1920, 1080};
    recipe.extraArgs = {"-preset", "ultrafast"};
    const QString source = Test::makeClip(Test::makeFolder() + QStringLiteral("/long.mkv"), recipe);
    const QString output = Test::makeFolder();

    const QList<QStringList> calls = bench.record({source}, 1, output);
    const auto [ours, direct] =
        bench.compare({source}, 1, LongRounds, output, [&] { return run(bench.ffmpeg(), calls.first()); });
    const double ratio = double(ours.wallMs) / double(direct.wallMs);
    std::printf("one conversion, %d s of 1920x1080, best of %d: oxmconvert --run %lld ms, ffmpeg %lld ms, ratio %.3f; "
                "processor time %lld ms against %lld ms; load %s\n",
                LongSeconds, LongRounds, ours.wallMs, direct.wallMs, ratio, ours.cpuMs, direct.cpuMs,
                qPrintable(Bench::loadAverage()));
    std::printf("  ffmpeg %s\n", qPrintable(calls.first().join(u' ')));
    Bench::report(QStringLiteral("one conversion through oxmconvert --run"),
                  comparedFigure(ours, direct, QStringLiteral("ffmpeg")),
                  QStringLiteral("ratio <= 1.05, >= 20 s of work"), ratio <= GoalLong && direct.wallMs >= 20'000);
}

void shortFiles(BatchBench &bench)
{
    Test::ClipRecipe recipe;
    recipe.seconds = 2;
    recipe.size = {320, 240};
    const QString folder = Test::makeFolder();
    const QString first = Test::makeClip(folder + QStringLiteral("/short 000.mp4"), recipe);
    QStringList sources{first};
    for (int at = 1; at < ShortFiles; ++at) {
        sources.append(QStringLiteral("%1/short %2.mp4").arg(folder).arg(at, 3, 10, QLatin1Char('0')));
        if (::link(QFile::encodeName(first).constData(), QFile::encodeName(sources.constLast()).constData()) != 0)
            qFatal("Cannot link %s", qPrintable(sources.constLast()));
    }
    const QString output = Test::makeFolder();

    const QList<QStringList> calls = bench.record(sources, ShortJobs, output);
    // xargs hands each call its own arguments: every call has as many.
    const qsizetype perCall = calls.first().size();
    QByteArray list;
    for (const QStringList &call : std::as_const(calls)) {
        if (call.size() != perCall)
            qFatal("The engine's calls differ in length");
        for (const QString &argument : call)
            list += argument.toUtf8() + '\0';
    }
    const QString listFile = Test::writeFile(Test::makeFolder() + QStringLiteral("/calls"), list);
    const QStringList xargs{"-c", QStringLiteral("xargs -0 -P%1 -n%2 \"$0\" < \"$1\"").arg(ShortJobs).arg(perCall),
                            bench.ffmpeg(), listFile};
    const auto [ours, direct] =
        bench.compare(sources, ShortJobs, ShortRounds, output, [&] { return run(QStringLiteral("/bin/sh"), xargs); });
    const double ratio = double(ours.wallMs) / double(direct.wallMs);
    std::printf("%d files of 2 s at 320x240, --jobs %d, best of %d: oxmconvert --run %lld ms, xargs -P%d ffmpeg "
                "%lld ms, ratio %.3f; processor time %lld ms against %lld ms; load %s\n",
                ShortFiles, ShortJobs, ShortRounds, ours.wallMs, ShortJobs, direct.wallMs, ratio, ours.cpuMs,
                direct.cpuMs, qPrintable(Bench::loadAverage()));
    std::printf("  ffmpeg %s\n", qPrintable(calls.first().join(u' ')));
    Bench::report(QStringLiteral("200 short files, --jobs 8"),
                  comparedFigure(ours, direct, QStringLiteral("xargs -P8 ffmpeg")), QStringLiteral("ratio <= 1.25"),
                  ratio <= GoalShort);
}

} // namespace

int main(int argc, char *argv[])
{
    const Test::Sandbox sandbox;
    const QCoreApplication application(argc, argv);
    BatchBench bench;
    const QString which = application.arguments().value(1);
    if (which.isEmpty() || which == QLatin1String("long"))
        longConversion(bench);
    if (which.isEmpty() || which == QLatin1String("short"))
        shortFiles(bench);
    return 0;
}
