#include "media/serversource_p.h"

#include "media/discinput.h"
#include "media/discoptions.h"
#include "media/discsubtitles_p.h"
#include "media/dvd.h"
#include "media/location.h"
#include "media/recordkeys.h"
#include "media/subtitlearea.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace Media {
namespace {

// Decoded frames of a stream that the caller is not reading are dropped beyond this many, so that a consumer of one
// stream alone cannot make the other pile up.
constexpr size_t MaxWaitingFrames = 64;
// How far the data is read past a picture for the subtitle pictures that stand over it.
constexpr double SubtitleLead = 1.0;

double stampSeconds(qint64 stamp, AVRational base)
{
    return stamp == AV_NOPTS_VALUE ? 0.0 : double(stamp) * av_q2d(base);
}

// The n-th sound stream, counted from 1, or the best one for the default track.
int audioStreamIndex(AVFormatContext *context, int track)
{
    if (track == Segment::NoTrack)
        return -1;
    if (track < 1) // the default track, or none counted
        return av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    int seen = 0;
    for (unsigned at = 0; at < context->nb_streams; ++at) {
        if (context->streams[at]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && ++seen == track)
            return int(at);
    }
    return -1;
}

// The stream that carries the disc's number; -1 when the data holds none.
int streamIndexById(AVFormatContext *context, int id)
{
    for (unsigned at = 0; at < context->nb_streams; ++at) {
        if (context->streams[at]->id == id)
            return int(at);
    }
    return -1;
}

} // namespace

ServerSource::ServerSource(ServerCounters &counters) : m_counters(counters)
{
    ++m_counters.openSources;
}

ServerSource::~ServerSource()
{
    --m_counters.openSources;
}

std::unique_ptr<ServerSource> ServerSource::open(const Segment &segment, bool video, bool audio,
                                                 ServerCounters &counters, QString *error)
{
    std::unique_ptr<ServerSource> source(new ServerSource(counters));
    source->m_segment = segment;
    source->m_picture = segment.kind == Segment::Kind::Picture;
    source->m_location = resolveLocation(segment.location, segment.discOptions.value(QLatin1String(DiscOption::Title)));
    bool opened = false;
    switch (source->m_location.kind) {
    case Location::Kind::File:
        opened = source->openFile(source->m_location.path, source->m_picture, error);
        break;
    case Location::Kind::AudioCd:
        if (error)
            *error = QStringLiteral("names a whole CD, not one of its tracks");
        break;
    case Location::Kind::DvdTitle:
        opened = source->readDvdStreams(error) && source->openDisc(segment.start, error);
        break;
    case Location::Kind::BluRayTitle:
    case Location::Kind::CdTrack:
    case Location::Kind::CueTrack:
        opened = source->openDisc(segment.start, error);
        break;
    }
    if (!opened || !source->chooseStreams(segment, video, audio, error))
        return nullptr;
    if (source->m_subtitleId != NoStreamId && source->m_video.index >= 0) {
        const std::optional<int> shift = source->subtitleShift(error);
        if (!shift)
            return nullptr;
        source->m_subtitles = std::make_unique<DiscSubtitles>(source->m_subtitleId,
                                                              DiscOption::subtitleStyle(segment.discOptions), *shift);
    }
    return source;
}

// The lines that "sub_pos" moves the chosen subtitle by. Moved as a whole, the subtitle keeps the place of its lines
// within the stretch that is played, as the direct way moves it. Null, with the reason, when the title's data cannot
// be read.
std::optional<int> ServerSource::subtitleShift(QString *error) const
{
    if (!DiscOption::movesSubtitle(m_segment.discOptions))
        return 0;
    SubtitleAreaOptions options;
    options.startMs = qint64(m_segment.start * 1000.0);
    if (m_segment.length > 0.0)
        options.lengthMs = qint64(m_segment.length * 1000.0);
    options.angle = DiscOption::angle(m_segment.discOptions);
    const std::optional<QRect> area = subtitleArea(m_location, m_subtitleId, options, error);
    if (!area)
        return std::nullopt;
    const AVStream *video = stream(Stream::Video);
    return DiscOption::subtitleShift(m_segment.discOptions, area, video ? video->codecpar->height : 0).value_or(0);
}

AVFormatContext *ServerSource::context() const
{
    return m_disc ? m_disc->context() : m_file.get();
}

bool ServerSource::openFile(const QString &path, bool picture, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("no such file");
        return false;
    }
    // A picture is read as one picture whatever its name says, never as the first of a numbered sequence.
    const AVInputFormat *format = picture ? av_find_input_format("image2") : nullptr;
    m_file = Av::openLocal(path, format, error);
    if (!m_file)
        return false;
    if (const int code = avformat_find_stream_info(m_file.get(), nullptr); code < 0) {
        if (error)
            *error = Av::errorText(code);
        return false;
    }
    if (m_file->start_time != AV_NOPTS_VALUE)
        m_clockStart = double(m_file->start_time) / AV_TIME_BASE;
    if (m_file->duration > 0)
        m_duration = double(m_file->duration) / AV_TIME_BASE;
    return true;
}

// The numbers that the DVD gives the title's chosen sound track and subtitle, by which they are found in its data
// whatever order the demultiplexer meets them in.
bool ServerSource::readDvdStreams(QString *error)
{
    const std::optional<int> track = DiscOption::audioTrack(m_segment.discOptions);
    const std::optional<int> subtitle = DiscOption::subtitle(m_segment.discOptions);
    if (!track && !subtitle)
        return true;
    const auto record = readDvdTitle(m_location, error);
    if (!record)
        return false;
    // The loader counts each kind from 1 in the disc's order; the options count from 0.
    const auto idOf = [&record](QLatin1StringView type, int chosen) {
        for (const QVariantMap &entry : record->streams) {
            const QString index = entry.value(Key::Index).toString();
            if (entry.value(Key::Type).toString() == type && index.mid(index.indexOf(u'.') + 1).toInt() == chosen + 1)
                return entry.value(Key::StreamId, NoStreamId).toInt();
        }
        return int(NoStreamId);
    };
    if (track)
        m_audioId = *track < 0 ? NoStreamId : idOf(StreamType::Audio, *track);
    if (track && *track >= 0 && m_audioId == NoStreamId) {
        if (error)
            *error = QStringLiteral("the title has no sound track %1").arg(*track);
        return false;
    }
    if (subtitle && *subtitle >= 0)
        m_subtitleId = idOf(StreamType::Subtitle, *subtitle);
    return true;
}

bool ServerSource::openDisc(double seconds, QString *error)
{
    DiscReader::Options options;
    options.startMs = qint64(std::floor(std::max(0.0, seconds) * 1000.0));
    options.angle = DiscOption::angle(m_segment.discOptions);
    auto reader = DiscReader::open(m_location, options, error);
    if (!reader)
        return false;
    m_duration = double(reader->durationMs()) / 1000.0;
    m_discStart = double(reader->startMs()) / 1000.0;
    const std::optional<qint64> ticks = reader->startTicks();
    m_disc = Av::DiscInput::open(std::move(reader), error);
    if (!m_disc)
        return false; // the input has found its streams: searching them again on its context crashes
    const qint64 start = m_disc->context()->start_time;
    m_clockStart = ticks ? double(*ticks) / 90000.0 : start == AV_NOPTS_VALUE ? 0.0 : double(start) / AV_TIME_BASE;
    return true;
}

bool ServerSource::chooseStreams(const Segment &segment, bool video, bool audio, QString *error)
{
    AVFormatContext *format = context();
    if (video && segment.kind != Segment::Kind::Audio)
        m_video.index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (audio && segment.kind != Segment::Kind::Picture)
        m_audio.index = m_audioId ? streamIndexById(format, *m_audioId) : audioStreamIndex(format, segment.audioTrack);
    for (Decoding *wanted : {&m_video, &m_audio}) {
        if (wanted->index < 0) {
            wanted->index = -1;
            wanted->ended = true;
            continue;
        }
        wanted->codec = Av::openDecoder(format->streams[wanted->index]);
        if (!wanted->codec) {
            if (error)
                *error = QStringLiteral("no decoder for its streams");
            return false;
        }
    }
    if (m_picture && m_video.index < 0) {
        if (error)
            *error = QStringLiteral("holds no picture");
        return false;
    }
    return true;
}

const AVStream *ServerSource::stream(Stream which) const
{
    const int index = decoding(which).index;
    return index < 0 ? nullptr : context()->streams[index];
}

const AVCodecContext *ServerSource::decoder(Stream which) const
{
    return decoding(which).codec.get();
}

double ServerSource::seconds(const AVFrame *frame, Stream which) const
{
    const AVStream *from = stream(which);
    if (!from)
        return 0.0;
    return stampSeconds(frame->best_effort_timestamp, from->time_base) - m_clockStart + m_discStart;
}

bool ServerSource::seek(double seconds)
{
    if (m_subtitles)
        m_subtitles->reset();
    m_readSeconds = 0.0;
    for (Decoding *each : {&m_video, &m_audio}) {
        each->ready.clear();
        each->ended = each->index < 0;
        if (each->codec)
            avcodec_flush_buffers(each->codec.get());
    }
    if (m_picture)
        return true; // read again from its one frame
    if (m_disc) {
        // A title is sought by reading it anew from the point of entry before the time.
        m_disc.reset();
        QString reason;
        if (!openDisc(seconds, &reason)) {
            m_error = reason;
            return false;
        }
        return true;
    }
    const qint64 target = qint64((seconds + m_clockStart) * AV_TIME_BASE);
    if (const int code = avformat_seek_file(m_file.get(), -1, INT64_MIN, target, target, 0); code < 0) {
        // Some files cannot be sought; reading from their start gives the same frames, only later.
        avformat_seek_file(m_file.get(), -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BYTE);
    }
    return true;
}

Av::Frame ServerSource::next(Stream which)
{
    Decoding &wanted = decoding(which);
    while (wanted.ready.empty() && !wanted.ended) {
        if (!readPacket())
            return nullptr;
    }
    if (wanted.ready.empty())
        return nullptr;
    Av::Frame frame = std::move(wanted.ready.front());
    wanted.ready.pop_front();
    if (m_subtitles && which == Stream::Video) {
        // A title's subtitle pictures lie in its data after the pictures they stand over, up to a second later.
        const double at = seconds(frame.get(), which);
        while (m_readSeconds < at + SubtitleLead && !m_video.ended && m_video.ready.size() < MaxWaitingFrames / 2) {
            if (!readPacket())
                break;
        }
        m_subtitles->draw(frame.get(), at);
    }
    return frame;
}

// Reads one packet and decodes it; at the end of the data flushes both decoders. False on a failure.
bool ServerSource::readPacket()
{
    const Av::Packet packet(av_packet_alloc());
    const int code = av_read_frame(context(), packet.get());
    if (code == AVERROR_EOF || (code < 0 && m_picture)) {
        for (Decoding *each : {&m_video, &m_audio}) {
            if (each->codec && !each->ended) {
                avcodec_send_packet(each->codec.get(), nullptr);
                receive(*each);
            }
            each->ended = true;
        }
        return true;
    }
    if (code < 0) {
        m_error = Av::errorText(code);
        return false;
    }
    if (m_subtitles) {
        const AVStream *from = context()->streams[packet->stream_index];
        const double at = stampSeconds(packet->pts, from->time_base) - m_clockStart + m_discStart;
        if (packet->stream_index == m_video.index && packet->pts != AV_NOPTS_VALUE)
            m_readSeconds = std::max(m_readSeconds, at);
        m_subtitles->take(from, packet.get(), at);
    }
    for (Decoding *each : {&m_video, &m_audio}) {
        if (packet->stream_index == each->index && !each->ended) {
            if (avcodec_send_packet(each->codec.get(), packet.get()) >= 0)
                receive(*each);
            if (m_picture && each == &m_video) {
                ++m_counters.pictureDecodes;
                avcodec_send_packet(each->codec.get(), nullptr);
                receive(*each);
                each->ended = true;
            }
        }
    }
    return true;
}

void ServerSource::receive(Decoding &decoding)
{
    for (;;) {
        Av::Frame frame(av_frame_alloc());
        if (avcodec_receive_frame(decoding.codec.get(), frame.get()) < 0)
            return;
        decoding.ready.push_back(std::move(frame));
        if (decoding.ready.size() > MaxWaitingFrames)
            decoding.ready.pop_front();
    }
}

} // namespace Media
