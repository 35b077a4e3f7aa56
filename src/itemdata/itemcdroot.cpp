/*
 * Turns the loader's report on an audio CD into a root item with one track item per chapter
 * record, and later merges disc database information into those records. The records in the root's
 * data are the shared state: track items are made from them, and setCDDB changes them first and
 * then refreshes the items.
 */
#include "itemdata/itemcdroot.h"

#include "itemdata/containerkinds.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"

#include <QDir>

#include <array>

namespace {

// Disc values that a track without its own takes from the disc.
constexpr std::array DiscTagsForTracks{Tag::Album, Tag::Artist, Tag::Genre, Tag::Year};

// The chapter record that a database track record applies to: its "index" counts from 1. Read in 64 bits, so that
// a number beyond an int selects nothing instead of wrapping round to a track; -1 for none.
qsizetype chapterOfTrackRecord(const QMap<QString, QVariant> &track, qsizetype chapterCount)
{
    bool ok = false;
    const qlonglong number = track.value(Key::Index).toLongLong(&ok);
    // With 12 chapters, 1 gives 0 and 12 gives 11; 0, 13 and a missing or unreadable index give
    // -1.
    return ok && number >= 1 && number <= chapterCount ? qsizetype(number - 1) : -1;
}

} // namespace

ItemCDRoot::ItemCDRoot(const QString &url, OxmTaskItemModel *model, OxmTaskItem *parent)
    : OxmTaskItem(url, model, parent)
{}

QString ItemCDRoot::name() const
{
    return ContainerKinds::nameOrFileName(*m_data);
}

QString ItemCDRoot::paramDescription(bool)
{
    return ContainerKinds::nameAndUrl(name(), *m_data);
}

void ItemCDRoot::setCDInfo(const QString &url, QMap<QString, QVariant> &props,
                           QVector<QMap<QString, QVariant>> &streams, QVector<QMap<QString, QVariant>> &chapters)
{
    ContainerKinds::takeRecord(*this, url, props, streams, chapters);
    // The disc name is read back from the item's own data, so the record has to be taken over
    // first.
    setDiscName(m_data->propValue(Prop::DiscName).toString());
    addCDChapters();
    setStatus(int(Oxm::InfoRead), Oxm::StatusResultRole);
    setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
}

// A track is a file in the disc's folder.
void ItemCDRoot::addCDChapters()
{
    const auto inDiscFolder = [this](const OxmTaskItemData &track) {
        // The native separator joins the two parts, so the track's location differs between
        // platforms.
        return m_url + QDir::separator() + track.propValue(Key::FileName).toString();
    };
    ContainerKinds::appendTracks(*this, ItemDefines::CdTrack, inDiscFolder, [](OxmTaskItem &track) {
        track.itemData()->constructEmbededAudioEffectData(ItemDefines::CdTrack, false);
    });
}

void ItemCDRoot::setDiscName(const QString &name)
{
    m_data->setPropValue(Prop::DiscName, name);
    m_data->setName(name);
}

void ItemCDRoot::setCDDB(QMap<QString, QVariant> &disc, QVector<QMap<QString, QVariant>> &tracks)
{
    if (disc.contains(Tag::Album))
        setDiscName(disc.value(Tag::Album).toString());
    // The disc's values are stored before the tracks are handled, because the loop below reads the
    // inherited tags from them.
    for (auto it = disc.cbegin(); it != disc.cend(); ++it)
        m_data->setPropValue(it.key(), it.value());

    for (const QMap<QString, QVariant> &track : std::as_const(tracks)) {
        const qsizetype k = chapterOfTrackRecord(track, m_data->chapterCount());
        if (k < 0)
            continue;
        QMap<QString, QVariant> &chapter = *m_data->chapter(int(k));
        chapter.insert(track);
        for (const QLatin1StringView key : DiscTagsForTracks) {
            // An empty text counts as missing here, so a blank artist in the track record is
            // replaced by the disc's artist.
            if (chapter.value(key).toString().isEmpty())
                chapter.insert(key, m_data->propValue(key));
        }
        // Only an absent title falls back to the name; one that is present but empty stays.
        if (!chapter.contains(Tag::Title))
            chapter.insert(Tag::Title, chapter.value(Key::Name));
        chapter.insert(Key::OriginalName, chapter.value(Key::Name));
    }
    // This covers each chapter record, also those that no database track selected.
    for (QMap<QString, QVariant> &chapter : m_data->chapters()) {
        if (!chapter.contains(Tag::Cover))
            chapter.insert(Tag::Cover, m_data->propValue(Prop::Cover));
    }

    // The records were changed directly, so track items that exist already have to be brought up
    // to date.
    if (childCount() > 0)
        refreshChapters();
    setStatus(int(Oxm::DiscInfoRead), Oxm::StatusResultRole);
    m_dbInfoRetrieved = true;
}
