#pragma once

#include "media/frameserver.h"

#include <QString>

#include <atomic>

// Writes what a frame server gives into a pipe as one NUT stream: raw yuv420p pictures and s16le sound, each with
// its time stamps, interleaved by time. FFmpeg reads it as "-f nut -i pipe:N", so a consumer needs one pipe, and
// sound and picture keep step by their stamps rather than by the order of writes.
namespace Media {

struct ServedRange
{
    // Seconds on the timeline. Both streams' stamps count from 0 at the first picture at or after it, and the sound
    // before that picture is left out, so that they keep step; sound alone counts from the time itself.
    double start = 0.0;
    double length = 0.0; // seconds from there; 0 or more than is left: to the timeline's end, which is no failure
};

// Serves the range into the descriptor, which it does not close. Returns when the range is written, when the
// reader has gone (a broken pipe, then no failure: the reader had enough), when stop becomes true, or on a failure,
// which error then names. The server must have been opened with PixelFormat::Yuv420p and SampleFormat::S16.
bool serveNut(FrameServer &server, int descriptor, const ServedRange &range, const std::atomic_bool &stop,
              ServerError *error);

} // namespace Media
