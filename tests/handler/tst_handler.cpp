#include "controllers/editcontroller.h"
#include "controllers/loadcontroller.h"
#include "controllers/profilecontroller.h"
#include "conversion/convertcontroller.h"
#include "handler/oxmconverttaskhandler.h"
#include "items/columnmanager.h"
#include "items/logpoints.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "profiles/oxprofilemanager.h"
#include "support/sandbox.h"
#include "view/oxmtaskitemview.h"

#include <QAbstractItemModelTester>
#include <QPointer>

#include <memory>

namespace {

// A handler with what the host owns beside it, deleted in the host's order: handler, view, proxy, model.
struct HostedHandler
{
    explicit HostedHandler(bool withView, bool useProxy = true)
        : view(withView ? new OxmTaskItemView(nullptr, false) : nullptr),
          handler(std::make_unique<OxmConvertTaskHandler>(view, useProxy, true, QStringList()))
    {
        modelTester = std::make_unique<QAbstractItemModelTester>(
            handler->sourceModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    ~HostedHandler()
    {
        OxmTaskItemModel *model = handler->sourceModel();
        OxmTaskItemProxyModel *proxy = handler->proxyModel();
        handler.reset();
        delete view;
        modelTester.reset();
        delete proxy;
        delete model;
    }

    OxmTaskItemView *view;
    std::unique_ptr<OxmConvertTaskHandler> handler;
    std::unique_ptr<QAbstractItemModelTester> modelTester;
};

bool hasColumns(const OxmTaskItemModel *model)
{
    return model->columnCount() > 0 && ColumnManager::instance(model)->keyColumn(QStringLiteral("name")) >= 0;
}

} // namespace

class TestHandler : public QObject
{
    Q_OBJECT

private slots:
    void buildsTheListOverAView_data();
    void buildsTheListOverAView();
    void withoutAViewOnlyTheModelIsMade();
    void anotherModelIsBoundWithoutTouchingTheView();
    void theModelTakesTheProfileManager();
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
    QCOMPARE(bool(proxy), useProxy);
    if (useProxy) {
        QCOMPARE(hosted.view->model(), proxy);
        QCOMPARE(proxy->sourceModel(), model);
        QCOMPARE(model->proxyModel(), proxy);
    } else {
        QCOMPARE(hosted.view->model(), model);
        QCOMPARE(model->proxyModel(), nullptr);
    }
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
    QVERIFY(disconnect(hosted.view, &OxmTaskItemView::checkAllChanged, editor, &EditController::slotCheckAllChanged));
}

void TestHandler::withoutAViewOnlyTheModelIsMade()
{
    HostedHandler hosted(false);
    OxmConvertTaskHandler &handler = *hosted.handler;
    QVERIFY(hasColumns(handler.sourceModel()));
    QCOMPARE(handler.proxyModel()->sourceModel(), handler.sourceModel());
    QCOMPARE(handler.taskView(), nullptr);
    QCOMPARE(handler.loadController(), nullptr);

    // A view given later is only remembered: it gets no model and no controller.
    OxmTaskItemView view(nullptr, false);
    handler.setTaskView(&view);
    QCOMPARE(handler.taskView(), &view);
    QCOMPARE(view.model(), nullptr);
    QCOMPARE(handler.loadController(), nullptr);
    handler.setTaskView(nullptr);
}

void TestHandler::anotherModelIsBoundWithoutTouchingTheView()
{
    HostedHandler hosted(true);
    OxmConvertTaskHandler &handler = *hosted.handler;
    OxmTaskItemProxyModel *shownProxy = handler.proxyModel();

    {
        const LogPoints points(QStringLiteral("oxmconverttaskhandler.cpp"));
        handler.setModel(nullptr, nullptr);
        QCOMPARE(points.count(), 1);
        QCOMPARE(handler.proxyModel(), shownProxy);
    }

    OxmTaskItemModel other(nullptr);
    const QAbstractItemModelTester tester(&other, QAbstractItemModelTester::FailureReportingMode::QtTest);
    OxmTaskItemModel *first = handler.sourceModel();
    handler.setModel(&other, nullptr);
    QCOMPARE(handler.sourceModel(), &other);
    QCOMPARE(handler.proxyModel(), nullptr);
    QVERIFY(hasColumns(&other));
    QVERIFY(!ColumnManager::instance(&other)->columnGroupNames().isEmpty());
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
    // The profile controller takes it too, so the log notes nothing.
    QCOMPARE(points.count(), 0);
}

void TestHandler::destroyingTheHandlerDeletesNothingItMade()
{
    auto *view = new OxmTaskItemView(nullptr, false);
    auto handler = std::make_unique<OxmConvertTaskHandler>(view, true, true, QStringList());
    const QPointer<OxmTaskItemModel> model = handler->sourceModel();
    const QPointer<OxmTaskItemProxyModel> proxy = handler->proxyModel();
    const QPointer<LoadController> importer = handler->loadController();
    handler.reset();
    QVERIFY(model && proxy && importer);

    // The controllers go with the view.
    delete view;
    QVERIFY(!importer);
    delete proxy.data();
    delete model.data();
}

OXM_TEST_MAIN(TestHandler)
#include "tst_handler.moc"
