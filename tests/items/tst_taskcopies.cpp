/*
 * Checks how a task's data and effects pass from one item to another. Four routes are covered:
 * copyEffectDataTo() appends embedded tracks to another task, assign() and assignEx() copy one
 * item or a whole subtree, on_applyEffect() takes in an edited effect model, and the model's
 * processProfileAndEffectDataTransfer() folds an output profile back into its task. The tests
 * share titleEffects(), a fixed set of audio and subtitle entries, and compare what arrives with
 * what should stay behind. Items are created on the stack when no tree is needed and through
 * WatchedModel when indexes or parents matter.
 */
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"

#include "logpoints.h"
#include "support/sandbox.h"
#include "taskmodelfixture.h"

#include <QSignalSpy>

namespace {

using Values = OxEffectModel::Values;

// The duration of 999 is there to be told apart from the receiving task's own. The track id is the
// length of the name, 2 for "en" and 9 for "music.mp3".
Values audioTrack(const QString &name, bool checked, bool isFile = false)
{
    return {{EffectKey::AudioIsFile, isFile},
            {EffectKey::CheckState, checked},
            {EffectKey::AudioDisplayName, name},
            {EffectKey::AudioUrl, QStringLiteral("/src/") + name},
            {EffectKey::Channels, 2},
            {EffectKey::SampleRate, 48000},
            {EffectKey::BitRate, 192000},
            {EffectKey::CodecName, QStringLiteral("ac3")},
            {EffectKey::Duration, 999},
            {EffectKey::TrackId, name.size()}};
}

// As with the audio entries, the index is the length of the name.
Values subtitle(const QString &name, bool checked, bool fromFile = false)
{
    return {{EffectKey::SubFromFile, fromFile},
            {EffectKey::CheckState, checked},
            {EffectKey::SubDisplayName, name},
            {EffectKey::SubUrl, QStringLiteral("/src/") + name},
            {EffectKey::SubIndex, name.size()}};
}

// A title's effects: three embedded tracks (the second chosen), an added audio file and two embedded subtitles.
OxEffectModel *titleEffects()
{
    // Handed out as a bare pointer, so each caller has to settle who owns it: it goes either to
    // setEffectData() or into a unique_ptr.
    auto *model = new OxEffectModel;
    model->addDataItem(EffectCategory::Audio, audioTrack(QStringLiteral("en"), false));
    model->addDataItem(EffectCategory::Audio, audioTrack(QStringLiteral("fr"), true));
    model->addDataItem(EffectCategory::Audio, audioTrack(QStringLiteral("de"), false));
    model->addDataItem(EffectCategory::Audio, audioTrack(QStringLiteral("music.mp3"), false, true));
    model->addDataItem(EffectCategory::Subtitle, subtitle(QStringLiteral("en"), true));
    model->addDataItem(EffectCategory::Subtitle, subtitle(QStringLiteral("nl"), false));
    return model;
}

// Reads one field of each entry in a category as text, so a check state reads "true" or "false". A
// null model gives an empty list, and the comparison then fails without a crash.
QStringList entryNames(const OxEffectModel *model, const QString &category, const QString &key)
{
    QStringList names;
    for (int i = 0; model && i < model->childCount(category); ++i)
        names.append(model->data(key, category, i).toString());
    return names;
}

} // namespace

class TestTaskCopies : public QObject
{
    Q_OBJECT

private slots:
    void handsEmbeddedTracksToAnotherTask();
    void copiesATaskWithoutItsPlace();
    void copiesAWholeSubtree();
    void takesInAnEditedEffectModel();
    void givesATaskBackItsSingleOutput();
    void startsAfreshWithoutOutputs();
};

void TestTaskCopies::handsEmbeddedTracksToAnotherTask()
{
    OxmTaskItem title(QString(), nullptr, nullptr);
    OxmTaskItem chapter(QString(), nullptr, nullptr);
    title.itemData()->setEffectData(titleEffects());
    // The copied audio entries must take on this duration in place of their own 999.
    chapter.itemData()->setPropValue(Prop::Duration, 61'000);
    // Cleared after the setup, so that the check below speaks of the copying alone.
    chapter.itemData()->setDataDirty(false);

    title.copyEffectDataTo(&chapter);
    const OxEffectModel *copied = chapter.itemData()->effectData();
    QVERIFY(copied);
    QVERIFY(!chapter.itemData()->isDataDirty());
    // The added file music.mp3 stays behind, since it is not a track of the source; the embedded
    // three keep their order.
    QCOMPARE(entryNames(copied, EffectCategory::Audio, EffectKey::AudioDisplayName),
             (QStringList{QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("de")}));
    // The choice of "fr" is carried over for audio.
    QCOMPARE(entryNames(copied, EffectCategory::Audio, EffectKey::CheckState),
             (QStringList{QStringLiteral("false"), QStringLiteral("true"), QStringLiteral("false")}));
    QCOMPARE(entryNames(copied, EffectCategory::Audio, EffectKey::Duration), QStringList(3, QStringLiteral("61000")));
    QCOMPARE(copied->data(EffectKey::AudioUrl, EffectCategory::Audio, 1), QVariant(QStringLiteral("/src/fr")));
    QCOMPARE(copied->data(EffectKey::TrackId, EffectCategory::Audio, 2), QVariant(2));
    QCOMPARE(entryNames(copied, EffectCategory::Subtitle, EffectKey::SubDisplayName),
             (QStringList{QStringLiteral("en"), QStringLiteral("nl")}));
    // Subtitles arrive unchecked, although "en" was checked in the source.
    QCOMPARE(entryNames(copied, EffectCategory::Subtitle, EffectKey::CheckState),
             QStringList(2, QStringLiteral("false")));

    // Entries are appended, never compared.
    title.copyEffectDataTo(&chapter);
    // The pointer from the first copy is used again: the second call adds to the same model,
    // making 3 + 3 audio and 2 + 2 subtitle entries.
    QCOMPARE(copied->childCount(EffectCategory::Audio), 6);
    QCOMPARE(copied->childCount(EffectCategory::Subtitle), 4);

    // Without effects of its own a task hands over nothing.
    OxmTaskItem bare(QString(), nullptr, nullptr);
    OxmTaskItem target(QString(), nullptr, nullptr);
    bare.copyEffectDataTo(&target);
    // Nor does the target get an empty effect model.
    QCOMPARE(target.itemData()->effectData(), nullptr);
    // Nothing is compared afterwards; the call only has to return.
    title.copyEffectDataTo(nullptr);
}

void TestTaskCopies::copiesATaskWithoutItsPlace()
{
    WatchedModel watched;
    OxmTaskItem *source = watched.add(ItemDefines::Segment, QStringLiteral("s"));
    source->setUrl(QStringLiteral("/media/a.mp4"));
    source->setTargetUrl(QStringLiteral("/out"));
    source->setCheckState(Qt::Unchecked);
    source->setTypeMark(OxmTaskItem::ClipsMerged);
    source->setClipType(ItemDefines::Audio);
    source->setPrintArgsOnly(true);
    source->itemData()->setPropValue(Prop::AvsScriptFile, QStringLiteral("/tmp/s.avs"));

    OxmTaskItem copy(QString(), nullptr, nullptr);
    copy.assign(source);
    // The copy knows the source's model but has no place in it: parent, item type and clip type
    // are checked below to be unset.
    QCOMPARE(copy.model(), &watched.model);
    QCOMPARE(copy.url(), QStringLiteral("/media/a.mp4"));
    QCOMPARE(copy.targetUrl(), QStringLiteral("/out"));
    QCOMPARE(copy.checkState(), int(Qt::Unchecked));
    QCOMPARE(copy.typeMark(), OxmTaskItem::ItemTypeMarks(OxmTaskItem::ClipsMerged));
    QVERIFY(copy.printArgsOnly());
    QCOMPARE(copy.itemData()->name(), QStringLiteral("s"));
    // The source is a Segment with clip type Audio; neither is taken over.
    QCOMPARE(copy.itemType(), ItemDefines::UnknownFile);
    QCOMPARE(copy.itemCipType(), ItemDefines::UnknownFile);
    QCOMPARE(copy.parent(), nullptr);
    const QVariant script = copy.itemData()->propValue(Prop::AvsScriptFile);
    // The script file belongs to the source, so the copy gets an empty text. It must be empty but
    // not null, which are two different states of a QString.
    QVERIFY(script.toString().isEmpty() && !script.toString().isNull());
    QCOMPARE(source->itemData()->propValue(Prop::AvsScriptFile), QVariant(QStringLiteral("/tmp/s.avs")));

    const LogPoints log(QStringLiteral("taskcopies.cpp"));
    // Copying from itself or from null must leave the item as it was; the three calls make two log
    // entries in all.
    copy.assign(&copy);
    copy.assign(nullptr);
    copy.assignEx(nullptr);
    QCOMPARE(log.count(), 2);
    QCOMPARE(copy.url(), QStringLiteral("/media/a.mp4"));
}

void TestTaskCopies::copiesAWholeSubtree()
{
    WatchedModel watched;
    OxmTaskItem *joined = watched.add(ItemDefines::JointVideo, QStringLiteral("joined"));
    for (const auto &[name, from] : {std::pair{"p1", ItemDefines::Video}, std::pair{"p2", ItemDefines::Chapter},
                                     std::pair{"p3", ItemDefines::Title}}) {
        OxmTaskItem *part = watched.add(ItemDefines::VideoComponent, QLatin1String(name), joined);
        // Each part remembers another kind, so that a mix-up of rows would be noticed.
        part->setDVDType(from);
    }
    // A grandchild under the third part shows that the copy goes deeper than one level.
    watched.add(ItemDefines::OutputProfile, QStringLiteral("out"), joined->child(2))
        ->setProfileType(ItemDefines::Video);

    // A tree copy serves items outside the tree, such as a joined item under edit.
    OxmTaskItem copy(QString(), nullptr, nullptr);
    copy.assignEx(joined);
    QCOMPARE(copy.itemData()->name(), QStringLiteral("joined"));
    QCOMPARE(watched.names(&copy), (QStringList{QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3")}));
    for (int row = 0; row < 3; ++row) {
        // Unlike the item copied by assign() above, the children here do keep their type.
        QCOMPARE(copy.child(row)->itemType(), ItemDefines::VideoComponent);
        QCOMPARE(copy.child(row)->itemDVDType(), joined->child(row)->itemDVDType());
        QCOMPARE(copy.child(row)->parent(), &copy);
        // The copied children hang under the copy alone; the model does not count them as its own.
        QVERIFY(!watched.model.contains(copy.child(row)));
    }
    QCOMPARE(copy.child(2)->child(0)->itemProfileType(), ItemDefines::Video);
    QCOMPARE(copy.child(2)->child(0)->itemData()->name(), QStringLiteral("out"));
}

void TestTaskCopies::takesInAnEditedEffectModel()
{
    OxmTaskItem item(QString(), nullptr, nullptr);
    QSignalSpy changed(&item, &OxmTaskItem::effectChanged);
    // A null model is ignored: no signal is sent and no effect model is created.
    item.on_applyEffect(nullptr);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(item.itemData()->effectData(), nullptr);

    std::unique_ptr<OxEffectModel> edited(titleEffects());
    item.on_applyEffect(edited.get());
    QCOMPARE(changed.count(), 1);
    OxEffectModel *own = item.itemData()->effectData();
    // The item keeps a model of its own, so the editor's one can be changed or deleted later.
    QVERIFY(own && own != edited.get());
    // All four audio entries arrive, the added file included, unlike with copyEffectDataTo().
    QCOMPARE(own->childCount(EffectCategory::Audio), 4);

    edited->addDataItem(EffectCategory::Subtitle, subtitle(QStringLiteral("it"), false));
    item.on_applyEffect(edited.get());
    // The second time the existing model is refilled, not exchanged, so pointers to it stay valid.
    QCOMPARE(item.itemData()->effectData(), own);
    // The old entries are replaced: 3 subtitles, where appending would give 2 + 3 = 5.
    QCOMPARE(own->childCount(EffectCategory::Subtitle), 3);
    QCOMPARE(changed.count(), 2);
}

void TestTaskCopies::givesATaskBackItsSingleOutput()
{
    WatchedModel watched;
    OxmTaskItem *video = watched.add(ItemDefines::Video, QStringLiteral("v"));
    // Two marks are set because only HasOutputProfiles may be taken away.
    video->setTypeMark(OxmTaskItem::HasOutputProfiles | OxmTaskItem::ClipsMerged);
    OxmTaskItem *output = watched.add(ItemDefines::OutputProfile, QStringLiteral("o"), video);
    output->itemData()->setEffectData(titleEffects());
    output->setCheckState(Qt::Unchecked);
    output->setStatus(int(Oxm::Paused), Oxm::StatusStatusRole);
    output->setStatus(int(Oxm::Done), Oxm::StatusResultRole);

    watched.model.processProfileAndEffectDataTransfer(watched.model.indexOf(video), watched.model.indexOf(output));
    QCOMPARE(video->typeMark(), OxmTaskItem::ItemTypeMarks(OxmTaskItem::ClipsMerged));
    QCOMPARE(video->checkState(), int(Qt::Unchecked));
    QCOMPARE(video->status(Oxm::StatusStatusRole), QVariant(int(Oxm::Paused)));
    QCOMPARE(video->status(Oxm::StatusResultRole), QVariant(int(Oxm::Done)));
    // The task gets a copy, so the output and the task do not share one effect model.
    QVERIFY(video->itemData()->effectData() != output->itemData()->effectData());
    QCOMPARE(video->itemData()->effectData()->childCount(EffectCategory::Audio), 4);

    // A remembered status wins over the output's.
    output->setProperty("oldstatus", int(Oxm::Idle));
    video->setProperty("oldstatus", int(Oxm::Waiting));
    watched.model.processProfileAndEffectDataTransfer(watched.model.indexOf(video), watched.model.indexOf(output));
    QCOMPARE(video->status(Oxm::StatusStatusRole), QVariant(int(Oxm::Waiting)));

    // Only an output-profile child can hand over; the flag is gone all the same.
    const LogPoints log(QStringLiteral("taskcopies.cpp"));
    OxmTaskItem *other = watched.add(ItemDefines::Video, QStringLiteral("w"));
    // Set again because the transfers above have cleared it.
    video->setTypeMark(OxmTaskItem::HasOutputProfiles);
    watched.model.processProfileAndEffectDataTransfer(watched.model.indexOf(video), watched.model.indexOf(other));
    QCOMPARE(video->typeMark(), OxmTaskItem::ItemTypeMarks());
    // Without a valid task index there is nothing to change. Together with the refused transfer
    // above this makes the two log entries.
    watched.model.processProfileAndEffectDataTransfer(QModelIndex(), watched.model.indexOf(output));
    QCOMPARE(log.count(), 2);
}

void TestTaskCopies::startsAfreshWithoutOutputs()
{
    WatchedModel watched;
    OxmTaskItem *video = watched.add(ItemDefines::Video, QStringLiteral("v"));
    video->setTypeMark(OxmTaskItem::HasOutputProfiles);
    video->setCheckState(Qt::Unchecked);
    video->setStatus(int(Oxm::Working), Oxm::StatusStatusRole);
    video->itemData()->setEffectData(titleEffects());
    video->itemData()->effectData()->setEditByUser(true);
    // Created after the setup, so that the status calls above are not counted.
    QSignalSpy changed(video, &OxmTaskItem::statusChanged);

    // An invalid output index means that no output is left: the task is reset instead of taking
    // over values.
    watched.model.processProfileAndEffectDataTransfer(watched.model.indexOf(video), QModelIndex());
    QCOMPARE(video->checkState(), int(Qt::Checked));
    QCOMPARE(video->status(Oxm::StatusStatusRole), QVariant(int(Oxm::Idle)));
    QCOMPARE(video->status(Oxm::StatusResultRole), QVariant(int(Oxm::InfoRead)));
    // The effect model itself stays; it only no longer counts as edited by the user.
    QVERIFY(!video->itemData()->effectData()->editByUser());
    QVERIFY(!video->typeMark().testFlag(OxmTaskItem::HasOutputProfiles));
    // Both status roles change, yet a single signal goes out.
    QCOMPARE(changed.count(), 1);
}

OXM_TEST_MAIN(TestTaskCopies)
#include "tst_taskcopies.moc"
