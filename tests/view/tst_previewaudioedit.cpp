/*
 * Checks what fillPlayerForAudioEffectEdit opens for different kinds of task: a clip with an added
 * audio file or its own track, an output profile of a joined audio, a DVD title, a turned photo,
 * and a folder or null that must open nothing. Each test builds its own PreviewList, imports
 * media, makes that call and reads back the recorded player calls or the player's current cell.
 * The media made once in initTestCase is the shared state, so the tests can run in any order.
 * Tests that go on to waitOpened also check that the described cell can really be opened.
 */
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "view/previewlist.h"

#include <QFileInfo>

#include <cmath>

class TestPreviewAudioEdit : public QObject
{
    Q_OBJECT

    QString m_folder;
    QString m_clip;
    QStringList m_songs;

private slots:
    void initTestCase()
    {
        m_folder = Test::makeFolder();
        // The clip must be seekable because a test plays it to 1000 ms and expects to land there
        // again after a second load.
        m_clip = makeSeekableClip(m_folder + "/clip.mp4");
        Test::ClipRecipe song;
        // Both songs are made from this one recipe with its picture size cleared, so they differ
        // only in name; the joined-audio test tells them apart by that name.
        song.size = {};
        m_songs << Test::makeClip(m_folder + "/song one.mp3", song) << Test::makeClip(m_folder + "/song two.mp3", song);
    }

    // An added audio file plays through the preview script, with the task's audio edits switched off as its
    // editor shows them, from where the editor's player stood.
    void aUserAudioFilePlaysItsScriptFromTheSamePosition()
    {
        PreviewList list;
        QVERIFY(list.importFiles({m_clip}));
        OxmTaskItem *task = list.top(0);
        OxEffectModel &em = task->itemData()->ensureEffectData();
        em.addDataItem(EffectCategory::Audio, {{QString(EffectKey::AudioIsFile), true},
                                               {QString(EffectKey::AudioUrl), m_songs[0]},
                                               {QString(EffectKey::CheckState), true}});
        em.replaceItemDataProperty(EffectCategory::Audio, {{QString(EffectKey::CheckState), false}});
        // Guards the state under test: the file remains the selected audio while the edit switch
        // reads off. That pair has to give audioEditOff 1 below.
        QVERIFY(em.selectedCustomAudio() && !em.geAudioEditCheckState());
        QVERIFY(list.show(task));
        QVERIFY(list.playTo(1'000));
        // Pausing before the position is read keeps it from moving on, so it is still the right
        // value to compare with after the new load.
        list.player.pause();
        const int position = list.player.posPoint();

        list.manager->fillPlayerForAudioEffectEdit(&list.player, task);
        QCOMPARE(list.player.calls, QStringList{"openCell"});
        const PreviewCellInfo &cell = list.player.currentCell();
        QCOMPARE(QFileInfo(cell.fileName).suffix(), QStringLiteral("avs"));
        QCOMPARE(cell.audioEditOff, 1);
        QCOMPARE(cell.duration, task->duration());
        QVERIFY(list.waitOpened());
        // The position is polled because it settles only some time after opening. From 1000 ms,
        // anything from 960 to 1040 passes.
        QVERIFY(QTest::qWaitFor([&] { return std::abs(list.player.posPoint() - position) <= 40; }, 5'000));
    }

    // The effect model counts the chosen track from 1, the player's record from 0.
    void aClipWithoutAddedAudioPlaysTheChosenTrack_data()
    {
        QTest::addColumn<bool>("trackChosen");
        QTest::addColumn<int>("audioStreamId");
        QTest::newRow("the source's track") << true << 0;
        // Silence is -2 in the cell, distinct from the -1 that the DVD title test expects, so the
        // two values must not be merged.
        QTest::newRow("no track: silent") << false << -2;
    }
    void aClipWithoutAddedAudioPlaysTheChosenTrack()
    {
        QFETCH(bool, trackChosen);
        QFETCH(int, audioStreamId);
        PreviewList list;
        QVERIFY(list.importFiles({m_clip}));
        OxmTaskItem *task = list.top(0);
        OxEffectModel &em = task->itemData()->ensureEffectData();
        QCOMPARE(em.getEmbededSelectedAudioID(), 1);
        // Selecting a key that matches no item leaves the category without a chosen track. The
        // model's 1 then no longer maps to stream 0 and the cell must say -2.
        if (!trackChosen)
            em.selectItemByKey(EffectCategory::Audio, EffectKey::AudioUrl, QStringLiteral("no such track"));

        list.manager->fillPlayerForAudioEffectEdit(&list.player, task);
        const PreviewCellInfo &cell = list.player.currentCell();
        QCOMPARE(cell.fileName, m_clip);
        QCOMPARE(cell.scheme, QStringLiteral("file"));
        // The end is a position in the source, not a length: a start of 500 with a duration of
        // 3000 would need 3500.
        QCOMPARE(cell.endTime, cell.startTime + task->duration());
        QCOMPARE(cell.audioStreamId, audioStreamId);
        QCOMPARE(cell.subtitleStreamId, -1);
        QVERIFY(list.waitOpened());
        QCOMPARE(list.player.errorText(), QString());
    }

    // An output profile of a joined audio plays the joined parts like the task itself.
    void anOutputProfileOfAJoinedAudioPlaysTheJoinedScript()
    {
        PreviewList list;
        QVERIFY(list.importFiles(m_songs));
        list.edit->join({list.shownIndex(list.top(0)), list.shownIndex(list.top(1))});
        // The joined task is appended after its two songs, which stay in the list at 0 and 1.
        OxmTaskItem *root = list.top(2);
        QCOMPARE(root->itemType(), ItemDefines::JointAudio);
        list.tree.model.addProfile(list.tree.model.indexOf(root));
        const OxmTaskItem *folder = root->child(0);
        QVERIFY(folder && folder->itemType() == ItemDefines::ProfileFolder);
        OxmTaskItem *output = folder->child(0);
        QVERIFY(output && output->itemType() == ItemDefines::OutputProfile && output->canPreview());
        QCOMPARE(output->Convertabledata_root(), root);

        list.manager->fillPlayerForAudioEffectEdit(&list.player, output);
        QCOMPARE(list.player.calls, QStringList{"openCell"});
        const PreviewCellInfo &cell = list.player.currentCell();
        QCOMPARE(QFileInfo(cell.fileName).suffix(), QStringLiteral("avs"));
        QCOMPARE(cell.duration, root->duration());
        const QString script = QString::fromUtf8(Test::readFile(cell.fileName));
        // The duration alone would not show which files are played, so the script text is searched
        // for both song names.
        QVERIFY2(script.contains("song one") && script.contains("song two"), qPrintable(script));
    }

    void aDvdTitleGetsTheReaderOptionsWithoutAnEmptyField()
    {
        PreviewList list;
        QVERIFY(list.import([&](LoadController &c) { c.addDVDFolder(Test::makeDvdFolder(m_folder + "/dvd")); }));
        OxmTaskItem *title = list.top(0)->child(0);
        QVERIFY(title && title->itemType() == ItemDefines::Title);

        list.manager->fillPlayerForAudioEffectEdit(&list.player, title);
        // The prefix has to match field by field: an empty field would put two commas in a row and
        // fail here.
        QVERIFY2(list.player.dvdParams().startsWith("dvd info,enable,1,pgc,"), qPrintable(list.player.dvdParams()));
        const PreviewCellInfo &cell = list.player.currentCell();
        // The pgc choice travels in the reader options checked above, so the file name must not
        // carry it as well.
        QVERIFY(!cell.fileName.contains("?pgc="));
        QCOMPARE(cell.audioStreamId, -1);
        QCOMPARE(cell.subtitleStreamId, -1);
        QVERIFY(list.waitOpened());
        QCOMPARE(list.player.errorText(), QString());
    }

    // The task keeps a turned photo's turn in its own terms; the player must get the photo's orientation back.
    void aTurnedPhotoOpensUpright()
    {
        PreviewList list;
        const QString photo = Test::makePhoto(m_folder + "/turned.jpg", {64, 48}, 6);
        QVERIFY(list.importFiles({photo}));
        OxmTaskItem *picture = list.top(0)->child(0);
        QVERIFY(picture && picture->itemType() == ItemDefines::Picture);

        list.manager->fillPlayerForAudioEffectEdit(&list.player, picture);
        // A picture goes through openSource, where the clips and scripts above go through
        // openCell.
        QCOMPARE(list.player.calls, QStringList{"openSource"});
        QCOMPARE(list.player.currentCell().scheme, QStringLiteral("picture"));
        QCOMPARE(list.player.currentCell().extraData.toInt(), 6);
    }

    void aTaskThatCannotBePreviewedLeavesTheWidgetAlone()
    {
        PreviewList list;
        QVERIFY(list.importFiles({m_clip}));
        // A real clip is loaded first, so that a wrong fill would have something to replace or
        // clear; urlCount confirms at the end that it is still there.
        QVERIFY(list.show(list.top(0)));
        OxmTaskItem *folder = list.tree.model.appendItem(ItemDefines::ProfileFolder, {});
        list.manager->fillPlayerForAudioEffectEdit(&list.player, folder);
        list.manager->fillPlayerForAudioEffectEdit(&list.player, nullptr);
        QCOMPARE(list.player.calls, QStringList());
        QVERIFY(list.player.urlCount() > 0);
    }
};

OXM_TEST_MAIN(TestPreviewAudioEdit)
#include "tst_previewaudioedit.moc"
