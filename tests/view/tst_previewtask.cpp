// What the player gets for one task, by kind, with media made at test time and imported as a user imports them.

#include "controllers/editcontroller.h"
#include "controllers/editrecords.h"
#include "controllers/importlist.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "recordingplayer.h"
#include "scripts/sourceindex.h"
#include "support/mediamaker.h"
#include "view/oxmplayermgr.h"

#include <QFile>
#include <QFont>
#include <QSignalSpy>

namespace {

// An import list with the preview manager bound to a recording player.
struct PreviewList : ImportList
{
    // The manager gets addresses of the view and the tree, which belong to the base class and so
    // exist before it is built.
    PreviewList() : manager(&view, &tree.model, nullptr, false)
    {
        OxmPlayerMgr::InitPlayerSetting();
        manager.setPersistentPlayer(&player, nullptr);
    }

    // Gives null when the import fails or when the list does not hold exactly one top-level row
    // afterwards. It therefore suits only an empty list; a second import has to call import() and
    // pick its row with top().
    OxmTaskItem *importOne(const std::function<void(LoadController &)> &start)
    {
        return import(start) && rows() == 1 ? top(0) : nullptr;
    }
    OxmTaskItem *importFile(const QString &path)
    {
        return importOne([&](LoadController &c) { c.addFiles({path}); });
    }

    // The new joined video of the top-level rows.
    OxmTaskItem *joinRows(int count)
    {
        // join() works on indexes of the proxy, so each row's model index is mapped first. The
        // joined video is expected as a new last row beside its sources: two rows joined make
        // three, and top(2) is the result. Hence count must cover all top-level rows, or null
        // comes back.
        QList<QModelIndex> rowsToJoin;
        for (int row = 0; row < count; ++row)
            rowsToJoin << proxy.mapFromSource(tree.model.indexOf(top(row)));
        edit.join(rowsToJoin);
        return rows() == count + 1 ? top(count) : nullptr;
    }

    // The order of these members matters. They are destroyed in reverse, so the manager goes
    // first, while the player it is bound to and the base's tree and view still exist.
    EditController edit{&tree.model, &view};
    RecordingPlayer player;
    OxmPlayerMgr manager;
};

// Waits until the source index service has an index of each file.
bool waitIndexed(const QStringList &files)
{
    // Polls the index instead of waiting for a signal, so it also succeeds when the files were
    // indexed before the call. After 60 seconds it gives false.
    return QTest::qWaitFor([&] { return OxmASFfmSIndexListener::instance()->index()->unhandledFiles(files).isEmpty(); },
                           60'000);
}

// A file touched after its index was written: the index is stale, as for a file changed since.
void touch(const QString &path)
{
    // A failing QVERIFY returns from this helper only: the test is marked as failed, but its body
    // carries on after the call.
    QFile file(path);
    // setFileTime() needs an open file, and ReadWrite opens it without truncating, so the clip's
    // content stays as it was.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The time lies a minute ahead so that it is later than the index even if that was written
    // within the same second.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
}

// Two seconds are enough for the pieces that the tests cut from these clips, the latest of which
// ends at 1'500. A shorter clip would no longer hold them.
Test::ClipRecipe smallClip()
{
    Test::ClipRecipe recipe;
    recipe.seconds = 2.0;
    recipe.size = {160, 120};
    return recipe;
}

} // namespace

// Each test builds its own PreviewList, but the folder and the index service are shared by all of
// them. Different tests therefore use different file names, so that one does not meet a source or
// an index left by another.
class TestPreviewTask : public QObject
{
    Q_OBJECT

    QString m_folder;

private slots:
    void initTestCase() { m_folder = Test::makeFolder(); }

    void aPictureOpensUpright()
    {
        PreviewList list;
        // EXIF orientation 6 stands for a picture that needs a quarter turn clockwise to be
        // upright.
        const QString photo = Test::makePhoto(m_folder + QStringLiteral("/turned.jpg"), {64, 48}, 6);
        // A photo comes as joined pictures of one; its part is the picture.
        OxmTaskItem *joined = list.importOne([&](LoadController &c) { c.addFiles({photo}); });
        QVERIFY(joined && joined->childCount() == 1);
        OxmTaskItem *task = joined->child(0);
        QCOMPARE(task->itemType(), ItemDefines::Picture);
        list.manager.addUrl(&list.player, task, true, false);
        QCOMPARE(list.player.calls, QStringList{QStringLiteral("openSource")});
        QCOMPARE(list.player.currentCell().scheme, QStringLiteral("picture"));
        // The task stores the turn; the player gets the photo's own orientation back.
        QCOMPARE(list.player.currentCell().extraData.toInt(), 6);
        // A picture is opened as a source, without a cell record: either the task has no effect
        // model at all, or the model holds nothing under AvsInfo.
        QVERIFY(!task->itemData()->effectData()
                || !task->itemData()->effectData()->data(EffectKey::AvsInfo, EffectCategory::Effect).isValid());
    }

    // The note stands for a sound only: a photo shown after a sound shows itself.
    void aPhotoAfterASoundShowsThePhoto()
    {
        PreviewList list;
        Test::ClipRecipe tone;
        tone.seconds = 1.0;
        // An empty size makes a clip without a picture stream, so the import takes it as a sound.
        tone.size = {};
        const QString song = Test::makeClip(m_folder + QStringLiteral("/before.wav"), tone);
        OxmTaskItem *sound = list.importOne([&](LoadController &c) { c.addFiles({song}); });
        QVERIFY(sound && sound->sourceIsAudio());
        list.manager.addUrl(&list.player, sound, true, false);
        QVERIFY(list.player.showsAudioLogo());
        const QString photo = Test::makePhoto(m_folder + QStringLiteral("/after.jpg"));
        // importOne() would give null here, because the sound already fills the first row.
        QVERIFY(list.import([&](LoadController &c) { c.addFiles({photo}); }) && list.rows() == 2);
        OxmTaskItem *joined = list.top(1);
        QVERIFY(joined && joined->childCount() == 1);
        list.manager.addUrl(&list.player, joined->child(0), true, false);
        QCOMPARE(list.player.currentCell().scheme, QStringLiteral("picture"));
        QVERIFY(!list.player.showsAudioLogo());
        // The row a person selects is the slide show of the one photo, played through its script.
        list.manager.addUrl(&list.player, sound, true, false);
        // The sound is shown again to bring the note back. Without this step the last check would
        // pass merely because the note was already gone.
        QVERIFY(list.player.showsAudioLogo());
        list.manager.addUrl(&list.player, joined, true, false);
        QVERIFY(list.player.currentCell().fileName.endsWith(QStringLiteral(".avs")));
        QVERIFY(!list.player.showsAudioLogo());
    }

    void aFileWithoutModelGetsOne()
    {
        PreviewList list;
        Test::ClipRecipe recipe;
        recipe.seconds = 2.0;
        recipe.size = {160, 120};
        const QString clip = Test::makeClip(m_folder + QStringLiteral("/plain.mp4"), recipe);
        OxmTaskItem *task = list.importOne([&](LoadController &c) { c.addFiles({clip}); });
        QVERIFY(task);
        // Takes away the model that the import made. addUrl then has to create one, attach it to
        // the task and give the same object to the player; the checks below follow that pointer
        // from the task to the player.
        task->itemData()->setEffectData(static_cast<OxEffectModel *>(nullptr));
        list.manager.addUrl(&list.player, task, true, false);
        const PreviewCellInfo &cell = list.player.currentCell();
        QCOMPARE(cell.fileName, OxmConvertTaskUtils::decodeUrl(task->url()));
        QCOMPARE(cell.scheme, QStringLiteral("file"));
        // An uncut file plays as a whole, so the cell's span equals the task's duration.
        QCOMPARE(cell.endTime - cell.startTime, task->duration());
        QVERIFY(task->itemData()->effectData());
        QCOMPARE(list.player.model(), task->itemData()->effectData());
        const QVariant stored = task->itemData()->effectData()->data(EffectKey::AvsInfo, EffectCategory::Effect);
        // The cell that the player shows is also stored in the model under AvsInfo, and the two
        // must be equal.
        QCOMPARE(qvariant_cast<PreviewCellInfo>(stored), cell);
    }

    void aDvdChapterOfAnImage()
    {
        PreviewList list;
        const QString image = Test::makeDvdImage(m_folder + QStringLiteral("/disc.iso"),
                                                 Test::makeDvdFolder(m_folder + QStringLiteral("/dvd")));
        QVERIFY(list.import([&](LoadController &c) { c.addDVDISO({image}); }));
        // The title lies somewhere below the top-level row of the image, so the whole tree is
        // searched for the first item of that type.
        const OxmTaskItem *title = list.tree.model.rootItem()->findDescendant(
            [](const OxmTaskItem *item) { return item->itemType() == ItemDefines::Title; });
        QVERIFY(title);
        list.manager.addUrl(&list.player, const_cast<OxmTaskItem *>(title), true, false);
        const PreviewCellInfo &cell = list.player.currentCell();
        QVERIFY2(cell.fileName.startsWith(QStringLiteral("DVDISO://")), qPrintable(cell.fileName));
        // The chapter leaves the file name and reaches the player through the DVD parameters
        // instead. The double comma in the text below is the empty field that
        // PreviewRules::dvdOptionsText adds on request.
        QVERIFY(!cell.fileName.contains(QStringLiteral("?pgc=")));
        QVERIFY2(list.player.dvdParams().startsWith(QStringLiteral("dvd info,enable,1,,pgc,")),
                 qPrintable(list.player.dvdParams()));
        QVERIFY(list.player.calls.contains(QStringLiteral("clearSubtitleInfo")));
        QCOMPARE(cell.audioStreamId, -1);
        QCOMPARE(cell.subtitleStreamId, -1);
    }

    // The record says "avs" while the source still lacks an index, and the player waits for it; once indexed, the
    // same preview plays the script as it is.
    void anEditedTaskInOutputPreviewPlaysItsScriptIndexedOrNot()
    {
        PreviewList list;
        const QString clip = Test::makeClip(m_folder + QStringLiteral("/edited.mp4"), smallClip());
        OxmTaskItem *task = list.importFile(clip);
        QVERIFY(task);
        OxEffectModel *model = task->itemData()->effectData();
        QVERIFY(model);
        // The changed brightness, its check state and the mark of a user's edit together make the
        // task need a script in output preview, which the check below confirms before the player
        // is involved.
        model->replaceItemDataProperty(EffectCategory::Color,
                                       {{EffectKey::BcsBrightness, 40}, {QStringLiteral("_checkstate"), true}});
        model->setEditByUser(true);
        QVERIFY(list.manager.outPreviewNeedAVSSript(task));
        list.player.switchPreviewType(true);
        // The import asks for the source's index.
        QVERIFY(waitIndexed({clip}));

        OxmASFfmSIndexListener *service = OxmASFfmSIndexListener::instance();
        QSignalSpy done(service, &OxmASFfmSIndexListener::requesterDone);
        list.manager.addUrl(&list.player, task, true, false);
        const PreviewCellInfo &cell = list.player.currentCell();
        QVERIFY(cell.fileName.endsWith(QStringLiteral(".avs")));
        QVERIFY(QFileInfo::exists(cell.fileName));
        // An empty scheme means that the script is opened directly. The end is then open (-1) and
        // the length is given by duration alone, unlike a plain file, whose start and end are set.
        QCOMPARE(cell.scheme, QString());
        QCOMPARE(cell.endTime, -1);
        QCOMPARE(cell.duration, task->duration());

        // The index from the first preview is now older than the file, so the same call must treat
        // the source as not indexed.
        touch(clip);
        list.manager.addUrl(&list.player, task, true, false);
        QCOMPARE(list.player.currentCell().scheme, QStringLiteral("avs"));
        // The player's request comes back once, when its source is indexed again; the import's own may still be
        // on its way when the spy starts.
        const auto doneForPlayer = [&] {
            // requesterDone carries the object that asked. Only signals for the player are
            // counted, because the spy hears those of other requesters too.
            return std::ranges::count_if(done, [&](const QList<QVariant> &signal) {
                return signal.at(0).value<const QObject *>() == &list.player;
            });
        };
        QVERIFY(QTest::qWaitFor([&] { return doneForPlayer() > 0; }, 60'000));
        // Exactly one also shows that the first preview, with its valid index, made no request.
        QCOMPARE(doneForPlayer(), 1);
        list.manager.addUrl(&list.player, task, true, false);
        QCOMPARE(list.player.currentCell().scheme, QString());
    }

    void aClipPlaysItsPieceOfTheSource()
    {
        PreviewList list;
        OxmTaskItem *source = list.importFile(Test::makeClip(m_folder + QStringLiteral("/long.mp4"), smallClip()));
        QVERIFY(source);
        // One piece from 500 to 1'500, not merged, so the root gets a single segment as its child.
        auto records = ClipEdit{{{500, 1'500, 0}}, false}.records(*source);
        const OxmTaskItem *root = list.edit.createClip(records, source, false, 1);
        QVERIFY(root && root->childCount() == 1);
        OxmTaskItem *segment = root->child(0);
        list.manager.addUrl(&list.player, segment, true, false);
        const PreviewCellInfo &cell = list.player.currentCell();
        // The segment is played from the source file itself, with the piece given as start and
        // end; no script and no cut file comes in between.
        QCOMPARE(cell.fileName, OxmConvertTaskUtils::decodeUrl(source->url()));
        QCOMPARE(cell.scheme, QStringLiteral("file"));
        QCOMPARE(cell.startTime, 500);
        QCOMPARE(cell.endTime, 1'500);
    }

    // The effect model counts its tracks from 1, the player from 0; an added audio file plays by default (-1),
    // and no chosen track at all is silence (-2).
    void theChosenAudioTrackReachesThePlayer_data()
    {
        QTest::addColumn<QList<bool>>("embeddedChecked");
        QTest::addColumn<bool>("addedFile");
        QTest::addColumn<int>("audioId");
        QTest::newRow("the first track") << QList<bool>{true, false} << false << 0;
        QTest::newRow("the second track") << QList<bool>{false, true} << false << 1;
        QTest::newRow("an added file") << QList<bool>{false, false} << true << -1;
        // With each entry unchecked the player must be silent, which is a different answer from
        // the -1 of an added file.
        QTest::newRow("none") << QList<bool>{false, false} << false << -2;
    }
    void theChosenAudioTrackReachesThePlayer()
    {
        QFETCH(QList<bool>, embeddedChecked);
        QFETCH(bool, addedFile);
        QFETCH(int, audioId);
        PreviewList list;
        Test::ClipRecipe recipe = smallClip();
        recipe.audio = {{440, "eng"}, {880, "fre"}};
        // The row's name becomes part of the file name, for example "the-first-track.mkv", so each
        // row gets a source of its own.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        OxmTaskItem *task = list.importFile(Test::makeClip(m_folder + QStringLiteral("/%1.mkv").arg(tag), recipe));
        QVERIFY(task);
        OxEffectModel *model = task->itemData()->effectData();
        QCOMPARE(model->childCount(EffectCategory::Audio), 2);
        // Both tracks are set explicitly, so the result does not depend on which one the import
        // checked.
        for (int track = 0; track < 2; ++track)
            model->getDataItem(EffectCategory::Audio, track)
                ->setCheckState(embeddedChecked[track] ? Qt::Checked : Qt::Unchecked);
        // The added file is the third audio entry. Counted like an embedded track it would give 3
        // - 1 = 2, a stream that the clip does not have. The test makes no song.mp3, so the id has
        // to follow from the entry alone.
        if (addedFile)
            model->addDataItem(EffectCategory::Audio, {{EffectKey::AudioIsFile, true},
                                                       {EffectKey::AudioUrl, m_folder + QStringLiteral("/song.mp3")},
                                                       {EffectKey::CheckState, true}});
        list.manager.addUrl(&list.player, task, true, false);
        QCOMPARE(list.player.currentCell().audioStreamId, audioId);
    }

    void theChosenSubtitleBringsItsStyle()
    {
        PreviewList list;
        Test::ClipRecipe recipe = smallClip();
        recipe.size = {320, 240};
        recipe.subtitles = {QStringLiteral("eng"), QStringLiteral("ger")};
        OxmTaskItem *task = list.importFile(Test::makeClip(m_folder + QStringLiteral("/subtitled.mkv"), recipe));
        QVERIFY(task);
        OxEffectModel *model = task->itemData()->effectData();
        QVERIFY(model->childCount(EffectCategory::Subtitle) >= 2);
        // The last subtitle is chosen, not the first, so a result that merely falls back to the
        // first entry fails. The loop below leaves it as the only one checked.
        const int chosen = model->childCount(EffectCategory::Subtitle) - 1;
        OxEffectItemData *entry = model->getDataItem(EffectCategory::Subtitle, chosen);
        for (int row = 0; row <= chosen; ++row)
            model->getDataItem(EffectCategory::Subtitle, row)
                ->setCheckState(row == chosen ? Qt::Checked : Qt::Unchecked);
        using namespace EffectKey;
        entry->setData(SubFontName, QFont(QStringLiteral("DejaVu Sans")));
        entry->setData(SubFontColor, QColor(1, 2, 3));
        entry->setData(SubFrameColor, QColor(255, 0, 128));
        entry->setData(SubFontSize, 20);
        entry->setData(SubFrameSize, 2);
        // This stored position must not reach the player: the user did not set it, so it is worked
        // out anew as 240 * 0.8 = 192. The font size has a factor too, which would give 120, but
        // it is marked as edited by the user and stays 20.
        entry->setData(SubVPosition, 10);
        // The position follows the picture's height; the size the user set stays.
        entry->setData(SubVPosFactor, 0.8);
        entry->setData(SubPosEditedByUser, false);
        entry->setData(SubFontSizeFactor, 0.5);
        entry->setData(SubFontSizeEditedByUser, true);
        entry->setData(SubTransparency, 30);
        entry->setData(SubLineMargin, 4);
        entry->setData(SubFontStyle, QStringLiteral("Bold Italic"));
        entry->setData(SubUseCustomStyle, 1);
        // The stream number comes from the entry, not from its row in the model, and the cell and
        // the style must both carry it.
        const int stream = entry->data(SubIndex).toInt();
        QVERIFY(stream > 0);

        list.manager.addUrl(&list.player, task, true, false);
        QCOMPARE(list.player.currentCell().subtitleStreamId, stream);
        QVERIFY(list.player.subtitleInfo());
        const PreviewCellSubtitleInfo &style = *list.player.subtitleInfo();
        QCOMPARE(style.streamId, stream);
        QCOMPARE(style.fontName, QStringLiteral("DejaVu Sans"));
        // Colours arrive packed with red in the lowest byte: the font colour is 197121, and the
        // frame colour, with no green, is 255 + 8388608 = 8388863.
        QCOMPARE(style.fontColor, 1 + 2 * 256 + 3 * 65536);
        QCOMPARE(style.frameColor, 255 + 128 * 65536);
        QCOMPARE(style.vPosition, 192);
        QCOMPARE(style.fontSize, 20);
        QCOMPARE(style.frameSize, 2);
        QCOMPARE(style.transparency, 30);
        QCOMPARE(style.lineMargin, 4);
        // 3 is italic (1) plus bold (2).
        QCOMPARE(style.fontStyle, 3);
        QCOMPARE(style.useCustomStyle, 1);
        // Shown from its source in the host's player.
        QCOMPARE(style.sourcePreview, 1);
    }

    // In output preview a joined video plays one script of its parts.
    void aJoinedVideoInOutputPreviewPlaysTheScriptOfItsParts()
    {
        PreviewList list;
        const QStringList parts{Test::makeClip(m_folder + QStringLiteral("/part1.mp4"), smallClip()),
                                Test::makeClip(m_folder + QStringLiteral("/part2.mp4"), smallClip())};
        QVERIFY(list.import([&](LoadController &c) { c.addFiles(parts); }));
        OxmTaskItem *root = list.joinRows(2);
        QVERIFY(root && root->itemType() == ItemDefines::JointVideo);
        // The preview type has to be switched before addUrl: with the same kind of task, source
        // preview hands over to the host and opens nothing.
        list.player.switchPreviewType(true);
        QSignalSpy handedOver(&list.manager, &OxmPlayerMgr::handover);
        QSignalSpy opened(&list.player, &OxMediaPreviewWidget::opened);
        list.manager.addUrl(&list.player, root, true, false);
        QCOMPARE(list.player.calls, QStringList{QStringLiteral("openCell")});
        const PreviewCellInfo &cell = list.player.currentCell();
        QVERIFY(cell.fileName.endsWith(QStringLiteral(".avs")));
        QCOMPARE(cell.duration, root->duration());
        QCOMPARE(handedOver.size(), 0);
        // wait() sees only what is emitted from here on, so this relies on the player opening the
        // script from the event loop and not within addUrl.
        QVERIFY(opened.wait(20'000));
        QCOMPARE(list.player.errorText(), QString());
    }

    // Shown from their sources, a joined video and merged clips are handed over to the host, with the picture of
    // their first part: the first that is no profile folder.
    void joinedAndMergedTasksInSourcePreviewAreHandedOver_data()
    {
        QTest::addColumn<bool>("merged");
        QTest::newRow("a joined video") << false;
        QTest::newRow("merged clips") << true;
    }
    void joinedAndMergedTasksInSourcePreviewAreHandedOver()
    {
        QFETCH(bool, merged);
        PreviewList list;
        const QStringList parts{Test::makeClip(m_folder + QStringLiteral("/a.mp4"), smallClip()),
                                Test::makeClip(m_folder + QStringLiteral("/b.mp4"), smallClip())};
        QVERIFY(list.import([&](LoadController &c) { c.addFiles(parts); }));
        OxmTaskItem *root = nullptr;
        if (merged) {
            // The merged clips are two pieces of the first file alone; the second file matters
            // only for the joined video.
            auto records = ClipEdit{{{0, 500, 0}, {1'000, 1'500, 0}}, true}.records(*list.top(0));
            root = list.edit.createClip(records, list.top(0), true, 1);
        } else {
            root = list.joinRows(2);
        }
        QVERIFY(root);
        // Outputs of their own put a profile folder first.
        list.tree.model.addProfile(list.tree.model.indexOf(root));
        QCOMPARE(root->child(0)->itemType(), ItemDefines::ProfileFolder);
        // The folder in row 0 becomes "picture 0" and the first real part "picture 1", so the name
        // found on the player tells which row was used.
        for (int row = 0; row < root->childCount(); ++row)
            root->child(row)->itemData()->setPropValue(Prop::FirstFrameImage, QStringLiteral("picture %1").arg(row));

        QSignalSpy handedOver(&list.manager, &OxmPlayerMgr::handover);
        // addUrl is the general entry and has to recognise both kinds of root by itself, with the
        // same outcome: one hand-over that carries the root, and no call that opens something in
        // the player.
        list.manager.addUrl(&list.player, root, true, false);
        QCOMPARE(handedOver.size(), 1);
        QCOMPARE(handedOver[0][0].value<const OxmTaskItem *>(), root);
        QCOMPARE(list.player.calls, QStringList());
        QCOMPARE(list.player.property(OxMediaPreviewWidget::FirstFrameImageProperty).toString(),
                 QStringLiteral("picture 1"));
    }
};

OXM_TEST_MAIN(TestPreviewTask)
#include "tst_previewtask.moc"
