/*
 * Checks the installed skin by decoding its pictures and reading its values the way the program
 * does. The skin manager hands out the current skin, which turns a picture's name into a path;
 * that path has to agree with the skin folder the settings report. Other tests cover a skin made
 * on the spot, the refusal to switch to unknown skins, the configured start picture with its
 * buttons, and the decoding of very large photos.
 */
#include "framework/oxpref.h"
#include "framework/oxskin.h"

#include "support/sandbox.h"

#include <QImageReader>
#include <QSignalSpy>

namespace {

// Whether the picture has at least two clearly different colours: a drawn icon, not a blank square.
bool isDrawn(const QImage &image)
{
    // Everything is measured against the top left pixel, so the image must not be empty. Alpha is
    // compared beside the grey value because a black icon on a transparent black ground differs
    // only there: grey 0 against 0, but alpha 255 against 0. A difference of exactly 40 does not
    // count yet.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (std::abs(qGray(pixel) - qGray(first)) > 40 || std::abs(qAlpha(pixel) - qAlpha(first)) > 40)
                return true;
        }
    }
    return false;
}

} // namespace

class TestSkin : public QObject
{
    Q_OBJECT

private slots:
    void holdsEveryPicture_data();
    void holdsEveryPicture();
    void missingPictureDoesNotExist();
    void valuesReadAsTheFileHoldsThem();
    void skinFolderAndSwitching();
    void gettingStartedPictureIsConfigured();
    void largePhotosDecode();
};

void TestSkin::holdsEveryPicture_data()
{
    QTest::addColumn<QString>("name");
    const char *names[] = {
        // task list icons
        "task_type_header.png", "task_effect_header.png", "media_video.png", "media_audio.png", "media_dvd_video.png",
        "media_dvd_video_title.png", "media_dvd_video_chapter.png", "media_audio_cd.png", "media_audio_cd_track.png",
        "task_effect_on.png", "media_unkown.png", "media_segment.png", "media_joint.png", "media_clip.png",
        "media_joint_image.png", "media_image.png", "media_profile.png", "media_profiles.png", "media_folder.png",
        "media_3d.png",
        // large pictures of the kinds
        "large_mitdvddisc.png", "large_mitdvdifo.png", "large_mittitle.png", "large_mitchapter.png",
        "large_mitaudiocd.png", "large_mitcdtrack.png", "large_mitaudiocue.png", "large_mitaudio.png",
        "large_media_joint_video.png", "large_media_joint_image.png", "large_unknown.png",
        // status pictures
        "status_progress.png", "status_progress_bg.png", "status_info.gif", "status_info.png", "status_info_failed.png",
        "status_info_done.png", "status_idle.png", "status_abort.png", "status_failed.png", "status_done.png",
        // default covers, found through the skin folder
        "cover.png", "com_skin/oxmconverttask/defaultdvdcover-big.png"};
    // The name also serves as the row's name, so a failure says which picture is at fault.
    for (const char *name : names)
        QTest::newRow(name) << QString(name);
}

void TestSkin::holdsEveryPicture()
{
    QFETCH(QString, name);
    const QFileInfo file = OxSkinManager::instance()->currentSkin()->fileInfo(name);
    QVERIFY2(file.exists(), qPrintable(file.absoluteFilePath()));
    QCOMPARE(file.absoluteFilePath(), OxPref::skinDir() + "/" + name);

    // Outside tools read these files too: each is what its name says.
    QImageReader reader(file.absoluteFilePath());
    // The reader reports the format it can really decode, so a PNG saved under a gif name gives
    // png and fails here.
    QCOMPARE(reader.format(), QFileInfo(name).suffix().toLatin1());
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QVERIFY(isDrawn(image));
    if (name.endsWith(".gif")) {
        QVERIFY(reader.supportsAnimation());
        // Counts with a new reader, because the first one has already read a frame and moved on.
        QCOMPARE(QImageReader(file.absoluteFilePath()).imageCount(), 8);
    }
}

void TestSkin::missingPictureDoesNotExist()
{
    // A name without a picture still gives a path, so callers have to ask exists() or cope with a
    // null pixmap.
    const QFileInfo missing = OxSkinManager::instance()->currentSkin()->fileInfo("status_nothing.png");
    QVERIFY(!missing.exists());
    QVERIFY(QPixmap(missing.absoluteFilePath()).isNull());
    QCOMPARE(OxSkinManager::instance()->currentSkin()->property("no_such_value"), QString());
}

void TestSkin::valuesReadAsTheFileHoldsThem()
{
    // Button rectangles come with commas, which the INI reader would otherwise hand back as a list.
    const QString folder = Test::makeFolder();
    Test::writeFile(folder + "/skin.ini", "[General]\ngettingStart=10,20,100,30,130,20,100,30\n"
                                          "gettingStart_German=1 2 3 4\ntitle=Dark\n");
    // The folder goes in with a trailing slash and comes back without one, so that a path built as
    // folder, slash and name has no double slash.
    const OxSkin skin(folder + "/");
    QCOMPARE(skin.folder(), folder);
    QCOMPARE(skin.property("gettingStart"), "10,20,100,30,130,20,100,30");
    QCOMPARE(skin.property("gettingStart_German"), "1 2 3 4");
    QCOMPARE(skin.property("title"), "Dark");
}

void TestSkin::skinFolderAndSwitching()
{
    OxSkinManager *skins = OxSkinManager::instance();
    QCOMPARE(skins->currentSkin()->name(), "default");
    QVERIFY(OxPref::skinDir().endsWith("/share/oxmconvert/skins/default"));
    QVERIFY(!OxPref::skinDir().endsWith('/'));
    QVERIFY(skins->skinNames().contains("default"));

    // A stored skin that is not installed falls back to the default one; switching to it is refused.
    OxPref::setValue("skin_name", "gone");
    // The stored name is still the unknown one here; the fallback happens on reading the folder.
    QVERIFY(OxPref::skinDir().endsWith("/skins/default"));
    // Installed before the three attempts, so that a signal from any of them is counted.
    QSignalSpy changed(skins, &OxSkinManager::skinChanged);
    QVERIFY(!skins->setCurrentSkin("gone"));
    // This path leads back to an installed skin, so it is not enough that the folder exists: a
    // skin is chosen by its plain name.
    QVERIFY(!skins->setCurrentSkin("../skins/default"));
    QVERIFY(skins->setCurrentSkin("default"));
    // Choosing the skin that is already current succeeds but announces nothing.
    QCOMPARE(changed.size(), 0);
    // The value from the skin's own file, with a capital letter, as opposed to name(), which gave
    // default above.
    QCOMPARE(skins->currentSkin()->property("name"), "Default");
}

void TestSkin::gettingStartedPictureIsConfigured()
{
    const QString file = OxPref::productOEMConfig("GETTING_START");
    QVERIFY(!file.isEmpty());
    const QImage picture(OxPref::oemConfigDir() + "/" + file);
    QVERIFY(!picture.isNull());

    // Every button lies inside the picture.
    const QStringList numbers = OxPref::productOEMConfig("BUTTON_POS").split(' ');
    // Each button takes four numbers: left, top, width and height. An empty setting fails here
    // too, because splitting an empty string gives one empty part and 1 % 4 is not 0.
    QCOMPARE(numbers.size() % 4, 0);
    for (qsizetype i = 0; i < numbers.size(); i += 4) {
        const QRect button(numbers[i].toInt(), numbers[i + 1].toInt(), numbers[i + 2].toInt(), numbers[i + 3].toInt());
        // Has to come before the copy below: copy() fills the area outside a picture with
        // transparent pixels, which isDrawn() could take for a drawing.
        QVERIFY(picture.rect().contains(button));
        QVERIFY(isDrawn(picture.copy(button)));
    }
    QVERIFY(OxPref::productOEMConfig("NO_SUCH_KEY").isEmpty());
}

void TestSkin::largePhotosDecode()
{
    // A 48-megapixel camera picture is more than Qt decodes by default.
    QImage photo(8000, 6000, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QString path = QDir::homePath() + "/photo.bmp";
    QVERIFY(photo.save(path));
    // Lets go of the first copy, so that two pictures of this size are not in memory together.
    photo = QImage();
    QVERIFY(!QImage(path).isNull());
}

OXM_TEST_MAIN(TestSkin)
#include "tst_skin.moc"
