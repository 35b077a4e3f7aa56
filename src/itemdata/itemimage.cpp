#include "itemdata/itemimage.h"

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "loader/oxmexifinfo.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <iterator>

ItemImage::ItemImage(const QString &url, OxmTaskItemModel *model, OxmTaskItem *parent) : OxmTaskItem(url, model, parent)
{}

ItemDefines::ITEM_TYPE ItemImage::itemType() const
{
    return ItemDefines::Picture;
}

bool ItemImage::isConvertable() const
{
    return false;
}

bool ItemImage::isValid() const
{
    return true;
}

bool ItemImage::isImageNode() const
{
    return true;
}

QString ItemImage::name() const
{
    return m_data->displayName();
}

QSize ItemImage::getItemSize() const
{
    return QSize(m_data->width(), m_data->height());
}

QString ItemImage::infoEx(QString &, int)
{
    return imageInfo();
}

namespace {

// The break between the file table and the camera table.
const char *const TableBreak = "1";

// File rows, the break, then the camera rows in the order of the camera property numbers.
const char *const arrPropertyImage[] = {
    QT_TRANSLATE_NOOP("OxmTaskItem", "File Name:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "Format:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "Resolution:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "File Size:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "Time Modified:"),
    TableBreak,
    QT_TRANSLATE_NOOP("OxmTaskItem", "Camera Manufacturer:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "Camera Model:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "Software:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "EXIF Edition:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "Shooting Time:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "Compression Ratio:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "Exposure Time:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "Aperture:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "Exposure Mode:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "Sensitivity:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "Exposure Compensation:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "Maximum Aperture:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "Light Metering Method:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "Flash:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "Focal Length:"),
    QT_TRANSLATE_NOOP("OxmTaskItem", "White Balance:"),
};
constexpr int FirstCameraRow = 6;

const QLatin1String ImageTableStart("<table border=0 cellspacing=10 width=80%>");

} // namespace

QString ItemImage::imageInfo()
{
    const QString path = OxmConvertTaskUtils::decodeUrl(m_data->url());
    const OxmExifInfo camera(path);
    const QString values[FirstCameraRow] = {
        name(),
        QFileInfo(path).suffix().toUpper(),
        m_data->propValue(Key::Width).toString() + QLatin1Char('X') + m_data->propValue(Key::Height).toString(),
        OxmTaskItemData::dataSizeString(m_data->propValue(Key::FileSize).toLongLong(), QStringLiteral("B"), 2),
        m_data->profile().param(Tag::Timestamp).toString(),
    };

    QString page = ImageTableStart;
    for (int index = 0; index < int(std::size(arrPropertyImage)); ++index) {
        const char *label = arrPropertyImage[index];
        if (qstrcmp(label, TableBreak) == 0) {
            page += QLatin1String("</table><br/><hr/>") + ImageTableStart;
            continue;
        }
        QString value = index < FirstCameraRow ? values[index] : camera.property(index - FirstCameraRow);
        if (value.isEmpty())
            value = QStringLiteral("-");
        page += QLatin1String("<tr><td width=60% style=white-space:pre>")
                + QCoreApplication::translate("OxmTaskItem", label)
                + QLatin1String("</td width=40% style=word-break:keep-all><td>") + value.toHtmlEscaped()
                + QLatin1String("</td></tr>");
    }
    return page + QLatin1String("</table>");
}
