// A task's extra audio tracks: the blocks behind its output file, the engine runs queued to prepare them, and what the
// engine makes of both.

#include "commandline/extraaudioargs.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxfolders.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/logpoints.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/taskfixture.h"
#include "media/recordkeys.h"
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"

#include <QFile>
#include <QProcess>

namespace {

using Entry = QMap<QString, QVariant>;

// Limit for one engine run in milliseconds. A run that takes longer makes waitForFinished return
// false, and the test fails.
constexpr int EngineRunMs = 60000;

// A task whose run's temporary files the test can read.
class TaskUnderTest : public OxmTaskItem
{
public:
    using OxmTaskItem::OxmTaskItem;
    // The engine tests delete these files themselves at their end, and other tests compare the
    // list with the outputs of the queued runs.
    QStringList temporaryFiles() const { return m_runTemporaryFiles; }
};

// An audio track of the source itself. For a file the track text becomes the stream number in
// input 0, so "2" gives 0:2. For a disc it is a position among the audio records that counts from
// 1.
Entry sourceTrack(const QString &url, const QString &track)
{
    return {{EffectKey::AudioUrl, url}, {EffectKey::TrackId, track}, {EffectKey::AudioIsFile, false}};
}

// An audio file from outside the source, marked by track "-1". The duration is text such as
// "00:00:03" and matters for a looping file, where the number of plays is worked out from it.
Entry addedFile(const QString &path, bool loops = false, const QString &duration = {})
{
    return {{EffectKey::AudioUrl, path},
            {EffectKey::TrackId, QStringLiteral("-1")},
            {EffectKey::AudioIsFile, true},
            {EffectKey::PlayLoop, loops},
            {EffectKey::Duration, duration}};
}

// The profile's extra tracks by URL, each with settings of its own: aac at 128k for the first, 96k the second ...
void setExtraTracks(OxmTaskItem *task, const QStringList &urls)
{
    OxmExtAuProfileData &tracks = task->itemData()->profile().m_extAu;
    // The rate falls by 32 for each track, so the fourth gets 32k and a fifth would get 0k: give
    // at most four URLs. block() repeats the formula and these settings, so both have to change
    // together.
    for (int j = 0; j < urls.size(); ++j) {
        // The track is added first because the values below are set by its index.
        tracks.addExtAu(urls.at(j));
        tracks.setExtAuValue("acodec", "aac", j);
        tracks.setExtAuValue("ab", QString::number(128 - 32 * j) + 'k', j);
        tracks.setExtAuValue("ar", "44100", j);
        tracks.setExtAuValue("ac", "2", j);
    }
}

// Checked "Audio" entries in order; the first one is the main track and carries the stream maps' count, when given.
void setAudioEntries(OxmTaskItem *task, QList<Entry> entries, int count = 0)
{
    OxEffectModel &effects = task->itemData()->ensureEffectData();
    // A count of 0 leaves the key unwritten, which is how the row about a count that was never
    // written gets its entries.
    if (count > 0 && !entries.isEmpty())
        entries.first().insert(EffectKey::AudioSubFileCount, count);
    // Each entry is copied so that the check mark can be added without touching the list that is
    // being walked.
    for (Entry entry : entries) {
        entry.insert(EffectKey::CheckState, true);
        effects.addDataItem(EffectCategory::Audio, entry);
    }
}

// The expected block of one extra track: its input or map, the stage's length if there is one, its
// audio settings, and -newaudio to close it. The track index selects the bit rate, so index 1
// expects 96k.
QStringList block(const QStringList &source, int track, const QStringList &length = {})
{
    return source + length + QStringList{"-acodec",  "aac",   "-ab", QString::number(128 - 32 * track) + 'k',
                                         "-ar",      "44100", "-ac", "2",
                                         "-newaudio"};
}

// A list written as words separated by single blanks.
QStringList words(const char *text)
{
    // Two blanks in a row would give an empty argument, and a path with a blank would be torn
    // apart. Paths made at run time are therefore joined in as lists of their own.
    return QString::fromLatin1(text).split(u' ');
}

// A DVD stage's list as the stage assembly makes it: reader options and the source, an added main audio file with
// its map, a subtitle file, the profile's options with the split and first-pass ones, and the output.
const QStringList DvdSource = words("-@ -threads 2 -audio_track 0 -audio_format 1 -subtitle -1 -t 20.000 -i "
                                    "DVDISO:///discs/film.iso");
// The disc is input 0, the main audio file input 1 and the subtitle file input 2, so the next free
// input is 3. This list starts with DvdSource, which has to be defined above it to be filled in
// first.
const QStringList DvdStage = DvdSource
                             + words("-map 0:0 -i /music/main.mp3 -map 1:0 -i /subs/film.srt -map 2:0 -scodec copy "
                                     "-vcodec h264 -b 800k -acodec ac3 -ab 448k -ar 48000 -ac 6 -vs 700 -pass 1 "
                                     "-passlogfile /tmp/log -threads 2 -y -an /out/film.mp4");

} // namespace

// The tests build a task, give it audio entries and profile tracks, and pass a stage's argument
// list to addExtendAudioParams. They then check three results: the blocks appended to that list,
// the runs queued on the task and the temporary files it noted. The last two tests hand the lists
// to the engine and listen to the output.
class TestExtraAudio : public QObject
{
    Q_OBJECT

    TaskUnderTest *makeTask(ItemDefines::ITEM_TYPE kind)
    {
        auto *task = new TaskUnderTest(QStringLiteral("/media/source.mkv"), nullptr, nullptr);
        task->setItemType(kind);
        // The list takes ownership at once, so a failing check cannot leak the task. The returned
        // pointer is valid until cleanup.
        m_owned.emplace_back(task);
        return task;
    }
    std::vector<std::unique_ptr<OxmTaskItem>> m_owned;

private slots:
    // Runs after each test function and data row, also after a failed one, so no task outlives the
    // row that made it.
    void cleanup() { m_owned.clear(); }

    void extractionTemplateKeepsOnlyTheSourceAndTheAudioSettings()
    {
        // The added inputs and maps, the subtitle codec, -vs, both pass options and -an are gone.
        // An extraction with -an would write no sound, and one with the pass options would touch
        // the stage's pass log. The reader options in front of the source stay as they are.
        const QStringList expected = DvdSource
                                     + words("-vcodec h264 -b 800k -acodec ac3 -ab 448k -ar 48000 -ac 6 -threads 2 "
                                             "-y /out/film.mp4");
        QCOMPARE(ExtraAudio::extractionTemplate(DvdStage), expected);
        // A malformed end never loses the output file.
        QCOMPARE(ExtraAudio::extractionTemplate({"-i", "a", "-map", "/out/x.mp4"}),
                 QStringList({"-i", "a", "/out/x.mp4"}));
    }

    void canAddExtendAudioParams_data()
    {
        using namespace ItemDefines;
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sourceKind"); // of an output-profile item's source, else -1
        QTest::addColumn<bool>("allowed");
        QTest::newRow("title") << int(Title) << -1 << true;
        QTest::newRow("chapter") << int(Chapter) << -1 << true;
        QTest::newRow("audio") << int(Audio) << -1 << true;
        QTest::newRow("video") << int(Video) << -1 << true;
        // Clips and joined items refuse extra tracks when they are the task themselves.
        QTest::newRow("clip") << int(Clip) << -1 << false;
        QTest::newRow("joined video") << int(JointVideo) << -1 << false;
        QTest::newRow("joined pictures") << int(JointPictures) << -1 << false;
        QTest::newRow("joined audio") << int(JointAudio) << -1 << false;
        QTest::newRow("output of a clip") << int(OutputProfile) << int(Clip) << false;
        QTest::newRow("output of a joined video") << int(OutputProfile) << int(JointVideo) << false;
        // For an output-profile item the kind of its source decides, and the rule is looser:
        // joined pictures and joined audio are allowed here though both are refused as tasks of
        // their own.
        QTest::newRow("output of joined pictures") << int(OutputProfile) << int(JointPictures) << true;
        QTest::newRow("output of joined audio") << int(OutputProfile) << int(JointAudio) << true;
        QTest::newRow("output of a video") << int(OutputProfile) << int(Video) << true;
    }
    void canAddExtendAudioParams()
    {
        QFETCH(int, kind);
        QFETCH(int, sourceKind);
        TaskTree tree;
        OxmTaskItem *task = nullptr;
        // A source kind of -1 means that the task itself has the kind under test. Otherwise the
        // task is an output-profile item placed below a source of that kind.
        if (sourceKind < 0) {
            task = tree.add(ItemDefines::ITEM_TYPE(kind));
        } else {
            OxmTaskItem *source = tree.add(ItemDefines::ITEM_TYPE(sourceKind));
            task = tree.add(ItemDefines::OutputProfile, source);
        }
        QVERIFY(task);
        // QTEST compares with the named column of the current row, so "allowed" needs no QFETCH.
        QTEST(task->canAddExtendAudioParams(), "allowed");
    }

    void blocks_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QStringList>("stage");
        QTest::addColumn<QStringList>("blocks");

        const QStringList plain{"-i", "/media/source.mkv", "-y", "/out/a.mp4"};
        const QStringList timed{"-i", "/media/source.mkv", "-t", "30", "-y", "/out/a.mp4"};
        const Entry main = sourceTrack("Track 1", "1");
        // A count of 2 says that inputs 0 and 1 are taken, so the added file becomes input 2 and
        // is mapped as 2:0.
        QTest::newRow("an added file after the inputs of the maps")
            << QList<Entry>{main, addedFile("/music/a.mp3")} << 2 << QStringList{"/music/a.mp3"} << plain
            << block({"-i", "/music/a.mp3", "-map", "2:0"}, 0);
        QTest::newRow("two added files take the next inputs")
            << QList<Entry>{main, addedFile("/music/a.mp3"), addedFile("/music/b.ogg")} << 2
            << QStringList{"/music/a.mp3", "/music/b.ogg"} << plain
            << block({"-i", "/music/a.mp3", "-map", "2:0"}, 0) + block({"-i", "/music/b.ogg", "-map", "3:0"}, 1);
        // A source track is mapped from input 0 and uses up no input number. With a count of 1 the
        // added file behind it is therefore still input 1. The -t of the stage is repeated in both
        // blocks.
        QTest::newRow("the stage's length in every block")
            << QList<Entry>{main, sourceTrack("Track 3", "2"), addedFile("/music/a.mp3")} << 1
            << QStringList{"Track 3", "/music/a.mp3"} << timed
            << block({"-map", "0:2"}, 0, {"-t", "30"}) + block({"-i", "/music/a.mp3", "-map", "1:0"}, 1, {"-t", "30"});
        QTest::newRow("a count never written reads as 1")
            << QList<Entry>{main, addedFile("/music/a.mp3")} << 0 << QStringList{"/music/a.mp3"} << plain
            << block({"-i", "/music/a.mp3", "-map", "1:0"}, 0);
        // The profile names a URL that no checked entry describes. It still gets an input and a
        // map instead of being dropped.
        QTest::newRow("a URL without an entry is an added file")
            << QList<Entry>{main} << 1 << QStringList{"/music/lost.wav"} << plain
            << block({"-i", "/music/lost.wav", "-map", "1:0"}, 0);
        // A missing track must not turn the entry into a source track, which would be mapped from
        // input 0.
        Entry noTrack = addedFile("/music/panel.mp3");
        noTrack.remove(EffectKey::TrackId);
        QTest::newRow("an added file without a track")
            << QList<Entry>{main, noTrack} << 1 << QStringList{"/music/panel.mp3"} << plain
            << block({"-i", "/music/panel.mp3", "-map", "1:0"}, 0);
        QTest::newRow("no entries at all") << QList<Entry>{} << 0 << QStringList{"/music/a.mp3"} << plain
                                           << block({"-i", "/music/a.mp3", "-map", "1:0"}, 0);
        // Without extra tracks the stage's list has to come back unchanged, whatever the count
        // says.
        QTest::newRow("an empty extra-audio list")
            << QList<Entry>{main} << 2 << QStringList{} << plain << QStringList{};
    }
    void blocks()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(int, count);
        QFETCH(QStringList, urls);
        QFETCH(QStringList, stage);
        QFETCH(QStringList, blocks);
        OxmTaskItem *task = makeTask(ItemDefines::Video);
        setAudioEntries(task, entries, count);
        setExtraTracks(task, urls);
        QStringList args = stage;
        task->addExtendAudioParams(args);
        // Blocks go behind the output file, so the stage's own arguments have to stay untouched in
        // front of them.
        QCOMPARE(args, stage + blocks);
        // Source tracks of a file and added files that do not loop are read directly, so nothing
        // is queued.
        QCOMPARE(task->extAudioCount(), 0);
        QVERIFY(task->extAudioParams().isEmpty());
    }

    void loopingFileGetsARepeatedCopy_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("stage");
        QTest::addColumn<QString>("repeats");
        QTest::addColumn<QString>("suffix");
        // 10 s over 3 s is 3.33 plays, rounded up to 4. The copy lasts 12 s, and the -t 10 in the
        // block cuts the rest.
        QTest::newRow("10 s over a file of 3 s")
            << "/music/loop.mp3" << QStringList{"-i", "/v.mkv", "-t", "10", "-y", "/out/a.mp4"} << "4"
            << ".mp3";
        // Without -t the needed length is unknown. The file is played once, but still through a
        // copy.
        QTest::newRow("no length: one play")
            << "/music/loop.mp3" << QStringList{"-i", "/v.mkv", "-y", "/out/a.mp4"} << "1"
            << ".mp3";
        // The dot belongs to the folder v1.2 and must not be read as the start of a suffix. The
        // copy then gets .mka.
        QTest::newRow("a name without a suffix")
            << "/music/v1.2/loop" << QStringList{"-i", "/v.mkv", "-y", "/out/a.mp4"} << "1"
            << ".mka";
    }
    void loopingFileGetsARepeatedCopy()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, stage);
        QFETCH(QString, repeats);
        TaskUnderTest *task = makeTask(ItemDefines::Video);
        setAudioEntries(task, {sourceTrack("Track 1", "1"), addedFile(path, true, "00:00:03")}, 1);
        setExtraTracks(task, {path});
        QStringList args = stage;
        task->addExtendAudioParams(args);

        QCOMPARE(task->extAudioCount(), 1);
        QCOMPARE(task->extAudioParams().size(), 1);
        const QStringList run = task->extAudioParams().constFirst();
        // The output is the last argument of a queued run. Its name is made up at run time, so the
        // test takes it from there and builds the other expectations on it.
        const QString copy = run.last();
        QCOMPARE(run, QStringList({"-@", "-y", "-repeat", repeats, "-ifo", path, "-acodec", "copy", copy}));
        QVERIFY(copy.startsWith(Ox::tempPath() + '/'));
        // The made-up part of the name ends with a closing brace, so the text behind the last one
        // is the suffix.
        QTEST(copy.mid(copy.lastIndexOf('}') + 1), "suffix");
        const QStringList length = stage.contains("-t") ? QStringList{"-t", "10"} : QStringList{};
        // The block reads the copy and not the original file, so the queued run has to finish
        // before the stage starts.
        QCOMPARE(args, stage + block({"-i", copy, "-map", "1:0"}, 0, length));
        QCOMPARE(task->temporaryFiles(), QStringList{copy});
    }

    void dvdTracksAreExtracted()
    {
        TaskUnderTest *task = makeTask(ItemDefines::Title);
        // The numbers in the audio records feed the reader options of the extraction runs. Track
        // "2" is the second audio record and gives -audio_track 1 and -audio_format 2, while track
        // "3" gives 2 and 0.
        task->itemData()->setStreams({
            TaskTree::stream("video"),
            TaskTree::stream("audio", {{Key::AudioTrack, 0}, {Key::AudioFormat, 1}}),
            TaskTree::stream("audio", {{Key::AudioTrack, 1}, {Key::AudioFormat, 2}}),
            TaskTree::stream("audio", {{Key::AudioTrack, 2}, {Key::AudioFormat, 0}}),
        });
        // The main audio is an added file, so added files are mapped; extracted tracks take inputs of their own.
        setAudioEntries(task,
                        {addedFile("/music/main.mp3"), addedFile("/music/extra.mp3"), sourceTrack("French", "2"),
                         sourceTrack("German", "3"), addedFile("/music/last.mp3")},
                        3);
        // The main audio is left out here. The index in this list, 0 to 3, selects the settings of
        // each track.
        setExtraTracks(task, {"/music/extra.mp3", "French", "German", "/music/last.mp3"});
        QStringList args = DvdStage;
        task->addExtendAudioParams(args);

        // Four extra tracks give two runs: the disc's own tracks are extracted, and the added
        // files are read as they are.
        QCOMPARE(task->extAudioCount(), 2);
        const QList<QStringList> runs = task->extAudioParams();
        QCOMPARE(runs.size(), 2);
        const QString french = runs.at(0).last();
        const QString german = runs.at(1).last();
        // Both runs would write to the same file if their names were equal, and the second would
        // replace the first.
        QVERIFY(french != german);
        for (const QString &name : {french, german})
            QVERIFY2(name.startsWith(Ox::tempPath() + '/') && name.endsWith(".mka"), qPrintable(name));

        // The extraction template with the record's track and format, -vn in place of the video
        // codec, the extra track's own audio settings in place of the main ones, and the temporary
        // file as output.
        const auto extraction = [](const QString &track, const QString &format, int j, const QString &output) {
            return words("-@ -threads 2 -audio_track") + QStringList{track, "-audio_format", format}
                   + words("-subtitle -1 -t 20.000 -i DVDISO:///discs/film.iso -vn -b 800k -acodec aac -ab")
                   + QStringList{QString::number(128 - 32 * j) + 'k'} + words("-ar 44100 -ac 2 -threads 2 -y")
                   + QStringList{output};
        };
        // The index is the track's place in the profile and not the number of the run. French is 1
        // and gets 96k, German is 2 and gets 64k.
        QCOMPARE(runs.at(0), extraction("1", "2", 1, french));
        QCOMPARE(runs.at(1), extraction("2", "0", 2, german));

        const QStringList length{"-t", "20.000"};
        // With a count of 3 the first added file is input 3. The extracted files take inputs 4 and
        // 5 without a map, so the last added file has to be mapped as 6:0.
        QCOMPARE(args, DvdStage + block({"-i", "/music/extra.mp3", "-map", "3:0"}, 0, length)
                           + block({"-i", french}, 1, length) + block({"-i", german}, 2, length)
                           + block({"-i", "/music/last.mp3", "-map", "6:0"}, 3, length));
        QCOMPARE(task->temporaryFiles(), QStringList({french, german}));
    }

    void dvdAddedFilesAreNotMappedWithTheDiscsOwnAudio()
    {
        OxmTaskItem *task = makeTask(ItemDefines::Chapter);
        // The main track comes from the disc, so the stage has no maps. The added file gets none
        // either, although the count is 2.
        setAudioEntries(task, {sourceTrack("English", "1"), addedFile("/music/a.mp3")}, 2);
        setExtraTracks(task, {"/music/a.mp3"});
        const QStringList stage{"-i", "DVDISO:///discs/film.iso", "-vcodec", "h264", "-y", "/out/film.mp4"};
        QStringList args = stage;
        task->addExtendAudioParams(args);
        QCOMPARE(args, stage + block({"-i", "/music/a.mp3"}, 0));
    }

    void dvdTrackLookup_data()
    {
        QTest::addColumn<QString>("trackId");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("track");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("logPoints");
        // The records are numbered from 4 and 7 upwards, so a result that was merely the position
        // in the list would not pass.
        QTest::newRow("the first track") << "1" << 1 << true << 4 << 7 << 0;
        QTest::newRow("the second track") << "2" << 2 << true << 5 << 8 << 0;
        // Track 0 and text that is no number fail quietly, without a log point.
        QTest::newRow("track 0") << "0" << 1 << false << -9 << -9 << 0;
        QTest::newRow("not a number") << "en" << 1 << false << -9 << -9 << 0;
        // A number outside the records fails too but is logged once, because the entry and the
        // disc's streams disagree.
        QTest::newRow("past the records") << "5" << 2 << false << -9 << -9 << 1;
        QTest::newRow("below the records") << "-3" << 2 << false << -9 << -9 << 1;
        // Taking 1 from this number to get an index would overflow an int, so it has to be turned
        // away before such a step.
        QTest::newRow("the lowest number") << "-2147483648" << 2 << false << -9 << -9 << 1;
        // With no audio records at all the lookup fails without a log point, even for track 1.
        QTest::newRow("no audio records") << "1" << 0 << false << -9 << -9 << 0;
    }
    void dvdTrackLookup()
    {
        QFETCH(QString, trackId);
        QFETCH(int, records);
        OxmTaskItem *task = makeTask(ItemDefines::Title);
        RecordList streams{TaskTree::stream("video")};
        for (int i = 0; i < records; ++i)
            streams.append(TaskTree::stream("audio", {{Key::AudioTrack, 4 + i}, {Key::AudioFormat, 7 + i}}));
        task->itemData()->setStreams(streams);
        LogPoints points("extraaudioruns.cpp");
        // Both start at -9, a value that no record holds, to show that a failed lookup leaves the
        // caller's variables alone.
        int track = -9;
        int format = -9;
        QTEST(task->getDVDAudioParamFromTrack(trackId, &track, &format), "found");
        QTEST(track, "track");
        QTEST(format, "format");
        QTEST(points.count(), "logPoints");
    }

    // Runs the queued lists, then the stage's own, through the engine, each to a good end.
    static void runQueued(OxmTaskItem *task, const QStringList &stage)
    {
        // The stage goes last because its blocks read the files that the queued runs write. Qt
        // Test does not call this slot by itself, since it takes arguments.
        QList<QStringList> runs = task->extAudioParams();
        runs.append(stage);
        for (const QStringList &run : std::as_const(runs)) {
            QProcess engine;
            engine.start(OxmConvertTaskUtils::s_encCmd(), run);
            // A failed check returns from this helper and not from the test, which is why callers
            // ask currentTestFailed afterwards.
            QVERIFY(engine.waitForFinished(EngineRunMs));
            QVERIFY2(engine.exitStatus() == QProcess::NormalExit && engine.exitCode() == 0,
                     engine.readAllStandardError().constData());
        }
    }

    // The queued copy and the conversion with its extra track, run by the engine in the order the task runs them.
    void engineMakesTheExtraTracks()
    {
        const QString folder = Test::makeFolder();
        Test::ClipRecipe recipe;
        recipe.seconds = 4.0;
        const QString video = Test::makeClip(folder + "/video.mkv", recipe);
        Test::ClipRecipe tone;
        tone.seconds = 1.5;
        // No picture size and a single tone of 880 Hz, a pitch that the test can find again in the
        // output.
        tone.size = {};
        tone.audio = {{880}};
        const QString loop = Test::makeClip(folder + "/loop.mp3", tone);
        const QString output = folder + "/out.mkv";

        TaskUnderTest *task = makeTask(ItemDefines::Video);
        // 4 s over 1.5 s is 2.67, so the loop is played 3 times and its 4.5 s are cut to the
        // stage's 4.
        setAudioEntries(task, {sourceTrack("Track 1", "1"), addedFile(loop, true, "00:00:01.5")}, 1);
        setExtraTracks(task, {loop});
        QStringList args = words("-@ -threads 2 -t 4.000 -i") + QStringList{video}
                           + words("-map 0:0 -map 0:1 -vcodec mpeg4 -acodec mp2 -threads 2 -y") + QStringList{output};
        task->addExtendAudioParams(args);

        runQueued(task, args);
        if (QTest::currentTestFailed())
            return;
        const Test::MediaFacts facts = Test::mediaFacts(output);
        // The stage maps one picture and one sound stream. The second audio stream can only come
        // from the appended block.
        QCOMPARE(facts.streams, QStringList({"video", "audio", "audio"}));
        // The extra track has the aac of its own settings, while the main track is asked for as
        // mp2.
        QCOMPARE(facts.codecs.last(), "aac");
        QVERIFY2(qAbs(facts.seconds - 4.0) < 0.3, qPrintable(QString::number(facts.seconds)));
        // The repeated tone still sounds near the end of the output, which the file alone would not reach.
        QVERIFY(qAbs(Test::pitchAt(output, 3.5, 1) - 880.0) < 20.0);
        for (const QString &path : task->temporaryFiles())
            QFile::remove(path);
    }

    // A second track of the disc is extracted by its own run and added to the output beside the first.
    void engineExtractsADvdTrack()
    {
        const QString folder = Test::makeFolder();
        const QString dvd = Test::makeDvdFolder(folder + "/dvd");
        const QString output = folder + "/film.mkv";
        TaskUnderTest *task = makeTask(ItemDefines::Title);
        // The two audio records stand for the disc's tracks 0 and 1. Entry "2" below leads to the
        // second record and so to -audio_track 1 in the extraction run.
        task->itemData()->setStreams({
            TaskTree::stream("video"),
            TaskTree::stream("audio", {{Key::AudioTrack, 0}, {Key::AudioFormat, 0}}),
            TaskTree::stream("audio", {{Key::AudioTrack, 1}, {Key::AudioFormat, 0}}),
        });
        setAudioEntries(task, {sourceTrack("English", "1"), sourceTrack("French", "2")}, 1);
        setExtraTracks(task, {"French"});
        QStringList args =
            words("-@ -threads 2 -pgc 1 -audio_track 0 -audio_format 0 -subtitle -1 -t 2.000 -i") + QStringList{dvd}
            + words("-vcodec mpeg4 -acodec mp2 -ab 128k -ar 48000 -ac 2 -threads 2 -y") + QStringList{output};
        task->addExtendAudioParams(args);
        QCOMPARE(task->extAudioCount(), 1);

        runQueued(task, args);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Test::mediaFacts(output).streams, QStringList({"video", "audio", "audio"}));
        // The first stream is expected at 440 Hz and the second at 880 Hz. Equal pitches would
        // mean that the extraction had read the main track again.
        QVERIFY(qAbs(Test::pitchAt(output, 1.0, 0) - 440.0) < 15.0);
        QVERIFY(qAbs(Test::pitchAt(output, 1.0, 1) - 880.0) < 15.0);
        for (const QString &path : task->temporaryFiles())
            QFile::remove(path);
    }
};

OXM_TEST_MAIN(TestExtraAudio)
#include "tst_extraaudio.moc"
