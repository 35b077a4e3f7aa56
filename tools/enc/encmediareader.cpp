// The engine's media reader: the part of enc that reads through FFmpeg's and the disc libraries, loaded when a task
// needs it (encmedia.h).

#include "enc/encfeeder.h"
#include "enc/encmedia.h"
#include "enc/encoptions.h"
#include "enc/encscript.h"

#include "media/bluray.h"
#include "media/discreader.h"
#include "media/dvd.h"
#include "media/recordkeys.h"
#include "media/subtitlearea.h"

#include <QFileInfo>

namespace Enc {

namespace {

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
    const auto record = Media::readDvdTitle(location, error);
    if (!record)
        return std::nullopt;
    SourceFacts facts = sourceFacts(*record, true);
    facts.disc = location;
    facts.disc->number = std::max(1, location.number);
    facts.feedFormat = QStringLiteral("mpeg");
    return facts;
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
    options.angle = Dvd::angle(input.disc);
    QString reason;
    facts.subtitleArea = Media::subtitleArea(*facts.disc, subtitle->id, options, &reason);
    if (!facts.subtitleArea && error)
        *error = QStringLiteral("cannot read the subtitle of %1: %2").arg(input.location, reason);
    return facts.subtitleArea.has_value();
}

std::optional<SourceFacts> readMedia(const Input &input, const Job &job, const QString &indexFolder, QString *error)
{
    if (isScript(input))
        return scriptSource(input, job, indexFolder, error);
    const Media::Location location =
        Media::resolveLocation(input.location, input.disc.value(QLatin1String(Dvd::Title)));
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

class Reader final : public MediaReader
{
public:
    std::optional<SourceFacts> readSource(const Input &input, const Job &job, const QString &indexFolder,
                                          QString *error) const override
    {
        return readMedia(input, job, indexFolder, error);
    }

    std::unique_ptr<DiscFeedThread> openDisc(const Feed &feed, QString *error) const override
    {
        return Feeder::open(feed, error);
    }

    std::unique_ptr<FeedThread> openScript(const Feed &feed, const QString &indexFolder, QString *error) const override
    {
        return ScriptFeeder::open(*feed.script, Media::ServedRange{feed.start, feed.length}, indexFolder, error);
    }
};

} // namespace

} // namespace Enc

const Enc::MediaReader *oxmEncMediaReader()
{
    static const Enc::Reader reader;
    return &reader;
}
