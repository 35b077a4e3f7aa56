#include "itemdata/oxmtaskitemassist.h"

#include "../items/logpoints.h"
#include "framework/oxfolders.h"
#include "items/oxmtaskitem.h"
#include "support/sandbox.h"

#include <QFile>
#include <QSettings>
#include <QStorageInfo>

class TestSpaceAndTrial : public QObject
{
    Q_OBJECT

private slots:
    void readsNumbersOfAnswers_data();
    void readsNumbersOfAnswers();
    void knowsDeviceTargets_data();
    void knowsDeviceTargets();
    void picturesDefaultToEvenSizes_data();
    void picturesDefaultToEvenSizes();
    void measuresFolders();
    void asksTheDeviceTool();
    void trialRunsTheEngine_data();
    void trialRunsTheEngine();
    void trialReplacesGpuEncoders();
    void trialStopsWhenAsked();
};

void TestSpaceAndTrial::readsNumbersOfAnswers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    const QString key = "freeBytes=\"";
    QTest::newRow("quoted") << "totalBytes=\"9\" freeBytes=\"123456789012\"\n" << 123'456'789'012LL;
    QTest::newRow("first of two") << "freeBytes=\"5\" freeBytes=\"6\"" << 5LL;
    QTest::newRow("no closing quote") << "x freeBytes=\"77" << 77LL;
    QTest::newRow("negative") << "freeBytes=\"-4\"" << -4LL;
    QTest::newRow("no number") << "freeBytes=\"lots\"" << 0LL;
    QTest::newRow("no key") << "totalBytes=\"9\"" << 0LL;
    QTest::newRow("other letter case") << "FREEBYTES=\"9\"" << 0LL;
}

void TestSpaceAndTrial::readsNumbersOfAnswers()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(getSpace(text, "freeBytes=\""), value);
}

void TestSpaceAndTrial::knowsDeviceTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("device");
    for (const char *scheme : {"ipod://", "ipad://", "iphone://", "itunes://", "psp://"})
        QTest::newRow(scheme) << QString(scheme) + "1A2B" << true;
    QTest::newRow("capitals") << "IPOD://1A2B" << false;
    QTest::newRow("folder") << "/media/player" << false;
    QTest::newRow("scheme inside") << "/x/ipod://1" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSpaceAndTrial::knowsDeviceTargets()
{
    QFETCH(QString, target);
    QFETCH(bool, device);
    QCOMPARE(OxmTaskItem::isOutputToDevice(target), device);
}

void TestSpaceAndTrial::picturesDefaultToEvenSizes_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("output");
    QTest::newRow("multiples stay") << QSize(640, 480) << QSize(640, 480);
    QTest::newRow("rounded up") << QSize(641, 479) << QSize(644, 480);
    QTest::newRow("largest kept") << QSize(1280, 720) << QSize(1280, 720);
    QTest::newRow("too wide") << QSize(1281, 10) << QSize(1280, 720);
    QTest::newRow("too high") << QSize(10, 721) << QSize(1280, 720);
    QTest::newRow("empty") << QSize(0, 0) << QSize(0, 0);
    QTest::newRow("no size") << QSize() << QSize(4, 4);
    QTest::newRow("negative") << QSize(-3, -5) << QSize(4, 0);
    QTest::newRow("negative multiple") << QSize(-8, 2) << QSize(-8, 4);
}

void TestSpaceAndTrial::picturesDefaultToEvenSizes()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, output);
    QCOMPARE(OxmTaskItem::defaultImageOutputSize(picture), output);
}

void TestSpaceAndTrial::measuresFolders()
{
    const QString folder = Test::makeFolder();
    const QStorageInfo storage(folder);
    const QStringList places{folder, "psp://" + folder};
    for (const QString &place : places) {
        qint64 total = -1, free = -1;
        QVERIFY2(OxmTaskItemAssist::freeTotalSpace(place, total, free), qPrintable(place));
        QCOMPARE(total, storage.bytesTotal());
        // What this user may write, without the blocks kept for the super-user.
        QVERIFY(qAbs(free - storage.bytesAvailable()) < 64 * 1024 * 1024);
    }

    const LogPoints points("spaceandtrial.cpp");
    qint64 total = 11, free = 12;
    QVERIFY(!OxmTaskItemAssist::freeTotalSpace(folder + "/missing", total, free));
    QVERIFY(!OxmTaskItemAssist::freeTotalSpace("ipod:///nowhere/at/all", total, free));
    QCOMPARE(total, 11);
    QCOMPARE(free, 12);
    QCOMPARE(points.count(), 2);
}

void TestSpaceAndTrial::asksTheDeviceTool()
{
    qint64 total = -1, free = -1;
    QVERIFY(!OxmTaskItemAssist::freeTotalSpace("iphone://1A2B", total, free));
    QCOMPARE(total, 0);
    QCOMPARE(free, 0);

    const QString player = Test::makeFolder();
    QSettings(Ox::appDataPath() + "/devicesurport.ini", QSettings::IniFormat).setValue("devices/1A2B", player);
    QVERIFY(OxmTaskItemAssist::freeTotalSpace("iphone://1A2B", total, free));
    QCOMPARE(total, QStorageInfo(player).bytesTotal());
    QVERIFY(free > 0);
    QFile::remove(Ox::appDataPath() + "/devicesurport.ini");
}

void TestSpaceAndTrial::trialRunsTheEngine_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << "/bin/sh"
                              << "exit 0" << true;
    QTest::newRow("refused") << "/bin/sh"
                             << "exit 1" << false;
    QTest::newRow("crashed") << "/bin/sh"
                             << "kill -SEGV $$" << false;
    QTest::newRow("still working") << "/bin/sh"
                                   << "sleep 20" << true;
    QTest::newRow("cannot start") << "/nowhere/engine"
                                  << "exit 0" << false;
}

void TestSpaceAndTrial::trialRunsTheEngine()
{
    QFETCH(QString, program);
    QFETCH(QString, script);
    QFETCH(bool, accepted);
    // The last argument names the trial's output; the script writes it before it ends.
    const QString output = Test::makeFolder() + "/trial.mp4";
    const std::atomic<bool> stop = false;
    QCOMPARE(OxmTaskItemAssist::canConvert(program, {"-c", "echo x > \"$0\"; " + script, output}, stop), accepted);
    QVERIFY(!QFile::exists(output));
    QVERIFY(!OxmTaskItemAssist::canConvert(program, {}, stop));
}

void TestSpaceAndTrial::trialReplacesGpuEncoders()
{
    const QString folder = Test::makeFolder();
    const QString seen = folder + "/arguments.txt";
    const std::atomic<bool> stop = false;
    const auto run = [&](const QStringList &arguments) {
        QFile::remove(seen);
        const QString script = "printf '%s ' \"$0\" \"$@\" > '" + seen + "'";
        QVERIFY(OxmTaskItemAssist::canConvert("/bin/sh", QStringList{"-c", script} + arguments, stop));
    };
    run({"-vcodec", "cuh264", "-x", "atih264", folder + "/out.mp4"});
    QCOMPARE(Test::readFile(seen), "-vcodec h264 -x264_preset medium -bf 0 -x h264 -x264_preset medium -bf 0 "
                                       + (folder + "/out.mp4 ").toUtf8());
    run({"-acodec", "cuh264", "-vcodec", "h264", folder + "/out.mp4"});
    QCOMPARE(Test::readFile(seen), "-acodec cuh264 -vcodec h264 " + (folder + "/out.mp4 ").toUtf8());
    run({"-x", "cuh264", "-vcodec"});
    QCOMPARE(Test::readFile(seen), "-x cuh264 -vcodec ");
}

void TestSpaceAndTrial::trialStopsWhenAsked()
{
    const std::atomic<bool> stop = true;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(OxmTaskItemAssist::canConvert("/bin/sh", {"-c", "sleep 20", Test::makeFolder() + "/out.mp4"}, stop));
    QVERIFY(clock.elapsed() < 2500);
}

OXM_TEST_MAIN(TestSpaceAndTrial)
#include "tst_spaceandtrial.moc"
