/*
 * Builds the HTML of the information pages by appending to one string, and turns raw sizes, rates,
 * lengths and ratios into display text. The add calls return the page itself, so they can be
 * chained, and the order of the calls is the order of the output.
 */
#include "itemdata/infopage.h"

#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmconverttaskutils.h"

#include <QCoreApplication>

#include <cmath>

InfoPage &InfoPage::add(QLatin1StringView markup)
{
    m_html += markup;
    return *this;
}

InfoPage &InfoPage::add(QLatin1StringView rowTemplate, std::initializer_list<Piece> pieces)
{
    const qsizetype count = qsizetype(pieces.size());
    const Piece *piece = pieces.begin();
    const char *text = rowTemplate.data();
    // Only a % followed by 1 to 9 can be a place-holder, so the % in "width=40%>" is copied as it
    // is. With the pieces "Audio" and "2", "%1#%2" becomes "Audio#2", while a "%3" would stay.
    for (qsizetype at = 0; at < rowTemplate.size(); ++at) {
        const char next = at + 1 < rowTemplate.size() ? text[at + 1] : '\0';
        const qsizetype number = text[at] == '%' && next >= '1' && next <= '9' ? next - '0' : 0;
        if (number > 0 && number <= count) {
            m_html += piece[number - 1].html();
            ++at;
        } else {
            m_html += QLatin1Char(text[at]);
        }
    }
    return *this;
}

InfoPage &InfoPage::addText(const QString &value)
{
    m_html += value.toHtmlEscaped();
    return *this;
}

InfoPage::Markup InfoPage::label(const char *sourceText)
{
    return {QCoreApplication::translate(LabelContext, sourceText)};
}

InfoPage::Markup InfoPage::heading(const char *sourceText)
{
    return {QCoreApplication::translate(HeadingContext, sourceText)};
}

namespace InfoFormat {

QString size(qint64 bytes)
{
    return OxmTaskItemData::dataSizeString(bytes, QStringLiteral("B"), 2);
}

QString bitRate(qint64 bitsPerSecond)
{
    // Integer division drops the rest: 128900 gives "128k" and 999 gives "0k".
    return QString::number(bitsPerSecond / 1000) + QLatin1Char('k');
}

QString duration(qint64 ms)
{
    const QString clock = OxmConvertTaskUtils::timeString(ms, false);
    const qsizetype dot = clock.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? clock : clock.left(dot);
}

QString aspect(double ratio)
{
    return QString::number(ratio, 'f', 2) + QLatin1String(":1");
}

QString aspect(qint64 width, qint64 height)
{
    // The test also keeps a height of 0 out of the division; 1920 by 1080 gives "1.78:1".
    if (width <= 0 || height <= 0)
        return {};
    return aspect(double(width) / double(height));
}

QString sourceAspect(const QString &stored, qint64 width, qint64 height)
{
    if (stored.isEmpty())
        return aspect(width, height);
    double ratio = 0;
    return readNumber(stored, ratio) ? aspect(ratio) : stored;
}

bool readNumber(const QString &text, double &number)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    number = value;
    return true;
}

} // namespace InfoFormat
