/*
 * Keeps the names of a DVD source and spreads database records down its tree, from the root to the
 * title items and from each title to its chapter records. Titles and chapters are found by their
 * numbers, not by their position in the report. Missing values are inherited from the level above,
 * so a level has to be filled before the one below it. A lookup saves the current name, which
 * restoreDVDInfo can put back.
 */
#include "itemdata/itemdvdroot.h"

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"
#include "loader/medialoader.h"

#include <QSet>

ItemDVDRoot::ItemDVDRoot(const QString &url, OxmTaskItemModel *model, OxmTaskItem *parent)
    : OxmTaskItem(url, model, parent)
{}

bool ItemDVDRoot::isConvertable() const
{
    return false;
}

bool ItemDVDRoot::isValid() const
{
    return true;
}

bool ItemDVDRoot::isDVDRootNode() const
{
    return true;
}

bool ItemDVDRoot::dbInfoRetrieved()
{
    return m_dbInfoRetrieved;
}

QString ItemDVDRoot::name() const
{
    return m_data->displayName();
}

QString ItemDVDRoot::itemTypeDescription()
{
    // The four DVD kinds share this class, so only the kind set on the item tells them apart.
    switch (itemType()) {
    case ItemDefines::DvdDisc:
        return QStringLiteral("mitDVDDisc");
    case ItemDefines::DvdFolder:
        return QStringLiteral("mitDVDFolder");
    case ItemDefines::DvdImage:
        return QStringLiteral("mitDVDISO");
    case ItemDefines::DvdIfoFile:
        return QStringLiteral("mitDVDIFO");
    default:
        return QString(17, QLatin1Char('x'));
    }
}

QString ItemDVDRoot::infoEx(QString &cover, int)
{
    return DVDRootInfo(cover);
}

void ItemDVDRoot::restoreDVDInfo(bool showDefault)
{
    // A root that never had such a name keeps the one it shows.
    const QString wanted = showDefault ? m_data->originalName() : m_data->parseName();
    if (!wanted.isEmpty())
        m_data->setName(wanted);
    // The flag is kept as well as passed on, because setDVDDB reads it to decide whether the
    // current name may replace the saved one.
    m_showDefaultInfo = showDefault;
    for (OxmTaskItem *child : std::as_const(m_childItems))
        child->restoreDVDInfo(showDefault);
}

namespace {

// What a title takes from its disc where it has nothing of its own.
const QLatin1StringView TitleInherits[] = {Tag::Genre, Tag::Year, Tag::Cover};
// What a chapter record takes from its title where it lacks the key.
const QLatin1StringView ChapterInherits[] = {Tag::Album, Tag::Artist,    Tag::Genre,  Tag::Year,
                                             Tag::Cover, Tag::Copyright, Tag::Comment};

// A property of the title, and of its profile when it is a tag.
void setTitleValue(OxmTaskItemData &title, const QString &key, const QVariant &value)
{
    // Tags are held both in the item's properties and in its profile, so both are written to keep
    // them equal.
    title.setPropValue(key, value);
    if (OxmTaskItemData::isMetadata(key))
        title.profile().setParam(key, value);
}

void applyChapterRecords(OxmTaskItemData &title, const TitleInfo &record)
{
    for (int j = 0; j < record.chapterCount(); ++j) {
        const QVariantMap chapterProps = record.chapterProps(j);
        // Chapter numbers count from 1 and records from 0, so number 3 selects record 2. A missing
        // or unreadable number reads as 0, becomes -1 and is skipped, as is a number past the last
        // chapter.
        const int chapter = chapterProps.value(Prop::ChapterNumber).toInt() - 1;
        if (chapter < 0 || chapter >= title.chapterCount())
            continue;
        QMap<QString, QVariant> &target = *title.chapter(chapter);
        target.insert(chapterProps);
        for (const QLatin1StringView key : ChapterInherits) {
            // The title's value fills only an absent key; a key that is present with an empty
            // value stays as it is.
            if (!target.contains(key))
                target.insert(key, title.propValue(key));
        }
    }
}

} // namespace

void ItemDVDRoot::setDiscName(const QString &name)
{
    if (name.isEmpty()) {
        OXM_LOG_POINT();
        return;
    }
    m_data->setPropValue(Prop::DiscName, name);

    QString candidate = name;
    if (itemType() == ItemDefines::DvdDisc && m_model) {
        QSet<QString> shown;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const OxmTaskItem *other = m_model->getItem(m_model->index(row, 0));
            // The item itself is left out, otherwise setting the same name again would find it
            // taken and add a counter.
            if (other != this && other->isDVDRootNode())
                shown.insert(other->itemData()->displayName());
        }
        // With "MOVIE" and "MOVIE_01" shown, the result is "MOVIE_02". The arg call applies to the
        // suffix alone, so a "%1" in the disc name is not replaced.
        for (int counter = 1; shown.contains(candidate); ++counter)
            candidate = name + QStringLiteral("_%1").arg(counter, 2, 10, QLatin1Char('0'));
    }
    m_data->setName(candidate);
}

void ItemDVDRoot::initDiscInfo()
{
    m_showDefaultInfo = true;
    // The titles have to be added before this call: without children only the flag changes, as
    // there is no title to take a name from.
    if (!m_data->propValue(Prop::DiscName).toString().isEmpty() || m_childItems.isEmpty())
        return;
    const QString discName = m_childItems.first()->itemData()->propValue(Prop::DiscName).toString();
    if (!discName.isEmpty())
        setDiscName(discName);
}

void ItemDVDRoot::setDVDDB(QMap<QString, QVariant> &disc, const QVector<TitleInfo *> &titles)
{
    // Only the disc's own name is worth restoring, not the name of an earlier lookup.
    if (!m_dbInfoRetrieved || m_showDefaultInfo)
        m_data->setOriginalName(m_data->name());
    m_showDefaultInfo = false;
    // The disc's values go in first, because the titles below inherit genre, year and cover from
    // them.
    for (auto entry = disc.cbegin(); entry != disc.cend(); ++entry)
        m_data->setPropValue(entry.key(), entry.value());

    for (const TitleInfo *record : titles) {
        if (!record)
            continue;
        const QVariantMap &props = record->props();
        const int number = props.value(Prop::TitleNumber).toInt();
        OxmTaskItem *title = nullptr;
        for (OxmTaskItem *child : std::as_const(m_childItems)) {
            // The first child with the number is taken; a record that matches no child is skipped.
            if (child->itemData()->propValue(Prop::TitleNumber).toInt() == number) {
                title = child;
                break;
            }
        }
        if (!title)
            continue;
        OxmTaskItemData &titleData = *title->itemData();
        for (auto entry = props.cbegin(); entry != props.cend(); ++entry)
            setTitleValue(titleData, entry.key(), entry.value());
        for (const QLatin1StringView key : TitleInherits) {
            if (OxmTaskItemData::isNullValue(titleData.propValue(key)))
                setTitleValue(titleData, key, m_data->propValue(key));
        }
        // This runs once the title is complete, so that chapters inherit its new tags and also
        // what it took from the disc.
        applyChapterRecords(titleData, *record);
        // The chapter records were changed directly, so the items made from them need a refresh.
        if (title->childCount() > 0)
            title->refreshChapters();
    }

    setStatus(int(Oxm::DiscInfoRead), Oxm::StatusResultRole);
    m_dbInfoRetrieved = true;
}
