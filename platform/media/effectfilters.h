#pragma once

#include "media/timeline.h"

#include <QRect>
#include <QString>
#include <QStringList>

// The one definition of each picture and sound effect as libavfilter filter text. The engine's video hooks and the
// frame server both take their filters from here, so a task looks the same whichever way it is converted.
//
// Each function gives a filter chain ("a=1,b=2") for one input and one output, or an empty text when the step
// changes nothing. Sizes are those of the picture the step is given.
namespace Media::Filters {

// ---- Picture

QString crop(const Crop &step, int width, int height, double displayRatio);
// The stored pixels that the crop keeps, on even bounds; the whole picture when it keeps everything.
QRect cropArea(const Crop &step, int width, int height, double displayRatio);
// Quarter turns by transposing; other angles fit the turned picture into the same frame on black.
QString turn(const Turn &step, int width, int height);
// Turns clockwise by any angle and fits the turned picture, whole and undistorted, into the same frame on black.
QString rotate(double degrees, int width, int height);
QString mirror(const Mirror &step);
QString colour(const Colour &step);
// Null text for an id that is none of `SpecialEffect`.
QString special(const Special &step);
// Lays the picture that enters the graph at the label over the frame, scaled to it. The text joins a chain like
// any other step ("crop=...," + watermark + ",format=..."): its first filter takes the picture and its last gives it.
QString watermark(const QString &label, int width, int height);
// The subtitles filter with its style, for a picture of that size. A file path is escaped for filter syntax here,
// and nowhere else.
QString subtitle(const BurntSubtitle &step, const QString &sourcePath, int width, int height);

// Fits a picture of the given size and display ratio into the output frame by the zoom mode: crop, scale, pad and
// square pixels; outputAspect 0 means square output pixels.
QString fit(Zoom zoom, int width, int height, double displayRatio, int outWidth, int outHeight, double outputAspect);

// ---- Sound

QString fadeAudio(const FadeAudio &step, double length);
// Empty while the step's peak is not known, or for silence.
QString normalize(const Normalize &step);
QString bandpass(const Bandpass &step);
QString chorus(const Chorus &step);
QString flanger(const Flanger &step);
QString echo(const Echo &step);
QString speed(const Speed &step);
// Any sound step.
QString sound(const SoundStep &step, double length);

// Sound brought to the output's format.
QString soundFormat(int sampleRate, int channels);

} // namespace Media::Filters
