#pragma once

// Owners of libdvdread's handles and the checks made before the library reads a disc. Include only from this folder.

extern "C" {
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
}

#include <QList>
#include <QString>

#include <memory>

namespace Media::DvdRead {

struct DvdCloser
{
    void operator()(dvd_reader_t *dvd) const { DVDClose(dvd); }
};
struct IfoCloser
{
    void operator()(ifo_handle_t *ifo) const { ifoClose(ifo); }
};
struct FileCloser
{
    void operator()(dvd_file_t *file) const { DVDCloseFile(file); }
};
using Dvd = std::unique_ptr<dvd_reader_t, DvdCloser>;
using Ifo = std::unique_ptr<ifo_handle_t, IfoCloser>;
using File = std::unique_ptr<dvd_file_t, FileCloser>;

constexpr int BlockSize = DVD_VIDEO_LB_LEN;

// What DVDOpen takes for a path: the folder above VIDEO_TS for a folder or IFO file, else the path itself.
QString openablePath(const QString &path);

// Opens a folder (holding VIDEO_TS or being it), one of its IFO files, an image or a drive, quietly.
Dvd open(const QString &path);

// The information file of a title set (0: the video manager), opened only once it proved whole: libdvdread frees
// memory twice on some damaged ones.
Ifo openInfo(dvd_reader_t *dvd, int titleSet);
bool infoFileIsWhole(dvd_reader_t *dvd, int titleSet);

// One cell of the title as it plays, the angle chosen: its sectors in the title set's VOBs and its place in time.
struct Cell
{
    quint32 firstSector = 0;
    quint32 lastSector = 0;
    qint64 startMs = 0;
};

struct TitleCells
{
    QList<Cell> cells;
    QList<qint64> chapterStarts;
    qint64 lengthMs = 0;
};

// The cells of a title in playing order, chapter after chapter. Of an angle block only the given angle's cell
// plays.
TitleCells titleCells(const ifo_handle_t *vts, int titleInSet, int angle);

// A playback time in milliseconds: BCD hours, minutes and seconds, frames with the rate in the top two bits.
qint64 msOf(const dvd_time_t &time);

} // namespace Media::DvdRead
