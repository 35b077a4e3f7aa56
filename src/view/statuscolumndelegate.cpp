#include "view/statuscolumndelegate.h"

#include "items/oxmglobal.h"
#include "items/writelog.h"
#include "view/celllines.h"

#include <QIcon>
#include <QMovie>
#include <QPainter>

namespace {

// The status column never gets narrower than this from its size hint.
constexpr int MinimumWidth = 50;
// Below this a working task's bar shows no percentage yet.
constexpr double SmallestShownProgress = 0.1;

bool showsProgressBar(const Oxm::TaskItemStatus &status)
{
    return (status.m_status == Oxm::Working || status.m_status == Oxm::Paused) && status.m_progress >= 0.0
           && status.m_progress <= 100.0;
}

// The text colour of the cell: the row's own colour, or the highlighted text colour on a selected row, as the base
// delegate draws the other columns of the same row.
QColor textColor(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (option.state & QStyle::State_Selected)
        return option.palette.color(QPalette::Current, QPalette::HighlightedText);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (foreground.canConvert<QBrush>() && foreground.value<QBrush>().style() != Qt::NoBrush)
        return foreground.value<QBrush>().color();
    return option.palette.color(QPalette::Current, QPalette::Text);
}

} // namespace

StatusColumnDelegate::StatusColumnDelegate(QWidget *parent, const QColor &lineColor, int lineWidth, bool columnLines,
                                           bool rowLines)
    : QStyledItemDelegate(parent), m_lineColor(lineColor), m_lineWidth(lineWidth), m_columnLines(columnLines),
      m_rowLines(rowLines)
{}

StatusColumnDelegate::~StatusColumnDelegate() = default;

Oxm::TaskItemViewGrid StatusColumnDelegate::grid() const
{
    return Oxm::gridOf({m_columnLines, m_rowLines});
}

void StatusColumnDelegate::setGrid(Oxm::TaskItemViewGrid grid)
{
    if (!Oxm::setGridLines(grid, m_columnLines, m_rowLines))
        OXM_LOG_POINT();
}

QSize StatusColumnDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(std::max(size.width(), MinimumWidth));
    return size;
}

void StatusColumnDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const Oxm::TaskItemStatus status(index.data(Oxm::StatusRole));
    const int alignment = index.data(Qt::TextAlignmentRole).toInt();
    const QColor foreground = textColor(option, index);
    const bool lastColumn = index.data(Oxm::LastVisibleColumnRole).toBool();
    const QWidget *widget = qobject_cast<const QWidget *>(parent());
    const QStyle *style = widget ? widget->style() : nullptr;

    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        if (style)
            style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);
        else
            painter->fillRect(option.rect, option.palette.brush(QPalette::Current, QPalette::Highlight));
    }

    QRect content = option.rect;
    if (m_lineWidth > 0)
        content.adjust(0, 0, -m_lineWidth, -m_lineWidth);

    if (showsProgressBar(status)) {
        painter->drawPixmap(content, status.progressBgPixmap());
        // The share of the whole cell, kept inside the background so that the bar never covers a grid line.
        QRect done = content;
        done.setWidth(std::min(content.width(), int(option.rect.width() * status.m_progress / 100)));
        painter->drawPixmap(done, status.progressPixmap());
        painter->setBackgroundMode(Qt::TransparentMode);
        painter->setPen(foreground);
        if (status.m_status == Oxm::Paused)
            drawStatusText(painter, option.rect, alignment, status.text());
        else if (status.m_progress >= SmallestShownProgress)
            drawStatusText(painter, option.rect, Qt::AlignCenter,
                           QStringLiteral("%1%").arg(status.m_progress, 0, 'f', 1));
    } else if (QMovie *movie = status.movie(); movie && !movie->fileName().isEmpty()) {
        if (movie->state() != QMovie::Running)
            movie->start();
        const QPixmap frame = movie->currentPixmap();
        if (style)
            style->drawItemPixmap(painter, content, alignment, frame);
        else
            painter->drawPixmap(content, frame);
    } else if (const QIcon &icon = status.icon(); !icon.isNull()) {
        icon.paint(painter, content, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    } else {
        painter->setPen(foreground);
        drawStatusText(painter, option.rect, alignment, status.text());
    }

    Oxm::drawCellLines(painter, option, m_lineColor, m_lineWidth, {m_columnLines, m_rowLines}, lastColumn);
    painter->restore();
}

void StatusColumnDelegate::drawStatusText(QPainter *painter, QRect rect, int alignment, const QString &text) const
{
    const QString shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, rect.width());
    painter->drawText(rect, alignment, shown);
}
