// A DVD's titles and chapters converted from the window as a person does it: the tracks ticked in the input panel, a
// subtitle burnt in, and what ffprobe and ffmpeg find in the files: frames, start times, tones, rates and languages.

#include "hostsession.h"
#include "mainwindow.h"
#include "windowsession.h"

#include "controllers/loadcontroller.h"
#include "conversion/convertcontroller.h"
#include "framework/oxpref.h"
#include "handler/handlerkeys.h"
#include "handler/inputrows.h"
#include "handler/oxmcheckcombobox.h"
#include "handler/oxmconverttaskhandler.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "profiles/profilekeys.h"
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"
#include "view/oxmtaskitemview.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QJsonArray>
#include <QSignalSpy>

namespace {

constexpr int RunTimeoutMs = 180'000;
constexpr int ImportTimeoutMs = 30'000;
constexpr int EnglishTone = 440;
constexpr int FrenchTone = 880;
constexpr double FrameSeconds = 0.04;
// How much of the band of the subtitle differs from the disc's own picture, in percent, with and without it.
constexpr double ShownDifference = 1.0;
constexpr double HiddenDifference = 0.3;

// Two titles with chapters every 3 s, an English and a French track of their own tones, and two subtitles. The
// first title's English subtitle shows from 1 s to 5 s and from 6 s to 11 s.
QList<Test::DvdTitleRecipe> discTitles()
{
    const QList<Test::AudioTrack> tracks{{EnglishTone, "en"}, {FrenchTone, "fr"}};
    Test::DvdTitleRecipe first{12, "16:9", {0, 3, 6, 9}, tracks, {}};
    first.subtitles = {{"en", {{1, 5, "One"}, {6, 11, "Two"}}, false}, {"fr", {}, false}};
    Test::DvdTitleRecipe second{6, "4:3", {0, 3}, tracks, {}};
    second.subtitles = {{"en", {{1, 2, "Other"}}, false}, {"fr", {}, false}};
    return {first, second};
}

QJsonArray streamsOf(const QString &path)
{
    return Test::probeReport(path).value("streams").toArray();
}

// The share of the pixels in the middle of the picture's lowest fifth, in percent, that differ plainly between two
// frames: where the subtitle's letters stand, while it shows.
double subtitleBandDifference(const QImage &seen, const QImage &plain)
{
    if (seen.isNull() || plain.isNull())
        return 100.0;
    constexpr int Plain = 48; // of 255: more than what the encoders' blur changes
    const QSize common(360, 288);
    const QImage a = seen.convertToFormat(QImage::Format_Grayscale8).scaled(common);
    const QImage b = plain.convertToFormat(QImage::Format_Grayscale8).scaled(common);
    int differing = 0;
    int count = 0;
    for (int y = common.height() * 4 / 5; y < common.height(); ++y) {
        for (int x = common.width() / 4; x < common.width() * 3 / 4; ++x) {
            differing += std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x])) > Plain ? 1 : 0;
            ++count;
        }
    }
    return 100.0 * differing / count;
}

} // namespace

class TestDiscTracks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void aChapterKeepsPictureAndSoundTogether_data();
    void aChapterKeepsPictureAndSoundTogether();
    void theBurntSubtitleShowsAtItsTimes_data();
    void theBurntSubtitleShowsAtItsTimes();

private:
    OxmTaskItemModel *model() const { return m_session->model(); }
    OxmTaskItem *title(int number) const;
    OxmCheckComboBox *trackCombo() const;
    QComboBox *subtitleCombo() const { return m_window->findChild<QComboBox *>(QStringLiteral("subtitleCombo")); }
    void importDisc(const QString &profile, bool image = false);
    void select(OxmTaskItem *task);
    void tickTracks(int count);
    void convertOnly(OxmTaskItem *task);

    WindowSession m_hosted;
    std::unique_ptr<HostSession> &m_session = m_hosted.session;
    std::unique_ptr<MainWindow> &m_window = m_hosted.window;
    QString m_dvd;
    QString m_image;
    QString m_outputFolder;
};

void TestDiscTracks::initTestCase()
{
    OxPref::setValue(HandlerPref::LogWindowVisible, false);
    OxPref::setValue(HandlerPref::InfoWindowVisible, false);
    m_dvd = Test::makeDvd(Test::makeFolder() + QStringLiteral("/MOVIE"), discTitles());
    m_image = Test::makeDvdImage(Test::makeFolder() + QStringLiteral("/MOVIE.iso"), m_dvd, QStringLiteral("MOVIE"));
    m_outputFolder = Test::makeFolder();
    m_hosted.open(m_outputFolder, {1100, 640});
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestDiscTracks::cleanupTestCase()
{
    m_hosted.close();
}

void TestDiscTracks::cleanup()
{
    QVERIFY(WindowSession::emptyList(model(), RunTimeoutMs));
    WindowSession::closeNotices();
}

OxmTaskItem *TestDiscTracks::title(int number) const
{
    OxmTaskItem *root = model()->getItem(model()->index(0, 0));
    return root ? root->child(number - 1) : nullptr;
}

OxmCheckComboBox *TestDiscTracks::trackCombo() const
{
    return m_window->findChild<QFrame *>(QStringLiteral("audioFrame"))->findChild<OxmCheckComboBox *>();
}

void TestDiscTracks::importDisc(const QString &profile, bool image)
{
    QString url;
    QString group;
    model()->getCurrentProfile(url, group);
    model()->setCurrentProfile(HostSession::profileUrl(profile), group);
    QSignalSpy imports(m_session->loadController(), &LoadController::loadingFinished);
    if (image)
        m_session->loadController()->addDVDISO({m_image});
    else
        m_session->loadController()->addDVDFolder(m_dvd);
    QVERIFY(imports.wait(ImportTimeoutMs));
    model()->setCurrentProfile(url, group);
    QCOMPARE(model()->getItem(model()->index(0, 0))->childCount(), 2);
}

void TestDiscTracks::select(OxmTaskItem *task)
{
    m_hosted.selectTasks({task});
}

// Ticks the first count tracks in the popup, as a click on each row does, and unticks the others.
void TestDiscTracks::tickTracks(int count)
{
    OxmCheckComboBox *combo = trackCombo();
    QTRY_VERIFY(combo->isVisible());
    QTRY_COMPARE(WindowSession::trackRows(combo).size(), 2);
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    const QList<int> rows = WindowSession::trackRows(combo);
    for (qsizetype at = 0; at < rows.size(); ++at) {
        const bool ticked = combo->itemData(rows[at], Qt::CheckStateRole).toInt() == Qt::Checked;
        if (ticked != (at < count)) {
            QAbstractItemView *view = combo->view();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(rows[at], 0)).center());
        }
    }
    combo->hidePopup();
    QTRY_COMPARE(int(combo->checkedItems().size()), count);
}

// Converts the one task, all others left unchecked.
void TestDiscTracks::convertOnly(OxmTaskItem *task)
{
    OxmTaskItem *root = model()->getItem(model()->index(0, 0));
    root->forEachDescendant([this](OxmTaskItem *other) {
        model()->setData(model()->indexOf(other), Qt::Unchecked, Qt::CheckStateRole);
        return true;
    });
    QVERIFY(model()->setData(model()->indexOf(task), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(task->checkState(), int(Qt::Checked));
    QSignalSpy sessionEnds(ConvertController::instance(), qOverload<bool>(&ConvertController::tpFinished));
    QTRY_VERIFY(m_window->action(MainWindow::Start)->isEnabled());
    m_window->action(MainWindow::Start)->trigger();
    QVERIFY(sessionEnds.wait(RunTimeoutMs));
    QVERIFY(sessionEnds.first().first().toBool());
    QCOMPARE(task->status(Oxm::StatusResultRole).toInt(), int(Oxm::Done));
}

void TestDiscTracks::aChapterKeepsPictureAndSoundTogether_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("tracks");
    QTest::addColumn<int>("titleNumber");
    QTest::addColumn<bool>("image");
    QTest::newRow("one track, MKV") << "mkv" << 1 << 2 << false;
    QTest::newRow("both tracks, MKV") << "mkv" << 2 << 2 << false;
    QTest::newRow("one track, MP4") << "mp4" << 1 << 2 << false;
    QTest::newRow("both tracks, first title's chapter, MKV") << "mkv" << 2 << 1 << false;
    QTest::newRow("both tracks, disc image, MKV") << "mkv" << 2 << 2 << true;
}

// A title's second chapter, 3 s from 3 s: its 75 frames and each track's tone, all starting together, each track
// at the profile's rate and with the disc's language.
void TestDiscTracks::aChapterKeepsPictureAndSoundTogether()
{
    QFETCH(QString, profile);
    QFETCH(int, tracks);
    QFETCH(int, titleNumber);
    QFETCH(bool, image);
    importDisc(profile, image);
    OxmTaskItem *titleItem = title(titleNumber);
    titleItem->showChapters(true, model()->index(0, 0), false);
    QVERIFY(titleItem->childCount() >= 2);
    OxmTaskItem *chapter = titleItem->child(1);
    select(chapter);
    if (profile == "mkv")
        tickTracks(tracks);
    convertOnly(chapter);

    const QString output = chapter->getFirstOutPutFile();
    const QJsonArray streams = streamsOf(output);
    QCOMPARE(streams.size(), 1 + tracks);
    const QList<Test::PacketFacts> frames = Test::packetFacts(output, "v:0");
    QCOMPARE(frames.size(), 75);
    const double pictureStart = frames.first().seconds;
    QVERIFY2(std::abs(pictureStart) < FrameSeconds, qPrintable(QString::number(pictureStart)));
    const int sampleRate = chapter->itemData()->profile().param(Param::SampleRate).toInt();
    QCOMPARE(sampleRate, 44100);
    const QStringList languages{"eng", "fre"};
    const QList<int> tones{EnglishTone, FrenchTone};
    for (int track = 0; track < tracks; ++track) {
        const QJsonObject audio = streams.at(1 + track).toObject();
        const QList<Test::PacketFacts> packets = Test::packetFacts(output, QStringLiteral("a:%1").arg(track));
        QVERIFY(!packets.isEmpty());
        QVERIFY2(std::abs(packets.first().seconds - pictureStart) < FrameSeconds,
                 qPrintable(QStringLiteral("track %1 starts at %2 s, the picture at %3 s")
                                .arg(track)
                                .arg(packets.first().seconds)
                                .arg(pictureStart)));
        QVERIFY2(std::abs(packets.last().seconds - frames.last().seconds) < 0.1,
                 qPrintable(QStringLiteral("track %1 ends at %2 s").arg(track).arg(packets.last().seconds)));
        QCOMPARE(audio.value("sample_rate").toString().toInt(), sampleRate);
        QCOMPARE(audio.value("tags").toObject().value("language").toString(), languages.at(track));
        const double pitch = Test::pitchAt(output, 1.5, track);
        QVERIFY2(std::abs(pitch - tones.at(track)) < 20, qPrintable(QString::number(pitch)));
    }
}

void TestDiscTracks::theBurntSubtitleShowsAtItsTimes_data()
{
    QTest::addColumn<int>("tracks");
    QTest::newRow("one track") << 1;
    QTest::newRow("both tracks") << 2;
}

// The first title whole with its English subtitle, shown from 1 s to 5 s and from 6 s to 11 s: compared with the
// disc's own picture, the band of the subtitle differs exactly while it shows.
void TestDiscTracks::theBurntSubtitleShowsAtItsTimes()
{
    QFETCH(int, tracks);
    importDisc("mkv");
    OxmTaskItem *first = title(1);
    select(first);
    tickTracks(tracks);
    QComboBox *subtitles = subtitleCombo();
    QTRY_COMPARE(WindowSession::trackRows(subtitles).size(), 2);
    subtitles->setCurrentIndex(WindowSession::trackRows(subtitles).first());
    convertOnly(first);

    const QString output = first->getFirstOutPutFile();
    QCOMPARE(Test::packetFacts(output, "v:0").size(), 300);
    const QString disc = m_dvd + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB");
    QStringList wrong;
    for (const double at : {0.5, 1.5, 4.5, 5.5, 6.5, 10.5, 11.5}) {
        const bool shown = (at > 1 && at < 5) || (at > 6 && at < 11);
        const double difference = subtitleBandDifference(Test::frameAt(output, at), Test::frameAt(disc, at));
        if (shown ? difference < ShownDifference : difference > HiddenDifference)
            wrong << QStringLiteral("%1 s: %2").arg(at).arg(difference);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("the subtitle's band differs at ") + wrong.join(", ")));
}

OXM_TEST_MAIN(TestDiscTracks)
#include "tst_disctracks.moc"
