#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// What oxminfo was asked to do, read from its arguments.
namespace Info {

struct Command
{
    enum class Job { Report, Picture, VolumeScan };

    Job job = Job::Report;
    QString input;                  // "-i": a media file
    QString picture;                // "-image": the BMP to write
    bool report = true;             // false with "-noinfo"
    QString title;                  // "-ifo": the disc title to scan
    QMap<QString, QString> options; // the scan's reader options and "-ss", without their dashes; values may be empty
};

// Null, with the reason in error, for an argument list that asks nothing sensible.
std::optional<Command> parseCommand(const QStringList &arguments, QString *error);

} // namespace Info
