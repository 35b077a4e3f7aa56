/*
 * Generates small media files, reads them with Media::probeFile and compares the resulting record
 * with ffprobe's report or with the values the clip was made from. A record holds properties of
 * the whole file in props and one map per stream in streams. Further tests cover refused input,
 * the text form of times and rates, the mark for estimated lengths and the choice of
 * demultiplexer. The tests share one folder, made before the first of them runs.
 */
#include "media/record.h"
#include "media/recordkeys.h"

#include "framework/tagkeys.h"

#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

// Copies the matching streams in record order, so a position in the result counts only streams of
// that type, not the file's own stream numbers.
QList<QVariantMap> streamsOfType(const Media::Record &record, QLatin1StringView type)
{
    QList<QVariantMap> found;
    for (const QVariantMap &stream : record.streams) {
        if (stream.value(Key::Type).toString() == type)
            found << stream;
    }
    return found;
}

} // namespace

class TestProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void agreesWithFfprobe_data();
    void agreesWithFfprobe();
    void readsTagsAndKeepsTheCover();
    void namesSubtitlesByFormat_data();
    void namesSubtitlesByFormat();
    void readsRotationAndDisplayAspect();
    void rejectsWhatIsNoMedium_data();
    void rejectsWhatIsNoMedium();
    void writesTimesAndRates();
    void marksAnEstimatedLength_data();
    void marksAnEstimatedLength();
    void readsWithTheDemultiplexerAsked_data();
    void readsWithTheDemultiplexerAsked();

private:
    // Set once by initTestCase, which Qt Test runs before the other tests. Since they all write
    // here, a new test needs file names of its own.
    QString m_folder;
};

void TestProbe::initTestCase()
{
    m_folder = Test::makeFolder();
}

void TestProbe::agreesWithFfprobe_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("audioTracks");
    QTest::newRow("mp4 with two audio tracks") << "two.mp4" << 2;
    QTest::newRow("matroska") << "one.mkv" << 1;
    QTest::newRow("avi") << "one.avi" << 1;
    QTest::newRow("audio only") << "tone.flac" << 1;
}

void TestProbe::agreesWithFfprobe()
{
    QFETCH(QString, name);
    QFETCH(int, audioTracks);
    Test::ClipRecipe recipe;
    recipe.audio =
        audioTracks == 2 ? QList<Test::AudioTrack>{{440, "eng"}, {880, "ger"}} : QList<Test::AudioTrack>{{440, "fre"}};
    // FLAC is the audio-only row, so the recipe's picture size is cleared.
    if (name.endsWith(".flac"))
        recipe.size = {};
    const QString path = Test::makeClip(m_folder + u'/' + name, recipe);

    QString error;
    const auto record = Media::probeFile(path, &error);
    QVERIFY2(record, qPrintable(error));
    const QJsonObject reference = Test::probeReport(path);
    const QJsonObject format = reference["format"].toObject();

    QCOMPARE(record->props.value(Key::Url).toString(), path);
    // The expected format is the file's suffix, so one.mkv gives "mkv". The same container under a
    // suffix that tells nothing gives "matroska", as readsWithTheDemultiplexerAsked expects.
    QCOMPARE(record->props.value(Key::Format).toString(), QFileInfo(path).suffix());
    QCOMPARE(record->props.value(Key::FileSize).toLongLong(), QFileInfo(path).size());
    // ffprobe writes bit_rate, duration and sample_rate as JSON strings, so they go through
    // toString first; converting the JSON value straight to a number would give 0.
    QCOMPARE(record->props.value(Key::Bitrate).toLongLong(), format["bit_rate"].toString().toLongLong());
    // Seconds become whole milliseconds before formatting: "2.005" gives 2005 and then
    // "00:00:02.005". Rounding matters because the product may fall just below the whole number.
    QCOMPARE(record->props.value(Key::Duration).toString(),
             Media::timeText(qRound64(format["duration"].toString().toDouble() * 1000)));
    // These keys must be absent altogether; an empty value would fail too.
    QVERIFY(!record->props.contains(Key::Start));
    QVERIFY(!record->props.contains(Key::MediaType));
    QVERIFY(!record->props.contains(Key::Name));

    const QJsonArray streams = reference["streams"].toArray();
    // Has to come before the loop: a failed QCOMPARE leaves the function, so the index below stays
    // in range for both lists.
    QCOMPARE(record->streams.size(), streams.size());
    for (qsizetype i = 0; i < streams.size(); ++i) {
        const QJsonObject expected = streams[i].toObject();
        const QVariantMap &stream = record->streams[i];
        QCOMPARE(stream.value(Key::Type).toString(), expected["codec_type"].toString());
        // The index is text, a zero and a dot before ffprobe's stream number: the second stream is
        // "0.1".
        QCOMPARE(stream.value(Key::Index).toString(), QStringLiteral("0.%1").arg(expected["index"].toInt()));
        QCOMPARE(stream.value(Key::CodecName).toString(), expected["codec_name"].toString());
        if (expected["codec_type"] == "audio") {
            QCOMPARE(stream.value(Key::Channels).toInt(), expected["channels"].toInt());
            QCOMPARE(stream.value(Key::SampleRate).toInt(), expected["sample_rate"].toString().toInt());
            QCOMPARE(stream.value(Key::Language).toString(), expected["tags"]["language"].toString());
            QVERIFY(stream.contains(Key::Duration));
            QVERIFY(!stream.contains(Key::Name));
        } else {
            // Whatever is not audio is checked as video, which holds as long as these recipes ask
            // for no subtitles.
            QCOMPARE(stream.value(Key::Width).toInt(), expected["width"].toInt());
            QCOMPARE(stream.value(Key::Height).toInt(), expected["height"].toInt());
            QCOMPARE(stream.value(Key::FrameRate).toString(), "25");
            QCOMPARE(stream.value(Key::Rotation).toInt(), 0);
        }
    }
    // Compares with the row instead of ffprobe, so a clip made with too few audio tracks is
    // noticed even when both readers agree on it.
    QCOMPARE(streamsOfType(*record, StreamType::Audio).size(), audioTracks);
}

void TestProbe::readsTagsAndKeepsTheCover()
{
    const QString path = Test::makeSongWithCover(m_folder + "/song.mp3", {80, 60});
    const auto record = Media::probeFile(path);
    QVERIFY(record);
    QCOMPARE(record->props.value(Tag::Title).toString(), "Song Title");
    QCOMPARE(record->props.value(Tag::Artist).toString(), "Some Artist");
    QCOMPARE(record->props.value(Tag::Album).toString(), "Some Album");
    QCOMPARE(record->props.value(Tag::Year).toString(), "2004");
    // The track stays text with its total, not a number.
    QCOMPARE(record->props.value(Tag::Track).toString(), "3/12");
    QCOMPARE(record->props.value(Tag::Genre).toString(), "Jazz");
    QCOMPARE(record->props.value(Key::Format).toString(), "mp3");
    // The cover is no video stream, but a picture file that outlives the record.
    QCOMPARE(record->streams.size(), 1);
    QCOMPARE(record->streams[0].value(Key::Type).toString(), StreamType::Audio);
    const QString cover = record->props.value(Tag::Cover).toString();
    QCOMPARE(QImage(cover).size(), QSize(80, 60));
    // A second probe of the same song must name the same picture file, not a new one.
    QCOMPARE(Media::probeFile(path)->props.value(Tag::Cover).toString(), cover);
}

void TestProbe::namesSubtitlesByFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("subtitleName");
    QTest::newRow("timed text in mp4") << "sub.mp4"
                                       << "Timed text";
    QTest::newRow("subrip in matroska") << "sub.mkv"
                                        << "UTF-8";
}

void TestProbe::namesSubtitlesByFormat()
{
    QFETCH(QString, name);
    Test::ClipRecipe recipe;
    recipe.subtitles = {"spa", "ita"};
    const auto record = Media::probeFile(Test::makeClip(m_folder + u'/' + name, recipe));
    QVERIFY(record);
    const auto subtitles = streamsOfType(*record, StreamType::Subtitle);
    QCOMPARE(subtitles.size(), 2);
    QTEST(subtitles[0].value(Key::Name).toString(), "subtitleName");
    QCOMPARE(subtitles[0].value(Key::Language).toString(), "spa");
    QCOMPARE(subtitles[1].value(Key::Language).toString(), "ita");
    // Stream numbers run across all types: two streams come before the subtitles, so these are 2
    // and 3.
    QCOMPARE(subtitles[1].value(Key::Index).toString(), "0.3");
}

void TestProbe::readsRotationAndDisplayAspect()
{
    Test::ClipRecipe recipe;
    recipe.size = {320, 240};
    recipe.rotation = 90;
    recipe.aspect = "16:9";
    const auto record = Media::probeFile(Test::makeClip(m_folder + "/turned.mp4", recipe));
    QVERIFY(record);
    // value(0) gives an empty map when there is no video stream, so the checks below fail instead
    // of reading out of range.
    const QVariantMap video = streamsOfType(*record, StreamType::Video).value(0);
    // Width and height stay as stored; the quarter turn is reported beside them and does not swap
    // them.
    QCOMPARE(video.value(Key::Width).toInt(), 320);
    QCOMPARE(video.value(Key::Height).toInt(), 240);
    QCOMPARE(video.value(Key::Rotation).toInt(), 90);
    // The display aspect asked for wins over the 4:3 that 320 by 240 would give.
    QCOMPARE(video.value(Key::AspectRatio).toDouble(), 16.0 / 9.0);
}

void TestProbe::rejectsWhatIsNoMedium_data()
{
    QTest::addColumn<QByteArray>("content");
    // Leaving the bytes unset is fine because all are filled next: 65536 bytes are 16384 values of
    // four bytes. The fixed seed gives the same content on every run, so a failure can be
    // repeated.
    QByteArray random(64 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("random") << random;
    QTest::newRow("text") << QByteArray("hello, this is no film\n");
    // Playlists can send a media library on to other addresses, yet this one must be refused like
    // the rest. The address is the local machine, so no outside network is needed.
    QTest::newRow("playlist naming a network address") << QByteArray("#EXTM3U\n#EXTINF:10,\nhttp://127.0.0.1:9/a.ts\n");
}

void TestProbe::rejectsWhatIsNoMedium()
{
    QFETCH(QByteArray, content);
    // The row's tag keeps the files apart, and the .mp4 suffix promises a medium, so the refusal
    // has to come from the content.
    const QString path = Test::writeFile(m_folder + "/bad-" + QTest::currentDataTag() + ".mp4", content);
    QString error;
    QVERIFY(!Media::probeFile(path, &error));
    QVERIFY(!error.isEmpty());

    // A truncated file: its header survives, so it may still be read, but never crashes.
    const QString whole = Test::makeClip(m_folder + "/whole.mkv");
    const QString truncated = Test::writeFile(m_folder + "/truncated.mkv", Test::readFile(whole).left(2000));
    Media::probeFile(truncated);
    QVERIFY(!Media::probeFile(m_folder + "/missing.mkv"));
}

void TestProbe::writesTimesAndRates()
{
    QCOMPARE(Media::timeText(0), "00:00:00.000");
    QCOMPARE(Media::timeText(62'050), "00:01:02.050");
    // Hours neither wrap at a day nor stop at two digits: 360,000,001 ms is 100 hours and one
    // millisecond.
    QCOMPARE(Media::timeText(360'000'001), "100:00:00.001");
    // At most three decimals are kept and trailing zeros dropped: 29.97003 becomes 29.970 and then
    // 29.97, while 23.97602 stays 23.976.
    QCOMPARE(Media::shortDecimal(30000.0 / 1001.0), "29.97");
    QCOMPARE(Media::shortDecimal(24000.0 / 1001.0), "23.976");
    QCOMPARE(Media::shortDecimal(25.0), "25");
    // Large values must not turn into exponent notation such as 1e+06.
    QCOMPARE(Media::shortDecimal(1e6), "1000000");
}

void TestProbe::marksAnEstimatedLength_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("estimated");
    QTest::newRow("bare AAC, known by its bit rate only") << "bare.aac" << true;
    QTest::newRow("matroska, with its length stored") << "stored.mkv" << false;
    QTest::newRow("transport stream, by its time stamps") << "stamped.ts" << false;
}

void TestProbe::marksAnEstimatedLength()
{
    QFETCH(QString, name);
    Test::ClipRecipe recipe;
    if (name.endsWith(".aac"))
        recipe.size = {};
    const auto record = Media::probeFile(Test::makeClip(m_folder + u'/' + name, recipe));
    QVERIFY(record);
    // An estimated length is still a length: the key must be there in every row, and only the mark
    // differs.
    QVERIFY(record->props.contains(Key::Duration));
    // A missing mark counts as false, so a record may leave the key out when the length is exact.
    QTEST(record->props.value(Key::DurationEstimated, false).toBool(), "estimated");
}

void TestProbe::readsWithTheDemultiplexerAsked_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("reads"); // the record's format, or empty when the file is refused
    QTest::newRow("guessed from the content") << ""
                                              << "matroska";
    QTest::newRow("the one that reads it") << "matroska"
                                           << "matroska";
    QTest::newRow("one that does not") << "mpegts"
                                       << "";
    // An unknown name must lead to a refusal with an error text, not to guessing from the content.
    QTest::newRow("no such demultiplexer") << "no-such-format"
                                           << "";
}

void TestProbe::readsWithTheDemultiplexerAsked()
{
    QFETCH(QString, format);
    QFETCH(QString, reads);
    // A name that tells nothing, as a source that comes with "-f".
    const QString path = m_folder + "/unnamed.data";
    // The first row to run makes the file and later rows reuse it. The clip is made under an .mkv
    // name and renamed afterwards, so that its suffix no longer hints at the container.
    if (!QFileInfo::exists(path))
        QFile::rename(Test::makeClip(m_folder + "/unnamed.mkv"), path);
    QString error;
    const auto record = Media::probeFile(path, format, &error);
    // An empty "reads" column stands for a refusal, so the presence of a record is compared first
    // and the format only when there is one.
    QCOMPARE(record.has_value(), !reads.isEmpty());
    if (record)
        QCOMPARE(record->props.value(Key::Format).toString(), reads);
    else
        QVERIFY(!error.isEmpty());
}

OXM_TEST_MAIN(TestProbe)
#include "tst_probe.moc"
