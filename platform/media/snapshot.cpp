/*
 * Turns one picture of a media file into a BMP. Control runs straight down writeSnapshot: it opens
 * the file, picks a stream and its decoder, decodes one frame, passes that through a libavfilter
 * graph that squares the pixels, turns the picture and converts it to BGR, then lays the rows out
 * in memory and saves them. A step that fails hands back null or false, and nothing is written
 * until a whole picture exists. The frame itself is used up on the way, so the order inside toBgr
 * matters.
 */
#include "media/snapshot.h"

#include "media/avhandles.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

#include <QSaveFile>
#include <QtEndian>

#include <cmath>

namespace Media {
namespace {

// A frame is taken this far into the video, at most, so that it is no black leader.
constexpr qint64 FrameAtMostMs = 10'000;
constexpr int FrameAtPercent = 10;
// A damaged stream gives up after this many packets without a picture.
constexpr int MaximumPackets = 2000;

// Freeing the graph also frees the filter contexts created in it, so toBgr never frees in or out
// itself.
struct GraphFreer
{
    void operator()(AVFilterGraph *graph) const { avfilter_graph_free(&graph); }
};
using Graph = std::unique_ptr<AVFilterGraph, GraphFreer>;

// Returns false whatever happens, so that a caller can report and leave in one statement; a null
// error drops the reason.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// A cover wins over the video, even when its stream comes later in the file. The stream stays
// owned by the context, so the context must outlive it.
AVStream *pictureStream(AVFormatContext *context)
{
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        AVStream *stream = context->streams[i];
        if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC && stream->attached_pic.size > 0)
            return stream;
    }
    const int best = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    return best >= 0 ? context->streams[best] : nullptr;
}

// The first picture that the decoder gives for the cover's packet, or for the stream's packets from early on.
Av::Frame decodePicture(AVFormatContext *context, AVStream *stream, AVCodecContext *decoder)
{
    Av::Frame frame(av_frame_alloc());
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) {
        if (avcodec_send_packet(decoder, &stream->attached_pic) >= 0) {
            // The null packet drains the decoder: one that holds frames back would otherwise ask
            // for more input instead of giving its only picture.
            avcodec_send_packet(decoder, nullptr);
            if (avcodec_receive_frame(decoder, frame.get()) >= 0)
                return frame;
        }
        return nullptr;
    }
    if (context->duration > 0) {
        // The duration is in microseconds. A video of 60 s gives 60,000,000 / 100 * 10 = 6 s; from
        // 100 s on, the 10 s limit applies.
        const int64_t at = std::min<int64_t>(context->duration / 100 * FrameAtPercent, FrameAtMostMs * 1000);
        // The wanted time is also the latest one allowed, so the seek lands at or before it; if
        // that fails, the start is tried.
        if (avformat_seek_file(context, -1, INT64_MIN, at, at, 0) < 0)
            avformat_seek_file(context, -1, INT64_MIN, 0, 0, 0);
    }
    const Av::Packet packet(av_packet_alloc());
    for (int count = 0; count < MaximumPackets && av_read_frame(context, packet.get()) >= 0; ++count) {
        const bool ours = packet->stream_index == stream->index;
        const bool sent = ours && avcodec_send_packet(decoder, packet.get()) >= 0;
        // The decoder keeps its own reference to the data, so the packet can be released before
        // the frame is fetched, and must be on every turn, other streams' packets included.
        av_packet_unref(packet.get());
        if (sent && avcodec_receive_frame(decoder, frame.get()) >= 0)
            return frame;
    }
    // The stream ended or the packet limit was reached: draining still brings out a frame that the
    // decoder held back, as with a very short video.
    avcodec_send_packet(decoder, nullptr);
    return avcodec_receive_frame(decoder, frame.get()) >= 0 ? std::move(frame) : nullptr;
}

// Filters that make the picture upright, of square pixels and in the BMP's byte order.
QByteArray uprightFilters(const AVStream *stream, const AVFrame &frame)
{
    QByteArray filters;
    const AVRational sar = frame.sample_aspect_ratio;
    // Scaling comes before turning because the pixel aspect belongs to the stored width. Halving,
    // truncating and doubling keeps the width even: 720 at 32:27 is 853.3, which becomes 852.
    if (sar.num > 0 && sar.den > 0 && sar.num != sar.den)
        filters += "scale=trunc(iw*sar/2)*2:ih,setsar=1,";
    // Rounds to the nearest quarter turn: 88 gives 133 / 90 = 1, so 90 degrees; 350 gives 395 / 90
    // = 4, and 4 % 4 = 0, so no turn.
    switch ((Av::clockwiseRotation(stream) + 45) / 90 % 4 * 90) {
    case 90:
        filters += "transpose=clock,";
        break;
    case 180:
        filters += "hflip,vflip,";
        break;
    case 270:
        filters += "transpose=cclock,";
        break;
    }
    return filters + "format=bgr24";
}

Av::Frame toBgr(const AVStream *stream, AVFrame *frame)
{
    Graph graph(avfilter_graph_alloc());
    if (!graph)
        return nullptr;
    // An unknown aspect comes as a zero numerator and is passed on as square pixels.
    const AVRational sar = frame->sample_aspect_ratio.num > 0 ? frame->sample_aspect_ratio : AVRational{1, 1};
    // The buffer source needs size, format and time base before it sees a frame. The time base is
    // arbitrary here, as a single picture passes through.
    const QByteArray source = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=1/25:pixel_aspect=%4/%5")
                                  .arg(frame->width)
                                  .arg(frame->height)
                                  .arg(frame->format)
                                  .arg(sar.num)
                                  .arg(sar.den)
                                  .toLatin1();
    AVFilterContext *in = nullptr;
    AVFilterContext *out = nullptr;
    if (avfilter_graph_create_filter(&in, avfilter_get_by_name("buffer"), "in", source.constData(), nullptr,
                                     graph.get())
            < 0
        || avfilter_graph_create_filter(&out, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph.get())
               < 0)
        return nullptr;
    // The names are seen from outside the parsed chain: outputs is the open end of the source that
    // feeds it, inputs the sink that it feeds.
    AVFilterInOut *outputs = avfilter_inout_alloc();
    AVFilterInOut *inputs = avfilter_inout_alloc();
    if (outputs && inputs) {
        *outputs = {av_strdup("in"), in, 0, nullptr};
        *inputs = {av_strdup("out"), out, 0, nullptr};
    }
    const QByteArray filters = uprightFilters(stream, *frame);
    const bool built = outputs && inputs
                       && avfilter_graph_parse_ptr(graph.get(), filters.constData(), &inputs, &outputs, nullptr) >= 0
                       && avfilter_graph_config(graph.get(), nullptr) >= 0;
    // Parsing moves both pointers to whatever it left unlinked, so they are freed after it, on
    // success and failure alike.
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    // Adding the frame takes over its references and resets it, so its size, format and aspect had
    // to be read above. The null frame then marks the end of the input.
    if (!built || av_buffersrc_add_frame(in, frame) < 0 || av_buffersrc_add_frame(in, nullptr) < 0)
        return nullptr;
    Av::Frame picture(av_frame_alloc());
    return av_buffersink_get_frame(out, picture.get()) >= 0 ? std::move(picture) : nullptr;
}

// A bottom-up 24-bit BMP of a BGR frame.
QByteArray bmpOf(const AVFrame &picture)
{
    const int width = picture.width;
    const int height = picture.height;
    // BMP rows fill up to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3) / 4
    // * 4 gives 16.
    const int rowSize = (width * 3 + 3) / 4 * 4;
    constexpr int HeaderSize = 14 + 40;
    // The zero fill is part of the format: it supplies the row padding and each header field not
    // set below, among them the compression field, where 0 means none.
    QByteArray bmp(HeaderSize + qsizetype(rowSize) * height, '\0');
    auto *data = reinterpret_cast<uchar *>(bmp.data());
    data[0] = 'B';
    data[1] = 'M';
    qToLittleEndian<quint32>(quint32(bmp.size()), data + 2);
    qToLittleEndian<quint32>(HeaderSize, data + 10);
    qToLittleEndian<quint32>(40, data + 14);
    qToLittleEndian<qint32>(width, data + 18);
    // A positive height declares the rows bottom-up, which the copy loop must match.
    qToLittleEndian<qint32>(height, data + 22);
    qToLittleEndian<quint16>(1, data + 26);  // planes
    qToLittleEndian<quint16>(24, data + 28); // bits per pixel
    qToLittleEndian<quint32>(quint32(rowSize) * quint32(height), data + 34);
    for (int row = 0; row < height; ++row) {
        // The first picture row goes to the last place in the file. Source rows are stepped by
        // linesize, which may be wider than the pixels, and only width * 3 bytes of each are
        // copied.
        memcpy(data + HeaderSize + qsizetype(rowSize) * (height - 1 - row),
               picture.data[0] + qsizetype(picture.linesize[0]) * row, size_t(width) * 3);
    }
    return bmp;
}

} // namespace

bool writeSnapshot(const QString &mediaPath, const QString &bmpPath, QString *error)
{
    Av::Format context = Av::openLocal(mediaPath, nullptr, error);
    if (!context)
        return false;
    if (const int code = avformat_find_stream_info(context.get(), nullptr); code < 0)
        return fail(error, Av::errorText(code));
    AVStream *stream = pictureStream(context.get());
    if (!stream)
        return fail(error, QStringLiteral("%1 has no picture").arg(mediaPath));
    const Av::Codec decoder = Av::openDecoder(stream);
    if (!decoder)
        return fail(error,
                    QStringLiteral("No decoder for the picture %1").arg(avcodec_get_name(stream->codecpar->codec_id)));
    const Av::Frame frame = decodePicture(context.get(), stream, decoder.get());
    const Av::Frame picture = frame ? toBgr(stream, frame.get()) : nullptr;
    if (!picture || picture->width <= 0 || picture->height <= 0)
        return fail(error, QStringLiteral("No picture of %1 could be decoded").arg(mediaPath));

    // Data goes to a temporary file that replaces bmpPath only on commit, so leaving early keeps
    // an existing BMP as it was.
    QSaveFile file(bmpPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bmpOf(*picture)) < 0 || !file.commit())
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(bmpPath, file.errorString()));
    return true;
}

} // namespace Media
