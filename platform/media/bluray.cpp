/*
 * Builds a list of title records from a Blu-ray folder by joining two sources: libbluray gives
 * playlists, durations, angles and language codes, and a probe of the first clip's M2TS file gives
 * the stream details. readBluRay finds the root, opens the disc and passes each title number to
 * titleRecord. A title without a record is left out, and the read fails when no title remains. The
 * helpers borrow the disc handle, which readBluRay closes on return.
 */
#include "media/bluray.h"

#include "media/blurayhandles.h"
#include "media/location.h"
#include "media/recordkeys.h"

#include <QDir>
#include <QFileInfo>

namespace Media {
namespace {

using namespace BluRay;

QString discNameOf(BLURAY *disc, const QString &root)
{
    if (const BLURAY_DISC_INFO *info = bd_get_disc_info(disc); info && info->disc_name && *info->disc_name)
        return QString::fromUtf8(info->disc_name);
    return QDir(root).dirName();
}

// The language of each stream of a clip by its PID, from the disc's own stream tables.
QString languageOf(const BLURAY_CLIP_INFO &clip, int pid)
{
    const std::pair<const BLURAY_STREAM_INFO *, int> tables[] = {
        {clip.audio_streams, clip.audio_stream_count},
        {clip.pg_streams, clip.pg_stream_count},
    };
    for (const auto &[streams, count] : tables) {
        for (int i = 0; i < count; ++i) {
            // An empty code counts as no entry, so the search goes on and may still find the PID
            // in the next table.
            if (streams[i].pid == pid && streams[i].lang[0])
                return QString::fromLatin1(reinterpret_cast<const char *>(streams[i].lang), 3);
        }
    }
    return {};
}

// The streams of the title's first clip, read from its data: the disc's tables give codes, not the details. They
// last as long as the title, however long that clip is.
QList<QVariantMap> clipStreams(const QString &root, const BLURAY_CLIP_INFO &clip, const QString &titleDuration)
{
    const QString data = root + QStringLiteral("/BDMV/STREAM/%1.m2ts").arg(QString::fromLatin1(clip.clip_id));
    std::optional<Record> probed = probeFile(data, QStringLiteral("mpegts"));
    if (!probed)
        return {};
    for (QVariantMap &stream : probed->streams) {
        if (stream.contains(Key::Duration))
            stream.insert(Key::Duration, titleDuration);
        // The text up to the first dot is cut off: "0.4" becomes "4".
        if (stream.value(Key::Type).toString() == StreamType::Subtitle)
            stream.insert(Key::Index, stream.value(Key::Index).toString().section(u'.', 1));
        // A language found by the probe wins; the disc's table only fills a gap.
        if (!stream.contains(Key::Language)) {
            if (const QString language = languageOf(clip, stream.value(Key::StreamId).toInt()); !language.isEmpty())
                stream.insert(Key::Language, language);
        }
    }
    return probed->streams;
}

std::optional<Record> titleRecord(BLURAY *disc, const QString &root, const QString &discName, uint32_t title)
{
    const TitleInfo info(bd_get_title_info(disc, title, 0));
    if (!info || info->clip_count == 0)
        return std::nullopt;
    // The playlist number is padded to five digits, as the files are named on disc: 800 gives
    // 00800.mpls.
    const QString playlist =
        root + QStringLiteral("/BDMV/PLAYLIST/%1.mpls").arg(info->playlist, 5, 10, QLatin1Char('0'));
    // libbluray counts titles from 0, the names from 1. A title left out still uses up its number,
    // so the names in the result may have gaps.
    const QString name = QStringLiteral("Title %1").arg(title + 1);
    const QString duration = timeText(qint64(info->duration / TicksPerMs));
    Record record;
    record.props = {{Key::Url, Location{Location::Kind::BluRayTitle, playlist}.toString()},
                    {Key::Name, name},
                    {Key::DiscName, discName},
                    {Key::Duration, duration},
                    {Key::Angles, std::max<int>(info->angle_count, 1)}};
    record.streams = clipStreams(root, info->clips[0], duration);
    // A first clip that cannot be probed drops the whole title, since its record would describe no
    // streams.
    if (record.streams.isEmpty())
        return std::nullopt;
    return record;
}

} // namespace

std::optional<BluRayDisc> readBluRay(const QString &path, QString *error)
{
    const QString root = discRoot(path);
    const Disc disc = BluRay::open(root);
    if (!disc) {
        if (error)
            *error = QStringLiteral("No Blu-ray disc at %1").arg(path);
        return std::nullopt;
    }
    BluRayDisc result;
    result.discName = discNameOf(disc.get(), root);
    // This call builds the list that bd_get_title_info later indexes, so it must come before the
    // loop. The minimum length of 0 keeps short titles in.
    const uint32_t count = bd_get_titles(disc.get(), TITLES_RELEVANT, 0);
    for (uint32_t title = 0; title < count; ++title) {
        if (auto record = titleRecord(disc.get(), root, result.discName, title))
            result.titles.append(std::move(*record));
    }
    if (result.titles.isEmpty()) {
        if (error)
            *error = QStringLiteral("The Blu-ray disc has no readable title");
        return std::nullopt;
    }
    return result;
}

} // namespace Media
