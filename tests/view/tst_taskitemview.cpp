/*
 * Tests the task list view together with its model, sorting proxy and header: the stored column
 * layout, the grid, the start panel of an empty list, selection reports, and the signals for the
 * current row, renames and the mouse. TaskList builds the whole chain, and its shown() translates
 * a task into an index of whichever model the view has. Many tests attach signal spies and count
 * the reports, so the point at which a spy is created decides what it hears. A view stores its
 * header layout when it is destroyed and the next one loads it, hence the cleanup in init() and
 * the inner scopes.
 */
#include "conversion/tasklogger.h"
#include "framework/oxpref.h"
#include "items/oxmtaskitemproxymodel.h"
#include "items/oxtaskcolumn.h"
#include "items/taskfixture.h"
#include "support/pageshots.h"
#include "support/sandbox.h"
#include "view/oxmtaskitemview.h"
#include "view/statuscolumndelegate.h"
#include "view/taskitemdelegate.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <memory>

namespace {

// The view with the hooks a test needs: drops that it records, and the drag-select state of a rubber band.
class RecordingView : public OxmTaskItemView
{
public:
    using OxmTaskItemView::OxmTaskItemView;

    // setState is protected in Qt's view class. Calling it from here puts the view into the
    // drag-select state without acting out a real rubber band.
    void beginDragSelect() { setState(QAbstractItemView::DragSelectingState); }

    int dragEnters = 0;
    int drops = 0;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        // The event is counted and accepted without calling the base class, so a test sees that it
        // arrived and no files are added.
        ++dragEnters;
        event->acceptProposedAction();
    }
    void dropEvent(QDropEvent *event) override
    {
        ++drops;
        event->acceptProposedAction();
    }
};

// Chooses what the view shows: the proxy, the task model directly, or nothing yet, so that a test
// can change a setting before the model arrives.
enum class Attach { Proxy, TaskModel, Later };

// A task list as the handler builds it: the task model, the sorting proxy over it and the view on top.
struct TaskList
{
    explicit TaskList(Attach attach = Attach::Proxy, bool startPanel = false) : view(nullptr, startPanel)
    {
        proxyTester = bindSortingProxy(proxy, tree.model, view);
        view.resize(700, 300);
        // The parameter hides the method of the same name, so the call needs \"this\".
        if (attach != Attach::Later)
            this->attach(attach);
    }

    void attach(Attach attach = Attach::Proxy)
    {
        // The cast gives both branches one common pointer type, which the conditional expression
        // requires.
        view.setModel(attach == Attach::TaskModel ? static_cast<QAbstractItemModel *>(&tree.model) : &proxy);
    }

    OxmTaskItem *add(const QString &name, OxmTaskItem *parent = nullptr,
                     ItemDefines::ITEM_TYPE kind = ItemDefines::Video)
    {
        return tree.WatchedModel::add(kind, name, parent);
    }

    // The index of a task in the view's model.
    QModelIndex shown(const OxmTaskItem *item, int column = 0) const
    {
        // The view accepts indexes of its own model only, so the index has to go through the proxy
        // unless the view sits directly on the task model.
        const QModelIndex index = tree.model.indexOf(item, column);
        return view.model() == &proxy ? proxy.mapFromSource(index) : index;
    }

    // Tests pass proxy indexes here as they come from the view, so getItem has to resolve those as
    // well as the model's own.
    QString nameAt(const QModelIndex &index) const { return tree.model.getItem(index)->itemData()->name(); }

    QStringList names(const QModelIndexList &indexes) const
    {
        QStringList names;
        for (const QModelIndex &index : indexes)
            names.append(nameAt(index));
        // Sorting makes the comparison independent of the order in which the rows were selected.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Adds the whole row to what is already selected. A series of calls therefore builds up a
    // selection in the order of the calls.
    void select(const OxmTaskItem *item)
    {
        view.selectionModel()->select(shown(item), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    int column(QLatin1StringView key) const { return tree.column(key); }
    QCheckBox *checkAll() const { return view.header()->findChild<QCheckBox *>(QStringLiteral("taskview_checkall")); }

    // The view is declared last and so destroyed first, while the proxy and the task model still
    // exist. It needs their columns for as long as it handles its header.
    TaskTree tree;
    OxmTaskItemProxyModel proxy{nullptr};
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
    RecordingView view;
};

QString headerKey()
{
    return OxmTaskItemView::headerStateKey();
}

} // namespace

class TestTaskItemView : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. Lists store their layout when they are
    // destroyed, so without this a test would start with the columns that the one before it left.
    void init() { OxPref::remove(headerKey()); }

    // --- Header layout ---

    void firstStartShowsTheCheckBoxColumnFirstAndTheDefaultColumns()
    {
        {
            TaskList list;
            const QHeaderView *header = list.view.header();
            QCOMPARE(header->logicalIndex(0), list.column(ColumnKey::Checkbox));
            QCOMPARE(header->logicalIndex(1), list.column(ColumnKey::Name));
            for (int column = 0; column < list.tree.model.columnCount(); ++column) {
                const bool visible =
                    list.tree.model.headerData(column, Qt::Horizontal, Oxm::DefaultVisibleRole).toBool();
                QCOMPARE(header->isSectionHidden(column), !visible);
            }
            // While the first list lives, the key exists with an empty value. The real header
            // state is written when the list goes, which the check after the scope proves.
            const QVariant stored = OxPref::value(headerKey());
            QVERIFY(stored.isValid());
            QVERIFY(stored.toString().isEmpty());
        }
        QVERIFY(!OxPref::value(headerKey()).toByteArray().isEmpty());
    }

    void aSavedLayoutComesBackButTheListStartsSortedByName()
    {
        // The column number is needed across several lists, so it is read from a temporary tree.
        const int duration = TaskTree().column(ColumnKey::Duration);
        {
            TaskList list;
            QVERIFY(!list.view.header()->isSectionHidden(duration));
            // Two changes go into the stored layout here: a hidden column and a descending sort by
            // duration. The next list must bring back the first and drop the second.
            list.view.setColumnHidden(duration, true);
            list.view.sortByColumn(list.column(ColumnKey::Duration), Qt::DescendingOrder);
        }
        {
            TaskList list;
            const QHeaderView *header = list.view.header();
            QVERIFY(header->isSectionHidden(duration));
            QCOMPARE(header->logicalIndex(0), list.column(ColumnKey::Checkbox));
            QCOMPARE(header->sortIndicatorSection(), list.column(ColumnKey::Name));
            QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        }
        // The first run of a new version builds the default layout again.
        TaskList list(Attach::Later);
        // The flag has to be set before the model is attached, because attaching is what sets up
        // the layout. That is why this list starts with Attach::Later.
        list.view.setFirstRunOfCurrentVersion(true);
        list.attach();
        QVERIFY(!list.view.header()->isSectionHidden(duration));
    }

    void aDamagedLayoutGivesTheDefaultOneAndStaysStored()
    {
        const QByteArray damaged("not a header");
        OxPref::setValue(headerKey(), damaged);
        TaskList list;
        const QHeaderView *header = list.view.header();
        // No move of the check-box column: that belongs to a first start only.
        QCOMPARE(header->logicalIndex(0), list.column(ColumnKey::Name));
        // Duration belongs to the default columns and Format does not, so the pair shows that the
        // default layout was built.
        QVERIFY(!header->isSectionHidden(list.column(ColumnKey::Duration)));
        QVERIFY(header->isSectionHidden(list.column(ColumnKey::Format)));
        // The unreadable value is compared while the list is still alive, since destroying the
        // list may store a layout again.
        QCOMPARE(OxPref::value(headerKey()).toByteArray(), damaged);
    }

    // --- Grid and rows ---

    void theGridReachesBothDelegatesAndRepaintsOnlyOnAChange()
    {
        TaskList list;
        for (const char *name : {"a", "b", "c"})
            list.add(QString::fromLatin1(name));
        const auto *cells = qobject_cast<TaskItemDelegate *>(list.view.itemDelegate());
        const auto *status =
            qobject_cast<StatusColumnDelegate *>(list.view.itemDelegateForColumn(list.column(ColumnKey::Status)));
        QVERIFY(cells && status);
        QCOMPARE(list.view.grid(), Oxm::NoLines);

        // The view asks for a repaint through the task model's dataChanged signal, so counting
        // that signal counts the repaints.
        QSignalSpy repainted(&list.tree.model, &QAbstractItemModel::dataChanged);
        list.view.setGrid(Oxm::BothLines);
        QCOMPARE(list.view.grid(), Oxm::BothLines);
        QCOMPARE(status->grid(), Oxm::BothLines);
        QCOMPARE(cells->lineWidth(), 1);
        QCOMPARE(repainted.count(), 1);
        // One signal covers the whole list, from row 0 and column 0 to row 2 and the last column,
        // and not one signal for each row.
        const QModelIndex bottomRight = repainted.at(0).at(1).toModelIndex();
        QCOMPARE(repainted.at(0).at(0).toModelIndex(), list.tree.model.index(0, 0));
        QCOMPARE(bottomRight.row(), 2);
        QCOMPARE(bottomRight.column(), list.tree.model.columnCount() - 1);

        // The mode is already in force, so no second signal may follow.
        list.view.setGrid(Oxm::BothLines);
        QCOMPARE(repainted.count(), 1);

        list.view.setGrid(Oxm::NoLines);
        QCOMPARE(cells->lineWidth(), 0);
        QCOMPARE(status->grid(), Oxm::NoLines);
        QCOMPARE(repainted.count(), 2);
    }

    void largeRowsTakeANewDelegateWithoutLines()
    {
        TaskList list;
        list.view.setGrid(Oxm::RowLines);
        // The old delegate may be gone after the switch, so this pointer is compared as an address
        // and not used to reach the object.
        const QAbstractItemDelegate *small = list.view.itemDelegate();
        const QAbstractItemDelegate *status = list.view.itemDelegateForColumn(list.column(ColumnKey::Status));

        list.view.refreshForViewType(true);
        QCOMPARE(list.view.iconSize(), QSize(60, 45));
        QVERIFY(list.view.itemDelegate() != small);
        QCOMPARE(list.view.grid(), Oxm::NoLines);
        QCOMPARE(list.view.itemDelegateForColumn(list.column(ColumnKey::Status)), status);
        // After the switch the two differ: the view reports no lines while the status column,
        // whose delegate was kept, still has RowLines. Setting the grid again brings them
        // together.
        QCOMPARE(qobject_cast<const StatusColumnDelegate *>(status)->grid(), Oxm::RowLines);

        list.view.refreshForViewType(false);
        QCOMPARE(list.view.iconSize(), QSize(16, 16));
    }

    void theSortSwitchReachesOnlyTheSortingProxy()
    {
        TaskList list;
        for (const char *name : {"b", "a", "c"})
            list.add(QString::fromLatin1(name));
        const int name = list.column(ColumnKey::Name);
        const auto shownNames = [&] {
            QStringList names;
            for (int row = 0; row < list.proxy.rowCount(); ++row)
                names.append(list.nameAt(list.proxy.index(row, 0)));
            return names;
        };
        list.view.sortByColumn(name, Qt::AscendingOrder);
        QCOMPARE(shownNames(), QStringList({"a", "b", "c"}));
        list.view.setSortable(false);
        // With sorting switched off, the request for descending order has to leave the rows as
        // they were.
        list.view.sortByColumn(name, Qt::DescendingOrder);
        QCOMPARE(shownNames(), QStringList({"a", "b", "c"}));
        list.view.setSortable(true);
        // The ignored call has already asked for descending order. Going through ascending first
        // makes the next call a real change.
        list.view.sortByColumn(name, Qt::AscendingOrder);
        list.view.sortByColumn(name, Qt::DescendingOrder);
        QCOMPARE(shownNames(), QStringList({"c", "b", "a"}));

        TaskList direct(Attach::TaskModel);
        // Without a proxy there is nothing to switch, and the call must do no harm. sourceModel()
        // then gives the view's own model.
        direct.view.setSortable(false);
        QCOMPARE(direct.view.sourceModel(), &direct.tree.model);
        QCOMPARE(list.view.sourceModel(), &list.tree.model);
        QStandardItemModel other;
        // A model that is neither the proxy nor a task model has no task model behind it, so null
        // is expected.
        direct.view.setModel(&other);
        QCOMPARE(direct.view.sourceModel(), nullptr);
    }

    // --- The start panel of an empty list ---

    void theStartPanelCoversTheEmptyListAndGivesWayToRows()
    {
        TaskList list(Attach::Proxy, true);
        list.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        QWidget *page = list.view.getGSOxWebView();
        QVERIFY(page);
        // The page sits inside the panel, and it is the panel that covers the view and is shown or
        // hidden.
        QWidget *panel = page->parentWidget();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry(), list.view.rect());
        QVERIFY(list.view.header()->isHidden());

        OxmTaskItem *task = list.add(QStringLiteral("film"));
        QVERIFY(panel->isHidden());
        QVERIFY(!list.view.header()->isHidden());

        QSignalSpy checkAll(&list.view, &OxmTaskItemView::checkAllChanged);
        // Unchecking sends the first of the two expected signals. Removing the last row then
        // checks the box again and sends the second.
        list.checkAll()->setChecked(false);
        // The size changes while the panel is hidden. When the panel returns it must fit the new
        // size and not the one it had before.
        list.view.resize(640, 280);
        QVERIFY(list.tree.model.removeRows(list.tree.model.indexOf(task).row(), 1));
        QVERIFY(list.view.header()->isHidden());
        QVERIFY(list.checkAll()->isChecked());
        QCOMPARE(checkAll.count(), 2);
        QCOMPARE(checkAll.last().at(0).toInt(), int(Qt::Checked));
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry(), list.view.rect());
    }

    void filesDroppedOnTheStartPanelReachTheViewWhileTheListIsEmpty()
    {
        TaskList list(Attach::Proxy, true);
        QWidget *page = list.view.getGSOxWebView();
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(QStringLiteral("/films/a.mkv"))});
        // Sends an enter event and then a drop, in the order of a real drag, straight to the given
        // widget.
        const auto dragOnto = [&](QWidget *target) {
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &drop);
        };
        // The page and the panel around it are tried in turn. Each passes on one enter and one
        // drop, which makes two of each at the view.
        dragOnto(page);
        dragOnto(page->parentWidget());
        QCOMPARE(list.view.dragEnters, 2);
        QCOMPARE(list.view.drops, 2);

        // With a row in the list the panel no longer forwards anything, so the counters stay at 2.
        list.add(QStringLiteral("film"));
        dragOnto(page);
        QCOMPARE(list.view.dragEnters, 2);
        QCOMPARE(list.view.drops, 2);
    }

    // --- Selection ---

    void quickChangesSettleOnceAfterTheLast()
    {
        TaskList list;
        QList<OxmTaskItem *> tasks;
        for (const char *name : {"a", "b", "c", "d"})
            tasks.append(list.add(QString::fromLatin1(name)));
        QSignalSpy changes(&list.view, &OxmTaskItemView::notfifySelectionChangedForUI);
        QSignalSpy settled(&list.view, &OxmTaskItemView::selectionNotified);
        // Each step replaces the selection before it, so three separate changes follow each other
        // without a pause.
        for (int row = 0; row < 3; ++row)
            list.view.selectionModel()->select(list.shown(tasks.at(row)),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QElapsedTimer sinceLast;
        // Started after the last change, so the time measured at the report is the quiet period
        // since then, expected to be at least 300 ms.
        sinceLast.start();
        QCOMPARE(changes.count(), 3);
        QVERIFY(settled.wait(2000));
        QCOMPARE_GE(sinceLast.elapsed(), 300);
        // Waiting 400 ms more, longer than the quiet period, shows that the three changes led to
        // one report and not to several.
        QVERIFY(!settled.wait(400));
        QCOMPARE(settled.count(), 1);

        // On request the report comes at once, and not while the view's signals are blocked.
        list.view.notfifySelection();
        QCOMPARE(settled.count(), 2);
        {
            const QSignalBlocker blocker(&list.view);
            list.view.notfifySelection();
        }
        QCOMPARE(settled.count(), 2);
    }

    void aDragSelectIsReportedAtTheRelease()
    {
        TaskList list;
        // Taking the model reset the selection, which settles like any change.
        QSignalSpy settled(&list.view, &OxmTaskItemView::selectionNotified);
        QList<OxmTaskItem *> tasks;
        for (const char *name : {"a", "b", "c"})
            tasks.append(list.add(QString::fromLatin1(name)));
        list.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        // The report caused by attaching the model is awaited first. Otherwise it could arrive
        // during the drag and be taken for an early one.
        QTRY_COMPARE(settled.count(), 1);

        list.view.beginDragSelect();
        for (const OxmTaskItem *task : tasks)
            list.select(task);
        // While the drag lasts, the view marks itself with this property and holds the report
        // back, even after the usual quiet period.
        QVERIFY(list.view.property(OxmTaskItemView::SelectionDelayedProperty).toBool());
        QVERIFY(!settled.wait(400));

        QTest::mouseRelease(list.view.viewport(), Qt::LeftButton, {}, QPoint(5, list.view.viewport()->height() - 5));
        // The count is read without waiting: the release itself sends the report and clears the
        // mark.
        QCOMPARE(settled.count(), 2);
        QVERIFY(!list.view.property(OxmTaskItemView::SelectionDelayedProperty).toBool());
    }

    void theSelectionReadsInTreeOrder_data()
    {
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("by name") << Qt::AscendingOrder << QStringList({"A", "A1", "C"});
        // Descending order turns the top-level rows around, but a parent still comes before its
        // child: C, then A, then A1.
        QTest::newRow("by name, descending") << Qt::DescendingOrder << QStringList({"C", "A", "A1"});
    }

    void theSelectionReadsInTreeOrder()
    {
        QFETCH(Qt::SortOrder, order);
        QFETCH(QStringList, expected);
        TaskList list;
        OxmTaskItem *a = list.add(QStringLiteral("A"), nullptr, ItemDefines::DvdImage);
        OxmTaskItem *a1 = list.add(QStringLiteral("A1"), a, ItemDefines::Title);
        list.add(QStringLiteral("A2"), a, ItemDefines::Title);
        list.add(QStringLiteral("B"));
        OxmTaskItem *c = list.add(QStringLiteral("C"));
        list.view.sortByColumn(list.column(ColumnKey::Name), order);

        // Selected in an order that matches neither expected result, so a plain copy of the
        // selection would fail.
        for (const OxmTaskItem *task : {c, a1, a})
            list.select(task);
        QStringList sorted;
        for (const QModelIndex &index : list.view.getSortSelectionIndexList())
            sorted.append(list.nameAt(index));
        QCOMPARE(sorted, expected);

        // The list starts with an entry of its own to show that selectedItems appends and does not
        // clear. It returns the 3 items added, in the order of selection and not in tree order.
        QList<OxmTaskItem *> items{nullptr};
        QCOMPARE(list.view.selectedItems(items), 3);
        QCOMPARE(items, QList<OxmTaskItem *>({nullptr, c, a1, a}));
    }

    void invertingSelectsEveryOtherRowAtEveryLevel()
    {
        TaskList list;
        OxmTaskItem *a = list.add(QStringLiteral("A"), nullptr, ItemDefines::DvdImage);
        list.add(QStringLiteral("A1"), a, ItemDefines::Title);
        list.add(QStringLiteral("A2"), a, ItemDefines::Title);
        list.add(QStringLiteral("B"));
        list.add(QStringLiteral("C"));
        list.view.sortByColumn(list.column(ColumnKey::Name), Qt::DescendingOrder);
        QItemSelectionModel *selection = list.view.selectionModel();

        // A is selected without its children, so after inverting the children are selected and A
        // is not.
        list.select(a);
        list.view.on_selectInvert();
        QCOMPARE(list.names(selection->selectedRows(0)), QStringList({"A1", "A2", "B", "C"}));

        selection->clearSelection();
        list.view.on_selectInvert();
        QCOMPARE(list.names(selection->selectedRows(0)), QStringList({"A", "A1", "A2", "B", "C"}));
        // One range per run of neighbours, whole rows; the first row shown becomes current.
        QCOMPARE(selection->selection().size(), 2);
        // Asking for the last column proves that the ranges span whole rows, because selectedRows
        // counts rows selected in that column.
        QCOMPARE(selection->selectedRows(list.tree.model.columnCount() - 1).size(), 5);
        QCOMPARE(list.nameAt(list.view.currentIndex()), QStringLiteral("C"));

        // With everything selected, inverting leaves nothing, and the current index is cleared
        // along with the selection.
        list.view.on_selectInvert();
        QVERIFY(selection->selectedRows(0).isEmpty());
        QVERIFY(!list.view.currentIndex().isValid());
    }

    void theCurrentRowIsReportedWithTheTaskModelsIndexes()
    {
        TaskList list;
        list.add(QStringLiteral("a"));
        OxmTaskItem *b = list.add(QStringLiteral("b"));
        // Descending order puts b in proxy row 0 while it is row 1 in the task model, so a proxy
        // index passed on unmapped would be noticed.
        list.view.sortByColumn(list.column(ColumnKey::Name), Qt::DescendingOrder);
        QSignalSpy loggers(&list.view, &OxmTaskItemView::currentLoggerChanged);
        QSignalSpy indexes(&list.view,
                           qOverload<const QModelIndex &, const QModelIndex &>(&OxmTaskItemView::currentItemChanged));
        // Keeps the address of the reported data, so that the check below tests for the very same
        // object and not for an equal copy.
        const OxmTaskItemData *store = nullptr;
        connect(&list.view, qOverload<const OxmTaskItemData &>(&OxmTaskItemView::currentItemChanged), this,
                [&](const OxmTaskItemData &data) { store = &data; });

        list.view.setCurrentIndex(list.proxy.index(0, 0));
        QCOMPARE(loggers.count(), 1);
        QCOMPARE(loggers.at(0).at(0).value<TaskLogger *>(), b->logger());
        QCOMPARE(store, b->itemData());
        QCOMPARE(indexes.at(0).at(0).toModelIndex(), list.tree.model.indexOf(b));
        // No row was current before, so the previous index must be invalid.
        QVERIFY(!indexes.at(0).at(1).toModelIndex().isValid());
    }

    void aRenameReportsTheRowThenTheNewName()
    {
        // The view sits directly on the task model, so the same index serves for editing and for
        // comparing with the reported rows.
        TaskList list(Attach::TaskModel);
        OxmTaskItem *task = list.add(QStringLiteral("old"));
        const QModelIndex cell = list.tree.model.indexOf(task, list.column(ColumnKey::Name));
        list.view.setCurrentIndex(cell);
        list.view.edit(cell);
        auto *line = qobject_cast<QLineEdit *>(list.view.indexWidget(cell));
        QVERIFY(line);
        line->setText(QStringLiteral("new"));

        // Both handlers write into one list, which records the order of the two signals. They are
        // connected after setCurrentIndex, so the row change made there is not heard.
        QStringList heard;
        connect(&list.view, qOverload<const QModelIndex &, const QModelIndex &>(&OxmTaskItemView::currentItemChanged),
                this, [&](const QModelIndex &current, const QModelIndex &previous) {
                    heard << (current == cell && previous == cell ? QStringLiteral("row twice")
                                                                  : QStringLiteral("other rows"));
                });
        connect(&list.view, &OxmTaskItemView::itemRenamed, this, [&](const QString &name) { heard << name; });
        // Emitting the signal by hand commits the editor at once, so the result can be checked
        // without waiting for events.
        emit list.view.itemDelegate()->commitData(line);
        QCOMPARE(heard, QStringList({"row twice", "new"}));
        QCOMPARE(task->itemData()->name(), QStringLiteral("new"));
    }

    // --- The mouse over the profile column ---

    void theProfileColumnSignalsCarryARectangleThatFits()
    {
        TaskList list;
        OxmTaskItem *task = list.add(QStringLiteral("film"));
        list.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        const int name = list.column(ColumnKey::Name);
        const int target = list.column(ColumnKey::Target);
        // With all other columns hidden, the positions and widths below depend on these two
        // columns alone.
        for (int column = 0; column < list.tree.model.columnCount(); ++column)
            list.view.setColumnHidden(column, column != name && column != target);
        QHeaderView *header = list.view.header();
        // Puts the target column to the right of the name column, so the width of the name column
        // decides how close the target cell is to the view's edge.
        header->moveSection(header->visualIndex(target), header->visualIndex(name) + 1);
        list.view.setColumnWidth(name, 150);
        list.view.setColumnWidth(target, 40);

        QSignalSpy inside(&list.view, &OxmTaskItemView::mouseMoveInTargetColumn);
        QSignalSpy outside(&list.view, &OxmTaskItemView::mouseMoveOutTargetColumn);
        // Sends the move directly to the viewport with no button held, so the result does not
        // depend on where the real pointer is.
        const auto moveTo = [&](QPoint pos) {
            QMouseEvent move(QEvent::MouseMove, pos, list.view.viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(list.view.viewport(), &move);
        };

        QRect cell = list.view.visualRect(list.shown(task, target));
        moveTo(cell.center());
        QCOMPARE(inside.count(), 1);
        const QRect sent = inside.at(0).at(0).toRect();
        // The cell is 40 pixels wide and the rectangle is widened to 60. Its top is moved down by
        // the header height, because cells are measured from the viewport and the signal counts
        // from the view.
        QCOMPARE(sent, QRect(cell.left(), cell.top() + header->height(), 60, cell.height()));
        QCOMPARE(inside.at(0).at(1).toModelIndex(), list.shown(task, target));

        // Near the right edge the rectangle moves left to end at the view's edge.
        list.view.setColumnWidth(name, list.view.viewport()->width() - 40);
        cell = list.view.visualRect(list.shown(task, target));
        moveTo(cell.center());
        QCOMPARE(inside.last().at(0).toRect().width(), 60);
        // right() names the last pixel inside the rectangle, so ending at the edge means the width
        // less one.
        QCOMPARE(inside.last().at(0).toRect().right(), list.view.width() - 1);

        moveTo(list.view.visualRect(list.shown(task, name)).center());
        QCOMPARE(outside.count(), 1);
        QCOMPARE(inside.count(), 2);

        // Leaving the view or losing the focus counts as moving out of the column.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&list.view, &leave);
        QFocusEvent focusOut(QEvent::FocusOut);
        QCoreApplication::sendEvent(&list.view, &focusOut);
        // The move to the name column, the leave event and the loss of focus each add one signal.
        QCOMPARE(outside.count(), 3);
        QCOMPARE(inside.count(), 2);
    }

    void pressesReportTheirColumnAndBelowTheRowsClearTheSelection()
    {
        TaskList list;
        OxmTaskItem *task = list.add(QStringLiteral("film"));
        list.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        const int target = list.column(ColumnKey::Target);
        QSignalSpy targetClicks(&list.view, &OxmTaskItemView::clickTargetColumn);
        QSignalSpy otherClicks(&list.view, &OxmTaskItemView::clickOtherColumn);

        // The press alone sends the signal, and the right button counts too.
        QTest::mousePress(list.view.viewport(), Qt::RightButton, {},
                          list.view.visualRect(list.shown(task, target)).center());
        QCOMPARE(targetClicks.count(), 1);
        QCOMPARE(targetClicks.at(0).at(1).toModelIndex(), list.shown(task, target));
        QTest::mouseRelease(list.view.viewport(), Qt::RightButton);

        const QModelIndex nameCell = list.shown(task, list.column(ColumnKey::Name));
        QTest::mouseClick(list.view.viewport(), Qt::LeftButton, {}, list.view.visualRect(nameCell).center());
        QCOMPARE(otherClicks.count(), 1);
        QCOMPARE(otherClicks.at(0).at(0).toModelIndex(), nameCell);
        QCOMPARE(list.view.selectionModel()->selectedRows(0).size(), 1);

        list.view.setFocus();
        // This point lies below the single row. The click clears the selection, leaves the view
        // without focus and sends neither of the column signals, as the unchanged counts show.
        QTest::mouseClick(list.view.viewport(), Qt::LeftButton, {}, QPoint(5, list.view.viewport()->height() - 5));
        QVERIFY(list.view.selectionModel()->selectedRows(0).isEmpty());
        QVERIFY(!list.view.hasFocus());
        QCOMPARE(targetClicks.count(), 1);
        QCOMPARE(otherClicks.count(), 1);
    }

    // --- How it looks ---

    void screenshots()
    {
        if (PageShots::folder().isEmpty())
            QSKIP("OXM_PAGE_SHOTS names no folder");
        {
            // The empty list lives in its own scope. When it ends it stores its header layout,
            // which the second list then loads.
            TaskList empty(Attach::Proxy, true);
            empty.view.resize(800, 320);
            empty.view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&empty.view));
            QVERIFY(PageShots::keep(&empty.view, QStringLiteral("taskitemview-empty")));
        }
        TaskList list;
        const struct
        {
            const char *name;
            qint64 durationMs;
            const char *format;
        } films[] = {{"Holiday 2019.mkv", 754'000, "matroska"},
                     {"Interview.mov", 62'500, "mov"},
                     {"Birthday party.mp4", 1'830'000, "mp4"}};
        for (const auto &film : films) {
            OxmTaskItem *task = list.add(QString::fromUtf8(film.name));
            task->itemData()->setPropValue(QStringLiteral("duration"), film.durationMs);
            task->itemData()->setPropValue(QStringLiteral("format"), QString::fromLatin1(film.format));
        }
        OxmTaskItem *disc = list.add(QStringLiteral("Summer DVD"), nullptr, ItemDefines::DvdImage);
        list.add(QStringLiteral("Title 1"), disc, ItemDefines::Title);
        list.add(QStringLiteral("Title 2"), disc, ItemDefines::Title);
        // Comes after the titles are added, so that the disc is open and the title selected below
        // is visible in the picture.
        list.view.expandAll();
        list.view.setGrid(Oxm::RowLines);
        list.view.resize(800, 320);
        list.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        list.select(disc->child(0));
        QVERIFY(PageShots::keep(&list.view, QStringLiteral("taskitemview")));
    }
};

OXM_TEST_MAIN(TestTaskItemView)
#include "tst_taskitemview.moc"
