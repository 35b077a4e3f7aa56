#pragma once

#include "media/location.h"

#include <QString>

#include <memory>
#include <optional>

namespace Media {

// The data of one disc title or track from a given time on, as a byte stream that FFmpeg can demultiplex.
// Where a source's data lies, for the engine's inputs and the frame server's sources alike: its location text, in
// which a DVD folder, IFO file, image or drive named without a title takes the title given apart (the reader
// option "pgc"), which also wins over a title that the text names; a DVD named without any plays its first title.
Location resolveLocation(const QString &text, const QString &title = {});

class DiscReader
{
public:
    struct Options
    {
        qint64 startMs = 0; // from the beginning of the title or track
        int angle = 1;
    };

    // Reads a DVD title, a Blu-ray title or a CD track. Null, with the reason in error, when it cannot be read.
    static std::unique_ptr<DiscReader> open(const Location &location, const Options &options, QString *error);
    virtual ~DiscReader() = default;

    // FFmpeg's name of the demultiplexer for this data.
    virtual QString format() const = 0;
    virtual qint64 durationMs() const = 0;
    // Where the data really begins: the last point of entry at or before the start that was asked for.
    virtual qint64 startMs() const = 0;
    // The presentation time stamp, in 90 kHz ticks, that the data gives the moment startMs(); none where the data
    // carries no time stamps, or where they say nothing certain about it. Streams of the data may begin before it.
    virtual std::optional<qint64> startTicks() const { return std::nullopt; }

    // The number of bytes read: 0 at the end, -1 on failure. Time stamps run on across cell and clip borders.
    virtual qint64 read(char *data, qint64 maxSize) = 0;
    virtual QString errorString() const = 0;
};

} // namespace Media
