#include "../items/logpoints.h"
#include "support/sandbox.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "profiles/oxprofilemanager.h"

#include <QDir>

using Map = QMap<QString, QVariant>;
Q_DECLARE_METATYPE(Map)

namespace {

OxProfileManager *manager()
{
    return OxProfileManager::instance(nullptr, false);
}

Map stream(const QString &type, const Map &more = {})
{
    Map record = more;
    record.insert(Key::Type, type);
    return record;
}

void addAudioEntries(OxmTaskItemData &store, int count)
{
    store.setEffectData(new OxEffectModel);
    for (int i = 0; i < count; ++i)
        store.effectData()->addDataItem(EffectCategory::Audio, {{EffectKey::TrackId, QString::number(i + 4)}});
}

} // namespace

class TestTaskItemData : public QObject
{
    Q_OBJECT

private slots:
    void new_store_is_empty_and_dirty()
    {
        OxmTaskItemData store;
        QVERIFY(!store.effectData());
        QVERIFY(store.isDataDirty());
        QVERIFY(!store.isDecodeFormatDetermined());
        QCOMPARE(store.status().m_status, -1);
        QCOMPARE(store.status().m_result, -1);
        QCOMPARE(store.status().m_progress, -1.0);
        QCOMPARE(store.url(), QString());
        QCOMPARE(store.bitrate(), 0);
        QVERIFY(!store.isMs());
        QVERIFY(!store.isShutter3D());
        QCOMPARE(store.imageTempSize(), QSize(-1, -1));
        int start = 7;
        QVERIFY(!store.realStartTime(start));
        QCOMPARE(start, 0);
        QVERIFY(!store.propValue("anything").isValid());
        QVERIFY(store.props().isEmpty()); // reading added no key
        QCOMPARE(store.streamCount(), 0);
        QCOMPARE(store.chapterCount(), 0);
    }

    void getters_convert_stored_values()
    {
        OxmTaskItemData store;
        store.setName("12");
        QCOMPARE(store.name(), "12");
        QCOMPARE(store.profileFolderChildCount(), 12);
        store.setName("Movie");
        QCOMPARE(store.profileFolderChildCount(), 0);

        int start = -1;
        store.setRealStartTime(0);
        QVERIFY(store.realStartTime(start));
        QCOMPARE(start, 0);
        store.setPropValue(Prop::RealStart, "abc");
        QVERIFY(!store.realStartTime(start));
        QCOMPARE(start, 0);

        store.setPropValue(Prop::ImageTempSize, QSize(640, 480));
        QCOMPARE(store.imageTempSize(), QSize(640, 480));
        store.setFormat("matroska");
        QCOMPARE(store.format(), store.formatName());
    }

    void shutter_3d_needs_flag_and_layout_data()
    {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("shutter");
        QTest::newRow("flag off") << false << 14 << false;
        QTest::newRow("other layout") << true << 13 << false;
        QTest::newRow("frame sequential") << true << 14 << true;
    }

    void shutter_3d_needs_flag_and_layout()
    {
        QFETCH(bool, flag);
        QFETCH(int, layout);
        OxmTaskItemData store;
        store.setPropValue(Prop::Effect3DFlag, flag);
        store.setPropValue(Prop::Effect3DOutputType, layout);
        QTEST(store.isShutter3D(), "shutter");
    }

    void profile_settings_come_from_the_profile_only()
    {
        OxmTaskItemData store;
        store.setPropValue("pass", true);
        store.setPropValue("/ext_name", "mkv");
        QVERIFY(!store.is2PassMode());
        QCOMPARE(store.extName(), QString());
        store.profile().setParam(Param::TwoPass, true);
        store.profile().setParam(Param::ExtName, "mp4");
        QVERIFY(store.is2PassMode());
        QCOMPARE(store.extName(), "mp4");
    }

    void a_name_renames_the_output_of_a_bound_profile()
    {
        OxmTaskItemData unbound;
        unbound.setName("Holiday");
        QVERIFY(!unbound.profile().hasParam(Param::FileName));

        OxmTaskItemData store;
        store.profile().setUrl(manager()->templateUrl("mp4", {}));
        store.profile().setParam(Param::FileName, "Old");
        store.setName("Holiday");
        QCOMPARE(store.profile().param(Param::FileName), QVariant("Holiday"));
        store.setProfileFolderChildCount(3);
        QCOMPARE(store.propValue(Prop::Name), QVariant(3));
        QCOMPARE(store.profile().param(Param::FileName), QVariant(3));

        store.setDataDirty(false);
        store.setProfileFolderChildCount(3);
        QVERIFY(store.isDataDirty());
        store.setDataDirty(false);
        store.setProps({{"name", "Other"}});
        QVERIFY(!store.isDataDirty());
        QCOMPARE(store.name(), "Other");
    }

    void assignment_copies_all_but_the_decoder_choice()
    {
        OxmTaskItemData source;
        source.setName("Holiday");
        source.setStreams({stream("video")});
        source.addChapter({{"name", "One"}});
        source.status().m_status = Oxm::Working;
        source.setEffectData(new OxEffectModel);
        source.effectData()->addDataItem(EffectCategory::Audio, {{EffectKey::AudioUrl, "a"}});
        source.setDataDirty(false);
        source.setDecodeFormatDetermined(true);

        OxmTaskItemData copy;
        copy = source;
        QCOMPARE(copy.name(), "Holiday");
        QCOMPARE(copy.streamCount(), 1);
        QCOMPARE(copy.chapterCount(), 1);
        QCOMPARE(copy.status().m_status, int(Oxm::Working));
        QVERIFY(!copy.isDataDirty());
        QVERIFY(!copy.isDecodeFormatDetermined());
        QVERIFY(copy.effectData() && copy.effectData() != source.effectData());
        QCOMPARE(copy.effectData()->childCount(EffectCategory::Audio), 1);

        source.effectData()->addDataItem(EffectCategory::Audio, {{EffectKey::AudioUrl, "b"}});
        QCOMPARE(copy.effectData()->childCount(EffectCategory::Audio), 1);

        copy.assign(&copy);
        QCOMPARE(copy.name(), "Holiday");

        OxmTaskItemData plain;
        copy = plain;
        QVERIFY(!copy.effectData());
        QVERIFY(copy.isDataDirty());
    }

    void effect_model_by_reference_survives_its_own_model()
    {
        OxmTaskItemData store;
        OxEffectModel model;
        model.addDataItem(EffectCategory::Subtitle, {{EffectKey::SubUrl, "x"}});
        store.setDataDirty(false);
        store.setEffectData(model);
        QVERIFY(store.isDataDirty());
        QCOMPARE(store.effectData()->childCount(EffectCategory::Subtitle), 1);
        store.setEffectData(*store.effectData());
        QCOMPARE(store.effectData()->childCount(EffectCategory::Subtitle), 1);

        OxmTaskItemData handed;
        handed.setDataDirty(false);
        auto *own = new OxEffectModel;
        handed.setEffectData(own);
        QVERIFY(handed.isDataDirty());
        QCOMPARE(handed.effectData(), own);
        handed.setEffectData(own); // handing the same model again keeps it alive
        QCOMPARE(handed.effectData()->childCount(EffectCategory::Subtitle), 0);

        OxmTaskItemData copied;
        copied.setDataDirty(false);
        OxEffectModel &made = copied.ensureEffectData();
        QCOMPARE(copied.effectData(), &made);
        QCOMPARE(&copied.ensureEffectData(), &made);
        QVERIFY(!copied.isDataDirty());
    }

    void display_name_data()
    {
        QTest::addColumn<Map>("props");
        QTest::addColumn<QString>("shown");
        QTest::newRow("own name") << Map{{"name", "Mine"}, {"url", "/films/Holiday.mp4"}} << "Mine";
        QTest::newRow("empty name") << Map{{"name", ""}, {"url", "/films/Holiday.mp4"}} << "";
        QTest::newRow("no name") << Map{{"url", "/films/Holiday.mp4"}} << "Holiday";
    }

    void display_name()
    {
        QFETCH(Map, props);
        OxmTaskItemData store;
        store.setProps(props);
        QTEST(store.displayName(), "shown");
    }

    void media_type_data()
    {
        QTest::addColumn<Map>("props");
        QTest::addColumn<QVector<Map>>("streams");
        QTest::addColumn<QString>("kind");
        const Map file{{"url", "/films/a.mp4"}};
        QTest::newRow("video and audio") << file << QVector<Map>{stream("audio"), stream("video")} << "video";
        QTest::newRow("audio only") << file << QVector<Map>{stream("audio")} << "audio";
        QTest::newRow("no streams") << file << QVector<Map>{} << "unknown";
        QTest::newRow("scheme") << Map{{"url", "dvd:///dev/sr0"}} << QVector<Map>{stream("video")} << "dvd";
        QTest::newRow("stored kind wins")
            << Map{{"url", "/films/a.mp4"}, {"media_type", "picture"}} << QVector<Map>{stream("video")} << "picture";
    }

    void media_type()
    {
        QFETCH(Map, props);
        QFETCH(QVector<Map>, streams);
        OxmTaskItemData store;
        store.setProps(props);
        store.setStreams(streams);
        QTEST(store.mediaType(), "kind");
    }

    void task_length_within_the_profile_clip_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("length");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("start before the source") << "-5"
                                                 << "" << 60'000LL;
        QTest::newRow("start beyond the end") << "70"
                                              << "" << 0LL;
        QTest::newRow("inner clip") << "10"
                                    << "10" << 10'000LL;
        QTest::newRow("end beyond the source") << "0"
                                               << "90" << 60'000LL;
    }

    void task_length_within_the_profile_clip()
    {
        QFETCH(QString, start);
        QFETCH(QString, length);
        OxmTaskItemData store;
        store.setPropValue(Prop::Duration, "00:01:00");
        store.profile().setParam(Param::Start, start);
        store.profile().setParam(Param::Length, length);
        QTEST(store.taskDuration(), "ms");
    }

    void size_text_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0LL << "B" << 1 << "0B";
        QTest::newRow("below a kilobyte") << 1023LL << "B" << 1 << "1023B";
        QTest::newRow("a kilobyte") << 1024LL << "B" << 1 << "1.0 KB";
        QTest::newRow("whole kilobytes") << 2048LL << "B" << 0 << "2 KB";
        QTest::newRow("a gigabyte") << (1LL << 30) << "B" << 1 << "1.0 GB";
        QTest::newRow("the large step") << (1000LL << 30) << "B" << 1 << "1.0 TB";
        QTest::newRow("just below it") << (999LL << 30) << "B" << 1 << "999.0 GB";
        QTest::newRow("no unit") << (1LL << 20) << "" << 2 << "1.00 M";
    }

    void size_text()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, unit);
        QFETCH(int, precision);
        QTEST(OxmTaskItemData::dataSizeString(bytes, unit, precision), "text");
    }

    void cover_paths_are_kept_from_the_first_call()
    {
        const QString cd = OxmTaskItemData::localDefaultCDCover();
        QCOMPARE(cd, QDir::toNativeSeparators(OxPref::skinDir() + "/cover.png"));
        QVERIFY(OxmTaskItemData::localDefaultDvdCover().endsWith("defaultdvdcover-big.png"));
        QCOMPARE(OxmTaskItemData::localDefaultCDCover(), cd);
    }

    void streams_are_found_by_exact_kind()
    {
        OxmTaskItemData store;
        store.setStreams({stream("video", {{"width", 720}, {"height", 576}}), stream("audio", {{"index", "0.1"}}),
                          stream("audio", {{"channels", 6}})});
        QCOMPARE(store.streamIndex("audio"), 1);
        QCOMPARE(store.streamIndex("Audio"), -1);
        QCOMPARE(store.streamCount("video"), 1);
        QCOMPARE(store.streams("audio").size(), 2);
        QCOMPARE(store.streams("audio").at(1).value("channels"), QVariant(6));
        QVERIFY(store.streams("Audio").isEmpty());
        QCOMPARE(store.videoSize(), QSize(720, 576));
        QCOMPARE(store.streamMapID(1), "0.1");
        QCOMPARE(store.channels(2), "6");

        OxmTaskItemData copy;
        copy = store;
        copy.stream(0)->insert("width", 1);
        QCOMPARE(store.width(0), 720);
        QVERIFY(!copy.stream(3));
        QVERIFY(!copy.stream(-1));
    }

    void stream_reads_out_of_range_are_logged()
    {
        OxmTaskItemData store;
        store.setStreams({stream("video")});
        const LogPoints points("streams.cpp");
        QVERIFY(!store.streamProp(-1, "width").isValid());
        QVERIFY(!store.streamProp(1, "width").isValid());
        QCOMPARE(store.width(1), 0);
        QCOMPARE(points.count(), 3);
    }

    void video_props_without_video()
    {
        OxmTaskItemData store;
        store.setStreams({stream("audio")});
        QCOMPARE(store.videoSize(), QSize(0, 0));
        QCOMPARE(store.streamVideoProp("width"), QVariant(0));
        store.setStreams({stream("video")});
        QVERIFY(!store.streamVideoProp("rotate").isValid());
    }

    void source_values_prefer_the_task()
    {
        OxmTaskItemData store;
        store.setStreams({stream("video", {{"duration", "00:00:09"}})});
        QCOMPARE(store.srcPropValue("duration", true), QVariant("00:00:09"));
        store.setPropValue("duration", "00:00:10");
        QCOMPARE(store.srcPropValue("duration", true), QVariant("00:00:10"));

        const LogPoints points("streams.cpp");
        QVERIFY(!store.srcPropValue("sample_rate", false).isValid());
        QCOMPARE(points.count(), 1);
    }

    void track_counts_come_from_the_effect_model()
    {
        OxmTaskItemData store;
        store.setStreams({stream("audio"), stream("subtitle")});
        QCOMPARE(store.streamCount("audio"), 0);
        QCOMPARE(store.streamCount("subtitle"), 0);
        QCOMPARE(store.audioIndex(), -2);

        addAudioEntries(store, 2);
        QCOMPARE(store.streamCount("audio"), 2);
        QCOMPARE(store.audioIndex(), -2); // nothing chosen
        store.effectData()->selectItemByKey(EffectCategory::Audio, EffectKey::TrackId, "5");
        QCOMPARE(store.audioIndex(), 5);
    }

    void chapters_are_kept_as_copies()
    {
        OxmTaskItemData store;
        Map chapter{{"name", "One"}};
        store.addChapter(chapter);
        chapter.insert("name", "Changed");
        QCOMPARE(store.chapterCount(), 1);
        QCOMPARE(store.chapter(0)->value("name"), QVariant("One"));
        QVERIFY(!store.chapter(1));
        QVERIFY(!store.chapter(-1));
        store.clearChapters();
        QCOMPARE(store.chapterCount(), 0);
    }

    void language_names_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("capitals") << "ENG"
                                  << "English";
        QTest::newRow("bibliographic") << "ger"
                                       << "German";
        QTest::newRow("terminology") << "deu"
                                     << "German";
        QTest::newRow("name cut at the semicolon") << "spa"
                                                   << "Spanish";
        QTest::newRow("no code") << "xyz"
                                 << "xyz";
        QTest::newRow("a name is no code") << "English"
                                           << "English";
        QTest::newRow("empty") << ""
                               << "";
    }

    void language_names()
    {
        QFETCH(QString, code);
        QTEST(OxmTaskItemData::getLanguageString(code), "name");
    }

    void metadata_keys()
    {
        QVERIFY(OxmTaskItemData::isMetadata("timstamp"));
        QVERIFY(OxmTaskItemData::isMetadata("origaritist"));
        QVERIFY(!OxmTaskItemData::isMetadata("Title"));
        QVERIFY(!OxmTaskItemData::isMetadata(""));
    }

    void a_new_profile_takes_the_task_name_kind_and_tags_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("withManager");
        QTest::addColumn<bool>("tags");
        QTest::newRow("format with tags") << "mp4" << true << true;
        QTest::newRow("format without tags") << "mpg" << true << false;
        QTest::newRow("no manager") << "mp4" << false << false;
    }

    void a_new_profile_takes_the_task_name_kind_and_tags()
    {
        QFETCH(QString, extension);
        QFETCH(bool, withManager);
        QFETCH(bool, tags);
        OxmTaskItemData store;
        store.setProps({{"url", "/films/Holiday.mp4"},
                        {"title", "Sea"},
                        {"year", 2009},
                        {"lyrics", "la"},
                        {"Title", "wrong case"}});
        store.profile().setMediaType("video");
        OxmProfileData chosen(manager()->templateUrl(extension, {}), {});
        QVERIFY(!chosen.url().isEmpty());
        chosen.setMediaType("audio");
        chosen.setParam(Param::FileName, "Other");
        chosen.setParam("album", "Kept");
        store.setDataDirty(false);

        store.setProfileData(chosen, withManager ? manager() : nullptr);
        QVERIFY(store.isDataDirty());
        QCOMPARE(store.profile().mediaType(), "video");
        QCOMPARE(store.profile().param(Param::FileName), QVariant("Holiday"));
        QCOMPARE(store.profile().param("lyrics"), QVariant("la"));
        QCOMPARE(store.profile().param("album"), QVariant("Kept"));
        QVERIFY(!store.profile().hasParam("Title"));
        QCOMPARE(store.profile().hasParam("title"), tags);
        if (tags)
            QCOMPARE(store.profile().param("year"), QVariant("2009"));

        store.setDataDirty(false);
        store.copyMetadataFromSource(manager());
        QVERIFY(!store.isDataDirty());
    }
};

OXM_TEST_MAIN(TestTaskItemData)
#include "tst_taskitemdata.moc"
