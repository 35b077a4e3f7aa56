#pragma once

#include "items/oxmglobal.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

// One cell of a plain model, painted by a delegate onto a white picture, with the questions tests ask of the result.
namespace CellPainting {

// A model of one row whose only cell answers the given values by role.
inline std::unique_ptr<QStandardItemModel> cellModel(const QMap<int, QVariant> &values)
{
    auto model = std::make_unique<QStandardItemModel>(1, 1);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        model->setData(model->index(0, 0), it.value(), it.key());
    return model;
}

inline QStyleOptionViewItem cellOption(QSize size)
{
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    option.palette = QApplication::palette();
    option.state = QStyle::State_Enabled;
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    return option;
}

inline QImage paint(const QStyledItemDelegate &delegate, const QModelIndex &index, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, cellOption(size), index);
    return image;
}

inline bool rowIs(const QImage &image, int y, QColor color)
{
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != color.rgb())
            return false;
    return true;
}

inline bool columnIs(const QImage &image, int x, QColor color)
{
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) != color.rgb())
            return false;
    return true;
}

inline int count(const QImage &image, QColor color)
{
    int found = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            found += image.pixel(x, y) == color.rgb();
    return found;
}

} // namespace CellPainting
