/*
 * Plays long seeded sequences of edits on a task model and checks the tree after each one. The
 * test draws an edit, lets the session carry it out and then asks the watched model whether it is
 * still consistent. One random generator chooses the edits as well as their targets and numbers,
 * so one added or dropped draw changes the rest of a session. An edit that finds no suitable
 * target returns without doing anything, which still counts as a step.
 */
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "profiles/oxprofilemanager.h"

#include "support/sandbox.h"
#include "taskfixture.h"
#include "taskmodelfixture.h"

#include <QPointer>
#include <QRandomGenerator>

namespace {

using Kind = ItemDefines::ITEM_TYPE;
using Items = QList<OxmTaskItem *>;
using Clips = QList<QMap<QString, QVariant>>;

// The edits a person makes on the task list, drawn in turn.
enum class Edit : int {
    Append,
    Move,
    Clone,
    Join,
    AddParts,
    Clip,
    Reclip,
    Chapters,
    Outputs,
    Remove,
    // Not an edit but the exclusive upper bound for draw(), which yields 0 to 9 with Count at 10.
    // It has to stay last, and a new edit needs a case in step().
    Count,
};

// Draws the edits of one seeded session over a watched model and keeps it inside the bounds a person would reach.
class EditSession
{
public:
    // Sets the profile before there are any items, since appendVideo() and addOutputs() work with
    // the model's profiles. The disc with its two titles is made here because no edit creates one;
    // once it is removed, toggleChapters() has nothing left to do.
    explicit EditSession(quint32 seed) : m_random(seed)
    {
        OxProfileManager *manager = OxProfileManager::instance(nullptr, false);
        model().setProfileManager(manager);
        const QString mp4 = manager->templateUrl(QStringLiteral("mp4"), QString());
        model().setCurrentProfile(mp4, manager->templateCatalogName(mp4));
        OxmTaskItem *disc = m_watched.add(Kind::DvdFolder, QStringLiteral("disc"));
        disc->setUrl(QStringLiteral("/media/MOVIE/"));
        for (int i = 0; i < 2; ++i) {
            OxmTaskItem *title = m_watched.add(Kind::Title, QStringLiteral("title %1").arg(i), disc);
            title->itemData()->setChapters(
                {{{Prop::Name, QStringLiteral("c1")}}, {{Prop::Name, QStringLiteral("c2")}}});
        }
    }

    OxmTaskItemModel &model() { return m_watched.model; }
    bool consistent() const { return m_watched.consistent(); }

    void step(Edit edit)
    {
        switch (edit) {
        case Edit::Append:
            return appendVideo();
        case Edit::Move:
            return moveSome();
        case Edit::Clone:
            return cloneOne();
        case Edit::Join:
            return join();
        case Edit::AddParts:
            return addParts();
        case Edit::Clip:
            return clip();
        case Edit::Reclip:
            return reclip();
        case Edit::Chapters:
            return toggleChapters();
        case Edit::Outputs:
            return addOutputs();
        case Edit::Remove:
            return removeSome();
        case Edit::Count:
            break;
        }
    }

    Edit draw() { return Edit(m_random.bounded(int(Edit::Count))); }

private:
    Items all() const { return model().rootItem()->getAllChildren(); }
    Items topLevel(Kind kind) const
    {
        Items found;
        const OxmTaskItem *root = model().rootItem();
        for (int row = 0; row < root->childCount(); ++row) {
            if (root->child(row)->itemType() == kind)
                found.append(root->child(row));
        }
        return found;
    }
    // An empty list gives a null pointer for item lists and takes no number from the generator;
    // callers test the result before use.
    template <typename T>
    T pick(const QList<T> &list)
    {
        return list.isEmpty() ? T() : list.at(m_random.bounded(int(list.size())));
    }
    QModelIndex indexOf(OxmTaskItem *item) const
    {
        return item == model().rootItem() ? QModelIndex() : model().indexOf(item);
    }
    OxmTaskItemModel &model() const { return const_cast<WatchedModel &>(m_watched).model; }

    void appendVideo()
    {
        // A check for more than 30 lets the 31st row in and stops there. cloneOne(), join() and
        // clip() use the same limit, which keeps 400 steps from growing the tree without end.
        if (model().rowCount() > 30)
            return;
        OxmTaskItem *video = m_watched.add(Kind::Video, QStringLiteral("v%1").arg(++m_made));
        video->setUrl(QStringLiteral("/films/v%1.mp4").arg(m_made));
        video->setMediaType(QStringLiteral("video"));
        video->itemData()->setStreams({TaskTree::stream("video"), TaskTree::stream("audio")});
        model().fillProfileData(video, true, OxmTaskItemModel::AudioKnown);
    }

    void moveSome()
    {
        // The root is added to the choice so that top-level tasks get reordered too. Two children
        // are the least that will do, one to move and one to move to.
        OxmTaskItem *parent = pick(all() << model().rootItem());
        if (!parent || parent->childCount() < 2)
            return;
        Items children;
        for (int row = 0; row < parent->childCount(); ++row)
            children.append(parent->child(row));
        // Taking the destination out of the list first keeps it from being moved onto itself. With
        // three children, one becomes the destination, one moves, and the last joins the move half
        // of the time; the movers need not be in row order.
        OxmTaskItem *destination = children.takeAt(m_random.bounded(int(children.size())));
        Items moving{children.takeAt(m_random.bounded(int(children.size())))};
        if (!children.isEmpty() && m_random.bounded(2) == 0)
            moving.append(children.takeAt(m_random.bounded(int(children.size()))));
        const int before = parent->childCount();
        model().moveItems(moving, QList<bool>(moving.size(), true), indexOf(parent), indexOf(destination));
        QCOMPARE(parent->childCount(), before);
    }

    void cloneOne()
    {
        OxmTaskItem *source = pick(topLevel(Kind::Video) + topLevel(Kind::Clip) + topLevel(Kind::JointVideo));
        if (!source || source->getAllChildren().size() > 20 || model().rowCount() > 30)
            return;
        OxmTaskItem *copy = model().appendItem(source->itemType(), QModelIndex());
        copy->assign(source);
        model().clone(source, model().indexOf(copy), &model());
        QCOMPARE(copy->getAllChildren().size(), source->getAllChildren().size());
    }

    Items someVideos()
    {
        Items videos = topLevel(Kind::Video);
        Items chosen;
        // Draws 0 to 3 videos, or fewer if the list runs out. takeAt() removes what it returns, so
        // a video is not chosen twice.
        for (int i = 0, count = m_random.bounded(0, 4); i < count && !videos.isEmpty(); ++i)
            chosen.append(videos.takeAt(m_random.bounded(int(videos.size()))));
        return chosen;
    }

    void join()
    {
        if (model().rowCount() > 30)
            return;
        const Items parts = someVideos();
        const int rows = model().rowCount();
        const QModelIndex root = model().addJointRootWithItems(QStringLiteral("joined"), parts, Kind::JointVideo);
        // The new root lands behind the rows that were there before, which also means that the
        // chosen videos keep their own rows. An empty choice is allowed and gives a joint task
        // with no children.
        QCOMPARE(root.row(), rows);
        QCOMPARE(model().getItem(root)->childCount(), int(parts.size()));
    }

    void addParts()
    {
        OxmTaskItem *joint = pick(topLevel(Kind::JointVideo));
        if (!joint)
            return;
        const Items parts = someVideos();
        const int before = joint->childCount();
        model().addJointVideos(model().indexOf(joint), parts, m_random.bounded(-1, 1));
        QCOMPARE(joint->childCount(), before + int(parts.size()));
    }

    Clips drawClips()
    {
        Clips clips;
        for (int i = 0, count = m_random.bounded(0, 4); i < count; ++i) {
            const int id = m_random.bounded(1, 6);
            const int start = m_random.bounded(0, 500);
            // The largest end is 499 + 100 = 599, so a clip stays below the maximum of 600, and
            // its length is at least 1. Ids run from 1 to 5 and are drawn independently, so one
            // list can hold the same id twice.
            clips.append({{Prop::ClipId, id},
                          {Prop::Start, start},
                          {Prop::End, start + m_random.bounded(1, 100)},
                          {Prop::Max, 600},
                          {Prop::SegmentIndex, id},
                          {Prop::IsMs, false}});
        }
        return clips;
    }

    void clip()
    {
        OxmTaskItem *source = pick(topLevel(Kind::Video));
        if (!source || model().rowCount() > 30)
            return;
        const bool merge = m_random.bounded(2) == 0;
        OxmTaskItem *root = m_watched.add(Kind::Clip, source->itemData()->displayName());
        root->setUrl(source->url());
        if (merge)
            root->setTypeMark(OxmTaskItem::ClipsMerged);
        m_clipSources.insert(root, source);
        model().addClipChildrenItems(model().indexOf(root), source->itemData(), drawClips(), merge, Kind::Video);
    }

    void reclip()
    {
        OxmTaskItem *root = pick(topLevel(Kind::Clip));
        if (!root)
            return;
        // The clipped task may have gone; the clip root's own store stands in for it then.
        const OxmTaskItem *source = m_clipSources.value(root);
        // The QPointer in the map clears itself when the video is destroyed, and contains() is
        // asked before source is dereferenced.
        OxmTaskItemData *store = model().contains(source) ? source->itemData() : root->itemData();
        model().updateClipChildrenItems(model().indexOf(root), store, drawClips(), m_random.bounded(2) == 0,
                                        Kind::Clip);
    }

    void toggleChapters()
    {
        OxmTaskItem *disc = pick(topLevel(Kind::DvdFolder));
        OxmTaskItem *title = disc ? pick(disc->getAllChildren()) : nullptr;
        if (title && title->itemType() == Kind::Title)
            title->showChapters(m_random.bounded(2) == 0, model().indexOf(disc), false);
    }

    void addOutputs()
    {
        OxmTaskItem *task = pick(all());
        // The limit of 12 keeps a task that is drawn repeatedly from gathering outputs without
        // end. The random column covers indexes outside the first column.
        if (task && task->getAllChildren().size() < 12)
            model().addProfile(model().indexOf(task, m_random.bounded(model().columnCount())));
    }

    void removeSome()
    {
        OxmTaskItem *parent = pick(all() << model().rootItem() << model().rootItem());
        if (!parent || parent->childCount() == 0 || (parent == model().rootItem() && model().rowCount() < 4))
            return;
        const int row = m_random.bounded(parent->childCount());
        const QModelIndex parentIndex = indexOf(parent);
        // Removes between one row and the rest of the children: with 5 children and row 3 the
        // count is 1 or 2, so the range does not pass the last row.
        QVERIFY(model().removeRows(row, m_random.bounded(1, parent->childCount() - row + 1), parentIndex));
        if (parentIndex.isValid())
            model().refreshChildrenAfterDelete(parentIndex);
    }

    WatchedModel m_watched;
    QRandomGenerator m_random;
    int m_made = 0;
    // The task each clip root was cut from.
    QHash<const OxmTaskItem *, QPointer<OxmTaskItem>> m_clipSources;
};

} // namespace

class TestTaskModelSequence : public QObject
{
    Q_OBJECT

private slots:
    void survives_a_seeded_session_of_edits_data()
    {
        QTest::addColumn<quint32>("seed");
        for (const quint32 seed : {20240611u, 7u, 31337u})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }

    // Appends, moves, clones, joins, clips, chapters, output profiles and removals in an order the seed repeats,
    // each checked against the model's own view of its tree and against Qt's model tester.
    void survives_a_seeded_session_of_edits()
    {
        QFETCH(quint32, seed);
        EditSession session(seed);
        for (int step = 0; step < 400; ++step) {
            const Edit edit = session.draw();
            session.step(edit);
            // A QCOMPARE or QVERIFY that fails inside an edit leaves only that method, so the
            // failure is asked for here; otherwise the session would run on after it.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("step %1, edit %2").arg(step).arg(int(edit))));
            QVERIFY2(session.consistent(), qPrintable(QStringLiteral("step %1, edit %2").arg(step).arg(int(edit))));
        }
    }
};

OXM_TEST_MAIN(TestTaskModelSequence)
#include "tst_taskmodelsequence.moc"
