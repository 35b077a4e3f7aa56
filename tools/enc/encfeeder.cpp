/*
 * Pumps the data of a disc title or track from a Media::DiscReader into a pipe, chunk by chunk, on
 * a thread of its own. open() prepares the reader and both pipe ends, handOver() starts the
 * thread, and finish() stops and joins it. When its loop ends, the thread closes the write end.
 * m_error is written on the thread and read after wait(), so it needs no lock; m_stop is atomic
 * because it is set from outside while the loop runs.
 */
#include "enc/encfeeder.h"

#include "media/packtimes.h"

#include <QByteArray>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Enc {

namespace {

constexpr qint64 chunkBytes = 256 * 1024;

} // namespace

std::unique_ptr<Feeder> Feeder::open(const Feed &feed, QString *error)
{
    Media::DiscReader::Options options;
    // A negative start counts as 0, and the rest is rounded to whole milliseconds: 12.3456 s
    // becomes 12346.
    options.startMs = qint64(std::llround(std::max(0.0, feed.start) * 1000.0));
    options.angle = feed.angle;
    QString reason;
    auto reader = Media::DiscReader::open(feed.location, options, &reason);
    if (!reader) {
        *error = QStringLiteral("cannot read %1: %2").arg(feed.location.toString(), reason);
        return nullptr;
    }
    int ends[2] = {-1, -1};
    // Close-on-exec keeps the write end out of child processes; a child holding a copy of it would
    // never see the end of its input.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        *error = QStringLiteral("cannot make a pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    return std::unique_ptr<Feeder>(new Feeder(std::move(reader), feed.location.toString(), ends[0], ends[1]));
}

Feeder::Feeder(std::unique_ptr<Media::DiscReader> reader, QString name, int readEnd, int writeEnd)
    : m_reader(std::move(reader)), m_name(std::move(name)), m_readEnd(readEnd), m_writeEnd(writeEnd)
{}

Feeder::~Feeder()
{
    m_stop = true;
    releaseReadEnd(); // a write still waiting for FFmpeg then fails at once
    wait();
    // Still open only when run() was never executed, since run() closes it and sets it to -1.
    if (m_writeEnd >= 0)
        ::close(m_writeEnd);
}

void Feeder::handOver()
{
    // Must come before start(): while this process holds a read end, a write after FFmpeg has gone
    // would fill the pipe and block instead of failing.
    releaseReadEnd();
    start();
}

void Feeder::releaseReadEnd()
{
    if (m_readEnd >= 0)
        ::close(m_readEnd);
    m_readEnd = -1;
}

double Feeder::startSeconds() const
{
    return m_reader->startMs() / 1000.0;
}

std::optional<double> Feeder::startStamp() const
{
    const std::optional<qint64> ticks = m_reader->startTicks();
    return ticks ? std::optional(double(*ticks) / (1000.0 * Media::PackTimes::TicksPerMs)) : std::nullopt;
}

QString Feeder::finish()
{
    m_stop = true;
    wait();
    return m_error;
}

void Feeder::run()
{
    QByteArray buffer(chunkBytes, Qt::Uninitialized);
    while (!m_stop) {
        const qint64 count = m_reader->read(buffer.data(), buffer.size());
        if (count < 0) {
            m_error = QStringLiteral("cannot read %1: %2").arg(m_name, m_reader->errorString());
            break;
        }
        if (count == 0 || !writeAll(buffer.constData(), count))
            break;
    }
    // FFmpeg sees the end of its input.
    ::close(m_writeEnd);
    m_writeEnd = -1;
}

// False when FFmpeg has stopped reading, which is no failure: it may have all it asked for.
bool Feeder::writeAll(const char *data, qint64 size)
{
    // A pipe may take just part of a chunk, so the rest is offered again from where the last write
    // ended.
    while (size > 0 && !m_stop) {
        const ssize_t written = ::write(m_writeEnd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return size == 0;
}

} // namespace Enc
