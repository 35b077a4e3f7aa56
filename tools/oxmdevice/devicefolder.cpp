#include "oxmdevice/devicefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace Device {
namespace {

constexpr QLatin1StringView Separator{"://"};
constexpr QLatin1StringView LibraryScheme{"itunes"};
constexpr QLatin1StringView SubfolderScheme{"psp"};
constexpr QLatin1StringView DeviceGroup{"devices/"};
constexpr QLatin1StringView LibraryKey{"library/folder"};
constexpr QLatin1StringView DefaultLibrary{"Library"};

QString settingValue(const QString &settingsFile, const QString &key)
{
    if (settingsFile.isEmpty() || !QFileInfo(settingsFile).isFile())
        return {};
    return QSettings(settingsFile, QSettings::IniFormat).value(key).toString();
}

std::optional<QString> failure(QString *error, const QString &reason)
{
    *error = reason;
    return std::nullopt;
}

} // namespace

std::optional<QString> deviceFolder(const QString &address, const QString &settingsFile, const QString &dest,
                                    QString *error)
{
    const qsizetype separator = address.indexOf(Separator);
    if (separator <= 0)
        return failure(error, QStringLiteral("%1 is no device address").arg(address));
    const QString scheme = address.left(separator);
    const QString rest = address.mid(separator + Separator.size());

    QString folder;
    if (scheme == LibraryScheme) {
        QString library = settingValue(settingsFile, LibraryKey);
        if (library.isEmpty())
            library = DefaultLibrary;
        folder = QDir(QStandardPaths::writableLocation(QStandardPaths::MusicLocation)).filePath(library);
        if (!QDir().mkpath(folder))
            return failure(error, QStringLiteral("Cannot make the media library %1").arg(folder));
    } else if (rest.startsWith(u'1')) {
        folder = settingValue(settingsFile, DeviceGroup + rest);
        if (folder.isEmpty())
            return failure(error,
                           QStringLiteral("No folder is set for the device %1 (in \"%2\")")
                               .arg(rest, settingsFile.isEmpty() ? QStringLiteral("no settings") : settingsFile));
    } else {
        folder = rest;
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return failure(error, QStringLiteral("The player %1 is not mounted").arg(address));

    if (scheme == SubfolderScheme && !dest.isEmpty()) {
        if (dest.contains(u'/') || dest == u"." || dest == u"..")
            return failure(error, QStringLiteral("%1 is no folder name").arg(dest));
        folder = QDir(folder).filePath(dest);
        if (!QDir().mkpath(folder))
            return failure(error, QStringLiteral("Cannot make %1").arg(folder));
    }
    return QDir::cleanPath(folder);
}

} // namespace Device
