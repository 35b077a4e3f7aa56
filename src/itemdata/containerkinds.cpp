#include "itemdata/containerkinds.h"

#include "itemdata/infopage.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"

namespace {

QString markedUp(const QString &label, const QString &value)
{
    return label + QLatin1String("&nbsp;&nbsp;<b>") + value.toHtmlEscaped() + QLatin1String("</b><br />");
}

} // namespace

namespace ContainerKinds {

QString nameOrFileName(const OxmTaskItemData &data)
{
    const QString name = data.name();
    return name.isEmpty() ? OxmConvertTaskUtils::urlName(data.url()) : name;
}

QString descriptionLine(const char *label, const QString &value)
{
    return markedUp(InfoPage::label(label).text, value);
}

QString nameAndUrl(const QString &name, const OxmTaskItemData &data)
{
    const QString nameLine = descriptionLine(QT_TRANSLATE_NOOP("OxmTaskItem", "Name:"), name);
    if (!data.props().contains(Prop::Url)) {
        OXM_LOG_POINT();
        return nameLine;
    }
    // The one label that is not translated.
    return nameLine + markedUp(QStringLiteral("URL:"), OxmConvertTaskUtils::decodeUrl(data.url()));
}

void takeRecord(OxmTaskItem &root, const QString &url, const QMap<QString, QVariant> &props,
                const QVector<QMap<QString, QVariant>> &streams, const QVector<QMap<QString, QVariant>> &chapters)
{
    const QString ownUrl = props.value(Prop::Url).toString();
    root.setUrl(ownUrl.isEmpty() ? url : ownUrl);
    // From here on the "url" property is the record's, while the item keeps the location chosen above.
    OxmTaskItemData &data = *root.itemData();
    data.setProps(props);
    data.setStreams(streams);
    data.setChapters(chapters);
}

void appendTracks(OxmTaskItem &root, ItemDefines::ITEM_TYPE kind,
                  const std::function<QString(const OxmTaskItemData &track)> &trackUrl,
                  const std::function<void(OxmTaskItem &track)> &finish)
{
    OxmTaskItemModel *model = root.model();
    const QModelIndex rootIndex = model ? model->findMediaItem(&root, QModelIndex()) : QModelIndex();
    if (!rootIndex.isValid()) {
        OXM_LOG_POINT();
        return;
    }
    OxmTaskItemData &data = *root.itemData();
    const int firstRow = root.childCount();
    for (int i = 0; i < data.chapterCount(); ++i) {
        OxmTaskItem *track = model->appendItem(kind, rootIndex);
        if (!track) {
            OXM_LOG_POINT();
            break;
        }
        track->itemData()->setProps(*data.chapter(i));
        track->setUrl(trackUrl(*track->itemData()));
        model->fillProfileData(track, true, 2);
        root.setChapterProperties(track, model->index(firstRow + i, 0, rootIndex));
        finish(*track);
    }
    emit root.chapterShown(rootIndex);
}

} // namespace ContainerKinds
