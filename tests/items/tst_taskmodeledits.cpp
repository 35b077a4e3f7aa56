/*
 * Drives the edits of an OxmTaskItemModel through Qt Test and checks what the tree, the signals,
 * the log and the running processes look like afterwards. Test slots build their own WatchedModel,
 * fill it with add(), make the edit and compare names, pointers and return values, so no state
 * passes from one test to the next. Most then ask consistent() whether the model still agrees with
 * itself. The spies are created after the tree is filled, so their counts start at zero for the
 * edit under test. The last test mixes the same edits at random and predicts the result of its
 * moves with movedOrder().
 */
#include "conversion/oxconsoleprocess.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"

#include "logpoints.h"
#include "support/sandbox.h"
#include "taskmodelfixture.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSortFilterProxyModel>

namespace {

using Items = QList<OxmTaskItem *>;

// The children of the parent at the given rows, in that order.
Items rowsOf(const OxmTaskItem *parent, const QList<int> &rows)
{
    // The rows are looked up one by one without a range check, and a row given twice yields its
    // item twice. The tests use that to build lists that aren't permutations.
    Items items;
    for (int row : rows)
        items.append(parent->child(row));
    return items;
}

Items childrenOf(const OxmTaskItem *parent)
{
    // Returns a snapshot of pointers, so comparing two snapshots shows whether the same objects
    // stand in the same order, which comparing names could not.
    Items items;
    for (int row = 0; row < parent->childCount(); ++row)
        items.append(parent->child(row));
    return items;
}

// The rule of a move, written plainly: the block lands before the destination, or after it when the destination
// stood right below the block.
Items movedOrder(Items order, const Items &moving, OxmTaskItem *destination)
{
    // Must be read before the block is taken out, as indexOf() would give -1 afterwards. It is the
    // row of the first listed item, which need not be the topmost. The block must not be empty,
    // since first() needs an item, and must not contain the destination.
    const int firstRow = int(order.indexOf(moving.first()));
    for (OxmTaskItem *item : moving)
        order.removeOne(item);
    const int destinationRow = int(order.indexOf(destination));
    // Once the block is out, a destination that has slid up to the block's old row stood right
    // below it. Moving 2 and 3 onto 4 in 0 1 2 3 4 5 leaves 0 1 4 5. Both rows are 2, so the block
    // goes to row 3 and gives 0 1 4 2 3 5. Landing before 4 would have changed nothing.
    const int blockRow = destinationRow == firstRow ? destinationRow + 1 : destinationRow;
    // The block keeps the order in which it was listed, not the order it had in the tree: 3 and 1
    // moved onto 4 give 0 2 3 1 4 5.
    for (int i = 0; i < moving.size(); ++i)
        order.insert(blockRow + i, moving.at(i));
    return order;
}

// Gives the task a running engine that does nothing for a while, and makes it working; null when it won't start.
OxConsoleProcess *startWorking(OxmTaskItem *task)
{
    // The process must outlast the checks that follow, because callers still expect it to be
    // Running after the model has rearranged the tree. Thirty seconds of sleep leaves ample room
    // for that.
    auto *engine = new OxConsoleProcess(nullptr, QProcess::SeparateChannels);
    engine->addArgument(QStringLiteral("sleep"));
    engine->addArgument(QStringLiteral("30"));
    task->setTp(engine);
    engine->start();
    // Waits up to five seconds. On failure the task keeps the engine it was given but isn't marked
    // as working, so callers verify the returned pointer before going on.
    if (!engine->waitForStarted(5000))
        return nullptr;
    task->setStatus(int(Oxm::Working), Oxm::StatusStatusRole);
    return engine;
}

} // namespace

// Qt Test runs the private slots as separate tests, in the order declared here. As the Q_OBJECT
// class lives in a source file, its moc output has to be included at the end of that file.
class TestTaskModelEdits : public QObject
{
    Q_OBJECT

private slots:
    void createsItemsOfTheLastKindUsed();
    void removesCheckedRangesAndTellsParents();
    void sweepsInvalidItemsChildrenFirst();
    // Qt Test pairs this slot with the test of the same name without the suffix, and runs that
    // test once for each row added here.
    void movesBlocksNextToTheDestination_data();
    void movesBlocksNextToTheDestination();
    void refusesMovesOfStrangersAndTheProfileFolder();
    void renumbersSegmentsAfterAMove();
    void tidiesAnItemLeftWithoutChildren();
    void letsAnItemTakeOverItsLastOutput();
    void liftsProfilesOutOfALoneFolder();
    void clonesSubtreesIdleWithTheirKinds();
    void arrangesChildrenInOneLayoutChange();
    void survivesASeededSequenceOfEdits();
};

void TestTaskModelEdits::createsItemsOfTheLastKindUsed()
{
    WatchedModel watched;
    // appendItem() writes the new item's row here. Starting from -1 shows that the 0 checked below
    // was really set by the call.
    int row = -1;
    OxmTaskItem *audio = watched.model.appendItem(ItemDefines::Audio, row);
    QCOMPARE(row, 0);
    QCOMPARE(audio->itemType(), ItemDefines::Audio);
    QCOMPARE(audio->model(), &watched.model);

    OxmTaskItem *parent = watched.add(ItemDefines::JointVideo, QStringLiteral("j"));
    for (int i = 0; i < 3; ++i)
        watched.add(ItemDefines::VideoComponent, QString::number(i), parent);
    // Row -1 means append: with three children already there, the new one gets number 3. Row 0
    // below puts an item in front of them instead.
    OxmTaskItem *last = watched.model.insertItem(ItemDefines::VideoComponent, -1, watched.model.indexOf(parent));
    QCOMPARE(last->childNumber(), 3);
    OxmTaskItem *first = watched.model.insertItem(ItemDefines::VideoComponent, 0, watched.model.indexOf(parent));
    QCOMPARE(parent->child(0), first);
    // The top level holds two items, so row 9 lies past its end and the insertion yields null.
    QVERIFY(!watched.model.insertItem(ItemDefines::Video, 9, QModelIndex()));

    // A later insertion, a drop say, makes items of the kind used last.
    QVERIFY(watched.model.insertRows(0, 2));
    // The last item actually made was a VideoComponent, yet Video is expected: the refused
    // insertion at row 9 was the last call to name a kind.
    QCOMPARE(watched.model.rootItem()->child(0)->itemType(), ItemDefines::Video);
    QVERIFY(!watched.model.insertRows(0, 0));
    QVERIFY(!watched.model.insertRows(-1, 1));
    // Rows hang below the first column, as is usual in Qt tree models, so an index in another
    // column is refused as a parent. An empty count and a negative row are refused just above.
    QVERIFY(!watched.model.insertRows(0, 1, watched.model.indexOf(parent, 2)));
    QVERIFY(watched.consistent());
}

void TestTaskModelEdits::removesCheckedRangesAndTellsParents()
{
    WatchedModel watched;
    OxmTaskItem *parent = watched.add(ItemDefines::JointVideo, QStringLiteral("j"));
    watched.add(ItemDefines::VideoComponent, QStringLiteral("p1"), parent);
    watched.add(ItemDefines::VideoComponent, QStringLiteral("p2"), parent);
    watched.add(ItemDefines::Video, QStringLiteral("v"));
    QSignalSpy children(&watched.model, &OxmTaskItemModel::childrenChanged);
    QSignalSpy removing(&watched.model, &QAbstractItemModel::rowsAboutToBeRemoved);

    // Has to exist before the refused calls, as it counts the messages logged from the named
    // source file. Three bad ranges must give three messages.
    const LogPoints log(QStringLiteral("taskmodeledits.cpp"));
    QVERIFY(!watched.model.removeRows(0, 0));
    QVERIFY(!watched.model.removeRows(1, 5));
    QVERIFY(!watched.model.removeRows(-1, 1));
    QCOMPARE(log.count(), 3);
    // The range must be checked before the removal is announced. A rowsAboutToBeRemoved without a
    // matching removal would leave views and proxies out of step.
    QCOMPARE(removing.count(), 0);

    QVERIFY(watched.model.removeRows(0, 1, watched.model.indexOf(parent)));
    QCOMPARE(children.count(), 1);
    QCOMPARE(watched.names(parent), QStringList{QStringLiteral("p2")});
    // Removing a top-level row leaves the count of childrenChanged at 1, because there is no
    // parent item to tell about it.
    QVERIFY(watched.model.removeRows(1, 1));
    QCOMPARE(children.count(), 1);
    QCOMPARE(watched.model.rowCount(), 1);
    QVERIFY(watched.consistent());

    // Given its proxy's index, the model still names the parent by its own index, the only kind the view follows.
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&watched.model);
    QVERIFY(watched.model.removeRows(0, 1, proxy.mapFromSource(watched.model.indexOf(parent))));
    QCOMPARE(children.count(), 2);
    QCOMPARE(children.at(1).at(0).toModelIndex(), watched.model.indexOf(parent));
    watched.model.emitChildrenChanged(proxy.mapFromSource(watched.model.indexOf(parent)));
    QCOMPARE(children.at(2).at(0).toModelIndex(), watched.model.indexOf(parent));
}

void TestTaskModelEdits::sweepsInvalidItemsChildrenFirst()
{
    // B and B2 stand side by side on purpose: removing B moves B2 up into its row, so a sweep that
    // simply stepped on to the next row would miss it. D covers the last row, and A1 and A2 the
    // level below.
    WatchedModel watched;
    OxmTaskItem *a = watched.add(ItemDefines::JointVideo, QStringLiteral("A"));
    watched.add(ItemDefines::UnknownFile, QStringLiteral("A1"), a);
    watched.add(ItemDefines::UnknownFile, QStringLiteral("A2"), a);
    watched.add(ItemDefines::UnknownFile, QStringLiteral("B"));
    watched.add(ItemDefines::UnknownFile, QStringLiteral("B2"));
    watched.add(ItemDefines::Video, QStringLiteral("C"));
    watched.add(ItemDefines::UnknownFile, QStringLiteral("D"));

    watched.model.removeInvalidItems(QModelIndex());
    QCOMPARE(watched.names(watched.model.rootItem()), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    // A loses both children but stays, as a JointVideo isn't swept merely for being empty.
    QCOMPARE(a->childCount(), 0);
    QVERIFY(watched.consistent());
}

void TestTaskModelEdits::movesBlocksNextToTheDestination_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("destination");
    QTest::addColumn<QStringList>("order");
    // The value moveItems() returns on success, which is the row just below the moved block. For 2
    // and 3 landing in rows 3 and 4 it is 5.
    QTest::addColumn<int>("answer");

    QTest::newRow("down onto the next row") << QList<int>{2, 3} << 4 << QString("0 1 4 2 3 5").split(' ') << 5;
    QTest::newRow("up") << QList<int>{3, 4} << 2 << QString("0 1 3 4 2 5").split(' ') << 4;
    QTest::newRow("far down") << QList<int>{2, 3} << 5 << QString("0 1 4 2 3 5").split(' ') << 5;
    QTest::newRow("to the top") << QList<int>{4} << 0 << QString("4 0 1 2 3 5").split(' ') << 1;
    QTest::newRow("listed out of order") << QList<int>{3, 1} << 4 << QString("0 2 3 1 4 5").split(' ') << 4;
}

void TestTaskModelEdits::movesBlocksNextToTheDestination()
{
    QFETCH(QList<int>, rows);
    QFETCH(int, destination);
    QFETCH(QStringList, order);
    QFETCH(int, answer);

    WatchedModel watched;
    OxmTaskItem *root = watched.model.rootItem();
    for (int i = 0; i < 6; ++i)
        watched.add(ItemDefines::Video, QString::number(i));
    // Fetched before the move, while the rows still mean the old order. The pointer stays good
    // afterwards, because a move keeps the item objects.
    OxmTaskItem *expandedOne = root->child(rows.first());
    watched.add(ItemDefines::Video, QStringLiteral("child"), expandedOne);
    QSignalSpy children(&watched.model, &OxmTaskItemModel::childrenChanged);

    const Items moving = rowsOf(root, rows);
    // One flag per moved item, in the order of the block. The row that moves a single item simply
    // has a flag to spare.
    const QList<bool> expanded{true, true};
    QCOMPARE(watched.model.moveItems(moving, expanded, QModelIndex(), watched.model.index(destination, 0)), answer);
    QCOMPARE(watched.names(root), order);
    // Both flags say expanded, but just one moved item has a child, so one signal is expected. It
    // must carry the item's index at its new place, since the old row may now belong to another
    // item.
    QCOMPARE(children.count(), 1);
    QCOMPARE(children.at(0).at(0).toModelIndex(), watched.model.indexOf(expandedOne));
    QVERIFY(watched.consistent());
}

void TestTaskModelEdits::refusesMovesOfStrangersAndTheProfileFolder()
{
    WatchedModel watched;
    OxmTaskItem *clip = watched.add(ItemDefines::Clip, QStringLiteral("clip"));
    OxmTaskItem *folder = watched.add(ItemDefines::ProfileFolder, QStringLiteral("F"), clip);
    OxmTaskItem *s1 = watched.add(ItemDefines::Segment, QStringLiteral("S1"), clip);
    OxmTaskItem *s2 = watched.add(ItemDefines::Segment, QStringLiteral("S2"), clip);
    OxmTaskItem *other = watched.add(ItemDefines::Video, QStringLiteral("other"));
    const QModelIndex clipIndex = watched.model.indexOf(clip);
    const QStringList before = watched.names(clip);

    // In turn: the profile folder itself, an item from another parent, a destination under another
    // parent, an item moved onto itself, and an empty block. All answer -1 and leave the order as
    // it was.
    QCOMPARE(watched.model.moveItems({folder}, {false}, clipIndex, watched.model.indexOf(s2)), -1);
    QCOMPARE(watched.model.moveItems({other}, {false}, clipIndex, watched.model.indexOf(s2)), -1);
    QCOMPARE(watched.model.moveItems({s1}, {false}, clipIndex, watched.model.indexOf(other)), -1);
    QCOMPARE(watched.model.moveItems({s1}, {false}, clipIndex, watched.model.indexOf(s1)), -1);
    QCOMPARE(watched.model.moveItems({}, {}, clipIndex, watched.model.indexOf(s1)), -1);
    QCOMPARE(watched.names(clip), before);

    // Aimed before the folder, the block lands right after it.
    QCOMPARE(watched.model.moveItems({s2}, {false}, clipIndex, watched.model.indexOf(folder)), 2);
    QCOMPARE(clip->child(0), folder);
    QCOMPARE(clip->child(1), s2);
    QVERIFY(watched.consistent());
}

void TestTaskModelEdits::renumbersSegmentsAfterAMove()
{
    WatchedModel watched;
    OxmTaskItem *clip = watched.add(ItemDefines::Clip, QStringLiteral("clip"));
    watched.add(ItemDefines::ProfileFolder, QStringLiteral("F"), clip);
    for (int i = 0; i < 3; ++i) {
        OxmTaskItem *segment = watched.add(ItemDefines::Segment, QStringLiteral("S%1").arg(i), clip);
        // The segments span 0-5, 10-15 and 20-25, so the generated names below show which segment
        // ended up where.
        segment->itemData()->setPropValue(Prop::Start, QString::number(i * 10));
        segment->itemData()->setPropValue(Prop::End, QString::number(i * 10 + 5));
    }
    clip->child(2)->itemData()->setName(QStringLiteral("mine"));
    // Without this mark the name would count as generated, and the renumbering after the move
    // would replace it.
    clip->child(2)->itemData()->setNameEditByUser();

    watched.model.moveItems({clip->child(3)}, {false}, watched.model.indexOf(clip),
                            watched.model.indexOf(clip->child(1)));
    // The number is the child's row plus one, with the folder's row counted too: the segment moved
    // to row 1 becomes Segment2 and the one pushed to row 2 becomes Segment3. The user's name in
    // row 3 is kept.
    QCOMPARE(watched.names(clip), (QStringList{QStringLiteral("F"), QStringLiteral("Segment2(20-25)"),
                                               QStringLiteral("Segment3(0-5)"), QStringLiteral("mine")}));
}

void TestTaskModelEdits::tidiesAnItemLeftWithoutChildren()
{
    WatchedModel watched;
    OxmTaskItem *video = watched.add(ItemDefines::Video, QStringLiteral("v"));
    watched.add(ItemDefines::OutputProfile, QStringLiteral("o"), video);
    video->setTypeMark(OxmTaskItem::HasOutputProfiles);
    OxmTaskItem *joined = watched.add(ItemDefines::JointVideo, QStringLiteral("j"));
    // The same mark on another kind of item, which has no children either, shows that the refresh
    // clears it for the Video but leaves it on the JointVideo.
    joined->setTypeMark(OxmTaskItem::HasOutputProfiles);
    QVERIFY(watched.model.removeRows(0, 1, watched.model.indexOf(video)));
    QSignalSpy children(&watched.model, &OxmTaskItemModel::childrenChanged);

    watched.model.refreshChildrenAfterDelete(watched.model.indexOf(video));
    QVERIFY(!video->typeMark().testFlag(OxmTaskItem::HasOutputProfiles));
    watched.model.refreshChildrenAfterDelete(watched.model.indexOf(joined));
    QVERIFY(joined->typeMark().testFlag(OxmTaskItem::HasOutputProfiles));
    // Both refreshes report childrenChanged, whether or not the mark was cleared.
    QCOMPARE(children.count(), 2);
}

// With a single output left below a video, the refresh folds that output into the video. The child
// goes away, and its process, stage, target path and status pass to the parent.
void TestTaskModelEdits::letsAnItemTakeOverItsLastOutput()
{
    WatchedModel watched;
    OxmTaskItem *video = watched.add(ItemDefines::Video, QStringLiteral("v"));
    video->setTypeMark(OxmTaskItem::HasOutputProfiles);
    OxmTaskItem *output = watched.add(ItemDefines::OutputProfile, QStringLiteral("o"), video);
    output->itemData()->setTargetPath(QStringLiteral("/out/o.mp4"));
    output->setStage(OxmTaskItem::FirstPass);
    OxConsoleProcess *engine = startWorking(output);
    QVERIFY(engine);
    QSignalSpy children(&watched.model, &OxmTaskItemModel::childrenChanged);

    watched.model.refreshChildrenAfterDelete(watched.model.indexOf(video));
    QCOMPARE(video->childCount(), 0);
    // It must be the very same process, not a new one. The output's row is gone by now, so the
    // test no longer touches the output pointer, and the removal must not have stopped the engine.
    QCOMPARE(video->getTp(), engine);
    QCOMPARE(video->stage(), int(OxmTaskItem::FirstPass));
    QCOMPARE(video->itemData()->targetPath(), QStringLiteral("/out/o.mp4"));
    QCOMPARE(video->status(Oxm::StatusStatusRole), QVariant(int(Oxm::Working)));
    QVERIFY(!video->typeMark().testFlag(OxmTaskItem::HasOutputProfiles));
    QCOMPARE(engine->state(), QProcess::Running);
    QCOMPARE(children.count(), 1);
    QVERIFY(watched.consistent());
}

void TestTaskModelEdits::liftsProfilesOutOfALoneFolder()
{
    WatchedModel watched;
    OxmTaskItem *video = watched.add(ItemDefines::Video, QStringLiteral("v"));
    video->setTypeMark(OxmTaskItem::HasOutputProfiles);
    OxmTaskItem *folder = watched.add(ItemDefines::ProfileFolder, QStringLiteral("F"), video);
    OxmTaskItem *done = watched.add(ItemDefines::OutputProfile, QStringLiteral("o1"), folder);
    OxmTaskItem *running = watched.add(ItemDefines::OutputProfile, QStringLiteral("o2"), folder);
    // The result and the running status are kept under separate roles. One output is given a
    // result and the other a running status, so that losing either in the move would show.
    done->setStatus(int(Oxm::Done), Oxm::StatusResultRole);
    OxConsoleProcess *engine = startWorking(running);
    QVERIFY(engine);
    QSignalSpy children(&watched.model, &OxmTaskItemModel::childrenChanged);

    // The outputs themselves move up: the running one carries on, the finished one keeps its result.
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&watched.model);
    // The index comes from the proxy, yet the signal checked below must name the video by the
    // model's own index.
    watched.model.refreshChildrenAfterDelete(proxy.mapFromSource(watched.model.indexOf(video)));
    QVERIFY(childrenOf(video) == (Items{done, running})); // compared, never printed: copies would stand there
    QVERIFY(video->typeMark().testFlag(OxmTaskItem::HasOutputProfiles));
    QCOMPARE(done->status(Oxm::StatusResultRole), QVariant(int(Oxm::Done)));
    QCOMPARE(running->status(Oxm::StatusStatusRole), QVariant(int(Oxm::Working)));
    QCOMPARE(running->getTp(), engine);
    QCOMPARE(engine->state(), QProcess::Running);
    QCOMPARE(children.count(), 1);
    QCOMPARE(children.at(0).at(0).toModelIndex(), watched.model.indexOf(video));
    QVERIFY(watched.consistent());
}

void TestTaskModelEdits::clonesSubtreesIdleWithTheirKinds()
{
    WatchedModel watched;
    OxmTaskItem *source = watched.add(ItemDefines::Clip, QStringLiteral("clip"));
    OxmTaskItem *first = watched.add(ItemDefines::Segment, QStringLiteral("s1"), source);
    // The clip type and the DVD type are set on top of the item type. They are given to items at
    // different depths, to show that the clone carries them down the tree.
    first->setClipType(ItemDefines::Audio);
    OxmTaskItem *second = watched.add(ItemDefines::JointVideo, QStringLiteral("s2"), source);
    OxmTaskItem *grandchild = watched.add(ItemDefines::VideoComponent, QStringLiteral("g"), second);
    grandchild->setDVDType(ItemDefines::Chapter);
    second->setStatus(int(Oxm::Working), Oxm::StatusStatusRole);
    QSignalSpy reset(&watched.model, &QAbstractItemModel::modelReset);

    OxmTaskItem *copy = watched.add(ItemDefines::Clip, QStringLiteral("copy"));
    // Copies what lies below the source to below the given index, and the whole subtree must cost
    // one model reset. A reset invalidates indexes, so the checks after it go through item
    // pointers.
    watched.model.clone(source, watched.model.indexOf(copy), &watched.model);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(watched.names(copy), (QStringList{QStringLiteral("s1"), QStringLiteral("s2")}));
    QCOMPARE(copy->child(0)->itemCipType(), ItemDefines::Audio);
    QCOMPARE(copy->child(1)->child(0)->itemDVDType(), ItemDefines::Chapter);
    QCOMPARE(copy->child(1)->child(0)->itemData()->name(), QStringLiteral("g"));
    // The source of s2 is marked Working, but a copy has no process of its own and must therefore
    // start out idle, with its result set back to InfoRead.
    for (const OxmTaskItem *item : copy->getAllChildren()) {
        QCOMPARE(item->status(Oxm::StatusStatusRole), QVariant(int(Oxm::Idle)));
        QCOMPARE(item->status(Oxm::StatusResultRole), QVariant(int(Oxm::InfoRead)));
    }
    QVERIFY(watched.consistent());
}

void TestTaskModelEdits::arrangesChildrenInOneLayoutChange()
{
    WatchedModel watched;
    OxmTaskItem *root = watched.model.rootItem();
    for (const char *name : {"a", "b", "c"})
        watched.add(ItemDefines::Video, QString::fromLatin1(name));
    OxmTaskItem *joined = watched.add(ItemDefines::JointVideo, QStringLiteral("j"));
    for (const char *name : {"x", "y"})
        watched.add(ItemDefines::VideoComponent, QString::fromLatin1(name), joined);
    // Taken before the rearrangement, to see whether the model updates persistent indexes. Column
    // 2 is chosen to check that the column survives as well as the row.
    const QPersistentModelIndex a(watched.model.index(0, 2));
    const QPersistentModelIndex y(watched.model.indexOf(joined->child(1)));
    QSignalSpy layouts(&watched.model, &QAbstractItemModel::layoutChanged);

    // Not permutations of the children: a missing, repeated or foreign item.
    const LogPoints log(QStringLiteral("taskmodeledits.cpp"));
    const Items abc = childrenOf(root);
    QVERIFY(!watched.model.arrangeChildren({{root, rowsOf(root, {0, 1, 2})}}));
    // This list has the right length of four but names one item twice, so comparing sizes alone
    // wouldn't catch it.
    QVERIFY(!watched.model.arrangeChildren({{root, rowsOf(root, {0, 0, 1, 2})}}));
    QVERIFY(!watched.model.arrangeChildren({{joined, {joined->child(0), root->child(0)}}}));
    QCOMPARE(log.count(), 3);
    QCOMPARE(layouts.count(), 0);
    QCOMPARE(childrenOf(root), abc);

    // Both parents are rearranged in one call, so one layoutChanged is expected. The numbers are
    // the old rows: 3, 2, 0, 1 turns a b c j into j c a b, and the joined item itself moves while
    // its own children are swapped.
    QVERIFY(watched.model.arrangeChildren({{root, rowsOf(root, {3, 2, 0, 1})}, {joined, rowsOf(joined, {1, 0})}}));
    QCOMPARE(layouts.count(), 1);
    QCOMPARE(watched.names(root), (QStringList{"j", "c", "a", "b"}));
    QCOMPARE(watched.names(joined), (QStringList{"y", "x"}));
    // Item a went from row 0 to row 2, and its index must have followed it there.
    QCOMPARE(a.row(), 2);
    QCOMPARE(a.column(), 2);
    QCOMPARE(watched.model.getItem(y), joined->child(0));
    QVERIFY(watched.consistent());
}

// Appends, inserts, moves, clones and removals in a random order that the seed repeats, each checked against the
// model's own view of its tree and against Qt's model tester.
void TestTaskModelEdits::survivesASeededSequenceOfEdits()
{
    WatchedModel watched;
    OxmTaskItemModel &model = watched.model;
    // The fixed seed makes a failure repeatable: the same step number leads to the same tree, as
    // long as the draws below keep their order and ranges.
    QRandomGenerator random(20240611);
    const auto anyItem = [&]() -> OxmTaskItem * {
        const Items all = model.rootItem()->getAllChildren();
        return all.isEmpty() ? nullptr : all.at(random.bounded(int(all.size())));
    };
    const auto anyParent = [&]() -> OxmTaskItem * {
        OxmTaskItem *item = anyItem();
        // Picks an existing item two times in three and otherwise the root, so the tree grows both
        // deep and wide. An empty tree leaves the root.
        return item && random.bounded(3) > 0 ? item : model.rootItem();
    };
    const auto indexOf = [&](OxmTaskItem *item) {
        // Qt names the root by an invalid index.
        return item == model.rootItem() ? QModelIndex() : model.indexOf(item);
    };

    for (int step = 0; step < 400; ++step) {
        const int operation = random.bounded(6);
        OxmTaskItem *parent = anyParent();
        // A childless parent gets an insertion whatever was drawn, so the branches below can count
        // on at least one child.
        if (operation <= 1 || parent->childCount() == 0) {
            // The upper bound is exclusive, so two children give -1, 0, 1 or 2: append, the two
            // existing rows, and the end.
            const int row = random.bounded(-1, parent->childCount() + 1);
            // About one item in eight is of the kind that removeInvalidItems() sweeps, to give
            // that operation some work.
            const ItemDefines::ITEM_TYPE kind = random.bounded(8) == 0 ? ItemDefines::UnknownFile : ItemDefines::Video;
            QVERIFY(model.insertItem(kind, row, indexOf(parent)));
        } else if (operation == 2 && parent->childCount() >= 2) {
            Items children = childrenOf(parent);
            // Taking the destination out first keeps it from being drawn into the block, which
            // moveItems() would refuse. Taking the moved items out likewise rules out duplicates.
            OxmTaskItem *destination = children.takeAt(random.bounded(int(children.size())));
            Items moving;
            for (int i = 0, count = random.bounded(1, int(qMin<qsizetype>(children.size(), 3)) + 1); i < count; ++i)
                moving.append(children.takeAt(random.bounded(int(children.size()))));
            // Worked out before the move, as it starts from the present order.
            const Items expected = movedOrder(childrenOf(parent), moving, destination);
            // The answer is the row below a block of at least one item, so it is 1 or more.
            QVERIFY(model.moveItems(moving, QList<bool>(moving.size(), true), indexOf(parent), indexOf(destination))
                    > 0);
            QCOMPARE(childrenOf(parent), expected);
        } else if (operation == 3 && parent != model.rootItem() && parent->getAllChildren().size() < 40) {
            // The copy goes to the top level, outside the subtree being cloned, so the clone can't
            // run into its own output.
            OxmTaskItem *copy = model.appendItem(parent->itemType(), QModelIndex());
            copy->assign(parent);
            model.clone(parent, model.indexOf(copy), &model);
            QCOMPARE(copy->getAllChildren().size(), parent->getAllChildren().size());
        } else if (operation == 4) {
            const int row = random.bounded(parent->childCount());
            // The count is drawn so that the range stays inside the parent: row 3 of five children
            // allows 1 or 2.
            QVERIFY(model.removeRows(row, random.bounded(1, parent->childCount() - row + 1), indexOf(parent)));
        } else {
            // Also reached by a move with a single child, so it runs more often than its one
            // number in six.
            model.removeInvalidItems(indexOf(parent));
        }
        QVERIFY2(watched.consistent(), qPrintable(QStringLiteral("step %1").arg(step)));
    }
}

OXM_TEST_MAIN(TestTaskModelEdits)
#include "tst_taskmodeledits.moc"
