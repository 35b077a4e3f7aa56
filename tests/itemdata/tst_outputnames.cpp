#include "itemdata/oxmtaskitemassist.h"

#include "../items/logpoints.h"
#include "framework/oxpref.h"
#include "support/mediamaker.h"
#include "support/sandbox.h"

#include <QDateTime>
#include <QFile>
#include <QIcon>
#include <QImage>

class TestOutputNames : public QObject
{
    Q_OBJECT

private slots:
    void optionsStartAsLoaded();
    void splitPartNames_data();
    void splitPartNames();
    void pictureNames_data();
    void pictureNames();
    void iconFitsPictureIntoField_data();
    void iconFitsPictureIntoField();
    void iconFollowsTheFile();
};

void TestOutputNames::optionsStartAsLoaded()
{
    QCOMPARE(OxmTaskItemAssist::iTunesHashValueUrl(), QString());
    QCOMPARE(OxmTaskItemAssist::iTunesHashValueUrlPort(), 80);
    QCOMPARE(OxmTaskItemAssist::needCreateAlbumFolderForCD(), false);
    QVERIFY(OxmTaskItemAssist::needCreateChapterFolder());
    QVERIFY(OxmTaskItemAssist::needCreateAlbumFolder());

    OxPref::setValue("create_chapter_folder", false);
    OxPref::setValue("create_album_folder", false);
    OxmTaskItemAssist::setItunesHashValueUrl("http://hash.example", 8080);
    OxmTaskItemAssist::setCreateAlbumFolderForCD(true);
    QVERIFY(!OxmTaskItemAssist::needCreateChapterFolder());
    QVERIFY(!OxmTaskItemAssist::needCreateAlbumFolder());
    QCOMPARE(OxmTaskItemAssist::iTunesHashValueUrl(), "http://hash.example");
    QCOMPARE(OxmTaskItemAssist::iTunesHashValueUrlPort(), 8080);
    QVERIFY(OxmTaskItemAssist::needCreateAlbumFolderForCD());

    const QStringList codecs = OxmTaskItemAssist::supportMutiThreadCodecList();
    QCOMPARE(codecs.size(), 7);
    QCOMPARE(codecs.first(), "mpeg1video");
    QCOMPARE(codecs.last(), "mpeg4");
}

void TestOutputNames::splitPartNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("logPoints");
    QTest::newRow("first part") << "/out/movie.mp4" << 0 << "/out/movie-00.mp4" << 0;
    QTest::newRow("one digit") << "/out/movie.mp4" << 7 << "/out/movie-07.mp4" << 0;
    QTest::newRow("two digits") << "/out/movie.mp4" << 12 << "/out/movie-12.mp4" << 0;
    QTest::newRow("three digits") << "/out/movie.mp4" << 123 << "/out/movie-123.mp4" << 0;
    QTest::newRow("last dot counts") << "/out/a.b.mkv" << 3 << "/out/a.b-03.mkv" << 0;
    QTest::newRow("no dot") << "/out/movie" << 1 << "/out/movie" << 1;
    QTest::newRow("dot first") << ".mp4" << 1 << ".mp4" << 1;
    QTest::newRow("place-holder in the name") << "/out/%1 mix.mp4" << 2 << "/out/%1 mix-02.mp4" << 0;
}

void TestOutputNames::splitPartNames()
{
    QFETCH(QString, name);
    QFETCH(int, part);
    QFETCH(QString, expected);
    QFETCH(int, logPoints);
    const LogPoints points("outputnames.cpp");
    QCOMPARE(OxmTaskItemAssist::getFileNameForSplit(name, part), expected);
    QCOMPARE(points.count(), logPoints);
}

void TestOutputNames::pictureNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("three digits") << "/out/clip_%03d.jpg" << 7 << "/out/clip_007.jpg";
    QTest::newRow("wider than the digits") << "/out/clip_%01d.jpg" << 12 << "/out/clip_12.jpg";
    QTest::newRow("number longer than the width") << "/out/clip_%03d.jpg" << 1234 << "/out/clip_1234.jpg";
    QTest::newRow("no width") << "/out/clip_%00d.jpg" << 5 << "/out/clip_5.jpg";
    QTest::newRow("marker twice") << "/out/a_%02d/b_%02d.png" << 3 << "/out/a_03/b_03.png";
    QTest::newRow("other per cent texts stay") << "100%1 mix_%02d.png" << 5 << "100%1 mix_05.png";
    QTest::newRow("no marker") << "/out/clip.jpg" << 5 << "/out/clip.jpg";
    QTest::newRow("marker at the end") << "/out/clip_%0" << 5 << "/out/clip_%0";
    QTest::newRow("no digit after the marker") << "/out/clip_%0x.jpg" << 5 << "/out/clip_%0x.jpg";
}

void TestOutputNames::pictureNames()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(QString, expected);
    QCOMPARE(OxmTaskItemAssist::getFileNameForImageProfile(name, number), expected);
}

void TestOutputNames::iconFitsPictureIntoField_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("drawn");
    QTest::newRow("square into a wide field") << QSize(100, 100) << QRect(7, 0, 45, 45);
    QTest::newRow("wide into a less wide field") << QSize(200, 100) << QRect(0, 7, 60, 30);
    QTest::newRow("missing file") << QSize() << QRect();
}

void TestOutputNames::iconFitsPictureIntoField()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, drawn);
    const QString folder = Test::makeFolder();
    const QString path =
        picture.isValid() ? Test::makePicture(folder + "/p.png", picture, Qt::white) : folder + "/missing.png";
    const QSize field(60, 45);
    const QIcon icon = OxmTaskItemAssist::getResizedIcon(field, path);
    const QImage image = icon.pixmap(field).toImage();
    QCOMPARE(image.size(), field);
    for (int y = 0; y < field.height(); ++y) {
        for (int x = 0; x < field.width(); ++x) {
            const QPoint at(x, y);
            const bool white = qGray(image.pixel(at)) > 128;
            if (white != drawn.contains(at))
                QFAIL(qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void TestOutputNames::iconFollowsTheFile()
{
    const QString path = Test::makeFolder() + "/p.png";
    Test::makePicture(path, {40, 30}, Qt::white);
    const QSize field(60, 45);
    const auto centre = [&] {
        return qGray(OxmTaskItemAssist::getResizedIcon(field, path).pixmap(field).toImage().pixel(30, 22));
    };
    QVERIFY(centre() > 128);
    QVERIFY(centre() > 128);

    Test::makePicture(path, {40, 30}, Qt::black);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    QVERIFY(centre() < 128);
}

OXM_TEST_MAIN(TestOutputNames)
#include "tst_outputnames.moc"
