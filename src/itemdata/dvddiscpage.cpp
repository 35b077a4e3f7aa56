// The information page of a DVD root: its name, then the disc database's information.

#include "itemdata/infopage.h"
#include "itemdata/itemdvdroot.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"

namespace {

struct DiscRow
{
    // Untranslated source text: QT_TRANSLATE_NOOP only marks it for extraction, so the table can
    // be constant, and InfoPage::label receives it when the page is built.
    const char *label;
    QLatin1StringView property;
};

// "Title:" shows the "name" property itself, which the database sets, not the display name.
const DiscRow arrProptyDVD[] = {
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Director:"), Prop::Director},
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Title:"), Prop::Name},
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Artist:"), Prop::Actors},
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Studio:"), Prop::Studio},
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Release Date:"), Prop::ReleaseDate},
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Genre:"), Prop::Genre},
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Provider:"), Prop::DataProvider},
};

constexpr QLatin1StringView DiscHeading{"<b>%1</b><hr/>"};
constexpr QLatin1StringView DiscTableBegin{"<table border=0 cellspacing=10 width=200>"};
constexpr QLatin1StringView DiscRowTemplate{
    "<tr><td width = 100>%1</td><td width = 160 style=word-break:break-all;word-wrap:break-all><b>%2</b></td></tr>"};

} // namespace

QString ItemDVDRoot::DVDRootInfo(QString &cover)
{
    // The page is the return value, while the cover path leaves through the reference, whose old
    // value is overwritten. An empty path from the item's data gives way to the default DVD cover.
    cover = m_data->coverImagePath();
    if (cover.isEmpty())
        cover = OxmTaskItemData::localDefaultDvdCover();

    InfoPage page;
    page.add(DiscHeading, {name()});
    page.add(DiscTableBegin);
    // Rows follow the table order. A property without text keeps its row, since its empty string
    // goes through orMissing instead of dropping the line.
    for (const DiscRow &row : arrProptyDVD)
        page.add(DiscRowTemplate,
                 {InfoPage::label(row.label), InfoPage::orMissing(m_data->propValue(row.property).toString())});
    page.add(INFO_TABLE_END);
    return page.html();
}
