#pragma once

#include "enc/encjob.h"
#include "enc/encplan.h"
#include "enc/encsource.h"

#include <QString>

#include <memory>
#include <optional>

// What the engine reads through FFmpeg's and the disc libraries: probes of files, disc titles and tracks, scripts and
// the feeds of their data. It lies in a library of its own, which enc loads the first time a task needs it. FFmpeg
// loads those libraries again for itself; a plain file whose index is current needs none of it, and its conversion
// starts without enc paying for them too.
namespace Enc {

// Writes one input's data, on a thread of its own, into a pipe that FFmpeg reads.
class FeedThread
{
public:
    virtual ~FeedThread() = default;

    // The descriptor that FFmpeg inherits and reads.
    virtual int readEnd() const = 0;
    // Once FFmpeg has started: lets go of the read end and starts writing.
    virtual void handOver() = 0;
    // Waits for the thread after FFmpeg has ended; the reason why the data could not be given whole, or empty.
    virtual QString finish() = 0;
};

// The feed of a disc title or track, which starts at a point of entry of the data.
class DiscFeedThread : public FeedThread
{
public:
    // Where the data really begins, in seconds from the start of the title or track.
    virtual double startSeconds() const = 0;
    // The time stamp in seconds that the data gives that moment, when the data says.
    virtual std::optional<double> startStamp() const = 0;
};

class MediaReader
{
public:
    virtual ~MediaReader() = default;

    // Reads what the plan needs of one input of the job, as readSource does, probing a file.
    virtual std::optional<SourceFacts> readSource(const Input &input, const Job &job, const QString &indexFolder,
                                                  QString *error) const = 0;
    // Opens the feed of a disc title or track; null, with the reason in error, when it cannot be read.
    virtual std::unique_ptr<DiscFeedThread> openDisc(const Feed &feed, QString *error) const = 0;
    // Opens the feed of a script's timeline; null, with the reason in error, when it cannot be served.
    virtual std::unique_ptr<FeedThread> openScript(const Feed &feed, const QString &indexFolder,
                                                   QString *error) const = 0;
};

// The reader, its library loaded on the first call; null, with the reason in error, when it cannot be loaded.
const MediaReader *mediaReader(QString *error);

} // namespace Enc

// The library's one entry, which mediaReader looks up by this name.
extern "C" const Enc::MediaReader *oxmEncMediaReader();
