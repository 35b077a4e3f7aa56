/*
 * Plays one DVD title as a continuous MPEG program stream. openDvdTitle checks title and angle
 * against the disc's tables, gathers the title's cells and positions a reader with seek before
 * handing it out. From then on each successful fill delivers one unit of sectors, found through
 * the navigation pack at its head, until the cells run out. Cell index, sector and clock offset
 * carry over between calls, so that time stamps run on across cells whose clocks start anew.
 */
#include "media/discreaders.h"

#include "media/bufferedreader.h"
#include "media/dvdhandles.h"
#include "media/packtimes.h"

extern "C" {
#include <dvdread/nav_read.h>
}

#include <cstring>

namespace Media {
namespace {

using namespace DvdRead;

// Where a navigation pack keeps its presentation and search information.
constexpr int PciStart = 0x2d;
constexpr int DsiStart = DSI_START_BYTE;

// Two clocks that differ by less than this run on; a larger jump starts the clock anew.
constexpr qint64 MaxGapTicks = 100 * PackTimes::TicksPerMs;

bool isNavigationPack(const unsigned char *block)
{
    // Both start codes and both substream numbers must match, as readUnit takes sector offsets
    // from these two packets and ordinary video data must not pass for them.
    static constexpr unsigned char privateStream2[] = {0, 0, 1, 0xbf};
    return memcmp(block + 0x26, privateStream2, 4) == 0 && block[PciStart - 1] == PS2_PCI_SUBSTREAM_ID
           && memcmp(block + 0x400, privateStream2, 4) == 0 && block[DsiStart - 1] == PS2_DSI_SUBSTREAM_ID;
}

// Reads a DVD title's VOBs, one video object unit after another, following the chosen angle's units.
class DvdTitleReader : public BufferedReader
{
public:
    DvdTitleReader(Dvd dvd, File vobs, TitleCells title)
        : m_dvd(std::move(dvd)), m_vobs(std::move(vobs)), m_title(std::move(title))
    {}

    // Finds the last unit that begins at or before the start. False when the title cannot be read.
    bool seek(qint64 startMs);

    QString format() const override { return QStringLiteral("mpeg"); }
    qint64 durationMs() const override { return m_title.lengthMs; }
    qint64 startMs() const override { return m_startMs; }
    std::optional<qint64> startTicks() const override { return m_startTicks; }

protected:
    bool fill(QByteArray &buffer) override;

private:
    // A run of sectors that fill delivers in one go. Sectors are absolute within the title set's
    // VOBs, lastSector is inclusive, and the ticks are the disc's own, before any shift.
    struct Unit
    {
        quint32 lastSector = 0;
        quint32 nextSector = 0;
        qint64 elapsedMs = 0; // since the start of its cell
        qint64 startTicks = 0;
        qint64 endTicks = 0;
        bool navigated = false; // false for a damaged unit without a navigation pack: its sector passes as it is
    };
    std::optional<Unit> readUnit(quint32 sector, const Cell &cell);

    // Members are destroyed in reverse order, so the VOB file is closed before the disc it was
    // opened from. Keep m_dvd ahead of m_vobs.
    Dvd m_dvd;
    File m_vobs;
    TitleCells m_title;
    qsizetype m_cell = 0;
    quint32 m_sector = 0;
    bool m_cellBegins = true;
    qint64 m_startMs = 0;
    std::optional<qint64> m_startTicks; // where the unit read first begins its presentation
    // Added to the time stamps of each pack; it stays the same until a cell begins with a clock
    // jump.
    qint64 m_offsetTicks = 0;
    std::optional<qint64> m_lastEndTicks; // where the previous unit's presentation ended, shifted
};

std::optional<DvdTitleReader::Unit> DvdTitleReader::readUnit(quint32 sector, const Cell &cell)
{
    unsigned char block[BlockSize];
    if (DVDReadBlocks(m_vobs.get(), int(sector), 1, block) != 1) {
        fail(QStringLiteral("The DVD's sector %1 cannot be read").arg(sector));
        return std::nullopt;
    }
    if (!isNavigationPack(block))
        return Unit{sector, sector + 1, 0, 0, 0, false};
    pci_t pci;
    dsi_t dsi;
    navRead_PCI(&pci, block + PciStart);
    navRead_DSI(&dsi, block + DsiStart);
    Unit unit;
    unit.navigated = true;
    // The offsets in the pack count from its own sector. At sector 1000, an end offset of 149 and
    // a next offset of 450 give sectors 1000 to 1149 and then 1450, passing over the other angles'
    // units between.
    unit.lastSector = std::min(sector + dsi.dsi_gi.vobu_ea, cell.lastSector);
    unit.nextSector = dsi.vobu_sri.next_vobu != SRI_END_OF_CELL ? sector + (dsi.vobu_sri.next_vobu & 0x7fffffff)
                                                                : unit.lastSector + 1;
    // The next unit must lie further on: a zero offset would keep seek and fill on the same sector
    // for ever.
    if (unit.nextSector <= sector)
        unit.nextSector = unit.lastSector + 1;
    unit.elapsedMs = msOf(dsi.dsi_gi.c_eltm);
    unit.startTicks = pci.pci_gi.vobu_s_ptm;
    unit.endTicks = pci.pci_gi.vobu_e_ptm;
    return unit;
}

// Picks the last cell starting at or before startMs, then hops from unit to unit inside it. With
// cells at 0 and 60000 ms and units every 500 ms, 61200 lands on the unit at 61000, which
// startMs() then reports. It leaves the clock offset alone, so it belongs before the first fill.
bool DvdTitleReader::seek(qint64 startMs)
{
    const auto &cells = m_title.cells;
    if (cells.isEmpty())
        return fail(QStringLiteral("The title has no cell to play"));
    m_cell = 0;
    while (m_cell + 1 < cells.size() && cells[m_cell + 1].startMs <= startMs)
        ++m_cell;
    const Cell &cell = cells[m_cell];
    m_sector = cell.firstSector;
    m_startMs = cell.startMs;
    m_startTicks.reset();
    // Only navigation packs are read on the way: one sector for each half second or so.
    for (quint32 sector = cell.firstSector; sector <= cell.lastSector;) {
        const std::optional<Unit> unit = readUnit(sector, cell);
        if (!unit)
            return false;
        // A unit without a navigation pack has no time to compare, so the search settles for the
        // last position known; if that is the cell's first sector, m_startTicks stays empty.
        if (!unit->navigated || cell.startMs + unit->elapsedMs > startMs)
            break;
        m_sector = sector;
        m_startMs = cell.startMs + unit->elapsedMs;
        m_startTicks = unit->startTicks;
        sector = unit->nextSector;
    }
    return true;
}

bool DvdTitleReader::fill(QByteArray &buffer)
{
    while (m_cell < m_title.cells.size()) {
        const Cell &cell = m_title.cells[m_cell];
        // The next sector may lie past the cell's end, which is how a finished cell shows. The
        // next cell need not follow it on the disc.
        if (m_sector > cell.lastSector) {
            if (++m_cell < m_title.cells.size())
                m_sector = m_title.cells[m_cell].firstSector;
            m_cellBegins = true;
            continue;
        }
        const std::optional<Unit> unit = readUnit(m_sector, cell);
        if (!unit)
            return false;
        if (unit->navigated && m_cellBegins && m_lastEndTicks) {
            // A cell may start its clock anew; the stream's time stamps run on from where the last unit ended.
            qint64 gap = PackTimes::wrapped(unit->startTicks + m_offsetTicks - *m_lastEndTicks);
            // Over half the clock's range means a step backwards, not a long way forward. If the
            // last unit ended at 900000 and the new cell starts at 0, the gap becomes -900000 and
            // the offset 900000, so its first stamp follows on.
            if (gap > PackTimes::Wrap / 2)
                gap -= PackTimes::Wrap;
            // The offset is worked out from the disc's own ticks and replaces the old one; adding
            // to it would count earlier jumps twice.
            if (std::abs(gap) > MaxGapTicks)
                m_offsetTicks = *m_lastEndTicks - unit->startTicks;
        }
        m_cellBegins = false;
        const int blocks = int(unit->lastSector - m_sector + 1);
        buffer.resize(qsizetype(blocks) * BlockSize);
        auto *bytes = reinterpret_cast<unsigned char *>(buffer.data());
        if (DVDReadBlocks(m_vobs.get(), int(m_sector), size_t(blocks), bytes) != blocks)
            return fail(
                QStringLiteral("The DVD's sectors %1 to %2 cannot be read").arg(m_sector).arg(unit->lastSector));
        for (int block = 0; block < blocks; ++block) {
            unsigned char *pack = bytes + qsizetype(block) * BlockSize;
            if (PackTimes::isScrambled(pack, BlockSize))
                return fail(QStringLiteral("The title is scrambled, and nothing is decrypted here"));
            PackTimes::shift(pack, BlockSize, m_offsetTicks);
        }
        // Kept in shifted time, because the next cell's start is compared after shifting too.
        if (unit->navigated)
            m_lastEndTicks = PackTimes::wrapped(unit->endTicks + m_offsetTicks);
        m_sector = unit->nextSector;
        return true;
    }
    // Running out of cells is no failure: the buffer is left as it came and no error is set.
    return true;
}

} // namespace

std::unique_ptr<DiscReader> openDvdTitle(const Location &location, const DiscReader::Options &options, QString *error)
{
    // The reason is written through error without a test, so callers must pass a valid pointer.
    auto fail = [error](const QString &reason) {
        *error = reason;
        return nullptr;
    };
    Dvd dvd = DvdRead::open(location.path);
    if (!dvd)
        return fail(QStringLiteral("No DVD-Video at %1").arg(location.path));
    const Ifo manager = openInfo(dvd.get(), 0);
    if (!manager || !manager->tt_srpt)
        return fail(QStringLiteral("The DVD's information file is damaged"));
    if (location.number < 1 || location.number > manager->tt_srpt->nr_of_srpts)
        return fail(QStringLiteral("The DVD has no title %1").arg(location.number));
    const title_info_t &info = manager->tt_srpt->title[location.number - 1];
    // A table entry of zero angles still lets angle 1 play.
    const int angles = std::max<int>(info.nr_of_angles, 1);
    if (options.angle < 1 || options.angle > angles)
        return fail(
            QStringLiteral("Title %1 has no angle %2; it has %3").arg(location.number).arg(options.angle).arg(angles));
    const Ifo titleSet = openInfo(dvd.get(), info.title_set_nr);
    if (!titleSet)
        return fail(QStringLiteral("The information file of title %1 is damaged").arg(location.number));
    // The disc numbers its titles across all title sets, while vts_ttn is the number within this
    // one. A list without cells is reported by seek.
    TitleCells cells = titleCells(titleSet.get(), info.vts_ttn, options.angle);
    File vobs(DVDOpenFile(dvd.get(), info.title_set_nr, DVD_READ_TITLE_VOBS));
    if (!vobs)
        return fail(QStringLiteral("The video of title %1 cannot be opened").arg(location.number));
    auto reader = std::make_unique<DvdTitleReader>(std::move(dvd), std::move(vobs), std::move(cells));
    if (!reader->seek(std::max<qint64>(options.startMs, 0)))
        return fail(reader->errorString());
    return reader;
}

} // namespace Media
