/*
 * Checks what the edit controller removes for a given selection, what becomes of the rows that
 * stay, and when removal is refused. Shapes builds small trees by name and lists the names that
 * are left, so the tests can state a tree before and after as plain text. The table tests pass
 * functions that fill a Shapes, because a tree has to be built anew for each run. A removal may
 * take more rows than were selected: a parent can go with its last part, and a single output does
 * not stay behind alone.
 */
#include "editlist.h"
#include "items/oxtaskcolumn.h"
#include "profiles/oxmprofiledata.h"
#include "profiles/profilekeys.h"

#include <QSignalSpy>

namespace {

// A list to remove from, named rows and the shapes of the removal rules.
struct Shapes
{
    // The flag decides whether the view shows the model itself or goes through a proxy.
    explicit Shapes(Shown shown) : list(shown) {}

    OxmTaskItem *add(const char *name, OxmTaskItem *parent = nullptr, ItemDefines::ITEM_TYPE kind = ItemDefines::Video)
    {
        return list.add(QString::fromLatin1(name), parent, kind);
    }
    // Output profiles below the task, directly or in a profile folder, as the model makes them.
    void addOutputs(OxmTaskItem *task, int count)
    {
        // Counts the outputs found and not the calls, so it does not depend on how many rows one
        // call to addProfile makes.
        while (outputsOf(task).size() < count)
            list.tree.model.addProfile(list.tree.model.indexOf(task));
        int number = 0;
        // Names the outputs in model order from 1, for example movie.out1 and movie.out2. A second
        // call would number them all again.
        for (OxmTaskItem *output : outputsOf(task))
            output->itemData()->setName(QStringLiteral("%1.out%2").arg(EditList::nameOf(task)).arg(++number));
    }
    static QList<OxmTaskItem *> outputsOf(const OxmTaskItem *task)
    {
        // Looks in the profile folder if the task has one, and otherwise among the task's direct
        // children.
        const OxmTaskItem *holder = task->firstChild(ItemDefines::ProfileFolder);
        holder = holder ? holder : task;
        QList<OxmTaskItem *> outputs;
        for (int row = 0; row < holder->childCount(); ++row) {
            // Parts and chapters can be children of the same task, so the kind has to be checked.
            if (holder->child(row)->itemType() == ItemDefines::OutputProfile)
                outputs.append(holder->child(row));
        }
        return outputs;
    }

    OxmTaskItem *find(const QString &name) const
    {
        // Gives the item whose name matches, so names should be unique within a shape. Callers
        // that may pass a wrong name check the result for null.
        return list.tree.model.rootItem()->findDescendant(
            [&](const OxmTaskItem *item) { return EditList::nameOf(item) == name; });
    }
    // Every name in the tree, depth first.
    QStringList tree() const
    {
        QStringList names;
        list.tree.model.rootItem()->forEachDescendant([&](const OxmTaskItem *item) {
            // A folder gets no name from the shapes, so a fixed text stands for it. It would show
            // up in the expected lists if a folder were left behind by mistake.
            names.append(item->itemType() == ItemDefines::ProfileFolder ? QStringLiteral("[folder]")
                                                                        : EditList::nameOf(item));
            return true;
        });
        return names;
    }

    EditList list;
};

using Build = std::function<void(Shapes &)>;

} // namespace

// Lets QtTest store a Build in a data column. The macro specialises a Qt template and so has to
// stand outside any namespace, after the alias it names.
Q_DECLARE_METATYPE(Build)

class TestRemoval : public QObject
{
    Q_OBJECT

private slots:
    void widensTheSelectionToWholeGroups_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("left");

        // A disc with two titles, the first with two chapters, and a row after the disc that no
        // removal here may touch.
        const Build disc = [](Shapes &s) {
            OxmTaskItem *root = s.add("disc", nullptr, ItemDefines::DvdImage);
            OxmTaskItem *t1 = s.add("t1", root, ItemDefines::Title);
            s.add("c1", t1, ItemDefines::Chapter);
            s.add("c2", t1, ItemDefines::Chapter);
            s.add("t2", root, ItemDefines::Title);
            s.add("after");
        };
        // A title is still something to convert without its chapters, whereas a disc without
        // titles goes, as the next row shows.
        QTest::newRow("all chapters: the title stays")
            << disc << QStringList{"c1", "c2"} << QStringList{"disc", "t1", "t2", "after"};
        QTest::newRow("all titles take the disc") << disc << QStringList{"t1", "t2"} << QStringList{"after"};
        // c2 lies below t1 and goes with it, so it must not be removed a second time by itself.
        QTest::newRow("a row with its parent") << disc << QStringList{"t1", "c2"} << QStringList{"disc", "t2", "after"};

        const Build joined = [](Shapes &s) {
            OxmTaskItem *root = s.add("joined", nullptr, ItemDefines::JointVideo);
            s.add("v1", root, ItemDefines::VideoComponent);
            s.add("v2", root, ItemDefines::VideoComponent);
            OxmTaskItem *clip = s.add("clip", nullptr, ItemDefines::Clip);
            s.add("s1", clip, ItemDefines::Segment);
            s.add("s2", clip, ItemDefines::Segment);
        };
        // A joined item and a clip follow the same rule: once the last part is selected, the
        // parent goes too.
        QTest::newRow("all parts take the joined item")
            << joined << QStringList{"v1", "v2"} << QStringList{"clip", "s1", "s2"};
        QTest::newRow("all segments take the clip")
            << joined << QStringList{"s2", "s1"} << QStringList{"joined", "v1", "v2"};
        // Both parents keep one part and stay. The selection spans two parents, so each group has
        // to be judged on its own.
        QTest::newRow("one part of each")
            << joined << QStringList{"v1", "s1"} << QStringList{"joined", "v2", "clip", "s2"};

        const Build three = [](Shapes &s) { s.addOutputs(s.add("movie"), 3); };
        // Removing two would leave movie.out3 alone. A single output is not kept as a row, so it
        // goes as well and movie is left without children.
        QTest::newRow("two of three outputs take all")
            << three << QStringList{"movie.out1", "movie.out2"} << QStringList{"movie"};
        QTest::newRow("three of three outputs")
            << three << QStringList{"movie.out1", "movie.out2", "movie.out3"} << QStringList{"movie"};
        // Two outputs remain, which is enough to keep them as rows.
        QTest::newRow("one of three outputs")
            << three << QStringList{"movie.out2"} << QStringList{"movie", "movie.out1", "movie.out3"};
        const Build two = [](Shapes &s) { s.addOutputs(s.add("movie"), 2); };
        QTest::newRow("one of two outputs takes both") << two << QStringList{"movie.out1"} << QStringList{"movie"};

        const Build folder = [](Shapes &s) {
            OxmTaskItem *root = s.add("joined", nullptr, ItemDefines::JointVideo);
            s.add("v1", root, ItemDefines::VideoComponent);
            s.add("v2", root, ItemDefines::VideoComponent);
            s.addOutputs(root, 3);
        };
        // The folder with its three outputs does not count as a part: with v1 and v2 gone the
        // joined item goes, and the folder with it.
        QTest::newRow("all parts beside the folder") << folder << QStringList{"v1", "v2"} << QStringList{};
        // Only joined.out2 would be left, so the whole folder goes. The parts are not outputs and
        // stay.
        QTest::newRow("all but one output in the folder")
            << folder << QStringList{"joined.out1", "joined.out3"} << QStringList{"joined", "v1", "v2"};
        QTest::newRow("the folder itself") << folder << QStringList{"[folder]"} << QStringList{"joined", "v1", "v2"};

        // A title's folder inherits the title's mark: all its profiles still take it.
        const Build chapters = [](Shapes &s) {
            OxmTaskItem *root = s.add("disc", nullptr, ItemDefines::DvdImage);
            OxmTaskItem *title = s.add("title", root, ItemDefines::Title);
            s.add("c1", title, ItemDefines::Chapter);
            s.addOutputs(title, 2);
            OxmTaskItem *folder = title->firstChild(ItemDefines::ProfileFolder);
            // The mark is added to those the folder already has, so nothing else about it changes.
            folder->setTypeMark(folder->typeMark() | OxmTaskItem::HasOutputProfiles);
        };
        QTest::newRow("all profiles of a chapter folder")
            << chapters << QStringList{"title.out1", "title.out2"} << QStringList{"disc", "title", "c1"};
    }
    void widensTheSelectionToWholeGroups()
    {
        QFETCH(Build, build);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, left);
        // The expected tree is the same for both ways of showing it. Each round builds its own
        // Shapes, as the removal changes the tree.
        for (Shown shown : {Shown::ThroughProxy, Shown::Directly}) {
            Shapes shapes(shown);
            build(shapes);
            shapes.list.sortBy(ColumnKey::Name, Qt::DescendingOrder);
            QList<OxmTaskItem *> chosen;
            for (const QString &name : selected) {
                // The folder has no name to search for, so it is found by its kind; the shape that
                // uses this has one folder.
                OxmTaskItem *item = name == u"[folder]"
                                        ? shapes.list.tree.model.rootItem()->findDescendant([](const OxmTaskItem *i) {
                                              return i->itemType() == ItemDefines::ProfileFolder;
                                          })
                                        : shapes.find(name);
                // Stops with the name in the message, before a null item could get into the
                // selection.
                QVERIFY2(item, qPrintable(name));
                chosen.append(item);
            }
            for (OxmTaskItem *item : chosen) {
                // Expands the rows above each chosen item, up to but not including the model's
                // invisible root, which has no row in the view.
                for (OxmTaskItem *up = item->parent(); up && up != shapes.list.tree.model.rootItem(); up = up->parent())
                    shapes.list.view.expand(shapes.list.shownIndex(up));
            }
            shapes.list.select(chosen);
            shapes.list.edit->removeSelected();
            // The names come in the order of the model. The descending sort of the view must
            // therefore make no difference to this list.
            QCOMPARE(shapes.tree(), left);
            QVERIFY(shapes.list.tree.consistent());
        }
    }

    void theParentTakesOverTheOutputLeftUnselectedOrGetsAFreshOne()
    {
        Shapes shapes(Shown::ThroughProxy);
        OxmTaskItem *movie = shapes.add("movie");
        shapes.addOutputs(movie, 3);
        // The bitrate is set on the third output alone, so finding it in movie later shows which
        // output the parent took over.
        shapes.find(QStringLiteral("movie.out3"))->itemData()->profile().setParam(Param::VideoBitrate, u"777k"_qs);
        movie->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
        movie->setStatus(int(Oxm::Done), Oxm::StatusResultRole);
        shapes.list.select({shapes.find(QStringLiteral("movie.out1")), shapes.find(QStringLiteral("movie.out2"))});
        shapes.list.edit->removeSelected();
        // No children at all means that the profile folder has gone as well as the three outputs.
        QCOMPARE(movie->childCount(), 0);
        QCOMPARE(movie->itemData()->profile().param(Param::VideoBitrate).toString(), u"777k"_qs);
        QVERIFY(!movie->typeMark().testFlag(OxmTaskItem::HasOutputProfiles));

        OxmTaskItem *other = shapes.add("other");
        shapes.addOutputs(other, 2);
        other->setStatus(int(Oxm::Done), Oxm::StatusResultRole);
        // With both outputs selected none is left to take over, so the parent must not keep the
        // Done result of earlier work: it ends as idle with its information read.
        shapes.list.select(Shapes::outputsOf(other));
        shapes.list.edit->removeSelected();
        QCOMPARE(other->childCount(), 0);
        QCOMPARE(other->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Idle));
        QCOMPARE(other->status(Oxm::StatusResultRole).toInt(), int(Oxm::InfoRead));
    }

    void theNextRowBecomesCurrent()
    {
        Shapes shapes(Shown::ThroughProxy);
        OxmTaskItem *disc = shapes.add("disc", nullptr, ItemDefines::DvdImage);
        OxmTaskItem *t1 = shapes.add("t1", disc, ItemDefines::Title);
        OxmTaskItem *t2 = shapes.add("t2", disc, ItemDefines::Title);
        OxmTaskItem *chapter = shapes.add("c1", t1, ItemDefines::Chapter);
        OxmTaskItem *last = shapes.add("last");
        shapes.list.view.expand(shapes.list.shownIndex(disc));
        shapes.list.view.expand(shapes.list.shownIndex(t1));
        // The host follows the current task and the settled selection through the view's own signals.
        QSignalSpy current(&shapes.list.view,
                           qOverload<const QModelIndex &, const QModelIndex &>(&OxmTaskItemView::currentItemChanged));
        QSignalSpy settled(&shapes.list.view, &OxmTaskItemView::selectionNotified);

        // Every row under a parent that stays: the parent.
        shapes.list.select({chapter});
        // Drops the signals sent by the selection itself, so what is found below was sent by the
        // removal.
        current.clear();
        shapes.list.edit->removeSelected();
        // c1 was the one chapter of t1, so there is no neighbour to move to and t1 takes over. The
        // view has to announce it too, because the host listens to its signal.
        QCOMPARE(shapes.list.edit->currentTaskItem(), t1);
        QVERIFY(!current.isEmpty());
        QCOMPARE(shapes.list.tree.model.getItem(current.last().at(0).value<QModelIndex>()), t1);
        // The last row under a parent: the parent's new last row.
        shapes.list.select({t2});
        shapes.list.edit->removeSelected();
        QCOMPARE(shapes.list.edit->currentTaskItem(), t1);
        // The new current row is also the one selected row, so a following command would act on
        // t1.
        QCOMPARE(shapes.list.selectedTasks(), (QList<const OxmTaskItem *>{t1}));
        // Every title: the disc goes and the row in its place is current.
        shapes.list.select({t1});
        shapes.list.edit->removeSelected();
        // t1 was the last title by now, so the disc is removed with it and the top level row
        // behind it moves up.
        QCOMPARE(shapes.list.edit->currentTaskItem(), last);

        shapes.list.select({last});
        // Cleared after selecting, so the single signal expected below belongs to the removal that
        // empties the list.
        settled.clear();
        shapes.list.edit->removeSelected();
        QCOMPARE(shapes.list.tree.model.rowCount(), 0);
        QVERIFY(!shapes.list.view.currentIndex().isValid());
        QCOMPARE(settled.size(), 1);

        // An empty selection changes nothing and still recounts the selection.
        shapes.add("one");
        // The list has a row but no selection, so this shows that the current row is not removed
        // in place of a selected one.
        shapes.list.view.selectionModel()->clear();
        shapes.list.edit->removeSelected();
        QCOMPARE(shapes.list.tree.model.rowCount(), 1);
    }

    void everyJoinedItemThatLostPartsTakesItsLyricsFromThePartsLeft()
    {
        Shapes shapes(Shown::ThroughProxy);
        QList<OxmTaskItem *> roots;
        QList<OxmTaskItem *> leaving;
        for (const char *name : {"first", "second"}) {
            OxmTaskItem *root = shapes.add(name, nullptr, ItemDefines::JointAudio);
            for (const char *part : {"gone", "kept"}) {
                OxmTaskItem *song = shapes.add(part, root, ItemDefines::AudioComponent);
                // Each song has its own text, such as "first gone", so the lyrics left show both
                // the joint and the part they came from.
                song->itemData()->setPropValue(Tag::Lyrics, QStringLiteral("%1 %2").arg(name, part));
            }
            // Fills the joint's lyrics while both parts are there. Without a fresh computation
            // after the removal, the text of the part that left would still be in them.
            root->computeJointLyrics();
            roots.append(root);
            // The first child is the "gone" part, as it was added first. The names repeat under
            // both roots, so a search by name would not tell the two apart.
            leaving.append(root->child(0));
            shapes.list.view.expand(shapes.list.shownIndex(root));
        }
        // One removal takes a part from both joints, so both have to be worked out again, not just
        // the parent of the first row.
        shapes.list.select(leaving);
        shapes.list.edit->removeSelected();
        QCOMPARE(roots.at(0)->itemData()->profile().paramText(Tag::Lyrics), u"first kept"_qs);
        QCOMPARE(roots.at(1)->itemData()->profile().paramText(Tag::Lyrics), u"second kept"_qs);
    }

    void runningTasksCannotBeRemoved_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<bool>("allowed");
        // The base shape: a waiting video and an idle joined item with two parts.
        const Build waiting = [](Shapes &s) {
            s.add("video")->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
            OxmTaskItem *joined = s.add("joined", nullptr, ItemDefines::JointVideo);
            s.add("v1", joined, ItemDefines::VideoComponent);
            s.add("v2", joined, ItemDefines::VideoComponent);
        };
        // With nothing to remove the answer is no.
        QTest::newRow("nothing") << waiting << QStringList{} << false;
        QTest::newRow("a waiting video file") << waiting << QStringList{"video"} << true;
        // Captures the base by value. The data function has returned by the time the test calls
        // this, so a reference to its local variable would be dangling.
        const Build joinedWaits = [waiting](Shapes &s) {
            waiting(s);
            s.find(QStringLiteral("joined"))->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
        };
        QTest::newRow("a waiting joined item") << joinedWaits << QStringList{"joined"} << false;
        const Build joinedWorks = [waiting](Shapes &s) {
            waiting(s);
            s.find(QStringLiteral("joined"))->setStatus(int(Oxm::Working), Oxm::StatusStatusRole);
        };
        // v2 is idle itself; the status of the joined item above it decides.
        QTest::newRow("a part of a working joined item") << joinedWorks << QStringList{"v2"} << false;
        const Build titleWorks = [](Shapes &s) {
            OxmTaskItem *disc = s.add("disc", nullptr, ItemDefines::DvdImage);
            OxmTaskItem *title = s.add("title", disc, ItemDefines::Title);
            s.add("c1", title, ItemDefines::Chapter);
            s.add("c2", title, ItemDefines::Chapter);
            title->setStatus(int(Oxm::Working), Oxm::StatusStatusRole);
        };
        // Taking every chapter is refused while the title works, but taking c1 alone is allowed,
        // as the next row shows.
        QTest::newRow("all chapters of a working title") << titleWorks << QStringList{"c1", "c2"} << false;
        QTest::newRow("some chapters of a working title") << titleWorks << QStringList{"c1"} << true;
        const Build outputWorks = [](Shapes &s) {
            OxmTaskItem *movie = s.add("movie");
            s.addOutputs(movie, 2);
            s.find(QStringLiteral("movie.out2"))->setStatus(int(Oxm::Working), Oxm::StatusStatusRole);
        };
        // Of two outputs, removing one takes both. The working movie.out2 would go too, so
        // selecting the idle movie.out1 is refused.
        QTest::newRow("the output left behind works") << outputWorks << QStringList{"movie.out1"} << false;
        QTest::newRow("the working output") << outputWorks << QStringList{"movie.out2"} << false;
    }
    void runningTasksCannotBeRemoved()
    {
        QFETCH(Build, build);
        QFETCH(QStringList, selected);
        QFETCH(bool, allowed);
        Shapes shapes(Shown::ThroughProxy);
        build(shapes);
        QList<OxmTaskItem *> items;
        for (const QString &name : selected)
            items.append(shapes.find(name));
        // The items are passed in directly, so the view's selection plays no part here. An empty
        // list stands for "nothing".
        QCOMPARE(shapes.list.edit->selectedItemsCanRemoved(items), allowed);
    }

    void removesOneItemOrRowsByIndex()
    {
        for (Shown shown : {Shown::ThroughProxy, Shown::Directly}) {
            Shapes shapes(shown);
            OxmTaskItem *root = shapes.add("root", nullptr, ItemDefines::JointVideo);
            OxmTaskItem *part = shapes.add("part", root, ItemDefines::VideoComponent);
            shapes.add("keep", root, ItemDefines::VideoComponent);
            shapes.add("next");
            shapes.list.edit->removeItem(part);
            // removeItem takes just the one part: root keeps its other part and stays.
            QCOMPARE(shapes.tree(), (QStringList{"root", "keep", "next"}));
            // A stale address and a null one change nothing.
            shapes.list.edit->removeItem(part);
            shapes.list.edit->removeItem(nullptr);
            // With "part" gone, the first child of root is "keep". Root stays even without parts,
            // so clearing by index does not widen to the parent as removeSelected does.
            shapes.list.edit->clear(shapes.list.shownIndex(root->child(0)));
            QCOMPARE(shapes.tree(), (QStringList{"root", "next"}));
            // Without an index the whole list is emptied.
            shapes.list.edit->clear();
            QCOMPARE(shapes.list.tree.model.rowCount(), 0);
        }
    }
};

OXM_TEST_MAIN(TestRemoval)
#include "tst_removal.moc"
