#pragma once

#include <QString>
#include <QStringList>

// The argument rules of a task's extra audio tracks and of the engine runs that prepare them, over plain values.
namespace ExtraAudio {

// The audio settings of an extra track, under the names of the profile and of the engine's options.
inline constexpr QLatin1StringView TrackSettings[] = {QLatin1StringView("acodec"), QLatin1StringView("ab"),
                                                      QLatin1StringView("ar"), QLatin1StringView("ac")};

// The seconds of an "h:m:s" length (the seconds may carry a fraction); 0 unless it has exactly three parts. A part
// that does not read as a number counts 0.
double clockSeconds(const QString &text);

// How many plays of a file of fileSeconds cover an output of lengthText seconds: the whole part of the quotient plus
// one; 1 when either length is missing, not positive or not finite.
int repeatCount(const QString &lengthText, double fileSeconds);

// The suffix, dot included, of a temporary copy of an audio file: that of the file name, ".mka" when it has none.
QString copySuffix(const QString &path);

// The engine run that writes count plays of the source into the copy, by stream copy.
QStringList repeatRunArgs(int count, const QString &source, const QString &copy);

// A DVD stage's list made into the template of its extraction runs: the list as the stage built it, without the
// stream maps and the inputs after the source, "-an", and the split and two-pass options, which would keep the
// extracted file from being written or write it elsewhere; its last element stays the output file.
QStringList extractionTemplate(const QStringList &stageArgs);

// Replaces the value after the first element equal to option; nothing when the list holds none or it is last.
void setOptionValue(QStringList &args, const QString &option, const QString &value);

// Turns the first "-vcodec" and its value into "-vn": an extraction writes no picture.
void dropVideo(QStringList &args);

} // namespace ExtraAudio
