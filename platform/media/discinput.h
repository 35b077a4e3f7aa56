#pragma once

// Demultiplexing what a disc reader gives. Include only from this folder.

#include "media/avhandles.h"
#include "media/discreader.h"

namespace Media::Av {

// A demultiplexer over a disc reader's byte stream; it owns the reader and FFmpeg's I/O context.
class DiscInput
{
public:
    // Null, with the reason in error, when the reader's data cannot be demultiplexed.
    static std::unique_ptr<DiscInput> open(std::unique_ptr<DiscReader> reader, QString *error);
    ~DiscInput();
    DiscInput(const DiscInput &) = delete;
    DiscInput &operator=(const DiscInput &) = delete;

    AVFormatContext *context() const { return m_format.get(); }
    const DiscReader &reader() const { return *m_reader; }

private:
    DiscInput() = default;
    static int readPacket(void *opaque, uint8_t *data, int size);

    std::unique_ptr<DiscReader> m_reader;
    AVIOContext *m_io = nullptr;
    Format m_format; // closed before the I/O context that it reads
};

} // namespace Media::Av
