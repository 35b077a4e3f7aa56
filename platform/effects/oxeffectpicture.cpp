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
    bool isNumber = false;
    const int value = item.data(key).toInt(&isNumber);
    if (isNumber)
        item.setData(key, qRound(value * factor));
}

// A crop of 0 width or height reaches to the picture's edge.
QRect cropArea(const OxEffectItemData &crop, const QSize &picture)
{
    const int left = crop.data(CropLeft).toInt();
    const int top = crop.data(CropTop).toInt();
    const int width = crop.data(CropWidth).toInt();
    const int height = crop.data(CropHeight).toInt();
    return {left, top, width > 0 ? width : picture.width() - left, height > 0 ? height : picture.height() - top};
}

QVariant valueOrDefault(const OxEffectItemData &item, const QString &key, const QString &category)
{
    const QVariant value = item.data(key);
    return value.isValid() ? value : OxEffectModel::defaultValue(key, category);
}

QFont watermarkFont(const OxEffectItemData &watermark, double scale)
{
    QFont font = valueOrDefault(watermark, WmFontName, EffectCategory::Watermark).value<QFont>();
    const int size = valueOrDefault(watermark, WmFontSize, EffectCategory::Watermark).toInt();
    font.setPixelSize(std::max(1, qRound(size * scale)));
    const QString style = valueOrDefault(watermark, WmFontStyle, EffectCategory::Watermark).toString();
    font.setItalic(style.contains(QLatin1StringView("Italic")));
    font.setBold(style.contains(QLatin1StringView("Bold")));
    return font;
}

} // namespace

void OxEffectModel::adjustEffectInfo(int width, int height)
{
    const QSize size(width, height);
    if (m_baseSize.isValid() && !m_baseSize.isEmpty() && size != m_baseSize) {
        const double fx = double(width) / m_baseSize.width();
        const double fy = double(height) / m_baseSize.height();
        if (OxEffectItemData *crop = category(EffectCategory::Crop)) {
            scaleValue(*crop, CropLeft, fx);
            scaleValue(*crop, CropWidth, fx);
            scaleValue(*crop, CropTop, fy);
            scaleValue(*crop, CropHeight, fy);
        }
        if (OxEffectItemData *watermark = category(EffectCategory::Watermark)) {
            scaleValue(*watermark, WmHPosition, fx);
            scaleValue(*watermark, WmVPosition, fy);
        }
    }
    m_baseSize = size;
    emit changed({});
}

QRect OxEffectModel::cropAreaIn(const QSize &picture) const
{
    const OxEffectItemData *crop = category(EffectCategory::Crop);
    if (!crop)
        return {};
    const bool placed = m_baseSize.isValid() && !m_baseSize.isEmpty();
    const QRect area = cropArea(*crop, placed ? m_baseSize : picture);
    if (!placed || picture == m_baseSize)
        return area;
    const double fx = double(picture.width()) / m_baseSize.width();
    const double fy = double(picture.height()) / m_baseSize.height();
    return {qRound(area.x() * fx), qRound(area.y() * fy), qRound(area.width() * fx), qRound(area.height() * fy)};
}

OxCropData OxEffectModel::cropData() const
{
    const OxEffectItemData *crop = category(EffectCategory::Crop);
    if (!crop)
        return {};
    if (m_baseSize.isValid() && !m_baseSize.isEmpty())
        return {cropAreaIn(m_baseSize), isCroped(m_baseSize.width(), m_baseSize.height())};
    // Without the size it was placed in, any stored amount counts.
    const QRect area = cropArea(*crop, {});
    return {area, area.x() > 0 || area.y() > 0 || area.width() > 0 || area.height() > 0};
}

bool OxEffectModel::isCroped(int width, int height) const
{
    const QRect whole(0, 0, width, height);
    const QRect area = cropAreaIn(whole.size());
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
    if (text.isEmpty() && picture.isNull())
        return {};

    const bool placed = scaleToFrame && m_baseSize.isValid() && !m_baseSize.isEmpty();
    const double fx = placed ? double(width) / m_baseSize.width() : 1.0;
    const double fy = placed ? double(height) / m_baseSize.height() : 1.0;
    const QPoint at(qRound(valueOrDefault(*watermark, WmHPosition, EffectCategory::Watermark).toInt() * fx),
                    qRound(valueOrDefault(*watermark, WmVPosition, EffectCategory::Watermark).toInt() * fy));
    const int transparency = std::clamp(watermark->data(WmTransparency).toInt(), 0, 100);

    QPixmap frame(width, height);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setOpacity(1.0 - transparency / 100.0);
    if (!picture.isNull()) {
        const bool keepRatio = valueOrDefault(*watermark, WmImageKeepRatio, EffectCategory::Watermark).toBool();
        const QSizeF scaled =
            keepRatio ? QSizeF(picture.size()) * std::min(fx, fy) : QSizeF(picture.width() * fx, picture.height() * fy);
        painter.drawImage(QRect(at, scaled.toSize()), picture);
    } else {
        painter.setFont(watermarkFont(*watermark, fy));
        painter.setPen(valueOrDefault(*watermark, WmFontColor, EffectCategory::Watermark).value<QColor>());
        painter.drawText(QRect(at, frame.size()), Qt::AlignLeft | Qt::AlignTop, text);
    }
    return frame;
}
