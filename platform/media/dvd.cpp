#include "media/dvd.h"

#include "media/languages.h"
#include "media/location.h"
#include "media/recordkeys.h"

extern "C" {
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
}

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <memory>

namespace Media {
namespace {

struct DvdCloser
{
    void operator()(dvd_reader_t *dvd) const { DVDClose(dvd); }
};
struct IfoCloser
{
    void operator()(ifo_handle_t *ifo) const { ifoClose(ifo); }
};
using Dvd = std::unique_ptr<dvd_reader_t, DvdCloser>;
using Ifo = std::unique_ptr<ifo_handle_t, IfoCloser>;

// libdvdread talks on standard error unless given a logger; what fails reaches the caller as an error text.
void ignoreMessage(void *, dvd_logger_level_t, const char *, va_list) {}

Dvd openDvd(const QString &path)
{
    static const dvd_logger_cb quiet{ignoreMessage};
    return Dvd(DVDOpen2(nullptr, &quiet, QFile::encodeName(path).constData()));
}

constexpr int BlockSize = DVD_VIDEO_LB_LEN;

quint32 bigEndian32(const unsigned char *data)
{
    return quint32(data[0]) << 24 | quint32(data[1]) << 16 | quint32(data[2]) << 8 | data[3];
}

// libdvdread frees memory twice on some damaged information files, so each one is checked before it opens it: its
// mark, and that every table it points to lies inside it.
bool infoFileIsWhole(dvd_reader_t *dvd, int titleSet)
{
    struct FileCloser
    {
        void operator()(dvd_file_t *file) const { DVDCloseFile(file); }
    };
    const std::unique_ptr<dvd_file_t, FileCloser> file(DVDOpenFile(dvd, titleSet, DVD_READ_INFO_FILE));
    if (!file)
        return false;
    const ssize_t blocks = DVDFileSize(file.get());
    unsigned char header[BlockSize];
    if (blocks < 1 || DVDReadBytes(file.get(), header, BlockSize) != BlockSize)
        return false;
    const char *mark = titleSet == 0 ? "DVDVIDEO-VMG" : "DVDVIDEO-VTS";
    if (memcmp(header, mark, 12) != 0 || bigEndian32(header + 0x1c) >= quint64(blocks))
        return false;
    // The sector pointers of the tables: 0xc4 to 0xdc in the manager's file, 0xc8 to 0xe4 in a title set's.
    const int first = titleSet == 0 ? 0xc4 : 0xc8;
    const int last = titleSet == 0 ? 0xdc : 0xe4;
    for (int offset = first; offset <= last; offset += 4) {
        if (bigEndian32(header + offset) >= quint64(blocks))
            return false;
    }
    return true;
}

// The codecs of the audio format field of an audio attribute.
constexpr std::array<const char *, 8> audioCodecs{"ac3", "", "mp2", "mp2", "pcm_dvd", "", "dts", ""};

int bcd(uint8_t value)
{
    return (value >> 4) * 10 + (value & 0x0f);
}

// A playback time: hours, minutes and seconds in BCD, frames with the frame rate in the top two bits.
qint64 msOf(const dvd_time_t &time)
{
    const double rate = (time.frame_u & 0xc0) == 0x40 ? 25.0 : 30000.0 / 1001.0;
    const int frames = bcd(time.frame_u & 0x3f);
    return (bcd(time.hour) * 3600 + bcd(time.minute) * 60 + bcd(time.second)) * 1000LL + qint64(frames * 1000.0 / rate);
}

QString twoLetters(uint16_t code)
{
    if (code == 0 || code == 0xffff)
        return {};
    return QString(QChar(char16_t(code >> 8))) + QChar(char16_t(code & 0xff));
}

// What DVDOpen takes for the path: the folder above VIDEO_TS for a folder or IFO file, else the path itself.
QString openablePath(const QString &path)
{
    const QFileInfo info(path);
    QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (info.isFile() && info.suffix().compare(u"ifo", Qt::CaseInsensitive) != 0)
        return path; // an image
    if (QFileInfo(folder).fileName().compare(u"VIDEO_TS", Qt::CaseInsensitive) == 0)
        folder = QFileInfo(folder).absolutePath();
    return info.exists() ? folder : path;
}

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
            {Key::AspectRatio, video.display_aspect_ratio == 3 ? 16.0 / 9.0 : 4.0 / 3.0},
            {Key::FrameRate, pal ? QStringLiteral("25") : QStringLiteral("29.97")}};
}

QVariantMap audioStream(const audio_attr_t &audio, int number)
{
    const QString codec = QString::fromLatin1(audioCodecs[audio.audio_format & 7]);
    const QString code = twoLetters(audio.lang_code);
    const int channels = audio.channels + 1;
    QString word = languageWord(code);
    if (word.isEmpty())
        word = QStringLiteral("Unknown");
    QVariantMap stream{{Key::Type, StreamType::Audio},
                       {Key::Index, QString::number(number)},
                       {Key::AudioTrack, number - 1},
                       {Key::Name, QStringLiteral("%1 %2 %3ch").arg(word, codec.toUpper()).arg(channels)},
                       {Key::Channels, channels},
                       {Key::SampleRate, audio.sample_frequency == 1 ? 96000 : 48000}};
    if (!codec.isEmpty()) {
        stream.insert(Key::CodecName, codec);
        stream.insert(Key::AudioFormat, codec);
    }
    if (const QString code3 = languageCode3(code); !code3.isEmpty())
        stream.insert(Key::Language, code3);
    return stream;
}

QVariantMap subtitleStream(const subp_attr_t &subtitle, int number)
{
    const QString code = twoLetters(subtitle.lang_code);
    QString word = languageWord(code);
    if (word.isEmpty())
        word = QStringLiteral("Subtitle %1").arg(number);
    QVariantMap stream{{Key::Type, StreamType::Subtitle},
                       {Key::Index, QString::number(number)},
                       {Key::Name, word},
                       {Key::CodecName, QStringLiteral("dvd_subtitle")}};
    if (const QString code3 = languageCode3(code); !code3.isEmpty())
        stream.insert(Key::Language, code3);
    return stream;
}

// The start of each chapter within the title, and the title's length.
struct ChapterTimes
{
    QList<qint64> starts;
    qint64 lengthMs = 0;
};

ChapterTimes chapterTimes(const ifo_handle_t *vts, int titleInSet, int chapters)
{
    ChapterTimes times;
    const vts_ptt_srpt_t *parts = vts->vts_ptt_srpt;
    if (!parts || titleInSet < 1 || titleInSet > parts->nr_of_srpts)
        return times;
    const ttu_t &title = parts->title[titleInSet - 1];
    int currentPgc = 0;
    qint64 pgcOffset = 0; // the length of the program chains before the current one
    for (int chapter = 0; chapter < std::min<int>(chapters, title.nr_of_ptts); ++chapter) {
        const int pgcNumber = title.ptt[chapter].pgcn;
        const int program = title.ptt[chapter].pgn;
        if (pgcNumber < 1 || pgcNumber > vts->vts_pgcit->nr_of_pgci_srp)
            break;
        const pgc_t *pgc = vts->vts_pgcit->pgci_srp[pgcNumber - 1].pgc;
        if (currentPgc != 0 && pgcNumber != currentPgc)
            pgcOffset = times.lengthMs;
        currentPgc = pgcNumber;
        if (!pgc || program < 1 || program > pgc->nr_of_programs || !pgc->cell_playback)
            break;
        qint64 start = pgcOffset;
        for (int cell = 0; cell + 1 < pgc->program_map[program - 1] && cell < pgc->nr_of_cells; ++cell)
            start += msOf(pgc->cell_playback[cell].playback_time);
        times.starts.append(start);
        times.lengthMs = pgcOffset + msOf(pgc->playback_time);
    }
    return times;
}

std::optional<Record> titleRecord(dvd_reader_t *dvd, const title_info_t &info, int number, const DvdDisc &disc,
                                  const QString &path)
{
    if (!infoFileIsWhole(dvd, info.title_set_nr))
        return std::nullopt;
    const Ifo vts(ifoOpen(dvd, info.title_set_nr));
    if (!vts || !vts->vtsi_mat || !vts->vts_pgcit)
        return std::nullopt;
    const ChapterTimes times = chapterTimes(vts.get(), info.vts_ttn, info.nr_of_ptts);
    if (times.starts.isEmpty())
        return std::nullopt;
    const vtsi_mat_t &attributes = *vts->vtsi_mat;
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
                    {Key::ChapterCount, int(times.starts.size())},
                    {Key::Duration, timeText(times.lengthMs)},
                    {Key::Width, video.value(Key::Width)},
                    {Key::Height, video.value(Key::Height)},
                    {Key::AspectRatio, video.value(Key::AspectRatio)}};
    record.streams.append(video);
    int audioNumber = 0;
    for (int i = 0; i < std::min<int>(attributes.nr_of_vts_audio_streams, 8); ++i) {
        if (pgc && !(pgc->audio_control[i] & 0x8000))
            continue; // declared by the title set, absent from this title
        record.streams.append(audioStream(attributes.vts_audio_attr[i], ++audioNumber));
        if (audioNumber == 1)
            record.props.insert(Key::SampleRate, record.streams.last().value(Key::SampleRate));
    }
    int subtitleNumber = 0;
    for (int i = 0; i < std::min<int>(attributes.nr_of_vts_subp_streams, 32); ++i) {
        if (pgc && !(pgc->subp_control[i] & 0x80000000))
            continue;
        record.streams.append(subtitleStream(attributes.vts_subp_attr[i], ++subtitleNumber));
    }
    for (qsizetype chapter = 0; chapter < times.starts.size(); ++chapter) {
        const qint64 end = chapter + 1 < times.starts.size() ? times.starts[chapter + 1] : times.lengthMs;
        const QString chapterName = QStringLiteral("Chapter %1").arg(chapter + 1);
        record.chapters.append({{Key::Index, int(chapter + 1)},
                                {Key::Name, chapterName},
                                {Key::OriginalName, chapterName},
                                {Key::ParseName, chapterName},
                                {Key::Start, timeText(times.starts[chapter])},
                                {Key::Duration, timeText(std::max<qint64>(end - times.starts[chapter], 0))}});
    }
    return record;
}

} // namespace

bool isDvdImage(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.suffix().compare(u"ifo", Qt::CaseInsensitive) == 0)
        return false;
    const Dvd dvd = openDvd(path);
    return dvd && infoFileIsWhole(dvd.get(), 0) && Ifo(ifoOpen(dvd.get(), 0)) != nullptr;
}

std::optional<DvdDisc> readDvd(const QString &path, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const Dvd dvd = openDvd(openablePath(path));
    if (!dvd)
        return fail(QStringLiteral("No DVD-Video at %1").arg(path));
    if (!infoFileIsWhole(dvd.get(), 0))
        return fail(QStringLiteral("The DVD's information file is damaged"));
    const Ifo vmg(ifoOpen(dvd.get(), 0));
    if (!vmg || !vmg->tt_srpt)
        return fail(QStringLiteral("The DVD's title table cannot be read"));

    DvdDisc disc;
    disc.discName = discNameOf(dvd.get(), path);
    for (int title = 1; title <= vmg->tt_srpt->nr_of_srpts; ++title) {
        if (auto record = titleRecord(dvd.get(), vmg->tt_srpt->title[title - 1], title, disc, path))
            disc.titles.append(std::move(*record));
    }
    if (disc.titles.isEmpty())
        return fail(QStringLiteral("The DVD has no readable title"));
    return disc;
}

} // namespace Media
