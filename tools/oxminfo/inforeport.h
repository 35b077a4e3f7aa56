#pragma once

#include "media/record.h"

#include <QByteArray>

namespace Info {

// The most streams and chapters a report lists: its reader takes at most 99 lines from the XML declaration on.
constexpr int MaximumEntries = 90;

// A medium's record as one UTF-8 XML document: a "media" element with the medium's properties, then a "stream"
// element for each stream and a "chapter" element for each chapter, one a line, every property an attribute.
QByteArray reportOf(const Media::Record &record);

} // namespace Info
