/*
 * Exercises the static helpers of OxmConvertTaskUtils for byte order marks, picture turns, message
 * box parents and list comparison. The marks are tested first on raw bytes with
 * fileBOMHeaderLength(), then on real files with removeFileBOMHeader(), which answers the path of
 * a stripped copy, or the path it was given when there is nothing to strip. The picture tests
 * follow single pixels of a tiny image through rotate_flip(), and count log points for modes it
 * does not know.
 */
#include "items/oxmconverttaskutils.h"

#include "logpoints.h"

#include "framework/oxfolders.h"
#include "support/sandbox.h"

#include <QDialog>
#include <QMainWindow>

using Utils = OxmConvertTaskUtils;

namespace {

// A 3 x 2 picture whose six pixels differ, in the given format.
QImage sixPixels(QImage::Format format)
{
    // Painted in RGB32 and converted afterwards, because setPixel() on an indexed picture expects
    // a palette index, not a colour.
    QImage picture(3, 2, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255),
                            qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)};
    // The pixels fill row by row: i = 4 lands at column 1, row 1, with the fifth colour.
    for (int i = 0; i < 6; ++i)
        picture.setPixel(i % 3, i / 3, colours[i]);
    return picture.convertToFormat(format);
}

} // namespace

class TestConvertUtils : public QObject
{
    Q_OBJECT

private slots:
    void marks_data();
    void marks();
    void copiesWithoutTheMark();
    void leavesFilesWithoutAMark_data();
    void leavesFilesWithoutAMark();
    void turnsAndMirrors_data();
    void turnsAndMirrors();
    void modesWithoutATurnChangeNothing();
    void messageBoxesTakeTheOutermostWindow();
    void comparesListsInOrder();
};

void TestConvertUtils::marks_data()
{
    // An encoding of -1 accepts either mark, 0 only UTF-8 and 1 only UTF-16; a length of -1 means
    // that no accepted mark was found.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("length");
    // The literal is split because "A" is a hex digit and would otherwise be read as part of the
    // escape before it.
    const QByteArray utf8("\xEF\xBB\xBF"
                          "A");
    // The size is given because the text holds a zero byte, at which QByteArray would otherwise
    // stop.
    const QByteArray utf16("\xFF\xFE"
                           "A\0",
                           4);
    QTest::newRow("UTF-8, either") << utf8 << -1 << 3;
    QTest::newRow("UTF-8, asked for") << utf8 << 0 << 3;
    QTest::newRow("UTF-8, UTF-16 asked for") << utf8 << 1 << -1;
    QTest::newRow("UTF-16, either") << utf16 << -1 << 2;
    QTest::newRow("UTF-16, asked for") << utf16 << 1 << 2;
    QTest::newRow("UTF-16, UTF-8 asked for") << utf16 << 0 << -1;
    // The little-endian UTF-32 mark begins with the two bytes of the UTF-16 one, so two is
    // answered and not four.
    QTest::newRow("UTF-32 reads as UTF-16") << QByteArray("\xFF\xFE\0\0", 4) << -1 << 2;
    // A complete UTF-16 mark, yet data this short is turned down before it counts.
    QTest::newRow("two bytes are too few") << QByteArray("\xFF\xFE") << -1 << -1;
    QTest::newRow("big-endian UTF-16") << QByteArray("\xFE\xFF\0A", 4) << -1 << -1;
    QTest::newRow("no mark") << QByteArray("abcd") << -1 << -1;
    QTest::newRow("other encoding") << utf8 << 2 << -1;
}

void TestConvertUtils::marks()
{
    QFETCH(QByteArray, data);
    QFETCH(int, encoding);
    QFETCH(int, length);
    QCOMPARE(Utils::fileBOMHeaderLength(data.constData(), data.size(), encoding), length);
}

void TestConvertUtils::copiesWithoutTheMark()
{
    const QString folder = Test::makeFolder();
    const QByteArray text = "1\n00:00:01,000 --> 00:00:02,000\nGrüße\n";
    const QString original = Test::writeFile(folder + "/film.en.srt", "\xEF\xBB\xBF" + text);

    const QString copy = Utils::removeFileBOMHeader(original, Utils::AnyBom);
    QCOMPARE(QFileInfo(copy).path(), Ox::tempPath());
    // The copy keeps the extension, so that a reader that goes by it still sees a subtitle file.
    QVERIFY(copy.endsWith(".srt"));
    QCOMPARE(Test::readFile(copy), text);
    // The original must stay as it was, mark included.
    QCOMPARE(Test::readFile(original), "\xEF\xBB\xBF" + text);

    // Every copy has a name of its own.
    const QString second = Utils::removeFileBOMHeader(original, Utils::Utf8Bom);
    QVERIFY(second != copy);
    QCOMPARE(Test::readFile(second), text);

    const QByteArray utf16("\xFF\xFE"
                           "A\0B\0",
                           6);
    const QString wide = Test::writeFile(folder + "/wide", utf16);
    const QString wideCopy = Utils::removeFileBOMHeader(wide, Utils::Utf16LeBom);
    // A name without an extension still gets the dot, with nothing behind it.
    QVERIFY(wideCopy.endsWith('.'));
    QCOMPARE(Test::readFile(wideCopy), utf16.mid(2));
}

void TestConvertUtils::leavesFilesWithoutAMark_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("encoding");
    // Without the mark nothing would be left, so no empty copy is made.
    QTest::newRow("only the mark") << QByteArray("\xEF\xBB\xBF") << -1;
    QTest::newRow("no mark") << QByteArray("plain text") << -1;
    QTest::newRow("other mark asked for") << QByteArray("\xEF\xBB\xBF"
                                                        "text")
                                          << 1;
}

void TestConvertUtils::leavesFilesWithoutAMark()
{
    QFETCH(QByteArray, content);
    QFETCH(int, encoding);
    const QString path = Test::writeFile(Test::makeFolder() + "/a.txt", content);
    // Getting the same path back tells a caller that there is no copy; a missing file is answered
    // in the same way, without an error of its own.
    QCOMPARE(Utils::removeFileBOMHeader(path, encoding), path);
    QCOMPARE(Utils::removeFileBOMHeader(path + ".missing", encoding), path + ".missing");
}

// Modes 1 to 3 count clockwise quarter turns, and adding 4 mirrors left to right. Odd turns swap
// width and height, so 3 x 2 becomes 2 x 3.
void TestConvertUtils::turnsAndMirrors_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("topLeftGoesTo");
    QTest::addColumn<QPoint>("bottomRightGoesTo");
    QTest::newRow("mirror") << 4 << QSize(3, 2) << QPoint(2, 0) << QPoint(0, 1);
    QTest::newRow("quarter turn") << 1 << QSize(2, 3) << QPoint(1, 0) << QPoint(0, 2);
    // The turn comes first and the mirror second: the top left pixel goes to (1, 0), then to (0,
    // 0). The other order would put it at (1, 2).
    QTest::newRow("quarter turn, mirrored") << 5 << QSize(2, 3) << QPoint(0, 0) << QPoint(1, 2);
    QTest::newRow("half turn") << 2 << QSize(3, 2) << QPoint(2, 1) << QPoint(0, 0);
    QTest::newRow("half turn, mirrored") << 6 << QSize(3, 2) << QPoint(0, 1) << QPoint(2, 0);
    QTest::newRow("three quarters") << 3 << QSize(2, 3) << QPoint(0, 2) << QPoint(1, 0);
    QTest::newRow("three quarters, mirrored") << 7 << QSize(2, 3) << QPoint(1, 2) << QPoint(0, 0);
}

void TestConvertUtils::turnsAndMirrors()
{
    QFETCH(int, mode);
    QFETCH(QSize, size);
    QFETCH(QPoint, topLeftGoesTo);
    QFETCH(QPoint, bottomRightGoesTo);
    // Palette pictures (GIF, 8-bit PNG) keep their colours.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_Indexed8}) {
        const QImage source = sixPixels(format);
        const QImage turned = Utils::rotate_flip(source, mode);
        QCOMPARE(turned.size(), size);
        QCOMPARE(turned.format(), format);
        // pixel() answers the colour even for a palette picture, so a lost or changed palette
        // shows up. With the size fixed, each possible orientation puts this pixel into a
        // different corner.
        QCOMPARE(turned.pixel(topLeftGoesTo), source.pixel(0, 0));
        QCOMPARE(turned.pixel(bottomRightGoesTo), source.pixel(2, 1));
    }
}

void TestConvertUtils::modesWithoutATurnChangeNothing()
{
    const QImage source = sixPixels(QImage::Format_Indexed8);
    // 12 contains the mirror bit of 4, but beyond 7 a mode is unknown as a whole and nothing is
    // mirrored.
    for (const int mode : {0, 8, 12}) {
        // Made anew for each mode and before the call, since its constructor deletes the log
        // files; the count below therefore belongs to one call.
        const LogPoints points("oxmconverttaskutils.cpp");
        QCOMPARE(Utils::rotate_flip(source, mode), source);
        QCOMPARE(points.count(), 1);
    }
}

void TestConvertUtils::messageBoxesTakeTheOutermostWindow()
{
    QMainWindow window;
    auto *dialog = new QDialog(&window);
    auto *button = new QWidget(dialog);
    // The dialog is a window of its own, yet the search goes on past it to the top of the parent
    // chain.
    QCOMPARE(Utils::msgBoxParent(button), &window);
    QCOMPARE(Utils::msgBoxParent(dialog), &window);
    // The outermost window has nothing above it and gets null, not itself.
    QCOMPARE(Utils::msgBoxParent(&window), nullptr);
    QCOMPARE(Utils::msgBoxParent(nullptr), nullptr);
}

void TestConvertUtils::comparesListsInOrder()
{
    QVERIFY(Utils::isEqualStringList({}, {}));
    QVERIFY(Utils::isEqualStringList({"a", "b"}, {"a", "b"}));
    // Order, case and length all count; nothing is sorted or folded before the comparison.
    QVERIFY(!Utils::isEqualStringList({"a", "b"}, {"b", "a"}));
    QVERIFY(!Utils::isEqualStringList({"a"}, {"A"}));
    QVERIFY(!Utils::isEqualStringList({"a"}, {"a", "a"}));
    QVERIFY(!Utils::isItunesStarted());
}

OXM_TEST_MAIN(TestConvertUtils)
#include "tst_convertutils.moc"
