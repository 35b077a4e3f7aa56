/*
 * Runs the descriptions that Filters builds through real filter graphs and judges the pictures and
 * samples that come out, hardly ever the text itself. Picture tests put one generated frame
 * through a chain with applied() and look at chosen points or at mean brightness. Sound tests let
 * a generated source play to its end through played() and measure loudness, peak or length.
 * Functions ending in _data supply the rows of input and expected result for the test of the same
 * name. The tests keep no state between them, so they can run alone or in any order.
 */
#include "avframes.h"
#include "support/mediamaker.h"
#include "support/pageshots.h"
#include "support/sandbox.h"

#include "effects/specialeffects.h"
#include "media/effectfilters.h"

#include <QTest>

#include <cmath>

using namespace Media;

// Makes these types known to the meta-type system, so that QTest::addColumn and QFETCH can carry
// them; the macro has to stand at global scope.
Q_DECLARE_METATYPE(Media::PictureStep)
Q_DECLARE_METATYPE(Media::SoundStep)
Q_DECLARE_METATYPE(Media::Zoom)

namespace {

// Red, blue / green, white quarters.
QByteArray quarters(QSize size)
{
    // Halving is in whole pixels, so the size should be even: 320x240 gives four parts of 160x120.
    const QString quarter = QStringLiteral("s=%1x%2").arg(size.width() / 2).arg(size.height() / 2);
    // One arg() call fills all four %1 markers. The third part is "lime" because the filters'
    // "green" is a darker colour than Qt::green, which the probes expect.
    return QStringLiteral("color=red:%1[a];color=blue:%1[b];color=lime:%1[c];color=white:%1[d];"
                          "[a][b]hstack[top];[c][d]hstack[bottom];[top][bottom]vstack,format=yuv420p")
        .arg(quarter)
        .toLatin1();
}

// The size is that of the picture going in. A step type without a branch here gives an empty
// string, which changesThePicture() then runs as a filter that changes nothing, so a new type
// needs its own branch to be tested.
QString chainOf(const PictureStep &step, QSize size, double displayRatio = 0.0)
{
    // The lambda is compiled once for each type the variant can hold, and std::visit wants one
    // return type from them all; the explicit QString also gives the final {} its meaning.
    return std::visit(
        [&](const auto &value) -> QString {
            using T = std::decay_t<decltype(value)>;
            // With a plain "if", the calls meant for other types would have to compile for this
            // one too.
            if constexpr (std::is_same_v<T, Crop>)
                return Filters::crop(value, size.width(), size.height(), displayRatio);
            else if constexpr (std::is_same_v<T, Turn>)
                return Filters::turn(value, size.width(), size.height());
            else if constexpr (std::is_same_v<T, Mirror>)
                return Filters::mirror(value);
            else if constexpr (std::is_same_v<T, Colour>)
                return Filters::colour(value);
            else if constexpr (std::is_same_v<T, Special>)
                return Filters::special(value);
            else
                return {};
        },
        step);
}

// Gives the first picture that the chain puts out. A chain that fails ends the whole run, with its
// text and the reason, since a helper that returns a value cannot use the QVERIFY macros.
QImage applied(const QString &chain, const AVFrame *frame)
{
    QString error;
    const auto out = Test::filtered(chain.toLatin1(), {frame}, &error);
    if (out.empty())
        qFatal("%s: %s", qPrintable(chain), qPrintable(error));
    return Test::imageOf(out.front().get());
}

// Mean grey value, from 0 to 255, of every fourth pixel in both directions.
double meanLuma(const QImage &image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            sum += qGray(image.pixel(x, y));
    // Rounds up as the loops do: a height of 10 is read at rows 0, 4 and 8, and (10 + 3) / 4 is 3.
    // For 320x240 the divisor is 60 * 80 = 4800.
    return sum / ((image.height() + 3) / 4 * ((image.width() + 3) / 4));
}

// Mean distance in grey levels, over every second pixel both ways. The second picture must be at
// least as large as the first, whose size sets the loops; the divisor equals the number of points
// read when the sizes are even.
double difference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); y += 2)
        for (int x = 0; x < a.width(); x += 2)
            sum += qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (a.height() / 2 * (a.width() / 2));
}

// Samples of several channels lie interleaved. The rate and channel count stay 0 until a first
// block has come.
struct Sound
{
    std::vector<float> samples;
    int rate = 0;
    int channels = 0;
};

// Joins source and chain with a comma, so the chain must not be empty. The closing aformat asks
// for packed floats, which puts all channels one after another in data[0]; a planar format would
// keep only the first channel there.
Sound played(const QString &chain, const QString &source)
{
    QString error;
    auto graph =
        Av::FilterGraph::make((source + u',' + chain + ",aformat=sample_fmts=flt").toLatin1(), {}, true, &error);
    if (!graph)
        qFatal("%s: %s", qPrintable(chain), qPrintable(error));
    Sound sound;
    // Pulls until the graph gives no more blocks, because tests of length need the sound's whole
    // tail.
    while (const auto block = graph->pull()) {
        sound.rate = block->sample_rate;
        sound.channels = block->ch_layout.nb_channels;
        const auto *data = reinterpret_cast<const float *>(block->data[0]);
        sound.samples.insert(sound.samples.end(), data, data + block->nb_samples * sound.channels);
    }
    return sound;
}

// Root mean square of mono samples between two times.
double rms(const Sound &sound, double from, double to)
{
    // Times become indexes without regard to channels, hence the need for mono: second 2.0 at
    // 44100 is sample 88200. The end is held to the samples there are.
    const auto first = size_t(from * sound.rate);
    const auto last = std::min(sound.samples.size(), size_t(to * sound.rate));
    double sum = 0;
    for (size_t at = first; at < last; ++at)
        sum += double(sound.samples[at]) * sound.samples[at];
    // A window that starts at or past the end counts as silence. The comparison comes first
    // because the unsigned subtraction would wrap.
    return last > first ? std::sqrt(sum / double(last - first)) : 0.0;
}

// Largest absolute sample from the given second to the end, in mono; 0 when the sound is shorter
// than that.
double peak(const Sound &sound, double from)
{
    float top = 0;
    for (size_t at = size_t(from * sound.rate); at < sound.samples.size(); ++at)
        top = std::max(top, std::abs(sound.samples[at]));
    return top;
}

// A sine whose root mean square is its amplitude divided by the square root of 2: about 0.354 for
// the default 0.5, which is what the limits in changesTheSound() build on.
QString tone(int hz, double seconds, double amplitude = 0.5)
{
    return QStringLiteral("aevalsrc=%1*sin(2*PI*%2*t):s=44100:d=%3").arg(amplitude).arg(hz).arg(seconds);
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order of
// declaration; one ending in _data is not a test but is called before its namesake.
class TestEffectFilters : public QObject
{
    Q_OBJECT

private slots:
    void changesThePicture_data();
    void changesThePicture();
    void brightnessMovesLuma();
    void specialEffectsChangeTheFrame();
    void laysWatermarkOver();
    void burnsSubtitles_data();
    void burnsSubtitles();
    void fitsByZoom_data();
    void fitsByZoom();
    void changesTheSound_data();
    void changesTheSound();
};

// Values must follow the order and exact types of the columns, so a ratio is written 0.0 and not
// 0. The steps work on the 320x240 picture of quarters().
void TestEffectFilters::changesThePicture_data()
{
    QTest::addColumn<PictureStep>("step");
    QTest::addColumn<double>("displayRatio");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("probe");
    QTest::addColumn<QColor>("colour");
    const double wide = 16.0 / 9.0;
    // The rectangle is the lower right quarter, and the probe is the middle of what remains.
    QTest::newRow("crop keeps a quarter") << PictureStep(Crop{QRect(160, 120, 160, 120)}) << 0.0 << QSize(160, 120)
                                          << QPoint(80, 60) << QColor(Qt::white);
    // At 16:9 the 240 rows are shown about 426.7 pixels wide, so 213 display pixels are 213 * 320
    // / 426.7, or about 160 stored ones. Taken as stored pixels, the result would be 213 wide.
    QTest::newRow("crop counts display pixels")
        << PictureStep(Crop{QRect(0, 0, 213, 240)}) << wide << QSize(160, 240) << QPoint(150, 10) << QColor(Qt::red);
    QTest::newRow("crop of all is none") << PictureStep(Crop{QRect(0, 0, 320, 240)}) << 0.0 << QSize(320, 240)
                                         << QPoint(300, 10) << QColor(Qt::blue);
    // Clockwise: the lower left quarter, green, comes to the upper left.
    QTest::newRow("quarter turn exchanges sizes, left on top")
        << PictureStep(Turn{90}) << 0.0 << QSize(240, 320) << QPoint(20, 20) << QColor(Qt::green);
    QTest::newRow("quarter turn back") << PictureStep(Turn{-90}) << 0.0 << QSize(240, 320) << QPoint(20, 20)
                                       << QColor(Qt::blue);
    QTest::newRow("half turn") << PictureStep(Turn{180}) << 0.0 << QSize(320, 240) << QPoint(20, 20)
                               << QColor(Qt::white);
    // The frame keeps its size, and its corner lies outside the turned picture.
    QTest::newRow("other angle fits on black")
        << PictureStep(Turn{45}) << 0.0 << QSize(320, 240) << QPoint(2, 2) << QColor(Qt::black);
    QTest::newRow("mirror left right") << PictureStep(Mirror{true, false}) << 0.0 << QSize(320, 240) << QPoint(20, 20)
                                       << QColor(Qt::blue);
    QTest::newRow("mirror top bottom") << PictureStep(Mirror{false, true}) << 0.0 << QSize(320, 240) << QPoint(20, 20)
                                       << QColor(Qt::green);
    QTest::newRow("both mirrors") << PictureStep(Mirror{true, true}) << 0.0 << QSize(320, 240) << QPoint(20, 20)
                                  << QColor(Qt::white);
    // Red without colour is its luma alone: 0.299 * 255 is about 76 in each channel.
    QTest::newRow("no saturation is grey")
        << PictureStep(Colour{0, 0, -50}) << 0.0 << QSize(320, 240) << QPoint(20, 20) << QColor(76, 76, 76);
}

void TestEffectFilters::changesThePicture()
{
    QFETCH(PictureStep, step);
    QFETCH(double, displayRatio);
    QFETCH(QSize, size);
    QFETCH(QPoint, probe);
    QFETCH(QColor, colour);
    const auto frame = Test::frameOf(quarters({320, 240}));
    const QString chain = chainOf(step, {320, 240}, displayRatio);
    // An empty chain means that nothing is to be done, but a graph needs a filter, so "null"
    // passes the frame through.
    const QImage image = applied(chain.isEmpty() ? QStringLiteral("null") : chain, frame.get());
    PageShots::keep(image, QTest::currentDataTag());
    // Comes before the probe, as a point outside the picture has no colour to compare.
    QCOMPARE(image.size(), size);
    QVERIFY2(Test::near(image.pixelColor(probe), colour, 70), qPrintable(image.pixelColor(probe).name()));
}

void TestEffectFilters::brightnessMovesLuma()
{
    const auto frame = Test::frameOf(quarters({320, 240}));
    const double plain = meanLuma(Test::imageOf(frame.get()));
    // The four quarters average about 127 in qGray's weights (87, 39, 127 and 255), which leaves
    // room to move either way.
    QVERIFY(meanLuma(applied(Filters::colour({30, 0, 0}), frame.get())) > plain + 20);
    QVERIFY(meanLuma(applied(Filters::colour({-30, 0, 0}), frame.get())) < plain - 20);
    // Settings that change nothing must cost no filter.
    QVERIFY(Filters::colour({}).isEmpty());
}

void TestEffectFilters::specialEffectsChangeTheFrame()
{
    const auto frame = Test::frameOf("testsrc=s=320x240:d=1,format=yuv420p");
    const QImage plain = Test::imageOf(frame.get());
    // Goes through the table itself, so an effect added there is tested without a change here.
    for (const SpecialEffect::Info &effect : SpecialEffect::All) {
        const QString chain = Filters::special({effect.id});
        QVERIFY(!chain.isEmpty());
        const QImage image = applied(chain, frame.get());
        PageShots::keep(image, effect.name);
        QVERIFY2(difference(plain, image) > 1.0, effect.name);
    }
    // An unknown id gives a null string, which is stricter than an empty one.
    QVERIFY(Filters::special({99}).isNull());
}

void TestEffectFilters::laysWatermarkOver()
{
    const QString folder = Test::makeFolder();
    // An opaque mark must hide the red below it and a wholly transparent one must leave it, so the
    // mark's alpha is shown to count.
    for (const auto &[alpha, wanted] : {std::pair{255, QColor(Qt::green)}, {0, QColor(Qt::red)}}) {
        const QString mark = Test::makePicture(folder + "/mark.png", {32, 24}, QColor(0, 255, 0, alpha));
        QString error;
        // The picture's path goes into the description unescaped, so the folder's name must hold
        // no character of the filter syntax. The label [mark] has to match the name given to
        // Filters::watermark().
        const QByteArray description = "movie=" + mark.toLatin1() + "[mark];color=red:s=320x240,format=yuv420p,"
                                       + Filters::watermark("mark", 320, 240).toLatin1() + ",format=yuv420p";
        auto graph = Av::FilterGraph::make(description, {}, false, &error);
        QVERIFY2(graph, qPrintable(error));
        const auto picture = graph->pull();
        QVERIFY(picture);
        const QImage image = Test::imageOf(picture.get());
        QCOMPARE(image.size(), QSize(320, 240));
        // The point lies 20 pixels from the right and lower edges, where the mark is expected.
        QVERIFY2(Test::near(image.pixelColor(300, 220), wanted), qPrintable(image.pixelColor(300, 220).name()));
    }
}

void TestEffectFilters::burnsSubtitles_data()
{
    QTest::addColumn<std::optional<SubtitleStyle>>("style");
    QTest::addColumn<QRect>("where");
    // No style is set here, and the text must stay in the lowest 80 of 240 rows.
    QTest::newRow("the file's own style") << std::optional<SubtitleStyle>() << QRect(0, 160, 320, 80);
    SubtitleStyle high;
    high.fontColour = 0xFFFF00;
    high.size = 30;
    // 0.4 of 240 rows is row 96, inside the expected band of rows 30 to 109.
    high.verticalPosition = 0.4;
    QTest::newRow("a style of our own, high up") << std::optional(high) << QRect(0, 30, 320, 80);
}

// Text pixels stand where the style puts them; the path holds every character that the filter syntax escapes.
void TestEffectFilters::burnsSubtitles()
{
    QFETCH(std::optional<SubtitleStyle>, style);
    QFETCH(QRect, where);
    const QString file = Test::makeSubtitle(Test::makeFolder() + "/it's, [a]; b:c\\d.srt", "Hello Hello");
    BurntSubtitle step{file, -1, style};
    // At 25 pictures a second, time stamp 25 is second 1, when the subtitle's line must be
    // standing. The dark blue has a grey value of about 20, far below the 150 that counts as text.
    const auto frame = Test::frameOf("color=c=0x000080:s=320x240:r=25,setpts=25,format=yuv420p");
    const QImage image = applied(Filters::subtitle(step, {}, 320, 240), frame.get());
    PageShots::keep(image, QTest::currentDataTag());
    int lit = 0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 150)
                ++(where.contains(x, y) ? lit : outside);
        }
    }
    // Enough bright pixels show that text was drawn at all; without this, an empty picture would
    // pass the next check.
    QVERIFY2(lit > 50, qPrintable(QString::number(lit)));
    QCOMPARE(outside, 0);
}

using Probes = QList<std::pair<QPoint, QColor>>;

void TestEffectFilters::fitsByZoom_data()
{
    QTest::addColumn<Zoom>("zoom");
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("out");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<Probes>("probes");
    // The source is blue with a red band in its left tenth and its top sixteenth, so that a crop shows.
    const QColor black(Qt::black), red(Qt::red), blue(Qt::blue);
    // 640x480 grows 1.5 times to 960x720, leaving (1280 - 960) / 2 = 160 on each side. The red
    // band then runs from 160 to 256.
    QTest::newRow("letterbox 4:3 into 16:9: bars of 160")
        << Zoom::Letterbox << QSize(640, 480) << QSize(1280, 720) << 16.0 / 9
        << Probes{{{150, 360}, black}, {{1130, 360}, black}, {{170, 360}, red}, {{640, 360}, blue}, {{640, 2}, red}};
    // The picture is 1120 wide, 1.75 times its size, and so 840 high: 60 rows go at the top, more
    // than the red band's 52, so blue shows there.
    QTest::newRow("half crop 4:3 into 16:9: bars of 80, top and bottom cropped")
        << Zoom::HalfCrop << QSize(640, 480) << QSize(1280, 720) << 16.0 / 9
        << Probes{{{70, 360}, black}, {{1210, 360}, black}, {{90, 360}, red}, {{640, 2}, blue}, {{640, 360}, blue}};
    // Scaled to 480 rows the picture is about 853 wide and loses some 107 columns a side, more
    // than the left band's 85; the top band stays.
    QTest::newRow("crop fill 16:9 into 4:3: sides cropped")
        << Zoom::CropFill << QSize(1920, 1080) << QSize(640, 480) << 0.0
        << Probes{{{2, 240}, blue}, {{638, 240}, blue}, {{320, 2}, red}, {{320, 478}, blue}};
    QTest::newRow("fill frame stretches") << Zoom::FillFrame << QSize(640, 480) << QSize(1280, 720) << 0.0
                                          << Probes{{{2, 360}, red}, {{1278, 360}, blue}, {{640, 2}, red}};
}

void TestEffectFilters::fitsByZoom()
{
    QFETCH(Zoom, zoom);
    QFETCH(QSize, source);
    QFETCH(QSize, out);
    QFETCH(double, aspect);
    QFETCH(Probes, probes);
    const QByteArray bands = QStringLiteral("color=blue:s=%1x%2,drawbox=w=%3:h=ih:c=red:t=fill,"
                                            "drawbox=w=iw:h=%4:c=red:t=fill,format=yuv420p")
                                 .arg(source.width())
                                 .arg(source.height())
                                 .arg(source.width() / 10)
                                 .arg(source.height() / 16)
                                 .toLatin1();
    const auto frame = Test::frameOf(bands);
    const QString chain = Filters::fit(zoom, source.width(), source.height(), 0.0, out.width(), out.height(), aspect);
    const QImage image = applied(chain, frame.get());
    PageShots::keep(image, QTest::currentDataTag());
    QCOMPARE(image.size(), out);
    for (const auto &[point, colour] : probes) {
        const QColor found = image.pixelColor(point);
        QVERIFY2(Test::near(found, colour),
                 qPrintable(QStringLiteral("%1 at %2,%3").arg(found.name()).arg(point.x()).arg(point.y())));
    }
}

// The last column names the branch of changesTheSound() that judges the row; a word without a
// branch of its own is judged as "changed".
void TestEffectFilters::changesTheSound_data()
{
    QTest::addColumn<SoundStep>("step");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("check");
    // The commas inside the expression are escaped, or they would end the filter. A tenth of a
    // second of tone is followed by silence.
    const QString beep = QStringLiteral("aevalsrc=if(lt(t\\,0.1)\\,0.5*sin(2*PI*440*t)\\,0):s=44100:d=1");
    QTest::newRow("echo: sound after the delay") << SoundStep(Echo{100, 100, 300, 500}) << beep << "echo";
    QTest::newRow("echo without repeats still plays") << SoundStep(Echo{100, 100, 300, 0}) << beep << "plays";
    QTest::newRow("faster: half the length") << SoundStep(Speed{200}) << tone(440, 2) << "half";
    QTest::newRow("slower: four times the length") << SoundStep(Speed{25}) << tone(440, 1) << "fourfold";
    QTest::newRow("low pass: a high tone falls")
        << SoundStep(Bandpass{Bandpass::LowPass, 500, 100}) << tone(5000, 1) << "falls";
    QTest::newRow("band pass: a tone outside falls")
        << SoundStep(Bandpass{Bandpass::BandPass, 1000, 50}) << tone(6000, 1) << "falls";
    QTest::newRow("band pass: a tone inside stays")
        << SoundStep(Bandpass{Bandpass::BandPass, 1000, 50}) << tone(1000, 1) << "stays";
    QTest::newRow("band stop: a tone inside falls")
        << SoundStep(Bandpass{Bandpass::BandStop, 1000, 50}) << tone(1000, 1) << "falls";
    // The second value is the peak already measured and must equal the tone's amplitude: 0.2 has
    // to be raised 4.5 times to reach 0.9.
    QTest::newRow("normalize: the measured peak at the level")
        << SoundStep(Normalize{90, 0.2}) << tone(440, 3, 0.2) << "peak";
    QTest::newRow("fades: ramps at both ends") << SoundStep(FadeAudio{0.5, 0.5}) << tone(440, 2) << "ramps";
    QTest::newRow("chorus changes the sound") << SoundStep(Chorus{}) << tone(440, 1) << "changed";
    QTest::newRow("flanger changes the sound") << SoundStep(Flanger{}) << tone(440, 1) << "changed";
}

void TestEffectFilters::changesTheSound()
{
    QFETCH(SoundStep, step);
    QFETCH(QString, source);
    QFETCH(QString, check);
    // Both sounds are brought to one channel, so that rms() and peak() can count samples as time.
    const QString mono = QStringLiteral("aformat=channel_layouts=mono");
    const Sound plain = played(mono, source);
    const QString chain = Filters::sound(step, double(plain.samples.size()) / plain.rate);
    QVERIFY(!chain.isEmpty());
    const Sound sound = played(chain + u',' + mono, source);
    const double length = double(sound.samples.size()) / sound.rate;
    const double before = double(plain.samples.size()) / plain.rate;
    if (check == "echo") {
        // The source is silent in this window, so what is heard there is the beep come back after
        // 300 ms.
        QCOMPARE(rms(plain, 0.3, 0.4), 0.0);
        QVERIFY(rms(sound, 0.3, 0.4) > 0.05);
    } else if (check == "plays") {
        QVERIFY(sound.samples.size() >= plain.samples.size());
    } else if (check == "half" || check == "fourfold") {
        const double factor = check == "half" ? 0.5 : 4.0;
        // Allows 3 % either way: 2 s at double speed may last from 0.97 to 1.03 s.
        QVERIFY2(qAbs(length - before * factor) < 0.03 * before * factor, qPrintable(QString::number(length)));
    } else if (check == "falls" || check == "stays") {
        // Leaves out both ends, where a filter is still settling or running out.
        const double ratio = rms(sound, 0.2, 0.9) / rms(plain, 0.2, 0.9);
        QVERIFY2(check == "falls" ? ratio < 0.2 : ratio > 0.7, qPrintable(QString::number(ratio)));
    } else if (check == "peak") {
        QVERIFY2(qAbs(peak(sound, 1.0) - 0.9) < 0.05, qPrintable(QString::number(peak(sound, 1.0))));
    } else if (check == "ramps") {
        // A linear ramp of 0.5 s reaches a tenth of full level after 0.05 s, so the mean in this
        // window stays below a tenth.
        QVERIFY(rms(sound, 0.0, 0.05) < 0.1 * rms(sound, 0.9, 1.1));
        QVERIFY(rms(sound, 1.95, 2.0) < 0.1 * rms(sound, 0.9, 1.1));
        QVERIFY(rms(sound, 0.9, 1.1) > 0.3);
    } else {
        double changed = 0;
        // The lengths may differ, so only the part that both have is compared.
        for (size_t at = 0; at < std::min(sound.samples.size(), plain.samples.size()); ++at)
            changed += qAbs(sound.samples[at] - plain.samples[at]);
        QVERIFY(changed / plain.samples.size() > 0.01);
    }
}

// The moc output is included after this because the class with Q_OBJECT is declared in a source
// file, not in a header.
OXM_TEST_MAIN(TestEffectFilters)
#include "tst_effectfilters.moc"
