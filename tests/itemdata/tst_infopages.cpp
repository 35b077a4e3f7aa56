#include "itemdata/infopage.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "support/sandbox.h"

#include <QAbstractItemModelTester>
#include <QTextBrowser>

class TestInfoPages : public QObject
{
    Q_OBJECT

private slots:
    void filePageShowsSourceBesideOutput();
    void dvdTitlePageShowsItsDisc();
    void presenceFollowsTheModel();
};

namespace {

QMap<QString, QVariant> stream(const QString &type, std::initializer_list<std::pair<QString, QVariant>> values)
{
    QMap<QString, QVariant> record{{"type", type}};
    for (const auto &[key, value] : values)
        record.insert(key, value);
    return record;
}

QString plainText(const QString &html)
{
    QTextBrowser browser;
    browser.setHtml(html);
    return browser.toPlainText();
}

} // namespace

void TestInfoPages::filePageShowsSourceBesideOutput()
{
    OxmTaskItemModel model;
    QAbstractItemModelTester tester(&model);
    OxmTaskItem *item = model.appendItem(ItemDefines::Video, QModelIndex());
    QVERIFY(item);
    OxmTaskItemData *data = item->itemData();
    data->setPropValue("url", "/films/a<b> %1.final.MKV");
    data->setPropValue("bitrate", 0);
    data->setStreams({stream("video", {{"codec_name", "h264"}, {"width", 720}, {"height", 576}, {"frame_rate", "25"}}),
                      stream("audio", {{"codec_name", "aac"}, {"bitrate", 192000}}),
                      stream("audio", {{"codec_name", "<img src=x>"}, {"bitrate", 999}, {"sample_rate", 48000}})});
    data->profile().setParam("b", "1200k");
    data->profile().setParam("ab", "128k");
    data->profile().setParam("r", "Auto");
    data->profile().setParam("an", 1);

    QString cover = "kept.png";
    const QString html = item->infoEx(cover, 0);
    QCOMPARE(cover, "kept.png");
    QVERIFY(html.startsWith(INFO_TABLE_BEGIN + QString(INFO_HEAD_ROW_BEGIN)
                            + "<td width=30%><b>Source Properties</b></td><td width=30%><b>Output Settings</b></td>"));
    QVERIFY2(html.contains("a&lt;b&gt; %1.final"), qPrintable(html));
    QVERIFY(!html.contains("<img"));
    QVERIFY(html.contains("&lt;img src=x&gt;"));
    QVERIFY(html.contains("<td width=40%>File Format:</td><td width=30% style=word-break:break-all>mkv</td>"));
    QVERIFY(html.contains(">Bit Rate:</td><td width=30% style=word-break:break-all>-</td>"
                          "<td width=30% style=word-break:break-all>1328k</td>"));
    QVERIFY(html.contains(">Aspect Ratio:</td><td width=30% style=word-break:break-all>1.25:1</td>"));
    QVERIFY(html.contains(">Frame Rate:</td><td width=30% style=word-break:break-all>25</td>"
                          "<td width=30% style=word-break:break-all>25</td>"));
    QVERIFY(html.contains("<b>Audio Stream#1</b>"));
    QVERIFY(html.contains("<b>Audio Stream#2</b>"));
    QVERIFY(html.contains(">Audio Bitrate:</td><td width=30% style=word-break:break-all>-</td>"
                          "<td width=30% style=word-break:break-all>-</td>"));
    QVERIFY(!html.contains("Subtitle Codec:"));
    QVERIFY(html.endsWith(INFO_TABLE_END));

    const QString sourceOnly = item->infoEx(cover, 2);
    QVERIFY(!sourceOnly.contains("Source Properties"));
    QVERIFY(sourceOnly.contains("<tr><td width=40%>File Format:</td><td width=60% style=word-break:break-all>mkv"));
    QVERIFY(plainText(html).contains("a<b> %1.final"));
}

void TestInfoPages::dvdTitlePageShowsItsDisc()
{
    OxmTaskItemModel model;
    QAbstractItemModelTester tester(&model);
    OxmTaskItem *disc = model.appendItem(ItemDefines::DvdFolder, QModelIndex());
    QVERIFY(disc);
    disc->itemData()->setName("Disc <1>");
    OxmTaskItem *title = model.appendItem(ItemDefines::Title, model.indexOf(disc));
    QVERIFY(title);
    OxmTaskItemData *data = title->itemData();
    data->setName("Title 1");
    data->setPropValue("duration", "01:00:00");
    data->setPropValue("aspect_ratio", "16:9");
    data->setPropValue("angles", 1);
    data->setStreams(
        {stream("video", {{"frame_rate", "29.97"}}), stream("audio", {{"name", "eng ac3"}, {"bitrate", 448000}})});
    data->profile().setParam("r", "25fps");

    QString cover;
    const QString html = title->infoEx(cover, 0);
    QVERIFY2(html.startsWith("<b>Title 1</b><hr/>" + QString(DVD_TABLE_BEGIN)), qPrintable(html));
    QVERIFY(html.contains("<tr><td>DVD Title:</td><td>Disc &lt;1&gt;</td><td></td></tr>"));
    QVERIFY(html.contains("<tr><td>Chapters:</td><td>0</td><td></td></tr>"));
    QVERIFY(html.contains("<tr><td>Aspect Ratio:</td><td>16:9</td>"));
    QVERIFY(html.contains("<tr><td>Frame Rate:</td><td>29.97fps</td><td>25fps</td></tr>"));
    QVERIFY(
        html.contains(QString(DVD_TABLE_BREAK) + DVD_TABLE_BEGIN
                      + "<tr><td><b></b></td><td><b>Source Properties</b></td><td><b>Output Settings</b></td></tr>"));
    QVERIFY(html.contains(">Language:</td><td width=30% style=word-break:break-all>eng</td>"));
    QVERIFY(html.contains(">Audio Bitrate:</td><td width=30% style=word-break:break-all>448k</td>"));
    QVERIFY(!html.contains("Bit Rate:"));
    QVERIFY(!html.contains("Channels:"));
    QVERIFY(!plainText(html).isEmpty());
}

void TestInfoPages::presenceFollowsTheModel()
{
    OxmTaskItemModel model;
    QAbstractItemModelTester tester(&model);
    QVERIFY(!OxmTaskItemAssist::isItemExist(&model, nullptr));
    OxmTaskItem *top = model.appendItem(ItemDefines::Video, QModelIndex());
    OxmTaskItem *deep = model.appendItem(ItemDefines::Video, model.indexOf(top));
    QVERIFY(OxmTaskItemAssist::isItemExist(&model, deep));
    QVERIFY(!OxmTaskItemAssist::isItemExist(nullptr, deep));
    QVERIFY(model.removeRows(0, 1));
    QVERIFY(!OxmTaskItemAssist::isItemExist(&model, deep));
    QVERIFY(!OxmTaskItemAssist::isItemExist(&model, top));
}

OXM_TEST_MAIN(TestInfoPages)
#include "tst_infopages.moc"
