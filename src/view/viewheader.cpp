// The task list's header: the menu of column groups, the column chooser, the fitting of column widths, the sort
// indicator and the last visible column.

#include "view/oxmtaskitemview.h"

#include "framework/oxlangitemmodel.h"
#include "items/columnmanager.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"
#include "view/headerlayout.h"
#include "view/oxchoosecolumndialog.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QResizeEvent>

#include <algorithm>

namespace {

// Columns whose width the header decides, whatever their cells hold.
constexpr QLatin1StringView HeaderFittedKeys[] = {ColumnKey::OutSize, ColumnKey::Format, ColumnKey::ChapterCount};

bool followsHeader(const ColumnManager *columns, int section)
{
    return std::any_of(std::begin(HeaderFittedKeys), std::end(HeaderFittedKeys),
                       [&](QLatin1StringView key) { return columns && columns->keyColumn(key) == section; });
}

QString sectionTitle(const QHeaderView *header, int section)
{
    return header->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
}

// -1 for a column without a size hint.
int hintWidth(const QHeaderView *header, int section)
{
    return header->model()->headerData(section, Qt::Horizontal, Qt::SizeHintRole).toSize().width();
}

// The title's text, and what the style draws beside it.
int titleWidth(const QHeaderView *header, int section)
{
    const int flags = header->model()->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
    const QString title = sectionTitle(header, section);
    const int text = header->fontMetrics().size(flags, title).width();
    return text + HeaderLayout::styleRoom(header, title, text);
}

// The header never makes a section narrower than its minimum, which follows the font and lies above the width of
// the check-box column; the minimum gives way to the widths that the view sets itself.
void setSectionWidth(QHeaderView *header, int section, int width)
{
    if (width < 0)
        return;
    if (width < header->minimumSectionSize())
        header->setMinimumSectionSize(width);
    header->resizeSection(section, width);
}

QStringList sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

} // namespace

// --- Header menu ---

void OxmTaskItemView::showHeaderContextMenu(const QPoint &pos)
{
    if (!m_headerMenu) {
        m_headerMenu = new QMenu(this);
        m_headerMenuGroup = new QActionGroup(this);
        m_headerMenuGroup->setExclusive(false);
        connect(m_headerMenuGroup, &QActionGroup::triggered, this, &OxmTaskItemView::on_headerContextMenu);
    } else {
        // Deletes the group actions and the separator, which the menu owns; the more action is the view's.
        m_headerMenu->clear();
    }
    if (!m_moreAction) {
        m_moreAction = new QAction(tr("More..."), this);
        connect(m_moreAction, &QAction::triggered, this, &OxmTaskItemView::on_customColumn);
    }

    if (const OxmTaskItemModel *tasks = sourceModel()) {
        const ColumnManager *columns = ColumnManager::instance(tasks);
        QStringList visibleKeys;
        for (int section = 0; section < header()->count(); ++section) {
            if (!header()->isSectionHidden(section))
                visibleKeys.append(columns->columnKey(section));
        }
        visibleKeys.sort();

        const QStringList groups = columns->columnGroupNames();
        for (const QString &group : groups) {
            QAction *action =
                m_headerMenu->addAction(QCoreApplication::translate("OxmTaskItemModel", qPrintable(group)));
            action->setCheckable(true);
            // The group is ticked when it shows exactly the visible columns, whatever their order on screen.
            action->setChecked(sorted(columns->columnGroupKeys(group)) == visibleKeys);
            action->setData(group);
            m_headerMenuGroup->addAction(action);
        }
        m_headerMenu->addSeparator();
        m_headerMenu->addAction(m_moreAction);
    } else {
        OXM_LOG_POINT();
    }

    m_headerMenu->popup(header()->mapToGlobal(pos));
}

void OxmTaskItemView::on_headerContextMenu(QAction *action)
{
    const OxmTaskItemModel *tasks = sourceModel();
    if (!tasks || !action) {
        OXM_LOG_POINT();
    } else {
        const ColumnManager *columns = ColumnManager::instance(tasks);
        const QStringList keys = columns->columnGroupKeys(action->data().toString());
        QHeaderView *head = header();
        for (int section = 0; section < head->count(); ++section)
            head->hideSection(section);
        for (int section = 0; section < head->count(); ++section) {
            if (keys.contains(columns->columnKey(section)))
                head->showSection(section);
        }
    }
    adjustColumnWidth(true);
}

void OxmTaskItemView::on_customColumn()
{
    OxChooseColumnDialog dialog(this);
    dialog.setWindowTitle(tr("Select Column(s)"));
    dialog.setListView(this);
    const QByteArray before = header()->saveState();
    dialog.exec();
    // Columns that the chooser showed or hid leave the rest of the width to the name column.
    if (header()->saveState() != before)
        adjustNameColumnWidth(viewport()->width());
}

void OxmTaskItemView::retranslate()
{
    if (m_moreAction)
        m_moreAction->setText(tr("More..."));
    // Titles change width with the language; the first call comes before any change.
    static HeaderLayout::LanguageRecord fittedLanguage;
    if (fittedLanguage.changedTo(OxLangItemModel::currentLangName()))
        adjustColumnWidth(true);
}

// --- Column widths ---

void OxmTaskItemView::adjustColumnWidth(bool fit)
{
    QHeaderView *head = header();
    if (!head)
        return;
    {
        // A refit is no user's resize: nothing that follows the sections hears of it.
        const QSignalBlocker blocker(head);
        if (head->model()) {
            const OxmTaskItemModel *tasks = sourceModel();
            const ColumnManager *columns = tasks ? ColumnManager::instance(tasks) : nullptr;
            for (int section = 0; section < head->model()->columnCount(); ++section) {
                if (head->isSectionHidden(section))
                    continue;
                const int hint = hintWidth(head, section);
                if (sectionTitle(head, section).isEmpty()) {
                    setSectionWidth(head, section, hint);
                    continue;
                }
                setSectionWidth(head, section,
                                HeaderLayout::titledWidth(fit, followsHeader(columns, section), hint,
                                                          titleWidth(head, section), head->sectionSize(section)));
            }
            if (fit)
                adjustNameColumnWidth(viewport()->width());
        }
    }
    // The tree lays its columns out on the header's signals, which were blocked, and the check-all box follows
    // its section, which the widths before it may have moved.
    updateGeometries();
    viewport()->update();
    refreshCheckBoxOnHeader();
}

void OxmTaskItemView::adjustNameColumnWidth(int width)
{
    QHeaderView *head = header();
    const OxmTaskItemModel *tasks = sourceModel();
    if (!tasks || !head->model())
        return;
    const int name = ColumnManager::instance(tasks)->keyColumn(ColumnKey::Name);
    if (name < 0)
        return;
    int others = 0;
    for (int section = 0; section < head->model()->columnCount(); ++section) {
        if (section != name && !head->isSectionHidden(section))
            others += head->sectionSize(section);
    }
    setSectionWidth(head, name, HeaderLayout::nameWidth(width, others, hintWidth(head, name)));
}

void OxmTaskItemView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    fitStartPanel();
    // The columns share the viewport, which the base class has just laid out. The hidden header of an empty list
    // follows it too, or tasks added after a resize would leave a gap or run off the edge.
    if (model() && event->size().width() != event->oldSize().width())
        adjustNameColumnWidth(viewport()->width());
}

void OxmTaskItemView::slotHeaderSectionHandleDoubleClicked(int logicIndex)
{
    // The tree has already fitted the column to its cells; a titled column also shows its whole title.
    QHeaderView *head = header();
    if (!head->model() || sectionTitle(head, logicIndex).isEmpty())
        return;
    const OxmTaskItemModel *tasks = sourceModel();
    const ColumnManager *columns = tasks ? ColumnManager::instance(tasks) : nullptr;
    const int width = HeaderLayout::titledWidth(false, followsHeader(columns, logicIndex), hintWidth(head, logicIndex),
                                                titleWidth(head, logicIndex), head->sectionSize(logicIndex));
    if (width != head->sectionSize(logicIndex))
        setSectionWidth(head, logicIndex, width);
}

// --- Sorting and the last column ---

void OxmTaskItemView::slotSectionClicked(int logicalIndex)
{
    const OxmTaskItemModel *tasks = sourceModel();
    if (!tasks) {
        OXM_LOG_POINT();
        return;
    }
    // Check boxes and effect marks sort like any column, but an arrow over them would hide them.
    const QString key = ColumnManager::instance(tasks)->columnKey(logicalIndex);
    header()->setSortIndicatorShown(key != ColumnKey::Checkbox && key != ColumnKey::Effect);
}

void OxmTaskItemView::slotRefreshLastColumnKey()
{
    const QHeaderView *head = header();
    int last = 0;
    int rightmost = 0;
    for (int section = 0; section < head->count(); ++section) {
        // A section that the header hides reports its width of 0 before it counts as hidden.
        const bool onScreen = !head->isSectionHidden(section) && head->sectionSize(section) > 0;
        if (onScreen && head->visualIndex(section) > rightmost) {
            last = section;
            rightmost = head->visualIndex(section);
        }
    }
    if (const OxmTaskItemModel *tasks = sourceModel())
        ColumnManager::instance(tasks)->setLastColumnKey(last);
    else
        OXM_LOG_POINT();
    refreshCheckBoxOnHeader();
}
