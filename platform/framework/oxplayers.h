#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Portable players mounted as folders, and the addresses that name them: "<kind>://<folder>", or "<kind>://<id>" for
// a player whose folder the device settings file maps from an id (an id begins with "1", the folder is the value of
// "devices/<id>"). The media library ("itunes://...") is a folder under the user's music folder.
namespace Ox {

struct PortablePlayer
{
    QString address; // what a task's target holds
    QString name;    // what a person is shown: the kind and the folder
    QString folder;  // where the player is mounted
};

// The device settings file in the application data folder; it need not exist.
QString deviceSettingsFile();

// The folder an address names, or null with the reason in error. The media library's folder is made when missing;
// any other folder must exist.
std::optional<QString> playerFolder(const QString &address, const QString &settingsFile, QString *error);

// Whether the player that the address names is there to take files, by the same rule that the device tool follows.
bool isPlayerConnected(const QString &address, const QString &settingsFile = deviceSettingsFile());

// The players among the given mount points and the folders of the settings file's devices, recognised by the folder
// each kind keeps at its top ("PSP" for a PSP, "iPod_Control" for an iPod), each once, in that order. A player found
// through the settings file is named by its id, so that it is found again wherever it is mounted next time.
QList<PortablePlayer> playersAmong(const QStringList &mountPoints, const QString &settingsFile);

// The players mounted now, writable, by the rule of playersAmong.
QList<PortablePlayer> mountedPlayers(const QString &settingsFile = deviceSettingsFile());

// A person's name of the player an address names: its kind and folder when it is there, else the address.
QString playerName(const QString &address, const QString &settingsFile = deviceSettingsFile());

} // namespace Ox
