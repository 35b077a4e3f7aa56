#include "itemdata/oxmtaskitemdata.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/fileentries.h"
#include "itemdata/trackentries_p.h"
#include "items/oxmconverttaskutils.h"
#include "items/writelog.h"
#include "loader/subtitle.h"
#include "media/recordkeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>

#include <array>

namespace {

using Map = QMap<QString, QVariant>;

bool isSubtitleStream(const QMap<QString, QVariant> &stream)
{
    return stream.value(Key::Type).toString().compare(StreamType::Subtitle, Qt::CaseInsensitive) == 0;
}

// The stream's own name; an unnamed one is "Embedded Subtitle", then "Embedded Subtitle 1", 2 ...
QString subtitleStreamName(const QMap<QString, QVariant> &stream, int position)
{
    const QString name = stream.value(Key::Name).toString();
    if (!name.isEmpty())
        return name;
    const QString unnamed = QCoreApplication::translate("QObject", "Embedded Subtitle");
    return position == 0 ? unnamed : unnamed + u' ' + QString::number(position);
}

// The format names under which the video converter numbers a subtitle and adds its language.
bool isFormatName(const QString &name)
{
    static constexpr std::array formats{QLatin1StringView("bdsub"), QLatin1StringView("ass"),
                                        QLatin1StringView("UTF-8"), QLatin1StringView("dvdsub"),
                                        QLatin1StringView("Timed text")};
    return std::any_of(formats.cbegin(), formats.cend(),
                       [&](QLatin1StringView format) { return name.compare(format, Qt::CaseInsensitive) == 0; });
}

// Calls visit(stream, position, name) for each subtitle stream in order, with its position among the subtitle
// streams and its name, and adds the entry it answers. Names that repeat are told apart before they are stored.
template <typename Visit>
void makeSubtitleEntries(const RecordList &streams, Visit visit)
{
    TrackEntries::Names names;
    int position = 0;
    for (const auto &stream : streams) {
        if (!isSubtitleStream(stream))
            continue;
        visit(stream, position, [&](const QString &name) { return names.unique(name); });
        ++position;
    }
}

} // namespace

// Disc titles: every subtitle stream unchosen, a disc's bitmap subtitles named by position and language.
void OxmTaskItemData::constructEmbededSubtitleEffectData()
{
    makeSubtitleEntries(m_streams, [this](const Map &stream, int position, auto unique) {
        QString name = subtitleStreamName(stream, position);
        if (name.compare(u"bdsub", Qt::CaseInsensitive) == 0)
            name = TrackEntries::discTrackName(position + 1, stream);
        name = unique(name);
        addEffectEntryQuietly(EffectCategory::Subtitle, {
                                                            {EffectKey::SubFromFile, false},
                                                            {EffectKey::CheckState, false},
                                                            {EffectKey::SubDisplayName, name},
                                                            {EffectKey::SubUrl, name},
                                                            {EffectKey::SubIndex, stream.value(Key::Index)},
                                                            {EffectKey::SubCodecName, stream.value(Key::Name)},
                                                        });
    });
}

// Media files: the first subtitle stream chosen, each sized for drawing into the source's picture.
void OxmTaskItemData::constructVideoConverterEmbededSubtitleEffectData()
{
    constexpr int HeightWithoutVideo = 720;
    const int video = streamIndex(StreamType::Video);
    const int height = video < 0 ? HeightWithoutVideo : streamProp(video, Key::Height).toInt();
    makeSubtitleEntries(m_streams, [&](const Map &stream, int position, auto unique) {
        QString name = subtitleStreamName(stream, position);
        if (isFormatName(name))
            name = TrackEntries::numberedTrackName(position + 1, name, stream);
        name = unique(name);
        QMap<QString, QVariant> entry{
            {EffectKey::SubFromFile, false},
            {EffectKey::CheckState, position == 0},
            {EffectKey::SubDisplayName, name},
            {EffectKey::SubUrl, name},
            {EffectKey::SubCodecName, stream.value(Key::Name)},
            {EffectKey::SubFromVideoConverter, true},
        };
        FileEntry::placeDrawnSubtitle(entry, height);
        if (const QString index = stream.value(Key::Index).toString(); !index.isEmpty())
            entry.insert(EffectKey::SubIndex, TrackEntries::streamNumber(index));
        else
            OXM_LOG_POINT();
        addEffectEntryQuietly(EffectCategory::Subtitle, entry);
    });
}

// Subtitle files named like the source ("Film.srt" beside "Film.mkv") that the reader accepts and the task does not
// hold yet. Only the first one of a task without subtitles is chosen.
void OxmTaskItemData::autoLoadSubtitle()
{
    static constexpr std::array subtitleExt{".srt", ".ssa", ".ass"};
    const QFileInfo source(OxmConvertTaskUtils::decodeUrl(url()));
    const QString prefix = source.absolutePath() + QDir::separator() + source.completeBaseName();
    const QSize picture = videoSize();
    for (const char *extension : subtitleExt) {
        const QString candidate = QDir::toNativeSeparators(prefix + QLatin1StringView(extension));
        if (!QFileInfo::exists(candidate))
            continue;
        if (m_effectData && m_effectData->haveSameItem(EffectCategory::Subtitle, EffectKey::SubUrl, candidate))
            continue;
        const SubtitleReader reader(createSubtitle());
        if (!reader)
            continue;
        const QByteArray candidatePath = candidate.toUtf8();
        const char *copy = reader->tempFilePath(candidatePath.constData());
        const QString copyPath = copy ? QString::fromUtf8(copy) : QString();
        // A file read through a copy is recorded under the copy's path: a second search must find it there.
        if (copy && m_effectData && m_effectData->haveSameItem(EffectCategory::Subtitle, EffectKey::SubUrl, copyPath))
            continue;
        if (!reader->open(copy ? copy : candidatePath.constData()))
            continue;
        reader->close();

        OxEffectModel &model = ensureEffectData();
        QMap<QString, QVariant> entry = FileEntry::subtitle(candidate, copyPath, picture);
        entry.insert(EffectKey::CheckState, model.childCount(EffectCategory::Subtitle) == 0);
        if (const QVariant font = OxEffectModel::defaultValue(EffectKey::SubFontName, EffectCategory::Subtitle);
            font.isValid())
            entry.insert(EffectKey::SubFontName, font.value<QFont>());
        model.addDataItem(EffectCategory::Subtitle, entry);
        model.setEditByUser(true);
    }
}
