#pragma once

#include "media/location.h"
#include "media/record.h"

#include <QString>

#include <optional>

namespace Media {

// The titles of a DVD: a folder (holding VIDEO_TS or being it), one of its IFO files, an image or a drive. Each
// title's record has the title's properties, its video stream first, then its audio tracks and subtitles as the
// disc numbers them, and its chapters. Nothing is decrypted.
struct DvdDisc
{
    QString discName; // the volume label, else the folder's or image's name
    QList<Record> titles;
};

std::optional<DvdDisc> readDvd(const QString &path, QString *error = nullptr);

// The record of one title of a DVD, by its number from 1 (a location without one names the first); null, with the
// reason in error, when the disc cannot be read or has no such title.
std::optional<Record> readDvdTitle(const Location &location, QString *error = nullptr);

// Whether the file is a DVD image, by its content.
bool isDvdImage(const QString &path);

} // namespace Media
