#pragma once

#include <QByteArray>

namespace Media {

// The RIFF header of interleaved sound of a known length: integer samples, or floating point ones.
struct WavFormat
{
    int channels = 2;
    int sampleRate = 44100;
    int bitsPerSample = 16;
    bool floatingPoint = false;
};
QByteArray wavHeader(const WavFormat &format, qint64 dataBytes);

} // namespace Media
