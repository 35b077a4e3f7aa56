/*
 * Checks how a file dialog filter is turned into upper-case suffixes and how LoadSettings keeps
 * its choices between calls. The data-driven test hands one filter string per row to the parser
 * and compares the resulting list. The other test walks through static settings that outlive a
 * single call, so its checks depend on the calls made before them.
 */
#include "items/loadsettings.h"

#include "support/sandbox.h"

class TestLoadSettings : public QObject
{
    Q_OBJECT

private slots:
    void filterNamesItsSuffixes_data();
    void filterNamesItsSuffixes();
    void filtersAccumulateAndKindsReplace();
};

void TestLoadSettings::filterNamesItsSuffixes_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("suffixes");
    QTest::newRow("two groups, all files skipped")
        << "Media Files (*.mp4;*.avi);;All Files (*.*)" << QStringList{"MP4", "AVI"};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("only all files") << "All Files (*.*)" << QStringList{};
    // Blanks around a group are dropped and letter case is levelled, so "*.Flac" comes out as
    // "FLAC".
    QTest::newRow("blanks around groups")
        << "  Video (*.mkv) ;; Sound (*.mp3;*.Flac)  " << QStringList{"MKV", "MP3", "FLAC"};
    // Without ";" between patterns the rest of the group stays in one entry, which matches no suffix.
    QTest::newRow("patterns apart by blanks") << "Media (*.mp4 *.avi)" << QStringList{"MP4 *.AVI"};
    QTest::newRow("group without patterns") << "Media;;Sound (*.wav)" << QStringList{"WAV"};
    QTest::newRow("empty groups") << ";;;;Disc (*.iso;*.IFO;*.cue)" << QStringList{"ISO", "IFO", "CUE"};
}

void TestLoadSettings::filterNamesItsSuffixes()
{
    QFETCH(QString, filter);
    QTEST(LoadSettings::suffixesOfFilter(filter), "suffixes");
}

void TestLoadSettings::filtersAccumulateAndKindsReplace()
{
    // The checks start from untouched defaults; a filter set earlier in the same process would
    // make this one fail.
    QVERIFY(LoadSettings::sourceSuffix().isEmpty());
    LoadSettings::setSourceFilter(QStringLiteral("All Files (*.*)"));
    QVERIFY(LoadSettings::sourceSuffix().isEmpty());
    LoadSettings::setSourceFilter(QStringLiteral("Video (*.mp4;*.mkv)"));
    LoadSettings::setSourceFilter(QStringLiteral("Sound (*.mp3;*.mp4)"));
    // MP4 occurs in both filters but is listed once, at its first place, while sourceFilter()
    // holds just the latest text.
    QCOMPARE(LoadSettings::sourceSuffix(), (QStringList{"MP4", "MKV", "MP3"}));
    QCOMPARE(LoadSettings::sourceFilter(), "Sound (*.mp3;*.mp4)");

    // An empty list means no restriction, not that nothing may be loaded.
    QVERIFY(LoadSettings::allowedMediaTypeList().isEmpty());
    for (const MediaLoader::LoadType kind : {MediaLoader::DvdType, MediaLoader::BluRayType, MediaLoader::MediaType})
        QVERIFY(LoadSettings::mediaTypeAllowed(kind));
    LoadSettings::setAllowedMediaTypes({MediaLoader::PictureType, MediaLoader::MediaType});
    QVERIFY(!LoadSettings::mediaTypeAllowed(MediaLoader::DvdType));
    QVERIFY(LoadSettings::mediaTypeAllowed(MediaLoader::MediaType));
    // The new list replaces the old one, so MediaType is gone again.
    LoadSettings::setAllowedMediaTypes({MediaLoader::DvdType});
    QCOMPARE(LoadSettings::allowedMediaTypeList(), QList<MediaLoader::LoadType>{MediaLoader::DvdType});

    QVERIFY(LoadSettings::autoRetrieveInfoFlag());
    LoadSettings::setAutoRetrieveInfoFlag(false);
    QVERIFY(!LoadSettings::autoRetrieveInfoFlag());
}

OXM_TEST_MAIN(TestLoadSettings)
#include "tst_loadsettings.moc"
