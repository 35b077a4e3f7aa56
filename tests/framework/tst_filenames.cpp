#include "framework/oxdisc.h"
#include "framework/oxescape.h"

#include "support/sandbox.h"

using Ox::OpticalDisc;

class TestFileNames : public QObject
{
    Q_OBJECT

private slots:
    void escapesOneComponent_data();
    void escapesOneComponent();
    void findsDiscRoot_data();
    void findsDiscRoot();
    void readsTheSystemMountTable();
};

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
    QTest::newRow("NUL and control characters") << QString("a") + QChar(0) + "b\t\nc" + QChar(0x7f) << "a_b__c_";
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
    QTest::newRow("audio CD on the drive") << "/dev/sr1?cdda" << true << "/dev/sr1";
    QTest::newRow("drive with slash") << "/dev/sr1/" << true << "/dev/sr1";
    QTest::newRow("mounted disc's drive") << "/dev/sr0/" << true << "/dev/sr0";
    QTest::newRow("mount point given with slash") << "/mnt/blu ray/BDMV/index.bdmv" << true << "/mnt/blu ray";
    QTest::newRow("shared prefix only") << "/media/cdrom2/a.vob" << false << "";
    QTest::newRow("other drive by prefix") << "/dev/sr10?cdda" << false << "";
    QTest::newRow("nested mount wins") << "/media/cdrom/inner/x" << true << "/media/cdrom/inner";
    QTest::newRow("local file") << "/home/user/a.mp4" << false << "";
    QTest::newRow("empty path") << "" << false << "";
}

void TestFileNames::findsDiscRoot()
{
    QFETCH(QString, path);
    QFETCH(bool, onDisc);
    QFETCH(QString, root);

    Ox::setOpticalDiscsForTesting(QList<OpticalDisc>{{"/dev/sr0", "/media/cdrom"},
                                                     {"/dev/sr1", ""},
                                                     {"/dev/sr2", "/mnt/blu ray/"},
                                                     {"/dev/sr3", "/media/cdrom/inner"}});
    QString found = "untouched";
    QCOMPARE(Ox::isInDisc(path, found), onDisc);
    QCOMPARE(found, onDisc ? root : QString("untouched"));
    if (onDisc) {
        QVERIFY(!found.endsWith('/'));
        QVERIFY(path.startsWith(found));
    }
    Ox::setOpticalDiscsForTesting(std::nullopt);
}

void TestFileNames::readsTheSystemMountTable()
{
    // Whatever the machine holds, the answer agrees with the disc list, also when asked again.
    const QList<OpticalDisc> discs = Ox::opticalDiscs();
    QString root;
    QCOMPARE(Ox::isInDisc("/proc/self", root), false);
    for (const OpticalDisc &disc : discs) {
        QVERIFY(disc.device.startsWith("/dev/") || !disc.mountPoint.isEmpty());
        QVERIFY(Ox::isInDisc(disc.device + "?cdda", root));
    }
    QCOMPARE(Ox::opticalDiscs().size(), discs.size());
}

OXM_TEST_MAIN(TestFileNames)
#include "tst_filenames.moc"
