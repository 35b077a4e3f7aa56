#include "media/blurayhandles.h"
#include "media/discreaders.h"

#include <QFileInfo>

namespace Media {
namespace {

using namespace BluRay;

// A title's M2TS data as libbluray gives it, clip after clip, from the entry point at or before the start.
class BluRayTitleReader final : public DiscReader
{
public:
    BluRayTitleReader(Disc disc, qint64 durationMs, qint64 startMs)
        : m_disc(std::move(disc)), m_durationMs(durationMs), m_startMs(startMs)
    {}

    QString format() const override { return QStringLiteral("mpegts"); }
    qint64 durationMs() const override { return m_durationMs; }
    qint64 startMs() const override { return m_startMs; }

    qint64 read(char *data, qint64 maxSize) override
    {
        const int asked = int(std::min<qint64>(maxSize, 1 << 20));
        const int got = bd_read(m_disc.get(), reinterpret_cast<unsigned char *>(data), asked);
        if (got < 0)
            m_error = QStringLiteral("The Blu-ray title cannot be read further");
        return got < 0 ? -1 : got;
    }
    QString errorString() const override { return m_error; }

private:
    Disc m_disc;
    qint64 m_durationMs;
    qint64 m_startMs;
    QString m_error;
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
    // The title list must be made before a playlist can be chosen.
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
    return std::make_unique<BluRayTitleReader>(std::move(disc), durationMs, startMs);
}

} // namespace Media
