/*
 * Checks the column bookkeeping that ColumnManager keeps for each model: which manager a model
 * gets, which columns and groups a ColumnSetup yields, and what later additions change. Most tests
 * use an empty QStringListModel merely to obtain a manager, run initColumns() on it and compare
 * the answers with g_allColumns or with literal key lists. The managers are shared by the whole
 * process and end with their models, so models that live for one slot keep the tests apart. Qt
 * Test runs the slots in the order of their declaration, on which the first one depends.
 */
#include "items/columnmanager.h"
#include "items/oxtaskcolumn.h"

#include "support/sandbox.h"

#include <QStringListModel>

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

// Lets the setup struct travel through a QTest data table, whose columns are stored and fetched by
// meta-type.
Q_DECLARE_METATYPE(ColumnSetup)

namespace {

// The order counts: the lists are compared with columnGroupNames() element by element.
const QStringList Groups{"Simplified", "Detailed", "Video", "Audio", "Music", "CD", "Movie", "All"};
// The group for DVDs stands between "CD" and "Movie", not at the end, and is expected just for
// setups with dvdVideoAllowed.
const QStringList GroupsWithDvd{"Simplified", "Detailed", "Video", "Audio", "Music", "CD", "DVD-Video", "Movie", "All"};

// Walks the column numbers upwards, so the keys come out in column order whatever order made them
// visible. Each number below columnCount() must have a record, since the pointer is used
// unchecked.
QStringList visibleKeys(const ColumnManager &manager)
{
    QStringList keys;
    for (int column = 0; column < manager.columnCount(); ++column) {
        if (manager.columnData(manager.columnKey(column))->visible)
            keys.append(manager.columnKey(column));
    }
    return keys;
}

// Cuts at single spaces. An empty text would give a list with one empty key, not an empty list, so
// the tests write {} where they mean no keys.
QStringList split(const char *keys)
{
    return QString::fromLatin1(keys).split(' ');
}

} // namespace

class TestColumnManager : public QObject
{
    Q_OBJECT

private slots:
    void givesEachModelItsManagerAndTheOldestWithoutOne();
    void dropsTheManagerOfADestroyedModel();
    void setsUpColumnsAndGroups_data();
    void setsUpColumnsAndGroups();
    void answersUnknownKeysAndNumbersNeutrally();
    void listsKeysAsText();
    void setsDefaultVisibleColumnsOnItsOwnCopies();
    void addsColumnsOnce();
    void keepsColumnsWhenSetUpAgain();
    void appendsAndRebuildsGroups();
    void followsTheLastVisibleColumn();
};

// Comes first: the process has no manager yet.
void TestColumnManager::givesEachModelItsManagerAndTheOldestWithoutOne()
{
    // Without a model there is nothing to make a manager for, so null is answered instead of a new
    // manager.
    QCOMPARE(ColumnManager::instance(nullptr), nullptr);

    QStringListModel first;
    QStringListModel second;
    ColumnManager *firstManager = ColumnManager::instance(&first);
    QVERIFY(firstManager);
    ColumnManager *secondManager = ColumnManager::instance(&second);
    QVERIFY(secondManager && secondManager != firstManager);

    QCOMPARE(ColumnManager::instance(&first), firstManager);
    QCOMPARE(ColumnManager::instance(&second), secondManager);
    // A null model falls back on the oldest manager still alive: the first one, although the
    // second was asked for last.
    QCOMPARE(ColumnManager::instance(nullptr), firstManager);
}

void TestColumnManager::dropsTheManagerOfADestroyedModel()
{
    // Held on the heap so that it can be destroyed in mid-test while the second model lives on.
    auto first = std::make_unique<QStringListModel>();
    QStringListModel second;
    ColumnManager::instance(first.get())->initColumns(ColumnSetup(), true, {});
    ColumnManager *secondManager = ColumnManager::instance(&second);
    first.reset();
    // The second manager moves up to be the oldest. This also needs the managers of the previous
    // slot to be gone, or one of them would be answered here.
    QCOMPARE(ColumnManager::instance(nullptr), secondManager);

    // A model made where a destroyed one lay starts afresh.
    alignas(QStringListModel) std::byte storage[sizeof(QStringListModel)];
    // Placement new gives two models the same address one after the other, which two heap
    // allocations would not promise. A manager still filed under that address would betray itself
    // by its old columns.
    auto *model = new (storage) QStringListModel;
    ColumnManager::instance(model)->initColumns(ColumnSetup(), true, {});
    QCOMPARE(ColumnManager::instance(model)->columnCount(), OxTaskColumn::allColumnCount());
    // Nothing destroys an object in raw storage by itself; the explicit call ends the first model
    // before the second is built over it.
    model->~QStringListModel();
    model = new (storage) QStringListModel;
    QCOMPARE(ColumnManager::instance(model)->columnCount(), 0);
    QVERIFY(ColumnManager::instance(model)->columnGroupNames().isEmpty());
    model->~QStringListModel();
}

// Each row gives a setup, the visible keys in column order, the group names, and the keys of
// "Simplified" in the group's own order. The two orders differ: columns start with name, the group
// with _checkbox.
void TestColumnManager::setsUpColumnsAndGroups_data()
{
    QTest::addColumn<ColumnSetup>("setup");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("simplified");

    const QStringList visible = split("name _checkbox effect duration chapter_count target outsize status");
    const QStringList visibleWithoutEffect = split("name _checkbox duration chapter_count target outsize status");
    const QStringList visibleWithoutChapters = split("name _checkbox effect duration target outsize status");

    // chapter_count is visible by default yet absent from "Simplified"; in these rows only
    // dvdRipper brings it into the group.
    QTest::newRow("video converter") << ColumnSetup() << visible << Groups
                                     << split("_checkbox name effect duration target outsize status");
    QTest::newRow("without effects") << ColumnSetup{.supportEffect = false} << visibleWithoutEffect << Groups
                                     << split("_checkbox name duration target outsize status");
    QTest::newRow("DVD ripper") << ColumnSetup{.dvdRipper = true, .dvdVideoAllowed = true} << visible << GroupsWithDvd
                                << split("_checkbox name chapter_count effect duration target outsize status");
    QTest::newRow("DVD ripper without effects")
        << ColumnSetup{.supportEffect = false, .dvdRipper = true, .dvdVideoAllowed = true} << visibleWithoutEffect
        << GroupsWithDvd << split("_checkbox name chapter_count duration target outsize status");
    // Without chapters the column stays in the model and is merely not visible, whereas
    // supportEffect = false leaves the effect column out altogether.
    QTest::newRow("DVDs without titles") << ColumnSetup{.chaptersAllowed = false, .dvdVideoAllowed = true}
                                         << visibleWithoutChapters << GroupsWithDvd
                                         << split("_checkbox name effect duration target outsize status");
}

// The columns are the table's, numbered in its order without a gap, and every group names only columns the model has.
void TestColumnManager::setsUpColumnsAndGroups()
{
    QFETCH(ColumnSetup, setup);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, simplified);

    QStringListModel model;
    ColumnManager *manager = ColumnManager::instance(&model);
    manager->initColumns(setup, true, {});

    QStringList tableKeys;
    // Builds the expected keys from the shared table. Effect is the one key a setup may drop; each
    // column behind it then moves up by one.
    for (const OxTaskColumn &row : g_allColumns) {
        if (setup.supportEffect || ColumnKey::Effect != QLatin1StringView(row.key))
            tableKeys.append(QLatin1StringView(row.key));
    }
    QCOMPARE(manager->columnCount(), tableKeys.size());
    for (int column = 0; column < manager->columnCount(); ++column) {
        const QString key = manager->columnKey(column);
        // Number, key and record have to agree in both directions. An index copied unchanged from
        // the table would be one too high behind a dropped effect column.
        QCOMPARE(key, tableKeys.at(column));
        QCOMPARE(manager->keyColumn(key), column);
        QCOMPARE(manager->columnData(key)->index, column);
    }

    QCOMPARE(visibleKeys(*manager), visible);
    QCOMPARE(manager->columnGroupNames(), groups);
    QCOMPARE(manager->columnGroupKeys("Simplified"), simplified);
    for (const QString &group : groups) {
        const QStringList keys = manager->columnGroupKeys(group);
        // A group without keys would pass the loop below unchecked, so a minimum size is asked for
        // first.
        QVERIFY2(keys.size() > 2, qPrintable(group));
        for (const QString &key : keys)
            QVERIFY2(manager->hasKey(key), qPrintable(group + ": " + key));
    }
}

void TestColumnManager::answersUnknownKeysAndNumbersNeutrally()
{
    QStringListModel model;
    ColumnManager *manager = ColumnManager::instance(&model);
    // A manager exists as soon as it is asked for, but stays empty until initColumns().
    QCOMPARE(manager->columnCount(), 0);
    QVERIFY(manager->columnGroupNames().isEmpty());
    QVERIFY(manager->columnKey(0).isEmpty());

    manager->initColumns(ColumnSetup(), true, {});
    QCOMPARE(manager->keyColumn("no_such_column"), -1);
    // Keys are compared with case: "name" is a column, "Name" is not.
    QCOMPARE(manager->keyColumn("Name"), -1);
    // The nearest numbers outside the valid range on both sides, and the largest int.
    for (const int column : {-1, manager->columnCount(), std::numeric_limits<int>::max()}) {
        QVERIFY(manager->columnKey(column).isEmpty());
        QVERIFY(!manager->isLastColumn(column));
    }
    QCOMPARE(manager->columnData("no_such_column"), nullptr);
    QVERIFY(!manager->hasKey("no_such_column"));
    QVERIFY(manager->columnGroupKeys("no_such_group").isEmpty());
    // The lookups above must not have added a record, as operator[] of a map would for an unknown
    // key.
    QCOMPARE(manager->columnCount(), OxTaskColumn::allColumnCount());
}

void TestColumnManager::listsKeysAsText()
{
    QStringListModel model;
    ColumnManager *manager = ColumnManager::instance(&model);
    manager->initColumns(ColumnSetup(), false, {});
    const QStringList keys = manager->columns();
    QCOMPARE(keys.size(), manager->columnCount());
    // columns() sorts by key, unlike columnKey(), which follows the table. The underscore sorts
    // before the lower-case letters, so _checkbox leads.
    QCOMPARE(keys.mid(0, 3), split("_checkbox actors album"));
    QVERIFY(std::is_sorted(keys.begin(), keys.end()));
}

void TestColumnManager::setsDefaultVisibleColumnsOnItsOwnCopies()
{
    QStringListModel model;
    QStringListModel other;
    ColumnManager *manager = ColumnManager::instance(&model);
    ColumnManager *otherManager = ColumnManager::instance(&other);
    manager->initColumns(ColumnSetup(), false, {});
    otherManager->initColumns(ColumnSetup{.chaptersAllowed = false}, false, {});

    // The keys are given out of order and with an unknown one: the unknown key is passed over, and
    // the columns keep their numbers, so name still comes before status.
    manager->setDefaultVisibleColumns({"status", "no_such_column", "name", "url"});
    QCOMPARE(visibleKeys(*manager), split("name url status"));
    QCOMPARE(visibleKeys(*otherManager), split("name _checkbox effect duration target outsize status"));
    // The table is shared by all managers, so its url row must still be invisible; a manager that
    // changed the table instead of its copy would show here.
    for (const OxTaskColumn &row : g_allColumns)
        QVERIFY(!row.visible || QLatin1StringView(row.key) != ColumnKey::Url);

    // An empty list hides every column; it does not bring back the defaults.
    manager->setDefaultVisibleColumns({});
    QVERIFY(visibleKeys(*manager).isEmpty());
}

void TestColumnManager::addsColumnsOnce()
{
    QStringListModel model;
    ColumnManager *manager = ColumnManager::instance(&model);
    manager->initColumns(ColumnSetup(), false, {});
    const int count = manager->columnCount();

    // The host's record may go away once it is registered.
    auto key = std::make_unique<QByteArray>("rating_stars");
    auto title = std::make_unique<QByteArray>("Stars");
    // The index of 7 is not taken over: the copy gets the next free number, which is the old
    // column count.
    const OxTaskColumn record{7, key->constData(), "", title->constData(), false, true, Qt::AlignCenter};
    QVERIFY(manager->addColumn(&record));
    key.reset();
    title.reset();

    QCOMPARE(manager->columnCount(), count + 1);
    QCOMPARE(manager->keyColumn("rating_stars"), count);
    QCOMPARE(manager->columnKey(count), "rating_stars");
    // The original texts are freed by now, so the title compared below has to come from the
    // manager's own copy.
    const OxTaskColumn *copy = manager->columnData("rating_stars");
    QCOMPARE(copy->index, count);
    QCOMPARE(QLatin1StringView(copy->title), "Stars");
    QVERIFY(copy->visible);
    QCOMPARE(copy->alignment, int(Qt::AlignCenter));
    // A newly added column takes over as the last one.
    QVERIFY(manager->isLastColumn(count));

    // A key that is already present is refused, whether the host or the table brought it, and so
    // are a record without a key and a null pointer. The first record wins: the title stays
    // "Stars".
    const OxTaskColumn again{-1, "rating_stars", "", "Other", false, false, Qt::AlignLeft};
    QVERIFY(!manager->addColumn(&again));
    QVERIFY(!manager->addColumn(&g_allColumns.front()));
    const OxTaskColumn keyless{};
    QVERIFY(!manager->addColumn(&keyless));
    QVERIFY(!manager->addColumn(nullptr));
    QCOMPARE(manager->columnCount(), count + 1);
    QCOMPARE(QLatin1StringView(manager->columnData("rating_stars")->title), "Stars");
    QCOMPARE(manager->keyColumn("name"), 0);
}

// A model that is set up again, as a replaced model may be, keeps its columns and their numbers; the host's keys
// change nothing.
void TestColumnManager::keepsColumnsWhenSetUpAgain()
{
    QStringListModel model;
    ColumnManager *manager = ColumnManager::instance(&model);
    manager->initColumns(ColumnSetup(), true, {});
    const OxTaskColumn extra{-1, "rating_stars", "", "Stars", false, false, Qt::AlignCenter};
    manager->addColumn(&extra);
    const int count = manager->columnCount();

    manager->initColumns(ColumnSetup(), true, {"name", "no_such_column"});
    QCOMPARE(manager->columnCount(), count);
    for (int column = 0; column < count; ++column)
        QCOMPARE(manager->keyColumn(manager->columnKey(column)), column);
    // The host's column keeps its place at the end, because the second set-up neither appends the
    // table again nor renumbers.
    QCOMPARE(manager->keyColumn("rating_stars"), count - 1);
    // Groups are rebuilt, not added to: eight names again, not sixteen.
    QCOMPARE(manager->columnGroupNames(), Groups);
}

void TestColumnManager::appendsAndRebuildsGroups()
{
    QStringListModel model;
    ColumnManager *manager = ColumnManager::instance(&model);
    manager->initColumns(ColumnSetup(), true, {});

    // The unknown key is accepted here without complaint.
    manager->appendColumnGroup("Mine", split("name no_such_column"));
    manager->appendColumnGroup("Mine", split("status"));
    QCOMPARE(manager->columnGroupNames(), Groups + QStringList({"Mine", "Mine"}));
    // The name is now listed twice, but the keys belong to the later call, which replaced those of
    // the first.
    QCOMPARE(manager->columnGroupKeys("Mine"), split("status"));

    // Rebuilding discards appended groups, so a host has to append its own again afterwards.
    manager->initColumnGroups(ColumnSetup());
    QCOMPARE(manager->columnGroupNames(), Groups);
}

void TestColumnManager::followsTheLastVisibleColumn()
{
    QStringListModel model;
    ColumnManager *manager = ColumnManager::instance(&model);
    manager->initColumns(ColumnSetup(), false, {});
    const int leftTime = manager->keyColumn("left_time");
    const int status = manager->keyColumn("status");
    // After the set-up the last column is left_time, although it is not among the default visible
    // ones; the manager does not work out the last visible column by itself.
    for (int column = 0; column < manager->columnCount(); ++column)
        QCOMPARE(manager->isLastColumn(column), column == leftTime);

    // Takes a column number, despite its name.
    manager->setLastColumnKey(status);
    QVERIFY(manager->isLastColumn(status));
    QVERIFY(!manager->isLastColumn(leftTime));

    // A view without visible columns has no last one.
    manager->setLastColumnKey(-1);
    // The loop includes -1 on purpose: a bare comparison with the stored -1 would call that number
    // the last column.
    for (int column = -1; column <= manager->columnCount(); ++column)
        QVERIFY(!manager->isLastColumn(column));
}

OXM_TEST_MAIN(TestColumnManager)
#include "tst_columnmanager.moc"
