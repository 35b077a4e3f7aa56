/*
 * Checks the step from a parsed Job and facts about its sources to a Plan of FFmpeg runs, mostly
 * by looking for short runs of neighbouring arguments in a step's list. The sources are described
 * by made-up facts, one entry for each part: clipFacts() stands for a plain file, dvdTitleFacts()
 * for a disc title. planned() and dvdPlan() chain parse() and plan(), while tests that alter the
 * facts call the two themselves. Output naming, hook translation and the filtering of FFmpeg's
 * messages are tested directly, without a plan.
 */
#include "enc/encparse.h"
#include "enc/encpaths.h"
#include "enc/encpicture.h"
#include "enc/encplan.h"
#include "enc/encreport.h"

#include "media/effectfilters.h"

#include "support/sandbox.h"

using namespace Enc;

// Qt Test runs the private slots in order of declaration, initTestCase() first, and calls a slot
// named with "_data" before the test of the same name, which then runs once for each row. Renaming
// one of a pair means renaming the other.
class TestEncPlan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void arguments_data();
    void arguments();
    void refuses_data();
    void refuses();
    void joinsPartsThroughIntermediates();
    void namesOutputs_data();
    void namesOutputs();
    void readsHooks_data();
    void readsHooks();
    void filtersReport();
    void feedsDvdTitle();
    void splitsDvdTitle();
    void timesDvdTitleByStamps_data();
    void timesDvdTitleByStamps();
    void mapsDvdStreams_data();
    void mapsDvdStreams();
    void appliesDvdOptions_data();
    void appliesDvdOptions();
    void joinedDvdPartsKeepTheirOptions();
    void burnsBluRaySubtitle_data();
    void burnsBluRaySubtitle();

private:
    // Path of the file written in initTestCase(), for tests that build their list in code; the
    // table of arguments() writes out the same path itself.
    QString m_source;
};

namespace {

// The rows depend on these numbers: picture counts and end checks use the 10 s, and "-map 0:N"
// refers to the stream numbers, so 0:1 and 0:2 are sound and 0:3 is the subtitle.
SourceFacts clipFacts()
{
    SourceFacts facts;
    facts.duration = 10.0;
    facts.width = 320;
    facts.height = 240;
    facts.frameRate = 25.0;
    facts.streams = {
        {0, Stream::Type::Video}, {1, Stream::Type::Audio}, {2, Stream::Type::Audio}, {3, Stream::Type::Subtitle}};
    return facts;
}

// The error is the parser's if the list does not parse and the planner's otherwise, so a test of
// refusals covers both stages. The caller may leave out the error pointer.
std::optional<Plan> planned(const QStringList &arguments, QString *error = nullptr)
{
    QString reason;
    const auto job = parse(arguments, &reason);
    if (!job) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    Facts facts;
    // Each part gets the same facts, whatever file it names; a joined list therefore has parts of
    // 10 s each, before its own start and length apply.
    for (qsizetype at = 0; at < job->parts().size(); ++at)
        facts.parts << clipFacts();
    facts.temporaryFolder = QStringLiteral("/tmp/enc-test");
    // The local string takes the reason when the caller wants none, so plan() is given a valid
    // pointer in both cases.
    return plan(*job, facts, error ? error : &reason);
}

// Whether the list holds these elements one after another.
bool holds(const QStringList &list, const QStringList &run)
{
    // The bound keeps the window inside the list, so a run longer than the list is simply not
    // found. Only neighbours count: {"-t", "2"} does not match if another element stands between
    // the two.
    for (qsizetype at = 0; at + run.size() <= list.size(); ++at) {
        if (list.mid(at, run.size()) == run)
            return true;
    }
    return false;
}

// A PAL title of 6 s with a stereo and a surround track and one subtitle.
SourceFacts dvdTitleFacts()
{
    SourceFacts title = clipFacts();
    title.duration = 6.0;
    std::tie(title.width, title.height) = std::pair{720, 576};
    // The third field is the stream's id as FFmpeg's "-map" takes it, the fourth the number of
    // channels. The first sound track and the subtitle both carry number 1, which is what the
    // mapping tests turn on.
    title.streams = {{0, Stream::Type::Video, "i:0x1e0"},
                     {1, Stream::Type::Audio, "i:0x80", 2},
                     {2, Stream::Type::Audio, "i:0x81", 6},
                     {1, Stream::Type::Subtitle, "i:0x20"}};
    title.disc = Media::Location{Media::Location::Kind::DvdTitle, "/dvd", 1};
    title.subtitleArea = QRect(200, 500, 320, 40); // lines 500 to 539
    title.feedFormat = "mpeg";
    return title;
}

// The plan of a list whose source is the title of dvdTitleFacts.
std::optional<Plan> dvdPlan(const QStringList &list, QString *error)
{
    // Facts are given for one part only and without a temporary folder, so this helper suits a
    // single title; a join has to set up its facts itself.
    const auto job = parse(list, error);
    if (!job)
        return std::nullopt;
    Facts facts;
    facts.parts << dvdTitleFacts();
    return plan(*job, facts, error);
}

} // namespace

void TestEncPlan::initTestCase()
{
    // The space in the name shows in later comparisons that a path stays one argument.
    m_source = Test::writeFile(QDir::home().filePath("in/a clip.mp4"));
}

void TestEncPlan::arguments_data()
{
    // Each row gives a list, the runs that must stand in the arguments of the plan's last step,
    // and the runs that must not.
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QList<QStringList>>("held");
    QTest::addColumn<QList<QStringList>>("absent");
    const QString in = QDir::home().filePath("in/a clip.mp4");
    const QString out = QDir::home().filePath("out/b.mp4");
    const QStringList head = {"-@", "-threads", "1", "-i", in};

    // No "-map" is given, so the first picture and the first sound are chosen; "V" in FFmpeg
    // leaves out attached cover pictures. The last run also pins "-threads 2" directly before the
    // output. No option here calls for a profile, so none may be set.
    QTest::newRow("codecs, rates and the first streams")
        << head + QStringList{"-vcodec", "h264",       "-acodec",      "mp3",  "-b",       "800k", "-ab", "128k",
                              "-r",      "30000/1001", "-x264_preset", "fast", "-threads", "2",    "-y",  out}
        << QList<QStringList>{{"-c:v", "libx264"},     {"-c:a:0", "libmp3lame"},
                              {"-b:v", "800k"},        {"-b:a:0", "128k"},
                              {"-r", "30000/1001"},    {"-preset", "fast"},
                              {"-map", "0:V:0"},       {"-map", "0:a:0"},
                              {"-map_metadata", "-1"}, {"-threads", "2", "file:" + out},
                              {"-i", "file:" + in}}
        << QList<QStringList>{{"-profile:v"}};
    // Without B-frames and with no other feature that needs more, the lowest profile is enough.
    QTest::newRow("no B-frames is baseline")
        << head + QStringList{"-vcodec", "h264", "-bf", "0", "-y", out}
        << QList<QStringList>{{"-profile:v", "baseline"}, {"-bf", "0"}} << QList<QStringList>{};
    // Baseline has no CABAC, so the coder option lifts the profile to main even though "-bf 0"
    // alone would give baseline.
    QTest::newRow("CABAC is main") << head + QStringList{"-vcodec", "h264", "-coder", "1", "-bf", "0", "-y", out}
                                   << QList<QStringList>{{"-profile:v", "main"}, {"-coder", "cabac"}}
                                   << QList<QStringList>{};
    // The 8x8 transform exists only from the high profile on. "-flags2" is given twice, and the
    // one that matters is the second, so a repeated flag option must be read to its end.
    QTest::newRow("8x8 transform is high")
        << head + QStringList{"-vcodec", "h264", "-bf", "0", "-flags2", "+wpred", "-flags2", "dct8x8", "-y", out}
        << QList<QStringList>{{"-profile:v", "high"}} << QList<QStringList>{};
    // A quality and a bit rate exclude each other here: once "-aq" is given, "-b:a:0" must be
    // gone, not merely placed earlier.
    QTest::newRow("audio quality overrides the bit rate")
        << head + QStringList{"-acodec", "mp3", "-ab", "128k", "-flags", "2", "-aq", "6", "-y", out}
        << QList<QStringList>{{"-q:a:0", "6"}} << QList<QStringList>{{"-b:a:0", "128k"}};
    // The scale has 256 as its unit, so this row needs no filter at all, while 512 in the next one
    // gives 512 / 256 = 2.
    QTest::newRow("volume 256 is unchanged")
        << head + QStringList{"-vol", "256", "-y", out} << QList<QStringList>{} << QList<QStringList>{{"-filter:a:0"}};
    QTest::newRow("volume 512 doubles") << head + QStringList{"-vol", "512", "-y", out}
                                        << QList<QStringList>{{"-filter:a:0", "volume=2"}} << QList<QStringList>{};
    // Crop takes 8 + 8 = 16 from the width and 4 from the height, starting at 8:4. Padding then
    // adds 20 + 20 = 40 to the scaled height and sets the picture 20 lines down. The aspect comes
    // last so that it describes the finished frame, bars included.
    QTest::newRow("crop, scale, pad and aspect in this order")
        << QStringList{"-i",      in,        "-cropleft", "8",          "-cropright", "8",       "-croptop", "4",  "-s",
                       "300x200", "-padtop", "20",        "-padbottom", "20",         "-aspect", "4:3",      "-y", out}
        << QList<QStringList>{{"-filter_complex",
                               "[0:V:0]crop=iw-16:ih-4:8:4,scale=300:200,pad=iw+0:ih+40:0:20:black,setdar=4/3[v]"},
                              {"-map", "[v]"}}
        << QList<QStringList>{};
    // The named stream enters the graph as [0:0] in place of the default 0:V:0. With a sound
    // stream mapped by hand, the default 0:a:0 must not be added as well.
    QTest::newRow("a mapped picture is the one filtered")
        << QStringList{"-i", in, "-s", "160x120", "-map", "0:0", "-map", "0:2", "-y", out}
        << QList<QStringList>{{"-filter_complex", "[0:0]scale=160:120[v]"}, {"-map", "0:2"}}
        << QList<QStringList>{{"-map", "0:a:0"}};
    // The sound is dropped although the list maps it. "-update 1" lets image2 write one plain file
    // name that has no counter in it.
    QTest::newRow("a still picture drops sound")
        << QStringList{"-i", in, "-map", "0:0", "-map", "0:1", "-y", QDir::home().filePath("out/p.jpg")}
        << QList<QStringList>{{"-update", "1"}, {"-f", "image2"}} << QList<QStringList>{{"-map", "0:1"}};
    // 10 s at one picture in 2 s makes 10 * 1/2 = 5 pictures.
    QTest::newRow("a picture sequence has one picture for each interval")
        << QStringList{"-i", in, "-r", "1/2", "-f", "image2", "-y", QDir::home().filePath("out/p_%01d.jpg")}
        << QList<QStringList>{{"-r", "1/2"}, {"-frames:v", "5"}} << QList<QStringList>{};
    // 3 s * 1/2 = 1.5 is rounded up to 2, so the last, shorter interval gets its picture too. The
    // counter in the name is enough to make this a sequence: "-f image2" is not given.
    QTest::newRow("a part of an interval has its picture")
        << QStringList{"-t", "3", "-i", in, "-r", "1/2", "-y", QDir::home().filePath("out/p_%01d.png")}
        << QList<QStringList>{{"-frames:v", "2"}} << QList<QStringList>{};
    // Same rate as above, but the name has no counter, so no number of frames is set.
    QTest::newRow("a single picture is not counted")
        << QStringList{"-i", in, "-r", "1/2", "-y", QDir::home().filePath("out/p.jpg")} << QList<QStringList>{}
        << QList<QStringList>{{"-frames:v"}};
    QTest::newRow("an animated picture drops sound too")
        << QStringList{"-i", in, "-vcodec", "gif", "-y", QDir::home().filePath("out/p.gif")} << QList<QStringList>{}
        << QList<QStringList>{{"-map", "0:a:0"}, {"-c:a:0"}};
    // The trailing "?" makes the map optional for FFmpeg, which then goes on if the further input
    // has no subtitle.
    QTest::newRow("a soft subtitle from a further input, shifted by the start")
        << QStringList{"-ss", "2", "-i", in, "-i", in, "-scodec", "Timed text", "-y", out}
        << QList<QStringList>{{"-ss", "2.000", "-i"}, {"-map", "1:s:0?"}, {"-c:s", "mov_text"}} << QList<QStringList>{};
    const QString sound = Test::writeFile(QDir::home().filePath("in/music.mp3"));
    const QString subtitle = Test::writeFile(QDir::home().filePath("in/words.srt"));
    // The start of 8 s must stand before the source only. Were it put before the music as well,
    // the music would begin 8 s into itself.
    QTest::newRow("an added sound file plays from its own start")
        << QStringList{"-ss", "8", "-i", in, "-i", sound, "-map", "0:0", "-map", "1:0", "-y", out}
        << QList<QStringList>{{"-ss", "8.000", "-i", "file:" + in}, {"-i", "file:" + sound}}
        << QList<QStringList>{{"-ss", "8.000", "-i", "file:" + sound}};
    // The opposite of the music above: subtitle times count from the source's beginning, so the
    // file is read from the same 8 s as the picture.
    QTest::newRow("a subtitle file keeps step with the source's start")
        << QStringList{"-ss", "8", "-i", in, "-i", subtitle, "-scodec", "Timed text", "-y", out}
        << QList<QStringList>{{"-ss", "8.000", "-i", "file:" + subtitle}} << QList<QStringList>{};
    // Stream 0:3 is the subtitle of clipFacts(); mapping it is not enough without "-scodec".
    QTest::newRow("no subtitle without a codec") << QStringList{"-i", in, "-map", "0:0", "-map", "0:3", "-y", out}
                                                 << QList<QStringList>{} << QList<QStringList>{{"-map", "0:3"}};
    // The main sound is a:0, so the two added ones become a:1 and a:2 and their options carry that
    // index. The second brings its own file, which becomes input 1; its "1:0" is turned into
    // "1:a:0", the first sound of that file, and its tags are copied from there. The 5 s bound the
    // output, hence "-t" after the maps.
    QTest::newRow("extra audio streams have options of their own")
        << QStringList{"-i",        in,        "-acodec", "aac",  "-t",  "5",       "-y",     out,        "-map",
                       "0:2",       "-acodec", "mp3",     "-ab",  "96k", "-ar",     "22050",  "-ac",      "1",
                       "-newaudio", "-i",      in,        "-map", "1:0", "-acodec", "vorbis", "-newaudio"}
        << QList<QStringList>{{"-map", "0:2", "-c:a:1", "libmp3lame", "-b:a:1", "96k", "-ar:a:1", "22050", "-ac:a:1",
                               "1"},
                              {"-map", "1:a:0", "-map_metadata:s:a:2", "1:s:a:0", "-c:a:2", "libvorbis"},
                              {"-t", "5.000", "-threads"}}
        << QList<QStringList>{};
    // "-an" wins over sound given after the output as well.
    QTest::newRow("no sound drops the extra streams")
        << QStringList{"-i", in, "-an", "-y", out, "-map", "0:2", "-acodec", "mp3", "-newaudio"} << QList<QStringList>{}
        << QList<QStringList>{{"-map", "0:2"}, {"-map", "0:a:0"}};
    // "-stream_loop" counts the repeats after the first play, so 3 plays need 2.
    QTest::newRow("plays of one sound by stream copy")
        << QStringList{"-@", "-y", "-repeat", "3", "-ifo", in, "-acodec", "copy", QDir::home().filePath("o/r.mp3")}
        << QList<QStringList>{{"-stream_loop", "2", "-i"}, {"-map", "0:a:0", "-c:a", "copy"}} << QList<QStringList>{};
    // FFmpeg can read .ape but has no muxer for it, so the requested stream copy gives way to a
    // lossless codec in a container that can hold it.
    QTest::newRow("a sound without muxer is kept as FLAC in Matroska")
        << QStringList{"-repeat", "2", "-ifo", in, "-acodec", "copy", QDir::home().filePath("o/r.ape")}
        << QList<QStringList>{{"-c:a", "flac"}, {"-f", "matroska"}} << QList<QStringList>{};
    // The pass writes a file named after the log, with the ending of the real output. Neither the
    // real output nor the null muxer may appear, and sound is left out.
    QTest::newRow("a first pass writes statistics through the output's own muxer")
        << head + QStringList{"-vcodec", "h264", "-pass", "1", "-passlogfile", "/tmp/log", "-y", out}
        << QList<QStringList>{{"-pass", "1", "-passlogfile", "/tmp/log", "-an"}, {"file:/tmp/log-0.pass.mp4"}}
        << QList<QStringList>{{"file:" + out}, {"-f", "null"}};
    QTest::newRow("a target is a preset the other options override")
        << head + QStringList{"-b", "1000k", "-target", "pal-dvd", "-y", out}
        << QList<QStringList>{{"-target", "pal-dvd"}} << QList<QStringList>{};
    // "author" becomes "artist" and "year" becomes "date"; the empty title gives no argument.
    QTest::newRow("tags take FFmpeg's names, empty ones are left out")
        << head + QStringList{"-metadata", "author=X", "-metadata", "year=2001", "-metadata", "title=", "-y", out}
        << QList<QStringList>{{"-metadata", "artist=X"}, {"-metadata", "date=2001"}}
        << QList<QStringList>{{"-metadata", "title="}};
}

void TestEncPlan::arguments()
{
    QFETCH(QStringList, list);
    QFETCH(QList<QStringList>, held);
    QFETCH(QList<QStringList>, absent);
    QString error;
    const auto result = planned(list, &error);
    QVERIFY2(result, qPrintable(error));
    // For a single source the last step is the conversion itself. In a join it would be the step
    // that puts the parts together.
    const QStringList args = result->steps.last().arguments;
    for (const QStringList &run : held)
        QVERIFY2(holds(args, run), qPrintable(run.join(u' ') + " not in " + args.join(u' ')));
    for (const QStringList &run : absent)
        QVERIFY2(!holds(args, run), qPrintable(run.join(u' ') + " in " + args.join(u' ')));
}

void TestEncPlan::refuses_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("error");
    const QString in = QDir::home().filePath("in/a clip.mp4");
    // The same path stands on both sides; converting would overwrite the source while it is being
    // read.
    QTest::newRow("output is an input") << QStringList{"-i", in, "-y", in}
                                        << "the output " + in + " is one of the inputs";
    // 12 s lies beyond the 10 s of clipFacts(), so this refusal comes from the facts and not from
    // the list alone.
    QTest::newRow("start beyond the end") << QStringList{"-ss", "12", "-i", in, "-y", "/o/x.mp4"}
                                          << "the start at 12 s leaves nothing to convert of a source of 10 s";
    // The unknown number sits inside the hook's text, so the error has to come up from the hook
    // translation through the plan.
    QTest::newRow("unknown special effect")
        << QStringList{"-i",     in,
                       "-vhook", "libvhook_mspecialeffect.dylib?-width?320?-height?240?-effectarray?99?-effectcount?1",
                       "-y",     "/o/x.mp4"}
        << "the special effect 99 is not known to this engine";
    // The message names both the encoder asked for and the FFmpeg encoder it maps to.
    QTest::newRow("VA-API without a render device")
        << QStringList{"-i", in, "-vcodec", "atih264", "-y", "/o/x.mp4"}
        << "the GPU encoder atih264 (h264_vaapi) is not available: this machine has no render device";
}

void TestEncPlan::refuses()
{
    QFETCH(QStringList, list);
    QFETCH(QString, error);
    QString reason;
    QVERIFY(!planned(list, &reason));
    QCOMPARE(reason, error);
}

void TestEncPlan::joinsPartsThroughIntermediates()
{
    // "-t 3" binds to the first file and "-ss 1" to the second; "-s" goes back to the first and
    // the hook to the second.
    const auto result = planned({"-t", "3", "-ifo", m_source, "-s", "320x240", "-ss", "1", "-ifo", m_source, "-vhook",
                                 "libvhook_mspecialeffect.dylib?-width?320?-height?240?-effectarray?13?-effectcount?1",
                                 "-vcodec", "h264", "-y", "/o/j.mp4"});
    QVERIFY(result);
    // One step for each of the two parts, then one that joins them.
    QCOMPARE(result->steps.size(), 3);
    QCOMPARE(result->steps.at(0).role, Step::Role::Part);
    QVERIFY(holds(result->steps.at(0).arguments, {"-t", "3.000", "-i", "file:" + m_source}));
    QVERIFY(holds(result->steps.at(1).arguments, {"-ss", "1.000", "-i", "file:" + m_source}));
    // The effect is applied before the scaling to the common size, which the parts need in order
    // to be joined.
    QVERIFY(result->steps.at(1).arguments.join(u' ').contains("hflip,scale=320:240"));
    QVERIFY(holds(result->steps.at(2).arguments, {"-f", "concat", "-safe", "0", "-i", "file:/tmp/enc-test/parts.txt"}));
    // The names are relative, and FFmpeg's concat demuxer looks them up beside the list file, so
    // list and parts have to stay in the same folder.
    QCOMPARE(result->files.first().second, QByteArray("file 'part-00000.mkv'\nfile 'part-00001.mkv'\n"));
    // The first part is cut to 3 s; the second runs from 1 s to the end of its 10 s, which leaves
    // 9.
    QCOMPARE(result->seconds, 3.0 + 9.0);
}

// image2 reads a percent sign as the start of a pattern, so each one that is not the counter must
// be doubled. "counter" tells whether the name ends in a counter before its extension.
void TestEncPlan::namesOutputs_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("counter");
    QTest::addColumn<QString>("image2");
    QTest::newRow("counter of a sequence") << "/o/a%b_%03d.jpg" << true << "/o/a%%b_%03d.jpg";
    // A width of zero digits is still a counter.
    QTest::newRow("counter of no digits") << "/o/a_%00d.png" << true << "/o/a_%00d.png";
    // Doubling is needed even for a name without a counter, since the folder is part of the
    // pattern too.
    QTest::newRow("percent in a folder") << "/o%1/a.jpg" << false << "/o%%1/a.jpg";
    // "%d" in the folder looks like a counter but is not one; only the file name is searched for
    // it.
    QTest::newRow("counter below a percent folder") << "/o%d/a_%02d.png" << true << "/o%%d/a_%02d.png";
    // Something stands between the digits and the extension, so this is taken as plain text and
    // doubled.
    QTest::newRow("counter not at the end") << "/o/a_%03d_x.jpg" << false << "/o/a_%%03d_x.jpg";
}

void TestEncPlan::namesOutputs()
{
    QFETCH(QString, path);
    QFETCH(bool, counter);
    QFETCH(QString, image2);
    QCOMPARE(hasPictureCounter(path), counter);
    QCOMPARE(pictureFileName(path, counter), image2);
    // The part number gets at least two digits and goes before the extension; 100 is written in
    // full. The dot in the second path belongs to the folder, so the number goes to the very end.
    QCOMPARE(splitPartName("/o/clip.mp4", 0), QStringLiteral("/o/clip-00.mp4"));
    QCOMPARE(splitPartName("/o.d/clip", 100), QStringLiteral("/o.d/clip-100"));
}

void TestEncPlan::readsHooks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filters");
    // Brightness 10 becomes 0.1 and saturation -5 becomes 0.9. Contrast is not given and takes its
    // neutral value of 1.
    QTest::newRow("colour") << "libvhook_mspecialeffect.dylib?-width?720?-height?480?-brightness?10?-saturation?-5"
                            << "eq=brightness=0.1:contrast=1:saturation=0.9";
    // The "#" is not part of the number: "14#" must be read as effect 14.
    QTest::newRow("mirrors with a # ending a value")
        << "libvhook_mspecialeffect.dylib?-width?720?-height?480?-effectarray?13,14#?-effectcount?2"
        << "hflip,vflip";
    // The filters follow the order in the text, 2 before 1, not the order of the numbers.
    QTest::newRow("effects from the shared table in their order")
        << "libvhook_mspecialeffect.dylib?-width?720?-height?480?-effectarray?2,1?-effectcount?2"
        << "negate,hue=s=0";
    // Turned by 90 degrees, the width of the 320x240 frame becomes its height, and 320 does not
    // fit into 240. The picture is therefore first scaled by 0.75 to 240x180, which stands as
    // 180x240 in the black 320x240 frame. The angle is pi / 2 in radians.
    QTest::newRow("quarter turn fits on black") << "libvhook_mopencv.dylib?-degree?90?"
                                                << "scale=240:180,rotate=1.57079632679:ow=320:oh=240:c=black";
    QTest::newRow("full turn changes nothing") << "libvhook_mopencv.dylib?-degree?360?"
                                               << "";
    // The path holds both "?", which separates the options elsewhere, and "#", so everything after
    // "-wmf?" has to be taken as it stands.
    QTest::newRow("watermark path taken verbatim")
        << "libvhook_mwatermark.dylib?-width?320?-height?240?-wmf?/t/a?b#.png"
        << Media::Filters::watermark(watermarkLabel(0), 320, 240); // the frame server's watermark, for the frame
}

void TestEncPlan::readsHooks()
{
    QFETCH(QString, text);
    QFETCH(QString, filters);
    Picture picture;
    picture.hooks << text;
    QString error;
    // The frame is 320x240 whatever "-width" and "-height" in the text say; the turned and the
    // watermarked row depend on that.
    const auto graph = pictureGraph(picture, 320, 240, &error);
    QVERIFY2(graph, qPrintable(error));
    QCOMPARE(graph->filters, filters);
    // The filters refer to the picture only by its label, and its path is handed over separately
    // so that it can become an input.
    if (text.contains("-wmf"))
        QCOMPARE(graph->watermarks, QStringList{"/t/a?b#.png"});
}

void TestEncPlan::filtersReport()
{
    Report report;
    QStringList shown;
    // Two chunks that split a line; metadata, statistics and encoder chatter are left out.
    shown +=
        report.take("[info] Input #0, mov,mp4, from 'file:/a.mp4':\n[info]   Metadata:\n[info]     major_brand"
                    "     : isom\n[info]   Duration: 00:00:10.00, start: 0.000000, bitrate: 801 kb/s\n[info]   Str");
    // This chunk begins with the rest of "Stream", cut off at the end of the first. A line may
    // only be judged once its line break has arrived, so take() has to hold back the unfinished
    // rest.
    shown +=
        report.take("eam #0:0(und): Video: h264\n[info] Stream mapping:\n[info]   Stream #0:0 -> #0:0 (h264 -> "
                    "h264)\n[libx264 @ 0x1] [info] frame I:1 Avg QP:20\n[info] Press [q] to stop, [?] for help\n"
                    "[error] av_interleaved_write_frame(): No space left on device\n[info] video:328kB audio:19kB");
    // The last line has no line break, so finish() is needed to bring it out of the buffer; being
    // statistics, it is then dropped.
    shown += report.finish();
    // The level tag is removed but the indentation after it is kept, so streams still stand below
    // their input.
    QCOMPARE(shown,
             (QStringList{"Input #0, mov,mp4, from 'file:/a.mp4':",
                          "  Duration: 00:00:10.00, start: 0.000000, bitrate: 801 kb/s",
                          "  Stream #0:0(und): Video: h264", "Stream mapping:", "  Stream #0:0 -> #0:0 (h264 -> h264)",
                          "av_interleaved_write_frame(): No space left on device"}));
    QCOMPARE(report.inputDuration(), 10.0);
    // Both findings come from the one error line: the system's message for a full disk and the
    // text to show as the reason.
    QVERIFY(report.diskFull());
    QCOMPARE(report.lastError(), QStringLiteral("av_interleaved_write_frame(): No space left on device"));

    Report flood;
    QStringList lines;
    for (int at = 0; at < 100; ++at)
        lines += flood.take(QStringLiteral("[warning] damaged frame %1\n").arg(at).toUtf8());
    // 40 messages are kept and one closing note is added; the other 60 are dropped.
    QCOMPARE(lines.size(), 41); // room is left in the task log for the reason of a failure
    QCOMPARE(lines.last(), QStringLiteral("(further messages left out)"));

    // The many FFmpeg runs of a join share that room: the reason still comes among the lines the log keeps.
    Report part;
    QStringList joined;
    for (int run = 0; run < 20; ++run) {
        // next() hands the count of shown lines on to the report of the following run. With a new
        // Report each time, the 20 runs of 4 lines would show all 80.
        part = part.next();
        joined += part.take("[info] Input #0, matroska, from 'file:/p.mkv':\n[info]   Stream #0:0: Video: h264\n"
                            "[info] Output #0, matroska, to 'file:/q.mkv':\n[info]   Stream #0:0: Video: h264\n");
    }
    QCOMPARE(joined.size(), 41);
}

void TestEncPlan::feedsDvdTitle()
{
    QString error;
    const auto planned =
        dvdPlan({"-pgc",          "1",    "-audio_track", "1",       "-subtitle", "0", "-subTrans", "25",
                 "-downsampling", "1",    "-volume",      "6.0",     "-ss",       "4", "-t",        "2",
                 "-ifo",          "/dvd", "-y",           "/o/a.mp4"},
                &error);
    QVERIFY2(planned, qPrintable(error));
    const Step &step = planned->steps.last();
    const QStringList &args = step.arguments;
    // The source and, for the burnt-in subtitle, a second reading of it from the same start, both timed by the
    // data's own time stamps.
    QCOMPARE(step.feeds.size(), 2);
    // feed.argument is the index of the input's "pipe:" in the list, which is how a feed finds its
    // place. Inserting arguments before it without moving the index would break the link.
    for (const Feed &feed : step.feeds) {
        QCOMPARE(feed.start, 4.0);
        QCOMPARE(args.at(feed.argument), QStringLiteral("pipe:"));
        QVERIFY(feed.timesByStamps);
        // The start is the feeder's and the length the output's: no input seek or cut on the pipe.
        QVERIFY(!holds(args.mid(0, feed.argument), {"-ss"}) && !holds(args.mid(0, feed.argument), {"-t"}));
    }
    // The feeds are listed in the order of their inputs, so the second one is input 1 in the
    // filter graph.
    QVERIFY(step.feeds.at(0).argument < step.feeds.at(1).argument);
    QVERIFY(holds(args, {"-t", "2.000"}));
    // "-audio_track 1" counts from 0 and therefore means the second, surround track.
    QVERIFY(holds(args, {"-map", "0:i:0x81"}));
    QVERIFY(holds(args, {"-ar:a:0", "44100"}));
    // The disc's volume has 3 as its unit: 6.0 / 3 = 2. The limiter follows because the doubled
    // sound could exceed full scale.
    QVERIFY(holds(args, {"-filter:a:0", "volume=2,alimiter=limit=1:level=false"}));
    const QString graph = args.at(args.indexOf("-filter_complex") + 1);
    // "-subTrans 25" is transparency in per cent, so the opacity is 1 - 0.25 = 0.75. The subtitle
    // comes from input 1, the second reading.
    QVERIFY2(graph.contains("[1:i:0x20]format=rgba,colorchannelmixer=aa=0.75[subtitle]"), qPrintable(graph));
}

// A later part of a split title starts its feed where the part before ended and covers only the rest of the length;
// an extracted track, which holds the whole stretch, is still placed by the stretch's start.
void TestEncPlan::splitsDvdTitle()
{
    QString error;
    const auto job = parse({"-pgc", "1", "-ss", "4", "-t", "2", "-ifo", "/dvd", "-vs", "1", "-y", "/o/a.mp4", "-i",
                            m_source, "-acodec", "mp3", "-newaudio"},
                           &error);
    QVERIFY2(job, qPrintable(error));
    Facts facts;
    facts.parts << dvdTitleFacts();
    const auto planned = plan(*job, facts, &error);
    QVERIFY2(planned, qPrintable(error));
    // Part 1 begins 1.5 s into the stretch: the feed starts at 4 + 1.5 = 5.5, and 2 - 1.5 = 0.5 s
    // remain.
    const Step part = splitStep(*job, facts, *planned, 1, 1.5, 0.0);
    QCOMPARE(part.feeds.size(), 1);
    QCOMPARE(part.feeds.first().start, 5.5);
    QCOMPARE(part.output, QStringLiteral("/o/a-01.mp4"));
    QVERIFY2(holds(part.arguments, {"-t", "0.500"}), qPrintable(part.arguments.join(u' ')));
    QCOMPARE(part.ownClocks.size(), 1);
    QCOMPARE(part.arguments.value(part.ownClocks.first().argument + 1), "file:" + m_source);
    // The origin stays at 4.0 and does not move to 5.5, because the track's own zero is the start
    // of the whole stretch.
    QCOMPARE(part.ownClocks.first().origin, 4.0);
}

void TestEncPlan::timesDvdTitleByStamps_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("after"); // elements after the output
    QTest::addColumn<QString>("rate");      // the output is held to, empty: timed by FFmpeg's own count
    QTest::addColumn<double>("origin");     // of the one input with a clock of its own, -1 for none
    // Nothing in the list sets a rate, so the 25 of the title's facts is used.
    QTest::newRow("the disc's rate") << QStringList{"-vcodec", "h264"} << QStringList() << "25" << -1.0;
    // The rate is passed on as written, with its colon; compare the next row, where the target
    // supplies it with a slash.
    QTest::newRow("the rate asked for") << QStringList{"-vcodec", "h264", "-r", "30000:1001"} << QStringList()
                                        << "30000:1001" << -1.0;
    QTest::newRow("the target's norm") << QStringList{"-vcodec", "mpeg2video", "-target", "ntsc-dvd"} << QStringList()
                                       << "30000/1001" << -1.0;
    // "dvd" names no television norm, so the rate falls back to the disc's own.
    QTest::newRow("a target without a norm")
        << QStringList{"-vcodec", "mpeg2video", "-target", "dvd"} << QStringList() << "25" << -1.0;
    // No pictures are written, so there are no frames to count and the time stamps are not used
    // for timing.
    QTest::newRow("sound alone") << QStringList{"-vn", "-acodec", "mp3"} << QStringList() << "" << -1.0;
    // An extracted track begins with the stretch converted, a subtitle file with the source.
    QTest::newRow("a sound file after the output")
        << QStringList{"-vcodec", "h264"} << QStringList{"-i", "/a.wav", "-acodec", "mp3", "-newaudio"} << "25" << 4.0;
    QTest::newRow("a subtitle file") << QStringList{"-i", "/s.srt", "-vcodec", "h264", "-scodec", "srt"}
                                     << QStringList() << "25" << 0.0;
    // The watermark's picture is a further input as well and is placed at the start of the
    // stretch, like an extracted track.
    QTest::newRow("a watermark") << QStringList{"-vhook",
                                                "libvhook_mwatermark.dylib?-width?720?-height?576?-wmf?/w.png",
                                                "-vcodec", "h264"}
                                 << QStringList() << "25" << 4.0;
}

// A step that writes the disc's pictures at a known rate keeps the data's time stamps and counts the frames it
// writes; every other input is marked by its "-i" to be moved onto those stamps.
void TestEncPlan::timesDvdTitleByStamps()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, after);
    QFETCH(QString, rate);
    QFETCH(double, origin);
    QString error;
    const auto planned = dvdPlan(
        QStringList{"-pgc", "1", "-ss", "4", "-ifo", "/dvd"} + options + QStringList{"-y", "/o/a.mkv"} + after, &error);
    QVERIFY2(planned, qPrintable(error));
    const Step &step = planned->steps.last();
    // Stamps, a known frame rate and the constant-rate arguments belong together: a step has all
    // three or none of them.
    QCOMPARE(step.feeds.first().timesByStamps, !rate.isEmpty());
    QCOMPARE(step.frameRate > 0.0, !rate.isEmpty());
    QCOMPARE(holds(step.arguments, {"-fps_mode", "cfr", "-r", rate}), !rate.isEmpty());
    QCOMPARE(step.ownClocks.size(), origin < 0 ? 0 : 1);
    if (origin >= 0) {
        const OwnClock &clock = step.ownClocks.first();
        QCOMPARE(step.arguments.value(clock.argument), "-i");
        // The fed inputs already carry the disc's stamps, so a marked input must never be one of
        // the pipes.
        QVERIFY(step.arguments.value(clock.argument + 1) != "pipe:");
        QCOMPARE(clock.origin, origin);
    }
}

void TestEncPlan::mapsDvdStreams_data()
{
    QTest::addColumn<QStringList>("maps");
    QTest::addColumn<QStringList>("picked"); // the values of "-map" in the plan, in order
    // Sound tracks 1 and 2 share their numbers with subtitles 1 and 2; subtitle 3 has its number alone.
    QTest::newRow("a sound track goes before the subtitle of its number")
        << QStringList{"0:0", "0:1"} << QStringList{"0:i:0x1e0", "0:i:0x80"};
    QTest::newRow("the second sound track and a subtitle numbered alone")
        << QStringList{"0:0", "0:2", "0:3"} << QStringList{"0:i:0x1e0", "0:i:0x81", "0:i:0x22"};
    // Nothing has number 7, so that map is left out without refusing the job.
    QTest::newRow("a number of no stream") << QStringList{"0:0", "0:2", "0:7"} << QStringList{"0:i:0x1e0", "0:i:0x81"};
}

// On a disc each "-map 0:N" picks exactly one stream, whichever kinds share the number.
void TestEncPlan::mapsDvdStreams()
{
    QFETCH(QStringList, maps);
    QFETCH(QStringList, picked);
    QStringList list = {"-pgc", "1", "-ifo", "/dvd", "-vcodec", "h264"};
    for (const QString &map : maps)
        list << "-map" << map;
    QString error;
    // The subtitle codec is needed here: a mapped subtitle would be dropped without one, and the
    // row with 0:3 would fail.
    const auto job = parse(list + QStringList{"-scodec", "copy", "-y", "/o/a.mkv"}, &error);
    QVERIFY2(job, qPrintable(error));
    Facts facts;
    facts.parts << dvdTitleFacts();
    // With these, number 2 is shared by a sound track and a subtitle too, and number 3 is left to
    // a subtitle alone.
    facts.parts.first().streams << Stream{2, Stream::Type::Subtitle, "i:0x21"}
                                << Stream{3, Stream::Type::Subtitle, "i:0x22"};
    const auto planned = plan(*job, facts, &error);
    QVERIFY2(planned, qPrintable(error));
    const QStringList &args = planned->steps.last().arguments;
    QStringList values;
    // The search resumes one element after the last hit and ends when indexOf() gives -1. The
    // order of the values is the order of the output's streams.
    for (qsizetype at = args.indexOf("-map"); at >= 0; at = args.indexOf("-map", at + 1))
        values << args.value(at + 1);
    QCOMPARE(values, picked);
}

void TestEncPlan::appliesDvdOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<double>("frameRate");
    QTest::addColumn<QString>("picture"); // in the filter graph
    QTest::addColumn<QString>("sound");   // the whole sound filter, empty for none
    // The subtitle has to be switched on for its colour and position to show in the graph; 0
    // transparency gives the opacity aa=1.
    const QStringList subtitle = {"-subtitle", "0", "-subTrans", "0"};
    // Film is restored before deinterlacing, so only frames still marked as interlaced are left
    // for yadif to treat.
    QTest::newRow("film detected on NTSC") << QStringList{"-detect_24hz", "1", "-deinterlace_ifo", "3"} << 29.97
                                           << "[0:V:0]pullup,yadif=mode=send_frame:deint=interlaced"
                                           << "";
    // When both options are set, forcing wins over detecting.
    QTest::newRow("film forced on NTSC") << QStringList{"-detect_24hz", "1", "-force_24hz", "1"} << 29.97
                                         << "[0:V:0]fieldmatch,decimate"
                                         << "";
    // At 25 frames there is no film pulldown to undo, so even the forced option adds nothing and
    // only the deinterlacing remains.
    QTest::newRow("no film on PAL") << QStringList{"-force_24hz", "1", "-deinterlace_ifo", "2"} << 25.0
                                    << "[0:V:0]field=type=bottom"
                                    << "";
    // The colour's lowest byte is red: 255 is 0x0000FF, pure red, and 16711680 is 0xFF0000, pure
    // blue. Values from 128 up are taken as letters and get the first colour; those below are the
    // border and get the second.
    QTest::newRow("red letters, blue border")
        << subtitle + QStringList{"-sub_font_color", "255", "-sub_border_color", "16711680"} << 25.0
        << "lutrgb=r='if(gte(val,128),255,0)':g='if(gte(val,128),0,0)':b='if(gte(val,128),0,255)',"
           "colorchannelmixer=aa=1[subtitle]"
        << "";
    // 65280 is 0x00FF00, so the letters' green is 255. A border of -1 leaves the darker values as
    // they were.
    QTest::newRow("border as on the disc")
        << subtitle + QStringList{"-sub_font_color", "65280", "-sub_border_color", "-1"} << 25.0
        << "g='if(gte(val,128),255,val)'"
        << "";
    // The subtitle's lowest line stands at the line asked for, the whole subtitle kept in the picture.
    QTest::newRow("subtitle at the asked line")
        << subtitle + QStringList{"-sub_pos", "100"} << 25.0 << "overlay=eof_action=pass:format=auto:y=-439,"
        << "";
    // 10 - 539 = -529 would push the top line, 500, out of the picture, so the shift stops at
    // -500.
    QTest::newRow("subtitle asked above its height")
        << subtitle + QStringList{"-sub_pos", "10"} << 25.0 << "format=auto:y=-500,"
        << "";
    QTest::newRow("subtitle asked below the picture")
        << subtitle + QStringList{"-sub_pos", "900"} << 25.0 << "format=auto:y=36,"
        << "";
    QTest::newRow("subtitle as on the disc")
        << subtitle + QStringList{"-sub_pos", "-1"} << 25.0 << "overlay=eof_action=pass:format=auto,null"
        << "";
    // The synchronising filter comes first, then the 6 channels are folded into 2. This needs the
    // "-ac 2" that the test adds to each list.
    QTest::newRow("surround folded for a stereo output")
        << QStringList{"-audio_track", "1", "-dolby", "1", "-av_synch", "1"} << 25.0 << ""
        << "aresample=async=1000,aresample=matrix_encoding=dolby,aformat=channel_layouts=stereo";
    // The track already has the 2 channels asked for, so the option causes no filter.
    QTest::newRow("stereo track needs no folding")
        << QStringList{"-audio_track", "0", "-dolby", "1", "-av_synch", "0"} << 25.0 << ""
        << "";
}

void TestEncPlan::appliesDvdOptions()
{
    QFETCH(QStringList, options);
    QFETCH(double, frameRate);
    QFETCH(QString, picture);
    QFETCH(QString, sound);
    QString error;
    const auto job = parse(options + QStringList{"-pgc", "1", "-ifo", "/dvd", "-ac", "2", "-y", "/o/a.mp4"}, &error);
    QVERIFY2(job, qPrintable(error));
    Facts facts;
    facts.parts << dvdTitleFacts();
    facts.parts.first().frameRate = frameRate;
    const auto planned = plan(*job, facts, &error);
    QVERIFY2(planned, qPrintable(error));
    const QStringList &args = planned->steps.last().arguments;
    // Without a graph indexOf() gives -1 and this reads the list's first element instead. That
    // only happens in rows with an empty "picture", which any text contains.
    const QString graph = args.value(args.indexOf("-filter_complex") + 1);
    QVERIFY2(graph.contains(picture), qPrintable(graph));
    // Rows that do not expect a film filter also check that none has slipped in.
    if (!picture.contains("pullup") && !picture.contains("decimate"))
        QVERIFY2(!graph.contains("pullup") && !graph.contains("decimate"), qPrintable(graph));
    QCOMPARE(args.contains("-filter:a:0") ? args.at(args.indexOf("-filter:a:0") + 1) : QString(), sound);
}

// Each DVD part of a direct join is deinterlaced, filmed back and given its volume as a single title would be.
void TestEncPlan::joinedDvdPartsKeepTheirOptions()
{
    QString error;
    // Options in front of an "-ifo" belong to that title: the first gets sound track,
    // deinterlacing and volume, the second only the forced film.
    const auto job = parse({"-pgc",    "1",    "-audio_track", "1",       "-deinterlace_ifo", "3",
                            "-volume", "1.5",  "-dolby",       "1",       "-downsampling",    "0",
                            "-ifo",    "/dvd", "-pgc",         "2",       "-force_24hz",      "1",
                            "-ifo",    "/dvd", "-y",           "/o/j.mp4"},
                           &error);
    QVERIFY2(job, qPrintable(error));
    Facts facts;
    facts.parts << dvdTitleFacts() << dvdTitleFacts();
    // The second title has to be NTSC, since the forced film option has no effect at 25 frames.
    facts.parts[1].frameRate = 29.97;
    facts.temporaryFolder = "/tmp/enc-test";
    const auto planned = plan(*job, facts, &error);
    QVERIFY2(planned, qPrintable(error));
    QCOMPARE(planned->steps.size(), 3);
    const QStringList &first = planned->steps.at(0).arguments;
    const QString firstGraph = first.at(first.indexOf("-filter_complex") + 1);
    QVERIFY2(firstGraph.contains("[0:V:0]yadif=mode=send_frame:deint=interlaced,scale="), qPrintable(firstGraph));
    // Volume 1.5 / 3 = 0.5. The intermediate sound is brought to 48000 Hz; the final rate is set
    // only when the parts are joined.
    QVERIFY2(firstGraph.contains("[0:i:0x81]aresample=matrix_encoding=dolby,aformat=channel_layouts=stereo,"
                                 "volume=0.5,alimiter=limit=1:level=false,aresample=48000"),
             qPrintable(firstGraph));
    const QStringList &second = planned->steps.at(1).arguments;
    const QString secondGraph = second.at(second.indexOf("-filter_complex") + 1);
    QVERIFY2(secondGraph.contains("[0:V:0]fieldmatch,decimate,scale="), qPrintable(secondGraph));
    // Nothing of the first title's options may leak into the second.
    QVERIFY2(!secondGraph.contains("volume") && !secondGraph.contains("yadif"), qPrintable(secondGraph));
    // The first part's down-sampling gives the joined sound its rate.
    const QStringList &joined = planned->steps.at(2).arguments;
    QCOMPARE(joined.value(joined.indexOf("-ar:a:0") + 1), "44100");
}

void TestEncPlan::burnsBluRaySubtitle_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("bluRay");
    QTest::addColumn<QString>("overlaid"); // the subtitle laid over the picture, empty for none
    // Index 3 is the stream with number 3, id 0x1201. Counting subtitles alone would never reach
    // 3, as the title has just two.
    QTest::newRow("by the loader's index") << "3" << true << "[1:i:0x1201]format=rgba";
    QTest::newRow("none") << "-1" << true << "";
    QTest::newRow("empty") << "" << true << "";
    QTest::newRow("an index the title lacks") << "7" << true << "";
    // The DVD facts do hold a subtitle with number 1, yet this option must leave it alone: it
    // counts for Blu-ray titles only.
    QTest::newRow("a DVD title") << "1" << false << "";
}

void TestEncPlan::burnsBluRaySubtitle()
{
    QFETCH(QString, value);
    QFETCH(bool, bluRay);
    QFETCH(QString, overlaid);
    QString error;
    const auto job = parse({"-i", "/bd/BDMV/PLAYLIST/00001.mpls", "-bd_subtitle", value, "-y", "/o/a.mp4"}, &error);
    QVERIFY2(job, qPrintable(error));
    SourceFacts title = dvdTitleFacts();
    if (bluRay) {
        title.disc = Media::Location{Media::Location::Kind::BluRayTitle, "/bd/BDMV/PLAYLIST/00001.mpls"};
        // Here picture, sound and subtitles share one running count, unlike the DVD facts, where a
        // sound track and a subtitle can have the same number.
        title.streams = {{0, Stream::Type::Video, "i:0x1011"},
                         {1, Stream::Type::Audio, "i:0x1100", 6},
                         {2, Stream::Type::Subtitle, "i:0x1200"},
                         {3, Stream::Type::Subtitle, "i:0x1201"}};
    }
    Facts facts;
    facts.parts << title;
    const auto planned = plan(*job, facts, &error);
    QVERIFY2(planned, qPrintable(error));
    const QStringList &args = planned->steps.last().arguments;
    const QString graph = args.value(args.indexOf("-filter_complex") + 1);
    // This is the check that matters for rows without a subtitle, because contains() with an empty
    // text below is true for any graph.
    QCOMPARE(graph.contains("overlay"), !overlaid.isEmpty());
    QVERIFY2(graph.contains(overlaid), qPrintable(graph));
}

// As the class with Q_OBJECT stands in this source file, its moc output must be included after it.
OXM_TEST_MAIN(TestEncPlan)
#include "tst_encplan.moc"
