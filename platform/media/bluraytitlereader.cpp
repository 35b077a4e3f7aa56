#include "media/blurayhandles.h"
#include "media/bufferedreader.h"
#include "media/discreaders.h"
#include "media/packtimes.h"

#include <QFileInfo>

namespace Media {
namespace {

using namespace BluRay;

constexpr int M2tsPacketSize = 192; // a transport packet behind four bytes of arrival time
constexpr int ReadSize = 32 * 6144; // whole aligned units of 32 packets, as a disc is read

// A title's M2TS data as libbluray gives it, clip after clip, from the entry point at or before the start. Each clip
// starts its clock anew; its time stamps are moved so that they run on from where the title's first clip began.
class BluRayTitleReader final : public BufferedReader
{
public:
    BluRayTitleReader(Disc disc, const BLURAY_TITLE_INFO &info, qint64 startMs)
        : m_disc(std::move(disc)), m_durationMs(qint64(info.duration / TicksPerMs)), m_startMs(startMs)
    {
        // Clip times count at 90 kHz like the time stamps. A clip's first moment is moved to where it starts in the
        // title, counted from the first clip's first time stamp, which stays as it is.
        for (uint32_t clip = 0; clip < info.clip_count; ++clip) {
            const BLURAY_CLIP_INFO &item = info.clips[clip];
            m_clipOffsets.append(qint64(info.clips[0].in_time + item.start_time) - qint64(item.in_time));
        }
    }

    QString format() const override { return QStringLiteral("mpegts"); }
    qint64 durationMs() const override { return m_durationMs; }
    qint64 startMs() const override { return m_startMs; }

protected:
    bool fill(QByteArray &buffer) override
    {
        buffer.resize(ReadSize);
        auto *bytes = reinterpret_cast<unsigned char *>(buffer.data());
        // libbluray ends a read at a clip's border, so that each read holds one clip's packets.
        const int got = bd_read(m_disc.get(), bytes, ReadSize);
        if (got < 0)
            return fail(QStringLiteral("The Blu-ray title cannot be read further"));
        buffer.resize(got);
        followPlayItem();
        const qint64 offset = m_clipOffsets.value(m_playItem);
        // A packet cut short, at the end of a damaged clip, passes as it is.
        for (int at = 0; at + M2tsPacketSize <= got; at += M2tsPacketSize)
            PackTimes::shiftTransportPacket(bytes + at + M2tsPacketSize - PackTimes::TransportPacketSize, offset);
        return true;
    }

private:
    // Takes the play item of the data just read from the events of the seek and the reads so far.
    void followPlayItem()
    {
        BD_EVENT event;
        while (bd_get_event(m_disc.get(), &event)) {
            if (event.event == BD_EVENT_PLAYITEM)
                m_playItem = qsizetype(event.param);
        }
    }

    Disc m_disc;
    qint64 m_durationMs;
    qint64 m_startMs;
    QList<qint64> m_clipOffsets; // in 90 kHz ticks, for each play item
    qsizetype m_playItem = 0;
};

// Whether every clip of the chosen playlist has a map of entry points: libbluray needs them to seek or tell a time.
bool hasEntryPoints(BLURAY *disc, const BLURAY_TITLE_INFO &info)
{
    for (uint32_t clip = 0; clip < info.clip_count; ++clip) {
        const Clip clipInfo(bd_get_clpi(disc, clip));
        if (!clipInfo || clipInfo->cpi.num_stream_pid == 0 || !clipInfo->cpi.entry)
            return false;
    }
    return true;
}

} // namespace

std::unique_ptr<DiscReader> openBluRayTitle(const Location &location, const DiscReader::Options &options,
                                            QString *error)
{
    auto fail = [error](const QString &reason) {
        *error = reason;
        return nullptr;
    };
    const QFileInfo playlist(location.path);
    bool numbered = false;
    const uint32_t number = playlist.completeBaseName().toUInt(&numbered);
    if (!playlist.isFile() || !numbered)
        return fail(QStringLiteral("No Blu-ray playlist at %1").arg(location.path));
    Disc disc = BluRay::open(discRoot(location.path));
    if (!disc)
        return fail(QStringLiteral("No Blu-ray disc at %1").arg(location.path));
    // The queue of events, which tell where a clip begins, must be made before the playlist is chosen; and so
    // must the title list.
    bd_get_event(disc.get(), nullptr);
    bd_get_titles(disc.get(), TITLES_ALL, 0);
    if (!bd_select_playlist(disc.get(), number))
        return fail(QStringLiteral("The playlist %1 cannot be read").arg(location.path));

    const TitleInfo info(bd_get_playlist_info(disc.get(), number, 0));
    if (!info)
        return fail(QStringLiteral("The playlist %1 cannot be read").arg(location.path));
    if (options.angle < 1 || options.angle > std::max<int>(info->angle_count, 1))
        return fail(QStringLiteral("The title has no angle %1").arg(options.angle));
    if (options.angle > 1)
        bd_select_angle(disc.get(), unsigned(options.angle - 1));
    const qint64 durationMs = qint64(info->duration / TicksPerMs);
    if (options.startMs < 0 || options.startMs >= durationMs)
        return fail(QStringLiteral("The title is shorter than %1 ms").arg(options.startMs));
    // Without entry points the data can only begin where the title does.
    qint64 startMs = 0;
    if (options.startMs > 0 && hasEntryPoints(disc.get(), *info)) {
        if (bd_seek_time(disc.get(), uint64_t(options.startMs) * TicksPerMs) < 0)
            return fail(QStringLiteral("The title cannot be read from %1 ms").arg(options.startMs));
        startMs = qint64(bd_tell_time(disc.get()) / TicksPerMs);
    }
    return std::make_unique<BluRayTitleReader>(std::move(disc), *info, startMs);
}

} // namespace Media
