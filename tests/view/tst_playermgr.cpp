// The preview manager: its script folder, the shown task and its clearing, selections and the double click, over a
// handler-built task list with real imported files and the real player.

#include "controllers/editcontroller.h"
#include "controllers/loadcontroller.h"
#include "conversion/convertcontroller.h"
#include "framework/oxfolders.h"
#include "handler/oxmconverttaskhandler.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "profiles/oxprofilemanager.h"
#include "recordingplayer.h"
#include "support/mediamaker.h"
#include "support/previewpictures.h"
#include "support/sandbox.h"
#include "view/oxmplayermgr.h"
#include "view/oxmtaskitemview.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <memory>

namespace {

using PlayState = OxMediaPreviewWidget::PlayState;

// A host as the window builds it: the view, the handler with its preview manager, and the two players.
struct PreviewHost
{
    PreviewHost() : view(new OxmTaskItemView(nullptr, false))
    {
        handler = std::make_unique<OxmConvertTaskHandler>(view, true, false, QStringList());
        // Watches the model for as long as the host lives and turns breaches of the item model
        // rules into failures of the running test.
        modelTester = std::make_unique<QAbstractItemModelTester>(
            handler->sourceModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        OxProfileManager *profiles = OxProfileManager::instance(nullptr, false);
        handler->setProfileManager(profiles);
        const QString url = profiles->templateUrl(QStringLiteral("mp4"), QString());
        model()->setCurrentProfile(url, profiles->templateCatalogName(url));
        model()->setTargetUrl(Test::makeFolder());
        OxmPlayerMgr::InitPlayerSetting();
        // The second player is handed over by the address of a pointer to it, so secondPlace is a
        // member that lasts as long as the handler.
        handler->InitPlayerMgr(&player, &secondPlace, false);
        view->resize(600, 300);
        view->show();
        (void)QTest::qWaitForWindowExposed(view);
    }
    // Model and proxy are fetched first, since they are reached through the handler, and are
    // deleted here because the handler leaves them behind. Without the reset the players, declared
    // after the handler, would be destroyed before it. View, tester and proxy go before the model
    // they work on.
    ~PreviewHost()
    {
        OxmTaskItemModel *tasks = model();
        OxmTaskItemProxyModel *proxy = handler->proxyModel();
        handler.reset();
        delete view;
        modelTester.reset();
        delete proxy;
        delete tasks;
    }

    OxmTaskItemModel *model() const { return handler->sourceModel(); }
    OxmPlayerMgr *manager() const { return handler->playerMgr(); }
    OxmTaskItem *top(int row) const { return model()->rootItem()->child(row); }

    bool import(const QStringList &paths)
    {
        QSignalSpy finished(handler->loadController(), &LoadController::loadingFinished);
        handler->loadController()->addEverything(paths, false);
        // wait() only sees a signal that comes after the call, so the count covers a load that
        // ended within addEverything().
        return finished.wait(120'000) || finished.size() == 1;
    }

    QModelIndex shown(const OxmTaskItem *item) const
    {
        return handler->proxyModel()->mapFromSource(model()->indexOf(item, 0));
    }

    // Selects the tasks and lets the selection settle as a release of the mouse does.
    void select(const QList<const OxmTaskItem *> &tasks)
    {
        view->selectionModel()->clearSelection();
        for (const OxmTaskItem *task : tasks)
            view->selectionModel()->select(shown(task), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The view would settle on its own 300 ms later; this call loads the choice at once. The
        // later settling still comes, which a test that watches the play state must allow for.
        view->notfifySelection();
    }

    OxmTaskItemView *view;
    std::unique_ptr<OxmConvertTaskHandler> handler;
    std::unique_ptr<QAbstractItemModelTester> modelTester;
    RecordingPlayer player;
    RecordingPlayer secondPlayer;
    OxMediaPlayer *secondPlace = &secondPlayer;
};

// The colour in the middle of the player's picture.
QColor middleOf(const OxMediaPreviewWidget &player)
{
    // grab() draws the area afresh, so this also works for a player that is not shown.
    const QImage shot = player.pictureArea()->grab().toImage();
    return shot.pixelColor(shot.rect().center());
}

bool waitForState(const OxMediaPreviewWidget &player, PlayState state)
{
    return QTest::qWaitFor([&] { return player.playState() == state; }, 20'000);
}

QString scriptFolder()
{
    return Ox::appDataPath() + QStringLiteral("/preview-scripts");
}

} // namespace

class TestPlayerMgr : public QObject
{
    Q_OBJECT

    QStringList m_clips;

private slots:
    void initTestCase()
    {
        const QString folder = Test::makeFolder();
        for (const char *name : {"red.mp4", "green.mp4", "blue.mp4"}) {
            Test::ClipRecipe recipe;
            recipe.seconds = 3.0;
            recipe.size = {160, 120};
            // The file name is also the colour: red.mp4 gives red.
            // aBurstOfSelectionsShowsTheLast() reads the expected colour back from the name, so a
            // new clip needs a name that QColor knows.
            recipe.colour = QColor(QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0));
            m_clips << Test::makeClip(folder + QLatin1Char('/') + QString::fromLatin1(name), recipe);
        }
    }

    void scriptFolderLivesWithTheManager()
    {
        // A script left from an earlier run must go when a manager is built, and the whole folder
        // when it is destroyed. Neither step needs the objects that are passed as null here.
        const QString stale = Test::writeFile(scriptFolder() + QStringLiteral("/1234.avs"), "old");
        auto manager = std::make_unique<OxmPlayerMgr>(nullptr, nullptr, nullptr, false);
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(QFileInfo(scriptFolder()).isDir());
        manager.reset();
        QVERIFY(!QFileInfo::exists(scriptFolder()));
    }

    void scriptNamesSkipWhatCannotBeRemoved()
    {
        OxmPlayerMgr manager(nullptr, nullptr, nullptr, false);
        // The number becomes the name in hex: 255 is ff. The call only frees the name and creates
        // no file, as the check after the second call shows.
        const QString first = manager.getAVSFileName(255);
        QCOMPARE(first, scriptFolder() + QStringLiteral("/ff.avs"));
        // A removable file of that name goes; a folder of that name stays and moves the name on.
        Test::writeFile(first, "script");
        QCOMPARE(manager.getAVSFileName(255), first);
        QVERIFY(!QFileInfo::exists(first));
        // The path makes ff.avs a folder with a file in it. It cannot be removed like a file, so
        // the number goes up by one: 256 is 100 in hex.
        Test::writeFile(first + QStringLiteral("/inside"), "x");
        QCOMPARE(manager.getAVSFileName(255), scriptFolder() + QStringLiteral("/100.avs"));
        // A widget's address needs more than 32 bits.
        QCOMPARE(manager.getAVSFileName(0x7fff'1234'5678LL), scriptFolder() + QStringLiteral("/7fff12345678.avs"));
    }

    void selectionOfOneTaskLoadsItAndTwoClear()
    {
        PreviewHost host;
        QVERIFY(host.import(m_clips.mid(0, 2)));
        // Made before the selection so that no early signal is missed. The shown task and the cell
        // are set at once; opened comes later, from the event loop.
        QSignalSpy opened(&host.player, &OxMediaPreviewWidget::opened);
        host.select({host.top(0)});
        QCOMPARE(host.player.m_shownItem, host.top(0));
        QCOMPARE(host.secondPlayer.m_shownItem, host.top(0));
        QCOMPARE(host.player.urlCount(), 1);
        QCOMPARE(host.player.currentCell().fileName, OxmConvertTaskUtils::decodeUrl(host.top(0)->url()));
        QCOMPARE(host.player.dataVolume(), 256);
        QVERIFY(opened.wait());

        host.player.setAudioID3Cover(Test::writeFile(Test::makeFolder() + "/cover.png"));
        host.select({host.top(0), host.top(1)});
        QCOMPARE(host.player.m_shownItem, nullptr);
        QCOMPARE(host.secondPlayer.m_shownItem, nullptr);
        QCOMPARE(host.player.urlCount(), 0);
        QCOMPARE(host.player.audioCover(), QString());
        QCOMPARE(host.player.title(), QString());
        QCOMPARE(host.secondPlayer.title(), QString());

        host.select({host.top(1)});
        QCOMPARE(host.player.m_shownItem, host.top(1));
    }

    // The task shows its first output profile, and a double click on it once loaded plays that at once.
    void aTaskWithOutputProfilesShowsTheFirst()
    {
        PreviewHost host;
        QVERIFY(host.import(m_clips.mid(0, 1)));
        OxmTaskItem *task = host.top(0);
        // One added profile leaves the task with two children, which share its source file: the
        // player shows the first child but opens the task's url.
        host.model()->addProfile(host.model()->indexOf(task, 0));
        QCOMPARE(task->childCount(), 2);
        const OxmTaskItem *first = task->child(0);
        host.select({task});
        QCOMPARE(host.player.m_shownItem, first);
        QCOMPARE(host.player.currentCell().fileName, OxmConvertTaskUtils::decodeUrl(task->url()));
        // Every load that the selection asks for has finished, also the one of the view's own settling 300 ms
        // after the change: no open is left to start a pending play.
        QTest::qWait(1000);
        QCOMPARE(host.player.playState(), PlayState::Opened);
        host.manager()->slotViewDoubleClicked(host.shown(task));
        QVERIFY(waitForState(host.player, PlayState::Playing));
    }

    void outputPreviewPlaysTheProfileVolume_data()
    {
        QTest::addColumn<QVariant>("vol");
        QTest::addColumn<int>("factor");
        QTest::newRow("none") << QVariant() << 256;
        QTest::newRow("stored 0") << QVariant(QStringLiteral("0")) << 0;
        QTest::newRow("louder") << QVariant(QStringLiteral("384")) << 384;
    }
    void outputPreviewPlaysTheProfileVolume()
    {
        QFETCH(QVariant, vol);
        QFETCH(int, factor);
        PreviewHost host;
        QVERIFY(host.import(m_clips.mid(0, 1)));
        // A stored "0" must give 0, while a missing value means 256; a check for zero instead of
        // presence would mix them up.
        host.top(0)->itemData()->profile().setParam(QStringLiteral("vol"), vol);
        host.player.switchPreviewType(true);
        host.select({host.top(0)});
        QCOMPARE(host.player.dataVolume(), factor);
        host.player.switchPreviewType(false);
        // Changing the preview type is followed by this reset, which loads the shown task again,
        // so the source plays at 256 whatever volume the profile holds.
        host.manager()->slotResetPersistentPlayer();
        QCOMPARE(host.player.dataVolume(), 256);
    }

    void doubleClickPlays()
    {
        PreviewHost host;
        QVERIFY(host.import(m_clips.mid(0, 1)));
        const QModelIndex row = host.shown(host.top(0));

        // Before the load: the play waits for the open.
        host.view->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        host.manager()->slotViewDoubleClicked(row);
        QCOMPARE(host.player.playState(), PlayState::Empty);
        host.view->notfifySelection();
        QVERIFY(waitForState(host.player, PlayState::Playing));
        // A later open of the same task does not play by itself.
        host.player.pause();
        host.manager()->slotResetPersistentPlayer();
        // The spy is made after the reset, which works because opening ends later, in the event
        // loop. The state must stay at Opened: the pending play was used up by the first open.
        QVERIFY(QSignalSpy(&host.player, &OxMediaPreviewWidget::opened).wait());
        QCOMPARE(host.player.playState(), PlayState::Opened);

        // After the load: it plays at once.
        host.manager()->slotViewDoubleClicked(row);
        QVERIFY(waitForState(host.player, PlayState::Playing));

        // Switched off, a double click does nothing.
        host.player.pause();
        host.manager()->setAutoPlayForDoubleClick(false);
        host.manager()->slotViewDoubleClicked(row);
        QTest::qWait(100);
        QCOMPARE(host.player.playState(), PlayState::Paused);
    }

    void removingTheShownTaskWhilePlayingEmptiesBothPlayers()
    {
        PreviewHost host;
        QVERIFY(host.import(m_clips.mid(0, 2)));
        host.select({host.top(0)});
        host.player.play();
        QVERIFY(waitForState(host.player, PlayState::Playing));
        // The second player opens the file as well, so its count of 0 below shows a real clearing.
        host.secondPlayer.openCell(host.player.currentCell());

        host.handler->editController()->removeItem(host.top(0));
        // Checked without a turn of the event loop in between: the players must let go of the item
        // within removeItem(), before anything can reach it through m_shownItem.
        QCOMPARE(host.player.m_shownItem, nullptr);
        QCOMPARE(host.secondPlayer.m_shownItem, nullptr);
        QCOMPARE(host.player.urlCount(), 0);
        QCOMPARE(host.secondPlayer.urlCount(), 0);
        QCOMPARE(host.player.title(), QString());
        QVERIFY(Test::isNearColour(middleOf(host.player), Qt::black));
        QCOMPARE(host.model()->rowCount(), 1);
        // The settled selection afterwards reads nothing of the removed task.
        host.view->notfifySelection();
        QTest::qWait(50);
    }

    void aBurstOfSelectionsShowsTheLast()
    {
        PreviewHost host;
        host.player.resize(320, 300);
        host.player.show();
        QVERIFY(host.import(m_clips));
        QCOMPARE(host.model()->rowCount(), 3);
        for (int step = 0; step < 10; ++step) {
            // The rows run 0, 1, 2, 0 and so on, and step 9 ends on row 0. Each odd step also asks
            // for play while the load may still be under way, and a single round of events lets
            // loads overlap.
            host.select({host.top(step % 3)});
            if (step % 2 == 1)
                host.player.play();
            QCoreApplication::processEvents();
        }
        const OxmTaskItem *last = host.top(9 % 3);
        QVERIFY(QTest::qWaitFor([&] { return host.player.playState() != PlayState::Opening; }, 20'000));
        QCOMPARE(host.player.m_shownItem, last);
        QCOMPARE(host.player.currentCell().fileName, OxmConvertTaskUtils::decodeUrl(last->url()));
        QCOMPARE(host.player.errorText(), QString());
        // No picture of an earlier choice arrives late: the player shows the last task's colour.
        const QColor colour(QFileInfo(OxmConvertTaskUtils::decodeUrl(last->url())).baseName());
        QTRY_VERIFY_WITH_TIMEOUT(Test::isNearColour(middleOf(host.player), colour), 20'000);
        // A late picture would replace the right one after the first match, so the colour is
        // checked again a little later.
        QTest::qWait(200);
        QVERIFY(Test::isNearColour(middleOf(host.player), colour));
    }
};

OXM_TEST_MAIN(TestPlayerMgr)
#include "tst_playermgr.moc"
