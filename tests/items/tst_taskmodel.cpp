/*
 * Drives the task item model through the calls a Qt view makes, such as index lookup, flags, data,
 * headers and drops, and checks the answers, the signals and the log records. Each test fills its
 * own WatchedModel, so no test depends on rows left by another. Items are mostly held as pointers
 * and turned into indexes with indexOf(), while column numbers are looked up by key, so many
 * checks do not depend on the column order. Only the icons are shared, loaded once before the
 * first test.
 */
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"

#include "logpoints.h"
#include "support/sandbox.h"
#include "taskmodelfixture.h"

#include <QColor>
#include <QDataStream>
#include <QMimeData>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStringListModel>

namespace {

using Kind = ItemDefines::ITEM_TYPE;

// Packs texts the way the model expects them in a drop: the strings are streamed one after another
// with no count in front, so a reader has to go on until the data ends. Streaming the whole
// QStringList at once would put a count first and change the format.
std::unique_ptr<QMimeData> textList(const QStringList &texts)
{
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    for (const QString &text : texts)
        stream << text;
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("application/vnd.text.list"), encoded);
    return data;
}

} // namespace

// Gives the enum a metatype, through which QTest::addColumn and QFETCH store and read it. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

class TestTaskModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void turnsIndexesIntoItemsThroughProxies();
    void answersOnlyTheFirstColumnsChildren();
    void knowsItsItemsWithoutTouchingThem();
    void editsTheNameOnlyWhereAllowed_data();
    void editsTheNameOnlyWhereAllowed();
    void hidesWhatCannotBeConverted();
    void setsCheckStatesAndNames();
    void describesItsHeader();
    void insertsDroppedTextsAtTheTopLevel_data();
    void insertsDroppedTextsAtTheTopLevel();
    void redrawsOnlyWhenTheViewKindChanges();
    void showsKindIconsAndLargePictures();
    void reportsOnlyCellsThatExist();
};

void TestTaskModel::initTestCase()
{
    // Qt Test runs this before any test, so the icons are there when
    // showsKindIconsAndLargePictures compares them.
    OxmTaskItemModel::loadIcons();
}

void TestTaskModel::turnsIndexesIntoItemsThroughProxies()
{
    WatchedModel watched;
    OxmTaskItem *a = watched.add(ItemDefines::Video, QStringLiteral("a"));
    OxmTaskItem *b = watched.add(ItemDefines::Video, QStringLiteral("b"));
    OxmTaskItem *b1 = watched.add(ItemDefines::Video, QStringLiteral("b1"), b);

    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&watched.model);
    watched.model.setProxyModel(&proxy);
    proxy.sort(0, Qt::DescendingOrder);
    QSortFilterProxyModel outer;
    outer.setSourceModel(&proxy);

    // An invalid index stands for the top level, and the item behind the top level is the root.
    QCOMPARE(watched.model.getItem(QModelIndex()), watched.model.rootItem());
    QCOMPARE(watched.model.getItem(watched.model.index(0, 0)), a);
    // The index lies in column 3 and still leads to the item of its row, so the column plays no
    // part in the lookup.
    QCOMPARE(watched.model.getItem(proxy.mapFromSource(watched.model.indexOf(b1, 3))), b1);
    QCOMPARE(watched.model.sourceIndex(proxy.mapFromSource(watched.model.indexOf(a))), watched.model.indexOf(a));

    // A proxy over the proxy is mapped one level only, which leaves an index of the wrong model.
    const LogPoints log(QStringLiteral("taskmodel.cpp"));
    QCOMPARE(watched.model.getItem(outer.index(0, 0)), watched.model.rootItem());
    QStringListModel foreign({QStringLiteral("x")});
    QCOMPARE(watched.model.getItem(foreign.index(0, 0)), watched.model.rootItem());
    // Two refused lookups leave four records in total, so a single refusal can write more than
    // one.
    QCOMPARE(log.count(), 4);

    // A list keeps the order it was given and leaves out every index that answers the root.
    const QModelIndexList rows{proxy.mapFromSource(watched.model.indexOf(b1)), QModelIndex(), foreign.index(0, 0),
                               watched.model.index(0, 0)};
    // Of the four indexes the invalid and the foreign one drop out. b1 stays ahead of a because it
    // was listed first, although a comes first in the tree.
    QCOMPARE(watched.model.getItems(rows), (QList<OxmTaskItem *>{b1, a}));
}

void TestTaskModel::answersOnlyTheFirstColumnsChildren()
{
    WatchedModel watched;
    OxmTaskItem *parent = watched.add(ItemDefines::JointVideo, QStringLiteral("joined"));
    watched.add(ItemDefines::VideoComponent, QStringLiteral("part"), parent);

    // By Qt's convention children hang under column 0 only. The same item has a child, but asked
    // through column 3 it must show none, or a view could find the child more than once.
    QVERIFY(!watched.model.index(0, 0, watched.model.indexOf(parent, 3)).isValid());
    QCOMPARE(watched.model.rowCount(watched.model.indexOf(parent, 3)), 0);
    QCOMPARE(watched.model.rowCount(watched.model.indexOf(parent)), 1);
    // There is one part, at row 0, so row 1 is already past the end.
    QVERIFY(!watched.model.index(1, 0, watched.model.indexOf(parent)).isValid());
    // Asked from column 2, parent() still answers with the parent's index in column 0.
    QCOMPARE(watched.model.parent(watched.model.indexOf(parent->child(0), 2)), watched.model.indexOf(parent));
    QCOMPARE(parent->child(0)->modelIndex(2, watched.model.indexOf(parent)),
             watched.model.indexOf(parent->child(0), 2));
    // An item builds its index only below its real parent. The part is not a child of the top
    // level, so the result is invalid.
    QVERIFY(!parent->child(0)->modelIndex(2, QModelIndex()).isValid());
}

void TestTaskModel::knowsItsItemsWithoutTouchingThem()
{
    WatchedModel watched;
    OxmTaskItem *a = watched.add(ItemDefines::Video, QStringLiteral("a"));
    OxmTaskItem *b = watched.add(ItemDefines::JointVideo, QStringLiteral("b"));
    OxmTaskItem *b1 = watched.add(ItemDefines::VideoComponent, QStringLiteral("b1"), b);

    QVERIFY(watched.model.contains(a) && watched.model.contains(b1));
    // getItem() hands out the root, but contains() does not count it as one of the model's items.
    QVERIFY(!watched.model.contains(watched.model.rootItem()));
    QVERIFY(!watched.model.contains(nullptr));
    QCOMPARE(watched.model.findMediaItem(b1, watched.model.indexOf(b)), watched.model.indexOf(b1));
    // The search covers only the direct children of the given parent: b1 is found under b but not
    // from the top level, since it does not go down into b.
    QVERIFY(!watched.model.findMediaItem(b1, QModelIndex()).isValid());

    // Pointers to deleted items are only compared, never followed (the sanitizers would see it).
    QVERIFY(watched.model.removeRows(1, 1));
    QVERIFY(!watched.model.contains(b));
    QVERIFY(!watched.model.contains(b1));
    QVERIFY(!watched.model.indexOf(b1).isValid());
    QVERIFY(!watched.model.findMediaItem(b1, QModelIndex()).isValid());

    // A copy made outside the tree has a model but no row.
    OxmTaskItem copy(QString(), nullptr, nullptr);
    copy.assign(a);
    QCOMPARE(copy.model(), &watched.model);
    QVERIFY(!watched.model.contains(&copy));
    QVERIFY(!copy.modelIndex(0).isValid());
    QVERIFY(watched.consistent());
}

// Covers kinds on both sides of the rule: a video and a title may be renamed, while unknown files,
// clip roots, outputs and components may not.
void TestTaskModel::editsTheNameOnlyWhereAllowed_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("editable");
    QTest::newRow("video") << ItemDefines::Video << true;
    QTest::newRow("title") << ItemDefines::Title << true;
    QTest::newRow("unknown file") << ItemDefines::UnknownFile << false;
    QTest::newRow("clip root") << ItemDefines::Clip << false;
    QTest::newRow("output profile") << ItemDefines::OutputProfile << false;
    QTest::newRow("video component") << ItemDefines::VideoComponent << false;
    QTest::newRow("audio component") << ItemDefines::AudioComponent << false;
}

void TestTaskModel::editsTheNameOnlyWhereAllowed()
{
    QFETCH(Kind, kind);
    QFETCH(bool, editable);

    WatchedModel watched;
    OxmTaskItem *item = watched.add(kind, QStringLiteral("a"));
    const QModelIndex name = watched.model.indexOf(item, watched.column(ColumnKey::Name));
    QCOMPARE(watched.model.flags(name).testFlag(Qt::ItemIsEditable), editable);
    QVERIFY(watched.model.flags(name).testFlags(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled));
    // The empty area of a view has no index of its own, so the invalid index must accept drops for
    // a drop there to be possible.
    QCOMPARE(watched.model.flags(QModelIndex()), Qt::ItemIsDropEnabled);

    const Qt::ItemFlags box = watched.model.flags(watched.model.indexOf(item, watched.column(ColumnKey::Checkbox)));
    // With auto tristate the partly checked state follows from the children. User tristate is
    // absent, so a click cannot choose that state.
    QVERIFY(box.testFlags(Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate));
    QVERIFY(!box.testFlag(Qt::ItemIsUserTristate));

    // A working task keeps its name.
    if (editable) {
        // Kinds that are not editable skip this step, as the flag is already off for them. The
        // same index is asked again, which shows that the flags follow the current status.
        item->setStatus(int(Oxm::Working), Oxm::StatusStatusRole);
        QVERIFY(!watched.model.flags(name).testFlag(Qt::ItemIsEditable));
    }
}

void TestTaskModel::hidesWhatCannotBeConverted()
{
    WatchedModel watched;
    OxmTaskItem *video = watched.add(ItemDefines::Video, QStringLiteral("a"));
    OxmTaskItem *unknown = watched.add(ItemDefines::UnknownFile, QStringLiteral("b"));
    const int box = watched.column(ColumnKey::Checkbox);
    const int target = watched.column(ColumnKey::Target);

    QCOMPARE(watched.model.data(watched.model.indexOf(video, box), Qt::CheckStateRole), QVariant(int(Qt::Checked)));
    // No value at all makes a view draw no check box, which differs from drawing an unchecked one.
    QVERIFY(!watched.model.data(watched.model.indexOf(unknown, box), Qt::CheckStateRole).isValid());
    QVERIFY(!watched.model.data(watched.model.indexOf(unknown, target), Qt::DisplayRole).isValid());
    QVERIFY(!watched.model.data(watched.model.indexOf(video, box), Qt::DisplayRole).isValid());

    // The status comes out of the model as a QVariant, and the TaskItemStatus constructor unpacks
    // it.
    const Oxm::TaskItemStatus shown(watched.model.data(watched.model.indexOf(unknown, 0), Oxm::StatusRole));
    QCOMPARE(shown.m_status, int(Oxm::Hidden));
    QCOMPARE(Oxm::TaskItemStatus(watched.model.data(watched.model.indexOf(video, 0), Oxm::StatusRole)).m_status,
             int(Oxm::Idle));

    QCOMPARE(watched.model.data(watched.model.indexOf(video, 0), Qt::ForegroundRole).value<QColor>(),
             QColor(Qt::black));
    // The same black at an opacity of 90 out of 255, so the text looks faded.
    QCOMPARE(watched.model.data(watched.model.indexOf(unknown, 0), Qt::ForegroundRole).value<QColor>(),
             QColor(0, 0, 0, 90));

    // A joined video counts its parts in the chapter column.
    OxmTaskItem *joined = watched.add(ItemDefines::JointVideo, QStringLiteral("j"));
    watched.add(ItemDefines::VideoComponent, QStringLiteral("p1"), joined);
    watched.add(ItemDefines::VideoComponent, QStringLiteral("p2"), joined);
    QCOMPARE(
        watched.model.data(watched.model.indexOf(joined, watched.column(ColumnKey::ChapterCount)), Qt::DisplayRole),
        QVariant(2));
}

void TestTaskModel::setsCheckStatesAndNames()
{
    WatchedModel watched;
    OxmTaskItem *item = watched.add(ItemDefines::Video, QStringLiteral("a"));
    QSignalSpy changed(&watched.model, &QAbstractItemModel::dataChanged);

    const QModelIndex box = watched.model.indexOf(item, watched.column(ColumnKey::Checkbox));
    QVERIFY(watched.model.setData(box, int(Qt::Unchecked), Qt::CheckStateRole));
    QCOMPARE(item->checkState(), int(Qt::Unchecked));
    const QModelIndex name = watched.model.indexOf(item, watched.column(ColumnKey::Name));
    QVERIFY(watched.model.setData(name, QStringLiteral("b"), Qt::EditRole));
    QCOMPARE(item->itemData()->name(), QStringLiteral("b"));
    // The same cell accepted a name just before, so the role alone causes this refusal.
    QVERIFY(!watched.model.setData(name, QStringLiteral("c"), Qt::DisplayRole));
    // No role is given, so Qt's default, the edit role, applies, and the refusal comes from the
    // column.
    QVERIFY(
        !watched.model.setData(watched.model.indexOf(item, watched.column(ColumnKey::Format)), QStringLiteral("x")));
    // Four calls were made and two were accepted. The refused ones must not announce a change.
    QCOMPARE(changed.count(), 2);
}

void TestTaskModel::describesItsHeader()
{
    WatchedModel watched;
    const int name = watched.column(ColumnKey::Name);
    const int effect = watched.column(ColumnKey::Effect);

    QCOMPARE(watched.model.headerData(name, Qt::Horizontal, Qt::DisplayRole).toString(),
             OxTaskColumn::name(QStringLiteral("name")));
    // This column is headed by an icon, so its text is missing altogether rather than empty.
    QVERIFY(!watched.model.headerData(effect, Qt::Horizontal, Qt::DisplayRole).isValid());
    QCOMPARE(watched.model.headerData(effect, Qt::Horizontal, Qt::DecorationRole).typeId(), QMetaType::QIcon);
    QCOMPARE(watched.model.headerData(name, Qt::Horizontal, Qt::TextAlignmentRole), QVariant(129));
    QCOMPARE(watched.model.headerData(name, Qt::Horizontal, Qt::SizeHintRole), QVariant(QSize(150, 22)));
    QCOMPARE(watched.model.headerData(watched.column(ColumnKey::Checkbox), Qt::Horizontal, Qt::SizeHintRole),
             QVariant(QSize(24, 22)));
    QVERIFY(watched.model.headerData(effect, Qt::Horizontal, Qt::SizeHintRole).toSize().width() >= 32);
    // A column without a size hint leaves its width to the view.
    QVERIFY(!watched.model.headerData(watched.column(ColumnKey::Genre), Qt::Horizontal, Qt::SizeHintRole).isValid());
    QCOMPARE(watched.model.headerData(name, Qt::Horizontal, Oxm::DefaultVisibleRole), QVariant(true));
    // Columns count from 0, so columnCount() is the first number past the end.
    QVERIFY(!watched.model.headerData(watched.model.columnCount(), Qt::Horizontal, Qt::DisplayRole).isValid());
    QCOMPARE(watched.model.getTargetDeviceFamily(), QStringLiteral("0"));

    const LogPoints log(QStringLiteral("taskmodel.cpp"));
    // The model describes columns only: a vertical header gets no value, and asking for one leaves
    // a log record.
    QVERIFY(!watched.model.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    QCOMPARE(log.count(), 1);

    // The check-box column takes no header text; setting one up leaves the header as it was.
    QSignalSpy header(&watched.model, &QAbstractItemModel::headerDataChanged);
    watched.model.initColumns(false, {});
    QCOMPARE(header.count(), 0);
    // Header texts cannot be replaced through the usual Qt call, so it has to report failure.
    QVERIFY(!watched.model.setHeaderData(name, Qt::Horizontal, QStringLiteral("x"), Qt::DisplayRole));
}

void TestTaskModel::insertsDroppedTextsAtTheTopLevel_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("onRowFour");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("firstRow");

    // Row -1 tells the model that the drop fell on the parent index itself. The texts then go in
    // at that parent's row, here 4, and not below it as children.
    QTest::newRow("onto a row") << -1 << 0 << true << true << 4;
    QTest::newRow("between rows") << 2 << 0 << false << true << 2;
    // With neither a row nor a parent the texts go behind the six existing items, so the first one
    // lands at row 6.
    QTest::newRow("onto the empty area") << -1 << 0 << false << true << 6;
    // Only column 0 takes drops. The -1 at the end is a filler, since firstRow is not read when
    // the drop is refused.
    QTest::newRow("second column") << -1 << 1 << true << false << -1;
    QTest::newRow("no column") << -1 << -1 << true << false << -1;
}

void TestTaskModel::insertsDroppedTextsAtTheTopLevel()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, onRowFour);
    QFETCH(bool, accepted);
    QFETCH(int, firstRow);

    WatchedModel watched;
    for (int i = 0; i < 6; ++i)
        watched.add(ItemDefines::Video, QString::number(i));
    // The kind of the new items comes from this setting, as the dropped data holds nothing but
    // texts.
    watched.model.setCurrentInsertType(ItemDefines::Audio);
    const QStringList texts{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    const auto mime = textList(texts);
    const QModelIndex parent = onRowFour ? watched.model.index(4, 0) : QModelIndex();

    QCOMPARE(watched.model.dropMimeData(mime.get(), Qt::CopyAction, row, column, parent), accepted);
    // Six items plus three texts make 9 rows. A refused drop must leave the six as they were.
    QCOMPARE(watched.model.rowCount(), accepted ? 9 : 6);
    if (accepted) {
        QCOMPARE(watched.names(watched.model.rootItem()).mid(firstRow, 3), texts);
        QCOMPARE(watched.model.rootItem()->child(firstRow)->itemType(), ItemDefines::Audio);
    }
    // An ignored drop counts as handled even with the columns refused above, so the action has to
    // be looked at before the column.
    QVERIFY(watched.model.dropMimeData(mime.get(), Qt::IgnoreAction, row, column, parent));
    QStringListModel other;
    // For an empty list of indexes QAbstractItemModel::mimeData() returns a null pointer, so this
    // drop arrives without data, and the test has nothing to delete.
    QVERIFY(!watched.model.dropMimeData(other.mimeData({}), Qt::CopyAction, -1, 0, QModelIndex()));
}

void TestTaskModel::redrawsOnlyWhenTheViewKindChanges()
{
    WatchedModel watched;
    watched.add(ItemDefines::Video, QStringLiteral("a"));
    QSignalSpy changed(&watched.model, &QAbstractItemModel::dataChanged);
    // The model starts without large images, so this sets the value it already has and must not
    // cause a redraw.
    watched.model.setLargeImage(false);
    QCOMPARE(changed.count(), 0);
    watched.model.setLargeImage(true);
    QCOMPARE(changed.count(), 1);
    QVERIFY(watched.model.largeImage());
}

void TestTaskModel::showsKindIconsAndLargePictures()
{
    WatchedModel watched;
    OxmTaskItem *video = watched.add(ItemDefines::Video, QStringLiteral("a"));
    const QModelIndex name = watched.model.indexOf(video, watched.column(ColumnKey::Name));
    const QIcon icon = watched.model.data(name, Qt::DecorationRole).value<QIcon>();
    // QIcon has no comparison operator, but copies of one icon share a cache key, so equal keys
    // mean the same icon.
    QCOMPARE(icon.cacheKey(), OxmTaskItemModel::taskIcon(OxmTaskItemModel::VideoIcon).cacheKey());

    QVERIFY(OxmTaskItemModel::getItemStaticLargeImage(ItemDefines::DvdDisc).endsWith(u"large_mitdvddisc.png"));
    // A kind without a large picture of its own gets the one for unknown items, and so does the
    // number 99 below.
    QVERIFY(OxmTaskItemModel::getItemStaticLargeImage(ItemDefines::Segment).endsWith(u"large_unknown.png"));
    QVERIFY(OxmTaskItemModel::getItemStaticLargeImage(ItemDefines::ITEM_TYPE(99)).endsWith(u"large_unknown.png"));

    watched.model.setLargeImage(true);
    const QVariant large = watched.model.data(name, Qt::DecorationRole);
    QCOMPARE(large.typeId(), QMetaType::QIcon);

    // An unknown file has no picture to ask for, and painting it leaves no log record.
    OxmTaskItem *unknown = watched.add(ItemDefines::UnknownFile, QStringLiteral("?"));
    const LogPoints log(QStringLiteral("tasktags.cpp"));
    const QModelIndex unknownName = watched.model.indexOf(unknown, watched.column(ColumnKey::Name));
    QCOMPARE(watched.model.data(unknownName, Qt::DecorationRole).typeId(), QMetaType::QIcon);
    QCOMPARE(log.count(), 0);
    // Called directly, this does leave a record. The 0 above therefore means that painting got its
    // picture without making this call.
    unknown->getFirstImage();
    QCOMPARE(log.count(), 1);
    // The effect column has an icon in its header but none in its cells.
    QVERIFY(!watched.model.data(watched.model.indexOf(video, watched.column(ColumnKey::Effect)), Qt::DecorationRole)
                 .isValid());
}

void TestTaskModel::reportsOnlyCellsThatExist()
{
    WatchedModel watched;
    OxmTaskItem *item = watched.add(ItemDefines::Video, QStringLiteral("a"));
    QSignalSpy changed(&watched.model, &QAbstractItemModel::dataChanged);
    // Three requests that name no cell: an unknown column key, an invalid index, and a known key
    // with an invalid index. The last must not be read as meaning the top level.
    watched.model.updateColumn(QStringLiteral("no such column"), watched.model.indexOf(item));
    watched.model.emitDataChanged(QModelIndex());
    watched.model.updateColumn(QStringLiteral("format"), QModelIndex());
    QCOMPARE(changed.count(), 0);
    watched.model.updateColumn(QStringLiteral("format"), watched.model.indexOf(item));
    QCOMPARE(changed.count(), 1);
    // The first argument of dataChanged is the top left index of the changed area, so its column
    // shows which cell was announced.
    QCOMPARE(changed.at(0).at(0).toModelIndex().column(), watched.column(ColumnKey::Format));

    // Columns follow the column table: asking for more announces nothing.
    QSignalSpy columns(&watched.model, &QAbstractItemModel::columnsInserted);
    watched.model.insertColumns(0, 2);
    QCOMPARE(columns.count(), 0);
    QCOMPARE(watched.model.columnCount(), watched.model.rootItem()->columnCount());
}

OXM_TEST_MAIN(TestTaskModel)
#include "tst_taskmodel.moc"
