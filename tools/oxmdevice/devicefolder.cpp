/*
 * Resolves a player's address to a folder and, for the subfolder scheme only, creates the wanted
 * subfolder in it.
 */
#include "oxmdevice/devicefolder.h"

#include "framework/oxplayers.h"

#include <QDir>

namespace Device {
namespace {

constexpr QLatin1StringView SubfolderScheme{"psp://"};

} // namespace

std::optional<QString> deviceFolder(const QString &address, const QString &settingsFile, const QString &dest,
                                    QString *error)
{
    std::optional<QString> folder = Ox::playerFolder(address, settingsFile, error);
    if (!folder || !address.startsWith(SubfolderScheme) || dest.isEmpty())
        return folder;
    // One plain path component is required, so the result stays directly below the player's
    // folder: "a/b" and ".." are refused.
    if (dest.contains(u'/') || dest == u"." || dest == u"..") {
        *error = QStringLiteral("%1 is no folder name").arg(dest);
        return std::nullopt;
    }
    const QString subfolder = QDir(*folder).filePath(dest);
    // Also succeeds when the subfolder already exists.
    if (!QDir().mkpath(subfolder)) {
        *error = QStringLiteral("Cannot make %1").arg(subfolder);
        return std::nullopt;
    }
    return subfolder;
}

} // namespace Device
