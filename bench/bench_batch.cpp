// The whole program at work, as a user meets it: oxmconvert --run on one long conversion with its default options, and
// on 200 short files with its defaults and with --jobs 8, against the plain ffmpeg command a user would type for the
// same work, leaving the thread counts to FFmpeg: alone for the long one, and under xargs for the short ones, as many
// at once as the machine has processors or as --jobs says. The two take turns; a row gives the round of the median
// ratio, with the processor time spent, which tells our own cost apart from the machine's load.

#include "benchreport.h"

#include "support/mediamaker.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int LongRounds = 7;
constexpr int LongSeconds = 240;
constexpr int ShortRounds = 5;
constexpr int ShortFiles = 200;
constexpr int ShortJobs = 8;
// Leaves out --jobs: the host chooses.
constexpr int DefaultJobs = 0;
constexpr double GoalLong = 1.05;
constexpr double GoalShort = 1.25;
constexpr int TimeoutMs = 900'000;
static_assert(LongRounds % 2 == 1 && ShortRounds % 2 == 1, "a median round needs an odd count of rounds");
// What the stand-in below exits with, which the engine's report of the failure names.
constexpr int RecorderExitCode = 97;

// A stand-in for ffmpeg, first on the search path, that writes its arguments (each ended by a NUL) to a file of its
// own and fails: the run it serves only tells what the engine is told for each source, and ends at once.
QString writeRecorder(const QString &folder, const QString &calls)
{
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "printf '%s\\0' \"$@\" > \"%1/call.$(date +%s%N).$$\"\n"
                                          "exit %2\n")
                               .arg(calls)
                               .arg(RecorderExitCode);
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
    qint64 wallMs = 0;
    qint64 cpuMs = 0;
};

// One round: our run and the direct one, back to back, so that both meet the same state of the machine.
struct Round
{
    Cost ours;
    Cost direct;
    double ratio() const { return double(ours.wallMs) / double(direct.wallMs); }
};

qint64 childrenCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &time) { return qint64(time.tv_sec) * 1000 + time.tv_usec / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

Cost run(const QString &program, const QStringList &arguments)
{
    QProcess process;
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

// The round of the median ratio: on a shared machine single runs of either side stray by a tenth, and the best of
// each side can come from different moments; the median of the paired ratios strays least.
Round medianRound(QList<Round> rounds)
{
    std::sort(rounds.begin(), rounds.end(), [](const Round &a, const Round &b) { return a.ratio() < b.ratio(); });
    return rounds.at(rounds.size() / 2);
}

void printRounds(const QList<Round> &rounds)
{
    for (const Round &round : rounds)
        std::printf("  round: ours %lld ms (processor %lld ms), direct %lld ms (processor %lld ms), ratio %.3f\n",
                    round.ours.wallMs, round.ours.cpuMs, round.direct.wallMs, round.direct.cpuMs, round.ratio());
}

// The figure of a row of the summary: both wall times of the median round, their ratio and both processor times, and
// the spread of the ratios over all rounds.
QString comparedFigure(const Round &median, const QList<Round> &rounds, const QString &directName)
{
    const auto [lowest, highest] = std::minmax_element(
        rounds.cbegin(), rounds.cend(), [](const Round &a, const Round &b) { return a.ratio() < b.ratio(); });
    return QStringLiteral("%1 ms, %2 %3 ms, ratio %4 (processor %5 ms against %6 ms; rounds %7 to %8)")
        .arg(median.ours.wallMs)
        .arg(directName)
        .arg(median.direct.wallMs)
        .arg(median.ratio(), 0, 'f', 3)
        .arg(median.ours.cpuMs)
        .arg(median.direct.cpuMs)
        .arg(lowest->ratio(), 0, 'f', 3)
        .arg(highest->ratio(), 0, 'f', 3);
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
        writeRecorder(recorderFolder, m_calls);
        m_recording = QProcessEnvironment::systemEnvironment();
        m_recording.insert(QStringLiteral("PATH"), recorderFolder + u':' + m_recording.value(QStringLiteral("PATH")));
    }

    // What oxmconvert --run tells FFmpeg for the sources, through the stand-in: one call for each, as the first
    // stage's failure ends its task. The run leaves the sources' indexes behind, which every round then finds.
    QList<QStringList> record(const QStringList &sources, int jobs, const QString &output)
    {
        QProcess process;
        process.setProcessEnvironment(m_recording);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(m_oxmconvert, arguments(sources, jobs, output));
        const bool ended = process.waitForFinished(TimeoutMs) && process.exitStatus() == QProcess::NormalExit;
        const QString report = QString::fromUtf8(process.readAllStandardError());
        // Only the stand-in's failure tells the engine's call; any other ends the bench with its reason.
        const QString standIn = QStringLiteral("exit code %1").arg(RecorderExitCode);
        if (!ended || process.exitCode() == 0 || report.count(standIn) != sources.size())
            qFatal("The recording run did not end at the stand-in:\n%s", qPrintable(report));
        const QList<QStringList> calls = recordedCalls(m_calls, output);
        if (calls.size() != sources.size())
            qFatal("The engine ran ffmpeg %lld times for %lld sources", qlonglong(calls.size()),
                   qlonglong(sources.size()));
        return calls;
    }

    // Our run and the direct one take turns, each going first in every other round, so that neither always meets
    // the other's output still being written back.
    QList<Round> compare(const QStringList &sources, int jobs, int rounds, const QString &output,
                         const std::function<Cost()> &direct)
    {
        QList<Round> done;
        for (int at = 0; at < rounds; ++at) {
            Round round;
            const auto runOurs = [&] {
                emptyFolder(output);
                round.ours = run(m_oxmconvert, arguments(sources, jobs, output));
            };
            const auto runDirect = [&] {
                emptyFolder(output);
                round.direct = direct();
            };
            if (at % 2 == 0) {
                runOurs();
                runDirect();
            } else {
                runDirect();
                runOurs();
            }
            done.append(round);
        }
        return done;
    }

    const QString &ffmpeg() const { return m_ffmpeg; }

private:
    static QStringList arguments(const QStringList &sources, int jobs, const QString &output)
    {
        QStringList arguments{"--run", "--profile", "mp4", "--output", output};
        if (jobs != DefaultJobs)
            arguments << "--jobs" << QString::number(jobs);
        return arguments + sources;
    }

    const QString m_oxmconvert;
    QString m_ffmpeg;
    QString m_calls;
    QProcessEnvironment m_recording;
};

// The rate the engine was told for the video, which the plain command takes as well.
QString videoRate(const QStringList &call)
{
    for (const QString &name : {QStringLiteral("-b:v"), QStringLiteral("-b")}) {
        if (const qsizetype at = call.indexOf(name); at >= 0 && at + 1 < call.size())
            return call.at(at + 1);
    }
    qFatal("The engine's call names no video rate");
}

// What a user would type for the same work, leaving the thread counts to FFmpeg.
QStringList plainCall(const QString &source, const QString &outputFolder, const QString &rate)
{
    const QString target = outputFolder + u'/' + QFileInfo(source).completeBaseName() + QStringLiteral(".mp4");
    return {"-nostdin", "-v",   "error", "-i",   source, "-c:v", "libx264", "-preset",
            "veryfast", "-b:v", rate,    "-c:a", "aac",  "-y",   target};
}

int processors()
{
    return std::max(1, QThread::idealThreadCount());
}

void longConversion(BatchBench &bench)
{
    // Long and large enough for 20 s of the engine's work even on many cores; made quickly. Stereo sound, as a film
    // has: the profile's two channels would otherwise make the engine encode twice the sound the plain command does.
    Test::ClipRecipe recipe = Bench::longClipRecipe();
    recipe.seconds = LongSeconds;
    recipe.size = {1920, 1080};
    recipe.channels = 2;
    recipe.extraArgs = {"-preset", "ultrafast"};
    const QString source = Test::makeClip(Test::makeFolder() + QStringLiteral("/long.mkv"), recipe);
    const QString output = Test::makeFolder();

    // What the engine is told for this very film: the rate it chooses follows the source, and the plain command
    // takes the same.
    const QStringList call = bench.record({source}, DefaultJobs, Test::makeFolder()).first();
    const QStringList plain = plainCall(source, output, videoRate(call));
    const QList<Round> rounds =
        bench.compare({source}, DefaultJobs, LongRounds, output, [&] { return run(bench.ffmpeg(), plain); });
    const Round median = medianRound(rounds);
    std::printf("one conversion, %d s of 1920x1080, default options, median of %d rounds: oxmconvert --run %lld ms, "
                "ffmpeg %lld ms, ratio %.3f; processor time %lld ms against %lld ms; load %s\n",
                LongSeconds, LongRounds, median.ours.wallMs, median.direct.wallMs, median.ratio(), median.ours.cpuMs,
                median.direct.cpuMs, qPrintable(Bench::loadAverage()));
    printRounds(rounds);
    std::printf("  the engine ran: ffmpeg %s\n  the user's:     ffmpeg %s\n", qPrintable(call.join(u' ')),
                qPrintable(plain.join(u' ')));
    Bench::report(QStringLiteral("one conversion through oxmconvert --run, default options"),
                  comparedFigure(median, rounds, QStringLiteral("ffmpeg")),
                  QStringLiteral("ratio <= 1.05, >= 20 s of work"),
                  median.ratio() <= GoalLong && median.direct.wallMs >= 20'000);
}

// The short sources: one clip, linked under as many names. Its picture is 4:2:0, as a camera's or a phone's: from the
// test pattern's RGB the encoder would choose 4:4:4, which the plain command keeps and the profile converts.
QStringList makeShortFiles()
{
    Test::ClipRecipe recipe;
    recipe.seconds = 2;
    recipe.size = {320, 240};
    recipe.pixelFormat = "yuv420p";
    const QString folder = Test::makeFolder();
    const QString first = Test::makeClip(folder + QStringLiteral("/short 000.mp4"), recipe);
    QStringList sources{first};
    for (int at = 1; at < ShortFiles; ++at) {
        sources.append(QStringLiteral("%1/short %2.mp4").arg(folder).arg(at, 3, 10, QLatin1Char('0')));
        if (::link(QFile::encodeName(first).constData(), QFile::encodeName(sources.constLast()).constData()) != 0)
            qFatal("Cannot link %s", qPrintable(sources.constLast()));
    }
    return sources;
}

// The short files through oxmconvert --run, with --jobs or its default (0), against the plain command for each file
// under xargs, as many at once as --jobs says or as the machine has processors.
void shortFiles(BatchBench &bench, const QStringList &sources, int jobs)
{
    const QString output = Test::makeFolder();
    const QStringList call = bench.record({sources.first()}, jobs, Test::makeFolder()).first();
    const QString rate = videoRate(call);
    // xargs hands each call its own arguments: every call has as many.
    QByteArray list;
    qsizetype perCall = 0;
    for (const QString &source : sources) {
        const QStringList plain = plainCall(source, output, rate);
        perCall = plain.size();
        for (const QString &argument : plain)
            list += argument.toUtf8() + '\0';
    }
    const int parallel = jobs > 0 ? jobs : processors();
    const QString listFile = Test::writeFile(Test::makeFolder() + QStringLiteral("/calls"), list);
    const QStringList xargs{"-c", QStringLiteral("xargs -0 -P%1 -n%2 \"$0\" < \"$1\"").arg(parallel).arg(perCall),
                            bench.ffmpeg(), listFile};
    const QList<Round> rounds =
        bench.compare(sources, jobs, ShortRounds, output, [&] { return run(QStringLiteral("/bin/sh"), xargs); });
    const Round median = medianRound(rounds);
    const QString options = jobs > 0 ? QStringLiteral("--jobs %1").arg(jobs) : QStringLiteral("default options");
    std::printf("%lld files of 2 s at 320x240, %s, median of %d rounds: oxmconvert --run %lld ms, xargs -P%d ffmpeg "
                "%lld ms, ratio %.3f; processor time %lld ms against %lld ms; load %s\n",
                qlonglong(sources.size()), qPrintable(options), ShortRounds, median.ours.wallMs, parallel,
                median.direct.wallMs, median.ratio(), median.ours.cpuMs, median.direct.cpuMs,
                qPrintable(Bench::loadAverage()));
    printRounds(rounds);
    std::printf("  the engine ran: ffmpeg %s\n", qPrintable(call.join(u' ')));
    const QString xargsName =
        QStringLiteral("xargs -P%1 ffmpeg").arg(jobs > 0 ? QString::number(jobs) : QStringLiteral("$(nproc)"));
    Bench::report(QStringLiteral("%1 short files, %2").arg(sources.size()).arg(options),
                  comparedFigure(median, rounds, xargsName), QStringLiteral("ratio <= 1.25"),
                  median.ratio() <= GoalShort);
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
    if (which.isEmpty() || which == QLatin1String("short")) {
        const QStringList sources = makeShortFiles();
        shortFiles(bench, sources, DefaultJobs);
        shortFiles(bench, sources, ShortJobs);
    }
    return 0;
}
