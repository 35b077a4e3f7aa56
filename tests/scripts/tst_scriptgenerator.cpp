/*
 * Checks the script generator by a round trip: source records, effect models and transition models
 * are written to a script file, the loader reads that file back, and the timeline it yields is
 * compared with the expected values. The free builders ahead of the test class make the inputs,
 * and generate() joins the two halves, returning nothing when either one fails. The effect models
 * are handed over as raw pointers, so each test keeps them alive until generation has ended. All
 * paths derive from one folder that is made anew before each test, so no script of an earlier test
 * can be read by mistake.
 */
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "effects/specialeffects.h"
#include "scripts/mediainfokeys.h"
#include "scripts/scriptgenerator.h"
#include "scripts/scriptinterpreter.h"
#include "scripts/transitiontable.h"
#include "support/sandbox.h"

#include <QColor>
#include <QFileInfo>
#include <QFont>

#include <memory>

using namespace Media;

namespace {

using Values = QMap<QString, QVariant>;

// Hands the generator the display names it knows; a display name that is itself a pattern name stands for itself,
// so that every pattern of the table can be reached.
class TestParser : public OxmTransParser
{
public:
    // The last case is what lets a test use a pattern name as the display name. A name that fits
    // no case gives a null string, which is how "No such" becomes an unknown transition further
    // down.
    QString getPatFileNameFromDisplayName(const QString &displayName) override
    {
        if (displayName == "Fade")
            return "Dissolve.pat";
        if (displayName == "Push, Left")
            return "Right to Left(Double Slide).pat";
        return displayName.endsWith(".pat") ? displayName : QString();
    }
};

// Builds a record of ten seconds of 640 x 360 video with its own sound in use. A test names just
// the keys that matter to it, so a changed default here alters the expectations of many tests at
// once.
MediaInfo video(const QString &path, Values extra = {})
{
    MediaInfo source;
    source.keys = {{"type", "video"}, {"url", path}, {"seekmode", 1}, {"ss", 0.0},       {"t", 10.0},
                   {"ow", 640},       {"oh", 360},   {"zoom", 0},     {"useaudio", true}};
    // QMap::insert replaces the value of a key that is already there, so the extra values win over
    // the defaults: {"t", 90.0} turns the length of 10 into 90, while a key such as "dr" is simply
    // added.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        source.keys.insert(it.key(), it.value());
    return source;
}

// The length is given in milliseconds but comes back from the script in seconds, so 1500 is
// expected as 1.5. An enabled value of 0 switches the transition off, and the join then gets a
// plain Transition{}.
std::unique_ptr<OxEffectModel> transition(const QString &displayName, int lengthMs, int enabled = 2)
{
    return std::make_unique<OxEffectModel>(
        EffectCategory::Transition,
        Values{{"trans_pattern", displayName}, {"trans_enable", enabled}, {"trans_length", lengthMs}});
}

// A model with one effect of each kind that a picture or its sound can have.
std::unique_ptr<OxEffectModel> everyEffect(const QString &subtitleFile, const QString &audioFile)
{
    // The caller owns the model. A source only points at it, so the pointer has to stay valid
    // until the script has been written.
    auto model = std::make_unique<OxEffectModel>();
    // The same size as the "ow" and "oh" defaults of video(). With both equal, the crop below is
    // expected back unscaled, as QRect(10, 20, 300, 200).
    model->setBaseSize({640, 360});
    model->setData(EffectKey::CropLeft, 10, EffectCategory::Crop);
    model->setData(EffectKey::CropTop, 20, EffectCategory::Crop);
    model->setData(EffectKey::CropWidth, 300, EffectCategory::Crop);
    model->setData(EffectKey::CropHeight, 200, EffectCategory::Crop);
    // These two repeat the turn and the horizontal mirror that the test also sets in the keys of
    // its source. The script must carry each of them once, not twice.
    model->setData(EffectKey::CropRotationNow, 90, EffectCategory::Crop);
    model->setData(EffectKey::CropRotationNowX, 180, EffectCategory::Crop);
    // The contrast is left out on purpose of the pair, so the expected step is Colour{10, 0, -20}
    // with a zero in the middle.
    model->setData(EffectKey::BcsBrightness, 10, EffectCategory::Color);
    model->setData(EffectKey::BcsSaturation, -20, EffectCategory::Color);
    // Of the three special effects the middle one is unchecked. The expected steps hold Sepia and
    // then Negative, which shows both that unchecked entries are skipped and that the order of the
    // list is kept.
    model->addDataItem(EffectCategory::Effect, {{"id", int(SpecialEffect::Sepia)}, {"_checkstate", true}});
    model->addDataItem(EffectCategory::Effect, {{"id", int(SpecialEffect::Blur)}, {"_checkstate", false}});
    model->addDataItem(EffectCategory::Effect, {{"id", int(SpecialEffect::Negative)}, {"_checkstate", true}});
    // Checks the item of the whole category in addition to its entries. Blur is still expected to
    // stay out.
    model->getDataItem(EffectCategory::Effect)->setCheckState(Qt::Checked);
    // An unchecked stream ahead of the checked file: the file must be chosen by its check mark,
    // not by its place in the list.
    model->addDataItem(EffectCategory::Subtitle, {{"index", "2"}});
    // The colour, font and style name are Qt values here and plain fields in the script: yellow
    // becomes 0xFFFF00, and "Bold Italic" becomes two separate flags.
    model->addDataItem(EffectCategory::Subtitle, {{"sub_fromfile", true},
                                                  {"sub_url", subtitleFile},
                                                  {"sub_fontsize", 30},
                                                  {"sub_fontcolor", QColor(Qt::yellow)},
                                                  {"sub_fontname", QFont("Serif")},
                                                  {"sub_fontstyle", "Bold Italic"},
                                                  {"_checkstate", true}});
    model->setData(EffectKey::WmText, "mark", EffectCategory::Watermark);
    // The source's own track is unchecked and the file is checked, so the file is expected as
    // added audio, with "play_loop" as its loop flag.
    model->addDataItem(EffectCategory::Audio, {{"trackid", 1}});
    model->addDataItem(EffectCategory::Audio,
                       {{"audio_isfile", true}, {"audio_url", audioFile}, {"play_loop", true}, {"_checkstate", true}});
    // Sets the values of one sound effect together with the flag that marks it as in use. The
    // values are taken by copy, so adding the flag leaves the caller's map alone.
    const auto on = [&](QLatin1StringView category, Values values) {
        values.insert(EffectKey::AudioEffectFlag, true);
        model->replaceItemDataProperty(category, values);
    };
    // Only the fade in is given. The expected fade out of 3 comes from the model itself.
    on(EffectCategory::AudioFadeInOut, {{"audio_fade_in_enable", true}, {"audio_fade_in", 2}});
    on(EffectCategory::AudioNormalize, {{"audio_normalize_maxLevel", 90}});
    on(EffectCategory::AudioBandpass,
       {{"audio_bandpass_type", 0}, {"audio_bandpass_requency", 500}, {"audio_bandpass_steepness", 70}});
    on(EffectCategory::AudioChorus, {{"audio_chorus_delay", 40}});
    on(EffectCategory::AudioFlanger, {{"audio_flanger_speed", 20}});
    on(EffectCategory::AudioEcho, {{"audio_echo_delay", 250}});
    on(EffectCategory::AudioSpeed, {{"audio_speed_factor", 150}});
    return model;
}

} // namespace

// Qt Test runs init() before every test function and before every data row, so even the rows of
// one table work in separate folders.
class TestScriptGenerator : public QObject
{
    Q_OBJECT

private:
    // The generator receives a pointer to this parser, which as a member outlives the generators
    // that the tests create on the stack. It has no state, so sharing it between tests has no
    // effect on them.
    TestParser m_parser;
    QString m_folder;

    // Computed at each call because m_folder changes with each test.
    QString scriptPath() const { return m_folder + "/show.avs"; }

    // Writes the script and reads it back as the frame server gets it.
    std::optional<Timeline> generate(QVector<MediaInfo> sources, QVector<OxEffectModel *> transitions = {},
                                     OxEffectModel *whole = nullptr, VideoAudioInfo output = {})
    {
        // A refusal by the generator and a script that cannot be loaded both end as nullopt, so
        // callers check the timeline with QVERIFY before they look into it. Only the second case
        // leaves a message.
        OxmAVSScriptGenerator generator(&m_parser);
        if (!generator.generateScript(sources, transitions, whole, output, OxmAVSScriptGenerator::Convert, scriptPath(),
                                      m_folder + "/index"))
            return std::nullopt;
        Script::ScriptError error;
        std::optional<Timeline> timeline = Script::loadScript(scriptPath(), &error);
        // Prints the error together with the whole script, because the line that the error names
        // means little without the text it points into.
        if (!timeline)
            qWarning() << error.text() << Test::readFile(scriptPath());
        return timeline;
    }

private slots:
    void init() { m_folder = Test::makeFolder(); }

    // Uses values that differ from the usual ones, so that a field which is dropped or swapped on
    // its way through the script shows up in the comparison.
    void theOutputAndASourceKeepTheirRecordsValues()
    {
        VideoAudioInfo output;
        output.width = 1280;
        output.height = 720;
        output.frameRate = 29.97;
        output.channels = 1;
        // Zero is a value like the others here: it has to arrive as 0 and must not be replaced by
        // a usual rate.
        output.sampleRate = 0;
        const std::optional<Timeline> timeline =
            generate({video("/films/a.WMV", {{"ss", 1.5}, {"t", 90.0}, {"seekmode", 3}, {"dr", 1.7778}, {"zoom", 2}})},
                     {}, nullptr, output);
        QVERIFY(timeline);
        // The closing 16, false and 0.0 were set by none of the lines above, so they pin down what
        // an untouched output record leads to.
        QCOMPARE(timeline->format, (OutputFormat{1280, 720, 29.97, 1, 0, 16, false, 0.0}));
        QCOMPARE(timeline->segments.size(), 1);
        const Segment &part = timeline->segments.first();
        // The upper-case extension has to survive, as paths may be case-sensitive.
        QCOMPARE(part.location, "/films/a.WMV");
        QCOMPARE(part.kind, Segment::Kind::Video);
        // The numbers of the record become named values: "seekmode" 3 is Timestamp, and "zoom" 2
        // is CropFill.
        QCOMPARE(part.seek, Segment::Seek::Timestamp);
        QCOMPARE(part.start, 1.5);
        QCOMPARE(part.length, 90.0);
        QCOMPARE(part.displayRatio, 1.7778);
        QCOMPARE(part.zoom, Zoom::CropFill);
        QCOMPARE(part.audioTrack, 1); // a null model: the first track
        QVERIFY(part.picture.isEmpty() && part.sound.isEmpty() && !part.addedAudio);
        QVERIFY(timeline->transitions.isEmpty());
    }

    // Each row pairs a source with the one segment it should become. The expected segments are
    // copies of a plain one with the difference under test applied, so a row shows at a glance
    // what its key changes.
    void aSourcesKeysBecomeItsSegment_data()
    {
        QTest::addColumn<MediaInfo>("source");
        QTest::addColumn<Segment>("expected");
        // What video() without extra keys is expected to give: the length of 10 seconds and the
        // first sound track, with all other fields at their defaults.
        Segment plain;
        plain.location = "/films/a.mp4";
        plain.length = 10.0;
        plain.audioTrack = 1;

        // With "useaudio" off the segment must name no track, which is a different value from the
        // default track that the disc row expects.
        Segment silent = plain;
        silent.audioTrack = Segment::NoTrack;
        QTest::newRow("own sound unused") << video("/films/a.mp4", {{"useaudio", false}}) << silent;

        Segment audio = plain;
        audio.kind = Segment::Kind::Audio;
        QTest::newRow("sound only") << video("/films/a.mp4", {{"type", "audio"}, {"ow", 0}, {"oh", 0}}) << audio;

        // A still picture takes its length from "t" just as a film does, here 2.5 seconds.
        Segment picture = plain;
        picture.kind = Segment::Kind::Picture;
        picture.length = 2.5;
        QTest::newRow("picture") << video("/films/a.mp4", {{"type", "image"}, {"ss", 0}, {"t", 2.5}}) << picture;

        // Without the C++ escapes the location reads DS:\\/films/a.mp4. The prefix is taken off
        // the path and expressed as the seek mode instead, even though "seekmode" still says 1.
        Segment system = plain;
        system.seek = Segment::Seek::Timestamp;
        QTest::newRow("system decoder prefix") << video("DS:\\\\/films/a.mp4") << system;

        // The DVDISO prefix, unlike the DS one, stays in the location. The options are copied by
        // name and value, including those the generator has no field for in the segment.
        MediaInfo disc = video("DVDISO:///discs/a.iso", {{"seekmode", 3}});
        disc.dvdOptions = {{"audio_track", "2"}, {"subtitle", "1"}, {"angle", "2"}, {"pgc", "3"}};
        Segment discPart = plain;
        discPart.location = "DVDISO:///discs/a.iso";
        discPart.seek = Segment::Seek::Timestamp;
        discPart.audioTrack = Segment::DefaultTrack; // the reader options choose it
        discPart.discOptions = {{"audio_track", "2"}, {"subtitle", "1"}, {"angle", "2"}, {"pgc", "3"}};
        QTest::newRow("disc options pass through") << disc << discPart;

        // The script turns clockwise, so the user's 90 degrees counter-clockwise are written as
        // 360 - 90 = 270.
        Segment userTurn = plain;
        userTurn.picture = {Turn{270}};
        QTest::newRow("user's turn is counter-clockwise") << video("/films/a.mp4", {{"rotationangel", 90}}) << userTurn;
        // The angle stored in the file already counts clockwise and is written unchanged.
        Segment fileTurn = plain;
        fileTurn.picture = {Turn{90}};
        QTest::newRow("file's turn is clockwise") << video("/films/a.mp4", {{"autorotationangel", 90.0f}}) << fileTurn;
        // 90 clockwise and 90 counter-clockwise add up to 90 + 270 = 360. A full circle must leave
        // no step at all, not a Turn{0}, hence the plain segment.
        QTest::newRow("both turns cancel")
            << video("/films/a.mp4", {{"autorotationangel", 90.0f}, {"rotationangel", 90}}) << plain;
        // Half a turn is the same in both directions, so this row is about the order: the turn
        // comes first, and both mirrors share one step. The space at the end of "flipvertical " is
        // part of the key, since map keys are compared exactly.
        Segment mirrored = plain;
        mirrored.picture = {Turn{180}, Mirror{true, true}};
        QTest::newRow("turn then mirrors")
            << video("/films/a.mp4", {{"rotationangel", 180}, {"fliphorizontal", true}, {"flipvertical ", true}})
            << mirrored;
    }
    void aSourcesKeysBecomeItsSegment()
    {
        QFETCH(MediaInfo, source);
        QFETCH(Segment, expected);
        const std::optional<Timeline> timeline = generate({source});
        QVERIFY(timeline);
        // value(0) yields an empty segment if the list is empty, so the comparison fails instead
        // of reading past the end.
        Segment segment = timeline->segments.value(0);
        // The loader notes the script line of each source. The expected segments carry none, so
        // the number is cleared before the two are compared.
        segment.line = 0;
        QCOMPARE(segment, expected);
    }

    // The checked entry is third in the list but second among the tracks of the source, because
    // the sound file ahead of them is not counted. The script must therefore ask for track 2, not
    // 3.
    void theChosenTrackIsCountedAmongTheSourcesOwn()
    {
        OxEffectModel model;
        model.addDataItem(EffectCategory::Audio, {{"audio_isfile", true}, {"audio_url", "/x.mp3"}});
        model.addDataItem(EffectCategory::Audio, {{"trackid", 1}});
        model.addDataItem(EffectCategory::Audio, {{"trackid", 2}, {"_checkstate", true}});
        MediaInfo source = video("/films/a.mp4");
        source.effects = &model;
        const std::optional<Timeline> timeline = generate({source});
        QVERIFY(timeline);
        QCOMPARE(timeline->segments.value(0).audioTrack, 2);
    }

    // Pins the order in which the effects are applied, which matters to the picture: a crop after
    // the turn, for instance, would cut out a different area.
    void everyEffectOfTheModelReachesTheScriptInOrder()
    {
        const QString subtitle = Test::writeFile(m_folder + "/lines.srt", "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
        const std::unique_ptr<OxEffectModel> model = everyEffect(subtitle, "/music/song.mp3");
        MediaInfo source = video("/films/a.mp4", {{"rotationangel", 90}, {"fliphorizontal", true}});
        source.effects = model.get();
        const std::optional<Timeline> timeline = generate({source});
        QVERIFY(timeline);
        const Segment &part = timeline->segments.value(0);

        SubtitleStyle style;
        style.font = "Serif";
        style.size = 30;
        style.fontColour = 0xFFFF00;
        style.bold = true;
        style.italic = true;
        // The size is checked first, since a failed QCOMPARE leaves the function and so keeps the
        // at() calls below within the list.
        QCOMPARE(part.picture.size(), 8);
        QCOMPARE(part.picture.at(0), PictureStep(Crop{QRect(10, 20, 300, 200)}));
        // The 90 degrees of the source and the same 90 in the model give a single turn of 360 - 90
        // = 270, not two turns.
        QCOMPARE(part.picture.at(1), PictureStep(Turn{270}));
        QCOMPARE(part.picture.at(2), PictureStep(Mirror{true, false})); // once, though the model repeats it
        QCOMPARE(part.picture.at(3), PictureStep(Colour{10, 0, -20}));
        QCOMPARE(part.picture.at(4), PictureStep(Special{SpecialEffect::Sepia}));
        QCOMPARE(part.picture.at(5), PictureStep(Special{SpecialEffect::Negative}));
        // A subtitle from a file has the stream number -1, and its style is filled in from the
        // entry's font and colour values.
        QCOMPARE(part.picture.at(6), PictureStep(BurntSubtitle{subtitle, -1, style}));
        // get_if returns null when the last step is of another kind, which the next check turns
        // into a failure before the pointer is used.
        const auto *watermark = std::get_if<Watermark>(&part.picture.at(7));
        QVERIFY(watermark);
        // Drawn at the turned display size, in the index folder's own temporary folder.
        const QImage drawn(watermark->picture);
        // The source is 640 x 360, and a quarter turn swaps the sides to 360 x 640.
        QCOMPARE(drawn.size(), QSize(360, 640));
        QVERIFY(watermark->picture.startsWith(
            OxmAVSScriptGenerator::getAVSScriptGeneratorTempPath(m_folder + "/index", false)));

        QCOMPARE(part.addedAudio, (AddedAudio{"/music/song.mp3", true}));
        // The fade out is on by default, at its default length.
        const QList<SoundStep> sound{FadeAudio{2, 3},
                                     Normalize{90},
                                     Bandpass{0, 500, 70},
                                     Chorus{50, 50, 40, 50},
                                     Flanger{50, 50, 3, 50, 20},
                                     Echo{50, 50, 250, 500},
                                     Speed{150}};
        QCOMPARE(part.sound, sound);
    }

    void aSubtitleStreamOfTheSourceKeepsItsOwnStyle()
    {
        OxEffectModel model;
        model.addDataItem(EffectCategory::Subtitle, {{"index", "3"}});
        model.addDataItem(EffectCategory::Subtitle, {{"index", "4"}, {"_checkstate", true}});
        MediaInfo source = video("/films/a.mkv");
        source.effects = &model;
        const std::optional<Timeline> timeline = generate({source});
        QVERIFY(timeline);
        // The checked entry is the second subtitle stream, which is number 1 when counted from 0.
        // Its "index" of 4 does not appear in the step. The style is nullopt rather than a default
        // style, which would override the look of the stream.
        QCOMPARE(timeline->segments.value(0).picture, (QList<PictureStep>{BurntSubtitle{QString(), 1, std::nullopt}}));
    }

    void aSubtitlePlacedByTheUserStandsWhereItWasPlaced()
    {
        OxEffectModel model;
        model.setBaseSize({640, 360});
        model.addDataItem(EffectCategory::Subtitle, {{"sub_fromfile", true},
                                                     {"sub_url", "/films/lines.srt"},
                                                     {"sub_vposition", 180},
                                                     {"dvdsubtitleposeditbyuser", true},
                                                     {"_checkstate", true}});
        MediaInfo source = video("/films/a.mp4");
        source.effects = &model;
        const std::optional<Timeline> timeline = generate({source});
        QVERIFY(timeline);
        // Kept in a named local because get_if below returns a pointer into it.
        const PictureStep step = timeline->segments.value(0).picture.value(0);
        const auto *subtitle = std::get_if<BurntSubtitle>(&step);
        QVERIFY(subtitle && subtitle->style);
        // The position is a fraction of the height: 180 of the base height of 360 gives 0.5.
        QCOMPARE(subtitle->style->verticalPosition, 0.5);
    }

    // The effect model allows a speed of 0, which would never end: the sound keeps its pace.
    void aSpeedOfNothingLeavesTheSoundAsItIs()
    {
        OxEffectModel model;
        model.replaceItemDataProperty(EffectCategory::AudioSpeed,
                                      {{"audio_effect_flag", true}, {"audio_speed_factor", 0}});
        // The echo proves that only the speed is left out. Without it, an empty list could just as
        // well mean that no sound effect had been read.
        model.replaceItemDataProperty(EffectCategory::AudioEcho, {{"audio_effect_flag", true}});
        MediaInfo source = video("/films/a.mp4");
        source.effects = &model;
        const std::optional<Timeline> timeline = generate({source});
        QVERIFY(timeline);
        QCOMPARE(timeline->segments.value(0).sound, (QList<SoundStep>{Echo{}}));
    }

    // Five sources have four joins. The transition at place i belongs between source i and source
    // i + 1, so the fifth model has no part to lead to and must vanish.
    void joinedPartsTakeTheirTransitionsAndTheWholeOutputsEffects()
    {
        const auto fade = transition("Fade", 1500);
        const auto push = transition("Push, Left", 800);
        // A transition that is switched off and one with an unknown name are both expected to fall
        // back to a plain Transition{}. They keep their place in the list, so that later joins do
        // not shift.
        const auto off = transition("Fade", 1000, 0);
        const auto unknown = transition("No such", 1000);
        const auto last = transition("Fade", 1000);
        // Effects of the whole output belong to the timeline, not to a segment. The rules for a
        // single source hold here too: 90 becomes Turn{270}, and the 180 around Y becomes the
        // second flag of the mirror.
        OxEffectModel whole;
        whole.setData(EffectKey::CropRotationNow, 90, EffectCategory::Crop);
        whole.setData(EffectKey::CropRotationNowY, 180, EffectCategory::Crop);
        whole.setData(EffectKey::BcsContrast, 5, EffectCategory::Color);
        whole.addDataItem(EffectCategory::Audio,
                          {{"audio_isfile", true}, {"audio_url", "/music/all.mp3"}, {"_checkstate", true}});
        const std::optional<Timeline> timeline =
            generate({video("/a.mp4"), video("/b.mp4"), video("/c.mp4"), video("/d.mp4"), video("/e.mp4")},
                     {fade.get(), push.get(), off.get(), unknown.get(), last.get()}, &whole);
        QVERIFY(timeline);
        QCOMPARE(timeline->segments.size(), 5);
        QCOMPARE(timeline->segments.at(4).location, "/e.mp4");

        // The expected shape comes from the same table that maps pattern names to transitions, and
        // only the length is added, in seconds.
        Transition dissolve = *Transitions::forPattern(u"Dissolve.pat");
        dissolve.length = 1.5;
        Transition moved = *Transitions::forPattern(u"Right to Left(Double Slide).pat");
        moved.length = 0.8;
        QCOMPARE(timeline->transitions, (QList<Transition>{dissolve, moved, Transition{}, Transition{}}));
        QCOMPARE(timeline->picture, (QList<PictureStep>{Turn{270}, Mirror{false, true}, Colour{0, 5, 0}}));
        QCOMPARE(timeline->addedAudio, (AddedAudio{"/music/all.mp3", false}));
    }

    // Gives every row of the table its own join, so a new pattern is covered without a change
    // here. The pattern serves as display name too, which works through the last case of
    // TestParser.
    void everyPatternReachesItsDrawing()
    {
        QVector<MediaInfo> sources{video("/first.mp4")};
        std::vector<std::unique_ptr<OxEffectModel>> models;
        QVector<OxEffectModel *> transitions;
        QList<Transition> expected;
        for (const Transitions::Row &row : Transitions::Table::rows) {
            sources.append(video(QStringLiteral("/part%1.mp4").arg(sources.size())));
            // The vector owns the models while the other list holds plain pointers. When the
            // vector grows, only the unique_ptrs move and the models stay where they are, so those
            // pointers remain valid.
            models.push_back(transition(QString::fromLatin1(row.pattern), 1000));
            transitions.append(models.back().get());
            expected.append(*Transitions::forPattern(QString::fromLatin1(row.pattern)));
            expected.back().length = 1.0;
        }
        // One more source than there are rows, so the last source gets a null entry, and no
        // expected transition stands for it.
        transitions.append(nullptr);
        const std::optional<Timeline> timeline = generate(sources, transitions);
        QVERIFY(timeline);
        QCOMPARE(timeline->transitions, expected);
    }

    void soundOnlyPartsFadeWithoutOverlap()
    {
        const auto fade = transition("Fade", 2000);
        // Sound has no picture size, so the usual 640 x 360 of video() is cleared.
        const Values audio{{"type", "audio"}, {"ow", 0}, {"oh", 0}};
        VideoAudioInfo output;
        output.audioOnly = true;
        const std::optional<Timeline> timeline =
            generate({video("/a.mp3", audio), video("/b.mp3", audio)}, {fade.get(), nullptr}, nullptr, output);
        QVERIFY(timeline);
        QVERIFY(timeline->format.audioOnly);
        QCOMPARE(timeline->transitions.size(), 1);
        QCOMPARE(timeline->transitions.first().family, TransitionFamily::Dissolve);
        // The fade still counts as a Dissolve, but the parts follow one another instead of sharing
        // time.
        QVERIFY(!timeline->transitions.first().overlaps);

        // A picture among them overlaps again.
        const std::optional<Timeline> mixed =
            generate({video("/a.mp3", audio), video("/b.mp4")}, {fade.get(), nullptr}, nullptr, output);
        QVERIFY(mixed);
        // The output is still marked as sound only here. What brings the overlap back is the video
        // among the two parts, so the kind of the parts decides.
        QVERIFY(mixed->transitions.value(0).overlaps);
    }

    // Each path contains something that has a meaning in script text: a quote, line ends, a
    // parameter, a backslash or a comment sign. U+2028 is the Unicode line separator, which a
    // reader could mistake for the end of a line.
    void pathsAndTextsSurviveExactly_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("quote") << "/films/say \"hi\".mp4";
        QTest::newRow("line ends") << "/films/a\nOutputWidth=1\r\n.mp4";
        QTest::newRow("marker") << "/films/Vpad=111,atrack=2.mp4";
        QTest::newRow("backslashes and comment") << "/films/a\\b # c\u2028.mp4";
    }
    void pathsAndTextsSurviveExactly()
    {
        QFETCH(QString, path);
        OxEffectModel model;
        // The same text is used a second time as the path of the added sound, so both places that
        // write a path are covered.
        model.addDataItem(EffectCategory::Audio,
                          {{"audio_isfile", true}, {"audio_url", path + ".mp3"}, {"_checkstate", true}});
        MediaInfo source = video(path);
        source.effects = &model;
        const std::optional<Timeline> timeline = generate({source});
        QVERIFY(timeline);
        QCOMPARE(timeline->segments.value(0).location, path);
        QCOMPARE(timeline->segments.value(0).addedAudio->file, path + ".mp3");
        // Reading back correctly is not enough: the raw file must not contain these fragments
        // either, so the paths have to be written in another form. The check for a carriage return
        // also covers the line ends that the generator itself writes.
        const QByteArray text = Test::readFile(scriptPath());
        for (const char *fragment : {"Vpad=111", ",atrack=2", "OutputWidth=", "\r"})
            QVERIFY2(!text.contains(fragment), fragment);
    }

    // Covers the shorter overload, which takes no output record and no transitions. The loaded
    // format must therefore equal a default OutputFormat.
    void theOneSourceFormPlaysTheSourceInItsOwnFormat()
    {
        OxEffectModel model;
        model.setForAudioEffect(true);
        model.replaceItemDataProperty(EffectCategory::AudioNormalize, {{"audio_effect_flag", true}});
        MediaInfo source;
        // The keys here are written out by hand and include no type or size. The DS prefix has to
        // be taken off just as in the longer form.
        source.keys = {{"ss", 1.5}, {"t", 90.0}, {"url", "DS:\\\\/music/a.wma"}, {"seekmode", 3}};
        OxmAVSScriptGenerator generator(&m_parser);
        QVERIFY(generator.generateScript(source, &model, scriptPath(), m_folder));
        Script::ScriptError error;
        const std::optional<Timeline> timeline = Script::loadScript(scriptPath(), &error);
        QVERIFY2(timeline, qPrintable(error.text()));
        QCOMPARE(timeline->format, OutputFormat{});
        QCOMPARE(timeline->segments.size(), 1);
        const Segment &part = timeline->segments.first();
        QCOMPARE(part.location, "/music/a.wma");
        QCOMPARE(part.seek, Segment::Seek::Timestamp);
        QCOMPARE(part.start, 1.5);
        QCOMPARE(part.length, 90.0);
        // No level was set above, so 98 is the value that the effect brings along by itself.
        QCOMPARE(part.sound, (QList<SoundStep>{Normalize{98}}));
    }

    // Two reasons for a false result: no sources at all, where no file may be left behind, and a
    // target folder that does not exist.
    void nothingToWriteOrNowhereToWriteIsFalse()
    {
        OxmAVSScriptGenerator generator(&m_parser);
        QVector<MediaInfo> none;
        QVector<OxEffectModel *> transitions;
        VideoAudioInfo output;
        QVERIFY(!generator.generateScript(none, transitions, nullptr, output, OxmAVSScriptGenerator::Convert,
                                          scriptPath(), m_folder));
        QVERIFY(!QFileInfo::exists(scriptPath()));
        QVector<MediaInfo> one{video("/a.mp4")};
        QVERIFY(!generator.generateScript(one, transitions, nullptr, output, OxmAVSScriptGenerator::Convert,
                                          m_folder + "/no/such/folder/show.avs", m_folder));
    }

    // The slash at the end of the expected start matters: a folder beside the index folder whose
    // name merely begins with "index" would not pass.
    void theTemporaryFolderBelongsToTheIndexFolder()
    {
        const QString folder = OxmAVSScriptGenerator::getAVSScriptGeneratorTempPath(m_folder + "/index", true);
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(folder.startsWith(m_folder + "/index/"));
        // Without an index folder the call must still name a folder that exists.
        QVERIFY(QFileInfo(OxmAVSScriptGenerator::getAVSScriptGeneratorTempPath({}, false)).isDir());
    }
};

// The include of the .moc file has to follow the class, because a Q_OBJECT class declared in a
// .cpp file gets its meta-object code compiled in this same unit.
OXM_TEST_MAIN(TestScriptGenerator)
#include "tst_scriptgenerator.moc"
