/*
 * Pins the tables of effect defaults: the number of rows in each category, the value that answers
 * a key, and the bounds a row carries. Each _data method fills a table that Qt Test hands row by
 * row to the test of the same name, which fetches the columns by name. Types are checked along
 * with values, and the tests only read the tables, so their order does not matter.
 */
#include "effects/effectdefaults.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"

#include "support/sandbox.h"

#include <QColor>
#include <QFont>
#include <QSet>

#include <numeric>

class TestEffectDefaults : public QObject
{
    Q_OBJECT

private slots:
    void tablesHoldTheirRows();
    void answersDefaults_data();
    void answersDefaults();
    void keepsBounds_data();
    void keepsBounds();
    void factorsAreDoubles();
};

void TestEffectDefaults::tablesHoldTheirRows()
{
    // One row count per category, in the order effectDefaultCategories() yields them. Adding or
    // dropping a row changes this list and the sum of 75 below; moving one changes two entries
    // here.
    const QList<qsizetype> expected{14, 11, 16, 1, 3, 1, 5, 2, 4, 5, 6, 5, 2};
    QList<qsizetype> counts;
    QSet<QString> keys;
    for (const EffectDefaultCategory &category : effectDefaultCategories()) {
        counts << qsizetype(category.table().size());
        for (const EffectItemDefaultVal &row : category.table())
            keys.insert(row.key);
    }
    QCOMPARE(counts, expected);
    QCOMPARE(std::accumulate(counts.begin(), counts.end(), qsizetype(0)), 75);
    // Six of the 75 rows repeat a key met earlier, which leaves 69. A key alone therefore does not
    // name a row, and lookups take the category too.
    QCOMPARE(keys.size(), 69);
}

void TestEffectDefaults::answersDefaults_data()
{
    using namespace EffectKey;
    namespace Cat = EffectCategory;
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("crop width is the source's")
        << QString(CropWidth) << QString(Cat::Crop) << QVariant(QStringLiteral("source_val"));
    // The expected text is read from entry 1 of the option array, so the default has to stay equal
    // to that entry.
    QTest::newRow("aspect is the stored half of a pair")
        << QString(CropAspectRatio) << QString(Cat::Crop) << QVariant(QString(EffectOptions::crop_aspectratio[1]));
    QTest::newRow("auto rotation is an integer") << QString(AutoRotation) << QString(Cat::Crop) << QVariant(0);
    QTest::newRow("subtitle font is a font")
        << QString(SubFontName) << QString(Cat::Subtitle) << QVariant(QFont(QStringLiteral("Tahoma")));
    QTest::newRow("subtitle frame is black")
        << QString(SubFrameColor) << QString(Cat::Subtitle) << QVariant(QColor(Qt::black));
    QTest::newRow("watermark colour is white")
        << QString(WmFontColor) << QString(Cat::Watermark) << QVariant(QColor(Qt::white));
    QTest::newRow("keep as stream is the integer 1")
        << QString(SubSaveAsStream) << QString(Cat::Subtitle) << QVariant(1);
    QTest::newRow("custom style is an integer") << QString(SubUseCustomStyle) << QString(Cat::Subtitle) << QVariant(0);
    QTest::newRow("frame effects start unchecked") << QString(CheckState) << QString(Cat::Effect) << QVariant(false);
    QTest::newRow("echo's switch") << QString(AudioEffectFlag) << QString(Cat::AudioEcho) << QVariant(false);
    QTest::newRow("speed factor") << QString(AudioSpeedFactor) << QString(Cat::AudioSpeed) << QVariant(100);
    QTest::newRow("bandpass keeps its spelling")
        << QStringLiteral("audio_bandpass_requency") << QString(Cat::AudioBandpass) << QVariant(1000);
    // From here on an invalid QVariant is expected: a miss on the key or on the category gives no
    // value. AudioEffectFlag answers false for echo above, yet nothing for crop.
    QTest::newRow("a key of another category") << QString(AudioEffectFlag) << QString(Cat::Crop) << QVariant();
    QTest::newRow("an unknown key") << QStringLiteral("sub_nothing") << QString(Cat::Subtitle) << QVariant();
    QTest::newRow("an unknown category") << QString(SubFontSize) << QStringLiteral("Nothing") << QVariant();
}

void TestEffectDefaults::answersDefaults()
{
    QFETCH(QString, key);
    QFETCH(QString, category);
    QFETCH(QVariant, expected);

    const QVariant actual = OxEffectModel::defaultValue(key, category);
    // QVariant equality converts between numeric types, so integer 0 and false could pass as
    // equal; comparing the types first catches that.
    QCOMPARE(actual.metaType(), expected.metaType());
    QCOMPARE(actual, expected);
}

void TestEffectDefaults::keepsBounds_data()
{
    using namespace EffectKey;
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QVariant>("minimum");
    QTest::addColumn<QVariant>("maximum");

    const QVariant source(QStringLiteral("source_val"));
    QTest::newRow("watermark position") << QString(WmVPosition) << QString(EffectCategory::Watermark) << QVariant(-400)
                                        << source;
    QTest::newRow("subtitle position") << QString(SubHPosition) << QString(EffectCategory::Subtitle) << QVariant(0)
                                       << source;
    QTest::newRow("font size") << QString(SubFontSize) << QString(EffectCategory::Subtitle) << QVariant(3)
                               << QVariant(72);
    QTest::newRow("keep as stream") << QString(SubSaveAsStream) << QString(EffectCategory::Subtitle) << QVariant(0)
                                    << QVariant(1);
    // A row without a range holds integer 0 for both bounds, not an invalid QVariant.
    QTest::newRow("no range") << QString(CropLeft) << QString(EffectCategory::Crop) << QVariant(0) << QVariant(0);
    QTest::newRow("no range on a colour")
        << QString(SubFontColor) << QString(EffectCategory::Subtitle) << QVariant(0) << QVariant(0);
}

void TestEffectDefaults::keepsBounds()
{
    QFETCH(QString, key);
    QFETCH(QString, category);
    QFETCH(QVariant, minimum);
    QFETCH(QVariant, maximum);

    const EffectItemDefaultVal *row = findEffectDefault(key, category);
    // A failed QVERIFY returns from the test, so a null row is not dereferenced below.
    QVERIFY(row);
    QCOMPARE(row->minimum.metaType(), minimum.metaType());
    QCOMPARE(row->minimum, minimum);
    QCOMPARE(row->maximum.metaType(), maximum.metaType());
    QCOMPARE(row->maximum, maximum);
}

// The subtitle entries size themselves from these factors and a picture height, truncating.
void TestEffectDefaults::factorsAreDoubles()
{
    const int height = 720;
    const QString subtitle = EffectCategory::Subtitle;
    // Truncating to 684 needs a factor of at least 684 / 720 = 0.95. A 0.95 kept as a float is
    // slightly smaller and would give 683.
    QCOMPARE(int(height * OxEffectModel::defaultValue(EffectKey::SubVPosFactor, subtitle).toDouble()), 684);
    QCOMPARE(int(height * OxEffectModel::defaultValue(EffectKey::SubFontSizeFactor, subtitle).toDouble()), 25);
    // toInt() also gives 0 for text that is no number, so this holds for such text as well as for
    // a stored 0.
    QCOMPARE(OxEffectModel::defaultValue(EffectKey::CropHeight, EffectCategory::Crop).toInt(), 0);
}

OXM_TEST_MAIN(TestEffectDefaults)
#include "tst_effectdefaults.moc"
