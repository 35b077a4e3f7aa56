// What the player gets for one task, by kind, with media made at test time and imported as a user imports them.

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

#include <QFont>

namespace {

// An import list with the preview manager bound to a recording player.
struct PreviewList : ImportList
{
    PreviewList() : manager(&view, &tree.model, nullptr, false)
    {
        OxmPlayerMgr::InitPlayerSetting();
        manager.setPersistentPlayer(&player, nullptr);
    }

    OxmTaskItem *importOne(const std::function<void(LoadController &)> &start)
    {
        return import(start) && rows() == 1 ? top(0) : nullptr;
    }

    RecordingPlayer player;
    OxmPlayerMgr manager;
};

} // namespace

class TestPreviewTask : public QObject
{
    Q_OBJECT

    QString m_folder;

private slots:
    void initTestCase() { m_folder = Test::makeFolder(); }

    void aPictureOpensUpright()
    {
        PreviewList list;
        const QString photo = Test::makePhoto(m_folder + QStringLiteral("/turned.jpg"), {64, 48}, 6);
        // A photo comes as joined pictures of one; its part is the picture.
        OxmTaskItem *joined = list.importOne([&](LoadController &c) { c.addFiles({photo}); });
        QVERIFY(joined && joined->childCount() == 1);
        OxmTaskItem *task = joined->child(0);
        QCOMPARE(task->itemType(), ItemDefines::Picture);
        // The player gets the orientation the task stores, whichever it is.
        task->itemData()->setPropValue(Prop::Orientation, 6);
        list.manager.addUrl(&list.player, task, true, false);
        QCOMPARE(list.player.calls, QStringList{QStringLiteral("openSource")});
        QCOMPARE(list.player.currentCell().scheme, QStringLiteral("picture"));
        QCOMPARE(list.player.currentCell().extraData.toInt(), 6);
        QVERIFY(!task->itemData()->effectData()
                || !task->itemData()->effectData()->data(EffectKey::AvsInfo, EffectCategory::Effect).isValid());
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
        task->itemData()->setEffectData(static_cast<OxEffectModel *>(nullptr));
        list.manager.addUrl(&list.player, task, true, false);
        const PreviewCellInfo &cell = list.player.currentCell();
        QCOMPARE(cell.fileName, OxmConvertTaskUtils::decodeUrl(task->url()));
        QCOMPARE(cell.scheme, QStringLiteral("file"));
        QCOMPARE(cell.endTime - cell.startTime, task->duration());
        QVERIFY(task->itemData()->effectData());
        QCOMPARE(list.player.model(), task->itemData()->effectData());
        const QVariant stored = task->itemData()->effectData()->data(EffectKey::AvsInfo, EffectCategory::Effect);
        QCOMPARE(qvariant_cast<PreviewCellInfo>(stored), cell);
    }

    void aDvdChapterOfAnImage()
    {
        PreviewList list;
        const QString image = Test::makeDvdImage(m_folder + QStringLiteral("/disc.iso"),
                                                 Test::makeDvdFolder(m_folder + QStringLiteral("/dvd")));
        QVERIFY(list.import([&](LoadController &c) { c.addDVDISO({image}); }));
        const OxmTaskItem *title = list.tree.model.rootItem()->findDescendant(
            [](const OxmTaskItem *item) { return item->itemType() == ItemDefines::Title; });
        QVERIFY(title);
        list.manager.addUrl(&list.player, const_cast<OxmTaskItem *>(title), true, false);
        const PreviewCellInfo &cell = list.player.currentCell();
        QVERIFY2(cell.fileName.startsWith(QStringLiteral("DVDISO://")), qPrintable(cell.fileName));
        QVERIFY(!cell.fileName.contains(QStringLiteral("?pgc=")));
        QVERIFY2(list.player.dvdParams().startsWith(QStringLiteral("dvd info,enable,1,,pgc,")),
                 qPrintable(list.player.dvdParams()));
        QVERIFY(list.player.calls.contains(QStringLiteral("clearSubtitleInfo")));
        QCOMPARE(cell.audioStreamId, -1);
        QCOMPARE(cell.subtitleStreamId, -1);
    }

    void anEditedTaskInOutputPreviewPlaysItsScript()
    {
        PreviewList list;
        Test::ClipRecipe recipe;
        recipe.seconds = 2.0;
        recipe.size = {160, 120};
        const QString clip = Test::makeClip(m_folder + QStringLiteral("/edited.mp4"), recipe);
        OxmTaskItem *task = list.importOne([&](LoadController &c) { c.addFiles({clip}); });
        QVERIFY(task);
        OxEffectModel *model = task->itemData()->effectData();
        QVERIFY(model);
        model->replaceItemDataProperty(EffectCategory::Color,
                                       {{EffectKey::BcsBrightness, 40}, {QStringLiteral("_checkstate"), true}});
        model->setEditByUser(true);
        QVERIFY(list.manager.outPreviewNeedAVSSript(task));
        list.player.switchPreviewType(true);

        // Not indexed yet: the record says so, and the source is queued for the player.
        OxmASFfmSIndexListener::instance()->remove(&list.player);
        const bool indexed = OxmASFfmSIndexListener::instance()->index()->unhandledFiles({clip}).isEmpty();
        list.manager.addUrl(&list.player, task, true, false);
        const PreviewCellInfo &cell = list.player.currentCell();
        QVERIFY(cell.fileName.endsWith(QStringLiteral(".avs")));
        QVERIFY(QFileInfo::exists(cell.fileName));
        QCOMPARE(cell.scheme, indexed ? QString() : QStringLiteral("avs"));
        QCOMPARE(cell.endTime, -1);
    }
};

OXM_TEST_MAIN(TestPreviewTask)
#include "tst_previewtask.moc"
