// The task list view: construction, the model and its delegates, the saved header layout, grid lines, row sizes and
// the start panel of an empty list.

#include "view/oxmtaskitemview.h"

#include "framework/oxgettingstartedweb.h"
#include "framework/oxpref.h"
#include "framework/oxskin.h"
#include "items/columnmanager.h"
#include "items/oxmglobal.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"
#include "view/statuscolumndelegate.h"
#include "view/taskitemdelegate.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QFrame>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

namespace {

// No member points to the box: checkAllBox() finds it by this name among the header's direct
// children, so the name and the parent must both stay as they are.
const QString CheckAllBoxName = QStringLiteral("taskview_checkall");
constexpr QSize CheckAllBoxSize{16, 16};

// The grid's lines once a mode is chosen.
const QColor GridLineColor{224, 224, 224};
constexpr int GridLineWidth = 1;

constexpr QSize SmallIconSize{16, 16};
// 45 pixels of height leave 5 to spare in a large row of 50.
constexpr QSize LargeIconSize{60, 45};
// Room for a large thumbnail; 0 keeps the natural height of small rows.
constexpr int LargeRowHeight = 50;
constexpr int NaturalRowHeight = 0;

// A drag that rests this long over a collapsed row opens it.
constexpr int AutoExpandDelayMs = 300;

} // namespace

OxmTaskItemView::OxmTaskItemView(QWidget *parent, bool startPanel) : QTreeView(parent)
{
    // The view also filters its own events, so that eventFilter() sees it lose the focus or the
    // mouse just as it does for the start panel.
    installEventFilter(this);
    if (startPanel)
        buildStartPanel();

    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setExpandsOnDoubleClick(true);
    setAllColumnsShowFocus(true);
    // Without tracking, move events would arrive only while a mouse button is held.
    setMouseTracking(true);
    // Every task row is one line high, so long lists lay out without measuring each row.
    setUniformRowHeights(true);
    setContextMenuPolicy(Qt::CustomContextMenu);

    auto *checkAll = new QCheckBox(header());
    checkAll->setObjectName(CheckAllBoxName);
    checkAll->setFixedSize(CheckAllBoxSize);
    // Checked before the connection below is made, so that checkAllChanged() does not run during
    // construction.
    checkAll->setChecked(true);
    checkAll->show();
    connect(checkAll, &QCheckBox::stateChanged, this, &OxmTaskItemView::checkAllChanged);

    header()->setStretchLastSection(false);
    setSortingEnabled(true);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // The list starts empty, so the header is hidden and the scroll bar off; slotRowsChanged()
    // brings both back with the first row.
    header()->hide();
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connectHeader();

    setAutoExpandDelay(AutoExpandDelayMs);
}

OxmTaskItemView::~OxmTaskItemView()
{
    // The header is a child widget and is destroyed only by the base classes, so its state can
    // still be read here.
    saveSettings();
}

void OxmTaskItemView::buildStartPanel()
{
    m_startPanel = new QFrame(this);
    auto *layout = new QVBoxLayout(m_startPanel);
    // With no margins the page's corner lies on the panel's, so the position in the context-menu
    // signal forwarded below needs no mapping between the two.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_startPanel->setAcceptDrops(true);
    // The panel covers the list, so drags land on it or on the page. The filter on both hands them
    // to the list's own drag and drop handlers.
    m_startPanel->installEventFilter(this);

    m_gettingStartedView = OxGettingStartedWeb::createWebView(this, QString());
    m_gettingStartedView->move(0, 0);
    // Keeps the keyboard focus from moving to the page when it is clicked.
    m_gettingStartedView->setFocusPolicy(Qt::NoFocus);
    m_gettingStartedView->setAcceptDrops(true);
    m_gettingStartedView->installEventFilter(this);
    // A right click on the page counts as one on the view.
    m_gettingStartedView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_gettingStartedView, &QWidget::customContextMenuRequested, this, &QWidget::customContextMenuRequested);
    // The page was created as a child of the view; the layout makes it a child of the panel, so
    // that hiding the panel hides the page too.
    layout->addWidget(m_gettingStartedView);
}

void OxmTaskItemView::connectHeader()
{
    QHeaderView *head = header();
    connect(head, &QWidget::customContextMenuRequested, this, &OxmTaskItemView::showHeaderContextMenu);
    connect(head, &QHeaderView::sectionResized, this, &OxmTaskItemView::slotRefreshLastColumnKey);
    connect(head, &QHeaderView::sectionMoved, this, &OxmTaskItemView::slotRefreshLastColumnKey);
    connect(head, &QHeaderView::sectionClicked, this, &OxmTaskItemView::slotSectionClicked);
    // The second slot on this signal. Slots run in the order of their connection, so
    // slotRefreshLastColumnKey() comes before slotSectionMoved().
    connect(head, &QHeaderView::sectionMoved, this, &OxmTaskItemView::slotSectionMoved);
    connect(head, &QHeaderView::sectionHandleDoubleClicked, this,
            &OxmTaskItemView::slotHeaderSectionHandleDoubleClicked);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &OxmTaskItemView::slotRefreshLastColumnKey);
    connect(OxSkinManager::instance(), &OxSkinManager::skinChanged, this, &OxmTaskItemView::slotSkinChanged);
}

// --- Model ---

void OxmTaskItemView::setModel(QAbstractItemModel *model)
{
    // This must come first: sourceModel() reads model(), and the header gets its sections from it.
    QTreeView::setModel(model);

    installItemDelegate(NaturalRowHeight);

    OxmTaskItemModel *tasks = sourceModel();
    const int statusColumn = tasks ? ColumnManager::instance(tasks)->keyColumn(ColumnKey::Status) : -1;
    // The status column depends on the model, so each model gets a fresh delegate. Without such a
    // column the member stays null, a case that setGrid() allows for.
    if (m_statusDelegate)
        std::exchange(m_statusDelegate, nullptr)->deleteLater();
    if (statusColumn >= 0) {
        m_statusDelegate = new StatusColumnDelegate(this, QColor(), 0, false, false);
        setItemDelegateForColumn(statusColumn, m_statusDelegate);
    }

    if (tasks && !tasks->showCheckBoxes()) {
        if (QCheckBox *box = checkAllBox())
            box->hide();
        else
            OXM_LOG_POINT();
    }

    // The slots are connected once for each task model. Setting the same one again, directly or
    // behind another proxy, must not connect them twice, or each insertion would run
    // slotRowsChanged() twice.
    if (m_connectedModel != tasks) {
        if (m_connectedModel)
            disconnect(m_connectedModel, nullptr, this, nullptr);
        m_connectedModel = tasks;
        if (tasks) {
            connect(tasks, &OxmTaskItemModel::expandTheIndex, this, &OxmTaskItemView::slotExpandTheIndex);
            connect(tasks, &QAbstractItemModel::rowsInserted, this, &OxmTaskItemView::slotRowsChanged);
            connect(tasks, &QAbstractItemModel::rowsRemoved, this, &OxmTaskItemView::slotRowsChanged);
            connect(tasks, &OxmTaskItemModel::childrenChanged, this, &OxmTaskItemView::slotChildrenChanged);
        }
    }

    // A layout can be applied only now that the model has given the header its sections. The sort
    // comes after it, because a restored state brings its own sort column.
    restoreSettings();
    // The list always starts sorted by name, whatever sort a saved layout held, and shows it.
    if (tasks) {
        sortByColumn(ColumnManager::instance(tasks)->keyColumn(ColumnKey::Name), Qt::AscendingOrder);
        header()->setSortIndicatorShown(true);
    }
}

OxmTaskItemModel *OxmTaskItemView::sourceModel() const
{
    if (auto *tasks = qobject_cast<OxmTaskItemModel *>(model()))
        return tasks;
    // Looks through one proxy only: a task model behind two of them is not found and gives null.
    if (auto *proxy = qobject_cast<QAbstractProxyModel *>(model())) {
        if (auto *tasks = qobject_cast<OxmTaskItemModel *>(proxy->sourceModel()))
            return tasks;
    }
    OXM_LOG_POINT();
    return nullptr;
}

void OxmTaskItemView::installItemDelegate(int rowHeight)
{
    // A new delegate draws no lines until a grid is set. The old one may still own an open editor.
    TaskItemDelegate *previous =
        std::exchange(m_itemDelegate, new TaskItemDelegate(this, QColor(), 0, false, false, rowHeight));
    setItemDelegate(m_itemDelegate);
    if (previous)
        previous->deleteLater();
}

QCheckBox *OxmTaskItemView::checkAllBox() const
{
    return header()->findChild<QCheckBox *>(CheckAllBoxName, Qt::FindDirectChildrenOnly);
}

// --- Saved header layout ---

QString OxmTaskItemView::headerStateKey()
{
    return QStringLiteral("taskList_header_state");
}

void OxmTaskItemView::restoreSettings()
{
    const QByteArray state = OxPref::value(headerStateKey(), QVariant()).toByteArray();
    // Empty when nothing was saved and after setFirstRunOfCurrentVersion(true), which therefore
    // has to run before setModel() to affect this load.
    if (state.isEmpty()) {
        OxPref::setValue(headerStateKey(), QString(), false);
        {
            // The name column carries the tree's branch marks, so it stays the model's first column; on screen the
            // check-box column comes first.
            const QSignalBlocker blocker(header());
            // Turns the order on screen from 0, 1, 2 into 1, 0, 2 and leaves the model's column
            // numbers alone. As the header's signals are blocked, slotSectionMoved() and
            // slotRefreshLastColumnKey() do not run for this move.
            header()->moveSection(0, 1);
        }
        applyDefaultLayout();
        return;
    }
    // A state that the header cannot read, such as a damaged one, is refused, and the default
    // visibility and widths are used instead.
    if (!header()->restoreState(state))
        applyDefaultLayout();
}

void OxmTaskItemView::applyDefaultLayout()
{
    const OxmTaskItemModel *tasks = sourceModel();
    if (!tasks) {
        OXM_LOG_POINT();
        return;
    }
    for (int column = 0; column < tasks->columnCount(QModelIndex()); ++column) {
        const bool visible = tasks->headerData(column, Qt::Horizontal, Oxm::DefaultVisibleRole).toBool();
        // Set for every column, shown or not, so that a column hidden earlier comes back when its
        // default is visible.
        setColumnHidden(column, !visible);
    }
    adjustColumnWidth(true);
}

void OxmTaskItemView::saveSettings()
{
    OxPref::setValue(headerStateKey(), header()->saveState(), false);
}

void OxmTaskItemView::setFirstRunOfCurrentVersion(bool first)
{
    // Only the stored layout is dropped. The columns on screen stay as they are, and the
    // destructor saves whatever layout is in use by then.
    if (first)
        OxPref::setValue(headerStateKey(), QString(), false);
}

// --- Grid and rows ---

Oxm::TaskItemViewGrid OxmTaskItemView::grid() const
{
    if (!m_itemDelegate) {
        OXM_LOG_POINT();
        return Oxm::NoLines;
    }
    return m_itemDelegate->grid();
}

void OxmTaskItemView::setGrid(Oxm::TaskItemViewGrid grid)
{
    // Only the item delegate's grid is compared. Without that delegate grid() answers NoLines, so
    // asking for NoLines then ends here.
    if (grid == this->grid())
        return;
    const int width = grid == Oxm::NoLines ? 0 : GridLineWidth;
    // The parameter is auto because the two delegates are different classes that merely share
    // these member names.
    const auto applyTo = [&](auto *delegate) {
        if (!delegate) {
            OXM_LOG_POINT();
            return;
        }
        delegate->m_lineColor = GridLineColor;
        delegate->m_lineWidth = width;
        delegate->setGrid(grid);
    };
    applyTo(m_itemDelegate);
    applyTo(m_statusDelegate);

    OxmTaskItemModel *tasks = sourceModel();
    if (!tasks)
        return;
    // Reports the whole top-level range as changed so that the new lines are painted: 3 rows and 5
    // columns give the cells (0, 0) to (2, 4). An empty list is passed over, as its last row would
    // be -1.
    const int rows = tasks->rowCount(QModelIndex());
    const int columns = tasks->columnCount(QModelIndex());
    if (rows > 0 && columns > 0)
        tasks->emitDataChanged(tasks->index(0, 0), tasks->index(rows - 1, columns - 1));
}

void OxmTaskItemView::setSortable(bool sortable)
{
    // Works only through the task proxy; with the task model set directly the call has no effect.
    if (auto *proxy = qobject_cast<OxmTaskItemProxyModel *>(model()))
        proxy->setSkipSort(!sortable);
}

void OxmTaskItemView::refreshForViewType(bool large)
{
    setIconSize(large ? LargeIconSize : SmallIconSize);
    // The row height is fixed when a delegate is made, so a change of size needs a new one. It
    // starts without lines, so setGrid() has to follow where lines are wanted.
    installItemDelegate(large ? LargeRowHeight : NaturalRowHeight);
}

void OxmTaskItemView::slotSkinChanged(OxSkin *newSkin)
{
    Q_UNUSED(newSkin)
    Oxm::TaskItemStatus::updateResource();
}

// --- The start panel of an empty list ---

bool OxmTaskItemView::listIsEmpty() const
{
    // Counts the rows of the view's own model: behind a proxy, a list whose rows are all filtered
    // out is empty too. Without a model the answer is false.
    return model() && model()->rowCount() == 0;
}

bool OxmTaskItemView::isStartPanelPart(const QObject *object) const
{
    // Without a start panel both members are null; the check on object keeps a null argument from
    // matching them.
    return object && (object == m_startPanel || object == m_gettingStartedView);
}

void OxmTaskItemView::fitStartPanel()
{
    // No layout of the view holds the panel, so its size has to be set by hand. While the list has
    // rows this is skipped, and slotRowsChanged() catches up when it shows the panel again.
    if (m_startPanel && listIsEmpty())
        m_startPanel->resize(size());
}

void OxmTaskItemView::slotRowsChanged()
{
    if (!model())
        return;
    if (listIsEmpty()) {
        header()->hide();
        // Back to its first state for the next tasks. If the box was unchecked, this also runs
        // checkAllChanged(), with no rows left in the view.
        if (QCheckBox *box = checkAllBox())
            box->setChecked(true);
        else
            OXM_LOG_POINT();
        showHorizontalScrollBar(Qt::ScrollBarAlwaysOff);
        if (m_startPanel) {
            m_startPanel->resize(size());
            m_startPanel->show();
        }
        return;
    }
    if (m_startPanel)
        m_startPanel->hide();
    // True only for the first rows after an empty list, so later insertions skip the refresh.
    // isVisible() would not do: it is also false while the view itself is not on screen.
    if (header()->isHidden()) {
        header()->show();
        refreshCheckBoxOnHeader();
    }
    showHorizontalScrollBar(Qt::ScrollBarAsNeeded);
}

// Setting a policy lays the scroll bars out again even when it does not change, and this runs for every new row.
void OxmTaskItemView::showHorizontalScrollBar(Qt::ScrollBarPolicy policy)
{
    if (horizontalScrollBarPolicy() != policy)
        setHorizontalScrollBarPolicy(policy);
}

bool OxmTaskItemView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
    case QEvent::Leave:
        // Sent for the view, the panel and the page alike. The event is not consumed and still
        // reaches the base class.
        emit mouseMoveOutTargetColumn();
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // Files dropped onto the start panel are imported as a drop on the list would be.
        if (isStartPanelPart(watched) && listIsEmpty()) {
            if (event->type() == QEvent::DragEnter)
                dragEnterEvent(static_cast<QDragEnterEvent *>(event));
            else if (event->type() == QEvent::DragMove)
                dragMoveEvent(static_cast<QDragMoveEvent *>(event));
            else
                dropEvent(static_cast<QDropEvent *>(event));
            // Ends the delivery, so the panel or page does not handle the event as well. The view
            // is no panel part, so its own drags take the normal way.
            return true;
        }
        break;
    default:
        break;
    }
    return QTreeView::eventFilter(watched, event);
}
