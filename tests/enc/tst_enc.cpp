/*
 * Runs the engine program that lies beside the test binary as a child process on generated media,
 * and judges it by its exit code, its two output channels and what a probe finds in the files it
 * wrote. initTestCase comes first and fills the paths of the engine, the scratch folder and the
 * shared clips and DVD folder that later cases read. Most cases hand their arguments to enc(),
 * which waits for the end; those that pause, quit or relocate the engine drive a QProcess
 * themselves. Contents are told apart by measured pitch, single pixels, packet times and length,
 * so the tones, colours and durations of the sources are part of the checks. Outputs mostly share
 * one folder, where "-y" lets a later row or case replace an earlier file.
 */
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

#include "framework/oxfolders.h"
#include "media/location.h"
#include "media/sourceindex.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <unistd.h>

namespace {

// The sources these conversions start from: the second test pattern in 4:2:0 with an untagged mono tone at 48 kHz.
Test::ClipRecipe sourceRecipe(double seconds)
{
    Test::ClipRecipe recipe;
    recipe.seconds = seconds;
    recipe.pattern = QStringLiteral("testsrc2");
    recipe.pixelFormat = QStringLiteral("yuv420p");
    // The nested braces make a list with one tone in it. Its 440 Hz is what the pitch checks look
    // for in outputs made from this recipe, so changing it here breaks them.
    recipe.audio = {{440}};
    recipe.channels = 1;
    recipe.sampleRate = 48000;
    return recipe;
}

// Long enough in HD that a conversion is still running when it is asked to quit.
Test::ClipRecipe longRecipe(double seconds)
{
    Test::ClipRecipe recipe = sourceRecipe(seconds);
    // Nothing but the size changes, so the tone stays measurable: quitsDuringJoin looks for its
    // 440 Hz in an output that was ended early.
    recipe.size = {1280, 720};
    return recipe;
}

// The byte "q" ends a running conversion within 4 s with a closed output of part of the source's length.
void quitAndCheck(QProcess &process, const QString &out, double sourceSeconds)
{
    // The byte enters QProcess's own buffer here; waitForFinished below sends it down the pipe
    // while it blocks, since no event loop runs in between.
    process.write("q");
    QElapsedTimer clock;
    clock.start();
    // A check that fails here returns from this helper alone, not from the test that called it. A
    // caller with more to check has to ask QTest::currentTestFailed() first.
    QVERIFY(process.waitForFinished(4000));
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    // The exit status comes before the exit code because the code means nothing after a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    // An MP4 that was broken off before its index was written has no readable streams or length,
    // so these facts also show that the engine closed the file.
    const auto facts = Test::mediaFacts(out);
    QCOMPARE(facts.streams, (QStringList{"video", "audio"}));
    // At least a second must be missing from the source's length. With 60 s of source an output of
    // 59 s or more counts as a conversion that ran on to its end instead of quitting.
    QVERIFY2(facts.seconds > 0.0 && facts.seconds < sourceSeconds - 1, qPrintable(QString::number(facts.seconds)));
}

} // namespace

// Real conversions by the engine of generated media, judged by what the outputs hold.
class TestEnc : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase before the other slots and then runs the cases in the order
    // declared here. A slot whose name ends in _data is no case of its own: it fills the table
    // whose rows the slot of the same name runs through.
    void initTestCase();
    void convertsClip();
    void cropsAndPads();
    void appliesHooks_data();
    void appliesHooks();
    void clearsRotationAfterTurn();
    void joinsUnlikeParts();
    void encodesTwoPasses();
    void twoPassesSeeTheSameFrames_data();
    void twoPassesSeeTheSameFrames();
    void addsAudioAndSubtitle();
    void playsAnAddedSoundFromItsBeginning();
    void splitsBySize();
    void embedsCover_data();
    void embedsCover();
    void quitsAfterPause();
    void quitsDuringJoin();
    void failsClearly_data();
    void failsClearly();
    void failsOnFullDisk();
    void failsOnTruncatedSource();
    void convertsSourceOfGuessedLength();
    void takesFactsFromTheIndex_data();
    void takesFactsFromTheIndex();
    void runsIndexedFilesWithoutItsMediaReader();
    void takesHostileNames();
    void convertsDvdChapter();
    void mapsOneStreamPerDvdNumber();
    void addsSoundFileToDvdChapter();
    void countsDvdChapterAtTargetRate();
    void placesDvdSubtitle();
    void burnsDvdSubtitleAtItsTimes_data();
    void burnsDvdSubtitleAtItsTimes();
    void convertsDvdImageTitle();
    void joinsDvdTitles();
    void convertsBluRayTitle();
    void failsOnDamagedDisc();
    void convertsAudioTracks_data();
    void convertsAudioTracks();

private:
    // What one engine process left behind. The exit code starts at -1, so a Run that was not
    // filled passes neither for a success nor, in the checks for codes above 0, for a clear
    // failure.
    struct Run
    {
        int exitCode = -1;
        QByteArray output;
        QByteArray errors;
        // Wall time from before the process started until its results were in, so starting the
        // program counts as well.
        qint64 ms = 0;
    };
    // Runs the engine to its end and hands back the results without judging them: each caller has
    // to look at the exit code itself.
    Run enc(const QStringList &arguments);
    // Runs the engine with an FFmpeg that first notes which of FFmpeg's and the media reader's libraries the engine
    // has loaded by then.
    Run encNotingLibraries(const QStringList &arguments, QStringList *loaded);
    // Joins the names and creates nothing. The name may hold a subfolder, as "cd/disc.cue" does.
    QString path(const QString &name) const { return m_folder + u'/' + name; }
    // The frame at seconds of the first title's conversion from start, with the subtitle track burnt in (-1 for
    // none), converted once.
    QImage dvdSubtitleFrame(const QString &start, int track, double seconds);

    // Apart from m_subtitled, these fields are set in initTestCase and read from then on. A case
    // that changed one of them or overwrote a shared source would alter what the cases after it
    // measure.
    QString m_enc;
    QString m_folder;
    QString m_clip;                     // 4 s of the test pattern with a 440 Hz tone
    QString m_halves;                   // left half red, right half blue, silent
    QMap<QString, QString> m_subtitled; // the conversions of dvdSubtitleFrame
    QString m_dvd; // title 1: 6 s, chapters at 0, 2 and 4 s, 440 Hz "eng", 880 Hz "fre", 3 subtitles; title 2: 3 s
};

TestEnc::Run TestEnc::enc(const QStringList &arguments)
{
    QElapsedTimer clock;
    clock.start();
    Test::ToolRun tool = Test::runProgram(m_enc, arguments);
    // The list fills Run's members in the order they are declared, so a member added or moved
    // there has to be matched here. The clock is read last, after the process has ended.
    return {tool.exitCode, std::move(tool.output), std::move(tool.errors), clock.elapsed()};
}

void TestEnc::initTestCase()
{
    // The engine is taken from the folder of the test binary, not from PATH, so the cases judge
    // the one built along with them.
    m_enc = QCoreApplication::applicationDirPath() + QStringLiteral("/enc");
    m_folder = Test::makeFolder();
    m_clip = Test::makeClip(path("clip.mp4"), sourceRecipe(4));
    Test::ClipRecipe halves = sourceRecipe(2);
    // Two panes of 160 by 240 side by side make 320 by 240. A pixel at x = 20 is red and one at x
    // = 300 is blue, so one pixel is enough to tell whether a mirror or a turn took place.
    halves.graph = QStringLiteral("color=c=red:s=160x240:r=25[a];color=c=blue:s=160x240:r=25[b];[a][b]hstack");
    halves.audio = {};
    m_halves = Test::makeClip(path("halves.mp4"), halves);
    m_dvd = Test::makeDvdFolder(path("dvd"));
}

void TestEnc::convertsClip()
{
    const QString out = path("clip-out.mp4");
    // Starting at 1 s leaves 3 s of the 4 s clip, so an output of 2 s shows that both the seek and
    // the length were obeyed. Both options stand before "-i" and so belong to the source.
    const Run run = enc({"-@",      "-threads", "1",   "-ss", "1",  "-t",  "2.000",    "-i", m_clip, "-vcodec", "h264",
                         "-acodec", "libfaac",  "-ab", "96k", "-f", "mp4", "-threads", "1",  "-y",   out});
    QCOMPARE(run.exitCode, 0);
    const auto facts = Test::mediaFacts(out);
    QCOMPARE(facts.streams, (QStringList{"video", "audio"}));
    // The encoder is asked for as "libfaac", while the probe names the format it produced, "aac".
    QCOMPARE(facts.codecs, (QStringList{"h264", "aac"}));
    QVERIFY2(qAbs(facts.seconds - 2.0) < 0.15, qPrintable(QString::number(facts.seconds)));
    QVERIFY(qAbs(Test::pitchAt(out, 0.5) - 440) < 10);
    // Our progress, in seconds of output, and a log without banner, tags or statistics.
    const QList<QByteArray> progress = run.output.trimmed().split('\n');
    QVERIFY(progress.first().startsWith("time=") && progress.last().contains(" bitrate="));
    // Cuts the number out of a line such as "time=2.00 bitrate=...": the first space is at index
    // 9, and 9 - 5 leaves the four characters "2.00" after "time=". Text that is no number becomes
    // 0 and fails the comparison.
    QVERIFY(qAbs(progress.last().mid(5, progress.last().indexOf(' ') - 5).toDouble() - 2.0) < 0.1);
    const QString log = QString::fromUtf8(run.errors);
    QVERIFY(log.contains("Input #0") && log.contains("Output #0") && log.contains("Stream mapping"));
    QVERIFY(!log.contains("Metadata") && !log.contains("ffmpeg version") && !log.contains("frame I:"));
}

void TestEnc::cropsAndPads()
{
    Test::ClipRecipe red = sourceRecipe(1);
    red.colour = Qt::red;
    const QString source = Test::makeClip(path("red.mp4"), red);
    const QString out = path("padded.mp4");
    // The size given with "-s" is that of the picture without its bars: 160 lines and two bars of
    // 40 make the height of 240 checked below, and 200 by 240 with square pixels is the aspect
    // 5:6.
    const Run run = enc({"-i", source, "-cropleft", "40", "-cropright", "40", "-s", "200x160", "-padtop", "40",
                         "-padbottom", "40", "-aspect", "5:6", "-vcodec", "h264", "-y", out});
    QCOMPARE(run.exitCode, 0);
    const auto facts = Test::mediaFacts(out);
    QCOMPARE(facts.size, QSize(200, 240));
    QCOMPARE(facts.displayAspect, QStringLiteral("5:6"));
    QVERIFY(Test::pixelAt(out, 0.5, {100, 10}).value() < 30);
    QVERIFY(Test::pixelAt(out, 0.5, {100, 120}).red() > 200);
}

void TestEnc::appliesHooks_data()
{
    QTest::addColumn<QString>("hook");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");
    // The "?" parts the hook's library, its option names and their values within a single
    // argument. The rows append their own options to this common beginning, so each of them starts
    // with "?".
    const QString effects = QStringLiteral("libvhook_mspecialeffect.dylib?-width?320?-height?240");
    // The mirrored picture shows at x = 20 what stood at 319 - 20 = 299, which is in the blue
    // half.
    QTest::newRow("left-right mirror") << effects + "?-effectarray?13?-effectcount?1" << QPoint(20, 120)
                                       << QColor(Qt::blue);
    // The clip looks the same upside down, so this pixel bears witness to the left-right mirror
    // alone: x = 300 shows what stood at x = 19, in the red half. The row also covers an array of
    // two effects with its closing "#".
    QTest::newRow("both mirrors") << effects + "?-effectarray?13,14#?-effectcount?2" << QPoint(300, 120)
                                  << QColor(Qt::red);
    // Red is 255, 0, 0, and its negative 0, 255, 255 is cyan.
    QTest::newRow("negative") << effects + "?-effectarray?2?-effectcount?1" << QPoint(20, 120) << QColor(Qt::cyan);
    // A quarter turn makes the picture 240 by 320. Fitted into 240 lines it is 180 wide and covers
    // x = 70 to 249, with the red left half now on top, so the pixel at 160, 50 is red. The next
    // row looks at x = 20, in the black band beside it.
    QTest::newRow("quarter turn clockwise: left on top")
        << "libvhook_mopencv.dylib?-degree?90?" << QPoint(160, 50) << QColor(Qt::red);
    QTest::newRow("quarter turn fits on black")
        << "libvhook_mopencv.dylib?-degree?90?" << QPoint(20, 120) << QColor(Qt::black);
    // Full red of 255 is expected at about half its value, 128.
    QTest::newRow("darker") << effects + "?-brightness?-50" << QPoint(20, 120) << QColor(128, 0, 0);
    // The file name holds "?" and "#", which also have a meaning in the hook's syntax, so the row
    // shows that a path after "-wmf" is taken whole. The mark is as large as the video and turns a
    // pixel green that would be red without it.
    const QString watermark = Test::makePicture(path("mark?#.png"), {320, 240}, QColor(0, 255, 0));
    QTest::newRow("watermark") << "libvhook_mwatermark.dylib?-width?320?-height?240?-wmf?" + watermark
                               << QPoint(20, 120) << QColor(Qt::green);
}

void TestEnc::appliesHooks()
{
    QFETCH(QString, hook);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    const QString out = path("hooked.mp4");
    const Run run = enc({"-i", m_halves, "-vhook", hook, "-vcodec", "h264", "-y", out});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QCOMPARE(Test::mediaFacts(out).size, QSize(320, 240));
    const QColor found = Test::pixelAt(out, 1.0, pixel);
    // Sums the differences of the three channels. The limit of 90 forgives lossy coding but not a
    // missing effect: in the "darker" row an unchanged red pixel is 255 - 128 = 127 away.
    const int distance =
        qAbs(found.red() - colour.red()) + qAbs(found.green() - colour.green()) + qAbs(found.blue() - colour.blue());
    QVERIFY2(distance < 90, qPrintable(found.name() + " for " + colour.name()));
}

void TestEnc::clearsRotationAfterTurn()
{
    Test::ClipRecipe upright = sourceRecipe(1);
    upright.rotation = 90;
    const QString source = Test::makeClip(path("turned.mp4"), upright);
    // Without this check a source that never carried the mark would let the checks for its absence
    // below pass for nothing.
    QVERIFY(Test::mediaFacts(source).rotationMark);
    // The mark still describes a picture that only was cropped; after a turn or a mirror it would turn it wrong.
    const QString cropped = path("cropped.mp4");
    QCOMPARE(enc({"-i", source, "-croptop", "8", "-vcodec", "h264", "-y", cropped}).exitCode, 0);
    QVERIFY(Test::mediaFacts(cropped).rotationMark);
    for (const QString hook : {"libvhook_mopencv.dylib?-degree?90?",
                               "libvhook_mspecialeffect.dylib?-width?320?-height?240?-effectarray?13?-effectcount?1"}) {
        const QString out = path("unturned.mp4");
        const Run run = enc({"-i", source, "-vhook", hook, "-vcodec", "h264", "-acodec", "libfaac", "-y", out});
        QVERIFY2(run.exitCode == 0, run.errors.constData());
        const auto facts = Test::mediaFacts(out);
        // The sound has to survive the removal of the mark, so the streams are checked as well as
        // the mark.
        QCOMPARE(facts.streams, (QStringList{"video", "audio"}));
        QVERIFY2(!facts.rotationMark, qPrintable(hook));
        // A hidden file of this name beside the output must not be left behind once the engine has
        // ended.
        QVERIFY(!QFile::exists(path(".unturned.unturned.mp4")));
    }
}

void TestEnc::joinsUnlikeParts()
{
    Test::ClipRecipe big = sourceRecipe(2);
    big.size = {640, 480};
    big.rate = QStringLiteral("30");
    // This part has no sound at all, while the first has a tone. The joined file must still carry
    // one sound track that runs through both.
    big.audio = {};
    const QString silent = Test::makeClip(path("big silent.avi"), big);
    Test::ClipRecipe sound = sourceRecipe(1);
    sound.size = {};
    sound.audio = {{880}};
    sound.sampleRate = 22050;
    const QString out = path("joined.mp4");
    // Cut to 2 s, the clip and the 2 s of the silent part make the 4 s checked below; with the
    // whole clip it would be 6 s. The sources differ in size, rate, container and sound, and each
    // gets its own "-s" to meet at 320 by 240.
    const Run run =
        enc({"-@", "-t", "2.000", "-ifo", m_clip, "-s", "320x240", "-ifo", silent, "-s", "320x240", "-vhook",
             "libvhook_mspecialeffect.dylib?-width?640?-height?480?-effectarray?14?-effectcount?1", "-vcodec", "h264",
             "-acodec", "libfaac", "-y", out});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    const auto facts = Test::mediaFacts(out);
    QCOMPARE(facts.streams, (QStringList{"video", "audio"}));
    QCOMPARE(facts.size, QSize(320, 240));
    QVERIFY2(qAbs(facts.seconds - 4.0) < 0.25, qPrintable(QString::number(facts.seconds)));
    QVERIFY(qAbs(Test::pitchAt(out, 0.5) - 440) < 10);
    // 3.0 s is one second into the silent part, where the track must hold silence and not the
    // first part's tone carried on.
    QVERIFY(Test::pitchAt(out, 3.0) < 5);
    QVERIFY(run.output.contains("time=4.0"));
}

void TestEnc::encodesTwoPasses()
{
    const QString out = path("two passes.mp4");
    const QString log = path("stats");
    // The order is fixed: the first pass writes the statistics under the log name and the second
    // reads them, so both have to be given the same name.
    for (const char *pass : {"1", "2"}) {
        const Run run =
            enc({"-i", m_clip, "-vcodec", "h264", "-b", "300k", "-pass", pass, "-passlogfile", log, "-y", out});
        QVERIFY2(run.exitCode == 0, run.errors.constData());
    }
    QCOMPARE(Test::mediaFacts(out).streams, (QStringList{"video", "audio"}));
    // FFmpeg adds "-0.log" to the name it is given, and x264 keeps a second file with ".mbtree"
    // beside it. Both are of no use after the second pass and must be gone by then.
    QVERIFY(!QFile::exists(log + "-0.log"));
    QVERIFY(!QFile::exists(log + "-0.log.mbtree"));
}

// A noisy Matroska source at an NTSC rate with AAC sound: its millisecond stamps are timed otherwise by a real muxer
// than by FFmpeg's null output, so a first pass that skips the container counts other frames than the second meets.
void TestEnc::twoPassesSeeTheSameFrames_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("MP4") << "mp4";
    QTest::newRow("Matroska") << "mkv";
}

void TestEnc::twoPassesSeeTheSameFrames()
{
    QFETCH(QString, suffix);
    Test::ClipRecipe noisy;
    noisy.seconds = 4;
    // At 30000/1001 pictures a second a picture lasts about 33.37 ms, which Matroska's millisecond
    // stamps have to round. The noise changes from picture to picture, so the encoder has real
    // work to spread over its bit rate.
    noisy.graph = QStringLiteral("testsrc=size=640x360:rate=30000/1001,noise=alls=40:allf=t");
    noisy.audioCodec = QStringLiteral("aac");
    const QString source = Test::makeClip(path("noisy.mkv"), noisy);
    const QString out = path("passes." + suffix);
    const QString log = path("noisy stats");
    for (const char *pass : {"1", "2"}) {
        const Run run =
            enc({"-i", source, "-vcodec", "h264", "-b", "300k", "-pass", pass, "-passlogfile", log, "-y", out});
        QVERIFY2(run.exitCode == 0, run.errors.constData());
        // x264 may report in the log that the second pass meets more pictures than the first
        // counted and still finish, so an exit code of 0 does not show that the passes agree.
        QVERIFY2(!run.errors.contains("more frames") && !run.errors.contains("Incomplete"), run.errors.constData());
    }
    QCOMPARE(Test::mediaFacts(out).streams, (QStringList{"video", "audio"}));
    // The wildcard finds whatever is left under the log name, whichever ending it was given.
    const QStringList leftovers = QDir(m_folder).entryList({"noisy stats*"});
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(u' ')));
}

void TestEnc::addsAudioAndSubtitle()
{
    Test::ClipRecipe high = sourceRecipe(4);
    // An empty size leaves the picture out, so the recipe makes a file with sound alone.
    high.size = {};
    high.audio = {{880}};
    const QString tone = Test::makeClip(path("high.mp3"), high);
    const QString subtitle = Test::makeSubtitle(path("words.srt"));
    const QString out = path("tracks.mkv");
    // The tone is named after the output and is still the third input, counted from 0, hence "2:0"
    // in its map. The options from there up to "-newaudio" describe the extra track: it becomes
    // MP3 while the clip's own sound becomes Vorbis.
    const Run run = enc({"-i",     m_clip, "-i",  subtitle, "-scodec", "copy", "-vcodec",  "h264",    "-acodec",
                         "vorbis", "-y",   out,   "-i",     tone,      "-map", "2:0",      "-acodec", "mp3",
                         "-ab",    "64k",  "-ar", "44100",  "-ac",     "1",    "-newaudio"});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    const auto facts = Test::mediaFacts(out);
    QCOMPARE(facts.streams, (QStringList{"video", "audio", "subtitle", "audio"}));
    QCOMPARE(facts.codecs.at(3), QStringLiteral("mp3"));
    // The last argument counts the sound tracks alone, from 0, so 1 in the next check means the
    // added one although it is stream 3 of the file.
    QVERIFY(qAbs(Test::pitchAt(out, 1.0, 0) - 440) < 10);
    QVERIFY(qAbs(Test::pitchAt(out, 1.0, 1) - 880) < 15);
}

// A source started at 12 s under a sound file of 3 s, 880 Hz for its first second and 440 Hz after: the output
// sounds the file from its beginning, where a seek of the file past its end would leave it silent.
void TestEnc::playsAnAddedSoundFromItsBeginning()
{
    const QString source = Test::makeClip(path("long.mp4"), sourceRecipe(15));
    const QString sound = path("rising.wav");
    // Two tones tell where in the file the output begins: 880 Hz at 0.3 s can only come from the
    // first second, and 440 Hz at 2.0 s shows that it plays on from there.
    Test::runTool("ffmpeg",
                  {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=880:duration=1", "-f", "lavfi", "-i",
                   "sine=frequency=440:duration=2", "-filter_complex", "[0:a][1:a]concat=n=2:v=0:a=1", "-y", sound});
    const QString out = path("added.mp4");
    // The seek and the length stand before the first "-i". 12 s and 3 s reach exactly the end of
    // the 15 s source, and the sound file is 3 s long, so both cover the whole output.
    const Run run = enc({"-ss", "12", "-t", "3", "-i", source, "-i", sound, "-map", "0:0", "-map", "1:0", "-vcodec",
                         "h264", "-acodec", "libfaac", "-y", out});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QVERIFY(std::abs(Test::mediaFacts(out).seconds - 3.0) < 0.2);
    QVERIFY2(std::abs(Test::pitchAt(out, 0.3) - 880) < 15, qPrintable(QString::number(Test::pitchAt(out, 0.3))));
    QVERIFY(std::abs(Test::pitchAt(out, 2.0) - 440) < 15);
}

void TestEnc::splitsBySize()
{
    const QString out = path("split.mp4");
    // 2000k bits a second over 4 s is about 1,000,000 bytes of video, and the limit of 0.3 MiB is
    // 314,572 bytes, so about three parts are due. The check below asks for two, as an encoder may
    // stay under its rate.
    const Run run = enc({"-i", m_clip, "-vcodec", "h264", "-b", "2000k", "-vs", "0.3", "-y", out});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    double total = 0;
    int parts = 0;
    // The parts are numbered from 00 with two digits, and the loop ends at the first number
    // without a file, so parts holds their count afterwards.
    for (; QFile::exists(path(QStringLiteral("split-%1.mp4").arg(parts, 2, 10, QLatin1Char('0')))); ++parts) {
        const QString part = path(QStringLiteral("split-%1.mp4").arg(parts, 2, 10, QLatin1Char('0')));
        // Allows 5 % above the limit, about 330,300 bytes, as a part can be ended no finer than
        // between packets and has its container's own data too.
        QVERIFY(QFileInfo(part).size() <= 0.3 * 1024 * 1024 * 1.05);
        const auto facts = Test::mediaFacts(part);
        QCOMPARE(facts.streams, (QStringList{"video", "audio"}));
        total += facts.seconds;
    }
    // With no part at all the loop above would have checked nothing, so the count has to be tested
    // by itself.
    QVERIFY2(parts >= 2, qPrintable(QString::number(parts)));
    QVERIFY2(qAbs(total - 4.0) < 0.5, qPrintable(QString::number(total)));
    // The name asked for serves as the pattern of the parts' names and must not appear as a file.
    QVERIFY(!QFile::exists(out));

    // Any "-vs", even one without a limit, names the single part base-00.
    QCOMPARE(enc({"-i", m_clip, "-vs", "", "-y", path("whole.mp4")}).exitCode, 0);
    QVERIFY(QFile::exists(path("whole-00.mp4")));
}

void TestEnc::embedsCover_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("cover");
    QTest::addColumn<QStringList>("codecs");
    const QString jpeg = Test::makePicture(path("cover.jpg"), {64, 64}, Qt::red);
    const QString bitmap = Test::makePicture(path("cover.bmp"), {64, 64}, Qt::red);
    QTest::newRow("MP3 keeps a JPEG") << "song.mp3" << jpeg << QStringList{"mp3", "mjpeg"};
    QTest::newRow("M4A takes a bitmap as PNG") << "song.m4a" << bitmap << QStringList{"aac", "png"};
    // A picture that does not exist is no reason to fail: the song is still written, with its
    // sound as the only stream.
    QTest::newRow("a missing picture is skipped") << "bare.mp3" << path("none.jpg") << QStringList{"mp3"};
    QTest::newRow("Ogg holds no cover") << "song.ogg" << jpeg << QStringList{"vorbis"};
}

void TestEnc::embedsCover()
{
    QFETCH(QString, output);
    QFETCH(QString, cover);
    QFETCH(QStringList, codecs);
    const QString out = path(output);
    // "-vn" drops the clip's own picture, so a second stream in the output can be nothing but the
    // cover. No sound encoder is named; the codec expected in each row follows from the suffix of
    // the output.
    const Run run = enc({"-t", "1", "-i", m_clip, "-vn", "-id3image", cover, "-y", out});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QCOMPARE(Test::mediaFacts(out).codecs, codecs);
    // The rows with a single codec expect no cover and have no stream 1 to look at.
    if (codecs.size() > 1) {
        const QJsonObject picture = Test::probeReport(out).value("streams").toArray().at(1).toObject();
        // This mark is what makes players show the picture as a cover; without it the stream would
        // count as a video track of one picture.
        QCOMPARE(picture.value("disposition").toObject().value("attached_pic").toInt(), 1);
        QCOMPARE(picture.value("width").toInt(), 64);
    }
}

void TestEnc::quitsAfterPause()
{
    const QString source = Test::makeClip(path("long.mkv"), longRecipe(60));
    const QString out = path("quit.mp4");
    QProcess process;
    // As the conversion component starts it: the leader of its own process group.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(m_enc, {"-i", source, "-vcodec", "h264", "-x264_preset", "medium", "-y", out});
    QVERIFY(process.waitForStarted());
    // The first progress line proves that the conversion is under way. Pausing sooner could stop
    // the engine while it is still starting.
    QVERIFY2(process.waitForReadyRead(20000), process.readAllStandardError().constData());
    QVERIFY(process.readAllStandardOutput().startsWith("time="));
    // The child made itself the leader of its group, so its process number is also the number of
    // the group.
    const pid_t group = pid_t(process.processId());
    // A negative number signals the whole group, which takes in the FFmpeg process the engine
    // started. Since the child has a group of its own, the signal does not stop the test itself.
    QCOMPARE(::kill(-group, SIGSTOP), 0);
    // Lines written just before the stop may still be on their way. The first wait collects them
    // and the read below throws them away, so what appears during the second wait would have been
    // written while paused.
    QTest::qWait(800);
    process.readAllStandardOutput();
    QTest::qWait(800);
    QVERIFY(process.readAllStandardOutput().isEmpty()); // nothing moves while paused
    // A stopped process cannot read its input, so the group has to run again before the "q" is
    // sent.
    QCOMPARE(::kill(-group, SIGCONT), 0);
    quitAndCheck(process, out, 60);
}

void TestEnc::quitsDuringJoin()
{
    const QString source = Test::makeClip(path("long part.mkv"), longRecipe(30));
    const QString out = path("quit join.mp4");
    QProcess process;
    process.start(m_enc, {"-ifo", source, "-ifo", source, "-vcodec", "h264", "-acodec", "libfaac", "-y", out});
    QVERIFY2(process.waitForReadyRead(20000), process.readAllStandardError().constData());
    // The two parts last 60 s together and 30 % of that is 18, so a first line below 18 was
    // written while the parts were still being converted.
    const QByteArray progress = process.readAllStandardOutput();
    // Still in the first part: the parts take the first 30 % of the progress.
    QVERIFY2(progress.startsWith("time=") && progress.mid(5).toDouble() < 18.0, progress.constData());
    quitAndCheck(process, out, 30);
    // The helper's checks return to this point even when they fail, and the output may then not be
    // readable. The pitch is taken at 0.1 s because a join ended so early may be very short.
    if (!QTest::currentTestFailed())
        QVERIFY2(qAbs(Test::pitchAt(out, 0.1) - 440) < 10, qPrintable(QString::number(Test::mediaFacts(out).seconds)));
}

void TestEnc::failsClearly_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    // 4096 equal bytes under a video's name: the file exists and can be opened, so the engine has
    // to fail on its content and not on its absence.
    const QString garbage = Test::writeFile(Test::makeFolder() + "/garbage.mp4", QByteArray(4096, 'x'));
    QTest::newRow("unreadable source") << QStringList{"-i", garbage, "-y", "/tmp/x.mp4"}
                                       << "enc: cannot read the source " + garbage;
    QTest::newRow("missing source") << QStringList{"-i", "/no/such.mp4", "-y", "/tmp/x.mp4"}
                                    << "enc: the source /no/such.mp4 does not exist";
    QTest::newRow("unknown option") << QStringList{"-i", "/a.mp4", "-warp", "9", "/tmp/x.mp4"}
                                    << "enc: unknown option -warp";
    QTest::newRow("no input") << QStringList{"-@", "-y", "/tmp/x.mp4"} << "enc: no input file is given";
    QTest::newRow("absent GPU encoder") << QStringList{"-i", "CLIP", "-vcodec", "cuh264", "-y", "/tmp/x.mp4"}
                                        << "enc: the GPU encoder cuh264 is not available on this machine";
}

void TestEnc::failsClearly()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    // Puts the clip's path in place of the word in the GPU row. The word is replaced wherever it
    // occurs in an argument, so no other row may hold it in capitals unless it means the clip.
    arguments.replaceInStrings(QStringLiteral("CLIP"), m_clip);
    const Run run = enc(arguments);
    QVERIFY(run.exitCode > 0);
    // A failure that can be told from the arguments or the source's beginning must come quickly;
    // the time includes the start of the process.
    QVERIFY(run.ms < 3000);
    // The reason has to be the last line, whatever FFmpeg logged before it. Trimming removes the
    // final line break, which would otherwise leave an empty last line.
    const QStringList lines = QString::fromUtf8(run.errors).trimmed().split(u'\n');
    QVERIFY2(lines.last().startsWith(reason), qPrintable(lines.last()));
}

void TestEnc::failsOnFullDisk()
{
    // Linux's /dev/full opens like a file and refuses each write for lack of space. It has no
    // suffix to tell a format by, so "-f" has to name one.
    const Run run = enc({"-i", m_clip, "-vcodec", "h264", "-f", "matroska", "-y", "/dev/full"});
    QVERIFY(run.exitCode > 0);
    QVERIFY2(run.errors.trimmed().endsWith("could not be written whole"), run.errors.constData());
}

void TestEnc::failsOnTruncatedSource()
{
    // Matroska keeps the length in its header at the front, so the half that is left can still be
    // opened and still claims 10 s. An MP4 with its index at the end could not be opened at all
    // and would test another failure.
    const QString whole = Test::makeClip(path("whole.mkv"), sourceRecipe(10));
    const QByteArray bytes = Test::readFile(whole);
    const QString cut = Test::writeFile(path("cut.mkv"), bytes.left(bytes.size() / 2));
    const Run run = enc({"-i", cut, "-vcodec", "h264", "-y", path("from cut.mp4")});
    QVERIFY(run.exitCode > 0);
    QVERIFY2(run.errors.contains("enc: the source ended early"), run.errors.constData());
}

void TestEnc::convertsSourceOfGuessedLength()
{
    // Ending long before the length guessed for it is no sign of a cut.
    const QString out = path("guessed.flac");
    // The song really lasts 8 s, which is what the output has to show, whatever length its file
    // seemed to promise.
    const Run run = enc({"-i", Test::makeSongWithGuessedLength(path("guessed.mp3")), "-acodec", "flac", "-y", out});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QVERIFY2(qAbs(Test::mediaFacts(out).seconds - 8.0) < 0.3,
             qPrintable(QString::number(Test::mediaFacts(out).seconds)));
}

TestEnc::Run TestEnc::encNotingLibraries(const QStringList &arguments, QStringList *loaded)
{
    const QString folder = Test::makeFolder();
    const QString list = folder + "/loaded";
    // The script runs as the engine's child, so $PPID is the engine, whose mapped files /proc
    // lists. The pattern ends at ".so" and drops a version behind it, and "sort -u" merges the
    // several mappings of one library. The "exec" then turns the shell into the real FFmpeg, which
    // keeps its input, signals and exit code. The real program is looked up here, before PATH
    // changes; later the script would find and start itself.
    const QString script =
        QStringLiteral("#!/bin/sh\n"
                       "grep -o -E 'lib(avformat|oxmencmedia)[^/ ]*\\.so' /proc/$PPID/maps | sort -u "
                       "> '%1'\n"
                       "exec '%2' \"$@\"\n")
            .arg(list, QStandardPaths::findExecutable("ffmpeg"));
    const QString standIn = Test::writeFile(folder + "/ffmpeg", script.toUtf8());
    // A freshly written file has no right to be executed, and a search through PATH passes over
    // such a file.
    QFile::setPermissions(standIn, QFile::permissions(standIn) | QFile::ExeOwner);
    // Hides the member path() for the rest of this function.
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front, so a search for "ffmpeg" meets the script before the real program.
    qputenv("PATH", QFile::encodeName(folder) + ':' + path);
    Run run = enc(arguments);
    // Puts PATH back for the cases that follow. Nothing between the two settings may return early,
    // or they would run with the script as well.
    qputenv("PATH", path);
    *loaded = QString::fromUtf8(Test::readFile(list)).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

// A file whose index is current converts as if probed, also where the index's exact length differs from the header's,
// and the engine loads neither FFmpeg's libraries nor its media reader for it.
void TestEnc::takesFactsFromTheIndex_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("failure");
    QTest::addColumn<double>("seconds");
    // One 10 s source serves for the cut row below, which keeps half of its bytes: the index then
    // knows how much is really there while the header still tells of 10 s.
    const QByteArray whole = Test::readFile(Test::makeClip(path("indexed whole.mkv"), sourceRecipe(10)));
    QTest::newRow("clip") << m_clip << "indexed.mkv" << QByteArray() << 4.0;
    QTest::newRow("cut short") << Test::writeFile(path("indexed cut.mkv"), whole.left(whole.size() / 2))
                               << "from indexed cut.mkv" << QByteArray("enc: the source ended early") << 0.0;
    QTest::newRow("length guessed") << Test::makeSongWithGuessedLength(path("indexed guessed.mp3"))
                                    << "indexed guessed.flac" << QByteArray() << 8.0;
}

void TestEnc::takesFactsFromTheIndex()
{
    QFETCH(QString, source);
    QFETCH(QString, output);
    QFETCH(QByteArray, failure);
    QFETCH(double, seconds);
    const QStringList arguments{"-i", source, "-vcodec", "h264", "-acodec", "flac", "-y", path(output)};
    QStringList loaded;
    // The order carries the test. This run meets a source without an index entry and has to load
    // both libraries; build() then makes the entry, and the second run finds it. An earlier case
    // that indexed m_clip would make this first expectation fail.
    const Run probed = encNotingLibraries(arguments, &loaded);
    QCOMPARE(loaded, (QStringList{"libavformat.so", "liboxmencmedia.so"}));

    QString error;
    // The engine has to look in the same place, so the path comes from the shared function and not
    // from the scratch folder.
    QVERIFY2(Media::SourceIndex::build(Ox::indexPath(), source, &error), qPrintable(error));
    const Run indexed = encNotingLibraries(arguments, &loaded);
    QCOMPARE(loaded, QStringList());
    for (const Run &run : {probed, indexed}) {
        // An empty failure marks a row that must succeed, judged by its seconds; otherwise seconds
        // is not used.
        if (failure.isEmpty()) {
            QVERIFY2(run.exitCode == 0, run.errors.constData());
            QVERIFY2(qAbs(Test::mediaFacts(path(output)).seconds - seconds) < 0.3,
                     qPrintable(QString::number(Test::mediaFacts(path(output)).seconds)));
        } else {
            QVERIFY(run.exitCode > 0);
            QVERIFY2(run.errors.contains(failure), run.errors.constData());
        }
    }
}

// An engine installed without its media reader still converts an indexed file, and for anything else says which
// library it misses; a library of that name in the working folder is never taken for it.
void TestEnc::runsIndexedFilesWithoutItsMediaReader()
{
    const QString tree = Test::makeFolder();
    QVERIFY(QDir().mkpath(tree + "/bin") && QDir().mkpath(tree + "/lib") && QDir().mkpath(tree + "/work"));
    // The engine is copied while the libraries are linked: a link to the program would lead back
    // to the real folder wherever the program's own path is resolved, and its media reader would
    // be found there.
    QVERIFY(QFile::copy(m_enc, tree + "/bin/enc"));
    const QDir built(QCoreApplication::applicationDirPath() + "/../lib");
    for (const QFileInfo &library : built.entryInfoList({"*.so"}, QDir::Files)) {
        // The one library left out is the subject of the case; the rest are needed for the engine
        // to start.
        if (library.fileName() != "liboxmencmedia.so")
            QVERIFY(QFile::link(library.absoluteFilePath(), tree + "/lib/" + library.fileName()));
    }
    // If the engine searched its working folder it would open this file and complain about its
    // content. The message expected below names the path in tree/lib instead and says that it
    // cannot be opened.
    Test::writeFile(tree + "/work/liboxmencmedia.so", "not a library");
    QString error;
    QVERIFY2(Media::SourceIndex::build(Ox::indexPath(), m_clip, &error), qPrintable(error));

    QProcess engine;
    engine.setWorkingDirectory(tree + "/work");
    const auto run = [&engine, &tree](const QStringList &arguments) {
        engine.start(tree + "/bin/enc", arguments);
        // A run that outlasts 60 s yields -1, which matches neither the 0 nor the 1 expected
        // below.
        return engine.waitForFinished(60'000) ? engine.exitCode() : -1;
    };
    QCOMPARE(run({"-i", m_clip, "-vcodec", "h264", "-acodec", "aac", "-y", path("without reader.mp4")}), 0);
    // The same indexed clip, but with its format forced by "-f" before "-i". The index does not
    // serve for that, so the engine needs its media reader and has to name the path where it is
    // missing.
    QCOMPARE(run({"-f", "mp4", "-i", m_clip, "-y", path("without reader forced.mp4")}), 1);
    const QString errors = QString::fromUtf8(engine.readAllStandardError());
    QVERIFY2(errors.startsWith("enc: cannot load the media reader: " + tree + "/lib/liboxmencmedia.so: cannot open"),
             qPrintable(errors));
}

void TestEnc::takesHostileNames()
{
    // Several of these characters mean something to a layer the path passes through: FFmpeg reads
    // "%d" as a picture counter and what stands before a ":" as a protocol, quotes end strings,
    // and brackets form file patterns.
    const QString folder = Test::makeFolder() + "/-x:%d 'q\"[1]";
    QDir().mkpath(folder);
    // The "?" also parts a disc image from its title in other sources, and the line break would
    // split a list of names kept one to a line.
    const QString source = folder + "/-in%03d:\n?.mp4";
    QVERIFY(QFile::copy(m_clip, source));
    const QString out = folder + "/-out%d;'[0].mp4";
    const Run run = enc({"-i", source, "-vcodec", "h264", "-y", out});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QCOMPARE(Test::mediaFacts(out).streams, (QStringList{"video", "audio"}));

    // A still picture: "%" is literal, apart from the counter of a sequence, which counts from 1.
    QCOMPARE(enc({"-i", source, "-y", folder + "/a%1.jpg"}).exitCode, 0);
    QVERIFY(QFile::exists(folder + "/a%1.jpg"));
    // 0.2 s at 10 pictures a second gives two pictures, so the counter has to run through 01 and
    // 02 while the lone "%" before it stays as it is.
    QCOMPARE(enc({"-t", "0.2", "-i", source, "-r", "10", "-y", folder + "/p%_%02d.png"}).exitCode, 0);
    QVERIFY(QFile::exists(folder + "/p%_01.png"));
    QVERIFY(QFile::exists(folder + "/p%_02.png"));
    // The thumbnail of a source shorter than its seek writes one picture all the same.
    QCOMPARE(enc({"-@", "-y", "-i", m_halves, "-ss", "3.00", "-f", "image2", "-vcodec", "mjpeg", "-vframes", "5", "-s",
                  "160x120", "-an", folder + "/clip.THM"})
                 .exitCode,
             0);
    // m_halves ends at 2 s, a second before the seek, and yet the picture must be there in the
    // size asked for. Its suffix tells no picture format, which is why the arguments name one.
    QCOMPARE(Test::mediaFacts(folder + "/clip.THM").size, QSize(160, 120));
}

void TestEnc::convertsDvdChapter()
{
    // The third chapter, reached by a seek, with the second audio track and the subtitle burnt in.
    const QString out = path("chapter.mp4");
    // Track numbers count from 0 here: "-audio_track 1" is the second sound track, of 880 Hz, and
    // "-subtitle 0" the first subtitle. The chapter starts at 4 s of a title of 6 s, so the 2 s
    // asked for reach its end.
    const Run run = enc({"-@",      "-threads",
                         "1",       "-pgc",
                         "1",       "-audio_track",
                         "1",       "-subtitle",
                         "0",       "-subTrans",
                         "0",       "-sub_pos",
                         "-1",      "-sub_font_color",
                         "255",     "-sub_border_color",
                         "-1",      "-av_synch",
                         "1",       "-dolby",
                         "1",       "-detect_24hz",
                         "1",       "-deinterlace_ifo",
                         "3",       "-volume",
                         "3.0",     "-downsampling",
                         "0",       "-demacro",
                         "1",       "-dvd_idct",
                         "0",       "-ss",
                         "4",       "-t",
                         "2.000",   "-ifo",
                         m_dvd,     "-vcodec",
                         "h264",    "-acodec",
                         "libfaac", "-ab",
                         "128k",    "-y",
                         out});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    const auto facts = Test::mediaFacts(out);
    QCOMPARE(facts.streams, (QStringList{"video", "audio"}));
    QCOMPARE(facts.size, QSize(720, 576));
    QVERIFY2(qAbs(facts.seconds - 2.0) < 0.2, qPrintable(QString::number(facts.seconds)));
    QVERIFY2(qAbs(Test::pitchAt(out, 1.0) - 880) < 15, qPrintable(QString::number(Test::pitchAt(out, 1.0))));
    // The arguments name no sample rate; 44100 is what the engine is expected to settle on by
    // itself for this sound.
    QCOMPARE(Test::probeReport(out).value("streams").toArray().at(1).toObject().value("sample_rate").toString(),
             QStringLiteral("44100"));
    // FFmpeg's stream mapping shows a subtitle feeding a filter this way. Together with the
    // absence of a subtitle stream above it proves that the text went into the picture.
    QVERIFY2(run.errors.contains("(dvdsub) -> "), run.errors.constData());
}

void TestEnc::mapsOneStreamPerDvdNumber()
{
    // The third chapter with the second sound track (number 2, as the second subtitle) and the third subtitle.
    const QString out = path("mapped chapter.mkv");
    // Number 2 fits a sound track and a subtitle alike. Three maps must give three streams, so a
    // number that brought both would show as a fourth.
    const Run run =
        enc({"-pgc",   "1",    "-ss", "4",    "-t",  "2.000", "-ifo", m_dvd,     "-vcodec", "h264", "-acodec",
             "vorbis", "-map", "0:0", "-map", "0:2", "-map",  "0:3",  "-scodec", "copy",    "-y",   out});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QCOMPARE(Test::mediaFacts(out).streams, (QStringList{"video", "audio", "subtitle"}));
    QVERIFY2(qAbs(Test::pitchAt(out, 1.0) - 880) < 15, qPrintable(QString::number(Test::pitchAt(out, 1.0))));
    // The third subtitle has one line in the chapter, the others one a second: "Third" at 4.5 s of the title, half a
    // second after the chapter's first picture, within a frame.
    const QList<Test::PacketFacts> lines = Test::packetFacts(out, "s:0");
    QCOMPARE(lines.size(), 1);
    const QList<Test::PacketFacts> pictures = Test::packetFacts(out, "v:0");
    QVERIFY(!pictures.isEmpty());
    // H.264 packets are stored in decoding order, where the picture shown first need not come
    // first, so the smallest time is searched for and not the first entry taken.
    const double first = std::min_element(pictures.cbegin(), pictures.cend(), [](const auto &a, const auto &b) {
                             return a.seconds < b.seconds;
                         })->seconds;
    // 0.04 s is one picture at 25 a second.
    QVERIFY2(qAbs(first) < 0.04, qPrintable(QString::number(first)));
    QVERIFY2(qAbs(lines.first().seconds - first - 0.5) < 0.04, qPrintable(QString::number(lines.first().seconds)));
}

// A sound file after the output plays from its own beginning, though the chapter's data keeps its time stamps.
void TestEnc::addsSoundFileToDvdChapter()
{
    const QString out = path("chapter with sound file.mkv");
    // The sound file and its options follow the output and end with "-newaudio", so it becomes a
    // second sound track. The disc's track sounds at 880 Hz and the file at 440 Hz, which tells
    // them apart and shows their order.
    const Run run =
        enc({"-pgc",    "1",       "-audio_track", "1",       "-ss",    "4",     "-t",  "2.000", "-ifo",
             m_dvd,     "-vcodec", "h264",         "-acodec", "vorbis", "-y",    out,   "-i",    m_clip,
             "-acodec", "vorbis",  "-ab",          "96k",     "-ar",    "48000", "-ac", "2",     "-newaudio"});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QCOMPARE(Test::mediaFacts(out).streams, (QStringList{"video", "audio", "audio"}));
    QVERIFY2(qAbs(Test::pitchAt(out, 1.0, 0) - 880) < 15, qPrintable(QString::number(Test::pitchAt(out, 1.0, 0))));
    QVERIFY2(qAbs(Test::pitchAt(out, 1.0, 1) - 440) < 15, qPrintable(QString::number(Test::pitchAt(out, 1.0, 1))));
    const QList<Test::PacketFacts> added = Test::packetFacts(out, "a:1");
    QVERIFY(!added.isEmpty());
    // The packets have to begin near 0 and reach the end of the 2 s. A file shifted by the
    // chapter's start of 4 s would miss the first bound.
    QVERIFY2(qAbs(added.first().seconds) < 0.1 && added.last().seconds > 1.8,
             qPrintable(QStringLiteral("%1 to %2").arg(added.first().seconds).arg(added.last().seconds)));
}

// A target's own picture rate, differing from the disc's, counts the progress in seconds of output.
void TestEnc::countsDvdChapterAtTargetRate()
{
    const QString out = path("chapter at target rate.mpg");
    const Run run = enc({"-pgc", "1", "-ss", "4", "-t", "2.000", "-ifo", m_dvd, "-target", "ntsc-dvd", "-vcodec",
                         "mpeg2video", "-acodec", "ac3", "-y", out});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    const QList<Test::PacketFacts> pictures = Test::packetFacts(out, "v:0");
    // The target's 30000/1001 pictures a second make about 60 in 2 s, while the disc's 25 would
    // make 50.
    QVERIFY2(qAbs(pictures.size() - 60) <= 2, qPrintable(QString::number(pictures.size())));
    const QList<QByteArray> progress = run.output.trimmed().split('\n');
    // Reads the number between "time=" and the first space. Counting 60 pictures at the disc's 25
    // a second would give 2.4 here, outside the tolerance.
    const double last = progress.last().mid(5, progress.last().indexOf(' ') - 5).toDouble();
    QVERIFY2(progress.last().startsWith("time=") && qAbs(last - 2.0) < 0.1, progress.last().constData());
}

// The rows where a frame holds pixels that differ from those of a frame without the subtitle, and the colour of the
// first such pixel of the lowest of them.
std::pair<QList<int>, QColor> subtitleRows(const QImage &frame, const QImage &bare)
{
    std::pair<QList<int>, QColor> found;
    // Taking the smaller size keeps the pixel reads inside both pictures; a null picture has no
    // rows and gives an empty result.
    for (int y = 0; y < std::min(frame.height(), bare.height()); ++y) {
        QList<QColor> changed;
        for (int x = 0; x < std::min(frame.width(), bare.width()); ++x) {
            const QColor a = frame.pixelColor(x, y);
            const QColor b = bare.pixelColor(x, y);
            if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 120)
                changed << a;
        }
        // Fewer than three differing pixels are put down to coding noise and do not make a row.
        if (changed.size() >= 3) {
            found.first << y;
            // Overwritten with each row found, so the colour of the lowest one remains.
            found.second = changed.first();
        }
    }
    return found;
}

void TestEnc::placesDvdSubtitle()
{
    // The first subtitle's "Line 1", painted green: without a place, where the disc has it; with one, its lowest line
    // at line 200 of the picture.
    QImage frames[3];
    const QStringList places = {"none", "-1", "200"};
    for (qsizetype at = 0; at < places.size(); ++at) {
        const QString out = path("placed subtitle.mkv");
        const QStringList subtitle =
            at == 0 ? QStringList{"-subtitle", "-1"} : QStringList{"-subtitle", "0", "-sub_pos", places[at]};
        // 65280 is 255 times 256, a full green channel and nothing else. The border gets the same
        // colour, so the first changed pixel of a row, which lies on an edge, is green too. FFV1
        // is lossless, so frames differ where the subtitle is drawn and not through coding.
        const Run run =
            enc(subtitle
                + QStringList{"-pgc", "1", "-subTrans", "0", "-sub_font_color", "65280", "-sub_border_color", "65280",
                              "-t", "1.000", "-ifo", m_dvd, "-vcodec", "ffv1", "-an", "-y", out});
        QVERIFY2(run.exitCode == 0, run.errors.constData());
        frames[at] = Test::frameAt(out, 0.5);
        QVERIFY(!frames[at].isNull());
    }
    const auto [onDisc, discColour] = subtitleRows(frames[1], frames[0]);
    const auto [placed, placedColour] = subtitleRows(frames[2], frames[0]);
    // value(0) gives 0 for an empty list, where first() would read past its end, so the message
    // can be built even when no row was found.
    QVERIFY2(!onDisc.isEmpty() && onDisc.last() > 450, qPrintable(QString::number(onDisc.value(0))));
    QVERIFY2(!placed.isEmpty() && qAbs(placed.last() - 200) <= 2, qPrintable(QString::number(placed.value(0))));
    QVERIFY2(placed.first() > 100, qPrintable(QString::number(placed.first())));
    QVERIFY2(placedColour.green() > 200 && placedColour.red() < 80 && placedColour.blue() < 80,
             qPrintable(placedColour.name()));
    // Equal heights show that the subtitle was moved and neither scaled nor cut.
    QCOMPARE(placed.last() - placed.first(), onDisc.last() - onDisc.first());
}

QImage TestEnc::dvdSubtitleFrame(const QString &start, int track, double seconds)
{
    // The key joins both values, as in "4-0", or "4--1" for no subtitle; an empty start gives
    // "-0". It is also part of the output's name, so no conversion overwrites another.
    const QString key = QStringLiteral("%1-%2").arg(start).arg(track);
    // The rows of burnsDvdSubtitleAtItsTimes ask for 22 frames, two each, and need no more than 5
    // conversions for them.
    if (!m_subtitled.contains(key)) {
        const QString out = path(QStringLiteral("subtitled %1.mkv").arg(key));
        const QStringList seek = start.isEmpty() ? QStringList() : QStringList{"-ss", start};
        const Run run = enc(seek
                            + QStringList{"-pgc", "1", "-subtitle", QString::number(track), "-subTrans", "0",
                                          "-sub_font_color", "65280", "-sub_border_color", "65280", "-t", "2.000",
                                          "-ifo", m_dvd, "-vcodec", "ffv1", "-an", "-y", out});
        // QVERIFY returns without a value and cannot be used in a function that returns a picture.
        // The log goes out as a warning, and judging the picture is left to the caller.
        if (run.exitCode != 0)
            qWarning("%s", run.errors.constData());
        // Entered after a failed run too, so that the rows sharing it do not repeat the failure.
        m_subtitled.insert(key, out);
    }
    return Test::frameAt(m_subtitled.value(key), seconds);
}

void TestEnc::burnsDvdSubtitleAtItsTimes_data()
{
    QTest::addColumn<QString>("start"); // of the conversion, in the title; empty for the title's beginning
    QTest::addColumn<int>("track");     // 0: "Line N" at the bottom from N - 1 s to N - 0.1 s; 2: "Third" at the top
    QTest::addColumn<double>("at");     // of the output
    QTest::addColumn<bool>("shown");
    QTest::newRow("the first line of the title") << "" << 0 << 0.4 << true;
    // The line is shown until 0.9 s, so 0.94 s is just past its end; a subtitle that held on for
    // one picture too many would show here.
    QTest::newRow("the first line has ended") << "" << 0 << 0.94 << false;
    QTest::newRow("the title's second line") << "" << 0 << 1.5 << true;
    // The title's fifth line runs from 4.0 to 4.9 s, which is 0 to 0.9 s of an output started at 4
    // s. It begins right at the seek, so this row fails if the engine drops what starts together
    // with the chapter.
    QTest::newRow("the chapter's line just after the seek") << "4" << 0 << 0.2 << true;
    QTest::newRow("the chapter's line to its end") << "4" << 0 << 0.84 << true;
    QTest::newRow("the chapter's line has ended") << "4" << 0 << 0.94 << false;
    QTest::newRow("the chapter's next line") << "4" << 0 << 1.4 << true;
    // "Third" appears at 4.5 s of the title, which is 0.5 s of this output: absent at 0.3 s and
    // present at 0.7 s.
    QTest::newRow("the top line is not yet there") << "4" << 2 << 0.3 << false;
    QTest::newRow("the top line at its time") << "4" << 2 << 0.7 << true;
    QTest::newRow("the top line a second on") << "4" << 2 << 1.4 << true;
    QTest::newRow("the top line has ended") << "4" << 2 << 1.7 << false;
}

void TestEnc::burnsDvdSubtitleAtItsTimes()
{
    QFETCH(QString, start);
    QFETCH(int, track);
    QFETCH(double, at);
    QFETCH(bool, shown);
    const QImage frame = dvdSubtitleFrame(start, track, at);
    // The same start and time without a subtitle, so that the two frames differ by the burnt-in
    // text alone.
    const QImage bare = dvdSubtitleFrame(start, -1, at);
    QVERIFY(!frame.isNull() && !bare.isNull());
    const auto [rows, colour] = subtitleRows(frame, bare);
    // Comparing with shown checks both ways: text missing when it is due, and text still there
    // when it should be gone.
    QCOMPARE(!rows.isEmpty(), shown);
    if (!shown)
        return;
    // The bottom track's lines at the bottom, the top track's at the top, in the colour asked for.
    QVERIFY2(track == 0 ? rows.first() > 450 : rows.last() < 120, qPrintable(QString::number(rows.first())));
    QVERIFY2(colour.green() > 200 && colour.red() < 80 && colour.blue() < 80, qPrintable(colour.name()));
}

void TestEnc::convertsDvdImageTitle()
{
    const QString image = Test::makeDvdImage(path("disc.iso"), m_dvd);
    // As the loader names it, and as the probe does.
    const QList<QStringList> sources = {{"-pgc", "2", "-i", "DVDISO://" + image}, {"-i", image + "?pgc=2"}};
    // Both ways of naming the title have to lead to the same result: the title as an option before
    // the source, or as a query behind the image's path.
    for (const QStringList &source : sources) {
        const QString out = path("title2.mkv");
        const Run run = enc(source + QStringList{"-vcodec", "h264", "-acodec", "vorbis", "-y", out});
        QVERIFY2(run.exitCode == 0, run.errors.constData());
        const auto facts = Test::mediaFacts(out);
        QCOMPARE(facts.streams, (QStringList{"video", "audio"}));
        QVERIFY2(qAbs(facts.seconds - 3.0) < 0.3, qPrintable(QString::number(facts.seconds)));
        // 660 Hz belongs to the second title; the first sounds at 440 and 880 Hz, so a wrong title
        // is heard at once.
        QVERIFY(qAbs(Test::pitchAt(out, 1.5) - 660) < 15);
    }

    // A title the disc lacks fails clearly.
    const Run missing = enc({"-pgc", "9", "-i", "DVDISO://" + image, "-y", path("none.mkv")});
    QVERIFY(missing.exitCode > 0);
    QVERIFY2(missing.errors.contains("title 9"), missing.errors.constData());
}

// Two titles joined, the first with its first subtitle's lowest line at line 200: the subtitle shows on the first
// part as it would on the title alone, and not on the second.
void TestEnc::joinsDvdTitles()
{
    QString outs[2];
    // The bool serves as the index too: outs[0] is the join without a subtitle and outs[1] the one
    // with it.
    for (const bool subtitled : {false, true}) {
        outs[subtitled] = path(subtitled ? "subtitled titles.mp4" : "titles.mp4");
        const QStringList subtitle =
            subtitled ? QStringList{"-subtitle", "0", "-sub_pos", "200"} : QStringList{"-subtitle", "-1"};
        // Options take effect on the "-ifo" that follows them. The subtitle stands before the
        // first, and the second source gets its own "-pgc" and no subtitle.
        const Run run = enc(QStringList{"-pgc", "1"} + subtitle
                            + QStringList{"-ifo", m_dvd, "-pgc", "2", "-ifo", m_dvd, "-vcodec", "h264", "-acodec",
                                          "libfaac", "-y", outs[subtitled]});
        QVERIFY2(run.exitCode == 0, run.errors.constData());
        const auto facts = Test::mediaFacts(outs[subtitled]);
        QCOMPARE(facts.streams, (QStringList{"video", "audio"}));
        // 6 s of the first title and 3 s of the second.
        QVERIFY2(qAbs(facts.seconds - 9.0) < 0.4, qPrintable(QString::number(facts.seconds)));
        QVERIFY(qAbs(Test::pitchAt(outs[subtitled], 1.0) - 440) < 10);
        QVERIFY(qAbs(Test::pitchAt(outs[subtitled], 7.5) - 660) < 15);
    }
    // At 0.4 s the first line is on show, as it ends at 0.9 s. The outputs are lossy here, which
    // the thresholds in subtitleRows have to absorb.
    const QList<int> rows = subtitleRows(Test::frameAt(outs[1], 0.4), Test::frameAt(outs[0], 0.4)).first;
    QVERIFY2(!rows.isEmpty() && qAbs(rows.last() - 200) <= 2, qPrintable(QString::number(rows.value(0))));
    // 7.5 s is 1.5 s into the second title, where the two outputs must look alike.
    QVERIFY(subtitleRows(Test::frameAt(outs[1], 7.5), Test::frameAt(outs[0], 7.5)).first.isEmpty());
}

void TestEnc::convertsBluRayTitle()
{
    const QString playlist = Test::makeBluRayFolder(path("bd/MOVIE"), {4}) + "/BDMV/PLAYLIST/00000.mpls";
    const QString out = path("blu-ray.mkv");
    // The reader starts at the last entry point before 1 s; the engine drops the rest up to 1 s.
    const Run run =
        enc({"-ss", "1", "-i", playlist, "-bd_subtitle", "-1", "-vcodec", "h264", "-acodec", "vorbis", "-y", out});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    const auto facts = Test::mediaFacts(out);
    QCOMPARE(facts.streams, (QStringList{"video", "audio"}));
    QCOMPARE(facts.size, QSize(320, 240));
    // The playlist lasts 4 s and the seek takes 1 s off. Had the output begun at the entry point
    // before it, it could be longer than that.
    QVERIFY2(qAbs(facts.seconds - 3.0) < 0.3, qPrintable(QString::number(facts.seconds)));
}

void TestEnc::failsOnDamagedDisc()
{
    // The disc's tables are whole, its title data breaks off: the feeder fails while it reads.
    const QByteArray image = Test::readFile(Test::makeDvdImage(path("whole.iso"), m_dvd));
    // Multiplied before it is divided: in whole numbers 6 / 10 alone would be 0 and leave an empty
    // file.
    const QString cut = Test::writeFile(path("cut.iso"), image.left(image.size() * 6 / 10));
    const Run run = enc({"-pgc", "1", "-i", "DVDISO://" + cut, "-vcodec", "h264", "-y", path("from cut disc.mp4")});
    QVERIFY(run.exitCode > 0);
    const QString last = QString::fromUtf8(run.errors).trimmed().split(u'\n').last();
    QVERIFY2(run.errors.contains("Input #0"), run.errors.constData()); // FFmpeg had begun to read
    // The engine's own reason has to come last, after whatever FFmpeg logged about the broken
    // input.
    QVERIFY2(last.startsWith("enc: cannot read") && last.contains("cannot be read"), qPrintable(last));
}

void TestEnc::convertsAudioTracks_data()
{
    QTest::addColumn<QString>("location");
    // The list gives the tracks' lengths, so the second track starts at 2 s of the disc and lasts
    // 4 s.
    const QString cd = Test::makeAudioCdImage(path("cd/disc.cue"), {2, 4});
    QTest::newRow("CD image track") << cd + "?cdda/" + Media::Location::cdTrackFileName(2);
    // A track of a CUE sheet is named by "|" and its number, while the CD image above takes a
    // query with the track's file name.
    QTest::newRow("CUE sheet track over FLAC") << Test::makeCueOverFlac(path("cue/album.cue"), {2, 4}) + "|2";
}

void TestEnc::convertsAudioTracks()
{
    // The second track, 440 Hz for 4 s, from 1 s of its own start on.
    QFETCH(QString, location);
    const QString out = path("track.flac");
    const Run run = enc({"-ss", "1", "-i", location, "-acodec", "flac", "-y", out});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    const auto facts = Test::mediaFacts(out);
    QCOMPARE(facts.streams, (QStringList{"audio"}));
    // 1 s off the track's 4 s leaves 3 s. A seek counted from the beginning of the disc and
    // running to its end would give 2 + 4 - 1 = 5 s.
    QVERIFY2(qAbs(facts.seconds - 3.0) < 0.2, qPrintable(QString::number(facts.seconds)));
    const double pitch = Test::pitchAt(out, 1.5);
    QVERIFY2(qAbs(pitch - 440) < 10, qPrintable(QString::number(pitch)));
}

// The class is declared in a source file, so the code generated for its Q_OBJECT has to be
// included below, after the class; without it the program would not link.
OXM_TEST_MAIN(TestEnc)
#include "tst_enc.moc"
