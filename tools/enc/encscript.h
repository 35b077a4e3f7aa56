#pragma once

#include "enc/encjob.h"
#include "enc/encmedia.h"
#include "enc/encsource.h"

#include "media/frameserver.h"
#include "media/servedstream.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

// Frame-serving scripts as the engine's input.
//
// - An input is a script by its suffix alone (".avs", any case), whatever "-f" or DVD reader options stand before
//   it: a task read through a script keeps its decoder's "-f asf" and its disc options, and they mean nothing then.
// - The script is interpreted and its timeline opened by the frame server before the plan is made; a malformed
//   script or a missing source fails the run with the script's line or the source's file named (ServerError::text,
//   ScriptError::text), before FFmpeg starts.
// - Its facts are those of the server's output: one picture stream (index 0) unless the output is sound only, one
//   sound stream (index 1, or 0 alone) unless it has no sound, the output size, rate and length.
// - FFmpeg reads it through one pipe as "-f nut -i pipe:N" (Media::serveNut), fed by a ScriptFeeder thread, as disc
//   titles are fed by Feeder. The job's "-aspect" is given to the timeline (OutputFormat::displayAspect), so that
//   the server fits pictures for it; with zoom 3 and no "-aspect" the output takes the first source's aspect.
// - "-ss" before the script counts on the script's timeline: the feeder starts serving both streams at the first
//   picture at or after it, so that they keep step. "-t" limits the served range; it may be missing or longer than
//   what is left, and a script that ends before it is complete, not a truncated source: the plan's expected length
//   is the shorter of the two.
// - A generated script carries the whole picture: its list has no "-s", "-zoom" or "-map". A stereoscopic run keeps
//   its picture options ("-s", crops, pads, "-aspect"), which apply to the script's output as to any input.
namespace Enc {

// The timeline of a script input, its display aspect taken from the job.
std::optional<Media::Timeline> readTimeline(const Input &input, const Job &job, QString *error);

// How the engine opens a script's frame server: pictures and sound as the pipe carries them, and the lengths of
// sources played to their end from their indexes in indexFolder, when it holds them, before probing.
Media::FrameServer::Options serverOptions(const QString &indexFolder);

// The facts of a script input, for the plan; feedFormat is "nut".
std::optional<SourceFacts> scriptFacts(const Media::FrameServer &server);

// Serves one script input into a pipe on a thread of its own.
class ScriptFeeder final : public QThread, public FeedThread
{
public:
    // Null, with the reason in error, when the script cannot be read or its timeline not opened.
    static std::unique_ptr<ScriptFeeder> open(const Media::Timeline &timeline, const Media::ServedRange &range,
                                              const QString &indexFolder, QString *error);
    ~ScriptFeeder() override;

    int readEnd() const override { return m_readEnd; }
    void handOver() override;
    QString finish() override;

protected:
    void run() override;

private:
    void releaseReadEnd();
    ScriptFeeder(std::unique_ptr<Media::FrameServer> server, const Media::ServedRange &range, int readEnd,
                 int writeEnd);

    std::unique_ptr<Media::FrameServer> m_server;
    Media::ServedRange m_range;
    int m_readEnd = -1;
    int m_writeEnd = -1;
    std::atomic_bool m_stop = false;
    Media::ServerError m_error;
};

} // namespace Enc
