/*
 * Gets a timeline's sound steps ready: speed steps of the whole output move onto the segments, and
 * normalize steps receive the peak they lack. A peak is found by playing a reduced copy of the
 * timeline that holds just the steps ahead of the normalize step. Segments are measured before the
 * timeline's own steps, whose input already contains the segments' sound.
 */
#include "media/frameserver.h"
#include "media/segmentchain_p.h"

#include <cmath>

namespace Media {
namespace {

// The loudest sample of the timeline's sound, of full scale 1, played through a server of its own.
std::optional<double> loudestOf(Timeline timeline, const ChainFormat &format, const QString &indexFolder,
                                QString *error)
{
    timeline.format = {};
    timeline.format.audioOnly = true;
    timeline.format.sampleRate = format.sampleRate;
    timeline.format.channels = format.channels;
    timeline.picture.clear();
    FrameServer::Options options;
    options.video = false;
    options.samples = SampleFormat::Float; // unclipped, whatever the steps before have made of it
    options.indexFolder = indexFolder;
    ServerError failed;
    const auto server = FrameServer::open(timeline, options, &failed);
    if (!server) {
        *error = failed.message;
        return std::nullopt;
    }
    double loudest = 0.0;
    AudioBlock block;
    while (server->readAudio(block, 4096)) {
        const auto *values = reinterpret_cast<const float *>(block.data.constData());
        for (qsizetype at = 0; at < qsizetype(block.samples) * block.channels; ++at)
            loudest = std::max(loudest, double(std::fabs(values[at])));
    }
    // The read loop ends alike at the end of the sound and on a failure, so the error decides
    // whether the peak counts.
    if (!server->error().isEmpty()) {
        *error = server->error().message;
        return std::nullopt;
    }
    return loudest;
}

// The place of the first normalize step whose peak is not known yet; -1 when there is none.
qsizetype unmeasured(const QList<SoundStep> &steps)
{
    for (qsizetype at = 0; at < steps.size(); ++at) {
        if (const auto *level = std::get_if<Normalize>(&steps.at(at)); level && !level->peak)
            return at;
    }
    return -1;
}

} // namespace

// The speeds land behind each segment's own steps and so run ahead of what stays in the timeline's
// list. Returns the moved steps; when there are none, the timeline is unchanged.
QList<SoundStep> spreadOutputSpeed(Timeline &timeline)
{
    QList<SoundStep> speeds;
    for (const SoundStep &step : std::as_const(timeline.sound)) {
        if (std::holds_alternative<Speed>(step))
            speeds << step;
    }
    const double speed = speedOf(speeds);
    if (speeds.isEmpty())
        return speeds;
    timeline.sound.removeIf([](const SoundStep &step) { return std::holds_alternative<Speed>(step); });
    for (Segment &segment : timeline.segments)
        segment.sound << speeds;
    // Overlaps shrink with the segments: at speed 2 a length of 1.0 becomes 0.5.
    for (Transition &transition : timeline.transitions)
        transition.length /= speed;
    return speeds;
}

// On failure, failed gets the segment's index, or -1 for the timeline's own steps, and peaks
// already found stay stored. Both pointers must be valid.
bool measurePeaks(Timeline &timeline, const ChainFormat &format, const QString &indexFolder, QString *error,
                  int *failed)
{
    for (qsizetype at = 0; at < timeline.segments.size(); ++at) {
        Segment &segment = timeline.segments[at];
        // Each stored peak moves the search on, so a second normalize step is measured with the
        // first one applied.
        for (qsizetype step = unmeasured(segment.sound); step >= 0; step = unmeasured(segment.sound)) {
            Timeline alone;
            alone.segments = {segment};
            alone.segments[0].sound = segment.sound.first(step);
            const auto peak = loudestOf(alone, format, indexFolder, error);
            if (!peak) {
                *failed = int(at);
                return false;
            }
            std::get<Normalize>(segment.sound[step]).peak = *peak;
        }
    }
    for (qsizetype step = unmeasured(timeline.sound); step >= 0; step = unmeasured(timeline.sound)) {
        Timeline before = timeline;
        before.sound = timeline.sound.first(step);
        const auto peak = loudestOf(before, format, indexFolder, error);
        if (!peak) {
            *failed = -1;
            return false;
        }
        std::get<Normalize>(timeline.sound[step]).peak = *peak;
    }
    return true;
}

} // namespace Media
