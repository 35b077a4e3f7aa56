/*
 * Turns a CUE sheet into track entries, and these into one record with a chapter for each track.
 * readCueSheet checks the file, converts its text to UTF-8, has libcue parse it and copies out
 * tags, start times and the paths of the sound files. A track's length becomes known when the next
 * track in the same file is reached. cueSheetRecord turns down CD images, probes each sound file
 * once, then uses the files' durations to check the starts and to complete the lengths that the
 * sheet leaves open.
 */
#include "media/cuesheet.h"

#include "media/audiocd.h"
#include "media/recordkeys.h"

#include "framework/tagkeys.h"

extern "C" {
#include <libcue.h>
}

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <dlfcn.h>

namespace Media {
namespace {

constexpr qint64 MaxSheetSize = 1 << 20;
constexpr int FramesPerSecond = 75;

struct CdDeleter
{
    void operator()(Cd *cd) const { cd_delete(cd); }
};
using Sheet = std::unique_ptr<Cd, CdDeleter>;

// libcdio exports a cdtext_get of its own, which the dynamic linker may bind a plain call to; libcue's is taken
// from libcue itself.
using CdTextGet = const char *(*)(enum Pti, const Cdtext *);
CdTextGet libcueCdTextGet()
{
    // The lookup runs once, on first use, and its result is kept even when it is null; textOf()
    // then gives empty texts instead of failing.
    static const CdTextGet function = [] {
        // RTLD_NOLOAD gives a handle only if the library is already in the process. The handle is
        // not closed, so the function's address stays good.
        void *library = dlopen("libcue.so.2", RTLD_LAZY | RTLD_NOLOAD);
        return library ? reinterpret_cast<CdTextGet>(dlsym(library, "cdtext_get")) : nullptr;
    }();
    return function;
}

QString textOf(const Cdtext *text, Pti field)
{
    const CdTextGet get = libcueCdTextGet();
    const char *value = text && get ? get(field, text) : nullptr;
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

// The tags that a sheet's or a track's CD-Text and remarks give.
QVariantMap tagsOf(const Cdtext *text, Rem *remarks, bool ofDisc)
{
    QVariantMap tags;
    // Empty values are not stored. A missing title can thus fall back to a default name, and a
    // track's tags cannot blank out the sheet's when the two are merged.
    auto put = [&tags](QLatin1StringView key, const QString &value) {
        if (!value.isEmpty())
            tags.insert(key, value);
    };
    put(ofDisc ? Tag::Album : Tag::Title, textOf(text, PTI_TITLE));
    put(Tag::Artist, textOf(text, PTI_PERFORMER));
    // The sheet's performer is the album's artist; a track's own performer may differ from it.
    if (ofDisc)
        put(Tag::AlbumArtist, textOf(text, PTI_PERFORMER));
    put(Tag::Composer, textOf(text, PTI_SONGWRITER));
    put(Tag::Genre, textOf(text, PTI_GENRE));
    put(Tag::Comment, textOf(text, PTI_MESSAGE));
    if (const char *date = remarks ? rem_get(REM_DATE, remarks) : nullptr)
        put(Tag::Year, QString::fromUtf8(date).trimmed());
    return tags;
}

// Each part of the name is matched without regard to case, as sheets made on other systems write them; a name
// written with backslashes is looked for beside the sheet.
QString findBeside(const QString &sheet, const QString &name)
{
    // For a name such as C:\Music\a.flac only a.flac is kept, as its folders mean nothing here.
    QString relative = name;
    if (relative.contains(u'\\'))
        relative = relative.section(u'\\', -1);
    QDir folder = QFileInfo(sheet).absoluteDir();
    // An absolute name is walked from the root in the same way, so its folders are matched without
    // regard to case too.
    if (QFileInfo(relative).isAbsolute()) {
        folder = QDir::root();
        relative = relative.mid(1);
    }
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const QStringList entries = folder.entryList((last ? QDir::Files : QDir::Dirs) | QDir::Hidden);
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const QString &entry) {
            return entry.compare(parts[i], Qt::CaseInsensitive) == 0;
        });
        // The folder listing includes "." and "..", so a name such as ../a.wav would match them.
        // Such a part ends the search as not found.
        if (found == entries.end() || *found == u".." || *found == u".")
            return {};
        if (last)
            return folder.filePath(*found);
        folder.cd(*found);
    }
    // Reached when the name has no parts at all, as with an empty one.
    return {};
}

// A sheet's text in UTF-8 for the parser, and so for every tag and name it gives: read by its byte-order mark, else
// as UTF-8 when its bytes are valid UTF-8, else as Latin-1, in which many sheets are written.
QByteArray sheetText(const QByteArray &bytes)
{
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked); // drops the mark
        return QString(decoder(bytes)).toUtf8();
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(bytes);
    // The error flag means something only after the decoding above. One invalid sequence makes the
    // whole text Latin-1: there the byte 0xE9 is é, while in UTF-8 it would have to begin a longer
    // sequence. Valid bytes are returned unchanged.
    return utf8.hasError() ? QString::fromLatin1(bytes).toUtf8() : bytes;
}

// Reads hours, minutes and seconds: "1:02:03.5" gives 3,723,500 ms. A text without exactly three
// fields, such as that of a missing duration, gives no value, which callers treat as an unknown
// length.
std::optional<qint64> msOfTimeText(const QString &text)
{
    const QStringList fields = text.split(u':');
    if (fields.size() != 3)
        return std::nullopt;
    return qRound64((fields[0].toLongLong() * 3600 + fields[1].toInt() * 60 + fields[2].toDouble()) * 1000);
}

} // namespace

std::optional<CueSheet> readCueSheet(const QString &path, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    QFile file(path);
    // The size is tested before readAll(), so no more than 1 MiB (1 << 20 bytes) is accepted for
    // reading.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxSheetSize)
        return fail(QStringLiteral("%1 cannot be read as a CUE sheet").arg(path));
    const QByteArray text = sheetText(file.readAll());
    // What is no text never reaches the parser, which would only complain about it on standard error.
    const bool plainText = std::all_of(text.begin(), text.end(),
                                       [](char c) { return uchar(c) >= 0x20 || c == '\t' || c == '\r' || c == '\n'; });
    if (!plainText)
        return fail(QStringLiteral("%1 is no text").arg(path));
    // The sheet owns its tracks and their texts. What the result needs is copied out of it before
    // it is freed on return.
    const Sheet sheet(cue_parse_string(text.constData()));
    if (!sheet || cd_get_ntrack(sheet.get()) < 1)
        return fail(QStringLiteral("%1 is no CUE sheet").arg(path));

    CueSheet result;
    result.tags = tagsOf(cd_get_cdtext(sheet.get()), cd_get_rem(sheet.get()), true);
    for (int number = 1; number <= cd_get_ntrack(sheet.get()); ++number) {
        const Track *track = cd_get_track(sheet.get(), number);
        if (!track || track_get_start(track) < 0)
            return fail(QStringLiteral("Track %1 of %2 is damaged").arg(number).arg(path));
        CueTrack entry;
        entry.number = number;
        // A file that is not named or not found leaves the field empty and is no error here;
        // cueSheetRecord and openCueTrack decide what that means for them.
        if (const char *name = track_get_filename(track))
            entry.file = findBeside(path, QString::fromUtf8(name));
        // Starts are counted in frames, 75 to the second: frame 4510 gives 60,133 ms.
        entry.startMs = track_get_start(track) * 1000 / FramesPerSecond;
        entry.tags = tagsOf(track_get_cdtext(track), track_get_rem(track), false);
        // The length is written back into the previous track. Starts of 0 and 60,133 ms in one
        // file give the first track 60,133 ms. The last track of each file keeps no length, as
        // does one followed by an earlier start.
        if (!result.tracks.isEmpty() && result.tracks.last().file == entry.file
            && entry.startMs >= result.tracks.last().startMs)
            result.tracks.last().lengthMs = entry.startMs - result.tracks.last().startMs;
        result.tracks.append(entry);
    }
    return result;
}

std::optional<Record> cueSheetRecord(const QString &path, QString *error)
{
    if (readAudioCd(path)) {
        if (error)
            *error = QStringLiteral("%1 describes an audio CD image").arg(path);
        return std::nullopt;
    }
    const std::optional<CueSheet> sheet = readCueSheet(path, error);
    if (!sheet)
        return std::nullopt;
    QHash<QString, Record> files; // each file probed once
    for (const CueTrack &track : sheet->tracks) {
        if (track.file.isEmpty()) {
            if (error)
                *error = QStringLiteral("The sound file of track %1 of %2 is missing").arg(track.number).arg(path);
            return std::nullopt;
        }
        if (files.contains(track.file))
            continue;
        std::optional<Record> sound = probeFile(track.file, error);
        // Only the first stream has to be sound; it is also the one that the record takes over.
        if (!sound || sound->streams.isEmpty() || sound->streams[0].value(Key::Type) != StreamType::Audio)
            return std::nullopt;
        files[track.file] = std::move(*sound);
    }
    // The first track's file stands for the whole sheet in format, bit rate and stream. The
    // reference stays good because nothing is added to the hash after this.
    const Record &first = files[sheet->tracks[0].file];
    Record record;
    // The tags go in first, so that the record's own keys below replace equal ones.
    record.props = sheet->tags;
    record.props.insert(Key::Url, path);
    if (const QString album = sheet->tags.value(Tag::Album).toString(); !album.isEmpty())
        record.props.insert(Key::Name, album);
    for (const auto key : {Key::Format, Key::LongName, Key::Bitrate}) {
        if (first.props.contains(key))
            record.props.insert(key, first.props.value(key));
    }
    record.streams.append(first.streams[0]);

    qint64 totalMs = 0;
    for (const CueTrack &track : sheet->tracks) {
        const std::optional<qint64> fileMs =
            msOfTimeText(files.value(track.file).props.value(Key::Duration).toString());
        // A start equal to the file's length is refused too, as no sound would be left. An unknown
        // duration skips the check.
        if (fileMs && track.startMs >= *fileMs) {
            if (error)
                *error = QStringLiteral("Track %1 of %2 starts after the end of its file").arg(track.number).arg(path);
            return std::nullopt;
        }
        // The sheet's own length comes first. Otherwise the track runs to the end of its file: a
        // start at 180,000 ms in a file of 200,000 ms gives 20,000 ms. With neither known it
        // counts as 0.
        const qint64 lengthMs = track.lengthMs.value_or(fileMs ? *fileMs - track.startMs : 0);
        totalMs += lengthMs;
        // The chapter starts from the sheet's tags and the track's replace equal keys, so a track
        // without a genre or artist inherits the sheet's.
        QVariantMap chapter = sheet->tags;
        chapter.insert(track.tags);
        chapter.insert(Key::Track, track.number);
        chapter.insert(
            Key::Name,
            track.tags.value(Tag::Title, QStringLiteral("Track %1").arg(track.number, 2, 10, QLatin1Char('0'))));
        chapter.insert(Key::Duration, timeText(lengthMs));
        record.chapters.append(chapter);
    }
    // The total is the sum of the tracks, not of the files: sound before a file's first track is
    // not counted.
    record.props.insert(Key::Duration, timeText(totalMs));
    return record;
}

} // namespace Media
