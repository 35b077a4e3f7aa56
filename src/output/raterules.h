#pragma once

#include <QSize>
#include <QString>

#include <optional>

// The arithmetic of a task's rates and output size, by value.
namespace OutputRate {

// The rate a frame-rate reading stands for: below one frame a second (an unreadable text gives 0) it is 29.97.
double usableFrameRate(double framesPerSecond);

// An audio bit-rate text in bits per second: "128k" and "128K" (every such letter removed, a decimal number
// truncated after multiplying), 0 when the number is unreadable; nothing for a text without either suffix.
std::optional<int> audioBitrateOfText(const QString &text);
// A video bit-rate text in bits per second: only "1200k" with lower-case "k" and a whole number, 0 when the number
// is unreadable; nothing otherwise.
std::optional<qint64> videoBitrateOfText(const QString &text);

// A profile's bit-rate text: whole kilobits with a "k".
QString kilobitText(qint64 bitsPerSecond);

// The source's video rate, taken from its overall rate when that exceeds the stream's by more than 200 kb/s.
qint64 sourceVideoRate(qint64 streamRate, qint64 overallRate);
// The rate a source of that size gets for a flash output (capped, at least 96 kb/s, the cap for an unknown rate)
// or for any other output (at least 200 kb/s or what its size asks).
qint64 fittedVideoRate(qint64 rate, QSize sourceSize, bool flashOutput);
// The rate scaled from the source's picture area to the wanted one.
qint64 scaledVideoRate(qint64 rate, QSize sourceSize, QSize wantedSize);

// The bit rate of sound of 16-bit samples: an upper bound for a lossless coder, which states none.
qint64 sampleBitrate(qint64 sampleRate, qint64 channels);

// Bytes of an output of that bit rate and length in milliseconds.
qint64 estimatedBytes(qint64 bitsPerSecond, qint64 lengthMs);
// Bytes of a picture sequence: one picture every "a/b" seconds over the length, three bytes a pixel, shrunk by
// what the picture codec compresses. 0 when the rate text is no fraction.
qint64 pictureSequenceBytes(QSize pictureSize, qint64 lengthMs, const QString &rateText, const QString &pictureCodec);

} // namespace OutputRate
