/*
 * Checks the item that joins pictures to one show: its name, its description and the HTML page
 * that sets source values beside output values. init() builds a model under Qt's model tester and
 * installs a translator, which is why German words stand in the expected texts. The tests take
 * their item from appendItem() and look for table rows made from the three templates below. Values
 * set in the item's profile appear in the output column, while pictures appended under the item
 * fill the source column.
 */
#include "itemdata/itemimage.h"
#include "itemdata/itemjointimages.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitemmodel.h"
#include "profiles/profilekeys.h"

#include "support/sandbox.h"

#include "support/pageshots.h"

#include <QAbstractItemModelTester>
#include <QTextBrowser>
#include <QTranslator>

namespace {

// Translates the words of the default name and the page's headings; leaves every other text to the source.
class GermanWords : public QTranslator
{
public:
    // Context and text must both match. For the rest the null string makes Qt show the source
    // text, so the page reads "Source Properties" next to "Ausgabe".
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        const QLatin1StringView text(sourceText);
        if (QLatin1StringView(context) == "ItemJointImages" && text == "Picture Joint Items")
            return QStringLiteral("Verbundene Bilder");
        if (QLatin1StringView(context) == "QObject" && text == "Output Settings")
            return QStringLiteral("Ausgabe");
        return {};
    }
    // No file is loaded, so the inherited answer would be that there are no words.
    bool isEmpty() const override { return false; }
};

// The source cell is fixed to the mark for a missing value, so this row matches only while the
// item has no source value for the label.
const QString ThreeColumnRow = "<tr><td width=40%>%1</td><td width=30% style=word-break:break-all>-</td>"
                               "<td width=30% style=word-break:break-all>%2</td></tr>";
// Takes label, source and output in this order, for rows where both columns are filled.
const QString SourceAndOutputRow = "<tr><td width=40%>%1</td><td width=30% style=word-break:break-all>%2</td>"
                                   "<td width=30% style=word-break:break-all>%3</td></tr>";
// Belongs to the page without an output column, so the second value is the source.
const QString TwoColumnRow = "<tr><td width=40%>%1</td><td width=60% style=word-break:break-all>%2</td></tr>";

} // namespace

class TestJointImages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void isConvertedOnlyWithPictures();
    void showsTheDefaultNameTranslated();
    void describesNameAndLength();

    void pageHasThreeTablesUnderHeadings();
    void pageOfTwoColumnsShowsNoOutput();
    void theSourceIsThePicturesAsOneShow();
    void pageShowsTheProfilesValues_data();
    void pageShowsTheProfilesValues();
    void pageRendersOutsideTextAsText();

private:
    // The default name holds the untranslated words and a number, the form that the item
    // translates when it shows its name.
    ItemJointImages *appendItem(const QString &name = "Picture Joint Items_1");

    std::unique_ptr<OxmTaskItemModel> m_model;
    // Watches m_model through a plain pointer, so it has to go before the model does.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    // Installed by its address, so it must live until cleanup() has removed it; as a member it
    // outlasts each test.
    GermanWords m_translator;
};

void TestJointImages::init()
{
    m_model = std::make_unique<OxmTaskItemModel>();
    // In this mode a broken rule of the model interface fails the running test instead of only
    // being logged.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCoreApplication::installTranslator(&m_translator);
}

// Undoes init() in reverse order: the tester still refers to the model and is therefore destroyed
// first.
void TestJointImages::cleanup()
{
    QCoreApplication::removeTranslator(&m_translator);
    m_tester.reset();
    m_model.reset();
}

// The item goes to the top level of an empty model, so the tests can reach it as index(0, 0) when
// they add pictures.
ItemJointImages *TestJointImages::appendItem(const QString &name)
{
    auto *item = qobject_cast<ItemJointImages *>(m_model->appendItem(ItemDefines::JointPictures, QModelIndex()));
    Q_ASSERT(item);
    item->itemData()->setName(name);
    return item;
}

// One picture is enough to turn the answer from false to true. The picture needs no location or
// size for that.
void TestJointImages::isConvertedOnlyWithPictures()
{
    ItemJointImages *item = appendItem();
    QVERIFY(!item->isConvertable());
    m_model->appendItem(ItemDefines::Picture, m_model->index(0, 0));
    QVERIFY(item->isConvertable());

    QVERIFY(item->isValid());
    QVERIFY(item->isImageNode());
    QVERIFY(item->isJointRootNode());
    // The item keeps its kind: a call that asks for another one has no effect.
    item->setItemType(ItemDefines::JointVideo);
    QCOMPARE(item->itemType(), ItemDefines::JointPictures);
}

// Only the words are translated and the number behind them is kept, so "Picture Joint Items_3"
// becomes "Verbundene Bilder_3". An empty name that the user didn't give stays empty.
void TestJointImages::showsTheDefaultNameTranslated()
{
    ItemJointImages *item = appendItem("Picture Joint Items_3");
    QCOMPARE(item->name(), "Verbundene Bilder_3");

    item->itemData()->setName("");
    QCOMPARE(item->name(), "");

    // A name the user gave stays as it is, and falls back to the location's file name when empty.
    item->itemData()->setName("My Picture Joint Items");
    // From here on the name counts as the user's. It is no longer translated, and an empty one
    // gives way to the file name without its suffix: /pictures/Holiday.jpg shows as "Holiday".
    item->itemData()->setNameEditByUser();
    QCOMPARE(item->name(), "My Picture Joint Items");
    item->itemData()->setName("");
    item->setUrl("/pictures/Holiday.jpg");
    QCOMPARE(item->name(), "Holiday");
}

// The name is translated first and escaped for HTML as well. Without pictures the length is zero
// and still printed, unlike on the page, where it shows as missing.
void TestJointImages::describesNameAndLength()
{
    ItemJointImages *item = appendItem("Picture Joint Items_2 <&>");
    const QString description = item->paramDescription(true);
    QCOMPARE(description, "Name:&nbsp;&nbsp;<b>Verbundene Bilder_2 &lt;&amp;&gt;</b><br />"
                          "Duration:&nbsp;&nbsp;<b>00:00:00</b><br />");
    QCOMPARE(item->paramDescription(false), description);
}

void TestJointImages::pageHasThreeTablesUnderHeadings()
{
    ItemJointImages *item = appendItem();
    QString cover = "kept";
    // Kind 0 gives the page with both columns: a table of headings, then one for the file and one
    // for the streams.
    const QString page = item->infoEx(cover, 0);
    QCOMPARE(cover, "kept");
    QVERIFY(page.startsWith("<table border=0 cellspacing=10 width=100%><tr><td width=40%><b></b></td>"
                            "<td width=30%><b>Source Properties</b></td><td width=30%><b>Ausgabe</b></td></tr>"
                            "</table><br/><hr><table border=0 cellspacing=10 width=100%>"));
    QCOMPARE(page.count("<table "), 3);
    QVERIFY(page.contains("<tr><td width=500px><b>Video Stream#1</b></td><td width=300px><b></b></td></tr>"));
    QVERIFY(page.contains("<b>Audio Stream#1</b>"));
    QVERIFY(!page.contains("Subtitle"));
    // The translated name stands in both columns, so the row needs the template with two values.
    QVERIFY(page.contains(SourceAndOutputRow.arg("File Name:", "Verbundene Bilder_1", "Verbundene Bilder_1")));
    // Without a length the duration is missing.
    QVERIFY(page.contains(ThreeColumnRow.arg("Duration:", "-")));
    QVERIFY(page.endsWith("</table>"));
    QVERIFY(!page.contains('\n'));
    // The caller supplies the column headings here, and the last argument must appear as one once.
    QCOMPARE(item->jointImageInfo(1, "Out", "In").count("<b>In</b>"), 1);
    QVERIFY(PageShots::save({{"joined-pictures", page}, {"joined-pictures-two-columns", item->infoEx(cover, 2)}}));
}

// Kind 2 leaves out the output column and with it the table of headings, so two tables remain. The
// codec is set in the profile, which feeds the output, and must therefore not show up.
void TestJointImages::pageOfTwoColumnsShowsNoOutput()
{
    ItemJointImages *item = appendItem();
    item->itemData()->profile().setParam(Param::VideoCodec, "mpeg4");
    QString cover;
    const QString page = item->infoEx(cover, 2);
    QVERIFY(page.startsWith("<table border=0 cellspacing=10 width=100%><tr><td width=40%>File Name:</td>"
                            "<td width=60% style=word-break:break-all>Verbundene Bilder_1</td></tr>"));
    QCOMPARE(page.count("<table "), 2);
    QVERIFY(page.contains("</table><br/><hr><table border=0 cellspacing=10 width=100%>"));
    QVERIFY(page.contains("<b>Video Stream#1</b>"));
    QVERIFY(!page.contains("mpeg4"));
    QVERIFY(!page.contains("Source Properties"));
}

// The pictures are the source: the show's name and length, their formats, their files' size and the size they share.
void TestJointImages::theSourceIsThePicturesAsOneShow()
{
    ItemJointImages *item = appendItem("Holiday");
    // A failing QVERIFY returns from the lambda only, and the test itself goes on.
    const auto addPicture = [this](const QString &name, const QString &format, QSize size) {
        auto *picture = qobject_cast<ItemImage *>(m_model->appendItem(ItemDefines::Picture, m_model->index(0, 0)));
        QVERIFY(picture);
        picture->setUrl("/pictures/" + name);
        picture->setPicture(format, 1536, size, 1);
    };
    addPicture("one.jpg", "jpeg", {64, 48});
    addPicture("two.png", "png", {64, 48});
    addPicture("three.jpg", "jpeg", {64, 48});
    QVERIFY(item->duration() > 0);
    QString cover;
    const QString page = item->infoEx(cover, 2);
    QVERIFY2(page.contains(TwoColumnRow.arg("File Name:", "Holiday")), qPrintable(page));
    // Each format is named once and in upper case, although two of the three pictures are "jpeg".
    QVERIFY(page.contains(TwoColumnRow.arg("File Format:", "JPEG, PNG")));
    QVERIFY(!page.contains(TwoColumnRow.arg("Duration:", "-")));
    QVERIFY(!page.contains(TwoColumnRow.arg("File Size:", "-")));
    QVERIFY(page.contains(TwoColumnRow.arg("Video Size:", "64x48")));
    QVERIFY(page.contains(TwoColumnRow.arg("Video Codec:", "-")));

    // The size is shown only while all pictures share it. A single 96x48 among the 64x48 ones
    // turns the row into the missing mark.
    addPicture("wide.jpg", "jpeg", {96, 48});
    QVERIFY(item->infoEx(cover, 2).contains(TwoColumnRow.arg("Video Size:", "-")));
}

// Each row sets one parameter and names the label that must show it. The video bit rate feeds two
// labels: "Bit Rate:" prints 1200k as 1200K, "Video Bitrate:" leaves it as it is.
void TestJointImages::pageShowsTheProfilesValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    QTest::newRow("format upper case") << QString(Param::ExtName) << QVariant("mp4") << "File Format:"
                                       << "MP4";
    QTest::newRow("bit rate upper case") << QString(Param::VideoBitrate) << QVariant("1200k") << "Bit Rate:"
                                         << "1200K";
    QTest::newRow("video bit rate unchanged") << QString(Param::VideoBitrate) << QVariant("1200k") << "Video Bitrate:"
                                              << "1200k";
    // The key "unrelated" is read by no row of the page, so it stands for a profile in which the
    // value is missing.
    QTest::newRow("no bit rate") << QString("unrelated") << QVariant("x") << "Bit Rate:"
                                 << "-";
    QTest::newRow("no video bit rate") << QString("unrelated") << QVariant("x") << "Video Bitrate:"
                                       << "-";
    QTest::newRow("codec") << QString(Param::VideoCodec) << QVariant("mpeg4") << "Video Codec:"
                           << "mpeg4";
    QTest::newRow("fixed size") << QString(Param::Size) << QVariant("640x480") << "Video Size:"
                                << "640x480";
    QTest::newRow("AUTO size without pictures") << QString(Param::Size) << QVariant("AUTO") << "Video Size:"
                                                << "-";
    // "AUTO" is recognised in capitals, but this spelling isn't and is printed like a fixed size.
    QTest::newRow("Ignore_me is no automatic size") << QString(Param::Size) << QVariant("Ignore_me") << "Video Size:"
                                                    << "Ignore_me";
    QTest::newRow("automatic aspect without pictures")
        << QString(Param::Aspect) << QVariant("ignore_me") << "Aspect Ratio:"
        << "-";
    QTest::newRow("fixed aspect") << QString(Param::Aspect) << QVariant("16:9") << "Aspect Ratio:"
                                  << "16:9";
    // The unit is added unless the text already ends in "fps", and case matters: 25 gives 25fps,
    // 30fps stays, 25FPS becomes 25FPSfps. An automatic rate shows as 29.97fps, and a missing one
    // leaves the bare unit instead of the mark.
    QTest::newRow("rate gets its unit") << QString(Param::FrameRate) << QVariant("25") << "Frame Rate:"
                                        << "25fps";
    QTest::newRow("rate with its unit") << QString(Param::FrameRate) << QVariant("30fps") << "Frame Rate:"
                                        << "30fps";
    QTest::newRow("unit compared with case") << QString(Param::FrameRate) << QVariant("25FPS") << "Frame Rate:"
                                             << "25FPSfps";
    QTest::newRow("automatic rate") << QString(Param::FrameRate) << QVariant("auto") << "Frame Rate:"
                                    << "29.97fps";
    QTest::newRow("no rate") << QString("unrelated") << QVariant("x") << "Frame Rate:"
                             << "fps";
    QTest::newRow("audio codec") << QString(Param::AudioCodec) << QVariant("aac") << "Audio Codec:"
                                 << "aac";
    QTest::newRow("audio bit rate") << QString(Param::AudioBitrate) << QVariant("128k") << "Audio Bitrate:"
                                    << "128k";
    QTest::newRow("channels") << QString(Param::Channels) << QVariant(2) << "Channels:"
                              << "2";
    QTest::newRow("sample rate") << QString(Param::SampleRate) << QVariant("44100") << "Sample Rate:"
                                 << "44100";
}

// No picture is added, so the source cell holds the mark that ThreeColumnRow expects. On failure
// the whole page is printed, since a missing row alone wouldn't tell what was shown instead.
void TestJointImages::pageShowsTheProfilesValues()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    ItemJointImages *item = appendItem();
    item->itemData()->profile().setParam(key, value);
    QString cover;
    const QString page = item->infoEx(cover, 0);
    QVERIFY2(page.contains(ThreeColumnRow.arg(label, shown)), qPrintable(page));
}

void TestJointImages::pageRendersOutsideTextAsText()
{
    // The tag must reach the page escaped, and the %1 must survive the filling of the page's own
    // templates.
    ItemJointImages *item = appendItem("Picture Joint Items_1 <img src=x> %1");
    item->itemData()->profile().setParam(Param::VideoCodec, "<b>h264</b>");
    QString cover;
    const QString page = item->infoEx(cover, 0);
    QVERIFY(!page.contains("<img"));

    // Reads the page as HTML and takes the plain text back. The markup in name and codec shows up
    // literally only if it was escaped exactly once.
    QTextBrowser browser;
    browser.setHtml(page);
    const QString shown = browser.toPlainText();
    QVERIFY(shown.contains("Verbundene Bilder_1 <img src=x> %1"));
    QVERIFY(shown.contains("<b>h264</b>"));
    QVERIFY(shown.contains("Video Stream#1"));
}

OXM_TEST_MAIN(TestJointImages)
#include "tst_jointimages.moc"
