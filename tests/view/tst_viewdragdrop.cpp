// Drag and drop on the task list: which internal drops move or join, what a move and a join leave shown and selected,
// and files dropped from outside.

#include "items/oxtaskcolumn.h"
#include "shownlist.h"
#include "support/sandbox.h"

#include <QDrag>
#include <QMimeData>
#include <QSignalSpy>

namespace {

// Possible actions of a drag from the task list, and of one from a file manager.
constexpr Qt::DropActions RowActions = Qt::CopyAction | Qt::MoveAction;

// The rows of the drop-rule tests: videos, an audio file, a picture, an unknown file, two joined videos, a joined
// audio and a joined pictures item with their parts, a disc with titles and two videos with output profiles.
struct RuleTree : ShownList
{
    // Tests look rows up by name, so every name in the tree has to be unique. The parts take the
    // name of their join plus a number, as in JV1 and JV2 under JV.
    RuleTree()
    {
        for (const char *name : {"V1", "V2", "V3"})
            add(QString::fromLatin1(name));
        add(QStringLiteral("A1"), nullptr, ItemDefines::Audio);
        add(QStringLiteral("P1"), nullptr, ItemDefines::Picture);
        add(QStringLiteral("U1"), nullptr, ItemDefines::UnknownFile);
        for (const char *join : {"JV", "JW"}) {
            OxmTaskItem *joined = add(QString::fromLatin1(join), nullptr, ItemDefines::JointVideo);
            for (int part = 1; part <= 2; ++part)
                add(QString::fromLatin1(join) + QString::number(part), joined, ItemDefines::VideoComponent);
        }
        // The inner add() runs first and returns the joined item, which then serves as parent of
        // the part. The same nesting is used for the pictures below.
        add(QStringLiteral("JA1"), add(QStringLiteral("JA"), nullptr, ItemDefines::JointAudio),
            ItemDefines::AudioComponent);
        add(QStringLiteral("JP1"), add(QStringLiteral("JP"), nullptr, ItemDefines::JointPictures),
            ItemDefines::Picture);
        OxmTaskItem *disc = add(QStringLiteral("D"), nullptr, ItemDefines::DvdImage);
        add(QStringLiteral("T1"), disc, ItemDefines::Title);
        add(QStringLiteral("T2"), disc, ItemDefines::Title);
        for (const char *video : {"O", "Q"}) {
            // Builds three levels from the inside out: the video OV at the top, its folder OF
            // below it, and the outputs O1 and O2 in the folder. The second pass does the same
            // with Q.
            OxmTaskItem *folder =
                add(QString::fromLatin1(video) + QStringLiteral("F"),
                    add(QString::fromLatin1(video) + QStringLiteral("V")), ItemDefines::ProfileFolder);
            for (int output = 1; output <= 2; ++output)
                add(QString::fromLatin1(video) + QString::number(output), folder, ItemDefines::OutputProfile);
        }
        // Rows under a closed parent have no rectangle on screen, so Drag::at() could not aim at
        // parts, titles or outputs without this.
        view.expandAll();
        // The height has to leave free space under the 27 open rows, because the drop onto the
        // empty area aims 5 pixels above the bottom of the viewport.
        view.resize(700, 900);
        view.show();
        QVERIFY_EXPOSED(view);
    }
};

// Drives a drag over the view's rows with synthetic events, as the drag machinery would deliver them.
struct Drag
{
    // The payload stays empty for a drag of the list's own rows, because the view goes by its
    // selection there. Tests for files from outside fill it before calling enter().
    explicit Drag(ShownList &list, Qt::DropActions actions = RowActions) : list(list), actions(actions) {}

    QPoint at(const QString &name) const
    {
        // An empty name stands for the area below the rows. The point is free only if the rows do
        // not fill the viewport down to its last pixels.
        if (name.isEmpty())
            return {5, list.view.viewport()->height() - 5};
        const QModelIndex row = list.shown(list.task(name), list.column(ColumnKey::Name));
        // Scrolling comes first, since visualRect() answers in viewport coordinates that depend on
        // the scroll position. Taken the other way round, the point could lie over another row or
        // outside the viewport.
        list.view.scrollTo(row);
        return list.view.visualRect(row).center();
    }

    bool enter()
    {
        QDragEnterEvent event(QPoint(5, 5), actions, &payload, Qt::LeftButton, Qt::NoModifier);
        // Item views handle drag events through their viewport, so that is where the events go.
        // sendEvent() delivers at once, and the answer can be read from the event right after it.
        QCoreApplication::sendEvent(list.view.viewport(), &event);
        return event.isAccepted();
    }

    // The action that the view answers over the row; none when it refuses.
    Qt::DropAction moveTo(const QString &name)
    {
        QDragMoveEvent event(at(name), actions, &payload, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.view.viewport(), &event);
        // A refused event can still carry the action that was proposed, so acceptance is looked at
        // first and a refusal is always reported as IgnoreAction.
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    }

    Qt::DropAction drop(const QString &name)
    {
        QDropEvent event(at(name), actions, &payload, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.view.viewport(), &event);
        // Reads the action left in the event, whether or not the event was accepted. For rows of
        // the list this is IgnoreAction even after a drop that the view announced.
        return event.dropAction();
    }

    // The whole drag of the selected rows onto a row.
    Qt::DropAction onto(const QString &name)
    {
        // Enter, move and drop follow in the order a real drag has. What is returned is the answer
        // to the move; the results of the other two are dropped, so tests that need them call the
        // steps themselves.
        enter();
        const Qt::DropAction answer = moveTo(name);
        drop(name);
        return answer;
    }

    ShownList &list;
    Qt::DropActions actions;
    // The events keep only a pointer to the payload, so it lives as long as the drag object.
    QMimeData payload;
};

// Does what the edit controller does with a drag move, through the model's one move function: it first brings the
// model into the order that the view shows, then puts the rows before the target (after it when the target directly
// followed the first of them).
void moveAsShown(ShownList &list, const QModelIndex &target, const QModelIndexList &rows, int &position)
{
    OxmTaskItemModel &model = list.tree.model;
    // Keeps the signals of the view itself from going out while the rows move. Those of the model
    // are not blocked, so the view still follows each change.
    const QSignalBlocker quiet(&list.view);
    QList<OxmTaskItem *> items;
    QList<bool> expanded;
    // The rows are indexes of the view, and the reordering below can shift them. The item pointers
    // and the expanded flags are therefore collected before the first move.
    for (const QModelIndex &row : rows) {
        items.append(model.getItem(row));
        expanded.append(list.view.isExpanded(row));
    }
    OxmTaskItem *destination = model.getItem(target);
    OxmTaskItem *parent = destination->parent();
    const QModelIndex shownParent = target.parent();

    QList<OxmTaskItem *> shownOrder;
    for (int row = 0; row < list.view.model()->rowCount(shownParent); ++row)
        shownOrder.append(model.getItem(list.view.model()->index(row, 0, shownParent)));
    // Rows before the current one are already in place, so each item moves up or stays. With the
    // model at c a d b e and a b c d e shown, row 0 moves a before c, row 1 moves b before c, and
    // the rest already fits.
    for (int row = 0; row < shownOrder.size(); ++row) {
        if (shownOrder.at(row)->childNumber() != row)
            model.moveItems({shownOrder.at(row)}, {false}, model.indexOf(parent), model.indexOf(parent->child(row)));
    }
    // The reference carries the result back to the view that sent the signal. This works because
    // the slot is called directly, inside the emission.
    position = model.moveItems(items, expanded, model.indexOf(parent), model.indexOf(destination));
}

} // namespace

// The view moves and joins nothing itself; it announces the drop in dragMoveItems or
// dragAddJointItems. Tests that need the change made connect a slot that plays the host, and the
// others only look at the signals.
class TestViewDragDrop : public QObject
{
    Q_OBJECT

private slots:
    // --- What an internal drop would do ---

    void theDropRules_data()
    {
        // "busy" names a task that is set to Working before the drag, or is empty for none.
        // "answer" uses the drop action as a code: move for a new place, copy for a join, ignore
        // for a refusal.
        QTest::addColumn<QStringList>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("busy");
        QTest::addColumn<Qt::DropAction>("answer");

        const auto moves = Qt::MoveAction;
        const auto joins = Qt::CopyAction;
        const auto refuses = Qt::IgnoreAction;
        QTest::newRow("video onto a video beside it") << QStringList{"V1"} << "V3"
                                                      << "" << moves;
        // Audio cannot join a video, so the joined item counts as an ordinary neighbour at the top
        // level and the drop only reorders. Dropped onto one of its parts, the same audio is
        // refused further down.
        QTest::newRow("audio onto a top-level joined video") << QStringList{"A1"} << "JV"
                                                             << "" << moves;
        QTest::newRow("picture onto a top-level joined video") << QStringList{"P1"} << "JV"
                                                               << "" << moves;
        QTest::newRow("video onto a top-level joined video") << QStringList{"V1", "V2"} << "JV"
                                                             << "" << joins;
        QTest::newRow("video onto a part of a joined video") << QStringList{"V1"} << "JV2"
                                                             << "" << joins;
        QTest::newRow("part onto another joined video") << QStringList{"JV1"} << "JW"
                                                        << "" << joins;
        QTest::newRow("audio onto a joined audio") << QStringList{"A1"} << "JA"
                                                   << "" << joins;
        QTest::newRow("picture onto a joined pictures item") << QStringList{"P1"} << "JP1"
                                                             << "" << joins;
        // Both parts already belong to JV, so this changes their order. The same part dropped onto
        // JW, two rows up, is a join.
        QTest::newRow("part onto a part of its own join") << QStringList{"JV1"} << "JV2"
                                                          << "" << moves;
        QTest::newRow("title among its disc's titles") << QStringList{"T2"} << "T1"
                                                       << "" << moves;
        QTest::newRow("output profile among its siblings") << QStringList{"O2"} << "O1"
                                                           << "" << moves;

        QTest::newRow("audio onto a part of a joined video") << QStringList{"A1"} << "JV1"
                                                             << "" << refuses;
        QTest::newRow("video and audio together") << QStringList{"V1", "A1"} << "V3"
                                                  << "" << refuses;
        // O1 and Q1 are of the same type but sit in the folders of two different videos. The move
        // is refused although O1 alone could go next to O2.
        QTest::newRow("output profiles of two videos") << QStringList{"O1", "Q1"} << "O2"
                                                       << "" << refuses;
        QTest::newRow("output profile onto a joined video") << QStringList{"O1"} << "JV"
                                                            << "" << refuses;
        // One disc is enough to refuse the whole selection: V1 alone onto V3 is a move, as the
        // first row of the table shows.
        QTest::newRow("a disc in the selection") << QStringList{"D", "V1"} << "V3"
                                                 << "" << refuses;
        QTest::newRow("a profile folder in the selection") << QStringList{"OF"} << "QF"
                                                           << "" << refuses;
        QTest::newRow("an unknown file") << QStringList{"U1"} << "V1"
                                         << "" << refuses;
        QTest::newRow("onto itself") << QStringList{"V1"} << "V1"
                                     << "" << refuses;
        QTest::newRow("onto its own part") << QStringList{"JV"} << "JV1"
                                           << "" << refuses;
        QTest::newRow("onto its joined item") << QStringList{"JV1"} << "JV"
                                              << "" << refuses;
        QTest::newRow("onto the empty area") << QStringList{"V1"} << ""
                                             << "" << refuses;

        QTest::newRow("part within a converting join") << QStringList{"JV1"} << "JV2"
                                                       << "JV" << refuses;
        QTest::newRow("video onto a converting join") << QStringList{"V1"} << "JV2"
                                                      << "JV2" << refuses;
        // T1 has nothing to do with V1 or JV, yet its conversion rules out the join at the top
        // level. The next row has the same busy title, and there the plain move is still allowed.
        QTest::newRow("any converting task blocks a top-level join") << QStringList{"V1"} << "JV"
                                                                     << "T1" << refuses;
        QTest::newRow("a converting task elsewhere leaves a move") << QStringList{"V1"} << "V3"
                                                                   << "T1" << moves;
    }

    void theDropRules()
    {
        QFETCH(QStringList, dragged);
        QFETCH(QString, target);
        QFETCH(QString, busy);
        QFETCH(Qt::DropAction, answer);

        RuleTree list;
        if (!busy.isEmpty())
            list.task(busy)->setStatus(Oxm::Working, Oxm::StatusStatusRole);
        list.select(dragged);
        int moves = 0;
        // Counted in a lambda because the signal passes its position as a non-const reference,
        // which QSignalSpy cannot store. The lambda leaves the position alone, so no row moves in
        // this test.
        connect(&list.view, &OxmTaskItemView::dragMoveItems, this, [&] { ++moves; });
        QSignalSpy joined(&list.view, &OxmTaskItemView::dragAddJointItems);
        Drag drag(list);
        QVERIFY(drag.enter());
        QCOMPARE(drag.moveTo(target), answer);
        // The current row follows the cursor.
        if (!target.isEmpty())
            QCOMPARE(list.nameAt(list.view.currentIndex()), target);

        // The drop itself removes nothing at the source; it only announces what the answer said.
        QCOMPARE(drag.drop(target), Qt::IgnoreAction);
        QCOMPARE(moves, answer == Qt::MoveAction ? 1 : 0);
        QCOMPARE(joined.count(), answer == Qt::CopyAction ? 1 : 0);
        QVERIFY(list.tree.consistent());
    }

    void aDragWithoutSelectionIsNotTaken()
    {
        RuleTree list;
        // The list has rows but none is selected. A drag of its own is judged by the selection, so
        // it is refused on entering, before any target matters.
        list.view.selectionModel()->clearSelection();
        QVERIFY(!Drag(list).enter());
    }

    // --- Moves ---

    void movedRowsShowAtTheDropPlaceAndAreSelected_data()
    {
        // -1 stands for no sort column, and other values are a Qt::SortOrder. "shown" is the order
        // after the drop, which starts from the order on screen and not from that of the model.
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("shown");

        const int unsorted = -1;
        QTest::newRow("unsorted, down") << unsorted << QStringList{"c", "d"} << "e"
                                        << QStringList{"a", "b", "c", "d", "e"};
        QTest::newRow("unsorted, up") << unsorted << QStringList{"e"} << "c" << QStringList{"e", "c", "a", "d", "b"};
        QTest::newRow("sorted, down") << int(Qt::AscendingOrder) << QStringList{"b", "d"} << "e"
                                      << QStringList{"a", "c", "b", "d", "e"};
        QTest::newRow("sorted, up") << int(Qt::AscendingOrder) << QStringList{"d"} << "b"
                                    << QStringList{"a", "d", "b", "c", "e"};
        // c directly follows b, so b goes behind it. Placing b before c would leave the list as it
        // was, and a drop onto the next row would have no effect.
        QTest::newRow("sorted, onto the next row")
            << int(Qt::AscendingOrder) << QStringList{"b"} << "c" << QStringList{"a", "c", "b", "d", "e"};
        // The list shows e d c b a. The target a follows b but not d, the first dragged row, so
        // both go before it and give e c d b a.
        QTest::newRow("sorted descending")
            << int(Qt::DescendingOrder) << QStringList{"d", "b"} << "a" << QStringList{"e", "c", "d", "b", "a"};
    }

    void movedRowsShowAtTheDropPlaceAndAreSelected()
    {
        QFETCH(int, order);
        QFETCH(QStringList, dragged);
        QFETCH(QString, target);
        QFETCH(QStringList, shown);

        // The model holds c a d b e; the view starts sorted by name, and without a sort column shows the model's order.
        ShownList list;
        for (const char *name : {"c", "a", "d", "b", "e"})
            list.add(QString::fromLatin1(name));
        const int sortColumn = order < 0 ? -1 : list.column(ColumnKey::Name);
        // A sort column of -1 makes the proxy fall back to the order of its source, here c a d b
        // e.
        list.view.sortByColumn(sortColumn, order < 0 ? Qt::AscendingOrder : Qt::SortOrder(order));
        list.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        connect(&list.view, &OxmTaskItemView::dragMoveItems, this,
                [&](const QModelIndex &to, const QModelIndexList &rows, int &position) {
                    moveAsShown(list, to, rows, position);
                });

        list.select(dragged);
        Drag drag(list);
        QCOMPARE(drag.onto(target), Qt::MoveAction);
        QCOMPARE(list.shownNames(), shown);
        QStringList selected = dragged;
        // The selection is read from top to bottom, so the expected names are put in the order in
        // which they show after the move. The first of them must also be the current row.
        std::sort(selected.begin(), selected.end(),
                  [&](const QString &a, const QString &b) { return shown.indexOf(a) < shown.indexOf(b); });
        QCOMPARE(list.selectedNames(), selected);
        QCOMPARE(list.nameAt(list.view.currentIndex()), selected.first());
        // selectedRows() returns only rows that are selected in all their columns, so this fails
        // if the view selects single cells after the move.
        QCOMPARE(list.view.selectionModel()->selectedRows(list.tree.model.columnCount() - 1).size(), dragged.size());
        QVERIFY(list.tree.consistent());

        // The rows showed in the model's order only while they moved: the header sorts as before.
        if (order >= 0) {
            // Sorts through the proxy by the same column and order as before the drag. In the case
            // "sorted, down" the list goes from a c b d e back to a b c d e.
            list.proxy.sort(sortColumn, Qt::SortOrder(order));
            QStringList sorted = shown;
            std::sort(sorted.begin(), sorted.end());
            if (order == Qt::DescendingOrder)
                std::reverse(sorted.begin(), sorted.end());
            QCOMPARE(list.shownNames(), sorted);
        }
    }

    void movedPartsStayInTheirOpenJoin()
    {
        ShownList list;
        OxmTaskItem *joined = list.add(QStringLiteral("Trip"), nullptr, ItemDefines::JointVideo);
        for (const char *part : {"one", "two", "three"})
            list.add(QString::fromLatin1(part), joined, ItemDefines::VideoComponent);
        list.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        // The parts must be on screen to be dragged and aimed at. The last check of the test
        // relies on this too, as the join has to be open still after its parts have moved.
        list.view.expand(list.shown(joined));
        QModelIndex announcedTarget;
        connect(&list.view, &OxmTaskItemView::dragMoveItems, this,
                [&](const QModelIndex &to, const QModelIndexList &rows, int &position) {
                    announcedTarget = to;
                    moveAsShown(list, to, rows, position);
                });

        list.select({QStringLiteral("three")});
        Drag drag(list);
        QCOMPARE(drag.onto(QStringLiteral("one")), Qt::MoveAction);
        // The cursor was over the name column, but the target is announced as the index in column
        // 0 of that row.
        QCOMPARE(announcedTarget.column(), 0);
        // By name the parts show as one, three, two. With three placed before one the order
        // becomes three, one, two.
        QCOMPARE(list.shownNames(joined), QStringList({"three", "one", "two"}));
        QCOMPARE(list.selectedNames(), QStringList({"three"}));
        QVERIFY(list.view.isExpanded(list.shown(joined)));
    }

    void aMoveThatNobodyMadeChangesNothing()
    {
        ShownList list;
        for (const char *name : {"a", "b", "c"})
            list.add(QString::fromLatin1(name));
        list.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        list.select({QStringLiteral("c")});
        Drag drag(list);
        // No slot is connected to dragMoveItems, so the announced position is never filled in. The
        // answer is still a move, but the view must keep its order and its selection.
        QCOMPARE(drag.onto(QStringLiteral("a")), Qt::MoveAction);
        QCOMPARE(list.shownNames(), QStringList({"a", "b", "c"}));
        QCOMPARE(list.selectedNames(), QStringList({"c"}));
    }

    // --- Joins ---

    void aJoinSelectsTheRowTheTargetHad()
    {
        RuleTree list;
        connect(&list.view, &OxmTaskItemView::dragAddJointItems, this,
                [&](const QModelIndex &to, const QModelIndexList &rows) {
                    QList<OxmTaskItem *> items;
                    for (const QModelIndex &row : rows)
                        items.append(list.tree.model.getItem(row));
                    // JV2 is child 1 of its join, so the videos go in at place 1 and JV2 itself
                    // moves down to 2.
                    const OxmTaskItem *part = list.tree.model.getItem(to);
                    list.tree.model.addJointVideos(list.tree.model.indexOf(part->parent()), items, part->childNumber());
                });
        list.select({QStringLiteral("V2")});
        Drag drag(list);
        QCOMPARE(drag.onto(QStringLiteral("JV2")), Qt::CopyAction);
        const OxmTaskItem *joined = list.task(QStringLiteral("JV"));
        QCOMPARE(joined->childCount(), 3);
        // Child 1 is the place JV2 had before the join, now taken by the new part. The view
        // selects by that place, which works without the host reporting a position.
        QCOMPARE(list.view.currentIndex(), list.shown(joined->child(1)));
        QCOMPARE(list.view.selectionModel()->selectedRows(0), QModelIndexList({list.shown(joined->child(1))}));
    }

    // --- Files from outside ---

    void filesFromOutsideAreImportedAsCopies()
    {
        ShownList list;
        // Makes the view treat the drag as coming from elsewhere, so its own selection no longer
        // counts and the payload decides.
        list.view.ownDrags = false;
        QSignalSpy files(&list.view, &OxmTaskItemView::dropFiles);
        QSignalSpy counted(&list.view, &OxmTaskItemView::dragImportFiles);

        Drag fromFiles(list);
        fromFiles.payload.setUrls({QUrl::fromLocalFile(QStringLiteral("/films/a.mkv")),
                                   QUrl::fromLocalFile(QStringLiteral("/films/b c.mp4")),
                                   QUrl(QStringLiteral("https://example.org/d.mp4"))});
        // Whatever the source proposes, the files are copied: a move would delete them behind the import.
        QVERIFY(fromFiles.enter());
        QCOMPARE(fromFiles.moveTo(QString()), Qt::CopyAction);
        QCOMPARE(fromFiles.drop(QString()), Qt::CopyAction);
        QCOMPARE(files.count(), 1);
        // The web address has no local path, so it yields an empty string instead of being left
        // out. The list thus keeps one entry per URL, and the count below is 3 and not 2.
        QCOMPARE(files.at(0).at(0).toStringList(), QStringList({"/films/a.mkv", "/films/b c.mp4", QString()}));
        QCOMPARE(files.at(0).at(1).toBool(), true);
        QCOMPARE(counted.count(), 1);
        QCOMPARE(counted.at(0).at(0).toInt(), 3);

        // A host that takes the drop over leaves nothing to import.
        connect(&list.view, &OxmTaskItemView::on_dropEvent, this, [](QDropEvent *event) { event->accept(); });
        fromFiles.drop(QString());
        QCOMPARE(files.count(), 1);

        Drag text(list);
        text.payload.setText(QStringLiteral("not a file"));
        QVERIFY(!text.enter());
        // The payload would do, but this source offers only a move. As files are taken only as
        // copies, the drag is refused on entering.
        Drag moveOnly(list, Qt::MoveAction);
        moveOnly.payload.setUrls({QUrl::fromLocalFile(QStringLiteral("/films/a.mkv"))});
        QVERIFY(!moveOnly.enter());
    }

    void aDragFromTheListCarriesNoRowData()
    {
        ShownList list;
        list.add(QStringLiteral("a"));
        list.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        list.select({QStringLiteral("a")});
        list.view.startDrag(RowActions);
        // The QDrag is a child of the view, which is how the test gets hold of it after
        // startDrag() has returned.
        const QDrag *drag = list.view.findChild<QDrag *>();
        QVERIFY(drag);
        const QStringList formats = drag->mimeData()->formats();
        QCOMPARE(formats, QStringList({list.tree.model.mimeTypes().first()}));
        // The model's own type is named, but without any bytes. A drop in the list must therefore
        // take its rows from the selection, and another program finds nothing to read.
        QVERIFY(drag->mimeData()->data(formats.first()).isEmpty());
        QCOMPARE(list.shownNames(), QStringList({"a"}));
    }

    // --- Expanding on the model's request ---

    void theModelOpensARowAndItsParent()
    {
        ShownList list;
        OxmTaskItem *disc = list.add(QStringLiteral("Summer DVD"), nullptr, ItemDefines::DvdImage);
        OxmTaskItem *title = list.add(QStringLiteral("Title 1"), disc, ItemDefines::Title);
        list.add(QStringLiteral("Chapter 1"), title, ItemDefines::Chapter);
        // The request names only the title, by its index in the task model. The disc has to open
        // as well, because an open title inside a closed disc would stay out of sight.
        list.tree.model.setExpanded(list.tree.model.indexOf(title));
        QVERIFY(list.view.isExpanded(list.shown(disc)));
        QVERIFY(list.view.isExpanded(list.shown(title)));
    }
};

OXM_TEST_MAIN(TestViewDragDrop)
#include "tst_viewdragdrop.moc"
