#pragma once

#include <QString>

// Folders of the program and of the user. The program's own folders exist, are writable by this user alone (mode
// 0700) and are given without a trailing "/". Every function may be called from any thread.
namespace Ox {

// The program's installed data, beside its folder: skins, profile templates, the vendor's configuration.
QString installedDataPath();

// Temporary files of this user's runs of the program.
QString tempPath();
// Data that outlives a run: custom profiles, the device list, preview scripts.
QString appDataPath();
// The index service's indexes of sources, inside appDataPath(): the preview makes them, the engine reads them.
QString indexPath();
// The user's documents and music folders, for the first open-file dialog.
QString docPath();
QString musicPath();

// Removes a folder with everything in it. Links are removed, never followed; a link given as the folder is removed
// itself. True when nothing of it is left.
bool deleteDirectory(const QString &path);

} // namespace Ox
