/*
 * Drives the edit controller's slotPropertyValueChanged with single properties and checks what
 * each edit writes and what it sets off. The tests build a list, select tasks, start signal spies
 * and then send one property; the order matters, because a spy counts from its construction on.
 * Results are read from three places: the profile and item data of the tasks, the notices of the
 * controller, and the dataChanged signals of the model. Further tests cover tasks held by a run,
 * extra audio tracks, 3D scripts on disk and effects that depend on the picture size.
 */
#include "editlist.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/propkeys.h"
#include "items/oxtaskcolumn.h"
#include "profiles/oxprofileproperty.h"
#include "profiles/profilekeys.h"

#include <QSignalSpy>

namespace {

// The notices of the edit controller that a property edit may send, counted.
struct Notices
{
    // Counting starts here, so build this after selecting tasks; otherwise notices sent by the
    // selection would be counted with those of the edit.
    explicit Notices(EditController *edit)
        : outParam(edit, &EditController::outParamChanged), cover(edit, &EditController::id3CoverChanged),
          info(edit, &EditController::updateInfoWindow), names(edit, &EditController::nameChanged)
    {}
    QSignalSpy outParam;
    QSignalSpy cover;
    QSignalSpy info;
    QSignalSpy names;
};

// How many cells of the column the model reported changed.
int refreshedCells(const QSignalSpy &changes, int column)
{
    // The first argument of dataChanged is the top left index. A signal counts once, for the
    // column it starts in, so the tests expect one signal per refreshed cell.
    return int(std::count_if(changes.cbegin(), changes.cend(), [column](const QList<QVariant> &change) {
        return change.at(0).toModelIndex().column() == column;
    }));
}

// A 3D task as the 3D editor leaves it: its script converts to 25 frames a second and leaves the output size to
// later rewrites, which copy it beside itself. The output is 640x480, shown one view per frame.
QString give3DScript(OxmTaskItem &task, int outputType)
{
    // A folder is made on each call, so the scripts of two tasks do not overwrite each other.
    const QString folder = Test::makeFolder();
    const QString produced = Test::writeFile(folder + QStringLiteral("/produced.avs"),
                                             "OutputWidth=0\nOutputHeight=0\nvideo2d=ConvertFPS(video2d,25)\n");
    OxmTaskItemData &data = *task.itemData();
    data.setPropValue(Prop::Effect3DFlag, true);
    data.setPropValue(Prop::Effect3DOutputType, outputType);
    data.setPropValue(Prop::Effect3DDestinationModel, 1);
    // The script in use and the produced script start as the same file. After a rewrite the first
    // names another file, while the second still leads to the untouched text.
    data.setPropValue(Prop::Effect3DScript, produced);
    data.setPropValue(Prop::Effect3DProducedScript, produced);
    data.setPropValue(Prop::Effect3DScriptCopy, folder + QStringLiteral("/copy.avs"));
    // The zeros in the script are to be replaced by this size, so a rewrite ends with
    // OutputWidth=640 and OutputHeight=480.
    data.profile().setParam(Param::Size, QStringLiteral("640x480"));
    return produced;
}

// Effects placed on a picture of this size, with a crop of its left half.
OxEffectModel &giveEffects(OxmTaskItem &task, QSize base, bool editedByUser)
{
    // The model belongs to the task's item data. The returned reference lets a test read the
    // effects after the edit, as long as the task is still in the list.
    OxEffectModel &effects = task.itemData()->ensureEffectData();
    // For a base of 320x240 this gives a crop at 0,0 that is 160 wide and 240 high.
    effects.replaceItemDataProperty(EffectCategory::Crop, {{EffectKey::CropLeft, 0},
                                                           {EffectKey::CropTop, 0},
                                                           {EffectKey::CropWidth, base.width() / 2},
                                                           {EffectKey::CropHeight, base.height()}});
    effects.setBaseSize(base);
    effects.setEditByUser(editedByUser);
    return effects;
}

} // namespace

class TestPropertyEdits : public QObject
{
    Q_OBJECT

private slots:
    // Each row sends one name and value to the first "selected" of four tasks. The counts of
    // notices are totals for the edit, while "renamed", "outSize" and "duration" stand for one
    // signal per selected task.
    void followsUpByTheParametersName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("h263");
        QTest::addColumn<int>("outParam");
        QTest::addColumn<int>("cover");
        QTest::addColumn<int>("info");
        QTest::addColumn<bool>("renamed");
        QTest::addColumn<bool>("outSize");
        QTest::addColumn<bool>("duration");
        // name, value, selected, h263; notices: output, cover, info window; renamed; cells: output size, duration
        QTest::newRow("b, three tasks") << "b"
                                        << "900k" << 3 << false << 0 << 0 << 0 << false << true << false;
        QTest::newRow("s, one task") << "s"
                                     << "640x480" << 1 << false << 1 << 0 << 1 << false << true << false;
        // For an h263 task the size sends the output notice twice, against once for the h264 task
        // in the row above.
        QTest::newRow("s, one h263 task") << "s"
                                          << "176x144" << 1 << true << 2 << 0 << 1 << false << true << false;
        QTest::newRow("zoom, one task") << "zoom"
                                        << "1" << 1 << false << 1 << 0 << 0 << false << true << false;
        // A start time refreshes the output size cell together with the duration cell, and with
        // one selected task the information window too.
        QTest::newRow("ss, one task") << "ss"
                                      << "00:00:05" << 1 << false << 0 << 0 << 1 << false << true << true;
        // With two tasks selected the cells are still refreshed, but the information window gets
        // no notice.
        QTest::newRow("t, two tasks") << "t"
                                      << "00:00:05" << 2 << false << 0 << 0 << 0 << false << true << true;
        // The name with a slash refreshes the size cell just as "b" does.
        QTest::newRow("b/, one task") << "b/"
                                      << "1" << 1 << false << 0 << 0 << 0 << false << true << false;
        QTest::newRow("vol, one task") << "vol"
                                       << "300" << 1 << false << 1 << 0 << 0 << false << false << false;
        // The same edit as above, but the output notice is sent for a single selected task and not
        // for two.
        QTest::newRow("vol, two tasks") << "vol"
                                        << "300" << 2 << false << 0 << 0 << 0 << false << false << false;
        QTest::newRow("id3image, one task") << "id3image"
                                            << "a.jpg" << 1 << false << 0 << 1 << 0 << false << false << false;
        QTest::newRow("/vcodec, one h263 task") << "/vcodec"
                                                << "h263" << 1 << true << 1 << 0 << 0 << false << false << false;
        QTest::newRow("vcodec, one task") << "vcodec"
                                          << "mpeg4" << 1 << false << 0 << 0 << 1 << false << false << false;
        QTest::newRow("an, one task") << "an"
                                      << "true" << 1 << false << 0 << 0 << 1 << false << false << false;
        QTest::newRow("another name") << "x264_preset"
                                      << "slow" << 1 << false << 0 << 0 << 0 << false << false << false;
        QTest::newRow("/filename, two tasks") << "/filename"
                                              << "renamed" << 2 << false << 0 << 0 << 0 << true << false << false;
        QTest::newRow("/filename, one task") << "/filename"
                                             << "renamed" << 1 << false << 0 << 0 << 1 << true << false << false;
        // A blank name renames nothing and sends no nameChanged, yet the empty value is still
        // written to the profiles and marks the tasks as customized.
        QTest::newRow("/filename, blank") << "/filename"
                                          << "" << 2 << false << 0 << 0 << 0 << false << false << false;
    }
    void followsUpByTheParametersName()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(int, selected);
        QFETCH(bool, h263);
        QFETCH(int, outParam);
        QFETCH(int, cover);
        QFETCH(int, info);
        QFETCH(bool, renamed);
        QFETCH(bool, outSize);
        QFETCH(bool, duration);
        EditList list;
        QList<OxmTaskItem *> tasks;
        for (const char *taskName : {"a", "b", "c", "d"}) {
            tasks.append(list.add(QString::fromLatin1(taskName)));
            // The codec goes into all four tasks, so the unselected ones differ from the selected
            // ones by nothing but the selection.
            tasks.last()->itemData()->profile().setParam(Param::VideoCodec, h263 ? "h263" : "h264");
        }
        // The tasks are added as a, b, c, d and sorted the other way round. Where the view shows a
        // sorted proxy, task a is the last row shown but the first in the model, so mixing up the
        // two kinds of index would edit the wrong task.
        list.sortBy(ColumnKey::Name, Qt::DescendingOrder);
        list.select(tasks.mid(0, selected));
        Notices notices(list.edit);
        QSignalSpy changes(&list.tree.model, &QAbstractItemModel::dataChanged);
        OxProperty property(name, value);

        list.edit->slotPropertyValueChanged(&property);

        QCOMPARE(notices.outParam.size(), outParam);
        QCOMPARE(notices.cover.size(), cover);
        QCOMPARE(notices.info.size(), info);
        // The index in the notice is one of the view's model, hence shownIndex. The check is
        // guarded because first() must not be called on an empty spy.
        if (info == 1)
            QCOMPARE(notices.info.first().first().toModelIndex(), list.shownIndex(tasks.first()));
        QCOMPARE(notices.names.size(), renamed ? selected : 0);
        QCOMPARE(refreshedCells(changes, list.tree.column(ColumnKey::OutSize)), outSize ? selected : 0);
        QCOMPARE(refreshedCells(changes, list.tree.column(ColumnKey::Duration)), duration ? selected : 0);
        // With three selected, a, b and c must carry the edit and d must not. Both sides of each
        // comparison are plain yes or no, so a change that leaks to an unselected task fails as
        // well.
        for (int index = 0; index < tasks.size(); ++index) {
            const OxmTaskItem *task = tasks.at(index);
            const bool chosen = index < selected;
            QCOMPARE(task->itemData()->profile().param(name) == QVariant(value), chosen);
            QCOMPARE(task->itemData()->propValue(Prop::CustomizedParams).toBool(), chosen);
            // An edit that can change the output size sets this property to -1 on the edited
            // tasks; other edits have to leave it alone.
            QCOMPARE(task->property(Prop::RealOutputSize.data()) == QVariant(-1), chosen && outSize);
            QCOMPARE(EditList::nameOf(task) == u"renamed", chosen && renamed);
        }
    }

    // The selected rows are the view's, whether it shows the model or a sorted proxy of it.
    void writesIntoTheSelectedTasksOnly_data() { addShownRows(); }
    void writesIntoTheSelectedTasksOnly()
    {
        QFETCH(Shown, shown);
        EditList list(shown);
        OxmTaskItem *a = list.add(QStringLiteral("a"));
        OxmTaskItem *b = list.add(QStringLiteral("b"));
        OxmTaskItem *c = list.add(QStringLiteral("c"));
        list.sortBy(ColumnKey::Name, Qt::DescendingOrder);
        // Sorted downwards the rows are c, b, a, so the selection has a gap in the middle. An edit
        // applied to the span from the first to the last selected row would reach b.
        list.select({c, a});
        OxProperty property(Param::AudioBitrate, QStringLiteral("96k"));

        list.edit->slotPropertyValueChanged(&property);

        QCOMPARE(a->itemData()->profile().paramText(Param::AudioBitrate), QStringLiteral("96k"));
        QCOMPARE(c->itemData()->profile().paramText(Param::AudioBitrate), QStringLiteral("96k"));
        QVERIFY(!b->itemData()->profile().hasParam(Param::AudioBitrate));
    }

    // A task that waits, works or is paused converts with the settings it had: an edit would be shown and not used.
    void aTaskThatARunHoldsTakesNoEdit_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("taken");
        QTest::newRow("idle") << int(Oxm::Idle) << true;
        QTest::newRow("waiting") << int(Oxm::Waiting) << false;
        QTest::newRow("working") << int(Oxm::Working) << false;
        QTest::newRow("paused") << int(Oxm::Paused) << false;
    }
    void aTaskThatARunHoldsTakesNoEdit()
    {
        QFETCH(int, status);
        QFETCH(bool, taken);
        // The held task and a free one are selected together. The run must block the edit for the
        // held task without blocking it for the other one.
        EditList list;
        OxmTaskItem *held = list.add(QStringLiteral("held"));
        OxmTaskItem *free = list.add(QStringLiteral("free"));
        // The status is set before the selection, so the edit and the panel notice below both meet
        // a task that is already held.
        held->setStatus(status, Oxm::StatusStatusRole);
        list.select({held, free});
        QSignalSpy changes(&list.tree.model, &QAbstractItemModel::dataChanged);
        OxProperty property(Param::Size, QStringLiteral("640x480"));

        list.edit->slotPropertyValueChanged(&property);

        QCOMPARE(held->itemData()->profile().paramText(Param::Size) == u"640x480", taken);
        QCOMPARE(held->itemData()->propValue(Prop::CustomizedParams).toBool(), taken);
        QCOMPARE(free->itemData()->profile().paramText(Param::Size), QStringLiteral("640x480"));
        // An idle "held" task makes two refreshed cells, one for each task; a held one leaves just
        // the cell of the free task.
        QCOMPARE(refreshedCells(changes, list.tree.column(ColumnKey::OutSize)), taken ? 2 : 1);

        // Alone in the selection, the held task leaves the edit without any follow-up, and the panel that shows it
        // is told to take none; it takes edits again once the run lets the task go.
        QSignalSpy readOnly(&list.profiles(), &ProfileController::panelReadOnlyChanged);
        list.select({held});
        // Selecting alone does not settle the selection for the test. This call makes the view
        // announce it, after which exactly one read-only notice is expected.
        list.view.notfifySelection();
        QCOMPARE(readOnly.count(), 1);
        // takeFirst also empties the spy, so the count after the status change below covers new
        // notices only.
        QCOMPARE(readOnly.takeFirst().at(0).toBool(), !taken);
        Notices notices(list.edit);
        OxProperty rename(Param::FileName, QStringLiteral("renamed"));
        list.edit->slotPropertyValueChanged(&rename);
        QCOMPARE(EditList::nameOf(held) == u"renamed", taken);
        QCOMPARE(notices.names.count(), taken ? 1 : 0);
        // The selection does not change here, so a notice can only come from the status. A task
        // that was editable already sends none, since nothing changes for the panel.
        held->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
        QCOMPARE(readOnly.count(), taken ? 0 : 1);
        if (!taken)
            QCOMPARE(readOnly.first().at(0).toBool(), false);
    }

    // A setting of an extra audio track goes to that track under its key; the information window shows only the
    // profile's own parameters.
    void extraTrackSettingGoesToItsTrack()
    {
        EditList list;
        OxmTaskItem *task = list.add(QStringLiteral("task"));
        // A reference into the task's own profile: the values read from it after the edit are the
        // ones the controller wrote.
        OxmExtAuProfileData &tracks = task->itemData()->profile().m_extAu;
        tracks.addExtAu(QStringLiteral("first.mp3"));
        tracks.addExtAu(QStringLiteral("second.mp3"));
        // The profile has a bitrate under the same key, so an edit that went to the main audio by
        // mistake would turn 128k into 64k.
        task->itemData()->profile().setParam(Param::AudioBitrate, QStringLiteral("128k"));
        list.select({task});
        Notices notices(list.edit);
        // The third argument is the track index, counted from 0, so 1 means second.mp3.
        OxProperty property(Param::AudioBitrate, QStringLiteral("64k"), 1);

        list.edit->slotPropertyValueChanged(&property);

        QCOMPARE(tracks.getExtAuValue(Param::AudioBitrate, 1), QVariant(QStringLiteral("64k")));
        QCOMPARE(tracks.getExtAuValue(Param::AudioBitrate, 0).toString(), QString());
        QCOMPARE(task->itemData()->profile().paramText(Param::AudioBitrate), QStringLiteral("128k"));
        QVERIFY(task->itemData()->propValue(Prop::CustomizedParams).toBool());
        // One task is selected, which would refresh the window for a bitrate of the profile
        // itself; an edit of an extra track must not.
        QCOMPARE(notices.info.size(), 0);
    }

    // Only one selected shutter-3D task converts its script to the new rate; every 3D task gets its script rewritten
    // for the output size.
    void frameRateReachesTheShutter3DScript_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("outputType");
        QTest::addColumn<QByteArray>("rateLine");
        // The value is written to the Effect3DOutputType property by give3DScript, and the
        // controller decides by it whether the script's rate follows.
        const int shutter = 14;
        const int sideBySide = 3;
        QTest::newRow("one shutter-3D task") << 1 << shutter << QByteArray("video2d=ConvertFPS(video2d,29.97)\n");
        // With two tasks the scripts are still rewritten for the output size, but the conversion
        // line keeps its 25.
        QTest::newRow("two shutter-3D tasks") << 2 << shutter << QByteArray("video2d=ConvertFPS(video2d,25)\n");
        QTest::newRow("one task of another 3D kind")
            << 1 << sideBySide << QByteArray("video2d=ConvertFPS(video2d,25)\n");
    }
    void frameRateReachesTheShutter3DScript()
    {
        QFETCH(int, selected);
        QFETCH(int, outputType);
        QFETCH(QByteArray, rateLine);
        EditList list;
        QList<OxmTaskItem *> tasks{list.add(QStringLiteral("a")), list.add(QStringLiteral("b"))};
        QStringList produced;
        // Both tasks get a script even when one is selected, so that the last check can show that
        // the other task's script was left alone.
        for (OxmTaskItem *task : tasks)
            produced.append(give3DScript(*task, outputType));
        list.select(tasks.mid(0, selected));
        QSignalSpy changes(&list.tree.model, &QAbstractItemModel::dataChanged);
        OxProperty property(Param::FrameRate, QStringLiteral("29.97"));

        list.edit->slotPropertyValueChanged(&property);

        // A new frame rate refreshes the output size cell of each selected task, whatever its 3D
        // kind.
        QCOMPARE(refreshedCells(changes, list.tree.column(ColumnKey::OutSize)), selected);
        for (int index = 0; index < selected; ++index) {
            const QString inUse = tasks.at(index)->itemData()->propValue(Prop::Effect3DScript).toString();
            // The rewrite must go to another file. The produced script keeps its zeros and its
            // rate of 25, so a later rewrite can start from it again.
            QVERIFY(inUse != produced.at(index));
            QCOMPARE(Test::readFile(inUse), "OutputWidth=640\nOutputHeight=480\n" + rateLine);
            QCOMPARE(Test::readFile(produced.at(index)),
                     QByteArray("OutputWidth=0\nOutputHeight=0\nvideo2d=ConvertFPS(video2d,25)\n"));
        }
        if (selected == 1)
            QCOMPARE(tasks.at(1)->itemData()->propValue(Prop::Effect3DScript).toString(), produced.at(1));
    }

    // The effects the user placed on a joint follow its new picture size, on the joint and on each output of it;
    // effects nobody edited and tasks that join nothing stay as they were.
    void outputSizeRefitsTheEffectsOfJoinedItems_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("editedByUser");
        QTest::addColumn<QSize>("base");
        QTest::addColumn<int>("cropWidth");
        // The base doubles from 320x240 to 640x480, and the crop is scaled with it from 160 to
        // 320, so it still covers the left half.
        QTest::newRow("joined video") << "joint" << true << QSize(640, 480) << 320;
        // The size of the joint changes just the same, but effects without the user's mark keep
        // both their base and their crop.
        QTest::newRow("joined video, effects not edited") << "joint" << false << QSize(320, 240) << 160;
        QTest::newRow("output of a joined video") << "joint output" << true << QSize(640, 480) << 320;
        // An output follows the new size when the item above its folder is a joint; below a plain
        // video it does not.
        QTest::newRow("output of a plain video") << "video output" << true << QSize(320, 240) << 160;
        QTest::newRow("plain video") << "video" << true << QSize(320, 240) << 160;
    }
    void outputSizeRefitsTheEffectsOfJoinedItems()
    {
        QFETCH(QString, selected);
        QFETCH(bool, editedByUser);
        QFETCH(QSize, base);
        QFETCH(int, cropWidth);
        EditList list;
        OxmTaskItem *joint = list.add(QStringLiteral("joint"), nullptr, ItemDefines::JointVideo);
        OxmTaskItem *video = list.add(QStringLiteral("video"));
        // Found by the name in the "selected" column. The loop below adds "joint output" and
        // "video output", the outputs in the folder of each source.
        QMap<QString, OxmTaskItem *> tasks{{"joint", joint}, {"video", video}};
        for (OxmTaskItem *source : {joint, video}) {
            source->setTypeMark(OxmTaskItem::HasOutputProfiles);
            OxmTaskItem *folder = list.add(QStringLiteral("folder"), source, ItemDefines::ProfileFolder);
            tasks.insert(EditList::nameOf(source) + QStringLiteral(" output"),
                         list.add(QStringLiteral("output"), folder, ItemDefines::OutputProfile));
        }
        // Gives the joint something to join, next to its profile folder.
        list.add(QStringLiteral("part"), joint, ItemDefines::VideoComponent);
        OxmTaskItem *task = tasks.value(selected);
        // The effects are placed on the selected item alone and have to be there before the edit,
        // since the test looks at whether that edit refits them.
        const OxEffectModel &effects = giveEffects(*task, QSize(320, 240), editedByUser);
        list.select({task});
        OxProperty property(Param::Size, QStringLiteral("640x480"));

        list.edit->slotPropertyValueChanged(&property);

        QCOMPARE(effects.baseSize(), base);
        QCOMPARE(effects.data(EffectKey::CropWidth, EffectCategory::Crop).toInt(), cropWidth);
    }

    void valueOfATypeOfOurOwnChangesNothing()
    {
        EditList list;
        OxmTaskItem *task = list.add(QStringLiteral("task"));
        list.select({task});
        Notices notices(list.edit);
        OxProperty other(Param::Zoom, 1);
        // The value is a pointer to another property wrapped in a QVariant, which is no text or
        // number a profile could hold. The name is a normal one, so the value must be what stops
        // the edit.
        OxProperty property(Param::Size, QVariant::fromValue(&other));

        list.edit->slotPropertyValueChanged(&property);

        QVERIFY(!task->itemData()->profile().hasParam(Param::Size));
        // The edit has to be dropped before anything is marked; otherwise the task would count as
        // customized without a changed parameter.
        QVERIFY(!task->itemData()->propValue(Prop::CustomizedParams).toBool());
        QCOMPARE(notices.outParam.size() + notices.info.size(), 0);
    }
};

OXM_TEST_MAIN(TestPropertyEdits)
#include "tst_propertyedits.moc"
