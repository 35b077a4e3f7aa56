/*
 * Checks that the flat combo model keeps one fixed shape, ten rows by one column, whatever source
 * lies under it, and that indexes pass through it unchanged in both directions. The tests come in
 * pairs: a _data function lists cases with a Source kind, and its partner builds a FlatModel of
 * that kind and compares the answers. The mapping test also counts the points logged under the
 * model's own file name, because an unsuitable source shows up there and not in the returned
 * index.
 */
#include "handler/oxmcomboproxymodel.h"
#include "items/logpoints.h"
#include "items/oxmtaskitemmodel.h"
#include "support/sandbox.h"

#include <QStandardItemModel>

#include <memory>

namespace {

enum class Source { None, TaskModel, OtherModel };

const QString LogFile = QStringLiteral("oxmcomboproxymodel.cpp");

// The flat model over a source of the given kind, which lives as long as the model.
struct FlatModel
{
    explicit FlatModel(Source source)
    {
        if (source == Source::TaskModel)
            sourceModel = std::make_unique<OxmTaskItemModel>();
        else if (source == Source::OtherModel)
            sourceModel = std::make_unique<QStandardItemModel>(3, 2);
        // For Source::None the setter is not called at all, so the tests see the model as its
        // constructor left it.
        if (sourceModel)
            model.setSourceModel(sourceModel.get());
    }

    // Declared before the model and therefore destroyed after it; swapping the two members would
    // let the source die while the model still refers to it.
    std::unique_ptr<QAbstractItemModel> sourceModel;
    OxmComboModel model;
};

} // namespace

// Has to stand outside the unnamed namespace, since the macro specialises a Qt template at global
// scope. The enum needs it to travel through the QVariant-based test tables.
Q_DECLARE_METATYPE(Source)

class TestComboProxyModel : public QObject
{
    Q_OBJECT

private slots:
    void shape_data();
    void shape();
    void values_data();
    void values();
    void mapsIndexesUnchanged_data();
    void mapsIndexesUnchanged();
};

void TestComboProxyModel::shape_data()
{
    QTest::addColumn<Source>("source");
    QTest::newRow("no source") << Source::None;
    QTest::newRow("task model") << Source::TaskModel;
    QTest::newRow("other model") << Source::OtherModel;
}

void TestComboProxyModel::shape()
{
    QFETCH(Source, source);
    FlatModel flat(source);
    // The counts are asked for the root and for a row alike: the model ignores the parent and
    // answers 10 and 1 both times.
    const QModelIndex someRow = flat.model.index(4, 0);
    for (const QModelIndex &parent : {QModelIndex(), someRow}) {
        QCOMPARE(flat.model.rowCount(parent), 10);
        QCOMPARE(flat.model.columnCount(parent), 1);
    }
    QVERIFY(!flat.model.parent(someRow).isValid());
    // Nothing fills the list: every row, also one outside it, carries no item.
    for (int row : {-1, 0, 9, 10})
        QCOMPARE(flat.model.index(row, 0).internalPointer(), nullptr);
}

void TestComboProxyModel::values_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    // This text is expected in all cases but one: the display role of a row over a source gives an
    // empty QVariant.
    const QVariant placeholder(QStringLiteral("qt"));
    QTest::newRow("shown text of an empty row") << Source::TaskModel << 0 << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("shown text of the last row") << Source::TaskModel << 9 << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("tool tip") << Source::TaskModel << 3 << int(Qt::ToolTipRole) << placeholder;
    QTest::newRow("decoration") << Source::TaskModel << 3 << int(Qt::DecorationRole) << placeholder;
    QTest::newRow("shown text, no source") << Source::None << 0 << int(Qt::DisplayRole) << placeholder;
    QTest::newRow("invalid index") << Source::TaskModel << -1 << int(Qt::DisplayRole) << placeholder;
    QTest::newRow("invalid index, no source") << Source::None << -1 << int(Qt::ToolTipRole) << placeholder;
}

void TestComboProxyModel::values()
{
    QFETCH(Source, source);
    QFETCH(int, row);
    QFETCH(int, role);
    FlatModel flat(source);
    // A row of -1 stands for a default-built index, so the invalid case does not depend on how
    // index() treats a negative row.
    const QModelIndex index = row < 0 ? QModelIndex() : flat.model.index(row, 0);
    QTEST(flat.model.data(index, role), "value");
}

void TestComboProxyModel::mapsIndexesUnchanged_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<int>("logPoints");
    QTest::newRow("task model") << Source::TaskModel << 0;
    QTest::newRow("other model") << Source::OtherModel << 1;
    QTest::newRow("no source") << Source::None << 1;
}

void TestComboProxyModel::mapsIndexesUnchanged()
{
    QFETCH(Source, source);
    FlatModel flat(source);
    const QModelIndex proxyIndex = flat.model.index(2, 0);
    QCOMPARE(flat.model.mapToSource(proxyIndex), proxyIndex);

    // The index handed back still belongs to the source.
    if (source == Source::OtherModel) {
        // Row 1, column 1 exists in the 3 by 2 source but not in the one-column flat model, so an
        // index rebuilt by the flat model could not pass for it.
        const QModelIndex sourceIndex = flat.sourceModel->index(1, 1);
        const QModelIndex mapped = flat.model.mapFromSource(sourceIndex);
        QCOMPARE(mapped, sourceIndex);
        QCOMPARE(mapped.model(), flat.sourceModel.get());
    }

    // Counting begins here, after the calls above, so the expected 0 or 1 belongs to this single
    // round trip.
    const LogPoints points(LogFile);
    QCOMPARE(flat.model.mapFromSource(flat.model.mapToSource(proxyIndex)), proxyIndex);
    QTEST(points.count(), "logPoints");
}

OXM_TEST_MAIN(TestComboProxyModel)
#include "tst_comboproxymodel.moc"
