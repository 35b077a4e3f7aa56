#pragma once

#include "view/taskitemviewgrid.h"

#include <QColor>
#include <QStyledItemDelegate>

class OxmTaskItemView;

// Draws every cell of the task list outside the status column: the standard cell with thin grid lines, one fixed row
// height when asked, and the rename editor, which refuses what a file name may not hold.
class TaskItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // An invalid colour stands for the palette's mid colour; a width of 0 or less draws no lines; a row height of 0
    // keeps the height the base delegate computes.
    TaskItemDelegate(QWidget *parent, const QColor &lineColor, int lineWidth, bool verticalLine, bool horizontalLine,
                     int rowHeight);
    ~TaskItemDelegate() override;

    Oxm::TaskItemViewGrid grid() const;
    // Sets the two line flags; a value that is no mode is logged and changes nothing. It does not repaint.
    void setGrid(Oxm::TaskItemViewGrid grid);
    int lineWidth() const { return m_lineWidth; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    // The owning view writes colour and width itself before it changes the grid mode.
    friend class OxmTaskItemView;

    QColor m_lineColor;
    int m_lineWidth = 0;
    bool m_verticalLine = false;
    bool m_horizontalLine = false;
    int m_rowHeight = 0;
};
