/*
 * Checks how a task item turns stream records, and subtitle files lying beside a video, into audio
 * and subtitle entries of its effect model. A typical test fills a fresh store through setStreams
 * or the Url property, calls one of the construct functions or autoLoadSubtitle, then reads the
 * entries back through the helpers below. Streams, profile and Url have to be set before the
 * build, because the entries are worked out from them during that call. The effect model is null
 * until an entry is made, and the entries keep the order of their streams.
 */
#include "../items/logpoints.h"
#include "support/mediamaker.h"
#include "support/sandbox.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "media/record.h"
#include "profiles/oxprofilemanager.h"

#include <QDir>
#include <QFile>

using Map = QMap<QString, QVariant>;

namespace {

// The type is inserted last, so it wins over a type already present in the extra values.
Map stream(const QString &type, const Map &more = {})
{
    Map record = more;
    record.insert(Key::Type, type);
    return record;
}

// The store must already have a model, as the pointer is used unchecked. A key that was not set
// comes back as an invalid QVariant.
QVariant entryValue(const OxmTaskItemData &store, QLatin1StringView category, int index, const QString &key)
{
    return store.effectData()->data(key, category, index);
}

// toString turns a missing value into an empty string, so "" in an expected list means missing or
// empty. Tests that must tell the two apart ask isValid on the single value.
QStringList entryValues(const OxmTaskItemData &store, QLatin1StringView category, const QString &key)
{
    QStringList values;
    for (int i = 0; i < store.effectData()->childCount(category); ++i)
        values << entryValue(store, category, i, key).toString();
    return values;
}

QString templateFor(const QString &extension)
{
    return OxProfileManager::instance(nullptr, false)->templateUrl(extension, {});
}

// One complete cue: number, time line, text and closing blank line. The contents matter, since a
// file without a cue is not picked up as a subtitle.
const QByteArray SubRip = "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n";

} // namespace

// QtTest runs initTestCase first and then the slots in order. Each test builds its own stores, so
// the changed temporary folder is what they share.
class TestTrackEntries : public QObject
{
    Q_OBJECT

private slots:
    // The readers' UTF-8 copies land in the temporary folder; a name outside ASCII there shows whether their paths
    // are read back in the encoding they were written in.
    void initTestCase()
    {
        const QString folder = QDir::tempPath() + QStringLiteral("/Zw\u00f6lf \u65e5\u672c");
        QVERIFY(QDir().mkpath(folder));
        // On Unix QDir::tempPath reads TMPDIR, so from here on it returns the new folder. The
        // folder has to exist by then, and its name was built from the old value.
        qputenv("TMPDIR", QFile::encodeName(folder));
    }

    // All three builders run on a store with a video stream only, and none may create an empty
    // model. Callers can therefore take a null model to mean that there are no entries.
    void a_source_without_tracks_gets_no_model()
    {
        OxmTaskItemData store;
        store.setStreams({stream("video")});
        store.constructEmbededAudioEffectData(ItemDefines::Video, false);
        store.constructEmbededSubtitleEffectData();
        store.constructVideoConverterEmbededSubtitleEffectData();
        QVERIFY(!store.effectData());
    }

    void audio_tracks_are_named_by_position_codec_and_language()
    {
        OxmTaskItemData store;
        // Types are compared whole and without regard to case: "AUDIO" counts, "audio2" does not.
        // Positions count the audio streams alone, so the fourth record becomes "02". A stream
        // with a name of its own, such as "Director", shows neither position nor language.
        store.setStreams({stream("video"), stream("audio", {{"codec_name", "aac"}, {"channels", 2}, {"index", "0.1"}}),
                          stream("subtitle"), stream("AUDIO", {{"codec_name", "ac3"}, {"channels", 6}}),
                          stream("audio", {{"codec_name", "ac3"}, {"channels", 6}, {"language", "fre"}}),
                          stream("audio", {{"name", "Director"}, {"language", "eng"}, {"index", "2"}}),
                          stream("audio2")});
        // Set up before the build, so that what is logged during it gets counted.
        const LogPoints points("audioentries.cpp");
        store.constructEmbededAudioEffectData(ItemDefines::Video, false);
        QCOMPARE(entryValues(store, EffectCategory::Audio, EffectKey::AudioDisplayName),
                 (QStringList{"01 aac-2ch", "02 ac3-6ch", "03 ac3-6ch (French)", "Director"}));
        QCOMPARE(entryValues(store, EffectCategory::Audio, EffectKey::AudioUrl),
                 entryValues(store, EffectCategory::Audio, EffectKey::AudioDisplayName));
        // For a video only the part after the dot is kept: "0.1" gives "1", while "2" has no dot
        // and stays whole.
        QCOMPARE(entryValues(store, EffectCategory::Audio, EffectKey::TrackId), (QStringList{"1", "", "", "2"}));
        QCOMPARE(points.count(), 2); // the two streams without an index
        // The empty string in the list above really is an unset value here, not a stored empty
        // one.
        QVERIFY(!store.effectData()->data(EffectKey::TrackId, EffectCategory::Audio, 1).isValid());
        QVERIFY(!store.effectData()->data(EffectKey::BitRate, EffectCategory::Audio, 0).toInt());
        // With the default profile the first track starts checked and the next one does not.
        QCOMPARE(store.effectData()->data(EffectKey::CheckState, EffectCategory::Audio, 0), QVariant(true));
        QCOMPARE(store.effectData()->data(EffectKey::CheckState, EffectCategory::Audio, 1), QVariant(false));
        QCOMPARE(store.effectData()->data(EffectKey::AudioIsFile, EffectCategory::Audio, 0), QVariant(false));

        // Building again appends instead of replacing: the four entries become eight. streamCount
        // thus follows the entries, not the four matching streams, and a caller should build once.
        store.constructEmbededAudioEffectData(ItemDefines::Video, false);
        QCOMPARE(store.streamCount("audio"), 8);
    }

    void disc_tracks_with_the_same_language_are_told_apart()
    {
        OxmTaskItemData store;
        store.setStreams({stream("audio", {{"language", "eng"}, {"index", "0.1"}}),
                          stream("audio", {{"language", "eng"}, {"index", "0.2"}}), stream("audio", {{"index", "3"}})});
        // With the flag set, names are made of position and language. The position keeps two
        // English tracks apart, and an unknown language leaves the part after the dash empty. The
        // index is kept whole here, so "0.1" is not cut to "1".
        store.constructEmbededAudioEffectData(ItemDefines::Title, true);
        QCOMPARE(entryValues(store, EffectCategory::Audio, EffectKey::AudioDisplayName),
                 (QStringList{" 1 - English", " 2 - English", " 3 - "}));
        QCOMPARE(entryValues(store, EffectCategory::Audio, EffectKey::TrackId), (QStringList{"0.1", "0.2", "3"}));
        QCOMPARE(store.propValue(Prop::AudioTrack), QVariant(-1)); // "0.1" is no number

        OxmTaskItemData same;
        // The third stream's own name is already taken by the renamed second one, so it gets a
        // further suffix. Uniqueness is checked against names already given out, not just against
        // the streams' original names.
        same.setStreams({stream("audio", {{"name", "English"}}), stream("audio", {{"name", "English"}}),
                         stream("audio", {{"name", "English (2)"}})});
        same.constructEmbededAudioEffectData(ItemDefines::CdTrack, false);
        QCOMPARE(entryValues(same, EffectCategory::Audio, EffectKey::AudioUrl),
                 (QStringList{"English", "English (2)", "English (2) (2)"}));
        // Without an index a CD track's entries get "0", where those of a video are left without a
        // value.
        QCOMPARE(entryValues(same, EffectCategory::Audio, EffectKey::TrackId), (QStringList{"0", "0", "0"}));
    }

    void a_title_records_its_first_audio_track()
    {
        OxmTaskItemData store;
        store.setStreams({stream("audio", {{"index", "2"}}), stream("audio", {{"index", "5"}})});
        store.constructEmbededAudioEffectData(ItemDefines::Title, false);
        // The property holds the first track's index less one: "2" gives 1. This agrees with the
        // -1 in the previous test, where "0.1" reads as 0. The second track has no influence.
        QCOMPARE(store.propValue(Prop::AudioTrack), QVariant(1));
        QCOMPARE(entryValues(store, EffectCategory::Audio, EffectKey::TrackId), (QStringList{"2", "5"}));
    }

    void an_output_with_several_tracks_takes_them_all()
    {
        OxmTaskItemData store;
        // The profile must be in place before the build, as it decides whether one track or all of
        // them are checked.
        store.profile().setUrl(templateFor("avi"));
        // Guards the premise: if the avi template stopped allowing several tracks, the test fails
        // here and not in the checks below.
        QVERIFY(OxProfileManager::instance(nullptr, false)->bSupportMultiAudio(store.profile().url()));
        store.setStreams({stream("audio", {{"language", "eng"}}), stream("audio", {{"language", "eng"}}),
                          stream("audio", {{"language", "ger"}})});
        store.constructEmbededAudioEffectData(ItemDefines::Video, true);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(store.effectData()->data(EffectKey::CheckState, EffectCategory::Audio, i), QVariant(true));
        // The first track becomes the standard one and the others go to the extra list, which
        // counts from zero. Three tracks therefore give two extras, named exactly like the
        // entries.
        const OxmExtAuProfileData &tracks = store.profile().m_extAu;
        QCOMPARE(tracks.getStandardAuUrl(), " 1 - English");
        QCOMPARE(tracks.extAuCounts(), 2);
        QCOMPARE(tracks.getExtAuUrl(0), " 2 - English");
        QCOMPARE(tracks.getExtAuUrl(1), " 3 - German");
    }

    void disc_subtitles_start_unchosen()
    {
        OxmTaskItemData store;
        // The type again matches in any case but only as a whole, so "subtitles" is dropped.
        // BDSUB, in either case, is shown by position from one and language. Unnamed streams share
        // a fixed text, and the later one adds its position from zero, hence 3 for the fourth.
        store.setStreams({stream("subtitle"), stream("SubTitle", {{"name", "BDSUB"}, {"language", "eng"}}),
                          stream("subtitle", {{"name", "bdsub"}, {"language", "eng"}, {"index", "0.3"}}),
                          stream("subtitle"), stream("subtitles")});
        store.constructEmbededSubtitleEffectData();
        QCOMPARE(entryValues(store, EffectCategory::Subtitle, EffectKey::SubDisplayName),
                 (QStringList{"Embedded Subtitle", " 2 - English", " 3 - English", "Embedded Subtitle 3"}));
        QCOMPARE(entryValues(store, EffectCategory::Subtitle, EffectKey::SubUrl),
                 entryValues(store, EffectCategory::Subtitle, EffectKey::SubDisplayName));
        QCOMPARE(entryValues(store, EffectCategory::Subtitle, EffectKey::SubCodecName),
                 (QStringList{"", "BDSUB", "bdsub", ""}));
        // The disc builder keeps the index whole, unlike the one for files, which would turn "0.3"
        // into "3".
        QCOMPARE(entryValues(store, EffectCategory::Subtitle, EffectKey::SubIndex), (QStringList{"", "", "0.3", ""}));
        for (int i = 0; i < 4; ++i)
            QVERIFY(!store.effectData()->getDataItem(EffectCategory::Subtitle, i)->isChecked());
    }

    // Both builders must give each entry its own url. The suffix goes into the url and the display
    // name, while the codec name keeps the stream's text.
    void subtitle_streams_of_one_name_are_told_apart()
    {
        const QVector<Map> streams{stream("subtitle", {{"name", "English"}, {"index", "0.2"}}),
                                   stream("subtitle", {{"name", "English"}, {"index", "0.3"}}),
                                   stream("subtitle", {{"name", "English"}, {"index", "0.4"}})};
        const QStringList told{"English", "English (2)", "English (3)"};
        OxmTaskItemData disc;
        disc.setStreams(streams);
        disc.constructEmbededSubtitleEffectData();
        OxmTaskItemData file;
        file.setStreams(streams);
        file.constructVideoConverterEmbededSubtitleEffectData();
        // Pointers let the loop visit both stores without copying them.
        for (const OxmTaskItemData *store : {&disc, &file}) {
            QCOMPARE(entryValues(*store, EffectCategory::Subtitle, EffectKey::SubUrl), told);
            QCOMPARE(entryValues(*store, EffectCategory::Subtitle, EffectKey::SubDisplayName), told);
            QCOMPARE(entryValues(*store, EffectCategory::Subtitle, EffectKey::SubCodecName),
                     (QStringList{"English", "English", "English"}));
        }
    }

    // The expected values fit 25 * height / 720, rounded down, for the font and 95 percent of the
    // height for the position: 1080 lines give 37 and 1026, 480 give 16 and 456. No video stream
    // counts as 720 lines.
    void file_subtitles_are_sized_for_the_picture_data()
    {
        QTest::addColumn<QVector<Map>>("video");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("position");
        QTest::newRow("no video") << QVector<Map>{} << 25 << 684;
        QTest::newRow("1080 lines") << QVector<Map>{stream("video", {{"height", 1080}})} << 37 << 1026;
        QTest::newRow("480 lines") << QVector<Map>{stream("video", {{"height", 480}})} << 16 << 456;
        // A video stream without a height is not the same as no video: the position drops to 0 and
        // the font takes a size of its own.
        QTest::newRow("no height") << QVector<Map>{stream("video")} << 22 << 0;
    }

    void file_subtitles_are_sized_for_the_picture()
    {
        // QFETCH makes a local copy, so the subtitle streams can be appended without changing the
        // data row.
        QFETCH(QVector<Map>, video);
        OxmTaskItemData store;
        video << stream("subtitle", {{"name", "dvdsub"}, {"language", "fre"}, {"index", "0.3"}})
              << stream("subtitle", {{"name", "dvdsub"}, {"language", "fre"}, {"index", "4."}})
              << stream("subtitle", {{"name", "mov_text"}, {"language", "fre"}, {"index", "7"}});
        store.setStreams(video);
        store.constructVideoConverterEmbededSubtitleEffectData();
        // dvdsub is numbered and given its language, while mov_text is shown bare even though it
        // has one.
        QCOMPARE(entryValues(store, EffectCategory::Subtitle, EffectKey::SubDisplayName),
                 (QStringList{"01 dvdsub (French)", "02 dvdsub (French)", "mov_text"}));
        // The part after the dot is taken: "0.3" gives "3", "4." leaves nothing, and "7" without a
        // dot stays whole.
        QCOMPARE(entryValues(store, EffectCategory::Subtitle, EffectKey::SubIndex), (QStringList{"3", "", "7"}));
        QVERIFY(store.effectData()->getDataItem(EffectCategory::Subtitle, 0)->isChecked());
        QVERIFY(!store.effectData()->getDataItem(EffectCategory::Subtitle, 1)->isChecked());
        QTEST(entryValue(store, EffectCategory::Subtitle, 0, EffectKey::SubFontSize).toInt(), "fontSize");
        QTEST(entryValue(store, EffectCategory::Subtitle, 0, EffectKey::SubVPosition).toInt(), "position");
        QCOMPARE(entryValue(store, EffectCategory::Subtitle, 0, EffectKey::SubSaveAsStream), QVariant(true));
        QCOMPARE(entryValue(store, EffectCategory::Subtitle, 0, EffectKey::SubFromVideoConverter), QVariant(true));
    }

    // A missing index costs one log message, but the entry is still made and named. Only its index
    // value stays unset.
    void an_empty_index_is_logged_and_left_out()
    {
        OxmTaskItemData store;
        store.setStreams({stream("subtitle", {{"name", "ass"}})});
        const LogPoints points("subtitleentries.cpp");
        store.constructVideoConverterEmbededSubtitleEffectData();
        QCOMPARE(points.count(), 1);
        QVERIFY(!entryValue(store, EffectCategory::Subtitle, 0, EffectKey::SubIndex).isValid());
        QCOMPARE(entryValue(store, EffectCategory::Subtitle, 0, EffectKey::SubDisplayName), QVariant("01 ass"));
    }

    void subtitle_files_beside_a_video_are_picked_up()
    {
        const QString folder = Test::makeFolder();
        // Only the last extension is dropped from the video's name, so files must start with
        // "Film.part1". Contents decide as well: the .ssa file has no cue and is skipped, while
        // the .ass file holds SubRip text and is taken. Its lone byte e9 is not valid UTF-8.
        Test::writeFile(folder + "/Film.part1.srt", SubRip);
        Test::writeFile(folder + "/Film.part1.ssa", "no subtitle at all");
        Test::writeFile(folder + "/Film.part1.ass", "1\n00:00:01,000 --> 00:00:02,000\nCaf\xe9\n\n");
        OxmTaskItemData store;
        store.setPropValue(Prop::Url, folder + "/Film.part1.avi");
        store.setStreams({stream("video", {{"width", 721}, {"height", 720}})});
        // Clears the flag after the setters, so the check below shows that loading by itself does
        // not mark the item as changed.
        store.setDataDirty(false);

        store.autoLoadSubtitle();
        QVERIFY(!store.isDataDirty());
        QVERIFY(store.effectData()->editByUser());
        QCOMPARE(entryValues(store, EffectCategory::Subtitle, EffectKey::SubDisplayName),
                 (QStringList{"Film.part1.srt", "Film.part1.ass"}));
        QCOMPARE(entryValues(store, EffectCategory::Subtitle, EffectKey::SubCodecName), (QStringList{"srt", "ass"}));
        QCOMPARE(entryValue(store, EffectCategory::Subtitle, 0, EffectKey::SubUrl),
                 QVariant(folder + "/Film.part1.srt"));
        QCOMPARE(entryValue(store, EffectCategory::Subtitle, 0, EffectKey::SubTempFile), QVariant(false));
        QVERIFY(store.effectData()->getDataItem(EffectCategory::Subtitle, 0)->isChecked());
        QVERIFY(!store.effectData()->getDataItem(EffectCategory::Subtitle, 1)->isChecked());
        // Half the width rounded down: 721 gives 360. The font size and position below follow from
        // the height of 720 as for embedded subtitles.
        QCOMPARE(entryValue(store, EffectCategory::Subtitle, 0, EffectKey::SubHPosition), QVariant(360));
        QCOMPARE(entryValue(store, EffectCategory::Subtitle, 0, EffectKey::SubFontSize), QVariant(25));
        QCOMPARE(entryValue(store, EffectCategory::Subtitle, 0, EffectKey::SubVPosition), QVariant(684));
        QVERIFY(entryValue(store, EffectCategory::Subtitle, 0, EffectKey::SubFontName).isValid());

        // The Latin-1 file is read through a UTF-8 copy, recorded in its place.
        const QString copy = entryValue(store, EffectCategory::Subtitle, 1, EffectKey::SubUrl).toString();
        QCOMPARE(entryValue(store, EffectCategory::Subtitle, 1, EffectKey::SubTempFile), QVariant(true));
        QVERIFY(copy != folder + "/Film.part1.ass");
        QVERIFY(copy.startsWith(QDir::tempPath()));
        // Fails if the path was written in one encoding and read back in another, since the
        // temporary folder's name is outside ASCII.
        QVERIFY(QFileInfo::exists(copy));

        // Loading again must not add the files twice, even though the second entry's url now names
        // the copy and not the file beside the video.
        store.autoLoadSubtitle();
        QCOMPARE(store.effectData()->childCount(EffectCategory::Subtitle), 2);
    }

    void embedded_subtitles_leave_files_unchosen()
    {
        const QString folder = Test::makeFolder();
        Test::writeFile(folder + "/Film.srt", SubRip);
        OxmTaskItemData store;
        store.setPropValue(Prop::Url, folder + "/Film.mkv");
        store.setStreams({stream("subtitle", {{"name", "ass"}, {"index", "0.2"}})});
        // The embedded entry has to be built first. The file then comes second and stays
        // unchecked, whereas without embedded subtitles the first file found is checked.
        store.constructVideoConverterEmbededSubtitleEffectData();
        store.autoLoadSubtitle();
        QCOMPARE(store.effectData()->childCount(EffectCategory::Subtitle), 2);
        QVERIFY(!store.effectData()->getDataItem(EffectCategory::Subtitle, 1)->isChecked());
        QCOMPARE(entryValue(store, EffectCategory::Subtitle, 1, EffectKey::SubWidth), QVariant(0));
    }

    void a_probed_file_fills_a_store()
    {
        Test::ClipRecipe recipe;
        recipe.audio = {{440, "eng"}, {660, "eng"}};
        recipe.subtitles = {"fre"};
        const QString path = Test::makeClip(Test::makeFolder() + "/Two tracks.mkv", recipe);
        const auto record = Media::probeFile(path);
        // QVERIFY leaves the test on failure, so the record is not used below when probing found
        // nothing.
        QVERIFY(record);

        OxmTaskItemData store;
        store.setProps(record->props);
        store.setStreams(QVector<Map>(record->streams.cbegin(), record->streams.cend()));
        store.setChapters(QVector<Map>(record->chapters.cbegin(), record->chapters.cend()));
        QCOMPARE(store.mediaType(), "video");
        QCOMPARE(store.displayName(), "Two tracks");
        QVERIFY(qAbs(store.duration() - 2000) < 100);
        QCOMPARE(store.videoSize(), QSize(320, 240));

        store.constructEmbededAudioEffectData(ItemDefines::Video, false);
        store.constructVideoConverterEmbededSubtitleEffectData();
        const QStringList audio = entryValues(store, EffectCategory::Audio, EffectKey::AudioUrl);
        QCOMPARE(audio.size(), 2);
        QCOMPARE(audio.at(0).endsWith("(English)"), true);
        // Both tracks have the same language, so the position at the front of the name is what
        // separates them.
        QVERIFY(audio.at(0) != audio.at(1));
        // The indexes run through the whole file and not per type: the audio tracks are 1 and 2
        // and the subtitle is 3.
        QCOMPARE(entryValues(store, EffectCategory::Audio, EffectKey::TrackId), (QStringList{"1", "2"}));
        QCOMPARE(store.streamCount("subtitle"), 1);
        QCOMPARE(entryValue(store, EffectCategory::Subtitle, 0, EffectKey::SubIndex), QVariant("3"));
        QCOMPARE(entryValue(store, EffectCategory::Subtitle, 0, EffectKey::SubFontSize), QVariant(8)); // 240 lines
    }

    void nothing_found_makes_no_model()
    {
        const QString folder = Test::makeFolder();
        // Valid cues are not enough: with a .txt extension the file is not considered. Neither
        // candidate yields an entry, so the model must stay null.
        Test::writeFile(folder + "/Film.txt", SubRip);
        QDir(folder).mkdir("Film.srt"); // a folder is no subtitle
        OxmTaskItemData store;
        store.setPropValue(Prop::Url, folder + "/Film.mkv");
        store.autoLoadSubtitle();
        QVERIFY(!store.effectData());
    }
};

OXM_TEST_MAIN(TestTrackEntries)
#include "tst_trackentries.moc"
