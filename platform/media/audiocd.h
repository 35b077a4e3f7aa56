#pragma once

#include "media/record.h"

#include <QString>

#include <optional>

namespace Media {

// An audio CD in a drive or as a BIN/CUE image (the path of its sheet). The record has the disc's properties, one
// audio stream and a chapter for each audio track; the disc's CD-Text, when it has one, comes apart, as a disc
// database would give it: the album and artist of the disc, and a record for each track with its "index" from 1.
struct AudioCd
{
    Record record;
    std::optional<Record> cdText;
};

std::optional<AudioCd> readAudioCd(const QString &path, QString *error = nullptr);

} // namespace Media
