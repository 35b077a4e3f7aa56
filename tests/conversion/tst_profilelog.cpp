// The engine profile log: while the host has it on, each run's preparation appends a marker with the name of its
// profile template, and nothing else ever touches the file.

#include "conversion/convertcontroller.h"
#include "framework/oxfolders.h"
#include "items/taskfixture.h"
#include "profiles/oxprofilemanager.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeView>

// Prepares runs by calling the controller directly, through a task's startTp() or through the
// slot, then compares the bytes of the log file. The controller is one shared instance, so its log
// switch outlives a test: cleanup() turns it off and init() removes the file, which gives each
// test a start without a log. The tree is kept for the whole class and tasks pile up in it, so the
// tests hold on to the pointers they got and never count rows. Expected names are read from the
// catalogue, whose first two templates must have different names.
class TestProfileLog : public QObject
{
    Q_OBJECT

private:
    TaskTree m_tree;
    ConvertController *m_controller = ConvertController::instance();

    static QString logPath() { return Ox::tempPath() + "/enc.exe.txt"; }

    // A task whose profile is the template at that place of the catalogue.
    OxmTaskItem *taskWithTemplate(int place)
    {
        OxmTaskItem *task = m_tree.add(ItemDefines::Video);
        // Only the address of the template is set; the name in the log has to be found from it.
        task->itemData()->profile().setUrl(templateUrl(place));
        return task;
    }

    static QString templateUrl(int place)
    {
        return OxProfileManager::instance(nullptr, false)->catalogue().at(place)->url;
    }

    static QString templateName(int place)
    {
        return OxProfileManager::instance(nullptr, false)->templateName(templateUrl(place));
    }

private slots:
    void init() { QFile::remove(logPath()); }

    // Runs after a failed test as well, so a log left on cannot reach the next one.
    void cleanup() { m_controller->setLogFileEnabled(false); }

    void withTheLogOffNothingIsWritten()
    {
        m_controller->setLogFileEnabled(false);
        m_controller->beforeTpStart(taskWithTemplate(0));
        QVERIFY(!QFile::exists(logPath()));
    }

    void entriesFollowEachOtherAfterWhatTheFileHeld()
    {
        // With an empty name the entry would look like that of a profile without template, and
        // with equal names a wrong order would go unnoticed.
        QVERIFY(!templateName(0).isEmpty());
        QVERIFY(templateName(0) != templateName(1));
        m_controller->setLogFileEnabled(true);

        m_controller->beforeTpStart(taskWithTemplate(0));
        // The name is written in the local 8-bit encoding, with no line break after the marker.
        QCOMPARE(Test::readFile(logPath()), "<<" + templateName(0).toLocal8Bit() + ">>");

        // Replaces the first entry with foreign content. What follows must be appended: the line
        // break after "kept" is the file's own, and the two markers touch.
        Test::writeFile(logPath(), "kept\n");
        m_controller->beforeTpStart(taskWithTemplate(0));
        m_controller->beforeTpStart(taskWithTemplate(1));
        QCOMPARE(Test::readFile(logPath()),
                 "kept\n<<" + templateName(0).toLocal8Bit() + ">><<" + templateName(1).toLocal8Bit() + ">>");
    }

    void aProfileWithoutTemplateGivesAnEmptyEntry()
    {
        m_controller->setLogFileEnabled(true);
        OxmTaskItem *task = m_tree.add(ItemDefines::Video);
        // No template has this address, so the name is empty, but the marker is written all the
        // same.
        task->itemData()->profile().setUrl("no-such.format.xml");
        m_controller->beforeTpStart(task);
        QCOMPARE(Test::readFile(logPath()), "<<>>");
    }

    void eachRunPreparationOfAUnitWritesOneEntry_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("unit");
        QTest::addColumn<int>("entries");
        QTest::newRow("print-only run") << Test::makeFolder() << true << 1;
        // The entry is written before the missing folder ends the run, so it counts although
        // nothing was converted.
        QTest::newRow("no output folder: the run ends at once") << QString() << true << 1;
        QTest::newRow("a task with outputs of its own") << Test::makeFolder() << false << 0;
    }

    void eachRunPreparationOfAUnitWritesOneEntry()
    {
        QFETCH(QString, target);
        QFETCH(bool, unit);
        QFETCH(int, entries);
        m_controller->setLogFileEnabled(true);
        OxmTaskItem *task = taskWithTemplate(0);
        task->setUrl(target + "/source.mp4");
        task->setTargetUrl(target);
        if (!unit)
            task->setTypeMark(OxmTaskItem::HasOutputProfiles);
        task->setPrintArgsOnly(true);
        task->startTp();
        // Checked without waiting: the run is over when startTp() returns, so the file can be read
        // now.
        QCOMPARE(task->stage(), int(OxmTaskItem::NoRun));
        // With 0 entries repeated() gives an empty text, which is also what reading the absent
        // file has to give.
        QCOMPARE(Test::readFile(logPath()), ("<<" + templateName(0) + ">>").repeated(entries).toLocal8Bit());
    }

    void theProfileIsAskedForOnlyOfASelectedTask()
    {
        QTreeView view;
        view.setModel(&m_tree.model);
        m_controller->init(&m_tree.model, &view);
        OxmTaskItem *selected = taskWithTemplate(0);
        OxmTaskItem *alsoSelected = taskWithTemplate(1);
        OxmTaskItem *other = taskWithTemplate(0);
        // Two tasks are selected, to show that the question concerns the starting task and not the
        // whole selection.
        view.selectionModel()->select(m_tree.model.indexOf(selected),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view.selectionModel()->select(m_tree.model.indexOf(alsoSelected),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QList<const OxmProfileData *> asked;
        const auto connection =
            connect(m_controller, &ConvertController::getProfileData, this, [&](OxmProfileData &profile, bool forSave) {
                // On failure this leaves only the lambda, before the profile is noted, so the
                // final comparison fails too.
                QVERIFY(!forSave);
                // The address is noted, because the handler must get the task's own profile and
                // not an equal copy.
                asked << &profile;
            });
        // The slot is called by name; a false result means that no slot with this signature was
        // found.
        for (OxmTaskItem *task : {selected, other})
            QVERIFY(QMetaObject::invokeMethod(m_controller, "slotBeforeTpStart", Q_ARG(OxmTaskItem *, task)));
        // The lambda refers to the local list, and the controller lives on after this test.
        disconnect(connection);
        QCOMPARE(asked, QList<const OxmProfileData *>{&selected->itemData()->profile()});
    }

    void aLogThatCannotBeOpenedCostsTheRunNothing()
    {
        m_controller->setLogFileEnabled(true);
        // A folder in the place of the file makes opening it for writing fail.
        QVERIFY(QDir().mkpath(logPath()));
        m_controller->beforeTpStart(taskWithTemplate(0));
        QVERIFY(QFileInfo(logPath()).isDir());
        // init() could not clear this away, as QFile::remove() does not delete folders.
        QVERIFY(QDir(logPath()).removeRecursively());
    }
};

OXM_TEST_MAIN(TestProfileLog)
#include "tst_profilelog.moc"
