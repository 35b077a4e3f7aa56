/*
 * Checks how a set of DVD reader options becomes an engine argument list, one comma-separated text
 * and stored preferences, and how title and chapter items take such a set over. Preferences are
 * state shared by the tests, so they are cleared before each one. Most expected lists are
 * variations of one default list, so a changed default has to be edited there and in the literal
 * text form. Values are compared as numbers where text was stored, because the set converts what
 * it reads.
 */
#include "commandline/oxmdvdsetting.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"

#include "items/taskfixture.h"
#include "support/sandbox.h"

namespace {

using Map = QMap<QString, QVariant>;

// The engine options of a set with every default, in key order.
const QStringList defaultOptions{
    "-av_synch",     "0", "-deinterlace_ifo", "3", "-demacro",     "1",  "-detect_24hz",     "1", "-dolby",  "1",
    "-downsampling", "2", "-force_24hz",      "0", "-save_buffer", "10", "-save_buffer_loc", "0", "-volume", "3"};

// Drops two entries at the option's index, the name and its value. An option that is not in the
// list is skipped, and the caller's list stays as it was because the parameter is a copy.
QStringList without(QStringList list, const QStringList &options)
{
    for (const QString &option : options) {
        const qsizetype at = list.indexOf(option);
        if (at >= 0)
            list.remove(at, 2);
    }
    return list;
}

// The option must be in the list. For a missing one indexOf gives -1, and the value would land on
// entry 0, which is the first option's name.
QStringList with(QStringList list, const QString &option, const QString &value)
{
    list[list.indexOf(option) + 1] = value;
    return list;
}

// Walks the parameter table instead of a list of its own, so a row added to DVD_PARAMS is cleared
// too.
void clearPreferences()
{
    for (const DvdParam &row : DVD_PARAMS)
        OxPref::remove(dvdPreferenceKey(QLatin1StringView(row.key)));
}

} // namespace

class TestDvdSetting : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so a value saved by one test
    // cannot change the defaults that the next one expects.
    void init() { clearPreferences(); }

    void a_set_gives_the_engine_options_of_its_values_data()
    {
        QTest::addColumn<Map>("values");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("defaults") << Map{} << defaultOptions;
        // dvd_buffer_enable is not written as an option. Its off state shows in the missing
        // -save_buffer and -save_buffer_loc pairs.
        QTest::newRow("buffering off drops its two options")
            << Map{{"dvd_buffer_enable", 0}} << without(defaultOptions, {"-save_buffer", "-save_buffer_loc"});
        QTest::newRow("buffering stored as text")
            << Map{{"dvd_buffer_enable", "0"}} << without(defaultOptions, {"-save_buffer", "-save_buffer_loc"});
        QTest::newRow("buffering stored as a bool's text")
            << Map{{"dvd_buffer_enable", "false"}} << without(defaultOptions, {"-save_buffer", "-save_buffer_loc"});
        QTest::newRow("a switch stored as a bool's text")
            << Map{{"force_24hz", "True"}} << with(defaultOptions, "-force_24hz", "1");
        QTest::newRow("only a volume") << Map{{"volume", 1.5}} << with(defaultOptions, "-volume", "1.5");
        // One third is expected with fifteen significant digits, more than the six that
        // QString::number gives by default.
        QTest::newRow("a volume of many digits")
            << Map{{"volume", 1.0 / 3.0}} << with(defaultOptions, "-volume", "0.333333333333333");
        QTest::newRow("a volume as text") << Map{{"volume", "2.25"}} << with(defaultOptions, "-volume", "2.25");
        QTest::newRow("a switch as a bool") << Map{{"dolby", false}} << with(defaultOptions, "-dolby", "0");
        // "odd" does not read as a number, so deinterlace_ifo keeps its default of 3.
        QTest::newRow("unreadable text is the default") << Map{{"deinterlace_ifo", "odd"}} << defaultOptions;
        // use_aspi belongs to the set, as the text form below shows, but is not an engine option.
        // angle and subtitle are not part of the set.
        QTest::newRow("other keys stay out") << Map{{"angle", 2}, {"use_aspi", 0}, {"subtitle", 1}} << defaultOptions;
    }

    void a_set_gives_the_engine_options_of_its_values()
    {
        QFETCH(Map, values);
        QFETCH(QStringList, options);
        OxmDVDSetting set;
        set.m_params.insert("volume", 9.0); // what the set held before never matters
        set.fromMap(values);
        QCOMPARE(set.createENCParams(), options);
        // Twelve entries are the ten options of defaultOptions plus dvd_buffer_enable and
        // use_aspi. The count holds for each row, so missing keys are filled in and foreign ones
        // such as angle are not kept.
        QCOMPARE(set.m_params.size(), 12);
    }

    void the_text_form_holds_every_option()
    {
        OxmDVDSetting set;
        // Each name and value has a comma in front, so the text starts with one.
        QCOMPARE(set.createAVPParams(), QStringLiteral(",av_synch,0,deinterlace_ifo,3,demacro,1,detect_24hz,1,dolby,1,"
                                                       "downsampling,2,dvd_buffer_enable,1,force_24hz,0,save_buffer,10,"
                                                       "save_buffer_loc,0,use_aspi,1,volume,3"));
    }

    void preferences_round_trip_as_typed_values()
    {
        OxmDVDSetting fresh;
        fresh.fromSetting();
        QCOMPARE(fresh.createENCParams(), defaultOptions);

        // What the settings file gives back is text.
        OxPref::setValue(dvdPreferenceKey(DvdKey::Dolby), QStringLiteral("0"));
        OxPref::setValue(dvdPreferenceKey(DvdKey::Volume), QStringLiteral("4.5"));
        OxPref::setValue(dvdPreferenceKey(DvdKey::SaveBuffer), QStringLiteral("many"));
        OxmDVDSetting read;
        read.fromSetting();
        QCOMPARE(read.m_params.value("dolby"), QVariant(0));
        QCOMPARE(read.m_params.value("volume"), QVariant(4.5));
        // "many" is not a number and gives the default 10, without disturbing the two values read
        // beside it.
        QCOMPARE(read.m_params.value("save_buffer"), QVariant(10));
        QCOMPARE(read.createENCParams(), with(with(defaultOptions, "-dolby", "0"), "-volume", "4.5"));

        // The engine list could not show a lost use_aspi, so the comparison after the round trip
        // uses the text form, which holds both of these keys.
        read.m_params.insert("use_aspi", 0);
        read.m_params.insert("dvd_buffer_enable", 0);
        read.saveSetting();
        OxmDVDSetting again;
        again.fromSetting();
        QCOMPARE(again.createAVPParams(), read.createAVPParams());
        // Saving has to write the parameters that still have their default as well, not just the
        // two changed here.
        for (const DvdParam &row : DVD_PARAMS)
            QVERIFY2(OxPref::value(dvdPreferenceKey(QLatin1StringView(row.key))).isValid(), row.key);
    }

    void a_title_takes_the_preferences_and_a_chapter_its_title()
    {
        OxPref::setValue(dvdPreferenceKey(DvdKey::Volume), 2.0);
        TaskTree tree;
        OxmTaskItem *title = tree.add(ItemDefines::Title, nullptr, {{"angle", 3}, {"dolby", 0}});
        // Without a source item the title takes the preferences, and they replace what it already
        // held: angle 3 becomes 1, and dolby 0 becomes the default 1 because no dolby preference
        // is stored.
        title->initDvdParams(nullptr);
        const OxmTaskItemData *titleData = title->itemData();
        QCOMPARE(titleData->propValue(Prop::Angle), QVariant(1));
        QCOMPARE(titleData->propValue(Prop::Subtitle), QVariant(-1));
        QCOMPARE(titleData->propValue("volume"), QVariant(2.0));
        QCOMPARE(titleData->propValue("dolby"), QVariant(1));
        for (const DvdParam &row : DVD_PARAMS)
            QVERIFY2(titleData->props().contains(QLatin1StringView(row.key)), row.key);

        title->itemData()->setPropValue(Prop::AudioTrack, 1);
        title->itemData()->setPropValue(Prop::Subtitle, 2);
        title->itemData()->setPropValue("deinterlace_ifo", 0);
        OxmTaskItem *chapter = tree.add(ItemDefines::Chapter, title, {{"volume", 5.0}});
        // With a title given, its values win over the chapter's own: volume 5.0 becomes the
        // title's 2.0, and the audio track, subtitle and deinterlace_ifo set above come along.
        chapter->initDvdParams(title);
        const OxmTaskItemData *chapterData = chapter->itemData();
        QCOMPARE(chapterData->propValue(Prop::AudioTrack), QVariant(1));
        QCOMPARE(chapterData->propValue(Prop::Subtitle), QVariant(2));
        QCOMPARE(chapterData->propValue(Prop::Angle), QVariant(1));
        QCOMPARE(chapterData->propValue("volume"), QVariant(2.0));
        QCOMPARE(chapterData->propValue("deinterlace_ifo"), QVariant(0));

        // A second call replaces the first one's values.
        title->itemData()->setPropValue("volume", 2.5);
        chapter->initDvdParams(title);
        QCOMPARE(chapterData->propValue("volume"), QVariant(2.5));
    }

    void a_chapter_of_a_title_without_choices_reads_neutral()
    {
        TaskTree tree;
        OxmTaskItem *title = tree.add(ItemDefines::Title);
        OxmTaskItem *chapter = tree.add(ItemDefines::Chapter, title);
        // The title was not initialised and holds no DVD values. The chapter then has no audio
        // track, its angle reads as 0, and its volume is the default 3.0.
        chapter->initDvdParams(title);
        const OxmTaskItemData *data = chapter->itemData();
        QVERIFY(!data->propValue(Prop::AudioTrack).isValid());
        QCOMPARE(data->propValue(Prop::Angle).toInt(), 0);
        QCOMPARE(data->propValue("volume"), QVariant(3.0));
    }
};

OXM_TEST_MAIN(TestDvdSetting)
#include "tst_dvdsetting.moc"
