/*
 * Works on positions and sizes stored as whole pixels of the base size, and converts them when
 * another picture size is asked for. adjustEffectInfo() rewrites the stored numbers for a new base
 * size, while cropAreaIn() and getWatermark() scale on the fly and leave the entries alone.
 * cropData() and isCroped() both build on cropAreaIn(), so they agree on what counts as a crop.
 * Watermarks are painted into a QPixmap, which needs a running QGuiApplication.
 */
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>

// The edits placed on the picture: the crop, the watermark and the base size they were placed in.

namespace {

using namespace EffectKey;

// Scales one stored position or size; values that are no number ("source_val") stay as they are.
void scaleValue(OxEffectItemData &item, const QString &key, double factor)
{
    // A missing value is no number either, so scaling never creates a key. Results are rounded:
    // 101 halved is stored as 51, and doubling that gives 102, so refitting back and forth can
    // drift by a pixel.
    bool isNumber = false;
    const int value = item.data(key).toInt(&isNumber);
    if (isNumber)
        item.setData(key, qRound(value * factor));
}

// How much a position placed in one picture size grows in the other, per axis.
QPointF scaleFactors(const QSize &from, const QSize &to)
{
    // The caller makes sure that the first size is not empty, as it is the divisor. From 1920x1080
    // to 960x1080 the factors are 0.5 and 1.
    return {double(to.width()) / from.width(), double(to.height()) / from.height()};
}

// A crop of 0 width or height reaches to the picture's edge; without a picture it stays 0.
QRect cropArea(const OxEffectItemData &crop, const QSize &picture)
{
    // With left 100 and width 0 in a picture 1920 wide, the area is 1820 wide. A default QSize is
    // -1 by -1, and the lower limit of 0 keeps that from giving a negative size.
    const int left = crop.data(CropLeft).toInt();
    const int top = crop.data(CropTop).toInt();
    const int width = crop.data(CropWidth).toInt();
    const int height = crop.data(CropHeight).toInt();
    return {left, top, width > 0 ? width : std::max(0, picture.width() - left),
            height > 0 ? height : std::max(0, picture.height() - top)};
}

// A subtitle's position is the picture's once the user placed it; otherwise it was worked out from the source.
void refitPlacedSubtitles(OxEffectItemData &subtitles, const QPointF &factor)
{
    for (int i = 0; i < subtitles.childCount(); ++i) {
        OxEffectItemData &entry = *subtitles.child(i);
        // Positions without this mark are left as they are.
        if (entry.data(SubPosEditedByUser).toBool()) {
            scaleValue(entry, SubHPosition, factor.x());
            scaleValue(entry, SubVPosition, factor.y());
        }
    }
}

QVariant valueOrDefault(const OxEffectItemData &item, const QString &key, const QString &category)
{
    // A stored value wins even when it is 0 or empty; the default steps in only when the key is
    // absent.
    const QVariant value = item.data(key);
    return value.isValid() ? value : OxEffectModel::defaultValue(key, category);
}

QFont watermarkFont(const OxEffectItemData &watermark, double scale)
{
    QFont font = valueOrDefault(watermark, WmFontName, EffectCategory::Watermark).value<QFont>();
    const int size = valueOrDefault(watermark, WmFontSize, EffectCategory::Watermark).toInt();
    // Qt accepts only pixel sizes above 0, hence the lower limit of 1 for small scales. A size of
    // 24 at scale 0.5 gives 12.
    font.setPixelSize(std::max(1, qRound(size * scale)));
    const QString style = valueOrDefault(watermark, WmFontStyle, EffectCategory::Watermark).toString();
    // Matched as part of the style's name, so "Bold Italic" sets both. A style without the word
    // switches the trait off, even if the stored font had it.
    font.setItalic(style.contains(QLatin1StringView("Italic")));
    font.setBold(style.contains(QLatin1StringView("Bold")));
    return font;
}

} // namespace

void OxEffectModel::adjustEffectInfo(int width, int height)
{
    const QSize size(width, height);
    // Without an earlier base size there is nothing to scale from, so the stored numbers are taken
    // as they are and only the size is recorded.
    if (hasBaseSize() && size != m_baseSize) {
        const QPointF factor = scaleFactors(m_baseSize, size);
        if (OxEffectItemData *crop = category(EffectCategory::Crop)) {
            scaleValue(*crop, CropLeft, factor.x());
            scaleValue(*crop, CropWidth, factor.x());
            scaleValue(*crop, CropTop, factor.y());
            scaleValue(*crop, CropHeight, factor.y());
        }
        if (OxEffectItemData *watermark = category(EffectCategory::Watermark)) {
            scaleValue(*watermark, WmHPosition, factor.x());
            scaleValue(*watermark, WmVPosition, factor.y());
        }
        if (OxEffectItemData *subtitles = category(EffectCategory::Subtitle))
            refitPlacedSubtitles(*subtitles, factor);
    }
    // Replaced only after scaling, which needs the old size; a repeated call with the same size
    // then changes no position. The edited mark is not touched, since the entries are written
    // directly.
    m_baseSize = size;
    emit changed({});
}

QRect OxEffectModel::cropAreaIn(const QSize &picture) const
{
    const OxEffectItemData *crop = category(EffectCategory::Crop);
    if (!crop)
        return {};
    // Open edges are resolved in the base size and scaled afterwards. With base width 1920, left
    // 480 and width 0, the area is 1440 wide; in a picture 960 wide it becomes left 240, width
    // 720.
    const QRect area = cropArea(*crop, hasBaseSize() ? m_baseSize : picture);
    if (!hasBaseSize() || picture == m_baseSize)
        return area;
    const QPointF f = scaleFactors(m_baseSize, picture);
    return {qRound(area.x() * f.x()), qRound(area.y() * f.y()), qRound(area.width() * f.x()),
            qRound(area.height() * f.y())};
}

OxCropData OxEffectModel::cropData() const
{
    const OxEffectItemData *crop = category(EffectCategory::Crop);
    if (!crop)
        return {};
    if (hasBaseSize())
        return {cropAreaIn(m_baseSize), isCroped(m_baseSize.width(), m_baseSize.height())};
    // Without the size it was placed in, any stored amount counts.
    const QRect area = cropArea(*crop, {});
    // A left of 10 with everything else 0 counts as applied, although the area itself has no width
    // or height yet.
    return {area, area.x() > 0 || area.y() > 0 || area.width() > 0 || area.height() > 0};
}

bool OxEffectModel::isCroped(int width, int height) const
{
    const QRect whole(0, 0, width, height);
    const QRect area = cropAreaIn(whole.size());
    // All zeros resolve to the whole picture, which is no crop. A model without a crop category
    // yields an empty area and also answers false.
    return !area.isEmpty() && area != whole;
}

QPixmap OxEffectModel::getWatermark(int width, int height, bool scaleToFrame) const
{
    const OxEffectItemData *watermark = category(EffectCategory::Watermark);
    if (!watermark || !watermark->isChecked() || width <= 0 || height <= 0)
        return {};
    const QString text = watermark->data(WmText).toString();
    QImage picture;
    if (const QString file = watermark->data(WmImage).toString(); !file.isEmpty())
        picture.load(file);
    // An image that fails to load stays null, so the text, if there is one, is drawn instead.
    if (text.isEmpty() && picture.isNull())
        return {};

    const QPointF factor = scaleToFrame && hasBaseSize() ? scaleFactors(m_baseSize, {width, height}) : QPointF(1, 1);
    const double fx = factor.x();
    const double fy = factor.y();
    const QPoint at(qRound(valueOrDefault(*watermark, WmHPosition, EffectCategory::Watermark).toInt() * fx),
                    qRound(valueOrDefault(*watermark, WmVPosition, EffectCategory::Watermark).toInt() * fy));
    // 0 is opaque and 100 invisible: 30 paints at opacity 0.7. A missing value reads as 0.
    const int transparency = std::clamp(watermark->data(WmTransparency).toInt(), 0, 100);

    QPixmap frame(width, height);
    // A new pixmap's content is undefined until it is filled.
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setOpacity(1.0 - transparency / 100.0);
    if (!picture.isNull()) {
        const bool keepRatio = valueOrDefault(*watermark, WmImageKeepRatio, EffectCategory::Watermark).toBool();
        // Keeping the ratio takes the smaller factor: a 200x100 image with factors 0.5 and 1
        // becomes 100x50, otherwise 100x100.
        const QSizeF scaled =
            keepRatio ? QSizeF(picture.size()) * std::min(fx, fy) : QSizeF(picture.width() * fx, picture.height() * fy);
        painter.drawImage(QRect(at, scaled.toSize()), picture);
    } else {
        // Text is the fallback when no image is loaded. Its size follows the vertical factor
        // alone.
        painter.setFont(watermarkFont(*watermark, fy));
        painter.setPen(valueOrDefault(*watermark, WmFontColor, EffectCategory::Watermark).value<QColor>());
        painter.drawText(QRect(at, frame.size()), Qt::AlignLeft | Qt::AlignTop, text);
    }
    return frame;
}
