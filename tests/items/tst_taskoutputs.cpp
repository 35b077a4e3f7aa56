/*
 * Checks what adding an output profile does to a task. The first call on a task without outputs
 * creates two, one from the task's own profile and one from the model's current profile, and a
 * later call adds one more. Tasks that already have chapters or joined parts below them get a
 * profile folder at row 0 that holds the outputs. A clip root whose clips are not merged gets
 * none, as its segments are outputs themselves.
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

struct OutputTree
{
    // mp4 becomes the current profile of the model, while mkv is kept for the tasks, so a test can
    // tell which of the two an output was made from.
    OutputTree()
    {
        OxProfileManager *manager = OxProfileManager::instance(nullptr, false);
        tree.model.setProfileManager(manager);
        mp4 = manager->templateUrl("mp4", QString());
        mkv = manager->templateUrl("mkv", QString());
        tree.model.setCurrentProfile(mp4, QString());
    }

    void addProfile(OxmTaskItem *item, int column = 0) { tree.model.addProfile(tree.model.indexOf(item, column)); }

    TaskTree tree;
    QString mp4;
    QString mkv;
};

} // namespace

class TestTaskOutputs : public QObject
{
    Q_OBJECT

private slots:
    void a_task_gets_two_outputs_then_one_more_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("name column") << 0;
        QTest::newRow("another column") << 3;
    }

    void a_task_gets_two_outputs_then_one_more()
    {
        QFETCH(int, column);
        OutputTree t;
        OxmTaskItem *video = t.tree.add(Kind::Video, nullptr, {{Prop::Name, "film"}});
        // These values are set before the first call because the first output has to take over the
        // profile and the Done status.
        video->itemData()->profile().setUrl(t.mkv);
        video->setCheckState(Qt::Unchecked);
        video->setStatus(int(Oxm::Done), Oxm::StatusResultRole);
        t.addProfile(video, column);

        QCOMPARE(video->childCount(), 2);
        QVERIFY(video->typeMark().testFlag(OxmTaskItem::HasOutputProfiles));
        const OxmTaskItem *first = video->child(0);
        const OxmTaskItem *second = video->child(1);
        QCOMPARE(first->itemType(), Kind::OutputProfile);
        QCOMPARE(first->templateUrl(), t.mkv);
        QCOMPARE(first->status(Oxm::StatusResultRole).toInt(), int(Oxm::Done));
        QCOMPARE(first->itemProfileType(), Kind::Video);
        QCOMPARE(first->typeMark(), OxmTaskItem::ItemTypeMarks());
        QCOMPARE(second->templateUrl(), t.mp4);
        // The second output does not inherit Done but starts with a status of its own, while its
        // check state and name are those of the task.
        QCOMPARE(second->status(Oxm::StatusResultRole).toInt(), int(Oxm::InfoRead));
        QCOMPARE(second->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Idle));
        QCOMPARE(second->checkState(), int(Qt::Unchecked));
        QCOMPARE(second->itemProfileType(), Kind::Video);
        QCOMPARE(second->itemData()->name(), "film");

        t.addProfile(video);
        QCOMPARE(video->childCount(), 3);
        QCOMPARE(video->child(2)->templateUrl(), t.mp4);
    }

    void a_title_with_chapters_gathers_its_outputs_in_a_folder()
    {
        OutputTree t;
        OxmTaskItem *disc = t.tree.add(Kind::DvdFolder);
        OxmTaskItem *title = t.tree.add(Kind::Title, disc);
        t.tree.add(Kind::Chapter, title);
        t.tree.add(Kind::Chapter, title);
        t.addProfile(title);

        QCOMPARE(title->childCount(), 3);
        OxmTaskItem *folder = title->child(0);
        QCOMPARE(folder->itemType(), Kind::ProfileFolder);
        QCOMPARE(folder->itemProfileType(), Kind::Title);
        // The folder's data keeps its own count of outputs, which has to follow the real number of
        // children, 2 now and 3 after the next call.
        QCOMPARE(folder->itemData()->profileFolderChildCount(), 2);
        // The two outputs made together with the folder carry ProfileFolder as their kind, whereas
        // one added to the existing folder carries Title.
        QCOMPARE(folder->child(0)->itemProfileType(), Kind::ProfileFolder);
        QCOMPARE(folder->child(1)->itemProfileType(), Kind::ProfileFolder);
        QVERIFY(title->typeMark().testFlag(OxmTaskItem::HasOutputProfiles));
        // From inside the folder the source has to be the title, not the folder that is the direct
        // parent.
        QCOMPARE(folder->child(0)->ori_item(), title);

        t.addProfile(title);
        QCOMPARE(folder->childCount(), 3);
        QCOMPARE(folder->itemData()->profileFolderChildCount(), 3);
        QCOMPARE(folder->child(2)->itemProfileType(), Kind::Title);
        QCOMPARE(title->childCount(), 3);
    }

    void folders_stand_for_their_task_with_a_picture_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("partKind");
        QTest::addColumn<int>("profileKind");
        QTest::addColumn<QString>("thumbnail");
        QTest::addColumn<QString>("firstImage");
        // The part below has /t.png as thumbnail, /f.png as first image and /p/1.jpg as url.
        // Joined video takes over both pictures, merged clips use the thumbnail for both, joined
        // pictures show the picture file itself, and joined audio gets none even though its part
        // has them.
        QTest::newRow("joined video") << int(Kind::JointVideo) << int(Kind::VideoComponent) << int(Kind::JointVideo)
                                      << "/t.png"
                                      << "/f.png";
        QTest::newRow("merged clips") << int(Kind::Clip) << int(Kind::Segment) << int(Kind::OutputProfile) << "/t.png"
                                      << "/t.png";
        QTest::newRow("joined pictures") << int(Kind::JointPictures) << int(Kind::Picture) << int(Kind::JointPictures)
                                         << "/p/1.jpg"
                                         << "";
        QTest::newRow("joined audio") << int(Kind::JointAudio) << int(Kind::AudioComponent) << int(Kind::JointAudio)
                                      << ""
                                      << "";
    }

    void folders_stand_for_their_task_with_a_picture()
    {
        QFETCH(int, kind);
        QFETCH(int, partKind);
        QFETCH(int, profileKind);
        QFETCH(QString, thumbnail);
        QFETCH(QString, firstImage);
        OutputTree t;
        OxmTaskItem *task = t.tree.add(Kind(kind));
        // Without this mark the segments count as outputs themselves and no folder would be made.
        if (kind == Kind::Clip)
            task->setTypeMark(OxmTaskItem::ClipsMerged);
        OxmTaskItem *part =
            t.tree.add(Kind(partKind), task, {{Prop::ThumbPath, "/t.png"}, {Prop::FirstImage, "/f.png"}});
        part->setUrl("/p/1.jpg");
        t.addProfile(task);

        QCOMPARE(task->childCount(), 2);
        const OxmTaskItem *folder = task->child(0);
        QCOMPARE(folder->itemType(), Kind::ProfileFolder);
        if (kind == Kind::JointPictures)
            QCOMPARE(folder->url(), "/p/1.jpg");
        for (int row = 0; row < 2; ++row) {
            const OxmTaskItem *output = folder->child(row);
            QCOMPARE(int(output->itemProfileType()), profileKind);
            QCOMPARE(output->itemData()->propValue(Prop::ThumbPath).toString(), thumbnail);
            QCOMPARE(output->itemData()->propValue(Prop::FirstImage).toString(), firstImage);
        }
    }

    void children_that_are_outputs_already_get_none()
    {
        OutputTree t;
        OxmTaskItem *clipRoot = t.tree.add(Kind::Clip);
        t.tree.add(Kind::Segment, clipRoot);
        // Set up before the call, so that the two log points that go with the refusal are counted.
        const LogPoints points(QStringLiteral("taskmodeloutputs.cpp"));
        t.addProfile(clipRoot);
        QCOMPARE(points.count(), 2);
        // Only the segment is left below the root: no output and no folder was added.
        QCOMPARE(clipRoot->childCount(), 1);
        QVERIFY(!clipRoot->typeMark().testFlag(OxmTaskItem::HasOutputProfiles)); // it can still be merged and run
    }
};

OXM_TEST_MAIN(TestTaskOutputs)
#include "tst_taskoutputs.moc"
