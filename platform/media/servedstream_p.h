#pragma once

#include "media/frameserver.h"
#include "media/servedstream.h"

#include <atomic>

// The stream writer apart from the frame server, so that what it writes is tested against a source of known
// pictures and sound.
namespace Media {

// What the writer pulls from: the frame server's reading side.
class ServedSource
{
public:
    virtual ~ServedSource() = default;
    virtual const OutputFormat &format() const = 0;
    virtual bool hasVideo() const = 0;
    virtual bool hasAudio() const = 0;
    virtual bool readVideo(VideoFrame &frame) = 0;
    virtual bool readAudio(AudioBlock &block, int maxSamples) = 0;
    virtual bool seek(double seconds) = 0;
    virtual ServerError error() const = 0;
};

// serveNut over any source; pictures must be yuv420p and sound s16.
bool serveNutFrom(ServedSource &source, int descriptor, const ServedRange &range, const std::atomic_bool &stop,
                  ServerError *error);

} // namespace Media
