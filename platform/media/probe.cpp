/*
 * Opens a local media file through FFmpeg and gathers what it tells into a Record. probeFile opens
 * the container, lets FFmpeg read enough data to know the streams, and fills the file's own
 * properties first: times, format, size, tags. It then walks the streams once, saving the first
 * usable cover picture to disk and turning each video, audio and subtitle stream into a map of its
 * own. Values that FFmpeg leaves unset are mostly tested before they are stored, so that a missing
 * key means unknown. A file without any such stream counts as a failure, even when it holds a
 * cover.
 */
#include "media/avhandles.h"
#include "media/record.h"
#include "media/recordkeys.h"

#include "framework/oxfolders.h"
#include "framework/tagkeys.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace Media {
namespace {

constexpr QLatin1StringView UndeterminedLanguage{"und"};

// FFmpeg's tag names for ours; the first one present wins.
struct TagSource
{
    QLatin1StringView tag;
    // Tried from left to right by addTags, which skips names whose text is blank, so a file with
    // both "comment" and "description" reports the former.
    std::initializer_list<const char *> names;
};
const TagSource tagSources[] = {
    {Tag::Title, {"title"}},
    {Tag::Author, {"author"}},
    {Tag::Artist, {"artist"}},
    {Tag::Copyright, {"copyright"}},
    {Tag::Comment, {"comment", "description"}},
    {Tag::Album, {"album"}},
    {Tag::Genre, {"genre"}},
    {Tag::Composer, {"composer"}},
    {Tag::OriginalArtist, {"original_artist", "TOPE"}},
    {Tag::EncodedBy, {"encoded_by"}},
    {Tag::Year, {"date", "year"}},
    {Tag::Timestamp, {"creation_time"}},
    {Tag::Track, {"track"}},
};

// Subtitle formats by the names that the rest of the system compares.
struct SubtitleName
{
    // A codec without a row here is reported by subtitleName under FFmpeg's own codec name.
    AVCodecID codec;
    QLatin1StringView name;
};
const SubtitleName subtitleNames[] = {
    {AV_CODEC_ID_SUBRIP, QLatin1StringView("UTF-8")},
    {AV_CODEC_ID_TEXT, QLatin1StringView("UTF-8")},
    {AV_CODEC_ID_ASS, QLatin1StringView("ass")},
    {AV_CODEC_ID_SSA, QLatin1StringView("ass")},
    {AV_CODEC_ID_MOV_TEXT, QLatin1StringView("Timed text")},
    {AV_CODEC_ID_DVD_SUBTITLE, QLatin1StringView("dvdsub")},
    {AV_CODEC_ID_HDMV_PGS_SUBTITLE, QLatin1StringView("bdsub")},
};

// Demultiplexers whose files are known by other names.
struct FormatAlias
{
    const char *demuxer;
    // Comma-separated, in lower case and without dots, since they are compared with the
    // lower-cased suffix of the file.
    QLatin1StringView suffixes;
};
const FormatAlias formatAliases[] = {{"asf", QLatin1StringView("wma,wmv,asf")}};

QString dictionaryValue(const AVDictionary *dictionary, const char *key)
{
    // With no flags the key matches in any case of letters. A null dictionary simply holds no
    // entry, so streams without metadata need no test before the call.
    const AVDictionaryEntry *entry = av_dict_get(dictionary, key, nullptr, 0);
    return entry ? QString::fromUtf8(entry->value).trimmed() : QString();
}

qint64 msFrom(int64_t value, AVRational timeBase)
{
    // Rounds to the nearest millisecond: 135000 ticks of 1/90000 s give 1500. AV_NOPTS_VALUE would
    // come out as a huge negative time, so callers must rule it out first.
    return qint64(std::llround(double(value) * av_q2d(timeBase) * 1000.0));
}

// One short name where FFmpeg gives a list ("mov,mp4,m4a,..."): the file's own suffix when the demuxer reads it.
QString shortFormatName(const AVInputFormat *format, const QString &path)
{
    const QStringList names = QString::fromLatin1(format->name).split(u',');
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!suffix.isEmpty()) {
        QStringList known = names;
        // The demuxer's extension list may be null, and it often holds suffixes that its name does
        // not: "matroska,webm" reads .mkv files, for which the result is then "mkv".
        if (format->extensions)
            known += QString::fromLatin1(format->extensions).split(u',');
        for (const auto &alias : formatAliases) {
            if (qstrcmp(alias.demuxer, format->name) == 0)
                known += QString(alias.suffixes).split(u',');
        }
        if (known.contains(suffix))
            return suffix;
    }
    // The suffix is missing or foreign to this demuxer, so the content decides: an MP4 file called
    // clip.dat is reported as "mov", the first of the demuxer's names.
    return names.constFirst();
}

void addTags(QVariantMap &props, const AVDictionary *metadata)
{
    for (const auto &[tag, names] : tagSources) {
        for (const char *name : names) {
            QString value = dictionaryValue(metadata, name);
            if (value.isEmpty())
                continue;
            // Cuts a full date to its year, "2004-05-17" to "2004". Text that does not begin with
            // a number in its first four characters, such as "May 2004", stays whole.
            if (tag == Tag::Year && value.size() > 4 && value.left(4).toInt() > 0)
                value.truncate(4);
            props.insert(tag, value);
            break;
        }
    }
    // ID3 lyrics come as "lyrics" or "lyrics-<language>".
    const AVDictionaryEntry *lyrics = av_dict_get(metadata, "lyrics", nullptr, AV_DICT_IGNORE_SUFFIX);
    // The prefix search finds either form of the key. The value is taken untrimmed, unlike the
    // other tags, and an empty one is left out.
    if (lyrics && *lyrics->value)
        props.insert(Tag::Lyrics, QString::fromUtf8(lyrics->value));
}

// Writes the cover into the temporary folder once per source version, so that it outlives the record.
QString saveCover(const QString &path, const AVStream *stream)
{
    const AVPacket &picture = stream->attached_pic;
    if (picture.size <= 0)
        return {};
    const QFileInfo source(path);
    // Path, size and modification time together name one version of the source. When the file is
    // edited the hash changes, so an older cover is never handed out for the new content.
    const QByteArray identity = QFile::encodeName(source.absoluteFilePath()) + '|' + QByteArray::number(source.size())
                                + '|' + QByteArray::number(source.lastModified().toMSecsSinceEpoch());
    // Anything that is neither PNG nor BMP gets the suffix .jpg, whatever its codec.
    const char *suffix = stream->codecpar->codec_id == AV_CODEC_ID_PNG   ? ".png"
                         : stream->codecpar->codec_id == AV_CODEC_ID_BMP ? ".bmp"
                                                                         : ".jpg";
    const QString folder = Ox::tempPath() + QStringLiteral("/covers");
    const QString coverPath =
        folder + u'/' + QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex())
        + QLatin1StringView(suffix);
    // A cover of the right size is taken as already written. A file that does not exist has size
    // 0, which cannot match because empty pictures were turned away above.
    if (QFileInfo(coverPath).size() == picture.size)
        return coverPath;
    QDir().mkpath(folder);
    // QSaveFile writes to a temporary file and puts it in place at commit, so another reader never
    // finds half a picture under the final name. An empty return tells probeFile to go on without
    // this cover.
    QSaveFile file(coverPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char *>(picture.data), picture.size) < 0
        || !file.commit())
        return {};
    return coverPath;
}

void addVideo(QVariantMap &stream, AVFormatContext *context, AVStream *source)
{
    const AVCodecParameters *codec = source->codecpar;
    if (codec->width > 0 && codec->height > 0) {
        stream.insert(Key::Width, codec->width);
        stream.insert(Key::Height, codec->height);
        AVRational sar = av_guess_sample_aspect_ratio(context, source, nullptr);
        if (sar.num <= 0 || sar.den <= 0)
            sar = {1, 1};
        // The ratio of the picture as displayed, not of its stored pixels: 720x576 with pixels of
        // 64:45 gives 720 * 1.4222 / 576 = 1.778, which is 16:9. An unknown pixel shape was set to
        // square just above.
        stream.insert(Key::AspectRatio, double(codec->width) * av_q2d(sar) / double(codec->height));
    }
    const AVRational rate = av_guess_frame_rate(context, source, nullptr);
    if (rate.num > 0 && rate.den > 0)
        stream.insert(Key::FrameRate, shortDecimal(av_q2d(rate)));
    stream.insert(Key::Rotation, Av::clockwiseRotation(source));
}

void addAudio(QVariantMap &stream, const AVFormatContext *context, const AVStream *source)
{
    const AVCodecParameters *codec = source->codecpar;
    if (codec->ch_layout.nb_channels > 0)
        stream.insert(Key::Channels, codec->ch_layout.nb_channels);
    if (codec->sample_rate > 0)
        stream.insert(Key::SampleRate, codec->sample_rate);
    // The stream's own length is preferred. Some containers record none per stream, and then the
    // length of the whole file, in microseconds, stands in for it.
    if (source->duration != AV_NOPTS_VALUE && source->duration > 0)
        stream.insert(Key::Duration, timeText(msFrom(source->duration, source->time_base)));
    else if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        stream.insert(Key::Duration, timeText(msFrom(context->duration, AV_TIME_BASE_Q)));
}

QString subtitleName(AVCodecID codec)
{
    for (const auto &[id, name] : subtitleNames) {
        if (id == codec)
            return name;
    }
    return QString::fromLatin1(avcodec_get_name(codec));
}

// Returns nothing for streams that a record does not list, such as cover art, data and
// attachments; the caller just passes over them.
std::optional<QVariantMap> streamRecord(AVFormatContext *context, AVStream *source)
{
    const AVCodecParameters *codec = source->codecpar;
    QVariantMap stream;
    switch (codec->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        if (source->disposition & AV_DISPOSITION_ATTACHED_PIC)
            return std::nullopt; // cover art, reported as the medium's cover
        stream.insert(Key::Type, StreamType::Video);
        addVideo(stream, context, source);
        break;
    case AVMEDIA_TYPE_AUDIO:
        stream.insert(Key::Type, StreamType::Audio);
        addAudio(stream, context, source);
        break;
    case AVMEDIA_TYPE_SUBTITLE:
        stream.insert(Key::Type, StreamType::Subtitle);
        stream.insert(Key::Name, subtitleName(codec->codec_id));
        break;
    default:
        return std::nullopt;
    }
    // Uses FFmpeg's index in the container, not the place in the record. Skipped streams therefore
    // leave gaps: with a cover at index 0 the first listed stream is "0.1".
    stream.insert(Key::Index, QStringLiteral("0.%1").arg(source->index));
    stream.insert(Key::CodecName, QString::fromLatin1(avcodec_get_name(codec->codec_id)));
    if (source->id > 0)
        stream.insert(Key::StreamId, source->id);
    if (codec->bit_rate > 0)
        stream.insert(Key::Bitrate, qint64(codec->bit_rate));
    // Containers write "und" where no language was given; it is as unknown as no tag at all.
    if (const QString language = dictionaryValue(source->metadata, "language");
        !language.isEmpty() && language != UndeterminedLanguage)
        stream.insert(Key::Language, language);
    return stream;
}

} // namespace

std::optional<Record> probeFile(const QString &path, QString *error)
{
    return probeFile(path, QString(), error);
}

std::optional<Record> probeFile(const QString &path, const QString &format, QString *error)
{
    const AVInputFormat *demuxer = nullptr;
    if (!format.isEmpty()) {
        // An explicit format replaces FFmpeg's guess. An unknown name fails here instead of
        // falling back to guessing.
        demuxer = av_find_input_format(format.toLatin1().constData());
        if (!demuxer) {
            if (error)
                *error = QStringLiteral("Unknown format %1").arg(format);
            return std::nullopt;
        }
    }
    Av::Format context = Av::openLocal(path, demuxer, error);
    if (!context)
        return std::nullopt;
    // Some formats name their codecs, sizes and rates only in the data, so the fields read below
    // are complete only after this call.
    if (const int code = avformat_find_stream_info(context.get(), nullptr); code < 0) {
        if (error)
            *error = Av::errorText(code);
        return std::nullopt;
    }

    Record record;
    QVariantMap &props = record.props;
    props.insert(Key::Url, path);
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        props.insert(Key::Duration, timeText(msFrom(context->duration, AV_TIME_BASE_Q)));
    // The flag qualifies a duration, so it is written only when one was stored above.
    if (props.contains(Key::Duration) && context->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE)
        props.insert(Key::DurationEstimated, true);
    props.insert(Key::Format, shortFormatName(context->iformat, path));
    if (context->iformat->long_name)
        props.insert(Key::LongName, QString::fromUtf8(context->iformat->long_name));
    if (const qint64 size = QFileInfo(path).size(); size > 0)
        props.insert(Key::FileSize, size);
    if (context->bit_rate > 0)
        props.insert(Key::Bitrate, qint64(context->bit_rate));
    addTags(props, context->metadata);

    for (unsigned i = 0; i < context->nb_streams; ++i) {
        AVStream *stream = context->streams[i];
        // Once a cover has been saved, later attached pictures are ignored; if saving failed, the
        // next one gets its chance.
        if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC && !props.contains(Tag::Cover)) {
            if (const QString cover = saveCover(path, stream); !cover.isEmpty())
                props.insert(Tag::Cover, cover);
        }
        if (auto streamMap = streamRecord(context.get(), stream))
            record.streams.append(std::move(*streamMap));
    }
    if (record.streams.isEmpty()) {
        if (error)
            *error = QStringLiteral("No audio, video or subtitle stream");
        return std::nullopt;
    }
    return record;
}

} // namespace Media
