// The information page of an audio CD: the disc's name as a heading, then its values and the names of its tracks.
// The cover picture is not on the page; its path goes back to the caller, who shows the picture beside it.

#include "itemdata/infopage.h"
#include "itemdata/itemcdroot.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"

namespace {

struct DiscRow
{
    const char *label;
    QLatin1StringView key;
};

// The disc's values, shown as they are stored.
const DiscRow arrPropertyCD[] = {
    {QT_TRANSLATE_NOOP("OxmTaskItem", "CD Name:"), Prop::Name},
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Artist:"), Tag::Artist},
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Genre:"), Tag::Genre},
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Year:"), Tag::Year},
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Duration:"), Prop::Duration},
};
constexpr const char *TracksLabel = QT_TRANSLATE_NOOP("OxmTaskItem", "Chapters:");

constexpr QLatin1StringView PageHeading{"<b>%1</b><hr/><td>"};
constexpr QLatin1StringView FirstTrackRow{"<tr><th rowspan=%1>%2</th><td>%3</td></tr>"};
constexpr QLatin1StringView TrackRow{"<tr><td>%1</td></tr>"};
constexpr QLatin1StringView PageEnd{"</table></td>"};

} // namespace

QString ItemCDRoot::infoEx(QString &cover, int)
{
    return AudioCDInfo(cover);
}

QString ItemCDRoot::AudioCDInfo(QString &cover)
{
    InfoPage page;
    page.add(PageHeading, {name()});

    cover = m_data->propValue(Prop::Cover).toString();
    if (cover.isEmpty())
        cover = OxmTaskItemData::localDefaultCDCover();

    page.add(DVD_TABLE_BEGIN);
    for (const DiscRow &row : arrPropertyCD)
        page.add(DVD_ROW_TWO, {InfoPage::label(row.label), InfoPage::orMissing(m_data->propValue(row.key).toString())});

    const RecordList &tracks = m_data->chapters();
    const auto trackName = [](const QMap<QString, QVariant> &track) { return track.value(Key::Name).toString(); };
    const QString firstName = tracks.isEmpty() ? QString() : trackName(tracks.first());
    page.add(FirstTrackRow, {QString::number(tracks.size()), InfoPage::label(TracksLabel), firstName});
    for (qsizetype i = 1; i < tracks.size(); ++i)
        page.add(TrackRow, {trackName(tracks.at(i))});
    page.add(PageEnd);
    return page.html();
}
