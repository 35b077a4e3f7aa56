#include "itemdata/oxmtaskitemassist.h"

#include "framework/oxfolders.h"
#include "profiles/oxprofilemanager.h"
#include "support/sandbox.h"

class TestDeviceProfiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultProfileOfFamily_data();
    void defaultProfileOfFamily();
    void profileSuitsTarget_data();
    void profileSuitsTarget();
    void listForms();
};

void TestDeviceProfiles::initTestCase()
{
    // Two profiles the installed set lacks: one listing a player in small letters, one for the largest iPad output.
    const QString folder = Ox::appDataPath() + "/profiles";
    // Builds on mp4.format.xml and adds a device list in small letters. The plain mp4 profile is
    // refused for iTunes in the table below, so it is this list that makes the difference.
    Test::writeFile(folder + "/custom_lower.format.xml",
                    "<?xml version=\"1.0\"?><profile base=\"mp4.format.xml\" id=\"lower_case_device\">"
                    "<name>Lower</name><list key=\"device\"><item>ipod</item></list></profile>");
    Test::writeFile(folder + "/custom_ipad1080.format.xml",
                    "<?xml version=\"1.0\"?><profile base=\"mp4.format.xml\" id=\"ipad_h264_1080\">"
                    "<name>iPad 1080</name><list key=\"device\"><item>IPAD</item></list></profile>");
    // Asked for after both files are in place, so that the profiles are there to be found.
    OxProfileManager *manager = OxProfileManager::instance(nullptr, false);
    // If either id is not found, Qt Test runs none of the test functions. Otherwise the rows that
    // expect false could pass merely because the profile is unknown.
    QCOMPARE(manager->templateUniqueID("custom_lower.format.xml"), "lower_case_device");
    QCOMPARE(manager->templateUniqueID("custom_ipad1080.format.xml"), "ipad_h264_1080");
}

void TestDeviceProfiles::defaultProfileOfFamily_data()
{
    // Family codes travel as text, which is why words and an empty string are possible input too.
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("file");
    QTest::newRow("first iPhone") << "10000"
                                  << "iphone.format.xml";
    QTest::newRow("second iPhone alike") << "10001"
                                         << "iphone.format.xml";
    QTest::newRow("sound player") << "17"
                                  << "mp3.format.xml";
    QTest::newRow("nano") << "16"
                          << "ipod_nano_240p.format.xml";
    QTest::newRow("iPad mini 3") << "12008"
                                 << "ipad_mini3.format.xml";
    // Anything without an entry of its own falls back to ipod_240p: a number just past a known one
    // (12009 after 12008), a negative one, a word or nothing at all.
    for (const char *other : {"14", "129", "12009", "-3", "many", ""})
        QTest::newRow(qPrintable(QString("other %1").arg(other))) << other << "ipod_240p.format.xml";
}

void TestDeviceProfiles::defaultProfileOfFamily()
{
    QFETCH(QString, family);
    QFETCH(QString, file);
    // The call returns a full path, not a bare file name, so the profile folder is put in front.
    QCOMPARE(OxmTaskItemAssist::getDefaultFormtFromFamilyID(family),
             OxProfileManager::instance(nullptr, false)->profileFolder() + "/" + file);
}

void TestDeviceProfiles::profileSuitsTarget_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("suits");
    // The three sound rows give a different family each time, one of them empty: for mp3 on these
    // players the family does not decide.
    QTest::newRow("sound on an iPod") << "mp3.format.xml"
                                      << "ipod://1A"
                                      << "0" << true;
    QTest::newRow("sound on an iPad") << "mp3.format.xml"
                                      << "ipad://1A"
                                      << "77" << true;
    QTest::newRow("sound on an iPhone") << "mp3.format.xml"
                                        << "iphone://1A"
                                        << "" << true;
    // Suiting the Apple players does not carry over to a PSP, which takes its own profile in the
    // next row.
    QTest::newRow("sound on a PSP") << "mp3.format.xml"
                                    << "psp:///media/psp"
                                    << "0" << false;
    QTest::newRow("PSP profile") << "psp.format.xml"
                                 << "psp:///media/psp"
                                 << "0" << true;
    QTest::newRow("touch 3 on its family") << "ipod_touch_3.format.xml"
                                           << "ipod://1A"
                                           << "11002" << true;
    // Same profile and target as the row above, with the family one higher: 11002 fits and 11003
    // does not, so a later model does not inherit the profile.
    QTest::newRow("touch 3 on a later touch") << "ipod_touch_3.format.xml"
                                              << "ipod://1A"
                                              << "11003" << false;
    // Relies on the id ipad_h264_1080 written in initTestCase. Family 12001 is accepted and 12000
    // refused, although the profile lists IPAD as its device.
    QTest::newRow("iPad 1080 on iPad 2") << "custom_ipad1080.format.xml"
                                         << "ipad://1A"
                                         << "12001" << true;
    QTest::newRow("iPad 1080 on iPad 1") << "custom_ipad1080.format.xml"
                                         << "ipad://1A"
                                         << "12000" << false;
    QTest::newRow("iPhone 4 profile") << "iphone_4.format.xml"
                                      << "iphone://1A"
                                      << "10003" << true;
    // Profile and family are those of the accepted row above; only the target differs, so a bare
    // device word without its colon is not taken as a device.
    QTest::newRow("iphone without colon") << "iphone_4.format.xml"
                                          << "iphone"
                                          << "10003" << false;
    // The list holds "ipod" in small letters and must still count, so the case of a device name
    // does not matter.
    QTest::newRow("small letters for iTunes") << "custom_lower.format.xml"
                                              << "itunes://x"
                                              << "0" << true;
    QTest::newRow("plain profile for iTunes") << "mp4.format.xml"
                                              << "itunes://x"
                                              << "0" << false;
    QTest::newRow("folder target") << "mp3.format.xml"
                                   << "/media/x"
                                   << "0" << false;
    // A file name that no profile has gives a plain false, even with a target and family that fit
    // another profile.
    QTest::newRow("unknown profile") << "none.format.xml"
                                     << "ipod://1A"
                                     << "11002" << false;
}

void TestDeviceProfiles::profileSuitsTarget()
{
    QFETCH(QString, profile);
    QFETCH(QString, target);
    QFETCH(QString, family);
    QFETCH(bool, suits);
    QCOMPARE(OxmTaskItemAssist::isProfileCompatibleWithTarget(profile, target, family), suits);
}

void TestDeviceProfiles::listForms()
{
    const QStringList targets{"ipod://1A", "iphone://1B"};
    // Targets and families pair up by position: the iPod goes with 11002 and the iPhone with
    // 10003.
    QVERIFY(OxmTaskItemAssist::isProfileValid("mp3.format.xml", targets, true, {"11002", "10003"}));
    // One target that does not fit is enough to refuse: the touch profile suits the iPod but not
    // the iPhone.
    QVERIFY(!OxmTaskItemAssist::isProfileValid("ipod_touch_3.format.xml", targets, false, {"11002", "10003"}));
    // The third argument alone turns the answer: with true the touch profile is refused for the
    // very target and family that the next call accepts with false. The mp3 profile above passes
    // with true.
    QVERIFY(!OxmTaskItemAssist::isProfileValid("ipod_touch_3.format.xml", {"ipod://1A"}, true, {"11002"}));
    QVERIFY(OxmTaskItemAssist::isProfileValid("ipod_touch_3.format.xml", {"ipod://1A"}, false, {"11002"}));
    // A family list shorter than the targets reads the missing family as none.
    QVERIFY(
        !OxmTaskItemAssist::isProfileValid("ipod_touch_3.format.xml", {"ipod://1A", "ipod://1B"}, false, {"11002"}));
    // With no targets there is nothing to conflict with, so the profile counts as valid.
    QVERIFY(OxmTaskItemAssist::isProfileValid("mp4.format.xml", {}, false, {}));

    // The reverse question, one target against many profiles. An empty profile list is accepted,
    // just as an empty target list is.
    QVERIFY(OxmTaskItemAssist::isDestUrlValid("ipod://1A", {}, "0"));
    QVERIFY(OxmTaskItemAssist::isDestUrlValid("ipod://1A", {"mp3.format.xml", "ipod_touch_3.format.xml"}, "11002"));
    // Each profile has to suit the target: mp3 does, mp4 does not, so the pair is refused.
    QVERIFY(!OxmTaskItemAssist::isDestUrlValid("ipod://1A", {"mp3.format.xml", "mp4.format.xml"}, "11002"));
}

OXM_TEST_MAIN(TestDeviceProfiles)
#include "tst_deviceprofiles.moc"
