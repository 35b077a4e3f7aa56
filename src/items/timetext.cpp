#include "items/oxmconverttaskutils.h"

#include "items/mediatext_p.h"

namespace {

constexpr qint64 MsPerSecond = 1000;
constexpr qint64 MsPerMinute = 60 * MsPerSecond;
constexpr qint64 MsPerHour = 60 * MsPerMinute;

// A field of clock text: at least `width` characters, zeros between the sign and the digits.
QString clockField(qint64 value, int width)
{
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude).rightJustified(value < 0 ? width - 1 : width, u'0');
    return value < 0 ? u'-' + digits : digits;
}

// Adds piece x unit to the total; false when the sum no longer fits.
bool addScaled(qint64 &total, qint64 piece, qint64 unit)
{
    qint64 scaled = 0;
    return !__builtin_mul_overflow(piece, unit, &scaled) && !__builtin_add_overflow(total, scaled, &total);
}

// The thousandths that the digits after the seconds' point stand for; digits past the third are cut.
qint64 fractionMs(QStringView digits)
{
    static constexpr qint64 scaleByLength[] = {0, 100, 10, 1};
    digits = digits.left(3);
    return MediaText::integerOf(digits) * scaleByLength[digits.size()];
}

} // namespace

QString OxmConvertTaskUtils::timeString(qint64 ms, bool shortForm)
{
    QString text = clockField(ms / MsPerHour, 2) + u':' + clockField(ms / MsPerMinute % 60, 2) + u':'
                   + clockField(ms / MsPerSecond % 60, 2);
    if (!shortForm)
        text += u'.' + clockField(ms % MsPerSecond, 3);
    return text;
}

qint64 OxmConvertTaskUtils::timeValue(const QString &text)
{
    const QList<QStringView> pieces = QStringView(text).split(u':');
    if (pieces.size() == 1)
        return MediaText::integerOf(text);

    const QList<QStringView> seconds = pieces.last().split(u'.');
    qint64 total = seconds.size() == 2 ? fractionMs(seconds[1]) : 0;
    const qint64 hours = pieces.size() >= 3 ? MediaText::integerOf(pieces[pieces.size() - 3]) : 0;
    const bool fits = addScaled(total, MediaText::integerOf(seconds[0]), MsPerSecond)
                      && addScaled(total, MediaText::integerOf(pieces[pieces.size() - 2]), MsPerMinute)
                      && addScaled(total, hours, MsPerHour);
    return fits ? total : 0;
}
