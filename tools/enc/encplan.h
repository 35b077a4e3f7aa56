#pragma once

#include "enc/encjob.h"
#include "enc/encsource.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Turns a job into the FFmpeg runs that carry it out.
namespace Enc {

// What the plan needs to know of the machine and the sources.
struct Facts
{
    QList<SourceFacts> parts;  // of each part of input 0, in order
    QString temporaryFolder;   // private to this run, for intermediate files
    bool renderDevice = false; // a device for the VA-API encoder exists
    QString indexFolder;       // where the index service keeps its sources' indexes; empty for none
};

// A disc title or track whose data the runner reads and feeds to FFmpeg through a pipe, or a script's timeline,
// which it serves as a NUT stream.
struct Feed
{
    Media::Location location;
    double start = 0.0; // seconds from the start of the title or track, or on the script's timeline
    int angle = 1;
    int argument = -1; // where the input's "pipe:" name stands in the step's arguments
    // The step may count its time from the time stamps of the data, which then start the output exactly at the
    // moment asked for.
    bool timesByStamps = false;
    std::optional<Media::Timeline> script;
    double length = 0.0; // of the script served, in seconds; 0 to its end
};

// An input of a step with time stamps of its own, which count from its own start.
struct OwnClock
{
    int argument = -1;   // where its "-i" stands in the step's arguments
    double origin = 0.0; // the second of the source that its time 0 stands for
};

// One run of FFmpeg.
struct Step
{
    enum class Role { Part, Pass, Main, Unturn };
    Role role = Role::Main;
    QStringList arguments;  // without the program
    QString output;         // the file it writes; empty for a first pass
    double seconds = 0.0;   // the length it is expected to write, 0 when unknown
    double share = 1.0;     // of the whole run's progress
    QList<Feed> feeds;      // the source's first, then a second reading of it for a burnt-in subtitle
    // The other inputs. Where the step times by the data's stamps, each is moved to the place of its origin on them.
    QList<OwnClock> ownClocks;
    double frameRate = 0.0; // > 0: the progress counts the pictures written at this rate, not FFmpeg's time
};

struct Plan
{
    QList<Step> steps;                           // one after another
    QList<std::pair<QString, QByteArray>> files; // written before the first step
    QStringList removeAfterSuccess;              // a second pass's statistics
    double seconds = 0.0;                        // the output's expected length, 0 when unknown
    qint64 splitBytes = 0;                       // > 0: the main step runs once for each part of this size
    bool split = false;                          // parts are named base-00.ext, base-01.ext ...
    // A hook turned the picture of a source with a rotation mark, which FFmpeg copies into every output it
    // writes: each output is copied once more without it.
    bool clearsRotation = false;
};

// Null, with one line for the user in error, when the job cannot be done.
std::optional<Plan> plan(const Job &job, const Facts &facts, QString *error);

// The main step for part index of a split output, starting at start seconds of the output and, when length is
// above 0, no longer than that.
Step splitStep(const Job &job, const Facts &facts, const Plan &plan, int index, double start, double length = 0.0);

// The copy of a written output without its rotation mark, into temporary, which then replaces it.
Step unturnedStep(const Job &job, const QString &output, const QString &temporary);
// Where that copy is made: beside the output, so that it replaces it in one rename.
QString unturnedName(const QString &output);

// The name of part index of a split output: base-00.ext, base-01.ext ...
QString splitPartName(const QString &output, int index);

// FFmpeg's encoder for one of our codec names.
QString encoderName(const QString &codec);

} // namespace Enc
