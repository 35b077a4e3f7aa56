/*
 * Checks the HTML text that paramDescription builds for items of an OxmTaskItemModel, comparing it
 * as an exact string in most tests. Each test puts items into a fresh model through append, reads
 * the description back and sets it against rows built by the row and urlRow helpers. Because whole
 * strings are compared, the order of the rows, their labels and the closing line break all count.
 * The boolean argument asks for the brief or the detailed form, and the tests with a _data partner
 * run once for each row of that table.
 */
#include "../items/logpoints.h"
#include "support/sandbox.h"

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"

#include <QAbstractItemModelTester>

namespace {

// Puts the value in as it stands, without escaping, so a caller whose value holds markup must pass
// the escaped form.
QString row(const QString &label, const QString &value)
{
    return label + QStringLiteral("&nbsp;&nbsp;<b>") + value + QStringLiteral("</b><br />");
}

QString urlRow(const QString &path)
{
    return QStringLiteral("URL:&nbsp;&nbsp;<b>") + path + QStringLiteral("</b><br />");
}

} // namespace

class TestDescriptions : public QObject
{
    Q_OBJECT

    std::unique_ptr<OxmTaskItemModel> m_model;
    // Declared after m_model so that it is destroyed first: members go in reverse order, and the
    // tester watches a model that must outlive it.
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    // The item enters the model first and gets its properties afterwards, one by one in key order,
    // since QMap iterates sorted. A null parent becomes an invalid index, which stands for the top
    // level.
    OxmTaskItem *append(ItemDefines::ITEM_TYPE kind, const QMap<QString, QVariant> &props,
                        OxmTaskItem *parent = nullptr)
    {
        OxmTaskItem *item = m_model->appendItem(kind, parent ? m_model->indexOf(parent) : QModelIndex());
        for (auto entry = props.cbegin(); entry != props.cend(); ++entry)
            item->itemData()->setPropValue(entry.key(), entry.value());
        return item;
    }

private slots:
    // Qt Test calls this before each test function and before each data row, so no item carries
    // over from one case to the next.
    void init()
    {
        m_model = std::make_unique<OxmTaskItemModel>();
        m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get());
    }

    void cleanup()
    {
        // The tester has to go while its model still exists, so the order of these two resets
        // matters.
        m_tester.reset();
        m_model.reset();
    }

    void media_file_shows_size_length_rate_and_path()
    {
        OxmTaskItem *video = append(ItemDefines::Video, {{Prop::Name, "movie"},
                                                         {Prop::Url, "/films/movie.mp4"},
                                                         {Prop::FileSize, 10'485'760LL},
                                                         {Prop::Duration, "00:01:35"},
                                                         {Prop::Bitrate, 1'500'000}});
        // Sizes count in 1024s and bit rates in 1000s: 10,485,760 / 1024 / 1024 gives 10.00 MB,
        // and 1,500,000 / 1000 gives 1500k.
        QCOMPARE(video->paramDescription(false), row("Name:", "movie") + row("Size:", "10.00 MB")
                                                     + row("Duration:", "00:01:35") + row("Bit Rate:", "1500k")
                                                     + urlRow("/films/movie.mp4"));
    }

    void missing_location_ends_the_rows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("logPoints");
        QTest::newRow("video logs") << int(ItemDefines::Video) << 1;
        QTest::newRow("title logs") << int(ItemDefines::Title) << 1;
        QTest::newRow("component is silent") << int(ItemDefines::VideoComponent) << 0;
    }

    void missing_location_ends_the_rows()
    {
        QFETCH(int, kind);
        QFETCH(int, logPoints);
        OxmTaskItem *item = append(ItemDefines::ITEM_TYPE(kind), {{Prop::Name, "x"}});
        // Takes a copy of the properties, drops the URL and writes the whole set back, so the key
        // is truly absent. An empty URL is a different case, which still yields a row.
        item->itemData()->setProps([&] {
            auto props = item->itemData()->props();
            props.remove(Prop::Url);
            return props;
        }());
        // Set up once the item is ready and just before the description is asked for, so the count
        // is read around that one call.
        const LogPoints points(QStringLiteral("descriptions.cpp"));
        const QString text = item->paramDescription(false);
        QVERIFY(!text.contains("URL:"));
        // Without a URL the text must still close with a complete row, not break off in the middle
        // of one.
        QVERIFY(text.endsWith("</b><br />"));
        QCOMPARE(points.count(), logPoints);
    }

    void empty_values_read_as_zero()
    {
        // Size and duration are not set here and read as 0B and 00:00:00. The rate is cut, not
        // rounded: 999 / 1000 gives 0k. The URL is present but empty, so its row appears with an
        // empty value.
        OxmTaskItem *audio = append(ItemDefines::Audio, {{Prop::Name, "a"}, {Prop::Url, ""}, {Prop::Bitrate, 999}});
        QCOMPARE(audio->paramDescription(false), row("Name:", "a") + row("Size:", "0B") + row("Duration:", "00:00:00")
                                                     + row("Bit Rate:", "0k") + urlRow(""));
    }

    void segment_shows_its_span()
    {
        OxmTaskItem *clip = append(ItemDefines::Clip, {{Prop::Url, "/v.mp4"}});
        OxmTaskItem *segment = append(
            ItemDefines::Segment,
            {{Prop::Name, "seg"}, {Prop::Url, "/v.mp4"}, {Prop::Start, "00:01:00"}, {Prop::Duration, "00:00:01.500"}},
            clip);
        segment->itemData()->setNameEditByUser();
        // The end is start plus duration cut to whole seconds: 00:01:00 + 1.5 s = 00:01:01.5,
        // shown as 00:01:01. The duration row keeps its fraction.
        QCOMPARE(segment->paramDescription(false), row("Name:", segment->name()) + row("Start Time:", "00:01:00")
                                                       + row("End Time:", "00:01:01") + row("Duration:", "00:00:01.500")
                                                       + row("Bit Rate:", "0k") + urlRow("/v.mp4"));
    }

    void joined_item_shows_its_whole_length()
    {
        OxmTaskItem *joined = append(ItemDefines::JointVideo, {{Prop::Name, "joined"}});
        append(ItemDefines::VideoComponent, {{Prop::Duration, "01:02:03.456"}, {Prop::Url, "/a.mp4"}}, joined);
        // The joined item is given no duration of its own; the length comes from its component:
        // 3,600,000 + 120,000 + 3,000 + 456 = 3,723,456 ms. The description then drops the 456 ms.
        QCOMPARE(joined->duration(), 3'723'456LL);
        QCOMPARE(joined->paramDescription(true), row("Name:", joined->name()) + row("Duration:", "01:02:03"));
    }

    void folders_and_roots_show_the_name_alone_data()
    {
        QTest::addColumn<int>("kind");
        // Plain enum numbers, turned back into ITEM_TYPE by the test; the number also names the
        // row, as in "kind 7".
        for (const int kind : {0, 1, 2, 7, 9, 15, 19, 20})
            QTest::addRow("kind %d", kind) << kind;
    }

    void folders_and_roots_show_the_name_alone()
    {
        QFETCH(int, kind);
        // A URL is set on purpose: the comparison below proves that it adds no row for these
        // kinds.
        OxmTaskItem *item = append(ItemDefines::ITEM_TYPE(kind), {{Prop::Url, "/x/y.vob"}});
        const QString description = item->paramDescription(true);
        // Pictures have a description of their own, so they leave here before the name-only
        // checks.
        if (kind == ItemDefines::Picture) {
            QVERIFY(description.contains("Image Format:"));
            return;
        }
        QCOMPARE(description, row("Name:", item->name().toHtmlEscaped()));
        // The brief and the detailed form must agree when the name is all there is to show.
        QCOMPARE(item->paramDescription(false), description);
    }

    void detailed_component_lists_its_streams_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withVideo");
        // The text expected in the audio codec row when the stream names no codec: it depends on
        // the kind of component, cda_audio for one and empty for the other.
        QTest::addColumn<QString>("audioCodec");
        QTest::newRow("audio component, no codec") << int(ItemDefines::AudioComponent) << false << "cda_audio";
        QTest::newRow("video component, no audio codec") << int(ItemDefines::VideoComponent) << true << "";
        QTest::newRow("video component without video") << int(ItemDefines::VideoComponent) << false << "";
    }

    void detailed_component_lists_its_streams()
    {
        QFETCH(int, kind);
        QFETCH(bool, withVideo);
        QFETCH(QString, audioCodec);
        OxmTaskItem *joined = append(ItemDefines::JointVideo, {});
        OxmTaskItem *part = append(
            ItemDefines::ITEM_TYPE(kind),
            {{Prop::Name, "p"}, {Prop::Url, "/p.mp4"}, {Prop::Duration, "00:00:02.050"}, {Prop::Bitrate, 128'000}},
            joined);
        part->itemData()->setNameEditByUser();
        RecordList streams;
        if (withVideo)
            streams.append({{Key::Type, "video"},
                            {Key::CodecName, "h264"},
                            {Key::Bitrate, 2'000'000LL},
                            {Key::Width, 720},
                            {Key::Height, 480},
                            {Key::FrameRate, "25"}});
        // Carries no codec name, which is what brings out the fallback in the audioCodec column.
        // It follows the video stream, as the audio rows follow the video rows in the expected
        // text.
        streams.append({{Key::Type, "audio"}, {Key::Bitrate, 192'000}});
        part->itemData()->setStreams(streams);

        // The rows run in a set order: name, duration and overall rate, then video, then audio,
        // with the URL last. Without a video stream its four rows vanish altogether and are not
        // shown empty.
        QString expected = row("Name:", part->name()) + row("Duration:", "00:00:02.050") + row("Bit Rate:", "128k");
        if (withVideo)
            expected += row("Video Codec:", "h264") + row("Video Bitrate:", "2000k") + row("Dimensions:", "720 X 480")
                        + row("Frame Rate:", "25");
        expected += row("Audio Codec:", audioCodec) + row("Audio Bitrate:", "192k");
        QCOMPARE(part->paramDescription(true), expected + urlRow("/p.mp4"));
    }

    void outside_text_is_escaped_once()
    {
        // The name already holds an entity, so a single escape turns &amp; into &amp;amp;, while a
        // second one would lengthen it again. The %1 must survive as text and not be taken for a
        // place-holder.
        OxmTaskItem *video =
            append(ItemDefines::Video, {{Prop::Name, "a<b>&amp;%1"}, {Prop::Url, "/x/<img src=y>.mp4"}});
        const QString text = video->paramDescription(false);
        QVERIFY(text.startsWith(row("Name:", "a&lt;b&gt;&amp;amp;%1")));
        QVERIFY(text.endsWith(urlRow("/x/&lt;img src=y&gt;.mp4")));
        QVERIFY(!text.contains("<img"));
    }
};

OXM_TEST_MAIN(TestDescriptions)
#include "tst_descriptions.moc"
