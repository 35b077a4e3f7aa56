/*
 * Checks how selected rows are joined into a new root, how such roots are named and filled, and
 * when a join is refused. join() takes indexes of the shown rows, copies the media behind them
 * under a new root at the end of the list and selects that root, leaving the sources where they
 * are. The first member decides the root's kind, so the order of the indexes matters. Adding rows
 * must also leave the proxy's skip-sort setting as it was.
 */
#include "editsources.h"
#include "importlist.h"
#include "items/oxtaskcolumn.h"

#include <QRegularExpression>

using namespace ItemDefines;
using namespace EditSources;

namespace {

// Keeps the order of the given tasks, which join() uses both for the members and for the kind of
// the root. The indexes are those of the view and go out of date when rows move, so they are made
// anew for each call.
QList<QModelIndex> rowsOf(const EditList &list, const QList<OxmTaskItem *> &tasks)
{
    QList<QModelIndex> rows;
    for (const OxmTaskItem *task : tasks)
        rows.append(list.shownIndex(task));
    return rows;
}

// Answers the number in a name such as "Joint Item4", here 4, and -1 for any other form, "Picture
// Joint Items_1" among them. Two unnumbered names cannot pass for consecutive ones, since -1 is
// not -1 + 1.
int jointNumber(const OxmTaskItem *root)
{
    static const QRegularExpression numbered(QStringLiteral("^Joint Item(\\d+)$"));
    const QRegularExpressionMatch match = numbered.match(root->itemData()->name());
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QList<int> kindsOf(const OxmTaskItem *parent)
{
    QList<int> kinds;
    for (int row = 0; row < parent->childCount(); ++row)
        kinds.append(parent->child(row)->itemType());
    return kinds;
}

} // namespace

class TestJoins : public QObject
{
    Q_OBJECT

private slots:
    void joinCopiesTheMediaIntoANewRootOfTheFirstMembersKind_data()
    {
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<bool>("sorted");
        QTest::newRow("through the proxy") << Shown::ThroughProxy << false;
        QTest::newRow("after a header sort") << Shown::ThroughProxy << true;
        QTest::newRow("directly") << Shown::Directly << false;
    }
    void joinCopiesTheMediaIntoANewRootOfTheFirstMembersKind()
    {
        QFETCH(Shown, shown);
        QFETCH(bool, sorted);
        EditList list(shown);
        OxmTaskItem *film = addVideo(list, QStringLiteral("b film"));
        OxmTaskItem *song = addAudio(list, QStringLiteral("a song"));
        OxmTaskItem *photo = addPicture(list, QStringLiteral("c photo"));
        if (sorted)
            list.sortBy(ColumnKey::Name, Qt::AscendingOrder);

        // In the sorted run the view shows "a song" first, but the film is passed first and so
        // makes this a video root. Under it the song and the photo become video components too.
        list.edit->join(rowsOf(list, {film, song, photo}));
        QCOMPARE(list.tree.model.rowCount(), 4);
        OxmTaskItem *root = list.top(3);
        QCOMPARE(root->itemType(), JointVideo);
        QVERIFY(jointNumber(root) > 0);
        QCOMPARE(kindsOf(root), (QList<int>{VideoComponent, VideoComponent, VideoComponent}));
        QCOMPARE(root->child(1)->url(), song->url());
        // The film is still at row 0, since members are copies and the sources are not moved.
        QCOMPARE(list.top(0), film);
        QCOMPARE(list.selectedTasks(), QList<const OxmTaskItem *>{root});
        QCOMPARE(list.tree.model.getItem(list.view.currentIndex()), root);
        if (list.throughProxy()) {
            // Sorting must be on again once the join is done.
            QVERIFY(!list.proxy.skipSort());
            const int shownRow = list.shownIndex(root).row();
            // Reporting a change in the Name column gives a sorting proxy a reason to place the
            // row again. It must not move, which shows that the join had already left it in its
            // right place.
            list.tree.model.updateColumn(ColumnKey::Name, list.tree.model.indexOf(root));
            QCOMPARE(list.shownIndex(root).row(), shownRow);
        }
    }

    // The host turns the proxy's sorting off while it fills the list; an edit that adds rows leaves it so.
    void sortingTheHostSwitchedOffStaysOff()
    {
        EditList list;
        OxmTaskItem *film = addVideo(list, QStringLiteral("film"));
        // The three edits below add rows. Each has to put back the value it found; simply setting
        // it to false afterwards would turn on the sorting that the host had switched off.
        list.proxy.setSkipSort(true);

        list.edit->join(rowsOf(list, {film}));
        QVERIFY(list.proxy.skipSort());
        auto records = threePieces(*film, true);
        QVERIFY(list.edit->createClip(records, film, true, 1));
        QVERIFY(list.proxy.skipSort());
        JointEdit edit;
        edit.members = {memberOf(film)};
        const std::unique_ptr<OxmTaskItem> outside = edit.editedCopy();
        // The same task is passed as the edited copy and as the original, and it is not in the
        // list, so a new root is added. The unique_ptr still owns that task and deletes it at the
        // end of the test, so the list must hold a root of its own.
        QVERIFY(list.edit->applyJointEdit(outside.get(), outside.get(), nullptr));
        QVERIFY(list.proxy.skipSort());
        // The film plus one root each from the join, the clip and the joint edit.
        QCOMPARE(list.tree.model.rowCount(), 4);
    }

    void joinedRootsAreNumberedByTheirCounters()
    {
        EditList list;
        OxmTaskItem *film = addVideo(list, QStringLiteral("film"));
        OxmTaskItem *song = addAudio(list, QStringLiteral("song"));
        list.edit->join(rowsOf(list, {film}));
        list.edit->join(rowsOf(list, {song}));
        QCOMPARE(list.top(3)->itemType(), JointAudio);
        // The video root and the audio root draw on one counter. Only the step of 1 is compared,
        // so the test does not depend on where the counter starts.
        QCOMPARE(jointNumber(list.top(3)), jointNumber(list.top(2)) + 1);

        EditList fresh;
        OxmTaskItem *photo = addPicture(fresh, QStringLiteral("photo"));
        fresh.edit->join(rowsOf(fresh, {photo}));
        fresh.edit->join(rowsOf(fresh, {photo}));
        QCOMPARE(fresh.top(1)->itemData()->name(), QStringLiteral("Picture Joint Items_1"));
        QCOMPARE(fresh.top(2)->itemData()->name(), QStringLiteral("Picture Joint Items_2"));
        QCOMPARE(fresh.top(1)->itemType(), JointPictures);
        // Picture roots have a counter of their own that holds the next number: after _1 and _2 it
        // stands at 3.
        QCOMPARE(fresh.tree.model.pictureJointItemsIndex(), 3);
    }

    void groupsGiveTheirMediaRowsWithoutTheirProfileFolder()
    {
        EditList list;
        OxmTaskItem *source = addVideo(list, QStringLiteral("source"));
        OxmTaskItem *film = addVideo(list, QStringLiteral("film"));
        auto records = threePieces(*source, false);
        OxmTaskItem *clip = list.edit->createClip(records, source, false, 1);
        list.tree.model.addProfile(list.tree.model.indexOf(clip->child(0)));

        list.edit->join(rowsOf(list, {clip, film}));
        OxmTaskItem *root = list.top(3);
        // Three segments from the clip and the film make 4 members, with the film last because it
        // was passed last. The clip keeps its own three children.
        QCOMPARE(root->childCount(), 4);
        QCOMPARE(root->child(3)->url(), film->url());
        QCOMPARE(list.top(2)->childCount(), 3);

        // A joined root with outputs of its own: its folder stays out of the next join.
        list.tree.model.addProfile(list.tree.model.indexOf(root));
        list.tree.model.addProfile(list.tree.model.indexOf(root));
        // Makes sure that the folder exists; otherwise the next check would prove nothing about
        // leaving it out.
        QVERIFY(root->firstChild(ProfileFolder));
        list.edit->join(rowsOf(list, {root}));
        // The joined root gives its four members rather than itself. Had the folder come along,
        // there would be a fifth child.
        QCOMPARE(kindsOf(list.top(4)), QList<int>(4, VideoComponent));
    }

    void joinStopsAtTheFirstMissingSource()
    {
        EditList list;
        OxmTaskItem *film = addVideo(list, QStringLiteral("film"));
        OxmTaskItem *gone = addVideo(list, QStringLiteral("gone"));
        OxmTaskItem *other = addVideo(list, QStringLiteral("other"));
        QVERIFY(QFile::remove(gone->url()));
        QVERIFY(QFile::remove(other->url()));
        list.select({film});
        // Set up before the join so that its message box is answered with Ok and its text is kept.
        BoxAnswers boxes(QDialogButtonBox::Ok);
        list.edit->join(rowsOf(list, {film, gone, other}));
        // Two files are gone, but only the first in the passed order is named. The join then ends
        // as a whole: no root is made from the film that does exist, and the selection stays.
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Target file does not exist.\n") + gone->url()});
        QCOMPARE(list.tree.model.rowCount(), 3);
        QCOMPARE(list.selectedTasks(), QList<const OxmTaskItem *>{film});
    }

    void joinWithoutMediaChangesNothing()
    {
        EditList list;
        OxmTaskItem *unknown = list.add(QStringLiteral("unknown"), nullptr, UnknownFile);
        list.select({unknown});
        // An unknown file gives no media and the empty list gives no rows. Neither call may leave
        // an empty root behind or touch the selection.
        list.edit->join(rowsOf(list, {unknown}));
        list.edit->join({});
        QCOMPARE(list.tree.model.rowCount(), 1);
        QCOMPARE(list.selectedTasks(), QList<const OxmTaskItem *>{unknown});
    }

    void selectedItemsCanMergeOneCategoryOfTwoOrMore()
    {
        EditList list;
        OxmTaskItem *film = addVideo(list, QStringLiteral("film"));
        OxmTaskItem *song = addAudio(list, QStringLiteral("song"));
        OxmTaskItem *photo = addPicture(list, QStringLiteral("photo"));
        OxmTaskItem *unknown = list.add(QStringLiteral("unknown"), nullptr, UnknownFile);
        auto records = threePieces(*film, true);
        OxmTaskItem *clip = list.edit->createClip(records, film, true, 1);
        list.edit->join(rowsOf(list, {photo}));
        // A join appends its root, so the last row is the one just made.
        OxmTaskItem *pictures = list.top(list.tree.model.rowCount() - 1);
        OxmTaskItem *threeD = addVideo(list, QStringLiteral("3d"));
        threeD->itemData()->setPropValue(Prop::Effect3DFlag, true);

        // Unknown files are passed over in the count: film and unknown leave one video, which is
        // too few, while film, unknown and clip leave two. A joined root may stand alone, clips
        // and joined roots count with the plain tasks of their category, and a video with 3D does
        // not go with one without.
        const struct
        {
            const char *name;
            QList<OxmTaskItem *> items;
            bool answer;
        } cases[] = {
            {"nothing", {}, false},
            {"one plain task", {film}, false},
            {"one joined root", {pictures}, true},
            {"video and unknown", {film, unknown}, false},
            {"video, unknown and video", {film, unknown, clip}, true},
            {"video and audio", {film, song}, false},
            {"video clip and video", {clip, film}, true},
            {"picture and joined pictures", {photo, pictures}, true},
            {"video with 3D", {film, threeD}, false},
        };
        for (const auto &each : cases)
            QVERIFY2(list.edit->selectedItemsCanMerge(each.items) == each.answer, each.name);

        // The same root was accepted alone in the table, so it is the waiting status that makes
        // the answer no.
        pictures->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
        QVERIFY(!list.edit->selectedItemsCanMerge({pictures}));
    }

    void dropsOntoAJoinedRootAddCopiesWhereTheyFell()
    {
        EditList list;
        QList<OxmTaskItem *> photos;
        for (const char *name : {"p1", "p2", "p3", "p4", "p5"})
            photos.append(addPicture(list, QString::fromLatin1(name)));
        // Joins p1 to p3. The five photos take rows 0 to 4, which puts the root at row 5.
        list.edit->join(rowsOf(list, photos.mid(0, 3)));
        OxmTaskItem *root = list.top(5);
        const OxmTaskItem *third = root->child(2);

        // A drop on a member inserts in front of it: p4 and p5 land at 2 and 3 and push the third
        // member from 2 to 4. The dropped photos stay in the list, so it still has six top-level
        // rows.
        list.edit->slotDragAddJointItems(list.shownIndex(third), rowsOf(list, photos.mid(3)));
        QCOMPARE(root->childCount(), 5);
        QCOMPARE(root->child(2)->url(), photos[3]->url());
        QCOMPARE(root->child(3)->url(), photos[4]->url());
        QCOMPARE(root->child(4), third);
        QCOMPARE(list.tree.model.rowCount(), 6);

        // A drop on the root itself appends, here at position 5.
        list.edit->slotDragAddJointItems(list.shownIndex(root), rowsOf(list, {photos[0]}));
        QCOMPARE(root->child(5)->url(), photos[0]->url());

        // Onto a task outside any joined root: nothing.
        list.edit->slotDragAddJointItems(list.shownIndex(photos[1]), rowsOf(list, {photos[2]}));
        QCOMPARE(root->childCount(), 6);
        QCOMPARE(photos[1]->childCount(), 0);
    }

    void joinedRootKindFollowsTheFirstMember_data()
    {
        // The kinds travel as plain integers in the table and are cast back to ITEM_TYPE for the
        // call.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("video");
        QTest::addColumn<int>("root");
        QTest::newRow("picture") << int(Picture) << false << int(JointPictures);
        QTest::newRow("chapter") << int(Chapter) << true << int(JointVideo);
        QTest::newRow("video component") << int(VideoComponent) << true << int(JointVideo);
        QTest::newRow("CUE track") << int(CueTrack) << false << int(JointAudio);
        QTest::newRow("audio component") << int(AudioComponent) << false << int(JointAudio);
        // A segment can come from either medium, so its kind alone does not settle the root; the
        // video flag decides between the two.
        QTest::newRow("video segment") << int(Segment) << true << int(JointVideo);
        QTest::newRow("audio segment") << int(Segment) << false << int(JointAudio);
        // A clip root or a profile folder cannot be a first member itself, and UnknownFile is the
        // answer that says so.
        QTest::newRow("clip root") << int(Clip) << true << int(UnknownFile);
        QTest::newRow("profile folder") << int(ProfileFolder) << false << int(UnknownFile);
    }
    void joinedRootKindFollowsTheFirstMember()
    {
        QFETCH(int, kind);
        QFETCH(bool, video);
        QFETCH(int, root);
        QCOMPARE(int(EditRules::joinedRootKind(ITEM_TYPE(kind), video)), root);
    }
};

OXM_TEST_MAIN(TestJoins)
#include "tst_joins.moc"
