// What a task takes in about its source from the loader's records, and what is later read or put back of it: the
// intake of media files, Blu-ray title files and DVD titles, the DVD names, the disc name, the task's locations and
// whether its source lies on an optical disc.

#include "framework/oxdisc.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"
#include "loader/medialoader.h"
#include "media/recordkeys.h"
#include "profiles/oxprofilemanager.h"
#include "scripts/sourceindex.h"

#include <QDir>

namespace {

// A source taken in by the import asks the index service at this priority, with no options.
constexpr int ImportIndexPriority = 1;

// The keys that chapters and tracks take from their title or disc where their own value is null.
QStringList s_inheritedProps;

void s_fillInheritedProps()
{
    using namespace ColumnKey;
    for (const QLatin1StringView key :
         {Format,        Bitrate,     VideoBitrate, AudioBitrate,   VideoSize,       Key::Width,
          Key::Height,   AspectRatio, FrameRate,    StreamCount,    VideoCount,      AudioCount,
          SubtitleCount, Video,       Audio,        Subtitle,       SampleRate,      Channels,
          Artist,        Album,       Genre,        Year,           Studio,          Director,
          LeadPerformer, Actors,      MpaaRating,   ProviderRating, CommunityRating, ReleaseDate})
        s_inheritedProps << key;
}

// The record's own location wins over the one the caller gave, unless it is empty.
QString chosenUrl(const QString &url, const QMap<QString, QVariant> &props)
{
    const QString own = props.value(Prop::Url).toString();
    return own.isEmpty() ? url : own;
}

// A task that the loader named with an empty text, or not at all, takes its display name.
void nameAfterSourceWhenEmpty(OxmTaskItemData &data)
{
    if (data.name().isEmpty())
        data.setName(data.displayName());
}

// Windows Media files keep the performer under "author".
void takeArtistFromAuthor(OxmTaskItemData &data)
{
    if (data.propValue(Prop::Format).toString().compare(QLatin1StringView("wma"), Qt::CaseInsensitive) == 0
        && data.propValue(Tag::Artist).toString().isEmpty() && !data.propValue(Tag::Author).toString().isEmpty())
        data.setPropValue(Tag::Artist, data.propValue(Tag::Author).toString());
}

bool liesOnDisc(const OxmTaskItem *item)
{
    QString discRoot;
    return Ox::isInDisc(OxmConvertTaskUtils::decodeUrl(item->url()), discRoot);
}

} // namespace

const QStringList &OxmTaskItem::inheritedProps()
{
    if (s_inheritedProps.isEmpty())
        s_fillInheritedProps();
    return s_inheritedProps;
}

// --- Intake ---

void OxmTaskItem::setAVInfo(const QString &url, QMap<QString, QVariant> &props,
                            QVector<QMap<QString, QVariant>> &streams, QVector<QMap<QString, QVariant>> &chapters)
{
    setUrl(chosenUrl(url, props));
    // The caller's vector loses them too, so that nobody offers a track the task will not carry.
    if (!m_needAutoLoadSubtitle)
        streams.removeIf([](const QMap<QString, QVariant> &stream) {
            return stream.value(Key::Type).toString() == StreamType::Subtitle;
        });
    m_data->setProps(props);
    takeArtistFromAuthor(*m_data);
    m_data->setStreams(streams);
    m_data->setChapters(chapters);
    m_data->constructEmbededAudioEffectData(m_itemType, false);
    m_data->constructVideoConverterEmbededSubtitleEffectData();
    nameAfterSourceWhenEmpty(*m_data);

    if (!templateUrl().isEmpty()) {
        if (isConvertable())
            m_data->copyMetadataFromSource(OxProfileManager::instance(nullptr, false));
        initVideoQualityData();
    }
    if (m_needCreateIndex)
        requestSourceIndex(OxmConvertTaskUtils::decodeUrl(m_url), ImportIndexPriority, {});
    if (itemType() == ItemDefines::Video && m_needAutoLoadSubtitle)
        m_data->autoLoadSubtitle();
    setStatus(int(Oxm::InfoRead), Oxm::StatusResultRole);
    setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
}

void OxmTaskItem::setBDFileInfo(const QString &url, QMap<QString, QVariant> &props,
                                QVector<QMap<QString, QVariant>> &streams)
{
    setUrl(chosenUrl(url, props));
    m_data->setProps(props);
    m_data->setStreams(streams);
    m_data->constructEmbededAudioEffectData(m_itemType, true);
    m_data->constructEmbededSubtitleEffectData();
    nameAfterSourceWhenEmpty(*m_data);
    if (itemType() != ItemDefines::UnknownFile && isConvertable())
        m_data->copyMetadataFromSource(m_model ? m_model->profileManager() : nullptr);
    setStatus(int(Oxm::InfoRead), Oxm::StatusResultRole);
    setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
    initVideoQualityData();
}

void OxmTaskItem::setDVDTitleInfo(TitleInfo &title, const QModelIndex &titleParent)
{
    m_data->setProps(title.props());
    m_data->setStreams(title.streams());
    m_data->setChapters(title.chapters());

    QString name = m_data->propValue(Prop::Name).toString();
    if (m_needNamePrefixByParentItem) {
        name = m_data->propValue(Prop::DiscName).toString() + u' ' + name;
        m_data->setName(name);
    }
    setUrl(m_data->propValue(Prop::Url).toString());
    m_data->setOriginalName(name);
    m_data->constructEmbededAudioEffectData(m_itemType, false);
    m_data->constructEmbededSubtitleEffectData();
    nameAfterSourceWhenEmpty(*m_data);
    m_data->copyMetadataFromSource(m_model ? m_model->profileManager() : nullptr);
    initDvdParams(nullptr);
    setStatus(int(Oxm::InfoRead), Oxm::StatusResultRole);

    if (OxPref::value(PrefKey::ChapterMode, QVariant()).toBool())
        showChapters(true, titleParent, true);
    initVideoQualityData();
    setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
}

// --- Reading and restoring ---

void OxmTaskItem::restoreDVDInfo(bool original)
{
    const int kind = itemType();
    if (kind != ItemDefines::Title && kind != ItemDefines::Chapter)
        return;
    const QLatin1StringView wanted = original ? Prop::OriginalName : Prop::ParseName;
    m_data->setName(m_data->propValue(wanted).toString());
    // The name and the two columns after it.
    if (const int last = m_model ? qMin(2, m_model->columnCount() - 1) : -1; last >= 0) {
        const QModelIndex first = modelIndex(0);
        m_model->emitDataChanged(first, first.siblingAtColumn(last));
    }
    if (kind != ItemDefines::Title)
        return;

    for (OxmTaskItem *child : std::as_const(m_childItems)) {
        if (!child) {
            OXM_LOG_POINT();
            continue;
        }
        child->restoreDVDInfo(original);
    }
    for (QMap<QString, QVariant> &chapter : m_data->chapters())
        chapter.insert(Prop::Name, chapter.value(wanted));
}

QString OxmTaskItem::discName()
{
    const QString discText = m_data->propValue(Prop::DiscName).toString();
    QString decodedPath = OxmConvertTaskUtils::decodeUrl(m_url);
    if (discText == decodedPath || discText.isEmpty())
        return decodedPath;
    if (decodedPath.endsWith(QDir::separator()))
        decodedPath.chop(1);
    return discText + u'(' + decodedPath.trimmed() + u')';
}

QStringList OxmTaskItem::urls() const
{
    QStringList all{m_url};
    for (const OxmTaskItem *child : m_childItems)
        all.append(child->url());
    return all;
}

bool OxmTaskItem::dataInDisk() const
{
    const OxmTaskItem *item = this;
    if (itemType() == ItemDefines::OutputProfile) {
        const OxmTaskItem *source = isConvertable() ? Convertabledata_root() : nullptr;
        if (!source) {
            OXM_LOG_POINT();
            return false;
        }
        // A task made of several sources runs once per disc like each of its parts.
        const int kind = source->itemType();
        if (kind == ItemDefines::JointPictures || kind == ItemDefines::JointVideo || kind == ItemDefines::JointAudio
            || source->isClipMegerNode())
            item = source;
    }

    if (item->childCount() == 0)
        return !item->isJointRootNode() && liesOnDisc(item);
    for (int row = 0; row < item->childCount(); ++row) {
        const OxmTaskItem *child = item->child(row);
        if (row == 0 && child->itemType() == ItemDefines::ProfileFolder)
            continue;
        if (liesOnDisc(child))
            return true;
    }
    return false;
}

// A source taken in by the import is indexed ahead of any preview, behind every player that waits for its own
// files: the service itself stands for the import as the requester, and keeps the low priority it starts with.
void OxmTaskItem::requestSourceIndex(const QString &path, int, const QStringList &)
{
    if (!path.isEmpty())
        OxmASFfmSIndexListener::instance()->addForImport({path});
}
