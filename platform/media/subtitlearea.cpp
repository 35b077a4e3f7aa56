/*
 * Finds the part of the picture that a DVD subtitle stream uses, by decoding its subtitles and
 * uniting their rectangles. The disc reader is wrapped as an FFmpeg input, and one loop reads
 * packets of all streams until enough pictures are seen, the stretch is over or reading ends.
 * Whether it ended through a reader error is asked only afterwards.
 */
#include "media/subtitlearea.h"

#include "media/discinput.h"

namespace Media {
namespace {

// The area that one decoded subtitle covers; empty when it shows nothing.
QRect areaOf(const AVSubtitle &subtitle)
{
    QRect area;
    for (unsigned at = 0; at < subtitle.num_rects; ++at) {
        const AVSubtitleRect &rect = *subtitle.rects[at];
        // The union is the smallest rectangle around both: 200x30 at (100, 400) with 300x30 at
        // (150, 440) gives 350x70 at (100, 400).
        if (rect.type == SUBTITLE_BITMAP && rect.w > 0 && rect.h > 0)
            area |= QRect(rect.x, rect.y, rect.w, rect.h);
    }
    return area;
}

} // namespace

std::optional<QRect> subtitleArea(const Location &title, int streamId, const SubtitleAreaOptions &options,
                                  QString *error)
{
    auto reader = DiscReader::open(title, {options.startMs, options.angle}, error);
    if (!reader)
        return std::nullopt;
    const auto input = Av::DiscInput::open(std::move(reader), error);
    if (!input)
        return std::nullopt;
    AVFormatContext *context = input->context();
    Av::Codec decoder; // opened when the stream's first packet comes: a program stream names its streams as it goes
    const Av::Packet packet(av_packet_alloc());
    QRect area;
    int pictures = 0;
    std::optional<qint64> firstMs;
    while (pictures < options.maxPictures && av_read_frame(context, packet.get()) >= 0) {
        const AVStream *stream = context->streams[packet->stream_index];
        if (packet->pts != AV_NOPTS_VALUE) {
            const qint64 ms = av_rescale_q(packet->pts, stream->time_base, {1, 1000});
            // The stretch is measured from the first stamped packet of any stream, as the title's
            // clock need not start at 0. With a first stamp of 5,000 and the default length, a
            // packet at 605,001 ends the loop.
            if (!firstMs)
                firstMs = ms;
            else if (ms - *firstMs > options.lengthMs)
                break;
        }
        if (stream->id == streamId && stream->codecpar->codec_id == AV_CODEC_ID_DVD_SUBTITLE) {
            if (!decoder)
                decoder = Av::openDecoder(stream);
            Av::DecodedSubtitle subtitle;
            int got = 0;
            // Decoding can succeed without a finished subtitle, for instance when its data spans
            // several packets, so got must be checked too.
            if (decoder && avcodec_decode_subtitle2(decoder.get(), subtitle.get(), &got, packet.get()) >= 0 && got) {
                // Subtitles without a visible area do not use up maxPictures.
                if (const QRect shown = areaOf(*subtitle.get()); !shown.isEmpty()) {
                    area |= shown;
                    ++pictures;
                }
            }
        }
        av_packet_unref(packet.get());
    }
    // A failed read ends the loop just as the title's end does; only the reader can tell them
    // apart. On an error the area gathered so far is dropped.
    if (const QString readerError = input->reader().errorString(); !readerError.isEmpty()) {
        if (error)
            *error = readerError;
        return std::nullopt;
    }
    return area;
}

} // namespace Media
