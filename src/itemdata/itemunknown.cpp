#include "itemdata/itemunknown.h"

#include "itemdata/infopage.h"

ItemUnknown::ItemUnknown(const QString &url, OxmTaskItemModel *model, OxmTaskItem *parent)
    : OxmTaskItem(url, model, parent)
{}

ItemDefines::ITEM_TYPE ItemUnknown::itemType() const
{
    return ItemDefines::UnknownFile;
}

bool ItemUnknown::isConvertable() const
{
    return false;
}

bool ItemUnknown::isValid() const
{
    return false;
}

QString ItemUnknown::infoEx(QString &, int)
{
    return QLatin1String("<b>") + InfoPage::heading(QT_TRANSLATE_NOOP("QObject", "Unknown File")).text
           + QLatin1String("</b><hr/>");
}

QString ItemUnknown::name() const
{
    return m_url;
}
