/*
 * Builds the filter chain that alters one input's picture. pictureGraph reads each hook text with
 * readHook, turns it into a watermark or into turn, colour and effect filters, and then adds crop,
 * scale and pad. Watermark files are gathered beside the chain, which names them only by label;
 * the planner puts input numbers in place of the labels. A failure returns nullopt and writes its
 * reason through error, which must not be null.
 */
#include "enc/encpicture.h"

#include "media/effectfilters.h"

#include <cmath>

namespace Enc {

namespace {

namespace Arg {
inline constexpr char Brightness[] = "brightness";
inline constexpr char Contrast[] = "contrast";
inline constexpr char Saturation[] = "saturation";
inline constexpr char Effects[] = "effectarray";
inline constexpr char Degree[] = "degree";
inline constexpr char WatermarkFile[] = "wmf";
} // namespace Arg

// An argument that is missing or no number counts as 0.
QString colourFilter(const Hook &hook)
{
    return Media::Filters::colour({hook.args.value(QLatin1String(Arg::Brightness)).toInt(),
                                   hook.args.value(QLatin1String(Arg::Contrast)).toInt(),
                                   hook.args.value(QLatin1String(Arg::Saturation)).toInt()});
}

std::optional<QStringList> effectFilters(const Hook &hook, QString *error)
{
    QStringList filters;
    const QString ids = hook.args.value(QLatin1String(Arg::Effects));
    for (const QString &id : ids.split(u',', Qt::SkipEmptyParts)) {
        bool number = false;
        const QString filter = Media::Filters::special({id.trimmed().toInt(&number)});
        // A text that is no number converts to 0, so the flag is checked as well as the filter.
        if (!number || filter.isNull()) {
            *error = QStringLiteral("the special effect %1 is not known to this engine").arg(id);
            return std::nullopt;
        }
        filters << filter;
    }
    return filters;
}

} // namespace

Hook readHook(const QString &text)
{
    Hook hook;
    QString fields = text;
    QString watermark;
    static const QString watermarkMark = QStringLiteral("?-wmf?");
    // Cut off before the split, since the rest of the text is the file's path and may itself hold
    // a question mark.
    if (const qsizetype at = fields.indexOf(watermarkMark); at >= 0) {
        watermark = fields.mid(at + watermarkMark.size());
        fields.truncate(at);
    }
    QStringList pieces = fields.split(u'?');
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    hook.selector = pieces.value(0);
    // Names and values alternate after the selector, and a last name without a value is dropped:
    // x?-degree?90#?-contrast?5 gives degree 90 and contrast 5.
    for (qsizetype at = 1; at + 1 < pieces.size(); at += 2) {
        QString value = pieces.at(at + 1);
        if (value.endsWith(u'#'))
            value.chop(1);
        hook.args.insert(pieces.at(at).mid(pieces.at(at).startsWith(u'-') ? 1 : 0), value);
    }
    if (!watermark.isEmpty())
        hook.args.insert(QLatin1String(Arg::WatermarkFile), watermark);
    return hook;
}

QString aspectRatio(const QString &aspect)
{
    QString ratio = aspect.trimmed();
    // A colon would separate options inside a filter, so 16:9 becomes 16/9; 1.7778 and an empty
    // text pass unchanged.
    return ratio.replace(u':', u'/');
}

std::optional<PictureGraph> pictureGraph(const Picture &picture, int width, int height, QString *error)
{
    PictureGraph graph;
    QStringList chain;
    for (const QString &text : picture.hooks) {
        const Hook hook = readHook(text);
        if (hook.args.contains(QLatin1String(Arg::WatermarkFile))) {
            // Drawn for the source's frame, which a turn before it keeps.
            chain << Media::Filters::watermark(watermarkLabel(int(graph.watermarks.size())), width, height);
            // Appended after its label is made, so that label wm0 belongs to entry 0.
            graph.watermarks << hook.args.value(QLatin1String(Arg::WatermarkFile));
            continue;
        }
        if (hook.args.contains(QLatin1String(Arg::Degree))) {
            if (width <= 0 || height <= 0) {
                *error = QStringLiteral("the source's picture size is unknown, so it cannot be turned");
                return std::nullopt;
            }
            // Whole turns such as 360 or -720 add no filter.
            if (const double degrees = hook.args.value(QLatin1String(Arg::Degree)).toDouble();
                std::fmod(degrees, 360.0) != 0.0)
                chain << Media::Filters::rotate(degrees, width, height);
        }
        if (const QString colour = colourFilter(hook); !colour.isEmpty())
            chain << colour;
        const auto effects = effectFilters(hook, error);
        if (!effects)
            return std::nullopt;
        chain << *effects;
    }
    const int cropWidth = picture.cropLeft + picture.cropRight;
    const int cropHeight = picture.cropTop + picture.cropBottom;
    // iw and ih are the frame as the hooks leave it: 8 off the top and 16 off the bottom give
    // crop=iw-0:ih-24:0:8.
    if (cropWidth > 0 || cropHeight > 0) {
        chain << QStringLiteral("crop=iw-%1:ih-%2:%3:%4")
                     .arg(cropWidth)
                     .arg(cropHeight)
                     .arg(picture.cropLeft)
                     .arg(picture.cropTop);
    }
    if (picture.width > 0 && picture.height > 0)
        chain << QStringLiteral("scale=%1:%2").arg(picture.width).arg(picture.height);
    // A 640x360 picture with 60 above and below becomes 640x480, with the picture placed at 0:60.
    if (picture.padLeft + picture.padRight + picture.padTop + picture.padBottom > 0) {
        chain << QStringLiteral("pad=iw+%1:ih+%2:%3:%4:black")
                     .arg(picture.padLeft + picture.padRight)
                     .arg(picture.padTop + picture.padBottom)
                     .arg(picture.padLeft)
                     .arg(picture.padTop);
    }
    graph.filters = chain.join(u',');
    return graph;
}

// The brackets put round it in the chain keep wm1 from being found inside wm10.
QString watermarkLabel(int index)
{
    return QStringLiteral("wm%1").arg(index);
}

} // namespace Enc
