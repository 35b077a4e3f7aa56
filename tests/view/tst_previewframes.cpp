// What the host's player shows of the selected task, through the preview manager and the real player: the grabbed
// picture is compared with the source's own frame of the same time, at the clip's start and after a seek, in source
// and in output preview.

#include "controllers/editcontroller.h"
#include "controllers/editrecords.h"
#include "controllers/importlist.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "player/oxmediaplayer.h"
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/previewpictures.h"
#include "view/oxmplayermgr.h"

#include <QDir>
#include <QSignalSpy>

#include <cmath>

namespace {

constexpr int WaitMs = 20'000;
// Mean channel difference below which two pictures show the same frame; neighbouring frames of the moving pattern
// a second apart differ by far more.
constexpr double SameFrame = 14.0;

enum class Kind { File, Clip, Picture, DvdChapter, EditedTask };

// A task list with its edit controller and the preview manager bound to the host's player on the screen.
struct FramesList : ImportList
{
    FramesList() : manager(&view, &tree.model, nullptr, false)
    {
        OxmPlayerMgr::InitPlayerSetting();
        manager.setPersistentPlayer(&player, nullptr);
        player.resize(360, 400);
        player.show();
    }

    // Selects the task's row alone and loads it as the settled selection does; true once its first picture shows.
    bool show(const OxmTaskItem *task, bool output)
    {
        player.switchPreviewType(output);
        view.selectionModel()->select(proxy.mapFromSource(tree.model.indexOf(task)),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QSignalSpy opened(&player, &OxMediaPreviewWidget::opened);
        QSignalSpy shown(&player, &OxMediaPreviewWidget::frameShown);
        manager.slotResetPersistentPlayer();
        if (!opened.wait(WaitMs) || !player.errorText().isEmpty())
            return false;
        return !shown.isEmpty() || shown.wait(WaitMs);
    }

    bool seek(int ms)
    {
        QSignalSpy shown(&player, &OxMediaPreviewWidget::frameShown);
        player.setPos(ms);
        return shown.wait(WaitMs) && std::abs(shown.last().at(0).toInt() - ms) <= 40;
    }

    QImage shot() const { return player.pictureArea()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    EditController edit{&tree.model, &view};
    OxMediaPlayer player;
    OxmPlayerMgr manager;
};

// The part of the shot that the picture fills: the area fitted to the picture's display aspect, centred.
QImage pictureIn(const QImage &shot, double aspect)
{
    QSize size = shot.size();
    if (double(size.width()) / size.height() > aspect)
        size.setWidth(qRound(size.height() * aspect));
    else
        size.setHeight(qRound(size.width() / aspect));
    QRect area(QPoint(0, 0), size);
    area.moveCenter(shot.rect().center());
    return shot.copy(area);
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestPreviewFrames : public QObject
{
    Q_OBJECT

    QString m_folder;
    QString m_pattern; // 4 s of the moving test pattern, 4:3
    QString m_photo;   // blue, stored landscape, turned upright by its orientation
    QString m_disc;    // a DVD image whose first title has chapters at 0, 2 and 4 s, 16:9

    // The task of the kind in a new list; the clip plays the pattern from 1 s to 3 s, the chapter is the second.
    OxmTaskItem *taskOf(Kind kind, FramesList &list) const;

private slots:
    void initTestCase()
    {
        m_folder = Test::makeFolder();
        Test::ClipRecipe recipe;
        recipe.seconds = 4.0;
        m_pattern = Test::makeClip(m_folder + QStringLiteral("/pattern.mp4"), recipe);
        m_photo = Test::makePhoto(m_folder + QStringLiteral("/turned.jpg"), {64, 48}, 6);
        m_disc = Test::makeDvdImage(m_folder + QStringLiteral("/disc.iso"),
                                    Test::makeDvdFolder(m_folder + QStringLiteral("/dvd")));
    }

    void theSelectedTaskShowsItsFrame_data();
    void theSelectedTaskShowsItsFrame();
};

OxmTaskItem *TestPreviewFrames::taskOf(Kind kind, FramesList &list) const
{
    OxmTaskItem *const root = list.tree.model.rootItem();
    switch (kind) {
    case Kind::File:
        return list.import([&](LoadController &c) { c.addFiles({m_pattern}); }) ? list.top(0) : nullptr;
    case Kind::EditedTask: {
        if (!list.import([&](LoadController &c) { c.addFiles({m_pattern}); }))
            return nullptr;
        OxEffectModel *model = list.top(0)->itemData()->effectData();
        model->setData(EffectKey::CropRotationNowX, 180, EffectCategory::Crop);
        model->setEditByUser(true);
        return list.top(0);
    }
    case Kind::Clip: {
        if (!list.import([&](LoadController &c) { c.addFiles({m_pattern}); }))
            return nullptr;
        // One piece cut as the clip editor cuts it: a segment of its own.
        auto records = ClipEdit{{{1'000, 3'000, 0}}, false}.records(*list.top(0));
        const OxmTaskItem *clipRoot = list.edit.createClip(records, list.top(0), false, 1);
        return clipRoot && clipRoot->childCount() == 1 ? clipRoot->child(0) : nullptr;
    }
    case Kind::Picture:
        if (!list.import([&](LoadController &c) { c.addFiles({m_photo}); }))
            return nullptr;
        return root->findDescendant([](const OxmTaskItem *item) { return item->itemType() == ItemDefines::Picture; });
    case Kind::DvdChapter:
        OxPref::setValue(PrefKey::ChapterMode, true, false);
        if (!list.import([&](LoadController &c) { c.addDVDISO({m_disc}); }))
            return nullptr;
        return root->findDescendant([](const OxmTaskItem *item) {
            return item->itemType() == ItemDefines::Chapter && item->parent()->child(1) == item;
        });
    }
    return nullptr;
}

void TestPreviewFrames::theSelectedTaskShowsItsFrame_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("output");
    QTest::addColumn<double>("sourceStart"); // where the clip begins in its source, in seconds
    QTest::addColumn<double>("aspect");      // the picture's display aspect
    QTest::addColumn<bool>("mirrored");
    const struct
    {
        const char *name;
        Kind kind;
        double start;
        double aspect;
    } kinds[] = {
        {"a file", Kind::File, 0.0, 4.0 / 3.0},
        {"a clip", Kind::Clip, 1.0, 4.0 / 3.0},
        {"a picture", Kind::Picture, 0.0, 48.0 / 64.0},
        {"a DVD chapter", Kind::DvdChapter, 2.0, 16.0 / 9.0},
        {"an edited task", Kind::EditedTask, 0.0, 4.0 / 3.0},
    };
    for (const auto &row : kinds) {
        for (const bool output : {false, true}) {
            QTest::addRow("%s, %s", row.name, output ? "output" : "source")
                << row.kind << output << row.start << row.aspect << (output && row.kind == Kind::EditedTask);
        }
    }
}

void TestPreviewFrames::theSelectedTaskShowsItsFrame()
{
    QFETCH(Kind, kind);
    QFETCH(bool, output);
    QFETCH(double, sourceStart);
    QFETCH(double, aspect);
    QFETCH(bool, mirrored);
    FramesList list;
    const OxmTaskItem *task = taskOf(kind, list);
    QVERIFY(task);
    QVERIFY2(list.show(task, output), qPrintable(list.player.errorText()));
    const QString tag = QString::fromLatin1(QTest::currentDataTag());

    const auto expectedAt = [&](double seconds) {
        const QImage frame =
            kind == Kind::DvdChapter ? Test::discTitleFrameAt(m_disc, seconds) : Test::frameAt(m_pattern, seconds);
        return mirrored ? frame.mirrored(true, false) : frame;
    };
    const auto check = [&](const QString &when, double seconds) {
        const QImage seen = pictureIn(list.shot(), aspect);
        Test::keepPreviewShot(list.shot(), tag + QLatin1Char(' ') + when);
        if (kind == Kind::Picture) {
            // Upright, the landscape photo stands as a portrait: blue in the middle, black beside it.
            const QImage shot = list.shot();
            QVERIFY(Test::isNearColour(shot.pixelColor(shot.width() / 2, shot.height() / 2), Qt::blue));
            QVERIFY(Test::isNearColour(shot.pixelColor(4, shot.height() / 2), Qt::black));
            return;
        }
        const double there = Test::pictureDifference(seen, expectedAt(seconds));
        QVERIFY2(there < SameFrame, qPrintable(QStringLiteral("%1: %2").arg(when).arg(there)));
        QVERIFY(Test::pictureDifference(seen, expectedAt(seconds + 1.0)) > there);
    };

    check(QStringLiteral("at the start"), sourceStart);
    QVERIFY(list.seek(1000));
    check(QStringLiteral("after a seek"), sourceStart + 1.0);
}

OXM_TEST_MAIN(TestPreviewFrames)
#include "tst_previewframes.moc"
