#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class OxmTaskItem;

// What one device transfer needs of a finished task, copied on the GUI thread when the task is queued, so that the
// device worker never reads a task.
struct DeviceTransfer
{
    quint64 ticket = 0;          // tells this queue entry from a later one of the same task
    OxmTaskItem *item = nullptr; // only the key that the report carries back; never dereferenced by the worker
    QString targetUrl;           // the device, "ipod://...", "psp://..."
    QString outputPath;          // the converted file, or the name its split parts are numbered after
    bool splitOut = false;
    bool audioProfile = false;
    QString profileCover; // the picture an audio profile names for its tags; may be empty
    QString hashService;  // the media library's hash service, for Apple players
    int hashServicePort = 0;
    QString deviceTool; // the programs this transfer runs
    QString infoTool;
};

namespace DeviceTransferArgs {

// The cover entry of a file without a picture.
inline constexpr QLatin1StringView NoCover{"@N/A"};

// The files a task hands over, in native separators: its output, whether or not it exists, or the numbered parts of
// a split output up to the first one missing.
QStringList filesOf(const DeviceTransfer &transfer);

// The device tool's arguments for one group, after the program. The settings file is left out when empty; the
// covers, one for each file, when empty. The destination options follow the group's first transfer.
QStringList toolArguments(const QString &settingsFile, const DeviceTransfer &first, const QStringList &files,
                          const QStringList &covers);

} // namespace DeviceTransferArgs
