// The panel's choices reach the selected tasks: their chosen track and subtitle, "an", the joined-audio mark, the
// angle and the profile's extra tracks, then the preview.

#include "choicebench.h"
#include "framework/oxfiledialog.h"
#include "handler/handlerkeys.h"
#include "itemdata/propkeys.h"
#include "items/converttaskproductinfo.h"
#include "profiles/oxmprofiledata.h"
#include "profiles/profilekeys.h"
#include "support/sandbox.h"

#include "../items/logpoints.h"

#include <QObject>

namespace {

// Written into a property before the call under test. If it is still there afterwards, the handler
// did not write, which an empty value could not show.
const QString Untouched = QStringLiteral("untouched");

// One combo row: the text shown and the key it is found by. For source tracks both are the same,
// while fixed rows carry a key of their own, and a separator has no text.
InputRowMap row(const QString &text, const QString &key)
{
    return {{InputRow::DisplayName, text}, {InputRow::Url, key}};
}

// The rows the general form offers for tracks "eng" and "fre", and for subtitles "Sub1" and "Sub2".
InputRowList audioRows()
{
    // In this order "eng" is row 3 and "fre" row 4; withoutPanelOrComboNothingChanges() uses row 3
    // by number, so keep the order.
    return {row("None", "None"),
            row({}, "separator"),
            row("Auto", "Auto"),
            row("eng", "eng"),
            row("fre", "fre"),
            row({}, "separator"),
            row("Add Audio File...", "fromfile"),
            row("Customize...", "userdefine")};
}

InputRowList subtitleRows()
{
    // "Sub1" is row 2, also used by number further down. There is no "fromfile" row here; the test
    // that needs one inserts it.
    return {row("None", "None"), row({}, "separator"), row("Sub1", "Sub1"),
            row("Sub2", "Sub2"), row({}, "separator"), row("Customize...", "userdefine")};
}

// The row of the combo holding the key; past the last row for an empty key.
int rowOf(const QComboBox *combo, const QString &key)
{
    // findData() returns the first match, so "separator" means the upper one. Three past the count
    // is a row that does not exist: with 8 rows, row 11.
    return key.isEmpty() ? combo->count() + 3 : combo->findData(key, ComboRole::Key);
}

// An invalid QVariant means that "an" was not set for the task, which the tests keep apart from
// false.
QVariant audioOff(const OxmTaskItem *task)
{
    return task->itemData()->profile().param(Param::NoAudio);
}

} // namespace

// Each test fills the bench's panel with rows, selects tasks and calls the handler with a choice
// name and a row. The outcome is read in four places: the task's properties, its effect model, the
// handler's recorded changes and the trail of the player manager's stream type. The product mode
// and the dialog hook are process-wide, so the order of tests and the cleanup matter.
class TestInputChoices : public QObject
{
    Q_OBJECT

private slots:
    // A static flag, set once before the first test and in force for the tasks of all tests.
    void initTestCase() { OxmTaskItem::m_needCreateIndex = false; }
    // Runs after every test, even one that stopped at a failed check. The hook set in
    // addRowsAskForAFile() refers to that test's local variables and must not outlive them.
    void cleanup() { OxFileDialog::setAnswerHook({}); }
    void subtitlePicks_data();
    void subtitlePicks();
    void audioPicks_data();
    void audioPicks();
    void audioPicksReportTheLastTask();
    void addRowsAskForAFile();
    void anglePicksCountFromOne();
    void checkedTracksRebuildTheExtraTracks();
    void checkedTracksIgnoreTheJoinedAudioMark();
    void withoutPanelOrComboNothingChanges();
    // Last: the ripper mode stays on for the process.
    void dvdRipperCountsSubtitleStreamsFromZero();
};

void TestInputChoices::subtitlePicks_data()
{
    // "key" names the picked row, "subtitle" is the property expected afterwards, and "chosen" the
    // url still selected in the effect model.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("subtitle");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("a source subtitle: its stream as text") << "Sub1" << QVariant("3") << "Sub1";
    // Stream "0" is a real stream: it is stored as text and the subtitle is selected, unlike the
    // -1 of None.
    QTest::newRow("stream 0") << "Sub2" << QVariant("0") << "Sub2";
    // None stores the number -1 and clears the selection in the effect model.
    QTest::newRow("None") << "None" << QVariant(-1) << "";
    QTest::newRow("a row past the end is the url \"\"") << "" << QVariant(-1) << "";
    // Separator and customise are not choices: the property keeps its marker and "Sub1" stays
    // selected.
    QTest::newRow("separator") << "separator" << QVariant(Untouched) << "Sub1";
    QTest::newRow("customise") << "userdefine" << QVariant(Untouched) << "Sub1";
}

void TestInputChoices::subtitlePicks()
{
    QFETCH(QString, key);
    QFETCH(QVariant, subtitle);
    QFETCH(QString, chosen);

    ChoiceBench bench;
    // The combos must hold their rows before rowOf() can look up a key.
    bench.panel->setAudioAndSubtitleData(audioRows(), subtitleRows());
    OxmTaskItem *withTracks = bench.add(ItemDefines::Video);
    OxEffectModel &effects = ChoiceBench::giveTracks(withTracks, {"eng"}, {{"Sub1", "3"}, {"Sub2", "0"}});
    // "Sub1" is selected beforehand, so that None can be seen to clear it and the fixed rows to
    // keep it.
    effects.selectItemByKey(EffectCategory::Subtitle, EffectKey::SubUrl, QStringLiteral("Sub1"));
    // This task has no effect model. The pick must pass over it and leave its marker in place,
    // although it is selected too.
    OxmTaskItem *withoutModel = bench.add(ItemDefines::Video);
    for (OxmTaskItem *task : {withTracks, withoutModel})
        task->itemData()->setPropValue(Prop::Subtitle, Untouched);
    bench.select({withTracks, withoutModel});
    const PropertyTrail trail(bench.handler->playerMgr(), HandlerKey::StreamType);

    bench.handler->dvdInputParamChanged(InputRow::SubtitleChoice, rowOf(bench.subtitleCombo, key));
    QCOMPARE(withTracks->itemData()->propValue(Prop::Subtitle), subtitle);
    QCOMPARE(withoutModel->itemData()->propValue(Prop::Subtitle), QVariant(Untouched));
    // Null when no subtitle is selected; the check then reads it as an empty string.
    const OxEffectItemData *picked = effects.getSelectItem(EffectCategory::Subtitle);
    QCOMPARE(picked ? picked->data(EffectKey::SubUrl).toString() : QString(), chosen);
    // Every path reloads the preview, named while it does.
    QCOMPARE(trail.values, QVariantList({"subtitle", 0}));
    // A subtitle pick is not reported as a parameter change; an audio pick is.
    QVERIFY(bench.handler->changes.isEmpty());
}

void TestInputChoices::audioPicks_data()
{
    // The first five columns describe the task before the pick, "key" is the row picked, and the
    // last two are the values expected afterwards.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("videoSource");
    QTest::addColumn<bool>("withModel");
    QTest::addColumn<bool>("realEffect");
    QTest::addColumn<bool>("jointBefore");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("audioOff");
    QTest::addColumn<QVariant>("jointAfter");

    const int video = ItemDefines::Video;
    const int joined = ItemDefines::JointVideo;
    const int clip = ItemDefines::Clip;
    // Stands for "an" not set at all, the result for a task without an effect model.
    const QVariant none;
    // kind, video source, model, real effect, mark before, row, "an", mark after
    QTest::newRow("a track") << video << true << true << false << false << "fre" << QVariant(false) << QVariant(false);
    QTest::newRow("None") << video << true << true << false << false << "None" << QVariant(true) << QVariant(false);
    QTest::newRow("past the end") << video << true << true << false << false << "" << QVariant(true) << QVariant(false);
    // Brightness is in use here, and "an" comes out false although no track is chosen; without the
    // effect the same pick gives true.
    QTest::newRow("None beside a real effect")
        << video << true << true << true << false << "None" << QVariant(false) << QVariant(false);
    QTest::newRow("video: the mark is not written")
        << video << true << true << false << true << "None" << QVariant(true) << QVariant(true);
    // Auto turns the mark on, and a joined video with the mark on is not silent, so "an" is false
    // with no track of its own chosen.
    QTest::newRow("joined video, Auto") << joined << true << true << false << false << "Auto" << QVariant(false)
                                        << QVariant(true);
    QTest::newRow("joined video, None") << joined << true << true << false << true << "None" << QVariant(true)
                                        << QVariant(false);
    // The mark is written even where there is no effect model; "an" is not.
    QTest::newRow("joined video without a model, None")
        << joined << true << false << false << true << "None" << none << QVariant(false);
    QTest::newRow("joined video without a model, Auto")
        << joined << true << false << false << false << "Auto" << none << QVariant(true);
    QTest::newRow("video clip, Auto") << clip << true << true << false << false << "Auto" << QVariant(false)
                                      << QVariant(true);
    QTest::newRow("video clip, None") << clip << true << true << false << true << "None" << QVariant(true)
                                      << QVariant(false);
    // With an audio source the mark stays true, but it does not count as sound in use: "an"
    // becomes true. The video clip with the same Auto pick gets false.
    QTest::newRow("sound clip: the mark is neither read nor written")
        << clip << false << true << false << true << "Auto" << QVariant(true) << QVariant(true);
}

void TestInputChoices::audioPicks()
{
    QFETCH(int, kind);
    QFETCH(bool, videoSource);
    QFETCH(bool, withModel);
    QFETCH(bool, realEffect);
    QFETCH(bool, jointBefore);
    QFETCH(QString, key);

    ChoiceBench bench;
    bench.panel->setAudioAndSubtitleData(audioRows(), subtitleRows());
    OxmTaskItem *task = bench.add(ItemDefines::ITEM_TYPE(kind));
    if (kind == ItemDefines::JointVideo) {
        OxmTaskItem *part = bench.add(ItemDefines::VideoComponent, task);
        // The component carries a video and an audio stream, so the joined task counts as a video
        // source.
        part->itemData()->setStreams({{{"type", "video"}}, {{"type", "audio"}}});
    } else if (!videoSource) {
        // A clip's source is judged by its first segment.
        OxmTaskItem *segment = bench.add(ItemDefines::Segment, task);
        segment->itemData()->setStreams({{{"type", "audio"}}});
    }
    // Checks the set-up before the pick, since the expected mark depends on whether the source is
    // video.
    QCOMPARE(task->isVideoSource(), videoSource);
    task->itemData()->setPropValue(Prop::AutoJointAudio, jointBefore);
    if (withModel) {
        // A plain video gets two tracks; the other kinds get an effect model without any, so that
        // the mark alone decides about their sound.
        OxEffectModel &effects = kind == ItemDefines::Video ? ChoiceBench::giveTracks(task, {"eng", "fre"})
                                                            : task->itemData()->ensureEffectData();
        if (realEffect)
            effects.setData(EffectKey::BcsBrightness, 20, EffectCategory::Color);
    }
    bench.select({task});
    const PropertyTrail trail(bench.handler->playerMgr(), HandlerKey::StreamType);

    bench.handler->dvdInputParamChanged(InputRow::AudioTrackChoice, rowOf(bench.panel->audioComboBox(), key));
    // QTEST compares with the column of that name in the current data row.
    QTEST(audioOff(task), "audioOff");
    QTEST(task->itemData()->propValue(Prop::AutoJointAudio), "jointAfter");
    // One report for each pick, even when its value is invalid because the task has no effect
    // model.
    QCOMPARE(bench.handler->changes.size(), 1);
    QCOMPARE(bench.handler->changes.first().first, QString(Param::NoAudio));
    QTEST(bench.handler->changes.first().second, "audioOff");
    // The other kinds were given no tracks. Picking "fre" leaves it as the one checked track, and
    // each other row leaves none.
    if (kind == ItemDefines::Video)
        QCOMPARE(ChoiceBench::checkedAudio(task), key == "fre" ? QStringList{"fre"} : QStringList{});
    QCOMPARE(trail.values, QVariantList({"audio_track", 0}));
}

void TestInputChoices::audioPicksReportTheLastTask()
{
    ChoiceBench bench;
    bench.panel->setAudioAndSubtitleData(audioRows(), subtitleRows());
    OxmTaskItem *withTrack = bench.add(ItemDefines::Video);
    ChoiceBench::giveTracks(withTrack, {"eng"});
    OxmTaskItem *silent = bench.add(ItemDefines::Video);
    // An effect model with no tracks: the pick reaches this task but finds no "eng" in it.
    silent->itemData()->ensureEffectData();
    OxmTaskItem *withoutModel = bench.add(ItemDefines::Video);
    QComboBox *audio = bench.panel->audioComboBox();

    bench.select({withTrack, silent, withoutModel});
    bench.handler->dvdInputParamChanged(InputRow::AudioTrackChoice, rowOf(audio, "eng"));
    QCOMPARE(audioOff(withTrack), QVariant(false));
    QCOMPARE(audioOff(silent), QVariant(true));
    QCOMPARE(audioOff(withoutModel), QVariant());
    // The last task that was changed, in the selection's order.
    QCOMPARE(bench.handler->changes, (QList<std::pair<QString, QVariant>>{{"an", true}}));

    // Nothing selected: still reported, with no value.
    bench.select({});
    // Empties the record so that the next comparison sees this pick alone.
    bench.handler->changes.clear();
    bench.handler->dvdInputParamChanged(InputRow::AudioTrackChoice, rowOf(audio, "None"));
    QCOMPARE(bench.handler->changes, (QList<std::pair<QString, QVariant>>{{"an", QVariant()}}));
    // The task is no longer selected, so None did not reach it and its earlier value stands.
    QCOMPARE(audioOff(withTrack), QVariant(false));

    // Fixed rows change no task and report nothing, but the preview reloads.
    bench.select({withTrack});
    bench.handler->changes.clear();
    const PropertyTrail trail(bench.handler->playerMgr(), HandlerKey::StreamType);
    for (const char *fixed : {"separator", "userdefine"})
        bench.handler->dvdInputParamChanged(InputRow::AudioTrackChoice, rowOf(audio, fixed));
    QVERIFY(bench.handler->changes.isEmpty());
    // "eng" is still checked from the first pick.
    QCOMPARE(ChoiceBench::checkedAudio(withTrack), QStringList{"eng"});
    // Two picks, two reloads, each giving the name and then 0.
    QCOMPARE(trail.values, QVariantList({"audio_track", 0, "audio_track", 0}));
}

// The add rows run the add operations, which ask for a file; a cancelled dialog changes nothing.
void TestInputChoices::addRowsAskForAFile()
{
    ChoiceBench bench;
    InputRowList subtitles = subtitleRows();
    // Index 4 puts the row behind "Sub2". The test finds it by key, so its place does not affect
    // the result.
    subtitles.insert(4, row("Add Subtitle File...", "fromfile"));
    bench.panel->setAudioAndSubtitleData(audioRows(), subtitles);
    OxmTaskItem *task = bench.add(ItemDefines::Video);
    ChoiceBench::giveTracks(task, {"eng"}, {{"Sub1", "3"}});
    task->itemData()->setPropValue(Prop::Subtitle, Untouched);
    bench.select({task});
    QStringList captions;
    // The hook answers in place of a real dialog. It notes the caption, and its empty list stands
    // for a cancelled dialog.
    OxFileDialog::setAnswerHook([&](const OxFileDialog::Request &request) {
        captions.append(request.caption);
        return QStringList();
    });
    const PropertyTrail trail(bench.handler->playerMgr(), HandlerKey::StreamType);

    bench.handler->dvdInputParamChanged(InputRow::SubtitleChoice, rowOf(bench.subtitleCombo, "fromfile"));
    bench.handler->dvdInputParamChanged(InputRow::AudioTrackChoice, rowOf(bench.panel->audioComboBox(), "fromfile"));
    // The captions, in call order, prove that each row opened the dialog for its own kind of file.
    QCOMPARE(captions, QStringList({"Select Subtitle File", "Select Audio File"}));
    QCOMPARE(task->itemData()->propValue(Prop::Subtitle), QVariant(Untouched));
    QCOMPARE(audioOff(task), QVariant());
    QVERIFY(bench.handler->changes.isEmpty());
    // The preview reloads after an add row too, even though the dialog was cancelled.
    QCOMPARE(trail.values, QVariantList({"subtitle", 0, "audio_track", 0}));
}

void TestInputChoices::anglePicksCountFromOne()
{
    ChoiceBench bench;
    OxmTaskItem *title = bench.add(ItemDefines::Title);
    OxmTaskItem *withoutModel = bench.add(ItemDefines::Video);
    // The angle is written to every selected task, with or without an effect model, unlike the
    // subtitle and "an".
    QVERIFY(!withoutModel->itemData()->effectData());
    bench.select({title, withoutModel});
    const PropertyTrail trail(bench.handler->playerMgr(), HandlerKey::StreamType);

    // The stored angle is the row plus one: row 0 gives 1, row 2 gives 3, and -1, no row selected,
    // gives 0.
    for (const auto &[row, angle] : {std::pair{0, 1}, {2, 3}, {-1, 0}}) {
        bench.handler->dvdInputParamChanged(InputRow::AngleChoice, row);
        for (const OxmTaskItem *task : {title, withoutModel})
            QCOMPARE(task->itemData()->propValue(Prop::Angle), QVariant(angle));
    }
    // Any other name is a property of that name.
    bench.handler->dvdInputParamChanged(QStringLiteral("other"), 4);
    // The same rule holds for any other name: 4 + 1 = 5.
    QCOMPARE(title->itemData()->propValue(QStringLiteral("other")), QVariant(5));
    // These choices neither reload the preview nor report a parameter change.
    QVERIFY(trail.values.isEmpty());
    QVERIFY(bench.handler->changes.isEmpty());
}

// One MKV task, as the multi-check form shows it: its checked tracks decide "an" and the profile's extra tracks.
void TestInputChoices::checkedTracksRebuildTheExtraTracks()
{
    ChoiceBench bench;
    OxProfileManager *profiles = OxProfileManager::instance(nullptr, false);
    OxmTaskItem *task = bench.add(ItemDefines::Video);
    const QString mkv = profiles->templateUrl(QStringLiteral("mkv"), QString());
    OxmProfileData profile(mkv, profiles->templateCatalogName(mkv));
    profiles->getPresetData(profile, 0);
    // The task gets its profile before the extra tracks are set up below, because those live
    // inside the profile.
    task->setProfileData(profile, profiles);
    OxEffectModel &effects = ChoiceBench::giveTracks(task, {"eng", "fre", "ger"});
    // A track from a file: its url differs from its display name, which shows below which of the
    // two each side uses.
    effects.addDataItem(EffectCategory::Audio, {{EffectKey::AudioUrl, "/music/song.mp3"},
                                                {EffectKey::AudioDisplayName, "song.mp3"},
                                                {EffectKey::AudioIsFile, true}});
    // A reference into the task's own profile, so extraTracks() reads the current list after every
    // call.
    OxmExtAuProfileData &tracks = task->itemData()->profile().m_extAu;
    // An extra track from earlier that must go, since "fre" will not be among the checked names.
    tracks.addExtAu(QStringLiteral("fre"));
    task->itemData()->setPropValue(Prop::AutoJointAudio, true);
    bench.select({task});
    const auto extraTracks = [&] {
        QStringList urls;
        for (int track = 0; track < tracks.extAuCounts(); ++track)
            urls.append(tracks.getExtAuUrl(track));
        return urls;
    };

    // "fre" unchecked, "ger" and the file newly checked.
    bench.handler->dvdInputParamCheckStateChanged(InputRow::AudioTrackChoice, {"eng", "ger", "song.mp3"});
    // The panel passes display names, and the model answers with urls: "song.mp3" has become
    // "/music/song.mp3".
    QCOMPARE(ChoiceBench::checkedAudio(task), QStringList({"eng", "ger", "/music/song.mp3"}));
    // The first checked track, "eng", is the task's main one and not an extra. The list is rebuilt
    // from the other two, so the old "fre" is gone.
    QCOMPARE(extraTracks(), QStringList({"ger", "/music/song.mp3"}));
    QCOMPARE(audioOff(task), QVariant(false));

    // The last check removed: no track is chosen, and none may stay in the profile.
    bench.handler->dvdInputParamCheckStateChanged(InputRow::AudioTrackChoice, {});
    QCOMPARE(extraTracks(), QStringList());
    // The mark was set to true above, yet with no track checked the task is silent.
    QCOMPARE(audioOff(task), QVariant(true));
    QCOMPARE(bench.handler->changes, (QList<std::pair<QString, QVariant>>{{"an", false}, {"an", true}}));

    // Another name changes no task.
    bench.handler->dvdInputParamCheckStateChanged(QStringLiteral("other"), {"eng"});
    // The name is not the audio choice, so "eng" was not checked and no third change was reported.
    QCOMPARE(ChoiceBench::checkedAudio(task), QStringList());
    QCOMPARE(bench.handler->changes.size(), 2);
}

// Unlike a pick, checked tracks leave a video clip's joined-audio mark unread: with nothing in use it is silent.
void TestInputChoices::checkedTracksIgnoreTheJoinedAudioMark()
{
    ChoiceBench bench;
    OxmTaskItem *clip = bench.add(ItemDefines::Clip);
    QVERIFY(clip->isVideoSource());
    // In the picks a task without an effect model keeps "an" unset; the empty model makes sure
    // that a value is written here.
    clip->itemData()->ensureEffectData();
    clip->itemData()->setPropValue(Prop::AutoJointAudio, true);
    bench.select({clip});

    bench.handler->dvdInputParamCheckStateChanged(InputRow::AudioTrackChoice, {});
    // A pick of Auto on a video clip with the mark set gives false; here the mark is left out and
    // the answer is true.
    QCOMPARE(audioOff(clip), QVariant(true));
    QCOMPARE(clip->itemData()->propValue(Prop::AutoJointAudio), QVariant(true));
}

void TestInputChoices::withoutPanelOrComboNothingChanges()
{
    // Shared by both blocks. A failed QCOMPARE returns from the lambda alone, so the test still
    // goes on to the next block.
    const auto pickEverywhere = [](ChoiceBench &bench, OxmTaskItem *task) {
        bench.select({task});
        // Created after the selection, so the count covers the two picks: one entry each.
        const LogPoints points(QStringLiteral("inputchoices.cpp"));
        bench.handler->dvdInputParamChanged(InputRow::AudioTrackChoice, 3);
        bench.handler->dvdInputParamChanged(InputRow::SubtitleChoice, 2);
        QCOMPARE(points.count(), 2);
        QCOMPARE(ChoiceBench::checkedAudio(task), QStringList{"eng"});
        // "eng" was checked before the pick, so it is the unset "an" that shows the audio pick was
        // not applied.
        QCOMPARE(audioOff(task), QVariant());
        QCOMPARE(task->itemData()->propValue(Prop::Subtitle), QVariant(Untouched));
        QVERIFY(bench.handler->changes.isEmpty());
    };
    const auto taskOf = [](ChoiceBench &bench) {
        OxmTaskItem *task = bench.add(ItemDefines::Video);
        ChoiceBench::giveTracks(task, {"eng", "fre"}, {{"Sub1", "3"}});
        // The marker makes even a written -1 visible as a change.
        task->itemData()->setPropValue(Prop::Subtitle, Untouched);
        return task;
    };

    {
        // The panel's parent deleted it.
        ChoiceBench bench;
        OxmTaskItem *task = taskOf(bench);
        // The bench and its handler live on, and the picks must find out for themselves that the
        // panel is gone.
        delete bench.panel;
        pickEverywhere(bench, task);
    }
    {
        // The host deleted the combos; the panel's audio type names no combo.
        ChoiceBench bench;
        bench.panel->setAudioAndSubtitleData(audioRows(), subtitleRows());
        OxmTaskItem *task = taskOf(bench);
        // The panel itself is still there, so this reaches a different check from the block above:
        // a panel without the combo that was asked for.
        delete bench.subtitleCombo;
        bench.panel->setAudioComboBoxType(7);
        pickEverywhere(bench, task);
    }
}

void TestInputChoices::dvdRipperCountsSubtitleStreamsFromZero()
{
    // Cannot be undone by a later test, and the subtitle numbers in subtitlePicks() depend on its
    // being off, so this test has to stay last.
    ConvertTaskProductInfo::instance()->setDVDRipper();
    ChoiceBench bench;
    bench.panel->setAudioAndSubtitleData(audioRows(), subtitleRows());
    OxmTaskItem *title = bench.add(ItemDefines::Title);
    ChoiceBench::giveTracks(title, {"eng"}, {{"Sub1", "3"}, {"Sub2", "0"}});
    bench.select({title});

    bench.handler->dvdInputParamChanged(InputRow::SubtitleChoice, rowOf(bench.subtitleCombo, "Sub1"));
    // Stream "3" is stored as the number 3 - 1 = 2, where the other mode keeps the text "3".
    QCOMPARE(title->itemData()->propValue(Prop::Subtitle), QVariant(2));

    // A stream below 1 is stored all the same, and logged.
    const LogPoints points(QStringLiteral("inputchoices.cpp"));
    bench.handler->dvdInputParamChanged(InputRow::SubtitleChoice, rowOf(bench.subtitleCombo, "Sub2"));
    // 0 - 1 gives -1, the value that None stores in subtitlePicks().
    QCOMPARE(title->itemData()->propValue(Prop::Subtitle), QVariant(-1));
    // The counter was made after the first pick, so the one entry belongs to "Sub2".
    QCOMPARE(points.count(), 1);
}

OXM_TEST_MAIN(TestInputChoices)
#include "tst_inputchoices.moc"
