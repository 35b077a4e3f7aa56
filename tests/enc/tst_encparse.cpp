/*
 * Checks how an FFmpeg-style argument list becomes a Job and which lists are refused. Accepted
 * lists go through parsed() and are then compared field by field; refused ones come from a table
 * that pairs a list with its exact error text. The thread through the tests is position: the same
 * option can belong to the input before it, the input after it, the output or an added sound,
 * depending on where it stands.
 */
#include "enc/encparse.h"

#include "support/sandbox.h"

using namespace Enc;

class TestEncParse : public QObject
{
    Q_OBJECT

private slots:
    void readsStageList();
    void bindsOptionsByPlace();
    void readsPartsAndExtraAudio();
    void rejects_data();
    void rejects();
};

// On failure the reason goes to the log and an empty Job comes back, so the test fails at a
// comparison with the cause already printed rather than on reading an empty optional.
static Job parsed(const QStringList &arguments)
{
    QString error;
    const auto job = parse(arguments, &error);
    if (!job)
        qWarning("parse failed: %s", qPrintable(error));
    return job.value_or(Job());
}

void TestEncParse::readsStageList()
{
    const Job job = parsed({"-zoom",
                            "2",
                            "-@",
                            "-threads",
                            "4",
                            "-ss",
                            "10",
                            "-t",
                            "30.000",
                            "-i",
                            "/in/a.mp4",
                            "-cropleft",
                            "8",
                            "-s",
                            "320x240",
                            "-padtop",
                            "4",
                            "-vhook",
                            "lib?-degree?90?",
                            "-map",
                            "0:0",
                            "-map",
                            "0:1",
                            "-vcodec",
                            "h264",
                            "-b",
                            "1500k",
                            "-x264_profile",
                            "main",
                            "-f",
                            "mp4",
                            "-aspect",
                            "16:9",
                            "-threads",
                            "2",
                            "-y",
                            "/out/b.mp4"});
    // "-threads" stands twice in the list: the 4 before the input counts for decoding, the 2 after
    // it for encoding.
    QCOMPARE(job.decodeThreads, 4);
    QCOMPARE(job.encodeThreads, 2);
    QCOMPARE(job.inputs.size(), 1);
    const Input &source = job.inputs.first();
    QCOMPARE(source.location, QStringLiteral("/in/a.mp4"));
    // Timing comes from the options in front of "-i", while crop, size, pad and hook come from
    // those behind it.
    QCOMPARE(source.timing.start, 10.0);
    QCOMPARE(source.timing.length, 30.0);
    QCOMPARE(source.picture.cropLeft, 8);
    QCOMPARE(source.picture.width, 320);
    QCOMPARE(source.picture.padTop, 4);
    QCOMPARE(source.picture.hooks, QStringList{"lib?-degree?90?"});
    QCOMPARE(job.accumulated.value("map"), (QStringList{"0:0", "0:1"}));
    QCOMPARE(job.option("vcodec"), QStringLiteral("h264"));
    QCOMPARE(job.option("aspect"), QStringLiteral("16:9"));
    QCOMPARE(job.outputFormat, QStringLiteral("mp4")); // "-f" with no input after it is the muxer
    QCOMPARE(job.output, QStringLiteral("/out/b.mp4"));
}

void TestEncParse::bindsOptionsByPlace()
{
    // The thumbnail list: "-ss" after the input seeks in the output; values may look like options or be empty.
    Job job = parsed({"-@", "-y", "-i", "/o/clip.mp4", "-ss", "3.00", "-f", "image2", "-vcodec", "mjpeg", "-vframes",
                      "5", "-s", "160x120", "-an", "/o/clip.THM"});
    QCOMPARE(job.outputTiming.start, 3.0);
    // The start is optional, so "not given" is told apart from a start of 0.
    QVERIFY(!job.inputs.first().timing.start);
    QCOMPARE(job.outputFormat, QStringLiteral("image2"));
    // The size still goes back to the input, although "-ss" and "-f" around it went to the output.
    QCOMPARE(job.inputs.first().picture.width, 160);
    QVERIFY(job.hasSwitch("an"));

    job = parsed({"-f", "qt", "-subtitle", "-1", "-angle", "", "-i", "/in/a.mov", "-metadata", "comment=one\ntwo", "-b",
                  "1000k", "-b", "2000k", "-vs", "", "/out/c.mp4", "-title", ""});
    // "-f" in front of an input names that input's format, not the muxer.
    QCOMPARE(job.inputs.first().format, QStringLiteral("qt"));
    QCOMPARE(job.inputs.first().disc.value("subtitle"), QStringLiteral("-1"));
    // An empty value leaves a disc option out altogether, whereas "-vs" below stays present with
    // an empty value.
    QVERIFY(!job.inputs.first().disc.contains("angle"));
    QCOMPARE(job.accumulated.value("metadata"), QStringList{"comment=one\ntwo"});
    // "b" does not accumulate as "map" and "metadata" do: the second value, 2000k, replaces 1000k.
    QCOMPARE(job.option("b"), QStringLiteral("2000k"));
    QVERIFY(job.has("vs"));
    // "-title" and its empty value follow the output and must not be taken for another output
    // name.
    QCOMPARE(job.output, QStringLiteral("/out/c.mp4"));
}

void TestEncParse::readsPartsAndExtraAudio()
{
    const Job job = parsed({"-@",       "-ss",      "0.000",     "-t",       "2.000",      "-ifo",    "/p/1.mp4",
                            "-s",       "320x240",  "-ss",       "1.500",    "-fadein",    "1.5",     "-ifo",
                            "/p/2.avi", "-padleft", "10",        "-i",       "/p/sub.srt", "-scodec", "copy",
                            "-y",       "/o/j.mkv", "-i",        "/p/x.mp3", "-map",       "2:0",     "-t",
                            "30",       "-acodec",  "mp3",       "-ab",      "128k",       "-ar",     "44100",
                            "-ac",      "2",        "-newaudio", "-map",     "0:2",        "-acodec", "vorbis",
                            "-ab",      "",         "-ar",       "",         "-ac",        "",        "-newaudio"});
    // The two "-ifo" files are the parts here; the subtitle file given by "-i" counts as a further
    // input.
    QCOMPARE(job.parts().size(), 2);
    QCOMPARE(job.parts().at(0).picture.width, 320);
    // "-ss" and "-fadein" stand between the two files and go forward to the second, while "-s" in
    // the same gap went back to the first.
    QCOMPARE(job.parts().at(1).timing.start, 1.5);
    QCOMPARE(job.parts().at(1).timing.fadeIn, 1.5);
    // The 2.000 given for the first part must not carry over to the second.
    QVERIFY(!job.parts().at(1).timing.length);
    QCOMPARE(job.parts().at(1).picture.padLeft, 10);
    QCOMPARE(job.furtherInputs().size(), 1);
    QCOMPARE(job.output, QStringLiteral("/o/j.mkv"));
    QCOMPARE(job.extraAudio.size(), 2);
    // After the output each "-newaudio" closes a group: the options gathered since the output, or
    // since the previous "-newaudio", become one entry.
    const ExtraAudio &file = job.extraAudio.at(0);
    QCOMPARE(file.input, QStringLiteral("/p/x.mp3"));
    QCOMPARE(file.map, QStringLiteral("2:0"));
    QCOMPARE(file.length, 30.0);
    QCOMPARE(file.codec, QStringLiteral("mp3"));
    // The second group starts afresh: it names no file, so its map picks from input 0 and its
    // input stays empty.
    QCOMPARE(job.extraAudio.at(1).map, QStringLiteral("0:2"));
    QVERIFY(job.extraAudio.at(1).input.isEmpty());
}

void TestEncParse::rejects_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown option") << QStringList{"-i", "/a.mp4", "-frobnicate", "1", "/b.mp4"}
                                    << "unknown option -frobnicate";
    QTest::newRow("option without value")
        << QStringList{"-i", "/a.mp4", "/b.mp4", "-acodec"} << "the option -acodec needs a value";
    QTest::newRow("no input") << QStringList{"-@", "-y", "/b.mp4"} << "no input file is given";
    QTest::newRow("no output") << QStringList{"-@", "-i", "/a.mp4", "-y"} << "no output file is given";
    QTest::newRow("start no number") << QStringList{"-ss", "soon", "-i", "/a.mp4", "/b.mp4"}
                                     << "-ss needs a number, not \"soon\"";
    QTest::newRow("bad size") << QStringList{"-i", "/a.mp4", "-s", "big", "/b.mp4"}
                              << "-s needs a size such as 640x480, not \"big\"";
    // Both reach FFmpeg's filter graph, where a text could add filters of its own.
    QTest::newRow("aspect no ratio") << QStringList{"-i", "/a.mp4", "-aspect", "4/3,drawbox", "/b.mp4"}
                                     << "-aspect needs a number or a ratio such as 16:9, not \"4/3,drawbox\"";
    QTest::newRow("rate no ratio") << QStringList{"-i", "/a.mp4", "-r", "25[x]", "/b.mp4"}
                                   << "-r needs a number or a ratio such as 16:9, not \"25[x]\"";
}

void TestEncParse::rejects()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QString reason;
    QVERIFY(!parse(arguments, &reason));
    QCOMPARE(reason, error);
}

// The Q_OBJECT class is declared in this source file, so moc's output for it has to be included
// here; without it the meta-object code would be missing when linking.
OXM_TEST_MAIN(TestEncParse)
#include "tst_encparse.moc"
