/*
 * Compares the engine options that a task's output profile gives with exact lists, in which the
 * order counts as much as the values. Hand-made parameter maps test single rules, the catalogue's
 * templates are compared whole, and some of those lists are then run through the engine and the
 * files probed. Further tests cover the rewriting of an x264 profile and the removal of the pass
 * log. The profile manager is shared by all of them, so a test that adds a template has to take it
 * out and reload the manager before it ends.
 */
#include "../items/logpoints.h"
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

#include "commandline/argrules.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "profiles/oxprofilemanager.h"

#include <QJsonArray>

using Map = QMap<QString, QVariant>;
// The alias is needed here, because the comma in the full type name would split the macro's
// argument in two.
Q_DECLARE_METATYPE(Map)

namespace {

// Asks for the instance at each call instead of keeping the pointer, since one test has it
// reloaded while running.
OxProfileManager *manager()
{
    return OxProfileManager::instance();
}

// The template's parameters as the manager presets them.
OxmProfileData presetProfile(const QString &templateName)
{
    OxmProfileData profile(templateName, {});
    // The profile is filled in place. A missing template ends the whole program, as going on with
    // an empty profile would show up as a puzzling list difference.
    if (!manager()->getPresetData(profile))
        qFatal("no template %s", qPrintable(templateName));
    return profile;
}

// The options stand in key order, the order in which parameters are written: ab, ac, acodec, ar.
QStringList stereoAudio(const QString &codec, const QString &bitrate = QStringLiteral("128k"))
{
    return {"-ab", bitrate, "-ac", "2", "-acodec", codec, "-ar", "44100"};
}

// The portable players' H.264 templates differ in bit rate, level and the fix-up of their x264 profile.
QStringList playerVideo(const QString &bitrate, const QString &level, const QStringList &x264FixUp)
{
    QStringList args = stereoAudio("libfaac") << "-b" << bitrate;
    // An empty level leaves the pair out. Otherwise it stands between -b and -vcodec, where its
    // key sorts.
    if (!level.isEmpty())
        args << "-level" << level;
    // The x264 options close the list because they are appended after the sorted parameters.
    return args << "-vcodec"
                << "h264"
                << "-vol"
                << "256"
                << "-x264_preset"
                << "veryfast"
                << "-zoom"
                << "0" << x264FixUp;
}

// What each x264 profile turns into: no B-frames for baseline, CABAC for main and the 8x8
// transform for high.
const QStringList Baseline{"-bf", "0"};
const QStringList Main{"-coder", "1"};
const QStringList High{"-flags2", "dct8x8"};

} // namespace

// The engine options that a task's output profile gives, and the fix-ups of its x264 profile.
class TestProfileArgs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesParameters_data();
    void writesParameters();
    void writesEveryTemplate_data();
    void writesEveryTemplate();
    void logsPassOutsideTwoPasses();
    void prefersExtFormat_data();
    void prefersExtFormat();
    void fixesX264Profile_data();
    void fixesX264Profile();
    void removesPassLog();
    void encodesTemplate_data();
    void encodesTemplate();

private:
    QString m_folder;
    // Made once in initTestCase and read by each encoding row, so no test may change it.
    QString m_clip;
};

void TestProfileArgs::initTestCase()
{
    m_folder = Test::makeFolder();
    Test::ClipRecipe recipe;
    // encodesTemplate measures its outputs against this length, so change both together.
    recipe.seconds = 2.0;
    m_clip = Test::makeClip(m_folder + QStringLiteral("/source.mp4"), recipe);
}

void TestProfileArgs::writesParameters_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<Map>("params");
    QTest::addColumn<Map>("props");
    QTest::addColumn<int>("pass");
    QTest::addColumn<bool>("withManager");
    QTest::addColumn<QStringList>("args");
    const QString mp4 = QStringLiteral("mp4.format.xml");
    const QString jpg = QStringLiteral("jpg.format.xml");
    // The two properties together stand for a 3D output that shows its pictures in turn and needs
    // twice the frame rate.
    const Map shutter{{Prop::Effect3DFlag, true}, {Prop::Effect3DOutputType, 14}};
    // The blank in the path checks that the name stays one argument, without quotes.
    const Map log{{Prop::PassLogFile, "/tmp/a b/log"}};

    QTest::newRow("no parameters: the container") << mp4 << Map{} << Map{} << 0 << true << QStringList{"-f", "mp4"};
    QTest::newRow("no parameters, no template") << QString() << Map{} << Map{} << 0 << true << QStringList{};
    // The engine can tell the container from an extension of the same name, so -f is left out.
    QTest::newRow("container of the extension is left to it")
        << mp4 << Map{{"/ext_name", "mp4"}} << Map{} << 0 << true << QStringList{};
    QTest::newRow("the profile's own -f stands")
        << mp4 << Map{{"f", "mov"}} << Map{} << 0 << true << QStringList{"-f", "mov"};
    // Default, auto and ignore_me mean an open value in any letter case. Keys that are empty,
    // start with a slash or hold a comma are internal, and an invalid value gives no option
    // either.
    QTest::newRow("open values and internal keys")
        << QString() << Map{{"a", "Default"}, {"b", "AUTO"},     {"c", "ignore_me"}, {"/x", "1"},
                            {"a,b", "1"},     {"d", QVariant()}, {"", "1"}}
        << Map{} << 0 << true << QStringList{};
    // Capitals sort before small letters by code unit, so B comes first, then ab, then b.
    QTest::newRow("key order by code unit") << QString() << Map{{"b", "2"}, {"ab", "1"}, {"B", "0"}} << Map{} << 0
                                            << true << QStringList{"-B", "0", "-ab", "1", "-b", "2"};
    // The flag_ prefix is cut off and the rest becomes the option. The key's presence switches it
    // on, so 0 and false are written as well.
    QTest::newRow("a flag is on whatever its value")
        << QString() << Map{{"flag_qpel", 0}, {"flag_x", false}} << Map{} << 0 << true << QStringList{"-qpel", "-x"};
    QTest::newRow("start, length and size are not options here")
        << QString() << Map{{"ss", "10"}, {"t", "5"}, {"s", "320x240"}} << Map{} << 0 << true << QStringList{};

    // A constant rate repeats the value of b in four limiting options, placed in front of -b. The
    // mode key itself starts with a slash and is not written.
    QTest::newRow("constant video rate") << QString() << Map{{"b", "1500k"}, {"/video_cbrorvbr", "CBR"}} << Map{} << 0
                                         << true << QStringList{"-bt",   "1500k",    "-maxrate", "1500k", "-minrate",
                                                                "1500k", "-bufsize", "1500k",    "-b",    "1500k"};
    QTest::newRow("variable video rate") << QString() << Map{{"b", "1500k"}, {"/video_cbrorvbr", "VBR"}} << Map{} << 0
                                         << true << QStringList{"-b", "1500k"};

    // Level 4 means something else for each codec: 5 for mp3, 0.44 for vorbis and 250 for libfaac.
    // The pair with -aq comes after the sorted options.
    for (const auto &[codec, quality] : {std::pair{"mp3", "5"}, {"vorbis", "0.44"}, {"libfaac", "250"}})
        QTest::addRow("variable audio quality in %s", codec)
            << QString() << Map{{"vbrquality", 4}, {"/cbrorvbr", "VBR"}, {"acodec", codec}} << Map{} << 0 << true
            << QStringList{"-acodec", codec, "-flags", "2", "-aq", quality};
    QTest::newRow("variable audio quality as text")
        << QString() << Map{{"vbrquality", "3"}, {"/cbrorvbr", "VBR"}, {"acodec", "vorbis"}} << Map{} << 0 << true
        << QStringList{"-acodec", "vorbis", "-flags", "2", "-aq", "0.33"};
    // ac3 has no such scale, so the quality is dropped instead of being passed on as a raw number.
    QTest::newRow("variable audio quality of another codec")
        << QString() << Map{{"vbrquality", 4}, {"/cbrorvbr", "VBR"}, {"acodec", "ac3"}} << Map{} << 0 << true
        << QStringList{"-acodec", "ac3"};
    QTest::newRow("variable audio quality without codec")
        << QString() << Map{{"vbrquality", 4}, {"/cbrorvbr", "VBR"}} << Map{} << 0 << true << QStringList{};
    // Level 12 is outside the scale, so both -flags and -aq are left out and the codec stands
    // alone.
    QTest::newRow("variable audio quality out of scale")
        << QString() << Map{{"vbrquality", 12}, {"/cbrorvbr", "VBR"}, {"acodec", "mp3"}} << Map{} << 0 << true
        << QStringList{"-acodec", "mp3"};
    QTest::newRow("constant audio rate drops the quality")
        << QString() << Map{{"vbrquality", 4}, {"/cbrorvbr", "CBR"}} << Map{} << 0 << true << QStringList{};
    // Without /cbrorvbr nothing gives vbrquality a special meaning, and it is written like an
    // ordinary parameter.
    QTest::newRow("quality without a rate mode")
        << QString() << Map{{"vbrquality", 4}} << Map{} << 0 << true << QStringList{"-vbrquality", "4"};

    QTest::newRow("frame rate") << mp4 << Map{{"r", "29.97"}, {"/ext_name", "mp4"}} << Map{} << 0 << true
                                << QStringList{"-r", "29.97"};
    // Twice 29.97 is 59.94, for the same template and parameters as in the row before.
    QTest::newRow("shutter 3D doubles the frame rate")
        << mp4 << Map{{"r", "29.97"}, {"/ext_name", "mp4"}} << shutter << 0 << true << QStringList{"-r", "59.94"};
    // The bit rate is 200 divided by the picture rate, with two decimals: 200 / 29.97 is 6.67k. It
    // follows directly behind -r.
    QTest::newRow("picture rate carries its bit rate")
        << jpg << Map{{"r", "29.97"}, {"/ext_name", "jpg"}} << Map{} << 0 << true
        << QStringList{"-r", "29.97", "-bt", "6.67k", "-f", "image2"};
    QTest::newRow("picture rate of 25") << jpg << Map{{"r", "25"}, {"/ext_name", "jpg"}} << Map{} << 0 << true
                                        << QStringList{"-r", "25", "-bt", "8.00k", "-f", "image2"};
    // The bit rate needs the manager and falls away without it, while -f image2 stays.
    QTest::newRow("picture rate without manager") << jpg << Map{{"r", "25"}, {"/ext_name", "jpg"}} << Map{} << 0
                                                  << false << QStringList{"-r", "25", "-f", "image2"};

    // The pass number is the argument of the call, and the log name comes from the task's
    // properties. The parameter merely switches two passes on.
    QTest::newRow("first pass") << QString() << Map{{"pass", true}} << log << 1 << true
                                << QStringList{"-pass", "1", "-passlogfile", "/tmp/a b/log"};
    QTest::newRow("second pass") << QString() << Map{{"pass", true}} << log << 2 << true
                                 << QStringList{"-pass", "2", "-passlogfile", "/tmp/a b/log"};
    // A missing name is written as an empty argument, so -passlogfile still has a value behind it
    // and does not swallow the next option.
    QTest::newRow("pass without a log name")
        << QString() << Map{{"pass", true}} << Map{} << 1 << true << QStringList{"-pass", "1", "-passlogfile", ""};
    // With the parameter off, the pass number given by the caller has no effect.
    QTest::newRow("single pass") << QString() << Map{{"pass", false}} << log << 1 << true << QStringList{};

    QTest::newRow("artist is also the author") << QString() << Map{{"artist", "X"}} << Map{} << 0 << true
                                               << QStringList{"-metadata", "author=X", "-metadata", "artist=X"};
    // A title may really be called Auto, so tags are exempt from the rule about open values.
    // ignore_me still drops a tag, in any letter case.
    QTest::newRow("tags called Auto and Default stay")
        << QString() << Map{{"title", "Auto"}, {"album", "default"}, {"genre", "Ignore_Me"}} << Map{} << 0 << true
        << QStringList{"-metadata", "album=default", "-metadata", "title=Auto"};
    // The text has to come through as it is, with %2C not decoded and %1 not treated as a place
    // for an argument.
    QTest::newRow("tag with percent signs") << QString() << Map{{"comment", "a%2Cb %1"}} << Map{} << 0 << true
                                            << QStringList{"-metadata", "comment=a%2Cb %1"};
    QTest::newRow("empty tag") << QString() << Map{{"title", ""}} << Map{} << 0 << true << QStringList{"-title", ""};
    // A lone word that starts with a dash would be read as an option. The added line break keeps
    // it a value.
    QTest::newRow("lyrics that read as an option")
        << QString() << Map{{"lyrics", "-an"}} << Map{} << 0 << true << QStringList{"-lyrics", "-an\n"};
    // Text with blanks cannot be an option name and gets no line break.
    QTest::newRow("lyrics of several words")
        << QString() << Map{{"lyrics", "-an or not"}} << Map{} << 0 << true << QStringList{"-lyrics", "-an or not"};

    // The manager knows an and pass as switches, so their text is read as a bool: true gives the
    // bare option, false gives nothing.
    QTest::newRow("switch by type") << QString() << Map{{"an", "True"}, {"pass", "false"}} << Map{} << 0 << true
                                    << QStringList{"-an"};
    QTest::newRow("switch off by type") << QString() << Map{{"an", "FALSE"}} << Map{} << 0 << true << QStringList{};
    // foo is not known as a switch, so "True" stays an ordinary value. The next row shows the same
    // for an when no manager can tell its type.
    QTest::newRow("switch text of a text parameter")
        << QString() << Map{{"foo", "True"}} << Map{} << 0 << true << QStringList{"-foo", "True"};
    QTest::newRow("switch text without manager")
        << QString() << Map{{"an", "True"}} << Map{} << 0 << false << QStringList{"-an", "True"};
    // A real bool carries its own type and works without the manager.
    QTest::newRow("boolean value") << QString() << Map{{"deinterlace", true}, {"an", false}} << Map{} << 0 << false
                                   << QStringList{"-deinterlace"};
    // The sorted parameters are bf, vcodec and x264_profile. The main profile takes out -bf 3 and
    // adds -coder 1, and the container follows last.
    QTest::newRow("x264 profile fixed up before the container")
        << mp4 << Map{{"x264_profile", "main"}, {"bf", 3}, {"vcodec", "h264"}} << Map{} << 0 << true
        << QStringList{"-vcodec", "h264", "-coder", "1", "-f", "mp4"};
}

void TestProfileArgs::writesParameters()
{
    QFETCH(QString, profile);
    QFETCH(Map, params);
    QFETCH(Map, props);
    QFETCH(int, pass);
    QFETCH(bool, withManager);
    QFETCH(QStringList, args);
    OxmTaskItemData store;
    store.setProps(props);
    OxmProfileData data(profile, {});
    data.m_params = params;
    // Assigning the profile directly keeps the row's parameters as they are, with no template
    // values mixed in.
    store.profile() = data;
    QCOMPARE(store.argsFromProfile(withManager ? manager() : nullptr, pass), args);
}

void TestProfileArgs::writesEveryTemplate_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QStringList>("args");
    const QStringList video{"-b", "1200k"};
    // Shared pieces, each in key order. They can be joined with plus because the keys of one piece
    // all sort behind those of the piece before it.
    const QStringList tail{"-vol", "256", "-zoom", "0"};
    const QStringList x264{"-vol", "256", "-x264_preset", "veryfast", "-zoom", "0"};
    const QStringList sound{"-vn", "-vol", "256"};
    const QMap<QString, QStringList> expected{
        {"mp4", stereoAudio("libfaac") + video + QStringList{"-vcodec", "h264"} + x264},
        {"mkv", stereoAudio("vorbis") + video + QStringList{"-vcodec", "h264"} + x264 + QStringList{"-f", "matroska"}},
        {"avi", stereoAudio("mp3") + video + QStringList{"-vcodec", "mpeg4"} + tail},
        {"webm", stereoAudio("vorbis") + video + QStringList{"-vcodec", "libvpx"} + tail},
        {"mov", stereoAudio("libfaac") + video + QStringList{"-vcodec", "h264"} + x264},
        {"wmv", stereoAudio("wmav2") + video + QStringList{"-vcodec", "wmv2"} + tail + QStringList{"-f", "asf"}},
        {"flv", stereoAudio("mp3") + video + QStringList{"-vcodec", "flv"} + tail},
        {"3gp", {"-ab", "64k",  "-ac", "1",  "-acodec", "libfaac", "-ar",  "22050", "-aspect", "4:3",
                 "-b",  "256k", "-r",  "15", "-vcodec", "h263",    "-vol", "256",   "-zoom",   "0"}},
        {"dvd", {"-ab",     "192k",       "-ac",  "2",     "-acodec", "ac3",   "-ar",     "48000",
                 "-aspect", "16:9",       "-b",   "6000k", "-r",      "29.97", "-target", "ntsc-dvd",
                 "-vcodec", "mpeg2video", "-vol", "256",   "-zoom",   "0",     "-f",      "dvd"}},
        {"psp", stereoAudio("libfaac") + QStringList{"-aspect", "16:9", "-b", "768k", "-level", "30", "-vcodec", "h264"}
                    + x264 + Main + QStringList{"-f", "psp"}},
        {"ipod_240p", playerVideo("768k", "30", Baseline)},
        {"ipod_nano_240p", playerVideo("640k", "13", Baseline)},
        {"ipod_video", playerVideo("1500k", "30", Baseline)},
        {"ipod_touch", playerVideo("1200k", {}, Baseline)},
        {"ipod_touch_2", playerVideo("1200k", {}, Baseline)},
        {"ipod_touch_3", playerVideo("1200k", {}, Baseline)},
        {"ipod_touch_4", playerVideo("2000k", {}, Main)},
        {"ipod_touch_5", playerVideo("3000k", {}, High)},
        {"iphone", playerVideo("1200k", {}, Baseline)},
        {"iphone_3g", playerVideo("1200k", {}, Baseline)},
        {"iphone_4", playerVideo("2000k", {}, Main)},
        {"iphone_4s", playerVideo("3000k", {}, High)},
        {"iphone_5", playerVideo("5000k", {}, High)},
        {"iphone_5c", playerVideo("5000k", {}, High)},
        {"iphone_5s", playerVideo("5000k", {}, High)},
        {"iphone_6", playerVideo("5000k", {}, High)},
        {"iphone_6_plus", playerVideo("5000k", {}, High)},
        {"ipad", playerVideo("3000k", {}, Main)},
        {"ipad_2", playerVideo("5000k", {}, High)},
        {"ipad_3", playerVideo("5000k", {}, High)},
        {"ipad_4", playerVideo("5000k", {}, High)},
        {"ipad_mini", playerVideo("5000k", {}, High)},
        {"ipad_mini2", playerVideo("5000k", {}, High)},
        {"ipad_mini3", playerVideo("5000k", {}, High)},
        {"ipad_air", playerVideo("5000k", {}, High)},
        {"ipad_air2", playerVideo("5000k", {}, High)},
        // The MP3 template's quality level waits for a variable rate.
        {"mp3", stereoAudio("mp3") + sound},
        {"m4a", stereoAudio("libfaac") + sound + QStringList{"-f", "ipod"}},
        {"flac", QStringList{"-ac", "2", "-acodec", "flac", "-ar", "44100"} + sound},
        {"ogg", stereoAudio("vorbis") + sound},
        {"wav", QStringList{"-ac", "2", "-acodec", "pcm_s16le", "-ar", "44100"} + sound},
        {"jpg", {"-pcodec", "JPG", "-r", "1/2", "-bt", "400.00k", "-vcodec", "mjpeg", "-zoom", "0", "-f", "image2"}},
        {"png", {"-pcodec", "PNG", "-r", "1/2", "-bt", "400.00k", "-vcodec", "png", "-zoom", "0", "-f", "image2"}},
        {"gif", {"-pcodec", "GIF", "-r", "10/1", "-bt", "20.00k", "-vcodec", "gif", "-zoom", "0"}},
    };
    // The catalogue is compared with the table, so a template added to or taken from the shipped
    // ones fails here until its list is added or removed.
    QStringList shipped;
    for (const OxProfileTemplate *t : manager()->catalogue())
        shipped << t->fileName;
    QStringList listed;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        listed << it.key() + Ox::TemplateSuffix;
        QTest::newRow(qPrintable(it.key())) << it.key() + Ox::TemplateSuffix << it.value();
    }
    shipped.sort();
    // The map gives its keys in sorted order. The suffix starts with a dot, which sorts before
    // digits, letters and the underscore, so adding it does not change that order.
    QCOMPARE(listed, shipped);
}

// Each shipped template, as a task takes it on, gives its whole list.
void TestProfileArgs::writesEveryTemplate()
{
    QFETCH(QString, profile);
    QFETCH(QStringList, args);
    OxmTaskItemData store;
    // Goes through setProfileData with the manager, unlike writesParameters, so what that call
    // does to a preset is part of the result.
    store.setProfileData(presetProfile(profile), manager());
    QCOMPARE(store.argsFromProfile(manager(), 0), args);
}

void TestProfileArgs::logsPassOutsideTwoPasses()
{
    OxmTaskItemData store;
    store.profile().setParam(Param::TwoPass, true);
    const LogPoints points(QStringLiteral("profileargs.cpp"));
    // Pass 0 is neither the first nor the second, so a profile with two passes switched on writes
    // no pass options and logs the mismatch once.
    QCOMPARE(store.argsFromProfile(manager(), 0), QStringList());
    QCOMPARE(points.count(), 1);
}

void TestProfileArgs::prefersExtFormat_data()
{
    QTest::addColumn<QByteArray>("tags");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("args");
    const QByteArray both = "<tag key=\"ext_format\">ipod</tag><tag key=\"format\">mp4</tag>";
    // Both tags are set and the extension matches neither, so the choice between them shows in the
    // value of -f.
    QTest::newRow("ext_format before format") << both << "m4v" << QStringList{"-f", "ipod"};
    QTest::newRow("format when ext_format is missing")
        << QByteArray("<tag key=\"format\">mp4</tag>") << "m4v" << QStringList{"-f", "mp4"};
    // The comparison with the extension uses the tag that was chosen: ipod equals ipod, so no -f
    // is written.
    QTest::newRow("ext_format that the extension names") << both << "ipod" << QStringList{};
}

// The container tag of a template of our own, which the shipped ones do not set.
void TestProfileArgs::prefersExtFormat()
{
    QFETCH(QByteArray, tags);
    QFETCH(QString, extension);
    QFETCH(QStringList, args);
    // The file goes into the folder for custom profiles, where the manager looks for templates
    // besides the shipped ones.
    const QString path = manager()->customProfileFolder() + QStringLiteral("/container_fixture") + Ox::TemplateSuffix;
    Test::writeFile(path,
                    "<?xml version=\"1.0\"?>\n<profile id=\"container_fixture\" kind=\"video\"><name>Fixture</name>"
                        + tags + "</profile>\n");
    // The manager has to be reloaded after the file is written, or it would not know the new
    // template.
    OxProfileManager::instance(nullptr, true);
    OxmTaskItemData store;
    store.profile() = OxmProfileData(path, {});
    store.profile().setParam(Param::ExtName, extension);
    // Kept for later, because a failed QCOMPARE returns at once. The file is removed and the
    // manager reloaded first, or the fixture would stay in the catalogue for the tests that
    // follow.
    const QStringList written = store.argsFromProfile(manager(), 0);
    QFile::remove(path);
    OxProfileManager::instance(nullptr, true);
    QCOMPARE(written, args);
}

void TestProfileArgs::fixesX264Profile_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("fixed");
    // The -bf pair is removed, -coder goes from 0 to 1, and the -x264_profile pair is taken out.
    QTest::newRow("main: CABAC on, B-frames left to the encoder")
        << QStringList{"-vcodec", "libx264", "-bf", "3", "-coder", "0", "-x264_profile", "main"}
        << QStringList{"-vcodec", "libx264", "-coder", "1"};
    QTest::newRow("main appends CABAC") << QStringList{"-x264_profile", "main"} << QStringList{"-coder", "1"};
    // A -coder at the very end has no value to overwrite. The result still has to be one complete
    // pair.
    QTest::newRow("main with a final -coder")
        << QStringList{"-x264_profile", "main", "-coder"} << QStringList{"-coder", "1"};
    // Baseline has no CABAC, so the whole -coder pair goes, and -bf 0 is appended because no -bf
    // was there.
    QTest::newRow("baseline drops CABAC and appends no B-frames")
        << QStringList{"-coder", "1", "-x264_profile", "baseline"} << QStringList{"-bf", "0"};
    // An existing -bf keeps its place and gets 0, so -y stays behind it.
    QTest::newRow("baseline sets B-frames in place")
        << QStringList{"-bf", "2", "-x264_profile", "baseline", "-y"} << QStringList{"-bf", "0", "-y"};
    QTest::newRow("baseline with a final -bf")
        << QStringList{"-x264_profile", "baseline", "-bf"} << QStringList{"-bf", "0"};
    QTest::newRow("baseline with a final -coder")
        << QStringList{"-x264_profile", "baseline", "-coder"} << QStringList{"-bf", "0"};
    // The earlier -flags2 is kept and a second one added, so the flags already chosen are not
    // lost.
    QTest::newRow("high adds a second -flags2") << QStringList{"-flags2", "+wpred", "-x264_profile", "high"}
                                                << QStringList{"-flags2", "+wpred", "-flags2", "dct8x8"};
    // The names are matched by letter case: "Main" is not main, so no option is added and -bf 2
    // stays.
    QTest::newRow("other names only lose the pair")
        << QStringList{"-x264_profile", "Main", "-bf", "2"} << QStringList{"-bf", "2"};
    QTest::newRow("without a profile nothing changes")
        << QStringList{"-coder", "0", "-bf", "2"} << QStringList{"-coder", "0", "-bf", "2"};
    // The first pair, high, is applied and removed. The second is left in the list as it was.
    QTest::newRow("only the first profile is taken") << QStringList{"-x264_profile", "high", "-x264_profile", "main"}
                                                     << QStringList{"-x264_profile", "main", "-flags2", "dct8x8"};
    // Without a value behind it the option is removed alone, and the arguments in front keep their
    // places.
    QTest::newRow("a final -x264_profile goes alone")
        << QStringList{"-bf", "2", "-x264_profile"} << QStringList{"-bf", "2"};
}

void TestProfileArgs::fixesX264Profile()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, fixed);
    const OxmTaskItemData store;
    // Changes the list it is given. The store can be const because the result depends on the
    // arguments alone.
    store.processX264ProfileParams(args);
    QCOMPARE(args, fixed);
}

void TestProfileArgs::removesPassLog()
{
    OxmTaskItemData store;
    const QString log = Test::writeFile(m_folder + QStringLiteral("/pass.log"), "stats");
    store.setPropValue(Prop::PassLogFile, log);
    {
        // Each step counts in a scope of its own, so log points of one step do not add to the
        // next.
        const LogPoints points(QStringLiteral("profileargs.cpp"));
        store.removePassLogFile();
        QVERIFY(!QFile::exists(log));
        QCOMPARE(points.count(), 0);
    }
    {
        const LogPoints points(QStringLiteral("profileargs.cpp"));
        // The file is already gone, so the removal fails and is logged once. The property keeps
        // the name.
        store.removePassLogFile();
        QCOMPARE(points.count(), 1);
        QCOMPARE(store.propValue(Prop::PassLogFile).toString(), log);
    }
    {
        const LogPoints points(QStringLiteral("profileargs.cpp"));
        // An empty name is logged as well and not skipped in silence.
        store.setPropValue(Prop::PassLogFile, QString());
        store.removePassLogFile();
        QCOMPARE(points.count(), 1);
    }
}

void TestProfileArgs::encodesTemplate_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("container"); // as ffprobe names it
    QTest::addColumn<QStringList>("codecs");
    QTest::addColumn<QString>("h264Profile");
    // This template names no x264 profile, so High is what the encoder chooses by itself for the
    // clip.
    QTest::newRow("mp4") << "mp4"
                         << "mov,mp4,m4a,3gp,3g2,mj2" << QStringList{"h264", "aac"} << "High";
    QTest::newRow("mkv") << "mkv"
                         << "matroska,webm" << QStringList{"h264", "vorbis"} << "High";
    // An empty profile name skips the H.264 check at the end of the test.
    QTest::newRow("wmv") << "wmv"
                         << "asf" << QStringList{"wmv2", "wmav2"} << "";
    // A DVD file has a navigation stream in front of the picture, so it holds three streams
    // instead of two.
    QTest::newRow("dvd") << "dvd"
                         << "mpeg" << QStringList{"dvd_nav_packet", "mpeg2video", "ac3"} << "";
    // Shows that -bf 0 on its own is enough to bring the encoder down to the baseline profile.
    QTest::newRow("baseline player") << "ipod_video"
                                     << "mov,mp4,m4a,3gp,3g2,mj2" << QStringList{"h264", "aac"}
                                     << "Constrained Baseline";
    QTest::newRow("main player") << "psp"
                                 << "mov,mp4,m4a,3gp,3g2,mj2" << QStringList{"h264", "aac"} << "Main";
    QTest::newRow("high player") << "iphone_5"
                                 << "mov,mp4,m4a,3gp,3g2,mj2" << QStringList{"h264", "aac"} << "High";
    QTest::newRow("mp3") << "mp3"
                         << "mp3" << QStringList{"mp3"} << "";
    QTest::newRow("m4a") << "m4a"
                         << "mov,mp4,m4a,3gp,3g2,mj2" << QStringList{"aac"} << "";
    QTest::newRow("ogg") << "ogg"
                         << "ogg" << QStringList{"vorbis"} << "";
}

// The lists are meant for the engine: what it makes of them is what the template promises.
void TestProfileArgs::encodesTemplate()
{
    QFETCH(QString, profile);
    QFETCH(QString, container);
    QFETCH(QStringList, codecs);
    QFETCH(QString, h264Profile);
    OxmTaskItemData store;
    store.setProfileData(presetProfile(profile + Ox::TemplateSuffix), manager());
    const QString out = m_folder + u'/' + profile + u'.' + store.extName();
    // One thread on each side: this -threads belongs to the input, and the second one, behind the
    // profile's options, to the output.
    QStringList args{"-@", "-threads", "1", "-i", m_clip};
    args << store.argsFromProfile(manager(), 0) << "-threads"
         << "1"
         << "-y" << out;
    // The dvd list has -target among its sorted options. The call needs the finished list, since
    // it places that pair by the input.
    ArgRules::moveTargetAfterInput(args);

    const Test::ToolRun run =
        Test::runProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/enc"), args, 60'000);
    // The engine's own error text becomes the failure message, so a refused option can be read
    // from the test log.
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    const QJsonObject report = Test::probeReport(out);
    QCOMPARE(report.value("format").toObject().value("format_name").toString(), container);
    const Test::MediaFacts facts = Test::mediaFacts(out);
    QCOMPARE(facts.codecs, codecs);
    // The clip lasts 2 s. The margin of 0.2 s allows for codecs that end on whole frames.
    QVERIFY2(qAbs(facts.seconds - 2.0) < 0.2, qPrintable(QString::number(facts.seconds)));
    // The picture is the first stream in the rows that name a profile, so the first entry of the
    // report is the one to read.
    if (!h264Profile.isEmpty())
        QCOMPARE(report.value("streams").toArray().first().toObject().value("profile").toString(), h264Profile);
    // A failed check returns before this line and leaves the output in the folder.
    QFile::remove(out);
}

OXM_TEST_MAIN(TestProfileArgs)
#include "tst_profileargs.moc"
