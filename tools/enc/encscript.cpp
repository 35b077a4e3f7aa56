/*
 * Turns a script into a timeline, draws the plan's facts from an opened frame server, and serves
 * its pictures and sound as NUT into a pipe on a separate thread. A feeder starts out holding both
 * ends of the pipe: handOver gives up the read end and starts the thread, finish stops it and
 * reports its error, and the destructor clears up whatever is left. While the thread runs, the
 * stop flag is what both sides share; the error is read after wait().
 */
#include "enc/encscript.h"

#include "enc/encoptions.h"

#include "scripts/scriptinterpreter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Enc {

namespace {

// A picture of 1280x720 is 1.4 MB: a pipe that holds one lets the feeder run a frame ahead of FFmpeg's reading.
constexpr int pipeBytes = 2 * 1024 * 1024;

// Reads errno as it stands, so nothing that may set it can come between the failed call and this
// one.
QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

std::optional<Media::Timeline> readTimeline(const Input &input, const Job &job, QString *error)
{
    Script::ScriptError failure;
    auto timeline = Script::loadScript(input.location, &failure);
    if (!timeline) {
        if (error)
            *error = failure.text();
        return std::nullopt;
    }
    // An origin that the loader has set is kept.
    if (timeline->origin.isEmpty())
        timeline->origin = input.location;
    timeline->format.displayAspect = ratioValue(job.option(Opt::Aspect));
    return timeline;
}

Media::FrameServer::Options serverOptions(const QString &indexFolder)
{
    Media::FrameServer::Options options;
    options.indexFolder = indexFolder;
    return options;
}

std::optional<SourceFacts> scriptFacts(const Media::FrameServer &server)
{
    const Media::OutputFormat &format = server.format();
    SourceFacts facts;
    facts.duration = server.duration();
    facts.feedFormat = QStringLiteral("nut");
    if (server.hasVideo()) {
        facts.width = format.width;
        facts.height = format.height;
        facts.frameRate = format.frameRate;
        facts.displayAspect = format.displayAspect;
        // The index is the size of the list before the append: 0 here, and for the sound below 1
        // after a picture or 0 without one.
        facts.streams.append(Stream{int(facts.streams.size()), Stream::Type::Video});
    }
    if (server.hasAudio()) {
        facts.sampleRate = format.sampleRate;
        facts.streams.append(Stream{int(facts.streams.size()), Stream::Type::Audio, {}, format.channels});
    }
    if (facts.streams.isEmpty())
        return std::nullopt;
    return facts;
}

std::unique_ptr<ScriptFeeder> ScriptFeeder::open(const Media::Timeline &timeline, const Media::ServedRange &range,
                                                 const QString &indexFolder, QString *error)
{
    Media::ServerError failure;
    auto server = Media::FrameServer::open(timeline, serverOptions(indexFolder), &failure);
    if (!server) {
        if (error)
            *error = failure.text();
        return nullptr;
    }
    int ends[2] = {-1, -1};
    // Close-on-exec keeps a child from inheriting the write end by accident: while any process
    // holds it open, the reader never sees the end of its input.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        if (error)
            *error = QStringLiteral("cannot make a pipe: %1").arg(errnoText());
        return nullptr;
    }
    ::fcntl(ends[1], F_SETPIPE_SZ, pipeBytes); // the system's limit may be lower, which only costs speed
    return std::unique_ptr<ScriptFeeder>(new ScriptFeeder(std::move(server), range, ends[0], ends[1]));
}

ScriptFeeder::ScriptFeeder(std::unique_ptr<Media::FrameServer> server, const Media::ServedRange &range, int readEnd,
                           int writeEnd)
    : m_server(std::move(server)), m_range(range), m_readEnd(readEnd), m_writeEnd(writeEnd)
{}

ScriptFeeder::~ScriptFeeder()
{
    m_stop = true;
    releaseReadEnd(); // a write still waiting for FFmpeg then fails at once
    wait();
    // Closed only after the wait, as run() may still be writing to it. When run() has been
    // through, this is -1 already.
    if (m_writeEnd >= 0)
        ::close(m_writeEnd);
}

// Our read end is closed before the thread starts, so that FFmpeg's is the one left: once FFmpeg
// ends, a blocked write fails instead of waiting for ever. FFmpeg must hold its own copy by then.
void ScriptFeeder::handOver()
{
    releaseReadEnd();
    start();
}

// May be called twice: the -1 keeps the destructor from closing a number that the system has since
// given to another file.
void ScriptFeeder::releaseReadEnd()
{
    if (m_readEnd >= 0)
        ::close(m_readEnd);
    m_readEnd = -1;
}

QString ScriptFeeder::finish()
{
    m_stop = true; // FFmpeg has ended: what is still unserved is not wanted
    wait();
    return m_error.isEmpty() ? QString() : m_error.text();
}

void ScriptFeeder::run()
{
    Media::serveNut(*m_server, m_writeEnd, m_range, m_stop, &m_error);
    // FFmpeg sees the end of its input.
    ::close(m_writeEnd);
    m_writeEnd = -1;
}

} // namespace Enc
