#include "media/sourceindex.h"

#include "media/avhandles.h"
#include "media/recordkeys.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>

namespace Media::SourceIndex {

namespace {

// Containers whose header gives no length of its own: FFmpeg guesses it from time stamps or the bit rate, and
// program streams restart their clocks.
constexpr std::array countedFormats{QLatin1StringView("mpeg"), QLatin1StringView("mpegts"),
                                    QLatin1StringView("mpegvideo"), QLatin1StringView("vob")};

// A jump of the time stamps by more than this starts a new run of a stream (a clock restart or a gap).
constexpr qint64 ClockJumpMs = 5000;
// A file whose last packet ends this much before the header's length was cut short.
constexpr qint64 CutShortMs = 1000;
// How far before the header's end the last packets are looked for.
constexpr qint64 TailMs = 10000;

qint64 msOf(int64_t value, AVRational timeBase)
{
    return av_rescale_q(value, timeBase, AVRational{1, 1000});
}

// The times of one stream, counted as runs of steady time stamps so that a restarted clock adds up.
struct StreamRuns
{
    qint64 total = 0;
    qint64 runStart = -1;
    qint64 runEnd = -1;
    qint64 lastEnd = -1; // on the stream's own clock, kept when a run closes

    void add(qint64 start, qint64 end)
    {
        lastEnd = std::max(lastEnd, end);
        if (runStart < 0 || start + ClockJumpMs < runEnd || start > runEnd + ClockJumpMs) {
            close();
            runStart = start;
        }
        runEnd = std::max(runEnd, end);
    }
    void close()
    {
        if (runStart >= 0)
            total += runEnd - runStart;
        runStart = runEnd = -1;
    }
};

// Asks a build to end before it has read the whole source; null for none.
using Stop = const std::atomic_bool *;

bool stopped(Stop stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// Reads every packet from where the context stands, or until asked to stop; per stream, the runs of its time stamps.
std::map<int, StreamRuns> readRuns(AVFormatContext *context, Stop stop)
{
    std::map<int, StreamRuns> runs;
    const Av::Packet packet(av_packet_alloc());
    while (packet && !stopped(stop) && av_read_frame(context, packet.get()) >= 0) {
        const int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (stamp != AV_NOPTS_VALUE) {
            const AVRational base = context->streams[packet->stream_index]->time_base;
            const qint64 start = msOf(stamp, base);
            runs[packet->stream_index].add(start, start + msOf(std::max<int64_t>(packet->duration, 0), base));
        }
        av_packet_unref(packet.get());
    }
    for (auto &[stream, run] : runs)
        run.close();
    return runs;
}

// The length of the longest stream, read through the whole file.
std::optional<qint64> countedLength(const QString &path, Stop stop)
{
    const Av::Format context = Av::openLocal(path, nullptr, nullptr);
    if (!context || avformat_find_stream_info(context.get(), nullptr) < 0)
        return std::nullopt;
    qint64 longest = 0;
    for (const auto &[stream, run] : readRuns(context.get(), stop))
        longest = std::max(longest, run.total);
    return longest > 0 ? std::optional(longest) : std::nullopt;
}

// Where the last packet of the file ends, from its first time stamp on; none when the end cannot be reached.
std::optional<qint64> tailEnd(const QString &path, qint64 headerMs, Stop stop)
{
    const Av::Format context = Av::openLocal(path, nullptr, nullptr);
    if (!context || avformat_find_stream_info(context.get(), nullptr) < 0)
        return std::nullopt;
    const qint64 firstMs = context->start_time != AV_NOPTS_VALUE ? msOf(context->start_time, AV_TIME_BASE_Q) : 0;
    const int64_t target = av_rescale(firstMs + std::max<qint64>(0, headerMs - TailMs), AV_TIME_BASE, 1000);
    if (av_seek_frame(context.get(), -1, target, AVSEEK_FLAG_BACKWARD) < 0)
        return std::nullopt;
    qint64 end = -1;
    for (const auto &[stream, run] : readRuns(context.get(), stop))
        end = std::max(end, run.lastEnd);
    if (end < 0)
        return std::nullopt;
    return end - firstMs;
}

bool lengthIsCounted(const Record &record)
{
    const QString format = record.props.value(Key::Format).toString();
    return !record.props.contains(Key::Duration) || record.props.value(Key::DurationEstimated).toBool()
           || std::ranges::any_of(countedFormats,
                                  [&format](QLatin1StringView name) { return format.split(u',').contains(name); });
}

// The exact length of the probed source where its header's is not: counted where the header only guesses, cut to
// the last packet where the file ends early.
std::optional<qint64> exactLength(const Record &record, const QString &path, Stop stop)
{
    if (lengthIsCounted(record))
        return countedLength(path, stop);
    const qint64 header = lengthMs(record);
    const std::optional<qint64> end = tailEnd(path, header, stop);
    if (end && *end + CutShortMs < header)
        return end;
    return std::nullopt;
}

} // namespace

bool build(const QString &folder, const QString &sourcePath, QString *error, const std::atomic_bool *stop)
{
    if (indexFile(folder, sourcePath).isEmpty()) {
        if (error)
            *error = folder.isEmpty() ? QStringLiteral("no index folder") : QStringLiteral("no such file");
        return false;
    }
    // Its size and time of change before it is read: a source changed meanwhile has no index of what was read.
    QFileInfo source(sourcePath);
    source.stat();
    const std::optional<Record> record = probeFile(sourcePath, error);
    if (!record)
        return false;
    const std::optional<qint64> exact = exactLength(*record, sourcePath, stop);
    if (stopped(stop)) {
        if (error)
            *error = QStringLiteral("stopped before the source was read through");
        return false;
    }
    return write(folder, source, *record, exact, error);
}

} // namespace Media::SourceIndex
