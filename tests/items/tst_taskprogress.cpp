// Progress arithmetic by table, the status value written by role, progress lines and the removal of output files.

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "support/sandbox.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>

class TestTaskProgress : public QObject
{
    Q_OBJECT

private slots:
    void progressOfARun_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<bool>("twoPass");
        QTest::addColumn<bool>("toDevice");
        QTest::addColumn<int>("queued");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("percent");
        // 13 seconds into a task of 100 seconds.
        QTest::newRow("one pass") << 2 << false << false << 0 << 0 << 13.0;
        QTest::newRow("first of two passes") << 3 << true << false << 0 << 0 << 6.5;
        QTest::newRow("second of two passes") << 4 << true << false << 0 << 0 << 56.5;
        QTest::newRow("to a device") << 2 << false << true << 0 << 0 << 13.0 * 100 / 120;
        QTest::newRow("third queued run") << 6 << false << false << 2 << 2 << 66 + 13.0 * 100 / 300;
    }

    void progressOfARun()
    {
        QFETCH(int, stage);
        QFETCH(bool, twoPass);
        QFETCH(bool, toDevice);
        QFETCH(int, queued);
        QFETCH(int, index);
        QFETCH(double, percent);
        const qint64 length = OxmTaskItem::runLength(100'000, true, twoPass, toDevice, queued);
        const int base = OxmTaskItem::progressBaseOf(stage, twoPass, queued, index);
        QVERIFY(std::abs(OxmTaskItem::progressPercent(base, 13.0, length) - percent) < 1e-9);
    }

    void aZeroLengthGivesNoProgress()
    {
        const double percent = OxmTaskItem::progressPercent(0, 13.0, 0);
        QVERIFY(!(percent < 100));
        QVERIFY(!(OxmTaskItem::progressPercent(0, 0.0, 0) < 100)); // NaN
    }

    void runLengthWithoutScaling()
    {
        QCOMPARE(OxmTaskItem::runLength(100'000, false, true, true, 0), 100'000);
        QCOMPARE(OxmTaskItem::runLength(100'000, false, true, true, 2), 300'000);
        QCOMPARE(OxmTaskItem::runLength(-7, true, false, false, 0), -7);
    }

    void timeLeft()
    {
        QCOMPARE(OxmTaskItem::timeLeftMs(25.0, 60'000), 180'000);
        QCOMPARE(OxmTaskItem::timeLeftMs(100.0, 60'000), 0);
    }

    void leftTimeNeedsWorkAndProgress()
    {
        OxmTaskItem task(QString(), nullptr, nullptr);
        QVERIFY(task.leftTime().isEmpty()); // idle
        task.setStatus(Oxm::Working, Oxm::StatusStatusRole);
        QVERIFY(task.leftTime().isEmpty()); // no progress yet
        task.setStatus(0.01, Oxm::StatusProgressRole);
        QVERIFY(task.leftTime().isEmpty());
        task.setStatus(50.0, Oxm::StatusProgressRole);
        QVERIFY(!task.leftTime().isEmpty());
    }

    void statusIsWrittenByRole()
    {
        OxmTaskItem task(QString(), nullptr, nullptr);
        QSignalSpy changed(&task, &OxmTaskItem::statusChanged);
        task.setStatus(Oxm::Waiting, Oxm::StatusStatusRole);
        task.setStatus(80.0, Oxm::StatusProgressRole);
        QCOMPARE(changed.count(), 1);

        // The progress only grows.
        task.setStatus(40.0, Oxm::StatusProgressRole);
        QCOMPARE(task.status(Oxm::StatusProgressRole).toDouble(), 80.0);

        // A waiting task that starts working begins at 0.
        task.setStatus(Oxm::Working, Oxm::StatusStatusRole);
        QCOMPARE(task.status(Oxm::StatusProgressRole).toDouble(), 0.0);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().at(1).toInt(), int(Oxm::Working));
        QCOMPARE(changed.last().at(2).toInt(), int(Oxm::Waiting));

        // A new result makes the output be measured again; the same result leaves the measure alone.
        task.setProperty(Prop::RealOutputSize.data(), 1234);
        task.setStatus(Oxm::Done, Oxm::StatusResultRole);
        QCOMPARE(task.property(Prop::RealOutputSize.data()).toLongLong(), 0);
        task.setProperty(Prop::RealOutputSize.data(), 1234);
        task.setStatus(Oxm::Done, Oxm::StatusResultRole);
        QCOMPARE(task.property(Prop::RealOutputSize.data()).toLongLong(), 1234);

        // The whole value at once; an unknown role changes nothing.
        Oxm::TaskItemStatus whole;
        whole.m_status = Oxm::Paused;
        whole.m_result = Oxm::Failed;
        whole.m_progress = 12.5;
        task.setStatus(QVariant(whole), Oxm::StatusRole);
        task.setStatus(1, Oxm::StatusTextRole);
        QCOMPARE(task.status(Oxm::StatusRole), QVariant(whole));
        QCOMPARE(changed.count(), 3);
        QVERIFY(!task.status(Oxm::DefaultVisibleRole).isValid());
    }

    void updateRunningStatusOnlyLiftsAnUnreportedProgress()
    {
        OxmTaskItem task(QString(), nullptr, nullptr);
        task.updateRunningStatus();
        QCOMPARE(task.status(Oxm::StatusProgressRole).toDouble(), 0.0);
        task.setStatus(42.5, Oxm::StatusProgressRole);
        task.updateRunningStatus();
        QCOMPARE(task.status(Oxm::StatusProgressRole).toDouble(), 42.5);
    }

    void theLastProgressLineOfAChunkCounts()
    {
        OxmTaskItem task(QString(), nullptr, nullptr);
        QSignalSpy text(&task, &OxmTaskItem::statusTextReady);
        QTest::qWait(420); // the clock starts with the item
        task.processStdoutTpLog(
            QByteArrayLiteral("size=1 time=12.50 bitrate=9k\rsize=2 time=13.00 bitrate=9k\r\0time=1 bitrate="));
        QCOMPARE(text.count(), 1);
        QCOMPARE(text.last().at(0).toString(), "size=2 time=13.00 bitrate=9k");
        // Too soon after the last line taken, and lines without progress, change nothing.
        task.processStdoutTpLog("size=3 time=14.00 bitrate=9k\n");
        task.processStdoutTpLog("no progress here\n");
        QCOMPARE(text.count(), 1);
        // Without a length the percentage is no number and is not stored.
        QCOMPARE(task.status(Oxm::StatusProgressRole).toDouble(), -1.0);
    }

    void removingAnOutputTakesItsCompanions_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("companions");
        QTest::addColumn<QStringList>("untouched");
        QTest::newRow("dpg") << "movie.dpg" << QStringList{"movie.mp2", "movie.yuv"} << QStringList{"movie.html"};
        QTest::newRow("swf") << "movie.swf" << QStringList{"movie.html"} << QStringList{"movie.mp2"};
        QTest::newRow("other") << "movie.mp4" << QStringList{} << QStringList{"movie.html", "movie.yuv"};
        QTest::newRow("suffix with case") << "movie.DPG" << QStringList{} << QStringList{"movie.mp2"};
    }

    void removingAnOutputTakesItsCompanions()
    {
        QFETCH(QString, output);
        QFETCH(QStringList, companions);
        QFETCH(QStringList, untouched);
        const QString folder = Test::makeFolder();
        for (const QString &name : companions + untouched + QStringList{output})
            Test::writeFile(folder + u'/' + name, "x");
        OxmTaskItem task(QString(), nullptr, nullptr);
        task.itemData()->setTargetPath(folder + u'/' + output);
        task.removeOutputFile();
        QVERIFY(!QFileInfo::exists(folder + u'/' + output));
        for (const QString &name : companions)
            QVERIFY2(!QFileInfo::exists(folder + u'/' + name), qPrintable(name));
        for (const QString &name : untouched)
            QVERIFY2(QFileInfo::exists(folder + u'/' + name), qPrintable(name));
    }
};

OXM_TEST_MAIN(TestTaskProgress)
#include "tst_taskprogress.moc"
