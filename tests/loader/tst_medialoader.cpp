/*
 * Runs the media loader on generated clips, pictures and discs and checks which records it
 * reports, in what order and with what values. A test creates a loader, connects a Receiver before
 * starting the import, and usually waits in waitForEnd until the end signal has set a flag.
 * Receiver turns the signals into strings and keeps copies of some records for closer checks. The
 * base folder, clips and DVD are built once in initTestCase, and the tests add their own files
 * below the same folder. Camera data is read directly from photos, without a loader.
 */
#include "loader/medialoader.h"
#include "loader/oxmexifinfo.h"

#include "media/recordkeys.h"

#include "support/mediamaker.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <QSignalSpy>
#include <sys/stat.h>

namespace {

// Receives a loader's records on the GUI thread, as the import controller does, and notes them in order.
class Receiver : public QObject
{
    Q_OBJECT

public:
    explicit Receiver(MediaLoader *loader)
    {
        // The emitting thread waits until the slot has returned. That keeps the pointers it passes
        // usable inside the slot and lets a slot answer through the row pointer before the loader
        // goes on. It also means that the signals must come from another thread, as a blocking
        // connection within one thread locks up, and that this thread has to run its event loop.
        constexpr auto blocking = Qt::BlockingQueuedConnection;
        connect(loader, &MediaLoader::addAVItem, this, &Receiver::onMedia, blocking);
        connect(loader, &MediaLoader::addInvalidItem, this, &Receiver::onInvalid, blocking);
        connect(loader, &MediaLoader::addPicturesRoot, this, &Receiver::onPicturesRoot, blocking);
        connect(loader, &MediaLoader::addPicture, this, &Receiver::onPicture, blocking);
        connect(loader, &MediaLoader::addDVDRoot, this, &Receiver::onDvdRoot, blocking);
        connect(loader, &MediaLoader::addDVDTitle, this, &Receiver::onDvdTitle, blocking);
        connect(loader, &MediaLoader::CDLoaded, this, &Receiver::onCd, blocking);
        connect(loader, &MediaLoader::CDDBLoaded, this, &Receiver::onCdText, blocking);
        connect(loader, &MediaLoader::addBDRoot, this, &Receiver::onBluRayRoot, blocking);
        connect(loader, &MediaLoader::addBDTitle, this, &Receiver::onBluRayTitle, blocking);
        // With this as context the lambda runs in the receiver's thread, so the flag needs no
        // lock.
        connect(loader, &MediaLoader::importEnd, this, [this] { ended = true; });
    }

    // One string for each record in order of arrival. The tests compare the whole list, so an
    // extra, missing or misplaced record fails them. The end of the import is not noted here.
    QStringList events;
    QList<IMediaInfoWithChapters> media;
    QList<IPictureInfo> pictures;
    QList<TitleInfo> titles;
    bool ended = false;
    // Milliseconds that onMedia sleeps for each record, holding up the loader's thread as well
    // because the connection blocks.
    int blockMs = 0;

private:
    void onMedia(const QString &url, IMediaInfoWithChapters *info)
    {
        QTest::qSleep(blockMs);
        events << "media " + url;
        // Copied, so that the test can look at the record after the import, whatever becomes of
        // the pointer.
        media << *info;
    }
    void onInvalid(const QString &url) { events << "invalid " + url; }
    // The row written here comes back with each picture of the group, as in "picture a.jpg 42".
    // The other roots answer 7, 3 and 9, so an expected string also shows that a child was given
    // the row of its own root.
    void onPicturesRoot(int *row)
    {
        events << "pictures";
        *row = 42;
    }
    void onPicture(IPictureInfo *info, int row)
    {
        events << QStringLiteral("picture %1 %2").arg(info->path).arg(row);
        pictures << *info;
    }
    void onDvdRoot(const QString &url, int *row)
    {
        events << "dvd " + url;
        *row = 7;
    }
    void onCd(const QString &url, IMediaInfoWithChapters *info, int *row)
    {
        events << QStringLiteral("cd %1 %2").arg(url).arg(info->chapters.size());
        *row = 3;
    }
    void onCdText(int row, IMediaInfo *info)
    {
        events << QStringLiteral("cd text %1 %2").arg(row).arg(info->props.value("album").toString());
    }
    void onBluRayRoot(const QString &url, int *row)
    {
        events << "bd " + url;
        *row = 9;
    }
    void onBluRayTitle(const QString &url, IMediaInfo *info, int row)
    {
        events << QStringLiteral("bd title %1 %2 %3").arg(url, info->props.value(Key::Duration).toString()).arg(row);
    }
    void onDvdTitle(TitleInfo *title, int row)
    {
        events << QStringLiteral("title %1 %2").arg(title->props().value(Key::TitleNumber).toInt()).arg(row);
        titles << *title;
    }
};

// Waiting runs the event loop, and only that delivers the blocking signals to the receiver.
// Answers false when the end has not come after 120 seconds.
bool waitForEnd(const Receiver &receiver)
{
    return QTest::qWaitFor([&] { return receiver.ended; }, 120'000);
}

} // namespace

class TestMediaLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reportsInTheOrderOfThePaths();
    void filtersBySuffixAndKind();
    void picturesFormOneGroup();
    void emptyInputStillStartsAndEnds();
    void destroyingCancelsABlockedImport();
    void readsAudioCdsAndCueSheets();
    void readsDvdTitlesAndChapters_data();
    void readsDvdTitlesAndChapters();
    void damagedDvdGivesWhatItCanRead_data();
    void damagedDvdGivesWhatItCanRead();
    void readsBluRayTitles();
    void readsCameraData();

private:
    // Set once in initTestCase and only read afterwards. Tests add files under names of their own,
    // so that they do not disturb the folders others list.
    QString m_folder;
    QString m_clip;
    QString m_dvd;
};

void TestMediaLoader::initTestCase()
{
    m_folder = Test::makeFolder();
    // The names 9 and 10 tell the two ways of sorting apart: by plain characters "clip 10" would
    // come before "clip 9".
    m_clip = Test::makeClip(m_folder + "/clips/clip 10.mp4");
    Test::makeClip(m_folder + "/clips/clip 9.mkv");
    Test::makeClip(m_folder + "/clips/sub/clip 1.avi");
    // The suffix promises a film but the content is none, so this file has to be reported as
    // invalid, not left out.
    Test::writeFile(m_folder + "/clips/broken.mp4", "not a film");
    m_dvd = Test::makeDvdFolder(m_folder + "/disc");
}

void TestMediaLoader::reportsInTheOrderOfThePaths()
{
    const QString fifo = m_folder + "/fifo";
    // Opening a pipe to read it would wait for a writer that never comes, so the loader has to
    // turn it down by its kind.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    // The link leads back to the folder that holds it. Following it would list the same clips
    // again and again, while the expected list names each clip once.
    QFile::link(m_folder + "/clips", m_folder + "/clips/sub/loop");

    auto *loader = new MediaLoader;
    Receiver receiver(loader);
    QSignalSpy started(loader, &MediaLoader::importStarted);
    // The empty path between the others leaves no trace in the events, whereas the pipe and the
    // missing file are each reported as invalid.
    loader->startLoadAnything({m_folder + "/clips", "", fifo, m_folder + "/missing.mp4"}, {}, {}, true);
    QVERIFY(waitForEnd(receiver));
    QCOMPARE(started.size(), 1);
    const QString clips = m_folder + "/clips/";
    // The paths keep the order in which they were given. Inside the folder its own files come
    // first, sorted with 9 before 10, and then those of the subfolder.
    QCOMPARE(receiver.events, (QStringList{"invalid " + clips + "broken.mp4", "media " + clips + "clip 9.mkv",
                                           "media " + clips + "clip 10.mp4", "media " + clips + "sub/clip 1.avi",
                                           "invalid " + fifo, "invalid " + m_folder + "/missing.mp4"}));
    QCOMPARE(receiver.media[1].props.value(Key::Url).toString(), clips + "clip 10.mp4");
}

void TestMediaLoader::filtersBySuffixAndKind()
{
    const QString photo = Test::makePhoto(m_folder + "/filter/photo.jpg");
    Test::makeClip(m_folder + "/filter/a.mkv");
    Test::makeClip(m_folder + "/filter/b.avi");
    // The loader deletes itself after its import, which is why these tests do not delete it. The
    // QPointer turns null at that moment, and the check further down waits for it.
    QPointer loader = new MediaLoader;
    Receiver receiver(loader);
    // The suffix is given in capitals and still has to match a.mkv, while b.avi is left out.
    loader->startLoadAnything({m_folder + "/filter"}, {"MKV"}, {}, false);
    QVERIFY(waitForEnd(receiver));
    // Pictures pass whatever the suffixes say; the loader goes once its import has ended.
    QCOMPARE(receiver.events,
             (QStringList{"media " + m_folder + "/filter/a.mkv", "pictures", "picture " + photo + " 42"}));
    QTRY_VERIFY(loader.isNull());

    auto *onlyMedia = new MediaLoader;
    Receiver mediaReceiver(onlyMedia);
    onlyMedia->startLoadAnything({m_folder + "/filter"}, {}, {MediaLoader::MediaType}, false);
    QVERIFY(waitForEnd(mediaReceiver));
    // The two clips and nothing else: the photo would add both a group and a picture event.
    QCOMPARE(mediaReceiver.events.size(), 2);
}

void TestMediaLoader::picturesFormOneGroup()
{
    const QString upright = Test::makePhoto(m_folder + "/photos/a.jpg", {64, 48}, 1);
    const QString turned = Test::makePhoto(m_folder + "/photos/b.jpg", {40, 30}, 6);
    const QString broken = Test::writeFile(m_folder + "/photos/c.png", "no picture");
    auto *loader = new MediaLoader;
    Receiver receiver(loader);
    // The broken file goes first to show that it does not open a group. The root is asked for
    // once, at the first picture that can be read, and both pictures get its row.
    loader->startLoadPictures({broken, upright, turned});
    QVERIFY(waitForEnd(receiver));
    QCOMPARE(receiver.events,
             (QStringList{"invalid " + broken, "pictures", "picture " + upright + " 42", "picture " + turned + " 42"}));
    // The size is the stored one: a picture turned by a quarter stays 40 x 30 and is not swapped
    // to 30 x 40.
    QCOMPARE(receiver.pictures[1].size, QSize(40, 30));
    QCOMPARE(receiver.pictures[1].orientation, 1); // EXIF 6: a quarter turn clockwise
    QCOMPARE(receiver.pictures[0].orientation, 0);
    QCOMPARE(receiver.pictures[0].format, "jpeg");
    QCOMPARE(receiver.pictures[0].fileSize, QFileInfo(upright).size());
}

void TestMediaLoader::emptyInputStillStartsAndEnds()
{
    auto *loader = new MediaLoader;
    Receiver receiver(loader);
    // The spy has to be in place before the start, or the signal could be missed.
    QSignalSpy started(loader, &MediaLoader::importStarted);
    // An import of nothing must still send its start and end, or whoever waits for the end would
    // wait for ever.
    loader->startLoadFiles({});
    QVERIFY(waitForEnd(receiver));
    QCOMPARE(started.size(), 1);
    QVERIFY(receiver.events.isEmpty());
}

void TestMediaLoader::destroyingCancelsABlockedImport()
{
    QList<MediaLoader::Media> files;
    // The same clip 50 times, at 20 ms each, keeps a full import busy for at least a second, so
    // the deletion falls well before its end.
    for (int i = 0; i < 50; ++i)
        files.append({m_clip, MediaLoader::MediaType});
    auto *loader = new MediaLoader;
    Receiver receiver(loader);
    receiver.blockMs = 20;
    loader->startLoadFiles(files);
    // Returns once the first record is in, which proves that the loader's thread is running and
    // sending.
    QTRY_VERIFY(!receiver.events.isEmpty());
    // This thread cannot serve the waiting emission while it is inside the destructor. The
    // destructor therefore has to release its thread, and a plain wait for it would never return.
    delete loader; // its thread waits in an emission to this thread
    QVERIFY(receiver.events.size() < files.size());
}

void TestMediaLoader::readsAudioCdsAndCueSheets()
{
    const QString cd = Test::makeAudioCdImage(m_folder + "/cd/disc.cue", {2, 2, 2});
    const QString sheet = Test::makeCueOverFlac(m_folder + "/cue/album.cue", {2, 3});
    const QString damaged = Test::writeFile(m_folder + "/cue/damaged.cue", "FILE \"none.flac\" WAVE\n");
    auto *loader = new MediaLoader;
    Receiver receiver(loader);
    // The filter names only MP4, yet all three sheets are expected in the events.
    loader->startLoadAnything({cd, sheet, damaged}, {"MP4"}, {}, true);
    QVERIFY(waitForEnd(receiver));
    // The sheet of the disc image becomes a CD with three tracks, and its text arrives for row 3,
    // the row onCd answered. The sheet over a FLAC file is one media record with two chapters. The
    // last sheet names a file that is not there and is invalid.
    QCOMPARE(receiver.events,
             (QStringList{"cd " + cd + "?cdda 3", "cd text 3 Test Album", "media " + sheet, "invalid " + damaged}));
    QCOMPARE(receiver.media[0].chapters.size(), 2);

    // Without the disc's information, and then that information alone.
    auto *cdLoader = new MediaLoader;
    Receiver cdReceiver(cdLoader);
    cdLoader->startLoadCD(cd + "?cdda", false);
    QVERIFY(waitForEnd(cdReceiver));
    QCOMPARE(cdReceiver.events, (QStringList{"cd " + cd + "?cdda 3"}));
    auto *lookup = new MediaLoader;
    Receiver lookupReceiver(lookup);
    // Rows belong to discs by position: the CD has 5 and the DVD 6. Only the CD gives a text, so
    // row 6 does not turn up.
    lookup->startRetrieveDB(
        {{cd + "?cdda", "disc", MediaLoader::Disc::AudioCd}, {m_dvd, "dvd", MediaLoader::Disc::Dvd}}, {5, 6});
    QVERIFY(waitForEnd(lookupReceiver));
    QCOMPARE(lookupReceiver.events, (QStringList{"cd text 5 Test Album"}));
}

void TestMediaLoader::readsDvdTitlesAndChapters_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("titleUrl");
    QTest::addColumn<QString>("discName");
    const QString image = Test::makeDvdImage(m_folder + "/disc.iso", m_dvd, "HOLIDAY");
    // The name of a DVD folder is that of the folder itself, also when the path leads to the IFO
    // file inside it. An image gives the name it was made with instead. The title's address keeps
    // the path as it was passed in.
    QTest::newRow("folder") << m_dvd << "dvd://" + m_dvd + "?pgc=1"
                            << "disc";
    QTest::newRow("ifo file") << m_dvd + "/VIDEO_TS/VIDEO_TS.IFO"
                              << "dvd://" + m_dvd + "/VIDEO_TS/VIDEO_TS.IFO?pgc=1"
                              << "disc";
    QTest::newRow("image") << image << "dvdiso://" + image + "?pgc=1"
                           << "HOLIDAY";
}

void TestMediaLoader::readsDvdTitlesAndChapters()
{
    QFETCH(QString, path);
    auto *loader = new MediaLoader;
    Receiver receiver(loader);
    loader->startLoadAnything({path}, {}, {}, true);
    QVERIFY(waitForEnd(receiver));
    QCOMPARE(receiver.events, (QStringList{"dvd " + path, "title 1 7", "title 2 7"}));

    const TitleInfo &first = receiver.titles[0];
    // QTEST compares with the named column of the current row, so the one test body serves all
    // three ways to open the disc.
    QTEST(first.props().value(Key::Url).toString(), "titleUrl");
    QTEST(first.props().value(Key::DiscName).toString(), "discName");
    QCOMPARE(first.props().value(Key::Name).toString(), "Title 1");
    QCOMPARE(first.props().value(Key::ChapterCount).toInt(), 3);
    QCOMPARE(first.props().value(Key::Width).toInt(), 720);
    QCOMPARE(first.props().value(Key::Height).toInt(), 576);
    QCOMPARE(first.props().value(Key::AspectRatio).toDouble(), 16.0 / 9.0);
    QCOMPARE(first.props().value(Key::SampleRate).toInt(), 48000);
    QVERIFY(!first.props().contains(Key::MediaType));

    // Video comes first, then the two audio streams, then the subtitle. AudioTrack counts from 0
    // among the audio streams, so the second one has 1, although its Index is "2".
    const auto &streams = first.streams();
    QCOMPARE(streams[0].value(Key::Type).toString(), StreamType::Video);
    QCOMPARE(streams[0].value(Key::Index).toString(), "0.0");
    QCOMPARE(streams[1].value(Key::Name).toString(), "English AC3 1ch");
    QCOMPARE(streams[1].value(Key::Language).toString(), "eng");
    // The disc's coding number: 0 is AC-3.
    QCOMPARE(streams[1].value(Key::AudioFormat), QVariant(0));
    QCOMPARE(streams[2].value(Key::Index).toString(), "2");
    QCOMPARE(streams[2].value(Key::AudioTrack).toInt(), 1);
    QCOMPARE(streams[2].value(Key::Language).toString(), "fre");
    QCOMPARE(streams[3].value(Key::Type).toString(), StreamType::Subtitle);
    QCOMPARE(streams[3].value(Key::Name).toString(), "English");
    QCOMPARE(streams[3].value(Key::Index).toString(), "1");

    QCOMPARE(first.chapterCount(), 3);
    // Chapters are asked for by position from 0, but their Index counts from 1: position 1 holds
    // chapter 2.
    QCOMPARE(first.chapterProps(1).value(Key::Index).toInt(), 2);
    // Chapter marks fall on the picture groups of the video, so the one asked for at 2 s lies a little before it.
    const QTime start = QTime::fromString(first.chapterProps(1).value(Key::Start).toString(), "hh:mm:ss.zzz");
    // Passes from 1301 to 2699 ms. A start that cannot be parsed counts as 0 ms and is 2000 off,
    // so it fails as well.
    QVERIFY2(qAbs(start.msecsSinceStartOfDay() - 2000) < 700, qPrintable(start.toString()));
    // The first eight characters are hours, minutes and seconds; the fraction is not checked.
    QCOMPARE(first.props().value(Key::Duration).toString().left(8), "00:00:06");
    QVERIFY(!first.chapterProps(1).contains(Key::Url));
    QVERIFY(!first.chapterProps(1).contains(Key::MediaType));
    QCOMPARE(receiver.titles[1].props().value(Key::AspectRatio).toDouble(), 4.0 / 3.0);
    QCOMPARE(receiver.titles[1].streams().size(), 2);
}

void TestMediaLoader::damagedDvdGivesWhatItCanRead_data()
{
    QTest::addColumn<QString>("file");      // below VIDEO_TS
    QTest::addColumn<int>("keep");          // bytes kept as they were
    QTest::addColumn<int>("size");          // of the damaged file; -1 keeps it
    QTest::addColumn<char>("fill");         // what replaces the rest; 0 cuts it off
    QTest::addColumn<bool>("titleSetOnly"); // the disc's other title is still read
    QTest::newRow("menu cut to a third") << "VIDEO_TS.IFO" << -3 << -1 << '\0' << false;
    QTest::newRow("menu tables overwritten") << "VIDEO_TS.IFO" << 64 << -1 << '\x7f' << false;
    QTest::newRow("title set cut off after its header") << "VTS_01_0.IFO" << 256 << -1 << '\0' << true;
    QTest::newRow("title set tables overwritten") << "VTS_01_0.IFO" << 200 << -1 << '\xff' << true;
    QTest::newRow("title set and its backup emptied") << "VTS_01_0.IFO" << 0 << 0 << '\0' << true;
}

void TestMediaLoader::damagedDvdGivesWhatItCanRead()
{
    QFETCH(QString, file);
    QFETCH(int, keep);
    QFETCH(int, size);
    QFETCH(char, fill);
    QFETCH(bool, titleSetOnly);
    // Each row gets its own folder, named after its tag: "menu cut to a third" becomes
    // "damaged-menu-cut-to-a-third".
    const QString damaged = m_folder + "/damaged-" + QString(QTest::currentDataTag()).replace(u' ', u'-');
    QDir().mkpath(damaged + "/VIDEO_TS");
    for (const QString &name : QDir(m_dvd + "/VIDEO_TS").entryList(QDir::Files))
        QFile::copy(m_dvd + "/VIDEO_TS/" + name, damaged + "/VIDEO_TS/" + name);
    // The backup is damaged in the same way as the file, or the loader could read the tables from
    // the intact copy.
    for (const QString &name : {file, QString(file).replace(".IFO", ".BUP")}) {
        QByteArray data = Test::readFile(damaged + "/VIDEO_TS/" + name);
        // A negative keep is a divisor: -3 keeps 4096 of 12288 bytes. Zero or more is a plain
        // number of bytes.
        const qsizetype kept = keep < 0 ? data.size() / -keep : keep;
        // Zero as fill means cutting off, so it cannot be used to overwrite with zeros. Any other
        // fill keeps the length of the file, and only the content after the kept bytes is lost.
        data = fill == '\0' ? data.left(kept) : data.left(kept) + QByteArray(data.size() - kept, fill);
        if (size >= 0)
            data.resize(size);
        QFile::remove(damaged + "/VIDEO_TS/" + name);
        Test::writeFile(damaged + "/VIDEO_TS/" + name, data);
    }
    // Has the suffix of a disc image but no disc inside. Loaded after the damaged folder, it also
    // shows that the import goes on after a bad disc.
    Test::writeFile(m_folder + "/random.iso", QByteArray(100'000, 'x'));
    auto *loader = new MediaLoader;
    Receiver receiver(loader);
    loader->startLoadAnything({damaged, m_folder + "/random.iso"}, {}, {}, true);
    QVERIFY(waitForEnd(receiver));
    // With a damaged title set the disc still appears, and the remaining title keeps its number 2.
    // Without a readable menu file there is no root at all, just one invalid record.
    const QStringList disc =
        titleSetOnly ? QStringList{"dvd " + damaged, "title 2 7"} : QStringList{"invalid " + damaged};
    QCOMPARE(receiver.events, disc + QStringList{"invalid " + m_folder + "/random.iso"});
}

void TestMediaLoader::readsBluRayTitles()
{
    const QString disc = Test::makeBluRayFolder(m_folder + "/bluray", {2});
    // The second path does not exist and has to end in a single invalid record, without a root.
    for (const QString &path : {disc, m_folder + "/no-disc"}) {
        auto *loader = new MediaLoader;
        Receiver receiver(loader);
        loader->startLoadBD(path, false);
        QVERIFY(waitForEnd(receiver));
        // The title's address points to its playlist, the two seconds the disc was made with
        // return as its duration, and 9 is the row that onBluRayRoot answered.
        const QStringList expected = path == disc
                                         ? QStringList{"bd " + disc, "bd title file://bdfile://" + disc
                                                                         + "/BDMV/PLAYLIST/00000.mpls 00:00:02.000 9"}
                                         : QStringList{"invalid " + path};
        QCOMPARE(receiver.events, expected);
    }
}

void TestMediaLoader::readsCameraData()
{
    const OxmExifInfo photo(Test::makePhoto(m_folder + "/camera.jpg", {32, 32}, 8));
    QCOMPARE(photo.property(OxmExifInfo::CameraManufacturer), "TestMaker");
    QCOMPARE(photo.property(OxmExifInfo::CameraModel), "TestCam 1");
    QCOMPARE(photo.property(OxmExifInfo::ExposureTime), "1/125 s");
    QCOMPARE(photo.property(OxmExifInfo::Aperture), "F2.8");
    QCOMPARE(photo.property(OxmExifInfo::Sensitivity), "200");
    QCOMPARE(photo.property(OxmExifInfo::FocalLength), "35.0 mm");
    QVERIFY(photo.property(OxmExifInfo::Flash).startsWith("Fired"));
    QCOMPARE(photo.property(OxmExifInfo::ExifVersion), "2.30");
    QCOMPARE(photo.property(OxmExifInfo::MaximumAperture), "");
    // Quarter turns clockwise, on the same scale as the orientation of a loaded picture: EXIF 6
    // gives 1 there and 8 gives 3 here.
    QCOMPARE(photo.rotateFlipMode(), 3);

    // Neither an empty nor a damaged file may be an error for the caller: each property is just an
    // empty string, also for 99, which is passed as a bare number.
    for (const QByteArray &content : {QByteArray(), QByteArray::fromHex("ffd8ffe10010457869660000") + "garbage"}) {
        const OxmExifInfo broken(Test::writeFile(m_folder + "/broken.jpg", content));
        QCOMPARE(broken.property(OxmExifInfo::CameraModel), "");
        QCOMPARE(broken.property(99), "");
    }
}

// Receiver and the test class are declared in a source file, so the code generated for their
// Q_OBJECT has to be included below them.
OXM_TEST_MAIN(TestMediaLoader)
#include "tst_medialoader.moc"
