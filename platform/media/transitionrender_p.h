#pragma once

// Inside the frame server only: this header sees FFmpeg's types.

#include "media/avhandles.h"
#include "media/timeline.h"

#include <QString>

#include <memory>

namespace Media {

// Makes the pictures of one transition. Made when a transition starts (or a seek lands inside it) and dropped when
// it ends, so that its filter graph lives only as long as the overlap. The pictures it is given have the output's
// size and pixel format, as the segments' own chains leave them.
class TransitionRenderer
{
public:
    // Null, with the reason, when the transition cannot be drawn (a family or direction without a drawing).
    static std::unique_ptr<TransitionRenderer> make(const Transition &transition, int width, int height,
                                                    AVPixelFormat format, QString *error);
    virtual ~TransitionRenderer() = default;

    // The picture at progress 0 (all of the last picture) to 1 (all of the next). Any progress may come at any
    // time, so that a seek into the overlap draws the right picture at once. Null on a failure.
    virtual Av::Frame render(const AVFrame *last, const AVFrame *next, double progress) = 0;
};

// Mixes the sound of an overlap: the last segment's sound fading out while the next one's fades in. A transition
// without overlap needs none: each segment fades its own end (Filters::fadeAudio). Samples are in the output's
// format.
class SoundTransition
{
public:
    static std::unique_ptr<SoundTransition> make(const Transition &transition, int sampleRate, int channels,
                                                 AVSampleFormat format, QString *error);
    virtual ~SoundTransition() = default;

    // The block of the overlap that starts at the sample offset from the overlap's start. Null on a failure.
    virtual Av::Frame mix(const AVFrame *last, const AVFrame *next, qint64 offset) = 0;
};

} // namespace Media
