// The information page of a DVD root: its name, then the disc database's information.

#include "itemdata/itemdvdroot.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"

#include <QCoreApplication>

namespace {

struct DiscRow
{
    const char *label;
    QLatin1StringView property;
};

const DiscRow arrProptyDVD[] = {
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Director:"), Prop::Director},
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Title:"), Prop::Name},
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Artist:"), Prop::Actors},
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Studio:"), Prop::Studio},
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Release Date:"), Prop::ReleaseDate},
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Genre:"), Prop::Genre},
    {QT_TRANSLATE_NOOP("OxmTaskItem", "Provider:"), Prop::DataProvider},
};

} // namespace

QString ItemDVDRoot::DVDRootInfo(QString &cover)
{
    cover = m_data->coverImagePath();
    if (cover.isEmpty())
        cover = OxmTaskItemData::localDefaultDvdCover();

    QString page = QLatin1String("<b>") + name().toHtmlEscaped() + QLatin1String("</b><hr/>")
                   + QLatin1String("<table border=0 cellspacing=10 width=200>");
    for (const DiscRow &discRow : arrProptyDVD) {
        QString value = m_data->propValue(discRow.property).toString();
        if (value.isEmpty())
            value = QStringLiteral("-");
        page += QLatin1String("<tr><td width = 100>") + QCoreApplication::translate("OxmTaskItem", discRow.label)
                + QLatin1String("</td><td width = 160 style=word-break:break-all;word-wrap:break-all><b>")
                + value.toHtmlEscaped() + QLatin1String("</b></td></tr>");
    }
    return page + QLatin1String("</table>");
}
