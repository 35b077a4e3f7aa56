// A long run of random edits on a mixed list, some of it converting: whatever order the gestures come in, the model,
// the proxy and the view stay consistent. The seed is printed; OXM_EDIT_SEED repeats a run.

#include "editsources.h"
#include "framework/oxmessagebox.h"
#include "items/oxtaskcolumn.h"

#include <QRandomGenerator>

using namespace ItemDefines;
using namespace EditSources;

namespace {

constexpr quint32 DefaultSeed = 20'120;
constexpr int Steps = 400;

quint32 seed()
{
    bool isNumber = false;
    const quint32 given = qEnvironmentVariable("OXM_EDIT_SEED").toUInt(&isNumber);
    return isNumber ? given : DefaultSeed;
}

// Every row the view shows, at every depth, in the view's order.
QList<OxmTaskItem *> shownTasks(const EditList &list)
{
    QList<OxmTaskItem *> tasks;
    const QAbstractItemModel *shown = list.view.model();
    std::function<void(const QModelIndex &)> visit = [&](const QModelIndex &parent) {
        for (int row = 0; row < shown->rowCount(parent); ++row) {
            const QModelIndex index = shown->index(row, 0, parent);
            tasks.append(list.tree.model.getItem(index));
            visit(index);
        }
    };
    visit({});
    return tasks;
}

// The mixed list: plain files of both kinds, pictures joined into a slide show, a joined video, an unreadable file,
// an output-profile folder, and one task waiting in a conversion.
void fillMixedList(EditList &list)
{
    for (const char *name : {"river", "harbour", "market"})
        addVideo(list, QString::fromLatin1(name), 12'000);
    for (const char *name : {"song", "speech"})
        addAudio(list, QString::fromLatin1(name), 8'000);
    const QList<OxmTaskItem *> pictures{addPicture(list, QStringLiteral("sun")),
                                        addPicture(list, QStringLiteral("moon"))};
    list.tree.model.addJointRootWithItems(QStringLiteral("slides"), pictures, JointPictures);
    const QList<OxmTaskItem *> parts{addVideo(list, QStringLiteral("part1")), addVideo(list, QStringLiteral("part2"))};
    list.tree.model.addJointRootWithItems(QStringLiteral("parts"), parts, JointVideo);
    list.add(QStringLiteral("broken"), nullptr, UnknownFile);
    OxmTaskItem *outputs = addVideo(list, QStringLiteral("outputs"));
    list.select({outputs});
    OxmProfileData extra = outputs->itemData()->profile();
    QString url;
    list.profiles().addProfile(extra, url);
    startConversion(list);
}

class Sequence
{
public:
    Sequence(EditList &list, quint32 seed) : m_list(list), m_random(seed) {}

    // One gesture; answers its name for the failure message.
    QString step()
    {
        selectSome();
        QList<OxmTaskItem *> chosen = selected();
        EditController &edit = *m_list.edit;
        switch (m_random.bounded(17)) {
        case 0:
            if (edit.selectedItemsCanRemoved(chosen))
                edit.removeSelected();
            return QStringLiteral("remove");
        case 1:
            if (edit.canClone(chosen))
                edit.clone();
            return QStringLiteral("clone");
        case 2:
            edit.moveUpSelected(1 + m_random.bounded(2));
            return QStringLiteral("move up");
        case 3:
            edit.moveDownSelected(1 + m_random.bounded(2));
            return QStringLiteral("move down");
        case 4:
            if (edit.selectedItemsCanMerge(chosen))
                edit.join(m_list.view.getSortSelectionIndexList());
            return QStringLiteral("join");
        case 5:
            if (edit.selectedItemsCanClip(chosen = pickOne([](const OxmTaskItem *) { return true; }))) {
                const bool merge = m_random.bounded(2) == 1;
                auto records = threePieces(*chosen.first(), merge);
                edit.createClip(records, chosen.first(), merge, 1);
            }
            return QStringLiteral("clip");
        case 6:
            edit.slotCheckAllChanged(m_random.bounded(2) == 1 ? Qt::Checked : Qt::Unchecked);
            return QStringLiteral("check all");
        case 7:
            edit.on_checkInvert();
            return QStringLiteral("invert");
        case 8:
            if (edit.canRename(chosen))
                edit.renameSelected(QStringList(chosen.size(), QStringLiteral("renamed")));
            return QStringLiteral("rename");
        case 9:
            edit.hideInvalidItem({}, m_random.bounded(2) == 1);
            return QStringLiteral("hide invalid");
        case 10:
            toggleRun(chosen);
            return QStringLiteral("run or stop");
        case 11:
            if (m_list.throughProxy())
                m_list.sortBy(m_random.bounded(2) == 1 ? ColumnKey::Name : ColumnKey::Duration,
                              m_random.bounded(2) == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
            return QStringLiteral("sort");
        case 12:
            addVideo(m_list, QStringLiteral("new%1").arg(++m_added), 6'000);
            return QStringLiteral("import");
        case 13:
            edit.showChapters(m_random.bounded(2) == 1);
            return QStringLiteral("chapters");
        case 14:
            if (edit.hasEffects(chosen))
                edit.clearEffect();
            return QStringLiteral("clear effects");
        case 15:
            editJoined(pickOne([](const OxmTaskItem *task) { return task->isJointRootNode(); }));
            return QStringLiteral("edit joined");
        default:
            reclip(pickOne([](const OxmTaskItem *task) { return task->itemType() == Clip; }));
            return QStringLiteral("re-clip");
        }
    }

private:
    void selectSome()
    {
        const QList<OxmTaskItem *> shown = shownTasks(m_list);
        QList<OxmTaskItem *> picked;
        const int count = shown.isEmpty() ? 0 : 1 + int(m_random.bounded(3));
        for (int i = 0; i < count; ++i) {
            OxmTaskItem *task = shown.at(m_random.bounded(int(shown.size())));
            if (!picked.contains(task))
                picked.append(task);
        }
        m_list.select(picked);
    }

    // One top-level task that the test accepts, alone selected; none when no task does.
    QList<OxmTaskItem *> pickOne(const std::function<bool(const OxmTaskItem *)> &accepts)
    {
        QList<OxmTaskItem *> candidates;
        const OxmTaskItem *root = m_list.tree.model.rootItem();
        for (int row = 0; row < root->childCount(); ++row) {
            if (accepts(root->child(row)))
                candidates.append(root->child(row));
        }
        if (candidates.isEmpty())
            return {};
        const QList<OxmTaskItem *> one{candidates.at(m_random.bounded(int(candidates.size())))};
        m_list.select(one);
        return one;
    }

    QList<OxmTaskItem *> selected() const
    {
        QList<OxmTaskItem *> tasks;
        for (const OxmTaskItem *task : m_list.selectedTasks())
            tasks.append(const_cast<OxmTaskItem *>(task));
        return tasks;
    }

    // The join editor's result: the members in reverse order, one fewer, or none, which asks whether to keep the
    // empty item. A member may be converting.
    void editJoined(const QList<OxmTaskItem *> &tasks)
    {
        if (tasks.size() != 1 || !tasks.first()->isJointRootNode())
            return;
        JointEdit edit = JointEdit::fromRoot(*tasks.first());
        switch (m_random.bounded(3)) {
        case 0:
            std::reverse(edit.members.begin(), edit.members.end());
            break;
        case 1:
            if (edit.members.size() > 1)
                edit.members.removeLast();
            break;
        default:
            edit.members.clear();
        }
        const std::unique_ptr<OxmTaskItem> edited = edit.editedCopy();
        m_list.edit->applyJointEdit(edited.get(), tasks.first(), nullptr);
    }

    // The clip editor's result for a clip root: its pieces with one more or one fewer, merged or not, stopping
    // converting parts or not.
    void reclip(const QList<OxmTaskItem *> &tasks)
    {
        if (tasks.size() != 1 || tasks.first()->itemType() != Clip)
            return;
        OxmTaskItem *root = tasks.first();
        OxmTaskItem *source = ClipEdit::clippedTask(*root, *m_list.edit);
        if (!source)
            return;
        ClipEdit edit = ClipEdit::fromClip(*root);
        if (m_random.bounded(2) == 1 || edit.pieces.size() < 2)
            edit.pieces.append({7'000, 8'000, 0});
        else
            edit.pieces.removeFirst();
        edit.merge = m_random.bounded(2) == 1;
        auto records = edit.records(*source);
        m_list.edit->setClip(records, source, root, edit.merge, m_random.bounded(2) == 1);
    }

    // A conversion starts or ends on a selected task: removals and clips must respect it.
    static void toggleRun(const QList<OxmTaskItem *> &tasks)
    {
        for (OxmTaskItem *task : tasks) {
            const bool running = task->status(Oxm::StatusStatusRole).toInt() == Oxm::Working;
            task->setStatus(int(running ? Oxm::Idle : Oxm::Working), Oxm::StatusStatusRole);
        }
    }

    EditList &m_list;
    QRandomGenerator m_random;
    int m_added = 0;
};

} // namespace

class TestEditSequence : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Questions are answered at once, alternately, so that both answers are taken.
        OxMessageBox::setAnswerHook([this](const OxMessageBox &) {
            return (++m_questions % 2) ? QDialogButtonBox::Yes : QDialogButtonBox::No;
        });
    }
    void cleanupTestCase() { OxMessageBox::setAnswerHook({}); }

    void randomEditsKeepTheListConsistent_data()
    {
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<bool>("sorted");
        QTest::newRow("through the proxy") << Shown::ThroughProxy << false;
        QTest::newRow("after a header sort") << Shown::ThroughProxy << true;
        QTest::newRow("directly") << Shown::Directly << false;
    }
    void randomEditsKeepTheListConsistent()
    {
        QFETCH(Shown, shown);
        QFETCH(bool, sorted);
        const quint32 runSeed = seed();
        qInfo("seed %u (set OXM_EDIT_SEED to repeat a run)", runSeed);

        EditList list(shown);
        fillMixedList(list);
        if (sorted)
            list.sortBy(ColumnKey::Name, Qt::DescendingOrder);
        Sequence sequence(list, runSeed);
        QStringList done;
        QSet<QString> changedTheTree;
        for (int i = 0; i < Steps; ++i) {
            const qsizetype before = countTasks(list);
            done.append(sequence.step());
            if (countTasks(list) != before)
                changedTheTree.insert(done.last());
            const QString trail =
                QStringLiteral("seed %1, step %2: %3").arg(runSeed).arg(i).arg(done.mid(qMax(0, i - 4)).join(u','));
            QVERIFY2(list.tree.consistent(), qPrintable(trail));
            // What the view shows is what the model holds.
            QVERIFY2(shownTasks(list).size() == countTasks(list), qPrintable(trail));
            if (QTest::currentTestFailed())
                return;
        }
        // The default run reaches the gestures that add and remove rows, not only their refusals; another seed may
        // pass some by.
        if (runSeed != DefaultSeed)
            return;
        for (const char *gesture : {"remove", "clone", "join", "clip", "import", "edit joined", "re-clip"})
            QVERIFY2(changedTheTree.contains(QLatin1String(gesture)), gesture);
    }

private:
    static qsizetype countTasks(const EditList &list)
    {
        qsizetype count = 0;
        list.tree.model.rootItem()->forEachDescendant([&](OxmTaskItem *) {
            ++count;
            return true;
        });
        return count;
    }

    int m_questions = 0;
};

OXM_TEST_MAIN(TestEditSequence)
#include "tst_editsequence.moc"
