// The handler's input panel and tool windows: each made or adopted once and guarded against its parent deleting it,
// the information window following the current task (and the profile controller's flood of rows coalesced), the
// DVD redraw, the quit state, the profiles of the selection and the view type.

#include "controllers/editcontroller.h"
#include "controllers/loadcontroller.h"
#include "controllers/profilecontroller.h"
#include "conversion/oxmtaskinfowindow.h"
#include "conversion/oxmtasklogwindow.h"
#include "conversion/tasklogger.h"
#include "framework/oxpref.h"
#include "handler/handlerkeys.h"
#include "handler/oxmconverttaskhandler.h"
#include "handler/oxminputframe.h"
#include "hostedhandler.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/logpoints.h"
#include "items/oxmglobal.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "support/sandbox.h"
#include "view/oxmtaskitemview.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QPointer>
#include <QSignalSpy>
#include <QTextEdit>

#include <memory>

namespace {

// The source name given to LogPoints. A test builds its counter just before the calls it watches,
// so count() covers what those calls log.
const QString HandlerSource = QStringLiteral("oxmconverttaskhandler.cpp");

// Reads the window's text through its QTextEdit child, without markup, so comparisons are on the
// words alone. findChild() gives null when there is no such child, so the window must have one.
QString page(const OxmTaskInfoWindow *window)
{
    return window->findChild<QTextEdit *>()->toPlainText();
}

// The page a window of that kind draws for the task.
QString pageOfKind(OxmTaskItemModel *model, OxmTaskItem *task, OxmTaskInfoWindow::TYPE kind)
{
    // A local window without a parent: it is gone on return, and the caller keeps the text it
    // drew.
    OxmTaskInfoWindow window(nullptr, kind);
    window.setModel(model);
    window.show();
    window.setCurrentItem(model->indexOf(task));
    return page(&window);
}

} // namespace

// Each test builds its own HostedHandler and drives it by direct calls or by emitting the signals
// of its view and controllers by hand. Results are read from the window's current item, its page
// text, the handler's signals and the stored preferences.
class TestHandlerWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void thePanelIsMadeOrAdoptedOnce();
    void aPanelItsParentDeletedIsNotMadeAgain();
    void eachWindowIsMadeOnceAndKeepsItsKind();
    void aWindowItsParentDeletedIsLeftAlone();
    void theInformationWindowFollowsTheCurrentTask();
    void theProfileControllersRowsReachTheWindowOnce();
    void dvdInformationIsRedrawnForADiscTitleOrChapter_data();
    void dvdInformationIsRedrawnForADiscTitleOrChapter();
    void theQuitStateStoresWhatWasVisible();
    void theProfilesOfTheSelectionComeInSelectionOrder();
    void theViewTypeReachesTheViewAndTheModel();
};

// Qt Test runs this before every test function and every data row. saveQuitState() writes both
// keys, and some tests use isValid() to prove that nothing was written, so the keys must be absent
// at the start.
void TestHandlerWindows::init()
{
    OxPref::remove(HandlerPref::LogWindowVisible);
    OxPref::remove(HandlerPref::InfoWindowVisible);
}

void TestHandlerWindows::thePanelIsMadeOrAdoptedOnce()
{
    // Declared outside both blocks, so each handler is destroyed before the widgets that may be
    // parents of its panel.
    QWidget first;
    QWidget second;
    {
        HostedHandler hosted(true);
        OxmConvertTaskHandler &handler = *hosted.handler;
        const LogPoints points(HandlerSource);
        OxmInputFrame *panel = handler.createInputFrame(&first);
        QVERIFY(panel);
        QCOMPARE(panel->parent(), &first);
        QCOMPARE(panel->objectName(), QStringLiteral("oxm_input_frame"));
        QCOMPARE(points.count(), 0);

        // The second call hands back the existing panel, ignores the new parent and logs once.
        QCOMPARE(handler.createInputFrame(&second), panel);
        QCOMPARE(panel->parent(), &first);
        QCOMPARE(points.count(), 1);

        // Adoption is refused once a panel exists: the handler keeps its own, and the count goes
        // from 1 to 2.
        OxmInputFrame own;
        handler.setInputFrame(&own);
        QCOMPARE(handler.inputFrame(), panel);
        QCOMPARE(points.count(), 2);
    }
    {
        // The host's own panel is adopted as it is; adopting none leaves the place free.
        HostedHandler hosted(true);
        // Adopting null does not use up the single adoption, so the call with a real panel below
        // still takes effect.
        hosted.handler->setInputFrame(nullptr);
        // Declared after the handler and therefore destroyed before it: the handler must survive
        // losing an adopted panel.
        OxmInputFrame own;
        own.setObjectName(QStringLiteral("host_panel"));
        hosted.handler->setInputFrame(&own);
        // An adopted panel counts as made. It is returned as it is, neither renamed to
        // "oxm_input_frame" nor moved under the parent passed here.
        QCOMPARE(hosted.handler->createInputFrame(&first), &own);
        QCOMPARE(own.objectName(), QStringLiteral("host_panel"));
        QCOMPARE(own.parent(), nullptr);
    }
}

void TestHandlerWindows::aPanelItsParentDeletedIsNotMadeAgain()
{
    HostedHandler hosted(true);
    OxmConvertTaskHandler &handler = *hosted.handler;
    OxmTaskItem *task = hosted.addTask(QStringLiteral("Film"));
    // A selected task gives the refills at the end of the test something to work on.
    hosted.select({task});
    // Held by pointer so that it can be deleted in mid-test; a QWidget deletes its children with
    // it, and the panel is one.
    auto parent = std::make_unique<QWidget>();
    handler.createInputFrame(parent.get());
    parent.reset();
    // The handler reports null here, not the address of the deleted panel.
    QCOMPARE(handler.inputFrame(), nullptr);

    const LogPoints points(HandlerSource);
    // A panel that was made and then deleted still counts as made: the call returns null and logs
    // instead of building another.
    QCOMPARE(handler.createInputFrame(nullptr), nullptr);
    QCOMPARE(points.count(), 1);
    // The refills run over a panel that is gone: the sanitizers hold them to it.
    handler.refreshSelectItems();
    handler.retranslate();
    QCOMPARE(handler.inputFrame(), nullptr);
}

void TestHandlerWindows::eachWindowIsMadeOnceAndKeepsItsKind()
{
    HostedHandler hosted(true);
    OxmConvertTaskHandler &handler = *hosted.handler;
    QWidget first;
    QWidget second;
    // Both queries answer false before their windows exist.
    QVERIFY(!handler.isLogWindowVisible());
    QVERIFY(!handler.isInfoWindowVisible());

    // The flag is the visibility: false makes the window without showing it, and the later call
    // with true shows that same window.
    handler.popTaskLogWindow(&first, false);
    OxmTaskLogWindow *log = handler.logWindow();
    QVERIFY(log);
    QVERIFY(!log->isVisible());
    QCOMPARE(log->parent(), &first);
    // It follows the log of the view's current task.
    TaskLogger logger;
    // The signal is emitted by hand, so no task has to be current for the window to receive a
    // logger.
    emit hosted.view->currentLoggerChanged(&logger);
    QCOMPARE(log->currentLogger(), &logger);
    handler.popTaskLogWindow(&second, true);
    QCOMPARE(handler.logWindow(), log);
    QCOMPARE(log->parent(), &first);
    QVERIFY(handler.isLogWindowVisible());

    // The information window takes the source-only kind at its first call; a later DVD flag is ignored.
    OxmTaskItem *task = hosted.addTask(QStringLiteral("Film"));
    handler.popTaskInfoWindow(&first, false, false);
    OxmTaskInfoWindow *info = handler.infoWindow();
    QVERIFY(info);
    // The first flag again stands for visibility, so the window is made hidden; the last flag
    // picks its kind.
    QVERIFY(!info->isVisible());
    handler.popTaskInfoWindow(&second, true, true);
    QCOMPARE(handler.infoWindow(), info);
    QVERIFY(handler.isInfoWindowVisible());
    emit hosted.view->currentItemChanged(hosted.model()->indexOf(task), QModelIndex());
    QCOMPARE(info->currentItem(), task);
    const QString sourceOnly = pageOfKind(hosted.model(), task, OxmTaskInfoWindow::SourceOnly);
    // The two kinds must draw different pages for this task, or the match checked next would not
    // tell which kind the window has.
    QVERIFY(sourceOnly != pageOfKind(hosted.model(), task, OxmTaskInfoWindow::OwnOutput));
    QCOMPARE(page(info), sourceOnly);

    // Closed by the user, each window says so through the handler.
    QSignalSpy logClosed(&handler, &OxmConvertTaskHandler::taskLogWindowClosed);
    QSignalSpy infoClosed(&handler, &OxmConvertTaskHandler::infoWindowClosed);
    // close() stands in for the user. Each window must reach its own signal, hence one spy per
    // window.
    log->close();
    info->close();
    QCOMPARE(logClosed.count(), 1);
    QCOMPARE(infoClosed.count(), 1);
    QVERIFY(!handler.isLogWindowVisible());
    QVERIFY(!handler.isInfoWindowVisible());
}

void TestHandlerWindows::aWindowItsParentDeletedIsLeftAlone()
{
    HostedHandler hosted(true);
    OxmConvertTaskHandler &handler = *hosted.handler;
    auto parent = std::make_unique<QWidget>();
    handler.popTaskLogWindow(parent.get(), true);
    handler.popTaskInfoWindow(parent.get(), true, false);
    // Deletes both windows with their parent. The handler must then answer null for each of them.
    parent.reset();
    QCOMPARE(handler.logWindow(), nullptr);
    QCOMPARE(handler.infoWindow(), nullptr);

    const LogPoints points(HandlerSource);
    QWidget other;
    handler.popTaskLogWindow(&other, true);
    handler.popTaskInfoWindow(&other, true, false);
    // One entry for each refused call: neither window is made a second time, even under another
    // parent.
    QCOMPARE(points.count(), 2);
    QCOMPARE(handler.logWindow(), nullptr);
    QVERIFY(!handler.isInfoWindowVisible());

    // Nothing reaches a window that is gone, and nothing is stored for it.
    OxmTaskItem *task = hosted.addTask(QStringLiteral("Film"));
    // These signals and the save all lead to code that would use a window, so each path has to
    // check that its window still exists.
    emit handler.editController()->updateInfoWindow(hosted.model()->indexOf(task));
    emit hosted.view->currentItemChanged(hosted.model()->indexOf(task), QModelIndex());
    emit handler.loadController()->updateDvdInfoWindow();
    handler.saveQuitState();
    // An invalid value means that no key was written, which differs from a stored false: the quit
    // state records a hidden window as false but a missing one not at all.
    QVERIFY(!OxPref::value(HandlerPref::LogWindowVisible).isValid());
    QVERIFY(!OxPref::value(HandlerPref::InfoWindowVisible).isValid());
}

void TestHandlerWindows::theInformationWindowFollowsTheCurrentTask()
{
    HostedHandler hosted(true);
    OxmConvertTaskHandler &handler = *hosted.handler;
    OxmTaskItem *first = hosted.addTask(QStringLiteral("First"));
    OxmTaskItem *second = hosted.addTask(QStringLiteral("Second"));
    // Before the window exists the edit controller's notice changes nothing.
    emit handler.editController()->updateInfoWindow(hosted.model()->indexOf(first));

    QWidget parent;
    handler.popTaskInfoWindow(&parent, true, false);
    OxmTaskInfoWindow *info = handler.infoWindow();
    // The window starts empty: the notice sent before it existed was dropped, not kept for later.
    QCOMPARE(info->currentItem(), nullptr);
    // The view's current index, as the tree reports it through the proxy.
    hosted.view->setCurrentIndex(hosted.shownIndex(second));
    // Checks the item and then the page, since the window has to redraw as well as remember the
    // new task.
    QCOMPARE(info->currentItem(), second);
    QVERIFY(page(info).contains(QStringLiteral("Second")));
    // A property edit of another task is shown at once.
    emit handler.editController()->updateInfoWindow(hosted.model()->indexOf(first));
    // The view's current index is still on the second task, so this notice alone moves the window
    // to the first.
    QCOMPARE(info->currentItem(), first);
    QVERIFY(page(info).contains(QStringLiteral("First")));
}

void TestHandlerWindows::theProfileControllersRowsReachTheWindowOnce()
{
    HostedHandler hosted(true);
    OxmConvertTaskHandler &handler = *hosted.handler;
    QList<OxmTaskItem *> tasks;
    // Names run from "Task 0" to "Task 499" in row order, which lets the checks below tell the
    // last row from the others.
    for (int row = 0; row < 500; ++row)
        tasks.append(hosted.addTask(QStringLiteral("Task %1").arg(row)));
    QWidget parent;
    handler.popTaskInfoWindow(&parent, true, false);
    OxmTaskInfoWindow *info = handler.infoWindow();
    // Puts the window on a known task first. Otherwise the check after the loop could not tell
    // "nothing drawn yet" from "nothing ever shown".
    emit handler.editController()->updateInfoWindow(hosted.model()->indexOf(tasks.first()));

    ProfileController *profiles = handler.profileController();
    for (OxmTaskItem *task : tasks) {
        // A proxy index, as the tree would report it, so it has to be mapped back to the source
        // model before the task can be found.
        const QModelIndex row = hosted.shownIndex(task);
        emit profiles->currentItemChanged(row, row);
    }
    // Nothing is drawn while the rows come: the window takes the last one once the loop runs again.
    QCOMPARE(info->currentItem(), tasks.first());
    // QTRY_COMPARE runs the event loop until the values match or time runs out; a plain QCOMPARE
    // would look before the postponed update had its turn.
    QTRY_COMPARE(info->currentItem(), tasks.last());
    // "Task 499" can match one task alone, while a shorter name such as "Task 4" would also match
    // "Task 49".
    QVERIFY(page(info).contains(QStringLiteral("Task 499")));

    // A row removed before the window took it is not shown.
    const QModelIndex row = hosted.shownIndex(tasks.at(3));
    emit profiles->currentItemChanged(row, row);
    // Tasks were appended in order, so source row 3 is tasks.at(3). It goes after the signal but
    // before the event loop runs, while the update is still pending.
    QVERIFY(hosted.model()->removeRows(3, 1));
    QCoreApplication::processEvents();
    // The pending row was dropped and the window stays on the last valid task.
    QCOMPARE(info->currentItem(), tasks.last());
}

void TestHandlerWindows::dvdInformationIsRedrawnForADiscTitleOrChapter_data()
{
    // "redrawn" is the expected outcome: whether the page shows the new name after a notice.
    // "removed" takes the task out of the list before the first notice.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("redrawn");
    QTest::newRow("a disc") << int(ItemDefines::DvdDisc) << false << true;
    QTest::newRow("a title") << int(ItemDefines::Title) << false << true;
    QTest::newRow("a DVD folder") << int(ItemDefines::DvdFolder) << false << false;
    QTest::newRow("a chapter") << int(ItemDefines::Chapter) << false << true;
    QTest::newRow("a video file") << int(ItemDefines::Video) << false << false;
    // A listed title is redrawn, so the removal alone accounts for the different result in this
    // row.
    QTest::newRow("a title removed from the list") << int(ItemDefines::Title) << true << false;
}

void TestHandlerWindows::dvdInformationIsRedrawnForADiscTitleOrChapter()
{
    QFETCH(int, kind);
    QFETCH(bool, removed);
    QFETCH(bool, redrawn);
    HostedHandler hosted(true);
    OxmConvertTaskHandler &handler = *hosted.handler;
    OxmTaskItem *task = hosted.addTask(QStringLiteral("Before"), ItemDefines::ITEM_TYPE(kind));
    QWidget parent;
    handler.popTaskInfoWindow(&parent, true, false);
    OxmTaskInfoWindow *info = handler.infoWindow();
    // Sets the task on the window directly, which leaves the view's selection and its signals out
    // of the test.
    info->setCurrentItem(hosted.model()->indexOf(task));
    // The starting page must show the old name. On failure the whole page is printed.
    QVERIFY2(page(info).contains(QStringLiteral("Before")), qPrintable(page(info)));

    // Renaming the item data does not redraw the page by itself; the rows that expect no redraw
    // depend on that.
    task->itemData()->setName(QStringLiteral("After"));
    // After the removal the task pointer is not used again: the second half of the test is skipped
    // for this case.
    if (removed)
        QVERIFY(hosted.model()->removeRows(0, 1));
    // Both controllers' notices lead to the same redraw.
    emit handler.loadController()->updateDvdInfoWindow();
    QCOMPARE(page(info).contains(QStringLiteral("After")), redrawn);
    if (!removed) {
        // A third name, so that a redraw by this notice cannot be confused with the one before it.
        task->itemData()->setName(QStringLiteral("Again"));
        emit handler.editController()->updateDvdInfoWindow();
        QCOMPARE(page(info).contains(QStringLiteral("Again")), redrawn);
    }
}

void TestHandlerWindows::theQuitStateStoresWhatWasVisible()
{
    {
        // In a block of its own: a handler whose windows were never made must leave both keys
        // unwritten.
        HostedHandler hosted(true);
        hosted.handler->saveQuitState();
        QVERIFY(!OxPref::value(HandlerPref::LogWindowVisible).isValid());
        QVERIFY(!OxPref::value(HandlerPref::InfoWindowVisible).isValid());
    }
    HostedHandler hosted(true);
    OxmConvertTaskHandler &handler = *hosted.handler;
    QWidget parent;
    handler.popTaskLogWindow(&parent, false);
    QSignalSpy logClosed(&handler, &OxmConvertTaskHandler::taskLogWindowClosed);
    handler.saveQuitState();
    // The window exists but is hidden, so false is stored. The information window was not made,
    // and its key stays absent.
    QCOMPARE(OxPref::value(HandlerPref::LogWindowVisible), QVariant(false));
    QVERIFY(!OxPref::value(HandlerPref::InfoWindowVisible).isValid());
    // Saving also closes the window, and the closed signal comes even for one that was hidden.
    QCOMPARE(logClosed.count(), 1);

    // The log window outlives the save and can be shown again.
    handler.popTaskLogWindow(&parent, true);
    handler.popTaskInfoWindow(&parent, true, false);
    QSignalSpy infoClosed(&handler, &OxmConvertTaskHandler::infoWindowClosed);
    handler.saveQuitState();
    // True is stored although both windows are hidden afterwards, so visibility has to be read
    // before the windows are closed.
    QCOMPARE(OxPref::value(HandlerPref::LogWindowVisible), QVariant(true));
    QCOMPARE(OxPref::value(HandlerPref::InfoWindowVisible), QVariant(true));
    QVERIFY(!handler.isLogWindowVisible());
    QVERIFY(!handler.isInfoWindowVisible());
    // This spy was already there for the first save, so it counts 1 + 1 = 2; the information
    // window's spy came later and counts 1.
    QCOMPARE(logClosed.count(), 2);
    QCOMPARE(infoClosed.count(), 1);
}

void TestHandlerWindows::theProfilesOfTheSelectionComeInSelectionOrder()
{
    HostedHandler hosted(true);
    OxmConvertTaskHandler &handler = *hosted.handler;
    const QList<OxmTaskItem *> tasks{hosted.addTask(QStringLiteral("A")), hosted.addTask(QStringLiteral("B")),
                                     hosted.addTask(QStringLiteral("C"))};
    QVERIFY(handler.dataList().isEmpty());
    // The order 2, 0, 1 is neither the list's order nor its reverse, so a result sorted by row in
    // either direction would fail.
    hosted.select({tasks.at(2), tasks.at(0), tasks.at(1)});
    const QList<OxmProfileData *> profiles = handler.dataList();
    QCOMPARE(profiles.size(), 3);
    // The list holds pointers to the profiles inside the tasks, not copies, so a change made
    // through it reaches the task.
    QCOMPARE(profiles.at(0), &tasks.at(2)->itemData()->profile());
    QCOMPARE(profiles.at(1), &tasks.at(0)->itemData()->profile());
    QCOMPARE(profiles.at(2), &tasks.at(1)->itemData()->profile());

    // Without a view there is no selection to read: the list is empty, and the two calls together
    // log once.
    HostedHandler viewless(false);
    const LogPoints points(HandlerSource);
    QVERIFY(viewless.handler->dataList().isEmpty());
    viewless.handler->retranslate();
    QCOMPARE(points.count(), 1);
}

void TestHandlerWindows::theViewTypeReachesTheViewAndTheModel()
{
    HostedHandler hosted(true);
    hosted.addTask(QStringLiteral("Film"));
    QSignalSpy changed(hosted.model(), &QAbstractItemModel::dataChanged);
    hosted.handler->refreshForViewType(true);
    QVERIFY(hosted.model()->largeImage());
    const QSize large = hosted.view->iconSize();
    // The whole switch of view type sends one dataChanged.
    QCOMPARE(changed.count(), 1);
    hosted.handler->refreshForViewType(false);
    QVERIFY(!hosted.model()->largeImage());
    QVERIFY(hosted.view->iconSize().height() < large.height());

    HostedHandler viewless(false);
    // The model takes the flag even when there is no view to resize.
    viewless.handler->refreshForViewType(true);
    QVERIFY(viewless.model()->largeImage());
}

OXM_TEST_MAIN(TestHandlerWindows)
#include "tst_handlerwindows.moc"
