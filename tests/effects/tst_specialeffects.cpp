/*
 * Checks the list of special effects in two ways: lookups by id find the right entry or null, and
 * ffmpeg accepts the filter text of each entry. The second test gets one row per effect and starts
 * one process for it.
 */
#include "effects/specialeffects.h"

#include "support/sandbox.h"

#include <QProcess>
#include <QSet>
#include <QStandardPaths>

class TestSpecialEffects : public QObject
{
    Q_OBJECT

private slots:
    void findsEffectsById();
    void engineTakesEveryFilter_data();
    void engineTakesEveryFilter();
};

void TestSpecialEffects::findsEffectsById()
{
    QCOMPARE(QByteArray(SpecialEffect::find(13)->filter), QByteArray("hflip"));
    QCOMPARE(QByteArray(SpecialEffect::find(14)->filter), QByteArray("vflip"));
    QVERIFY(!SpecialEffect::find(0));
    QVERIFY(!SpecialEffect::find(99));

    QSet<int> ids;
    for (const SpecialEffect::Info &effect : SpecialEffect::All)
        ids.insert(effect.id);
    // A set drops repeated ids, so equal sizes prove that no two effects share one.
    QCOMPARE(ids.size(), qsizetype(SpecialEffect::All.size()));
}

void TestSpecialEffects::engineTakesEveryFilter_data()
{
    QTest::addColumn<QString>("filter");
    for (const SpecialEffect::Info &effect : SpecialEffect::All)
        QTest::newRow(effect.name) << QString::fromLatin1(effect.filter);
}

// A typing slip in a filter would only show when a person converts with that effect.
void TestSpecialEffects::engineTakesEveryFilter()
{
    QFETCH(QString, filter);
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    QVERIFY2(!ffmpeg.isEmpty(), "ffmpeg is needed to run the tests");

    QProcess engine;
    // Runs the filter over a generated 0.2 second clip and discards the output, so no media file
    // is needed.
    engine.start(ffmpeg, {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                          QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("testsrc=size=64x48:duration=0.2"), QStringLiteral("-vf"), filter,
                          QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    // This also fails when the process could not start, or is still running after 30 seconds.
    QVERIFY(engine.waitForFinished(30'000));
    QVERIFY2(engine.exitCode() == 0, engine.readAllStandardError().constData());
}

OXM_TEST_MAIN(TestSpecialEffects)
#include "tst_specialeffects.moc"
