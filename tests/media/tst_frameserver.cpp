#include "media/frameserver.h"
#include "media/sourceindex.h"
#include "scripts/scriptinterpreter.h"

#include "support/mediamaker.h"
#include "support/pageshots.h"
#include "support/sandbox.h"
#include "support/threedtask.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

using namespace Media;

Q_DECLARE_METATYPE(Media::Transition)
Q_DECLARE_METATYPE(Media::PictureStep)
Q_DECLARE_METATYPE(Media::SoundStep)

using DiscOptions = QMap<QString, QString>;

namespace {

// The colour of a yuv420p picture at a point, by the usual studio-range conversion.
QColor colourAt(const VideoFrame &frame, int x, int y)
{
    const double luma = frame.planes[0][y * frame.strides[0] + x] - 16.0;
    const double blue = frame.planes[1][(y / 2) * frame.strides[1] + x / 2] - 128.0;
    const double red = frame.planes[2][(y / 2) * frame.strides[2] + x / 2] - 128.0;
    const auto channel = [](double value) { return std::clamp(int(std::lround(value)), 0, 255); };
    return QColor(channel(1.164 * luma + 1.596 * red), channel(1.164 * luma - 0.392 * blue - 0.813 * red),
                  channel(1.164 * luma + 2.017 * blue));
}

QImage shotOf(const VideoFrame &frame)
{
    QImage shot(frame.width, frame.height, QImage::Format_RGB32);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x)
            shot.setPixelColor(x, y, colourAt(frame, x, y));
    }
    return shot;
}

bool near(const QColor &seen, const QColor &expected, int tolerance = 24)
{
    return std::abs(seen.red() - expected.red()) <= tolerance && std::abs(seen.green() - expected.green()) <= tolerance
           && std::abs(seen.blue() - expected.blue()) <= tolerance;
}

Segment segmentOf(const QString &path, Segment::Kind kind = Segment::Kind::Video, double length = 0.0)
{
    Segment segment;
    segment.location = path;
    segment.kind = kind;
    segment.length = length;
    return segment;
}

Transition dissolve(double seconds)
{
    Transition transition;
    transition.family = TransitionFamily::Dissolve;
    transition.length = seconds;
    return transition;
}

OutputFormat smallFormat()
{
    OutputFormat format;
    format.width = 160;
    format.height = 120;
    format.frameRate = 25.0;
    format.channels = 2;
    format.sampleRate = 48000;
    return format;
}

// The first picture of the timeline; an empty frame, with the test failed, when the server gives none.
VideoFrame firstPicture(const Timeline &timeline)
{
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    VideoFrame frame;
    if (!server)
        QTest::qFail(qPrintable(error.text()), __FILE__, __LINE__);
    else if (!server->readVideo(frame))
        QTest::qFail(qPrintable(server->error().text()), __FILE__, __LINE__);
    return frame;
}

// The luma at 5 x 5 points inside the picture, which tells pictures of a moving pattern apart.
QList<int> lumaGrid(const VideoFrame &frame)
{
    QList<int> grid;
    for (int row = 1; row <= 5; ++row) {
        for (int column = 1; column <= 5; ++column)
            grid << frame.planes[0][(row * frame.height / 6) * frame.strides[0] + column * frame.width / 6];
    }
    return grid;
}

// Everything the server gives: the colour at the picture's centre and every sound value of the left channel.
struct Played
{
    QList<QColor> centres;
    QList<QList<int>> grids; // the luma of each picture at points of a grid
    QList<qint16> left;
    int maxOpen = 0;
};

GraphNode node(GraphNode::Op op, QList<int> inputs)
{
    GraphNode made;
    made.op = op;
    made.inputs = std::move(inputs);
    return made;
}

// Plays both streams to their ends, showing each picture to the given function as it comes.
Played playAll(FrameServer &server, const std::function<void(const VideoFrame &)> &look = {})
{
    Played played;
    VideoFrame frame;
    AudioBlock block;
    bool pictures = server.hasVideo();
    bool sound = server.hasAudio();
    while (pictures || sound) {
        // Keep the two streams within a block of each other, as a muxer does.
        const double soundAt = double(played.left.size()) / server.format().sampleRate;
        const double pictureAt = double(played.centres.size()) / server.format().frameRate;
        if (pictures && (!sound || pictureAt <= soundAt)) {
            pictures = server.readVideo(frame);
            if (pictures) {
                if (look)
                    look(frame);
                played.centres << colourAt(frame, frame.width / 2, frame.height / 2);
                played.grids << lumaGrid(frame);
            }
        } else {
            sound = server.readAudio(block);
            const auto *values = reinterpret_cast<const qint16 *>(block.data.constData());
            for (int sample = 0; sound && sample < block.samples; ++sample)
                played.left << values[sample * block.channels];
        }
        played.maxOpen = std::max(played.maxOpen, server.openSourceCount());
    }
    if (!server.error().isEmpty())
        qFatal("Serving failed: %s", qPrintable(server.error().text()));
    return played;
}

// The loudness of the sound around a second: the root mean square of 20 ms of it.
double loudnessAt(const QList<qint16> &samples, double seconds, int rate = 48000)
{
    const qint64 from = std::llround(seconds * rate);
    const qint64 count = rate / 50;
    double sum = 0.0;
    for (qint64 at = from; at < from + count && at < samples.size(); ++at)
        sum += double(samples[at]) * samples[at];
    return std::sqrt(sum / count);
}

// Where the sound is first louder than a quiet hiss, in samples from the given one on; -1 when it never is.
qint64 firstSound(const QList<qint16> &samples, qint64 from)
{
    for (qint64 at = std::max<qint64>(0, from); at < samples.size(); ++at) {
        if (std::abs(samples[at]) > 2000)
            return at;
    }
    return -1;
}

// How many pixels of the lower half are as bright as a subtitle's text.
int textPixelsBelow(const VideoFrame &frame)
{
    int bright = 0;
    for (int y = frame.height / 2; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x)
            bright += frame.planes[0][y * frame.strides[0] + x] > 180;
    }
    return bright;
}
// What a 3D script shows at one stage of its rewrites: its frame size, and colours at points of one picture.
struct ThreeDStage
{
    QSize size;
    QList<std::pair<QPoint, QColor>> probes;
};

// The pixels of each half of a picture's given plane, the upper and the lower, that differ by more than 60 between
// two pictures.
using Options = QMap<QString, QString>;

std::pair<int, int> changedHalves(const VideoFrame &with, const VideoFrame &without, int plane = 0)
{
    std::pair<int, int> halves{0, 0};
    const int down = plane == 0 ? 1 : 2; // the chroma planes of 4:2:0 pictures are halved
    for (int y = 0; y < with.height / down && y < without.height / down; ++y) {
        for (int x = 0; x < with.width / down; ++x) {
            const int difference = std::abs(with.planes[plane][y * with.strides[plane] + x]
                                            - without.planes[plane][y * without.strides[plane] + x]);
            (y < with.height / down / 2 ? halves.first : halves.second) += difference > 60;
        }
    }
    return halves;
}

} // namespace

Q_DECLARE_METATYPE(QList<ThreeDStage>)

class TestFrameServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cutsShowEachPartAtItsTime();
    void transitionsOverlapByWhatBothHaveLeft_data();
    void transitionsOverlapByWhatBothHaveLeft();
    void soundKeepsStepOverUnlikeParts();
    void seekingGivesThePicturePlayedThere();
    void stillsAreDecodedOnceAndSourcesOpenTwoAtMost();
    void picturesFitTheFrameUndistorted();
    void aMissingStreamPlaysBlackOrSilence_data();
    void aMissingStreamPlaysBlackOrSilence();
    void failuresNameTheSourceAndLine();
    void transitionsDrawBothPictures_data();
    void transitionsDrawBothPictures();
    void pictureStepsChangeThePicture_data();
    void pictureStepsChangeThePicture();
    void soundStepsChangeTheSound_data();
    void soundStepsChangeTheSound();
    void subtitlesAreBurntIn();
    void lengthsComeFromTheIndexAndTheSpeed();
    void aDvdTitlePlaysAndSeeks();
    void discLocationsPlayWhatTheirOptionsChoose_data();
    void discLocationsPlayWhatTheirOptionsChoose();
    void anUnreadableDiscFailsWithTheReason_data();
    void anUnreadableDiscFailsWithTheReason();
    void aDvdTitleBurnsTheSubtitleItsOptionsChoose();
    void aDvdSubtitleIsDrawnAsItsOptionsAsk_data();
    void aDvdSubtitleIsDrawnAsItsOptionsAsk();
    void aDvdSubtitleChosenByTheReaderOptionsIsDrawn_data();
    void aDvdSubtitleChosenByTheReaderOptionsIsDrawn();
    void aDvdSubtitleTakesTheColoursAndTransparencyOfItsOptions_data();
    void aDvdSubtitleTakesTheColoursAndTransparencyOfItsOptions();
    void addedSoundPlaysInPlaceOfTheParts();
    void soundOnlyJoinsFadeOneAfterTheOther();
    void aStereoscopicGraphGivesOneFrameOfBothViews();
    void aThreeDScriptPlaysItsViewsThroughItsRewrites_data();
    void aThreeDScriptPlaysItsViewsThroughItsRewrites();

    // How the steps of a segment and of the whole output meet its clock and its sound as a whole.
    void subtitlesKeepTheirPlaceInALaterStart();
    void normalizingKeepsQuietAndLoudApart_data();
    void normalizingKeepsQuietAndLoudApart();
    void aSpeedOfTheWholeOutputSpeedsEverything();

private:
    // The test discs, made once when first asked for: "dvd", "iso", "cd", "cue", "bluray".
    const QMap<QString, QString> &discs();
    // The first DVD title's picture at that time, played with those reader options beside its first title's.
    VideoFrame dvdFrameAt(const QMap<QString, QString> &options, double seconds);
    // The picture at that time of the first title of an image of the made DVD, read with the reader options given.
    void subtitledDvdPictureAt(const QMap<QString, QString> &options, double seconds, VideoFrame &frame);

    QTemporaryDir m_folder;
    QMap<QString, QString> m_media;
    QMap<QString, QString> m_discs;
};

void TestFrameServer::initTestCase()
{
    const auto clip = [this](const QString &name, Test::ClipRecipe recipe) {
        m_media[name] = Test::makeClip(m_folder.filePath(name), recipe);
    };
    Test::ClipRecipe red;
    red.colour = Qt::red;
    red.seconds = 2.0;
    clip("red.mp4", red);
    Test::ClipRecipe green = red;
    green.colour = Qt::green;
    green.rate = "30000/1001";
    green.sampleRate = 48000;
    green.channels = 1;
    green.audio = {{880}};
    clip("green.mkv", green);
    Test::ClipRecipe blue = red;
    blue.colour = Qt::blue;
    blue.audio.clear();
    clip("blue.mp4", blue);
    Test::ClipRecipe tone;
    tone.size = {};
    tone.seconds = 1.5;
    tone.sampleRate = 22050;
    clip("tone.wav", tone);
    Test::ClipRecipe wide = red;
    wide.colour = Qt::white;
    wide.size = {320, 120};
    wide.audio.clear();
    clip("wide.mp4", wide);
    Test::ClipRecipe halves = red;
    halves.graph = "color=c=red:s=80x120:r=25[a];color=c=blue:s=80x120:r=25[b];[a][b]hstack";
    halves.audio.clear();
    clip("halves.mp4", halves);
    m_media["mark.png"] = Test::makePicture(m_folder.filePath("mark.png"), {40, 30}, QColor(0, 255, 0, 128));
    m_media["yellow.png"] = Test::makePicture(m_folder.filePath("yellow.png"), {200, 150}, Qt::yellow);
}

void TestFrameServer::cutsShowEachPartAtItsTime()
{
    Timeline timeline;
    timeline.format = smallFormat();
    timeline.segments = {segmentOf(m_media["red.mp4"]), segmentOf(m_media["yellow.png"], Segment::Kind::Picture, 1.0),
                         segmentOf(m_media["blue.mp4"])};
    timeline.segments[2].start = 0.5;
    timeline.transitions = {Transition{}, Transition{}};
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    QCOMPARE(server->duration(), 4.5);
    QCOMPARE(server->segmentStarts(), (QList<double>{0.0, 2.0, 3.0}));
    const Played played = playAll(*server);
    QCOMPARE(played.centres.size(), 113); // 4.5 s at 25, rounded
    const QList<std::pair<int, QColor>> expected{{0, Qt::red},     {49, Qt::red},  {50, Qt::yellow},
                                                 {74, Qt::yellow}, {75, Qt::blue}, {112, Qt::blue}};
    for (const auto &[index, colour] : expected)
        QVERIFY2(near(played.centres[index], colour), qPrintable(QString::number(index)));
}

void TestFrameServer::transitionsOverlapByWhatBothHaveLeft_data()
{
    QTest::addColumn<QList<double>>("lengths");
    QTest::addColumn<QList<double>>("transitions");
    QTest::addColumn<QList<double>>("starts");

    QTest::newRow("one second each") << QList<double>{2, 2, 2} << QList<double>{1, 1} << QList<double>{0, 1, 2};
    QTest::newRow("longer than the next part") << QList<double>{3, 1} << QList<double>{2} << QList<double>{0, 2};
    QTest::newRow("longer than what is left after the last overlap")
        << QList<double>{2, 1.5, 2} << QList<double>{1, 1} << QList<double>{0, 1, 2};
    QTest::newRow("a cut") << QList<double>{1, 1} << QList<double>{0} << QList<double>{0, 1};
}

void TestFrameServer::transitionsOverlapByWhatBothHaveLeft()
{
    QFETCH(QList<double>, lengths);
    QFETCH(QList<double>, transitions);
    QFETCH(QList<double>, starts);
    Timeline timeline;
    timeline.format = smallFormat();
    for (const double length : lengths)
        timeline.segments << segmentOf(m_media["yellow.png"], Segment::Kind::Picture, length);
    for (const double length : transitions)
        timeline.transitions << (length > 0 ? dissolve(length) : Transition{});
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    QCOMPARE(server->segmentStarts(), starts);
    QCOMPARE(server->duration(), starts.last() + lengths.last());
    // An output of sound alone overlaps its parts of pictures alike.
    timeline.format.audioOnly = true;
    const auto withoutPictures = FrameServer::open(timeline, {}, &error);
    QVERIFY2(withoutPictures, qPrintable(error.text()));
    QVERIFY(!withoutPictures->hasVideo());
    QCOMPARE(withoutPictures->segmentStarts(), starts);
    QCOMPARE(withoutPictures->duration(), server->duration());

    // Parts that are all sound fade one after the other and do not overlap.
    for (Segment &segment : timeline.segments)
        segment = segmentOf(m_media["tone.wav"], Segment::Kind::Audio, segment.length);
    timeline.format.audioOnly = true;
    for (Transition &transition : timeline.transitions)
        transition.overlaps = false;
    const auto sound = FrameServer::open(timeline, {}, &error);
    QVERIFY2(sound, qPrintable(error.text()));
    QVERIFY(!sound->hasVideo());
    double sum = 0.0;
    for (const double length : lengths)
        sum += length;
    QCOMPARE(sound->duration(), sum);
}

void TestFrameServer::soundKeepsStepOverUnlikeParts()
{
    // Twenty parts of unlike rates, sound formats and kinds; each tone follows silence, so that its start shows.
    const QStringList cycle{"red.mp4", "blue.mp4", "green.mkv", "yellow.png", "tone.wav", "blue.mp4"};
    Timeline timeline;
    timeline.format = smallFormat();
    for (int part = 0; part < 20; ++part) {
        const QString name = cycle[part % cycle.size()];
        const auto kind = name.endsWith(".png")   ? Segment::Kind::Picture
                          : name.endsWith(".wav") ? Segment::Kind::Audio
                                                  : Segment::Kind::Video;
        Segment segment = segmentOf(m_media[name], kind, kind == Segment::Kind::Video ? 0.0 : 0.7);
        segment.start = kind == Segment::Kind::Video ? 0.03 * part : 0.0;
        timeline.segments << segment;
        if (part > 0)
            timeline.transitions << Transition{};
    }
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    const Played played = playAll(*server);
    const double pictureEnd = played.centres.size() / 25.0;
    const double soundEnd = played.left.size() / 48000.0;
    QVERIFY2(std::abs(pictureEnd - soundEnd) <= 1.0 / 25,
             qPrintable(QStringLiteral("%1 %2").arg(pictureEnd).arg(soundEnd)));
    QVERIFY(std::abs(server->duration() - pictureEnd) <= 1.0 / 25);

    const QList<double> starts = server->segmentStarts();
    for (int part = 1; part < 20; ++part) {
        const QString name = cycle[part % cycle.size()];
        const bool silentBefore = QStringList{"blue.mp4", "yellow.png"}.contains(cycle[(part - 1) % cycle.size()]);
        if (!silentBefore || QStringList{"blue.mp4", "yellow.png"}.contains(name))
            continue;
        const qint64 boundary = std::llround(starts[part] * 48000);
        const qint64 heard = firstSound(played.left, boundary - 4800);
        QVERIFY2(std::abs(heard - boundary) <= 48000 / 25,
                 qPrintable(QStringLiteral("part %1: %2 samples off").arg(part).arg(heard - boundary)));
    }
}

void TestFrameServer::seekingGivesThePicturePlayedThere()
{
    Test::ClipRecipe changing;
    changing.graph = "color=c=red:s=160x120:r=25:d=1,format=yuv420p[a];color=c=lime:s=160x120:r=25:d=1[b];"
                     "color=c=blue:s=160x120:r=25:d=1[c];[a][b][c]concat=n=3";
    changing.seconds = 3.0;
    changing.extraArgs = {"-g", "50"};
    const QString path = Test::makeClip(m_folder.filePath("changing.mp4"), changing);
    Timeline timeline;
    timeline.format = smallFormat();
    timeline.segments = {segmentOf(m_media["yellow.png"], Segment::Kind::Picture, 1.0), segmentOf(path)};
    timeline.segments[1].start = 0.5;
    timeline.transitions = {dissolve(0.5)};
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    const Played played = playAll(*server);
    for (const double seconds : {0.2, 0.6, 1.1, 1.56, 2.4}) {
        QVERIFY(server->seek(seconds));
        VideoFrame frame;
        QVERIFY(server->readVideo(frame));
        const qint64 index = qint64(std::ceil(seconds * 25 - 1e-6));
        QCOMPARE(frame.index, index);
        QVERIFY2(near(colourAt(frame, 80, 60), played.centres[index], 8), qPrintable(QString::number(seconds)));
        AudioBlock block;
        QVERIFY(server->readAudio(block));
        QCOMPARE(block.firstSample, std::llround(seconds * 48000));
    }

    // A stereoscopic graph, here the clip beside itself, seeks all its sources together.
    Timeline stereo;
    stereo.segments = {segmentOf(path)};
    Graph graph;
    graph.nodes << node(GraphNode::Op::Source, {}) << node(GraphNode::Op::Rate, {0})
                << node(GraphNode::Op::StackHorizontal, {1, 1});
    graph.nodes[0].segment = 0;
    graph.nodes[1].rate = 25;
    graph.output = 2;
    stereo.graph = graph;
    const auto both = FrameServer::open(stereo, {}, &error);
    QVERIFY2(both, qPrintable(error.text()));
    QList<QColor> rights;
    playAll(*both, [&](const VideoFrame &frame) { rights << colourAt(frame, 240, 60); });
    QCOMPARE(rights.size(), 75);
    for (const double seconds : {1.2, 2.4}) {
        QVERIFY(both->seek(seconds));
        VideoFrame frame;
        QVERIFY(both->readVideo(frame));
        QVERIFY2(near(colourAt(frame, 240, 60), rights.at(frame.index), 8), qPrintable(QString::number(seconds)));
        QVERIFY2(!near(rights.at(frame.index), rights.first(), 8), qPrintable(QString::number(seconds)));
    }
}

void TestFrameServer::stillsAreDecodedOnceAndSourcesOpenTwoAtMost()
{
    Timeline timeline;
    timeline.format = smallFormat();
    for (int part = 0; part < 30; ++part) {
        timeline.segments << (part % 3 == 0
                                  ? segmentOf(m_media["yellow.png"], Segment::Kind::Picture, 0.4)
                                  : segmentOf(m_media[part % 3 == 1 ? "red.mp4" : "tone.wav"],
                                              part % 3 == 1 ? Segment::Kind::Video : Segment::Kind::Audio, 0.4));
        if (part > 0)
            timeline.transitions << dissolve(0.2);
    }
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    const Played played = playAll(*server);
    QVERIFY(played.maxOpen <= 2);
    QCOMPARE(server->pictureDecodeCount(), 10);
    QCOMPARE(server->openSourceCount(), 0);
}

void TestFrameServer::picturesFitTheFrameUndistorted()
{
    // A picture twice as wide as high in a 4:3 frame: bars above and below, or its middle, or stretched.
    const QList<std::tuple<Zoom, QColor, QColor>> cases{{Zoom::Letterbox, Qt::black, Qt::white},
                                                        {Zoom::CropFill, Qt::white, Qt::white},
                                                        {Zoom::FillFrame, Qt::white, Qt::white}};
    for (const auto &[zoom, top, side] : cases) {
        Timeline timeline;
        timeline.format = smallFormat();
        timeline.segments = {segmentOf(m_media["wide.mp4"], Segment::Kind::Video, 0.2)};
        timeline.segments[0].zoom = zoom;
        const VideoFrame frame = firstPicture(timeline);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(QSize(frame.width, frame.height), QSize(160, 120));
        QVERIFY2(near(colourAt(frame, 80, 10), top), qPrintable(QString::number(int(zoom))));
        QVERIFY2(near(colourAt(frame, 4, 60), side), qPrintable(QString::number(int(zoom))));
    }
    // Filling the frame without an output aspect shows the picture in its own shape.
    Timeline filled;
    filled.format = smallFormat();
    filled.segments = {segmentOf(m_media["wide.mp4"], Segment::Kind::Video, 0.2)};
    filled.segments[0].zoom = Zoom::FillFrame;
    ServerError error;
    const auto server = FrameServer::open(filled, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    QVERIFY2(std::abs(server->format().displayAspect - 320.0 / 120.0) < 0.01,
             qPrintable(QString::number(server->format().displayAspect)));

    // A photo that its camera data says to turn plays as stored, filling the frame of its own shape: the record has
    // turned it already where it should be.
    Timeline photo;
    photo.format = smallFormat();
    photo.segments = {
        segmentOf(Test::makePhoto(m_folder.filePath("turned.jpg"), {64, 48}, 6), Segment::Kind::Picture, 0.2)};
    const VideoFrame frame = firstPicture(photo);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY2(near(colourAt(frame, 4, 60), Qt::blue), qPrintable(colourAt(frame, 4, 60).name()));
}

void TestFrameServer::aMissingStreamPlaysBlackOrSilence_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("sized");    // the output record gives a picture size
    QTest::addColumn<QColor>("centre"); // of every picture; invalid: the output has none
    QTest::addColumn<bool>("loud");

    QTest::newRow("a still plays silence") << "yellow.png" << true << QColor(Qt::yellow) << false;
    QTest::newRow("sound in an output of pictures shows black") << "tone.wav" << true << QColor(Qt::black) << true;
    QTest::newRow("sound of its own format stays sound alone") << "tone.wav" << false << QColor() << true;
}

void TestFrameServer::aMissingStreamPlaysBlackOrSilence()
{
    QFETCH(QString, source);
    QFETCH(bool, sized);
    QFETCH(QColor, centre);
    QFETCH(bool, loud);
    Timeline timeline;
    if (sized)
        timeline.format = smallFormat();
    timeline.segments = {source.endsWith(".png") ? segmentOf(m_media[source], Segment::Kind::Picture, 1.0)
                                                 : segmentOf(m_media[source], Segment::Kind::Audio)};
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    QCOMPARE(server->hasVideo(), centre.isValid());
    QVERIFY(server->hasAudio());
    const Played played = playAll(*server);
    QCOMPARE(played.centres.size(), std::llround(server->duration() * 25) * centre.isValid());
    for (const QColor &seen : played.centres)
        QVERIFY2(near(seen, centre), qPrintable(seen.name()));
    QCOMPARE(played.left.size(), std::llround(server->duration() * server->format().sampleRate));
    const auto peak = std::max_element(played.left.begin(), played.left.end(),
                                       [](qint16 a, qint16 b) { return std::abs(a) < std::abs(b); });
    QCOMPARE(std::abs(*peak) > 1000, loud);
}

void TestFrameServer::failuresNameTheSourceAndLine()
{
    Timeline timeline;
    timeline.format = smallFormat();
    timeline.origin = "/scripts/show.avs";
    timeline.segments = {segmentOf(m_media["red.mp4"]), segmentOf(m_folder.filePath("gone.mp4"))};
    timeline.segments[1].line = 7;
    timeline.transitions = {Transition{}};
    ServerError error;
    QVERIFY(!FrameServer::open(timeline, {}, &error));
    QCOMPARE(error.file, m_folder.filePath("gone.mp4"));
    QCOMPARE(error.line, 7);
    QVERIFY(error.text().startsWith("/scripts/show.avs:7: " + m_folder.filePath("gone.mp4") + ": "));

    // A source that exists but is no medium fails when it comes to play, naming it the same way.
    timeline.segments[1] =
        segmentOf(Test::writeFile(m_folder.filePath("broken.mp4"), "no video"), Segment::Kind::Video, 1.0);
    timeline.segments[1].line = 9;
    const auto server = FrameServer::open(timeline, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    VideoFrame frame;
    int shown = 0;
    while (server->readVideo(frame))
        ++shown;
    QCOMPARE(shown, 50);
    QCOMPARE(server->error().line, 9);
    QCOMPARE(server->error().file, m_folder.filePath("broken.mp4"));

    // A graph operation that makes no picture names its line of the script, and the script once.
    Timeline stereo;
    stereo.origin = timeline.origin;
    stereo.segments = {segmentOf(m_media["red.mp4"])};
    Graph graph;
    graph.nodes << node(GraphNode::Op::Source, {}) << node(GraphNode::Op::Resize, {0});
    graph.nodes[0].segment = 0;
    graph.nodes[1].line = 5;
    graph.output = 1;
    stereo.graph = graph;
    QVERIFY(!FrameServer::open(stereo, {}, &error));
    QCOMPARE(error.text(), "/scripts/show.avs:5: gives a picture of no size");
}

void TestFrameServer::aStereoscopicGraphGivesOneFrameOfBothViews()
{
    // A side-by-side source, red on the left, blue on the right: its views are exchanged, one of them letterboxed.
    Test::ClipRecipe pair;
    pair.graph = "color=c=red:s=160x120:r=25[a];color=c=blue:s=160x120:r=25[b];[a][b]hstack";
    pair.seconds = 1.0;
    Timeline timeline;
    timeline.segments = {segmentOf(Test::makeClip(m_folder.filePath("pair.mp4"), pair))};
    Graph graph;
    graph.nodes << node(GraphNode::Op::Source, {});
    graph.nodes[0].segment = 0;
    graph.nodes << node(GraphNode::Op::Rate, {0});
    graph.nodes[1].rate = 25;
    graph.nodes << node(GraphNode::Op::Crop, {1}) << node(GraphNode::Op::Crop, {1});
    graph.nodes[2].area = QRect(0, 0, 160, 120);
    graph.nodes[3].area = QRect(160, 0, 160, 120);
    graph.nodes << node(GraphNode::Op::Letterbox, {2});
    graph.nodes[4].top = graph.nodes[4].bottom = 20;
    graph.nodes << node(GraphNode::Op::StackHorizontal, {3, 4}) << node(GraphNode::Op::Resize, {5});
    graph.nodes[6].width = 640;
    graph.nodes[6].height = 240;
    graph.nodes[6].sharp = true;
    graph.output = 6;
    timeline.graph = graph;
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    QCOMPARE(QSize(server->format().width, server->format().height), QSize(640, 240));
    QCOMPARE(server->duration(), 1.0);
    VideoFrame frame;
    int pictures = 0;
    QImage shot;
    while (server->readVideo(frame)) {
        if (pictures++ == 12) {
            QCOMPARE(QSize(frame.width, frame.height), QSize(640, 240));
            QVERIFY(near(colourAt(frame, 160, 120), Qt::blue));
            QVERIFY(near(colourAt(frame, 160, 10), Qt::blue));
            QVERIFY(near(colourAt(frame, 480, 120), Qt::red));
            QVERIFY(near(colourAt(frame, 480, 10), Qt::black));
            shot = shotOf(frame);
        }
    }
    QCOMPARE(pictures, 25);
    PageShots::keep(shot, QStringLiteral("frameserver-stereo"));

    // A consumer of its sound alone gets the first source's sound and no pictures.
    FrameServer::Options soundOnly;
    soundOnly.video = false;
    const auto sound = FrameServer::open(timeline, soundOnly, &error);
    QVERIFY2(sound, qPrintable(error.text()));
    QVERIFY(!sound->hasVideo());
    const Played played = playAll(*sound);
    QCOMPARE(played.left.size(), std::llround(sound->duration() * sound->format().sampleRate));
    QVERIFY(loudnessAt(played.left, 0.5, sound->format().sampleRate) > 1000);
}

void TestFrameServer::aThreeDScriptPlaysItsViewsThroughItsRewrites_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("source"); // red view and blue view at 30 pictures a second
    QTest::addColumn<QString>("views");
    QTest::addColumn<QString>("stacked");
    QTest::addColumn<QList<ThreeDStage>>("stages"); // as produced, letterboxed, fitted to the task's output size

    const QColor red = Qt::red, blue = Qt::blue, black = Qt::black;
    QTest::newRow("side by side")
        << Test::SideBySideHalves << "color=c=red:s=320x180:r=30[a];color=c=blue:s=320x180:r=30[b];[a][b]hstack"
        << "left=video2d.Crop(0,0,320,180).lanczosresize(OutputWidth,OutputHeight)\n"
           "right=video2d.Crop(320,0,320,180).lanczosresize(OutputWidth,OutputHeight)\n"
           "top=left\n"
           "bottom=right\n"
        << "VideoStacked=StackHorizontal(left,right)\n"
           "VideoStacked = VideoStacked.lanczosresize(2560,720)\n"
        << QList<ThreeDStage>{
               {{2560, 720}, {{{80, 360}, red}, {{1200, 360}, red}, {{1360, 360}, blue}, {{2480, 360}, blue}}},
               {{2560, 720},
                {{{80, 360}, black},
                 {{640, 360}, red},
                 {{1360, 360}, black},
                 {{1920, 360}, blue},
                 {{2480, 360}, black}}},
               {{1920, 540}, {{{40, 270}, red}, {{900, 270}, red}, {{1000, 270}, blue}, {{1880, 270}, blue}}}};
    QTest::newRow("top and bottom")
        << Test::OverAndUnderHalves << "color=c=red:s=320x180:r=30[a];color=c=blue:s=320x180:r=30[b];[a][b]vstack"
        << "top=video2d.Crop(0,0,320,180).lanczosresize(OutputWidth,OutputHeight)\n"
           "bottom=video2d.Crop(0,180,320,180).lanczosresize(OutputWidth,OutputHeight)\n"
        << "VideoStacked=StackVertical(top,bottom)\n"
           "VideoStacked = VideoStacked.lanczosresize(1280,1440)\n"
        << QList<ThreeDStage>{
               {{1280, 1440}, {{{80, 360}, red}, {{640, 700}, red}, {{640, 740}, blue}, {{80, 1080}, blue}}},
               {{1280, 1440}, {{{80, 360}, black}, {{640, 360}, red}, {{80, 1080}, black}, {{640, 1080}, blue}}},
               {{960, 1080}, {{{20, 270}, red}, {{480, 500}, red}, {{480, 580}, blue}, {{940, 810}, blue}}}};
}

// The 3D editing's script of a task, as produced and after each rewrite, read and played: one frame of both views
// at the script's own rate, with the sound of the track it names.
void TestFrameServer::aThreeDScriptPlaysItsViewsThroughItsRewrites()
{
    QFETCH(int, model);
    QFETCH(QString, source);
    QFETCH(QString, views);
    QFETCH(QString, stacked);
    QFETCH(QList<ThreeDStage>, stages);
    Test::ThreeDTask task(model);
    Test::ClipRecipe clip;
    clip.graph = source;
    clip.seconds = 1.0;
    Test::makeClip(task.source(), clip);
    task.produce(views, stacked);
    const std::function<void()> rewrites[] = {
        [] {}, [&] { OxmTaskItem::makeShellScript(task.item.get(), Test::sidePadLines(model)); },
        [&] { OxmTaskItem::makeShellScriptByOutputSize(task.item.get()); }};
    for (qsizetype stage = 0; stage < stages.size(); ++stage) {
        rewrites[stage]();
        Script::ScriptError scriptError;
        const std::optional<Timeline> timeline = Script::loadScript(task.scriptInUse(), &scriptError);
        QVERIFY2(timeline, qPrintable(scriptError.text()));
        ServerError error;
        const auto server = FrameServer::open(*timeline, {}, &error);
        QVERIFY2(server, qPrintable(error.text()));
        QCOMPARE(QSize(server->format().width, server->format().height), stages[stage].size);
        QCOMPARE(server->format().frameRate, 25.0);
        QList<QColor> seen;
        const Played played = playAll(*server, [&](const VideoFrame &frame) {
            for (qsizetype at = 0; frame.index == 12 && at < stages[stage].probes.size(); ++at)
                seen << colourAt(frame, stages[stage].probes[at].first.x(), stages[stage].probes[at].first.y());
        });
        QCOMPARE(played.centres.size(), 25);
        QCOMPARE(seen.size(), stages[stage].probes.size());
        for (qsizetype at = 0; at < seen.size(); ++at)
            QVERIFY2(near(seen[at], stages[stage].probes[at].second),
                     qPrintable(QStringLiteral("stage %1, point %2: %3").arg(stage).arg(at).arg(seen[at].name())));
        QVERIFY(loudnessAt(played.left, 0.5, server->format().sampleRate) > 1000);
    }
}

void TestFrameServer::transitionsDrawBothPictures_data()
{
    QTest::addColumn<Transition>("transition");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QColor>>("inside"); // at the overlap's middle, at each point

    QTest::newRow("dissolve") << dissolve(1.0) << QList<QPoint>{{20, 60}, {140, 60}}
                              << QList<QColor>{QColor(128, 0, 128), QColor(128, 0, 128)};
    Transition wipe = dissolve(1.0);
    wipe.family = TransitionFamily::Wipe;
    wipe.direction = Direction::Right;
    QTest::newRow("wipe to the right: the next picture on the left")
        << wipe << QList<QPoint>{{20, 60}, {140, 60}} << QList<QColor>{Qt::blue, Qt::red};
    Transition push = dissolve(1.0);
    push.family = TransitionFamily::Move;
    push.direction = Direction::Left;
    push.incoming = push.outgoing = Motion::Slide;
    QTest::newRow("push to the left: the next picture comes in on the right")
        << push << QList<QPoint>{{20, 60}, {140, 60}} << QList<QColor>{Qt::red, Qt::blue};
}

// Red for 2 s, then blue for 2 s, overlapping by a second: red before, both inside, blue after; the red part's tone
// falls through the overlap.
void TestFrameServer::transitionsDrawBothPictures()
{
    QFETCH(Transition, transition);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QColor>, inside);
    Timeline timeline;
    timeline.format = smallFormat();
    timeline.segments = {segmentOf(m_media["red.mp4"]), segmentOf(m_media["blue.mp4"])};
    timeline.transitions = {transition};
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    QCOMPARE(server->duration(), 3.0);
    const Played played = playAll(*server);
    QCOMPARE(played.centres.size(), 75);
    QVERIFY(near(played.centres[20], Qt::red));
    QVERIFY(near(played.centres[60], Qt::blue));
    // Seeking into the overlap draws it at once.
    QVERIFY(server->seek(1.5));
    VideoFrame frame;
    QVERIFY(server->readVideo(frame));
    for (qsizetype at = 0; at < points.size(); ++at) {
        const QColor seen = colourAt(frame, points[at].x(), points[at].y());
        QVERIFY2(near(seen, inside[at], 40), qPrintable(QStringLiteral("%1: %2").arg(at).arg(seen.name())));
    }
    const double before = loudnessAt(played.left, 0.5);
    QVERIFY(before > 1000);
    QVERIFY2(loudnessAt(played.left, 1.5) < 0.75 * before && loudnessAt(played.left, 1.5) > 0.25 * before,
             qPrintable(QString::number(loudnessAt(played.left, 1.5) / before)));
    QVERIFY(loudnessAt(played.left, 1.97) < 0.1 * before);
}

void TestFrameServer::pictureStepsChangeThePicture_data()
{
    QTest::addColumn<QList<PictureStep>>("steps");
    QTest::addColumn<bool>("wholeOutput");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QColor>>("colours");

    // The source is red on its left half and blue on its right.
    const QList<QPoint> sides{{20, 60}, {140, 60}};
    for (const bool whole : {false, true}) {
        const QString where = whole ? QStringLiteral(" of the whole output") : QStringLiteral(" of the segment");
        QTest::newRow(qPrintable("mirror" + where))
            << QList<PictureStep>{Mirror{true, false}} << whole << sides << QList<QColor>{Qt::blue, Qt::red};
        QTest::newRow(qPrintable("crop of the right half, fitted with bars" + where))
            << QList<PictureStep>{Crop{QRect(80, 0, 80, 120)}} << whole << QList<QPoint>{{80, 60}, {10, 60}}
            << QList<QColor>{Qt::blue, Qt::black};
        QTest::newRow(qPrintable("a quarter turn puts the left half on top" + where))
            << QList<PictureStep>{Turn{90}} << whole << QList<QPoint>{{80, 10}, {80, 110}, {10, 60}}
            << QList<QColor>{Qt::red, Qt::blue, Qt::black};
        QTest::newRow(qPrintable("darker" + where)) << QList<PictureStep>{Colour{-50, 0, 0}} << whole << sides
                                                    << QList<QColor>{QColor(160, 0, 0), QColor(0, 0, 205)};
        QTest::newRow(qPrintable("grey" + where)) << QList<PictureStep>{Special{1}} << whole << sides
                                                  << QList<QColor>{QColor(76, 76, 76), QColor(29, 29, 29)};
    }
    QTest::newRow("a watermark laid over the frame")
        << QList<PictureStep>{Watermark{m_media["mark.png"]}} << false << sides
        << QList<QColor>{QColor(128, 128, 0), QColor(0, 128, 128)};
    // Crop, turn and mirror in that order: the right half turned on its side, then upside down.
    QTest::newRow("crop, turn, mirror in their order")
        << QList<PictureStep>{Crop{QRect(80, 0, 80, 120)}, Turn{90}, Mirror{false, true}} << false
        << QList<QPoint>{{80, 60}} << QList<QColor>{Qt::blue};
}

void TestFrameServer::pictureStepsChangeThePicture()
{
    QFETCH(QList<PictureStep>, steps);
    QFETCH(bool, wholeOutput);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QColor>, colours);
    Timeline timeline;
    timeline.format = smallFormat();
    timeline.segments = {segmentOf(m_media["halves.mp4"], Segment::Kind::Video, 0.4)};
    (wholeOutput ? timeline.picture : timeline.segments[0].picture) = steps;
    const VideoFrame frame = firstPicture(timeline);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(QSize(frame.width, frame.height), QSize(160, 120));
    for (qsizetype at = 0; at < points.size(); ++at) {
        const QColor seen = colourAt(frame, points[at].x(), points[at].y());
        QVERIFY2(near(seen, colours[at], 30), qPrintable(QStringLiteral("%1: %2").arg(at).arg(seen.name())));
    }
}

void TestFrameServer::soundStepsChangeTheSound_data()
{
    QTest::addColumn<QList<SoundStep>>("steps");
    QTest::addColumn<bool>("wholeOutput");
    QTest::addColumn<double>("duration");
    QTest::addColumn<QList<double>>("quiet"); // seconds where the tone is hardly heard
    QTest::addColumn<QList<double>>("loud");

    for (const bool whole : {false, true}) {
        const QString where = whole ? QStringLiteral(" of the whole output") : QStringLiteral(" of the segment");
        QTest::newRow(qPrintable("fades" + where))
            << QList<SoundStep>{FadeAudio{0.5, 0.5}} << whole << 1.5 << QList<double>{0.0, 1.48} << QList<double>{0.75};
        QTest::newRow(qPrintable("echo" + where)) << QList<SoundStep>{FadeAudio{0.0, 1.0}, Echo{100, 100, 400, 900}}
                                                  << whole << 1.5 << QList<double>{} << QList<double>{1.45};
    }
    QTest::newRow("twice as fast: half as long")
        << QList<SoundStep>{Speed{200}} << false << 0.75 << QList<double>{} << QList<double>{0.7};
    QTest::newRow("normalized to its end")
        << QList<SoundStep>{Normalize{90}} << false << 1.5 << QList<double>{} << QList<double>{0.2, 1.45};
}

// A tone of 1.5 s alone.
void TestFrameServer::soundStepsChangeTheSound()
{
    QFETCH(QList<SoundStep>, steps);
    QFETCH(bool, wholeOutput);
    QFETCH(double, duration);
    QFETCH(QList<double>, quiet);
    QFETCH(QList<double>, loud);
    Timeline timeline;
    timeline.format = smallFormat();
    timeline.format.audioOnly = true;
    timeline.segments = {segmentOf(m_media["tone.wav"], Segment::Kind::Audio)};
    (wholeOutput ? timeline.sound : timeline.segments[0].sound) = steps;
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    QCOMPARE(server->duration(), duration);
    const Played played = playAll(*server);
    QCOMPARE(played.left.size(), std::llround(duration * 48000));
    const double full = 0.125 * 32768 / std::sqrt(2.0) * 0.9;
    for (const double seconds : quiet)
        QVERIFY2(loudnessAt(played.left, seconds) < full / 8, qPrintable(QString::number(seconds)));
    for (const double seconds : loud)
        QVERIFY2(loudnessAt(played.left, seconds) > full / 4,
                 qPrintable(QStringLiteral("%1: %2").arg(seconds).arg(loudnessAt(played.left, seconds))));
}

void TestFrameServer::subtitlesAreBurntIn()
{
    Timeline timeline;
    timeline.format = smallFormat();
    timeline.segments = {segmentOf(m_media["blue.mp4"])};
    BurntSubtitle subtitle;
    subtitle.file = Test::makeSubtitle(m_folder.filePath("line.srt"), "Hello there");
    subtitle.style = SubtitleStyle{};
    timeline.segments[0].picture = {subtitle};
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    // Text pixels are bright in the lower half while the line stands, from 0.5 s to 2 s.
    const auto brightBelow = [&](double seconds) {
        server->seek(seconds);
        VideoFrame frame;
        return server->readVideo(frame) ? textPixelsBelow(frame) : -1;
    };
    QCOMPARE(brightBelow(0.2), 0);
    QVERIFY(brightBelow(1.0) > 10);
    if (!PageShots::folder().isEmpty()) {
        server->seek(1.0);
        VideoFrame frame;
        QVERIFY(server->readVideo(frame));
        QVERIFY(PageShots::keep(shotOf(frame), QStringLiteral("frameserver-subtitle")));
    }
}

// A song whose header guesses its length several times too long lasts what its index counted; a clip played twice as
// fast lasts half as long in both streams.
void TestFrameServer::lengthsComeFromTheIndexAndTheSpeed()
{
    const QString song = Test::makeSongWithGuessedLength(m_folder.filePath("guessed.mp3"));
    Timeline timeline;
    timeline.format = smallFormat();
    timeline.format.audioOnly = true;
    timeline.segments = {segmentOf(song, Segment::Kind::Audio)};
    FrameServer::Options options;
    options.indexFolder = m_folder.filePath("index");
    ServerError error;
    const auto guessed = FrameServer::open(timeline, options, &error);
    QVERIFY2(guessed, qPrintable(error.text()));
    QVERIFY(guessed->duration() > 12.0);
    QString reason;
    QVERIFY2(SourceIndex::build(options.indexFolder, song, &reason), qPrintable(reason));
    const auto indexed = FrameServer::open(timeline, options, &error);
    QVERIFY2(indexed, qPrintable(error.text()));
    QVERIFY2(std::abs(indexed->duration() - 8.0) < 0.1, qPrintable(QString::number(indexed->duration())));

    timeline.format = smallFormat();
    timeline.segments = {segmentOf(m_media["red.mp4"])};
    timeline.segments[0].sound = {Speed{200}};
    const auto faster = FrameServer::open(timeline, {}, &error);
    QVERIFY2(faster, qPrintable(error.text()));
    QCOMPARE(faster->duration(), 1.0);
    const Played played = playAll(*faster);
    QCOMPARE(played.centres.size(), 25);
    QCOMPARE(played.left.size(), 48000);
    QVERIFY(loudnessAt(played.left, 0.9) > 1000);
}

// The first title of a generated DVD image: its length, its sound, and a seek that lands on the picture played there.
void TestFrameServer::aDvdTitlePlaysAndSeeks()
{
    const QString image =
        Test::makeDvdImage(m_folder.filePath("disc.iso"), Test::makeDvdFolder(m_folder.filePath("dvd")));
    Timeline timeline;
    timeline.format = smallFormat();
    timeline.segments = {segmentOf("DVDISO://" + image)};
    timeline.segments[0].seek = Segment::Seek::Timestamp;
    timeline.segments[0].audioTrack = 2;
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    QVERIFY2(std::abs(server->duration() - 6.0) < 0.2, qPrintable(QString::number(server->duration())));
    const Played played = playAll(*server);
    QVERIFY(loudnessAt(played.left, 3.0) > 1000);
    for (const double seconds : {1.0, 3.04, 4.5}) {
        QVERIFY(server->seek(seconds));
        VideoFrame frame;
        QVERIFY(server->readVideo(frame));
        const QList<int> grid = lumaGrid(frame);
        const QList<int> &expected = played.grids.at(frame.index);
        for (qsizetype at = 0; at < grid.size(); ++at)
            QVERIFY2(
                std::abs(grid[at] - expected[at]) <= 12,
                qPrintable(
                    QStringLiteral("%1 s, point %2: %3, not %4").arg(seconds).arg(at).arg(grid[at]).arg(expected[at])));
    }
}

const QMap<QString, QString> &TestFrameServer::discs()
{
    if (m_discs.isEmpty()) {
        m_discs["dvd"] = Test::makeDvdFolder(m_folder.filePath("discs/dvd"));
        m_discs["iso"] = Test::makeDvdImage(m_folder.filePath("discs/disc.iso"), m_discs["dvd"]);
        m_discs["cd"] = Test::makeAudioCdImage(m_folder.filePath("discs/cd/disc.cue"), {3, 3});
        m_discs["cue"] = Test::makeCueOverFlac(m_folder.filePath("discs/flac/album.cue"), {3, 3});
        m_discs["bluray"] =
            Test::makeBluRayFolder(m_folder.filePath("discs/bluray"), {4}, {{440, "eng"}, {880, "fre"}});
    }
    return m_discs;
}

void TestFrameServer::discLocationsPlayWhatTheirOptionsChoose_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<DiscOptions>("options");
    QTest::addColumn<int>("hz");
    QTest::addColumn<double>("gain"); // of the loudness that the reader's default volume gives
    QTest::addColumn<int>("track");   // the script's own choice of sound track
    const QMap<QString, QString> &disc = discs();
    // The first DVD title sounds 440 Hz on its first track and 880 Hz on its second, the second title 660 Hz; the
    // CD and CUE tracks are 330 and 440 Hz; the Blu-ray title 440 Hz on its first track and 880 Hz on its second.
    QTest::newRow("DVD folder, second track")
        << disc["dvd"] << DiscOptions{{"pgc", "1"}, {"audio_track", "1"}} << 880 << 1.0 << int(Segment::DefaultTrack);
    QTest::newRow("DVD folder, first track")
        << disc["dvd"] << DiscOptions{{"pgc", "1"}, {"audio_track", "0"}} << 440 << 1.0 << int(Segment::DefaultTrack);
    QTest::newRow("DVD image, second track")
        << "DVDISO://" + disc["iso"] << DiscOptions{{"pgc", "1"}, {"audio_track", "1"}} << 880 << 1.0
        << int(Segment::DefaultTrack);
    QTest::newRow("DVD IFO file, second title") << disc["dvd"] + "/VIDEO_TS/VIDEO_TS.IFO" << DiscOptions{{"pgc", "2"}}
                                                << 660 << 1.0 << int(Segment::DefaultTrack);
    QTest::newRow("DVD title at half the volume")
        << disc["dvd"] << DiscOptions{{"pgc", "1"}, {"audio_track", "1"}, {"volume", "1.5"}} << 880 << 0.5
        << int(Segment::DefaultTrack);
    QTest::newRow("CD track") << disc["cd"] + "?cdda/Track 02.wav" << DiscOptions{} << 440 << 1.0
                              << int(Segment::DefaultTrack);
    QTest::newRow("CUE track") << disc["cue"] + "|1" << DiscOptions{} << 330 << 1.0 << int(Segment::DefaultTrack);
    const QString playlist = "file://bdfile://" + disc["bluray"] + "/BDMV/PLAYLIST/00000.mpls";
    QTest::newRow("Blu-ray title") << playlist << DiscOptions{} << 440 << 1.0 << int(Segment::DefaultTrack);
    // A Blu-ray title's track is the script's own choice, as a file's is.
    QTest::newRow("Blu-ray title, second track") << playlist << DiscOptions{} << 880 << 1.0 << 2;
}

// Every location that the engine opens directly plays here too, through the same readers; a DVD's reader options
// choose its title and sound track and set its volume, the tone telling which track plays.
void TestFrameServer::discLocationsPlayWhatTheirOptionsChoose()
{
    QFETCH(QString, location);
    QFETCH(DiscOptions, options);
    QFETCH(int, hz);
    QFETCH(double, gain);
    QFETCH(int, track);
    const auto play = [&](const DiscOptions &chosen) {
        Timeline timeline;
        timeline.format = smallFormat();
        timeline.segments = {segmentOf(location, Segment::Kind::Video, 2.0)};
        timeline.segments[0].start = 0.5;
        timeline.segments[0].seek = Segment::Seek::Timestamp;
        timeline.segments[0].discOptions = chosen;
        timeline.segments[0].audioTrack = track;
        ServerError error;
        const auto server = FrameServer::open(timeline, {}, &error);
        if (!server)
            qWarning("%s", qPrintable(error.text()));
        return server ? playAll(*server) : Played{};
    };
    const Played played = play(options);
    QCOMPARE(played.left.size(), 96000);
    // Two zero crossings a period.
    int crossings = 0;
    for (qsizetype at = 24000 + 1; at < 72000; ++at)
        crossings += (played.left[at - 1] < 0) != (played.left[at] < 0);
    QVERIFY2(std::abs(crossings - 2 * hz) <= 4, qPrintable(QString::number(crossings / 2)));
    if (gain != 1.0) {
        DiscOptions unchanged = options;
        unchanged.remove("volume");
        const double ratio = loudnessAt(played.left, 1.0) / loudnessAt(play(unchanged).left, 1.0);
        QVERIFY2(std::abs(ratio - gain) < 0.05, qPrintable(QString::number(ratio)));
    }
}

void TestFrameServer::anUnreadableDiscFailsWithTheReason_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<DiscOptions>("options");
    QTest::addColumn<QString>("reason");
    const QMap<QString, QString> &disc = discs();
    QTest::newRow("a title the disc lacks") << disc["dvd"] << DiscOptions{{"pgc", "9"}} << "the DVD has no title 9";
    QTest::newRow("a sound track the title lacks")
        << disc["dvd"] << DiscOptions{{"pgc", "2"}, {"audio_track", "3"}} << "the title has no sound track 3";
    QTest::newRow("a missing DVD folder")
        << m_folder.filePath("nodisc") << DiscOptions{{"pgc", "1"}} << "cannot be found";
    QTest::newRow("a track after the last") << disc["cd"] + "?cdda/Track 05.wav" << DiscOptions{} << "track 5";
}

void TestFrameServer::anUnreadableDiscFailsWithTheReason()
{
    QFETCH(QString, location);
    QFETCH(DiscOptions, options);
    QFETCH(QString, reason);
    Timeline timeline;
    timeline.format = smallFormat();
    timeline.segments = {segmentOf(location, Segment::Kind::Video, 1.0)};
    timeline.segments[0].discOptions = options;
    timeline.segments[0].line = 2;
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    if (server) {
        VideoFrame frame;
        while (server->readVideo(frame)) {
        }
        error = server->error();
    }
    QCOMPARE(error.line, 2);
    QVERIFY2(error.text().contains(reason, Qt::CaseInsensitive), qPrintable(error.text()));
}

// The first DVD title's subtitles, chosen by its reader options, where and when the disc shows them: the first one's
// numbered lines at the bottom all along, the third one's line at the top from 0.5 s to 1.5 s only.
void TestFrameServer::aDvdTitleBurnsTheSubtitleItsOptionsChoose()
{
    const auto frameAt = [this](int subtitle, double seconds) {
        return dvdFrameAt({{"subtitle", QString::number(subtitle)}}, seconds);
    };
    const VideoFrame plain = frameAt(-1, 1.0);
    const VideoFrame bottom = frameAt(0, 1.0);
    const VideoFrame top = frameAt(2, 1.0);
    QVERIFY(PageShots::keep(shotOf(bottom), "frameserver-dvd-subtitle-bottom"));
    QVERIFY(PageShots::keep(shotOf(top), "frameserver-dvd-subtitle-top"));
    const auto [bottomAbove, bottomBelow] = changedHalves(bottom, plain);
    QVERIFY2(bottomBelow > 30 && bottomAbove < 5,
             qPrintable(QStringLiteral("%1 %2").arg(bottomAbove).arg(bottomBelow)));
    const auto [topAbove, topBelow] = changedHalves(top, plain);
    QVERIFY2(topAbove > 30 && topBelow < 5, qPrintable(QStringLiteral("%1 %2").arg(topAbove).arg(topBelow)));
    const auto [laterAbove, laterBelow] = changedHalves(frameAt(2, 2.5), frameAt(-1, 2.5));
    QCOMPARE(laterAbove + laterBelow, 0);
}

VideoFrame TestFrameServer::dvdFrameAt(const QMap<QString, QString> &options, double seconds)
{
    Timeline timeline;
    timeline.format = smallFormat();
    std::tie(timeline.format.width, timeline.format.height) = std::pair{360, 288};
    timeline.segments = {segmentOf(discs()["dvd"])};
    timeline.segments[0].seek = Segment::Seek::Timestamp;
    timeline.segments[0].discOptions = options;
    timeline.segments[0].discOptions.insert("pgc", "1");
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    VideoFrame frame;
    if (!server || !server->seek(seconds) || !server->readVideo(frame))
        qWarning("no picture at %g s: %s", seconds, qPrintable(server ? server->error().text() : error.text()));
    return frame;
}

// The first subtitle's numbered lines, at the bottom of the disc's picture, drawn as the reader options ask: moved
// so that their lowest line stands at "sub_pos", faded by "subTrans", painted by the two colours.
void TestFrameServer::aDvdSubtitleIsDrawnAsItsOptionsAsk_data()
{
    QTest::addColumn<Options>("style");
    QTest::addColumn<bool>("above"); // the subtitle stands in the upper half
    QTest::addColumn<bool>("below");
    QTest::addColumn<bool>("coloured"); // its pixels differ in colour from the disc's own, in the same place

    QTest::newRow("as on the disc") << Options{} << false << true << false;
    QTest::newRow("moved to line 100") << Options{{"sub_pos", "100"}} << true << false << false;
    QTest::newRow("invisible") << Options{{"subTrans", "100"}} << false << false << false;
    QTest::newRow("red letters, blue border")
        << Options{{"sub_font_color", "255"}, {"sub_border_color", "16711680"}} << false << true << true;
}

void TestFrameServer::aDvdSubtitleIsDrawnAsItsOptionsAsk()
{
    QFETCH(Options, style);
    QFETCH(bool, above);
    QFETCH(bool, below);
    QFETCH(bool, coloured);

    Options chosen = style;
    chosen.insert("subtitle", "0");
    const VideoFrame plain = dvdFrameAt({{"subtitle", "-1"}}, 1.0);
    const VideoFrame shown = dvdFrameAt(chosen, 1.0);
    const auto [upper, lower] = changedHalves(shown, plain);
    qInfo("%d pixels changed above, %d below", upper, lower);
    QCOMPARE(upper > 30, above);
    QCOMPARE(lower > 30, below);
    QVERIFY(upper < 5 || lower < 5);
    Options uncoloured = chosen;
    uncoloured.remove("sub_font_color");
    uncoloured.remove("sub_border_color");
    const VideoFrame disc = dvdFrameAt(uncoloured, 1.0);
    int tinted = 0;
    for (const int plane : {1, 2}) {
        const auto [upperTint, lowerTint] = changedHalves(shown, disc, plane);
        tinted += upperTint + lowerTint;
    }
    QCOMPARE(tinted > 10, coloured);
}

void TestFrameServer::subtitledDvdPictureAt(const QMap<QString, QString> &options, double seconds, VideoFrame &frame)
{
    const QString image = m_folder.filePath("subtitled.iso");
    if (!QFileInfo::exists(image))
        Test::makeDvdImage(image, Test::makeDvdFolder(m_folder.filePath("subtitled")));
    Timeline timeline;
    timeline.format = smallFormat();
    timeline.segments = {segmentOf("DVDISO://" + image)};
    timeline.segments[0].seek = Segment::Seek::Timestamp;
    timeline.segments[0].discOptions = options;
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    QVERIFY(server->seek(seconds));
    QVERIFY(server->readVideo(frame));
}

// The title's subtitles: the first two number each second at the bottom, the third says "Third" at the top from
// 0.5 s to 1.5 s and from 4.5 s to 5.5 s. The one that the reader options choose stands in the picture at its times.
void TestFrameServer::aDvdSubtitleChosenByTheReaderOptionsIsDrawn_data()
{
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("shown");
    QTest::newRow("third, while its line stands") << "2" << 1.0 << true << true;
    QTest::newRow("third, just before its line") << "2" << 0.3 << true << false;
    QTest::newRow("third, between its lines") << "2" << 3.0 << true << false;
    QTest::newRow("third, its second line after a seek") << "2" << 5.0 << true << true;
    QTest::newRow("third, nothing at the bottom") << "2" << 1.0 << false << false;
    QTest::newRow("first, at the bottom") << "0" << 3.4 << false << true;
    QTest::newRow("none chosen") << "-1" << 1.0 << true << false;
}

void TestFrameServer::aDvdSubtitleChosenByTheReaderOptionsIsDrawn()
{
    QFETCH(QString, subtitle);
    QFETCH(double, seconds);
    QFETCH(bool, top);
    QFETCH(bool, shown);
    const auto pictureAt = [&](const QMap<QString, QString> &options, VideoFrame &frame) {
        subtitledDvdPictureAt(options, seconds, frame);
    };
    VideoFrame plain;
    VideoFrame subtitled;
    pictureAt({{"pgc", "1"}}, plain);
    pictureAt({{"pgc", "1"}, {"subtitle", subtitle}}, subtitled);
    QCOMPARE(subtitled.index, plain.index);
    // How much the picture changed in its upper or lower third.
    int changed = 0;
    const int firstRow = top ? 0 : subtitled.height * 2 / 3;
    for (int y = firstRow; y < firstRow + subtitled.height / 3; ++y) {
        for (int x = 0; x < subtitled.width; ++x) {
            const int at = y * subtitled.strides[0] + x;
            changed = std::max(changed, std::abs(int(subtitled.planes[0][at]) - int(plain.planes[0][at])));
        }
    }
    QVERIFY2(shown ? changed > 60 : changed < 8, qPrintable(QString::number(changed)));
}

// The third subtitle's white letters in their black border at 1 s, as the output draws them with the colours and
// the transparency that the reader options give: compared with the disc's own colours, the letters' colour samples
// and the brightness of the letters and their border.
void TestFrameServer::aDvdSubtitleTakesTheColoursAndTransparencyOfItsOptions_data()
{
    QTest::addColumn<Options>("style");
    QTest::addColumn<bool>("recoloured");
    QTest::addColumn<bool>("invisible");
    QTest::newRow("disc colours") << Options{{"sub_font_color", "-1"}, {"sub_border_color", "-1"}} << false << false;
    // 0xBBGGRR
    QTest::newRow("red letters") << Options{{"sub_font_color", "255"}} << true << false;
    QTest::newRow("red letters, border as on the disc")
        << Options{{"sub_font_color", "255"}, {"sub_border_color", "-1"}} << true << false;
    QTest::newRow("wholly transparent") << Options{{"subTrans", "100"}} << false << true;
    QTest::newRow("wholly transparent, named by a script") << Options{{"subtrans", "100"}} << false << true;
}

void TestFrameServer::aDvdSubtitleTakesTheColoursAndTransparencyOfItsOptions()
{
    QFETCH(Options, style);
    QFETCH(bool, recoloured);
    QFETCH(bool, invisible);
    const auto pictureAt = [&](const QMap<QString, QString> &options, VideoFrame &frame) {
        subtitledDvdPictureAt(options, 1.0, frame);
    };
    const QMap<QString, QString> title{{"pgc", "1"}};
    QMap<QString, QString> chosen = title;
    chosen.insert("subtitle", "2");
    QMap<QString, QString> styled = chosen;
    styled.insert(style);
    VideoFrame plain;
    VideoFrame own;
    VideoFrame shown;
    pictureAt(title, plain);
    pictureAt(chosen, own);
    pictureAt(styled, shown);
    // The largest change in the top third of a plane from one picture to another.
    const auto changed = [](const VideoFrame &one, const VideoFrame &other, int plane) {
        const int scale = plane == 0 ? 1 : 2;
        int most = 0;
        for (int y = 0; y < one.height / 3 / scale; ++y) {
            for (int x = 0; x < one.width / scale; ++x) {
                const int at = y * one.strides[plane] + x;
                most = std::max(most, std::abs(int(one.planes[plane][at]) - int(other.planes[plane][at])));
            }
        }
        return most;
    };
    QVERIFY2(changed(own, plain, 0) > 60, "the disc's own subtitle stands in the picture");
    // The letters are thin and their colour samples cover two by two pixels: red moves them less than it could.
    if (!invisible) {
        const int reddened = changed(shown, own, 2);
        QVERIFY2(recoloured ? reddened > 30 : reddened < 8, qPrintable(QString::number(reddened)));
    }
    const int left = changed(shown, plain, 0);
    QVERIFY2(invisible ? left < 8 : left > 40, qPrintable(QString::number(left)));
}

// A picture of 2 s under a tone of 1.5 s: the tone stops, or starts again when it loops; the whole output's added
// sound plays under parts without sound of their own.
void TestFrameServer::addedSoundPlaysInPlaceOfTheParts()
{
    for (const bool loop : {false, true}) {
        Timeline timeline;
        timeline.format = smallFormat();
        timeline.segments = {segmentOf(m_media["yellow.png"], Segment::Kind::Picture, 2.0)};
        timeline.segments[0].addedAudio = AddedAudio{m_media["tone.wav"], loop};
        ServerError error;
        const auto server = FrameServer::open(timeline, {}, &error);
        QVERIFY2(server, qPrintable(error.text()));
        QVERIFY(server->hasAudio());
        const Played played = playAll(*server);
        QCOMPARE(played.left.size(), 96000);
        QVERIFY(loudnessAt(played.left, 1.0) > 1000);
        QVERIFY2((loudnessAt(played.left, 1.8) > 1000) == loop, qPrintable(QString::number(loop)));
    }
    Timeline timeline;
    timeline.format = smallFormat();
    timeline.segments = {segmentOf(m_media["blue.mp4"]), segmentOf(m_media["red.mp4"])};
    timeline.transitions = {Transition{}};
    timeline.addedAudio = AddedAudio{m_media["tone.wav"], true};
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    const Played played = playAll(*server);
    for (const double seconds : {0.5, 1.0, 2.5, 3.5})
        QVERIFY2(loudnessAt(played.left, seconds) > 1000, qPrintable(QString::number(seconds)));
}

// Two tones of 1.5 s with a transition of a second that does not overlap: the first fades out over its last half
// second, the next in over its first.
void TestFrameServer::soundOnlyJoinsFadeOneAfterTheOther()
{
    Timeline timeline;
    timeline.format = smallFormat();
    timeline.format.audioOnly = true;
    timeline.segments = {segmentOf(m_media["tone.wav"], Segment::Kind::Audio),
                         segmentOf(m_media["tone.wav"], Segment::Kind::Audio)};
    Transition transition = dissolve(1.0);
    transition.overlaps = false;
    timeline.transitions = {transition};
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    QCOMPARE(server->duration(), 3.0);
    const Played played = playAll(*server);
    const double full = loudnessAt(played.left, 0.5);
    QVERIFY(full > 1000);
    QVERIFY(loudnessAt(played.left, 1.2) < 0.7 * full);
    QVERIFY(loudnessAt(played.left, 1.2) > 0.3 * full);
    QVERIFY(loudnessAt(played.left, 1.48) < 0.1 * full);
    QVERIFY(loudnessAt(played.left, 1.5) < 0.1 * full);
    QVERIFY(loudnessAt(played.left, 2.5) > 0.9 * full);
}

// ---- Steps over the segment's clock and over the sound as a whole

// The source's line stands from its 0.5 s to its 2 s: a segment that starts at its second 1 shows it at once.
void TestFrameServer::subtitlesKeepTheirPlaceInALaterStart()
{
    Timeline timeline;
    timeline.format = smallFormat();
    timeline.segments = {segmentOf(m_media["blue.mp4"], Segment::Kind::Video, 0.8)};
    timeline.segments[0].start = 1.0;
    BurntSubtitle subtitle;
    subtitle.file = Test::makeSubtitle(m_folder.filePath("later.srt"), "Hello there");
    subtitle.style = SubtitleStyle{};
    timeline.segments[0].picture = {subtitle};
    const VideoFrame frame = firstPicture(timeline);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY2(textPixelsBelow(frame) > 10, qPrintable(QString::number(textPixelsBelow(frame))));
}

void TestFrameServer::normalizingKeepsQuietAndLoudApart_data()
{
    QTest::addColumn<bool>("wholeOutput");
    QTest::newRow("of the segment") << false;
    QTest::newRow("of the whole output") << true;
}

// A tone at a tenth of its strength for a second, then at four tenths: brought to 90 %, the loud second peaks at
// the level and the quiet one stays four times weaker.
void TestFrameServer::normalizingKeepsQuietAndLoudApart()
{
    QFETCH(bool, wholeOutput);
    Test::ClipRecipe steps;
    steps.size = {};
    steps.audio = {{440}};
    steps.channels = 1;
    steps.sampleRate = 48000;
    steps.extraArgs = {"-af", "volume=volume='if(lt(t,1),0.1,0.4)':eval=frame"};
    const QString file = Test::makeClip(m_folder.filePath("steps.wav"), steps);
    Timeline timeline;
    timeline.format = smallFormat();
    timeline.format.audioOnly = true;
    timeline.segments = {segmentOf(file, Segment::Kind::Audio)};
    (wholeOutput ? timeline.sound : timeline.segments[0].sound) = {Normalize{90}};
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    const Played played = playAll(*server);
    QCOMPARE(played.left.size(), 96000);
    const auto loudest = std::max_element(played.left.begin(), played.left.end(),
                                          [](qint16 a, qint16 b) { return std::abs(a) < std::abs(b); });
    const double peak = std::abs(*loudest) / 32768.0;
    QVERIFY2(std::abs(peak - 0.9) < 0.02, qPrintable(QString::number(peak)));
    const double ratio = loudnessAt(played.left, 1.5) / loudnessAt(played.left, 0.5);
    QVERIFY2(std::abs(ratio - 4.0) < 0.3, qPrintable(QString::number(ratio)));
}

// Red with its tone, then blue, a second of dissolve between, all twice as fast: both streams and the overlap
// take half the time, and the whole output's added sound keeps the same pace.
void TestFrameServer::aSpeedOfTheWholeOutputSpeedsEverything()
{
    Timeline timeline;
    timeline.format = smallFormat();
    timeline.segments = {segmentOf(m_media["red.mp4"]), segmentOf(m_media["blue.mp4"])};
    timeline.transitions = {dissolve(1.0)};
    timeline.sound = {Speed{200}};
    ServerError error;
    const auto server = FrameServer::open(timeline, {}, &error);
    QVERIFY2(server, qPrintable(error.text()));
    QCOMPARE(server->duration(), 1.5);
    const Played played = playAll(*server);
    QCOMPARE(played.centres.size(), 38);
    QCOMPARE(played.left.size(), 72000);
    QVERIFY(near(played.centres[10], Qt::red));
    QVERIFY(near(played.centres[30], Qt::blue));
    QVERIFY(loudnessAt(played.left, 0.4) > 1000);
    QVERIFY(loudnessAt(played.left, 1.2) < 100);

    // The tone of 1.5 s, not looped, over the same show: heard for its first 0.75 s only.
    timeline.addedAudio = AddedAudio{m_media["tone.wav"], false};
    const auto added = FrameServer::open(timeline, {}, &error);
    QVERIFY2(added, qPrintable(error.text()));
    const Played withTone = playAll(*added);
    QCOMPARE(withTone.left.size(), 72000);
    QVERIFY(loudnessAt(withTone.left, 0.6) > 1000);
    QVERIFY(loudnessAt(withTone.left, 0.9) < 100);
}

OXM_TEST_MAIN(TestFrameServer)
#include "tst_frameserver.moc"
