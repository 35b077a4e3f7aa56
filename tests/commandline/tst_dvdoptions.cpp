/*
 * Checks the option lists that a task hands to the engine for reading a DVD or Blu-ray title. A
 * disc generated in initTestCase is read once by the real loader, and loadedTitle turns its stored
 * records into tasks; the other tests build bare tasks and set their streams, properties and
 * effect entries by hand. Expected lists come from the small builders at the top and are mostly
 * compared whole, so the order of the options counts as much as their values. One test also runs
 * the engine with such a list and measures the file it writes. The static switches of OxmTaskItem
 * are shared by all tests, so a test that changes one has to restore it.
 */
#include "commandline/dvdrules.h"
#include "commandline/oxmdvdsetting.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "loader/medialoader.h"

#include "../items/logpoints.h"
#include "items/loaderrecords.h"
#include "items/taskfixture.h"
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

#include <QCoreApplication>

namespace {

using Map = QMap<QString, QVariant>;

// The real loader's records of the titles of a DVD folder.
QList<TitleInfo> loadTitles(const QString &folder)
{
    LoaderRecords records;
    // QVERIFY returns without a value and so cannot be used in a function that returns a list; a
    // load that does not finish ends the whole run instead.
    if (!records.run([&](MediaLoader &loader) { loader.startLoadDVDFolders({folder}); }))
        qFatal("The loader did not finish reading %s", qPrintable(folder));
    return records.titles;
}

// The subtitle options with their neutral values, for the subtitle of that number.
QStringList neutralSubtitle(const QString &number)
{
    // The same six pairs in the same order as subtitleWith: neutralSubtitle("1") equals
    // subtitleWith("1", "0", "-1", "-1", "-1"). The number "-1" stands for no subtitle.
    return {"-subtitle",       number, "-subTrans",         "0",  "-sub_pos",    "-1",
            "-sub_font_color", "-1",   "-sub_border_color", "-1", "-sub_offset", "0"};
}

// All arguments are text and easy to swap: the third is the value of -sub_pos, the last two are
// the font and border colours as decimal numbers. The offset stays "0".
QStringList subtitleWith(const QString &number, const QString &transparency, const QString &line, const QString &font,
                         const QString &border)
{
    return {"-subtitle",       number, "-subTrans",         transparency, "-sub_pos",    line,
            "-sub_font_color", font,   "-sub_border_color", border,       "-sub_offset", "0"};
}

// The reader options of a 48 kHz title with every default, the fixed options after them and the end of the list.
QStringList readerAndFixedOptions(const QString &ifoThread = "1")
{
    // The "4" after -downsampling fits a 48000 Hz source only, so a task compared with this list
    // needs that sample rate. -ifo_thread has to stay the last pair, because the test of the
    // switches replaces the last element to change it.
    return {"-av_synch",        "0",
            "-deinterlace_ifo", "3",
            "-demacro",         "1",
            "-detect_24hz",     "1",
            "-dolby",           "1",
            "-downsampling",    "4",
            "-force_24hz",      "0",
            "-save_buffer",     "10",
            "-save_buffer_loc", "0",
            "-volume",          "3",
            "-sub_color",       "1",
            "-out_frame_rate",  "0",
            "-lum_filter",      "0",
            "-lum_gain",        "128",
            "-lum_offset",      "0",
            "-dvd_idct",        "1",
            "-ac3_filename",    QCoreApplication::applicationDirPath(),
            "-ifo_thread",      ifoThread};
}

QString valueOf(const QStringList &args, const QString &option)
{
    const qsizetype at = args.indexOf(option);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QStringLiteral("<none>");
}

// Audio entries of the task's effect model: "track" an embedded track, "file" an added file; a final "*" checks it.
void addAudioEntries(OxmTaskItem *task, const QStringList &entries)
{
    // Taken by reference, so that the entries land in the task's own model and not in a copy.
    OxEffectModel &model = task->itemData()->ensureEffectData();
    // "track*" becomes a checked embedded track, "file" an unchecked added file. The order of the
    // entries matters, as the tests expect the position among the tracks to pick the audio stream.
    for (const QString &entry : entries) {
        model.addDataItem(EffectCategory::Audio, {{EffectKey::AudioIsFile, entry.startsWith(u"file")},
                                                  {EffectKey::CheckState, entry.endsWith(u'*')}});
    }
}

// A DVD task of two audio streams, the second without a format, and a video stream of the given height (none for
// -1, one without a height for 0).
OxmTaskItem *dvdTask(TaskTree &tree, int videoHeight = 480, bool withAudio = true)
{
    OxmTaskItem *task = tree.add(ItemDefines::Title);
    RecordList streams;
    if (videoHeight > 0)
        streams << TaskTree::stream("video", {{"height", videoHeight}});
    else if (videoHeight == 0)
        streams << TaskTree::stream("video");
    // The second stream lacks audio_format on purpose: choosing it has to give "-audio_format -1",
    // while the first gives its format 1.
    if (withAudio) {
        streams << TaskTree::stream("audio", {{"audio_track", 0}, {"audio_format", 1}});
        streams << TaskTree::stream("audio", {{"audio_track", 1}});
    }
    task->itemData()->setStreams(streams);
    return task;
}

// Keeps the static IDCT choice as it was at construction and puts it back at the end of the scope.
// A failing QCOMPARE returns early, so a plain assignment at the end of a test would be skipped
// and the changed value would reach later tests.
struct IdctGuard
{
    int idct = OxmTaskItem::m_DVDIdct;
    ~IdctGuard() { OxmTaskItem::m_DVDIdct = idct; }
};

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Helpers therefore belong in the plain private section, where they are not taken for
// tests.
class TestDvdOptions : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the tests, and a failure here keeps them from running. The loaded records can
    // thus be relied on by the tests that need the disc.
    void initTestCase()
    {
        OxmTaskItem::m_needCreateIndex = false;
        m_folder = Test::makeFolder();
        m_titles = loadTitles(Test::makeDvdFolder(m_folder + "/MOVIE"));
        // loadedTitle indexes this list without a check of its own.
        QCOMPARE(m_titles.size(), 2);
    }

    // Nothing is chosen by hand here, so the values come from the loaded record: chain 1, the
    // first sound track, no subtitle and angle 1.
    void a_title_reads_its_disc_choices()
    {
        TaskTree tree;
        OxmTaskItem *title = loadedTitle(tree, 0);
        QStringList expected{"-pgc", "1", "-audio_track", "0", "-audio_format", "0"};
        // Appending a list to a QStringList adds its elements one by one, so the result stays
        // flat, in the order written.
        expected << neutralSubtitle("-1") << "-angle"
                 << "1" << readerAndFixedOptions();
        QCOMPARE(title->dvdInputParams(true, false, false), expected);
    }

    // The third chapter, reached by a seek, with the second sound track and the first subtitle drawn in red.
    void a_chapter_converts_with_the_tracks_chosen_for_it()
    {
        TaskTree tree;
        OxmTaskItem *title = loadedTitle(tree, 0);
        // The chapters become children of the title only through this call; child(2) below needs
        // it.
        title->showChapters(true, tree.model.indexOf(title->parent()), false);
        QCOMPARE(title->childCount(), 3);
        OxmTaskItem *chapter = title->child(2);
        OxEffectModel *effects = chapter->itemData()->effectData();
        QVERIFY(effects);
        // The entries count from 1 and the options from 0: TrackId "2" is expected as
        // "-audio_track 1" and SubIndex "1" as "-subtitle 0".
        effects->selectItemByKey(EffectCategory::Audio, EffectKey::TrackId, QStringLiteral("2"));
        effects->selectItemByKey(EffectCategory::Subtitle, EffectKey::SubIndex, QStringLiteral("1"));
        effects->setData(EffectKey::SubFontColor, QColor(Qt::red), EffectCategory::Subtitle, 0);
        effects->setData(EffectKey::SubFrameColor, QColor(Qt::white), EffectCategory::Subtitle, 0);

        const QStringList options = chapter->dvdInputParams(true, false, false);
        QStringList expected{"-pgc", "1", "-audio_track", "1", "-audio_format", "0"};
        // Red is 255 and white 16777215, because red sits in the lowest byte of the engine's
        // colour numbers.
        expected << subtitleWith("0", "0", "-1", "255", "16777215") << "-angle"
                 << "1" << readerAndFixedOptions();
        QCOMPARE(options, expected);

        const OxmTaskItemData *data = chapter->itemData();
        const qint64 startMs = OxmConvertTaskUtils::timeValue(data->propValue(Prop::Start).toString());
        const qint64 lengthMs = OxmConvertTaskUtils::timeValue(data->propValue(Prop::Duration).toString());
        // The chapter has to start well inside the title, or the seek would prove nothing, and has
        // to last more than a second, because the pitch is measured at 1.0.
        QVERIFY2(startMs > 3000 && lengthMs > 1000, qPrintable(QString::number(startMs)));
        // Keeps what stands before the first "?pgc=": the engine gets the bare source here and the
        // chain through -pgc.
        const QString source = OxmConvertTaskUtils::decodeUrl(chapter->url()).section(QStringLiteral("?pgc="), 0, 0);
        const QString out = m_folder + "/chapter.mp4";
        // Times are kept in milliseconds and passed in seconds: a length of 1500 becomes "1.500".
        // The reader options, the seek and the length stand ahead of -ifo, the encoding choices
        // after it and the output file last.
        const QStringList args = QStringList{"-@", "-threads", "1"}
                                 << options << QStringList{"-ss",      QString::number(startMs / 1000.0),
                                                           "-t",       QString::number(lengthMs / 1000.0, 'f', 3),
                                                           "-ifo",     source,
                                                           "-vcodec",  "h264",
                                                           "-acodec",  "libfaac",
                                                           "-ab",      "128k",
                                                           "-threads", "1",
                                                           "-y",       out};
        // The engine is expected in the same directory as the test program.
        const Test::ToolRun run =
            Test::runProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/enc"), args);
        QVERIFY2(run.exitCode == 0, run.errors.constData());
        const Test::MediaFacts facts = Test::mediaFacts(out);
        QCOMPARE(facts.streams, (QStringList{"video", "audio"}));
        QCOMPARE(facts.codecs, (QStringList{"h264", "aac"}));
        QCOMPARE(facts.size, QSize(720, 576));
        // The length may be off by up to 0.2 s, since sound and picture end on whole frames.
        QVERIFY2(qAbs(facts.seconds - lengthMs / 1000.0) < 0.2, qPrintable(QString::number(facts.seconds)));
        // Codec and length would fit another sound track as well; the pitch is what checks the
        // sound itself.
        const double pitch = Test::pitchAt(out, 1.0);
        QVERIFY2(qAbs(pitch - 880) < 15, qPrintable(QString::number(pitch)));
        // Looks in the engine's messages for a DVD subtitle stream being routed to an output. The
        // colours are checked only in the option list, not in the picture.
        QVERIFY2(run.errors.contains("(dvdsub) -> "), run.errors.constData());
        // Reached only when every check above has passed; after a failure the file stays in the
        // folder.
        QFile::remove(out);
    }

    void the_program_chain_is_what_follows_its_mark_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Without a chain the -pgc pair is left out altogether, and the list starts with the audio
        // pair, "-1" for a task without streams.
        QTest::newRow("none") << "/films/disc"
                              << "-audio_track"
                              << "-1";
        QTest::newRow("a title") << "dvd:///films/disc?pgc=12"
                                 << "-pgc"
                                 << "12";
        // A mark at the very start has no source before it and does not count.
        QTest::newRow("nothing before the mark") << "?pgc=3"
                                                 << "-audio_track"
                                                 << "-1";
        // The mark alone is enough for the option: its value is then empty, but the pair is kept.
        QTest::newRow("nothing after it") << "/films/disc?pgc="
                                          << "-pgc"
                                          << "";
        // Only the first mark splits the address; a later one belongs to the value.
        QTest::newRow("the first mark") << "/a?pgc=b?pgc=2"
                                        << "-pgc"
                                        << "b?pgc=2";
        QTest::newRow("with case") << "/films/disc?PGC=2"
                                   << "-audio_track"
                                   << "-1";
    }

    void the_program_chain_is_what_follows_its_mark()
    {
        QFETCH(QString, url);
        QFETCH(QString, first);
        QFETCH(QString, second);
        TaskTree tree;
        OxmTaskItem *task = tree.add(ItemDefines::Title);
        task->setUrl(url);
        const QStringList args = task->dvdInputParams(true, false, false);
        QCOMPARE(args.mid(0, 2), (QStringList{first, second}));
        // Options and values alternate, so an odd count would mean that some option lost its
        // value, even an empty one.
        QCOMPARE(args.size() % 2, 0);
    }

    void the_source_rate_decides_an_open_down_sampling_data()
    {
        QTest::addColumn<QVariant>("chosen");
        QTest::addColumn<QVariant>("sampleRate");
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("logPoints");
        // Choice 2 leaves the decision to the source rate: 48000 gives 4 and 44100 gives 3. With
        // any other rate, or none, the 2 goes through unchanged and one log point is recorded.
        // Other choices ignore the rate.
        QTest::newRow("48 kHz is kept") << QVariant(2) << QVariant(48000) << "4" << 0;
        QTest::newRow("44.1 kHz is kept") << QVariant(2) << QVariant(44100) << "3" << 0;
        QTest::newRow("as text") << QVariant("2") << QVariant("44100") << "3" << 0;
        QTest::newRow("another rate") << QVariant(2) << QVariant(32000) << "2" << 1;
        QTest::newRow("no rate") << QVariant(2) << QVariant() << "2" << 1;
        QTest::newRow("a conversion stays") << QVariant(0) << QVariant(48000) << "0" << 0;
        QTest::newRow("a kept rate stays") << QVariant(3) << QVariant(48000) << "3" << 0;
    }

    void the_source_rate_decides_an_open_down_sampling()
    {
        QFETCH(QVariant, chosen);
        QFETCH(QVariant, sampleRate);
        QFETCH(QString, option);
        QFETCH(int, logPoints);
        TaskTree tree;
        OxmTaskItem *task = dvdTask(tree);
        task->itemData()->setPropValue("downsampling", chosen);
        task->itemData()->setPropValue("sample_rate", sampleRate);
        const LogPoints log(QStringLiteral("dvdoptions.cpp"));
        QCOMPARE(valueOf(task->dvdInputParams(true, false, false), "-downsampling"), option);
        QCOMPARE(log.count(), logPoints);
        // The decision goes into the options only; the task keeps the open choice.
        QCOMPARE(task->itemData()->propValue("downsampling"), chosen);
    }

    void switches_change_only_their_own_options()
    {
        const IdctGuard guard;
        TaskTree tree;
        OxmTaskItem *task = dvdTask(tree);
        // Needed for the comparison with readerAndFixedOptions, whose "-downsampling 4" holds for
        // this rate.
        task->itemData()->setPropValue("sample_rate", 48000);
        task->itemData()->setPropValue(Prop::Angle, 2);
        const QStringList plain = task->dvdInputParams(true, false, false);
        QCOMPARE(plain.mid(plain.size() - readerAndFixedOptions().size()), readerAndFixedOptions());
        QCOMPARE(valueOf(plain, "-angle"), QStringLiteral("2"));

        QStringList threadOff = plain;
        // The last element is the value of -ifo_thread. Everything else has to stay the same when
        // the second argument is true.
        threadOff.last() = "0";
        QCOMPARE(task->dvdInputParams(true, true, false), threadOff);

        OxmTaskItem::m_DVDIdct = 0;
        QCOMPARE(valueOf(task->dvdInputParams(true, false, false), "-dvd_idct"), QStringLiteral("0"));

        task->itemData()->setPropValue("dvd_buffer_enable", false);
        task->itemData()->setPropValue("use_aspi", 0);
        const QStringList unbuffered = task->dvdInputParams(true, false, false);
        // Two pairs disappear, -save_buffer and -save_buffer_loc, hence four elements. The loop
        // also makes sure that the two properties do not turn up as options under their own names.
        QCOMPARE(unbuffered.size(), plain.size() - 4);
        for (const char *option : {"-save_buffer", "-save_buffer_loc", "-dvd_buffer_enable", "-use_aspi"})
            QVERIFY2(!unbuffered.contains(option), option);
    }

    void a_missing_angle_is_an_empty_value()
    {
        TaskTree tree;
        const QStringList args = dvdTask(tree)->dvdInputParams(true, false, false);
        QCOMPARE(valueOf(args, "-angle"), QString());
        QCOMPARE(args.size() % 2, 0);
    }

    void a_bluray_title_names_its_subtitle_by_number_data()
    {
        QTest::addColumn<QVariant>("subtitle");
        QTest::addColumn<QString>("number");
        // The number is what follows the last dot, so "a.b.7" gives "7". Text without a dot is
        // taken whole, and a final dot leaves nothing.
        QTest::newRow("a name") << QVariant("eng.3") << "3";
        QTest::newRow("several dots") << QVariant("a.b.7") << "7";
        QTest::newRow("a number") << QVariant(5) << "5";
        QTest::newRow("a final dot") << QVariant("abc.") << "";
        QTest::newRow("none") << QVariant() << "";
    }

    void a_bluray_title_names_its_subtitle_by_number()
    {
        QFETCH(QVariant, subtitle);
        QFETCH(QString, number);
        TaskTree tree;
        OxmTaskItem *task = tree.add(ItemDefines::Video);
        // For the row "none" the property is not set at all, which differs from storing an invalid
        // value.
        if (subtitle.isValid())
            task->itemData()->setPropValue(Prop::Subtitle, subtitle);
        QCOMPARE(task->bdInputParams(true, false), (QStringList{"-bd_subtitle", number}));
    }

    void the_audio_track_is_the_chosen_stream_data()
    {
        QTest::addColumn<bool>("withAudio");
        QTest::addColumn<QStringList>("entries"); // no effect model when empty
        QTest::addColumn<QVariant>("audioTrack");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("logPoints");
        const QStringList none{"-audio_track", "-1", "-audio_format", "-1"};
        const QStringList first{"-audio_track", "0", "-audio_format", "1"};
        const QStringList second{"-audio_track", "1", "-audio_format", "-1"};
        QTest::newRow("no audio streams") << false << QStringList{"track*"} << QVariant() << none << 0;
        // The checked entry wins over the property: AudioTrack says 1, yet the first track is
        // expected.
        QTest::newRow("the first track") << true << QStringList{"track*", "track"} << QVariant(1) << first << 0;
        QTest::newRow("the second, without format")
            << true << QStringList{"track", "track*"} << QVariant() << second << 0;
        QTest::newRow("no track checked") << true << QStringList{"track", "track"} << QVariant(0) << none << 0;
        // A checked file is no track of the disc, so no embedded track is read, whatever the
        // property says.
        QTest::newRow("only an added file") << true << QStringList{"track", "file*"} << QVariant(0) << none << 0;
        // The third entry points past the two streams of the source. That gives the neutral pairs,
        // as if nothing were chosen, but leaves a log point.
        QTest::newRow("a track the source lacks")
            << true << QStringList{"track", "track", "track*"} << QVariant() << none << 1;
        // Without a model the property decides, and without a property the first stream is taken.
        // A value of -1 is a valid "none" and is not logged, unlike the out-of-range 2.
        QTest::newRow("no model, no choice") << true << QStringList{} << QVariant() << first << 0;
        QTest::newRow("no model, the second") << true << QStringList{} << QVariant(1) << second << 0;
        QTest::newRow("no model, none") << true << QStringList{} << QVariant(-1) << none << 0;
        QTest::newRow("no model, out of range") << true << QStringList{} << QVariant(2) << none << 1;
    }

    void the_audio_track_is_the_chosen_stream()
    {
        QFETCH(bool, withAudio);
        QFETCH(QStringList, entries);
        QFETCH(QVariant, audioTrack);
        QFETCH(QStringList, options);
        QFETCH(int, logPoints);
        TaskTree tree;
        OxmTaskItem *task = dvdTask(tree, 480, withAudio);
        if (!entries.isEmpty())
            addAudioEntries(task, entries);
        if (audioTrack.isValid())
            task->itemData()->setPropValue(Prop::AudioTrack, audioTrack);
        const LogPoints log(QStringLiteral("dvdtracks.cpp"));
        QCOMPARE(task->getDVDAudioParam(false), options);
        QCOMPARE(task->getDVDAudioParam(true), options);
        // Both calls above count, so a row with one log point expects two.
        QCOMPARE(log.count(), logPoints * 2);
    }

    void without_a_model_the_subtitle_is_the_property_data()
    {
        QTest::addColumn<QVariant>("subtitle");
        QTest::addColumn<QString>("number");
        QTest::newRow("none") << QVariant() << "-1";
        // The property already counts from 0 and is passed on as it is, unlike SubIndex of the
        // effect entries. Text that is no number gives "-1".
        QTest::newRow("the third") << QVariant(2) << "2";
        QTest::newRow("as text") << QVariant("1") << "1";
        QTest::newRow("no number") << QVariant("eng") << "-1";
    }

    void without_a_model_the_subtitle_is_the_property()
    {
        QFETCH(QVariant, subtitle);
        QFETCH(QString, number);
        TaskTree tree;
        OxmTaskItem *task = dvdTask(tree);
        if (subtitle.isValid())
            task->itemData()->setPropValue(Prop::Subtitle, subtitle);
        QCOMPARE(task->getDVDSubtitleParam(true, false), neutralSubtitle(number));
    }

    // The second of two subtitle entries is chosen and styled as given.
    void the_chosen_subtitle_is_drawn_in_its_style_data()
    {
        QTest::addColumn<Map>("style");
        QTest::addColumn<int>("videoHeight"); // -1 no video stream, 0 one without a height
        QTest::addColumn<QSize>("baseSize");
        QTest::addColumn<bool>("applyStyle");
        QTest::addColumn<QStringList>("options");
        const QSize pal(720, 576);
        // The position was set in a picture of the base height and is scaled to the height of the
        // video: 301 * 480 / 576 = 250.8, cut to 250.
        const Map placed{{"dvdsubtitleposeditbyuser", true}, {"sub_vposition", 301}};
        const Map colours{{"sub_fontcolor", QColor(Qt::red)}, {"sub_framecolor", QColor(Qt::blue)}};
        QTest::newRow("a disc entry keeps the disc's colours")
            << Map{} << 480 << pal << true << subtitleWith("1", "0", "-1", "-1", "-1");
        QTest::newRow("style not asked for") << colours << 480 << pal << false << neutralSubtitle("1");
        QTest::newRow("transparency") << Map{{"sub_transparency", 50}} << 480 << pal << true
                                      << subtitleWith("1", "50", "-1", "-1", "-1");
        QTest::newRow("placed in a taller picture")
            << placed << 480 << pal << true << subtitleWith("1", "0", "250", "-1", "-1");
        // Scaling works upwards too: 400 * 576 / 480 = 480.
        QTest::newRow("placed in a shorter picture")
            << Map{{"dvdsubtitleposeditbyuser", true}, {"sub_vposition", 400}} << 576 << QSize(640, 480) << true
            << subtitleWith("1", "0", "480", "-1", "-1");
        // A base height of 0, or the -1 of an empty QSize, cannot be divided by sensibly, so the
        // position stays 301.
        QTest::newRow("no base height") << placed << 480 << QSize(720, 0) << true
                                        << subtitleWith("1", "0", "301", "-1", "-1");
        QTest::newRow("no base size") << placed << 480 << QSize() << true << subtitleWith("1", "0", "301", "-1", "-1");
        QTest::newRow("no video stream") << placed << -1 << pal << true << subtitleWith("1", "0", "301", "-1", "-1");
        // A stream without a height counts as height 0 and scales the position to 0, whereas a
        // task with no video stream keeps it unscaled.
        QTest::newRow("a video without height")
            << placed << 0 << pal << true << subtitleWith("1", "0", "0", "-1", "-1");
        QTest::newRow("own colours") << colours << 480 << pal << true
                                     << subtitleWith("1", "0", "-1", "255", "16711680");
        // One own colour is enough to leave the disc's colours: the missing border becomes 0, not
        // -1.
        QTest::newRow("only a font colour") << Map{{"sub_fontcolor", QColor(Qt::white)}} << 480 << pal << true
                                            << subtitleWith("1", "0", "-1", "16777215", "0");
        // The flag outranks colours that are present: both options go back to -1.
        Map byDefault = colours;
        byDefault.insert("fontstyleusedefault", true);
        QTest::newRow("the default style")
            << byDefault << 480 << pal << true << subtitleWith("1", "0", "-1", "-1", "-1");
        // An explicit false asks for the own style even though no colour is set, so both colours
        // become 0.
        QTest::newRow("own style without colours")
            << Map{{"fontstyleusedefault", false}} << 480 << pal << true << subtitleWith("1", "0", "-1", "0", "0");
    }

    void the_chosen_subtitle_is_drawn_in_its_style()
    {
        QFETCH(Map, style);
        QFETCH(int, videoHeight);
        QFETCH(QSize, baseSize);
        QFETCH(bool, applyStyle);
        QFETCH(QStringList, options);
        TaskTree tree;
        OxmTaskItem *task = dvdTask(tree, videoHeight);
        OxEffectModel model;
        model.setBaseSize(baseSize);
        // This first entry stays unchecked; a result with number "0" would mean that the check
        // state was ignored.
        model.addDataItem(EffectCategory::Subtitle, {{EffectKey::SubFromFile, false}, {EffectKey::SubIndex, "1"}});
        Map chosen = style;
        // Inserted after the row's style is copied, so these keys hold whatever the row contains.
        chosen.insert(EffectKey::SubFromFile, false);
        chosen.insert(EffectKey::SubIndex, "2");
        chosen.insert(EffectKey::CheckState, true);
        model.addDataItem(EffectCategory::Subtitle, chosen);
        task->itemData()->setEffectData(model);
        QCOMPARE(task->getDVDSubtitleParam(applyStyle, false), options);
        QCOMPARE(task->getDVDSubtitleParam(applyStyle, true), options);
    }

    void colours_in_the_engine_units_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("number");
        // The number is red + 256 * green + 65536 * blue, so blue is 255 * 65536 = 16711680. An
        // invalid colour gives 0, the same as black.
        QTest::newRow("red") << QColor(Qt::red) << 255;
        QTest::newRow("green") << QColor(Qt::green) << 65280;
        QTest::newRow("blue") << QColor(Qt::blue) << 16711680;
        QTest::newRow("white") << QColor(Qt::white) << 16777215;
        QTest::newRow("invalid") << QColor() << 0;
    }

    void colours_in_the_engine_units()
    {
        QFETCH(QColor, colour);
        QFETCH(int, number);
        QCOMPARE(DvdRules::colourNumber(colour), number);
    }

    void lines_and_rates_in_the_engine_units()
    {
        QCOMPARE(DvdRules::subtitleLine(301, 480, 576), 250);
        // -10 * 480 / 576 is -8.3; rounding down would give -9.
        QCOMPARE(DvdRules::subtitleLine(-10, 480, 576), -8); // truncated toward zero
        // Without a video height, or with a base height that is not positive, the line comes back
        // unchanged.
        QCOMPARE(DvdRules::subtitleLine(301, std::nullopt, 576), 301);
        QCOMPARE(DvdRules::subtitleLine(301, 480, -1), 301);
        // A choice other than 2 is returned without regard to the rate, which would otherwise give
        // 3 here.
        QCOMPARE(DvdRules::downsamplingFor(1, 44100), std::optional(1));
        // No value means that the rate decides nothing; the caller then keeps the 2 and logs it,
        // as the row "another rate" expects.
        QCOMPARE(DvdRules::downsamplingFor(2, 96000), std::nullopt);
    }

private:
    // A title of the generated disc, as an import gives it to its task.
    OxmTaskItem *loadedTitle(TaskTree &tree, int number)
    {
        // Works on a copy, so the shared records stay as loaded for the next test.
        TitleInfo record = m_titles.at(number);
        OxmTaskItem *root = tree.add(ItemDefines::DvdFolder);
        OxmTaskItem *title = tree.add(ItemDefines::Title, root);
        title->setDVDTitleInfo(record, tree.model.indexOf(root));
        return title;
    }

    QString m_folder;
    // Filled once in initTestCase and only read afterwards.
    QList<TitleInfo> m_titles;
};

OXM_TEST_MAIN(TestDvdOptions)
#include "tst_dvdoptions.moc"
