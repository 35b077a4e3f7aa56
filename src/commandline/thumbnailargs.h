#pragma once

#include <QString>
#include <QStringList>

// The names and the engine list of the thumbnails beside the outputs of the "PSP" special profile, over plain values.
namespace Thumbnail {

// The path with the suffix of its file name replaced by "THM", or with ".THM" appended when the name has none.
QString thumbnailName(const QString &path);

// The name the engine gives part n of a split output: "-" and n with at least two digits before the suffix of the
// file name, or after the name when it has none (clip.mp4: clip-00.mp4 ... clip-100.mp4).
QString partName(const QString &target, int part);

// The engine's list that writes the thumbnail of the input.
QStringList runArgs(const QString &input, const QString &thumbnail);

} // namespace Thumbnail
