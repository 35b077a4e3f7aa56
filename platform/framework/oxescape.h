#pragma once

#include <QChar>
#include <QString>

namespace Ox {

// Makes a text usable as one file-name component: "/", NUL, control characters and \:*?"<>| become the
// replacement, and so do the dots of a name that is only "." or "..". Never returns an empty text for a non-empty
// one.
QString escapeFileName(const QString &name, QChar replacement = u'_');

// The text with &, <, > and " turned into entities, for rich text.
QString escapeHtml(const QString &text);

} // namespace Ox
