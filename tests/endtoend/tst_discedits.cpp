// Edited disc titles and tracks, converted as the host drives the library: the import, an edit through the
// controllers, the script that the edit makes, the scheduler and the engine. The discs carry tones that tell their
// sound tracks apart, and each output is probed for its length and listened to for the track it plays.

#include "hostsession.h"
#include "windowsession.h"

#include "controllers/editcontroller.h"
#include "controllers/editrecords.h"
#include "conversion/convertcontroller.h"
#include "conversion/tasklogger.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "handler/oxmconverttaskhandler.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

constexpr int ImportTimeoutMs = 60'000;
constexpr int RunTimeoutMs = 240'000;
constexpr double LengthToleranceSeconds = 0.35;
// The tones lie 110 Hz apart or more; an MP3 decoder starts silent for a few milliseconds where it is sought.
constexpr double PitchToleranceHz = 30.0;

enum class Edit { None, Effect, MergedClip, Join };

// Seconds of the output and the tone heard there.
using Tones = QList<std::pair<double, double>>;

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestDiscEdits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void editedDiscTasksConvert_data();
    void editedDiscTasksConvert();
    void anEditedTitleIsBrighterThanTheDirectOne();
    void theChosenSubtitleShowsOnBothWays();

private:
    OxmTaskItemModel *model() const { return m_session->model(); }
    OxmTaskItem *topTask(int row) const { return model()->getItem(model()->index(row, 0)); }
    // Imports the disc; its titles or tracks, the new top rows.
    QList<OxmTaskItem *> import(const QString &path);
    // The task after the edit: the task itself, the merged clip root or the joined root.
    OxmTaskItem *edited(Edit edit, const QList<OxmTaskItem *> &tasks, int first, bool sound);
    // Converts the one task, every other row unchecked; its output, or empty with the test failed.
    QString convert(OxmTaskItem *task);

    std::unique_ptr<HostSession> m_session;
    std::unique_ptr<QAbstractItemModelTester> m_modelTester;
    QMap<QString, QString> m_discs;
    QString m_output;
};

void TestDiscEdits::initTestCase()
{
    HostSession::setUpApplication();
    qApp->setQuitOnLastWindowClosed(false);
    m_output = Test::makeFolder();
    HostOptions options;
    options.outputFolder = m_output;
    options.jobs = 1;
    m_session = std::make_unique<HostSession>(options);
    m_modelTester = std::make_unique<QAbstractItemModelTester>(m_session->model(),
                                                               QAbstractItemModelTester::FailureReportingMode::QtTest);

    const QString media = Test::makeFolder();
    // The first DVD title is 6 s of 440 Hz on its first track and 880 Hz on its second, the second title 3 s of
    // 660 Hz; CD and CUE tracks of 4 s sound 330 Hz, then 440 Hz; the Blu-ray title is 4 s of 440 Hz on its first
    // track and 880 Hz on its second.
    m_discs["DVD folder"] = Test::makeDvdFolder(media + "/dvd");
    m_discs["DVD image"] = Test::makeDvdImage(media + "/disc.iso", m_discs["DVD folder"]);
    m_discs["Blu-ray folder"] = Test::makeBluRayFolder(media + "/bluray", {4}, {{440, "eng"}, {880, "fre"}});
    m_discs["CUE sheet"] = Test::makeCueOverFlac(media + "/cue/album.cue", {4, 4});
    m_discs["CD"] = Test::makeAudioCdImage(media + "/cd/disc.cue", {4, 4});
}

void TestDiscEdits::cleanupTestCase()
{
    m_modelTester.reset();
    m_session.reset();
}

void TestDiscEdits::cleanup()
{
    QVERIFY(WindowSession::emptyList(model(), RunTimeoutMs));
    WindowSession::closeNotices();
}

QList<OxmTaskItem *> TestDiscEdits::import(const QString &path)
{
    const int before = model()->rowCount();
    QSignalSpy imported(m_session.get(), &HostSession::importFinished);
    m_session->importPaths({path});
    if (!imported.wait(ImportTimeoutMs))
        return {};
    // A DVD or CD is a row over its titles or tracks; a Blu-ray title is a row of its own.
    QList<OxmTaskItem *> tasks;
    for (int row = before; row < model()->rowCount(); ++row) {
        OxmTaskItem *disc = topTask(row);
        if (disc->childCount() == 0)
            tasks << disc;
        for (int child = 0; child < disc->childCount(); ++child)
            tasks << disc->child(child);
    }
    return tasks;
}

OxmTaskItem *TestDiscEdits::edited(Edit edit, const QList<OxmTaskItem *> &tasks, int first, bool sound)
{
    EditController *edits = m_session->handler()->editController();
    OxmTaskItem *task = tasks.value(first);
    switch (edit) {
    case Edit::None:
        return task;
    case Edit::Effect: {
        EffectEdit effect;
        if (sound) {
            effect.category = EffectCategory::AudioFadeInOut;
            effect.values = {{QString(EffectKey::AudioFadeInEnable), true}, {QString(EffectKey::AudioFadeIn), 2}};
        } else {
            effect.category = EffectCategory::Color;
            effect.values = {{QString(EffectKey::BcsBrightness), 30}};
        }
        effect.applyTo(*task);
        return task;
    }
    case Edit::MergedClip: {
        auto records = ClipEdit{{{0, 1'000, 0}, {2'000, 3'500, 0}}, true}.records(*task);
        return edits->createClip(records, task, true, 1);
    }
    case Edit::Join: {
        const int rows = model()->rowCount();
        edits->join({task->modelIndex(0), tasks.value(first + 1)->modelIndex(0)});
        return model()->rowCount() > rows ? topTask(rows) : nullptr;
    }
    }
    return nullptr;
}

QString TestDiscEdits::convert(OxmTaskItem *task)
{
    for (int row = 0; row < model()->rowCount(); ++row) {
        OxmTaskItem *top = topTask(row);
        const bool holds = top == task || top == task->parent();
        model()->setData(top->modelIndex(0), holds ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        for (int child = 0; holds && top != task && child < top->childCount(); ++child)
            model()->setData(top->child(child)->modelIndex(0), top->child(child) == task ? Qt::Checked : Qt::Unchecked,
                             Qt::CheckStateRole);
    }
    QSignalSpy ended(ConvertController::instance(), qOverload<bool>(&ConvertController::tpFinished));
    if (!ConvertController::instance()->startTp() || !ended.wait(RunTimeoutMs)) {
        qWarning("the conversion did not run to its end");
        return {};
    }
    if (task->status(Oxm::StatusResultRole).toInt() != int(Oxm::Done)) {
        const QStringList log = task->logger() ? task->logger()->log() : QStringList();
        qWarning("the task ended %d: %s", task->status(Oxm::StatusResultRole).toInt(),
                 qPrintable(log.mid(std::max<qsizetype>(0, log.size() - 6)).join(u'\n')));
        return {};
    }
    return task->getFirstOutPutFile();
}

void TestDiscEdits::editedDiscTasksConvert_data()
{
    QTest::addColumn<QString>("disc");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("first");      // the row among the disc's that is edited
    QTest::addColumn<int>("track");      // the DVD sound track chosen, from 1; 0 for the default
    QTest::addColumn<double>("seconds"); // of the output
    QTest::addColumn<Tones>("tones");

    for (const char *dvd : {"DVD folder", "DVD image"}) {
        const QString name = QLatin1String(dvd);
        QTest::addRow("%s title, direct", dvd) << name << Edit::None << 0 << 2 << 6.0 << Tones{{3.0, 880}};
        QTest::addRow("%s title, brighter", dvd) << name << Edit::Effect << 0 << 2 << 6.0 << Tones{{3.0, 880}};
        QTest::addRow("%s title, merged clip", dvd) << name << Edit::MergedClip << 0 << 2 << 2.5 << Tones{{1.8, 880}};
        QTest::addRow("%s title, first track, merged clip", dvd)
            << name << Edit::MergedClip << 0 << 1 << 2.5 << Tones{{1.8, 440}};
        QTest::addRow("%s titles joined", dvd) << name << Edit::Join << 0 << 2 << 9.0 << Tones{{3.0, 880}, {7.5, 660}};
    }
    QTest::newRow("Blu-ray title, brighter") << "Blu-ray folder" << Edit::Effect << 0 << 0 << 4.0 << Tones{{2.5, 440}};
    QTest::newRow("Blu-ray title, second track, brighter")
        << "Blu-ray folder" << Edit::Effect << 0 << 2 << 4.0 << Tones{{2.5, 880}};
    QTest::newRow("Blu-ray title, merged clip")
        << "Blu-ray folder" << Edit::MergedClip << 0 << 0 << 2.5 << Tones{{1.8, 440}};
    for (const char *sound : {"CUE sheet", "CD"}) {
        const QString name = QLatin1String(sound);
        QTest::addRow("%s track, faded in", sound) << name << Edit::Effect << 1 << 0 << 4.0 << Tones{{3.0, 440}};
        QTest::addRow("%s track, merged clip", sound) << name << Edit::MergedClip << 0 << 0 << 2.5 << Tones{{1.8, 330}};
    }
}

void TestDiscEdits::editedDiscTasksConvert()
{
    QFETCH(QString, disc);
    QFETCH(Edit, edit);
    QFETCH(int, first);
    QFETCH(int, track);
    QFETCH(double, seconds);
    QFETCH(Tones, tones);

    const QList<OxmTaskItem *> tasks = import(m_discs[disc]);
    QVERIFY(tasks.size() >= first + (edit == Edit::Join ? 2 : 1));
    const bool sound = !tasks[first]->isVideoSource();
    if (track > 0) {
        // As the track box of the list chooses it: the effect model's checked embedded track.
        OxEffectModel *effects = tasks[first]->itemData()->effectData();
        QVERIFY(effects);
        effects->selectItemByKey(EffectCategory::Audio, EffectKey::TrackId, QString::number(track));
        QCOMPARE(effects->getEmbededAudioID(), track);
    }
    OxmTaskItem *task = edited(edit, tasks, first, sound);
    QVERIFY(task);
    const QString output = convert(task);
    QVERIFY(!output.isEmpty());

    const Test::MediaFacts facts = Test::mediaFacts(output);
    qInfo("%s: %s, %.2f s", qPrintable(QFileInfo(output).fileName()), qPrintable(facts.streams.join(u',')),
          facts.seconds);
    QVERIFY2(std::abs(facts.seconds - seconds) < LengthToleranceSeconds, qPrintable(QString::number(facts.seconds)));
    QVERIFY(facts.streams.contains("audio"));
    QCOMPARE(facts.streams.contains("video"), !sound);
    for (const auto &[at, hz] : tones) {
        const double pitch = Test::pitchAt(output, at);
        QVERIFY2(std::abs(pitch - hz) < PitchToleranceHz,
                 qPrintable(QStringLiteral("%1 Hz at %2 s").arg(pitch).arg(at)));
    }
    if (!sound) {
        const QImage frame = Test::frameAt(output, 1.0);
        QVERIFY(!frame.isNull());
        QVERIFY(Test::meanLuma(frame) > 10.0);
    }
}

// A DVD folder's title with a brightness of 30 through its script, against the same title on the direct way.
void TestDiscEdits::anEditedTitleIsBrighterThanTheDirectOne()
{
    double brightness[2] = {};
    for (const bool brighter : {false, true}) {
        const QList<OxmTaskItem *> tasks = import(m_discs["DVD folder"]);
        QVERIFY(!tasks.isEmpty());
        OxmTaskItem *task = edited(brighter ? Edit::Effect : Edit::None, tasks, 0, false);
        const QString output = convert(task);
        QVERIFY(!output.isEmpty());
        brightness[brighter] = Test::meanLuma(Test::frameAt(output, 2.0));
        cleanup();
    }
    qInfo("mean luma %.1f directly, %.1f with brightness 30", brightness[0], brightness[1]);
    QVERIFY2(brightness[1] > brightness[0] + 15.0, qPrintable(QString::number(brightness[1] - brightness[0])));
}

// The first DVD title's third subtitle, its line at the top from 0.5 s to 1.5 s, chosen as the list's subtitle box
// chooses it: burnt in on the direct way and through the script of a brighter title, a merged clip (whose second
// piece, from 2 s, shows none) and a join with the second title alike.
void TestDiscEdits::theChosenSubtitleShowsOnBothWays()
{
    // The pixels of the upper half that differ between two pictures.
    const auto changedAbove = [](const QImage &with, const QImage &without) {
        int changed = 0;
        for (int y = 0; y < with.height() / 2 && y < without.height(); ++y) {
            for (int x = 0; x < with.width() && x < without.width(); ++x)
                changed += std::abs(qGray(with.pixel(x, y)) - qGray(without.pixel(x, y))) > 60;
        }
        return changed;
    };
    for (const Edit edit : {Edit::None, Edit::Effect, Edit::MergedClip, Edit::Join}) {
        QString outputs[2];
        for (const bool subtitled : {false, true}) {
            const QList<OxmTaskItem *> tasks = import(m_discs["DVD folder"]);
            QVERIFY(!tasks.isEmpty());
            OxEffectModel *effects = tasks[0]->itemData()->effectData();
            QVERIFY(effects);
            effects->selectItemByKey(EffectCategory::Subtitle, EffectKey::SubIndex, subtitled ? 3 : -100);
            QCOMPARE(effects->getEmbededSutitleStreamID(), subtitled ? 3 : -1);
            outputs[subtitled] = convert(edited(edit, tasks, 0, false));
            QVERIFY(!outputs[subtitled].isEmpty());
            cleanup();
        }
        const int shown = changedAbove(Test::frameAt(outputs[1], 0.8), Test::frameAt(outputs[0], 0.8));
        const int gone = changedAbove(Test::frameAt(outputs[1], 2.5), Test::frameAt(outputs[0], 2.5));
        qInfo("edit %d: %d pixels of the subtitle at 0.8 s, %d at 2.5 s", int(edit), shown, gone);
        QVERIFY(shown > 100);
        QVERIFY(gone < 10);
    }
}

OXM_TEST_MAIN(TestDiscEdits)

#include "tst_discedits.moc"
