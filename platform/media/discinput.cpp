/*
 * Feeds FFmpeg's demultiplexer from a DiscReader through a custom I/O context. DiscInput::open
 * allocates the buffer, wraps it in the I/O context and opens the format over it; FFmpeg then
 * calls readPacket, which finds the reader through the opaque pointer. The destructor takes this
 * chain down from the format to the I/O context.
 */
#include "media/discinput.h"

namespace Media::Av {
namespace {

constexpr int IoBufferSize = 64 * 1024;

} // namespace

std::unique_ptr<DiscInput> DiscInput::open(std::unique_ptr<DiscReader> reader, QString *error)
{
    std::unique_ptr<DiscInput> input(new DiscInput);
    input->m_reader = std::move(reader);
    auto *buffer = static_cast<unsigned char *>(av_malloc(IoBufferSize));
    if (!buffer)
        return nullptr;
    // The opaque pointer stays valid when the unique_ptr is moved, as the object itself stays
    // where it is.
    input->m_io = avio_alloc_context(buffer, IoBufferSize, 0, input.get(), &DiscInput::readPacket, nullptr, nullptr);
    if (!input->m_io) {
        av_free(buffer);
        return nullptr;
    }
    AVFormatContext *context = avformat_alloc_context();
    if (!context)
        return nullptr;
    context->pb = input->m_io;
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    const QByteArray format = input->m_reader->format().toLatin1();
    // On failure avformat_open_input frees the context, but never a custom I/O context.
    if (const int code = avformat_open_input(&context, nullptr, av_find_input_format(format.constData()), nullptr);
        code < 0) {
        if (error)
            *error = errorText(code);
        return nullptr;
    }
    // Taken over only now, since a failed open has already freed the context.
    input->m_format.reset(context);
    if (const int code = avformat_find_stream_info(context, nullptr); code < 0) {
        if (error)
            *error = errorText(code);
        return nullptr;
    }
    return input;
}

DiscInput::~DiscInput()
{
    m_format.reset();
    if (m_io) {
        // FFmpeg may have replaced the buffer, so the context's own pointer is freed.
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
}

int DiscInput::readPacket(void *opaque, uint8_t *data, int size)
{
    auto *input = static_cast<DiscInput *>(opaque);
    const qint64 count = input->m_reader->read(reinterpret_cast<char *>(data), size);
    if (count < 0)
        return AVERROR(EIO);
    return count == 0 ? AVERROR_EOF : int(count);
}

} // namespace Media::Av
