#pragma once

#include "media/record.h"

#include <QString>

#include <optional>

namespace Media {

// The titles of a Blu-ray folder (holding BDMV or being it), as libbluray lists the relevant ones. Each title's
// record has its location (its playlist), "name", "disc_name", "duration" and "angles", and the streams of its first
// clip in their container order; a subtitle's "index" is its bare container index. Nothing is decrypted.
struct BluRayDisc
{
    QString discName; // the disc's own title, else the folder's name
    QList<Record> titles;
};

std::optional<BluRayDisc> readBluRay(const QString &path, QString *error = nullptr);

} // namespace Media
