#pragma once

#include <QString>

#include <optional>

namespace Device {

// The folder that receives a player's files: the folder its address names (Ox::playerFolder), and below it the
// "-dest" subfolder for players of the "psp" kind. Null, with the reason in error, when the address names no folder.
std::optional<QString> deviceFolder(const QString &address, const QString &settingsFile, const QString &dest,
                                    QString *error);

} // namespace Device
