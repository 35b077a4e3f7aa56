/*
 * Builds small task trees and checks what OxmAvsScriptMaker makes of them: script files, a
 * ScriptPlan with sources, transitions and output record, and the single source used for audio
 * effects. The tests write urls, properties, effects and profiles to the items, call planScript(),
 * getMediaInfo() or getOutInfo() directly, and compare the key maps whole or key by key. A maker
 * keeps state between calls, so tests that expect effects to count first run
 * makeAVSScriptForConvert() on the same maker. Some tests also depend on files in the temporary
 * folder or on a preference shared by the whole process.
 */
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxfolders.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "itemdata/transitionparser.h"
#include "items/oxmtaskitem.h"
#include "items/taskmodelfixture.h"
#include "output/oxmavsscriptmaker.h"
#include "profiles/oxprofilemanager.h"
#include "scripts/mediainfokeys.h"
#include "support/sandbox.h"

#include <QFileInfo>

#include <QDir>
#include <QImage>

using Kind = ItemDefines::ITEM_TYPE;
using Keys = QMap<QString, QVariant>;

namespace {

// Gives a reference even for an item that had no effects yet. Repeated calls for one item reach
// the same model, which ownSoundOfTheSources() relies on when it adds a row in one call and asks
// about it in the next.
OxEffectModel &effectsOf(OxmTaskItem *item)
{
    return item->itemData()->ensureEffectData();
}

// A real, user-made effect, so that the item's effects count.
void editCrop(OxmTaskItem *item, int mirrorX, int mirrorY, int turn)
{
    OxEffectModel &effects = effectsOf(item);
    effects.setData(EffectKey::CropRotationNowX, mirrorX, EffectCategory::Crop);
    effects.setData(EffectKey::CropRotationNowY, mirrorY, EffectCategory::Crop);
    effects.setData(EffectKey::CropRotationNow, turn, EffectCategory::Crop);
    // Keeps the effects real when both mirrors and the turn are 0, as in the calls that pass three
    // zeros.
    effects.setData(EffectKey::BcsBrightness, 20, EffectCategory::Color);
    effects.setEditByUser(true);
}

// The length is fixed at 1500, so in these tests only the pattern and the enable value decide
// whether a transition counts.
void setTransition(OxmTaskItem *part, const QVariant &pattern, int enable)
{
    part->itemData()->setPropValue(Prop::TransPattern, pattern);
    part->itemData()->setPropValue(Prop::TransEnable, enable);
    part->itemData()->setPropValue(Prop::TransLength, 1500);
}

// Writes "-" for a null model, so comparing one list checks the number, the order and the gaps of
// the transitions together.
QStringList transitionNames(const ScriptPlan &plan)
{
    QStringList names;
    for (const OxEffectModel *model : plan.transitions)
        names.append(model ? model->data(EffectKey::TransPattern, EffectCategory::Transition).toString() : "-");
    return names;
}

QString templateOf(const char *extension)
{
    return OxProfileManager::instance(nullptr, false)->templateUrl(QString::fromLatin1(extension), QString());
}

// Counts plain files only, not folders. slideShowRecords() compares the counts before and after to
// see whether a copy was written.
QStringList tempFiles()
{
    return QDir(Ox::tempPath()).entryList(QDir::Files);
}

} // namespace

class TestScriptMaker : public QObject
{
    Q_OBJECT

private slots:
    void transitionLookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("first row") << "Fade"
                                   << "Dissolve.pat";
        QTest::newRow("last row") << "Squeeze(3), Down"
                                  << "Top to Bottom(Slide vs Shrink).pat";
        // The words cross over: Vertical belongs to the LeftRight pattern and Horizontal to the
        // TopBottom one.
        QTest::newRow("close vertical") << "Close, Vertical"
                                        << "LeftRight to Center(Wipe).pat";
        QTest::newRow("close horizontal") << "Close, Horizontal"
                                          << "TopBottom to Center(Wipe).pat";
        // From this row on nothing is found and the result is an empty string. The match is exact
        // in case and in spaces, so "fade", "Push,Left" and "Fade " all miss.
        QTest::newRow("lower case") << "fade"
                                    << "";
        QTest::newRow("upper case") << "PUSH, LEFT"
                                    << "";
        QTest::newRow("no space after the comma") << "Push,Left"
                                                  << "";
        QTest::newRow("trailing space") << "Fade "
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void transitionLookup()
    {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        OxmTransParser &parser = g_transParser;
        QCOMPARE(parser.getPatFileNameFromDisplayName(name), pattern);
    }

    void anAudioEffectTaskTakesTheOneSourceScript()
    {
        WatchedModel tree;
        OxmTaskItem *song = tree.add(Kind::Audio, "song");
        effectsOf(song).setForAudioEffect(true);
        OxmAvsScriptMaker maker;
        QVERIFY(OxmAvsScriptMaker::takesAudioEffectScript(song));
        maker.makeAVSScriptForConvert(Test::makeFolder() + "/a.avs", song, nullptr);
        maker.makeAVSScriptForPreview(Test::makeFolder() + "/b.avs", song, song, true, false);
        // A convert that takes the normal path sets isUseAllEffect(), as
        // aJoinWithAudioEffectsKeepsItsParts() shows. Here the flags are still unset after a
        // convert and a preview, because an item marked for audio effects leaves that path early.
        QVERIFY(!maker.isUseAllEffect() && !maker.isForPreview() && !maker.isForAudioJoint());
        // The result is true for both arguments, so it does not report the flag; isForAudioJoint()
        // does.
        QVERIFY(maker.setAudioJointFlag(false));
        QVERIFY(maker.setAudioJointFlag(true) && maker.isForAudioJoint());
    }

    // A root of parts with audio effects keeps its parts; the effects go over the whole output.
    void aJoinWithAudioEffectsKeepsItsParts()
    {
        WatchedModel tree;
        OxmTaskItem *join = tree.add(Kind::JointAudio, "join");
        tree.add(Kind::AudioComponent, "a", join);
        tree.add(Kind::AudioComponent, "b", join);
        OxEffectModel &effects = effectsOf(join);
        effects.setForAudioEffect(true);
        // The audio effect mark is joined by a real, edited effect, so the root has something to
        // lay over the whole output.
        editCrop(join, 0, 0, 0);
        QVERIFY(!OxmAvsScriptMaker::takesAudioEffectScript(join));

        OxmAvsScriptMaker maker;
        const QString script = Test::makeFolder() + "/join.avs";
        QVERIFY(maker.makeAVSScriptForConvert(script, join, nullptr));
        QVERIFY(QFileInfo::exists(script));
        QVERIFY(maker.isUseAllEffect());
        ScriptPlan plan;
        // Relies on the all-effects state that the convert call left in this maker.
        maker.planScript(plan, join, false, nullptr);
        QCOMPARE(plan.sources.size(), 2);
        // Compares addresses: the plan has to point at the root's own model, not at a copy with
        // equal values.
        QCOMPARE(plan.wholeOutputEffects, &effects);

        // A second maker starts without the all-effects state, so the result of the preview cannot
        // come from the convert above.
        OxmAvsScriptMaker preview;
        preview.makeAVSScriptForPreview(Test::makeFolder() + "/p.avs", join, join, false, false);
        ScriptPlan previewPlan;
        preview.planScript(previewPlan, join, false, join);
        QVERIFY(!previewPlan.wholeOutputEffects); // only with all effects
    }

    void partsInOrderWithTheirTransitions()
    {
        WatchedModel tree;
        OxmTaskItem *join = tree.add(Kind::JointVideo, "join");
        // The folder here and the unknown file further down sit among the parts to show that
        // neither becomes a source.
        tree.add(Kind::ProfileFolder, "profiles", join);
        OxmTaskItem *first = tree.add(Kind::VideoComponent, "first", join);
        tree.add(Kind::UnknownFile, "unknown", join);
        OxmTaskItem *second = tree.add(Kind::VideoComponent, "second", join);
        OxmTaskItem *third = tree.add(Kind::VideoComponent, "third", join);
        // Only the second part has both a pattern and enable 2. The first fails on enable 1 and
        // the third on its empty pattern, so the expected names are "-", "Push, Left", "-". The
        // null entries keep each transition at the index of its source.
        setTransition(first, "Fade", 1);
        setTransition(second, "Push, Left", 2);
        setTransition(third, "", 2);
        for (auto [part, url] : {std::pair{first, "/m/1.mp4"}, {second, "/m/2.mp4"}, {third, "/m/3.mp4"}})
            part->setUrl(url);

        OxmAvsScriptMaker maker;
        ScriptPlan plan;
        maker.planScript(plan, join, false, nullptr);
        QStringList urls;
        for (const MediaInfo &source : plan.sources)
            urls.append(source.keys.value(ScriptKey::Url).toString());
        QCOMPARE(urls, (QStringList{"/m/1.mp4", "/m/2.mp4", "/m/3.mp4"}));
        QCOMPARE(transitionNames(plan), (QStringList{"-", "Push, Left", "-"}));
        QVERIFY(!plan.wholeOutputEffects); // the root has no effects of its own

        WatchedModel empty;
        // The only child is a profile folder, so the plan gets no source. makeAVSScript() then
        // returns false, just as it does for a null item.
        OxmTaskItem *lonely = empty.add(Kind::JointVideo, "lonely");
        empty.add(Kind::ProfileFolder, "profiles", lonely);
        ScriptPlan nothing;
        maker.planScript(nothing, lonely, false, nullptr);
        QVERIFY(nothing.sources.isEmpty());
        QVERIFY(!maker.makeAVSScript(lonely, Test::makeFolder() + "/x.avs", false, nullptr));
        QVERIFY(!maker.makeAVSScript(nullptr, Test::makeFolder() + "/x.avs", false, nullptr));
    }

    void oneSourceWithATransitionHasNoTransitionEntry()
    {
        WatchedModel tree;
        OxmTaskItem *video = tree.add(Kind::Video, "video");
        setTransition(video, "Fade", 2);
        OxmAvsScriptMaker maker;
        ScriptPlan plan;
        maker.planScript(plan, video, false, nullptr);
        QCOMPARE(plan.sources.size(), 1);
        // Enable 2 with a pattern would give an entry among several sources. A single source
        // leaves the list empty, without even a null placeholder.
        QVERIFY(plan.transitions.isEmpty());
    }

    // The output-profile item is the one source: its cuts and effects are the output's.
    void anOutputProfileItemIsTheSource()
    {
        WatchedModel tree;
        OxmTaskItem *video = tree.add(Kind::Video, "video");
        video->setUrl("/m/source.mp4");
        OxmTaskItem *output = tree.add(Kind::OutputProfile, "output", video);
        output->setUrl("/m/output.wmv");
        output->itemData()->profile().setParam(Param::Zoom, 2);
        OxmAvsScriptMaker maker;
        ScriptPlan plan;
        maker.planScript(plan, video, false, output);
        QCOMPARE(plan.sources.size(), 1);
        QCOMPARE(plan.sources[0].keys.value(ScriptKey::Url), QVariant("/m/output.wmv"));
        // Timestamp follows from the .wmv suffix of the output item's url; the video's own .mp4
        // would give Frames, as the rows of sourceRecordOfAFile() show.
        QCOMPARE(plan.sources[0].keys.value(ScriptKey::SeekMode), QVariant(SeekMode::Timestamp));
        QCOMPARE(plan.sources[0].keys.value(ScriptKey::Zoom), QVariant(2));
    }

    void outputRecord()
    {
        WatchedModel tree;
        OxmTaskItem *song = tree.add(Kind::Audio, "song");
        song->itemData()->profile().setUrl(templateOf("mp3"));
        // The mp3 template makes this an output of sound alone, which the record repeats as
        // audioOnly. It still gets a frame size and a rate.
        QCOMPARE(song->outType(), 2);
        OxmAvsScriptMaker maker;
        VideoAudioInfo audio;
        maker.getOutInfo(audio, song, nullptr, false, false);
        QCOMPARE(QSize(audio.width, audio.height), QSize(320, 240));
        QCOMPARE(audio.frameRate, 29.97);
        QVERIFY(audio.audioOnly);
        QCOMPARE(audio.channels, 2); // no "ac": the fresh record's sound
        QCOMPARE(audio.sampleRate, 48000);
        // Only the fourth argument differs from the call above, and it moves the frame rate of the
        // same record from 29.97 to 21.0.
        maker.getOutInfo(audio, song, nullptr, true, false);
        QCOMPARE(audio.frameRate, 21.0);

        song->itemData()->profile().setParam(Param::Channels, "1");
        song->itemData()->profile().setParam(Param::SampleRate, "22050");
        VideoAudioInfo mono;
        // Set to a value other than 16, so the check below proves that getOutInfo() writes the
        // field and does not keep what the caller left there.
        mono.bitsPerSample = 24;
        maker.getOutInfo(mono, song, nullptr, false, false);
        QCOMPARE(mono.channels, 1);
        QCOMPARE(mono.sampleRate, 22050);
        QCOMPARE(mono.bitsPerSample, 16);

        // The channel count stays set while the rate is gone. The record then gets 0, and the
        // 22050 of the previous call does not linger in the reused record.
        song->itemData()->profile().m_params.remove(Param::SampleRate);
        maker.getOutInfo(mono, song, nullptr, false, false);
        QCOMPARE(mono.sampleRate, 0);
    }

    // Without any picture size the output still has a frame.
    void outputWithoutAnySizeIsTheSmallFrame()
    {
        WatchedModel tree;
        OxmTaskItem *video = tree.add(Kind::Video, "video");
        video->itemData()->profile().setUrl(templateOf("mp4"));
        OxmAvsScriptMaker maker;
        VideoAudioInfo output;
        maker.getOutInfo(output, video, nullptr, false, false);
        const QSize size = video->videoOutputSize(nullptr);
        // The test does not assume that the mp4 template brings a size: an empty one has to become
        // 320 by 240, any other has to pass through unchanged.
        const QSize expected = size.isEmpty() ? QSize(320, 240) : size;
        QCOMPARE(QSize(output.width, output.height), expected);
        QVERIFY(!output.audioOnly);
        QCOMPARE(output.frameRate, video->videoOutputFramerate(nullptr));
    }

    // The source size is the picture as a person sees it: stored pixels stretched to the display aspect.
    void sourceSizeOutputIsTheDisplaySize()
    {
        WatchedModel tree;
        OxmTaskItem *video = tree.add(Kind::Video, "video");
        video->itemData()->profile().setUrl(templateOf("mp4"));
        // The height stays 576 and the width follows from the aspect: 576 * 16 / 9 = 1024, not the
        // stored 720.
        video->itemData()->setStreams(
            {{{"type", "video"}, {"width", 720}, {"height", 576}, {"aspect_ratio", 16.0 / 9.0}}});
        OxmAvsScriptMaker maker;
        VideoAudioInfo output;
        maker.getOutInfo(output, video, nullptr, false, true);
        QCOMPARE(QSize(output.width, output.height), QSize(1024, 576));
    }

    // A part that cannot be converted by itself takes the output and the zoom of the root that can.
    void aPartTakesItsRootsOutput()
    {
        WatchedModel tree;
        OxmTaskItem *join = tree.add(Kind::JointVideo, "join");
        OxmTaskItem *part = tree.add(Kind::VideoComponent, "part", join);
        join->itemData()->profile().setUrl(templateOf("mp3"));
        join->itemData()->profile().setParam(Param::Zoom, 2);
        // Root and part get different zooms, 2 and 1, so the value in the source record tells
        // which of the two was used.
        part->itemData()->profile().setParam(Param::Zoom, 1);
        // The rest of the test means something only under this condition, so it is checked before
        // the plan is made.
        QVERIFY(!part->isConvertable() && join->isConvertable());
        OxmAvsScriptMaker maker;
        ScriptPlan plan;
        maker.planScript(plan, part, false, part);
        QCOMPARE(plan.sources.size(), 1);
        QCOMPARE(plan.sources[0].keys.value(ScriptKey::Zoom), QVariant(2));
        QVERIFY(plan.output.audioOnly); // the root's audio profile
    }

    void sourceRecordOfAFile_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<int>("seekMode");
        // Two things lead to Timestamp: a wmv suffix in any mix of case, whatever the decoder, or
        // the decoder "DS". The other rows give Frames, also the url without a suffix.
        QTest::newRow("wmv") << "/m/a.wmv"
                             << "" << SeekMode::Timestamp;
        QTest::newRow("WmV") << "/m/a.WmV"
                             << "qt" << SeekMode::Timestamp;
        QTest::newRow("mp4") << "/m/a.mp4"
                             << "" << SeekMode::Frames;
        // The url stays as it is here, while audioEffectSource() puts a prefix before it for the
        // same decoder.
        QTest::newRow("system decoder, plain path") << "/m/a.mp4"
                                                    << "DS" << SeekMode::Timestamp;
        QTest::newRow("no suffix") << "/m/a"
                                   << "" << SeekMode::Frames;
    }
    void sourceRecordOfAFile()
    {
        QFETCH(QString, url);
        QFETCH(QString, decoder);
        QFETCH(int, seekMode);
        WatchedModel tree;
        OxmTaskItem *video = tree.add(Kind::Video, "video");
        video->setUrl(url);
        video->itemData()->setDecodeFormat(decoder);
        video->itemData()->setPropValue(Prop::Start, "00:00:01.500");
        OxmAvsScriptMaker maker;
        QVector<MediaInfo> records;
        QVector<OxEffectModel *> transitions;
        // The 3 is the zoom and comes back under the "zoom" key below.
        maker.getMediaInfo(video, 3, {video}, records, transitions);
        QCOMPARE(records.size(), 1);
        QVERIFY(transitions.isEmpty());
        const MediaInfo &record = records[0];
        const QSize size = video->getItemSize();
        // The map is compared as a whole, so a key too many fails as well as a wrong value. Times
        // are in seconds, hence the division by 1000.0: a start of 1500 becomes 1.5. "useaudio" is
        // false because the video has no effects that choose its own sound.
        Keys expected{{"url", url},
                      {"seekmode", seekMode},
                      {"ss", video->getItemStartTime() / 1000.0},
                      {"t", video->duration() / 1000.0},
                      {"type", video->isVideoSource() ? "video" : "audio"},
                      {"ow", size.width()},
                      {"oh", size.height()},
                      {"zoom", 3},
                      {"useaudio", false}};
        // A source without a usable aspect has no "dr" key at all, so the key may be expected only
        // above 0.1.
        if (video->videoSourceAspect() > 0.1)
            expected.insert("dr", video->videoSourceAspect());
        QCOMPARE(record.keys, expected);
        QVERIFY(record.dvdOptions.isEmpty());
        QVERIFY(!record.effects);
    }

    void turnsAndMirrorsOfCountedEffects()
    {
        WatchedModel tree;
        OxmTaskItem *video = tree.add(Kind::Video, "video");
        // The horizontal mirror is given as 180 and comes out as the flag "fliphorizontal"; the
        // turn of 90 passes through as a number.
        editCrop(video, 180, 0, 90);
        OxmAvsScriptMaker maker;
        // Called for the state it leaves in the maker: getMediaInfo() below counts the effects
        // because all effects are now in use.
        maker.makeAVSScriptForConvert(Test::makeFolder() + "/c.avs", video, nullptr);
        QVector<MediaInfo> records;
        QVector<OxEffectModel *> transitions;
        maker.getMediaInfo(video, 0, {video}, records, transitions);
        const Keys &keys = records[0].keys;
        QCOMPARE(records[0].effects, video->itemData()->effectData());
        QCOMPARE(keys.value("fliphorizontal"), QVariant(true));
        QVERIFY(!keys.contains("flipvertical "));
        QCOMPARE(keys.value("rotationangel"), QVariant(90));

        // Effects that the user did not edit do not count, and bring no turn.
        effectsOf(video).setEditByUser(false);
        // Emptied so that records[0] cannot be the record of the first call.
        records.clear();
        maker.getMediaInfo(video, 0, {video}, records, transitions);
        QVERIFY(!records[0].effects);
        QVERIFY(!records[0].keys.contains("rotationangel") && !records[0].keys.contains("fliphorizontal"));
    }

    void automaticRotationFromTheFile_data()
    {
        QTest::addColumn<bool>("switchedOn");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<bool>("turned");
        // Of the four angles only 90 gives a turn. 0 and 360 leave the picture as it is, and -90
        // is dropped, not folded into 270.
        QTest::newRow("90") << true << 90.0 << true;
        QTest::newRow("switch off") << false << 90.0 << false;
        QTest::newRow("0") << true << 0.0 << false;
        QTest::newRow("360") << true << 360.0 << false;
        QTest::newRow("-90") << true << -90.0 << false;
    }
    void automaticRotationFromTheFile()
    {
        QFETCH(bool, switchedOn);
        QFETCH(double, rotation);
        QFETCH(bool, turned);
        OxPref::setValue("check_auto_rotation", switchedOn);
        WatchedModel tree;
        OxmTaskItem *video = tree.add(Kind::Video, "video");
        video->itemData()->setStreams({{{"type", "video"}, {"width", 640}, {"height", 480}, {"rotation", rotation}}});
        OxmAvsScriptMaker maker;
        QVector<MediaInfo> records;
        QVector<OxEffectModel *> transitions;
        maker.getMediaInfo(video, 0, {video}, records, transitions);
        // Set back before the checks, because a failing QCOMPARE returns at once and would leave
        // the preference on for the tests that follow.
        OxPref::setValue("check_auto_rotation", false);
        const QVariant angle = records[0].keys.value("autorotationangel");
        QCOMPARE(angle.isValid(), turned);
        if (turned) {
            // The stream holds a double and the record a float. toFloat() converts silently, so
            // the type needs a check of its own.
            QCOMPARE(angle.typeId(), QMetaType::Float);
            QCOMPARE(angle.toFloat(), float(rotation));
        }
    }

    void ownSoundOfTheSources()
    {
        WatchedModel tree;
        OxmTaskItem *join = tree.add(Kind::JointVideo, "join");
        OxmTaskItem *part = tree.add(Kind::VideoComponent, "part", join);
        OxmTaskItem *other = tree.add(Kind::VideoComponent, "other", join);
        // A checked audio row without AudioIsFile stands for the source's own track, which
        // useEmbededAudio() confirms below.
        for (OxmTaskItem *item : {part, other})
            effectsOf(item).addDataItem(EffectCategory::Audio, {{EffectKey::CheckState, true}});
        QVERIFY(effectsOf(part).useEmbededAudio());

        OxmAvsScriptMaker maker;
        maker.makeAVSScriptForConvert(Test::makeFolder() + "/j.avs", join, nullptr);
        QVector<MediaInfo> records;
        QVector<OxEffectModel *> transitions;
        // The records come in the order of the list passed here, part first and other second.
        maker.getMediaInfo(join, 0, {part, other}, records, transitions);
        QCOMPARE(records[0].keys.value("useaudio"), QVariant(true));
        // getMediaInfo() leaves the transition models to its caller, so they are deleted here.
        // Null entries do no harm.
        qDeleteAll(transitions);

        // A custom audio file of the output silences every part.
        effectsOf(join).addDataItem(EffectCategory::Audio,
                                    {{EffectKey::AudioIsFile, true}, {EffectKey::CheckState, true}});
        QVERIFY(effectsOf(join).useCustomAudio());
        records.clear();
        // The list still holds the pointers that were just deleted. Without this the next
        // qDeleteAll() would delete them a second time.
        transitions.clear();
        maker.getMediaInfo(join, 0, {part, other}, records, transitions);
        QCOMPARE(records[0].keys.value("useaudio"), QVariant(false));
        QCOMPARE(records[1].keys.value("useaudio"), QVariant(false));
        qDeleteAll(transitions);
    }

    void aDvdImageChapterOpensTheImage()
    {
        WatchedModel tree;
        OxmTaskItem *title = tree.add(Kind::Title, "title");
        title->setUrl("dvdiso:///discs/film.iso?pgc=3");
        OxmAvsScriptMaker maker;
        QVector<MediaInfo> records;
        QVector<OxEffectModel *> transitions;
        maker.getMediaInfo(title, 0, {title}, records, transitions);
        QCOMPARE(records[0].keys.value("url"), QVariant("DVDISO:///discs/film.iso"));
        QCOMPARE(records[0].keys.value("seekmode"), QVariant(SeekMode::Timestamp));
        Keys options;
        const QStringList params = title->dvdInputParams(true, true, false);
        // The parameters are a flat list of names and values in turn. mid(1) drops the first
        // character of each name, and i + 1 < size() keeps the loop from reading past the end when
        // a last name has no value.
        for (qsizetype i = 0; i + 1 < params.size(); i += 2)
            options.insert(params[i].mid(1), params[i + 1]);
        QCOMPARE(records[0].dvdOptions, options);

        title->setUrl("dvd:///discs/folder?pgc=3");
        records.clear();
        maker.getMediaInfo(title, 0, {title}, records, transitions);
        QCOMPARE(records[0].keys.value("url"), QVariant("/discs/folder"));
    }

    void slideShowRecords()
    {
        WatchedModel tree;
        OxmTaskItem *show = tree.add(Kind::JointPictures, "show");
        const QString folder = Test::makeFolder();
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.setPixel(0, 0, qRgb(255, 0, 0)); // marks the top left corner
        const QString path = folder + "/photo.png";
        QVERIFY(picture.save(path));
        OxmTaskItem *photo = tree.add(Kind::Picture, "photo", show);
        photo->setUrl(path);
        photo->itemData()->setPropValue(Prop::Width, 640);
        photo->itemData()->setPropValue(Prop::Height, 480);
        // The delay is in milliseconds and the record in seconds, so 2500 comes out as 2.5. The
        // second picture has no delay set and gets 0.0.
        photo->itemData()->profile().setParam(Param::TimeDelay, 2500);
        OxmTaskItem *second = tree.add(Kind::Picture, "second", show);
        setTransition(second, "Fade", 2);

        // Each call plans with a new maker, so a copy that is reused later must be remembered by
        // the picture's item data and not by the maker.
        const auto records = [&] {
            OxmAvsScriptMaker maker;
            ScriptPlan plan;
            maker.planScript(plan, show, false, nullptr);
            return std::pair{plan.sources, transitionNames(plan)};
        };
        auto [upright, names] = records();
        QCOMPARE(names, (QStringList{"-", "Fade"}));
        QCOMPARE(upright[0].keys, (Keys{{"type", "image"},
                                        {"url", path},
                                        {"ow", 640},
                                        {"oh", 480},
                                        {"seekmode", 1},
                                        {"ss", 0},
                                        {"t", 2.5},
                                        {"zoom", 0}}));
        QCOMPARE(upright[1].keys.value("t"), QVariant(0.0));
        QVERIFY(!upright[0].effects);

        const QStringList before = tempFiles();
        photo->itemData()->setPropValue(Prop::Orientation, 1);
        // Taken by value, because the pair is a temporary and a reference into its list would
        // dangle after this statement.
        const MediaInfo turned = records().first[0];
        const QString copy = turned.keys.value("url").toString();
        QVERIFY(copy.endsWith(".png") && copy != path);
        QCOMPARE(QSize(turned.keys.value("ow").toInt(), turned.keys.value("oh").toInt()), QSize(480, 640));
        const QImage copied(copy);
        QCOMPARE(copied.size(), QSize(480, 640));
        // Turned clockwise, the top left corner becomes the top right one. The picture is now 480
        // wide, so the red pixel is in column 479.
        QCOMPARE(copied.pixel(479, 0), qRgb(255, 0, 0)); // a quarter turn clockwise
        QCOMPARE(photo->itemData()->imageTempUrl(), copy);
        QCOMPARE(photo->itemData()->imageTempSize(), QSize(480, 640));
        QCOMPARE(tempFiles().size(), before.size() + 1);

        QCOMPARE(records().first[0].keys, turned.keys); // the copy is reused
        QCOMPARE(tempFiles().size(), before.size() + 1);

        // The item data still names the deleted copy. The next plan has to notice that the file is
        // gone and write another one under a new name.
        QVERIFY(QFile::remove(copy));
        const QString again = records().first[0].keys.value("url").toString();
        QVERIFY(again != copy && QFile::exists(again));

        // Orientation 4 mirrors left and right: the size stays 640 by 480 and the red pixel moves
        // from column 0 to column 639. The copy made for orientation 1 no longer fits, so a
        // further one is written.
        photo->itemData()->setPropValue(Prop::Orientation, 4);
        const MediaInfo mirrored = records().first[0];
        QCOMPARE(QSize(mirrored.keys.value("ow").toInt(), mirrored.keys.value("oh").toInt()), QSize(640, 480));
        QCOMPARE(QImage(mirrored.keys.value("url").toString()).pixel(639, 0), qRgb(255, 0, 0));
        QVERIFY(QFile::exists(again)); // the earlier copy stays
    }

    void aPictureThatCannotBeCopiedPlaysUnturned()
    {
        WatchedModel tree;
        OxmTaskItem *show = tree.add(Kind::JointPictures, "show");
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString path = Test::makeFolder() + "/noextension";
        // QImage::save() picks the format from the suffix. This path has none, so the format has
        // to be named.
        QVERIFY(picture.save(path, "PNG"));
        OxmTaskItem *photo = tree.add(Kind::Picture, "photo", show);
        photo->setUrl(path);
        photo->itemData()->setPropValue(Prop::Orientation, 2);
        OxmAvsScriptMaker maker;
        ScriptPlan plan;
        maker.planScript(plan, show, false, nullptr);
        // The slide show falls back to the picture's own file, and the item data remembers no copy
        // that a later plan could try to open.
        QCOMPARE(plan.sources[0].keys.value("url"), QVariant(path));
        QVERIFY(photo->itemData()->imageTempUrl().isEmpty());
    }

    void audioEffectSource_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("seekMode");
        // The wmv suffix counts in any mix of case, but wma and asf get no timestamps, although
        // they look related.
        QTest::newRow("WmV") << "/m/a.WmV"
                             << ""
                             << "/m/a.WmV" << SeekMode::Timestamp;
        QTest::newRow("wma") << "/m/a.wma"
                             << ""
                             << "/m/a.wma" << SeekMode::Frames;
        QTest::newRow("asf") << "/m/a.asf"
                             << ""
                             << "/m/a.asf" << SeekMode::Frames;
        QTest::newRow("no dot") << "/m/a"
                                << ""
                                << "/m/a" << SeekMode::Frames;
        QTest::newRow("system decoder") << "/m/a.mp3"
                                        << "DS"
                                        << "DS:\\\\/m/a.mp3" << SeekMode::Timestamp;
        // The decoder name is compared with its case, unlike the suffix: "ds" brings neither the
        // prefix nor the timestamps.
        QTest::newRow("ds is not DS") << "/m/a.mp3"
                                      << "ds"
                                      << "/m/a.mp3" << SeekMode::Frames;
    }
    void audioEffectSource()
    {
        QFETCH(QString, url);
        QFETCH(QString, decoder);
        QFETCH(QString, location);
        QFETCH(int, seekMode);
        WatchedModel tree;
        OxmTaskItem *song = tree.add(Kind::Audio, "song");
        OxmTaskItem *output = tree.add(Kind::OutputProfile, "output", song);
        // The url and the decoder are set on the output alone, so the record can have them only
        // from there and not from the song.
        output->setUrl(url);
        output->itemData()->setDecodeFormat(decoder);
        const auto record = OxmAvsScriptMaker::audioEffectSource(song, output);
        QVERIFY(record);
        // A sound file is named one, or the reader would look for its picture.
        QCOMPARE(record->keys, (Keys{{"url", location},
                                     {"seekmode", seekMode},
                                     {"ss", output->getItemStartTime() / 1000.0},
                                     {"t", output->duration() / 1000.0},
                                     {"type", "audio"}}));
        QVERIFY(record->dvdOptions.isEmpty() && !record->effects);
    }

    void anItemWithAProfileFolderHasNoAudioEffectScript()
    {
        WatchedModel tree;
        OxmTaskItem *song = tree.add(Kind::Audio, "song");
        // One folder below the song is enough for audioEffectSource() to return nothing, which
        // makeAVSScriptForAudioEffect() passes on as false.
        tree.add(Kind::ProfileFolder, "profiles", song);
        QVERIFY(!OxmAvsScriptMaker::audioEffectSource(song, nullptr));
        OxmAvsScriptMaker maker;
        QVERIFY(!maker.makeAVSScriptForAudioEffect(Test::makeFolder() + "/s.avs", song, nullptr));
    }

    void dvdEmbeddedParameterTest()
    {
        WatchedModel tree;
        OxmTaskItem *title = tree.add(Kind::Title, "title");
        OxmAvsScriptMaker maker;
        // The answer is true as long as nothing else was changed: for a null item, for a title
        // without effects, and for one that has only the edit mark.
        QVERIFY(maker.DVDItemOnlyChangeEmbededParam(nullptr));
        QVERIFY(maker.DVDItemOnlyChangeEmbededParam(title));
        effectsOf(title).setEditByUser(true);
        QVERIFY(maker.DVDItemOnlyChangeEmbededParam(title));
        // Both mirrors and the turn are 0, so the brightness of 20 is the only value here that
        // differs from zero.
        editCrop(title, 0, 0, 0);
        QVERIFY(!maker.DVDItemOnlyChangeEmbededParam(title));
    }
};

// The class with Q_OBJECT is declared in this .cpp file, so the moc output has to be included
// below it.
OXM_TEST_MAIN(TestScriptMaker)
#include "tst_scriptmaker.moc"
