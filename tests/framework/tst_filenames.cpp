/*
 * Checks two jobs on names: turning free text into one file name component, and telling whether a
 * path lies on an optical disc and under which root. The disc tests replace the list of drives and
 * mount points with one of their own, which every lookup in that test then works from. The mount
 * table parser gets its text directly, so no disc is needed. The last test drops the replacement
 * and compares the lookup with whatever the machine reports.
 */
#include "framework/oxdisc_p.h"
#include "framework/oxescape.h"

#include "support/sandbox.h"

#include <QDir>

using Ox::OpticalDisc;

class TestFileNames : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void escapesOneComponent_data();
    void escapesOneComponent();
    void findsDiscRoot_data();
    void findsDiscRoot();
    void findsDiscRootThroughDriveLinks();
    void readsMountTable();
    void readsTheSystemMountTable();
};

// Qt Test calls this after every test function and every data row, also after a failed one, so a
// disc list set by one test can't leak into the test of the real machine.
void TestFileNames::cleanup()
{
    // An empty optional, not an empty list: the latter would stand for a machine without discs.
    Ox::setOpticalDiscsForTesting(std::nullopt);
}

void TestFileNames::escapesOneComponent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain name stays") << "Holiday 2019 (cut).mp4"
                                      << "Holiday 2019 (cut).mp4";
    QTest::newRow("path separators") << "a/b\\c"
                                     << "a_b_c";
    QTest::newRow("shell and device characters") << "x:*?\"<>|y"
                                                 << "x_______y";
    // The control characters are joined on as QChar because a NUL inside the literal would end the
    // string there.
    QTest::newRow("NUL and control characters") << QString("a") + QChar(0) + "b\t\nc" + QChar(0x7f) << "a_b__c_";
    QTest::newRow("second control block") << QString("a") + QChar(0x85) + "b" + QChar(0x9f) << "a_b_";
    // Dots are replaced only when they make up the whole name, where they would mean a folder:
    // ".." gives "__", while "...x.." stays.
    QTest::newRow("dot name") << "."
                              << "_";
    QTest::newRow("dot-dot name") << ".."
                                  << "__";
    QTest::newRow("dots inside a name stay") << "...x.."
                                             << "...x..";
    QTest::newRow("non-Latin letters stay") << "Überfahrt – 東京"
                                            << "Überfahrt – 東京";
    QTest::newRow("empty stays empty") << ""
                                       << "";
}

void TestFileNames::escapesOneComponent()
{
    QFETCH(QString, name);
    QFETCH(QString, escaped);
    // Every character is replaced by itself, so runs aren't merged: the seven forbidden characters
    // between x and y give seven underscores.
    QCOMPARE(Ox::escapeFileName(name, u'_'), escaped);
}

void TestFileNames::findsDiscRoot_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("onDisc");
    QTest::addColumn<QString>("root");
    QTest::newRow("bare mount point") << "/media/cdrom" << true << "/media/cdrom";
    QTest::newRow("file on the disc") << "/media/cdrom/VIDEO_TS/VTS_01_1.VOB" << true << "/media/cdrom";
    QTest::newRow("title suffix") << "/media/cdrom?pgc=2" << true << "/media/cdrom";
    QTest::newRow("track suffix") << "/media/cdrom|3" << true << "/media/cdrom";
    // This drive has no mount point, so only its device name can match.
    QTest::newRow("audio CD on the drive") << "/dev/sr1?cdda" << true << "/dev/sr1";
    QTest::newRow("drive with slash") << "/dev/sr1/" << true << "/dev/sr1";
    // The root is the name the path was given under: the drive here, not /media/cdrom where its
    // disc is mounted.
    QTest::newRow("mounted disc's drive") << "/dev/sr0/" << true << "/dev/sr0";
    QTest::newRow("mount point given with slash") << "/mnt/blu ray/BDMV/index.bdmv" << true << "/mnt/blu ray";
    // A match must end at a separator or suffix, or /media/cdrom would claim its neighbour
    // /media/cdrom2.
    QTest::newRow("shared prefix only") << "/media/cdrom2/a.vob" << false << "";
    QTest::newRow("other drive by prefix") << "/dev/sr10?cdda" << false << "";
    // Both /media/cdrom and /media/cdrom/inner contain this path; the deeper one wins although it
    // comes last in the list.
    QTest::newRow("nested mount wins") << "/media/cdrom/inner/x" << true << "/media/cdrom/inner";
    QTest::newRow("local file") << "/home/user/a.mp4" << false << "";
    QTest::newRow("empty path") << "" << false << "";
}

void TestFileNames::findsDiscRoot()
{
    QFETCH(QString, path);
    QFETCH(bool, onDisc);
    QFETCH(QString, root);

    // The empty mount point must match nothing, or it would be a prefix of every path, and the
    // slash after "blu ray" must not reach the root.
    Ox::setOpticalDiscsForTesting(QList<OpticalDisc>{{"/dev/sr0", "/media/cdrom"},
                                                     {"/dev/sr1", ""},
                                                     {"/dev/sr2", "/mnt/blu ray/"},
                                                     {"/dev/sr3", "/media/cdrom/inner"}});
    // A marker that shows the output argument is left alone when the path is on no disc.
    QString found = "untouched";
    QCOMPARE(Ox::isInDisc(path, found), onDisc);
    QCOMPARE(found, onDisc ? root : QString("untouched"));
    if (onDisc) {
        QVERIFY(!found.endsWith('/'));
        // The root is a literal prefix, so what follows it in the path is the rest, suffix
        // included.
        QVERIFY(path.startsWith(found));
    }
}

void TestFileNames::findsDiscRootThroughDriveLinks()
{
    // Drives and mount points under the names that the system links to them, as /dev/cdrom is to /dev/sr0 and
    // /media/cdrom to /media/cdrom0.
    const QString dev = Test::makeFolder();
    const QString drive = Test::writeFile(dev + "/sr5");
    const QString other = Test::writeFile(dev + "/sda");
    QVERIFY(QFile::link(drive, dev + "/cdrom"));
    QVERIFY(QFile::link(other, dev + "/disk"));
    QVERIFY(QFile::link(dev + "/gone", dev + "/dangling"));
    const QString media = Test::makeFolder();
    QVERIFY(QDir().mkpath(media + "/cdrom0/VIDEO_TS"));
    QVERIFY(QFile::link(media + "/cdrom0", media + "/cdrom"));
    // Leads into the disc, not to its mount point, so it doesn't count as a name of the root.
    QVERIFY(QFile::link(media + "/cdrom0/VIDEO_TS", media + "/titles"));
    // Only the real names are listed; the links have to be resolved to be found, yet the root
    // comes back under the link's name.
    Ox::setOpticalDiscsForTesting(QList<OpticalDisc>{{drive, ""}, {dev + "/sr6", media + "/cdrom0"}});

    const struct
    {
        QString path;
        QString root;
    } cases[] = {{dev + "/cdrom?cdda", dev + "/cdrom"},
                 {dev + "/cdrom/", dev + "/cdrom"},
                 {dev + "/cdrom", dev + "/cdrom"},
                 {dev + "/sr5?cdda", drive},
                 {dev + "/disk?cdda", ""},
                 {dev + "/dangling?cdda", ""},
                 {media + "/cdrom/VIDEO_TS/VTS_01_1.VOB", media + "/cdrom"},
                 {media + "/cdrom?pgc=2", media + "/cdrom"},
                 {media + "/titles/VTS_01_1.VOB", ""}};
    for (const auto &[path, expected] : cases) {
        // Fresh for each case, so an empty expected root also proves that a failed lookup wrote
        // nothing.
        QString root;
        QCOMPARE(Ox::isInDisc(path, root), !expected.isEmpty());
        QCOMPARE(root, expected);
    }
}

void TestFileNames::readsMountTable()
{
    // The number of optional fields before the lone "-" varies from none to two, so what follows
    // must be found by that dash, not by position. The image on loop0 counts through its iso9660
    // file system, sr2 counts despite vfat, and "\040" is the table's escape for a space. The
    // ext4, damaged and empty lines yield nothing.
    const QByteArray table = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                             "36 22 11:0 / /media/cdrom ro,relatime shared:7 - iso9660 /dev/sr0 ro\n"
                             "37 22 11:1 / /media/user/My\\040Disc ro,nosuid - udf /dev/sr1 ro,uid=1000\n"
                             "38 22 7:0 / /mnt/image ro - iso9660 /dev/loop0 ro\n"
                             "39 22 11:2 / /media/dvd ro shared:9 master:2 - vfat /dev/sr2 ro\n"
                             "a damaged line - iso9660\n"
                             "\n";
    const QList<OpticalDisc> discs = Ox::mountedOpticalDiscs(table);
    // A failed comparison leaves the function, so the loop below can't index past the four
    // expected entries.
    QCOMPARE(discs.size(), 4);
    const QStringList expected[] = {{"/dev/sr0", "/media/cdrom"},
                                    {"/dev/sr1", "/media/user/My Disc"},
                                    {"/dev/loop0", "/mnt/image"},
                                    {"/dev/sr2", "/media/dvd"}};
    for (qsizetype i = 0; i < discs.size(); ++i)
        QCOMPARE(QStringList({discs[i].device, discs[i].mountPoint}), expected[i]);
}

void TestFileNames::readsTheSystemMountTable()
{
    // Whatever the machine holds, the answer agrees with the disc list, also when asked again.
    const QList<OpticalDisc> discs = Ox::opticalDiscs();
    QString root;
    QCOMPARE(Ox::isInDisc("/proc/self", root), false);
    for (const OpticalDisc &disc : discs) {
        // A disc may lack a mount point or have an unusual device name, but not both. Without any
        // drive the loop is simply skipped.
        QVERIFY(disc.device.startsWith("/dev/") || !disc.mountPoint.isEmpty());
        QVERIFY(Ox::isInDisc(disc.device + "?cdda", root));
    }
    QCOMPARE(Ox::opticalDiscs().size(), discs.size());
}

OXM_TEST_MAIN(TestFileNames)
#include "tst_filenames.moc"
