#pragma once

#include <QString>

// How files reach FFmpeg: always as local files, whatever their names hold.
namespace Enc {

// The FFmpeg program that does the work.
QString ffmpegProgram();

// A local path as FFmpeg's file protocol takes it, so that no ":", "-" or "%" in it means anything.
QString ffmpegPath(const QString &path);

// The local file that a source's location names: "DS:\\" is taken off, an existing file is a file whatever its name
// holds. Empty, with the reason in error, for a disc title or track or a file that does not exist.
QString sourcePath(const QString &location, QString *error);

// An image2 file name whose "%" are literal, apart from a final "_%0Nd" counter when keepCounter is set.
QString pictureFileName(const QString &path, bool keepCounter);

// Whether the last component of a path ends its base name with the counter "_%0Nd".
bool hasPictureCounter(const QString &path);

} // namespace Enc
