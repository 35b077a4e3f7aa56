#include "enc/encsource.h"

#include "enc/encoptions.h"
#include "enc/encscript.h"

#include "media/bluray.h"
#include "media/discreader.h"
#include "media/dvd.h"
#include "media/recordkeys.h"
#include "media/subtitlearea.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace Enc {

namespace {

// A DVD's picture is always the program stream's first video stream.
constexpr int dvdVideoId = 0x1e0;

Stream::Type typeOf(const QString &name)
{
    if (name == StreamType::Video)
        return Stream::Type::Video;
    if (name == StreamType::Audio)
        return Stream::Type::Audio;
    if (name == StreamType::Subtitle)
        return Stream::Type::Subtitle;
    return Stream::Type::Other;
}

// How FFmpeg finds a disc title's stream in the data fed to it: by the number the disc gives it, whatever order the
// demultiplexer meets the streams in. A DVD's picture is always its program stream's first video stream.
QString discSpecifier(const QVariantMap &record, Stream::Type type)
{
    if (record.contains(Key::StreamId))
        return QStringLiteral("i:0x%1").arg(record.value(Key::StreamId).toInt(), 0, 16);
    if (type == Stream::Type::Video)
        return QStringLiteral("i:0x%1").arg(dvdVideoId, 0, 16);
    return {};
}

double recordSeconds(const QVariant &value)
{
    return std::max(0.0, clockSeconds(value.toString()));
}

// A script is read, and its timeline opened, before FFmpeg starts: a fault in it fails the run naming its line or
// the source that cannot be read. The server opened here only tells the facts; the feeder opens its own.
std::optional<SourceFacts> scriptSource(const Input &input, const Job &job, const QString &indexFolder, QString *error)
{
    auto timeline = readTimeline(input, job, error);
    if (!timeline)
        return std::nullopt;
    Media::ServerError failure;
    const auto server = Media::FrameServer::open(*timeline, serverOptions(indexFolder), &failure);
    if (!server) {
        if (error)
            *error = failure.text();
        return std::nullopt;
    }
    auto facts = scriptFacts(*server);
    if (!facts) {
        if (error)
            *error = QStringLiteral("the script %1 gives neither pictures nor sound").arg(input.location);
        return std::nullopt;
    }
    facts->script = std::move(timeline);
    return facts;
}

std::optional<SourceFacts> dvdTitle(const Media::Location &location, QString *error)
{
    const auto disc = Media::readDvd(location.path, error);
    if (!disc)
        return std::nullopt;
    const int title = std::max(1, location.number);
    for (const Media::Record &record : disc->titles) {
        if (record.props.value(Key::TitleNumber).toInt() == title) {
            SourceFacts facts = sourceFacts(record, true);
            facts.disc = location;
            facts.disc->number = title;
            facts.feedFormat = QStringLiteral("mpeg");
            return facts;
        }
    }
    if (error)
        *error = QStringLiteral("the DVD has no title %1").arg(title);
    return std::nullopt;
}

// A Blu-ray title, named by its playlist below the disc's BDMV folder.
std::optional<SourceFacts> bluRayTitle(const Media::Location &location, QString *error)
{
    const qsizetype bdmv = location.path.lastIndexOf(QLatin1String("/BDMV/"));
    const auto disc = Media::readBluRay(location.path.left(bdmv), error);
    if (!disc)
        return std::nullopt;
    for (const Media::Record &record : disc->titles) {
        if (Media::Location::parse(record.props.value(Key::Url).toString()) == location) {
            SourceFacts facts = sourceFacts(record, true);
            facts.disc = location;
            facts.feedFormat = QStringLiteral("mpegts");
            return facts;
        }
    }
    if (error)
        *error = QStringLiteral("the Blu-ray disc has no title %1").arg(location.path);
    return std::nullopt;
}

// A CD or CUE sheet track: its sound alone, as its reader gives it.
std::optional<SourceFacts> soundTrack(const Media::Location &location, QString *error)
{
    const auto reader = Media::DiscReader::open(location, {}, error);
    if (!reader)
        return std::nullopt;
    SourceFacts facts;
    facts.duration = reader->durationMs() / 1000.0;
    facts.sampleRate = 44100;
    facts.streams = {{0, Stream::Type::Audio, QStringLiteral("a:0")}};
    facts.disc = location;
    facts.feedFormat = reader->format();
    return facts;
}

// The place of the subtitle pictures that "-sub_pos" moves, in the stretch of the title that is converted. False,
// with the reason in error, when the title's data cannot be read.
bool readSubtitleArea(const Input &input, SourceFacts &facts, QString *error)
{
    const int position =
        input.disc.value(QLatin1String(Dvd::SubtitlePosition), QString::number(Dvd::discPosition)).toInt();
    const Stream *subtitle = chosenSubtitle(input, facts);
    if (position < 0 || !subtitle || subtitle->id < 0)
        return true;
    Media::SubtitleAreaOptions options;
    options.startMs = qint64(input.timing.start.value_or(0.0) * 1000);
    if (input.timing.length && *input.timing.length > 0.0)
        options.lengthMs = qint64(*input.timing.length * 1000);
    options.angle = std::max(1, input.disc.value(QLatin1String(Dvd::Angle), QStringLiteral("1")).toInt());
    QString reason;
    facts.subtitleArea = Media::subtitleArea(*facts.disc, subtitle->id, options, &reason);
    if (!facts.subtitleArea && error)
        *error = QStringLiteral("cannot read the subtitle of %1: %2").arg(input.location, reason);
    return facts.subtitleArea.has_value();
}

} // namespace

bool SourceFacts::hasVideo() const
{
    return first(Stream::Type::Video) >= 0;
}

bool SourceFacts::hasAudio() const
{
    return first(Stream::Type::Audio) >= 0;
}

int SourceFacts::first(Stream::Type type) const
{
    for (const Stream &stream : streams) {
        if (stream.type == type)
            return stream.index;
    }
    return -1;
}

const Stream *SourceFacts::stream(int index, Stream::Type type) const
{
    for (const Stream &stream : streams) {
        if (stream.index == index && stream.type == type)
            return &stream;
    }
    return nullptr;
}

const Stream *SourceFacts::mapped(int index) const
{
    for (const Stream::Type type : {Stream::Type::Video, Stream::Type::Audio, Stream::Type::Subtitle}) {
        if (const Stream *found = stream(index, type))
            return found;
    }
    return nullptr;
}

QString SourceFacts::selector(const Stream &stream, int input)
{
    return QStringLiteral("%1:%2").arg(input).arg(stream.specifier.isEmpty() ? QString::number(stream.index)
                                                                             : stream.specifier);
}

SourceFacts sourceFacts(const Media::Record &record, bool disc)
{
    SourceFacts facts;
    facts.duration = recordSeconds(record.props.value(Key::Duration));
    facts.durationEstimated = record.props.value(Key::DurationEstimated).toBool();
    for (const QVariantMap &entry : record.streams) {
        Stream stream;
        stream.type = typeOf(entry.value(Key::Type).toString());
        // A file's streams are "0.N"; a DVD's carry their own number.
        const QString index = entry.value(Key::Index).toString();
        stream.index = index.mid(index.indexOf(u'.') + 1).toInt();
        if (disc) {
            stream.specifier = discSpecifier(entry, stream.type);
            stream.id = entry.value(Key::StreamId, -1).toInt();
        }
        stream.channels = entry.value(Key::Channels).toInt();
        if (stream.type == Stream::Type::Video && facts.width == 0) {
            facts.width = entry.value(Key::Width).toInt();
            facts.height = entry.value(Key::Height).toInt();
            facts.frameRate = entry.value(Key::FrameRate).toDouble();
            facts.rotation = entry.value(Key::Rotation).toInt();
        }
        if (stream.type == Stream::Type::Audio && facts.sampleRate == 0)
            facts.sampleRate = entry.value(Key::SampleRate).toInt();
        facts.streams.append(stream);
    }
    return facts;
}

const Stream *chosenSubtitle(const Input &input, const SourceFacts &facts)
{
    if (!input.disc.contains(QLatin1String(Dvd::Subtitle)))
        return nullptr;
    return facts.stream(input.disc.value(QLatin1String(Dvd::Subtitle)).toInt() + 1, Stream::Type::Subtitle);
}

Media::Location sourceLocation(const Input &input)
{
    Media::Location location = Media::Location::parse(input.location);
    const QString title = input.disc.value(QStringLiteral("pgc"));
    const bool dvdRoot = QFileInfo(location.path).isDir() || location.path.endsWith(u".ifo", Qt::CaseInsensitive)
                         || Media::isDvdImage(location.path);
    if (location.kind == Media::Location::Kind::File && !title.isEmpty() && dvdRoot) {
        location.kind = Media::Location::Kind::DvdTitle;
        location.image = Media::isDvdImage(location.path);
    }
    if (location.kind == Media::Location::Kind::DvdTitle && !title.isEmpty())
        location.number = title.toInt();
    return location;
}

std::optional<SourceFacts> readSource(const Input &input, const Job &job, const QString &indexFolder, QString *error)
{
    if (isScript(input))
        return scriptSource(input, job, indexFolder, error);
    const Media::Location location = sourceLocation(input);
    switch (location.kind) {
    case Media::Location::Kind::File: {
        if (!QFileInfo(location.path).isFile()) {
            if (error)
                *error = QStringLiteral("the source %1 does not exist").arg(input.location);
            return std::nullopt;
        }
        QString reason;
        const auto record = Media::probeFile(location.path, input.demuxer(), &reason);
        if (!record) {
            if (error)
                *error = QStringLiteral("cannot read the source %1: %2").arg(input.location, reason);
            return std::nullopt;
        }
        return sourceFacts(*record);
    }
    case Media::Location::Kind::DvdTitle: {
        auto facts = dvdTitle(location, error);
        if (facts && !readSubtitleArea(input, *facts, error))
            return std::nullopt;
        return facts;
    }
    case Media::Location::Kind::CdTrack:
    case Media::Location::Kind::CueTrack:
        return soundTrack(location, error);
    case Media::Location::Kind::BluRayTitle:
        return bluRayTitle(location, error);
    case Media::Location::Kind::AudioCd:
        break;
    }
    if (error)
        *error = QStringLiteral("%1 names no title or track that this engine can read").arg(input.location);
    return std::nullopt;
}

double clockSeconds(const QString &text)
{
    static const QRegularExpression clock(QStringLiteral("^(-?)(\\d+):(\\d\\d):(\\d\\d(?:\\.\\d+)?)$"));
    const auto match = clock.match(text.trimmed());
    if (!match.hasMatch())
        return -1.0;
    const double seconds =
        match.captured(2).toDouble() * 3600 + match.captured(3).toDouble() * 60 + match.captured(4).toDouble();
    return match.captured(1).isEmpty() ? seconds : -seconds;
}

} // namespace Enc
