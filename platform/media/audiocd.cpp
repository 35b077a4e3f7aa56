/*
 * Opens an audio CD or cue sheet through libcdio and builds its record from the track table. A
 * disc is accepted only with at least one audio track; then each audio track with valid limits
 * becomes a chapter, and its length is added to that of the disc. CD-Text is read last, with the
 * list of the accepted tracks, so that its indexes agree with the chapter numbers.
 */
#include "media/audiocd.h"

#include "media/cdhandles.h"
#include "media/location.h"
#include "media/recordkeys.h"

#include "framework/tagkeys.h"

#include <QFileInfo>

namespace Media {
namespace CdAudio {
namespace {

// libcdio reports on standard error unless given a handler; what fails reaches the caller as an error text.
void ignoreMessage(cdio_log_level_t, const char *) {}

bool hasAudioTrack(CdIo_t *cd)
{
    const track_t first = cdio_get_first_track_num(cd);
    const track_t count = cdio_get_num_tracks(cd);
    // Either call gives this marker when the track table cannot be read; without the test it would
    // be taken as a number.
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK)
        return false;
    // Numbering need not begin at 1, so the end is counted from the first track: first 3 and count
    // 2 check tracks 3 and 4.
    for (track_t track = first; track < first + count; ++track) {
        if (cdio_get_track_format(cd, track) == TRACK_FORMAT_AUDIO)
            return true;
    }
    return false;
}

} // namespace

Cd openAudio(const QString &path)
{
    // The static makes the handler be set once, at the first call; the comma expression only
    // supplies a value to initialise it with.
    static const bool quiet = (cdio_log_set_handler(ignoreMessage), true);
    Q_UNUSED(quiet);
    const QFileInfo info(path);
    if (!info.exists())
        return nullptr;
    // Only a regular file with the suffix cue, in any case, goes to the image driver. Everything
    // else is opened as a drive.
    const bool sheet = info.isFile() && info.suffix().compare(u"cue", Qt::CaseInsensitive) == 0;
    Cd cd(cdio_open(QFile::encodeName(path).constData(), sheet ? DRIVER_BINCUE : DRIVER_DEVICE));
    if (!cd || !hasAudioTrack(cd.get()))
        return nullptr;
    return cd;
}

} // namespace CdAudio

namespace {

using namespace CdAudio;

QString textOf(const cdtext_t *text, cdtext_field_t field, track_t track)
{
    // Both a disc without CD-Text and a field that is not set end as an empty text, so callers
    // test only for that.
    const char *value = text ? cdtext_get_const(text, field, track) : nullptr;
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

// The CD-Text of the disc (track 0) and of each audio track, under the keys of a disc database record.
std::optional<Record> cdTextRecord(CdIo_t *cd, const QList<track_t> &tracks)
{
    // The text belongs to the disc handle: it is not freed here, and the handle must stay open
    // while it is read.
    const cdtext_t *text = cdio_get_cdtext(cd);
    if (!text)
        return std::nullopt;
    Record record;
    static constexpr std::pair<cdtext_field_t, QLatin1StringView> discFields[] = {
        {CDTEXT_FIELD_TITLE, Tag::Album},
        {CDTEXT_FIELD_PERFORMER, Tag::Artist},
        {CDTEXT_FIELD_GENRE, Tag::Genre},
        {CDTEXT_FIELD_COMPOSER, Tag::Composer},
    };
    for (const auto &[field, key] : discFields) {
        if (const QString value = textOf(text, field, 0); !value.isEmpty())
            record.props.insert(key, value);
    }
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        // The index is the position among the audio tracks, not the disc's own number. With data
        // in track 1 and audio in tracks 2 and 3, the text of track 2 gets index 1, like its
        // chapter.
        QVariantMap track{{Key::Index, int(i + 1)}};
        if (const QString title = textOf(text, CDTEXT_FIELD_TITLE, tracks[i]); !title.isEmpty()) {
            track.insert(Key::Name, title);
            track.insert(Tag::Title, title);
        }
        if (const QString artist = textOf(text, CDTEXT_FIELD_PERFORMER, tracks[i]); !artist.isEmpty())
            track.insert(Tag::Artist, artist);
        // The map starts with its index alone, so a size of 1 means that the track has no text.
        // Such tracks are left out, and readers must match by index, not by position in the list.
        if (track.size() > 1)
            record.streams.append(track);
    }
    // A text block without a usable field counts as no CD-Text.
    if (record.props.isEmpty() && record.streams.isEmpty())
        return std::nullopt;
    return record;
}

QString discNameOf(const QString &path)
{
    const QFileInfo info(path);
    // An image is named after its sheet, without the last suffix only: "live.1999.cue" gives
    // "live.1999".
    if (info.isFile())
        return info.completeBaseName();
    return QStringLiteral("Audio CD");
}

} // namespace

std::optional<AudioCd> readAudioCd(const QString &path, QString *error)
{
    const Cd cd = openAudio(path);
    if (!cd) {
        if (error)
            *error = QStringLiteral("No audio CD at %1").arg(path);
        return std::nullopt;
    }
    AudioCd disc;
    Record &record = disc.record;
    QList<track_t> tracks;
    qint64 lengthMs = 0;
    const track_t first = cdio_get_first_track_num(cd.get());
    for (track_t track = first; track < first + cdio_get_num_tracks(cd.get()); ++track) {
        if (cdio_get_track_format(cd.get(), track) != TRACK_FORMAT_AUDIO)
            continue;
        const lsn_t start = cdio_get_track_lsn(cd.get(), track);
        const lsn_t last = cdio_get_track_last_lsn(cd.get(), track);
        // Skipped before the track is numbered, so that chapter numbers stay without gaps.
        if (start == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN || last < start)
            continue;
        tracks.append(track);
        const int number = int(tracks.size());
        // Padded to two digits: 3 gives "Track 03".
        const QString name = QStringLiteral("Track %1").arg(number, 2, 10, QLatin1Char('0'));
        // The first and the last sector both belong to the track, hence the 1: sectors 0 to 749
        // are 750 sectors, 10 seconds at 75 a second.
        const qint64 durationMs = msOfSectors(last - start + 1);
        lengthMs += durationMs;
        record.chapters.append({{Key::FileName, Location::cdTrackFileName(number)},
                                {Key::Name, name},
                                {Key::OriginalName, name},
                                {Key::Track, number},
                                {Key::Duration, timeText(durationMs)},
                                {Key::MediaType, StreamType::Audio}});
    }
    const Location location{Location::Kind::AudioCd, path};
    // The duration is the sum of the listed tracks, so data tracks do not count. The bit rate is
    // that of CD sound: 44100 samples, 2 channels and 16 bits give 1411200 bits a second.
    record.props = {{Key::Url, location.toString()},
                    {Key::DiscName, discNameOf(path)},
                    {Key::Duration, timeText(lengthMs)},
                    {Key::Bitrate, 44100 * 2 * 16}};
    // One stream stands for the whole disc, as all its audio tracks share this format.
    record.streams.append({{Key::Type, StreamType::Audio},
                           {Key::Index, QStringLiteral("0.0")},
                           {Key::CodecName, QStringLiteral("pcm_s16le")},
                           {Key::Bitrate, 44100 * 2 * 16},
                           {Key::Channels, 2},
                           {Key::SampleRate, 44100},
                           {Key::Duration, timeText(lengthMs)}});
    disc.cdText = cdTextRecord(cd.get(), tracks);
    return disc;
}

} // namespace Media
