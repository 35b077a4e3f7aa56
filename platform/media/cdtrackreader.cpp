/*
 * Serves one audio track of a CD as a WAV stream. openCdTrack finds the track, turns the wanted
 * start into a sector and hands the open disc to a CdTrackReader. The reader sends its header
 * first, then fill() reads sectors from m_next up to and including m_last.
 */
#include "media/discreaders.h"

#include "media/bufferedreader.h"
#include "media/cdhandles.h"
#include "media/wavheader.h"

namespace Media {
namespace {

using namespace CdAudio;

// A CD track's sound as a WAV stream, read a second at a time.
class CdTrackReader : public BufferedReader
{
public:
    CdTrackReader(Cd cd, lsn_t first, lsn_t start, lsn_t last)
        : m_cd(std::move(cd)), m_trackMs(msOfSectors(last - first + 1)), m_startMs(msOfSectors(start - first)),
          m_next(start), m_last(last)
    {
        // The header states the size before any sector is read. Both ends count: sectors 100 to
        // 249 are 150 sectors.
        setLeadingData(wavHeader({}, qint64(last - start + 1) * SectorSize));
    }

    QString format() const override { return QStringLiteral("wav"); }
    qint64 durationMs() const override { return m_trackMs; }
    qint64 startMs() const override { return m_startMs; }

protected:
    bool fill(QByteArray &buffer) override
    {
        const lsn_t count = std::min<lsn_t>(SectorsPerSecond, m_last - m_next + 1);
        // The untouched, empty buffer tells read() that the track is over.
        if (count <= 0)
            return true;
        buffer.resize(qsizetype(count) * SectorSize);
        if (cdio_read_audio_sectors(m_cd.get(), buffer.data(), m_next, count) != DRIVER_OP_SUCCESS)
            return fail(QStringLiteral("The CD's sectors from %1 cannot be read").arg(m_next));
        m_next += count;
        return true;
    }

private:
    Cd m_cd;
    qint64 m_trackMs;
    qint64 m_startMs;
    lsn_t m_next;
    lsn_t m_last;
};

} // namespace

std::unique_ptr<DiscReader> openCdTrack(const Location &location, const DiscReader::Options &options, QString *error)
{
    Cd cd = openAudio(location.path);
    if (!cd) {
        *error = QStringLiteral("No audio CD at %1").arg(location.path);
        return nullptr;
    }
    // Tracks count from 1 among the audio tracks, as the disc's record numbers them.
    int number = 0;
    const track_t first = cdio_get_first_track_num(cd.get());
    for (track_t track = first; track < first + cdio_get_num_tracks(cd.get()); ++track) {
        // The number rises only for audio tracks, because the format is tested first. With data in
        // track 1, audio number 1 is the disc's track 2.
        if (cdio_get_track_format(cd.get(), track) != TRACK_FORMAT_AUDIO || ++number != location.number)
            continue;
        const lsn_t start = cdio_get_track_lsn(cd.get(), track);
        const lsn_t last = cdio_get_track_last_lsn(cd.get(), track);
        if (start == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN || last < start)
            break;
        // The start is rounded down to a whole sector and kept within the track, so at least one
        // sector remains. For 2500 ms, 187 sectors are skipped, and startMs() reports 2493.
        const qint64 skipped = std::clamp<qint64>(options.startMs * SectorsPerSecond / 1000, 0, last - start);
        return std::make_unique<CdTrackReader>(std::move(cd), start, start + lsn_t(skipped), last);
    }
    *error = QStringLiteral("The CD has no audio track %1").arg(location.number);
    return nullptr;
}

} // namespace Media
