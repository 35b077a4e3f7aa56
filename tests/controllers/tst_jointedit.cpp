/*
 * Applies edited copies of a joined-pictures root to a list and checks the root's members, the
 * kept rows, the signals and the questions asked. Cases build a JointFixture, derive a JointEdit
 * from its root or fill one by hand, turn it into a free-standing copy and hand copy and root to
 * applyJointEdit. The case owns the copy, while the root belongs to the list and may be gone after
 * an edit that empties it. Where a question can come up, a BoxAnswers object must exist before the
 * apply, because it supplies the answer and records the text.
 */
#include "editsources.h"
#include "importlist.h"
#include "profiles/profilekeys.h"

using namespace ItemDefines;
using namespace EditSources;

namespace {

// A list with a joined-pictures root of the given number of members, and spare pictures for the editor.
struct JointFixture
{
    explicit JointFixture(int members, bool withOutputs = false, Shown shown = Shown::ThroughProxy) : list(shown)
    {
        // The pictures are joined by the rows the view shows, so the indexes go through shownIndex
        // and not straight from the model.
        QList<QModelIndex> rows;
        for (int i = 0; i < members; ++i)
            rows.append(list.shownIndex(addPicture(list, QStringLiteral("p%1").arg(i))));
        for (int i = 0; i < 5; ++i)
            spares.append(addPicture(list, QStringLiteral("spare%1").arg(i)));
        list.edit->join(rows);
        // The new root is found by position, as the last top-level row, so nothing may be added to
        // the list between the join and this line.
        root = list.top(list.tree.model.rowCount() - 1);
        // Both outputs go into one profile folder, which takes row 0 of the root and pushes the
        // members down by one.
        if (withOutputs) {
            list.tree.model.addProfile(list.tree.model.indexOf(root));
            list.tree.model.addProfile(list.tree.model.indexOf(root));
        }
    }

    // The editor's copy: the first members kept in order, then spares.
    std::unique_ptr<OxmTaskItem> copy(int kept, int added) const
    {
        // The edit is built from the root but leaves it untouched until it is applied. At most
        // five members can be added, since the fixture makes five spares.
        JointEdit edit = JointEdit::fromRoot(*root);
        edit.members = edit.members.mid(0, kept);
        for (int i = 0; i < added; ++i)
            edit.members.append(memberOf(spares[i]));
        return edit.editedCopy();
    }

    // The list owns the items; the pointers below only borrow them and are valid as long as their
    // rows stay in the list.
    EditList list;
    QList<OxmTaskItem *> spares;
    OxmTaskItem *root = nullptr;
};

// Leaves out the profile folder, so that a root with outputs can be compared with a copy by
// members alone.
QStringList urlsOf(const OxmTaskItem *parent)
{
    QStringList urls;
    for (int row = 0; row < parent->childCount(); ++row) {
        if (parent->child(row)->itemType() != ProfileFolder)
            urls.append(parent->child(row)->url());
    }
    return urls;
}

} // namespace

// Every case makes its own fixture, so no list, root or selection carries over from one to the
// next.
class TestJointEdit : public QObject
{
    Q_OBJECT

private slots:
    void theMembersFollowTheEditedCopy_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("withOutputs");
        QTest::newRow("three to five") << 3 << 3 << 2 << false;
        QTest::newRow("five to two") << 5 << 2 << 0 << false;
        QTest::newRow("five to two behind a profile folder") << 5 << 2 << 0 << true;
        // No member is kept here, yet the one existing row is reused for the first new picture and
        // two rows are added.
        QTest::newRow("one to three new ones") << 1 << 0 << 3 << false;
    }
    void theMembersFollowTheEditedCopy()
    {
        QFETCH(int, members);
        QFETCH(int, kept);
        QFETCH(int, added);
        QFETCH(bool, withOutputs);
        JointFixture joint(members, withOutputs);
        const int firstMember = withOutputs ? 1 : 0;
        // The pointers are noted before the edit, because afterwards they are the only way to tell
        // a reused row from a replaced one.
        QList<const OxmTaskItem *> rowsBefore;
        for (int row = 0; row < joint.root->childCount(); ++row)
            rowsBefore.append(joint.root->child(row));
        const std::unique_ptr<OxmTaskItem> edited = joint.copy(kept, added);
        // The spies start after the fixture and the copy are made, so the signals of joining and
        // adding outputs are not counted.
        QSignalSpy childrenChanged(&joint.list.tree.model, &OxmTaskItemModel::childrenChanged);
        QSignalSpy effects(joint.list.edit, &EditController::effectChanged);

        QVERIFY(joint.list.edit->applyJointEdit(edited.get(), joint.root, nullptr));
        QCOMPARE(urlsOf(joint.root), urlsOf(edited.get()));
        QCOMPARE(joint.root->childCount(), firstMember + kept + added);
        // Rows that stay keep their identity; only their content changes.
        for (int row = 0; row < firstMember + std::min(members, kept + added); ++row)
            QCOMPARE(joint.root->child(row), rowsBefore[row]);
        QVERIFY(!childrenChanged.isEmpty());
        // One edit reports its effect once, however many members it touched.
        QCOMPARE(effects.size(), 1);
    }

    void reorderedMembersMoveTheirContentWithTheirDiscKind()
    {
        JointFixture joint(3);
        // Only one member gets a disc kind of its own, so it can be followed from row 0 to row 2
        // after the swap.
        joint.root->child(0)->setDVDType(Title);
        JointEdit edit = JointEdit::fromRoot(*joint.root);
        std::swap(edit.members[0], edit.members[2]);
        const QStringList wanted{edit.members[0].item->url(), edit.members[1].item->url(), edit.members[2].item->url()};
        const std::unique_ptr<OxmTaskItem> edited = edit.editedCopy();
        // The item at row 0 must survive the swap: contents trade places between rows, the items
        // do not.
        const OxmTaskItem *first = joint.root->child(0);
        QVERIFY(joint.list.edit->applyJointEdit(edited.get(), joint.root, nullptr));
        QCOMPARE(urlsOf(joint.root), wanted);
        QCOMPARE(joint.root->child(0), first);
        QCOMPARE(joint.root->child(0)->itemDVDType(), UnknownFile);
        QCOMPARE(joint.root->child(2)->itemDVDType(), Title);
    }

    void aPicturesDisplayTimeAndANewTransitionLengthReachTheMember()
    {
        JointFixture joint(2);
        // A length set by the user is planted here so that the edit has something to reset; it
        // must read 0 once a different transition length is applied.
        joint.root->child(0)->itemData()->setPropValue(Prop::TransLengthByUser, 1'500);
        JointEdit edit = JointEdit::fromRoot(*joint.root);
        edit.members[0].displayMs = 7'000;
        // Adding to the length that was read guarantees a change, whatever the starting value is.
        edit.members[0].transitionMs = edit.members[0].transitionMs + 250;
        edit.members[1].displayMs = 2'500;
        // Added without a time of its own choosing, a picture keeps the one it has.
        edit.members.append(memberOf(joint.spares[0]));
        const std::unique_ptr<OxmTaskItem> edited = edit.editedCopy();
        QVERIFY(joint.list.edit->applyJointEdit(edited.get(), joint.root, nullptr));
        const OxmTaskItemData &first = *joint.root->child(0)->itemData();
        QCOMPARE(first.profile().param(Param::TimeDelay).toInt(), 7'000);
        QCOMPARE(first.propValue(Prop::TransLengthByUser).toInt(), 0);
        QCOMPARE(joint.root->child(1)->itemData()->profile().param(Param::TimeDelay).toInt(), 2'500);
        QCOMPARE(joint.root->child(2)->duration(), joint.spares[0]->duration());
        // Equal durations alone would also pass if both were zero.
        QVERIFY(joint.root->child(2)->duration() > 0);
    }

    void aRunningOutputIsStoppedOnlyAfterYes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("rebuilt");
        QTest::newRow("yes") << int(QDialogButtonBox::Yes) << true;
        QTest::newRow("no") << int(QDialogButtonBox::No) << false;
    }
    void aRunningOutputIsStoppedOnlyAfterYes()
    {
        QFETCH(int, answer);
        QFETCH(bool, rebuilt);
        JointFixture joint(3, true);
        OxmTaskItem *output = joint.root->firstChild(ProfileFolder)->child(0);
        // The waiting state is set on the output and not on the root, so the question shows that
        // the outputs below are looked at too.
        output->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
        // An empty copy brings up the second question, about keeping a root without members, but
        // only if the first is answered with yes.
        const std::unique_ptr<OxmTaskItem> edited = joint.copy(0, 0);
        BoxAnswers boxes{QDialogButtonBox::StandardButton(answer)};

        QCOMPARE(joint.list.edit->applyJointEdit(edited.get(), joint.root, nullptr), rebuilt);
        // Declined, nothing more is asked; accepted, the empty root is kept by the last answer (yes).
        QCOMPARE(boxes.texts.size(), rebuilt ? 2 : 1);
        QVERIFY(boxes.texts.first().startsWith(QStringLiteral("The task has already begun.")));
        // After yes the output is back to idle; after no both its state and the three members are
        // as before.
        QCOMPARE(output->status(Oxm::StatusStatusRole).toInt(), rebuilt ? int(Oxm::Idle) : int(Oxm::Waiting));
        QCOMPARE(urlsOf(joint.root).size(), rebuilt ? 0 : 3);
    }

    void anEmptiedRootIsRemovedOnNo_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");
        QTest::newRow("yes keeps it") << int(QDialogButtonBox::Yes) << true;
        QTest::newRow("no removes it") << int(QDialogButtonBox::No) << false;
    }
    void anEmptiedRootIsRemovedOnNo()
    {
        QFETCH(int, answer);
        QFETCH(bool, kept);
        JointFixture joint(3);
        // Counted after the fixture is complete, so the number covers the joined root and the
        // spare pictures.
        const int rows = joint.list.tree.model.rowCount();
        const std::unique_ptr<OxmTaskItem> edited = joint.copy(0, 0);
        BoxAnswers boxes{QDialogButtonBox::StandardButton(answer)};
        QSignalSpy notified(&joint.list.view, &OxmTaskItemView::selectionNotified);

        // The root may be gone before the lyrics and tags are looked at; the sanitizers watch that.
        QVERIFY(joint.list.edit->applyJointEdit(edited.get(), joint.root, nullptr));
        QCOMPARE(boxes.texts, QStringList{QStringLiteral(
                                  "This joint item doesn't contain any media files. Do you want to save it?")});
        // With no, the root's row is gone, so from here on the case looks at row counts and never
        // through the root pointer.
        QCOMPARE(joint.list.tree.model.rowCount(), kept ? rows : rows - 1);
        QCOMPARE(notified.size(), 1);
    }

    void aRootOutsideTheListBecomesANewJoinedRoot_data() { addShownRows(); }
    void aRootOutsideTheListBecomesANewJoinedRoot()
    {
        QFETCH(Shown, shown);
        JointFixture joint(0, false, shown);
        // This edit is filled by hand, since the fixture has no members and its root is not used.
        JointEdit edit;
        edit.kind = JointPictures;
        edit.name = QStringLiteral("holiday");
        edit.members = {memberOf(joint.spares[0]), memberOf(joint.spares[1])};
        const std::unique_ptr<OxmTaskItem> edited = edit.editedCopy();
        const int rows = joint.list.tree.model.rowCount();
        // The copy serves as its own root here. It is not in the list, so its content is added as
        // a new last row and the copy stays with the case.
        QVERIFY(joint.list.edit->applyJointEdit(edited.get(), edited.get(), nullptr));
        QCOMPARE(joint.list.tree.model.rowCount(), rows + 1);
        const OxmTaskItem *made = joint.list.top(rows);
        QCOMPARE(made->itemType(), JointPictures);
        QCOMPARE(made->itemData()->name(), QStringLiteral("holiday"));
        QCOMPARE(urlsOf(made), urlsOf(edited.get()));
    }

    void withoutACopyOrARootNothingIsAsked()
    {
        JointFixture joint(2);
        // The root is put in the waiting state so that the refusal is also tried on a task in
        // progress.
        joint.root->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
        BoxAnswers boxes(QDialogButtonBox::Yes);
        QVERIFY(!joint.list.edit->applyJointEdit(nullptr, joint.root, nullptr));
        QVERIFY(!joint.list.edit->applyJointEdit(nullptr, nullptr, nullptr));
        // This root is a valid item that lies outside the list, the case in which a real copy
        // would have made a new row.
        const std::unique_ptr<OxmTaskItem> outside = joint.copy(1, 0);
        QVERIFY(!joint.list.edit->applyJointEdit(nullptr, outside.get(), nullptr));
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(joint.root->childCount(), 2);
    }
};

OXM_TEST_MAIN(TestJointEdit)
#include "tst_jointedit.moc"
