/*
 * Checks that ripper mode, set on the shared product info, takes edit effects away from segments
 * and merged clips, while a plain video keeps them.
 */
#include "items/converttaskproductinfo.h"
#include "items/oxmtaskitem.h"
#include "support/sandbox.h"
#include "taskfixture.h"

using namespace ItemDefines;

// The ripper mode cannot be switched off again, so it has a process of its own.
class TestTaskKindsRipper : public QObject
{
    Q_OBJECT

private slots:
    void segmentsOfferNoEffects();
};

void TestTaskKindsRipper::segmentsOfferNoEffects()
{
    TaskTree tree;
    OxmTaskItem *clip = tree.add(Clip);
    OxmTaskItem *segment = tree.add(Segment, clip);
    segment->itemData()->setStreams({TaskTree::stream("video")});
    OxmTaskItem *merged = tree.add(Clip);
    merged->setTypeMark(OxmTaskItem::ClipsMerged);
    // Asked before the mode is set, so the refusals further down must come from the mode and not
    // from the way the items were built.
    QVERIFY(segment->isEditEffectable());
    QVERIFY(merged->isEditEffectable());

    ConvertTaskProductInfo::instance()->setBDRipper();
    QVERIFY(!segment->isEditEffectable());
    QVERIFY(!merged->isEditEffectable());
    QVERIFY(tree.add(Video)->isEditEffectable());
}

OXM_TEST_MAIN(TestTaskKindsRipper)
#include "tst_taskkindsripper.moc"
