// The preview's rules over plain values: script names, volume, DVD options, colours, font styles, a picture's turn,
// the chosen audio track and 3D aspects.

#include "support/sandbox.h"
#include "view/previewrules.h"

#include <QColor>

// Qt Test runs each test once per row of the function with the same name plus _data. QFETCH finds
// a column by its name and exact type, so a renamed or retyped column has to change in both
// functions.
class TestPreviewRules : public QObject
{
    Q_OBJECT

private slots:
    // The name is the number in lower-case hex without padding. A negative number is read as
    // unsigned 64 bits, so -2 gives fffffffffffffffe.
    void scriptFileName_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("name");
        QTest::newRow("small number") << 255LL << "/s/ff.avs";
        QTest::newRow("zero") << 0LL << "/s/0.avs";
        // Cut to 32 bits this would be 3456789a, and two widgets whose addresses differ only in
        // the upper half would share one script file.
        QTest::newRow("widget address above 32 bits") << 0x7f12'3456'789aLL << "/s/7f123456789a.avs";
        QTest::newRow("negative: sixteen digits") << -2LL << "/s/fffffffffffffffe.avs";
    }
    void scriptFileName()
    {
        QFETCH(qint64, n);
        QFETCH(QString, name);
        QCOMPARE(PreviewRules::scriptFileName(QStringLiteral("/s"), n), name);
    }

    // 256 is the fallback for whatever does not convert to a whole number. A stored 0 does convert
    // and has to stay 0, so the rule cannot take a result of 0 as a sign of failure. Values above
    // 256 pass unclamped.
    void volumeFactor_data()
    {
        QTest::addColumn<QVariant>("vol");
        QTest::addColumn<int>("factor");
        QTest::newRow("missing") << QVariant() << 256;
        QTest::newRow("empty text") << QVariant(QString()) << 256;
        QTest::newRow("no number") << QVariant(QStringLiteral("x")) << 256;
        QTest::newRow("a fraction is no whole number") << QVariant(QStringLiteral("1.5")) << 256;
        QTest::newRow("a stored 0 mutes") << QVariant(QStringLiteral("0")) << 0;
        QTest::newRow("louder") << QVariant(QStringLiteral("300")) << 300;
        QTest::newRow("a number value") << QVariant(512) << 512;
    }
    void volumeFactor()
    {
        QFETCH(QVariant, vol);
        QFETCH(int, factor);
        QCOMPARE(PreviewRules::volumeFactor(vol), factor);
    }

    // Option names lose their leading dash and are joined with their values by commas. The empty
    // field shows as a double comma after "enable,1".
    void dvdOptionsText_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("emptyFieldFirst");
        QTest::addColumn<QString>("text");
        const QStringList options{"-pgc", "3", "-angle", "1", "-dvd_audiotrack", "128"};
        QTest::newRow("with the empty field")
            << options << true << "dvd info,enable,1,,pgc,3,angle,1,dvd_audiotrack,128";
        QTest::newRow("without it") << options << false << "dvd info,enable,1,pgc,3,angle,1,dvd_audiotrack,128";
        // With nothing to follow it, the empty field leaves only a trailing comma.
        QTest::newRow("no options") << QStringList() << true << "dvd info,enable,1,";
        // Names and values alternate, and the dash goes by position: "-delay" loses it while the
        // value "-40" stays negative.
        QTest::newRow("a value with a dash keeps it")
            << QStringList{"-delay", "-40"} << false << "dvd info,enable,1,delay,-40";
    }
    void dvdOptionsText()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, emptyFieldFirst);
        QFETCH(QString, text);
        QCOMPARE(PreviewRules::dvdOptionsText(options, emptyFieldFirst), text);
    }

    void pgcPosition_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("position"); // -1: none
        // "/m/disc.iso" has 11 characters, so the question mark stands at index 11, which is also
        // the length of the image's path.
        QTest::newRow("an image's chapter") << "/m/disc.iso?pgc=2" << 11;
        QTest::newRow("missing") << "/m/disc.iso" << -1;
        QTest::newRow("at the very start") << "?pgc=2" << -1;
        QTest::newRow("compared with case") << "/m/disc.iso?PGC=2" << -1;
    }
    void pgcPosition()
    {
        QFETCH(QString, location);
        QFETCH(int, position);
        // value_or(-1) folds "no position" into the int column; -1 cannot be mistaken for an index
        // into the text.
        QCOMPARE(PreviewRules::pgcPosition(location).value_or(-1), position);
    }

    // Red is the lowest byte, then green, then blue: (1, 2, 3) gives 1 + 512 + 196608 = 197121. A
    // missing colour gives 0, the same as black.
    void packedColour_data()
    {
        QTest::addColumn<QVariant>("colour");
        QTest::addColumn<int>("packed");
        QTest::newRow("white") << QVariant(QColor(Qt::white)) << 0xffffff;
        QTest::newRow("red, green, blue") << QVariant(QColor(1, 2, 3)) << 1 + 2 * 256 + 3 * 65536;
        QTest::newRow("blue alone") << QVariant(QColor(0, 0, 255)) << 255 * 65536;
        QTest::newRow("no colour") << QVariant() << 0;
    }
    void packedColour()
    {
        QFETCH(QVariant, colour);
        QFETCH(int, packed);
        QCOMPARE(PreviewRules::packedColour(colour), packed);
    }

    // Italic counts 1 and bold 2, so "Bold Italic" is 3. Regular is a real style with the value 0,
    // which is why an unknown text needs a separate "none".
    void fontStyle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style"); // -1: not a style
        QTest::newRow("Regular") << "Regular" << 0;
        QTest::newRow("Italic") << "Italic" << 1;
        QTest::newRow("Bold") << "Bold" << 2;
        QTest::newRow("Bold Italic") << "Bold Italic" << 3;
        QTest::newRow("lower case is no style") << "bold italic" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void fontStyle()
    {
        QFETCH(QString, text);
        QFETCH(int, style);
        QCOMPARE(PreviewRules::fontStyle(text).value_or(-1), style);
    }

    void scaledToHeight()
    {
        QCOMPARE(PreviewRules::scaledToHeight(1080, 0.9), 972);
        // Rounding to the nearest would give 27 here.
        QCOMPARE(PreviewRules::scaledToHeight(480, 0.0555), 26); // 26.64, truncated
    }

    // In modes 0 to 7 the quarter turns count 1 each and mirroring adds 4, so 5 is one turn plus
    // the mirror.
    void exifOrientation_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("exif");
        QTest::newRow("upright") << 0 << 1;
        QTest::newRow("a quarter turn clockwise") << 1 << 6;
        QTest::newRow("three quarters") << 3 << 8;
        QTest::newRow("mirrored alone") << 4 << 2;
        QTest::newRow("a quarter turn, then mirrored: transposed") << 5 << 5;
        QTest::newRow("three quarters, then mirrored: transverse") << 7 << 7;
        // Masking to three bits would turn 9 into 1 and give orientation 6; the expected 1 shows
        // that larger values are refused, not wrapped.
        QTest::newRow("out of range stays upright") << 9 << 1;
    }
    void exifOrientation()
    {
        QFETCH(int, mode);
        QFETCH(int, exif);
        QCOMPARE(PreviewRules::exifOrientation(mode), exif);
    }

    void clipAudioTrack_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("track");
        QTest::newRow("the first track") << 1 << 0;
        QTest::newRow("the third track") << 3 << 2;
        QTest::newRow("none chosen is silence") << -1 << -2;
        // Plain subtraction would make -1 of 0, and the player takes -1 as its default track
        // rather than as silence.
        QTest::newRow("0 is no position") << 0 << -2;
    }
    void clipAudioTrack()
    {
        QFETCH(int, chosen);
        QFETCH(int, track);
        QCOMPARE(PreviewRules::clipAudioTrack(chosen), track);
    }

    // The width is scaled by output type before it is divided by the height: 3840 / 1080 is about
    // 3.56 for type 3 and 960 / 1080 about 0.89 for type 8.
    void threeDAspect_data()
    {
        QTest::addColumn<int>("outputType");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("aspect"); // 0: none
        QTest::newRow("type 3 doubles") << 3 << 1080 << 1920 * 2.0 / 1080;
        QTest::newRow("type 8 halves") << 8 << 1080 << 1920 * 0.5 / 1080;
        QTest::newRow("other types as they are") << 1 << 1080 << 1920.0 / 1080;
        // There is no result for height 0, which also avoids dividing by it; the caller goes on
        // with the aspect it has.
        QTest::newRow("height 0 keeps the stored aspect") << 3 << 0 << 0.0;
    }
    void threeDAspect()
    {
        QFETCH(int, outputType);
        QFETCH(int, height);
        QFETCH(double, aspect);
        // QCOMPARE compares doubles with a relative tolerance, so the quotient need not match to
        // the last bit.
        QCOMPARE(PreviewRules::threeDAspect(1920, height, outputType).value_or(0.0), aspect);
    }
};

OXM_TEST_MAIN(TestPreviewRules)
#include "tst_previewrules.moc"
