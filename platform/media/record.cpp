/*
 * Formats times and rates as the text that media records store.
 */
#include "media/record.h"

#include <algorithm>

namespace Media {

// 3725042 ms becomes "01:02:05.042"; negative times become zero.
QString timeText(qint64 ms)
{
    ms = std::max<qint64>(ms, 0);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3'600'000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60'000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QString shortDecimal(double value)
{
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    // "25.000" has now shrunk to "25.", whose point must go too.
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace Media
