#include "framework/oxpref.h"

#include "framework/oxfolders.h"
#include "framework/oxlog.h"
#include "framework/oxsettings_p.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace {

// One settings object for the process, used under a lock: QSettings is reentrant, not thread-safe.
struct Store
{
    QMutex mutex;
    std::unique_ptr<QSettings> settings;

    QSettings &open()
    {
        if (!settings) {
            const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                 + QStringLiteral("/oxmconvert/oxmconvert.ini");
            settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
            // The settings write themselves out from their thread's event loop: the first caller may be a worker
            // that ends soon after.
            if (const QCoreApplication *application = QCoreApplication::instance())
                settings->moveToThread(application->thread());
            // The lines of a group are parsed when first asked for: ask for all, so that damage shows now.
            settings->allKeys();
            if (settings->status() == QSettings::FormatError)
                qCWarning(lcOxPlatform, "The preferences file %s is damaged; what could be read of it is used",
                          qPrintable(file));
        }
        return *settings;
    }
};

Store &store()
{
    static Store s;
    return s;
}

// The vendor's "oem.ini", read once.
const QSettings &oemSettings()
{
    static const QSettings settings(OxPref::oemConfigDir() + QStringLiteral("/oem.ini"), QSettings::IniFormat);
    return settings;
}

} // namespace

QVariant OxPref::value(const QString &key, const QVariant &defaultValue)
{
    Store &s = store();
    const QMutexLocker lock(&s.mutex);
    return s.open().value(key, defaultValue);
}

void OxPref::setValue(const QString &key, const QVariant &value, bool writeThrough)
{
    Store &s = store();
    const QMutexLocker lock(&s.mutex);
    s.open().setValue(key, value);
    if (writeThrough)
        s.settings->sync();
}

void OxPref::remove(const QString &key)
{
    Store &s = store();
    const QMutexLocker lock(&s.mutex);
    s.open().remove(key);
}

void OxPref::sync()
{
    Store &s = store();
    const QMutexLocker lock(&s.mutex);
    s.open().sync();
}

QString OxPref::appDir()
{
    // Worked out once the application exists: applicationDirPath() reads the executable's link, which never changes.
    static QMutex mutex;
    static QString folder;
    const QMutexLocker lock(&mutex);
    if (folder.isEmpty() && QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    return folder;
}

QString OxPref::product_name()
{
    const QString name = productOEMConfig(QStringLiteral("PRODUCT_NAME"));
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

QString OxPref::oemConfigDir()
{
    return Ox::installedDataPath() + QStringLiteral("/oem");
}

QString OxPref::productOEMConfig(const QString &key)
{
    return Ox::settingsText(oemSettings().value(key));
}
