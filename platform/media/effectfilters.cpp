/*
 * Translates editing steps for picture and sound into the text of ffmpeg filters. Picture sizes
 * are passed in and the results are plain strings, so no state is kept between calls. An empty
 * string means that a step changes nothing or lacks what it needs, and a caller chaining results
 * has to leave it out. Sizes and offsets computed for cropping, scaling and padding are kept even,
 * and most step values are clamped before they reach the text.
 */
#include "media/effectfilters.h"

#include "effects/specialeffects.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Media::Filters {
namespace {

// Sizes of 4:2:0 pictures are even; never below 2.
int even(double pixels)
{
    // Rounds down, so a crop never grows: 607.5 gives 606, and 1 gives the minimum of 2.
    return std::max(2, int(pixels) / 2 * 2);
}

int nearestEven(double pixels)
{
    // Rounds to the closer even number, for sizes that should hit a proportion: 405 gives 406,
    // 404.9 gives 404.
    return std::max(2, int(std::lround(pixels / 2.0)) * 2);
}

QString number(double value)
{
    // Always written with a point whatever the locale, since a decimal comma would end the filter
    // in the graph.
    return QString::number(value, 'g', 6);
}

// The two levels of the filter syntax: a value inside one filter's options, then that filter inside the graph.
QString escapeOption(const QString &value)
{
    // The file C:/a.srt becomes C\:/a.srt here and C\\:/a.srt after escapeInGraph, which escapes
    // this level's backslash again. The order of the two passes matters.
    QString escaped;
    for (const QChar c : value) {
        if (c == u'\\' || c == u'\'' || c == u':')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QString escapeInGraph(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'\'' || c == u'[' || c == u']' || c == u',' || c == u';')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QString channelLayout(int channels)
{
    switch (channels) {
    case 1:
        return QStringLiteral("mono");
    case 2:
        return QStringLiteral("stereo");
    default:
        // Six channels give 6c, which ffmpeg reads as its default layout for that count.
        return QStringLiteral("%1c").arg(channels);
    }
}

// ASS colours are &HAABBGGRR, with 00 opaque.
QString assColour(unsigned rgb, int transparencyPercent)
{
    const unsigned alpha = unsigned(std::lround(std::clamp(transparencyPercent, 0, 100) * 2.55));
    // Red and blue change places: 0xFF8000 at 20 percent transparency has alpha 51 and gives
    // &H330080FF.
    const unsigned bgr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    return QStringLiteral("&H%1%2").arg(alpha, 2, 16, QLatin1Char('0')).arg(bgr, 6, 16, QLatin1Char('0')).toUpper();
}

// Text subtitles are laid out on a canvas of this height, whatever the picture's.
constexpr double SubtitleCanvasHeight = 288.0;

QString forcedStyle(const SubtitleStyle &style, int height)
{
    // Sizes are given in picture pixels and scaled to the canvas: at height 1080, size 54 becomes
    // 54 * 288 / 1080 = 14.4. An unknown height leaves them as they are.
    const double canvas = height > 0 ? SubtitleCanvasHeight / height : 1.0;
    // The position runs from 0 at the top to 1 at the bottom, while the margin counts up from the
    // bottom: 0.95 gives 14 of 288 lines.
    const int margin = int(std::lround(std::clamp(1.0 - style.verticalPosition, 0.0, 1.0) * SubtitleCanvasHeight));
    return QStringLiteral("FontName=%1,FontSize=%2,PrimaryColour=%3,OutlineColour=%4,BorderStyle=1,Outline=%5,"
                          "Shadow=0,Bold=%6,Italic=%7,Alignment=2,MarginV=%8")
        .arg(style.font, number(style.size * canvas), assColour(style.fontColour, style.transparency),
             assColour(style.frameColour, style.transparency), number(style.frameSize * canvas),
             style.bold ? QStringLiteral("1") : QStringLiteral("0"),
             style.italic ? QStringLiteral("1") : QStringLiteral("0"), QString::number(margin));
}

QString joined(const QStringList &filters)
{
    QStringList present = filters;
    present.removeAll(QString());
    return present.join(u',');
}

} // namespace

// ---- Picture

QRect cropArea(const Crop &step, int width, int height, double displayRatio)
{
    // The area comes in display pixels and goes out in stored ones. For 720x576 shown at 16:9 the
    // display width is 1024, so x 128 and width 768 become 90 and 540, while y and height stay. An
    // area wholly outside the picture keeps everything.
    const QRect all(0, 0, width, height);
    if (step.area.isEmpty() || width <= 0 || height <= 0)
        return all;
    // Display pixels differ from stored ones across the width only.
    const double displayWidth = displayRatio > 0.0 ? height * displayRatio : width;
    const double across = width / displayWidth;
    const QRect stored = QRect(int(std::lround(step.area.x() * across)), step.area.y(),
                               int(std::lround(step.area.width() * across)), step.area.height())
                             .intersected(all);
    if (stored.isEmpty() || stored == all)
        return all;
    // Cutting to the picture came first, so x and y are not negative and rounding down cannot push
    // them outside.
    return {stored.x() / 2 * 2, stored.y() / 2 * 2, even(stored.width()), even(stored.height())};
}

QString crop(const Crop &step, int width, int height, double displayRatio)
{
    const QRect kept = cropArea(step, width, height, displayRatio);
    if (kept == QRect(0, 0, width, height))
        return {};
    return QStringLiteral("crop=%1:%2:%3:%4").arg(kept.width()).arg(kept.height()).arg(kept.x()).arg(kept.y());
}

QString rotate(double degrees, int width, int height)
{
    // fmod drops whole turns, so 720 degrees gives no filter.
    const double turned = std::fmod(degrees, 360.0);
    if (turned == 0.0 || width <= 0 || height <= 0)
        return {};
    const double angle = turned * std::numbers::pi / 180.0;
    const double c = std::abs(std::cos(angle));
    const double s = std::abs(std::sin(angle));
    // The largest scale at which the turned picture's bounding box still fits the frame, never
    // above 1. For 1920x1080 at 30 degrees it is 1080 / (960 + 935.3) = 0.57, so the picture
    // shrinks to 1094x614 before it turns; the frame keeps its size and the corners are black.
    const double fit = std::min({1.0, width / (width * c + height * s), height / (width * s + height * c)});
    QString filter;
    if (fit < 0.999)
        filter = QStringLiteral("scale=%1:%2,").arg(even(width * fit)).arg(even(height * fit));
    return filter
           + QStringLiteral("rotate=%1:ow=%2:oh=%3:c=black")
                 .arg(QString::number(angle, 'g', 12))
                 .arg(width)
                 .arg(height);
}

QString turn(const Turn &step, int width, int height)
{
    double degrees = std::fmod(step.degrees, 360.0);
    // fmod keeps the sign, so -90 becomes 270 and takes the exact quarter turn below.
    if (degrees < 0.0)
        degrees += 360.0;
    // Quarter turns only move pixels, without blending or shrinking. They swap width and height,
    // which later steps must reckon with; other angles keep the frame's size.
    if (degrees == 90.0)
        return QStringLiteral("transpose=clock");
    if (degrees == 180.0)
        return QStringLiteral("hflip,vflip");
    if (degrees == 270.0)
        return QStringLiteral("transpose=cclock");
    return rotate(degrees, width, height);
}

QString mirror(const Mirror &step)
{
    return joined(
        {step.leftRight ? QStringLiteral("hflip") : QString(), step.topBottom ? QStringLiteral("vflip") : QString()});
}

// Each value runs from -50 to 50: brightness shifts by up to half the range, contrast and saturation scale by up
// to twice.
QString colour(const Colour &step)
{
    if (step.brightness == 0 && step.contrast == 0 && step.saturation == 0)
        return {};
    // Contrast 25 gives 1.5, and saturation -50 gives 0, a grey picture.
    return QStringLiteral("eq=brightness=%1:contrast=%2:saturation=%3")
        .arg(step.brightness / 100.0)
        .arg(1.0 + step.contrast / 50.0)
        .arg(1.0 + step.saturation / 50.0);
}

QString special(const Special &step)
{
    const SpecialEffect::Info *effect = SpecialEffect::find(step.id);
    // An unknown id gives no filter instead of an error.
    return effect ? QString::fromLatin1(effect->filter) : QString();
}

QString watermark(const QString &label, int width, int height)
{
    // A piece of graph, not a plain chain: null names the incoming picture so that overlay can
    // take it as its first input. The label must name a stream defined elsewhere in the graph, and
    // be unique there, as the two inner names are built from it.
    return QStringLiteral("null[%1.base];[%1]scale=%2:%3[%1.fit];[%1.base][%1.fit]overlay=0:0:format=auto")
        .arg(label)
        .arg(width)
        .arg(height);
}

QString subtitle(const BurntSubtitle &step, const QString &sourcePath, int width, int height)
{
    // An absolute path, so that no name is taken for a protocol.
    const QString file = QFileInfo(step.file.isEmpty() ? sourcePath : step.file).absoluteFilePath();
    QString options = QStringLiteral("filename=") + escapeOption(file);
    if (width > 0 && height > 0)
        options += QStringLiteral(":original_size=%1x%2").arg(width).arg(height);
    // A stream number makes sense only when the subtitles come from the source itself; a negative
    // one falls back to the first.
    if (step.file.isEmpty())
        options += QStringLiteral(":stream_index=%1").arg(std::max(0, step.stream));
    if (step.style)
        options += QStringLiteral(":force_style=") + escapeOption(forcedStyle(*step.style, height));
    // Values were escaped one by one, the colons between options were not. This pass over the
    // whole text leaves those colons working as separators but protects the commas of the forced
    // style.
    return QStringLiteral("subtitles=") + escapeInGraph(options);
}

QString fit(Zoom zoom, int width, int height, double displayRatio, int outWidth, int outHeight, double outputAspect)
{
    if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0)
        return {};
    // Comes last in the chain, because scale adjusts the pixel aspect to preserve the old display
    // shape; this line sets the shape wanted.
    const QString pixels =
        outputAspect > 0.0 ? QStringLiteral("setdar=dar=%1").arg(number(outputAspect)) : QStringLiteral("setsar=1");
    if (zoom == Zoom::FillFrame)
        return QStringLiteral("scale=%1:%2,%3").arg(outWidth).arg(outHeight).arg(pixels);

    double source = displayRatio > 0.0 ? displayRatio : double(width) / height;
    const double target = outputAspect > 0.0 ? outputAspect : double(outWidth) / outHeight;
    // Nearly equal shapes count as equal, so 1.7778 against 1.78 causes no sliver of cropping or
    // bars.
    if (std::abs(target - source) < 0.01)
        source = target;
    // The aspect of what is shown: half crop meets the frame halfway, padding one half of the difference and
    // cropping the other.
    double shown = source;
    if (zoom == Zoom::CropFill)
        shown = target;
    else if (zoom == Zoom::HalfCrop)
        shown = target > source ? (source + target) / 2.0 : 2.0 * source * target / (source + target);

    QStringList filters;
    if (source > shown + 1e-9) {
        const int kept = even(width * shown / source);
        // Dividing by 4 and doubling centres the cut on an even offset. Cropping 1920 to 1440
        // starts at 240; a rest of 274 starts at 136, not 137.
        filters << QStringLiteral("crop=%1:%2:%3:0").arg(kept).arg(height).arg((width - kept) / 4 * 2);
    } else if (source < shown - 1e-9) {
        const int kept = even(height * source / shown);
        filters << QStringLiteral("crop=%1:%2:0:%3").arg(width).arg(kept).arg((height - kept) / 4 * 2);
    }
    // At most one side falls short of the frame: the width when the picture shown is narrower than
    // the target, the height when it is wider. Both are shares of the output size, so they hold
    // for pixels that are not square.
    const int innerWidth = shown < target ? nearestEven(outWidth * shown / target) : outWidth;
    const int innerHeight = shown > target ? nearestEven(outHeight * target / shown) : outHeight;
    filters << QStringLiteral("scale=%1:%2").arg(innerWidth).arg(innerHeight);
    if (innerWidth != outWidth || innerHeight != outHeight) {
        filters << QStringLiteral("pad=%1:%2:%3:%4:black")
                       .arg(outWidth)
                       .arg(outHeight)
                       .arg((outWidth - innerWidth) / 4 * 2)
                       .arg((outHeight - innerHeight) / 4 * 2);
    }
    filters << pixels;
    return filters.join(u',');
}

// ---- Sound

QString fadeAudio(const FadeAudio &step, double length)
{
    QStringList filters;
    if (step.in > 0.0)
        filters << QStringLiteral("afade=t=in:st=0:d=%1").arg(number(step.in));
    // A fade out needs to know where the sound ends.
    if (step.out > 0.0 && length > 0.0) {
        // A fade longer than the sound starts at 0 and takes its whole length: 5 seconds on a
        // sound of 3 gives st=0 and d=3.
        const double out = std::min(step.out, length);
        filters << QStringLiteral("afade=t=out:st=%1:d=%2").arg(number(length - out), number(out));
    }
    return filters.join(u',');
}

// One gain for the whole sound, from its measured peak: a gain that followed the sound would raise its quiet
// passages more than its loud ones.
QString normalize(const Normalize &step)
{
    // Without a measured peak there is nothing to scale by, and a peak of zero is silence, which
    // would divide by zero.
    if (!step.peak || *step.peak <= 0.0)
        return {};
    const double level = std::clamp(step.maxLevel, 1, 100) / 100.0;
    // Peak and level are linear, not decibels: a level of 90 over a peak of 0.45 gives volume=2.
    return QStringLiteral("volume=%1").arg(number(level / *step.peak));
}

QString bandpass(const Bandpass &step)
{
    const int frequency = std::max(1, step.frequency);
    const int steepness = std::clamp(step.steepness, 0, 100);
    switch (step.type) {
    case Bandpass::LowPass:
    case Bandpass::HighPass: {
        // Steeper edges by more stages of 12 dB an octave.
        const QString stage =
            QStringLiteral("%1=f=%2")
                .arg(step.type == Bandpass::LowPass ? QStringLiteral("lowpass") : QStringLiteral("highpass"))
                .arg(frequency);
        QStringList stages;
        // Steepness 0 gives one stage, 60 gives three and 100 gives five, or 60 dB an octave.
        for (int count = 1 + steepness / 25; count > 0; --count)
            stages << stage;
        return stages.join(u',');
    }
    case Bandpass::BandPass:
    case Bandpass::BandStop:
        // These two narrow through the filter's quality instead of repeated stages: 0.5 at
        // steepness 0 up to 10.5 at 100.
        return QStringLiteral("%1=f=%2:width_type=q:w=%3")
            .arg(step.type == Bandpass::BandPass ? QStringLiteral("bandpass") : QStringLiteral("bandreject"))
            .arg(frequency)
            .arg(number(0.5 + steepness / 10.0));
    }
    return {};
}

QString chorus(const Chorus &step)
{
    // Gains and decay are percentages turned into fractions. The closing 0.5 and 2 fix the speed
    // and depth of the modulation.
    return QStringLiteral("chorus=%1:%2:%3:%4:0.5:2")
        .arg(number(std::clamp(step.gainIn, 0, 100) / 100.0), number(std::clamp(step.gainOut, 0, 100) / 100.0),
             QString::number(std::max(1, step.delay)), number(std::clamp(step.decay, 1, 100) / 100.0));
}

// The sweep's depth and mix come from the out gain, its feedback from the decay.
QString flanger(const Flanger &step)
{
    // The input gain needs a volume stage of its own in front, as flanger has no option for it.
    return QStringLiteral("volume=%1,flanger=delay=%2:regen=%3:width=%4:speed=%5")
        .arg(number(std::clamp(step.gainIn, 0, 100) / 100.0), QString::number(std::clamp(step.delay, 0, 30)),
             QString::number(std::clamp(step.decay, -95, 95)), QString::number(std::clamp(step.gainOut, 0, 100)),
             number(std::clamp(step.speed / 10.0, 0.1, 10.0)));
}

// The filter refuses a repeat of no strength, so the weakest is one per mille.
QString echo(const Echo &step)
{
    // Decay counts in thousandths here, not in hundredths as in chorus: 400 gives 0.4.
    return QStringLiteral("aecho=%1:%2:%3:%4")
        .arg(number(std::clamp(step.gainIn, 0, 100) / 100.0), number(std::clamp(step.gainOut, 0, 100) / 100.0),
             QString::number(std::clamp(step.delay, 1, 90'000)), number(std::clamp(step.decay, 1, 1000) / 1000.0));
}

// A factor of 0 or less would never end: it leaves the speed as it is.
QString speed(const Speed &step)
{
    if (step.factor <= 0 || step.factor == 100)
        return {};
    // One tempo stage slows to half at most.
    QStringList stages;
    double factor = step.factor / 100.0;
    // The stages multiply: a factor of 30 gives atempo=0.5 and then 0.6, together 0.3. At exactly
    // 0.5 the loop ends and the last stage does the work.
    while (factor < 0.5) {
        stages << QStringLiteral("atempo=0.5");
        factor /= 0.5;
    }
    stages << QStringLiteral("atempo=%1").arg(number(factor));
    return stages.join(u',');
}

QString sound(const SoundStep &step, double length)
{
    // The final else takes whatever is left as a speed step, so a new kind of sound step needs a
    // branch of its own. Only the fade uses the length.
    return std::visit(
        [length](const auto &value) -> QString {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, FadeAudio>)
                return fadeAudio(value, length);
            else if constexpr (std::is_same_v<T, Normalize>)
                return normalize(value);
            else if constexpr (std::is_same_v<T, Bandpass>)
                return bandpass(value);
            else if constexpr (std::is_same_v<T, Chorus>)
                return chorus(value);
            else if constexpr (std::is_same_v<T, Flanger>)
                return flanger(value);
            else if constexpr (std::is_same_v<T, Echo>)
                return echo(value);
            else
                return speed(value);
        },
        step);
}

QString soundFormat(int sampleRate, int channels)
{
    // Zero or less leaves the rate or the channels as they are; if both are, the result is empty.
    QStringList filters;
    if (sampleRate > 0)
        filters << QStringLiteral("aresample=%1").arg(sampleRate);
    if (channels > 0)
        filters << QStringLiteral("aformat=channel_layouts=%1").arg(channelLayout(channels));
    return filters.join(u',');
}

} // namespace Media::Filters
