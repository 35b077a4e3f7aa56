/*
 * Feeds argument lists to three ArgRules functions, then to a task's reorderParams, and compares
 * the changed lists with hand-written results. A test slot gets its rows from the slot of the same
 * name with "_data" added, and fetches the columns by their names. The rules edit the list in
 * place, so the fetched args serve as both input and outcome. The first three pairs check one rule
 * at a time with its inputs passed in; the last pair sets those inputs on a real task and checks
 * the rules working together.
 */
#include "../items/logpoints.h"
#include "items/taskfixture.h"
#include "support/sandbox.h"

#include "commandline/argrules.h"
#include "itemdata/propkeys.h"

#include <optional>

using OptionalText = std::optional<QString>;
// Makes the optional known to Qt's metatype system, through which test columns store and check
// their values.
Q_DECLARE_METATYPE(OptionalText)

// The last fix-ups of a stage's list: a frame rate for the video codec, no sound options without sound, and the
// target with its rate next to the input.
class TestReorder : public QObject
{
    Q_OBJECT

private slots:
    void addsCodecFrameRate_data();
    void addsCodecFrameRate();
    void dropsAudioOptions_data();
    void dropsAudioOptions();
    void movesTarget_data();
    void movesTarget();
    void reordersTaskList_data();
    void reordersTaskList();
};

void TestReorder::addsCodecFrameRate_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<double>("outputRate");
    QTest::addColumn<bool>("shutter");
    QTest::addColumn<OptionalText>("sourceRate");
    QTest::addColumn<QStringList>("result");
    const QStringList mpeg2{"-i", "S", "-vcodec", "mpeg2video", "-b", "B", "out"};
    // The rate pair belongs directly behind the codec's value, not at the end of the list. "%1" is
    // a mere placeholder at index 5, which rated() overwrites by position, so the index must
    // follow if elements are added before it.
    const QStringList mpeg2Rated{"-i", "S", "-vcodec", "mpeg2video", "-r", "%1", "-b", "B", "out"};
    const auto rated = [&](const QString &rate) {
        QStringList list = mpeg2Rated;
        list[5] = rate;
        return list;
    };
    const QStringList h264{"-vcodec", "h264", "out"};
    const QStringList h264At25{"-vcodec", "h264", "-r", "25", "out"};
    // An empty optional means there is no video stream and leaves the list alone; an optional
    // holding an empty string is a stream with an unreadable rate and leads to 25.
    const OptionalText none;

    QTest::newRow("MPEG-2 at the output rate") << mpeg2 << 25.0 << false << none << rated("25");
    QTest::newRow("MPEG-2 at 29.97") << mpeg2 << 29.97 << false << none << rated("29.97");
    // MPEG codecs take the output rate but not below 20, so 15 becomes 20, and so does an unknown
    // rate of 0 in the next row.
    QTest::newRow("MPEG-1 raised to 20") << QStringList{"-vcodec", "mpeg1video"} << 15.0 << false << none
                                         << QStringList{"-vcodec", "mpeg1video", "-r", "20"};
    QTest::newRow("MPEG-2 of unknown rate") << mpeg2 << 0.0 << false << none << rated("20");
    QTest::newRow("shutter doubles") << mpeg2 << 25.0 << true << none << rated("50");
    // Doubling replaces the lower limit: 8 x 2 = 16 stays 16, although it is below 20.
    QTest::newRow("shutter is not raised") << mpeg2 << 8.0 << true << none << rated("16");
    // For h264 the source's rate decides. From 10 to 100, both ends included, no option is added.
    QTest::newRow("source rate in range") << h264 << 0.0 << false << OptionalText("29.97") << h264;
    QTest::newRow("source rate of exactly 10") << h264 << 0.0 << false << OptionalText("10") << h264;
    QTest::newRow("source rate of exactly 100") << h264 << 0.0 << false << OptionalText("100") << h264;
    QTest::newRow("source rate with unit") << h264 << 0.0 << false << OptionalText("25fps") << h264;
    // Zero, empty, too low, too high and not a number: all of these fall back to 25.
    for (const char *rate : {"0", "", "5", "120", "fast"})
        QTest::addRow("source rate '%s'", rate) << h264 << 0.0 << false << OptionalText(rate) << h264At25;
    QTest::newRow("no video stream") << h264 << 0.0 << false << none << h264;
    // An existing "-r" blocks the rule even when it stands before the codec and the source rate of
    // 5 would call for 25.
    QTest::newRow("a rate anywhere stands") << QStringList{"-r", "12", "-vcodec", "h264"} << 0.0 << false
                                            << OptionalText("5") << QStringList{"-r", "12", "-vcodec", "h264"};
    QTest::newRow("no codec") << QStringList{"-i", "S", "out"} << 25.0 << false << OptionalText("5")
                              << QStringList{"-i", "S", "out"};
    // The codec option has no value here, so there is no place to insert a rate behind it.
    QTest::newRow("a final -vcodec") << QStringList{"-i", "S", "-vcodec"} << 25.0 << false << OptionalText("5")
                                     << QStringList{"-i", "S", "-vcodec"};
}

void TestReorder::addsCodecFrameRate()
{
    QFETCH(QStringList, args);
    QFETCH(double, outputRate);
    QFETCH(bool, shutter);
    QFETCH(OptionalText, sourceRate);
    QFETCH(QStringList, result);
    // The output rate goes in as a callable, the other two inputs as plain values.
    ArgRules::addCodecFrameRate(args, {[=] { return outputRate; }, shutter, sourceRate});
    QCOMPARE(args, result);
}

void TestReorder::dropsAudioOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("result");
    QTest::newRow("codec, rate, sample rate and channels")
        << QStringList{"-an", "-acodec", "A", "-ab", "B", "-ar", "R", "-ac", "C", "out"} << QStringList{"-an", "out"};
    // "-vol" has no value of its own here: the next element begins with "-", so it counts as
    // another option and must survive.
    QTest::newRow("an option after it keeps its place")
        << QStringList{"-an", "-vol", "-y", "out"} << QStringList{"-an", "-y", "out"};
    QTest::newRow("a final option goes alone") << QStringList{"-y", "-an", "-ac"} << QStringList{"-y", "-an"};
    // Options before "-an" go as well, but a repeated one loses just its first pair, so "-ab 2"
    // remains.
    QTest::newRow("only the first of each")
        << QStringList{"-ab", "1", "-an", "-ab", "2", "-vbrquality", "4"} << QStringList{"-an", "-ab", "2"};
    QTest::newRow("with sound nothing goes")
        << QStringList{"-acodec", "A", "-ab", "B"} << QStringList{"-acodec", "A", "-ab", "B"};
}

void TestReorder::dropsAudioOptions()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, result);
    ArgRules::dropAudioOptions(args);
    QCOMPARE(args, result);
}

void TestReorder::movesTarget_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("result");
    // The number of log points expected from reorder.cpp: 1 for a target without any "-r" or
    // without an input, 0 when a rate is present, even an empty one.
    QTest::addColumn<int>("logPoints");
    QTest::newRow("target and rate after the input")
        << QStringList{"-i", "S", "-vcodec", "mpeg2video", "-r", "25", "-target", "T", "-b", "B", "out"}
        << QStringList{"-i", "S", "-r", "25", "-target", "T", "-vcodec", "mpeg2video", "-b", "B", "out"} << 0;
    QTest::newRow("after the last of several inputs") << QStringList{"-i", "A", "-i", "B", "-target", "T", "out"}
                                                      << QStringList{"-i", "A", "-i", "B", "-target", "T", "out"} << 1;
    QTest::newRow("target without a rate") << QStringList{"-i", "S", "-b", "B", "-target", "T", "out"}
                                           << QStringList{"-i", "S", "-target", "T", "-b", "B", "out"} << 1;
    QTest::newRow("after a disc's parts")
        << QStringList{"-ifo", "P1", "-ifo", "P2", "-r", "29.97", "-target", "T", "out"}
        << QStringList{"-ifo", "P1", "-ifo", "P2", "-r", "29.97", "-target", "T", "out"} << 0;
    // The pair goes behind "-i S" although "-ifo" comes later, and the rate is put before the
    // target whatever their order was.
    QTest::newRow("an input counts before a disc part")
        << QStringList{"-i", "S", "-ifo", "P", "-target", "T", "-r", "25", "out"}
        << QStringList{"-i", "S", "-r", "25", "-target", "T", "-ifo", "P", "out"} << 0;
    QTest::newRow("an empty rate stays out") << QStringList{"-i", "S", "-r", "", "-target", "T", "out"}
                                             << QStringList{"-i", "S", "-target", "T", "out"} << 0;
    QTest::newRow("without an input the pairs are dropped")
        << QStringList{"-r", "25", "-target", "T", "out"} << QStringList{"out"} << 1;
    QTest::newRow("a rate without target stays") << QStringList{"-vcodec", "h264", "-r", "25", "-i", "S", "out"}
                                                 << QStringList{"-vcodec", "h264", "-r", "25", "-i", "S", "out"} << 0;
    // The missing value of "-target" becomes an empty string, so the list grows by one element.
    QTest::newRow("final -target and -i") << QStringList{"-i", "-target"} << QStringList{"-i", "-target", ""} << 1;
}

void TestReorder::movesTarget()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, result);
    QFETCH(int, logPoints);
    // Has to exist before the call, as its count is read straight after it.
    const LogPoints points(QStringLiteral("reorder.cpp"));
    ArgRules::moveTargetAfterInput(args);
    QCOMPARE(args, result);
    QCOMPARE(points.count(), logPoints);
}

void TestReorder::reordersTaskList_data()
{
    QTest::addColumn<QString>("sourceRate");
    QTest::addColumn<bool>("shutter");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("result");
    // The profile's 15 is raised to 20 and added behind the codec, then moved with the target to
    // the input. This needs the rate to be added before the move; otherwise "-r" would stay behind
    // the codec.
    QTest::newRow("DVD target, slow MPEG-2")
        << "25" << false
        << QStringList{"-i", "S", "-vcodec", "mpeg2video", "-target", "ntsc-dvd", "-an", "-ab", "128k", "out"}
        << QStringList{"-i", "S", "-r", "20", "-target", "ntsc-dvd", "-vcodec", "mpeg2video", "-an", "out"};
    QTest::newRow("source too fast") << "120" << false << QStringList{"-i", "S", "-vcodec", "h264", "out"}
                                     << QStringList{"-i", "S", "-vcodec", "h264", "-r", "25", "out"};
    QTest::newRow("source in range") << "29.97" << false << QStringList{"-i", "S", "-vcodec", "h264", "out"}
                                     << QStringList{"-i", "S", "-vcodec", "h264", "out"};
    // Doubled, 5 would be 10 and within range; the expected 25 shows that the source's rate is
    // judged undoubled.
    QTest::newRow("shutter 3D reads the source's rate as it stands")
        << "5" << true << QStringList{"-i", "S", "-vcodec", "h264", "out"}
        << QStringList{"-i", "S", "-vcodec", "h264", "-r", "25", "out"};
}

// A task reads its own source stream, 3D output and output rate (the profile's 15 frames per second).
void TestReorder::reordersTaskList()
{
    QFETCH(QString, sourceRate);
    QFETCH(bool, shutter);
    QFETCH(QStringList, args);
    QFETCH(QStringList, result);
    TaskTree tree;
    OxmTaskItem *task = tree.add(ItemDefines::Video);
    // The sound stream comes first, so the video stream must be found by its type and not by its
    // position.
    task->itemData()->setStreams({TaskTree::stream("audio"), TaskTree::stream("video", {{"frame_rate", sourceRate}})});
    task->itemData()->profile().setParam(Param::FrameRate, QStringLiteral("15"));
    if (shutter) {
        task->itemData()->setPropValue(Prop::Effect3DFlag, true);
        task->itemData()->setPropValue(Prop::Effect3DOutputType, Output3D::Shutter);
    }
    // Calls through a const reference: the list changes, the task must not.
    std::as_const(*task).reorderParams(args);
    QCOMPARE(args, result);
}

OXM_TEST_MAIN(TestReorder)
#include "tst_reorder.moc"
