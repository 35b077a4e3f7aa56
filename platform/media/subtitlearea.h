#pragma once

#include "media/location.h"

#include <QRect>
#include <QString>

#include <optional>

namespace Media {

struct SubtitleAreaOptions
{
    qint64 startMs = 0;        // from the beginning of the title
    qint64 lengthMs = 600'000; // of the title's data to look through
    int angle = 1;
    int maxPictures = 32; // enough to know where a track places its lines
};

// Where a DVD title's subtitle pictures of the stream streamId (0x20 to 0x3f) stand in the source picture: the
// rectangle that covers the display areas their packets give, in lines and columns of the picture. An empty
// rectangle when the stream shows no picture in that stretch; null, with the reason in error, when the title's data
// cannot be read.
std::optional<QRect> subtitleArea(const Location &title, int streamId, const SubtitleAreaOptions &options,
                                  QString *error);

} // namespace Media
