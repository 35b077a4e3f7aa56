/*
 * Turns player addresses into folders, and folders into players. Addresses are resolved by
 * playerFolder() alone; isPlayerConnected() and playerName() build on it, so they agree about what
 * is there. In the other direction mountedPlayers() gathers the mount points, and playersAmong()
 * tells the kind of each by its marker folder and adds the devices of the settings file.
 */
#include "framework/oxplayers.h"

#include "framework/oxfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>

namespace Ox {
namespace {

constexpr QLatin1StringView SettingsFileName{"/devicesurport.ini"};
constexpr QLatin1StringView Separator{"://"};
constexpr QLatin1StringView LibraryScheme{"itunes"};
constexpr QLatin1StringView DeviceGroup{"devices"};
constexpr QLatin1StringView LibraryKey{"library/folder"};
constexpr QLatin1StringView DefaultLibrary{"Library"};
constexpr QChar IdMark{u'1'};

// A kind of player, told by the folder it keeps at its top.
struct PlayerKind
{
    QLatin1StringView scheme;
    QLatin1StringView marker;
    QLatin1StringView name;
};
// The order decides: a folder that holds both markers is taken for the first kind, the PSP.
constexpr PlayerKind PlayerKinds[] = {
    {QLatin1StringView("psp"), QLatin1StringView("PSP"), QLatin1StringView("PSP")},
    {QLatin1StringView("ipod"), QLatin1StringView("iPod_Control"), QLatin1StringView("iPod")},
};

QString settingValue(const QString &settingsFile, const QString &key)
{
    // A missing file, a missing key and an empty value all give an empty string, so callers need
    // only one test.
    if (settingsFile.isEmpty() || !QFileInfo(settingsFile).isFile())
        return {};
    return QSettings(settingsFile, QSettings::IniFormat).value(key).toString();
}

// Lets a caller report and return in one statement; error may be null when the reason is of no
// interest.
std::optional<QString> failure(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

const PlayerKind *kindOfFolder(const QString &folder)
{
    const auto found = std::find_if(std::begin(PlayerKinds), std::end(PlayerKinds), [&](const PlayerKind &kind) {
        return QFileInfo(QDir(folder).filePath(kind.marker)).isDir();
    });
    return found == std::end(PlayerKinds) ? nullptr : found;
}

QString describe(const QString &kindName, const QString &folder)
{
    return QStringLiteral("%1 (%2)").arg(kindName, QDir::toNativeSeparators(folder));
}

bool holdsFolder(const QList<PortablePlayer> &players, const QString &folder)
{
    // Compares the paths as text, so both sides must have gone through cleanPath().
    return std::any_of(players.cbegin(), players.cend(),
                       [&](const PortablePlayer &player) { return player.folder == folder; });
}

} // namespace

QString deviceSettingsFile()
{
    return appDataPath() + SettingsFileName;
}

std::optional<QString> playerFolder(const QString &address, const QString &settingsFile, QString *error)
{
    const qsizetype separator = address.indexOf(Separator);
    // Covers a missing separator (-1) and an empty kind (0), as in "://folder".
    if (separator <= 0)
        return failure(error, QStringLiteral("%1 is no device address").arg(address));
    const QString scheme = address.left(separator);
    const QString rest = address.mid(separator + Separator.size());

    QString folder;
    if (scheme == LibraryScheme) {
        QString library = settingValue(settingsFile, LibraryKey);
        if (library.isEmpty())
            library = DefaultLibrary;
        // An absolute path in the settings replaces the music folder, since filePath() returns
        // such a path unchanged.
        folder = QDir(QStandardPaths::writableLocation(QStandardPaths::MusicLocation)).filePath(library);
        // mkpath() also succeeds when the folder exists. The folder is made even when the caller
        // only asks whether the library is connected.
        if (!QDir().mkpath(folder))
            return failure(error, QStringLiteral("Cannot make the media library %1").arg(folder));
    } else if (rest.startsWith(IdMark)) {
        folder = settingValue(settingsFile, DeviceGroup + u'/' + rest);
        if (folder.isEmpty())
            return failure(error,
                           QStringLiteral("No folder is set for the device %1 (in \"%2\")")
                               .arg(rest, settingsFile.isEmpty() ? QStringLiteral("no settings") : settingsFile));
    } else {
        folder = rest;
    }
    // The folder must exist, but neither the kind nor its marker folder is checked here.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return failure(error, QStringLiteral("The player %1 is not mounted").arg(address));
    return QDir::cleanPath(folder);
}

bool isPlayerConnected(const QString &address, const QString &settingsFile)
{
    return playerFolder(address, settingsFile, nullptr).has_value();
}

QList<PortablePlayer> playersAmong(const QStringList &mountPoints, const QString &settingsFile)
{
    QList<PortablePlayer> players;
    for (const QString &mountPoint : mountPoints) {
        const QString folder = QDir::cleanPath(mountPoint);
        if (const PlayerKind *kind = kindOfFolder(folder); kind && !holdsFolder(players, folder))
            players.append({kind->scheme + Separator + folder, describe(kind->name, folder), folder});
    }
    if (settingsFile.isEmpty() || !QFileInfo(settingsFile).isFile())
        return players;
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.beginGroup(DeviceGroup);
    for (const QString &id : settings.childKeys()) {
        const QString value = settings.value(id).toString();
        if (!id.startsWith(IdMark) || value.isEmpty() || !QFileInfo(value).isDir())
            continue;
        const QString folder = QDir::cleanPath(value);
        // A player already found by its mount point keeps that address and is not listed again
        // under its id.
        if (const PlayerKind *kind = kindOfFolder(folder); kind && !holdsFolder(players, folder))
            players.append({kind->scheme + Separator + id, describe(kind->name, folder), folder});
    }
    return players;
}

QList<PortablePlayer> mountedPlayers(const QString &settingsFile)
{
    QStringList mountPoints;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !volume.isReadOnly())
            mountPoints.append(volume.rootPath());
    }
    return playersAmong(mountPoints, settingsFile);
}

QString playerName(const QString &address, const QString &settingsFile)
{
    const std::optional<QString> folder = playerFolder(address, settingsFile, nullptr);
    if (!folder)
        return address;
    const PlayerKind *kind = kindOfFolder(*folder);
    // A folder without a known marker, as the media library may be, is shown with the kind from
    // its address. The separator is sure to be found, because playerFolder() fails without one.
    return describe(kind ? QString(kind->name) : address.left(address.indexOf(Separator)), *folder);
}

} // namespace Ox
