#pragma once

#include <QString>

namespace Media {

// Writes a picture of a media file as a 24-bit BMP: its cover when it has one, else a frame from early in its video,
// turned upright and in its display aspect. The file is complete or not there at all. False, with the reason in
// error, when the file has no picture that can be decoded or the BMP cannot be written.
bool writeSnapshot(const QString &mediaPath, const QString &bmpPath, QString *error = nullptr);

} // namespace Media
