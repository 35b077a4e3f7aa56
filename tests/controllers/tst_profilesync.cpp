/*
 * Checks how the edit controller changes the profiles of listed tasks when a profile is replaced,
 * when graphics card encoding is switched, and when settings are saved as a new profile. Tasks
 * start with a private group and an extra parameter, so a test can tell an untouched profile from
 * one loaded afresh from a template. The profile manager is one shared instance: initTestCase adds
 * a template to it before the tests run, and a test that changes its state has to put that state
 * back.
 */
#include "editlist.h"
#include "panelstub.h"
#include "profiles/profilekeys.h"

#include <QFileInfo>
#include <QItemSelectionModel>

namespace {

OxProfileManager *profiles()
{
    return OxProfileManager::instance(nullptr, false);
}

QString templateUrl(const char *name)
{
    return profiles()->templateUrl(QString::fromLatin1(name), QString());
}

const QString OwnSetting = QStringLiteral("/own_note");

// A task on the profile, with a setting of its own that a new profile does not keep.
OxmTaskItem *taskOn(EditList &list, const QString &url, Oxm::TaskStatus status = Oxm::Idle)
{
    OxmTaskItem *task = list.add(QStringLiteral("task"));
    // The assignment replaces the whole profile, so the extra parameter has to be set after it.
    task->itemData()->profile() = OxmProfileData(url, QStringLiteral("own group"));
    task->itemData()->profile().setParam(OwnSetting, QStringLiteral("own"));
    task->setStatus(int(status), Oxm::StatusStatusRole);
    return task;
}

// The url alone would not show that a profile was loaded again from the same template, so the
// group and the extra parameter are compared too.
bool keptItsOwnProfile(const OxmTaskItem *task, const QString &url)
{
    const OxmProfileData &profile = task->itemData()->profile();
    return profile.url() == url && profile.group() == u"own group" && profile.paramText(OwnSetting) == u"own";
}

} // namespace

class TestProfileSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A template that stands in for the mp4 one while the graphics card encodes.
        Test::writeFile(profiles()->customProfileFolder() + QStringLiteral("/mp4_gpu.format.xml"),
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<profile id=\"mp4_gpu\" kind=\"video\" group=\"video\" base=\"mp4.format.xml\">\n"
                        "  <name>MP4 on the graphics card</name>\n"
                        "  <tag key=\"accelerated_for\">mp4.format.xml</tag>\n"
                        "</profile>\n");
        // The template file has to be on disk before this call, the one place that passes true;
        // the other calls pass false and take the manager as it is.
        OxProfileManager::instance(nullptr, true);
        QVERIFY(!profiles()->templateUrl(QStringLiteral("mp4"), QString()).isEmpty());
    }

    // Running tasks move too; a url that differs only in case is another profile.
    void replacedProfileMovesItsTasks()
    {
        EditList list;
        const QString mp4 = templateUrl("mp4");
        OxmTaskItem *working = taskOn(list, mp4, Oxm::Working);
        OxmTaskItem *idle = taskOn(list, mp4);
        // No file of this name is written here: the task just carries a url in the same folder
        // whose file name differs from the mp4 one in case.
        const QString otherCase = QFileInfo(mp4).path() + QStringLiteral("/MP4.format.xml");
        OxmTaskItem *upperCase = taskOn(list, otherCase);
        OxmTaskItem *avi = taskOn(list, templateUrl("avi"));

        list.edit->slotProfileReplaced(mp4, templateUrl("mkv"), QStringLiteral("replacement group"));

        for (const OxmTaskItem *moved : {working, idle}) {
            const OxmProfileData &profile = moved->itemData()->profile();
            QCOMPARE(profile.url(), templateUrl("mkv"));
            QCOMPARE(profile.group(), QStringLiteral("replacement group"));
            QCOMPARE(profile.paramText(Param::ExtName), QStringLiteral("mkv"));
            // A missing own setting shows that the parameters came from the new template and that
            // more than the url was swapped.
            QVERIFY(!profile.hasParam(OwnSetting));
        }
        QVERIFY(keptItsOwnProfile(upperCase, otherCase));
        QVERIFY(keptItsOwnProfile(avi, templateUrl("avi")));
    }

    void accelerationSwitchMovesTasksThatMayChange_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("moves");
        QTest::newRow("idle") << int(Oxm::Idle) << true;
        QTest::newRow("pending") << int(Oxm::Pending) << true;
        QTest::newRow("working") << int(Oxm::Working) << true;
        QTest::newRow("hidden") << int(Oxm::Hidden) << true;
        // These three statuses keep the old profile, although a working task in the row above does
        // move.
        QTest::newRow("waiting") << int(Oxm::Waiting) << false;
        QTest::newRow("paused") << int(Oxm::Paused) << false;
        QTest::newRow("transferring") << int(Oxm::Transferring) << false;
    }
    void accelerationSwitchMovesTasksThatMayChange()
    {
        QFETCH(int, status);
        QFETCH(bool, moves);
        EditList list;
        const QString mp4 = templateUrl("mp4");
        OxmTaskItem *task = taskOn(list, mp4, Oxm::TaskStatus(status));
        OxmTaskItem *unmapped = taskOn(list, templateUrl("avi"));
        profiles()->setGpuAcceleration(true);

        list.edit->slotGPUAccelerationStateChanged();
        // The switch belongs to the shared manager. It goes back before the checks because a
        // failing QCOMPARE returns at once and would leave acceleration on for the next rows.
        profiles()->setGpuAcceleration(false);

        const OxmProfileData &profile = task->itemData()->profile();
        if (moves) {
            QCOMPARE(QFileInfo(profile.url()).fileName(), QStringLiteral("mp4_gpu.format.xml"));
            // The group survives here, while slotProfileReplaced writes the group it is given.
            QCOMPARE(profile.group(), QStringLiteral("own group"));
            QVERIFY(!profile.hasParam(OwnSetting));
        } else {
            QVERIFY(keptItsOwnProfile(task, mp4));
        }
        QVERIFY(keptItsOwnProfile(unmapped, templateUrl("avi")));
    }

    void savesOneTaskOrThePanel_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("saves");
        QTest::newRow("nothing selected: the panel's settings") << "none" << true;
        QTest::newRow("one task: its own profile") << "one row" << true;
        QTest::newRow("a cell outside the first column") << "one cell" << false;
        QTest::newRow("two tasks") << "two rows" << false;
    }
    void savesOneTaskOrThePanel()
    {
        QFETCH(QString, selection);
        QFETCH(bool, saves);
        EditList list;
        OxmTaskItem *task = taskOn(list, templateUrl("mp4"));
        OxmTaskItem *other = taskOn(list, templateUrl("mp4"));
        // With "none" no branch applies and nothing gets selected. "one cell" selects a single
        // cell in column 2 without its row, which must not count as a selected task.
        if (selection == u"one row")
            list.select({task});
        else if (selection == u"two rows")
            list.select({task, other});
        else if (selection == u"one cell")
            list.view.selectionModel()->select(list.shownIndex(task).siblingAtColumn(2), QItemSelectionModel::Select);
        PanelStub panel(*list.edit);
        // Neither taskOn nor the test sets this bitrate elsewhere, so finding 777k later proves
        // that the value came from the panel.
        panel.shown.insert(Param::VideoBitrate, QStringLiteral("777k"));

        // The selection is part of the name, as in "Mine one row", so the rows of the table do not
        // save under the same name in the shared manager.
        const QString saved = list.edit->saveAsItemProfile(QStringLiteral("Mine %1").arg(selection), templateUrl("avi"),
                                                           QStringLiteral("given group"));

        QCOMPARE(!saved.isEmpty(), saves);
        // A save asks the panel exactly once, with false; a refused save must not ask it at all.
        QCOMPARE(panel.forSave, saves ? QList<bool>{false} : QList<bool>{});
        if (!saves)
            return;
        const OxProfileTemplate *stored = profiles()->findTemplate(saved);
        QVERIFY(stored);
        QCOMPARE(stored->params.value(Param::VideoBitrate).value, QStringLiteral("777k"));
        if (selection == u"none") {
            // Without a selected task the panel is asked about the url passed in, here avi. With
            // one task the task's own mp4 url wins over it, and the task takes the panel's value
            // as well.
            QCOMPARE(panel.askedUrls, QStringList{templateUrl("avi")});
        } else {
            QCOMPARE(panel.askedUrls, QStringList{templateUrl("mp4")});
            QCOMPARE(task->itemData()->profile().paramText(Param::VideoBitrate), QStringLiteral("777k"));
        }
    }
};

OXM_TEST_MAIN(TestProfileSync)
#include "tst_profilesync.moc"
