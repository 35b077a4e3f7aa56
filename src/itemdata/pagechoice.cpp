// Which information page a task shows when its kind has none of its own.

#include "itemdata/infopage.h"

#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"

#include <QCoreApplication>

QString OxmTaskItemData::infoEx(OxmTaskItem *item, QString &cover, int pageKind)
{
    Q_UNUSED(cover);
    const QString outputHeading = QCoreApplication::translate(InfoPage::HeadingContext, "Output Settings");
    const QString sourceHeading = QCoreApplication::translate(InfoPage::HeadingContext, "Source Properties");
    ItemDefines::ITEM_TYPE sourceKind = ItemDefines::UnknownFile;
    if (item->isDVDSource(sourceKind))
        return DVDSubNodeInfo(item, pageKind, outputHeading, sourceHeading);
    return normalInfo(item, pageKind, outputHeading, sourceHeading);
}
