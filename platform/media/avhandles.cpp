/*
 * Opens files and decoders through FFmpeg and returns them in owning handles, so that a step that
 * fails leaves nothing for the caller to free. It also turns FFmpeg's error codes into text and a
 * stream's display matrix into whole degrees.
 */
#include "media/avhandles.h"

extern "C" {
#include <libavutil/display.h>
}

#include <QFile>

#include <cmath>

#include <mutex>

namespace Media::Av {
namespace {

// Damaged files make FFmpeg talk a lot; what matters reaches the caller as an error text.
void quietLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

} // namespace

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

Format openLocal(const QString &path, const AVInputFormat *format, QString *error)
{
    quietLibraries();
    Dictionary options;
    options.set("protocol_whitelist", "file");
    // "file:" keeps a name such as "concat:a|b" or "pipe:1" from being read as a protocol.
    const QByteArray url = "file:" + QFile::encodeName(path);
    AVFormatContext *context = nullptr;
    // On failure FFmpeg frees the context itself, so there is nothing to close.
    if (const int code = avformat_open_input(&context, url.constData(), format, options.address()); code < 0) {
        if (error)
            *error = errorText(code);
        return nullptr;
    }
    return Format(context);
}

Codec openDecoder(const AVStream *stream)
{
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    Codec decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    // The order matters: a missing codec stops at the first test, and the stream's parameters must
    // be in the context before it is opened.
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0
        || avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return nullptr;
    return decoder;
}

int clockwiseRotation(const AVStream *stream)
{
    size_t size = 0;
    const uint8_t *matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // The matrix is nine 32-bit numbers, 36 bytes; shorter data would be read past its end.
    if (!matrix || size < 9 * sizeof(int32_t))
        return 0;
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t *>(matrix));
    // A matrix that cannot be resolved gives NaN, which must not reach the rounding.
    if (!std::isfinite(counterClockwise))
        return 0;
    // FFmpeg counts counterclockwise, hence the minus: 90 becomes -90 and then 270. The remainder
    // keeps the sign, so negative results are lifted by 360.
    const int clockwise = int(std::lround(-counterClockwise)) % 360;
    return clockwise < 0 ? clockwise + 360 : clockwise;
}

} // namespace Media::Av
