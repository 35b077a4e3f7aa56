// The list of tasks that failed their start check: one row per task, its texts by reason, and the minute's re-check
// that drops tasks gone or ready and rewrites changed reasons.

#include "conversion/oxmdesterrordialog.h"
#include "framework/oxfolders.h"
#include "items/logpoints.h"
#include "items/taskfixture.h"
#include "support/pageshots.h"
#include "support/sandbox.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QTableWidget>
#include <QTimerEvent>

#include <memory>

namespace {

using Reason = OxmTaskItem::PreRunReason;

// One row as the person sees it, with the values kept behind it.
struct Row
{
    QString name;
    QString output;
    QString description;
    // Kept as the plain number from the cell; toInt() also gives 0 when the cell holds no reason
    // at all.
    int reason = 0;
    QString tip;
    // The tests only compare this pointer and never follow it, so a row can still be read after
    // its task is gone.
    const OxmTaskItem *task = nullptr;
};

} // namespace

// Each test fills a fresh dialog through addItem() and reads the table back with row() and
// names(), so the checks cover both the visible texts and the values stored behind them. Nobody
// waits for the minute to pass: tick() hands the dialog its timer event directly, and refresh() is
// called by hand where the timer does not matter. The dialog works on the model inside m_tree,
// which is why the two are made and dropped together.
class TestDestErrorDialog : public QObject
{
    Q_OBJECT

private:
    // Declared before the dialog: members are destroyed in reverse order, so the model outlives
    // the dialog here too.
    std::unique_ptr<TaskTree> m_tree;
    std::unique_ptr<OxmDestErrorDialog> m_dialog;
    // Made once and shared by all tests, so source files of earlier tests stay in it.
    QString m_folder;

    // Found by object name at each call; a table under any other name would give null here.
    QTableWidget *table() const { return m_dialog->findChild<QTableWidget *>(QStringLiteral("tableWidget")); }

    // The reason, tip and task are read from the name cell only, the other two cells give just
    // their text. The index must be an existing row, as item() returns null beyond the last one.
    Row row(int index) const
    {
        const QTableWidgetItem *name = table()->item(index, OxmDestErrorDialog::NameColumn);
        // The values follow the order of the fields in Row, because the braces fill them by
        // position.
        return {name->text(),
                table()->item(index, OxmDestErrorDialog::OutputColumn)->text(),
                table()->item(index, OxmDestErrorDialog::DescriptionColumn)->text(),
                name->data(OxmDestErrorDialog::ReasonRole).toInt(),
                name->data(OxmDestErrorDialog::TipRole).toString(),
                static_cast<const OxmTaskItem *>(name->data(OxmDestErrorDialog::TaskRole).value<void *>())};
    }

    // Top to bottom, so comparing the list checks the order of the rows as well as their content.
    QStringList names() const
    {
        QStringList names;
        for (int index = 0; index < table()->rowCount(); ++index)
            names << row(index).name;
        return names;
    }

    // A video task whose source exists, writing to the test folder unless told otherwise.
    OxmTaskItem *addTask(const QString &name, Oxm::TaskStatus status = Oxm::Waiting)
    {
        // The file must really exist: the re-check looks for the source, and a missing one turns
        // the row into SourceMissing.
        const QString source = Test::writeFile(m_folder + u'/' + name + QStringLiteral(".mp4"), "x");
        OxmTaskItem *task = m_tree->add(ItemDefines::Video);
        task->setUrl(source);
        task->itemData()->setName(name);
        task->setTargetUrl(m_folder + QStringLiteral("/out"));
        // The status decides what the re-check does with a row: Waiting or Working lets it go once
        // nothing is wrong, Idle keeps it.
        task->setStatus(int(status), Oxm::StatusStatusRole);
        return task;
    }

    // Asks the event dispatcher for timers registered on the dialog itself; those of its child
    // widgets are not included. An empty list means no timer runs, and two entries would mean it
    // was started twice.
    QList<int> refreshTimerIntervals() const
    {
        QList<int> intervals;
        for (const auto &timer : QAbstractEventDispatcher::instance()->registeredTimers(m_dialog.get()))
            intervals << timer.interval;
        return intervals;
    }

    // Needs exactly one running timer. A failed QCOMPARE leaves only this helper, not the calling
    // test, though the test is still marked as failed. sendEvent() returns after the event was
    // handled, so the table can be checked right away.
    void tick()
    {
        const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(m_dialog.get());
        QCOMPARE(timers.size(), 1);
        // Carries the id of the registered timer, so a handler that compares ids takes the event
        // for its own.
        QTimerEvent event(timers.constFirst().timerId);
        QCoreApplication::sendEvent(m_dialog.get(), &event);
    }

private slots:
    void initTestCase() { m_folder = Test::makeFolder(); }

    // Runs before each data row too, so row 0 is the first task the running test added.
    void init()
    {
        m_tree = std::make_unique<TaskTree>();
        m_dialog = std::make_unique<OxmDestErrorDialog>(&m_tree->model, nullptr);
    }

    void cleanup()
    {
        // The dialog goes before the model it was given. Resetting m_tree afterwards does no harm
        // if a test has already dropped it.
        m_dialog.reset();
        m_tree.reset();
    }

    void theFormHasItsColumnsAndSize()
    {
        QCOMPARE(m_dialog->objectName(), "destErrorWidget");
        QCOMPARE(table()->columnCount(), 3);
        const QStringList headers{table()->horizontalHeaderItem(0)->text(), table()->horizontalHeaderItem(1)->text(),
                                  table()->horizontalHeaderItem(2)->text()};
        QCOMPARE(headers, QStringList({"Name", "Output", "Description"}));
        QCOMPARE(m_dialog->minimumSize(), QSize(500, 300));
        QCOMPARE(table()->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    // A second addItem() for a listed task must neither add a row nor move the old one.
    void aTaskIsListedOnceAndANewReasonRewritesItInPlace()
    {
        OxmTaskItem *first = addTask("first");
        OxmTaskItem *second = addTask("second");
        m_dialog->addItem(first, Reason::NoRoomAtTarget, QString());
        m_dialog->addItem(second, Reason::OutputFolderMissing, QString());
        // A copy of the texts, so it keeps the old description when the cells are rewritten.
        const Row before = row(0);

        m_dialog->addItem(first, Reason::NoRoomAtTarget, "a new tip");
        QCOMPARE(table()->rowCount(), 2);
        QCOMPARE(row(0).tip, "a new tip");
        // The tip is stored but does not show in the text for this reason, unlike SourceMissing
        // below, whose text ends with it.
        QCOMPARE(row(0).description, before.description);

        m_dialog->addItem(first, Reason::SourceMissing, "/gone/first.mp4");
        QCOMPARE(names(), QStringList({"first", "second"}));
        QCOMPARE(row(0).reason, int(Reason::SourceMissing));
        QCOMPARE(row(0).description, "Target file does not exist.\n/gone/first.mp4");
        // A cell too narrow for its text shows it whole in its tip, also once rewritten.
        QCOMPARE(table()->item(0, OxmDestErrorDialog::DescriptionColumn)->toolTip(), row(0).description);
        QCOMPARE(table()->item(0, OxmDestErrorDialog::NameColumn)->toolTip(), "first");
        QCOMPARE(row(0).task, first);
        QCOMPARE(row(1).reason, int(Reason::OutputFolderMissing));
    }

    // Data functions run before init(), so neither tree nor dialog exists yet; m_folder does,
    // because initTestCase() came first.
    void theOutputColumnNamesThePlaceTheReasonConcerns_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("output");
        const QString folder = m_folder + "/out";
        // The reason is looked at before the target: even a device target gives the temporary path
        // here.
        QTest::newRow("temporary folder, whatever the target")
            << "ipad://x" << int(Reason::NoRoomInTempFolder) << Ox::tempPath();
        QTest::newRow("a device shows its name") << "ipad://x" << int(Reason::DeviceNotConnected) << "My Pad";
        QTest::newRow("psp device") << "psp://y" << int(Reason::NoRoomAtTarget) << "My Pad";
        // The prefix is compared with its letter case, so this target is shown unchanged although
        // the task has a device name.
        QTest::newRow("a device prefix in capitals is a folder")
            << "IPAD://x" << int(Reason::DeviceNotConnected) << "IPAD://x";
        QTest::newRow("output folder") << folder << int(Reason::NoRoomAtTarget) << folder;
    }

    void theOutputColumnNamesThePlaceTheReasonConcerns()
    {
        QFETCH(QString, target);
        QFETCH(int, reason);
        QFETCH(QString, output);
        OxmTaskItem *task = addTask("device");
        task->setTargetUrl(target);
        // Set for all rows, so the folder rows also show that a device name alone does not replace
        // the path.
        task->setTargetDeviceName("My Pad");
        m_dialog->addItem(task, reason, QString());
        QCOMPARE(row(0).output, output);
    }

    void reasonsWithoutMeaningGiveNoTextAndALogPoint_data()
    {
        QTest::addColumn<int>("reason");
        QTest::newRow("none") << 0;
        QTest::newRow("beyond the codes") << 7;
    }

    void reasonsWithoutMeaningGiveNoTextAndALogPoint()
    {
        QFETCH(int, reason);
        const LogPoints points("oxmdesterrordialog.cpp");
        QVERIFY(OxmDestErrorDialog::description(reason, "tip").isEmpty());
        // Counted before addItem() below, so the one log point belongs to the direct description()
        // call.
        QCOMPARE(points.count(), 1);
        OxmTaskItem *task = addTask("odd");
        m_dialog->addItem(task, reason, "tip");
        // A reason without text still lists the task.
        QCOMPARE(table()->rowCount(), 1);
    }

    void theRefreshTimerStartsOnceAndChecksTheRows()
    {
        // No timer runs until the first task is listed.
        QVERIFY(refreshTimerIntervals().isEmpty());
        OxmTaskItem *task = addTask("ready");
        m_dialog->addItem(task, Reason::NoRoomAtTarget, QString());
        m_dialog->addItem(addTask("other"), Reason::NoRoomAtTarget, QString());
        // Two tasks were added and there is still one interval, so the second one started no
        // further timer.
        QCOMPARE(refreshTimerIntervals(), QList<int>{OxmDestErrorDialog::RefreshIntervalMs});
        // The waiting task can start now: the tick takes it off the list.
        tick();
        // Both tasks are waiting and have their source file, so one tick takes both rows.
        QCOMPARE(table()->rowCount(), 0);
    }

    void theRecheckDropsTasksGoneOrReadyAndKeepsIdleOnes()
    {
        // Must be added first: removeRows(0, 1) below takes the task at the top of the model.
        OxmTaskItem *removed = addTask("removed");
        OxmTaskItem *idle = addTask("idle", Oxm::Idle);
        OxmTaskItem *ready = addTask("ready", Oxm::Working);
        OxmTaskItem *changed = addTask("changed");
        for (OxmTaskItem *task : {removed, idle, ready, changed})
            m_dialog->addItem(task, Reason::NoRoomAtTarget, QString());
        const QString changedSource = changed->url();
        // The task was listed for lack of room; now its source is gone as well, so the re-check
        // has to replace the reason instead of dropping the row.
        QVERIFY(QFile::remove(changedSource));
        QVERIFY(m_tree->model.removeRows(0, 1));

        m_dialog->refresh();
        QCOMPARE(names(), QStringList({"idle", "changed"}));
        // The files of the idle task are as good as those of the dropped one; its status alone
        // keeps the row, with the old reason.
        QCOMPARE(row(0).reason, int(Reason::NoRoomAtTarget));
        QCOMPARE(row(1).reason, int(Reason::SourceMissing));
        QCOMPARE(row(1).description, "Target file does not exist.\n" + changedSource);

        // A language change redraws the rows from what they keep: the path stays.
        QEvent languageChange(QEvent::LanguageChange);
        QCoreApplication::sendEvent(m_dialog.get(), &languageChange);
        // The file no longer exists, so the path can only come from the tip kept with the row.
        QCOMPARE(row(1).description, "Target file does not exist.\n" + changedSource);
        QCOMPARE(row(1).output, m_folder + "/out");
    }

    void aTaskThatGoesAwayTakesItsRowAndTheOthersStayFound()
    {
        OxmTaskItem *first = addTask("first");
        OxmTaskItem *second = addTask("second");
        OxmTaskItem *third = addTask("third");
        for (OxmTaskItem *task : {first, second, third})
            m_dialog->addItem(task, Reason::NoRoomAtTarget, QString());
        m_dialog->removeItem(first);
        // Removing a task that is no longer listed changes nothing.
        m_dialog->removeItem(first);
        QCOMPARE(names(), QStringList({"second", "third"}));
        // The third task is still found at its new row.
        m_dialog->addItem(third, Reason::OutputFolderMissing, QString());
        // The third task moved from row 2 to row 1 when the first went. With a stale row number
        // the new reason would miss it.
        QCOMPARE(row(1).reason, int(Reason::OutputFolderMissing));
        QCOMPARE(table()->rowCount(), 2);
        // And a task listed again after it went comes back as a new row.
        m_dialog->addItem(first, Reason::NoRoomAtTarget, QString());
        // The first task does not get its old place back but goes to the end.
        QCOMPARE(names(), QStringList({"second", "third", "first"}));
    }

    void clearingEmptiesTheListAndTheTimerRunsOn()
    {
        // Clearing an empty list is allowed.
        m_dialog->clearItems();
        QCOMPARE(table()->rowCount(), 0);
        OxmTaskItem *task = addTask("cleared");
        m_dialog->addItem(task, Reason::NoRoomAtTarget, QString());
        m_dialog->addItem(addTask("also cleared"), Reason::NoRoomAtTarget, QString());
        m_dialog->clearItems();
        QCOMPARE(table()->rowCount(), 0);
        // tick() requires a registered timer, so this also proves that clearItems() left it
        // running, and that a re-check of an empty list works.
        tick();
        QCOMPARE(table()->rowCount(), 0);
        // Listed again after the clearing, the task gets a row of its own.
        m_dialog->addItem(task, Reason::OutputFolderMissing, QString());
        QCOMPARE(names(), QStringList({"cleared"}));
    }

    void withoutItsModelTheRecheckOnlyLogs()
    {
        OxmTaskItem *task = addTask("orphan");
        m_dialog->addItem(task, Reason::NoRoomAtTarget, QString());
        // From here the task pointer kept in the row leads nowhere, so the dialog has to notice
        // the missing model before it touches a task.
        m_tree.reset();
        const LogPoints points("oxmdesterrordialog.cpp");
        m_dialog->refresh();
        m_dialog->retranslate();
        // One log point from refresh() and one from retranslate().
        QCOMPARE(points.count(), 2);
        // Without a model nothing can be judged, so the row stays.
        QCOMPARE(table()->rowCount(), 1);
    }

    void threeReasonsAsThePersonSeesThem()
    {
        // QSKIP leaves the test here, so an ordinary run opens no window.
        if (PageShots::folder().isEmpty())
            QSKIP("set OXM_PAGE_SHOTS to a folder to get a picture of the dialog");
        OxmTaskItem *device = addTask("Holiday in Rome");
        device->setTargetUrl("ipad://0001");
        device->setTargetDeviceName("Anna's iPad");
        m_dialog->addItem(device, Reason::DeviceNotConnected, QString());
        m_dialog->addItem(addTask("Concert"), Reason::NoRoomAtTarget, QString());
        m_dialog->addItem(addTask("Birthday"), Reason::SourceMissing, m_folder + "/Birthday.mp4");
        m_dialog->show();
        m_dialog->resize(1100, 300);
        table()->resizeColumnToContents(OxmDestErrorDialog::NameColumn);
        table()->resizeColumnToContents(OxmDestErrorDialog::OutputColumn);
        // Comes after the columns, because the height a wrapped text needs depends on the column's
        // width.
        table()->resizeRowsToContents();
        QVERIFY(PageShots::keep(m_dialog.get(), QStringLiteral("dest-error-dialog")));
    }
};

OXM_TEST_MAIN(TestDestErrorDialog)
#include "tst_desterrordialog.moc"
