#include "media/bluray.h"
#include "media/discreader.h"
#include "media/record.h"
#include "media/recordkeys.h"

#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"

#include "drain.h"

#include <QDir>
#include <QFile>
#include <QProcess>

class TestBluRay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsTitlesFromTheFolderOrBelowIt_data();
    void readsTitlesFromTheFolderOrBelowIt();
    void givesATitlesDataFromAGivenTime_data();
    void givesATitlesDataFromAGivenTime();
    void refusesWhatIsNoDisc_data();
    void refusesWhatIsNoDisc();

private:
    QString m_folder;
    QString m_disc;
    QString m_playlist;
};

void TestBluRay::initTestCase()
{
    m_folder = Test::makeFolder();
    m_disc = Test::makeBluRayFolder(m_folder + "/MOVIE", 4);
    m_playlist = m_disc + "/BDMV/PLAYLIST/00000.mpls";
}

void TestBluRay::readsTitlesFromTheFolderOrBelowIt_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("disc folder") << m_disc;
    QTest::newRow("BDMV") << m_disc + "/BDMV";
    QTest::newRow("index file") << m_disc + "/BDMV/index.bdmv";
}

void TestBluRay::readsTitlesFromTheFolderOrBelowIt()
{
    QFETCH(QString, path);
    QString error;
    const auto disc = Media::readBluRay(path, &error);
    QVERIFY2(disc, qPrintable(error));
    QCOMPARE(disc->discName, "MOVIE");
    QCOMPARE(disc->titles.size(), 1);
    const Media::Record &title = disc->titles.first();
    QCOMPARE(title.props.value(Key::Url).toString(), "file://bdfile://" + m_playlist);
    QCOMPARE(title.props.value(Key::Name).toString(), "Title 1");
    QCOMPARE(title.props.value(Key::Duration).toString(), "00:00:04.000");
    QCOMPARE(title.props.value(Key::Angles).toInt(), 1);

    QCOMPARE(title.streams.size(), 2);
    const QVariantMap video = title.streams[0];
    QCOMPARE(video.value(Key::Type).toString(), StreamType::Video);
    QCOMPARE(video.value(Key::CodecName).toString(), "mpeg2video");
    QCOMPARE(video.value(Key::Width).toInt(), 320);
    QCOMPARE(video.value(Key::Index).toString(), "0.0");
    const QVariantMap audio = title.streams[1];
    QCOMPARE(audio.value(Key::Type).toString(), StreamType::Audio);
    QCOMPARE(audio.value(Key::CodecName).toString(), "ac3");
    QCOMPARE(audio.value(Key::Language).toString(), "eng");
    QCOMPARE(audio.value(Key::StreamId).toInt(), 0x1100);
}

void TestBluRay::givesATitlesDataFromAGivenTime_data()
{
    QTest::addColumn<qint64>("askedMs");
    QTest::newRow("from the beginning") << 0LL;
    // The disc has no map of entry points: the data begins where the title does, as the reader says.
    QTest::newRow("within the title") << 2000LL;
}

void TestBluRay::givesATitlesDataFromAGivenTime()
{
    QFETCH(qint64, askedMs);
    QString error;
    const auto reader =
        Media::DiscReader::open(Media::Location::parse("file://bdfile://" + m_playlist), {askedMs, 1}, &error);
    QVERIFY2(reader, qPrintable(error));
    QCOMPARE(reader->format(), "mpegts");
    QCOMPARE(reader->durationMs(), 4000);
    QVERIFY(reader->startMs() <= askedMs);

    const QString data = drain(*reader, m_folder + "/" + QTest::currentDataTag() + ".m2ts");
    const Test::MediaFacts facts = Test::mediaFacts(data);
    QCOMPARE(facts.streams, (QStringList{"video", "audio"}));
    QCOMPARE(facts.size, QSize(320, 240));
    QVERIFY2(qAbs(facts.seconds - (4.0 - reader->startMs() / 1000.0)) < 0.2,
             qPrintable(QString::number(facts.seconds)));
}

void TestBluRay::refusesWhatIsNoDisc_data()
{
    QTest::addColumn<QString>("damage"); // the file made empty, with its backup gone, or none
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("refused"); // else read as far as libbluray can, to an end
    QTest::newRow("no playlist") << ""
                                 << "file://bdfile://" + m_disc + "/BDMV/PLAYLIST/00007.mpls" << true;
    QTest::newRow("no disc") << ""
                             << "file://bdfile://" + m_folder + "/BDMV/PLAYLIST/00000.mpls" << true;
    QTest::newRow("empty playlist") << "PLAYLIST/00000.mpls"
                                    << "" << true;
    QTest::newRow("empty index") << "index.bdmv"
                                 << "" << false;
    QTest::newRow("empty clip information") << "CLIPINF/00000.clpi"
                                            << "" << false;
}

void TestBluRay::refusesWhatIsNoDisc()
{
    QFETCH(QString, damage);
    QFETCH(QString, location);
    QFETCH(bool, refused);
    if (!damage.isEmpty()) {
        const QString disc = m_folder + "/damaged-" + QTest::currentDataTag();
        QCOMPARE(QProcess::execute("cp", {"-r", m_disc, disc}), 0);
        Test::writeFile(disc + "/BDMV/" + damage);
        QFile::remove(disc + "/BDMV/BACKUP/" + damage);
        location = "file://bdfile://" + disc + "/BDMV/PLAYLIST/00000.mpls";
        Media::readBluRay(disc);
    }
    QString error;
    const auto reader = Media::DiscReader::open(Media::Location::parse(location), {}, &error);
    QCOMPARE(!reader, refused);
    if (reader)
        drain(*reader, m_folder + "/" + QTest::currentDataTag() + ".m2ts");
    else
        QVERIFY(!error.isEmpty());
}

OXM_TEST_MAIN(TestBluRay)
#include "tst_bluray.moc"
