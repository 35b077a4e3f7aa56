/*
 * Reads a DVD's information files into records that describe its titles, with their streams and
 * chapters. readDvd opens the disc, takes the title table from information file 0 and has
 * titleRecord build one record for each title, which in turn opens the file of the title's own
 * title set. The attributes there say what a stream is, while the program chain says whether the
 * title has it and under which number. readDvdTitle goes through the same full reading and picks
 * one record out of the result.
 */
#include "media/dvd.h"

#include "media/languages.h"
#include "media/location.h"
#include "media/recordkeys.h"

#include "media/dvdhandles.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace Media {
namespace {

using namespace DvdRead;

// The codecs of the audio format field of an audio attribute, and the first number of their streams in the
// program stream: sub-streams of the private stream, and MPEG audio as FFmpeg numbers it (0x100 + its stream id).
struct AudioCoding
{
    const char *codec;
    int firstStreamId;
};
// Indexed by the three-bit format code. An empty codec makes audioStream leave out the codec name,
// the format and the stream id.
constexpr std::array<AudioCoding, 8> audioCodings{
    {{"ac3", 0x80}, {"", 0}, {"mp2", 0x1c0}, {"mp2", 0x1c0}, {"pcm_dvd", 0xa0}, {"", 0}, {"dts", 0x88}, {"", 0}}};
constexpr int firstSubtitleStreamId = 0x20;
// The display aspect code of a 16:9 picture in the title set's video attributes.
constexpr int wideAspect = 3;

// The high byte is the first letter: 0x656e gives "en". Both 0 and 0xffff count as no language and
// give an empty text.
QString twoLetters(uint16_t code)
{
    if (code == 0 || code == 0xffff)
        return {};
    return QString(QChar(char16_t(code >> 8))) + QChar(char16_t(code & 0xff));
}

// Prefers the volume label; without one, or when it is blank after trimming, the name comes from
// the folder, or from the file without its last suffix.
QString discNameOf(dvd_reader_t *dvd, const QString &path)
{
    char label[33] = {};
    if (DVDUDFVolumeInfo(dvd, label, sizeof label, nullptr, 0) == 0) {
        if (const QString name = QString::fromLatin1(label).trimmed(); !name.isEmpty())
            return name;
    }
    const QFileInfo info(openablePath(path));
    return info.isDir() ? QDir(info.absoluteFilePath()).dirName() : info.completeBaseName();
}

// Size code 3 halves the lines as well as the width: with video format 1 it gives 352 by 288 at 25
// pictures a second. The aspect ratio is that of the display, not width divided by height, so a
// 720 by 480 picture may still be 16:9.
QVariantMap videoStream(const video_attr_t &video)
{
    const bool pal = video.video_format == 1;
    static constexpr int widths[] = {720, 704, 352, 352};
    const int height = video.picture_size == 3 ? (pal ? 288 : 240) : (pal ? 576 : 480);
    return {{Key::Type, StreamType::Video},
            {Key::Index, QStringLiteral("0.0")},
            {Key::CodecName, video.mpeg_version == 0 ? QStringLiteral("mpeg1video") : QStringLiteral("mpeg2video")},
            {Key::Width, widths[video.picture_size & 3]},
            {Key::Height, height},
            {Key::AspectRatio, video.display_aspect_ratio == wideAspect ? 16.0 / 9.0 : 4.0 / 3.0},
            {Key::FrameRate, pal ? QStringLiteral("25") : QStringLiteral("29.97")}};
}

// physical is the track's number among those of its coding in the title's data, from the program chain.
QVariantMap audioStream(const audio_attr_t &audio, int number, int physical)
{
    const AudioCoding &coding = audioCodings[audio.audio_format & 7];
    const QString codec = QString::fromLatin1(coding.codec);
    const QString code = twoLetters(audio.lang_code);
    // The disc stores the count less one: 5 means six channels.
    const int channels = audio.channels + 1;
    QString word = languageWord(code);
    if (word.isEmpty())
        word = QStringLiteral("Unknown");
    // number counts from 1, but the audio track from 0, as the reader option "audio_track" does.
    QVariantMap stream{{Key::Type, StreamType::Audio},
                       {Key::Index, QString::number(number)},
                       {Key::AudioTrack, number - 1},
                       {Key::Name, QStringLiteral("%1 %2 %3ch").arg(word, codec.toUpper()).arg(channels)},
                       {Key::Channels, channels},
                       {Key::SampleRate, audio.sample_frequency == 1 ? 96000 : 48000}};
    if (!codec.isEmpty()) {
        stream.insert(Key::CodecName, codec);
        // The disc's own coding number, which the converter's list carries as it stands.
        stream.insert(Key::AudioFormat, int(audio.audio_format & 7));
        // The second AC-3 stream, physical 1, becomes 0x81; the first DTS stream, physical 0,
        // becomes 0x88.
        stream.insert(Key::StreamId, coding.firstStreamId + physical);
    }
    if (const QString code3 = languageCode3(code); !code3.isEmpty())
        stream.insert(Key::Language, code3);
    return stream;
}

// physical is at most 31, so the stream ids run from 0x20 to 0x3f. A subtitle without a known
// language is named by its number.
QVariantMap subtitleStream(const subp_attr_t &subtitle, int number, int physical)
{
    const QString code = twoLetters(subtitle.lang_code);
    QString word = languageWord(code);
    if (word.isEmpty())
        word = QStringLiteral("Subtitle %1").arg(number);
    QVariantMap stream{{Key::Type, StreamType::Subtitle},
                       {Key::Index, QString::number(number)},
                       {Key::Name, word},
                       {Key::CodecName, QStringLiteral("dvd_subtitle")},
                       {Key::StreamId, firstSubtitleStreamId + physical}};
    if (const QString code3 = languageCode3(code); !code3.isEmpty())
        stream.insert(Key::Language, code3);
    return stream;
}

// Gives nullopt when the title set cannot be opened, lacks a needed table or yields no chapters;
// readDvd then leaves the title out. Of disc only the name is used, which must be filled in before
// the call.
std::optional<Record> titleRecord(dvd_reader_t *dvd, const title_info_t &info, int number, const DvdDisc &disc,
                                  const QString &path)
{
    const Ifo vts = openInfo(dvd, info.title_set_nr);
    if (!vts || !vts->vtsi_mat || !vts->vts_pgcit)
        return std::nullopt;
    const TitleCells times = titleCells(vts.get(), info.vts_ttn, 1);
    if (times.chapterStarts.isEmpty())
        return std::nullopt;
    const vtsi_mat_t &attributes = *vts->vtsi_mat;
    // Titles and program chains are numbered from 1 on the disc, hence the steps down by one. The
    // chain of the title's first chapter decides on the streams of the whole title.
    const int firstPgc = vts->vts_ptt_srpt->title[info.vts_ttn - 1].ptt[0].pgcn;
    const pgc_t *pgc = vts->vts_pgcit->pgci_srp[firstPgc - 1].pgc;

    Record record;
    const QString name = QStringLiteral("Title %1").arg(number);
    Location location{Location::Kind::DvdTitle, path, number, isDvdImage(path)};
    const QVariantMap video = videoStream(attributes.vts_video_attr);
    record.props = {{Key::Url, location.toString()},
                    {Key::Name, name},
                    {Key::ParseName, name},
                    {Key::DiscName, disc.discName},
                    {Key::TitleNumber, number},
                    {Key::Angles, std::max<int>(info.nr_of_angles, 1)},
                    {Key::ChapterCount, int(times.chapterStarts.size())},
                    {Key::Duration, timeText(times.lengthMs)},
                    {Key::Width, video.value(Key::Width)},
                    {Key::Height, video.value(Key::Height)},
                    {Key::AspectRatio, video.value(Key::AspectRatio)}};
    record.streams.append(video);
    int audioNumber = 0;
    // The limit keeps the index inside the disc's tables of 8 audio entries, whatever count the
    // file declares.
    for (int i = 0; i < std::min<int>(attributes.nr_of_vts_audio_streams, 8); ++i) {
        if (pgc && !(pgc->audio_control[i] & 0x8000))
            continue; // declared by the title set, absent from this title
        // A control word of 0x8100 means present, with physical number 1. Without a program chain
        // the place in the table has to serve.
        const int physical = pgc ? (pgc->audio_control[i] >> 8) & 7 : i;
        // Only tracks that are present are counted: if entry 0 is absent, entry 1 becomes number
        // 1.
        record.streams.append(audioStream(attributes.vts_audio_attr[i], ++audioNumber, physical));
        // The title's own sample rate is that of its first present track.
        if (audioNumber == 1)
            record.props.insert(Key::SampleRate, record.streams.last().value(Key::SampleRate));
    }
    int subtitleNumber = 0;
    for (int i = 0; i < std::min<int>(attributes.nr_of_vts_subp_streams, 32); ++i) {
        if (pgc && !(pgc->subp_control[i] & 0x80000000))
            continue;
        // Each shape of the picture has its own stream: a wide title shows the wide one, any other the 4:3 one.
        const int shift = attributes.vts_video_attr.display_aspect_ratio == wideAspect ? 16 : 24;
        // A control word of 0x80030200 gives 3 for a wide title, thus stream 0x23, and 0 for any
        // other, thus 0x20.
        const int physical = pgc ? (pgc->subp_control[i] >> shift) & 0x1f : i;
        record.streams.append(subtitleStream(attributes.vts_subp_attr[i], ++subtitleNumber, physical));
    }
    for (qsizetype chapter = 0; chapter < times.chapterStarts.size(); ++chapter) {
        // A chapter lasts until the next one starts, the last until the title ends: starts at 0
        // and 60000 ms in a title of 90000 ms give 60000 and 30000. A negative difference is
        // recorded as 0.
        const qint64 end = chapter + 1 < times.chapterStarts.size() ? times.chapterStarts[chapter + 1] : times.lengthMs;
        const QString chapterName = QStringLiteral("Chapter %1").arg(chapter + 1);
        record.chapters.append({{Key::Index, int(chapter + 1)},
                                {Key::Name, chapterName},
                                {Key::OriginalName, chapterName},
                                {Key::ParseName, chapterName},
                                {Key::Start, timeText(times.chapterStarts[chapter])},
                                {Key::Duration, timeText(std::max<qint64>(end - times.chapterStarts[chapter], 0))}});
    }
    return record;
}

} // namespace

// Opens the file as a DVD on every call, so it is no cheap test. Folders and IFO files are ruled
// out first, since they can belong to a DVD without being an image.
bool isDvdImage(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.suffix().compare(u"ifo", Qt::CaseInsensitive) == 0)
        return false;
    const Dvd dvd = DvdRead::open(path);
    return dvd && openInfo(dvd.get(), 0) != nullptr;
}

std::optional<DvdDisc> readDvd(const QString &path, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const Dvd dvd = DvdRead::open(path);
    if (!dvd)
        return fail(QStringLiteral("No DVD-Video at %1").arg(path));
    // Declared after dvd, so it is released before the reader that it was opened from.
    const Ifo vmg = openInfo(dvd.get(), 0);
    if (!vmg)
        return fail(QStringLiteral("The DVD's information file is damaged"));
    if (!vmg->tt_srpt)
        return fail(QStringLiteral("The DVD's title table cannot be read"));

    DvdDisc disc;
    disc.discName = discNameOf(dvd.get(), path);
    // A title that cannot be read is skipped without renumbering the rest: if title 2 fails, the
    // list holds 1 and 3.
    for (int title = 1; title <= vmg->tt_srpt->nr_of_srpts; ++title) {
        if (auto record = titleRecord(dvd.get(), vmg->tt_srpt->title[title - 1], title, disc, path))
            disc.titles.append(std::move(*record));
    }
    if (disc.titles.isEmpty())
        return fail(QStringLiteral("The DVD has no readable title"));
    return disc;
}

std::optional<Record> readDvdTitle(const Location &location, QString *error)
{
    const auto disc = readDvd(location.path, error);
    if (!disc)
        return std::nullopt;
    const int title = std::max(1, location.number);
    // Searched by number, not by position, because skipped titles leave gaps in the list.
    for (const Record &record : disc->titles) {
        if (record.props.value(Key::TitleNumber).toInt() == title)
            return record;
    }
    if (error)
        *error = QStringLiteral("the DVD has no title %1").arg(title);
    return std::nullopt;
}

} // namespace Media
