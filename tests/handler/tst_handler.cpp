/*
 * Checks what the convert task handler builds and connects: the task model, an optional sorting
 * proxy, the controllers parented to the view, and the wiring to a host's profile combo and panel.
 * HostedHandler supplies a handler with or without a view. The tests then read its getters, undo
 * connections that should exist, or emit signals and look at what arrives. ConvertController and
 * OxProfileManager are reached through instance functions and so carry state from one test to the
 * next. The handler does not delete the model, proxy or controllers it makes, which decides the
 * order of destruction in several tests.
 */
#include "controllers/editcontroller.h"
#include "controllers/loadcontroller.h"
#include "controllers/profilecontroller.h"
#include "conversion/convertcontroller.h"
#include "framework/oxpref.h"
#include "handler/oxmconverttaskhandler.h"
#include "hostedhandler.h"
#include "items/columnmanager.h"
#include "items/logpoints.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "profiles/oxmprofiledata.h"
#include "profiles/oxprofilemanager.h"
#include "support/sandbox.h"
#include "view/oxmtaskitemview.h"

#include <QAbstractItemModelTester>
#include <QPointer>

#include <memory>

namespace {

// A model counts as set up when it has columns and its column manager can find the name column.
// The count is tested first, so the manager is not asked about a model without columns.
bool hasColumns(const OxmTaskItemModel *model)
{
    return model->columnCount() > 0 && ColumnManager::instance(model)->keyColumn(QStringLiteral("name")) >= 0;
}

// The host's profile combo as the handler knows it: a plain object with one signal.
class HostCombo : public QObject
{
    Q_OBJECT

signals:
    // The class is local to this test, so the handler can find the signal only by its name and
    // argument types at run time. Changing either one breaks the connection without a compile
    // error.
    void currentProfileChanged(const QString &url, const QString &group);
};

// The host's profile panel without the slot that takes a new name; it notes every call that reaches it.
class PanelWithoutRename : public QObject
{
    Q_OBJECT

public:
    // A marker url: profile data that carries it after an emission must have passed through this
    // panel.
    static constexpr QLatin1StringView FilledUrl{"panel://current"};
    QStringList calls;

public slots:
    // Fills the caller's object through the reference, so the sender can read the answer as soon
    // as its emit statement returns. The flag is recorded as two different texts, which shows who
    // asked.
    void getProfileData(OxmProfileData &data, bool forsave)
    {
        data.setUrl(FilledUrl);
        calls.append(forsave ? QStringLiteral("fill for all") : QStringLiteral("fill"));
    }
    void putProfileData(const QList<OxmProfileData *> &profiles)
    {
        // Only the number of profiles is kept, which is enough to tell a single profile from a
        // list of two.
        calls.append(QStringLiteral("show %1").arg(profiles.size()));
    }
    // Adds nothing to calls, so a change of the read-only state does not disturb the expected
    // sequences.
    void setReadOnly(bool readOnly) { this->readOnly = readOnly; }

public:
    bool readOnly = false;
};

// Adds the one slot that its base lacks. Both the view's and the edit controller's itemRenamed
// signals are expected to end here.
class HostPanel : public PanelWithoutRename
{
    Q_OBJECT

public slots:
    void slotFileRenamed(const QString &name) { calls.append(QStringLiteral("renamed ") + name); }
};

enum class PanelKind { None, Whole, WithoutRename };

} // namespace

Q_DECLARE_METATYPE(PanelKind)

class TestHandler : public QObject
{
    Q_OBJECT

private slots:
    void buildsTheListOverAView_data();
    void buildsTheListOverAView();
    void withoutAViewOnlyTheModelIsMade();
    void anotherModelIsBoundWithoutTouchingTheView();
    void theModelTakesTheProfileManager();
    void theHostsComboAndPanelAreWired_data();
    void theHostsComboAndPanelAreWired();
    void profileSetUpWithoutAView();
    void destroyingTheHandlerDeletesNothingItMade();
};

void TestHandler::buildsTheListOverAView_data()
{
    QTest::addColumn<bool>("useProxy");
    QTest::newRow("through the sorting proxy") << true;
    QTest::newRow("on the task model itself") << false;
}

void TestHandler::buildsTheListOverAView()
{
    QFETCH(bool, useProxy);
    HostedHandler hosted(true, useProxy);
    OxmConvertTaskHandler &handler = *hosted.handler;
    OxmTaskItemModel *model = handler.sourceModel();
    OxmTaskItemProxyModel *proxy = handler.proxyModel();

    QCOMPARE(handler.taskView(), hosted.view);
    QVERIFY(hasColumns(model));
    // Without the sorting option the getter must return null, and the view then sits directly on
    // the task model.
    QCOMPARE(bool(proxy), useProxy);
    if (useProxy) {
        QCOMPARE(hosted.view->model(), proxy);
        QCOMPARE(proxy->sourceModel(), model);
        // The link has to exist in both directions: the proxy knows its source, and the model
        // knows the proxy shown over it.
        QCOMPARE(model->proxyModel(), proxy);
    } else {
        QCOMPARE(hosted.view->model(), model);
        QCOMPARE(model->proxyModel(), nullptr);
    }
    // The convert controller is shared by all tests, so it must have moved on to the model of the
    // handler just built.
    QCOMPARE(ConvertController::instance()->sourceModel(), model);

    // The import, edit and profile controllers live as the view's children.
    LoadController *importer = handler.loadController();
    QVERIFY(importer);
    QCOMPARE(importer->parent(), hosted.view);
    EditController *editor = handler.editController();
    QVERIFY(editor);
    QCOMPARE(editor->parent(), hosted.view);
    QCOMPARE(editor->sourceModel(), model);
    ProfileController *profiles = handler.profileController();
    QVERIFY(profiles);
    QCOMPARE(profiles->parent(), hosted.view);
    QCOMPARE(profiles->sourceModel(), model);
    // None of these were handed to the handler, and it must not create them by itself.
    QCOMPARE(handler.inputFrame(), nullptr);
    QCOMPARE(handler.logWindow(), nullptr);
    QCOMPARE(handler.infoWindow(), nullptr);
    QCOMPARE(handler.playerMgr(), nullptr);

    // The wiring between them: a disconnect succeeds only for a connection that was made.
    QVERIFY(disconnect(importer, &LoadController::ipFinished, hosted.view, &OxmTaskItemView::slotIpFinished));
    QVERIFY(disconnect(importer, &LoadController::loadingFinished, ConvertController::instance(),
                       &ConvertController::on_loadingFinished));
    QVERIFY(disconnect(importer, &LoadController::ipFinished, editor, &EditController::slotIpFinished));
    QVERIFY(
        disconnect(hosted.view, &OxmTaskItemView::dragAddJointItems, editor, &EditController::slotDragAddJointItems));
    QVERIFY(disconnect(hosted.view, &OxmTaskItemView::dragMoveItems, editor, &EditController::slotMoveItems));
    // The checks in this block remove the very connections they prove, so nothing that relies on
    // the wiring may follow them in this test.
    QVERIFY(disconnect(hosted.view, &OxmTaskItemView::checkAllChanged, editor, &EditController::slotCheckAllChanged));
}

void TestHandler::withoutAViewOnlyTheModelIsMade()
{
    HostedHandler hosted(false);
    OxmConvertTaskHandler &handler = *hosted.handler;
    QVERIFY(hasColumns(handler.sourceModel()));
    // The proxy is made and placed over the model even though there is no view to show it.
    QCOMPARE(handler.proxyModel()->sourceModel(), handler.sourceModel());
    QCOMPARE(handler.taskView(), nullptr);
    QCOMPARE(handler.loadController(), nullptr);

    // A view given later is only remembered: it gets no model and no controller.
    OxmTaskItemView view(nullptr, false);
    handler.setTaskView(&view);
    QCOMPARE(handler.taskView(), &view);
    QCOMPARE(view.model(), nullptr);
    QCOMPARE(handler.loadController(), nullptr);
    // The view is a local declared after the handler's host and is destroyed before it, so the
    // handler has to forget the pointer first.
    handler.setTaskView(nullptr);
}

void TestHandler::anotherModelIsBoundWithoutTouchingTheView()
{
    HostedHandler hosted(true);
    OxmConvertTaskHandler &handler = *hosted.handler;
    OxmTaskItemProxyModel *shownProxy = handler.proxyModel();

    {
        const LogPoints points(QStringLiteral("oxmconverttaskhandler.cpp"));
        // A null model is refused with one log point, and the proxy already bound stays in place.
        handler.setModel(nullptr, nullptr);
        QCOMPARE(points.count(), 1);
        QCOMPARE(handler.proxyModel(), shownProxy);
    }

    OxmTaskItemModel other(nullptr);
    // Attached before the handler sees the model, so the signals sent while the columns are being
    // set up are checked too, and a violation fails the test.
    const QAbstractItemModelTester tester(&other, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Remembered so that the handler can be given its own pair back at the end. The other model is
    // a local that dies before the hosted handler does.
    OxmTaskItemModel *first = handler.sourceModel();
    handler.setModel(&other, nullptr);
    QCOMPARE(handler.sourceModel(), &other);
    QCOMPARE(handler.proxyModel(), nullptr);
    QVERIFY(hasColumns(&other));
    QVERIFY(!ColumnManager::instance(&other)->columnGroupNames().isEmpty());
    // Binding another model changes what the handler works on, not what the view displays.
    QCOMPARE(hosted.view->model(), shownProxy);

    // The host still deletes what the handler made first.
    handler.setModel(first, shownProxy);
}

void TestHandler::theModelTakesTheProfileManager()
{
    HostedHandler hosted(true);
    OxProfileManager *manager = OxProfileManager::instance(nullptr, false);
    const LogPoints points(QStringLiteral("oxmconverttaskhandler.cpp"));
    hosted.handler->setProfileManager(manager);
    QCOMPARE(hosted.handler->sourceModel()->profileManager(), manager);
    // No log point means that the handler found both the model and the profile controller to pass
    // the manager to.
    QCOMPARE(points.count(), 0);

    // The profile controller has it too: with nothing selected, a chosen profile becomes what new tasks get.
    OxPref::setValue(QStringLiteral("last_output_dir"), QString());
    const QString url = manager->templateUrl(QStringLiteral("mkv"), QString());
    hosted.handler->profileController()->setCurrentProfile(url, manager->templateCatalogName(url));
    QString current;
    QString group;
    // Fills both arguments. Just the url is compared here; the test of the combo compares the
    // group as well.
    hosted.handler->sourceModel()->getCurrentProfile(current, group);
    QCOMPARE(current, url);

    // A model the host deleted first is missed, not used; the profile controller still takes the manager.
    HostedHandler early(true);
    // The handler still has this model bound, so it must notice the deletion by itself. The single
    // point expected below stands for the missing model.
    delete early.handler->sourceModel();
    const LogPoints missed(QStringLiteral("oxmconverttaskhandler.cpp"));
    early.handler->setProfileManager(manager);
    QCOMPARE(missed.count(), 1);
}

void TestHandler::theHostsComboAndPanelAreWired_data()
{
    QTest::addColumn<bool>("withCombo");
    QTest::addColumn<PanelKind>("panelKind");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("logPoints");
    // The order follows the emissions in the test: the edit controller asks with true, the convert
    // controller with false, then one profile is shown and then two.
    const QStringList fillsAndShows{"fill for all", "fill", "show 1", "show 2"};
    QTest::newRow("combo and panel") << true << PanelKind::Whole
                                     << fillsAndShows + QStringList{"renamed in the cell", "renamed by pattern"} << 0;
    // A null combo or a null panel costs one point each. A panel without the rename slot costs
    // two, because two signals lead to that slot, one from the view and one from the edit
    // controller.
    QTest::newRow("combo alone") << true << PanelKind::None << QStringList{} << 1;
    QTest::newRow("panel alone") << false << PanelKind::Whole
                                 << fillsAndShows + QStringList{"renamed in the cell", "renamed by pattern"} << 1;
    // Each connection the panel cannot take is noted; the others are made all the same.
    QTest::newRow("panel without the rename slot") << true << PanelKind::WithoutRename << fillsAndShows << 2;
}

void TestHandler::theHostsComboAndPanelAreWired()
{
    QFETCH(bool, withCombo);
    QFETCH(PanelKind, panelKind);
    HostedHandler hosted(true);
    OxmConvertTaskHandler &handler = *hosted.handler;
    OxProfileManager *manager = OxProfileManager::instance(nullptr, false);
    handler.setProfileManager(manager);
    OxPref::setValue(QStringLiteral("last_output_dir"), QString());
    // The combo and the panel are declared after the hosted handler and so are destroyed before
    // it; Qt drops their connections at that moment.
    HostCombo combo;
    std::unique_ptr<PanelWithoutRename> panel;
    if (panelKind == PanelKind::Whole)
        panel = std::make_unique<HostPanel>();
    else if (panelKind == PanelKind::WithoutRename)
        panel = std::make_unique<PanelWithoutRename>();

    // Started after the manager has been set, so the count covers connectToProfile alone.
    const LogPoints points(QStringLiteral("oxmconverttaskhandler.cpp"));
    handler.connectToProfile(withCombo ? &combo : nullptr, panel.get());
    QTEST(points.count(), "logPoints");

    // A profile chosen in the host's combo reaches the profile controller with its url and group.
    const QString url = manager->templateUrl(QStringLiteral("webm"), QString());
    const QString group = manager->templateCatalogName(url);
    emit combo.currentProfileChanged(url, group);
    QString current;
    QString currentGroup;
    handler.sourceModel()->getCurrentProfile(current, currentGroup);
    // Checks both directions in one line: with the combo wired the model must hold exactly this
    // url and group, and without it the emission must have changed nothing to match them.
    QCOMPARE(current == url && currentGroup == group, withCombo);

    // Each of the panel's six connections delivers once, the panel filling the value before the emission returns.
    OxmProfileData forAll;
    emit handler.editController()->getProfileData(forAll, true);
    OxmProfileData beforeRun;
    emit ConvertController::instance()->getProfileData(beforeRun, false);
    if (panel) {
        QCOMPARE(forAll.url(), PanelWithoutRename::FilledUrl);
        QCOMPARE(beforeRun.url(), PanelWithoutRename::FilledUrl);
    }
    OxmProfileData one;
    OxmProfileData two;
    // These emissions must keep their order, since the calls are compared as a sequence and not as
    // a set.
    emit handler.profileController()->putProfileData({&one});
    emit handler.profileController()->profileChanged({&one, &two}, 1);
    emit hosted.view->itemRenamed(QStringLiteral("in the cell"));
    emit handler.editController()->itemRenamed(QStringLiteral("by pattern"));
    if (panel) {
        // The combo's choice, with no task selected, shows its preset values in the panel once more.
        QStringList calls = panel->calls;
        // With the combo and the whole panel, seven calls are recorded: the extra show 1 from the
        // combo's choice, then the six of the table. Taking the first one off the copy lets the
        // rows with and without a combo share one expected list.
        if (withCombo)
            QCOMPARE(calls.takeFirst(), QStringLiteral("show 1"));
        QTEST(calls, "calls");
    }
}

void TestHandler::profileSetUpWithoutAView()
{
    HostedHandler hosted(false);
    HostCombo combo;
    HostPanel panel;
    const LogPoints points(QStringLiteral("oxmconverttaskhandler.cpp"));
    // Both setters must accept a handler without a view quietly, leaving no log point.
    hosted.handler->setProfileModel(nullptr);
    hosted.handler->setProfileComboLastView(QStringLiteral("list"));
    QCOMPARE(points.count(), 0);
    hosted.handler->connectToProfile(&combo, &panel);
    QCOMPARE(points.count(), 1);
    OxmProfileData beforeRun;
    // The convert controller exists even without a view, so this emission would reach the panel if
    // the call above had connected the two before giving up.
    emit ConvertController::instance()->getProfileData(beforeRun, false);
    QVERIFY(panel.calls.isEmpty());
}

void TestHandler::destroyingTheHandlerDeletesNothingItMade()
{
    auto *view = new OxmTaskItemView(nullptr, false);
    auto handler = std::make_unique<OxmConvertTaskHandler>(view, true, true, QStringList());
    // A QPointer turns null when its object is destroyed, so the test can see what was deleted
    // without touching freed memory.
    const QPointer<OxmTaskItemModel> model = handler->sourceModel();
    const QPointer<OxmTaskItemProxyModel> proxy = handler->proxyModel();
    const QPointer<LoadController> importer = handler->loadController();
    handler.reset();
    QVERIFY(model && proxy && importer);

    // The controllers go with the view.
    delete view;
    QVERIFY(!importer);
    // The proxy goes before the model it reads from. Since the handler left both behind, the test
    // has to delete them itself.
    delete proxy.data();
    delete model.data();
}

OXM_TEST_MAIN(TestHandler)
#include "tst_handler.moc"
