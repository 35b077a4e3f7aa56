/*
 * Checks how a task reckons its frame rate, bit rates, quality levels and output size from its
 * profile and its source's streams. A test typically builds a TaskTree, lets addTask put a
 * template with overriding values on an item, gives the item streams and asks it for a number. A
 * readable profile value usually decides, then the source's streams, then a fixed or size-based
 * figure, though some codecs and task kinds set their own rule. Once a task is done, measured file
 * sizes replace the estimate. Trees are local to a test, so nothing is carried over between rows.
 */
#include "conversion/oxconsoleprocess.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "output/raterules.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"

#include "items/taskfixture.h"
#include "support/sandbox.h"

namespace {

using Kind = ItemDefines::ITEM_TYPE;

// Looks the template up under its name plus the common suffix. An unknown name gives an empty
// string rather than a failure, so a misspelt template shows up only as odd numbers later in the
// test.
QString templateOf(const char *name)
{
    const OxProfileTemplate *found =
        OxProfileManager::instance(nullptr, false)->findTemplate(QString::fromLatin1(name) + Ox::TemplateSuffix);
    return found ? found->url : QString();
}

// A task of the kind whose profile is the template with the given values over it.
OxmTaskItem *addTask(TaskTree &tree, const char *templateName, const QMap<QString, QVariant> &params = {},
                     Kind kind = Kind::Video, OxmTaskItem *parent = nullptr)
{
    OxmTaskItem *item = tree.add(kind, parent);
    // The reference matters: the values must land in the item's own profile, not in a copy.
    OxmProfileData &profile = item->itemData()->profile();
    profile.setUrl(templateOf(templateName));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        profile.setParam(it.key(), it.value());
    return item;
}

// Builds a list with a single video stream. The bit rate and frame rate are passed as text while
// the sides are numbers, so the code under test has to parse the rates itself.
RecordList videoSource(int width, int height, const char *bitrate, const char *frameRate = "25")
{
    return {TaskTree::stream("video", {{"width", width},
                                       {"height", height},
                                       {"bitrate", QString::fromLatin1(bitrate)},
                                       {"frame_rate", QString::fromLatin1(frameRate)}})};
}

} // namespace

class TestRates : public QObject
{
    Q_OBJECT

private slots:
    // The source runs at 24, which differs from the 29.97 fallback, so the result tells where the
    // rate came from. A rate of zero, unreadable text and "Auto" without a video stream all fall
    // back to 29.97.
    void frame_rate_data()
    {
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<bool>("hasVideo");
        QTest::addColumn<double>("result");
        QTest::newRow("a number") << QVariant("25") << true << 25.0;
        // This is 29.97003, not the 29.97 of the fallback, so the row fails if the fraction is not
        // worked out.
        QTest::newRow("a fraction") << QVariant("30000/1001") << true << 30000.0 / 1001.0;
        QTest::newRow("auto takes the source's") << QVariant("auto") << true << 24.0;
        QTest::newRow("IGNORE_ME takes the source's") << QVariant("IGNORE_ME") << true << 24.0;
        QTest::newRow("no video to take it from") << QVariant("Auto") << false << 29.97;
        QTest::newRow("zero") << QVariant("0") << true << 29.97;
        QTest::newRow("missing") << QVariant() << true << 29.97;
        QTest::newRow("unreadable") << QVariant("fast") << true << 29.97;
    }

    void frame_rate()
    {
        QFETCH(QVariant, rate);
        QFETCH(bool, hasVideo);
        QFETCH(double, result);
        TaskTree tree;
        OxmTaskItem *item = addTask(tree, "mp4");
        // An invalid QVariant stands for "leave the template alone"; the "missing" row thus tests
        // the template's own setting.
        if (rate.isValid())
            item->itemData()->profile().setParam(Param::FrameRate, rate);
        if (hasVideo)
            item->itemData()->setStreams(videoSource(640, 480, "1000", "24"));
        QCOMPARE(item->getCurFrameRate(), result);
    }

    // The parent item has a profile rate of 10 and a stream at 24. "Auto" on the output profile
    // must give 24: it looks at the parent's streams, not at the parent's profile. A number of its
    // own then goes before both.
    void an_output_profile_reads_its_rate_and_its_sources_streams()
    {
        TaskTree tree;
        OxmTaskItem *source = addTask(tree, "mp4", {{"r", "10"}});
        source->itemData()->setStreams(videoSource(640, 480, "1000", "24"));
        OxmTaskItem *output = addTask(tree, "mp4", {{"r", "Auto"}}, Kind::OutputProfile, source);
        QCOMPARE(output->getCurFrameRate(), 24.0);
        output->itemData()->profile().setParam(Param::FrameRate, "15");
        QCOMPARE(output->getCurFrameRate(), 15.0);
    }

    // The source track has 96,000, so that result means the profile's value was not used. Only
    // values ending in k or K are read, which is why a plain "128000" falls through to the source.
    // Muted sound gives 0 whatever the rate says.
    void audio_bitrate_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<int>("result");
        const QVariantMap clear{{"ab", ""}, {"vcodec", ""}};
        QTest::newRow("lower k") << "mp4" << QVariantMap{{"ab", "128k"}} << 128'000;
        QTest::newRow("upper K") << "mp4" << QVariantMap{{"ab", "128K"}} << 128'000;
        QTest::newRow("a fraction of a kilobit") << "mp4" << QVariantMap{{"ab", "0.5k"}} << 500;
        QTest::newRow("no sound") << "mp4" << QVariantMap{{"ab", "128k"}, {"an", true}} << 0;
        QTest::newRow("a plain number: the source decides") << "mp4" << QVariantMap{{"ab", "128000"}} << 96'000;
        // DV has a fixed sound rate that goes before the source's 96,000.
        QTest::newRow("DV") << "mp4" << QVariantMap{{"ab", ""}, {"vcodec", "dvvideo"}} << 1'500'000;
        // Lossless WMA ignores the 128k in the profile.
        QTest::newRow("lossless WMA") << "mp3" << QVariantMap{{"acodec", "wmalsl"}, {"ab", "128k"}} << 768'000;
        // PCM is counted from its samples: 48,000 * 2 channels * 16 bits = 1,536,000; the 8-bit
        // row gives half of that.
        QTest::newRow("16-bit PCM") << "wav"
                                    << QVariantMap{{"acodec", "pcm_s16le"}, {"ab", ""}, {"ar", 48000}, {"ac", 2}}
                                    << 1'536'000;
        QTest::newRow("8-bit PCM") << "wav" << QVariantMap{{"acodec", "pcm_u8"}, {"ab", ""}, {"ar", 48000}, {"ac", 2}}
                                   << 768'000;
        QTest::newRow("the source's") << "mp4" << clear << 96'000;
    }

    void audio_bitrate()
    {
        QFETCH(QString, templateName);
        QFETCH(QVariantMap, params);
        QFETCH(int, result);
        TaskTree tree;
        // The temporary byte array lives until the end of this statement, so the pointer is valid
        // throughout the addTask call, which turns it into a QString.
        OxmTaskItem *item = addTask(tree, templateName.toLatin1().constData(), params);
        item->itemData()->setStreams({TaskTree::stream("audio", {{"bitrate", "96000"}})});
        QCOMPARE(item->audioOutputBitrate(), result);
    }

    // A disc's track states no bit rate: a lossless output is reckoned by its samples, at the profile's rate and
    // channels, else at the track's.
    void a_track_without_a_rate_counts_its_samples_data()
    {
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<int>("result");
        // 44,100 * 2 * 16 = 1,411,200, although the track itself has 48,000 and six channels.
        QTest::newRow("the profile's rate and channels") << QVariantMap{{"ar", 44100}, {"ac", 2}} << 44'100 * 2 * 16;
        QTest::newRow("the track's, where the profile leaves them open")
            << QVariantMap{{"ar", ""}, {"ac", ""}} << 48'000 * 6 * 16;
    }

    void a_track_without_a_rate_counts_its_samples()
    {
        QFETCH(QVariantMap, params);
        QFETCH(int, result);
        TaskTree tree;
        OxmTaskItem *title = addTask(tree, "flac", params, Kind::Title);
        // The stream has no bitrate entry on purpose; that is what forces the count by samples.
        title->itemData()->setStreams({TaskTree::stream("audio", {{"sample_rate", 48000}, {"channels", 6}})});
        QCOMPARE(title->audioOutputBitrate(), result);
        // The length is in milliseconds: 8 seconds of bits divided by 8 bits a byte equals the bit
        // rate, so the same number serves for both checks.
        QCOMPARE(title->outputSize(8000), qint64(result));
    }

    // A joint video takes its rates from its parts. Without a part both are 0; a part without
    // streams gives the minimum figures of 4000 and 200,000; once the part has streams, their
    // rates are reported by the parent.
    void parts_stand_for_their_root()
    {
        TaskTree tree;
        OxmTaskItem *joined = addTask(tree, "mp4", {{"ab", ""}, {"b", ""}}, Kind::JointVideo);
        QCOMPARE(joined->audioOutputBitrate(), 0);
        QCOMPARE(joined->videoOutputBitrate(), 0);
        OxmTaskItem *part = tree.add(Kind::VideoComponent, joined);
        QCOMPARE(joined->audioOutputBitrate(), 4000);
        QCOMPARE(joined->videoOutputBitrate(), 200'000);
        part->itemData()->setStreams(videoSource(640, 480, "900000")
                                     + RecordList{TaskTree::stream("audio", {{"bitrate", "64000"}})});
        QCOMPARE(joined->audioOutputBitrate(), 64'000);
        QCOMPARE(joined->videoOutputBitrate(), 900'000);
    }

    // Video rates are read more strictly than audio rates: "1.5k" gives 0 although audio accepts
    // "0.5k", and an upper K is not recognised, so the source's 700,000 is used. Audio and picture
    // profiles have no video rate even with "b" set.
    void video_bitrate_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<qint64>("result");
        QTest::newRow("kilobits") << "mp4" << QVariantMap{{"b", "1200k"}} << 1'200'000LL;
        QTest::newRow("a fraction is unreadable") << "mp4" << QVariantMap{{"b", "1.5k"}} << 0LL;
        QTest::newRow("upper K: the source decides") << "mp4" << QVariantMap{{"b", "1200K"}} << 700'000LL;
        QTest::newRow("DV") << "mp4" << QVariantMap{{"b", ""}, {"vcodec", "dvvideo"}} << 26'500'000LL;
        QTest::newRow("an audio profile") << "mp3" << QVariantMap{{"b", "1200k"}} << 0LL;
        QTest::newRow("a picture profile") << "jpg" << QVariantMap{{"b", "1200k"}} << 0LL;
        // The digits alone fit in 64 bits, but times 1000 they come to about 10^20, beyond the
        // largest qint64 of about 9.2 * 10^18. The result must be 0, not a wrapped number.
        QTest::newRow("too large to be a rate") << "mp4" << QVariantMap{{"b", "99999999999999999k"}} << 0LL;
    }

    void video_bitrate()
    {
        QFETCH(QString, templateName);
        QFETCH(QVariantMap, params);
        QFETCH(qint64, result);
        TaskTree tree;
        OxmTaskItem *item = addTask(tree, templateName.toLatin1().constData(), params);
        item->itemData()->setStreams(videoSource(640, 480, "700000"));
        QCOMPARE(item->videoOutputBitrate(), result);
    }

    // The levels are 130, 100 and 70 percent of the rate in whole kilobits, with the fraction cut
    // off: 96k gives 124.8 and 67.2, written as 124k and 67k.
    void quality_levels_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<QStringList>("levels");
        QTest::newRow("1000k") << 1'000'000 << QStringList{"1300k", "1000k", "700k"};
        QTest::newRow("96k") << 96'000 << QStringList{"124k", "96k", "67k"};
        QTest::newRow("nothing") << 0 << QStringList{"0k", "0k", "0k"};
    }

    void quality_levels()
    {
        QFETCH(int, rate);
        QFETCH(QStringList, levels);
        TaskTree tree;
        OxmTaskItem *item = addTask(tree, "mp4");
        item->setVideoBitrates(rate);
        const OxmProfileData &profile = item->itemData()->profile();
        // The middle level is also the profile's current bit rate, so setVideoBitrates has to
        // write both places.
        QCOMPARE(profile.paramText(Param::VideoBitrate), levels.at(1));
        for (int level = 0; level < 3; ++level)
            QCOMPARE(profile.qualityData(Param::VideoQuality, level), levels.at(level));
    }

    // The rate starts from the file's overall rate or the stream's, is scaled by the ratio of the
    // picture areas and is then held within bounds. The divisor 2,073,600 is 1920 * 1080. The LL
    // suffixes are needed because a product such as 640 * 480 * 6,000,000 does not fit in 32 bits.
    void rate_from_the_source_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("streamRate");
        QTest::addColumn<int>("overall");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("result");
        // The overall rate is 300,000 above the stream's, and the result is the overall rate less
        // 100,000. Two rows down the gap is only 200,000, and the stream's own rate is used.
        QTest::newRow("overall rate well above the stream's")
            << "mp4"
            << "mp4" << 1920 << 1080 << "3000000" << 3'300'000 << "ignore_me" << 3'200'000;
        // 1280x720 has 4/9 of the pixels of 1920x1080, so 3,200,000 becomes 1,422,222.
        QTest::newRow("scaled to a smaller size") << "mp4"
                                                  << "mp4" << 1920 << 1080 << "3000000" << 3'300'000 << "1280x720"
                                                  << int(3'200'000LL * 1280 * 720 / (1920 * 1080));
        QTest::newRow("overall rate close to the stream's")
            << "mp4"
            << "mp4" << 1920 << 1080 << "3000000" << 3'200'000 << "AUTO" << 3'000'000;
        // 640x480 allows 888,888, well below the stream's 2,000,000. At 320x240 the limit falls to
        // a quarter, 222,222.
        QTest::newRow("flash is capped") << "flv"
                                         << "flv" << 640 << 480 << "2000000" << 0 << "ignore_me"
                                         << int(640LL * 480 * 6'000'000 / 2'073'600);
        QTest::newRow("flash at a quarter of the size")
            << "flv"
            << "flv" << 640 << 480 << "2000000" << 0 << "320x240" << int(640LL * 480 * 6'000'000 / 2'073'600 / 4);
        // 100,000 is too little for 640x480 and is raised to 1,777,777, which is 12,000,000 scaled
        // down from full HD by area.
        QTest::newRow("a low rate is raised to what the size asks")
            << "mp4"
            << "mp4" << 640 << 480 << "100000" << 0 << "ignore_me" << int(640LL * 480 * 12'000'000 / 2'073'600);
        // The size rule alone would give 111,111 for 160x120, so the minimum of 200,000 takes
        // over.
        QTest::newRow("a tiny picture at least 200 kb/s")
            << "mp4"
            << "mp4" << 160 << 120 << "100000" << 0 << "ignore_me" << 200'000;
        QTest::newRow("an unreadable size") << "mp4"
                                            << "mp4" << 640 << 480 << "1000000" << 0 << "big" << 0;
    }

    void rate_from_the_source()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, ext);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, streamRate);
        QFETCH(int, overall);
        QFETCH(QString, size);
        QFETCH(int, result);
        TaskTree tree;
        OxmTaskItem *item = addTask(tree, templateName.toLatin1().constData(), {{"/ext_name", ext}});
        item->itemData()->setStreams(videoSource(width, height, streamRate.toLatin1().constData()));
        // An overall rate of 0, as in the later rows, stands for a file without one, leaving the
        // stream's rate.
        item->itemData()->setPropValue(Prop::Bitrate, overall);
        QCOMPARE(item->calcBitrateFromSource(size), result);
    }

    // For a disc title the stream's 5,000,000 is ignored: 720 * 480 * 12,000,000 / 2,073,600 is
    // exactly 2,000,000. A task without streams is treated as 320x240, and swf takes the lower
    // base of 6,000,000, giving 222,222.
    void discs_and_missing_video_take_the_size_rule()
    {
        TaskTree tree;
        OxmTaskItem *title = addTask(tree, "mp4", {{"/ext_name", "mp4"}}, Kind::Title);
        title->itemData()->setStreams(videoSource(720, 480, "5000000"));
        QCOMPARE(title->calcBitrateFromSource("ignore_me"), 2'000'000);
        OxmTaskItem *sound = addTask(tree, "mp4", {{"/ext_name", "swf"}});
        QCOMPARE(sound->calcBitrateFromSource("ignore_me"), int(320LL * 240 * 6'000'000 / 2'073'600));
    }

    // Only the exact lower-case "ignore_me" on a video profile lets the source set the bit rate.
    // Otherwise the "1k" put in the profile has to survive; it is low enough not to be mistaken
    // for a derived rate.
    void quality_follows_the_source_only_for_a_source_sized_output_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("derived");
        QTest::newRow("source size") << "mp4"
                                     << "ignore_me" << true;
        QTest::newRow("other case") << "mp4"
                                    << "Ignore_me" << false;
        QTest::newRow("empty") << "mp4"
                               << "" << false;
        QTest::newRow("a size") << "mp4"
                                << "640x480" << false;
        QTest::newRow("pictures") << "jpg"
                                  << "ignore_me" << false;
    }

    void quality_follows_the_source_only_for_a_source_sized_output()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, size);
        QFETCH(bool, derived);
        TaskTree tree;
        OxmTaskItem *item = addTask(tree, templateName.toLatin1().constData(), {{"s", size}, {"b", "1k"}});
        item->itemData()->setStreams(videoSource(1920, 1080, "4000000"));
        item->initVideoQualityData();
        QCOMPARE(item->itemData()->profile().paramText(Param::VideoBitrate), derived ? "4000k" : "1k");
        // An explicit refresh works out the rate whatever the profile's own size says, even for
        // the picture profile. 960x540 is a quarter of the source's area, so 4,000,000 becomes
        // 1000k.
        item->refreshVideoQualityDataByVideoSize("960x540");
        QCOMPARE(item->itemData()->profile().paramText(Param::VideoBitrate), "1000k");
    }

    // The mark survives only if the first -vcodec names a GPU encoder and the decoder is not "DS".
    // The last row has no value after -vcodec, so reading the next argument unchecked would run
    // past the end.
    void gpu_mark_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<bool>("marked");
        QTest::newRow("CUDA") << QStringList{"-i", "a", "-vcodec", "cuh264", "out"} << "" << true;
        QTest::newRow("ATI") << QStringList{"-vcodec", "atih264", "out"} << "" << true;
        QTest::newRow("platform decoder") << QStringList{"-vcodec", "cuh264", "out"} << "DS" << false;
        QTest::newRow("software") << QStringList{"-vcodec", "h264", "out"} << "" << false;
        QTest::newRow("only the first codec counts")
            << QStringList{"-vcodec", "h264", "-vcodec", "cuh264", "out"} << "" << false;
        QTest::newRow("no codec") << QStringList{"-i", "a", "out"} << "" << false;
        QTest::newRow("a codec option at the end") << QStringList{"-vcodec"} << "" << false;
    }

    void gpu_mark()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, decoder);
        QFETCH(bool, marked);
        TaskTree tree;
        OxmTaskItem *item = addTask(tree, "mp4");
        item->itemData()->setDecodeFormat(decoder);
        OxConsoleProcess process;
        // The mark starts as true, so the rows that expect false prove that setGpuParams clears
        // it.
        process.setProperty(RunProp::UseGpuAccelerator, true);
        item->setTp(&process);
        const QStringList before = args;
        item->setGpuParams(args);
        QCOMPARE(process.property(RunProp::UseGpuAccelerator).toBool(), marked);
        // setGpuParams takes the list but must leave it unchanged; its only visible effect here is
        // the property.
        QCOMPARE(args, before);
        // The process is declared after the tree and so is destroyed first; detaching it keeps the
        // item from holding a dangling pointer while the tree is torn down.
        item->setTp(nullptr);
    }

    // The estimate is pixels * 3 bytes * number of pictures, divided by 20 for JPG and gif, by 3
    // for png and left whole for BMP.
    void estimate_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<qint64>("bytes");
        // Ten seconds at one picture every two seconds make five pictures: 640 * 480 * 3 * 5 =
        // 4,608,000 bytes.
        const qint64 five = 640LL * 480 * 5 * 3;
        QTest::newRow("JPG") << QSize(640, 480) << 10'000LL << "1/2"
                             << "JPG" << five / 20;
        QTest::newRow("gif") << QSize(640, 480) << 10'000LL << "1/2"
                             << "gif" << five / 20;
        QTest::newRow("png") << QSize(640, 480) << 10'000LL << "1/2"
                             << "png" << five / 3;
        QTest::newRow("BMP") << QSize(640, 480) << 10'000LL << "1/2"
                             << "BMP" << five;
        // 10.5 seconds hold 5.25 intervals; the begun one counts as a picture, so six are
        // expected.
        QTest::newRow("a part picture more") << QSize(640, 480) << 10'500LL << "1/2"
                                             << "BMP" << five / 5 * 6;
        // A rate without a slash names no interval, and the estimate is 0. An interval of zero or
        // unreadable text instead counts as one second: 10 pictures of 10 * 10 * 3 bytes make
        // 3000.
        QTest::newRow("no fraction") << QSize(640, 480) << 10'000LL << "25"
                                     << "BMP" << 0LL;
        QTest::newRow("no interval: one a second") << QSize(10, 10) << 10'000LL << "1/0"
                                                   << "BMP" << 3000LL;
        QTest::newRow("unreadable interval") << QSize(10, 10) << 10'000LL << "1/abc"
                                             << "BMP" << 3000LL;
    }

    void estimate()
    {
        QFETCH(QSize, size);
        QFETCH(qint64, length);
        QFETCH(QString, rate);
        QFETCH(QString, codec);
        QFETCH(qint64, bytes);
        QCOMPARE(OutputRate::pictureSequenceBytes(size, length, rate, codec), bytes);
    }

    // Follows one item from estimate to measurement. The steps build on each other: the profile is
    // emptied and refilled, files are written before the status becomes Done, and the stored size
    // is then invalidated and measured again.
    void output_size_is_estimated_until_measured()
    {
        const QString folder = Test::makeFolder();
        TaskTree tree;
        OxmTaskItem *item = addTask(tree, "mp4", {{"b", "1k"}, {"ab", ""}, {"vs", ""}});
        // 1000 bits a second over 8 seconds make 8000 bits, or 1000 bytes.
        QCOMPARE(item->outputSize(8000), 1000);
        QCOMPARE(addTask(tree, "mp4", {{"b", "1k"}})->outputSize(0), 0);
        // Without a profile there is nothing to estimate from, so the size is 0 and not the
        // previous 1000.
        item->itemData()->profile() = OxmProfileData();
        QCOMPARE(item->outputSize(8000), 0);
        item->itemData()->profile().setUrl(templateOf("mp4"));
        item->itemData()->profile().setParam(Param::SplitSize, "");
        item->itemData()->profile().setParam(Param::VideoBitrate, "1k");

        item->itemData()->setTargetPath(folder + "/clip.mp4");
        // The parts are counted from -00 upwards until a number is missing. With no -02, the 3
        // bytes of -03 stay out, and the sum is 100 + 20 = 120. The files must exist before the
        // status is set to Done.
        Test::writeFile(folder + "/clip-00.mp4", QByteArray(100, 'x'));
        Test::writeFile(folder + "/clip-01.mp4", QByteArray(20, 'x'));
        Test::writeFile(folder + "/clip-03.mp4", QByteArray(3, 'x'));
        item->setStatus(int(Oxm::Done), Oxm::StatusResultRole);
        QCOMPARE(item->outputSize(8000), 120);
        // A stored size of -1 means "not measured", and the estimate returns although the files
        // are still there.
        item->setProperty(Prop::RealOutputSize.data(), -1);
        QCOMPARE(item->outputSize(8000), 1000);
        // Leaving Done and coming back to it brings the measured size back, and the property holds
        // the 120 again.
        item->setStatus(int(Oxm::Failed), Oxm::StatusResultRole);
        item->setStatus(int(Oxm::Done), Oxm::StatusResultRole);
        QCOMPARE(item->outputSize(8000), 120);
        QCOMPARE(item->property(Prop::RealOutputSize.data()).toLongLong(), 120);
    }

    // The length of 0 would make an estimate 0, so the 7 shows that the file was measured. It also
    // must not be added twice, which would give 14.
    void a_finished_gif_counts_once()
    {
        const QString folder = Test::makeFolder();
        TaskTree tree;
        OxmTaskItem *item = addTask(tree, "gif");
        item->itemData()->setTargetPath(Test::writeFile(folder + "/anim.gif", QByteArray(7, 'x')));
        item->setStatus(int(Oxm::Done), Oxm::StatusResultRole);
        QCOMPARE(item->outputSize(0), 7);
    }

    // Volumes of 0 and 300 are stored as given: 0 is a real value and not "unset", and 300 is not
    // cut to 100.
    void profile_volume_and_devices()
    {
        TaskTree tree;
        OxmTaskItem *item = addTask(tree, "mp4");
        item->setProfileVol(0);
        QCOMPARE(item->itemData()->profile().param(Param::Volume), QVariant(0));
        item->setProfileVol(300);
        QCOMPARE(item->itemData()->profile().param(Param::Volume), QVariant(300));

        const struct
        {
            const char *url;
            bool psp;
            bool apple;
            // The prefix must match exactly, so upper case, a leading space or a single slash
            // means no device. itunes counts as a device but not as an Apple device, so the third
            // flag cannot be derived from the other two.
            bool device;
        } rows[] = {
            {"psp://x", true, false, true},     {"ipod://x", false, true, true},    {"ipad://x", false, true, true},
            {"iphone://x", false, true, true},  {"itunes://x", false, false, true}, {"IPOD://x", false, false, false},
            {" ipod://x", false, false, false}, {"ipod:/x", false, false, false},   {"", false, false, false},
        };
        for (const auto &row : rows) {
            const QString url = QString::fromLatin1(row.url);
            // The loop has no row names, so the url is passed as the message to show which entry
            // failed.
            QVERIFY2(OxmTaskItem::isOutputToPSP(url) == row.psp, row.url);
            QVERIFY2(OxmTaskItem::isOutputToAppleDevice(url) == row.apple, row.url);
            QVERIFY2(OxmTaskItem::isOutputToDevice(url) == row.device, row.url);
        }
    }
};

OXM_TEST_MAIN(TestRates)
#include "tst_rates.moc"
