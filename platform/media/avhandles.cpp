#include "media/avhandles.h"

#include <QFile>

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
    if (const int code = avformat_open_input(&context, url.constData(), format, options.address()); code < 0) {
        if (error)
            *error = errorText(code);
        return nullptr;
    }
    return Format(context);
}

} // namespace Media::Av
