#include "support/sandbox.h"

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"

#include <cstring>

using Map = QMap<QString, QVariant>;
Q_DECLARE_METATYPE(Map)

namespace {

// The record that clip editing hands over for index 2, from 65.25 s to 130 s.
Map segmentRecord(bool inMs)
{
    Map record{{"start", inMs ? 65'250 : 65},
               {"end", inMs ? 130'000 : 130},
               {"max", inMs ? 300'000 : 300},
               {"index", 2},
               {"uniqueID", 9},
               {"thumbPath", "/tmp/thumb.png"}};
    if (inMs)
        record.insert("isMs", true);
    return record;
}

} // namespace

class TestSegments : public QObject
{
    Q_OBJECT

private slots:
    void an_empty_record_changes_nothing()
    {
        OxmTaskItemData store;
        store.setName("Holiday");
        store.setDataDirty(false);
        QCOMPARE(store.SetClipInfoFromMap({}, false), 0);
        QCOMPARE(store.props().size(), 1);
        QVERIFY(!store.isDataDirty());
    }

    void a_segment_is_named_and_timed_data()
    {
        QTest::addColumn<bool>("inMs");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<qint64>("playingMs");
        QTest::newRow("milliseconds") << true << "Holiday - Segment2(00:01:05.250-00:02:10.000)"
                                      << "00:01:04.750" << 64'750LL;
        QTest::newRow("seconds") << false << "Holiday - Segment2(00:01:05-00:02:10)"
                                 << "00:01:05" << 65'000LL;
    }

    void a_segment_is_named_and_timed()
    {
        QFETCH(bool, inMs);
        OxmTaskItemData store;
        store.setName("Holiday");
        store.SetClipInfoFromMap(segmentRecord(inMs), false);
        QTEST(store.name(), "name");
        QCOMPARE(store.propValue(Prop::SegmentOriginalName), QVariant("Holiday"));
        QTEST(store.propValue(Prop::Duration).toString(), "duration");
        QCOMPARE(store.propValue(Prop::RealStart), QVariant(inMs ? 65'250 : 65));
        QCOMPARE(store.propValue(Prop::IsMs), QVariant(inMs));
        QCOMPARE(store.propValue(Prop::ThumbPath), QVariant("/tmp/thumb.png"));
        QCOMPARE(store.propValue(Prop::FirstFrameImage), QVariant("/tmp/thumb.png"));
        QVERIFY(!store.props().contains(Prop::SegmentIndex));
        // Seconds are scaled once, here: 65 s play 65 s, not 65 ms.
        QTEST(store.duration(), "playingMs");

        SegmentInfo info;
        store.clipInfo(info);
        QCOMPARE(info.start, 65'000 + (inMs ? 250 : 0));
        QCOMPARE(info.end, 130'000);
        QCOMPARE(info.max, 300'000);
        QCOMPARE(info.uniqueID, 9);
        QCOMPARE(info.isMs, inMs);
    }

    void labels_never_pile_up()
    {
        OxmTaskItemData store;
        store.setName("Holiday");
        store.SetClipInfoFromMap(segmentRecord(false), false);
        Map later = segmentRecord(false);
        later.insert("index", 3);
        store.SetClipInfoFromMap(later, false);
        QCOMPARE(store.name(), "Holiday - Segment3(00:01:05-00:02:10)");
    }

    void an_edited_or_output_name_stays()
    {
        for (bool profileItem : {false, true}) {
            OxmTaskItemData store;
            store.setName("Mine");
            if (!profileItem)
                store.setNameEditByUser();
            store.SetClipInfoFromMap(segmentRecord(true), profileItem);
            QCOMPARE(store.name(), "Mine");
            QVERIFY(!store.props().contains(Prop::SegmentOriginalName));
            QCOMPARE(store.propValue(Prop::Start), QVariant("00:01:05.250"));
        }
    }

    void times_past_a_day_and_before_zero()
    {
        OxmTaskItemData store;
        store.setName("Long");
        Map record{{"start", 86'399'000}, {"end", 90'000'000}, {"index", 1}, {"isMs", true}};
        store.SetClipInfoFromMap(record, false);
        QCOMPARE(store.name(), "Long - Segment1(23:59:59.000-25:00:00.000)");
        QCOMPARE(store.propValue(Prop::Duration), QVariant("01:00:01.000"));

        record = {{"start", 5}, {"end", 2}, {"index", -1}};
        store.SetClipInfoFromMap(record, false);
        QCOMPARE(store.propValue(Prop::Duration), QVariant(""));
        QCOMPARE(store.name(), "Long - Segment-1(00:00:05-00:00:02)");
    }

    void an_audio_segment_has_no_picture_of_its_own()
    {
        OxmTaskItemData store;
        Map record = segmentRecord(true);
        record.insert("isAudioSegment", true);
        store.SetClipInfoFromMap(record, false);
        QCOMPARE(store.propValue(Prop::FirstFrameImage), QVariant(""));
        QVERIFY(store.propValue(Prop::ThumbPath).toString() != "/tmp/thumb.png");
    }

    void playing_length_data()
    {
        QTest::addColumn<Map>("props");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("nothing") << Map{} << 0LL;
        QTest::newRow("whole source") << Map{{"duration", "00:00:10"}} << 10'000LL;
        QTest::newRow("raw cut without unit")
            << Map{{"realStart", 2000}, {"realEnd", 9000}, {"duration", "00:00:10"}} << 7000LL;
        QTest::newRow("raw cut in milliseconds") << Map{{"realStart", 0}, {"realEnd", 500}, {"isMs", true}} << 500LL;
        QTest::newRow("raw cut in seconds past 32 bits")
            << Map{{"realStart", 0}, {"realEnd", 3'000'000}, {"isMs", false}} << 3'000'000'000LL;
    }

    void playing_length()
    {
        QFETCH(Map, props);
        OxmTaskItemData store;
        store.setProps(props);
        QTEST(store.duration(), "ms");
    }

    void transition_settings_data()
    {
        QTest::addColumn<Map>("props");
        QTest::addColumn<Map>("transition");
        QTest::newRow("no pattern") << Map{{"trans_enable", 2}} << Map{};
        QTest::newRow("enabled") << Map{{"trans_pattern", "Fade"}, {"trans_enable", 2}}
                                 << Map{{"trans_length", 0},
                                        {"trans_pattern", "Fade"},
                                        {"trans_enable", 2},
                                        {"_checkstate", true}};
        QTest::newRow("partly checked") << Map{{"trans_pattern", "Fade"}, {"trans_enable", 1}, {"trans_length", 800}}
                                        << Map{{"trans_length", 800},
                                               {"trans_pattern", "Fade"},
                                               {"trans_enable", 1},
                                               {"_checkstate", false}};
    }

    void transition_settings()
    {
        QFETCH(Map, props);
        OxmTaskItemData store;
        store.setProps(props);
        QTEST(store.transitionData(), "transition");
    }

    void the_transition_table()
    {
        QCOMPARE(g_transCount(), 71);
        QVERIFY(!g_transAll[71].displayName && !g_transAll[71].preview && !g_transAll[71].pattern);
        QCOMPARE(g_transAll[0].pattern, "Dissolve.pat");
        QCOMPARE(g_transAll[31].displayName, "Close, Vertical");
        QCOMPARE(g_transAll[31].preview, "/GIFs/close_horizontal.gif");
        QCOMPARE(g_transAll[31].pattern, "LeftRight to Center(Wipe).pat");
        QCOMPARE(g_transAll[59].preview, "/GIFs/squeeze_1_left.gif");
        QCOMPARE(g_transAll[70].pattern, "Top to Bottom(Slide vs Shrink).pat");
        for (int i = 0; i < 71; ++i) {
            for (int j = i + 1; j < 71; ++j)
                QVERIFY2(std::strcmp(g_transAll[i].displayName, g_transAll[j].displayName) != 0,
                         g_transAll[i].displayName);
        }
    }

    void random_transitions_start_from_the_host_defaults()
    {
        QCOMPARE(OxmTaskItemData::getDefaultTransition(), Map{});
        QCOMPARE(OxmTaskItemData::getRandTransition(0), (Map{{"trans_pattern", "Fade"}}));
        QCOMPARE(OxmTaskItemData::getRandTransition(71), OxmTaskItemData::getRandTransition(0));
        QCOMPARE(OxmTaskItemData::getRandTransition(70).value("trans_pattern"), QVariant("Squeeze(3), Down"));
        QCOMPARE(OxmTaskItemData::getRandTransition(-1).value("trans_pattern"), QVariant("Squeeze(3), Down"));

        const Map defaults{{"trans_enable", 2}, {"trans_length", 1000}, {"trans_pattern", "Push, Left"}};
        OxmTaskItemData::setDefaultTransition(defaults);
        OxmTaskItemData::setDefaultTransitionForVideoAudio({{"trans_length", 5}});
        Map copy = OxmTaskItemData::getDefaultTransition();
        copy.insert("trans_length", 1);
        QCOMPARE(OxmTaskItemData::getDefaultTransition(), defaults);
        QCOMPARE(OxmTaskItemData::getRandTransition(1),
                 (Map{{"trans_enable", 2}, {"trans_length", 1000}, {"trans_pattern", "Push, Left"}}));
        QCOMPARE(OxmTaskItemData::getRandTransition(2).value("trans_length"), QVariant(1000));
        QCOMPARE(OxmTaskItemData::getDefaultTransitionForVideoAudio(), (Map{{"trans_length", 5}}));
    }
};

OXM_TEST_MAIN(TestSegments)
#include "tst_segments.moc"
