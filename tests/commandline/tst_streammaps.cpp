/*
 * Checks which stream-mapping arguments a conversion task produces for file and disc sources, and
 * how subtitles and looped sound files are handled on the way. Helpers build small property maps
 * for streams and chosen effects, and a fixture puts them on a task item in a tree. The
 * table-driven tests then compare the returned argument list, and read back the input count that
 * the mapping call stores in the audio entry. Later tests make real clips, so that the repeated
 * copy, its removal and a full encoder run are checked on actual files. The Apple profile is
 * written to disk before the tests and removed after them.
 */
#include "commandline/streammaps.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxfolders.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/logpoints.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/taskfixture.h"
#include "profiles/oxprofilemanager.h"
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

#include <QDir>
#include <QFileInfo>

using namespace ItemDefines;

namespace {

using Props = QMap<QString, QVariant>;

OxProfileManager *manager()
{
    return OxProfileManager::instance(nullptr, false);
}

QString shipped(const QString &name)
{
    return manager()->profileFolder() + u'/' + name + QStringLiteral(".format.xml");
}

// Video at container index 0, sound at 1; with the sound first for a disc, whose picture is mapped by position.
QVector<Props> fileStreams(bool withAudio = true)
{
    QVector<Props> streams{TaskTree::stream("video", {{"index", "0.0"}})};
    // Left out for a silent source, where asking for the first track must give no sound map.
    if (withAudio)
        streams.append(TaskTree::stream("audio", {{"index", "0.1"}}));
    return streams;
}

// The list order disagrees with the indexes on purpose: the picture has index 0.0 but sits at
// position 1. A disc map of 0:1 therefore proves that the position was used, while the index would
// have given 0:0.
QVector<Props> discStreams()
{
    return {TaskTree::stream("audio", {{"index", "0.1"}}), TaskTree::stream("video", {{"index", "0.0"}})};
}

// The id goes into the map as it stands: "3" gives 0:3 even though fileStreams() lists no such
// stream. Both "-1" and "" ask for the first sound track of the source.
Props track(const char *id)
{
    return {{"trackid", id}};
}

// The default length has to agree with the clip when a real file is looped, because the number of
// plays is worked out from this text and not from the file.
Props audioFile(const QString &path, bool loop = false, const char *length = "00:00:02.000")
{
    return {{"audio_isfile", true}, {"audio_url", path}, {"play_loop", loop}, {"duration", length}};
}

// The path need not exist for tests that just compare arguments. The encoder run puts a real file
// in its place.
Props subtitleFile(const char *codec = "srt")
{
    return {{"index", "0"},
            {"sub_fromfile", true},
            {"sub_url", "/subs/a.srt"},
            {"sub_codec_name", codec},
            {"sub_save_as_stream", true}};
}

// A subtitle already inside the source: it adds no input, so the input count stays as it was.
Props subtitleStream(const char *index, const char *codec)
{
    return {{"index", index}, {"sub_codec_name", codec}, {"sub_save_as_stream", true}};
}

// A task of the kind with the profile, the streams and the chosen entries; an empty entry chooses nothing.
struct Task
{
    // Not deleted here. The item comes from the tree, so the tree must be declared before the task
    // and outlive it.
    OxmTaskItem *item;

    Task(TaskTree &tree, ITEM_TYPE kind, const QString &profile, const QVector<Props> &streams, const Props &audio = {},
         const Props &subtitle = {})
        : item(tree.add(kind))
    {
        OxmTaskItemData &store = *item->itemData();
        store.profile().setUrl(profile);
        store.setStreams(streams);
        // Creates the effect data even when both entries are empty. That separates "nothing
        // chosen" from "no effect data", which mapsNeedEffects() covers by not using this struct.
        OxEffectModel &effects = store.ensureEffectData();
        // Tests for a map without keys, not for empty values: track("") still has a trackid key
        // and is added as a choice.
        if (!audio.isEmpty())
            effects.addDataItem(EffectCategory::Audio, withCheck(audio));
        if (!subtitle.isEmpty())
            effects.addDataItem(EffectCategory::Subtitle, withCheck(subtitle));
    }

    // Takes the entry by value, so the caller's map stays unmarked.
    static Props withCheck(Props entry)
    {
        entry.insert(EffectKey::CheckState, true);
        return entry;
    }

    // The count the maps leave in the chosen audio entry; -1 when none was written.
    int inputCount() const
    {
        // Reads the first audio entry, so without a chosen sound there is nowhere to find a count
        // and the result is -1, whatever was mapped.
        const QVariant count =
            item->itemData()->effectData()->data(EffectKey::AudioSubFileCount, EffectCategory::Audio, 0);
        return count.isValid() ? count.toInt() : -1;
    }
};

// Naming a video codec is what lets video outputs be mapped outside the probe; with an empty list
// the same profile gives no maps.
const QStringList encoded{"-vcodec", "h264"};

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row. As
// the class is declared in a .cpp file, its moc output has to be included at the end.
class TestStreamMaps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void subtitleRules_data();
    void subtitleRules();
    void repeatCounts_data();
    void repeatCounts();
    void copySuffixes();
    void maps_data();
    void maps();
    void mapsNeedEffects();
    void discMaps_data();
    void discMaps();
    void repeatedCopyFillsTheOutput();
    void failedCopyLeavesAnEmptyFile();
    void engineCarriesTheMappedFiles();

private:
    // Set in initTestCase(), which Qt Test runs before the data functions, so maps_data() can
    // already use the path in its rows.
    QString m_apple;
};

void TestStreamMaps::initTestCase()
{
    m_apple = manager()->customProfileFolder() + QStringLiteral("/fixture_apple.format.xml");
    Test::writeFile(m_apple,
                    "<?xml version=\"1.0\"?>\n<profile id=\"ipad_h264\" kind=\"video\"><name>Pad</name></profile>\n");
    // Has to follow the write: the fixture must be on disk before the manager is called this way.
    OxProfileManager::instance(nullptr, true);
}

void TestStreamMaps::cleanupTestCase()
{
    // Takes away the whole custom profile folder with its contents, not just the fixture written
    // above.
    QDir(manager()->customProfileFolder()).removeRecursively();
}

void TestStreamMaps::subtitleRules_data()
{
    QTest::addColumn<bool>("mkv");
    QTest::addColumn<bool>("apple");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<bool>("stored");
    // Compared in rows that refuse storage too, since the codec choice does not ask whether the
    // subtitle can be stored. An Apple output gives "Timed text" even for dvdsub.
    QTest::addColumn<QString>("value");
    QTest::newRow("mkv stores any") << true << false << "dvdsub" << true << "copy";
    QTest::newRow("mkv turns timed text into ass") << true << false << "Timed text" << true << "ass";
    QTest::newRow("mkv, no codec name") << true << false << "" << true << "copy";
    QTest::newRow("apple stores text") << false << true << "srt" << true << "Timed text";
    QTest::newRow("apple, codec compared with case") << false << true << "SRT" << false << "Timed text";
    QTest::newRow("apple refuses pictures") << false << true << "dvdsub" << false << "Timed text";
    QTest::newRow("other outputs burn in") << false << false << "ass" << false << "copy";
}

void TestStreamMaps::subtitleRules()
{
    QFETCH(bool, mkv);
    QFETCH(bool, apple);
    QFETCH(QString, codec);
    QFETCH(bool, stored);
    QFETCH(QString, value);
    QCOMPARE(StreamMaps::canStoreSubtitle(mkv, apple, codec), stored);
    QCOMPARE(StreamMaps::subtitleCodec(apple, codec), value);
}

void TestStreamMaps::repeatCounts_data()
{
    QTest::addColumn<QString>("outputLength");
    QTest::addColumn<QString>("fileLength");
    QTest::addColumn<int>("count");
    // The expected numbers fit the whole part of the quotient plus one: 10 / 3 is 3.33, so 3 + 1 =
    // 4 plays.
    QTest::newRow("10 s over 3 s") << "10.000"
                                   << "00:00:03" << 4;
    // An exact multiple still gets one play more: 50 / 25 is 2, so 3 are expected.
    QTest::newRow("50 s over 25 s") << "50.000"
                                    << "00:00:25.000" << 3;
    // The half second matters: 7200 / 3600.5 is just under 2, giving 1 + 1 = 2, where a plain hour
    // would give 3.
    QTest::newRow("hours and fractions") << "7200.000"
                                         << "01:00:00.5" << 2;
    QTest::newRow("no output length") << ""
                                      << "00:00:03" << 1;
    QTest::newRow("output length 0") << "0.000"
                                     << "00:00:03" << 1;
    // A clock text needs hours, minutes and seconds; one that cannot be used falls back to a
    // single play.
    QTest::newRow("file length of two fields") << "10.000"
                                               << "00:03" << 1;
    QTest::newRow("file length that does not read") << "10.000"
                                                    << "a:b:c" << 1;
}

void TestStreamMaps::repeatCounts()
{
    QFETCH(QString, outputLength);
    QFETCH(QString, fileLength);
    QFETCH(int, count);
    QCOMPARE(StreamMaps::repeatCount(outputLength, StreamMaps::clockSeconds(fileLength)), count);
}

void TestStreamMaps::copySuffixes()
{
    QCOMPARE(StreamMaps::copySuffix("/music/song.flac"), ".flac");
    // The dot belongs to the folder, so it must not be taken for the start of a suffix;
    // ".tapes/song" would spoil the name of the copy.
    QCOMPARE(StreamMaps::copySuffix("/music/old.tapes/song"), ".mka");
    QCOMPARE(StreamMaps::copySuffix("song"), ".mka");
    // The path with a blank stays one unquoted list element, as the arguments go to the program as
    // a list.
    QCOMPARE(StreamMaps::repeatArgs(3, "/a b/s.mp3", "/t/0.mp3"),
             (QStringList{"-@", "-y", "-repeat", "3", "-ifo", "/a b/s.mp3", "-acodec", "copy", "/t/0.mp3"}));
}

void TestStreamMaps::maps_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("probe");
    QTest::addColumn<bool>("sourceAudio");
    QTest::addColumn<Props>("audio");
    QTest::addColumn<Props>("subtitle");
    QTest::addColumn<QStringList>("maps");
    // Inputs the encoder will have: 1 for the source, plus one for an added sound file and one for
    // an added subtitle file. It is -1 when the mapping wrote nothing.
    QTest::addColumn<int>("count");

    const QString mp4 = shipped("mp4");
    const QString mkv = shipped("mkv");
    const QString mp3 = shipped("mp3");
    const QString jpg = shipped("jpg");
    const QStringList muted{"-vcodec", "h264", "-an"};
    QTest::newRow("no video codec in the main list")
        << mp4 << QStringList{} << false << true << track("1") << Props{} << QStringList{} << -1;
    // Same empty argument list as the row before, but the probe does not wait for a video codec.
    QTest::newRow("the probe maps anyway") << mp4 << QStringList{} << true << true << track("1") << Props{}
                                           << QStringList{"-map", "0:0", "-map", "0:1"} << 1;
    QTest::newRow("first source track") << mp4 << encoded << false << true << track("-1") << Props{}
                                        << QStringList{"-map", "0:0", "-map", "0:1"} << 1;
    QTest::newRow("an empty track is the first")
        << mp4 << encoded << false << true << track("") << Props{} << QStringList{"-map", "0:0", "-map", "0:1"} << 1;
    QTest::newRow("first track of a silent source")
        << mp4 << encoded << false << false << track("-1") << Props{} << QStringList{"-map", "0:0"} << 1;
    QTest::newRow("no video") << mp4 << QStringList{"-vcodec", "h264", "-vn"} << false << true << track("3") << Props{}
                              << QStringList{"-map", "0:3"} << 1;
    // Here the mapping adds -an itself. In the next row the caller's list already holds it, so it
    // is not repeated.
    QTest::newRow("no audio chosen") << mp4 << encoded << false << true << Props{} << Props{}
                                     << QStringList{"-map", "0:0", "-an"} << -1;
    QTest::newRow("audio off") << mp4 << muted << false << true << track("1") << Props{} << QStringList{"-map", "0:0"}
                               << 1;
    // The -an in the arguments is ignored by the probe, so the sound is mapped as 0:1, unlike in
    // the row before.
    QTest::newRow("the probe reads audio off from the profile only")
        << mp4 << muted << true << true << track("1") << Props{} << QStringList{"-map", "0:0", "-map", "0:1"} << 1;
    QTest::newRow("picture output: no audio, not even -an")
        << jpg << encoded << false << true << Props{} << Props{} << QStringList{"-map", "0:0"} << -1;
    // Input numbers follow the order of the -i options: the source is 0, the sound file 1 and the
    // subtitle file 2, which makes 3 inputs.
    QTest::newRow("audio file and subtitle file")
        << mkv << encoded << false << true << audioFile("/music/a.mp3") << subtitleFile()
        << QStringList{"-map", "0:0",         "-i",   "/music/a.mp3", "-map",    "1:0",
                       "-i",   "/subs/a.srt", "-map", "2:0",          "-scodec", "copy"}
        << 3;
    // The original path appears although looping is on: a probe makes no repeated copy.
    QTest::newRow("the probe maps a looped file itself")
        << mp4 << encoded << true << true << audioFile("/nowhere/a.mp3", true) << Props{}
        << QStringList{"-map", "0:0", "-i", "/nowhere/a.mp3", "-map", "1:0"} << 2;
    // With no sound file in between, the subtitle file moves up to input 1, so its map is 1:0 and
    // not 2:0.
    QTest::newRow("subtitle file alone") << mkv << encoded << false << true << track("-1") << subtitleFile()
                                         << QStringList{"-map",        "0:0",  "-map", "0:1",     "-i",
                                                        "/subs/a.srt", "-map", "1:0",  "-scodec", "copy"}
                                         << 2;
    // The subtitle comes from input 0, so the count stays 1. Its codec is changed to ass because
    // mkv does not take timed text as it is.
    QTest::newRow("source subtitle in timed text")
        << mkv << encoded << false << true << track("-1") << subtitleStream("2", "Timed text")
        << QStringList{"-map", "0:0", "-map", "0:1", "-map", "0:2", "-scodec", "ass"} << 1;
    QTest::newRow("subtitle of no stream")
        << mkv << encoded << false << true << track("-1") << subtitleStream("-1", "srt")
        << QStringList{"-map", "0:0", "-map", "0:1"} << 1;
    QTest::newRow("apple player stores text")
        << m_apple << encoded << false << true << track("-1") << subtitleFile()
        << QStringList{"-map", "0:0", "-map", "0:1", "-i", "/subs/a.srt", "-map", "1:0", "-scodec", "Timed text"} << 2;
    QTest::newRow("apple player burns pictures in")
        << m_apple << encoded << false << true << track("-1") << subtitleStream("2", "dvdsub")
        << QStringList{"-map", "0:0", "-map", "0:1"} << 1;
    // Without sub_save_as_stream the subtitle gets no map, even in mkv, which could store it.
    QTest::newRow("not stored unless asked")
        << mkv << encoded << false << true << track("-1") << Props{{"index", "2"}, {"sub_codec_name", "srt"}}
        << QStringList{"-map", "0:0", "-map", "0:1"} << 1;
    // An audio output needs no video codec, passes over the subtitle file and leaves the count
    // unwritten although a sound entry exists.
    QTest::newRow("audio output maps the chosen track only")
        << mp3 << QStringList{} << false << true << track("2") << subtitleFile() << QStringList{"-map", "0:2"} << -1;
    QTest::newRow("audio output, first track")
        << mp3 << QStringList{} << false << true << track("-1") << Props{} << QStringList{"-map", "0:1"} << -1;
    QTest::newRow("audio output of a silent source")
        << mp3 << QStringList{} << false << false << track("-1") << Props{} << QStringList{} << -1;
}

void TestStreamMaps::maps()
{
    QFETCH(QString, profile);
    QFETCH(QStringList, args);
    QFETCH(bool, probe);
    QFETCH(bool, sourceAudio);
    QFETCH(Props, audio);
    QFETCH(Props, subtitle);
    QFETCH(QStringList, maps);
    QFETCH(int, count);

    TaskTree tree;
    const Task task(tree, Video, profile, fileStreams(sourceAudio), audio, subtitle);
    // Must come before inputCount(), because this call is what writes the count.
    QCOMPARE(task.item->getStreamMap(args, task.item, probe), maps);
    QCOMPARE(task.inputCount(), count);
}

void TestStreamMaps::mapsNeedEffects()
{
    TaskTree tree;
    // Added straight to the tree and not through Task, so no effect data is created for it.
    OxmTaskItem *item = tree.add(Video);
    item->itemData()->profile().setUrl(shipped("mp4"));
    item->itemData()->setStreams(fileStreams());
    LogPoints points(QStringLiteral("streammaps.cpp"));
    QCOMPARE(item->getStreamMap(encoded, item, false), QStringList());
    QCOMPARE(points.count(), 1);
    item->itemData()->profile().setUrl(shipped("mp3"));
    QCOMPARE(item->getStreamMap(encoded, item, false), QStringList());
    // The counter adds up over the test: still 1 means that the audio output returned its empty
    // list without a log point of its own.
    QCOMPARE(points.count(), 1);

    // Without a picture the sound is still mapped, after a log point.
    const Task silent(tree, Video, shipped("mp4"), {TaskTree::stream("audio", {{"index", "0.0"}})}, track("-1"));
    QCOMPARE(silent.item->getStreamMap(encoded, silent.item, false), (QStringList{"-map", "0:0"}));
    QCOMPARE(points.count(), 2);
}

void TestStreamMaps::discMaps_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Props>("audio");
    QTest::addColumn<Props>("subtitle");
    QTest::addColumn<QStringList>("maps");
    QTest::addColumn<int>("count");

    const QString mkv = shipped("mkv");
    QTest::newRow("audio output") << shipped("mp3") << encoded << audioFile("/music/a.mp3") << subtitleFile()
                                  << QStringList{} << -1;
    QTest::newRow("no video codec") << mkv << QStringList{} << audioFile("/music/a.mp3") << subtitleFile()
                                    << QStringList{} << -1;
    // The subtitle file is passed as an input but gets no -map, since no sound file has started
    // explicit mapping.
    QTest::newRow("subtitle file without a map")
        << mkv << encoded << track("1") << subtitleFile() << QStringList{"-i", "/subs/a.srt", "-scodec", "copy"} << 2;
    QTest::newRow("audio file maps the disc's picture by position")
        << mkv << encoded << audioFile("/music/a.mp3") << subtitleFile()
        << QStringList{"-map", "0:1",         "-i",   "/music/a.mp3", "-map",    "1:0",
                       "-i",   "/subs/a.srt", "-map", "2:0",          "-scodec", "copy"}
        << 3;
    // The caller's -an drops the sound file as an input too, so the count is 2: the disc and the
    // subtitle file.
    QTest::newRow("audio off leaves the file out")
        << mkv << QStringList{"-vcodec", "h264", "-an"} << audioFile("/music/a.mp3") << subtitleFile()
        << QStringList{"-i", "/subs/a.srt", "-scodec", "copy"} << 2;
    // An empty list does not mean that nothing happened: the count is still written as 1, unlike
    // in the first two rows.
    QTest::newRow("disc track") << mkv << encoded << track("1") << Props{} << QStringList{} << 1;
    QTest::newRow("disc subtitle") << mkv << encoded << track("1") << subtitleStream("3", "dvdsub") << QStringList{}
                                   << 1;
    QTest::newRow("picture output maps the file too")
        << shipped("jpg") << encoded << audioFile("/music/a.mp3") << Props{}
        << QStringList{"-map", "0:1", "-i", "/music/a.mp3", "-map", "1:0"} << 2;
}

void TestStreamMaps::discMaps()
{
    QFETCH(QString, profile);
    QFETCH(QStringList, args);
    QFETCH(Props, audio);
    QFETCH(Props, subtitle);
    QFETCH(QStringList, maps);
    QFETCH(int, count);

    TaskTree tree;
    const Task task(tree, Title, profile, discStreams(), audio, subtitle);
    QCOMPARE(task.item->getStreamMapForDVD(args, task.item), maps);
    QCOMPARE(task.inputCount(), count);
}

void TestStreamMaps::repeatedCopyFillsTheOutput()
{
    // The dotted folder checks that the copy takes its suffix from the file name, on a real path.
    const QString folder = Test::makeFolder() + QStringLiteral("/old.tapes");
    Test::ClipRecipe tone;
    // An empty size leaves the picture out, so the clip holds sound alone.
    tone.size = {};
    // Matches the default length in audioFile(), from which the number of plays is worked out.
    tone.seconds = 2.0;
    const QString song = Test::makeClip(folder + QStringLiteral("/tone.mp3"), tone);

    TaskTree tree;
    Task task(tree, Video, shipped("mkv"), fileStreams(), audioFile(song, true));
    task.item->itemData()->setPropValue("duration", "00:00:05.000");
    // The output is 5 s long: 5 / 2 is 2.5, so 2 + 1 = 3 plays are expected, and a copy of about 6
    // s.
    task.item->itemData()->profile().setParam("t", "5");
    const QStringList maps = task.item->getStreamMap(encoded, task.item, false);
    // A failed comparison leaves the test function here, which keeps at(3) below from reading past
    // the end of a shorter list.
    QCOMPARE(maps.size(), 6);
    // The name of the copy is not known beforehand, so it is read back and the expected list is
    // built around it.
    const QString copy = maps.at(3);
    QCOMPARE(maps, (QStringList{"-map", "0:0", "-i", copy, "-map", "1:0"}));
    QCOMPARE(QFileInfo(copy).absolutePath(), QDir(Ox::tempPath()).absolutePath());
    QCOMPARE(QFileInfo(copy).suffix(), "mp3");
    // Three plays of 2 s cover the 5 s of the output.
    const Test::MediaFacts facts = Test::mediaFacts(copy);
    QCOMPARE(facts.streams, QStringList{"audio"});
    // Some slack is needed because mp3 sound is stored in whole frames, so the length is not
    // exactly 6 s.
    QVERIFY2(qAbs(facts.seconds - 6.0) < 0.2, qPrintable(QString::number(facts.seconds)));
    // The repeated copy is one input however often the sound plays in it.
    QCOMPARE(task.inputCount(), 2);

    // Another stage makes a copy of its own; the run takes all of them away when it ends.
    const QString second = task.item->getStreamMap(encoded, task.item, false).at(3);
    QVERIFY(second != copy && QFileInfo::exists(second));
    // No encoder was started here, yet this call has to clear away the copies of both mapping
    // calls.
    task.item->killEngineSilently();
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(!QFileInfo::exists(second));
}

void TestStreamMaps::failedCopyLeavesAnEmptyFile()
{
    TaskTree tree;
    // The source does not exist, so the copy must fail. Its name has no suffix while its folder
    // has a dot, hence the .mka expected below.
    Task task(tree, Video, shipped("mkv"), fileStreams(), audioFile(QStringLiteral("/nowhere/a.b/noise"), true));
    const QStringList maps = task.item->getStreamMap(encoded, task.item, false);
    // The arguments keep their usual shape after the failure and still name the copy, so the
    // caller cannot tell from the list that copying went wrong.
    QCOMPARE(maps.size(), 6);
    const QFileInfo copy(maps.at(3));
    QCOMPARE(copy.absolutePath(), QDir(Ox::tempPath()).absolutePath());
    QCOMPARE(copy.suffix(), "mka");
    QVERIFY(copy.exists());
    QCOMPARE(copy.size(), 0);
    task.item->killEngineSilently();
    // The static check asks the file system again; the QFileInfo object may still hold what it
    // read before the removal.
    QVERIFY(!QFileInfo::exists(copy.filePath()));
}

void TestStreamMaps::engineCarriesTheMappedFiles()
{
    const QString folder = Test::makeFolder();
    const QString source = Test::makeClip(folder + QStringLiteral("/film.mp4"));
    Test::ClipRecipe high;
    high.size = {};
    // The pitch marks this file's sound, so that the output shows which of the two sources was
    // used.
    high.audio = {{880}};
    const QString song = Test::makeClip(folder + QStringLiteral("/high.mp3"), high);
    const QString subtitle = Test::makeSubtitle(folder + QStringLiteral("/film.srt"));

    TaskTree tree;
    Props chosenSubtitle = subtitleFile();
    chosenSubtitle.insert(EffectKey::SubUrl, subtitle);
    // Looping is off, so the song itself becomes an input and no copy is made. The listed streams
    // have to match the layout of the film clip, with its picture at 0 and its sound at 1.
    const Task task(tree, Video, shipped("mkv"), fileStreams(), audioFile(song), chosenSubtitle);
    const QString output = folder + QStringLiteral("/out.mkv");
    // The film must stand before the mapped part to be input 0; the -i options in the maps then
    // become 1 and 2. The codecs and the output path follow after them.
    const QStringList args = QStringList{"-@", "-threads", "0", "-i", source}
                             + task.item->getStreamMap(encoded, task.item, false)
                             + QStringList{"-vcodec", "h264", "-acodec", "mp3", "-threads", "0", "-y", output};
    const Test::ToolRun run = Test::runProgram(OxmConvertTaskUtils::s_encCmd(), args);
    QVERIFY2(run.exitCode == 0, run.errors.constData());

    // The picture of the film, the added file's higher tone in place of the film's, and the subtitle file.
    QCOMPARE(Test::mediaFacts(output).streams, (QStringList{"video", "audio", "subtitle"}));
    // Measured one second in, with 20 Hz of tolerance around the 880 Hz of the added file.
    QVERIFY(qAbs(Test::pitchAt(output, 1.0) - 880.0) < 20.0);
}

OXM_TEST_MAIN(TestStreamMaps)
#include "tst_streammaps.moc"
