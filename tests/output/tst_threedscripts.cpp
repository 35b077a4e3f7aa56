/*
 * Checks how a task adapts its 3D script to a new frame rate, audio track, letterbox or output
 * size. The script is text that is searched line by line for known fragments, and changes go to a
 * copy while the produced script stays as it was. Three properties hold the state: the script in
 * use, the produced script and the path for the copy. The tests set them through ThreeDTask, make
 * one change, and then compare the properties and the files on disk. The static helpers for frame
 * sizes and single lines are checked first, without files.
 */
#include "framework/oxfolders.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

// A task without a model whose 3D script properties name files in a folder of its own.
struct ThreeDTask
{
    ThreeDTask()
    {
        folder = Test::makeFolder();
        item = std::make_unique<OxmTaskItem>(folder + "/source.mp4", nullptr, nullptr);
    }

    // Const on the fixture does not protect the item: it is held by pointer, so tests can change
    // its properties through this reference.
    OxmTaskItemData &data() const { return *item->itemData(); }
    QString prop(QLatin1StringView key) const { return data().propValue(key).toString(); }

    // The script in use and the produced script; the copy goes beside them.
    QString setScript(const QByteArray &text)
    {
        // Calling this again puts all three properties back to this state. The copy is only named,
        // not written, so a copy.avs found later was made by the code under test.
        const QString path = Test::writeFile(folder + "/produced.avs", text);
        data().setPropValue(Prop::Effect3DScript, path);
        data().setPropValue(Prop::Effect3DProducedScript, path);
        data().setPropValue(Prop::Effect3DScriptCopy, folder + "/copy.avs");
        return path;
    }

    // Compared before and after a call, the list shows whether a copy was made, even if earlier
    // tests left scripts in the folder.
    QStringList tempScripts() const { return QDir(Ox::tempPath()).entryList({"*.avs"}, QDir::Files); }

    QString folder;
    std::unique_ptr<OxmTaskItem> item;
};

} // namespace

class TestThreeDScripts : public QObject
{
    Q_OBJECT

private slots:
    void frameSizeByModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QSize>("frame");
        // This is the value of a new QSize. A model that is no layout must not write to the
        // result, so it stays at -1 by -1. Models 3 and 4 double the width, 8 and 9 the height,
        // and the other layouts keep the size.
        const QSize untouched(-1, -1);
        QTest::newRow("1") << 1 << QSize(1280, 720);
        QTest::newRow("2") << 2 << QSize(1280, 720);
        QTest::newRow("3 side by side") << 3 << QSize(2560, 720);
        QTest::newRow("4") << 4 << QSize(2560, 720);
        QTest::newRow("5") << 5 << QSize(1280, 720);
        QTest::newRow("8 over and under") << 8 << QSize(1280, 1440);
        QTest::newRow("9") << 9 << QSize(1280, 1440);
        QTest::newRow("10") << 10 << QSize(1280, 720);
        for (const int model : {0, 6, 7, 11, -1})
            QTest::newRow(qPrintable(QString::number(model) + " not a layout")) << model << untouched;
    }
    void frameSizeByModel()
    {
        QFETCH(int, model);
        QFETCH(QSize, frame);
        QSize result;
        OxmTaskItem::get3DOutputFrameSize(QSize(1280, 720), result, model);
        QCOMPARE(result, frame);
    }

    void lineTest()
    {
        // The search ignores case, but the cut needs the exact spelling. The answer can therefore
        // be true while the line stays whole.
        QString line = "  outputwidth=1280\n";
        QVERIFY(OxmTaskItem::getAVSString(line, "OutputWidth="));
        QCOMPARE(line, "  outputwidth=1280\n"); // another case only: nothing to cut at

        // The cut is made at the last match and takes the key with it, so the first OutputWidth=
        // remains.
        line = "a OutputWidth= b OutputWidth=c";
        QVERIFY(OxmTaskItem::getAVSString(line, "OutputWidth="));
        QCOMPARE(line, "a OutputWidth= b ");

        line = "Width=4";
        QVERIFY(!OxmTaskItem::getAVSString(line, "OutputWidth="));
        QCOMPARE(line, "Width=4");
    }

    void lineRewrite_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QSize>("output");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("written");
        const QSize hd(1920, 1080);
        const QString swscale = "VideoStacked=VideoStacked.swscale(width=640,height=360)\n";
        const QString lanczos = "VideoStacked = VideoStacked.lanczosresize(1280,720)\r\n";
        // The line is built anew rather than edited: the indentation, a remark behind the value
        // and the carriage return are lost, and the key gets its usual spelling.
        QTest::newRow("width, indented") << 1 << hd << "  OutputWidth=1280\r\n"
                                         << "OutputWidth=1920\n";
        QTest::newRow("width in lower case") << 1 << hd << "outputwidth=1280 # old\n"
                                             << "OutputWidth=1920\n";
        // These keys take the output size and not the frame size: model 9 doubles the frame's
        // height to 2160, yet 1080 is written.
        QTest::newRow("height") << 9 << hd << "OutputHeight=720\n"
                                << "OutputHeight=1080\n";
        QTest::newRow("swscale is not model 1's") << 1 << hd << swscale << swscale;
        QTest::newRow("swscale is not model 3's") << 3 << hd << swscale << swscale;
        QTest::newRow("swscale of model 5")
            << 5 << QSize(1280, 720) << swscale << "VideoStacked=VideoStacked.swscale(width=1280,height=720)\n";
        // The stacked resize takes the frame size instead. Model 3 doubles the width from 960 to
        // 1920, and model 8 in the next row doubles the height from 540 to 1080.
        QTest::newRow("lanczos of model 3")
            << 3 << QSize(960, 1080) << lanczos << "VideoStacked = VideoStacked.lanczosresize(1920,1080)\n";
        QTest::newRow("lanczos of model 8")
            << 8 << QSize(960, 540) << lanczos << "VideoStacked = VideoStacked.lanczosresize(960,1080)\n";
        // The blanks around the equals sign are part of the text searched for, while the swscale
        // form is written without them.
        QTest::newRow("lanczos without blanks is no match")
            << 3 << hd << "VideoStacked=VideoStacked.lanczosresize(1,2)\n"
            << "VideoStacked=VideoStacked.lanczosresize(1,2)\n";
        // A line yields one setting, and the rest of it is dropped. With several keys present,
        // height and swscale each win over width.
        QTest::newRow("both sizes: height wins") << 1 << hd << "OutputWidth=1 OutputHeight=2\n"
                                                 << "OutputHeight=1080\n";
        QTest::newRow("width and swscale: swscale wins")
            << 5 << hd << "OutputWidth=1 VideoStacked=VideoStacked.swscale\n"
            << "VideoStacked=VideoStacked.swscale(width=1920,height=1080)\n";
        QTest::newRow("last line gains a line feed") << 2 << hd << "OutputWidth=1"
                                                     << "OutputWidth=1920\n";
        for (const int model : {0, 6, 7, 11})
            QTest::newRow(qPrintable("model " + QString::number(model) + " keeps the line"))
                << model << hd << "OutputWidth=1280\n"
                << "OutputWidth=1280\n";
    }
    void lineRewrite()
    {
        QFETCH(int, model);
        QFETCH(QSize, output);
        QFETCH(QString, line);
        QFETCH(QString, written);
        QSize frame;
        // For a model that is no layout the frame stays invalid, but then the line comes back
        // unchanged and the frame is not used in it.
        OxmTaskItem::get3DOutputFrameSize(output, frame, model);
        QCOMPARE(OxmTaskItem::process3DScriptByOutputSize(line, model, output, frame), written);
    }

    void frameRateChangeWritesACopy()
    {
        ThreeDTask task;
        // The last line holds the same text behind b= and has to survive the change as it is.
        const QByteArray script = "a=1\nvideo2d=ConvertFPS(video2d,25)\nb=video2d=ConvertFPS(video2d,25)\n";
        const QString produced = task.setScript(script);

        task.item->change3DEffectAvsUrlForFramerate(25.0);
        QCOMPARE(task.prop(Prop::Effect3DScript), produced); // the same rate: nothing written

        // The answer is false although the copy is made, so it does not tell whether the script
        // changed. The rate 30000 / 1001 is about 29.97003 and is written as 29.97. All three
        // properties then name the copy in the temporary folder.
        QVERIFY(!task.item->change3DEffectAvsUrlForFramerate(30000.0 / 1001));
        const QString copy = task.prop(Prop::Effect3DScript);
        QVERIFY(copy != produced);
        QVERIFY(copy.endsWith(".avs"));
        QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(Ox::tempPath()).absoluteFilePath());
        QCOMPARE(task.prop(Prop::Effect3DScriptCopy), copy);
        QCOMPARE(task.prop(Prop::Effect3DProducedScript), copy);
        QCOMPARE(Test::readFile(copy), "a=1\nvideo2d=ConvertFPS(video2d,29.97)\nb=video2d=ConvertFPS(video2d,25)\n");
        QCOMPARE(Test::readFile(produced), script);
    }

    void frameRateValueThatIsNoNumberCountsAsZero()
    {
        ThreeDTask task;
        task.setScript("video2d=ConvertFPS(video2d,abc)\n");
        // The text abc reads as 0 and so equals the rate asked for, which means no copy. Against
        // 23.976 it differs, and the text is replaced.
        task.item->change3DEffectAvsUrlForFramerate(0);
        QCOMPARE(task.prop(Prop::Effect3DScript), task.folder + "/produced.avs");
        task.item->change3DEffectAvsUrlForFramerate(23.976);
        QCOMPARE(Test::readFile(task.prop(Prop::Effect3DScript)), "video2d=ConvertFPS(video2d,23.976)\n");
    }

    // The value must close on its own line: the search never eats the line end and the lines after it.
    void aValueWithoutItsClosingCharacterChangesNothing_data()
    {
        QTest::addColumn<bool>("frameRate");
        QTest::addColumn<QByteArray>("script");
        // The scripts are wrapped because Qt Test stores a bare literal as a QString, which does
        // not fit a QByteArray column.
        QTest::newRow("rate closes on a later line") << true << QByteArray("video2d=ConvertFPS(video2d,25\nx)\n");
        QTest::newRow("rate never closes") << true << QByteArray("video2d=ConvertFPS(video2d,25");
        // Nothing between the comma and the bracket is no match at all, unlike abc above, which
        // counts as 0.
        QTest::newRow("empty rate") << true << QByteArray("video2d=ConvertFPS(video2d,)\n");
        QTest::newRow("no rate fragment") << true << QByteArray("ConvertFPS(25)\n");
        QTest::newRow("track closes on a later line") << false << QByteArray("x,atrack=1\n,y\n");
        // The value -2 is still accepted, as the audio test below shows; -3 is not taken for a
        // track.
        QTest::newRow("track below -2") << false << QByteArray("x,atrack=-3,y\n");
    }
    void aValueWithoutItsClosingCharacterChangesNothing()
    {
        QFETCH(bool, frameRate);
        QFETCH(QByteArray, script);
        ThreeDTask task;
        const QString produced = task.setScript(script);
        const QStringList before = task.tempScripts();
        // Both 30 and 0 differ from the values in the rows. An untouched script therefore means
        // that no value was found, not that it was already right.
        if (frameRate)
            task.item->change3DEffectAvsUrlForFramerate(30);
        else
            task.item->change3DEffectAvsUrlForAudio(0);
        QCOMPARE(task.prop(Prop::Effect3DScript), produced);
        QCOMPARE(task.tempScripts(), before);
        QCOMPARE(Test::readFile(produced), script);
    }

    void audioTrackChangeRepointsOnlyTheScriptInUse()
    {
        ThreeDTask task;
        const QString produced = task.setScript("s=Source(\"a\",atrack=1,fps=25)\n");
        // The script already names track 1, so it stays in use and no copy is needed.
        task.item->change3DEffectAvsUrlForAudio(1);
        QCOMPARE(task.prop(Prop::Effect3DScript), produced);

        QVERIFY(!task.item->change3DEffectAvsUrlForAudio(2));
        const QString copy = task.prop(Prop::Effect3DScript);
        QVERIFY(copy != produced);
        QCOMPARE(Test::readFile(copy), "s=Source(\"a\",atrack=2,fps=25)\n");
        // Only the script in use moves to the new file, whereas a frame-rate change moves all
        // three properties.
        QCOMPARE(task.prop(Prop::Effect3DProducedScript), produced);
        QCOMPARE(task.prop(Prop::Effect3DScriptCopy), task.folder + "/copy.avs");

        // This script has no line feed at its end and gets none, unlike a line rewritten by
        // process3DScriptByOutputSize.
        task.setScript("x,atrack=-2,y");
        task.item->change3DEffectAvsUrlForAudio(0);
        QCOMPARE(Test::readFile(task.prop(Prop::Effect3DScript)), "x,atrack=0,y");
    }

    void changesWithoutAScriptStopQuietly()
    {
        ThreeDTask task;
        task.item->change3DEffectAvsUrlForFramerate(30);
        task.item->change3DEffectAvsUrlForAudio(1);
        QVERIFY(task.prop(Prop::Effect3DScript).isEmpty());
        // A path to a file that is not there is kept and not cleared.
        task.data().setPropValue(Prop::Effect3DScript, task.folder + "/missing.avs");
        task.item->change3DEffectAvsUrlForAudio(1);
        QCOMPARE(task.prop(Prop::Effect3DScript), task.folder + "/missing.avs");
    }

    void letterboxLinesReplaceEveryMarker()
    {
        ThreeDTask task;
        // The marker is replaced wherever it stands, also inside a line. The new text ends in a
        // line feed and the marker's line keeps its own, hence the blank line before b. The
        // carriage return after a is dropped.
        const QString produced = task.setScript("a\r\nVpad=111\nb\nx Vpad=111 y\n");
        OxmTaskItem::makeShellScript(task.item.get(), "pad(1)\npad(2)\n");
        QCOMPARE(task.prop(Prop::Effect3DScript), task.folder + "/copy.avs");
        QCOMPARE(Test::readFile(task.folder + "/copy.avs"), "a\npad(1)\npad(2)\n\nb\nx pad(1)\npad(2)\n y\n");
        QCOMPARE(task.prop(Prop::Effect3DProducedScript), produced);
    }

    void theCopyHasNoByteOrderMark()
    {
        ThreeDTask task;
        // The three bytes are the UTF-8 byte order mark, and the marker right behind them must
        // still be found. A hex escape runs on as long as hex digits follow; V is none, but a
        // script starting with a digit or a to f would need a split literal.
        task.setScript("\xEF\xBB\xBFVpad=111\nb\n");
        OxmTaskItem::makeShellScript(task.item.get(), "pad\n");
        QCOMPARE(Test::readFile(task.folder + "/copy.avs"), "pad\n\nb\n");
    }

    void letterboxWithoutMarkerOrCopyPathWritesNothing()
    {
        ThreeDTask task;
        const QString produced = task.setScript("a\nb\n");
        OxmTaskItem::makeShellScript(task.item.get(), "pad\n");
        QCOMPARE(task.prop(Prop::Effect3DScript), produced);
        QVERIFY(!QFile::exists(task.folder + "/copy.avs"));

        // setScript fills in the copy path again, so it has to be cleared afterwards. Now there is
        // a marker but no place to write to.
        task.setScript("Vpad=111\n");
        task.data().setPropValue(Prop::Effect3DScriptCopy, QString());
        OxmTaskItem::makeShellScript(task.item.get(), "pad\n");
        QCOMPARE(task.prop(Prop::Effect3DScript), produced);
    }

    void outputSizeRewriteWritesWhenMarkedOr3D_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("written");
        QTest::newRow("neither") << QByteArray("a\n") << false << false;
        QTest::newRow("3D flag") << QByteArray("a\n") << true << true;
        QTest::newRow("letterbox marker") << QByteArray("Vpad=111\n") << false << true;
    }
    void outputSizeRewriteWritesWhenMarkedOr3D()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, flag);
        QFETCH(bool, written);
        ThreeDTask task;
        const QString produced = task.setScript(script);
        task.data().setPropValue(Prop::Effect3DFlag, flag);
        OxmTaskItem::makeShellScriptByOutputSize(task.item.get());
        // The size is stored whether or not a copy is written. The marker only triggers the copy
        // here: Vpad=111 is still in it, and replacing it is left to makeShellScript.
        const QSize size = task.item->videoOutputSize3D(nullptr);
        QCOMPARE(task.data().propValue(Prop::Effect3DWidth), QVariant(size.width()));
        QCOMPARE(task.data().propValue(Prop::Effect3DHeight), QVariant(size.height()));
        QCOMPARE(task.prop(Prop::Effect3DScript), written ? task.folder + "/copy.avs" : produced);
        if (written) // no destination model: every line as it was
            QCOMPARE(Test::readFile(task.folder + "/copy.avs"), script);
    }

    // After a frame-rate change the produced script, the copy and the script in use are one file.
    void outputSizeRewriteOfItsOwnCopy()
    {
        ThreeDTask task;
        task.setScript("video2d=ConvertFPS(video2d,25)\nOutputWidth=1\n");
        task.data().setPropValue(Prop::Effect3DFlag, true);
        task.data().setPropValue(Prop::Effect3DDestinationModel, 1);
        // This has to come before the size rewrite, as it makes the three properties name one
        // file. The rewrite then reads and writes that same file, so it needs the whole text
        // before opening it for writing; otherwise the script would be lost. Both changes must be
        // in the result.
        task.item->change3DEffectAvsUrlForFramerate(50);
        const QString copy = task.prop(Prop::Effect3DScript);
        OxmTaskItem::makeShellScriptByOutputSize(task.item.get());
        QCOMPARE(task.prop(Prop::Effect3DScript), copy);
        const QSize size = task.item->videoOutputSize3D(nullptr);
        QCOMPARE(Test::readFile(copy),
                 "video2d=ConvertFPS(video2d,50)\nOutputWidth=" + QByteArray::number(size.width()) + "\n");
    }

    void outputSizeRewriteOfAnUnreadableScriptOnlyStoresTheSize()
    {
        ThreeDTask task;
        task.data().setPropValue(Prop::Effect3DFlag, true);
        // setScript is not used, so no script is in use. The size must be stored even though the
        // produced script cannot be read, but no property may point to a copy that was not
        // written.
        task.data().setPropValue(Prop::Effect3DProducedScript, task.folder + "/missing.avs");
        task.data().setPropValue(Prop::Effect3DScriptCopy, task.folder + "/copy.avs");
        OxmTaskItem::makeShellScriptByOutputSize(task.item.get());
        QVERIFY(task.data().props().contains(Prop::Effect3DWidth));
        QVERIFY(task.prop(Prop::Effect3DScript).isEmpty());
        QVERIFY(!QFile::exists(task.folder + "/copy.avs"));
    }
};

// As the test class is declared in this source file, the moc output has to follow it.
OXM_TEST_MAIN(TestThreeDScripts)
#include "tst_threedscripts.moc"
