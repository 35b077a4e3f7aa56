#include "player/oxmediaplayer.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "scripts/scriptgenerator.h"
#include "scripts/sourceindex.h"

#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/previewpictures.h"
#include "support/sandbox.h"

#include "previewcells.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QLabel>
#include <QMediaDevices>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>

#include <atomic>
#include <cmath>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using PlayState = OxMediaPreviewWidget::PlayState;

constexpr int OpenTimeoutMs = 20000;

QImage shotOf(const OxMediaPreviewWidget &player)
{
    return player.pictureArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The widget on the screen at the size of the pictures it is to show.
void place(QWidget &player, QSize size = {320, 240})
{
    player.resize(size);
    player.show();
}

// The model of an output that keeps that part of a picture of 320 x 240.
void cropTo(OxEffectModel &model, const QRect &area)
{
    model.setBaseSize({320, 240});
    model.setData(EffectKey::CropLeft, area.left(), EffectCategory::Crop);
    model.setData(EffectKey::CropTop, area.top(), EffectCategory::Crop);
    model.setData(EffectKey::CropWidth, area.width(), EffectCategory::Crop);
    model.setData(EffectKey::CropHeight, area.height(), EffectCategory::Crop);
}

// A source whose reading does not return until it is let go, as a disc that spins up: a pipe with no writer. Once
// let go, every reader that waits on it finds it empty, until the source is gone.
class StuckSource
{
public:
    explicit StuckSource(const QString &path) : m_path(path)
    {
        m_made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    }
    ~StuckSource()
    {
        m_done = true;
        if (m_releaser.joinable())
            m_releaser.join();
    }
    bool isMade() const { return m_made; }
    QString path() const { return m_path; }

    void letGoAfter(std::chrono::milliseconds wait)
    {
        m_releaser = std::thread([this, wait, name = QFile::encodeName(m_path)] {
            std::this_thread::sleep_for(wait);
            while (!m_done) {
                // Opening for writing succeeds only while a reader waits; closing at once gives it the end.
                if (const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK); writer >= 0)
                    ::close(writer);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }

private:
    QString m_path;
    bool m_made = false;
    std::atomic<bool> m_done = false;
    std::thread m_releaser;
};

} // namespace

class TestPreviewPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void eachKindShowsItsPictureAtTheStartAndAfterASeek_data();
    void eachKindShowsItsPictureAtTheStartAndAfterASeek();
    void aPictureStandsUprightByItsOrientation();
    void aDvdSubtitleChosenByItsOptionsShowsInBothPreviews();
    void aSequencePlaysItsPartsCutToCut();
    void theOutputPreviewAppliesTheModelTheSizeAndTheZoom();
    void theSwitchOpensAPlainClipAgainWithOrWithoutItsProcessing();
    void anUnreadableSourceShowsItsMessage_data();
    void anUnreadableSourceShowsItsMessage();
    void playAndSeekStraightAfterAnOpenAreHonoured();
    void aClipPlaysOnTimeWithoutASoundDevice();
    void theFirstFramePictureShowsWhileNothingIsOpen();
    void theModelDeletedOrTheClipClearedWhilePlayingIsClean();
    void aDestroyedPlayerIsForgottenByTheIndexService();
    void aSlowSourceKeepsNobodyWaiting();
    void anOutputPreviewReadsASlowSourceInTheBackground();
    void theControlsFollowThePlayer();

private:
    // Opens the record in a fresh widget and waits for its first picture.
    void openAndWait(OxMediaPreviewWidget &player, const PreviewCellInfo &cell, QSize frame = {320, 240});
    void seekAndWait(OxMediaPreviewWidget &player, int ms);

    QTemporaryDir m_folder;
    QString m_clip;   // 4 s of the test pattern
    QString m_short;  // 2 s
    QString m_halves; // red left, blue right
    QString m_dvd;
    QString m_script;
};

void TestPreviewPlayer::initTestCase()
{
    qInfo() << "Default audio output:" << QMediaDevices::defaultAudioOutput().description()
            << "null:" << QMediaDevices::defaultAudioOutput().isNull();
    Test::ClipRecipe pattern;
    pattern.seconds = 4.0;
    m_clip = Test::makeClip(m_folder.filePath("clip.mp4"), pattern);
    pattern.seconds = 2.0;
    m_short = Test::makeClip(m_folder.filePath("short.mp4"), pattern);
    Test::ClipRecipe halves;
    halves.graph = "color=c=red:s=160x240:r=25[a];color=c=blue:s=160x240:r=25[b];[a][b]hstack";
    halves.audio.clear();
    m_halves = Test::makeClip(m_folder.filePath("halves.mp4"), halves);
    m_dvd = Test::makeDvdImage(m_folder.filePath("disc.iso"), Test::makeDvdFolder(m_folder.filePath("dvd")));

    // A script of one source: the clip from its second second for two seconds.
    MediaInfo source;
    source.keys = {{"url", m_clip}, {"ss", 1.0}, {"t", 2.0}};
    OxmAVSScriptGenerator generator(nullptr);
    m_script = m_folder.filePath("clip.avs");
    QVERIFY(generator.generateScript(source, nullptr, m_script, QString()));
}

void TestPreviewPlayer::openAndWait(OxMediaPreviewWidget &player, const PreviewCellInfo &cell, QSize frame)
{
    place(player, frame);
    QSignalSpy opened(&player, &OxMediaPreviewWidget::opened);
    QSignalSpy shown(&player, &OxMediaPreviewWidget::frameShown);
    player.openCell(cell);
    QVERIFY(player.isOpened());
    QVERIFY(opened.wait(OpenTimeoutMs));
    QVERIFY2(player.errorText().isEmpty(), qPrintable(player.errorText()));
    if (shown.isEmpty())
        QVERIFY(shown.wait(OpenTimeoutMs));
}

void TestPreviewPlayer::seekAndWait(OxMediaPreviewWidget &player, int ms)
{
    QSignalSpy shown(&player, &OxMediaPreviewWidget::frameShown);
    player.setPos(ms);
    QVERIFY(shown.wait(OpenTimeoutMs));
    QVERIFY2(std::abs(shown.last().at(0).toInt() - ms) <= 40, qPrintable(QString::number(shown.last().at(0).toInt())));
}

void TestPreviewPlayer::eachKindShowsItsPictureAtTheStartAndAfterASeek_data()
{
    QTest::addColumn<PreviewCellInfo>("cell");
    QTest::addColumn<QString>("dvdParams");
    QTest::addColumn<int>("seekMs");
    // Where the source is at the clip's start; the seek goes on from there.
    QTest::addColumn<double>("sourceStart");
    // The picture's shape, which the widget is given, so that the picture fills it.
    QTest::addColumn<QSize>("frame");

    QTest::newRow("a file") << cellOf(m_clip, "file") << "" << 2000 << 0.0 << QSize(320, 240);
    QTest::newRow("a clip") << cellOf(m_clip, "file", 1000, 3000) << "" << 1000 << 1.0 << QSize(320, 240);
    QTest::newRow("a script") << cellOf(m_script, "") << "" << 1000 << 1.0 << QSize(320, 240);
    QTest::newRow("a chapter of a DVD image")
        << cellOf("DVDISO://" + m_dvd, "dvdiso", 2000) << "dvd info,enable,1,,pgc,1" << 1000 << 2.0 << QSize(320, 180);
}

void TestPreviewPlayer::eachKindShowsItsPictureAtTheStartAndAfterASeek()
{
    QFETCH(PreviewCellInfo, cell);
    QFETCH(QString, dvdParams);
    QFETCH(int, seekMs);
    QFETCH(double, sourceStart);
    QFETCH(QSize, frame);
    const bool disc = cell.scheme == "dvdiso";
    // The disc is read by the frame server over its whole title; files by ffmpeg.
    const auto expectedAt = [&](double seconds) {
        return disc ? Test::discTitleFrameAt(m_dvd, seconds) : Test::frameAt(m_clip, seconds);
    };

    OxMediaPreviewWidget player;
    player.setDVDParams(dvdParams);
    openAndWait(player, cell, frame);
    QCOMPARE(player.dvdParams(), dvdParams);
    const QImage start = shotOf(player);
    Test::keepPreviewShot(start, QStringLiteral("%1 at the start").arg(QTest::currentDataTag()));
    QVERIFY2(Test::pictureDifference(start, expectedAt(sourceStart)) < 12,
             qPrintable(QString::number(Test::pictureDifference(start, expectedAt(sourceStart)))));
    QVERIFY(Test::pictureDifference(start, expectedAt(sourceStart + 1.0))
            > Test::pictureDifference(start, expectedAt(sourceStart)));

    seekAndWait(player, seekMs);
    const QImage sought = shotOf(player);
    Test::keepPreviewShot(sought, QStringLiteral("%1 after a seek").arg(QTest::currentDataTag()));
    const double there = Test::pictureDifference(sought, expectedAt(sourceStart + seekMs / 1000.0));
    QVERIFY2(there < 12, qPrintable(QString::number(there)));
    QVERIFY(Test::pictureDifference(sought, expectedAt(sourceStart)) > there);

    // And back to the clip's start, where the source has already been read past.
    seekAndWait(player, 0);
    const double back = Test::pictureDifference(shotOf(player), expectedAt(sourceStart));
    QVERIFY2(back < 12, qPrintable(QString::number(back)));
}

// The disc's third subtitle says "Third" at the top of the picture from 0.5 s to 1.5 s: the reader options that
// choose it bring it into the source and into the output preview, which the same title without them lacks.
void TestPreviewPlayer::aDvdSubtitleChosenByItsOptionsShowsInBothPreviews()
{
    const QString plain = QStringLiteral("dvd info,enable,1,,pgc,1,subtitle,-1");
    const QString chosen = QStringLiteral("dvd info,enable,1,,pgc,1,subtitle,2");
    for (const bool output : {false, true}) {
        const auto pictureAt = [&](const QString &params) {
            OxEffectModel model;
            OxMediaPreviewWidget player;
            player.switchPreviewType(output);
            player.setDVDParams(params);
            openAndWait(player, cellOf("DVDISO://" + m_dvd, "dvdiso"), {320, 180});
            if (output) {
                QSignalSpy opened(&player, &OxMediaPreviewWidget::opened);
                player.setModel(&model);
                player.setDestSize({320, 180});
                if (opened.isEmpty())
                    opened.wait(OpenTimeoutMs);
            }
            seekAndWait(player, 1000);
            return shotOf(player);
        };
        const QImage without = pictureAt(plain);
        const QImage with = pictureAt(chosen);
        Test::keepPreviewShot(with, output ? QStringLiteral("DVD subtitle in the output preview")
                                           : QStringLiteral("DVD subtitle in the source preview"));
        // The top third changes where the line stands; the bottom third does not.
        const auto changedIn = [&](int firstRow, int lastRow) {
            int changed = 0;
            for (int y = firstRow; y < lastRow; ++y) {
                for (int x = 0; x < with.width(); ++x)
                    changed = std::max(changed, std::abs(qGray(with.pixel(x, y)) - qGray(without.pixel(x, y))));
            }
            return changed;
        };
        QVERIFY2(changedIn(0, with.height() / 3) > 60, qPrintable(QString::number(output)));
        QVERIFY2(changedIn(with.height() * 2 / 3, with.height()) < 16, qPrintable(QString::number(output)));
    }
}

void TestPreviewPlayer::aPictureStandsUprightByItsOrientation()
{
    const QString photo = Test::makePhoto(m_folder.filePath("turned.jpg"), {64, 48}, 6);
    PreviewCellInfo cell = cellOf(photo, "picture");
    cell.extraData = 6;
    OxMediaPreviewWidget player;
    openAndWait(player, cell);
    const QImage shot = shotOf(player);
    Test::keepPreviewShot(shot, "picture turned upright");
    // Portrait in a landscape frame: black at the sides, the blue photo in the middle.
    QVERIFY(Test::isNearColour(shot.pixelColor(shot.width() / 2, shot.height() / 2), Qt::blue));
    QVERIFY(Test::isNearColour(shot.pixelColor(10, shot.height() / 2), Qt::black));
    QVERIFY(Test::isNearColour(shot.pixelColor(shot.width() - 10, shot.height() / 2), Qt::black));
    QCOMPARE(player.length(), 3000);
}

void TestPreviewPlayer::aSequencePlaysItsPartsCutToCut()
{
    OxMediaPreviewWidget player;
    place(player);
    QSignalSpy opened(&player, &OxMediaPreviewWidget::opened);
    player.openSequence({cellOf(m_halves, "file", 0, 1000), cellOf(m_short, "file", 500, -1)});
    QCOMPARE(player.urlCount(), 2);
    QVERIFY(opened.wait(OpenTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(Test::isNearColour(shotOf(player).pixelColor(80, 120), Qt::red), OpenTimeoutMs);
    QVERIFY(std::abs(player.length() - 2500) <= 50);
    // Half a second into the second part, which starts half a second into its source.
    seekAndWait(player, 1500);
    const double there = Test::pictureDifference(shotOf(player), Test::frameAt(m_short, 1.0));
    QVERIFY2(there < 12, qPrintable(QString::number(there)));
}

void TestPreviewPlayer::theOutputPreviewAppliesTheModelTheSizeAndTheZoom()
{
    // The crop keeps the left three quarters (red, then half the blue), a square; the mirror puts the blue on the
    // left; the output is twice as wide as high, and the square is letterboxed into it.
    OxEffectModel model;
    cropTo(model, {0, 0, 240, 240});
    model.setData(EffectKey::CropRotationNowX, 180, EffectCategory::Crop);

    OxMediaPreviewWidget player;
    player.switchPreviewType(true);
    place(player);
    QSignalSpy opened(&player, &OxMediaPreviewWidget::opened);
    player.openCell(cellOf(m_halves, "file"));
    // The manager's order: the model, zoom and size come right after the open.
    player.setModel(&model);
    player.setZoom(int(Media::Zoom::Letterbox));
    player.setDestSize({320, 160});
    QVERIFY(opened.wait(OpenTimeoutMs));
    QVERIFY2(player.errorText().isEmpty(), qPrintable(player.errorText()));
    QTRY_VERIFY_WITH_TIMEOUT(Test::isNearColour(shotOf(player).pixelColor(160, 120), Qt::red), OpenTimeoutMs);
    QCOMPARE(opened.size(), 1);
    Test::keepPreviewShot(shotOf(player), "output preview");

    const QImage shot = shotOf(player);
    // The frame of 320 x 160 in the area of 320 x 240 has bars above and below; the square of 160 x 160 in the
    // frame has them at its sides. A third of it is blue.
    QVERIFY(Test::isNearColour(shot.pixelColor(160, 20), Qt::black));
    QVERIFY(Test::isNearColour(shot.pixelColor(40, 120), Qt::black));
    QVERIFY(Test::isNearColour(shot.pixelColor(100, 120), Qt::blue));
    QVERIFY(Test::isNearColour(shot.pixelColor(150, 120), Qt::red));
    QVERIFY(Test::isNearColour(shot.pixelColor(230, 120), Qt::red));
    QVERIFY(Test::isNearColour(shot.pixelColor(280, 120), Qt::black));

    // A later size and zoom open again, once, at the same position, with the effects: the square cropped to the
    // frame's shape fills it.
    seekAndWait(player, 1000);
    player.setDestSize({320, 240});
    player.setZoom(int(Media::Zoom::CropFill));
    QVERIFY(opened.wait(OpenTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(Test::isNearColour(shotOf(player).pixelColor(20, 120), Qt::blue), OpenTimeoutMs);
    QVERIFY(Test::isNearColour(shotOf(player).pixelColor(160, 20), Qt::red));
    QCOMPARE(opened.size(), 2);
    QVERIFY(std::abs(player.posPoint() - 1000) <= 40);
}

void TestPreviewPlayer::theSwitchOpensAPlainClipAgainWithOrWithoutItsProcessing()
{
    // The output keeps the red half alone, stretched over the whole frame.
    OxEffectModel model;
    cropTo(model, {0, 0, 160, 240});

    OxMediaPlayer player;
    place(player, {480, 420});
    auto *source = player.findChild<QToolButton *>("player_source_Button");
    auto *output = player.findChild<QToolButton *>("player_output_Button");
    QVERIFY(source && output);
    // Either way the picture is 4:3: the points of its left and right quarters.
    const auto halvesAre = [&](Qt::GlobalColor left, Qt::GlobalColor right) {
        const QImage shot = shotOf(player);
        const int width = std::min(shot.width(), shot.height() * 4 / 3);
        const QPoint centre = shot.rect().center();
        return Test::isNearColour(shot.pixelColor(centre.x() - width / 4, centre.y()), left)
               && Test::isNearColour(shot.pixelColor(centre.x() + width / 4, centre.y()), right);
    };

    output->click();
    QSignalSpy opened(&player, &OxMediaPreviewWidget::opened);
    player.openCell(cellOf(m_halves, "file"));
    player.setModel(&model);
    player.setZoom(int(Media::Zoom::FillFrame));
    player.setDestSize({320, 240});
    QVERIFY(opened.wait(OpenTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(halvesAre(Qt::red, Qt::red), OpenTimeoutMs);
    seekAndWait(player, 1000);

    // The source shows both halves at the same place; the manager clears the size as it switches.
    source->click();
    player.setDestSize({0, 0});
    QVERIFY(opened.wait(OpenTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(halvesAre(Qt::red, Qt::blue), OpenTimeoutMs);
    QCOMPARE(opened.size(), 2);
    QVERIFY2(std::abs(player.posPoint() - 1000) <= 40, qPrintable(QString::number(player.posPoint())));
    Test::keepPreviewShot(shotOf(player), "source after output");

    // Back to the output, playing on: the switch alone brings the processing back.
    player.play();
    output->click();
    QVERIFY(opened.wait(OpenTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(halvesAre(Qt::red, Qt::red), OpenTimeoutMs);
    QCOMPARE(opened.size(), 3);
    QVERIFY(player.isPlaying());
}

void TestPreviewPlayer::anUnreadableSourceShowsItsMessage_data()
{
    QTest::addColumn<PreviewCellInfo>("cell");
    QTest::addColumn<QString>("named");
    const QString garbage = Test::writeFile(m_folder.filePath("garbage.mp4"), QByteArray(4096, 'x'));
    QTest::newRow("not a medium") << cellOf(garbage, "file") << "garbage.mp4";
    QTest::newRow("missing") << cellOf(m_folder.filePath("missing.mp4"), "file") << "missing.mp4";
    QTest::newRow("a missing script") << cellOf(m_folder.filePath("missing.avs"), "avs") << "missing.avs";
}

void TestPreviewPlayer::anUnreadableSourceShowsItsMessage()
{
    QFETCH(PreviewCellInfo, cell);
    QFETCH(QString, named);
    OxMediaPreviewWidget player;
    place(player);
    QSignalSpy opened(&player, &OxMediaPreviewWidget::opened);
    player.openCell(cell);
    player.play(); // dropped with the failed open
    QVERIFY(opened.wait(OpenTimeoutMs));
    QTest::qWait(100);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(player.playState(), PlayState::Failed);
    QVERIFY(!player.isOpened() && !player.isPlaying());
    QVERIFY2(player.errorText().contains(named), qPrintable(player.errorText()));
    const QImage shot = shotOf(player);
    Test::keepPreviewShot(shot, QStringLiteral("message for %1").arg(named));
    // The message is written in white on black.
    int white = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            white += qGray(shot.pixel(x, y)) > 200;
    }
    QVERIFY(white > 20);
}

void TestPreviewPlayer::playAndSeekStraightAfterAnOpenAreHonoured()
{
    OxMediaPreviewWidget player;
    place(player);
    QSignalSpy opened(&player, &OxMediaPreviewWidget::opened);
    QSignalSpy shown(&player, &OxMediaPreviewWidget::frameShown);
    player.openCell(cellOf(m_clip, "file"));
    player.setPos(1500);
    player.play();
    QVERIFY(player.isOpened());
    QVERIFY(opened.wait(OpenTimeoutMs));
    QVERIFY(player.isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), OpenTimeoutMs);
    QVERIFY2(shown.first().at(0).toInt() >= 1460, qPrintable(QString::number(shown.first().at(0).toInt())));

    // A second open replaces the first, and opened() comes once for it.
    opened.clear();
    player.openCell(cellOf(m_short, "file"));
    player.openCell(cellOf(m_clip, "file", 1000, 2000));
    QVERIFY(opened.wait(OpenTimeoutMs));
    QTest::qWait(200);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(player.length(), 1000);
    QVERIFY(!player.isPlaying());
}

void TestPreviewPlayer::aClipPlaysOnTimeWithoutASoundDevice()
{
    OxMediaPreviewWidget player;
    place(player);
    openAndWait(player, cellOf(m_short, "file"));
    QSignalSpy shown(&player, &OxMediaPreviewWidget::frameShown);
    QElapsedTimer clock;
    clock.start();
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.isStoped(), 6000);
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= 1900 && took <= 2600, qPrintable(QString::number(took)));
    QVERIFY(std::abs(player.posPoint() - 2000) <= 50);
    // Pictures came all along, in order.
    QVERIFY2(shown.size() >= 40, qPrintable(QString::number(shown.size())));
    for (qsizetype at = 1; at < shown.size(); ++at)
        QVERIFY(shown.at(at).at(0).toInt() > shown.at(at - 1).at(0).toInt());

    // Played again from the start, pictures and all.
    shown.clear();
    player.play();
    QVERIFY(player.isPlaying());
    QVERIFY(player.posPoint() < 500);
    QVERIFY(shown.wait(OpenTimeoutMs));
    const int replayed = shown.first().at(0).toInt();
    QVERIFY2(replayed < 500, qPrintable(QString::number(replayed)));
    const double fromStart = Test::pictureDifference(shotOf(player), Test::frameAt(m_short, replayed / 1000.0));
    QVERIFY2(fromStart < 12, qPrintable(QString::number(fromStart)));

    // Sound alone plays on the same clock, under the default picture of a sound.
    Test::ClipRecipe tone;
    tone.size = {};
    tone.seconds = 1.0;
    openAndWait(player, cellOf(Test::makeClip(m_folder.filePath("tone.wav"), tone), "file"));
    clock.restart();
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.isStoped(), 6000);
    QVERIFY2(clock.elapsed() >= 900 && clock.elapsed() <= 1600, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(player.length() >= 950);
    Test::keepPreviewShot(shotOf(player), "sound alone");
}

void TestPreviewPlayer::theFirstFramePictureShowsWhileNothingIsOpen()
{
    const QString first = Test::makePicture(m_folder.filePath("first.png"), {160, 120}, Qt::green);
    OxMediaPreviewWidget player;
    place(player);
    player.setProperty(OxMediaPreviewWidget::FirstFrameImageProperty, first);
    QVERIFY(Test::isNearColour(shotOf(player).pixelColor(160, 120), Qt::green));
    openAndWait(player, cellOf(m_halves, "file"));
    QVERIFY(Test::isNearColour(shotOf(player).pixelColor(80, 120), Qt::red));
    player.clearUrls(false);
    QCOMPARE(player.urlCount(), 0);
    QVERIFY(Test::isNearColour(shotOf(player).pixelColor(160, 120), Qt::green));
}

void TestPreviewPlayer::theModelDeletedOrTheClipClearedWhilePlayingIsClean()
{
    auto model = std::make_unique<OxEffectModel>();
    model->setData(EffectKey::CropRotationNowX, 180, EffectCategory::Crop);
    OxMediaPreviewWidget player;
    player.switchPreviewType(true);
    place(player);
    QSignalSpy opened(&player, &OxMediaPreviewWidget::opened);
    player.openCell(cellOf(m_halves, "file"));
    player.setModel(model.get());
    player.play();
    QVERIFY(opened.wait(OpenTimeoutMs));
    QTest::qWait(300);
    model.reset();
    QVERIFY(!player.model());
    QTest::qWait(300);
    QVERIFY(player.isPlaying());
    // Still mirrored: the effects were read at the open.
    QVERIFY(Test::isNearColour(shotOf(player).pixelColor(80, 120), Qt::blue));

    player.clearUrls(false);
    QCOMPARE(player.playState(), PlayState::Empty);
    QCOMPARE(player.posPoint(), 0);
    // Open and clear at once, and again while the clip plays.
    player.openCell(cellOf(m_clip, "file"));
    player.clearUrls(false);
    openAndWait(player, cellOf(m_clip, "file"));
    player.play();
    QTest::qWait(200);
    player.clearUrls(true);
    QTest::qWait(100);
    QCOMPARE(player.urlCount(), 0);
    QVERIFY(!player.isPlaying());
}

void TestPreviewPlayer::aDestroyedPlayerIsForgottenByTheIndexService()
{
    const QString keptFolder = OxmASFfmSIndex::indexFileDir();
    OxmASFfmSIndex::setIndexFileDir(m_folder.filePath("index"));
    const auto restoreFolder = qScopeGuard([&] { OxmASFfmSIndex::setIndexFileDir(keptFolder); });
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        Test::ClipRecipe recipe;
        recipe.seconds = 1.0;
        files << Test::makeClip(m_folder.filePath(QStringLiteral("unindexed%1.mkv").arg(i)), recipe);
    }
    const QString later = Test::makeClip(m_folder.filePath("later.mkv"), Test::ClipRecipe{});
    OxmASFfmSIndexListener *service = OxmASFfmSIndexListener::instance();
    QSignalSpy indexed(service, &OxmASFfmSIndexListener::fileIndexed);
    QSignalSpy done(service, &OxmASFfmSIndexListener::requesterDone);

    auto player = std::make_unique<OxMediaPreviewWidget>();
    service->add(player.get(), files);
    player.reset();
    // Requests of equal priority go in their order: once a later one is done, the player's would have been too.
    QObject other;
    service->add(&other, {later});
    QTRY_VERIFY_WITH_TIMEOUT(
        std::ranges::any_of(
            done, [&](const QList<QVariant> &signal) { return signal.at(0).value<const QObject *>() == &other; }),
        OpenTimeoutMs);
    // Only the file under way as the player went may have been indexed.
    const qsizetype ofThePlayer = std::ranges::count_if(
        indexed, [&](const QList<QVariant> &signal) { return files.contains(signal.at(0).toString()); });
    QVERIFY2(ofThePlayer <= 1, qPrintable(QString::number(ofThePlayer)));
}

void TestPreviewPlayer::aSlowSourceKeepsNobodyWaiting()
{
    using namespace std::chrono_literals;
    StuckSource stuck(m_folder.filePath("stuck.mp4"));
    QVERIFY(stuck.isMade());
    OxMediaPreviewWidget player;
    place(player);
    QSignalSpy opened(&player, &OxMediaPreviewWidget::opened);
    player.openCell(cellOf(stuck.path(), "file"));
    player.setPos(1500);
    // The open starts from the event loop; the worker then waits on the source, which is let go in a while, so
    // that a player that waits for it cannot wait for ever.
    QTest::qWait(100);
    stuck.letGoAfter(1500ms);
    // What a reload keeps while the source is read is where the open is to start.
    player.savePosPoint();
    QCOMPARE(player.getPosPoint(), 1500);

    // The user clears the player and chooses another clip, then another, while the worker still waits.
    QElapsedTimer clock;
    clock.start();
    player.clearUrls(false);
    player.openCell(cellOf(stuck.path(), "file"));
    QCoreApplication::processEvents();
    player.openCell(cellOf(m_short, "file"));
    player.play();
    QVERIFY2(clock.elapsed() < 300, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(player.isOpened());

    // Once free, the worker skips what was overtaken and opens the last choice alone.
    QVERIFY(opened.wait(OpenTimeoutMs));
    QVERIFY2(player.errorText().isEmpty(), qPrintable(player.errorText()));
    QCOMPARE(player.length(), 2000);
    QVERIFY(player.isPlaying());
    QTest::qWait(200);
    QCOMPARE(opened.size(), 1);
}

// The output preview fits the model to the source's picture, whose headers a sleeping disk is slow to give: the
// window goes on while they are read.
void TestPreviewPlayer::anOutputPreviewReadsASlowSourceInTheBackground()
{
    using namespace std::chrono_literals;
    StuckSource stuck(m_folder.filePath("stuck-output.mp4"));
    QVERIFY(stuck.isMade());
    OxEffectModel model;
    OxMediaPreviewWidget player;
    player.switchPreviewType(true);
    place(player);
    QSignalSpy opened(&player, &OxMediaPreviewWidget::opened);
    stuck.letGoAfter(1500ms);
    QElapsedTimer clock;
    clock.start();
    player.openCell(cellOf(stuck.path(), "file"));
    player.setModel(&model);
    QTest::qWait(200);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(player.isOpened());

    // Another choice meanwhile opens, once the headers of both are read, in output preview.
    player.openCell(cellOf(m_short, "file"));
    QVERIFY(opened.wait(OpenTimeoutMs));
    QVERIFY2(player.errorText().isEmpty(), qPrintable(player.errorText()));
    QCOMPARE(player.length(), 2000);
    QTest::qWait(200);
    QCOMPARE(opened.size(), 1);
}

void TestPreviewPlayer::theControlsFollowThePlayer()
{
    OxMediaPlayer player;
    place(player, {480, 360});
    auto *title = player.findChild<QLabel *>("player_title_Label");
    auto *slider = player.findChild<QSlider *>("player_position_Slider");
    auto *playButton = player.findChild<QToolButton *>("player_play_Button");
    auto *output = player.findChild<QToolButton *>("player_output_Button");
    QVERIFY(title && slider && playButton && output);
    player.setTitle("a <b>film</b>");
    QCOMPARE(title->text(), "a <b>film</b>");
    QSignalSpy switched(&player, &OxMediaPreviewWidget::previewTypeChanged);
    output->click();
    QCOMPARE(switched.size(), 1);
    QCOMPARE(player.currentPreviewType(), 1);
    player.switchPreviewType(false);
    QVERIFY(!output->isChecked());
    QCOMPARE(switched.size(), 1);

    openAndWait(player, cellOf(m_clip, "file"));
    QCOMPARE(slider->maximum(), 4000);
    playButton->click();
    QVERIFY(player.isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(slider->value() > 200, 5000);
    playButton->click();
    QVERIFY(player.isPaused());
    Test::keepPreviewShot(player.grab().toImage(), "player with controls");
}

OXM_TEST_MAIN(TestPreviewPlayer)
#include "tst_previewplayer.moc"
