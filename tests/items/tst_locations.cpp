/*
 * Pins down how OxmConvertTaskUtils reads a media location, which is a plain path or a path behind
 * a scheme prefix, and where it looks for its helper programs. urlScheme() tells the kind,
 * decodeUrl() recovers the path and urlName() makes a name from it, while the kind of a file is
 * judged by its extension alone. Most tests are tables of a location and its expected answer. Some
 * make real folders and files first, because the answer depends on what exists on disk.
 */
#include "items/oxmconverttaskutils.h"

#include "framework/oxpref.h"
#include "support/sandbox.h"

using Utils = OxmConvertTaskUtils;

class TestLocations : public QObject
{
    Q_OBJECT

private slots:
    void schemes_data();
    void schemes();
    void paths_data();
    void paths();
    void pathsThatExistAsWrittenStayLiteral();
    void names_data();
    void names();
    void fileKinds_data();
    void fileKinds();
    void toolsLieBesideTheApplication();
};

void TestLocations::schemes_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("scheme");
    QTest::newRow("DVD title") << "dvd:///films/disc?pgc=2"
                               << "dvd";
    QTest::newRow("DVD image") << "dvdiso:///films/disc.iso?pgc=2"
                               << "dvdiso";
    QTest::newRow("disc file") << "file://bdfile:///Volumes/X/BDMV/STREAM/00001.m2ts"
                               << "bdfile";
    // The scheme is not brought to lower case, so a caller that compares it has to mind the case.
    QTest::newRow("as written") << "ABC://x/a"
                                << "ABC";
    QTest::newRow("empty scheme") << "://a"
                                  << "";
    // Without "://" the disk decides: an existing folder gives "folder", and anything else, even a
    // missing or empty path, gives "file".
    QTest::newRow("folder") << QDir::homePath() << "folder";
    QTest::newRow("missing path") << QDir::homePath() + "/missing.mp4"
                                  << "file";
    QTest::newRow("empty") << ""
                           << "file";
}

void TestLocations::schemes()
{
    QFETCH(QString, location);
    QFETCH(QString, scheme);
    QCOMPARE(Utils::urlScheme(location), scheme);
}

void TestLocations::paths_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain path") << "/films/a.mkv"
                                << "/films/a.mkv";
    // Escapes are decoded only behind a scheme; in a plain path "%2F" is part of a file's name.
    QTest::newRow("plain path keeps escapes") << "/films/a%2Fb.mp4"
                                              << "/films/a%2Fb.mp4";
    QTest::newRow("escapes cannot climb") << "/films/..%2F..%2Fetc%2Fpasswd"
                                          << "/films/..%2F..%2Fetc%2Fpasswd";
    QTest::newRow("CUE track") << "/music/album.cue|3"
                               << "/music/album.cue|3";
    QTest::newRow("disc file") << "file://bdfile:///Volumes/X/BDMV/STREAM/00001.m2ts"
                               << "/Volumes/X/BDMV/STREAM/00001.m2ts";
    // The query stays on the path, so whoever needs the bare disc path has to cut it off.
    QTest::newRow("DVD title keeps its query") << "dvd:///films/disc?pgc=2"
                                               << "/films/disc?pgc=2";
    // For dvd the pair %2F%5C stands for one separator and becomes a single slash. The next row
    // shows that dvdiso turns each escape into a slash of its own, which gives two.
    QTest::newRow("DVD separator pair") << "dvd:///a%2F%5Cb"
                                        << "/a/b";
    QTest::newRow("separator pair elsewhere") << "dvdiso:///a%2F%5Cb.iso"
                                              << "/a//b.iso";
    // %3A becomes a colon, and %5C becomes a forward slash just as %2F does. The leading slash is
    // the third one behind "dvd:".
    QTest::newRow("DVD escapes") << "dvd:///C%3A%5Cfilms%2Fdisc"
                                 << "/C:/films/disc";
    // Only escapes in capitals are recognised; this one passes through unchanged.
    QTest::newRow("lower-case escape") << "dvd:///a%2fb"
                                       << "/a%2fb";
    // The prefix is removed wherever it occurs, not just at the start.
    QTest::newRow("every scheme prefix") << "dvd://a/dvd://b"
                                         << "a/b";
}

void TestLocations::paths()
{
    QFETCH(QString, location);
    QFETCH(QString, path);
    QCOMPARE(Utils::decodeUrl(location), path);
}

void TestLocations::pathsThatExistAsWrittenStayLiteral()
{
    // The loader escapes nothing: a folder really named with "%2F" is that folder.
    const QString disc = QDir::homePath() + "/Best%2FOf";
    // The folder has to exist before decodeUrl() is called, since its existence is what keeps
    // "%2F" from being decoded.
    QVERIFY(QDir().mkpath(disc + "/VIDEO_TS"));
    // The query is no part of the folder's name, so it must not count when the path is looked up
    // on disk.
    QCOMPARE(Utils::decodeUrl("dvd://" + disc + "?pgc=1"), disc + "?pgc=1");
    // No such folder exists, so here the escape is decoded.
    QCOMPARE(Utils::decodeUrl("dvd://" + QDir::homePath() + "/Other%2FOf?pgc=1"), QDir::homePath() + "/Other/Of?pgc=1");

    const QString playlist = Test::writeFile(disc + "/BDMV/PLAYLIST/00001.mpls");
    QCOMPARE(Utils::decodeUrl("file://bdfile://" + playlist), playlist);
    QCOMPARE(Utils::urlName("file://bdfile://" + playlist), "00001");
}

void TestLocations::names_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("name");
    const QString folder = QDir::homePath() + "/My.Folder";
    // Without a real folder on disk this path would be treated as a file and reduced to "My".
    QDir().mkpath(folder);
    QTest::newRow("file") << "/music/My Song.mp3"
                          << "My Song";
    // The name is what lies between the last slash and the last dot.
    QTest::newRow("last extension only") << "/x/archive.tar.gz"
                                         << "archive.tar";
    // The only dot is the first character, so nothing remains in front of it.
    QTest::newRow("hidden file") << "/x/.hidden"
                                 << "";
    QTest::newRow("plain path keeps escapes") << "/x/a%2Fb.mp4"
                                              << "a%2Fb";
    // Decoding comes first: only then do the slashes exist at which the folders are cut off.
    QTest::newRow("disc file") << "file://bdfile:///d/BDMV%2FSTREAM%2F00001.m2ts"
                               << "00001";
    // The leading folders are kept, but the text is still cut at its last dot, which here shortens
    // the folder's own name.
    QTest::newRow("folder is not cut") << folder << QDir::homePath() + "/My";
    // Scheme and folders stay as well; the cut at the last dot takes the extension and the query
    // together.
    QTest::newRow("DVD location is not cut") << "dvd:///x/disc.iso?pgc=1"
                                             << "dvd:///x/disc";
}

void TestLocations::names()
{
    QFETCH(QString, location);
    QFETCH(QString, name);
    QCOMPARE(Utils::urlName(location), name);
}

void TestLocations::fileKinds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<bool>("video");
    QTest::addColumn<bool>("picture");
    QTest::newRow("MP3") << "/x/song.mp3" << true << false << false;
    // The kinds overlap, so a caller must not take a file for silent video or pure audio after
    // asking only one of the questions.
    QTest::newRow("MP4 is both") << "/x/song.mp4" << true << true << false;
    QTest::newRow("MPA is both") << "/x/song.mpa" << true << true << false;
    QTest::newRow("ACC is in the table") << "/x/song.acc" << true << false << false;
    QTest::newRow("AAC is not") << "/x/song.aac" << false << false << false;
    QTest::newRow("any case") << "/x/clip.DvR-mS" << false << true << false;
    QTest::newRow("picture") << "/x/photo.JpEg" << false << false << true;
    QTest::newRow("empty extension") << "/x/clip." << false << false << false;
    // What follows the last dot is "old/photo", which matches no extension.
    QTest::newRow("dot in a folder") << "/x.old/photo" << false << false << false;
    // Without a dot the whole text is taken as the extension, so a bare "PNG" counts as a picture.
    QTest::newRow("no dot at all") << "PNG" << false << false << true;
    QTest::newRow("empty") << "" << false << false << false;
}

void TestLocations::fileKinds()
{
    QFETCH(QString, path);
    QFETCH(bool, audio);
    QFETCH(bool, video);
    QFETCH(bool, picture);
    QCOMPARE(Utils::isAudio(path), audio);
    QCOMPARE(Utils::isVideo(path), video);
    QCOMPARE(Utils::isPicture(path), picture);
}

void TestLocations::toolsLieBesideTheApplication()
{
    QCOMPARE(Utils::s_encCmd(), OxPref::appDir() + "/enc");
    // Only this program has to be present to run the test; the other two are compared by path
    // alone.
    QVERIFY(QFileInfo(Utils::s_encCmd()).isExecutable());
    QCOMPARE(Utils::s_oxminfoCmd(), OxPref::appDir() + "/oxminfo");
    QCOMPARE(Utils::s_oxmdeviceCmd(), OxPref::appDir() + "/oxmdevice");
    QCOMPARE(Utils::s_encCmd(), Utils::s_encCmd());
}

OXM_TEST_MAIN(TestLocations)
#include "tst_locations.moc"
