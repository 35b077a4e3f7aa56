/*
 * Clones selected tasks and checks the copies' names, places, states and the view afterwards. The
 * numbering rule is tried on plain strings through EditRules, the rest through EditList, where
 * select() comes before each clone() because clone() works on the view's selection. Copies go
 * after the last sibling under the same parent, so the cases find them by position with top() or
 * child().
 */
#include "controllers/editrules.h"
#include "editlist.h"
#include "items/oxtaskcolumn.h"

#include <QSignalSpy>

namespace {

int statusOf(const OxmTaskItem *item, Oxm::TaskItemRole role)
{
    return item->status(role).toInt();
}

void setRunState(OxmTaskItem *item, Oxm::TaskStatus status, int result)
{
    item->setStatus(QVariant(int(status)), Oxm::StatusStatusRole);
    item->setStatus(QVariant(result), Oxm::StatusResultRole);
}

} // namespace

class TestClones : public QObject
{
    Q_OBJECT

private slots:
    void numberedNames_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("siblings");
        QTest::addColumn<QString>("name");
        // One character more than the longest base whose numbered siblings are counted.
        const QString longBase(1025, u'x');
        QTest::newRow("first clone") << "Movie" << QStringList{"Movie"} << "Movie(1)";
        // The next number is the largest one plus one, here 3 + 1; the free 2 is not filled.
        QTest::newRow("after the largest, gaps stay")
            << "Movie" << QStringList{"Movie", "Movie(1)", "Movie(3)"} << "Movie(4)";
        // A number already in the base belongs to the name. The sibling "Movie(3)" equals the base
        // and has no number after it, so counting starts at 1.
        QTest::newRow("a numbered name gets a number of its own")
            << "Movie(3)" << QStringList{"Movie", "Movie(3)"} << "Movie(3)(1)";
        // The digits are read as a number: 007 is 7, so the clone gets 8.
        QTest::newRow("leading zeros count") << "Movie" << QStringList{"Movie(007)"} << "Movie(8)";
        QTest::newRow("five digits do not count") << "Movie" << QStringList{"Movie(12345)"} << "Movie(1)";
        QTest::newRow("after four nines") << "Movie" << QStringList{"Movie(9999)"} << "Movie(10000)";
        // Only numbers of up to four digits count. 10000 is passed over, 9999 stays the largest,
        // and the result repeats a name that a sibling already has.
        QTest::newRow("and again") << "Movie" << QStringList{"Movie(9999)", "Movie(10000)"} << "Movie(10000)";
        QTest::newRow("case counts") << "Movie" << QStringList{"movie(5)"} << "Movie(1)";
        QTest::newRow("the first group takes all it can") << "A(1)" << QStringList{"A(1)(2)"} << "A(1)(3)";
        // Past 1024 characters the sibling's 4 is ignored and the number is 1; at exactly 1024, in
        // the next row, it counts and gives 5.
        QTest::newRow("a base over 1024 characters") << longBase << QStringList{longBase + "(4)"} << longBase + "(1)";
        QTest::newRow("a base of 1024 characters")
            << longBase.left(1024) << QStringList{longBase.left(1024) + "(4)"} << longBase.left(1024) + "(5)";
        // The base must not be used as a pattern for QString::arg(), which would replace the %1 in
        // it.
        QTest::newRow("placeholders in the base stay") << "a%1b" << QStringList{"a%1b(2)"} << "a%1b(3)";
        QTest::newRow("a line break in the base") << "a\nb" << QStringList{"a\nb(1)"} << "a\nb(2)";
        // The bracketed number counts only at the very end of a sibling's name.
        QTest::newRow("brackets elsewhere do not count") << "Movie" << QStringList{"Movie(2) cut"} << "Movie(1)";
    }
    void numberedNames()
    {
        QFETCH(QString, base);
        QFETCH(QStringList, siblings);
        QFETCH(QString, name);
        QCOMPARE(EditRules::cloneName(base, EditRules::nextCloneNumber(base, siblings)), name);
    }

    void canCloneOnlyCloneableKinds_data()
    {
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<bool>("cloneable");
        QTest::newRow("nothing") << QList<int>{} << false;
        QTest::newRow("a video and a picture") << QList<int>{ItemDefines::Video, ItemDefines::Picture} << false;
        QTest::newRow("a title and a joined video") << QList<int>{ItemDefines::Title, ItemDefines::JointVideo} << true;
        // The joined kinds differ: a joined video passes in the row above, a joined audio item
        // does not.
        QTest::newRow("a joined audio item") << QList<int>{ItemDefines::JointAudio} << false;
    }
    void canCloneOnlyCloneableKinds()
    {
        QFETCH(QList<int>, kinds);
        QFETCH(bool, cloneable);
        EditList list;
        QList<OxmTaskItem *> items;
        for (int kind : kinds)
            items.append(list.add(QStringLiteral("task"), nullptr, ItemDefines::ITEM_TYPE(kind)));
        QCOMPARE(list.edit->canClone(items), cloneable);
    }

    void theListHoldsEachSelectedTaskWithoutASelectedAncestor()
    {
        EditList list;
        OxmTaskItem *disc = list.add(QStringLiteral("disc"), nullptr, ItemDefines::DvdImage);
        OxmTaskItem *title = list.add(QStringLiteral("title"), disc, ItemDefines::Title);
        OxmTaskItem *chapter = list.add(QStringLiteral("chapter"), title, ItemDefines::Chapter);
        OxmTaskItem *video = list.add(QStringLiteral("video"));
        list.view.expandAll();

        list.select({disc, chapter});
        // The title between them is not selected, so the chapter is dropped only if the search
        // goes up past its direct parent to the disc.
        QCOMPARE(list.edit->cloneList(), QList<OxmTaskItem *>{disc});
        // An ancestor selected after its descendants stands where it was selected.
        list.select({chapter, video, title});
        QCOMPARE(list.edit->cloneList(), (QList<OxmTaskItem *>{video, title}));
    }

    void clonesAreNumberedAmongTheirSiblings_data() { addShownRows(); }
    void clonesAreNumberedAmongTheirSiblings()
    {
        QFETCH(Shown, shown);
        EditList list(shown);
        OxmTaskItem *movie = list.add(QStringLiteral("Movie"));
        list.select({movie});
        list.edit->clone();
        // Selected again so that the second clone is made from Movie, whatever the first call left
        // selected.
        list.select({movie});
        list.edit->clone();
        QCOMPARE(WatchedModel::names(list.tree.model.rootItem()), (QStringList{"Movie", "Movie(1)", "Movie(2)"}));

        list.select({list.top(1)});
        list.edit->clone();
        // Cloning "Movie(1)" starts a number of its own instead of going on to "Movie(3)".
        QCOMPARE(EditList::nameOf(list.top(3)), QStringLiteral("Movie(1)(1)"));

        // Two selected tasks of one name: the second clone counts the first.
        OxmTaskItem *other = list.add(QStringLiteral("Movie"));
        list.select({movie, other});
        list.edit->clone();
        // The five tasks so far fill rows 0 to 4, so the clones are rows 5 and 6. "Movie(1)(1)"
        // does not count for the base "Movie", which leaves 2 as the largest number before them.
        QCOMPARE(EditList::nameOf(list.top(5)), QStringLiteral("Movie(3)"));
        QCOMPARE(EditList::nameOf(list.top(6)), QStringLiteral("Movie(4)"));
        QVERIFY(list.tree.consistent());
    }

    void aClipIsNumberedByItsOwnName()
    {
        EditList list;
        OxmTaskItem *clip = list.add(QStringLiteral("Holiday"), nullptr, ItemDefines::Clip);
        list.add(QStringLiteral("Holiday(2)"), nullptr, ItemDefines::Clip);
        // The shown name of a clip has a prefix before its own name. Numbering must use the part
        // after the prefix, or "Holiday(2)" would not be found as a sibling.
        const QString shown = clip->data(QStringLiteral("name")).toString();
        QVERIFY2(shown.endsWith(QStringLiteral(" - Holiday")), qPrintable(shown));
        QCOMPARE(list.edit->cloneName(clip), QStringLiteral("Holiday(3)"));
        list.select({clip});
        list.edit->clone();
        QCOMPARE(EditList::nameOf(list.top(2)), QStringLiteral("Holiday(3)"));

        // In one operation a clip counts the videos cloned before it, as it does in the next one.
        OxmTaskItem *trip = list.add(QStringLiteral("Trip"), nullptr, ItemDefines::Clip);
        const QList<OxmTaskItem *> videos{list.add(QStringLiteral("Trip")), list.add(QStringLiteral("Trip"))};
        OxmTaskItem *other = list.add(QStringLiteral("Trip"), nullptr, ItemDefines::Clip);
        list.select({trip, videos.at(0), videos.at(1), other});
        list.edit->clone();
        // The first seven rows are the originals. The first clip gets 1, and the first video gets
        // 1 as well, so a clip does not count for a video. The second video gets 2, and the last
        // clip, which counts the videos too, gets 3.
        QCOMPARE(WatchedModel::names(list.tree.model.rootItem()).mid(7),
                 (QStringList{"Trip(1)", "Trip(1)", "Trip(2)", "Trip(3)"}));
    }

    // A running title with its chapters: the clone goes last under the disc, everything in it idle with result 3,
    // the chapters under their own names; the source keeps its state.
    void aCloneStartsIdleWithItsSubtree_data() { addShownRows(); }
    void aCloneStartsIdleWithItsSubtree()
    {
        QFETCH(Shown, shown);
        EditList list(shown);
        OxmTaskItem *disc = list.add(QStringLiteral("disc"), nullptr, ItemDefines::DvdImage);
        OxmTaskItem *title = list.add(QStringLiteral("Title 1"), disc, ItemDefines::Title);
        list.add(QStringLiteral("Title 2"), disc, ItemDefines::Title);
        for (const char *name : {"c1", "c2"})
            setRunState(list.add(QString::fromLatin1(name), title, ItemDefines::Chapter), Oxm::Working, Oxm::NoResult);
        setRunState(title, Oxm::Working, Oxm::NoResult);
        list.view.expandAll();
        // The spy starts after the tree is built, so that only resets caused by clone() are
        // counted.
        QSignalSpy resets(&list.tree.model, &QAbstractItemModel::modelReset);

        list.select({title});
        list.edit->clone();
        // The clone is the third child, after "Title 2", and not next to the title it was made
        // from.
        QCOMPARE(disc->childCount(), 3);
        OxmTaskItem *copy = disc->child(2);
        QCOMPARE(copy->itemType(), ItemDefines::Title);
        QCOMPARE(EditList::nameOf(copy), QStringLiteral("Title 1(1)"));
        QCOMPARE(WatchedModel::names(copy), (QStringList{"c1", "c2"}));
        for (const OxmTaskItem *item : {copy, copy->child(0), copy->child(1)}) {
            QCOMPARE(statusOf(item, Oxm::StatusStatusRole), int(Oxm::Idle));
            QCOMPARE(statusOf(item, Oxm::StatusResultRole), int(Oxm::InfoRead));
        }
        QCOMPARE(statusOf(title, Oxm::StatusStatusRole), int(Oxm::Working));
        QCOMPARE(resets.count(), 1);
        // Only the sorting proxy makes the clone current.
        QCOMPARE(list.view.currentIndex(), list.throughProxy() ? list.shownIndex(copy) : QModelIndex());
        QVERIFY(list.tree.consistent());
    }

    void severalSubtreesResetTheListOnceAndInvalidRowsStayHidden()
    {
        EditList list;
        OxmTaskItem *first = list.add(QStringLiteral("one"), nullptr, ItemDefines::DvdImage);
        OxmTaskItem *second = list.add(QStringLiteral("two"), nullptr, ItemDefines::DvdImage);
        list.add(QStringLiteral("t"), first, ItemDefines::Title);
        list.add(QStringLiteral("t"), second, ItemDefines::Title);
        OxmTaskItem *unreadable = list.add(QStringLiteral("bad"), nullptr, ItemDefines::UnknownFile);
        // A model reset makes a tree view forget its hidden rows, so clone() has to hide the
        // unreadable task again. The check before cloning shows that it was hidden to begin with.
        list.edit->hideInvalidItem({}, true);
        QVERIFY(list.view.isRowHidden(list.shownIndex(unreadable).row(), {}));
        QSignalSpy resets(&list.tree.model, &QAbstractItemModel::modelReset);

        list.select({first, second});
        list.edit->clone();
        // Two discs, each with a title below it, still have to share a single reset.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(WatchedModel::names(list.tree.model.rootItem()),
                 (QStringList{"one", "two", "bad", "one(1)", "two(1)"}));
        QCOMPARE(list.top(3)->childCount(), 1);
        QVERIFY(list.view.isRowHidden(list.shownIndex(unreadable).row(), {}));
        // With several clones the last one becomes current, here "two(1)" in row 4.
        QCOMPARE(list.view.currentIndex(), list.shownIndex(list.top(4)));
    }

    void aSortedListShowsTheLastCloneAsCurrent()
    {
        EditList list;
        for (const char *name : {"b", "c", "a"})
            list.add(QString::fromLatin1(name));
        list.sortBy(ColumnKey::Name, Qt::DescendingOrder);
        list.select({list.top(0), list.top(2)});
        list.edit->clone();
        // The model keeps the order b, c, a under the sort, so the clones of b and a are rows 3
        // and 4.
        const OxmTaskItem *lastClone = list.top(4);
        QCOMPARE(EditList::nameOf(lastClone), QStringLiteral("a(1)"));
        QCOMPARE(list.tree.model.getItem(list.view.currentIndex()), lastClone);
    }

    void nothingSelectedClonesNothing()
    {
        EditList list;
        OxmTaskItem *task = list.add(QStringLiteral("a"));
        list.view.setCurrentIndex(list.shownIndex(task));
        // clearSelection() leaves the current index where it is. The task is then current but not
        // selected, and clone() must go by the selection alone.
        list.view.selectionModel()->clearSelection();
        list.edit->clone();
        QCOMPARE(list.tree.model.rowCount(), 1);
        // Even with nothing to clone, the call leaves the view without a current row.
        QVERIFY(!list.view.currentIndex().isValid());
    }
};

OXM_TEST_MAIN(TestClones)
#include "tst_clones.moc"
