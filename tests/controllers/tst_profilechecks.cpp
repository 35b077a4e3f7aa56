/*
 * Table-driven tests of four questions that the task list's edit object answers about a set of
 * tasks: whether they are all pictures, share one profile, may have their profile changed, or may
 * be given another output profile. Each data row describes its tasks as plain Task values. The
 * test function builds an EditList of its own, make() turns the values into real task items in it,
 * and these go straight to the check as an argument, without a selection in a view.
 */
#include "editlist.h"

namespace {

// One task of a case: top-level unless it is an output profile, which stands below a video of its own.
struct Task
{
    // The defaults make a bare {} an idle video without outputs or profile, which the data rows
    // use as the plain case. Rows fill the fields by position, so a new field belongs at the end.
    ItemDefines::ITEM_TYPE kind = ItemDefines::Video;
    Oxm::TaskStatus status = Oxm::Idle;
    bool hasOutputs = false;
    const char *url = "";
    const char *group = "";
};

} // namespace

// QTest columns carry their values as QVariant, so the list type has to be known to the meta-type
// system before addColumn() and QFETCH can use it. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(Task)
Q_DECLARE_METATYPE(QList<Task>)

class TestProfileChecks : public QObject
{
    Q_OBJECT

    static QList<OxmTaskItem *> make(EditList &list, const QList<Task> &tasks)
    {
        QList<OxmTaskItem *> items;
        for (const Task &task : tasks) {
            // The source video is not part of the returned list, so the check is handed the output
            // profile alone and can reach the source just through its parent.
            OxmTaskItem *parent =
                task.kind == ItemDefines::OutputProfile ? list.add(QStringLiteral("source")) : nullptr;
            OxmTaskItem *item = list.add(QStringLiteral("task"), parent, task.kind);
            item->setStatus(int(task.status), Oxm::StatusStatusRole);
            if (task.hasOutputs)
                item->setTypeMark(OxmTaskItem::HasOutputProfiles);
            // Location and group are written straight into the profile, without a profile manager,
            // so short texts such as "a" and "ga" will do.
            item->itemData()->profile().setUrl(QString::fromLatin1(task.url));
            item->itemData()->profile().setGroup(QString::fromLatin1(task.group));
            items.append(item);
        }
        return items;
    }

    static void addTaskColumns()
    {
        QTest::addColumn<QList<Task>>("tasks");
        QTest::addColumn<bool>("answer");
    }

private slots:
    void allPictures_data()
    {
        addTaskColumns();
        const Task picture{ItemDefines::Picture};
        // An empty list does not count as all pictures, although no task in it speaks against
        // that.
        QTest::newRow("none") << QList<Task>{} << false;
        QTest::newRow("pictures") << QList<Task>{picture, picture} << true;
        QTest::newRow("pictures and a joined-pictures root")
            << QList<Task>{picture, {ItemDefines::JointPictures}} << false;
        QTest::newRow("a video before pictures") << QList<Task>{{}, picture} << false;
    }
    void allPictures()
    {
        QFETCH(QList<Task>, tasks);
        QFETCH(bool, answer);
        EditList list;
        QCOMPARE(list.edit->isAllImageItem(make(list, tasks)), answer);
    }

    void sameProfile_data()
    {
        addTaskColumns();
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("group");
        // Its "b" differs from the video's "a", so if the folder counted, the row that uses it
        // would get false, or "b" as the common location.
        const Task folder{ItemDefines::ProfileFolder, Oxm::Idle, false, "b", "gb"};
        QTest::newRow("none") << QList<Task>{} << true << ""
                              << "";
        QTest::newRow("one url, two groups: the first task's")
            << QList<Task>{{ItemDefines::Video, Oxm::Idle, false, "a", "ga"},
                           {ItemDefines::Video, Oxm::Idle, false, "a", "gb"}}
            << true << "a"
            << "ga";
        QTest::newRow("a task that makes no output does not count")
            << QList<Task>{folder, {ItemDefines::Video, Oxm::Idle, false, "a", "ga"}} << true << "a"
            << "ga";
        QTest::newRow("two urls") << QList<Task>{{ItemDefines::Video, Oxm::Idle, false, "a", "ga"},
                                                 {ItemDefines::Video, Oxm::Idle, false, "b", "gb"}}
                                  << false << "a"
                                  << "ga";
        // Location and group are taken from the same task: "g0" must not be left over when the
        // choice passes on to the second one.
        QTest::newRow("a first task without a url leaves the choice to the next")
            << QList<Task>{{ItemDefines::Video, Oxm::Idle, false, "", "g0"},
                           {ItemDefines::Video, Oxm::Idle, false, "b", "gb"}}
            << true << "b"
            << "gb";
        // Order matters: an empty location is passed over while nothing has been found, but counts
        // as a difference once "a" has been taken.
        QTest::newRow("a later task without a url differs")
            << QList<Task>{{ItemDefines::Video, Oxm::Idle, false, "a", "ga"}, {}} << false << "a"
            << "ga";
    }
    void sameProfile()
    {
        QFETCH(QList<Task>, tasks);
        QFETCH(bool, answer);
        QFETCH(QString, url);
        QFETCH(QString, group);
        EditList list;
        // The start values show that the check writes both results itself, even for an empty list,
        // where both must come back empty.
        QString foundUrl = QStringLiteral("stale"), foundGroup = QStringLiteral("stale");
        QCOMPARE(list.edit->isSameProfile(make(list, tasks), foundUrl, foundGroup), answer);
        QCOMPARE(foundUrl, url);
        QCOMPARE(foundGroup, group);
    }

    void profileMayChange_data()
    {
        addTaskColumns();
        // An empty list answers true here, but false in outputProfileMayBeAdded_data().
        QTest::newRow("none") << QList<Task>{} << true;
        QTest::newRow("idle and hidden") << QList<Task>{{}, {ItemDefines::Video, Oxm::Hidden}} << true;
        QTest::newRow("waiting") << QList<Task>{{}, {ItemDefines::Video, Oxm::Waiting}} << false;
        QTest::newRow("paused") << QList<Task>{{ItemDefines::Video, Oxm::Paused}} << false;
        QTest::newRow("transferring to a device") << QList<Task>{{ItemDefines::Video, Oxm::Transferring}} << false;
        // One task that makes no output is enough to refuse the change for the idle video beside
        // it.
        QTest::newRow("a task that makes no output") << QList<Task>{{}, {ItemDefines::Picture}} << false;
    }
    void profileMayChange()
    {
        QFETCH(QList<Task>, tasks);
        QFETCH(bool, answer);
        EditList list;
        QCOMPARE(list.edit->canModifyProfile(make(list, tasks)), answer);
    }

    void outputProfileMayBeAdded_data()
    {
        addTaskColumns();
        // Exactly one task is needed, so both no task and two idle ones are refused.
        QTest::newRow("none") << QList<Task>{} << false;
        QTest::newRow("two tasks") << QList<Task>{{}, {}} << false;
        QTest::newRow("an idle video") << QList<Task>{{}} << true;
        QTest::newRow("a waiting video") << QList<Task>{{ItemDefines::Video, Oxm::Waiting}} << false;
        // Working does not stand in the way of an output profile, whereas a video that is merely
        // waiting is refused.
        QTest::newRow("a working output profile") << QList<Task>{{ItemDefines::OutputProfile, Oxm::Working}} << true;
        QTest::newRow("an idle task with output profiles")
            << QList<Task>{{ItemDefines::Video, Oxm::Idle, true}} << true;
        QTest::newRow("an idle task that makes no output") << QList<Task>{{ItemDefines::Picture}} << false;
    }
    void outputProfileMayBeAdded()
    {
        QFETCH(QList<Task>, tasks);
        QFETCH(bool, answer);
        EditList list;
        QCOMPARE(list.edit->selectedItemsCanAddProfile(make(list, tasks)), answer);
    }
};

OXM_TEST_MAIN(TestProfileChecks)
#include "tst_profilechecks.moc"
