/*
 * Maps a path to what libdvdread can open and turns a title's chapter table into a flat list of
 * sector ranges with start times. The disc is opened with the library's logging silenced, and an
 * information file passes a check of its header before ifoOpen parses it. titleCells then walks
 * the parsed tables, adding up cell lengths through msOf. Failures come back as null handles or as
 * a shorter list.
 */
#include "media/dvdhandles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cstring>

namespace Media::DvdRead {
namespace {

// libdvdread talks on standard error unless given a logger; what fails reaches the caller as an error text.
void ignoreMessage(void *, dvd_logger_level_t, const char *, va_list) {}

quint32 bigEndian32(const unsigned char *data)
{
    return quint32(data[0]) << 24 | quint32(data[1]) << 16 | quint32(data[2]) << 8 | data[3];
}

int bcd(uint8_t value)
{
    // Each half byte holds one decimal digit: 0x59 gives 5 * 10 + 9 = 59.
    return (value >> 4) * 10 + (value & 0x0f);
}

} // namespace

QString openablePath(const QString &path)
{
    const QFileInfo info(path);
    QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (info.isFile() && info.suffix().compare(u"ifo", Qt::CaseInsensitive) != 0)
        return path; // an image
    // An IFO file in /films/X/VIDEO_TS leaves that folder here, and the step up gives /films/X.
    if (QFileInfo(folder).fileName().compare(u"VIDEO_TS", Qt::CaseInsensitive) == 0)
        folder = QFileInfo(folder).absolutePath();
    return info.exists() ? folder : path;
}

Dvd open(const QString &path)
{
    static const dvd_logger_cb quiet{ignoreMessage};
    const QString openable = openablePath(path);
    if (!QFileInfo::exists(openable))
        return nullptr; // libdvdread would say so on standard error
    return Dvd(DVDOpen2(nullptr, &quiet, QFile::encodeName(openable).constData()));
}

bool infoFileIsWhole(dvd_reader_t *dvd, int titleSet)
{
    const File file(DVDOpenFile(dvd, titleSet, DVD_READ_INFO_FILE));
    if (!file)
        return false;
    const ssize_t blocks = DVDFileSize(file.get());
    unsigned char header[BlockSize];
    // The size test comes first: it also catches a negative error result, which the unsigned casts
    // below would turn into a huge limit.
    if (blocks < 1 || DVDReadBytes(file.get(), header, BlockSize) != BlockSize)
        return false;
    const char *mark = titleSet == 0 ? "DVDVIDEO-VMG" : "DVDVIDEO-VTS";
    if (memcmp(header, mark, 12) != 0 || bigEndian32(header + 0x1c) >= quint64(blocks))
        return false;
    // The sector pointers of the tables: 0xc4 to 0xdc in the manager's file, 0xc8 to 0xe4 in a title set's.
    const int first = titleSet == 0 ? 0xc4 : 0xc8;
    const int last = titleSet == 0 ? 0xdc : 0xe4;
    // Seven pointers for the manager, eight for a title set. They count blocks, so one equal to
    // the file's block count is already past its end; zero passes.
    for (int offset = first; offset <= last; offset += 4) {
        if (bigEndian32(header + offset) >= quint64(blocks))
            return false;
    }
    return true;
}

Ifo openInfo(dvd_reader_t *dvd, int titleSet)
{
    if (!infoFileIsWhole(dvd, titleSet))
        return nullptr;
    return Ifo(ifoOpen(dvd, titleSet));
}

qint64 msOf(const dvd_time_t &time)
{
    // With frame_u 0x52 the top bits 01 mean 25 frames a second and 0x12 is 12 frames, so 480 ms;
    // other top bits count at 30000/1001, where 12 frames make 400 ms.
    const double rate = (time.frame_u & 0xc0) == 0x40 ? 25.0 : 30000.0 / 1001.0;
    const int frames = bcd(time.frame_u & 0x3f);
    return (bcd(time.hour) * 3600 + bcd(time.minute) * 60 + bcd(time.second)) * 1000LL + qint64(frames * 1000.0 / rate);
}

TitleCells titleCells(const ifo_handle_t *vts, int titleInSet, int angle)
{
    TitleCells title;
    const vts_ptt_srpt_t *parts = vts->vts_ptt_srpt;
    if (!parts || !vts->vts_pgcit || titleInSet < 1 || titleInSet > parts->nr_of_srpts)
        return title;
    const ttu_t &chapters = parts->title[titleInSet - 1];
    QSet<quint32> played; // program chain and cell, so that no chapter plays a cell twice
    for (int chapter = 0; chapter < chapters.nr_of_ptts; ++chapter) {
        const int pgcNumber = chapters.ptt[chapter].pgcn;
        // A broken chapter ends the walk; the chapters gathered before it stay in the result.
        if (pgcNumber < 1 || pgcNumber > vts->vts_pgcit->nr_of_pgci_srp)
            break;
        const pgc_t *pgc = vts->vts_pgcit->pgci_srp[pgcNumber - 1].pgc;
        const int program = chapters.ptt[chapter].pgn;
        if (!pgc || !pgc->cell_playback || !pgc->program_map || program < 1 || program > pgc->nr_of_programs)
            break;
        const int firstCell = pgc->program_map[program - 1] - 1;
        title.chapterStarts.append(title.lengthMs);
        const bool nextInChain = chapter + 1 < chapters.nr_of_ptts && chapters.ptt[chapter + 1].pgcn == pgcNumber
                                 && chapters.ptt[chapter + 1].pgn > program
                                 && chapters.ptt[chapter + 1].pgn <= pgc->nr_of_programs;
        // program_map counts cells from 1, and endCell is exclusive: the chapter stops where the
        // next one's program begins, if that comes later in the same chain, else at the chain's
        // end.
        const int endCell = nextInChain ? pgc->program_map[chapters.ptt[chapter + 1].pgn - 1] - 1 : pgc->nr_of_cells;
        for (int cell = std::max(firstCell, 0); cell < std::min<int>(endCell, pgc->nr_of_cells); ++cell) {
            const cell_playback_t &playback = pgc->cell_playback[cell];
            int chosen = cell;
            if (playback.block_type == BLOCK_TYPE_ANGLE_BLOCK) {
                if (playback.block_mode != BLOCK_MODE_FIRST_CELL)
                    continue;
                int blockEnd = cell;
                while (blockEnd + 1 < pgc->nr_of_cells
                       && pgc->cell_playback[blockEnd].block_mode != BLOCK_MODE_LAST_CELL)
                    ++blockEnd;
                // In a block of cells 4 to 6, angle 2 picks cell 5, and angle 5 is held at cell 6.
                chosen = std::min(cell + angle - 1, blockEnd);
            }
            if (played.contains(quint32(pgcNumber) << 16 | quint32(chosen)))
                continue;
            played.insert(quint32(pgcNumber) << 16 | quint32(chosen));
            const cell_playback_t &chosenCell = pgc->cell_playback[chosen];
            // A reversed range adds neither a cell nor its time, so later start times still match
            // the cells that play.
            if (chosenCell.last_sector < chosenCell.first_sector)
                continue;
            title.cells.append({chosenCell.first_sector, chosenCell.last_sector, title.lengthMs});
            title.lengthMs += msOf(chosenCell.playback_time);
        }
    }
    return title;
}

} // namespace Media::DvdRead
