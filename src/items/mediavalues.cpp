#include "items/oxmconverttaskutils.h"

#include "items/mediatext_p.h"
#include "items/writelog.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// A denominator this close to 0 means the text is broken, not a huge rate.
constexpr double SmallestDenominator = 0.1;
constexpr double SmallestAspect = 0.01;
constexpr double SameAspect = 0.001;

// A side computed in double precision as the even int below it, or nothing when it does not fit an int.
std::optional<int> evenSide(double side)
{
    if (!(std::abs(side) < double(std::numeric_limits<int>::max())))
        return std::nullopt;
    const int truncated = int(side);
    return truncated - truncated % 2;
}

// A text cut at its dividing sign: a single piece is read by `whole`, two pieces are a quotient. Nothing for a
// denominator about 0 or for more pieces.
template <typename Pieces, typename Whole>
std::optional<double> quotientOf(const Pieces &pieces, Whole whole)
{
    if (pieces.size() == 1)
        return whole(pieces[0]);
    if (pieces.size() != 2)
        return std::nullopt;
    const double denominator = MediaText::numberOf(pieces[1]);
    if (!(std::abs(denominator) > SmallestDenominator))
        return std::nullopt;
    return MediaText::numberOf(pieces[0]) / denominator;
}

} // namespace

namespace MediaText {

qint64 integerOf(QStringView text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

double numberOf(QStringView text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

} // namespace MediaText

double OxmConvertTaskUtils::framerateFromString(const QString &text)
{
    const QStringView rate = QStringView(text).left(text.indexOf(QLatin1StringView("fps")));
    const auto whole = [](QStringView rate) { return MediaText::numberOf(rate.split(u' ').first()); };
    const std::optional<double> value = rate.isEmpty() ? std::nullopt : quotientOf(rate.split(u'/'), whole);
    if (!value)
        OXM_LOG_POINT();
    return value.value_or(0.0);
}

double OxmConvertTaskUtils::aspectFromString(const QString &text)
{
    static const QRegularExpression ratioSign(QStringLiteral("\\s*(:|/)\\s*"));
    const auto whole = [](QStringView ratio) { return MediaText::numberOf(ratio); };
    const std::optional<double> value = text.isEmpty() ? std::nullopt : quotientOf(text.split(ratioSign), whole);
    if (!value)
        OXM_LOG_POINT();
    return value.value_or(0.0);
}

QSize OxmConvertTaskUtils::sizeFromString(const QString &text)
{
    static const QRegularExpression timesSign(QStringLiteral("\\s*(x|\\*)\\s*"));
    // A label in brackets may follow the size.
    const QStringList sides = text.left(text.indexOf(u'(')).split(timesSign);
    if (text.isEmpty() || sides.size() != 2) {
        OXM_LOG_POINT();
        return {0, 0};
    }
    const auto side = [](const QString &piece) {
        bool ok = false;
        const int value = piece.trimmed().toInt(&ok);
        return ok ? value : 0;
    };
    return {side(sides[0]), side(sides[1])};
}

QSize OxmConvertTaskUtils::videoRealSize(int width, int height, double aspect)
{
    const QSize unchanged(width, height);
    const double ratio = double(width) / double(height);
    // Written so that a ratio or aspect that is not a number keeps the size.
    if (!(aspect >= SmallestAspect) || !(std::abs(ratio - aspect) > SameAspect))
        return unchanged;
    if (aspect > ratio) {
        const std::optional<int> stretched = evenSide(height * aspect);
        return stretched ? QSize(*stretched, height) : unchanged;
    }
    const std::optional<int> stretched = evenSide(width / aspect);
    return stretched ? QSize(width, *stretched) : unchanged;
}
