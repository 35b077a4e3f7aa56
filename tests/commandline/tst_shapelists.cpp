// Whole argument lists of the main shapes of task, each filled by the real loader over generated media and given a
// shipped template as an import gives it: the line that print-only mode logs, then the run of the same stage through
// the real engine, judged by what ffprobe finds in the output.

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxpref.h"
#include "itemdata/itemcdroot.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/taskfixture.h"
#include "loader/medialoader.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"

#include "printonly.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>

namespace {

using Record = QMap<QString, QVariant>;
using Records = QVector<QMap<QString, QVariant>>;

constexpr int ImportTimeoutMs = 120'000;
constexpr int RunTimeoutMs = 90'000;

OxProfileManager *manager()
{
    return OxProfileManager::instance(nullptr, false);
}

QString templateUrl(const QString &id)
{
    return manager()->profileFolder() + u'/' + id + QStringLiteral(".format.xml");
}

// What the import controller does with each record of the loader, in its order, for one import.
class Importer : public QObject
{
public:
    explicit Importer(TaskTree &tree) : m_tree(tree) {}

    // Runs the import that start begins and answers the tasks it made, in the order of the records.
    QList<OxmTaskItem *> run(const std::function<void(MediaLoader &)> &start)
    {
        m_made.clear();
        bool ended = false;
        auto *loader = new MediaLoader;
        constexpr auto blocking = Qt::BlockingQueuedConnection;
        connect(loader, &MediaLoader::addAVItem, this, &Importer::addFile, blocking);
        connect(loader, &MediaLoader::addDVDRoot, this, &Importer::addDvdRoot, blocking);
        connect(loader, &MediaLoader::addDVDTitle, this, &Importer::addDvdTitle, blocking);
        connect(loader, &MediaLoader::CDLoaded, this, &Importer::addCd, blocking);
        connect(loader, &MediaLoader::addBDTitle, this, &Importer::addBluRayTitle, blocking);
        connect(loader, &MediaLoader::importEnd, this, [&] { ended = true; });
        start(*loader);
        if (!QTest::qWaitFor([&] { return ended; }, ImportTimeoutMs))
            qFatal("The loader did not finish its import");
        return m_made;
    }

private:
    OxmTaskItemModel &model() { return m_tree.model; }

    OxmTaskItem *appendTop(ItemDefines::ITEM_TYPE kind, const QString &url)
    {
        OxmTaskItem *item = model().appendItem(kind, QModelIndex());
        item->setUrl(url);
        m_made << item;
        return item;
    }

    void addFile(const QString &url, IMediaInfoWithChapters *info)
    {
        const bool hasAudio = std::any_of(info->streams.cbegin(), info->streams.cend(),
                                          [](const QVariantMap &s) { return s.value("type").toString() == "audio"; });
        Records streams(info->streams.cbegin(), info->streams.cend());
        Records chapters(info->chapters.cbegin(), info->chapters.cend());
        Record props = info->props;
        OxmTaskItem *item = appendTop(OxmTaskItemAssist::guessType(url, streams, chapters), url);
        model().fillProfileData(item, true, hasAudio ? 1 : 0);
        item->setAVInfo(url, props, streams, chapters);
        item->setEffectSupportMultiAudio();
    }

    void addDvdRoot(const QString &url, int *row)
    {
        appendTop(ItemDefines::DvdFolder, url);
        *row = model().rowCount() - 1;
    }

    void addDvdTitle(TitleInfo *record, int row)
    {
        const QModelIndex rootIndex = model().index(row, 0);
        OxmTaskItem *title = model().appendItem(ItemDefines::Title, rootIndex);
        model().fillProfileData(title, true, 2);
        title->setDVDTitleInfo(*record, rootIndex);
        title->setEffectSupportMultiAudio();
        m_made << title;
    }

    void addCd(const QString &url, IMediaInfoWithChapters *info, int *row)
    {
        auto *root = static_cast<ItemCDRoot *>(appendTop(ItemDefines::AudioCdRoot, url));
        *row = model().rowCount() - 1;
        Record props = info->props;
        Records streams(info->streams.cbegin(), info->streams.cend());
        Records chapters(info->chapters.cbegin(), info->chapters.cend());
        root->setCDInfo(url, props, streams, chapters);
    }

    void addBluRayTitle(const QString &url, IMediaInfo *info, int)
    {
        Records streams(info->streams.cbegin(), info->streams.cend());
        Record props = info->props;
        OxmTaskItem *item = appendTop(OxmTaskItemAssist::guessType(streams), url);
        model().fillProfileData(item, true, 2);
        item->setBDFileInfo(url, props, streams);
    }

    TaskTree &m_tree;
    QList<OxmTaskItem *> m_made;
};

QString native(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The line that print-only mode logs for a list: the engine quoted, then every element that does not begin with "-"
// or a quote in quotes.
QString printed(const QStringList &args)
{
    QStringList shown;
    for (const QString &element : args)
        shown << (element.startsWith(u'-') || element.startsWith(u'"') ? element : u'"' + element + u'"');
    return u'"' + OxmConvertTaskUtils::s_encCmd() + QStringLiteral("\" ") + shown.join(u' ');
}

// The "MP4 Video" template's options with the video rate that a task derives from its source.
QStringList mp4Options(const QString &videoRate, const QStringList &afterRate = {})
{
    return QStringList{"-ab", "128k", "-ac", "2", "-acodec", "libfaac", "-ar", "44100", "-b", videoRate} + afterRate
           + QStringList{"-vcodec", "h264", "-vol", "256", "-x264_preset", "veryfast"};
}

// A DVD task's reader options of a 48 kHz title with the disc's first sound track, no subtitle, every default.
QStringList dvdReaderOptions()
{
    return {"-pgc",
            "1",
            "-audio_track",
            "0",
            "-audio_format",
            "0",
            "-subtitle",
            "-1",
            "-subTrans",
            "0",
            "-sub_pos",
            "-1",
            "-sub_font_color",
            "-1",
            "-sub_border_color",
            "-1",
            "-sub_offset",
            "0",
            "-angle",
            "1",
            "-av_synch",
            "0",
            "-deinterlace_ifo",
            "3",
            "-demacro",
            "1",
            "-detect_24hz",
            "1",
            "-dolby",
            "1",
            "-downsampling",
            "4",
            "-force_24hz",
            "0",
            "-save_buffer",
            "10",
            "-save_buffer_loc",
            "0",
            "-volume",
            "3",
            "-sub_color",
            "1",
            "-out_frame_rate",
            "0",
            "-lum_filter",
            "0",
            "-lum_gain",
            "128",
            "-lum_offset",
            "0",
            "-dvd_idct",
            "1",
            "-ac3_filename",
            QCoreApplication::applicationDirPath(),
            "-ifo_thread",
            "1"};
}

// A length as "-t" gives it.
QString seconds(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'f', 3);
}

// A start as "-ss" gives it: whole seconds without decimals.
QString startSeconds(qint64 ms)
{
    return ms % 1000 == 0 ? QString::number(ms / 1000) : seconds(ms);
}

// The pitch of every audio stream of a file, in the order of its streams.
QList<double> audioPitches(const QString &path, qsizetype audioStreams)
{
    constexpr double listenAt = 0.0; // seeking into MP3 leaves a gap of silence in the window
    QList<double> found;
    for (int stream = 0; stream < audioStreams; ++stream)
        found << Test::pitchAt(path, listenAt, stream);
    return found;
}

// Stands in a row for the base path of the two-pass statistics, which the first pass draws.
const QString PassLog = QStringLiteral("<pass log>");

} // namespace

class TestShapeLists : public QObject
{
    Q_OBJECT

    TaskTree m_tree;
    Importer m_importer{m_tree};
    QString m_folder;
    QString m_film;     // 2 s of 320x240 with a 440 Hz tone
    QString m_voice;    // 2 s of an 880 Hz tone
    QString m_bluRay;   // the playlist of a title of 2 s
    QString m_cdSheet;  // two tracks of 2 s
    QString m_cueSheet; // two tracks of 2 s over FLAC
    QString m_dvd;      // the generated two-title folder
    QHash<QString, OxmTaskItem *> m_tasks;

    void useTemplate(const QString &id)
    {
        const QString url = templateUrl(id);
        m_tree.model.setCurrentProfile(url, manager()->templateCatalogName(url));
    }

    OxmTaskItem *importFile(const QString &path)
    {
        const QList<OxmTaskItem *> made = m_importer.run([&](MediaLoader &l) { l.startLoadFiles({{path}}); });
        return made.size() == 1 ? made.first() : nullptr;
    }

    // A merged clip of the source's two segments, as the clip editor's edit controller makes it.
    OxmTaskItem *makeClip(OxmTaskItem *source, const QList<std::pair<int, int>> &segments)
    {
        OxmTaskItem *root = m_tree.model.appendItem(ItemDefines::Clip, QModelIndex());
        root->setUrl(source->url());
        root->itemData()->setName(source->itemData()->displayName());
        root->setTypeMark(OxmTaskItem::ClipsMerged);
        root->itemData()->setPropValue(Prop::AutoJointAudio, true);
        root->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
        root->setStatus(int(Oxm::InfoRead), Oxm::StatusResultRole);
        QList<QMap<QString, QVariant>> clips;
        for (int i = 0; i < segments.size(); ++i) {
            clips.append({{Prop::Start, segments.at(i).first},
                          {Prop::End, segments.at(i).second},
                          {Prop::IsMs, true},
                          {Prop::SegmentIndex, i + 1}});
        }
        m_tree.model.addClipChildrenItems(m_tree.model.indexOf(root), source->itemData(), clips, true,
                                          ItemDefines::Video);
        m_tree.model.fillProfileData(root, true, 2);
        root->initVideoQualityData();
        return root;
    }

    QString out(const QString &name) const { return native(m_folder + QStringLiteral("/out/") + name); }

private slots:
    void initTestCase()
    {
        OxmTaskItem::m_useAVSlimitless = false;
        OxmTaskItem::m_needCreateIndex = false;
        OxPref::setValue("show_info", false);
        m_folder = Test::makeFolder();
        m_tree.model.setProfileManager(manager());

        Test::ClipRecipe film;
        film.seconds = 2.0;
        film.colour = Qt::darkCyan; // a plain picture: its rate stays below what a task derives its own from
        m_film = Test::makeClip(m_folder + "/film.mkv", film);
        Test::ClipRecipe voice;
        voice.seconds = 2.0;
        voice.size = {};
        voice.audio = {{880}};
        m_voice = Test::makeClip(m_folder + "/voice.mp3", voice);
        m_bluRay = Test::makeBluRayFolder(m_folder + "/BD", {2});
        m_cdSheet = Test::makeAudioCdImage(m_folder + "/cd/disc.cue", {2, 2}, false);
        m_cueSheet = Test::makeCueOverFlac(m_folder + "/cue/live.cue", {2, 2});
        m_dvd = Test::makeDvdFolder(m_folder + "/MOVIE");

        useTemplate("mp4");
        m_tasks["file"] = importFile(m_film);
        OxmTaskItem *cut = importFile(m_film);
        QVERIFY(cut);
        m_tasks["clip"] = makeClip(cut, {{200, 900}, {1200, 1900}});
        m_tasks["two passes"] = importFile(m_film);
        OxmProfileData twoPass = m_tasks["two passes"]->itemData()->profile();
        twoPass.setParam(Param::TwoPass, true);
        m_tasks["two passes"]->setProfileData(twoPass, manager());
        m_tasks["blu-ray"] = m_importer.run([&](MediaLoader &l) { l.startLoadBD(m_bluRay, false); }).value(0);
        const QList<OxmTaskItem *> titles = m_importer.run([&](MediaLoader &l) { l.startLoadDVDFolders({m_dvd}); });
        QCOMPARE(titles.size(), 3); // the root and its two titles
        m_tasks["dvd title"] = titles.at(2);
        OxmTaskItem *first = titles.at(1);
        first->showChapters(true, m_tree.model.indexOf(titles.at(0)), false);
        QCOMPARE(first->childCount(), 3);
        m_tasks["dvd chapter"] = first->child(1);

        useTemplate("mkv");
        OxmTaskItem *dubbed = importFile(m_film);
        m_tasks["added audio"] = dubbed;
        // The user adds a sound file beside the source's track, as the input panel does.
        dubbed->itemData()->ensureEffectData().addDataItem(EffectCategory::Audio, {{EffectKey::AudioIsFile, true},
                                                                                   {EffectKey::AudioUrl, m_voice},
                                                                                   {EffectKey::TrackId, "-1"},
                                                                                   {EffectKey::CheckState, true}});
        OxmExtAuProfileData &tracks = dubbed->itemData()->profile().m_extAu;
        tracks.addExtAu(m_voice);
        for (const auto &[key, value] : {std::pair{"acodec", "vorbis"}, {"ab", "96k"}, {"ar", "44100"}, {"ac", "2"}})
            tracks.setExtAuValue(key, value, 0);

        useTemplate("mp3");
        OxmTaskItem *cd = m_importer.run([&](MediaLoader &l) { l.startLoadCD(m_cdSheet, false); }).value(0);
        QVERIFY(cd && cd->childCount() == 2);
        m_tasks["cd track"] = cd->child(1);
        useTemplate("ogg");
        OxmTaskItem *cue =
            m_importer.run([&](MediaLoader &l) { l.startLoadAnything({m_cueSheet}, {}, {}, false); }).value(0);
        QVERIFY(cue && cue->childCount() == 2);
        m_tasks["cue track"] = cue->child(1);
        for (auto it = m_tasks.cbegin(); it != m_tasks.cend(); ++it)
            QVERIFY2(it.value(), qPrintable(it.key()));
    }

    qint64 propMs(const QString &task, QLatin1StringView key) const
    {
        return OxmConvertTaskUtils::timeValue(m_tasks.value(task)->itemData()->propValue(key).toString());
    }

    // Each row: the task, the stage, the whole list that print-only mode logs for it, and what the engine must make
    // of the same stage. The video rates are those the tasks derive from their sources: a plain 320x240 picture
    // gives max(200000, 320 x 240 x 12000000 / 2073600) = 444444 bits a second; a DVD, whose rate is not read,
    // 720 x 576 x 12000000 / 2073600 = 2400000. Merged clips and joins carry no maps; the zoom option stands first.
    void wholeStageLists_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<QString>("container"); // as ffprobe names it
        QTest::addColumn<QStringList>("streams");
        QTest::addColumn<QStringList>("codecs");
        QTest::addColumn<QList<double>>("pitches"); // of the audio streams, by the tones of their sources
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("seconds");

        const QStringList head{"-zoom", "0", "-@", "-threads", "1"};
        const QStringList sound{"-@", "-threads", "1"};
        const auto tail = [](const QString &target) { return QStringList{"-threads", "1", "-y", target}; };
        const QString mp4 = "mov,mp4,m4a,3gp,3g2,mj2";
        const QStringList film{"-s", "320x240", "-aspect", "1.3333", "-map", "0:0", "-map", "0:1"};
        const QStringList both{"video", "audio"};
        const QSize small(320, 240);
        const QStringList h264Aac{"h264", "aac"};
        // The tone of the film, the Blu-ray clip, the DVD's first title and either disc's second track.
        const QList<double> tone{440.0};

        QTest::newRow("Blu-ray title: its playlist, maps of the title's streams")
            << "blu-ray" << int(OxmTaskItem::SinglePass) << out("bd.mp4")
            << head + QStringList{"-i", native(m_bluRay + "/BDMV/PLAYLIST/00000.mpls")} + film + mp4Options("444k")
                   + tail(out("bd.mp4"))
            << true << mp4 << both << h264Aac << tone << small << 2.0;

        QTest::newRow("CD track of a BIN/CUE image: the track's sound, its number as tag")
            << "cd track" << int(OxmTaskItem::SinglePass) << out("cd.mp3")
            << sound + QStringList{"-i",      native(m_cdSheet) + "?cdda/Track 02.wav",
                                   "-map",    "0:0",
                                   "-ab",     "128k",
                                   "-ac",     "2",
                                   "-acodec", "mp3",
                                   "-ar",     "44100",
                                   "-vn",     "-metadata",
                                   "track=2", "-vol",
                                   "256"}
                   + tail(out("cd.mp3"))
            << true << "mp3" << QStringList{"audio"} << QStringList{"mp3"} << tone << QSize() << 2.0;

        QTest::newRow("CUE track over FLAC: the sheet's track, the sheet's tags in key order")
            << "cue track" << int(OxmTaskItem::SinglePass) << out("cue.ogg")
            << sound
                   + QStringList{"-i",
                                 native(m_cueSheet) + "|2",
                                 "-map",
                                 "0:0",
                                 "-ab",
                                 "128k",
                                 "-ac",
                                 "2",
                                 "-acodec",
                                 "vorbis",
                                 "-metadata",
                                 "album=Cue Album",
                                 "-metadata",
                                 "album_artist=Cue Band",
                                 "-ar",
                                 "44100",
                                 "-metadata",
                                 "author=Cue Band",
                                 "-metadata",
                                 "artist=Cue Band",
                                 "-vn",
                                 "-metadata",
                                 "genre=Rock",
                                 "-metadata",
                                 "title=Movement 2",
                                 "-metadata",
                                 "track=2",
                                 "-vol",
                                 "256",
                                 "-metadata",
                                 "year=1999"}
                   + tail(out("cue.ogg"))
            << true << "ogg" << QStringList{"audio"} << QStringList{"vorbis"} << tone << QSize() << 2.0;

        // The root has no picture of its own to measure, so no size is given: the engine keeps the source's.
        QTest::newRow("merged clip of two segments: each part with its own start and length")
            << "clip" << int(OxmTaskItem::SinglePass) << out("clip.mp4")
            << head + QStringList{"-ss", "0.200", "-t", "0.700", "-ifo", native(m_film),
                                  "-ss", "1.200", "-t", "0.700", "-ifo", native(m_film)}
                   + mp4Options("444k") + tail(out("clip.mp4"))
            << true << mp4 << both << h264Aac << tone << small << 1.4;

        const QString disc = native(m_dvd);
        QStringList secondTitle = dvdReaderOptions();
        secondTitle[1] = "2";
        QTest::newRow("DVD title: reader options, the title's whole length, its display size")
            << "dvd title" << int(OxmTaskItem::SinglePass) << out("title.mp4")
            << head + secondTitle + QStringList{"-t",      seconds(propMs("dvd title", Prop::Duration)),
                                                "-i",      disc,
                                                "-s",      "768x576",
                                                "-aspect", "1.3333"}
                   + mp4Options("2400k") + tail(out("title.mp4"))
            << true << mp4 << both << h264Aac << QList<double>{660.0} << QSize(768, 576)
            << propMs("dvd title", Prop::Duration) / 1000.0;

        QTest::newRow("DVD chapter: the wide title's options, the chapter's start and length")
            << "dvd chapter" << int(OxmTaskItem::SinglePass) << out("chapter.mp4")
            << head + dvdReaderOptions() + QStringList{"-ss",     startSeconds(propMs("dvd chapter", Prop::Start)),
                                                       "-t",      seconds(propMs("dvd chapter", Prop::Duration)),
                                                       "-i",      disc,
                                                       "-s",      "1024x576",
                                                       "-aspect", "1.7778"}
                   + mp4Options("2400k") + tail(out("chapter.mp4"))
            << true << mp4 << both << h264Aac << tone << QSize(1024, 576)
            << propMs("dvd chapter", Prop::Duration) / 1000.0;

        QTest::newRow("first pass: the pass and its statistics after the video rate")
            << "two passes" << int(OxmTaskItem::FirstPass) << out("two.mp4")
            << head + QStringList{"-i", native(m_film)} + film
                   + mp4Options("444k", {"-pass", "1", "-passlogfile", PassLog}) + tail(out("two.mp4"))
            << false << mp4 << both << h264Aac << tone << small << 2.0;
        // The second pass's row runs both passes, as the task does.
        QTest::newRow("second pass: the statistics of the first")
            << "two passes" << int(OxmTaskItem::SecondPass) << out("two.mp4")
            << head + QStringList{"-i", native(m_film)} + film
                   + mp4Options("444k", {"-pass", "2", "-passlogfile", PassLog}) + tail(out("two.mp4"))
            << true << mp4 << both << h264Aac << tone << small << 2.0;

        // An added file makes the audio the user's own, so the length is given: the block after the output takes it.
        const QString length = seconds(propMs("added audio", Prop::Duration));
        QTest::newRow("added audio file: a block after the output, mapped as input 1")
            << "added audio" << int(OxmTaskItem::SinglePass) << out("dubbed.mkv")
            << head + QStringList{"-t", length, "-i", native(m_film)} + film
                   + QStringList{"-ab",  "128k",  "-ac",          "2",        "-acodec", "vorbis",
                                 "-ar",  "44100", "-b",           "444k",     "-vcodec", "h264",
                                 "-vol", "256",   "-x264_preset", "veryfast", "-f",      "matroska"}
                   + tail(out("dubbed.mkv"))
                   + QStringList{"-i",  m_voice, "-map", "1:0",   "-t",  length, "-acodec",  "vorbis",
                                 "-ab", "96k",   "-ar",  "44100", "-ac", "2",    "-newaudio"}
            << true << "matroska,webm" << QStringList{"video", "audio", "audio"}
            << QStringList{"h264", "vorbis", "vorbis"} << QList<double>{440.0, 880.0} << small << 2.0;
    }

    void wholeStageLists()
    {
        QFETCH(QString, task);
        QFETCH(int, stage);
        QFETCH(QString, target);
        QFETCH(QStringList, args);
        OxmTaskItem *item = m_tasks.value(task);
        item->setTargetUrl(QFileInfo(target).absolutePath());
        if (stage == OxmTaskItem::SecondPass)
            PrintOnly::printedLine(item, target, OxmTaskItem::FirstPass); // draws the statistics' name
        const QString line = PrintOnly::printedLine(item, target, stage);
        const QString passLog = item->itemData()->propValue(Prop::PassLogFile).toString();
        if (args.contains(PassLog)) {
            QVERIFY2(passLog.startsWith(QDir::tempPath() + "/{") && passLog.endsWith(u'}'), qPrintable(passLog));
            args.replace(args.indexOf(PassLog), passLog);
        }
        QCOMPARE(line, printed(args));

        QFETCH(bool, runs);
        if (!runs)
            return;
        PrintOnly::prepareStage(item, target, stage == OxmTaskItem::SecondPass ? int(OxmTaskItem::FirstPass) : stage);
        QSignalSpy finished(item, &OxmTaskItem::tpFinished);
        item->startTp();
        QVERIFY(finished.wait(RunTimeoutMs));
        QCOMPARE(item->status(Oxm::StatusResultRole).toInt(), int(Oxm::Done));
        QFETCH(QString, container);
        QFETCH(QStringList, streams);
        QFETCH(QStringList, codecs);
        QFETCH(QList<double>, pitches);
        QFETCH(QSize, size);
        QFETCH(double, seconds);
        const QJsonObject report = Test::probeReport(target);
        QCOMPARE(report.value("format").toObject().value("format_name").toString(), container);
        const Test::MediaFacts facts = Test::mediaFacts(target);
        QCOMPARE(facts.streams, streams);
        QCOMPARE(facts.codecs, codecs);
        // Every template here asks for 44.1 kHz stereo, the added track's settings too.
        for (const QJsonValue &stream : report.value("streams").toArray()) {
            if (stream["codec_type"] == QLatin1StringView("audio")) {
                QCOMPARE(stream["sample_rate"].toString(), QStringLiteral("44100"));
                QCOMPARE(stream["channels"].toInt(), 2);
            }
        }
        const QList<double> heard = audioPitches(target, pitches.size());
        for (qsizetype i = 0; i < pitches.size(); ++i)
            QVERIFY2(qAbs(heard.at(i) - pitches.at(i)) < pitches.at(i) * 0.05,
                     qPrintable(QString::number(heard.at(i))));
        if (size.isValid())
            QCOMPARE(facts.size, size);
        QVERIFY2(qAbs(facts.seconds - seconds) < 0.25, qPrintable(QString::number(facts.seconds)));
        QFile::remove(target);
    }
};

OXM_TEST_MAIN(TestShapeLists)
#include "tst_shapelists.moc"
