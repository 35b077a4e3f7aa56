/*
 * Checks how the edit controller and the ViewRows helpers go between tasks, model indexes and the
 * rows a view shows. Each test builds an EditList, which holds a tree model, a view and the
 * controller, with a sorting proxy in between unless Shown::Directly is passed. The lookup by
 * address runs in both arrangements and answers with indexes of the tree model, while ViewRows
 * answers with indexes of whichever model the view shows.
 */
#include "controllers/viewrows.h"
#include "editlist.h"
#include "items/oxtaskcolumn.h"

class TestEditCore : public QObject
{
    Q_OBJECT

private slots:
    void proxyIsTheViewsSortingModel()
    {
        // With a proxy the controller reports both the proxy and the tree model behind it. Without
        // one proxyModel() is null, so code that uses it has to allow for that.
        EditList sorted;
        QCOMPARE(sorted.edit->proxyModel(), &sorted.proxy);
        QCOMPARE(sorted.edit->sourceModel(), &sorted.tree.model);
        EditList direct(Shown::Directly);
        QCOMPARE(direct.edit->proxyModel(), nullptr);
        QCOMPARE(direct.edit->parent(), &direct.view);
    }

    void findsItemsByAddressWithoutFollowingStalePointers_data() { addShownRows(); }
    void findsItemsByAddressWithoutFollowingStalePointers()
    {
        QFETCH(Shown, shown);
        EditList list(shown);
        QVERIFY(!list.edit->findIndexByItem(nullptr, {}).isValid());
        // The root item has no index of its own, so looking it up ends like a null pointer: with
        // an invalid index.
        QVERIFY(!list.edit->findIndexByItem(list.tree.model.rootItem(), {}).isValid());

        OxmTaskItem *disc = list.add(QStringLiteral("disc"), nullptr, ItemDefines::DvdImage);
        OxmTaskItem *title = list.add(QStringLiteral("title"), disc, ItemDefines::Title);
        OxmTaskItem *chapter = list.add(QStringLiteral("chapter"), title, ItemDefines::Chapter);
        OxmTaskItem *other = list.add(QStringLiteral("other"));
        QVERIFY(!list.view.isExpanded(list.shownIndex(title)));

        // Below a collapsed row, searched from the top and from an ancestor.
        const QModelIndex found = list.edit->findIndexByItem(chapter, {});
        QCOMPARE(found.model(), &list.tree.model);
        QCOMPARE(list.tree.model.getItem(found), chapter);
        QCOMPARE(found.column(), 0);
        // The second argument limits the search to what lies below that index. The disc holds the
        // chapter two levels down and "other" does not hold it; the start row itself is not part
        // of the search, so the disc is not found below the disc.
        QCOMPARE(list.edit->findIndexByItem(chapter, list.tree.model.indexOf(disc)), found);
        QVERIFY(!list.edit->findIndexByItem(chapter, list.tree.model.indexOf(other)).isValid());
        QVERIFY(!list.edit->findIndexByItem(disc, list.tree.model.indexOf(disc)).isValid());

        // A removed task leaves a dangling address that must not be followed; with the sanitizers on, a read of it
        // would be reported.
        const OxmTaskItem *stale = title;
        // Row 0 is the disc, so title and chapter are deleted with it and "other" moves up to row
        // 0. The lookup may compare the old addresses but not read through them.
        QVERIFY(list.tree.model.removeRows(0, 1));
        QVERIFY(!list.edit->findIndexByItem(stale, {}).isValid());
        QVERIFY(!list.edit->findIndexByItem(chapter, {}).isValid());
        QCOMPARE(list.edit->findIndexByItem(other, {}), list.tree.model.index(0, 0));
    }

    void viewRowsFollowTheSortedProxy()
    {
        EditList list;
        for (const char *name : {"b", "d", "a", "c"})
            list.add(QString::fromLatin1(name));
        list.sortBy(ColumnKey::Name, Qt::AscendingOrder);
        QCOMPARE(list.shownNames(), (QStringList{"a", "b", "c", "d"}));

        // Model rows 0 and 1 ("b", "d") show at 1 and 3; "b" and "c" (model rows 0 and 3) show next to each other.
        const QModelIndex b = ViewRows::toView(list.view, list.tree.model.index(0, 0));
        QCOMPARE(b.model(), &list.proxy);
        QCOMPARE(b.row(), 1);
        const QModelIndex c = ViewRows::toView(list.view, list.tree.model.index(3, 0));
        const QModelIndex d = ViewRows::toView(list.view, list.tree.model.index(1, 0));
        QVERIFY(!ViewRows::toView(list.view, QModelIndex()).isValid());

        // The indexes come in as view rows 3, 1, 2 and still give one range from 1 to 3, across
        // all columns.
        const QItemSelection merged = ViewRows::wholeRows(list.proxy, {d, b, c});
        QCOMPARE(merged.size(), 1);
        QCOMPARE(merged.first().top(), 1);
        QCOMPARE(merged.first().bottom(), 3);
        QCOMPARE(merged.first().left(), 0);
        QCOMPARE(merged.first().right(), list.proxy.columnCount() - 1);
        // Rows 1 and 3 leave a gap at row 2, so they stay two ranges.
        QCOMPARE(ViewRows::wholeRows(list.proxy, {b, d}).size(), 2);
        // Indexes of another model are no rows of the shown one.
        QVERIFY(ViewRows::wholeRows(list.proxy, {list.tree.model.index(0, 0)}).isEmpty());
    }

    void viewRowsOfTheModelItselfWithoutProxy()
    {
        EditList list(Shown::Directly);
        OxmTaskItem *root = list.add(QStringLiteral("root"));
        list.add(QStringLiteral("one"), root);
        list.add(QStringLiteral("two"), root);
        list.add(QStringLiteral("next"));
        const QModelIndex one = list.tree.model.index(0, 0, list.tree.model.index(0, 0));
        // The view shows the tree model itself here, so an index maps to itself, below a parent
        // too.
        QCOMPARE(ViewRows::toView(list.view, one), one);
        // Rows of two parents never share a range.
        const QItemSelection rows =
            ViewRows::wholeRows(list.tree.model, {list.tree.model.index(1, 0), one, one.siblingAtRow(1)});
        // "next" is a range of height 1, and the two children of "root" form another of height 2.
        // The heights add up to 3, so no row is lost or counted twice.
        QCOMPARE(rows.size(), 2);
        int selectedRows = 0;
        for (const QItemSelectionRange &range : rows)
            selectedRows += range.height();
        QCOMPARE(selectedRows, 3);
    }
};

OXM_TEST_MAIN(TestEditCore)
#include "tst_editcore.moc"
