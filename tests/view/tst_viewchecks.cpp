// The header's check-all box and the view's reactions to check states and changed children.

#include "conversion/convertcontroller.h"
#include "items/oxtaskcolumn.h"
#include "shownlist.h"
#include "support/pageshots.h"
#include "support/sandbox.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// Finds the box by its object name among the header's descendants, so that name has to stay the
// same in the view. The result is null when the header holds no such box, and the tests below use
// it without a check.
QCheckBox *checkAllBox(const OxmTaskItemView &view)
{
    return view.header()->findChild<QCheckBox *>(QStringLiteral("taskview_checkall"));
}

// A shown list of tasks whose header carries the box.
struct CheckedList : ShownList
{
    // The view is shown and exposed here because the box is not repositioned while its view is
    // hidden, as the end of the first test checks.
    CheckedList()
    {
        for (const char *name : {"Beach.mkv", "City.mp4", "Forest.mov"})
            add(QString::fromLatin1(name));
        view.show();
        QVERIFY_EXPOSED(view);
    }

    QCheckBox *box() const { return checkAllBox(view); }
    QHeaderView *header() const { return view.header(); }
    int checkColumn() const { return column(ColumnKey::Checkbox); }

    // Checks or unchecks a row as a click on its check box does: through the model, which reports that one cell.
    void setChecked(OxmTaskItem *item, bool checked)
    {
        // The index belongs to the task model and not to the proxy that the view shows, so the
        // change reaches the view as a one-cell report passed on from the source.
        tree.model.setData(tree.model.indexOf(item, checkColumn()), checked ? Qt::Checked : Qt::Unchecked,
                           Qt::CheckStateRole);
    }
};

} // namespace

// Each test builds its own list on the stack. The one thing the tests share is the
// ConvertController instance, which those about the queue attach to their own model and view.
class TestViewChecks : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and every data row, also after a failed one. By then the
    // local list is gone, so the shared controller must let go of the model and view it was given.
    void cleanup() { ConvertController::instance()->init(nullptr, nullptr); }

    // --- The box ---

    void theBoxSitsOverTheCheckBoxSection()
    {
        CheckedList list;
        QHeaderView *header = list.header();
        // The move further down takes the section by its visual place 0, so the check box column
        // has to stand first.
        QCOMPARE(header->visualIndex(list.checkColumn()), 0);
        header->resizeSection(list.checkColumn(), 80);
        list.view.refreshCheckBoxOnHeader();
        // Leaves equal room above and below 16 pixels: a header 24 pixels high gives (24 - 16) / 2
        // = 4.
        const int top = (header->height() - 16) / 2;
        QCOMPARE(list.box()->pos(), QPoint(2, top));

        // Scrolled 30 pixels to the right, the box goes with its section. The name column fills what the others
        // leave, so another one is widened.
        header->resizeSection(list.column(ColumnKey::Duration), 2000);
        // The scroll range grows only once the view has laid itself out again, hence the wait.
        // Before that, setValue(30) would be cut down to the old maximum.
        QTRY_VERIFY(list.view.horizontalScrollBar()->maximum() >= 30);
        list.view.horizontalScrollBar()->setValue(30);
        QCOMPARE(header->offset(), 30);
        list.view.refreshCheckBoxOnHeader();
        // The section starts at 0 - 30 = -30 and the box keeps its 2 pixels of margin, which gives
        // -28. A negative position is right here, since the header clips the part that is scrolled
        // away.
        QCOMPARE(list.box()->pos(), QPoint(-28, top));
        list.view.horizontalScrollBar()->setValue(0);

        // Moving the section from the first place moves the box with it; hiding it puts the box out of sight.
        header->moveSection(0, 2);
        // Unlike the steps around it, this one has no refreshCheckBoxOnHeader() call before the
        // comparison: the move of the section alone must bring the box along.
        QCOMPARE(list.box()->pos(), QPoint(header->sectionViewportPosition(list.checkColumn()) + 2, top));
        list.view.setColumnHidden(list.checkColumn(), true);
        list.view.refreshCheckBoxOnHeader();
        QCOMPARE(list.box()->pos(), QPoint(-100, 0));

        // A hidden view leaves the box where it is, even once its section is back.
        list.view.hide();
        list.view.setColumnHidden(list.checkColumn(), false);
        // With the section visible again, a refresh that ignored the hidden view would put the box
        // back over it. The unchanged position shows that the refresh did nothing.
        list.view.refreshCheckBoxOnHeader();
        QCOMPARE(list.box()->pos(), QPoint(-100, 0));
    }

    void theHostSetsTheBoxSilentlyAndTheUserClicksIt()
    {
        CheckedList list;
        QSignalSpy checkAll(&list.view, &OxmTaskItemView::checkAllChanged);
        // The spy is already listening, so a signal sent by this setter would show in the count of
        // 0 below. A host that answers checkAllChanged by setting the header state therefore
        // causes no loop.
        list.view.setHeaderCheckState(Qt::PartiallyChecked);
        QCOMPARE(list.box()->checkState(), Qt::PartiallyChecked);
        QCOMPARE(list.view.checkState(), Qt::PartiallyChecked);
        QCOMPARE(checkAll.count(), 0);

        // From the partial state a click checks everything; later clicks toggle and never come back to it.
        QTest::mouseClick(list.box(), Qt::LeftButton);
        QTest::mouseClick(list.box(), Qt::LeftButton);
        // The third click is the telling one. A QCheckBox left in tristate mode goes from partial
        // to checked, to unchecked and then to partial again, while here the third state must be
        // checked.
        QTest::mouseClick(list.box(), Qt::LeftButton);
        QCOMPARE(checkAll.count(), 3);
        QCOMPARE(checkAll.at(0).at(0).toInt(), int(Qt::Checked));
        QCOMPARE(checkAll.at(1).at(0).toInt(), int(Qt::Unchecked));
        QCOMPARE(checkAll.at(2).at(0).toInt(), int(Qt::Checked));

        list.view.setHeaderCheckState(Qt::Unchecked);
        QCOMPARE(list.view.checkState(), Qt::Unchecked);
        QCOMPARE(checkAll.count(), 3);
    }

    // --- The conversion queue ---

    void aCheckBoxChangeMovesTheTaskInOrOutOfTheQueue_data()
    {
        // "checked" is the state the user sets, so the task starts in the opposite one. "status"
        // and "result" are what it holds before the click, and "sessionRuns" tells whether another
        // task is working meanwhile.
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("sessionRuns");
        QTest::addColumn<int>("expectedStatus");
        QTest::addColumn<int>("expectedResult");

        // A task that leaves the queue goes idle, and its empty result becomes InfoRead. The next
        // row shows that a result of InfoFailed is kept instead of being overwritten.
        QTest::newRow("unchecked while waiting")
            << false << int(Oxm::Waiting) << int(Oxm::NoResult) << true << int(Oxm::Idle) << int(Oxm::InfoRead);
        QTest::newRow("unchecked while waiting, its information unread")
            << false << int(Oxm::Waiting) << int(Oxm::InfoFailed) << true << int(Oxm::Idle) << int(Oxm::InfoFailed);
        // A pending task is not made idle at once: its status stays Pending and only the result
        // turns to Aborted. A working task, in the row after it, keeps both values.
        QTest::newRow("unchecked while pending is quit")
            << false << int(Oxm::Pending) << int(Oxm::NoResult) << true << int(Oxm::Pending) << int(Oxm::Aborted);
        QTest::newRow("unchecked while working")
            << false << int(Oxm::Working) << int(Oxm::NoResult) << true << int(Oxm::Working) << int(Oxm::NoResult);
        // Checking an idle task queues it only while a session runs and its result is not Failed.
        // The two rows after this one each take away one of these conditions, and the task stays
        // idle.
        QTest::newRow("re-checked during a session")
            << true << int(Oxm::Idle) << int(Oxm::InfoRead) << true << int(Oxm::Waiting) << int(Oxm::InfoRead);
        QTest::newRow("re-checked without a session")
            << true << int(Oxm::Idle) << int(Oxm::InfoRead) << false << int(Oxm::Idle) << int(Oxm::InfoRead);
        QTest::newRow("re-checked after it failed")
            << true << int(Oxm::Idle) << int(Oxm::Failed) << true << int(Oxm::Idle) << int(Oxm::Failed);
    }

    void aCheckBoxChangeMovesTheTaskInOrOutOfTheQueue()
    {
        QFETCH(bool, checked);
        QFETCH(int, status);
        QFETCH(int, result);
        QFETCH(bool, sessionRuns);
        QFETCH(int, expectedStatus);
        QFETCH(int, expectedResult);

        CheckedList list;
        ConvertController::instance()->init(&list.tree.model, &list.view);
        OxmTaskItem *running = list.task(QStringLiteral("Beach.mkv"));
        OxmTaskItem *task = list.task(QStringLiteral("City.mp4"));
        if (sessionRuns)
            running->setStatus(Oxm::Working, Oxm::StatusStatusRole);
        // Set on the item itself, so that the later setChecked() is a real change of state and the
        // one under test.
        task->setCheckState(checked ? Qt::Unchecked : Qt::Checked);
        task->setStatus(status, Oxm::StatusStatusRole);
        task->setStatus(result, Oxm::StatusResultRole);
        // Checks the starting point: waiting and pending tasks count here as well as working ones.
        // Only the row without a session, whose task is idle, expects false.
        QCOMPARE(ConvertController::instance()->hasSomeWorking(), sessionRuns || status != Oxm::Idle);

        QSignalSpy changed(&list.view, &OxmTaskItemView::statusChanged);
        list.setChecked(task, checked);
        QCOMPARE(task->status(Oxm::StatusStatusRole).toInt(), expectedStatus);
        QCOMPARE(task->status(Oxm::StatusResultRole).toInt(), expectedResult);
        // The signal tells of a change of status, not of result. In the pending row only the
        // result changes, so no signal is expected there.
        QCOMPARE(changed.count(), expectedStatus != status ? 1 : 0);
        if (!changed.isEmpty())
            QCOMPARE(changed.at(0).at(0).value<OxmTaskItem *>(), task);
    }

    void onlyTheCheckBoxCellAloneMovesTheQueue()
    {
        CheckedList list;
        ConvertController::instance()->init(&list.tree.model, &list.view);
        OxmTaskItem *task = list.task(QStringLiteral("City.mp4"));
        // Waiting but unchecked is the state that a lone check box report would turn into Idle.
        // Each report below can thus show by the status whether the view acted on it.
        task->setStatus(Oxm::Waiting, Oxm::StatusStatusRole);
        task->setCheckState(Qt::Unchecked);
        const QModelIndex name = list.tree.model.indexOf(task, list.column(ColumnKey::Name));
        const QModelIndex check = list.tree.model.indexOf(task, list.checkColumn());

        list.tree.model.emitDataChanged(name);
        // This range ends in the check box cell but starts at column 0. Reports that span several
        // cells must not be taken for a click on the box.
        list.tree.model.emitDataChanged(list.tree.model.indexOf(task, 0), check);
        QCOMPARE(task->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Waiting));

        list.view.setStopWatingAndPendingWhenUnchecked(false);
        list.tree.model.emitDataChanged(check);
        QCOMPARE(task->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Waiting));

        list.view.setStopWatingAndPendingWhenUnchecked(true);
        // The same report that was ignored a moment ago now takes the task out of the queue, so it
        // was the switch that held it back and not the state of the task.
        list.tree.model.emitDataChanged(check);
        QCOMPARE(task->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Idle));
    }

    void uncheckingAllRecountsTheSelectionOnce()
    {
        CheckedList list;
        ConvertController *scheduler = ConvertController::instance();
        scheduler->init(&list.tree.model, &list.view);
        QList<OxmTaskItem *> tasks;
        for (const char *name : {"Beach.mkv", "City.mp4", "Forest.mov"}) {
            tasks.append(list.task(QString::fromLatin1(name)));
            tasks.last()->setStatus(Oxm::Waiting, Oxm::StatusStatusRole);
        }
        list.view.selectAll();
        QCOMPARE(scheduler->waitingTaskCountInSelection(), 3);

        QSignalSpy changed(&list.view, &OxmTaskItemView::statusChanged);
        for (OxmTaskItem *task : tasks)
            list.setChecked(task, false);
        QCOMPARE(changed.count(), 3);
        // Not counted per task while the changes come in: once, after the last of them.
        QCOMPARE(scheduler->waitingTaskCountInSelection(), 3);
        QTRY_COMPARE(scheduler->waitingTaskCountInSelection(), 0);
        QVERIFY(!scheduler->hasSomeWorking());
    }

    // --- Changed children ---

    void aRowWhoseChildrenChangedOpensThroughTheProxyOnly()
    {
        CheckedList list;
        OxmTaskItem *disc = list.add(QStringLiteral("Summer DVD"), nullptr, ItemDefines::DvdImage);
        list.add(QStringLiteral("Title 1"), disc, ItemDefines::Title);
        list.add(QStringLiteral("Title 2"), disc, ItemDefines::Title);
        const QModelIndex discIndex = list.tree.model.indexOf(disc);

        // An index of the view's own model changes nothing.
        emit list.tree.model.childrenChanged(list.shown(disc));
        QVERIFY(!list.view.isExpanded(list.shown(disc)));

        // Created after the first emission, so it records only what the second one causes.
        QSignalSpy redrawn(&list.tree.model, &QAbstractItemModel::dataChanged);
        emit list.tree.model.childrenChanged(discIndex);
        QVERIFY(list.view.isExpanded(list.shown(disc)));
        QCOMPARE(redrawn.count(), 1);
        // One report covers both titles in full, from row 0, column 0 to row 1 and the last
        // column, with the disc as parent. The disc's own row is not part of it.
        QCOMPARE(redrawn.at(0).at(0).toModelIndex(), list.tree.model.index(0, 0, discIndex));
        QCOMPARE(redrawn.at(0).at(1).toModelIndex(),
                 list.tree.model.index(1, list.tree.model.columnCount() - 1, discIndex));

        // Here the view sits on the task model itself with no proxy between, so the model's index
        // is also the view's own and the row stays closed.
        ShownList direct(ShownList::TaskModel);
        OxmTaskItem *other = direct.add(QStringLiteral("Winter DVD"), nullptr, ItemDefines::DvdImage);
        direct.add(QStringLiteral("Title 1"), other, ItemDefines::Title);
        emit direct.tree.model.childrenChanged(direct.tree.model.indexOf(other));
        QVERIFY(!direct.view.isExpanded(direct.tree.model.indexOf(other)));
    }

    // --- How it looks ---

    void screenshot()
    {
        if (PageShots::folder().isEmpty())
            QSKIP("OXM_PAGE_SHOTS names no folder");
        CheckedList list;
        list.view.resize(640, 200);
        list.setChecked(list.task(QStringLiteral("City.mp4")), false);
        // One of the three rows is unchecked, which is the case the partial state stands for. The
        // test sets it by hand, as a host would.
        list.view.setHeaderCheckState(Qt::PartiallyChecked);
        list.view.refreshCheckBoxOnHeader();
        QVERIFY(PageShots::keep(&list.view, QStringLiteral("viewchecks-header")));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file.
// Without it the test class would not link.
OXM_TEST_MAIN(TestViewChecks)
#include "tst_viewchecks.moc"
