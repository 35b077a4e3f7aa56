/*
 * Feeds plain strings and bytes through the steps around a volume scan: building the tool's
 * argument list, cutting raw output into lines, parsing one progress line and picking the newest
 * progress of a batch. No process is started. The line splitter can hand out empty entries, for
 * instance when a read ends in a newline, so the batch test expects empty lines to be dropped
 * without a log entry. A LogPoints counter tells silent drops from reported ones.
 */
#include "../items/logpoints.h"
#include "handler/normalizescan.h"
#include "support/sandbox.h"

#include <QObject>

using namespace NormalizeScan;

class TestNormalizeScan : public QObject
{
    Q_OBJECT

private slots:
    void buildsArguments_data();
    void buildsArguments();
    void parsesProgress_data();
    void parsesProgress();
    void showsTheNewestGoodLine_data();
    void showsTheNewestGoodLine();
    void splitsLines_data();
    void splitsLines();
};

void TestNormalizeScan::buildsArguments_data()
{
    QTest::addColumn<QStringList>("dvdInputParams");
    QTest::addColumn<qint64>("startMs");
    QTest::addColumn<QStringList>("expected");

    const QStringList tail = {"-ifo", "/media/disc/VIDEO_TS/VTS_01_0.IFO"};
    // The input order is audio_track, volume, dolby, detect_24hz; the expected order is the
    // table's, followed by -ss and the tail.
    QTest::newRow("table order whatever the input order")
        << QStringList{"-audio_track", "2", "-volume", "3", "-dolby", "1", "-detect_24hz", "1"} << 0LL
        << QStringList{"-volume", "3", "-detect_24hz", "1", "-dolby", "1", "-audio_track", "2", "-ss", "0"} + tail;
    // The -1 after -subtitle begins with a dash yet is taken as its value. -Volume does not match
    // because case counts, and its 9 goes with it.
    QTest::newRow("options outside the table and other cases are left out")
        << QStringList{"-Volume", "9", "-title", "1", "-angle", "2", "-subtitle", "-1"} << 500LL
        << QStringList{"-angle", "2", "-subtitle", "-1", "-ss", "0.5"} + tail;
    QTest::newRow("no options") << QStringList{} << 0LL << QStringList{"-ss", "0"} + tail;
    QTest::newRow("the first of a repeated option")
        << QStringList{"-volume", "2", "-volume", "5"} << 0LL << QStringList{"-volume", "2", "-ss", "0"} + tail;
    QTest::newRow("a name without a value at the end")
        << QStringList{"-dolby"} << 0LL << QStringList{"-ss", "0"} + tail;
    // 3723456 ms are 3723.456 s, which six significant digits round to 3723.46.
    QTest::newRow("a long start keeps six digits")
        << QStringList{} << 3'723'456LL << QStringList{"-ss", "3723.46"} + tail;
    // 1234567 s need seven digits before the point, so the six-digit form switches to an exponent.
    QTest::newRow("a start past a million seconds")
        << QStringList{} << 1'234'567'000LL << QStringList{"-ss", "1.23457e+06"} + tail;
}

void TestNormalizeScan::buildsArguments()
{
    QFETCH(QStringList, dvdInputParams);
    QFETCH(qint64, startMs);
    QFETCH(QStringList, expected);
    QCOMPARE(arguments(dvdInputParams, startMs, "/media/disc/VIDEO_TS/VTS_01_0.IFO"), expected);
}

void TestNormalizeScan::parsesProgress_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("values");

    // Cut at single blanks, the values are tokens 1, 3, 5 and 7, counted from 0; token 0 is the
    // prefix.
    QTest::newRow("eight tokens") << "current_time: 00:01:05 f 1625 v 2.35 l 1.80" << true
                                  << QStringList{"00:01:05", "1625", "2.35", "1.80"};
    QTest::newRow("other words are not examined")
        << "current_time: 1 x 2 y 3 z 4" << true << QStringList{"1", "2", "3", "4"};
    QTest::newRow("two blanks give nine tokens")
        << "current_time: 00:01:05  f 1625 v 2.35 l 1.80" << false << QStringList{};
    QTest::newRow("a value short") << "current_time: 00:01:05 f 1625 v 2.35 l" << false << QStringList{};
    // This line has eight tokens too, so the right count alone must not make it valid.
    QTest::newRow("no prefix") << "00:01:05 f 1625 v 2.35 l 1.80 x" << false << QStringList{};
    QTest::newRow("prefix in another case") << "Current_time: 00:01:05 f 1625 v 2.35 l 1.80" << false << QStringList{};
    QTest::newRow("empty") << "" << false << QStringList{};
}

void TestNormalizeScan::parsesProgress()
{
    QFETCH(QString, line);
    QFETCH(bool, valid);
    QFETCH(QStringList, values);

    const std::optional<Progress> progress = parseProgress(line);
    QCOMPARE(progress.has_value(), valid);
    // Invalid rows hold no progress to dereference. The extra parentheses keep the commas inside
    // the braces from splitting the macro's arguments.
    if (progress)
        QCOMPARE((QStringList{progress->time, progress->frame, progress->volume, progress->volumeLess}), values);
}

// The lines of one tick, oldest first.
void TestNormalizeScan::showsTheNewestGoodLine_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("shownFrame");
    QTest::addColumn<int>("logged");

    const QString first = "current_time: 00:00:01 f 25 v 2.00 l 1.00";
    const QString second = "current_time: 00:00:02 f 50 v 2.10 l 1.10";
    const QString malformed = "current_time: 00:00:03  f 75 v 2.20 l 1.20";
    QTest::newRow("of two good lines the newer") << QStringList{first, second} << "50" << 0;
    // The search goes from the newest line back: the malformed one fails and is logged, then the
    // line with frame 25 is taken.
    QTest::newRow("a newer malformed line is logged, an older good one shown")
        << QStringList{first, malformed} << "25" << 1;
    QTest::newRow("a malformed line older than a good one is never parsed")
        << QStringList{malformed, second} << "50" << 0;
    QTest::newRow("other lines and empty ones are dropped silently")
        << QStringList{first, "reading title 1", ""} << "25" << 0;
    QTest::newRow("nothing to show") << QStringList{"reading title 1", malformed} << "" << 1;
    QTest::newRow("no lines") << QStringList{} << "" << 0;
}

void TestNormalizeScan::showsTheNewestGoodLine()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, shownFrame);
    QFETCH(int, logged);

    const LogPoints points(QStringLiteral("normalizescan.cpp"));
    const std::optional<Progress> shown = takeNewestProgress(lines);
    QCOMPARE(shown ? shown->frame : QString(), shownFrame);
    // The call empties the list it is given, so no line is offered again on the next tick. QFETCH
    // made a local copy, so the table's row stays whole.
    QVERIFY(lines.isEmpty());
    QCOMPARE(points.count(), logged);
}

void TestNormalizeScan::splitsLines_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("partial");

    QTest::newRow("whole lines") << QList<QByteArray>{"a\nb\n"} << QStringList{"a", "b", ""} << "";
    QTest::newRow("a line across reads") << QList<QByteArray>{"current_ti", "me: 1\nnext"}
                                         << QStringList{"current_time: 1"} << "next";
    // The waiting abc is closed as a line of its own, and the empty text before the newline still
    // yields an entry after it.
    QTest::newRow("a read that begins with a newline")
        << QList<QByteArray>{"abc", "\ndef\n"} << QStringList{"abc", "", "def", ""} << "";
    QTest::newRow("a read without a newline keeps growing the tail")
        << QList<QByteArray>{"ab", "cd", "ef"} << QStringList{} << "abcdef";
    QTest::newRow("an empty read changes nothing") << QList<QByteArray>{"ab", ""} << QStringList{} << "ab";
    // The NUL is joined on separately because a plain literal would be read only up to it. The
    // text behind it is dropped, yet bad counts as finished: it comes out as a line, not as the
    // tail.
    QTest::newRow("text after a NUL is dropped")
        << QList<QByteArray>{QByteArray("ok\nbad", 6) + QByteArray(1, '\0') + "junk\n"} << QStringList{"ok", "bad"}
        << "";
    QTest::newRow("decoded as UTF-8") << QList<QByteArray>{"caf\xc3\xa9\n"} << QStringList{"café", ""} << "";
}

void TestNormalizeScan::splitsLines()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QStringList, lines);
    QFETCH(QString, partial);

    // One splitter serves the whole row, since the unfinished tail must survive from one feed to
    // the next: current_ti waits for me: 1.
    LineSplitter splitter;
    QStringList got;
    for (const QByteArray &read : reads)
        got += splitter.feed(read);
    QCOMPARE(got, lines);
    QCOMPARE(splitter.partialLine(), partial);
}

OXM_TEST_MAIN(TestNormalizeScan)
#include "tst_normalizescan.moc"
