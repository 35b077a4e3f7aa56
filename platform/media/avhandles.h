#pragma once

// Owners of FFmpeg's C handles. Include only from this folder: nothing outside it sees FFmpeg's headers.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <QString>

#include <memory>

namespace Media::Av {

struct FormatCloser
{
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct CodecCloser
{
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct FrameFreer
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct PacketFreer
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};

using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecCloser>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

// An option dictionary that frees what FFmpeg leaves in it.
class Dictionary
{
public:
    Dictionary() = default;
    Dictionary(const Dictionary &) = delete;
    Dictionary &operator=(const Dictionary &) = delete;
    ~Dictionary() { av_dict_free(&m_dictionary); }

    void set(const char *key, const char *value) { av_dict_set(&m_dictionary, key, value, 0); }
    AVDictionary **address() { return &m_dictionary; }

private:
    AVDictionary *m_dictionary = nullptr;
};

// Subtitle pictures as FFmpeg's decoder gives them, freed with their rectangles.
class DecodedSubtitle
{
public:
    DecodedSubtitle() = default;
    DecodedSubtitle(const DecodedSubtitle &) = delete;
    DecodedSubtitle &operator=(const DecodedSubtitle &) = delete;
    ~DecodedSubtitle() { avsubtitle_free(&m_subtitle); }
    AVSubtitle *get() { return &m_subtitle; }

private:
    AVSubtitle m_subtitle{};
};

// FFmpeg's text for an error code.
QString errorText(int code);

// Opens a local file for demultiplexing: never a protocol, and nothing that a playlist inside it names but local
// files. The format is a hint (may be null). Null with the reason in error when the file cannot be opened.
Format openLocal(const QString &path, const AVInputFormat *format, QString *error);

// A decoder for the stream, opened; null when FFmpeg has none for its codec.
Codec openDecoder(const AVStream *stream);

// Clockwise degrees that turn the stream's stored picture upright, 0 to 359.
int clockwiseRotation(const AVStream *stream);

} // namespace Media::Av
