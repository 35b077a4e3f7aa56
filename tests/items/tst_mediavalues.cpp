/*
 * Checks how OxmConvertTaskUtils turns text into media values and back: clock times, frame rates,
 * aspects, picture sizes and the size a picture is shown at. Qt Test runs a check once for each
 * row of the table filled by the slot with the _data suffix. The tables for rates, aspects and
 * sizes also hold the number of log points expected from mediavalues.cpp, which tells a zero given
 * silently from a zero that is logged.
 */
#include "items/oxmconverttaskutils.h"

#include "logpoints.h"

#include "support/sandbox.h"

#include <cmath>
#include <limits>

using Utils = OxmConvertTaskUtils;

namespace {

// Typed as qint64 so that sums such as Hour + 3'500 match the qint64 columns; Qt Test stops when a
// value's type differs from its column's.
constexpr qint64 Hour = 3'600'000;
constexpr qint64 Minute = 60'000;

void addReaderColumns()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("logPoints");
}

// Fetches the columns that addReaderColumns sets up. A failed check returns from this helper only,
// so a caller should have nothing after the call that relies on it.
void compareReader(double (*reader)(const QString &))
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(int, logPoints);
    const LogPoints points("mediavalues.cpp");
    const double read = reader(text);
    // The tolerance lets 30000/1001, which is 29.97002997..., match the 29.97003 in its row. A NaN
    // fails here too, since comparing it with < gives false.
    QVERIFY2(std::abs(read - value) < 1e-4, qPrintable(QString::number(read)));
    QCOMPARE(points.count(), logPoints);
}

} // namespace

class TestMediaValues : public QObject
{
    Q_OBJECT

private slots:
    void clockText_data();
    void clockText();
    void readsClockText_data();
    void readsClockText();
    void clockTextReadsBack();
    void frameRates_data();
    void frameRates();
    void aspects_data();
    void aspects();
    void sizes_data();
    void sizes();
    void displaySizes_data();
    void displaySizes();
};

void TestMediaValues::clockText_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("shortForm");
    QTest::addColumn<QString>("longForm");
    QTest::newRow("nothing") << 0LL << "00:00:00"
                             << "00:00:00.000";
    QTest::newRow("every field") << Hour + 2 * Minute + 3'004 << "01:02:03"
                                 << "01:02:03.004";
    QTest::newRow("more than a day") << 25 * Hour << "25:00:00"
                                     << "25:00:00.000";
    QTest::newRow("hundred hours") << 100 * Hour << "100:00:00"
                                   << "100:00:00.000";
    // Each field carries its own sign: -1,500 ms splits into -1 s and -500 ms, as division that
    // truncates towards zero gives.
    QTest::newRow("negative seconds") << -1'500LL << "00:00:-1"
                                      << "00:00:-1.-500";
    QTest::newRow("negative minute") << -61'000LL << "00:-1:-1"
                                     << "00:-1:-1.000";
    // The sign takes one of the three places, so -5 is padded to -05 and not to -005. The short
    // form loses it altogether.
    QTest::newRow("sign inside the width") << -5LL << "00:00:00"
                                           << "00:00:00.-05";
}

void TestMediaValues::clockText()
{
    QFETCH(qint64, ms);
    QFETCH(QString, shortForm);
    QFETCH(QString, longForm);
    QCOMPARE(Utils::timeString(ms, true), shortForm);
    QCOMPARE(Utils::timeString(ms, false), longForm);
}

void TestMediaValues::readsClockText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("ms");
    // Fraction digits count from the left: .5 is 500 ms and .45 is 450 ms.
    QTest::newRow("clock with a tenth") << "1:02:03.5" << Hour + 2 * Minute + 3'500;
    QTest::newRow("minutes and hundredths") << "02:03.45" << 2 * Minute + 3'450;
    QTest::newRow("digits past the third are cut") << "00:00:01.1234" << 1'123LL;
    QTest::newRow("empty fraction") << "00:00:01." << 1'000LL;
    QTest::newRow("two points") << "00:00:1.2.3" << 1'000LL;
    // Pieces are matched from the right, so the leading 1 is ignored and 2:3:4 remains.
    QTest::newRow("a field before the hours") << "1:2:3:4" << 2 * Hour + 3 * Minute + 4'000;
    QTest::newRow("more than a day") << "25:00:00" << 25 * Hour;
    QTest::newRow("blanks around the numbers") << " 1 : 02 : 03 " << Hour + 2 * Minute + 3'000;
    // Without a colon the text is read as whole milliseconds, which is why 3.5 in the next row
    // gives 0 and not 3,500.
    QTest::newRow("milliseconds alone") << "4500" << 4'500LL;
    QTest::newRow("seconds without a clock") << "3.5" << 0LL;
    QTest::newRow("empty") << "" << 0LL;
    QTest::newRow("a piece that is no number") << "1:xx" << Minute;
    // That many hours come to about 3.6e19 ms, above the qint64 limit of about 9.2e18; the result
    // is 0 and not a wrapped number.
    QTest::newRow("too large to hold") << "9999999999999:00:00" << 0LL;
}

void TestMediaValues::readsClockText()
{
    QFETCH(QString, text);
    QFETCH(qint64, ms);
    QCOMPARE(Utils::timeValue(text), ms);
}

void TestMediaValues::clockTextReadsBack()
{
    for (const qint64 ms : {0LL, 5LL, 1'005LL, 59'999LL, 30 * Hour + 1, 123'456'789LL}) {
        QCOMPARE(Utils::timeValue(Utils::timeString(ms, false)), ms);
        QCOMPARE(Utils::timeValue(Utils::timeString(ms, true)), ms - ms % 1000);
    }
}

void TestMediaValues::frameRates_data()
{
    addReaderColumns();
    QTest::newRow("with its unit") << "29.97 fps" << 29.97 << 0;
    QTest::newRow("unit without a blank") << "25fps" << 25.0 << 0;
    QTest::newRow("a fraction") << "30000/1001" << 29.97003 << 0;
    QTest::newRow("a trailing blank") << "25 " << 25.0 << 0;
    QTest::newRow("a leading blank") << " 25" << 0.0 << 0;
    QTest::newRow("words") << "abc" << 0.0 << 0;
    QTest::newRow("not a number") << "nan" << 0.0 << 0;
    QTest::newRow("endless numerator") << "inf/1" << 0.0 << 0;
    // From here on the zeros are logged. A denominator of 0.1 is refused just like 0, while the
    // endless numerator above gives its zero silently.
    QTest::newRow("zero denominator") << "25/0" << 0.0 << 1;
    QTest::newRow("tiny denominator") << "25/0.1" << 0.0 << 1;
    QTest::newRow("endless denominator") << "25/inf" << 0.0 << 1;
    QTest::newRow("empty") << "" << 0.0 << 1;
    QTest::newRow("only the unit") << "fps" << 0.0 << 1;
    QTest::newRow("two slashes") << "1/2/3" << 0.0 << 1;
}

void TestMediaValues::frameRates()
{
    compareReader(&Utils::framerateFromString);
}

void TestMediaValues::aspects_data()
{
    addReaderColumns();
    QTest::newRow("colon") << "16:9" << 16.0 / 9 << 0;
    QTest::newRow("slash with blanks") << "4 / 3" << 4.0 / 3 << 0;
    QTest::newRow("a number") << "2.35" << 2.35 << 0;
    QTest::newRow("negative") << "16:-9" << -16.0 / 9 << 0;
    QTest::newRow("words") << "wide" << 0.0 << 0;
    QTest::newRow("empty") << "" << 0.0 << 1;
    QTest::newRow("three pieces") << "16:9:1" << 0.0 << 1;
    QTest::newRow("tiny denominator") << "16:0.05" << 0.0 << 1;
}

void TestMediaValues::aspects()
{
    compareReader(&Utils::aspectFromString);
}

void TestMediaValues::sizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("logPoints");
    QTest::newRow("plain") << "720x480" << QSize(720, 480) << 0;
    // The label is dropped before the sides are read, so a text that is only a label counts as
    // empty further down and is logged.
    QTest::newRow("star and a label") << "1280 * 720 (HD)" << QSize(1280, 720) << 0;
    QTest::newRow("blanks around") << " 640 x 360 " << QSize(640, 360) << 0;
    // A missing side reads as 0 without a log point; a wrong number of sides gives an empty size
    // and one log point.
    QTest::newRow("no height") << "720x" << QSize(720, 0) << 0;
    QTest::newRow("capital X") << "720X480" << QSize(0, 0) << 1;
    QTest::newRow("three sides") << "720x480x2" << QSize(0, 0) << 1;
    QTest::newRow("only a label") << "(HD)" << QSize(0, 0) << 1;
    QTest::newRow("empty") << "" << QSize(0, 0) << 1;
}

void TestMediaValues::sizes()
{
    QFETCH(QString, text);
    QFETCH(QSize, size);
    QFETCH(int, logPoints);
    const LogPoints points("mediavalues.cpp");
    QCOMPARE(Utils::sizeFromString(text), size);
    QCOMPARE(points.count(), logPoints);
}

void TestMediaValues::displaySizes_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<QSize>("shown");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The picture's own aspect is 1.5. A larger one keeps the height and widens: 480 * 16 / 9 is
    // 853.3, brought down to the even 852.
    QTest::newRow("wider, made even") << QSize(720, 480) << 16.0 / 9 << QSize(852, 480);
    // A smaller aspect keeps the width and raises the height instead: 720 / (4 / 3) is 540.
    QTest::newRow("taller") << QSize(720, 480) << 4.0 / 3 << QSize(720, 540);
    QTest::newRow("same aspect") << QSize(720, 480) << 1.5 << QSize(720, 480);
    QTest::newRow("nearly the same") << QSize(720, 480) << 1.5005 << QSize(720, 480);
    QTest::newRow("no aspect") << QSize(720, 480) << 0.005 << QSize(720, 480);
    QTest::newRow("no height") << QSize(720, 0) << 4.0 / 3 << QSize(720, 540);
    QTest::newRow("no picture") << QSize(0, 0) << 4.0 / 3 << QSize(0, 0);
    QTest::newRow("aspect not a number") << QSize(720, 480) << nan << QSize(720, 480);
    QTest::newRow("endless aspect") << QSize(720, 480) << infinity << QSize(720, 480);
    // The width would be 100,000,000,000, far above what an int in QSize holds, so the picture's
    // size is returned unchanged.
    QTest::newRow("too wide to hold") << QSize(2, 1'000'000'000) << 100.0 << QSize(2, 1'000'000'000);
}

void TestMediaValues::displaySizes()
{
    QFETCH(QSize, picture);
    QFETCH(double, aspect);
    QFETCH(QSize, shown);
    QCOMPARE(Utils::videoRealSize(picture.width(), picture.height(), aspect), shown);
}

OXM_TEST_MAIN(TestMediaValues)
#include "tst_mediavalues.moc"
