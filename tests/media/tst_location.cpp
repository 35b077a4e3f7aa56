/*
 * Checks that location texts survive being parsed and written back, and that files present on disk
 * are told apart from texts that merely look like disc or track addresses. The first two tests are
 * table driven: each _data function fills rows, and the function of the same name runs once per
 * row. The last test writes real files, because there the outcome depends on what exists on disk.
 */
#include "media/location.h"

#include "support/sandbox.h"

using Media::Location;
using Kind = Media::Location::Kind;

class TestLocation : public QObject
{
    Q_OBJECT

private slots:
    void parsesAndWrites_data();
    void parsesAndWrites();
    void readsTheToolForms_data();
    void readsTheToolForms();
    void existingFileIsAFileWhateverItsName();
};

void TestLocation::parsesAndWrites_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("image");
    // Plain paths are not percent-decoded: the space and %3A must come back unchanged.
    QTest::newRow("file") << "/films/a b%3A.mkv" << int(Kind::File) << "/films/a b%3A.mkv" << 0 << false;
    QTest::newRow("dvd folder title") << "dvd:///films/disc?pgc=2" << int(Kind::DvdTitle) << "/films/disc" << 2
                                      << false;
    QTest::newRow("dvd drive title") << "dvd:///dev/sr0?pgc=11" << int(Kind::DvdTitle) << "/dev/sr0" << 11 << false;
    QTest::newRow("dvd image title") << "dvdiso:///films/disc.iso?pgc=1" << int(Kind::DvdTitle) << "/films/disc.iso"
                                     << 1 << true;
    // The first question mark belongs to a folder name; the query starts at the last one, giving
    // path /a?b/disc and number 3.
    QTest::newRow("question mark in a dvd path")
        << "dvd:///a?b/disc?pgc=3" << int(Kind::DvdTitle) << "/a?b/disc" << 3 << false;
    QTest::newRow("blu-ray title") << "file://bdfile:///disc/BDMV/PLAYLIST/00001.mpls" << int(Kind::BluRayTitle)
                                   << "/disc/BDMV/PLAYLIST/00001.mpls" << 0 << false;
    QTest::newRow("audio cd") << "/dev/sr0?cdda" << int(Kind::AudioCd) << "/dev/sr0" << 0 << false;
    // The 7 is read from "Track 07.wav", and writing has to restore the leading zero for the text
    // to match.
    QTest::newRow("cd track") << "/images/cd.bin?cdda/Track 07.wav" << int(Kind::CdTrack) << "/images/cd.bin" << 7
                              << false;
    QTest::newRow("cue track") << "/music/album.cue|3" << int(Kind::CueTrack) << "/music/album.cue" << 3 << false;
    QTest::newRow("bar in a cue sheet's folder")
        << "/mu|sic/album.cue|12" << int(Kind::CueTrack) << "/mu|sic/album.cue" << 12 << false;
}

void TestLocation::parsesAndWrites()
{
    QFETCH(QString, text);
    const Location location = Location::parse(text);
    QTEST(int(location.kind), "kind");
    QTEST(location.path, "path");
    QTEST(location.number, "number");
    QTEST(location.image, "image");
    // Rows of this table must already be in the written form; spellings that change on the way
    // belong in readsTheToolForms_data.
    QCOMPARE(location.toString(), text);
    QCOMPARE(Location::parse(location.toString()), location);
}

void TestLocation::readsTheToolForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("direct show prefix") << "DS:\\\\/films/a.avi"
                                        << "/films/a.avi";
    QTest::newRow("image scheme in capitals") << "DVDISO:///films/disc.iso"
                                              << "dvdiso:///films/disc.iso";
    QTest::newRow("title query without scheme") << "/missing/disc?pgc=4"
                                                << "dvd:///missing/disc?pgc=4";
    // An unreadable title number must not be dropped: the text comes back whole.
    QTest::newRow("query that is no number") << "dvd:///films/disc?pgc=x"
                                             << "dvd:///films/disc?pgc=x";
    QTest::newRow("bar without a number") << "/music/a|b"
                                          << "/music/a|b";
}

void TestLocation::readsTheToolForms()
{
    QFETCH(QString, text);
    QTEST(Location::parse(text).toString(), "written");
}

void TestLocation::existingFileIsAFileWhateverItsName()
{
    const QString folder = Test::makeFolder();
    // Without the files these endings would read as a cue track, an audio CD and a DVD title. The
    // names need a file system that allows | and ?.
    for (const QString name : {"a.cue|3", "b?cdda", "c?pgc=2"}) {
        const QString path = Test::writeFile(folder + u'/' + name, "x");
        QCOMPARE(int(Location::parse(path).kind), int(Kind::File));
    }
    const QString image = Test::writeFile(folder + "/disc.img", "x");
    QVERIFY(Location::parse(image + "?pgc=1").image);
    // Being a regular file is not enough to count as an image: disc.img above does, an IFO file
    // does not.
    const QString ifo = Test::writeFile(folder + "/VIDEO_TS/VTS_01_0.IFO", "x");
    QVERIFY(!Location::parse(ifo + "?pgc=1").image);
    const QString playlist = Test::writeFile(folder + "/BDMV/PLAYLIST/00001.mpls", "x");
    // A playlist under BDMV/PLAYLIST is the exception to the rule that an existing file is a plain
    // file. Number and image are left at their defaults in the expected value.
    QCOMPARE(Location::parse(playlist), (Location{Kind::BluRayTitle, playlist}));
}

OXM_TEST_MAIN(TestLocation)
#include "tst_location.moc"
