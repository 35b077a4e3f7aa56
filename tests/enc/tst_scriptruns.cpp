#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "scripts/scriptgenerator.h"
#include "scripts/scriptsyntax.h"

#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/pageshots.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

#include <QColor>
#include <QDir>
#include <QImage>

#include <cmath>
#include <memory>

namespace {

using Values = QMap<QString, QVariant>;

// The display names of the task list's transitions as the generator's parser turns them into patterns.
class Patterns : public OxmTransParser
{
public:
    QString getPatFileNameFromDisplayName(const QString &displayName) override
    {
        return displayName == QLatin1String("Push, Left") ? QStringLiteral("Right to Left(Double Slide).pat")
                                                          : QString();
    }
};

MediaInfo videoSource(const QString &path, double seconds)
{
    MediaInfo source;
    source.keys = {{"type", "video"}, {"url", path}, {"seekmode", 1}, {"ss", 0.0},       {"t", seconds},
                   {"ow", 320},       {"oh", 240},   {"zoom", 0},     {"useaudio", true}};
    return source;
}

// A picture of a slide show as the task list records it: shown for seconds, 0 when its profile gives no time.
MediaInfo pictureSource(const QString &path, double seconds)
{
    MediaInfo source;
    source.keys = {{"type", "image"}, {"url", path}, {"seekmode", 1}, {"ss", 0},
                   {"t", seconds},    {"ow", 320},   {"oh", 240},     {"zoom", 0}};
    return source;
}

Test::ClipRecipe colourClip(const QColor &colour, double seconds)
{
    Test::ClipRecipe recipe;
    recipe.seconds = seconds;
    recipe.colour = colour;
    recipe.pixelFormat = QStringLiteral("yuv420p");
    return recipe;
}

bool near(const QColor &colour, const QColor &expected, int tolerance = 50)
{
    return std::abs(colour.red() - expected.red()) < tolerance
           && std::abs(colour.green() - expected.green()) < tolerance
           && std::abs(colour.blue() - expected.blue()) < tolerance;
}

QString named(const QColor &colour)
{
    return colour.isValid() ? colour.name() : QStringLiteral("none");
}

// The first moment after from at which the sound of the file rises above a sixteenth of full scale (a test tone peaks
// at an eighth).
double soundOnset(const QString &path, double from)
{
    constexpr int rate = 48000;
    const QByteArray samples = Test::runTool(QStringLiteral("ffmpeg"),
                                             {"-v", "error", "-ss", QString::number(from), "-i", path, "-map", "0:a:0",
                                              "-ac", "1", "-ar", QString::number(rate), "-f", "s16le", "-"});
    const auto *values = reinterpret_cast<const qint16 *>(samples.constData());
    for (qsizetype at = 0; at < samples.size() / 2; ++at) {
        if (std::abs(values[at]) > 2000)
            return from + double(at) / rate;
    }
    return -1.0;
}

// The time of the first picture after from whose blue is bright, at the given rate.
double firstBluishPicture(const QString &path, double from, int rate)
{
    const QByteArray pixels = Test::runTool(
        QStringLiteral("ffmpeg"), {"-v", "error", "-ss", QString::number(from), "-i", path, "-t", "1", "-vf",
                                   QStringLiteral("fps=%1,scale=1:1,format=rgb24").arg(rate), "-f", "rawvideo", "-"});
    for (qsizetype at = 0; at + 2 < pixels.size(); at += 3) {
        if (uchar(pixels.at(at + 2)) > 200)
            return from + double(at / 3) / rate;
    }
    return -1.0;
}

// The loudness of 20 ms of the file's sound at a second: the root mean square of its values.
double loudnessAt(const QString &path, double seconds)
{
    const QByteArray samples =
        Test::runTool(QStringLiteral("ffmpeg"), {"-v", "error", "-ss", QString::number(seconds), "-i", path, "-t",
                                                 "0.02", "-map", "0:a:0", "-ac", "1", "-f", "s16le", "-"});
    const auto *values = reinterpret_cast<const qint16 *>(samples.constData());
    const qsizetype count = samples.size() / 2;
    double sum = 0.0;
    for (qsizetype at = 0; at < count; ++at)
        sum += double(values[at]) * values[at];
    return count > 0 ? std::sqrt(sum / count) : 0.0;
}

// How many pixels of the picture at a second stand out from the grey of the effect test's source.
int changedPixels(const QString &path, double seconds)
{
    const QImage frame = Test::frameAt(path, seconds);
    int changed = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x)
            changed += !near(frame.pixelColor(x, y), QColor(64, 64, 64), 60);
    }
    return changed;
}

// Effects of a source's effect model, for the rows of the test that converts them.
enum class ModelEffect { Watermark, Subtitle, Echo, FadeIn, Speed, HighPass, Normalize, LoopedAudio };

} // namespace

Q_DECLARE_METATYPE(ModelEffect)

// Tasks that the engine converts through frame-serving scripts, judged by the files it writes.
class TestScriptRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pushesBetweenJoinedClips();
    void showsPicturesForTheirDisplayTime_data();
    void showsPicturesForTheirDisplayTime();
    void keepsSoundInStepOverUnlikeParts();
    void keepsSoundInStepAfterAStart_data();
    void keepsSoundInStepAfterAStart();
    void appliesEachEffect_data();
    void appliesEachEffect();
    void appliesEachEffectOfTheModel_data();
    void appliesEachEffectOfTheModel();
    void stacksStereoscopicViews();

private:
    QString path(const QString &name) const { return m_folder + u'/' + name; }
    // Runs the engine on the script with the profile's options and checks that it succeeded.
    void convert(const QString &script, const QString &out, const QStringList &timing = {});
    // Has the real generator write the script of the sources and converts it to the named file in the folder.
    void convertGenerated(QVector<MediaInfo> sources, QVector<OxEffectModel *> transitions, const QString &name);

    QString m_enc;
    QString m_folder;
};

void TestScriptRuns::initTestCase()
{
    m_enc = QCoreApplication::applicationDirPath() + QStringLiteral("/enc");
    m_folder = Test::makeFolder();
}

void TestScriptRuns::convert(const QString &script, const QString &out, const QStringList &timing)
{
    const QStringList list =
        QStringList{"-@", "-threads", "1"} + timing
        + QStringList{"-i", script, "-vcodec", "h264", "-acodec", "libfaac", "-threads", "2", "-y", out};
    const Test::ToolRun run = Test::runProgram(m_enc, list, 120'000);
    QVERIFY2(run.exitCode == 0, run.errors.constData());
}

void TestScriptRuns::convertGenerated(QVector<MediaInfo> sources, QVector<OxEffectModel *> transitions,
                                      const QString &name)
{
    Patterns patterns;
    OxmAVSScriptGenerator generator(&patterns);
    VideoAudioInfo output;
    const QString script = path(name + ".avs");
    QVERIFY(generator.generateScript(sources, transitions, nullptr, output, OxmAVSScriptGenerator::Convert, script,
                                     path("index")));
    convert(script, path(name + ".mp4"));
}

// "Push, Left" of 1 s between red, green and blue clips of 3 s: 7 s in all, the pictures slide to the left, so that
// inside the push the old one stands on the left and the new one comes in on the right.
void TestScriptRuns::pushesBetweenJoinedClips()
{
    QVector<MediaInfo> sources;
    for (const QColor &colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        const QString clip = Test::makeClip(path(colour.name().mid(1) + ".mp4"), colourClip(colour, 3));
        sources << videoSource(clip, 3);
    }
    std::vector<std::unique_ptr<OxEffectModel>> models;
    QVector<OxEffectModel *> transitions;
    for (int at = 0; at < 3; ++at) {
        models.push_back(std::make_unique<OxEffectModel>(
            EffectCategory::Transition,
            Values{{"trans_pattern", "Push, Left"}, {"trans_enable", 2}, {"trans_length", 1000}}));
        transitions << models.back().get();
    }
    convertGenerated(sources, transitions, "push");
    QVERIFY(!QTest::currentTestFailed());
    const QString out = path("push.mp4");

    const auto facts = Test::mediaFacts(out);
    QCOMPARE(facts.size, QSize(320, 240));
    QVERIFY2(std::abs(facts.seconds - 7.0) < 0.1, qPrintable(QString::number(facts.seconds)));
    struct Probe
    {
        double seconds;
        QPoint pixel;
        QColor colour;
    };
    const auto check = [&](const QList<Probe> &probes) {
        for (const Probe &probe : probes) {
            const QColor colour = Test::pixelAt(out, probe.seconds, probe.pixel);
            QVERIFY2(near(colour, probe.colour), qPrintable(QStringLiteral("%1 s, %2, %3: %4")
                                                                .arg(probe.seconds)
                                                                .arg(probe.pixel.x())
                                                                .arg(probe.pixel.y())
                                                                .arg(named(colour))));
        }
    };
    check({{1.0, {160, 120}, Qt::red}, {3.5, {160, 120}, Qt::green}, {6.5, {160, 120}, Qt::blue}});
    QVERIFY(!QTest::currentTestFailed());
    check({{2.5, {20, 120}, Qt::red},
           {2.5, {300, 120}, Qt::green},
           {4.5, {20, 120}, Qt::green},
           {4.5, {300, 120}, Qt::blue}});
}

void TestScriptRuns::showsPicturesForTheirDisplayTime_data()
{
    QTest::addColumn<double>("firstSeconds"); // the first picture's display time in its record
    QTest::addColumn<double>("shownSeconds"); // how long it is shown
    QTest::newRow("a display time") << 1.5 << 1.5;
    QTest::newRow("no display time: the slide show's default") << 0.0 << 3.0;
}

// A red picture, then a blue one for 1 s, joined by a cut through the real generator.
void TestScriptRuns::showsPicturesForTheirDisplayTime()
{
    QFETCH(double, firstSeconds);
    QFETCH(double, shownSeconds);
    const QString red = Test::makePicture(path("red.png"), {320, 240}, Qt::red);
    const QString blue = Test::makePicture(path("blue.png"), {320, 240}, Qt::blue);
    convertGenerated({pictureSource(red, firstSeconds), pictureSource(blue, 1.0)}, {nullptr, nullptr}, "pictures");
    QVERIFY(!QTest::currentTestFailed());
    const QString out = path("pictures.mp4");
    const auto facts = Test::mediaFacts(out);
    QVERIFY2(std::abs(facts.seconds - (shownSeconds + 1.0)) < 0.1, qPrintable(QString::number(facts.seconds)));
    const QColor before = Test::pixelAt(out, shownSeconds - 0.2, {160, 120});
    QVERIFY2(near(before, Qt::red), qPrintable(named(before)));
    const QColor after = Test::pixelAt(out, shownSeconds + 0.2, {160, 120});
    QVERIFY2(near(after, Qt::blue), qPrintable(named(after)));
}

// Parts of other rates, sound formats and kinds, one of them a picture and one silent, joined by cuts: the beep at
// the start of the last part stands where its picture starts.
void TestScriptRuns::keepsSoundInStepOverUnlikeParts()
{
    struct Part
    {
        QString rate;
        int sampleRate;
        int channels;
        bool sound;
    };
    const Part parts[] = {{"25", 44100, 2, true},         {"30000/1001", 48000, 1, true}, {"24", 22050, 2, false},
                          {"30000/1001", 44100, 1, true}, {"25", 48000, 2, true},         {"15", 32000, 1, true}};
    QString text = QStringLiteral("Output(width=320, height=240, rate=25, channels=2, samplerate=48000, bits=16)\n");
    QStringList names;
    double beepAt = 0.0;
    int index = 0;
    for (const Part &part : parts) {
        Test::ClipRecipe recipe = colourClip(QColor::fromHsv(index * 50, 200, 200), 1.7);
        recipe.rate = part.rate;
        recipe.sampleRate = part.sampleRate;
        recipe.channels = part.channels;
        // Quiet sound, so that only the beep crosses the threshold.
        recipe.extraArgs = {"-af", "volume=0.05"};
        if (!part.sound)
            recipe.audio = {};
        const QString clip = Test::makeClip(path(QStringLiteral("part%1.mkv").arg(index)), recipe);
        text += QStringLiteral("p%1 = Source(%2)\n").arg(index).arg(Script::quoted(clip));
        names << QStringLiteral("p%1").arg(index);
        beepAt += 1.7;
        ++index;
    }
    const QString picture = Test::makePicture(path("still.png"), {640, 480}, Qt::yellow);
    text += QStringLiteral("still = Source(%1, type=\"image\", length=1.3)\n").arg(Script::quoted(picture));
    names << QStringLiteral("still");
    beepAt += 1.3;
    Test::ClipRecipe last = colourClip(Qt::white, 1.0);
    last.audio = {{1000}};
    last.extraArgs = {"-af", "volume=enable='gt(t,0.2)':volume=0"};
    const QString beep = Test::makeClip(path("beep.mkv"), last);
    text += QStringLiteral("beep = Source(%1)\n").arg(Script::quoted(beep));
    names << QStringLiteral("beep");
    text += QStringLiteral("show = Join(%1, %2)\n").arg(names.at(0), names.at(1));
    for (qsizetype at = 2; at < names.size(); ++at)
        text += QStringLiteral("show = Join(show, %1)\n").arg(names.at(at));
    const QString script = Test::writeFile(path("long.avs"), text.toUtf8());
    const QString out = path("long.mp4");
    convert(script, out);
    QVERIFY(!QTest::currentTestFailed());

    // Each part lasts its own whole pictures, so the last one starts near, not at, the sum of the lengths asked.
    const double from = beepAt - 0.5;
    const double white = firstBluishPicture(out, from, 25);
    QVERIFY2(white > beepAt - 0.2 && white < beepAt + 0.2, qPrintable(QString::number(white)));
    const double onset = soundOnset(out, from);
    QVERIFY2(std::abs(onset - white) < 0.04,
             qPrintable(QStringLiteral("beep at %1, picture at %2").arg(onset).arg(white)));
}

void TestScriptRuns::keepsSoundInStepAfterAStart_data()
{
    QTest::addColumn<QStringList>("timing");
    QTest::newRow("a start on a picture") << QStringList{"-ss", "1.2"};
    QTest::newRow("a start between two pictures") << QStringList{"-ss", "1.5"};
    QTest::newRow("and a length that ends inside a picture") << QStringList{"-ss", "1.5", "-t", "1.01"};
}

// A clip that turns white and starts to sound at 2 s, converted from a start before that: the tone starts on the
// first white picture.
void TestScriptRuns::keepsSoundInStepAfterAStart()
{
    QFETCH(QStringList, timing);
    Test::ClipRecipe recipe = colourClip({}, 3.0);
    recipe.graph = QStringLiteral("color=c=black:s=320x240:r=25[b];color=c=white:s=320x240:r=25[w];"
                                  "[b][w]overlay=enable='gte(t,2)'");
    recipe.audio = {{1000}};
    // Switched on at its exact sample, where a timeline filter would switch a whole block of samples.
    recipe.extraArgs = {"-af", "aeval='val(ch)*gte(t,2)':c=same"};
    const QString clip = Test::makeClip(path("flash.mkv"), recipe);
    const QString text =
        QStringLiteral("Output(width=320, height=240, rate=25, channels=2, samplerate=48000, bits=16)\n"
                       "Source(%1)\n")
            .arg(Script::quoted(clip));
    const QString script = Test::writeFile(path("flash.avs"), text.toUtf8());
    const QString out = path("flash.mp4");
    convert(script, out, timing);
    QVERIFY(!QTest::currentTestFailed());

    const double start = timing.at(1).toDouble();
    const double white = firstBluishPicture(out, 0.0, 25);
    QVERIFY2(white > 2.0 - start - 0.04 && white < 2.0 - start + 0.04, qPrintable(QString::number(white)));
    const double onset = soundOnset(out, 0.0);
    // The encoders smear the tone's onset by a few milliseconds, well under a picture's 40 ms.
    QVERIFY2(std::abs(onset - white) < 0.01,
             qPrintable(QStringLiteral("tone at %1, picture at %2").arg(onset).arg(white)));
    if (timing.size() > 2) {
        const double seconds = Test::mediaFacts(out).seconds;
        QVERIFY2(std::abs(seconds - timing.at(3).toDouble()) < 0.03, qPrintable(QString::number(seconds)));
    }
}

void TestScriptRuns::appliesEachEffect_data()
{
    QTest::addColumn<QString>("methods");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");
    // The source is red on its left half and blue on its right.
    QTest::newRow("mirror") << ".Mirror(leftright=true)" << QPoint(20, 120) << QColor(Qt::blue);
    QTest::newRow("crop of the right half, between bars")
        << ".Crop(160, 0, 160, 240)" << QPoint(160, 120) << QColor(Qt::blue);
    QTest::newRow("turn: the left half on top") << ".Turn(90)" << QPoint(160, 20) << QColor(Qt::red);
    QTest::newRow("darker") << ".Colour(brightness=-50)" << QPoint(20, 120) << QColor(128, 0, 0);
}

// Each effect reaches the converted file.
void TestScriptRuns::appliesEachEffect()
{
    QFETCH(QString, methods);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    Test::ClipRecipe halves = colourClip({}, 1.0);
    halves.graph = QStringLiteral("color=c=red:s=160x240:r=25[a];color=c=blue:s=160x240:r=25[b];[a][b]hstack");
    const QString clip = Test::makeClip(path("halves.mp4"), halves);
    const QString text =
        QStringLiteral("Output(width=320, height=240, rate=25, channels=2, samplerate=48000, bits=16)\n"
                       "Source(%1)%2\n")
            .arg(Script::quoted(clip), methods);
    const QString script = Test::writeFile(path("effect.avs"), text.toUtf8());
    const QString out = path("effect.mp4");
    convert(script, out);
    QVERIFY(!QTest::currentTestFailed());
    const QColor found = Test::pixelAt(out, 0.5, pixel);
    QVERIFY2(near(found, colour), qPrintable(named(found)));
}

void TestScriptRuns::appliesEachEffectOfTheModel_data()
{
    QTest::addColumn<ModelEffect>("effect");
    QTest::addColumn<QString>("source");   // "tone": 2 s of a steady tone, "blip": a tone for its first 0.5 s, "quiet"
    QTest::addColumn<double>("seconds");   // of the converted file
    QTest::addColumn<double>("changedAt"); // where the picture shows the effect; -1 for a sound effect
    QTest::addColumn<QList<double>>("loud");
    QTest::addColumn<QList<double>>("quiet");

    QTest::newRow("text watermark") << ModelEffect::Watermark << "tone" << 2.0 << 0.5 << QList<double>{}
                                    << QList<double>{};
    QTest::newRow("subtitle from a file")
        << ModelEffect::Subtitle << "tone" << 2.0 << 1.0 << QList<double>{} << QList<double>{};
    QTest::newRow("echo after the blip") << ModelEffect::Echo << "blip" << 2.0 << -1.0 << QList<double>{0.65}
                                         << QList<double>{};
    QTest::newRow("fade in") << ModelEffect::FadeIn << "tone" << 2.0 << -1.0 << QList<double>{1.5}
                             << QList<double>{0.0};
    QTest::newRow("twice as fast, half as long")
        << ModelEffect::Speed << "tone" << 1.0 << -1.0 << QList<double>{0.5} << QList<double>{};
    QTest::newRow("high pass above the tone")
        << ModelEffect::HighPass << "tone" << 2.0 << -1.0 << QList<double>{} << QList<double>{1.0};
    QTest::newRow("normalized quiet tone")
        << ModelEffect::Normalize << "quiet" << 2.0 << -1.0 << QList<double>{1.5} << QList<double>{};
    QTest::newRow("added audio played in a loop")
        << ModelEffect::LoopedAudio << "quiet" << 2.0 << -1.0 << QList<double>{0.4, 1.2} << QList<double>{};
}

// A grey source through the real generator with one effect of its model, converted by the engine.
void TestScriptRuns::appliesEachEffectOfTheModel()
{
    QFETCH(ModelEffect, effect);
    QFETCH(QString, source);
    QFETCH(double, seconds);
    QFETCH(double, changedAt);
    QFETCH(QList<double>, loud);
    QFETCH(QList<double>, quiet);
    Test::ClipRecipe recipe = colourClip(QColor(64, 64, 64), 2.0);
    if (source == "blip")
        recipe.extraArgs = {"-af", "volume=enable='gt(t,0.5)':volume=0"};
    else if (source == "quiet")
        recipe.extraArgs = {"-af", "volume=0.02"};
    const QString clip = Test::makeClip(path(source + ".mkv"), recipe);

    OxEffectModel model;
    model.setBaseSize({320, 240});
    const auto on = [&](QLatin1StringView category, Values values) {
        values.insert(EffectKey::AudioEffectFlag, true);
        model.replaceItemDataProperty(category, values);
    };
    switch (effect) {
    case ModelEffect::Watermark:
        model.setData(EffectKey::WmText, "MARK", EffectCategory::Watermark);
        model.setData(EffectKey::WmFontSize, 40, EffectCategory::Watermark);
        model.setData(EffectKey::WmFontColor, QColor(Qt::white), EffectCategory::Watermark);
        break;
    case ModelEffect::Subtitle:
        model.addDataItem(EffectCategory::Subtitle, {{"sub_fromfile", true},
                                                     {"sub_url", Test::makeSubtitle(path("line.srt"), "Subtitle line")},
                                                     {"sub_fontcolor", QColor(Qt::white)},
                                                     {"_checkstate", true}});
        break;
    case ModelEffect::Echo:
        on(EffectCategory::AudioEcho, {{"audio_echo_gainin", 100},
                                       {"audio_echo_gainout", 100},
                                       {"audio_echo_delay", 150},
                                       {"audio_echo_decay", 900}});
        break;
    case ModelEffect::FadeIn:
        on(EffectCategory::AudioFadeInOut,
           {{"audio_fade_in_enable", true}, {"audio_fade_in", 1}, {"audio_fade_out_enable", false}});
        break;
    case ModelEffect::Speed:
        on(EffectCategory::AudioSpeed, {{"audio_speed_factor", 200}});
        break;
    case ModelEffect::HighPass:
        on(EffectCategory::AudioBandpass,
           {{"audio_bandpass_type", 1}, {"audio_bandpass_requency", 5000}, {"audio_bandpass_steepness", 100}});
        break;
    case ModelEffect::Normalize:
        on(EffectCategory::AudioNormalize, {{"audio_normalize_maxLevel", 90}});
        break;
    case ModelEffect::LoopedAudio: {
        Test::ClipRecipe tone;
        tone.size = {};
        tone.seconds = 0.8;
        model.addDataItem(EffectCategory::Audio, {{"audio_isfile", true},
                                                  {"audio_url", Test::makeClip(path("short.wav"), tone)},
                                                  {"play_loop", true},
                                                  {"_checkstate", true}});
        break;
    }
    }
    MediaInfo info = videoSource(clip, 2.0);
    info.effects = &model;
    convertGenerated({info}, {nullptr}, "model effect");
    QVERIFY(!QTest::currentTestFailed());
    const QString out = path("model effect.mp4");

    const auto facts = Test::mediaFacts(out);
    QVERIFY2(std::abs(facts.seconds - seconds) < 0.1, qPrintable(QString::number(facts.seconds)));
    if (changedAt >= 0.0) {
        if (effect == ModelEffect::Subtitle)
            QCOMPARE(changedPixels(out, 0.1), 0); // the line comes at 0.5 s
        QVERIFY2(changedPixels(out, changedAt) > 30, qPrintable(QString::number(changedPixels(out, changedAt))));
        if (!PageShots::folder().isEmpty())
            PageShots::keep(Test::frameAt(out, changedAt), QString::fromLatin1(QTest::currentDataTag()));
    }
    for (const double at : loud)
        QVERIFY2(loudnessAt(out, at) > 1000, qPrintable(QStringLiteral("%1: %2").arg(at).arg(loudnessAt(out, at))));
    for (const double at : quiet)
        QVERIFY2(loudnessAt(out, at) < 300, qPrintable(QStringLiteral("%1: %2").arg(at).arg(loudnessAt(out, at))));
}

// The stereoscopic script of a side-by-side source, as the 3D editing writes it, gives a frame of both views.
void TestScriptRuns::stacksStereoscopicViews()
{
    Test::ClipRecipe source = colourClip({}, 1.0);
    source.graph = QStringLiteral("color=c=red:s=960x540:r=25[a];color=c=blue:s=960x540:r=25[b];[a][b]hstack");
    const QString clip = Test::makeClip(path("3d source.mkv"), source);
    const QString text = "OutputWidth=1280\n"
                         "OutputHeight=720\n"
                         "video2d=Source("
                         + Script::quoted(clip)
                         + ",atrack=1,seekmode=1)\n"
                           "video2d=ConvertFPS(video2d,25)\n"
                           "left=video2d.Crop(0,0,960,540).lanczosresize(OutputWidth,OutputHeight)\n"
                           "right=video2d.Crop(960,0,960,540).lanczosresize(OutputWidth,OutputHeight)\n"
                           "top=left\n"
                           "bottom=right\n"
                           "Vpad=111\n"
                           "VideoStacked=StackHorizontal(left,right)\n"
                           "VideoStacked = VideoStacked.lanczosresize(2560,720)\n";
    const QString script = Test::writeFile(path("3d.avs"), text.toUtf8());
    const QString out = path("3d.mp4");
    // A stereoscopic run keeps its picture options.
    const Test::ToolRun run = Test::runProgram(m_enc, {"-@", "-threads", "1", "-i", script, "-s", "2560x720", "-aspect",
                                                       "32:9", "-vcodec", "h264", "-threads", "2", "-y", out});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    const auto facts = Test::mediaFacts(out);
    QCOMPARE(facts.size, QSize(2560, 720));
    const QImage frame = Test::frameAt(out, 0.5);
    PageShots::keep(frame, QStringLiteral("script-3d"));
    QVERIFY(near(frame.pixelColor(640, 360), Qt::red));
    QVERIFY(near(frame.pixelColor(1920, 360), Qt::blue));
}

OXM_TEST_MAIN(TestScriptRuns)
#include "tst_scriptruns.moc"
