/*
 * Checks how script text becomes a timeline: the reader turns the text into a program, the
 * interpreter turns the program into segments, transitions and, for 3D scripts, a graph, and the
 * result is compared with one built by hand. Short scripts are interpreted from memory through
 * interpretText(), while the file and 3D tests go through Script::loadScript(). The expected
 * values contain the script line of each source and node, so inserting a line into a script
 * literal changes the numbers that belong to it. Graph nodes refer to their inputs by position in
 * the node list, which makes the order of that list part of the expectation.
 */
#include "scripts/scriptinterpreter.h"
#include "support/sandbox.h"
#include "support/threedtask.h"

#include <memory>

using namespace Media;

// Lets a Timeline be stored in a test data column and fetched again. The macro has to stand at
// global scope and ahead of the first use of the type in a column.
Q_DECLARE_METATYPE(Media::Timeline)

namespace {

// Serves as a name only, in errors and as the origin. Its folder also matters: relative locations
// are resolved against it, so "p.jpg" is expected as "/scripts/p.jpg".
const QString ScriptPath = QStringLiteral("/scripts/show.oxs");

// Does for text in memory what loading does for a file. The error pointer must not be null,
// because a syntax error is written through it unchecked.
std::optional<Timeline> interpretText(const QString &text, const QString &path, Script::ScriptError *error)
{
    Script::SyntaxError syntax;
    const std::optional<Script::Program> program = Script::read(text, &syntax);
    if (!program) {
        *error = {path, syntax.line, syntax.message};
        return std::nullopt;
    }
    return Script::interpret(*program, path, error);
}

// The line counts from 1, as in the script text.
Segment segment(const QString &location, int line)
{
    Segment s;
    s.location = location;
    s.line = line;
    return s;
}

// Gives the timeline the origin that interpretText() leads to. Tests that load a file need another
// origin and do not use this helper.
Timeline sequence(QList<Segment> segments, QList<Transition> transitions = {})
{
    Timeline t;
    t.segments = std::move(segments);
    t.transitions = std::move(transitions);
    t.origin = ScriptPath;
    return t;
}

// The inputs are positions in the node list of the finished graph, not lines or segment numbers.
GraphNode node(GraphNode::Op op, QList<int> inputs, int line)
{
    GraphNode n;
    n.op = op;
    n.inputs = std::move(inputs);
    n.line = line;
    return n;
}

// Sharp is what lanczosresize is expected to set. Tests of swscale take the same node and clear
// the flag.
GraphNode resize(int input, QSize size, int line)
{
    GraphNode n = node(GraphNode::Op::Resize, {input}, line);
    n.width = size.width();
    n.height = size.height();
    n.sharp = true;
    return n;
}

// QRect takes x, y, width and height, the same order as the arguments of Crop in the scripts.
GraphNode crop(int input, QRect area, int line)
{
    GraphNode n = node(GraphNode::Op::Crop, {input}, line);
    n.area = area;
    return n;
}

// Both sides get the same bar, while top and bottom keep their defaults.
GraphNode sideBars(int input, int bar, int line)
{
    GraphNode n = node(GraphNode::Op::Letterbox, {input}, line);
    n.left = n.right = bar;
    return n;
}

// The first nodes of every 3D fixture: the source, then its rate.
QList<GraphNode> sourceAndRate()
{
    // The source is node 0 and the rate node 1 in every 3D graph. The views therefore start from
    // input 1, and the first node that a test lists itself is number 2.
    GraphNode source = node(GraphNode::Op::Source, {}, 3);
    source.segment = 0;
    GraphNode rate = node(GraphNode::Op::Rate, {0}, 4);
    rate.rate = 25;
    return {source, rate};
}

// Compares piece by piece before comparing whole values, so that a failure names the field or the
// position that differs. A failed check returns from this function only, and the calling test goes
// on to its next statement.
void compareTimelines(const Timeline &found, const Timeline &expected)
{
    QCOMPARE(found.format, expected.format);
    // Sizes are compared before the loops, so the index is valid in both lists.
    QCOMPARE(found.segments.size(), expected.segments.size());
    for (qsizetype i = 0; i < expected.segments.size(); ++i) {
        const Segment &f = found.segments[i], &e = expected.segments[i];
        QCOMPARE(f.location, e.location);
        QCOMPARE(f.line, e.line);
        QCOMPARE(f.discOptions, e.discOptions);
        QCOMPARE(f.picture.size(), e.picture.size());
        for (qsizetype step = 0; step < e.picture.size(); ++step)
            QVERIFY2(f.picture[step] == e.picture[step], qPrintable(QString("picture step %1").arg(step)));
        QCOMPARE(f.sound.size(), e.sound.size());
        for (qsizetype step = 0; step < e.sound.size(); ++step)
            QVERIFY2(f.sound[step] == e.sound[step], qPrintable(QString("sound step %1").arg(step)));
        // Catches the fields that were not compared one by one, such as the start, the length, the
        // seek mode and the zoom.
        QVERIFY2(f == e, qPrintable(QString("segment %1").arg(i)));
    }
    QVERIFY(found.transitions == expected.transitions);
    QVERIFY(found.picture == expected.picture);
    QVERIFY(found.sound == expected.sound);
    QVERIFY(found.addedAudio == expected.addedAudio);
    // Must come before the block below: it ensures that the found timeline has a graph whenever
    // one is expected, and only then is that graph dereferenced.
    QCOMPARE(found.isGraph(), expected.isGraph());
    if (expected.graph) {
        QCOMPARE(found.graph->nodes.size(), expected.graph->nodes.size());
        for (qsizetype i = 0; i < expected.graph->nodes.size(); ++i)
            QVERIFY2(found.graph->nodes[i] == expected.graph->nodes[i], qPrintable(QString("node %1").arg(i)));
        QCOMPARE(found.graph->output, expected.graph->output);
    }
    QCOMPARE(found.origin, expected.origin);
}

// The timeline of the task's script in use: its one source, read from the second line, and the graph of the nodes.
Timeline expectedOf(const Test::ThreeDTask &task, QList<GraphNode> nodes)
{
    // Callers list just the nodes that follow the source and the rate. The output is taken to be
    // the last node, so the list has to end with the final step of the script.
    Timeline t;
    Segment s = segment(task.source(), 3);
    s.audioTrack = 1;
    t.segments = {s};
    Graph graph;
    graph.nodes = sourceAndRate() + nodes;
    graph.output = int(graph.nodes.size()) - 1;
    t.graph = graph;
    // Asked for at the time of the call, because a rewrite can put another file in use.
    t.origin = task.scriptInUse();
    return t;
}

// A script that fails to load gives an empty timeline and a warning with the reason. The
// comparison that follows then fails, so no separate check is needed in the tests.
Timeline loadScriptInUse(const Test::ThreeDTask &task)
{
    Script::ScriptError error;
    const std::optional<Timeline> timeline = Script::loadScript(task.scriptInUse(), &error);
    if (!timeline)
        qWarning("%s", qPrintable(error.text()));
    return timeline.value_or(Timeline{});
}

} // namespace

// Has no members: each test makes its own script, expected timeline or 3D task, so the tests can
// run alone or in any order.
class TestScriptInterpreter : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a script with the timeline it must give. Where numbers are given for a list
    // of arguments they mostly differ from one another, so that two swapped arguments are noticed.
    void makesTimelines_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<Timeline>("expected");

        QTest::newRow("a source with its defaults") << "Source(\"/m/a.mkv\")" << sequence({segment("/m/a.mkv", 1)});

        // The relative path is resolved against the folder of the script. The numeric arguments
        // become named values: seekmode=3 is Timestamp, and zoom=3 is FillFrame.
        Segment every = segment("/scripts/clips/a b.mkv", 1);
        every.kind = Segment::Kind::Audio;
        every.start = 1.5;
        every.length = 90;
        every.seek = Segment::Seek::Timestamp;
        every.audioTrack = 2;
        every.displayRatio = 1.7778;
        every.zoom = Zoom::FillFrame;
        QTest::newRow("a relative source with every argument")
            << "p = Source(\"clips/a b.mkv\", type=\"audio\", start=1.5, length=90, seekmode=3, atrack=2, "
               "ratio=1.7778, zoom=3)"
            << sequence({every});

        // A location with such a prefix is not a path relative to the script, so no folder is put
        // in front. The script text holds four backslashes, which its own escapes halve to two. A
        // Join without arguments gives a default Transition.
        QTest::newRow("relative locations that say how they open stay as written")
            << "Join(Source(\"DS:\\\\\\\\clip.mkv\"), Source(\"dvdiso://disc.iso\"))"
            << sequence({segment("DS:\\\\clip.mkv", 1), segment("dvdiso://disc.iso", 1)}, {Transition{}});

        Segment picture = segment("/scripts/p.jpg", 1);
        picture.kind = Segment::Kind::Picture;
        picture.length = 2;
        Segment disc = segment("DVDISO:///discs/x.iso", 2);
        // The option written as PGC is expected under the lower-case name "pgc", so option names
        // do not depend on case.
        disc.discOptions = {{"pgc", "2"}, {"audio_track", "1"}};
        QTest::newRow("a picture joined to a disc title with its options")
            << "p = Source(\"p.jpg\", type=\"image\", length=2)\n"
               "d = Source(\"DVDISO:///discs/x.iso\").DiscOptions(PGC=\"2\", audio_track=\"1\")\n"
               "show = Join(p, d)"
            << sequence({picture, disc}, {Transition{}});

        Timeline output = sequence({segment("/a", 2)});
        output.format = {1280, 720, 29.97, 1, 0, 24, true};
        QTest::newRow("the output format")
            << "Output(width=1280, height=720, rate=29.97, channels=1, samplerate=0, bits=24, audioonly=true)\n"
               "Source(\"/a\")"
            << output;

        Segment painted = segment("/a", 1);
        // The script gives colours as decimal numbers: 16711680 is 0xFF0000 and 255 is 0x0000FF.
        SubtitleStyle style{"Arial", 30, 0xFF0000, 0x0000FF, 3, 20, 4, true, true, 0.9};
        // The turn of -90 is expected as written and not converted to 270. Both file names are
        // relative in the script and get the folder of the script.
        painted.picture = {Crop{QRect(0, 60, 1920, 960)},
                           Turn{-90},
                           Mirror{true, true},
                           Colour{10, -5, 3},
                           Special{5},
                           Watermark{"/scripts/w.png"},
                           BurntSubtitle{"/scripts/s.srt", 0, style}};
        QTest::newRow("picture steps in their order, every argument")
            << "Source(\"/a\").Crop(0, 60, 1920, 960).Turn(-90).Mirror(leftright=true, topbottom=true)"
               ".Colour(brightness=10, contrast=-5, saturation=3).Effect(5).Watermark(\"w.png\")"
               ".Subtitle(\"s.srt\", stream=0, font=\"Arial\", size=30, colour=16711680, framecolour=255, "
               "framesize=3, transparency=20, linemargin=4, bold=true, italic=true, position=0.9)"
            << sequence({painted});

        Segment plain = segment("/a", 1);
        // A subtitle without style arguments has no style at all, which differs from a default
        // style. A single argument, here bold, is enough to create one, with defaults for the
        // rest. The stream subtitle names no file, and its location has to stay empty instead of
        // becoming the script's folder.
        SubtitleStyle bold;
        bold.bold = true;
        plain.picture = {Mirror{}, Colour{}, BurntSubtitle{"/s.ass", -1, std::nullopt}, BurntSubtitle{"", 1, bold}};
        QTest::newRow("picture steps with their defaults; one style argument styles a subtitle")
            << "Source(\"/a\").Mirror().Colour().Subtitle(\"/s.ass\").Subtitle(stream=1, bold=true)"
            << sequence({plain});

        Segment sounding = segment("/a", 1);
        // The numbers run on from one effect to the next, so a value that lands in the wrong field
        // can be recognised. For the band pass, type 0 is the low pass.
        sounding.sound = {FadeAudio{1, 2.5},  Normalize{90},          Bandpass{Bandpass::LowPass, 300, 10},
                          Chorus{1, 2, 3, 4}, Flanger{5, 6, 7, 8, 9}, Echo{10, 11, 12, 13},
                          Speed{150}};
        sounding.addedAudio = AddedAudio{"/scripts/m.mp3", true};
        QTest::newRow("sound steps, every argument")
            << "Source(\"/a\").FadeAudio(in=1, out=2.5).Normalize(level=90).Bandpass(type=0, frequency=300, "
               "steepness=10).Chorus(gainin=1, gainout=2, delay=3, decay=4).Flanger(gainin=5, gainout=6, delay=7, "
               "decay=8, speed=9).Echo(gainin=10, gainout=11, delay=12, decay=13).Speed(150).AddAudio(\"m.mp3\", "
               "loop=true)"
            << sequence({sounding});

        // Calling an effect without arguments must still add its step. The added sound plays once
        // unless loop is given.
        Segment quiet = segment("/a", 1);
        quiet.sound = {FadeAudio{}, Normalize{}, Bandpass{}, Chorus{}, Flanger{}, Echo{}};
        quiet.addedAudio = AddedAudio{"/m.mp3", false};
        QTest::newRow("sound steps with their defaults")
            << "Source(\"/a\").FadeAudio().Normalize().Bandpass().Chorus().Flanger().Echo().AddAudio(\"/m.mp3\")"
            << sequence({quiet});

        // The script names neither a wipe shape nor an overlap for this transition, so Sweep and
        // true are the defaults.
        Transition push{
            TransitionFamily::Move, Direction::Left, WipeShape::Sweep, Motion::Slide, Motion::Scale, 1, true};
        // The words in the script are "Wipe" and "DownRight" in mixed case, while the other join
        // uses lower case. Both spellings have to be understood.
        Transition grow{
            TransitionFamily::Wipe, Direction::DownRight, WipeShape::Grow, Motion::Stay, Motion::Stay, 0.5, false};
        // Joining the result of a Join with a third part gives one flat list of three segments and
        // two transitions, not a nested timeline.
        Timeline joined = sequence({segment("/a.mkv", 2), segment("/b.mkv", 3), segment("/c.mkv", 4)}, {push, grow});
        joined.format = {640, 480, 25, 2, 48000, 16, false};
        // Effects applied to the joined clip go to the timeline itself, and the segments stay
        // without steps. The fade names only its out time, so the in time is 0.
        joined.picture = {Colour{5, 0, 0}};
        joined.sound = {FadeAudio{0, 2}};
        joined.addedAudio = AddedAudio{"/music.mp3", true};
        QTest::newRow("a join with transitions and effects on the whole")
            << "Output(width=640, height=480, rate=25, channels=2, samplerate=48000, bits=16)\n"
               "part1 = Source(\"/a.mkv\")\n"
               "part2 = Source(\"/b.mkv\")\n"
               "part3 = Source(\"/c.mkv\")\n"
               "show = Join(part1, part2, transition=\"move\", direction=\"left\", incoming=\"slide\", "
               "outgoing=\"scale\", length=1)\n"
               "show = Join(show, part3, transition=\"Wipe\", direction=\"DownRight\", wipe=\"grow\", length=0.5, "
               "overlap=false)\n"
               "show = show.Colour(brightness=5).FadeAudio(out=2).AddAudio(\"/music.mp3\", loop=true)"
            << joined;

        // The result is the clip of the last statement, even though it is not assigned to a name.
        // The mirror therefore counts. The number assigned in between is no clip and changes
        // nothing.
        Segment turned = segment("/a", 1);
        turned.picture = {Turn{90}, Mirror{true, false}};
        QTest::newRow("names in any case, reassignment, a bare clip last")
            << "PART = source(\"/a\")\npart = Part.TURN(90)\nVAR = 2\npart.mirror(LeftRight=true)"
            << sequence({turned});
    }
    // The comparison runs only when the script was accepted. A rejected script shows the
    // interpreter's own message instead.
    void makesTimelines()
    {
        QFETCH(QString, script);
        QFETCH(Timeline, expected);
        Script::ScriptError error;
        const std::optional<Timeline> timeline = interpretText(script, ScriptPath, &error);
        QVERIFY2(timeline, qPrintable(error.text()));
        compareTimelines(*timeline, expected);
    }

    // Views that the output does not use are left out, and a source that several views use is one node.
    void makesAGraphOfWhatTheOutputUses()
    {
        // The nodes are expected in the order source 0, swscale 1, letterbox 2, stack 3 and crop
        // 4. The resize of b reaches no output, so neither its node nor the source "/b" may
        // appear.
        Script::ScriptError error;
        const std::optional<Timeline> timeline = interpretText("a = Source(\"/a\")\n"
                                                               "b = Source(\"/b\")\n"
                                                               "unused = b.lanczosresize(4, 4)\n"
                                                               "l = a.swscale(width=8, height=6)\n"
                                                               "r = a.letterbox(1, 2)\n"
                                                               "StackVertical(l, r).Crop(0, 0, 8, 6)",
                                                               ScriptPath, &error);
        QVERIFY2(timeline, qPrintable(error.text()));
        GraphNode source = node(GraphNode::Op::Source, {}, 1);
        source.segment = 0;
        GraphNode scaled = resize(0, {8, 6}, 4);
        // swscale is the softer counterpart of lanczosresize and differs in this flag alone.
        scaled.sharp = false;
        GraphNode bars = node(GraphNode::Op::Letterbox, {0}, 5);
        // The two positional arguments of letterbox are the top and the bottom bar.
        bars.top = 1;
        bars.bottom = 2;
        Timeline expected = sequence({segment("/a", 1)});
        expected.graph =
            Graph{{source, scaled, bars, node(GraphNode::Op::StackVertical, {1, 2}, 6), crop(3, {0, 0, 8, 6}, 6)}, 4};
        compareTimelines(*timeline, expected);
    }

    // A name given a new source between two views makes the second view of that new source, even when the first
    // source's clip is gone by then.
    void aReassignedSourceIsANewNode()
    {
        Script::ScriptError error;
        const std::optional<Timeline> timeline = interpretText("v = Source(\"/a\")\n"
                                                               "l = v.lanczosresize(4, 4)\n"
                                                               "v = Source(\"/b\")\n"
                                                               "v = v.Turn(90)\n"
                                                               "r = v.lanczosresize(4, 4)\n"
                                                               "StackHorizontal(l, r)",
                                                               ScriptPath, &error);
        QVERIFY2(timeline, qPrintable(error.text()));
        // Both sources must be listed, in the order in which the script made them, although the
        // name v refers only to the second one at the end.
        QCOMPARE(timeline->segments.size(), 2);
        QCOMPARE(timeline->segments[0].location, "/a");
        QCOMPARE(timeline->segments[1].location, "/b");
        // The turn comes before the first graph operation on "/b", so it is stored as a picture
        // step of that segment and not as a node.
        QCOMPARE(timeline->segments[1].picture.size(), 1);
    }

    // The side-by-side fixture, as produced, with letterbox lines, and fitted to the task's output size.
    void readsThe3DScriptThroughItsRewrites()
    {
        // One task is put through three states in turn: the script as produced, a copy with side
        // bars, and a copy fitted to an output size. The order matters, as each state replaces the
        // script in use.
        Test::ThreeDTask task(Test::SideBySideHalves);
        task.produce("left=video2d.Crop(0,0,960,1080).lanczosresize(OutputWidth,OutputHeight)\n"
                     "right=video2d.Crop(960,0,960,1080).lanczosresize(OutputWidth,OutputHeight)\n"
                     "top=left\n"
                     "bottom=right\n",
                     "VideoStacked=StackHorizontal(left,right)\n"
                     "VideoStacked = VideoStacked.lanczosresize(2560,720)\n");
        // The size that OutputWidth and OutputHeight stand for in the view lines.
        const QSize view(1280, 720);
        // Together with the source and the rate these are nodes 2 to 5, so the finished views are
        // 3 and 5. The stack that takes them becomes node 6, and the last resize takes that.
        const QList<GraphNode> views{crop(1, {0, 0, 960, 1080}, 5), resize(2, view, 5), crop(1, {960, 0, 960, 1080}, 6),
                                     resize(4, view, 6)};
        compareTimelines(loadScriptInUse(task),
                         expectedOf(task, views
                                              + QList<GraphNode>{node(GraphNode::Op::StackHorizontal, {3, 5}, 10),
                                                                 resize(6, {2560, 720}, 11)}));

        OxmTaskItem::makeShellScript(task.item.get(), Test::sidePadLines(Test::SideBySideHalves));
        QCOMPARE(task.scriptInUse(), task.folder + "/copy.avs");
        compareTimelines(loadScriptInUse(task),
                         expectedOf(task, views
                                              + QList<GraphNode>{sideBars(3, 160, 10), sideBars(5, 160, 11),
                                                                 node(GraphNode::Op::StackHorizontal, {6, 7}, 13),
                                                                 resize(8, {2560, 720}, 14)}));

        OxmTaskItem::makeShellScriptByOutputSize(task.item.get());
        const QSize size(960, 540);
        // Confirms that the size used below is the one the task works out for itself.
        QCOMPARE(task.item->videoOutputSize3D(nullptr), size);
        // Each view is resized to 960 x 540. Side by side they need double the width, so the last
        // resize is 1920 x 540.
        compareTimelines(loadScriptInUse(task), expectedOf(task, {crop(1, {0, 0, 960, 1080}, 5), resize(2, size, 5),
                                                                  crop(1, {960, 0, 960, 1080}, 6), resize(4, size, 6),
                                                                  node(GraphNode::Op::StackHorizontal, {3, 5}, 10),
                                                                  resize(6, {2 * size.width(), size.height()}, 11)}));
    }

    // A top-and-bottom script names only its own two views, and each view letterboxes itself.
    void letterboxesTheViewsOfATopAndBottomScript()
    {
        // Each view is half of a 1920 x 1080 picture, so the crops are 1920 x 540, and the second
        // starts at y = 540.
        Test::ThreeDTask task(Test::OverAndUnderHalves);
        task.produce("top=video2d.Crop(0,0,1920,540).lanczosresize(OutputWidth,OutputHeight)\n"
                     "bottom=video2d.Crop(0,540,1920,540).lanczosresize(OutputWidth,OutputHeight)\n",
                     "VideoStacked=StackVertical(top,bottom)\n"
                     "VideoStacked = VideoStacked.lanczosresize(1280,1440)\n");
        OxmTaskItem::makeShellScript(task.item.get(), Test::sidePadLines(Test::OverAndUnderHalves));
        // The bars sit left and right here too, 160 on each side. The stack doubles the height,
        // and the final size is 1280 x 1440, which is 2 x 720.
        const QSize view(1280, 720);
        compareTimelines(
            loadScriptInUse(task),
            expectedOf(task, {crop(1, {0, 0, 1920, 540}, 5), resize(2, view, 5), crop(1, {0, 540, 1920, 540}, 6),
                              resize(4, view, 6), sideBars(3, 160, 8), sideBars(5, 160, 9),
                              node(GraphNode::Op::StackVertical, {6, 7}, 11), resize(8, {1280, 1440}, 12)}));
    }

    // A stacked script of whole views ends in swscale(width=, height=), which the output size rewrites.
    void fitsAStackedScriptBySwscale()
    {
        // Here each view is a whole 1920 x 1080 picture, and the second starts at y = 1080. The
        // final step squeezes the stack of both into the size of a single view.
        Test::ThreeDTask task(Test::OverAndUnderWhole);
        task.produce("top=video2d.Crop(0,0,1920,1080).lanczosresize(OutputWidth,OutputHeight)\n"
                     "bottom=video2d.Crop(0,1080,1920,1080).lanczosresize(OutputWidth,OutputHeight)\n",
                     "VideoStacked=StackVertical(top,bottom)\n"
                     "VideoStacked=VideoStacked.swscale(width=1280,height=720)\n");
        OxmTaskItem::makeShellScript(task.item.get(), Test::sidePadLines(Test::OverAndUnderWhole));
        const QSize view(1280, 720);
        // The stack is node 8: two nodes each for the crops, resizes and bars take up 2 to 7. Its
        // result is scaled by swscale, so the sharp flag has to be cleared.
        GraphNode squeezed = resize(8, view, 12);
        squeezed.sharp = false;
        compareTimelines(
            loadScriptInUse(task),
            expectedOf(task, {crop(1, {0, 0, 1920, 1080}, 5), resize(2, view, 5), crop(1, {0, 1080, 1920, 1080}, 6),
                              resize(4, view, 6), sideBars(3, 160, 8), sideBars(5, 160, 9),
                              node(GraphNode::Op::StackVertical, {6, 7}, 11), squeezed}));

        OxmTaskItem::makeShellScriptByOutputSize(task.item.get());
        const QSize size(960, 540);
        GraphNode fitted = resize(6, size, 9);
        fitted.sharp = false;
        compareTimelines(
            loadScriptInUse(task),
            expectedOf(task, {crop(1, {0, 0, 1920, 1080}, 5), resize(2, size, 5), crop(1, {0, 1080, 1920, 1080}, 6),
                              resize(4, size, 6), node(GraphNode::Op::StackVertical, {3, 5}, 8), fitted}));
    }

    // The column "names" holds text that the message has to contain, compared without regard to
    // case. It is usually the name or word at fault, so the messages can be reworded as long as
    // they keep it.
    void errorsNameTheLine_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("names");
        const QString twoSources = "a = Source(\"/a\")\nb = Source(\"/b\")\n";
        // The quotes belong to the expected text. A bare c would be found in almost any message.
        QTest::newRow("a name used before it is assigned") << "a = 1\nb = c" << 2 << "\"c\"";
        QTest::newRow("an unknown function") << "x = Frobnicate(1)" << 1 << "Frobnicate";
        QTest::newRow("a mistyped argument") << "x = Source(1)" << 1 << "location";
        // The first argument of Crop is called "left", which the message names although the script
        // passes it by position.
        QTest::newRow("a fraction for a whole number") << "x = Source(\"/a\").Crop(0.5, 0, 1, 1)" << 1 << "left";
        QTest::newRow("a missing argument") << "\nx = Source()" << 2 << "location";
        // Argument names do not depend on case, so "type" and "TYPE" are the same argument. The
        // next rows apply the same rule to disc options and to an argument given once by position
        // and once by name.
        QTest::newRow("an argument named twice") << "Source(\"/a\", type=\"video\", TYPE=\"audio\")" << 1 << "twice";
        QTest::newRow("a disc option named twice")
            << "Source(\"/a\").DiscOptions(angle=\"1\", Angle=\"2\")" << 1 << "twice";
        QTest::newRow("an argument given by position and name") << "Source(\"/a\", location=\"/b\")" << 1 << "twice";
        QTest::newRow("an unknown argument") << "Source(\"/a\", colour=1)" << 1 << "colour";
        QTest::newRow("too many arguments") << "Source(\"/a\").Turn(1, 2)" << 1 << "at most";
        QTest::newRow("an unknown word") << "Source(\"/a\", type=\"film\")" << 1 << "film";
        // A picture has no length of its own to fall back on, so leaving it out is an error, while
        // a film may do so.
        QTest::newRow("a picture without a length") << "Source(\"/p.jpg\", type=\"image\")" << 1 << "length";
        QTest::newRow("a disc option that is no string") << "Source(\"/a\").DiscOptions(pgc=2)" << 1 << "pgc";
        QTest::newRow("a graph operation on a Join")
            << twoSources + "j = Join(a, b)\nv = ConvertFPS(j, 25)" << 4 << "Join";
        QTest::newRow("a view joined") << twoSources + "v = a.lanczosresize(10, 10)\nj = Join(v, b)" << 4 << "Join";
        // Picture steps are stored with a segment, so they have to come before the first graph
        // operation on the clip.
        QTest::newRow("a picture step after a graph operation")
            << "a = ConvertFPS(Source(\"/a\"), 25).Colour(brightness=1)" << 1 << "Colour";
        QTest::newRow("a join after effects on the whole")
            << twoSources + "j = Join(a, b).Colour()\nk = Join(j, a)" << 4 << "Join";
        QTest::newRow("an output assigned")
            << "o = Output(width=1, height=1, rate=1, channels=1, samplerate=1, bits=16)" << 1 << "Output";
        QTest::newRow("an output without its height")
            << "Output(width=1, rate=1, channels=1, samplerate=1, bits=16)" << 1 << "height";
        QTest::newRow("no clip at all") << "x = 1" << 0 << "clip";
    }
    // Interpretation must fail, and the error has to carry all three parts: the line, the file it
    // was told about and a fitting message.
    void errorsNameTheLine()
    {
        QFETCH(QString, script);
        QFETCH(int, line);
        QFETCH(QString, names);
        Script::ScriptError error;
        QVERIFY(!interpretText(script, ScriptPath, &error));
        QCOMPARE(error.line, line);
        QCOMPARE(error.file, ScriptPath);
        QVERIFY2(error.message.contains(names, Qt::CaseInsensitive), qPrintable(error.message));
    }

    void loadsAFile()
    {
        const QString folder = Test::makeFolder();
        // Combines what an editor may leave in a file: a byte order mark, a comment and CR LF line
        // ends. None of these may upset the reading, and the comment still counts as a line.
        const QString path = Test::writeFile(folder + "/show.oxs",
                                             "\xEF\xBB\xBF# made by hand\r\nclip = Source(\"caf\xC3\xA9.mkv\")\r\n");
        Script::ScriptError error;
        const std::optional<Timeline> timeline = Script::loadScript(path, &error);
        QVERIFY2(timeline, qPrintable(error.text()));
        // The two bytes C3 A9 are one letter in UTF-8, and the relative name is resolved against
        // the folder of the file.
        QCOMPARE(timeline->segments.value(0).location, folder + QString::fromUtf8("/caf\xC3\xA9.mkv"));
        QCOMPARE(timeline->segments.value(0).line, 2);
        QCOMPARE(timeline->origin, path);
    }

    void aFileThatFailsIsNamedWithTheLine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("line");
        // The string opens on the third line, after an empty one, and is never closed. The error
        // has to name the line where it opens.
        QTest::newRow("unclosed string") << QByteArray("a = Source(\"/a\")\n\nb = Source(\"/b)\n") << 3;
        // The byte FF does not occur in valid UTF-8. Decoding fails for the file as a whole, so
        // the line is 0.
        QTest::newRow("not UTF-8") << QByteArray("a = Source(\"\xFF\")\n") << 0;
    }
    void aFileThatFailsIsNamedWithTheLine()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, line);
        const QString path = Test::writeFile(Test::makeFolder() + "/bad.oxs", content);
        Script::ScriptError error;
        QVERIFY(!Script::loadScript(path, &error));
        QCOMPARE(error.line, line);
        // The text begins with path:line: when the line is known, and with the path alone when the
        // line is 0.
        QVERIFY2(error.text().startsWith(line ? path + ":" + QString::number(line) + ": " : path + ": "),
                 qPrintable(error.text()));

        const QString missing = Test::makeFolder() + "/missing.oxs";
        QVERIFY(!Script::loadScript(missing, &error));
        QCOMPARE(error.line, 0);
        QVERIFY(error.text().startsWith(missing + ": "));
    }
};

// As the class is declared in this .cpp file, its generated .moc code has to be included after it
// for the meta-object to exist.
OXM_TEST_MAIN(TestScriptInterpreter)
#include "tst_scriptinterpreter.moc"
