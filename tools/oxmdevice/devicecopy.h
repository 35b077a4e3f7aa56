#pragma once

#include <QString>

namespace Device {

// Copies a file into a player's folder under its own name, or with " (N)" before the suffix when the name is
// taken, together with a thumbnail beside it (the same base name and the suffix THM) under the same base name. The
// sources are deleted afterwards by the caller, so every copy is written under a temporary name, flushed to the
// device and only then given its name; nothing in the folder is ever overwritten. Gives the new path, or an empty
// text with the reason in error.
QString importFile(const QString &source, const QString &folder, QString *error);

} // namespace Device
