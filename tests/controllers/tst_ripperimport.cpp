/*
 * Puts the process into Blu-ray ripper mode, then imports one disc below the length limit and one
 * above it.
 */
#include "importlist.h"

#include "items/converttaskproductinfo.h"
#include "support/mediamaker.h"

// The disc ripper's mode lasts for the process, so it has a test of its own.
class TestRipperImport : public QObject
{
    Q_OBJECT

private slots:
    void keepsOnlyBluRayTitlesOfHalfAMinute();
};

void TestRipperImport::keepsOnlyBluRayTitlesOfHalfAMinute()
{
    const QString folder = Test::makeFolder();
    const QString shortDisc = Test::makeBluRayFolder(folder + "/short", {2});
    const QString longDisc = Test::makeBluRayFolder(folder + "/long", {31});
    // The mode has to be set before the first import, which is filtered by it.
    ConvertTaskProductInfo::instance()->setBDRipper();

    ImportList list;
    QSignalSpy roots(list.controller, &LoadController::DVDRootAdded);
    QSignalSpy finishedItems(list.controller, &LoadController::ipFinished);
    QVERIFY(list.import([&](LoadController &c) { c.addBD(shortDisc); }));
    QCOMPARE(list.rows(), 0);
    // The short disc's root is still announced, though no row and no finished item follow.
    QCOMPARE(roots.size(), 1);
    QVERIFY(finishedItems.isEmpty());

    QVERIFY(list.import([&](LoadController &c) { c.addBD(longDisc); }));
    QCOMPARE(list.rows(), 1);
    QCOMPARE(list.top(0)->itemType(), ItemDefines::Video);
    // The spy covers both imports, so this single signal belongs to the long disc.
    QCOMPARE(finishedItems.size(), 1);
}

OXM_TEST_MAIN(TestRipperImport)
#include "tst_ripperimport.moc"
