#pragma once

// What every measurement program shares: the best of several rounds, the machine's load beside each figure, the
// resident memory of this process, the long source, and the rows of the summary that run-bench gathers from all
// programs.

#include "support/mediamaker.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace Bench {

// The first field of /proc/loadavg: the run queue over the last minute. A figure taken on a loaded machine says
// less, so every figure is printed with it.
inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll().split(' ').value(0));
}

// The resident set of this process, in kilobytes.
inline qint64 residentKilobytes()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// The shortest of the given number of measurements, each in milliseconds.
inline qint64 fastest(int rounds, const std::function<qint64()> &measure)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int round = 0; round < rounds; ++round)
        best = std::min(best, measure());
    return best;
}

// The source of the long conversions: 30 s of a busy 1280x720 picture and a mono tone.
inline Test::ClipRecipe longClipRecipe()
{
    Test::ClipRecipe recipe;
    recipe.seconds = 30;
    recipe.size = {1280, 720};
    recipe.pattern = "testsrc2";
    recipe.pixelFormat = "yuv420p";
    recipe.audio = {{440}};
    recipe.channels = 1;
    recipe.sampleRate = 48000;
    return recipe;
}

inline qint64 timed(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.elapsed();
}

// One row of the summary: a line that starts with "RESULT" and holds the work, the figure, the goal, whether it
// held and the load average, separated by tabs. run-bench prints these rows as one table at the end.
inline void report(const QString &work, const QString &figure, const QString &goal, bool held)
{
    std::printf("RESULT\t%s\t%s\t%s\t%s\t%s\n", qPrintable(work), qPrintable(figure), qPrintable(goal),
                held ? "held" : "NOT HELD", qPrintable(loadAverage()));
    std::fflush(stdout);
}

} // namespace Bench
