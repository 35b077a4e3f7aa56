// The engine's video hooks of a task's picture effects: colour, special effects with the mirrors, rotation and the
// watermark, each a "-vhook" option whose value is the hook's name and its "?"-separated arguments.

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "items/oxmtaskitem.h"

#include <QDir>
#include <QUuid>

namespace {

// Turns the checked picture effects of a model into engine options: getEffectENCString returns a
// flat list of option and value pairs, in the order rotation, effects, watermark. Colour fields,
// chosen effect ids and mirrors are gathered into one text first, because a single hook takes them
// all. Mirrors count as effect ids too, so getVideoMirrorType feeds both the combined array and
// getVideoMirrorParams.
constexpr QLatin1StringView VhookOption{"-vhook"};
constexpr QLatin1StringView EffectHook{"libvhook_mspecialeffect.dylib"};
constexpr QLatin1StringView RotationHook{"libvhook_mopencv.dylib"};
constexpr QLatin1StringView WatermarkHook{"libvhook_mwatermark.dylib"};

// Special-effect ids of the mirrors.
constexpr QLatin1StringView MirrorHorizontalId{"13"};
constexpr QLatin1StringView MirrorVerticalId{"14"};

constexpr int FullTurn = 360;

// Returns an empty text when the colour item is missing or unchecked, or when all its fields are
// 0, so colour alone then causes no effect hook.
QString colourArguments(const OxEffectModel &model)
{
    const OxEffectItemData *colour = model.getDataItem(EffectCategory::Color);
    if (!colour || !colour->isChecked())
        return {};
    static const QList<std::pair<QLatin1StringView, QLatin1StringView>> fields{
        {EffectKey::BcsBrightness, QLatin1StringView("?-brightness?")},
        {EffectKey::BcsContrast, QLatin1StringView("?-contrast?")},
        {EffectKey::BcsSaturation, QLatin1StringView("?-saturation?")},
    };
    QString text;
    for (const auto &[key, field] : fields) {
        // A field at 0 is left out: brightness 10, contrast 0 and saturation -5 give
        // "?-brightness?10?-saturation?-5".
        if (const int value = colour->data(key).toInt(); value != 0)
            text += field + QString::number(value);
    }
    return text;
}

// The count comes from the same list as the ids, so the two agree: ids 3 and 13 give
// "?-effectarray?3,13?-effectcount?2".
QString effectArrayArguments(const QStringList &ids)
{
    return QStringLiteral("?-effectarray?") + ids.join(u',') + QStringLiteral("?-effectcount?")
           + QString::number(ids.size());
}

} // namespace

// Without a model there are no mirrors; otherwise a non-zero crop value, such as 180, switches its
// mirror on.
QStringList OxmTaskItem::getVideoMirrorType(OxEffectModel *model) const
{
    QStringList ids;
    if (!model)
        return ids;
    if (model->data(EffectKey::CropRotationNowX, EffectCategory::Crop).toBool())
        ids << MirrorHorizontalId;
    if (model->data(EffectKey::CropRotationNowY, EffectCategory::Crop).toBool())
        ids << MirrorVerticalId;
    return ids;
}

QStringList OxmTaskItem::getVideoMirrorParams(OxEffectModel *model) const
{
    const QStringList ids = getVideoMirrorType(model);
    if (ids.isEmpty())
        return {};
    return {QStringLiteral("?-effectarray?") + ids.join(u','), QStringLiteral("?-effectcount?%1").arg(ids.size())};
}

QStringList OxmTaskItem::getEffectENCString(OxEffectModel *model, const QString &tempFolder) const
{
    // hasRealEffect decides first: when it reports none, not even a rotation or watermark is
    // looked up.
    if (!model || !model->hasRealEffect(false))
        return {};

    QString arguments = colourArguments(*model);
    QStringList effectIds;
    if (const OxEffectItemData *effects = model->getDataItem(EffectCategory::Effect); effects && effects->isChecked()) {
        for (int i = 0; i < effects->childCount(); ++i) {
            if (const OxEffectItemData *effect = effects->child(i); effect->isChecked())
                effectIds << QString::number(effect->data(EffectKey::EffectId).toInt());
        }
    }
    // The mirrors travel with the chosen special effects, or on their own when none is chosen.
    if (!effectIds.isEmpty())
        arguments += effectArrayArguments(effectIds + getVideoMirrorType(model));
    else
        arguments += getVideoMirrorParams(model).join(u'#');

    QStringList args;
    const int rotation = model->data(EffectKey::CropRotationNow, EffectCategory::Crop).toInt();
    // The hook gets the rest of the full turn, so a rotation of 90 is passed as 270; 0 and values
    // from 360 up add no hook.
    if (rotation != 0 && FullTurn - rotation > 0)
        args << VhookOption << QStringLiteral("%1?-degree?%2?").arg(RotationHook, QString::number(FullTurn - rotation));

    const QSize frame = videoSize(nullptr);
    const QString width = QString::number(frame.width());
    const QString height = QString::number(frame.height());
    if (!arguments.isEmpty())
        args << VhookOption << QStringLiteral("%1?-width?%2?-height?%3%4").arg(EffectHook, width, height, arguments);

    if (const QPixmap watermark = model->getWatermark(frame.width(), frame.height(), true); !watermark.isNull()) {
        // A fresh UUID keeps watermark pictures apart in a shared folder. The hook receives only
        // the path, so the file must outlive this call.
        const QString path = tempFolder + QDir::separator() + QUuid::createUuid().toString() + QStringLiteral(".png");
        watermark.save(path, "PNG");
        args << VhookOption
             << QStringLiteral("%1?-width?%2?-height?%3?-wmf?%4").arg(WatermarkHook, width, height, path);
    }
    return args;
}
