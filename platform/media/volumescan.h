#pragma once

#include "media/location.h"

#include <QString>

#include <functional>

namespace Media {

// The volume scale of the DVD reader options, shared by the volume scan and the engine: UnchangedVolume keeps the
// level and a volume V multiplies every sample by V / UnchangedVolume.
inline constexpr double UnchangedVolume = 3.0;
inline constexpr double MaximumVolume = 100.0;

double volumeGain(double volume);
// The volume that brings a level (of full scale 1) to full scale, at most MaximumVolume.
double volumeForLevel(double level);

struct VolumeScanOptions
{
    qint64 startMs = 0;
    int angle = 1;
    int audioTrack = 0; // from 0 among the title's audio tracks
};

// How loud a title's sound is, as far as the scan has come. The volumes are on the scale above and measure the
// sound as it is on the disc.
struct VolumeLevel
{
    qint64 timeMs = 0;                      // from the beginning of the title
    qint64 frames = 0;                      // video frames passed since the start of the scan
    double optimal = MaximumVolume;         // brings the peak to full scale
    double belowOnePercent = MaximumVolume; // lets only 1 % of the samples reach full scale
};

// Decodes the sound of a disc title or track from the given time to its end and reports the level as it goes, from
// the calling thread. False, with the reason in error, when the sound cannot be read; progress has then been given
// for what could be read.
bool scanVolume(const Location &location, const VolumeScanOptions &options,
                const std::function<void(const VolumeLevel &)> &progress, QString *error);

} // namespace Media
