#include "items/oxmtaskitem.h"

// The index service comes with the frame-serving scripts; until it does, no source is indexed ahead.
void OxmTaskItem::requestSourceIndex(const QString &, int, const QStringList &) {}

#include "scripts/scriptgenerator.h"

OxmAVSScriptGenerator::OxmAVSScriptGenerator(OxmTransParser *transitions) : m_transitions(transitions) {}

bool OxmAVSScriptGenerator::generateScript(QVector<MediaInfo> &, QVector<OxEffectModel *> &, OxEffectModel *,
                                           VideoAudioInfo &, GEN_TYPE, QString, QString)
{
    return {};
}

bool OxmAVSScriptGenerator::generateScript(MediaInfo &, OxEffectModel *, QString, QString)
{
    return {};
}

void OxmASFfmSIndex::setIndexFileDir(const QString &) {}

QString OxmASFfmSIndex::indexFileDir()
{
    return {};
}

OxmASFfmSIndexListener *OxmASFfmSIndexListener::instance()
{
    static OxmASFfmSIndexListener listener;
    return &listener;
}

QString OxmASFfmSIndexListener::indexFileDir() const
{
    return {};
}

#include "items/writelog.h"
#include "view/oxmtaskitemview.h"
#include "view/statuscolumndelegate.h"
#include "view/taskitemdelegate.h"

// The cell delegates' own drawing and rename editor are still to come; until then cells are drawn plainly and only
// the grid flags are kept.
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
    if (const auto lines = Oxm::gridLines(grid)) {
        m_verticalLine = lines->columnLines;
        m_horizontalLine = lines->rowLines;
    } else {
        OXM_LOG_POINT();
    }
}

void TaskItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
}

QSize TaskItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index);
}

QWidget *TaskItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void TaskItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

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
    if (const auto lines = Oxm::gridLines(grid)) {
        m_columnLines = lines->columnLines;
        m_rowLines = lines->rowLines;
    } else {
        OXM_LOG_POINT();
    }
}

QSize StatusColumnDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index);
}

void StatusColumnDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
}

void StatusColumnDelegate::drawStatusText(QPainter *, QRect, int, const QString &) const {}
