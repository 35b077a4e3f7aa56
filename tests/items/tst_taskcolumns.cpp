/*
 * Checks what a task answers for a column key, both as the text to show, from data(), and as the
 * value to sort by, from data_rude(). Most expectations are rows of a table, each run on a fresh
 * Video item with given properties and streams. The remaining tests build small task trees where
 * the answer depends on the item kind, its type marks, its children or a file on disk. They also
 * cover a side effect of reading the name, which updates the profile's file name, and the rule
 * that reading cells writes no log.
 */
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "logpoints.h"
#include "profiles/profilekeys.h"
#include "support/sandbox.h"
#include "taskfixture.h"

#include <QDate>
#include <QFileInfo>

using namespace ItemDefines;

using Props = QMap<QString, QVariant>;
Q_DECLARE_METATYPE(Props)

namespace {

// What a cell answers: its display value and its sort value, with their types.
struct CellValues
{
    // From data(), for instance the text "1.5 KB".
    QVariant shown;
    // From data_rude(), for instance the number 1536, so that sizes need not be sorted as text.
    QVariant sorted;
};

// Builds a tree with one top-level item and reads both values from it. They are returned as
// QVariants, so they remain usable after the local tree is destroyed.
CellValues valuesOf(ItemDefines::ITEM_TYPE kind, const QString &key, const Props &props, const RecordList &streams)
{
    TaskTree tree;
    OxmTaskItem *item = tree.add(kind, nullptr, props);
    // Must come before the reads: several columns fall back on the streams when the item has no
    // property of its own.
    item->itemData()->setStreams(streams);
    return {item->data(key), item->data_rude(key)};
}

} // namespace

class TestTaskColumns : public QObject
{
    Q_OBJECT

private slots:
    void values_data();
    void values();
    void countsLeaveOutContainers();
    void nameKeepsTheOutputNameInLine();
    void clipRootsSortBySegmentCount();
    void flagsHideTheirValues();
    void durationsOfKinds();
    void outputSizeIsTheMeasuredOneWhileTheOutputExists();
    void paintingWritesNoLog();
};

void TestTaskColumns::values_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Props>("props");
    QTest::addColumn<RecordList>("streams");
    QTest::addColumn<QVariant>("shown");
    QTest::addColumn<QVariant>("sorted");

    const RecordList none;
    // The video stream names an aspect ratio but leaves it null, so the ratio has to come from the
    // picture size.
    const RecordList pal{TaskTree::stream("video", {{"width", 720},
                                                    {"height", 576},
                                                    {"frame_rate", "29.97"},
                                                    {"bitrate", 4'000'000},
                                                    {"aspect_ratio", QString()}}),
                         TaskTree::stream("audio", {{"sample_rate", 48000}, {"channels", "2"}, {"bitrate", 192'000}})};
    // An invalid QVariant, which is not the same as an empty string or zero.
    const QVariant nothing;

    QTest::newRow("bit rate") << "bitrate" << Props{{"bitrate", 500}} << none << QVariant("500b")
                              << QVariant(qlonglong(500));
    // The unit steps are 1024, so 128000 is shown as 125 Kb.
    QTest::newRow("bit rate in kilo") << "bitrate" << Props{{"bitrate", 125 * 1024}} << none << QVariant("125 Kb")
                                      << QVariant(qlonglong(125 * 1024));
    // A value that is no number counts as 0 and is still shown; only a missing one leaves the cell
    // without a value.
    QTest::newRow("bit rate no number") << "bitrate" << Props{{"bitrate", "fast"}} << none << QVariant("0b")
                                        << QVariant(qlonglong(0));
    QTest::newRow("bit rate missing") << "bitrate" << Props{} << none << nothing << nothing;
    QTest::newRow("file size") << "file_size" << Props{{"file_size", 1536}} << none << QVariant("1.5 KB")
                               << QVariant(qlonglong(1536));
    // Unlike a bit rate, a size that is no number is shown as it stands, while it sorts as 0.
    QTest::newRow("file size text") << "file_size" << Props{{"file_size", "big"}} << none << QVariant("big")
                                    << QVariant(qlonglong(0));
    // Close to 16 / 9 = 1.7778, so the familiar name is shown; the sort value stays the plain
    // number.
    QTest::newRow("aspect 16:9") << "aspect_ratio" << Props{{"aspect_ratio", 1.7778}} << none << QVariant("16:9")
                                 << QVariant(1.7778);
    QTest::newRow("aspect 4:3") << "aspect_ratio" << Props{{"aspect_ratio", "1.3333"}} << none << QVariant("4:3")
                                << QVariant(1.3333);
    QTest::newRow("aspect 3:2") << "aspect_ratio" << Props{{"aspect_ratio", 1.5}} << none << QVariant("3:2")
                                << QVariant(1.5);
    // A ratio without a familiar name is shown with three decimals.
    QTest::newRow("aspect other") << "aspect_ratio" << Props{{"aspect_ratio", 2.35}} << none << QVariant("2.350")
                                  << QVariant(2.35);
    // 720 / 576 = 1.25 is worked out for display only; the sort value does not use the picture
    // size and stays 0.0.
    QTest::newRow("aspect from the picture") << "aspect_ratio" << Props{} << pal << QVariant("1.250") << QVariant(0.0);
    // Too small to be shown as a ratio, but still sorted by its real value.
    QTest::newRow("aspect tiny") << "aspect_ratio" << Props{{"aspect_ratio", 0.001}} << none << nothing
                                 << QVariant(0.001);
    // Qt converts the text "nan" to a real NaN, which compares false with every number and would
    // upset a sort, so 0.0 is expected instead.
    QTest::newRow("aspect nan") << "aspect_ratio" << Props{{"aspect_ratio", "nan"}} << none << nothing << QVariant(0.0);
    QTest::newRow("frame rate") << "frame_rate" << Props{{"frame_rate", 25}} << none << QVariant("25.000")
                                << QVariant(25.0);
    // The stream's text is shown unchanged, whereas the item's own number above is given three
    // decimals.
    QTest::newRow("frame rate of the stream") << "frame_rate" << Props{} << pal << QVariant("29.97") << QVariant(29.97);
    QTest::newRow("frame rate without video") << "frame_rate" << Props{} << none << nothing << QVariant(0.0);
    // Sorts by the number of pixels: 1920 * 1080 = 2073600.
    QTest::newRow("video size") << "video_size" << Props{{"width", 1920}, {"height", 1080}} << pal
                                << QVariant("1920 x 1080") << QVariant(2073600);
    // Width and height are taken as a pair. With the height missing, the given 1920 is dropped too
    // and the stream's 720 x 576 is used, not a mix of both.
    QTest::newRow("video size half given")
        << "video_size" << Props{{"width", 1920}} << pal << QVariant("720 x 576") << QVariant(720 * 576);
    QTest::newRow("video size unknown") << "video_size" << Props{} << none << nothing << QVariant(0);
    // 4000000 / 1024 / 1024 is about 3.8, rounded to a whole 4.
    QTest::newRow("video bit rate of the stream")
        << "video_bitrate" << Props{} << pal << QVariant("4 Mb") << QVariant(qlonglong(4'000'000));
    // A zero set on the item counts as given and keeps the stream's 4000000 out. The sort value is
    // then an int, not a qlonglong.
    QTest::newRow("video bit rate zero") << "video_bitrate" << Props{{"video_bitrate", 0}} << pal << nothing
                                         << QVariant(0);
    // 192000 / 1024 = 187.5, rounded up.
    QTest::newRow("audio bit rate") << "audio_bitrate" << Props{} << pal << QVariant("188 Kb")
                                    << QVariant(qlonglong(192'000));
    QTest::newRow("sample rate") << "sample_rate" << Props{} << pal << QVariant("48000") << QVariant(48000);
    QTest::newRow("sample rate none") << "sample_rate" << Props{} << none << nothing << QVariant(0);
    QTest::newRow("channels") << "channels" << Props{} << pal << QVariant("2") << QVariant("2");
    // The fraction of a second is cut off for showing and for sorting.
    QTest::newRow("start time") << "start_time" << Props{{"start_time", "00:01:02.50"}} << none << QVariant("00:01:02")
                                << QVariant("00:01:02");
    QTest::newRow("start time whole") << "start_time" << Props{{"start_time", 90}} << none << QVariant(90)
                                      << QVariant(90);
    // Only the number before the slash sorts, so track 3 of 12 comes before track 7.
    QTest::newRow("track of an album") << "track" << Props{{"track", "3/12"}} << none << QVariant("3/12")
                                       << QVariant(3);
    QTest::newRow("track") << "track" << Props{{"track", "7"}} << none << QVariant("7") << QVariant(7);
    QTest::newRow("track without number") << "track" << Props{{"track", "/5"}} << none << QVariant("/5") << QVariant(0);
    QTest::newRow("year as a date") << "year" << Props{{"year", "2009-05-01"}} << none << QVariant("2009-05-01")
                                    << QVariant(QDate(2009, 5, 1));
    // A bare year is not a full date. The sort value keeps the type QDate but is invalid.
    QTest::newRow("year alone") << "year" << Props{{"year", "2009"}} << none << QVariant("2009") << QVariant(QDate());
    // The stored number is shown with its type, while sorting gets it as text.
    QTest::newRow("artist sorts as text")
        << "artist" << Props{{"artist", 42}} << none << QVariant(42) << QVariant("42");
    // A key without rules of its own gives the stored property for both values.
    QTest::newRow("unknown key") << "studio_note" << Props{{"studio_note", 5}} << none << QVariant(5) << QVariant(5);
    QTest::newRow("unknown key missing") << "studio_note" << Props{} << none << nothing << nothing;
    // The text must pass through untouched: a later QString::arg() on it would replace the %1.
    QTest::newRow("name with mark-up") << "name" << Props{{"name", "a<b>%1"}} << none << QVariant("a<b>%1")
                                       << QVariant("a<b>%1");
}

void TestTaskColumns::values()
{
    QFETCH(QString, key);
    QFETCH(Props, props);
    QFETCH(RecordList, streams);
    QFETCH(QVariant, shown);
    QFETCH(QVariant, sorted);

    const CellValues cell = valuesOf(Video, key, props, streams);
    QCOMPARE(cell.shown, shown);
    // QVariant compares numbers by value across types, so an int 0 would equal a qlonglong 0 or
    // 0.0. The type is therefore checked on its own.
    QCOMPARE(cell.sorted.typeId(), sorted.typeId());
    QCOMPARE(cell.sorted, sorted);
}

void TestTaskColumns::countsLeaveOutContainers()
{
    const RecordList two{TaskTree::stream("video"), TaskTree::stream("audio")};
    QCOMPARE(valuesOf(Video, "stream_count", {}, {}).shown, QVariant(0));
    // Without streams the cell shows 0, yet there is no sort value.
    QCOMPARE(valuesOf(Video, "stream_count", {}, {}).sorted, QVariant());
    QCOMPARE(valuesOf(Video, "stream_count", {}, two).shown, QVariant(2));
    QCOMPARE(valuesOf(Video, "video_count", {}, two).sorted, QVariant(1));
    QCOMPARE(valuesOf(Video, "audio_count", {}, two).sorted, QVariant()); // sound entries live in effects
    QCOMPARE(valuesOf(Video, "subtitle_count", {}, {}).sorted, QVariant(0));
    // These kinds show no stream count, but they still sort by it.
    for (ITEM_TYPE container : {DvdDisc, ProfileFolder, Clip}) {
        QCOMPARE(valuesOf(container, "stream_count", {}, two).shown, QVariant());
        QCOMPARE(valuesOf(container, "stream_count", {}, two).sorted, QVariant(2));
    }

    TaskTree tree;
    OxmTaskItem *title = tree.add(Title);
    // No chapters means no value here, not a 0 as with streams.
    QCOMPARE(title->data("chapter_count"), QVariant());
    title->itemData()->setChapters({{{"name", "one"}}, {{"name", "two"}}});
    QCOMPARE(title->data("chapter_count"), QVariant(2));
    // An empty string and an invalid QVariant are different answers, and QCOMPARE tells them
    // apart.
    QCOMPARE(tree.add(Clip)->data("chapter_count"), QVariant(QString("")));
    QCOMPARE(tree.add(ProfileFolder)->data_rude("chapter_count"), QVariant("-"));
}

// Reading the name is not a pure read: it also writes the name to the profile's FileName,
// replacing "other" here.
void TestTaskColumns::nameKeepsTheOutputNameInLine()
{
    TaskTree tree;
    OxmTaskItem *video = tree.add(Video, nullptr, {{"name", "Holiday"}});
    video->itemData()->profile().setParam(Param::FileName, QStringLiteral("other"));
    // Cleared just before the read, so that the check below shows whether reading alone marks the
    // task as changed.
    video->itemData()->setDataDirty(false);
    QCOMPARE(video->data("name"), QVariant("Holiday"));
    QCOMPARE(video->itemData()->profile().paramText(Param::FileName), QStringLiteral("Holiday"));
    QVERIFY(!video->itemData()->isDataDirty());
    QCOMPARE(video->data("name"), QVariant("Holiday"));
}

void TestTaskColumns::clipRootsSortBySegmentCount()
{
    TaskTree tree;
    OxmTaskItem *clip = tree.add(Clip, nullptr, {{"name", "movie.avi"}});
    for (int i = 0; i < 3; ++i)
        tree.add(Segment, clip);
    // The sort name is made from the number of children; the clip's own name, movie.avi, plays no
    // part.
    QCOMPARE(clip->data_rude("name"), QVariant("Clip(3 Segment)"));
    QCOMPARE(clip->itemData()->profile().paramText(Param::FileName), QStringLiteral("Clip(3 Segment)"));
}

void TestTaskColumns::flagsHideTheirValues()
{
    TaskTree tree;
    OxmTaskItem *merged = tree.add(Clip, nullptr, {{"file_size", 100}});
    merged->setTypeMark(OxmTaskItem::ClipsMerged);
    // Marks can affect the two values differently: a merged clip has no size to sort by but still
    // shows its 100B.
    QCOMPARE(merged->data_rude("target"), QVariant("-"));
    QCOMPARE(merged->data_rude("file_size"), QVariant());
    QCOMPARE(merged->data("file_size"), QVariant("100B"));

    OxmTaskItem *outputs = tree.add(Video, nullptr, {{"file_size", 100}, {"format", "avi"}});
    outputs->setTypeMark(OxmTaskItem::HasOutputProfiles);
    QCOMPARE(outputs->data_rude("target"), QVariant("-"));
    // With output profiles on the task the size is hidden from display as well, and format and
    // status turn into empty strings.
    QCOMPARE(outputs->data("file_size"), QVariant());
    QCOMPARE(outputs->data("format"), QVariant(QString("")));
    QCOMPARE(outputs->data("status"), QVariant(QString("")));

    OxmTaskItem *disc = tree.add(AudioCdRoot, nullptr, {{"url", "/discs/cd"}, {"format", "cdda"}});
    QVERIFY(disc->isAudioCD());
    QCOMPARE(disc->data("url"), QVariant());
    QCOMPARE(disc->data("format"), QVariant(QString("")));
    QCOMPARE(tree.add(JointVideo, nullptr, {{"url", "/a.mp4"}})->data("url"), QVariant());
    // The path is not percent-decoded; decoding would turn %2F into a slash and name another file.
    QCOMPARE(tree.add(Video, nullptr, {{"url", "/films/a%2Fb.mp4"}})->data("url"), QVariant("/films/a%2Fb.mp4"));
}

void TestTaskColumns::durationsOfKinds()
{
    TaskTree tree;
    OxmTaskItem *picture = tree.add(Picture, nullptr, {{"duration", "00:00:05.00"}});
    QCOMPARE(picture->data("duration"), QVariant("00:00:05"));
    // A picture shows its duration but sorts as an int 0, whatever the property says.
    QCOMPARE(picture->data_rude("duration"), QVariant(0));
    OxmTaskItem *folder = tree.add(ProfileFolder, nullptr, {{"duration", "00:00:05.00"}});
    QCOMPARE(folder->data("duration"), QVariant(QString("")));
    QCOMPARE(folder->data("start_time"), QVariant(QString("")));

    OxmTaskItem *video = tree.add(Video, nullptr, {{"duration", "00:01:30.500"}});
    // In milliseconds: 1 minute and 30.5 seconds make 90500.
    QCOMPARE(video->data_rude("duration"), QVariant(qlonglong(90'500)));
}

void TestTaskColumns::outputSizeIsTheMeasuredOneWhileTheOutputExists()
{
    TaskTree tree;
    OxmTaskItem *video = tree.add(Video);
    // The file must really exist, because the measured size counts only as long as it does.
    const QString output = Test::writeFile(Test::makeFolder() + "/done.mp4", "x");
    video->itemData()->setTargetPath(output);
    video->setStatus(int(Oxm::Done), Oxm::StatusResultRole);
    // 3 * 2^32 bytes are exactly 12 GB. The low 32 bits are zero, so a cut to 32 bits anywhere on
    // the way would show up as 0.
    video->setProperty(Prop::RealOutputSize.data(), qlonglong(3) << 32);
    QCOMPARE(video->data_rude("outsize"), QVariant(qlonglong(3) << 32));
    QCOMPARE(video->data("outsize"), QVariant("12.0 GB"));

    // Once the output is gone the task is estimated again: without a profile there is nothing to estimate.
    QVERIFY(QFile::remove(output));
    QCOMPARE(video->data_rude("outsize"), QVariant(qlonglong(0)));
    QCOMPARE(video->data("outsize"), QVariant("0B"));

    // The mark hides even the 0B that was shown a moment ago.
    video->setTypeMark(OxmTaskItem::HasOutputProfiles);
    QCOMPARE(video->data("outsize"), QVariant());
}

void TestTaskColumns::paintingWritesNoLog()
{
    TaskTree tree;
    // The loop below reads only the keys named here, so a new column with its own rules has to be
    // added by hand.
    const QStringList keys{"name",          "status",        "left_time",   "file_size",    "format",
                           "url",           "outsize",       "bitrate",     "duration",     "start_time",
                           "chapter_count", "stream_count",  "video_count", "audio_count",  "subtitle_count",
                           "video_bitrate", "audio_bitrate", "frame_rate",  "aspect_ratio", "sample_rate",
                           "channels",      "video_size",    "target",      "track",        "year"};
    // Neither text is a plain number, so the conversions that fail have to stay quiet too.
    tree.add(Video, nullptr, {{"aspect_ratio", "16:9"}, {"frame_rate", "fast"}});
    // A row of every kind, in the places the task list gives them.
    for (ITEM_TYPE top : {UnknownFile, DvdImage, AudioCdRoot, CueSheetRoot, Audio, Picture})
        tree.add(top);
    OxmTaskItem *title = tree.add(Title);
    tree.add(Chapter, title);
    // The inner call makes the folder, which then becomes the parent of the profile.
    tree.add(OutputProfile, tree.add(ProfileFolder, title))->setProfileType(Title);
    OxmTaskItem *clip = tree.add(Clip);
    clip->setTypeMark(OxmTaskItem::ClipsMerged);
    tree.add(Segment, clip);
    OxmTaskItem *joined = tree.add(JointVideo);
    tree.add(VideoComponent, joined);
    tree.add(OutputProfile, tree.add(ProfileFolder, joined))->setProfileType(JointVideo);
    tree.add(AudioComponent, tree.add(JointAudio));
    tree.add(Picture, tree.add(JointPictures));
    tree.add(CueTrack, tree.add(CdTrack));

    LogPoints points(QStringLiteral("taskcolumns.cpp"));
    tree.model.rootItem()->forEachDescendant([&](OxmTaskItem *item) {
        for (const QString &key : keys) {
            // The answers are thrown away: only the log entries made on the way matter.
            item->data(key);
            item->data_rude(key);
        }
        if (item->itemType() != UnknownFile)
            item->getFirstImage();
        return true;
    });
    QCOMPARE(points.count(), 0);
    QCOMPARE(QFileInfo(LogPoints::firstFile()).size(), 0); // nor any other file of the library
}

OXM_TEST_MAIN(TestTaskColumns)
#include "tst_taskcolumns.moc"
