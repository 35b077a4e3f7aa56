/*
 * Gathers what the plan must know of an input. A plain file is answered from its stored index
 * where possible, and everything else goes to the media reader; a loader's record, with its
 * loosely typed maps, becomes a list of typed streams plus the picture and sound values of the
 * leading ones. The lookups then search that list by number and type. The pointers they return
 * lead into the list itself, so they hold only while the facts live and their streams stay
 * unchanged.
 */
#include "enc/encsource.h"

#include "enc/encmedia.h"
#include "enc/encoptions.h"

#include "media/recordkeys.h"
#include "media/sourceindex.h"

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
    // An unknown or missing type name keeps its stream in the list, but mapped() will not find it.
    return Stream::Type::Other;
}

// How FFmpeg finds a disc title's stream in the data fed to it: by the number the disc gives it, whatever order the
// demultiplexer meets the streams in. A DVD's picture is always its program stream's first video stream.
QString discSpecifier(const QVariantMap &record, Stream::Type type)
{
    // Written in hexadecimal: a number of 128 gives "i:0x80".
    if (record.contains(Key::StreamId))
        return QStringLiteral("i:0x%1").arg(record.value(Key::StreamId).toInt(), 0, 16);
    if (type == Stream::Type::Video)
        return QStringLiteral("i:0x%1").arg(dvdVideoId, 0, 16);
    // With an empty specifier, selector() falls back on the stream's index.
    return {};
}

double recordSeconds(const QVariant &value)
{
    // clockSeconds gives -1 for text that is no time; the clamp makes that 0, which stands for an
    // unknown length.
    return std::max(0.0, clockSeconds(value.toString()));
}

constexpr QLatin1StringView scriptSuffix("avs");

// The facts of a plain file from its index, as a probe would give them: a file named without a disc's title and read
// without a demultiplexer named for it, whose index is current.
std::optional<SourceFacts> indexedFile(const Input &input, const QString &indexFolder)
{
    if (isScript(input) || !input.demuxer().isEmpty() || input.disc.contains(QLatin1String(Dvd::Title)))
        return std::nullopt;
    const Media::Location location = Media::Location::parse(input.location);
    if (location.kind != Media::Location::Kind::File)
        return std::nullopt;
    const std::optional<Media::Record> record = Media::SourceIndex::readProbed(indexFolder, location.path);
    // No record is no failure: readSource then goes on to the media reader.
    return record ? std::optional(sourceFacts(*record)) : std::nullopt;
}

} // namespace

bool SourceFacts::hasVideo() const
{
    // 0 is a valid index, so the test is against the -1 that means none.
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

// The type is part of the key, since on a DVD sound track 1 and subtitle 1 share the number 1.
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
    // The order of this list is the precedence: on a DVD, 1 finds the first sound track before the
    // first subtitle. Streams of type Other are passed over even when their number matches.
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
        // "0.3" gives 3. Without a dot indexOf returns -1, so the text is read from position 0,
        // that is, whole.
        stream.index = index.mid(index.indexOf(u'.') + 1).toInt();
        if (disc) {
            stream.specifier = discSpecifier(entry, stream.type);
            // The default of -1 tells a missing number from a real 0.
            stream.id = entry.value(Key::StreamId, -1).toInt();
        }
        stream.channels = entry.value(Key::Channels).toInt();
        stream.language = entry.value(Key::Language).toString();
        // A width of 0 means that no picture has been taken yet. A video stream recorded without a
        // width leaves it so, and the next one replaces all four values together; they are never
        // mixed from two streams.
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
    // The option counts from 0 but the stream numbers from 1, so a value of 0 looks for subtitle
    // 1. The result is also null when the source has no subtitle of that number.
    return facts.stream(input.disc.value(QLatin1String(Dvd::Subtitle)).toInt() + 1, Stream::Type::Subtitle);
}

bool isScript(const Input &input)
{
    // Only what follows the last dot counts: "film.old.AVS" is a script, "film.avs.bak" is not.
    return QFileInfo(input.location).suffix().compare(scriptSuffix, Qt::CaseInsensitive) == 0;
}

std::optional<SourceFacts> readSource(const Input &input, const Job &job, const QString &indexFolder, QString *error)
{
    // The index gets no error to fill, so a miss leaves the caller's text untouched.
    if (auto indexed = indexedFile(input, indexFolder))
        return indexed;
    const MediaReader *reader = mediaReader(error);
    return reader ? reader->readSource(input, job, indexFolder, error) : std::nullopt;
}

double clockSeconds(const QString &text)
{
    // Hours may have any number of digits, minutes and seconds exactly two, and a fraction is
    // optional. "01:02:03.5" gives 3600 + 120 + 3.5 = 3723.5.
    static const QRegularExpression clock(QStringLiteral("^(-?)(\\d+):(\\d\\d):(\\d\\d(?:\\.\\d+)?)$"));
    const auto match = clock.match(text.trimmed());
    if (!match.hasMatch())
        return -1.0;
    const double seconds =
        match.captured(2).toDouble() * 3600 + match.captured(3).toDouble() * 60 + match.captured(4).toDouble();
    // The sign applies to the whole sum: "-00:01:30" is -90, not 0 hours plus 90 seconds.
    return match.captured(1).isEmpty() ? seconds : -seconds;
}

} // namespace Enc
