/*
 * Holds a picture as a task item that is not converted itself, and builds its information page.
 * setPicture fills the item from the picture's format and size, and takes the display time and the
 * profile's identity from the parent, so the item should be in its place in the tree before the
 * call. The page then joins these stored values with camera data read from the file each time it
 * is asked for.
 */
#include "itemdata/itemimage.h"

#include "itemdata/infopage.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "loader/oxmexifinfo.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"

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

// The profile whose display time a new picture takes: its parent's, or the first output profile of the parent's
// first profile folder. Null without a parent.
const OxmProfileData *displayTimeSource(const OxmTaskItem *parent)
{
    if (!parent)
        return nullptr;
    // The search goes from the parent to its profile folder and then to the folder's first child.
    // If either is missing, the parent's own profile is used. The result points into that item's
    // data, so it is valid only as long as the item is.
    const OxmTaskItem *folder = parent->firstChild(ItemDefines::ProfileFolder);
    const OxmTaskItem *output = folder ? folder->child(0) : nullptr;
    return &(output ? output : parent)->itemData()->profile();
}

qint64 displayTime(const OxmProfileData *source)
{
    QString text = source ? source->paramText(Param::TimeDelay) : QString();
    // An absent profile, an empty text and "-1" all mean that no time was chosen, and the
    // manager's default is used instead.
    if (text.isEmpty() || text.toInt() == -1)
        text = OxProfileManager::instance(nullptr, false)->timedelayDefaultValue();
    // Text that is no number reads as 0 and so ends at the fixed default, whether it came from the
    // profile or from the manager.
    const int ms = text.toInt();
    return ms == 0 ? Param::DefaultTimeDelayMs : ms; // a display time that reads as nothing
}

} // namespace

void ItemImage::setPicture(const QString &format, qint64 fileSize, const QSize &size, int orientation)
{
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole URL becomes the
    // name; "/photos/cat.png" gives "cat.png".
    m_data->setName(m_url.mid(m_url.lastIndexOf(QLatin1Char('/')) + 1));
    m_data->setPropValue(Prop::Format, format);
    m_data->setPropValue(Prop::FileSize, fileSize);
    m_data->setPropValue(Prop::Width, size.width());
    m_data->setPropValue(Prop::Height, size.height());

    OxmProfileData &profile = m_data->profile();
    // A picture with a side of 0 gets neither an output size nor an orientation, but the rest of
    // the set-up still runs.
    if (size.width() != 0 && size.height() != 0) {
        // The first picture decides the output size of a group whose profile leaves it open.
        if (m_parentItem && childNumber() == 0
            && m_parentItem->itemData()->profile().paramText(Param::Size) == Param::IgnoreMe) {
            const QSize output = defaultImageOutputSize(size);
            profile.setParam(Param::Size, QStringLiteral("%1x%2").arg(output.width()).arg(output.height()));
        }
        m_data->setPropValue(Prop::PictureOrientation, orientation);
        m_data->setPropValue(Prop::Orientation, orientation);
    }

    // The script plays the display time in full, so the length keeps its milliseconds when it has some.
    const qint64 ms = displayTime(displayTimeSource(m_parentItem));
    // For 3000 ms the second argument is true, for 2500 ms it is false and the half second stays
    // in the text. The profile's display time below is set from the same number, so the two agree.
    m_data->setPropValue(Prop::Duration, OxmConvertTaskUtils::timeString(ms, ms % 1000 == 0));

    // Only the profile's URL and group come from the parent. The other parameters are not copied,
    // and a picture without a parent keeps the URL and group it has.
    if (m_parentItem) {
        const OxmProfileData &group = m_parentItem->itemData()->profile();
        profile.setUrl(group.url());
        profile.setGroup(group.group());
    }
    profile.setMediaType(MediaKind::Picture);
    profile.setParam(Param::TimeDelay, int(ms));
    setStatus(int(Oxm::Hidden), Oxm::StatusStatusRole);
}

namespace {

// File rows, the break, then the camera rows in the order of the camera property numbers.
const InfoLabel arrPropertyImage[] = {
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "File Name:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Format:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Resolution:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "File Size:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Time Modified:")},
    {InfoRowKind::TableBreak, nullptr},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Camera Manufacturer:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Camera Model:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Software:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "EXIF Edition:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Shooting Time:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Compression Ratio:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Exposure Time:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Aperture:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Exposure Mode:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Sensitivity:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Exposure Compensation:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Maximum Aperture:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Light Metering Method:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Flash:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "Focal Length:")},
    {InfoRowKind::Value, QT_TRANSLATE_NOOP("OxmTaskItem", "White Balance:")},
};
// Index of the first camera row: five file rows take 0 to 4 and the break takes 5. It also sets
// the size of the file values in imageInfo, so a new file row needs a change here, in the table
// and in those values.
constexpr int FirstCameraRow = 6;

// The closing cell tag carries attributes; browsers and Qt ignore them.
constexpr QLatin1StringView ImageRow{
    "<tr><td width=60% style=white-space:pre>%1</td width=40% style=word-break:keep-all><td>%2</td></tr>"};

} // namespace

QString ItemImage::imageInfo()
{
    // The stored URL is decoded once, and both the camera data and the file suffix are read from
    // the resulting path.
    const QString path = OxmConvertTaskUtils::decodeUrl(m_data->url());
    const OxmExifInfo camera(path);
    // The values stand in the order of the first five labels, as the loop pairs them by index
    // alone.
    const QString fileValues[FirstCameraRow - 1] = {
        name(),
        QFileInfo(path).suffix().toUpper(),
        m_data->propValue(Prop::Width).toString() + QLatin1Char('X') + m_data->propValue(Prop::Height).toString(),
        InfoFormat::size(m_data->propValue(Prop::FileSize).toLongLong()),
        m_data->profile().param(Tag::Timestamp).toString(),
    };

    InfoPage page;
    page.add(DVD_TABLE_BEGIN);
    for (int index = 0; index < int(std::size(arrPropertyImage)); ++index) {
        const InfoLabel &row = arrPropertyImage[index];
        // The break has no label, and its index 5 lies past the end of the file values, so it has
        // to be handled before the value is looked up. The break markup closes the table and opens
        // none, hence the second add.
        if (row.kind == InfoRowKind::TableBreak) {
            page.add(DVD_TABLE_BREAK).add(DVD_TABLE_BEGIN);
            continue;
        }
        // Camera properties are numbered from 0 in table order: row 6 asks for property 0 and the
        // last row, 21, for property 15. A row inserted among them would shift the numbers of
        // those after it.
        const QString value = index < FirstCameraRow ? fileValues[index] : camera.property(index - FirstCameraRow);
        page.add(ImageRow, {InfoPage::label(row), InfoPage::orMissing(value)});
    }
    page.add(INFO_TABLE_END);
    return page.html();
}
