#include "framework/oxescape.h"

namespace Ox {
namespace {

bool isForbiddenInFileName(QChar c)
{
    static constexpr QStringView forbidden = u"/\\:*?\"<>|";
    // Control characters are those of ASCII, DEL and the second control block (U+0080 to U+009F).
    return c.category() == QChar::Other_Control || forbidden.contains(c);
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
