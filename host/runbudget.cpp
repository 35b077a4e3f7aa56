#include "runbudget.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <initializer_list>

namespace RunBudget {

namespace {

// Measured on a 1080p conversion with ffmpeg's libx264 at "veryfast": 494 MB with 7 encoding threads and 830 MB with
// its own choice on 15 cores, so a base and a share per core (the encoder takes one and a half threads per core),
// rounded up. Fifteen such runs at once peaked at 12.4 GB together. A 2160p run took 2.66 GB on 15 cores, less than
// four times as much: scaling by the pixels errs on the safe side.
constexpr qint64 RunBaseBytes = 384LL << 20;
constexpr qint64 RunPerCoreBytes = 32LL << 20;
// What a run keeps whatever the size of its pictures. On 15 cores 320x240 peaked at 99 MiB, 640x480 at 166 MiB and
// 1280x720 at 409 MiB, each below this plus their pixels' share of the rest of the 1080p figure.
constexpr qint64 RunProgramBytes = 128LL << 20;
// FFmpeg's decoders take at most this many threads by their own choice and warn about any more asked for: each one
// holds frames of its own, and on a machine of many cores more of them only cost memory.
constexpr int MaxDecodeThreads = 16;
// Version 1 of the control groups writes "no limit" as the largest page-aligned number below 2^63.
constexpr qint64 UnlimitedGroupBytes = 1LL << 62;

// The kernel's estimate for the whole machine.
qint64 kernelAvailableBytes()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        bool isNumber = false;
        const qint64 kilobytes = line.mid(13).trimmed().split(' ').value(0).toLongLong(&isNumber);
        return isNumber ? kilobytes * 1024 : -1;
    }
    return -1;
}

} // namespace

qint64 runMemoryBytes(int cores, qint64 picturePixels)
{
    const qint64 measured = RunBaseBytes + RunPerCoreBytes * std::max(1, cores);
    if (picturePixels <= 0)
        return measured;
    const double share = double(picturePixels) / double(MeasuredPicturePixels);
    if (share >= 1.0)
        return qint64(double(measured) * share);
    // Below 1080p the frames shrink with the pixels; the program and its libraries do not.
    return RunProgramBytes + qint64(double(measured - RunProgramBytes) * share);
}

int defaultJobs(int cores, qint64 availableBytes, qint64 largestPicturePixels)
{
    const int byCores = std::max(1, cores);
    if (availableBytes < 0)
        return byCores;
    const qint64 byMemory = (availableBytes - HostReserveBytes) / runMemoryBytes(byCores, largestPicturePixels);
    return int(std::clamp<qint64>(byMemory, 1, byCores));
}

int decodeBudget(int cores)
{
    return 2 * std::clamp(cores, 1, MaxDecodeThreads);
}

qint64 groupAvailableBytes(const QString &folder)
{
    // Version 2 names first, then version 1's; a limit of "max", or version 1's near 2^63, bounds nothing.
    const auto number = [&](std::initializer_list<const char *> names) -> qint64 {
        for (const char *name : names) {
            QFile file(folder + u'/' + QLatin1String(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            bool isNumber = false;
            const qint64 value = file.readAll().trimmed().toLongLong(&isNumber);
            return isNumber ? value : -1;
        }
        return -1;
    };
    const qint64 limit = number({"memory.max", "memory.limit_in_bytes"});
    const qint64 usage = number({"memory.current", "memory.usage_in_bytes"});
    if (limit < 0 || usage < 0 || limit >= UnlimitedGroupBytes)
        return -1;
    qint64 droppable = 0;
    QFile stat(folder + QStringLiteral("/memory.stat"));
    if (stat.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : stat.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 2 && (fields.at(0) == "inactive_file" || fields.at(0) == "total_inactive_file"))
                droppable = std::max(droppable, fields.at(1).toLongLong());
        }
    }
    return std::max<qint64>(0, limit - usage + std::min(droppable, usage));
}

qint64 availableMemoryBytes()
{
    qint64 available = kernelAvailableBytes();
    const auto bound = [&](qint64 groupAvailable) {
        if (groupAvailable >= 0)
            available = available < 0 ? groupAvailable : std::min(available, groupAvailable);
    };
    QFile groups(QStringLiteral("/proc/self/cgroup"));
    if (!groups.open(QIODevice::ReadOnly))
        return available;
    // Lines read "id:controllers:path"; version 2's has no controllers. Every group up the path has its own limit;
    // inside a container the path may lie above the folders it can see, which are then its own.
    for (const QByteArray &line : groups.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() != 3)
            continue;
        QString root;
        if (fields.at(1).isEmpty())
            root = QFile::exists(QStringLiteral("/sys/fs/cgroup/cgroup.controllers"))
                       ? QStringLiteral("/sys/fs/cgroup")
                       : QStringLiteral("/sys/fs/cgroup/unified");
        else if (fields.at(1).split(',').contains("memory"))
            root = QStringLiteral("/sys/fs/cgroup/memory");
        else
            continue;
        QString path = QString::fromUtf8(fields.at(2));
        for (;;) {
            bound(groupAvailableBytes(root + path));
            if (path.isEmpty() || path == u'/')
                break;
            path.truncate(std::max<qsizetype>(0, path.lastIndexOf(u'/')));
        }
    }
    return available;
}

} // namespace RunBudget
