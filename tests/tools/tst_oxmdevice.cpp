/*
 * Starts the oxmdevice program as a child process and judges it by its exit code, its standard
 * error and the files that appear in a folder acting as the player. initTestCase runs first and
 * makes the player, the sources and an ini file that maps a device id to the player; the data
 * functions and tests after it build on these paths. The rows share one player folder, so their
 * files differ in name, while the test of overwriting makes a player of its own.
 */
#include "support/sandbox.h"
#include "support/toolrun.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>

namespace {

QString oxmdevice()
{
    return QCoreApplication::applicationDirPath() + "/oxmdevice";
}

// Reads a number written as key="digits": with the key totalBytes, totalBytes="4096" gives 4096.
// Without such a pair the result is -1, which cannot equal a real size.
qint64 answered(const QByteArray &errors, const char *key)
{
    const auto match = QRegularExpression(QStringLiteral("%1=\"(\\d+)\"").arg(key)).match(QString::fromUtf8(errors));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

QStringList filesIn(const QString &folder)
{
    // Hidden files are listed too, so that a leftover with a leading dot would show up in a
    // comparison.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestOxmDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersTheSpaceOfAPlayer_data();
    void answersTheSpaceOfAPlayer();
    void importsWithoutOverwriting();
    void importsWhereThePlayerKeepsFiles_data();
    void importsWhereThePlayerKeepsFiles();
    void failsClearly_data();
    void failsClearly();

private:
    QString m_player;
    QString m_settings;
    QString m_sources;
};

void TestOxmDevice::initTestCase()
{
    m_player = Test::makeFolder();
    m_sources = Test::makeFolder();
    m_settings = Test::makeFolder() + "/devicesurport.ini";
    // The settings object writes the ini file at the latest when it is destroyed at the end of
    // this function, before the first test hands the file to the program.
    QSettings settings(m_settings, QSettings::IniFormat);
    settings.setValue("devices/1A2B", m_player);
}

void TestOxmDevice::answersTheSpaceOfAPlayer_data()
{
    QTest::addColumn<QString>("address");
    // Both rows lead to the same folder, once by its path in the address and once by the id looked
    // up in the ini file.
    QTest::newRow("mounted folder") << "ipod://" + m_player;
    QTest::newRow("device id") << "iphone://1A2B";
}

void TestOxmDevice::answersTheSpaceOfAPlayer()
{
    QFETCH(QString, address);
    const Test::ToolRun run = Test::runProgram(oxmdevice(), {"-getspace", "-dev", address, "-inifile", m_settings});
    QCOMPARE(run.exitCode, 0);
    const QStorageInfo storage(m_player);
    QCOMPARE(answered(run.errors, "totalBytes"), storage.bytesTotal());
    // Other processes may use the disk between the program's reading and this one, so free space
    // may differ by less than 64 MiB, while the total must match exactly.
    QVERIFY(qAbs(answered(run.errors, "freeBytes") - storage.bytesFree()) < 64 * 1024 * 1024);
}

void TestOxmDevice::importsWithoutOverwriting()
{
    const QString player = Test::makeFolder();
    Test::writeFile(player + "/clip.mp4", "kept");
    // 3145733 bytes, an odd number: a copy made in blocks of an even size has to end with a
    // partial block.
    const QString clip = Test::writeFile(m_sources + "/clip.mp4", QByteArray(3 * 1024 * 1024 + 5, 'v'));
    Test::writeFile(m_sources + "/clip.thm", "thumbnail");
    const QString song = Test::writeFile(m_sources + "/sóng.mp3", "song");
    // Its name read as a pattern would match clip.thm, which is not its thumbnail.
    const QString bracketed = Test::writeFile(m_sources + "/cl[i]p.mp4", "bracketed");
    const QString cover = Test::writeFile(m_sources + "/cover.bmp", "cover");

    // The cover list has three entries for the three sources.
    const Test::ToolRun run =
        Test::runProgram(oxmdevice(), {"-importfiles", "-devinfo", "ipod://" + player, "-src", clip, song, bracketed,
                                       "-cover", cover, "@N/A", "@N/A", "-dest", "", "-port", "80"});
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    // Names sort by character code: '[' comes before 'i', and a blank before '.'. Three copies and
    // one thumbnail join the old clip.mp4; the thumbnail takes the number of its clip, and
    // cover.bmp does not appear.
    QCOMPARE(filesIn(player), (QStringList{"cl[i]p.mp4", "clip (1).THM", "clip (1).mp4", "clip.mp4", "sóng.mp3"}));
    QCOMPARE(Test::readFile(player + "/clip.mp4"), "kept");
    QCOMPARE(Test::readFile(player + "/clip (1).mp4"), Test::readFile(clip));
    QCOMPARE(Test::readFile(player + "/clip (1).THM"), "thumbnail");
    QCOMPARE(Test::readFile(cover), "cover");
    QVERIFY(QFileInfo::exists(clip)); // the caller deletes the sources
}

void TestOxmDevice::importsWhereThePlayerKeepsFiles_data()
{
    QTest::addColumn<QStringList>("target"); // the address and its destination options
    QTest::addColumn<QString>("folder");
    // The program inherits the sandbox's HOME and settings folders, so its music folder is the one
    // computed here.
    const QString library = QStandardPaths::writableLocation(QStandardPaths::MusicLocation) + "/Library";
    QTest::newRow("psp sound in its Music folder")
        << QStringList{"psp://" + m_player, "-dest", "Music"} << m_player + "/Music";
    QTest::newRow("psp video at the top") << QStringList{"psp://1A2B"} << m_player;
    QTest::newRow("hash service is no folder")
        << QStringList{"ipad://1A2B", "-dest", "http://host/x", "-port", "80"} << m_player;
    QTest::newRow("media library") << QStringList{"itunes://", "-toitunes", "1"} << library;
}

void TestOxmDevice::importsWhereThePlayerKeepsFiles()
{
    QFETCH(QStringList, target);
    QFETCH(QString, folder);
    // The row's name becomes the file's name, so the two rows that expect their file at the top of
    // the player cannot meet each other's copy.
    const QString source = Test::writeFile(m_sources + "/" + QTest::currentDataTag() + ".m4a", "sound");
    const QString address = target.takeFirst();
    // takeFirst has left just the options in target. They follow the source, so that an option
    // such as -dest stands behind the source list.
    const Test::ToolRun run = Test::runProgram(
        oxmdevice(),
        QStringList{"-inifile", m_settings, "-importfiles", "-devinfo", address, "-src", source} << target);
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QCOMPARE(Test::readFile(folder + "/" + QFileInfo(source).fileName()), "sound");
}

void TestOxmDevice::failsClearly_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString source = Test::writeFile(m_sources + "/one.mp4", "one");
    QTest::newRow("id without a folder") << QStringList{"-getspace", "-dev", "ipod://1FFF", "-inifile", m_settings}
                                         << "No folder is set for the device 1FFF";
    QTest::newRow("id without settings") << QStringList{"-getspace", "-dev", "ipod://1A2B", "-inifile", "/nowhere.ini"}
                                         << "No folder is set";
    QTest::newRow("player not mounted") << QStringList{"-getspace", "-dev", "psp:///nowhere"} << "not mounted";
    QTest::newRow("no device address") << QStringList{"-getspace", "-dev", m_player} << "no device address";
    QTest::newRow("nothing asked") << QStringList{"-dev", "ipod://" + m_player} << "-getspace or -importfiles";
    // -cover directly after -src leaves no file between them.
    QTest::newRow("empty source list") << QStringList{"-importfiles", "-devinfo", "ipod://" + m_player, "-src",
                                                      "-cover"}
                                       << "No files";
    // The second source exists, so the failure must come from the first.
    QTest::newRow("a missing source") << QStringList{"-importfiles", "-devinfo",     "ipod://" + m_player,
                                                     "-src",         "/nowhere.mp4", source}
                                      << "/nowhere.mp4 is no file";
    QTest::newRow("subfolder out of the player")
        << QStringList{"-importfiles", "-devinfo", "psp://" + m_player, "-src", source, "-dest", ".."}
        << "no folder name";
}

void TestOxmDevice::failsClearly()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Test::ToolRun run = Test::runProgram(oxmdevice(), arguments);
    // A positive code is the program's own refusal; a crash or a timeout gives -1 and fails here.
    QVERIFY(run.exitCode > 0);
    QVERIFY2(run.errors.contains(message.toUtf8()), run.errors.constData());
    QVERIFY(!run.errors.contains("freeBytes"));
    // A refused import must leave no partial file in the player, hidden ones included.
    QVERIFY(!QDir(m_player).entryList({"*.part"}, QDir::Files | QDir::Hidden).size());
}

OXM_TEST_MAIN(TestOxmDevice)

#include "tst_oxmdevice.moc"
