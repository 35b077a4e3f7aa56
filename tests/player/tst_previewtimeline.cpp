/*
 * Checks how the player's preview records become timeline segments, subtitles, output script
 * records and scaled sound. Most tests build a PreviewCellInfo with cellOf, pass it to one
 * function of the Player namespace and compare the whole result with a hand-built value. Record
 * times are whole milliseconds, while segment times are seconds. Table-driven tests come in pairs:
 * Qt Test calls the _data slot first to fill the rows, then runs the slot of the same name once
 * per row. The class has no fields, so no test depends on another having run.
 */
#include "player/playback_p.h"
#include "player/previewtimeline_p.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "media/location.h"
#include "scripts/mediainfokeys.h"

#include "support/sandbox.h"

#include "previewcells.h"

using Media::Segment;
using QStringMap = QMap<QString, QString>;

// Test columns are stored by meta-type, so the types used in addColumn and QFETCH are declared
// here. The macro has to stand at global scope, outside the anonymous namespace, and before the
// first use of the type.
Q_DECLARE_METATYPE(Media::Segment)
Q_DECLARE_METATYPE(Media::Segment::Kind)
Q_DECLARE_METATYPE(QList<Media::PictureStep>)

namespace {

// Builds an expected segment with start and length in seconds. Everything else keeps its default,
// so comparing against it also checks that the conversion leaves the other compared fields alone.
Segment segment(const QString &location, double start, double length)
{
    Segment made;
    made.location = location;
    made.start = start;
    made.length = length;
    return made;
}

} // namespace

class TestPreviewTimeline : public QObject
{
    Q_OBJECT

private slots:
    void recordsStartAtDefinedValuesAndTravelWhole()
    {
        const PreviewCellInfo empty;
        QCOMPARE(empty.startTime, qint64(0));
        QCOMPARE(empty.endTime, qint64(0));
        // The defaults are not all zero: an unset duration and an unset audio stream are both -1,
        // because stream 0 is a real choice, the first embedded track.
        QCOMPARE(empty.duration, qint64(-1));
        QCOMPARE(empty.audioStreamId, -1);
        QCOMPARE(empty.reserved3, 0);
        QCOMPARE(PreviewCellSubtitleInfo().fontName, "Arial");

        PreviewCellInfo cell = cellOf("/films/a.mkv", "file", 1500, 4500);
        cell.duration = 3000;
        cell.aspectRatio = 16.0 / 9.0;
        cell.extraData = 6;
        cell.nameSet = {"one", "two"};
        cell.audioStreamId = 1;
        cell.subtitleStreamId = 2;
        cell.audioEditOff = 1;
        // The copy and the QVariant round trip are judged by operator==, so they only cover the
        // fields which that operator compares.
        const PreviewCellInfo copy = cell;
        QCOMPARE(copy, cell);
        const QVariant carried = QVariant::fromValue(cell);
        // The lookup by name finds a type only if it is registered under exactly this spelling.
        QCOMPARE(QMetaType::fromName("PreviewCellInfo"), carried.metaType());
        QCOMPARE(carried.value<PreviewCellInfo>(), cell);

        PreviewCellSubtitleInfo style;
        style.fontColor = 0x0000FF;
        style.fontStyle = PreviewCellSubtitleInfo::BoldItalic;
        QCOMPARE(QVariant::fromValue(style).value<PreviewCellSubtitleInfo>(), style);
    }

    void discOptionsAreTheNamedPairs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringMap>("options");
        // The three leading fields are not options. What follows is read as name and value in
        // turn, and the empty field that may come before the first name must not shift the
        // pairing: ",,pgc,3,angle,2" still gives pgc=3 and angle=2.
        QTest::newRow("with the empty field")
            << "dvd info,enable,1,,pgc,3,angle,2" << QStringMap{{"pgc", "3"}, {"angle", "2"}};
        QTest::newRow("without it") << "dvd info,enable,1,pgc,3" << QStringMap{{"pgc", "3"}};
        // A last name with no value is dropped, and the pairs before it are kept.
        QTest::newRow("a name without a value") << "dvd info,enable,1,pgc,3,angle" << QStringMap{{"pgc", "3"}};
        QTest::newRow("nothing") << "" << QStringMap{};
    }

    void discOptionsAreTheNamedPairs()
    {
        QFETCH(QString, text);
        // The alias is needed here because the comma in QMap<QString, QString> would split the
        // macro's arguments.
        QFETCH(QStringMap, options);
        QCOMPARE(Player::discOptionsOf(text), options);
    }

    void anOrientationTurnsThenMirrors_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QList<Media::PictureStep>>("steps");
        using Media::Mirror;
        using Media::Turn;
        QTest::newRow("upright") << 1 << QList<Media::PictureStep>{};
        QTest::newRow("mirrored") << 2 << QList<Media::PictureStep>{Mirror{true, false}};
        QTest::newRow("upside down") << 3 << QList<Media::PictureStep>{Turn{180.0}};
        // The list is applied in order and the order matters: a quarter turn followed by a
        // left-right mirror is a different picture from the mirror followed by the turn.
        QTest::newRow("transposed") << 5 << QList<Media::PictureStep>{Turn{90.0}, Mirror{true, false}};
        QTest::newRow("a quarter right") << 6 << QList<Media::PictureStep>{Turn{90.0}};
        QTest::newRow("a quarter left") << 8 << QList<Media::PictureStep>{Turn{270.0}};
        // A number outside the known orientations gives no steps, so the picture stays as it is
        // stored.
        QTest::newRow("unknown") << 9 << QList<Media::PictureStep>{};
    }

    void anOrientationTurnsThenMirrors()
    {
        QFETCH(int, orientation);
        QFETCH(QList<Media::PictureStep>, steps);
        QCOMPARE(Player::orientationSteps(orientation), steps);
    }

    void aRecordBecomesOneSegment_data()
    {
        QTest::addColumn<PreviewCellInfo>("cell");
        QTest::addColumn<QString>("dvdParams");
        QTest::addColumn<Segment>("expected");

        QTest::newRow("a whole file") << cellOf("/films/a.mkv", "file") << "" << segment("/films/a.mkv", 0.0, 0.0);
        // The record holds an end and the segment a length: 1500 to 4000 ms becomes start 1.5 and
        // length 4.0 - 1.5 = 2.5. With no end given, as in the row above, the length is 0.0.
        QTest::newRow("a clip") << cellOf("/films/a.mkv", "file", 1500, 4000) << ""
                                << segment("/films/a.mkv", 1.5, 2.5);

        PreviewCellInfo track = cellOf("/films/a.mkv", "file");
        // Record streams count from 0 and segment tracks from 1, so stream 0 becomes track 1.
        track.audioStreamId = 0;
        track.aspectRatio = 1.5;
        Segment firstTrack = segment("/films/a.mkv", 0.0, 0.0);
        firstTrack.audioTrack = 1;
        firstTrack.displayRatio = 1.5;
        QTest::newRow("the first embedded track") << track << "" << firstTrack;

        PreviewCellInfo silent = cellOf("/films/a.mkv", "file");
        // -2 asks for no sound at all and must stay distinct from the default -1, which leaves the
        // segment's track unset.
        silent.audioStreamId = -2;
        Segment noTrack = segment("/films/a.mkv", 0.0, 0.0);
        noTrack.audioTrack = Segment::NoTrack;
        QTest::newRow("silent") << silent << "" << noTrack;

        // Disc locations come out with a lower-case scheme, though the record spells it DVDISO.
        // Disc segments also seek by timestamp, and the dvd info text supplies their options.
        Segment chapter = segment("dvdiso:///discs/a.iso", 2.0, 0.0);
        chapter.seek = Segment::Seek::Timestamp;
        chapter.discOptions = {{"pgc", "2"}};
        QTest::newRow("a chapter of an image")
            << cellOf("DVDISO:///discs/a.iso", "dvdiso", 2000) << "dvd info,enable,1,,pgc,2" << chapter;

        // A folder record holds a bare path, so the dvd scheme has to be put in front of it.
        Segment folderTitle = segment("dvd:///discs/A", 0.0, 0.0);
        folderTitle.seek = Segment::Seek::Timestamp;
        folderTitle.discOptions = {{"pgc", "1"}};
        QTest::newRow("a title of a folder") << cellOf("/discs/A", "dvd") << "dvd info,enable,1,pgc,1" << folderTitle;

        // The playlist address passes through unchanged, including its doubled scheme; only the
        // seek mode differs from a plain file.
        const QString playlist = "file://bdfile:///discs/B/BDMV/PLAYLIST/00001.mpls";
        Segment bluRayTitle = segment(playlist, 0.0, 0.0);
        bluRayTitle.seek = Segment::Seek::Timestamp;
        QTest::newRow("a Blu-ray title") << cellOf(playlist, "bdfile") << "" << bluRayTitle;

        QTest::newRow("a CUE track") << cellOf("/music/album.cue|3", "file", 60'000, 90'000) << ""
                                     << segment("/music/album.cue|3", 60.0, 30.0);

        // A picture without times gets 3 seconds instead of the 0.0 a file would get. Its
        // extraData is read as the orientation, so 6 becomes a quarter turn.
        PreviewCellInfo turned = cellOf("/photos/a.jpg", "picture");
        turned.extraData = 6;
        Segment picture = segment("/photos/a.jpg", 0.0, 3.0);
        picture.kind = Segment::Kind::Picture;
        picture.picture = {Media::Turn{90.0}};
        QTest::newRow("a picture for the default time") << turned << "" << picture;
    }

    void aRecordBecomesOneSegment()
    {
        QFETCH(PreviewCellInfo, cell);
        QFETCH(QString, dvdParams);
        QFETCH(Segment, expected);
        QCOMPARE(Player::segmentOf(cell, Player::discOptionsOf(dvdParams)), expected);
    }

    void discTracksPlayAsSoundAlone_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<Segment::Kind>("kind");
        QTest::newRow("a CUE track") << "/music/album.cue|3" << Segment::Kind::Audio;
        QTest::newRow("a CD track") << "/dev/sr0?cdda/" + Media::Location::cdTrackFileName(2) << Segment::Kind::Audio;
        // Nothing to read: the server says why when it opens it.
        QTest::newRow("a missing file") << "/films/missing.mkv" << Segment::Kind::Video;
    }

    void discTracksPlayAsSoundAlone()
    {
        QFETCH(QString, location);
        QFETCH(Segment::Kind, kind);
        Media::Timeline timeline;
        // The helper sets no kind, so the result shows what markSoundOnlySegments makes of the
        // location alone.
        timeline.segments = {segment(location, 0.0, 0.0)};
        Player::markSoundOnlySegments(timeline);
        QCOMPARE(timeline.segments.first().kind, kind);
    }

    void aStyledSubtitleIsBurntInOutsideDiscs()
    {
        PreviewCellInfo cell = cellOf("/films/a.mkv", "file");
        PreviewCellSubtitleInfo style;
        // The record keeps red in the lowest byte, so this is 0x302010. The burnt-in style wants
        // red highest, which gives the 0x102030 expected below.
        style.fontColor = 0x10 + 0x20 * 256 + 0x30 * 65536;
        style.fontSize = 30;
        style.fontStyle = PreviewCellSubtitleInfo::Bold;
        QVERIFY(!Player::burntSubtitleOf(cell, style, false)); // no subtitle stream chosen

        cell.subtitleStreamId = 1;
        const auto styled = Player::burntSubtitleOf(cell, style, false);
        QVERIFY(styled && styled->style);
        QCOMPARE(styled->stream, 1);
        QCOMPARE(styled->style->fontColour, 0x102030u);
        // The font was not set above; Arial comes from the record's default.
        QCOMPARE(styled->style->font, "Arial");
        QCOMPARE(styled->style->size, 30);
        QVERIFY(styled->style->bold && !styled->style->italic);

        // With the last argument true the subtitle is still burnt in, but without the style. The
        // result itself must exist here, since it is dereferenced.
        QVERIFY(!Player::burntSubtitleOf(cell, style, true)->style);
        QVERIFY(!Player::burntSubtitleOf(cell, std::nullopt, false));
        // Stream and style are still set from above, so only the change to a disc record can make
        // the result empty.
        cell.scheme = "dvdiso";
        cell.fileName = "DVDISO:///discs/a.iso";
        QVERIFY(!Player::burntSubtitleOf(cell, style, false));
    }

    void aSequenceCutsFromPartToPartAndTheOutputFitsItsFrame()
    {
        Media::Timeline timeline =
            Player::sequenceOf({cellOf("/films/a.mkv", "file", 0, 2000), cellOf("/films/b.mkv", "file", 1000, 2000)});
        QCOMPARE(timeline.segments.size(), 2);
        // Two parts have one join, and a default Transition there stands for the plain cut.
        QCOMPARE(timeline.transitions, QList<Media::Transition>{Media::Transition{}});
        QCOMPARE(timeline.segments.at(1).start, 1.0);

        // An empty size must leave the output format untouched. This has to run before the real
        // size is applied, because the call changes the same timeline.
        Player::fitToOutput(timeline, {0, 0}, 2);
        QCOMPARE(timeline.format, Media::OutputFormat{});
        Player::fitToOutput(timeline, {320, 180}, 3);
        QCOMPARE(timeline.format.width, 320);
        QCOMPARE(timeline.format.height, 180);
        for (const Segment &part : timeline.segments)
            QCOMPARE(part.zoom, Media::Zoom::FillFrame);
    }

    void theOutputScriptRecordCarriesTheModelsTurnsAndMirrors()
    {
        OxEffectModel model;
        model.setData(EffectKey::CropRotationNow, 90, EffectCategory::Crop);
        // The half turn on this key comes out as a horizontal mirror, while the key above gives
        // the plain rotation angle.
        model.setData(EffectKey::CropRotationNowX, 180, EffectCategory::Crop);
        PreviewCellInfo photo = cellOf("/photos/a.jpg", "picture");
        photo.extraData = 2; // mirrored by the camera: the two mirrors cancel
        const MediaInfo source = Player::outputSourceOf(photo, {}, model, {64, 48}, false);
        QCOMPARE(source.keys.value(ScriptKey::Type), "image");
        QCOMPARE(source.keys.value(ScriptKey::RotationAngle), 90);
        QCOMPARE(source.keys.value(ScriptKey::FlipHorizontal), false);
        QCOMPARE(source.keys.value(ScriptKey::StoredWidth), 64);

        // The same model with a disc record, which has no camera mirror to cancel the model's, so
        // the flip stays true. The 2000 ms start is written as 2.0 seconds.
        const MediaInfo disc =
            Player::outputSourceOf(cellOf("/discs/a.iso", "dvdiso", 2000), {{"pgc", "2"}}, model, {}, false);
        QCOMPARE(disc.keys.value(ScriptKey::Url), "DVDISO:///discs/a.iso");
        QCOMPARE(disc.keys.value(ScriptKey::Start), 2.0);
        QCOMPARE(disc.dvdOptions.value("pgc"), "2");
        QCOMPARE(disc.keys.value(ScriptKey::FlipHorizontal), true);
    }

    void theVolumeScalesTheSamples_data()
    {
        QTest::addColumn<int>("factor");
        QTest::addColumn<QList<qint16>>("samples");
        QTest::addColumn<QList<qint16>>("expected");
        // A factor of 256 means unchanged, so a sample becomes sample * factor / 256: at 128, 1000
        // gives 500.
        QTest::newRow("unchanged") << 256 << QList<qint16>{1000, -1000} << QList<qint16>{1000, -1000};
        QTest::newRow("half") << 128 << QList<qint16>{1000, -1000} << QList<qint16>{500, -500};
        QTest::newRow("muted") << 0 << QList<qint16>{1000, -1000} << QList<qint16>{0, 0};
        // 1024 is four times as loud. 1000 gives 4000, but 20000 would give 80000 and must stop at
        // 32767, and the negative side at -32768, instead of wrapping round.
        QTest::newRow("louder, clipped") << 1024 << QList<qint16>{1000, 20000, -20000}
                                         << QList<qint16>{4000, 32767, -32768};
    }

    void theVolumeScalesTheSamples()
    {
        QFETCH(int, factor);
        QFETCH(QList<qint16>, samples);
        QFETCH(QList<qint16>, expected);
        // The size is in bytes, two per sample. This constructor copies the data, so scaling in
        // place leaves the fetched row as it was.
        QByteArray data(reinterpret_cast<const char *>(samples.constData()), samples.size() * 2);
        Player::scaleSamples(data, factor);
        QCOMPARE(QList<qint16>(reinterpret_cast<const qint16 *>(data.constData()),
                               reinterpret_cast<const qint16 *>(data.constData()) + samples.size()),
                 expected);
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
OXM_TEST_MAIN(TestPreviewTimeline)
#include "tst_previewtimeline.moc"
