// What the scheduler answers about the task list: the whole-tree queries over statuses, check states and kinds, and
// the counts of the selected rows through a sorting proxy.

#include "conversion/convertcontroller.h"
#include "conversion/oxconsoleprocess.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/taskfixture.h"
#include "support/sandbox.h"

#include <QSortFilterProxyModel>
#include <QTreeView>

#include <memory>

namespace {

// Builds small task trees from short texts, sets their statuses directly and compares the answers
// of the one shared ConvertController with expected values. The tree, proxy and view live as long
// as the test object: initTestCase binds the controller to them and cleanup empties the tree, so a
// test starts without tasks. Counts of selected rows take three steps in order: select,
// refreshSelectedItemCount, then read. The last test binds the controller to a short-lived model
// and has to bind it back.
const QMap<QString, Oxm::TaskStatus> StatusNames{
    {"idle", Oxm::Idle},     {"waiting", Oxm::Waiting},           {"pending", Oxm::Pending}, {"working", Oxm::Working},
    {"paused", Oxm::Paused}, {"transferring", Oxm::Transferring}, {"hidden", Oxm::Hidden},
};

// The five flags of checkedStatus as a text of 0 and 1: idle, working, paused, waiting, transferring.
QString checkedFlags()
{
    bool flags[5];
    ConvertController::instance()->checkedStatus(flags[0], flags[1], flags[2], flags[3], flags[4]);
    QString text;
    for (bool flag : flags)
        text += flag ? u'1' : u'0';
    return text;
}

} // namespace

class TestSchedulerQueries : public QObject
{
    Q_OBJECT

    TaskTree m_tree;
    // Declared between the tree and the view, so that destruction runs view, proxy, tree and
    // neither outlives the model it shows.
    QSortFilterProxyModel m_proxy;
    QTreeView m_view;

    static ConvertController *scheduler() { return ConvertController::instance(); }

    // A task drawn from a short text: its status by name, after as many '>' as its depth (a child of the last task
    // one level up), '-' for unchecked and '~' for a kind that is not converted by itself.
    OxmTaskItem *addTask(QString shape, QList<OxmTaskItem *> &lastAtDepth)
    {
        // The markers are read in the fixed order '>', '-', '~'. ">-pending" gives depth 1,
        // unchecked, converted by itself, Pending; in "~-idle" the '-' would stay in the status
        // name.
        int depth = 0;
        while (shape.startsWith(u'>')) {
            ++depth;
            shape.remove(0, 1);
        }
        const bool unchecked = shape.startsWith(u'-');
        if (unchecked)
            shape.remove(0, 1);
        const bool convertable = !shape.startsWith(u'~');
        if (!convertable)
            shape.remove(0, 1);
        // A missing level yields null, the same parent that a task of depth 0 gets.
        OxmTaskItem *parent = depth > 0 ? lastAtDepth.value(depth - 1) : nullptr;
        OxmTaskItem *item = m_tree.add(convertable ? ItemDefines::Video : ItemDefines::ProfileFolder, parent);
        // Cuts off deeper entries, so a later task cannot become a child in a branch that is
        // already closed: after "idle", ">idle", "idle" only the last top-level task is left to
        // take children.
        lastAtDepth.resize(depth + 1);
        lastAtDepth[depth] = item;
        item->setCheckState(unchecked ? Qt::Unchecked : Qt::Checked);
        // A name that StatusNames lacks becomes the enum's zero value without any error, so a new
        // status goes into the map first.
        item->setStatus(StatusNames.value(shape), Oxm::StatusStatusRole);
        return item;
    }

    // The result runs parallel to the shapes, children included, so items[3] is the fourth text.
    // Depths are remembered for one call only.
    QList<OxmTaskItem *> addTasks(const QStringList &shapes)
    {
        QList<OxmTaskItem *> lastAtDepth;
        QList<OxmTaskItem *> items;
        for (const QString &shape : shapes)
            items.append(addTask(shape, lastAtDepth));
        return items;
    }

    // Replaces the selection; an empty list just clears it. The scheduler's counts do not follow
    // until they are refreshed.
    void select(const QList<OxmTaskItem *> &items)
    {
        m_view.selectionModel()->clearSelection();
        for (const OxmTaskItem *item : items) {
            // The view's selection model works on proxy indexes, so a source index has to be
            // mapped first. Select without Clear lets the rows add up over the loop.
            m_view.selectionModel()->select(m_proxy.mapFromSource(m_tree.model.indexOf(item)),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // The order is running, paused, waiting, pending, total.
    QList<int> selectionCounts() const
    {
        return {scheduler()->runningTaskCountInSelection(), scheduler()->pausedTaskCountInSelection(),
                scheduler()->waitingTaskCountInSelection(), scheduler()->pendingTaskCountInSelection(),
                scheduler()->taskCountInSelection()};
    }

private slots:
    void initTestCase()
    {
        m_proxy.setSourceModel(&m_tree.model);
        m_view.setModel(&m_proxy);
        // The scheduler gets the source model, although the view shows the proxy.
        scheduler()->init(&m_tree.model, &m_view);
        QCOMPARE(scheduler()->sourceModel(), &m_tree.model);
    }

    // Runs after each data row as well. Removing the top-level rows takes their children along.
    void cleanup() { m_tree.model.removeRows(0, m_tree.model.rowCount()); }

    void answersFollowTheTasks_data()
    {
        QTest::addColumn<QStringList>("tasks");
        QTest::addColumn<bool>("transferring");
        QTest::addColumn<bool>("checkedTransferring");
        QTest::addColumn<bool>("checkedWorking");
        QTest::addColumn<int>("sessionCount");
        QTest::addColumn<bool>("someWorking");
        QTest::addColumn<bool>("working");
        QTest::addColumn<QString>("flags");

        QTest::newRow("no tasks") << QStringList{} << false << false << false << 0 << false << false << "00000";
        QTest::newRow("a checked idle task is outside the session")
            << QStringList{"working", "idle"} << false << false << true << 1 << true << false << "11000";
        QTest::newRow("every checked task takes part") << QStringList{"working", ">waiting", "paused", "transferring"}
                                                       << true << true << true << 4 << true << true << "01111";
        // Pending belongs to the session, yet checkedStatus has no flag for it.
        QTest::newRow("pending counts and sets no flag")
            << QStringList{"pending"} << false << false << true << 1 << true << true << "00000";
        // The session and transfer queries count this kind; the someWorking and working queries
        // and the flags pass over it.
        QTest::newRow("a transfer of a task not converted by itself")
            << QStringList{"~transferring"} << true << true << true << 1 << false << false << "00000";
        // The session count ignores check states: working and transferring make 2.
        QTest::newRow("unchecked tasks are not asked") << QStringList{"-working", "-idle", "-transferring"} << true
                                                       << false << false << 2 << false << false << "00000";
        QTest::newRow("every depth counts") << QStringList{"idle", ">working", ">>paused", ">-pending"} << false
                                            << false << true << 3 << true << false << "11100";
        // A checked hidden task raises the idle flag, the first digit.
        QTest::newRow("hidden is no session status")
            << QStringList{"hidden"} << false << false << false << 0 << false << false << "10000";
    }

    void answersFollowTheTasks()
    {
        QFETCH(QStringList, tasks);
        addTasks(tasks);
        QTEST(scheduler()->hasTransferingItem(), "transferring");
        QTEST(scheduler()->hasCheckedTransferingItem(), "checkedTransferring");
        QTEST(scheduler()->isCheckedItemWorking(), "checkedWorking");
        QTEST(scheduler()->sessionItemCount(), "sessionCount");
        QFETCH(int, sessionCount);
        // Needs no column of its own: it holds exactly when the session has a task, even one that
        // is only transferring or unchecked.
        QCOMPARE(scheduler()->hasWorkingItem(), sessionCount > 0);
        QTEST(scheduler()->hasSomeWorking(), "someWorking");
        QTEST(scheduler()->isWorking(), "working");
        QTEST(checkedFlags(), "flags");
    }

    void leavingTheSessionIsSeen()
    {
        const QList<OxmTaskItem *> items = addTasks({"working", ">waiting"});
        QVERIFY(scheduler()->isWorking());
        // One checked task outside the session is enough to make isWorking false, while the parent
        // still counts as 1.
        items[1]->setStatus(Oxm::Idle, Oxm::StatusStatusRole);
        QVERIFY(!scheduler()->isWorking());
        QCOMPARE(scheduler()->sessionItemCount(), 1);
        m_tree.model.removeRows(0, 1);
        QCOMPARE(scheduler()->sessionItemCount(), 0);
        QVERIFY(!scheduler()->hasSomeWorking());
    }

    void aGpuRunIsARunningEngineMarkedSo()
    {
        OxmTaskItem *item = addTasks({"working"}).constFirst();
        QVERIFY(!scheduler()->hasUsingGPUItem());
        auto *engine = new OxConsoleProcess;
        engine->addArgument("sleep");
        engine->addArgument("30");
        engine->setProperty(RunProp::UseGpuAccelerator, true);
        item->setTp(engine);
        // Neither the working status nor an engine marked for the GPU is enough while the process
        // is not running.
        QVERIFY(!scheduler()->hasUsingGPUItem());
        engine->start();
        QVERIFY(engine->waitForStarted());
        QVERIFY(scheduler()->hasUsingGPUItem());
        engine->setProperty(RunProp::UseGpuAccelerator, false);
        QVERIFY(!scheduler()->hasUsingGPUItem());
        // The sleep would otherwise still be running when cleanup removes the task.
        item->killEngineSilently();
    }

    void selectedRowsAreCountedByStatus()
    {
        const QList<OxmTaskItem *> items =
            addTasks({"working", "~working", "paused", ">waiting", ">pending", "idle", "-~idle"});
        select({});
        scheduler()->refreshSelectedItemCount();
        QCOMPARE(selectionCounts(), QList<int>({0, 0, 0, 0, 0}));

        select({items[1]});
        scheduler()->refreshSelectedItemCount();
        // The row counts as running but not in the total, which leaves out kinds not converted by
        // themselves.
        QCOMPARE(selectionCounts(), QList<int>({1, 0, 0, 0, 0}));

        // A child counts only when it is selected itself.
        select({items[0], items[1], items[2], items[4], items[5], items[6]});
        scheduler()->refreshSelectedItemCount();
        // Running are items 0 and 1; the total of 4 is items 0, 2, 4 and 5. Item 3 is not
        // selected, so waiting stays 0 although its parent is selected.
        QCOMPARE(selectionCounts(), QList<int>({2, 1, 0, 1, 4}));

        // The accessors give the last count.
        items[0]->setStatus(Oxm::Paused, Oxm::StatusStatusRole);
        // A refresh here would give 1 running and 2 paused.
        QCOMPARE(selectionCounts(), QList<int>({2, 1, 0, 1, 4}));
        select({items[3]});
        scheduler()->refreshSelectedItemCount();
        QCOMPARE(selectionCounts(), QList<int>({0, 0, 1, 0, 1}));
    }

    void aModelThatWentAwayAnswersNothing()
    {
        {
            // The end of this scope destroys the view and then the model, with no call that tells
            // the scheduler to let go.
            TaskTree gone;
            QTreeView view;
            view.setModel(&gone.model);
            scheduler()->init(&gone.model, &view);
            gone.add(ItemDefines::Video)->setStatus(Oxm::Working, Oxm::StatusStatusRole);
            QVERIFY(scheduler()->isWorking());
        }
        QCOMPARE(scheduler()->sourceModel(), nullptr);
        QVERIFY(!scheduler()->isWorking());
        QVERIFY(!scheduler()->isCheckedItemWorking());
        QCOMPARE(scheduler()->sessionItemCount(), 0);
        QCOMPARE(checkedFlags(), QString("00000"));
        // Without a model a refresh has to yield zeros and not fail.
        scheduler()->refreshSelectedItemCount();
        QCOMPARE(selectionCounts(), QList<int>({0, 0, 0, 0, 0}));
        // The controller is shared, and cleanup does not bind it again; a test added below relies
        // on this.
        scheduler()->init(&m_tree.model, &m_view);
    }
};

OXM_TEST_MAIN(TestSchedulerQueries)
#include "tst_schedulerqueries.moc"
