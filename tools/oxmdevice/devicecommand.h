#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What oxmdevice was asked to do, read from its arguments.
namespace Device {

struct Command
{
    enum class Job { Space, Import };

    Job job = Job::Space;
    QString address;     // "-dev" or "-devinfo": "<kind>://" and a folder or a device id
    QString settings;    // "-inifile": where device ids are mapped to folders
    QStringList sources; // "-src"
    QStringList covers;  // "-cover": a picture or "@N/A" for each source; players mounted as folders keep none
    QString dest;        // "-dest": a subfolder of the player, for players of the "psp" kind only
};

// Null, with the reason in error, for an argument list that asks nothing sensible.
std::optional<Command> parseCommand(const QStringList &arguments, QString *error);

} // namespace Device
