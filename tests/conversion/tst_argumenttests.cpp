// The diagnostic test modes of the scheduler: the printed arguments of every template, one output per template, and
// the script paths of the tasks that need a frame-serving script.

#include "conversion/convertcontroller.h"
#include "conversion/tasklogger.h"
#include "framework/oxfolders.h"
#include "framework/oxmessagebox.h"
#include "itemdata/propkeys.h"
#include "items/taskfixture.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTreeView>

namespace {

// A relative name, so it resolves against the current directory. initTestCase() moves the process
// into a fresh folder before the first test, and cleanup() deletes the file after each one.
constexpr auto TestFile = "all-paras-normal.log";
// A custom template that stands for another while the graphics card encodes: hidden while it does not.
constexpr auto AcceleratedTemplate = "gpu-flac.format.xml";

// Asks for the instance on each call instead of keeping a pointer, because initTestCase() requests
// it again with true once it has added a template, and later lookups have to see that template.
OxProfileManager *profiles()
{
    return OxProfileManager::instance(nullptr, false);
}

// The order of the keys matters as much as their number: the tests match printed lines, emitted
// signals and created outputs to this list by index.
QStringList templateKeys()
{
    QStringList keys;
    for (const QString &key : profiles()->templates().keys()) {
        if (key.endsWith(Ox::TemplateSuffix))
            keys << key;
    }
    return keys;
}

// Takes the part after the last slash by text alone, so the file need not exist:
// "/a/flac.format.xml" gives "flac.format.xml".
QString fileNameOf(const QString &key)
{
    return QFileInfo(key).fileName();
}

// The boxes the test modes showed, as "title: text".
struct ShownBoxes
{
    // Answering each box with Ok through the hook keeps a test from waiting for a click. The hook
    // captures this, so the object has to stay where it was built until the destructor takes the
    // hook out.
    ShownBoxes()
    {
        OxMessageBox::setAnswerHook([this](const OxMessageBox &box) {
            // The title "Test Arguments" with the text "Complete!" is stored as "Test Arguments:
            // Complete!", so one comparison checks both the wording and the number of boxes.
            texts << box.windowTitle() + ": " + box.text();
            return QDialogButtonBox::Ok;
        });
    }
    ~ShownBoxes() { OxMessageBox::setAnswerHook({}); }

    QStringList texts;
};

} // namespace

// Each test gets a new tree and a new view, while the controller is a single shared instance that
// init() points at them. A test adds its tasks, sets the current or selected row in the view,
// calls one diagnostic slot and then reads the tasks, the printed file or the recorded boxes.
class TestArgumentTests : public QObject
{
    Q_OBJECT

private:
    // Declared before the view, so that even without cleanup() the view would be destroyed first,
    // members going in reverse order.
    std::unique_ptr<TaskTree> m_tree;
    std::unique_ptr<QTreeView> m_view;
    ConvertController *m_controller = ConvertController::instance();
    QString m_folder;

    // The name "holiday" gives the source m_folder/holiday.mp4, but nothing is written there:
    // these tests look at arguments, tree and status, not at converted media.
    OxmTaskItem *addVideo(const QString &name, OxmTaskItem *parent = nullptr)
    {
        OxmTaskItem *task = m_tree->add(ItemDefines::Video, parent);
        task->itemData()->setName(name);
        task->setUrl(m_folder + u'/' + name + ".mp4");
        task->setTargetUrl(m_folder + "/out");
        return task;
    }

    // Setting the current index also selects it in the view's default selection mode. The column
    // counts too, as on_testMultiProfile() is expected to leave the current index in another one.
    void makeCurrent(const OxmTaskItem *task, int column = 0)
    {
        m_view->setCurrentIndex(m_tree->model.indexOf(task, column));
    }

private slots:
    void initTestCase()
    {
        m_folder = Test::makeFolder();
        // Has to come before any test, since the printed file has a relative name and would
        // otherwise land wherever the test was started.
        QVERIFY(QDir::setCurrent(Test::makeFolder()));
        const QString flac = profiles()->findTemplate("flac.format.xml")->url;
        QByteArray accelerated = Test::readFile(flac);
        // The match is literal: the FLAC template has to contain exactly this name element, or the
        // copy is written without its accelerated_for tag.
        accelerated.replace("<name>FLAC Audio</name>",
                            "<name>FLAC on the card</name><tag key=\"accelerated_for\">flac.format.xml</tag>");
        Test::writeFile(profiles()->customProfileFolder() + u'/' + AcceleratedTemplate, accelerated);
        // The lookup of the FLAC template above already used the manager before the new file
        // existed. The call with true comes after the write, and the check below confirms that the
        // copy is now found by its file name.
        OxProfileManager::instance(nullptr, true);
        QVERIFY(profiles()->findTemplate(AcceleratedTemplate));
    }

    void init()
    {
        m_tree = std::make_unique<TaskTree>();
        m_view = std::make_unique<QTreeView>();
        // Setting the model gives the view the selection model that the tests use, so it comes
        // before the view is handed to the controller.
        m_view->setModel(&m_tree->model);
        m_controller->init(&m_tree->model, m_view.get());
    }

    void cleanup()
    {
        // The view still refers to the model inside the tree, so it goes first. Removing the
        // printed file means that whatever a later test reads there comes from its own run; a
        // missing file does no harm.
        m_view.reset();
        m_tree.reset();
        QFile::remove(TestFile);
    }

    void withoutCurrentTaskNothingIsPrinted()
    {
        addVideo("clip");
        // Text put there beforehand shows more than an absent file would: it survives only if the
        // refused run neither empties nor appends to the file.
        Test::writeFile(TestFile, "earlier test");
        const ShownBoxes boxes;
        m_controller->testTpDefaultArgs();
        QCOMPARE(boxes.texts, QStringList{"Test Arguments: Please set one item as current"});
        QCOMPARE(Test::readFile(TestFile), "earlier test");
    }

    // One run is checked in three places that have to agree by index: the profile signal, the
    // task's log and the printed file.
    void everyTemplatePrintsTheLineOfItsOwnRun()
    {
        OxmTaskItem *task = addVideo("holiday");
        task->logger()->appendLog("an earlier run");
        makeCurrent(task);
        QSignalSpy profileAsked(m_controller, &ConvertController::currentProfileChanged);
        const ShownBoxes boxes;
        m_controller->testTpDefaultArgs();

        QCOMPARE(boxes.texts, QStringList{"Test Arguments: Complete!"});
        const QStringList keys = templateKeys();
        QVERIFY(keys.contains(profiles()->findTemplate(AcceleratedTemplate)->url));
        QCOMPARE(profileAsked.count(), keys.size());
        // Skips the line logged before the run. Its presence also shows that printing appends to
        // the log, as a cleared log would come out one line short here.
        const QStringList printed = task->logger()->log().mid(1);
        QCOMPARE(printed.size(), keys.size());

        QList<QByteArray> lines = Test::readFile(TestFile).split('\n');
        // Each printed line ends in a line feed, so splitting leaves an empty piece at the end:
        // "a\r\nb\r\n" gives "a\r", "b\r" and "". The carriage return stays on each line and is
        // expected below.
        QCOMPARE(lines.takeLast(), QByteArray());
        QCOMPARE(lines.size(), keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(profileAsked.at(i), QVariantList({keys.at(i), "unamed"}));
            const QString name = fileNameOf(keys.at(i)).chopped(Ox::TemplateSuffix.size());
            QCOMPARE(lines.at(i), ('[' + name + ']' + printed.at(i)).toLocal8Bit() + '\r');
        }
        // The print-only mark must not outlast the test mode, or the next start of this task would
        // still carry it.
        QVERIFY(!task->printArgsOnly());
        QCOMPARE(task->stage(), int(OxmTaskItem::NoRun));
    }

    // The mark HasOutputProfiles is enough to leave the task without arguments of its own. The
    // file still gets one line for each template, with the bracketed name and nothing after it,
    // and the log stays empty.
    void aTaskThatIsNoUnitGetsEmptyLines()
    {
        OxmTaskItem *task = addVideo("parted");
        task->setTypeMark(OxmTaskItem::HasOutputProfiles);
        makeCurrent(task);
        const ShownBoxes boxes;
        m_controller->testTpDefaultArgs();
        QVERIFY(task->logger()->log().isEmpty());
        const QList<QByteArray> lines = Test::readFile(TestFile).split('\n');
        // The extra entry is the empty piece behind the last line feed.
        QCOMPARE(lines.size(), templateKeys().size() + 1);
        QCOMPARE(lines.constFirst(),
                 '[' + fileNameOf(templateKeys().constFirst()).chopped(Ox::TemplateSuffix.size()).toLocal8Bit()
                     + "]\r");
    }

    void everyOfferedTemplateBecomesAnOutput_data()
    {
        QTest::addColumn<bool>("joined");
        QTest::newRow("outputs below the task") << false;
        QTest::newRow("outputs in the folder of a joined task") << true;
    }

    void everyOfferedTemplateBecomesAnOutput()
    {
        QFETCH(bool, joined);
        OxmTaskItem *task = addVideo("source");
        // Two components make the task a joined one, whose outputs are expected in a ProfileFolder
        // child instead of directly below it.
        if (joined) {
            for (const char *part : {"first part", "second part"})
                m_tree->add(ItemDefines::VideoComponent, task)->itemData()->setName(part);
        }
        makeCurrent(task, 0);
        m_controller->on_testMultiProfile();

        // The slot starts from column 0 and moves the current index to column 1 of the same task.
        QCOMPARE(m_view->currentIndex(), m_tree->model.indexOf(task, 1));
        const OxmTaskItem *outputs = joined ? task->firstChild(ItemDefines::ProfileFolder) : task;
        QVERIFY(outputs);
        QStringList offered = templateKeys();
        // The accelerated template was printed by the argument test but is not offered here, so it
        // leaves the list before the outputs are compared row by row.
        offered.removeOne(profiles()->findTemplate(AcceleratedTemplate)->url);
        QCOMPARE(outputs->childCount(), offered.size());
        for (int row = 0; row < outputs->childCount(); ++row) {
            const OxmTaskItem *output = outputs->child(row);
            QCOMPARE(output->itemType(), ItemDefines::OutputProfile);
            QCOMPARE(output->itemData()->profile().url(), offered.at(row));
            QCOMPARE(output->itemData()->profile().group(), profiles()->templateCatalogName(offered.at(row)));
            QCOMPARE(output->itemData()->propValue(Prop::Name), output->data(QString(ColumnKey::Name)));
        }
        QVERIFY(m_tree->consistent());
    }

    void withoutCurrentTaskNoOutputIsAdded()
    {
        OxmTaskItem *task = addVideo("alone");
        const ShownBoxes boxes;
        m_controller->on_testMultiProfile();
        QCOMPARE(boxes.texts, QStringList{"Warning: no item is selected"});
        QCOMPARE(task->childCount(), 0);
    }

    void scriptTasksGetANamedScriptAndTheOthersAreUnchecked()
    {
        OxmTaskItem *clip = m_tree->add(ItemDefines::Clip);
        // Slashes and parent steps in the name would lead out of the temp folder if they went into
        // the script's path unchanged.
        clip->itemData()->setName("../../elsewhere/clip");
        OxmTaskItem *segment = m_tree->add(ItemDefines::Segment, clip);
        OxmTaskItem *plain = addVideo("plain");
        // Guards the premise: had the name been cleaned when it was set, the path check below
        // would prove nothing.
        QVERIFY(clip->name().contains(u'/'));
        QSignalSpy changed(&m_tree->model, &QAbstractItemModel::dataChanged);

        m_controller->on_testTpUseAVS();

        const QFileInfo script(clip->itemData()->propValue(Prop::AvsScriptFile).toString());
        QCOMPARE(script.absolutePath(), Ox::tempPath());
        QVERIFY(script.fileName().endsWith(".avs"));
        QCOMPARE(clip->checkState(), int(Qt::Checked));
        QCOMPARE(segment->checkState(), int(Qt::Unchecked));
        QCOMPARE(plain->checkState(), int(Qt::Unchecked));
        QVERIFY(segment->itemData()->propValue(Prop::AvsScriptFile).toString().isEmpty());
        // Three tasks are visited, yet the model reports just two changes.
        QCOMPARE(changed.count(), 2);
    }

    void theSelectedTasksStartAfterTheScriptsAreNamed()
    {
        OxmTaskItem *selected = addVideo("selected");
        OxmTaskItem *other = addVideo("other");
        // Selects the row without making it current, so the slot has to go by the selection.
        m_view->selectionModel()->select(m_tree->model.indexOf(selected),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The preceding test shows that a plain video is unchecked by the script pass. This one
        // ends checked and waiting, so its start has to come after that pass.
        m_controller->on_testTpUseAVS();
        // No slot is free before the host sets a limit, so the started task waits for one.
        QCOMPARE(selected->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Waiting));
        QCOMPARE(selected->checkState(), int(Qt::Checked));
        QCOMPARE(other->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Idle));
        QCOMPARE(other->checkState(), int(Qt::Unchecked));
    }

    // The counterpart of on_testTpUseAVS(): tasks keep their check marks, no script path is stored
    // and nothing is started.
    void writingTheScriptsChangesNoTask()
    {
        OxmTaskItem *clip = m_tree->add(ItemDefines::Clip);
        clip->itemData()->setName("clip");
        OxmTaskItem *plain = addVideo("plain");
        QSignalSpy changed(&m_tree->model, &QAbstractItemModel::dataChanged);
        m_controller->on_testTpCreateAVS();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(plain->checkState(), int(Qt::Checked));
        QVERIFY(clip->itemData()->propValue(Prop::AvsScriptFile).toString().isEmpty());
        QCOMPARE(clip->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Idle));
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output is included here,
// behind the complete class.
OXM_TEST_MAIN(TestArgumentTests)
#include "tst_argumenttests.moc"
