/*
 * Checks how the start and length of a task become the engine's -ss and -t options, and the same
 * range as numbers in milliseconds. The parsing of profile times and the formatting of seconds are
 * tested on their own first. The options test then builds an item of a given shape in a fresh
 * TaskTree, sets its profile values and perhaps an audio file, and asks both forms of
 * durationParams. The last test reads the start within the source from a segment and from an
 * output below it. No engine is started; every expected value follows from the times in its row.
 */
#include "commandline/timeoptions.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/taskfixture.h"
#include "profiles/profilekeys.h"
#include "support/sandbox.h"

using namespace ItemDefines;

namespace {

using Props = QMap<QString, QVariant>;

// The shapes a task takes in these tests: the item whose options are asked, built in a fresh tree.
enum class Shape { Video, Segment, Title, OutputOfSegment, MergedSegment };

// Props go to the item whose times matter, which is not always the one returned: for
// OutputOfSegment they are set on the segment, and the returned output, two levels below, has none
// of its own.
OxmTaskItem *build(TaskTree &tree, Shape shape, const Props &props)
{
    switch (shape) {
    case Shape::Video:
        return tree.add(Video, nullptr, props);
    case Shape::Segment:
        return tree.add(Segment, tree.add(Clip), props);
    case Shape::MergedSegment: {
        OxmTaskItem *clip = tree.add(Clip);
        clip->setTypeMark(OxmTaskItem::ClipsMerged);
        return tree.add(Segment, clip, props);
    }
    case Shape::Title:
        return tree.add(Title, nullptr, props);
    case Shape::OutputOfSegment: {
        OxmTaskItem *segment = tree.add(Segment, tree.add(Clip), props);
        return tree.add(OutputProfile, tree.add(ProfileFolder, segment));
    }
    }
    return nullptr;
}

// Called after build and before the options are asked, since the values are stored in the item's
// own profile.
void useProfile(OxmTaskItem *item, const Props &params)
{
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        item->itemData()->profile().setParam(it.key(), it.value());
}

// Adds a checked audio effect that points to a file. That alone makes the options state a length,
// even where nothing is cut.
void chooseAudioFile(OxmTaskItem *item)
{
    item->itemData()->ensureEffectData().addDataItem(
        EffectCategory::Audio,
        {{EffectKey::AudioIsFile, true}, {EffectKey::AudioUrl, "/music/a.mp3"}, {EffectKey::CheckState, true}});
}

const Props twoMinutes{{"duration", "00:02:00.000"}};

} // namespace

// Needed for a Shape to travel through addColumn and QFETCH. It stands at global scope, as the
// macro requires, and before the first use in the class.
Q_DECLARE_METATYPE(Shape)

class TestTimeOptions : public QObject
{
    Q_OBJECT

private slots:
    void profileTimes_data();
    void profileTimes();
    void secondsTexts();
    void options_data();
    void options();
    void startWithinSource_data();
    void startWithinSource();
};

void TestTimeOptions::profileTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("ms");
    QTest::newRow("clock") << "1:30" << 90'000LL;
    // One minute and 2.5 seconds: 60,000 + 2,500 = 62,500 ms.
    QTest::newRow("clock with fraction") << "0:01:02.5" << 62'500LL;
    QTest::newRow("seconds") << "90" << 90'000LL;
    QTest::newRow("fraction of seconds") << "1.5" << 1500LL;
    // 0.0019 s is 1.9 ms, and the fraction is dropped, not rounded up to 2.
    QTest::newRow("cut toward zero") << "0.0019" << 1LL;
    QTest::newRow("zero") << "0" << 0LL;
    QTest::newRow("empty") << "" << 0LL;
    QTest::newRow("no number") << "soon" << 0LL;
    QTest::newRow("to the end") << "full" << 0LL;
    // From here on the texts parse as numbers or clocks but are no usable time. Negative, infinite
    // and undefined values give 0, and so does 1e300, whose milliseconds would not fit a qint64.
    QTest::newRow("negative") << "-5" << 0LL;
    QTest::newRow("negative clock") << "-1:00" << 0LL;
    QTest::newRow("infinite") << "inf" << 0LL;
    QTest::newRow("not a number") << "nan" << 0LL;
    QTest::newRow("beyond any media") << "1e300" << 0LL;
}

void TestTimeOptions::profileTimes()
{
    QFETCH(QString, text);
    QFETCH(qint64, ms);
    QCOMPARE(Ox::profileTimeMs(text), ms);
}

void TestTimeOptions::secondsTexts()
{
    // A start in whole seconds is written without a fraction, any other with three decimals; a
    // length has three decimals even when whole.
    QCOMPARE(TimeOptions::startText(90'000), "90");
    QCOMPARE(TimeOptions::startText(90'500), "90.500");
    QCOMPARE(TimeOptions::startText(1), "0.001");
    QCOMPARE(TimeOptions::lengthText(30'000), "30.000");
    QCOMPARE(TimeOptions::lengthText(0), "0.000");
    // An empty text and "full" in any case mean no limit. "0" does ask for a length, which the
    // options rows below treat separately.
    QVERIFY(!TimeOptions::asksForLength(""));
    QVERIFY(!TimeOptions::asksForLength("FULL"));
    QVERIFY(TimeOptions::asksForLength("0"));
}

void TestTimeOptions::options_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<Props>("props");
    QTest::addColumn<Props>("profile");
    QTest::addColumn<bool>("audioFile");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("length");

    const Props segment{{"duration", "00:00:30.000"}, {"start", "0:01:00"}};
    QTest::newRow("plain video") << Shape::Video << twoMinutes << Props{} << false << QStringList{} << 0LL << 120'000LL;
    QTest::newRow("segment") << Shape::Segment << segment << Props{} << false
                             << QStringList{"-ss", "60", "-t", "30.000"} << 60'000LL << 30'000LL;
    // The profile's start counts from the segment's start, and what it skips comes off the length:
    // 60 + 2.5 = 62.5 s and 30 - 2.5 = 27.5 s.
    QTest::newRow("segment with profile start") << Shape::Segment << segment << Props{{"ss", "2.5"}} << false
                                                << QStringList{"-ss", "62.500", "-t", "27.500"} << 62'500LL << 27'500LL;
    // In the option, 120 + 10 = 130 s; the number stays at the segment's own 10,000 ms.
    QTest::newRow("segment cut from a chapter: the options add the cut's start, the numbers do not")
        << Shape::Segment << Props{{"duration", "00:00:30.000"}, {"start", "0:00:10"}, {"source_start", "0:02:00"}}
        << Props{} << false << QStringList{"-ss", "130", "-t", "30.000"} << 10'000LL << 30'000LL;
    QTest::newRow("output of a segment reads the segment's range")
        << Shape::OutputOfSegment << segment << Props{} << false << QStringList{"-t", "30.000"} << 0LL << 30'000LL;
    QTest::newRow("dvd title with profile start") << Shape::Title << twoMinutes << Props{{"ss", "10"}} << false
                                                  << QStringList{"-ss", "10", "-t", "110.000"} << 10'000LL << 110'000LL;
    QTest::newRow("full length") << Shape::Video << twoMinutes << Props{{"t", "Full"}} << false << QStringList{} << 0LL
                                 << 120'000LL;
    QTest::newRow("profile length") << Shape::Video << twoMinutes << Props{{"t", "45"}} << false
                                    << QStringList{"-t", "45.000"} << 0LL << 45'000LL;
    // The 300 s asked for are capped at the 120 s the source has.
    QTest::newRow("profile length beyond the source") << Shape::Video << twoMinutes << Props{{"t", "0:05:00"}} << false
                                                      << QStringList{"-t", "120.000"} << 0LL << 120'000LL;
    QTest::newRow("profile length of 0: options convert all, numbers none")
        << Shape::Video << twoMinutes << Props{{"t", "0"}} << false << QStringList{} << 0LL << 0LL;
    // Compare "plain video": the same range without the audio file gives no options at all.
    QTest::newRow("added audio file gives the whole length")
        << Shape::Video << twoMinutes << Props{} << true << QStringList{"-t", "120.000"} << 0LL << 120'000LL;
    // The start is held at the source's end, 120 s, which leaves nothing: the 10 s asked for
    // shrink to 0.
    QTest::newRow("start beyond the end") << Shape::Video << twoMinutes << Props{{"ss", "500"}, {"t", "10"}} << false
                                          << QStringList{"-ss", "120", "-t", "0.000"} << 120'000LL << 0LL;
    QTest::newRow("negative start counts 0")
        << Shape::Video << twoMinutes << Props{{"ss", "-20"}} << false << QStringList{} << 0LL << 120'000LL;
    QTest::newRow("infinite length counts as none")
        << Shape::Video << twoMinutes << Props{{"t", "inf"}} << false << QStringList{} << 0LL << 0LL;
    // A segment of a merged clip gets no options, and its numbers ignore the profile's start:
    // 60,000 ms, not 65,000.
    QTest::newRow("not convertible") << Shape::MergedSegment << segment << Props{{"ss", "5"}} << false << QStringList{}
                                     << 60'000LL << 30'000LL;
}

void TestTimeOptions::options()
{
    QFETCH(Shape, shape);
    QFETCH(Props, props);
    QFETCH(Props, profile);
    QFETCH(bool, audioFile);
    QFETCH(QStringList, args);
    QFETCH(qint64, start);
    QFETCH(qint64, length);

    TaskTree tree;
    OxmTaskItem *item = build(tree, shape, props);
    useProfile(item, profile);
    if (audioFile)
        chooseAudioFile(item);
    QCOMPARE(item->durationParams(), args);
    // Starting at -1 shows that the call really sets both numbers, since 0 is a valid result. This
    // form returns an empty list and answers only through its two arguments.
    qint64 startMs = -1;
    qint64 lengthMs = -1;
    QCOMPARE(item->durationParams(startMs, lengthMs), QStringList());
    QCOMPARE(startMs, start);
    QCOMPARE(lengthMs, length);
}

void TestTimeOptions::startWithinSource_data()
{
    QTest::addColumn<Props>("props");
    QTest::addColumn<qint64>("ms");
    QTest::newRow("nothing") << Props{} << 0LL;
    QTest::newRow("clock start") << Props{{"start", "0:00:10"}} << 10'000LL;
    // Here the cut's start is added, 10 + 120 = 130 s, unlike the start number from
    // durationParams.
    QTest::newRow("cut from a chapter") << Props{{"start", "0:00:10"}, {"source_start", "0:02:00"}} << 130'000LL;
    // The stored value is used instead of "start", not added to it, and isMs gives its unit: 12
    // means 12,000 ms here and 12 ms in the next row.
    QTest::newRow("stored seconds replace the start")
        << Props{{"start", "0:00:10"}, {"realStart", 12}, {"isMs", false}} << 12'000LL;
    QTest::newRow("stored milliseconds") << Props{{"start", "0:00:10"}, {"realStart", 12}, {"isMs", true}} << 12LL;
    // What counts is that a value is stored, not that it differs from 0; otherwise this row would
    // give 10,000.
    QTest::newRow("stored 0 counts") << Props{{"start", "0:00:10"}, {"realStart", 0}} << 0LL;
    QTest::newRow("stored start needs a start") << Props{{"realStart", 12}} << 0LL;
}

void TestTimeOptions::startWithinSource()
{
    QFETCH(Props, props);
    QFETCH(qint64, ms);

    TaskTree tree;
    OxmTaskItem *segment = tree.add(Segment, tree.add(Clip), props);
    QCOMPARE(segment->getItemStartTime(), ms);
    // An output reads its source past the profile folder, its own properties not at all.
    OxmTaskItem *output = tree.add(OutputProfile, tree.add(ProfileFolder, segment), {{"start", "0:09:00"}});
    QCOMPARE(output->getItemStartTime(), ms);
}

OXM_TEST_MAIN(TestTimeOptions)
#include "tst_timeoptions.moc"
