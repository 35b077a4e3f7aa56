/*
 * Checks how audio discs are read: CD images with a cue sheet, and cue sheets over a FLAC file.
 * Some tests compare the records made from them, others open single tracks as WAV data, drain them
 * to a file and probe that for its length and format. The discs are generated with tracks of whole
 * seconds, so each expected duration follows from the lengths given to the maker. The image made
 * at the start is shared by the tests and must stay unchanged.
 */
#include "media/audiocd.h"
#include "media/cuesheet.h"
#include "media/discreader.h"
#include "media/recordkeys.h"

#include "framework/tagkeys.h"

#include "support/mediamaker.h"
#include "support/sandbox.h"

#include "drain.h"

#include <QFile>
#include <QRandomGenerator>

namespace {

// A map without the key adds an empty string, so the list keeps one entry for each map and a
// mismatch shows at the right position.
QStringList valuesOf(const QList<QVariantMap> &maps, QLatin1StringView key)
{
    QStringList values;
    for (const QVariantMap &map : maps)
        values << map.value(key).toString();
    return values;
}

} // namespace

class TestAudioDiscs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsACdImage();
    void readsCdTextApart();
    void readsACueSheetOverFlac();
    void readsATrackFromAGivenTime_data();
    void readsATrackFromAGivenTime();
    void rejectsDamagedSheets_data();
    void rejectsDamagedSheets();

private:
    QString m_folder;
    QString m_cd;
};

void TestAudioDiscs::initTestCase()
{
    m_folder = Test::makeFolder();
    // Two tracks of 3 and 4 seconds; the durations, track counts and missing third track expected
    // below rest on these numbers.
    m_cd = Test::makeAudioCdImage(m_folder + "/cd/disc.cue", {3, 4});
}

void TestAudioDiscs::readsACdImage()
{
    QString error;
    const auto disc = Media::readAudioCd(m_cd, &error);
    QVERIFY2(disc, qPrintable(error));
    const Media::Record &record = disc->record;
    QCOMPARE(record.props.value(Key::Url).toString(), m_cd + "?cdda");
    // The disc is named after its sheet, disc.cue. The album title from the CD-Text does not
    // appear here, and Key::Name stays unset.
    QCOMPARE(record.props.value(Key::DiscName).toString(), "disc");
    // 3 s and 4 s of sound add up to 7 s.
    QCOMPARE(record.props.value(Key::Duration).toString(), "00:00:07.000");
    QVERIFY(!record.props.contains(Key::Name));
    QCOMPARE(record.streams.size(), 1);
    QCOMPARE(record.streams[0].value(Key::Type).toString(), StreamType::Audio);
    QCOMPARE(record.streams[0].value(Key::Channels).toInt(), 2);
    QCOMPARE(valuesOf(record.chapters, Key::FileName), (QStringList{"Track 01.wav", "Track 02.wav"}));
    QCOMPARE(valuesOf(record.chapters, Key::Name), (QStringList{"Track 01", "Track 02"}));
    QCOMPARE(valuesOf(record.chapters, Key::Track), (QStringList{"1", "2"}));
    QCOMPARE(valuesOf(record.chapters, Key::Duration), (QStringList{"00:00:03.000", "00:00:04.000"}));
    QCOMPARE(valuesOf(record.chapters, Key::MediaType), (QStringList{"audio", "audio"}));
    QVERIFY(!record.chapters[0].contains(Key::Start));
}

// Titles from CD-Text come as a second record beside the disc's own, which keeps its neutral names
// such as "Track 01". The text record has no address and no name of its own; its streams match the
// tracks by an index that counts from 1.
void TestAudioDiscs::readsCdTextApart()
{
    const auto disc = Media::readAudioCd(m_cd);
    QVERIFY(disc && disc->cdText);
    QCOMPARE(disc->cdText->props.value(Tag::Album).toString(), "Test Album");
    QCOMPARE(disc->cdText->props.value(Tag::Artist).toString(), "Test Band");
    QVERIFY(!disc->cdText->props.contains(Key::Name) && !disc->cdText->props.contains(Key::Url));
    QCOMPARE(valuesOf(disc->cdText->streams, Key::Index), (QStringList{"1", "2"}));
    QCOMPARE(valuesOf(disc->cdText->streams, Key::Name), (QStringList{"Song 1", "Song 2"}));
    QCOMPARE(valuesOf(disc->cdText->streams, Tag::Title), (QStringList{"Song 1", "Song 2"}));

    // With false as its last argument the maker leaves the CD-Text out; the disc must still be
    // read, just without the second record.
    const auto plain = Media::readAudioCd(Test::makeAudioCdImage(m_folder + "/plain/disc.cue", {2}, false));
    QVERIFY(plain);
    QVERIFY(!plain->cdText);
}

void TestAudioDiscs::readsACueSheetOverFlac()
{
    // Tracks of 2, 3 and 4 seconds in one sound file, so the whole lasts 9 s.
    const QString sheet = Test::makeCueOverFlac(m_folder + "/flac/album.cue", {2, 3, 4});
    QString error;
    const auto record = Media::cueSheetRecord(sheet, &error);
    QVERIFY2(record, qPrintable(error));
    QCOMPARE(record->props.value(Key::Url).toString(), sheet);
    QCOMPARE(record->props.value(Key::Name).toString(), "Cue Album");
    QCOMPARE(record->props.value(Tag::Artist).toString(), "Cue Band");
    QCOMPARE(record->props.value(Tag::Year).toString(), "1999");
    QCOMPARE(record->props.value(Key::Format).toString(), "flac");
    QCOMPARE(record->props.value(Key::Duration).toString(), "00:00:09.000");
    QCOMPARE(record->streams.size(), 1);
    QCOMPARE(record->streams[0].value(Key::Type).toString(), StreamType::Audio);
    QCOMPARE(record->streams[0].value(Key::Index).toString(), "0.0");
    QCOMPARE(valuesOf(record->chapters, Key::Track), (QStringList{"1", "2", "3"}));
    QCOMPARE(valuesOf(record->chapters, Key::Name), (QStringList{"Movement 1", "Movement 2", "Movement 3"}));
    QCOMPARE(valuesOf(record->chapters, Tag::Title), (QStringList{"Movement 1", "Movement 2", "Movement 3"}));
    QCOMPARE(valuesOf(record->chapters, Key::Duration), (QStringList{"00:00:02.000", "00:00:03.000", "00:00:04.000"}));
    // The last track carries the album and artist of the whole sheet besides its own title.
    QCOMPARE(record->chapters[2].value(Tag::Album).toString(), "Cue Album");
    QCOMPARE(record->chapters[2].value(Tag::Artist).toString(), "Cue Band");
    QVERIFY(!record->chapters[0].contains(Key::Start));
    // A sheet over a BINARY file is a CD image, not a sheet over sound files, and the other way round.
    QVERIFY(!Media::cueSheetRecord(m_cd));
    QVERIFY(!Media::readAudioCd(sheet));
}

// Qt Test runs initTestCase before this, so the folder and the CD image exist already. A CD track
// is addressed by its file name after "?cdda/", a track of a sheet by its number after "|".
void TestAudioDiscs::readsATrackFromAGivenTime_data()
{
    const QString sheet = Test::makeCueOverFlac(m_folder + "/tracks/album.cue", {2, 3, 4});
    QTest::addColumn<QString>("location");
    QTest::addColumn<qint64>("startMs");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("beyondTheLast");
    QTest::newRow("first CD track, whole")
        << m_cd + "?cdda/Track 01.wav" << 0LL << "00:00:03.000" << m_cd + "?cdda/Track 03.wav";
    // The second track lasts 4 s; without its first 1000 ms, 3 s remain.
    QTest::newRow("second CD track from its second second")
        << m_cd + "?cdda/Track 02.wav" << 1000LL << "00:00:03.000" << m_cd + "?cdda/Track 03.wav";
    // Track 2 lasts 3 s, so 2 s remain, and the data must stop where track 3 begins.
    QTest::newRow("middle track of a sheet from its second second")
        << sheet + "|2" << 1000LL << "00:00:02.000" << sheet + "|4";
    // No later track marks the end here. Tracks count from 1, so number 0 must be refused like one
    // past the last.
    QTest::newRow("last track of a sheet, to the end of its file")
        << sheet + "|3" << 0LL << "00:00:04.000" << sheet + "|0";
}

void TestAudioDiscs::readsATrackFromAGivenTime()
{
    QFETCH(QString, location);
    QFETCH(qint64, startMs);
    QFETCH(QString, beyondTheLast);
    QString error;
    const auto reader = Media::DiscReader::open(Media::Location::parse(location), {startMs, 1}, &error);
    QVERIFY2(reader, qPrintable(error));
    QCOMPARE(reader->format(), "wav");
    // Sound begins exactly at the asked time, not at an earlier entry point as the video discs do.
    QCOMPARE(reader->startMs(), startMs);
    // The row's name becomes the file name, so it must be unique and hold no slash.
    const QString data = drain(*reader, m_folder + "/" + QTest::currentDataTag() + ".wav");
    const auto record = Media::probeFile(data, &error);
    QVERIFY2(record, qPrintable(error));
    QTEST(record->props.value(Key::Duration).toString(), "duration");
    QCOMPARE(record->streams[0].value(Key::SampleRate).toInt(), 44100);
    QCOMPARE(record->streams[0].value(Key::Channels).toInt(), 2);

    QVERIFY(!Media::DiscReader::open(Media::Location::parse(beyondTheLast), {}, &error));
    // CD images and sheets may word the refusal differently; either text will do.
    QVERIFY2(error.contains("no audio track") || error.contains("no track"), qPrintable(error));
}

void TestAudioDiscs::rejectsDamagedSheets_data()
{
    QTest::addColumn<QByteArray>("content");
    QByteArray random(16 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same bytes in each run, so a failure can be repeated. The range 1
    // to 255 leaves out zero bytes.
    QRandomGenerator generator(11);
    for (char &byte : random)
        byte = char(generator.bounded(1, 256));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("random") << random;
    QTest::newRow("missing file") << QByteArray("FILE \"gone.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    QTest::newRow("no tracks") << QByteArray("FILE \"album.flac\" WAVE\n");
    QTest::newRow("cut off") << QByteArray("FILE \"album.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:0");
    // A CD time is minutes, seconds and frames, with 75 frames to the second, so 99 is too large
    // for both the seconds and the frames.
    QTest::newRow("index out of range") << QByteArray(
        "FILE \"album.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 99 00:00:00\n"
        "    INDEX 01 99:99:99\n");
}

// Each row must be refused by both readers: as a sheet over sound files, with a reason given, and
// as a CD image.
void TestAudioDiscs::rejectsDamagedSheets()
{
    QFETCH(QByteArray, content);
    Test::makeCueOverFlac(m_folder + "/damaged/good.cue", {1});
    const QString sheet = Test::writeFile(m_folder + "/damaged/sheet.cue", content);
    QString error;
    QVERIFY(!Media::cueSheetRecord(sheet, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!Media::readAudioCd(sheet));
}

OXM_TEST_MAIN(TestAudioDiscs)
#include "tst_audiodiscs.moc"
