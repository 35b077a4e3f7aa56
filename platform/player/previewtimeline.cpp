/*
 * Turns preview records into what a frame server plays and into the source entry of an output
 * script. timelineOf sends a script record to the script loader and gives other records one
 * segment through segmentOf; sequenceOf and outputSourceOf use segmentOf too, so start, length and
 * seeking agree. The record's scheme mostly picks the branch, and times arrive in milliseconds and
 * leave in seconds. No state is shared, but markSoundOnlySegments and fitToOutput change a
 * timeline in place, so they run after it is built.
 */
#include "player/previewtimeline_p.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "media/location.h"
#include "media/record.h"
#include "profiles/profilekeys.h"
#include "scripts/mediainfokeys.h"
#include "scripts/scriptinterpreter.h"

#include <QStringList>

#include <algorithm>

namespace Player {

namespace {

constexpr QLatin1StringView ScriptKind{"avs"};
constexpr QLatin1StringView PictureKind{"picture"};
constexpr QLatin1StringView DvdKind{"dvd"};
constexpr QLatin1StringView DvdImageKind{"dvdiso"};
constexpr QLatin1StringView BluRayKind{"bdfile"};
constexpr QLatin1StringView DvdImagePrefix{"DVDISO://"};
constexpr QLatin1StringView OptionsHead{"dvd info"};
constexpr int MirroredAngle = 180; // an effect model's mirror value that mirrors the picture

// An EXIF orientation: the clockwise turn and then the left-right mirror that bring the stored picture upright.
struct Upright
{
    int orientation;
    double degrees;
    bool mirrored;
};

// Orientation 1 and values outside 2 to 8 have no row, so a lookup finds nothing and the picture
// stays as stored.
constexpr Upright UprightTable[] = {
    {2, 0.0, true},   {3, 180.0, false}, {4, 180.0, true},  {5, 90.0, true},
    {6, 90.0, false}, {7, 270.0, true},  {8, 270.0, false},
};

std::optional<Upright> uprightOf(int orientation)
{
    for (const Upright &entry : UprightTable) {
        if (entry.orientation == orientation)
            return entry;
    }
    return std::nullopt;
}

// Milliseconds of the record's clip; 0 plays to the end.
double lengthSeconds(const PreviewCellInfo &cell)
{
    // Both times are milliseconds and the result is seconds: 2000 to 5500 gives 3.5. An end that
    // is negative, or not after the start, gives 0.
    return cell.endTime >= 0 && cell.endTime > cell.startTime ? (cell.endTime - cell.startTime) / 1000.0 : 0.0;
}

// A still has no end of its own: one without a clip shows for the default display time.
double pictureSeconds(const PreviewCellInfo &cell)
{
    const double seconds = lengthSeconds(cell);
    if (seconds > 0.0)
        return seconds;
    // A duration of 4000 shows the picture for 4 seconds; 0 or less falls back to the default.
    return cell.duration > 0 ? cell.duration / 1000.0 : Param::DefaultTimeDelayMs / 1000.0;
}

// Where the record's source lies, as the frame server reads it: a disc title is one whatever its text looks like.
QString locationOf(const PreviewCellInfo &cell)
{
    Media::Location location = Media::Location::parse(cell.fileName);
    // The scheme outranks the text: a plain path under a disc scheme parses as another kind, so
    // the location is rebuilt as a title around the same path.
    if ((cell.scheme == DvdKind || cell.scheme == DvdImageKind) && location.kind != Media::Location::Kind::DvdTitle)
        location = {Media::Location::Kind::DvdTitle, location.path, 0, cell.scheme == DvdImageKind};
    return location.toString();
}

Media::SubtitleStyle styleOf(const PreviewCellSubtitleInfo &info)
{
    // The record packs red + green * 256 + blue * 65536; the server takes 0xRRGGBB.
    const auto rgb = [](int packed) {
        // Red and blue change places and green stays: 0x332211 becomes 0x112233.
        const unsigned value = unsigned(packed);
        return ((value & 0xFFu) << 16) | (value & 0xFF00u) | ((value >> 16) & 0xFFu);
    };
    Media::SubtitleStyle style;
    if (!info.fontName.isEmpty())
        style.font = info.fontName;
    if (info.fontSize > 0)
        style.size = info.fontSize;
    style.fontColour = rgb(info.fontColor);
    style.frameColour = rgb(info.frameColor);
    style.frameSize = std::max(0, info.frameSize);
    style.transparency = std::clamp(info.transparency, 0, 100);
    style.lineMargin = std::max(0, info.lineMargin);
    // fontStyle holds one value, not a set of flags, so BoldItalic is tested for both bold and
    // italic.
    style.bold =
        info.fontStyle == PreviewCellSubtitleInfo::Bold || info.fontStyle == PreviewCellSubtitleInfo::BoldItalic;
    style.italic =
        info.fontStyle == PreviewCellSubtitleInfo::Italic || info.fontStyle == PreviewCellSubtitleInfo::BoldItalic;
    return style;
}

} // namespace

bool isScript(const PreviewCellInfo &cell)
{
    return cell.scheme.isEmpty() || cell.scheme == ScriptKind;
}

bool isPicture(const PreviewCellInfo &cell)
{
    return cell.scheme == PictureKind;
}

bool isDisc(const PreviewCellInfo &cell)
{
    // The file name is parsed as well, so a record with another scheme still counts as a disc when
    // its text reads as a DVD title.
    return cell.scheme == DvdKind || cell.scheme == DvdImageKind
           || Media::Location::parse(cell.fileName).kind == Media::Location::Kind::DvdTitle;
}

QMap<QString, QString> discOptionsOf(const QString &params)
{
    // "dvd info,enable,1,,a,5,b" loses its three head fields and the empty one and gives a = 5; b
    // has no value and drops out. A name given twice keeps its last value.
    QStringList fields = params.split(u',');
    // The head names the options and switches them on; pairs follow it, after an empty field from some callers.
    if (fields.size() >= 3 && fields.at(0).trimmed() == OptionsHead)
        fields.erase(fields.begin(), fields.begin() + 3);
    // An empty field left here would shift the pairs by one, and values would be taken for names.
    if (!fields.isEmpty() && fields.first().trimmed().isEmpty())
        fields.removeFirst();
    QMap<QString, QString> options;
    for (qsizetype at = 0; at + 1 < fields.size(); at += 2) {
        const QString name = fields.at(at).trimmed();
        if (!name.isEmpty())
            options.insert(name, fields.at(at + 1).trimmed());
    }
    return options;
}

QList<Media::PictureStep> orientationSteps(int orientation)
{
    const std::optional<Upright> upright = uprightOf(orientation);
    QList<Media::PictureStep> steps;
    if (!upright)
        return steps;
    // The turn goes in before the mirror because the order matters: orientation 5 is a turn of 90
    // and then a mirror, and the reverse order would give the result of orientation 7.
    if (upright->degrees != 0.0)
        steps.append(Media::Turn{upright->degrees});
    if (upright->mirrored)
        steps.append(Media::Mirror{true, false});
    return steps;
}

std::optional<Media::BurntSubtitle>
burntSubtitleOf(const PreviewCellInfo &cell, const std::optional<PreviewCellSubtitleInfo> &style, bool keepSourceStyle)
{
    // A disc's subtitle is chosen by its reader options.
    if (!style || cell.subtitleStreamId < 0 || isDisc(cell))
        return std::nullopt;
    Media::BurntSubtitle subtitle;
    subtitle.stream = cell.subtitleStreamId;
    // The style stays unset when keepSourceStyle or the record's sourcePreview is set; the stream
    // is chosen either way.
    if (!keepSourceStyle && !style->sourcePreview)
        subtitle.style = styleOf(*style);
    return subtitle;
}

Media::Segment segmentOf(const PreviewCellInfo &cell, const QMap<QString, QString> &discOptions)
{
    Media::Segment segment;
    segment.location = locationOf(cell);
    segment.start = std::max<qint64>(0, cell.startTime) / 1000.0;
    segment.displayRatio = std::max(0.0, cell.aspectRatio);
    // The record counts embedded tracks from 0, the segment from 1; the two special values are alike.
    segment.audioTrack = cell.audioStreamId >= 0                         ? cell.audioStreamId + 1
                         : cell.audioStreamId == Media::Segment::NoTrack ? Media::Segment::NoTrack
                                                                         : Media::Segment::DefaultTrack;
    // A picture returns early, so the disc and seek choices below never touch it. Extra data that
    // is no number reads as 0, for which orientationSteps gives no steps.
    if (isPicture(cell)) {
        segment.kind = Media::Segment::Kind::Picture;
        segment.start = 0.0;
        segment.length = pictureSeconds(cell);
        segment.picture = orientationSteps(cell.extraData.toInt());
        return segment;
    }
    segment.length = lengthSeconds(cell);
    if (isDisc(cell)) {
        segment.seek = Media::Segment::Seek::Timestamp;
        segment.discOptions = discOptions;
    } else if (cell.scheme == BluRayKind) {
        segment.seek = Media::Segment::Seek::Timestamp;
    }
    return segment;
}

std::optional<Media::Timeline> timelineOf(const PreviewCellInfo &cell, const QMap<QString, QString> &discOptions,
                                          QString *error)
{
    if (isScript(cell)) {
        Script::ScriptError scriptError;
        std::optional<Media::Timeline> timeline = Script::loadScript(cell.fileName, &scriptError);
        // The error is written only when the script fails and may be null, so success is judged by
        // the returned optional, not by the text.
        if (!timeline && error)
            *error = scriptError.text();
        return timeline;
    }
    Media::Timeline timeline;
    timeline.segments.append(segmentOf(cell, discOptions));
    return timeline;
}

PictureFacts pictureFactsOf(const QString &path)
{
    PictureFacts facts;
    const std::optional<Media::Record> record = Media::probeFile(path);
    // An unreadable file keeps soundOnly false, so markSoundOnlySegments leaves its segment as
    // video.
    if (!record)
        return facts;
    facts.read = true;
    const auto video = std::ranges::find_if(record->streams, [](const QVariantMap &stream) {
        return stream.value(Key::Type).toString() == StreamType::Video;
    });
    // Without a video stream the iterator is the end and must not be read, hence the test before
    // the size is taken. A file with no streams at all also counts as sound only.
    facts.soundOnly = video == record->streams.end();
    if (!facts.soundOnly)
        facts.stored = QSize(video->value(Key::Width).toInt(), video->value(Key::Height).toInt());
    return facts;
}

void markSoundOnlySegments(Media::Timeline &timeline)
{
    if (timeline.isGraph())
        return;
    for (Media::Segment &segment : timeline.segments) {
        if (segment.kind != Media::Segment::Kind::Video)
            continue;
        const Media::Location location = Media::Location::parse(segment.location);
        // CD and CUE tracks are known from the location alone; a plain file has its headers read,
        // and other kinds stay video.
        bool soundOnly = location.kind == Media::Location::Kind::CdTrack
                         || location.kind == Media::Location::Kind::CueTrack
                         || location.kind == Media::Location::Kind::AudioCd;
        if (location.kind == Media::Location::Kind::File)
            soundOnly = pictureFactsOf(location.path).soundOnly;
        if (soundOnly)
            segment.kind = Media::Segment::Kind::Audio;
    }
}

Media::Timeline sequenceOf(const QList<PreviewCellInfo> &cells)
{
    Media::Timeline timeline;
    for (const PreviewCellInfo &cell : cells) {
        if (isScript(cell))
            continue; // a part is a source; scripts are shown one at a time
        // The transition goes in ahead of the segment it leads into, so three sources give two.
        // Testing the segments, not the place in the list, keeps a skipped script from leaving a
        // transition behind.
        if (!timeline.segments.isEmpty())
            timeline.transitions.append(Media::Transition{});
        timeline.segments.append(segmentOf(cell, {}));
    }
    return timeline;
}

void fitToOutput(Media::Timeline &timeline, QSize destSize, int zoom)
{
    // QSize is empty when either side is 0 or less, so 1280 by 0 leaves the timeline's format as
    // it was.
    if (!destSize.isEmpty()) {
        timeline.format.width = destSize.width();
        timeline.format.height = destSize.height();
    }
    // Clamped before the cast, so a number out of range becomes the nearer end mode.
    const auto fit = Media::Zoom(std::clamp(zoom, int(Media::Zoom::Letterbox), int(Media::Zoom::FillFrame)));
    for (Media::Segment &segment : timeline.segments)
        segment.zoom = fit;
}

MediaInfo outputSourceOf(const PreviewCellInfo &cell, const QMap<QString, QString> &discOptions,
                         const OxEffectModel &model, QSize display, bool soundOnly)
{
    const Media::Segment segment = segmentOf(cell, discOptions);
    MediaInfo source;
    QVariantMap &keys = source.keys;
    // An image record whose name lacks the prefix gets it here; otherwise the url is the location
    // text that the preview plays.
    keys.insert(ScriptKey::Url, cell.scheme == DvdImageKind && !cell.fileName.startsWith(DvdImagePrefix)
                                    ? DvdImagePrefix + cell.fileName
                                    : segment.location);
    keys.insert(ScriptKey::Type, isPicture(cell) ? QString(SourceType::Image)
                                 : soundOnly     ? QString(StreamType::Audio)
                                                 : QString(StreamType::Video));
    keys.insert(ScriptKey::Start, segment.start);
    keys.insert(ScriptKey::Length, segment.length);
    keys.insert(ScriptKey::SeekMode,
                segment.seek == Media::Segment::Seek::Timestamp ? SeekMode::Timestamp : SeekMode::Frames);
    if (segment.displayRatio > 0.0)
        keys.insert(ScriptKey::DisplayRatio, segment.displayRatio);
    if (!display.isEmpty()) {
        keys.insert(ScriptKey::StoredWidth, display.width());
        keys.insert(ScriptKey::StoredHeight, display.height());
    }
    if (cell.audioStreamId == Media::Segment::NoTrack)
        keys.insert(ScriptKey::UseAudio, false);
    for (auto option = discOptions.cbegin(); option != discOptions.cend(); ++option)
        source.dvdOptions.insert(option.key(), option.value());

    // The user's turn and mirrors, after the picture's own upright turn.
    constexpr QLatin1StringView Crop = EffectCategory::Crop;
    const std::optional<Upright> upright = isPicture(cell) ? uprightOf(cell.extraData.toInt()) : std::nullopt;
    keys.insert(ScriptKey::RotationAngle, model.data(EffectKey::CropRotationNow, Crop).toInt());
    if (upright)
        keys.insert(ScriptKey::AutoRotationAngle, upright->degrees);
    const bool leftRight = model.data(EffectKey::CropRotationNowX, Crop).toInt() == MirroredAngle;
    // Two left-right mirrors cancel: orientation 2 with the user's own mirror compares true with
    // true and gives no flip. The table has no vertical mirror, so that flip is the model's alone.
    keys.insert(ScriptKey::FlipHorizontal, leftRight != (upright && upright->mirrored));
    keys.insert(ScriptKey::FlipVertical, model.data(EffectKey::CropRotationNowY, Crop).toInt() == MirroredAngle);
    return source;
}

} // namespace Player
