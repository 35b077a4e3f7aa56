#include "itemdata/itemjointimages.h"

#include "itemdata/containerkinds.h"
#include "itemdata/infopage.h"
#include "itemdata/oxmtaskitemdata.h"

#include <QCoreApplication>

namespace {

// The words of the running default name, "Picture Joint Items_3"; shown translated.
constexpr const char *DefaultNameWords = QT_TRANSLATE_NOOP("ItemJointImages", "Picture Joint Items");

} // namespace

ItemJointImages::ItemJointImages(const QString &url, OxmTaskItemModel *model, OxmTaskItem *parent)
    : OxmTaskItem(url, model, parent)
{}

QString ItemJointImages::defaultName(int number)
{
    return QLatin1String(DefaultNameWords) + u'_' + QString::number(number);
}

QString ItemJointImages::name() const
{
    if (m_data->nameEditByUser())
        return ContainerKinds::nameOrFileName(*m_data);
    return m_data->name().replace(QLatin1String(DefaultNameWords),
                                  QCoreApplication::translate("ItemJointImages", DefaultNameWords));
}

QString ItemJointImages::paramDescription(bool)
{
    return ContainerKinds::descriptionLine(QT_TRANSLATE_NOOP("OxmTaskItem", "Name:"), name())
           + ContainerKinds::descriptionLine(QT_TRANSLATE_NOOP("OxmTaskItem", "Duration:"),
                                             InfoFormat::duration(duration()));
}
