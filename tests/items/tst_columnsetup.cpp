/*
 * Checks that ColumnSetup::current() follows the process-wide product settings, and that
 * initColumns() without a setup argument builds its columns from them.
 */
#include "items/columnmanager.h"
#include "items/converttaskproductinfo.h"

#include "support/sandbox.h"

#include <QStringListModel>

// The product mode cannot be switched back, so these tests have a process of their own.
class TestColumnSetup : public QObject
{
    Q_OBJECT

private slots:
    void followsTheProductMode();
};

void TestColumnSetup::followsTheProductMode()
{
    ConvertTaskProductInfo *product = ConvertTaskProductInfo::instance();
    QVERIFY(ColumnSetup::current().supportEffect);
    QVERIFY(!ColumnSetup::current().dvdRipper);

    // Both settings have to be made before initColumns(), which leaves out effect and puts
    // chapter_count into "Simplified" according to them.
    product->setDVDRipper();
    product->setSupportEffect(false);
    QStringListModel model;
    ColumnManager *manager = ColumnManager::instance(&model);
    manager->initColumns(true, {});

    QVERIFY(!manager->hasKey("effect"));
    QCOMPARE(manager->columnGroupKeys("Simplified"),
             QString("_checkbox name chapter_count duration target outsize status").split(' '));
}

OXM_TEST_MAIN(TestColumnSetup)
#include "tst_columnsetup.moc"
