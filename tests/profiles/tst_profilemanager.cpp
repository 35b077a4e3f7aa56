/*
 * Runs the profile catalogue against the templates in profileFolder(): looking them up, the form
 * of their values, filling an OxmProfileData from them, saving custom profiles and reading damaged
 * XML. The tests share one OxProfileManager, so init() brings it back to a known state before each
 * of them. Data starts as a template file, becomes an OxProfileTemplate in the manager, and
 * getPresetData() copies its values into the profile a test holds. A test that writes a custom
 * template by hand must have the manager read its folders again before asking for it.
 */
#include "framework/oxfolders.h"
#include "profiles/oxmprofiledata.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/oxprofilemodel.h"
#include "profiles/oxprofileproperty.h"
#include "support/sandbox.h"

#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// Asks for the shared manager at each call instead of keeping a pointer. The false asks for no new
// reading of the templates; the tests pass true where files on disk have changed.
OxProfileManager *manager()
{
    return OxProfileManager::instance(nullptr, false);
}

// Builds the URL by plain joining with a forward slash. It has to equal OxProfileTemplate::url
// character for character, which typesAgreeForEveryTemplate() checks for the whole catalogue.
QString installed(const QString &fileName)
{
    return manager()->profileFolder() + u'/' + fileName;
}

// Drops the result of getPresetData(), so a wrong file name gives a profile without template
// values and no failure here. Tests that care about an unknown template call getPresetData()
// themselves.
OxmProfileData preset(const QString &fileName, const QString &mediaType = {})
{
    OxmProfileData data(installed(fileName), {});
    data.setMediaType(mediaType);
    manager()->getPresetData(data, 0);
    return data;
}

// Puts both arguments into the XML as they are, so the caller must quote and escape them. The body
// follows the name element, and the declaration has to stay the very first text for the XML to be
// well formed.
QByteArray templateXml(const QByteArray &attributes, const QByteArray &body = {})
{
    return "<?xml version=\"1.0\"?>\n<profile " + attributes + "><name>Fixture</name>" + body + "</profile>\n";
}

// The option names the engine takes from a profile; every other key must begin with "/".
const QStringList &engineOptions()
{
    // Built on the first call and kept, so the returned reference stays valid for the whole run.
    static const QStringList names{"vcodec", "acodec",  "b",         "ab",        "s",           "r",
                                   "aspect", "zoom",    "pass",      "an",        "ar",          "ac",
                                   "vol",    "target",  "level",     "pcodec",    "x264_preset", "x264_profile",
                                   "vs",     "flag_vn", "timedelay", "vbrquality"};
    return names;
}

} // namespace

class TestProfileManager : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, and again before each data row, so rows do not
    // see each other's custom files either.
    void init();

    void looksUpTemplates_data();
    void looksUpTemplates();
    void typesAgreeForEveryTemplate();
    void choosesDefaultsInCatalogueOrder();
    void shipsTheDeviceFamilies_data();
    void shipsTheDeviceFamilies();
    void shipsAnAppleIdentifier();
    void recommendsADeviceProfile();

    void parameterValuesHaveTheirForms();
    void engineSeesOnlyItsOptions();
    void fillsPresetData_data();
    void fillsPresetData();
    void keepsQualityLevels();
    void keepsOwnParametersOverTheTemplate();
    void derivesClipTimes_data();
    void derivesClipTimes();
    void keepsExtraAudioTracks();

    void replacesUrlsForAcceleration();
    void savesAndFindsCustomProfiles();
    void leavesOutDamagedTemplates();

private:
    // The folder that init() deletes with all it holds. savesAndFindsCustomProfiles() expects
    // saved files to land in "profiles" below Ox::appDataPath().
    QString customFolder() const { return manager()->customProfileFolder(); }
};

void TestProfileManager::init()
{
    // The folder is emptied before the manager reads again; the other way round, it would still
    // know the custom templates of the previous test. Acceleration is switched off because the
    // manager outlives the test that switches it on. A folder that does not exist yet is no error,
    // as the result is not looked at.
    QDir(customFolder()).removeRecursively();
    manager()->setGpuAcceleration(false);
    OxProfileManager::instance(nullptr, true);
}

void TestProfileManager::looksUpTemplates_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("id");
    // 1 is video, 2 audio and 3 picture, the same numbers that typesAgreeForEveryTemplate() maps
    // to words; 0 stands for a profile that was not found.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("multiAudio");
    QTest::addColumn<bool>("metadata");

    QTest::newRow("url") << installed("mkv.format.xml") << "mkv" << 1 << true << true;
    QTest::newRow("bare file name") << "avi.format.xml"
                                    << "avi" << 1 << true << true;
    QTest::newRow("audio") << installed("mp3.format.xml") << "mp3" << 2 << false << true;
    QTest::newRow("picture") << "gif.format.xml"
                             << "gif" << 3 << false << false;
    QTest::newRow("single audio track") << installed("mp4.format.xml") << "mp4" << 1 << false << true;
    QTest::newRow("no tags") << installed("wav.format.xml") << "wav" << 2 << false << false;
    // An empty and an unknown profile must give the same answers: empty texts, type 0 and no
    // abilities. The empty id of these rows is what looksUpTemplates() takes as "not found".
    QTest::newRow("empty") << QString() << QString() << 0 << false << false;
    QTest::newRow("unknown") << "/nowhere/none.format.xml" << QString() << 0 << false << false;
}

void TestProfileManager::looksUpTemplates()
{
    QFETCH(QString, profile);
    QFETCH(QString, id);
    QFETCH(int, type);
    QFETCH(bool, multiAudio);
    QFETCH(bool, metadata);

    QCOMPARE(manager()->templateUniqueID(profile), id);
    QCOMPARE(manager()->profileType(profile), type);
    QCOMPARE(manager()->bSupportMultiAudio(profile), multiAudio);
    // Names and tags are only checked for being there, as their wording may change: they are empty
    // exactly when the id is.
    QCOMPARE(manager()->templateName(profile).isEmpty(), id.isEmpty());
    QCOMPARE(manager()->templateCatalogName(profile).isEmpty(), id.isEmpty());
    QCOMPARE(manager()->templateTagValue(profile, "format").isEmpty(), id.isEmpty());
    // With acceleration off the argument comes back unchanged, whether it is a full URL, a bare
    // file name, empty or unknown.
    QCOMPARE(manager()->replaceProfileUrl(profile), profile);
    QCOMPARE(manager()->canWriteMetadata(profile), metadata);
    QCOMPARE(manager()->isBitCalcVisible(profile), type == 1);
    QCOMPARE(manager()->templateAdvancedProperties("device", profile), QStringList());
    // Video and audio templates must offer choices for "ar"; a picture template and an unknown
    // profile offer none.
    QCOMPARE(manager()->templateParamChoices(profile, "ar").isEmpty(), id.isEmpty() || type == 3);
}

void TestProfileManager::typesAgreeForEveryTemplate()
{
    const QMap<int, QString> kinds{{1, "video"}, {2, "audio"}, {3, "picture"}};
    // A lower bound, so adding templates does not break the test, while a folder that is missing
    // or half read does.
    QVERIFY(manager()->templates().size() >= 44);
    for (const OxProfileTemplate &t : manager()->templates()) {
        // Checked before the comparison below, because an unknown type would give an empty text on
        // both sides there and pass unnoticed.
        QVERIFY2(kinds.contains(manager()->profileType(t.url)), qPrintable(t.url));
        QCOMPARE(manager()->getProfileType(t.url), kinds.value(manager()->profileType(t.url)));
        QCOMPARE(t.url, manager()->profileFolder() + u'/' + t.fileName);
        QVERIFY2(!t.id.isEmpty() && !t.name.isEmpty() && !t.group.isEmpty(), qPrintable(t.url));
    }
    QCOMPARE(manager()->getProfileType({}), QString());
}

void TestProfileManager::choosesDefaultsInCatalogueOrder()
{
    // Only the first entry is fixed, since it is the one that serves as the default; the rest of
    // the list may grow.
    QCOMPARE(manager()->getExtsByFileType("video").value(0), "mp4");
    QCOMPARE(manager()->getExtsByFileType("audio").value(0), "mp3");
    // The same "mp4" leads to different templates: without a device to mp4.format.xml, with
    // "PLAYSTATION" to psp.format.xml. An unknown name gives an empty URL rather than some
    // fallback.
    QCOMPARE(manager()->templateUrl("mp4", {}), installed("mp4.format.xml"));
    QCOMPARE(manager()->templateUrl("mp4", "PLAYSTATION"), installed("psp.format.xml"));
    QCOMPARE(manager()->templateUrl("mp3", {}), installed("mp3.format.xml"));
    QCOMPARE(manager()->templateUrl("none", {}), QString());

    const QStringList general{"mp4", "mkv", "avi", "webm", "mov", "wmv", "flv", "3gp", "dvd",
                              "psp", "mp3", "m4a", "flac", "ogg", "wav", "jpg", "png", "gif"};
    // For these general templates the file name without its ending is the id. That is no rule for
    // the catalogue: ipod_240p.format.xml has the id ipod_h264_classic_240.
    for (const QString &id : general)
        QCOMPARE(manager()->templateUniqueID(id + ".format.xml"), id);
}

void TestProfileManager::shipsTheDeviceFamilies_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("device");

    // File names stand here without ".format.xml", which is added when the rows are made. An empty
    // device marks a template that belongs to no device.
    const struct
    {
        const char *file;
        const char *id;
        const char *device;
    } families[] = {
        {"ipod_240p", "ipod_h264_classic_240", "IPOD"},
        {"ipod_nano_240p", "ipod_h264_nano_240", "IPOD"},
        {"iphone", "iphone_h264_1", "IPHONE"},
        {"iphone_3g", "iphone_h264_3g", "IPHONE"},
        {"iphone_4", "iphone_h264_4", "IPHONE"},
        {"iphone_4s", "iphone_h264_4s", "IPHONE"},
        {"iphone_5", "iphone_h264_5", "IPHONE"},
        {"iphone_5c", "iphone_h264_5c", "IPHONE"},
        {"iphone_5s", "iphone_h264_5s", "IPHONE"},
        {"iphone_6", "iphone_h264_6", "IPHONE"},
        {"iphone_6_plus", "iphone_h264_6_plus", "IPHONE"},
        {"ipod_touch", "ipod_h264_touch1", "IPOD"},
        {"ipod_touch_2", "ipod_h264_touch2", "IPOD"},
        {"ipod_touch_3", "ipod_h264_touch3", "IPOD"},
        {"ipod_touch_4", "ipod_h264_touch4", "IPOD"},
        {"ipod_touch_5", "ipod_h264_touch5", "IPOD"},
        {"ipad", "ipad_h264_1", "IPAD"},
        {"ipad_2", "ipad_h264_2", "IPAD"},
        {"ipad_3", "ipad_h264_3", "IPAD"},
        {"ipad_mini", "ipad_h264_mini", "IPAD"},
        {"ipad_4", "ipad_h264_4", "IPAD"},
        {"ipad_air", "ipad_h264_air", "IPAD"},
        {"ipad_mini2", "ipad_h264_mini2", "IPAD"},
        {"ipad_air2", "ipad_h264_air2", "IPAD"},
        {"ipad_mini3", "ipad_h264_mini3", "IPAD"},
        {"mp3", "mp3", ""},
        {"psp", "psp", "PSP"},
    };
    // The short file name is also the row's name, so a failure points to its template. Qt Test
    // stores a const char pointer as the QString its column asks for.
    for (const auto &family : families)
        QTest::newRow(family.file) << QString(family.file) + ".format.xml" << family.id << family.device;
}

void TestProfileManager::shipsTheDeviceFamilies()
{
    QFETCH(QString, fileName);
    QFETCH(QString, id);
    QFETCH(QString, device);

    const QString url = installed(fileName);
    QVERIFY2(manager()->findTemplate(url), qPrintable(url));
    QCOMPARE(manager()->templateUniqueID(url), id);
    const QStringList devices = manager()->templateAdvancedProperties("device", url);
    // Works in both directions: a device template must list its device, and for the row without
    // one the list must not hold an empty entry.
    QCOMPARE(devices.contains(device), !device.isEmpty());
    if (!device.isEmpty()) {
        // A device file is a few lines over its base: it writes what the base writes.
        QVERIFY(QStringList({"mp4", "psp"}).contains(manager()->templateTagValue(url, "format")));
        QCOMPARE(preset(fileName).paramText("vcodec"), "h264");
    }
}

void TestProfileManager::shipsAnAppleIdentifier()
{
    const QStringList appleIds{"ipodtouch_h264",  "ipodtouch_h264_tv", "ipodtouch_mpeg4", "ipodtouch_mpeg4_tv",
                               "ipod_h264",       "ipod_h264_tv",      "ipod_mpeg4",      "ipod_mpeg4_tv",
                               "iphone4_h264",    "iphone_h264",       "iphone_mp4_high", "ipad2_mp4_hd",
                               "ipad_h264",       "ipad_mp4_hd",       "ipad_mpeg4",      "ipodtouch4_h264",
                               "new_ipad_mp4_hd", "ipadmini_h264",     "ipad4_h264_hd",   "iphone4s_h264",
                               "iphone5_h264",    "ipodtouch5_h264"};
    // Bound to one name so that cbegin() and cend() belong to the same container, whether
    // templates() returns a reference or a copy.
    const auto &all = manager()->templates();
    // One template with a listed id is enough. Ids are compared whole, so "iphone_h264_1" does not
    // count as "iphone_h264".
    QVERIFY(std::any_of(all.cbegin(), all.cend(), [&](const OxProfileTemplate &t) { return appleIds.contains(t.id); }));
}

void TestProfileManager::recommendsADeviceProfile()
{
    const OxProfileModel model(manager());
    // The device is spelled "PLAYSTATION" in choosesDefaultsInCatalogueOrder() and "PlayStation"
    // here; both have to reach the same template.
    QCOMPARE(model.getRecommendProfile("PlayStation"), installed("psp.format.xml"));
    QCOMPARE(model.getRecommendProfile("Nothing"), QString());
    QCOMPARE(model.indexOfProfile(installed("mp3.format.xml")).data(OxProfileModel::IdRole).toString(), "mp3");
}

void TestProfileManager::parameterValuesHaveTheirForms()
{
    // Bit rates are whole numbers with a "k": "1200k" passes, "1200" and "1.2M" do not. Size and
    // rate may also be one of two words, while the aspect allows only "ignore_me" beside a ratio
    // such as "16:9".
    const QRegularExpression bitrate("^\\d+k$");
    const QRegularExpression size("^(\\d+x\\d+|Auto|ignore_me)$");
    const QRegularExpression rate("^(\\d+(\\.\\d+)?|Auto|ignore_me)$");
    // Pictures write "r" as a fraction, other templates as a number. "1/5" passes only here and
    // "29.97" only in the form above, so the template's kind decides which one applies.
    const QRegularExpression pictureRate("^\\d+/\\d+$");
    const QRegularExpression aspect("^(\\d+:\\d+|ignore_me)$");
    const QRegularExpression count("^\\d+$");

    for (const OxProfileTemplate &t : manager()->templates()) {
        const OxmProfileData data = preset(t.fileName);
        // The value and every value the panel offers in its place.
        const auto has = [&](const char *key, const QRegularExpression &form) {
            // Joins the choices with the value itself when there is one. With neither, all_of() on
            // an empty list is true, so an absent parameter passes; what a template must have is
            // asked for separately with hasParam().
            QStringList texts = manager()->templateParamChoices(t.url, key);
            if (data.hasParam(key))
                texts << data.paramText(key);
            return std::all_of(texts.cbegin(), texts.cend(),
                               [&](const QString &text) { return form.match(text).hasMatch(); });
        };
        // Looks at the stored type, not at whether the value converts: a text "true" fails for a
        // Bool even though toBool() would accept it. An absent parameter passes.
        const auto isType = [&](const char *key, QMetaType::Type type) {
            return !data.hasParam(key) || data.param(key).typeId() == type;
        };
        const char *url = qPrintable(t.fileName);
        QVERIFY2(has("b", bitrate) && has("ab", bitrate), url);
        QVERIFY2(has("s", size) && has("aspect", aspect), url);
        QVERIFY2(has("ar", count) && has("ac", count) && has("level", count), url);
        QVERIFY2(has("r", t.kind == Ox::ProfileKind::Picture ? pictureRate : rate), url);
        QVERIFY2(isType("an", QMetaType::Bool) && isType("pass", QMetaType::Bool), url);
        QVERIFY2(isType("vol", QMetaType::Int) && isType("zoom", QMetaType::Int), url);
        QVERIFY2(!data.hasParam("vol") || data.param("vol").toInt() == 256, url);
        QVERIFY2(!data.hasParam("zoom") || (data.param("zoom").toInt() >= 0 && data.param("zoom").toInt() <= 3), url);
        QVERIFY2(!data.hasParam("vs") || data.paramText("vs") == "default", url);
        // The extension is kept without its dot, so "mp4" passes and ".mp4" does not.
        const QString ext = data.paramText("/ext_name");
        QVERIFY2(!ext.isEmpty() && !ext.contains(u'.'), url);
        if (t.kind == Ox::ProfileKind::Video)
            QVERIFY2(data.hasParam("vcodec") && data.hasParam("aspect"), url);
        if (t.kind == Ox::ProfileKind::Audio)
            QVERIFY2(data.param("flag_vn") == QVariant(true), url);
        if (t.kind == Ox::ProfileKind::Picture)
            QVERIFY2(data.hasParam("pcodec") && data.hasParam("vcodec"), url);
    }
    QCOMPARE(manager()->templateTagValue("gif.format.xml", "format"), "gif");
    QCOMPARE(preset("mp4.format.xml").paramText("s"), "ignore_me");
    QCOMPARE(preset("mp4.format.xml").paramText("r"), "ignore_me");
    QCOMPARE(preset("mp4.format.xml").paramText("x264_preset"), "veryfast");
}

void TestProfileManager::engineSeesOnlyItsOptions()
{
    for (const OxProfileTemplate &t : manager()->templates()) {
        // The parameters include those taken over from a base template, so a wrong key in a base
        // is reported for its children too. Any key with a slash in it is passed over, "b/" as
        // well as "/ext_name".
        for (auto it = t.params.cbegin(); it != t.params.cend(); ++it) {
            if (!it.key().contains(u'/'))
                QVERIFY2(engineOptions().contains(it.key()), qPrintable(t.fileName + ": " + it.key()));
        }
    }
    // These two must agree with the Bool types that parameterValuesHaveTheirForms() and the
    // templates rely on.
    QCOMPARE(manager()->profileItemType("an"), "bool");
    QCOMPARE(manager()->profileItemType("flag_vn"), "bool");
    QCOMPARE(manager()->profileItemType("b"), "bitrate");
}

void TestProfileManager::fillsPresetData_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("mediaType");
    QTest::addColumn<bool>("found");
    // An invalid QVariant means the parameter must be absent, as param() is expected to give just
    // that for a missing key.
    QTest::addColumn<QVariant>("timedelay");

    QTest::newRow("video") << installed("mp4.format.xml") << "video" << true << QVariant();
    QTest::newRow("odd media kind") << installed("mp4.format.xml") << "nonsense" << true << QVariant();
    // Only the picture kinds bring a "timedelay". A media kind that is not known, like "nonsense"
    // above, is treated as "video" is and causes no failure.
    QTest::newRow("picture") << installed("mp4.format.xml") << "picture" << true << QVariant(3000);
    QTest::newRow("picture group") << "wmv.format.xml"
                                   << "pictures" << true << QVariant(3000);
    QTest::newRow("unknown") << "none.format.xml"
                             << "picture" << false << QVariant();
}

void TestProfileManager::fillsPresetData()
{
    QFETCH(QString, profile);
    QFETCH(QString, mediaType);
    QFETCH(bool, found);
    QFETCH(QVariant, timedelay);

    OxmProfileData data(profile, "any group");
    data.setMediaType(mediaType);
    // Shows which side wins. With 0 as second argument the template replaces this value by
    // "1200k"; when no template is found it must still be "1k" afterwards, so a failed call
    // changes nothing here.
    data.setParam("b", "1k");
    QCOMPARE(manager()->getPresetData(data, 0), found);
    QCOMPARE(data.group(), "any group");
    QCOMPARE(data.mediaType(), mediaType);
    QCOMPARE(data.param("timedelay"), timedelay);
    QCOMPARE(data.paramText("b"), found ? "1200k" : "1k");
    QCOMPARE(data.m_presetParams.isEmpty(), !found);
}

// Every task of a template starts from one preset; what a task keeps of its own stays with that task.
void TestProfileManager::keepsOwnParametersOverTheTemplate()
{
    OxmProfileData own(installed("mp4.format.xml"), {});
    own.setParam("b", "1600k");
    own.setParam("/filename", "mine");
    // With 1 the profile's own values win over the template. "1600k" stays, and the level "b/"
    // follows it to 0, because "1600k" is the first entry of the bit rate levels. m_presetParams
    // still holds the template's "1200k".
    QVERIFY(manager()->getPresetData(own, 1));
    QCOMPARE(own.paramText("b"), "1600k");
    QCOMPARE(own.param("b/"), QVariant(0));
    QCOMPARE(own.paramText("/filename"), "mine");
    QCOMPARE(own.m_presetParams.value("b").toString(), "1200k");
    QCOMPARE(own.getQualityDataIndex("ab/", "96k"), 2);

    // A second profile of the same template must not see the first one's changes: it gets "1200k",
    // level 1 and no "/filename".
    const OxmProfileData next = preset("mp4.format.xml");
    QCOMPARE(next.paramText("b"), "1200k");
    QCOMPARE(next.param("b/"), QVariant(1));
    QVERIFY(!next.hasParam("/filename"));
}

void TestProfileManager::keepsQualityLevels()
{
    // The levels are places in a list: for "b/" place 0 is "1600k" and place 1 "1200k". Place 3 is
    // the custom one, which is also the answer for any rate that matches no level, for an empty
    // rate and for an unknown key.
    OxmProfileData data = preset("mp4.format.xml");
    QCOMPARE(data.param("b/"), QVariant(1));
    QCOMPARE(data.getQualityDataIndex("b/", "1600k"), 0);
    QCOMPARE(data.getQualityDataIndex("b/", "1200k"), 1);
    QCOMPARE(data.getQualityDataIndex("ab/", "96k"), 2);
    QCOMPARE(data.getQualityDataIndex("b/", "999k"), 3);
    QCOMPARE(data.getQualityDataIndex("b/", QString()), 3);
    QCOMPARE(data.getQualityDataIndex("x/", "1200k"), 3);

    // Storing a custom rate does not turn it into a level of its own; looking it up still gives 3.
    data.setQualityData("b/", 3, "999k");
    QCOMPARE(data.qualityData("b/", 3), "999k");
    QCOMPARE(data.getQualityDataIndex("b/", "999k"), 3);
    // Changing a video level must leave the audio levels alone, hence the look at "ab/" below.
    data.setQualityData("b/", 0, "2000k");
    QCOMPARE(data.getQualityDataIndex("b/", "2000k"), 0);
    QCOMPARE(data.qualityData("ab/", 0), "192k");
    // A place outside the list is ignored. Three separators mean four entries, so the list has not
    // grown.
    data.setQualityData("b/", 7, "1k");
    QCOMPARE(data.m_videoQuality.count(u'|'), 3);
    QVERIFY(data.changeQualityDatasWithApplyToAll());
}

void TestProfileManager::derivesClipTimes_data()
{
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QVariant>("length");
    // The columns are qint64, so the rows use LL literals: Qt Test wants the exact type of the
    // column and does not convert an int.
    QTest::addColumn<qint64>("startMs");
    QTest::addColumn<qint64>("endMs");

    QTest::newRow("none") << QVariant() << QVariant() << 0LL << 0LL;
    // The end is start plus length in milliseconds: "1:30" is 90 s, and 10 s more give 100'000.
    QTest::newRow("clock and seconds") << QVariant("1:30") << QVariant("10") << 90'000LL << 100'000LL;
    QTest::newRow("fractions") << QVariant("1.5") << QVariant("00:00:02.250") << 1'500LL << 3'750LL;
    // An end of 0 means there is no fixed end. It must not become 5'000, which would be a clip of
    // no length.
    QTest::newRow("to the end") << QVariant("5") << QVariant("full") << 5'000LL << 0LL;
    QTest::newRow("unreadable") << QVariant("soon") << QVariant("") << 0LL << 0LL;
}

void TestProfileManager::derivesClipTimes()
{
    QFETCH(QVariant, start);
    QFETCH(QVariant, length);
    QFETCH(qint64, startMs);
    QFETCH(qint64, endMs);

    OxmProfileData data;
    // An invalid value leaves the key out altogether. That keeps the "none" row apart from
    // "unreadable", where the keys exist but hold nothing that can be read as a time.
    if (start.isValid())
        data.setParam("ss", start);
    if (length.isValid())
        data.setParam("t", length);
    QCOMPARE(data.startTime(), startMs);
    QCOMPARE(data.endTime(), endMs);
}

void TestProfileManager::keepsExtraAudioTracks()
{
    OxmExtAuProfileData tracks;
    // The task's own track is kept apart from the extra ones and does not count in extAuCounts().
    tracks.addStandardAuUrl("own.ac3");
    tracks.addExtAu("a.mp3");
    tracks.addExtAu("b.mp3");
    // The same file may be added twice. removeExtAu() then takes away only the first one, so a, b,
    // a becomes b, a.
    tracks.addExtAu("a.mp3");
    // Set for b.mp3 while it is at index 1. After the removal it is at index 0 and its "96k" must
    // have moved with it. Index 9 in the next line has no track, so that value is dropped.
    tracks.setExtAuValue("ab", "96k", 1);
    tracks.setExtAuValue("ab", "1k", 9);
    tracks.removeExtAu("a.mp3");

    QCOMPARE(tracks.getStandardAuUrl(), "own.ac3");
    QCOMPARE(tracks.extAuCounts(), 2);
    QCOMPARE(tracks.getExtAuUrl(0), "b.mp3");
    QCOMPARE(tracks.getExtAuUrl(1), "a.mp3");
    QCOMPARE(tracks.getExtAuUrl(2), QString());
    QCOMPARE(tracks.getExtAuValue("ab", 0), QVariant("96k"));
    // A value never set and a track that does not exist both give a QVariant holding an empty
    // QString, not an invalid QVariant.
    QCOMPARE(tracks.getExtAuValue("acodec", 0), QVariant(QString()));
    QCOMPARE(tracks.getExtAuValue("ab", 5), QVariant(QString()));

    // Without a third argument the property belongs to the task's own track. With one, the track
    // number becomes part of the name, "ab_1", and extAuIndex() gives it back only while such a
    // track exists. Two tracks remain, so 2 is out of range and gives -1.
    const OxProperty ownRate("ab", "128k");
    const OxProperty trackRate("ab", "96k", 1);
    const OxProperty lostTrack("ab", "96k", 2);
    QCOMPARE(trackRate.propertyName(), "ab_1");
    QCOMPARE(tracks.extAuIndex(&ownRate), -1);
    QCOMPARE(tracks.extAuIndex(&trackRate), 1);
    QCOMPARE(tracks.extAuIndex(&lostTrack), -1);
    QCOMPARE(tracks.extAuIndex(nullptr), -1);
}

void TestProfileManager::replacesUrlsForAcceleration()
{
    // The card template takes everything but its codec from mp4.format.xml, and its
    // "accelerated_for" tag names the template it stands in for.
    Test::writeFile(customFolder() + "/custom_card.format.xml",
                    templateXml("base=\"mp4.format.xml\" id=\"mp4_card\"",
                                "<tag key=\"accelerated_for\">mp4.format.xml</tag>"
                                "<param key=\"vcodec\" value=\"cuh264\"/>"));
    // The file was written without the manager's knowledge, so it has to read its folders again.
    OxProfileManager::instance(nullptr, true);
    const QString cpu = installed("mp4.format.xml");
    const QString card = customFolder() + "/custom_card.format.xml";

    // The switch decides the result, not the argument: off, both URLs lead to the CPU template,
    // and on, both lead to the card template. Whichever of the pair is not in use is the one to
    // hide. A template without a partner, such as avi, stays as it is.
    QCOMPARE(manager()->replaceProfileUrl(cpu), cpu);
    QCOMPARE(manager()->replaceProfileUrl(card), cpu);
    QCOMPARE(manager()->hidenH264ProfileFilter(manager()->hiddenTemplateText()), QStringList{"custom_card.format.xml"});

    manager()->setGpuAcceleration(true);
    QCOMPARE(manager()->replaceProfileUrl(cpu), card);
    QCOMPARE(manager()->replaceProfileUrl(card), card);
    QCOMPARE(manager()->replaceProfileUrl(installed("avi.format.xml")), installed("avi.format.xml"));
    QCOMPARE(manager()->hidenH264ProfileFilter(manager()->hiddenTemplateText()), QStringList{"mp4.format.xml"});
}

void TestProfileManager::savesAndFindsCustomProfiles()
{
    // Must exist before the save, or the signal would be missed.
    QSignalSpy changed(manager(), &OxProfileManager::templatesChanged);
    OxmProfileData data = preset("avi.format.xml");
    data.setParam("b", "900k");
    // The file name, title and cover belong to one task. They must not reach a saved profile,
    // which is meant for other files too; the bit rate must.
    data.setParam("/filename", "holiday");
    data.setParam("title", "Our holiday");
    data.setParam("id3image", "/photos/beach.jpg");

    const QString url = manager()->saveasCustomProfile("My Player: small", data);
    QCOMPARE(QFileInfo(url).path(), Ox::appDataPath() + "/profiles");
    QCOMPARE(changed.count(), 1);
    // The name comes back with its colon, whatever the file itself is called. The id stays that of
    // the template the profile was made from.
    QCOMPARE(manager()->templateName(url), "My Player: small");
    QCOMPARE(manager()->templateUniqueID(url), "avi");
    QCOMPARE(manager()->profileType(url), 1);
    QVERIFY(manager()->bSupportMultiAudio(QFileInfo(url).fileName()));
    QCOMPARE(manager()->templateTagValue(url, "format"), "avi");

    OxmProfileData saved(url, {});
    QVERIFY(manager()->getPresetData(saved, 0));
    QCOMPARE(saved.paramText("b"), "900k");
    QVERIFY(!saved.hasParam("/filename"));
    QVERIFY(!saved.hasParam("title") && !saved.hasParam("id3image"));

    saved.setParam("b", "700k");
    // A profile that is already custom is written over its own file, so the folder still holds one
    // file below.
    QVERIFY(manager()->saveCustomProfile(saved));
    // Reads the folder again, so the "700k" checked next comes from the disk and not from the
    // manager's memory.
    OxProfileManager::instance(nullptr, true);
    OxmProfileData again(url, {});
    QVERIFY(manager()->getPresetData(again, 0));
    QCOMPARE(again.paramText("b"), "700k");
    QCOMPARE(QDir(customFolder()).entryList(QDir::Files).size(), 1);

    // Saving a profile of an installed template adds a custom file instead of changing the
    // installed one.
    QVERIFY(manager()->saveCustomProfile(preset("mp3.format.xml")));
    QCOMPARE(QDir(customFolder()).entryList(QDir::Files).size(), 2);
    // Has to be announced before the call that warns. Qt Test also fails the test if the message
    // never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("needs a name and a known template"));
    QVERIFY(manager()->saveasCustomProfile("nameless", OxmProfileData()).isEmpty());

    QVERIFY(manager()->removeCustomProfile(url));
    QVERIFY(!manager()->findTemplate(url));
    // Installed templates cannot be removed; the call reports false.
    QVERIFY(!manager()->removeCustomProfile(installed("mp4.format.xml")));
}

void TestProfileManager::leavesOutDamagedTemplates()
{
    // Uses a folder of its own and calls readProfileTemplates() directly, so the shared manager
    // never meets these files.
    const QString folder = Test::makeFolder();
    Test::writeFile(folder + "/good.format.xml",
                    templateXml("id=\"good\" kind=\"audio\" group=\"audio\"", "<param key=\"acodec\" value=\"mp3\"/>"));
    // Names no kind or group and so has to take them from its base. The checks at the end expect
    // Audio and the base's "acodec" beside its own "ab".
    Test::writeFile(folder + "/child.format.xml",
                    templateXml("id=\"child\" base=\"good.format.xml\"", "<param key=\"ab\" value=\"64k\"/>"));
    Test::writeFile(folder + "/broken.format.xml", "<profile id=\"broken\" kind=\"video\"><name>Half");
    Test::writeFile(folder + "/orphan.format.xml", templateXml("id=\"orphan\" base=\"gone.format.xml\""));
    Test::writeFile(folder + "/loop_a.format.xml", templateXml("id=\"a\" base=\"loop_b.format.xml\""));
    Test::writeFile(folder + "/loop_b.format.xml", templateXml("id=\"b\" base=\"loop_a.format.xml\""));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("broken\\.format\\.xml is damaged at line \\d+"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("orphan\\.format\\.xml names the base gone"));
    // The two loop files give three warnings: one where the circle closes and one for each file
    // that loses its base. Which file is read first is left open by the "." in the patterns. Each
    // ignoreMessage() covers one message, hence the repeated line.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is its own base"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("loop_.\\.format\\.xml names the base"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("loop_.\\.format\\.xml names the base"));
    const QMap<QString, OxProfileTemplate> read = Ox::readProfileTemplates(folder, false);

    // QMap sorts its keys, so child comes before good whatever the order of reading. One bad file
    // must not keep the others out.
    QCOMPARE(read.keys(), QStringList({folder + "/child.format.xml", folder + "/good.format.xml"}));
    const OxProfileTemplate &child = read.value(folder + "/child.format.xml");
    QCOMPARE(child.id, "child");
    QCOMPARE(child.kind, Ox::ProfileKind::Audio);
    QCOMPARE(child.params.value("acodec").value, QVariant("mp3"));
    QCOMPARE(child.params.value("ab").value, QVariant("64k"));
}

OXM_TEST_MAIN(TestProfileManager)
#include "tst_profilemanager.moc"
