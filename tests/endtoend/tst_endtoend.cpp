// The converter as CI runs it: oxmconvert --run over generated media, judged by its exit code, its lines and what
// ffprobe finds in the files it wrote.

#include "framework/oxfolders.h"
#include "framework/oxplayers.h"
#include "media/sourceindex.h"

#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

namespace {

// Every run here converts a few seconds of small pictures; one that takes longer has hung.
constexpr int RunTimeoutMs = 180'000;
constexpr double LengthToleranceSeconds = 0.3;

struct Conversion
{
    int exitCode = -1;
    QStringList lines; // standard output
    QString errors;
    QString outputFolder;

    // The files written, relative to the output folder, sorted.
    QStringList outputs() const
    {
        QStringList files;
        for (QDirIterator it(outputFolder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files.append(QDir(outputFolder).relativeFilePath(it.next()));
        files.sort();
        return files;
    }
};

// Into a new folder "out" unless another output folder is given; the options go before the paths.
Conversion convert(const QStringList &paths, const QString &profile, const QString &outputFolder = {},
                   const QStringList &options = {})
{
    Conversion conversion;
    conversion.outputFolder = outputFolder.isEmpty() ? Test::makeFolder() + QStringLiteral("/out") : outputFolder;
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/oxmconvert");
    const Test::ToolRun run = Test::runProgram(
        program, QStringList{"--run", "--profile", profile, "--output", conversion.outputFolder} + options + paths,
        RunTimeoutMs);
    conversion.exitCode = run.exitCode;
    conversion.lines = QString::fromLocal8Bit(run.output).split(u'\n', Qt::SkipEmptyParts);
    conversion.errors = QString::fromLocal8Bit(run.errors);
    return conversion;
}

QString formatTag(const QString &path, const char *tag)
{
    const QJsonObject format = Test::probeReport(path).value(QLatin1String("format")).toObject();
    return format.value(QLatin1String("tags")).toObject().value(QLatin1String(tag)).toString();
}

bool looksLike(const QColor &found, const QColor &wanted)
{
    constexpr int Tolerance = 90; // summed over the three channels, for what the encoder blurs
    return qAbs(found.red() - wanted.red()) + qAbs(found.green() - wanted.green()) + qAbs(found.blue() - wanted.blue())
           < Tolerance;
}

// The value of a FLAC file's Vorbis comment, as its bytes: each comment is a length of four bytes, little-endian,
// then "KEY=value". Empty when the file has none of that key.
QByteArray flacComment(const QString &path, const QByteArray &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(1 << 16);
    const QByteArray wanted = key.toLower() + '=';
    for (qsizetype at = bytes.toLower().indexOf(wanted); at >= 4; at = bytes.toLower().indexOf(wanted, at + 1)) {
        const auto length = qFromLittleEndian<quint32>(bytes.constData() + at - 4);
        if (length >= quint32(wanted.size()) && at + length <= bytes.size())
            return bytes.mid(at + wanted.size(), length - wanted.size());
    }
    return {};
}

QString formatName(const QString &path)
{
    return Test::probeReport(path)
        .value(QLatin1String("format"))
        .toObject()
        .value(QLatin1String("format_name"))
        .toString();
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void convertsEverySourceKind_data();
    void convertsEverySourceKind();
    void namesAnUnreadableFileAndConvertsTheRest_data();
    void namesAnUnreadableFileAndConvertsTheRest();
    void anUnknownProfileListsTheKnownOnes();
    void aFolderOfPicturesCountsAsRead();
    void aTaskThatCannotStartIsNamedWithItsReason();
    void aPlayerReceivesItsOutputsThroughTheDeviceTool_data();
    void aPlayerReceivesItsOutputsThroughTheDeviceTool();
    void turnsPhoneClipsUpright();
    void aSheetsTextReachesTheTagsInUtf8_data();
    void aSheetsTextReachesTheTagsInUtf8();
    void joinsTheGivenFilesIntoOne_data();
    void joinsTheGivenFilesIntoOne();
    void leavesNoPreferencesBehind();
    void indexesItsSources();
    void printsItsHelpWithoutADisplay();

private:
    QString m_media;
};

void TestEndToEnd::initTestCase()
{
    m_media = Test::makeFolder();
    Test::ClipRecipe clip;
    clip.seconds = 1.5;
    clip.size = {160, 120};
    Test::makeClip(m_media + "/film.mkv", clip);
    Test::makeClip(m_media + "/clips/one.mkv", clip);
    Test::makeClip(m_media + "/clips/two.avi", clip);
    Test::makeDvdImage(m_media + "/disc.iso", Test::makeDvdFolder(Test::makeFolder() + "/dvd"), "HOLIDAY");
    Test::makeCueOverFlac(m_media + "/cue/album.cue", {1, 2});
    Test::writeFile(m_media + "/broken.mp4", QByteArray(4096, 'x'));
    Test::writeFile(m_media + "/notes.txt", "not a medium");
    Test::makePhoto(m_media + "/photos/one.jpg");
    Test::makePhoto(m_media + "/photos/two.jpg");

    // Stored on its side, red above blue: upright, blue is on the left and red on the right.
    Test::ClipRecipe phone = clip;
    phone.graph = QStringLiteral("color=c=red:s=160x60:r=25[a];color=c=blue:s=160x60:r=25[b];[a][b]vstack");
    phone.rotation = 90;
    Test::makeClip(m_media + "/phone.mp4", phone);
}

// The table names the outputs relative to the output folder, with the length each must have.
void TestEndToEnd::convertsEverySourceKind_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QList<double>>("seconds");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QStringList>("codecs");

    const QStringList h264Aac{"h264", "aac"};
    QTest::newRow("a clip with sound") << QStringList{"film.mkv"} << "mp4" << QStringList{"film.mp4"}
                                       << QList<double>{1.5} << "mp4" << h264Aac;
    QTest::newRow("a folder of clips, all in the output folder")
        << QStringList{"clips"} << "mp4" << QStringList{"one.mp4", "two.mp4"} << QList<double>{1.5, 1.5} << "mp4"
        << h264Aac;
    QTest::newRow("a DVD image, a file a title in a folder of the disc")
        << QStringList{"disc.iso"} << "mp4" << QStringList{"HOLIDAY/Title 1.mp4", "HOLIDAY/Title 2.mp4"}
        << QList<double>{6.0, 3.0} << "mp4" << h264Aac;
    QTest::newRow("a CUE sheet over FLAC, a file a track")
        << QStringList{"cue/album.cue"} << "mp3" << QStringList{"Movement 1.mp3", "Movement 2.mp3"}
        << QList<double>{1.0, 2.0} << "mp3" << QStringList{"mp3"};
}

void TestEndToEnd::convertsEverySourceKind()
{
    QFETCH(QStringList, sources);
    QFETCH(QString, profile);
    QFETCH(QStringList, outputs);
    QFETCH(QList<double>, seconds);
    QFETCH(QString, container);
    QFETCH(QStringList, codecs);

    QStringList paths;
    for (const QString &source : sources)
        paths.append(m_media + u'/' + source);
    const Conversion conversion = convert(paths, profile);
    QVERIFY2(conversion.exitCode == 0, qPrintable(conversion.errors));
    QCOMPARE(conversion.outputs(), outputs);

    // One line a task: its result, its output and its source.
    QCOMPARE(conversion.lines.size(), outputs.size());
    for (const QString &line : conversion.lines) {
        const QStringList fields = line.split(u'\t');
        QCOMPARE(fields.size(), 3);
        QCOMPARE(fields.at(0), "done");
        QVERIFY2(outputs.contains(QDir(conversion.outputFolder).relativeFilePath(fields.at(1))), qPrintable(line));
    }

    for (qsizetype i = 0; i < outputs.size(); ++i) {
        const QString file = conversion.outputFolder + u'/' + outputs.at(i);
        QVERIFY2(formatName(file).split(u',').contains(container), qPrintable(file));
        const Test::MediaFacts facts = Test::mediaFacts(file);
        QCOMPARE(facts.codecs, codecs);
        QVERIFY2(qAbs(facts.seconds - seconds.at(i)) < LengthToleranceSeconds,
                 qPrintable(QStringLiteral("%1 lasts %2 s").arg(file).arg(facts.seconds)));
    }

    // A title shares the disc's file with the other: each is named as the list names it.
    if (sources.first().endsWith(".iso")) {
        QStringList named;
        for (const QString &line : conversion.lines)
            named << line.section(u'\t', 2);
        named.sort();
        QCOMPARE(named, QStringList({"Title 1", "Title 2"}));
    }

    if (profile == "mp3") {
        const QString first = conversion.outputFolder + "/Movement 1.mp3";
        QCOMPARE(formatTag(first, "title"), "Movement 1");
        QCOMPARE(formatTag(first, "album"), "Cue Album");
        QCOMPARE(formatTag(first, "artist"), "Cue Band");
    }
}

void TestEndToEnd::namesAnUnreadableFileAndConvertsTheRest_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("outputs");
    QTest::newRow("among good ones") << QStringList{"film.mkv", "broken.mp4"} << QStringList{"film.mp4"};
    QTest::newRow("alone") << QStringList{"broken.mp4"} << QStringList{};
    QTest::newRow("a path that does not exist") << QStringList{"missing.mkv"} << QStringList{};
    QTest::newRow("a file of a kind the import passes over")
        << QStringList{"film.mkv", "notes.txt"} << QStringList{"film.mp4"};
}

void TestEndToEnd::namesAnUnreadableFileAndConvertsTheRest()
{
    QFETCH(QStringList, sources);
    QFETCH(QStringList, outputs);

    QStringList paths;
    for (const QString &source : sources)
        paths.append(m_media + u'/' + source);
    const Conversion conversion = convert(paths, "mp4");
    QCOMPARE(conversion.exitCode, 1);
    QVERIFY2(conversion.errors.contains(paths.last()), qPrintable(conversion.errors));
    QCOMPARE(conversion.outputs(), outputs);
    for (const QString &output : outputs)
        QVERIFY(conversion.lines.contains(
            QStringLiteral("done\t%1/%2\t%3").arg(conversion.outputFolder, output, m_media + u'/' + sources.first())));
}

void TestEndToEnd::anUnknownProfileListsTheKnownOnes()
{
    const Conversion conversion = convert({m_media + "/film.mkv"}, "nosuchprofile");
    QCOMPARE(conversion.exitCode, 2);
    QVERIFY(conversion.errors.contains("nosuchprofile"));
    for (const char *known : {"mp4", "mp3", "mkv"})
        QVERIFY2(conversion.errors.contains(QLatin1StringView(known)), qPrintable(conversion.errors));
    QVERIFY(!QDir(conversion.outputFolder).exists());
}

// The pictures of a folder make one slide-show task, which stands for the folder although it has no source path.
void TestEndToEnd::aFolderOfPicturesCountsAsRead()
{
    const QString folder = m_media + "/photos";
    const Conversion conversion = convert({folder}, "mp4");
    QVERIFY2(!conversion.errors.contains(folder), qPrintable(conversion.errors));
    QCOMPARE(conversion.lines.size(), 1);
}

// The start check fails inside the start of the session, before any engine runs: the run must still end.
void TestEndToEnd::aTaskThatCannotStartIsNamedWithItsReason()
{
    const QString blocker = Test::writeFile(Test::makeFolder() + "/a file");
    const Conversion conversion = convert({m_media + "/film.mkv"}, "mp4", blocker + "/out");
    QCOMPARE(conversion.exitCode, 1);
    QCOMPARE(conversion.lines.size(), 1);
    QVERIFY2(conversion.lines.first().startsWith("failed\t"), qPrintable(conversion.lines.first()));
    QVERIFY2(conversion.errors.contains("film: the output folder cannot be made"), qPrintable(conversion.errors));
}

void TestEndToEnd::aPlayerReceivesItsOutputsThroughTheDeviceTool_data()
{
    QTest::addColumn<QString>("address"); // "%1" stands for the player's folder
    QTest::addColumn<bool>("mounted");
    QTest::addColumn<bool>("holdsAnEarlierCopy"); // the player holds a film.mp4 and a film.THM already
    QTest::newRow("a player named by its folder") << "psp://%1" << true << false;
    QTest::newRow("a player named by its id in the device settings") << "psp://1A2B" << true << false;
    QTest::newRow("a player that holds a file of the same name") << "psp://%1" << true << true;
    QTest::newRow("a player that is not mounted") << "psp://%1" << false << false;
    QTest::newRow("an id whose player is not mounted") << "psp://1A2B" << false << false;
}

// The output is made in the temporary folder and copied onto the player, which then holds the only copy. A player
// that is not there refuses the task before anything converts, as not connected rather than short of room.
void TestEndToEnd::aPlayerReceivesItsOutputsThroughTheDeviceTool()
{
    QFETCH(QString, address);
    QFETCH(bool, mounted);
    QFETCH(bool, holdsAnEarlierCopy);
    const QString player = Test::makeFolder() + "/PSPSTICK";
    if (mounted)
        QVERIFY(QDir(player).mkpath("PSP"));
    if (holdsAnEarlierCopy) {
        Test::writeFile(player + "/film.mp4", "earlier");
        Test::writeFile(player + "/film.THM", "earlier");
    }
    QSettings(Ox::deviceSettingsFile(), QSettings::IniFormat).setValue("devices/1A2B", player);
    const QString temporary = Test::makeFolder();
    const QByteArray givenTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary));
    const Conversion conversion = [&] {
        const Test::ChildrenSkipLeakCheck copyToolUnderSanitizers;
        return convert({m_media + "/film.mkv"}, "psp", QString(address).replace("%1", player));
    }();
    qputenv("TMPDIR", givenTemporary);

    QCOMPARE(conversion.lines.size(), 1);
    const QStringList fields = conversion.lines.first().split(u'\t');
    QDirIterator madeLocally(temporary, {"film*"}, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY2(!madeLocally.hasNext(), qPrintable(madeLocally.hasNext() ? madeLocally.next() : QString()));
    if (!mounted) {
        QCOMPARE(conversion.exitCode, 1);
        QCOMPARE(fields.at(0), "failed");
        QVERIFY2(conversion.errors.contains("film: the target device is not connected"), qPrintable(conversion.errors));
        QVERIFY(!QFileInfo::exists(player));
        return;
    }
    QVERIFY2(conversion.exitCode == 0, qPrintable(conversion.errors));
    // The player's earlier file keeps its name; the line names the new copy beside it.
    const QString copy = player + (holdsAnEarlierCopy ? "/film (1).mp4" : "/film.mp4");
    if (holdsAnEarlierCopy)
        QCOMPARE(Test::readFile(player + "/film.mp4"), QByteArray("earlier"));
    QCOMPARE(fields.at(0), "done");
    QCOMPARE(fields.at(1), copy);
    QVERIFY2(formatName(copy).split(u',').contains("mp4"), qPrintable(copy));
    const Test::MediaFacts facts = Test::mediaFacts(copy);
    QCOMPARE(facts.streams, QStringList({"video", "audio"}));
    QVERIFY2(qAbs(facts.seconds - 1.5) < LengthToleranceSeconds, qPrintable(QString::number(facts.seconds)));
}

void TestEndToEnd::turnsPhoneClipsUpright()
{
    const Conversion conversion = convert({m_media + "/phone.mp4"}, "mp4");
    QVERIFY2(conversion.exitCode == 0, qPrintable(conversion.errors));
    const QString out = conversion.outputFolder + "/phone.mp4";
    const QColor left = Test::pixelAt(out, 1.0, {60, 30});
    const QColor right = Test::pixelAt(out, 1.0, {100, 30});
    QVERIFY2(looksLike(left, Qt::blue) && looksLike(right, Qt::red), qPrintable(left.name() + " " + right.name()));
}

void TestEndToEnd::aSheetsTextReachesTheTagsInUtf8_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<bool>("marked");
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << false;
    QTest::newRow("ISO-8859-1") << QByteArray("ISO-8859-1") << false;
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("UTF-8") << true;
    QTest::newRow("UTF-16 with a byte-order mark") << QByteArray("UTF-16LE") << true;
}

// Whatever the sheet's encoding, its performer and titles reach FLAC's tags as valid UTF-8 of the same text, the
// sheet's performer as the album's artist as well; each line names its track as the list does.
void TestEndToEnd::aSheetsTextReachesTheTagsInUtf8()
{
    QFETCH(QByteArray, encoding);
    QFETCH(bool, marked);
    const QString sheet = Test::makeCueOverFlac(Test::makeFolder() + "/sheet/album.cue", {1, 1});
    QFile written(sheet);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll())
                             .replace("Cue Band", QStringLiteral("H\u00e9aut"))
                             .replace("Movement", QStringLiteral("\u00c9t\u00e9"));
    written.close();
    QStringEncoder encoder(encoding.constData(),
                           marked ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    QVERIFY(encoder.isValid());
    Test::writeFile(sheet, encoder.encode(text));

    const Conversion conversion = convert({sheet}, "flac");
    QVERIFY2(conversion.exitCode == 0, qPrintable(conversion.errors));
    const QString title = QStringLiteral("\u00c9t\u00e9 1");
    QCOMPARE(conversion.outputs(), QStringList({title + ".flac", QStringLiteral("\u00c9t\u00e9 2.flac")}));
    QVERIFY2(conversion.lines.first().endsWith(u'\t' + title), qPrintable(conversion.lines.first()));

    const QString first = conversion.outputFolder + u'/' + title + ".flac";
    // FLAC's comment for the album's artist is ALBUMARTIST.
    const QList<std::pair<QByteArray, QString>> tags{
        {"artist", QStringLiteral("H\u00e9aut")}, {"albumartist", QStringLiteral("H\u00e9aut")}, {"title", title}};
    for (const auto &[key, value] : tags) {
        const QByteArray bytes = flacComment(first, key);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString read = utf8(bytes);
        QVERIFY2(!utf8.hasError(), bytes.toHex(' ').constData());
        QCOMPARE(read, value);
    }
}

void TestEndToEnd::joinsTheGivenFilesIntoOne_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("joined");

    QTest::newRow("two files of two containers make one output of their summed length")
        << QStringList{"clips/one.mkv", "clips/two.avi"} << 3.0 << true;
    QTest::newRow("one file has nothing to join with and converts alone") << QStringList{"film.mkv"} << 1.5 << false;
}

// Only the joined task converts: the files it copied stay unchecked and give no output of their own.
void TestEndToEnd::joinsTheGivenFilesIntoOne()
{
    QFETCH(QStringList, sources);
    QFETCH(double, seconds);
    QFETCH(bool, joined);

    QStringList paths;
    for (const QString &source : sources)
        paths.append(m_media + u'/' + source);
    const Conversion conversion = convert(paths, "mp4", {}, {"--join"});
    QVERIFY2(conversion.exitCode == 0, qPrintable(conversion.errors));
    QCOMPARE(conversion.errors.contains("cannot be joined"), !joined);
    QCOMPARE(conversion.lines.size(), 1);
    QCOMPARE(conversion.outputs().size(), 1);

    const QString file = conversion.outputFolder + u'/' + conversion.outputs().first();
    const Test::MediaFacts facts = Test::mediaFacts(file);
    QCOMPARE(facts.streams, QStringList({"video", "audio"}));
    QCOMPARE(facts.codecs, QStringList({"h264", "aac"}));
    QVERIFY2(qAbs(facts.seconds - seconds) < LengthToleranceSeconds,
             qPrintable(QStringLiteral("%1 lasts %2 s").arg(file).arg(facts.seconds)));
}

// A run keeps its preferences to itself: the user's stay untouched, and its own go with it.
void TestEndToEnd::leavesNoPreferencesBehind()
{
    const QString userPreferences = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString temporary = QDir::tempPath();
    convert({m_media + "/missing.mkv"}, "mp4");
    for (const QString &folder : {userPreferences, temporary}) {
        QDirIterator files(folder, {"*.ini"}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));
    }
}

// A batch run indexes its sources as the window does: the engine of each later task takes a file's facts from its
// index instead of loading FFmpeg's libraries to probe it.
void TestEndToEnd::indexesItsSources()
{
    const QString film = m_media + "/film.mkv";
    const Conversion conversion = convert({film}, "mp4");
    QCOMPARE(conversion.exitCode, 0);
    QVERIFY(Media::SourceIndex::readProbed(Ox::indexPath(), film));
}

// A terminal without a display still shows how to call the program.
void TestEndToEnd::printsItsHelpWithoutADisplay()
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/oxmconvert"), {QStringLiteral("--help")});
    QVERIFY(program.waitForFinished(RunTimeoutMs));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString help = QString::fromLocal8Bit(program.readAllStandardOutput());
    QVERIFY2(help.contains(QStringLiteral("--run")) && help.contains(QStringLiteral("--profile")), qPrintable(help));
}

OXM_TEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
