// What the user picks in the input panel reaches the converted file: a real import, a pick, a run of the engine
// through the scheduler, and a probe of what it wrote.

#include "choicebench.h"
#include "controllers/loadcontroller.h"
#include "conversion/convertcontroller.h"
#include "framework/oxfiledialog.h"
#include "framework/oxmessagebox.h"
#include "framework/oxpref.h"
#include "itemdata/propkeys.h"
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSignalSpy>

namespace {

constexpr int ImportTimeoutMs = 120'000;
constexpr int RunTimeoutMs = 180'000;

// The rows of the panel's combo that stand for a track or a subtitle, in order: no fixed, none or auto row.
QList<int> trackRows(const QComboBox *combo)
{
    QList<int> rows;
    for (int row = 0; combo && row < combo->count(); ++row) {
        const QString key = combo->itemData(row, ComboRole::Key).toString();
        if (key != InputRow::None && key != InputRow::Auto && !InputRow::isFixedRow(key))
            rows.append(row);
    }
    return rows;
}

int rowOf(const QComboBox *combo, const QString &key)
{
    return combo->findData(key, ComboRole::Key);
}

// The pitch of each audio stream of the file, in stream order.
QList<int> pitches(const QString &path)
{
    QList<int> found;
    const Test::MediaFacts facts = Test::mediaFacts(path);
    for (int stream = 0; stream < facts.streams.count(u"audio"); ++stream)
        found.append(qRound(Test::pitchAt(path, 1.0, stream) / 10.0) * 10);
    return found;
}

// How many pixels of the area differ between the pictures by more than a quarter of the grey scale.
int changedPixels(const QImage &first, const QImage &second, const QRect &area)
{
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            changed += std::abs(qGray(first.pixel(x, y)) - qGray(second.pixel(x, y))) > 64;
    }
    return changed;
}

} // namespace

class TestChoiceOutputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void theSecondTrack();
    void twoCheckedTracksInAnMkv();
    void noTrack();
    void anAddedAudioFile_data();
    void anAddedAudioFile();
    void anAddedSubtitle();
    void aDvdSubtitle();

private:
    // Imports the files with the profile of that template into a new bench, selects the first task and refills the
    // panel for it, as the host does once the selection settles.
    OxmTaskItem *importAndSelect(ChoiceBench &bench, const QString &profile,
                                 const std::function<void(LoadController &)> &start);
    // Converts the task through the scheduler and answers the file it wrote.
    QString convert(OxmTaskItem *task);

    QString m_twoTracks;
    QString m_output;
    QString m_kept;
    int m_runs = 0;
};

void TestChoiceOutputs::initTestCase()
{
    OxmTaskItem::m_needCreateIndex = false;
    ConvertController::instance()->slotUpdateMaxTpCount(1);
    // A finished run's pop-up notice closes itself only after seconds, when the last one would outlive the test.
    OxPref::setValue(PrefKey::ShowInfo, false, false);
    const QString folder = Test::makeFolder();
    Test::ClipRecipe recipe;
    recipe.audio = {{440, "eng"}, {880, "fre"}};
    m_twoTracks = Test::makeClip(folder + QStringLiteral("/two tracks.mkv"), recipe);
    m_output = Test::makeFolder();
    m_kept = Test::makeFolder();
}

void TestChoiceOutputs::cleanup()
{
    OxFileDialog::setAnswerHook({});
    OxMessageBox::setAnswerHook({});
}

OxmTaskItem *TestChoiceOutputs::importAndSelect(ChoiceBench &bench, const QString &profile,
                                                const std::function<void(LoadController &)> &start)
{
    OxProfileManager *profiles = OxProfileManager::instance(nullptr, false);
    const QString url = profiles->templateUrl(profile, QString());
    bench.model()->setCurrentProfile(url, profiles->templateCatalogName(url));
    bench.model()->setTargetUrl(m_output);
    QSignalSpy finished(bench.handler->loadController(), &LoadController::loadingFinished);
    start(*bench.handler->loadController());
    if (!finished.wait(ImportTimeoutMs) && finished.isEmpty())
        return nullptr;
    OxmTaskItem *task = bench.model()->rootItem()->child(0);
    bench.select({task});
    bench.handler->refreshSelectItems();
    return task;
}

QString TestChoiceOutputs::convert(OxmTaskItem *task)
{
    QSignalSpy finished(task, &OxmTaskItem::tpFinished);
    // A task converted before is converted again.
    OxMessageBox::setAnswerHook([](const OxMessageBox &) { return QDialogButtonBox::Yes; });
    if (!ConvertController::instance()->startSelectedTasks())
        return {};
    if (!finished.wait(RunTimeoutMs) && finished.isEmpty())
        return {};
    if (task->status(Oxm::StatusResultRole).toInt() != int(Oxm::Done))
        return {};
    // The next run writes under the same name.
    const QString output = task->itemData()->targetPath();
    const QString kept = QStringLiteral("%1/run-%2.%3").arg(m_kept).arg(++m_runs).arg(QFileInfo(output).suffix());
    return QFile::rename(output, kept) ? kept : QString();
}

void TestChoiceOutputs::theSecondTrack()
{
    ChoiceBench bench;
    OxmTaskItem *task = importAndSelect(bench, "mp4", [&](LoadController &load) { load.addFiles({m_twoTracks}); });
    QVERIFY(task && bench.panel);
    const QList<int> tracks = trackRows(bench.panel->audioComboBox());
    QCOMPARE(tracks.size(), 2);

    bench.handler->dvdInputParamChanged(InputRow::AudioTrackChoice, tracks.at(1));
    const QString output = convert(task);
    QVERIFY(!output.isEmpty());
    QCOMPARE(pitches(output), QList<int>{880});
}

void TestChoiceOutputs::twoCheckedTracksInAnMkv()
{
    ChoiceBench bench;
    OxmTaskItem *task = importAndSelect(bench, "mkv", [&](LoadController &load) { load.addFiles({m_twoTracks}); });
    QVERIFY(task && bench.panel);
    QCOMPARE(bench.panel->audioComboBoxType(), int(OxmInputFrame::CheckedAudio));
    QStringList texts;
    for (int row : trackRows(bench.panel->audioComboBox()))
        texts.append(bench.panel->audioComboBox()->itemText(row));
    QCOMPARE(texts.size(), 2);

    // The panel reports its checked tracks by their texts. The import checks both, so the first track is unchecked
    // first: the profile's extra track must then go, and come back when it is checked again.
    bench.handler->dvdInputParamCheckStateChanged(InputRow::AudioTrackChoice, {texts.at(1)});
    const QString second = convert(task);
    QVERIFY(!second.isEmpty());
    QCOMPARE(pitches(second), QList<int>{880});

    bench.handler->dvdInputParamCheckStateChanged(InputRow::AudioTrackChoice, texts);
    const QString both = convert(task);
    QVERIFY(!both.isEmpty());
    QCOMPARE(pitches(both), QList<int>({440, 880}));
}

void TestChoiceOutputs::noTrack()
{
    ChoiceBench bench;
    OxmTaskItem *task = importAndSelect(bench, "mp4", [&](LoadController &load) { load.addFiles({m_twoTracks}); });
    QVERIFY(task && bench.panel);

    bench.handler->dvdInputParamChanged(InputRow::AudioTrackChoice, rowOf(bench.panel->audioComboBox(), "None"));
    const QString output = convert(task);
    QVERIFY(!output.isEmpty());
    const Test::MediaFacts facts = Test::mediaFacts(output);
    QCOMPARE(facts.streams, QStringList{"video"});
}

void TestChoiceOutputs::anAddedAudioFile_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QList<int>>("tracks");
    QTest::newRow("one track: the file replaces the source's") << "mp4" << QList<int>{660};
    // An extra track of its own input, behind the source's two.
    QTest::newRow("an MKV: the file joins the checked tracks") << "mkv" << QList<int>({440, 880, 660});
}

void TestChoiceOutputs::anAddedAudioFile()
{
    QFETCH(QString, profile);
    Test::ClipRecipe sound;
    sound.size = {};
    sound.audio = {{660, {}}};
    const QString file = Test::makeClip(Test::makeFolder() + QStringLiteral("/dub.mp3"), sound);
    ChoiceBench bench;
    OxmTaskItem *task = importAndSelect(bench, profile, [&](LoadController &load) { load.addFiles({m_twoTracks}); });
    QVERIFY(task && bench.panel);
    OxFileDialog::setAnswerHook([&](const OxFileDialog::Request &) { return QStringList{file}; });

    const int addRow = rowOf(bench.panel->audioComboBox(), InputRow::FromFile);
    QVERIFY(addRow >= 0);
    bench.handler->dvdInputParamChanged(InputRow::AudioTrackChoice, addRow);
    const QString output = convert(task);
    QVERIFY(!output.isEmpty());
    QTEST(pitches(output), "tracks");
}

void TestChoiceOutputs::anAddedSubtitle()
{
    const QString subtitle = Test::makeSubtitle(Test::makeFolder() + QStringLiteral("/words.srt"), "Added words");
    ChoiceBench bench;
    OxmTaskItem *task = importAndSelect(bench, "mkv", [&](LoadController &load) { load.addFiles({m_twoTracks}); });
    QVERIFY(task);
    OxFileDialog::setAnswerHook([&](const OxFileDialog::Request &) { return QStringList{subtitle}; });

    // The host's "Add Subtitle File..." action.
    bench.handler->addSubtitleForSelection();
    const QString output = convert(task);
    QVERIFY(!output.isEmpty());
    QVERIFY2(Test::mediaFacts(output).streams.contains(u"subtitle"),
             qPrintable(Test::mediaFacts(output).streams.join(u' ')));
}

void TestChoiceOutputs::aDvdSubtitle()
{
    const QString folder = Test::makeFolder();
    const QString image =
        Test::makeDvdImage(folder + QStringLiteral("/disc.iso"), Test::makeDvdFolder(folder + "/dvd"));
    ChoiceBench bench;
    OxmTaskItem *disc = importAndSelect(bench, "mp4", [&](LoadController &load) { load.addDVDISO({image}); });
    QVERIFY(disc && disc->childCount() > 0);
    OxmTaskItem *title = disc->child(0);
    bench.select({title});
    bench.handler->refreshSelectItems();
    QVERIFY(bench.panel);
    const QList<int> subtitles = trackRows(bench.subtitleCombo);
    QCOMPARE(subtitles.size(), 3);

    // The third subtitle draws "Third" at the top of the picture from 0.5 s to 1.5 s; "None" draws nothing.
    bench.handler->dvdInputParamChanged(InputRow::SubtitleChoice, rowOf(bench.subtitleCombo, InputRow::None));
    const QString plain = convert(title);
    bench.handler->dvdInputParamChanged(InputRow::SubtitleChoice, subtitles.at(2));
    const QString subtitled = convert(title);
    QVERIFY(!plain.isEmpty() && !subtitled.isEmpty());
    const QImage without = Test::frameAt(plain, 1.0);
    const QImage with = Test::frameAt(subtitled, 1.0);
    QVERIFY(!without.isNull() && with.size() == without.size());
    const QRect top(0, 0, with.width(), with.height() / 4);
    const QRect rest(0, with.height() / 4, with.width(), with.height() - with.height() / 4);
    const int inText = changedPixels(with, without, top);
    const int elsewhere = changedPixels(with, without, rest);
    QVERIFY2(inText > 200 && elsewhere < 20, qPrintable(QStringLiteral("%1 %2").arg(inText).arg(elsewhere)));
}

OXM_TEST_MAIN(TestChoiceOutputs)
#include "tst_choiceoutputs.moc"
