#include "runbudget.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>

namespace RunBudget {

namespace {

// Measured on a 1080p conversion with ffmpeg's libx264 at "veryfast": 494 MB with 7 encoding threads and 830 MB with
// its own choice on 15 cores, so a base and a share per core (the encoder takes one and a half threads per core),
// rounded up. Fifteen such runs at once peaked at 12.4 GB together. A 2160p run took 2.66 GB on 15 cores, less than
// four times as much: scaling by the pixels errs on the safe side.
constexpr qint64 RunBaseBytes = 384LL << 20;
constexpr qint64 RunPerCoreBytes = 32LL << 20;
// FFmpeg's decoders take at most this many threads by their own choice and warn about any more asked for: each one
// holds frames of its own, and on a machine of many cores more of them only cost memory.
constexpr int MaxDecodeThreads = 16;

} // namespace

qint64 runMemoryBytes(int cores, qint64 picturePixels)
{
    const qint64 measured = RunBaseBytes + RunPerCoreBytes * std::max(1, cores);
    if (picturePixels <= MeasuredPicturePixels)
        return measured;
    return qint64(double(measured) * double(picturePixels) / double(MeasuredPicturePixels));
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

qint64 availableMemoryBytes()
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

} // namespace RunBudget
