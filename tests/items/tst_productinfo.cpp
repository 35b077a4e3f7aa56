/*
 * Checks the starting values, ripper modes and settings of ConvertTaskProductInfo. The slots work
 * on the one object that instance() returns, so changes made in one are still there in the next,
 * and the starting values have to be read before any setter runs.
 */
#include "items/converttaskproductinfo.h"

#include "support/sandbox.h"

// The ripper modes cannot be switched off: the cases run in order, in a process of their own.
class TestProductInfo : public QObject
{
    Q_OBJECT

private slots:
    void startsAsTheVideoConverter();
    void ripperModesOnlyGoOn();
    void settingsTakeEffectAtOnce();
};

void TestProductInfo::startsAsTheVideoConverter()
{
    const ConvertTaskProductInfo *info = ConvertTaskProductInfo::instance();
    QCOMPARE(ConvertTaskProductInfo::instance(), info);
    QVERIFY(info->isVideoConverter());
    QVERIFY(!info->isDVDRipper());
    QVERIFY(!info->isBDRipper());
    QVERIFY(info->supportEffect());
    QCOMPARE(info->GPUAcceleratorType(), 0);
    QVERIFY(!info->useGPUAccelerator());
}

// Setting a mode again leaves it on, and the second mode joins the first instead of replacing it.
// Either mode is enough to end isVideoConverter().
void TestProductInfo::ripperModesOnlyGoOn()
{
    ConvertTaskProductInfo *info = ConvertTaskProductInfo::instance();
    info->setDVDRipper();
    QVERIFY(info->isDVDRipper());
    QVERIFY(!info->isBDRipper());
    QVERIFY(!info->isVideoConverter());
    info->setDVDRipper();
    QVERIFY(info->isDVDRipper());
    info->setBDRipper();
    QVERIFY(info->isDVDRipper());
    QVERIFY(info->isBDRipper());
    QVERIFY(!info->isVideoConverter());
}

void TestProductInfo::settingsTakeEffectAtOnce()
{
    ConvertTaskProductInfo *info = ConvertTaskProductInfo::instance();
    info->setSupportEffect(false);
    info->setGPUAcceleratorType(2);
    // Unlike the ripper modes, this switch is checked in both directions.
    info->setUseGPUAccelerator(true);
    QVERIFY(!info->supportEffect());
    QCOMPARE(info->GPUAcceleratorType(), 2);
    QVERIFY(info->useGPUAccelerator());
    info->setUseGPUAccelerator(false);
    QVERIFY(!info->useGPUAccelerator());
}

OXM_TEST_MAIN(TestProductInfo)
#include "tst_productinfo.moc"
