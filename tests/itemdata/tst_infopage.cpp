/*
 * Checks how InfoPage fills row templates with labels and values, and how the InfoFormat helpers
 * turn numbers into text. Each call to add appends one filled template and can be chained, and
 * html returns the text gathered so far.
 */
#include "itemdata/infopage.h"

#include "support/sandbox.h"

class TestInfoPage : public QObject
{
    Q_OBJECT

private slots:
    void fillsTemplatesOnce_data();
    void fillsTemplatesOnce();
    void formatsValues();
};

void TestInfoPage::fillsTemplatesOnce_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("row");
    QTest::newRow("plain") << "Name:"
                           << "movie"
                           << "<tr><td>Name:</td><td>movie</td></tr>";
    QTest::newRow("place-holder in a value stays text") << "Name:"
                                                        << "100%1 %2"
                                                        << "<tr><td>Name:</td><td>100%1 %2</td></tr>";
    QTest::newRow("markup in a value is escaped once")
        << "Name:"
        << "a<b>&amp;<img src=x>"
        << "<tr><td>Name:</td><td>a&lt;b&gt;&amp;amp;&lt;img src=x&gt;</td></tr>";
    QTest::newRow("a label is ours and stays as given") << "<i>Name</i>"
                                                        << ""
                                                        << "<tr><td><i>Name</i></td><td></td></tr>";
}

void TestInfoPage::fillsTemplatesOnce()
{
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(QString, row);
    InfoPage page;
    // The two arguments are treated differently: text wrapped in Markup goes in as it stands,
    // while a plain string is escaped. Values from outside must therefore not be wrapped.
    page.add(DVD_ROW_TWO, {InfoPage::Markup{label}, value});
    QCOMPARE(page.html(), row);
}

void TestInfoPage::formatsValues()
{
    InfoPage page;
    page.add(INFO_TABLE_BEGIN).add(INFO_SECTION_ROW, {InfoPage::label("Audio Stream"), QString::number(2)});
    // Two values for a template with three places: the unfilled %3 stays in the output as text.
    page.add(DVD_ROW_THREE, {InfoPage::label("Only two:"), "x"}).add(INFO_TABLE_END);
    QCOMPARE(page.html(), QString(INFO_TABLE_BEGIN)
                              + "<tr><td width=40%><b>Audio Stream#2</b></td><td width=30%><b></b></td>"
                                "<td width=30%><b></b></td></tr><tr><td>Only two:</td><td>x</td><td>%3</td></tr>"
                              + INFO_TABLE_END);

    QCOMPARE(InfoPage::orMissing({}), "-");
    QCOMPARE(InfoFormat::bitRate(192'000), "192k");
    QCOMPARE(InfoFormat::bitRate(999), "0k");
    QCOMPARE(InfoFormat::duration(3'723'456), "01:02:03");
    // Hours run on past a day: 90,000,000 ms is 25 hours, not 1.
    QCOMPARE(InfoFormat::duration(90'000'000), "25:00:00");
    QCOMPARE(InfoFormat::aspect(1920, 1080), "1.78:1");
    QCOMPARE(InfoFormat::aspect(720, 0), QString());
    // A zero or negative side gives an empty string, which also avoids a division by zero.
    QCOMPARE(InfoFormat::aspect(-4, 3), QString());
    double number = 7;
    // A leading blank is accepted, and the number comes back through the second argument.
    QVERIFY(InfoFormat::readNumber(" 1.7777", number));
    QCOMPARE(number, 1.7777);
    // The text must be a finite number from end to end: "16:9" is refused although it starts with
    // digits, and so are nan and the infinities.
    for (const char *text : {"16:9", "nan", "inf", "-inf", ""})
        QVERIFY2(!InfoFormat::readNumber(text, number), text);
}

OXM_TEST_MAIN(TestInfoPage)
#include "tst_infopage.moc"
