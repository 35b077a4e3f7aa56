/*
 * Moves rows of a task tree by steps and by drag through the edit controller, then compares the
 * model's order with the order a view shows. The edge rule is tested as a plain function; the
 * other tests fill an EditList with named tasks, select or drag some, and check names, selection
 * or expansion afterwards. With a proxy in between, a header sort makes shown and model order
 * differ, and many tests turn on which of the two a move follows. Names identify tasks in the
 * comparisons, so they are kept distinct within a test.
 */
#include "controllers/editrules.h"
#include "editlist.h"
#include "framework/tagkeys.h"
#include "items/oxtaskcolumn.h"

#include <QSignalSpy>

using Edge = EditRules::MoveEdge;
// Test columns carry their values as QVariant, which needs the enum to be known as a meta type.
Q_DECLARE_METATYPE(Edge)

namespace {

enum class Step { Up, Down };

// The items come back in the order of the names, so a test can address a task by its place in the
// list it passed, even after the rows have moved.
QList<OxmTaskItem *> addNamed(EditList &list, const QStringList &names, OxmTaskItem *parent = nullptr,
                              ItemDefines::ITEM_TYPE kind = ItemDefines::Video)
{
    QList<OxmTaskItem *> items;
    for (const QString &name : names)
        items.append(list.add(name, parent, kind));
    return items;
}

// Sorting makes this a comparison of sets: a selection matches whatever order it is reported in,
// and expected lists must be written alphabetically.
QStringList namesOf(const QList<const OxmTaskItem *> &items)
{
    QStringList names;
    for (const OxmTaskItem *item : items)
        names.append(EditList::nameOf(item));
    names.sort();
    return names;
}

// Lets a data row choose the direction as a value. The count is passed on unchanged, including
// zero and negative ones.
void step(EditList &list, Step direction, int steps)
{
    if (direction == Step::Up)
        list.edit->moveUpSelected(steps);
    else
        list.edit->moveDownSelected(steps);
}

} // namespace
// The macro specializes a template of Qt's global namespace, so it has to stand outside the
// anonymous namespace that holds the enum.
Q_DECLARE_METATYPE(Step)

class TestMoves : public QObject
{
    Q_OBJECT

private slots:
    // A true result means that a step in that direction has nowhere to go. Rows count from 0, so
    // with four rows the bottom edge is row 3.
    void edgeRule_data()
    {
        QTest::addColumn<Edge>("edge");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("belowFolder");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("atEdge");
        QTest::newRow("first row up") << Edge::Top << 0 << 4 << false << false << true;
        QTest::newRow("second row up") << Edge::Top << 1 << 4 << false << false << false;
        // The folder occupies row 0, which makes row 1 the highest place a sibling can reach;
        // without a folder the same row 1 is free to move up.
        QTest::newRow("row below the folder up") << Edge::Top << 1 << 4 << true << false << true;
        QTest::newRow("last row down") << Edge::Bottom << 3 << 4 << false << false << true;
        QTest::newRow("row above the last down") << Edge::Bottom << 2 << 4 << false << false << false;
        // An invalid index reports row -1. It counts as being at the edge, so a caller without a
        // row does not try to move one.
        QTest::newRow("no row down") << Edge::Bottom << -1 << 4 << false << false << true;
        // The folder is at the edge in both directions, although row 0 of 4 would otherwise have
        // room below it.
        QTest::newRow("folder up") << Edge::Top << 0 << 4 << false << true << true;
        QTest::newRow("folder down") << Edge::Bottom << 0 << 4 << false << true << true;
    }
    void edgeRule()
    {
        QFETCH(Edge, edge);
        QFETCH(int, row);
        QFETCH(int, count);
        QFETCH(bool, belowFolder);
        QFETCH(bool, folder);
        QFETCH(bool, atEdge);
        QCOMPARE(EditRules::atMoveEdge(edge, row, count, belowFolder, folder), atEdge);
    }

    // Six top-level tasks a to f; the selection is given by rows and moves by steps.
    void stepsMoveTheSelectionTogether_data()
    {
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<Step>("direction");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("selected");
        // The expected order does not depend on how the tree is shown, so a case is written once
        // and the loop below turns it into two data rows.
        struct Case
        {
            const char *name;
            Step direction;
            int steps;
            QList<int> rows;
            const char *order;
            QStringList selected;
        };
        const QList<Case> cases{
            {"two rows one down", Step::Down, 1, {2, 3}, "abecdf", {"c", "d"}},
            {"three steps stop at the bottom", Step::Down, 3, {2, 3}, "abefcd", {"c", "d"}},
            {"a top row holds the others", Step::Up, 1, {0, 3}, "abcdef", {"a", "d"}},
            {"apart rows two up", Step::Up, 2, {3, 5}, "adbfce", {"d", "f"}},
            {"zero steps", Step::Up, 0, {2}, "abcdef", {"c"}},
            {"negative steps", Step::Down, -2, {2}, "abcdef", {"c"}},
            {"nothing selected", Step::Down, 1, {}, "abcdef", {}},
        };
        for (const Case &c : cases) {
            QTest::addRow("%s, through the proxy", c.name)
                << Shown::ThroughProxy << c.direction << c.steps << c.rows << c.order << c.selected;
            QTest::addRow("%s, directly", c.name)
                << Shown::Directly << c.direction << c.steps << c.rows << c.order << c.selected;
        }
    }
    void stepsMoveTheSelectionTogether()
    {
        QFETCH(Shown, shown);
        QFETCH(Step, direction);
        QFETCH(int, steps);
        QFETCH(QList<int>, rows);
        QFETCH(QString, order);
        QFETCH(QStringList, selected);
        EditList list(shown);
        const QList<OxmTaskItem *> tasks = addNamed(list, {"a", "b", "c", "d", "e", "f"});
        QList<OxmTaskItem *> chosen;
        // The rows are places in the starting order, which equals the order of insertion here
        // because no header sort has happened.
        for (int row : rows)
            chosen.append(tasks.at(row));
        list.select(chosen);

        step(list, direction, steps);
        QCOMPARE(list.shownNames().join(QString()), order);
        // Without a header sort, model and view have to agree after the move; checking the view
        // alone would miss a change made just in the proxy.
        QCOMPARE(WatchedModel::names(list.tree.model.rootItem()).join(QString()), order);
        QCOMPARE(namesOf(list.selectedTasks()), selected);
        // A step turns the proxy's row order on for its own use and must leave it off, as it found
        // it.
        if (list.throughProxy())
            QVERIFY(!list.proxy.sortByRow());
        QVERIFY(list.tree.consistent());
    }

    // View abcd over model acdb: the moved row lands where the view shows it asked, the others keep their shown
    // places, and later changes of cells do not sort again.
    void afterAHeaderSortMovesFollowTheShownRows_data()
    {
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QString>("moved");
        QTest::addColumn<Step>("direction");
        QTest::addColumn<QString>("shownAfter");
        // The model holds a, c, d, b, so the row after a is c there, while the view shows b after
        // a. The step has to pass b, giving bacd; going by the model's neighbour would take a past
        // c instead.
        QTest::newRow("a one down") << Qt::AscendingOrder << "a" << Step::Down << "bacd";
        QTest::newRow("c one up") << Qt::AscendingOrder << "c" << Step::Up << "acbd";
        QTest::newRow("descending, b one down") << Qt::DescendingOrder << "b" << Step::Down << "dcab";
    }
    void afterAHeaderSortMovesFollowTheShownRows()
    {
        QFETCH(Qt::SortOrder, order);
        QFETCH(QString, moved);
        QFETCH(Step, direction);
        QFETCH(QString, shownAfter);
        EditList list;
        const QList<OxmTaskItem *> tasks = addNamed(list, {"a", "c", "d", "b"});
        list.sortBy(ColumnKey::Name, order);
        // The result is dereferenced without a comparison with the end, so the moved column must
        // name one of the four tasks added above.
        OxmTaskItem *task = *std::find_if(tasks.cbegin(), tasks.cend(),
                                          [&](const OxmTaskItem *t) { return EditList::nameOf(t) == moved; });
        list.select({task});

        step(list, direction, 1);
        QCOMPARE(list.shownNames().join(QString()), shownAfter);
        QCOMPARE(namesOf(list.selectedTasks()), QStringList{moved});
        // Reports a change of cells in the four rows, the kind of signal on which a sorting proxy
        // may order its rows again. The moved row must keep its place.
        list.tree.model.emitDataChanged(list.tree.model.index(0, 0), list.tree.model.index(3, 0));
        QCOMPARE(list.shownNames().join(QString()), shownAfter);

        // A step back goes on from the shown place and restores the sorted order.
        step(list, direction == Step::Up ? Step::Down : Step::Up, 1);
        QCOMPARE(list.shownNames().join(QString()), order == Qt::AscendingOrder ? "abcd" : "dcba");
        QCOMPARE(namesOf(list.selectedTasks()), QStringList{moved});
        QVERIFY(list.tree.consistent());
    }

    void movesBelowTheTopLevelKeepWhatTheTopLevelShows()
    {
        EditList list;
        OxmTaskItem *a = addNamed(list, {"z", "a"}).last();
        list.sortBy(ColumnKey::Name, Qt::AscendingOrder);
        // The sort shows a before z, so this step puts a last, against the header's order.
        list.select({a});
        list.edit->moveDownSelected(1);
        QCOMPARE(list.shownNames(), (QStringList{"z", "a"}));

        // The top level no longer shows the header's order, and keeps what it shows when a title of a disc
        // imported later moves.
        OxmTaskItem *disc = list.add(QStringLiteral("m"), nullptr, ItemDefines::DvdImage);
        const QList<OxmTaskItem *> titles = addNamed(list, {"t3", "t1", "t2"}, disc, ItemDefines::Title);
        list.view.expand(list.shownIndex(disc));
        // By name m would belong between a and z. It stays at the end, which shows that the top
        // level no longer sorts by the header.
        QCOMPARE(list.shownNames(), (QStringList{"z", "a", "m"}));
        list.select({titles.at(0)});
        list.edit->moveDownSelected(1);
        // The titles are shown as they arrived, t3, t1, t2, so one step takes t3 past t1. Under
        // the header's order t3 would already have been last and could not have moved.
        QCOMPARE(list.shownNames(disc), (QStringList{"t1", "t3", "t2"}));
        QCOMPARE(list.shownNames(), (QStringList{"z", "a", "m"}));
        // Below the top level the switch stays as the host left it.
        QVERIFY(!list.proxy.sortByRow());
    }

    // A title's step reorders the model under every sorted parent in one layout change, after which the proxy maps
    // them all afresh: the top level keeps an earlier move, the other disc its header order.
    void aTitleStepAfterAHeaderSortChangesOnlyWhereItMoves()
    {
        EditList list;
        OxmTaskItem *a = addNamed(list, {"z", "a"}).last();
        OxmTaskItem *first = list.add(QStringLiteral("m"), nullptr, ItemDefines::DvdImage);
        const QList<OxmTaskItem *> titles = addNamed(list, {"t3", "t1", "t2"}, first, ItemDefines::Title);
        OxmTaskItem *second = list.add(QStringLiteral("n"), nullptr, ItemDefines::DvdImage);
        addNamed(list, {"u2", "u1"}, second, ItemDefines::Title);
        // Opening both discs makes the view ask for their titles, so the proxy has a mapping below
        // each of them before the sort and the moves.
        list.view.expandAll();
        list.sortBy(ColumnKey::Name, Qt::AscendingOrder);
        list.select({a});
        list.edit->moveDownSelected(1);
        // The header gives a, m, n, z and the step takes a past m. This hand-made order is what
        // the later title step must not undo.
        QCOMPARE(list.shownNames(), (QStringList{"m", "a", "n", "z"}));

        list.select({titles.at(1)});
        list.edit->moveDownSelected(1);
        QCOMPARE(list.shownNames(first), (QStringList{"t2", "t1", "t3"}));
        // The model has taken over the shown order along with the step. It held t3, t1, t2; merely
        // moving t1 past t2 there would have left t3, t2, t1.
        QCOMPARE(WatchedModel::names(first), (QStringList{"t2", "t1", "t3"}));
        QCOMPARE(list.shownNames(second), (QStringList{"u1", "u2"}));
        QCOMPARE(list.shownNames(), (QStringList{"m", "a", "n", "z"}));
        QCOMPARE(namesOf(list.selectedTasks()), QStringList{"t1"});
        // Nothing inside the second disc was moved by the user, yet the layout change touches it
        // too, so its open state has to survive.
        QVERIFY(list.view.isExpanded(list.shownIndex(second)));
        QVERIFY(list.tree.consistent());
    }

    // After a reset the proxy sorts a parent's rows only when they are first asked for, which the view does when
    // the row opens. A top-level step or drag must not fix a folded disc's titles in the model's order meanwhile.
    void aFoldedDiscKeepsTheHeaderOrderOfItsTitles_data()
    {
        QTest::addColumn<bool>("dragged");
        QTest::newRow("a step") << false;
        QTest::newRow("a drag") << true;
    }
    void aFoldedDiscKeepsTheHeaderOrderOfItsTitles()
    {
        QFETCH(bool, dragged);
        EditList list;
        // The proxy's tester reads every row after each change, which the view does not.
        list.proxyTester.reset();
        const QList<OxmTaskItem *> tasks = addNamed(list, {"c", "a"});
        OxmTaskItem *disc = list.add(QStringLiteral("m"), nullptr, ItemDefines::DvdImage);
        addNamed(list, {"t3", "t1", "t2"}, disc, ItemDefines::Title);
        list.sortBy(ColumnKey::Name, Qt::AscendingOrder);
        list.tree.model.clone(disc->child(0), list.tree.model.indexOf(disc->child(0)), &list.tree.model);
        // Reads the top level alone. Asking for the disc's titles here would have the proxy sort
        // them before the move, and the test would no longer cover a folded disc.
        QCOMPARE(list.shownNames(), (QStringList{"a", "c", "m"}));

        if (dragged) {
            // A step switches the row order by itself; for a drag the caller does it around the
            // call, and this test plays that part.
            list.proxy.setSortByRow(true);
            int position = 0;
            // The dragged a stands directly above its target c, so the drop puts it behind c. That
            // is the same result as one step down, and both data rows can share the checks below.
            list.edit->slotMoveItems(list.shownIndex(tasks.at(0)), {list.shownIndex(tasks.at(1))}, position);
            list.proxy.setSortByRow(false);
        } else {
            list.select({tasks.at(1)});
            list.edit->moveDownSelected(1);
        }
        QCOMPARE(list.shownNames(), (QStringList{"c", "a", "m"}));
        // First request for the titles since the move. They were added as t3, t1, t2, so finding
        // them sorted shows that the header's order still holds below the disc.
        QCOMPARE(list.shownNames(disc), (QStringList{"t1", "t2", "t3"}));
    }

    void rowOrderSwitchIsOnOnlyDuringATopLevelPass()
    {
        EditList list;
        const QList<OxmTaskItem *> tasks = addNamed(list, {"a", "b"});
        QList<bool> duringInsertion;
        connect(&list.tree.model, &QAbstractItemModel::rowsInserted, this,
                [&] { duringInsertion.append(list.proxy.sortByRow()); });
        list.select({tasks.at(0)});
        list.edit->moveDownSelected(1);
        // Comparing the whole list checks two things at once: one step causes exactly one
        // insertion in the model, and the switch is on while it is signalled.
        QCOMPARE(duringInsertion, QList<bool>{true});
        QVERIFY(!list.proxy.sortByRow());
    }

    // A joined item's profile folder stays in row 0: the row below it and the folder itself go nowhere.
    void theProfileFolderKeepsTheFirstRow_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<Step>("direction");
        QTest::addColumn<QStringList>("order");
        const QStringList unchanged{"folder", "one", "two", "three"};
        QTest::newRow("row below the folder up") << "one" << Step::Up << unchanged;
        QTest::newRow("folder down") << "folder" << Step::Down << unchanged;
        QTest::newRow("folder up") << "folder" << Step::Up << unchanged;
        // This member passes "one" and lands in row 1, directly below the folder. It is the one
        // case here in which a row has room to move.
        QTest::newRow("second member up") << "two" << Step::Up << QStringList{"folder", "two", "one", "three"};
    }
    void theProfileFolderKeepsTheFirstRow()
    {
        QFETCH(QString, selected);
        QFETCH(Step, direction);
        QFETCH(QStringList, order);
        EditList list;
        OxmTaskItem *joined = list.add(QStringLiteral("joined"), nullptr, ItemDefines::JointVideo);
        // Added before the members so that it takes row 0, the place the test expects it to keep.
        list.add(QStringLiteral("folder"), joined, ItemDefines::ProfileFolder);
        const QList<OxmTaskItem *> members =
            addNamed(list, {"one", "two", "three"}, joined, ItemDefines::VideoComponent);
        list.view.expand(list.shownIndex(joined));
        // The folder is the fallback: if no member has the wanted name, the loop leaves the choice
        // at row 0, which is how the "folder" rows select it.
        OxmTaskItem *chosen = joined->child(0);
        for (OxmTaskItem *member : members)
            chosen = EditList::nameOf(member) == selected ? member : chosen;
        list.select({chosen});

        step(list, direction, 1);
        QCOMPARE(WatchedModel::names(joined), order);
    }

    void rowsOfTwoParentsMoveAmongTheirOwnSiblings()
    {
        EditList list;
        OxmTaskItem *first = list.add(QStringLiteral("P"), nullptr, ItemDefines::DvdImage);
        OxmTaskItem *second = list.add(QStringLiteral("Q"), nullptr, ItemDefines::DvdImage);
        const QList<OxmTaskItem *> ps = addNamed(list, {"p0", "p1", "p2"}, first, ItemDefines::Title);
        const QList<OxmTaskItem *> qs = addNamed(list, {"q0", "q1"}, second, ItemDefines::Title);
        list.view.expandAll();

        // One call serves both parents: p2 changes places with p1, and q1 with q0. Neither row
        // leaves its own disc.
        list.select({ps.at(2), qs.at(1)});
        list.edit->moveUpSelected(1);
        QCOMPARE(WatchedModel::names(first), (QStringList{"p0", "p2", "p1"}));
        QCOMPARE(WatchedModel::names(second), (QStringList{"q1", "q0"}));
        QCOMPARE(namesOf(list.selectedTasks()), (QStringList{"p2", "q1"}));

        // q1 now stands first: p2 has moved before the pass meets it, and is no longer selected.
        list.edit->moveUpSelected(1);
        QCOMPARE(WatchedModel::names(first), (QStringList{"p2", "p0", "p1"}));
        QCOMPARE(WatchedModel::names(second), (QStringList{"q1", "q0"}));
        QCOMPARE(namesOf(list.selectedTasks()), QStringList{"q1"});
    }

    // The title moves first, which frees the proxy's mapping below the disc; the disc's own step comes after.
    void aRowAndItsChildSelectedMoveTogether_data() { addShownRows(); }
    // Selecting a parent together with its child must not count the child twice: it takes one step
    // among its siblings and otherwise travels with the disc.
    void aRowAndItsChildSelectedMoveTogether()
    {
        QFETCH(Shown, shown);
        EditList list(shown);
        OxmTaskItem *disc = list.add(QStringLiteral("disc"), nullptr, ItemDefines::DvdImage);
        const QList<OxmTaskItem *> titles = addNamed(list, {"t0", "t1", "t2"}, disc, ItemDefines::Title);
        list.add(QStringLiteral("video"));
        list.view.expandAll();

        list.select({disc, titles.at(1)});
        list.edit->moveDownSelected(1);
        QCOMPARE(list.shownNames(), (QStringList{"video", "disc"}));
        QCOMPARE(list.shownNames(disc), (QStringList{"t0", "t2", "t1"}));
        QCOMPARE(namesOf(list.selectedTasks()), (QStringList{"disc", "t1"}));
        // The step inserts the moved row anew, and a tree view shows a new row folded, so the disc
        // has to be opened again after its move.
        QVERIFY(list.view.isExpanded(list.shownIndex(disc)));

        // Uses the selection left by the first step without selecting anew. That both levels
        // return to their starting order shows it still pointed at the disc and at t1.
        list.edit->moveUpSelected(1);
        QCOMPARE(list.shownNames(), (QStringList{"disc", "video"}));
        QCOMPARE(list.shownNames(disc), (QStringList{"t0", "t1", "t2"}));
        QCOMPARE(namesOf(list.selectedTasks()), (QStringList{"disc", "t1"}));
        QVERIFY(list.tree.consistent());
    }

    void anExpandedRowIsExpandedAgainAtItsPlace_data()
    {
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<bool>("dragged");
        for (const Shown shown : {Shown::ThroughProxy, Shown::Directly}) {
            const char *how = shown == Shown::ThroughProxy ? "through the proxy" : "directly";
            QTest::addRow("a step, %s", how) << shown << false;
            QTest::addRow("a drag, %s", how) << shown << true;
        }
    }
    void anExpandedRowIsExpandedAgainAtItsPlace()
    {
        QFETCH(Shown, shown);
        QFETCH(bool, dragged);
        EditList list(shown);
        OxmTaskItem *open = list.add(QStringLiteral("open"), nullptr, ItemDefines::DvdImage);
        OxmTaskItem *shut = list.add(QStringLiteral("shut"), nullptr, ItemDefines::DvdImage);
        list.add(QStringLiteral("a"), open, ItemDefines::Title);
        // Both discs get a title, so that being folded is a real state for this one and not merely
        // the lack of children.
        list.add(QStringLiteral("b"), shut, ItemDefines::Title);
        OxmTaskItem *last = list.add(QStringLiteral("last"));
        list.view.expand(list.shownIndex(open));

        list.select({open, shut});
        if (dragged) {
            int position = 0;
            // The two dragged rows stand directly above the target, so the block lands behind it,
            // as a single step down would place it.
            list.edit->slotMoveItems(list.shownIndex(last), list.view.getSortSelectionIndexList(), position);
        } else {
            list.edit->moveDownSelected(1);
        }
        QCOMPARE(WatchedModel::names(list.tree.model.rootItem()), (QStringList{"last", "open", "shut"}));
        QVERIFY(list.view.isExpanded(list.shownIndex(open)));
        // Guards against simply opening whatever was moved: just the rows that were open before
        // may be open after.
        QVERIFY(!list.view.isExpanded(list.shownIndex(shut)));
    }

    // Rows 0 to 5; the dragged rows and the target by row, the order and the position written after.
    void dragMovesPlaceTheBlockByTheTarget_data()
    {
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<QList<int>>("dragged");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("position");
        for (const Shown shown : {Shown::ThroughProxy, Shown::Directly}) {
            const char *how = shown == Shown::ThroughProxy ? "through the proxy" : "directly";
            // The block goes before its target f, so b and c end in rows 3 and 4. The position
            // written is 5, one past the last moved row.
            QTest::addRow("two rows before a lower one, %s", how) << shown << QList<int>{1, 2} << 5 << "adebcf" << 5;
            // Putting b before c would change nothing, so a drop on the next row goes behind it: b
            // ends in row 2 and the position is 3.
            QTest::addRow("onto the row below, %s", how) << shown << QList<int>{1} << 2 << "acbdef" << 3;
            // Going up, the block takes the target's own row; e ends in row 0 and the position is
            // 1.
            QTest::addRow("up before the first, %s", how) << shown << QList<int>{4} << 0 << "eabcdf" << 1;
        }
    }
    void dragMovesPlaceTheBlockByTheTarget()
    {
        QFETCH(Shown, shown);
        QFETCH(QList<int>, dragged);
        QFETCH(int, target);
        QFETCH(QString, order);
        QFETCH(int, position);
        EditList list(shown);
        const QList<OxmTaskItem *> tasks = addNamed(list, {"a", "b", "c", "d", "e", "f"});
        QModelIndexList rows;
        for (int row : dragged)
            rows.append(list.shownIndex(tasks.at(row)));
        // None of the expected positions is 0, so a call that failed to write its result would be
        // noticed.
        int written = 0;
        list.edit->slotMoveItems(list.shownIndex(tasks.at(target)), rows, written);
        QCOMPARE(written, position);
        QCOMPARE(list.shownNames().join(QString()), order);
    }

    void aDragAfterAHeaderSortDropsWhereTheViewShowsTheTarget()
    {
        EditList list;
        const QList<OxmTaskItem *> tasks = addNamed(list, {"a", "c", "d", "b"});
        list.sortBy(ColumnKey::Name, Qt::AscendingOrder);
        // a onto d, as the view shows them: a stands before d.
        list.proxy.setSortByRow(true);
        int position = 0;
        list.edit->slotMoveItems(list.shownIndex(tasks.at(2)), {list.shownIndex(tasks.at(0))}, position);
        list.proxy.setSortByRow(false);
        QCOMPARE(list.shownNames(), (QStringList{"b", "c", "a", "d"}));
        // The position counts rows in the shown order b, c, a, d, where a has row 2. In the
        // model's earlier order, a placed before d would have had row 1 and given 2.
        QCOMPARE(position, 3);
        // Reads the model itself at that position. It finds the very item that was dragged, so the
        // model has followed the shown order and the task was moved, not replaced by a copy.
        QCOMPARE(list.tree.model.getItem(list.tree.model.index(position - 1, 0)), tasks.at(0));
    }

    void dragMovesInsideJoinedItemsAndClipsBringThemUpToDate()
    {
        EditList list;
        OxmTaskItem *songs = list.add(QStringLiteral("songs"), nullptr, ItemDefines::JointAudio);
        const QList<OxmTaskItem *> parts = addNamed(list, {"one", "two"}, songs, ItemDefines::AudioComponent);
        // The parts get different texts so that the joined item's own text reveals the order in
        // which it was put together.
        parts.at(0)->itemData()->setPropValue(QString(Tag::Lyrics), QStringLiteral("first"));
        parts.at(1)->itemData()->setPropValue(QString(Tag::Lyrics), QStringLiteral("second"));
        OxmTaskItem *clip = list.add(QStringLiteral("clip"), nullptr, ItemDefines::Clip);
        const QList<OxmTaskItem *> segments = addNamed(list, {"s1", "s2"}, clip, ItemDefines::Segment);
        // The spy watches both drags, so the count of 0 after the first is needed to credit the
        // later signal to the clip.
        QSignalSpy refreshed(list.edit, &EditController::setWindowRefreshTag);

        int position = 0;
        list.edit->slotMoveItems(list.shownIndex(parts.at(0)), {list.shownIndex(parts.at(1))}, position);
        QCOMPARE(WatchedModel::names(songs), (QStringList{"two", "one"}));
        // The joined item builds its lyrics from its parts in row order, separated by an empty
        // line. With "two" now first, "second" leads, so the drop must have rebuilt them.
        QCOMPARE(songs->itemData()->profile().paramText(QString(Tag::Lyrics)), QStringLiteral("second\n\nfirst"));
        QCOMPARE(refreshed.count(), 0);

        list.edit->slotMoveItems(list.shownIndex(segments.at(0)), {list.shownIndex(segments.at(1))}, position);
        // Moving a clip's segments is announced once with true, whereas reordering the parts of
        // joined audio sent no such signal.
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(refreshed.first().first().toBool(), true);
    }
};

// The test class is defined in this source file and uses Q_OBJECT, so its moc output has to be
// included after the definition.
OXM_TEST_MAIN(TestMoves)
#include "tst_moves.moc"
