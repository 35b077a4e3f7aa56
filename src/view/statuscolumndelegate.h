#pragma once

#include "view/taskitemviewgrid.h"

#include <QColor>
#include <QStyledItemDelegate>

class OxmTaskItemView;

// Draws the status column of the task list: a progress bar while a task works or pauses, otherwise its status icon
// or text, and the cell's grid lines.
class StatusColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // An invalid colour stands for the palette's mid colour; a width of 0 or less draws no lines.
    StatusColumnDelegate(QWidget *parent, const QColor &lineColor, int lineWidth, bool columnLines, bool rowLines);
    ~StatusColumnDelegate() override;

    Oxm::TaskItemViewGrid grid() const;
    // Sets the two line flags; a value that is no mode is logged and changes nothing. It does not repaint.
    void setGrid(Oxm::TaskItemViewGrid grid);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    // The text, elided at its right end to the rectangle's width, in the rectangle with that alignment.
    void drawStatusText(QPainter *painter, QRect rect, int alignment, const QString &text) const;

private:
    // The owning view writes colour and width itself before it changes the grid mode.
    friend class OxmTaskItemView;

    QColor m_lineColor;
    int m_lineWidth = 0;
    bool m_columnLines = false;
    bool m_rowLines = false;
};
