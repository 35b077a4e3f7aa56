/*
 * Runs the oxminfo program on media made for the purpose and checks its three services: the XML
 * report on standard error, a picture written as BMP, and a volume scan of a DVD title. The report
 * is cut out of the other output by reportIn and compared with Media::probeFile and ffprobe; scan
 * progress is picked out by progressLines. initTestCase makes one work folder with a DVD folder
 * and its image, which the later tests share. Failure tests ask for a positive exit code, since
 * runProgram reports a crash or timeout as -1.
 */
#include "media/record.h"
#include "media/recordkeys.h"

#include "framework/tagkeys.h"

#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QXmlStreamReader>

namespace {

QString oxminfo()
{
    return QCoreApplication::applicationDirPath() + "/oxminfo";
}

// Attributes are kept as strings under their names, and the streams stand in the order of the
// document, so an index here matches one in the probed record.
struct Report
{
    QVariantMap media;
    QList<QVariantMap> streams;
    int lines = 0; // from the declaration on, as the reader counts them
};

// The report as its reader cuts it out of standard error: from the declaration to the end tag.
std::optional<Report> reportIn(const QByteArray &errors)
{
    // When the declaration is missing, from is -1 and the second search still runs; the check
    // below turns the report down whatever that search finds.
    const qsizetype from = errors.indexOf("<?xml version=");
    const qsizetype end = errors.indexOf("</media>", from);
    if (from < 0 || end < 0)
        return std::nullopt;
    Report report;
    // Counts to the end of the whole output, beyond the end tag: 11 line breaks give 12 lines.
    report.lines = int(errors.mid(from).count('\n')) + 1;
    // The 8 is the length of "</media>", so the reader gets a complete document and no text after
    // it.
    QXmlStreamReader xml(errors.mid(from, end + 8 - from));
    while (xml.readNextStartElement()) {
        QVariantMap attributes;
        for (const QXmlStreamAttribute &attribute : xml.attributes())
            attributes.insert(attribute.name().toString(), attribute.value().toString());
        if (xml.name() == u"media") {
            report.media = attributes;
            // The reader stays inside the media element, so the next call finds its first child.
            // Skipping it as the other elements are skipped would lose the streams.
            continue;
        }
        if (xml.name() == u"stream")
            report.streams << attributes;
        xml.skipCurrentElement();
    }
    // Malformed XML ends the loop like a finished document does; this tells the two apart.
    if (xml.hasError())
        return std::nullopt;
    return report;
}

QStringList progressLines(const QByteArray &errors)
{
    QStringList lines;
    for (const QString &line : QString::fromUtf8(errors).split(u'\n')) {
        if (line.startsWith("current_time: "))
            lines << line;
    }
    return lines;
}

} // namespace

class TestOxmInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reportsTheProbedRecord();
    void givesStreamsTheFilesLength();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
    void writesAPictureAsBmp_data();
    void writesAPictureAsBmp();
    void writesNoPictureWhereThereIsNone();
    void scansTheVolumeOfADvdTitle_data();
    void scansTheVolumeOfADvdTitle();
    void failsAVolumeScanItCannotRead_data();
    void failsAVolumeScanItCannotRead();

private:
    QString m_folder;
    QString m_dvd;
    QString m_image;
};

void TestOxmInfo::initTestCase()
{
    m_folder = Test::makeFolder();
    m_dvd = Test::makeDvdFolder(m_folder + "/disc");
    // The image is made from the folder, so the folder has to come first.
    m_image = Test::makeDvdImage(m_folder + "/disc.iso", m_dvd);
}

void TestOxmInfo::reportsTheProbedRecord()
{
    Test::ClipRecipe recipe;
    // Two tones make three streams: the video at index 0, the English track at 1 and the German at
    // 2, as the checks at the end assume.
    recipe.audio = {{440, "eng"}, {880, "ger"}};
    recipe.channels = 1;
    recipe.sampleRate = 48000;
    // The title holds a line break, a tab and characters that XML must escape. The report has to
    // show both blanks as plain spaces and give the rest back unchanged.
    recipe.tags = {{"title", "Line one\nline\ttwo <&> \"quoted\""}, {"artist", "Ünïcode Ärtist"}};
    const QString path = Test::makeClip(m_folder + "/two tracks.mp4", recipe);

    const Test::ToolRun run = Test::runProgram(oxminfo(), {"-i", path});
    QCOMPARE(run.exitCode, 0);
    const auto report = reportIn(run.errors);
    QVERIFY2(report, run.errors.constData());
    QVERIFY(report->lines < 100);
    QVERIFY(!run.errors.contains('\t'));

    const auto record = Media::probeFile(path);
    QVERIFY(record);
    QCOMPARE(report->media.value(Key::Url), path);
    QCOMPARE(report->media.value(Tag::Title), "Line one line two <&> \"quoted\"");
    QCOMPARE(report->media.value(Tag::Artist), "Ünïcode Ärtist");
    QCOMPARE(report->media.value(Key::Duration), record->props.value(Key::Duration));
    QCOMPARE(report->streams.size(), record->streams.size());
    for (qsizetype i = 0; i < record->streams.size(); ++i) {
        // Goes through the keys of the record, so that a value the report leaves out fails as an
        // empty string.
        for (auto [key, value] : record->streams[i].asKeyValueRange()) {
            const QString written = report->streams[i].value(key).toString();
            // A double may be spelt in several ways, such as 25 and 25.0, so it is compared as a
            // number and the rest as text.
            if (value.typeId() == QMetaType::Double)
                QCOMPARE(written.toDouble(), value.toDouble()); // the full precision comes back
            else
                QCOMPARE(written, value.toString());
        }
    }

    // ffprobe must agree on the number, order, kinds and codecs of the streams.
    const QJsonArray streams = Test::probeReport(path)["streams"].toArray();
    QCOMPARE(report->streams.size(), streams.size());
    for (qsizetype i = 0; i < streams.size(); ++i) {
        QCOMPARE(report->streams[i].value(Key::Type).toString(), streams[i]["codec_type"].toString());
        QCOMPARE(report->streams[i].value(Key::CodecName).toString(), streams[i]["codec_name"].toString());
    }
    QCOMPARE(report->streams[1].value(Key::SampleRate), "48000");
    QCOMPARE(report->streams[1].value(Key::Channels), "1");
    QCOMPARE(report->streams[2].value(Key::Language), "ger");
}

void TestOxmInfo::givesStreamsTheFilesLength()
{
    // Matroska keeps no length for its streams.
    Test::ClipRecipe recipe;
    recipe.seconds = 3;
    const QString path = Test::makeClip(m_folder + "/lengths.mkv", recipe);
    const auto report = reportIn(Test::runProgram(oxminfo(), {"-i", path}).errors);
    QVERIFY(report);
    QCOMPARE(report->streams.size(), 2);
    for (const QVariantMap &stream : report->streams)
        QCOMPARE(stream.value(Key::Duration), report->media.value(Key::Duration));
}

void TestOxmInfo::refusesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("content"); // of the file given with -i; none is made when null
    QTest::addColumn<QStringList>("arguments");
    QByteArray random(64 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same bytes in each run; 65536 bytes are filled as 16384 numbers of
    // four bytes.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    QTest::newRow("missing file") << QByteArray() << QStringList{"-i"};
    // An empty but non-null array makes a file of zero bytes, whereas the null array of the row
    // above makes none.
    QTest::newRow("empty file") << QByteArray("") << QStringList{"-i"};
    QTest::newRow("random bytes") << random << QStringList{"-i"};
    QTest::newRow("no arguments") << QByteArray() << QStringList{};
    QTest::newRow("unknown argument") << QByteArray() << QStringList{"-what", "x", "-i"};
    QTest::newRow("value missing") << QByteArray() << QStringList{"-image"};
}

void TestOxmInfo::refusesWhatItCannotRead()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, arguments);
    // The name ends in the code of the row's first letter: "empty file" gives unreadable-101. The
    // rows begin with different letters, so their files stay apart.
    const QString path = m_folder + "/unreadable-" + QString::number(QTest::currentDataTag()[0]);
    QFile::remove(path);
    if (!content.isNull())
        Test::writeFile(path, content);
    // Rows that end in -i get the path as its value. The others go out as they stand, to test the
    // command line itself.
    if (arguments.endsWith("-i"))
        arguments << path;
    const Test::ToolRun run = Test::runProgram(oxminfo(), arguments);
    QVERIFY(run.exitCode > 0);
    QVERIFY(!run.errors.contains("<?xml"));
    QVERIFY(run.errors.startsWith("oxminfo: "));
}

void TestOxmInfo::writesAPictureAsBmp_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("colour");

    Test::ClipRecipe blue;
    blue.colour = Qt::blue;
    blue.size = {320, 240};
    QTest::newRow("frame of a video") << Test::makeClip(m_folder + "/blue.mp4", blue) << QSize(320, 240)
                                      << QColor(Qt::blue);
    Test::ClipRecipe turned = blue;
    // A quarter turn swaps the sides, so 320 x 240 has to come out as 240 x 320.
    turned.rotation = 90;
    QTest::newRow("turned upright") << Test::makeClip(m_folder + "/turned.mp4", turned) << QSize(240, 320)
                                    << QColor(Qt::blue);
    Test::ClipRecipe wide = blue;
    // 576 lines at 16:9 are 576 * 16 / 9 = 1024 wide, so the picture must be stretched from the
    // 720 stored columns.
    wide.size = {720, 576};
    wide.aspect = "16:9";
    QTest::newRow("in its display aspect")
        << Test::makeClip(m_folder + "/wide.mpg", wide) << QSize(1024, 576) << QColor(Qt::blue);
    QTest::newRow("cover of a song") << Test::makeSongWithCover(m_folder + "/song.mp3", {48, 32}) << QSize(48, 32)
                                     << QColor(Qt::red);
}

void TestOxmInfo::writesAPictureAsBmp()
{
    QFETCH(QString, source);
    QFETCH(QSize, size);
    QFETCH(QColor, colour);
    const QString bmp = m_folder + "/picture of " + QFileInfo(source).fileName() + ".bmp";

    const Test::ToolRun run = Test::runProgram(oxminfo(), {"-image", bmp, "-noinfo", "-i", source});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!run.errors.contains("<?xml"));
    const QImage picture(bmp, "BMP");
    QCOMPARE(picture.size(), size);
    // The centre lies away from the edges, and a margin below 40 per channel allows for the small
    // colour shifts of lossy video.
    const QColor centre = picture.pixelColor(size.width() / 2, size.height() / 2);
    QVERIFY2(qAbs(centre.red() - colour.red()) < 40 && qAbs(centre.green() - colour.green()) < 40
                 && qAbs(centre.blue() - colour.blue()) < 40,
             qPrintable(centre.name()));
}

void TestOxmInfo::writesNoPictureWhereThereIsNone()
{
    Test::ClipRecipe sound;
    sound.size = {};
    const QString song = Test::makeClip(m_folder + "/sound only.flac", sound);
    const QString truncated = m_folder + "/truncated.mp4";
    // The first 3000 bytes still begin like an MP4 file, so the program meets a source that breaks
    // off, not one of a foreign format.
    Test::writeFile(truncated, Test::readFile(Test::makeClip(m_folder + "/whole.mp4")).left(3000));
    for (const QString &source : {song, truncated}) {
        const QString bmp = m_folder + "/none.bmp";
        const Test::ToolRun run = Test::runProgram(oxminfo(), {"-image", bmp, "-noinfo", "-i", source});
        QVERIFY2(run.exitCode > 0, qPrintable(source));
        QVERIFY2(!QFileInfo::exists(bmp), qPrintable(source));
        // Looks for temporary files beside the target. Finished pictures of earlier rows, such as
        // "picture of blue.mp4.bmp", match neither pattern.
        QVERIFY(QDir(m_folder).entryList({"*.bmp.*", ".*bmp*"}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

void TestOxmInfo::scansTheVolumeOfADvdTitle_data()
{
    QTest::addColumn<bool>("image");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("firstSecond");
    // The title's tones are sine waves of an eighth of full scale: eight times louder is full scale, which the
    // volume scale writes as 3 x 8.
    QTest::newRow("folder from the start")
        << false << QStringList{"-volume", "3", "-audio_track", "-1", "-ss", "0"} << 0;
    // A start at 2.5 s falls in second 2, so the first progress line is expected at second 3. The
    // other volume must not change the measured level, since both rows are held to the same 24.
    QTest::newRow("image from 2.5 s, second track, other volume")
        << true << QStringList{"-volume", "6", "-angle", "", "-audio_track", "1", "-ss", "2.5"} << 2;
}

void TestOxmInfo::scansTheVolumeOfADvdTitle()
{
    QFETCH(bool, image);
    QFETCH(QStringList, options);
    QFETCH(int, firstSecond);
    const QString title = (image ? m_image : m_dvd) + "?pgc=1";

    const Test::ToolRun run = Test::runProgram(oxminfo(), options << "-ifo" << title);
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QVERIFY(run.errors.endsWith('\n'));
    const QStringList lines = progressLines(run.errors);
    QVERIFY(lines.size() >= 3);
    // Splitting at blanks puts labels at even places and values at odd ones: the time at 1, the
    // frame count at 3 and the levels at 5 and 7.
    const QStringList first = lines.constFirst().split(u' ');
    const QStringList last = lines.constLast().split(u' ');
    QCOMPARE(last.size(), 8);
    QCOMPARE(QTime::fromString(first[1], "hh:mm:ss").second(), firstSecond + 1);
    QCOMPARE(last[1], "00:00:06");
    // At 25 frames a second, less one second of slack, a scan from 0 needs at least 125 frames and
    // one from second 2 at least 75.
    QVERIFY(last[3].toInt() >= (6 - firstSecond - 1) * 25); // video frames passed
    // The expected 3 x 8 = 24 may be missed by less than 2.5, so a level between 21.5 and 26.5
    // passes.
    QVERIFY2(qAbs(last[5].toDouble() - 24.0) < 2.5, qPrintable(lines.constLast()));
    QVERIFY(last[7].toDouble() >= last[5].toDouble());
}

void TestOxmInfo::failsAVolumeScanItCannotRead_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("no such title") << "disc?pgc=9" << QStringList{};
    // Tracks count from 0, so 1 asks for a second track, which this title has to lack for the row
    // to fail as meant.
    QTest::newRow("no such audio track") << "disc?pgc=2" << QStringList{"-audio_track", "1"};
    QTest::newRow("no such folder") << "nowhere?pgc=1" << QStringList{};
    QTest::newRow("damaged disc") << "damaged?pgc=1" << QStringList{};
}

void TestOxmInfo::failsAVolumeScanItCannotRead()
{
    QFETCH(QString, title);
    QFETCH(QStringList, options);
    const QString damaged = m_folder + "/damaged/VIDEO_TS";
    // The first row builds the damaged disc and the later rows find it in place.
    if (!QFileInfo::exists(damaged)) {
        QDir().mkpath(damaged);
        for (const QString &name : QDir(m_dvd + "/VIDEO_TS").entryList(QDir::Files)) {
            QByteArray content = Test::readFile(m_dvd + "/VIDEO_TS/" + name);
            if (name.endsWith(".IFO"))
                content = content.left(200) + QByteArray(content.size() - 200, '\xff');
            Test::writeFile(damaged + u'/' + name, content);
        }
    }
    // The row's title is relative to the work folder, so "disc?pgc=9" asks the intact disc for a
    // title it lacks.
    const Test::ToolRun run = Test::runProgram(oxminfo(), options << "-ss"
                                                                  << "0"
                                                                  << "-ifo" << m_folder + u'/' + title);
    QVERIFY2(run.exitCode > 0, run.errors.constData());
    QVERIFY(run.errors.contains("oxminfo: "));
}

// The macro makes the sandbox before the test object, so makeFolder already finds the private home
// when initTestCase runs.
OXM_TEST_MAIN(TestOxmInfo)

#include "tst_oxminfo.moc"
