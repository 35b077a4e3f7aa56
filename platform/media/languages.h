#pragma once

#include <QString>

namespace Media {

// ISO 639 codes from the iso-codes tables: a two- or three-letter code as its three-letter (bibliographic) code, and
// its English name as one word ("Spanish; Castilian" gives "Spanish"). Empty when the code is unknown.
QString languageCode3(const QString &code);
QString languageWord(const QString &code);

} // namespace Media
