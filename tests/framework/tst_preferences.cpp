/*
 * Checks the settings store against the INI file behind it, for reads from the main thread and
 * from workers. All tests share one store, which opens its file on the first question, so the
 * order counts: initTestCase() writes a damaged file before anything is asked, and the first test
 * makes the first read and expects the warning. The later tests write through the same store and
 * look into the same file.
 */
#include "framework/oxpref.h"

#include "support/sandbox.h"

#include <QRect>
#include <QStandardPaths>

#include <future>

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void damagedFileIsReportedAndTheRestLoads();
    void valuesRoundTrip();
    void writeThroughReachesTheFile();
    void otherValuesReachTheFileSoonAfter();
    void workerThreadsReadAlike();

private:
    QString m_file;
};

void TestPreferences::initTestCase()
{
    // Written before the first question, so that the store opens this file.
    m_file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/oxmconvert/oxmconvert.ini";
    // The line without an equals sign is the damage. It stands between two keys of the DVD group,
    // so reading later=2 proves that loading goes on past it and stays in the group.
    Test::writeFile(m_file, "[General]\nshow_info=true\n[DVD]\naudio_lang=de\n"
                            "this line has no value\nlater=2\n");
}

void TestPreferences::damagedFileIsReportedAndTheRestLoads()
{
    // Has to be announced before the read that causes it; if the warning never comes, the test
    // fails.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("oxmconvert.ini is damaged"));
    // The first to ask is a worker thread, which ends at once.
    QCOMPARE(std::async(std::launch::async, [] { return OxPref::value("show_info", false); }).get().toBool(), true);
    QCOMPARE(OxPref::value("DVD/audio_lang").toString(), "de");
    QCOMPARE(OxPref::value("DVD/later").toInt(), 2);
}

void TestPreferences::valuesRoundTrip()
{
    QCOMPARE(OxPref::value("never_stored", 42).toInt(), 42);
    // The default 42 of the read above was only handed back, not stored.
    QVERIFY(!OxPref::value("never_stored").isValid());

    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    OxPref::setValue("taskList_header_state", QByteArray("\x00\x01\xff", 3));
    OxPref::setValue("window_geometry/info_window", QRect(10, 20, 500, 700));
    // A comma makes the INI reader split an unquoted value into a list, so this one has to come
    // back as a single string.
    OxPref::setValue("DVD/sub_lang", "fr, en");
    QCOMPARE(OxPref::value("taskList_header_state").toByteArray(), QByteArray("\x00\x01\xff", 3));
    QCOMPARE(OxPref::value("window_geometry/info_window").toRect(), QRect(10, 20, 500, 700));
    QCOMPARE(OxPref::value("DVD/sub_lang").toString(), "fr, en");

    OxPref::remove("DVD/sub_lang");
    QVERIFY(!OxPref::value("DVD/sub_lang").isValid());
}

void TestPreferences::writeThroughReachesTheFile()
{
    // With true as the third argument the file holds the value when the call returns, so it is
    // read without waiting.
    OxPref::setValue("convert_checkbox_state", 2, true);
    QVERIFY(Test::readFile(m_file).contains("convert_checkbox_state=2"));
}

void TestPreferences::otherValuesReachTheFileSoonAfter()
{
    OxPref::setValue("log_window_visible", true);
    // Without that argument the write comes later, so the file is polled.
    QTRY_VERIFY(Test::readFile(m_file).contains("log_window_visible=true"));
}

void TestPreferences::workerThreadsReadAlike()
{
    OxPref::setValue("autoJoinQueueGroup", 7);
    std::vector<std::future<int>> answers;
    for (int i = 0; i < 4; ++i) {
        // The async policy forces real threads; a deferred task would run in get(), one after
        // another. Each worker adds 7 two hundred times, which gives 1400.
        answers.push_back(std::async(std::launch::async, [] {
            int sum = 0;
            for (int n = 0; n < 200; ++n)
                sum += OxPref::value("autoJoinQueueGroup").toInt();
            return sum;
        }));
    }
    for (auto &answer : answers)
        QCOMPARE(answer.get(), 1400);
    QCOMPARE(OxPref::appDir(), QCoreApplication::applicationDirPath());
    QVERIFY(!OxPref::appDir().endsWith('/'));
}

OXM_TEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
