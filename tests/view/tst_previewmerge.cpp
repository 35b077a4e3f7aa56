/*
 * Checks what OxmPlayerMgr::addUrlForMerge gives the player for a task built from several sources.
 * Clips made once in initTestCase are imported into a fresh PreviewList per test, joined or cut
 * through its edit controller, and the resulting root is passed to the manager. The outcome is
 * read from the player's recorded calls, cell, title and property, and from signals of the manager
 * and the index service. That service is a single instance shared by the tests, so which clips are
 * already indexed carries over from one test to the next.
 */
#include "controllers/editrecords.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/logpoints.h"
#include "view/previewlist.h"

#include <QFileInfo>

class TestPreviewMerge : public QObject
{
    Q_OBJECT

    QString m_folder;
    QStringList m_clips;

    // Indexes the files through the service, as an earlier preview would have, and waits until they are.
    bool indexBeforehand(const QStringList &files)
    {
        OxmASFfmSIndexListener *service = OxmASFfmSIndexListener::instance();
        // The spy must exist before add(), and wait() counts only signals that arrive while it
        // runs, so this relies on the service reporting from the event loop. A timeout gives
        // false; the index is then asked too, because a finished request alone does not show that
        // the files have an index.
        QSignalSpy done(service, &OxmASFfmSIndexListener::requesterDone);
        service->add(this, files);
        return done.wait(60'000) && service->index()->unhandledFiles(files).isEmpty();
    }

private slots:
    void initTestCase()
    {
        // The tests decide which sources are indexed: the import queues none.
        OxmTaskItem::m_needCreateIndex = false;
        m_folder = Test::makeFolder();
        for (const char *name : {"first", "second", "third"})
            m_clips << Test::makeClip(m_folder + "/" + name + ".mp4");
    }

    // The output preview of a joined video plays one script of its parts; only the part without an index, used
    // twice, is queued for the player.
    void outputPreviewOfAJoinedVideoQueuesWhatLacksAnIndexOnce()
    {
        PreviewList list;
        QVERIFY(list.importFiles(m_clips));
        // The third clip is imported a second time, so rows 2 and 3 share one source.
        QVERIFY(list.importFiles({m_clips[2]}));
        QCOMPARE(list.rows(), 4);
        // mid(0, 2) takes the first two clips only, which leaves the third as the one source still
        // to be queued.
        QVERIFY(indexBeforehand(m_clips.mid(0, 2)));
        list.edit->join({list.shownIndex(list.top(0)), list.shownIndex(list.top(1)), list.shownIndex(list.top(2)),
                         list.shownIndex(list.top(3))});
        const OxmTaskItem *root = list.top(4);
        QCOMPARE(root->itemType(), ItemDefines::JointVideo);

        OxmASFfmSIndexListener *service = OxmASFfmSIndexListener::instance();
        QSignalSpy indexed(service, &OxmASFfmSIndexListener::fileIndexed);
        QSignalSpy done(service, &OxmASFfmSIndexListener::requesterDone);
        // The script may open before or after its last part is indexed.
        QSignalSpy opened(&list.player, &OxMediaPreviewWidget::opened);
        list.manager->addUrlForMerge(&list.player, root, true, false, true);
        QCOMPARE(list.player.calls, QStringList{"openCell"});
        const PreviewCellInfo &cell = list.player.currentCell();
        QCOMPARE(cell.scheme, QStringLiteral("avs"));
        QVERIFY(QFileInfo(cell.fileName).fileName().endsWith(".avs"));
        QCOMPARE(cell.duration, root->duration());

        QVERIFY(done.wait(60'000));
        QCOMPARE(done[0][0].value<const QObject *>(), &list.player);
        // One signal although two of the four parts need this file: the queue holds a source once,
        // not once per part.
        QCOMPARE(indexed.size(), 1);
        QCOMPARE(indexed[0][0].toString(), m_clips[2]);
        QVERIFY(!opened.isEmpty() || opened.wait(20'000));
        QCOMPARE(list.player.errorText(), QString());
    }

    void sourcePreviewOfAClipRootShowsTheFirstClipAndHandsTheRootOver()
    {
        PreviewList list;
        QVERIFY(list.importFiles({m_clips[0]}));
        OxmTaskItem *source = list.top(0);
        QVERIFY(list.show(source));
        // The source is left playing so that the last check can tell that the hand-over does not
        // stop it.
        QVERIFY(list.playTo(300));
        ClipEdit pieces{{{0, 600, 0}, {1'000, 1'500, 0}}, true};
        auto records = pieces.records(*source);
        OxmTaskItem *root = list.edit->createClip(records, source, true, 1);
        QVERIFY(root && root->isClipMegerNode());
        // A second output gathers the root's outputs in a profile folder in row 0, ahead of the clips.
        list.tree.model.addProfile(list.tree.model.indexOf(root));
        QCOMPARE(root->child(0)->itemType(), ItemDefines::ProfileFolder);
        // Each row gets its own picture name: the profile folder in row 0 has "picture 0" and the
        // first clip "picture 1". Finding "picture 1" on the player therefore shows that the
        // folder was skipped.
        for (int row = 0; row < root->childCount(); ++row)
            root->child(row)->itemData()->setPropValue(Prop::FirstFrameImage, QStringLiteral("picture %1").arg(row));
        QSignalSpy handedOver(list.manager.get(), &OxmPlayerMgr::handover);

        list.manager->addUrlForMerge(&list.player, root, true, false, false);
        QCOMPARE(handedOver.size(), 1);
        QCOMPARE(handedOver[0][0].value<const OxmTaskItem *>(), root);
        QCOMPARE(list.player.property(OxMediaPreviewWidget::FirstFrameImageProperty).toString(),
                 QStringLiteral("picture 1"));
        QCOMPARE(list.player.calls, QStringList());
        QCOMPARE(list.player.title(), root->fullDisplayName());
        QVERIFY(list.player.isPlaying());
    }

    void nothingHappensWithoutAWidgetOrATaskOfSeveralSources()
    {
        PreviewList list;
        QVERIFY(list.importFiles({m_clips[0]}));
        QSignalSpy handedOver(list.manager.get(), &OxmPlayerMgr::handover);
        // Without a widget or without a task the call must return before it touches the player;
        // the title, still empty, shows that.
        list.manager->addUrlForMerge(nullptr, list.top(0), true, false, true);
        list.manager->addUrlForMerge(&list.player, nullptr, true, false, true);
        QCOMPARE(list.player.title(), QString());

        LogPoints points(QStringLiteral("previewmerge.cpp"));
        // A plain file is no task of several sources: the title is set, one log point in
        // previewmerge.cpp is passed, and nothing is opened or handed over.
        list.manager->addUrlForMerge(&list.player, list.top(0), true, false, true);
        QCOMPARE(points.count(), 1);
        QCOMPARE(list.player.title(), list.top(0)->fullDisplayName());
        QCOMPARE(list.player.calls, QStringList());
        QCOMPARE(handedOver.size(), 0);
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the moc output has to be included at the end
// of it.
OXM_TEST_MAIN(TestPreviewMerge)
#include "tst_previewmerge.moc"
