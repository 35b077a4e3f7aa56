#include "itemdata/itemdvdroot.h"

#include "itemdata/oxmtaskitemdata.h"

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
    m_showDefaultInfo = showDefault;
    for (OxmTaskItem *child : std::as_const(m_childItems))
        child->restoreDVDInfo(showDefault);
}
