// The thumbnail stage of the "PSP" special profile: the names, the engine's list, and the pictures the real engine
// writes beside single and split outputs.

#include "commandline/thumbnailargs.h"
#include "conversion/oxconsoleprocess.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "support/mediamaker.h"
#include "support/sandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>

#include <memory>

namespace {

// An engine run that hangs ends the wait in finish after this many milliseconds, so the test fails
// instead of blocking.
constexpr int RunTimeoutMs = 60000;

} // namespace

// The clip is encoded once, in initTestCase, and tests that need a real video copy it into a fresh
// folder under the output's name. The copy stands in for a finished conversion, so only the
// thumbnail step itself runs, and no test sees another's pictures.
class TestThumbnails : public QObject
{
    Q_OBJECT

    QString m_clip;

    // A task in its thumbnail stage after a conversion to the target, for a device or a folder.
    static std::unique_ptr<OxmTaskItem> convertedTask(const QString &target, bool toDevice)
    {
        // The source is only a name: the thumbnail run takes its picture from the target path set
        // below.
        auto task = std::make_unique<OxmTaskItem>(QStringLiteral("/media/source.mkv"), nullptr, nullptr);
        task->setTargetUrl(toDevice ? QStringLiteral("psp://PSP") : QFileInfo(target).absolutePath());
        task->setStatus(Oxm::Working, Oxm::StatusStatusRole);
        if (!task->initCovertProcess())
            return nullptr;
        // No conversion has run, so the output path is set by hand. It must be in place before a
        // startPSPThumbnails call, which derives both the engine's input and the name of the .THM
        // file from it.
        task->itemData()->setTargetPath(target);
        task->getTp()->setProperty(RunProp::ReserveOut, true);
        task->setStage(OxmTaskItem::Thumbnails);
        return task;
    }

    static int finish(OxmTaskItem *task)
    {
        // The spy sees only what is emitted from here on. Callers start the engine first, so
        // nothing between that start and this call may run the event loop, or the end of the run
        // would be missed and the result would be -100.
        QSignalSpy finished(task, &OxmTaskItem::tpFinished);
        if (!finished.wait(RunTimeoutMs) && finished.isEmpty())
            return -100;
        return task->status(Oxm::StatusResultRole).toInt();
    }

    static bool isThumbnail(const QString &path)
    {
        // The format is named because the .THM suffix doesn't tell it. A missing or unreadable
        // file gives a null image of size 0x0, so the check is simply false.
        const QImage picture(path, "JPG");
        return picture.size() == QSize(160, 120);
    }

private slots:
    void initTestCase()
    {
        OxPref::setValue("show_info", false);
        Test::ClipRecipe recipe;
        // The picture is taken 3.00 s into the video, as runArgs shows, so the clip has to last
        // longer than that; 4 s leaves one second of frames.
        recipe.seconds = 4.0;
        m_clip = Test::makeClip(Test::makeFolder() + "/clip.mp4", recipe);
    }

    void names_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("thumbnail");
        QTest::addColumn<QString>("part0");
        QTest::addColumn<QString>("part100");
        // Part numbers have at least two digits and grow when needed: 0 gives -00 and 100 gives
        // -100.
        QTest::newRow("with a suffix") << "/out/clip.mp4"
                                       << "/out/clip.THM"
                                       << "/out/clip-00.mp4"
                                       << "/out/clip-100.mp4";
        QTest::newRow("without a suffix") << "/out/clip"
                                          << "/out/clip.THM"
                                          << "/out/clip-00"
                                          << "/out/clip-100";
        // Only a dot in the file name starts a suffix; the one in v1.2 must stay untouched.
        QTest::newRow("a dot in a folder only") << "/out/v1.2/clip"
                                                << "/out/v1.2/clip.THM"
                                                << "/out/v1.2/clip-00"
                                                << "/out/v1.2/clip-100";
        // Only the last dot counts, so "my.clip" stays whole and the part number goes in front of
        // ".mp4".
        QTest::newRow("two dots") << "/out/my.clip.mp4"
                                  << "/out/my.clip.THM"
                                  << "/out/my.clip-00.mp4"
                                  << "/out/my.clip-100.mp4";
    }
    void names()
    {
        QFETCH(QString, target);
        QTEST(Thumbnail::thumbnailName(target), "thumbnail");
        QTEST(Thumbnail::partName(target, 0), "part0");
        QTEST(Thumbnail::partName(target, 100), "part100");
        QCOMPARE(Thumbnail::partName(target, 7), Thumbnail::partName(target, 0).replace("-00", "-07"));
    }

    void runArgs()
    {
        QCOMPARE(Thumbnail::runArgs("/out/clip.mp4", "/out/clip.THM"),
                 QStringList({"-@", "-y", "-i", "/out/clip.mp4", "-ss", "3.00", "-f", "image2", "-vcodec", "mjpeg",
                              "-vframes", "5", "-s", "160x120", "-an", "/out/clip.THM"}));
    }

    void singleOutput_data()
    {
        QTest::addColumn<bool>("toDevice");
        QTest::newRow("to a folder") << false;
        QTest::newRow("to a device") << true;
    }
    void singleOutput()
    {
        QFETCH(bool, toDevice);
        const QString target = Test::makeFolder() + "/clip.mp4";
        QVERIFY(QFile::copy(m_clip, target));
        auto task = convertedTask(target, toDevice);
        QVERIFY(task);
        // A value set beforehand shows whether the run writes the property: a device run replaces
        // it with the thumbnail's path, a folder run must leave it alone.
        task->itemData()->setPropValue(Prop::TargetThumbnails, "earlier");
        task->startPSPThumbnailsTpNoSplit();
        const QString engine = OxmConvertTaskUtils::s_encCmd();
        // The engine's own path comes first in the process's arguments, ahead of the list from
        // runArgs.
        QCOMPARE(task->getTp()->arguments(),
                 QStringList{engine} + Thumbnail::runArgs(target, Thumbnail::thumbnailName(target)));
        QCOMPARE(task->getTp()->workingDirectory(), QFileInfo(engine).absolutePath());
        QCOMPARE(finish(task.get()), int(Oxm::Done));
        const QString thumbnail = Thumbnail::thumbnailName(target);
        QVERIFY(isThumbnail(thumbnail));
        QCOMPARE(task->itemData()->propValue(Prop::TargetThumbnails).toString(),
                 toDevice ? thumbnail : QStringLiteral("earlier"));
    }

    void everyPartOfASplitOutput()
    {
        const QString folder = Test::makeFolder();
        const QString target = folder + "/clip.mp4";
        // Only clip-00 to clip-02 exist; the unsplit target itself is never written.
        for (int part = 0; part < 3; ++part)
            QVERIFY(QFile::copy(m_clip, Thumbnail::partName(target, part)));
        auto task = convertedTask(target, true);
        QVERIFY(task);
        task->startPSPThumbnailsTpSplit();
        // The earlier parts are done before the call returns; the last one runs on the task's engine.
        QVERIFY(isThumbnail(folder + "/clip-00.THM"));
        QVERIFY(isThumbnail(folder + "/clip-01.THM"));
        // The input is at index 3 in runArgs, after -@, -y and -i, and moves to 4 behind the
        // engine's path.
        QCOMPARE(task->getTp()->arguments().at(4), folder + "/clip-02.mp4");
        QCOMPARE(finish(task.get()), int(Oxm::Done));
        QVERIFY(isThumbnail(folder + "/clip-02.THM"));
        QVERIFY(!QFile::exists(folder + "/clip-03.THM"));
        // The property holds one path, not a list: after three parts it names the last thumbnail.
        QCOMPARE(task->itemData()->propValue(Prop::TargetThumbnails).toString(), folder + "/clip-02.THM");
    }

    void aFailedThumbnailKeepsTheOutput_data()
    {
        QTest::addColumn<bool>("split");
        QTest::newRow("single") << false;
        QTest::newRow("split without parts") << true;
    }
    void aFailedThumbnailKeepsTheOutput()
    {
        QFETCH(bool, split);
        // Plain text under a video's name makes the single run fail in the engine. The split run
        // finds no clip-00.mp4 beside it, so it has no part to work on. Both must report Failed
        // and leave the target in place.
        const QString target = Test::writeFile(Test::makeFolder() + "/clip.mp4", "not a video");
        auto task = convertedTask(target, false);
        QVERIFY(task);
        if (split)
            task->startPSPThumbnailsTpSplit();
        else
            task->startPSPThumbnailsTpNoSplit();
        QCOMPARE(finish(task.get()), int(Oxm::Failed));
        QVERIFY(QFile::exists(target));
    }
};

OXM_TEST_MAIN(TestThumbnails)
#include "tst_thumbnails.moc"
