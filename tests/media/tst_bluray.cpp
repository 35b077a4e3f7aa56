/*
 * Checks Blu-ray folders read through libbluray: the record of a title, the transport stream a
 * title gives from an asked time, the shifting of its time stamps, and damaged discs. Two small
 * discs are generated first, one with a single clip and one with two, and their clip lengths are
 * kept as the source of the expected times. Stream tests drain a reader to a file and compare what
 * ffprobe finds there with the clips on the disc. Tests that damage a disc work on a copy, because
 * the generated discs are shared.
 */
#include "media/bluray.h"
#include "media/discreader.h"
#include "media/packtimes.h"
#include "media/record.h"
#include "media/recordkeys.h"

#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"

#include "drain.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>

#include <algorithm>
#include <numeric>

class TestBluRay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsTitlesFromTheFolderOrBelowIt_data();
    void readsTitlesFromTheFolderOrBelowIt();
    void givesATitlesDataFromAGivenTime_data();
    void givesATitlesDataFromAGivenTime();
    void shiftsEveryTimeOfATransportPacket_data();
    void shiftsEveryTimeOfATransportPacket();
    void refusesWhatIsNoDisc_data();
    void refusesWhatIsNoDisc();
    void survivesDamagedFiles_data();
    void survivesDamagedFiles();

private:
    // The points where a title can begin, in milliseconds from its beginning: the start of each of its clips and
    // their I-frames, as ffprobe finds them.
    QList<qint64> entryPointsMs(const QString &disc) const;

    QString m_folder;
    QString m_disc;
    QMap<QString, QList<int>> m_clipSeconds; // of each disc made
};

void TestBluRay::initTestCase()
{
    m_folder = Test::makeFolder();
    // The keys are full disc paths and the values the clip lengths in seconds. A disc missing here
    // would give entryPointsMs() no clips and so an empty list, while its caller needs at least
    // one entry.
    m_clipSeconds = {{m_folder + "/MOVIE", {4}}, {m_folder + "/TWOCLIPS", {2, 3}}};
    for (auto disc = m_clipSeconds.cbegin(); disc != m_clipSeconds.cend(); ++disc)
        Test::makeBluRayFolder(disc.key(), disc.value());
    m_disc = m_folder + "/MOVIE";
}

// Walks the clips in playing order and puts each one's times on the clock of the title. For
// TWOCLIPS the second clip begins at 2000 ms, so an I-frame 500 ms into it would be listed as
// 2500.
QList<qint64> TestBluRay::entryPointsMs(const QString &disc) const
{
    QList<qint64> entries;
    qint64 clipStartMs = 0;
    const QList<int> clipSeconds = m_clipSeconds.value(disc);
    for (qsizetype clip = 0; clip < clipSeconds.size(); ++clip) {
        // Clip files have five digits, so clip 1 is 00001.m2ts.
        const QString stream = disc + QStringLiteral("/BDMV/STREAM/%1.m2ts").arg(clip, 5, 10, QLatin1Char('0'));
        // Time stamps within a clip need not begin at zero, so they are measured from the clip's
        // own start.
        const double firstSeconds = Test::probeReport(stream)["format"].toObject()["start_time"].toString().toDouble();
        // The clip's start comes before its I-frames, which keeps the list ascending for the
        // binary search, and makes 0 the first entry of the title.
        entries << clipStartMs;
        for (const Test::PacketFacts &packet : Test::packetFacts(stream)) {
            if (packet.key)
                entries << clipStartMs + std::llround((packet.seconds - firstSeconds) * 1000);
        }
        clipStartMs += clipSeconds[clip] * 1000;
    }
    return entries;
}

void TestBluRay::readsTitlesFromTheFolderOrBelowIt_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("discName");
    QTest::addColumn<QString>("duration");
    // The disc folder, its BDMV folder and the index file all lead to the same disc, and its name
    // is that of the disc folder each time.
    QTest::newRow("disc folder") << m_disc << "MOVIE"
                                 << "00:00:04.000";
    QTest::newRow("BDMV") << m_disc + "/BDMV"
                          << "MOVIE"
                          << "00:00:04.000";
    QTest::newRow("index file") << m_disc + "/BDMV/index.bdmv"
                                << "MOVIE"
                                << "00:00:04.000";
    // 2 s and 3 s in one title make 5 s.
    QTest::newRow("title of two clips") << m_folder + "/TWOCLIPS"
                                        << "TWOCLIPS"
                                        << "00:00:05.000";
}

void TestBluRay::readsTitlesFromTheFolderOrBelowIt()
{
    QFETCH(QString, path);
    QFETCH(QString, discName);
    QFETCH(QString, duration);
    QString error;
    const auto disc = Media::readBluRay(path, &error);
    QVERIFY2(disc, qPrintable(error));
    QCOMPARE(disc->discName, discName);
    // Two clips still make one title, as they belong to one playlist.
    QCOMPARE(disc->titles.size(), 1);
    const Media::Record &title = disc->titles.first();
    QCOMPARE(title.props.value(Key::Url).toString(),
             "file://bdfile://" + m_folder + "/" + discName + "/BDMV/PLAYLIST/00000.mpls");
    QCOMPARE(title.props.value(Key::Name).toString(), "Title 1");
    QCOMPARE(title.props.value(Key::DiscName).toString(), discName);
    QCOMPARE(title.props.value(Key::Duration).toString(), duration);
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
    // The streams are read from the first clip, but they last as long as the title.
    QCOMPARE(audio.value(Key::Duration).toString(), duration);
}

// The one-clip title lasts 4000 ms, so 3990 lies just before its end. In the other disc the first
// clip ends at 2000 ms: that time is the border itself, and 3000 lies one second into the second
// clip.
void TestBluRay::givesATitlesDataFromAGivenTime_data()
{
    QTest::addColumn<QString>("disc");
    QTest::addColumn<qint64>("askedMs");
    const QString oneClip = m_folder + "/MOVIE";
    const QString twoClips = m_folder + "/TWOCLIPS";
    QTest::newRow("from the beginning") << oneClip << 0LL;
    QTest::newRow("at an entry point") << oneClip << 960LL;
    QTest::newRow("between entry points") << oneClip << 2000LL;
    QTest::newRow("in the last group of pictures") << oneClip << 3990LL;
    QTest::newRow("two clips, from the beginning") << twoClips << 0LL;
    QTest::newRow("two clips, at the second's first frame") << twoClips << 2000LL;
    QTest::newRow("two clips, within the second") << twoClips << 3000LL;
}

// The data begins at the last entry point at or before the asked time, and its time stamps run on from the title's
// first one across the border of its clips: each stream's packets follow each other by less than a tenth of a second.
void TestBluRay::givesATitlesDataFromAGivenTime()
{
    QFETCH(QString, disc);
    QFETCH(qint64, askedMs);
    const QList<int> clipSeconds = m_clipSeconds.value(disc);
    const qint64 titleMs = 1000 * std::accumulate(clipSeconds.cbegin(), clipSeconds.cend(), 0);
    const QList<qint64> entries = entryPointsMs(disc);
    // upper_bound finds the first entry after the asked time, and the one before it is the last at
    // or before. Asked for 2000 with an entry at 2000, it steps past that entry and back onto it.
    // The first entry is 0 and no row asks for less, so there is always one to step back to. The
    // reader may differ by the map's rounding: 256 / 45 000 s is about 5.7 ms, hence the bound of
    // 6 below.
    const qint64 entryMs = *std::prev(std::upper_bound(entries.cbegin(), entries.cend(), askedMs));

    QString error;
    const QString playlist = disc + "/BDMV/PLAYLIST/00000.mpls";
    const auto reader =
        Media::DiscReader::open(Media::Location::parse("file://bdfile://" + playlist), {askedMs, 1}, &error);
    QVERIFY2(reader, qPrintable(error));
    QCOMPARE(reader->format(), "mpegts");
    QCOMPARE(reader->durationMs(), titleMs);
    // The map keeps an entry's time to 256 ticks of 45 kHz.
    QVERIFY2(qAbs(reader->startMs() - entryMs) < 6,
             qPrintable(QStringLiteral("%1 for %2").arg(reader->startMs()).arg(entryMs)));

    const QString data = drain(*reader, m_folder + "/" + QTest::currentDataTag() + ".m2ts");
    const Test::MediaFacts facts = Test::mediaFacts(data);
    QCOMPARE(facts.streams, (QStringList{"video", "audio"}));
    QCOMPARE(facts.size, QSize(320, 240));
    // The time stamps of the whole title run on from its first clip, so this clip's start is the
    // zero point, also for data that begins in the second clip.
    const double titleStart =
        Test::probeReport(disc + "/BDMV/STREAM/00000.m2ts")["format"].toObject()["start_time"].toString().toDouble();
    for (const char *stream : {"v:0", "a:0"}) {
        const QList<Test::PacketFacts> packets = Test::packetFacts(data, stream);
        QVERIFY(!packets.isEmpty());
        for (qsizetype packet = 1; packet < packets.size(); ++packet) {
            // A clock that started again at a clip's border would give a negative step or a large
            // one; a repeated time stamp gives zero. None of them passes.
            const double step = packets[packet].seconds - packets[packet - 1].seconds;
            QVERIFY2(step > 0 && step < 0.1,
                     qPrintable(QStringLiteral("%1 packet %2 follows after %3 s").arg(stream).arg(packet).arg(step)));
        }
        // The last packet begins shortly before the title ends: for a title of 4000 ms it is
        // expected at 3.96 s, give or take 0.05 s.
        QVERIFY2(qAbs(packets.last().seconds - titleStart - (titleMs / 1000.0 - 0.04)) < 0.05,
                 qPrintable(QStringLiteral("%1 ends at %2 s").arg(stream).arg(packets.last().seconds)));
    }
    const QList<Test::PacketFacts> video = Test::packetFacts(data);
    // Packets before the first I-frame can't be decoded alone, so the start of the picture is
    // judged by the first key packet.
    const auto firstKey = std::find_if(video.cbegin(), video.cend(), [](const auto &packet) { return packet.key; });
    QVERIFY(firstKey != video.cend());
    const qint64 firstKeyMs = std::llround((firstKey->seconds - titleStart) * 1000);
    // The I-frame may come a little after the entry, since a clip's start is itself an entry, but
    // never before it.
    QVERIFY2(firstKeyMs >= entryMs && firstKeyMs - entryMs < 40, qPrintable(QString::number(firstKeyMs)));
    // Only what shares an aligned unit with the entry point's packet comes before it.
    QVERIFY(video.first().seconds - titleStart > entryMs / 1000.0 - 0.2);
}

void TestBluRay::shiftsEveryTimeOfATransportPacket_data()
{
    QTest::addColumn<qint64>("offsetMs");
    QTest::newRow("later") << 10'000LL;
    // MPEG time stamps count at 90 kHz in 33 bits, so one second back is carried as the positive
    // offset 2^33 - 90 000.
    QTest::newRow("earlier, by an offset that wraps") << -1'000LL;
}

// Shifting a whole clip moves its start and keeps its length: clock references, presentation and decoding stamps
// all moved together.
void TestBluRay::shiftsEveryTimeOfATransportPacket()
{
    QFETCH(qint64, offsetMs);
    // An m2ts packet is a header of 4 bytes and a transport packet of 188 bytes.
    constexpr int packetSize = 192;
    const QString original = m_disc + "/BDMV/STREAM/00000.m2ts";
    QByteArray data = Test::readFile(original);
    auto *bytes = reinterpret_cast<unsigned char *>(data.data());
    const qint64 offset = Media::PackTimes::wrapped(offsetMs * Media::PackTimes::TicksPerMs);
    // Only the last 188 bytes of each packet are handed over: 192 - 188 skips the 4 bytes of the
    // header. An incomplete packet at the end is left as it is.
    for (qsizetype at = 0; at + packetSize <= data.size(); at += packetSize)
        Media::PackTimes::shiftTransportPacket(bytes + at + packetSize - Media::PackTimes::TransportPacketSize, offset);
    const QString shifted = Test::writeFile(m_folder + "/shifted.m2ts", data);
    const auto format = [](const QString &path, const char *field) {
        return Test::probeReport(path)["format"].toObject()[field].toString().toDouble();
    };
    QVERIFY(qAbs(format(shifted, "start_time") - format(original, "start_time") - offsetMs / 1000.0) < 0.001);
    QVERIFY(qAbs(format(shifted, "duration") - format(original, "duration")) < 0.05);

    // The first clock reference, the base of a packet's adaptation field read by hand.
    const auto firstClock = [](const QByteArray &m2ts) -> qint64 {
        // Begins behind the first packet's header and goes on by whole packets. The condition
        // leaves room for the bytes up to p[10] read below.
        for (qsizetype at = 4; at + 12 <= m2ts.size(); at += packetSize) {
            // A clock reference is there only if the packet has an adaptation field (0x20 in
            // p[3]), of at least 7 bytes for the flags and the clock, with the clock's flag (0x10
            // in p[5]) set. Its base is 33 bits: four whole bytes and the top bit of p[10]. The
            // upper two bytes are widened first, because a shift by 25 can pass the range of int.
            const auto *p = reinterpret_cast<const unsigned char *>(m2ts.constData() + at);
            if ((p[3] & 0x20) && p[4] >= 7 && (p[5] & 0x10))
                return qint64(p[6]) << 25 | qint64(p[7]) << 17 | p[8] << 9 | p[9] << 1 | p[10] >> 7;
        }
        return -1;
    };
    const qint64 clock = firstClock(Test::readFile(original));
    QVERIFY(clock >= 0);
    // The clock is compared after wrapping too, as adding the large offset for "earlier" passes
    // 2^33.
    QCOMPARE(firstClock(data), Media::PackTimes::wrapped(clock + offset));

    // It looks like a packet with a clock reference, but begins with 0x48 and not with the sync
    // byte 0x47, so it must stay untouched. If it were shifted one second back, the borrow would
    // turn 0x12 into 0x11.
    unsigned char noSync[Media::PackTimes::TransportPacketSize] = {0x48, 0x50, 0x11, 0x30, 7, 0x10, 0x12};
    Media::PackTimes::shiftTransportPacket(noSync, offset);
    QCOMPARE(noSync[6], 0x12);
}

void TestBluRay::refusesWhatIsNoDisc_data()
{
    QTest::addColumn<QString>("damage"); // the file made empty, with its backup gone, or none
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("refused"); // else read as far as libbluray can, to an end
    // The disc is good but has no playlist 00007; in the next row there is no disc at the path at
    // all. Rows with damage leave the location empty, as the test fills it in.
    QTest::newRow("no playlist") << ""
                                 << "file://bdfile://" + m_disc + "/BDMV/PLAYLIST/00007.mpls" << true;
    QTest::newRow("no disc") << ""
                             << "file://bdfile://" + m_folder + "/BDMV/PLAYLIST/00000.mpls" << true;
    QTest::newRow("empty playlist") << "PLAYLIST/00000.mpls"
                                    << "" << true;
    // Without an index or clip information the playlist still opens, and the data must come to an
    // end.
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
        // The damage is done to a copy, since the other tests go on using the good disc.
        QCOMPARE(QProcess::execute("cp", {"-r", m_disc, disc}), 0);
        Test::writeFile(disc + "/BDMV/" + damage);
        // BACKUP holds second copies of such files, and a good one could stand in for the emptied
        // file.
        QFile::remove(disc + "/BDMV/BACKUP/" + damage);
        location = "file://bdfile://" + disc + "/BDMV/PLAYLIST/00000.mpls";
        // The result may be either here; the call only has to return.
        Media::readBluRay(disc);
    }
    QString error;
    const auto reader = Media::DiscReader::open(Media::Location::parse(location), {}, &error);
    QCOMPARE(!reader, refused);
    // drain() ends the whole run if the reader reports an error, so a disc that opens here must
    // also be read without one.
    if (reader)
        drain(*reader, m_folder + "/" + QTest::currentDataTag() + ".m2ts");
    else
        QVERIFY(!error.isEmpty());
}

void TestBluRay::survivesDamagedFiles_data()
{
    QTest::addColumn<QString>("file"); // below BDMV, damaged together with its backup
    QTest::addColumn<QString>("damage");
    // Five files with four kinds of damage make 20 rows. The files of clip 1 are among them, so
    // that damage past the start of the title is met as well.
    for (const char *file :
         {"index.bdmv", "PLAYLIST/00000.mpls", "CLIPINF/00000.clpi", "CLIPINF/00001.clpi", "STREAM/00001.m2ts"}) {
        for (const char *damage : {"cut in half", "cut after the header", "random bytes", "every 7th byte flipped"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(file, damage))) << file << damage;
    }
}

// A damaged file of a title of two clips gives no title or a reader that comes to an end, read from its beginning
// or from within its second clip.
void TestBluRay::survivesDamagedFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, damage);
    const QString disc = m_folder + "/damaged";
    // All rows share this folder. If it were still there, cp would put the disc inside it as a
    // subfolder and the old damage would be read again.
    QDir(disc).removeRecursively();
    QCOMPARE(QProcess::execute("cp", {"-r", m_folder + "/TWOCLIPS", disc}), 0);
    QByteArray bytes = Test::readFile(disc + "/BDMV/" + file);
    if (damage == "cut in half") {
        bytes.truncate(bytes.size() / 2);
    } else if (damage == "cut after the header") {
        bytes.truncate(20);
    } else if (damage == "random bytes") {
        // Seeded alike for each row, so a failure can be repeated; the file keeps its size.
        QRandomGenerator random(7);
        std::generate(bytes.begin(), bytes.end(), [&random] { return char(random.bounded(256)); });
    } else {
        // Inverts all bits of bytes 0, 7, 14 and so on, which spoils the beginning of the file
        // too.
        for (qsizetype at = 0; at < bytes.size(); at += 7)
            bytes[at] = char(~bytes[at]);
    }
    // The backup gets the same damaged bytes, or the good copy could hide the damage. Where a file
    // has no backup, none is made.
    for (const QString &copy : {disc + "/BDMV/" + file, disc + "/BDMV/BACKUP/" + file}) {
        if (QFile::exists(copy))
            Test::writeFile(copy, bytes);
    }

    QString error;
    const auto read = Media::readBluRay(disc, &error);
    // Either outcome is accepted, but a disc without titles must not pass as read, and a refusal
    // needs a reason.
    QVERIFY(read ? !read->titles.isEmpty() : !error.isEmpty());
    // The limit for an endless reader, taken from the good disc because the copy may be cut: both
    // clips, with the first counted once more as a margin.
    const qint64 discBytes = 2 * Test::readFile(m_folder + "/TWOCLIPS/BDMV/STREAM/00000.m2ts").size()
                             + Test::readFile(m_folder + "/TWOCLIPS/BDMV/STREAM/00001.m2ts").size();
    // The first clip lasts 2 s, so 2500 ms lies half a second into the second one.
    for (const qint64 startMs : {0LL, 2500LL}) {
        const auto location = Media::Location::parse("file://bdfile://" + disc + "/BDMV/PLAYLIST/00000.mpls");
        const auto reader = Media::DiscReader::open(location, {startMs, 1}, &error);
        if (!reader) {
            QVERIFY(!error.isEmpty());
            continue;
        }
        QByteArray piece(70'001, Qt::Uninitialized);
        qint64 total = 0;
        qint64 count = 0;
        // Passing the limit also ends the loop, so that a reader without an end fails the check
        // below and does not hang the test.
        while ((count = reader->read(piece.data(), piece.size())) > 0 && total <= discBytes)
            total += count;
        QVERIFY2(total <= discBytes, "the reader does not come to an end");
        // A negative count and an error text must come together: an error without a text fails,
        // and so does a text after a normal end.
        QCOMPARE(count < 0, !reader->errorString().isEmpty());
    }
}

OXM_TEST_MAIN(TestBluRay)
#include "tst_bluray.moc"
