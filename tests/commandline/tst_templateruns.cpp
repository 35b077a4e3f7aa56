// Every shipped template, run as the program runs a task: the source read by the real loader, the template applied
// as a chosen profile, the task's own stages through the real engine, and ffprobe's word on what came out.

#include "commandline/thumbnailargs.h"
#include "conversion/tasklogger.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/loaderrecords.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/taskfixture.h"
#include "loader/medialoader.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>

#include <cmath>

namespace {

constexpr int RunTimeoutMs = 60'000;

// ffprobe's names of the containers.
const QString IsoMedia = QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2");
const QString Matroska = QStringLiteral("matroska,webm");

// Which source a template takes. Video and picture templates take a clip with sound: a picture template writes
// stills of a video (a slide show of photos plays through a frame-serving script). Audio templates take a song.
enum class Source { Clip, Song };

} // namespace

Q_DECLARE_METATYPE(Source)

namespace {

struct Loaded
{
    QString path;
    IMediaInfoWithChapters record;
};

// The real loader's record of one media file.
Loaded load(const QString &path)
{
    LoaderRecords records;
    if (!records.run(
            [&](MediaLoader &loader) {
                loader.startLoadFiles({{path, MediaLoader::MediaType}});
            },
            RunTimeoutMs)
        || records.media.size() != 1)
        qFatal("The loader did not read %s", qPrintable(path));
    return {path, records.media.first().second};
}

// The files a finished task wrote: its target, or the numbered pictures of a picture sequence.
QStringList writtenFiles(const QString &target)
{
    if (!target.contains(QStringLiteral("_%0")))
        return QFileInfo::exists(target) ? QStringList{target} : QStringList{};
    QStringList pictures;
    for (int n = 1;; ++n) {
        const QString picture = OxmTaskItemAssist::getFileNameForImageProfile(target, n);
        if (!QFileInfo::exists(picture))
            return pictures;
        pictures << picture;
    }
}

QString majorBrand(const QJsonObject &report)
{
    return report.value("format").toObject().value("tags").toObject().value("major_brand").toString();
}

} // namespace

class TestTemplateRuns : public QObject
{
    Q_OBJECT

private:
    QString m_folder;
    Loaded m_clip;
    Loaded m_song;
    TaskTree m_tree;

private slots:
    void initTestCase()
    {
        OxmTaskItem::m_needCreateIndex = false;
        OxmTaskItem::m_useAVSlimitless = false;
        // A failed run shows its command line in the task's log.
        OxmTaskItem::m_showCmdParam = true;
        OxPref::setValue("show_info", false);
        m_tree.model.setProfileManager(OxProfileManager::instance());
        m_folder = Test::makeFolder();
        // A wide picture with square pixels, so that every fixed size of a template fits it with bars.
        Test::ClipRecipe clip;
        clip.seconds = 2.0;
        clip.size = {320, 180};
        m_clip = load(Test::makeClip(m_folder + "/clip.mp4", clip));
        m_song = load(Test::makeSongWithCover(m_folder + "/song.mp3"));
    }

    void everyTemplateKeepsItsPromise_data();
    void everyTemplateKeepsItsPromise();
};

void TestTemplateRuns::everyTemplateKeepsItsPromise_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<Source>("source");
    QTest::addColumn<QString>("container"); // ffprobe's name, and the ISO brand where the format has one
    QTest::addColumn<QStringList>("codecs");
    QTest::addColumn<QSize>("size"); // empty for sound
    QTest::addColumn<bool>("twoPasses");

    struct Row
    {
        const char *name;
        Source source;
        QString container;
        QStringList codecs;
        QSize size;
    };
    const QStringList h264Aac{"h264", "aac"};
    const QSize sourceSize{320, 180};
    const QList<Row> rows{
        {"mp4", Source::Clip, IsoMedia + "/isom", h264Aac, sourceSize},
        {"mkv", Source::Clip, Matroska, {"h264", "vorbis"}, sourceSize},
        {"avi", Source::Clip, "avi", {"mpeg4", "mp3"}, sourceSize},
        {"webm", Source::Clip, Matroska, {"vp8", "vorbis"}, sourceSize},
        {"mov", Source::Clip, IsoMedia + "/qt  ", h264Aac, sourceSize},
        {"wmv", Source::Clip, "asf", {"wmv2", "wmav2"}, sourceSize},
        {"flv", Source::Clip, "flv", {"flv1", "mp3"}, sourceSize},
        {"3gp", Source::Clip, IsoMedia + "/3gp4", {"h263", "aac"}, {176, 144}},
        {"dvd", Source::Clip, "mpeg", {"dvd_nav_packet", "mpeg2video", "ac3"}, {720, 480}},
        {"psp", Source::Clip, IsoMedia + "/MSNV", h264Aac, {480, 272}},
        {"ipod_240p", Source::Clip, IsoMedia + "/isom", h264Aac, {320, 240}},
        {"ipod_nano_240p", Source::Clip, IsoMedia + "/isom", h264Aac, {320, 240}},
        {"ipod_video", Source::Clip, IsoMedia + "/isom", h264Aac, {640, 480}},
        {"ipod_touch", Source::Clip, IsoMedia + "/isom", h264Aac, {480, 320}},
        {"ipod_touch_2", Source::Clip, IsoMedia + "/isom", h264Aac, {480, 320}},
        {"ipod_touch_3", Source::Clip, IsoMedia + "/isom", h264Aac, {480, 320}},
        {"ipod_touch_4", Source::Clip, IsoMedia + "/isom", h264Aac, {960, 640}},
        {"ipod_touch_5", Source::Clip, IsoMedia + "/isom", h264Aac, {1280, 720}},
        {"iphone", Source::Clip, IsoMedia + "/isom", h264Aac, {480, 320}},
        {"iphone_3g", Source::Clip, IsoMedia + "/isom", h264Aac, {480, 320}},
        {"iphone_4", Source::Clip, IsoMedia + "/isom", h264Aac, {960, 640}},
        {"iphone_4s", Source::Clip, IsoMedia + "/isom", h264Aac, {1280, 720}},
        {"iphone_5", Source::Clip, IsoMedia + "/isom", h264Aac, {1920, 1080}},
        {"iphone_5c", Source::Clip, IsoMedia + "/isom", h264Aac, {1920, 1080}},
        {"iphone_5s", Source::Clip, IsoMedia + "/isom", h264Aac, {1920, 1080}},
        {"iphone_6", Source::Clip, IsoMedia + "/isom", h264Aac, {1920, 1080}},
        {"iphone_6_plus", Source::Clip, IsoMedia + "/isom", h264Aac, {1920, 1080}},
        {"ipad", Source::Clip, IsoMedia + "/isom", h264Aac, {1280, 720}},
        {"ipad_2", Source::Clip, IsoMedia + "/isom", h264Aac, {1920, 1080}},
        {"ipad_3", Source::Clip, IsoMedia + "/isom", h264Aac, {1920, 1080}},
        {"ipad_4", Source::Clip, IsoMedia + "/isom", h264Aac, {1920, 1080}},
        {"ipad_mini", Source::Clip, IsoMedia + "/isom", h264Aac, {1920, 1080}},
        {"ipad_mini2", Source::Clip, IsoMedia + "/isom", h264Aac, {1920, 1080}},
        {"ipad_mini3", Source::Clip, IsoMedia + "/isom", h264Aac, {1920, 1080}},
        {"ipad_air", Source::Clip, IsoMedia + "/isom", h264Aac, {1920, 1080}},
        {"ipad_air2", Source::Clip, IsoMedia + "/isom", h264Aac, {1920, 1080}},
        // The song's cover goes along where the container holds a picture beside the sound.
        {"mp3", Source::Song, "mp3", {"mp3", "mjpeg"}, {}},
        {"m4a", Source::Song, IsoMedia + "/M4A ", {"aac", "mjpeg"}, {}},
        {"flac", Source::Song, "flac", {"flac", "mjpeg"}, {}},
        {"ogg", Source::Song, "ogg", {"vorbis"}, {}},
        {"wav", Source::Song, "wav", {"pcm_s16le"}, {}},
        {"jpg", Source::Clip, "image2", {"mjpeg"}, sourceSize},
        // The pictures of a sequence are plain files, which ffprobe reads by their own kind.
        {"png", Source::Clip, "png_pipe", {"png"}, sourceSize},
        {"gif", Source::Clip, "gif", {"gif"}, {320, 240}},
    };

    QStringList shipped;
    for (const OxProfileTemplate *t : OxProfileManager::instance()->catalogue())
        shipped << t->fileName;
    QStringList listed;
    for (const Row &row : rows) {
        const QString profile = row.name + Ox::TemplateSuffix;
        listed << profile;
        QTest::newRow(row.name) << profile << row.source << row.container << row.codecs << row.size << false;
    }
    // No template asks for two passes by itself; a user may.
    QTest::newRow("mp4 in two passes") << "mp4" + Ox::TemplateSuffix << Source::Clip << IsoMedia + "/isom" << h264Aac
                                       << sourceSize << true;
    listed.sort();
    shipped.sort();
    QCOMPARE(listed, shipped);
}

void TestTemplateRuns::everyTemplateKeepsItsPromise()
{
    QFETCH(QString, profile);
    QFETCH(Source, source);
    QFETCH(QString, container);
    QFETCH(QStringList, codecs);
    QFETCH(QSize, size);
    QFETCH(bool, twoPasses);
    OxProfileManager *manager = OxProfileManager::instance();
    const QString url = manager->profileFolder() + u'/' + profile;
    QVERIFY(manager->findTemplate(url));

    Loaded loaded = source == Source::Clip ? m_clip : m_song;
    const ItemDefines::ITEM_TYPE kind =
        OxmTaskItemAssist::guessType(loaded.path, loaded.record.streams, loaded.record.chapters);
    QCOMPARE(kind, source == Source::Clip ? ItemDefines::Video : ItemDefines::Audio);
    OxmTaskItem *task = m_tree.model.appendItem(kind, QModelIndex());
    QVERIFY(task);
    task->setAVInfo(loaded.path, loaded.record.props, loaded.record.streams, loaded.record.chapters);
    // Chosen as the current profile: the manager's preset values, then the quality that follows the source.
    m_tree.model.setCurrentProfile(url, manager->templateCatalogName(url));
    m_tree.model.fillProfileData(task, true, OxmTaskItemModel::AskTheTask);
    QCOMPARE(task->templateUrl(), url);
    if (twoPasses)
        task->itemData()->profile().setParam(Param::TwoPass, true);
    const QString folder = Test::makeFolder();
    task->setTargetUrl(folder);

    // The template's size, its own or the source's, is the one the task gives the engine.
    if (size.isValid())
        QCOMPARE(task->videoOutputSize(nullptr), size);

    QSignalSpy started(task, &OxmTaskItem::tpItemStarted);
    QSignalSpy finished(task, &OxmTaskItem::tpFinished);
    task->setStatus(Oxm::Working, Oxm::StatusStatusRole);
    task->startTp();
    QVERIFY(finished.wait(RunTimeoutMs) || !finished.isEmpty());
    QVERIFY2(task->status(Oxm::StatusResultRole).toInt() == int(Oxm::Done),
             qPrintable(task->logger()->log().join(u'\n')));
    // A PSP video gets its thumbnail picture after the conversion.
    const bool thumbnail = profile == QStringLiteral("psp.format.xml");
    QCOMPARE(started.size(), 1 + int(twoPasses) + int(thumbnail));
    const QString target = task->itemData()->targetPath();
    QCOMPARE(QFileInfo::exists(Thumbnail::thumbnailName(target)), thumbnail);

    const QStringList files = writtenFiles(target);
    QVERIFY2(!files.isEmpty(), qPrintable(target));
    const QJsonObject report = Test::probeReport(files.first());
    QString found = report.value("format").toObject().value("format_name").toString();
    if (const QString brand = majorBrand(report); !brand.isEmpty())
        found += u'/' + brand;
    QCOMPARE(found, container);
    const Test::MediaFacts facts = Test::mediaFacts(files.first());
    // In the order of the codecs' names: an FLV file has its sound first.
    QStringList made = facts.codecs;
    made.sort();
    codecs.sort();
    QCOMPARE(made, codecs);
    if (size.isValid())
        QCOMPARE(facts.size, size);

    const double seconds = task->duration() / 1000.0;
    QVERIFY(seconds > 1.0);
    if (target.contains(QStringLiteral("_%0"))) {
        // One picture for every interval of the rate that the length begins: 1 for 2 s at one picture in 2 s.
        const double rate =
            OxmConvertTaskUtils::framerateFromString(task->itemData()->profile().paramText(Param::FrameRate));
        QCOMPARE(files.size(), qsizetype(std::ceil(seconds * rate - 1e-6)));
    } else {
        QVERIFY2(qAbs(facts.seconds - seconds) <= 0.2,
                 qPrintable(QStringLiteral("%1 s of %2 s").arg(facts.seconds).arg(seconds)));
    }
    QDir(folder).removeRecursively();
}

OXM_TEST_MAIN(TestTemplateRuns)
#include "tst_templateruns.moc"
