#pragma once

#include <QString>
#include <QStringList>

// The rules of the engine's stream maps over plain values: what subtitles an output stores, and how an added audio
// file is repeated over the length of the output.
namespace StreamMaps {

// Whether a subtitle of that codec can be a stream of the output: any in Matroska, text formats on Apple players.
bool canStoreSubtitle(bool mkvProfile, bool appleProfile, const QString &codecName);
// The "-scodec" value of a stored subtitle.
QString subtitleCodec(bool appleProfile, const QString &codecName);

// The seconds of an audio entry's "h:m:s" length; 0 for a text of any other shape.
double clockSeconds(const QString &text);
// How many plays of a file of fileSeconds fill the output length that follows "-t" (empty without one): the
// integer part of length / file + 1, or 1 when either is missing or not positive.
int repeatCount(const QString &outputLength, double fileSeconds);
// The suffix, with its dot, of the repeated copy of the file: the file name's own, ".mka" when it has none.
QString copySuffix(const QString &path);
// The engine's arguments of a repeated copy, paths as given.
QStringList repeatArgs(int count, const QString &source, const QString &copy);

} // namespace StreamMaps
