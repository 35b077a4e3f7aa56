/*
 * Checks how a task item keeps its children, rows, columns and editable cells, and how it ends a
 * running engine. Tests of the bare node use loose items without a model, held by a unique_ptr at
 * the root, while tests of columns, targets and relayed signals go through a watched model. An
 * inserted child belongs to its parent, and one taken out belongs to the caller again, so the
 * tests release or delete pointers at exactly those points. Refused calls are expected to return
 * false and to leave one log entry each.
 */
#include "conversion/oxconsoleprocess.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"

#include "logpoints.h"
#include "support/sandbox.h"
#include "taskmodelfixture.h"

#include <QPointer>
#include <QSignalSpy>

#include <signal.h>

#include <memory>

namespace {

using Kind = ItemDefines::ITEM_TYPE;

// A tree of items without a model: the node's own rules, nothing announced.
std::unique_ptr<OxmTaskItem> looseItem(Kind kind = ItemDefines::Video)
{
    return std::unique_ptr<OxmTaskItem>(OxmTaskItemAssist::createTaskItem(kind, nullptr, nullptr));
}

// Appends at childCount(), the one position past the last child that insertChild accepts. The
// returned pointer is only for looking: the parent owns the item, so it must not be deleted while
// it is in the tree.
OxmTaskItem *appendLoose(OxmTaskItem *parent, Kind kind)
{
    OxmTaskItem *item = OxmTaskItemAssist::createTaskItem(kind, nullptr, parent);
    parent->insertChild(parent->childCount(), item);
    return item;
}

} // namespace

class TestTaskTree : public QObject
{
    Q_OBJECT

private slots:
    void startsEmptyAndCopiesTheModelsTargetOnce();
    void refusesPlacesOutsideItsChildren_data();
    void refusesPlacesOutsideItsChildren();
    void createsChildrenOfAKindInPlace();
    void walksItsTreeDepthFirst();
    void findsRelativesAndTheDataRoot();
    void editsOnlyTheNameStatusAndTimeCells();
    void keepsColumnValuesWithinBounds();
    void knowsItsRowAfterEveryChange();
    void killsItsEngineSilentlyWhenDestroyed();
};

void TestTaskTree::startsEmptyAndCopiesTheModelsTargetOnce()
{
    const auto loose = looseItem();
    QCOMPARE(loose->checkState(), int(Qt::Checked));
    // The item was created as a Video, yet these three further types stay UnknownFile until
    // something sets them.
    QCOMPARE(loose->itemCipType(), ItemDefines::UnknownFile);
    QCOMPARE(loose->itemProfileType(), ItemDefines::UnknownFile);
    QCOMPARE(loose->itemDVDType(), ItemDefines::UnknownFile);
    QCOMPARE(loose->typeMark(), OxmTaskItem::ItemTypeMarks());
    QCOMPARE(loose->stage(), int(OxmTaskItem::NoRun));
    QCOMPARE(loose->getTp(), nullptr);
    QVERIFY(loose->targetUrl().isEmpty());
    QCOMPARE(loose->getTargetDeviceFamily(), QStringLiteral("0"));
    QCOMPARE(loose->columnCount(), 0);
    QVERIFY(!loose->data(0).isValid());
    QVERIFY(!loose->modelIndex(0).isValid());
    // Without a parent the row is 0. A child that was taken out but still points to its parent
    // reports -1 instead, as the tree walk test shows.
    QCOMPARE(loose->childNumber(), 0);

    WatchedModel watched;
    watched.model.setTargetUrl(QStringLiteral("/out"));
    watched.model.setTargetDeviceName(QStringLiteral("player"));
    watched.model.setTargetDeviceFamily(7);
    OxmTaskItem *item = watched.add(ItemDefines::Video, QStringLiteral("a"));
    // Changed only after the item was added, so the item must still answer with /out, the value it
    // copied on creation.
    watched.model.setTargetUrl(QStringLiteral("/elsewhere"));
    QCOMPARE(item->targetUrl(), QStringLiteral("/out"));
    QCOMPARE(item->targetDeviceName(), QStringLiteral("player"));
    QCOMPARE(item->getTargetDeviceFamily(), QStringLiteral("7"));
    QCOMPARE(item->columnCount(), watched.model.columnCount());
    // The root stands for no row in the model, so it has no valid index even though a model
    // exists.
    QVERIFY(!watched.model.rootItem()->modelIndex(0).isValid());

    // The item's signals reach the model's.
    QSignalSpy expand(&watched.model, &OxmTaskItemModel::expandTheIndex);
    emit item->chapterShown(item->modelIndex(0));
    QCOMPARE(expand.count(), 1);
}

void TestTaskTree::refusesPlacesOutsideItsChildren_data()
{
    // Each row starts from a parent with two children. The children column holds the number
    // expected afterwards, and the count column is ignored by the insert and null operations.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("children");

    QTest::newRow("insert at the end appends") << "insert" << 2 << 1 << true << 3;
    QTest::newRow("insert past the end") << "insert" << 3 << 1 << false << 2;
    QTest::newRow("insert before the start") << "insert" << -1 << 1 << false << 2;
    QTest::newRow("insert nothing") << "null" << 0 << 1 << false << 2;
    // A count of zero is accepted as a change that does nothing, so it must not be logged as a
    // refusal.
    QTest::newRow("create none") << "create" << 0 << 0 << true << 2;
    QTest::newRow("create past the end") << "create" << 3 << 1 << false << 2;
    // Only one child lies at or after position 1. The request is refused as a whole instead of
    // being cut down, so both children remain.
    QTest::newRow("remove more than there are") << "remove" << 1 << 5 << false << 2;
    QTest::newRow("remove none") << "remove" << 0 << 0 << true << 2;
    QTest::newRow("remove the last") << "remove" << 1 << 1 << true << 1;
}

void TestTaskTree::refusesPlacesOutsideItsChildren()
{
    QFETCH(QString, operation);
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(bool, accepted);
    QFETCH(int, children);

    const auto parent = looseItem();
    appendLoose(parent.get(), ItemDefines::Video);
    appendLoose(parent.get(), ItemDefines::Audio);
    const LogPoints log(QStringLiteral("tasktree.cpp"));

    bool answer = false;
    if (operation == u"insert") {
        auto item = looseItem();
        answer = parent->insertChild(position, item.get());
        // Once accepted, the item belongs to the parent and must be released or it would be
        // deleted twice. After a refusal the unique_ptr still owns it and frees it.
        if (answer)
            item.release();
    } else if (operation == u"null") {
        answer = parent->insertChild(position, nullptr);
    } else if (operation == u"create") {
        answer = parent->insertChildren(position, count, 0, ItemDefines::Video);
    } else {
        answer = parent->removeChildren(position, count);
    }
    QCOMPARE(answer, accepted);
    QCOMPARE(parent->childCount(), children);
    // An accepted operation logs nothing and a refused one logs exactly once, so a silent refusal
    // fails here too.
    QCOMPARE(log.count(), accepted ? 0 : 1);
    QCOMPARE(parent->child(-1), nullptr);
    QCOMPARE(parent->child(parent->childCount()), nullptr);
}

void TestTaskTree::createsChildrenOfAKindInPlace()
{
    const auto parent = looseItem();
    OxmTaskItem *first = appendLoose(parent.get(), ItemDefines::Audio);
    OxmTaskItem *last = appendLoose(parent.get(), ItemDefines::Audio);
    // Three new items go in at row 1, so the first child stays at row 0 and the last moves from
    // row 1 to row 4.
    QVERIFY(parent->insertChildren(1, 3, 0, ItemDefines::Video));
    QCOMPARE(parent->childCount(), 5);
    QCOMPARE(parent->child(0), first);
    QCOMPARE(parent->child(4), last);
    for (int row = 1; row <= 3; ++row) {
        QCOMPARE(parent->child(row)->itemType(), ItemDefines::Video);
        QCOMPARE(parent->child(row)->parent(), parent.get());
        QCOMPARE(parent->child(row)->childNumber(), row);
    }
}

void TestTaskTree::walksItsTreeDepthFirst()
{
    const auto root = looseItem();
    OxmTaskItem *a = appendLoose(root.get(), ItemDefines::JointVideo);
    OxmTaskItem *a1 = appendLoose(a, ItemDefines::VideoComponent);
    OxmTaskItem *a2 = appendLoose(a, ItemDefines::VideoComponent);
    OxmTaskItem *b = appendLoose(root.get(), ItemDefines::Video);

    QCOMPARE(root->getAllChildren(), (QList<OxmTaskItem *>{a, a1, a2, b}));
    QVERIFY(b->getAllChildren().isEmpty());

    QList<OxmTaskItem *> visited;
    // Returning false from the visitor ends the whole walk, not just the current branch: a and a1
    // are visited, a2 and b are not, and the call itself returns false.
    const bool completed = root->forEachDescendant([&](OxmTaskItem *item) {
        visited.append(item);
        return item != a1;
    });
    QVERIFY(!completed);
    QCOMPARE(visited, (QList<OxmTaskItem *>{a, a1}));
    // The two parts under a are reached before b, but VideoComponent is a different kind from
    // Video, so the search goes on to b.
    QCOMPARE(root->findDescendant([](const OxmTaskItem *item) { return item->itemType() == ItemDefines::Video; }), b);
    QCOMPARE(root->findDescendant([](const OxmTaskItem *) { return false; }), nullptr);
    QCOMPARE(root->firstChild(ItemDefines::Video), b);
    QCOMPARE(root->firstChild(ItemDefines::Audio), nullptr);

    // A child taken out keeps its parent pointer and is the caller's.
    QVERIFY(a->takeAt(a1));
    QVERIFY(!a->takeAt(a1));
    QCOMPARE(a1->parent(), a);
    // The parent pointer is still set, but the parent no longer lists the item, which gives -1.
    QCOMPARE(a1->childNumber(), -1);
    delete a1;

    root->swapChild(0, 1);
    QCOMPARE(root->child(0), b);
    QCOMPARE(a->childNumber(), 1);
}

void TestTaskTree::findsRelativesAndTheDataRoot()
{
    const auto root = looseItem();
    OxmTaskItem *disc = appendLoose(root.get(), ItemDefines::DvdDisc);
    OxmTaskItem *title = appendLoose(disc, ItemDefines::Title);
    OxmTaskItem *chapter = appendLoose(title, ItemDefines::Chapter);
    OxmTaskItem *video = appendLoose(root.get(), ItemDefines::Video);
    OxmTaskItem *folder = appendLoose(video, ItemDefines::ProfileFolder);
    OxmTaskItem *output = appendLoose(folder, ItemDefines::OutputProfile);
    appendLoose(folder, ItemDefines::OutputProfile);
    video->setTypeMark(OxmTaskItem::HasOutputProfiles);

    QCOMPARE(chapter->dvdRoot(), disc);
    QCOMPARE(title->dvdRoot(), disc);
    QCOMPARE(video->dvdRoot(), nullptr);
    QCOMPARE(chapter->ancestor(ItemDefines::DvdDisc), disc);
    // The search for an ancestor starts at the parent, so an item never finds itself.
    QCOMPARE(chapter->ancestor(ItemDefines::Chapter), nullptr);

    QVERIFY(root->isAncestorOf(chapter));
    QVERIFY(!chapter->isAncestorOf(title));
    QVERIFY(!title->isAncestorOf(title));
    QVERIFY(!title->isAncestorOf(nullptr));
    QVERIFY(chapter->isRelationalWith(disc));
    QVERIFY(disc->isRelationalWith(chapter));
    // Being related means that one item is an ancestor of the other, in either direction. Sharing
    // the root is not enough, and an item is not related to itself.
    QVERIFY(!chapter->isRelationalWith(video));
    QVERIFY(!chapter->isRelationalWith(chapter));

    // An output below a profile folder leads back to the video that holds the folder. A chapter is
    // its own data root, and the video gets null, so callers must be ready for a null result.
    QCOMPARE(output->Convertabledata_root(), video);
    QCOMPARE(chapter->Convertabledata_root(), chapter);
    QCOMPARE(video->Convertabledata_root(), nullptr);
}

void TestTaskTree::editsOnlyTheNameStatusAndTimeCells()
{
    WatchedModel watched;
    OxmTaskItem *item = watched.add(ItemDefines::Video, QStringLiteral("old"));
    OxmTaskItemData *data = item->itemData();
    const int name = watched.column(ColumnKey::Name);

    // Cleared first so that the check after the rename proves that the edit set the flag.
    data->setDataDirty(false);
    // A blank name is reported as handled, yet the old name stays. The next edit shows that spaces
    // around a real name are kept, not trimmed.
    QVERIFY(item->setData(name, QStringLiteral("   ")));
    QCOMPARE(data->name(), QStringLiteral("old"));
    QVERIFY(item->setData(name, QStringLiteral(" new name ")));
    QCOMPARE(data->name(), QStringLiteral(" new name "));
    QVERIFY(data->isDataDirty());

    const int status = watched.column(ColumnKey::Status);
    // The type of the value decides what changes: text replaces only the shown message and leaves
    // the status Idle, while the number 3 below sets the status to Paused.
    QVERIFY(item->setData(status, QStringLiteral("almost there")));
    QCOMPARE(data->status().m_text, QStringLiteral("almost there"));
    QCOMPARE(data->status().m_status, int(Oxm::Idle));
    QVERIFY(item->setData(status, 3));
    QCOMPARE(data->status().m_status, int(Oxm::Paused));

    QVERIFY(item->setData(watched.column(ColumnKey::LeftTime), QStringLiteral("01:00")));

    // The edits above have marked the data dirty, so the flag must be cleared again before
    // checking that a refused cell leaves it alone.
    data->setDataDirty(false);
    QVERIFY(!item->setData(watched.column(ColumnKey::Format), QStringLiteral("mp4")));
    QVERIFY(!data->isDataDirty());

    const LogPoints log(QStringLiteral("tasktree.cpp"));
    QVERIFY(!item->setData(-1, QStringLiteral("x")));
    // Valid columns run from 0 to columnCount() - 1, so the count itself is the first one past the
    // end.
    QVERIFY(!item->setData(item->columnCount(), QStringLiteral("x")));
    QCOMPARE(log.count(), 2);
}

void TestTaskTree::keepsColumnValuesWithinBounds()
{
    WatchedModel watched;
    OxmTaskItem *root = watched.model.rootItem();
    watched.add(ItemDefines::Video, QStringLiteral("a"));
    const LogPoints log(QStringLiteral("tasktree.cpp"));

    QVERIFY(!root->removeColumns(0, 1)); // the list starts empty
    QVERIFY(root->insertColumns(3, 2));  // beyond its end: padded, never written out of bounds
    // The insertion at 3 pads the empty list to three entries and adds two, which makes exactly
    // the five removed here.
    QVERIFY(root->removeColumns(0, 5));
    // The list is empty again, so this refusal depends on the column count and not on the list's
    // length.
    QVERIFY(!root->insertColumns(root->columnCount(), 1));
    QVERIFY(!root->insertColumns(-1, 1));
    QCOMPARE(log.count(), 3);
}

void TestTaskTree::knowsItsRowAfterEveryChange()
{
    const auto parent = looseItem();
    QList<OxmTaskItem *> order;
    for (int i = 0; i < 50; ++i) {
        auto item = looseItem();
        // The remainder stays between 0 and the current child count, so each row is a valid place
        // to insert. The first four are 0, 1, 2 and 1, and i = 6 gives 0, which mixes the front,
        // the middle and the end.
        const int row = (i * 7) % (parent->childCount() + 1);
        QVERIFY(parent->insertChild(row, item.get()));
        // The plain list repeats each change made to the tree and serves as the expected order.
        // The item is released only after the parent has accepted it.
        order.insert(row, item.release());
    }
    parent->swapChild(3, 40);
    order.swapItemsAt(3, 40);
    QVERIFY(parent->takeAt(order.at(10)));
    // The taken item is the caller's to delete. For the two removed next, the list only drops its
    // pointers.
    delete order.takeAt(10);
    QVERIFY(parent->removeChildren(0, 2));
    order.remove(0, 2);
    // The 50 items less one taken and two removed leave 47, and each must still report its real
    // row.
    for (int row = 0; row < order.size(); ++row)
        QCOMPARE(order.at(row)->childNumber(), row);
}

void TestTaskTree::killsItsEngineSilentlyWhenDestroyed()
{
    auto item = looseItem();
    // The engine gets no parent here and is handed to the item by setTp. A sleep of 30 seconds
    // ensures that it is still running when the item is destroyed.
    auto *engine = new OxConsoleProcess(nullptr, QProcess::SeparateChannels);
    engine->addArgument(QStringLiteral("sleep"));
    engine->addArgument(QStringLiteral("30"));
    item->setTp(engine);
    // The spies must be connected before the item goes; they keep their counts after the sender is
    // destroyed.
    QSignalSpy finished(item.get(), &OxmTaskItem::tpFinished);
    QSignalSpy runEnded(item.get(), &OxmTaskItem::tpItemFinished);
    engine->start();
    QVERIFY(engine->waitForStarted(5000));
    // Read while the process runs, since the engine can't be asked once the item is destroyed.
    const qint64 pid = engine->processId();
    QPointer<OxConsoleProcess> watch(engine);

    QElapsedTimer clock;
    clock.start();
    item.reset();
    // Far less than the 30 seconds of sleep, so destroying the item must end the process and not
    // wait for it to finish.
    QVERIFY(clock.elapsed() < 5000);
    // Retries while events are processed, which also allows for an engine that is deleted later
    // from the event loop.
    QTRY_VERIFY(watch.isNull());
    // Signal 0 sends nothing and only asks whether the process exists. A killed process that
    // nobody has waited for would still be found, so this also needs it to have been reaped.
    QVERIFY(::kill(pid_t(pid), 0) != 0);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(runEnded.count(), 0);
}

OXM_TEST_MAIN(TestTaskTree)
#include "tst_tasktree.moc"
