/*
 * Checks DVD titles read as a program stream, from a folder and from an image made of it, and the
 * shifting of time stamps in its packs. A title is opened at an asked time and drained to a file,
 * and ffprobe's view of that file is compared with the reader's own figures and with the VOB on
 * the disc. The disc has two titles, of 6 and 3 seconds with two and one sound tracks, and the
 * expected numbers rest on that.
 */
#include "media/discreader.h"
#include "media/dvd.h"
#include "media/packtimes.h"
#include "media/record.h"
#include "media/recordkeys.h"

#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"

#include "drain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// ffprobe writes times as strings in its JSON, so they are converted by hand. A missing field
// gives 0.
double formatField(const QString &path, const char *field)
{
    return Test::probeReport(path)["format"].toObject()[QLatin1StringView(field)].toString().toDouble();
}

struct VideoTimes
{
    double start = 0;
    double duration = 0;
};

// Takes the first video stream; without one both times are 0.
VideoTimes videoTimes(const QString &path)
{
    const QJsonArray streams = Test::probeReport(path)["streams"].toArray();
    for (const QJsonValue &stream : streams) {
        if (stream["codec_type"] == "video")
            return {stream["start_time"].toString().toDouble(), stream["duration"].toString().toDouble()};
    }
    return {};
}

int countOf(const Media::Record &record, QLatin1StringView type)
{
    return int(std::count_if(record.streams.begin(), record.streams.end(),
                             [&](const QVariantMap &stream) { return stream.value(Key::Type).toString() == type; }));
}

// Sorted, because two records of the same title may list their tracks in different order. A track
// without a number counts as -1 and so can't pass unnoticed beside a numbered one.
QList<int> soundAndSubtitleIds(const Media::Record &record)
{
    QList<int> ids;
    for (const QVariantMap &stream : record.streams) {
        if (stream.value(Key::Type).toString() != StreamType::Video)
            ids << stream.value(Key::StreamId, -1).toInt();
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

class TestDiscReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsDvdTitlesFromAGivenTime_data();
    void readsDvdTitlesFromAGivenTime();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
    void shiftsEveryTimeOfAPack();

private:
    QString m_folder;
    QString m_dvd;
    QString m_image;
};

void TestDiscReader::initTestCase()
{
    m_folder = Test::makeFolder();
    m_dvd = Test::makeDvdFolder(m_folder + "/disc");
    // Made from the finished folder, so both locations lead to the same titles.
    m_image = Test::makeDvdImage(m_folder + "/disc.iso", m_dvd);
}

void TestDiscReader::readsDvdTitlesFromAGivenTime_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<qint64>("askedMs");
    QTest::addColumn<qint64>("startMs"); // of the unit where the data begins
    QTest::addColumn<int>("audioTracks");
    QTest::addColumn<qint64>("titleMs");
    const QString folder = "dvd://" + m_folder + "/disc";
    const QString image = "dvdiso://" + m_folder + "/disc.iso";
    // Titles are named by "pgc", counted from 1.
    QTest::newRow("first title, whole") << folder + "?pgc=1" << 0LL << 0LL << 2 << 6000LL;
    // dvdauthor puts chapters on the nearest group of pictures, 0.6 s long: the last one begins at 3.6 s.
    QTest::newRow("last chapter of an image") << image + "?pgc=1" << 4000LL << 3600LL << 2 << 6000LL;
    // Within a chapter the data begins at the last unit that starts no later.
    QTest::newRow("within a chapter") << folder + "?pgc=1" << 3000LL << 3000LL << 2 << 6000LL;
    // The path may also name the information file within the disc. This title has one sound track
    // and lasts 3 s.
    QTest::newRow("second title of the information file")
        << "dvd://" + m_folder + "/disc/VIDEO_TS/VIDEO_TS.IFO?pgc=2" << 0LL << 0LL << 1 << 3000LL;
}

void TestDiscReader::readsDvdTitlesFromAGivenTime()
{
    QFETCH(QString, location);
    QFETCH(qint64, askedMs);
    QFETCH(qint64, startMs);
    QFETCH(int, audioTracks);
    QFETCH(qint64, titleMs);

    QString error;
    const auto reader = Media::DiscReader::open(Media::Location::parse(location), {askedMs, 1}, &error);
    QVERIFY2(reader, qPrintable(error));
    QCOMPARE(reader->format(), "mpeg");
    // The disc's own figure for the length need not be a whole number of seconds, so 100 ms are
    // allowed.
    QVERIFY2(qAbs(reader->durationMs() - titleMs) < 100, qPrintable(QString::number(reader->durationMs())));
    // This must be exact: asked for 4000 ms, the reader has to say that it begins at 3600.
    QCOMPARE(reader->startMs(), startMs);

    const QString data = drain(*reader, m_folder + "/" + QTest::currentDataTag() + ".vob");
    QVERIFY2(reader->errorString().isEmpty(), qPrintable(reader->errorString()));
    const auto record = Media::probeFile(data, &error);
    QVERIFY2(record, qPrintable(error));
    QCOMPARE(countOf(*record, StreamType::Video), 1);
    QCOMPARE(countOf(*record, StreamType::Audio), audioTracks);
    // The title's record names its tracks by the numbers that its data carries.
    const Media::Location title = Media::Location::parse(location);
    // Read again from the disc alone, to compare its track numbers with those found in the drained
    // data.
    const auto disc = Media::readDvd(title.path);
    QVERIFY(disc);
    // Titles count from 1 and the list from 0, so "?pgc=2" is found at index 1.
    QCOMPARE(soundAndSubtitleIds(disc->titles.at(title.number - 1)), soundAndSubtitleIds(*record));
    // Sound may be multiplexed ahead of the picture; the picture shows where the data lies in the title.
    const VideoTimes whole = videoTimes(m_dvd + (titleMs > 3000 ? "/VIDEO_TS/VTS_01_1.VOB" : "/VIDEO_TS/VTS_02_1.VOB"));
    const VideoTimes part = videoTimes(data);
    // The part keeps the time stamps of the title: data from 3600 ms begins 3.6 s after the start
    // of the whole VOB.
    QCOMPARE(qRound64((part.start - whole.start) * 1000), reader->startMs());
    // What remains must reach the end of the title: 6000 - 3600 leaves 2400 ms.
    QVERIFY2(qAbs(qRound64(part.duration * 1000) - (titleMs - reader->startMs())) < 100,
             qPrintable(QString::number(part.duration)));
}

void TestDiscReader::refusesWhatItCannotRead_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("reason");
    const QString folder = "dvd://" + m_folder + "/disc";
    // Each reason is a piece of the message that must appear in it. The disc has two titles with
    // one angle each, so title 3 and angle 2 are the first that don't exist.
    QTest::newRow("no such title") << folder + "?pgc=3" << 1 << "no title 3";
    // A location without "?pgc" has title number 0, which no title bears.
    QTest::newRow("no title named") << folder << 1 << "no title 0";
    QTest::newRow("no such angle") << folder + "?pgc=1" << 2 << "no angle 2";
    QTest::newRow("no disc") << "dvd://" + m_folder + "/nothing?pgc=1" << 1 << "No DVD-Video";
    QTest::newRow("a plain file") << m_folder + "/disc.iso" << 1 << "names no disc title";
}

void TestDiscReader::refusesWhatItCannotRead()
{
    QFETCH(QString, location);
    QFETCH(int, angle);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!Media::DiscReader::open(Media::Location::parse(location), {0, angle}, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

// Shifting a whole program stream by ten seconds moves its start and keeps its length: clock references,
// presentation and decoding stamps all moved together.
void TestDiscReader::shiftsEveryTimeOfAPack()
{
    const QString original = m_dvd + "/VIDEO_TS/VTS_01_1.VOB";
    QByteArray data = Test::readFile(original);
    QVERIFY(!data.isEmpty());
    constexpr qint64 offset = 10'000 * Media::PackTimes::TicksPerMs;
    // Each pack of a DVD fills one sector of 2048 bytes, so the file can be walked in steps of
    // that size.
    constexpr int packSize = 2048;
    auto *bytes = reinterpret_cast<unsigned char *>(data.data());
    const auto firstClock = Media::PackTimes::clockReference(bytes, packSize);
    QVERIFY(firstClock);
    for (qsizetype at = 0; at + packSize <= data.size(); at += packSize) {
        // The time stamps can only be found in packs that are not scrambled, so this is checked
        // for each one before it is shifted.
        QVERIFY(!Media::PackTimes::isScrambled(bytes + at, packSize));
        Media::PackTimes::shift(bytes + at, packSize, offset);
    }
    // The first pack was changed in place, so its clock is read again from the same bytes.
    QCOMPARE(*Media::PackTimes::clockReference(bytes, packSize), *firstClock + offset);
    const QString shifted = Test::writeFile(m_folder + "/shifted.vob", data);
    // Rounded to whole seconds, so small differences in what ffprobe prints don't matter.
    QCOMPARE(qRound(formatField(shifted, "start_time") - formatField(original, "start_time")), 10);
    QVERIFY(qAbs(formatField(shifted, "duration") - formatField(original, "duration")) < 0.05);

    // 00 00 01 B3 begins a video sequence; a pack begins with 00 00 01 BA. Such a block must be
    // left alone and gives no clock.
    unsigned char notAPack[packSize] = {0, 0, 1, 0xb3};
    Media::PackTimes::shift(notAPack, packSize, offset);
    QCOMPARE(notAPack[3], 0xb3);
    QVERIFY(!Media::PackTimes::clockReference(notAPack, packSize));
}

OXM_TEST_MAIN(TestDiscReader)
#include "tst_discreader.moc"
