/*
 * Checks the arithmetic that fits a picture into an output frame: rounding, the choice of an H.263
 * frame, turned crops, zoom with its crops and pads, and the letterbox lines and -zoom option that
 * go with it. A slot ending in _data fills a table, and Qt Test runs the slot of the same name
 * once for each row, reading it through QFETCH. The class holds no state, so the slots do not
 * depend on their order. Inputs go straight into free functions; takeLetterboxLines and
 * processZoomParams change their argument in place, so their tests look at the argument afterwards
 * as well.
 */
#include "output/geometry.h"
#include "output/zoom.h"

#include "support/sandbox.h"

using namespace Geometry;

class TestGeometry : public QObject
{
    Q_OBJECT

private slots:
    void rounds_data();
    void rounds();
    void snapsToH263_data();
    void snapsToH263();
    void votesForH263();
    void picksTheMiddleArea_data();
    void picksTheMiddleArea();
    void comparesLargeAreas();
    void halvesThe3DView();
    void turnsTheCropArea_data();
    void turnsTheCropArea();
    void offsetsAfterAHalfTurn();
    void zooms_data();
    void zooms();
    void zoomsWithoutPicture();
    void writesLetterboxLines();
    void movesZoomOption_data();
    void movesZoomOption();
};

// The rows rule out rounding in one fixed direction: always going down would give 0 for 1.9 and 2
// for 3.2, always going up would give 4 for 2.5 and 2 for 0.6. The last row covers a product that
// lands a hair below a whole number and must still come out as 160, not 158.
void TestGeometry::rounds_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("even");
    QTest::newRow("1.9") << 1.9 << 2;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("3.2") << 3.2 << 4;
    QTest::newRow("0.6") << 0.6 << 0;
    QTest::newRow("just under 160") << 159.9999 << 160;
}

void TestGeometry::rounds()
{
    QFETCH(double, value);
    QFETCH(int, even);
    QCOMPARE(Geometry::even(value), even);
    // These fixed checks do not use the row. Sides go up to the next multiple of 4 separately, 642
    // to 644 and 362 to 364, while exact multiples and zero stay put.
    QCOMPARE(roundUpTo4(QSize(642, 362)), QSize(644, 364));
    QCOMPARE(roundUpTo4(QSize(640, 480)), QSize(640, 480));
    QCOMPARE(roundUpTo4(QSize(0, 0)), QSize(0, 0));
}

// The expected frame is the one whose width plus height is nearest to that of the input. For
// 320x240 the sum is 560, closer to 640 (352x288) than to 320 (176x144).
void TestGeometry::snapsToH263_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("frame");
    QTest::newRow("320x240") << QSize(320, 240) << QSize(352, 288);
    QTest::newRow("960x540") << QSize(960, 540) << QSize(704, 576);
    QTest::newRow("1280x720") << QSize(1280, 720) << QSize(1408, 1152);
    // A sum of 480 is 160 away from both 320 and 640, and the smaller frame wins.
    QTest::newRow("sum 480 lies between two rows") << QSize(300, 180) << QSize(176, 144);
    QTest::newRow("500x400") << QSize(500, 400) << QSize(352, 288);
    QTest::newRow("nothing") << QSize(0, 0) << QSize(128, 96);
}

void TestGeometry::snapsToH263()
{
    QFETCH(QSize, size);
    QFETCH(QSize, frame);
    QCOMPARE(h263Snap(size), frame);
}

// Sizes are snapped first and the frames counted afterwards: 320x240 and 330x250 differ, yet both
// vote for 352x288 and outvote 1280x720. An empty list gives the largest frame. Sizes of 0x0 are
// not skipped; two of them carry the vote for 128x96.
void TestGeometry::votesForH263()
{
    QCOMPARE(h263Vote({}), QSize(1408, 1152));
    QCOMPARE(h263Vote({{320, 240}, {330, 250}, {1280, 720}}), QSize(352, 288));
    QCOMPARE(h263Vote({{320, 240}, {1280, 720}}), QSize(1408, 1152)); // a tie goes to the larger
    QCOMPARE(h263Vote({{0, 0}, {0, 0}, {320, 240}}), QSize(128, 96));
}

// The pick is the entry at index count / 2 after sorting by area. Four sizes give index 2, the
// third smallest, here 1280x720; three give index 1. An empty list must yield 0x0 rather than
// index into nothing.
void TestGeometry::picksTheMiddleArea_data()
{
    QTest::addColumn<QList<QSize>>("parts");
    QTest::addColumn<QSize>("middle");
    QTest::newRow("even count takes the upper")
        << QList<QSize>{{1920, 1080}, {320, 240}, {1280, 720}, {640, 480}} << QSize(1280, 720);
    QTest::newRow("odd count") << QList<QSize>{{640, 480}, {1280, 720}, {640, 480}} << QSize(640, 480);
    QTest::newRow("none") << QList<QSize>{} << QSize(0, 0);
    QTest::newRow("no picture sorts first") << QList<QSize>{{640, 480}, {0, 0}} << QSize(640, 480);
}

void TestGeometry::picksTheMiddleArea()
{
    QFETCH(QList<QSize>, parts);
    QFETCH(QSize, middle);
    QCOMPARE(middleByArea(parts), middle);
    // Joined pictures are held to 1024x768 with their shape kept: 1500x1000 shrinks to 1024 by
    // about 683, which the rounding to 4 lifts to 684. Smaller pictures are not enlarged.
    QCOMPARE(roundUpTo4(limitJoinedPictures({1600, 1200})), QSize(1024, 768));
    QCOMPARE(roundUpTo4(limitJoinedPictures({1500, 1000})), QSize(1024, 684));
    QCOMPARE(limitJoinedPictures({800, 600}), QSize(800, 600));
}

void TestGeometry::comparesLargeAreas()
{
    // 50000 x 50000 overflows 32 bits.
    QVERIFY(sizeLessThan({1, 1}, {50000, 50000}));
    // The area is 2,500,000,000; wrapped to a signed 32-bit number it would be negative and sort
    // below 1.
    QVERIFY(!sizeLessThan({50000, 50000}, {1, 1}));
    // Both sizes have an area of 307,200, so neither is less than the other. A sort needs this: a
    // comparison that is true both ways round breaks its ordering rules.
    QVERIFY(!sizeLessThan({640, 480}, {480, 640}));
    QVERIFY(!sizeLessThan({480, 640}, {640, 480}));
}

// The second argument selects the 3D layout: 3 halves the width and 8 the height, while 5, 10 and
// 13 keep the full picture. With 4 there is no size at all, so a caller has to test the result
// before dereferencing it.
void TestGeometry::halvesThe3DView()
{
    QCOMPARE(viewSizeOf3D({1920, 1080}, 3), QSize(960, 1080));
    // Half of 724 is 362, which is not a multiple of 4, hence the 364.
    QCOMPARE(roundUpTo4(*viewSizeOf3D({1280, 724}, 8)), QSize(1280, 364));
    for (const int kept : {5, 10, 13})
        QCOMPARE(viewSizeOf3D({1280, 720}, kept), QSize(1280, 720));
    QVERIFY(!viewSizeOf3D({1280, 720}, 4));
}

void TestGeometry::turnsTheCropArea_data()
{
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("area");
    // A 640 x 480 frame: a quarter-turned picture is 360 x 480, 140 from the left.
    const QSize frame(640, 480);
    QTest::newRow("upright") << QRect(10, 20, 100, 50) << 360 << frame << QRect(10, 20, 100, 50);
    QTest::newRow("no turn, whole picture") << QRect(0, 0, 0, 0) << 0 << frame << QRect(0, 0, 640, 480);
    // A half turn mirrors both offsets within the frame: 640 - 10 - 100 = 530 and 480 - 20 - 50 =
    // 410.
    QTest::newRow("half turn") << QRect(10, 20, 100, 50) << 180 << frame << QRect(530, 410, 100, 50);
    // The turned picture is scaled by 480 / 640 = 0.75, so the 320x240 crop becomes 180 wide and
    // 240 high. At 90 the source's top left corner lands at the bottom left, giving x = 140 and y
    // = 480 - 240 = 240.
    QTest::newRow("quarter turn") << QRect(0, 0, 320, 240) << 90 << frame << QRect(140, 240, 180, 240);
    // At 270 the same corner lands at the top right: x = 140 + 360 - 180 = 320 and y = 0.
    QTest::newRow("three quarters") << QRect(0, 0, 320, 240) << 270 << frame << QRect(320, 0, 180, 240);
    QTest::newRow("whole picture turned") << QRect() << 90 << frame << QRect(140, 0, 360, 480);
    QTest::newRow("no width") << QRect(0, 0, 10, 10) << 90 << QSize(0, 480) << QRect(0, 0, 0, 0);
    QTest::newRow("no quarter turn") << QRect(0, 0, 10, 10) << 45 << frame << QRect(0, 0, 0, 0);
    // Angles are not reduced modulo 360: 450 gives an empty area instead of acting like 90. Only
    // 360 itself counts as upright, as the first row shows.
    QTest::newRow("beyond a turn") << QRect(0, 0, 10, 10) << 450 << frame << QRect(0, 0, 0, 0);
}

void TestGeometry::turnsTheCropArea()
{
    QFETCH(QRect, crop);
    QFETCH(int, rotation);
    QFETCH(QSize, frame);
    QFETCH(QRect, area);
    // The 360 here is the width of the turned picture, 480 * 480 / 640, and not an angle.
    QCOMPARE(turnCropArea(crop, rotation, 360, frame), area);
}

// With an extent the result is total - offset - extent, so 640 - 10 - 100 = 530. An extent of 0
// means no crop, and the offset only changes its sign.
void TestGeometry::offsetsAfterAHalfTurn()
{
    QCOMPARE(halfTurnOffset(10, 100, 640), 530);
    QCOMPARE(halfTurnOffset(0, 0, 640), 0);
    QCOMPARE(halfTurnOffset(10, 0, 640), -10);
}

void TestGeometry::zooms_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("output");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("display");
    QTest::addColumn<QRect>("crop");
    // left, right, top, bottom, pad h, pad v, width, height
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<double>("target");
    const QSize vga(640, 480);
    const QSize hd(1920, 1080);
    // The picture keeps its shape: 720 * 4 / 3 = 960 wide, leaving (1280 - 960) / 2 = 160 on
    // either side.
    QTest::newRow("letterbox 4:3 into 16:9") << 0 << QSize(1280, 720) << 16.0 / 9 << vga << vga << QRect()
                                             << QList<int>{0, 0, 0, 0, 160, 0, 960, 720} << 16.0 / 9;
    QTest::newRow("crop fill 16:9 into 4:3")
        << 2 << QSize(640, 480) << 0.0 << hd << hd << QRect() << QList<int>{240, 240, 0, 0, 0, 0, 640, 480} << 4.0 / 3;
    // Mode 1 goes halfway. Filling would cut 60 from top and bottom and letterboxing would pad 160
    // at the sides; here it is 30 and 80.
    QTest::newRow("half crop 4:3 into 16:9") << 1 << QSize(1280, 720) << 0.0 << vga << vga << QRect()
                                             << QList<int>{0, 0, 30, 30, 80, 0, 1120, 720} << 16.0 / 9;
    QTest::newRow("source aspect") << 3 << QSize(1280, 720) << 0.0 << vga << vga << QRect()
                                   << QList<int>{0, 0, 0, 0, 0, 0, 1280, 720} << 4.0 / 3;
    // An unknown mode stretches the picture over the whole frame, without crop or pad.
    QTest::newRow("unknown mode") << 7 << QSize(1280, 720) << 0.0 << vga << vga << QRect()
                                  << QList<int>{0, 0, 0, 0, 0, 0, 1280, 720} << 16.0 / 9;
    // 1276 / 720 is about 1.772 against 1.778, close enough to fill the frame without thin bars.
    QTest::newRow("aspects within 0.01") << 0 << QSize(1280, 720) << 0.0 << QSize(1276, 720) << QSize(1276, 720)
                                         << QRect() << QList<int>{0, 0, 0, 0, 0, 0, 1280, 720} << 16.0 / 9;
    // Pads in pixels of a frame shown at 16:9.
    QTest::newRow("portrait into a 16:9 DVD frame")
        << 0 << QSize(720, 576) << 16.0 / 9 << QSize(1080, 1920) << QSize(1080, 1920) << QRect()
        << QList<int>{0, 0, 0, 0, 246, 0, 228, 576} << 16.0 / 9;
    // The mode's crop is taken in display pixels and brought back to stored ones.
    QTest::newRow("anamorphic 16:9 filled into 4:3")
        << 2 << QSize(640, 480) << 4.0 / 3 << QSize(720, 576) << QSize(1024, 576) << QRect()
        << QList<int>{90, 90, 0, 0, 0, 0, 640, 480} << 4.0 / 3;
    // The user's 200x100 crop is narrowed to 4:3, about 133 wide, losing about 33 on either side.
    // The left cut is then 100 + 33.3, made even as 134, and the right one 340 + 33.3, made 374.
    QTest::newRow("user's crop, filled") << 2 << QSize(640, 480) << 0.0 << vga << vga << QRect(100, 100, 200, 100)
                                         << QList<int>{134, 374, 100, 280, 0, 0, 640, 480} << 4.0 / 3;
    // The user's crop is given in display pixels: its left edge 500 becomes 500 * 720 / 1024 =
    // 351.6 stored pixels, hence 352.
    QTest::newRow("small user's crop, anamorphic")
        << 2 << QSize(640, 480) << 0.0 << QSize(720, 576) << QSize(1024, 576) << QRect(500, 200, 40, 40)
        << QList<int>{352, 340, 206, 342, 0, 0, 640, 480} << 4.0 / 3;
}

void TestGeometry::zooms()
{
    QFETCH(int, mode);
    QFETCH(QSize, output);
    QFETCH(double, aspect);
    QFETCH(QSize, stored);
    QFETCH(QSize, display);
    QFETCH(QRect, crop);
    QFETCH(QList<int>, expected);
    QFETCH(double, target);
    const ZoomResult r = zoom({mode, output, aspect, stored, display, crop, !crop.isNull()});
    const QList<int> found{r.cropLeft, r.cropRight, r.cropTop,      r.cropBottom,
                           r.padH,     r.padV,      r.size.width(), r.size.height()};
    QCOMPARE(found, expected);
    QCOMPARE(r.frame, output);
    // Aspects are compared to three decimals, since they come from divisions such as 16.0 / 9.
    QCOMPARE(qRound(r.targetAspect * 1000), qRound(target * 1000));
}

// Without a source picture there is nothing to crop or pad, but the size is still made even, and
// the aspect is taken from the rounded 642 rather than from 641. With an unusable width of -1 the
// requested aspect passes through.
void TestGeometry::zoomsWithoutPicture()
{
    const ZoomResult sized = zoom({0, {641, 480}, 0.0, {}, {}, {}, false});
    QCOMPARE(sized.size, QSize(642, 480));
    QCOMPARE(sized.targetAspect, 642.0 / 480);
    const ZoomResult unsized = zoom({0, {-1, 480}, 1.5, {}, {}, {}, false});
    QCOMPARE(unsized.targetAspect, 1.5);
    QCOMPARE(unsized.cropLeft + unsized.padH + unsized.padV, 0);
}

void TestGeometry::writesLetterboxLines()
{
    // The lines take the pads over: padH drops to 0 and size grows to the full frame, so the bars
    // are not added a second time. Each call below therefore gets a fresh ZoomResult.
    ZoomResult pads = zoom({0, {1280, 720}, 16.0 / 9, {640, 480}, {640, 480}, {}, false});
    QCOMPARE(takeLetterboxLines(pads, 5),
             QStringLiteral("\nleft = left.letterbox(0, 0, 160, 160)\n right= right.letterbox(0, 0, 160, 160)"));
    QCOMPARE(pads.padH, 0);
    QCOMPARE(pads.size, QSize(1280, 720));
    ZoomResult stackedPads = zoom({0, {1280, 720}, 16.0 / 9, {640, 480}, {640, 480}, {}, false});
    QCOMPARE(takeLetterboxLines(stackedPads, 10), // each view is its own: a stacked script has no left or right
             QStringLiteral("\ntop = top.letterbox(0, 0, 160, 160)\n bottom= bottom.letterbox(0, 0, 160, 160)"));

    // 640x480 around a 16:9 picture leaves 360 lines, so 60 above and below. Vertical pads alone
    // use the two-argument form, and the uneven spacing is part of the text compared.
    ZoomResult bars = zoom({0, {640, 480}, 0.0, {1920, 1080}, {1920, 1080}, {}, false});
    QCOMPARE(bars.padV, 60);
    QCOMPARE(takeLetterboxLines(bars, 8),
             QStringLiteral("\ntop = top.letterbox(60, 60)\n bottom= bottom.letterbox( 60, 60)"));
    // Layout 1 writes no lines, so the pads have to stay in the result.
    ZoomResult kept = zoom({0, {640, 480}, 0.0, {1920, 1080}, {1920, 1080}, {}, false});
    QCOMPARE(takeLetterboxLines(kept, 1), QString());
    QCOMPARE(kept.padV, 60);
}

// The option and its value move together, and a script drops both. A final -zoom without a value
// is removed too. In the last row the first pair is already in front and the second stays where it
// is.
void TestGeometry::movesZoomOption_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("usesScript");
    QTest::addColumn<QStringList>("result");
    const QStringList args{"-i", "in.mp4", "-zoom", "2", "-y"};
    QTest::newRow("to the front") << args << false << QStringList{"-zoom", "2", "-i", "in.mp4", "-y"};
    QTest::newRow("dropped for a script") << args << true << QStringList{"-i", "in.mp4", "-y"};
    QTest::newRow("without zoom") << QStringList{"-i", "a"} << false << QStringList{"-i", "a"};
    QTest::newRow("final zoom") << QStringList{"-i", "a", "-zoom"} << false << QStringList{"-i", "a"};
    QTest::newRow("only the first") << QStringList{"-zoom", "1", "-zoom", "2"} << false
                                    << QStringList{"-zoom", "1", "-zoom", "2"};
}

void TestGeometry::movesZoomOption()
{
    QFETCH(QStringList, args);
    QFETCH(bool, usesScript);
    QFETCH(QStringList, result);
    // args is changed in place, which is why the fetched copy is what gets compared.
    processZoomParams(args, usesScript);
    QCOMPARE(args, result);
}

// A Q_OBJECT class declared in a .cpp file needs its moc output included after it, or its
// meta-object would be undefined at link time.
OXM_TEST_MAIN(TestGeometry)
#include "tst_geometry.moc"
