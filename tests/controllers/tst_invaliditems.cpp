/*
 * Checks that invalid tasks, here those of kind UnknownFile, are found, hidden, shown again and
 * removed at the top level and inside a joined root. Hiding is a state of the view's rows,
 * together with a flag in the controller that decides what happens to tasks arriving later through
 * slotIpFinished().
 */
#include "editlist.h"
#include "items/oxtaskcolumn.h"

class TestInvalidItems : public QObject
{
    Q_OBJECT

    static bool hidden(const EditList &list, const OxmTaskItem *item)
    {
        // The view hides a row by its number below a parent, so the task must first be turned into
        // the index that the view shows.
        const QModelIndex shown = list.shownIndex(item);
        return list.view.isRowHidden(shown.row(), shown.parent());
    }

private slots:
    void findsHidesShowsAndRemovesInvalidItemsAtEveryDepth_data() { addShownRows(); }
    void findsHidesShowsAndRemovesInvalidItemsAtEveryDepth()
    {
        QFETCH(Shown, shown);
        EditList list(shown);
        QVERIFY(!list.edit->hasInvalidItem());
        OxmTaskItem *video = list.add(QStringLiteral("video"));
        OxmTaskItem *unknown = list.add(QStringLiteral("unknown"), nullptr, ItemDefines::UnknownFile);
        OxmTaskItem *joined = list.add(QStringLiteral("joined"), nullptr, ItemDefines::JointVideo);
        OxmTaskItem *deep = list.add(QStringLiteral("deep"), joined, ItemDefines::UnknownFile);
        list.add(QStringLiteral("part"), joined, ItemDefines::VideoComponent);
        // Through the proxy, video, unknown, joined now show as joined, unknown, video, so shown
        // rows and model rows differ.
        list.sortBy(ColumnKey::Name, Qt::AscendingOrder);
        QVERIFY(list.edit->hasInvalidItem());

        list.edit->hideInvalidItem({}, true);
        QVERIFY(hidden(list, unknown));
        QVERIFY(hidden(list, deep));
        QVERIFY(!hidden(list, video));

        // While hiding is on, an invalid task is hidden as it arrives; a valid one stays.
        OxmTaskItem *late = list.add(QStringLiteral("late"), nullptr, ItemDefines::UnknownFile);
        OxmTaskItem *good = list.add(QStringLiteral("good"));
        list.edit->slotIpFinished(late);
        list.edit->slotIpFinished(good);
        QVERIFY(hidden(list, late));
        QVERIFY(!hidden(list, good));

        // A subtree call leaves the flag alone.
        list.edit->hideInvalidItem(list.shownIndex(joined), false);
        // Only rows below the joined root reappear. The top-level "unknown" stays hidden, and the
        // next invalid arrival is hidden as well.
        QVERIFY(!hidden(list, deep));
        QVERIFY(hidden(list, unknown));
        OxmTaskItem *stillHidden = list.add(QStringLiteral("still hidden"), nullptr, ItemDefines::UnknownFile);
        list.edit->slotIpFinished(stillHidden);
        QVERIFY(hidden(list, stillHidden));
        // An invalid index means the whole list, and this call does switch the flag off, so
        // "later" stays visible.
        list.edit->hideInvalidItem({}, false);
        QVERIFY(!hidden(list, unknown));
        OxmTaskItem *later = list.add(QStringLiteral("later"), nullptr, ItemDefines::UnknownFile);
        list.edit->slotIpFinished(later);
        QVERIFY(!hidden(list, later));

        // Five invalid tasks go, four at the top level and "deep" in the joined root, which itself
        // stays with its valid part. The pointers to the removed tasks must not be used after
        // this.
        list.edit->removeInvalidItems({});
        QVERIFY(!list.edit->hasInvalidItem());
        QCOMPARE(EditList::names(list.tree.model.rootItem()), (QStringList{"video", "joined", "good"}));
        QCOMPARE(EditList::names(joined), QStringList{"part"});
    }
};

OXM_TEST_MAIN(TestInvalidItems)
#include "tst_invaliditems.moc"
