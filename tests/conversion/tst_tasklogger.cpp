/*
 * Feeds TaskLogger raw bytes the way a running engine delivers them, in chunks cut at arbitrary
 * places, and compares the HTML lines it keeps. A chunk passes through processStderrTpLog(), which
 * joins, splits, trims, filters and escapes; kept lines appear in log() and are announced by
 * logTextReady. The limit of a run spans several calls, so the order of appending, feeding and
 * clearing matters in those tests. The elapsed time text is also checked on its own, without a
 * logger.
 */
#include "conversion/tasklogger.h"

#include "support/sandbox.h"

#include <QSignalSpy>

using Chunks = QList<QByteArray>;

class TestTaskLogger : public QObject
{
    Q_OBJECT

private slots:
    void digestsEngineOutput_data();
    void digestsEngineOutput();
    void keepsFiftyLinesPerRun();
    void clearForgetsTheUnfinishedLine();
    void elapsedTime_data();
    void elapsedTime();
};

void TestTaskLogger::digestsEngineOutput_data()
{
    QTest::addColumn<Chunks>("chunks");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("a line in two chunks, the first of the run")
        << Chunks{"Duration: 00:0", "0:05.00\n"} << QStringList{"Duration: 00:00:05.00<br>\n"};
    // Progress lines end in a bare carriage return, so waiting for a newline would hold them all
    // back.
    QTest::newRow("a progress line ended by a carriage return")
        << Chunks{"frame=1 fps=0\r", "frame=2 fps=0\r"} << QStringList{"frame=1 fps=0<br>\n", "frame=2 fps=0<br>\n"};
    QTest::newRow("line ends of every kind")
        << Chunks{"a\r\nb\rc\nd\n"} << QStringList{"a<br>\n", "b<br>\n", "c<br>\n", "d<br>\n"};
    // The second "same" goes because it equals the line before it, yet a repeated heading stays.
    QTest::newRow("repeats dropped, headings kept")
        << Chunks{"same\nsame\nInput #0, wav\nInput #0, wav\n"}
        << QStringList{"same<br>\n", "<b>Input #0, wav</b><br>\n", "<b>Input #0, wav</b><br>\n"};
    QTest::newRow("every heading") << Chunks{"Output #0, mp4:\nStream mapping:\n"}
                                   << QStringList{"<b>Output #0, mp4:</b><br>\n", "<b>Stream mapping:</b><br>\n"};
    // The unwanted words count only at the start of a line, so "Please Press q" survives.
    QTest::newRow("chatter left out, the same words further on kept")
        << Chunks{"Press [q] to stop\ncopyFile:from a\nremove Library: x\nPlease Press q\n"}
        << QStringList{"Please Press q<br>\n"};
    QTest::newRow("blanks trimmed before the prefixes")
        << Chunks{"   \n\t Press q\n  Input #1  \n"} << QStringList{"<b>Input #1</b><br>\n"};
    // Escaping comes before the logger's own bold tags are added; the other way round, those tags
    // would be escaped too.
    QTest::newRow("markup in the engine's words")
        << Chunks{"<b>a & b</b>\nInput <i>\n"}
        << QStringList{"&lt;b&gt;a &amp; b&lt;/b&gt;<br>\n", "<b>Input &lt;i&gt;</b><br>\n"};
    // The bytes c3 and a9 form one UTF-8 character, so decoding each chunk by itself would spoil
    // it.
    QTest::newRow("a character split between chunks")
        << Chunks{QByteArray("caf\xc3"), QByteArray("\xa9.mp3\n")} << QStringList{QString::fromUtf8("café.mp3<br>\n")};
    // The explicit length of 15 keeps the bytes behind the zero, where a plain literal would end.
    QTest::newRow("nothing after a zero byte, the line still ended")
        << Chunks{QByteArray("kept\nrest\0lost\n", 15), "next\n"}
        << QStringList{"kept<br>\n", "rest<br>\n", "next<br>\n"};
    QTest::newRow("an unfinished last line waits") << Chunks{"done\nhalf"} << QStringList{"done<br>\n"};
}

void TestTaskLogger::digestsEngineOutput()
{
    QFETCH(Chunks, chunks);
    QFETCH(QStringList, lines);

    TaskLogger logger;
    QSignalSpy ready(&logger, &TaskLogger::logTextReady);
    for (const QByteArray &chunk : chunks)
        logger.processStderrTpLog(chunk);
    QCOMPARE(logger.log(), lines);
    // One signal for each kept line; dropped and unfinished lines send none.
    QCOMPARE(ready.count(), lines.size());
}

void TestTaskLogger::keepsFiftyLinesPerRun()
{
    TaskLogger logger;
    logger.appendLog(QStringLiteral("<b>\"enc\" -i in.mp4</b><br>"));
    QByteArray output;
    for (int line = 1; line <= 60; ++line)
        output += "line " + QByteArray::number(line) + '\n';
    logger.processStderrTpLog(output);
    // The run is already full, so even a heading is refused.
    logger.processStderrTpLog("Input #0, late heading\n");

    QStringList log = logger.log();
    QCOMPARE(log.size(), TaskLogger::LineLimit);
    // One command line plus 49 engine lines make 50.
    QCOMPARE(log.last(), "line 49<br>\n"); // the command line counts

    // What the task appends itself goes beyond the limit.
    QSignalSpy ready(&logger, &TaskLogger::logTextReady);
    logger.appendTimeElapsed(1500);
    logger.appendLog(QStringLiteral("<tag>"));
    log = logger.log();
    QCOMPARE(log.size(), TaskLogger::LineLimit + 2);
    // Text given to appendLog() is stored as it stands, so "<tag>" isn't escaped.
    QCOMPARE(log.mid(TaskLogger::LineLimit),
             (QStringList{"<br><b>Conversion finished, total time elapsed: 00:00:01.500</b><br>\n", "<tag>"}));
    QCOMPARE(ready.count(), 2);

    // The next run has its own fifty.
    logger.clear();
    QVERIFY(logger.log().isEmpty());
    logger.processStderrTpLog("line 1\n");
    QCOMPARE(logger.log(), QStringList{"line 1<br>\n"});
}

// Without the reset, the old fragment would be glued to the front of "middle of a line".
void TestTaskLogger::clearForgetsTheUnfinishedLine()
{
    TaskLogger logger;
    logger.processStderrTpLog("first\nfragment of the last run");
    logger.clear();
    logger.processStderrTpLog(" middle of a line\nnext\n");
    QCOMPARE(logger.log(), (QStringList{"middle of a line<br>\n", "next<br>\n"}));
}

// The part after the point is a plain count of milliseconds, so ".4" means 4 ms, not 400. Hours
// don't wrap into days: 90,061,001 ms is 25 h, 1 min, 1 s and 1 ms.
void TestTaskLogger::elapsedTime_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");

    QTest::newRow("milliseconds without leading zeros") << 3'723'004LL << "01:02:03.4";
    QTest::newRow("three digits") << 500LL << "00:00:00.500";
    QTest::newRow("nothing") << 0LL << "00:00:00.0";
    QTest::newRow("a day and more") << 90'061'001LL << "25:01:01.1";
    QTest::newRow("hours of three digits") << 360'000'000LL << "100:00:00.0";
}

void TestTaskLogger::elapsedTime()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(Oxm::elapsedTimeText(ms), text);
}

OXM_TEST_MAIN(TestTaskLogger)
#include "tst_tasklogger.moc"
