#pragma once

#include <QString>

#include <optional>

namespace Device {

// The folder a player is mounted on, for an address "<kind>://<folder>" or "<kind>://<id>" (an id begins with "1"
// and is looked up in the settings, group "devices"). The media library ("itunes://...") is a folder under the
// user's music folder, "library/folder" in the settings or "Library" when they name none. A "-dest" subfolder
// counts for players of the "psp" kind only. Null, with the reason in error, when the address names no folder.
std::optional<QString> deviceFolder(const QString &address, const QString &settingsFile, const QString &dest,
                                    QString *error);

} // namespace Device
