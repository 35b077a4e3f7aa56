// The argument list of a conversion stage: the rules over plain values by table, then whole lists of tasks as the
// print-only log shows them, and lists that the real engine turns into the promised files.

#include "commandline/argrules.h"
#include "commandline/stageargs.h"
#include "conversion/oxconsoleprocess.h"
#include "conversion/tasklogger.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxfolders.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/taskfixture.h"
#include "profiles/oxprofilemanager.h"
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"

#include "printonly.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

using namespace PrintOnly;
using namespace StageArgs;

namespace {

// Upper bound, in milliseconds, for each wait on a real engine run. QSignalSpy::wait() returns
// early once the signal arrives, so a quick run costs no extra time, and a stuck one fails its
// test after a minute.
constexpr int RunTimeoutMs = 60000;

// Sets the length alone and leaves the other recipe fields at their defaults. The engine tests
// lean on those defaults: they expect a 320x240 picture and an audio stream beside the video.
Test::ClipRecipe clipOf(double seconds)
{
    Test::ClipRecipe recipe;
    recipe.seconds = seconds;
    return recipe;
}

// Puts a pair of quotes around the text and escapes nothing inside it, the form in which the log
// shows values. Text that already carries quotes would get a second pair.
QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// Gives the spelling of a path that the argument lists are expected to hold: absolute, with the
// platform's separators. The file need not exist, so it also serves for targets and for sources
// that are mere names.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Restores the class-wide options that a test changes.
struct ClassOptions
{
    // Runs on every way out of a test, also when a failed QCOMPARE or QVERIFY returns early. It
    // writes fixed defaults rather than the values found at construction, so a new default must be
    // entered here too.
    ~ClassOptions()
    {
        OxmTaskItem::m_maxDecodeThreadCount = 1;
        OxmTaskItem::m_maxEncodeThreadCount = 1;
        OxmTaskItem::m_showCmdParam = false;
        OxmTaskItem::m_useAVSlimitless = false;
    }
};

} // namespace

// One tree and one folder serve all the tests, and no slot here empties them in between. A test
// therefore builds its own tasks and checks only those. The static options of OxmTaskItem and the
// OxPref settings outlive a test as well, so whoever changes one has to put it back.
class TestStageList : public QObject
{
    Q_OBJECT

private:
    TaskTree m_tree;
    // Filled by initTestCase(). The _data functions may use it as well, because Qt Test calls them
    // after initTestCase().
    QString m_folder;

    // Adds a task and gives it a source and the shared folder as target, without creating any
    // file. An empty path is passed for joined roots, whose inputs come from their child tasks.
    // Tests that run the engine must make the source with Test::makeClip() first.
    OxmTaskItem *addFile(ItemDefines::ITEM_TYPE kind, const QString &path, OxmTaskItem *parent = nullptr,
                         const QMap<QString, QVariant> &props = {})
    {
        OxmTaskItem *task = m_tree.add(kind, parent, props);
        task->setUrl(path);
        task->setTargetUrl(m_folder);
        return task;
    }

    // The start of a printed line. The program path is quoted like a value, even when it has no
    // spaces.
    static QString engine() { return quoted(OxmConvertTaskUtils::s_encCmd()); }

private slots:
    void initTestCase()
    {
        OxmTaskItem::m_useAVSlimitless = false;
        OxPref::setValue("show_info", false);
        m_folder = Test::makeFolder();
    }

    // The budget is halved with the fraction dropped, and the result is at least 1: 9 gives 4, 3
    // gives 1, and 0 or -4 is raised to 1.
    void decodeThreadsAreHalfTheBudget_data()
    {
        QTest::addColumn<int>("budget");
        QTest::addColumn<int>("threads");
        QTest::newRow("none") << 0 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("two") << 2 << 1;
        QTest::newRow("three") << 3 << 1;
        QTest::newRow("eight") << 8 << 4;
        QTest::newRow("nine") << 9 << 4;
        QTest::newRow("negative") << -4 << 1;
    }

    void decodeThreadsAreHalfTheBudget()
    {
        QFETCH(int, budget);
        QFETCH(int, threads);
        QCOMPARE(decodeThreads(budget), threads);
    }

    void logCopyQuotesValues_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("threeD");
        QTest::addColumn<QStringList>("copy");
        // The expected lists are built from this path, while logCopyQuotesValues() passes the same
        // path as a literal. A change has to be made in both places.
        const QString script = "/tmp/3d.avs";
        // A leading dash marks an element as an option, so the -1 after -b stays bare although it
        // is a value. "x" comes with quotes and gets no second pair.
        QTest::newRow("values quoted, options and quoted values not")
            << QStringList{"-@", "-i", "/a b.mp4", "-map", "0:1", "-b", "-1", "\"x\"", "/out.mp4"} << false
            << QStringList{"-@", "-i", "\"/a b.mp4\"", "-map", "\"0:1\"", "-b", "-1", "\"x\"", "\"/out.mp4\""};
        // Without the quotes an empty value would vanish from the joined line, and the next
        // element would seem to belong to -title.
        QTest::newRow("an empty element is a pair of quotes")
            << QStringList{"-title", ""} << false << QStringList{"-title", "\"\""};
        // Both inputs, the mp3 too, are replaced by the script, and each -map leaves together with
        // its value. The encoder name stays cuh264 here: the log copy quotes and replaces inputs
        // but does not switch encoders as substitute3D() does.
        QTest::newRow("3-D: the script after every input, no maps")
            << QStringList{"-i", "/a.mp4", "-map", "0:0", "-map", "0:1", "-vcodec", "cuh264", "-i", "/b.mp3", "/o"}
            << true << QStringList{"-i", quoted(script), "-vcodec", "\"cuh264\"", "-i", quoted(script), "\"/o\""};
        // Only -i is redirected to the script; the path after -ifo is kept. The closing -map has
        // no value to take along, and the removal must not reach past the end of the list.
        QTest::newRow("3-D: a final map goes alone, a sequence input stays")
            << QStringList{"-ifo", "/a.vob", "-map"} << true << QStringList{"-ifo", "\"/a.vob\""};
        // A closing -i stays as it is: the script replaces an existing value and is not appended
        // where there is none.
        QTest::newRow("3-D: a final input keeps nothing to replace")
            << QStringList{"/o", "-i"} << true << QStringList{"\"/o\"", "-i"};
    }

    void logCopyQuotesValues()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, threeD);
        QFETCH(QStringList, copy);
        QCOMPARE(logCopy(args, threeD, "/tmp/3d.avs"), copy);
    }

    // substitute3D() changes the list in place for the run itself, so the script path goes in
    // without the quotes that logCopy() adds.
    void threeDRunsWithTheScriptAndTheSoftwareEncoder_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("result");
        // Both GPU encoder names turn into h264, and the one that came in quotes comes out bare.
        // The map disappears with its value, so that five pairs or singles shrink to the script
        // input, two codecs and the output.
        QTest::newRow("inputs, maps and both GPU encoders")
            << QStringList{"-i", "/a.mp4", "-map", "0:0", "-vcodec", "cuh264", "-vcodec", "\"atih264\"", "/o"}
            << QStringList{"-i", "/s.avs", "-vcodec", "h264", "-vcodec", "h264", "/o"};
        // This row pins the order of the steps. Were inputs replaced before maps were dropped, -i
        // would take the -map behind it for its value and the result would end in "-i", "/s.avs".
        QTest::newRow("a final map goes first, then an input has nothing to replace")
            << QStringList{"-vcodec", "mpeg4", "-i", "-map"} << QStringList{"-vcodec", "mpeg4", "-i"};
        // The value 0:1 goes with its map and the output survives. A list without -i gets no
        // script.
        QTest::newRow("a map before the output takes its value")
            << QStringList{"-map", "0:1", "/o"} << QStringList{"/o"};
    }

    void threeDRunsWithTheScriptAndTheSoftwareEncoder()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, result);
        substitute3D(args, "/s.avs");
        QCOMPARE(args, result);
    }

    // One call takes out one occurrence: of -level 30 and -level 31 the second is left. An option
    // at the very end goes alone, and a list without the option is unchanged.
    void optionsComeOutWithTheirValues_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("the first level and its value")
            << QStringList{"-level", "30", "-b", "1", "-level", "31"} << QStringList{"-b", "1", "-level", "31"};
        QTest::newRow("a final level alone") << QStringList{"-b", "1", "-level"} << QStringList{"-b", "1"};
        QTest::newRow("no level") << QStringList{"-b", "1"} << QStringList{"-b", "1"};
    }

    void optionsComeOutWithTheirValues()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, result);
        ArgRules::removeOption(args, Level);
        QCOMPARE(args, result);
    }

    // The argument is in milliseconds and the text in seconds. Whole seconds are written without
    // decimals, so 2000 gives "2" and not "2.00".
    void scriptStartHasTwoDecimalsOrNone()
    {
        QCOMPARE(scriptStartText(1'500), "1.50");
        QCOMPARE(scriptStartText(2'000), "2");
        QCOMPARE(scriptStartText(60'000), "60");
        QCOMPARE(scriptStartText(1'005), "1.00"); // two decimals; 1.005 lies just below the half in binary
    }

    // The task's own start, 3.000 here, does not survive in any row: it is replaced by a usable
    // profile start or removed with its option. The length after -t is left alone.
    void onlyTheProfileStartStandsBeforeAScript_data()
    {
        QTest::addColumn<QVariant>("profileStart");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QStringList>("result");
        const QStringList task{"-ss", "3.000", "-t", "4.000"};
        // The text "1.5" is read as 1500 ms and written as "1.50", the same two-decimal form that
        // scriptStartText() gives.
        QTest::newRow("seconds with a fraction")
            << QVariant("1.5") << task << QStringList{"-ss", "1.50", "-t", "4.000"};
        QTest::newRow("whole seconds") << QVariant("2") << task << QStringList{"-ss", "2", "-t", "4.000"};
        // Clock notation is accepted beside plain seconds: one minute becomes "60".
        QTest::newRow("clock time") << QVariant("00:01:00") << task << QStringList{"-ss", "60", "-t", "4.000"};
        // Zero, unreadable text, a negative number and an unset value are treated alike: the -ss
        // pair goes and nothing takes its place.
        QTest::newRow("zero") << QVariant("0") << task << QStringList{"-t", "4.000"};
        QTest::newRow("no number") << QVariant("soon") << task << QStringList{"-t", "4.000"};
        QTest::newRow("negative") << QVariant("-5") << task << QStringList{"-t", "4.000"};
        QTest::newRow("none") << QVariant() << task << QStringList{"-t", "4.000"};
        // A valid profile start is not inserted into a list that has no -ss; it can only replace a
        // value that is there.
        QTest::newRow("no start to replace")
            << QVariant("1.5") << QStringList{"-t", "4.000"} << QStringList{"-t", "4.000"};
        // Even with a valid profile start, an -ss without a value behind it is removed, not
        // completed.
        QTest::newRow("a final start goes") << QVariant("1.5") << QStringList{"-ss"} << QStringList{};
    }

    void onlyTheProfileStartStandsBeforeAScript()
    {
        QFETCH(QVariant, profileStart);
        QFETCH(QStringList, times);
        QFETCH(QStringList, result);
        keepProfileStart(times, profileStart);
        QCOMPARE(times, result);
    }

    // The nearest supported rate wins, and rates outside the range go to its ends, 15 and 30.
    void atiRatesAreTheNearestTheEncoderTakes_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("fitted");
        QTest::newRow("film") << 23.976 << 24.0;
        QTest::newRow("NTSC stays") << 29.97 << 29.97;
        // 19.5 is 4.5 away from both 15 and 24, and the lower rate wins the tie. The midpoints
        // 19.5 and 24.5 are exact in binary, so these rows test real ties and not rounding.
        QTest::newRow("midway between 15 and 24") << 19.5 << 15.0;
        QTest::newRow("midway between 24 and 25") << 24.5 << 24.0;
        QTest::newRow("above") << 50.0 << 30.0;
        QTest::newRow("below") << 10.0 << 15.0;
        QTest::newRow("no number") << 0.0 << 15.0;
    }

    void atiRatesAreTheNearestTheEncoderTakes()
    {
        QFETCH(double, rate);
        QFETCH(double, fitted);
        QCOMPARE(atiFrameRate(rate), fitted);
    }

    // In a segment the first number tells the part, the second its start and the third its length.
    // Cutting at the front raises the start and lowers the length by the same amount; cutting at
    // the end lowers the length alone. A limit of 0 means no limit.
    void joinedPartsAreCutToOffsetAndLimit_data()
    {
        QTest::addColumn<QList<Segment>>("segments");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QList<Segment>>("result");
        const QList<Segment> two{{0, 0, 2000}, {1, 500, 5000}};
        const QList<Segment> three{{0, 0, 2000}, {1, 0, 5000}, {2, 0, 3000}};
        // An offset equal to the length of the first part drops that part entirely, so no segment
        // of length zero is left behind. The second part keeps its own start of 500.
        QTest::newRow("offset of the first part") << two << 2000LL << 0LL << QList<Segment>{{1, 500, 5000}};
        QTest::newRow("offset into the first part")
            << two << 1000LL << 0LL << QList<Segment>{{0, 1000, 1000}, {1, 500, 5000}};
        // The first part uses 2000 of the 6000, so 4000 of the second part's 5000 remain and the
        // third part is dropped.
        QTest::newRow("limit in the second part")
            << three << 0LL << 6000LL << QList<Segment>{{0, 0, 2000}, {1, 0, 4000}};
        QTest::newRow("limit beyond all parts") << three << 0LL << 20000LL << three;
        // The limit counts from the offset, not from the beginning. Of the offset of 3000, 2000
        // skips part 0 and 1000 goes into part 1, which keeps 4000. That leaves 1000 of the limit
        // of 5000 for part 2.
        QTest::newRow("offset and limit") << three << 3000LL << 5000LL << QList<Segment>{{1, 1000, 4000}, {2, 0, 1000}};
        QTest::newRow("offset beyond all parts") << two << 9000LL << 0LL << QList<Segment>{};
    }

    void joinedPartsAreCutToOffsetAndLimit()
    {
        QFETCH(QList<Segment>, segments);
        QFETCH(qint64, offset);
        QFETCH(qint64, limit);
        QFETCH(QList<Segment>, result);
        cutSegments(segments, offset, limit);
        QCOMPARE(segments, result);
    }

    // --- Whole lists of tasks, as print-only mode logs them ---

    void aFileStageReadsInOrder()
    {
        const ClassOptions restore;
        // The two budgets differ so that a mix-up would show. The decoding budget of 8 is halved
        // to the 4 before the input; the encoding count of 3 appears unchanged before the output.
        OxmTaskItem::m_maxDecodeThreadCount = 8;
        OxmTaskItem::m_maxEncodeThreadCount = 3;
        OxmTaskItem *task = addFile(ItemDefines::Video, m_folder + "/in put.mp4");
        task->logger()->appendLog("earlier");
        const QString target = m_folder + "/new/out.mp4";
        QCOMPARE(printedLine(task, target), engine() + " -@ -threads \"4\" -i "
                                                + quoted(native(m_folder + "/in put.mp4")) + " -threads \"3\" -y "
                                                + quoted(native(target)));
        // Print-only mode adds to the log and keeps what was there, unlike a real run, which
        // starts the log anew.
        QCOMPARE(task->logger()->log().constFirst(), "earlier");
        // The target's folder is created even though nothing was run.
        QVERIFY(QFileInfo(m_folder + "/new").isDir());
    }

    void joinedVideoIsMutedWithoutItsAudio_data()
    {
        QTest::addColumn<bool>("autoJointAudio");
        QTest::addColumn<QString>("tail");
        QTest::newRow("audio left out") << false << " -y -an ";
        QTest::newRow("audio joined") << true << " -y ";
    }

    // Neither part exists on disk, so the lengths come from the Duration property given to each
    // component: "00:00:02.000" becomes -t "2.000". The root has an empty path and adds no input
    // of its own.
    void joinedVideoIsMutedWithoutItsAudio()
    {
        QFETCH(bool, autoJointAudio);
        QFETCH(QString, tail);
        OxmTaskItem *root = addFile(ItemDefines::JointVideo, QString());
        root->itemData()->setPropValue(Prop::AutoJointAudio, autoJointAudio);
        const QMap<QString, QVariant> length{{Prop::Duration, "00:00:02.000"}};
        addFile(ItemDefines::VideoComponent, m_folder + "/a.mp4", root, length);
        addFile(ItemDefines::VideoComponent, m_folder + "/b.mp4", root, length);
        const QString target = m_folder + "/joined.mp4";
        const QString line = printedLine(root, target);
        QCOMPARE(line, engine() + " -@ -threads \"1\" -ss \"0.000\" -t \"2.000\" -ifo "
                           + quoted(native(m_folder + "/a.mp4")) + " -ss \"0.000\" -t \"2.000\" -ifo "
                           + quoted(native(m_folder + "/b.mp4")) + " -threads \"1\"" + tail + quoted(native(target)));
    }

    // Muting is meant for video sources, and for an audio clip it would remove the only stream.
    // The spaces around -an in the search keep a file name from matching by accident.
    void aClipOfAudioIsNeverMutedHere()
    {
        OxmTaskItem *clip = addFile(ItemDefines::Clip, m_folder + "/song.mp3");
        addFile(ItemDefines::Segment, m_folder + "/song.mp3", clip, {{Prop::Duration, "00:00:01.000"}});
        QVERIFY(!clip->isVideoSource());
        QVERIFY(!printedLine(clip, m_folder + "/song-out.mp3").contains(" -an "));
    }

    // With the 3-D flag set, the script path stands in the place of left.mp4. It is expected
    // exactly as the property holds it, hence quoted() without native().
    void threeDLogShowsTheScriptAndTheRunTakesIt()
    {
        OxmTaskItem *task = addFile(ItemDefines::Video, m_folder + "/left.mp4");
        task->itemData()->setPropValue(Prop::Effect3DFlag, true);
        task->itemData()->setPropValue(Prop::Effect3DScript, m_folder + "/3d.avs");
        const QString target = m_folder + "/3d.mp4";
        QCOMPARE(printedLine(task, target), engine() + " -@ -threads \"1\" -i " + quoted(m_folder + "/3d.avs")
                                                + " -threads \"1\" -y " + quoted(native(target)));
    }

    void theBoldLineIsEscapedAndTheLogStartsAnew()
    {
        const ClassOptions restore;
        OxmTaskItem::m_showCmdParam = true;
        // The name contains characters that mean something in HTML. Unescaped, they would be taken
        // as markup in the bold line. This test needs a real clip because the engine actually
        // starts.
        const QString source = Test::makeClip(m_folder + "/<b>&.mp4", clipOf(1.0));
        OxmTaskItem *task = addFile(ItemDefines::Video, source);
        task->logger()->appendLog("earlier");
        const QString target = m_folder + "/bold.mp4";
        prepareStage(task, target);
        QSignalSpy finished(task, &OxmTaskItem::tpFinished);
        task->startTp();
        // Read directly after the start. The bold line is the first entry, which shows that
        // "earlier" was cleared away.
        const QString first = task->logger()->log().constFirst();
        QCOMPARE(first, "<b>"
                            + (engine() + " -@ -threads \"1\" -i " + quoted(native(source)) + " -threads \"1\" -y "
                               + quoted(native(target)))
                                  .toHtmlEscaped()
                            + "</b><br>");
        // Lets the engine finish before the test returns, so that the process does not run on into
        // the next test while the class options are reset.
        QVERIFY(finished.wait(RunTimeoutMs));
    }

    void aRestartAfterTheGpuEncoderFailedTakesTheSoftwareEncoder_data()
    {
        QTest::addColumn<bool>("gpuGivenUp");
        QTest::addColumn<QString>("codec");
        QTest::newRow("first run") << false << "-vcodec \"cuh264\"";
        QTest::newRow("restart") << true << "-vcodec \"h264\"";
    }

    // Print-only mode is switched on by hand here, because the property has to be set on the
    // process object between prepareStage() and startTp(), which builds the list.
    void aRestartAfterTheGpuEncoderFailedTakesTheSoftwareEncoder()
    {
        QFETCH(bool, gpuGivenUp);
        QFETCH(QString, codec);
        OxmTaskItem *task = addFile(ItemDefines::Video, m_folder + "/gpu.mp4");
        task->itemData()->profile().setParam(Param::VideoCodec, QStringLiteral("cuh264"));
        const QString target = m_folder + "/gpu-out.mp4";
        prepareStage(task, target);
        task->getTp()->setProperty(RunProp::CannotGpuAccelerator, gpuGivenUp);
        task->setPrintArgsOnly(true);
        task->startTp();
        task->setPrintArgsOnly(false);
        const QString line = task->logger()->log().constLast();
        // The expected text includes the opening quote, so -vcodec "h264" cannot be found by
        // mistake inside -vcodec "cuh264".
        QVERIFY2(line.contains(codec), qPrintable(line));
    }

    // The counterpart of the bold line: print-only output is plain text, so the same kind of file
    // name must come through without HTML escapes.
    void thePrintOnlyLineStaysRaw()
    {
        OxmTaskItem *task = addFile(ItemDefines::Video, m_folder + "/<i>&.mp4");
        const QString line = printedLine(task, m_folder + "/raw.mp4");
        QVERIFY2(line.contains(quoted(native(m_folder + "/<i>&.mp4"))), qPrintable(line));
    }

    void directInputFollowsTheDecoder_data()
    {
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<bool>("joined");
        QTest::addColumn<QStringList>("input");
        const QString a = native(m_folder + "/da.mp4");
        const QString b = native(m_folder + "/db.mp4");
        const QStringList times{"-ss", "0.000", "-t", "2.000"};
        QTest::newRow("single, QuickTime") << "qt" << false << QStringList{"-f", "qt", "-i", a};
        QTest::newRow("single, DVR-MS") << "dvr-ms" << false << QStringList{"-f", "asf", "-i", a};
        // The four backslashes in the literal are two in the argument: the path is prefixed with
        // DS:\\.
        QTest::newRow("single, DirectShow") << "DS" << false << QStringList{"-i", "DS:\\\\" + a};
        QTest::newRow("joined, QuickTime before every input")
            << "qt" << true << times + QStringList{"-f", "qt", "-ifo", a} + times + QStringList{"-f", "qt", "-ifo", b};
        // The single DVR-MS file gets -f asf, but in a sequence the parts are listed without it,
        // whereas -f qt is repeated before each part.
        QTest::newRow("joined, no ASF format before a sequence")
            << "dvr-ms" << true << times + QStringList{"-ifo", a} + times + QStringList{"-ifo", b};
        QTest::newRow("joined, DirectShow paths")
            << "DS" << true << times + QStringList{"-ifo", "DS:\\\\" + a} + times + QStringList{"-ifo", "DS:\\\\" + b};
    }

    void directInputFollowsTheDecoder()
    {
        QFETCH(QString, decoder);
        QFETCH(bool, joined);
        QFETCH(QStringList, input);
        OxmTaskItem *task = nullptr;
        if (joined) {
            task = addFile(ItemDefines::JointVideo, QString());
            const QMap<QString, QVariant> length{{Prop::Duration, "00:00:02.000"}};
            addFile(ItemDefines::VideoComponent, m_folder + "/da.mp4", task, length);
            addFile(ItemDefines::VideoComponent, m_folder + "/db.mp4", task, length);
        } else {
            task = addFile(ItemDefines::Video, m_folder + "/da.mp4");
        }
        // The decoder is set on the top task alone. For a joined video it still governs the input
        // of each component.
        task->itemData()->setDecodeFormat(decoder);
        // This call returns bare arguments: no quotes, thread counts or output, which belong to
        // the finished line.
        QCOMPARE(task->getInputParamsForUnuseAVSSCript(), input);
    }

    // The output sits in a profile folder below the root, next to the two components. Its input is
    // found by going back to the root through ori_item(), and the folder itself must not turn up
    // as a third part.
    void anOutputOfAJoinedRootPlaysItsPartsWithoutTheProfileFolder()
    {
        OxmTaskItem *root = addFile(ItemDefines::JointVideo, QString());
        const QMap<QString, QVariant> length{{Prop::Duration, "00:00:02.000"}};
        addFile(ItemDefines::VideoComponent, m_folder + "/oa.mp4", root, length);
        addFile(ItemDefines::VideoComponent, m_folder + "/ob.mp4", root, length);
        OxmTaskItem *folder = m_tree.model.insertItem(ItemDefines::ProfileFolder, 0, m_tree.model.indexOf(root));
        OxmTaskItem *output = m_tree.add(ItemDefines::OutputProfile, folder);
        QCOMPARE(output->ori_item(), root);
        const QStringList times{"-ss", "0.000", "-t", "2.000"};
        const QStringList parts = times + QStringList{"-ifo", native(m_folder + "/oa.mp4")} + times
                                  + QStringList{"-ifo", native(m_folder + "/ob.mp4")};
        QCOMPARE(output->getInputParamsForUnuseAVSSCript(), parts);
    }

    // Both segments read the same file, so the source is listed twice, each time with its own
    // start and length in front: 1.5 s for one second, then 5 s for two seconds.
    void aClipPlaysItsSegmentsInSequence()
    {
        const QString source = m_folder + "/film.mp4";
        OxmTaskItem *clip = addFile(ItemDefines::Clip, source);
        addFile(ItemDefines::Segment, source, clip, {{Prop::Start, "00:00:01.500"}, {Prop::Duration, "00:00:01.000"}});
        addFile(ItemDefines::Segment, source, clip, {{Prop::Start, "00:00:05.000"}, {Prop::Duration, "00:00:02.000"}});
        QCOMPARE(clip->getInputParamsForUnuseAVSSCript(),
                 QStringList({"-ss", "1.500", "-t", "1.000", "-ifo", native(source), "-ss", "5.000", "-t", "2.000",
                              "-ifo", native(source)}));
    }

    void aDiscTitleReadsTheImageWithoutItsProgramChain()
    {
        OxmTaskItem *title = addFile(ItemDefines::Title, "dvdiso:///discs/film.iso?pgc=2");
        const QStringList reader = title->dvdInputParams(true, false, false);
        // Without this check an empty reader list would make the next comparison pass for nothing,
        // as mid(0, 0) is empty too.
        QVERIFY(!reader.isEmpty());
        const QStringList input = title->getInputParamsForUnuseAVSSCript();
        QCOMPARE(input.mid(0, reader.size()), reader);
        // The query with the program chain is cut from the address and the scheme is written in
        // capitals.
        QCOMPARE(input.mid(input.size() - 2), (QStringList{"-i", "DVDISO:///discs/film.iso"}));
    }

    void joinedAudioFadesAtItsTransitions_data()
    {
        QTest::addColumn<int>("transitionMs");
        QTest::addColumn<QStringList>("input");
        const QString a = native(m_folder + "/fa.mp3");
        const QString b = native(m_folder + "/fb.mp3");
        const QString c = native(m_folder + "/fc.mp3");
        const QStringList times{"-ss", "0.000", "-t", "2.000"};
        // The 3000 ms are split evenly over the boundary: 1.5 s fade out at the end of the first
        // part and 1.5 s fade in at the start of the second. The third part has no fade since the
        // second sets no transition. A single -vn closes the list.
        QTest::newRow("half the transition out, then in")
            << 3000
            << times + QStringList{"-fadeout", "1.5", "-ifo", a} + times + QStringList{"-fadein", "1.5", "-ifo", b}
                   + times + QStringList{"-ifo", c, "-vn"};
        QTest::newRow("a negative length plays no fade")
            << -3000
            << times + QStringList{"-ifo", a} + times + QStringList{"-ifo", b} + times + QStringList{"-ifo", c, "-vn"};
    }

    void joinedAudioFadesAtItsTransitions()
    {
        QFETCH(int, transitionMs);
        QFETCH(QStringList, input);
        OxmTaskItem *root = addFile(ItemDefines::JointAudio, QString());
        root->itemData()->profile().setUrl(OxProfileManager::instance(nullptr, false)->profileFolder()
                                           + QStringLiteral("/mp3.format.xml"));
        // Guards the setup: the expected list holds only for an audio profile, so a profile that
        // is not recognised fails here rather than in a puzzling list comparison.
        QVERIFY(root->isAudioProfile());
        const QMap<QString, QVariant> length{{Prop::Duration, "00:00:02.000"}};
        OxmTaskItem *first = addFile(ItemDefines::AudioComponent, m_folder + "/fa.mp3", root, length);
        // The transition belongs to the part before the boundary, yet it affects both neighbours.
        first->itemData()->setPropValue(Prop::TransPattern, "fade");
        first->itemData()->setPropValue(Prop::TransEnable, 2);
        first->itemData()->setPropValue(Prop::TransLength, transitionMs);
        addFile(ItemDefines::AudioComponent, m_folder + "/fb.mp3", root, length);
        addFile(ItemDefines::AudioComponent, m_folder + "/fc.mp3", root, length);
        QCOMPARE(root->getInputParamsForUnuseAVSSCript(), input);
    }

    // Only the quarter turn adds a filter here. 0, 360 and -90 leave the input as it is.
    void autoRotationTurnsTheInput_data()
    {
        QTest::addColumn<QString>("rotation");
        QTest::addColumn<QStringList>("hook");
        QTest::newRow("quarter turn") << "90" << QStringList{"-vhook", "libvhook_mopencv.dylib?-degree?90?"};
        QTest::newRow("upright") << "0" << QStringList{};
        QTest::newRow("full turn") << "360" << QStringList{};
        QTest::newRow("negative") << "-90" << QStringList{};
    }

    void autoRotationTurnsTheInput()
    {
        QFETCH(QString, rotation);
        QFETCH(QStringList, hook);
        OxPref::setValue(PrefKey::CheckAutoRotation, true);
        OxmTaskItem *task = addFile(ItemDefines::Video, m_folder + "/turned.mp4");
        // The angle is read from the stream data, which is set by hand, so no rotated clip is
        // needed.
        task->itemData()->setStreams({TaskTree::stream("video", {{"rotation", rotation}})});
        const QStringList input = task->getInputParamsForUnuseAVSSCript();
        // Switched off before the comparison, because a failing QCOMPARE returns at once and would
        // leave the preference on for later tests.
        OxPref::setValue(PrefKey::CheckAutoRotation, false);
        QCOMPARE(input, QStringList({"-i", native(m_folder + "/turned.mp4")}) + hook);
    }

    // --- The input choice and the probe ---

    void extraTracksAlwaysTakeTheDirectInput()
    {
        const ClassOptions restore;
        OxmTaskItem::m_useAVSlimitless = true;
        OxmTaskItem *task = addFile(ItemDefines::Video, m_folder + "/extra.mp4");
        task->itemData()->profile().m_extAu.addExtAu(m_folder + "/voice.mp3");
        // Starts with the opposite of the expected answer, so the check below proves that
        // inputParams() really wrote to it. The next two tests do the same with false.
        bool usesScript = true;
        QCOMPARE(task->inputParams(usesScript), (QStringList{"-i", native(m_folder + "/extra.mp4")}));
        QVERIFY(!usesScript);
    }

    void aTaskThatNeedsAScriptGetsOneDespiteExtraTracks()
    {
        OxmTaskItem *pictures = addFile(ItemDefines::JointPictures, QString());
        pictures->itemData()->profile().m_extAu.addExtAu(m_folder + "/voice.mp3");
        // States the precondition: joined pictures need a script, and this need outweighs the
        // extra track that forces direct input in the test above.
        QVERIFY(pictures->mustUseAVS(false));
        bool usesScript = false;
        const QStringList input = pictures->inputParams(usesScript);
        QVERIFY(usesScript);
        // The list may be empty when no script could be made. Otherwise it must end in an input
        // option and its value.
        QVERIFY(input.isEmpty() || input.at(input.size() - 2) == Input);
    }

    void anAssSubtitleFileIsPlayedByAScript()
    {
        OxmTaskItem *task = addFile(ItemDefines::Video, m_folder + "/subtitled.mp4");
        task->itemData()->ensureEffectData().addDataItem(EffectCategory::Subtitle,
                                                         {{EffectKey::SubFromFile, true},
                                                          {EffectKey::SubUrl, m_folder + "/subtitled.ass"},
                                                          {EffectKey::SubCodecName, "ass"},
                                                          {EffectKey::CheckState, true}});
        // A script path set beforehand must survive the call, and it must be the one that is
        // played.
        task->itemData()->setPropValue(Prop::AvsScriptFile, m_folder + "/preset.avs");
        bool usesScript = false;
        const QStringList input = task->inputParams(usesScript);
        QVERIFY(usesScript);
        // Whether or not the script could be written, the source itself is never the input.
        QVERIFY(!input.contains(native(m_folder + "/subtitled.mp4")));
        QCOMPARE(task->itemData()->propValue(Prop::AvsScriptFile).toString(), m_folder + "/preset.avs");
        if (!input.isEmpty())
            QCOMPARE(input.mid(input.size() - 2), (QStringList{"-i", native(m_folder + "/preset.avs")}));
    }

    void probeInputFollowsTheDecoder_data()
    {
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<QStringList>("head");
        const QString source = native(m_folder + "/probe.mp4");
        QTest::newRow("default") << "" << QStringList{"-@", "-i", source};
        QTest::newRow("QuickTime") << "qt" << QStringList{"-@", "-f", "qt", "-i", source};
        QTest::newRow("DVR-MS") << "dvr-ms" << QStringList{"-@", "-f", "asf", "-i", source};
        QTest::newRow("DirectShow, no maps") << "DS" << QStringList{"-@", "-i", "DS:\\\\" + source};
    }

    void probeInputFollowsTheDecoder()
    {
        QFETCH(QString, decoder);
        QFETCH(QStringList, head);
        OxmTaskItem *task = addFile(ItemDefines::Video, m_folder + "/probe.mp4");
        task->itemData()->profile().setParam(Param::ExtName, "mkv");
        const QStringList first = task->paramsForTest(decoder);
        // The output name differs from call to call, so the expected list borrows it from the
        // result. The rest is compared exactly, and the name is checked by its pattern below.
        QCOMPARE(first, head + QStringList({"-threads", "1", "-y", first.constLast()}));
        const QString outputStart = QDir::toNativeSeparators(Ox::tempPath() + "/df_{");
        QVERIFY2(first.constLast().startsWith(outputStart) && first.constLast().endsWith("}.mkv"),
                 qPrintable(first.constLast()));
        // A second call must give another name, or two probes could write to the same temporary
        // file.
        QVERIFY(task->paramsForTest(decoder).constLast() != first.constLast());
    }

    // --- Lists that the engine runs ---

    void aFileStageMakesThePromisedFile()
    {
        const QString source = Test::makeClip(m_folder + "/clip.mkv", clipOf(2.0));
        OxmTaskItem *task = addFile(ItemDefines::Video, source);
        const QString target = m_folder + "/made/clip.mp4";
        prepareStage(task, target);
        // The spy is connected before the start so that an early finish cannot be missed.
        QSignalSpy finished(task, &OxmTaskItem::tpFinished);
        task->startTp();
        QVERIFY(finished.wait(RunTimeoutMs));
        QCOMPARE(task->status(Oxm::StatusResultRole).toInt(), int(Oxm::Done));
        const Test::MediaFacts facts = Test::mediaFacts(target);
        QCOMPARE(facts.streams, (QStringList{"video", "audio"}));
        QCOMPARE(facts.size, QSize(320, 240));
        // The length is compared with a margin of 0.2 s, because containers and encoders round to
        // whole frames.
        QVERIFY2(qAbs(facts.seconds - 2.0) < 0.2, qPrintable(QString::number(facts.seconds)));
        QFile::remove(target);
    }

    void aJoinedVideoWithoutItsAudioPlaysBothPartsMute()
    {
        OxmTaskItem *root = addFile(ItemDefines::JointVideo, QString());
        root->itemData()->setPropValue(Prop::AutoJointAudio, false);
        for (const char *name : {"/p1.mp4", "/p2.mp4"}) {
            const QString part = Test::makeClip(m_folder + name, clipOf(1.0));
            // The length given to the component matches the clip made just above, so each part is
            // played in full.
            addFile(ItemDefines::VideoComponent, part, root, {{Prop::Duration, "00:00:01.000"}});
        }
        const QString target = m_folder + "/joined-run.mp4";
        prepareStage(root, target);
        QSignalSpy finished(root, &OxmTaskItem::tpFinished);
        root->startTp();
        QVERIFY(finished.wait(RunTimeoutMs));
        QCOMPARE(root->status(Oxm::StatusResultRole).toInt(), int(Oxm::Done));
        const Test::MediaFacts facts = Test::mediaFacts(target);
        // The clips are made from the same recipe as in the test above, whose output has both
        // streams, so the lack of audio comes from the muting. The two seconds below show that
        // both one-second parts were played.
        QCOMPARE(facts.streams, QStringList{"video"});
        QVERIFY2(qAbs(facts.seconds - 2.0) < 0.2, qPrintable(QString::number(facts.seconds)));
        QFile::remove(target);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included at the end.
OXM_TEST_MAIN(TestStageList)
#include "tst_stagelist.moc"
