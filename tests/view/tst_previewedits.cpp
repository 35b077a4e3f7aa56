/*
 * Checks how the preview manager reacts when something changes about a task: the preview type,
 * output parameters, effects, the audio, subtitle or angle choice, the 3D display or the name. The
 * central question is whether a change loads the player again or merely adjusts it, so most tests
 * bring a task into the player, make one change and count the openCell calls that follow. Helpers
 * in the unnamed namespace prepare the three task states that matter for this: a crop without a
 * script, colours that need one, and a 3D conversion. The tests share the media files and one
 * stored preference, which init resets.
 */
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "profiles/oxprofilemanager.h"
#include "view/previewlist.h"

#include <QFileInfo>

#include <cmath>

namespace {

// A crop that the player applies itself: not marked as the user's edit, so it asks for no script.
void cropWithoutScript(OxmTaskItem *task)
{
    OxEffectModel &em = task->itemData()->ensureEffectData();
    // The crop is laid out against a 320x240 base: 40 on the left plus a width of 200 ends at 240,
    // leaving 80 on the right, while the full height of 240 is kept.
    em.setBaseSize({320, 240});
    em.replaceItemDataProperty(EffectCategory::Crop, {{QString(EffectKey::CropLeft), 40},
                                                      {QString(EffectKey::CropWidth), 200},
                                                      {QString(EffectKey::CropHeight), 240}});
    // Set last, so that nothing the property change does to the flag can survive. With the flag
    // on, the task would no longer stand for the case without a script.
    em.setEditByUser(false);
}

// Colours the user edited: an output that only a script can show.
void editColours(OxmTaskItem *task)
{
    OxEffectModel &em = task->itemData()->ensureEffectData();
    // The checked state and the user's mark set below go together. Tests that use this helper
    // confirm the result with outPreviewNeedAVSSript before they rely on it.
    em.replaceItemDataProperty(EffectCategory::Color,
                               {{QString(EffectKey::BcsBrightness), 40}, {QString(EffectKey::CheckState), true}});
    em.setEditByUser(true);
}

// A 3D task as the 3D editing leaves it: its script, the output frame and the source before the conversion.
void makeThreeD(OxmTaskItem *task, const QString &script, int width, int height, int outputType)
{
    OxmTaskItemData &data = *task->itemData();
    // Only properties are written and no conversion runs, so the script path may name a file that
    // does not exist. The original url is the task's url at the time of the call.
    data.setPropValue(Prop::Effect3DFlag, true);
    data.setPropValue(Prop::Effect3DScript, script);
    data.setPropValue(Prop::Effect3DWidth, width);
    data.setPropValue(Prop::Effect3DHeight, height);
    data.setPropValue(Prop::Effect3DOutputType, outputType);
    data.setPropValue(Prop::Effect3DOriginalUrl, task->url());
}

} // namespace

class TestPreviewEdits : public QObject
{
    Q_OBJECT

    QString m_folder;
    QString m_clip;
    QString m_other;
    QString m_picture;
    QString m_dvd;

private slots:
    void initTestCase()
    {
        // The spy records the model that itemEffectChanged carries only once its type is known by name.
        qRegisterMetaType<OxEffectModel *>();
        m_folder = Test::makeFolder();
        m_clip = makeSeekableClip(m_folder + "/clip.mp4");
        m_other = Test::makeClip(m_folder + "/other.mp4");
        m_picture = Test::makePicture(m_folder + "/picture.png", {64, 48}, Qt::red);
    }

    // Qt Test runs this before each test function and each data row. The 3D switch test stores 0
    // in one of its rows, and without the reset that value would carry over into later tests.
    void init() { OxPref::setValue(QStringLiteral("last_output_preview_displayswitch"), 1); }

    void switchOnAVideoWithoutScriptNeedSetsThePlayerWithoutReloading_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("to the source") << int(OxMediaPreviewWidget::SourcePreview);
        QTest::newRow("to the output") << int(OxMediaPreviewWidget::OutputPreview);
    }
    void switchOnAVideoWithoutScriptNeedSetsThePlayerWithoutReloading()
    {
        QFETCH(int, type);
        PreviewList list;
        QVERIFY(list.importFiles({m_clip}));
        OxmTaskItem *task = list.top(0);
        // 384 differs from the 256 expected in source preview, so the volume check can tell which
        // of the two settings is in force.
        task->itemData()->profile().setParam(QStringLiteral("vol"), QStringLiteral("384"));
        // The player comes from the other preview type, whose settings the switch replaces.
        list.player.switchPreviewType(type == OxMediaPreviewWidget::SourcePreview);
        QVERIFY(list.show(task));
        // The spy starts after the task is shown, so signals from that first load are not counted
        // and the switch alone must account for the single one.
        QSignalSpy effects(list.manager.get(), &OxmPlayerMgr::itemEffectChanged);

        list.switchTo(type);
        QCOMPARE(list.count("openCell"), 0);
        QCOMPARE(effects.size(), 1);
        if (type == OxMediaPreviewWidget::SourcePreview) {
            // Source preview drops everything that belongs to the output: no target size, the 256
            // volume instead of the profile's 384, and a null effect model in the signal.
            QCOMPARE(list.player.destSize(), QSize(0, 0));
            QCOMPARE(list.player.dataVolume(), 256);
            QCOMPARE(effects[0][0].value<OxEffectModel *>(), nullptr);
        } else {
            // Without this guard an empty output size could match a player that was never given
            // one, and the next comparison would prove nothing.
            QVERIFY(!task->videoOutputSize(nullptr).isEmpty());
            QCOMPARE(list.player.destSize(), task->videoOutputSize(nullptr));
            QCOMPARE(list.player.dataVolume(), 384);
            QCOMPARE(effects[0][0].value<OxEffectModel *>(), task->itemData()->effectData());
        }
    }

    void aCropReloadsTheOutputPreviewOnly()
    {
        PreviewList list;
        QVERIFY(list.importFiles({m_clip}));
        OxmTaskItem *task = list.top(0);
        cropWithoutScript(task);
        QVERIFY(list.show(task));

        list.switchTo(OxMediaPreviewWidget::OutputPreview);
        QCOMPARE(list.count("openCell"), 1);
        // The first load has to finish before switching back, so that the two switches do not
        // overlap. The record is then cleared and the count for the way back starts from 0.
        QVERIFY(list.waitOpened());
        list.player.calls.clear();
        list.switchTo(OxMediaPreviewWidget::SourcePreview);
        QCOMPARE(list.count("openCell"), 0);
    }

    void pictureTasksIgnoreTheSwitch()
    {
        PreviewList list;
        QVERIFY(list.import([&](LoadController &c) { c.addPictures({m_picture}); }));
        QVERIFY(list.show(list.top(0)));
        QSignalSpy effects(list.manager.get(), &OxmPlayerMgr::itemEffectChanged);
        const QSize size = list.player.destSize();
        const int volume = list.player.dataVolume();

        // Both directions are tried because they apply different settings to a video. For a
        // picture neither may touch the size, the volume or the effect model.
        list.switchTo(OxMediaPreviewWidget::OutputPreview);
        list.switchTo(OxMediaPreviewWidget::SourcePreview);
        QCOMPARE(list.player.calls, QStringList());
        QCOMPARE(effects.size(), 0);
        QCOMPARE(list.player.destSize(), size);
        QCOMPARE(list.player.dataVolume(), volume);
    }

    // A joined video plays one script of its parts in output preview; in source preview the host plays the parts.
    void switchOnAJoinedVideoGoesThroughItsParts()
    {
        PreviewList list;
        QVERIFY(list.importFiles({m_clip, m_other}));
        list.edit->join({list.shownIndex(list.top(0)), list.shownIndex(list.top(1))});
        const OxmTaskItem *root = list.top(2);
        QCOMPARE(root->itemType(), ItemDefines::JointVideo);
        // The joined task is selected and loaded by hand. In source preview the manager opens
        // nothing itself for it but emits handover, so there is no opening of the player to wait
        // for.
        list.view.selectionModel()->select(list.shownIndex(root),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        list.manager->slotResetPersistentPlayer();
        list.player.calls.clear();
        // Created after the first load, so the handover of that load is left out and the counts
        // below start from 0.
        QSignalSpy handedOver(list.manager.get(), &OxmPlayerMgr::handover);

        list.switchTo(OxMediaPreviewWidget::OutputPreview);
        QCOMPARE(list.player.calls, QStringList{"openCell"});
        QCOMPARE(QFileInfo(list.player.currentCell().fileName).suffix(), QStringLiteral("avs"));
        QCOMPARE(handedOver.size(), 0);
        QVERIFY(list.waitOpened());
        QCOMPARE(list.player.errorText(), QString());

        list.player.calls.clear();
        list.switchTo(OxMediaPreviewWidget::SourcePreview);
        QCOMPARE(list.player.calls, QStringList());
        // The spy keeps adding up: 1 for this switch, 2 after the output parameter change and 3
        // after the effect change.
        QCOMPARE(handedOver.size(), 1);
        QCOMPARE(handedOver[0][0].value<const OxmTaskItem *>(), root);

        // Its parts change with any output parameter or effect, even in source preview: it loads again.
        list.manager->changeOutParam();
        QCOMPARE(handedOver.size(), 2);
        list.manager->slotEffectChanged(root);
        QCOMPARE(handedOver.size(), 3);
        // The joined task itself must stay the shown item even though the host plays its parts,
        // since effect changes are acted on for the shown task and ignored for others.
        QCOMPARE(list.player.m_shownItem, root);
    }

    // The player sizes and zooms a clip itself: a new output size needs no new load.
    void outputParametersOfAPlainClipApplyWithoutReloading()
    {
        PreviewList list;
        QVERIFY(list.importFiles({m_clip}));
        OxmTaskItem *task = list.top(0);
        // Output preview is chosen before the task is shown, because the target size is applied
        // there and stays (0, 0) in source preview.
        list.player.switchPreviewType(true);
        QVERIFY(list.show(task));

        task->itemData()->profile().setParam(QStringLiteral("s"), QStringLiteral("160x120"));
        // Called after the profile is written, since the manager has to pick up the new "160x120"
        // and hand it to the player as QSize(160, 120).
        list.manager->changeOutParam();
        QCOMPARE(list.count("openCell"), 0);
        QCOMPARE(list.player.destSize(), QSize(160, 120));
    }

    // An output that goes through a script shows a new output parameter only once the script is written again.
    void outputParametersReloadAScriptOnlyInOutputPreview_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("loads");
        QTest::newRow("output preview") << int(OxMediaPreviewWidget::OutputPreview) << 1;
        QTest::newRow("source preview") << int(OxMediaPreviewWidget::SourcePreview) << 0;
    }
    void outputParametersReloadAScriptOnlyInOutputPreview()
    {
        QFETCH(int, type);
        QFETCH(int, loads);
        PreviewList list;
        QVERIFY(list.importFiles({m_clip}));
        OxmTaskItem *task = list.top(0);
        editColours(task);
        // Makes sure the colours really ask for a script. Otherwise the row for output preview
        // would fail further down for a reason that is hard to see.
        QVERIFY(list.manager->outPreviewNeedAVSSript(task));
        list.player.switchPreviewType(type == OxMediaPreviewWidget::OutputPreview);
        QVERIFY(list.show(task));
        const QString shown = list.player.currentCell().fileName;

        task->itemData()->profile().setParam(QStringLiteral("s"), QStringLiteral("160x120"));
        list.manager->changeOutParam();
        QCOMPARE(list.count("openCell"), loads);
        // Two conditions are compared with each other: in output preview the file must be a
        // script, and in source preview it must not be one.
        QCOMPARE(QFileInfo(list.player.currentCell().fileName).suffix() == QStringLiteral("avs"),
                 type == OxMediaPreviewWidget::OutputPreview);
        // The name is compared only when nothing was loaded; a script that is written again need
        // not keep its file name.
        if (loads == 0)
            QCOMPARE(list.player.currentCell().fileName, shown);
        QCOMPARE(list.player.m_shownItem, task);
    }

    // The preview of a 3D task asks for its 3D picture straight after its own load, which must not load it again:
    // with a crop the player applies, or with a sound output whose script the clip is played without, that request
    // would otherwise reload the task for ever.
    void aThreeDTaskInOutputPreviewLoadsOnce_data()
    {
        QTest::addColumn<bool>("soundThroughScript");
        QTest::newRow("a crop the player applies") << false;
        QTest::newRow("a sound output that needs a script") << true;
    }
    void aThreeDTaskInOutputPreviewLoadsOnce()
    {
        QFETCH(bool, soundThroughScript);
        PreviewList list;
        QVERIFY(list.importFiles({m_clip}));
        OxmTaskItem *task = list.top(0);
        if (soundThroughScript) {
            editColours(task);
            const OxProfileManager *profiles = OxProfileManager::instance(nullptr, false);
            // Pointing the profile at an mp3 format turns the video task into one with a sound
            // output, which the next check confirms together with the need for a script.
            task->itemData()->profile().setUrl(profiles->profileFolder() + QStringLiteral("/mp3.format.xml"));
            QVERIFY(task->outputIsAudio() && list.manager->outPreviewNeedAVSSript(task));
        } else {
            cropWithoutScript(task);
        }
        // No such script is ever created. The test looks at what the manager asks the player to
        // open, not at whether the opening succeeds.
        makeThreeD(task, m_folder + "/missing 3d.avs", 640, 240, 3);
        list.player.switchPreviewType(true);

        QVERIFY(list.show(task));
        list.manager->slotResetPersistentPlayer();
        // The exact count is the point: 1 would mean that the 3D script never replaced the clip,
        // and 3 or more that the request for the 3D picture loaded the task again.
        QCOMPARE(list.count("openCell"), 2); // the task's clip, then its 3D script in its place
        QCOMPARE(list.player.currentCell().fileName, m_folder + "/missing 3d.avs");
    }

    void effectChangesReloadOnlyTheShownTasksOutput_data()
    {
        QTest::addColumn<bool>("shownTask");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("loads");
        // This row uses output preview on purpose. There the shown task would load again, so a
        // count of 0 can come only from the change belonging to another task.
        QTest::newRow("another task") << false << int(OxMediaPreviewWidget::OutputPreview) << 0;
        QTest::newRow("the shown task in source preview") << true << int(OxMediaPreviewWidget::SourcePreview) << 0;
        QTest::newRow("the shown task in output preview") << true << int(OxMediaPreviewWidget::OutputPreview) << 1;
    }
    void effectChangesReloadOnlyTheShownTasksOutput()
    {
        QFETCH(bool, shownTask);
        QFETCH(int, type);
        QFETCH(int, loads);
        PreviewList list;
        QVERIFY(list.importFiles({m_clip, m_other}));
        list.player.switchPreviewType(type == OxMediaPreviewWidget::OutputPreview);
        QVERIFY(list.show(list.top(0)));

        list.manager->slotEffectChanged(shownTask ? list.top(0) : list.top(1));
        QCOMPARE(list.count("openCell"), loads);
        // Whichever task changed, the shown one stays the same: a change in the second task must
        // not bring it into the player.
        QCOMPARE(list.player.m_shownItem, list.top(0));
    }

    void audioAndSubtitleChoiceWhilePausedSeeksBackWithoutPlaying()
    {
        PreviewList list;
        QVERIFY(list.importFiles({m_clip}));
        QVERIFY(list.show(list.top(0)));
        QVERIFY(list.playTo(1'000));
        list.player.pause();
        const int position = list.player.posPoint();

        list.manager->changeAudioAndSubtitle();
        QCOMPARE(list.count("openCell"), 1);
        QVERIFY(list.waitOpened());
        QVERIFY(QTest::qWaitFor([&] { return std::abs(list.player.posPoint() - position) <= 40; }, 5'000));
        QTest::qWait(200); // a play that should not have been queued would move the position by now
        QVERIFY(!list.player.isPlaying());
        // The wait above ends as soon as the position fits once, so it is checked again after the
        // pause. Playing on from 1000 ms would have reached about 1200 by now, well outside 960 to
        // 1040.
        QVERIFY(std::abs(list.player.posPoint() - position) <= 40);
    }

    void angleChoiceReloadsDvdTitlesOnlyAndPlaysFromTheStart()
    {
        PreviewList list;
        QVERIFY(list.importFiles({m_clip}));
        QVERIFY(list.show(list.top(0)));
        list.manager->changeDVDAngle();
        QCOMPARE(list.count("openCell"), 0);

        QVERIFY(list.import([&](LoadController &c) { c.addDVDFolder(Test::makeDvdFolder(m_folder + "/dvd")); }));
        // The clip imported first holds place 0, so the DVD is the second top task and its first
        // title is a child of it.
        const OxmTaskItem *title = list.top(1)->child(0);
        QVERIFY(title);
        QCOMPARE(title->itemType(), ItemDefines::Title);
        QVERIFY(list.show(title));
        // Playing to 1500 ms first makes the two outcomes distinct: a load that returned to the
        // old position would read about 1500, while a start from the beginning stays below 1000.
        QVERIFY(list.playTo(1'500));

        list.manager->changeDVDAngle();
        QCOMPARE(list.count("openCell"), 1);
        QVERIFY(list.waitOpened());
        QVERIFY(QTest::qWaitFor([&] { return list.player.isPlaying(); }, 5'000));
        QVERIFY2(list.player.posPoint() < 1'000, qPrintable(QString::number(list.player.posPoint())));
    }

    // Only the output draws a DVD subtitle in a style of its own: the switch reads such a title again where it was.
    void switchReadsADvdTitleAgainOnlyForASubtitleOfItsOwnStyle()
    {
        PreviewList list;
        QVERIFY(list.import([&](LoadController &c) { c.addDVDFolder(Test::makeDvdFolder(m_folder + "/styled")); }));
        OxmTaskItem *title = list.top(0)->child(0);
        QVERIFY(title && title->itemType() == ItemDefines::Title);
        OxEffectModel *effects = title->itemData()->effectData();
        // Item 1 is checked and styled below, so the category needs at least two items.
        QVERIFY(effects && effects->childCount(EffectCategory::Subtitle) > 1);
        effects->getDataItem(EffectCategory::Subtitle, 1)->setCheckState(Qt::Checked);
        QVERIFY(list.show(title));
        list.switchTo(OxMediaPreviewWidget::OutputPreview);
        list.switchTo(OxMediaPreviewWidget::SourcePreview);
        // The checked subtitle has no style yet, so switching both ways costs no load. This is the
        // baseline for the same title once it is styled.
        QCOMPARE(list.count("openCell"), 0);

        // The transparency is the one thing that changes before the next switch, so the load
        // counted there can be put down to the style.
        effects->setData(EffectKey::SubTransparency, 40, EffectCategory::Subtitle, 1);
        QVERIFY(list.playTo(1'000));
        list.player.pause();
        const int position = list.player.posPoint();
        list.switchTo(OxMediaPreviewWidget::OutputPreview);
        QCOMPARE(list.count("openCell"), 1);
        QVERIFY(list.waitOpened());
        QVERIFY(QTest::qWaitFor([&] { return std::abs(list.player.posPoint() - position) <= 40; }, 5'000));
    }

    void threeDSwitchShowsTheOutputOrTheSource_data()
    {
        QTest::addColumn<int>("displaySwitch");
        QTest::addColumn<int>("outputType");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("showsScript");
        QTest::addColumn<double>("aspect");
        // The expected aspect follows from the frame and the output type. For 1920x1080, type 3
        // doubles the width to give 3.556, type 8 halves it to give 0.889, and type 5 leaves it at
        // 1.778.
        QTest::newRow("side by side halves") << 1 << 3 << 1080 << true << 1920 * 2.0 / 1080;
        QTest::newRow("over and under halves") << 1 << 8 << 1080 << true << 1920 * 0.5 / 1080;
        QTest::newRow("whole views") << 1 << 5 << 1080 << true << 1920 / 1080.0;
        // A height of 0 cannot be divided by, so the aspect of the stored record, 4:3, has to come
        // through unchanged.
        QTest::newRow("no height keeps the stored aspect") << 1 << 3 << 0 << true << 4.0 / 3;
        QTest::newRow("the source before the conversion") << 0 << 3 << 1080 << false << 4.0 / 3;
    }
    void threeDSwitchShowsTheOutputOrTheSource()
    {
        QFETCH(int, displaySwitch);
        QFETCH(int, outputType);
        QFETCH(int, height);
        QFETCH(bool, showsScript);
        QFETCH(double, aspect);
        OxPref::setValue(QStringLiteral("last_output_preview_displayswitch"), displaySwitch);
        PreviewList list;
        QVERIFY(list.importFiles({m_clip}));
        OxmTaskItem *task = list.top(0);
        const QString script = m_folder + "/3d.avs";
        makeThreeD(task, script, 1920, height, outputType);
        PreviewCellInfo stored;
        stored.fileName = m_clip;
        stored.scheme = QStringLiteral("file");
        stored.endTime = 3'000;
        stored.aspectRatio = 4.0 / 3;
        // The record must be in place before change3DVideo is called, as that call starts from it:
        // its 4:3 aspect is what the last two rows expect to see again.
        task->itemData()->ensureEffectData().setData(EffectKey::AvsInfo, QVariant::fromValue(stored),
                                                     EffectCategory::Effect);

        // The task is handed over directly, without being selected or shown first; the call has to
        // open the cell by itself.
        list.manager->change3DVideo(task);
        QCOMPARE(list.count("openCell"), 1);
        const PreviewCellInfo &shown = list.player.currentCell();
        QCOMPARE(shown.fileName, showsScript ? script : m_clip);
        // A script cell carries an empty scheme, while the source keeps "file". Changing the file
        // name alone would leave the wrong scheme behind.
        QCOMPARE(shown.scheme, showsScript ? QString() : QStringLiteral("file"));
        QVERIFY2(std::abs(shown.aspectRatio - aspect) < 1e-9, qPrintable(QString::number(shown.aspectRatio)));
        // The audio logo follows the side that is shown: the output's kind for the script, the
        // source's kind for the clip.
        QCOMPARE(list.player.showsAudioLogo(), showsScript ? task->outputIsAudio() : task->sourceIsAudio());
    }

    void renamingRetitlesOnlyTheSecondPlayerOfTheShownTask()
    {
        PreviewList list;
        QVERIFY(list.importFiles({m_clip, m_other}));
        QVERIFY(list.show(list.top(0)));
        const QString title = list.player.title();
        // A marker title, so that a call for the other task can be seen to have left the second
        // player alone.
        list.second.setTitle(QStringLiteral("before"));

        list.manager->changeName(list.top(1));
        QCOMPARE(list.second.title(), QStringLiteral("before"));
        list.top(0)->itemData()->setName(QStringLiteral("renamed"));
        list.manager->changeName(list.top(0));
        // Compared with the full display name, not with "renamed", because that is the form in
        // which the title is shown.
        QCOMPARE(list.second.title(), list.top(0)->fullDisplayName());
        // The first player's title was noted before the renaming and must not follow it.
        QCOMPARE(list.player.title(), title);

        list.secondPlace = nullptr;
        list.manager->changeName(list.top(0)); // no second player: nothing to retitle
        QCOMPARE(list.player.title(), title);
    }
};

OXM_TEST_MAIN(TestPreviewEdits)
#include "tst_previewedits.moc"
