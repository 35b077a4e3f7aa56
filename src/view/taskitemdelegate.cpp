#include "view/taskitemdelegate.h"

#include "items/oxmglobal.h"
#include "items/writelog.h"
#include "view/celllines.h"

#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace {

// One to 256 characters, none of which a file name may not hold on any system the outputs travel to.
const QRegularExpression FileNamePattern(R"([^/\\:*?"<>|]{1,256})");

// The rename editor is never taller than this, whatever the row height.
constexpr int MaxEditorHeight = 26;

} // namespace

TaskItemDelegate::TaskItemDelegate(QWidget *parent, const QColor &lineColor, int lineWidth, bool verticalLine,
                                   bool horizontalLine, int rowHeight)
    : QStyledItemDelegate(parent), m_lineColor(lineColor), m_lineWidth(lineWidth), m_verticalLine(verticalLine),
      m_horizontalLine(horizontalLine), m_rowHeight(rowHeight)
{}

TaskItemDelegate::~TaskItemDelegate() = default;

Oxm::TaskItemViewGrid TaskItemDelegate::grid() const
{
    return Oxm::gridOf({m_verticalLine, m_horizontalLine});
}

void TaskItemDelegate::setGrid(Oxm::TaskItemViewGrid grid)
{
    if (!Oxm::setGridLines(grid, m_verticalLine, m_horizontalLine))
        OXM_LOG_POINT();
}

void TaskItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const bool lastColumn = index.data(Oxm::LastVisibleColumnRole).toBool();
    QStyledItemDelegate::paint(painter, option, index);
    Oxm::drawCellLines(painter, option, m_lineColor, m_lineWidth, {m_verticalLine, m_horizontalLine}, lastColumn);
    painter->restore();
}

QSize TaskItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (size.width() > 0 && size.height() > 0)
        size.rwidth() += m_lineWidth;
    if (m_rowHeight != 0)
        size.setHeight(m_rowHeight);
    return size;
}

QWidget *TaskItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line) {
        // Only names are edited in place; any other editor would bypass the file-name rule.
        OXM_LOG_POINT();
        delete editor;
        return nullptr;
    }
    line->setValidator(new QRegularExpressionValidator(FileNamePattern, line));
    return line;
}

void TaskItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // In tall rows the field keeps a normal height and sits in the middle of the row.
    QRect geometry = editor->geometry();
    const int height = std::min(geometry.height(), MaxEditorHeight);
    const int top = geometry.top() + (option.rect.height() - height) / 2;
    geometry.setTop(top);
    geometry.setBottom(top + height - 1);
    editor->setGeometry(geometry);
}
