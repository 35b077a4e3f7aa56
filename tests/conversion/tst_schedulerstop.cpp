// Pausing and stopping through the scheduler: what the operations do to task states, the stop question and its
// remembered choice, the bounded wait, and real engine runs that are paused, resumed and stopped.

#include "conversion/convertcontroller.h"
#include "conversion/oxconsoleprocess.h"
#include "framework/oxmessagebox.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/converttaskproductinfo.h"
#include "items/oxmtaskitem.h"
#include "items/taskfixture.h"
#include "profiles/profilekeys.h"
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/pageshots.h"
#include "support/sandbox.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTreeView>

#include <cerrno>
#include <csignal>

using Button = QDialogButtonBox::StandardButton;

namespace {

// Bounds both the wait for the first output and the wait for a run's end, so a passing test never
// spends it in full.
constexpr int RunTimeoutMs = 60000;
// How long a paused engine is watched for output it should not write.
constexpr int PausedWatchMs = 800;

// Answers every stop question and remembers what it was asked.
struct QuestionAnswers
{
    // Without deleteFiles the check box stays as the question set it, so the stored choice
    // decides. The hook keeps a pointer to this object, which therefore has to stay where it was
    // built until the destructor takes the hook away.
    explicit QuestionAnswers(Button button, std::optional<bool> deleteFiles = std::nullopt)
    {
        OxMessageBox::setAnswerHook([this, button, deleteFiles](const OxMessageBox &box) {
            texts.append(box.text());
            // The state is read before setChecked() below, so boxStates holds what the user would
            // have seen on opening, not what the test then chose.
            auto *checkBox = box.findChild<QCheckBox *>();
            boxStates.append(checkBox ? int(checkBox->checkState()) : -1);
            if (checkBox && deleteFiles)
                checkBox->setChecked(*deleteFiles);
            // The picture is taken after the choice is applied, so it shows the check box as
            // answered.
            PageShots::keep(const_cast<OxMessageBox *>(&box), QStringLiteral("stop-question"));
            return button;
        });
    }
    // Clears whichever hook is installed, even one set by a later object. Two of these must not
    // overlap in one scope, or the first to go would silence the other; tests that need several
    // put them in blocks of their own.
    ~QuestionAnswers() { OxMessageBox::setAnswerHook({}); }

    QStringList texts;
    QList<int> boxStates; // the check box as the question showed it; -1 without one
};

// Signal 0 delivers nothing and only asks whether the group exists; a negative id addresses the
// group instead of one process. Only ESRCH counts as gone: another error, such as EPERM, means
// that something is still there. The check for a positive pid keeps 0, the id of a process that
// never started, from probing the test's own group.
bool processGroupIsGone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(-pid), 0) == -1 && errno == ESRCH;
}

} // namespace

// The tests share one tree, one view and the scheduler singleton. The tree is emptied after each
// test, so the first task a test adds sits in row 0. Slots run in the order of their declaration,
// which the last one relies on.
class TestSchedulerStop : public QObject
{
    Q_OBJECT

    TaskTree m_tree;
    // Its selection model is what the operations on selected tasks go by; no test needs the view
    // on screen. It is declared after the tree and so destroyed before the model it shows.
    QTreeView m_view;
    QString m_clip;
    QString m_folder;

    static ConvertController *scheduler() { return ConvertController::instance(); }

    // Sets the state alone and starts no engine, so a task can be put into any status without a
    // conversion behind it.
    OxmTaskItem *addTask(Oxm::TaskStatus status, bool checked = true, OxmTaskItem *parent = nullptr)
    {
        OxmTaskItem *item = m_tree.add(ItemDefines::Video, parent);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        item->setStatus(status, Oxm::StatusStatusRole);
        return item;
    }

    // A task keeps two values side by side: the status says where it is on its way, the result how
    // it came out. Pausing and stopping treat them differently, so the tests read them apart.
    static int statusOf(const OxmTaskItem *item) { return item->status(Oxm::StatusStatusRole).toInt(); }
    static int resultOf(const OxmTaskItem *item) { return item->status(Oxm::StatusResultRole).toInt(); }

    // Replaces the selection rather than adding to it, so that afterwards exactly the given tasks
    // are selected, each with its whole row.
    void select(const QList<OxmTaskItem *> &items)
    {
        m_view.selectionModel()->clearSelection();
        for (const OxmTaskItem *item : items) {
            m_view.selectionModel()->select(m_tree.model.indexOf(item),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // A task whose engine stands in for a stopped engine that ignores the quit request.
    OxmTaskItem *addStubbornEngine()
    {
        // The engine sleeps for 30 s, longer than any wait in these tests, so it cannot end by
        // itself and make a wait look successful. The task is Working and in a stage, as during a
        // run.
        OxmTaskItem *item = addTask(Oxm::Working);
        auto *engine = new OxConsoleProcess;
        engine->addArgument("sleep");
        engine->addArgument("30");
        item->setTp(engine);
        item->setStage(OxmTaskItem::SinglePass);
        engine->start();
        // Null tells the caller that the process did not start. QVERIFY cannot be used here, since
        // it returns without a value; the callers check the pointer instead.
        return engine->waitForStarted() ? item : nullptr;
    }

    // A task of the real clip, started as the scheduler starts it, its engine still starting.
    OxmTaskItem *startRealTask()
    {
        // Goes through startTp() of the task, not of the scheduler, so nothing here depends on the
        // queue or the limit. It returns without running the event loop; the tests of a starting
        // engine need it that way.
        OxmTaskItem *item = m_tree.add(ItemDefines::Video);
        item->setUrl(m_clip);
        item->setTargetUrl(m_folder);
        item->itemData()->profile().setParam(Param::ExtName, "mp4");
        item->setStatus(Oxm::Waiting, Oxm::StatusStatusRole);
        item->startTp();
        return item->getTp() ? item : nullptr;
    }

    // A file that does not exist yet has size 0, so this can be asked before the engine has
    // created its output. A new QFileInfo each time avoids a cached size.
    static qint64 outputSize(const OxmTaskItem *item) { return QFileInfo(item->itemData()->targetPath()).size(); }

    // Until the engine works and has written part of the output.
    static bool waitForOutput(OxmTaskItem *item)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < RunTimeoutMs) {
            // Both are needed: the status alone may change before anything is written, and pausing
            // or stopping is to meet a file that has begun to grow.
            if (statusOf(item) == Oxm::Working && outputSize(item) > 0)
                return true;
            // Runs the event loop while waiting. A plain sleep would hold back the engine's
            // signals, and the status could not change.
            QTest::qWait(20);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        OxPref::setValue("show_info", false);
        m_view.setModel(&m_tree.model);
        scheduler()->init(&m_tree.model, &m_view);
        scheduler()->slotUpdateMaxTpCount(2);
        m_folder = Test::makeFolder();
        // Large enough that the engine needs a few seconds for it.
        Test::ClipRecipe recipe;
        // aPausedRunStopsGrowingAndEndsWhole() expects this length in the converted file, so the
        // two numbers have to change together.
        recipe.seconds = 3.0;
        recipe.size = {1280, 720};
        recipe.pattern = "testsrc2";
        m_clip = Test::makeClip(m_folder + "/source.mkv", recipe);
    }

    // Qt Test calls this after a failed test too, so neither tasks nor an answer reach the next
    // one. Task pointers from a test are invalid after it.
    void cleanup()
    {
        OxMessageBox::setAnswerHook({});
        m_tree.model.removeRows(0, m_tree.model.rowCount());
    }

    // --- Task states ---

    void pauseTakesCheckedTasksOutOfTheQueue()
    {
        OxmTaskItem *paused = addTask(Oxm::Paused);
        OxmTaskItem *pending = addTask(Oxm::Pending);
        OxmTaskItem *waiting = addTask(Oxm::Waiting);
        // A result that pausing has no reason to set: if it is still Done afterwards, only the
        // status went back to Idle.
        waiting->setStatus(Oxm::Done, Oxm::StatusResultRole);
        OxmTaskItem *uncheckedPending = addTask(Oxm::Pending, false);
        OxmTaskItem *uncheckedWaiting = addTask(Oxm::Waiting, false);
        scheduler()->pauseTp();
        QCOMPARE(statusOf(paused), int(Oxm::Paused));
        QCOMPARE(statusOf(pending), int(Oxm::Paused));
        QCOMPARE(statusOf(waiting), int(Oxm::Idle));
        QCOMPARE(resultOf(waiting), int(Oxm::Done));
        QCOMPARE(statusOf(uncheckedPending), int(Oxm::Pending));
        QCOMPARE(statusOf(uncheckedWaiting), int(Oxm::Waiting));
    }

    void pauseOfTheSelectionIgnoresCheckBoxes()
    {
        OxmTaskItem *pending = addTask(Oxm::Pending, false);
        OxmTaskItem *waiting = addTask(Oxm::Waiting, false);
        // Checked but not selected, the reverse of the other two: it must stay Pending, or the
        // check box had a say.
        OxmTaskItem *other = addTask(Oxm::Pending);
        select({pending, waiting});
        // Brings the counts up to date with the new selection. After the pause below they are read
        // without another call, so pausing has to refresh them itself.
        scheduler()->refreshSelectedItemCount();
        QCOMPARE(scheduler()->pendingTaskCountInSelection(), 1);
        scheduler()->pauseSelectedTasks();
        QCOMPARE(statusOf(pending), int(Oxm::Paused));
        QCOMPARE(statusOf(waiting), int(Oxm::Idle));
        QCOMPARE(statusOf(other), int(Oxm::Pending));
        QCOMPARE(scheduler()->pausedTaskCountInSelection(), 1);
        QCOMPARE(scheduler()->pendingTaskCountInSelection(), 0);
        QCOMPARE(scheduler()->waitingTaskCountInSelection(), 0);
    }

    // Parents and children alike, level by level and each level in row order.
    void tasksArePausedAndStoppedLevelByLevel()
    {
        // The child is added before the second parent but comes after it in the expected order. A
        // walk that went into each branch first would give first, child, second and fail.
        OxmTaskItem *first = addTask(Oxm::Pending);
        OxmTaskItem *child = addTask(Oxm::Pending, true, first);
        OxmTaskItem *second = addTask(Oxm::Pending);
        const QList<OxmTaskItem *> levelOrder{first, second, child};
        QList<OxmTaskItem *> changed;
        // Each signal adds an entry, so comparing the whole list also shows that an operation
        // announces each task just once.
        for (OxmTaskItem *item : levelOrder)
            connect(item, &OxmTaskItem::statusChanged, this, [&changed](OxmTaskItem *item) { changed.append(item); });
        scheduler()->pauseTp();
        QCOMPARE(changed, levelOrder);

        for (OxmTaskItem *item : levelOrder)
            item->setStatus(Oxm::Waiting, Oxm::StatusStatusRole);
        // Setting the tasks back to Waiting was recorded as well and would otherwise stand before
        // the changes made by the stop.
        changed.clear();
        QVERIFY(scheduler()->stopAllTask(false, false, false, 0));
        QCOMPARE(changed, levelOrder);
    }

    void nothingBusyIsNotAsked()
    {
        // The answer is never used; the object is there to show through its empty list that no
        // question came up. With nothing to stop, both operations still report success.
        const QuestionAnswers answers(Button::Yes);
        addTask(Oxm::Idle);
        QVERIFY(scheduler()->stopAllTask(true, true, true, 1000));
        QVERIFY(scheduler()->stopCheckedTask(true, true, true, 1000));
        QVERIFY(answers.texts.isEmpty());
    }

    // A task unchecked on its way keeps its run; stopping the checked ones leaves it, stopping all stops it, or its
    // engine would die with the program and leave a broken file.
    void stoppingAllStopsARunUncheckedOnTheWay()
    {
        const QuestionAnswers answers(Button::Yes);
        addTask(Oxm::Idle);
        OxmTaskItem *unchecked = addTask(Oxm::Waiting, false);
        // The only checked task is idle, so there is nothing to ask about, and the unchecked one
        // does not count as busy here.
        QVERIFY(scheduler()->stopCheckedTask(true, true, true, 1000));
        QVERIFY(answers.texts.isEmpty());
        QCOMPARE(statusOf(unchecked), int(Oxm::Waiting));
        QVERIFY(scheduler()->stopAllTask(true, true, true, 1000));
        QCOMPARE(answers.texts.size(), 1);
        QCOMPARE(statusOf(unchecked), int(Oxm::Idle));
    }

    void noLeavesEverything()
    {
        // A refused question makes the first two stops return false. Stopping the selection
        // returns nothing, so only the third recorded text and the unchanged status show that it
        // asked and gave in.
        const QuestionAnswers answers(Button::No);
        OxmTaskItem *waiting = addTask(Oxm::Waiting);
        QVERIFY(!scheduler()->stopAllTask(true, false, true, 1000));
        QVERIFY(!scheduler()->stopCheckedTask(true, false, true, 1000));
        select({waiting});
        scheduler()->stopSelectedTasks(false);
        QCOMPARE(answers.texts.size(), 3);
        QCOMPARE(statusOf(waiting), int(Oxm::Waiting));
    }

    void stopsReachTheirTasks_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<int>>("statuses"); // checked waiting, unchecked waiting, selected unchecked waiting
        QTest::newRow("all") << "all" << QList<int>{Oxm::Idle, Oxm::Idle, Oxm::Idle};
        QTest::newRow("checked") << "checked" << QList<int>{Oxm::Idle, Oxm::Waiting, Oxm::Waiting};
        QTest::newRow("selected") << "selected" << QList<int>{Oxm::Waiting, Oxm::Waiting, Oxm::Idle};
    }

    void stopsReachTheirTasks()
    {
        QFETCH(QString, operation);
        QFETCH(QList<int>, statuses);
        const QuestionAnswers answers(Button::Yes);
        // Same order as the statuses column. One task is checked, two are not, and only the last
        // is selected, so the three operations each leave a different pattern: stopping the
        // selection, for one, gives Waiting, Waiting, Idle.
        const QList<OxmTaskItem *> items{addTask(Oxm::Waiting), addTask(Oxm::Waiting, false),
                                         addTask(Oxm::Waiting, false)};
        select({items[2]});
        // The stops may wait up to 5000 ms; staying under 1000 shows that they came back early
        // instead of using up their time.
        QElapsedTimer clock;
        clock.start();
        if (operation == "all")
            QVERIFY(scheduler()->stopAllTask(true, false, true, 5000));
        else if (operation == "checked")
            QVERIFY(scheduler()->stopCheckedTask(true, false, true, 5000));
        else
            scheduler()->stopSelectedTasks(false);
        // Waiting tasks have no engine to wait for.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(answers.texts.size(), 1);
        for (qsizetype i = 0; i < items.size(); ++i) {
            QCOMPARE(statusOf(items[i]), statuses[i]);
            // Only the tasks that were stopped are checked for their result: a task that never ran
            // ends with InfoRead, not with Aborted as after a real run.
            if (statuses[i] == Oxm::Idle)
                QCOMPARE(resultOf(items[i]), int(Oxm::InfoRead));
        }
    }

    // --- The question ---

    void questionTextsTellWhatStops_data()
    {
        QTest::addColumn<bool>("withDelete");
        QTest::addColumn<bool>("transferring");
        QTest::addColumn<QString>("text");
        QTest::newRow("converting") << false << false << "Are you sure you want to stop converting?";
        QTest::newRow("transferring") << false << true << "Are you sure you want to cancel all the tasks?";
        QTest::newRow("with the note")
            << true << false
            << "Are you sure you want to stop converting?\nSome of the unfinished files cannot be played properly.";
    }

    void questionTextsTellWhatStops()
    {
        QFETCH(bool, withDelete);
        QFETCH(bool, transferring);
        const QuestionAnswers answers(Button::Yes);
        QVERIFY(scheduler()->showStopQuestion(withDelete, transferring));
        QFETCH(QString, text);
        QCOMPARE(answers.texts, QStringList{text});
        // The check box belongs to the note about unfinished files: without withDelete the
        // question has none, and the recorded state is -1.
        QCOMPARE(answers.boxStates.constFirst() != -1, withDelete);
    }

    void theCheckBoxIsRemembered()
    {
        // With no stored choice the box has to come up checked, which the first question below
        // shows.
        OxPref::remove(PrefKey::ConvertCheckboxState);
        {
            // Answers No and clears the box. The choice is stored although the stop was refused,
            // and the next question opens with it.
            const QuestionAnswers answers(Button::No, false);
            QVERIFY(!scheduler()->showStopQuestion(true, false));
            QCOMPARE(answers.boxStates, QList<int>{Qt::Checked});
        }
        QCOMPARE(OxPref::value(PrefKey::ConvertCheckboxState), QVariant(int(Qt::Unchecked)));
        {
            const QuestionAnswers answers(Button::Yes, true);
            QVERIFY(scheduler()->showStopQuestion(true, false));
            QCOMPARE(answers.boxStates, QList<int>{Qt::Unchecked});
        }
        QCOMPARE(OxPref::value(PrefKey::ConvertCheckboxState), QVariant(int(Qt::Checked)));
        // Any number but 0 reads as checked.
        OxPref::setValue(PrefKey::ConvertCheckboxState, 7);
        // No choice is passed, so the box is only looked at: the stored 7 has to show as Checked.
        const QuestionAnswers answers(Button::Yes);
        QVERIFY(scheduler()->showStopQuestion(true, false));
        QCOMPARE(answers.boxStates, QList<int>{Qt::Checked});
    }

    // --- The wait ---

    void theWaitIsBoundedByRealTime()
    {
        OxmTaskItem *stubborn = addStubbornEngine();
        QVERIFY(stubborn);
        // The quit request starts the grace time after which the engine is killed. The first wait
        // is to run out before that, the second to see the kill.
        stubborn->quitTp(true);
        QList<OxmTaskItem *> items{stubborn};
        QElapsedTimer clock;
        clock.start();
        scheduler()->waitForFinish(items, 300);
        QVERIFY2(clock.elapsed() >= 300 && clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        // The wait takes the list by reference and removes the tasks that have finished; what is
        // left in it is still running.
        QCOMPARE(items, QList<OxmTaskItem *>{stubborn});
        // Killed after its grace time, and seen to at once.
        scheduler()->waitForFinish(items, 20000);
        // The clock still counts from before the first wait, so the bound covers both. It is far
        // from the second wait's own limit only if that wait returns as soon as the engine has
        // gone.
        QVERIFY2(clock.elapsed() < OxConsoleProcess::QuitGraceMs + 2000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(items.isEmpty());
        QCOMPARE(stubborn->getTp(), nullptr);
    }

    // The stop before quitting: the application was told to quit, and its engines are still waited for.
    void theWaitHoldsWhileTheApplicationQuits()
    {
        OxmTaskItem *stubborn = addStubbornEngine();
        QVERIFY(stubborn);
        QList<OxmTaskItem *> items{stubborn};
        // Stays -1 if the timer's function never runs, which then fails the check for at least 300
        // ms.
        qint64 waited = -1;
        // Fires once exec() below is running, so quit() reaches a live event loop. A wait built on
        // a nested loop alone could return at once after that; the 300 ms must pass all the same.
        QTimer::singleShot(0, this, [&] {
            QCoreApplication::quit();
            QElapsedTimer clock;
            clock.start();
            scheduler()->waitForFinish(items, 300);
            waited = clock.elapsed();
        });
        QCoreApplication::exec();
        QVERIFY2(waited >= 300 && waited < 2000, qPrintable(QString::number(waited)));
        QCOMPARE(items, QList<OxmTaskItem *>{stubborn});
        // The engine was never asked to quit and would sleep on, so it is ended here before
        // cleanup() removes its task.
        stubborn->killEngineSilently();
    }

    void theWaitDropsTasksThatGoAway()
    {
        OxmTaskItem *stubborn = addStubbornEngine();
        QVERIFY(stubborn);
        OxmTaskItem *idle = addTask(Oxm::Idle);
        QList<OxmTaskItem *> items{stubborn, idle};
        // Row 0 is the stubborn task. It is removed from inside the wait, whose list must then let
        // go of the pointer; the idle task has no engine and must not hold up the wait either.
        QTimer::singleShot(100, this, [this] { m_tree.model.removeRows(0, 1); });
        QElapsedTimer clock;
        clock.start();
        scheduler()->waitForFinish(items, 10000);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(items.isEmpty());
    }

    // --- Real runs ---

    void aPausedRunStopsGrowingAndEndsWhole()
    {
        OxmTaskItem *item = startRealTask();
        QVERIFY(item);
        QVERIFY(waitForOutput(item));
        scheduler()->pauseTp();
        QCOMPARE(statusOf(item), int(Oxm::Paused));
        // Read after the pause has taken effect, so that output written up to then does not count
        // as growth.
        const qint64 pausedSize = outputSize(item);
        QTest::qWait(PausedWatchMs);
        QCOMPARE(outputSize(item), pausedSize);

        // Set up before the run goes on, so that its end cannot be missed. The same startTp() that
        // starts queued tasks also resumes the paused one.
        QSignalSpy finished(item, &OxmTaskItem::tpFinished);
        QVERIFY(scheduler()->startTp());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, RunTimeoutMs);
        QCOMPARE(resultOf(item), int(Oxm::Done));
        const Test::MediaFacts facts = Test::mediaFacts(item->itemData()->targetPath());
        QCOMPARE(facts.streams, (QStringList{"video", "audio"}));
        // A file cut off at the pause would be shorter than the source's 3 s, so the length shows
        // that the run went on where it had stopped.
        QVERIFY2(qAbs(facts.seconds - 3.0) < 0.2, qPrintable(QString::number(facts.seconds)));
        // The real runs share one folder, and waitForOutput() would take a file left there under
        // the same name for new output.
        QFile::remove(item->itemData()->targetPath());
    }

    void aStartingEngineIsPausedToo()
    {
        OxmTaskItem *item = startRealTask();
        QVERIFY(item);
        // Holds only because the event loop has not run since the start. A wait put in between
        // would turn this into a test of a running engine.
        QCOMPARE(item->getTp()->state(), QProcess::Starting);
        scheduler()->pauseTp();
        QCOMPARE(statusOf(item), int(Oxm::Paused));
        QVERIFY(item->getTp()->isPaused());
        const QString target = item->itemData()->targetPath();
        // The engine is still paused when the stop comes; the stop has to end it all the same,
        // within the 10 s and without leaving a file.
        QVERIFY(scheduler()->stopAllTask(false, false, true, 10000));
        QCOMPARE(item->getTp(), nullptr);
        QVERIFY(!QFile::exists(target));
    }

    void aStartingEngineIsWaitedFor()
    {
        OxmTaskItem *item = startRealTask();
        QVERIFY(item);
        QCOMPARE(item->getTp()->state(), QProcess::Starting);
        // Taken before the stop, since the task has no engine to ask afterwards.
        const qint64 pid = item->getTp()->processId();
        QVERIFY(scheduler()->stopAllTask(false, false, true, 10000));
        QCOMPARE(item->getTp(), nullptr);
        QVERIFY(processGroupIsGone(pid));
        QCOMPARE(statusOf(item), int(Oxm::Idle));
        QVERIFY(!QFile::exists(item->itemData()->targetPath()));
    }

    void aStopLeavesNoProcessAndKeepsTheFileAsChosen_data()
    {
        QTest::addColumn<bool>("ask");
        // Serves both as the choice made in the check box and as what should happen to the file,
        // also in the row where no question is asked.
        QTest::addColumn<bool>("deleteUnfinished");
        QTest::addColumn<bool>("paused");
        QTest::newRow("kept") << true << false << false;
        QTest::newRow("deleted") << true << true << false;
        QTest::newRow("kept while paused") << true << false << true;
        // The remembered choice keeps files; a stop that does not ask deletes them all the same.
        QTest::newRow("deleted without asking") << false << true << false;
    }

    void aStopLeavesNoProcessAndKeepsTheFileAsChosen()
    {
        QFETCH(bool, ask);
        QFETCH(bool, deleteUnfinished);
        QFETCH(bool, paused);
        // Every row starts from a stored choice to keep files, so a deletion can only come from
        // the answer or from the stop that does not ask.
        OxPref::setValue(PrefKey::ConvertCheckboxState, int(Qt::Unchecked));
        OxmTaskItem *item = startRealTask();
        QVERIFY(item);
        QVERIFY(waitForOutput(item));
        if (paused)
            scheduler()->pauseTp();
        const qint64 pid = item->getTp()->processId();
        const QString target = item->itemData()->targetPath();
        const QuestionAnswers answers(Button::Yes, deleteUnfinished);
        QVERIFY(scheduler()->stopAllTask(ask, true, true, 10000));
        QCOMPARE(answers.texts.size(), ask ? 1 : 0);
        QCOMPARE(item->getTp(), nullptr);
        QVERIFY(processGroupIsGone(pid));
        QCOMPARE(resultOf(item), int(Oxm::Aborted));
        QCOMPARE(QFile::exists(target), !deleteUnfinished);
        // Only the row "deleted" changes the stored choice, since there the question was asked and
        // the box ticked. "deleted without asking" removes the file but leaves Unchecked in place.
        QCOMPARE(OxPref::value(PrefKey::ConvertCheckboxState).toInt(),
                 int(deleteUnfinished && ask ? Qt::Checked : Qt::Unchecked));
        QFile::remove(target);
    }

    // Last: the ripper mode cannot be switched off.
    void theRipperAsksAboutRipping()
    {
        ConvertTaskProductInfo::instance()->setDVDRipper();
        OxPref::setValue(PrefKey::ConvertCheckboxState, int(Qt::Checked));
        // Makes no choice of its own, so the box keeps the Checked stored above.
        const QuestionAnswers answers(Button::Yes);
        QVERIFY(scheduler()->showStopQuestion(false, false));
        // While transferring, the text speaks of all the tasks and does not mention ripping; the
        // note about unfinished files is added just the same.
        QVERIFY(scheduler()->showStopQuestion(true, true));
        QCOMPARE(answers.texts,
                 QStringList({"Are you sure you want to stop ripping?",
                              "Are you sure you want to cancel all the tasks?\nSome of the unfinished files cannot be "
                              "played properly."}));
        // The last entry belongs to the second question; the first had no check box and recorded
        // -1.
        QCOMPARE(answers.boxStates.constLast(), int(Qt::Checked));
    }
};

OXM_TEST_MAIN(TestSchedulerStop)
#include "tst_schedulerstop.moc"
