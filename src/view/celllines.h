#pragma once

#include "view/taskitemviewgrid.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QStyleOptionViewItem>

namespace Oxm {

// Sets the two flags of a grid mode; false, with both flags as they were, for a value that is no mode.
inline bool setGridLines(int grid, bool &columnLines, bool &rowLines)
{
    const std::optional<GridLines> lines = gridLines(grid);
    if (lines) {
        columnLines = lines->columnLines;
        rowLines = lines->rowLines;
    }
    return lines.has_value();
}

// The grid lines of one task list cell, drawn by both cell delegates after the cell itself: the bottom line first,
// then the right-edge line, which the last visible column never gets. A width of 0 or less draws nothing; an invalid
// colour stands for the palette's mid colour.
inline void drawCellLines(QPainter *painter, const QStyleOptionViewItem &option, const QColor &color, int width,
                          GridLines lines, bool lastColumn)
{
    if (width <= 0)
        return;
    const QColor pen = color.isValid() ? color : option.palette.color(QPalette::Current, QPalette::Mid);
    painter->setPen(QPen(QBrush(pen), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const QRect &cell = option.rect;
    if (lines.rowLines)
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    if (lines.columnLines && !lastColumn)
        painter->drawLine(cell.topRight(), cell.bottomRight());
}

} // namespace Oxm
