/*
 * Builds item trees in memory, asks an item for its information page with infoEx(cover, pageKind)
 * and looks for exact HTML fragments in the result. The fragments come from small builders that
 * repeat the page templates, so a change of markup in the pages has to be made in the builders
 * too. Input reaches a page by two ways: source values through the item's props, streams and
 * chapters, output values through the parameters of its profile. A slot ending in _data fills the
 * table from which the slot of the same name fetches one row per run. One test takes its input
 * from generated media instead, and the last one checks item lookup in the model without any page.
 */
#include "itemdata/infopage.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "media/dvd.h"
#include "media/record.h"
#include "support/mediamaker.h"
#include "support/sandbox.h"

#include "support/pageshots.h"

#include <QAbstractItemModelTester>
#include <QTextBrowser>

// Has no fields: each slot builds its own model and items, so a test can run alone or in another
// order. Qt Test calls the private slots itself and runs a _data slot before the test it belongs
// to, so the names must stay paired.
class TestInfoPages : public QObject
{
    Q_OBJECT

private slots:
    void filePageShowsSourceBesideOutput();
    void filePageForms_data();
    void filePageForms();
    void filePageFrameRates_data();
    void filePageFrameRates();
    void dvdTitlePageShowsItsDisc();
    void dvdPageForms_data();
    void dvdPageForms();
    void dvdPageFrameRates_data();
    void dvdPageFrameRates();
    void pagesOfRealMedia();
    void presenceFollowsTheModel();
};

namespace {

QMap<QString, QVariant> stream(const QString &type, std::initializer_list<std::pair<QString, QVariant>> values)
{
    // The type goes in first and insert replaces an existing key, so a "type" among the values
    // would win over the argument. With an empty list the record holds the type alone, which is
    // how a stream with nothing known about it is made.
    QMap<QString, QVariant> record{{"type", type}};
    for (const auto &[key, value] : values)
        record.insert(key, value);
    return record;
}

// The cells of a row of a page: label, then values.
QString row(std::initializer_list<QString> cells)
{
    // Cells are joined as they are, without escaping, so callers write the escaped form, such as
    // "Disc &lt;1&gt;". Since the fragment runs from <tr> to </tr>, it fixes the number of cells
    // as well: a two-cell row is not found in a three-column table.
    QString text;
    for (const QString &cell : cells)
        text += "<td>" + cell + "</td>";
    return "<tr>" + text + "</tr>";
}

// The same in the file page's templates: 40 % label, then 30 % or 60 % value cells.
QString wideRow(const QString &label, std::initializer_list<QString> values)
{
    // The count of values picks the width so that a row fills the table: 40 + 60 for one value, 40
    // + 30 + 30 for two. A page with the wrong number of columns therefore fails on the width too.
    const QString width = values.size() == 1 ? "60%" : "30%";
    QString text = "<tr><td width=40%>" + label + "</td>";
    for (const QString &value : values)
        text += "<td width=" + width + " style=word-break:break-all>" + value + "</td>";
    return text + "</tr>";
}

// A lone value cell that keeps 30 %, where wideRow() would give it 60 %. The audio codec row of a
// CD track is expected in this form.
QString narrowRow(const QString &label, const QString &value)
{
    return "<tr><td width=40%>" + label + "</td><td width=30% style=word-break:break-all>" + value + "</td></tr>";
}

using Params = QMap<QString, QVariant>;

// A media file with a video and one audio stream, and an output profile.
OxmTaskItem *addMediaFile(OxmTaskItemModel &model, ItemDefines::ITEM_TYPE kind, const Params &params)
{
    OxmTaskItem *item = model.appendItem(kind, QModelIndex());
    OxmTaskItemData *data = item->itemData();
    // The file page takes both name and format from this path: "clip" and "mkv". The original name
    // below is what a CD track shows instead, with its angle brackets escaped.
    data->setPropValue("url", "/films/clip.mkv");
    data->setPropValue("original_name", "Track <01>");
    // 2048 bytes are shown as "2.00 KB", which the file size rows expect.
    data->setPropValue("file_size", 2048);
    // What is left out here matters as much as what is given: there is no channel count and no
    // overall bit rate, so the source cells of those rows are expected to be "-".
    data->setStreams({stream("video", {{"codec_name", "h264"}, {"width", 720}, {"height", 576}, {"frame_rate", "25"}}),
                      stream("audio", {{"codec_name", "aac"}, {"bitrate", 128000}, {"sample_rate", 48000}})});
    // The parameters are set one by one on the item's own profile, so a test row lists only the
    // keys it cares about.
    for (auto param = params.cbegin(); param != params.cend(); ++param)
        data->profile().setParam(param.key(), param.value());
    return item;
}

// A DVD folder "Disc <1>" with one title of two chapters: NTSC picture, two audio tracks and a subtitle.
struct DvdFixture
{
    // The model has to be declared before the tester, which receives its address: members are
    // built in this order and destroyed in reverse, so the tester never outlives the model it
    // watches.
    OxmTaskItemModel model;
    QAbstractItemModelTester tester{&model};
    OxmTaskItem *title = nullptr;

    explicit DvdFixture(const Params &params)
    {
        OxmTaskItem *disc = model.appendItem(ItemDefines::DvdFolder, QModelIndex());
        disc->itemData()->setName("Disc <1>");
        // The title must hang below the disc, because the page's "DVD Title:" row shows the disc's
        // name while the title's own data holds only "Title 1".
        title = model.appendItem(ItemDefines::Title, model.indexOf(disc));
        OxmTaskItemData *data = title->itemData();
        data->setName("Title 1");
        // No aspect ratio is stored, so the page works it out from the picture size: 720 / 480
        // gives "1.50:1".
        data->setProps({{"name", "Title 1"},
                        {"duration", "01:00:00"},
                        {"width", 720},
                        {"height", 480},
                        {"sample_rate", 48000},
                        {"angles", 1}});
        // An audio name holds language and codec in one string: "eng ac3" gives language "eng" and
        // codec "ac3", while "fre" gives a language and "-" for the codec. Bit rates are shown in
        // whole thousands, 448000 as "448k"; 999 does not reach one thousand and becomes "-".
        data->setStreams({stream("video", {{"frame_rate", "29.97"}}),
                          stream("audio", {{"name", "eng ac3"}, {"bitrate", 448000}}),
                          stream("audio", {{"name", "fre"}, {"bitrate", 999}}), stream("subtitle", {})});
        data->setChapters({{{"name", "Chapter 1"}}, {{"name", "Chapter 2"}}});
        for (auto param = params.cbegin(); param != params.cend(); ++param)
            data->profile().setParam(param.key(), param.value());
    }

    OxmTaskItem *addChild(OxmTaskItem *parent, ItemDefines::ITEM_TYPE kind)
    {
        // The child is appended first and then receives a copy of the parent's data, so it shows
        // the same streams and output settings as the title.
        OxmTaskItem *child = model.appendItem(kind, model.indexOf(parent));
        *child->itemData() = *parent->itemData();
        // Must follow the assignment, which would overwrite it. Only the name changes; the copied
        // props still say "Title 1", so a chapter's page has "Chapter 1" in its heading and "Title
        // 1" in the "Title Name:" row.
        child->itemData()->setName("Chapter 1");
        return child;
    }
};

// Mixes fixed values with ones that defer to the source: size "AUTO" shows the source's 720x480
// and rate "Auto" its 29.97fps, whereas an aspect of "ignore_me" shows "-".
const Params DvdProfile{{"vcodec", "h264"}, {"b", "1200k"},    {"s", "AUTO"},  {"aspect", "ignore_me"},
                        {"r", "Auto"},      {"acodec", "aac"}, {"ab", "128k"}, {"ar", "44100"}};

QString plainText(const QString &html)
{
    // QTextBrowser is a widget, so it needs a running QApplication. Passing the page through it
    // drops the tags and decodes the entities, so "a&lt;b&gt;" comes back as "a<b>", as a user
    // would read it.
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
    // One path for several rules: angle brackets must be escaped, "%1" must survive text
    // substitution, only the last dot separates the extension, and the extension is shown in lower
    // case.
    data->setPropValue("url", "/films/a<b> %1.final.MKV");
    // A bit rate of 0 counts as unknown and is shown as "-".
    data->setPropValue("bitrate", 0);
    // The second audio codec is markup on purpose: text read from a media file has to be escaped
    // just like the file name.
    data->setStreams({stream("video", {{"codec_name", "h264"}, {"width", 720}, {"height", 576}, {"frame_rate", "25"}}),
                      stream("audio", {{"codec_name", "aac"}, {"bitrate", 192000}}),
                      stream("audio", {{"codec_name", "<img src=x>"}, {"bitrate", 999}, {"sample_rate", 48000}})});
    data->profile().setParam("b", "1200k");
    data->profile().setParam("ab", "128k");
    data->profile().setParam("r", "Auto");
    // Switches the audio output off. The audio cells then show "-" although "ab" is set, but the
    // total bit rate still counts it: 1200k + 128k = 1328k.
    data->profile().setParam("an", 1);

    // infoEx() can write to this argument, so it starts with a known value to prove that a file
    // page leaves it alone.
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
    // Worked out from the picture size, as no ratio is stored: 720 / 576 = 1.25.
    QVERIFY(html.contains(">Aspect Ratio:</td><td width=30% style=word-break:break-all>1.25:1</td>"));
    // An automatic output rate repeats the source's value as it is stored, here without a unit.
    QVERIFY(html.contains(">Frame Rate:</td><td width=30% style=word-break:break-all>25</td>"
                          "<td width=30% style=word-break:break-all>25</td>"));
    QVERIFY(html.contains("<b>Audio Stream#1</b>"));
    QVERIFY(html.contains("<b>Audio Stream#2</b>"));
    // Matches the second audio stream: its 999 is below one thousand, and its output is off. The
    // first one would show 192k as source.
    QVERIFY(html.contains(">Audio Bitrate:</td><td width=30% style=word-break:break-all>-</td>"
                          "<td width=30% style=word-break:break-all>-</td>"));
    QVERIFY(!html.contains("Subtitle Codec:"));
    QVERIFY(html.endsWith(INFO_TABLE_END));

    // Page kind 2 has a single value column: the heading row is gone and the value cells widen
    // from 30 % to 60 %.
    const QString sourceOnly = item->infoEx(cover, 2);
    QVERIFY(!sourceOnly.contains("Source Properties"));
    QVERIFY(sourceOnly.contains("<tr><td width=40%>File Format:</td><td width=60% style=word-break:break-all>mkv"));
    QVERIFY(plainText(html).contains("a<b> %1.final"));
}

void TestInfoPages::filePageForms_data()
{
    // The enums travel as int and are cast back in the test. Params is the same type as
    // QVariantMap, which Qt's meta-type system already knows, so no registration is needed.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("pageKind");
    QTest::addColumn<Params>("params");
    QTest::addColumn<bool>("hasProfiles");
    QTest::addColumn<QStringList>("rows");
    const Params output{{"vcodec", "mpeg4"}, {"acodec", "mp3"},  {"ab", "96k"},
                        {"ac", "1"},         {"s", "ignore_me"}, {"/ext_name", "mp4"}};
    // Starts from the same output settings and adds the host's values, so the two rows differ only
    // in what the host keys and the page kind change.
    Params hosted = output;
    hosted.insert({{"/host_hasitem", true}, {"/host_filename", "Out <1>"}, {"/host_filesize", "9 MB"}});

    // Shows the two kinds of blank: an output size not known yet is "-", but a sample rate that
    // the profile does not set leaves the cell empty. The size "ignore_me" falls back to the
    // source's 720x576.
    QTest::newRow("own output; an open output size is the source's")
        << int(ItemDefines::Video) << int(OwnOutput) << output << false
        << QStringList{wideRow("File Name:", {"clip", "clip"}), wideRow("File Format:", {"mkv", "mp4"}),
                       wideRow("File Size:", {"2.00 KB", "-"}), wideRow("Video Size:", {"720x576", "720x576"}),
                       wideRow("Audio Codec:", {"aac", "mp3"}), wideRow("Channels:", {"-", "1"}),
                       wideRow("Sample Rate:", {"48000", ""})};
    // The source cells must read "-" although the item has a path, a size and codecs. The output
    // name is escaped; the size text is taken as the host gives it.
    QTest::newRow("host output, source masked")
        << int(ItemDefines::Video) << int(HostOutput) << hosted << false
        << QStringList{wideRow("File Name:", {"-", "Out &lt;1&gt;"}), wideRow("File Size:", {"-", "9 MB"}),
                       wideRow("Video Codec:", {"-", "mpeg4"}), wideRow("Audio Codec:", {"-", "mp3"})};
    QTest::newRow("not converted: outputs of its own show the mark, audio cells stay empty")
        << int(ItemDefines::Video) << int(OwnOutput) << output << true
        << QStringList{wideRow("File Format:", {"mkv", "-"}), wideRow("Video Codec:", {"h264", "-"}),
                       wideRow("Audio Codec:", {"aac", ""})};
    // "an" wins over "acodec": mp3 is set and still not shown.
    QTest::newRow("audio off") << int(ItemDefines::Video) << int(OwnOutput) << Params{{"acodec", "mp3"}, {"an", 1}}
                               << false
                               << QStringList{wideRow("Audio Codec:", {"aac", "-"}), wideRow("Channels:", {"-", "-"})};
    // Neither the path nor the stored codec is used here: the name comes from "original_name", and
    // "cda_audio" stands in place of the stream's aac.
    QTest::newRow("CD track") << int(ItemDefines::CdTrack) << int(SourceOnly) << Params{} << false
                              << QStringList{wideRow("File Name:", {"Track &lt;01&gt;"}),
                                             narrowRow("Audio Codec:", "cda_audio")};
    QTest::newRow("another page kind has no output size")
        << int(ItemDefines::Video) << 3 << output << false
        << QStringList{wideRow("File Size:", {"2.00 KB", "-"}), wideRow("Video Codec:", {"h264", "mpeg4"})};
    // The sum, 4000000000, is above 2147483647, the largest signed 32-bit value, so adding in a
    // plain int would overflow.
    QTest::newRow("huge bit rates add up")
        << int(ItemDefines::Video) << int(OwnOutput) << Params{{"b", "2000000000k"}, {"ab", "2000000000k"}} << false
        << QStringList{wideRow("Bit Rate:", {"-", "4000000000k"})};
}

void TestInfoPages::filePageForms()
{
    QFETCH(int, kind);
    QFETCH(int, pageKind);
    QFETCH(Params, params);
    QFETCH(bool, hasProfiles);
    QFETCH(QStringList, rows);
    OxmTaskItemModel model;
    QAbstractItemModelTester tester(&model);
    OxmTaskItem *item = addMediaFile(model, ItemDefines::ITEM_TYPE(kind), params);
    // The mark has to be set before the page is built, since infoEx() reads the item's state at
    // the time of the call.
    if (hasProfiles)
        item->setTypeMark(OxmTaskItem::HasOutputProfiles);
    QString cover;
    const QString html = item->infoEx(cover, pageKind);
    for (const QString &expected : rows)
        QVERIFY2(html.contains(expected), qPrintable(expected + "\n" + html));
}

void TestInfoPages::filePageFrameRates_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("hasVideo");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a number") << "25" << true << "25fps";
    QTest::newRow("with its unit") << "29.97fps" << true << "29.97fps";
    // Follows the source and shows "25" without a unit, unlike the row with a typed number, which
    // gains "fps".
    QTest::newRow("automatic follows the source") << "Auto" << true << "25";
    // With no video stream to follow, both "Auto" and "ignore_me" fall back to a fixed 29.97fps.
    QTest::newRow("automatic without video") << "Auto" << false << "29.97fps";
    QTest::newRow("as the source without video") << "ignore_me" << false << "29.97fps";
    QTest::newRow("none") << "" << true << "-";
}

void TestInfoPages::filePageFrameRates()
{
    QFETCH(QString, rate);
    QFETCH(bool, hasVideo);
    QFETCH(QString, shown);
    OxmTaskItemModel model;
    OxmTaskItem *item = addMediaFile(model, ItemDefines::Video, {{"r", rate}});
    // Replaces the whole stream list, so the video record from addMediaFile() is gone and the
    // source cell below turns from "25" into "-".
    if (!hasVideo)
        item->itemData()->setStreams({stream("audio", {})});
    QString cover;
    const QString html = item->infoEx(cover, OwnOutput);
    QVERIFY2(html.contains(wideRow("Frame Rate:", {hasVideo ? "25" : "-", shown})), qPrintable(html));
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
    // Picture size and chapters are not set at all, so the page must cope with their absence: "-"
    // for the size in both columns, 0 for the chapter count.
    data->setPropValue("duration", "01:00:00");
    // A stored ratio is shown as it stands; only without one is it worked out from width and
    // height.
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
    QVERIFY(html.contains("<tr><td>Video Size:</td><td>-</td><td>-</td></tr>"));
    QVERIFY(html.contains("<tr><td>Frame Rate:</td><td>29.97fps</td><td>25fps</td></tr>"));
    // With an output column the page consists of two tables: the basic rows end at the break, and
    // the column headings open the second table, above the streams.
    QVERIFY(
        html.contains(QString(DVD_TABLE_BREAK) + DVD_TABLE_BEGIN
                      + "<tr><td><b></b></td><td><b>Source Properties</b></td><td><b>Output Settings</b></td></tr>"));
    QVERIFY(html.contains(">Language:</td><td width=30% style=word-break:break-all>eng</td>"));
    QVERIFY(html.contains(">Audio Bitrate:</td><td width=30% style=word-break:break-all>448k</td>"));
    // The search is case-sensitive, so "Video Bitrate:" and "Audio Bitrate:" do not match; only
    // the file page's total row would.
    QVERIFY(!html.contains("Bit Rate:"));
    QVERIFY(!html.contains("Channels:"));
    QVERIFY(!plainText(html).isEmpty());
}

void TestInfoPages::dvdPageForms_data()
{
    QTest::addColumn<int>("pageKind");
    QTest::addColumn<Params>("params");
    QTest::addColumn<QString>("shown"); // "title", "chapter", "output of chapter", "title with outputs"
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // The break, the new table and the headings are expected as one piece, so nothing may slip in
    // between them.
    const QString columns =
        QString(DVD_TABLE_BREAK) + DVD_TABLE_BEGIN
        + "<tr><td><b></b></td><td><b>Source Properties</b></td><td><b>Output Settings</b></td></tr>";

    // Without an output column the basic rows and the streams share one table, hence the table
    // break is listed among the absent texts.
    QTest::newRow("two columns: one table, no headings")
        << int(SourceOnly) << DvdProfile << "title"
        << QStringList{"<b>Title 1</b><hr/>" + QString(DVD_TABLE_BEGIN)
                           + "<tr><td><b>Basic Info</b></td><td><b></b></td></tr>",
                       row({"Title Name:", "Title 1"}),
                       row({"Chapters:", "2"}),
                       "<tr><td><b>Video Stream#1</b></td><td><b></b></td></tr>" + row({"Video Codec:", "mpeg2"}),
                       row({"Aspect Ratio:", "1.50:1"}),
                       "<tr><td width=50%><b>Audio Stream#2</b></td><td width=50%><b></b></td></tr>",
                       wideRow("Language:", {"fre"}),
                       wideRow("Audio Bitrate:", {"-"})}
        << QStringList{DVD_TABLE_BREAK, "Source Properties", "Output Settings", "Bit Rate:", "Channels:"};
    QTest::newRow("three columns: basic rows without output, streams beside it")
        << int(OwnOutput) << DvdProfile << "title"
        << QStringList{"<tr><td><b>Basic Info</b></td><td><b></b></td><td><b></b></td></tr>",
                       row({"DVD Title:", "Disc &lt;1&gt;", ""}),
                       row({"Audio Stream:", "2", ""}),
                       row({"Subtitle Stream:", "1", ""}),
                       columns + "<tr><td><b>Video Stream#1</b></td><td><b></b></td><td><b></b></td></tr>",
                       row({"Video Bitrate:", "-", "1200k"}),
                       row({"Video Size:", "720x480", "720x480"}),
                       row({"Aspect Ratio:", "1.50:1", "-"}),
                       row({"Frame Rate:", "29.97fps", "29.97fps"}),
                       "<b>Audio Stream#1</b></td><td width=30%><b></b>",
                       wideRow("Audio Codec:", {"ac3", "aac"}),
                       wideRow("Audio Bitrate:", {"448k", "128k"}),
                       wideRow("Sample Rate:", {"48000", "44100"}),
                       wideRow("Language:", {"eng", "eng"}),
                       wideRow("Audio Codec:", {"-", "aac"})}
        << QStringList{"Bit Rate:", "Channels:"};
    // Works on a copy, because DvdProfile is shared by the other rows.
    Params audioOff = DvdProfile;
    audioOff.insert("an", 1);
    // No source stream of the fixture is aac, so finding "aac" anywhere would mean that an audio
    // output leaked through. Video output is not affected and still shows h264.
    QTest::newRow("audio off: every audio output is the mark")
        << int(OwnOutput) << audioOff << "title"
        << QStringList{row({"Video Codec:", "mpeg2", "h264"}), wideRow("Audio Codec:", {"ac3", "-"}),
                       wideRow("Language:", {"eng", "-"}), wideRow("Sample Rate:", {"48000", "-"})}
        << QStringList{"aac"};
    // The absent texts occur only in the profile, never in the source data, so their absence shows
    // that no output setting reaches the page.
    QTest::newRow("not converted: stream outputs are the mark")
        << int(OwnOutput) << DvdProfile << "title with outputs"
        << QStringList{row({"Title Name:", "Title 1", ""}), row({"Video Codec:", "mpeg2", "-"}),
                       row({"Video Size:", "720x480", "-"}), wideRow("Audio Codec:", {"ac3", "-"}),
                       wideRow("Language:", {"eng", "-"})}
        << QStringList{"h264", "1200k", "aac"};
    QTest::newRow("a chapter counts no chapters")
        << int(OwnOutput) << DvdProfile << "chapter"
        << QStringList{"<b>Chapter 1</b><hr/>", row({"Title Name:", "Title 1", ""})} << QStringList{"Chapters:"};
    // This item sits three levels below the disc (title, chapter, output), and the page must still
    // find the disc's name and know that it belongs to a chapter.
    QTest::newRow("the output of a chapter neither")
        << int(OwnOutput) << DvdProfile << "output of chapter"
        << QStringList{row({"DVD Title:", "Disc &lt;1&gt;", ""}), row({"Video Codec:", "mpeg2", "h264"})}
        << QStringList{"Chapters:"};
}

void TestInfoPages::dvdPageForms()
{
    QFETCH(int, pageKind);
    QFETCH(Params, params);
    QFETCH(QString, shown);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    DvdFixture dvd(params);
    OxmTaskItem *item = dvd.title;
    // The two conditions build on each other: for "output of chapter" the first makes the chapter,
    // and the second hangs the output below that chapter, not below the title.
    if (shown == "chapter" || shown == "output of chapter")
        item = dvd.addChild(dvd.title, ItemDefines::Chapter);
    if (shown == "output of chapter")
        item = dvd.addChild(item, ItemDefines::OutputProfile);
    if (shown == "title with outputs")
        item->setTypeMark(OxmTaskItem::HasOutputProfiles);
    QString cover;
    const QString html = item->infoEx(cover, pageKind);
    for (const QString &expected : present)
        QVERIFY2(html.contains(expected), qPrintable(expected + "\n" + html));
    for (const QString &unexpected : absent)
        QVERIFY2(!html.contains(unexpected), qPrintable(unexpected));
    QVERIFY(html.endsWith(INFO_TABLE_END));
    // Catches a table that is broken off but not opened again, or opened twice, in either page
    // layout.
    QCOMPARE(html.count("<table"), html.count("</table>"));
}

void TestInfoPages::dvdPageFrameRates_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a number gets its unit") << "25"
                                            << "25fps";
    QTest::newRow("a unit stays") << "25fps"
                                  << "25fps";
    QTest::newRow("hertz stay") << "50hz"
                                << "50hz";
    // Units are compared in lower case only, so "Hz" is not recognised and "fps" is added after
    // it.
    QTest::newRow("hertz in capitals are no unit") << "50Hz"
                                                   << "50Hzfps";
    QTest::newRow("as the source") << "ignore_me"
                                   << "29.97fps";
    // Here the automatic rate carries the unit, 29.97fps, whereas the file page repeats the bare
    // number.
    QTest::newRow("automatic as the source") << "Auto"
                                             << "29.97fps";
    QTest::newRow("none") << ""
                          << "-";
}

void TestInfoPages::dvdPageFrameRates()
{
    QFETCH(QString, rate);
    QFETCH(QString, shown);
    DvdFixture dvd({{"r", rate}});
    QString cover;
    // The whole row is compared, so the source cell is checked each time to stay at 29.97fps
    // whatever the profile says.
    QVERIFY(dvd.title->infoEx(cover, OwnOutput).contains(row({"Frame Rate:", "29.97fps", shown})));
}

// Stores filled from what the loader reads of a real file and a real DVD, rendered as the information window does.
void TestInfoPages::pagesOfRealMedia()
{
    // Two audio tracks, so that the page must number its streams up to "Audio Stream#2" and repeat
    // the codec row.
    Test::ClipRecipe recipe;
    recipe.audio = {{440, "eng"}, {660, "fre"}};
    const QString clip = Test::makeClip(Test::makeFolder() + "/My <film> %1.mkv", recipe);
    const auto file = Media::probeFile(clip);
    QVERIFY(file);
    const QString dvdFolder = Test::makeDvdFolder(Test::makeFolder() + "/Holiday");
    const auto disc = Media::readDvd(dvdFolder);
    // QVERIFY leaves the test on failure, which protects the dereferences below and the call of
    // first(), which must not be made on an empty list.
    QVERIFY(disc && !disc->titles.isEmpty());

    OxmTaskItemModel model;
    QAbstractItemModelTester tester(&model);
    // Copies a probed record into an item's store. The streams and chapters go through iterator
    // ranges because the store takes QVector.
    const auto fill = [](OxmTaskItem *item, const Media::Record &record) {
        OxmTaskItemData *data = item->itemData();
        data->setProps(record.props);
        data->setStreams(QVector<QMap<QString, QVariant>>(record.streams.cbegin(), record.streams.cend()));
        data->setChapters(QVector<QMap<QString, QVariant>>(record.chapters.cbegin(), record.chapters.cend()));
    };
    OxmTaskItem *video = model.appendItem(ItemDefines::Video, QModelIndex());
    fill(video, *file);
    OxmTaskItem *root = model.appendItem(ItemDefines::DvdFolder, QModelIndex());
    // The disc itself has no record to fill from; its name is the one thing the title's page needs
    // from it.
    root->itemData()->setName(disc->discName);
    OxmTaskItem *title = model.appendItem(ItemDefines::Title, model.indexOf(root));
    fill(title, disc->titles.first());

    QString cover;
    // The browser puts each table cell on a line of its own. After the split, contains() compares
    // whole entries, so "44100" must be the full text of a cell and not part of another one.
    const QStringList filePage = plainText(video->infoEx(cover, SourceOnly)).split('\n', Qt::SkipEmptyParts);
    for (const QString &line : QStringList{"My <film> %1", "mkv", "00:00:02", "Video Stream#1", "h264", "320x240",
                                           "1.33:1", "Audio Stream#2", "44100"})
        QVERIFY2(filePage.contains(line), qPrintable(line + "\n" + filePage.join('|')));
    QCOMPARE(filePage.count("Audio Codec:"), 2);

    const QStringList dvdPage = plainText(title->infoEx(cover, OwnOutput)).split('\n', Qt::SkipEmptyParts);
    // 720x576 alone would give 1.25:1, so 1.78:1 shows that the ratio read from the disc is used
    // instead of the picture size.
    for (const QString &line : QStringList{disc->discName, "Title 1", "3", "720x576", "1.78:1", "25fps",
                                           "Audio Stream#2", "48000", "English", "French", "Source Properties"})
        QVERIFY2(dvdPage.contains(line), qPrintable(line + "\n" + dvdPage.join('|')));

    // Comes last, so pictures are saved only for pages whose content has passed the checks above.
    QVERIFY(PageShots::save({{"file-three-columns", video->infoEx(cover, OwnOutput)},
                             {"file-two-columns", video->infoEx(cover, SourceOnly)},
                             {"dvd-title-three-columns", title->infoEx(cover, OwnOutput)},
                             {"dvd-title-two-columns", title->infoEx(cover, SourceOnly)}}));
}

void TestInfoPages::presenceFollowsTheModel()
{
    OxmTaskItemModel model;
    QAbstractItemModelTester tester(&model);
    QVERIFY(!OxmTaskItemAssist::isItemExist(&model, nullptr));
    // A chain of three levels, so the lookup has to descend below the top rows to find the deepest
    // item.
    OxmTaskItem *top = model.appendItem(ItemDefines::Video, QModelIndex());
    OxmTaskItem *middle = model.appendItem(ItemDefines::Video, model.indexOf(top));
    OxmTaskItem *deep = model.appendItem(ItemDefines::Video, model.indexOf(middle));
    QVERIFY(OxmTaskItemAssist::isItemExist(&model, deep));
    // The item behind the invalid index is the invisible root: it belongs to the model but does
    // not count as present in it.
    QVERIFY(!OxmTaskItemAssist::isItemExist(&model, model.getItem(QModelIndex())));
    QVERIFY(!OxmTaskItemAssist::isItemExist(nullptr, deep));
    // Removing the one top row takes the whole branch with it. From here on both pointers serve
    // only as addresses to look up; the test reads nothing through them.
    QVERIFY(model.removeRows(0, 1));
    QVERIFY(!OxmTaskItemAssist::isItemExist(&model, deep));
    QVERIFY(!OxmTaskItemAssist::isItemExist(&model, top));
}

// The class is declared in a source file, so the moc output is included here, after the full class
// definition it depends on.
OXM_TEST_MAIN(TestInfoPages)
#include "tst_infopages.moc"
