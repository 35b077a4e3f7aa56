/*
 * Checks how OxmTaskItemModel builds joined items. The addJoint calls copy existing tasks as
 * component children below a joined root, and addJointRootWithItems() creates the root as well as
 * its components. The source tasks stay in the model unchanged, so the cases look at both the
 * copies and the originals. Each case works on the model inside its own TaskTree.
 */
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "profiles/oxprofilemanager.h"

#include "logpoints.h"
#include "support/sandbox.h"
#include "taskfixture.h"

#include <QSignalSpy>
#include <QSortFilterProxyModel>

namespace {

using Kind = ItemDefines::ITEM_TYPE;

// Lists the children in row order, which makes the order of insertion comparable.
QStringList urlsOf(const OxmTaskItem *parent)
{
    QStringList urls;
    for (int row = 0; row < parent->childCount(); ++row)
        urls.append(parent->child(row)->url());
    return urls;
}

} // namespace

class TestTaskJoins : public QObject
{
    Q_OBJECT

private slots:
    void components_go_in_at_the_row_asked()
    {
        TaskTree tree;
        OxmTaskItem *root = tree.add(Kind::JointVideo);
        const QModelIndex rootIndex = tree.model.indexOf(root);
        QList<OxmTaskItem *> tasks;
        for (const char *name : {"X", "Y", "A", "B"}) {
            tasks.append(tree.add(Kind::Video));
            tasks.last()->setUrl(QString::fromLatin1(name));
        }
        // Row -1 appends. The second call inserts at row 0 and has to keep the order of its list,
        // A before B, with the earlier X and Y moved behind them.
        tree.model.addJointVideos(rootIndex, tasks.mid(0, 2), -1);
        tree.model.addJointVideos(rootIndex, tasks.mid(2, 2), 0);
        QCOMPARE(urlsOf(root), (QStringList{"A", "B", "X", "Y"}));
        // The same task may be joined twice; the second copy simply goes to the end.
        tree.model.addJointVideos(rootIndex, {tasks.at(0)}, -1);
        QCOMPARE(urlsOf(root).last(), "X");
        // Five top-level rows are the root and the four tasks.
        QCOMPARE(tree.model.rowCount(), 5); // the tasks stay where they were
    }

    void a_component_is_a_hidden_copy_of_its_task()
    {
        TaskTree tree;
        OxmTaskItem *root = tree.add(Kind::JointAudio);
        OxmTaskItem *song = tree.add(Kind::Audio, nullptr, {{Prop::Name, "Song"}, {Tag::Artist, "Band"}});
        song->setUrl("/music/song.mp3");
        // Counts the notifications for the joined item; adding one component must send exactly
        // one.
        QSignalSpy children(&tree.model, &OxmTaskItemModel::childrenChanged);
        tree.model.addJointAudios(tree.model.indexOf(root), {song}, -1);

        QCOMPARE(root->childCount(), 1);
        OxmTaskItem *component = root->child(0);
        QVERIFY(component != song);
        QCOMPARE(component->itemType(), Kind::AudioComponent);
        QCOMPARE(component->url(), "/music/song.mp3");
        QCOMPARE(component->itemData()->propValue(Tag::Artist).toString(), "Band");
        // The copy is marked hidden, but the status of the song itself must not change with it.
        QCOMPARE(component->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Hidden));
        QCOMPARE(song->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Idle));
        QCOMPARE(song->parent(), tree.model.rootItem());
        QCOMPARE(children.size(), 1);
    }

    void video_parts_are_named_and_marked_by_what_they_came_from_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("thumbnail");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("dvdKind");
        // The expected DVD kind shows the rule: a video or title passes on its own kind, while a
        // part of another join passes on the DVD type it already carries, here Chapter.
        QTest::newRow("video file") << int(Kind::Video) << "/t.png"
                                    << "Clip" << int(Kind::Video);
        QTest::newRow("title") << int(Kind::Title) << ""
                               << "Clip-Disc" << int(Kind::Title);
        QTest::newRow("part of a joined video") << int(Kind::VideoComponent) << ""
                                                << "Clip" << int(Kind::Chapter);
    }

    void video_parts_are_named_and_marked_by_what_they_came_from()
    {
        QFETCH(int, kind);
        QFETCH(QString, thumbnail);
        QFETCH(QString, name);
        QFETCH(int, dvdKind);
        TaskTree tree;
        OxmTaskItem *disc = tree.add(Kind::DvdFolder, nullptr, {{Prop::Name, "Disc"}});
        // The title needs the disc as its parent, since its full name is made from both. The other
        // kinds stand at the top level.
        OxmTaskItem *task = tree.add(Kind(kind), kind == Kind::Title ? disc : nullptr,
                                     {{Prop::Name, "Clip"}, {Prop::FirstImage, "/old.png"}});
        if (!thumbnail.isEmpty())
            task->itemData()->setPropValue(Prop::ThumbPath, thumbnail);
        // Set for all three rows, so a component that wrongly kept this type would show in the
        // first two.
        task->setDVDType(Kind::Chapter);
        OxmTaskItem *root = tree.add(Kind::JointVideo);
        tree.model.addJointVideos(tree.model.indexOf(root), {task}, -1);

        const OxmTaskItem *component = root->child(0);
        // For a title the expected name is asked from the task itself; the other rows use the
        // table's name.
        QCOMPARE(component->itemData()->name(), kind == Kind::Title ? task->fullDisplayName() : name);
        QCOMPARE(int(component->itemDVDType()), dvdKind);
        // A thumbnail, where there is one, replaces the first image. Without it the copied
        // "/old.png" remains.
        QCOMPARE(component->itemData()->propValue(Prop::FirstImage).toString(),
                 thumbnail.isEmpty() ? "/old.png" : thumbnail);
    }

    void pictures_bring_their_transition_or_draw_one()
    {
        TaskTree tree;
        OxmTaskItem *root = tree.add(Kind::JointPictures);
        OxmTaskItem *plain = tree.add(Kind::Picture);
        OxmTaskItem *chosen = tree.add(Kind::Picture, nullptr, {{Prop::TransPattern, "My own"}});
        tree.model.addJointImages(tree.model.indexOf(root), {plain, chosen}, -1);
        // The drawn pattern is random, so the test can demand no more than that it is one of the
        // names in the table.
        QStringList names;
        for (int i = 0; i < g_transCount(); ++i)
            names.append(QString::fromUtf8(g_transAll[i].displayName));
        QVERIFY(names.contains(root->child(0)->itemData()->propValue(Prop::TransPattern).toString()));
        // A pattern chosen earlier is kept and not drawn again.
        QCOMPARE(root->child(1)->itemData()->propValue(Prop::TransPattern).toString(), "My own");
        // The pattern is written to the copy; the source picture must not gain one.
        QVERIFY(!plain->itemData()->props().contains(Prop::TransPattern));
    }

    void a_proxy_index_reaches_the_models_item()
    {
        TaskTree tree;
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&tree.model);
        OxmTaskItem *root = tree.add(Kind::JointAudio);
        OxmTaskItem *song = tree.add(Kind::Audio);
        // A view may hand over an index of its proxy. The model has to map it back to its own
        // before it looks for the item.
        tree.model.addJointAudios(proxy.mapFromSource(tree.model.indexOf(root)), {song}, -1);
        QCOMPARE(root->childCount(), 1);

        const LogPoints points(QStringLiteral("taskmodeljoins.cpp"));
        // An invalid index is logged, and the component lands below the model's root item. It is
        // child 2 there, after the joined item and the song.
        tree.model.addJointAudios(QModelIndex(), {song}, -1);
        QCOMPARE(points.count(), 1);
        QCOMPARE(tree.model.rootItem()->child(2)->itemType(), Kind::AudioComponent);
    }

    void a_new_joined_item_is_named_profiled_and_last()
    {
        TaskTree tree;
        OxProfileManager *manager = OxProfileManager::instance(nullptr, false);
        tree.model.setProfileManager(manager);
        // The current profile has to be set before the root is created, because the root takes its
        // template from it.
        tree.model.setCurrentProfile(manager->templateUrl("mp4", QString()), QString());
        // The title tag must not influence the root, which keeps the name passed in.
        OxmTaskItem *first = tree.add(Kind::Video, nullptr, {{Tag::Title, "Film"}});
        OxmTaskItem *second = tree.add(Kind::Video);
        const QModelIndex answer = tree.model.addJointRootWithItems("Joint Item1", {first, second}, Kind::JointVideo);

        // The two videos hold rows 0 and 1, so the new root is appended as row 2.
        QCOMPARE(answer, tree.model.index(2, 0));
        OxmTaskItem *root = tree.model.getItem(answer);
        QCOMPARE(root->itemType(), Kind::JointVideo);
        // The name serves as the url too, since a joined item has no file of its own.
        QCOMPARE(root->url(), "Joint Item1");
        QCOMPARE(root->itemData()->name(), "Joint Item1");
        // The root counts as already read, so its result is InfoRead from the start.
        QCOMPARE(root->status(Oxm::StatusResultRole).toInt(), int(Oxm::InfoRead));
        QVERIFY(root->itemData()->propValue(Prop::AutoJointAudio).toBool());
        QCOMPARE(root->childCount(), 2);
        QCOMPARE(root->templateUrl(), manager->templateUrl("mp4", QString()));
        QCOMPARE(root->checkState(), int(Qt::Checked));

        const QModelIndex empty = tree.model.addJointRootWithItems("Joint Item2", {}, Kind::JointAudio);
        QCOMPARE(tree.model.getItem(empty)->childCount(), 0);
        QCOMPARE(tree.model.getItem(empty)->itemType(), Kind::JointAudio);
        // A kind that is no join still gets a root item, but the tasks passed with it are not
        // turned into components.
        const QModelIndex other = tree.model.addJointRootWithItems("odd", {first}, Kind::Video);
        QCOMPARE(tree.model.getItem(other)->childCount(), 0);
    }
};

OXM_TEST_MAIN(TestTaskJoins)
#include "tst_taskjoins.moc"
