#pragma once

#include <QString>
#include <QStringList>

// The argument rules of a task's extra audio tracks and of the engine runs that prepare them, over plain values. An
// added file's repeated copy follows the rules of the stream maps (commandline/streammaps.h).
namespace ExtraAudio {

// The audio settings of an extra track, under the names of the profile and of the engine's options.
inline constexpr QLatin1StringView TrackSettings[] = {QLatin1StringView("acodec"), QLatin1StringView("ab"),
                                                      QLatin1StringView("ar"), QLatin1StringView("ac")};

// An extra track's setting: its own, else the stage's main sound's, so that a track the profile leaves open is
// encoded as the profile asks for the main one rather than kept as the source has it.
QString trackSetting(const QString &own, const QStringList &stageArgs, QLatin1StringView setting);

// A DVD stage's list made into the template of its extraction runs: the list as the stage built it, without the
// stream maps and the inputs after the source, "-an", and the split and two-pass options, which would keep the
// extracted file from being written or write it elsewhere; its last element stays the output file.
QStringList extractionTemplate(const QStringList &stageArgs);

// Replaces the value after the first element equal to option; nothing when the list holds none or it is last.
void setOptionValue(QStringList &args, const QString &option, const QString &value);

// Turns the first "-vcodec" and its value into "-vn": an extraction writes no picture.
void dropVideo(QStringList &args);

} // namespace ExtraAudio
