/*
 * Reads and edits option and value pairs in flat string lists by the index of the first matching
 * element, and formats numbers for such values. No state is kept; edits change the caller's list
 * in place.
 */
#include "commandline/argrules.h"

#include <algorithm>
#include <array>

namespace ArgRules {

std::optional<QString> valueOf(const QStringList &args, QStringView option)
{
    const qsizetype at = args.indexOf(option);
    if (at < 0)
        return std::nullopt;
    return args.value(at + 1);
}

bool removeOption(QStringList &args, QStringView option)
{
    const qsizetype at = args.indexOf(option);
    if (at < 0)
        return false;
    // With the option last, at index 4 of 5, min(2, 1) removes just that element.
    args.remove(at, std::min<qsizetype>(2, args.size() - at));
    return true;
}

void setOption(QStringList &args, QStringView option, const QString &value)
{
    const qsizetype at = args.indexOf(option);
    if (at < 0)
        args << option.toString() << value;
    else if (at + 1 < args.size())
        args[at + 1] = value;
    else
        args << value;
}

QString rateText(double value)
{
    return QString::number(value, 'g', 6);
}

double leadingNumber(const QString &text)
{
    // Without an "f" indexOf gives -1, and left(-1) keeps the whole text.
    return QStringView(text).left(text.indexOf(u'f')).toDouble();
}

std::optional<QString> audioQualityValue(const QString &codec, int level)
{
    struct Scale
    {
        QLatin1StringView codec;
        QString (*value)(int level);
    };
    // The mp3 scale runs downwards: level 9 gives "0" there, but "0.99" for vorbis and "500" for
    // libfaac.
    static constexpr std::array scales{
        Scale{QLatin1StringView("mp3"), [](int q) { return QString::number(9 - q); }},
        Scale{QLatin1StringView("vorbis"), [](int q) { return rateText(q * 0.11); }},
        Scale{QLatin1StringView("libfaac"), [](int q) { return QString::number(50 * q + 50); }},
    };
    if (level < 0 || level > 9)
        return std::nullopt;
    const auto scale = std::find_if(scales.cbegin(), scales.cend(), [&](const Scale &s) { return s.codec == codec; });
    if (scale == scales.cend())
        return std::nullopt;
    return scale->value(level);
}

QString pictureBitrate(double framesPerSecond)
{
    // The floor keeps a zero or negative rate from dividing badly; the result then stops at
    // "20000.00k".
    return QString::number(200.0 / std::max(framesPerSecond, 0.01), 'f', 2) + u'k';
}

} // namespace ArgRules
