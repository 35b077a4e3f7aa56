// How the source picture fits the output frame: crop, size, aspect and pads for the engine, the letterbox of a 3D
// script, and the crop area of a turned or mirrored picture.

#include "output/zoom.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "output/geometry.h"
#include "profiles/profilekeys.h"

namespace {

// Crop areas follow the picture's turn and mirrors, as the effect editor compares them.
constexpr QLatin1StringView EffectComparePref{"effect_compare"};
constexpr QLatin1StringView ZoomOption{"-zoom"};
// "Crop" values of a mirrored axis.
constexpr int Mirrored = 180;
// The turn that changeRotateCropArea measures from when the crop follows the picture.
constexpr int UprightReference = 360;

namespace Opt {
constexpr QLatin1StringView CropLeft{"-cropleft"};
constexpr QLatin1StringView CropRight{"-cropright"};
constexpr QLatin1StringView CropTop{"-croptop"};
constexpr QLatin1StringView CropBottom{"-cropbottom"};
constexpr QLatin1StringView Size{"-s"};
constexpr QLatin1StringView Aspect{"-aspect"};
constexpr QLatin1StringView PadLeft{"-padleft"};
constexpr QLatin1StringView PadRight{"-padright"};
constexpr QLatin1StringView PadTop{"-padtop"};
constexpr QLatin1StringView PadBottom{"-padbottom"};
} // namespace Opt

void appendNonZero(QStringList &args, QLatin1StringView option, int value)
{
    if (value != 0)
        args << option << QString::number(value);
}

// The user's crop area, turned and mirrored with the picture when the crop follows it.
void followTurnAndMirrors(Geometry::ZoomInput &in, OxEffectModel *model)
{
    if (!model || !OxPref::value(EffectComparePref, false).toBool())
        return;
    const int rotation = model->data(EffectKey::CropRotationNow, EffectCategory::Crop).toInt();
    QRect area = OxmTaskItem::changeRotateCropArea(model, rotation, UprightReference, in.display);
    if (model->data(EffectKey::CropRotationNowX, EffectCategory::Crop).toInt() == Mirrored)
        area.moveLeft(OxmTaskItem::changeRotateXCropArea(area, in.display));
    if (model->data(EffectKey::CropRotationNowY, EffectCategory::Crop).toInt() == Mirrored)
        area.moveTop(OxmTaskItem::changeRotateYCropArea(area, in.display));
    in.crop = area;
}

// The source's frames and the user's crop as the zoom reads them.
Geometry::ZoomInput zoomInput(const OxmTaskItem *item, const OxmTaskItem *source)
{
    Geometry::ZoomInput in;
    const OxmTaskItemData *data = item->itemData();
    if (!source || source->itemData()->streamIndex(StreamType::Video) < 0)
        return in;
    in.stored = source->itemData()->videoSize();
    in.display = OxmConvertTaskUtils::videoRealSize(in.stored.width(), in.stored.height(), source->videoSourceAspect());
    if (data->propValue(Prop::Effect3DFlag).toBool()) {
        in.stored = QSize(data->propValue(Prop::Effect3DWidth).toInt(), data->propValue(Prop::Effect3DHeight).toInt());
        in.display = in.stored;
    }
    OxEffectModel *model = data->effectData();
    if (model && model->editByUser()) {
        const OxCropData crop = model->cropData();
        in.crop = crop.area;
        in.cropApplied = crop.applied;
    }
    followTurnAndMirrors(in, model);
    return in;
}

// The display aspect of a 3D output: its size, with the width doubled or halved where the views share a frame.
double aspectOf3D(const OxmTaskItemData &item, int outputType)
{
    const double factor = outputType == Output3D::SideBySide ? 2.0 : outputType == Output3D::Stacked ? 0.5 : 1.0;
    return item.propValue(Prop::Effect3DWidth).toInt() * factor / item.propValue(Prop::Effect3DHeight).toInt();
}

} // namespace

void processZoomParams(QStringList &args, bool usesScript)
{
    const qsizetype at = args.indexOf(ZoomOption);
    if (at < 0)
        return;
    const QString value = args.value(at + 1);
    const bool hasValue = at + 1 < args.size();
    args.remove(at, hasValue ? 2 : 1);
    if (!usesScript && hasValue)
        args = QStringList{ZoomOption, value} + args;
}

QStringList OxmTaskItem::zoomParams(int mode, int outWidth, int outHeight, OxmTaskItem *item, const QString &aspectText,
                                    double aspect)
{
    if (!item)
        return {};
    const OxmTaskItem *source = item->pictureSourceItem();
    Geometry::ZoomInput in = zoomInput(item, source);
    in.mode = mode;
    in.output = QSize(outWidth, outHeight);
    in.aspect = aspect;
    Geometry::ZoomResult zoom = Geometry::zoom(in);

    const OxmTaskItemData *data = item->itemData();
    const bool threeD = data->propValue(Prop::Effect3DFlag).toBool();
    if (threeD) {
        const QString lines =
            Geometry::takeLetterboxLines(zoom, data->propValue(Prop::Effect3DDestinationModel).toInt());
        if (!lines.isEmpty())
            makeShellScript(item, lines + QLatin1Char('\n'));
    }

    QStringList args;
    appendNonZero(args, Opt::CropLeft, zoom.cropLeft);
    appendNonZero(args, Opt::CropRight, zoom.cropRight);
    appendNonZero(args, Opt::CropTop, zoom.cropTop);
    appendNonZero(args, Opt::CropBottom, zoom.cropBottom);

    const OxmTaskItemData *sourceData = source ? source->itemData() : data;
    const bool source3D = sourceData->propValue(Prop::Effect3DFlag).toBool();
    const int outputType = sourceData->propValue(Prop::Effect3DOutputType).toInt();
    QSize size = zoom.size;
    if (source3D && outputType == Output3D::Stacked)
        size.setHeight(size.height() * 2);
    else if (source3D && outputType == Output3D::SideBySide)
        size.setWidth(size.width() * 2);
    args << Opt::Size << QStringLiteral("%1x%2").arg(QString::number(size.width()), QString::number(size.height()));

    // The engine's "-aspect" only stands in for a profile that leaves the aspect to the source.
    if (Geometry::leavesToSource(aspectText)) {
        const double value = threeD && zoom.hasPicture ? aspectOf3D(*data, outputType) : zoom.targetAspect;
        args << Opt::Aspect << QString::number(value, 'f', 4);
    }
    if (zoom.padH != 0)
        args << Opt::PadLeft << QString::number(zoom.padH) << Opt::PadRight << QString::number(zoom.padH);
    if (zoom.padV != 0)
        args << Opt::PadTop << QString::number(zoom.padV) << Opt::PadBottom << QString::number(zoom.padV);
    return args;
}

QRect OxmTaskItem::changeRotateCropArea(OxEffectModel *model, int rotation, int referenceRotation, QSize size)
{
    QRect crop;
    if (model) {
        const auto value = [model](QLatin1StringView key) { return model->data(key, EffectCategory::Crop).toInt(); };
        crop = QRect(value(EffectKey::CropLeft), value(EffectKey::CropTop), value(EffectKey::CropWidth),
                     value(EffectKey::CropHeight));
    }
    return Geometry::turnCropArea(crop, rotation, referenceRotation, size);
}

int OxmTaskItem::changeRotateXCropArea(QRect area, QSize size)
{
    return Geometry::halfTurnOffset(area.x(), area.width(), size.width());
}

int OxmTaskItem::changeRotateYCropArea(QRect area, QSize size)
{
    return Geometry::halfTurnOffset(area.y(), area.height(), size.height());
}

QStringList OxmTaskItem::swscaleFlagsParams() const
{
    return {};
}
