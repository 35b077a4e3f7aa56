/*
 * Checks how the task model builds the children of a clip root and brings them up to date.
 * ClipTree sets up a source task and an empty root; make() adds the first clips and update() hands
 * over a new list, which is matched to the existing children by clip id. Separate clips each carry
 * a profile and are converted on their own, while merged clips leave the profile to the root,
 * which also holds their total length. Further outputs, added with addProfile, must survive an
 * update or go, depending on which of the two forms the root takes.
 */
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "profiles/oxprofilemanager.h"

#include "logpoints.h"
#include "support/sandbox.h"
#include "taskfixture.h"

namespace {

using Kind = ItemDefines::ITEM_TYPE;
using Clips = QList<QMap<QString, QVariant>>;

// A clip from start to end, in seconds.
QMap<QString, QVariant> clip(int id, int start, int end)
{
    // IsMs is false because the times are in seconds, whereas duration() answers in milliseconds.
    // Max stays at 600 even where a test uses a later end.
    return {{Prop::ClipId, id}, {Prop::Start, start},     {Prop::End, end},
            {Prop::Max, 600},   {Prop::SegmentIndex, id}, {Prop::IsMs, false}};
}

// Lists the children's clip ids in row order, with -1 for a profile folder. A child without an id
// would read as 0, so tests should use ids above 0.
QList<int> idsOf(const OxmTaskItem *root)
{
    QList<int> ids;
    for (int row = 0; row < root->childCount(); ++row)
        ids.append(root->child(row)->itemType() == Kind::ProfileFolder
                       ? -1
                       : root->child(row)->itemData()->propValue(Prop::ClipId).toInt());
    return ids;
}

// A source task, its clip root and the model's current profile.
struct ClipTree
{
    ClipTree()
    {
        OxProfileManager *manager = OxProfileManager::instance(nullptr, false);
        tree.model.setProfileManager(manager);
        mp4 = manager->templateUrl("mp4", QString());
        mkv = manager->templateUrl("mkv", QString());
        // Set before any task is added: the tests expect this profile on separate clips and on a
        // root that becomes merged.
        tree.model.setCurrentProfile(mp4, QString());
        source = tree.add(Kind::Video, nullptr, {{Prop::MediaType, "video"}});
        source->setUrl("/films/long.mp4");
        source->itemData()->setStreams({TaskTree::stream("video"), TaskTree::stream("audio")});
        // An extra track on the source's profile lets a test see that clips receive the source's
        // profile data and not just its address.
        source->itemData()->profile().m_extAu.addStandardAuUrl("/films/long.aac");
        root = tree.add(Kind::Clip);
    }

    // Looked up anew for each call, since a plain QModelIndex must not be kept while the model's
    // rows change.
    QModelIndex rootIndex() { return tree.model.indexOf(root); }
    void make(const Clips &clips, bool merge)
    {
        // The mark is set by hand only for the first clips. update() leaves it alone, so a change
        // of the mark seen after an update comes from the model.
        if (merge)
            root->setTypeMark(OxmTaskItem::ClipsMerged);
        tree.model.addClipChildrenItems(rootIndex(), source->itemData(), clips, merge, Kind::Video);
    }
    void update(const Clips &clips, bool merge)
    {
        tree.model.updateClipChildrenItems(rootIndex(), source->itemData(), clips, merge, Kind::Video);
    }

    TaskTree tree;
    QString mp4;
    QString mkv;
    OxmTaskItem *source = nullptr;
    OxmTaskItem *root = nullptr;
};

} // namespace

class TestTaskClips : public QObject
{
    Q_OBJECT

private slots:
    void separate_clips_are_tasks_of_their_own()
    {
        ClipTree t;
        t.make({clip(1, 0, 60), clip(2, 60, 100), clip(3, 100, 200)}, false);
        QCOMPARE(t.root->childCount(), 3);
        for (int row = 0; row < 3; ++row) {
            const OxmTaskItem *segment = t.root->child(row);
            QCOMPARE(segment->itemType(), Kind::Segment);
            QCOMPARE(segment->itemCipType(), Kind::Video);
            QCOMPARE(segment->url(), "/films/long.mp4");
            QCOMPARE(segment->templateUrl(), t.mp4);
            QCOMPARE(segment->itemData()->profile().m_extAu.getStandardAuUrl(), "/films/long.aac");
            QCOMPARE(segment->itemData()->propValue(Prop::Merge), QVariant(false));
            QCOMPARE(segment->itemData()->propValue(Prop::FileSize).toString(), "--");
            QCOMPARE(segment->itemData()->propValue(Prop::ClipId).toInt(), row + 1);
            QCOMPARE(segment->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Idle));
            QCOMPARE(segment->status(Oxm::StatusResultRole).toInt(), int(Oxm::InfoRead));
        }
        // The second clip runs from 60 to 100 seconds, which is 40,000 ms.
        QCOMPARE(t.root->child(1)->itemData()->duration(), 40'000);
        // Separate clips have no common length, so the root lacks the property altogether.
        QVERIFY(!t.root->itemData()->props().contains(Prop::Duration));
    }

    void merged_clips_add_up_in_their_root_data()
    {
        QTest::addColumn<int>("lastEnd");
        QTest::addColumn<QString>("duration");
        // The clips last 60, 40 and 100 seconds; together that is 200 seconds, or 00:03:20.
        QTest::newRow("minutes") << 200 << "00:03:20";
        // With the last end at 90,000 seconds the lengths add up to 25 hours, and the text stays
        // empty from a full day on.
        QTest::newRow("a day or more") << 25 * 3600 << "";
    }

    void merged_clips_add_up_in_their_root()
    {
        QFETCH(int, lastEnd);
        QFETCH(QString, duration);
        ClipTree t;
        t.make({clip(1, 0, 60), clip(2, 60, 100), clip(3, 100, lastEnd)}, true);
        for (int row = 0; row < 3; ++row) {
            // Merged clips have no profile of their own, because the root is the one output.
            QCOMPARE(t.root->child(row)->templateUrl(), QString());
            QCOMPARE(t.root->child(row)->templateGroupUrl(), QString());
            QCOMPARE(t.root->child(row)->itemData()->propValue(Prop::Merge), QVariant(true));
        }
        QCOMPARE(t.root->itemData()->propValue(Prop::Duration).toString(), duration);
    }

    void an_update_keeps_the_clips_still_wanted_in_their_new_order()
    {
        ClipTree t;
        t.make({clip(1, 0, 10), clip(2, 10, 20), clip(3, 20, 30)}, false);
        OxmTaskItem *one = t.root->child(0);
        OxmTaskItem *three = t.root->child(2);
        one->setCheckState(Qt::Unchecked);
        const LogPoints points(QStringLiteral("taskmodelclips.cpp"));
        QMap<QString, QVariant> noId = clip(9, 0, 5);
        noId.remove(Prop::ClipId);
        // Clip 2 is missing and goes, 7 is new, the entry without an id is skipped, and 3 and 1
        // change places.
        t.update({clip(3, 25, 35), clip(7, 40, 50), noId, clip(1, 0, 10)}, false);
        QCOMPARE(points.count(), 2);
        QCOMPARE(idsOf(t.root), (QList<int>{3, 7, 1}));
        // Comparing pointers shows that kept clips are the same items, moved and not rebuilt, so
        // the check state set above lives on while the times are replaced.
        QCOMPARE(t.root->child(0), three);
        QCOMPARE(t.root->child(2), one);
        QCOMPARE(one->checkState(), int(Qt::Unchecked));
        QCOMPARE(three->itemData()->duration(), 10'000);
        QCOMPARE(three->itemData()->propValue(Prop::Start).toString(), "00:00:25");
        QVERIFY(!t.tree.model.contains(nullptr));
    }

    void a_repeated_clip_is_kept_once()
    {
        ClipTree t;
        t.make({clip(1, 0, 10), clip(1, 10, 20)}, false);
        t.update({clip(1, 0, 10)}, false);
        QCOMPARE(idsOf(t.root), (QList<int>{1}));
    }

    void outputs_of_a_kept_clip_take_its_new_times()
    {
        ClipTree t;
        t.make({clip(1, 0, 10)}, false);
        OxmTaskItem *segment = t.root->child(0);
        // The first call of addProfile gives the segment two outputs as children.
        t.tree.model.addProfile(t.tree.model.indexOf(segment));
        QCOMPARE(segment->childCount(), 2);
        OxmTaskItem *output = segment->child(1);
        output->itemData()->setName("my output");
        t.update({clip(1, 30, 45)}, false);
        QCOMPARE(t.root->child(0), segment);
        QCOMPARE(segment->childCount(), 2);
        QVERIFY(segment->typeMark().testFlag(OxmTaskItem::HasOutputProfiles));
        QCOMPARE(output->itemData()->name(), "my output");
        // The kept output has its own item data, so the new end must be written there as well as
        // in the segment. The name given by the user stays.
        QCOMPARE(output->itemData()->propValue(Prop::End).toString(), "00:00:45");
        QVERIFY(t.tree.model.contains(output));
    }

    void separate_clips_become_one_output()
    {
        ClipTree t;
        t.make({clip(1, 0, 10), clip(2, 10, 30)}, false);
        OxmTaskItem *segment = t.root->child(0);
        t.tree.model.addProfile(t.tree.model.indexOf(segment));
        // A finished result is set first so that InfoRead after the update proves a reset: the
        // merged output has not been made yet.
        t.root->itemData()->status().m_result = Oxm::Done;

        t.update({clip(1, 0, 10), clip(2, 10, 30)}, true);
        QVERIFY(t.root->typeMark().testFlag(OxmTaskItem::ClipsMerged));
        QCOMPARE(t.root->templateUrl(), t.mp4);
        QCOMPARE(t.root->itemData()->status().m_result, int(Oxm::InfoRead));
        // The segment's own outputs and its profile go, since only the root is converted from now
        // on.
        QCOMPARE(segment->childCount(), 0);
        QVERIFY(!segment->typeMark().testFlag(OxmTaskItem::HasOutputProfiles));
        QCOMPARE(segment->templateUrl(), QString());
    }

    void a_merged_root_with_outputs_hands_the_first_to_each_clip()
    {
        ClipTree t;
        t.make({clip(1, 0, 10), clip(2, 10, 30)}, true);
        t.tree.model.addProfile(t.rootIndex()); // a folder with two outputs before the clips
        OxmTaskItem *folder = t.root->child(0);
        QCOMPARE(folder->itemType(), Kind::ProfileFolder);
        t.tree.model.copyProfileDataFrom(t.root, folder->child(0));
        // Only the first output is switched to mkv. Finding mkv on the clips later shows that they
        // took it from this output and not from the current profile, which is mp4.
        folder->child(0)->itemData()->profile().setUrl(t.mkv);

        // Merged again: the folder stays first, and a new clip counts in the length.
        t.update({clip(2, 10, 30), clip(5, 100, 160)}, true);
        QCOMPARE(t.root->child(0), folder);
        QCOMPARE(idsOf(t.root), (QList<int>{-1, 2, 5}));
        // Clip 2 lasts 20 seconds and clip 5 lasts 60, so the total is 80 seconds. The dropped
        // clip 1 no longer counts.
        QCOMPARE(t.root->itemData()->propValue(Prop::Duration).toString(), "00:01:20");

        // Going separate removes the folder. Both the kept clip 2 and the new clip 6 take over the
        // profile of its first output.
        t.update({clip(2, 10, 30), clip(6, 0, 5)}, false);
        QCOMPARE(idsOf(t.root), (QList<int>{2, 6}));
        for (int row = 0; row < 2; ++row)
            QCOMPARE(t.root->child(row)->templateUrl(), t.mkv);
        QVERIFY(!t.root->typeMark().testFlag(OxmTaskItem::ClipsMerged));
        QVERIFY(!t.root->typeMark().testFlag(OxmTaskItem::HasOutputProfiles));
    }

    // Outputs put straight under a clip root that had no clips yet do not survive its first clips; nor does the mark.
    void a_root_whose_outputs_went_is_its_own_output_again_data()
    {
        QTest::addColumn<bool>("merge");
        QTest::newRow("merged") << true;
        QTest::newRow("separate") << false;
    }

    void a_root_whose_outputs_went_is_its_own_output_again()
    {
        QFETCH(bool, merge);
        ClipTree t;
        // An empty list leaves a merged root without clips. Its outputs then become direct
        // children, with no folder around them.
        t.make({}, true);
        t.tree.model.addProfile(t.rootIndex());
        QCOMPARE(t.root->childCount(), 2);
        QVERIFY(t.root->typeMark().testFlag(OxmTaskItem::HasOutputProfiles));
        t.update({clip(1, 0, 10)}, merge);
        QCOMPARE(idsOf(t.root), QList<int>{1});
        QVERIFY(!t.root->typeMark().testFlag(OxmTaskItem::HasOutputProfiles));
        // A merged root is converted itself; with separate clips the clips are converted instead,
        // so the root must not be.
        QCOMPARE(t.root->isConvertable(), merge);
    }

    // An invalid root index, a missing source and a missing merge root each log one point and
    // return. The two rows left are the source and the clip root.
    void nothing_is_done_without_a_root_or_a_source()
    {
        ClipTree t;
        const LogPoints points(QStringLiteral("taskmodelclips.cpp"));
        t.tree.model.addClipChildrenItems(QModelIndex(), t.source->itemData(), {clip(1, 0, 1)}, false, Kind::Video);
        t.tree.model.updateClipChildrenItems(t.rootIndex(), nullptr, {clip(1, 0, 1)}, false, Kind::Video);
        t.tree.model.updateMergeItemInfo(nullptr);
        QCOMPARE(points.count(), 3);
        QCOMPARE(t.tree.model.rowCount(), 2);
    }
};

OXM_TEST_MAIN(TestTaskClips)
#include "tst_taskclips.moc"
