// The handler's preview manager: made once, bound to the host's players, reached by the view's settled selection
// and the edit controller's notices.

#include "controllers/editcontroller.h"
#include "controllers/profilecontroller.h"
#include "handler/oxmconverttaskhandler.h"
#include "items/logpoints.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "player/oxmediaplayer.h"
#include "support/sandbox.h"
#include "view/oxmplayermgr.h"
#include "view/oxmtaskitemview.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>

class TestHandlerPreview : public QObject
{
    Q_OBJECT

private slots:
    void theManagerIsMadeOnceAndWired()
    {
        auto *view = new OxmTaskItemView(nullptr, false);
        auto handler = std::make_unique<OxmConvertTaskHandler>(view, true, false, QStringList());
        QAbstractItemModelTester tester(handler->sourceModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(handler->playerMgr(), nullptr);

        OxMediaPlayer player;
        OxMediaPlayer second;
        OxMediaPlayer *secondPlace = &second;
        handler->InitPlayerMgr(&player, &secondPlace, false);
        OxmPlayerMgr *manager = handler->playerMgr();
        QVERIFY(manager);
        QCOMPARE(manager->parent(), nullptr);

        // A second call changes nothing, not even the player, and says so in the log.
        OxMediaPlayer other;
        const LogPoints points(QStringLiteral("oxmconverttaskhandler.cpp"));
        handler->InitPlayerMgr(&other, nullptr, true);
        QCOMPARE(handler->playerMgr(), manager);
        QCOMPARE(points.count(), 1);

        // The view's settled selection loads the task into the first player and records it in both.
        OxmTaskItemModel *model = handler->sourceModel();
        OxmTaskItem *task = model->appendItem(ItemDefines::Video, QModelIndex());
        task->setUrl(Test::writeFile(Test::makeFolder() + QStringLiteral("/clip.mp4")));
        view->selectionModel()->select(handler->proxyModel()->mapFromSource(model->indexOf(task, 0)),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view->notfifySelection();
        QCOMPARE(player.m_shownItem, task);
        QCOMPARE(second.m_shownItem, task);
        QCOMPARE(other.m_shownItem, nullptr);

        // The profile controller's notice loads the selection again; the edit controller's new name retitles the
        // second player, which only follows the first.
        OxmTaskItem *next = model->appendItem(ItemDefines::Video, QModelIndex());
        next->setUrl(Test::writeFile(Test::makeFolder() + QStringLiteral("/next.mp4")));
        view->selectionModel()->select(handler->proxyModel()->mapFromSource(model->indexOf(next, 0)),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        emit handler->profileController()->playerProfileShouldChanged();
        QCOMPARE(player.m_shownItem, next);
        QCOMPARE(second.title(), QString());
        QVERIFY(!next->fullDisplayName().isEmpty());
        emit handler->editController()->nameChanged(next);
        QCOMPARE(second.title(), next->fullDisplayName());

        OxmTaskItemProxyModel *proxy = handler->proxyModel();
        handler.reset();
        delete view;
        delete proxy;
        delete model;
    }
};

OXM_TEST_MAIN(TestHandlerPreview)
#include "tst_handlerpreview.moc"
