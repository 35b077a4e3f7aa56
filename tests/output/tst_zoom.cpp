/*
 * Checks how a task item turns its source size, aspect, crop, turns and mirrors into an output
 * size and into the option list handed to the encoder. The first tests compare computed sizes and
 * argument lists with figures worked out by hand and encode nothing. The last two run the encoder
 * on generated clips, through runEngine(), and inspect a decoded frame, so they also show that the
 * options have the intended effect together. Items live in a tree that cleanup() drops after a
 * test or data row, while the folder and the source clips made in it are kept for later rows.
 */
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxpref.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "output/geometry.h"
#include "profiles/profilekeys.h"

#include "items/taskfixture.h"
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

#include <QDir>

using namespace ItemDefines;

namespace {

using Props = QMap<QString, QVariant>;

// Wraps one video stream in the list that setStreams() takes. An aspect of 0.0 stands for a source
// that states none; the rows that pass it expect square pixels.
QVector<QMap<QString, QVariant>> videoStream(QSize stored, double displayAspect)
{
    return {TaskTree::stream(
        "video", {{"width", stored.width()}, {"height", stored.height()}, {"aspect_ratio", displayAspect}})};
}

// Sets only the keys given and leaves the profile's other parameters as they are. Source facts
// such as the 3D flag are not parameters and go through setPropValue() instead.
void setParams(OxmTaskItem *item, const Props &params)
{
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        item->itemData()->profile().setParam(it.key(), it.value());
}

// The user's crop, placed on the picture at its display size.
OxEffectModel &cropTo(OxmTaskItem *item, QSize display, QRect area)
{
    // Creates the effect data where the item has none yet. The area is in display pixels, so for a
    // 720x576 source at 16:9 it is measured on a 1024x576 picture. The model is returned so that a
    // caller can add turns and mirrors to the same crop.
    OxEffectModel &model = item->itemData()->ensureEffectData();
    model.setBaseSize(display);
    model.setData(EffectKey::CropLeft, area.x(), EffectCategory::Crop);
    model.setData(EffectKey::CropTop, area.y(), EffectCategory::Crop);
    model.setData(EffectKey::CropWidth, area.width(), EffectCategory::Crop);
    model.setData(EffectKey::CropHeight, area.height(), EffectCategory::Crop);
    model.setEditByUser(true);
    return model;
}

// The share of the frame's rows and columns that a picture of the colour fills, and its bounding box.
QRect brightArea(const QImage &frame)
{
    // The box starts null, and uniting a null rectangle with a pixel gives that pixel, so the
    // first bright one starts the box. A frame with none returns a null box of height 0, which the
    // caller has to check.
    QRect box;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            // The threshold lies well between the test clip's luma of 235 for the circle and 16
            // for the ground, so blur from lossy coding moves the edge very little.
            if (qGray(frame.pixel(x, y)) > 128)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

// Turns text such as "16:9" into 1.7778. Text without exactly two parts, or with a second part
// that is zero or no number, falls back to the frame's width over its height, which means square
// pixels.
double displayAspectOf(const Test::MediaFacts &facts)
{
    const QStringList sides = facts.displayAspect.split(u':');
    if (sides.size() != 2 || sides[1].toDouble() <= 0)
        return double(facts.size.width()) / facts.size.height();
    return sides[0].toDouble() / sides[1].toDouble();
}

} // namespace

// The slots ending in _data feed the test of the same name, which runs once per row.
// initTestCase() fills the folder and encoder path once; the tree is rebuilt for each test that
// needs one.
class TestZoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void measuresTheOutput_data();
    void measuresTheOutput();
    void measuresJoinedItems();
    void measuresChaptersAndPictures();
    void measures3DOutput();
    void listsZoomOptions_data();
    void listsZoomOptions();
    void lists3DWithoutPads();
    void turnsTheCropInDisplayPixels_data();
    void turnsTheCropInDisplayPixels();
    void listsHooks();
    void writesTheWatermark();
    void keepsCirclesRound_data();
    void keepsCirclesRound();
    void cropFollowsTurnsAndMirrors_data();
    void cropFollowsTurnsAndMirrors();

private:
    // The item comes from m_tree, so the pointer must not be kept beyond the running test or row.
    OxmTaskItem *video(QSize stored, double aspect, const Props &params = {});
    // Encodes the source with the item's settings and returns the path of the result, or an empty
    // string if the encoder failed. The caller removes the file.
    QString runEngine(OxmTaskItem *item, const QString &source, const QString &aspectText, const QString &name);

    // Made on demand by video(), or afresh by the tests that build their own hierarchy of items.
    std::unique_ptr<TaskTree> m_tree;
    // Holds the source clips, which later rows reuse, and for a short while the encoded outputs
    // and the watermark picture.
    QString m_folder;
    QString m_enc;
};

void TestZoom::initTestCase()
{
    m_folder = Test::makeFolder();
    m_enc = OxmConvertTaskUtils::s_encCmd();
    // A failure here makes Qt Test skip the test functions, so a missing encoder is reported once
    // instead of in row after row.
    QVERIFY(QFileInfo(m_enc).isExecutable());
}

// Qt Test calls this after each test function and each data row. The preference is global and
// changes how crops are placed, so leaving it on would alter the arguments expected by rows that
// run later.
void TestZoom::cleanup()
{
    m_tree.reset();
    OxPref::setValue("effect_compare", false);
}

OxmTaskItem *TestZoom::video(QSize stored, double aspect, const Props &params)
{
    // Further calls within one test would add to the same tree, which keeps the earlier items
    // alive.
    if (!m_tree)
        m_tree = std::make_unique<TaskTree>();
    OxmTaskItem *item = m_tree->add(Video);
    item->itemData()->setStreams(videoStream(stored, aspect));
    setParams(item, params);
    return item;
}

void TestZoom::measuresTheOutput_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QSize>("output");
    const QSize pal(720, 576);
    // Both sides go up to the next multiple of four: 642 to 644 and 362 to 364.
    QTest::newRow("fixed, rounded up") << pal << 16.0 / 9 << "642x362"
                                       << "" << QSize(644, 364);
    QTest::newRow("fixed") << pal << 16.0 / 9 << "640x480"
                           << "" << QSize(640, 480);
    // These texts name no size and are matched without regard to case. The source is then measured
    // as displayed: 576 rows at 16:9 make 576 * 16 / 9 = 1024 columns.
    for (const char *automatic : {"auto", "AUTO", "ignore_me", "IGNORE_ME", ""})
        QTest::addRow("%s takes the display size", automatic) << pal << 16.0 / 9 << automatic << "" << QSize(1024, 576);
    // H.263 has a fixed set of picture sizes, so here the codec overrides both the source's size
    // and a chosen one. The expected values are 352x288, 704x576 and 1408x1152; a fixed 500x400
    // lies between the first two and gets the smaller.
    QTest::newRow("H.263 of 320x240") << QSize(320, 240) << 0.0 << "Auto"
                                      << "H263" << QSize(352, 288);
    QTest::newRow("H.263 of 960x540") << QSize(960, 540) << 0.0 << "Auto"
                                      << "h263" << QSize(704, 576);
    QTest::newRow("H.263 of 1280x720") << QSize(1280, 720) << 0.0 << "Auto"
                                       << "h263" << QSize(1408, 1152);
    QTest::newRow("H.263 of a fixed size") << pal << 0.0 << "500x400"
                                           << "h263" << QSize(352, 288);
    QTest::newRow("no picture") << QSize() << 0.0 << "Auto"
                                << "" << QSize(0, 0);
}

void TestZoom::measuresTheOutput()
{
    QFETCH(QSize, stored);
    QFETCH(double, aspect);
    QFETCH(QString, size);
    QFETCH(QString, codec);
    QFETCH(QSize, output);
    OxmTaskItem *item = video(stored, aspect, {{Param::Size, size}, {Param::VideoCodec, codec}});
    // An invalid QSize is -1x-1, and video() has already put it into a stream. Replacing the list
    // with an empty one gives an item that really has no video stream.
    if (!stored.isValid())
        item->itemData()->setStreams({});
    QCOMPARE(item->videoOutputSize(nullptr), output);
    // This size is the stored one, whatever the aspect: the 16:9 PAL rows report 720x576 here
    // although their automatic output is 1024x576.
    QCOMPARE(item->videoSize(nullptr), stored.isValid() ? stored : QSize(0, 0));
}

void TestZoom::measuresJoinedItems()
{
    m_tree = std::make_unique<TaskTree>();
    OxmTaskItem *joined = m_tree->add(JointVideo);
    for (const QSize part : {QSize(320, 240), QSize(640, 480), QSize(1280, 720), QSize(1920, 1080)})
        m_tree->add(VideoComponent, joined)->itemData()->setStreams(videoStream(part, 0.0));
    // Joined parts take the size of the middle one. Four parts have two in the middle, 640x480 and
    // 1280x720, and the larger is expected.
    QCOMPARE(joined->videoSize(nullptr), QSize(1280, 720));
    QCOMPARE(joined->videoOutputSize(nullptr), QSize(1280, 720));

    // An output profile's own size wins over the parts.
    OxmTaskItem *profileItem = m_tree->add(OutputProfile, joined);
    setParams(profileItem, {{Param::Size, "642x480"}});
    // 642 is rounded up to 644 as for a single video, while 480 is already a multiple of four.
    QCOMPARE(joined->videoSizeForDummy(profileItem), QSize(644, 480));

    OxmTaskItem *empty = m_tree->add(JointVideo);
    QCOMPARE(empty->videoSizeForDummy(nullptr), QSize(0, 0));
    setParams(empty, {{Param::VideoCodec, "h263"}});
    // With H.263 even an item without parts gets one of the codec's sizes instead of 0x0.
    QCOMPARE(empty->videoSizeForDummy(nullptr), QSize(1408, 1152));

    OxmTaskItem *pictures = m_tree->add(JointPictures);
    const QList<std::pair<QSize, int>> parts{{{800, 600}, 0}, {{1200, 1600}, 1}, {{2000, 1500}, 0}};
    for (const auto &[size, orientation] : parts) {
        // Pictures carry their size and orientation as properties, not as streams. Orientation 1
        // is a quarter turn, which swaps width and height before the parts are compared.
        m_tree->add(Picture, pictures,
                    {{Prop::Width, size.width()}, {Prop::Height, size.height()}, {Prop::Orientation, orientation}});
    }
    // The turned 1200 x 1600 is 1600 x 1200, the middle one, narrowed to 1024 wide.
    QCOMPARE(pictures->videoSize(nullptr), QSize(1024, 768));
}

void TestZoom::measuresChaptersAndPictures()
{
    m_tree = std::make_unique<TaskTree>();
    OxmTaskItem *title = m_tree->add(Title);
    title->itemData()->setStreams(videoStream({720, 576}, 16.0 / 9));
    OxmTaskItem *chapter = m_tree->add(Chapter, title, {{Prop::MediaType, "dvd chapter"}});
    // The streams were set on the title alone, so the chapter has to take its aspect from its
    // parent.
    QCOMPARE(chapter->videoSourceAspect(), 16.0 / 9);
    OxmTaskItem *picture = m_tree->add(Picture, nullptr, {{Prop::Width, 640}, {Prop::Height, 480}});
    // Width and height properties count towards joined pictures, but a picture asked by itself
    // reports no video size.
    QCOMPARE(picture->videoSize(nullptr), QSize(0, 0));
}

// Until the 3D flag is set the output is the plain 1920x1080. With it, source model 3 halves the
// width and model 8 halves the height; the other values tried, and an unset one, change nothing.
void TestZoom::measures3DOutput()
{
    OxmTaskItem *item = video({1920, 1080}, 0.0, {{Param::Size, "Auto"}});
    QCOMPARE(item->videoOutputSize3D(nullptr), QSize(1920, 1080));
    item->itemData()->setPropValue(Prop::Effect3DFlag, true);
    const QList<std::pair<QVariant, QSize>> models{
        {3, {960, 1080}}, {8, {1920, 540}}, {5, {1920, 1080}}, {4, {1920, 1080}}, {QVariant(), {1920, 1080}}};
    for (const auto &[model, size] : models) {
        item->itemData()->setPropValue(Prop::Effect3DSourceModel, model);
        QCOMPARE(item->videoOutputSize3D(nullptr), size);
    }
    setParams(item, {{Param::Size, "1280x720"}});
    item->itemData()->setPropValue(Prop::Effect3DSourceModel, 3);
    // A fixed size wins over the halving: model 3 is set again, yet the width stays 1280 and does
    // not become 640.
    QCOMPARE(item->videoOutputSize3D(nullptr), QSize(1280, 720));
}

void TestZoom::listsZoomOptions_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<double>("displayAspect");
    QTest::addColumn<QSize>("output");
    QTest::addColumn<QString>("aspectText");
    QTest::addColumn<QStringList>("args");
    // At 720 rows a 4:3 picture is 960 wide, which leaves 320 columns, 160 a side. No -aspect is
    // listed because the text names one; where it does not, as in the next row, the list carries
    // the aspect itself.
    QTest::newRow("letterbox") << 0 << QSize(640, 480) << 4.0 / 3 << QSize(1280, 720) << "16:9"
                               << QStringList{"-s", "960x720", "-padleft", "160", "-padright", "160"};
    // A 4:3 cut from 1080 rows is 1440 wide, so 480 of the 1920 columns go, 240 a side.
    QTest::newRow("crop fill") << 2 << QSize(1920, 1080) << 16.0 / 9 << QSize(640, 480) << ""
                               << QStringList{"-cropleft", "240",     "-cropright", "240",
                                              "-s",        "640x480", "-aspect",    "1.3333"};
    // Mode 1 stands halfway between the other two. Filling the frame would cut 60 rows from each
    // edge, so 30 are cut; letterboxing would give 960 columns and filling 1280, so the picture
    // gets 1120 and pads of 80.
    QTest::newRow("half crop") << 1 << QSize(640, 480) << 4.0 / 3 << QSize(1280, 720) << "Auto"
                               << QStringList{"-croptop", "30",     "-cropbottom", "30", "-s",        "1120x720",
                                              "-aspect",  "1.7778", "-padleft",    "80", "-padright", "80"};
    QTest::newRow("aspect text in other case") << 3 << QSize(640, 480) << 4.0 / 3 << QSize(640, 480) << "IGNORE_me"
                                               << QStringList{"-s", "640x480", "-aspect", "1.3333"};
    // The output's pixels are not square: 720 stored columns show as 1024. The upright source is
    // 576 * 1080 / 1920 = 324 display pixels wide, or 324 * 720 / 1024 = 228 stored ones, and (720
    // - 228) / 2 = 246 is left at each side.
    QTest::newRow("anamorphic DVD letterboxed") << 0 << QSize(1080, 1920) << 0.0 << QSize(720, 576) << "16:9"
                                                << QStringList{"-s", "228x576", "-padleft", "246", "-padright", "246"};
    // Here the source's pixels are not square. Of 1024 display columns a 4:3 cut keeps 768, so 128
    // go at each side, which is 128 * 720 / 1024 = 90 stored columns.
    QTest::newRow("anamorphic source filled") << 2 << QSize(720, 576) << 16.0 / 9 << QSize(640, 480) << "4:3"
                                              << QStringList{"-cropleft", "90", "-cropright", "90", "-s", "640x480"};
}

void TestZoom::listsZoomOptions()
{
    QFETCH(int, mode);
    QFETCH(QSize, stored);
    QFETCH(double, displayAspect);
    QFETCH(QSize, output);
    QFETCH(QString, aspectText);
    QFETCH(QStringList, args);
    OxmTaskItem *item = video(stored, displayAspect);
    // The aspect is passed as text and as a number. The lists are compared in order, so moving an
    // option within the arguments fails the row.
    QCOMPARE(OxmTaskItem::zoomParams(mode, output.width(), output.height(), item, aspectText,
                                     OxmConvertTaskUtils::aspectFromString(aspectText)),
             args);
}

void TestZoom::lists3DWithoutPads()
{
    OxmTaskItem *item = video({640, 480}, 4.0 / 3);
    const Props threeD{{Prop::Effect3DFlag, true},
                       {Prop::Effect3DWidth, 640},
                       {Prop::Effect3DHeight, 480},
                       {Prop::Effect3DDestinationModel, 5},
                       {Prop::Effect3DOutputType, 1}};
    for (auto it = threeD.cbegin(); it != threeD.cend(); ++it)
        item->itemData()->setPropValue(it.key(), it.value());
    // The same sizes give pads of 160 in the letterbox row; with these 3D properties the picture
    // takes the whole frame.
    QCOMPARE(OxmTaskItem::zoomParams(0, 1280, 720, item, "16:9", 16.0 / 9), (QStringList{"-s", "1280x720"}));
    // The aspect follows the 3D size, 640 / 480 = 1.3333, not the output frame's 1.7778.
    QCOMPARE(OxmTaskItem::zoomParams(0, 1280, 720, item, "Auto", 0.0),
             (QStringList{"-s", "1280x720", "-aspect", "1.3333"}));
    // A 3D size of 0 measures nothing.
    item->itemData()->setPropValue(Prop::Effect3DHeight, 0);
    // With no usable 3D size the output's own shape, 1280 / 720 = 1.7778, is written.
    QCOMPARE(OxmTaskItem::zoomParams(0, 1280, 720, item, "Auto", 0.0),
             (QStringList{"-s", "1280x720", "-aspect", "1.7778"}));
}

void TestZoom::turnsTheCropInDisplayPixels_data()
{
    QTest::addColumn<bool>("follows");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("mirrorX");
    QTest::addColumn<QStringList>("args");
    // The left half of the top half of a 16:9 PAL frame, 1024 x 576 on screen: the crop of 512 display pixels from
    // one side is 360 stored pixels.
    QTest::newRow("kept where it was drawn without the comparison")
        << false << 90 << 180 << QStringList{"-cropright", "360", "-cropbottom", "288", "-s", "720x576"};
    // Mirrored, the chosen left half is on the right, so the 360 stored columns are now cut from
    // the left. The rows to cut do not change.
    QTest::newRow("mirrored left to right")
        << true << 0 << 180 << QStringList{"-cropleft", "360", "-cropbottom", "288", "-s", "720x576"};
    // Turned, the picture fits the frame at 324 x 576 display pixels, with 350 empty columns at
    // each side. The chosen quarter lands at its bottom left: 350 display columns are cut at the
    // left, 350 * 720 / 1024 = 246 stored, then the right half, 360, and the upper 288 rows.
    QTest::newRow("turned a quarter") << true << 90 << 0 << QStringList{"-cropleft", "246", "-cropright", "360",
                                                                        "-croptop",  "288", "-s",         "720x576"};
}

void TestZoom::turnsTheCropInDisplayPixels()
{
    QFETCH(bool, follows);
    QFETCH(int, rotation);
    QFETCH(int, mirrorX);
    QFETCH(QStringList, args);
    // Has to be set before zoomParams() is called, since it decides whether the crop follows the
    // turn. cleanup() switches it off again.
    OxPref::setValue("effect_compare", follows);
    OxmTaskItem *item = video({720, 576}, 16.0 / 9);
    OxEffectModel &model = cropTo(item, {1024, 576}, {0, 0, 512, 288});
    model.setData(EffectKey::CropRotationNow, rotation, EffectCategory::Crop);
    model.setData(EffectKey::CropRotationNowX, mirrorX, EffectCategory::Crop);
    QCOMPARE(OxmTaskItem::zoomParams(int(Geometry::ZoomMode::SourceAspect), 720, 576, item, "16:9", 16.0 / 9), args);
}

// The steps build on one model, so each expectation depends on the values and check marks left by
// those before it. A category counts only while its entry is checked; turns and mirrors need no
// check mark.
void TestZoom::listsHooks()
{
    OxmTaskItem *item = video({720, 480}, 0.0);
    QCOMPARE(item->getEffectENCString(nullptr, m_folder), QStringList());
    OxEffectModel &model = item->itemData()->ensureEffectData();
    QCOMPARE(item->getEffectENCString(&model, m_folder), QStringList());

    model.setData(EffectKey::BcsBrightness, 10, EffectCategory::Color);
    model.setData(EffectKey::BcsSaturation, -5, EffectCategory::Color);
    model.getDataItem(EffectCategory::Color)->setCheckState(Qt::Checked);
    const QString colour("libvhook_mspecialeffect.dylib?-width?720?-height?480?-brightness?10?-saturation?-5");
    QCOMPARE(item->getEffectENCString(&model, m_folder), (QStringList{"-vhook", colour}));

    model.setData(EffectKey::CropRotationNowX, 180, EffectCategory::Crop);
    model.setData(EffectKey::CropRotationNowY, 180, EffectCategory::Crop);
    // A mirror is passed as a special effect: 13 for the X axis and 14 for the Y axis.
    QCOMPARE(item->getVideoMirrorType(&model), (QStringList{"13", "14"}));
    QCOMPARE(item->getVideoMirrorParams(&model), (QStringList{"?-effectarray?13,14", "?-effectcount?2"}));
    // Without chosen special effects, and with their entry unchecked, the mirrors go on their own.
    const QString mirrors = colour + "?-effectarray?13,14#?-effectcount?2";
    QCOMPARE(item->getEffectENCString(&model, m_folder), (QStringList{"-vhook", mirrors}));
    model.addDataItem(EffectCategory::Effect, {{EffectKey::EffectId, 3}, {EffectKey::CheckState, true}});
    // Effect 5 gets no check state and must be missing from the list expected further down.
    model.addDataItem(EffectCategory::Effect, {{EffectKey::EffectId, 5}});
    model.addDataItem(EffectCategory::Effect, {{EffectKey::EffectId, 7}, {EffectKey::CheckState, true}});
    // The unchecked entry overrules the check marks on effects 3 and 7 below it.
    model.getDataItem(EffectCategory::Effect)->setCheckState(Qt::Unchecked);
    QCOMPARE(item->getEffectENCString(&model, m_folder), (QStringList{"-vhook", mirrors}));

    model.getDataItem(EffectCategory::Effect)->setCheckState(Qt::Checked);
    model.setData(EffectKey::CropRotationNowY, 0, EffectCategory::Crop);
    model.setData(EffectKey::CropRotationNow, 90, EffectCategory::Crop);
    // The turn has a hook of its own, placed before the other, and is given the opposite way
    // round: 360 - 90 = 270. The mirror's 13 follows the chosen effects 3 and 7 and is included in
    // the count of 3.
    QCOMPARE(item->getEffectENCString(&model, m_folder),
             (QStringList{"-vhook", "libvhook_mopencv.dylib?-degree?270?", "-vhook",
                          colour + "?-effectarray?3,7,13?-effectcount?3"}));

    // With colour, effects and mirrors out of the way, any hook listed from here on can only come
    // from the turn.
    model.getDataItem(EffectCategory::Color)->setCheckState(Qt::Unchecked);
    model.getDataItem(EffectCategory::Effect)->setCheckState(Qt::Unchecked);
    model.setData(EffectKey::CropRotationNowX, 0, EffectCategory::Crop);
    // 0 and 360 turn nothing. 450 is not reduced to 90, so it lists no hook either.
    for (const int rotation : {0, 360, 450}) {
        model.setData(EffectKey::CropRotationNow, rotation, EffectCategory::Crop);
        QVERIFY(item->getEffectENCString(&model, m_folder).isEmpty());
    }
    model.setData(EffectKey::CropRotationNow, 270, EffectCategory::Crop);
    QCOMPARE(item->getEffectENCString(&model, m_folder), (QStringList{"-vhook", "libvhook_mopencv.dylib?-degree?90?"}));
}

// The text is drawn into a PNG in the given folder, and the hook receives that file's path. The
// name is not known beforehand, so the fixed prefix is checked first and the rest taken as the
// path.
void TestZoom::writesTheWatermark()
{
    OxmTaskItem *item = video({320, 240}, 0.0);
    OxEffectModel &model = item->itemData()->ensureEffectData();
    model.setData(EffectKey::WmText, "mark", EffectCategory::Watermark);
    model.getDataItem(EffectCategory::Watermark)->setCheckState(Qt::Checked);
    const QStringList args = item->getEffectENCString(&model, m_folder);
    QCOMPARE(args.size(), 2);
    QCOMPARE(args[0], "-vhook");
    const QString prefix("libvhook_mwatermark.dylib?-width?320?-height?240?-wmf?");
    QVERIFY2(args[1].startsWith(prefix), qPrintable(args[1]));
    const QString path = args[1].mid(prefix.size());
    QVERIFY(path.startsWith(m_folder + QDir::separator()) && path.endsWith(".png"));
    // An image that cannot be read has size 0x0, so this also proves that the file exists and
    // decodes. The picture is as large as the whole frame, not just the text.
    QCOMPARE(QImage(path).size(), QSize(320, 240));
    QFile::remove(path);
}

QString TestZoom::runEngine(OxmTaskItem *item, const QString &source, const QString &aspectText, const QString &name)
{
    const OxmProfileData &profile = item->itemData()->profile();
    const QSize size = item->videoOutputSize(nullptr);
    const QString out = m_folder + u'/' + name + ".mp4";
    QStringList args{"-@", "-threads", "1", "-i", source};
    args << OxmTaskItem::zoomParams(profile.param(Param::Zoom).toInt(), size.width(), size.height(), item, aspectText,
                                    OxmConvertTaskUtils::aspectFromString(aspectText));
    args << item->getEffectENCString(item->itemData()->effectData(), m_folder);
    // The profile's own aspect, where it names one.
    if (!Geometry::leavesToSource(aspectText))
        args << "-aspect" << aspectText;
    args << "-vcodec"
         << "mpeg4"
         << "-threads"
         << "1"
         << "-y"
         << "-an" << out;
    const Test::ToolRun run = Test::runProgram(m_enc, args, 60'000);
    // The full command and the encoder's messages are logged here, because the caller only sees an
    // empty path.
    if (run.exitCode != 0)
        qWarning().noquote() << args.join(u' ') << run.errors;
    return run.exitCode == 0 ? out : QString();
}

void TestZoom::keepsCirclesRound_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QString>("sourceAspect");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("outputSize");
    QTest::addColumn<QString>("outputAspect");
    QTest::addColumn<bool>("userCrop");
    const QList<std::pair<QSize, QString>> sources{{{640, 480}, "4:3"}, {{720, 576}, "16:9"}};
    const QList<std::pair<QString, QString>> outputs{{"640x360", "Auto"}, {"720x576", "16:9"}};
    for (const auto &[stored, sourceAspect] : sources) {
        for (const auto &[outputSize, outputAspect] : outputs) {
            // Modes 0 and 2 are letterboxing and filling by a crop. With two sources, two outputs
            // and the user's crop on or off, this makes 16 rows.
            for (const int mode : {0, 2}) {
                for (const bool userCrop : {false, true}) {
                    QTest::addRow("%dx%d at %s, mode %d, to %s at %s%s", stored.width(), stored.height(),
                                  qPrintable(sourceAspect), mode, qPrintable(outputSize), qPrintable(outputAspect),
                                  userCrop ? ", cropped" : "")
                        << stored << sourceAspect << mode << outputSize << outputAspect << userCrop;
                }
            }
        }
    }
}

void TestZoom::keepsCirclesRound()
{
    QFETCH(QSize, stored);
    QFETCH(QString, sourceAspect);
    QFETCH(int, mode);
    QFETCH(QString, outputSize);
    QFETCH(QString, outputAspect);
    QFETCH(bool, userCrop);

    const double aspect = OxmConvertTaskUtils::aspectFromString(sourceAspect);
    // The width of one stored pixel relative to its height: 1 for 640x480 at 4:3, and (16 / 9) /
    // (720 / 576) = 1.4222 for the PAL source.
    const double pixelAspect = aspect / (double(stored.width()) / stored.height());
    const QString source = m_folder + QStringLiteral("/circle%1x%2.mp4").arg(stored.width()).arg(stored.height());
    // The clip is made once and shared by later rows. Its name holds only the stored size, so a
    // new source of the same size with another aspect would pick up the wrong clip unless the name
    // changes too.
    if (!QFile::exists(source)) {
        Test::ClipRecipe recipe;
        recipe.seconds = 0.4;
        recipe.audio = {};
        recipe.aspect = sourceAspect;
        // The horizontal distance is scaled by the pixel aspect, so the shape is an ellipse in
        // stored pixels and a circle on screen. Its radius is 15% of the height: at 576 rows 86.4
        // rows, but only about 61 columns.
        recipe.graph = QStringLiteral("color=c=black:s=%1x%2:r=25,format=yuv420p,"
                                      "geq=lum='if(lt(hypot((X-W/2)*%3,Y-H/2),%4),235,16)':cb=128:cr=128")
                           .arg(QString::number(stored.width()), QString::number(stored.height()),
                                QString::number(pixelAspect, 'f', 6), QString::number(stored.height() * 0.15));
        Test::makeClip(source, recipe);
    }

    OxmTaskItem *item =
        video(stored, aspect, {{Param::Zoom, mode}, {Param::Size, outputSize}, {Param::Aspect, outputAspect}});
    const QSize display = OxmConvertTaskUtils::videoRealSize(stored.width(), stored.height(), aspect);
    if (userCrop) {
        const int h = display.height();
        // The crop is centred, 70% of the height wide and 60% high, so the circle of 30% fits with
        // room to spare. Its 7:6 shape matches none of the outputs, so the zoom still has work to
        // do. For 1024x576 it is 403 x 345.
        cropTo(item, display,
               QRect(display.width() / 2 - h * 35 / 100, h / 2 - h * 30 / 100, h * 70 / 100, h * 60 / 100));
    }
    const QString out = runEngine(item, source, outputAspect, QTest::currentDataTag());
    QVERIFY(!out.isEmpty());
    const Test::MediaFacts facts = Test::mediaFacts(out);
    const QRect circle = brightArea(Test::frameAt(out, 0.2));
    // The frame and the facts are already in memory, so the file goes before the checks, which
    // leave the function when they fail.
    QFile::remove(out);
    QVERIFY2(circle.height() > 40, qPrintable(facts.displayAspect));
    // A circle cut off at the top or bottom would give a meaningless ratio. bottom() is the last
    // row inside the box, hence the comparison with height - 1.
    QVERIFY(circle.top() > 0 && circle.bottom() < facts.size.height() - 1);
    const double outputPixelAspect = displayAspectOf(facts) / (double(facts.size.width()) / facts.size.height());
    // The width is brought to the scale of the rows first. In a 720x576 output shown at 16:9 a
    // round shape has 1.4222 times as many rows as columns.
    const double roundness = circle.width() * outputPixelAspect / circle.height();
    // The 2% allows for edges that fall on whole pixels: on a circle 108 rows high it is about two
    // pixels.
    QVERIFY2(std::abs(roundness - 1.0) < 0.02,
             qPrintable(QStringLiteral("%1 x %2 stored pixels at %3 look %4 times as wide as high")
                            .arg(circle.width())
                            .arg(circle.height())
                            .arg(facts.displayAspect)
                            .arg(roundness)));
}

void TestZoom::cropFollowsTurnsAndMirrors_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("mirrorX");
    QTest::addColumn<bool>("mirrorY");
    for (const int rotation : {0, 90, 180, 270})
        QTest::addRow("turned %d", rotation) << rotation << false << false;
    QTest::newRow("mirrored left to right") << 0 << true << false;
    QTest::newRow("mirrored top to bottom") << 0 << false << true;
    QTest::newRow("turned 90 and mirrored") << 90 << true << false;
    QTest::newRow("turned 270 and mirrored") << 270 << false << true;
}

void TestZoom::cropFollowsTurnsAndMirrors()
{
    QFETCH(int, rotation);
    QFETCH(bool, mirrorX);
    QFETCH(bool, mirrorY);
    const QString source = m_folder + "/quadrants.mp4";
    if (!QFile::exists(source)) {
        Test::ClipRecipe recipe;
        recipe.seconds = 0.4;
        recipe.audio = {};
        // Red is at the top left, lime at the top right, blue at the bottom left and yellow at the
        // bottom right, so a crop that ends up in the wrong quarter shows by its colour.
        recipe.graph = "color=c=red:s=320x240:r=25[a];color=c=lime:s=320x240:r=25[b];"
                       "color=c=blue:s=320x240:r=25[c];color=c=yellow:s=320x240:r=25[d];"
                       "[a][b]hstack[top];[c][d]hstack[bottom];[top][bottom]vstack,format=yuv420p";
        Test::makeClip(source, recipe);
    }
    // Without this the crop would stay where it was drawn, and the turned picture would bring
    // another quarter into it.
    OxPref::setValue("effect_compare", true);
    OxmTaskItem *item =
        video({640, 480}, 4.0 / 3, {{Param::Zoom, 3}, {Param::Size, "320x240"}, {Param::Aspect, "4:3"}});
    // The user chose the red top-left quarter.
    OxEffectModel &model = cropTo(item, {640, 480}, {0, 0, 320, 240});
    model.setData(EffectKey::CropRotationNow, rotation, EffectCategory::Crop);
    model.setData(EffectKey::CropRotationNowX, mirrorX ? 180 : 0, EffectCategory::Crop);
    model.setData(EffectKey::CropRotationNowY, mirrorY ? 180 : 0, EffectCategory::Crop);

    // Rows with the same rotation share this name. They run one after another, and the output is
    // removed as soon as its frame is read.
    const QString out = runEngine(item, source, "4:3", QStringLiteral("turned%1").arg(rotation));
    QVERIFY(!out.isEmpty());
    const QImage frame = Test::frameAt(out, 0.2);
    QFile::remove(out);
    QVERIFY(!frame.isNull());
    // The nine points reach close to the edges, so a black bar or a strip of a neighbouring
    // quarter is found as well as a wholly wrong crop.
    for (const double fx : {0.15, 0.5, 0.85}) {
        for (const double fy : {0.15, 0.5, 0.85}) {
            const QPoint at(int(frame.width() * fx), int(frame.height() * fy));
            const QColor found = frame.pixelColor(at);
            // Yellow is as strong in red as red itself, so the green limit is what tells them
            // apart. The margins leave room for colour shifts from lossy coding.
            QVERIFY2(found.red() > 180 && found.green() < 80 && found.blue() < 80,
                     qPrintable(QStringLiteral("%1 at %2,%3").arg(found.name()).arg(at.x()).arg(at.y())));
        }
    }
}

OXM_TEST_MAIN(TestZoom)
#include "tst_zoom.moc"
