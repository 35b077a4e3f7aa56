/*
 * Finds the installed skins, loads the chosen one and tells receivers when the user switches. The
 * preferences hold the choice as a bare folder name; OxPref::skinDir() turns that name into a
 * path, and an OxSkin is built from the path. The manager holds one such skin at a time and
 * replaces it as a whole on a switch.
 */
#include "framework/oxskin.h"

#include "framework/oxfolders.h"
#include "framework/oxlog.h"
#include "framework/oxpref.h"
#include "framework/oxsettings_p.h"

#include <QDir>
#include <QSettings>

namespace {

constexpr QLatin1StringView SkinNameKey{"skin_name"};
constexpr QLatin1StringView DefaultSkinName{"default"};
constexpr QLatin1StringView SkinPropertiesFile{"skin.ini"};

bool isInstalledSkin(const QString &name)
{
    // The name is joined to the skins folder, so a "/" or a dot name would lead to something other
    // than a direct subfolder of it.
    return !name.isEmpty() && !name.contains(u'/') && name != u"." && name != u".."
           && QFileInfo(OxSkinManager::skinsFolder() + u'/' + name).isDir();
}

// The stored choice while that skin is installed, else the default skin.
QString chosenSkinName()
{
    const QString stored = OxPref::value(SkinNameKey, DefaultSkinName).toString();
    return isInstalledSkin(stored) ? stored : QString(DefaultSkinName);
}

} // namespace

// cleanPath() drops a trailing "/": name() takes the last part of the path, which would be empty
// for "skins/default/".
OxSkin::OxSkin(const QString &folder) : m_folder(QDir::cleanPath(folder))
{
    const QString file = m_folder + u'/' + SkinPropertiesFile;
    if (!QFileInfo::exists(file))
        return;
    const QSettings properties(file, QSettings::IniFormat);
    // Reading all keys parses every line, which reports damage.
    const QStringList keys = properties.allKeys();
    if (properties.status() != QSettings::NoError)
        qCWarning(lcOxPlatform, "The skin file %s is damaged; what could be read of it is used", qPrintable(file));
    for (const QString &key : keys)
        m_properties.insert(key, Ox::settingsText(properties.value(key)));
}

QString OxSkin::name() const
{
    return QFileInfo(m_folder).fileName();
}

QString OxSkin::folder() const
{
    return m_folder;
}

QFileInfo OxSkin::fileInfo(const QString &name) const
{
    return QFileInfo(m_folder + u'/' + name);
}

QString OxSkin::property(const QString &name) const
{
    return m_properties.value(name);
}

OxSkinManager::OxSkinManager() : m_skin(std::make_unique<OxSkin>(OxPref::skinDir())) {}

OxSkinManager::~OxSkinManager() = default;

OxSkinManager *OxSkinManager::instance()
{
    static OxSkinManager manager;
    return &manager;
}

OxSkin *OxSkinManager::currentSkin() const
{
    return m_skin.get();
}

QStringList OxSkinManager::skinNames() const
{
    return QDir(skinsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

bool OxSkinManager::setCurrentSkin(const QString &name)
{
    if (!isInstalledSkin(name))
        return false;
    // Stored before the new skin is built, because skinDir() reads the stored name to find the
    // folder.
    OxPref::setValue(SkinNameKey, name);
    // Picking the current skin again succeeds without a reload or a signal.
    if (name == m_skin->name())
        return true;
    // The old skin lives until the receivers have taken the new one.
    std::unique_ptr<OxSkin> old = std::exchange(m_skin, std::make_unique<OxSkin>(OxPref::skinDir()));
    emit skinChanged(m_skin.get());
    return true;
}

QString OxSkinManager::skinsFolder()
{
    return Ox::installedDataPath() + QStringLiteral("/skins");
}

QString OxPref::skinDir()
{
    return OxSkinManager::skinsFolder() + u'/' + chosenSkinName();
}
