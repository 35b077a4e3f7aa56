#include "framework/oxfolders.h"

#include "framework/oxlog.h"
#include "framework/oxpref.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace Ox {
namespace {

constexpr mode_t PrivateMode = 0700;

// True when the folder is a real folder (no link) of this user's, which only this user can reach and use; a folder
// of this user's with other rights gets these.
bool isPrivateFolder(const QString &path)
{
    struct stat info
    {
    };
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    return (info.st_mode & 0777) == PrivateMode || ::chmod(name.constData(), PrivateMode) == 0;
}

// Makes the folder with mode 0700 unless it exists as a private folder. False when what is there is not ours.
bool makePrivateFolder(const QString &path)
{
    const QString parent = QFileInfo(path).path();
    if (!QDir().mkpath(parent))
        return false;
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), PrivateMode) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(path);
}

// A private folder at the wanted place, or at a fresh unique name beside it when someone else holds that place.
class PrivateFolder
{
public:
    explicit PrivateFolder(std::function<QString()> wanted) : m_wanted(std::move(wanted)) {}

    QString path()
    {
        const QMutexLocker lock(&m_mutex);
        // A folder removed while the program runs comes back at the same place.
        if (m_path.isEmpty() || !(isPrivateFolder(m_path) || makePrivateFolder(m_path)))
            m_path = make();
        return m_path;
    }

private:
    QString make() const
    {
        const QString wanted = QDir::cleanPath(m_wanted());
        if (makePrivateFolder(wanted))
            return wanted;
        QByteArray pattern = QFile::encodeName(wanted + QStringLiteral("-XXXXXX"));
        if (::mkdtemp(pattern.data())) {
            qCWarning(lcOxPlatform, "%s is not this user's own folder; using %s", qPrintable(wanted),
                      pattern.constData());
            return QFile::decodeName(pattern);
        }
        qCWarning(lcOxPlatform, "Cannot make the folder %s", qPrintable(wanted));
        return wanted;
    }

    std::function<QString()> m_wanted;
    QMutex m_mutex;
    QString m_path;
};

bool removeEntry(const QFileInfo &entry)
{
    if (entry.isDir() && !entry.isSymLink())
        return deleteDirectory(entry.absoluteFilePath());
    return QFile::remove(entry.absoluteFilePath());
}

} // namespace

QString installedDataPath()
{
    return QDir::cleanPath(OxPref::appDir() + QStringLiteral("/../share/oxmconvert"));
}

QString tempPath()
{
    static PrivateFolder folder([] { return QDir::tempPath() + QStringLiteral("/oxmconvert-%1").arg(::getuid()); });
    return folder.path();
}

QString appDataPath()
{
    static PrivateFolder folder([] {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/oxmconvert");
    });
    return folder.path();
}

QString indexPath()
{
    static PrivateFolder folder([] { return appDataPath() + QStringLiteral("/index"); });
    return folder.path();
}

QString docPath()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString musicPath()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::MusicLocation));
}

bool deleteDirectory(const QString &path)
{
    const QFileInfo folder(path);
    if (folder.isSymLink() || (folder.exists() && !folder.isDir()))
        return QFile::remove(path);
    if (!folder.exists())
        return true;

    bool removed = true;
    QDirIterator entries(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        entries.next();
        removed = removeEntry(entries.fileInfo()) && removed;
    }
    return QDir().rmdir(path) && removed;
}

} // namespace Ox
