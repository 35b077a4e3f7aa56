/*
 * Checks the order in which OxmTaskItemProxyModel shows the task tree. A test adds tasks to the
 * source model through SortedTasks, sorts by a column key and reads the names back through the
 * proxy, while a QAbstractItemModelTester stays attached. The cases cover the ranking of statuses,
 * the levels of the tree that sort at all, the comparison of values by kind, and the switches that
 * keep the model's own order. Tasks are mostly added out of order, so that a sort which did
 * nothing would show.
 */
#include "items/logpoints.h"
#include "items/oxmtaskitemproxymodel.h"
#include "items/oxtaskcolumn.h"
#include "items/taskfixture.h"
#include "support/sandbox.h"

#include <QDate>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>

#include <memory>

namespace {

// The task model behind a watched sorting proxy, and a tree view whose header gives the sort's direction.
struct SortedTasks
{
    SortedTasks()
    {
        tester = bindSortingProxy(proxy, tree.model, view);
        view.setModel(&proxy);
    }

    OxmTaskItem *add(const QString &name, OxmTaskItem *parent = nullptr,
                     ItemDefines::ITEM_TYPE kind = ItemDefines::Video)
    {
        // The qualified call picks the add that takes a name for the task.
        return tree.WatchedModel::add(kind, name, parent);
    }

    // Sorts as a click on the column's header does.
    void sortBy(QLatin1StringView key, Qt::SortOrder order)
    {
        // The header is set before the sort because the proxy takes the direction from it; both
        // calls must be given the same order.
        view.header()->setSortIndicator(tree.column(key), order);
        proxy.sort(tree.column(key), order);
    }

    // The names of the parent's children as the proxy shows them.
    QStringList shown(const OxmTaskItem *parent = nullptr) const
    {
        // An invalid index stands for the top level. A given parent belongs to the source model,
        // so its index has to be mapped before the proxy can count rows under it.
        const QModelIndex under = parent ? proxy.mapFromSource(tree.model.indexOf(parent)) : QModelIndex();
        QStringList names;
        for (int row = 0; row < proxy.rowCount(under); ++row)
            names.append(tree.model.getItem(proxy.index(row, 0, under))->itemData()->name());
        return names;
    }

    // Members are destroyed in reverse order, so the view and the tester go before the proxy, and
    // the proxy before the model it reads. Keep the tree first.
    TaskTree tree;
    OxmTaskItemProxyModel proxy{nullptr};
    std::unique_ptr<QAbstractItemModelTester> tester;
    QTreeView view;
};

} // namespace

class TestProxyModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Texts follow the user's collation; this one puts case after the letter.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The status decides first, and the last result only orders the idle tasks among themselves:
    // information read, done, aborted, failed, then none.
    void statusesSortByRankAndIdleTasksByTheirLastResult()
    {
        SortedTasks tasks;
        const struct
        {
            const char *name;
            Oxm::TaskStatus status;
            Oxm::TaskResult result;
        } rows[] = {
            {"idle, none", Oxm::Idle, Oxm::NoResult},   {"pending", Oxm::Pending, Oxm::NoResult},
            {"idle, failed", Oxm::Idle, Oxm::Failed},   {"transferring", Oxm::Transferring, Oxm::NoResult},
            {"idle, done", Oxm::Idle, Oxm::Done},       {"working", Oxm::Working, Oxm::NoResult},
            {"waiting", Oxm::Waiting, Oxm::NoResult},   {"idle, information read", Oxm::Idle, Oxm::InfoRead},
            {"hidden", Oxm::Hidden, Oxm::NoResult},     {"paused", Oxm::Paused, Oxm::NoResult},
            {"idle, aborted", Oxm::Idle, Oxm::Aborted},
        };
        for (const auto &row : rows) {
            OxmTaskItem *task = tasks.add(QString::fromLatin1(row.name));
            task->setStatus(int(row.result), Oxm::StatusResultRole);
            task->setStatus(int(row.status), Oxm::StatusStatusRole);
        }
        const QStringList ranked{"paused",
                                 "hidden",
                                 "waiting",
                                 "working",
                                 "transferring",
                                 "pending",
                                 "idle, information read",
                                 "idle, done",
                                 "idle, aborted",
                                 "idle, failed",
                                 "idle, none"};
        tasks.sortBy(ColumnKey::Status, Qt::AscendingOrder);
        QCOMPARE(tasks.shown(), ranked);
        tasks.sortBy(ColumnKey::Status, Qt::DescendingOrder);
        // No two rows share both status and result, so there are no ties and the descending order
        // must be the exact reverse.
        QStringList reversed = ranked;
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(tasks.shown(), reversed);
    }

    // In each group of children b is added before a. A group that sorts therefore shows a first
    // when ascending, while the children of a title or a joined video keep b first in both
    // directions.
    void onlyTopLevelTasksAndTheChildrenOfDiscRootsSort()
    {
        SortedTasks tasks;
        OxmTaskItem *disc = tasks.add(QStringLiteral("m disc"), nullptr, ItemDefines::DvdImage);
        OxmTaskItem *title = tasks.add(QStringLiteral("Title b"), disc, ItemDefines::Title);
        tasks.add(QStringLiteral("Title a"), disc, ItemDefines::Title);
        tasks.add(QStringLiteral("Chapter b"), title, ItemDefines::Chapter);
        tasks.add(QStringLiteral("Chapter a"), title, ItemDefines::Chapter);
        OxmTaskItem *joined = tasks.add(QStringLiteral("z joined"), nullptr, ItemDefines::JointVideo);
        tasks.add(QStringLiteral("part b"), joined, ItemDefines::VideoComponent);
        tasks.add(QStringLiteral("part a"), joined, ItemDefines::VideoComponent);
        tasks.add(QStringLiteral("a film"));

        tasks.sortBy(ColumnKey::Name, Qt::AscendingOrder);
        QCOMPARE(tasks.shown(), QStringList({"a film", "m disc", "z joined"}));
        QCOMPARE(tasks.shown(disc), QStringList({"Title a", "Title b"}));
        QCOMPARE(tasks.shown(title), QStringList({"Chapter b", "Chapter a"}));
        QCOMPARE(tasks.shown(joined), QStringList({"part b", "part a"}));

        tasks.sortBy(ColumnKey::Name, Qt::DescendingOrder);
        QCOMPARE(tasks.shown(), QStringList({"z joined", "m disc", "a film"}));
        QCOMPARE(tasks.shown(disc), QStringList({"Title b", "Title a"}));
        QCOMPARE(tasks.shown(title), QStringList({"Chapter b", "Chapter a"}));
        QCOMPARE(tasks.shown(joined), QStringList({"part b", "part a"}));
    }

    void theSwitchesHoldTheModelsOrder()
    {
        SortedTasks tasks;
        for (const char *name : {"b", "c", "a"})
            tasks.add(QString::fromLatin1(name));

        // With this switch on, the sort call itself changes nothing: the names stay as they were
        // added.
        tasks.proxy.setSkipSort(true);
        tasks.sortBy(ColumnKey::Name, Qt::AscendingOrder);
        QCOMPARE(tasks.shown(), QStringList({"b", "c", "a"}));
        tasks.proxy.setSkipSort(false);

        // Rows just moved show in the model's order whichever way the header points.
        tasks.proxy.setSortByRow(true);
        tasks.sortBy(ColumnKey::Name, Qt::DescendingOrder);
        QCOMPARE(tasks.shown(), QStringList({"b", "c", "a"}));
        tasks.sortBy(ColumnKey::Name, Qt::AscendingOrder);
        QCOMPARE(tasks.shown(), QStringList({"b", "c", "a"}));
        tasks.proxy.setSortByRow(false);

        // A move lays the rows out afresh: under the switch they keep the model's order below a descending header.
        tasks.sortBy(ColumnKey::Name, Qt::DescendingOrder);
        QCOMPARE(tasks.shown(), QStringList({"c", "b", "a"}));
        tasks.proxy.setSortByRow(true);
        // The model holds b, c, a. The first move puts a under b, the second brings it back to the
        // top level at row 0, which leaves a, b, c. Sorting by the descending header would have
        // shown c, b, a.
        QVERIFY(tasks.tree.model.moveChildRows(QModelIndex(), 2, 1, tasks.tree.model.index(0, 0), 0));
        QVERIFY(tasks.tree.model.moveChildRows(tasks.tree.model.index(0, 0), 0, 1, QModelIndex(), 0));
        QCOMPARE(tasks.shown(), QStringList({"a", "b", "c"}));
        tasks.proxy.setSortByRow(false);

        // Nothing moves under an insertion or an edit: only a sort orders the rows.
        tasks.sortBy(ColumnKey::Name, Qt::AscendingOrder);
        QCOMPARE(tasks.shown(), QStringList({"a", "b", "c"}));
        // The new task sorts before a but is appended, and it stays last because no sort follows.
        tasks.add(QStringLiteral("0 first"));
        // The model's own order is a, b, c by now, so row 0 is the same task in the proxy and in
        // the model, and the change announced next is for the task renamed here. It stays first
        // although z would sort last.
        tasks.tree.model.getItem(tasks.proxy.mapToSource(tasks.proxy.index(0, 0)))->itemData()->setName("z");
        tasks.tree.model.emitDataChanged(tasks.tree.model.index(0, 0));
        QCOMPARE(tasks.shown(), QStringList({"z", "b", "c", "0 first"}));
    }

    // The collation row tells the user's order from plain code order: apple, Zebra, zulu, where
    // comparing character codes would put the capital Z first.
    void valuesCompareByTheirKindAndBlankCellsComeFirst_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("ascending");
        const QVariant blank;
        // Tasks are named after their position in the list: "t0", "t1", ...
        QTest::newRow("texts by collation")
            << QString(ColumnKey::Artist) << QVariantList{"zulu", "Zebra", "apple"} << QStringList{"t2", "t1", "t0"};
        QTest::newRow("numbers with a blank")
            << QString(ColumnKey::FileSize) << QVariantList{300, blank, 100} << QStringList{"t1", "t2", "t0"};
        QTest::newRow("frame rates") << QString(ColumnKey::FrameRate) << QVariantList{"29.97", "25", "59.94"}
                                     << QStringList{"t1", "t0", "t2"};
        // A date and a text that begins with a year compare by that year: blank, 1987, 1999, 2004.
        QTest::newRow("years as dates and texts")
            << QString(ColumnKey::Year) << QVariantList{"2004", QDate(1999, 5, 1), blank, "1987 (remastered)"}
            << QStringList{"t2", "t3", "t1", "t0"};
    }

    void valuesCompareByTheirKindAndBlankCellsComeFirst()
    {
        QFETCH(QString, key);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, ascending);
        SortedTasks tasks;
        for (int row = 0; row < values.size(); ++row) {
            OxmTaskItem *task = tasks.add(QStringLiteral("t%1").arg(row));
            // A blank cell is one whose property was never set, so the invalid value is skipped
            // and not stored.
            if (values.at(row).isValid())
                task->itemData()->setPropValue(key, values.at(row));
        }
        // QLatin1StringView does not own its characters. The byte array needs a name of its own to
        // outlive the view; a temporary would leave it dangling.
        const QByteArray keyBytes = key.toLatin1();
        const QLatin1StringView column(keyBytes);
        tasks.sortBy(column, Qt::AscendingOrder);
        QCOMPARE(tasks.shown(), ascending);
        tasks.sortBy(column, Qt::DescendingOrder);
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(tasks.shown(), descending);
    }

    // Booleans have no order here. Sorting four rows takes several comparisons, so a count of one
    // shows that the log point belongs to the sort and not to each comparison.
    void aColumnOfUnsortableValuesKeepsItsOrderAndLogsOncePerSort()
    {
        SortedTasks tasks;
        const QLatin1StringView flag("mpaa_rating");
        for (const bool value : {true, false, true, false}) {
            OxmTaskItem *task = tasks.add(QStringLiteral("t%1").arg(tasks.tree.model.rowCount()));
            task->itemData()->setPropValue(QString(flag), value);
        }
        // Created after the tasks are added, so that only the sort is counted.
        const LogPoints points(QStringLiteral("oxmtaskitemproxymodel.cpp"));
        tasks.sortBy(flag, Qt::AscendingOrder);
        QCOMPARE(tasks.shown(), QStringList({"t0", "t1", "t2", "t3"}));
        QCOMPARE(points.count(), 1);
    }
};

OXM_TEST_MAIN(TestProxyModel)
#include "tst_proxymodel.moc"
