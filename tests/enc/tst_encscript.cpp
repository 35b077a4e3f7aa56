/*
 * Checks how a frame server script is handled as an input, from recognising it to the FFmpeg
 * arguments planned for it. Most tests parse an argument list and plan it against made-up source
 * facts, then inspect the resulting steps and feeds. Two go further: one runs the built enc
 * program as a child process, and one reads a real script from disk before and after its song is
 * indexed. Scratch files go into folders from the support helpers, and no test relies on what
 * another leaves behind.
 */
#include "enc/encparse.h"
#include "enc/encplan.h"
#include "enc/encscript.h"
#include "enc/encsource.h"

#include "media/sourceindex.h"

#include "support/mediamaker.h"
#include "support/sandbox.h"

#include <QProcess>

using namespace Enc;

namespace {

// A script's facts as the frame server gives them: a 10 s show of 640x360 at 25 fps with stereo sound.
SourceFacts scriptSourceFacts()
{
    SourceFacts facts;
    facts.duration = 10.0;
    facts.width = 640;
    facts.height = 360;
    facts.frameRate = 25.0;
    facts.sampleRate = 48000;
    facts.feedFormat = QStringLiteral("nut");
    facts.streams = {{0, Stream::Type::Video}, {1, Stream::Type::Audio, {}, 2}};
    Media::Timeline timeline;
    timeline.format = {640, 360, 25.0, 2, 48000};
    Media::Segment film;
    film.location = QStringLiteral("/films/a.mkv");
    timeline.segments = {film};
    // The timeline sits beside the plain facts and repeats their size, rate and sound, so the two
    // must be changed together.
    facts.script = timeline;
    return facts;
}

// Parses the list and plans it with the facts given, instead of calling readSource. Exactly one
// part is filled in, so the lists passed here have a single input. An empty result means either
// parsing or planning failed, with the reason expected in error.
std::optional<Plan> scriptPlan(const QStringList &list, QString *error, const SourceFacts &source = scriptSourceFacts())
{
    const auto job = parse(list, error);
    if (!job)
        return std::nullopt;
    Facts facts;
    facts.parts << source;
    facts.temporaryFolder = QStringLiteral("/tmp/enc-test");
    return plan(*job, facts, error);
}

// True if run appears in list as neighbouring elements in the same order, so an option is matched
// together with its value. An empty run is always found, and one longer than the list never is.
bool holds(const QStringList &list, const QStringList &run)
{
    for (qsizetype at = 0; at + run.size() <= list.size(); ++at) {
        if (list.mid(at, run.size()) == run)
            return true;
    }
    return false;
}

// The elements of the list before its first "-i".
QStringList inputOptions(const QStringList &arguments)
{
    // Without an "-i", indexOf gives -1 and mid then returns the whole list, so a check that
    // something is absent covers every argument.
    return arguments.mid(0, arguments.indexOf(QStringLiteral("-i")));
}

} // namespace

// A script as the engine's input: what the plan asks of its feeder, and what FFmpeg is told.
class TestEncScript : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls each private slot as a test, and takes the rows for a test from the slot of
    // the same name ending in _data. The column names there must match those in QFETCH.
    void knowsScriptBySuffix_data();
    void knowsScriptBySuffix();
    void failsBeforeFfmpegStarts_data();
    void failsBeforeFfmpegStarts();
    void servesStretchAsked_data();
    void servesStretchAsked();
    void takesLengthsFromTheIndex();
    void keepsStereoscopicPictureOptions();
    void takesShapeOfFilledFrame();
};

void TestEncScript::knowsScriptBySuffix_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<bool>("script");
    QTest::newRow("plain") << QStringList{"-i", "/tmp/a.avs"} << true;
    QTest::newRow("any case") << QStringList{"-i", "/tmp/A.Avs"} << true;
    QTest::newRow("after the decoder's -f asf") << QStringList{"-f", "asf", "-i", "/tmp/a.avs"} << true;
    QTest::newRow("after DVD options") << QStringList{"-pgc",         "2", "-angle", "1",
                                                      "-audio_track", "0", "-ifo",   "/tmp/t.avs"}
                                       << true;
    QTest::newRow("a film") << QStringList{"-i", "/tmp/a.mp4"} << false;
    // The suffix has to end the name: ".avs" followed by ".mp4" is an ordinary film.
    QTest::newRow("only inside the name") << QStringList{"-i", "/tmp/a.avs.mp4"} << false;
}

void TestEncScript::knowsScriptBySuffix()
{
    QFETCH(QStringList, list);
    QFETCH(bool, script);
    QString error;
    // The rows hold only the input side, so an output is appended here to complete the command
    // line.
    const auto job = parse(list << "-y"
                                << "/out/a.mp4",
                           &error);
    QVERIFY2(job, qPrintable(error));
    QCOMPARE(isScript(job->parts().first()), script);
}

void TestEncScript::failsBeforeFfmpegStarts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("named");
    // The clip really exists, so the fault each row plants is the one that gets reported.
    const QString clip = Test::makeClip(Test::makeFolder() + "/clip.mp4", {});
    // The closing bracket is missing from the third line. The blank second line counts too, hence
    // the expected "show.avs:3:".
    QTest::newRow("malformed") << "a = Source(\"" + clip + "\")\n\nb = Source(\"" + clip + "\"\n"
                               << QStringList{"show.avs:3:"};
    QTest::newRow("a missing source") << "a = Source(\"" + clip + "\")\nb = Source(\"/gone/b.mkv\")\nJoin(a, b)\n"
                                      << QStringList{"show.avs:2:", "/gone/b.mkv"};
    QTest::newRow("unknown function") << "a = Frobnicate(1)\n" << QStringList{"show.avs:1:", "Frobnicate"};
}

// A fault in the script ends the run with its line and file named, and FFmpeg never starts: a stand-in for it that
// leaves a mark comes first on the search path.
void TestEncScript::failsBeforeFfmpegStarts()
{
    QFETCH(QString, text);
    QFETCH(QStringList, named);
    const QString folder = Test::makeFolder();
    const QString script = Test::writeFile(folder + "/show.avs", text.toUtf8());
    const QString mark = folder + "/ffmpeg-started";
    const QString standIn = Test::writeFile(folder + "/bin/ffmpeg", "#!/bin/sh\ntouch '" + mark.toUtf8() + "'\n");
    QFile::setPermissions(standIn, QFile::permissions(standIn) | QFile::ExeOwner);

    QProcess enc;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", folder + "/bin:" + environment.value("PATH"));
    enc.setProcessEnvironment(environment);
    // The program is expected in the same directory as this test's executable.
    enc.start(QCoreApplication::applicationDirPath() + "/enc",
              {"-@", "-threads", "1", "-i", script, "-vcodec", "h264", "-threads", "1", "-y", folder + "/out.mp4"});
    // This also fails if the program could not start or runs beyond ten seconds, so the exit code
    // below belongs to a finished run.
    QVERIFY(enc.waitForFinished(10'000));
    QCOMPARE(enc.exitCode(), 1);
    const QString message = QString::fromUtf8(enc.readAllStandardError()).trimmed();
    // The final newline is trimmed first, so any newline still found means the message spans more
    // than one line.
    QVERIFY2(message.startsWith("enc: ") && !message.contains(u'\n'), qPrintable(message));
    for (const QString &part : named)
        QVERIFY2(message.contains(part), qPrintable(message));
    QVERIFY(!QFile::exists(mark));
}

void TestEncScript::servesStretchAsked_data()
{
    QTest::addColumn<QStringList>("timing");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("expected");
    // A length of 0 stands for no "-t". The expected seconds are the smaller of the length asked
    // and what remains of the 10 s show after the start.
    QTest::newRow("whole") << QStringList{} << 0.0 << 0.0 << 10.0;
    QTest::newRow("-ss 2 -t 3") << QStringList{"-ss", "2", "-t", "3"} << 2.0 << 3.0 << 3.0;
    // Merged clips' lengths do not count their transitions: the script ends first, and that is complete.
    QTest::newRow("-t beyond the end") << QStringList{"-t", "20"} << 0.0 << 20.0 << 10.0;
    // The feed still carries the 9 s asked for, while the plan counts 10 - 4 = 6 s.
    QTest::newRow("-ss 4 -t beyond what is left") << QStringList{"-ss", "4", "-t", "9"} << 4.0 << 9.0 << 6.0;
}

void TestEncScript::servesStretchAsked()
{
    QFETCH(QStringList, timing);
    QFETCH(double, start);
    QFETCH(double, length);
    QFETCH(double, expected);
    // A task read through the system decoder keeps its "-f asf" before the script, and it means nothing there.
    const QStringList list =
        QStringList{"-@", "-threads", "1"} + timing
        + QStringList{"-f", "asf", "-i", "/tmp/show.avs", "-vcodec", "h264", "-threads", "2", "-y", "/out/show.mp4"};
    QString error;
    const auto plan = scriptPlan(list, &error);
    QVERIFY2(plan, qPrintable(error));
    QCOMPARE(plan->steps.size(), 1);
    const Step &step = plan->steps.first();
    QCOMPARE(step.feeds.size(), 1);
    const Feed &feed = step.feeds.first();
    QVERIFY(feed.script);
    QCOMPARE(feed.start, start);
    QCOMPARE(feed.length, length);
    QVERIFY(!feed.timesByStamps);
    // feed.argument is the position of "pipe:" in the step's arguments. With it at 7, for example,
    // the slice covers elements 4 to 7. The "nut" comes from feedFormat in the source facts.
    QCOMPARE(step.arguments.mid(feed.argument - 3, 4), (QStringList{"-f", "nut", "-i", "pipe:"}));
    // The server seeks and cuts: FFmpeg gets neither a start nor a length for its input, nor the hint.
    const QStringList before = inputOptions(step.arguments);
    QVERIFY2(!before.contains("-ss") && !before.contains("-t") && !before.contains("asf"),
             qPrintable(before.join(' ')));
    // With a single step, the plan's total and the step's own seconds must agree.
    QCOMPARE(plan->seconds, expected);
    QCOMPARE(step.seconds, expected);
}

// A song whose header guesses its length far too long lasts, in a script, what its index counted once the index
// service has indexed it.
void TestEncScript::takesLengthsFromTheIndex()
{
    const QString folder = Test::makeFolder();
    const QString song = Test::makeSongWithGuessedLength(folder + "/guessed.mp3");
    const QString script = Test::writeFile(folder + "/song.avs", "Output(width=0, height=0, rate=0, channels=2, "
                                                                 "samplerate=44100, bits=16, audioonly=true)\nSource(\""
                                                                     + song.toUtf8() + "\", type=\"audio\")\n");
    QString error;
    const auto job = parse({"-i", script, "-acodec", "mp3", "-y", folder + "/song.mp3"}, &error);
    QVERIFY2(job, qPrintable(error));
    // Nothing has been built at this path yet, so the first reading has only the song's own header
    // to go by.
    const QString index = folder + "/index";
    const auto probed = readSource(job->parts().first(), *job, index, &error);
    QVERIFY2(probed, qPrintable(error));
    // Shows that the header does mislead, at over 12 s against the real 8 s; otherwise the second
    // reading would prove nothing.
    QVERIFY2(probed->duration > 12.0, qPrintable(QString::number(probed->duration)));

    // The index must be built between the two readings, as it is the only thing that changes from
    // one to the other.
    QVERIFY2(Media::SourceIndex::build(index, song, &error), qPrintable(error));
    const auto indexed = readSource(job->parts().first(), *job, index, &error);
    QVERIFY2(indexed, qPrintable(error));
    QVERIFY2(std::abs(indexed->duration - 8.0) < 0.1, qPrintable(QString::number(indexed->duration)));
}

void TestEncScript::keepsStereoscopicPictureOptions()
{
    const QStringList list = {"-@",   "-threads", "1",    "-i",       "/tmp/3d.avs", "-s", "1280x720",   "-aspect",
                              "16:9", "-vcodec",  "h264", "-threads", "1",           "-y", "/out/3d.mp4"};
    QString error;
    const auto plan = scriptPlan(list, &error);
    QVERIFY2(plan, qPrintable(error));
    const QStringList arguments = plan->steps.first().arguments;
    const qsizetype graph = arguments.indexOf("-filter_complex");
    // indexOf gives -1 when the option is missing, so this must come before the element after it
    // is read.
    QVERIFY(graph > 0);
    QVERIFY2(arguments.at(graph + 1).contains("scale=1280:720") && arguments.at(graph + 1).contains("setdar=16/9"),
             qPrintable(arguments.at(graph + 1)));
    // The sound is mapped straight from the input, while the size and shape of the picture are set
    // in the filter graph.
    QVERIFY(holds(arguments, {"-map", "0:a:0"}));
}

void TestEncScript::takesShapeOfFilledFrame()
{
    // The frame stays 640x360, which is 16:9, so a 4:3 shape in the arguments can only come from
    // displayAspect.
    SourceFacts filled = scriptSourceFacts();
    filled.displayAspect = 4.0 / 3.0; // the first source's, which a frame filled without "-aspect" takes
    const QStringList list = {"-@", "-threads", "1", "-i", "/tmp/show.avs", "-threads", "1", "-y", "/out/show.mp4"};
    QString error;
    auto plan = scriptPlan(list, &error, filled);
    QVERIFY2(plan, qPrintable(error));
    QVERIFY2(plan->steps.first().arguments.join(' ').contains("setdar=1.33333"),
             qPrintable(plan->steps.first().arguments.join(' ')));

    // "-aspect" has the last word.
    QStringList aspect = list;
    // Each insert lands just before "-y", whose position is looked up again because the first
    // insert moves it from 7 to 8. The list then reads "-aspect", "16:9", "-y".
    aspect.insert(aspect.indexOf("-y"), "-aspect");
    aspect.insert(aspect.indexOf("-y"), "16:9");
    plan = scriptPlan(aspect, &error, filled);
    QVERIFY2(plan, qPrintable(error));
    const QString arguments = plan->steps.first().arguments.join(' ');
    // The source's own shape must be gone as well, since a second setdar left in the graph could
    // override the one asked for.
    QVERIFY2(arguments.contains("setdar=16/9") && !arguments.contains("1.33333"), qPrintable(arguments));
}

// The moc include that follows is needed because the Q_OBJECT class is declared in a source file
// rather than a header.
OXM_TEST_MAIN(TestEncScript)
#include "tst_encscript.moc"
