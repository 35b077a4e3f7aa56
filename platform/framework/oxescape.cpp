#include "framework/oxescape.h"

namespace Ox {
namespace {

bool isForbiddenInFileName(QChar c)
{
    static constexpr QStringView forbidden = u"/\\:*?\"<>|";
    return c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c);
}

} // namespace

QString escapeFileName(const QString &name, QChar replacement)
{
    if (name == u"." || name == u"..")
        return QString(name.size(), replacement);
    QString escaped = name;
    for (QChar &c : escaped) {
        if (isForbiddenInFileName(c))
            c = replacement;
    }
    return escaped;
}

QString escapeHtml(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace Ox
