/*
 * Checks the log writer on real files: how records and log points are laid out, how long records
 * are cut, when a full file becomes the older copy, which files are left alone, and how threads
 * share the log. The tests write through OXM_LOG_POINT or WriteLog and read the files back; the
 * rule for the file names is tested on plain strings. The two log paths are shared by the tests,
 * so init removes both files before each one, and the expected line counts depend on that empty
 * start.
 */
#include "logpoints.h"

#include "support/sandbox.h"

#include <QRegularExpression>

#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString firstFile()
{
    return LogPoints::firstFile();
}

QString secondFile()
{
    return Oxm::secondLogFile(firstFile());
}

// Removing a missing file just fails, which is fine here. A link is removed itself, not its
// target. Folders stay, so a test that puts one at a log's name has to take it away itself.
void removeLogs()
{
    QFile::remove(firstFile());
    QFile::remove(secondFile());
}

QStringList linesOf(const QString &path)
{
    QString text = QString::fromLocal8Bit(Test::readFile(path));
    // Just one line end is dropped, so an empty last record still counts: "a\n\n" gives "a" and
    // "".
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// "tst_writelog.cpp(42) : 2024/05/01 10:20:30 00000000", answering the line.
int headerLine(const QString &record)
{
    // The anchors make the whole line match, so a header with another record's text run into it is
    // refused and answered with -1.
    static const QRegularExpression header(
        QStringLiteral("^tst_writelog\\.cpp\\((\\d+)\\) : \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d 00000000$"));
    const QRegularExpressionMatch match = header.match(record);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class TestWriteLog : public QObject
{
    Q_OBJECT

private slots:
    void init() { removeLogs(); }

    void logPointNamesItsSourceAndLine();
    void recordsAreFormattedAndCut();
    void logFilesFollowTheExecutable_data();
    void logFilesFollowTheExecutable();
    void fullFileBecomesTheOlderCopy();
    void writesOnlyToItsOwnPlainFile();
    void threadsKeepLogPointsWhole();
};

void TestWriteLog::logPointNamesItsSourceAndLine()
{
    // Both log points must stay directly below this line: the first is expected at line, the
    // second at line + 1.
    const int line = __LINE__ + 1;
    OXM_LOG_POINT();
    OXM_LOG_POINT("Cover missing: 100%s");

    const QStringList lines = linesOf(firstFile());
    // Each log point writes a header and a message line. Without an argument the message line is
    // there but empty.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(headerLine(lines[0]), line);
    QCOMPARE(lines[1], QString());
    QCOMPARE(headerLine(lines[2]), line + 1);
    QCOMPARE(lines[3], "Cover missing: 100%s"); // a message is no format

    // The temporary folder is shared: the log is for this user's eyes only.
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(firstFile()).constData(), &status), 0);
    // The mask drops the file type bits that st_mode also holds.
    QCOMPARE(status.st_mode & 0777, 0600u);
}

void TestWriteLog::recordsAreFormattedAndCut()
{
    QCOMPARE(WriteLog("%s(%d) %08x", "a.cpp", 7, 0), 1);
    const QByteArray name(2000, 'n');
    WriteLog("%s", name.constData());
    WriteLog("");
    WriteLog(QString::fromUtf8("Größe %s"), "Ä");

    const QStringList lines = linesOf(firstFile());
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], "a.cpp(7) 00000000");
    // The cut takes the 2000 characters down to 1023 but keeps the line end, otherwise the empty
    // record after it would not be a line of its own.
    QCOMPARE(lines[1], QString(1023, u'n'));
    QCOMPARE(lines[2], QString());
    QCOMPARE(lines[3], QString::fromUtf8("Größe Ä"));
}

void TestWriteLog::logFilesFollowTheExecutable_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("first");
    QTest::newRow("installed program") << "/usr/bin/oxmconvert"
                                       << "/tmp/oxmconvert.1.log";
    QTest::newRow("name with dots") << "/opt/a.b/conv.bin"
                                    << "/tmp/conv.bin.1.log";
    QTest::newRow("no folder") << "oxmconvert" << QString();
    QTest::newRow("only the root folder") << "/oxmconvert" << QString();
    QTest::newRow("a folder") << "/usr/bin/" << QString();
    QTest::newRow("nothing") << QString() << QString();
}

void TestWriteLog::logFilesFollowTheExecutable()
{
    QFETCH(QString, executable);
    QFETCH(QString, first);
    const std::optional<QString> file = Oxm::firstLogFile(executable, "/tmp");
    // No value is compared as an empty string, so the rows with an empty second column expect no
    // log file at all.
    QCOMPARE(file.value_or(QString()), first);
    if (file)
        QCOMPARE(Oxm::secondLogFile(*file), first.replace(".1.log", ".2.log"));
}

void TestWriteLog::fullFileBecomesTheOlderCopy()
{
    Test::writeFile(secondFile(), "records of an earlier run\n");
    // Room for 10 bytes: "short\n" takes 6 and leaves the file 4 below the limit, then
    // "crossing\n" takes 9 and passes it by 5. The crossing record is written first and moves
    // along with the file.
    const QByteArray earlier(Oxm::LogFileLimit - 10, 'e');
    Test::writeFile(firstFile(), earlier);

    WriteLog("short");
    QCOMPARE(QFileInfo(firstFile()).size(), Oxm::LogFileLimit - 4);
    WriteLog("crossing");
    QVERIFY(!QFileInfo::exists(firstFile()));
    QCOMPARE(Test::readFile(secondFile()), earlier + "short\ncrossing\n");

    WriteLog("next");
    QCOMPARE(Test::readFile(firstFile()), "next\n");
    QCOMPARE(Test::readFile(secondFile()), earlier + "short\ncrossing\n");

    // When the older copy cannot be replaced the first file keeps growing and every record tries again.
    QVERIFY(QFile::remove(secondFile()));
    // A file cannot be renamed over a folder, so the move fails until the folder is gone.
    QVERIFY(QDir().mkdir(secondFile()));
    // The ten digits fill the file exactly to the limit, so "kept" already asks for a move.
    Test::writeFile(firstFile(), earlier + "0123456789");
    WriteLog("kept");
    QCOMPARE(Test::readFile(firstFile()), earlier + "0123456789kept\n");
    QVERIFY(QDir().rmdir(secondFile()));
    WriteLog("moved");
    QVERIFY(!QFileInfo::exists(firstFile()));
    QVERIFY(Test::readFile(secondFile()).endsWith("kept\nmoved\n"));
}

void TestWriteLog::writesOnlyToItsOwnPlainFile()
{
    // A link planted at the log's name is neither followed nor replaced.
    const QString victim = Test::writeFile(QDir::homePath() + "/victim.txt", "precious");
    QVERIFY(QFile::link(victim, firstFile()));
    OXM_LOG_POINT();
    QCOMPARE(Test::readFile(victim), "precious");
    QCOMPARE(QFileInfo(firstFile()).symLinkTarget(), victim);
    QVERIFY(QFile::remove(firstFile()));

    // A pipe without a reader would block the writer for ever.
    QCOMPARE(::mkfifo(QFile::encodeName(firstFile()).constData(), 0600), 0);
    // Getting past this call is the check; there is nothing to compare.
    OXM_LOG_POINT();
    QVERIFY(QFile::remove(firstFile()));

    if (::geteuid() != 0)
        QSKIP("Only the superuser can give a file to another user");
    const QString foreign = Test::writeFile(firstFile(), "someone else's\n");
    // File permissions do not stop the superuser, so unchanged content shows that the writer
    // itself turned the file down.
    QCOMPARE(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    OXM_LOG_POINT();
    QCOMPARE(Test::readFile(foreign), "someone else's\n");
}

void TestWriteLog::threadsKeepLogPointsWhole()
{
    constexpr int threadCount = 6;
    constexpr int pointsPerThread = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([t] {
            const QByteArray message = "thread " + QByteArray::number(t);
            for (int i = 0; i < pointsPerThread; ++i)
                OXM_LOG_POINT(message.constData());
        });
    }
    for (std::thread &thread : threads)
        thread.join();

    // The files were moved many times; what is left runs on from the older copy into the first file.
    const QStringList lines = linesOf(secondFile()) + linesOf(firstFile());
    // Keeps the loop below from passing on next to nothing; the threads write 6 * 150 * 2 = 1800
    // lines in all.
    QVERIFY(lines.size() > 100);
    static const QRegularExpression message(QStringLiteral("^thread [0-5]$"));
    // A move may fall between a header and its message, so the files may start with a message.
    const qsizetype start = headerLine(lines[0]) > 0 ? 0 : 1;
    // Walks in pairs of header and message. Two threads mixing their lines would put a header
    // where a message belongs. A single line left at the end is not looked at.
    for (qsizetype i = start; i + 1 < lines.size(); i += 2) {
        QVERIFY2(headerLine(lines[i]) > 0, qPrintable(lines[i]));
        QVERIFY2(message.match(lines[i + 1]).hasMatch(), qPrintable(lines[i + 1]));
    }
}

OXM_TEST_MAIN(TestWriteLog)
#include "tst_writelog.moc"
